/*
 * Tells the component registry under which names the interface classes are known and which of
 * their members content can reach, pairing each string with a class, a data member or a method.
 * Three templates add the members that a family of classes shares and return the builder, so that
 * the caller can chain the members particular to one class. The member pointers are checked at
 * compile time; the strings are not, so a misspelt key still builds.
 */
#include "ui/GameUiTypes.h"

#include "enemies/Actor.h"
#include "objects/TossObject.h"
#include "platform/content/ComponentRegistry.h"
#include "route/LinkPoint.h"
#include "route/Wave.h"
#include "ui/AdvertisementPanel.h"
#include "ui/ArrowPanel.h"
#include "ui/CloseDevPanelButton.h"
#include "ui/DevLoadLevelButton.h"
#include "ui/DevPanelButton.h"
#include "ui/DevPanelWindow.h"
#include "ui/FpsCounter.h"
#include "ui/GameWindow.h"
#include "ui/HealthView.h"
#include "ui/HighlightArea.h"
#include "ui/HideAllUIButton.h"
#include "ui/HideSettingsButton.h"
#include "ui/LevelDropDownList.h"
#include "ui/LoseGameButton.h"
#include "ui/LoseScreen.h"
#include "ui/LosingWindow.h"
#include "ui/MyButton.h"
#include "ui/PauseUnpauseButton.h"
#include "ui/SceneUI.h"
#include "ui/ScreenPresenter.h"
#include "ui/SettingButton.h"
#include "ui/ShowHideFpsCounter.h"
#include "ui/TargetIcon.h"
#include "ui/TargetViewHandler.h"
#include "ui/TapToPlay.h"
#include "ui/ThemeChangeButton.h"
#include "ui/TutorialFirstLevel.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialSecondLevel.h"
#include "ui/VibroButton.h"
#include "ui/VictoryWindow.h"
#include "ui/WinGameButton.h"
#include "ui/WinScreen.h"

