#include "app/automation.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/frame_driver.h"
#include "app/protocol_limits.h"
#include "engine/scene/world.h"

namespace app {

Json ErrorAnswer(std::string_view reason) { return Json{{"ok", false}, {"error", reason}}; }

std::string AnswerLine(const Json& answer) {
    // Texts shown by the game may hold bytes that are not UTF-8.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Automation::Automation(engine::World& world, FrameDriver& frames) : _world(world), _frames(frames) {
    Register("state", [this](const Request&) { return State(); });
    Register("quit", [this](const Request&) {
        if (_onQuit && !_onQuit()) throw RequestError("the preference store could not be flushed (see the log)");
        _quit = true;
        return Json::object();
    });
}

void Automation::Register(std::string name, Handler handler) { _handlers[std::move(name)] = std::move(handler); }

void Automation::AddStateSource(StateSource source) { _stateSources.push_back(std::move(source)); }

Json Automation::State() const {
    Json state = {{"frame", _world.Time().frameCount}, {"time", _world.Time().time}};
    for (const auto& source : _stateSources) source(state);
    return state;
}

namespace {

// Deepest nesting of arrays and objects, counted without parsing; stops
// counting once past `limit`.
int NestingDepth(std::string_view line, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : line) {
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

Json Automation::Handle(std::string_view line) {
    if (NestingDepth(line, kMaxRequestDepth) > kMaxRequestDepth) {
        return ErrorAnswer(fmt::format("a request may nest arrays and objects {} deep at most", kMaxRequestDepth));
    }
    // A key given twice would silently take its last value: refused instead.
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
    Json body = Json::parse(line, watchKeys, false);
    if (body.is_discarded()) return ErrorAnswer("not valid JSON: each request is one JSON object on one line");
    if (repeated) return ErrorAnswer(fmt::format("field \"{}\" is given more than once", *repeated));
    if (!body.is_object()) return ErrorAnswer(fmt::format("a request is a JSON object, not {}", body.type_name()));

    const auto cmd = body.find("cmd");
    if (cmd == body.end()) return ErrorAnswer("missing field \"cmd\"");
    if (!cmd->is_string()) return ErrorAnswer(fmt::format("field \"cmd\" must be a string, not {}", cmd->type_name()));
    const auto handler = _handlers.find(cmd->get_ref<const std::string&>());
    if (handler == _handlers.end()) {
        return ErrorAnswer(fmt::format("unknown command \"{}\"", cmd->get_ref<const std::string&>()));
    }

    try {
        Json answer = handler->second(Request(body));
        answer["ok"] = true;
        return answer;
    } catch (const RequestError& error) {
        return ErrorAnswer(error.what());
    } catch (const std::exception& error) {
        // A fault of ours, not of the request: say so instead of dying.
        return ErrorAnswer(fmt::format("internal error: {}", error.what()));
    }
}

}  // namespace app
