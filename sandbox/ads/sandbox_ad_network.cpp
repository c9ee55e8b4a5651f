/*
 * Simulates ad loads and shows on a clock that only Tick moves. Load and CreateBanner queue
 * entries with a due time, Tick hands those that are due to Finished, and Show uses up an ad that
 * became ready and keeps it in _showing until Finish. Outcomes reach the listener through Deliver
 * on the worker thread, with their data captured by value. Show, Finish and Tick flush after
 * posting, so their notifications have run by the time a main-thread call returns.
 */
#include "sandbox/ads/sandbox_ad_network.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "sandbox/ads/test_ad_screen.h"
#include "services/ads/ad_formats.h"

namespace sandbox {

using Ostrevan::AdError;
using Ostrevan::AdFormat;
using Ostrevan::AdInfo;
using Ostrevan::AdMediationListener;

SandboxAdNetwork::SandboxAdNetwork() : _screen(std::make_unique<TestAdScreen>()) {}

// Clearing the listener first turns notifications still queued into no-ops; the flush then waits
// out one that is already running.
SandboxAdNetwork::~SandboxAdNetwork() {
    _listener = nullptr;
    _thread.Flush();
}

template <class Notify>
void SandboxAdNetwork::Deliver(Notify notify) {
    _thread.Post([this, notify = std::move(notify)] {
        // The listener is read when the notification runs, not when it is posted.
        if (AdMediationListener* listener = _listener.load()) notify(*listener);
    });
}

AdInfo SandboxAdNetwork::InfoFor(AdFormat format, const std::string& adUnitId) const {
    double revenue = kBannerRevenue;
    if (format == AdFormat::Interstitial) revenue = kInterstitialRevenue;
    if (format == AdFormat::Rewarded) revenue = kRewardedRevenue;
    return {adUnitId, std::string(Ostrevan::AdFormatOf(format).mediationName), kNetworkName, "", revenue};
}

void SandboxAdNetwork::InitializeSdk() {
    // A repeated call keeps the first deadline while the start is pending: called at 2.0, it stays
    // due at 2.5.
    if (!_sdkReadyAt) _sdkReadyAt = _now + kSdkStartSeconds;
}

bool SandboxAdNetwork::IsReady(AdFormat, const std::string& adUnitId) {
    const auto found = _ready.find(adUnitId);
    return found != _ready.end() && found->second;
}

void SandboxAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    // A load already under way for the unit is not started twice.
    const bool pending = std::any_of(_pending.begin(), _pending.end(),
                                     [&](const PendingLoad& load) { return load.adUnitId == adUnitId; });
    // A unit that already holds an ad returns here too, without a notification.
    if (pending || IsReady(format, adUnitId)) return;
    ++_counters.loads;
    _pending.push_back({format, adUnitId, _now + _config.loadSeconds});
}

void SandboxAdNetwork::Show(AdFormat format, const std::string& adUnitId) {
    const AdInfo info = InfoFor(format, adUnitId);
    // A unit refused because another ad is on screen keeps its own ad ready.
    if (!IsReady(format, adUnitId) || _showing) {
        ++_counters.displayFailures;
        Deliver([=](AdMediationListener& l) {
            l.OnAdDisplayFailed(format, adUnitId, {AdError::Code::DisplayFailed, "no ad ready to show"}, info);
        });
        _thread.Flush();
        return;
    }
    // The ad is used up before the display can fail, so a failed show also needs a new load.
    _ready[adUnitId] = false;
    if (_config.displayFail) {
        ++_counters.displayFailures;
        Deliver([=](AdMediationListener& l) {
            l.OnAdDisplayFailed(format, adUnitId, {AdError::Code::DisplayFailed, "sandbox display failure"}, info);
        });
        _thread.Flush();
        return;
    }
    ++_counters.shows;
    ++_counters.revenueReports;
    // Set before the screen is presented, because the close callback ends in Finish, which does
    // nothing without it.
    _showing = ShowingAd{format, adUnitId, info};
    Deliver([=](AdMediationListener& l) {
        l.OnAdDisplayed(format, adUnitId, info);
        l.OnAdRevenuePaid(format, adUnitId, info);
    });
    _screen->Present(format, adUnitId, [this](bool rewardEarned) { Finish(rewardEarned); });
    _thread.Flush();
}

