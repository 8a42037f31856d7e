/*
 * Turns a surface's boxes, polygons and obstacles into world-space triangles and cutting prisms,
 * then has them baked into the surface's own mesh. BuildNavMesh checks the agent settings, passes
 * each entry through a Gatherer that fills one NavBuildInput, and stops before the builder if no
 * triangle came out. An entry that cannot be used is logged and left out while the rest still
 * count. Enabling only registers the surface with NavWorld, which builds it later while
 * buildPending_ is set. Disabling unregisters it but keeps the mesh, so enabling it again needs no
 * new build.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/DetourConvert.h"
#include "engine/nav/DetourMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavMeshBox::Reflect(TypeBuilder<NavMeshBox>& t) {
    t.Field("center", &NavMeshBox::center)
        .Field("size", &NavMeshBox::size)
        .Field("rotation", &NavMeshBox::rotation);
}

void NavMeshPolygon::Reflect(TypeBuilder<NavMeshPolygon>& t) {
    t.Field("points", &NavMeshPolygon::points);
}

// Exposes the settings and the two calls by name; mesh_ and buildPending_ stay out because they
// are results of a build, not input to it.
void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("boxes", &NavMeshSurface::boxes)
        .Field("polygons", &NavMeshSurface::polygons)
        .Field("obstacles", &NavMeshSurface::obstacles)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("voxelSize", &NavMeshSurface::voxelSize)
        .Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
        .Method("RemoveData", &NavMeshSurface::RemoveData);
}

namespace {

// %g prints six significant digits at most, so three floats with their punctuation fit easily in
// 96 characters.
std::string Show(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

// Gathers the surface's content in world space, reporting each unusable entry by its place.
class Gatherer {
public:
    Gatherer(const NavMeshSurface& s, NavBuildInput& out) : s_(s), t_(s.transform()), out_(out) {}

    void Box(const NavMeshBox& b, const std::string& where) {
        Vector3 c[8];
        if (!Corners(b, where, c)) return;
        // The average of the corners lies inside the box, so Triangle can use it to tell which way
        // is out, even when the object's transform mirrors the box.
        Vector3 mid;
        for (const Vector3& p : c) mid += p / 8.0f;
        // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
        static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                            {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        // Each row lists a face's corners in order around its rim, so cutting along f[0] to f[2]
        // gives two triangles that cover it, twelve for the whole box.
        for (const auto& f : faces) {
            Triangle(c[f[0]], c[f[1]], c[f[2]], mid);
            Triangle(c[f[0]], c[f[2]], c[f[3]], mid);
        }
    }

    void Polygon(const NavMeshPolygon& p, const std::string& where) {
        if (p.points.size() < 3) return Skip(where, "has fewer than 3 points");
        // All points are converted and checked before the first triangle is added, so a rejected
        // polygon leaves nothing behind in the output.
        std::vector<Vector3> w;
        w.reserve(p.points.size());
        for (const Vector3& local : p.points) {
            Vector3 q = t_.TransformPoint(local);
            if (!q.IsFinite()) return Skip(where, "has a point that is not a finite number");
            w.push_back(q);
        }
        // Convex in x/z, one winding throughout; a fan then covers exactly the outline.
        float area = 0;
        // 0 until the first real turn fixes the winding; either winding is accepted, since
        // Triangle orients the result.
        int sign = 0;
        const size_t n = w.size();
        for (size_t i = 0; i < n; ++i) {
            Vector3 a = w[i], b = w[(i + 1) % n], c = w[(i + 2) % n];
            // Sums to twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) in x/z
            // gives 2.
            area += a.x * b.z - b.x * a.z;
            float turn = (b.x - a.x) * (c.z - b.z) - (b.z - a.z) * (c.x - b.x);
            // Points on a straight edge and repeated points hardly turn and say nothing about the
            // winding, so they are allowed.
            if (std::fabs(turn) < 1e-9f) continue;
            int s = turn > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return Skip(where, "is not convex");
            sign = s;
        }
        // Catches outlines that stand upright or lie on one line, whose turns were all skipped
        // above.
        if (std::fabs(area) < 1e-6f) return Skip(where, "has no area seen from above");
        // The reference point is far above the floor, so Triangle with towards set makes the
        // normals point up. A fan from the first point gives n - 2 triangles, for example 3 for a
        // pentagon.
        Vector3 above = w[0] + Vector3::up() * 1e4f;
        for (size_t i = 1; i + 1 < n; ++i) Triangle(w[0], w[i], w[i + 1], above, true);
    }

    void Obstacle(const NavMeshBox& b, const std::string& where) {
        Vector3 c[8];
        if (!Corners(b, where, c)) return;
        NavBuildInput::Obstacle o;
        // The height range spans all eight corners, so a tilted box cuts as an upright prism as
        // tall as its highest and lowest points.
        o.minY = c[0].y;
        o.maxY = c[0].y;
        for (const Vector3& p : c) {
            o.minY = std::min(o.minY, p.y);
            o.maxY = std::max(o.maxY, p.y);
        }
        // A box resting on the ground cuts that ground, even a step's height below its base.
        o.minY -= std::max(s_.agentMaxClimb, 0.0f);
        for (const Vector3& p : Hull(c)) AppendDt(o.outline, p);
        // Three floats per point make 9 the size of a triangle; a box flattened to a line or a
        // point by its transform has fewer.
        if (o.outline.size() < 9) return Skip(where, "has no area seen from above");
        out_.obstacles.push_back(std::move(o));
    }

    // Counts the entries left out; BuildNavMesh uses it to choose the reason it logs when nothing
    // remains.
    int skipped = 0;

private:
    // Writes the eight world corners into c. On false the reason is already logged and c may be
    // only partly filled, so callers just return.
    bool Corners(const NavMeshBox& b, const std::string& where, Vector3 (&c)[8]) {
        if (!b.center.IsFinite() || !b.size.IsFinite() || !b.rotation.IsFinite()) {
            Skip(where, "has a value that is not a finite number");
            return false;
        }
        if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) {
            Skip(where, "has the size " + Show(b.size) + "; every side must be above 0");
            return false;
        }
        // The box's own rotation turns it about its centre; the object's transform applies
        // afterwards.
        Quaternion r = Quaternion::Euler(b.rotation);
        Vector3 h = b.size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // With size (2, 4, 6), corner 5 (binary 101) is (1, -2, 3) before rotation.
            Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            c[i] = t_.TransformPoint(b.center + r * local);
            // Finite inputs can still overflow once scaled and moved by the transform, so the
            // results are tested too.
            if (!c[i].IsFinite()) {
                Skip(where, "lands outside finite space under the object's transform");
                return false;
            }
        }
        return true;
    }

    // Winds the triangle so that its normal points away from inside (or toward it, for floors
    // given with a point above them), as Recast judges slope by the winding.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 ref, bool towards = false) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        // The cross product is as long as twice the area, so this drops slivers below about
        // 0.0000005 square units, which have no dependable normal. They do not count as skipped.
        if (n.sqrMagnitude() < 1e-12f) return;
        Vector3 out = (a + b + c) / 3.0f - ref;
        float d = Vector3::Dot(n, out);
        if (towards ? d > 0 : d < 0) std::swap(b, c);
        // Must be taken before the vertices are appended. Triangles share no vertices: with three
        // already stored there are 27 floats, so the next starts at index 9.
        int base = static_cast<int>(out_.vertices.size() / 3);
        for (Vector3 p : {a, b, c}) AppendDt(out_.vertices, p);
        out_.triangles.insert(out_.triangles.end(), {base, base + 1, base + 2});
    }

    // Convex outline of the corners seen from above, by the monotone chain method: sort by x then
    // z, build one side going forward and the other coming back.
    static std::vector<Vector3> Hull(const Vector3 (&c)[8]) {
        std::vector<Vector3> pts(c, c + 8);
        std::sort(pts.begin(), pts.end(),
                  [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
        // Positive for a turn to one side, 0 for points in line. Popping at 0 as well removes
        // duplicates, so the eight corners of an upright box, which coincide in pairs, leave four.
        auto cross = [](Vector3 o, Vector3 a, Vector3 b) {
            return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
        };
        // The forward pass leaves at most 8 points and the way back adds at most 7, so 16 slots
        // are enough.
        std::vector<Vector3> hull(16);
        size_t k = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
            hull[k++] = pts[i];
        }
        // The last sorted point already ends the first chain, so this starts one before it; lower
        // stops the popping from eating into that chain.
        for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
            hull[k++] = pts[i];
        }
        // The way back ends on the starting point again, so the repeat is dropped.
        hull.resize(k > 1 ? k - 1 : k);
        return hull;
    }

    void Skip(const std::string& where, const std::string& what) {
        ++skipped;
        Log::Error("NavMeshSurface on '" + s_.gameObject().name + "': " + where + " " + what +
                   "; it is left out");
    }

    const NavMeshSurface& s_;
    const Transform& t_;
    NavBuildInput& out_;
};

} // namespace

// Both are defined here because destroying the unique_ptr needs the full DetourMesh type, which
// the header only declares.
NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::OnEnable() {
    NavWorld::For(gameObject().world()).AddSurface(*this);
}

void NavMeshSurface::OnDisable() {
    // GetSystem may give null, and a world without a NavWorld has no list to leave; For would
    // create one just for that.
    if (NavWorld* nw = gameObject().world().GetSystem<NavWorld>()) nw->RemoveSurface(*this);
}

int NavMeshSurface::navMeshPolygonCount() const {
    return mesh_ ? mesh_->polygonCount() : 0;
}

// Clearing the flag also cancels a build still waiting, so the mesh stays away until BuildNavMesh
// is called.
void NavMeshSurface::RemoveData() {
    mesh_.reset();
    buildPending_ = false;
}

bool NavMeshSurface::BuildNavMesh() {
    // Cleared before anything can fail, so a surface that cannot be built is not retried every
    // frame. The old mesh goes too, so a failed build leaves none.
    buildPending_ = false;
    mesh_.reset();
    const std::string who = "NavMeshSurface on '" + gameObject().name + "'";
    // Not-a-number makes every comparison false and would pass the range checks below, so it is
    // tested separately.
    auto bad = [](float v) { return !std::isfinite(v); };
    if (bad(agentRadius) || agentRadius <= 0 || bad(agentHeight) || agentHeight <= 0 || bad(agentMaxClimb) ||
        agentMaxClimb < 0 || bad(agentMaxSlope) || agentMaxSlope < 0 || agentMaxSlope >= 90 ||
        bad(voxelSize) || voxelSize < 0) {
        Log::Error(who +
                   " has no navigation mesh: agentRadius and agentHeight must be above 0, agentMaxClimb "
                   "at least 0, agentMaxSlope from 0 up to 90 and voxelSize at least 0");
        return false;
    }
    NavBuildInput input;
    input.agentRadius = agentRadius;
    input.agentHeight = agentHeight;
    input.agentMaxClimb = agentMaxClimb;
    input.agentMaxSlope = agentMaxSlope;
    input.voxelSize = voxelSize;
    Gatherer g(*this, input);
    for (size_t i = 0; i < boxes.size(); ++i) g.Box(boxes[i], "boxes[" + std::to_string(i) + "]");
    for (size_t i = 0; i < polygons.size(); ++i)
        g.Polygon(polygons[i], "polygons[" + std::to_string(i) + "]");
    for (size_t i = 0; i < obstacles.size(); ++i)
        g.Obstacle(obstacles[i], "obstacles[" + std::to_string(i) + "]");
    // Obstacles only cut and add no triangles, so a surface with nothing else ends here.
    if (input.triangles.empty()) {
        Log::Error(
            who + " has no navigation mesh: no walkable area (" +
            (g.skipped ? "none of its boxes and polygons could be used)" : "it has no boxes or polygons)"));
        return false;
    }
    std::string error;
    mesh_ = NavMeshBuilder::Build(input, error);
    if (!mesh_) {
        Log::Error(who + " has no navigation mesh: " + error);
        return false;
    }
    return true;
}

} // namespace engine
