/*
 * Runs a patrol in a real world and counts the waypoints it reports. The patrol sits on the same
 * object as an agent, and its OnWaypointReached event passes the index of each point reached. The
 * mesh comes from a marked box collider, so each test sets up its objects, calls Rebuild and then
 * lets time run.
 */
#include "platform/navigation/NavPatrol.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <vector>

namespace tethrix::platform {
namespace {

class NavPatrolTest : public testing::TestWorld {
protected:
    NavPatrolTest() {
        world.AddSubsystem<PhysicsWorld>(world);
        nav = &world.AddSubsystem<NavigationSystem>(world);
        SceneObject* ground = Make("Ground");
        ground->AddComponent<NavMeshSurface>();
        // The box is 1 high and centred at -0.5, which puts its top at y 0, where the waypoints
        // are.
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    }

    SceneObject* Point(const char* name, const Vector3& at) {
        SceneObject* p = Make(name);
        p->GetTransform().SetPosition(at);
        return p;
    }

    NavigationSystem* nav = nullptr;
};

TEST_F(NavPatrolTest, WalksItsWaypointsInOrderAndRoundAgain) {
    std::vector<Handle<SceneObject>> points = {Point("A", {5, 0, 0}), Point("B", {5, 0, 5}), Point("C", {-5, 0, 5})};
    SceneObject* walker = Make("Walker");
    walker->AddComponent<NavMeshAgent>()->speed = 6;
    auto* patrol = walker->AddComponent<NavPatrol>();
    patrol->waypoints = points;
    ASSERT_TRUE(nav->Rebuild());

    std::vector<int> reached;
    patrol->OnWaypointReached.Add([&](int i) { reached.push_back(i); });
    // A round from A over B and C back to A is 5 + 10 + 11.2 units, under 5 seconds at speed 6;
    // the rest is for the way to A, turning and braking.
    StepSeconds(14);
    ASSERT_GE(reached.size(), 4u);
    // Just the first four are compared, since the patrol may have gone further by now. The 0 after
    // 2 shows the wrap-around.
    EXPECT_EQ((std::vector<int>(reached.begin(), reached.begin() + 4)), (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(NavPatrolTest, StopsAtTheLastWaypointWhenNotLooping) {
    SceneObject* walker = Make("Walker");
    walker->AddComponent<NavMeshAgent>()->speed = 6;
    auto* patrol = walker->AddComponent<NavPatrol>();
    patrol->waypoints = {Point("A", {3, 0, 0}), Point("B", {3, 0, 3})};
    patrol->loop = false;
    ASSERT_TRUE(nav->Rebuild());
    int reached = 0;
    patrol->OnWaypointReached.Add([&](int) { ++reached; });
    StepSeconds(8);
    // Exactly two, long after arrival: standing on the last point must not report it again.
    EXPECT_EQ(reached, 2);
    EXPECT_NEAR(Distance(walker->GetTransform().Position(), {3, 0, 3}), 0.0f, 0.4f);
}

}  // namespace
}  // namespace tethrix::platform
