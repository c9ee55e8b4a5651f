#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/core/notification_thread.h"
#include "services/outside/ad_mediation.h"

namespace sandbox {

class TestAdScreen;

// How the sandbox network behaves; changed at run time by the `ads` request.
struct AdNetworkConfig {
    bool fill = true;          // loads find an ad
    bool loadFail = false;     // loads fail with a network error
    bool displayFail = false;  // shows fail to display
    double loadSeconds = 1.0;  // real seconds a load takes

    bool operator==(const AdNetworkConfig&) const = default;
};

struct AdNetworkCounters {
    int loads = 0;
    int loaded = 0;
    int loadFailures = 0;
    int shows = 0;
    int displayFailures = 0;
    int rewards = 0;
    int hidden = 0;
    int revenueReports = 0;
};

// The stand-in ad mediation service. It takes calls on the main thread and,
// like a real one, delivers every notification on a worker thread of its own.
// Loads finish after a configurable real-time delay (Tick); a shown ad stays
// on screen until its close button is tapped or Finish() completes it.
class SandboxAdNetwork final : public Ostrevan::AdMediation {
public:
    static constexpr double kSdkStartSeconds = 0.5;
    static constexpr double kInterstitialRevenue = 0.012;
    static constexpr double kRewardedRevenue = 0.025;
    static constexpr double kBannerRevenue = 0.0006;
    static constexpr const char* kNetworkName = "SandboxNetwork";

    SandboxAdNetwork();
    ~SandboxAdNetwork() override;

    void SetListener(Ostrevan::AdMediationListener* listener) override { _listener = listener; }
    void SetSdkKey(const std::string& key) override { _sdkKeySet = !key.empty(); }
    void InitializeSdk() override;

    void SetHasUserConsent(bool consent) override { _consent = consent; }
    void SetDoNotSell(bool doNotSell) override { _doNotSell = doNotSell; }
    void SetIsAgeRestrictedUser(bool restricted) override { _ageRestricted = restricted; }

    bool IsReady(Ostrevan::AdFormat format, const std::string& adUnitId) override;
    void Load(Ostrevan::AdFormat format, const std::string& adUnitId) override;
    void Show(Ostrevan::AdFormat format, const std::string& adUnitId) override;
    void SetLocalExtraParameter(Ostrevan::AdFormat format, const std::string& adUnitId, const std::string& key,
                                const std::string& value) override;

    void CreateBanner(const std::string& adUnitId, Ostrevan::BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    // Main thread, every frame: finishes the loads that are due at `now`
    // (real seconds) and waits until their notifications are delivered.
    void Tick(double now);

    // Completes the ad on screen: pays the reward when asked (rewarded only),
    // then closes it. False when no ad is showing.
    bool Finish(bool reward);

    void Configure(const AdNetworkConfig& config) { _config = config; }
    const AdNetworkConfig& Config() const { return _config; }
    const AdNetworkCounters& Counters() const { return _counters; }
    std::optional<Ostrevan::AdFormat> Showing() const;
    bool Consent() const { return _consent; }
    bool DoNotSell() const { return _doNotSell; }
    bool SdkKeySet() const { return _sdkKeySet; }
    bool BannerShown() const { return _bannerShown; }
    bool BannerLoaded() const { return _bannerLoaded; }
    // The local extra parameters set per ad unit, "key=value" in order.
    const std::vector<std::string>& ExtraParameters(const std::string& adUnitId);

    // Waits for every notification posted so far.
    void Flush() { _thread.Flush(); }

private:
    struct PendingLoad {
        Ostrevan::AdFormat format;
        std::string adUnitId;
        double due;
    };
    struct ShowingAd {
        Ostrevan::AdFormat format;
        std::string adUnitId;
        Ostrevan::AdInfo info;
    };

    Ostrevan::AdInfo InfoFor(Ostrevan::AdFormat format, const std::string& adUnitId) const;
    void Finished(const PendingLoad& load);
    template <class Notify>
    void Deliver(Notify notify);
    void UpdateBannerView();

    NotificationThread _thread;
    std::atomic<Ostrevan::AdMediationListener*> _listener{nullptr};
    AdNetworkConfig _config;
    AdNetworkCounters _counters;
    double _now = 0.0;
    std::optional<double> _sdkReadyAt;
    std::vector<PendingLoad> _pending;
    std::map<std::string, bool> _ready;
    std::map<std::string, std::vector<std::string>> _extras;
    std::optional<ShowingAd> _showing;
    std::string _bannerUnit;
    Ostrevan::BannerPosition _bannerPosition = Ostrevan::BannerPosition::BottomCenter;
    bool _bannerCreated = false, _bannerLoaded = false, _bannerShown = false;
    bool _consent = false, _doNotSell = false, _ageRestricted = false, _sdkKeySet = false;
    std::unique_ptr<TestAdScreen> _screen;
};

}  // namespace sandbox
