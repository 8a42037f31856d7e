/*
 * Tests a key-value store kept in a SQLite file, mostly through real files in a temporary folder.
 * A typical test fills a store, saves it, closes it and opens it again, then compares the JSON
 * dump. Others damage the file with raw bytes or SQL first and check what is read, logged, moved
 * aside or left alone. Failing saves are provoked by putting a directory where SQLite needs its
 * journal. The last test kills a writing process again and again and checks that the file holds
 * one whole save each time.
 */
#include "engine/platform/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/testing/StoreFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <thread>
#include <variant>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::CapturedLog;
using engine::KeyValueStore;
using engine::LogLevel;
using engine::test::FolderSnapshot;
using testing::HasSubstr;

// Binary mode keeps the bytes as they are, so damaged files can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The helper returns the error text, empty on success. ASSERT in a function of its own leaves that
// function alone, so the calling test goes on after a failure here.
void RunSql(const fs::path& file, const std::string& sql) {
    ASSERT_EQ(engine::test::RunSql(file, sql), "") << sql;
}

// Gives each test a new folder of its own, so files moved aside or journals left by one test
// cannot be seen by another.
class StoreFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "zuno-store-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own writable buffer, and the pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error code remove_all reports failure without throwing, so a cleanup problem
        // does not end the run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::unique_ptr<KeyValueStore> Open() const { return KeyValueStore::Open(dir); }
    fs::path File() const { return dir / "prefs.db"; }

    // A saved store several pages long, so damage to one page leaves others readable.
    void WriteRealStore() const {
        auto store = Open();
        for (int i = 0; i < 50; ++i)
            store->SetString("key" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
        // Together with the fifty strings of 300 bytes this makes about 35000 bytes of values,
        // more than eight pages of 4096 bytes.
        store->SetString("long", std::string(20000, 'z'));
        ASSERT_TRUE(store->Save().ok);
    }

    // A store holding {"a": 1, "b": "two"}, in a folder of its own.
    void WriteSmallStore() const {
        // Emptied first, since callers loop over cases in one folder and a leftover database,
        // journal or moved file would change the next case.
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        auto store = Open();
        store->SetInt("a", 1);
        store->SetString("b", "two");
        ASSERT_TRUE(store->Save().ok);
    }

    fs::path dir;
};

using Value = std::variant<std::string, int, float>;

struct RoundTripCase {
    std::string key;
    Value value;
};

// The three defaults differ from the values in the table below, so getting one back proves that
// the getter fell back and did not convert the stored value.
const std::string kDefString = "default";
constexpr int kDefInt = -7;
constexpr float kDefFloat = -7.5f;

// The value comes back exactly through its own getter, and as the default through the others.
void ExpectHolds(const KeyValueStore& store, const RoundTripCase& c) {
    SCOPED_TRACE("key '" + c.key + "'");
    ASSERT_TRUE(store.HasKey(c.key));
    const std::string s = store.GetString(c.key, kDefString);
    const int i = store.GetInt(c.key, kDefInt);
    const float f = store.GetFloat(c.key, kDefFloat);
    if (auto str = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(s, *str);
        EXPECT_EQ(i, kDefInt);
        // Floats are compared by their bits: with == a NaN would not equal itself, and -0.0 would
        // pass for 0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(kDefFloat));
    } else if (auto n = std::get_if<int>(&c.value)) {
        EXPECT_EQ(s, kDefString);
        EXPECT_EQ(i, *n);
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(kDefFloat));
    } else {
        EXPECT_EQ(s, kDefString);
        EXPECT_EQ(i, kDefInt);
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(std::get<float>(c.value)));
    }
}

