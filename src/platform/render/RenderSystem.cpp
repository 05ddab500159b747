/*
 * Gathers the world's camera, light, renderers and 2-D items into one RenderFrame and hands it to
 * the GL backend when there is a window. BuildFrame keeps its result in frame_, which drawing,
 * reading back and screenshots share. Render builds, draws, presents and lastly empties draw2D_,
 * so those items must be added again for the next frame. Overlays stay registered instead and are
 * asked to draw in every build.
 */
#include "platform/render/RenderSystem.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <stb/stb_image_write.h>

#include <algorithm>

namespace tethrix::platform {

// Changes made to the fallback reach no renderer, because BuildFrame reads only its own settings_.
RenderSettings& RenderSettings::Current() {
    if (RenderSystem* r = RenderSystem::Current()) return r->Settings();
    static RenderSettings fallback;
    return fallback;
}

RenderSystem::RenderSystem(World& world, int width, int height)
    : world_(world), width_(std::max(1, width)), height_(std::max(1, height)) {}

RenderSystem::RenderSystem(World& world, Window& window)
    : world_(world), window_(&window), backend_(std::make_unique<GlBackend>()), width_(window.DrawableWidth()),
      height_(window.DrawableHeight()) {}

// Defined here because the header only declares RenderBackend, and destroying the unique_ptr needs
// the complete type.
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    return World::HasCurrent() ? World::Current().GetSubsystem<RenderSystem>() : nullptr;
}

int RenderSystem::Width() const { return window_ ? std::max(1, window_->DrawableWidth()) : width_; }
int RenderSystem::Height() const { return window_ ? std::max(1, window_->DrawableHeight()) : height_; }

void RenderSystem::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Overlays are not owned, so each must be removed before it is destroyed. Null and repeated
// pointers are ignored.
void RenderSystem::AddOverlay(Overlay2D* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) overlays_.push_back(overlay);
}

void RenderSystem::RemoveOverlay(Overlay2D* overlay) { std::erase(overlays_, overlay); }

const RenderFrame& RenderSystem::BuildFrame() {
    RenderFrame& f = frame_;
    f.Clear();
    f.width = Width();
    f.height = Height();
    FrameBuilder builder(f, &meshCache_);

    Camera* camera = Camera::MainIn(world_);
    f.clearColor = camera ? camera->backgroundColor : Color::Black();
    if (camera) {
        const Transform& t = camera->GetTransform();
        f.hasCamera = true;
        builder.Begin(camera->ViewMatrix(), camera->ProjectionMatrix(), t.Position(), t.Rotation());
        const Material* sky = settings_.skybox.get();
        if (camera->clearFlags == CameraClearFlags::Skybox && sky) {
            f.drawSky = true;
            f.skyTop = sky->topColor;
            f.skyHorizon = sky->horizonColor;
            f.skyBottom = sky->bottomColor;
            f.skyExponent = sky->exponent;
        }
        f.ambient = {settings_.ambientLight.r, settings_.ambientLight.g, settings_.ambientLight.b};
        // Stays zero when the world has no main light.
        f.lightColor = vec::Zero;
        if (const Light* l = Light::MainIn(world_)) {
            f.lightDirection = Normalize(l->GetTransform().Forward());
            // Not clamped: colour 1, 0.5, 0 at intensity 2 gives 2, 1, 0.
            f.lightColor = Vector3{l->color.r, l->color.g, l->color.b} * l->intensity;
        }
        f.fog = settings_.fog;
        f.fogColor = settings_.fogColor;
        f.fogDensity = settings_.fogDensity;
        for (Renderer* r : world_.FindAll<Renderer>())
            if (r->Enabled()) r->Submit(builder);
        builder.Finish();
    }

    // Overlays fill this list afresh in every build, so it must be emptied first. draw2D_ is left
    // alone, so a second build before the end of Render still contains the same items.
    overlayList_.Clear();
    for (Overlay2D* overlay : overlays_) overlay->Draw2D(overlayList_, f.width, f.height);
    builder.Add2D(overlayList_);
    builder.Add2D(draw2D_);

    stats_.drawCalls = f.DrawCalls();
    stats_.batches = static_cast<int>(f.batches.size());
    stats_.instances = static_cast<int>(f.instances.size());
    stats_.batches2D = static_cast<int>(f.batches2D.size());
    stats_.items2D = static_cast<int>(overlayList_.Size() + draw2D_.Size());
    frameBuilt_ = true;
    return f;
}

void RenderSystem::Render() {
    // Headless, nothing would look at the frame: it is built only when asked for.
    if (BuildsEveryFrame()) BuildFrame();
    if (backend_) {
        backend_->Draw(frame_);
        window_->Present();
    }
    // Runs even when no frame was built, so that items do not pile up in a headless run.
    draw2D_.Clear();
}

bool RenderSystem::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (!backend_) return false;
    if (!frameBuilt_) BuildFrame();
    // The back buffer's contents are undefined after presenting, so the frame is drawn again
    // before it is read.
    backend_->Draw(frame_);
    width = frame_.width;
    height = frame_.height;
    return backend_->ReadPixels(width, height, rgba);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!backend_) {
        Log::Error(Format("Screenshot: {0} not written: nothing is drawn without a window", path));
        return false;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(w, h, rgba)) {
        Log::Error(Format("Screenshot: cannot read the frame back for {0}", path));
        return false;
    }
    // The last argument is the bytes per row: at 4 bytes a pixel, 540 pixels take 2160.
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error(Format("Screenshot: cannot write {0}", path));
        return false;
    }
    Log::Info(Format("Screenshot: {0} ({1}x{2})", path, w, h));
    return true;
}

}  // namespace tethrix::platform
