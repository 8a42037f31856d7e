#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine::test {

// Runs SQL straight on a database file, to build stores the game itself would never write.
// Returns SQLite's error, or "" when it ran.
std::string RunSql(const std::filesystem::path& file, const std::string& sql);

// Every file below a folder with its bytes (a folder shows as "/"), to tell that nothing on disk
// was created, moved or changed. Empty for a folder that does not exist.
std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& dir);

} // namespace engine::test
