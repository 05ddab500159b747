/*
 * Tests a single Pool without the manager. Populate sets the template and adds inactive copies to
 * the idle stack; Spawn takes the top one, places it, activates it and tells its IPoolable
 * components, and first adds five copies if the stack is empty. Despawn deactivates the instance,
 * tells it and pushes it back, moving it under the holder if SetParent has set one. PoolProbe
 * records these calls with the object's state, which lets the tests check their order.
 */
#include "FxFixture.h"

#include "fx/Pool.h"
#include "platform/scene/World.h"

#include <algorithm>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::FxFixture;
using tethrix::testing::PoolProbe;

namespace {

// Compares each axis with a small tolerance, since positions that pass through parent transforms
// pick up rounding.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_LT(Angle(actual, expected), 0.01f);
}

class PoolTest : public FxFixture {
protected:
    bool IsIdle(const Pool& p, SceneObject* o) const {
        // The idle list stores handles, so the pointer is wrapped in one before the search.
        return std::find(p.Idle().begin(), p.Idle().end(), Handle<SceneObject>(o)) != p.Idle().end();
    }
    Pool pool;
};

TEST_F(PoolTest, SpawnOnAnEmptyPoolMakesFiveAtTheRequestAndHandsOutTheLastMade) {
    SceneObject* crate = MakeTemplate("Crate");
    // An amount of 0 sets the template without making copies, so the first Spawn has to grow the
    // pool.
    pool.Populate(crate, 0, vec::Zero, kIdentity, nullptr);
    ASSERT_TRUE(pool.Idle().empty());

    const Vector3 at{4, 1, -2};
    const Quaternion turned = Euler(0, 30, 0);
    SceneObject* out = pool.Spawn(at, turned, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, crate);
    EXPECT_EQ(CountNamed("Crate"), 6);  // the template and five copies
    ASSERT_EQ(pool.Idle().size(), 4u);
    EXPECT_FALSE(IsIdle(pool, out));
    EXPECT_TRUE(out->ActiveSelf());
    for (const auto& idle : pool.Idle()) {
        EXPECT_FALSE(idle->ActiveSelf());
        // Growth uses the placement of the request that caused it, so even the copies left idle
        // sit there.
        ExpectNear(idle->GetTransform().Position(), at);
        ExpectSameRotation(idle->GetTransform().Rotation(), turned);
    }

    // The next four come from the stack; the one after grows the pool again.
    for (int i = 0; i < 4; ++i) pool.Spawn(at, turned, nullptr);
    EXPECT_TRUE(pool.Idle().empty());
    EXPECT_EQ(CountNamed("Crate"), 6);
    // The sixth request: the first five used up the first batch, so five more copies are made, and
    // 6 + 5 gives 11 objects with the template.
    pool.Spawn(at, turned, nullptr);
    EXPECT_EQ(pool.Idle().size(), 4u);
    EXPECT_EQ(CountNamed("Crate"), 11);
}

TEST_F(PoolTest, PopulateWithNoAmountOnlyReplacesTheTemplate) {
    for (int amount : {0, -3}) {
        SCOPED_TRACE(amount);
        Pool p;
        SceneObject* first = MakeTemplate("First");
        SceneObject* second = MakeTemplate("Second");
        p.Populate(first, 2, vec::Zero, kIdentity, nullptr);
        // Taken before the second Populate, to show that replacing the template neither makes new
        // objects nor removes the old copies.
        const int objects = static_cast<int>(world.Objects().size());

        Pool& same = p.Populate(second, amount, vec::Zero, kIdentity, nullptr);
        EXPECT_EQ(&same, &p);
        EXPECT_EQ(p.Prefab(), second);
        EXPECT_EQ(p.Idle().size(), 2u);
        EXPECT_EQ(static_cast<int>(world.Objects().size()), objects);

        // Copies of the old template are still handed out; growth copies the new one.
        EXPECT_EQ(p.Spawn(vec::Zero, kIdentity, nullptr)->Name(), "First");
        EXPECT_EQ(p.Spawn(vec::Zero, kIdentity, nullptr)->Name(), "First");
        // The two old copies are gone from the stack, so this request grows the pool from the new
        // template.
        EXPECT_EQ(p.Spawn(vec::Zero, kIdentity, nullptr)->Name(), "Second");
    }
}

TEST_F(PoolTest, WithAParentSpawnSetsTheRotationInTheWorldAndThePositionUnderTheParent) {
    SceneObject* parent = Make("Hand");
    // The parent is moved, turned and scaled, so local and world values differ. A world yaw of 45
    // under a parent yaw of 90 needs a local yaw of -45, which a rotation set locally would miss.
    parent->GetTransform().SetPositionAndRotation({10, 0, 0}, Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    pool.Populate(MakeTemplate("Spark"), 1, vec::Zero, kIdentity, nullptr);

    const Vector3 local{1, 2, 3};
    const Quaternion world45 = Euler(0, 45, 0);
    SceneObject* out = pool.Spawn(local, world45, &parent->GetTransform());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetTransform().Parent(), &parent->GetTransform());
    ExpectNear(out->GetTransform().LocalPosition(), local);
    ExpectNear(out->GetTransform().Position(), parent->GetTransform().TransformPoint(local));
    ExpectSameRotation(out->GetTransform().Rotation(), world45);
}

