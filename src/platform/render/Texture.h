#pragma once
// An RGBA image kept on the CPU; the renderer uploads it when first drawn and
// again after Touch(). A Sprite is a texture and the part of it that is drawn.

#include "platform/math/Math.h"
#include "platform/render/DrawList2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tethrix::platform {

class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Repeat, Clamp };

    Texture(int width, int height, Color fill = Color::White());
    /// Loads a PNG or JPEG file; null (with an error logged) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// Where content-relative texture paths resolve (the engine sets its --content folder);
    /// unset: $TETHRIX_CONTENT, else ./content.
    static void SetContentFolder(std::string folder);
    static std::string ContentPath(const std::string& relative);
    /// Loads a content-relative image file; null (logged) when it is missing or
    /// unreadable, or when its path leads out of the content folder.
    static std::shared_ptr<Texture> LoadContent(const std::string& relative);
    /// A 1x1 white texture shared by everything that draws untextured.
    static const std::shared_ptr<const Texture>& White();

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// 8-bit RGBA, rows top to bottom.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
    void SetPixel(int x, int y, const Color& c);
    /// Marks the pixels changed so the renderer uploads them again.
    void Touch() { ++version_; }
    std::uint64_t Version() const { return version_; }
    /// A process-unique id the renderer keys its copy by.
    std::uint64_t Id() const { return id_; }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

/// A texture and the part of it that is drawn.
struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect2D uv{0, 0, 1, 1};            ///< 0..1 of the texture, origin top-left of the image
    float pixelsPerUnit = 100;        ///< world size of the sprite = its pixel size / this
};

}  // namespace tethrix::platform
