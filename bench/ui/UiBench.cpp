/*
 * Measures what an interface costs as its window count grows: one benchmark finds what lies under
 * a point, the other builds the draw list. Each builds its own Scene before the timed loop, so
 * object creation stays out of the numbers. With 4 windows the canvas and everything under it come
 * to 101 objects, with 16 windows to 401.
 */
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

using namespace tethrix::platform;

namespace {

struct Idle : Component {};

/// A level scene's interface: `windows` full-screen windows of 12 labelled
/// buttons each, among a few thousand other components in the world.
struct Scene {
    World world;
    // Must stay declared after world: members are initialised in declaration order, and Install
    // needs a constructed World.
    UiSystem& ui = UiSystem::Install(world);

    explicit Scene(int windows) {
        for (int i = 0; i < 3000; ++i) world.CreateObject("prop")->AddComponent<Idle>();
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int w = 0; w < windows; ++w) {
            SceneObject* window = world.CreateObject("Window", &canvas->GetTransform());
            window->AddComponent<RectTransform>()->Stretch();
            window->AddComponent<CanvasGroup>();
            window->AddComponent<Image>()->color = {0, 0, 0, 0.3f};
            for (int b = 0; b < 12; ++b) {
                SceneObject* button = world.CreateObject("Button", &window->GetTransform());
                auto* rect = button->AddComponent<RectTransform>();
                rect->sizeDelta = {300, 120};
                // Three columns by four rows, centred on (0, 0): button 0 gets (-320, -210) and
                // button 11 gets (320, 210). b / 3 is an integer division, so three neighbours
                // share a row.
                rect->anchoredPosition = {float(b % 3) * 320 - 320, float(b / 3) * 140 - 210};
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                SceneObject* text = world.CreateObject("Label", &button->GetTransform());
                text->AddComponent<RectTransform>()->Stretch();
                text->AddComponent<Label>()->text = "Button";
            }
        }
    }
};

// Hit-testing one press against the whole interface.
void BM_RaycastAll(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui.RaycastAll({540, 960}));
}
BENCHMARK(BM_RaycastAll)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Laying out and emitting every element of the interface for one frame.
void BM_Draw2D(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    DrawList2D list;
    for (auto _ : state) {
        list.Clear();
        scene.ui.Draw2D(list, 1080, 1920);
        benchmark::DoNotOptimize(list.Size());
    }
}
BENCHMARK(BM_Draw2D)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
