/*
 * Fires one or two ropes at a wall and checks the tube that the current RopeView draws. After the
 * first Fire the view runs from the rope head to the hand; a second Fire hands the hand end to the
 * trail rope, so a view pointer taken after the first shot stays in use across both. Mesh checks
 * come after a Step, because the shape changes over frames with flight, landing and sagging.
 */
#include "rope/RopeFixture.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::RopeFixture;

namespace {

using RopeView_ = RopeFixture;

// A ring holds _sides vertices, so 80 vertices on an 8-sided tube mean 10 rings.
std::size_t Rings(const RopeView& view) {
    return view.tubeRenderer->TubeMesh()->Data().vertices.size() / static_cast<std::size_t>(view.tubeRenderer->_sides);
}

TEST_F(RopeView_, WavesOutOfTheHandThenSagsThenRunsStraightToTheTrailRope) {
    level.MakeWall("Wall", {0, 1.4f, 12});
    Rope* head = Fire({0, 1.4f, 12});
    RopeView* view = RopeController::CurrentRopeView();
    ASSERT_TRUE(view->IsInit());
    Step();
    EXPECT_EQ(Rings(*view), static_cast<std::size_t>(RopeView::kPercision));

    // The tiling follows the rope's length.
    const float length = Distance(head->AmmoMeshLocal()->Position(), level.HandPosition());
    // A rope 12 units long gives a tiling of 54; the tolerance of 0.6 allows 0.3 units of change
    // in length.
    EXPECT_NEAR(view->GetComponent<MeshRenderer>()->material()->mainTextureScale.y, 2 * length + 30, 0.6f);

    ASSERT_TRUE(Land(head));
    StepSeconds(1.2f);
    // Sagging: the middle of the rope hangs below the straight line by the full curve.
    const auto& vertices = view->tubeRenderer->TubeMesh()->Data().vertices;
    ASSERT_EQ(Rings(*view), static_cast<std::size_t>(RopeView::kPercision));
    // Averaging the vertices of ring 20 cancels the tube's radius and leaves the height of its
    // centre line.
    float middleHeight = 0;
    for (int j = 0; j < view->tubeRenderer->_sides; ++j)
        middleHeight += view->GetTransform().TransformPoint(vertices[static_cast<std::size_t>(20 * view->tubeRenderer->_sides + j)]).y;
    middleHeight /= static_cast<float>(view->tubeRenderer->_sides);
    const float straightHeight =
        platform::Lerp(head->AmmoMeshLocal()->Position(), level.HandPosition(), 20.0f / 39.0f).y;
    const float sag = Controller().SaggingCurve().Evaluate(20.0f / 39.0f);
    EXPECT_NEAR(middleHeight, straightHeight + sag, 0.05f);

    // The second shot pulls the rope straight between two heads, which takes just a ring at either
    // end.
    Fire({0, 2.4f, 12});
    Step(2);
    EXPECT_EQ(Rings(*view), 2u);
}

// Held, the rope tapers toward the hand under the eye; between two rope heads it is even.
TEST_F(RopeView_, TapersToTheHandUntilTheTrailRopeTakesTheHandEnd) {
    level.MakeWall("Wall", {0, 1.4f, 12});
    Fire({0, 1.4f, 12});
    RopeView* view = RopeController::CurrentRopeView();
    TubeRenderer& tube = *view->tubeRenderer;
    // Unequal radii with the flag on give a real taper, so the flag can be false below only if the
    // second shot cleared it.
    tube._radiusOne = 0.05f;
    tube._radiusTwo = 0.01f;
    tube._useTwoRadii = true;
    Fire({0, 2.4f, 12});
    EXPECT_FALSE(tube._useTwoRadii);
}

TEST_F(RopeView_, AViewWhoseEndIsDestroyedDeactivatesItself) {
    level.MakeWall("Wall", {0, 1.4f, 12});
    Rope* head = Fire({0, 1.4f, 12});
    RopeView* view = RopeController::CurrentRopeView();
    Step(2);
    // The view loses its rope-head end here; the frames that follow give it time to notice.
    world.Destroy(&head->AmmoMeshLocal()->Object());
    Step(2);
    EXPECT_FALSE(view->Object().ActiveSelf());
}

TEST_F(RopeView_, HidingStopsDrawingAndIsHarmlessTwiceOrBeforeItsEnds) {
    RopeView* spare = Controller().GetRope();
    spare->DisableRope();  // not given its ends yet: nothing happens
    EXPECT_TRUE(spare->Enabled());
    EXPECT_TRUE(spare->tubeRenderer->Enabled());

    level.MakeWall("Wall", {0, 1.4f, 12});
    Fire({0, 1.4f, 12});
    RopeView* view = RopeController::CurrentRopeView();
    Step(2);
    view->DisableRope();
    view->DisableRope();
    EXPECT_FALSE(view->Enabled());
    EXPECT_FALSE(view->tubeRenderer->Enabled());
    EXPECT_TRUE(view->Object().ActiveSelf());  // its object stays, never reused
}

}  // namespace
