/*
 * Walks an object along a Detour path corridor and keeps its transform and its place on the mesh
 * in step. Planning requests and the per-frame step go through Sync first, which notices a lost
 * mesh or a foreign move, places the agent again and restores an interrupted path. Plans start at
 * the corridor's position, Follow loads them into the corridor, and Tick steers to the first
 * corner, moves the corridor and lets Apply write the transform. The corridor thus decides the
 * position; the transform is only checked against what Apply last wrote.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <DetourPathCorridor.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/DetourConvert.h"
#include "engine/nav/DetourMesh.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {
constexpr int kSteerCorners = 8;
constexpr int kMaxCorners = DetourMesh::kMaxPathPolygons;
// Closer than this to the end counts as there, whatever the stopping distance.
constexpr float kArrived = 0.01f;

float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}
} // namespace

struct NavMeshAgent::Motion {
    dtPathCorridor corridor;
    uint64_t meshId = 0;
    // Apply records the transform's version and position after its own writes; Sync takes a
    // difference as a move by other code.
    uint32_t writtenVersion = 0;
    Vector3 writtenPosition;
    bool placed = false;
    // A path cut short by its mesh going away is planned again once the agent is back on one.
    bool resume = false;
    // Read back from the corridor, so it is the end of the interrupted path rather than the target
    // first asked for.
    Vector3 resumeTarget;
    NavMeshPath scratch;
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];
    dtPolyRef polys[DetourMesh::kMaxPathPolygons];

    Motion() {
        corridor.init(DetourMesh::kMaxPathPolygons);
        // Sized for the longest path up front: planning a longer way than before, as a chase
        // does, needs no new memory.
        scratch.corners_.reserve(kMaxCorners);
        scratch.polygons_.reserve(DetourMesh::kMaxPathPolygons);
    }

    // Corners from the current position to the target, and the length through them.
    int Corners(DetourMesh& mesh, int maxCorners, float& length) {
        int n = corridor.findCorners(corners, cornerFlags, cornerPolys, maxCorners, &mesh.query(),
                                     &mesh.filter());
        // A full buffer that stops short of the end would make the length too small, so the
        // corners are found again with the largest buffer. That call has maxCorners equal to
        // kMaxCorners and cannot recurse further.
        if (n == maxCorners && maxCorners < kMaxCorners && !(cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
            return Corners(mesh, kMaxCorners, length);
        length = 0;
        Vector3 from = FromDt(corridor.getPos());
        for (int i = 0; i < n; ++i) {
            Vector3 c = FromDt(corners + 3 * i);
            length += (c - from).magnitude();
            from = c;
        }
        return n;
    }
};

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

NavMeshAgent::NavMeshAgent() : motion_(std::make_unique<Motion>()) {}
// Defined here because unique_ptr needs the complete Motion type to destroy it.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    nav_ = &NavWorld::For(gameObject().world());
    nav_->AddAgent(*this);
    // Meshes still waiting for their build (a scene being loaded) place the agent once built.
    Sync(false);
}

// Clearing the place and the resume flag means a later OnEnable starts afresh where the object
// then stands, without the old path.
void NavMeshAgent::OnDisable() {
    if (nav_) nav_->RemoveAgent(*this);
    Unplace();
    motion_->resume = false;
    velocity_ = {};
}

Vector3 NavMeshAgent::Feet() const {
    return transform().position() - Vector3::up() * (std::isfinite(baseOffset) ? baseOffset : 0.0f);
}

// Half extents with a floor of 0.1 per axis; the defaults, radius 0.5 and height 2, give (1, 2,
// 1).
Vector3 NavMeshAgent::SearchExtents() const {
    float r = Positive(radius, 0.5f), h = Positive(height, 2);
    return {std::max(2 * r, 0.1f), std::max(h, 0.1f), std::max(2 * r, 0.1f)};
}

// The mesh is looked up by id each time and no pointer is kept, so a mesh that was rebuilt shows
// up as null.
DetourMesh* NavMeshAgent::CurrentMesh() const {
    return motion_->placed && nav_ ? nav_->FindMesh(motion_->meshId) : nullptr;
}

// Velocity is left alone: Sync places the agent again within the same call and it keeps its speed.
// Callers that want it at rest clear velocity_ themselves.
void NavMeshAgent::Unplace() {
    motion_->placed = false;
    motion_->meshId = 0;
    hasPath_ = false;
}

DetourMesh* NavMeshAgent::Place(Vector3 feet) {
    NavLocation loc;
    DetourMesh* mesh = nav_->Locate(feet, SearchExtents(), loc);
    if (!mesh) return nullptr;
    Motion& m = *motion_;
    // Position and target both become this point, so the corridor starts out without a way to go.
    m.corridor.reset(loc.ref, ToDt(loc.point));
    m.meshId = mesh->id();
    m.placed = true;
    warned_ = false;
    // A dt of 0 snaps the object onto the mesh without turning it.
    Apply(loc.point, 0);
    return mesh;
}

void NavMeshAgent::WarnOffMesh() {
    if (warned_) return;
    warned_ = true;
    Vector3 p = Feet(), e = SearchExtents();
    char where[160];
    std::snprintf(where, sizeof where, "none lies within %g across and %g up or down of (%g, %g, %g)", e.x,
                  e.y, p.x, p.y, p.z);
    Log::Warning("NavMeshAgent on '" + gameObject().name + "' is not on a navigation mesh: " + where +
                 "; it stays where it is until a mesh is there or it is warped onto one");
}

bool NavMeshAgent::Usable(const char* operation) {
    if (isActiveAndEnabled() && nav_) {
        nav_->BuildPending();
        return true;
    }
    // Unlike warned_, which Place clears, this flag is not reset here, so repeated calls on a
    // disabled agent log one line.
    if (!warnedDisabled_) {
        warnedDisabled_ = true;
        Log::Warning("NavMeshAgent on '" + gameObject().name + "': " + operation +
                     " needs an enabled agent on an active object");
    }
    return false;
}

// Brings the agent's place on the mesh up to date with its transform and the meshes that exist.
DetourMesh* NavMeshAgent::Sync(bool warn) {
    Motion& m = *motion_;
    DetourMesh* mesh = CurrentMesh();
    if (m.placed && !mesh) {
        // The mesh was rebuilt or went away: find the new one and carry on toward the same end.
        if (hasPath_) {
            // Has to be saved before Unplace, which clears hasPath_. If no mesh is found yet, the
            // flag stays set for a later Sync.
            m.resume = true;
            m.resumeTarget = FromDt(m.corridor.getTarget());
        }
        Unplace();
    }
    // Has to come before the version test below, or turning the object from outside would drop its
    // path and plan it again.
    if (mesh && transform().version() != m.writtenVersion && transform().position() == m.writtenPosition)
        m.writtenVersion = transform().version(); // only turned
    if (mesh && transform().version() != m.writtenVersion) {
        // Moved by someone else: stand where the mesh is under the new pose.
        if (hasPath_) {
            m.resume = true;
            m.resumeTarget = FromDt(m.corridor.getTarget());
        }
        Unplace();
        mesh = nullptr;
    }
    if (!mesh) {
        mesh = nav_ ? Place(Feet()) : nullptr;
        if (!mesh) {
            if (warn) WarnOffMesh();
            return nullptr;
        }
    }
    if (m.resume) {
        m.resume = false;
        Plan(*mesh, m.resumeTarget, m.scratch);
        if (m.scratch.status() != NavMeshPathStatus::PathInvalid) {
            // The saved target is where the earlier path ended, so a new plan to it may well be
            // complete. A path that was partial stays marked partial, since the target first asked
            // for is still not reached.
            NavMeshPathStatus before = pathStatus_;
            Follow(m.scratch);
            if (before == NavMeshPathStatus::PathPartial) pathStatus_ = before;
        }
    }
    return mesh;
}

// Needs a placed agent, as the start comes from the corridor and not from the transform; callers
// run Sync first.
void NavMeshAgent::Plan(DetourMesh& mesh, Vector3 target, NavMeshPath& out) {
    const dtPathCorridor& c = motion_->corridor;
    NavLocation start{c.getFirstPoly(), FromDt(c.getPos())};
    mesh.PlanPath(start, target, SearchExtents(), out);
}

// Joins the path at the polygon the agent stands on: with polygons A, B, C, D and the agent in C,
// the corridor receives C, D. If that polygon is not on the path, it returns false and changes
// nothing.
bool NavMeshAgent::Follow(const NavMeshPath& path) {
    Motion& m = *motion_;
    const dtPolyRef first = m.corridor.getFirstPoly();
    const size_t n = std::min(path.polygons_.size(), static_cast<size_t>(DetourMesh::kMaxPathPolygons));
    size_t k = 0;
    while (k < n && ToDtRef(path.polygons_[k]) != first) ++k;
    if (k == n) return false;
    for (size_t i = k; i < n; ++i) m.polys[i - k] = ToDtRef(path.polygons_[i]);
    // setCorridor replaces the target and polygons but keeps the position, so the first polygon
    // given must be the one that holds it.
    m.corridor.setCorridor(ToDt(path.end_), m.polys, static_cast<int>(n - k));
    hasPath_ = true;
    pathStatus_ = path.status_;
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!Usable("SetDestination") || !target.IsFinite()) return false;
    DetourMesh* mesh = Sync(true);
    if (!mesh) return false;
    Motion& m = *motion_;
    // Planned into scratch, so an invalid result leaves the path being followed as it is.
    Plan(*mesh, target, m.scratch);
    if (m.scratch.status() == NavMeshPathStatus::PathInvalid) return false;
    m.resume = false;
    return Follow(m.scratch);
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    path.ClearCorners();
    if (!Usable("CalculatePath") || !target.IsFinite()) return false;
    DetourMesh* mesh = Sync(true);
    if (!mesh) return false;
    Plan(*mesh, target, path);
    return path.status() != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!Usable("SetPath")) return false;
    if (path.status() == NavMeshPathStatus::PathInvalid || path.polygons_.empty()) return false;
    DetourMesh* mesh = Sync(true);
    // Polygon refs have meaning only on the mesh they were planned on.
    if (!mesh || path.meshId_ != mesh->id()) return false;
    Motion& m = *motion_;
    m.resume = false;
    if (Follow(path)) return true;
    // The agent has left the path's first polygon since it was planned: plan again to its end.
    Plan(*mesh, path.end_, m.scratch);
    if (m.scratch.status() == NavMeshPathStatus::PathInvalid || !Follow(m.scratch)) return false;
    if (path.status() == NavMeshPathStatus::PathPartial) pathStatus_ = NavMeshPathStatus::PathPartial;
    return true;
}

void NavMeshAgent::ResetPath() {
    Motion& m = *motion_;
    m.resume = false;
    // With the target set to the agent's own position, destination() reports where it stands.
    // Velocity is kept, so Tick brakes it.
    if (m.placed) m.corridor.reset(m.corridor.getFirstPoly(), m.corridor.getPos());
    hasPath_ = false;
    pathStatus_ = NavMeshPathStatus::PathComplete;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!Usable("Warp") || !position.IsFinite()) return false;
    Motion& m = *motion_;
    // The old place is given up before the search, so a failed warp leaves the agent off the mesh
    // until a later Sync places it.
    Unplace();
    m.resume = false;
    velocity_ = {};
    pathStatus_ = NavMeshPathStatus::PathComplete;
    return Place(position) != nullptr;
}

bool NavMeshAgent::isOnNavMesh() const {
    return isActiveAndEnabled() && CurrentMesh() != nullptr;
}

float NavMeshAgent::remainingDistance() const {
    DetourMesh* mesh = CurrentMesh();
    if (!mesh) return std::numeric_limits<float>::infinity();
    float length = 0;
    motion_->Corners(*mesh, kMaxCorners, length);
    return length;
}

Vector3 NavMeshAgent::destination() const {
    if (!CurrentMesh()) return Feet();
    return FromDt(motion_->corridor.getTarget());
}

void NavMeshAgent::Apply(Vector3 feet, float dt) {
    Transform& t = transform();
    Vector3 pos = feet + Vector3::up() * (std::isfinite(baseOffset) ? baseOffset : 0.0f);
    // Skipping equal positions keeps a resting agent from touching its transform every frame.
    if (t.position() != pos) t.SetPosition(pos);
    motion_->writtenPosition = t.position();
    // The vertical part is dropped so the object stays upright on slopes.
    Vector3 flat{velocity_.x, 0, velocity_.z};
    if (updateRotation && dt > 0 && flat.sqrMagnitude() > 1e-6f) {
        // The largest turn for this step in degrees: 120 per second over 0.02 s allows 2.4.
        float turn = std::isfinite(angularSpeed) ? std::max(angularSpeed, 0.0f) * dt : 0.0f;
        Quaternion want = Quaternion::LookRotation(flat);
        Quaternion now = t.rotation();
        Quaternion next = Quaternion::RotateTowards(now, want, turn);
        if (!(next == now)) t.SetRotation(next);
    }
    // Taken after both writes; otherwise the agent's own rotation would change the version and
    // cost an extra check in Sync.
    motion_->writtenVersion = t.version();
}

void NavMeshAgent::Tick(float dt) {
    DetourMesh* mesh = Sync(true);
    if (!mesh) {
        velocity_ = {};
        return;
    }
    // Written this way to catch NaN as well as zero, since the velocity below is divided by dt.
    if (!(dt > 0)) return;
    Motion& m = *motion_;
    const Vector3 pos = FromDt(m.corridor.getPos());
    const float accel = std::isfinite(acceleration) ? std::max(acceleration, 0.0f) : 0.0f;
    const float top = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    const float stop = std::isfinite(stoppingDistance) ? std::max(stoppingDistance, 0.0f) : 0.0f;

    Vector3 desired;
    Vector3 end;
    bool steeringAtEnd = false;
    if (hasPath_) {
        float remaining = 0;
        int n = m.Corners(*mesh, kSteerCorners, remaining);
        if (n == 0 || remaining <= std::max(stop, kArrived)) {
            // The corridor keeps its target, so destination() still reports the end. At
            // acceleration 8 the squared limit below is 0.32, about 0.57 units per second; a
            // faster agent goes on braking over the next frames.
            hasPath_ = false;
            // Braked in on the approach, it is slow enough here to stop within a step: it does so
            // at once rather than creep past the end.
            if (velocity_.sqrMagnitude() <= 4 * accel * kArrived) velocity_ = {};
        } else if (!isStopped) {
            Vector3 corner = FromDt(m.corners);
            steeringAtEnd = (m.cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
            end = corner;
            // The fastest speed from which this frame's step still leaves room to brake to rest
            // where the stopping distance begins.
            float room = std::max(remaining - stop, 0.0f);
            // Solves v * dt + v * v / (2 * accel) = room for v. With accel 8, dt 0.02 and room 0.5
            // this gives about 2.67: the step covers 0.053 and braking the other 0.447.
            float braking = std::sqrt(accel * accel * dt * dt + 2 * accel * room) - accel * dt;
            desired = (corner - pos).normalized() * std::min(top, braking);
        }
    }
    // Without a path, or while stopped, desired is zero and this same line does the braking.
    Vector3 v = Vector3::MoveTowards(velocity_, desired, accel * dt);
    Vector3 step = v * dt;
    // Only the last corner limits the step; at corners on the way the corridor keeps the move on
    // the mesh.
    if (steeringAtEnd) {
        Vector3 toEnd = end - pos;
        if (step.sqrMagnitude() > toEnd.sqrMagnitude()) step = toEnd;
    }
    Vector3 moved = pos;
    if (step.sqrMagnitude() > 1e-12f) {
        // movePosition slides along the surface and updates the corridor's first polygons. When it
        // fails the place is given up, and the next Sync searches for one.
        if (!m.corridor.movePosition(ToDt(pos + step), &mesh->query(), &mesh->filter())) {
            Unplace();
            velocity_ = {};
            return;
        }
        moved = FromDt(m.corridor.getPos());
    }
    // Uses the distance really covered, so an agent held by a mesh edge loses speed. Set before
    // Apply, which turns the object toward it.
    velocity_ = (moved - pos) / dt;
    if (velocity_.sqrMagnitude() < 1e-8f) velocity_ = {};
    Apply(moved, dt);
}

} // namespace engine
