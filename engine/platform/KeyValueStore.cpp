#include "engine/platform/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/platform/compat/Background.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <variant>

#include <sqlite3.h>

namespace engine {

namespace {

using Value = std::variant<std::string, int, float>;

constexpr const char* kFileName = "prefs.db";
constexpr int kSchemaVersion = 1;
// Companion files SQLite keeps beside a database; they travel with it when it is moved aside,
// so a stale journal is never replayed into the fresh store.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// Floats are kept as their 32-bit pattern: SQLite turns NaN into NULL and may store whole
// REAL values as integers, which would lose -0 and NaN payloads.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";

const char* KindName(const Value& v) {
    switch (v.index()) {
    case 0:
        return "string";
    case 1:
        return "int";
    default:
        return "float";
    }
}

const char* StorageName(int type) {
    switch (type) {
    case SQLITE_INTEGER:
        return "integer";
    case SQLITE_FLOAT:
        return "real";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "blob";
    default:
        return "null";
    }
}

bool IsUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Shortest text that reads back as the same float, so 0.1f shows as 0.1 and not 0.10000000149.
double ShortestDouble(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Finalize(); }

    int Prepare(sqlite3* db, const char* sql) {
        Finalize();
        return sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_stmt* get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
};

} // namespace

struct KeyValueStore::Impl {
    // ReadOnly: a store this build can read but must not write (another build's schema).
    enum class Outcome { Ok, ReadOnly, Unreadable, Failed };
    enum class Mode { ReadWrite, ReadOnly };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string reason;
    };

    // Empty for a store that lives in memory only.
    std::filesystem::path file;
    // Why the file could not be used; every Save() reports it.
    std::string unavailable;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement erase;
    Statement clear;

    // Committed values with pending changes applied; all reads come from here.
    std::map<std::string, Value> values;
    // What Save() must write: a value to set, or nullopt to delete.
    std::map<std::string, std::optional<Value>> pending;
    bool clearPending = false;
    std::map<std::string, UnreadableRow> unreadable;
    // The failure the last save logged; cleared by any change, so only a changed save logs again.
    std::string reportedFailure;

    // What a background commit is writing, and its outcome. Only the commit's thread touches the
    // database while it runs; the game's thread keeps to the values and pending maps above.
    struct Batch {
        std::map<std::string, std::optional<Value>> changes;
        bool clear = false;
    };
    Batch inFlight;
    std::future<std::optional<std::string>> running;

    ~Impl() {
        Wait();
        Close();
    }

    void Close() {
        upsert.Finalize();
        erase.Finalize();
        clear.Finalize();
        sqlite3_close(db);
        db = nullptr;
    }

