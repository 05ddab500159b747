/*
 * Opens an offscreen window, pushes hand-made SDL events into SDL's own queue and checks what one
 * poll turns them into. Mouse, touch and key input come back in a single ordered list, with
 * positions in drawable pixels.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

using namespace platform;

TEST(Window, OpensWithoutADisplayAndTurnsSdlEventsIntoFramePixels) {
    WindowOptions options;
    options.offscreen = true;
    auto window = Window::Open(options);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Offscreen());
    EXPECT_EQ(window->DrawableWidth(), 540 * window->PixelScale());
    EXPECT_GT(window->DrawableHeight(), window->DrawableWidth());  // portrait
    // Without this drain, start-up events could land in the list below and upset its count and
    // indices.
    window->PollEvents();  // whatever the driver queued at start-up

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    SDL_PushEvent(&e);
    // Only the type changes, so the release keeps the button and position of the press.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    const WindowEvents events = window->PollEvents();
    EXPECT_TRUE(events.quit);
    // Five events were pushed, but quit arrives as a flag and not as a list entry, which leaves
    // four.
    ASSERT_EQ(events.events.size(), 4u);
    const float scale = window->PixelScale();
    EXPECT_EQ(events.events[0].kind, WindowEvent::Kind::PointerDown);
    EXPECT_EQ(events.events[0].x, 100 * scale);
    EXPECT_EQ(events.events[0].y, 200 * scale);
    EXPECT_EQ(events.events[0].pointerId, -1);
    EXPECT_EQ(events.events[1].kind, WindowEvent::Kind::PointerUp);
    EXPECT_EQ(events.events[2].kind, WindowEvent::Kind::Key);
    EXPECT_EQ(events.events[2].key, "Escape");
    EXPECT_EQ(events.events[3].kind, WindowEvent::Kind::PointerDown);
    // SDL's finger id 77 is not passed through.
    EXPECT_EQ(events.events[3].pointerId, 0);  // the first finger down
    // SDL gives touch positions as fractions of the window, so they scale by the drawable size,
    // while mouse positions scale by the pixel ratio.
    EXPECT_EQ(events.events[3].x, 0.5f * window->DrawableWidth());
    EXPECT_EQ(events.events[3].y, 0.25f * window->DrawableHeight());
}

}  // namespace
}  // namespace tethrix::testing
