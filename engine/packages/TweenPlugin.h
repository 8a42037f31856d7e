#pragma once

#include <utility>

namespace engine {

// What a tween changes. Capture reads the start value when the tween starts (after its delay);
// Apply writes the value for an eased progress, plus whole loops already added (Incremental loops).
// Progress 0 with no loops writes the start value exactly, 1 the end value exactly.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    virtual void Capture(bool relative) = 0;
    virtual void Apply(float eased, int loops) = 0;
    // False once what the tween writes to is gone; the tween then dies quietly.
    virtual bool Alive() const { return true; }
};

// A value read and written through two callables: float, Vector2, Vector3 or Color.
template <class T, class Getter, class Setter> class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(Getter get, Setter set, T end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void Capture(bool relative) override {
        from_ = get_();
        to_ = relative ? from_ + end_ : end_;
    }
    void Apply(float eased, int loops) override {
        if (loops == 0 && eased == 1)
            set_(to_);
        else if (loops == 0 && eased == 0)
            set_(from_);
        else
            set_(from_ + (to_ - from_) * (static_cast<float>(loops) + eased));
    }

private:
    Getter get_;
    Setter set_;
    T end_, from_{}, to_{};
};

template <class T, class Getter, class Setter> auto MakeValuePlugin(Getter get, Setter set, T end) {
    return new ValuePlugin<T, Getter, Setter>(std::move(get), std::move(set), end);
}

} // namespace engine
