/*
 * Enters the input enums and types in the type registry; the strings are the names content refers
 * to, as in "type": "InputScriptPlayer", so renaming one breaks the scenes and assets that use it.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchGestureDetector.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterInputTypes() {
    TypeRegistry::RegisterEnum<KeyCode>();
    TypeRegistry::RegisterEnum<InputAction>();
    TypeRegistry::Register<InputEvent>("InputEvent");
    TypeRegistry::Register<InputScript>("InputScript");
    TypeRegistry::Register<InputScriptPlayer>("InputScriptPlayer");
    TypeRegistry::Register<TouchGestureDetector>("TouchGestureDetector");
    TypeRegistry::Register<VirtualJoystick>("VirtualJoystick");
}

} // namespace engine
