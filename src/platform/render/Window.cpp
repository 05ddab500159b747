/*
 * Opens an SDL window with an OpenGL context, turns SDL's events into events in frame pixels and
 * shows finished frames. Open() starts video, tries desktop GL and then ES, and reads the sizes.
 * PollEvents() scales mouse positions by the ratio of the stored drawable and window sizes, which
 * UpdateDrawableSize() refreshes at opening and when SDL reports a size change. A touching finger
 * keeps its slot in Impl from press to release, so its pointer id holds for the whole touch.
 */
#include "platform/render/Window.h"

#include "platform/log/Log.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <cstdlib>
#include <string_view>
#include <vector>

namespace tethrix::platform {

// Keeps the SDL types out of Window.h.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_FingerID> fingers;  ///< slot i holds the finger reported as pointer i; 0 when free

    // Finds a finger's slot or, with `claim`, gives it the first free one, growing the list only
    // when none is free. With fingers in slots 0 and 1, lifting the first frees slot 0; the second
    // stays pointer 1, and the next new touch becomes pointer 0.
    int FingerIndex(SDL_FingerID id, bool claim) {
        for (std::size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == id) return static_cast<int>(i);
        if (!claim) return -2;
        for (std::size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == 0) {
                fingers[i] = id;
                return static_cast<int>(i);
            }
        fingers.push_back(id);
        return static_cast<int>(fingers.size() - 1);
    }
};

namespace {
// Asks only the environment; no connection to a display server is tried.
bool DisplayReachable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
}

// SDL applies these attributes to windows and contexts created later, so this must run before
// SDL_CreateWindow. It asks for ES 3.0 or core 3.3.
void RequestContext(bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& requested) {
    WindowOptions options = requested;
#ifdef __EMSCRIPTEN__
    // The page lays the canvas over the whole viewport: the window takes the canvas's CSS size and,
    // being resizable, follows it through resizes and rotations (SDL sizes the drawable by the pixel density).
    double cssWidth = 0, cssHeight = 0;
    // A failed query or a canvas smaller than one CSS pixel leaves the requested size in place.
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        options.width = static_cast<int>(cssWidth);
        options.height = static_cast<int>(cssHeight);
    }
    options.resizable = true;
#endif
    const bool offscreen = options.offscreen || (!DisplayReachable() && !std::getenv("SDL_VIDEODRIVER"));
    // SDL picks its driver when video starts, so the hint has to come first. Override priority
    // lets an explicit offscreen request win over SDL_VIDEODRIVER.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(Format("Window: cannot start video: {0}", SDL_GetError()));
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    // The environment may have chosen the offscreen driver too, so SDL is asked which one it took.
    // The empty string stands in for a null name, which a string_view must not be built from.
    w->offscreen_ = offscreen || std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "offscreen";
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (w->offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The core profile is tried first, ES second. Each try makes its own window, because the GL
    // attributes are taken into account when a window is created.
    for (bool es : {false, true}) {
        RequestContext(es);
        w->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            options.width, options.height, flags);
        if (w->impl_->window) w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
        if (w->impl_->context) break;
        if (w->impl_->window) SDL_DestroyWindow(w->impl_->window);
        w->impl_->window = nullptr;
    }
    if (!w->impl_->context) {
        Log::Error(Format("Window: cannot create an OpenGL 3.3 or ES 3.0 context: {0}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // The swap interval belongs to the current context, hence the order of these two calls.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    w->UpdateDrawableSize();
    return w;
}

Window::~Window() {
    if (!impl_) return;
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Both sizes are read together, since their ratio is what scales the mouse positions.
void Window::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(impl_->window, &drawableWidth_, &drawableHeight_);
    SDL_GetWindowSize(impl_->window, &windowWidth_, &windowHeight_);
    // Some drivers (offscreen) report no drawable size: the window's is it.
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
}

// A window 540 points wide with a 1080-pixel drawable gives 2. This is the horizontal ratio;
// PollEvents() works out the vertical one itself.
float Window::PixelScale() const {
    return windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
}

WindowEvents Window::PollEvents() {
    WindowEvents out;
    const float sx = PixelScale();
    const float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1.0f;
    auto pointer = [&](WindowEvent::Kind kind, float x, float y, int id) {
        WindowEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.pointerId = id;
        out.events.push_back(std::move(e));
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            // Only sets the flag: events still in the queue are collected before returning.
            case SDL_QUIT: out.quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies of them would double every tap.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                // SDL gives mouse positions in window points: (270, 480) at scale 2 becomes pixel
                // (540, 960).
                pointer(ev.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::PointerDown : WindowEvent::Kind::PointerUp,
                        ev.button.x * sx, ev.button.y * sy, -1);
                break;
            case SDL_MOUSEMOTION:
                // Moves are reported whether or not a button is held.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer(WindowEvent::Kind::PointerMove, ev.motion.x * sx, ev.motion.y * sy, -1);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const auto kind = ev.type == SDL_FINGERDOWN ? WindowEvent::Kind::PointerDown
                                  : ev.type == SDL_FINGERUP ? WindowEvent::Kind::PointerUp
                                                            : WindowEvent::Kind::PointerMove;
                // Fingers become pointers 0, 1, ... in the order they touched; positions are 0..1 of the window.
                const int finger = impl_->FingerIndex(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
                // Only a press claims a slot, so a move or release of a finger without one is
                // dropped.
                if (finger < 0) break;
                // Finger positions are fractions, so they take the drawable size and not the
                // scale: 0.25 of 1080 is pixel 270.
                pointer(kind, ev.tfinger.x * drawableWidth_, ev.tfinger.y * drawableHeight_, finger);
                // The slot is freed after the release is queued, so that event still carries the
                // finger's id.
                if (ev.type == SDL_FINGERUP) impl_->fingers[finger] = 0;
                break;
            }
            case SDL_KEYDOWN:
                // A key held down yields one event, not a stream of repeats.
                if (!ev.key.repeat) {
                    WindowEvent e;
                    e.kind = WindowEvent::Kind::Key;
                    e.key = SDL_GetKeyName(ev.key.keysym.sym);
                    out.events.push_back(std::move(e));
                }
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Refreshed first, so that the event carries the new size.
                    UpdateDrawableSize();
                    WindowEvent e;
                    e.kind = WindowEvent::Kind::Resize;
                    e.width = drawableWidth_;
                    e.height = drawableHeight_;
                    out.events.push_back(std::move(e));
                } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                    out.quit = true;
                }
                break;
            default: break;
        }
    }
    return out;
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

// Passes no parent window and needs no Window object, so it can also report that Open() returned
// null.
void Window::ShowError(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
        Log::Warning(std::string("cannot show an error box: ") + SDL_GetError());
}

}  // namespace tethrix::platform
