/*
 * Collects window events in a queue and turns them, once a frame, into the pointer and key state
 * that game code reads. Applying a press also delivers it, to the interface layer first and
 * otherwise to one play area receiver. The static functions at the end look up the current world's
 * system on each call and fall back to false or zero when there is none.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/input/PlayAreaReceiver.h"

#include <algorithm>
#include <cctype>

namespace tethrix::platform {

InputSystem& InputSystem::Install(World& world) {
    if (auto* existing = world.GetSubsystem<InputSystem>()) return *existing;
    return world.AddSubsystem<InputSystem>(world);
}

void InputSystem::InjectPointerDown(float x, float y, int pointerId) {
    queue_.push_back({Kind::Down, {x, y}, pointerId, {}});
}

void InputSystem::InjectPointerUp(float x, float y, int pointerId) {
    queue_.push_back({Kind::Up, {x, y}, pointerId, {}});
}

void InputSystem::InjectPointerMove(float x, float y, int pointerId) {
    queue_.push_back({Kind::Move, {x, y}, pointerId, {}});
}

// The name is lower-cased here and again in GetKeyDown, so "Escape" and "escape" match.
void InputSystem::InjectKey(std::string_view keyName) {
    queue_.push_back({Kind::Key, {}, 0, Normalize(keyName)});
}

void InputSystem::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a minimised window reporting 0 cannot give layouts a zero
    // size to divide by.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

std::string InputSystem::Normalize(std::string_view keyName) {
    std::string key(keyName);
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return key;
}

bool InputSystem::GetKeyDown(std::string_view keyName) const {
    return std::find(keysDown_.begin(), keysDown_.end(), Normalize(keyName)) != keysDown_.end();
}

void InputSystem::Input() {
    // Only the one-frame states are reset; held_, the position and the primary id carry over until
    // an event changes them.
    pressed_ = released_ = takenByInterface_ = false;
    keysDown_.clear();
    // Handlers may queue new events (the bot reacting to a press): those wait for the next frame.
    auto events = std::move(queue_);
    // A moved-from vector has unspecified contents, so it is emptied before handlers can queue
    // into it.
    queue_.clear();
    for (const Queued& e : events) Apply(e);
}

void InputSystem::Apply(const Queued& e) {
    switch (e.kind) {
    case Kind::Key:
        keysDown_.push_back(e.key);
        break;
    case Kind::Move:
        // The mouse moves the pointer while hovering; a touch only while it is the primary one.
        if (held_ ? e.pointerId == primaryId_ : e.pointerId < 0) position_ = e.position;
        break;
    // A press and its release queued in the same frame leave pressed_ and released_ both true and
    // held_ false, so a quick tap is still seen.
    case Kind::Down:
        if (held_) {
            if (e.pointerId != primaryId_) break;  // a second finger while the first is down is not the primary pointer
            // The same pointer going down again: its release was lost (focus left the window mid-press).
            Apply({Kind::Up, e.position, e.pointerId, {}});
        }
        // The state is complete before dispatch, so a handler that reads the input during the
        // press already sees the new position and the pointer held.
        held_ = pressed_ = true;
        primaryId_ = e.pointerId;
        position_ = pressPosition_ = e.position;
        DispatchDown({position_, pressPosition_, primaryId_});
        break;
    case Kind::Up:
        // Ignores the release of a second finger, and a release with no press before it.
        if (!held_ || e.pointerId != primaryId_) break;
        held_ = false;
        released_ = true;
        position_ = e.position;
        // The layer hears of every primary release, including one whose press went to the play
        // area. The play area itself gets no release.
        if (auto* layer = world_.GetSubsystem<PointerLayer>())
            layer->PointerUp({position_, pressPosition_, primaryId_});
        break;
    }
}

void InputSystem::DispatchDown(const PointerEventData& data) {
    if (auto* layer = world_.GetSubsystem<PointerLayer>(); layer && layer->PointerDown(data)) {
        takenByInterface_ = true;
        return;
    }
    // Stops at the first enabled receiver, so one press never reaches two play areas.
    for (PlayAreaReceiver* receiver : world_.FindAll<PlayAreaReceiver>()) {
        if (!receiver->IsActiveAndEnabled()) continue;
        receiver->Receive(data);
        return;
    }
}

// The static view for game code.

namespace {
InputSystem* Current() {
    return World::HasCurrent() ? World::Current().GetSubsystem<InputSystem>() : nullptr;
}
}  // namespace

Vector2 Input::PointerPosition() {
    auto* s = Current();
    return s ? s->PointerPosition() : Vector2{0, 0};
}

Vector2 Input::PointerScreenPoint() {
    auto* s = Current();
    // Flips y: on a screen 1920 high, a window y of 100 becomes 1820.
    return s ? Vector2{s->PointerPosition().x, float(s->ScreenHeight()) - s->PointerPosition().y} : Vector2{0, 0};
}

bool Input::GetPointerDown() {
    auto* s = Current();
    return s && s->PointerPressedThisFrame();
}

bool Input::GetPointer() {
    auto* s = Current();
    return s && s->PointerHeld();
}

bool Input::GetPointerUp() {
    auto* s = Current();
    return s && s->PointerReleasedThisFrame();
}

bool Input::GetKeyDown(std::string_view keyName) {
    auto* s = Current();
    return s && s->GetKeyDown(keyName);
}

int Input::ScreenWidth() {
    auto* s = Current();
    return s ? s->ScreenWidth() : 0;
}

int Input::ScreenHeight() {
    auto* s = Current();
    return s ? s->ScreenHeight() : 0;
}

}  // namespace tethrix::platform
