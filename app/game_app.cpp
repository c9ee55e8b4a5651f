#include "app/game_app.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include <fmt/format.h>
#include <fmt/std.h>

#include "app/answer_channel.h"
#include "app/asset_dir.h"
#include "app/automation.h"
#include "app/background_choice.h"
#include "app/commands.h"
#include "app/data_dir.h"
#include "app/frame_driver.h"
#include "app/line_pump.h"
#include "app/platform_factory.h"
#include "app/prefs_fixture.h"
#include "app/protocol_limits.h"
#include "app/quit_signals.h"
#include "app/screenshot_file.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/lifecycle/app_lifecycle.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"

namespace app {
namespace {

constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;
constexpr int kExitFailure = 1;
constexpr int kExitSetupFailed = 2;
// Tells a harness "no window can be had here" (a skip) from a failure.
constexpr int kExitNoDisplay = 3;

// The reason on standard error and, once it is open, in the log file (the
// one place left to find it when standard error is closed).
template <class... Args>
int Fail(int status, fmt::format_string<Args...> format, Args&&... args) {
    engine::Log::Error(fmt::format(format, std::forward<Args>(args)...));
    return status;
}

// Requests in, answers out, until quit, end of input, a closed window, a
// quit signal or an answer that cannot be written (then a failure: whoever
// drives the game no longer hears it).
int ServeAutomation(FrameDriver& frames, AnswerChannel& answers, platform::HeadlessPlatform* headless,
                    const GameSetup& setup) {
    Automation automation(frames.World(), frames);
    RegisterEngineCommands(automation);
    automation.OnQuit([] { return engine::Prefs::Save(); });
    if (setup.extendAutomation) setup.extendAutomation(automation);

    LinePump pump(STDIN_FILENO, kMaxRequestBytes);
    // Headless, nothing moves between requests, so it only waits; a window
    // keeps drawing at about its frame rate.
    const auto wait = std::chrono::milliseconds(headless ? 100 : 16);
    while (!frames.Stopping()) {
        const auto item = pump.Pop(wait);
        if (!item) {
            if (!headless) frames.Idle();
            continue;
        }
        if (item->status == LineReader::Status::End) break;
        if (item->status == LineReader::Status::TooLong) {
            if (!answers.Write(ErrorAnswer(fmt::format("request longer than {} bytes refused", kMaxRequestBytes)))) {
                return kExitFailure;
            }
            continue;
        }
        const Json answer = automation.Handle(item->line);
        // What the request ran is on screen before it is answered.
        frames.Pause();
        if (!answers.Write(answer)) return kExitFailure;
        if (automation.QuitRequested()) break;
    }
    return 0;
}

int RunScreenshot(FrameDriver& frames, const Options& options) {
    const std::int64_t count = options.frames.value_or(1);
    for (std::int64_t i = 0; i < count; ++i) {
        if (!frames.Run()) break;
    }
    frames.FinishFrame();
    if (const std::string error = WriteScreenshot(frames.Platform(), *options.screenshot); !error.empty()) {
        return Fail(kExitFailure, "no screenshot written to {}: {}", *options.screenshot, error);
    }
    return 0;
}

void RunFrames(FrameDriver& frames, std::optional<std::int64_t> count, const GameSetup& setup) {
    for (std::int64_t i = 0; !count || i < *count; ++i) {
        if (setup.beforeStep) setup.beforeStep(frames.World());
        if (!frames.Run()) break;
    }
    frames.FinishFrame();
}

std::uint64_t StartSeed(const Options& options) {
    if (options.seed) return *options.seed;
    // Headless runs repeat unless told otherwise; a played game should not.
    return options.headless ? 0 : std::random_device{}();
}

// One run of the world, from its first scene to its end. The world is gone
// when this returns, so that what it writes while shutting down is flushed.
// Ends the services after the world that used them is gone.
struct ServicesScope {
    const GameSetup& setup;
    ~ServicesScope() {
        if (setup.endServices) setup.endServices();
    }
};

int RunWorld(const Options& options, const GameSetup& setup, const std::filesystem::path& dataDir,
             AnswerChannel* answers) {
    std::string platformError;
    const Backend backend = MakeBackend(options, dataDir, platformError);
    if (!backend.platform) {
        return Fail(backend.noDisplay ? kExitNoDisplay : kExitSetupFailed, "{}", platformError);
    }

    const ServicesScope services{setup};
    if (setup.prepareServices) setup.prepareServices(dataDir, options.headless);
    engine::World world("Game");
    world.System<engine::AppLifecycle>().SetRunsInBackground(RunsInBackground(options));
    if (setup.buildScene) setup.buildScene(world);
    if (setup.startServices) setup.startServices(world, dataDir, options.headless);
    FrameDriver frames(world, *backend.platform);
    engine::Log::Info(fmt::format("Mergelane {} started", MERGELANE_VERSION));

    if (answers) return ServeAutomation(frames, *answers, backend.headless, setup);
    if (options.screenshot) return RunScreenshot(frames, options);
    RunFrames(frames, options.frames, setup);
    return 0;
}

// Closes the store (flushing it) and the log on every way out.
struct StoreSession {
    StoreSession() = default;
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;
    ~StoreSession() {
        engine::Prefs::Close();
        engine::Log::CloseFile();
    }
};

}  // namespace

int RunGame(const Options& options, const GameSetup& setup) {
    // First, so that a signal during start-up also ends in a normal exit.
    InstallQuitSignals();
    std::unique_ptr<AnswerChannel> answers;
    if (options.automation) {
        answers = std::make_unique<AnswerChannel>();
        if (!answers->IsOpen()) return Fail(kExitSetupFailed, "cannot set up the automation answers");
    }

    // Without its assets the game would be white squares: say where it looked instead.
    const FoundAssets assets = FindAssets(DefaultAssetPlaces(options.assets));
    if (assets.dir.empty()) return Fail(kExitSetupFailed, "{}", assets.error);
    engine::Resources::SetRoot(assets.dir);

    const auto namedDir = options.dataDir ? options.dataDir : DefaultDataDir();
    if (!namedDir) return Fail(kExitSetupFailed, "no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir");
    const PreparedDataDir prepared = PrepareDataDir(*namedDir);
    if (!prepared.error.empty()) return Fail(kExitSetupFailed, "{}", prepared.error);
    const std::optional<std::filesystem::path> dataDir = prepared.dir;
    // Held past the store's last flush, which the session below makes.
    DataDirLock lock;
    if (const std::string error = lock.Take(*dataDir); !error.empty()) return Fail(kExitSetupFailed, "{}", error);
    const StoreSession session;
    if (!engine::Log::OpenFile(*dataDir / kLogFile)) {
        return Fail(kExitSetupFailed, "cannot write the log file in {}", *dataDir);
    }
    engine::Log::Info(fmt::format("Data directory {}", dataDir->string()));
    if (!prepared.warning.empty()) engine::Log::Warning(prepared.warning);
    engine::Log::Info(fmt::format("Assets {} from {}", assets.version, assets.dir.string()));
    if (assets.version != MERGELANE_VERSION) {
        engine::Log::Warning(fmt::format("The assets are of version {}, the game of {}", assets.version, MERGELANE_VERSION));
    }
    if (options.prefsWait) engine::Prefs::SetBusyTimeout(*options.prefsWait);
    if (!engine::Prefs::Open(*dataDir / kPrefsFile)) {
        return Fail(kExitSetupFailed, "cannot open the preference store {} (see the line before)", *dataDir / kPrefsFile);
    }
    if (options.prefsFixture) {
        if (const std::string error = ApplyPrefsFixture(*options.prefsFixture); !error.empty()) {
            return Fail(kExitSetupFailed, "{}", error);
        }
    }

    engine::Random::Seed(StartSeed(options));
    if (options.headless) {
        engine::WallClock::SetVirtual(options.now.value_or(std::chrono::system_clock::now()));
        engine::Screen::SetSize(options.screenWidth.value_or(kReferenceWidth),
                                options.screenHeight.value_or(kReferenceHeight));
    } else if (options.now) {
        engine::WallClock::SetVirtual(*options.now);
    }
    const int status = RunWorld(options, setup, *dataDir, answers.get());
    // The world's last writes are in now; a store that cannot take them is
    // no clean exit.
    if (!engine::Prefs::Save()) return Fail(kExitFailure, "the preference store could not be flushed (see the log)");
    return status;
}

}  // namespace app
