/*
 * Ties the fog plane, looked up once on creation, to theme changes and to the removal height of
 * debris.
 */
#include "fx/FogPlaneController.h"

#include "fx/ThemeChanger.h"

namespace tethrix {

void FogPlaneController::OnCreate() {
    _verticalFogPlane = GetWorld().FindFirst<VerticalFogPlane>();
    ThemeChanger::Instance().OnChangeTheme.Add(this, &FogPlaneController::ChangeFogColor);
}

void FogPlaneController::ChangeFogColor(const ThemeData& data) {
    if (_verticalFogPlane) _verticalFogPlane->ChangeFogColor(data);
}

bool FogPlaneController::TryGetVerticalFogPlane(VerticalFogPlane*& plane) const {
    plane = _verticalFogPlane.Get();
    return plane != nullptr;
}

// With the plane at height 2 the floor is 2 - 15 = -13; without one, a piece that started at 10
// gets 10 - 50 = -40.
float FogPlaneController::KillFloor(float startHeight) const {
    if (const VerticalFogPlane* plane = _verticalFogPlane.Get())
        return plane->GetTransform().Position().y - kFogKillDepth;
    return startHeight - kNoFogKillDepth;
}

}  // namespace tethrix
