#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/ReadContext.h"

namespace engine {

class ContentDatabase;

// What content/Config/project.json configures: the scene a run starts from.
//   {"startScene": "Splash"}
// `zuno play` and `zuno check` both read it here, so whatever keeps a run from starting is what
// the check reports.
struct ProjectConfig {
    static constexpr const char* kConfigName = "project";

    std::string startScene;

    // The file of the content, read and checked: null with the errors (file and JSON path) when it
    // is not an object holding a "startScene" that names a scene of the content (other errors, such as
    // an unknown member, are reported and the start scene still read); null without any
    // when there is no such file, as in a folder played only with --scene.
    static std::optional<ProjectConfig> Load(ContentDatabase& content, std::vector<ContentError>& errors);
};

} // namespace engine
