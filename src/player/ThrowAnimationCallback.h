#pragma once
// On the hand's animated object: the throw clip's release event calls Throw,
// and the player fires the shot from OnThrow.

#include "core/Singleton.h"
#include "platform/base/Event.h"

#include <string_view>

namespace tethrix {

class ThrowAnimationCallback : public Singleton<ThrowAnimationCallback> {
public:
    static constexpr std::string_view kTypeName = "ThrowAnimationCallback";

    /// The throw animation reached its release frame.
    platform::Event<> OnThrow;

    /// Raises OnThrow; the release event of the throw clip.
    void Throw() { OnThrow.Raise(); }
};

}  // namespace tethrix