// Values at the edges of each type. Strings with a nul inside are built with an explicit length,
// as a plain literal would end at the nul; the last key is 3 + 1 + 8 = 12 bytes long.
const std::vector<RoundTripCase> kRoundTrip = {
    {"string/empty", std::string()},
    {"string/plain", std::string("Player One")},
    {"string/unicode", std::string("ünïcødé ✓ 🎮")},
    {"string/embedded nul", std::string("a\0b", 3)},
    {"string/not utf-8", std::string("\xff\xfe\x80")},
    {"string/long", std::string(100000, 'q')},
    {"int/zero", 0},
    {"int/minus one", -1},
    {"int/min", INT_MIN},
    {"int/max", INT_MAX},
    {"float/0.1", 0.1f},
    {"float/negative zero", -0.0f},
    {"float/smallest subnormal", std::numeric_limits<float>::denorm_min()},
    {"float/max", std::numeric_limits<float>::max()},
    {"float/minus infinity", -std::numeric_limits<float>::infinity()},
    {"float/nan with payload", std::bit_cast<float>(0x7fc12345u)},
    {"float/negative nan", std::bit_cast<float>(0xffc00001u)},
    {"", std::string("empty key")},
    {std::string("key\0with nul", 12), 42},
};

// Picks the setter from the type the variant holds, so the stored kind is the one ExpectHolds
// later looks for.
void Set(KeyValueStore& store, const RoundTripCase& c) {
    if (auto str = std::get_if<std::string>(&c.value))
        store.SetString(c.key, *str);
    else if (auto n = std::get_if<int>(&c.value))
        store.SetInt(c.key, *n);
    else
        store.SetFloat(c.key, std::get<float>(c.value));
}

TEST_F(StoreFileTest, ValuesRoundTripExactlyAndOtherTypesReadAsDefault) {
    // Neither level of this folder exists, so opening the store has to create both.
    const fs::path nested = dir / "nested" / "deeper";
    {
        auto store = KeyValueStore::Open(nested);
        for (const auto& c : kRoundTrip) Set(*store, c);
        // Checked once before the save, from memory, and again after reopening, from the file. The
        // block closes the first store in between, so nothing can be served from its memory.
        for (const auto& c : kRoundTrip) ExpectHolds(*store, c);
        ASSERT_TRUE(store->Save().ok);
    }
    auto reopened = KeyValueStore::Open(nested);
    EXPECT_EQ(reopened->file(), nested / "prefs.db");
    for (const auto& c : kRoundTrip) ExpectHolds(*reopened, c);
    EXPECT_FALSE(reopened->HasKey("missing"));
    EXPECT_EQ(reopened->GetInt("missing", 3), 3);
}

TEST_F(StoreFileTest, ReadsSeePendingWritesAndUnsavedOnesAreLostOnReopen) {
    {
        auto store = Open();
        store->SetInt("level", 1);
        store->SetString("name", "saved");
        ASSERT_TRUE(store->Save().ok);
        EXPECT_FALSE(store->HasPendingChanges());

        // An overwrite, a deletion and a new key, all left unsaved. Reads must see them at once,
        // and closing the store must drop them and not save them.
        store->SetInt("level", 2);
        store->DeleteKey("name");
        store->SetFloat("volume", 0.5f);
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_EQ(store->GetInt("level"), 2);
        EXPECT_FALSE(store->HasKey("name"));
        EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->ToJson().dump(), R"({"level":1,"name":"saved"})");
}

// A change to a saved store and the JSON it must lead to. The value 0.1 has to print in its short
// form; the same float widened to a double would print as 0.10000000149011612.
struct ChangeCase {
    const char* name;
    std::function<void(KeyValueStore&)> change;
    const char* expected;
};

// Starting from a saved {a: 1, b: 0.1, c: "three"}; the result must match both before the save and after
// reopening.
const std::vector<ChangeCase> kChanges = {
    {"nothing", [](KeyValueStore&) {}, R"({"a":1,"b":0.1,"c":"three"})"},
    {"delete one key", [](KeyValueStore& s) { s.DeleteKey("b"); }, R"({"a":1,"c":"three"})"},
    {"delete a missing key", [](KeyValueStore& s) { s.DeleteKey("zz"); }, R"({"a":1,"b":0.1,"c":"three"})"},
    {"delete all", [](KeyValueStore& s) { s.DeleteAll(); }, R"({})"},
    {"delete all then set",
     [](KeyValueStore& s) {
         s.DeleteAll();
         s.SetInt("d", 4);
     },
     R"({"d":4})"},
    {"set then delete all",
     [](KeyValueStore& s) {
         // The reverse of the case above: DeleteAll must also drop a value that was set but not
         // saved yet.
         s.SetInt("d", 4);
         s.DeleteAll();
     },
     R"({})"},
    {"set new then delete it",
     [](KeyValueStore& s) {
         // The key was never in the file, so setting and deleting it has to cancel out and leave
         // the saved values alone.
         s.SetInt("d", 4);
         s.DeleteKey("d");
     },
     R"({"a":1,"b":0.1,"c":"three"})"},
    {"delete then set again",
     [](KeyValueStore& s) {
         // The key comes back as another type. The later set must win over the pending deletion,
         // and the old integer must not survive.
         s.DeleteKey("a");
         s.SetString("a", "new");
     },
     R"({"a":"new","b":0.1,"c":"three"})"},
    {"change type", [](KeyValueStore& s) { s.SetFloat("c", -2.25f); }, R"({"a":1,"b":0.1,"c":-2.25})"},
};

