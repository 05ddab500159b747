#pragma once
// A headless world with a renderer that draws nothing, so renderers hand out
// real material instances, and the tweens that animate them.

#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenSystem.h"
#include "route/RouteFixture.h"

#include <memory>
#include <string>

namespace tethrix::testing {

class DamagePresentationFixture : public RouteFixture {
protected:
    DamagePresentationFixture() {
        world.AddSubsystem<platform::RenderSystem>(world);
        platform::TweenSystem::Of(world);
    }

    static std::shared_ptr<const platform::Material> Lit(const std::string& name, const platform::Color& color) {
        auto material = std::make_shared<platform::Material>(platform::ShaderKind::Lit);
        material->name = name;
        material->color = color;
        return material;
    }

    /// A capsule piece drawn with `material`, under `parent`.
    platform::MeshRenderer* Piece(const std::string& name, platform::Transform& parent,
                                  std::shared_ptr<const platform::Material> material) {
        auto* renderer = Make(name, &parent)->AddComponent<platform::MeshRenderer>();
        renderer->primitive = platform::PrimitiveType::Capsule;
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    /// Steps until `seconds` of game time passed since `start`.
    void StepTo(float start, float seconds) {
        while (Now() - start < seconds - 1e-4f) Step();
    }
};

}  // namespace tethrix::testing
