/*
 * Folds the state of a world into one 64-bit number, by writing objects and components as JSON
 * text and mixing that text in byte by byte. The order of objects and components counts, so the
 * same content in another order normally gives another hash.
 */
#include "engine/reflect/StateHash.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

uint64_t StateHash(const World& world) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const std::string& s) {
        for (unsigned char ch : s) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        // Ends each string with a byte that UTF-8 text never contains, so that "ab" then "c" is
        // mixed differently from "a" then "bc".
        h ^= 0xff;
        h *= 1099511628211ull;
    };
    WriteContext ctx;
    for (const auto& go : world.objects()) {
        const Transform& t = go->transform();
        Json j = {{"name", go->name},
                  {"tag", go->tag},
                  {"layer", go->layer()},
                  {"active", go->activeSelf()},
                  {"p", WriteValue(t.localPosition(), ctx)},
                  {"r", WriteValue(t.localRotation(), ctx)},
                  {"s", WriteValue(t.localScale(), ctx)}};
        mix(j.dump());
        for (Component* c : go->components()) {
            // The pose is already in the object's own record above.
            if (c == &go->transform()) continue;
            mix(c->type().name + (c->enabled() ? "+" : "-"));
            if (c->type().fromComponent)
                mix(WriteRecordFields(c->type(), c->type().fromComponent(c), ctx).dump());
        }
    }
    return h;
}

} // namespace engine
