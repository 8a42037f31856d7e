/*
 * Turns triangles and obstacle outlines into a single-tile Detour mesh. Build voxelises the
 * geometry with Recast, filters and erodes the walkable cells, traces them into polygons, and
 * packs these into Detour data for a mesh and its query object. Each stage reads the one before,
 * so their order is fixed; a failure fills the error text and returns null. Owned frees the Recast
 * stages on every return, while the Detour objects are freed by hand until DetourMesh takes them
 * over.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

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

// Releases a Recast object with its own free function on scope exit. It may hold null after a
// failed allocation, so test it before dereferencing.
template <class T, void (*Free)(T*)> struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() {
        if (p) Free(p);
    }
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

std::unique_ptr<DetourMesh> NavMeshBuilder::Build(const NavBuildInput& in, std::string& error) {
    const int vertexCount = static_cast<int>(in.vertices.size() / 3);
    const int triangleCount = static_cast<int>(in.triangles.size() / 3);
    if (triangleCount == 0) {
        error = "no walkable area (there is no geometry)";
        return nullptr;
    }
    // Without a voxel size, three cells span the agent's radius: 0.75 gives cells 0.25 wide and
    // 0.125 high.
    const float cs = in.voxelSize > 0 ? in.voxelSize : in.agentRadius / 3;
    const float ch = cs * 0.5f;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = std::clamp(in.agentMaxSlope, 0.0f, 89.9f);
    // Converted to cells with rounding that favours clearance: height and radius up, climb down.
    // With cells of 0.25 by 0.125, a height of 1.8 becomes 15, a climb of 0.4 becomes 3 and a
    // radius of 0.6 becomes 3. Recast needs a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(in.agentHeight / ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(in.agentMaxClimb / ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(in.agentRadius / cs)));
    // Twelve world units in cells, so 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12 / cs);
    cfg.maxSimplificationError = 1.3f;
    // Small enough to keep a narrow ledge, large enough to drop voxel noise.
    cfg.minRegionArea = 4;
    // Counted in cells: at a cell size of 0.25, regions below 25 square units are merged into
    // neighbours where possible.
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    rcCalcBounds(in.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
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
        return nullptr;
    }
    // Recast stores span heights in a limited number of bits, so the vertical range has to fit in
    // cells of ch.
    if ((cfg.bmax[1] - cfg.bmin[1]) / ch >= RC_SPAN_MAX_HEIGHT) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "the geometry is too tall for a voxel size of %g", cs);
        error = buf;
        return nullptr;
    }

    BuildContext ctx;
    auto fail = [&](const char* step) -> std::unique_ptr<DetourMesh> {
        error = std::string("Recast could not ") + step;
        if (!ctx.errors.empty()) error += " (" + ctx.errors + ")";
        return nullptr;
    };

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
        return fail("make the height field");
    // Marking sets only triangles within the slope limit and leaves the rest at null. Steep ones
    // are still rasterised, so they block the way without being walkable.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), vertexCount,
                            in.triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, in.vertices.data(), vertexCount, in.triangles.data(), areas.data(),
                              triangleCount, *solid, cfg.walkableClimb))
        return fail("rasterise the geometry");
    // The order matters: low obstacles within the climb become walkable first, then ledges and
    // spans with too little headroom are taken out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact the height field");
    // Holes are cut before erosion, so agents keep their radius away from obstacles too.
    for (const auto& o : in.obstacles)
        rcMarkConvexPolyArea(&ctx, o.outline.data(), static_cast<int>(o.outline.size() / 3), o.minY, o.maxY,
                             RC_NULL_AREA, *chf);
    // Shrinks the area by the agent's radius, so that its centre may stand anywhere on the mesh.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode the walkable area");
    // rcBuildRegions grows its regions from this field, so it has to exist first. The 0 passed
    // there is the border size, as one tile has no neighbours.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("build the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("build regions");

    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("trace contours");
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("build polygons");
    if (poly->npolys == 0) {
        error = "no walkable area (every box and polygon is too steep, too narrow for the agent or "
                "covered by obstacles)";
        return nullptr;
    }
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("build the detail mesh");
    // A default dtQueryFilter rejects polygons whose flags are 0, so walkable ones need a bit set
    // to be found at all.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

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
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour could not take the polygons (" + std::to_string(poly->nverts) +
                " vertices; at most 65535 fit in one mesh)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the mesh the owner of data once init succeeds. Until then it belongs
    // to this function, so the failure branch frees both.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "Detour could not load the mesh";
        return nullptr;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The mesh owns data by now, so freeing the mesh releases it too. The 2048 limits the nodes a
    // search may use.
    if (!query || dtStatusFailed(query->init(mesh, 2048))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        error = "Detour could not make a query object";
        return nullptr;
    }
    // Half extents: a radius of 0.5 and a height of 2 give (1, 2, 1).
    Vector3 extents{in.agentRadius * 2, in.agentHeight, in.agentRadius * 2};
    return std::make_unique<DetourMesh>(mesh, query, FromDt(poly->bmin), FromDt(poly->bmax), extents,
                                        poly->npolys);
}

} // namespace engine
