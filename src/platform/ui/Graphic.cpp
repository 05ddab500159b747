#include "platform/ui/Graphic.h"

#include <cmath>

namespace tethrix::platform {

ScreenBox ScreenBox::Of(const RectFrame& frame) {
    ScreenBox box;
    const Vector2& ax = frame.toWindow.x;
    const Vector2& ay = frame.toWindow.y;
    float width = glm::length(ax) * frame.rect.size.x;
    float height = glm::length(ay) * frame.rect.size.y;
    if (width < kEpsilon || height < kEpsilon) return box;
    box.empty = false;
    // Canvas space has y up and the window y down, so an element as laid out
    // maps with a negative determinant; a positive one means it was mirrored.
    box.mirrored = frame.toWindow.Determinant() > 0;
    Vector2 right = box.mirrored ? -ax : ax;
    box.rotation = std::atan2(right.y, right.x) * kRad2Deg;
    Vector2 pivotUp = -frame.rect.min / frame.rect.size;  // the pivot's place in the rect, y up
    box.pivot = {box.mirrored ? 1 - pivotUp.x : pivotUp.x, 1 - pivotUp.y};
    Vector2 at = frame.toWindow.t;
    box.rect = {at.x - box.pivot.x * width, at.y - box.pivot.y * height, width, height};
    return box;
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

}  // namespace tethrix::platform
