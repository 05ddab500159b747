#pragma once
// Shared behaviour of the victory and the losing window. Showing plays a
// haptic and the window's opening animation, then makes the panel fully
// opaque and interactive in one step: at once, or showDuration seconds later.
// Hiding is immediate; a fade duration is never used.

#include "platform/haptics/HapticsDevice.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/RectTransform.h"
#include "ui/CanvasGroupBased.h"

#include <vector>

namespace tethrix {

class EndLevelWindow : public CanvasGroupBased {
public:
    float showDuration = 0;  ///< authored: seconds from the start of the opening until the panel shows

    using CanvasGroupBased::Enable;
    void Enable(bool enabled) override;
    /// The one-argument Enable; the panel never fades.
    void Enable(bool enabled, float duration) override;

protected:
    /// The haptic felt when the window opens.
    virtual platform::HapticKind OpeningHaptic() const = 0;
    /// Starts the elements' opening tweens (PopIn, Keep).
    virtual void PlayOpening() = 0;

    /// Sets the element's scale to 0 and grows it to 1 over 0.8 s after `delay`, easing OutBack.
    void PopIn(platform::RectTransform* element, float delay);
    /// Keeps a tween of the opening, so that the next Enable can end it.
    void Keep(const platform::TweenHandle& tween) { opening.push_back(tween); }

private:
    void StopOpening();
    platform::FrameTask ShowAfterDuration();

    std::vector<platform::TweenHandle> opening;
    platform::TaskHandle showLoop;
};

}  // namespace tethrix
