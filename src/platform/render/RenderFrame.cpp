#include "platform/render/RenderFrame.h"

#include "platform/render/Font.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <numeric>

namespace tethrix::platform {

std::uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

namespace {
/// Meshes with more vertices than this are never merged: their copy would cost more than a draw call.
constexpr std::size_t kMergeVertexLimit = 1024;
/// Solid quads of at least this many pixels are drawn without a texture read, in a draw of their own.
constexpr float kPlainQuadArea = 128 * 128;

Vector4 UnpackColor(std::uint32_t c) {
    return Vector4{static_cast<float>(c & 0xFF), static_cast<float>((c >> 8) & 0xFF), static_cast<float>((c >> 16) & 0xFF),
                   static_cast<float>(c >> 24)} / 255.0f;
}
}  // namespace

void ExpandMesh(const Mesh& mesh, ExpandedMesh& out) {
    const MeshData& d = mesh.Data();
    const auto& colors = mesh.Colors();
    const std::size_t n = d.vertices.size();
    out.vertices.clear();
    out.indices.clear();
    out.subMeshes.clear();
    auto vertex = [&](std::uint32_t i, const Vector3& normal) {
        return MeshVertex{d.vertices[i], normal, i < d.uvs.size() ? d.uvs[i] : Vector2{0, 0},
                          i < colors.size() ? PackColor(colors[i]) : 0xFFFFFFFFu};
    };
    if (d.normals.size() == n) {
        out.vertices.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) out.vertices.push_back(vertex(i, d.normals[i]));
        for (std::uint32_t i : d.indices) out.indices.push_back(i < n ? i : 0);
    } else {
        // No normals: each triangle gets its own vertices and its face normal (the faceted look).
        out.vertices.reserve(d.indices.size());
        for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
            const std::uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
            const bool valid = a < n && b < n && c < n;
            const Vector3 normal =
                valid ? Normalize(Cross(d.vertices[b] - d.vertices[a], d.vertices[c] - d.vertices[a])) : vec::Up;
            for (std::uint32_t i : {a, b, c}) {
                out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
                // A broken triangle stays in place (collapsed) so sub-mesh ranges keep their meaning.
                out.vertices.push_back(valid ? vertex(i, normal) : MeshVertex{vec::Zero, normal, {0, 0}, 0});
            }
        }
    }
    // Triangles keep their order either way, so the ranges hold for both.
    for (int s = 0; s < mesh.SubMeshCount(); ++s) out.subMeshes.push_back(mesh.GetSubMesh(s));
}

const ExpandedMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& e = entries_[mesh->Id()];
    if (e.version != mesh->Version() || e.owner.expired()) {
        e.owner = mesh;
        e.version = mesh->Version();
        ExpandMesh(*mesh, e.mesh);
    }
    return e.mesh;
}

void MeshCache::Collect() {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
}

void RenderFrame::Clear() {
    hasCamera = false;
    drawSky = false;
    fog = false;
    batches.clear();
    instances.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    vertices2D.clear();
    indices2D.clear();
    batches2D.clear();
}

void FrameBuilder::Begin(const Matrix4& view, const Matrix4& projection, const Vector3& cameraPosition,
                         const Quaternion& cameraRotation) {
    pending_.clear();
    frame_.view = view;
    frame_.projection = projection;
    frame_.viewProjection = projection * view;
    frame_.cameraPosition = cameraPosition;
    cameraPosition_ = cameraPosition;
    cameraRotation_ = cameraRotation;
    // Frustum planes from the combined matrix (Gribb and Hartmann), normalised.
    const Matrix4 m = glm::transpose(frame_.viewProjection);
    const Vector4 rows[4] = {m[0], m[1], m[2], m[3]};
    const Vector4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (int i = 0; i < 6; ++i) planes_[i] = planes[i] / glm::length(Vector3(planes[i]));
}

bool FrameBuilder::Visible(const Vector3& center, float radius) const {
    for (const Vector4& p : planes_)
        if (glm::dot(Vector3(p), center) + p.w < -radius) return false;
    return true;
}

