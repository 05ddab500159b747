/*
 * Tells the component registry which rope components exist and which of their fields can be set
 * from content, each under the name content uses for it. The strings are separate from the C++
 * members, so renaming a member does not change the content name.
 */
#include "rope/RopeTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "rope/MagneticCalculator.h"
#include "rope/Rope.h"
#include "rope/RopeController.h"
#include "rope/RopeView.h"
#include "rope/TubeRenderer.h"

#include <string>

namespace tethrix {

void RegisterRopeTypes(platform::ComponentRegistry& registry) {
    registry.Component<TubeRenderer>("TubeRenderer")
        .Field("_positions", &TubeRenderer::_positions)
        .Field("_sides", &TubeRenderer::_sides)
        .Field("_radiusOne", &TubeRenderer::_radiusOne)
        .Field("_radiusTwo", &TubeRenderer::_radiusTwo)
        .Field("_useWorldSpace", &TubeRenderer::_useWorldSpace)
        .Field("_useTwoRadii", &TubeRenderer::_useTwoRadii)
        .Check([](const TubeRenderer& tube) {
            // A tube with 2 sides is reported with a message ending in "got 2"; 3 passes.
            // TubeRenderer::BuildMesh has the same lower limit and draws nothing below it.
            return tube._sides < 3 ? "_sides: a tube needs at least 3 sides, got " + std::to_string(tube._sides)
                                   : std::string();
        });
    registry.Component<RopeView>("RopeView").Field("tubeRenderer", &RopeView::tubeRenderer);
    registry.Component<RopeController>("RopeController")
        .Field("breakDistance", &RopeController::breakDistance)
        .Field("waveCurve", &RopeController::waveCurve)
        .Field("saggingCurve", &RopeController::saggingCurve)
        .Field("linearCurve", &RopeController::linearCurve)
        .Field("ropeViewPrefab", &RopeController::ropeViewPrefab);
    // The fields shared by ammo are registered first, and the rope's own field is chained onto the
    // result.
    RegisterAmmoFields(registry.Component<Rope>("Rope")).Field("ropePoint", &Rope::ropePoint);
    registry.Component<MagneticCalculator>("MagneticCalculator");
}

}  // namespace tethrix
