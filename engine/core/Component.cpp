#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

namespace {

// The address sanitizer must see each component's memory come and go on its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Slots of 8 bytes' grain: a type that needs 16-byte alignment has a size that is a multiple of 16,
// so its slots keep that alignment within the 16-aligned slab.
constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargestPooled = 2048;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

// One free list per size; slabs are kept for the life of the process.
struct ComponentSlabs {
    FreeSlot* free[kLargestPooled / kGrain + 1] = {};

    void* Take(std::size_t size) {
        const std::size_t cls = (size + kGrain - 1) / kGrain;
        FreeSlot*& head = free[cls];
        if (!head) {
            const std::size_t bytes = cls * kGrain;
            auto* slab = static_cast<char*>(::operator new(kSlabBytes));
            // Handed out from the low end up, so components made one after another sit in order.
            for (std::size_t off = (kSlabBytes / bytes - 1) * bytes;; off -= bytes) {
                auto* slot = reinterpret_cast<FreeSlot*>(slab + off);
                slot->next = head;
                head = slot;
                if (off == 0) break;
            }
        }
        FreeSlot* slot = head;
        head = slot->next;
        return slot;
    }
    void Give(void* p, std::size_t size) {
        FreeSlot*& head = free[(size + kGrain - 1) / kGrain];
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = head;
        head = slot;
    }
};

ComponentSlabs& Slabs() {
    static auto* slabs = new ComponentSlabs(); // outlives every world, even static ones
    return *slabs;
}

} // namespace

// Kept out of line: where the sanitizer's build hands out ::operator new, a copy inlined beside a
// component's delete reads to GCC as a mismatched pair.
[[gnu::noinline]] void* Component::operator new(std::size_t size) {
    if (!kPooled || size > kLargestPooled) return ::operator new(size);
    return Slabs().Take(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size > kLargestPooled) return ::operator delete(p);
    Slabs().Give(p, size);
}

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
