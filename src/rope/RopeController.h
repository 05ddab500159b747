#pragma once
// Pairs the ropes the player fires and owns the rope views. Consecutive
// launches alternate head, trail, head, trail...; a head rope gets a fresh view
// from its head model to the hand, its trail rope takes over the view's hand
// end, and when the trail rope lands the pair is connected: each hooked
// pullable thing is told to pull itself toward the other rope's attachment.
//
// The role of the next rope and the current view belong to the type and
// outlive a scene load; ClearMainRope resets the role (the wave controller
// calls it at the start of every level).

#include "core/Singleton.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/math/Math.h"

#include <deque>
#include <string_view>
#include <vector>

namespace tethrix {

class Rope;
class RopeView;

class RopeController : public Singleton<RopeController> {
public:
    static constexpr std::string_view kTypeName = "RopeController";

    /// Whatever the head rope held has stopped waiting for a partner: the pair
    /// was connected (whatever the hooked things then do), a new head rope was
    /// fired, or the head rope was let go (it broke, the player landed, a wave
    /// was looked up).
    platform::Event<> OnHeadRopeReleased;

    /// Registers a launched rope: a head rope gets a new view from `connect` (its
    /// head model) to the player's hand; a trail rope takes over that view's hand
    /// end. Flips the role. `direction` is the launch direction, unit length.
    void Init(platform::Transform& connect, Rope& rope, const platform::Vector3& direction);
    /// A trail rope landed: connects it with the head rope, at once or, while
    /// the head rope still flies, when the head rope lands.
    void Connect(Rope& rope);
    /// Connects the given pair (a late head rope has landed).
    void Connect(Rope& trailRope, Rope& headRope);
    /// Forgets the head rope, makes the next rope a head rope and hides the current view.
    void ClearMainRope();
    /// Hides every view handed out so far.
    void ClearAllRopes();
    /// Hands out the next ready view, activated; makes 10 more when none is ready.
    RopeView* GetRope();
    void TrailRopeInHand() { isTrailRopeInHand = true; }
    void TrailRopeOutHand() { isTrailRopeInHand = false; }

    const platform::AnimationCurve& WaveCurve() const { return waveCurve; }
    const platform::AnimationCurve& SaggingCurve() const { return saggingCurve; }
    /// A head rope was fired and has neither landed nor been followed by its trail rope.
    bool IsTrailRopeInHand() const { return isTrailRopeInHand; }
    /// The next fired rope is a head rope.
    static bool IsHead() { return isHead; }
    /// The view of the pair now being fired; null when none or gone.
    static RopeView* CurrentRopeView() { return currentRopeView.Get(); }
    /// Every view handed out so far, in hand-out order.
    const std::vector<platform::Handle<RopeView>>& AllRopeViews() const { return allRopeViews; }
    /// Views made and not handed out yet.
    int ReadyRopeViewCount() const { return static_cast<int>(ropeViews.size()); }

    /// Head rope of the pair now being fired.
    platform::Handle<Rope> headRope;

    // Authored.
    float breakDistance = 24;  ///< not read: the launcher's configuration decides
    platform::AnimationCurve waveCurve;     ///< launch wave along the rope, over 0..1
    platform::AnimationCurve saggingCurve;  ///< sag along the rope, over 0..1
    platform::AnimationCurve linearCurve;   ///< not read
    platform::TemplateRef ropeViewPrefab;   ///< template of the views

    static constexpr int kPrewarmCount = 20;
    static constexpr int kGrowCount = 10;

protected:
    void OnCreate() override;  // makes the first 20 views

private:
    void AddRopeViews(int count);
    void Pair(Rope& trailRope, Rope& headRope);
    static void HideCurrentRopeView();

    static inline platform::Handle<RopeView> currentRopeView;
    bool isTrailRopeInHand = false;
    static inline bool isHead = true;
    std::deque<platform::Handle<RopeView>> ropeViews;
    std::vector<platform::Handle<RopeView>> allRopeViews;
    platform::TaskHandle checkTrailRopeDistanceLoop;
};

}  // namespace tethrix
