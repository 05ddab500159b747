/*
 * Turns triangles and links into a ready NavMesh in one call: BuildNavMesh checks the input,
 * converts world units to cells, runs the Recast stages and bakes their result with Detour.
 * Obstacles take part twice, first as unwalkable triangles in the height field, then as outlines
 * that CarveObstacles cuts from the floor with the help of HullXZ. Each stage reads what earlier
 * ones produced, so the order is fixed. A failing stage ends the build through Fail, and the
 * RecastPtr owners release what exists by then.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <Recast.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace tethrix::platform {

static_assert(sizeof(dtPolyRef) == sizeof(NavPolyRef), "Detour must be built with 32-bit polygon references");
// Recast reads on from the address of the first x, three floats per vertex; padding in Vector3
// would shift each vertex after the first.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

namespace {

// Owners for Recast's intermediate products.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

NavMeshBuildResult Fail(std::string why) { return {nullptr, "navigation mesh: " + std::move(why)}; }

// Cross product in the x/z plane, zero when the three points lie on a line. The x/z points (0,0),
// (1,0), (0,1) give 1; swapping the last two gives -1.
double Turn(const Vector3& o, const Vector3& a, const Vector3& b) {
    return double(a.x - o.x) * (b.z - o.z) - double(a.z - o.z) * (b.x - o.x);
}

/// Convex hull in x/z (monotone chain), as Recast's packed x, y, z floats.
std::vector<float> HullXZ(std::vector<Vector3> points) {
    // Needs at least one point, since size() - 1 below would wrap on an empty list; AddTriangles
    // records a shape only when it has indices.
    std::sort(points.begin(), points.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::vector<Vector3> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vector3& p : points) {
        while (k >= 2 && Turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The return pass builds the other side, starting at the second-last point because the last
    // one already ends the first chain. `lower` stops it from popping points of that chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The return pass ends on the starting point again, so that duplicate is dropped: a unit
    // square leaves k at 5 and yields 4 corners.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> packed;
    for (const Vector3& p : hull) packed.insert(packed.end(), {p.x, p.y, p.z});
    return packed;
}

/// Takes the floor away under every obstacle: a closed surface mesh leaves an
/// empty inside that Recast would otherwise treat as a room to walk in.
void CarveObstacles(rcContext& ctx, const NavMeshInput& input, rcCompactHeightfield& chf) {
    for (std::size_t s = 0; s < input.obstacleShapes.size(); ++s) {
        const std::size_t first = input.obstacleShapes[s];
        // A shape runs up to the start of the next one, and the last runs to the end: starts 0 and
        // 36 with 60 indices give 0..35 and 36..59.
        const std::size_t last = s + 1 < input.obstacleShapes.size() ? input.obstacleShapes[s + 1] : input.obstacles.size();
        std::vector<Vector3> points;
        float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
        for (std::size_t i = first; i < last; ++i) {
            const Vector3& v = input.vertices[input.obstacles[i]];
            points.push_back(v);
            low = std::min(low, v.y);
            high = std::max(high, v.y);
        }
        std::vector<float> hull = HullXZ(std::move(points));
        // Nine floats are three corners. An upright flat wall collapses to a line when seen from
        // above, so it has no area to carve.
        if (hull.size() >= 9)
            rcMarkConvexPolyArea(&ctx, hull.data(), static_cast<int>(hull.size() / 3), low, high, RC_NULL_AREA, chf);
    }
}

}  // namespace

void NavMeshInput::AddTriangles(const std::vector<Vector3>& source, const std::vector<std::uint32_t>& indices,
                                bool obstacle) {
    // Read before the insert, because incoming indices count from zero in their own list: with 4
    // vertices already here, index 2 becomes 6.
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), source.begin(), source.end());
    // Must come before the indices are appended, so that it records where the shape's first index
    // will go.
    if (obstacle && !indices.empty()) obstacleShapes.push_back(static_cast<std::uint32_t>(obstacles.size()));
    auto& target = obstacle ? obstacles : walkable;
    target.reserve(target.size() + indices.size());
    for (std::uint32_t i : indices) target.push_back(base + i);
}

void NavMeshInput::Append(const NavMeshInput& other) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.walkable) walkable.push_back(base + i);
    // Shape starts are positions in `obstacles`, not vertex numbers, so they shift by its size
    // before the next loop grows it: with 36 indices here, a start of 12 becomes 48.
    for (std::uint32_t shape : other.obstacleShapes)
        obstacleShapes.push_back(static_cast<std::uint32_t>(obstacles.size()) + shape);
    for (std::uint32_t i : other.obstacles) obstacles.push_back(base + i);
    links.insert(links.end(), other.links.begin(), other.links.end());
}

NavMeshBuildResult BuildNavMesh(const NavMeshInput& input, const NavMeshBuildSettings& s) {
    if (input.Empty()) return Fail("no walkable geometry");
    if (input.walkable.size() % 3 != 0 || input.obstacles.size() % 3 != 0)
        return Fail("triangle index lists must hold three indices per triangle");

    const auto vertexCount = static_cast<int>(input.vertices.size());
    const float* verts = &input.vertices[0].x;

    // Walkable triangles first, obstacles after them with the null area.
    std::vector<int> tris;
    tris.reserve(input.walkable.size() + input.obstacles.size());
    for (std::uint32_t i : input.walkable) tris.push_back(static_cast<int>(i));
    for (std::uint32_t i : input.obstacles) tris.push_back(static_cast<int>(i));
    // Values too large for int turn negative in the cast, hence both tests. CarveObstacles later
    // indexes the vertices without checking again.
    for (int i : tris)
        if (i < 0 || i >= vertexCount) return Fail("a triangle index is out of range");
    const auto walkableCount = static_cast<int>(input.walkable.size() / 3);
    const auto triCount = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more agile than asked. At a cell height of 0.1, a height of 1.85 becomes 19 cells and a
    // climb of 0.45 becomes 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give cells per side while Recast wants an area, so the default 8 becomes 64
    // cells.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Recast's own logging and timers are off, so the text given to Fail is the only account of a
    // failure.
    rcContext ctx(false);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("could not allocate the height field");

    // Only the leading walkable triangles are offered for marking, so obstacles and slopes that
    // are too steep keep the null area. They are still rasterized and so still take up headroom.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, tris.data(), walkableCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, tris.data(), areas.data(), triCount, *solid, cfg.walkableClimb))
        return Fail("could not rasterize the triangles");

    // This filter can make a low step walkable again, so it has to run before the ledge filter,
    // whose verdict it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("could not build the compact height field");
    solid.reset();
    // Carving comes before erosion so that the agent radius is also kept clear around obstacles;
    // the other way round, floor would reach right up to their outlines.
    CarveObstacles(ctx, input, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("could not erode the walkable area");
    // Watershed grows its regions from the distance field, which must therefore be built first;
    // the monotone sweep does without it.
    const bool regions = s.partition == NavMeshPartition::Monotone
                             ? rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)
                             : rcBuildDistanceField(&ctx, *chf) &&
                                   rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) return Fail("could not partition the walkable area into regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("could not trace contours");
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return Fail("could not build polygons");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Fail("could not build the detail mesh");
    if (poly->npolys == 0) return Fail("no walkable area is left after eroding by the agent radius");

    // Recast leaves the flags at zero, and Detour's default query filter rejects a polygon that
    // has no flag set.
    for (int i = 0; i < poly->npolys; ++i)
        if (poly->areas[i] == RC_WALKABLE_AREA) poly->flags[i] = NavMesh::kWalkFlag;

    const auto linkCount = static_cast<int>(input.links.size());
    std::vector<float> linkVerts;
    std::vector<float> linkRadii;
    std::vector<unsigned short> linkFlags(input.links.size(), NavMesh::kWalkFlag);
    std::vector<unsigned char> linkAreas(input.links.size(), RC_WALKABLE_AREA);
    std::vector<unsigned char> linkDirs;
    std::vector<unsigned int> linkIds;
    for (const NavMeshLinkDesc& link : input.links) {
        linkVerts.insert(linkVerts.end(), {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
        linkRadii.push_back(link.radius);
        linkDirs.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkIds.push_back(link.userId);
    }

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = linkCount;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("could not create the Detour tile");

    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        return Fail("could not allocate the Detour mesh");
    }
    // DT_TILE_FREE_DATA gives the buffer to the mesh only once init succeeds, so on failure both
    // are freed here. After that, freeing the mesh frees the buffer too.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return Fail("could not initialise the Detour mesh");
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, 2048))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        return Fail("could not initialise the Detour query");
    }
    return {std::make_unique<NavMesh>(mesh, query), {}};
}

}  // namespace tethrix::platform