TEST_F(StoreFileTest, ChangesPersistAfterSaveAndReopen) {
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file. On the first pass there is none, and remove then simply
        // returns false.
        fs::remove(File());
        {
            auto store = Open();
            store->SetString("c", "three");
            store->SetInt("a", 1);
            store->SetFloat("b", 0.1f);
            ASSERT_TRUE(store->Save().ok);
            c.change(*store);
            // The same text is expected here from the pending changes and further down from the
            // file, so both paths must agree.
            EXPECT_EQ(store->ToJson().dump(), c.expected);
            ASSERT_TRUE(store->Save().ok);
        }
        EXPECT_EQ(Open()->ToJson().dump(), c.expected);
    }
}

// A way to ruin the saved file. movedAside tells whether the ruined file must be kept under
// another name, with an error logged, or may be taken as an empty store in silence.
struct SpoiledCase {
    const char* name;
    std::function<void(const fs::path& file)> spoil;
    bool movedAside;
};

const std::vector<SpoiledCase> kSpoiled = {
    {"random bytes",
     [](const fs::path& f) {
         // A fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string bytes(4096, '\0');
         for (char& b : bytes) b = static_cast<char>(rng());
         WriteFile(f, bytes);
     },
     true},
    {"text file", [](const fs::path& f) { WriteFile(f, "volume=0.5\nname=player\n"); }, true},
    {"cut inside the header", [](const fs::path& f) { fs::resize_file(f, 50); }, true},
    {"cut after two pages", [](const fs::path& f) { fs::resize_file(f, 2 * 4096 + 100); }, true},
    {"damaged table page",
     [](const fs::path& f) {
         std::string bytes = ReadFile(f);
         // Overwrites bytes 4104 to 4495, which lie in the second page of 4096 bytes. The file
         // header in the first page stays intact, so the file still looks like a database and the
         // damage shows when the table is read.
         for (size_t i = 4096 + 8; i < 4096 + 400 && i < bytes.size(); ++i) bytes[i] = '\x5a';
         WriteFile(f, bytes);
     },
     true},
    {"another program's database",
     [](const fs::path& f) {
         // The file is replaced by a valid database that has no prefs table, so a check of the
         // file format alone would accept it.
         fs::remove(f);
         RunSql(f, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     },
     true},
    {"prefs table missing a column",
     [](const fs::path& f) {
         fs::remove(f);
         // The table has the right name and version but lacks the kind column, so the columns must
         // be checked too.
         RunSql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;");
     },
     true},
    // SQLite reads a zero-length file as an empty database: there is nothing in it to lose.
    {"empty file", [](const fs::path& f) { fs::resize_file(f, 0); }, false},
};

TEST_F(StoreFileTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    for (const auto& c : kSpoiled) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        WriteRealStore();
        c.spoil(File());
        // Taken after the damage and before opening, to prove below that the moved file is the
        // same byte for byte.
        const std::string spoiled = ReadFile(File());

        CapturedLog log;
        auto store = Open();
        EXPECT_EQ(store->ToJson().dump(), "{}");
        const fs::path moved = dir / "prefs.db.corrupt-1";
        if (c.movedAside) {
            // ASSERT and not EXPECT, because the next lines index the first entry.
            ASSERT_EQ(log.entries.size(), 1u) << log.Text();
            EXPECT_EQ(log.entries[0].level, LogLevel::Error);
            EXPECT_THAT(log.entries[0].message, HasSubstr("prefs.db.corrupt-1"));
            EXPECT_EQ(log.entries[0].message.find('\n'), std::string::npos) << "one line";
            EXPECT_EQ(ReadFile(moved), spoiled);
        } else {
            EXPECT_TRUE(log.entries.empty()) << log.Text();
            EXPECT_FALSE(fs::exists(moved));
        }

        // The fresh store must be fully usable under the old name, and opening it again must log
        // nothing more, which the count at the end of the loop checks.
        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Save().ok);
        store.reset();
        EXPECT_EQ(Open()->ToJson().dump(), R"({"fresh":1})");
        EXPECT_EQ(log.entries.size(), c.movedAside ? 1u : 0u) << log.Text();
    }
}

