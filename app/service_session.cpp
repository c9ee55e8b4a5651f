/*
 * Runs the sandbox services through one session at a time: Prepare makes the sandbox, Start wires
 * it into the service layer and the world, and End takes it all down. Each step first clears away
 * what an earlier session left, so `_started` is true only while a sandbox exists.
 */
#include "app/service_session.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "sandbox/sandbox_services.h"
#include "services/ads/hybid_workaround.h"
#include "services/core/access_keys.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/core/service_layer.h"
#include "services/outside/outside_services.h"

namespace app {
namespace {

constexpr const char* kApplicationId = "com.mergelane.game";

// Configured values where given, test values for the rest (said once).
Ostrevan::AccessKeys ResolveKeys(const std::filesystem::path& dataDir) {
    // Each key falls back by itself: with only the SDK key configured, that one is used and the
    // two attribution values come from the test set.
    const Ostrevan::ConfiguredKeys configured = Ostrevan::ReadConfiguredKeys(dataDir);
    const Ostrevan::AccessKeys test = sandbox::SandboxServices::TestKeys();
    if (!configured.sdkKey || !configured.attributionKey || !configured.attributionSecret) {
        engine::Log::Info(
            "Service access keys not all configured (MERGELANE_SDK_KEY, MERGELANE_ATTRIBUTION_KEY, "
            "MERGELANE_ATTRIBUTION_SECRET or keys.json in the data directory): the sandbox services run on test "
            "values");
    }
    return {.sdkKey = configured.sdkKey.value_or(test.sdkKey),
            .attributionKey = configured.attributionKey.value_or(test.attributionKey),
            .attributionSecret = configured.attributionSecret.value_or(test.attributionSecret)};
}

}  // namespace

// Defined here, where SandboxServices is a complete type, as the unique_ptr needs to delete it.
ServiceSession::ServiceSession() = default;

ServiceSession::~ServiceSession() { End(); }

void ServiceSession::Prepare(const std::filesystem::path& dataDir, bool headless) {
    End();
    _sandbox = std::make_unique<sandbox::SandboxServices>(
        sandbox::SandboxOptions{.dataDir = dataDir, .launchOpener = !headless});
    // Once per game, whatever the sessions.
    struct StartupFixes {
        bool applied = false;
    };
    // The exchange returns the old flag, so only the first call gets in. The flag lives in the
    // engine runtime, not in this object, and so outlasts the session.
    if (!std::exchange(engine::Runtime::Current().Get<StartupFixes>().applied, true)) {
        Ostrevan::HyBidWorkaround::SetOffset(&_sandbox->Runtime());
    }
}

void ServiceSession::Start(engine::World& world, const std::filesystem::path& dataDir, bool headless) {
    // A second start is a new session, as the first one ended.
    if (!_sandbox || _started) Prepare(dataDir, headless);
    _started = true;
    // The services and the world must be in place before the layer starts on the last line.
    Ostrevan::InstallOutsideServices(_sandbox->Wiring(ResolveKeys(dataDir), kApplicationId));
    _sandbox->AttachTo(world);
    Ostrevan::StartServiceLayer();
}

// Does nothing without a sandbox, so it may be called repeatedly. The listener goes first, and the
// sandbox is destroyed only after the layer has ended and the wiring that came from it is
// replaced.
void ServiceSession::End() {
    if (!_sandbox) return;
    _sandbox->Ads().SetListener(nullptr);
    _sandbox->Flush();
    Ostrevan::EndServiceLayer();
    Ostrevan::InstallOutsideServices({});
    _sandbox.reset();
    _started = false;
    // Last, so that anything queued by the steps above is dropped too and does not reach the next
    // session.
    Ostrevan::MainThreadDispatcher::ClearQueue();
}

}  // namespace app
