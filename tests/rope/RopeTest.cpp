#include "objects/InteractiveObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ragdoll/MuscleRelay.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/render/Camera.h"
#include "rope/IClearAmmoMesh.h"
#include "rope/IParent.h"
#include "rope/RopeFixture.h"

#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::RopeFixture;
using tethrix::testing::TestPullable;

namespace {

/// Names where a stuck rope model should hang.
class TestMeshParent : public Component, public IParent {
public:
    Transform* meshParent() override { return hangHere ? &hangHere->GetTransform() : nullptr; }
    Handle<SceneObject> hangHere;
};

/// Keeps the rope models stuck into it.
class TestCleaner : public Component, public IClearAmmoMesh {
public:
    void AddAmmoMesh(Transform& mesh) override { meshes.push_back(&mesh); }
    std::vector<Transform*> meshes;
};

using Rope_ = RopeFixture;

TEST_F(Rope_, ALandedRopeSticksAndLeavesAMagneticPointAtTheContact) {
    TestPullable* thing = level.MakePullable("Thing", {0, 1.4f, 8});
    int endPaths = 0;
    Rope* rope = Fire({0, 1.4f, 8});
    rope->OnEndPath.Add([&] { ++endPaths; });
    haptics.Clear();
    ASSERT_TRUE(Land(rope));
    Step(5);

    EXPECT_EQ(endPaths, 1);
    EXPECT_TRUE(rope->HaveMagneticObject());
    EXPECT_EQ(rope->MagneticObject(), thing);
    EXPECT_EQ(rope->TransformObject(), &thing->GetTransform());
    EXPECT_TRUE(rope->Rigidbody()->isKinematic);
    EXPECT_FALSE(rope->GetCollider()->Enabled());

    // The thing was told once where the rope is, relative to its own position at impact.
    ASSERT_EQ(thing->hooks.size(), 1u);
    EXPECT_EQ(thing->hooks[0].Transform(), &thing->GetTransform());

    SceneObject* point = rope->MagneticPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Name(), "Magnetic Point");
    EXPECT_EQ(point->GetTransform().Parent(), &thing->GetTransform());
    // On the box's near face (the box was knocked back a little since).
    EXPECT_NEAR(thing->GetTransform().InverseTransformPoint(point->GetTransform().Position()).z, -0.4f, 0.1f);
    EXPECT_EQ(rope->CurrentMagneticData().to(), &point->GetTransform());
    EXPECT_EQ(rope->CurrentMagneticData().Parent(), &thing->GetTransform());
    EXPECT_EQ(rope->CurrentMagneticData().part(), thing->GetComponent<RigidBody>());

    // The head faces world right, its up along the contact normal, 0.2 off the surface, under the thing.
    Transform* head = rope->AmmoMeshLocal();
    EXPECT_EQ(head->Parent(), &thing->GetTransform());
    EXPECT_NEAR(Dot(head->Forward(), vec::Right), 1.0f, 1e-3f);
    EXPECT_NEAR(Dot(head->Up(), vec::Back), 1.0f, 0.05f);

    EXPECT_EQ(haptics.Entries().size(), 1u);
    EXPECT_EQ(haptics.Entries()[0].kind, HapticKind::LightImpact);

    // Dust at the contact, one unit toward the camera holder.
    bool dust = false;
    for (DustParticle* d : world.FindAll<DustParticle>())
        dust |= Distance(d->GetTransform().Position(),
                         platform::MoveTowards(rope->CurrentMagneticData().contantPoint(),
                                               level.cameraHolder->GetTransform().Position(), 1.0f)) < 0.1f;
    EXPECT_TRUE(dust);

    // The head rides along with what it hit.
    const Vector3 offset = head->Position() - thing->GetTransform().Position();
    thing->GetTransform().SetPosition({3, 2, 9});
    EXPECT_NEAR(Distance(head->Position() - thing->GetTransform().Position(), offset), 0.0f, 1e-4f);
}

TEST_F(Rope_, OnlyAHeadRopeHooksWhileItsTrailRopeIsStillInHand) {
    // A route point hooked by a head rope pulls the player; hooked by a trail rope it never does.
    TestPullable* a = level.MakePullable("A", {-2, 1.4f, 7});
    TestPullable* b = level.MakePullable("B", {2, 1.4f, 7});
    ASSERT_TRUE(Land(Fire({-2, 1.4f, 7})));
    EXPECT_FALSE(Controller().IsTrailRopeInHand());
    ASSERT_TRUE(Land(Fire({2, 1.4f, 7})));
    EXPECT_EQ(a->trailRopeInHandAtHook, std::vector<int>{1});
    EXPECT_EQ(b->trailRopeInHandAtHook, std::vector<int>{0});
}

