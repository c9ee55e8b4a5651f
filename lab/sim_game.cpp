/*
 * Launches, steps and quits one headless game, and records it when a replay is asked for. Launch
 * readies the thread's engine state (log, store, random numbers, clock, screen, assets) before it
 * builds the world and the services, and Quit takes the session down before it closes the store.
 * The frame count, the launch count and the replay live outside the session, so they run on over
 * relaunches. Step, Pointer, Tap and World use the session unchecked and need a Launch that
 * succeeded.
 */
#include "lab/sim_game.h"

#include <chrono>
#include <fstream>

#include <fmt/format.h>

#include "app/asset_dir.h"
#include "app/data_dir.h"
#include "app/frame_driver.h"
#include "app/iso_time.h"
#include "app/prefs_fixture.h"
#include "app/scene_probe.h"
#include "app/service_session.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/game.h"
#include "lab/replay_file.h"
#include "lab/replay_systems.h"
#include "lab/state_hash.h"
#include "platform/headless/headless_platform.h"
#include "sandbox/sandbox_services.h"

namespace lab {

// What one launch holds, in the order it is torn down: the driver and the
// world first, the services after the world that used them.
struct SimGame::Session {
    // Declared first, so it is destroyed last: the data directory stays locked until everything
    // else in the session is gone.
    app::DataDirLock lock;
    app::ServiceSession services;
    std::unique_ptr<platform::HeadlessPlatform> platform;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<app::FrameDriver> frames;

