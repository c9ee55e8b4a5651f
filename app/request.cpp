/*
 * Turns the fields of a JSON request into checked C++ values. Each getter ends up in Field, which
 * refuses a missing key, then checks the JSON type and, where bounds are given, the range; the
 * first failed check throws RequestError. Object and Value return references into the body, which
 * Request itself only refers to, so the body must outlive both the Request and those references.
 */
#include "app/request.h"

#include <cmath>

#include <fmt/format.h>

namespace app {

const Json& Request::Field(const char* key, const char* expected) const {
    // On a body that is not an object, find gives end(), so every field of it is reported as
    // missing.
    const auto it = _body.find(key);
    if (it == _body.end()) throw RequestError(fmt::format("missing field \"{}\" ({})", key, expected));
    return *it;
}

namespace {
[[noreturn]] void Mistyped(const char* key, const char* expected, const Json& value) {
    throw RequestError(fmt::format("field \"{}\" must be {}, not {}", key, expected, value.type_name()));
}
}  // namespace

std::string Request::String(const char* key) const {
    const Json& value = Field(key, "a string");
    if (!value.is_string()) Mistyped(key, "a string", value);
    return value.get<std::string>();
}

bool Request::Bool(const char* key) const {
    const Json& value = Field(key, "true or false");
    // Only true and false pass: the numbers 0 and 1 and the string "true" are refused.
    if (!value.is_boolean()) Mistyped(key, "true or false", value);
    return value.get<bool>();
}

double Request::Number(const char* key) const {
    const Json& value = Field(key, "a number");
    if (!value.is_number()) Mistyped(key, "a number", value);
    const double number = value.get<double>();
    if (!std::isfinite(number)) throw RequestError(fmt::format("field \"{}\" must be finite", key));
    return number;
}

double Request::Number(const char* key, double min, double max) const {
    const double number = Number(key);
    // Both bounds are allowed values. A NaN would pass this test, since it compares false with
    // everything, but Number(key) has already refused it.
    if (number < min || number > max) {
        throw RequestError(fmt::format("field \"{}\" must be from {} to {}, not {}", key, min, max, number));
    }
    return number;
}

std::int64_t Request::Integer(const char* key, std::int64_t min, std::int64_t max) const {
    const Json& value = Field(key, "a whole number");
    if (!value.is_number()) Mistyped(key, "a whole number", value);
    std::int64_t number = 0;
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // 10.0 passes and 10.5 is refused: trunc gives 10, which differs from it.
        if (!std::isfinite(real) || std::trunc(real) != real) {
            throw RequestError(fmt::format("field \"{}\" must be a whole number, not {}", key, real));
        }
        // The range is tested on the double, before the cast, because casting a double that int64
        // cannot hold is undefined.
        if (real < static_cast<double>(min) || real > static_cast<double>(max)) {
            throw RequestError(fmt::format("field \"{}\" must be from {} to {}, not {}", key, min, max, real));
        }
        number = static_cast<std::int64_t>(real);
    } else if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        // Compared as unsigned, before any conversion: 18446744073709551615 read as int64 would
        // become -1 and could pass where negative numbers are allowed.
        throw RequestError(fmt::format("field \"{}\" must be from {} to {}, not {}", key, min, max,
                                       value.get<std::uint64_t>()));
    } else {
        number = value.get<std::int64_t>();
    }
    if (number < min || number > max) {
        throw RequestError(fmt::format("field \"{}\" must be from {} to {}, not {}", key, min, max, number));
    }
    return number;
}

std::optional<std::int64_t> Request::OptionalInteger(const char* key, std::int64_t min, std::int64_t max) const {
    // Only an absent key gives no value. A key that is present but null goes on to Integer and is
    // refused as mistyped.
    if (!Has(key)) return std::nullopt;
    return Integer(key, min, max);
}

std::size_t Request::Index(const char* key) const {
    // Up to 2^53 a double holds every whole number exactly, so an index written as a float loses
    // nothing.
    return static_cast<std::size_t>(Integer(key, 0, std::int64_t{1} << 53));
}

const Json& Request::Object(const char* key) const {
    const Json& value = Field(key, "an object");
    if (!value.is_object()) Mistyped(key, "an object", value);
    return value;
}

const Json& Request::Value(const char* key) const { return Field(key, "a value"); }

}  // namespace app
