/*
 * Answers nearest-point and path queries on a built Detour mesh and keeps a table of its off-mesh
 * links. The constructor takes over both Detour objects and fills the table once; SetLinkActive
 * later changes only polygon flags, which the default query filter reads. FindPath snaps both ends
 * with FindNearest, lets Detour find a polygon corridor and passes it to StraightPath, which turns
 * it into corners and can also be given a corridor found elsewhere.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

namespace tethrix::platform {

namespace {

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

float NavMeshPath::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1].position, corners[i].position);
    return length;
}

bool NavMeshPath::CrossesOffMeshLink() const {
    for (const NavPathCorner& c : corners)
        if (c.offMeshLinkStart) return true;
    return false;
}

NavMesh::NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query) : mesh_(mesh), query_(query) { CollectLinks(); }

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

void NavMesh::CollectLinks() {
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile->offMeshCons[i];
            const dtPoly& poly = tile->polys[con.poly];
            NavMeshLinkInfo info;
            // A tile's base reference has polygon index 0, so OR-ing in the index gives the
            // polygon's full reference.
            info.poly = base | static_cast<dtPolyRef>(con.poly);
            // Detour moves the link's vertices onto the polygons they landed on.
            info.start = ToVector(&tile->verts[poly.verts[0] * 3]);
            info.end = ToVector(&tile->verts[poly.verts[1] * 3]);
            info.userId = con.userId;
            info.bidirectional = (con.flags & DT_OFFMESH_CON_BIDIR) != 0;
            int linkCount = 0;
            // Detour gives the link's polygon one entry in this list for each end it attached, so
            // fewer than two means an end found no polygon.
            for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) ++linkCount;
            // Detour clamps its search box into the tile, so an end far above or
            // below every polygon still lands; hold it to the climb height.
            const float slack = tile->header->walkableClimb + kLandingSlack;
            // pos holds the authored ends as x, y, z twice, so 1 and 4 are their heights. With a
            // climb of 0.4 the slack is 0.65: an end snapped 0.5 down counts as landed, one
            // snapped 3 down does not.
            info.connected = linkCount >= 2 && std::abs(info.start.y - con.pos[1]) <= slack &&
                             std::abs(info.end.y - con.pos[4]) <= slack;
            if (!info.connected) mesh_->setPolyFlags(info.poly, 0);
            links_.push_back(info);
        }
    }
}

int NavMesh::PolygonCount() const {
    int count = 0;
    for (int t = 0; t < mesh_->getMaxTiles(); ++t) {
        // The cast selects the public const getTile; on the non-const pointer the private overload
        // would be chosen and not compile.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(t);
        // polyCount includes the links' own polygons: 120 with 4 links counts as 116.
        if (tile && tile->header) count += tile->header->polyCount - tile->header->offMeshConCount;
    }
    return count;
}

void NavMesh::SetLinkActive(std::size_t index, bool active) {
    const NavMeshLinkInfo& link = links_.at(index);
    mesh_->setPolyFlags(link.poly, active && link.connected ? kWalkFlag : 0);
}

std::optional<NavMeshHit> NavMesh::FindNearest(const Vector3& point, const Vector3& halfExtents) const {
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    bool over = false;
    // An empty search box is no failure to Detour: it succeeds with reference 0, hence the second
    // test.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, nearest, &over)) || !ref)
        return std::nullopt;
    return NavMeshHit{ToVector(nearest), ref, over};
}

bool NavMesh::IsOnMesh(const Vector3& point, float maxHeight) const {
    // Detour's own tests are 2-D: look only close by, and compare heights ourselves.
    const Vector3 extents{0.05f, maxHeight, 0.05f};
    auto hit = FindNearest(point, extents);
    return hit && hit->overPoly && std::abs(hit->position.y - point.y) <= maxHeight;
}

NavMeshPath NavMesh::FindPath(const Vector3& from, const Vector3& to) const {
    auto start = FindNearest(from, kPathEndExtents);
    auto end = FindNearest(to, kPathEndExtents);
    if (!start || !end) return {};
    dtQueryFilter filter;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    dtStatus status = query_->findPath(start->poly, end->poly, &start->position.x, &end->position.x, &filter, polys,
                                       &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return {};
    NavMeshPath path = StraightPath(start->position, end->position, polys, count);
    // All three must hold: the end was not clamped, the corridor ends in the wanted polygon, and
    // the search was not cut short. A corridor longer than kMaxPathPolys keeps its first part and
    // fails the second test.
    path.complete = path.complete && polys[count - 1] == end->poly && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    return path;
}

NavMeshPath NavMesh::StraightPath(const Vector3& start, const Vector3& end, const NavPolyRef* polys, int count) const {
    NavMeshPath path;
    if (count <= 0) return path;
    // The end is clamped onto the last polygon, so a corridor that stops short
    // of `end` yields the nearest reachable point.
    float clampedEnd[3];
    if (dtStatusFailed(query_->closestPointOnPolyBoundary(polys[count - 1], &end.x, clampedEnd))) return path;
    constexpr int kMaxCorners = 256;
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, clampedEnd, polys, count, points, flags, refs, &n,
                                                kMaxCorners)))
        return path;
    path.corners.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        path.corners.push_back(
            {ToVector(&points[i * 3]), refs[i], (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0});
    // Compared in x and z only, since the clamped point can differ in height; the squared limit of
    // 1e-6 allows 0.001 units.
    path.complete = dtVdist2DSqr(clampedEnd, &end.x) < 1e-6f;
    return path;
}

}  // namespace tethrix::platform
