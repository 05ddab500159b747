#pragma once
// A screen-space overlay canvas: the root of an interface hierarchy, drawn over
// the 3D scene and hit-tested before the play area.
//
// Layout works in canvas units designed at the reference resolution (a
// 1080 × 1920 portrait phone). The window shows `scale` window pixels per
// canvas unit, blended between the width ratio and the height ratio on a
// logarithmic scale by `matchWidthOrHeight`:
//     scale = (W / refW)^(1 − m) · (H / refH)^m
// The default m = 0 matches the width: on a taller phone everything keeps its
// horizontal size and the canvas grows taller, so nothing anchored to a side
// falls off the screen; anchors spread vertically over the extra height.
//
// Canvas space has its origin at the bottom-left corner of the window with
// y up (anchors (0, 0) are the bottom-left corner); the results of layout
// queries are in window pixels (origin top-left, y down), like pointer events.
//
// Canvases draw in ascending sort order (equal orders in the order they were
// enabled), so a higher order is on top and is hit first. A canvas below another canvas in the
// hierarchy adds nothing: its object lays out like any other element of the
// outer canvas.

#include "platform/scene/Component.h"
#include "platform/ui/UiGeometry.h"

namespace tethrix::platform {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  ///< 0 matches the width, 1 the height
    int sortOrder = 0;

    /// Window pixels per canvas unit at the current window size.
    float ScaleFactor() const;
    /// The canvas's own size in canvas units (the window divided by the scale).
    Vector2 Size() const;
    /// Maps canvas units (origin bottom-left, y up) to window pixels.
    Affine2 CanvasToWindow() const;

    /// No canvas sits above this one's object.
    bool IsRoot() const;
    /// The outermost canvas at or above `object`, or null.
    static Canvas* RootOf(const SceneObject& object);

protected:
    // An enabled canvas is known to the world's interface subsystem.
    void OnEnable() override;
    void OnDisable() override;
};

/// The window's drawable size in pixels, from the world's input system (the
/// input system's default portrait size when the world has none).
Vector2 ScreenSize(const World& world);

}  // namespace tethrix::platform