// Where a landed head model hangs, by what the hit collider carries.
struct HangCase {
    const char* name;
    bool muscleRelay;
    bool meshParent;
    const char* expectedParent;
};

class RopeHang : public RopeFixture, public ::testing::WithParamInterface<HangCase> {};

TEST_P(RopeHang, TheHeadModelHangsUnderTheRightObject) {
    const HangCase c = GetParam();
    TestPullable* thing = level.MakePullable("Thing", {0, 1.4f, 8});
    SceneObject* meshParent = Make("MeshParent", &thing->GetTransform());
    SceneObject* bone = Make("Bone");
    bone->GetTransform().SetPosition({0, 1.4f, 8});
    if (c.meshParent) thing->Object().AddComponent<TestMeshParent>()->hangHere = meshParent;
    if (c.muscleRelay) {
        auto* puppet = Make("Puppet")->AddComponent<Puppet>();
        Muscle muscle;
        muscle.name = "Hand";
        muscle.rigidbody = thing->GetComponent<RigidBody>();
        muscle.target = bone;
        puppet->muscles.push_back(muscle);
        auto* relay = thing->Object().AddComponent<MuscleRelay>();
        relay->puppet = puppet;
        relay->muscleIndex = 0;
    }
    auto* cleaner = thing->Object().AddComponent<TestCleaner>();
    Rope* rope = Fire({0, 1.4f, 8});
    ASSERT_TRUE(Land(rope));
    ASSERT_NE(rope->AmmoMeshLocal()->Parent(), nullptr);
    EXPECT_EQ(rope->AmmoMeshLocal()->Parent()->Object().Name(), c.expectedParent);
    EXPECT_EQ(cleaner->meshes, (std::vector<Transform*>{rope->AmmoMeshLocal()}));
}

INSTANTIATE_TEST_SUITE_P(ByWhatTheColliderCarries, RopeHang,
                         ::testing::Values(HangCase{"Nothing", false, false, "Thing"},
                                           HangCase{"MeshParent", false, true, "MeshParent"},
                                           HangCase{"MuscleRelay", true, false, "Bone"},
                                           HangCase{"MuscleRelayAndMeshParent", true, true, "MeshParent"}),
                         [](const ::testing::TestParamInfo<HangCase>& param) { return std::string(param.param.name); });

TEST_F(Rope_, AHeadRopeStretchedBeyondItsBreakDistanceBreaks) {
    TestPullable* far = level.MakePullable("Far", {0, 1.4f, 40});
    Rope* rope = Fire({0, 1.4f, 40});
    EXPECT_FLOAT_EQ(rope->RopeBreakDistance(), 24.0f);
    RopeView* view = RopeController::CurrentRopeView();
    ASSERT_TRUE(StepUntil([&] { return rope->IsDisabled(); }));
    EXPECT_NEAR(Distance(rope->AmmoMeshLocal()->Position(), level.HandPosition()), 24.0f, 0.6f);
    EXPECT_FALSE(view->Enabled());
    EXPECT_TRUE(RopeController::IsHead());
    EXPECT_FALSE(Controller().headRope);

    // It still sticks, but hooks nothing.
    ASSERT_TRUE(Land(rope));
    EXPECT_FALSE(rope->HaveMagneticObject());
    EXPECT_TRUE(far->hooks.empty());
    EXPECT_NE(rope->MagneticPoint(), nullptr);
}

