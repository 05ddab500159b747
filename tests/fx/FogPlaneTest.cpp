/*
 * Checks how a theme reaches the vertical fog plane and how the height for removing falling pieces
 * is derived. ThemeFixture supplies themes, schemes and a level with or without a plane; the tests
 * then ask FogPlaneController and read the material that is drawn.
 */
#include "ThemeFixture.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::ThemeFixture;

namespace {

using FogPlaneTest = ThemeFixture;

TEST_F(FogPlaneTest, TheThemeColoursThePlanesOwnMaterial) {
    MakeThemes(2);
    MakeSchemes(1);
    // Stored before the level loads, so it opens with the second of two themes and the forced
    // change further down wraps round to the first.
    store->SetInt("themeDataIndexKey", 1);
    LoadLevel();

    VerticalFogPlane* plane = nullptr;
    ASSERT_TRUE(FogPlaneController::Instance().TryGetVerticalFogPlane(plane));
    EXPECT_EQ(plane, FogPlane());
    EXPECT_FLOAT_EQ(plane->intersectionThresholdMax, 0.0046f);
    const Material* drawn = &plane->GetComponent<MeshRenderer>()->DrawnMaterial(0);
    EXPECT_EQ(drawn, plane->FogMaterial());
    EXPECT_EQ(drawn->GetColor("_Color"), themes->_themeDatas[1].VerticalFogColor);
    EXPECT_FLOAT_EQ(drawn->GetFloat("_IntersectionThresholdMax"), 0.0046f);
    EXPECT_EQ(fogAsset->color, Color::White());  // the asset keeps its colour
    EXPECT_FLOAT_EQ(fogAsset->intersectionThresholdMax, 0);

    // The material takes up the new threshold along with the next theme change. The reference
    // taken earlier is still used, so the same material must be updated in place.
    plane->intersectionThresholdMax = 0.01f;
    ThemeChanger::Instance().ForceChangeTheme();
    EXPECT_EQ(drawn->GetColor("_Color"), themes->_themeDatas[0].VerticalFogColor);
    EXPECT_FLOAT_EQ(drawn->GetFloat("_IntersectionThresholdMax"), 0.01f);
}

TEST_F(FogPlaneTest, WithoutAPlaneThereIsNoneToGetAndAThemeChangeLeavesTheFogAlone) {
    MakeThemes(2);
    MakeSchemes(1);
    LoadLevel({.fogPlane = false});
    VerticalFogPlane* plane = FogPlane();
    EXPECT_FALSE(FogPlaneController::Instance().TryGetVerticalFogPlane(plane));
    EXPECT_EQ(plane, nullptr);
    ThemeChanger::Instance().ForceChangeTheme();
    // The sky still moves on to the second theme, so the change itself went through without a
    // plane.
    EXPECT_EQ(Sky(), themes->_themeDatas[1].skyBox);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(FogPlaneTest, FallingPiecesAreRemovedFifteenUnitsBelowThePlaneOrFiftyBelowTheirStart) {
    MakeThemes(1);
    MakeSchemes(1);
    // With a plane the floor is its height minus 15, whatever the start: -3 gives -18 even for a
    // piece starting at -40, already below it. Without one it is the start minus 50, so 10 gives
    // -40.
    const struct {
        bool fogPlane;
        float planeHeight, startHeight, killFloor;
    } cases[] = {
        {true, -3, 10, -18},
        {true, -3, -40, -18},
        {true, 12, 0, -3},
        {false, 0, 10, -40},
        {false, 0, -5, -55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "plane " << c.fogPlane << " at " << c.planeHeight << ", start "
                                          << c.startHeight);
        LoadLevel({.fogPlane = c.fogPlane});
        // The sideways offsets differ from zero to show that only the height counts.
        if (c.fogPlane) FogPlane()->GetTransform().SetPosition({4, c.planeHeight, -7});
        EXPECT_FLOAT_EQ(FogPlaneController::Instance().KillFloor(c.startHeight), c.killFloor);
    }
}

}  // namespace
