#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {
class World;
}
namespace sandbox {
class SandboxAdNetwork;
}

namespace lab {

class ReplayWriter;

// One copy of the real game in this process, headless, driven by pointer
// events as a finger would: the game scene, its services on the sandbox, the
// fixed-step frame driver. It plays in the calling thread's engine runtime,
// so one SimGame runs on a thread at a time.
class SimGame {
public:
    struct Config {
        std::filesystem::path dataDir;
        std::uint64_t seed = 0;
        engine::WallTime now{};
        int width = 1080;
        int height = 1920;
        // A prefs fixture written into the store at the first launch.
        std::optional<std::filesystem::path> startStore;
        // Where the game is recorded as a replay, if anywhere.
        std::optional<std::filesystem::path> replay;
        int hashEvery = 600;
        // The balance overrides in force, as the replay keeps them.
        nlohmann::json balance = nlohmann::json::object();
        // The assets folder as `--assets` names it; else found as the game finds it.
        std::optional<std::filesystem::path> assets;
    };

    // The seed and wall clock (whole seconds) a launch starts with.
    struct LaunchStart {
        std::uint64_t seed;
        engine::WallTime now;
    };

    explicit SimGame(Config config);
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    // Starts the game from what the data directory holds; the reason it
    // could not, or empty.
    std::string Launch();
    // Quits as a player closing the app would: the world goes, the store is
    // flushed and closed. The wall clock carries on into the next Launch.
    void Quit();
    // Ends the replay with the hash of the state now.
    void EndReplay();
    bool Running() const;

    // One fixed step of the frame driver.
    void Step();
    void Steps(int frames);
    // Pointer events, delivered at the next step.
    void Pointer(engine::PointerEvent::Action action, glm::vec2 at);
    // Down on one step, up on the next.
    void Tap(glm::vec2 at);

    engine::World& World();
    sandbox::SandboxAdNetwork* Ads();
    std::int64_t Frame() const { return _frame; }
    double GameSeconds() const;
    int Launches() const { return _launches; }
    // Wall seconds spent inside the game's steps: the rest of a player's
    // time is the lab's own.
    double StepSeconds() const { return _stepSeconds; }

private:
    struct Session;
    LaunchStart NextLaunch() const;

    Config _config;
    std::unique_ptr<ReplayWriter> _replay;
    std::unique_ptr<Session> _session;
    std::int64_t _frame = 0;
    int _launches = 0;
    double _stepSeconds = 0.0;
};

}  // namespace lab
