/*
 * Works out where elements lie in the window by recursion. FrameOf first asks for the parent's
 * frame, which climbs to the root canvas or the window, and Layout then applies one object at each
 * step back down. Bounds, corners and hit tests all start from that frame.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

namespace tethrix::platform {

std::array<Vector2, 4> RectFrame::Corners() const {
    Vector2 lo = rect.min, hi = rect.Max();
    return {toWindow.Apply(lo), toWindow.Apply({lo.x, hi.y}), toWindow.Apply(hi), toWindow.Apply({hi.x, lo.y})};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

UiRect RectTransform::ScreenBounds() const {
    auto corners = GetWorldCorners();
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    return {lo, hi - lo};
}

RectFrame RectTransform::Layout(const RectFrame& parent, const SceneObject& object) {
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
        Vector2 size = canvas->Size();
        // The root rectangle is centred on its origin: a size of 800 × 600 gives a minimum of
        // (-400, -300), and the translation puts that origin at (400, 300) on the canvas.
        return {canvas->CanvasToWindow() * Affine2::Translation(size * 0.5f), {-size * 0.5f, size}};
    }
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return parent;

    const UiRect& p = parent.rect;
    Vector2 anchorLo = p.min + rt->anchorMin * p.size;
    Vector2 anchorHi = p.min + rt->anchorMax * p.size;
    // With a parent 800 wide, anchors 0.25 and 0.75 lie 400 apart, so a sizeDelta of -20 leaves a
    // width of 380.
    Vector2 size = anchorHi - anchorLo + rt->sizeDelta;
    Vector2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition;

    const Transform& t = object.GetTransform();
    Vector3 ex = t.LocalRotation() * vec::Right * t.LocalScale().x;
    Vector3 ey = t.LocalRotation() * vec::Up * t.LocalScale().y;
    Affine2 local{{ex.x, ex.y}, {ey.x, ey.y}, pivotAt};
    // The origin is the pivot, so scale and rotation act around it. Pivot 0.5 and width 100 give a
    // rectangle from -50 to 50.
    return {parent.toWindow * local, {-rt->pivot * size, size}};
}

RectFrame RectTransform::ParentFrameOf(const SceneObject& object) {
    const SceneObject* parent = object.ParentObject();
    if (parent && Canvas::RootOf(*parent)) return FrameOf(*parent);
    // Outside every canvas: window pixels with y up, the whole window as the parent.
    Vector2 screen = ScreenSize(object.GetWorld());
    // Flips y: in a window 600 high, y = 100 maps to window row 500.
    return {{{1, 0}, {0, -1}, {0, screen.y}}, {{0, 0}, screen}};
}

RectFrame RectTransform::FrameOf(const SceneObject& object) { return Layout(ParentFrameOf(object), object); }

RectFrame RectTransform::Frame() const { return FrameOf(Object()); }

void RectTransform::SetScreenPosition(const Vector2& windowPoint) {
    // Where the pivot sits with no anchored offset, then the offset that moves it onto the point.
    RectFrame parentFrame = ParentFrameOf(Object());
    Vector2 target = parentFrame.toWindow.Inverse().Apply(windowPoint);
    const UiRect& p = parentFrame.rect;
    Vector2 anchorLo = p.min + anchorMin * p.size;
    Vector2 anchorHi = p.min + anchorMax * p.size;
    // Solves Layout's pivotAt formula for anchoredPosition, so the two must change together.
    anchoredPosition = target - (anchorLo + (anchorHi - anchorLo) * pivot);
}

}  // namespace tethrix::platform

