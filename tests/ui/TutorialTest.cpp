// The tutorial base and the second level's lesson, played with real ropes
// fired at a ragdoll enemy.

#include "TutorialFixture.h"

#include "bodyparts/HeadPart.h"
#include "bodyparts/HipBodyPart.h"
#include "flow/LoadSystem.h"
#include "platform/prefs/Preferences.h"
#include "route/LinkPoint.h"
#include "route/Wave.h"
#include "route/WaveController.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialSecondLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace tethrix::testing {
namespace {

// Used both as the position of the lesson's floor target and as the point ropes are fired at, so
// the marker and the hook agree.
constexpr platform::Vector3 kFloorPoint{-3, 0, 1};  ///< on the fixture's ground, in front of the floor pad

// Plays the second lesson with ropes that really fly and land, while the wave, link and level
// events are raised by hand. The first wave brings up a marker on the evasion ledge. The second
// wave brings up markers on the enemy's hip and head, and a hooked part swaps them for a floor
// marker and a pulsing floor pad until its rope is paired or let go. InitMagnaticCount tells
// whether a hook is waiting, and ExpectWaitingForFloor checks that the whole display agrees with
// it.
class TutorialSecondLevelTest : public TutorialFixture {
protected:
    TutorialSecondLevelTest() {
        // The callback adds the two parts while the enemy is being made, so hip and head are set
        // before MakeTutorial reads them.
        MakeEnemy(1000, [this] {
            hip = AddPart<HipBodyPart>(platform::kHips);
            head = AddPart<HeadPart>(platform::kHead);
        }, {0, 0, 6});
    }

    /// The lesson as a level authors it, created now.
    void MakeTutorial() {
        // Everything is assigned inside one construction block, so the lesson has its waves,
        // targets and enemy before the first frame. Calling this again makes a new set and points
        // the members at it.
        world.BeginConstruction();
        firstWave = Make("Wave0")->AddComponent<Wave>();
        secondWave = Make("Wave1")->AddComponent<Wave>();
        evasion = Make("Ledge")->AddComponent<LinkPoint>();
        evasion->GetTransform().SetPosition({3, 3, 12});
        platform::SceneObject* floorTarget = Make("FloorTarget");
        floorTarget->GetTransform().SetPosition(kFloorPoint);
        platform::SceneObject* o = Make("Tutorial");
        o->AddComponent<TutorialHandler>();
        tutorial = o->AddComponent<TutorialSecondLevel>();
        tutorial->_targetViewHandler = markers;
        tutorial->tutorialEvasionLinkArea = evasion;
        tutorial->tutorialEvasionPoint = &evasion->Object();
        tutorial->_firstWave = firstWave;
        tutorial->_secondWave = secondWave;
        tutorial->_highlightArea = highlight;
        // The order matters: the part markers follow it, so TargetIcons()[0] is on the hip and
        // TargetIcons()[1] on the head.
        tutorial->targetPositions = {&hip->Object(), &head->Object()};
        tutorial->floorTarget = floorTarget;
        tutorial->_enemy = actor;
        world.EndConstruction();
    }

    int MarkerCount() const { return static_cast<int>(world.FindAll<TargetIcon>().size()); }
    platform::PreferencesStore& Prefs() { return platform::Preferences::Current(); }

    /// The second wave is on: both part markers shown, the floor marker hidden.
    void StartSecondWave() {
        secondWave->OnActiveWave.Raise();
        StepSeconds(0.3f);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_EQ(tutorial->TargetIcons().size(), 2u);
        ASSERT_NE(tutorial->FloorTargetIcon(), nullptr);
    }

    /// The part markers shown and the floor marker hidden and still, or the other way round.
    void ExpectWaitingForFloor(bool waiting) {
        // Longer than the 0.2 s fades of the markers and the floor pad, so the values below can be
        // compared exactly.
        StepSeconds(0.3f);
        for (const auto& icon : tutorial->TargetIcons()) {
            // The part markers are only hidden while the floor is wanted. They must still exist,
            // or they could not come back.
            ASSERT_TRUE(icon);
            EXPECT_EQ(Alpha(*icon), waiting ? 0.0f : 1.0f);
        }
        ASSERT_NE(tutorial->FloorTargetIcon(), nullptr) << "the enemy has " << actor->Health() << " health";
        EXPECT_EQ(Alpha(*tutorial->FloorTargetIcon()), waiting ? 1.0f : 0.0f);
        EXPECT_EQ(highlight->IsPulsing(), waiting);
        if (!waiting) {
            for (float amount : Flash()) EXPECT_EQ(amount, 0.0f);
        }
    }

