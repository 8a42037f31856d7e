#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class ContentDatabase;

// The UI's pictures by sprite name: Assets/Sprites/<name>.png of the content, read on first use
// and kept as a texture. A sprite that cannot be read is one warning naming the file, and is then
// left alone: its images draw as their colour. Read again once the content forgets what it read
// (its files changed under a running game). Needs a current OpenGL context.
class SpriteCache {
public:
    struct Sprite {
        unsigned texture = 0; // 0: could not be read
        int width = 0, height = 0;
    };

    SpriteCache() = default;
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Null when the sprite cannot be drawn; content is null for a world without a content folder.
    const Sprite* Find(const ContentDatabase* content, const std::string& name);

private:
    void Clear();
    static Sprite Load(const ContentDatabase* content, const std::string& name);

    std::unordered_map<std::string, Sprite> sprites_;
    uint64_t generation_ = 0; // of the content the sprites were read from
};

} // namespace engine
