#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;

    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;

    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

// Blend interpolates between neighbouring keys; Fixed shows each key's value up to its time.
enum class GradientMode { Blend, Fixed };

// Colour over 0..1, with colour and alpha keyed separately.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Key times are clamped to 0..1 and sorted; keys with a NaN time are dropped.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // Time clamped to 0..1. Without colour keys the colour is white; without alpha keys alpha is 1.
    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colors; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas; }

    bool operator==(const Gradient&) const = default;

    GradientMode mode = GradientMode::Blend;

private:
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
};

} // namespace engine
