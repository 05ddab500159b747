/*
 * Loads TrueType fonts through stb_truetype, measures and breaks text, and rasterises glyphs into
 * one atlas per font. Layout splits the text with BreakLines, then walks each line and asks
 * GlyphAt for every codepoint; GlyphAt answers from its cache or rasterises and packs the glyph.
 * Measuring uses the same line breaking but leaves the atlas alone. The atlas, glyph cache and
 * shelf position are mutable and change inside const methods, so layouts on one font must not run
 * at the same time. When the atlas fills up everything in it is dropped, which Layout detects
 * through a reset counter.
 */
#include "platform/render/Font.h"

#include "platform/log/Log.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tethrix::platform {

struct Font::Info {
    stbtt_fontinfo font;
};

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A function-local static is built on first use, so the path is ready even if another file's
// static initialiser asks for it.
std::string& DefaultPath() {
    static std::string path = kDejaVu;
    return path;
}

/// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's top bits give the number of continuation bytes: 0xC3 >> 5 is 6, so one
    // follows. A stray continuation byte, or 0xF8 and above, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // A sequence cut off by the end of the text is treated like a bad lead byte: one byte is
    // consumed and decoding goes on with the next.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9 that is 3, then (3 << 6) | 0x29 =
    // 0xE9.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded in
            // its own right; a newline there still ends the line.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

/// The atlas texels of a glyph's coverage (w x h bytes): red the coverage, one layer.
std::vector<std::uint8_t> GlyphTexels(const std::vector<std::uint8_t>& coverage) {
    // Green stays 0, which stands for a single layer.
    std::vector<std::uint8_t> texels(coverage.size() * 2, 0);
    for (std::size_t i = 0; i < coverage.size(); ++i) texels[i * 2] = coverage[i];
    return texels;
}

/// The atlas texels of the outline of a glyph's coverage (w x h bytes),
/// `outline` pixels wide, `pad` texels larger than the glyph on every side:
/// the glyph's eight copies pushed out by the outline (the diagonal ones by as
/// much in all), each sampled as a quad of it drawn there with linear
/// filtering would be, folded into red and green as GlyphAtlas says.
std::vector<std::uint8_t> OutlineTexels(const std::vector<std::uint8_t>& coverage, int w, int h, float outline,
                                        int pad) {
    const float o = outline, d = outline * 0.7071f;
    const Vector2 offsets[8] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    // Outside the glyph coverage reads as zero, so samples at its border fade out instead of
    // repeating the edge.
    auto texel = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : coverage[y * w + x] / 255.0f;
    };
    // Texel centres sit at half pixels.
    auto sample = [&](float x, float y) {
        // At x = 0.5 the sample is exactly texel 0; at x = 1.0 u is 0.5 and texels 0 and 1 count
        // half each.
        const float u = x - 0.5f, v = y - 0.5f;
        const float fu = std::floor(u), fv = std::floor(v);
        const int ix = static_cast<int>(fu), iy = static_cast<int>(fv);
        const float tu = u - fu, tv = v - fv;
        return (texel(ix, iy) * (1 - tu) + texel(ix + 1, iy) * tu) * (1 - tv) +
               (texel(ix, iy + 1) * (1 - tu) + texel(ix + 1, iy + 1) * tu) * tv;
    };
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const int width = w + 2 * pad, height = h + 2 * pad;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float cx = static_cast<float>(x - pad) + 0.5f, cy = static_cast<float>(y - pad) + 0.5f;
            float most = 0, sum = 0, logLeft = 0;  // logLeft: log of what the copies leave uncovered
            for (const Vector2& offset : offsets) {
                // Moves the pixel centre back by the copy's offset, which gives the place in the
                // original glyph that this copy shows here.
                const float qx = cx - offset.x, qy = cy - offset.y;
                // A copy covers the pixels whose centres fall inside its quad; of
                // those on its edges the rasteriser takes the left and bottom ones.
                if (qx < 0 || qy <= 0 || qx >= static_cast<float>(w) || qy > static_cast<float>(h)) continue;
                const float a = sample(qx, qy);
                most = std::max(most, a);
                sum += a;
                // Full coverage is left out because log(0) is minus infinity; that case is handled
                // by the sum below. Two copies at 0.5 give 2 * log(0.5), which divided by log(0.5)
                // makes 2 layers.
                if (a < 1) logLeft += std::log1p(-a);
            }
            // (1 - most)^layers is what all the copies leave uncovered. Where one
            // covers fully that is nothing at any layers: the summed coverage
            // keeps a faint fade right.
            const float layers = most >= 1 ? sum : most > 0 ? logLeft / std::log1p(-most) : 1.0f;
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 2;
            texels[at] = byte(most);
            // Maps 1 to 8 layers onto 0 to 255; 2 layers store 36. With eight copies, none above
            // the largest, the count cannot leave that range.
            texels[at + 1] = byte((layers - 1) / 7);
        }
    }
    return texels;
}

}  // namespace

