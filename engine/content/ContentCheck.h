#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ObjectBuilder.h"

namespace engine {

class GameObject;
class World;

// Loads one content file as the game will use it, building a template or a scene into objects that
// are thrown away again: what would go wrong with it comes out as errors before anything relies
// on it. `zuno check` goes over every file with it; a running game, over the files that changed.
class ContentCheck {
public:
    using Built = std::function<void(std::vector<std::unique_ptr<GameObject>>& objects,
                                     const std::string& file, std::vector<ContentError>& errors)>;
    using Reader = std::function<void(ContentDatabase& content, std::vector<ContentError>& errors)>;

    // Reads Config/project.json as the game starts with it.
    ContentCheck(World& world, ContentDatabase& content);

    // Shown what a template or scene built before it is thrown away, to check it further.
    Built built;
    // Decodes a sprite's bytes as the window will; without it a sprite is only read.
    std::function<bool(std::string_view bytes, std::string& problem)> decodeSprite;
    // Configuration files read by code of their own instead of as documents or assets, by name.
    std::map<std::string, Reader> configReaders;

    void File(ContentKind kind, const std::string& name, std::vector<ContentError>& errors);

private:
    void Discard(std::vector<std::unique_ptr<GameObject>>& objects, ContentKind kind, const std::string& name,
                 std::vector<ContentError>& errors);

    World& world_;
    ContentDatabase& content_;
    ObjectBuilder builder_;
};

} // namespace engine
