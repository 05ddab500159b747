/*
 * Steps a thrower enemy through a headless world and checks when it throws, what it holds and what
 * stops it. The throwing tests build the enemy, run one frame so that it has an object in hand,
 * and then wake it with Aggro or give it a loss of control, a lost arm or a death. Timing comes
 * from the moments its animator enters a throw state, while the shared counter goes up when an
 * object starts to fly, so a throw animation and a real release are told apart.
 */
#include "EnemyFixture.h"

#include "enemies/EnemyRange.h"
#include "enemies/EnemyRangeThrowCallback.h"
#include "objects/TossObject.h"
#include "objects/TossObjectHandler.h"
#include "objects/TossPresenterFixture.h"

#include <vector>

namespace tethrix {
namespace {

using platform::Vector3;

class EnemyRangeTest : public testing::EnemyFixture {
protected:
    static constexpr const char* kThrower = "animations/enemy_thrower.json";
    static constexpr float kSlack = 3 * kFrame;

    EnemyRangeTest() {
        presenter = testing::MakeCratePresenter(world, content);
        TossObjectHandler::Instance().OnStartFly.Add([this](platform::Handle<TossObject>) { ++throws; });
    }

    /// A thrower 8 units ahead holding its objects at its hands.
    testing::Tuned<EnemyRange>* MakeThrower(bool boss = false) {
        // The callback runs before construction ends, so the hand targets and the boss flag are in
        // place when the enemy's OnCreate runs.
        return MakeEnemy<EnemyRange>({0, 0, 8}, 180, kThrower, nullptr, [boss](testing::Tuned<EnemyRange>& enemy) {
            const platform::Puppet& puppet = *enemy.GetComponent<platform::Puppet>();
            enemy.rightHandAim = puppet.GetMuscle(platform::kHandRight).target;
            enemy.leftHandAim = puppet.GetMuscle(platform::kHandLeft).target;
            enemy.isBoss = boss;
        });
    }

    std::vector<float> Throws(EnemyRange& enemy, std::string_view state, float seconds) {
        return StateEntries(*enemy.GetAnimator(), state, seconds);
    }

    static std::vector<float> Gaps(const std::vector<float>& times) {
        std::vector<float> gaps;
        for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }

