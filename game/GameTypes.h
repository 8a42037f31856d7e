#pragma once

namespace game {

// Registers every game component and record with the engine's type registry.
void RegisterGameTypes();

} // namespace game
