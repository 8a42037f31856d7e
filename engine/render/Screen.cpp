/*
 * Reads and changes the screen state kept in the current world's RenderWorld. With no world
 * running, reads give the defaults and changes are dropped.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderWorld.h"

namespace engine {

int Screen::width() {
    RenderWorld* r = RenderWorld::Current();
    return r ? r->screen.width : RenderWorld::kDefaultWidth;
}

int Screen::height() {
    RenderWorld* r = RenderWorld::Current();
    return r ? r->screen.height : RenderWorld::kDefaultHeight;
}

float Screen::dpi() {
    RenderWorld* r = RenderWorld::Current();
    return r ? r->screen.dpi : RenderWorld::kDefaultDpi;
}

void Screen::SetResolution(int width, int height) {
    if (RenderWorld* r = RenderWorld::Current()) {
        // A size of 0 × 600 is stored as 1 × 600.
        r->screen.width = std::max(width, 1);
        r->screen.height = std::max(height, 1);
    }
}

void Screen::SetDpi(float dpi) {
    // NaN, infinity, zero and negative values leave the previous dpi in place.
    if (RenderWorld* r = RenderWorld::Current())
        if (std::isfinite(dpi) && dpi > 0) r->screen.dpi = dpi;
}

} // namespace engine
