// Body parts pulled by real ropes fired from the launcher.

#include "BodyPartFixture.h"

#include "bodyparts/HeadPart.h"
#include "bodyparts/HipBodyPart.h"
#include "rope/Rope.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

// The enemy is built in the constructor, 10 units down the z axis, which leaves the ropes a
// distance to fly.
class RopePullTest : public BodyPartFixture {
protected:
    RopePullTest() {
        MakeEnemy(200, [this] { hipPart = AddPart<HipBodyPart>(platform::kHips); }, {0, 0, 10});
    }

    // Copes with a shot that produced no rope by returning false, and gives a flying rope four
    // seconds to connect.
    bool Land(Rope* rope) {
        return rope && StepUntil([rope] { return rope->IsConnected(); }, 4.0f);
    }

    HipBodyPart* hipPart = nullptr;
};

// The first rope alone only marks the hip as hooked. The pull starts when the second one lands,
// with no direct call to Magnetic.
TEST_F(RopePullTest, AHeadRopeOnTheHipAndATrailRopeOnAWallDragTheEnemyToTheWall) {
    level.MakeWall("Wall", {-6, 1.4f, 4}, {1, 3, 1});
    int hooked = 0;
    hipPart->OnInitMagnetic.Add([&](BodyPart*) { ++hooked; });
    ASSERT_TRUE(Land(level.Fire(Body(platform::kHips)->Position())));
    EXPECT_EQ(hooked, 1);
    ASSERT_TRUE(Land(level.Fire({-5.4f, 1.4f, 4})));
    EXPECT_FALSE(humanoid.puppet->IsAlive()) << "the pair is connected: the enemy goes limp";

    ASSERT_TRUE(StepUntil([&] { return actor->Health() < 200; }, 5.0f));
    EXPECT_FLOAT_EQ(actor->Health(), 100);
    EXPECT_TRUE(humanoid.puppet->IsAlive());
    EXPECT_LT(Body(platform::kHips)->Position().z, 9.0f) << "dragged toward the wall";
    // The wall lies to the side as well as nearer, so movement along both axes shows that the drag
    // aimed at it.
    EXPECT_LT(Body(platform::kHips)->Position().x, -1.0f);
}

}  // namespace
}  // namespace tethrix::testing
