#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// A layer of the UI: what lies under the object draws, and takes presses, above every element of
// a lower sortingOrder, wherever the objects sit in the hierarchy (the fade over the menu, the
// level-end panels over a level's own HUD). Elements under no canvas are on order 0; within one
// order the hierarchy's order holds.
//   {"type": "Canvas", "fields": {"sortingOrder": 100}}
class Canvas : public Component {
public:
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<Canvas>& t);
};

} // namespace engine
