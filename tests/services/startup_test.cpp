/*
 * The service layer is taken from launch to running ads, and the parts that the launch leans on
 * are tested by themselves. Start settles consent and asks the services to start at once; the
 * mediation service answers later, and stepping the world then brings on the ready handlers,
 * analytics and ads. The dispatcher tests cover how work from service threads reaches the main
 * thread through a queue emptied once per frame. The privacy tests call the consent code directly,
 * without starting the layer, and read back what each sandbox service received.
 */
#include <atomic>
#include <functional>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/core/contract.h"
#include "engine/core/runtime.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/event_tracker.h"
#include "services/core/kestrune.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/core/real_time.h"
#include "services/privacy/privacy.h"
#include "services_fixture.h"
#include "tests/support/off_main_thread.h"

namespace Ostrevan {
namespace {

using testing_support::ServicesTest;

TEST_F(ServicesTest, StartupRunsConsentServicesThenReadyAnalyticsAndAdsInOrder) {
    std::vector<std::string> order;
    // Added before Start, since this event is already raised inside it.
    Kestrune::OnATTComplete().Add([&] { order.push_back("att complete"); });
    Kestrune::OnKestruneInitialized().Add([&] { order.push_back("layer initialized"); });
    AdsManager::OnInitialized().Add([&] { order.push_back("ads initialized"); });
    Start();

    // Consent settles at once, then the services are asked to start; the
    // mediation service answers later, on its own thread.
    EXPECT_EQ(Kestrune::initializationStatus(), InitializationStatus::Initializing);
    EXPECT_EQ(order, std::vector<std::string>{"att complete"});
    const int consent = LogIndex("[KESTRUNE][INFO] Initialize Authorized");
    const int banner = LogIndex("================== Kestrune 3.0.32 ==================");
    const int social = LogIndex("Initializing Facebook SDK");
    const int attribution = LogIndex("Initializing Singular SDK");
    const int mediation = LogIndex("Initializing MaxSDK");
    // LogIndex gives -1 for a missing line. Checking the first index against 0 is enough, as each
    // later one has to be greater than the one before and so was found too.
    EXPECT_GE(consent, 0);
    EXPECT_LT(consent, banner);
    EXPECT_LT(banner, social);
    EXPECT_LT(social, attribution);
    EXPECT_LT(attribution, mediation);
    EXPECT_EQ(sandbox->Social().Activations(), 1);
    EXPECT_TRUE(sandbox->Attribution().Started());
    EXPECT_TRUE(sandbox->Ads().SdkKeySet());
    EXPECT_FALSE(EventTracker::IsInitialized());

    // The added 0.1 s is six frames of margin for the answer to reach the main thread.
    StepSeconds(sandbox::SandboxAdNetwork::kSdkStartSeconds + 0.1);
    EXPECT_TRUE(Kestrune::isInitialized());
    // The ads manager starts right after the initialised handlers, in the same frame.
    EXPECT_GE(LogIndex("Initializing AdsManager.."), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"att complete", "layer initialized"}));
    Step(2);
    EXPECT_TRUE(EventTracker::IsInitialized());
    // Has to stop the test when it fails, because front() on an empty vector is undefined.
    ASSERT_FALSE(EventNames("analytics").empty());
    EXPECT_EQ(EventNames("analytics").front(), "app_open");

    // 510 frames. The ads manager logged its start long before, yet its handlers are called only
    // once its own start-up has finished.
    StepSeconds(8.5);
    EXPECT_EQ(order, (std::vector<std::string>{"att complete", "layer initialized", "ads initialized"}));
    // Handlers are dropped once raised.
    EXPECT_TRUE(Kestrune::OnKestruneInitialized().Empty());
    EXPECT_TRUE(AdsManager::OnInitialized().Empty());
}

