#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDatas.h"

namespace game {

// Loads the player data when it is created, counts play time, and saves the record when the
// application pauses or quits, and when a level ends or pays a reward, so that a crash never costs
// the player a finished level.
class StartOperations : public engine::Component {
public:
    std::shared_ptr<GameDatas> gameData;
    std::shared_ptr<GameConfig> gameConfig;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Saves the record without making a frame wait for the disk (the commit runs beside the game).
    void SaveProgress();
    // A run that tries levels out: every save keeps the level reached and the random flag as they
    // were loaded, whatever the levels played meanwhile.
    static inline bool keepStoredProgress = false;

    static constexpr const char* kRecordKey = "GameDatas";
    // A stored record that could not be read is kept under this key followed by ".1", ".2", ...
    // (an earlier build kept one under the bare key), so that no progress is lost. Kept versions
    // are never overwritten; past the limits below a new one is not kept, and the log says so.
    static constexpr const char* kUnreadableKey = "GameDatas.unreadable";
    static constexpr int kMaxUnreadableKept = 10;
    static constexpr size_t kMaxUnreadableBytes = 1 << 20;

    static void Reflect(engine::TypeBuilder<StartOperations>& t);

private:
    void Load();
    void FirstRun(GameDatas& d) const;
    // Keeps a text that could not be read; sets where to its key, or to why it was not kept.
    bool KeepUnreadable(const std::string& text, std::string& where) const;
    void Save();
    // Puts the record in the store, as it is to be kept; false without a record.
    bool PutRecord() const;

    // The progress as it was loaded, for a run that keeps it.
    int loadedLevelInd_ = 1;
    bool loadedRandomizeLevel_ = false;

    // The part of the frame times that rounding left out of totalSeconds, taken back with the next
    // frame, so that years of frames still add up to the millisecond.
    double totalSecondsCarry = 0;
};

} // namespace game