// Defined here because destroying the unique_ptr needs the complete Info type, which the header
// only declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Format("Font: cannot open {0}", path));
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
    // unchanged for as long as info_ is used.
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->info_ = std::make_unique<Info>();
    const unsigned char* data = font->data_.data();
    if (font->data_.empty() || !stbtt_InitFont(&font->info_->font, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        Log::Error(Format("Font: {0} is not a TrueType font", path));
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->info_->font, &font->ascent_, &font->descent_, &font->lineGap_);
    // Writes the white block and sets the shelf start; without it the first glyph would be packed
    // at (0, 0), where solid quads sample.
    font->ResetAtlas();
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    // Runs once, on the first call; a path set later has no effect on the font already held here.
    static const std::shared_ptr<Font> font = [] {
        auto f = Load(DefaultPath());
        if (!f) {
            Log::Error("Font: no default font; install fonts-dejavu-core");
            std::abort();
        }
        return f;
    }();
    return font;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
    static const std::shared_ptr<Font> font = [] {
        // If the bold file fails to load, both functions return the same Font and so share one
        // atlas.
        auto f = Load(kDejaVuBold);
        return f ? f : Default();
    }();
    return font;
}

void Font::SetDefaultPath(std::string path) { DefaultPath() = std::move(path); }

// Sizes are rounded to whole pixels, at least 1: 15.6 becomes 16 and 0.2 becomes 1. Scale goes
// through this too, so measured widths match the glyphs that are rasterised.
int Font::PixelKey(float size) const { return std::max(1, static_cast<int>(std::lround(size))); }

float Font::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(PixelKey(size))); }

// The descent is normally negative in font units, so subtracting it adds the part below the
// baseline.
float Font::LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * Scale(size); }

float Font::Ascent(float size) const { return ascent_ * Scale(size); }

float Font::Advance(std::uint32_t codepoint, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
    return advance * Scale(size);
}

float Font::Kerning(std::uint32_t a, std::uint32_t b, float size) const {
    return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)) * Scale(size);
}

// Empties the atlas and everything that points into it. Uv rects handed out earlier and references
// returned by GlyphAt do not survive this call.
void Font::ResetAtlas() const {
    std::fill(atlas_.pixels.begin(), atlas_.pixels.end(), std::uint8_t{0});
    for (int y = 0; y < GlyphAtlas::kWhiteBlock; ++y)
        for (int x = 0; x < GlyphAtlas::kWhiteBlock; ++x) atlas_.pixels[(y * GlyphAtlas::kSize + x) * 2] = 255;
    ++atlas_.version;
    // Lets Layout notice that the atlas started over while it was placing glyphs.
    ++resets_;
    glyphs_.clear();
    // The first shelf starts to the right of the white block, at x = 5. Its height begins at the
    // block's 4 rows, so the next shelf starts at row 6 or lower and never overwrites the block.
    shelfX_ = GlyphAtlas::kWhiteBlock + 1;
    shelfY_ = 1;
    shelfHeight_ = GlyphAtlas::kWhiteBlock;
}