    std::string Message() const {
        if (!db) return "out of memory";
        if (sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
            return "a save was cut short; it is undone when the store is next opened for writing";
        std::string message = sqlite3_errmsg(db);
        // For file trouble the system's own reason says more than "disk I/O error".
        const int primary = sqlite3_extended_errcode(db) & 0xff;
        const int sysErr = sqlite3_system_errno(db);
        if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL) && sysErr != 0)
            message += std::string(" (") + std::strerror(sysErr) + ")";
        return message;
    }

    Attempt Fail(int rc) const {
        return {IsUnreadable(rc) ? Outcome::Unreadable : Outcome::Failed, Message()};
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a statement returning one value; rc is SQLITE_ROW on success.
    int QueryInt(const char* sql, int64_t& out) {
        Statement s;
        int rc = s.Prepare(db, sql);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) out = sqlite3_column_int64(s.get(), 0);
        return rc;
    }

    // Checked before SQLite sees the file: SQLite would first replay a leftover journal into it,
    // changing a file that is about to be moved aside.
    Attempt CheckMagic() const {
        std::ifstream in(file, std::ios::binary);
        if (!in) return {};
        char head[16] = {};
        in.read(head, sizeof head);
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0 || std::memcmp(head, "SQLite format 3", 16) == 0) return {};
        return {Outcome::Unreadable, "not an SQLite database"};
    }

    Attempt TryOpen(Mode mode) {
        if (Attempt magic = CheckMagic(); magic.outcome != Outcome::Ok) return magic;
        const int flags =
            mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return Fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        Attempt check = QuickCheck();
        if (check.outcome != Outcome::Ok) return check;
        bool empty = false;
        bool readable = false;
        Attempt schema = CheckSchema(empty, readable);
        if (schema.outcome == Outcome::Unreadable || schema.outcome == Outcome::Failed) return schema;
        if (mode == Mode::ReadOnly || schema.outcome == Outcome::ReadOnly) {
            if (readable) {
                if (Attempt load = Load(); load.outcome != Outcome::Ok) return load;
            }
            return schema;
        }

        // A rollback journal with a full sync: a save is rare and small, so the extra fsync is cheap,
        // a commit survives power loss as well as a crash, and at rest the store is one file.
        if ((rc = Exec("PRAGMA journal_mode = DELETE")) != SQLITE_OK) return Fail(rc);
        if ((rc = Exec("PRAGMA synchronous = FULL")) != SQLITE_OK) return Fail(rc);
        if (empty) {
            if (Attempt created = CreateSchema(); created.outcome != Outcome::Ok) return created;
        }
        if (Attempt load = Load(); load.outcome != Outcome::Ok) return load;

        if ((rc = upsert.Prepare(
                 db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)")) != SQLITE_OK ||
            // By the key's bytes: damage can leave a key stored as a blob or a number, which a
            // text key would never match, so a write would leave the old row beside the new one.
            (rc = erase.Prepare(db, "DELETE FROM prefs WHERE coalesce(CAST(key AS BLOB), X'') = ?1")) !=
                SQLITE_OK ||
            (rc = clear.Prepare(db, "DELETE FROM prefs")) != SQLITE_OK)
            return Fail(rc);
        return {};
    }

    void Forget() {
        Close();
        values.clear();
        unreadable.clear();
    }

    static std::string ReadOnlyNotice(const std::string& reason) {
        return reason + "; its values are read, but this build does not write to it";
    }

    // Opens the file to read and write, moving a file that is not a store aside first. Sets
    // unavailable when the file cannot be written; a store that cannot even be read is forgotten.
    void OpenFile() {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return GiveUp("cannot create its folder: " + ec.message());
        Attempt attempt = TryOpen(Mode::ReadWrite);
        if (attempt.outcome == Outcome::Unreadable) {
            Forget();
            std::string moveError;
            auto moved = MoveAside(moveError);
            if (!moved)
                return GiveUp("not a readable store (" + attempt.reason +
                              ") and it could not be moved aside: " + moveError);
            Log::Error(file.string() + " is not a readable store (" + attempt.reason + "); moved it to " +
                       moved->filename().string() + " and started a fresh one");
            attempt = TryOpen(Mode::ReadWrite);
        }
        if (attempt.outcome == Outcome::ReadOnly) {
            Close();
            unavailable = "the store was " + attempt.reason + ", and this build does not write to it";
            Log::Warning(file.string() + ": " + ReadOnlyNotice(attempt.reason));
        } else if (attempt.outcome != Outcome::Ok) {
            GiveUp("cannot open: " + attempt.reason);
        }
    }

    void GiveUp(const std::string& reason) {
        Forget();
        unavailable = reason;
        Log::Error(file.string() + ": " + reason + "; preferences will not be kept this session");
    }

    // Reads the file, if there is one, and leaves everything on disk as it was.
    void ReadFile() {
        std::error_code ec;
        const auto status = std::filesystem::status(file, ec);
        if (status.type() == std::filesystem::file_type::not_found) return;
        Attempt attempt = ec ? Attempt{Outcome::Failed, ec.message()} : TryOpen(Mode::ReadOnly);
        Close();
        switch (attempt.outcome) {
        case Outcome::Ok:
            break;
        case Outcome::ReadOnly:
            Log::Warning(file.string() + ": " + ReadOnlyNotice(attempt.reason));
            break;
        case Outcome::Unreadable:
            Forget();
            Log::Error(file.string() + " is not a readable store (" + attempt.reason + ")");
            break;
        case Outcome::Failed:
            Forget();
            Log::Error(file.string() + ": cannot open: " + attempt.reason);
            break;
        }
    }

    Attempt QuickCheck() {
        Statement s;
        int rc = s.Prepare(db, "PRAGMA quick_check");
        if (rc != SQLITE_OK) return Fail(rc);
        rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) return Fail(rc);
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        std::string result = text ? text : "";
        if (result == "ok") return {};
        // The report can run to many lines; the log line keeps the start of it.
        for (char& c : result)
            if (c == '\n' || c == '\r') c = ' ';
        if (result.size() > 160) result = result.substr(0, 160) + "...";
        return {Outcome::Unreadable, "integrity check: " + result};
    }

    // Sets empty for a file that holds nothing yet, and readable when a prefs table has the columns
    // this build reads. A newer build's version or columns make the store read-only: writing this
    // build's rows into it could spoil what that build keeps there.
    Attempt CheckSchema(bool& empty, bool& readable) {
        int64_t objects = 0;
        int64_t version = 0;
        int rc = QueryInt("SELECT count(*) FROM sqlite_master", objects);
        if (rc != SQLITE_ROW) return Fail(rc);
        rc = QueryInt("PRAGMA user_version", version);
        if (rc != SQLITE_ROW) return Fail(rc);
        empty = objects == 0 && version == 0;
        if (empty) return {};

        Statement s;
        if ((rc = s.Prepare(db, "SELECT name FROM pragma_table_info('prefs')")) != SQLITE_OK) return Fail(rc);
        std::set<std::string> columns;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
            columns.insert(name ? name : "");
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        std::string unknown;
        size_t known = 0;
        for (const auto& c : columns) {
            if (c == "key" || c == "kind" || c == "value")
                ++known;
            else
                unknown += (unknown.empty() ? "" : ", ") + c;
        }
        readable = known == 3;

        if (version > kSchemaVersion)
            return {Outcome::ReadOnly, "written by a newer build (schema version " + std::to_string(version) +
                                           ", this build writes " + std::to_string(kSchemaVersion) + ")"};
        if (!readable) return {Outcome::Unreadable, "no prefs table with columns key, kind, value"};
        if (!unknown.empty())
            return {Outcome::ReadOnly, "written by a newer build (its prefs table has columns this build "
                                       "does not know: " +
                                           unknown + ")"};
        return {};
    }

    Attempt CreateSchema() {
        std::string sql = "BEGIN IMMEDIATE; ";
        sql += kSchema;
        sql += "; PRAGMA user_version = ";
        sql += std::to_string(kSchemaVersion);
        sql += "; COMMIT;";
        int rc = Exec(sql.c_str());
        if (rc == SQLITE_OK) return {};
        Attempt failed = Fail(rc);
        if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
        return failed;
    }

    Attempt Load() {
        Statement s;
        int rc = s.Prepare(db, "SELECT key, kind, value FROM prefs");
        if (rc != SQLITE_OK) return Fail(rc);
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = s.get();
            auto keyBytes = static_cast<const char*>(sqlite3_column_blob(row, 0));
            std::string key(keyBytes ? keyBytes : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
            auto kindText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            std::string kind = kindText ? kindText : "";
            std::optional<Value> value = ReadValue(row, kind);
            if (value) {
                values[key] = std::move(*value);
                continue;
            }
            // Read the type before the bytes: asking for the bytes converts a number to text.
            const int type = sqlite3_column_type(row, 2);
            auto bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
            UnreadableRow& kept = unreadable[key];
            kept = {kind, StorageName(type),
                    std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)))};
            Log::Warning(file.string() + ": key '" + key + "' is not a valid " +
                         (kind.empty() ? std::string("value") : kind) + " (stored as " + kept.storage +
                         "); it is left in the file as it is");
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        return {};
    }

    static std::optional<Value> ReadValue(sqlite3_stmt* row, const std::string& kind) {
        const int type = sqlite3_column_type(row, 2);
        if (kind == "string" && type == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(row, 2));
            return Value(std::string(text ? text : "", size));
        }
        if (type != SQLITE_INTEGER) return std::nullopt;
        const int64_t n = sqlite3_column_int64(row, 2);
        if (kind == "int" && n >= INT_MIN && n <= INT_MAX) return Value(static_cast<int>(n));
        if (kind == "float" && n >= 0 && n <= UINT32_MAX)
            return Value(std::bit_cast<float>(static_cast<uint32_t>(n)));
        return std::nullopt;
    }

    // A name counts as free only when it is known not to exist; a name that cannot be checked is skipped.
    static bool IsFree(const std::string& path) {
        std::error_code ec;
        return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found;
    }

    // Renames the file (and its journal, if any) to the first free prefs.db.corrupt-N.
    std::optional<std::filesystem::path> MoveAside(std::string& error) const {
        for (int n = 1; n < 100000; ++n) {
            const std::string base = file.string() + ".corrupt-" + std::to_string(n);
            bool free = IsFree(base);
            for (const char* sidecar : kSidecars) free = free && IsFree(base + sidecar);
            if (!free) continue;

            std::error_code ec;
            std::filesystem::rename(file, base, ec);
            if (ec) {
                error = ec.message();
                return std::nullopt;
            }
            for (const char* sidecar : kSidecars)
                if (!IsFree(file.string() + sidecar))
                    std::filesystem::rename(file.string() + sidecar, base + sidecar, ec);
            return std::filesystem::path(base);
        }
        error = "no free name to move it to";
        return std::nullopt;
    }

    int Step(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Write(const std::string& key, const Value& value) {
        if (int rc = Remove(key); rc != SQLITE_OK) return rc;
        sqlite3_stmt* s = upsert.get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text(s, 2, KindName(value), -1, SQLITE_STATIC);
        if (auto str = std::get_if<std::string>(&value))
            sqlite3_bind_text64(s, 3, str->data(), str->size(), SQLITE_STATIC, SQLITE_UTF8);
        else if (auto i = std::get_if<int>(&value))
            sqlite3_bind_int64(s, 3, *i);
        else
            sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(std::get<float>(value)));
        return Step(s);
    }

    int Remove(const std::string& key) {
        sqlite3_bind_blob64(erase.get(), 1, key.data(), key.size(), SQLITE_STATIC);
        return Step(erase.get());
    }

    // Writes a batch of changes in one transaction; returns the reason on failure.
    std::optional<std::string> Commit(const Batch& batch) {
        int rc = Exec("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && batch.clear) rc = Step(clear.get());
        for (auto it = batch.changes.begin(); rc == SQLITE_OK && it != batch.changes.end(); ++it)
            rc = it->second ? Write(it->first, *it->second) : Remove(it->first);
        if (rc == SQLITE_OK) rc = Exec("COMMIT");
        if (rc == SQLITE_OK) return std::nullopt;
        std::string reason = Message();
        if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
        return reason;
    }

    void Set(const std::string& key, Value value) {
        Changed(key);
        values[key] = value;
        pending[key] = std::move(value);
    }

    // Takes the pending changes out for a commit.
    Batch TakePending() {
        Batch batch{std::move(pending), clearPending};
        pending.clear();
        clearPending = false;
        return batch;
    }

    // A commit that failed gives its changes back, under whatever changed since.
    void GiveBack(Batch batch) {
        if (clearPending) return;
        for (auto& [key, value] : pending) batch.changes[key] = std::move(value);
        pending = std::move(batch.changes);
        clearPending = batch.clear;
    }

    // The outcome of a commit: nothing on success, else the failure logged once and its changes
    // kept for the next save.
    KeyValueStore::SaveResult Settle(Batch batch, const std::optional<std::string>& failure) {
        if (!failure) {
            reportedFailure.clear();
            return {};
        }
        GiveBack(std::move(batch));
        const size_t changes = pending.size() + (clearPending ? 1 : 0);
        std::string error = file.string() + ": save failed: " + *failure;
        if (error != reportedFailure)
            Log::Error(error + " (" + std::to_string(changes) + (changes == 1 ? " change" : " changes") +
                       " kept for the next save)");
        reportedFailure = error;
        return {false, error};
    }

    bool HasPending() const { return clearPending || !pending.empty(); }

    // Whether a background commit has been started and has not yet finished.
    bool Running() const {
        return running.valid() && running.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }

    // Waits for a background commit and settles it.
    KeyValueStore::SaveResult Wait() {
        if (!running.valid()) return {};
        std::optional<std::string> failure = running.get();
        return Settle(std::exchange(inFlight, {}), failure);
    }

    // Commits a batch where there is a file to commit to; a store in memory only has nothing to write.
    std::optional<std::string> WriteBatch(const Batch& batch) {
        if (!unavailable.empty()) return unavailable;
        return db ? Commit(batch) : std::nullopt;
    }

    // A write replaces whatever row the file holds under the key, readable or not.
    void Changed(const std::string& key) {
        unreadable.erase(key);
        reportedFailure.clear();
    }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::IsStoreFileName(const std::string& name) {
    std::string_view rest(name);
    if (!rest.starts_with(kFileName)) return false;
    rest.remove_prefix(std::strlen(kFileName));
    // A copy moved aside: ".corrupt-N", with the journal it took along.
    if (constexpr std::string_view kAside = ".corrupt-"; rest.starts_with(kAside)) {
        rest.remove_prefix(kAside.size());
        const size_t digits = rest.find_first_not_of("0123456789");
        if (digits == 0) return false;
        rest.remove_prefix(digits == std::string_view::npos ? rest.size() : digits);
    }
    if (rest.empty()) return true;
    for (const char* sidecar : kSidecars)
        if (rest == sidecar) return true;
    return false;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::make_unique<Impl>()));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& dataDir) {
    auto impl = std::make_unique<Impl>();
    impl->file = dataDir / kFileName;
    impl->OpenFile();
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenReadOnly(const std::filesystem::path& dataDir) {
    auto impl = std::make_unique<Impl>();
    impl->file = dataDir / kFileName;
    impl->unavailable = "opened to read only";
    impl->ReadFile();
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return impl->values.count(key) > 0;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return def;
    auto str = std::get_if<std::string>(&it->second);
    return str ? *str : def;
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return def;
    auto i = std::get_if<int>(&it->second);
    return i ? *i : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return def;
    auto f = std::get_if<float>(&it->second);
    return f ? *f : def;
}

std::optional<std::string> KeyValueStore::FindString(const std::string& key) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return std::nullopt;
    auto str = std::get_if<std::string>(&it->second);
    return str ? std::optional<std::string>(*str) : std::nullopt;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl->values.size());
    for (const auto& entry : impl->values) keys.push_back(entry.first);
    return keys;
}

