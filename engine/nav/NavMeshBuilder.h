#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class DetourMesh;

// World-space geometry and agent settings for one mesh build.
struct NavBuildInput {
    // Solid triangles (x, y, z per vertex; three indices per triangle); Recast keeps the tops an
    // agent can stand on.
    std::vector<float> vertices;
    std::vector<int> triangles;
    // Prisms that cut holes: a convex outline in x/z and a height range.
    struct Obstacle {
        std::vector<float> outline;
        float minY = 0, maxY = 0;
    };
    std::vector<Obstacle> obstacles;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;
    float voxelSize = 0; // 0 picks a third of the agent radius
};

// Runs Recast over the input and bakes the result into a Detour mesh.
class NavMeshBuilder {
public:
    // Null with a reason in error when nothing walkable comes out or a step fails.
    static std::unique_ptr<DetourMesh> Build(const NavBuildInput& input, std::string& error);
};

} // namespace engine
