#pragma once

#include <cstdint>

// The baseline of a component's Update: a virtual call on a plain object. A named namespace
// rather than an anonymous one, so that the compiler cannot see every override and turn the
// loop into direct calls.
namespace bench_raw {

struct RawBase {
    virtual ~RawBase() = default;
    virtual void Update() = 0;
};

struct RawTicker : RawBase {
    int64_t ticks = 0;
    void Update() override { ++ticks; }
};

// The same with room for an engine component's header in front of its counter.
struct RawComponentSizedTicker : RawBase {
    char header[56];
    int64_t ticks = 0;
    void Update() override { ++ticks; }
};

} // namespace bench_raw