float FrameBuilder::PixelsAcross(const Vector3& center, float radius) const {
    // Depth along the view; a sphere around or behind the eye fills the screen.
    const float depth = glm::dot(center - cameraPosition_, CameraForward());
    if (depth <= radius) return static_cast<float>(frame_.height);
    return radius * frame_.projection[1][1] * static_cast<float>(frame_.height) / depth;
}

DrawKey FrameBuilder::KeyFor(const Material& material, bool doubleSided) const {
    DrawKey key;
    key.shader = material.shader;
    key.blend = material.blend;
    key.queue = material.RenderQueue();
    key.cullBack = !(doubleSided || material.doubleSided);
    key.texture = material.MainTexture();
    return key;
}

void FrameBuilder::AddMesh(const std::shared_ptr<const Mesh>& mesh, int subMesh, const Material& material,
                           const Matrix4& model, const DrawOptions& options) {
    if (material.shader == ShaderKind::Sky) return;
    Pending p;
    p.key = KeyFor(material, options.doubleSided);
    if (options.texture) p.key.texture = options.texture;
    const Color& tint = options.tint;
    p.key.mesh = mesh;
    p.key.subMesh = subMesh;
    const Color& c = material.color;
    p.instance.model = model;
    p.instance.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    p.instance.flash = {material.flashColor.r, material.flashColor.g, material.flashColor.b, material.flashAmount};
    p.instance.uvTransform = options.overrideUv ? options.uvTransform
                                                : Vector4{material.mainTextureScale, material.mainTextureOffset};
    p.distance = glm::distance(cameraPosition_, Vector3(model[3]));
    pending_.push_back(std::move(p));
}

void FrameBuilder::AddGeometry(const Material& material, std::span<const MeshVertex> vertices,
                               std::span<const std::uint32_t> indices, bool doubleSided, const Vector3& sortPoint) {
    if (vertices.empty() || indices.empty() || material.shader == ShaderKind::Sky) return;
    Pending p;
    p.key = KeyFor(material, doubleSided);
    const Color& c = material.color;
    p.instance.model = Matrix4(1.0f);
    p.instance.color = {c.r, c.g, c.b, c.a};
    p.instance.flash = {material.flashColor.r, material.flashColor.g, material.flashColor.b, material.flashAmount};
    p.instance.uvTransform = {material.mainTextureScale, material.mainTextureOffset};
    p.distance = glm::distance(cameraPosition_, sortPoint);
    const auto base = static_cast<std::uint32_t>(frame_.dynamicVertices.size());
    frame_.dynamicVertices.insert(frame_.dynamicVertices.end(), vertices.begin(), vertices.end());
    p.firstIndex = static_cast<std::uint32_t>(frame_.dynamicIndices.size());
    p.indexCount = static_cast<std::uint32_t>(indices.size());
    for (std::uint32_t i : indices) frame_.dynamicIndices.push_back(base + i);
    pending_.push_back(std::move(p));
}

