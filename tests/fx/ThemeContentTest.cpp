/*
 * Loads the game's own theme content and checks it as data, then instantiates the fog, house and
 * theme templates and checks what one frame puts on screen. The indices saved in the store before
 * instantiation pick the theme and the roof scheme, so they link the loaded lists to the sky, fog
 * colour and roof slots seen afterwards. A second test feeds in broken content and expects one
 * readable error per load.
 */
#include "ThemeFixture.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsWorld.h"

#include <set>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::ThemeFixture;

namespace {

using ThemeContentTest = ThemeFixture;

TEST_F(ThemeContentTest, TheGameRotatesThroughThreeSkiesWithTheirFogAndThreeTwoLineRoofs) {
    // The house carries colliders as well as its roofs.
    ComponentRegistry::Instance().RegisterAll({RegisterPhysicsTypes});
    world.AddSubsystem<PhysicsWorld>(world);
    ContentLibrary library(GAME_CONTENT);
    std::vector<ContentError> errors;
    auto datas = library.LoadAsset<ThemeDatas>("config/themes.json", errors);
    // The message is evaluated on failure alone, so front() is not called on the empty list of a
    // successful load; a failed load has to have added an error.
    ASSERT_TRUE(datas) << errors.front().ToString();
    EXPECT_EQ(datas->levelCountChangeTheme, 3);
    ASSERT_GE(datas->_themeDatas.size(), 3u);
    // Compares by address: two themes sharing one sky material would collapse into one entry and
    // leave the set smaller than the list.
    std::set<const Material*> skies;
    for (const ThemeData& theme : datas->_themeDatas) {
        ASSERT_TRUE(theme.skyBox);
        EXPECT_EQ(theme.skyBox->shader, ShaderKind::Sky);
        EXPECT_GT(theme.VerticalFogColor.a, 0.5f);
        skies.insert(theme.skyBox.get());
    }
    EXPECT_EQ(skies.size(), datas->_themeDatas.size());

    TemplateRef themesTemplate = library.LoadTemplate("templates/level_themes.json", errors);
    TemplateRef fogTemplate = library.LoadTemplate("templates/fog_plane.json", errors);
    TemplateRef houseTemplate = library.LoadTemplate("templates/house.json", errors);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    // Written before the templates are instantiated, since the changers start from the stored
    // indices. The values differ from each other and from the 0 of a fresh store, so a swapped or
    // ignored key shows in the checks below.
    store->SetInt("themeDataIndexKey", 1);
    store->SetInt("themeHouseDataIndexKey", 2);
    Instantiate(fogTemplate);
    SceneObject* house = Instantiate(houseTemplate);
    SceneObject* root = Instantiate(themesTemplate);
    ASSERT_NE(root, nullptr);
    const auto& roofSchemes = root->GetComponent<HouseThemeChange>()->houseMaterials;
    ASSERT_GE(roofSchemes.size(), 3u);
    std::set<const Material*> roofMaterials;
    for (const RoofMaterialData& scheme : roofSchemes) {
        ASSERT_TRUE(scheme.FirstLine && scheme.SecondLine);
        roofMaterials.insert(scheme.FirstLine.get());
        roofMaterials.insert(scheme.SecondLine.get());
    }
    // Three schemes must give six distinct materials: a material shared between two lines or two
    // schemes fails here.
    EXPECT_EQ(roofMaterials.size(), 2 * roofSchemes.size());

    Step();
    EXPECT_EQ(Sky(), datas->_themeDatas[1].skyBox);
    ASSERT_NE(FogPlane(), nullptr);
    EXPECT_EQ(FogPlane()->FogMaterial()->GetColor("_Color"), datas->_themeDatas[1].VerticalFogColor);
    EXPECT_FLOAT_EQ(FogPlane()->FogMaterial()->GetFloat("_IntersectionThresholdMax"), 0.0046f);
    MeshRenderer* roof = house->GetTransform().Find("Roof")->Object().GetComponent<MeshRenderer>();
    ASSERT_EQ(roof->MaterialCount(), 3);
    EXPECT_EQ(roof->sharedMaterials()[1], roofSchemes[2].FirstLine);
    EXPECT_EQ(roof->sharedMaterials()[2], roofSchemes[2].SecondLine);
    ASSERT_EQ(roof->mesh()->SubMeshCount(), 3);
    EXPECT_EQ(house->GetTransform().Find("Walls")->Object().GetComponent<MeshRenderer>()->MaterialCount(), 1);
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
}

TEST_F(ThemeContentTest, TheTypesAreSoundAndAnEmptyThemeListOrARoofSlotOutOfRangeIsAContentError) {
    for (const std::string& problem : ComponentRegistry::Instance().Verify()) ADD_FAILURE() << problem;
    ContentLibrary library(FX_TEST_DATA);
    std::vector<ContentError> errors;
    EXPECT_FALSE(library.LoadAsset<ThemeDatas>("config/no_themes.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("at least one theme"), std::string::npos) << errors[0].ToString();

    // Empties the list so that the count of one and errors[0] below speak for the scene alone.
    errors.clear();
    EXPECT_FALSE(library.BuildScene(world, "scenes/bad_house.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("roofIndexes"), std::string::npos) << errors[0].ToString();
}

}  // namespace
