// The browser has no libuuid; the few calls the engine makes, on the browser's own random source
// (this header is on the include path of the browser build only).
#pragma once

#include <cstdio>
#include <unistd.h>

typedef unsigned char uuid_t[16];

inline void uuid_generate_random(uuid_t out) {
    getentropy(out, 16);
    // Version 4, variant 1 (RFC 4122).
    out[6] = static_cast<unsigned char>((out[6] & 0x0f) | 0x40);
    out[8] = static_cast<unsigned char>((out[8] & 0x3f) | 0x80);
}

inline void uuid_unparse_lower(const uuid_t id, char* out) {
    std::snprintf(out, 37, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", id[0],
                  id[1], id[2], id[3], id[4], id[5], id[6], id[7], id[8], id[9], id[10], id[11], id[12],
                  id[13], id[14], id[15]);
}
