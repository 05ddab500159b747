#pragma once
// The tutorial tests' world: the rope tests' level (player, launcher, rope
// controller) with a ragdoll enemy (the tests make it), the interface on a
// 540 × 960 window (the camera's size headless), a main camera at the
// player's eyes looking down the level, a markers canvas with the bundled
// marker template, and a floor area with two materials. The world is one
// scene played alone, so the level loader the tutorials listen to loads nothing.

#include "../bodyparts/BodyPartFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistration.h"
#include "platform/ui/UiSystem.h"
#include "platform/input/InputSystem.h"
#include "rope/Rope.h"
#include "ui/GameUiTypes.h"
#include "ui/HighlightArea.h"
#include "ui/TargetIcon.h"
#include "ui/TargetViewHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace tethrix::testing {

/// A build list of the one scene being played.
class SceneAlone : public platform::SceneProvider {
public:
    int SceneCount() const override { return 1; }
    std::string SceneName(int) const override { return "tutorial"; }
    bool BuildScene(platform::World&, int) override { return true; }
};

class TutorialFixture : public BodyPartFixture {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    TutorialFixture() : ui(platform::UiSystem::Install(world)), input(*world.GetSubsystem<platform::InputSystem>()) {
        world.SetSceneProvider(&scenes);
        platform::ComponentRegistry::Instance().RegisterAll(
            {platform::RegisterUiTypes, platform::RegisterRenderTypes, RegisterGameUiTypes});
        input.SetScreenSize(kWidth, kHeight);
        world.BeginConstruction();
        platform::SceneObject* eye = Make("Camera");
        eye->GetTransform().SetPosition({0, 1.6f, 0});
        camera = eye->AddComponent<platform::Camera>();
        platform::SceneObject* canvasObject = Make("Markers");
        canvasObject->AddComponent<platform::Canvas>();
        markers = canvasObject->AddComponent<TargetViewHandler>();
        markers->_canvas = canvasObject->GetComponent<platform::Canvas>();
        markers->_targetIconPrefab = level.LoadTemplate("templates/ui_target_icon.json");
        platform::SceneObject* floor = Make("Floor");
        floor->GetTransform().SetPosition({-3, 0.01f, 1});
        auto* pad = Make("Pad", &floor->GetTransform())->AddComponent<platform::MeshRenderer>();
        pad->SetSharedMaterials({std::make_shared<platform::Material>(platform::ShaderKind::Lit),
                                 std::make_shared<platform::Material>(platform::ShaderKind::Lit)});
        highlight = floor->AddComponent<HighlightArea>();
        world.EndConstruction();
    }

    /// Window pixel (top-left origin) where the camera sees `world`.
    platform::Vector2 SeenAt(const platform::Vector3& point) const {
        const platform::Vector3 p = camera->WorldToScreenPoint(point);
        return {p.x, static_cast<float>(kHeight) - p.y};
    }

    static platform::Vector2 ScreenPosition(const TargetIcon& icon) {
        return icon.GetComponent<platform::RectTransform>()->ScreenPosition();
    }
    static float Alpha(const TargetIcon& icon) { return icon.GetComponent<platform::CanvasGroup>()->alpha; }

    /// "_FlashAmount" of each of the floor pad's materials.
    std::vector<float> Flash() const {
        std::vector<float> amounts;
        for (platform::Material* m : highlight->GetComponentInChildren<platform::MeshRenderer>()->materials())
            amounts.push_back(m->GetFloat("_FlashAmount"));
        return amounts;
    }

    /// Fires a rope at `target` and steps until it has landed.
    bool FireAndLand(const platform::Vector3& target) {
        Rope* rope = level.Fire(target);
        return rope && StepUntil([rope] { return rope->IsConnected(); }, 4.0f);
    }

    SceneAlone scenes;
    platform::UiSystem& ui;
    platform::InputSystem& input;
    platform::Camera* camera = nullptr;
    TargetViewHandler* markers = nullptr;
    HighlightArea* highlight = nullptr;
};

}  // namespace tethrix::testing