    HipBodyPart* hip = nullptr;
    HeadPart* head = nullptr;
    Wave* firstWave = nullptr;
    Wave* secondWave = nullptr;
    LinkPoint* evasion = nullptr;
    TutorialSecondLevel* tutorial = nullptr;
};

TEST_F(TutorialSecondLevelTest, WithItsKeyStoredTheLessonMakesNoMarkersAndStoresNothing) {
    // Any stored value turns the lesson off. This one differs from kDoneValue, so the last check
    // would notice if it were overwritten.
    Prefs().SetString(TutorialSecondLevel::kTutorialKey, "anything");
    MakeTutorial();
    EXPECT_FALSE(tutorial->Enabled());
    firstWave->OnActiveWave.Raise();
    secondWave->OnActiveWave.Raise();
    // The rope really lands on the hip, which would raise the hook count and start the floor pulse
    // if the lesson were listening.
    ASSERT_TRUE(FireAndLand(hip->GetTransform().Position()));
    Step();
    EXPECT_EQ(MarkerCount(), 0);
    EXPECT_EQ(tutorial->InitMagnaticCount(), 0);
    EXPECT_FALSE(highlight->IsPulsing());
    LoadSystem::Instance().OnStartCalculateNextLevel.Raise();
    EXPECT_EQ(Prefs().GetString(TutorialSecondLevel::kTutorialKey), "anything");
}

TEST_F(TutorialSecondLevelTest, AdvancingToAnotherLevelMarksTheLessonDoneOnce) {
    MakeTutorial();
    ASSERT_TRUE(tutorial->Enabled());
    EXPECT_FALSE(Prefs().HasKey(TutorialSecondLevel::kTutorialKey));
    int saves = 0;
    LoadSystem& loader = LoadSystem::Instance();
    loader.OnStartCalculateNextLevel.Add([&] { saves += Prefs().HasKey(TutorialSecondLevel::kTutorialKey); });
    loader.OnStartCalculateNextLevel.Raise();
    EXPECT_EQ(Prefs().GetString(TutorialSecondLevel::kTutorialKey), TutorialSecondLevel::kDoneValue);
    EXPECT_EQ(std::string(TutorialSecondLevel::kDoneValue), "Tutor2");
    EXPECT_EQ(saves, 1) << "the handler's TryInit and the tutorial's own subscribed Save once";
}

TEST_F(TutorialSecondLevelTest, TheEvasionMarkerGoesWhenThePlayerLinksThereOrTheWaveIsDone) {
    struct Case {
        const char* name;
        std::function<void()> moveOn;
    };
    // evasion is still null when this table is built. The lambda captures this and reads the
    // member when it is called, after MakeTutorial has set it.
    const Case cases[] = {
        {"link", [this] { evasion->OnLink.Raise(); }},
        {"next wave", [] { WaveController::Instance().OnNextWave.Raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second round starts by destroying the first round's lesson, so that only the new one
        // answers the shared WaveController.
        if (tutorial) world.Destroy(&tutorial->Object());
        MakeTutorial();
        firstWave->OnActiveWave.Raise();
        StepSeconds(0.3f);
        // The handle outlasts the lesson's own reference, which is dropped as soon as the player
        // moves on, while the marker is still fading.
        platform::Handle<TargetIcon> icon = tutorial->FirstTargetIcon();
        ASSERT_TRUE(icon);
        EXPECT_EQ(Alpha(*icon), 1);
        EXPECT_NEAR(ScreenPosition(*icon).x, SeenAt({3, 3, 12}).x, 0.5f);
        EXPECT_NEAR(ScreenPosition(*icon).y, SeenAt({3, 3, 12}).y, 0.5f);
        c.moveOn();
        EXPECT_EQ(tutorial->FirstTargetIcon(), nullptr);
        StepSeconds(0.3f);
        EXPECT_FALSE(icon) << "faded out and destroyed";
        // Both events are raised again with the marker gone, since in play either can follow the
        // other. The lesson must cope with having nothing left to remove.
        evasion->OnLink.Raise();
        WaveController::Instance().OnNextWave.Raise();
        Step();
    }
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "Activate"), 2) << "one line per first wave";
}

TEST_F(TutorialSecondLevelTest, HookingAPartSwapsThePartMarkersForTheFloorAndHookingTheFloorBringsThemBack) {
    MakeTutorial();
    StartSecondWave();
    // The floor marker is made together with the part markers and stays hidden until a part is
    // hooked.
    EXPECT_EQ(tutorial->FloorTargetIcon()->ScaleFactor(), 2);
    EXPECT_NEAR(ScreenPosition(*tutorial->TargetIcons()[1]).y, SeenAt(head->GetTransform().Position()).y, 1.0f)
        << "the second marker is on the head";
    ExpectWaitingForFloor(false);

    ASSERT_TRUE(FireAndLand(hip->GetTransform().Position()));
    // A single rope on the enemy has no partner yet, so one hook is waiting and the lesson asks
    // for the floor.
    EXPECT_EQ(tutorial->InitMagnaticCount(), 1);
    ExpectWaitingForFloor(true);
    ASSERT_TRUE(FireAndLand(kFloorPoint));
    // The floor rope completes the pair, so the count returns to 0 and the part markers come back.
    EXPECT_EQ(tutorial->InitMagnaticCount(), 0);
    ExpectWaitingForFloor(false);

    // Both ropes of a pair on the enemy: the markers stay on its parts.
    ASSERT_TRUE(StepUntil([&] { return humanoid.puppet->IsAlive(); }, 5.0f));
    // The pull disturbs the ragdoll. Waiting until the puppet is alive again, plus one second,
    // lets the enemy settle before its parts are aimed at.
    StepSeconds(1);
    ASSERT_TRUE(FireAndLand(head->GetTransform().Position()));
    ASSERT_TRUE(FireAndLand(hip->GetTransform().Position()));
    // The second hook is the partner of the first, so the count ends at 0 and not at 2.
    EXPECT_EQ(tutorial->InitMagnaticCount(), 0);
    ExpectWaitingForFloor(false);
}

// Whatever ends the wait of a hooked part - a tug, a refused pull, the head
// rope let go - the count goes back to nothing hooked, the part markers come
// back, and the next hook shows the floor again.
TEST_F(TutorialSecondLevelTest, TheHookCountFollowsWhatReallyWaitsForItsPartner) {
    struct Case {
        const char* name;
        std::function<void()> hookAndEnd;
    };
    // Each case hooks a part and then ends its wait in a different way. The parts' positions are
    // read when the case runs, as the enemy may have moved in the case before.
    const Case cases[] = {
        {"head tug",
         [this] {
             ASSERT_TRUE(FireAndLand(head->GetTransform().Position()));
             ASSERT_TRUE(FireAndLand(kFloorPoint));
         }},
        {"refused pull toward a thrown object",
         [this] {
             // The crate's layer marks it as a thrown object, which is what makes the enemy's part
             // refuse the pull toward it.
             MakeBox("Crate", {3, 1, 6}, {1, 1, 1}, 0, BodyPart::kTossObjectLayer);
             ASSERT_TRUE(FireAndLand(head->GetTransform().Position()));
             // Aimed 0.4 to the near side of the crate's centre at x = 3.
             ASSERT_TRUE(FireAndLand({2.6f, 1, 6}));
         }},
        {"head rope let go",
         [this] {
             ASSERT_TRUE(FireAndLand(hip->GetTransform().Position()));
             // Lets the waiting rope go without firing a second one, so the count has to drop
             // although no pair was formed.
             level.controller->ClearMainRope();
         }},
    };
    // One lesson serves all the cases, so a hook left over from one would upset the count in the
    // next.
    MakeTutorial();
    StartSecondWave();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StepUntil([&] { return humanoid.puppet->IsAlive(); }, 5.0f));
        StepSeconds(1);
        // An ASSERT that fails inside a case returns only from its lambda, so the checks below
        // still run and SCOPED_TRACE names the case.
        c.hookAndEnd();
        EXPECT_EQ(tutorial->InitMagnaticCount(), 0);
        ExpectWaitingForFloor(false);
    }
    // After three ended waits a new hook must count as exactly 1. A leftover, or a count taken
    // below 0, would show here.
    ASSERT_TRUE(FireAndLand(hip->GetTransform().Position()));
    EXPECT_EQ(tutorial->InitMagnaticCount(), 1);
    ExpectWaitingForFloor(true);
}

TEST_F(TutorialSecondLevelTest, TheEnemysDeathTakesEveryMarkerAwayAndEndsTheLesson) {
    MakeTutorial();
    StartSecondWave();
    // Copied into handles before the hit, because death empties TargetIcons() at once. Looping
    // over the lesson's own list afterwards would check nothing.
    std::vector<platform::Handle<TargetIcon>> icons(tutorial->TargetIcons().begin(), tutorial->TargetIcons().end());
    icons.emplace_back(tutorial->FloorTargetIcon());
    // Matches the 1000 the enemy was made with, so one hit is enough to kill it.
    actor->Hit(1000);
    EXPECT_TRUE(tutorial->TargetIcons().empty());
    StepSeconds(0.3f);
    for (const auto& icon : icons) EXPECT_FALSE(icon);
    EXPECT_EQ(MarkerCount(), 0);

    // A rope can still land on the dead enemy's hip, so the lesson itself has to ignore the hook.
    ASSERT_TRUE(FireAndLand(hip->GetTransform().Position()));
    Step();
    EXPECT_FALSE(highlight->IsPulsing()) << "a hook on the remains starts nothing";
}

}  // namespace
}  // namespace tethrix::testing
