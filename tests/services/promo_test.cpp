/*
 * Cross-promotion is exercised from a list of clips and store links to the store page a tap opens.
 * The fixture builds a button object with its list already in place; activating it filters the
 * entries, sorts them by weight and starts a clip. The tests then read the button's current index,
 * its player and its image, and compare them with the list that is left. Focus changes and
 * deactivation reach the player through the button's object, and the last test loads the shipped
 * list instead of a made-up one.
 */
#include <memory>

#include "engine/core/random.h"
#include "engine/lifecycle/app_lifecycle.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "services/promo/cp_button.h"
#include "services/promo/cp_video_list.h"
#include "services/promo/video_player.h"
#include "services_fixture.h"

namespace Ostrevan {
namespace {

using testing_support::ServicesTest;

// The two frame names derive from the clip's name, so a test can tell from the sprite alone which
// clip is showing and how far it is: "only" gives only_0 and only_1.
std::shared_ptr<const VideoClip> Clip(const std::string& name) {
    auto clip = std::make_shared<VideoClip>();
    clip->name = name;
    clip->frames = {name + "_0", name + "_1"};
    return clip;
}

class PromoTest : public ServicesTest {
protected:
    PromoTest() {
        // The app id given here is the one that entries' links are compared with; the layer itself
        // is not started.
        InstallOutsideServices(sandbox->Wiring(sandbox::SandboxServices::TestKeys(), "com.mergelane.game"));
        KestruneSettings::Use(testing_support::FullSettings());
    }

    CPButton* Make(std::vector<VideoAndUrl> entries) {
        auto list = std::make_shared<CPVideoList>();
        list->list = std::move(entries);
        engine::GameObject& object = world.CreateObject("CPButton");
        // Inactive while it is assembled, so that the button does not start work before its list
        // and the components beside it are there. The tests expect the filter's messages straight
        // after Make, with no frame in between, so activation has to come last.
        object.SetActive(false);
        object.AddComponent<engine::Image>();
        object.AddComponent<VideoPlayer>();
        object.AddComponent<engine::Button>();
        auto& button = object.AddComponent<CPButton>();
        button._videoList = list;
        object.SetActive(true);
        return &button;
    }
};

TEST_F(PromoTest, EntriesForThisAppOrWithoutLinkOrClipAreDropped) {
    CPButton* button = Make({
        {"Self", Clip("a"), 1, "", "https://play.example.com/store/apps/details?id=com.mergelane.game"},
        {"SelfWithMore", Clip("b"), 1, "", "https://play.example.com/store/apps/details?id=com.mergelane.game&hl=en"},
        {"NoClip", nullptr, 1, "", "https://play.example.com/store/apps/details?id=com.other"},
        {"NoLink", Clip("c"), 1, "", ""},
        {"Kept", Clip("d"), 1, "", "https://play.example.com/store/apps/details?id=com.kept"},
    });
    EXPECT_EQ(CountLog("[KESTRUNE][WARN] Removing Self because it is targeting this game"), 1);
    EXPECT_EQ(CountLog("Removing NoClip because it does not contain store url or video"), 1);
    EXPECT_EQ(CountLog("Removing NoLink because it does not contain store url or video"), 1);
    // An id followed by further parameters is not this app.
    EXPECT_EQ(CountLog("Removing SelfWithMore"), 0);
    ASSERT_NE(button->_videoList, nullptr);
    // Five entries less Self, NoClip and NoLink leave SelfWithMore and Kept.
    EXPECT_EQ(button->_videoList->count(), 2U);
}

TEST_F(PromoTest, AListLeftEmptyRemovesTheButton) {
    Make({{"NoLink", Clip("c"), 1, "", ""}});
    EXPECT_EQ(CountLog("[KESTRUNE][ERROR] No CP video and url found!"), 1);
    // The button's removal is looked for after a frame, so the pointer from Make is not kept here.
    Step();
    EXPECT_EQ(world.Find("CPButton"), nullptr);
}

TEST_F(PromoTest, PicksAreWeightedAndATapOpensThePickedStorePage) {
    // A fixed seed makes the 4000 picks the same on every run with the same generator.
    engine::Random::Seed(7);
    CPButton* button = Make({
        {"Light", Clip("light"), 1, "", "https://play.example.com/store/apps/details?id=com.light"},
        {"Heavy", Clip("heavy"), 3, "", "https://play.example.com/store/apps/details?id=com.heavy"},
    });
    // Heavier first after the sort.
    EXPECT_EQ((*button->_videoList)[0].name, "Heavy");
    int heavy = 0;
    constexpr int kPicks = 4000;
    for (int i = 0; i < kPicks; ++i) {
        button->ShuffleVideo();
        if ((*button->_videoList)[static_cast<std::size_t>(button->MediaIndex())].name == "Heavy") ++heavy;
    }
    // Weights 3 and 1 give Heavy 3 / (3 + 1) = 0.75 of the picks. The standard deviation of that
    // share over 4000 picks is about 0.007, so 0.03 leaves room for more than four of them.
    EXPECT_NEAR(static_cast<double>(heavy) / kPicks, 0.75, 0.03);

    auto* player = button->GetComponent<VideoPlayer>();
    EXPECT_TRUE(player->IsPlaying());
    // Copied before the tap, so the clip and the opened link are both held against the same pick.
    const std::string picked = (*button->_videoList)[static_cast<std::size_t>(button->MediaIndex())].name;
    EXPECT_EQ(player->Clip()->name, picked == "Heavy" ? "heavy" : "light");
    button->GetComponent<engine::Button>()->onClick.Invoke();
    const auto events = sandbox->Log().Since(0);
    // With no services started, opening the store is the one event expected in the sandbox's log.
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0]["service"], "store");
    EXPECT_EQ(events[0]["params"]["url"],
              picked == "Heavy" ? "https://play.example.com/store/apps/details?id=com.heavy"
                                : "https://play.example.com/store/apps/details?id=com.light");
}

TEST_F(PromoTest, LosingFocusStopsTheClipAndRegainingItPicksAgain) {
    CPButton* button = Make({{"Only", Clip("only"), 1, "", "https://play.example.com/store/apps/details?id=com.only"}});
    auto* player = button->GetComponent<VideoPlayer>();
    ASSERT_TRUE(player->IsPlaying());
    // Rounds to 9 frames, enough to bring the clip to its second image.
    StepSeconds(0.15);
    EXPECT_EQ(button->GetComponent<engine::Image>()->sprite, "only_1");
    // As the window reports it; running in the background, the game goes on
    // without the clip.
    engine::AppLifecycle& life = world.System<engine::AppLifecycle>();
    life.SetRunsInBackground(true);
    life.Report(engine::AppEvent::FocusLost);
    EXPECT_FALSE(player->IsPlaying());
    // Nine more frames would reveal a clip that restarts by itself; it has to wait for the focus
    // to return.
    StepSeconds(0.15);
    EXPECT_FALSE(player->IsPlaying());
    life.Report(engine::AppEvent::FocusGained);
    EXPECT_TRUE(player->IsPlaying());
    button->GetGameObject().SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(PromoTest, TheShippedListLoadsWithAClipForEveryEntry) {
    engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
    const auto list = LoadCPVideoList();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 2U);
    for (const VideoAndUrl& entry : list->list) {
        SCOPED_TRACE(entry.name);
        // Stops the test on a missing clip, because the next check reads through the pointer.
        ASSERT_NE(entry.videoClip, nullptr);
        EXPECT_GE(entry.videoClip->frames.size(), 2U);
        EXPECT_TRUE(entry.bundleID().has_value());
    }
}

}  // namespace
}  // namespace Ostrevan