    TossObjectPresenter* presenter = nullptr;
    int throws = 0;
};

TEST_F(EnemyRangeTest, TurnsForASecondThenThrowsEverySixToEightSecondsAndABossAtOnceAndFaster) {
    struct Case {
        bool boss;
        float first, minGap, maxGap, speed;
    };
    // Making the boss destroys the ordinary thrower, so the second pass times the boss alone.
    for (const Case c : {Case{false, 1, 6, 8, 1}, Case{true, 0, 5, 7, 2}}) {
        auto* enemy = MakeThrower(c.boss);
        Step();
        ASSERT_NE(enemy->CurrentTossObject(), nullptr);
        EXPECT_TRUE(enemy->HasObjectInHand());
        const float start = Now();
        enemy->Aggro();
        // Even at the longest gaps an ordinary thrower enters the state at about 1, 9, 17 and 25
        // s, so 30 s leaves room for the three entries required below.
        const auto entries = Throws(*enemy, "ThrowRight", 30);
        ASSERT_GE(entries.size(), 3u) << c.boss;
        EXPECT_NEAR(entries[0] - start, c.first, kSlack + kFrame) << c.boss;
        for (float gap : Gaps(entries)) {
            EXPECT_GE(gap, c.minGap - kSlack) << c.boss;
            EXPECT_LE(gap, c.maxGap + kSlack) << c.boss;
        }
        EXPECT_FLOAT_EQ(enemy->GetAnimator()->GetFloat(EnemyRange::ThrowSpeedMultilierHash), c.speed);
    }
}

TEST_F(EnemyRangeTest, AggroOrStandUpWhileTheLoopRunsStartsNoSecondLoop) {
    auto* enemy = MakeThrower();
    Step();
    enemy->Aggro();
    Step();
    enemy->Aggro();
    enemy->StandUp();
    enemy->Attack();
    const auto entries = Throws(*enemy, "ThrowRight", 20);
    ASSERT_GE(entries.size(), 2u);
    for (float gap : Gaps(entries)) EXPECT_GE(gap, 6 - kSlack) << "two loops would throw closer together";
}

TEST_F(EnemyRangeTest, AReleaseWithAnEmptyHandThrowsNothingAndTheNextThrowTakesANewObject) {
    auto* enemy = MakeThrower();
    Step();
    enemy->Aggro();
    ASSERT_TRUE(StepUntil([&] { return throws == 1; }, 5));
    TossObject* thrown = enemy->CurrentTossObject();
    ASSERT_TRUE(thrown->IsFlying());
    EXPECT_FALSE(enemy->HasObjectInHand());
    // Limp less than 2 s after the release: the reload is stopped, the hand stays empty.
    enemy->LoseControl();
    // Three seconds outlast the reload, so a reload that was still running would have filled the
    // hand by now.
    StepSeconds(3);
    EXPECT_FALSE(enemy->HasObjectInHand());
    // Fires the clip's release event by hand while the hand is empty.
    enemy->GetAnimator()->GetComponent<EnemyRangeThrowCallback>()->PlayerThrow();
    EXPECT_EQ(throws, 1) << "the object already in flight was thrown again";
    enemy->StandUp();
    // No frame runs after StandUp, so the new object must be in the hand when the call returns.
    EXPECT_TRUE(enemy->HasObjectInHand());
    EXPECT_NE(enemy->CurrentTossObject(), thrown);
    EXPECT_TRUE(StepUntil([&] { return throws == 2; }, 5));
}

TEST_F(EnemyRangeTest, TheRightArmLostMovesTheThrowToTheLeftHandAndDeathStopsItForGood) {
    auto* enemy = MakeThrower();
    Step();
    enemy->Aggro();
    TossObject* first = enemy->CurrentTossObject();
    // The argument says whether the lost arm is the left one. The four checks that follow run
    // without a Step, so the whole change of hands must happen inside this call.
    enemy->HandDisconnect(false);
    EXPECT_TRUE(enemy->GetAnimator()->GetBool(EnemyRange::IsLeftHandHash));
    EXPECT_EQ(enemy->CurrentArmAimPoint(), enemy->leftHandAim.Get());
    EXPECT_NE(enemy->CurrentTossObject(), first);
    EXPECT_TRUE(enemy->IsAttacking());
    EXPECT_FALSE(Throws(*enemy, "ThrowLeft", 3).empty());

    enemy->ForceDead();
    // Both ways back into the attack are tried on the dead enemy, and neither may start the attack
    // or a reload.
    enemy->StandUp();
    enemy->Attack();
    EXPECT_FALSE(enemy->IsAttacking());
    EXPECT_FALSE(enemy->IsReloading());
}

TEST_F(EnemyRangeTest, TheDeadRadiusIncludesItsSurface) {
    auto* enemy = MakeThrower(true);
    enemy->deadRadius = 4;
    // The sphere is centred half a unit above the skeleton's position. With radius 4, a point
    // exactly 4 away counts as inside and one 4.01 away does not.
    const Vector3 centre = enemy->GetAnimator()->GetTransform().Position() + Vector3{0, 0.5f, 0};
    EXPECT_TRUE(enemy->CheckOverlapDeadRadius(centre + Vector3{4, 0, 0}));
    EXPECT_TRUE(enemy->CheckOverlapDeadRadius(centre + Vector3{0, -3.9f, 0}));
    EXPECT_FALSE(enemy->CheckOverlapDeadRadius(centre + Vector3{0, 0, 4.01f}));
}

}  // namespace
}  // namespace tethrix
