/*
 * Checks which graphic receives a pointer press, when a press becomes a click, and when it falls
 * through to the play area. Tests build elements on the base world's canvas, inject pointer input
 * and step a frame, then compare two records: `clicks`, filled by the buttons' handlers, and
 * playAreaPresses, filled by the receiver behind the interface. A press should show up in at most
 * one of them; one that is swallowed or cancelled shows up in neither. Hit order is checked apart
 * from input, by asking the UiSystem for its raycast results directly.
 */
#include "UiTestWorld.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

using namespace tethrix::platform;
using tethrix::testing::UiTestWorld;

namespace {

class PointerDispatchTest : public UiTestWorld {
protected:
    /// A 300 × 120 button at the given canvas offset from the centre, counting its clicks.
    Button* MakeButton(const std::string& name, Vector2 position = {0, 0}, SceneObject* parent = nullptr) {
        SceneObject* o = Element(name, {300, 120}, position, parent);
        o->AddComponent<Image>();
        auto* button = o->AddComponent<Button>();
        // The name is captured by value because the handler runs long after this call has
        // returned.
        button->OnClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }
    // Keeps the order of RaycastAll, front to back, so comparing the result checks the stacking as
    // well as the set of hits.
    std::vector<std::string> Hits(Vector2 p) const {
        std::vector<std::string> names;
        for (Graphic* g : ui.RaycastAll(p)) names.push_back(g->Object().Name());
        return names;
    }
    std::vector<std::string> clicks;
};

TEST_F(PointerDispatchTest, LaterSiblingsChildrenAndHigherCanvasesAreHitFirst) {
    SceneObject* a = Element("a", {400, 400});
    a->AddComponent<Image>();
    Element("a child", {100, 100}, {0, 0}, a)->AddComponent<Image>();
    Element("b", {400, 400}, {100, 0})->AddComponent<Image>();
    // In window x, a spans 340 to 740, its child 490 to 590 and b 440 to 840. So x 560 lies in all
    // three, while x 400 lies in a alone.
    EXPECT_EQ(Hits({560, 960}), (std::vector<std::string>{"b", "a child", "a"}));
    EXPECT_EQ(Hits({400, 960}), (std::vector<std::string>{"a"}));

    // Canvases stack by sort order, whatever order they were made in.
    for (auto [name, order] : {std::pair{"top canvas", 5}, std::pair{"bottom canvas", -1}}) {
        SceneObject* other = Make(name);
        other->AddComponent<Canvas>()->sortOrder = order;
        Element(std::string(name) + " image", {50, 50}, {0, 0}, other)->AddComponent<Image>();
    }
    EXPECT_EQ(Hits({540, 960}),
              (std::vector<std::string>{"top canvas image", "b", "a child", "a", "bottom canvas image"}));

    // A canvas inside a canvas is an ordinary element of the outer one: its sort order does not lift it.
    SceneObject* nested = Element("nested canvas", {50, 50}, {0, 0}, a);
    nested->AddComponent<Canvas>()->sortOrder = 100;
    nested->AddComponent<Image>();
    // Were the nested canvas sorted by its own 100, it would come first and push the top canvas
    // image into this slot. Finding b here shows that it stays inside a.
    EXPECT_EQ(Hits({540, 960})[1], "b");

    // Images that do not take presses, and inactive ones, are not hit.
    nested->SetActive(false);
    // Switching off a's own image does not carry over to its child, which is still hit below.
    // Deactivating an object, in contrast, removes everything on it.
    a->GetComponent<Image>()->raycastTarget = false;
    canvasObject->GetTransform().Find("b")->Object().SetActive(false);
    EXPECT_EQ(Hits({540, 960}), (std::vector<std::string>{"top canvas image", "a child", "bottom canvas image"}));
}

TEST_F(PointerDispatchTest, ATapOnAButtonClicksItAndATapBesideItReachesThePlayArea) {
    MakeButton("play");
    Tap(540, 960);
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
    EXPECT_TRUE(playAreaPresses.empty());
    EXPECT_TRUE(input.PressTakenByInterface());

    Tap(540, 1100);  // 140 px below the centre, the button is 120 px tall
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(playAreaPresses, (std::vector<Vector2>{{540, 1100}}));
}

TEST_F(PointerDispatchTest, AButtonClicksOnlyWhenThePressIsReleasedOverIt) {
    Button* button = MakeButton("ok");
    SceneObject* caption = Element("caption", {0, 0}, {0, 0}, &button->Object());
    // Stretching makes the label cover the whole button, so the tap further down lands on the
    // label rather than on the button's image.
    caption->GetComponent<RectTransform>()->Stretch();
    caption->AddComponent<Label>()->text = "OK";

    // The press and the release go into separate frames here, unlike in Tap, so that the held
    // state can be observed between them.
    input.InjectPointerDown(540, 960, 0);
    Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(clicks.empty()) << "a press alone does not click";
    Draw();
    EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->pressedColor);
    // The button spans x 390 to 690 and y 900 to 1020, so the pointer is well outside it when
    // released. The play area must not get this press either, since the button took it at the
    // start.
    input.InjectPointerMove(900, 300, 0);
    input.InjectPointerUp(900, 300, 0);
    Step();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(clicks.empty()) << "sliding off cancels";
    EXPECT_TRUE(playAreaPresses.empty());

