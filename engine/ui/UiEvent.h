#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/PersistentCall.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// What a UI element raises: the calls authored in content, then the listeners added by code, in
// order. A slider passes its value and a toggle its state; an authored call without an argument
// of its own gets that value (and may name an operation that takes none).
//   "onClick": [{"target": {"ref": "#hud"}, "component": "UIManager", "method": "Pause"}]
template <class... A> class UiEvent {
    static_assert(sizeof...(A) <= 1, "a UI event passes at most one value");

public:
    std::vector<PersistentCall> calls;

    void AddListener(std::function<void(A...)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(A... args) const {
        if constexpr (sizeof...(A) == 0)
            InvokeAll(calls);
        else
            InvokeAll(calls, ToArg(args...));
        // A listener may add listeners; those hear the next event, not this one.
        auto listeners = listeners_;
        for (const auto& listener : listeners)
            World::SafeCall(nullptr, "a UI listener", [&] { listener(args...); });
    }

    // The kind of value the event passes, for checking authored calls at load.
    static constexpr ArgKind kArgument = [] {
        if constexpr (sizeof...(A) == 0)
            return ArgKind::None;
        else
            return detail::ArgKindOf<A...>();
    }();

private:
    template <class V> static CallArg ToArg(V v) {
        return CallArg(std::in_place_type<std::remove_cvref_t<V>>, v);
    }

    std::vector<std::function<void(A...)>> listeners_;
};

} // namespace engine
