/*
 * Drives the game's UI from the start of a level through a win or loss to the end window or
 * screen, its button and the next level. A typical test fills scenes, calls StartApp, triggers a
 * verdict on GameLoop, moves the clock with Step or StepSeconds, and then reads the UI and the
 * recorded haptics, ads, log or prefs. Scene contents have to be set before StartApp, and time
 * passes only when a test steps it, so the waits decide which phase of an animation is observed.
 * Parameterized suites run the same checks for win and loss, for two show durations and for two
 * end-of-level UI sets.
 */
#include "UiFixture.h"

#include "enemies/Actor.h"
#include "enemies/Agress.h"
#include "route/EnemyHandler.h"
#include "ui/AdvertisementPanel.h"
#include "ui/DevPanelButton.h"
#include "ui/HealthView.h"
#include "ui/SettingButton.h"
#include "player/Player.h"
#include "ui/LosingWindow.h"
#include "ui/SceneUI.h"
#include "ui/ScreenPresenter.h"
#include "ui/TapToPlay.h"
#include "ui/VictoryWindow.h"
#include "ui/WinScreen.h"
#include "ui/LoseScreen.h"

#include <cmath>
#include <ostream>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::GameUiFixture;

namespace {

class WindowsTest : public GameUiFixture {
protected:
    SceneUI& Ui() { return SceneUI::Instance(); }
    // Both flags must be set: a window that blocks raycasts but is not interactable swallows
    // presses without reacting, so it does not count as clickable.
    static bool Clickable(const CanvasGroupBased& window) {
        return window.canvasGroup->blocksRaycasts && window.canvasGroup->interactable;
    }
    static float Alpha(const CanvasGroupBased& window) { return window.canvasGroup->alpha; }
    // Reads x alone, which is enough as long as the element is scaled uniformly.
    static float ScaleOf(const Handle<RectTransform>& element) { return element->GetTransform().LocalScale().x; }
    std::string LevelText() { return Ui().GameWindow()->currentLevelText->text; }
};

TEST_F(WindowsTest, ALevelStartsWithTheGameWindowShownAndBothEndWindowsHidden) {
    StartApp();
    EXPECT_TRUE(Ui().GameWindow()->IsShown());
    EXPECT_EQ(Alpha(*Ui().GameWindow()), 1);
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_EQ(Ui().GameWindow()->progressImage->fillAmount, 0);
    for (CanvasGroupBased* window : {static_cast<CanvasGroupBased*>(Ui().VictoryWindow()),
                                     static_cast<CanvasGroupBased*>(Ui().LosingWindow())}) {
        EXPECT_FALSE(window->IsShown());
        EXPECT_EQ(Alpha(*window), 0);
        EXPECT_FALSE(Clickable(*window));
    }
}

// One outcome of a level. The delay is the time in seconds from the verdict to the opening of the
// end window, and the name becomes the suffix of the generated test.
struct Verdict {
    const char* name;
    float delay;
    bool win;
};
const Verdict kVerdicts[] = {{"win", 1.5f, true}, {"loss", 1.0f, false}};
// GoogleTest finds this overload by argument-dependent lookup and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Verdict& verdict, std::ostream* os) { *os << verdict.name; }
std::string VerdictName(const ::testing::TestParamInfo<Verdict>& info) { return info.param.name; }

class EndWindowTest : public WindowsTest, public ::testing::WithParamInterface<Verdict> {
protected:
    // Needs a running level, so call it after StartApp. The delay is counted from this call.
    void Decide() { GetParam().win ? GameLoop::Instance().WinGame() : GameLoop::Instance().LoseGame(); }
};

TEST_P(EndWindowTest, TheEndWindowOpensAfterItsDelayInOneStepWithItsHaptic) {
    const Verdict& c = GetParam();
    StartApp();
    haptics->Clear();
    // The two windows have different types, so both branches are cast to the shared base to give
    // the conditional one type.
    CanvasGroupBased& window = c.win ? static_cast<CanvasGroupBased&>(*Ui().VictoryWindow())
                                     : static_cast<CanvasGroupBased&>(*Ui().LosingWindow());
    Decide();
    const float start = Now();
    // Stops two frames short, leaving room for rounding in the summed frame times while still
    // proving that nothing opens early.
    StepSeconds(c.delay - 2 * kFrame);
    EXPECT_FALSE(window.IsShown());
    EXPECT_EQ(Alpha(window), 0);
    EXPECT_TRUE(haptics->Entries().empty());

    while (Now() - start < c.delay) Step();
    // The loop ends on the first frame at or past the delay. One more frame lets the opening take
    // effect before it is checked.
    Step();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(Alpha(window), 1) << "the two-argument Enable of an end window does not fade";
    EXPECT_TRUE(Clickable(window));
    // Comparing the whole list also proves that nothing else was played. The start of the level
    // does not count, because the list was cleared after StartApp.
    EXPECT_EQ(haptics->Entries(), std::vector<Entry>{c.win ? Selection() : Failure()});
    EXPECT_TRUE(Ui().GameWindow()->IsShown());
}

TEST_P(EndWindowTest, TheScreenSetPutsAFreshScreenUnderItsCanvasAfterTheVerdict) {
    const Verdict& c = GetParam();
    // Assignment replaces the fixture's UI list, so this scene gets the screens in place of the
    // default set.
    scenes.ui = {"templates/ui_screens.json"};
    StartApp();
    haptics->Clear();
    Decide();
    StepSeconds(c.delay - 2 * kFrame);
    EXPECT_EQ(world.FindFirst<Tethrix::Screen>(), nullptr);
    // Two frames short plus three frames is one frame past the delay: the screen exists by then,
    // but its fade has barely begun.
    StepSeconds(3 * kFrame);
    Tethrix::Screen* screen = world.FindFirst<Tethrix::Screen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(dynamic_cast<Tethrix::WinScreen*>(screen) != nullptr, c.win);
    EXPECT_EQ(screen->Object().ParentObject(), &world.FindFirst<ScreenPresenter>()->Object());
    // With this set a loss plays the selection haptic too, unlike the window set, where a loss
    // plays the failure one.
    EXPECT_EQ(haptics->Entries(), std::vector<Entry>{Selection()});
    EXPECT_LT(screen->GetComponent<CanvasGroup>()->alpha, 1) << "fading in";
    EXPECT_FALSE(screen->_elements->interactable);
    StepSeconds(0.75f);
    EXPECT_EQ(screen->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_EQ(screen->_elements->alpha, 1);
    EXPECT_TRUE(screen->_elements->interactable);
    EXPECT_NEAR(screen->button->GetTransform().LocalScale().x, 1, 1e-4f);

    // The tap has to wait until the elements are interactable, which is why the fade is run to its
    // end first.
    TapOn(screen->button->Object());
    Step(2);
    // A win moves from level 1 to 2, while a loss repeats level 1.
    EXPECT_EQ(LoadSystem::Instance().Level(), c.win ? 2 : 1);
    EXPECT_EQ(Count(Light()), 1);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, EndWindowTest, ::testing::ValuesIn(kVerdicts), VerdictName);

class ShowDurationTest : public WindowsTest, public ::testing::WithParamInterface<float> {};

TEST_P(ShowDurationTest, ShowDurationDelaysThePanelButNotTheOpeningAnimation) {
    const float showDuration = GetParam();
    StartApp();
    VictoryWindow& window = *Ui().VictoryWindow();
    // Set before the win so that it is already in place when the window starts to open.
    window.showDuration = showDuration;
    haptics->Clear();
    GameLoop::Instance().WinGame();
    StepSeconds(1.5f + kFrame);  // the window starts opening
    EXPECT_LT(ScaleOf(window.winIcon), 1) << "the icon is still growing";
    EXPECT_EQ(window.IsShown(), showDuration == 0);
    if (showDuration > 0) {
        // The clock is one frame past the opening. For a duration of 2 s, adding 2 s minus three
        // frames lands two frames before the panel is due, and the four frames below land two
        // frames after it.
        StepSeconds(showDuration - 3 * kFrame);
        EXPECT_EQ(Alpha(window), 0);
        EXPECT_FALSE(Clickable(window));
        StepSeconds(4 * kFrame);
    }
    EXPECT_EQ(Alpha(window), 1);
    EXPECT_TRUE(Clickable(window));
    StepSeconds(3);
    EXPECT_NEAR(ScaleOf(window.winIcon), 1, 1e-4f);
    EXPECT_NEAR(ScaleOf(window.winRays), 1, 1e-4f);
    EXPECT_NEAR(window.ContinueButton()->GetTransform().LocalScale().x, 1, 1e-4f);
    EXPECT_EQ(Count(Selection()), 1) << "the window opened once";
}

// Test names must be unique and may hold only letters, digits and underscores, so the value is cut
// to an integer: 2.0 gives showDuration2. A fractional value such as 2.5 would collide with it.
std::string SecondsName(const ::testing::TestParamInfo<float>& info) {
    return "showDuration" + std::to_string(static_cast<int>(info.param));
}
INSTANTIATE_TEST_SUITE_P(Seconds, ShowDurationTest, ::testing::Values(0.0f, 2.0f), SecondsName);

TEST_F(WindowsTest, TheTwoArgumentEnableFadesOrdinaryWindowsButOpensEndWindowsInOneStep) {
    StartApp();
    struct Case {
        CanvasGroupBased* window;
        bool fades;
    };
    DevPanelWindow* panel = world.FindFirst<DevPanelButton>()->DevPanel();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : {Case{Ui().GameWindow(), true}, Case{panel, true}, Case{Ui().VictoryWindow(), false},
                          Case{Ui().LosingWindow(), false}}) {
        SCOPED_TRACE(c.window->Object().Name());
        std::vector<bool> raised;
        c.window->OnEnableAll.Add([&](bool shown) { raised.push_back(shown); });
        // Gives each window the same hidden starting point, since the game window is already shown
        // after the start. Hiding a window that is already hidden still raises the event, so the
        // end windows record false here as well.
        c.window->Enable(false);
        c.window->Enable(true, 0.5f);
        EXPECT_TRUE(Clickable(*c.window)) << "presses follow at once";
        // Half of the 0.5 s fade. The wide bounds below accept an eased curve as well as a linear
        // one.
        StepSeconds(0.25f);
        if (c.fades) {
            EXPECT_GT(Alpha(*c.window), 0.1f);
            EXPECT_LT(Alpha(*c.window), 0.9f);
        } else {
            EXPECT_EQ(Alpha(*c.window), 1);
        }
        // Brings the total to 0.55 s, just past the end of the fade.
        StepSeconds(0.3f);
        EXPECT_EQ(Alpha(*c.window), 1);
        EXPECT_EQ(raised, (std::vector<bool>{false, true}));

        // Takes away the presses without hiding the window: IsShown stays true.
        c.window->EnableInteractable(false);
        EXPECT_FALSE(Clickable(*c.window));
        EXPECT_TRUE(c.window->IsShown());
    }
}

TEST_F(WindowsTest, AWindowHiddenWhileFadingInStaysHidden) {
    StartApp();
    GameWindow& window = *Ui().GameWindow();
    window.Enable(false);
    window.Enable(true, 0.5f);
    StepSeconds(0.2f);
    window.Enable(false);
    // Runs to 0.7 s after the fade began, past its planned end at 0.5 s, so a fade that survived
    // the hide would have raised the alpha again by now.
    StepSeconds(0.5f);
    EXPECT_EQ(Alpha(window), 0);
    EXPECT_FALSE(Clickable(window));
}

TEST_F(WindowsTest, TheRaysTurnTowardAHalfTurnInEightSecondsAndStartOver) {
    StartApp();
    VictoryWindow& window = *Ui().VictoryWindow();
    GameLoop::Instance().WinGame();
    StepSeconds(1.5f + kFrame);
    const float opened = Now();
    StepSeconds(4);
    // Four of eight seconds is a turn of -90 degrees, which reads as 270 in the 0 to 360 range.
    EXPECT_NEAR(window.winRays->GetTransform().LocalEulerAngles().z, 270, 2) << "halfway to -180";
    while (Now() - opened < 8.25f) Step();
    float z = window.winRays->GetTransform().LocalEulerAngles().z;
    // 360 - z is the angle turned so far, and fmod maps an untouched 0 to 0 instead of 360. A
    // quarter second into a new cycle at 22.5 degrees per second gives about 5.6, whereas rays
    // that had stopped at the half turn would give 180.
    EXPECT_LT(std::fmod(360 - z, 360), 12) << "started over from the start orientation: " << z;
}

TEST_F(WindowsTest, ContinueAfterAWinShowsTheNextLevelAndRestartAfterALossTheSameOne) {
    StartApp();
    EXPECT_EQ(LevelText(), "LEVEL 1");

    GameLoop::Instance().LoseGame();
    // Covers the 1 s loss delay and leaves time for the window to open before its button is
    // tapped.
    StepSeconds(2.5f);
    TapOn(Ui().LosingWindow()->RestartButton()->Object());
    Step(2);
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_EQ(log.StartingWith("Analytics - LevelFailed").size(), 1u);

    GameLoop::Instance().WinGame();
    StepSeconds(3);
    TapOn(Ui().VictoryWindow()->ContinueButton()->Object());
    EXPECT_EQ(ads->interstitialsShown, std::vector<std::string>{}) << "no advertisement ready: it goes on at once";
    Step(2);
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_EQ(world.ActiveSceneIndex(), 2);
    EXPECT_EQ(log.StartingWith("Analytics - LevelWin").size(), 1u);
}

TEST_F(WindowsTest, ContinueWaitsForTheInterstitialToCloseBehindTheAdvertisementCover) {
    // Appends to the default UI list, so the end windows stay available beside the advertisement
    // cover.
    scenes.ui.push_back("templates/ui_advertisement.json");
    StartApp();
    CanvasGroup& cover = *world.FindFirst<AdvertisementPanel>()->GetComponent<CanvasGroup>();
    EXPECT_EQ(cover.alpha, 0);
    EXPECT_FALSE(cover.blocksRaycasts);
    ads->Initialize();
    ads->ReadyInterstitial();
    StepSeconds(61);  // the first interstitial may show a minute after start
    GameLoop::Instance().WinGame();
    StepSeconds(3);
    SceneObject& button = Ui().VictoryWindow()->ContinueButton()->Object();
    TapOn(button);
    EXPECT_EQ(ads->interstitialsShown, std::vector<std::string>{"default"});
    EXPECT_EQ(cover.alpha, 1);
    EXPECT_TRUE(cover.blocksRaycasts);
    TapOn(button);  // lands on the cover
    // Lets frames pass with the advertisement still open, to show that the level waits for the
    // close and not for a timer.
    Step(5);
    EXPECT_EQ(ads->interstitialsShown.size(), 1u);
    EXPECT_EQ(LevelText(), "LEVEL 1");

    ads->CloseInterstitial();
    Step(2);
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_EQ(LoadSystem::Instance().Level(), 2) << "one advance for one win";
    // Looked up again instead of using cover, because the level change brings in a new scene.
    EXPECT_EQ(world.FindFirst<AdvertisementPanel>()->GetComponent<CanvasGroup>()->alpha, 0);
}

TEST_F(WindowsTest, TheLossReportsThePercentOfDeadEnemiesCutTowardZero) {
    scenes.extra = [](World& w) {
        for (int i = 0; i < 7; ++i) w.CreateObject("Enemy" + std::to_string(i))->AddComponent<Actor>();
        w.CreateObject("Enemies")->AddComponent<EnemyHandler>();
    };
    StartApp();
    // A blow of 1000 is meant to kill outright. The count asserted next confirms it before the
    // percentage relies on it.
    for (int i = 0; i < 3; ++i) Find("Enemy" + std::to_string(i)).GetComponent<Agress>()->Hit(1000);
    ASSERT_EQ(EnemyHandler::Instance().DeadActorCount(), 3);

    GameLoop::Instance().LoseGame();
    StepSeconds(2.5f);
    TapOn(Ui().LosingWindow()->RestartButton()->Object());
    auto lines = log.StartingWith("Analytics - LevelFailed");
    ASSERT_EQ(lines.size(), 1u);
    // 3 of 7 is 42.86 percent, so rounding would report 43. Including the word that follows pins
    // the end of the number: 42.8 would not match.
    EXPECT_NE(lines[0].find("progress: 42Result"), std::string::npos) << lines[0];
}

// Both end-of-level sets carry the same HUD: the level number, a progress bar
// that fills with the share of dead enemies, the settings and the health.
class EverySetTest : public WindowsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Call once, before anything that needs the running app. The count is captured by value
    // because the stored callback can outlive this call, and zero gives a handler without enemies.
    void StartWithEnemies(int count) {
        scenes.ui = {GetParam(), "templates/level_themes.json"};
        scenes.extra = [count](World& w) {
            for (int i = 0; i < count; ++i) w.CreateObject("Enemy" + std::to_string(i))->AddComponent<Actor>();
            w.CreateObject("Enemies")->AddComponent<EnemyHandler>();
        };
        StartApp();
    }
    // Kills the half-open range from..to, so Kill(0, 3) followed by Kill(3, 7) covers seven
    // enemies without hitting one twice.
    void Kill(int from, int to) {
        for (int i = from; i < to; ++i) Find("Enemy" + std::to_string(i)).GetComponent<Agress>()->Hit(1000);
    }
    // Searches the world on every call, so it still finds the right window after a scene change.
    GameWindow& Game() { return *world.FindFirst<GameWindow>(); }
    float Fill() { return Game().progressImage->fillAmount; }
    /// Wins, waits for the end window or screen and presses its button.
    void WinAndContinue() {
        GameLoop::Instance().WinGame();
        StepSeconds(3);
        // The set under test decides which branch runs: if no win screen exists, the victory
        // window is the one to press.
        if (auto* screen = world.FindFirst<Tethrix::WinScreen>()) TapOn(screen->continueButton->Object());
        else TapOn(Ui().VictoryWindow()->ContinueButton()->Object());
        StepToNextScene();
    }
};

