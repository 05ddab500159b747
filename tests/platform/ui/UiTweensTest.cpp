/*
 * Checks the movement of interface elements over time, by one-off tweens and by a looping hint
 * animation, and that the interface types are registered for content. The animation tests start a
 * movement, step the world's clock, and compare the element's values halfway and at the end. The
 * registration test needs no world and therefore does without the fixture.
 */
#include "UiTestWorld.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopAnimation.h"
#include "platform/ui/UiRegistration.h"
#include "platform/ui/UiTweens.h"

using namespace tethrix::platform;
using tethrix::testing::UiTestWorld;

namespace {

class UiTweensTest : public UiTestWorld {
protected:
    UiTweensTest() { TweenSystem::Of(world); }
};

TEST_F(UiTweensTest, AWindowFadedOutByATweenStillTakesPressesUntilItStopsBlocking) {
    SceneObject* window = Element("window", {1080, 1920});
    auto* group = window->AddComponent<CanvasGroup>();
    window->AddComponent<Image>();
    auto* badge = Element("badge", {100, 100}, {0, 0}, window)->GetComponent<RectTransform>();

    tween::Fade(*group, 0, 0.5f).SetEase(Ease::Linear);
    tween::AnchorMove(*badge, {200, -100}, 0.5f).SetEase(Ease::Linear);
    StepSeconds(0.25f);
    // Halfway through, alpha should be 0.5 and the badge at 100 of its 200. The tolerances allow
    // for a frame more or less, which moves alpha by about 0.033 at 60 frames a second.
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(badge->anchoredPosition.x, 100, 10);
    // Together 0.55 s have passed, more than the 0.5 s of the tweens. They must land exactly on
    // their targets without overshooting.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(badge->anchoredPosition, (Vector2{200, -100}));
    EXPECT_NEAR(badge->ScreenPosition().x, 740, 1e-3f);
    // The badge moved 100 down in canvas units, which adds to window y: 960 + 100 = 1060.
    EXPECT_NEAR(badge->ScreenPosition().y, 1060, 1e-3f);

    // Alpha is 0 by now, but opacity plays no part in hit testing, so the window's image still
    // takes the tap.
    Tap(540, 960);
    EXPECT_TRUE(playAreaPresses.empty());
    group->blocksRaycasts = false;
    Tap(540, 960);
    EXPECT_EQ(playAreaPresses.size(), 1u);
}

TEST(UiRegistration, EveryInterfaceTypeIsKnownToContentWithItsFields) {
    ComponentRegistry registry;
    RegisterUiTypes(registry);
    EXPECT_TRUE(registry.Verify().empty());
    const char* fields[][2] = {{"Canvas", "sortOrder"},         {"RectTransform", "anchorMin"},
                               {"CanvasGroup", "blocksRaycasts"}, {"Image", "fillAmount"},
                               {"Label", "text"},                 {"Button", "targetGraphic"},
                               {"Dropdown", "options"},           {"FpsOverlay", "corner"}};
    for (auto [type, field] : fields) {
        const auto* info = registry.FindType(type);
        // Stops the test on an unknown type, because the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << type;
        EXPECT_NE(info->FindField(field), nullptr) << type << "." << field;
    }
    EXPECT_NE(registry.FindType("PlayAreaReceiver"), nullptr);
}

// A hint swings to its offset and size and back while active, in real time
// (a paused game does not freeze it), and starts again from its authored
// placement when it comes back.
TEST_F(UiTweensTest, ALoopAnimationSwingsBackAndForthWhileActiveEvenWhenPaused) {
    world.BeginConstruction();
    SceneObject* hand = Element("hand", {100, 100}, {0, -300});
    auto* swing = hand->AddComponent<LoopAnimation>();
    swing->offset = {0, 50};
    swing->scale = 1.2f;
    swing->duration = 0.5f;
    world.EndConstruction();
    auto* rect = hand->GetComponent<RectTransform>();
    Time::SetScale(0);
    // 30 frames are one swing of 0.5 s, taking y from -300 to -250. The next 30 bring it back.
    Step(30);  // half a second of real time
    EXPECT_NEAR(rect->anchoredPosition.y, -250, 1);
    EXPECT_NEAR(hand->GetTransform().LocalScale().x, 1.2f, 0.01f);
    Step(30);
    EXPECT_NEAR(rect->anchoredPosition.y, -300, 1);
    EXPECT_NEAR(hand->GetTransform().LocalScale().x, 1, 0.01f);
    // The time scale does not belong to this element, so it is put back to normal before the rest
    // of the test.
    Time::SetScale(1);

    StepSeconds(0.25f);
    // A quarter of a second is partway through a swing, so the hand is switched off away from its
    // authored placement. That makes the reset further down visible.
    hand->SetActive(false);
    const Vector2 stopped = rect->anchoredPosition;
    StepSeconds(0.2f);
    EXPECT_EQ(rect->anchoredPosition, stopped);
    hand->SetActive(true);
    // No frame is stepped after reactivation: offset and scale must be reset within SetActive
    // itself.
    EXPECT_EQ(rect->anchoredPosition, (Vector2{0, -300}));
    EXPECT_EQ(hand->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

}  // namespace
