#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/packages/TweenHandle.h"
#include "engine/packages/TweenPlugin.h"

namespace engine {

class Material;
class Renderer;

// A running tween: one value moving from where it is when the tween starts (after its delay) to an
// end value over a duration, on the current world's frame loop. Eases default to OutQuad.
// Tweens advance in game time in the tween phase of the frame (after the animators, before
// LateUpdate); a tween made during Update already moves in that frame.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : TweenHandle(id) {}

    Tween& SetEase(Ease ease);
    // Progress through a curve over 0..1 instead of an ease.
    Tween& SetEase(const AnimationCurve& curve);
    // The end value is added to the start value.
    Tween& SetRelative(bool relative = true);

    // Wraps a value plugin in a new tween on the current world; the target is the object whose
    // destruction ends the tween quietly (may be null).
    static Tween Make(Object* target, std::unique_ptr<TweenPlugin> plugin, float duration);
};

Tween TweenScale(Transform& target, Vector3 to, float duration);
Tween TweenScale(Transform& target, float to, float duration);
// World position.
Tween TweenMove(Transform& target, Vector3 to, float duration);
Tween TweenLocalMove(Transform& target, Vector3 to, float duration);
// Turns by degrees about an axis (of the object itself, or of the world): 360 is one full turn, and
// loops with Restart or Incremental keep turning.
Tween TweenRotateBy(Transform& target, Vector3 axis, float degrees, float duration,
                    Space space = Space::Self);

// The colour of a renderer's own material (made on first use, so others sharing it keep theirs).
Tween TweenColor(Renderer& target, Color to, float duration);
// A material's main colour, or a colour property ("_EmissionColor"); dies quietly once nobody
// else holds the material.
Tween TweenColor(const std::shared_ptr<Material>& material, Color to, float duration,
                 std::string_view property = {});
// Any colour through a getter and a setter; target is what the colour belongs to.
Tween TweenColor(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                 float duration);

// Any float, Vector2, Vector3 or Color through a getter and a setter.
template <class T>
Tween TweenValue(Object* target, std::function<T()> getter, std::function<void(T)> setter, T to,
                 float duration) {
    return Tween::Make(
        target, std::unique_ptr<TweenPlugin>(MakeValuePlugin(std::move(getter), std::move(setter), to)),
        duration);
}

// Every tween and sequence whose target (or link) is this object; how many there were.
int KillTweens(const Object& target, bool complete = false);

} // namespace engine
