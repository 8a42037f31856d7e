#pragma once

namespace game {

// Makes the bomb arena's and the drag controller's types known to content by name.
void RegisterArenaTypes();

} // namespace game
