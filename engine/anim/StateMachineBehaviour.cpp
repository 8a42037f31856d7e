#include "engine/anim/StateMachineBehaviour.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

bool StateMachineBehaviour::IsBehaviourType(const TypeInfo& type) {
    if (!type.isComponent) return false;
    if (type.IsA(TypeOf<StateMachineBehaviour>())) return true;
    // A derived type need not declare its base in Reflect; ask C++ instead.
    if (!type.createComponent) return false;
    std::unique_ptr<Component> probe = type.createComponent();
    return dynamic_cast<StateMachineBehaviour*>(probe.get()) != nullptr;
}

} // namespace engine
