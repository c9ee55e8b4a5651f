#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

using Json = nlohmann::json;

// A request that cannot be carried out. Thrown before anything changed
// (except a time-out, which ran its frames); answered as ok:false.
class RequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Typed, checked access to the fields of one request object. Every getter
// throws RequestError naming the field when it is missing or mistyped.
class Request {
public:
    explicit Request(const Json& body) : _body(body) {}

    const Json& Body() const { return _body; }
    bool Has(const char* key) const { return _body.contains(key); }

    std::string String(const char* key) const;
    bool Bool(const char* key) const;
    // A finite number.
    double Number(const char* key) const;
    // A finite number in [min, max].
    double Number(const char* key, double min, double max) const;
    // A whole number (10 and 10.0 alike) in [min, max].
    std::int64_t Integer(const char* key, std::int64_t min, std::int64_t max) const;
    std::optional<std::int64_t> OptionalInteger(const char* key, std::int64_t min, std::int64_t max) const;
    // A position in a list that only grows (log lines, events): 0 or more.
    std::size_t Index(const char* key) const;
    // Any JSON object.
    const Json& Object(const char* key) const;
    // Any value at all.
    const Json& Value(const char* key) const;

private:
    const Json& Field(const char* key, const char* expected) const;

    const Json& _body;
};

}  // namespace app
