/*
 * Copies everything but the dashes, so 36 characters become 32; nothing is validated.
 */
#include "engine/platform/UuidSource.h"

namespace engine {

std::string UuidSource::ToCompact(std::string_view canonical) {
    std::string out;
    out.reserve(32);
    for (char c : canonical)
        if (c != '-') out += c;
    return out;
}

} // namespace engine