void FrameBuilder::Finish() {
    order_.resize(pending_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    // Opaque draws group by state so equal ones become one instanced call;
    // blended ones keep back-to-front order and merge only when neighbours match.
    auto group = [](const Pending& p) {
        return std::tuple(static_cast<int>(p.key.shader), p.key.texture.get(), p.key.mesh.get(), p.key.subMesh,
                          p.key.cullBack, p.firstIndex);
    };
    auto less = [this, &group](std::uint32_t ia, std::uint32_t ib) {
        const Pending& a = pending_[ia];
        const Pending& b = pending_[ib];
        const bool blendedA = a.key.blend != BlendMode::Opaque, blendedB = b.key.blend != BlendMode::Opaque;
        if (a.key.queue != b.key.queue) return a.key.queue < b.key.queue;
        if (blendedA != blendedB) return blendedB;
        if (blendedA) {
            if (a.distance != b.distance) return a.distance > b.distance;
            return ia < ib;
        }
        const auto ga = group(a), gb = group(b);
        if (ga != gb) return ga < gb;
        return a.distance != b.distance ? a.distance < b.distance : ia < ib;
    };
    std::sort(order_.begin(), order_.end(), less);
    // Then the opaque groups go nearest first (by their nearest draw), their
    // draws already front to back, so that the depth test rejects hidden pixels
    // before they are shaded.
    for (std::size_t k = 0; k < order_.size();) {
        const Pending& first = pending_[order_[k]];
        std::size_t end = k + 1;
        if (first.key.blend == BlendMode::Opaque) {
            while (end < order_.size() && pending_[order_[end]].key.blend == BlendMode::Opaque &&
                   pending_[order_[end]].key.queue == first.key.queue && group(pending_[order_[end]]) == group(first))
                ++end;
        }
        for (std::size_t i = k; i < end; ++i) pending_[order_[i]].nearest = first.distance;
        k = end;
    }
    std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t ia, std::uint32_t ib) {
        const Pending& a = pending_[ia];
        const Pending& b = pending_[ib];
        auto place = [](const Pending& p) {
            const bool blended = p.key.blend != BlendMode::Opaque;
            return std::tuple(p.key.queue, blended, blended ? 0.0f : p.nearest);
        };
        return place(a) < place(b);
    });

    for (std::size_t k = 0; k < order_.size();) {
        Pending& p = pending_[order_[k]];
        if (cache_ && p.key.blend != BlendMode::Opaque && p.key.mesh) {
            auto mergeable = [&](const Pending& q) {
                return q.key.mesh && q.key.SameState(p.key) && q.key.mesh->Data().vertices.size() <= kMergeVertexLimit &&
                       q.key.mesh->Data().indices.size() <= kMergeVertexLimit * 3;
            };
            std::size_t end = k;
            bool mixed = false;
            while (end < order_.size() && mergeable(pending_[order_[end]])) {
                mixed = mixed || !pending_[order_[end]].key.SameBatch(p.key);
                ++end;
            }
            // Runs of one mesh are instanced anyway; only mixed runs are merged.
            if (mixed) {
                Merge(k, end);
                k = end;
                continue;
            }
        }
        Place(p);
        ++k;
    }
    pending_.clear();
    if (cache_) cache_->Collect();
}

void FrameBuilder::Place(Pending& p) {
    if (p.key.mesh && !frame_.batches.empty()) {
        DrawBatch& last = frame_.batches.back();
        if (last.key.mesh && last.key.SameBatch(p.key) && last.firstInstance + last.instanceCount == frame_.instances.size()) {
            frame_.instances.push_back(p.instance);
            ++last.instanceCount;
            return;
        }
    }
    DrawBatch b;
    b.key = std::move(p.key);
    b.firstInstance = static_cast<std::uint32_t>(frame_.instances.size());
    b.instanceCount = 1;
    b.firstIndex = p.firstIndex;
    b.indexCount = p.indexCount;
    frame_.instances.push_back(p.instance);
    frame_.batches.push_back(std::move(b));
}

void FrameBuilder::Merge(std::size_t begin, std::size_t end) {
    DrawBatch b;
    b.key = pending_[order_[begin]].key;
    b.key.mesh.reset();
    b.key.subMesh = 0;
    b.firstInstance = static_cast<std::uint32_t>(frame_.instances.size());
    b.instanceCount = 1;
    b.firstIndex = static_cast<std::uint32_t>(frame_.dynamicIndices.size());
    // The geometry carries each draw's colour, flash and uv transform itself.
    frame_.instances.push_back({Matrix4(1.0f), {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 0, 0}});
    for (std::size_t k = begin; k < end; ++k) {
        const Pending& p = pending_[order_[k]];
        const ExpandedMesh& m = cache_->Get(p.key.mesh);
        if (p.key.subMesh >= static_cast<int>(m.subMeshes.size())) continue;
        const SubMesh range = m.subMeshes[p.key.subMesh];
        const Matrix4& model = p.instance.model;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Vector4& tint = p.instance.color;
        const Vector4& st = p.instance.uvTransform;
        const Vector4& fl = p.instance.flash;
        const std::uint32_t flash = PackColor({fl.x, fl.y, fl.z, fl.w});
        const auto base = static_cast<std::uint32_t>(frame_.dynamicVertices.size());
        for (const MeshVertex& v : m.vertices) {
            const Vector4 c = (v.color == 0xFFFFFFFFu ? Vector4{1, 1, 1, 1} : UnpackColor(v.color)) * tint;
            frame_.dynamicVertices.push_back({TransformPoint(model, v.position), normalMatrix * v.normal,
                                              v.uv * Vector2{st.x, st.y} + Vector2{st.z, st.w}, PackColor({c.x, c.y, c.z, c.w}),
                                              flash});
        }
        const std::uint32_t last = std::min<std::uint32_t>(range.firstIndex + range.indexCount,
                                                           static_cast<std::uint32_t>(m.indices.size()));
        for (std::uint32_t i = range.firstIndex; i < last; ++i) frame_.dynamicIndices.push_back(base + m.indices[i]);
    }
    b.indexCount = static_cast<std::uint32_t>(frame_.dynamicIndices.size()) - b.firstIndex;
    frame_.batches.push_back(std::move(b));
}

