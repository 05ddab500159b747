/*
 * Exercises the path of an effect from a request on FxPresenter, through the PoolManager pool of
 * its type, and back. MakePresenter gives the presenter one short template per effect, and waking
 * it fills the pools. Tests then request effects, step time and compare the active copies with the
 * idle ones. Pools live in the PoolManager singleton rather than in the presenter, so a test that
 * builds several presenters must clear them in between.
 */
#include "FxFixture.h"

#include "fx/FxPresenter.h"
#include "fx/PoolManager.h"
#include "platform/scene/World.h"

#include <functional>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::FxFixture;

namespace {

class FxPresenterTest : public FxFixture {
protected:
    /// A presenter with one template per effect; `dustSeconds` is how long dust plays.
    void MakePresenter(float dustSeconds = 0.3f, bool loopingDisconnect = false) {
        // The templates are assigned before construction ends, because the presenter fills its
        // pools from these fields when it wakes.
        world.BeginConstruction();
        auto* o = Make("FxPresenter");
        presenter = o->AddComponent<FxPresenter>();
        presenter->enemyHitFx = MakeEffect<FxPool>("EnemyHit", 0.2f);
        presenter->explosionNovaFirePrefab = MakeEffect<FxPool>("Nova", 0.2f);
        presenter->enemyHeadHitFx = MakeEffect<FxPool>("HeadHit", 0.2f);
        presenter->dustPrefab = MakeEffect<DustParticle>("Dust", dustSeconds);
        presenter->disconnectFXPrefab = MakeEffect<DisconnectParticle>("Disconnect", 0.2f, loopingDisconnect);
        presenter->armorDisconnect = MakeEffect<DisconnectArmorParticle>("Armor", 0.2f);
        presenter->bodyPartDisconnect = MakeEffect<BodyPartDisconnectParticle>("BodyPart", 0.2f);
        world.EndConstruction();
    }
    // The list is keyed by the enum's number, and at() requires the pool to have been added
    // already.
    Pool& PoolOf(PoolType type) { return PoolManager::Instance().PoolList().at(static_cast<int>(type)); }
    /// The active copies of template `name`.
    std::vector<SceneObject*> Out(const std::string& name) const {
        std::vector<SceneObject*> out;
        // Templates and idle copies share the name but are inactive, so the active check leaves
        // just the copies handed out.
        for (SceneObject* o : world.Objects())
            if (o && o->Name() == name && o->ActiveInHierarchy()) out.push_back(o);
        return out;
    }

    FxPresenter* presenter = nullptr;
};

TEST_F(FxPresenterTest, WakingMakesAndPrewarmsSevenPoolsInOrder) {
    MakePresenter();
    const struct {
        PoolType type;
        std::size_t idle;
    } expected[] = {
        {PoolType::EnemyHitFx, 10},         {PoolType::ExplosionNovaFire, 10}, {PoolType::EnemyHeadHitFx, 10},
        {PoolType::DustParticle, 10},       {PoolType::DisconnectParticle, 10}, {PoolType::ArmorDisconnect, 10},
        {PoolType::BodyPartDisconnect, 4},
    };
    SceneObject* root = world.FindObject("[POOLS]");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetTransform().ChildCount(), 7);
    std::size_t total = 0;
    // The holder at child index i must belong to the i-th expected type, which pins the order in
    // which the pools are made as well as their sizes.
    for (int i = 0; i < 7; ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(std::string(PoolTypeName(e.type)));
        const Pool& pool = PoolOf(e.type);
        EXPECT_EQ(root->GetTransform().GetChild(i), pool.ParentPool());
        EXPECT_EQ(pool.ParentPool()->Object().Name(), "Pool:" + std::string(PoolTypeName(e.type)));
        EXPECT_EQ(pool.Idle().size(), e.idle);
        for (const auto& idle : pool.Idle()) {
            EXPECT_FALSE(idle->ActiveInHierarchy());
            EXPECT_EQ(idle->GetTransform().Position(), vec::Zero);
        }
        total += pool.Idle().size();
    }
    // 6 * 10 + 4 = 64.
    EXPECT_EQ(total, 64u);
}

TEST_F(FxPresenterTest, AnEffectIsReturnedAtTheFirstWholeSecondCheckAfterItStops) {
    const struct {
        float plays;
        float returnedAfter;
    } cases[] = {{0.3f, 1}, {1.4f, 2}, {2.5f, 3}};
    // An effect is looked at once a second after it is handed out. One that plays 1.4 s is still
    // running at the check at 1 s, so it goes back at 2 s; one of 0.3 s goes back at 1 s, and one
    // of 2.5 s at 3 s.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plays);
        MakePresenter(c.plays);
        Step();
        presenter->SpawnDustParticle({1, 0, 2});
        const std::vector<SceneObject*> out = Out("Dust");
        ASSERT_EQ(out.size(), 1u);
        SceneObject* dust = out[0];
        EXPECT_EQ(dust->GetTransform().Parent(), nullptr);
        EXPECT_EQ(dust->GetTransform().Position(), (Vector3{1, 0, 2}));
        EXPECT_EQ(dust->GetTransform().Rotation(), kIdentity);
        EXPECT_TRUE(dust->GetComponent<ParticleSystem>()->IsPlaying());

        // The five-second bound ends the loop even if the effect is never returned.
        const float start = Now();
        while (dust->ActiveSelf() && Now() - start < 5) Step();
        // Half a frame of tolerance means the return must fall on the very frame of the check.
        EXPECT_NEAR(Now() - start, c.returnedAfter, kFrame / 2);
        EXPECT_EQ(dust->GetTransform().Parent(), PoolOf(PoolType::DustParticle).ParentPool());
        EXPECT_EQ(PoolOf(PoolType::DustParticle).Idle().size(), 10u);

        // The next request hands the returned effect out again, playing afresh.
        presenter->SpawnDustParticle(vec::Zero);
        EXPECT_TRUE(dust->ActiveSelf());
        EXPECT_TRUE(dust->GetComponent<ParticleSystem>()->IsPlaying());

        // The dust just handed out is still active and would be counted by Out in the next case,
        // so it goes back first.
        PoolManager::Instance().Despawn(PoolType::DustParticle, *dust);
        world.DestroyImmediate(&presenter->Object());
        // The pools outlive the presenter, and adding a type that already has a pool returns the
        // old one. Without clearing, the next presenter would not start from fresh pools.
        PoolManager::Instance().PoolList().clear();
    }
}

