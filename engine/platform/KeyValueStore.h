#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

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

    // Opens (or creates) dataDir/prefs.db. A file that is not a readable store is moved aside
    // and a fresh one started; if the folder or file cannot be used at all, the store still
    // works in memory and every Save() reports why it could not write.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir);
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

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits every pending change atomically. On failure nothing is written, the reason is
    // logged and returned, and the changes stay pending for the next save.
    SaveResult Save();
    bool HasPendingChanges() const;

    // Every key with its value, sorted by key. Non-finite floats come out as null.
    nlohmann::ordered_json ToJson() const;

    // The database file; empty for a store opened in memory.
    const std::filesystem::path& file() const;

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace engine
