// Building the navigation mesh of a level-sized scene: a 60 x 60 floor with
// 40 boxes on it (crates and walls as obstacles, a few walkable platforms).
//   BM_BuildLevelNavMesh   the engine's build (goal: at most 20 ms, since it runs while a level loads)
//   BM_RecastSoloMesh      Recast's own solo-mesh build of the same triangles with the same
//                          settings, written straight against Recast and Detour as their
//                          sample does (obstacles as null-area triangles and convex volumes);
//                          goal: the engine's build at most 1.1 times this

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavTestGeometry.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace tethrix::platform;

// The generator has a fixed seed and the braced initializers draw from it left to right, so
// repeated calls give the same scene and both benchmarks build the same triangles. An extra draw
// anywhere in the loop shifts the sizes and places of the boxes after it.
NavMeshInput Level() {
    NavMeshInput input;
    tethrix::testing::AddFloor(input, -30, -30, 30, 30, 0);
    std::mt19937 rng(7);
    // A centre at most 27 from the middle plus a half size of at most 2.5 reaches 29.5, inside the
    // floor's edge at 30.
    std::uniform_real_distribution<float> place(-27, 27), size(0.5f, 2.5f), tall(0.5f, 3.0f);
    for (int i = 0; i < 40; ++i) {
        const Vector3 half{size(rng), tall(rng) * 0.5f, size(rng)};
        // Every fourth box is low enough to stand on.
        const bool walkable = i % 4 == 0;
        tethrix::testing::AddBox(input, {place(rng), half.y, place(rng)}, walkable ? Vector3{half.x, 0.2f, half.z} : half,
                                 !walkable);
    }
    input.links.push_back({{-10, 0, -10}, {10, 0, 10}, 0.8f, true, 1});
    return input;
}

/// Times `build(input, settings)`, true when it made a mesh, with the partition `range(0)`.
template <class Build>
void TimeBuilds(benchmark::State& state, Build build) {
    // The scene is made once, outside the timed loop, and the settings other than the partition
    // keep their defaults, so the two benchmarks differ only in the build they call.
    const NavMeshInput input = Level();
    NavMeshBuildSettings settings;
    settings.partition = static_cast<NavMeshPartition>(state.range(0));
    for (auto _ : state)
        if (!build(input, settings)) state.SkipWithError("no navigation mesh was built");
    state.SetLabel(settings.partition == NavMeshPartition::Watershed ? "watershed" : "monotone");
}

// The enum values travel as integer arguments; TimeBuilds reads them back through range(0) and
// casts them to NavMeshPartition.
void BothPartitions(benchmark::internal::Benchmark* b) {
    b->Arg(static_cast<int>(NavMeshPartition::Watershed))
        ->Arg(static_cast<int>(NavMeshPartition::Monotone))
        ->Unit(benchmark::kMillisecond);
}

void BM_BuildLevelNavMesh(benchmark::State& state) {
    TimeBuilds(state, [](const NavMeshInput& input, const NavMeshBuildSettings& settings) {
        // The result dies when the lambda returns, so its cleanup is timed too, just as the Recast
        // build frees its structures inside its own call.
        NavMeshBuildResult built = BuildNavMesh(input, settings);
        benchmark::DoNotOptimize(built.mesh);
        return built.mesh != nullptr;
    });
}
BENCHMARK(BM_BuildLevelNavMesh)->Apply(BothPartitions);

/// The obstacle's outline seen from above, as packed x, y, z floats (gift wrapping; boxes have few points).
std::vector<float> Outline(const NavMeshInput& input, std::size_t first, std::size_t last, float& low, float& high) {
    // first and last are positions in the obstacle index list, not vertex numbers. Corners shared
    // by triangles therefore appear several times: a box of 12 triangles gives 36 points. The
    // range must not be empty, since front() is read next.
    std::vector<Vector3> points;
    for (std::size_t i = first; i < last; ++i) points.push_back(input.vertices[input.obstacles[i]]);
    low = high = points.front().y;
    for (const Vector3& p : points) low = std::min(low, p.y), high = std::max(high, p.y);
    std::vector<float> hull;
    std::size_t start = 0;
    // The point with the smallest x, and the smallest z among equals, is sure to lie on the hull,
    // so the walk can begin there.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].x < points[start].x || (points[i].x == points[start].x && points[i].z < points[start].z)) start = i;
    std::size_t at = start;
    do {
        hull.insert(hull.end(), {points[at].x, points[at].y, points[at].z});
        std::size_t next = (at + 1) % points.size();
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Cross product in the x-z plane; a negative value means point i lies outside the edge
            // from at to next, so it becomes the new candidate. With at (0,0), next (1,1) and i
            // (1,0) it is 1*0 - 1*1 = -1, and next moves to (1,0). Collinear and coincident points
            // give 0 and change nothing.
            const float turn = (points[next].x - points[at].x) * (points[i].z - points[at].z) -
                               (points[next].z - points[at].z) * (points[i].x - points[at].x);
            if (turn < 0) next = i;
        }
        // The walk is over when it comes back to the index it began with. The size test, in floats
        // and so times three, bounds the loop at one hull entry per input point.
        at = next;
    } while (at != start && hull.size() < points.size() * 3);
    return hull;
}

