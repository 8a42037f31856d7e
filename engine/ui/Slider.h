#pragma once

#include "engine/core/TypeIdentity.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A value between minValue and maxValue (whole numbers when asked); every change of the value
// raises onValueChanged with the new value, unless it is set without notifying.
//   {"type": "Slider", "fields": {"value": 0.5, "onValueChanged": [{"target": {"ref": "#hud"},
//    "component": "UIManager", "method": "MusicSliderValueChanged"}]}}
class Slider : public Selectable {
public:
    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // The bounds and rounding apply to the value at once, and notify when they change it.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);

    float value() const;
    // Clamped to the bounds; raises onValueChanged only when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Where the value lies between the bounds, 0 to 1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    static void Reflect(TypeBuilder<Slider>& t);

private:
    float Fit(float value) const;
    void Set(float value, bool notify);
    void Refit(float before);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

} // namespace engine
