/*
 * Derives a canvas's scale, size and window mapping afresh from the current window size on each
 * call, and finds the outermost canvas by walking up the parents.
 */
#include "platform/ui/Canvas.h"

#include "platform/input/InputSystem.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace tethrix::platform {

Vector2 ScreenSize(const World& world) {
    if (auto* input = world.GetSubsystem<InputSystem>())
        return {float(input->ScreenWidth()), float(input->ScreenHeight())};
    return {float(InputSystem::kDefaultWidth), float(InputSystem::kDefaultHeight)};
}

float Canvas::ScaleFactor() const {
    Vector2 screen = ScreenSize(GetWorld());
    float m = Clamp01(matchWidthOrHeight);
    // The floor of 1 keeps a zero or negative reference size from dividing by zero or turning the
    // ratio negative.
    float byWidth = screen.x / std::max(referenceResolution.x, 1.0f);
    float byHeight = screen.y / std::max(referenceResolution.y, 1.0f);
    // A 1080 × 2400 window at the default reference gives ratios 1 and 1.25; m = 0.5 yields about
    // 1.118.
    return std::pow(byWidth, 1 - m) * std::pow(byHeight, m);
}

Vector2 Canvas::Size() const { return ScreenSize(GetWorld()) / ScaleFactor(); }

Affine2 Canvas::CanvasToWindow() const {
    float s = ScaleFactor();
    return {{s, 0}, {0, -s}, {0, ScreenSize(GetWorld()).y}};
}

void Canvas::OnEnable() {
    if (auto* ui = GetWorld().GetSubsystem<UiSystem>()) ui->Register(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().GetSubsystem<UiSystem>()) ui->Unregister(*this);
}

bool Canvas::IsRoot() const {
    for (const SceneObject* o = Object().ParentObject(); o; o = o->ParentObject())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    // The walk goes on to the top, so the last canvas found, the outermost, wins.
    for (const SceneObject* o = &object; o; o = o->ParentObject())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace tethrix::platform
