// Arbitrary bytes as the save file, opened the way the game starts: the store opens its folder
// (moving a file that is not a store aside), the save component loads the player record, and the
// quit saves it. Each input runs twice: as the whole file, and as byte edits on a valid store, so
// that damage also lands inside pages that otherwise read. After a save that went through, the
// store must open cleanly with the record as text, and a record that did not read must be kept.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/JsonRecord.h"
#include "game/GameTypes.h"
#include "game/data/StartOperations.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

fs::path gRoot;
fs::path gDir;
std::string gValidStore;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void RemoveRoot() {
    std::error_code ec;
    fs::remove_all(gRoot, ec);
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteStoreFile(const std::string& bytes) {
    std::error_code ec;
    fs::remove_all(gDir, ec);
    fs::create_directories(gDir);
    std::ofstream(gDir / "prefs.db", std::ios::binary) << bytes;
}

// The record as the store holds it before the game touches it, text or the bytes of a damaged row.
std::string StoredRecord(const KeyValueStore& store, bool& found) {
    found = true;
    if (auto text = store.FindString(game::StartOperations::kRecordKey)) return *text;
    auto row = store.unreadableRows().find(game::StartOperations::kRecordKey);
    if (row != store.unreadableRows().end()) return row->second.bytes;
    found = store.HasKey(game::StartOperations::kRecordKey);
    return found ? store.ToJson()[game::StartOperations::kRecordKey].dump() : "";
}

bool Kept(const KeyValueStore& store, const std::string& text) {
    for (const auto& key : store.Keys())
        if (key.rfind(game::StartOperations::kUnreadableKey, 0) == 0 && store.GetString(key) == text)
            return true;
    return false;
}

void RunStart() {
    bool hadRecord = false;
    const std::string before = StoredRecord(*KeyValueStore::OpenReadOnly(gDir), hadRecord);

    CapturedLog log;
    Platform::SetStore(KeyValueStore::Open(gDir));
    auto data = std::make_shared<game::GameDatas>();
    std::string saved;
    bool wrote = false;
    {
        World world(std::make_unique<FixedClock>(1.0 / 30.0));
        GameObject* go = world.CreateGameObject("Save");
        go->SetActive(false);
        auto* save = go->AddComponent<game::StartOperations>();
        save->gameData = data;
        save->gameConfig = std::make_shared<game::GameConfig>();
        go->SetActive(true);
        for (int i = 0; i < 3; ++i) world.Step();
        world.SendApplicationQuit();
        saved = ToJson(*data);
        wrote = Platform::store().Save().ok && !Platform::store().HasPendingChanges();
    }
    const bool recordUnread = log.Contains("player data could not be read", LogLevel::Error);
    const bool notKept = log.Contains("could not be kept", LogLevel::Error);
    Platform::Reset();
    if (!wrote) return;

    // What the save wrote opens cleanly and holds the record as it was at the quit.
    CapturedLog reopenLog;
    auto again = KeyValueStore::Open(gDir);
    Check(reopenLog.Count(LogLevel::Error) == 0);
    Check(again->unreadableRows().count(game::StartOperations::kRecordKey) == 0);
    Check(again->FindString(game::StartOperations::kRecordKey) == saved);
    game::GameDatas reread;
    Check(FromJsonOverwrite(saved, reread).ok);
    // A record that did not read is kept as it stood, unless the log says why it could not be.
    if (hadRecord && recordUnread) Check(notKept || Kept(*again, before));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEngineTypes();
    game::RegisterGameTypes();
    // A folder in memory when there is one: every save syncs the file.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    gRoot = base / ("zuno-fuzz-store-" + std::to_string(::getpid()));
    gDir = gRoot / "data";
    std::atexit(RemoveRoot);

    Platform::SetLocalClock(std::make_unique<FixedLocalClock>(LocalDateTime{2026, 12, 23, 7, 5, 9, 0}));
    {
        auto store = KeyValueStore::Open(gDir);
        store->SetString("DownloadDate", "20261223");
        store->SetString("GameDatas", R"({"coinCount":42,"gemCount":7,"levelInd":3,"totalSeconds":1234.5})");
        store->SetString("GameDatas.unreadable.1", "{\"coinCount\":4");
        store->SetInt("retDay1", 11);
        store->SetFloat("volume", 0.25f);
        Check(store->Save().ok);
    }
    // Small pages keep the image small, so the edits below land in every part of it.
    sqlite3* db = nullptr;
    Check(sqlite3_open((gDir / "prefs.db").c_str(), &db) == SQLITE_OK);
    Check(sqlite3_exec(db, "PRAGMA page_size = 512; VACUUM;", nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_close(db);
    gValidStore = ReadBytes(gDir / "prefs.db");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Platform::SetLocalClock(std::make_unique<FixedLocalClock>(LocalDateTime{2026, 12, 23, 7, 5, 9, 0}));
    WriteStoreFile(std::string(reinterpret_cast<const char*>(data), size));
    RunStart();

    // Up to 64 edits of three bytes each: where (two bytes) and what to XOR in.
    std::string patched = gValidStore;
    for (size_t i = 0; i + 3 <= size && i < 64 * 3; i += 3) {
        const size_t at = ((static_cast<size_t>(data[i]) << 8) | data[i + 1]) % patched.size();
        patched[at] = static_cast<char>(patched[at] ^ data[i + 2]);
    }
    WriteStoreFile(patched);
    RunStart();
    return 0;
}
