#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

// A list of handlers, each bound to the component that added it. A handler whose owner is gone
// is dropped instead of called, so a forgotten Remove never calls into a dead object. Handlers
// added while the event is raised wait for the next raise; removed ones are not called again.
// What a handler throws is logged and the next handler runs.
template <class... Args> class GestureEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Component& owner, Handler handler) {
        if (!handler) return;
        (raising_ > 0 ? added_ : handlers_).push_back({Ref<Component>(owner), std::move(handler)});
    }
    // owner.method(args...): Add(*this, &SwipeController::TouchDown).
    template <class C, class M>
    requires std::is_base_of_v<Component, C> && std::is_member_function_pointer_v<M>
    void Add(C& owner, M method) {
        C* self = &owner;
        Add(owner, [self, method](Args... args) { (self->*method)(args...); });
    }
    // Every handler of this owner.
    void Remove(const Component& owner) {
        for (auto* list : {&handlers_, &added_})
            for (auto& h : *list)
                if (h.owner.handle() == owner.handle()) h.removed = true;
        Compact();
    }
    void Clear() {
        for (auto* list : {&handlers_, &added_})
            for (auto& h : *list) h.removed = true;
        Compact();
    }
    size_t count() const {
        auto live = [](const Entry& h) { return !h.removed && h.owner.get() != nullptr; };
        return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(), live) +
                                   std::count_if(added_.begin(), added_.end(), live));
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* owner = handlers_[i].owner.get();
            if (!owner) handlers_[i].removed = true;
            if (handlers_[i].removed) continue;
            // Handlers added meanwhile wait in added_, so this one stays where it is.
            try {
                handlers_[i].handler(args...);
            } catch (...) {
                World::LogCurrentException(owner, "a gesture handler");
            }
        }
        --raising_;
        Compact();
    }

private:
    struct Entry {
        Ref<Component> owner;
        Handler handler;
        bool removed = false;
    };
    void Compact() {
        if (raising_ > 0) return;
        if (!added_.empty()) {
            handlers_.insert(handlers_.end(), std::make_move_iterator(added_.begin()),
                             std::make_move_iterator(added_.end()));
            added_.clear();
        }
        handlers_.erase(
            std::remove_if(handlers_.begin(), handlers_.end(), [](const Entry& h) { return h.removed; }),
            handlers_.end());
    }

    std::vector<Entry> handlers_;
    std::vector<Entry> added_; // while raising
    int raising_ = 0;
};

} // namespace engine