namespace tethrix {

namespace {

// For classes with a canvasGroup member; another class fails to compile here. T appears in no
// parameter, so callers must name it. For a class that inherits the member, the pointer's type
// names the base, CanvasGroupBased, and not T.
template <class T>
platform::TypeBuilder<T> Window(platform::ComponentRegistry& registry, const char* name) {
    return registry.Component<T>(name).Field("canvasGroup", &T::canvasGroup);
}

// Buttons that chain nothing further, such as LoseGameButton, still get the vibro key from here.
template <class T>
platform::TypeBuilder<T> ButtonKind(platform::ComponentRegistry& registry, const char* name) {
    return registry.Component<T>(name).Field("vibro", &T::vibro);
}

// Holds the four keys that the plain screen, the win screen and the lose screen have in common, so
// a change here reaches all three.
template <class T>
platform::TypeBuilder<T> ScreenRoot(platform::ComponentRegistry& registry, const char* name) {
    return registry.Component<T>(name)
        .Field("_elements", &T::_elements)
        .Field("label", &T::label)
        .Field("icon", &T::icon)
        .Field("button", &T::button);
}

}  // namespace

void RegisterGameUiTypes(platform::ComponentRegistry& registry) {
    // GameWindow tests the label and the image before using them, so either may be left unset. A
    // missing canvasGroup is different: Enable then logs an error and the window neither shows nor
    // hides.
    Window<GameWindow>(registry, "GameWindow")
        .Field("currentLevelText", &GameWindow::currentLevelText)
        .Field("progressImage", &GameWindow::progressImage)
        .Field("restartButton", &GameWindow::restartButton);
    // Registered directly because HealthView is no CanvasGroupBased and has no canvasGroup.
    // lowShare is a fraction compared with a strict less-than: at the default 0.35, a player with
    // 35 of 100 health keeps the full colour and one with 34 gets lowColor. The starting health is
    // not a key, since OnStart takes it from the player.
    registry.Component<HealthView>("HealthView")
        .Field("fill", &HealthView::fill)
        .Field("lowColor", &HealthView::lowColor)
        .Field("lowShare", &HealthView::lowShare);
    // Operation binds a method where Field binds a data member. showDuration delays the panel, not
    // the opening animation: at 1.5 the animation starts at once and the panel follows 1.5 seconds
    // later, at 0 both start together.
    Window<VictoryWindow>(registry, "VictoryWindow")
        .Field("continueButton", &VictoryWindow::continueButton)
        .Field("winRays", &VictoryWindow::winRays)
        .Field("winIcon", &VictoryWindow::winIcon)
        .Field("showDuration", &VictoryWindow::showDuration)
        .Operation("WinGameLogic", &VictoryWindow::WinGameLogic);
    Window<LosingWindow>(registry, "LosingWindow")
        .Field("restartButton", &LosingWindow::restartButton)
        .Field("loseEmoji", &LosingWindow::loseEmoji)
        .Field("loseIcon", &LosingWindow::loseIcon)
        .Field("showDuration", &LosingWindow::showDuration)
        .Operation("LoseGameLogic", &LosingWindow::LoseGameLogic);
    // Adds no members to CanvasGroupBased but needs its own entry, because the developer buttons
    // look for a component of exactly this class.
    Window<DevPanelWindow>(registry, "DevPanelWindow");
    registry.Component<SceneUI>("SceneUI")
        .Field("gameWindow", &SceneUI::gameWindow)
        .Field("victoryWindow", &SceneUI::victoryWindow)
        .Field("losingWindow", &SceneUI::losingWindow);

    registry.Component<ScreenPresenter>("ScreenPresenter")
        .Field("winScreen", &ScreenPresenter::winScreen)
        .Field("loseScreen", &ScreenPresenter::loseScreen)
        .Operation("ShowWinScreen", &ScreenPresenter::ShowWinScreen);
    // C++ is case-sensitive, so Tethrix is a different name from the enclosing tethrix and the
    // qualifier cannot be dropped as redundant.
    ScreenRoot<Tethrix::Screen>(registry, "Screen");
    // continueButton is a second key beside the button that ScreenRoot has already added; the two
    // are separate members.
    ScreenRoot<Tethrix::WinScreen>(registry, "WinScreen")
        .Field("continueButton", &Tethrix::WinScreen::continueButton)
        .Operation("ContinueButtonClick", &Tethrix::WinScreen::ContinueButtonClick);
    ScreenRoot<Tethrix::LoseScreen>(registry, "LoseScreen")
        .Field("continueButton", &Tethrix::LoseScreen::continueButton)
        .Operation("ContinueButtonClick", &Tethrix::LoseScreen::ContinueButtonClick);

    ButtonKind<MyButton>(registry, "MyButton");
    ButtonKind<SettingButton>(registry, "SettingButton")
        .Field("childCanvas", &SettingButton::childCanvas)
        .Field("_settingsButton", &SettingButton::_settingsButton)
        .Operation("CloseSettings", &SettingButton::CloseSettings);
    ButtonKind<HideSettingsButton>(registry, "HideSettingsButton");
    ButtonKind<VibroButton>(registry, "VibroButton")
        .Field("targetImage", &VibroButton::targetImage)
        .Field("onImage", &VibroButton::onImage)
        .Field("offImage", &VibroButton::offImage);
    ButtonKind<PauseUnpauseButton>(registry, "PauseUnpauseButton")
        .Field("text", &PauseUnpauseButton::text)
        .Field("paused", &PauseUnpauseButton::paused);
    ButtonKind<ShowHideFpsCounter>(registry, "ShowHideFpsCounter").Field("text", &ShowHideFpsCounter::text);
    ButtonKind<ThemeChangeButton>(registry, "ThemeChangeButton");
    // The level is no authored key: _levelID stays 0 until Init sets it, and a press before that
    // opens build index 1.
    ButtonKind<DevLoadLevelButton>(registry, "DevLoadLevelButton");
    // isEnable is false in the class, so content must turn it on to get a panel; otherwise the
    // button switches itself off at creation.
    ButtonKind<DevPanelButton>(registry, "DevPanelButton")
        .Field("devPanelWindowPrefab", &DevPanelButton::devPanelWindowPrefab)
        .Field("isEnable", &DevPanelButton::isEnable);
    // This button and CloseDevPanelButton have no key for the panel: they search their parents for
    // it at creation, so their place in the hierarchy decides which panel they hide.
    ButtonKind<HideAllUIButton>(registry, "HideAllUIButton");
    ButtonKind<CloseDevPanelButton>(registry, "CloseDevPanelButton");
    ButtonKind<LoseGameButton>(registry, "LoseGameButton");
    ButtonKind<WinGameButton>(registry, "WinGameButton");

    registry.Component<TapToPlay>("TapToPlay");
    registry.Component<LevelDropDownList>("LevelDropDownList")
        .Field("_devLoadLevelButton", &LevelDropDownList::_devLoadLevelButton)
        .Field("levelDropdownList", &LevelDropDownList::levelDropdownList);
    registry.Component<FpsCounter>("FpsCounter")
        .Field("fpsCounter", &FpsCounter::fpsCounter)
        .Field("isShow", &FpsCounter::isShow);
    // Has no keys because the panel fetches its canvas group itself in OnCreate.
    registry.Component<AdvertisementPanel>("AdvertisementPanel");

    registry.Component<TargetIcon>("TargetIcon");
    registry.Component<TargetViewHandler>("TargetViewHandler")
        .Field("_canvas", &TargetViewHandler::_canvas)
        .Field("_targetIconPrefab", &TargetViewHandler::_targetIconPrefab);
    registry.Component<HighlightArea>("HighlightArea").Field("highLightColor", &HighlightArea::highLightColor);
    // ArrowPanel reads these three in OnCreate, so they must be set by then; a later change does
    // not alter a swing already running.
    registry.Component<ArrowPanel>("ArrowPanel")
        .Field("arrow", &ArrowPanel::arrow)
        .Field("_animationCurve", &ArrowPanel::_animationCurve)
        .Field("startArrowRotation", &ArrowPanel::startArrowRotation);
    registry.Component<TutorialHandler>("TutorialHandler");
    // The keys follow the spelling of the members, leading underscore included, which is why
    // _targetViewHandler and enemyTarget differ in style.
    registry.Component<TutorialFirstLevel>("TutorialFirstLevel")
        .Field("_targetViewHandler", &TutorialFirstLevel::_targetViewHandler)
        .Field("enemyTarget", &TutorialFirstLevel::enemyTarget)
        .Field("enemy", &TutorialFirstLevel::enemy)
        .Field("_tossObjects", &TutorialFirstLevel::_tossObjects);
    registry.Component<TutorialSecondLevel>("TutorialSecondLevel")
        .Field("_targetViewHandler", &TutorialSecondLevel::_targetViewHandler)
        .Field("tutorialEvasionLinkArea", &TutorialSecondLevel::tutorialEvasionLinkArea)
        .Field("tutorialEvasionPoint", &TutorialSecondLevel::tutorialEvasionPoint)
        .Field("_firstWave", &TutorialSecondLevel::_firstWave)
        .Field("_secondWave", &TutorialSecondLevel::_secondWave)
        .Field("_highlightArea", &TutorialSecondLevel::_highlightArea)
        .Field("targetPositions", &TutorialSecondLevel::targetPositions)
        .Field("floorTarget", &TutorialSecondLevel::floorTarget)
        .Field("_enemy", &TutorialSecondLevel::_enemy);
}

}  // namespace tethrix
