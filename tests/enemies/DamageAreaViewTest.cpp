/*
 * Follows the area on the ground that warns of a stomp. The enemy's events drive it: a start event
 * carries the seconds until the blow, the sprite grows and reddens over that time, then fades and
 * hides. Death, a stopped attack and a stomp given up each hide it early, but differ in what goes
 * on behind the hidden sprite. The tests raise the events by hand and read length, colour and
 * visibility from the sprite.
 */
#include "enemies/DamageAreaView.h"
#include "enemies/DamagePresentationFixture.h"
#include "enemies/StompingEnemy.h"
#include "platform/render/SpriteRenderer.h"

#include <vector>

namespace tethrix {
namespace {

using platform::Color;

class DamageAreaViewTest : public testing::DamagePresentationFixture {
protected:
    // Channels are written as parts of 255. Both colours share the alpha 136 / 255, about 0.53, so
    // during the growth just the hue changes.
    static constexpr Color kYellow{1, 245 / 255.0f, 71 / 255.0f, 136 / 255.0f};
    static constexpr Color kRed{1, 71 / 255.0f, 71 / 255.0f, 136 / 255.0f};
    static constexpr float kWidth = 3;

    void SetUp() override {
        world.BeginConstruction();
        platform::SceneObject* enemyObject = Make("Stomper");
        enemy = enemyObject->AddComponent<StompingEnemy>();
        platform::SceneObject* body = Make("Body", &enemyObject->GetTransform());
        // The area sits two levels below the enemy, so the view has to look further up than its
        // direct parent.
        platform::SceneObject* areaObject = Make("DamageArea", &body->GetTransform());
        sprite = areaObject->AddComponent<platform::SpriteRenderer>();
        sprite->size = {kWidth, 1};
        sprite->SetSharedMaterial(areaMaterial);
        area = areaObject->AddComponent<DamageAreaView>();
        world.EndConstruction();
        Step();
    }

    float Length() const { return sprite->size.y; }
    // Reads the colour as drawn, not from the shared asset, which must stay unchanged.
    Color AreaColor() const { return sprite->DrawnMaterial(0).GetColor("_Color"); }
    bool Shown() const { return sprite->Enabled(); }

    static void ExpectColor(const Color& actual, const Color& expected, float tolerance, const char* what) {
        EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
        EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
    }

