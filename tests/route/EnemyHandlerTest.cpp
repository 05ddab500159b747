/*
 * Kills actors one at a time and checks the share of dead that EnemyHandler reports and its
 * announcement of the last death.
 */
#include "enemies/Actor.h"
#include "route/EnemyHandler.h"
#include "route/RouteFixture.h"

#include <vector>

namespace tethrix {
namespace {

class EnemyHandlerTest : public testing::RouteFixture {};

TEST_F(EnemyHandlerTest, CountsDeathsAndAnnouncesTheLast) {
    std::vector<Actor*> enemies;
    for (int i = 0; i < 4; ++i) enemies.push_back(Make("Enemy" + std::to_string(i))->AddComponent<Actor>());
    // A fifth actor, switched off before the count, so the total must stay at 4.
    Make("Inactive")->AddComponent<Actor>()->Object().SetActive(false);
    auto* handler = Make("Handler")->AddComponent<EnemyHandler>();
    int allDead = 0;
    handler->OnAllActorsDead.Add([&] { ++allDead; });
    ASSERT_EQ(handler->StartActorCount(), 4);

    for (int i = 0; i < 3; ++i) enemies[i]->Hit(1000);
    // Hitting a dead enemy again must not count twice: 3 of 4 stays 75%.
    enemies[0]->Hit(1000);
    EXPECT_FLOAT_EQ(handler->GetPercentDeadActor(), 75.0f);
    EXPECT_EQ(allDead, 0);
    enemies[3]->Hit(1000);
    EXPECT_FLOAT_EQ(handler->GetPercentDeadActor(), 100.0f);
    EXPECT_EQ(allDead, 1);
}

TEST_F(EnemyHandlerTest, NoEnemiesMeansNoneKilled) {
    auto* handler = Make("Handler")->AddComponent<EnemyHandler>();
    // With no actors to divide by, the share is 0 and not 100.
    EXPECT_FLOAT_EQ(handler->GetPercentDeadActor(), 0.0f);
}

}  // namespace
}  // namespace tethrix