TEST_F(StoreFileTest, EarlierMovedAsideFilesAreNeverOverwritten) {
    WriteFile(File(), "first broken store");
    WriteFile(dir / "prefs.db-journal", "its journal");
    // The returned store is dropped at once; opening alone has to move the broken files.
    KeyValueStore::Open(dir);
    EXPECT_FALSE(fs::exists(dir / "prefs.db-journal"));
    // The journal must move with its database and under the same number. Left in place, SQLite
    // could take it for the journal of the new prefs.db and roll its contents back into that file.
    EXPECT_EQ(ReadFile(dir / "prefs.db.corrupt-1-journal"), "its journal");

    WriteFile(File(), "second broken store");
    CapturedLog log;
    KeyValueStore::Open(dir);
    // The number 1 is taken, so the second broken file gets 2 and both stay readable.
    EXPECT_TRUE(log.Contains("prefs.db.corrupt-2", LogLevel::Error)) << log.Text();
    EXPECT_EQ(ReadFile(dir / "prefs.db.corrupt-1"), "first broken store");
    EXPECT_EQ(ReadFile(dir / "prefs.db.corrupt-2"), "second broken store");
}

// A file changed by SQL into something a later build might leave, and what can still be read from
// it.
struct OtherBuildCase {
    const char* name;
    const char* sql; // run on a saved {"a": 1, "b": "two"}
    const char* reads;
};

// A higher version alone, an extra column under the same version, and a renamed table must each
// count as newer. In the last case prefs is gone, so nothing can be read, yet the file is not
// treated as corrupt.
const std::vector<OtherBuildCase> kOtherBuilds = {
    {"newer schema version", "PRAGMA user_version = 2;", R"({"a":1,"b":"two"})"},
    {"extra column", "ALTER TABLE prefs ADD COLUMN savedAt INTEGER; UPDATE prefs SET savedAt = 7;",
     R"({"a":1,"b":"two"})"},
    {"newer version with its own table",
     "CREATE TABLE prefs2 (k, v); INSERT INTO prefs2 SELECT key, value FROM prefs; DROP TABLE prefs; "
     "PRAGMA user_version = 3;",
     "{}"},
};

