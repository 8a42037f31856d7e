#pragma once

#include <string>
#include <string_view>

namespace engine {

// Source of random (version 4) UUIDs, in the canonical 36-character lowercase form.
class UuidSource {
public:
    virtual ~UuidSource() = default;
    virtual std::string NewV4() = 0;

    // The same id as 32 hex digits without dashes (the "N" form).
    std::string NewV4Compact() { return ToCompact(NewV4()); }
    static std::string ToCompact(std::string_view canonical);
};

} // namespace engine