TEST_F(Rope_, AHeadRopeAfterATapOnAnActiveObjectNeverBreaksOnce) {
    // A tap through the screen centre onto an interactive object within reach.
    auto& input = InputSystem::Install(world);
    SceneObject* cameraObject = Make("Camera");
    cameraObject->GetTransform().SetPosition({0, 1.4f, 0});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->isMain = true;
    SceneObject* target = level.MakeWall("Crate", {0, 1.4f, 40}, {2, 2, 2});
    target->AddComponent<InteractiveObject>();
    const Vector3 onScreen = camera->WorldToScreenPoint(target->GetTransform().Position());
    input.InjectPointerMove(onScreen.x, static_cast<float>(camera->PixelHeight()) - onScreen.y);
    GameLoop::Instance().StartGame();
    Step();
    target->GetComponent<InteractiveObject>()->IsActive = true;
    level.shootGun->OnPointerDown({});
    Rope* unbreakable = Fire({0, 1.4f, 40});
    EXPECT_FLOAT_EQ(unbreakable->RopeBreakDistance(), 999.0f);
    ASSERT_TRUE(Land(unbreakable));
    EXPECT_FALSE(unbreakable->IsDisabled());
    EXPECT_FALSE(RopeController::IsHead());

    Rope* trail = Fire({0.5f, 1.9f, 40});
    EXPECT_FLOAT_EQ(trail->RopeBreakDistance(), 24.0f);  // the exception is for head ropes only
    ASSERT_TRUE(Land(trail));
    StepSeconds(0.5f);
    Rope* nextHead = Fire({0, 1.4f, 40});
    EXPECT_TRUE(nextHead->IsHead());
    EXPECT_FLOAT_EQ(nextHead->RopeBreakDistance(), 24.0f);
}

TEST_F(Rope_, ATrailRopeTooFarFromItsHeadHidesThePairsView) {
    level.MakeWall("Near", {0, 1.4f, 3});
    level.MakeWall("Behind", {0, 1.4f, -30});
    ASSERT_TRUE(Land(Fire({0, 1.4f, 3})));
    RopeView* view = RopeController::CurrentRopeView();
    Rope* trail = Fire({0, 1.4f, -30});
    ASSERT_TRUE(StepUntil([&] { return trail->IsDisabled(); }));
    EXPECT_FALSE(view->Enabled());
    ASSERT_TRUE(Land(trail));
    EXPECT_FALSE(trail->HaveMagneticObject());
}

TEST_F(Rope_, FiringTheTrailRopeEndsTheHeadRopesBreakCheck) {
    level.MakeWall("Near", {0, 1.4f, 5});
    Rope* head = Fire({0, 1.4f, 5});
    ASSERT_TRUE(Land(head));
    ASSERT_TRUE(Land(Fire({0, 2.2f, 5})));
    // The player walks far away: the pair is no longer stretched to the hand.
    level.player->GetTransform().SetPosition({0, 0, -40});
    Step(3);
    EXPECT_FALSE(head->IsDisabled());
}

TEST_F(Rope_, AHeadRopeLetGoByTheControllerDoesNotBreakTheNextPair) {
    level.MakeWall("Behind", {0, 1.4f, -10});
    level.MakeWall("Ahead", {0, 1.4f, 10});
    Rope* stale = Fire({0, 1.4f, -10});
    ASSERT_TRUE(Land(stale));
    Controller().ClearMainRope();  // the player landed from a hop
    StepSeconds(0.5f);
    Rope* head = Fire({0, 1.4f, 10});
    RopeView* view = RopeController::CurrentRopeView();
    ASSERT_TRUE(Land(head));
    // Far from the first head rope, close to the second.
    level.player->GetTransform().SetPosition({0, 0, 16});
    Step(3);
    EXPECT_FALSE(stale->IsDisabled());
    EXPECT_FALSE(head->IsDisabled());
    EXPECT_TRUE(view->Enabled());
    EXPECT_EQ(Controller().headRope.Get(), head);
}

}  // namespace

namespace {

// A head rope that broke is let go by the controller; when it lands after a
// newer head rope was fired, the newer one is still the rope in hand, and a
// route point it hooks still makes the player hop.
TEST_F(Rope_, ABrokenHeadRopeLandingLateLeavesTheNewerHeadRopeInHand) {
    level.MakeWall("Far", {-3, 1.4f, 40}, {4, 4, 0.4f});
    TestPullable* ledge = level.MakePullable("Ledge", {3, 1.4f, 21});
    Rope* broken = Fire({-3, 1.4f, 40});
    ASSERT_TRUE(StepUntil([&] { return broken->IsDisabled(); }));
    StepSeconds(0.1f);
    Rope* head = Fire({3, 1.4f, 21});
    ASSERT_TRUE(head->IsHead());
    ASSERT_TRUE(Land(broken));
    EXPECT_FALSE(head->IsConnected()) << "the broken rope lands first";
    EXPECT_TRUE(Controller().IsTrailRopeInHand());
    ASSERT_TRUE(Land(head));
    EXPECT_EQ(ledge->trailRopeInHandAtHook, std::vector<int>{1});
    EXPECT_FALSE(Controller().IsTrailRopeInHand());
}

}  // namespace
