#include "app/strict_json.h"

#include <set>
#include <vector>

#include <fmt/format.h>

namespace app {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kQuotedNumberDigits = 24;

// Builds the value through the library's own builder and refuses, as it
// goes, what the builder would take silently. Parsing this way is not
// recursive, so nesting is counted here before anything deep is made.
class StrictBuilder {
public:
    StrictBuilder(Json& root, int maxDepth) : _dom(root, false), _maxDepth(maxDepth) {}

    const std::string& Error() const { return _error; }

    bool null() { return _dom.null(); }
    bool boolean(bool value) { return _dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return _dom.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return _dom.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const std::string& text) {
        // A whole number past 64 bits would come back as an approximate float.
        if (text.find_first_of(".eE") == std::string::npos) {
            const std::string shown = text.size() > kQuotedNumberDigits
                                          ? fmt::format("{}... ({} digits)", text.substr(0, kQuotedNumberDigits), text.size())
                                          : text;
            return Fail(fmt::format("the whole number {} does not fit 64 bits", shown));
        }
        return _dom.number_float(value, text);
    }
    bool string(std::string& value) { return _dom.string(value); }
    bool binary(Json::binary_t& value) { return _dom.binary(value); }
    bool start_object(std::size_t size) {
        if (!Deeper()) return false;
        _keys.emplace_back();
        return _dom.start_object(size);
    }
    bool key(std::string& key) {
        if (!_keys.back().insert(key).second) return Fail(fmt::format("key \"{}\" is given more than once", key));
        return _dom.key(key);
    }
    bool end_object() {
        --_depth;
        _keys.pop_back();
        return _dom.end_object();
    }
    bool start_array(std::size_t size) { return Deeper() && _dom.start_array(size); }
    bool end_array() {
        --_depth;
        return _dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        Fail("not valid JSON");
        return _dom.parse_error(position, token, error);
    }

private:
    bool Fail(std::string reason) {
        if (_error.empty()) _error = std::move(reason);
        return false;
    }
    // Printing and comparing recurse: deeper values could overflow the stack.
    bool Deeper() {
        if (++_depth <= _maxDepth) return true;
        return Fail(fmt::format("arrays and objects nest {} deep at most", _maxDepth));
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    int _maxDepth;
    int _depth = 0;
    std::vector<std::set<std::string>> _keys;
    std::string _error;
};

}  // namespace

Json ParseStrictJson(std::string_view text, int maxDepth, std::string& error) {
    // The parser takes a NUL for the end of the text and would ignore what follows.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        error = fmt::format("a NUL byte at byte {}", nul);
        return Json(Json::value_t::discarded);
    }
    Json value;
    StrictBuilder builder(value, maxDepth);
    if (!Json::sax_parse(text, &builder) || !builder.Error().empty()) {
        error = builder.Error().empty() ? "not valid JSON" : builder.Error();
        return Json(Json::value_t::discarded);
    }
    return value;
}

}  // namespace app
