#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Ostrevan {

// Reads the fields of one JSON object of an asset into a record. Each field
// is bound to a member; an unknown key or a value of the wrong kind throws
// std::invalid_argument naming the field, so a typo in an asset is reported
// instead of silently taking a default.
class JsonFields {
public:
    explicit JsonFields(std::string context) : _context(std::move(context)) {}

    JsonFields& Bool(const char* name, bool& target);
    JsonFields& Int(const char* name, int& target);
    JsonFields& Float(const char* name, float& target);
    JsonFields& String(const char* name, std::string& target);
    // A name the parser turns into a value; nothing for an unknown name.
    template <class E>
    JsonFields& Enum(const char* name, E& target, std::optional<E> (*parse)(std::string_view)) {
        _readers[name] = [this, name, &target, parse](const nlohmann::json& value) {
            if (!value.is_string()) Fail(name, "a name");
            const auto parsed = parse(value.get_ref<const std::string&>());
            if (!parsed) Fail(name, "a known name");
            target = *parsed;
        };
        return *this;
    }
    // Any value, read by the caller.
    JsonFields& Custom(const char* name, std::function<void(const nlohmann::json&)> read);

    void Read(const nlohmann::json& object) const;

    [[noreturn]] void Fail(std::string_view field, std::string_view expected) const;

private:
    std::string _context;
    std::map<std::string, std::function<void(const nlohmann::json&)>, std::less<>> _readers;
};

}  // namespace Ostrevan
