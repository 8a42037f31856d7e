#pragma once

namespace engine {

// The platform services' enumerations, by name for content.
void RegisterPlatformTypes();

} // namespace engine
