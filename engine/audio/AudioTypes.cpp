#include "engine/audio/AudioTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterAudioTypes() {}

} // namespace engine
