/*
 * Brings the player data record from the key-value store into gameData, adds up play time every
 * frame and writes the record back. Load chooses between stored text, the bytes of a damaged row,
 * a value of another kind and first-run values, and sets text it cannot fully read aside through
 * KeepUnreadable. Awake has to come before a save, because it notes the loaded progress that
 * PutRecord may write in place of the current one. Both ways of saving go through PutRecord and
 * differ only in how the store commits.
 */
#include "game/data/StartOperations.h"

#include "engine/reflect/TypeBuilder.h"

#include <charconv>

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
    // Later starts find the key and leave the first date alone. This comes before the record
    // check, so the date is set even without a player data record.
    if (!store.HasKey("DownloadDate"))
        store.SetString("DownloadDate", Format(Platform::localClock().Now(), "yyyyMMdd"));
    if (!gameData) {
        Log::Error("StartOperations has no player data record to load into");
        return;
    }
    Load();
    // Taken after Load and before play can change them; PutRecord writes these two back when
    // keepStoredProgress is set.
    loadedLevelInd_ = gameData->levelInd;
    loadedRandomizeLevel_ = gameData->randomizeLevel;
    gameData->lastLoginTime = Format(Platform::localClock().Now(), "yyyyMMddHHmmss");
    // The session time and the click counter belong to one run, so they are cleared after Load,
    // which may have brought back the previous run's values.
    gameData->sessionSeconds = 0;
    gameData->secretButtonClickCount = 0;
}

void StartOperations::Load() {
    KeyValueStore& store = Platform::store();
    std::string text;
    // How the record was stored, when it was not stored as text.
    std::string form;
    const auto& damaged = store.unreadableRows();
    if (auto stored = store.FindString(kRecordKey)) {
        text = std::move(*stored);
    } else if (auto row = damaged.find(kRecordKey); row != damaged.end()) {
        // Damage that turned the text into a blob, or spoiled its kind, leaves the bytes intact.
        text = row->second.bytes;
        form = "SQLite " + row->second.storage + ", kind '" + row->second.kind + "'";
    } else if (store.HasKey(kRecordKey)) {
        // The key exists but has neither text nor an unreadable row, so its JSON form is used as
        // the text and goes through the same reading as the other forms.
        text = store.ToJson()[kRecordKey].dump();
        form = "a number";
    } else {
        // Fields that FirstRun does not set, such as levelCompletedSeconds, keep the values
        // gameData already had.
        FirstRun(*gameData);
        return;
    }
    // The fallback is built from a copy made before reading, so it holds a usable value for the
    // fields FirstRun leaves alone as well.
    GameDatas firstRun = *gameData;
    FirstRun(firstRun);
    JsonReadResult r = FromJsonOverwriteLenient(text, *gameData, firstRun);
    // A complete read needs no kept copy, even when the text came from a damaged row; a warning is
    // enough.
    if (r.ok && r.skipped.empty()) {
        if (!form.empty())
            Log::Warning("The saved player data was not stored as text (" + form +
                         "); read it from its bytes");
        return;
    }
    // A damaged record must not cost the player their progress: what reads is kept, the rest takes
    // its first-run value, and the old text is kept aside before the next save writes over it.
    std::string where;
    // The call fills where before either branch of the conditional uses it: with the new key on
    // success, with the reason on failure.
    const std::string kept = KeepUnreadable(text, where) ? "the old text is kept under " + where
                                                         : "the old text could not be kept: " + where;
    const std::string stored = form.empty() ? "" : "not stored as text (" + form + "), ";
    if (!r.ok) {
        Log::Error("The saved player data could not be read (" + stored + r.error + "); starting fresh, " +
                   kept);
        FirstRun(*gameData);
    } else {
        std::string names;
        for (const auto& s : r.skipped) names += (names.empty() ? "" : ", ") + s;
        Log::Error("Some saved player data could not be read (" + stored + names +
                   "); those start from their first-run values, the rest was loaded, " + kept);
    }
}

