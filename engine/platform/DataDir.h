#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game keeps its files: the --data-dir override if given, else $ZUNO_DATA_DIR,
// else $XDG_DATA_HOME/zuno, else $HOME/.local/share/zuno. Empty variables count as unset.
std::filesystem::path ResolveDataDir(const std::string& override);
// Why the data folder cannot hold the save (it, or the folder it would be made in, is a file), or
// empty: a folder, or one that can be made.
std::string DataDirProblem(const std::filesystem::path& dir);

} // namespace engine
