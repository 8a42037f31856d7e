#pragma once

#include <string>

namespace engine {

// A scene every object belongs to: the loaded one, or the one of objects kept across loads.
struct Scene {
    std::string name;
    int handle = 0;
    bool isLoaded = false;
};

} // namespace engine
