/*
 * Pins down when a renderer draws a shared material and when its own copy: it draws the asset
 * until material() or a material tween needs something to write to. Pointer comparisons tell which
 * of the two is drawn, and value comparisons show that the asset kept its values. Tweens advance
 * as the world is stepped, so their results are read after a step. The last test needs no renderer
 * and covers access to properties by name.
 */
#include "platform/render/Material.h"
#include "platform/render/MaterialTweens.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

namespace tethrix::testing {
namespace {

using namespace platform;

class MaterialTest : public TestWorld {};

TEST_F(MaterialTest, InstancesDoNotLeakIntoTheSharedAsset) {
    auto asset = std::make_shared<Material>(ShaderKind::Lit);
    asset->color = {0.2f, 0.4f, 0.6f, 1};
    auto* a = Make("A")->AddComponent<MeshRenderer>();
    auto* b = Make("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(asset);
    b->SetSharedMaterial(asset);

    Material* own = a->material();
    ASSERT_NE(own, asset.get());
    EXPECT_EQ(own->GetColor("_Color"), asset->color);  // starts as a copy
    own->SetColor("_Color", {1, 0, 0, 1});
    own->SetFloat("_FlashAmount", 0.75f);
    own->mainTextureScale = {1, 42};

    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(a->sharedMaterial(), asset);
    EXPECT_EQ(asset->GetColor("_Color"), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(asset->GetFloat("_FlashAmount"), 0);
    EXPECT_EQ(asset->mainTextureScale, (Vector2{1, 1}));
    // A renders its copy, B still the asset.
    EXPECT_EQ(a->DrawnMaterial(0).GetFloat("_FlashAmount"), 0.75f);
    EXPECT_EQ(&b->DrawnMaterial(0), asset.get());

    // Writing a material list back drops the copy.
    auto grey = std::make_shared<Material>(ShaderKind::Lit);
    // The check below compares addresses: the renderer must draw the listed asset itself, not
    // another copy of it.
    a->SetMaterials({grey});
    EXPECT_EQ(&a->DrawnMaterial(0), grey.get());
}

// A flash tween writes into its own slot's copy only, follows the slot when its
// materials are replaced mid-flash, and does nothing for a slot the renderer lacks.
TEST_F(MaterialTest, FlashTweensReachTheirOneSlot) {
    auto first = std::make_shared<Material>(ShaderKind::Lit);
    auto second = std::make_shared<Material>(ShaderKind::Lit);
    auto* r = Make("R")->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({first, second});
    // Two materials give slots 0 and 1, so slot 2 does not exist and yields null.
    EXPECT_EQ(r->OwnMaterial(2), nullptr);
    tween::MaterialFloat(*r, "_FlashAmount", 1, 0.1f, 1);
    tween::MaterialFloat(*r, "_Glow", 2, 0.1f, 1);  // not a built-in property
    tween::MaterialFloat(*r, "_FlashAmount", 1, 0.1f, 5);
    // Twice the tweens' 0.1 s, so they have reached their targets and exact comparison works.
    StepSeconds(0.2f);
    EXPECT_EQ(r->DrawnMaterial(1).GetFloat("_FlashAmount"), 1);
    EXPECT_EQ(r->DrawnMaterial(1).GetFloat("_Glow"), 2);
    EXPECT_EQ(&r->DrawnMaterial(0), first.get());  // no copy made for the slot left alone
    EXPECT_EQ(second->GetFloat("_FlashAmount"), 0);
    // Once a slot has its own copy, the material list reports that copy rather than the asset.
    EXPECT_EQ(r->materials()[1], r->OwnMaterial(1));

    tween::MaterialFloat(*r, "_FlashAmount", 0.5f, 0.1f, 1);
    // The tween has to be under way before the slot's material is replaced, or the swap would not
    // happen mid-flash.
    Step();
    auto replacement = std::make_shared<Material>(ShaderKind::Lit);
    r->SetSharedMaterials({first, replacement});
    StepSeconds(0.2f);
    // The tween ends on a fresh copy made from the replacement, whose own value stays 0.
    EXPECT_EQ(r->DrawnMaterial(1).GetFloat("_FlashAmount"), 0.5f);
    EXPECT_EQ(replacement->GetFloat("_FlashAmount"), 0);
}

TEST_F(MaterialTest, NamedPropertiesReadBackWhatWasSet) {
    Material m(ShaderKind::Unlit, BlendMode::Transparent);
    for (const char* colour : {"_Color", "_FlashColor", "_TopColor", "_HorizonColor", "_BottomColor"}) {
        EXPECT_TRUE(m.HasProperty(colour));
        m.SetColor(colour, {0.1f, 0.2f, 0.3f, 0.4f});
        EXPECT_EQ(m.GetColor(colour), (Color{0.1f, 0.2f, 0.3f, 0.4f})) << colour;
    }
    for (const char* number : {"_FlashAmount", "_IntersectionThresholdMax", "_Exponent"}) {
        EXPECT_TRUE(m.HasProperty(number));
        m.SetFloat(number, 0.0046f);
        EXPECT_EQ(m.GetFloat(number), 0.0046f) << number;
    }
    // An unknown name is not an error: setting it adds the property, which can then be read back.
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    m.SetFloat("_Glossiness", 0.5f);
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    // The vector's x and y become the texture scale, its z and w the offset.
    m.SetVector("_MainTex_ST", {1, 32, 0, 0.5f});
    EXPECT_EQ(m.mainTextureScale, (Vector2{1, 32}));
    EXPECT_EQ(m.mainTextureOffset, (Vector2{0, 0.5f}));
    EXPECT_EQ(m.RenderQueue(), Material::kQueueTransparent);
}

}  // namespace
}  // namespace tethrix::testing
