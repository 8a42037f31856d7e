#pragma once

#include <string>

namespace engine::test {

// A 20 x 20 floor (top at y = 0, x and z from -10 to 10) with a 4 x 4 block cut out around
// (5, 0, 5), and a 6 x 6 island beyond a 3 m gap (z from 13 to 19).
inline std::string ArenaSurface(const std::string& name = "Ground") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "NavMeshSurface", "fields": {
        "boxes": [{"center": [0, -0.5, 0], "size": [20, 1, 20]}, {"center": [0, -0.5, 16], "size": [6, 1, 6]}],
        "obstacles": [{"center": [5, 1, 5], "size": [4, 2, 4]}]}}]})";
}

inline std::string Scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

} // namespace engine::test
