#pragma once
// Access to the level's vertical fog plane: it recolours the plane when the
// colour theme changes, and gives other parts the plane's height as the floor
// below which falling debris is removed.

#include "core/Singleton.h"
#include "fx/ThemeDatas.h"
#include "fx/VerticalFogPlane.h"
#include "platform/base/Handle.h"

#include <string_view>

namespace tethrix {

class FogPlaneController : public Singleton<FogPlaneController> {
public:
    static constexpr std::string_view kTypeName = "FogPlaneController";

    /// Passes the theme to the fog plane; nothing when the scene has none.
    void ChangeFogColor(const ThemeData& data);
    /// True and the plane when the scene has one; false and null otherwise.
    bool TryGetVerticalFogPlane(VerticalFogPlane*& plane) const;

    /// The height below which a falling piece that started at `startHeight` is
    /// removed: kFogKillDepth under the fog plane, or kNoFogKillDepth under its
    /// start without a plane.
    float KillFloor(float startHeight) const;

    static constexpr float kFogKillDepth = 15;
    static constexpr float kNoFogKillDepth = 50;

protected:
    void OnCreate() override;  // finds the fog plane and follows the theme changer

private:
    platform::Handle<VerticalFogPlane> _verticalFogPlane;
};

}  // namespace tethrix
