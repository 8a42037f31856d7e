#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Player preferences: string, int and float values under string keys.
// Writes are visible to reads at once and reach the disk only on Save(), all in one transaction.
// Not thread-safe; the game touches it from the main thread only.
// Keys starting with "engine." belong to engine services (the notification schedule).
class KeyValueStore {
public:
    struct SaveResult {
        bool ok = true;
        std::string error;
    };

    // A row of the file that is not a valid value of its kind: damage, or a kind this build does
    // not know. It stays in the file as it is until its key is set or deleted; HasKey and the
    // getters do not see it.
    struct UnreadableRow {
        std::string kind;    // what the row says it holds
        std::string storage; // what SQLite holds: "text", "blob", "integer", "real" or "null"
        std::string bytes;   // the stored value as it stands (a number as its decimal text)
    };

    // Opens (or creates) dataDir/prefs.db. A file that is not a store at all is moved aside (an
    // error in the log) and a fresh one started. A store with a schema this build does not write
    // (a newer build's version or columns) is read but never written: every Save() fails and says
    // why. If the folder or file cannot be used at all, the store still works in memory and
    // every Save() reports why it could not write.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir);
    // Reads dataDir/prefs.db without changing anything on disk: nothing is created, moved or
    // written, and every Save() fails. A missing file reads as an empty store; a file that cannot
    // be read is an error in the log and reads as empty.
    static std::unique_ptr<KeyValueStore> OpenReadOnly(const std::filesystem::path& dataDir);
    // Never touches the disk; Save() always succeeds. The default store in tests.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const;
    // A key holding another type reads as the default.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    // The string under a key; nullopt when the key is missing or holds another type.
    std::optional<std::string> FindString(const std::string& key) const;
    // Every readable key, sorted.
    std::vector<std::string> Keys() const;
    // The rows the file holds that could not be read, by key.
    const std::map<std::string, UnreadableRow>& unreadableRows() const;

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits every pending change atomically. On failure nothing is written, the reason is
    // returned, and the changes stay pending for the next save. The reason is logged once: a
    // retry with nothing changed since that fails the same way is not logged again.
    SaveResult Save();
    // Starts committing every pending change on a thread of its own and returns at once, so that
    // no frame waits for the disk. Reads and writes go on meanwhile; a later Save() or the store's
    // end waits for the commit first. A failed commit keeps its changes for the next save and is
    // logged (as Save() logs) by the next Poll() or Save().
    void SaveInBackground();
    // Takes in a background commit that has finished: logs its failure. Cheap; call once a frame.
    void Poll();
    // Whether a background commit is still running.
    bool saving() const;
    // Changes that are not yet known to be on disk (those of a running commit included).
    bool HasPendingChanges() const;

    // Every key with its value, sorted by key. Non-finite floats come out as null.
    nlohmann::ordered_json ToJson() const;

    // The database file; empty for a store opened in memory.
    const std::filesystem::path& file() const;

    // Whether a file of that name in the data folder is the store's: prefs.db, the journal SQLite
    // keeps beside it (-journal, -wal, -shm) or a damaged store moved aside with its journal. A
    // file written over one of them loses the player's progress, or is replayed into it.
    static bool IsStoreFileName(const std::string& name);

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace engine
