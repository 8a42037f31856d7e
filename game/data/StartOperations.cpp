#include "game/data/StartOperations.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/JsonRecord.h"

namespace game {

using namespace engine;

void StartOperations::Reflect(TypeBuilder<StartOperations>& t) {
    t.Field("gameData", &StartOperations::gameData).Field("gameConfig", &StartOperations::gameConfig);
}

void StartOperations::Awake() {
    KeyValueStore& store = Platform::store();
    if (!store.HasKey("DownloadDate"))
        store.SetString("DownloadDate", Format(Platform::localClock().Now(), "yyyyMMdd"));
    if (!gameData) {
        Log::Error("StartOperations has no player data record to load into");
        return;
    }
    Load();
    gameData->lastLoginTime = Format(Platform::localClock().Now(), "yyyyMMddHHmmss");
    gameData->sessionSeconds = 0;
    gameData->secretButtonClickCount = 0;
}

void StartOperations::Load() {
    KeyValueStore& store = Platform::store();
    if (!store.HasKey("GameDatas")) {
        FirstRun();
        return;
    }
    std::string text = store.GetString("GameDatas");
    JsonReadResult r = FromJsonOverwriteLenient(text, *gameData);
    if (r.ok && r.skipped.empty()) return;
    // A damaged record must not cost the player their progress: what reads is kept, the text is
    // kept aside, and a record with nothing readable starts over with first-run values.
    store.SetString(kUnreadableKey, text);
    if (!r.ok) {
        Log::Error("The saved player data could not be read (" + r.error +
                   "); starting fresh, the old text is kept under " + kUnreadableKey);
        FirstRun();
    } else {
        std::string names;
        for (const auto& s : r.skipped) names += (names.empty() ? "" : ", ") + s;
        Log::Error("Some saved player data could not be read (" + names +
                   "); the rest was loaded, the old text is kept under " + kUnreadableKey);
    }
}

void StartOperations::FirstRun() {
    GameDatas& d = *gameData;
    d.levelInd = 1;
    d.musicVolume = 0.5f;
    d.soundFXVolume = 1;
    d.soundOn = true;
    d.music = true;
    d.haptic = true;
    d.notification = true;
    if (gameConfig) {
        d.coinCount = gameConfig->dynamicConfig.startCoinCount;
        d.gemCount = gameConfig->dynamicConfig.startGemCount;
    }
    d.lastPlayedLevelInd = 10;
    d.randomizeLevel = false;
    d.sessionSeconds = 0;
    d.totalSeconds = 0;
    d.lastLoginTime.clear();
}

void StartOperations::Update() {
    if (!gameData) return;
    gameData->sessionSeconds += Time::deltaTime();
    gameData->totalSeconds += Time::deltaTime();
}

void StartOperations::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void StartOperations::OnApplicationQuit() {
    Save();
}

void StartOperations::Save() {
    if (!gameData) return;
    KeyValueStore& store = Platform::store();
    store.SetString("GameDatas", ToJson(*gameData));
    store.Save();
}

} // namespace game
