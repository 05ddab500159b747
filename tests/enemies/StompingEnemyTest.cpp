/*
 * Runs the stomping and hand-striking enemies through simulated time and checks when they attack,
 * when a blow counts and what pauses, restarts or ends the attack. Timing is measured from the
 * frames in which the animator enters an attack state, and blows from the damage the player
 * reports. Many tests disturb a running attack loop with a tug, a foot hit, a lost limb or a fall
 * and then look at the gaps, since a second loop would show up as attacks too close together.
 * Where several kinds share a test, building the next enemy destroys the one before.
 */
#include "EnemyFixture.h"

#include "enemies/BigEnemy.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHandHitCallback.h"
#include "enemies/EnemyStompingCallback.h"
#include "enemies/EnemyStompingJumpCallback.h"
#include "enemies/HandStompingEnemy.h"

#include <cmath>
#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::Vector3;

class StompingEnemyTest : public testing::EnemyFixture {
protected:
    static constexpr float kSlack = 3 * kFrame;  // a trigger set in a frame is taken by the animator in it

    /// Gaps between consecutive entries.
    static std::vector<float> Gaps(const std::vector<float>& times) {
        std::vector<float> gaps;
        for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }
};

TEST_F(StompingEnemyTest, FirstStompAboutOneAndAHalfSecondsAfterAggroThenFourToSixApart) {
    auto* enemy = MakeEnemy<Enemy>();
    Step();
    const float start = Now();
    enemy->Aggro();
    // At the longest gaps the stomps come at 1.5, 7.5, 13.5 and so on up to 37.5 s, which makes
    // seven, so 40 s is enough for the six required.
    const auto stomps = StateEntries(*enemy->GetAnimator(), "Stomp", 40);
    ASSERT_GE(stomps.size(), 6u);
    // The first stomp follows a wait of half a second and a turn of one second.
    EXPECT_NEAR(stomps[0] - start, 1.5f, kSlack);
    for (float gap : Gaps(stomps)) {
        EXPECT_GE(gap, 4 - kSlack);
        EXPECT_LE(gap, 6 + kSlack);
    }
}

TEST_F(StompingEnemyTest, EachAttackIsAnnouncedWithTheSecondsUntilItsBlow) {
    struct Case {
        const char* name;
        float announce;
    };
    for (const Case c : {Case{"stomp", 1.7f}, Case{"jump stomp", 2.9f}, Case{"hand strike", 1.95f}}) {
        const bool hand = std::string(c.name) == "hand strike";
        // The two branches give pointers to different classes, so one is cast to the common base
        // to give the conditional a single type.
        StompingEnemy* enemy = hand ? static_cast<StompingEnemy*>(MakeEnemy<HandStompingEnemy>({0, 0, 8}, 180, kHandStomper))
                                    : MakeEnemy<Enemy>();
        std::vector<float> announced, announcedAt;
        enemy->OnStartStomping.Add([&](float seconds) {
            announced.push_back(seconds);
            announcedAt.push_back(Now());
        });
        Step();
        // With a leg gone before the enemy wakes, its first attack is already the jump.
        if (std::string(c.name) == "jump stomp") enemy->LegDisconnect();
        // Drops blows left over from the previous case, as the first entry is compared with this
        // enemy's own announcement.
        blows.clear();
        enemy->Aggro();
        // The slowest case is the jump: a wait of up to 6 s and 2.9 s to the blow make 8.9 s,
        // which still fits.
        StepSeconds(10);
        ASSERT_FALSE(announced.empty()) << c.name;
        ASSERT_FALSE(blows.empty()) << c.name;
        EXPECT_FLOAT_EQ(announced[0], c.announce) << c.name;
        EXPECT_NEAR(blows[0] - announcedAt[0], c.announce, kSlack) << "the clip's blow comes when announced: " << c.name;
    }
}

