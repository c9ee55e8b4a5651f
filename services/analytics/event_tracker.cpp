/*
 * Sends the game's analytics events and the attribution milestones. Initialize waits for the
 * service layer, then asks the analytics service to check its dependencies; a good answer leads,
 * on the main thread, to ReadyStep, which hooks ad revenue, marks the tracker ready and replays
 * what was deferred. Until then TryStage, LogCustomEvent and the analytics half of ClearStage are
 * stored as closures, while TrackAdRevenue drops its impressions. SendAdData works apart from this
 * and does not look at the ready flag.
 */
#include "services/analytics/event_tracker.h"

#include <functional>

#include <fmt/format.h>

#include "services/ads/ad_formats.h"
#include "services/ads/mediation_events.h"
#include "services/core/kestrune.h"
#include "services/core/kestrune_logger.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/core/service_layer.h"
#include "services/outside/ad_mediation.h"
#include "services/outside/analytics_service.h"
#include "services/outside/attribution_service.h"
#include "services/outside/outside_services.h"

namespace Ostrevan {
namespace {

struct State {
    bool isInitialized = false;
    bool waitingForLayer = false;
    std::vector<std::function<void()>> onInitialized;
    std::vector<Subscription> revenue;
};

State& S() { return ServiceLayerState::Get<State>(); }

AnalyticsService* Analytics() { return Outside().analytics; }

void Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (AnalyticsService* analytics = Analytics()) analytics->LogEvent(name, parameters);
}

void ReadyStep() {
    State& s = S();
    for (const AdFormatRow& format : kAdFormats) {
        s.revenue.push_back(MediationEvents::For(format.kind).revenuePaid.Subscribe(&EventTracker::TrackAdRevenue));
    }
    // Sent ahead of the replay, so that the open event comes before the deferred ones.
    Send(AnalyticsService::kAppOpenEvent, {});
    // Set before the replay: TryStage and LogCustomEvent test the flag again when replayed and
    // would only defer themselves once more.
    s.isInitialized = true;
    // A copy: the list is kept, and a replayed call that defers again cannot
    // grow it while it is walked.
    const auto deferred = s.onInitialized;
    for (const auto& call : deferred) call();
}

// On a bad status the ready flag stays false, so calls go on being deferred.
void OnDependencies(AnalyticsService::DependencyStatus status) {
    if (status == AnalyticsService::DependencyStatus::Available) {
        ReadyStep();
        return;
    }
    KestruneLogger::Error(fmt::format("Could not resolve all Firebase dependencies: {}", DependencyStatusName(status)));
}

void SendAttribution(const std::string& name) {
    if (AttributionService* attribution = Outside().attribution) attribution->Event(name);
}

}  // namespace

// The width is a minimum: for the name "Stage", 7 gives "Stage 007" and 1234 gives "Stage 1234".
std::string StageParameterValue(int stageNum, const std::string& stageName) {
    return fmt::format("{} {:03}", stageName, stageNum);
}

// Clears the flag first, since Initialize would otherwise stop at its warning.
void EventTracker::AfterSceneLoad() {
    S().isInitialized = false;
    Initialize();
}

void EventTracker::Initialize() {
    State& s = S();
    if (s.isInitialized) {
        KestruneLogger::Warn("Firebase already initialized");
        return;
    }
    if (!Kestrune::isInitialized()) {
        // One waiting handler is enough, however often Initialize is called before the layer is
        // up; the flag is cleared when that handler runs.
        if (!s.waitingForLayer) {
            s.waitingForLayer = true;
            Kestrune::OnKestruneInitialized().Add([] {
                S().waitingForLayer = false;
                Initialize();
            });
        }
        return;
    }
    AnalyticsService* analytics = Analytics();
    if (analytics == nullptr) return;
    // The check may finish on another thread; the ready step touches the
    // deferred calls and the revenue hooks, so it runs on the main thread.
    analytics->CheckAndFixDependencies([](AnalyticsService::DependencyStatus status) {
        MainThreadDispatcher::Enqueue([status] { OnDependencies(status); });
    });
}

bool EventTracker::IsInitialized() { return S().isInitialized; }

void EventTracker::TryStage(int stageNum, const std::string& stageName) {
    if (!S().isInitialized) {
        S().onInitialized.push_back([=] { TryStage(stageNum, stageName); });
        return;
    }
    Send("Try", {{stageName, StageParameterValue(stageNum, stageName)}});
}

// For 20 the attribution event "Stage_20" goes out at once, whether analytics is ready or not; for
// 21 there is only the "Clear" event.
void EventTracker::ClearStage(int stageNum, const std::string& stageName) {
    if (stageNum == 10 || stageNum == 20 || stageNum == 30) SendAttribution(fmt::format("Stage_{}", stageNum));
    // Only the analytics half waits: the milestone went out once already.
    auto clear = [=] { Send("Clear", {{stageName, StageParameterValue(stageNum, stageName)}}); };
    if (!S().isInitialized) {
        S().onInitialized.push_back(std::move(clear));
        return;
    }
    clear();
}

void EventTracker::LogCustomEvent(const std::string& eventName, const std::optional<Parameters>& parameters) {
    if (!S().isInitialized) {
        S().onInitialized.push_back([=] { LogCustomEvent(eventName, parameters); });
        return;
    }
    std::vector<AnalyticsParameter> list;
    // Absent parameters and an empty list end the same way, as an event with none.
    if (parameters) {
        for (const auto& [name, value] : *parameters) list.push_back({name, value});
    }
    Send(eventName, list);
}

void EventTracker::TrackAdRevenue(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!S().isInitialized) return;
    Send("ad_impression", {{"ad_platform", std::string("AppLovin")},
                           {"ad_source", adInfo.networkName},
                           {"ad_unit_name", adUnitId},
                           {"ad_format", adInfo.adFormat},
                           {"value", adInfo.revenue},
                           {"currency", std::string("USD")}});
}

// The list keeps its entries after the replay, so its size means waiting calls only while the
// tracker is not ready.
std::size_t EventTracker::DeferredCount() { return S().isInitialized ? 0 : S().onInitialized.size(); }

// Each thread has its own pair of counts, so the milestones come out right only if the calls stay
// on one thread.
thread_local int SingularAdDataSender::IS_COUNT = 0;
thread_local int SingularAdDataSender::RV_COUNT = 0;

void SingularAdDataSender::SendAdData(const std::string& adUnitId, const AdInfo& adInfo) {
    if (AttributionService* attribution = Outside().attribution) {
        attribution->AdRevenue({.platform = "AppLovin",
                                .currency = "USD",
                                .amount = adInfo.revenue,
                                .adUnitId = adUnitId,
                                .networkName = adInfo.networkName,
                                .placementName = adInfo.placement});
    }
    // The revenue has been handed over by now; a format name with no row only skips the counting.
    const AdFormatRow* format = AdFormatNamed(adInfo.adFormat);
    if (format == nullptr) return;
    if (format->kind == AdFormat::Rewarded) {
        ++RV_COUNT;
        // Tested for equality, so a milestone goes out as the count reaches 5 and 10, and not at 6
        // or 11.
        if (RV_COUNT == 5 || RV_COUNT == 10) SendAttribution(fmt::format("RV_{}", RV_COUNT));
    } else if (format->kind == AdFormat::Interstitial) {
        ++IS_COUNT;
        if (IS_COUNT == 5 || IS_COUNT == 10) SendAttribution(fmt::format("IS_{}", IS_COUNT));
    }
}

}  // namespace Ostrevan
