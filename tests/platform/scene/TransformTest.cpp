#include "platform/scene/World.h"
#include "support/TestWorld.h"

using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

using TransformTest = TestWorld;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, ChildrenFollowTheirParent) {
    Transform& p = Make("p")->GetTransform();
    Transform& c = Make("c", &p)->GetTransform();
    c.SetLocalPosition({0, 0, 1});
    p.SetPosition({1, 2, 3});
    p.SetEulerAngles({0, 90, 0});
    ExpectNear(c.Position(), {2, 2, 3});
    ExpectNear(c.Forward(), vec::Right);
    p.SetLocalScale({2, 2, 2});
    ExpectNear(c.Position(), {3, 2, 3});
    ExpectNear(c.InverseTransformPoint(c.Position()), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacement) {
    Transform& a = Make("a")->GetTransform();
    a.SetPosition({5, 0, 0});
    a.SetEulerAngles({0, 45, 0});
    Transform& b = Make("b")->GetTransform();
    b.SetPosition({1, 1, 1});
    b.SetEulerAngles({10, 0, 0});
    Quaternion before = b.Rotation();
    b.SetParent(&a);
    ExpectNear(b.Position(), {1, 1, 1});
    EXPECT_LT(Angle(b.Rotation(), before), 1e-3f);
    b.SetParent(nullptr, false);
    EXPECT_EQ(b.Parent(), nullptr);
}

TEST_F(TransformTest, FindWalksAPathOfNames) {
    Transform& root = Make("Player")->GetTransform();
    Transform& hand = Make("Hand", &root)->GetTransform();
    Transform& point = Make("AmmoPoint", &hand)->GetTransform();
    EXPECT_EQ(root.Find("Hand/AmmoPoint"), &point);
    EXPECT_EQ(root.Find("Hand/Missing"), nullptr);
    EXPECT_TRUE(point.IsChildOf(root));
}

TEST_F(TransformTest, VersionMovesWhenAnAncestorMoves) {
    Transform& p = Make("p")->GetTransform();
    Transform& c = Make("c", &p)->GetTransform();
    unsigned v = c.Version();
    p.SetPosition({0, 1, 0});
    EXPECT_NE(c.Version(), v);
}

// Changes that reach a grandchild while its caches are already stale still move
// its version on once anyone has read it, whatever was read in between.
TEST_F(TransformTest, RepeatedChangesReachEveryDescendantThatWasRead) {
    Transform& p = Make("p")->GetTransform();
    Transform& c = Make("c", &p)->GetTransform();
    Transform& g = Make("g", &c)->GetTransform();
    g.SetLocalPosition({0, 0, 1});
    unsigned seen = g.Version();
    p.SetPosition({1, 0, 0});
    p.SetPosition({2, 0, 0});  // nothing read between the two
    EXPECT_NE(g.Version(), seen);
    seen = g.Version();
    c.SetLocalPosition({0, 1, 0});  // g read, c not: c's change must still reach g
    EXPECT_NE(g.Version(), seen);
    seen = g.Version();
    ExpectNear(p.Position(), {2, 0, 0});  // only the root read
    p.SetPosition({3, 0, 0});
    EXPECT_NE(g.Version(), seen);
    ExpectNear(g.Position(), {3, 1, 1});
    // A world read of the grandchild alone leaves it up to date for the next change.
    p.SetPosition({4, 0, 0});
    ExpectNear(g.Position(), {4, 1, 1});
    p.SetEulerAngles({0, 90, 0});
    ExpectNear(g.Position(), {5, 1, 0});
    ExpectNear(g.InverseTransformPoint({5, 1, 0}), {0, 0, 0});
    // A child moved under a stale parent is reached by the parent's next change.
    Transform& other = Make("other")->GetTransform();
    c.SetLocalPosition({0, 2, 0});
    other.SetParent(&c, false);
    seen = other.Version();
    p.SetPosition({0, 0, 0});
    EXPECT_NE(other.Version(), seen);
}

}  // namespace