TEST_F(StompingEnemyTest, AfterLosingALegItOnlyJumpStompsFourToSixApart) {
    auto* enemy = MakeEnemy<Enemy>();
    int disabled = 0;
    enemy->OnDisableStomping.Add([&] { ++disabled; });
    Step();
    enemy->Aggro();
    StepSeconds(0.2f);
    enemy->LegDisconnect();
    // Losing the leg must give up the stomp and start the jump loop within the call, as no frame
    // has run yet.
    EXPECT_EQ(disabled, 1);
    EXPECT_FALSE(enemy->IsStomping());
    EXPECT_TRUE(enemy->IsStompingJump());
    const float start = Now();
    const auto& animator = *enemy->GetAnimator();
    std::vector<float> jumps;
    bool stomped = false, inside = false;
    // Two states are watched at once here, which StateEntries can't do: a single ordinary stomp
    // fails the test, and each entry into the jump is timed.
    while (Now() < start + 40) {
        Step();
        stomped |= animator.IsInState("Stomp");
        const bool now = animator.IsInState("StompJump");
        if (now && !inside) jumps.push_back(Now());
        inside = now;
    }
    EXPECT_FALSE(stomped);
    // At the longest gaps the jumps come at 6, 12, 18, 24, 30 and 36 s, so 40 s holds just the six
    // needed.
    ASSERT_GE(jumps.size(), 6u);
    // The first jump waits as long as the later ones; the short first wait belongs to the ordinary
    // stomp.
    EXPECT_GE(jumps[0] - start, 4 - kSlack);
    EXPECT_LE(jumps[0] - start, 6 + kSlack);
    for (float gap : Gaps(jumps)) {
        EXPECT_GE(gap, 4 - kSlack);
        EXPECT_LE(gap, 6 + kSlack);
    }
    EXPECT_EQ(disabled, 1);
}

TEST_F(StompingEnemyTest, ABlowLandsOnlyWhenTheBodyFacesThePlayerWithinTwentyDegrees) {
    enum State { Standing, Limp, Dead };
    struct Case {
        float away;  // degrees between the body's back and the way from the player to the enemy
        float distance;
        State state;
        bool hits;
    };
    // The limit itself is a miss: 19.9 degrees to either side hits, 20 does not. The case at
    // distance 30 shows that distance doesn't weaken or prevent the blow.
    const std::vector<Case> cases{
        {0, 8, Standing, true},    {19.9f, 8, Standing, true}, {-19.9f, 8, Standing, true},
        {20, 8, Standing, false},  {-20, 8, Standing, false},  {90, 8, Standing, false},
        {180, 8, Standing, false}, {0, 30, Standing, true},
        // A late blow event is tested like any other: the test does not look at the enemy's own state.
        {0, 8, Limp, true},        {0, 8, Dead, true},         {30, 8, Dead, false},
    };
    for (const Case& c : cases) {
        auto* enemy = MakeEnemy<Enemy>({0, 0, c.distance});
        Step();
        if (c.state == Limp) enemy->LoseControl();
        if (c.state == Dead) enemy->ForceDead();
        // The body is turned after the change of state and no frame runs before the blow, so
        // neither the animator nor the ragdoll can spoil the angle. With `away` at 0 the yaw is
        // 180, which looks from positive z straight at the player.
        enemy->Body().SetRotation(platform::Euler({0, 180 + c.away, 0}));
        const float before = player->Health();
        enemy->GetAnimator()->Object().GetComponent<EnemyStompingCallback>()->Stomping();
        // The player's health is near a million, where neighbouring floats are 0.0625 apart, so
        // the loss of 35 is still exact.
        EXPECT_FLOAT_EQ(before - player->Health(), c.hits ? 35.0f : 0.0f) << c.away << " at " << c.distance;
    }
}

TEST_F(StompingEnemyTest, TheTurnFacesTheBodyToThePlayerInOneSecondAndLeavesTheRootAlone) {
    auto* enemy = MakeEnemy<Enemy>({6, 0, 6}, 0);  // faces away from the player at the origin
    Step();
    enemy->Aggro();
    // Half a second of waiting, one second of turning and two frames to spare.
    StepSeconds(0.5f + 1.0f + 2 * kFrame);
    const Vector3 toPlayer = platform::Normalize(Vector3{-6, 0, -6});
    // The body begins with a dot product of about -0.71 to this direction. Above 0.999 it points
    // within about 2.6 degrees of the player.
    EXPECT_GT(platform::Dot(enemy->Body().Forward(), toPlayer), 0.999f);
    // Only the skeleton may turn; the root keeps the yaw of 0 it was built with.
    EXPECT_NEAR(enemy->GetTransform().EulerAngles().y, 0, 1e-3f);
}

