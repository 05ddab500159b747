/*
 * Checks the overlay that flashes when the player is hurt. Each OnGetDamage raises the image's
 * alpha to 0.5 in 0.2 s and brings it back to the authored 0.1. Because the tests sample once per
 * frame, times and values carry small tolerances.
 */
#include "enemies/DamagePresentationFixture.h"
#include "enemies/DamageView.h"
#include "platform/ui/Image.h"
#include "player/Player.h"

#include <vector>

namespace tethrix {
namespace {

class DamageViewTest : public testing::DamagePresentationFixture {
protected:
    void SetUp() override {
        // Created before the overlay, which is given no reference and has to find the player
        // itself.
        player = Make("Player")->AddComponent<Player>();
        world.BeginConstruction();
        platform::SceneObject* overlay = Make("DamageOverlay");
        image = overlay->AddComponent<platform::Image>();
        image->color = {0.9f, 0.1f, 0.1f, kAuthoredAlpha};
        overlay->AddComponent<DamageView>();
        world.EndConstruction();
        Step();
    }

    static constexpr float kAuthoredAlpha = 0.1f;
    Player* player = nullptr;
    platform::Image* image = nullptr;
};

TEST_F(DamageViewTest, EachHitFlashesToHalfOpacityAndBackToTheAuthoredAlpha) {
    struct Case {
        std::vector<float> hits;  ///< seconds after the first
        float over;               ///< the image is back by then
    };
    // Each limit is the last hit plus 0.45 s, for example 0.3 + 0.45 = 0.75, so a hit during a
    // flash must not delay the return any further.
    const std::vector<Case> cases{{{0}, 0.45f}, {{0, 0.1f}, 0.55f}, {{0, 0.3f}, 0.75f}};
    for (const Case& c : cases) {
        const float start = Now();
        std::size_t next = 0;
        float peak = 0;
        while (Now() - start < c.over) {
            // The small allowance keeps rounding in the summed frame times from pushing a hit into
            // the next frame.
            while (next < c.hits.size() && Now() - start >= c.hits[next] - 1e-4f) {
                player->OnGetDamage.Raise();
                ++next;
            }
            Step();
            // Sampled after every step, so overlapping flashes that added up beyond 0.5 would show
            // here.
            peak = std::max(peak, image->color.a);
        }
        EXPECT_NEAR(peak, 0.5f, 1e-3f) << c.hits.size() << " hits, last at " << c.hits.back();
        EXPECT_NEAR(image->color.a, kAuthoredAlpha, 1e-5f) << c.hits.size() << " hits, last at " << c.hits.back();
        EXPECT_FLOAT_EQ(image->color.r, 0.9f) << "only the alpha flashes";
    }
}

TEST_F(DamageViewTest, HalfOpacityIsReachedAfterAFifthOfASecond) {
    const float start = Now();
    player->OnGetDamage.Raise();
    StepTo(start, 0.2f + kFrame);
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
    // At 0.3 s the flash is on its way back, hence strictly between 0.1 and 0.5.
    StepTo(start, 0.3f);
    EXPECT_GT(image->color.a, kAuthoredAlpha);
    EXPECT_LT(image->color.a, 0.5f);
}

}  // namespace
}  // namespace tethrix
