#pragma once
// Base of everything the interface draws (images, labels). A graphic needs a
// RectTransform on its object (or inherits its parent's rectangle) and a
// canvas above it; it is drawn in hierarchy order (later siblings and children
// on top) and, with raycastTarget, takes the presses that land on its rectangle.

#include "platform/render/DrawList2D.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace tethrix::platform {

/// A frame placed on screen the way the 2-D draw list takes rectangles.
struct ScreenBox {
    Rect2D rect;                 ///< frame pixels, before rotation
    float rotation = 0;          ///< degrees, clockwise on screen
    Vector2 pivot{0.5f, 0.5f};   ///< in the rect, (0, 0) top-left
    bool mirrored = false;       ///< a negative scale turned the element over: flip it horizontally
    bool empty = true;           ///< no area (a zero size or scale): nothing to draw

    static ScreenBox Of(const RectFrame& frame);
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// Multiplies the colour while drawing; driven by the button that targets this graphic.
    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& Tint() const { return tint_; }
    /// Colour · tint, with the opacity of the canvas groups above applied.
    Color DrawColor(float groupAlpha) const;

    /// Adds this graphic's items for its frame.
    virtual void Draw(DrawList2D& list, const RectFrame& frame, float groupAlpha) const = 0;

private:
    Color tint_ = Color::White();
};

}  // namespace tethrix::platform
