/*
 * Covers PoolManager as the registry that maps a PoolType to its Pool. AddPool has to come first:
 * it creates the pool and, if asked, a holder object under the shared [POOLS] root. Populate,
 * Spawn and Despawn then look the pool up by type and pass the work on to it; for a type that was
 * not added they log an error and change nothing.
 */
#include "FxFixture.h"

#include "fx/PoolManager.h"
#include "platform/scene/World.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::FxFixture;
using tethrix::testing::PoolProbe;

namespace {

class PoolManagerTest : public FxFixture {
protected:
    PoolManager& pools = PoolManager::Instance();
};

TEST_F(PoolManagerTest, APoolWithAHolderHangsItUnderPoolsNamedAfterItsType) {
    Pool& pool = pools.AddPool(PoolType::DustParticle, true);
    ASSERT_NE(pool.ParentPool(), nullptr);
    EXPECT_EQ(pool.ParentPool()->Object().Name(), "Pool:DustParticle");
    ASSERT_NE(pool.ParentPool()->Parent(), nullptr);
    EXPECT_EQ(pool.ParentPool()->Parent()->Object().Name(), "[POOLS]");
    EXPECT_EQ(pool.multiplyCountPool, 5);
    EXPECT_TRUE(pool.Idle().empty());
    // Comparing addresses shows that AddPool returns the stored pool itself and not a copy, so
    // changes made through the reference reach later lookups.
    EXPECT_EQ(&pools.PoolList().at(static_cast<int>(PoolType::DustParticle)), &pool);

    EXPECT_EQ(pools.AddPool(PoolType::EnemyHitFx, false).ParentPool(), nullptr);
}

TEST_F(PoolManagerTest, ASecondAddPoolReturnsTheFirstPoolAndMakesNoSecondHolder) {
    struct Case {
        bool first, second;
    };
    // Only the first call decides about the holder. In the case false then true, the second call
    // asks for one, yet the pool stays without it.
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second);
        pools.PoolList().clear();
        // Counted afresh in each case, so that holders left in the scene by earlier cases don't
        // disturb the comparison.
        const int holders = CountNamed("Pool:ArmorDisconnect");
        Pool& first = pools.AddPool(PoolType::ArmorDisconnect, c.first);
        Transform* holder = first.ParentPool();
        Pool& second = pools.AddPool(PoolType::ArmorDisconnect, c.second);
        EXPECT_EQ(&second, &first);
        EXPECT_EQ(second.ParentPool(), holder);
        EXPECT_EQ(CountNamed("Pool:ArmorDisconnect"), holders + (c.first ? 1 : 0));
        EXPECT_EQ(pools.PoolList().size(), 1u);
    }
}

TEST_F(PoolManagerTest, PoolsIsMadeOnceAndAnExistingOneIsUsed) {
    pools.AddPool(PoolType::DustParticle, true);
    pools.AddPool(PoolType::DisconnectParticle, true);
    EXPECT_EQ(CountNamed("[POOLS]"), 1);
    // The keys 3 and 4 are the numbers of the two types added above; both holders must share one
    // root.
    EXPECT_EQ(pools.PoolList().at(3).ParentPool()->Parent(), pools.PoolList().at(4).ParentPool()->Parent());
}

TEST_F(PoolManagerTest, APoolsObjectOfTheSceneBecomesTheRoot) {
    // Made before the first AddPool, which finds it by name and hangs the holder under it.
    SceneObject* authored = Make("[POOLS]");
    pools.AddPool(PoolType::BodyPartDisconnect, true);
    EXPECT_EQ(CountNamed("[POOLS]"), 1);
    EXPECT_EQ(pools.PoolList().at(6).ParentPool()->Parent(), &authored->GetTransform());
}

TEST_F(PoolManagerTest, PopulateSpawnAndDespawnGoToTheRegisteredPool) {
    SceneObject* spark = MakeTemplate("Spark");
    Pool& pool = pools.AddPool(PoolType::EnemyHeadHitFx, true);
    EXPECT_EQ(pools.Populate(PoolType::EnemyHeadHitFx, spark, 3), &pool);
    EXPECT_EQ(pool.Prefab(), spark);
    ASSERT_EQ(pool.Idle().size(), 3u);
    for (const auto& idle : pool.Idle()) {
        EXPECT_EQ(idle->GetTransform().Parent(), pool.ParentPool());
        EXPECT_EQ(idle->GetTransform().Position(), vec::Zero);
    }

    // The component passed in belongs to the template; the one returned is its counterpart on the
    // copy handed out.
    PoolProbe* probe = pools.Spawn(PoolType::EnemyHeadHitFx, spark->GetComponent<PoolProbe>(), {0, 2, 0}, kIdentity,
                                   nullptr);
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(&probe->Object(), spark);
    EXPECT_EQ(probe->GetTransform().Position(), (Vector3{0, 2, 0}));
    EXPECT_EQ(pool.Idle().size(), 2u);

    pools.Despawn(PoolType::EnemyHeadHitFx, probe->Object());
    EXPECT_EQ(pool.Idle().size(), 3u);
    // This overload returns the object itself. It gives the same instance again because the last
    // one returned is the first to go out.
    EXPECT_EQ(pools.Spawn(PoolType::EnemyHeadHitFx, vec::Zero, kIdentity, nullptr), &probe->Object());
}

TEST_F(PoolManagerTest, ATypeWithoutAPoolIsAnErrorAndMakesNoPool) {
    SceneObject* spark = MakeTemplate("Spark");
    EXPECT_EQ(pools.Populate(PoolType::DustParticle, spark, 2), nullptr);
    EXPECT_EQ(pools.Spawn(PoolType::DustParticle, vec::Zero, kIdentity, nullptr), nullptr);
    SceneObject* loose = Make("Loose");
    pools.Despawn(PoolType::DustParticle, *loose);
    // Without a pool to go to, the object is not even deactivated.
    EXPECT_TRUE(loose->ActiveSelf());
    EXPECT_TRUE(pools.PoolList().empty());
    // One error each from Populate, Spawn and Despawn.
    EXPECT_EQ(log.StartingWith("PoolManager: no pool for DustParticle").size(), 3u);
}

}  // namespace
