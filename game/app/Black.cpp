#include "game/app/Black.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void Black::Reflect(engine::TypeBuilder<Black>& t) {
    t.Method("BlackOut", &Black::BlackOut);
}

void Black::BlackOut() {
    ++blackOuts;
}

} // namespace game
