#include "app/strict_json.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include <fmt/format.h>

namespace app {
namespace {

using Json = nlohmann::json;

// Deepest nesting of arrays and objects, counted without parsing; stops
// counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Json ParseStrictJson(std::string_view text, int maxDepth, std::string& error) {
    if (NestingDepth(text, maxDepth) > maxDepth) {
        error = fmt::format("arrays and objects nest {} deep at most", maxDepth);
        return Json(Json::value_t::discarded);
    }
    std::vector<std::set<std::string>> keys;
    std::optional<std::string> repeated;
    const auto watchKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == Json::parse_event_t::key && !repeated) {
            std::string key = parsed.get<std::string>();
            if (!keys.back().insert(key).second) repeated = std::move(key);
        }
        return true;
    };
    Json value = Json::parse(text, watchKeys, false);
    if (value.is_discarded()) {
        error = "not valid JSON";
    } else if (repeated) {
        error = fmt::format("key \"{}\" is given more than once", *repeated);
        value = Json(Json::value_t::discarded);
    }
    return value;
}

}  // namespace app
