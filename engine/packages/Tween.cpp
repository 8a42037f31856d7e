/*
 * Creates the ready-made tweens and applies their settings. Each factory wraps the reading and
 * writing of one value in a plugin, and Make hands it to a new core in the current world's
 * TweenWorld; the returned Tween is built from the core's id. Setters look the core up again and
 * do nothing when it isn't found. A plugin's Capture must come before Apply, which works from the
 * captured start value.
 */
#include "engine/packages/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/packages/TweenWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Turns by a number of degrees about an axis, on top of the rotation it started from.
class RotateByPlugin final : public TweenPlugin {
public:
    RotateByPlugin(Transform& t, Vector3 axis, float degrees, Space space)
        : target_(t), axis_(axis), degrees_(degrees), space_(space) {}
    void Capture(bool) override {
        from_ = space_ == Space::Self ? target_->localRotation() : target_->rotation();
    }
    void Apply(float eased, int loops) override {
        if (loops == 0 && eased == 0) return Set(from_);
        // The angle counts finished loops too: 90 degrees at loop 2, eased 0.5, gives 225.
        // Starting from from_ each time keeps rounding errors from piling up.
        Quaternion turn = Quaternion::AngleAxis(degrees_ * (static_cast<float>(loops) + eased), axis_);
        // Multiplying on the right turns about the object's own axis, on the left about the
        // world's.
        Set(space_ == Space::Self ? from_ * turn : turn * from_);
    }

private:
    void Set(Quaternion q) {
        if (space_ == Space::Self)
            target_->SetLocalRotation(q);
        else
            target_->SetRotation(q);
    }
    Ref<Transform> target_;
    Vector3 axis_;
    float degrees_;
    Space space_;
    Quaternion from_;
};

// Holds the material weakly, so a tween doesn't keep it alive; Alive turns false once the last
// owner lets go.
class MaterialColorPlugin final : public TweenPlugin {
public:
    MaterialColorPlugin(const std::shared_ptr<Material>& m, std::string property, Color end)
        : material_(m), property_(std::move(property)), end_(end) {}
    void Capture(bool relative) override {
        from_ = Get();
        to_ = relative ? from_ + end_ : end_;
    }
    void Apply(float eased, int loops) override {
        // The ends are written as stored, because from_ + (to_ - from_) can miss to_ by a rounding
        // error.
        if (loops == 0 && eased == 1) return Set(to_);
        if (loops == 0 && eased == 0) return Set(from_);
        // Past loops add the whole change again: from 0.2 to 0.5 at loop 1, eased 0.5, a channel
        // reaches 0.65.
        Set(from_ + (to_ - from_) * (static_cast<float>(loops) + eased));
    }
    bool Alive() const override { return !material_.expired(); }

private:
    Color Get() const {
        auto m = material_.lock();
        if (!m) return {};
        return property_.empty() ? m->color : m->GetColor(property_);
    }
    void Set(Color c) {
        auto m = material_.lock();
        if (!m) return;
        if (property_.empty())
            m->color = c;
        else
            m->SetColor(property_, c);
    }
    std::weak_ptr<Material> material_;
    std::string property_;
    Color end_, from_, to_;
};

// Negative, infinite and not-a-number durations become 0 with a warning, so Make never stores one
// in a core.
float CheckedDuration(float duration) {
    if (std::isfinite(duration) && duration >= 0) return duration;
    Log::Warning("Tween: a duration of " + NumberText(duration) + " s plays as 0");
    return 0;
}
} // namespace

Tween Tween::Make(Object* target, std::unique_ptr<TweenPlugin> plugin, float duration) {
    TweenCore& c = TweenWorld::For(World::Current()).Create(false);
    if (target) {
        c.target = target->handle();
        c.targetOwner = TweenWorld::OwnerOf(*target);
    }
    c.plugin = std::move(plugin);
    c.duration = CheckedDuration(duration);
    return Tween(c.id);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Core()) {
        c->ease = ease;
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    // The curve is copied, so later edits to the caller's one don't reach the tween.
    if (TweenCore* c = Core()) c->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Core(); c && !c->started) c->relative = relative;
    return *this;
}

Tween TweenScale(Transform& target, Vector3 to, float duration) {
    // The lambdas run after this call has returned, so they hold a Ref by value.
    Ref<Transform> t(target);
    return Tween::Make(&target,
                       std::unique_ptr<TweenPlugin>(MakeValuePlugin(
                           [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to)),
                       duration);
}

Tween TweenScale(Transform& target, float to, float duration) {
    return TweenScale(target, Vector3{to, to, to}, duration);
}

Tween TweenMove(Transform& target, Vector3 to, float duration) {
    Ref<Transform> t(target);
    return Tween::Make(&target,
                       std::unique_ptr<TweenPlugin>(MakeValuePlugin(
                           [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to)),
                       duration);
}

Tween TweenLocalMove(Transform& target, Vector3 to, float duration) {
    Ref<Transform> t(target);
    return Tween::Make(
        &target,
        std::unique_ptr<TweenPlugin>(MakeValuePlugin([t] { return t->localPosition(); },
                                                     [t](Vector3 v) { t->SetLocalPosition(v); }, to)),
        duration);
}

Tween TweenRotateBy(Transform& target, Vector3 axis, float degrees, float duration, Space space) {
    // Written as a negated test so that a not-a-number axis fails as well as a zero one.
    if (!(axis.sqrMagnitude() > 0) || !std::isfinite(degrees)) {
        Log::Warning("Tween: TweenRotateBy needs an axis and a finite angle; it turns by 0");
        // The direction doesn't matter at 0 degrees, but the axis is still normalized below and so
        // needs a length.
        axis = Vector3::up();
        degrees = 0;
    }
    return Tween::Make(&target, std::make_unique<RotateByPlugin>(target, axis.normalized(), degrees, space),
                       duration);
}

Tween TweenColor(Renderer& target, Color to, float duration) {
    Ref<Renderer> r(target);
    // The material is looked up at every read and write, so one swapped in mid-tween gets the
    // colour from then on.
    return Tween::Make(
        &target,
        std::unique_ptr<TweenPlugin>(MakeValuePlugin([r] { return r->material()->color; },
                                                     [r](Color c) { r->material()->color = c; }, to)),
        duration);
}

Tween TweenColor(const std::shared_ptr<Material>& material, Color to, float duration,
                 std::string_view property) {
    if (!material) {
        Log::Warning("Tween: TweenColor on no material");
        return Tween();
    }
    // No Object stands behind a bare material, so the plugin's Alive has to report its end.
    return Tween::Make(nullptr, std::make_unique<MaterialColorPlugin>(material, std::string(property), to),
                       duration);
}

Tween TweenColor(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                 float duration) {
    if (!getter || !setter) {
        Log::Warning("Tween: TweenColor needs a getter and a setter");
        return Tween();
    }
    return TweenValue<Color>(target, std::move(getter), std::move(setter), to, duration);
}

int KillTweens(const Object& target, bool complete) {
    // With no tween world there is nothing to kill, and the count is 0.
    TweenWorld* r = TweenWorld::Find();
    return r ? r->KillTweensOf(target.handle(), complete) : 0;
}

} // namespace engine