TEST_P(EverySetTest, TheProgressBarFillsWithTheShareOfDeadEnemiesAndIsFullWhenTheLastFalls) {
    StartWithEnemies(7);
    EXPECT_EQ(Game().currentLevelText->text, "LEVEL 1");
    EXPECT_NE(world.FindFirst<SettingButton>(), nullptr);
    EXPECT_EQ(Fill(), 0);
    Kill(0, 3);
    EXPECT_NEAR(Fill(), 3.0f / 7.0f, 1e-5f) << "the share the loss report gives: 42 %";
    Kill(3, 7);
    EXPECT_EQ(Fill(), 1);

    WinAndContinue();
    EXPECT_EQ(Game().currentLevelText->text, "LEVEL 2");
    EXPECT_EQ(Fill(), 0) << "the next level starts empty";
}

TEST_P(EverySetTest, EveryWinAdvancesTheThemesWhicheverSetEndsTheLevel) {
    StartWithEnemies(0);
    WinAndContinue();
    // The default of -1 tells a missing key from a stored 0. The index below is read with 0, so
    // there an unwritten key passes too.
    EXPECT_EQ(prefs->GetInt("themeCounterKey", -1), 1);
    EXPECT_EQ(prefs->GetInt("themeHouseCounterKey", -1), 1);
    EXPECT_EQ(prefs->GetInt("themeDataIndexKey", 0), 0);
    WinAndContinue();
    // The counter goes from 0 to 1 on the first win. On the second it returns to 0 and the index
    // moves from 0 to 1.
    EXPECT_EQ(prefs->GetInt("themeDataIndexKey", -1), 1) << "the colour theme changes after every second win";
    EXPECT_EQ(prefs->GetInt("themeHouseDataIndexKey", -1), 1) << "and so do the roofs";
    EXPECT_EQ(prefs->GetInt("themeCounterKey", -1), 0);
    EXPECT_EQ(LoadSystem::Instance().Level(), 3);
}

