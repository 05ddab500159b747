/*
 * Keeps a chosen index within the options and builds the open list from ordinary interface objects
 * on demand. Show creates a blocker and a list under the root canvas, and MakeItem fills the list
 * with one button per option. Clicks on those buttons come back through SetValue and Hide. The two
 * handles tie it together: the list handle decides whether the drop-down counts as open, and Hide
 * clears both.
 */
#include "platform/ui/Dropdown.h"

#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace tethrix::platform {

int Dropdown::Clamped(int index) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; 0 stands in.
    if (options.empty()) return 0;
    return std::clamp(index, 0, int(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    int previous = value_;
    SetValueWithoutNotify(index);
    // Compares after clamping: with three options and index 2 chosen, SetValue(9) lands on 2 again
    // and raises nothing.
    if (value_ != previous) OnValueChanged.Raise(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamped(index);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // The index returns to 0 without raising OnValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Label* caption = captionText.Get()) caption->text = options.empty() ? std::string() : options[Clamped(value_)];
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!interactable || !GroupState::Of(Object()).interactable) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || options.empty()) return;
    Canvas* canvas = Canvas::RootOf(Object());
    auto* rect = GetComponent<RectTransform>();
    if (!canvas || !rect) return;
    World& world = GetWorld();
    Transform* root = &canvas->GetTransform();

    // A transparent cover over the whole canvas: a click beside the list closes it.
    SceneObject* blocker = world.CreateObject("Dropdown Blocker", root);
    blocker->AddComponent<RectTransform>()->Stretch();
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<Button>()->OnClick.Add(this, [this] { Hide(); });

    // The list hangs from the drop-down's lower edge, or sits on its upper edge near the bottom of the window.
    auto corners = rect->GetWorldCorners();
    float scale = canvas->ScaleFactor();
    float height = itemHeight * float(options.size());
    // Corners are in window pixels with y down, so the height is scaled before comparing. Five
    // options of 110 units at scale 0.5 need 275 pixels; from a lower edge at 1000 in a 1200-pixel
    // window they would end at 1275, so the list opens upwards.
    bool below = corners[0].y + height * scale <= ScreenSize(world).y;
    // Created after the blocker under the same parent, so the list draws over it.
    SceneObject* list = world.CreateObject("Dropdown List", root);
    auto* listRect = list->AddComponent<RectTransform>();
    // The width is measured in window pixels, so dividing by the scale turns it back into canvas
    // units.
    listRect->sizeDelta = {glm::distance(corners[0], corners[3]) / scale, height};
    listRect->pivot = below ? Vector2{0, 1} : Vector2{0, 0};
    listRect->SetScreenPosition(below ? corners[0] : corners[1]);
    list->AddComponent<Image>()->color = listColor;
    for (int i = 0; i < int(options.size()); ++i) MakeItem(*list, i);

    list_ = list;
    blocker_ = blocker;
}

void Dropdown::MakeItem(SceneObject& list, int index) {
    World& world = GetWorld();
    constexpr float kGap = 4;  // canvas units between neighbouring options
    SceneObject* item = world.CreateObject(Format("Item {}", index), &list.GetTransform());
    auto* rect = item->AddComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {-2 * kGap, itemHeight - kGap};
    // Offsets run down from the list's top edge. With 110-unit items, index 2 starts at -222 and
    // is 106 high, ending at -328; index 3 starts at -332, leaving the 4-unit gap.
    rect->anchoredPosition = {0, -float(index) * itemHeight - kGap / 2};
    item->AddComponent<Image>()->color = index == value_ ? selectedItemColor : itemColor;
    item->AddComponent<Button>()->OnClick.Add(this, [this, index] {
        // The value changes first, so OnValueChanged listeners run while the list is still open.
        SetValue(index);
        Hide();
    });

    SceneObject* text = world.CreateObject("Label", &item->GetTransform());
    text->AddComponent<RectTransform>()->Stretch();
    auto* label = text->AddComponent<Label>();
    label->text = options[std::size_t(index)];
    label->fontSize = itemFontSize;
    label->color = itemTextColor;
}

void Dropdown::Hide() {
    for (Handle<SceneObject>* part : {&list_, &blocker_}) {
        if (SceneObject* o = part->Get()) {
            // Out of sight and out of reach at once; gone at the end of the frame.
            o->SetActive(false);
            GetWorld().Destroy(o);
        }
        // Clearing the handle makes IsExpanded false at once, and a repeated Hide finds nothing to
        // destroy.
        part->Reset();
    }
}

std::vector<SceneObject*> Dropdown::Items() const {
    std::vector<SceneObject*> items;
    if (SceneObject* list = list_.Get())
        for (Transform* child : list->GetTransform().Children()) items.push_back(&child->Object());
    return items;
}

}  // namespace tethrix::platform
