#pragma once
// The input subsystem: one primary pointer (mouse or first touch), key-down
// tests and the screen size, fed by a queue of window events.
//
// The app loop (or a test, or the autoplay bot) queues events at any time with
// the Inject* calls; they take effect in the Input phase of the next frame, in
// the order they were queued. There each press is dispatched: first to the
// interface (the world's PointerLayer subsystem, if any), and a press the
// interface does not take goes to the play area's PlayAreaReceiver.
// "This frame" states (pointer down/up, key down) last exactly one frame: from
// the Input phase that applied the event to the next Input phase.

#include "platform/input/PointerEvents.h"
#include "platform/scene/World.h"

#include <string>
#include <string_view>
#include <vector>

namespace tethrix::platform {

/// A subsystem that sees presses before the play area (the interface).
class PointerLayer : public Subsystem {
public:
    /// A press; returns true when the layer takes it (it then does not reach the play area).
    virtual bool PointerDown(const PointerEventData& data) = 0;
    /// The release of a press, whether the layer took the press or not.
    virtual void PointerUp(const PointerEventData& data) = 0;
};

class InputSystem : public Subsystem {
public:
    /// The window size a world starts with before the app reports one: a portrait phone.
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    explicit InputSystem(World& world) : world_(world) {}

    /// The world's input system, added if it has none yet.
    static InputSystem& Install(World& world);

    // Event queue, window pixels (origin top-left, y down).
    void InjectPointerDown(float x, float y, int pointerId = -1);
    void InjectPointerUp(float x, float y, int pointerId = -1);
    void InjectPointerMove(float x, float y, int pointerId = -1);
    /// A key press by name, compared without regard to case ("space", "Escape", "a").
    void InjectKey(std::string_view keyName);
    /// The window's drawable size in pixels; takes effect at once, layouts follow it.
    void SetScreenSize(int width, int height);

    Vector2 PointerPosition() const { return position_; }
    /// The primary pointer went down in this frame.
    bool PointerPressedThisFrame() const { return pressed_; }
    bool PointerHeld() const { return held_; }
    bool PointerReleasedThisFrame() const { return released_; }
    /// The last press of this frame was taken by the interface.
    bool PressTakenByInterface() const { return takenByInterface_; }
    bool GetKeyDown(std::string_view keyName) const;
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    void Input() override;

private:
    enum class Kind { Down, Up, Move, Key };
    struct Queued {
        Kind kind;
        Vector2 position;
        int pointerId;
        std::string key;
    };

    void Apply(const Queued& e);
    void DispatchDown(const PointerEventData& data);
    static std::string Normalize(std::string_view keyName);

    World& world_;
    std::vector<Queued> queue_;
    std::vector<std::string> keysDown_;
    Vector2 position_{0, 0};
    Vector2 pressPosition_{0, 0};
    int primaryId_ = -1;
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool takenByInterface_ = false;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace tethrix::platform
