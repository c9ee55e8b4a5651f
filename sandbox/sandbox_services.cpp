#include "sandbox/sandbox_services.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace sandbox {
namespace {

// Finishes the sandbox's loads and store answers as real time passes.
class SandboxTicker final : public engine::Component {
public:
    SandboxTicker(SandboxAdNetwork& ads, SandboxStore& store) : _ads(ads), _store(store) {}

protected:
    void Update() override {
        const double now = GetWorld().Time().realtimeSinceStartup;
        _ads.Tick(now);
        _store.Tick(now);
    }

private:
    SandboxAdNetwork& _ads;
    SandboxStore& _store;
};

}  // namespace

// _log is declared first in the class, so it exists before the services that take it here and is
// destroyed after them.
SandboxServices::SandboxServices(const SandboxOptions& options)
    : _analytics(options.dataDir, _log),
      _attribution(options.dataDir, _log),
      _store(_log, options.launchOpener),
      _preferences(options.dataDir / "platform_prefs.json") {}

SandboxServices::~SandboxServices() { Flush(); }

Ostrevan::OutsideServices SandboxServices::Wiring(Ostrevan::AccessKeys keys, std::string applicationId) {
    return {.mediation = &_ads,
            .headerBidding = &_bidding,
            .audioLogo = &_audioLogo,
            .billboard = &_billboard,
            .analytics = &_analytics,
            .attribution = &_attribution,
            .social = &_social,
            .store = &_store,
            .preferences = &_preferences,
            .keys = std::move(keys),
            .applicationId = std::move(applicationId)};
}

void SandboxServices::AttachTo(engine::World& world) {
    engine::GameObject& host = world.CreateObject("SandboxServices");
    // Without this a scene load would remove the host, and the ticks with it.
    world.DontDestroyOnLoad(host);
    host.AddComponent<SandboxTicker>(_ads, _store);
}

// The prefix of sdkKey has 21 characters; with the 65 zeros that makes the 86.
Ostrevan::AccessKeys SandboxServices::TestKeys() {
    // Shaped like real values (86 key characters, an 18-character key, 32 hex
    // digits) so that the code paths are the same; they open nothing.
    return {.sdkKey = "sandbox-test-sdk-key_" + std::string(65, '0'),
            .attributionKey = "sandbox_test_key00",
            .attributionSecret = std::string(32, '0')};
}

void SandboxServices::Flush() {
    _ads.Flush();
    _bidding.Flush();
    _audioLogo.Flush();
    _analytics.Flush();
    _store.Flush();
}

}  // namespace sandbox