TEST_F(StoreFileTest, AStoreFromANewerBuildIsReadButNeverWritten) {
    for (const auto& c : kOtherBuilds) {
        SCOPED_TRACE(c.name);
        WriteSmallStore();
        RunSql(File(), c.sql);
        // Taken before the store is opened, so a write during opening, saving or closing would
        // show in the comparison at the end.
        const auto before = FolderSnapshot(dir);

        CapturedLog log;
        auto store = Open();
        EXPECT_EQ(store->ToJson().dump(), c.reads);
        // Opening such a file is a warning and not an error; the single error comes later, from
        // the save that is refused.
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
        EXPECT_TRUE(log.Contains("newer build", LogLevel::Warning)) << log.Text();

        store->SetInt("a", 2);
        const auto result = store->Save();
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, HasSubstr("newer build"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
        EXPECT_EQ(store->GetInt("a"), 2) << "the session goes on with its changes in memory";
        // The store is closed before the folder is compared, so its closing work is covered as
        // well.
        store.reset();
        EXPECT_EQ(FolderSnapshot(dir), before);
    }
}

// A state of the folder, what a read-only store reads from it, and how many warnings and errors
// opening it logs.
struct ReadOnlyCase {
    const char* name;
    std::function<void()> make;
    const char* reads;
    int warnings;
    int errors;
};

TEST_F(StoreFileTest, OpeningToReadOnlyLeavesTheDiskAsItWas) {
    const std::vector<ReadOnlyCase> cases = {
        {"no file", [] {}, "{}", 0, 0},
        {"a saved store", [this] { WriteSmallStore(); }, R"({"a":1,"b":"two"})", 0, 0},
        {"not a store", [this] { WriteFile(File(), "volume=0.5\n"); }, "{}", 0, 1},
        {"damaged table page",
         [this] {
             WriteRealStore();
             std::string bytes = ReadFile(File());
             // The same damage as in the table of spoiled files. Here the file must stay where it
             // is, with one error logged and nothing read.
             for (size_t i = 4096 + 8; i < 4096 + 400; ++i) bytes[i] = '\x5a';
             WriteFile(File(), bytes);
         },
         "{}", 0, 1},
        {"an unreadable row",
         [this] {
             WriteSmallStore();
             // Turning the value into a blob makes this one row unreadable. It costs a warning,
             // and the other row is still read.
             RunSql(File(), "UPDATE prefs SET value = CAST(value AS BLOB) WHERE key = 'b';");
         },
         R"({"a":1})", 1, 0},
        {"a newer build's store",
         [this] {
             WriteSmallStore();
             RunSql(File(), "PRAGMA user_version = 2;");
         },
         R"({"a":1,"b":"two"})", 1, 0},
        {"a save cut short",
         [this] {
             WriteRealStore();
             // The file and its journal as a crash in the middle of a commit leaves them.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
             // With a cache of one page SQLite has to write changed pages to the file before the
             // commit, so the file holds half the update and the journal holds the old pages.
             ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE prefs SET value = 'cut';",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             const fs::path copy = dir / "copy";
             fs::create_directory(copy);
             // Copied while the transaction is open. The rollback that follows repairs the
             // originals and removes their journal, so the copies are the one remaining picture of
             // the crash.
             for (const char* name : {"prefs.db", "prefs.db-journal"}) fs::copy_file(dir / name, copy / name);
             sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             // Moved back after the connection is closed, so SQLite no longer touches the files.
             // Reading this state would need the journal rolled back, which writes to the disk, so
             // the expected result is an empty store and one error.
             for (const char* name : {"prefs.db", "prefs.db-journal"}) fs::rename(copy / name, dir / name);
             fs::remove(copy);
         },
         "{}", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        c.make();
        const auto before = FolderSnapshot(dir);

        CapturedLog log;
        auto store = KeyValueStore::OpenReadOnly(dir);
        EXPECT_EQ(store->ToJson().dump(), c.reads);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << log.Text();
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << log.Text();
        EXPECT_EQ(log.Contains("prefs.db", LogLevel::Error), c.errors > 0) << "errors name the file";
        // The value can be set in memory, but the save must be refused, and the folder must match
        // its snapshot even after the store is closed.
        store->SetInt("a", 5);
        EXPECT_FALSE(store->Save().ok);
        store.reset();
        EXPECT_EQ(FolderSnapshot(dir), before);
    }
    KeyValueStore::OpenReadOnly(dir / "missing");
    EXPECT_FALSE(fs::exists(dir / "missing")) << "no folder is made";
}

// Single rows with a wrong kind, type or range must not spoil the whole store: they are skipped
// with a warning, shown through unreadableRows, and kept in the file until their key is written or
// deleted.
TEST_F(StoreFileTest, RowsThatAreNotValidValuesAreKeptAsTheyStand) {
    {
        auto store = Open();
        store->SetInt("good", 5);
        store->SetString("text", R"({"coins": 3})");
        ASSERT_TRUE(store->Save().ok);
    }
    // The first is what one flipped bit in a record's header does to a text value; a flipped bit
    // can turn a key into a blob as well, which a write must still replace.
    RunSql(
        File(),
        "UPDATE prefs SET value = CAST(value AS BLOB) WHERE key = 'text';"
        "UPDATE prefs SET key = CAST(key AS BLOB) WHERE key = 'text';"
        "INSERT INTO prefs VALUES ('odd kind', 'bool', 1), (CAST('huge int' AS BLOB), 'int', 1099511627776), "
        "('float as text', 'float', 'abc'), ('null string', 'string', NULL);");
    // For each bad key: the kind column as stored, SQLite's name for the type of the value, and
    // the value as text, which is empty for NULL.
    const std::map<std::string, KeyValueStore::UnreadableRow> expected = {
        {"text", {"string", "blob", R"({"coins": 3})"}},   {"odd kind", {"bool", "integer", "1"}},
        {"huge int", {"int", "integer", "1099511627776"}}, {"float as text", {"float", "text", "abc"}},
        {"null string", {"string", "null", ""}},
    };
    // Keys listed in gone must have left the unreadable rows; the others must still be there
    // unchanged and must not count as present for HasKey.
    auto check = [&](const KeyValueStore& store, const std::vector<std::string>& gone) {
        for (const auto& [key, row] : expected) {
            SCOPED_TRACE(key);
            auto it = store.unreadableRows().find(key);
            if (std::find(gone.begin(), gone.end(), key) != gone.end()) {
                EXPECT_EQ(it, store.unreadableRows().end());
                continue;
            }
            EXPECT_FALSE(store.HasKey(key));
            ASSERT_NE(it, store.unreadableRows().end());
            EXPECT_EQ(it->second.kind, row.kind);
            EXPECT_EQ(it->second.storage, row.storage);
            EXPECT_EQ(it->second.bytes, row.bytes);
        }
    };

    CapturedLog log;
    auto store = Open();
    EXPECT_EQ(store->ToJson().dump(), R"({"good":5})");
    EXPECT_FALSE(fs::exists(dir / "prefs.db.corrupt-1"));
    // Five bad rows, one made by the updates and four inserted, each warned about once and by its
    // key.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5) << log.Text();
    for (const auto& [key, row] : expected)
        EXPECT_TRUE(log.Contains("'" + key + "'", LogLevel::Warning)) << key;
    check(*store, {});

    // Saving other keys leaves them in the file; writing a key replaces its row.
    store->SetInt("good", 6);
    // Both this key and 'huge int' are stored as blobs. The save must find the old row in that
    // form, or it would stay beside the new text or survive the deletion.
    store->SetString("text", "mended");
    store->DeleteKey("huge int");
    ASSERT_TRUE(store->Save().ok);
    // Checked in the open store and again after reopening, so the list in memory and the rows in
    // the file must agree.
    check(*store, {"text", "huge int"});
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->ToJson().dump(), R"({"good":6,"text":"mended"})");
    check(*reopened, {"text", "huge int"});
}

TEST_F(StoreFileTest, FailedSaveReportsOnceAndKeepsChangesForTheNextSave) {
    auto store = Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save().ok);
    store->SetInt("a", 2);
    store->SetString("b", "new");

    // A directory where the journal must go stops the write even for root.
    const fs::path journal = dir / "prefs.db-journal";
    fs::create_directory(journal);
    CapturedLog log;
    const auto result = store->Save();
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("prefs.db"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains(result.error, LogLevel::Error));
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->ToJson().dump(), R"({"a":2,"b":"new"})");
    EXPECT_FALSE(store->Save().ok);
    // Nothing changed since the last failure, so the same message would fill the log on repeated
    // saves. A new change makes the next failure worth reporting again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a retry with nothing changed is not reported again";
    store->SetString("b", "newer");
    EXPECT_FALSE(store->Save().ok);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "a changed save that fails is reported";

    fs::remove(journal);
    // A second store reads the file while the first is still open: the failed saves left the old
    // value there and nothing of the new ones.
    EXPECT_EQ(Open()->ToJson().dump(), R"({"a":1})");
    // With the obstacle gone the same store saves without being told the values again, so the
    // failed attempts must have kept them pending.
    EXPECT_TRUE(store->Save().ok);
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(Open()->ToJson().dump(), R"({"a":2,"b":"newer"})");
}