TEST_P(EverySetTest, TheHealthBarEmptiesWithEveryBlowAndTurnsCoralNearTheEnd) {
    StartWithEnemies(1);
    HealthView& health = *world.FindFirst<HealthView>();
    Image& fill = *health.fill;
    const Color full = fill.color;
    EXPECT_EQ(fill.fillAmount, 1);
    // Blows of 30, 40 and 50 against a full bar worth 100 leave 0.7, then 0.3, and would leave
    // -0.2 without the clamp to 0. The colour changes between 0.7 and 0.3.
    Player::Instance().Hit(30);
    EXPECT_NEAR(fill.fillAmount, 0.7f, 1e-5f);
    EXPECT_EQ(fill.color, full);
    Player::Instance().Hit(40);
    EXPECT_NEAR(fill.fillAmount, 0.3f, 1e-5f);
    EXPECT_EQ(fill.color, health.lowColor);
    Player::Instance().Hit(50);
    EXPECT_EQ(fill.fillAmount, 0) << "the blow that kills takes the bar to empty, not below";
}

INSTANTIATE_TEST_SUITE_P(Sets, EverySetTest,
                         ::testing::Values("templates/ui_windows.json", "templates/ui_screens.json"),
                         [](const ::testing::TestParamInfo<const char*>& set) {
                             // Derives a valid test name from the template path, whose slash, dot
                             // and underscores make it unsuitable as it stands.
                             return std::string(set.param).find("windows") != std::string::npos ? "windows"
                                                                                                 : "screens";
                         });

TEST_F(WindowsTest, TheFirstTapReachesThePlayAreaAndTheOverlayFadesAway) {
    StartApp();
    int presses = 0;
    // The handler counts the press and starts the game itself, so a single tap has to get past the
    // overlay to do both.
    world.FindFirst<PlayAreaReceiver>()->OnPointerDown.Add([&](const PointerEventData&) {
        ++presses;
        GameLoop::Instance().StartGame();
    });
    SceneObject& overlay = world.FindFirst<TapToPlay>()->Object();
    Tap(540, 1400);
    EXPECT_EQ(presses, 1);
    // The overlay is still active at 0.4 s and inactive by 0.55 s, which brackets the end of its
    // fade.
    StepSeconds(0.4f);
    EXPECT_TRUE(overlay.ActiveSelf());
    StepSeconds(0.15f);
    EXPECT_FALSE(overlay.ActiveSelf());
}

}  // namespace
