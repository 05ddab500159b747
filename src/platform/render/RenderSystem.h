#pragma once
// The renderer: a subsystem that draws the scene from Camera::Main() in the
// Render phase, then the 2-D items, then presents. With no window (headless)
// it builds the same frame and draws nothing, so everything that depends on
// the frame (camera math, statistics) is identical.
//
// App loop with a window:
//     auto window = Window::Open({});
//     auto& render = world.AddSubsystem<RenderSystem>(world, *window);
// Headless (tests, --headless):
//     world.AddSubsystem<RenderSystem>(world, 540, 960);

#include "platform/render/DrawList2D.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/World.h"

#include <memory>
#include <string>
#include <vector>

namespace tethrix::platform {

class Window;
class RenderBackend;

/// Scene-wide look: sky, ambient light and fog.
struct RenderSettings {
    /// A Sky-shader material; null: the camera's background colour.
    std::shared_ptr<const Material> skybox;
    Color ambientLight{0.42f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogDensity = 0.01f;  ///< exponential squared fog: visibility exp(-(density·distance)²)

    /// The settings of the current world's renderer (a fallback when it has none).
    static RenderSettings& Current();
};

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;        ///< 3-D batches
    int instances = 0;      ///< mesh draws merged into the batches
    int batches2D = 0;
    int items2D = 0;
};

class RenderSystem : public Subsystem {
public:
    /// Headless: no window, draws nothing; the frame has the given size in pixels.
    RenderSystem(World& world, int width = 540, int height = 960);
    /// Draws into the window's GL context and presents every frame. The window
    /// must outlive the renderer (its GL objects are released with the context current).
    RenderSystem(World& world, Window& window);
    ~RenderSystem() override;

    /// The renderer of the current world, or null.
    static RenderSystem* Current();

    bool Headless() const { return window_ == nullptr; }
    /// Headless, Render builds no frame unless asked to (a recording of frames
    /// to draw elsewhere); with a window every frame is built.
    void SetBuildEveryFrame(bool build) { buildEveryFrame_ = build; }
    /// Render builds a frame every frame: what frames show must be kept up to date.
    bool BuildsEveryFrame() const { return !Headless() || buildEveryFrame_; }
    int Width() const;
    int Height() const;
    /// Headless frame size; ignored with a window (its drawable size rules).
    void SetSize(int width, int height);

    RenderSettings& Settings() { return settings_; }
    /// 2-D items for the frame being built; emptied after each Render.
    DrawList2D& Draw2D() { return draw2D_; }
    void AddOverlay(Overlay2D* overlay);
    void RemoveOverlay(Overlay2D* overlay);

    /// Statistics of the last frame built. Headless, frames are built only by BuildFrame.
    const RenderStats& Stats() const { return stats_; }
    /// Gathers the scene and the 2-D items into a frame (what Render does before drawing;
    /// headless, Render draws nothing and leaves this to whoever wants the frame).
    const RenderFrame& BuildFrame();
    /// The frame built last (empty before the first).
    const RenderFrame& LastFrame() const { return frame_; }

    /// Draws the last built frame again (building one if there is none) without
    /// presenting it, reads it back and writes a PNG. False (logged) headless or on failure.
    bool SaveScreenshot(const std::string& path);
    /// Reads the last built frame back as RGBA rows top to bottom; false headless.
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba);

    void Render() override;

private:
    World& world_;
    Window* window_ = nullptr;
    std::unique_ptr<RenderBackend> backend_;
    int width_, height_;
    RenderSettings settings_;
    DrawList2D draw2D_;
    DrawList2D overlayList_;
    std::vector<Overlay2D*> overlays_;
    RenderFrame frame_;
    MeshCache meshCache_;
    bool frameBuilt_ = false;
    bool buildEveryFrame_ = false;
    RenderStats stats_;
};

}  // namespace tethrix::platform
