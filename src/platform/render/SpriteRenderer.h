#pragma once
// A flat rectangle in the world: a sprite texture or a solid colour, drawn
// size×height units in its object's XY plane (facing -Z, seen from both
// sides), or turned towards the camera as a billboard. Colour multiplies the
// material's "_Color"; with no sprite texture the material's texture (if any)
// is drawn. The default material is unlit and alpha blended.

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace tethrix::platform {

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;                 ///< no texture: a solid rectangle
    Color color = Color::White();
    Vector2 size{1, 1};            ///< drawn width and height, world units (before the object's scale)
    Vector2 pivot{0.5f, 0.5f};     ///< the point of the rectangle at the object's position
    bool billboard = false;
    bool flipX = false, flipY = false;

    void Submit(FrameBuilder& frame) const override;

protected:
    const Material& DefaultMaterial() const override;
};

}  // namespace tethrix::platform
