/*
 * Finds the end-of-level button that a press would reach at this moment and returns its centre and
 * size in window space, or nullopt if there is none. Candidates are gathered from windows first,
 * then screens, and the first one to pass the checks on state, opacity, size and what lies on top
 * wins. Nothing is kept between calls, so a button still fading or growing in is simply passed
 * over until a later call.
 */
#include "autoplay/EndLevelButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "ui/LoseScreen.h"
#include "ui/LosingWindow.h"
#include "ui/VictoryWindow.h"
#include "ui/WinScreen.h"

#include <vector>

namespace tethrix::autoplay {

namespace {

using platform::Button;
using platform::Vector2;

/// The press targets of every end-of-level window and screen in the scene.
std::vector<Button*> EndLevelButtons(const platform::World& world) {
    std::vector<Button*> buttons;
    auto add = [&](auto* control) {
        if (!control) return;
        // A control may be the Button itself or another component on the same object; without a
        // Button there it is dropped.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*control)>, Button>) buttons.push_back(control);
        else if (auto* b = control->Object().template GetComponent<Button>()) buttons.push_back(b);
    };
    for (auto* w : world.FindAll<VictoryWindow>())
        if (w->IsShown()) add(w->ContinueButton());
    for (auto* w : world.FindAll<LosingWindow>())
        if (w->IsShown()) add(w->RestartButton());
    // Screens get no IsShown test here, so hidden ones are left to the checks in
    // FindEndLevelButton.
    for (auto* s : world.FindAll<Tethrix::WinScreen>()) add(s->continueButton.Get());
    for (auto* s : world.FindAll<Tethrix::LoseScreen>()) add(s->continueButton.Get());
    return buttons;
}

// An alpha of 0.995 passes, 0.9 does not.
bool Opaque(const platform::SceneObject& object) {
    platform::GroupState groups = platform::GroupState::Of(object);
    return groups.alpha >= 0.99f && groups.blocksRaycasts && groups.interactable;
}

}  // namespace

std::optional<ButtonSpot> FindEndLevelButton(const platform::World& world) {
    const auto* ui = world.GetSubsystem<platform::UiSystem>();
    if (!ui) return std::nullopt;
    for (Button* button : EndLevelButtons(world)) {
        const platform::SceneObject& object = button->Object();
        if (!object.ActiveInHierarchy() || !button->IsInteractable() || !Opaque(object)) continue;
        platform::RectFrame frame = platform::RectTransform::FrameOf(object);
        Vector2 centre = frame.toWindow.Apply(frame.rect.Center());
        Vector2 low = centre, high = centre;
        for (const Vector2& corner : frame.Corners()) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        if (high.x - low.x < 1 || high.y - low.y < 1) continue;  // not grown in yet
        // The press has to land on this button and not on something drawn over it.
        std::vector<platform::Graphic*> under = ui->RaycastAll(centre);
        // The topmost graphic may be a child of the button, such as a label, hence the search
        // through parents.
        if (under.empty() || under.front()->Object().GetComponentInParent<Button>() != button) continue;
        return ButtonSpot{centre, high - low};
    }
    return std::nullopt;
}

}  // namespace tethrix::autoplay
