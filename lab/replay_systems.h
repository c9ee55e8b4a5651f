#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/time.h"
#include "engine/lifecycle/app_lifecycle.h"
#include "engine/scene/world.h"
#include "lab/replay_file.h"
#include "sandbox/ads/sandbox_ad_network.h"

namespace lab {

// The ad network's settings as a replay keeps them.
nlohmann::json AdSettingsJson(const sandbox::AdNetworkConfig& config);
sandbox::AdNetworkConfig AdSettingsFrom(const nlohmann::json& json, sandbox::AdNetworkConfig base = {});

// Writes what each step of a world depends on into a replay. Made before any
// other system of its world, it sees each step begin before the pointer is
// applied (for the state between steps: ads, hashes) and the pointer right
// after it is. The app's pause and focus events are heard as they come, with
// the paused steps before them and any move of the wall clock (the clock
// request), and written once the next step begins: what comes after the last
// step changes nothing a replay checks.
class ReplayRecorder final : public engine::WorldSystem {
public:
    explicit ReplayRecorder(engine::World& world) : _world(world) {}
    // A game whose end came unannounced (the real one) ends its replay
    // with the last hash kept.
    ~ReplayRecorder() override;

    // `firstFrame`: the replay's frame of this world's first step.
    void Start(ReplayWriter& writer, std::int64_t firstFrame, int hashEvery, bool keepLastHash);
    void WatchAds(sandbox::SandboxAdNetwork* ads);
    // The hash of the state before the step last begun, with its frame
    // (kept each step when asked, for a game whose end comes unannounced).
    std::optional<std::pair<std::int64_t, std::uint64_t>> LastHash() const { return _lastHash; }
    std::int64_t Frame() const { return _frame; }

    void Tick(engine::FrameStage stage) override;

private:
    void BetweenSteps();
    void Pointer();
    void Heard(engine::AppEvent event);
    // Notes the paused steps and the wall clock's move since the last look
    // (less `ownStep`, the real seconds of the step begun); the paused steps.
    std::int64_t NoteTime(double ownStep);

    engine::World& _world;
    ReplayWriter* _writer = nullptr;
    // Cleared when the recorder goes: the app's life keeps its listeners.
    std::shared_ptr<ReplayRecorder*> _self = std::make_shared<ReplayRecorder*>(this);
    std::vector<ReplayRecord> _heard;
    double _realtime = 0.0;
    engine::WallTime _wall{};
    float _step = 1.0f / 60.0f;
    sandbox::SandboxAdNetwork* _ads = nullptr;
    std::int64_t _frame = 0;
    int _hashEvery = 600;
    bool _keepLastHash = false;
    std::optional<std::pair<std::int64_t, std::uint64_t>> _lastHash;
    std::optional<Ostrevan::AdFormat> _showing;
    int _rewardsAtShow = 0;
    sandbox::AdNetworkConfig _settings;  // as last recorded
    glm::vec2 _position{0.0f};
};

// What a playback found.
struct PlaybackResult {
    std::optional<std::int64_t> divergedAt;
    std::string divergence;
    int hashesChecked = 0;
    bool ended = false;  // the end record was reached and matched
};

// Plays a replay's records into a world in place of the device: each step's
// pointer, the ad network's settings and outcomes, and the hash checks.
class ReplayPlayer final : public engine::WorldSystem {
public:
    explicit ReplayPlayer(engine::World& world) : _world(world) {}

    // Records [first, last) of `replay`, this world's first step being `firstFrame`.
    void Start(const Replay& replay, std::size_t first, std::size_t last, std::int64_t firstFrame,
               PlaybackResult& result);
    void WatchAds(sandbox::SandboxAdNetwork* ads) { _ads = ads; }
    // Plays what came before the next step (app events, clock moves); called
    // between frames, where the app's messages may be sent.
    void BeforeStep();

    void Tick(engine::FrameStage stage) override;

private:
    void Check(const ReplayRecord& record, const char* what);

    engine::World& _world;
    const Replay* _replay = nullptr;
    std::size_t _next = 0, _last = 0;
    std::int64_t _frame = 0;
    sandbox::SandboxAdNetwork* _ads = nullptr;
    PlaybackResult* _result = nullptr;
};

}  // namespace lab
