#pragma once
// The root of an end-of-level screen template (the screen set). A copy fades
// in over 0.3 s, then its content over 0.1 s while the label, the icon and the
// button pop in one after another.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace tethrix::Tethrix {

class Screen : public platform::Component {
public:
    platform::Handle<platform::CanvasGroup> _elements;  ///< authored: the screen's content
    platform::Handle<platform::RectTransform> label;    ///< authored
    platform::Handle<platform::RectTransform> icon;     ///< authored
    platform::Handle<platform::RectTransform> button;   ///< authored

    /// Pops in the label, the icon and the button (0.2 s each, 0.1 s apart).
    void ActivateElements();
    /// Sets the view's scale to 0 and grows it to 1 over `duration` after `delay`, easing OutCirc.
    static void ScaledView(platform::RectTransform* view, float duration, float delay);

protected:
    void OnCreate() override;

private:
    void ElementsIn();

    platform::Handle<platform::CanvasGroup> _canvasGroup;
};

}  // namespace tethrix::Tethrix
