#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/reflect/JsonFwd.h"

namespace engine {

class ContentDatabase;
class ReadContext;
struct ContentError;

// What content/Config/physics.json configures: gravity, layer names, which layers collide, and
// whether queries see triggers. The format is written down in docs/engine.md (Physics).
struct PhysicsSettings {
    static constexpr int kLayerCount = 32;
    static constexpr const char* kConfigName = "physics";
    // m/s². About a hundred times the Earth's: no game falls faster, and far stronger pulls send
    // the bodies' motion past what a float holds within a few steps.
    static constexpr float kMaxGravity = 1000;

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::array<std::string, kLayerCount> layerNames;
    // Bit j of collisionMasks[i]: layer i collides with layer j. Always symmetric.
    std::array<uint32_t, kLayerCount> collisionMasks;

    PhysicsSettings();

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // -1 for a name no layer has.
    int NameToLayer(std::string_view name) const;

    // Reads a physics.json document over the defaults; false (with the reasons in ctx) when any
    // member is wrong, and then nothing of the file is taken.
    //   {"gravity": [0, -9.81, 0], "queriesHitTriggers": true,
    //    "layers": {"0": "Default", "8": "Player", ...},
    //    "collisionMatrix": {"8": "11111111 11111111 10111111 11111111", ...}}
    // A matrix row has one '1' (collides) or '0' per layer, from layer 0; rows left out are all '1'.
    bool Read(const Json& j, ReadContext& ctx);

    // Why a gravity cannot be used (not finite, or stronger than kMaxGravity), or nothing.
    static std::string GravityProblem(Vector3 gravity);

    // Config/physics.json of the content over the defaults. The defaults when there is no such
    // file; also when it does not read, with the errors naming the file and the JSON path. The
    // game plays with what this gives and `zuno check` reports its errors.
    static PhysicsSettings Load(ContentDatabase& content, std::vector<ContentError>& errors);
};

} // namespace engine
