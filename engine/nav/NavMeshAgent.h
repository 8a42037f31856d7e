#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class DetourMesh;
class NavWorld;

// Walks its object over a navigation mesh toward a destination: it speeds up and brakes at
// `acceleration`, never faster than `speed`, comes to rest `stoppingDistance` short of the end
// and turns toward its motion. It moves in game time, after Update (see NavWorld), and its
// velocity is the distance it really covered over the frame.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;         // units per second
    float angularSpeed = 120;   // degrees per second
    float acceleration = 8;     // units per second squared, for speeding up and braking
    float stoppingDistance = 0; // arrives once the rest of the path is this short
    float radius = 0.5f;        // with height, sizes the box searched to find the mesh under a point
    float height = 2;
    float baseOffset = 0; // the object's pivot sits this far above the mesh
    bool updateRotation = true;
    bool isStopped = false; // brakes to a stop and waits; the path is kept

    NavMeshAgent();
    ~NavMeshAgent() override;

    void OnEnable() override;
    void OnDisable() override;

    // Plans from where the agent stands and follows the result. True for a complete or partial
    // path; false (and the agent carries on as before) for a target that is not a finite point
    // or an agent that is disabled or off the mesh.
    bool SetDestination(Vector3 target);
    // Plans without moving; the path can be handed to SetPath. True for a complete or partial path.
    bool CalculatePath(Vector3 target, NavMeshPath& path);
    // Follows a path planned on the mesh the agent stands on.
    bool SetPath(const NavMeshPath& path);
    // Drops the path; the agent brakes to a stop where it is.
    void ResetPath();
    // Moves the agent at once to the mesh point nearest position, without a path.
    bool Warp(Vector3 position);

    Vector3 velocity() const { return velocity_; }
    bool isOnNavMesh() const;
    // True while the agent is on its way; false once it has arrived or has no path.
    bool hasPath() const { return hasPath_; }
    // Along the path; infinite while the agent is off the mesh.
    float remainingDistance() const;
    // The end of the path set last, on the mesh; after ResetPath (or off the mesh) where it stands.
    Vector3 destination() const;
    // Of the path set last; complete when the agent has none.
    NavMeshPathStatus pathStatus() const { return pathStatus_; }

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

private:
    friend class NavWorld;
    struct Motion;

    void Tick(float dt);
    DetourMesh* Sync(bool warn);
    DetourMesh* Place(Vector3 feet);
    DetourMesh* CurrentMesh() const;
    void Unplace();
    bool Follow(const NavMeshPath& path);
    void Plan(DetourMesh& mesh, Vector3 target, NavMeshPath& out);
    void Apply(Vector3 feet, float dt);
    Vector3 Feet() const;
    Vector3 SearchExtents() const;
    bool Usable(const char* operation);
    void WarnOffMesh();

    std::unique_ptr<Motion> motion_;
    NavWorld* nav_ = nullptr;
    Vector3 velocity_;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathComplete;
    bool hasPath_ = false;
    bool warned_ = false;
    int32_t slot_ = -1;
    bool warnedDisabled_ = false;
};

} // namespace engine