TEST_F(ServicesTest, ManualStartOnlyWhenLaunchStartIsOff) {
    KestruneSettings manual = testing_support::FullSettings();
    manual.initializeOnLaunch = false;
    Start(manual);
    EXPECT_EQ(Kestrune::initializationStatus(), InitializationStatus::NotInitialized);
    EXPECT_EQ(CountLog("Initializing MaxSDK"), 0);

    Kestrune::Initialize();
    EXPECT_EQ(Kestrune::initializationStatus(), InitializationStatus::Initializing);
    // The first call has only begun the start, but that already bars a second one: a warning is
    // logged and the mediation service is not started again.
    Kestrune::Initialize();
    EXPECT_EQ(CountLog("[KESTRUNE][WARN] Kestrune is already initialized or initializing!"), 1);
    EXPECT_EQ(CountLog("Initializing MaxSDK"), 1);
}

TEST_F(ServicesTest, ManualStartIsRefusedWhenTheLayerStartsItself) {
    Start();
    // The layer is already initializing here, but the warning expected is the one about launch
    // start, which tells the caller what to change.
    Kestrune::Initialize();
    EXPECT_EQ(CountLog("[KESTRUNE][WARN] initializeOnLaunch is true. Please do not call Initialize() manually."), 1);
    EXPECT_EQ(CountLog("Initializing MaxSDK"), 1);
}

TEST_F(ServicesTest, SocialSdkFailureIsLoggedAndTheOtherServicesStillStart) {
    // Set before Start, because the social service is started within that call.
    sandbox->Social().SetFailInit(true);
    Start();
    EXPECT_EQ(CountLog("[KESTRUNE][WARN] Failed to initialize Facebook SDK"), 1);
    EXPECT_TRUE(sandbox->Attribution().Started());
    StepSeconds(1.0);
    EXPECT_TRUE(Kestrune::isInitialized());
}

TEST_F(ServicesTest, DispatcherRunsWorkerActionsOnTheMainThreadInOrder) {
    // Created here on the main thread, before the workers exist; they may enqueue but not create
    // it.
    MainThreadDispatcher::Instance();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    std::atomic<bool> offMain{false};
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> workers;
    engine::Runtime& game = engine::Runtime::Current();
    for (int t = 0; t < kThreads; ++t) {
        // A service's thread, as the sandbox's are, enqueues into its game's queue.
        workers.emplace_back([&, t] {
            // Makes the game's runtime current on this thread, so that Enqueue finds that game's
            // queue.
            engine::RuntimeScope scope(game);
            for (int i = 0; i < kEach; ++i) {
                // The value is copied into the action, as `i` has moved on by the time it runs.
                // Thread 2's item 5 becomes 2 * 200 + 5 = 405, and 405 / 200 gives the thread back
                // below. `ran` needs no lock as long as the actions all run on the main thread,
                // which `offMain` verifies.
                MainThreadDispatcher::Enqueue([&, value = t * kEach + i] {
                    if (std::this_thread::get_id() != mainThread) offMain = true;
                    ran.push_back(value);
                });
            }
        });
    }
    // Frames run while the workers are still enqueuing.
    while (ran.size() < static_cast<std::size_t>(kThreads * kEach)) {
        Step();
        if (ran.size() < static_cast<std::size_t>(kThreads * kEach)) std::this_thread::yield();
    }
    // All 800 actions have run by now, so the workers have nothing left to enqueue and the joins
    // are short.
    for (auto& worker : workers) worker.join();
    EXPECT_FALSE(offMain);
    // Each thread's actions keep their order.
    for (int t = 0; t < kThreads; ++t) {
        int last = -1;
        for (int value : ran) {
            // Looks at one thread's values at a time: how the four threads interleave is not
            // fixed, only the order within each.
            if (value / kEach != t) continue;
            EXPECT_GT(value, last);
            last = value;
        }
    }
}

TEST_F(ServicesTest, DispatcherRunsAnActionEnqueuedByAnActionInTheSameFrame) {
    MainThreadDispatcher::Instance();
    std::vector<std::string> ran;
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back("first");
        MainThreadDispatcher::Enqueue([&] { ran.push_back("nested"); });
    });
    MainThreadDispatcher::Enqueue([&] { ran.push_back("second"); });
    // Enqueue does not run the action at once, even when called on the main thread.
    EXPECT_TRUE(ran.empty());
    Step();
    // The nested action joins the end of the queue, behind "second", and the same frame goes on
    // until the queue is empty.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "nested"}));
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0U);
}