TEST_F(StoreFileTest, ABackgroundSaveCommitsWhileTheGameGoesOn) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetString("b", "first");
    // The commit works on the values as they are at this call. The change to b made below is not
    // part of it, which is why the file later holds "first".
    store->SaveInBackground();
    EXPECT_TRUE(store->HasPendingChanges()) << "not on disk until the commit is known to be done";
    // The game reads and writes on while the commit runs; what changes now waits for the next save.
    store->SetString("b", "second");
    EXPECT_EQ(store->GetString("b"), "second");
    while (store->saving()) std::this_thread::yield();
    // The end of the commit is taken in here and not when saving() turns false, so Poll has to
    // come after the wait.
    store->Poll();
    EXPECT_EQ(Open()->ToJson().dump(), R"({"a":1,"b":"first"})");
    // Still pending because b changed after the commit was started; the finished save must not
    // clear that change.
    EXPECT_TRUE(store->HasPendingChanges());
    ASSERT_TRUE(store->Save().ok);
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(Open()->ToJson().dump(), R"({"a":1,"b":"second"})");

    // A store closed with a commit running finishes it first.
    store->SetInt("a", 2);
    store->SaveInBackground();
    // Closing right after starting must wait for the commit, or a = 2 would be lost.
    store.reset();
    EXPECT_EQ(Open()->ToJson().dump(), R"({"a":2,"b":"second"})");
}

