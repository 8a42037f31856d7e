#include "engine/platform/DataDir.h"

#include <cstdlib>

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

} // namespace engine