/// Recast's solo-mesh pipeline over the input, with the engine's default settings; returns the tile's size.
int RecastSoloMesh(const NavMeshInput& input, const NavMeshBuildSettings& s) {
    const int nverts = static_cast<int>(input.vertices.size());
    // Recast reads the vertices as one packed float array, which holds only while Vector3 is
    // exactly x, y, z with no padding. The input needs at least one vertex.
    const float* verts = &input.vertices[0].x;
    // Walkable triangles go first, so that walkableTris can describe them as a prefix of the list.
    std::vector<int> tris(input.walkable.begin(), input.walkable.end());
    tris.insert(tris.end(), input.obstacles.begin(), input.obstacles.end());
    const int walkableTris = static_cast<int>(input.walkable.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid never grants the agent more
    // than its settings do. A radius of 0.5 on 0.2 cells is 2.5 and becomes 3; a climb of 0.4 on
    // 0.25 cells is 1.6 and becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells, while Recast wants its area: a side of 8
    // becomes 64 cells.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    // Only the prefix is tested for slope. The obstacle triangles behind it keep the null area,
    // yet are still rasterized below as solid matter.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), walkableTris, areas.data());
    rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb);
    // This filter can turn null spans walkable, so it runs before the two that only take
    // walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    // Erosion comes before the obstacle volumes are marked, so those volumes get no extra margin
    // of the agent's radius.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    for (std::size_t o = 0; o < input.obstacleShapes.size(); ++o) {
        // obstacleShapes holds where each obstacle starts in the index list; it ends at the next
        // start, or at the end of the list for the last one.
        const std::size_t last = o + 1 < input.obstacleShapes.size() ? input.obstacleShapes[o + 1] : input.obstacles.size();
        float low = 0, high = 0;
        const std::vector<float> hull = Outline(input, input.obstacleShapes[o], last, low, high);
        // Recast uses only x and z of the hull; low and high bound the volume vertically.
        rcMarkConvexPolyArea(&ctx, hull.data(), static_cast<int>(hull.size() / 3), low, high, RC_NULL_AREA, *chf);
    }
    if (s.partition == NavMeshPartition::Monotone) {
        rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    } else {
        // Watershed regions grow along the distance field, so it must exist first; the monotone
        // partition does without it.
        rcBuildDistanceField(&ctx, *chf);
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    }
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // The detail mesh samples its heights from the compact heightfield, which therefore cannot be
    // freed any earlier.
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // Detour's default query filter rejects polygons whose flags are all zero, so walkable ones
    // need a bit set.
    for (int i = 0; i < pmesh->npolys; ++i)
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = 1;

    std::vector<float> linkVerts, linkRadii;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDirs;
    std::vector<unsigned int> linkIds;
    for (const NavMeshLinkDesc& link : input.links) {
        linkVerts.insert(linkVerts.end(), {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
        linkRadii.push_back(link.radius);
        linkFlags.push_back(1);
        linkAreas.push_back(RC_WALKABLE_AREA);
        linkDirs.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkIds.push_back(link.userId);
    }
    // The parameters only point into the meshes and link vectors. dtCreateNavMeshData copies what
    // it needs into one block, after which the meshes can go.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(input.links.size());
    // These are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&params, &data, &size);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the block to the mesh, which releases it in dtFreeNavMesh.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return size;
}

void BM_RecastSoloMesh(benchmark::State& state) {
    TimeBuilds(state, [](const NavMeshInput& input, const NavMeshBuildSettings& settings) {
        return RecastSoloMesh(input, settings) > 0;
    });
}
BENCHMARK(BM_RecastSoloMesh)->Apply(BothPartitions);

}  // namespace
