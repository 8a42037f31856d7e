/*
 * Helps tests to prepare database files and to compare a folder before and after an action.
 */
#include "engine/testing/StoreFiles.h"

#include <fstream>
#include <iterator>

#include <sqlite3.h>

namespace engine::test {

namespace fs = std::filesystem;

std::string RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Creates the file when it does not exist.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the error text and must be
        // closed. The text is copied first because closing frees it.
        std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return error;
    }
    char* message = nullptr;
    // Runs the statements in turn and stops at the first error.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string error = rc == SQLITE_OK ? "" : (message ? message : "failed");
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

std::map<std::string, std::string> FolderSnapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Paths are relative to dir, so snapshots of two different folders can be compared.
        std::string& bytes = files[fs::relative(entry.path(), dir).string()];
        if (!entry.is_regular_file()) {
            bytes.assign(1, '/');
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

} // namespace engine::test
