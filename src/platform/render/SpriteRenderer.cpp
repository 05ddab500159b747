#include "platform/render/SpriteRenderer.h"

#include "platform/render/RenderFrame.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tethrix::platform {

const Material& SpriteRenderer::DefaultMaterial() const {
    static const Material spriteMaterial = [] {
        Material m(ShaderKind::Unlit, BlendMode::Transparent);
        m.name = "Default-Sprite";
        m.doubleSided = true;
        return m;
    }();
    return spriteMaterial;
}

void SpriteRenderer::Submit(FrameBuilder& frame) const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    // The unit quad is centred; move it so that the pivot sits at the object's position.
    const Matrix4 local = glm::scale(glm::translate(Matrix4(1.0f), Vector3{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0}),
                                     Vector3{size.x, size.y, 1});
    Matrix4 model;
    if (billboard) {
        // Face the camera: the quad's front looks along -Z, so turn it with the camera.
        const Quaternion facing = LookRotation(frame.CameraForward(), frame.CameraUp());
        model = TRS(t.Position(), facing, scale) * local;
    } else {
        model = t.LocalToWorld() * local;
    }
    const float radius = 0.5f * glm::length(size) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (!frame.Visible(t.Position(), radius * 2)) return;

    DrawOptions options;
    options.tint = color;
    options.doubleSided = true;
    options.texture = sprite.texture;
    // Sprite rects count from the image's top-left; mesh uvs from the bottom-left.
    const Rect2D& r = sprite.uv;
    options.overrideUv = sprite.texture != nullptr;
    options.uvTransform = {flipX ? -r.width : r.width, flipY ? -r.height : r.height, flipX ? r.x + r.width : r.x,
                           flipY ? 1 - r.y : 1 - r.y - r.height};
    frame.AddMesh(Mesh::Primitive(PrimitiveType::Quad), 0, DrawnMaterial(0), model, options);
}

}  // namespace tethrix::platform
