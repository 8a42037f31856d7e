#pragma once

#include <string>

namespace game {

// Where the level-end screens leave the level: the scene load behind the fade.
void LeaveLevel(const std::string& sceneName);

// The rate-the-game prompt of the level-end cadence.
void AskForRating();

} // namespace game