Batch2D& FrameBuilder::Batch2DFor(const std::shared_ptr<const Texture>& texture, const std::shared_ptr<const Font>& font,
                                  bool clipped, const Rect2D& clip) {
    if (!frame_.batches2D.empty()) {
        Batch2D& last = frame_.batches2D.back();
        if (last.texture == texture && last.font == font && last.clipped == clipped && (!clipped || last.clip == clip))
            return last;
    }
    Batch2D b;
    b.texture = texture;
    b.font = font;
    b.clipped = clipped;
    b.clip = clip;
    b.firstIndex = static_cast<std::uint32_t>(frame_.indices2D.size());
    frame_.batches2D.push_back(std::move(b));
    return frame_.batches2D.back();
}

void FrameBuilder::Emit2D(const Vector2 (&corners)[4], const Rect2D& uv, std::uint32_t color) {
    const auto base = static_cast<std::uint32_t>(frame_.vertices2D.size());
    frame_.vertices2D.push_back({corners[0], {uv.x, uv.y}, color});
    frame_.vertices2D.push_back({corners[1], {uv.Right(), uv.y}, color});
    frame_.vertices2D.push_back({corners[2], {uv.Right(), uv.Bottom()}, color});
    frame_.vertices2D.push_back({corners[3], {uv.x, uv.Bottom()}, color});
    frame_.indices2D.insert(frame_.indices2D.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    frame_.batches2D.back().indexCount += 6;
}

namespace {

/// Maps points of an unrotated rect to the screen, rotating about its pivot.
struct Placement2D {
    Vector2 origin;
    float c = 1, s = 0;
    Placement2D(const Rect2D& rect, float rotation, const Vector2& pivot)
        : origin{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y},
          c(std::cos(rotation * kDeg2Rad)), s(std::sin(rotation * kDeg2Rad)) {}
    /// y grows downwards, so this turns clockwise on screen.
    Vector2 operator()(const Vector2& p) const {
        const Vector2 d = p - origin;
        return origin + Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
};

/// A rounded rectangle: a cross of rectangles between the corners' centres and
/// a small fan at each corner, with a one-pixel rim fading to transparent
/// outside so the curve does not stair-step. (A fan from the middle would lay
/// long thin triangles across the whole quad, and a software renderer shades
/// the blocks of pixels along every edge once for each side.)
void AppendRounded(std::vector<Vertex2D>& vertices, std::vector<std::uint32_t>& indices, Batch2D& batch,
                   const Rect2D& r, const Rect2D& uv, float radius, const Color& color, const Placement2D& place) {
    const int arcSteps = std::clamp(static_cast<int>(std::ceil(radius / 3)), 3, 16);
    auto uvOf = [&](const Vector2& p) {
        return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    // Corner centres clockwise on screen from the top-left, with the angle each arc starts at (y down).
    const Vector2 centres[4] = {{r.x + radius, r.y + radius}, {r.Right() - radius, r.y + radius},
                                {r.Right() - radius, r.Bottom() - radius}, {r.x + radius, r.Bottom() - radius}};
    const float startAngle[4] = {180, 270, 0, 90};
    const std::uint32_t inner = PackColor(color);
    const std::uint32_t outer = PackColor({color.r, color.g, color.b, 0});

    // Vertices 0-3 are the corners' centres; then vertex 4+2k is the k-th inner
    // rim point and 5+2k the outer one beside it, corner by corner.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const Vector2& c : centres) vertices.push_back({place(c), uvOf(c), inner});
    std::uint32_t rim = 0;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= arcSteps; ++i) {
            const float a = (startAngle[c] + 90.0f * static_cast<float>(i) / arcSteps) * kDeg2Rad;
            const Vector2 d{std::cos(a), std::sin(a)};
            const Vector2 in = centres[c] + d * (radius - 0.5f);
            const Vector2 out = centres[c] + d * (radius + 0.5f);
            vertices.push_back({place(in), uvOf(in), inner});
            vertices.push_back({place(out), uvOf(out), outer});
            ++rim;
        }
    }
    const auto perCorner = static_cast<std::uint32_t>(arcSteps + 1);
    auto innerAt = [&](std::uint32_t k) { return base + 4 + 2 * (k % rim); };
    const std::size_t first = indices.size();
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    for (std::uint32_t c = 0; c < 4; ++c) {
        const std::uint32_t centre = base + c, next = base + (c + 1) % 4, k0 = c * perCorner;
        for (std::uint32_t i = 0; i < perCorner - 1; ++i) indices.insert(indices.end(), {centre, innerAt(k0 + i), innerAt(k0 + i + 1)});
        // The straight side from this corner's arc to the next corner's.
        const std::uint32_t last = innerAt(k0 + perCorner - 1), nextFirst = innerAt(k0 + perCorner);
        indices.insert(indices.end(), {centre, last, nextFirst, centre, nextFirst, next});
    }
    for (std::uint32_t k = 0; k < rim; ++k) {
        const std::uint32_t i0 = innerAt(k), o0 = i0 + 1, i1 = innerAt(k + 1), o1 = i1 + 1;
        indices.insert(indices.end(), {i0, o0, o1, i0, o1, i1});
    }
    batch.indexCount += static_cast<std::uint32_t>(indices.size() - first);
}

}  // namespace

void FrameBuilder::AddQuad2D(const Quad2D& q) {
    if (q.color.a <= 0 || q.rect.width == 0 || q.rect.height == 0) return;
    const float amount = Clamp01(q.fillAmount);
    if (q.fill != FillMethod::None && amount <= 0) return;
    // Solid quads draw from the default font's white texel, so they batch with
    // its text. A large one takes a batch without a texture instead (and so do
    // the solid quads right after it): the texture reads it saves cost more
    // than the draw call.
    const bool solid = q.texture == nullptr;
    bool plain = false;
    if (solid) {
        const bool afterPlain = !frame_.batches2D.empty() && !frame_.batches2D.back().texture && !frame_.batches2D.back().font;
        plain = afterPlain || std::abs(q.rect.width * q.rect.height) >= kPlainQuadArea;
    }
    Batch2DFor(q.texture, solid && !plain ? Font::Default() : nullptr, q.clipped, q.clip);
    const Placement2D place(q.rect, q.rotation, q.pivot);
    const std::uint32_t color = PackColor(q.color);
    const Rect2D quadUv = solid ? GlyphAtlas::kWhiteUv : q.uv;
    Rect2D r = q.rect, uv = quadUv;

    if (q.fill == FillMethod::Horizontal || q.fill == FillMethod::Vertical) {
        if (q.fill == FillMethod::Horizontal) {
            const bool fromRight = q.fillOrigin == 1;
            r.width *= amount;
            uv.width *= amount;
            if (fromRight) {
                r.x = q.rect.Right() - r.width;
                uv.x = quadUv.Right() - uv.width;
            }
        } else {
            const bool fromTop = q.fillOrigin == 1;
            r.height *= amount;
            uv.height *= amount;
            if (!fromTop) {
                r.y = q.rect.Bottom() - r.height;
                uv.y = quadUv.Bottom() - uv.height;
            }
        }
    }
    const float radius = std::min({q.cornerRadius, r.width * 0.5f, r.height * 0.5f});
    if (q.fill != FillMethod::Radial360 && radius >= 1) {
        AppendRounded(frame_.vertices2D, frame_.indices2D, frame_.batches2D.back(), r, uv, radius, q.color, place);
        return;
    }
    if (q.fill != FillMethod::Radial360 || amount >= 1) {
        const Vector2 corners[4] = {place({r.x, r.y}), place({r.Right(), r.y}), place({r.Right(), r.Bottom()}),
                                    place({r.x, r.Bottom()})};
        Emit2D(corners, uv, color);
        return;
    }

    // A pie from the centre: sweep from the origin direction in steps of at most
    // 10 degrees, clipping each ray to the rectangle.
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float startAngle[4] = {90, 180, 270, 0};  // bottom, left, top, right (screen angles, y down)
    const float start = startAngle[std::clamp(q.fillOrigin, 0, 3)];
    const float sweep = 360 * amount * (q.fillClockwise ? 1.0f : -1.0f);
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 10)));
    auto edgePoint = [&](float degrees) {
        // Angles with y down: 0 right, 90 bottom; growing angles turn clockwise on screen.
        const Vector2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
        const float tx = std::abs(d.x) > 1e-6f ? r.width * 0.5f / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? r.height * 0.5f / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    auto uvOf = [&](const Vector2& p) {
        return Vector2{quadUv.x + (p.x - r.x) / r.width * quadUv.width, quadUv.y + (p.y - r.y) / r.height * quadUv.height};
    };
    // Sample angles: the even steps plus the rectangle's corners the sweep passes,
    // so the pie's rim follows the rectangle exactly.
    std::vector<float> along;  // 0..1 of the sweep
    for (int i = 0; i <= steps; ++i) along.push_back(static_cast<float>(i) / steps);
    const float cornerAngle = std::atan2(r.height, r.width) * kRad2Deg;
    for (float corner : {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle}) {
        // How far the sweep turns before it reaches the corner, 0..360.
        const float turn = std::fmod(std::fmod((sweep > 0 ? corner - start : start - corner), 360.0f) + 360.0f, 360.0f);
        const float t = turn / std::abs(sweep);
        if (t > 0 && t < 1) along.push_back(t);
    }
    std::sort(along.begin(), along.end());
    const auto base = static_cast<std::uint32_t>(frame_.vertices2D.size());
    frame_.vertices2D.push_back({place(centre), uvOf(centre), color});
    for (float t : along) {
        const Vector2 p = edgePoint(start + sweep * t);
        frame_.vertices2D.push_back({place(p), uvOf(p), color});
    }
    const auto fan = static_cast<std::uint32_t>(along.size() - 1);
    for (std::uint32_t i = 0; i < fan; ++i) frame_.indices2D.insert(frame_.indices2D.end(), {base, base + 1 + i, base + 2 + i});
    frame_.batches2D.back().indexCount += 3 * fan;
}

