/*
 * Turns one object into several by cutting its mesh's convex hull and cloning the object once per
 * cell. Shatter works in the object's local space: it builds the hull, asks ScatterSeeds for seeds
 * drawn from the world's random generator, and cuts the cells around them. Each clone is then
 * rebuilt between BeginConstruction and EndConstruction, where its mesh, collider and body are
 * replaced. The original is the source of every clone, so it is destroyed only after the loop.
 */
#include "platform/shatter/Shatterable.h"

#include "platform/content/TemplateRef.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/shatter/ConvexCells.h"

#include <algorithm>
#include <memory>
#include <random>

namespace tethrix::platform {
namespace {

/// Seeds between the struck point and random points of the hull's bounds: the
/// closer to the point, the denser, so the cells there are the small ones.
std::vector<Vector3> ScatterSeeds(const ConvexSolid& hull, const Vector3& point, int count, float spread,
                                  std::mt19937& rng) {
    // Starting at opposite infinities lets the first vertex set both bounds. The hull must have
    // faces, which Shatter checks before calling.
    Vector3 lo{kInfinity, kInfinity, kInfinity}, hi = -lo;
    for (const auto& face : hull.faces)
        for (const Vector3& p : face) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    // A hit outside the bounds is pulled onto the box, so every seed, lying between two points of
    // the box, stays inside it too.
    const Vector3 centre = glm::clamp(point, lo, hi);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Vector3> seeds;
    for (int i = 0; i < count; ++i) {
        Vector3 corner{lo.x + (hi.x - lo.x) * unit(rng), lo.y + (hi.y - lo.y) * unit(rng), lo.z + (hi.z - lo.z) * unit(rng)};
        // With spread 0.5 and a draw of 0.5, reach is 0.5 * 0.575 = 0.2875, so a corner 4 units
        // away gives a seed 1.15 units from the centre.
        float reach = Clamp01(spread) * (0.15f + 0.85f * unit(rng));
        seeds.push_back(centre + (corner - centre) * reach);
    }
    return seeds;
}

}  // namespace

std::vector<SceneObject*> Shatterable::Shatter(const Vector3& worldPoint) {
    auto* renderer = GetComponent<MeshRenderer>();
    std::shared_ptr<const Mesh> mesh = renderer ? renderer->mesh() : nullptr;
    if (!mesh || mesh->Data().Empty()) {
        Log::Error(Format("Shatterable on '{}': no MeshRenderer with a mesh to cut", Object().Name()));
        return {};
    }
    // Both failure returns come before any change to the scene, so the object is left as it was.
    const ConvexSolid hull = ConvexHullOf(mesh->Data());
    if (hull.Empty()) {
        Log::Error(Format("Shatterable on '{}': its mesh encloses no volume", Object().Name()));
        return {};
    }
    World& world = GetWorld();
    Transform& self = GetTransform();
    const Vector3 point = self.InverseTransformPoint(worldPoint);
    const std::vector<ConvexSolid> cells =
        VoronoiCells(hull, ScatterSeeds(hull, point, std::max(pieceCount, 1), spread, world.Rng()));

    const RigidBody* body = GetComponent<RigidBody>();
    const float totalMass = body ? body->mass : massIfNone;
    const float totalVolume = hull.Volume();
    std::vector<SceneObject*> pieces;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const ConvexSolid& cell = cells[i];
        const Vector3 centre = cell.Centroid();
        MeshData data = cell.ToMesh(centre);

        world.BeginConstruction();
        SceneObject* piece = CloneObject(Object(), self.Parent());
        piece->SetName(Format("{} ({})", Object().Name(), i));
        // The cell's vertices were made relative to its centroid, so placing the piece at that
        // centroid in world space keeps the geometry where it was in the original.
        piece->GetTransform().SetPosition(self.TransformPoint(centre));
        if (auto* copy = piece->GetComponent<Shatterable>()) copy->generation = generation + 1;
        // The mesh takes a copy of the data, because the collider moves it away below.
        if (auto* r = piece->GetComponent<MeshRenderer>()) r->SetMesh(std::make_shared<Mesh>(data));

        MeshCollider* hullCollider = nullptr;
        for (Collider* c : piece->GetComponentsInChildren<Collider>(true)) {
            auto* m = dynamic_cast<MeshCollider*>(c);
            // Only the first MeshCollider on the piece itself is reused; further ones, and those
            // on children, are removed.
            if (m && !hullCollider && &m->Object() == piece) {
                hullCollider = m;
                continue;
            }
            // Another shape would no longer fit the piece.
            c->SetEnabled(false);
            world.Destroy(c);
        }
        if (!hullCollider) hullCollider = piece->AddComponent<MeshCollider>();
        hullCollider->mesh = std::move(data);
        hullCollider->convex = true;

        auto* pieceBody = piece->GetComponent<RigidBody>();
        if (!pieceBody) pieceBody = piece->AddComponent<RigidBody>();
        pieceBody->isKinematic = false;
        // Shares follow volume: 10 kg over a hull of volume 2 gives a cell of volume 0.5 a mass of
        // 2.5 kg.
        pieceBody->mass = totalMass * cell.Volume() / totalVolume;
        world.EndConstruction();
        pieces.push_back(piece);
    }
    world.Destroy(&Object());
    return pieces;
}

}  // namespace tethrix::platform
