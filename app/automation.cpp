/*
 * Turns one line of input into one JSON answer: Handle parses it, finds the command's handler by
 * name and runs it, and a bad request comes back as ok false with a reason. State fields are
 * callbacks in a second table, so State and ReadField work out values at the moment they are
 * asked. The constructor fills both tables with the built-in entries, and a later entry of the
 * same name replaces the earlier one.
 */
#include "app/automation.h"

#include <fmt/format.h>

#include "app/frame_driver.h"
#include "app/protocol_limits.h"
#include "app/strict_json.h"
#include "engine/scene/world.h"

namespace app {

Json ErrorAnswer(std::string_view reason) { return Json{{"ok", false}, {"error", reason}}; }

std::string AnswerLine(const Json& answer) {
    // Texts shown by the game may hold bytes that are not UTF-8.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Automation::Automation(engine::World& world, FrameDriver& frames) : _world(world), _frames(frames) {
    // The callbacks registered here hold a pointer to this object, so a copy of it would go on
    // reading and quitting the first one.
    AddStateField("frame", [this] { return Json(_world.Time().frameCount); });
    AddStateField("time", [this] { return Json(_world.Time().time); });
    Register("state", [this](const Request&) { return State(); });
    Register("quit", [this](const Request&) {
        if (_onQuit && !_onQuit()) throw RequestError("the preference store could not be flushed (see the log)");
        _quit = true;
        return Json::object();
    });
}

void Automation::Register(std::string name, Handler handler) { _handlers[std::move(name)] = std::move(handler); }

void Automation::AddStateField(std::string name, StateField field) {
    _stateFields.insert_or_assign(std::move(name), std::move(field));
}

Json Automation::State() const {
    Json state = Json::object();
    for (const auto& [name, field] : _stateFields) {
        // A field without a value is left out of the answer, not written as null.
        if (std::optional<Json> value = field()) state[name] = std::move(*value);
    }
    return state;
}

std::optional<Json> Automation::ReadField(std::string_view name) const {
    // The map compares with std::less<>, so a string_view is looked up without building a string.
    const auto field = _stateFields.find(name);
    if (field == _stateFields.end()) return std::nullopt;
    return field->second();
}

Json Automation::Handle(std::string_view line) {
    std::string error;
    const Json body = ParseStrictJson(line, kMaxRequestDepth, error);
    if (body.is_discarded()) return ErrorAnswer(fmt::format("{} (each request is one JSON object on one line)", error));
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
        // Replaces any ok the handler set. A null answer becomes an object here; an array or a
        // plain value throws, and is answered as an internal error.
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