TEST_F(PoolTest, GrowthWithAParentPlacesTheNewCopiesUnderTheHolderAtTheRequestedLocalPosition) {
    SceneObject* holder = Make("Holder");
    // With the holder at height 5, a local position of (1, 0, 0) is (1, 5, 0) in the world, so the
    // check below can tell the two apart.
    holder->GetTransform().SetPosition({0, 5, 0});
    pool.SetParent(&holder->GetTransform());
    pool.Populate(MakeTemplate("Spark"), 0, vec::Zero, kIdentity, nullptr);
    SceneObject* parent = Make("Hand");

    // Only the copy handed out goes under this parent; the other four stay with the holder.
    pool.Spawn({1, 0, 0}, kIdentity, &parent->GetTransform());
    ASSERT_EQ(pool.Idle().size(), 4u);
    for (const auto& idle : pool.Idle()) {
        EXPECT_EQ(idle->GetTransform().Parent(), &holder->GetTransform());
        ExpectNear(idle->GetTransform().LocalPosition(), {1, 0, 0});
    }
}

TEST_F(PoolTest, AnInstanceIsPlacedBeforeItWakesAndToldAfterwards) {
    pool.Populate(MakeTemplate("Spark"), 1, vec::Zero, kIdentity, nullptr);
    SceneObject* out = pool.Spawn({3, 0, 0}, kIdentity, nullptr);
    auto& calls = out->GetComponent<PoolProbe>()->calls;
    // Just two calls: making the copy has not enabled it, because it stays inactive until it is
    // spawned.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "enable");
    ExpectNear(calls[0].position, {3, 0, 0});  // a play-on-awake burst starts where the effect belongs
    EXPECT_EQ(calls[1].what, "spawn");
    EXPECT_TRUE(calls[1].active);

    pool.Despawn(*out);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].what, "despawn");
    // The object is already inactive when it is told of its return.
    EXPECT_FALSE(calls[2].active);
}

TEST_F(PoolTest, DespawnWithoutAHolderLeavesTheObjectWhereItIsDeactivated) {
    SceneObject* parent = Make("Hand");
    parent->GetTransform().SetPosition({0, 0, 7});
    pool.Populate(MakeTemplate("Spark"), 1, vec::Zero, kIdentity, nullptr);
    SceneObject* out = pool.Spawn({1, 0, 0}, kIdentity, &parent->GetTransform());

    pool.Despawn(*out);
    EXPECT_FALSE(out->ActiveSelf());
    EXPECT_EQ(out->GetTransform().Parent(), &parent->GetTransform());
    // The parent at z 7 plus the local (1, 0, 0).
    ExpectNear(out->GetTransform().Position(), {1, 0, 7});
    EXPECT_TRUE(IsIdle(pool, out));
}

TEST_F(PoolTest, DespawnWithAHolderKeepsTheWorldPlacementAndTheLastReturnedGoesOutFirst) {
    SceneObject* holder = Make("Holder");
    pool.SetParent(&holder->GetTransform());
    pool.Populate(MakeTemplate("Spark"), 2, vec::Zero, kIdentity, nullptr);
    SceneObject* a = pool.Spawn({1, 0, 0}, kIdentity, nullptr);
    SceneObject* b = pool.Spawn({2, 0, 0}, kIdentity, nullptr);
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);

    pool.Despawn(*b);
    // Returned last, so a is on top of the stack and goes out before b.
    pool.Despawn(*a);
    EXPECT_EQ(a->GetTransform().Parent(), &holder->GetTransform());
    ExpectNear(a->GetTransform().Position(), {1, 0, 0});
    EXPECT_EQ(pool.Spawn(vec::Zero, kIdentity, nullptr), a);
    EXPECT_EQ(pool.Spawn(vec::Zero, kIdentity, nullptr), b);
}

TEST_F(PoolTest, ASecondReturnIsIgnoredSoNoInstanceIsHandedOutTwice) {
    pool.Populate(MakeTemplate("Spark"), 2, vec::Zero, kIdentity, nullptr);
    SceneObject* out = pool.Spawn(vec::Zero, kIdentity, nullptr);
    pool.Despawn(*out);
    pool.Despawn(*out);
    // A second push would have made this 3.
    EXPECT_EQ(pool.Idle().size(), 2u);
    const auto& calls = out->GetComponent<PoolProbe>()->calls;
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const PoolProbe::Call& c) { return c.what == "despawn"; }), 1);
    EXPECT_EQ(log.Problems().size(), 1u);

    // With a double entry in the stack, these two requests would give the same object.
    SceneObject* first = pool.Spawn(vec::Zero, kIdentity, nullptr);
    SceneObject* second = pool.Spawn(vec::Zero, kIdentity, nullptr);
    EXPECT_NE(first, second);
}

TEST_F(PoolTest, AnIdleInstanceDestroyedElsewhereIsSkipped) {
    pool.Populate(MakeTemplate("Spark"), 2, vec::Zero, kIdentity, nullptr);
    // The back of the list is the top of the stack, the copy that the next Spawn would take.
    SceneObject* top = pool.Idle().back().Get();
    world.Destroy(top);
    // Lets the destruction take effect, so that the stack holds a handle to an object that is
    // gone.
    Step();
    SceneObject* out = pool.Spawn(vec::Zero, kIdentity, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->ActiveSelf());
    // The dead entry was dropped and the other copy handed out. Had the pool grown instead, four
    // would be idle.
    EXPECT_TRUE(pool.Idle().empty());
}

TEST_F(PoolTest, WithoutATemplateNothingIsMadeAndSpawnGivesNothing) {
    // The pool was never populated, so it has nothing to copy when it tries to grow; the caller
    // gets null and a problem is logged.
    EXPECT_EQ(pool.Spawn(vec::Zero, kIdentity, nullptr), nullptr);
    EXPECT_TRUE(pool.Idle().empty());
    EXPECT_FALSE(log.Problems().empty());
}

}  // namespace