TEST_F(ServicesTest, OneDispatcherPerProcessKeptAcrossSceneLoads) {
    MainThreadDispatcher& first = MainThreadDispatcher::Instance();
    world.LoadScene("Other");
    Step();
    EXPECT_EQ(&MainThreadDispatcher::Instance(), &first);
    // A second dispatcher gives way to the first: its object is gone after a frame and the
    // existing instance stays the current one.
    auto& extra = world.CreateObject("Extra").AddComponent<MainThreadDispatcher>();
    (void)extra;
    Step();
    EXPECT_EQ(world.Find("Extra"), nullptr);
    EXPECT_EQ(MainThreadDispatcher::InstanceOrNull(), &first);
}

#if ENGINE_DEBUG_CONTRACTS
// A service thread may only enqueue; what starts the dispatcher's work is the
// game's main thread's.
TEST_F(ServicesTest, TheDispatchersMainThreadEntriesAbortOnAServiceThread) {
    // Each case pairs a call with the subject that the abort is expected to name.
    const struct {
        const char* name;
        std::function<void()> use;
        const char* what;
    } cases[] = {
        {"instance", [] { MainThreadDispatcher::Instance(); }, "MainThreadDispatcher instances"},
        {"real-time delay", [] { AfterRealSeconds(1.0, [] {}); }, "real-time delays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ExpectAbortsOffTheMainThread(c.use, c.what);
    }
}
#endif

// An answer to the tracking question and what the services should then have been handed.
struct ConsentCase {
    AttAuthorizationStatus status;
    bool consent;
    std::vector<std::string> options;
    std::pair<int, int> countryAndState;
    const char* usPrivacy;
};

TEST_F(ServicesTest, ConsentIsHandedToEachServiceWithItsPrivacyString) {
    const ConsentCase cases[] = {
        {AttAuthorizationStatus::Authorized, true, {}, {-1, -1}, "1YNN"},
        {AttAuthorizationStatus::Denied, false, {"LDU"}, {0, 0}, "1YYN"},
    };
    // The services are only wired in, not started, so PrepareSettings can run for both answers in
    // one test.
    InstallOutsideServices(sandbox->Wiring(sandbox::SandboxServices::TestKeys(), "com.mergelane.game"));
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(std::string(AttAuthorizationStatusName(c.status)));
        PrepareSettings(c.status);
        EXPECT_EQ(Privacy::HAS_ATT_CONSENT, c.consent);
        EXPECT_EQ(sandbox->Ads().Consent(), c.consent);
        EXPECT_EQ(sandbox->Ads().DoNotSell(), !c.consent);
        EXPECT_EQ(sandbox->Social().DataProcessingOptions(), c.options);
        // Compared only on refusal; the -1 pair in the granted case is a filler that is not
        // checked.
        if (!c.consent) {
            EXPECT_EQ(sandbox->Social().CountryAndState(), c.countryAndState);
        }
        EXPECT_EQ(Privacy::CCPA_STRING, c.usPrivacy);
    }
}

TEST_F(ServicesTest, ConsentStringsAreReadFromThePlatformPreferencesAtEveryAccess) {
    InstallOutsideServices(sandbox->Wiring(sandbox::SandboxServices::TestKeys(), "com.mergelane.game"));
    EXPECT_EQ(Privacy::GDPR_STRING(), "");
    EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
    // Written between two reads with no reload call, so a value remembered from the first read
    // would fail the checks below.
    std::ofstream(dataDir / "platform_prefs.json") << R"({"IABTCF_TCString":"CPXxRfAPXxRfAAfKABENB","IABTCF_gdprApplies":1})";
    EXPECT_EQ(Privacy::GDPR_STRING(), "CPXxRfAPXxRfAAfKABENB");
    EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 1);
    // A damaged file reads as unset, is reported once and is left as it is.
    std::ofstream(dataDir / "platform_prefs.json") << "{ damaged";
    EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
    EXPECT_EQ(Privacy::GDPR_STRING(), "");
    // Two reads met the damaged file, yet the message appears once.
    EXPECT_EQ(CountLog("platform_prefs.json is not a JSON object"), 1);
    std::ifstream in(dataDir / "platform_prefs.json");
    // Reads the whole file back to show that the failed parse neither repaired nor replaced it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ damaged");
}

}  // namespace
}  // namespace Ostrevan
