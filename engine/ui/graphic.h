#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

// Something a canvas draws in its object's rectangle. Raycast targets catch
// the pointer (even when fully transparent), so it does not reach what lies
// behind them.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    RectTransform& Rect() const;
    // Set by a Button that uses this graphic for its look.
    void SetStateTint(const glm::vec4& tint) { _stateTint = tint; }
    glm::vec4 DrawnColor() const { return color * _stateTint; }

    virtual UiDrawItem::Kind Kind() const = 0;
    // Fills the kind-specific fields of an item whose geometry is set.
    virtual void Describe(UiDrawItem& item) const = 0;

protected:
    void Awake() override;

private:
    glm::vec4 _stateTint{1.0f};
};

class Image final : public Graphic {
public:
    // Sliced keeps the sprite's `border` at its size and stretches only the
    // middle, so rounded corners stay round on a panel of any shape.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;  // sprite asset name; empty draws a plain rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0 to 1, used when Filled
    glm::vec4 border{0.0f};   // sprite pixels left, bottom, right, top, used when Sliced
    float borderScale = 1.0f;  // canvas pixels per sprite pixel of the border

    // A soft shadow drawn just before the image: this sprite, sliced with its
    // own border, over the image's rectangle grown by `grow` on every side
    // and moved by `offset` (canvas pixels, y up). None while the sprite is empty.
    struct Shadow {
        std::string sprite;
        glm::vec4 border{0.0f};
        float grow = 0.0f;
        glm::vec2 offset{0.0f, -10.0f};
        glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    };
    Shadow shadow;

    UiDrawItem::Kind Kind() const override { return UiDrawItem::Kind::Image; }
    void Describe(UiDrawItem& item) const override;
};

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// What the two label kinds share.
class TextGraphic : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;  // canvas pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // A copy drawn under the text, offset in canvas pixels (y up); none while
    // its alpha is 0. With `outline` it is drawn all round instead, that thick.
    glm::vec4 shadowColor{0.0f};
    glm::vec2 shadowOffset{0.0f, -4.0f};
    float outline = 0.0f;
    // Auto-size: a text too wide or tall for its rectangle (its outline
    // included) is drawn smaller, down to `minFontSize`; never larger than
    // `fontSize`. Below that it overflows.
    bool autoSize = false;
    float minFontSize = 10.0f;

    UiDrawItem::Kind Kind() const override { return UiDrawItem::Kind::Text; }
    void Describe(UiDrawItem& item) const override;

protected:
    virtual bool Rich() const = 0;
};

// A plain label: the text is shown as it is.
class Text final : public TextGraphic {
protected:
    bool Rich() const override { return false; }
};

// A rich label: <color=...>, <size=...>, <b> and <i> tags style runs of text.
class RichText final : public TextGraphic {
protected:
    bool Rich() const override { return true; }
};

}  // namespace engine