TEST_F(StompingEnemyTest, AFootHitRestartsTheStompFromItsFirstWait) {
    auto* enemy = MakeEnemy<Enemy>();
    Step();
    enemy->HitLeg(true);
    EXPECT_TRUE(enemy->IsStomping()) << "a pulled foot starts the stomp even before the wave wakes it";
    // Two seconds have room for the short start of about 1.5 s but not for the later wait of at
    // least 4 s, so one stomp here proves that the loop began from its first wait.
    const auto stomps = StateEntries(*enemy->GetAnimator(), "Stomp", 2);
    ASSERT_EQ(stomps.size(), 1u);
}

// Whatever starts the stomp loop while one runs, one loop stomps: every 4 to
// 6 seconds, and not at all once the player has died.
enum class LoopStart { Aggro, TugEnd, FootHit, LoseControl };

// Gives each parameter a readable name in the test report.
std::string LoopStartName(LoopStart start) {
    switch (start) {
        case LoopStart::Aggro: return "Aggro";
        case LoopStart::TugEnd: return "TugEnd";
        case LoopStart::FootHit: return "FootHit";
        case LoopStart::LoseControl: return "LoseControl";
    }
    return "";
}

// Runs the same check once for each way of starting the loop.
class StompLoopStartTest : public StompingEnemyTest, public ::testing::WithParamInterface<LoopStart> {};

TEST_P(StompLoopStartTest, StartingTheStompLoopWhileOneRunsLeavesOneLoop) {
    auto* enemy = MakeEnemy<Enemy>();
    Step();
    // A foot pulled before the wave woke the enemy has started the loop already.
    if (GetParam() == LoopStart::Aggro) enemy->HitLeg(true);
    else enemy->Aggro();
    // Still inside the first half-second wait, so the second start meets a loop that has not
    // stomped yet.
    StepSeconds(0.3f);
    ASSERT_TRUE(enemy->IsStomping());

    switch (GetParam()) {
        case LoopStart::Aggro:
            enemy->Aggro();
            break;
        case LoopStart::TugEnd: {
            // A foot hit during the tug restarts the loop; the tug's end starts it again.
            bool back = false;
            enemy->ConfigurableAddForce({0, 0, 1}, MuscleBody(platform::kHead), 1, [&back] { back = true; });
            // The handle is still on its way out at this point, so the foot hit falls within the
            // tug.
            StepSeconds(0.2f);
            enemy->HitLeg(true);
            // Waits for the handle's return, with a cap so that a lost callback fails the
            // assertion instead of looping for ever.
            for (int i = 0; i < 240 && !back; ++i) Step();
            ASSERT_TRUE(back);
            break;
        }
        case LoopStart::FootHit:
            enemy->HitLeg(false);
            break;
        case LoopStart::LoseControl:
            enemy->LoseControl();
            // The enemy lies limp for a while before it stands, so the loop is started once by the
            // fall and may be started again on rising.
            StepSeconds(0.5f);
            enemy->StandUp();
            break;
    }

    const auto stomps = StateEntries(*enemy->GetAnimator(), "Stomp", 30);
    ASSERT_GE(stomps.size(), 4u);
    // A second loop would stomp in between the first one's attacks and bring some gap below 4 s.
    for (float gap : Gaps(stomps)) EXPECT_GE(gap, 4 - kSlack);

    // Lowering the health first makes one ordinary blow of 35 deadly.
    player->health = 1;
    player->Hit(35);
    ASSERT_TRUE(player->IsDead());
    // Twelve seconds are twice the longest gap, so a loop that had survived would have stomped
    // within them.
    EXPECT_TRUE(StateEntries(*enemy->GetAnimator(), "Stomp", 12).empty()) << "no stomp after the player's death";
}

