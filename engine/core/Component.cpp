#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    gameObject_->world().OnEnabledChanged(*this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("Cannot start a routine on '" + name() + "': the object is inactive");
        return {};
    }
    return gameObject_->world().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine routine) {
    gameObject_->world().routines().Stop(this, routine);
}
void Component::StopAllCoroutines() {
    gameObject_->world().routines().StopAll(this);
}

bool Component::Invoke(std::string_view method, float delay) {
    World& w = gameObject_->world();
    return w.delayedCalls().Schedule(*this, method, w.time().time, delay, 0, false);
}

bool Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    World& w = gameObject_->world();
    return w.delayedCalls().Schedule(*this, method, w.time().time, delay, repeatRate, true);
}

void Component::CancelInvoke() {
    gameObject_->world().delayedCalls().Cancel(*this);
}
void Component::CancelInvoke(std::string_view method) {
    gameObject_->world().delayedCalls().Cancel(*this, method);
}
bool Component::IsInvoking(std::string_view method) const {
    return gameObject_->world().delayedCalls().IsPending(*this, method);
}
bool Component::IsInvoking() const {
    return gameObject_->world().delayedCalls().IsPending(*this);
}

} // namespace engine
