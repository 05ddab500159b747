#pragma once
// Interface tests: a headless world with the interface on a 1080 × 1920
// window, an in-memory preferences store, a haptics recorder and an ad
// mediation that answers on cue, with the content registry knowing the
// interface types. GameScenes builds a build list of a start-up scene
// (services, LoadSystem) and level scenes carrying the authored window set.

#include "../platform/ui/UiTestWorld.h"
#include "core/CoreTypes.h"
#include "enemies/EnemiesTypes.h"
#include "flow/FlowTypes.h"
#include "flow/GameLoop.h"
#include "core/Statistics.h"
#include "flow/LoadSystem.h"
#include "fx/FxTypes.h"
#include "platform/ads/AdMediationDouble.h"
#include "platform/ads/NetworkReachability.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/haptics/HapticsRecorder.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/RenderRegistration.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRegistration.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAdsManager.h"
#include "services/MyAnalyticsManager.h"
#include "services/MyPelio.h"
#include "services/ServicesKeepAlive.h"
#include "services/ServicesTypes.h"
#include "ui/GameUiTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace tethrix::testing {

class UiFixture : public UiTestWorld {
protected:
    using Entry = platform::HapticsRecorder::Entry;

    UiFixture() {
        platform::NetworkReachability::Override(platform::InternetReachability::ReachableViaLocalAreaNetwork);
        platform::ComponentRegistry::Instance().RegisterAll({platform::RegisterUiTypes, platform::RegisterRenderTypes,
                                                            RegisterCoreTypes, RegisterFlowTypes,
                                                            RegisterServicesTypes, RegisterGameUiTypes,
                                                            RegisterMainControllerTypes, RegisterEnemiesTypes,
                                                            RegisterFxTypes});
        prefs = &world.AddSubsystem<platform::Preferences>(platform::PreferencesStore()).Store();
        haptics = &world.AddSubsystem<platform::HapticsRecorder>();
        ads = &world.AddSubsystem<platform::AdMediationDouble>();
    }
    ~UiFixture() override { platform::NetworkReachability::ClearOverride(); }

    /// An element with an image, an interface button and a T (a MyButton kind) on it.
    template <class T>
    T* MakeButton(const std::string& name, platform::Vector2 position, platform::SceneObject* parent = nullptr,
                  std::function<void(T&)> setUp = {}) {
        world.BeginConstruction();
        platform::SceneObject* o = Element(name, {200, 120}, position, parent);
        o->AddComponent<platform::Image>();
        o->AddComponent<platform::Button>();
        T* button = o->AddComponent<T>();
        if (setUp) setUp(*button);
        world.EndConstruction();
        return button;
    }

    /// Taps the middle of an element.
    void TapOn(const platform::SceneObject& element) {
        Tap(element.GetComponent<platform::RectTransform>()->ScreenPosition());
    }

    int Count(const Entry& entry) const {
        int n = 0;
        for (const Entry& e : haptics->Entries()) n += e == entry;
        return n;
    }
    static Entry Light() { return {false, platform::HapticKind::LightImpact, 0}; }
    static Entry Failure() { return {false, platform::HapticKind::Failure, 0}; }
    static Entry Selection() { return {true, platform::HapticKind::None, 30}; }

    platform::PreferencesStore* prefs = nullptr;
    platform::HapticsRecorder* haptics = nullptr;
    platform::AdMediationDouble* ads = nullptr;
};

/// Build list: 0 the start-up scene (services, LoadSystem), 1..3 regular
/// levels, 4 a boss level. Each level scene holds a GameLoop, a play-area
/// receiver and copies of the authored interface templates listed in `ui`;
/// `extra` adds to it.
class GameScenes : public platform::SceneProvider {
public:
    GameScenes() : library(GAME_CONTENT_DIR) {}

    int SceneCount() const override { return 5; }
    std::string SceneName(int buildIndex) const override {
        return buildIndex == 0 ? "startup" : "level0" + std::to_string(buildIndex);
    }
    bool BuildScene(platform::World& world, int buildIndex) override {
        world.BeginConstruction();
        if (buildIndex == 0) {
            platform::SceneObject* services = world.CreateObject("Services");
            services->AddComponent<ServicesKeepAlive>();
            services->AddComponent<MyAdsManager>();
            services->AddComponent<MyPelio>();
            services->AddComponent<MyAnalyticsManager>();
            services->AddComponent<LevelLengthTimer>();
            world.CreateObject("Systems")->AddComponent<LoadSystem>()->startBossFightIndex = 4;
        } else {
            world.CreateObject("GameLoop")->AddComponent<GameLoop>();
            world.CreateObject("Play Area")->AddComponent<platform::PlayAreaReceiver>();
            for (const std::string& path : ui) {
                std::vector<platform::ContentError> errors;
                platform::TemplateRef ref = library.LoadTemplate(path, errors);
                for (const auto& e : errors) ADD_FAILURE() << e.ToString();
                platform::Instantiate(ref);
            }
            if (extra) extra(world);
        }
        world.EndConstruction();
        return true;
    }

    std::vector<std::string> ui = {"templates/ui_windows.json"};
    std::function<void(platform::World&)> extra;
    platform::ContentLibrary library;
};

/// A UiFixture that plays the game's scenes.
class GameUiFixture : public UiFixture {
protected:
    /// Opens the start-up scene and runs frames until the current level has had its first frame.
    void StartApp() {
        world.SetSceneProvider(&scenes);
        ASSERT_TRUE(world.LoadSceneNow(0));
        Step(2);
    }
    platform::SceneObject& Find(const std::string& name) const {
        platform::SceneObject* o = world.FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    /// Steps until a scene load happened (at most `frames` frames), then one more frame.
    void StepToNextScene(int frames = 10) {
        for (int i = 0; i < frames && !world.SceneLoadPending(); ++i) Step();
        Step(2);
    }

    GameScenes scenes;
};

}  // namespace tethrix::testing
