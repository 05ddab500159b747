/*
 * Builds a camera and a crowd scene of a chosen size directly in a given World. The contents
 * follow from the loop indices alone, with no randomness, so equal arguments give equal scenes.
 */
#include "RenderScenes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace tethrix::testing {

using namespace platform;

SceneObject* MakeCamera(World& world) {
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->GetTransform().SetPosition({0, 3, -8});
    // The position is set first, because the direction to the target depends on where the camera
    // stands.
    cam->GetTransform().LookAt({0, 0.5f, 0});
    cam->AddComponent<Camera>();
    return cam;
}

CrowdScene MakeCrowdScene(World& world, int renderers, int materials, int particleSystems) {
    CrowdScene scene;
    MakeCamera(world);
    SceneObject* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    for (int m = 0; m < materials; ++m) {
        // Materials 2, 5, 8 and so on are transparent, with alpha 0.6; the rest are opaque.
        auto mat = std::make_shared<Material>(ShaderKind::Lit, m % 3 == 2 ? BlendMode::Transparent : BlendMode::Opaque);
        mat->color = {0.2f + 0.1f * m, 0.5f, 0.9f - 0.1f * m, m % 3 == 2 ? 0.6f : 1.0f};
        scene.materials.push_back(mat);
    }
    const PrimitiveType shapes[3] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder};
    for (int i = 0; i < renderers; ++i) {
        // Prop 47, for example, is in column 7 and row 2, so it stands at x = -2.5, z = 3.
        SceneObject* o = world.CreateObject("Prop");
        // A grid in front of the camera, 20 wide, rows going away from it.
        o->GetTransform().SetPosition({static_cast<float>(i % 20) - 9.5f, 0.5f, static_cast<float>(i / 20) * 1.5f});
        o->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
        auto* r = o->AddComponent<MeshRenderer>();
        // The shape changes after each full round of materials: with 6 materials, props 0-5 are
        // boxes, 6-11 spheres and 12-17 cylinders. As the index is divided by `materials`, that
        // count must be at least 1 when there are renderers.
        r->primitive = shapes[(i / materials) % 3];  // every material on every shape
        r->SetSharedMaterial(scene.materials[i % materials]);
        // Every fourth renderer flashes: it draws its own material copy.
        if (i % 4 == 0) r->material()->SetFloat("_FlashAmount", 0.3f);
    }
    for (int p = 0; p < particleSystems; ++p) {
        SceneObject* o = world.CreateObject("Sparks");
        o->GetTransform().SetPosition({-3.0f + 2.0f * p, 1, 2});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->looping = true;
        ps->rateOverTime = 60;
        ps->burstCount = 20;
    }
    return scene;
}

}  // namespace tethrix::testing