void FrameBuilder::AddText2D(const Text2D& t) {
    if (t.text.empty() || t.color.a <= 0 || t.size <= 0) return;
    const std::shared_ptr<const Font>& font = t.font ? t.font : Font::Default();
    const bool outlined = t.outline > 0 && t.outlineColor.a > 0;
    const TextLayout layout = font->Layout(t.text, t.size, t.rect, t.alignH, t.alignV, t.wrap, outlined ? t.outline : 0);
    if (layout.glyphs.empty()) return;
    Batch2DFor(nullptr, font, t.clipped, t.clip);
    const Placement2D place(t.rect, t.rotation, t.pivot);
    auto emit = [&](const Rect2D& r, const Rect2D& uv, std::uint32_t color) {
        const Vector2 corners[4] = {place({r.x, r.y}), place({r.Right(), r.y}), place({r.Right(), r.Bottom()}),
                                    place({r.x, r.Bottom()})};
        Emit2D(corners, uv, color);
    };
    if (outlined) {
        // The outlines go behind all the letters, one quad a glyph (see GlyphAtlas).
        const std::uint32_t outlineColor = PackColor(t.outlineColor);
        for (const PlacedGlyph& g : layout.glyphs)
            if (g.outlineRect.width > 0) emit(g.outlineRect, g.outlineUv, outlineColor);
    }
    const std::uint32_t color = PackColor(t.color);
    for (const PlacedGlyph& g : layout.glyphs) emit(g.rect, g.uv, color);
}

void FrameBuilder::Add2D(const DrawList2D& list) {
    for (const Item2D& item : list.Items()) {
        if (const auto* q = std::get_if<Quad2D>(&item)) {
            AddQuad2D(*q);
        } else {
            AddText2D(std::get<Text2D>(item));
        }
    }
}

}  // namespace tethrix::platform
