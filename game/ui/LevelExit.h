#pragma once

#include <string>

namespace game {

// Where the level-end screens leave the level: the scene load behind the fade.
void LeaveLevel(const std::string& sceneName);

class ZunoPrefab;

// A screen outside the levels (the menu, the range) opens: the level HUD that the root object
// keeps for the next level is put away, and the fade that closed the scene before lifts.
void OpenOutsideLevel(ZunoPrefab& root);

// The rate-the-game prompt of the level-end cadence.
void AskForRating();

} // namespace game