TEST_F(FxPresenterTest, EachKindGoesBackToItsOwnPool) {
    MakePresenter();
    const struct {
        const char* name;
        PoolType pool;
        std::size_t idle;
        std::function<void(const Vector3&)> request;
    } cases[] = {
        {"Dust", PoolType::DustParticle, 10, [this](const Vector3& p) { presenter->SpawnDustParticle(p); }},
        {"Disconnect", PoolType::DisconnectParticle, 10,
         [this](const Vector3& p) { presenter->SpawnDisconnectParticle(p); }},
        {"Armor", PoolType::ArmorDisconnect, 10,
         [this](const Vector3& p) { presenter->SpawnArmorDisconnectParticle(p); }},
        {"BodyPart", PoolType::BodyPartDisconnect, 4,
         [this](const Vector3& p) { presenter->SpawnBodyPartDisconnectFxParticle(p); }},
    };
    // All four kinds are out at the same time, so a copy returned to the wrong pool would show up
    // in the idle counts below.
    for (const auto& c : cases) c.request({0, 1, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Out(c.name).size(), 1u);
        EXPECT_EQ(PoolOf(c.pool).Idle().size(), c.idle - 1);
    }
    // The effects play 0.2 or 0.3 s, so a single check at 1 s is enough to bring them all back.
    StepSeconds(1.1f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Out(c.name).empty());
        EXPECT_EQ(PoolOf(c.pool).Idle().size(), c.idle);
    }
}

TEST_F(FxPresenterTest, TheHitAndNovaEffectsAreHandedOutButNeverComeBack) {
    MakePresenter();
    presenter->SpawnEnemyHitFxParticle(vec::Zero);
    presenter->SpawnEnemyHeadHitFxParticle(vec::Zero);
    presenter->SpawnExplosionNovaFireParticle(vec::Zero);
    // Three checks' worth of time for effects that play 0.2 s. They have stopped but are still
    // active, since their templates carry plain FxPool and not one of the kinds that return.
    StepSeconds(3.1f);
    for (const char* name : {"EnemyHit", "HeadHit", "Nova"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Out(name).size(), 1u);
        EXPECT_TRUE(Out(name)[0]->GetComponent<ParticleSystem>()->IsStopped());
    }
    // Ten prewarmed less the one that stays out.
    EXPECT_EQ(PoolOf(PoolType::EnemyHitFx).Idle().size(), 9u);
}

TEST_F(FxPresenterTest, ALoopingEffectStaysOutAndItsPoolGrowsByFiveWhenItRunsDry) {
    MakePresenter(0.3f, true);
    // Exactly the prewarmed number, so the pool is empty without having grown.
    for (int i = 0; i < 10; ++i) presenter->SpawnDisconnectParticle(vec::Zero);
    StepSeconds(2.1f);
    EXPECT_EQ(Out("Disconnect").size(), 10u);
    EXPECT_TRUE(PoolOf(PoolType::DisconnectParticle).Idle().empty());

    // Two requests in one frame: the first grows the pool by five, the second takes one of them.
    presenter->SpawnDisconnectParticle(vec::Zero);
    presenter->SpawnDisconnectParticle(vec::Zero);
    // The ten looping copies never stop and so are never returned; the two new ones make twelve.
    // Of the five added, two are taken and three stay idle.
    EXPECT_EQ(Out("Disconnect").size(), 12u);
    EXPECT_EQ(PoolOf(PoolType::DisconnectParticle).Idle().size(), 3u);
}

TEST_F(FxPresenterTest, TwoRequestsInOneFrameWithOneIdleLeftGrowThePoolOnTheSecond) {
    MakePresenter();
    for (int i = 0; i < 9; ++i) presenter->SpawnDustParticle(vec::Zero);
    ASSERT_EQ(PoolOf(PoolType::DustParticle).Idle().size(), 1u);
    presenter->SpawnDustParticle({1, 0, 0});
    EXPECT_TRUE(PoolOf(PoolType::DustParticle).Idle().empty());
    presenter->SpawnDustParticle({2, 0, 0});
    // The tenth request takes the last idle copy and does not grow the pool. The eleventh finds it
    // empty, adds five and takes one, which leaves four idle and eleven out. No time passes in
    // between, so no copy can return.
    EXPECT_EQ(PoolOf(PoolType::DustParticle).Idle().size(), 4u);
    EXPECT_EQ(Out("Dust").size(), 11u);
}

}  // namespace
