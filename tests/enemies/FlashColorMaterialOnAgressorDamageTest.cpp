/*
 * Hits an enemy that has two listed renderers and samples the flash amount drawn on them frame by
 * frame. The fixture gives the body, the head and an unlisted bystander the same material asset,
 * which lets the tests tell a change to one renderer's own instance from a change to the shared
 * asset. Between them the tests cover the rise and fall of a single flash, the overlap of two, and
 * what a flash must leave untouched.
 */
#include "enemies/Agress.h"
#include "enemies/FlashColorMaterialOnAgressorDamage.h"
#include "enemies/DamagePresentationFixture.h"

#include <algorithm>
#include <vector>

namespace tethrix {
namespace {

using platform::MeshRenderer;

class FlashColorMaterialOnAgressorDamageTest : public testing::DamagePresentationFixture {
protected:
    void SetUp() override {
        // The renderer lists are filled while construction is still open, so they are complete
        // when the components start.
        world.BeginConstruction();
        platform::SceneObject* enemyObject = Make("Enemy");
        enemy = enemyObject->AddComponent<Agress>();
        auto* flash = enemyObject->AddComponent<FlashColorMaterialOnAgressorDamage>();
        body = Piece("Body", enemyObject->GetTransform(), skin);
        head = Piece("Head", enemyObject->GetTransform(), skin);
        other = Piece("Bystander", Make("Crowd")->GetTransform(), skin);
        flash->_meshRenderers = {body};
        flash->_skinnedMeshRenderers = {head};
        world.EndConstruction();
        Step();
    }

    // Reads the material the renderer draws with, not the shared asset, which would stay at zero
    // during a flash.
    static float Flash(const MeshRenderer& renderer) { return renderer.DrawnMaterial(0).GetFloat("_FlashAmount"); }

    std::shared_ptr<const platform::Material> skin = Lit("stomper", {0.85f, 0.2f, 0.2f, 1});
    Agress* enemy = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* head = nullptr;
    MeshRenderer* other = nullptr;
};

TEST_F(FlashColorMaterialOnAgressorDamageTest, EachHitFlashesTheListedInstancesUpAndBackToNone) {
    struct Case {
        std::vector<float> hits;  ///< seconds after the first
        float stillFlashingAt;    ///< a flash from the last hit is still on here
        float peak;               ///< overlapping tweens share the value, so it may stop short of 1
    };
    // A flash lasts 0.4 s. A single hit is therefore still glowing at 0.3 s, while one made at 0.1
    // s lasts until 0.5 s and must still show at 0.45 s, when the first alone would be over.
    const std::vector<Case> cases{{{0}, 0.3f, 1}, {{0, 0.1f}, 0.45f, 0.9f}};
    for (const Case& c : cases) {
        const float start = Now();
        std::size_t next = 0;
        float peak = 0;
        float at = -1;
        while (Now() - start < 1.0f) {
            // The small tolerance keeps rounding in the summed frame times from pushing a hit one
            // frame late.
            while (next < c.hits.size() && Now() - start >= c.hits[next] - 1e-4f) {
                enemy->Hit(1);
                ++next;
            }
            Step();
            peak = std::max(peak, Flash(*body));
            // The negative start value of `at` makes this check run once, in the first frame that
            // reaches the chosen time.
            if (at < 0 && Now() - start >= c.stillFlashingAt - 1e-4f) {
                at = Now();
                EXPECT_GT(Flash(*body), 0) << c.hits.size() << " hits";
            }
            EXPECT_FLOAT_EQ(Flash(*body), Flash(*head)) << "both lists flash alike";
        }
        EXPECT_GE(peak, c.peak - 1e-4f) << c.hits.size() << " hits";
        EXPECT_LE(peak, 1) << c.hits.size() << " hits";
        EXPECT_FLOAT_EQ(Flash(*body), 0) << c.hits.size() << " hits";
        EXPECT_FLOAT_EQ(Flash(*head), 0) << c.hits.size() << " hits";
    }
}

TEST_F(FlashColorMaterialOnAgressorDamageTest, OneFlashPeaksAtAFifthOfASecondAndIsOverAfterTwo) {
    const float start = Now();
    enemy->Hit(1);
    float peak = 0, peakAt = 0, over = -1;
    while (Now() - start < 0.6f) {
        Step();
        const float value = Flash(*body);
        if (value > peak) {
            peak = value;
            peakAt = Now() - start;
        }
        // The value is also zero before the flash begins, so the end counts only once a peak has
        // been seen.
        if (over < 0 && peak > 0 && value == 0) over = Now() - start;
    }
    EXPECT_NEAR(peak, 1, 1e-5f);
    EXPECT_NEAR(peakAt, 0.2f, kFrame + 1e-4f);
    EXPECT_NEAR(over, 0.4f, 2 * kFrame + 1e-4f);
}

TEST_F(FlashColorMaterialOnAgressorDamageTest, FlashTouchesOnlyTheRenderersOwnInstance) {
    enemy->Hit(1);
    // A fifth of a second is when the flash peaks, so a leak into the asset or the bystander would
    // be at its clearest.
    StepSeconds(0.2f);
    ASSERT_GT(Flash(*body), 0.5f);
    EXPECT_FLOAT_EQ(skin->flashAmount, 0) << "the shared asset stays as authored";
    EXPECT_FLOAT_EQ(Flash(*other), 0) << "a renderer sharing the asset does not flash";
    EXPECT_EQ(body->sharedMaterial(), skin);
    EXPECT_EQ(body->DrawnMaterial(0).color, skin->color) << "only the flash changes";
}

}  // namespace
}  // namespace tethrix
