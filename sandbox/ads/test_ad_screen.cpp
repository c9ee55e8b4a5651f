/*
 * Puts the full-screen test ad and the test banner on screen and tells the caller how the ad was
 * closed. Present builds a canvas with a panel component that holds the caller's callback; Update
 * runs the countdown, and a tap on the X goes through CloseNow to that callback. CloseNow itself
 * leaves the canvas up, so the callback's side has to call Dismiss. The banner has a canvas of its
 * own and outlives any ad.
 */
#include "sandbox/ads/test_ad_screen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "sandbox/core/screen_cover.h"
#include "sandbox/core/ui_builder.h"

namespace sandbox {
namespace {

// Above every screen of the game.
constexpr int kAdSortingOrder = 30000;
// Below the test ad (30000) and the review dialog (29500), so both cover a banner that is still
// up.
constexpr int kBannerSortingOrder = 29000;

}  // namespace

void TestAdPanel::Setup(bool rewarded, engine::Text& countdown, Close onClose) {
    _rewarded = rewarded;
    // An interstitial starts at zero, so Update has nothing to count and RewardEarned() is true at
    // once; CloseNow therefore checks _rewarded as well.
    _remaining = rewarded ? kRewardSeconds : 0.0f;
    _countdown = &countdown;
    _onClose = std::move(onClose);
    ShowRemaining();
}

void TestAdPanel::Update() {
    if (_remaining <= 0.0f) return;
    // Unscaled time keeps the countdown running while the game's time scale is zero, and the clamp
    // makes the last step land on exactly 0.
    _remaining = std::max(0.0f, _remaining - GetWorld().Time().unscaledDeltaTime);
    ShowRemaining();
}

void TestAdPanel::ShowRemaining() {
    engine::Text* text = _countdown.Get();
    if (text == nullptr) return;
    if (!_rewarded) {
        text->text = "Tap X to close";
    } else if (_remaining > 0.0f) {
        // Rounded up, so 4.2 left reads "5 s" and 0.1 still reads "1 s"; zero is left to the
        // branch below.
        text->text = fmt::format("Reward in {} s", static_cast<int>(std::ceil(_remaining)));
    } else {
        text->text = "Reward earned!";
    }
}

void TestAdPanel::CloseNow() {
    // The callback removes this panel; keep what it needs first.
    auto close = std::move(_onClose);
    // The argument is worked out before the callback's body runs, so the members are read while
    // the panel still exists.
    if (close) close(_rewarded && RewardEarned());
}

void TestAdScreen::Present(Ostrevan::AdFormat format, const std::string& adUnitId, TestAdPanel::Close onClose) {
    // At most one ad is up: an earlier one goes first, and its callback is dropped without being
    // called.
    Dismiss();
    const bool rewarded = format == Ostrevan::AdFormat::Rewarded;
    engine::GameObject& root = ui::Canvas("SandboxTestAd", kAdSortingOrder);
    engine::Transform& parent = root.GetTransform();
    ui::Fill(parent, "TestAdBackground", {0.06f, 0.07f, 0.12f, 0.94f});
    ui::Panel(parent, "TestAdCard", {0.5f, 0.5f}, {0.0f, 60.0f}, {860.0f, 1100.0f},
              rewarded ? glm::vec4(0.17f, 0.42f, 0.26f, 1.0f) : glm::vec4(0.20f, 0.30f, 0.55f, 1.0f));
    ui::Label(parent, "TestAdBadge", "SANDBOX TEST AD", 40.0f, {0.5f, 0.5f}, {0.0f, 520.0f}, {800.0f, 80.0f},
              {1.0f, 0.85f, 0.3f, 1.0f});
    ui::Label(parent, "TestAdTitle", rewarded ? "Rewarded video" : "Interstitial", 88.0f, {0.5f, 0.5f},
              {0.0f, 300.0f}, {820.0f, 140.0f});
    ui::Label(parent, "TestAdUnit", "ad unit " + adUnitId, 32.0f, {0.5f, 0.5f}, {0.0f, 170.0f}, {820.0f, 60.0f},
              {0.85f, 0.9f, 1.0f, 1.0f});
    engine::Text& countdown =
        ui::Label(parent, "TestAdCountdown", "", 60.0f, {0.5f, 0.5f}, {0.0f, -120.0f}, {820.0f, 100.0f});
    engine::Button& close = ui::TextButton(parent, "TestAdCloseButton", "X", {1.0f, 1.0f}, {-90.0f, -150.0f},
                                           {120.0f, 120.0f}, {0.1f, 0.1f, 0.1f, 0.9f});
    auto& panel = root.AddComponent<TestAdPanel>();
    panel.Setup(rewarded, countdown, std::move(onClose));
    // Holds a Ref and not a pointer, so a click that arrives after the panel has gone does
    // nothing.
    close.onClick.AddListener([panel = engine::Ref<TestAdPanel>(panel)] {
        if (TestAdPanel* live = panel.Get()) live->CloseNow();
    });
    root.AddComponent<ScreenCover>();
    _overlay = &root;
}

void TestAdScreen::Dismiss() {
    if (engine::GameObject* overlay = _overlay.Get()) overlay->GetWorld().Destroy(*overlay);
    // Cleared at once, so Presenting() is false even while the destruction is still pending.
    _overlay.Reset();
}

void TestAdScreen::SetBanner(bool visible, Ostrevan::BannerPosition position) {
    if (!visible) {
        if (engine::GameObject* banner = _banner.Get()) banner->GetWorld().Destroy(*banner);
        _banner.Reset();
        return;
    }
    if (_banner) return;
    const int where = static_cast<int>(position);
    const bool top = where <= 2;
    engine::GameObject& root = ui::Canvas("SandboxTestBanner", kBannerSortingOrder);
    const glm::vec2 anchor{0.5f, top ? 1.0f : 0.0f};
    // 84 is half the bar's height of 168, which sets a rectangle placed by its centre flush with
    // the screen edge.
    const glm::vec2 at{0.0f, top ? -84.0f : 84.0f};
    ui::Panel(root.GetTransform(), "TestBanner", anchor, at, {1080.0f, 168.0f}, {0.95f, 0.95f, 0.92f, 1.0f});
    ui::Label(root.GetTransform(), "TestBannerText", "Sandbox test banner", 44.0f, anchor, at, {1000.0f, 120.0f},
              {0.15f, 0.15f, 0.2f, 1.0f});
    _banner = &root;
}

}  // namespace sandbox