    Tap(560, 970);  // on the caption: the press bubbles up to the button
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
    // The tint is compared after drawing, as it was for the held button, to show that the pressed
    // colour does not linger after the click.
    Draw();
    EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->normalColor);
}

TEST_F(PointerDispatchTest, CanvasGroupsGateHitsAndClicksButNotByOpacity) {
    struct Group {
        float alpha;
        bool interactable, blocksRaycasts;
    };
    struct Case {
        const char* name;
        Group outer;  // on the window
        bool innerIgnoresParents;
        bool buttonInteractable;
        // The two outcomes are separate because a button that is not interactable still takes the
        // press without clicking. It must not leak through to the play area.
        bool takenByInterface, clicked;
    };
    auto group = [](float alpha, bool interactable, bool blocks) { return Group{alpha, interactable, blocks}; };
    const Case cases[] = {
        {"shown", group(1, true, true), false, true, true, true},
        {"faded out but still blocking", group(0, true, true), false, true, true, true},
        {"hidden window", group(0, false, false), false, true, false, false},
        {"visible, not hit-testable", group(1, true, false), false, true, false, false},
        {"not interactable: swallowed", group(1, false, true), false, true, true, false},
        {"a button switched off", group(1, true, true), false, false, true, false},
        {"inner group ignores the hidden window", group(0, false, false), true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window has a group but no graphic, so it cannot take a press itself. Only the
        // button's image can, which makes the play area a true sign of whether the button was hit.
        SceneObject* window = Element(c.name, {1080, 1920});
        auto* outer = window->AddComponent<CanvasGroup>();
        outer->alpha = c.outer.alpha;
        outer->interactable = c.outer.interactable;
        outer->blocksRaycasts = c.outer.blocksRaycasts;
        SceneObject* inner = Element("inner", {600, 600}, {0, 0}, window);
        // The inner group keeps its default settings, so ignoring the parents is enough to make
        // the button work inside a hidden window.
        inner->AddComponent<CanvasGroup>()->ignoreParentGroups = c.innerIgnoresParents;
        Button* button = MakeButton("button", {0, 0}, inner);
        button->interactable = c.buttonInteractable;

        clicks.clear();
        playAreaPresses.clear();
        Tap(540, 960);
        EXPECT_EQ(playAreaPresses.empty(), c.takenByInterface);
        EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u);
        // A press that was not taken says nothing about interactability: in the case "visible, not
        // hit-testable" the button is interactable and yet gets no click, so the comparison would
        // fail.
        if (c.takenByInterface) {
            EXPECT_EQ(button->IsInteractable(), c.clicked);
        }
        // All windows share the canvas and cover the same point, so one left active could take the
        // taps of the cases after it.
        window->SetActive(false);
    }
}

}  // namespace
