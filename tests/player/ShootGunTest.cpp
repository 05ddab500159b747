/*
 * Taps at window pixels and checks when the launcher accepts a shot, where the shot flies and how
 * its stock of ready copies is used up and refilled. An accepted tap casts a ray and closes the
 * CanShoot gate for the reload, while the projectile leaves later, at the release frame of the
 * hand's throw animation. Tests therefore step about 0.3 s to see a projectile and 0.6 s to get
 * past the reload. Those concerned only with the stock call Shoot directly, without input or
 * animation.
 */
#include "player/ShootGun.h"

#include "flow/GameLoop.h"
#include "objects/InteractiveObject.h"
#include "platform/physics/RigidBody.h"
#include "player/LocalAmmoMesh.h"
#include "player/PlayerFixture.h"
#include "route/EnemyHandler.h"

#include <cmath>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::PlayerFixture;

namespace {

class ShootGunTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Centred at eye height straight ahead, so a tap with the default coordinates, the middle
        // of the frame, hits it.
        target = MakeBox("Target", {0, kEyeHeight, 10}, {2, 2, 1});
    }
    SceneObject* target = nullptr;
};

TEST_F(ShootGunTest, WakingSelectsTheRopeAndMakesTwentyReadyCopies) {
    EXPECT_EQ(gun->CurrentAmmoType(), AmmoType::Rope);
    EXPECT_EQ(gun->ReadyAmmoCount(), ShootGun::kPrewarmCount);
    EXPECT_TRUE(Fired().empty()) << "ready copies wait inactive";
    ASSERT_NE(player->CurrentAmmoView(), nullptr);
    EXPECT_TRUE(player->CurrentAmmoView()->GetTransform().IsChildOf(ammoPoint->GetTransform()));
    EXPECT_FLOAT_EQ(gun->RopeBreakDistance(), 24);
    EXPECT_FLOAT_EQ(gun->Force()->Value(), 30);
}

TEST_F(ShootGunTest, TheFirstTapStartsPlayAndTheSecondFires) {
    ASSERT_FALSE(GameLoop::Instance().IsStartedGame());
    TapAndStep();
    EXPECT_TRUE(GameLoop::Instance().IsStartedGame());
    EXPECT_TRUE(gun->CanShoot()) << "the starting tap takes no reload";
    // Longer than a throw needs to release, so a shot wrongly started by the first tap would show
    // up in the next check.
    StepSeconds(0.6f);
    EXPECT_TRUE(Fired().empty());

    TapAndStep();
    EXPECT_FALSE(gun->CanShoot());
    EXPECT_TRUE(Fired().empty()) << "the shot waits for the throw's release frame";
    StepSeconds(0.3f);
    const auto fired = Fired();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(gun->ReadyAmmoCount(), ShootGun::kPrewarmCount - 1);
    EXPECT_EQ(HapticCount(HapticKind::LightImpact), 1);
    const Vector3 velocity = fired[0]->Rigidbody()->Velocity();
    EXPECT_NEAR(Length(velocity), 30, 0.01f);
    // The hand sits to the right of and below the camera, so the path is slightly slanted. Of a
    // speed of 30, more than 29 along z allows about 15 degrees.
    EXPECT_GT(velocity.z, 29) << "aimed along the camera ray at the target ahead";
    EXPECT_TRUE(fired[0]->IsHoming());
    EXPECT_FALSE(player->CurrentAmmoView()->Object().ActiveSelf()) << "the hand is empty until the reload ends";
    // Brings the time since the tap to 0.6 s, past the 0.5 s reload that puts the model back in
    // the hand.
    StepSeconds(0.3f);
    EXPECT_TRUE(player->CurrentAmmoView()->Object().ActiveSelf());
}

struct GateCase {
    const char* name;
    int framesLater;  ///< between the frames that handle the two taps
    bool accepted;
};

class ReloadGateTest : public ShootGunTest, public ::testing::WithParamInterface<GateCase> {};

