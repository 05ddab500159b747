/*
 * Alternates launches between head and trail, hands out rope views from a queue and connects a
 * pair once both ropes have landed. Init gives a head rope a new view and lets the next rope take
 * over that view's second end. Connect either pairs at once or waits on the head rope's OnEndPath;
 * both ways end in Pair, which tells the hooked things about each other's attachment. The role and
 * the current view are static, while the queue and the head rope belong to the instance.
 */
#include "rope/RopeController.h"

#include "platform/log/Log.h"
#include "player/Player.h"
#include "rope/IMagntetic.h"
#include "rope/Rope.h"
#include "rope/RopeView.h"

namespace tethrix {

using platform::Handle;
using platform::Transform;
using platform::Vector3;

void RopeController::OnCreate() { AddRopeViews(kPrewarmCount); }

void RopeController::AddRopeViews(int count) {
    for (int i = 0; i < count; ++i) {
        platform::SceneObject* copy = platform::Instantiate(ropeViewPrefab);
        // Stops at the first failure, since the same template would fail for the remaining copies
        // too; the queue may then hold fewer than count views.
        if (!copy) return;  // the unset template was logged
        copy->SetActive(false);
        RopeView* view = copy->GetComponent<RopeView>();
        if (!view) {
            platform::Log::Error("RopeController: the rope view template " + ropeViewPrefab.Path() +
                                 " has no RopeView");
            GetWorld().Destroy(copy);
            return;
        }
        ropeViews.push_back(view);
    }
}

// A view moves from the waiting queue to allRopeViews and is not put back. The result is null when
// no live view can be had, so callers must check it.
RopeView* RopeController::GetRope() {
    if (ropeViews.empty()) AddRopeViews(kGrowCount);
    while (!ropeViews.empty()) {
        Handle<RopeView> view = ropeViews.front();
        ropeViews.pop_front();
        if (!view) continue;  // destroyed while it waited
        view->Object().SetActive(true);
        allRopeViews.push_back(view);
        return view.Get();
    }
    return nullptr;
}

void RopeController::Init(Transform& connect, Rope& rope, const Vector3& direction) {
    if (isHead) {
        // Raised while headRope still holds the previous rope, before the new one replaces it.
        OnHeadRopeReleased.Raise();
        isHead = false;
        headRope = &rope;
        if (checkTrailRopeDistanceLoop) StopTask(checkTrailRopeDistanceLoop);
        currentRopeView = GetRope();
        if (currentRopeView) currentRopeView->InitRope(connect, Player::Instance().AmmoHandPoint(), direction);
    } else {
        if (currentRopeView) currentRopeView->ChangeSecondParent(connect);
        isHead = true;
    }
}

void RopeController::Connect(Rope& rope) {
    if (headRope && !headRope->IsConnected()) {
        // The head rope still flies: connect when it lands, with whatever head
        // rope the controller holds by then.
        headRope->OnEndPath.Add(this, [this, trailRope = Handle<Rope>(&rope)] {
            // Either rope may be gone by the time the event comes, so both handles are tested
            // again.
            if (trailRope && headRope) Connect(*trailRope, *headRope);
        });
        return;
    }
    if (headRope) Pair(rope, *headRope);
}

void RopeController::Connect(Rope& trailRope, Rope& pairHead) {
    pairHead.OnEndPath.Clear();
    Pair(trailRope, pairHead);
}

void RopeController::Pair(Rope& trailRope, Rope& pairHead) {
    // Comes before the early returns, so listeners are told even when nothing ends up being
    // pulled.
    OnHeadRopeReleased.Raise();
    Transform* trailObject = trailRope.TransformObject();
    Transform* headObject = pairHead.TransformObject();
    if (!trailObject || !headObject) return;
    if (!headObject->Object().ActiveInHierarchy() || !trailObject->Object().ActiveInHierarchy()) {
        HideCurrentRopeView();
        return;
    }
    // A hooked thing destroyed since its rope landed counts as not hooked.
    IMagntetic* headThing = pairHead.HaveMagneticObject() ? pairHead.MagneticObject() : nullptr;
    IMagntetic* trailThing = trailRope.HaveMagneticObject() ? trailRope.MagneticObject() : nullptr;
    if (!headThing && !trailThing) {
        HideCurrentRopeView();
        return;
    }
    // Copies: a pulled thing may react at once, and the second call must not
    // see data changed by the first.
    platform::Log::Debug(platform::Format("RopeController: pair connected, {0} and {1}", headObject->Object().Name(),
                                          trailObject->Object().Name()));
    const MagneticData headData = pairHead.CurrentMagneticData();
    const MagneticData trailData = trailRope.CurrentMagneticData();
    // The data goes crosswise: if the head rope hooked a crate and the trail rope hit a plain
    // wall, the crate gets the wall's attachment and the wall gets no call.
    if (headThing) headThing->Magnetic(trailData);
    if (trailThing) trailThing->Magnetic(headData);
}

void RopeController::ClearMainRope() {
    OnHeadRopeReleased.Raise();
    // Dropping the handle also ends the rope's own head distance check, which compares itself with
    // headRope every frame.
    headRope.Reset();
    isHead = true;
    HideCurrentRopeView();
}

void RopeController::ClearAllRopes() {
    for (const Handle<RopeView>& view : allRopeViews)
        if (view) view->DisableRope();
}

void RopeController::HideCurrentRopeView() {
    if (currentRopeView) currentRopeView->DisableRope();
}

}  // namespace tethrix
