#include "services/ads/mediation_events.h"

#include <array>

#include "services/ads/ad_formats.h"
#include "services/core/main_thread_dispatcher.h"

namespace Ostrevan {
namespace {

std::array<MediationEvents::Format, kAdFormatCount> g_formats;
HandlerList<> g_sdkInitialized;
MediationEvents::UnitReward g_reward;

class MainThreadListener final : public AdMediationListener {
public:
    void OnSdkInitialized() override { g_sdkInitialized.Invoke(); }
    void OnAdLoaded(AdFormat format, const std::string& unit, const AdInfo& info) override {
        Post([=] { MediationEvents::For(format).loaded.Invoke(unit, info); });
    }
    void OnAdLoadFailed(AdFormat format, const std::string& unit, const AdError& error) override {
        Post([=] { MediationEvents::For(format).loadFailed.Invoke(unit, error); });
    }
    void OnAdDisplayFailed(AdFormat format, const std::string& unit, const AdError& error,
                           const AdInfo& info) override {
        Post([=] { MediationEvents::For(format).displayFailed.Invoke(unit, error, info); });
    }
    void OnAdDisplayed(AdFormat format, const std::string& unit, const AdInfo& info) override {
        Post([=] { MediationEvents::For(format).displayed.Invoke(unit, info); });
    }
    void OnAdHidden(AdFormat format, const std::string& unit, const AdInfo& info) override {
        Post([=] { MediationEvents::For(format).hidden.Invoke(unit, info); });
    }
    void OnAdReceivedReward(const std::string& unit, const AdReward& reward, const AdInfo& info) override {
        Post([=] { g_reward.Invoke(unit, reward, info); });
    }
    void OnAdRevenuePaid(AdFormat format, const std::string& unit, const AdInfo& info) override {
        Post([=] { MediationEvents::For(format).revenuePaid.Invoke(unit, info); });
    }

private:
    static void Post(std::function<void()> action) { MainThreadDispatcher::Enqueue(std::move(action)); }
};

MainThreadListener g_listener;

}  // namespace

MediationEvents::Format& MediationEvents::For(AdFormat format) { return g_formats[AdFormatIndex(format)]; }
HandlerList<>& MediationEvents::SdkInitialized() { return g_sdkInitialized; }
MediationEvents::UnitReward& MediationEvents::RewardReceived() { return g_reward; }
AdMediationListener& MediationEvents::Listener() { return g_listener; }

void MediationEvents::ClearAll() {
    for (Format& format : g_formats) {
        format.loaded.Clear();
        format.loadFailed.Clear();
        format.displayFailed.Clear();
        format.displayed.Clear();
        format.hidden.Clear();
        format.revenuePaid.Clear();
    }
    g_sdkInitialized.Clear();
    g_reward.Clear();
}

}  // namespace Ostrevan
