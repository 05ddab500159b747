// The first level's lesson, driven by the thrown-object hub's events as the
// thrower's crates fly, are hooked and end their flights.

#include "TutorialFixture.h"

#include "flow/LoadSystem.h"
#include "objects/TossObject.h"
#include "objects/TossObjectHandler.h"
#include "platform/prefs/Preferences.h"
#include "ui/TutorialFirstLevel.h"
#include "ui/TutorialHandler.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

class TutorialFirstLevelTest : public TutorialFixture {
protected:
    TutorialFirstLevelTest() {
        MakeEnemy(200, [] {}, {0, 0, 6});
        world.BeginConstruction();
        for (int i = 0; i < 2; ++i) {
            platform::SceneObject* o = Make("Crate");
            // The crates stand at x = -1 and x = 1, at the same height and depth.
            o->GetTransform().SetPosition({-1.0f + 2.0f * i, 2, 4});
            crates[i] = o->AddComponent<TossObject>();
        }
        world.EndConstruction();
    }

    // Kept out of the constructor so that a test can store the lesson's key first. The enemy must
    // already exist, since its spine and actor are assigned here.
    void MakeTutorial() {
        world.BeginConstruction();
        platform::SceneObject* o = Make("Tutorial");
        o->AddComponent<TutorialHandler>();
        tutorial = o->AddComponent<TutorialFirstLevel>();
        tutorial->_targetViewHandler = markers;
        tutorial->enemyTarget = &Body(platform::kSpine)->Object();
        tutorial->enemy = actor;
        world.EndConstruction();
    }

    static TossObjectHandler& Throws() { return TossObjectHandler::Instance(); }
    int MarkerCount() const { return static_cast<int>(world.FindAll<TargetIcon>().size()); }

    TossObject* crates[2] = {};
    TutorialFirstLevel* tutorial = nullptr;
};

TEST_F(TutorialFirstLevelTest, WithItsKeyStoredTheLessonMakesNoMarkers) {
    // Must come before MakeTutorial, because the lesson is expected to be disabled as soon as it
    // has been created.
    platform::Preferences::Current().SetString(TutorialFirstLevel::kTutorialKey, "");
    MakeTutorial();
    EXPECT_FALSE(tutorial->Enabled());
    // The events are raised all the same, to show that a disabled lesson does not answer them.
    Throws().CallbackStartFly(*crates[0]);
    Throws().CallbackStartMagnetic(*crates[0]);
    Step();
    EXPECT_EQ(MarkerCount(), 0);
}

TEST_F(TutorialFirstLevelTest, AThrowIsMarkedInFlightAndLosesItsMarkerWhenItLandsUnhooked) {
    MakeTutorial();
    Throws().CallbackStartFly(*crates[0]);
    StepSeconds(0.3f);
    // Looked up by crate, as the lesson keeps a record for each thrown object. The handle lets the
    // test see the marker go after that record has changed.
    platform::Handle<TargetIcon> icon = tutorial->TossTarget(*crates[0]);
    ASSERT_TRUE(icon);
    EXPECT_EQ(Alpha(*icon), 1);
    EXPECT_EQ(icon->ScaleFactor(), 1);
    crates[0]->GetTransform().SetPosition({1, 1, 3});
    Step();
    EXPECT_NEAR(ScreenPosition(*icon).x, SeenAt({1, 1, 3}).x, 0.5f) << "it follows the flight";

    Throws().CallbackEndFly(*crates[0]);
    StepSeconds(0.3f);
    EXPECT_FALSE(icon);
    // This crate was not hooked, so no marker for the thrower was ever made.
    EXPECT_EQ(tutorial->PlayerTargetIcon(), nullptr);
    Throws().CallbackEndFly(*crates[1]);  // never flew: nothing recorded, nothing changes
    Step();
}

