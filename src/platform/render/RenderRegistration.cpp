/*
 * Ties string keys used by content to C++ members of the render types, in one pass over the
 * caller's registry. Enums come first, then the sub-mesh record and the material asset, then the
 * components that use them. Nothing is drawn here: the values take effect later, when a renderer
 * resolves its mesh and submits draws, or when BuildFrame reads the camera, light and settings.
 * Keys are independent of member names, so a member can be renamed freely, while a changed key no
 * longer matches content written with the old one.
 */
#include "platform/render/RenderRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace tethrix::platform {

void RegisterRenderTypes(ComponentRegistry& registry) {
    registry.Enum<ShaderKind>("ShaderKind", {{"Lit", ShaderKind::Lit}, {"Unlit", ShaderKind::Unlit}, {"Sky", ShaderKind::Sky}});
    registry.Enum<BlendMode>("BlendMode", {{"Opaque", BlendMode::Opaque},
                                           {"Transparent", BlendMode::Transparent},
                                           {"Additive", BlendMode::Additive}});
    registry.Enum<PrimitiveType>("PrimitiveType", {{"None", PrimitiveType::None},
                                                   {"Box", PrimitiveType::Box},
                                                   {"Sphere", PrimitiveType::Sphere},
                                                   {"Capsule", PrimitiveType::Capsule},
                                                   {"Cylinder", PrimitiveType::Cylinder},
                                                   {"Plane", PrimitiveType::Plane},
                                                   {"Quad", PrimitiveType::Quad}});
    // BuildFrame turns the sky on only when the camera's value is Skybox and the settings also
    // hold a skybox material; Skybox alone is not enough.
    registry.Enum<CameraClearFlags>("CameraClearFlags",
                                    {{"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor}});
    registry.Enum<ParticleShape>("ParticleShape", {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}});

    // SameSubMeshes compares exactly these two numbers. A further field that affects drawing must
    // be compared there too, or renderers that differ only in it would share one mesh.
    registry.Record<SubMesh>("SubMesh").Field("firstIndex", &SubMesh::firstIndex).Field("indexCount", &SubMesh::indexCount);

    // The key mainTexture takes a file path, held in mainTexturePath, not a texture. topColor,
    // horizonColor, bottomColor and exponent are the values BuildFrame copies into the frame when
    // this material is the skybox.
    registry.Asset<Material>("Material")
        .Field("name", &Material::name)
        .Field("shader", &Material::shader)
        .Field("blend", &Material::blend)
        .Field("renderQueue", &Material::renderQueue)
        .Field("doubleSided", &Material::doubleSided)
        .Field("color", &Material::color)
        .Field("flashAmount", &Material::flashAmount)
        .Field("flashColor", &Material::flashColor)
        .Field("intersectionThresholdMax", &Material::intersectionThresholdMax)
        .FileField("mainTexture", &Material::mainTexturePath)
        .Field("mainTextureScale", &Material::mainTextureScale)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("topColor", &Material::topColor)
        .Field("horizonColor", &Material::horizonColor)
        .Field("bottomColor", &Material::bottomColor)
        .Field("exponent", &Material::exponent);

    registry.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain);

    // There is no key for direction: BuildFrame takes it from the forward axis of the light's
    // transform.
    registry.Component<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);

    // The slots are a private member of Renderer, reachable here through its friend declaration. A
    // write through this pointer bypasses SetSharedMaterials, so it drops no copies in instances_.
    // The key mesh fills meshData, not the cached mesh_, and mesh() uses it only while primitive
    // is None and no mesh was set.
    registry.Component<MeshRenderer>("MeshRenderer")
        .Field("materials", &Renderer::sharedMaterials_)
        .Field("primitive", &MeshRenderer::primitive)
        .Field("mesh", &MeshRenderer::meshData)
        .Field("subMeshes", &MeshRenderer::subMeshes);

    // The sprite member has no key, so these fields do not set its texture. pivot is a fraction of
    // size: with size 2 by 4, a pivot of 0, 0 shifts the centred quad by 1, 2 and puts its corner
    // on the object.
    registry.Component<SpriteRenderer>("SpriteRenderer")
        .Field("materials", &Renderer::sharedMaterials_)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("billboard", &SpriteRenderer::billboard)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);

    registry.Component<TrailRenderer>("TrailRenderer")
        .Field("materials", &Renderer::sharedMaterials_)
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);

    registry.Component<ParticleSystem>("ParticleSystem")
        .Field("materials", &Renderer::sharedMaterials_)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Clear", &ParticleSystem::Clear);

    // OnCreate copies these into the renderer's settings, so they must be filled in by then; a
    // value written later shows only after another Apply.
    registry.Component<SceneRenderSettings>("SceneRenderSettings")
        .Field("skybox", &SceneRenderSettings::skybox)
        .Field("ambientLight", &SceneRenderSettings::ambientLight)
        .Field("fog", &SceneRenderSettings::fog)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogDensity", &SceneRenderSettings::fogDensity);
}

}  // namespace tethrix::platform
