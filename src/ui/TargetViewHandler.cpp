/*
 * Instantiates markers under the canvas and hands back their TargetIcon. The overload with a
 * target builds on the plain one and adds the follow. Both can return null, so callers must check
 * the result.
 */
#include "ui/TargetViewHandler.h"

#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "ui/TargetIcon.h"

namespace tethrix {

TargetIcon* TargetViewHandler::AddTarget() {
    if (!_canvas) {
        platform::Log::Error("TargetViewHandler: " + Object().Name() + " has no canvas for its markers");
        return nullptr;
    }
    platform::SceneObject* copy = platform::Instantiate(_targetIconPrefab, platform::Vector3{0, 0, 0},
                                                        platform::kIdentity, &_canvas->GetTransform());
    if (!copy) return nullptr;  // the unset template was logged
    auto* icon = copy->GetComponent<TargetIcon>();
    // A copy without the component is destroyed, so a wrong template leaves no stray object under
    // the canvas; icon is null here, and that is what the caller gets.
    if (!icon) {
        platform::Log::Error("TargetViewHandler: the marker template " + _targetIconPrefab.Path() +
                             " has no TargetIcon");
        GetWorld().Destroy(copy);
    }
    return icon;
}

TargetIcon* TargetViewHandler::AddTarget(platform::Transform& target, const platform::Vector3& offset,
                                         float scaleFactor) {
    TargetIcon* icon = AddTarget();
    if (icon) icon->SetTarget(target, offset, scaleFactor);
    return icon;
}

}  // namespace tethrix
