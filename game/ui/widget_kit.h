#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game::kit {

// The game's palette: one place, so every screen speaks the same colours.
namespace color {
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kCream{1.0f, 0.97f, 0.9f, 1.0f};
inline constexpr glm::vec4 kInk{0.16f, 0.13f, 0.3f, 1.0f};        // outlines and dark text
inline constexpr glm::vec4 kDim{0.05f, 0.03f, 0.12f, 0.72f};      // behind popups
inline constexpr glm::vec4 kHudBack{0.12f, 0.1f, 0.28f, 0.55f};   // counters over the 3D view
inline constexpr glm::vec4 kGreen{0.36f, 0.82f, 0.27f, 1.0f};
inline constexpr glm::vec4 kBlue{0.25f, 0.6f, 1.0f, 1.0f};
inline constexpr glm::vec4 kYellow{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr glm::vec4 kOrange{1.0f, 0.55f, 0.2f, 1.0f};
inline constexpr glm::vec4 kRed{1.0f, 0.33f, 0.33f, 1.0f};
inline constexpr glm::vec4 kPurple{0.6f, 0.35f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGrey{0.62f, 0.62f, 0.7f, 1.0f};
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace color

// Sprite names of the screen art (tools/make_sprites.py draws them).
namespace sprite {
inline constexpr std::string_view kPanel = "UIPanel";
inline constexpr std::string_view kCard = "UICard";
inline constexpr std::string_view kButton = "UIButton";
inline constexpr std::string_view kShadow = "UIShadow";
inline constexpr std::string_view kPill = "UIPill";
inline constexpr std::string_view kCircle = "UICircle";
inline constexpr std::string_view kRing = "UIRing";
inline constexpr std::string_view kGlow = "UIGlow";
inline constexpr std::string_view kRays = "UIRays";
inline constexpr std::string_view kRibbon = "UIRibbon";
inline constexpr std::string_view kGaugeFill = "UIGaugeFill";
}  // namespace sprite

// Where a widget sits: anchors and pivot at one point of the parent unless
// stretched, then its offset and size, in canvas pixels (y up).
struct Place {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    glm::vec2 pivot{0.5f};
};

// Stretched over the whole parent, less `inset` on every side.
Place Fill(float inset = 0.0f);

engine::GameObject& Node(engine::GameObject& parent, std::string name, const Place& place);

// A plain picture, not catching the pointer unless told.
engine::Image& Picture(engine::GameObject& parent, std::string name, const Place& place,
                       std::string_view spriteName, const glm::vec4& tint = color::kWhite,
                       bool catchesPointer = false);

// A rounded panel that keeps its corners at any size, with a soft shadow
// under it (the shadow is a sibling drawn first, so it never catches the pointer).
engine::Image& Panel(engine::GameObject& parent, std::string name, const Place& place,
                     const glm::vec4& tint, std::string_view spriteName = sprite::kCard,
                     bool shadow = true);

// A full-screen tint that catches every touch, for behind popups.
engine::Image& Backdrop(engine::GameObject& parent, std::string name, const glm::vec4& tint);

struct LabelStyle {
    float size = 56.0f;
    glm::vec4 color = color::kWhite;
    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter;
    float outline = 4.0f;  // dark rim round the letters; 0 leaves a drop shadow only
    float shrinkTo = 0.0f;  // above 0: a text too long for its box shrinks, down to this size
};

engine::Text& Label(engine::GameObject& parent, std::string name, const Place& place, std::string text,
                    const LabelStyle& style = {});

// A chunky rounded button in `tint`, with its face picture or caption as
// children (added by the caller).
engine::Button& ButtonFace(engine::GameObject& parent, std::string name, const Place& place,
                           const glm::vec4& tint, std::string_view spriteName = sprite::kButton,
                           bool shadow = true);

// A round badge: a circle in `tint` with a white rim.
engine::Image& Badge(engine::GameObject& parent, std::string name, const Place& place, const glm::vec4& tint);

}  // namespace game::kit
