#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layer names of the current world's physics settings (content/Config/physics.json).
class LayerMask {
public:
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

} // namespace engine
