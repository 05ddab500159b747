/*
 * Drives a player built in code through damage, death, hops between route points, look limits and
 * walks between waves. PlayerFixture builds the rig, PlayerTest then attaches a Listener that
 * records the events, and PlayerWaveTest adds a navigation floor and two waves before the rig
 * exists. In the wave tests StartGame activates the start wave, which finishes at once and
 * announces the next one, and that sends the player walking to the next stand. The effects spread
 * over several frames, so the number of frames stepped before a check matters.
 */
#include "player/Player.h"

#include "flow/GameLoop.h"
#include "platform/navigation/NavTestGeometry.h"
#include "platform/navigation/NavigationSystem.h"
#include "player/PlayerFixture.h"
#include "route/StartWave.h"
#include "route/Wave.h"
#include "route/WaveController.h"

#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::PlayerFixture;

namespace {

/// Counts what the player and the game loop announce.
struct Listener : Component {
    int damage = 0, dead = 0, lost = 0;
    // Points are kept in order of arrival, so a test can check both which point was announced and
    // how often.
    std::vector<Handle<LinkPoint>> setLinkPoints, leftLinkPoints;
    // Called once the rig is complete and has run a frame, so events raised while it was being
    // built are not counted and every count starts from zero.
    void Listen(Player& player) {
        player.OnGetDamage.Add(this, [this] { ++damage; });
        player.OnDead.Add(this, [this] { ++dead; });
        player.OnSetLinkPoint.Add(this, [this](Handle<LinkPoint> p) { setLinkPoints.push_back(p); });
        player.OnGetOffLinkPoint.Add(this, [this](Handle<LinkPoint> p) { leftLinkPoints.push_back(p); });
        GameLoop::Instance().OnLoseGame.Add(this, [this] { ++lost; });
    }
};

class PlayerTest : public PlayerFixture {
protected:
    // The base SetUp has to come first: `player` is null until it has built the rig.
    void SetUp() override {
        PlayerFixture::SetUp();
        listener = Make("listener")->AddComponent<Listener>();
        listener->Listen(*player);
    }
    // Counts only entries flagged as vibrations; the fixture's HapticCount skips exactly those and
    // counts the impacts.
    int Vibrations() const {
        int n = 0;
        for (const auto& entry : haptics.Entries()) n += entry.vibration;
        return n;
    }
    Listener* listener = nullptr;
};

TEST_F(PlayerTest, WakingMakesTheRotationTargetAndKeepsTheParent) {
    ASSERT_NE(player->RotateTemp(), nullptr);
    EXPECT_EQ(player->RotateTemp()->Name(), "tempRotate");
    EXPECT_EQ(&player->AmmoHandPoint(), &ammoPoint->GetTransform());
    EXPECT_EQ(&player->RotateDeadObject(), &holder->GetTransform());
    EXPECT_FLOAT_EQ(player->Health(), 100);
    EXPECT_TRUE(player->CanShoot());
}

TEST_F(PlayerTest, AHitTakesHealthShakesAndVibrates) {
    player->Hit(30);
    EXPECT_FLOAT_EQ(player->Health(), 70);
    EXPECT_EQ(listener->damage, 1);
    EXPECT_EQ(Vibrations(), 1);
    // The shaker sits on the camera object, which is child 0 because the fixture makes it under
    // the holder before the hand. Swapping those two would make this lookup miss it.
    EXPECT_TRUE(holder->GetTransform().Children()[0]->Object().GetComponent<CameraShake>()->IsShaking());
    EXPECT_FALSE(player->IsDead());
}

struct DeathCase {
    const char* name;
    // Health meant to remain after the blow, not before it; the test adds the blow on top.
    float healthLeft;
    bool dies;
};

class PlayerDeathTest : public PlayerTest, public ::testing::WithParamInterface<DeathCase> {};

// A hit that leaves 0.1 or less kills, and death then sets the health to 0. With 0.1 left over,
// the player starts at 0.1078125, takes 0.0078125 and ends at 0 instead of 0.1; with 0.11 left
// over it lives and keeps 0.11.
TEST_P(PlayerDeathTest, DiesAtATenthOfAPointOrLessAndLosesTheLevel) {
    // 1/128 keeps the sum exact in floats, so the hit leaves exactly healthLeft.
    constexpr float kBlow = 1.0f / 128;
    player->health = GetParam().healthLeft + kBlow;
    player->Hit(kBlow);
    ASSERT_FLOAT_EQ(player->health, GetParam().dies ? 0 : GetParam().healthLeft);
    EXPECT_EQ(player->IsDead(), GetParam().dies);
    EXPECT_EQ(listener->dead, GetParam().dies ? 1 : 0);
    EXPECT_EQ(listener->lost, GetParam().dies ? 1 : 0);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Health, PlayerDeathTest,
                         ::testing::Values(DeathCase{"ExactlyATenth", Player::kDeadHealth, true},
                                           DeathCase{"JustAbove", 0.11f, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Health goes 30, 15, 0. The second blow kills, so the third is ignored and the damage count stays
// at 2, while the death and the lost level are each announced once.
TEST_F(PlayerTest, TwoHitsInOneFrameKillOnceAndTheDeadTakeNoMoreHits) {
    player->health = 30;
    player->Hit(15);
    player->Hit(15);
    player->Hit(15);
    EXPECT_TRUE(player->IsDead());
    EXPECT_FLOAT_EQ(player->Health(), 0);
    EXPECT_EQ(listener->damage, 2);
    EXPECT_EQ(listener->dead, 1);
    EXPECT_EQ(listener->lost, 1);
    StepSeconds(0.6f);
    // The tip backwards is a negative pitch, and angles are read back in the range 0 to 360, so
    // minus 45 shows as 315. It is animated, hence the wait before the check.
    EXPECT_NEAR(holder->GetTransform().LocalEulerAngles().x, 315, 0.5f) << "the camera holder tips 45 degrees";
}

TEST_F(PlayerTest, AHopLiftsThePlayerOntoTheRoutePointAndHitsMissMeanwhile) {
    LinkPoint* ledge = MakeLinkPoint({0, 0, 3}, {0, kEyeHeight, 10});
    player->MoveToLinkPoint(ledge, 0);
    // The route point is announced inside the call itself, before any frame has run and before the
    // hop is under way.
    ASSERT_EQ(listener->setLinkPoints.size(), 1u);
    EXPECT_EQ(listener->setLinkPoints[0], ledge);
    Step(10);
    ASSERT_TRUE(mover->IsMove());
    EXPECT_FALSE(player->CanShoot());
    EXPECT_EQ(animator->CurrentStateName(), "Air");

    // A hit in mid-hop is dropped entirely: no health is lost, no damage event is raised and the
    // device does not vibrate.
    player->Hit(50);
    EXPECT_FLOAT_EQ(player->Health(), 100);
    EXPECT_EQ(listener->damage, 0);
    EXPECT_EQ(Vibrations(), 0);

    // Ten frames of the hop have already run, so a full hop duration from here ends safely past
    // the landing.
    StepSeconds(PointLinkMover::kHopDuration);
    EXPECT_FALSE(mover->IsMove());
    EXPECT_TRUE(player->CanShoot());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_LT(Distance(player->GetTransform().Position(), ledge->GetTransform().Position()), 0.01f);
    EXPECT_TRUE(player->IsLooking()) << "at the point's look-at target";
    // The same blow counts again after landing, which shows that the protection lasts only as long
    // as the hop.
    player->Hit(50);
    EXPECT_FLOAT_EQ(player->Health(), 50);
}

TEST_F(PlayerTest, LookingAtAHighTargetTurnsTheBodyNoFurtherThanFortyDegrees) {
    SceneObject* high = Make("High");
    // Seen from the origin this point is about 80 degrees above the horizon (30 up, 5 ahead),
    // twice what the body may pitch, so the limit is certain to be reached.
    high->GetTransform().SetPosition({0, 30, 5});
    player->SetLookTarget(high, 0, false);
    StepSeconds(3);
    // Looking up is a negative pitch, so the 40 degree limit reads as 360 - 40 = 320.
    EXPECT_NEAR(body->GetTransform().LocalEulerAngles().x, 320, 0.5f) << "pitched up to the limit";
    const Vector3 holderAngles = holder->GetTransform().LocalEulerAngles();
    // The holder may end up to a degree off level either way. Because angles wrap at 360, that is
    // two ranges: just above 0 or just below 360.
    EXPECT_TRUE(holderAngles.x <= 1.01f || holderAngles.x >= 358.99f);
    EXPECT_NEAR(player->GetTransform().EulerAngles().x, 0, 0.01f) << "the player itself only turns about y";
}

// DisableLinked both undoes and forbids: it takes the player off the raft, and from then on
// SetParent has no effect and MoveToLinkPoint neither starts a hop nor announces a point. The rig
// is made without a parent, so the restored parent is null.
TEST_F(PlayerTest, NoRoutePointMovesOrParentsThePlayerAfterDisableLinked) {
    SceneObject* raft = Make("Raft");
    player->SetParent(raft->GetTransform());
    EXPECT_EQ(player->GetTransform().Parent(), &raft->GetTransform());
    player->DisableLinked();
    EXPECT_EQ(player->GetTransform().Parent(), nullptr) << "back under the parent it woke under";
    player->SetParent(raft->GetTransform());
    EXPECT_EQ(player->GetTransform().Parent(), nullptr);

    player->MoveToLinkPoint(MakeLinkPoint({0, 0, 3}, {0, 0, 10}), 0);
    Step();
    EXPECT_FALSE(mover->IsMove());
    EXPECT_TRUE(listener->setLinkPoints.empty());
}

class PlayerWaveTest : public PlayerTest {
protected:
    // Runs before the rig is constructed, so the waves and the navigation mesh are already there
    // when the player and its agent are created.
    void BeforeRig() override {
        NavMeshInput floor;
        // The floor spans -10 to 10 on both ground axes at height 0. A stand at (3, 0, 6) is on
        // it; a test that needs an unreachable stand only has to move it outside that square.
        tethrix::testing::AddFloor(floor, -10, -10, 10, 10, 0);
        ASSERT_TRUE(world.AddSubsystem<NavigationSystem>(world).Rebuild(floor));
        world.BeginConstruction();
        SceneObject* waves = Make("Waves");
        waves->AddComponent<WaveController>();
        SceneObject* stand0 = Make("Stand0");
        SceneObject* start = Make("Start", &waves->GetTransform());
        startWave = start->AddComponent<StartWave>();
        startWave->wavePoint = stand0;
        SceneObject* next = Make("Wave1", &waves->GetTransform());
        nextWave = next->AddComponent<Wave>();
        stand1 = Make("Stand1");
        // The pitch of -90 lays the stand's own up axis flat, so the direction the player should
        // face is minus Up, a horizontal vector it can reach by turning about y alone.
        stand1->GetTransform().SetPositionAndRotation({3, 0, 6}, Euler(-90, 30, 0));
        nextWave->wavePoint = stand1;
        world.EndConstruction();
    }
    StartWave* startWave = nullptr;
    Wave* nextWave = nullptr;
    SceneObject* stand1 = nullptr;
};

// Before play starts the player has no current wave, and an announced next wave must neither give
// it one nor set it walking.
TEST_F(PlayerWaveTest, ANextWaveBeforeTheFirstWaveWasActivatedIsIgnored) {
    WaveController::Instance().OnNextWave.Raise();
    Step();
    EXPECT_FALSE(player->IsWalking());
    EXPECT_FALSE(player->CurrentWave());
}

TEST_F(PlayerWaveTest, StartingPlayActivatesTheWaveThePlayerStandsAtOneFrameLater) {
    int activated = 0;
    startWave->OnActiveWave.Add(listener, [&activated] { ++activated; });
    GameLoop::Instance().StartGame();
    // StartGame alone must not activate the wave; the activation comes with the next frame, so
    // this check has to stand before the Step.
    EXPECT_EQ(activated, 0);
    Step();
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(player->CurrentWave(), startWave);
    EXPECT_TRUE(startWave->AlreadyActivated());
}

}  // namespace

namespace {

TEST_F(PlayerWaveTest, AClearedWaveSendsThePlayerToTheNextStandWhereItTurnsToFaceTheWave) {
    int arrived = 0;
    nextWave->OnActiveWave.Add(listener, [&arrived] { ++arrived; });
    GameLoop::Instance().StartGame();
    Step(3);  // the start wave is done at once and announces the next wave a frame later
    ASSERT_TRUE(player->IsWalking());
    EXPECT_EQ(player->CurrentWave(), nextWave);
    Step(10);
    EXPECT_TRUE(animator->GetBool(Player::WalkHash));

    // The cap of 600 frames, 10 seconds at 60 frames a second, turns a walk that never ends into a
    // failed assertion below instead of a hang.
    for (int i = 0; i < 600 && player->IsWalking(); ++i) Step();
    ASSERT_FALSE(player->IsWalking());
    EXPECT_EQ(arrived, 1);
    Vector3 offStand = player->GetTransform().Position() - stand1->GetTransform().Position();
    offStand.y = 0;  // the mesh surface sits a cell above the floor
    EXPECT_LT(Length(offStand), 0.05f);
    // The agent is switched off on arrival, so it does not go on steering while the player turns
    // on the spot.
    EXPECT_FALSE(agent->Enabled());
    EXPECT_FALSE(animator->GetBool(Player::WalkHash));
    ASSERT_TRUE(player->IsFacingWavePoint());
    // Turning starts only after arrival and is gradual. The dot product of 0.999 accepts about 2.5
    // degrees of error.
    StepSeconds(4);
    EXPECT_GT(Dot(player->GetTransform().Forward(), -stand1->GetTransform().Up()), 0.999f);
}

}  // namespace

namespace {

// A wave ending while the player stands on a ledge: the player hops down to
// the ledge's return point first, gets off the ledge there, then walks.
TEST_F(PlayerWaveTest, AWaveEndingWhileThePlayerIsOnALedgeHopsItDownBeforeItWalksOn) {
    // Passing a return point is what makes this a raised point: the ledge is at height 2 and the
    // player has to come down to (-2, 0, -1) before walking.
    LinkPoint* ledge = MakeLinkPoint({-2, 2, 1}, {0, 2, 8}, Vector3{-2, 0, -1});
    player->MoveToLinkPoint(ledge, 0);
    StepSeconds(PointLinkMover::kHopDuration + 0.1f);
    ASSERT_EQ(mover->CurrentLinkPoint(), ledge);
    ASSERT_TRUE(player->IsLooking());
    int hops = 0, unlinks = 0;
    // Subscribed after the hop up has ended, so the count covers only later hops and the way down
    // reads as 1.
    mover->OnStartMagnetic.Add(listener, [&hops] { ++hops; });
    ledge->OnUnLink.Add(listener, [&unlinks] { ++unlinks; });

    GameLoop::Instance().StartGame();
    Step(3);  // the start wave is done at once and announces the next wave a frame later
    ASSERT_TRUE(player->IsWalking());
    EXPECT_EQ(hops, 1) << "down from the ledge";
    EXPECT_EQ(mover->CurrentLinkPoint(), ledge) << "still on it while hopping down";
    EXPECT_TRUE(listener->leftLinkPoints.empty());
    StepSeconds(0.5f);
    // The drop is 2 units, so being above 1 after half a second means that less than half the
    // height is gone.
    EXPECT_GT(player->GetTransform().Position().y, 1.0f) << "hops, does not drop";

    // Leaving the ledge is tied to the landing: only now is the link cleared, and OnUnLink and
    // OnGetOffLinkPoint are each raised once.
    StepSeconds(PointLinkMover::kHopDuration);
    EXPECT_EQ(mover->CurrentLinkPoint(), nullptr);
    EXPECT_FALSE(ledge->IsPlayerLinked());
    EXPECT_EQ(unlinks, 1);
    ASSERT_EQ(listener->leftLinkPoints.size(), 1u);
    EXPECT_EQ(listener->leftLinkPoints[0], ledge);

    for (int i = 0; i < 600 && player->IsWalking(); ++i) Step();
    Vector3 offStand = player->GetTransform().Position() - stand1->GetTransform().Position();
    offStand.y = 0;
    EXPECT_LT(Length(offStand), 0.05f);
    EXPECT_EQ(hops, 1);
}

// Off a ground point the player walks straight away, and gets off the point as it sets off.
TEST_F(PlayerWaveTest, AWaveEndingWhileThePlayerIsOnAGroundPointWalksOnAtOnce) {
    // Without a return point this counts as a ground point, so leaving it needs no hop.
    LinkPoint* spot = MakeLinkPoint({-2, 0, 1}, {0, 2, 8});
    player->MoveToLinkPoint(spot, 0);
    StepSeconds(PointLinkMover::kHopDuration + 0.1f);
    int hops = 0;
    mover->OnStartMagnetic.Add(listener, [&hops] { ++hops; });

    GameLoop::Instance().StartGame();
    Step(3);
    ASSERT_TRUE(player->IsWalking());
    EXPECT_EQ(mover->CurrentLinkPoint(), nullptr);
    EXPECT_FALSE(spot->IsPlayerLinked());
    // The point is left within the first three frames, while a raised ledge stays linked until the
    // hop down has landed.
    ASSERT_EQ(listener->leftLinkPoints.size(), 1u);
    EXPECT_EQ(listener->leftLinkPoints[0], spot);
    for (int i = 0; i < 600 && player->IsWalking(); ++i) Step();
    EXPECT_EQ(hops, 0);
}

}  // namespace

namespace {

// A route point hooked while the player walks to the next stand: the walk
// waits for the hop (the agent is switched off, not left to fight it), then
// goes on from the ledge, down its return point, and the next wave starts.
TEST_F(PlayerWaveTest, AHopDuringTheWalkPausesItAndTheWalkGoesOnAfterIt) {
    LinkPoint* ledge = MakeLinkPoint({-4, 4, 3}, {0, 2, 8}, Vector3{-4, 0, 1});
    int arrived = 0, hops = 0;
    nextWave->OnActiveWave.Add(listener, [&arrived] { ++arrived; });
    // Subscribed before any hop, so both the way up and the way down are counted, giving 2.
    mover->OnStartMagnetic.Add(listener, [&hops] { ++hops; });
    GameLoop::Instance().StartGame();
    Step(3);
    // Lets the walk get under way, so the hop interrupts a moving agent.
    StepSeconds(0.4f);
    ASSERT_TRUE(player->IsWalking());
    player->MoveToLinkPoint(ledge, 0);
    Step();
    EXPECT_FALSE(agent->Enabled()) << "the hop moves the player alone";
    StepSeconds(PointLinkMover::kHopDuration);
    EXPECT_NEAR(player->GetTransform().Position().y, 4, 0.3f) << "up on the ledge";

    // The cap is higher than in the plain walks, 900 frames or 15 seconds, because the time also
    // has to cover the hop down and the rest of the way.
    for (int i = 0; i < 900 && player->IsWalking(); ++i) Step();
    ASSERT_FALSE(player->IsWalking());
    // The interrupted walk and its continuation count as one journey, so the wave is activated
    // once.
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(hops, 2) << "onto the ledge and down again";
    Vector3 offStand = player->GetTransform().Position() - stand1->GetTransform().Position();
    offStand.y = 0;
    EXPECT_LT(Length(offStand), 0.05f);
    // Being put at the stand for want of a path would also satisfy the position check above. That
    // fallback logs a line naming the navigation mesh, so its absence shows that the player really
    // walked.
    for (const std::string& line : log.Problems())
        EXPECT_EQ(line.find("navigation mesh"), std::string::npos) << line;
}

// A stand point the agent cannot reach: the player is put there rather than
// left where it stands with a wave that starts far away.
TEST_F(PlayerWaveTest, AStandPointOffTheMeshStillGetsThePlayerThereAndStartsItsWave) {
    // Far outside the 20 by 20 floor. It is moved before play starts, so the walk is planned to
    // the new place from the outset.
    stand1->GetTransform().SetPosition({40, 0, 40});
    int arrived = 0;
    nextWave->OnActiveWave.Add(listener, [&arrived] { ++arrived; });
    GameLoop::Instance().StartGame();
    Step(3);
    for (int i = 0; i < 600 && player->IsWalking(); ++i) Step();
    ASSERT_FALSE(player->IsWalking());
    EXPECT_EQ(arrived, 1);
    // Height is compared too, and more tightly than after a walk, because the player is set on the
    // stand point itself and not on the mesh surface.
    EXPECT_LT(Distance(player->GetTransform().Position(), stand1->GetTransform().Position()), 0.01f);
    EXPECT_TRUE(log.Contains("Player: no way over the navigation mesh to Stand1; the player is put there"))
        << (log.Problems().empty() ? std::string() : log.Problems().front());
}

}  // namespace
