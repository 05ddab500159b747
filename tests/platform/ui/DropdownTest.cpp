/*
 * Drives a three-option Dropdown through simulated taps and checks its value, its caption, where
 * its option list appears and which taps get past it. The fixture builds the control in its
 * constructor, so each test starts with the list closed, the first option chosen and `changes`
 * empty. From then on `changes` collects the values the control raises, while playAreaPresses in
 * the base world collects the presses the interface let through.
 */
#include "UiTestWorld.h"

#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

using namespace tethrix::platform;
using tethrix::testing::UiTestWorld;

namespace {

class DropdownTest : public UiTestWorld {
protected:
    DropdownTest() {
        // Canvas offsets run upwards and window pixels downwards, so 300 above the centre puts the
        // box at window y 610 to 710.
        SceneObject* o = Element("Levels", {600, 100}, {0, 300});
        o->AddComponent<Image>();
        SceneObject* caption = Element("Caption", {0, 0}, {0, 0}, o);
        caption->GetComponent<RectTransform>()->Stretch();
        dropdown = o->AddComponent<Dropdown>();
        dropdown->captionText = caption->AddComponent<Label>();
        dropdown->AddOptions({"Level 0", "Level 1", "Level 2"});
        dropdown->OnValueChanged.Add([this](int v) { changes.push_back(v); });
    }
    Vector2 CentreOf(SceneObject& o) const { return o.GetComponent<RectTransform>()->ScreenBounds().Center(); }
    std::string Caption() const { return dropdown->captionText->text; }

    Dropdown* dropdown = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, PickingAnOptionSetsTheValueAndClosesTheList) {
    EXPECT_EQ(Caption(), "Level 0");
    Tap(CentreOf(dropdown->Object()));
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = dropdown->Items();
    ASSERT_EQ(items.size(), 3u);
    // The options hang below the drop-down, top to bottom, as wide as it is.
    UiRect box = dropdown->GetComponent<RectTransform>()->ScreenBounds();
    UiRect first = items[0]->GetComponent<RectTransform>()->ScreenBounds();
    UiRect last = items[2]->GetComponent<RectTransform>()->ScreenBounds();
    EXPECT_GE(first.min.y, box.Max().y);
    EXPECT_GT(last.min.y, first.Max().y);
    EXPECT_NEAR(first.Center().x, box.Center().x, 1e-3f);

    Tap(CentreOf(*items[2]));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(Caption(), "Level 2");
    EXPECT_FALSE(dropdown->IsExpanded());
    // The bounds were copied while the list was open. No frame is stepped before the raycast, so
    // the items must leave hit testing in the same frame as the pick.
    Vector2 whereTheItemWas = last.Center();
    EXPECT_TRUE(ui.RaycastAll(whereTheItemWas).empty()) << "the list is gone at once";
    EXPECT_TRUE(playAreaPresses.empty());
}

TEST_F(DropdownTest, ATapBesideTheOpenListClosesItWithoutChoosingOrReachingThePlayArea) {
    Tap(CentreOf(dropdown->Object()));
    ASSERT_TRUE(dropdown->IsExpanded());
    // This point is left of the drop-down, which spans x 240 to 840, and clear of the list.
    // Tapping it twice shows that only the first tap is swallowed.
    Tap(100, 1800);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(playAreaPresses.empty());
    Tap(100, 1800);
    EXPECT_EQ(playAreaPresses.size(), 1u) << "once closed, the play area gets taps again";

    // Choosing the value it already has raises nothing; refilling the options starts over.
    Tap(CentreOf(dropdown->Object()));
    Tap(CentreOf(*dropdown->Items()[0]));
    EXPECT_TRUE(changes.empty());
    dropdown->ClearOptions();
    dropdown->AddOptions({"Level 0", "Level 1"});
    // With two options the index 5 is clamped to 1, and the event carries the clamped value. Since
    // `changes` holds just that 1, neither clearing nor refilling raised anything.
    dropdown->SetValue(5);
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(Caption(), "Level 1");
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST_F(DropdownTest, NearTheBottomOfTheWindowTheListOpensUpwards) {
    // The centre moves to window y 1840, so the box ends at 1890 and leaves 30 px below it, too
    // little for three items.
    dropdown->GetComponent<RectTransform>()->anchoredPosition = {0, -880};
    Tap(CentreOf(dropdown->Object()));
    ASSERT_TRUE(dropdown->IsExpanded());
    UiRect box = dropdown->GetComponent<RectTransform>()->ScreenBounds();
    UiRect last = dropdown->Items()[2]->GetComponent<RectTransform>()->ScreenBounds();
    EXPECT_LE(last.Max().y, box.min.y);
}

}  // namespace
