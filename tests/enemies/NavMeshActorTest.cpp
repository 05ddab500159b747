/*
 * Puts a stomper on a navigation agent and checks that it walks to the player, reports that it may
 * attack, and stops when limp or dead. SetUp lays the navigation mesh first, then builds the
 * enemy, and adds the agent and the walker to its skeleton. The tests start the walker themselves
 * and read its state from the agent, the animator's "Forward" value and the recorded attack
 * reports.
 */
#include "EnemyFixture.h"

#include "enemies/Enemy.h"
#include "enemies/NavMeshActor.h"
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>
#include <vector>

namespace tethrix {
namespace {

using platform::Vector3;

class NavMeshActorTest : public testing::EnemyFixture {
protected:
    /// A stomper at (0, 0, 8) whose skeleton walks on an agent; the player stands at the origin.
    void SetUp() override {
        Find("Ground")->AddComponent<platform::NavMeshSurface>();
        ASSERT_TRUE(nav.Rebuild());
        enemy = MakeEnemy<Enemy>();
        // The enemy is already built, so a second construction block lets the walker get its
        // puppet, agent and animator before it starts.
        world.BeginConstruction();
        agent = humanoid.skeleton->AddComponent<platform::NavMeshAgent>();
        agent->stoppingDistance = 1.5f;
        walker = humanoid.skeleton->AddComponent<NavMeshActor>();
        walker->puppet = humanoid.puppet;
        walker->agent = agent;
        walker->animator = enemy->GetAnimator();
        world.EndConstruction();
        walker->OnCanAttack.Add([this] { canAttack.push_back(Now()); });
        Step();
    }

    platform::SceneObject* Find(const char* name) { return world.FindObject(name); }
    float Forward() const { return enemy->GetAnimator()->GetFloat("Forward"); }
    float DistanceToPlayer() const {
        const Vector3 at = humanoid.skeleton->GetTransform().Position();
        // Height is left out, and the player stands at the origin, so the length of the flat
        // position is the distance.
        return platform::Length(Vector3{at.x, 0, at.z});
    }

    testing::Tuned<Enemy>* enemy = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    NavMeshActor* walker = nullptr;
    std::vector<float> canAttack;
};

TEST_F(NavMeshActorTest, WalksToThePlayerThenMayAttackAndWalksOnAfterTheAttackDelay) {
    walker->TryEnableAgent();
    float fastest = 0;
    // Ends at the first attack report; the cap of 600 frames stops an enemy that never arrives.
    for (int frame = 0; frame < 600 && canAttack.empty(); ++frame) {
        Step();
        fastest = std::max(fastest, Forward());
    }
    ASSERT_EQ(canAttack.size(), 1u);
    EXPECT_GT(fastest, 0.5f) << "\"Forward\" follows the agent's speed";
    EXPECT_FLOAT_EQ(Forward(), 0);
    EXPECT_NEAR(DistanceToPlayer(), 1.5f, 0.35f);
    EXPECT_FALSE(walker->IsWalking());
    StepSeconds(enemy->AttackDelay() + 0.1f);
    EXPECT_EQ(canAttack.size(), 2u) << "still there after the delay: it may attack again";
}

TEST_F(NavMeshActorTest, ALimpEnemyDoesNotWalkAndADeadOneStopsForGood) {
    walker->TryEnableAgent();
    StepSeconds(0.5f);
    EXPECT_TRUE(agent->Enabled());
    enemy->LoseControl();
    Step();
    EXPECT_FALSE(agent->Enabled());
    EXPECT_FLOAT_EQ(Forward(), 0);
    enemy->StandUp();
    Step();
    EXPECT_TRUE(agent->Enabled());
    enemy->ForceDead();
    // Unlike the limp and standing checks, this one gets no Step: the agent must be off as soon as
    // ForceDead returns.
    EXPECT_FALSE(agent->Enabled());
    EXPECT_FALSE(walker->IsWalking());
    StepSeconds(3);
    EXPECT_TRUE(canAttack.empty());
}

TEST_F(NavMeshActorTest, NoAgroNeverWalks) {
    walker->noAgro = true;
    walker->Aggro();
    StepSeconds(1);
    EXPECT_FALSE(walker->IsWalking());
    // It was placed 8 units away and must still be there.
    EXPECT_NEAR(DistanceToPlayer(), 8, 0.05f);
}

}  // namespace
}  // namespace tethrix
