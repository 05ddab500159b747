/*
 * Turns an image's rectangle, sprite and fill settings into a single quad for the draw list. The
 * texture is looked up lazily while drawing, first in the image's own copy and then in a cache
 * shared by all images.
 */
#include "platform/ui/Image.h"

#include "platform/render/Texture.h"

#include <unordered_map>

namespace tethrix::platform {
namespace {

std::shared_ptr<const Texture> LoadOnce(const std::string& sprite) {
    // Failures are remembered too, so a missing file is reported once, not every frame.
    static std::unordered_map<std::string, std::shared_ptr<const Texture>> cache;
    // A new entry starts out null and keeps that null if loading fails. The cache holds its
    // textures until the program ends.
    auto [it, added] = cache.try_emplace(Texture::ContentPath(sprite));
    if (added) it->second = Texture::LoadContent(sprite);
    return it->second;
}

}  // namespace

std::shared_ptr<const Texture> Image::SpriteTexture() const {
    if (sprite.empty()) return nullptr;
    if (sprite != loadedPath_) {
        loadedPath_ = sprite;
        loaded_ = LoadOnce(sprite);
    }
    return loaded_;
}

void Image::Draw(DrawList2D& list, const RectFrame& frame, float groupAlpha) const {
    Color c = DrawColor(groupAlpha);
    float fill = Clamp01(fillAmount);
    // Leaving before the texture lookup means an invisible image does not load its file.
    if (c.a <= 0 || (fillMethod != FillMethod::None && fill <= 0)) return;
    std::shared_ptr<const Texture> texture = SpriteTexture();

    RectFrame drawn = frame;
    if (preserveAspect && texture && texture->Width() > 0 && texture->Height() > 0) {
        Vector2 size = frame.rect.size;
        float aspect = float(texture->Width()) / float(texture->Height());
        // A square texture in a 300 × 100 rectangle has aspect 1; 300 exceeds 100, so the height
        // limits it and it becomes 100 × 100.
        Vector2 fitted = size.x > size.y * aspect ? Vector2{size.y * aspect, size.y} : Vector2{size.x, size.x / aspect};
        drawn.rect = {frame.rect.Center() - fitted * 0.5f, fitted};
    }
    ScreenBox box = ScreenBox::Of(drawn);
    if (box.empty) return;

    Quad2D q;
    q.rect = box.rect;
    q.rotation = box.rotation;
    q.pivot = box.pivot;
    q.color = c;
    q.texture = std::move(texture);
    // Starting at the right edge with a negative width reads the texture backwards, which flips it
    // horizontally.
    if (box.mirrored) q.uv = {1, 0, -1, 1};
    // The radius grows and shrinks with the element, as the rest of it does.
    q.cornerRadius = cornerRadius * glm::length(frame.toWindow.y);
    if (fill < 1) {
        q.fill = fillMethod;
        q.fillAmount = fill;
        q.fillOrigin = fillOrigin;
        q.fillClockwise = fillClockwise;
    }
    list.AddQuad(std::move(q));
}

}  // namespace tethrix::platform
