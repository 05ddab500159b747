#pragma once
// A headless world with the interface on a 1080 × 1920 window and one canvas
// at the reference resolution, plus helpers to build elements and tap.

#include "platform/input/InputSystem.h"
#include "platform/input/PlayAreaReceiver.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <vector>

namespace tethrix::testing {

class UiTestWorld : public TestWorld {
protected:
    UiTestWorld() : ui(platform::UiSystem::Install(world)), input(*world.GetSubsystem<platform::InputSystem>()) {
        input.SetScreenSize(1080, 1920);
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<platform::Canvas>();
        playArea = Make("Play Area")->AddComponent<platform::PlayAreaReceiver>();
        playArea->OnPointerDown.Add(
            [this](const platform::PointerEventData& d) { playAreaPresses.push_back(d.position); });
    }

    /// An element with a RectTransform under `parent` (the canvas when null).
    platform::SceneObject* Element(const std::string& name, platform::Vector2 size, platform::Vector2 position = {0, 0},
                                   platform::SceneObject* parent = nullptr) {
        platform::SceneObject* o = Make(name, &(parent ? parent : canvasObject)->GetTransform());
        auto* rect = o->AddComponent<platform::RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = position;
        return o;
    }

    /// A press and release at one window point, in one frame.
    void Tap(float x, float y) {
        input.InjectPointerDown(x, y, 0);
        input.InjectPointerUp(x, y, 0);
        Step();
    }
    void Tap(platform::Vector2 p) { Tap(p.x, p.y); }

    platform::DrawList2D Draw() {
        platform::DrawList2D list;
        ui.Draw2D(list, input.ScreenWidth(), input.ScreenHeight());
        return list;
    }

    platform::UiSystem& ui;
    platform::InputSystem& input;
    platform::SceneObject* canvasObject = nullptr;
    platform::Canvas* canvas = nullptr;
    platform::PlayAreaReceiver* playArea = nullptr;
    std::vector<platform::Vector2> playAreaPresses;
};

}  // namespace tethrix::testing
