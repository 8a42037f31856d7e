/*
 * Makes random version 4 UUIDs with libuuid, as 36 lowercase characters without the terminator.
 */
#include "engine/platform/LibUuidSource.h"

#include <uuid/uuid.h>

namespace engine {

std::string LibUuidSource::NewV4() {
    uuid_t id;
    uuid_generate_random(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return std::string(text, 36);
}

} // namespace engine
