#pragma once

#include <cstdint>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/math/Vector3.h"

namespace engine {

// The one place where engine math meets Detour's float triples and polygon references.
struct DtVec {
    float v[3];
    operator float*() { return v; }
    operator const float*() const { return v; }
};

inline DtVec ToDt(Vector3 p) {
    return {{p.x, p.y, p.z}};
}

inline Vector3 FromDt(const float* v) {
    return {v[0], v[1], v[2]};
}

// Recast takes vertex lists as flat float arrays.
inline void AppendDt(std::vector<float>& out, Vector3 p) {
    out.insert(out.end(), {p.x, p.y, p.z});
}

static_assert(sizeof(dtPolyRef) <= sizeof(uint64_t), "polygon references are kept as 64-bit numbers");

inline uint64_t FromDtRef(dtPolyRef ref) {
    return static_cast<uint64_t>(ref);
}

inline dtPolyRef ToDtRef(uint64_t ref) {
    return static_cast<dtPolyRef>(ref);
}

} // namespace engine
