#pragma once
// Tells registered objects, once each, when they have drifted sideways out of
// the main camera's view. The test runs twice a second over the registered
// objects only; height and depth are not tested. An object opts in from a
// component that implements IOverCam:
//     OverCamChecker::Instance().AddOverCamObject({this, GetTransform(), 0.25f});
// A record whose object or transform is destroyed is dropped without a call.

#include "core/Singleton.h"
#include "fx/IOverCam.h"
#include "platform/base/Handle.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/tasks/FrameTask.h"

#include <string_view>
#include <vector>

namespace tethrix {

/// One watched object.
struct OverCamData {
    OverCamData(platform::Handle<IOverCam> overCamCheckObject, platform::Transform& transform, float offset)
        : OverCamCheckObject(overCamCheckObject), Transform(&transform.Object()), Offset(offset) {}

    platform::Handle<IOverCam> OverCamCheckObject;  ///< told when it leaves the view
    platform::Handle<platform::SceneObject> Transform;  ///< the object whose world position is tested
    float Offset;  ///< extra margin beyond the side edges, in viewport widths
};

class OverCamChecker : public Singleton<OverCamChecker> {
public:
    static constexpr std::string_view kTypeName = "OverCamChecker";

    /// Watches one more object, until it is reported or gone.
    void AddOverCamObject(const OverCamData& data);
    /// The objects still watched, in registration order.
    const std::vector<OverCamData>& OverCamDatas() const { return _overCamDatas; }

    static constexpr float kCheckSeconds = 0.5f;
    /// Margin beyond each side edge, in viewport widths, before the offset.
    static constexpr float kEdgeMargin = 0.1f;

protected:
    void OnCreate() override;  // takes the main camera and starts the check

private:
    platform::FrameTask CheckOverCam();
    void CheckOnce();

    platform::Handle<platform::Camera> _camera;
    std::vector<OverCamData> _overCamDatas;
    platform::TaskHandle checkLoop;
};

}  // namespace tethrix
