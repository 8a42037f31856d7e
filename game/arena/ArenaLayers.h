#pragma once

namespace game::BombArena::ArenaLayers {

// The arena's physics layers, as the scenes set them on their objects.
inline constexpr int kPlayer = 8;
inline constexpr int kBoundary = 11;
inline constexpr int kRival = 17;
inline constexpr int kBomb = 19;

} // namespace game::BombArena::ArenaLayers