TEST_F(TutorialFirstLevelTest, AHookedThrowHandsItsMarkerToTheThrowerUntilThatFlightEnds) {
    MakeTutorial();
    Throws().CallbackStartFly(*crates[0]);
    // Taken before the hook, so that the fading marker can still be watched once the lesson has
    // turned to the thrower.
    platform::Handle<TargetIcon> tossIcon = tutorial->TossTarget(*crates[0]);
    Throws().CallbackStartMagnetic(*crates[0]);
    StepSeconds(0.3f);
    EXPECT_FALSE(tossIcon) << "the throw's marker is gone";
    // The hook makes the thrower's marker, placed on the spine and scaled by kEnemyScale instead
    // of a throw's 1.
    platform::Handle<TargetIcon> enemyIcon = tutorial->PlayerTargetIcon();
    ASSERT_TRUE(enemyIcon);
    EXPECT_EQ(Alpha(*enemyIcon), 1);
    EXPECT_EQ(enemyIcon->ScaleFactor(), TutorialFirstLevel::kEnemyScale);
    EXPECT_NEAR(ScreenPosition(*enemyIcon).y, SeenAt(Body(platform::kSpine)->Position()).y, 0.5f);

    Throws().CallbackEndFly(*crates[0]);  // it struck the thrower
    StepSeconds(0.3f);
    ASSERT_TRUE(enemyIcon) << "kept";
    // The end of a hooked flight hides the thrower's marker and keeps the object, unlike a throw's
    // own marker, which is destroyed.
    EXPECT_EQ(Alpha(*enemyIcon), 0) << "but hidden";

    // The same crate thrown again gets a fresh marker in place of its old record.
    Throws().CallbackStartFly(*crates[0]);
    StepSeconds(0.3f);
    ASSERT_NE(tutorial->TossTarget(*crates[0]), nullptr);
    EXPECT_EQ(Alpha(*tutorial->TossTarget(*crates[0])), 1);
}

TEST_F(TutorialFirstLevelTest, HookingASecondThrowWhileTheThrowerIsMarkedMarksItAfresh) {
    MakeTutorial();
    Throws().CallbackStartFly(*crates[0]);
    // Both crates are in the air before either is hooked, so the lesson has to hold two records at
    // once.
    Throws().CallbackStartFly(*crates[1]);
    Throws().CallbackStartMagnetic(*crates[0]);
    StepSeconds(0.3f);
    // The second hook replaces what PlayerTargetIcon returns, so the first marker can only be
    // checked through this handle.
    platform::Handle<TargetIcon> first = tutorial->PlayerTargetIcon();
    Throws().CallbackStartMagnetic(*crates[1]);
    StepSeconds(0.3f);
    platform::Handle<TargetIcon> second = tutorial->PlayerTargetIcon();
    // Both handles must still be valid: the replaced marker is hidden, not destroyed.
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(Alpha(*first), 0) << "the first faded out and stays hidden";
    EXPECT_EQ(Alpha(*second), 1);

    // A throw landing unhooked meanwhile fades the thrower's marker too.
    Throws().CallbackStartFly(*crates[0]);
    // Crate 0 lands without a hook while crate 1's hooked flight has not ended, yet the thrower's
    // marker fades too. It is kept, as after a hooked flight.
    Throws().CallbackEndFly(*crates[0]);
    StepSeconds(0.3f);
    EXPECT_EQ(Alpha(*second), 0);
    ASSERT_TRUE(second);
}

TEST_F(TutorialFirstLevelTest, TheThrowersDeathTakesItsMarkerAwayAndAdvancingStoresTutor1) {
    MakeTutorial();
    Throws().CallbackStartFly(*crates[0]);
    Throws().CallbackStartMagnetic(*crates[0]);
    StepSeconds(0.3f);
    platform::Handle<TargetIcon> enemyIcon = tutorial->PlayerTargetIcon();
    // Death destroys the thrower's marker, where the end of a flight would only hide it.
    actor->Hit(1000);
    StepSeconds(0.3f);
    EXPECT_FALSE(enemyIcon);

    // The enemy is already dead here, so the lesson must still store its key when the game moves
    // on to the next level.
    LoadSystem::Instance().OnStartCalculateNextLevel.Raise();
    EXPECT_EQ(platform::Preferences::Current().GetString(TutorialFirstLevel::kTutorialKey), "Tutor1");
}

}  // namespace
}  // namespace tethrix::testing
