#include "engine/platform/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string NotAFile(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "is a folder, not a regular file";
    case fs::file_type::fifo:
        return "is a FIFO, not a regular file";
    case fs::file_type::character:
        return "is a character device, not a regular file";
    case fs::file_type::block:
        return "is a block device, not a regular file";
    case fs::file_type::socket:
        return "is a socket, not a regular file";
    default:
        return "is not a regular file";
    }
}

fs::file_type TypeOf(mode_t mode) {
    if (S_ISDIR(mode)) return fs::file_type::directory;
    if (S_ISFIFO(mode)) return fs::file_type::fifo;
    if (S_ISCHR(mode)) return fs::file_type::character;
    if (S_ISBLK(mode)) return fs::file_type::block;
    if (S_ISSOCK(mode)) return fs::file_type::socket;
    return fs::file_type::unknown;
}
} // namespace

std::string OutputFile::Problem(const fs::path& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found || fs::is_regular_file(st)) return {};
    if (ec) return "cannot be checked: " + ec.message();
    return NotAFile(st.type());
}

fs::path OutputFile::Target(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) return path;
    // "out/" is the folder "out".
    if (p.filename().empty() && p.has_relative_path()) p = p.parent_path();
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        const fs::path name = p.filename();
        if (name.empty() || name == "." || name == "..") {
            fs::path folder = fs::weakly_canonical(p, ec);
            return ec ? p : folder;
        }
        // The folders on the way (links and ".." among them) resolve as the system resolves them.
        fs::path folder = fs::weakly_canonical(p.parent_path(), ec);
        if (ec) return p;
        p = folder / name;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        fs::path link = fs::read_symlink(p, ec);
        if (ec) return p;
        p = link.is_absolute() ? link : folder / link;
    }
    return p;
}

std::FILE* OutputFile::Open(const fs::path& path, std::string& error) {
    // Without blocking: a FIFO with no reader fails at once instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int why = errno;
        error = Problem(path);
        if (error.empty()) error = std::strerror(why);
        return nullptr;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        error = NotAFile(TypeOf(st.st_mode));
        ::close(fd);
        return nullptr;
    }
    // Emptied only once it is known to be a file; writes block again, as a file's do.
    const int flags = ok ? ::fcntl(fd, F_GETFL) : -1;
    ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && ::ftruncate(fd, 0) == 0;
    std::FILE* f = ok ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        error = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

} // namespace engine
