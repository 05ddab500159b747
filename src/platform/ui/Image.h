#pragma once
// A solid or textured rectangle, optionally filled only in part (progress bars,
// radial timers).

#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace tethrix::platform {

class Texture;

class Image : public Graphic {
public:
    /// Image file of the sprite, relative to the content folder; empty: a solid colour.
    std::string sprite;
    /// 0..1: how much of the image the fill method shows (1: all of it).
    float fillAmount = 1;
    /// How a fill amount below 1 shows; None always draws the whole image.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    /// Radial360 0 bottom, 1 left, 2 top, 3 right.
    int fillOrigin = 0;
    bool fillClockwise = true;  ///< Radial360 only
    /// Keeps the texture's width-to-height ratio, centred in the rectangle.
    bool preserveAspect = false;
    /// Canvas units; rounds the corners (buttons, panels). 0: square corners.
    float cornerRadius = 0;

    /// The sprite's texture, loaded once per file; null for a solid colour or a missing file.
    std::shared_ptr<const Texture> SpriteTexture() const;

    void Draw(DrawList2D& list, const RectFrame& frame, float groupAlpha) const override;

private:
    mutable std::string loadedPath_;
    mutable std::shared_ptr<const Texture> loaded_;
};

}  // namespace tethrix::platform
