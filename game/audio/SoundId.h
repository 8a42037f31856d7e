#pragma once

namespace game {

// The ids of the level's sound table (Resources/LevelSound.json), named once for the code. The
// numbers are the table's: content and saves use them as they are.
enum class SoundId : int {
    GemPickedUp = 3,
    KeyPickedUp = 4,
    Boxer = 7, // the three styles' shouts, in the order of the choice
    Karateka = 8,
    Sumo = 9,
    SlowMotionIn = 11,
    OpponentHit = 12,
    Finish = 14,
    BombExplodes = 19,
    GrowBoost = 20,
    FreezeBoost = 21,
    MultiplierGateBreaks = 22,
    BombKnockedAway = 23,
    LevelEndAndFall = 26,
    NextStage = 35, // and a checkpoint
    SettingToggled = 43,
    LevelEndButton = 50,
    Thunder = 53,
    SlowMotionHeartbeat = 65,
    Coin = 67,
    DancersTogether = 68,
    DancersApart = 69,
    HeartFills = 70,
    HeartLow = 71,
    DanceWon = 72,
    DanceLost = 73,
};

// The player's voice lines (the voice table on the level's sound object).
enum class VoiceId : int {
    StartOfSpeech = 0,
    SmashAndDrop = 3,
};

} // namespace game
