/*
 * Follows the main controller through loading, winning and losing a level, and checks the windows,
 * the progress bar, the fireworks and the haptics at each stage. The fixture adds a level manager,
 * a particle system and the controller to the scene and starts the app. Tests then act on the
 * current level, by its win and lose handlers or by raising its progress event, and look at what
 * the interface shows. Loading another level takes frames, so they step the world before asking
 * for the new one.
 */
#include "UiFixture.h"

#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Time.h"
#include "ui/SceneUI.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::GameUiFixture;

namespace {

class MainControllerTest : public GameUiFixture {
protected:
    MainControllerTest() : levels(UI_TEST_DATA) {
        std::vector<ContentError> errors;
        TemplateRef level = levels.LoadTemplate("templates/level.json", errors);
        // A template that fails to load is reported here with its reason, before the tests fail
        // for less obvious causes.
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        // The template is captured by value because this function is kept in scenes and must not
        // refer to a local of the constructor.
        scenes.extra = [level](World& w) {
            auto* manager = w.CreateObject("Levels")->AddComponent<LevelManager>();
            // The same template is listed twice, so a move to the next level shows in the level
            // number and in the new level object, not in the content.
            manager->levels = {level, level};
            SceneObject* fireworks = w.CreateObject("Fireworks");
            auto* particles = fireworks->AddComponent<ParticleSystem>();
            particles->playOnAwake = false;
            particles->looping = true;
            auto* controller = w.CreateObject("Main")->AddComponent<MainController>();
            controller->sceneUI = w.FindFirst<SceneUI>();
            controller->levelManager = manager;
            controller->fireworksParticleSystem = particles;
        };
        // Comes last because the scene needs the extra objects set up above when the app starts.
        StartApp();
    }

    SceneUI& Ui() { return SceneUI::Instance(); }
    MainController& Main() { return *world.FindFirst<MainController>(); }
    // Looks the level up at each call, since loading replaces it. A test that wants to compare
    // levels keeps the old address itself.
    Level& Current() { return *world.FindFirst<LevelManager>()->CurrentLevel(); }
    ParticleSystem& Fireworks() { return *world.FindFirst<MainController>()->fireworksParticleSystem; }
    float Fill() { return Ui().GameWindow()->progressImage->fillAmount; }

    ContentLibrary levels;
};

TEST_F(MainControllerTest, ALoadedLevelShowsTheGameWindowAndItsProgress) {
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_TRUE(Ui().GameWindow()->IsShown());
    EXPECT_FALSE(Ui().VictoryWindow()->IsShown());
    EXPECT_FALSE(Fireworks().Object().ActiveSelf());

    struct Case {
        LevelProgress progress;
        float fill;
    };
    // The fill is the share of the range covered: 30 in 20..60 gives 10 / 40 = 0.25. The last two
    // are the edges: an empty range 3..3 gives 0 instead of a division by zero, and 12 in 0..10 is
    // held at 1.
    const Case cases[] = {{{5, 0, 10}, 0.5f}, {{30, 20, 60}, 0.25f}, {{3, 3, 3}, 0}, {{12, 0, 10}, 1}};
    for (const Case& c : cases) {
        Current().OnProgressUpdated.Raise(c.progress);
        EXPECT_FLOAT_EQ(Fill(), c.fill) << c.progress.CurrentValue << " in " << c.progress.MinValue << ".."
                                        << c.progress.MaxValue;
    }
}

TEST_F(MainControllerTest, ACompletedLevelCelebratesAndNextLevelLoadsTheNextTemplate) {
    Level* first = &Current();
    // Drops what was recorded during start-up, so the count below covers the win alone.
    haptics->Clear();
    first->WinSampleObject_OnClick();
    EXPECT_TRUE(Fireworks().Object().ActiveSelf());
    EXPECT_TRUE(Fireworks().IsPlaying());
    EXPECT_FALSE(Ui().GameWindow()->IsShown());
    EXPECT_TRUE(Ui().VictoryWindow()->IsShown());
    EXPECT_EQ(Count(Selection()), 2) << "the victory window's and the controller's";
    // Raised on the won level while it is still the current one. If the controller still listened,
    // the fill would become 0.5.
    first->OnProgressUpdated.Raise({5, 0, 10});
    EXPECT_EQ(Fill(), 0) << "the won level's progress is no longer followed";

    Main().NextLevel();
    Step(2);
    EXPECT_NE(&Current(), first);
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 1);
    EXPECT_FALSE(Ui().VictoryWindow()->IsShown());
    EXPECT_TRUE(Ui().GameWindow()->IsShown());
    EXPECT_FALSE(Fireworks().Object().ActiveSelf());
    // The same event on the new level must move the bar, which shows that the controller listens
    // to the level just loaded.
    Current().OnProgressUpdated.Raise({5, 0, 10});
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

TEST_F(MainControllerTest, ALostLevelShowsTheLosingWindowAndRestartHidesItAndReloads) {
    Level* first = &Current();
    haptics->Clear();
    first->LoseSampleObject_OnClick();
    EXPECT_FALSE(Ui().GameWindow()->IsShown());
    EXPECT_TRUE(Ui().LosingWindow()->IsShown());
    EXPECT_EQ(Count(Selection()), 1);
    EXPECT_EQ(Count(Failure()), 1);

    Main().RestartGame();
    // Checked before any frame is stepped: the window hides within the call, while the level
    // itself is replaced during the two frames after it.
    EXPECT_FALSE(Ui().LosingWindow()->IsShown());
    Step(2);
    EXPECT_NE(&Current(), first);
    // A restart keeps the number at 0, where NextLevel in the test above raises it to 1.
    EXPECT_EQ(Statistics::CurrentLevelNumber(), 0);
    EXPECT_TRUE(Ui().GameWindow()->IsShown());
}

}  // namespace
