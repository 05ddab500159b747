#pragma once
// A TrueType font: metrics and layout on the CPU (works with no window at all)
// and a glyph atlas the renderer uploads. Glyphs are rasterised at the pixel
// size they are drawn at, the first time they are laid out at that size.
//
// Layout coordinates are frame pixels, origin top-left, y down (DrawList2D's).

#include "platform/render/DrawList2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tethrix::platform {

/// One glyph of laid-out text: where it goes and which part of the atlas it shows.
struct PlacedGlyph {
    Rect2D rect;  ///< frame pixels
    Rect2D uv;    ///< 0..1 of the atlas, origin top-left
    /// Laid out with an outline: the glyph's outline, as rect and uv are; it is
    /// larger than the glyph by the outline on every side (whole pixels).
    Rect2D outlineRect, outlineUv;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Vector2 size{0, 0};  ///< width of the widest line, height of all lines
    int lineCount = 0;
};

/// Glyph coverage of one font, two bytes per pixel (red, green), rows top to bottom.
///
/// Red is coverage; green how many layers of it a texel stands for, from one
/// (0) to eight (255). An outline is the glyph laid eight times behind itself,
/// pushed out in eight directions: its texels keep the most any copy covers
/// and the layers that leave uncovered what all the copies together leave, so
/// that a texel drawn at alpha a shows 1 - (1 - a * red)^layers of the colour.
/// That is what the eight copies show at a = 1, and at any a where the copies
/// reaching a texel cover it alike, so an outline fades as they would. Glyphs
/// and the white block are one layer.
struct GlyphAtlas {
    static constexpr int kSize = 1024;
    /// A block of full coverage at the atlas's top-left corner: solid quads drawn
    /// from its centre texel share a draw call with the text around them.
    static constexpr int kWhiteBlock = 4;
    static constexpr Rect2D kWhiteUv{2.0f / kSize, 2.0f / kSize, 0, 0};
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kSize * kSize * 2, 0);
    /// Bumped whenever pixels change; the renderer re-uploads when it differs from what it has.
    std::uint64_t version = 1;
};

class Font {
public:
    /// Loads a .ttf file; null (with an error logged) when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// DejaVu Sans (or the file set with SetDefaultPath); never null once a font was found,
    /// aborts with a logged error when none can be read.
    static const std::shared_ptr<Font>& Default();
    /// DejaVu Sans Bold, or Default() when it is missing.
    static const std::shared_ptr<Font>& DefaultBold();
    /// Use this file for Default() instead of DejaVu Sans (call before the first Default()).
    static void SetDefaultPath(std::string path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Size of the text on one line per '\n' (no wrapping), at `size` pixels.
    Vector2 Measure(std::string_view text, float size) const;
    /// Size of the text wrapped at spaces to `wrapWidth` pixels.
    Vector2 Measure(std::string_view text, float size, float wrapWidth) const;
    /// Distance between baselines of consecutive lines at `size` pixels.
    float LineHeight(float size) const;
    /// Height of the tallest glyphs above the baseline at `size` pixels.
    float Ascent(float size) const;

    /// Places the glyphs of `text` inside `rect` with the given alignment, adding
    /// the glyphs it needs to the atlas. Text that does not fit overflows the rect.
    /// With `outline` pixels (kept to an eighth of a pixel) each glyph gets its
    /// outline too.
    TextLayout Layout(std::string_view text, float size, const Rect2D& rect, TextAlignH alignH,
                      TextAlignV alignV, bool wrap, float outline = 0) const;

    const GlyphAtlas& Atlas() const { return atlas_; }
    const std::string& Path() const { return path_; }

private:
    Font() = default;

    struct Glyph {
        float advance = 0;   ///< pixels
        Rect2D box;          ///< relative to the pen on the baseline, pixels
        Rect2D uv;
        bool hasBitmap = false;
    };
    struct Line {
        std::size_t begin, end;  ///< byte range in the text
        float width;
    };

    int PixelKey(float size) const;
    float Scale(float size) const;
    float Advance(std::uint32_t codepoint, float size) const;
    float Kerning(std::uint32_t a, std::uint32_t b, float size) const;
    /// The glyph at `pixelSize`; with `outlineEighths` its outline of that many
    /// eighths of a pixel instead.
    const Glyph& GlyphAt(std::uint32_t codepoint, int pixelSize, int outlineEighths = 0) const;
    /// Puts w x h texels (red, green interleaved) into the atlas; false when it has no room left.
    bool Pack(const std::vector<std::uint8_t>& texels, int w, int h, Rect2D& uv) const;
    std::vector<Line> BreakLines(std::string_view text, float size, float wrapWidth, bool wrap) const;
    TextLayout LayoutOnce(std::string_view text, float size, const Rect2D& rect, TextAlignH alignH, TextAlignV alignV,
                          bool wrap, int outlineEighths) const;
    void ResetAtlas() const;

    std::string path_;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;  ///< font units

    mutable GlyphAtlas atlas_;
    /// key: outline eighths << 48 | pixel size << 32 | codepoint
    mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
    mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;  ///< set by ResetAtlas
    mutable int resets_ = 0;
};

}  // namespace tethrix::platform
