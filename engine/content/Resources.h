#pragma once

#include <memory>
#include <string_view>

#include "engine/content/ContentDatabase.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// Templates by name from content/Resources/ and assets by path from content/Assets/,
// on the current world's content folder. Failures are logged and give null.
class Resources {
public:
    static std::shared_ptr<const Template> Load(std::string_view name);
    static std::shared_ptr<Asset> LoadAsset(std::string_view path);
    template <class T> static std::shared_ptr<T> LoadAsset(std::string_view path) {
        auto asset = LoadAsset(path);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) LogWrongAssetType(path);
        return typed;
    }

private:
    static void LogWrongAssetType(std::string_view path);
};

// Creates a copy of a template; its objects wake up (Awake, OnEnable) inside this call.
// References inside the template point at the copy's own parts.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& t, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& t, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

} // namespace engine
