#pragma once

#include <filesystem>
#include <memory>

#include "sandbox/ads/sandbox_ad_network.h"
#include "sandbox/ads/sandbox_partners.h"
#include "sandbox/analytics/sandbox_analytics.h"
#include "sandbox/core/service_log.h"
#include "sandbox/platform/sandbox_platform.h"
#include "sandbox/platform/sandbox_runtime.h"
#include "services/outside/outside_services.h"

namespace engine {
class World;
}

namespace sandbox {

struct SandboxOptions {
    // Where analytics.jsonl, attribution.jsonl and platform_prefs.json live.
    std::filesystem::path dataDir;
    // Hand store addresses to the desktop's opener (off in headless runs).
    bool launchOpener = false;
};

// Every stand-in outside service of one session, each with its own thread.
class SandboxServices {
public:
    explicit SandboxServices(const SandboxOptions& options);
    ~SandboxServices();
    SandboxServices(const SandboxServices&) = delete;
    SandboxServices& operator=(const SandboxServices&) = delete;

    // The services as the layer takes them.
    Ostrevan::OutsideServices Wiring(Ostrevan::AccessKeys keys, std::string applicationId);

    // Puts the object that advances the services with real time into `world`
    // (kept across scene loads).
    void AttachTo(engine::World& world);

    // Values the sandbox accepts when no access keys are configured.
    static Ostrevan::AccessKeys TestKeys();

    // Waits until every service thread has delivered what it was given.
    void Flush();

    SandboxAdNetwork& Ads() { return _ads; }
    SandboxHeaderBidding& HeaderBidding() { return _bidding; }
    SandboxAudioLogoNetwork& AudioLogo() { return _audioLogo; }
    SandboxBillboardNetwork& Billboard() { return _billboard; }
    SandboxAnalytics& Analytics() { return _analytics; }
    SandboxAttribution& Attribution() { return _attribution; }
    SandboxSocialSdk& Social() { return _social; }
    SandboxStore& Store() { return _store; }
    SandboxPlatformPreferences& Preferences() { return _preferences; }
    SandboxPlatformRuntime& Runtime() { return _runtime; }
    ServiceLog& Log() { return _log; }

private:
    ServiceLog _log;
    SandboxAdNetwork _ads;
    SandboxHeaderBidding _bidding;
    SandboxAudioLogoNetwork _audioLogo;
    SandboxBillboardNetwork _billboard;
    SandboxAnalytics _analytics;
    SandboxAttribution _attribution;
    SandboxSocialSdk _social;
    SandboxStore _store;
    SandboxPlatformPreferences _preferences;
    SandboxPlatformRuntime _runtime;
};

}  // namespace sandbox
