/*
 * Reports which files under a folder differ between two snapshots of path, modification time and
 * size. The constructor takes the first snapshot; a Poll that is due takes another, compares the
 * two in path order and keeps the newer one as the next baseline.
 */
#include "engine/platform/FileWatcher.h"

#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool PassedOver(const std::string& name) {
    return name.empty() || name.front() == '.' || name.front() == '#' || name.back() == '~';
}

} // namespace

// Look reads root_, so root_ must stay declared before files_ in the class.
FileWatcher::FileWatcher(fs::path root, Clock::time_point now)
    : root_(std::move(root)), files_(Look()), last_(now) {}

std::map<std::string, FileWatcher::Stamp> FileWatcher::Look() const {
    std::map<std::string, Stamp> files;
    std::error_code ec;
    auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
    // A file that goes between the listing and its stat is simply not there this time.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (PassedOver(it->path().filename().string())) {
            // Without this the walk would still descend into a hidden folder and list its files.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            // An error left over from the folder check would end the whole walk.
            ec.clear();
            continue;
        }
        std::error_code statError;
        if (!it->is_regular_file(statError)) continue;
        Stamp stamp{it->last_write_time(statError), it->file_size(statError)};
        if (!statError) files.emplace(it->path().lexically_relative(root_).generic_string(), stamp);
    }
    return files;
}

std::vector<std::string> FileWatcher::Poll(Clock::time_point now) {
    if (now - last_ < kInterval) return {};
    last_ = now;
    std::map<std::string, Stamp> files = Look();
    std::vector<std::string> changed;
    // Both maps are sorted: one walk finds the added, the changed and the removed.
    auto a = files_.begin(), b = files.begin();
    while (a != files_.end() || b != files.end()) {
        // With old {a, b} and new {b, c}, a is reported as removed, b is compared by stamp and c
        // is reported as added.
        if (b == files.end() || (a != files_.end() && a->first < b->first)) {
            changed.push_back((a++)->first);
        } else if (a == files_.end() || b->first < a->first) {
            changed.push_back((b++)->first);
        } else {
            if (!(a->second == b->second)) changed.push_back(a->first);
            ++a, ++b;
        }
    }
    files_ = std::move(files);
    return changed;
}

} // namespace engine
