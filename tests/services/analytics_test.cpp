/*
 * Follows game events from the tracker and the ad listener to the two sandbox services, analytics
 * and attribution. Analytics events are held back until that service is ready and then sent in
 * order, while stage milestones go to attribution at once. The tests read both streams from the
 * sandbox's shared log, filtered by service name, and one test reads the files on disk instead.
 * Most of them begin with StartReady, after which the analytics stream already holds one event,
 * app_open, so a test's own events start at index 1.
 */
#include <fstream>

#include "services/ads/mediation_events.h"
#include "services/analytics/event_tracker.h"
#include "services/core/kestrune.h"
#include "services/outside/ad_mediation.h"
#include "services_fixture.h"

namespace Ostrevan {
namespace {

using testing_support::FullSettings;
using testing_support::ServicesTest;

class AnalyticsTest : public ServicesTest {
protected:
    void StartReady() {
        KestruneSettings settings = FullSettings();
        // Keeps the ad formats from being created, so that no ad traffic mixes with the events a
        // test sends itself.
        settings.adSettings.initializeOnLoad = false;
        Start(settings);
        StepSeconds(1.0);
        sandbox->Flush();
        Step();
        ASSERT_TRUE(EventTracker::IsInitialized());
    }
    // Copies the matching entries in the order they were logged, which the tests rely on when they
    // compare by index.
    std::vector<nlohmann::ordered_json> Events(const std::string& service) const {
        std::vector<nlohmann::ordered_json> found;
        for (const auto& entry : sandbox->Log().Since(0)) {
            if (entry["service"] == service) found.push_back(entry);
        }
        return found;
    }
};

TEST_F(AnalyticsTest, StageEventsWaitForTheServiceAndGoOutInOrder) {
    KestruneSettings settings = FullSettings();
    settings.adSettings.initializeOnLoad = false;
    Start(settings);
    // Both calls come before the analytics service is ready, so they must be deferred and not
    // dropped.
    EventTracker::TryStage(1, "Stage");
    EventTracker::ClearStage(10, "Stage");
    EXPECT_TRUE(Events("analytics").empty());
    // The milestone goes out at once, and only once.
    EXPECT_EQ(EventNames("attribution"), std::vector<std::string>{"Stage_10"});
    StepSeconds(1.0);
    sandbox->Flush();
    Step();
    const auto analytics = Events("analytics");
    ASSERT_EQ(analytics.size(), 3U);
    EXPECT_EQ(analytics[0]["name"], "app_open");
    EXPECT_EQ(analytics[1]["name"], "Try");
    // Stage numbers are padded to three digits, so 1 becomes "Stage 001" and 10 becomes "Stage
    // 010".
    EXPECT_EQ(analytics[1]["params"], nlohmann::ordered_json({{"Stage", "Stage 001"}}));
    EXPECT_EQ(analytics[2]["name"], "Clear");
    EXPECT_EQ(analytics[2]["params"], nlohmann::ordered_json({{"Stage", "Stage 010"}}));
    // Sending the deferred analytics events must not send the milestone a second time.
    EXPECT_EQ(EventNames("attribution"), std::vector<std::string>{"Stage_10"});
}

TEST_F(AnalyticsTest, StageNumbersAndMilestones) {
    StartReady();
    // The values cover the edges: 0 pads to "000", 1000 keeps its four digits, and 11 is no
    // multiple of ten. Of the five, only 20 and 30 are milestones; 0 and 1000 are multiples of ten
    // too, but give none.
    for (int stage : {0, 11, 20, 30, 1000}) EventTracker::ClearStage(stage, "Stage");
    std::vector<std::string> values;
    for (const auto& event : Events("analytics")) {
        if (event["name"] == "Clear") values.push_back(event["params"]["Stage"]);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"Stage 000", "Stage 011", "Stage 020", "Stage 030", "Stage 1000"}));
    EXPECT_EQ(EventNames("attribution"), (std::vector<std::string>{"Stage_20", "Stage_30"}));
}

