#include "UiTestWorld.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Image.h"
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
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(badge->anchoredPosition.x, 100, 10);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(badge->anchoredPosition, (Vector2{200, -100}));
    EXPECT_NEAR(badge->ScreenPosition().x, 740, 1e-3f);
    EXPECT_NEAR(badge->ScreenPosition().y, 1060, 1e-3f);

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
        ASSERT_NE(info, nullptr) << type;
        EXPECT_NE(info->FindField(field), nullptr) << type << "." << field;
    }
    EXPECT_NE(registry.FindType("PlayAreaReceiver"), nullptr);
}

}  // namespace
