// The templates of the game screen, the starter pack popup and the flying
// coin, laid out for a 1080 x 1920 portrait screen (canvas pixels, y up) and
// scaled to fit any other.
#include <string>

#include "engine/resource/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/ui/first_hints_view.h"
#include "game/ui/screen_spot.h"
#include "game/ui/ui_game_scene.h"
#include "game/ui/ui_starter_pack.h"
#include "game/ui/video_button_look.h"
#include "game/ui/widget_kit.h"
#include "services/promo/cp_button.h"

namespace game {
namespace {

using namespace kit;
namespace col = kit::color;
namespace spr = kit::sprite;

// Anchors are fractions of the parent, and a position is the offset from that point with y up.
// Something anchored at the top therefore needs a negative y to be on screen: the stage strip's
// -300 puts its centre 300 units below the top edge.
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Buttons at the bottom keep clear of the ad banner, which takes the lowest
// 168 units of the screen.

void MakeCanvas(engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Expand takes the smaller of the two ratios as the scale. A 1536 x 2048 screen gives 1.42 and
    // 1.07, so 1.07 is used and the canvas becomes 1440 x 1920; a 1080 x 2400 screen keeps scale 1
    // and gains 480 units of height. Widgets tied to different edges move apart then, never
    // closer.
    scaler.referenceResolution = {1080.0f, 1920.0f};
    // The whole layout always fits: on a wider screen it keeps its height.
    scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    root.AddComponent<engine::GraphicRaycaster>();
}

// Hands back the same widget so that it can wrap a builder call in one expression. Children may
// still be added to the inactive object; they show up with it when it is switched on.
engine::Image& Hidden(engine::Image& image) {
    image.GetGameObject().SetActive(false);
    return image;
}

engine::Button& Hidden(engine::Button& button) {
    button.GetGameObject().SetActive(false);
    return button;
}

// A button with a caption and, when given, an icon to its left.
engine::Button& CaptionButton(engine::GameObject& parent, std::string name, const Place& place,
                              const glm::vec4& tint, std::string caption, float captionSize,
                              std::string_view icon = {}) {
    engine::Button& button = ButtonFace(parent, std::move(name), place, tint);
    engine::GameObject& face = button.GetGameObject();
    // For a 620 x 180 button the icon is 90 wide and centred 45 + 36 = 81 from the left edge,
    // which leaves 36 units free before it. The caption then moves 45 to the right, half the
    // icon's width, to balance the pair.
    const float iconSize = place.size.y * 0.5f;
    float textX = 0.0f;
    if (!icon.empty()) {
        Picture(face, "Icon", {.anchor = {0.0f, 0.5f}, .position = {iconSize * 0.5f + 36.0f, 6.0f},
                               .size = {iconSize, iconSize}},
                icon);
        textX = iconSize * 0.5f;
    }
    Label(face, "Caption", {.position = {textX, 6.0f}, .size = {place.size.x - 40.0f, place.size.y}},
          std::move(caption), {.size = captionSize});
    return button;
}

engine::Button& IconButton(engine::GameObject& parent, std::string name, const Place& place,
                           const glm::vec4& tint, std::string_view icon) {
    engine::Button& button = ButtonFace(parent, std::move(name), place, tint);
    Picture(button.GetGameObject(), "Icon", {.position = {0.0f, 5.0f}, .size = place.size * 0.58f}, icon);
    return button;
}

// ---------------------------------------------------------------- HUD

void TopBar(engine::GameObject& root) {
    engine::GameObject& bar = Node(root, "TopBar", Fill());
    engine::GameObject& counter =
        Panel(bar, "CoinCounter", {.anchor = {0.0f, 1.0f}, .position = {250.0f, -110.0f}, .size = {360.0f, 96.0f}},
              col::kHudBack, spr::kPill, false)
            .GetGameObject();
    // Centred 20 units inside the pill's left end and 118 wide, the coin runs from -39 to 79, so
    // it overhangs the pill on purpose of the layout and the text has to start after 79.
    Picture(counter, "MainCoinIcon", {.anchor = {0.0f, 0.5f}, .position = {20.0f, 2.0f}, .size = {118.0f, 118.0f}},
            "IconCoin");
    // From the icon's right edge to the pill's end.
    Label(counter, "CoinText", {.position = {49.0f, 2.0f}, .size = {250.0f, 90.0f}}, "0",
          {.size = 62.0f, .shrinkTo = 30.0f});

    IconButton(bar, "SettingBtn", {.anchor = {1.0f, 1.0f}, .position = {-100.0f, -110.0f}, .size = {124.0f, 124.0f}},
               col::kBlue, "IconGear");
    // Sits 152 units below the settings button; both are 124 high, so 28 units stay free between
    // them.
    Hidden(IconButton(bar, "LobbyBtn",
                      {.anchor = {1.0f, 1.0f}, .position = {-100.0f, -262.0f}, .size = {124.0f, 124.0f}},
                      col::kOrange, "IconHome"));
}

void StageStrip(engine::GameObject& root) {
    engine::Image& strip =
        Panel(root, "Stage", {.anchor = kTop, .position = {0.0f, -300.0f}, .size = {600.0f, 170.0f}}, col::kHudBack,
              spr::kPill, false);
    engine::GameObject& s = strip.GetGameObject();
    Label(s, "StageTitle", {.position = {0.0f, 112.0f}, .size = {400.0f, 70.0f}}, "STAGE", {.size = 46.0f});
    // Made before the badges because siblings are drawn in order: the badges must cover the line.
    // Its 380 units reach from the centre of the left badge at -190 to that of the right one at
    // 190, so its ends stay out of sight.
    Picture(s, "Link", {.position = {0.0f, 0.0f}, .size = {380.0f, 18.0f}}, spr::kPill, {1.0f, 1.0f, 1.0f, 0.6f});
    struct Stop {
        const char* badge;
        const char* text;
        float x, size, textWidth;
        glm::vec4 tint;
    };
    // A long stage number runs past its badge's round edge, not into the next.
    const Stop stops[3] = {
        {"LeftStage", "LeftStageText", -190.0f, 104.0f, 160.0f, col::kGreen},
        {"CenterStage", "CenterStageText", 0.0f, 140.0f, 200.0f, col::kYellow},
        {"RightStage", "RightStageText", 190.0f, 104.0f, 160.0f, col::kGrey},
    };
    // The left text may spread from -270 to -110 and the centre one from -100 to 100, which leaves
    // 10 units between them although both are wider than their badges. Widening either text, or
    // moving a badge, uses up that gap. The font follows the badge: 140 * 0.46 gives about 64, 104
    // * 0.46 about 48.
    for (const Stop& stop : stops) {
        engine::Image& badge = Badge(s, stop.badge, {.position = {stop.x, 0.0f}, .size = {stop.size, stop.size}}, stop.tint);
        Label(badge.GetGameObject(), stop.text, {.position = {0.0f, 2.0f}, .size = {stop.textWidth, stop.size}}, "",
              {.size = stop.size * 0.46f, .shrinkTo = 24.0f});
    }
}

// Under the coin counter, at the left edge: the lane's end with its chests
// and the boss lies in the middle of the screen at the top, and stays in view.
void GoalPanel(engine::GameObject& root) {
    // The panel spans x 20 to 232. The stage strip shares part of its height and, on a canvas 1080
    // wide, begins at 540 - 300 = 240, so only 8 units separate them. A wider canvas moves the
    // centred strip away, which makes 1080 the tightest case.
    engine::Image& goal = Hidden(Panel(root, "GoalBG",
                                       {.anchor = {0.0f, 1.0f}, .position = {126.0f, -318.0f}, .size = {212.0f, 220.0f}},
                                       col::kCream));
    engine::GameObject& g = goal.GetGameObject();
    Label(g, "GoalTitle", {.position = {0.0f, 72.0f}, .size = {180.0f, 56.0f}}, "GOAL",
          {.size = 40.0f, .color = col::kInk, .outline = 0.0f});
    Picture(g, "GoalImage", {.position = {-40.0f, -22.0f}, .size = {108.0f, 108.0f}}, "GoalChest");
    Label(g, "GoalCountText", {.position = {54.0f, -22.0f}, .size = {84.0f, 100.0f}}, "1", {.size = 76.0f, .shrinkTo = 36.0f});
}

void MergeHud(engine::GameObject& root) {
    // The button covers y 385 to 615 above the bottom edge. The start button below it ends at 282
    // + 90 = 372, so there are 13 units between the two; growing either one needs the other moved.
    engine::Button& spawn = Hidden(ButtonFace(root, "SpawnBtn",
                                              {.anchor = kBottom, .position = {130.0f, 500.0f}, .size = {420.0f, 230.0f}},
                                              col::kBlue));
    engine::GameObject& s = spawn.GetGameObject();
    // An empty rectangle that draws nothing itself. It only marks a named place in the button,
    // left of the title, so its position and size still matter.
    Node(s, "SpawnUnitSpot", {.anchor = {0.0f, 0.5f}, .position = {105.0f, 10.0f}, .size = {170.0f, 200.0f}});
    Label(s, "SpawnTitle", {.position = {80.0f, 58.0f}, .size = {240.0f, 70.0f}}, "BUY", {.size = 60.0f});
    Label(s, "SpawnLevelText", {.anchor = {0.0f, 1.0f}, .position = {70.0f, -34.0f}, .size = {120.0f, 50.0f}}, "Lv1",
          {.size = 36.0f, .color = col::kYellow, .shrinkTo = 22.0f});
    engine::Image& price = Panel(s, "PricePill", {.position = {80.0f, -44.0f}, .size = {230.0f, 80.0f}},
                                 {0.0f, 0.0f, 0.0f, 0.28f}, spr::kPill, false);
    // Takes the pill out of the touch test, so a tap on the price reaches the button under it.
    price.raycastTarget = false;
    Picture(price.GetGameObject(), "Coin", {.anchor = {0.0f, 0.5f}, .position = {34.0f, 0.0f}, .size = {64.0f, 64.0f}},
            "IconCoin");
    Label(price.GetGameObject(), "SpawnPriceText", {.position = {26.0f, 0.0f}, .size = {150.0f, 70.0f}}, "50",
          {.size = 48.0f, .shrinkTo = 28.0f});
    // Purchases towards the next spawn level, above the button.
    // It overlaps the button's top edge a little: the board's front labels stand just above it.
    engine::Image& gaugeBack = Picture(s, "SpawnGauge", {.position = {0.0f, 138.0f}, .size = {400.0f, 46.0f}},
                                       spr::kPill, {0.1f, 0.08f, 0.25f, 0.75f});
    engine::Image& fill = Picture(gaugeBack.GetGameObject(), "SpawnFillGauge", Fill(6.0f), spr::kGaugeFill, col::kGreen);
    // A filled picture is cut off at fillAmount, from 0 to 1, rather than squeezed, so the gauge
    // keeps its shape as it grows: 12 of 48 would be 0.25. It starts at 0 to agree with the "0/48"
    // text.
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    Label(gaugeBack.GetGameObject(), "SpawnCountText", Fill(), "0/48", {.size = 34.0f, .outline = 3.0f, .shrinkTo = 24.0f});

    // Covers y 192 to 372, so its lower edge stays 24 units above the ad banner's 168.
    Hidden(CaptionButton(root, "StartBtn", {.anchor = kBottom, .position = {0.0f, 282.0f}, .size = {700.0f, 180.0f}},
                         col::kGreen, "START", 88.0f));
    // Why a start was refused, above the board.
    engine::Image& hint = Hidden(Panel(root, "StartHint", {.anchor = kBottom, .position = {0.0f, 1210.0f}, .size = {820.0f, 110.0f}},
                                       col::kRed, spr::kPill));
    hint.raycastTarget = false;
    Label(hint.GetGameObject(), "StartHintText", {.position = {0.0f, 2.0f}, .size = {780.0f, 100.0f}}, "",
          {.size = 54.0f});

    engine::Button& reserve = Hidden(ButtonFace(
        root, "TempItemBtn", {.anchor = {0.0f, 0.0f}, .position = {170.0f, 500.0f}, .size = {200.0f, 210.0f}},
        col::kPurple));
    engine::GameObject& r = reserve.GetGameObject();
    // The preview unit stands on its shadow, above its level: the model is
    // drawn over the widgets, so the level keeps below the spot.
    engine::Image& shadow = Picture(r, "TempUnitShadow", {.position = {0.0f, -34.0f}, .size = {120.0f, 36.0f}},
                                    spr::kCircle, {0.0f, 0.0f, 0.0f, 0.35f});
    // Being a child of the shadow, the level is hidden whenever the shadow is, and its position
    // adds to the shadow's: -34 - 44 = -78 from the button's centre. Its top is then at -55, while
    // the spot for the model ends at 30 - 62 = -32, so 23 units keep them apart.
    Label(shadow.GetGameObject(), "TempItemLevelText", {.position = {0.0f, -44.0f}, .size = {170.0f, 46.0f}}, "",
          {.size = 36.0f, .color = col::kYellow, .shrinkTo = 22.0f});
    Node(r, "TempUnitSpot", {.position = {0.0f, 30.0f}, .size = {150.0f, 124.0f}});
    Picture(r, "TempItemImage", {.position = {0.0f, 8.0f}, .size = {130.0f, 130.0f}}, "NBox");
    engine::Image& badge = Badge(r, "TempItemCount", {.position = {72.0f, 78.0f}, .size = {72.0f, 72.0f}}, col::kRed);
    Label(badge.GetGameObject(), "TempItemCountText", Fill(), "0", {.size = 36.0f, .outline = 3.0f, .shrinkTo = 18.0f});
}

void LobbyHud(engine::GameObject& root) {
    // Left active, unlike the merge buttons above, so a newly built screen starts out looking like
    // the lobby. FirstHintsView finds this button and "StartBtn" by name and reads the phase
    // partly from their visibility, so a rename must be made there too.
    CaptionButton(root, "PlayBtn", {.anchor = kBottom, .position = {0.0f, 276.0f}, .size = {520.0f, 180.0f}},
                  col::kGreen, "PLAY", 100.0f);
    engine::Button& pack = Hidden(ButtonFace(
        root, "StarterPackBtn", {.anchor = {0.0f, 0.0f}, .position = {150.0f, 960.0f}, .size = {210.0f, 210.0f}},
        col::kPurple));
    engine::GameObject& p = pack.GetGameObject();
    Picture(p, "Gift", {.position = {0.0f, 14.0f}, .size = {150.0f, 150.0f}}, "PBox");
    // Hangs across the button's lower edge: the pill runs from -153 to -83 and the button ends at
    // -105. At 240 wide it also stands out 15 units on each side.
    engine::Image& tag = Panel(p, "TimerPill", {.position = {0.0f, -118.0f}, .size = {240.0f, 70.0f}},
                               {0.1f, 0.08f, 0.25f, 0.85f}, spr::kPill, false);
    tag.raycastTarget = false;
    Label(tag.GetGameObject(), "TimeText", Fill(), "24:00:00", {.size = 38.0f, .outline = 3.0f, .shrinkTo = 28.0f});
    // Another game's clip, opposite the offer; it removes itself when the
    // list has nothing left to show.
    Ostrevan::BuildCPButton(root.GetTransform(), 930.0f, 800.0f, 200.0f);
}

void SpawnBanner(engine::GameObject& root) {
    engine::Image& banner = Hidden(Picture(root, "SpawnLevelUp", {.position = {0.0f, 380.0f}, .size = {900.0f, 140.0f}},
                                           spr::kRibbon, col::kOrange));
    Label(banner.GetGameObject(), "SpawnLevelUpText", {.position = {0.0f, 14.0f}, .size = {760.0f, 110.0f}}, "",
          {.size = 58.0f, .shrinkTo = 36.0f});
}

// The first-time hints, each placed by FirstHintsView over the point it is
// about: the hand's fingertip at the point, the line above it.
void FirstHints(engine::GameObject& root) {
    // The node fills the screen so that its corner is the canvas corner, which the hints' anchors
    // rely on. It also carries the view component, which looks for the three hints by name among
    // its own children.
    engine::GameObject& hints = Node(root, "Hints", Fill());
    // With no size and the bottom-left anchor, a hint's position is simply a canvas coordinate,
    // just what FirstHintsView::Place writes. Another anchor would shift all three hints by its
    // offset.
    const Place point{.anchor = {0.0f, 0.0f}, .size = {0.0f, 0.0f}};
    // The picture's centre is 72 below the point and it is 160 high, so its top edge ends 8 units
    // above the point and the rest of the hand hangs below.
    auto hand = [](engine::GameObject& hint) {
        Picture(hint, "Hand", {.position = {5.0f, -72.0f}, .size = {128.0f, 160.0f}}, "TutoHand");
    };
    engine::GameObject& wood = Node(hints, "WoodHint", point);
    hand(wood);
    Label(wood, "Caption", {.position = {-20.0f, 130.0f}, .size = {420.0f, 64.0f}}, "HOLD TO BUILD", {.size = 44.0f});
    // This hint has only a line of text, but it goes through the same Place, so the caption bobs
    // with the press motion as the hands do.
    engine::GameObject& camp = Node(hints, "CampHint", point);
    Label(camp, "Caption", {.position = {60.0f, 100.0f}, .size = {560.0f, 60.0f}}, "WOOD FOR THE NEXT CAMP",
          {.size = 38.0f});
    engine::GameObject& box = Node(hints, "BoxHint", point);
    hand(box);
    Label(box, "Caption", {.position = {0.0f, 110.0f}, .size = {400.0f, 64.0f}}, "TAP TO OPEN", {.size = 44.0f});
    hints.AddComponent<FirstHintsView>();
}

// ---------------------------------------------------------------- popups of the screen

void BossIntro(engine::GameObject& root) {
    // Built in the state before its entrance: the backdrop is fully transparent and the glow, icon
    // and title are scaled to nothing. Activating the popup alone therefore shows nothing; alpha
    // and scales must be raised as well. The glow is made before the icon so that it is drawn
    // behind it.
    engine::Image& popup = Hidden(Backdrop(root, "BossPopup", {0.35f, 0.0f, 0.06f, 0.0f}));
    engine::GameObject& b = popup.GetGameObject();
    engine::Image& glow = Picture(b, "BossIconBG", {.position = {0.0f, 180.0f}, .size = {620.0f, 620.0f}}, spr::kGlow,
                                  {1.0f, 0.45f, 0.3f, 1.0f});
    glow.GetTransform().SetLocalScale(glm::vec3(0.0f));
    engine::Image& icon = Picture(b, "BossIcon", {.position = {0.0f, 180.0f}, .size = {620.0f, 620.0f}}, "BOSS_ICON_BIG");
    icon.GetTransform().SetLocalScale(glm::vec3(0.0f));
    engine::Image& title = Picture(b, "BossTitle", {.position = {0.0f, -260.0f}, .size = {880.0f, 160.0f}},
                                   spr::kRibbon, col::kRed);
    // Only the width is zero, so the ribbon unrolls sideways from its middle at full height.
    title.GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    Label(title.GetGameObject(), "Caption", {.position = {0.0f, 14.0f}, .size = {760.0f, 120.0f}}, "BOSS STAGE",
          {.size = 84.0f});
}

void Ending(engine::GameObject& root) {
    engine::Image& panel = Hidden(Backdrop(root, "ClearPanel", col::kDim));
    engine::GameObject& c = panel.GetGameObject();
    Picture(c, "Rays", {.position = {0.0f, 420.0f}, .size = {1200.0f, 1200.0f}}, spr::kRays, {1.0f, 0.9f, 0.5f, 0.35f});
    engine::Image& title = Picture(c, "ClearTitle", {.position = {0.0f, 700.0f}, .size = {900.0f, 160.0f}}, spr::kRibbon,
                                   col::kOrange);
    Label(title.GetGameObject(), "Caption", {.position = {0.0f, 14.0f}, .size = {780.0f, 120.0f}}, "STAGE CLEAR!",
          {.size = 80.0f});

    engine::Image& card = Panel(c, "ClearCard", {.position = {0.0f, 40.0f}, .size = {920.0f, 1000.0f}}, col::kCream);
    engine::GameObject& k = card.GetGameObject();
    Picture(k, "RewardGlow", {.position = {0.0f, 330.0f}, .size = {360.0f, 360.0f}}, spr::kGlow, {1.0f, 0.85f, 0.3f, 0.8f});
    Picture(k, "RewardCoin", {.position = {0.0f, 330.0f}, .size = {210.0f, 210.0f}}, "IconCoin");
    Label(k, "EndingCoinText", {.position = {0.0f, 170.0f}, .size = {700.0f, 120.0f}}, "x 100",
          {.size = 96.0f, .shrinkTo = 56.0f});

    engine::GameObject& roulette = Node(k, "Roulette", {.position = {0.0f, -10.0f}, .size = {640.0f, 112.0f}});
    engine::Image& bar = Picture(roulette, "RVBar", {.size = {640.0f, 112.0f}}, "RouletteBar");
    // The first two children split the bar into its four fields with x = 0.
    Node(bar.GetGameObject(), "LeftPivot", {.position = {-130.0f, 0.0f}, .size = {4.0f, 80.0f}});
    Node(bar.GetGameObject(), "RightPivot", {.position = {130.0f, 0.0f}, .size = {4.0f, 80.0f}});
    // Each x is the middle of its field. The bar reaches from -320 to 320 and is split at -130, 0
    // and 130, so the outer fields centre on (320 + 130) / 2 = 225 and the inner ones on 130 / 2 =
    // 65. Moving a pivot means working these out again.
    const struct {
        const char* text;
        float x;
    } fields[4] = {{"x2", -225.0f}, {"x3", -65.0f}, {"x5", 65.0f}, {"x4", 225.0f}};
    // The labels go into the bar after the pivots, which keeps the pivots as its first two
    // children.
    for (const auto& field : fields) {
        Label(bar.GetGameObject(), std::string("Field") + field.text, {.position = {field.x, 2.0f}, .size = {140.0f, 90.0f}},
              field.text, {.size = 50.0f});
    }
    Picture(roulette, "RouletteHighLight", {.size = {640.0f, 112.0f}}, "RouletteHL5");
    // The pivot is at the bottom middle, so the position gives the arrow's foot: from -262 it
    // rises 170 to -92, below the bar's lower edge at -56. A rotation turns it about that foot.
    Picture(roulette, "RVArrow", {.position = {0.0f, -262.0f}, .size = {54.0f, 170.0f}, .pivot = {0.5f, 0.0f}},
            "RouletteArrow");

    engine::Button& video = ButtonFace(k, "RouletteRVBtn", {.position = {0.0f, -380.0f}, .size = {600.0f, 180.0f}},
                                       col::kGreen);
    engine::GameObject& v = video.GetGameObject();
    v.AddComponent<VideoButtonLook>();
    Picture(v, "Icon", {.anchor = {0.0f, 0.5f}, .position = {90.0f, 6.0f}, .size = {100.0f, 100.0f}}, "IconVideo");
    Label(v, "RVCoinText", {.position = {40.0f, 6.0f}, .size = {420.0f, 120.0f}}, "x 500",
          {.size = 72.0f, .shrinkTo = 44.0f});

    // A child of the backdrop, not of the card: the card ends at 40 - 500 = -460 and this button
    // starts at -535, so it stands 75 units below it.
    Hidden(CaptionButton(c, "NextBtn", {.position = {0.0f, -600.0f}, .size = {460.0f, 130.0f}}, col::kGrey, "COLLECT",
                         56.0f));
}

void NewLevel(engine::GameObject& root) {
    engine::Image& popup = Hidden(Backdrop(root, "NewLevelPopup", {0.05f, 0.03f, 0.14f, 0.0f}));
    // The content is a node of its own so that it can be scaled up from zero while the backdrop
    // only fades in. Everything below is laid out for scale 1.
    engine::GameObject& content = Node(popup.GetGameObject(), "NewLevelPanel", Fill());
    content.GetTransform().SetLocalScale(glm::vec3(0.0f));
    engine::Image& title = Picture(content, "NewLevelTitle", {.position = {0.0f, 720.0f}, .size = {880.0f, 160.0f}},
                                   spr::kRibbon, col::kBlue);
    Label(title.GetGameObject(), "Caption", {.position = {0.0f, 14.0f}, .size = {760.0f, 120.0f}}, "NEW UNIT!",
          {.size = 84.0f});
    engine::Image& reward = Hidden(Panel(content, "NewLevelRewardBG",
                                         {.position = {0.0f, 70.0f}, .size = {1000.0f, 300.0f}}, col::kCream));
    engine::GameObject& r = reward.GetGameObject();
    Label(r, "BonusTitle", {.anchor = {0.5f, 1.0f}, .position = {0.0f, -40.0f}, .size = {400.0f, 60.0f}}, "BONUS",
          {.size = 40.0f, .color = col::kInk, .outline = 0.0f});
    Picture(r, "BonusBox", {.position = {0.0f, -70.0f}, .size = {120.0f, 120.0f}}, "NBox");
    // The pill takes the name with "Tag" added and the label keeps the plain one, so a search for
    // "Unit1LevelText" finds the text and not its background. At 370 out and 180 wide, a tag ends
    // at 460, inside the panel's half width of 500.
    for (const auto& [name, x] : {std::pair{"Unit1LevelText", -370.0f}, std::pair{"Unit2LevelText", 370.0f}}) {
        engine::Image& tag = Panel(r, std::string(name) + "Tag", {.position = {x, -95.0f}, .size = {180.0f, 70.0f}},
                                   col::kInk, spr::kPill, false);
        tag.raycastTarget = false;
        Label(tag.GetGameObject(), name, Fill(), "Lv 1",
              {.size = 40.0f, .color = col::kYellow, .outline = 0.0f, .shrinkTo = 26.0f});
    }
    Picture(content, "HighLight", {.position = {0.0f, 360.0f}, .size = {940.0f, 940.0f}}, spr::kRays,
            {1.0f, 0.95f, 0.6f, 0.6f});
    Label(content, "NewLevelText", {.position = {0.0f, -170.0f}, .size = {900.0f, 150.0f}}, "LEVEL 2",
          {.size = 120.0f, .color = col::kYellow, .outline = 6.0f, .shrinkTo = 72.0f});
    // This button and "NewLevelNormalGetBtn" share the same centre, so only one of them may be
    // shown at a time. The refusal button's top edge, at -565, is 45 units below this one's and
    // clears either.
    Hidden(CaptionButton(content, "NewLevelRVBtn", {.position = {0.0f, -430.0f}, .size = {620.0f, 180.0f}}, col::kGreen,
                         "CLAIM", 76.0f, "IconVideo"))
        .GetGameObject()
        .AddComponent<VideoButtonLook>();
    Hidden(CaptionButton(content, "NewLevelNormalGetBtn", {.position = {0.0f, -430.0f}, .size = {560.0f, 180.0f}},
                         col::kGreen, "GREAT!", 80.0f));
    Hidden(CaptionButton(content, "NewLevelNTBtn", {.position = {0.0f, -620.0f}, .size = {420.0f, 110.0f}},
                         col::kHudBack, "NO THANKS", 46.0f));
}

// Builds one row of the settings card: icon and caption on the left, and on the right a track
// holding both words and the knob. The knob is the actual button and gets the name passed in
// `button`, while `row` names only the line around it.
void SettingSwitch(engine::GameObject& card, const char* row, const char* button, float y, std::string_view icon,
                   const char* caption) {
    engine::GameObject& line = Node(card, row, {.position = {0.0f, y}, .size = {720.0f, 130.0f}});
    Picture(line, "Icon", {.position = {-300.0f, 0.0f}, .size = {96.0f, 96.0f}}, icon, col::kInk);
    Label(line, "Caption", {.position = {-90.0f, 0.0f}, .size = {300.0f, 90.0f}}, caption,
          {.size = 52.0f, .color = col::kInk, .alignment = engine::TextAlignment::MiddleLeft, .outline = 0.0f});
    engine::Image& track = Picture(line, "Track", {.position = {230.0f, 0.0f}, .size = {250.0f, 104.0f}}, spr::kPill,
                                   {0.22f, 0.2f, 0.38f, 1.0f});
    engine::GameObject& t = track.GetGameObject();
    // The knob covers the word of the other side: on shows "ON" at the left.
    Label(t, "On", {.position = {-62.0f, 0.0f}, .size = {110.0f, 80.0f}}, "ON",
          {.size = 38.0f, .color = col::kGreen, .outline = 0.0f});
    Label(t, "Off", {.position = {62.0f, 0.0f}, .size = {110.0f, 80.0f}}, "OFF",
          {.size = 38.0f, .color = col::kGrey, .outline = 0.0f});
    // Made last so that it is drawn over the words. It starts in the "on" position, and the
    // constant comes from UI_GameScene so that the layout and the screen's own code agree on where
    // that is.
    ButtonFace(t, button, {.position = {UI_GameScene::kSwitchOnX, 0.0f}, .size = {92.0f, 92.0f}}, col::kWhite,
               spr::kCircle, false);
}

void Settings(engine::GameObject& root) {
    engine::Image& popup = Hidden(Backdrop(root, "SettingPopup", col::kDim));
    engine::Image& card = Panel(popup.GetGameObject(), "SettingCard", {.size = {860.0f, 640.0f}}, col::kCream);
    engine::GameObject& c = card.GetGameObject();
    // A y of 320 is half the card's 640, so the ribbon is centred on the card's top edge and
    // stands out 70 units above it. A change of the card's height has to be carried over here.
    engine::Image& title = Picture(c, "Title", {.position = {0.0f, 320.0f}, .size = {720.0f, 140.0f}}, spr::kRibbon,
                                   col::kBlue);
    Label(title.GetGameObject(), "Caption", {.position = {0.0f, 12.0f}, .size = {600.0f, 110.0f}}, "SETTINGS",
          {.size = 72.0f});
    IconButton(c, "SettingExitBtn", {.position = {380.0f, 280.0f}, .size = {116.0f, 116.0f}}, col::kRed, "IconClose");
    SettingSwitch(c, "HapticRow", "HapticButton", 70.0f, "IconVibrate", "Vibration");
    SettingSwitch(c, "AudioRow", "AudioButton", -130.0f, "IconSound", "Sound");
}

// The order of these calls is the drawing order, later over earlier. The hints lie over the HUD
// and the ending but under the fade; the top bar stays visible above the ending and the boss
// popup; the new-level and settings popups cover the top bar as well. Moving a call changes what
// hides what.
void BuildGameScreen(engine::GameObject& root) {
    MakeCanvas(root);
    StageStrip(root);
    GoalPanel(root);
    MergeHud(root);
    LobbyHud(root);
    SpawnBanner(root);
    BossIntro(root);
    Ending(root);
    FirstHints(root);
    // Only a picture: a touch during the fade still reaches what is under it.
    // The coin counter and the coins flying into it are drawn over it, so a
    // flight that ends in the fade to the lobby is seen to land.
    Hidden(Backdrop(root, "Transition", {0.0f, 0.0f, 0.0f, 0.0f})).raycastTarget = false;
    TopBar(root);
    NewLevel(root);
    Settings(root);
    // Added after the whole tree, so the widgets it looks for are already there.
    root.AddComponent<UI_GameScene>();
}

// ---------------------------------------------------------------- starter pack

void BuildStarterPack(engine::GameObject& root) {
    MakeCanvas(root);
    // The dimming picture sits on the root itself, not in a child, so "Panel" is the root's first
    // child and can be animated without moving the dimmed background.
    auto& backdrop = root.AddComponent<engine::Image>();
    backdrop.color = col::kDim;
    // The animated panel must come first, and in it the card, its picture, its rays.
    engine::GameObject& panel = Node(root, "Panel", Fill());
    engine::Image& card = Panel(panel, "Card", {.position = {0.0f, -20.0f}, .size = {920.0f, 1240.0f}}, col::kCream);
    engine::GameObject& k = card.GetGameObject();
    engine::GameObject& picture = Node(k, "Picture", {.position = {0.0f, 250.0f}, .size = {820.0f, 560.0f}});
    Picture(picture, "Rays", {.size = {800.0f, 800.0f}}, spr::kRays, {1.0f, 0.8f, 1.0f, 0.7f});
    // Made after "Picture", which has to stay the card's first child. Its y of 620 is half the
    // card's 1240, which centres it on the top edge.
    engine::Image& title = Picture(k, "Title", {.position = {0.0f, 620.0f}, .size = {860.0f, 160.0f}}, spr::kRibbon,
                                   col::kPurple);
    Label(title.GetGameObject(), "Caption", {.position = {0.0f, 14.0f}, .size = {740.0f, 120.0f}}, "STARTER PACK",
          {.size = 78.0f});
    IconButton(k, "StarterPackExitBtn", {.position = {420.0f, 580.0f}, .size = {116.0f, 116.0f}}, col::kRed, "IconClose");

    const struct {
        const char* name;
        const char* icon;
        const char* amount;
        float x;
    } tiles[3] = {{"PBoxTile", "PBox", "x5", -280.0f}, {"NBoxTile", "NBox", "x20", 0.0f}, {"CoinTile", "IconCoin", "1500", 280.0f}};
    // Tiles of 240 at a step of 280 leave 40 units between them and reach from -400 to 400, 60
    // short of the card's edge on each side. The amounts are fixed texts, not read from any reward
    // data here.
    for (const auto& tile : tiles) {
        engine::Image& box = Panel(k, tile.name, {.position = {tile.x, -150.0f}, .size = {240.0f, 250.0f}}, col::kWhite,
                                   spr::kPanel, false);
        box.raycastTarget = false;
        Picture(box.GetGameObject(), "Icon", {.position = {0.0f, 26.0f}, .size = {150.0f, 150.0f}}, tile.icon);
        Label(box.GetGameObject(), "Amount", {.position = {0.0f, -84.0f}, .size = {220.0f, 70.0f}}, tile.amount,
              {.size = 54.0f});
    }
    engine::Button& video = ButtonFace(k, "RVBtn", {.position = {0.0f, -440.0f}, .size = {640.0f, 190.0f}}, col::kGreen);
    engine::GameObject& v = video.GetGameObject();
    v.AddComponent<VideoButtonLook>();
    Picture(v, "Icon", {.anchor = {0.0f, 0.5f}, .position = {100.0f, 6.0f}, .size = {100.0f, 100.0f}}, "IconVideo");
    Label(v, "Caption", {.position = {20.0f, 6.0f}, .size = {300.0f, 110.0f}}, "FREE", {.size = 72.0f});
    engine::Image& count = Panel(v, "CountPill", {.anchor = {1.0f, 0.5f}, .position = {-110.0f, 6.0f}, .size = {160.0f, 90.0f}},
                                 {0.0f, 0.0f, 0.0f, 0.3f}, spr::kPill, false);
    count.raycastTarget = false;
    Label(count.GetGameObject(), "RVCountText", Fill(), "0/3", {.size = 50.0f, .shrinkTo = 30.0f});
    // The screen comes with its widgets, so that what it binds is known when it is built.
    root.AddComponent<UI_StarterPack>();
}

// A bare picture without a canvas of its own, so it has to be put under an existing one to be
// drawn. It ignores touches, so a coin in flight does not block the buttons it passes over.
void BuildCoinEffect(engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {84.0f, 84.0f};
    auto& image = root.AddComponent<engine::Image>();
    image.sprite = "IconCoin";
    image.raycastTarget = false;
}

}  // namespace

// Only stores the build functions under their names, so this has to run before any of the three
// templates is asked for. The two screens take their names from their classes, which keeps both
// sides the same.
void RegisterScreenTemplates() {
    engine::Resources::RegisterTemplate({.name = std::string(UI_GameScene::TemplateName), .poolable = false,
                                         .build = BuildGameScreen});
    engine::Resources::RegisterTemplate({.name = std::string(UI_StarterPack::TemplateName), .poolable = false,
                                         .build = BuildStarterPack});
    // Marked for pooling, unlike the two screens: a coin is small, holds just a rectangle and a
    // picture, and can be used again for another flight.
    engine::Resources::RegisterTemplate({.name = "CoinEffect", .poolable = true, .build = BuildCoinEffect});
}

}  // namespace game
