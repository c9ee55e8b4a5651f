#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sandbox/core/notification_thread.h"
#include "services/outside/audio_logo_network.h"
#include "services/outside/billboard_network.h"
#include "services/outside/header_bidding.h"

namespace sandbox {

// The stand-in header-bidding partner: answers every bid on its own thread,
// with an opaque response naming the slot, or with an error when told to fail.
class SandboxHeaderBidding final : public Ostrevan::HeaderBidding {
public:
    void Initialize(const std::string& appId) override { _appId = appId; }
    void SetMediationNetwork(const std::string& network) override { _network = network; }
    void SetUseGeoLocation(bool on) override { _geo = on; }
    void RequestBid(Kind kind, int width, int height, const std::string& slotId,
                    std::function<void(const std::string&)> onSuccess,
                    std::function<void(const std::string&)> onFailure) override;

    void SetFailBids(bool fail) { _fail = fail; }
    int Requests() const { return _requests; }
    bool Started() const { return !_appId.empty(); }
    const std::string& MediationNetwork() const { return _network; }
    void Flush() { _thread.Flush(); }

private:
    NotificationThread _thread;
    std::string _appId, _network;
    bool _geo = false;
    std::atomic<bool> _fail{false};
    int _requests = 0;
};

// The stand-in audio-logo network: starts at once (its events on its own
// thread), always has an ad, and reports each shown ad as an impression.
class SandboxAudioLogoNetwork final : public Ostrevan::AudioLogoNetwork {
public:
    static constexpr double kRevenuePerMille = 2.5;

    std::unique_ptr<Ostrevan::AudioLogoAdUnit> CreateAudioLogoAdUnit() override;
    void SetInitializationListeners(std::function<void()> finished,
                                    std::function<void(int, const std::string&)> failed) override;
    void Initialize(const std::string& apiKey, const std::string& storeId) override;
    bool IsInitialized() override { return _initialized; }
    void SetGdprConsent(bool consent, const std::string& consentString) override;
    void SetDoNotSell(bool doNotSell, const std::string& usPrivacyString) override;
    void SetIsChildDirected(bool childDirected) override { _childDirected = childDirected; }
    void OnApplicationPause(bool paused) override { _paused = paused; }

    void SetAdAvailable(bool available) { _available = available; }
    void SetFailInitialization(bool fail) { _failInit = fail; }
    bool AdAvailable() const { return _available; }
    // What the app's last pause or resume handed over.
    bool Paused() const { return _paused; }
    int Shows() const { return _shows; }
    // What the network was handed: the do-not-sell flag and US privacy string.
    bool DoNotSell() const { return _doNotSell; }
    const std::string& UsPrivacy() const { return _usPrivacy; }
    bool PrivacyHandedOver() const { return _privacyHanded; }
    void CountShow() { ++_shows; }
    void Flush() { _thread.Flush(); }
    NotificationThread& Thread() { return _thread; }

private:
    NotificationThread _thread;
    std::function<void()> _finished;
    std::function<void(int, const std::string&)> _failed;
    std::atomic<bool> _initialized{false};
    bool _available = true, _failInit = false, _childDirected = false, _paused = false;
    bool _doNotSell = false, _privacyHanded = false;
    std::string _usPrivacy;
    int _shows = 0;
};

// The stand-in billboard network: keeps what it was started with.
class SandboxBillboardNetwork final : public Ostrevan::BillboardNetwork {
public:
    void Initialize(const std::string& apiKey, bool mobile, bool restrictUserData,
                    const Ostrevan::BillboardUserData& userData) override;
    void SetMainCamera(engine::Camera* camera) override;
    void Terminate() override { _running = false; }

    bool Running() const { return _running; }
    bool RestrictUserData() const { return _restrict; }
    const Ostrevan::BillboardUserData& UserData() const { return _userData; }
    const std::string& CameraName() const { return _camera; }

private:
    bool _running = false, _restrict = false;
    Ostrevan::BillboardUserData _userData;
    std::string _camera;
};

}  // namespace sandbox
