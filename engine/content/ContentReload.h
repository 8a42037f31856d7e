#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/platform/FileWatcher.h"

namespace engine {

class World;

// Plays content edits while the game runs: when files of the world's content folder change on
// disk, what was read from them is forgotten, the changed files are loaded afresh and the running
// scene is built again, switching at the end of the next frame. Objects kept across loads stay,
// and so do the assets no edit touched (and with them the save and the settings). A file that no longer loads
// leaves the running scene as it is: its errors are logged and kept as the problem to show, until an edit
// loads again.
class ContentReload {
public:
    // Watches the content folder of the world's scene manager from now on.
    ContentReload(World& world, ContentCheck& check);

    // Called once the new scene is on its way, just before it replaces the running one: what the
    // game keeps across the reload beyond the objects it keeps (the level it plays, say).
    std::function<void()> beforeSwitch;

    // Looks for changes (a few times a second; see FileWatcher) and reloads for them, once no
    // scene load is on its way: the game's own switch to another scene goes first.
    void Poll(FileWatcher::Clock::time_point now = FileWatcher::Clock::now());
    // Reloads for these changed files (relative to the content folder). False when something
    // does not load, with the errors logged and in problem().
    bool Reload(const std::vector<std::string>& files);

    // Why the last edit was not played, one line per error, or empty.
    const std::string& problem() const { return problem_; }

private:
    World& world_;
    ContentCheck& check_;
    FileWatcher watcher_;
    std::vector<std::string> waiting_; // changed while a scene load was on its way
    std::string problem_;
};

} // namespace engine
