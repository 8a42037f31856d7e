#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDatas.h"

namespace game {

// Loads the player data when it is created, counts play time, and saves the record when the
// application pauses or quits, and at no other time.
class StartOperations : public engine::Component {
public:
    std::shared_ptr<GameDatas> gameData;
    std::shared_ptr<GameConfig> gameConfig;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Where a stored record that could not be read is kept, so that no progress is lost.
    static constexpr const char* kUnreadableKey = "GameDatas.unreadable";

    static void Reflect(engine::TypeBuilder<StartOperations>& t);

private:
    void Load();
    void FirstRun();
    void Save();
};

} // namespace game