INSTANTIATE_TEST_SUITE_P(WhileALoopRuns, StompLoopStartTest,
                         ::testing::Values(LoopStart::Aggro, LoopStart::TugEnd, LoopStart::FootHit,
                                           LoopStart::LoseControl),
                         [](const ::testing::TestParamInfo<LoopStart>& start) { return LoopStartName(start.param); });

TEST_F(StompingEnemyTest, LosingControlRestartsTheLoopThatFitsTheLegs) {
    // Covers both forms: with two legs the ordinary stomp must be running after the fall, with one
    // leg the jump, and in neither case both.
    for (bool oneLeg : {false, true}) {
        auto* enemy = MakeEnemy<Enemy>();
        Step();
        if (oneLeg) enemy->LegDisconnect();
        enemy->LoseControl();
        EXPECT_FALSE(humanoid.puppet->IsAlive());
        EXPECT_EQ(enemy->IsStomping(), !oneLeg);
        EXPECT_EQ(enemy->IsStompingJump(), oneLeg);
    }
}

TEST_F(StompingEnemyTest, DeathGivesUpTheAttackAndNoAttackFollows) {
    struct Case {
        const char* name;
        int disabledAtDeath;
    };
    // The numbers count reports made by the death alone, because the listener is added after Aggro
    // and after any lost leg, whose own report is thus left out.
    for (const Case c : {Case{"stomper", 2}, Case{"big stomper", 2}, Case{"one-legged stomper", 1},
                         Case{"hand attacker", 1}}) {
        const std::string name = c.name;
        StompingEnemy* enemy = name == "hand attacker"
                                   ? static_cast<StompingEnemy*>(MakeEnemy<HandStompingEnemy>({0, 0, 8}, 180, kHandStomper))
                               : name == "big stomper" ? static_cast<StompingEnemy*>(MakeEnemy<BigEnemy>())
                                                       : MakeEnemy<Enemy>();
        Step();
        enemy->Aggro();
        if (name == "one-legged stomper") enemy->LegDisconnect();
        StepSeconds(0.2f);
        int disabled = 0;
        enemy->OnDisableStomping.Add([&] { ++disabled; });
        enemy->ForceDead();
        // A second death must add nothing to the count.
        enemy->ForceDead();
        EXPECT_EQ(disabled, c.disabledAtDeath) << name;
        // Blows that landed before the death don't matter; the list has to stay empty from here
        // on.
        blows.clear();
        int announced = 0;
        enemy->OnStartStomping.Add([&](float) { ++announced; });
        // Longer than two of the longest waits, so an attack loop that outlived the enemy would
        // show itself.
        StepSeconds(15);
        EXPECT_EQ(announced, 0) << name;
        EXPECT_TRUE(blows.empty()) << name;
    }
}

TEST_F(StompingEnemyTest, ThePlayersDeathStopsTheStomp) {
    player->health = 50;
    auto* enemy = MakeEnemy<Enemy>();
    Step();
    enemy->Aggro();
    // The first blow lands at about 3.2 s and the second by 9.2 s at the latest, taking the health
    // from 50 to 15 and then below zero. If the loop ignored the death, a third could land from
    // about 11.2 s, still within this time.
    StepSeconds(12);
    EXPECT_TRUE(player->IsDead()) << "two blows of 35";
    EXPECT_FALSE(enemy->IsStomping());
    EXPECT_EQ(blows.size(), 2u);
}

