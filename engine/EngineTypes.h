#pragma once

namespace engine {

// Registers the engine's own components, records and assets by name. Safe to call twice.
void RegisterEngineTypes();

} // namespace engine
