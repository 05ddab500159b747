#pragma once
// The rectangle of an interface element, laid out inside its parent's.
//
// In canvas units (y up): the anchors are fractions of the parent rectangle;
// when they differ on an axis the element stretches with the parent on it.
//     size       = (anchorMax − anchorMin) · parentSize + sizeDelta
//     pivot lies at lerp(anchorMinPoint, anchorMaxPoint, pivot) + anchoredPosition
// The element's local scale and rotation are its object's Transform's (a
// rotation about z turns it on screen; other axes are seen edge-on, as an
// orthographic overlay shows them); the Transform's position is not used.
//
// Nothing is cached: every query lays out from the canvas down, so results
// always follow the current window size and the latest field values.
// An object without a RectTransform inside a canvas passes its parent's
// rectangle on unchanged. The canvas's own object always covers the window.

#include "platform/scene/Component.h"
#include "platform/ui/UiGeometry.h"

#include <array>

namespace tethrix::platform {

/// Where an element ended up: its rectangle in its own units (the pivot at
/// the origin) and the map from those units to window pixels.
struct RectFrame {
    Affine2 toWindow;
    UiRect rect;

    /// The corners in window pixels, in the rectangle's order bottom-left,
    /// top-left, top-right, bottom-right.
    std::array<Vector2, 4> Corners() const;
    bool Contains(const Vector2& windowPoint) const { return rect.Contains(toWindow.Inverse().Apply(windowPoint)); }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};        ///< canvas units
    Vector2 anchoredPosition{0, 0};     ///< canvas units, y up

    /// Sets both anchors, keeping the element's other fields.
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Anchors 0..1 and no size delta: the element covers its parent.
    void Stretch();

    /// The element's rectangle in its own units, the pivot at the origin.
    UiRect Rect() const { return Frame().rect; }
    /// The corners in window pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const { return Frame().Corners(); }
    /// The window-pixel box around the corners.
    UiRect ScreenBounds() const;
    bool ContainsScreenPoint(const Vector2& windowPoint) const { return Frame().Contains(windowPoint); }
    /// Moves the element so that its pivot lands on a window point (markers that
    /// follow the 3-D scene: from a camera screen point p, {p.x, Input::ScreenHeight() - p.y}).
    void SetScreenPosition(const Vector2& windowPoint);
    /// The pivot's window point.
    Vector2 ScreenPosition() const { return Frame().toWindow.t; }

    RectFrame Frame() const;
    /// Lays out `object` (with its RectTransform, if any) inside its parent's frame.
    static RectFrame Layout(const RectFrame& parent, const SceneObject& object);
    /// The frame of an object in the interface: its canvas covers the window;
    /// an object outside every canvas lays out in plain window pixels.
    static RectFrame FrameOf(const SceneObject& object);
    /// The frame `object` lays out in: its parent's, or the window's outside every canvas.
    static RectFrame ParentFrameOf(const SceneObject& object);
};

}  // namespace tethrix::platform
