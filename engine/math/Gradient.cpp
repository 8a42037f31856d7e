/*
 * Samples a colour and an alpha from two separate key lists and joins them into one result.
 * SetKeys puts both lists in time order, which the binary search in Sample needs. Sample serves
 * both lists, with small functions that read and mix the keyed property.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
template <typename Key> void Tidy(std::vector<Key>& keys) {
    // NaN would break the sort, while infinite times are kept and clamped to 0 or 1.
    std::erase_if(keys, [](const Key& k) { return std::isnan(k.time); });
    for (Key& k : keys) k.time = Mathf::Clamp01(k.time);
    // Keys with equal times all stay, in input order, and make a sharp step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Value of keyed property at t; get reads the property from a key, mix blends two values.
template <typename Key, typename Get, typename Mix>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Mix mix) {
    // First key at or after t: the right end of the blend, and the held value in Fixed mode.
    auto right = std::lower_bound(keys.begin(), keys.end(), t,
                                  [](const Key& k, float value) { return k.time < value; });
    // Past the last key its value holds. This needs a non-empty list, which Evaluate checks before
    // each call.
    if (right == keys.end()) return get(keys.back());
    if (mode == GradientMode::Fixed || right == keys.begin() || right->time == t) return get(*right);
    const Key& left = *(right - 1);
    // Here left.time < t < right->time, so the divisor is above zero: keys at 0.2 and 0.6 sampled
    // at 0.3 give a factor of 0.25.
    return mix(get(left), get(*right), (t - left.time) / (right->time - left.time));
}
} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colors = std::move(colorKeys);
    alphas = std::move(alphaKeys);
    Tidy(colors);
    Tidy(alphas);
}

Color Gradient::Evaluate(float time) const {
    float t = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
    Color c = Color::white();
    if (!colors.empty()) {
        c = Sample(
            colors, t, mode, [](const GradientColorKey& k) { return k.color; },
            [](Color a, Color b, float f) { return Color::LerpUnclamped(a, b, f); });
    }
    // Drops whatever alpha the colour keys carried; only the alpha keys decide it.
    c.a = 1.0f;
    if (!alphas.empty()) {
        c.a = Sample(
            alphas, t, mode, [](const GradientAlphaKey& k) { return k.alpha; },
            [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
    }
    return c;
}

} // namespace engine
