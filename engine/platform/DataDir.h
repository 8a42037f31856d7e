#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game keeps its files: the --data-dir override if given, else $ZUNO_DATA_DIR,
// else $XDG_DATA_HOME/zuno, else $HOME/.local/share/zuno. Empty variables count as unset.
std::filesystem::path ResolveDataDir(const std::string& override);

} // namespace engine
