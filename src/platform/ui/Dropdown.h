#pragma once
// A drop-down list: a click on it opens a list of its options under it (above
// it when there is no room below), drawn over the rest of its canvas; a click
// on an option picks it and closes the list, a click anywhere else closes it
// too. The list is made of ordinary elements (images, labels, buttons) under
// the canvas's own object, made when it opens and destroyed when it closes.

#include "platform/base/Event.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace tethrix::platform {

class Label;

class Dropdown : public Component, public IPointerClickHandler {
public:
    /// Raised with the new index when a different option is chosen.
    Event<int> OnValueChanged;

    std::vector<std::string> options;
    bool interactable = true;
    /// Shows the chosen option's text; may be none.
    Handle<Label> captionText;
    float itemHeight = 110;    ///< canvas units
    float itemFontSize = 48;   ///< canvas units
    Color listColor{1, 1, 1, 1};
    Color itemColor{0.95f, 0.95f, 0.95f, 1};
    Color selectedItemColor{0.8f, 0.87f, 1, 1};
    Color itemTextColor = Color::Black();

    int Value() const { return value_; }
    /// Chooses an option (clamped to the list); raises OnValueChanged when the index changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    /// Shows the chosen option in the caption (after options were edited directly).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// The open list's option objects, in order (empty when closed).
    std::vector<SceneObject*> Items() const;

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }

private:
    int Clamped(int index) const;
    void MakeItem(SceneObject& list, int index);

    int value_ = 0;
    Handle<SceneObject> list_;
    Handle<SceneObject> blocker_;
};

}  // namespace tethrix::platform
