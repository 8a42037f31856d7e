#pragma once

namespace engine {

// Registers this module's components and assets by name, for content.
void RegisterPackageTypes();

} // namespace engine
