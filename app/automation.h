#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/request.h"

namespace engine {
class World;
}

namespace app {

class FrameDriver;

// The automation protocol: one request line in, one answer object out.
// Commands are a table by name, so that later layers (the ad sandbox, the
// analytics service) add theirs without this file knowing them.
class Automation {
public:
    // Answers the fields of a successful request (`ok` is added); throws
    // RequestError for a failed one.
    using Handler = std::function<Json(const Request&)>;
    // One field of the `state` answer: its value, or nothing while the part
    // of the game that owns it does not exist.
    using StateField = std::function<std::optional<Json>()>;
    // World position of the centre of board cell I; nothing for no such cell.
    using CellLocator = std::function<std::optional<glm::vec3>(int)>;

    Automation(engine::World& world, FrameDriver& frames);

    void Register(std::string name, Handler handler);
    // A field of the same name is replaced.
    void AddStateField(std::string name, StateField field);
    void SetCellLocator(CellLocator locator) { _cellLocator = std::move(locator); }
    const CellLocator& Cells() const { return _cellLocator; }

    // The answer to one line of input. Never throws.
    Json Handle(std::string_view line);

    // `frame`, `time` and every registered field that is present.
    Json State() const;
    // One field alone, so that waiting on it costs only that field; nothing
    // for a field that is unknown or not present.
    std::optional<Json> ReadField(std::string_view name) const;
    bool HasField(std::string_view name) const { return _stateFields.contains(name); }

    // Set by `quit`: the caller writes its answer and then exits.
    bool QuitRequested() const { return _quit; }
    // Runs before the answer to `quit` is written (the preference flush); a
    // flush that fails answers ok:false and the game stays up, so that the
    // caller learns of it while the writes are still held.
    void OnQuit(std::function<bool()> flush) { _onQuit = std::move(flush); }

    engine::World& World() { return _world; }
    FrameDriver& Frames() { return _frames; }

private:
    engine::World& _world;
    FrameDriver& _frames;
    std::map<std::string, Handler, std::less<>> _handlers;
    std::map<std::string, StateField, std::less<>> _stateFields;
    CellLocator _cellLocator;
    std::function<bool()> _onQuit;
    bool _quit = false;
};

// Answer for a request that failed.
Json ErrorAnswer(std::string_view reason);

// One answer as one line (no newline), safe for any text the game holds.
std::string AnswerLine(const Json& answer);

}  // namespace app
