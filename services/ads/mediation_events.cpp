/*
 * Turns the mediation service's callbacks into handler lists that the ad formats and the game
 * subscribe to. The service calls the one listener object, which copies the arguments and queues a
 * main-thread call; that call looks up the list for the format and invokes it. The SDK-initialised
 * callback goes straight to its handlers. The lists live in the service layer's state, and the
 * listener holds none of its own.
 */
#include "services/ads/mediation_events.h"

#include <array>

#include "services/ads/ad_formats.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/core/service_layer.h"

namespace Ostrevan {
namespace {

struct Events {
    std::array<MediationEvents::Format, kAdFormatCount> formats;
    HandlerList<> sdkInitialized;
    MediationEvents::UnitReward reward;
};

Events& Layer() { return ServiceLayerState::Get<Events>(); }

class MainThreadListener final : public AdMediationListener {
public:
    void OnSdkInitialized() override { Layer().sdkInitialized.Invoke(); }
    void OnAdLoaded(AdFormat format, const std::string& unit, const AdInfo& info) override {
        // The capture is by value because the arguments are references that may be gone when the
        // queued call runs.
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
    // A reward comes without a format, so it has one list for the whole layer.
    void OnAdReceivedReward(const std::string& unit, const AdReward& reward, const AdInfo& info) override {
        Post([=] { Layer().reward.Invoke(unit, reward, info); });
    }
    void OnAdRevenuePaid(AdFormat format, const std::string& unit, const AdInfo& info) override {
        Post([=] { MediationEvents::For(format).revenuePaid.Invoke(unit, info); });
    }

private:
    static void Post(std::function<void()> action) { MainThreadDispatcher::Enqueue(std::move(action)); }
};

MainThreadListener g_listener;

}  // namespace

// The index must be below kAdFormatCount: the array access is not checked.
MediationEvents::Format& MediationEvents::For(AdFormat format) { return Layer().formats[AdFormatIndex(format)]; }
HandlerList<>& MediationEvents::SdkInitialized() { return Layer().sdkInitialized; }
MediationEvents::UnitReward& MediationEvents::RewardReceived() { return Layer().reward; }
AdMediationListener& MediationEvents::Listener() { return g_listener; }

}  // namespace Ostrevan
