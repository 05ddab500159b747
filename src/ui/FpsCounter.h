#pragma once
// Shows or hides the scene's frame-rate overlay. The choice is stored under
// "showFpsCounterKey" and restored when the next scene starts; until a choice
// was made the overlay follows the authored `isShow` (shown by default; the
// shipped levels author it hidden, the switch is in the developer panel).

#include "core/Singleton.h"
#include "platform/base/Handle.h"

#include <string_view>

namespace tethrix {

class FpsCounter : public Singleton<FpsCounter> {
public:
    static constexpr std::string_view kTypeName = "FpsCounter";
    static constexpr const char* kShowFpsCounterKey = "showFpsCounterKey";

    platform::Handle<platform::SceneObject> fpsCounter;  ///< authored: the frame-rate overlay's object
    bool isShow = true;

    bool IsShow() const { return isShow; }
    /// Stores the choice (1 or 0) and activates or deactivates the overlay.
    void SetActiveFpsCounter(bool value);

protected:
    // Restores the stored choice, if there is one, and shows or hides the overlay to match.
    void OnCreate() override;
};

}  // namespace tethrix