// Returns a cached glyph or builds it. The reference holds while further glyphs are added, since
// unordered_map does not move its elements, but not past a ResetAtlas, which any later call may
// trigger.
const Font::Glyph& Font::GlyphAt(std::uint32_t codepoint, int pixelSize, int outlineEighths) const {
    // Size and outline are part of the key, so each combination has its own bitmap. Layout caps
    // the outline at 1024 pixels, or 8192 eighths, which fits the top 16 bits.
    const std::uint64_t key = (static_cast<std::uint64_t>(outlineEighths) << 48) |
                              (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
    g.advance = advance * scale;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    const float outline = static_cast<float>(outlineEighths) / 8;
    // Rounded up to whole texels so that the outline's box stays on the pixel grid: an outline of
    // 1.25 pixels is padded by 2.
    const int pad = static_cast<int>(std::ceil(outline));
    const int width = w + 2 * pad, height = h + 2 * pad;
    // Glyphs with no shape, such as a space, and those too large for the atlas skip the bitmap.
    // They are still cached with their advance, so they move the pen but draw nothing.
    if (w > 0 && h > 0 && width < GlyphAtlas::kSize - 2 && height < GlyphAtlas::kSize - 2) {
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h);
        stbtt_MakeCodepointBitmap(&info_->font, coverage.data(), w, h, w, scale, scale, static_cast<int>(codepoint));
        const auto texels = outlineEighths > 0 ? OutlineTexels(coverage, w, h, outline, pad) : GlyphTexels(coverage);
        if (!Pack(texels, width, height, g.uv)) {
            // A full atlas starts over (the glyphs in use come back as they are laid out again).
            ResetAtlas();
            return GlyphAt(codepoint, pixelSize, outlineEighths);
        }
        // The bitmap box is relative to the pen on the baseline with y down, so y is negative for
        // the parts above the baseline.
        g.box = {static_cast<float>(x0 - pad), static_cast<float>(y0 - pad), static_cast<float>(width),
                 static_cast<float>(height)};
        g.hasBitmap = true;
    }
    return glyphs_.emplace(key, g).first->second;
}

