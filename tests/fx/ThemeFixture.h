#pragma once
// A level's look built in code: the two theme changers, the fog plane and a
// house, over a preferences store in a fresh data folder of the test's own and
// a headless renderer.
// LoadLevel builds it as a scene load would and runs its first frame; Win
// counts a won level the player continues from, as the victory window does.

#include "FxFixture.h"

#include "fx/FogPlaneController.h"
#include "fx/House.h"
#include "fx/HouseThemeChange.h"
#include "fx/ThemeChanger.h"
#include "fx/VerticalFogPlane.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tethrix::testing {

/// What LoadLevel builds.
struct LevelOptions {
    bool fogPlane = true;
    int houses = 1;
    int houseLevelCountChangeTheme = 2;
    int roofMaterialCount = 3;  ///< of each house's roof renderer
};

class ThemeFixture : public FxFixture {
protected:
    using MaterialPtr = std::shared_ptr<const platform::Material>;

    ThemeFixture() {
        world.AddSubsystem<platform::RenderSystem>(world, 540, 960);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataFolder = std::filesystem::path(::testing::TempDir()) /
                     (std::string("tethrix_themes_") + test->test_suite_name() + "_" + test->name());
        std::filesystem::remove_all(dataFolder);
        store = &world.AddSubsystem<platform::Preferences>(platform::PreferencesStore(dataFolder)).Store();
        wall = MakeMaterial("wall", platform::ShaderKind::Lit);
        fogAsset = MakeMaterial("fog", platform::ShaderKind::Unlit);
    }

    static MaterialPtr MakeMaterial(const std::string& name, platform::ShaderKind kind) {
        auto m = std::make_shared<platform::Material>(kind);
        m->name = name;
        return m;
    }

    /// `count` themes, each with its own sky and fog colour.
    void MakeThemes(int count, int levelCountChangeTheme = 3) {
        auto datas = std::make_shared<ThemeDatas>();
        datas->levelCountChangeTheme = levelCountChangeTheme;
        for (int i = 0; i < count; ++i)
            datas->_themeDatas.push_back({MakeMaterial("sky" + std::to_string(i), platform::ShaderKind::Sky),
                                          {0.1f * static_cast<float>(i), 0.5f, 0.9f, 0.8f}});
        themes = datas;
    }

    /// `count` roof schemes, each with two materials of its own.
    void MakeSchemes(int count) {
        schemes.clear();
        for (int i = 0; i < count; ++i)
            schemes.push_back({MakeMaterial("roofA" + std::to_string(i), platform::ShaderKind::Lit),
                               MakeMaterial("roofB" + std::to_string(i), platform::ShaderKind::Lit)});
    }

    /// Replaces the level's objects with fresh ones and runs the first frame.
    void LoadLevel(const LevelOptions& options = {}) {
        for (platform::SceneObject* o : level) world.DestroyImmediate(o);
        level.clear();
        roofs.clear();
        world.BeginConstruction();
        platform::SceneObject* root = Make("Themes");
        level.push_back(root);
        root->AddComponent<ThemeChanger>()->_themeDatas = themes;
        auto* houseChange = root->AddComponent<HouseThemeChange>();
        houseChange->houseMaterials = schemes;
        houseChange->levelCountChangeTheme = options.houseLevelCountChangeTheme;
        root->AddComponent<FogPlaneController>();
        if (options.fogPlane) {
            platform::SceneObject* fog = Make("VerticalFog");
            level.push_back(fog);
            fog->GetTransform().SetPosition({0, -3, 0});
            fog->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(fogAsset);
            fog->AddComponent<VerticalFogPlane>();
        }
        for (int i = 0; i < options.houses; ++i) {
            platform::SceneObject* house = Make("House");
            level.push_back(house);
            house->AddComponent<House>()->roofIndexes = {1, 2};
            auto* roof = Make("Roof", &house->GetTransform())->AddComponent<platform::MeshRenderer>();
            roof->SetSharedMaterials(std::vector<MaterialPtr>(options.roofMaterialCount, wall));
            roofs.push_back(roof);
        }
        world.EndConstruction();
        Step();
    }

    void Win() {
        ThemeChanger::Instance().CalculateNextTheme();
        HouseThemeChange::Instance().CalculateNextTheme();
    }

    VerticalFogPlane* FogPlane() const { return world.FindFirst<VerticalFogPlane>(); }
    MaterialPtr Sky() const { return platform::RenderSettings::Current().skybox; }

    std::filesystem::path dataFolder;
    platform::PreferencesStore* store = nullptr;
    std::shared_ptr<const ThemeDatas> themes;
    std::vector<RoofMaterialData> schemes;
    MaterialPtr wall, fogAsset;
    std::vector<platform::SceneObject*> level;
    std::vector<platform::MeshRenderer*> roofs;
};

}  // namespace tethrix::testing
