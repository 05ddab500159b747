#pragma once
// The game window and its OpenGL 3.3 core context, over SDL2.
//
// The app loop, once per frame:
//     WindowEvents events = window.PollEvents();
//     for (const WindowEvent& e : events.events) ...   // hand to InputSystem (below)
//     if (events.quit) break;
//     world.Step(dt);            // RenderSystem draws in the Render phase and presents
//
// Handing events to the input layer (positions are already frame pixels):
//     PointerDown/Up/Move -> InputSystem::InjectPointerDown/Up/Move(x, y, pointerId)
//     Key                 -> InputSystem::InjectKey(key)
//     Resize              -> InputSystem::SetScreenSize(width, height)
//
// Offscreen: with WindowOptions::offscreen, or when no display is reachable
// (no DISPLAY, no WAYLAND_DISPLAY and no SDL_VIDEODRIVER chosen), SDL's
// offscreen video driver is used; it renders through EGL with no display
// server at all. The window must outlive the RenderSystem that draws into it.

#include <memory>
#include <string>
#include <vector>

namespace tethrix::platform {

/// One input event from the window, in frame pixels: origin top-left, y down,
/// already scaled from window points to the drawable's pixels on high-DPI screens.
struct WindowEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, Key, Resize };
    Kind kind = Kind::PointerMove;
    float x = 0, y = 0;    ///< pointer events
    int pointerId = -1;    ///< -1 the mouse, 0.. a touch finger
    std::string key;       ///< Key: SDL's key name ("Space", "Escape", "A")
    int width = 0, height = 0;  ///< Resize: the new drawable size in pixels
};

/// Everything the window reported since the last poll, in order.
struct WindowEvents {
    std::vector<WindowEvent> events;
    bool quit = false;  ///< the window was closed (or the OS asked the app to quit)
};

struct WindowOptions {
    std::string title = "Tethrix";
    int width = 540;   ///< window size in points
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    /// Render with no visible window (SDL's offscreen driver).
    bool offscreen = false;
};

class Window {
public:
    /// Opens the window and its GL context; null (with an error logged) when it cannot.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowEvents PollEvents();
    /// Shows the frame drawn since the last call.
    void Present();

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    /// Drawable pixels per window point (2 on a typical high-DPI screen).
    float PixelScale() const;
    bool Offscreen() const { return offscreen_; }
    /// A modal error box over the window (a browser alert on the web); returns once closed.
    static void ShowError(const std::string& title, const std::string& text);

private:
    Window() = default;
    void UpdateDrawableSize();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool offscreen_ = false;
};

}  // namespace tethrix::platform