TEST_F(StompingEnemyTest, TheHandAttackerStrikesAfterItsTurnAndMovesToTheLeftHandWithoutItsRightArm) {
    auto* enemy = MakeEnemy<HandStompingEnemy>({0, 0, 8}, 180, kHandStomper);
    Step();
    const float start = Now();
    enemy->Aggro();
    auto& animator = *enemy->GetAnimator();
    // The first strike comes after a turn of one second and the next at most 7 s later, so 14 s
    // always shows two.
    const auto right = StateEntries(animator, "HandHitRight", 14);
    ASSERT_GE(right.size(), 2u);
    EXPECT_NEAR(right[0] - start, 1, kSlack);
    for (float gap : Gaps(right)) {
        EXPECT_GE(gap, 6 - kSlack);
        EXPECT_LE(gap, 7 + kSlack);
    }

    int stopped = 0;
    enemy->OnStopAttack.Add([&] { ++stopped; });
    // The right arm goes. The stop is reported once and the left-hand flag is set before another
    // frame runs.
    enemy->HandDisconnect(false);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(animator.GetBool("isLeftHandStompingHit"));
    EXPECT_TRUE(log.Contains("Stop Attack"));
    const float changed = Now();
    // The left hand strikes after a fresh turn of about a second. Three seconds leave no room for
    // a second strike, as the gap is at least 6 s.
    const auto left = StateEntries(animator, "HandHitLeft", 3);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0] - changed, 1, 3 * kSlack);

}

TEST_F(StompingEnemyTest, ATugPausesTheAttackUntilTheHandleIsBack) {
    struct Case {
        const char* name;
        const char* state;
        float earliest, latest;  // seconds from the handle's return to the next attack
    };
    // The stomper has used its short first wait already.
    for (const Case c : {Case{"stomper", "Stomp", 4, 6}, Case{"hand attacker", "HandHitRight", 1, 1}}) {
        const bool hand = std::string(c.name) == "hand attacker";
        StompingEnemy* enemy = hand ? static_cast<StompingEnemy*>(MakeEnemy<HandStompingEnemy>({0, 0, 8}, 180, kHandStomper))
                                    : MakeEnemy<Enemy>();
        Step();
        enemy->Aggro();
        // The tug begins while both kinds are still in their opening wait or turn, before any
        // attack.
        StepSeconds(0.3f);
        int stopped = 0;
        enemy->OnStopAttack.Add([&] { ++stopped; });
        enemy->ConfigurableAddForce({0, 0, 1}, MuscleBody(platform::kHead), 1, nullptr);
        EXPECT_EQ(stopped, 1) << c.name;
        // Out 0.5 s and back 0.3 s: no attack starts meanwhile, and the next one follows the handle's return.
        const auto during = StateEntries(*enemy->GetAnimator(), c.state, 0.75f);
        EXPECT_TRUE(during.empty()) << c.name;
        // Taken 0.75 s after the tug began, just before the handle is back at 0.8 s. The tolerance
        // of 0.15 s below covers that difference.
        const float back = Now();
        // The window ends half a second after the latest start allowed. The stomper's is 6.5 s
        // long, too short for a second stomp, which could come at 8 s at the earliest.
        const auto after = StateEntries(*enemy->GetAnimator(), c.state, c.latest + 0.5f);
        ASSERT_EQ(after.size(), 1u) << c.name;
        EXPECT_GE(after[0] - back, c.earliest - 0.15f) << c.name;
        EXPECT_LE(after[0] - back, c.latest + 0.15f) << c.name;
    }
}

TEST_F(StompingEnemyTest, TheHandAttackerKeepsItsAttackWhenItLosesItsLeftArm) {
    auto* enemy = MakeEnemy<HandStompingEnemy>({0, 0, 8}, 180, kHandStomper);
    Step();
    enemy->Aggro();
    // Halfway through the one-second turn that comes before the first strike.
    StepSeconds(0.5f);
    int stopped = 0;
    enemy->OnStopAttack.Add([&] { ++stopped; });
    enemy->HandDisconnect(true);
    // Losing the arm it doesn't strike with must not even pause the attack.
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(enemy->GetAnimator()->GetBool("isLeftHandStompingHit"));
    EXPECT_TRUE(enemy->IsAttacking());
    // Only about half a second of the turn is left, so the strike falls within this second if the
    // attack went on undisturbed.
    EXPECT_EQ(StateEntries(*enemy->GetAnimator(), "HandHitRight", 1).size(), 1u);
}

}  // namespace
}  // namespace tethrix