    std::shared_ptr<platform::Material> areaMaterial = [] {
        auto m = std::make_shared<platform::Material>(platform::ShaderKind::Unlit, platform::BlendMode::Transparent);
        m->name = "damage_area";
        return m;
    }();
    StompingEnemy* enemy = nullptr;
    platform::SpriteRenderer* sprite = nullptr;
    DamageAreaView* area = nullptr;
};

TEST_F(DamageAreaViewTest, AreaIsHiddenUntilAStompIsAnnounced) {
    EXPECT_FALSE(Shown());
    StepSeconds(1);
    EXPECT_FALSE(Shown());
}

// The enemies announce 1.7 s (stomp), 2.9 s (jump stomp) and 1.95 s (hand strike).
TEST_F(DamageAreaViewTest, WarningGrowsFromFourToFifteenUnitsAndTurnsRedThenFadesAndHides) {
    for (float duration : {1.7f, 2.9f, 1.95f}) {
        enemy->OnStartStomping.Raise(duration);
        // The first frame of the warning runs at once, with this frame's time.
        float elapsed = kFrame;
        EXPECT_TRUE(Shown()) << duration;
        EXPECT_NEAR(Length(), 4 + 11 * elapsed / duration, 1e-3f) << duration;
        ExpectColor(AreaColor(), kYellow, 0.01f, "starts yellow");
        float lastLength = Length();
        // Runs until the elapsed time has passed the duration, so the last round sees the frame of
        // the blow.
        while (elapsed / duration <= 1) {
            Step();
            elapsed += kFrame;
            // Capped at 1 because the last step may overshoot: the length ends at 15 however late
            // that frame comes. Halfway, at 0.5, it is 4 + 5.5 = 9.5.
            const float t = std::min(elapsed / duration, 1.0f);
            ASSERT_TRUE(Shown()) << duration << " at " << elapsed;
            EXPECT_NEAR(Length(), 4 + 11 * t, 2e-3f) << duration << " at " << elapsed;
            EXPECT_GE(Length(), lastLength);
            EXPECT_FLOAT_EQ(sprite->size.x, kWidth) << "the width stays";
            // Left out at the end of the growth, where the fade has already begun to lower the
            // alpha.
            if (t < 1) ExpectColor(AreaColor(), platform::Lerp(kYellow, kRed, t), 2e-3f, "between yellow and red");
            lastLength = Length();
        }
        EXPECT_FLOAT_EQ(Length(), 15) << duration;
        // The fade takes its first step in the same frame, so only the alpha has moved.
        ExpectColor(AreaColor(), {kRed.r, kRed.g, kRed.b, AreaColor().a}, 1e-5f, "red when the blow lands");
        EXPECT_GT(AreaColor().a, 0.9f * kRed.a);

        // Fades out in 0.5 s, keeping its colour and length, then hides.
        const float fadeStart = Now();
        StepTo(fadeStart, 0.25f);
        EXPECT_TRUE(Shown());
        EXPECT_GT(AreaColor().a, 0.01f);
        EXPECT_LT(AreaColor().a, kRed.a);
        EXPECT_NEAR(AreaColor().r, kRed.r, 1e-5f);
        // Two frames beyond the half second leave room for the frame in which the fade ends and
        // the sprite is hidden.
        StepTo(fadeStart, 0.5f + 2 * kFrame);
        EXPECT_FALSE(Shown()) << duration;
        EXPECT_NEAR(AreaColor().a, 0, 1e-5f);
        EXPECT_FLOAT_EQ(areaMaterial->color.a, 1) << "the asset is left as authored";
    }
}

TEST_F(DamageAreaViewTest, DeathHidesTheAreaAtOnceAndForGood) {
    enemy->OnStartStomping.Raise(1.7f);
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown());
    enemy->ForceDead();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(area->IsDisable());
    // Taken after death, to prove below that nothing goes on growing behind the hidden sprite.
    const float length = Length();
    StepSeconds(0.2f);
    enemy->OnStartStomping.Raise(1.7f);
    // Longer than a whole warning with its fade, 1.7 + 0.5 = 2.2 s, so a late start would have
    // shown itself by now.
    StepSeconds(2.5f);
    EXPECT_FALSE(Shown()) << "a late start never shows it again";
    EXPECT_FLOAT_EQ(Length(), length) << "no warning runs";
}

TEST_F(DamageAreaViewTest, StopAttackCutsTheWarningShortButGivingUpTheStompOnlyHidesIt) {
    struct Case {
        bool stopAttack;  ///< else the enemy gives up its stomp
        bool keepsGrowing;
    };
    // Both cases use the same enemy and area, so the second also shows that the first left nothing
    // running.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        enemy->OnStartStomping.Raise(1.7f);
        StepSeconds(0.5f);
        if (c.stopAttack)
            enemy->OnStopAttack.Raise();
        else
            enemy->OnDisableStomping.Raise();
        EXPECT_FALSE(Shown()) << c.stopAttack;
        const float length = Length();
        StepSeconds(0.5f);
        EXPECT_FALSE(Shown()) << c.stopAttack;
        // Visibility is the same in both cases, the length tells them apart. Given up after about
        // 0.5 s, the hidden area still grows from roughly 7.2 to 10.5 in the next half second;
        // after a stopped attack it stays where it was.
        EXPECT_EQ(Length() > length, c.keepsGrowing) << c.stopAttack;
        StepSeconds(2);  // past the blow and the fade
        EXPECT_FALSE(Shown()) << c.stopAttack;
        // The area still works for the next stomp.
        enemy->OnStartStomping.Raise(1.7f);
        EXPECT_TRUE(Shown()) << c.stopAttack;
        // Back near 4, so the new warning starts from the beginning and does not carry on from the
        // old length.
        EXPECT_NEAR(Length(), 4 + 11 * kFrame / 1.7f, 1e-3f);
        StepSeconds(2.5f);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(DamageAreaViewTest, AStompAnnouncedWithNoTimeLeftShowsTheBlowAndFades) {
    // Zero and a negative time must not reach the length as a fraction: the area jumps to its full
    // 15 within the call, then fades as after any other blow.
    for (float duration : {0.0f, -1.0f}) {
        enemy->OnStartStomping.Raise(duration);
        EXPECT_TRUE(Shown()) << duration;
        EXPECT_FLOAT_EQ(Length(), 15) << duration;
        StepSeconds(0.5f + 2 * kFrame);
        EXPECT_FALSE(Shown()) << duration << ": the warning ended";
    }
}

}  // namespace
}  // namespace tethrix
