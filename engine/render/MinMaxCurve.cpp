/*
 * Draws particle settings and converts them between JSON and the constant or two-number form.
 */
#include "engine/render/MinMaxCurve.h"

#include "engine/reflect/ValueCodec.h"

namespace engine {

float MinMaxCurve::Evaluate(Random::Stream& random) const {
    // A constant takes no draw, so it leaves the stream's later values unchanged.
    if (mode == ParticleSystemCurveMode::Constant) return constantMax;
    return random.Range(constantMin, constantMax);
}

void JsonCodec<MinMaxCurve>::Read(const Json& j, MinMaxCurve& out, ReadContext& ctx) {
    if (j.is_number()) {
        float v = 0;
        size_t before = ctx.errors().size();
        ReadValue(j, v, ctx);
        // An unchanged error count means the number was read; otherwise out keeps its old value.
        if (ctx.errors().size() == before) out = MinMaxCurve(v);
        return;
    }
    static const char* names[] = {"min", "max"};
    float v[2] = {out.constantMin, out.constantMax};
    if (ReadFloatArray(j, v, 2, 2, names, ctx, "a number or [min, max]")) out = MinMaxCurve(v[0], v[1]);
}

Json JsonCodec<MinMaxCurve>::Write(const MinMaxCurve& c, WriteContext& ctx) {
    (void)ctx;
    if (c.mode == ParticleSystemCurveMode::Constant) return FloatToJson(c.constantMax);
    // Equal bounds still write as a pair: [2, 2] stays TwoConstants.
    return Json::array({FloatToJson(c.constantMin), FloatToJson(c.constantMax)});
}

} // namespace engine
