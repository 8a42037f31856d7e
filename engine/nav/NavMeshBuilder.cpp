#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include "engine/nav/DetourConvert.h"
#include "engine/nav/DetourMesh.h"

namespace engine {

namespace {

// Recast and Detour allocate through the C++ heap like the rest of the engine, so that one hook
// sees (and one tool tracks) every allocation of a frame. Set before main, before any mesh exists.
template <class Hint> void* Allocate(size_t size, Hint) {
    // Returns null instead of throwing, because Recast and Detour report failed allocations by
    // checking for null.
    return ::operator new(size, std::nothrow);
}
void Free(void* p) {
    ::operator delete(p);
}
// The constant exists for the side effect of its initialiser. Allocation and release are replaced
// together, since a block must be freed by the heap it came from.
const bool kOnTheEngineHeap = [] {
    rcAllocSetCustom(Allocate<rcAllocHint>, Free);
    dtAllocSetCustom(Allocate<dtAllocHint>, Free);
    return true;
}();

// Keeps Recast's own error lines, so a failed build says which step gave up.
class BuildContext : public rcContext {
public:
    // Logging has to be on for doLog to be called; the timers are not used.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<size_t>(std::max(0, len)));
    }
};

template <class T, void (*Free)(T*)> struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() {
        if (p) Free(p);
    }
    Owned(Owned&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// The grid is one tile; past this the build would take seconds and the mesh would overflow
// Detour's 16-bit vertex indices long before.
constexpr int kMaxCellsPerSide = 4096;
// Stricter than the side limit alone: 4096 x 2048 cells just fit, 4096 x 4096 do not.
constexpr long long kMaxCells = 8ll * 1024 * 1024;

} // namespace

namespace {

using Heightfield = Owned<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = Owned<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = Owned<rcContourSet, rcFreeContourSet>;
using PolyMesh = Owned<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = Owned<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Cell sizes from the agent, the grid over the geometry's bounds; false with a reason when the grid
// would be too large or too tall for the cells.
bool Configure(const NavBuildInput& in, rcConfig& cfg, std::string& error) {
    const float cs = in.voxelSize > 0 ? in.voxelSize : in.agentRadius / 3;
    const float ch = cs * 0.5f;
    cfg = rcConfig{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = std::clamp(in.agentMaxSlope, 0.0f, 89.9f);
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(in.agentHeight / ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(in.agentMaxClimb / ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(in.agentRadius / cs)));
    cfg.maxEdgeLen = static_cast<int>(12 / cs);
    cfg.maxSimplificationError = 1.3f;
    // Small enough to keep a narrow ledge, large enough to drop voxel noise.
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    rcCalcBounds(in.vertices.data(), static_cast<int>(in.vertices.size() / 3), cfg.bmin, cfg.bmax);
    // Recast rounds walkable tops up to the next cell. With the cells lined up on world heights
    // (and nudged a hair upward) a floor authored at a multiple of the cell height, such as 0,
    // comes out at its own height rather than a cell above it.
    cfg.bmin[1] = (std::floor(cfg.bmin[1] / ch) - 1) * ch + ch * 1e-3f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxCellsPerSide || cfg.height > kMaxCellsPerSide ||
        static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "the area is too large for a voxel size of %g (%d x %d cells)", cs,
                      cfg.width, cfg.height);
        error = std::string(buf) + "; raise voxelSize or split the surface";
        return false;
    }
    if ((cfg.bmax[1] - cfg.bmin[1]) / ch >= RC_SPAN_MAX_HEIGHT) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "the geometry is too tall for a voxel size of %g", cs);
        error = buf;
        return false;
    }
    return true;
}

// One Recast stage after another; the first that gives up names itself in the error.
class Stages {
public:
    Stages(const NavBuildInput& in, const rcConfig& cfg, std::string& error)
        : in_(in), cfg_(cfg), error_(error) {}