    ~Session() {
        // Left to themselves, the members would go only after this body has run. The explicit
        // resets put the end of the services after the world's destruction.
        frames.reset();
        world.reset();
        services.End();
    }
};

SimGame::SimGame(Config config) : _config(std::move(config)) {}

SimGame::~SimGame() {
    Quit();
    // A replay that got no end is left without one: it reads as cut short.
}

SimGame::LaunchStart SimGame::NextLaunch() const {
    // Each launch draws its own numbers, as a restarted app would, yet the
    // whole player repeats from its seed. A relaunch starts on the next
    // whole second, as --now can say it.
    const std::uint64_t seed = _config.seed + static_cast<std::uint64_t>(_launches) * 0x9E3779B97F4A7C15ULL;
    if (_launches == 0) return {seed, _config.now};
    // Rounding up and then adding a second gives a time strictly later than the clock, even when
    // it already stands on a whole second: 10.4 s becomes 12, and 10.0 s becomes 11.
    const auto now = std::chrono::ceil<std::chrono::seconds>(engine::WallClock::Now()) + std::chrono::seconds(1);
    return {seed, engine::WallTime(now)};
}

bool SimGame::Running() const { return _session != nullptr; }

std::string SimGame::Launch() {
    // An earlier session must let go of its lock and store before the same directory is taken
    // again; with none running this does nothing.
    Quit();
    if (const app::PreparedDataDir prepared = app::PrepareDataDir(_config.dataDir); !prepared.error.empty()) {
        return prepared.error;
    }
    // The session stays local until the launch has succeeded, so Running remains false after a
    // failed one.
    auto session = std::make_unique<Session>();
    if (std::string error = session->lock.Take(_config.dataDir); !error.empty()) return error;
    engine::Log::SetStderrEcho(false);
    if (!engine::Log::OpenFile(_config.dataDir / app::kLogFile)) {
        return fmt::format("cannot write the log file in {}", _config.dataDir.string());
    }
    if (!engine::Prefs::Open(_config.dataDir / app::kPrefsFile)) {
        engine::Log::CloseFile();
        return fmt::format("cannot open the preference store in {}", _config.dataDir.string());
    }
    const bool first = _launches == 0;
    // A relaunch skips the fixture, because it would overwrite what the player has saved since.
    if (first && _config.startStore) {
        if (std::string error = app::ApplyPrefsFixture(*_config.startStore); !error.empty()) {
            engine::Prefs::Close();
            engine::Log::CloseFile();
            return error;
        }
    }
    const LaunchStart start = NextLaunch();
    // The seed, clock and screen size are set before the world exists, so that loading the scene
    // already works with them.
    engine::Random::Seed(start.seed);
    engine::WallClock::SetVirtual(start.now);
    engine::Screen::SetSize(_config.width, _config.height);
    // Found as the game finds them, so that an installed lab plays too.
    const app::FoundAssets assets = app::FindAssets(app::DefaultAssetPlaces(_config.assets));
    if (assets.dir.empty()) {
        engine::Prefs::Close();
        engine::Log::CloseFile();
        return assets.error;
    }
    engine::Resources::SetRoot(assets.dir);

    session->platform = std::make_unique<platform::HeadlessPlatform>();
    session->world = std::make_unique<engine::World>("Game");
    ReplayRecorder* recorder = nullptr;
    if (_config.replay) {
        // The replay file is opened once, with the settings of the whole game in its header. Later
        // launches add to it with a line of their own, holding the frame, clock and seed they
        // start with.
        if (first) {
            ReplayHeader header{.seed = _config.seed, .width = _config.width, .height = _config.height,
                                .now = app::FormatIsoUtc(start.now), .ads = AdSettingsJson({}),
                                .hashEvery = _config.hashEvery, .balance = _config.balance};
            if (_config.startStore) {
                std::ifstream in(*_config.startStore);
                header.store = nlohmann::json::parse(in, nullptr, false);
            }
            _replay = std::make_unique<ReplayWriter>();
            if (!_replay->Open(*_config.replay, header)) return "cannot write the replay " + _config.replay->string();
        }
        // First of the world's systems, so that it sees each step begin.
        recorder = &session->world->System<ReplayRecorder>();
        recorder->Start(*_replay, _frame, _config.hashEvery, false);
        _replay->Write({.frame = _frame, .kind = 'l', .text = app::FormatIsoUtc(start.now), .seed = start.seed});
    }
    game::RegisterAssets();
    game::LoadGameScene(*session->world);
    session->services.Start(*session->world, _config.dataDir, true);
    if (recorder) recorder->WatchAds(&session->services.Sandbox()->Ads());
    session->frames = std::make_unique<app::FrameDriver>(*session->world, *session->platform);
    _session = std::move(session);
    ++_launches;
    return {};
}

// The session goes first, so that anything written to the store while the world and services are
// torn down is still saved.
void SimGame::Quit() {
    if (!_session) return;
    _session.reset();
    engine::Prefs::Save();
    engine::Prefs::Close();
    engine::Log::CloseFile();
}

// The hash reads the live world, so this has to come before Quit; without a session or a replay it
// does nothing.
void SimGame::EndReplay() {
    if (!_replay || !_session) return;
    _replay->Write({.frame = _frame, .kind = 'e', .text = HashText(StateHash(*_session->world))});
    _replay->Close();
}

// The time is taken from the steady clock, because the wall clock is a virtual one here.
void SimGame::Step() {
    const auto start = std::chrono::steady_clock::now();
    _session->frames->Run();
    _stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++_frame;
}

void SimGame::Steps(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void SimGame::Pointer(engine::PointerEvent::Action action, glm::vec2 at) {
    app::DeliverPointer(*_session->world, action, at);
}

// Each event gets a step of its own, so the press and the release fall in different frames.
void SimGame::Tap(glm::vec2 at) {
    Pointer(engine::PointerEvent::Action::Down, at);
    Step();
    Pointer(engine::PointerEvent::Action::Up, at);
    Step();
}

engine::World& SimGame::World() { return *_session->world; }

sandbox::SandboxAdNetwork* SimGame::Ads() {
    sandbox::SandboxServices* services = _session ? _session->services.Sandbox() : nullptr;
    return services ? &services->Ads() : nullptr;
}

// This is the present world's own clock, unlike Frame, which counts on over relaunches.
double SimGame::GameSeconds() const { return _session ? _session->world->Time().time : 0.0; }

}  // namespace lab