// Counts the versions already kept and their bytes, refuses when either limit would be passed, and
// otherwise stores the text one past the highest number found. With ".1" and ".4" present the new
// key ends in ".5": gaps are not refilled, so no kept version is overwritten.
bool StartOperations::KeepUnreadable(const std::string& text, std::string& where) const {
    KeyValueStore& store = Platform::store();
    std::string prefix = kUnreadableKey;
    prefix += '.';
    int count = 0;
    long long last = 0;
    // Starts with the new text's size, so the limit applies to the total as it would be after this
    // write.
    size_t bytes = text.size();
    auto countKept = [&](const std::string& key, size_t size) {
        if (key != kUnreadableKey && key.rfind(prefix, 0) != 0) return;
        ++count;
        bytes += size;
        long long n = 0;
        const char* end = key.data() + key.size();
        // For the bare key the start is cut back to the key's end, so there is nothing to parse
        // and it counts without giving a number. A suffix such as "3x" counts too, but stops short
        // of the end and is ignored as a number. The upper bound keeps last + 1 far from overflow.
        auto [at, ec] = std::from_chars(key.data() + std::min(prefix.size(), key.size()), end, n);
        if (ec == std::errc() && at == end && n < (1LL << 40)) last = std::max(last, n);
    };
    for (const std::string& key : store.Keys()) countKept(key, store.GetString(key).size());
    // A kept version that was itself damaged still holds its number.
    for (const auto& [key, row] : store.unreadableRows()) countKept(key, row.bytes.size());

    if (count >= kMaxUnreadableKept) {
        where = std::to_string(count) + " versions are already kept under " + prefix + "N";
        return false;
    }
    if (bytes > kMaxUnreadableBytes) {
        where = "it would bring what is kept under " + prefix + "N to " + std::to_string(bytes) +
                " bytes, past the limit of " + std::to_string(kMaxUnreadableBytes);
        return false;
    }
    where = prefix + std::to_string(last + 1);
    store.SetString(where, text);
    return true;
}

void StartOperations::FirstRun(GameDatas& d) const {
    d.levelInd = 1;
    d.musicVolume = 0.5f;
    d.soundFXVolume = 1;
    d.soundOn = true;
    d.music = true;
    d.haptic = true;
    d.notification = true;
    // Without a configuration the balances stay as they are in the record passed in.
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
    // A save started at a level's end reports how it went on this thread.
    Platform::store().Poll();
    if (!gameData) return;
    const float dt = Time::deltaTime();
    gameData->sessionSeconds += dt;
    // Compensated summation: the carry holds the low bits the last addition rounded away.
    const double step = dt - totalSecondsCarry;
    const double total = gameData->totalSeconds + step;
    // The bracketed difference is what the total really grew by; taking step away leaves the
    // rounding error. If step is 0.016 and the total grew by 0.015, the carry is -0.001 and the
    // next step is 0.001 larger. The expression is zero in exact arithmetic, so simplifying it
    // would lose the correction.
    totalSecondsCarry = (total - gameData->totalSeconds) - step;
    gameData->totalSeconds = total;
}

void StartOperations::OnApplicationPause(bool paused) {
    // Coming back from a pause writes nothing.
    if (paused) Save();
}

void StartOperations::OnApplicationQuit() {
    Save();
}

void StartOperations::Save() {
    if (PutRecord()) Platform::store().Save();
}

void StartOperations::SaveProgress() {
    if (PutRecord()) Platform::store().SaveInBackground();
}

bool StartOperations::PutRecord() const {
    if (!gameData) return false;
    // The loaded progress goes into a copy, so the running game keeps the level it has really
    // reached.
    GameDatas kept = *gameData;
    if (keepStoredProgress) {
        kept.levelInd = loadedLevelInd_;
        kept.randomizeLevel = loadedRandomizeLevel_;
    }
    Platform::store().SetString(kRecordKey, ToJson(kept));
    return true;
}

} // namespace game
