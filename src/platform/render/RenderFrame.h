#pragma once
// One frame as the renderer draws it, built on the CPU: batches of instanced
// meshes, world-space dynamic geometry (trails, particles), the sky and the
// 2-D items. Building it is the same with and without a window; only the GL
// backend turns it into draw calls, one per batch.

#include "platform/render/DrawList2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace tethrix::platform {

class Font;
class Texture;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    std::uint32_t color;  ///< RGBA8, r in the lowest byte
    /// Merged geometry carries its flash here (rgb colour, a amount; RGBA8); 0 elsewhere.
    std::uint32_t flash = 0;
};

struct InstanceData {
    Matrix4 model;
    Vector4 color;        ///< material colour x renderer tint
    Vector4 flash;        ///< rgb flash colour, a flash amount
    Vector4 uvTransform;  ///< scale xy, offset zw
};

/// What must be equal for draws to share one draw call.
struct DrawKey {
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    int queue = Material::kQueueOpaque;
    bool cullBack = true;
    std::shared_ptr<const Texture> texture;  ///< null: white
    std::shared_ptr<const Mesh> mesh;        ///< null: dynamic geometry
    int subMesh = 0;

    /// Same drawing state, whatever the geometry.
    bool SameState(const DrawKey& o) const {
        return shader == o.shader && blend == o.blend && queue == o.queue && cullBack == o.cullBack && texture == o.texture;
    }
    bool SameBatch(const DrawKey& o) const { return SameState(o) && mesh == o.mesh && subMesh == o.subMesh; }
};

struct DrawBatch {
    DrawKey key;
    std::uint32_t firstInstance = 0, instanceCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;  ///< dynamic geometry: range of RenderFrame::dynamicIndices
};

struct Vertex2D {
    Vector2 position;  ///< frame pixels, origin top-left
    Vector2 uv;
    std::uint32_t color;
};

struct Batch2D {
    std::shared_ptr<const Texture> texture;  ///< null and no font: solid quads, drawn without a texture
    std::shared_ptr<const Font> font;        ///< draws from the font's glyph atlas
    std::uint32_t firstIndex = 0, indexCount = 0;
    bool clipped = false;
    Rect2D clip;
};

struct RenderFrame {
    int width = 0, height = 0;
    bool hasCamera = false;
    Matrix4 view{1}, projection{1}, viewProjection{1};
    Vector3 cameraPosition{0, 0, 0};
    Color clearColor = Color::Black();
    bool drawSky = false;
    Color skyTop, skyHorizon, skyBottom;
    float skyExponent = 1;
    Vector3 lightDirection{0, -1, 0};  ///< the way the light travels
    Vector3 lightColor{0, 0, 0};       ///< colour x intensity
    Vector3 ambient{0, 0, 0};
    bool fog = false;
    Color fogColor;
    float fogDensity = 0;

    std::vector<DrawBatch> batches;  ///< in drawing order: opaque nearest first, then blended back to front
    std::vector<InstanceData> instances;
    std::vector<MeshVertex> dynamicVertices;
    std::vector<std::uint32_t> dynamicIndices;

    std::vector<Vertex2D> vertices2D;
    std::vector<std::uint32_t> indices2D;
    std::vector<Batch2D> batches2D;

    /// Draw calls the frame takes: the sky, every batch, every 2-D batch.
    int DrawCalls() const { return (drawSky ? 1 : 0) + static_cast<int>(batches.size() + batches2D.size()); }
    void Clear();
};

std::uint32_t PackColor(const Color& c);

/// A mesh as it is drawn: normals present (faceted when the mesh has none), uvs and colours filled in.
struct ExpandedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;  ///< index ranges
};
void ExpandMesh(const Mesh& mesh, ExpandedMesh& out);

/// Expanded meshes kept between frames, renewed when a mesh changes.
class MeshCache {
public:
    const ExpandedMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    /// Drops the meshes nobody holds any more.
    void Collect();

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        ExpandedMesh mesh;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

/// Per-draw changes to what the material says.
struct DrawOptions {
    Color tint = Color::White();             ///< multiplies the material colour
    bool doubleSided = false;
    bool overrideUv = false;                 ///< use uvTransform instead of the material's scale/offset
    Vector4 uvTransform{1, 1, 0, 0};
    std::shared_ptr<const Texture> texture;  ///< replaces the material's texture when set
};

/// Collects the draws of one frame. Renderers call the Add functions from Submit.
class FrameBuilder {
public:
    /// With a cache, blended draws of small different meshes that follow each other
    /// in back-to-front order are merged into one draw of world-space geometry.
    explicit FrameBuilder(RenderFrame& frame, MeshCache* cache = nullptr) : frame_(frame), cache_(cache) {}

    /// Starts the 3-D part of a frame, seen from the given camera placement.
    void Begin(const Matrix4& view, const Matrix4& projection, const Vector3& cameraPosition, const Quaternion& cameraRotation);

    const Vector3& CameraPosition() const { return cameraPosition_; }
    Vector3 CameraRight() const { return cameraRotation_ * vec::Right; }
    Vector3 CameraUp() const { return cameraRotation_ * vec::Up; }
    Vector3 CameraForward() const { return cameraRotation_ * vec::Forward; }
    /// A world-space sphere intersects the view frustum.
    bool Visible(const Vector3& center, float radius) const;
    /// About how many pixels a world-space sphere spans on screen, top to bottom.
    float PixelsAcross(const Vector3& center, float radius) const;

    /// One sub-mesh drawn with `material`.
    void AddMesh(const std::shared_ptr<const Mesh>& mesh, int subMesh, const Material& material, const Matrix4& model,
                 const DrawOptions& options = {});
    /// World-space triangles (indices relative to `vertices`), drawn as they are.
    void AddGeometry(const Material& material, std::span<const MeshVertex> vertices,
                     std::span<const std::uint32_t> indices, bool doubleSided, const Vector3& sortPoint);

    /// Sorts and merges the draws into batches; call once after every Add.
    void Finish();

    /// Appends the 2-D items after everything already added.
    void Add2D(const DrawList2D& list);

private:
    struct Pending {
        DrawKey key;
        InstanceData instance;
        std::uint32_t firstIndex = 0, indexCount = 0;
        float distance = 0;  ///< from the camera to the draw's origin (or sort point)
        float nearest = 0;   ///< opaque: the distance of the nearest draw of its group
    };
    DrawKey KeyFor(const Material& material, bool doubleSided) const;
    void Place(Pending& p);
    /// Merges the blended draws order_[begin, end) into world-space geometry.
    void Merge(std::size_t begin, std::size_t end);
    void AddQuad2D(const Quad2D& q);
    void AddText2D(const Text2D& t);
    Batch2D& Batch2DFor(const std::shared_ptr<const Texture>& texture, const std::shared_ptr<const Font>& font,
                        bool clipped, const Rect2D& clip);
    void Emit2D(const Vector2 (&corners)[4], const Rect2D& uv, std::uint32_t color);

    RenderFrame& frame_;
    MeshCache* cache_;
    std::vector<Pending> pending_;
    std::vector<std::uint32_t> order_;
    Vector3 cameraPosition_{0, 0, 0};
    Quaternion cameraRotation_{1, 0, 0, 0};
    Vector4 planes_[6];
};

}  // namespace tethrix::platform
