#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Base of components that listen to events: they subscribe when created and unsubscribe when
// destroyed, except while the application quits (what they listen to may be gone by then).
class EventProvider : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;

    static void Reflect(engine::TypeBuilder<EventProvider>& t);
};

} // namespace game
