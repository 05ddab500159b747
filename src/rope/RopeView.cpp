#include "rope/RopeView.h"

#include "platform/scene/Time.h"
#include "player/Player.h"
#include "rope/RopeController.h"

#include <vector>

namespace tethrix {

using platform::Transform;
using platform::Vector3;

void RopeView::OnCreate() { _meshRenderer = GetComponent<platform::MeshRenderer>(); }

void RopeView::InitRope(Transform& from, Transform& to, const Vector3& direction) {
    _from = &from.Object();
    _to = &to.Object();
    _direction = direction;
    changedParent = false;
    StartTask(RefreshRope());
    isInit = true;
}

void RopeView::ChangeSecondParent(Transform& secondParent) {
    _to = &secondParent.Object();
    changedParent = true;
    // A tube that tapers toward the hand (which is right under the eye) runs
    // between two rope heads from now on: it takes the head's thickness all along.
    if (tubeRenderer) tubeRenderer->_useTwoRadii = false;
}

void RopeView::DisableRope() {
    if (!isInit) return;
    StopAllTasks();
    if (tubeRenderer) tubeRenderer->SetEnabled(false);
    SetEnabled(false);
}

void RopeView::ChangeTiling(float value) {
    if (!_meshRenderer) return;
    if (platform::Material* material = _meshRenderer->material())
        material->mainTextureScale = platform::Vector2{1, 2 * value + 30};
}

Vector3 RopeView::Along(float t) const {
    return platform::Lerp(_from->GetTransform().Position(), _to->GetTransform().Position(), t);
}

platform::FrameTask RopeView::RefreshRope() {
    float time = kWaveTime;
    float saggingTime = 0;
    std::vector<Vector3> points(kPercision);
    // Copies: the curves are authored and do not change, and no reference to
    // the controller is kept across frames.
    const platform::AnimationCurve waveCurve = RopeController::Instance().WaveCurve();
    const platform::AnimationCurve saggingCurve = RopeController::Instance().SaggingCurve();
    const auto step = [](int i) { return static_cast<float>(i) / static_cast<float>(kPercision - 1); };
    // An end can be destroyed in any phase (a torn-off limb, a thrown object
    // going back to its pool): the view then goes away instead of drawing to
    // a missing point.
    const auto endsGone = [this] { return !_from || !_to; };

    while (time > 0) {
        if (endsGone()) break;
        const Vector3 wave = platform::ProjectOnPlane(_direction, Player::Instance().GetTransform().Forward()) * time * 5.0f;
        for (int i = 0; i < kPercision; ++i)
            points[i] = Along(step(i)) + wave * waveCurve.Evaluate(step(i));
        ChangeTiling(platform::Distance(_from->GetTransform().Position(), _to->GetTransform().Position()));
        if (tubeRenderer) tubeRenderer->SetPositions(points);
        time -= platform::Time::Delta();
        co_await platform::NextFrame{};
    }

    while (!changedParent && !endsGone()) {
        const Vector3 sag = platform::vec::Up * (saggingTime / kWaveTime);
        for (int i = 0; i < kPercision; ++i)
            points[i] = Along(step(i)) + sag * saggingCurve.Evaluate(step(i));
        ChangeTiling(platform::Distance(_from->GetTransform().Position(), _to->GetTransform().Position()));
        if (tubeRenderer) tubeRenderer->SetPositions(points);
        const float delta = platform::Time::Delta();
        saggingTime = saggingTime * 2 + delta > 1 ? kWaveTime : saggingTime + delta;
        co_await platform::NextFrame{};
    }

    std::vector<Vector3> line(2);
    while (!endsGone()) {
        line[0] = _from->GetTransform().Position();
        line[1] = _to->GetTransform().Position();
        if (tubeRenderer) tubeRenderer->SetPositions(line);
        ChangeTiling(platform::Distance(line[0], line[1]));
        co_await platform::NextFrame{};
    }
    Object().SetActive(false);
}

}  // namespace tethrix
