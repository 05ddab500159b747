#pragma once
// Screen-space 2-D drawing: one list of quads and text runs per frame, drawn
// over the 3-D scene in submission order, alpha blended.
//
// Coordinates are pixels of the rendered frame (the window's drawable size,
// which on high-DPI screens is larger than the window's size in points):
// origin at the top-left corner, x right, y down - the same space as the
// pointer positions the input layer receives. Rotations are degrees,
// clockwise on screen.
//
// Two ways to feed it:
//   - RenderSystem::Draw2D() returns the list of the frame being built; items
//     added before the Render phase are drawn this frame, the list is emptied
//     after drawing.
//   - An Overlay2D registered with RenderSystem::AddOverlay is asked for its
//     items in every Render phase, after the 3-D scene was gathered, so it does
//     not depend on the order the subsystems were added in.

#include "platform/math/Math.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tethrix::platform {

class Font;
class Texture;

/// An axis-aligned rectangle in frame pixels: top-left corner and size.
struct Rect2D {
    float x = 0, y = 0, width = 0, height = 0;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect2D&) const = default;
};

/// How much of a quad an image fill shows (fillAmount 0..1).
enum class FillMethod {
    None,        ///< the whole quad
    Horizontal,  ///< a strip from the left (origin 0) or the right (origin 1)
    Vertical,    ///< a strip from the bottom (origin 0) or the top (origin 1)
    Radial360,   ///< a pie about the centre, starting at the bottom (0), left (1), top (2) or right (3)
};

/// A solid or textured rectangle.
struct Quad2D {
    Rect2D rect;
    float rotation = 0;                 ///< degrees, clockwise, about the pivot
    Vector2 pivot{0.5f, 0.5f};          ///< in the rect: (0, 0) its top-left, (1, 1) its bottom-right
    Color color = Color::White();       ///< multiplies the texture; alpha blends
    std::shared_ptr<const Texture> texture;  ///< null: a solid colour
    /// Part of the texture shown, in 0..1 of its width and height, origin top-left of the image.
    Rect2D uv{0, 0, 1, 1};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;                 ///< see FillMethod
    bool fillClockwise = true;          ///< Radial360 only
    /// Pixels; rounds the corners of the (filled part of the) rect, with a soft
    /// one-pixel rim. At most half the shorter side; ignored by a Radial360 fill.
    float cornerRadius = 0;
    bool clipped = false;               ///< draw only inside `clip`
    Rect2D clip;                        ///< frame pixels, not rotated
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

/// A run of text laid out inside a rectangle.
struct Text2D {
    std::string text;                   ///< UTF-8; '\n' breaks lines
    float size = 16;                    ///< pixels from one line's baseline to the next's (the font's em size)
    Color color = Color::Black();
    Rect2D rect;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;                  ///< break lines at spaces to fit rect.width; off: lines may overflow
    std::shared_ptr<const Font> font;   ///< null: Font::Default()
    float rotation = 0;                 ///< degrees, clockwise, about the pivot
    Vector2 pivot{0.5f, 0.5f};          ///< in the rect, as for Quad2D
    /// Pixels of outline drawn around every glyph, behind it, in outlineColor; 0: none.
    float outline = 0;
    Color outlineColor = Color::Black();
    bool clipped = false;
    Rect2D clip;
};

using Item2D = std::variant<Quad2D, Text2D>;

/// The items of one frame, in drawing order.
class DrawList2D {
public:
    void AddQuad(const Quad2D& quad) { items_.emplace_back(quad); }
    void AddQuad(Quad2D&& quad) { items_.emplace_back(std::move(quad)); }
    void AddText(const Text2D& text) { items_.emplace_back(text); }
    void AddText(Text2D&& text) { items_.emplace_back(std::move(text)); }
    /// A solid rectangle, the common case.
    void AddRect(const Rect2D& rect, const Color& color) {
        Quad2D q;
        q.rect = rect;
        q.color = color;
        items_.emplace_back(std::move(q));
    }

    const std::vector<Item2D>& Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }

private:
    std::vector<Item2D> items_;
};

/// Something that draws 2-D items every frame (the interface).
class Overlay2D {
public:
    virtual ~Overlay2D() = default;
    /// Adds this frame's items; width and height are the frame's size in pixels.
    virtual void Draw2D(DrawList2D& list, int width, int height) = 0;
};

}  // namespace tethrix::platform
