/*
 * Computes widget rectangles from anchors, pivot and size, and writes the resulting positions into
 * the Transforms. Sizes follow from the parent chain alone, up to a root canvas that takes its
 * size from the screen, so they can be asked for before any layout. Positions need the Transforms
 * above to be current, which is why the screen queries first run LayoutChain from the top down.
 * The last written position is remembered, so that a Transform moved from outside can be told
 * apart from one this layout placed.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

glm::vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// The 2D part of a UI object's world matrix: columns x, y and the origin.
struct Affine2 {
    glm::mat2 linear;
    glm::vec2 origin;
};

Affine2 WorldAffine(const Transform& transform) {
    const glm::mat4 m = transform.LocalToWorld();
    return {glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])), glm::vec2(m[3])};
}

}  // namespace

glm::vec2 UiWorldToScreen(const glm::vec3& uiWorld) {
    // Flips y: on a screen 1920 high, a world y of 1900 becomes 20 from the top.
    return {uiWorld.x, static_cast<float>(Screen::Height()) - uiWorld.y};
}

glm::vec3 ScreenToUiWorld(glm::vec2 screenPx) {
    return {screenPx.x, static_cast<float>(Screen::Height()) - screenPx.y, 0.0f};
}

bool RectTransform::IsRootCanvas() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRoot();
}

const RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::Size() const {
    // Canvas units, not pixels: a screen 2160 wide at scale 2 gives a width of 1080.
    if (IsRootCanvas()) return ScreenSize() / GetComponent<Canvas>()->ScaleFactor();
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent != nullptr ? parent->Size() : glm::vec2(0.0f);
    // With anchors 0 and 1 the widget stretches, and sizeDelta is added to the parent's size: a
    // parent 1000 wide and a delta of -40 give 960. With equal anchors the first term is zero and
    // sizeDelta is the size itself.
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

glm::vec2 RectTransform::ReferencePoint(glm::vec2 parentMin, glm::vec2 parentSize) const {
    // For a parent running from -500 with width 1000, anchors 0 and 1 and pivot 0.5 give -500 +
    // 1000 * 0.5 = 0, the parent's middle.
    return parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
}

glm::vec2 RectTransform::ReferencePoint() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? ReferencePoint(parent->LocalMin(), parent->Size()) : glm::vec2(0.0f);
}

void RectTransform::Layout() const {
    if (IsRootCanvas()) {
        LayoutAsRoot(GetComponent<Canvas>()->ScaleFactor());
        return;
    }
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        LayoutIn(glm::vec2(0.0f), glm::vec2(0.0f));
    } else {
        LayoutIn(parent->LocalMin(), parent->Size());
    }
}

glm::vec2 RectTransform::LayoutAsRoot(float scale) const {
    // A root canvas covers the screen; its parents are expected to sit at the
    // origin unscaled.
    Transform& transform = GetTransform();
    transform.SetLocalScale({scale, scale, 1.0f});
    // Placing the pivot at its share of the screen puts the canvas's bottom left corner at the
    // world origin: pivot 0.5 on 1080x1920 gives (540, 960).
    transform.SetPosition(glm::vec3(pivot * ScreenSize(), transform.Position().z));
    _written = glm::vec2(transform.LocalPosition());
    _laidOut = true;
    return ScreenSize() / scale;
}

glm::vec2 RectTransform::LayoutIn(glm::vec2 parentMin, glm::vec2 parentSize) const {
    Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    // Folds in a move made on the Transform since the last layout: if 100 was written and 130 is
    // found, an anchored 20 becomes 50. This has to happen before _written is replaced. The first
    // layout skips it, as there is no earlier written value to compare with.
    if (_laidOut && glm::vec2(local) != _written) _anchoredPosition += glm::vec2(local) - _written;
    _written = ReferencePoint(parentMin, parentSize) + _anchoredPosition;
    if (glm::vec2(local) != _written) transform.SetLocalPosition({_written, local.z});
    _laidOut = true;
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::ForceUpdate() const { LayoutChain(); }

glm::vec2 RectTransform::LayoutChain() const {
    // Top down, each widget given its parent's rectangle as laid out: asking
    // each for its parent's size again would walk the chain once per level.
    const RectTransform* above = nullptr;
    // Looks past plain objects to the nearest ancestor with a rectangle, because that one must be
    // laid out too, even if it is not the direct parent.
    for (const Transform* at = GetTransform().Parent(); at != nullptr && above == nullptr; at = at->Parent()) {
        above = at->GetGameObject().GetComponent<RectTransform>();
    }
    const glm::vec2 aboveSize = above != nullptr ? above->LayoutChain() : glm::vec2(0.0f);
    if (IsRootCanvas()) return LayoutAsRoot(GetComponent<Canvas>()->ScaleFactor());
    // Only a direct parent's rectangle counts for anchoring. With a plain object in between, the
    // widget is laid out in an empty rectangle at that object's origin, matching Layout.
    if (above == nullptr || above != ParentRect()) return LayoutIn(glm::vec2(0.0f), glm::vec2(0.0f));
    return LayoutIn(-above->pivot * aboveSize, aboveSize);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Layout();
    return IsRootCanvas() ? glm::vec2(0.0f) : _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // The first pass absorbs any outside move into the old anchored position, which is then
    // overwritten. Without it, the second pass would add that move on top of the new position.
    Layout();
    _anchoredPosition = position;
    Layout();
}

void RectTransform::PlaceAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

ScreenRect RectTransform::ScreenBounds() const {
    const glm::vec2 size = LayoutChain();
    const Affine2 world = WorldAffine(GetTransform());
    const glm::vec2 min = -pivot * size;
    const glm::vec2 max = min + size;
    // All four corners are mapped, since under rotation any of them can be the outermost. Taking
    // the minimum and maximum afterwards also copes with the y flip, which swaps top and bottom.
    const glm::vec2 corners[] = {min, {max.x, min.y}, max, {min.x, max.y}};
    glm::vec2 lo(INFINITY);
    glm::vec2 hi(-INFINITY);
    for (const glm::vec2& corner : corners) {
        const glm::vec2 screen = UiWorldToScreen(glm::vec3(world.origin + world.linear * corner, 0.0f));
        lo = glm::min(lo, screen);
        hi = glm::max(hi, screen);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenPosition() const {
    ForceUpdate();
    return UiWorldToScreen(GetTransform().Position());
}

glm::vec2 RectTransform::AnchoredToScreen(glm::vec2 anchored) const {
    ForceUpdate();
    const glm::vec2 local = ReferencePoint() + anchored;
    const Transform* parent = GetTransform().Parent();
    // An anchored position is measured in the parent's space, so the parent's matrix converts it;
    // the widget's own rotation and scale play no part.
    const glm::vec3 world = parent != nullptr ? parent->TransformPoint(glm::vec3(local, 0.0f))
                                              : glm::vec3(local, 0.0f);
    return UiWorldToScreen(world);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPx) const {
    const glm::vec2 size = LayoutChain();
    return RectContainsScreenPoint(GetTransform().LocalToWorld(), -pivot * size, size, screenPx);
}

bool RectContainsScreenPoint(const glm::mat4& localToWorld, glm::vec2 min, glm::vec2 size, glm::vec2 screenPx) {
    const glm::mat2 linear{glm::vec2(localToWorld[0]), glm::vec2(localToWorld[1])};
    const float det = glm::determinant(linear);
    // Written as a negated comparison so that a NaN determinant is rejected as well as a near-zero
    // one, which has no usable inverse.
    if (!(std::abs(det) > 1e-8f)) return false;
    // Takes the point back into the widget's own space, where a rotated rectangle is axis-aligned
    // again and a plain range test is enough. Points on the edge count as inside.
    const glm::vec2 local =
        glm::inverse(linear) * (glm::vec2(ScreenToUiWorld(screenPx)) - glm::vec2(localToWorld[3]));
    const glm::vec2 max = min + size;
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

}  // namespace engine
