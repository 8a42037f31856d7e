#pragma once

#include "engine/core/Random.h"
#include "engine/reflect/JsonFwd.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant, TwoConstants };

// A particle setting that is one number or drawn between two. In content a number or [min, max].
// For a constant, constantMin and constantMax are both that number.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constantMin = 0;
    float constantMax = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    float constant() const { return constantMax; }
    // The constant, or a value drawn from the stream between the two.
    float Evaluate(Random::Stream& random) const;
};

template <> struct JsonCodec<MinMaxCurve> {
    static void Read(const Json& j, MinMaxCurve& out, ReadContext& ctx);
    static Json Write(const MinMaxCurve& c, WriteContext& ctx);
};

} // namespace engine