TEST_F(StoreFileTest, AFailedBackgroundSaveIsLoggedAndItsChangesKept) {
    auto store = Open();
    store->SetInt("a", 1);
    // This key is not touched again, so it reaches the file later only if the failed save gives
    // its changes back. The key a is set again meanwhile and must keep its newer 2, not return to
    // 1.
    store->SetInt("kept", 1);
    const fs::path journal = dir / "prefs.db-journal";
    fs::create_directory(journal);
    CapturedLog log;
    store->SaveInBackground();
    // Changed while the commit fails: the newer value wins over the one given back.
    store->SetInt("a", 2);
    while (store->saving()) std::this_thread::yield();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "logged on the game's thread, at the next poll";
    // The failure becomes visible here: the error is logged by this call, and the changes must be
    // pending again after it.
    store->Poll();
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains("prefs.db: save failed", LogLevel::Error));
    EXPECT_TRUE(store->HasPendingChanges());
    fs::remove(journal);
    ASSERT_TRUE(store->Save().ok);
    EXPECT_EQ(Open()->ToJson().dump(), R"({"a":2,"kept":1})");
}

TEST_F(StoreFileTest, UnusableFolderKeepsValuesInMemoryAndEverySaveFails) {
    // A plain file has the name of the folder, so the folder cannot be created and no database can
    // be opened inside it.
    WriteFile(dir / "taken", "a file where the folder should be");
    CapturedLog log;
    auto store = KeyValueStore::Open(dir / "taken");
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains("taken", LogLevel::Error));

    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
    // Two attempts, since the second must fail with its reason as well and must not be taken for a
    // save with nothing to do.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto result = store->Save();
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, HasSubstr("taken"));
        EXPECT_TRUE(store->HasPendingChanges());
    }
    EXPECT_EQ(ReadFile(dir / "taken"), "a file where the folder should be");
}

TEST(StoreInMemory, SavesWithoutTouchingTheDisk) {
    auto store = KeyValueStore::OpenInMemory();
    // An empty path marks a store without a file. Saving still succeeds and clears the pending
    // state, so callers need no special case.
    EXPECT_TRUE(store->file().empty());
    store->SetString("k", "v");
    EXPECT_TRUE(store->Save().ok);
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetString("k"), "v");
}

// The record a crashed save may leave: every key must come from the same save.
constexpr int kRecordKeys = 5;

// Stores one version number in all five keys: as an int under k0, k2 and k4, and at the front of a
// long string under k1 and k3. Keys that disagree later mean that two saves were mixed.
void WriteRecord(KeyValueStore& store, int version) {
    for (int k = 0; k < kRecordKeys; ++k) {
        const std::string key = "k" + std::to_string(k);
        // Long strings spread one record over several pages, so a torn write would show.
        if (k % 2)
            store.SetString(key, std::to_string(version) + std::string(3000, '.'));
        else
            store.SetInt(key, version);
    }
}

