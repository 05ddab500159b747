#pragma once
// What draws a built frame. The GL backend is the only one: headless worlds
// have none and the frame is built but not drawn.

#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace tethrix::platform {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws the frame into the back buffer (not shown until Present).
    virtual void Draw(const RenderFrame& frame) = 0;
    /// Reads the back buffer: RGBA, rows top to bottom.
    virtual bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) = 0;
};

}  // namespace tethrix::platform
