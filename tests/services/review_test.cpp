/*
 * Drives review requests and address opening through the sandbox store, judging results by
 * recorded events and captured log lines. The review tests call Start() first, then let
 * StepSeconds run the flow frame by frame, so a check placed before a step sees the request still
 * under way. The address test needs no started layer and talks to the store directly.
 */
#include "services/core/main_thread_dispatcher.h"
#include "services/review/review.h"
#include "services_fixture.h"

namespace Ostrevan {
namespace {

using testing_support::ServicesTest;

TEST_F(ServicesTest, ASecondReviewRequestWhileOneRunsOnlyWarns) {
    Start();
    Review::RequestReview();
    EXPECT_TRUE(Review::IsWorking());
    Review::RequestReview();
    EXPECT_EQ(CountLog("[KESTRUNE][WARN] Review is already working"), 1);
    StepSeconds(1.0);
    EXPECT_FALSE(Review::IsWorking());
    // One event for two requests: the second was dropped with the warning, not queued behind the
    // first.
    EXPECT_EQ(EventNames("review"), std::vector<std::string>{"request"});
    EXPECT_GE(CountLog("Waiting for review flow operation to finish"), 1);
    // Idle again: the next one runs.
    Review::RequestReview();
    StepSeconds(1.0);
    EXPECT_EQ(EventNames("review").size(), 2U);
}

TEST_F(ServicesTest, AReviewErrorEndsTheFlowWithItsName) {
    Start();
    // Set before the request so that the flow meets it; a request that fails this way records no
    // event.
    sandbox->Store().SetReviewError(ReviewOperation::Error::PlayStoreNotFound);
    Review::RequestReview();
    StepSeconds(1.0);
    EXPECT_FALSE(Review::IsWorking());
    EXPECT_EQ(CountLog("[KESTRUNE][ERROR] PlayStoreNotFound"), 1);
    EXPECT_TRUE(EventNames("review").empty());
}

TEST_F(ServicesTest, TheGamesReviewShowsTheDialogTwoSecondsLater) {
    Start();
    auto& first = world.CreateObject("Review").AddComponent<CustomReviewManager>();
    world.CreateObject("Review2").AddComponent<CustomReviewManager>();
    // The component added first stays the instance; adding the second does not take its place.
    ASSERT_EQ(CustomReviewManager::instance, &first);
    CustomReviewManager::instance->StoreReview();
    // 1.9 seconds is 114 frames, just short of the two-second delay, so nothing may have been
    // requested yet.
    StepSeconds(1.9);
    EXPECT_TRUE(EventNames("review").empty());
    // The store takes a moment to answer the request.
    StepSeconds(0.3 + sandbox::SandboxStore::kRequestSeconds);
    EXPECT_EQ(EventNames("review"), std::vector<std::string>{"request"});
    EXPECT_TRUE(sandbox->Store().DialogShown());
    EXPECT_NE(world.Find("ReviewNotNowButton"), nullptr);
    StepSeconds(sandbox::SandboxStore::kDialogSeconds + 0.5);
    EXPECT_FALSE(sandbox->Store().DialogShown());
}

TEST_F(ServicesTest, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.other.game", true},
        {"http://example.com/x", true},
        {"market://details?id=com.other.game", true},
        {"HTTPS://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(sandbox::SandboxStore::IsAllowedUrl(c.url), c.allowed);
        EXPECT_EQ(sandbox->Store().OpenUrl(c.url), c.allowed);
    }
    // Four rows are allowed, and one event each means a refused address leaves no trace in the
    // store's log.
    EXPECT_EQ(EventNames("store").size(), 4U);
}

}  // namespace
}  // namespace Ostrevan