// The version every key of the record holds, or -1 if they disagree.
int RecordVersion(const KeyValueStore& store) {
    const int version = store.GetInt("k0", -1);
    for (int k = 1; k < kRecordKeys; ++k) {
        const std::string key = "k" + std::to_string(k);
        // atoi stops at the first dot, so "17..." gives 17. A missing key reads as -1 and so
        // disagrees with a real version.
        const int v = k % 2 ? std::atoi(store.GetString(key, "-1").c_str()) : store.GetInt(key, -1);
        if (v != version) return -1;
    }
    return version;
}

// The child process of the kill test. It sends -1 once its store is open, then each version after
// the save has succeeded, so a number in the pipe means that version is on disk. It leaves through
// _exit, which skips the destructors and the test framework's own exit work inherited from the
// parent.
[[noreturn]] void RunWriter(const fs::path& dir, int firstVersion, int reportFd) {
    auto store = KeyValueStore::Open(dir);
    int ready = -1;
    if (write(reportFd, &ready, sizeof ready) != sizeof ready) _exit(2);
    // The upper bound ends the child in time if the parent is gone and nobody kills it.
    for (int version = firstVersion; version < firstVersion + 100000; ++version) {
        WriteRecord(*store, version);
        if (!store->Save().ok) _exit(3);
        // Sent after the save, not before. A kill between the two leaves the file one version
        // ahead of the last report.
        if (write(reportFd, &version, sizeof version) != sizeof version) _exit(2);
    }
    _exit(0);
}

// Reads the writer's reports until it is gone; returns the last version it saw committed.
int LastReported(int fd, int fallback) {
    // The bytes are collected until read returns 0, which happens once the last write end of the
    // pipe is closed. Splitting them into ints afterwards means a read may end in the middle of a
    // number.
    std::vector<char> bytes;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    int last = fallback;
    for (size_t at = 0; at + sizeof(int) <= bytes.size(); at += sizeof(int)) {
        int v;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        // Skips the -1 that announces a ready writer.
        if (v >= 0) last = v;
    }
    return last;
}

TEST_F(StoreFileTest, KilledWhileSavingLeavesOneWholeRecord) {
    constexpr int kTrials = 200;
    {
        // The block closes this store before the first fork, because an open SQLite connection
        // must not be carried into a child process.
        auto store = Open();
        WriteRecord(*store, 0);
        ASSERT_TRUE(store->Save().ok);
    }
    std::mt19937 rng(20240611);
    // The kill comes 0.2 to 3 ms after the first save, so over many trials it hits different
    // moments of a save.
    std::uniform_int_distribution<int> delayMicros(200, 3000);
    CapturedLog log;
    int committed = 0;
    int advanced = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir, committed + 1, fds[1]);
        }
        // The parent must give up its write end, or LastReported would wait for ever for the end
        // of a pipe it holds open itself.
        close(fds[1]);
        int ready = 0;
        ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
        // Wait for one whole save first, so every kill lands in a later one however slow the machine.
        int first = 0;
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        usleep(static_cast<useconds_t>(delayMicros(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The writer must have died from the signal; an ordinary exit would mean that it failed by
        // itself and the trial proved nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with status " << status;
        // The first version was already taken out of the pipe above, so it is the answer when no
        // later report was sent.
        const int reported = LastReported(fds[0], first);
        close(fds[0]);

        auto store = Open();
        // Recovery after a kill is a normal start: it must log nothing and move nothing aside. The
        // log spans all trials, so one message fails the test.
        ASSERT_TRUE(log.entries.empty()) << log.Text();
        ASSERT_FALSE(fs::exists(dir / "prefs.db.corrupt-1"));
        const int version = RecordVersion(*store);
        // If 41 was the last report, the file holds 41, or 42 when the kill came after the commit
        // but before its report. A lower number is a lost save, and -1 a mixed record.
        ASSERT_TRUE(version == reported || version == reported + 1)
            << "found version " << version << ", last reported " << reported;
        if (version > committed) ++advanced;
        // The next writer starts at the version after this one, so the numbers keep growing from
        // trial to trial.
        committed = version;
    }
    // Each trial waited for a whole save before the kill, so each must have moved the version on;
    // a smaller count means a reported save was lost.
    EXPECT_EQ(advanced, kTrials);
}

} // namespace
