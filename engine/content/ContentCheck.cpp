/*
 * Runs one content file through the loaders and the object builder and gathers the errors they
 * report. File picks the route by kind; scenes and templates that build go on to Discard, which
 * shows them to the optional hook before the world takes them back.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/ProjectConfig.h"
#include "engine/core/World.h"

namespace engine {

ContentCheck::ContentCheck(World& world, ContentDatabase& content)
    : world_(world), content_(content), builder_(world, content) {
    configReaders[ProjectConfig::kConfigName] = [](ContentDatabase& c, std::vector<ContentError>& errors) {
        ProjectConfig::Load(c, errors);
    };
}

void ContentCheck::Discard(std::vector<std::unique_ptr<GameObject>>& objects, ContentKind kind,
                           const std::string& name, std::vector<ContentError>& errors) {
    // The hook has to run first, since the next line moves the objects away.
    if (built) built(objects, ContentDatabase::FileOf(kind, name), errors);
    world_.DiscardDetached(std::move(objects));
}

void ContentCheck::File(ContentKind kind, const std::string& name, std::vector<ContentError>& errors) {
    std::vector<std::unique_ptr<GameObject>> objects;
    switch (kind) {
    case ContentKind::Scene:
        if (builder_.BuildScene(name, objects, errors)) Discard(objects, kind, name, errors);
        break;
    case ContentKind::Template:
        if (auto t = content_.LoadTemplate(name, errors);
            t && builder_.BuildTemplate(*t, nullptr, objects, errors))
            Discard(objects, kind, name, errors);
        break;
    case ContentKind::Asset:
        content_.LoadAsset(name, errors);
        break;
    case ContentKind::Config:
        // A reader registered under the name takes the file over. Otherwise it is loaded as a
        // document, and one with a type is loaded again as an asset, which finds the document
        // already cached.
        if (auto reader = configReaders.find(name); reader != configReaders.end()) {
            reader->second(content_, errors);
        } else if (auto doc = content_.LoadDocument(kind, name, errors);
                   doc && doc->json.is_object() && doc->json.contains("type")) {
            // A configuration file with a type is an asset, checked as one.
            content_.LoadAsset("Config/" + name, errors);
        }
        break;
    case ContentKind::Sprite: {
        const std::string file = ContentDatabase::FileOf(kind, name);
        std::string bytes, problem;
        ContentError error;
        // Decoding is tried only on bytes that were read, so a sprite reports one problem at most.
        if (!content_.ReadFile(file, bytes, error))
            errors.push_back(std::move(error));
        else if (decodeSprite && !decodeSprite(bytes, problem))
            errors.push_back({file, "", problem});
        break;
    }
    }
}

} // namespace engine