    // The walkable voxels: triangles rasterised, low obstacles and ledges filtered, obstacles cut
    // out, eroded by the agent's radius and split into regions.
    CompactHeightfield Voxelise() {
        const int vertexCount = static_cast<int>(in_.vertices.size() / 3);
        const int triangleCount = static_cast<int>(in_.triangles.size() / 3);
        Heightfield solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx_, *solid, cfg_.width, cfg_.height, cfg_.bmin, cfg_.bmax,
                                           cfg_.cs, cfg_.ch))
            return Fail<CompactHeightfield>("make the height field");
        std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx_, cfg_.walkableSlopeAngle, in_.vertices.data(), vertexCount,
                                in_.triangles.data(), triangleCount, areas.data());
        if (!rcRasterizeTriangles(&ctx_, in_.vertices.data(), vertexCount, in_.triangles.data(), areas.data(),
                                  triangleCount, *solid, cfg_.walkableClimb))
            return Fail<CompactHeightfield>("rasterise the geometry");
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg_.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg_.walkableHeight, *solid);

        CompactHeightfield chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *solid, *chf))
            return Fail<CompactHeightfield>("compact the height field");
        // Holes are cut before erosion, so agents keep their radius away from obstacles too.
        for (const auto& o : in_.obstacles)
            rcMarkConvexPolyArea(&ctx_, o.outline.data(), static_cast<int>(o.outline.size() / 3), o.minY,
                                 o.maxY, RC_NULL_AREA, *chf);
        if (!rcErodeWalkableArea(&ctx_, cfg_.walkableRadius, *chf))
            return Fail<CompactHeightfield>("erode the walkable area");
        if (!rcBuildDistanceField(&ctx_, *chf)) return Fail<CompactHeightfield>("build the distance field");
        if (!rcBuildRegions(&ctx_, *chf, 0, cfg_.minRegionArea, cfg_.mergeRegionArea))
            return Fail<CompactHeightfield>("build regions");
        return chf;
    }

    // The regions' outlines as polygons, walkable ones flagged for queries.
    PolyMesh Polygons(rcCompactHeightfield& chf) {
        ContourSet contours(rcAllocContourSet());
        if (!contours ||
            !rcBuildContours(&ctx_, chf, cfg_.maxSimplificationError, cfg_.maxEdgeLen, *contours))
            return Fail<PolyMesh>("trace contours");
        PolyMesh poly(rcAllocPolyMesh());
        if (!poly || !rcBuildPolyMesh(&ctx_, *contours, cfg_.maxVertsPerPoly, *poly))
            return Fail<PolyMesh>("build polygons");
        if (poly->npolys == 0) {
            error_ = "no walkable area (every box and polygon is too steep, too narrow for the agent or "
                     "covered by obstacles)";
            return PolyMesh(nullptr);
        }
        for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        return poly;
    }

    PolyMeshDetail Detail(const rcPolyMesh& poly, const rcCompactHeightfield& chf) {
        PolyMeshDetail detail(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&ctx_, poly, chf, cfg_.detailSampleDist,
                                              cfg_.detailSampleMaxError, *detail))
            return Fail<PolyMeshDetail>("build the detail mesh");
        return detail;
    }

private:
    template <class T> T Fail(const char* step) {
        error_ = std::string("Recast could not ") + step;
        if (!ctx_.errors.empty()) error_ += " (" + ctx_.errors + ")";
        return T(nullptr);
    }

    const NavBuildInput& in_;
    const rcConfig& cfg_;
    std::string& error_;
    BuildContext ctx_;
};

// Bakes Recast's polygons into a Detour mesh with a query object for the agents.
std::unique_ptr<DetourMesh> Bake(const NavBuildInput& in, const rcConfig& cfg, const rcPolyMesh& poly,
                                 const rcPolyMeshDetail& detail, std::string& error) {
    dtNavMeshCreateParams params{};
    params.verts = poly.verts;
    params.vertCount = poly.nverts;
    params.polys = poly.polys;
    params.polyAreas = poly.areas;
    params.polyFlags = poly.flags;
    params.polyCount = poly.npolys;
    params.nvp = poly.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentMaxClimb;
    rcVcopy(params.bmin, poly.bmin);
    rcVcopy(params.bmax, poly.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour could not take the polygons (" + std::to_string(poly.nverts) +
                " vertices; at most 65535 fit in one mesh)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "Detour could not load the mesh";
        return nullptr;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, 2048))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        error = "Detour could not make a query object";
        return nullptr;
    }
    Vector3 extents{in.agentRadius * 2, in.agentHeight, in.agentRadius * 2};
    return std::make_unique<DetourMesh>(mesh, query, FromDt(poly.bmin), FromDt(poly.bmax), extents,
                                        poly.npolys);
}

} // namespace

std::unique_ptr<DetourMesh> NavMeshBuilder::Build(const NavBuildInput& in, std::string& error) {
    if (in.triangles.size() < 3) {
        error = "no walkable area (there is no geometry)";
        return nullptr;
    }
    rcConfig cfg;
    if (!Configure(in, cfg, error)) return nullptr;
    Stages stages(in, cfg, error);
    CompactHeightfield chf = stages.Voxelise();
    if (!chf) return nullptr;
    PolyMesh poly = stages.Polygons(*chf);
    if (!poly) return nullptr;
    PolyMeshDetail detail = stages.Detail(*poly, *chf);
    if (!detail) return nullptr;
    return Bake(in, cfg, *poly, *detail, error);
}

} // namespace engine