// A tap is handled in the input phase, before frame tasks resume: the first
// frame that can take a tap after the 0.5 s reload is the one after it ends.
TEST_P(ReloadGateTest, ASecondTapIsTakenOnlyOnceTheReloadIsOver) {
    StartPlay();
    TapAndStep();
    ASSERT_FALSE(gun->CanShoot());
    // TapAndStep adds the last frame, so the taps are handled exactly framesLater apart. At 60
    // frames a second the reload ends during frame 30, after that frame's input; a tap in frame 31
    // is taken, one in frame 18 (0.3 s) is not.
    Step(GetParam().framesLater - 1);
    TapAndStep();
    // Gives a second throw time to reach its release frame, so an accepted tap is visible as a
    // second projectile.
    StepSeconds(0.4f);
    EXPECT_EQ(Fired().size(), GetParam().accepted ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Taps, ReloadGateTest,
                         ::testing::Values(GateCase{"At0_3s", 18, false}, GateCase{"At0_5s", 31, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ShootGunTest, ATapOnNothingAfterATapInTheAirHomesOnTheObjectTouchedThen) {
    StartPlay();
    LinkPoint* ledge = MakeLinkPoint({0, 0, 1}, {0, kEyeHeight, 10});
    player->MoveToLinkPoint(ledge, 0);
    Step();
    ASSERT_FALSE(player->CanShoot());

    TapAndStep();  // at the target, in the air: the reload runs, nothing is thrown
    EXPECT_FALSE(gun->CanShoot());
    EXPECT_TRUE(gun->IsRaycastObject());
    EXPECT_EQ(gun->RaycastObject(), target);
    StepSeconds(0.6f);
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(gun->CanShoot());
    EXPECT_TRUE(player->CurrentAmmoView()->Object().ActiveSelf());

    StepSeconds(2.0f);  // the hop is over
    ASSERT_TRUE(player->CanShoot());
    // The point to home on is the target's position less the stored offset. It is worked out
    // before the next tap, because the launch gives up the remembered object.
    const Vector3 aimed = target->GetTransform().Position() - gun->Offset();
    TapAndStep(CenterX(), 5);  // at the empty sky
    // The tap's own ray points upwards, so the velocity check below can pass only if the launch
    // used the remembered point instead.
    EXPECT_GT(gun->Direction().y, 0.3f);
    StepSeconds(0.3f);
    const auto fired = Fired();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_FALSE(gun->IsRaycastObject()) << "the launch consumed the touched point";
    const Vector3 toAimed = Normalize(aimed - fired[0]->GetTransform().Position());
    EXPECT_GT(Dot(Normalize(fired[0]->Rigidbody()->Velocity()), toAimed), 0.999f);
    StepSeconds(0.5f);
    EXPECT_TRUE(fired[0]->IsHit()) << "it flew into the target";
    EXPECT_FALSE(fired[0]->IsHoming());
}

TEST_F(ShootGunTest, TheTwentyFirstShotAddsTenCopiesAndFiresTheFirstOfThem) {
    std::vector<Ammo*> firstTwenty;
    for (int i = 0; i < ShootGun::kPrewarmCount; ++i) {
        // NextAmmo is read before Shoot, which takes that copy off the front; the list then holds
        // the copies in the order they should be fired.
        firstTwenty.push_back(gun->NextAmmo());
        gun->Shoot();
    }
    EXPECT_EQ(gun->ReadyAmmoCount(), 0);
    EXPECT_EQ(Fired(), firstTwenty) << "fired front first";

    gun->Shoot();
    // With none left, ten copies are added and one is fired at once, leaving 9 ready and 20 + 10 =
    // 30 in the world.
    EXPECT_EQ(gun->ReadyAmmoCount(), ShootGun::kGrowCount - 1);
    const auto fired = Fired();
    ASSERT_EQ(fired.size(), 21u);
    // Fired lists active copies in creation order, so the last entry is the newest one in use.
    EXPECT_EQ(std::count(firstTwenty.begin(), firstTwenty.end(), fired.back()), 0) << "a new copy";
    EXPECT_EQ(world.FindAll<Ammo>(true).size(), 30u);
}

struct LastDeathCase {
    const char* name;
    bool reloadRunning;
    int shotsAfter;  ///< of two later taps, 0.6 s apart
};

class LastEnemyDeathTest : public ShootGunTest, public ::testing::WithParamInterface<LastDeathCase> {};

// The last death closes the gate, but the end of a running reload opens it again. Hence both later
// taps shoot in the first case, and neither does in the second, where no reload is pending.
TEST_P(LastEnemyDeathTest, TapsStopShootingUnlessAReloadReopensTheGate) {
    StartPlay();
    if (GetParam().reloadRunning) {
        TapAndStep();
        StepSeconds(0.2f);
    }
    // The shot from the tap above has already left by now, so it is part of this count and the
    // difference covers only the later taps.
    const std::size_t before = Fired().size();
    EnemyHandler::Instance().OnAllActorsDead.Raise();
    StepSeconds(0.4f);
    for (int i = 0; i < 2; ++i) {
        TapAndStep();
        StepSeconds(0.6f);
    }
    EXPECT_EQ(static_cast<int>(Fired().size() - before), GetParam().shotsAfter);
}

INSTANTIATE_TEST_SUITE_P(Gate, LastEnemyDeathTest,
                         ::testing::Values(LastDeathCase{"DuringAReload", true, 2},
                                           LastDeathCase{"WithTheGateOpen", false, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ShootGunTest, SelectingATypeAgainReplacesTheReadyCopiesAndTheHandModel) {
    std::vector<Ammo*> before = world.FindAll<Ammo>(true);
    LocalAmmoMesh* oldView = player->CurrentAmmoView();
    gun->SetAmmo(AmmoType::Rope);
    // The old copies are gone only after a frame, so the world is counted after this Step: exactly
    // twenty, none of them from before.
    Step();
    EXPECT_EQ(gun->ReadyAmmoCount(), ShootGun::kPrewarmCount);
    EXPECT_EQ(world.FindAll<Ammo>(true).size(), static_cast<std::size_t>(ShootGun::kPrewarmCount));
    for (Ammo* ammo : world.FindAll<Ammo>(true)) EXPECT_EQ(std::count(before.begin(), before.end(), ammo), 0);
    EXPECT_NE(player->CurrentAmmoView(), oldView);
}

// Selecting a missing type still drops the earlier selection: the ready rope copies are gone, so
// Shoot has nothing to fire.
TEST_F(ShootGunTest, ATypeTheContainerLacksSelectsNothing) {
    gun->SetAmmo(AmmoType::Axe);
    EXPECT_TRUE(log.Contains("ShootGun: the ammunition container has no Axe"));
    EXPECT_EQ(gun->ReadyAmmoCount(), 0);
    gun->Shoot();
    EXPECT_TRUE(Fired().empty());
}

TEST_F(ShootGunTest, TouchingAnObjectInReachLetsTheNextHeadRopeNotBreak) {
    SceneObject* child = MakeBox("Crate", {0, kEyeHeight, 8}, {1, 1, 1});
    auto* interactive = target->AddComponent<InteractiveObject>();
    // The crate keeps its world position, in front of the target, so the ray meets it first while
    // the InteractiveObject is found on its parent.
    child->GetTransform().SetParent(&target->GetTransform(), true);
    StartPlay();
    // The inactive case runs first, so the flag cannot be left over from an earlier touch in
    // reach.
    for (bool inReach : {false, true}) {
        interactive->IsActive = inReach;
        TapAndStep();
        EXPECT_EQ(gun->RaycastObject(), child) << "the collider's own object is remembered";
        EXPECT_EQ(gun->InfinitiBreakRopeDistance(), inReach) << "found on the collider's parent";
        EXPECT_FALSE(gun->InfinitiBreakRopeDistance()) << "reading clears it";
        StepSeconds(0.6f);
    }
}

}  // namespace
