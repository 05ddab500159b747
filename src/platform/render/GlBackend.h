#pragma once
// The OpenGL 3.3 core (or OpenGL ES 3.0) backend. Shaders are written in the
// GLSL ES 3.00 subset; the version line is chosen when they are compiled.
// Needs the context current on the calling thread for its whole life.

#include "platform/render/RenderBackend.h"

#include <memory>

namespace tethrix::platform {

class GlBackend final : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void Draw(const RenderFrame& frame) override;
    bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tethrix::platform
