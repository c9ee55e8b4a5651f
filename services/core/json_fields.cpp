/*
 * Binds field names to typed readers, then runs them over one JSON object. Each binding stores a
 * closure that checks the value and writes its target, and Read picks the closure by key. The
 * closures hold this object's address, the name pointer and a reference to the target, so all
 * three must stay in place until Read is done, and the object must not be copied or moved after
 * binding.
 */
#include "services/core/json_fields.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace Ostrevan {

JsonFields& JsonFields::Bool(const char* name, bool& target) {
    _readers[name] = [this, name, &target](const nlohmann::json& value) {
        if (!value.is_boolean()) Fail(name, "true or false");
        target = value.get<bool>();
    };
    return *this;
}

JsonFields& JsonFields::Int(const char* name, int& target) {
    _readers[name] = [this, name, &target](const nlohmann::json& value) {
        if (!value.is_number_integer()) Fail(name, "a whole number");
        // Read as 64 bits first so that the range can be tested before narrowing: 3000000000 is
        // above 2147483647 and is refused instead of wrapping. A value written 3.0 already failed
        // the integer test.
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(name, "a whole number in range");
        }
        target = static_cast<int>(number);
    };
    return *this;
}

JsonFields& JsonFields::Float(const char* name, float& target) {
    _readers[name] = [this, name, &target](const nlohmann::json& value) {
        if (!value.is_number()) Fail(name, "a number");
        const double number = value.get<double>();
        // Whole numbers are accepted too. 1e39 is finite as a double but above the float maximum
        // of about 3.4e38, so it is refused before the cast.
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            Fail(name, "a finite number");
        }
        target = static_cast<float>(number);
    };
    return *this;
}

JsonFields& JsonFields::String(const char* name, std::string& target) {
    _readers[name] = [this, name, &target](const nlohmann::json& value) {
        if (!value.is_string()) Fail(name, "text");
        target = value.get<std::string>();
    };
    return *this;
}

JsonFields& JsonFields::Custom(const char* name, std::function<void(const nlohmann::json&)> read) {
    _readers[name] = std::move(read);
    return *this;
}

// Walks the keys the object has, not the bound names, so a bound field that is absent keeps its
// target's earlier value. A throw part way leaves the fields already read written.
void JsonFields::Read(const nlohmann::json& object) const {
    if (!object.is_object()) throw std::invalid_argument(fmt::format("{}: expected an object", _context));
    for (const auto& [key, value] : object.items()) {
        const auto reader = _readers.find(key);
        if (reader == _readers.end()) {
            throw std::invalid_argument(fmt::format("{}: unknown field \"{}\"", _context, key));
        }
        reader->second(value);
    }
}

void JsonFields::Fail(std::string_view field, std::string_view expected) const {
    throw std::invalid_argument(fmt::format("{}: field \"{}\" must be {}", _context, field, expected));
}

}  // namespace Ostrevan
