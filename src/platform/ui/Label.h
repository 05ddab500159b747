#pragma once
// A run of text laid out in its rectangle, in the bundled font.

#include "platform/ui/Graphic.h"

#include <string>

namespace tethrix::platform {

class Label : public Graphic {
public:
    Label() { color = Color::Black(); }

    std::string text;
    float fontSize = 48;  ///< canvas units from one baseline to the next
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool bold = false;
    /// Breaks lines at spaces to fit the width; off: a line may run past the rectangle.
    bool wrap = true;
    /// Canvas units of outline around the letters, in outlineColor; 0: none.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    void Draw(DrawList2D& list, const RectFrame& frame, float groupAlpha) const override;
};

}  // namespace tethrix::platform