// Places the texels on the current shelf, or on a new one below it when the row is full. Shelves
// are never revisited, so space left on an earlier one stays unused until a reset.
bool Font::Pack(const std::vector<std::uint8_t>& texels, int w, int h, Rect2D& uv) const {
    // Shelf packing with a one-pixel gutter.
    if (shelfX_ + w + 1 > GlyphAtlas::kSize) {
        shelfX_ = 1;
        // The new shelf clears the tallest item of the last one: from row 6 with height 20 it
        // moves to row 27.
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    // uv and the pixels are untouched on failure, but the shelf position may already have moved
    // down; the caller resets the atlas next.
    if (shelfY_ + h + 1 > GlyphAtlas::kSize) return false;
    for (int y = 0; y < h; ++y)
        std::copy_n(&texels[static_cast<std::size_t>(y) * w * 2], w * 2,
                    &atlas_.pixels[(static_cast<std::size_t>(shelfY_ + y) * GlyphAtlas::kSize + shelfX_) * 2]);
    constexpr float inv = 1.0f / GlyphAtlas::kSize;
    uv = {shelfX_ * inv, shelfY_ * inv, w * inv, h * inv};
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    // Tells the renderer that its uploaded copy is out of date.
    ++atlas_.version;
    return true;
}

// Walks the text once, adding up advances and kerning, and returns byte ranges with their widths.
// Newlines and the spaces a line is broken at belong to no line. There is at least one line, even
// for empty text.
std::vector<Font::Line> Font::BreakLines(std::string_view text, float size, float wrapWidth, bool wrap) const {
    std::vector<Line> lines;
    std::size_t lineStart = 0, i = 0;
    std::size_t lastSpace = std::string_view::npos;  // byte index of the last space on this line
    float width = 0, widthAtSpace = 0;
    std::uint32_t prev = 0;
    while (i < text.size()) {
        const std::size_t at = i;
        std::uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            // The range stops before the newline, and the next line starts after it, so text
            // ending in '\n' gets a last, empty line.
            lines.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            prev = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        // A prev of 0 marks the start of a line, where there is no neighbour to kern against.
        float advance = Advance(cp, size) + (prev ? Kerning(prev, cp, size) : 0);
        // Requiring at > lineStart puts at least one codepoint on each line, so the loop moves on
        // even when wrapWidth is narrower than a glyph.
        if (wrap && width + advance > wrapWidth && at > lineStart) {
            if (cp == ' ') {
                // Break at this space: it is dropped.
                lines.push_back({lineStart, at, width});
                lineStart = i;
                width = 0;
                prev = 0;
                lastSpace = std::string_view::npos;
                continue;
            }
            if (lastSpace != std::string_view::npos) {
                // Goes back to the last space. If "one two" overflows at the final 'o', the line
                // covers bytes 0 to 3 and scanning resumes at byte 4.
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                // Measure again what followed the space.
                i = lineStart;
                width = 0;
                prev = 0;
                lastSpace = std::string_view::npos;
                continue;
            }
            // A word longer than the line: break inside it.
            lines.push_back({lineStart, at, width});
            lineStart = at;
            width = 0;
            prev = 0;
            // The kerning belonged to the glyph left on the previous line, so the advance is taken
            // again without it.
            advance = Advance(cp, size);
        }
        if (cp == ' ') {
            lastSpace = at;
            // Taken before the space's own advance is added, so a line broken here is not widened
            // by the space, which would shift centred and right-aligned text.
            widthAtSpace = width;
        }
        width += advance;
        prev = cp;
    }
    lines.push_back({lineStart, text.size(), width});
    return lines;
}

Vector2 Font::Measure(std::string_view text, float size) const { return Measure(text, size, 0); }

Vector2 Font::Measure(std::string_view text, float size, float wrapWidth) const {
    // A width of zero or less turns wrapping off, which is how the overload without a width gets
    // here.
    auto lines = BreakLines(text, size, wrapWidth, wrapWidth > 0);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return {w, LineHeight(size) * static_cast<float>(lines.size())};
}

TextLayout Font::Layout(std::string_view text, float size, const Rect2D& rect, TextAlignH alignH, TextAlignV alignV,
                        bool wrap, float outline) const {
    // Rounding to eighths limits how many outline variants of a glyph can fill the atlas: 1.3
    // pixels becomes 10 eighths, or 1.25.
    const int outlineEighths = static_cast<int>(std::lround(std::clamp(outline, 0.0f, 1024.0f) * 8));
    // A full atlas starts over in the middle of a layout; the glyphs placed
    // before that point at the old atlas, so lay the text out once more.
    const int resets = resets_;
    TextLayout out = LayoutOnce(text, size, rect, alignH, alignV, wrap, outlineEighths);
    if (resets_ != resets) out = LayoutOnce(text, size, rect, alignH, alignV, wrap, outlineEighths);
    return out;
}

TextLayout Font::LayoutOnce(std::string_view text, float size, const Rect2D& rect, TextAlignH alignH,
                            TextAlignV alignV, bool wrap, int outlineEighths) const {
    TextLayout out;
    const auto lines = BreakLines(text, size, rect.width, wrap);
    const float lineHeight = LineHeight(size);
    out.lineCount = static_cast<int>(lines.size());
    out.size.y = lineHeight * static_cast<float>(lines.size());
    float y = rect.y;
    // Two lines of 20 pixels in a rect 100 high start 30 below its top. Text taller than the rect
    // gets a negative offset and overflows equally at both ends.
    if (alignV == TextAlignV::Middle) y += (rect.height - out.size.y) * 0.5f;
    if (alignV == TextAlignV::Bottom) y += rect.height - out.size.y;
    const int px = PixelKey(size);
    for (const Line& line : lines) {
        out.size.x = std::max(out.size.x, line.width);
        float x = rect.x;
        if (alignH == TextAlignH::Center) x += (rect.width - line.width) * 0.5f;
        if (alignH == TextAlignH::Right) x += rect.width - line.width;
        // Snap the pen to whole pixels so glyphs rasterised at this size stay crisp.
        float penX = std::round(x);
        // y is the top of the line, so the ascent is added to reach the baseline that the glyph
        // boxes are relative to.
        const float baseline = std::round(y + Ascent(size));
        std::uint32_t prev = 0;
        for (std::size_t i = line.begin; i < line.end;) {
            std::uint32_t cp = NextCodepoint(text, i);
            if (prev) penX += Kerning(prev, cp, size);
            const Glyph g = GlyphAt(cp, px);  // a copy: the outline may start the atlas over
            // Only the drawn position is rounded; penX keeps its fraction so that errors do not
            // add up. Advances of 7.4 draw at 0, 7 and 15.
            const float x0 = std::round(penX);
            if (g.hasBitmap) {
                PlacedGlyph placed{{x0 + g.box.x, baseline + g.box.y, g.box.width, g.box.height}, g.uv, {}, {}};
                if (outlineEighths > 0) {
                    const Glyph& o = GlyphAt(cp, px, outlineEighths);
                    // The padding can make an outline too large for the atlas although the glyph
                    // itself fits. The glyph is then placed with an empty outline rect.
                    if (o.hasBitmap) {
                        placed.outlineRect = {x0 + o.box.x, baseline + o.box.y, o.box.width, o.box.height};
                        placed.outlineUv = o.uv;
                    }
                }
                out.glyphs.push_back(placed);
            }
            // Adds the same advances and kerning as BreakLines, so the pen ends where the line's
            // measured width says, apart from the snapped start.
            penX += g.advance;
            prev = cp;
        }
        y += lineHeight;
    }
    return out;
}

}  // namespace tethrix::platform
