/*
 * Checks the buttons of the interface by tapping them and reading the effects: clicks, colours,
 * sprites, stored settings, haptics and the scene. Simple buttons are made one by one in a bare
 * interface, the settings panel has a fixture with its opening and closing buttons, and the
 * developer panel is tested in the started app. Presses that no interface element takes end up in
 * playAreaPresses, which tells a button that blocks from one that lets through. Time-based effects
 * need the world stepped between the tap and the check.
 */
#include "UiFixture.h"

#include "core/Settings.h"
#include "core/Statistics.h"
#include "platform/scene/Time.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FpsOverlay.h"
#include "ui/DevLoadLevelButton.h"
#include "ui/DevPanelButton.h"
#include "ui/FpsCounter.h"
#include "ui/HideAllUIButton.h"
#include "ui/HideSettingsButton.h"
#include "ui/LevelDropDownList.h"
#include "ui/MyButton.h"
#include "ui/PauseUnpauseButton.h"
#include "ui/SceneUI.h"
#include "ui/SettingButton.h"
#include "ui/ShowHideFpsCounter.h"
#include "ui/VibroButton.h"

#include <optional>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::GameUiFixture;
using tethrix::testing::UiFixture;

namespace {

using MyButtonTest = UiFixture;

TEST_F(MyButtonTest, ANonInteractableButtonIsGreyAndIgnoresPressesUntilMadeInteractableAgain) {
    MyButton* button = MakeButton<MyButton>("Button", {0, 0});
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    Step();

    button->SetInteractable(false);
    TapOn(button->Object());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(haptics->Entries().empty());
    EXPECT_EQ(button->image->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // Being greyed stops the click and the haptic but not the blocking, so the press does not fall
    // through to the game behind the button.
    EXPECT_TRUE(playAreaPresses.empty()) << "a greyed button still takes the press";

    button->SetInteractable(true);
    TapOn(button->Object());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(haptics->Entries(), std::vector<Entry>{Light()});
    EXPECT_EQ(button->image->color, Color::White());
}

TEST_F(MyButtonTest, TheVibrationSwitchFlipsTheStoredSettingWithExactlyOneLightHaptic) {
    struct Case {
        std::optional<int> stored;
        int storedAfter;
        const char* spriteAfter;
    };
    // An absent setting counts as on, so the first press stores 0 just as it does from 1. From 0
    // the press stores 1.
    const Case cases[] = {{std::nullopt, 0, "off.png"}, {1, 0, "off.png"}, {0, 1, "on.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        prefs->DeleteAll();
        if (c.stored) prefs->SetInt("Vibration", *c.stored);
        VibroButton* button = MakeButton<VibroButton>("Vibration", {0, 0}, nullptr, [](VibroButton& b) {
            b.onImage = "on.png";
            b.offImage = "off.png";
        });
        button->targetImage = button->image;
        Step();
        // Before the press the sprite shows the opposite of the state to come: with 1 stored
        // afterwards, the setting is still off now.
        EXPECT_EQ(button->targetImage->sprite, c.storedAfter ? "off.png" : "on.png");
        haptics->Clear();

        TapOn(button->Object());
        // The default of -1 keeps a missing key from passing as a stored 0.
        EXPECT_EQ(prefs->GetInt("Vibration", -1), c.storedAfter);
        EXPECT_EQ(button->targetImage->sprite, c.spriteAfter);
        // One haptic is expected in both directions, although the setting is off either before or
        // after the press.
        EXPECT_EQ(haptics->Entries(), std::vector<Entry>{Light()});
        // The next case puts its button at the same place, so this one has to be gone before the
        // next tap.
        world.DestroyImmediate(&button->Object());
    }
}

// With the flag off the object is expected to be inactive, not destroyed: the test still reads it
// and destroys it itself.
TEST_F(MyButtonTest, ADeveloperButtonWhoseFlagIsOffRemovesItselfAndMakesNoPanel) {
    struct Case {
        bool isEnable;
        bool active;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        auto* button = MakeButton<DevPanelButton>(c.isEnable ? "On" : "Off", {0, 0}, nullptr,
                                                  [&](DevPanelButton& b) { b.isEnable = c.isEnable; });
        EXPECT_EQ(button->Object().ActiveSelf(), c.active);
        EXPECT_EQ(button->DevPanel(), nullptr) << "no panel template authored";
        world.DestroyImmediate(&button->Object());
    }
}

// Sets up a transparent panel with its closing button inside it and an opening button outside,
// linked to both. The constructor steps one frame, so the tests begin after the buttons have had
// their first one.
class SettingsTest : public UiFixture {
protected:
    SettingsTest() {
        world.BeginConstruction();
        panelObject = Element("Panel", {800, 600}, {0, -300});
        panel = panelObject->AddComponent<CanvasGroup>();
        panel->alpha = 0;
        panelObject->AddComponent<Image>();
        world.EndConstruction();
        close = MakeButton<HideSettingsButton>("Close", {0, -300}, panelObject);
        open = MakeButton<SettingButton>("Settings", {400, 800}, nullptr, [this](SettingButton& b) {
            b.childCanvas = panel;
            b._settingsButton = close;
        });
        Step();
    }
    // Both flags have to be on for the panel to count as clickable, so a negative check passes as
    // soon as one of them is off.
    bool PanelClickable() const { return panel->interactable && panel->blocksRaycasts; }

    SceneObject* panelObject = nullptr;
    CanvasGroup* panel = nullptr;
    HideSettingsButton* close = nullptr;
    SettingButton* open = nullptr;
};

TEST_F(SettingsTest, ThePanelStartsClosedAndOpensWithAFadeThatEndsClickable) {
    EXPECT_FALSE(PanelClickable());
    TapOn(open->Object());
    EXPECT_TRUE(open->isActivated);
    // The fade is still running after 0.2 seconds and has to be over after 0.2 + 0.15 = 0.35,
    // which is also the time allowed for closing.
    StepSeconds(0.2f);
    EXPECT_GT(panel->alpha, 0);
    EXPECT_FALSE(PanelClickable()) << "not before the fade ends";
    StepSeconds(0.15f);
    EXPECT_EQ(panel->alpha, 1);
    EXPECT_TRUE(PanelClickable());
    EXPECT_EQ(haptics->Entries(), std::vector<Entry>{Light()});

    TapOn(close->Object());
    EXPECT_FALSE(open->isActivated);
    StepSeconds(0.35f);
    EXPECT_EQ(panel->alpha, 0);
    EXPECT_FALSE(PanelClickable());
    EXPECT_EQ(haptics->Entries(), std::vector<Entry>{Light()}) << "closing by the close button is silent";
}

// The second press comes about 0.1 seconds into the opening fade, so two fades overlap. When the
// first one ends it must not make the panel clickable, because the later press asked for it to
// close.
TEST_F(SettingsTest, ASecondQuickPressReversesTheFirstAndTheLastFadeDecides) {
    TapOn(open->Object());
    StepSeconds(0.1f);
    TapOn(open->Object());
    EXPECT_FALSE(open->isActivated);
    StepSeconds(0.25f);  // the opening fade has ended, the closing one not yet
    // Brings the time since the second press to 0.25 + 0.1 = 0.35 seconds, enough for the closing
    // fade to end.
    StepSeconds(0.1f);
    EXPECT_EQ(panel->alpha, 0);
    EXPECT_FALSE(PanelClickable());
    // The panel lies 300 below the centre. Tap positions count downwards from the top, so that is
    // 960 + 300 = 1260.
    Tap(540, 1260);  // where the panel is
    EXPECT_EQ(playAreaPresses.size(), 1u) << "a closed panel lets presses through";
}

TEST_F(MyButtonTest, PauseStopsGameTimeAndASecondPressRestartsIt) {
    world.BeginConstruction();
    SceneObject* label = Element("Text", {200, 100});
    auto* text = label->AddComponent<Label>();
    world.EndConstruction();
    auto* pause =
        MakeButton<PauseUnpauseButton>("Pause", {0, 300}, nullptr, [&](PauseUnpauseButton& b) { b.text = text; });
    Step();
    TapOn(pause->Object());
    EXPECT_EQ(Time::Scale(), 0);
    // The label names what the next press will do, not the current state.
    EXPECT_EQ(text->text, "Unpause");
    // The second press also leaves the time scale at 1 again when the test ends.
    TapOn(pause->Object());
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(text->text, "Pause");
}

TEST_F(MyButtonTest, TheFrameRateSwitchFollowsTheSceneCounterOrGreysOutWithoutOne) {
    // Made while the world has no FpsCounter, and checked before the first step, so the button has
    // to grey itself out as it is made.
    auto* lonely = MakeButton<ShowHideFpsCounter>("NoCounter", {0, 500});
    EXPECT_FALSE(lonely->IsInteractable());
    EXPECT_EQ(lonely->image->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    Step();
    TapOn(lonely->Object());
    EXPECT_FALSE(lonely->isShow);
    EXPECT_TRUE(haptics->Entries().empty());
    // A press on the greyed switch must not store a choice either, or it would decide how the
    // overlay starts later.
    EXPECT_FALSE(prefs->HasKey("showFpsCounterKey"));

    SceneObject* overlay = Make("FPS");
    overlay->AddComponent<FpsOverlay>();
    // The counter and its overlay have to exist before the second button is made, since the
    // button's state is checked right after that.
    Make("Counter")->AddComponent<FpsCounter>()->fpsCounter = overlay;
    auto* button = MakeButton<ShowHideFpsCounter>("Fps", {0, -500});
    EXPECT_TRUE(button->isShow);
    Step();
    TapOn(button->Object());
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_EQ(prefs->GetInt("showFpsCounterKey", -1), 0);
    TapOn(button->Object());
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(prefs->GetInt("showFpsCounterKey", -1), 1);
}

// Reaches into the started app's developer panel. The accessors search the world at each call
// because a scene reload replaces the objects, so a reference from before a reload must not be
// used after it.
class DeveloperPanelTest : public GameUiFixture {
protected:
    DevPanelWindow& Panel() { return *world.FindFirst<DevPanelButton>()->DevPanel(); }
    SceneObject& Overlay() { return *world.FindFirst<FpsCounter>()->fpsCounter; }
    SceneObject& InPanel(const std::string& name) {
        // Looks only at the direct children of the panel's first child, so a control nested deeper
        // is not found.
        for (Transform* child : Panel().Object().GetTransform().Children()[0]->Children())
            if (child->Object().Name() == name) return child->Object();
        // A missing name fails the test but still returns an object, the panel itself, so that the
        // caller has something to work on.
        ADD_FAILURE() << name;
        return Panel().Object();
    }
};

TEST_F(DeveloperPanelTest, AfterHideAllOnlyAPressInTheTopRightCornerBringsTheWindowsBack) {
    StartApp();
    TapOn(world.FindFirst<DevPanelButton>()->Object());
    ASSERT_TRUE(Panel().IsShown());
    TapOn(InPanel("HideUI"));
    SceneUI& windows = SceneUI::Instance();
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_FALSE(windows.GameWindow()->Object().ActiveSelf());
    EXPECT_FALSE(windows.VictoryWindow()->Object().ActiveSelf());
    EXPECT_FALSE(windows.LosingWindow()->Object().ActiveSelf());

    // The corner is a square of 1080 / 5 = 216 pixels at the top right.
    const Vector2 elsewhere[] = {{540, 960}, {30, 30}, {1060, 1900}, {850, 30}, {1060, 230}};
    for (Vector2 point : elsewhere) {
        Tap(point);
        EXPECT_FALSE(windows.GameWindow()->Object().ActiveSelf()) << point.x << ", " << point.y;
    }
    Tap(1060, 40);
    EXPECT_TRUE(windows.GameWindow()->Object().ActiveSelf());
    EXPECT_TRUE(windows.VictoryWindow()->Object().ActiveSelf());
    EXPECT_TRUE(windows.LosingWindow()->Object().ActiveSelf());
    EXPECT_FALSE(Panel().IsShown()) << "the developer panel stays hidden";
}

TEST_F(DeveloperPanelTest, TheXHidesThePanelAndLeavesTheWindowsAsTheyWere) {
    StartApp();
    SceneObject& devButton = world.FindFirst<DevPanelButton>()->Object();
    // The second round shows that a panel closed by its button can be opened again.
    for (int round = 0; round < 2; ++round) {
        TapOn(devButton);
        ASSERT_TRUE(Panel().IsShown());
        TapOn(InPanel("Close"));
        EXPECT_FALSE(Panel().IsShown());
        // A hidden panel that still blocked would swallow presses meant for what lies under it.
        EXPECT_FALSE(Panel().canvasGroup->blocksRaycasts);
        EXPECT_TRUE(SceneUI::Instance().GameWindow()->IsShown());
    }
    // Two rounds of one opening and one closing press make 4.
    EXPECT_EQ(Count(Light()), 4) << "each press is an ordinary button press";
}

// The shipped interface authors the overlay hidden; the developer panel's
// switch shows it, and the choice lasts.
TEST_F(DeveloperPanelTest, TheFrameRateOverlayStartsAsLastSwitchedAndHiddenBeforeAnyChoice) {
    StartApp();
    struct Case {
        std::optional<int> stored;
        bool shown;
    };
    // The stored 1 appears on both sides of the 0, so the overlay is switched from hidden to
    // shown, back, and to shown again by the stored value alone.
    for (const Case& c : {Case{std::nullopt, false}, Case{1, true}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        prefs->DeleteKey("showFpsCounterKey");
        if (c.stored) prefs->SetInt("showFpsCounterKey", *c.stored);
        // The stored choice is applied when the scene is built, so the scene is reloaded after the
        // key changes.
        LoadSystem::Instance().ReloadScene();
        StepToNextScene();
        EXPECT_EQ(world.FindFirst<FpsCounter>()->IsShow(), c.shown);
        EXPECT_EQ(Overlay().ActiveSelf(), c.shown);
        // The text offers the opposite of the present state: Hide FPS while the overlay is shown.
        EXPECT_EQ(InPanel("Fps").GetComponent<ShowHideFpsCounter>()->text->text, c.shown ? "Hide FPS" : "Show FPS");
    }

    // Switched off, then the level restarts: it stays off.
    TapOn(world.FindFirst<DevPanelButton>()->Object());
    // The last case left the overlay shown, so this press switches it off, and the reload below
    // has to find that choice in the store.
    TapOn(InPanel("Fps"));
    EXPECT_FALSE(Overlay().ActiveSelf());
    LoadSystem::Instance().ReloadScene();
    StepToNextScene();
    EXPECT_FALSE(world.FindFirst<FpsCounter>()->IsShow());
    EXPECT_FALSE(Overlay().ActiveSelf());
    EXPECT_EQ(InPanel("Fps").GetComponent<ShowHideFpsCounter>()->text->text, "Show FPS");
}

TEST_F(DeveloperPanelTest, TheFirstEntryOfTheLevelListLoadsSceneOneAndSetsThePlayerLevelToOne) {
    // Stored before the app starts, so that it opens scene 3 and loading scene 1 is a visible
    // change.
    prefs->SetInt("levelIdKey", 3);
    StartApp();
    ASSERT_EQ(world.ActiveSceneIndex(), 3);
    // Starts from a level other than 1, so the final check cannot pass by chance.
    Statistics::SetPlayerLevel(5);
    auto* list = world.FindFirst<LevelDropDownList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->levelDropdownList->options,
              (std::vector<std::string>{"Level 0", "Level 1", "Level 2", "Level 3"}));
    // Going to entry 2 first makes the choice of entry 0 a real change of value, whatever entry
    // was selected before.
    list->levelDropdownList->SetValue(2);
    list->levelDropdownList->SetValue(0);
    TapOn(world.FindFirst<DevPanelButton>()->Object());
    TapOn(InPanel("Load"));
    Step(2);
    // The entry at index 0, labelled Level 0, leads to scene 1: the scene index is one more than
    // the list index.
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
}

}  // namespace
