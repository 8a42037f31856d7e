/*
 * Computes the easing curves. EvaluateEase settles both ends and not-a-number itself, then Raw
 * applies the formula for a t strictly between 0 and 1. Several formulas miss 0 or 1 slightly at
 * their ends, so callers must go through EvaluateEase.
 */
#include "engine/packages/Ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// How far the back eases pull past the ends: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas that meet at height 1. As 7.5625 is 2.75 squared, the first reaches exactly 1 at
// t = 1 / 2.75; the later ones bottom out at 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float OutElastic(float t) {
    // A quarter period of shift makes the sine -1 at t = 0, so the curve starts at 0. At t = 1 it
    // gives about 1.0005, not 1.
    const float s = kElasticPeriod / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
}

float Raw(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump; the other InOut cases join
        // there too.
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        // Maps the second half to -1..0: t = 0.75 gives u = -0.5 and a result of 0.9375.
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8 * t * t * t * t;
        float u = t - 1;
        return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1;
        return 1 + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16 * t * t * t * t * t;
        float u = t - 1;
        return 1 + 16 * u * u * u * u * u;
    }
    case Ease::InExpo:
        // Would give about 0.001 at t = 0, which EvaluateEase never passes in.
        return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc:
        // The root needs t no greater than 1; beyond that it would be not-a-number.
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
        float u = t - 1;
        return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
        float u = 2 * t - 2;
        return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case Ease::InElastic:
        // An In curve is its Out curve turned half round: 1 - Out(1 - t). InOut puts a half-size
        // In before a half-size Out.
        return 1 - OutElastic(1 - t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return t < 0.5f ? 0.5f * (1 - OutElastic(1 - 2 * t)) : 0.5f * OutElastic(2 * t - 1) + 0.5f;
    case Ease::InBack:
        return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, so the larger factor keeps the overshoot near 0.1.
        const float s = kBack * 1.525f;
        if (t < 0.5f) {
            float u = 2 * t;
            return 0.5f * u * u * ((s + 1) * u - s);
        }
        float u = 2 * t - 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    case Ease::Count:
        break;
    }
    // Count and values outside the enum fall back to linear.
    return t;
}
} // namespace

float EvaluateEase(Ease ease, float t) {
    // Written as a negation because t <= 0 is false for not-a-number and would let it through.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Raw(ease, t);
}

std::span<const EnumName> NamesOf(Ease) {
    // The order must follow the enum. The table is static, so the returned span stays valid.
    static constexpr auto names = NumberedNames(
        {"Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
         "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
         "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
         "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
         "InBounce",  "OutBounce",  "InOutBounce"});
    // Catches a missing or extra name, but not two in swapped order.
    static_assert(names.size() == static_cast<size_t>(Ease::Count));
    return names;
}

const char* EaseName(Ease ease) {
    return NameOf(ease);
}

} // namespace engine
