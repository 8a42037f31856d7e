/*
 * Keeps a slider's value within its bounds and tells listeners when it changes. Setters of the
 * value go through Set, setters of the bounds and rounding through Refit; both store what Fit
 * returns and compare it with the value read before the change.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/UiEventCodec.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Slider::Fit(float value) const {
    // Sorted, so bounds given the other way round still clamp. In 0 to 10, 12.3 becomes 10, and
    // with whole numbers 3.6 becomes 4.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float v = Mathf::Clamp(std::isfinite(value) ? value : lo, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::value() const {
    return Fit(value_);
}

void Slider::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;
    float before = this->value();
    value_ = Fit(value);
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Refit(float before) {
    value_ = Fit(value_);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float value) {
    if (!std::isfinite(value)) return;
    float before = this->value();
    minValue_ = value;
    Refit(before);
}

void Slider::SetMaxValue(float value) {
    if (!std::isfinite(value)) return;
    float before = this->value();
    maxValue_ = value;
    Refit(before);
}

void Slider::SetWholeNumbers(bool whole) {
    float before = value();
    wholeNumbers_ = whole;
    Refit(before);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float t) {
    // Takes the bounds unsorted: from 10 to 0, a t of 0.25 gives 7.5.
    SetValue(Mathf::Lerp(minValue_, maxValue_, t));
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

} // namespace engine
