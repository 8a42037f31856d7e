/*
 * Loads UI pictures on demand and keeps the result, good or bad, under the sprite's name. Find
 * first drops everything if the content's generation has changed, then looks the name up and calls
 * Load only on a miss. Load reads, decodes and uploads the file.
 */
#include "engine/present/SpriteCache.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/present/Gl.h"
#include "engine/present/ImageFile.h"
#include "engine/present/Texture.h"

namespace engine {

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Clear() {
    for (auto& [name, sprite] : sprites_)
        if (sprite.texture) glDeleteTextures(1, &sprite.texture);
    sprites_.clear();
}

const SpriteCache::Sprite* SpriteCache::Find(const ContentDatabase* content, const std::string& name) {
    // The content was read again from disk (edited while the game runs): so are its pictures.
    if (content && content->generation() != generation_) {
        Clear();
        generation_ = content->generation();
    }
    auto it = sprites_.find(name);
    // A failed Load is stored too, with texture 0, so the file is not read again nor its warning
    // repeated until the next Clear.
    if (it == sprites_.end()) it = sprites_.emplace(name, Load(content, name)).first;
    // The pointer survives the adding of other sprites, but not a Clear, so it should not be kept
    // across frames.
    return it->second.texture ? &it->second : nullptr;
}

SpriteCache::Sprite SpriteCache::Load(const ContentDatabase* content, const std::string& name) {
    const std::string file = ContentDatabase::FileOf(ContentKind::Sprite, name);
    auto fail = [&](const std::string& why) {
        Log::Warning("UI: the sprite '" + name + "' is drawn as its colour: " + why);
        return Sprite{};
    };
    if (!content) return fail("there is no content folder to read " + file + " from");
    std::string bytes, error;
    if (!content->ReadFile(file, bytes, error)) return fail(error);
    std::optional<ImageFile::Pixels> picture = ImageFile::Decode(bytes, error);
    if (!picture) return fail("'" + file + "' " + error);
    return {MakeTexture(picture->width, picture->height, TextureFormat::Rgba, picture->rgba.get()),
            picture->width, picture->height};
}

} // namespace engine
