/*
 * Declares the builder that reads content JSON into a list of detached objects owned by the
 * caller. On success the caller must attach that list to a scene or discard it; on failure the
 * entry points report through errors. The private readers call each other recursively and share
 * the counters and the template stack below.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

class World;
class GameObject;
class Transform;

// Builds object trees from content JSON, off-world: nothing wakes up until the whole tree read
// without an error, so a bad file never leaves half a scene or half a template behind.
class ObjectBuilder {
public:
    // Both references are kept, so the world and the content must outlive the builder.
    ObjectBuilder(World& world, ContentDatabase& content) : world_(world), content_(content) {}

    GameObject* BuildTemplate(const Template& t, Transform* parent,
                              std::vector<std::unique_ptr<GameObject>>& out,
                              std::vector<ContentError>& errors);
    bool BuildScene(std::string_view name, std::vector<std::unique_ptr<GameObject>>& out,
                    std::vector<ContentError>& errors);
    // A scene document given inline: {"objects": [...]}.
    bool BuildSceneJson(const Json& scene, const std::string& file,
                        std::vector<std::unique_ptr<GameObject>>& out, std::vector<ContentError>& errors);

private:
    GameObject* BuildObject(const Json& j, ReadContext& ctx, Transform* parent,
                            std::vector<std::unique_ptr<GameObject>>& out);
    GameObject* BuildInstance(const Json& j, ReadContext& ctx, Transform* parent,
                              std::vector<std::unique_ptr<GameObject>>& out);
    bool ReadCommon(const Json& j, const std::string& key, GameObject& go, ReadContext& ctx);
    void ReadComponents(const Json& list, GameObject& go, ReadContext& ctx);
    void ReadChildren(const Json& list, GameObject& go, ReadContext& ctx,
                      std::vector<std::unique_ptr<GameObject>>& out);
    void Fail(std::vector<std::unique_ptr<GameObject>>& out);

    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxObjects = 100000;
    // Counts one level for as long as it lives, so each early return gives the level back. A copy
    // would subtract the same level twice, hence no copying.
    struct Depth {
        explicit Depth(int& d) : d_(d) { ++d_; }
        ~Depth() { --d_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        int& d_;
    };

    World& world_;
    ContentDatabase& content_;
    // Names of the templates being read, outermost first.
    std::vector<std::string> templateStack_;
    // Open BuildObject calls, counted across nested templates and not per file.
    int depth_ = 0;
    bool tooMany_ = false;
};

} // namespace engine
