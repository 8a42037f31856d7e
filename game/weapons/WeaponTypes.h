#pragma once

namespace game {

// Makes the projectile-weapon kit's types known to content by name.
void RegisterWeaponTypes();

} // namespace game
