/*
 * Answers bidding, audio-logo and billboard calls without any real partner behind them. Bids,
 * initialization results and audio-logo impressions are handed to a thread object's Deliver, with
 * the outcome settled and the callbacks copied at the time of the call. The other calls mostly
 * record what they were given or do nothing.
 */
#include "sandbox/ads/sandbox_partners.h"

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace sandbox {

// An empty slot or the failure switch gives "no bid". Otherwise the response spells out the
// request: a 320 by 50 video for slot "a" gives "video:320x50:a". Neither callback is checked
// before it is called, so both must be set.
void SandboxHeaderBidding::RequestBid(Kind kind, int width, int height, const std::string& slotId,
                                      std::function<void(const std::string&)> onSuccess,
                                      std::function<void(const std::string&)> onFailure) {
    ++_requests;
    const bool fail = _fail || slotId.empty();
    const std::string response = std::string(kind == Kind::Video ? "video" : "banner") + ":" +
                                 std::to_string(width) + "x" + std::to_string(height) + ":" + slotId;
    // Captures copies, since the reference to the slot id may not last until delivery, and a later
    // change of the failure switch must not alter this answer.
    _thread.Deliver([=] {
        if (fail) {
            onFailure("no bid");
        } else {
            onSuccess(response);
        }
    });
}

namespace {

// Holds a reference to the network that made it, which must outlive it. Availability and the count
// of shows live in the network; the unit itself keeps the impression handler.
class SandboxAudioLogoAdUnit final : public Ostrevan::AudioLogoAdUnit {
public:
    explicit SandboxAudioLogoAdUnit(SandboxAudioLogoNetwork& network) : _network(network) {}

    void SetLogoPosition(Ostrevan::PlayOnLogoPosition, int, int, int) override {}
    void LinkLogoToRect(Ostrevan::PlayOnLogoPosition, engine::RectTransform&, engine::Canvas&) override {
        _linked = true;
    }
    bool IsAdAvailable() override { return _network.AdAvailable(); }
    void ShowAd() override {
        _network.CountShow();
        engine::Log::Info("Sandbox audio-logo ad plays");
        // The delivery owns a copy of the handler, so it does not depend on the unit still
        // existing or keeping the same handler. Without a handler the show is still counted, but
        // no impression is sent.
        auto handler = _impression;
        if (handler) {
            _network.Thread().Deliver([handler] {
                handler({"sandbox-audio-logo", "AudioLogo", SandboxAudioLogoNetwork::kRevenuePerMille});
            });
        }
    }
    void CloseAd() override {}
    void SetImpressionHandler(std::function<void(const Ostrevan::AudioLogoImpression&)> handler) override {
        _impression = std::move(handler);
    }

private:
    SandboxAudioLogoNetwork& _network;
    std::function<void(const Ostrevan::AudioLogoImpression&)> _impression;
    bool _linked = false;
};

}  // namespace

std::unique_ptr<Ostrevan::AudioLogoAdUnit> SandboxAudioLogoNetwork::CreateAudioLogoAdUnit() {
    return std::make_unique<SandboxAudioLogoAdUnit>(*this);
}

// Must come before Initialize, which copies the listeners as they are at that moment.
void SandboxAudioLogoNetwork::SetInitializationListeners(std::function<void()> finished,
                                                         std::function<void(int, const std::string&)> failed) {
    _finished = std::move(finished);
    _failed = std::move(failed);
}

// An empty key or the failure switch refuses with code 401. Either listener may be unset. The
// delivery uses `this`, so the network must live until it has run.
void SandboxAudioLogoNetwork::Initialize(const std::string& apiKey, const std::string&) {
    const bool fail = _failInit || apiKey.empty();
    auto finished = _finished;
    auto failed = _failed;
    _thread.Deliver([this, fail, finished, failed] {
        if (fail) {
            if (failed) failed(401, "sandbox audio-logo network refused the key");
            return;
        }
        // Set before the listener is called, so that it already finds the network initialized.
        _initialized = true;
        if (finished) finished();
    });
}

void SandboxAudioLogoNetwork::SetGdprConsent(bool, const std::string&) {}

void SandboxAudioLogoNetwork::SetDoNotSell(bool doNotSell, const std::string& usPrivacyString) {
    _doNotSell = doNotSell;
    _usPrivacy = usPrivacyString;
    // Tells a choice of false apart from never having been told.
    _privacyHanded = true;
}

void SandboxBillboardNetwork::Initialize(const std::string&, bool, bool restrictUserData,
                                         const Ostrevan::BillboardUserData& userData) {
    _running = true;
    _restrict = restrictUserData;
    _userData = userData;
}

void SandboxBillboardNetwork::SetMainCamera(engine::Camera* camera) {
    // Keeps the name rather than the pointer, so the camera may be destroyed afterwards; null
    // clears the name.
    _camera = camera ? camera->GetGameObject().Name() : std::string();
}

}  // namespace sandbox
