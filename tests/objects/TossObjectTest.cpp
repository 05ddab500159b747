#include "app/GameTypes.h"
#include "objects/DefaultTossBehaviour.h"
#include "objects/LinkTossBehaviour.h"
#include "objects/TossObject.h"
#include "objects/TossObjectPresenter.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "player/Player.h"
#include "route/WaveController.h"

#include <functional>

namespace tethrix {
namespace {

using platform::Vector3;

class TossObjectTest : public testing::PhysicsTestWorld {
protected:
    TossObjectTest() : content(GAME_CONTENT_DIR) {
        platform::ComponentRegistry::Instance().RegisterAll(
            {platform::Engine::RegisterEngineTypes, app::RegisterGameTypes});
        world.AddSubsystem<platform::Preferences>(platform::PreferencesStore());
        player = Make("Player")->AddComponent<Player>();
        player->health = 100;
        player->GetTransform().SetPosition({0, 1, 0});
        std::vector<platform::ContentError> errors;
        platform::TemplateRef crate = content.LoadTemplate("templates/toss_crate.json", errors);
        for (const auto& error : errors) ADD_FAILURE() << error.ToString();
        world.BeginConstruction();
        presenter = Make("TossObjectPresenter")->AddComponent<TossObjectPresenter>();
        presenter->_tossObjects = {crate};
        world.EndConstruction();
    }

    /// A crate from the pool thrown from 5 units ahead so that it lands `miss` units beside the player.
    TossObject* Throw(float miss, bool boss = false) {
        TossObject* object = presenter->GetTossObject();
        object->OnReturnedToPool.Add([this] { ++returns; });
        Step();
        object->Fly({miss, 1, 5}, {miss, 1, -1}, boss);
        return object;
    }

    int Idle() const { return presenter->Pool()->IdleCount(); }

    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds && !done(); t += kFrame) Step();
        return done();
    }

    platform::ContentLibrary content;
    Player* player = nullptr;
    TossObjectPresenter* presenter = nullptr;
    int returns = 0;
};

TEST_F(TossObjectTest, ALandingNearerThanThreeUnitsHurtsByItsDamageAndOnlyBeforeTheNextWave) {
    struct Case {
        float miss;
        bool nextWave;
        float health;
    };
    for (const Case c : {Case{2.9f, false, 65}, Case{3.0f, false, 100}, Case{1.0f, true, 100}}) {
        player->health = 100;
        TossObject* object = Throw(c.miss);
        if (c.nextWave) WaveController::Instance().OnNextWave.Raise();
        ASSERT_TRUE(StepUntil([&] { return !object->IsInPlay(); }, 10)) << c.miss;
        EXPECT_FLOAT_EQ(player->Health(), c.health) << c.miss << " " << c.nextWave;
        EXPECT_FALSE(object->Object().ActiveSelf());
    }
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
}

TEST_F(TossObjectTest, TheObjectEntersItsPoolOncePerHandOut) {
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
    TossObject* object = Throw(5);
    StepSeconds(1);
    // Broken in flight by another pulled object, then ended again by the second of two contacts.
    object->EndToss();
    object->EndToss();
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
    StepSeconds(8);  // the flight would have landed by now
    EXPECT_EQ(returns, 1) << "a broken object's flight ran its landing";
    EXPECT_EQ(Idle(), TossObjectPresenter::kPrewarmCount);
    EXPECT_NE(object->LastShards(), nullptr);
}

TEST_F(TossObjectTest, AnEmptyPoolGrowsByFive) {
    for (int i = 0; i < TossObjectPresenter::kPrewarmCount; ++i) ASSERT_NE(presenter->GetTossObject(), nullptr);
    EXPECT_EQ(Idle(), 0);
    EXPECT_NE(presenter->GetTossObject(), nullptr);
    EXPECT_EQ(Idle(), 4);
}

TEST_F(TossObjectTest, APullWithNoHookOfThisFlightSteersByTheObjectsCentre) {
    struct Case {
        bool hooked;
        bool spins;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        TossObject* object = Throw(8);
        Step();
        platform::SceneObject* target = Make("Magnetic Point");
        target->GetTransform().SetPosition(object->GetTransform().Position() + Vector3{0, 0, 10});
        if (c.hooked) object->InitMagnetic(MagneticPointData(object->GetTransform(), {0.4f, 0.4f, 0}));
        object->Magnetic(MagneticData(nullptr, target->GetTransform(), target->GetTransform(), {0, 0, 0}, {}));
        EXPECT_FALSE(object->IsFlying());
        EXPECT_NEAR(platform::Length(object->Body()->Velocity()), DefaultTossBehaviour::kPullSpeed, 0.5f);
        EXPECT_EQ(platform::Length(object->Body()->AngularVelocity()) > 0.1f, c.spins) << c.hooked;
        ASSERT_TRUE(StepUntil([&] { return !object->IsInPlay(); }, 3));
    }
}

TEST_F(TossObjectTest, ABossThrowThenAnOrdinaryOneSwapsTheBehaviour) {
    TossObject* object = Throw(8, true);
    EXPECT_NE(dynamic_cast<LinkTossBehaviour*>(object->Behaviour()), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !object->IsInPlay(); }, 10));
    TossObject* again = presenter->GetTossObject();
    while (again != object) again = presenter->GetTossObject();
    Step();
    object->Fly({8, 1, 5}, {8, 1, -1}, false);
    EXPECT_NE(dynamic_cast<DefaultTossBehaviour*>(object->Behaviour()), nullptr);
}

}  // namespace
}  // namespace tethrix
