#include "engine/platform/DataDir.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}
} // namespace

std::filesystem::path ResolveDataDir(const std::string& override) {
    if (!override.empty()) return override;
    if (const char* dir = NonEmptyEnv("ZUNO_DATA_DIR")) return dir;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "zuno";
    // Without HOME the data lands beside the working directory rather than at the root.
    const char* home = NonEmptyEnv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "zuno";
}

std::string DataDirProblem(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    // The folder itself, else the nearest folder above it that is there: the save is made below it.
    for (fs::path at = dir; !at.empty(); at = at.parent_path()) {
        std::error_code ec;
        const fs::file_status st = fs::status(at, ec);
        if (st.type() == fs::file_type::not_found) {
            if (at == at.parent_path()) break;
            continue;
        }
        if (ec) return "the data folder '" + dir.string() + "' cannot be checked: " + ec.message();
        if (fs::is_directory(st)) return {};
        if (at == dir) return "the data folder '" + dir.string() + "' is not a folder";
        return "the data folder '" + dir.string() + "' cannot be made: '" + at.string() + "' is not a folder";
    }
    return {};
}

} // namespace engine
