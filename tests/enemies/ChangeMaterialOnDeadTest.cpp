/*
 * Kills an enemy by hits and checks which renderers turn grey. SetUp lists the body and the arm on
 * the component but leaves the weapon out, as a control. The tests compare shared material
 * pointers to see which asset a renderer uses, and read DrawnMaterial where a renderer's own
 * instance could hide it.
 */
#include "enemies/Agress.h"
#include "enemies/ChangeMaterialOnDead.h"
#include "enemies/DamagePresentationFixture.h"

namespace tethrix {
namespace {

using platform::MeshRenderer;

class ChangeMaterialOnDeadTest : public testing::DamagePresentationFixture {
protected:
    void SetUp() override {
        world.BeginConstruction();
        platform::SceneObject* enemyObject = Make("Enemy");
        enemy = enemyObject->AddComponent<Agress>();
        auto* grey = enemyObject->AddComponent<ChangeMaterialOnDead>();
        body = Piece("Body", enemyObject->GetTransform(), skin);
        arm = Piece("Arm", enemyObject->GetTransform(), skin);
        weapon = Piece("Weapon", enemyObject->GetTransform(), skin);
        grey->grayMaterial = gray;
        grey->skinnedMeshRenderers = {body};
        grey->meshRenderers = {arm};
        world.EndConstruction();
        Step();
    }

    std::shared_ptr<const platform::Material> skin = Lit("stomper", {0.85f, 0.2f, 0.2f, 1});
    std::shared_ptr<const platform::Material> gray = Lit("dead", {0.5f, 0.5f, 0.5f, 1});
    Agress* enemy = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* arm = nullptr;
    MeshRenderer* weapon = nullptr;
};

TEST_F(ChangeMaterialOnDeadTest, DeathTurnsEveryListedRendererGreyAndNoHitBeforeDoes) {
    // The first 150 must leave the enemy alive and its colours untouched; the second, 300 in all,
    // kills it.
    enemy->Hit(150);
    EXPECT_EQ(body->sharedMaterial(), skin);
    EXPECT_EQ(arm->sharedMaterial(), skin);

    enemy->Hit(150);
    EXPECT_EQ(body->sharedMaterial(), gray);
    EXPECT_EQ(arm->sharedMaterial(), gray);
    EXPECT_EQ(weapon->sharedMaterial(), skin) << "a renderer left out of the lists keeps its colour";
}

TEST_F(ChangeMaterialOnDeadTest, GreyReplacesAnInstanceTheFlashHadMade) {
    // Calling material() gives the arm an instance of its own with the flash at 0.7. Death must
    // drop that instance as well, or the arm would go on drawing the old colour and flash.
    arm->material()->SetFloat("_FlashAmount", 0.7f);
    enemy->Hit(1000);
    EXPECT_EQ(arm->DrawnMaterial(0).color, gray->color);
    EXPECT_FLOAT_EQ(arm->DrawnMaterial(0).GetFloat("_FlashAmount"), 0) << "the grey is drawn as authored";
}

}  // namespace
}  // namespace tethrix
