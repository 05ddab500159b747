/*
 * Turns a label's text, colours and canvas-unit sizes into one Text2D item on the draw list,
 * placed and turned by the element's frame.
 */
#include "platform/ui/Label.h"

#include "platform/render/Font.h"

namespace tethrix::platform {

void Label::Draw(DrawList2D& list, const RectFrame& frame, float groupAlpha) const {
    Color c = DrawColor(groupAlpha);
    if (text.empty() || c.a <= 0) return;
    ScreenBox box = ScreenBox::Of(frame);
    if (box.empty) return;

    Text2D t;
    t.text = text;
    // Text grows with the element's vertical scale, as the rest of it does.
    const float scale = glm::length(frame.toWindow.y);
    // The y axis length is window pixels per canvas unit: a 48-unit font at scale 0.5 is drawn at
    // 24.
    t.size = fontSize * scale;
    if (outlineWidth > 0) {
        t.outline = outlineWidth * scale;
        // Group and tint alpha apply here too, so the outline fades with its letters.
        t.outlineColor = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * groupAlpha * Tint().a};
    }
    t.color = c;
    t.rect = box.rect;
    t.alignH = alignH;
    t.alignV = alignV;
    t.wrap = wrap;
    if (bold) t.font = Font::DefaultBold();
    t.rotation = box.rotation;
    t.pivot = box.pivot;
    list.AddText(std::move(t));
}

}  // namespace tethrix::platform
