/*
 * Checks the plain enemy without a ragdoll: how hits take its health, what its death sets off and
 * in which order, and how its wave turns it towards the stand point. Hits act at once, so no test
 * here steps the world. An enemy gets its wave from its place in the hierarchy, so wave, stand
 * point and enemy are put together between BeginConstruction and EndConstruction, and CurrentWave
 * is checked before a test relies on it.
 */
#include "enemies/Agress.h"
#include "route/AgressorWave.h"
#include "route/FinishWave.h"
#include "route/RouteFixture.h"
#include "route/WaveController.h"

#include <vector>

namespace tethrix {
namespace {

using platform::SceneObject;
using platform::Vector3;

// Starts at a chosen health.
class TunedAgress : public Agress {
public:
    // Writes the inherited health directly, so the enemy can start close to the death threshold.
    explicit TunedAgress(float start) { health = start; }
};

class AgressTest : public testing::RouteFixture {};

TEST_F(AgressTest, HitsTakeHealthUntilDeathAndAreIgnoredAfter) {
    struct Case {
        float start;
        std::vector<float> hits;
        float health;
        bool dead;
        // The killing hit counts, the hits after it don't: three hits of 100 on 200 health give 2
        // events.
        int damageEvents;
    };
    // The last row hits with 0 damage, which still raises OnGetDamage once although health stays
    // as it was.
    const std::vector<Case> cases{
        {200, {100}, 100, false, 1},
        {200, {100, 100}, 0, true, 2},
        {200, {100, 100, 100}, 0, true, 2},
        {0.015f, {0.01f}, 0, true, 1},   // 0.005 left counts as none
        {0.01f, {0}, 0.01f, false, 1},   // exactly 0.01 is still alive
    };
    for (const Case& c : cases) {
        auto* enemy = Make("Enemy")->AddComponent<TunedAgress>(c.start);
        int damage = 0, deaths = 0;
        enemy->OnGetDamage.Add([&] { ++damage; });
        enemy->OnDead().Add([&] { ++deaths; });
        for (float hit : c.hits) enemy->Hit(hit);
        EXPECT_FLOAT_EQ(enemy->Health(), c.health) << c.start;
        EXPECT_EQ(enemy->IsAgressorDead(), c.dead) << c.start;
        EXPECT_EQ(deaths, c.dead ? 1 : 0) << c.start;
        EXPECT_EQ(damage, c.damageEvents) << c.start;
    }
}

TEST_F(AgressTest, HitWritesItsLogLineAndDeathPlaysOneSelectionHaptic) {
    auto* enemy = Make("Stomper")->AddComponent<Agress>();
    // The starting health is the enemy's own: 100 must leave it alive, so no haptic yet, and 150
    // more must kill it.
    enemy->Hit(100);
    EXPECT_TRUE(log.Contains("Hit Stomper with 100 damage"));
    EXPECT_TRUE(haptics.Entries().empty());
    enemy->Hit(150);
    enemy->Hit(10);
    EXPECT_TRUE(log.Contains("Hit Stomper with 150 damage"));
    // The space after 10 matters: it keeps this text from matching the earlier line about 100
    // damage.
    EXPECT_FALSE(log.Contains("Hit Stomper with 10 damage")) << "a dead enemy logs nothing";
    ASSERT_EQ(haptics.Entries().size(), 1u);
    EXPECT_TRUE(haptics.Entries()[0].vibration);
    EXPECT_EQ(haptics.Entries()[0].milliseconds, 30);
}

TEST_F(AgressTest, DeathIsReportedToItsWaveOnceAfterOnDead) {
    world.BeginConstruction();
    SceneObject* waves = Make("Waves");
    SceneObject* stand = Make("Stand");
    SceneObject* waveObject = Make("Wave", &waves->GetTransform());
    auto* wave = waveObject->AddComponent<AgressorWave>();
    wave->wavePoint = stand;
    auto* enemy = Make("Enemy", &waveObject->GetTransform())->AddComponent<Agress>();
    // A second enemy stays alive, so the count goes from 2 to 1 and the wave does not run empty.
    Make("Enemy2", &waveObject->GetTransform())->AddComponent<Agress>();
    Make("Finish", &waves->GetTransform())->AddComponent<FinishWave>();
    waves->AddComponent<WaveController>();
    world.EndConstruction();
    ASSERT_EQ(enemy->CurrentWave(), wave);

    std::vector<int> countsSeenByOnDead;
    // Reads the wave's count from inside the event. The single entry 2 proves two things: the dead
    // enemy was still counted at that moment, and the second hit raised nothing.
    enemy->OnDead().Add([&] { countsSeenByOnDead.push_back(wave->GetAgressorCount()); });
    enemy->Hit(1000);
    enemy->Hit(1000);
    EXPECT_EQ(countsSeenByOnDead, (std::vector<int>{2})) << "OnDead comes before the wave hears of it";
    EXPECT_EQ(wave->GetAgressorCount(), 1);
}

// With no wave to report to, death must still run through to its end.
TEST_F(AgressTest, EnemyOutsideEveryWaveStillDies) {
    auto* enemy = Make("Stray")->AddComponent<Agress>();
    int deaths = 0;
    enemy->OnDead().Add([&] { ++deaths; });
    enemy->Hit(1000);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(enemy->IsAgressorDead());
}

TEST_F(AgressTest, WaveInitTurnsTheEnemyAboutTheVerticalAxisOnly) {
    // The enemy stands at height 1, so the stand point lies 6 below it, 1 below it and 6 above it.
    // Each time only the way along x may count: forward is (1, 0, 0) and the enemy stays upright.
    for (float height : {-5.0f, 0.0f, 7.0f}) {
        world.BeginConstruction();
        SceneObject* stand = Make("Stand");
        stand->GetTransform().SetPosition({10, height, 0});
        SceneObject* waveObject = Make("Wave");
        auto* wave = waveObject->AddComponent<AgressorWave>();
        wave->wavePoint = stand;
        SceneObject* enemyObject = Make("Enemy", &waveObject->GetTransform());
        enemyObject->GetTransform().SetPosition({0, 1, 0});
        auto* enemy = enemyObject->AddComponent<Agress>();
        world.EndConstruction();
        ASSERT_EQ(enemy->CurrentWave(), wave);
        const Vector3 forward = enemyObject->GetTransform().Forward();
        EXPECT_NEAR(forward.x, 1, 1e-5f) << height;
        EXPECT_NEAR(forward.y, 0, 1e-5f) << height;
        EXPECT_NEAR(enemyObject->GetTransform().Up().y, 1, 1e-5f) << height;
    }
}

TEST_F(AgressTest, WaveInitRightBelowTheStandPointKeepsTheEnemysHeading) {
    world.BeginConstruction();
    SceneObject* stand = Make("Stand");
    stand->GetTransform().SetPosition({2, 6, 3});
    SceneObject* waveObject = Make("Wave");
    waveObject->AddComponent<AgressorWave>()->wavePoint = stand;
    SceneObject* enemyObject = Make("Enemy", &waveObject->GetTransform());
    // Same x and z as the stand point, 6 units lower. Flattened to the ground the direction has no
    // length and gives no heading, so the 40 degrees set next must survive.
    enemyObject->GetTransform().SetPosition({2, 0, 3});
    enemyObject->GetTransform().SetRotation(platform::Euler(0, 40, 0));
    enemyObject->AddComponent<Agress>();
    world.EndConstruction();
    EXPECT_NEAR(enemyObject->GetTransform().EulerAngles().y, 40, 1e-3f);
}

}  // namespace
}  // namespace tethrix