bool SandboxAdNetwork::Finish(bool reward) {
    if (!_showing) return false;
    // A copy, since the reset destroys the original while the notifications still need its data.
    const ShowingAd ad = *_showing;
    _showing.reset();
    _screen->Dismiss();
    // The reward goes out before the hidden notification, and an interstitial pays none even when
    // asked.
    if (reward && ad.format == AdFormat::Rewarded) {
        ++_counters.rewards;
        Deliver([=](AdMediationListener& l) { l.OnAdReceivedReward(ad.adUnitId, {"coins", 1}, ad.info); });
    }
    ++_counters.hidden;
    Deliver([=](AdMediationListener& l) { l.OnAdHidden(ad.format, ad.adUnitId, ad.info); });
    _thread.Flush();
    return true;
}

std::optional<AdFormat> SandboxAdNetwork::Showing() const {
    if (!_showing) return std::nullopt;
    return _showing->format;
}

void SandboxAdNetwork::SetLocalExtraParameter(AdFormat, const std::string& adUnitId, const std::string& key,
                                              const std::string& value) {
    // Values are appended, so setting a key twice keeps both entries in order.
    _extras[adUnitId].push_back(key + "=" + value);
}

const std::vector<std::string>& SandboxAdNetwork::ExtraParameters(const std::string& adUnitId) {
    // An unknown unit gets an empty list inserted, which keeps the returned reference valid.
    return _extras[adUnitId];
}

void SandboxAdNetwork::CreateBanner(const std::string& adUnitId, Ostrevan::BannerPosition position) {
    _bannerUnit = adUnitId;
    _bannerCreated = true;
    _bannerLoaded = false;
    _bannerPosition = position;
    ++_counters.loads;
    // Queued directly, and _bannerShown is left alone: a ShowBanner made before the load is due
    // takes effect once it finishes.
    _pending.push_back({AdFormat::Banner, adUnitId, _now + _config.loadSeconds});
}

void SandboxAdNetwork::ShowBanner(const std::string&) {
    _bannerShown = true;
    UpdateBannerView();
}

void SandboxAdNetwork::HideBanner(const std::string&) {
    _bannerShown = false;
    UpdateBannerView();
}

void SandboxAdNetwork::DestroyBanner(const std::string& adUnitId) {
    _bannerCreated = _bannerLoaded = _bannerShown = false;
    // Without this, a load still pending would later mark the destroyed banner as loaded and
    // report it.
    std::erase_if(_pending, [&](const PendingLoad& load) { return load.adUnitId == adUnitId; });
    UpdateBannerView();
}

void SandboxAdNetwork::UpdateBannerView() {
    _screen->SetBanner(_bannerCreated && _bannerLoaded && _bannerShown, _bannerPosition);
}

void SandboxAdNetwork::Finished(const PendingLoad& load) {
    const AdFormat format = load.format;
    const std::string unit = load.adUnitId;
    // The configuration is read when the load finishes, so a change during the delay counts. With
    // both loadFail set and fill off, the network error wins.
    if (_config.loadFail || !_config.fill) {
        ++_counters.loadFailures;
        const AdError error = _config.loadFail ? AdError{AdError::Code::NetworkError, "sandbox load failure"}
                                               : AdError{AdError::Code::NoFill, "no fill"};
        Deliver([=](AdMediationListener& l) { l.OnAdLoadFailed(format, unit, error); });
        return;
    }
    ++_counters.loaded;
    const AdInfo info = InfoFor(format, unit);
    // A banner earns its revenue on loading, shown or not, and never enters _ready, which Show
    // depends on.
    if (format == AdFormat::Banner) {
        _bannerLoaded = true;
        ++_counters.revenueReports;
        UpdateBannerView();
        Deliver([=](AdMediationListener& l) {
            l.OnAdLoaded(format, unit, info);
            l.OnAdRevenuePaid(format, unit, info);
        });
        return;
    }
    _ready[unit] = true;
    Deliver([=](AdMediationListener& l) { l.OnAdLoaded(format, unit, info); });
}

void SandboxAdNetwork::Tick(double now) {
    _now = now;
    bool delivered = false;
    if (_sdkReadyAt && now >= *_sdkReadyAt) {
        _sdkReadyAt.reset();
        Deliver([](AdMediationListener& l) { l.OnSdkInitialized(); });
        delivered = true;
    }
    // Finished in the order they are due; a notification may start new loads,
    // which wait for a later frame.
    std::vector<PendingLoad> due;
    std::erase_if(_pending, [&](const PendingLoad& load) {
        if (load.due > now) return false;
        due.push_back(load);
        return true;
    });
    // Due times can differ from request order when loadSeconds changes: a load at 1.0 taking 3
    // seconds is due at 4.0, after one at 2.0 taking 1 second. Equal times keep request order.
    std::stable_sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) { return a.due < b.due; });
    for (const PendingLoad& load : due) Finished(load);
    if (delivered || !due.empty()) _thread.Flush();
}

}  // namespace sandbox
