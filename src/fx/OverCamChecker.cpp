#include "fx/OverCamChecker.h"

namespace tethrix {

using platform::Camera;

void OverCamChecker::OnCreate() {
    _camera = Camera::Main();
    checkLoop = StartTask(CheckOverCam());
}

void OverCamChecker::AddOverCamObject(const OverCamData& data) { _overCamDatas.push_back(data); }

platform::FrameTask OverCamChecker::CheckOverCam() {
    platform::WaitSeconds wait{kCheckSeconds};
    while (true) {
        CheckOnce();
        co_await wait;
    }
}

void OverCamChecker::CheckOnce() {
    // Without a camera nothing can be judged; the records wait for a later round.
    if (_overCamDatas.empty() || !_camera) return;

    std::vector<OverCamData> collected;
    std::vector<OverCamData> kept;
    for (const OverCamData& data : _overCamDatas) {
        // A watched object that is gone has nobody left to tell.
        if (!data.OverCamCheckObject || !data.Transform) continue;
        const float x = _camera->WorldToViewportPoint(data.Transform->GetTransform().Position()).x;
        if (x + kEdgeMargin + data.Offset < 0 || x - kEdgeMargin - data.Offset > 1)
            collected.push_back(data);
        else
            kept.push_back(data);
    }
    // The list is settled before anyone is told, so an object that registers
    // again from OverCamActivate stays registered.
    _overCamDatas = std::move(kept);
    for (const OverCamData& data : collected)
        if (IOverCam* target = data.OverCamCheckObject.Get()) target->OverCamActivate();
}

}  // namespace tethrix
