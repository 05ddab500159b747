#pragma once
// Reads a PNG the game wrote (a --screenshot) as 8-bit RGB pixels.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

namespace tethrix::e2e {

struct Image {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    /// The pixel at (x, y), top-left origin: three bytes, red, green, blue.
    const unsigned char* At(int x, int y) const { return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

/// The file's pixels; `pixels` stays empty when it cannot be read.
inline Image ReadPng(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    image.pixels.reset(stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3));
    return image;
}

/// Whether `image` was read and is a frame of the phone-shaped window.
inline ::testing::AssertionResult IsPhoneFrame(const Image& image) {
    if (!image.pixels) return ::testing::AssertionFailure() << "no PNG written";
    if (image.width != 540 || image.height != 960)
        return ::testing::AssertionFailure() << image.width << " x " << image.height << ", not 540 x 960";
    return ::testing::AssertionSuccess();
}

/// Pixels of the rectangle [x0, x1) × [y0, y1) whose red, green and blue pass `match`.
inline int CountPixels(const Image& image, int x0, int y0, int x1, int y1,
                       const std::function<bool(int, int, int)>& match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = image.At(x, y);
            n += match(p[0], p[1], p[2]);
        }
    return n;
}

}  // namespace tethrix::e2e
