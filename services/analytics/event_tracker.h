#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ostrevan {

struct AdInfo;

// The game's analytics events. Calls made before the analytics service is
// ready are kept, in order, and sent when it becomes ready. Main thread.
class EventTracker {
public:
    // Parameters in the order given.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Starts the analytics service once the layer's start-up has finished.
    static void AfterSceneLoad();
    static void Initialize();
    static bool IsInitialized();

    // "Try" with one parameter named `stageName`: "Stage 001".
    static void TryStage(int stageNum, const std::string& stageName);
    // The attribution milestone "Stage_10", "Stage_20" or "Stage_30", then "Clear".
    static void ClearStage(int stageNum, const std::string& stageName);
    // No parameters when there are none.
    static void LogCustomEvent(const std::string& eventName, const std::optional<Parameters>& parameters);

    // "ad_impression" for one paid impression; nothing before the service is ready.
    static void TrackAdRevenue(const std::string& adUnitId, const AdInfo& adInfo);

    // Calls still waiting for the service.
    static std::size_t DeferredCount();
};

// "Stage 001": the name, a blank and at least three digits.
std::string StageParameterValue(int stageNum, const std::string& stageName);

// Every paid ad impression to the attribution service, with the IS_5, IS_10,
// RV_5 and RV_10 milestones of the game.
class SingularAdDataSender {
public:
    // Counted on the game's main thread (revenue events are dispatched
    // there), set back when the layer ends.
    static thread_local int IS_COUNT;
    static thread_local int RV_COUNT;

    static void SendAdData(const std::string& adUnitId, const AdInfo& adInfo);
};

}  // namespace Ostrevan
