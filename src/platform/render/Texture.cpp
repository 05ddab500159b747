/*
 * Holds images in memory as 8-bit RGBA rows, filled with a colour or decoded from a file.
 * LoadContent checks that a relative path stays within the content folder before passing it to
 * Load, which takes any path as given. Failed loads are logged and return null.
 */
#include "platform/render/Texture.h"

#include "platform/log/Log.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace tethrix::platform {

namespace {
std::uint64_t NextTextureId() {
    // Atomic, so textures created on different threads still get different ids; counting starts at
    // 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
// Adding 0.5 rounds to nearest: 0.5 becomes 128. Clamping comes first because converting an
// out-of-range float is undefined.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
std::string& ContentFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void Texture::SetContentFolder(std::string folder) { ContentFolder() = std::move(folder); }

// A folder that was set wins over the environment variable, and "content" is the last resort.
std::string Texture::ContentPath(const std::string& relative) {
    std::string root = ContentFolder();
    if (root.empty()) {
        const char* env = std::getenv("TETHRIX_CONTENT");
        root = env ? env : "content";
    }
    return (std::filesystem::path(root) / relative).string();
}

std::shared_ptr<Texture> Texture::LoadContent(const std::string& relative) {
    namespace fs = std::filesystem;
    fs::path rel(relative);
    bool escapes = rel.empty() || rel.is_absolute();
    // Rejects any ".." part, even in a path such as a/../b that would end up inside.
    for (const fs::path& part : rel) escapes = escapes || part == "..";
    if (!escapes) {
        // A link inside the folder may still point out of it.
        std::error_code ec;
        fs::path root = fs::weakly_canonical(fs::path(ContentPath("")), ec);
        fs::path full = fs::weakly_canonical(fs::path(ContentPath(relative)), ec);
        // Compares whole path parts, not characters, so a root ending in content does not match a
        // sibling named content2.
        auto [end, _] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
        escapes = ec || end != root.end();
    }
    if (escapes) {
        Log::Error(Format("Texture: '{0}' is not a file inside the content folder", relative));
        return nullptr;
    }
    return Load(ContentPath(relative));
}

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTextureId()) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds, matching the size of pixels_.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error(Format("Texture: cannot read {0}: {1}", path, stbi_failure_reason()));
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<std::size_t>(w) * h * 4, texture->pixels_.begin());
    stbi_image_free(data);
    return texture;
}

const std::shared_ptr<const Texture>& Texture::White() {
    static const std::shared_ptr<const Texture> white = std::make_shared<Texture>(1, 1);
    return white;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // At width 4, pixel 1, 2 starts at byte (2 * 4 + 1) * 4 = 36.
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

}  // namespace tethrix::platform
