#pragma once
// A built navigation mesh: one Detour tile with its query object, plus what
// the engine needs to know about the off-mesh links baked into it.
// Detour types stay behind forward declarations; only the navigation layer
// reaches them.

#include "platform/math/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace tethrix::platform {

/// Detour polygon reference (32-bit in our build).
using NavPolyRef = std::uint32_t;

struct NavMeshHit {
    Vector3 position;      ///< the nearest point on the mesh
    NavPolyRef poly = 0;
    bool overPoly = false; ///< the query point lies above or below the polygon (x/z inside it)
};

struct NavPathCorner {
    Vector3 position;
    NavPolyRef poly = 0;            ///< the polygon entered here (the link's own at a link start)
    bool offMeshLinkStart = false;  ///< an off-mesh link leaves from here towards the next corner
};

struct NavMeshPath {
    std::vector<NavPathCorner> corners;  ///< from the start to the end, both included
    bool complete = false;               ///< reaches the requested end, not just the nearest reachable point

    bool Found() const { return !corners.empty(); }
    /// Sum of the straight segments between the corners.
    float Length() const;
    bool CrossesOffMeshLink() const;
};

/// One off-mesh link as baked into the mesh.
struct NavMeshLinkInfo {
    NavPolyRef poly = 0;       ///< the link's own polygon
    Vector3 start, end;        ///< end points as snapped onto the mesh
    std::uint32_t userId = 0;  ///< as given to the builder
    bool bidirectional = true;
    bool connected = false;    ///< both ends landed on a polygon; otherwise no path uses it (and it stays off)
};

class NavMesh {
public:
    /// Polygon flags: every walkable polygon and every active link has kWalkFlag;
    /// a link switched off has none, which the default filter rejects.
    static constexpr std::uint16_t kWalkFlag = 1;

    NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query);  ///< takes ownership of both
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    int PolygonCount() const;
    const std::vector<NavMeshLinkInfo>& Links() const { return links_; }
    /// Lets paths use the link (or not); `index` into Links(). An unconnected link stays off.
    void SetLinkActive(std::size_t index, bool active);

    /// Nearest point of the mesh within `halfExtents` of `point`, or nothing.
    std::optional<NavMeshHit> FindNearest(const Vector3& point, const Vector3& halfExtents) const;
    /// True when `point` lies over a polygon whose surface is at most `maxHeight` away vertically.
    bool IsOnMesh(const Vector3& point, float maxHeight) const;
    /// Shortest path between the mesh points nearest to `from` and `to`; empty when either is off the mesh.
    NavMeshPath FindPath(const Vector3& from, const Vector3& to) const;
    /// The straight path from `start` to `end` through a corridor of polygons (start's first).
    NavMeshPath StraightPath(const Vector3& start, const Vector3& end, const NavPolyRef* polys, int count) const;

    dtNavMesh* Detour() const { return mesh_; }
    dtNavMeshQuery* Query() const { return query_; }

    /// Search box used to put path ends onto the mesh.
    static constexpr Vector3 kPathEndExtents{2.0f, 4.0f, 2.0f};
    /// Longest polygon corridor a path query returns.
    static constexpr int kMaxPathPolys = 512;

private:
    /// A link end may sit this much beyond the climb height from the mesh
    /// surface, which itself floats about a cell above the floor.
    static constexpr float kLandingSlack = 0.25f;

    void CollectLinks();

    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    std::vector<NavMeshLinkInfo> links_;
};

}  // namespace tethrix::platform