const std::map<std::string, KeyValueStore::UnreadableRow>& KeyValueStore::unreadableRows() const {
    return impl->unreadable;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    impl->Set(key, value);
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    impl->Set(key, value);
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    impl->Set(key, value);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    impl->Changed(key);
    impl->values.erase(key);
    impl->pending[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
    impl->unreadable.clear();
    impl->reportedFailure.clear();
    impl->values.clear();
    impl->pending.clear();
    impl->clearPending = true;
}

bool KeyValueStore::HasPendingChanges() const {
    return impl->HasPending() || impl->running.valid();
}

KeyValueStore::SaveResult KeyValueStore::Save() {
    SaveResult earlier = impl->Wait();
    if (!impl->HasPending()) return earlier;
    Impl::Batch batch = impl->TakePending();
    const std::optional<std::string> failure = impl->WriteBatch(batch);
    return impl->Settle(std::move(batch), failure);
}

void KeyValueStore::SaveInBackground() {
    impl->Wait();
    if (!impl->HasPending()) return;
    // Nothing to wait for without a file.
    if (!impl->unavailable.empty() || !impl->db) {
        Save();
        return;
    }
    impl->inFlight = impl->TakePending();
    Impl* store = impl.get();
    impl->running = RunInBackground([store] { return store->Commit(store->inFlight); });
}

void KeyValueStore::Poll() {
    if (!impl->Running()) impl->Wait();
}

bool KeyValueStore::saving() const {
    return impl->Running();
}

nlohmann::ordered_json KeyValueStore::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : impl->values) {
        if (auto str = std::get_if<std::string>(&value))
            out[key] = *str;
        else if (auto i = std::get_if<int>(&value))
            out[key] = *i;
        else
            out[key] = ShortestDouble(std::get<float>(value));
    }
    return out;
}

const std::filesystem::path& KeyValueStore::file() const {
    return impl->file;
}

} // namespace engine