TEST_F(AnalyticsTest, RewardedVideoViewsCarryTheirPlacement) {
    StartReady();
    EventTracker::LogCustomEvent("RV", EventTracker::Parameters{{"RV_Type", "Roulette"}});
    EventTracker::LogCustomEvent("Plain", std::nullopt);
    const auto analytics = Events("analytics");
    ASSERT_EQ(analytics.size(), 3U);
    EXPECT_EQ(analytics[1]["name"], "RV");
    EXPECT_EQ(analytics[1]["params"], nlohmann::ordered_json({{"RV_Type", "Roulette"}}));
    // An event without parameters still goes out, with an empty parameter object.
    EXPECT_TRUE(analytics[2]["params"].empty());
}

TEST_F(AnalyticsTest, PaidImpressionsCountMilestonesPerFormat) {
    StartReady();
    const auto paid = [](AdFormat format, const char* name) {
        MediationEvents::Listener().OnAdRevenuePaid(format, "unit", AdInfo{"unit", name, "Net", "", 0.01});
    };
    sandbox->Ads().SetListener(&MediationEvents::Listener());
    // Eleven rewarded views pass the milestones at 5 and 10 and stop before another, five
    // interstitials reach one, and the banner reaches none.
    for (int i = 1; i <= 11; ++i) paid(AdFormat::Rewarded, "REWARDED");
    for (int i = 1; i <= 5; ++i) paid(AdFormat::Interstitial, "INTER");
    paid(AdFormat::Banner, "BANNER");
    Step();
    std::vector<std::string> milestones;
    int revenue = 0;
    // Revenue entries and milestones share the attribution stream, so they are separated here to
    // check the order of the milestones on their own.
    for (const auto& name : EventNames("attribution")) {
        if (name == "ad_revenue") {
            ++revenue;
        } else {
            milestones.push_back(name);
        }
    }
    EXPECT_EQ(milestones, (std::vector<std::string>{"RV_5", "RV_10", "IS_5"}));
    // Each paid impression reports revenue once, banner included: 11 + 5 + 1 = 17.
    EXPECT_EQ(revenue, 17);
    EXPECT_EQ(SingularAdDataSender::RV_COUNT, 11);
    EXPECT_EQ(SingularAdDataSender::IS_COUNT, 5);
    int impressions = 0;
    for (const auto& event : Events("analytics")) {
        if (event["name"] != "ad_impression") continue;
        ++impressions;
        EXPECT_EQ(event["params"]["ad_platform"], "AppLovin");
        EXPECT_EQ(event["params"]["currency"], "USD");
    }
    EXPECT_EQ(impressions, 17);
}

TEST_F(AnalyticsTest, AFailedDependencyCheckKeepsTheServiceOff) {
    // The status must be set before Start, because the layer asks for it while starting.
    sandbox->Analytics().SetDependencyStatus(AnalyticsService::DependencyStatus::UnavailableMissing);
    Start();
    EventTracker::TryStage(3, "Stage");
    StepSeconds(1.0);
    sandbox->Flush();
    Step();
    EXPECT_EQ(CountLog("[KESTRUNE][ERROR] Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
    EXPECT_TRUE(Events("analytics").empty());
    // The stage event stays in the queue: it is neither sent nor thrown away when the service
    // cannot start.
    EXPECT_EQ(EventTracker::DeferredCount(), 1U);
}

TEST_F(AnalyticsTest, EveryEventIsOneWholeLineOfTheServicesFile) {
    StartReady();
    EventTracker::TryStage(1, "Stage");
    // The line break must be escaped in the file. Written raw, it would split the event over two
    // lines, and parsing the first half would throw.
    EventTracker::LogCustomEvent("RV", EventTracker::Parameters{{"RV_Type", "line\nbreak \"quoted\""}});
    EventTracker::ClearStage(10, "Stage");
    std::ifstream analytics(dataDir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(analytics, line);) lines.push_back(nlohmann::json::parse(line));
    // Four lines: app_open from the start, then Try, RV and Clear.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[1]["name"], "Try");
    EXPECT_EQ(lines[2]["params"]["RV_Type"], "line\nbreak \"quoted\"");
    EXPECT_TRUE(lines[3].contains("time"));
    std::ifstream attribution(dataDir / "attribution.jsonl");
    std::string line;
    // The milestone is the first attribution line, so the Try and RV events before it wrote
    // nothing there.
    ASSERT_TRUE(std::getline(attribution, line));
    EXPECT_EQ(nlohmann::json::parse(line)["name"], "Stage_10");
}

}  // namespace
}  // namespace Ostrevan
