#include "engine/platform/SequenceUuidSource.h"

#include <cstdio>

namespace engine {

std::string SequenceUuidSource::NewV4() {
    const uint64_t n = next++;
    // The counter fills the last group and the digits after the version and variant nibbles.
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4%03llx-8%03llx-%012llx",
                  static_cast<unsigned long long>((n >> 60) & 0xf),
                  static_cast<unsigned long long>((n >> 48) & 0xfff),
                  static_cast<unsigned long long>(n & 0xffffffffffffULL));
    return std::string(text, 36);
}

} // namespace engine
