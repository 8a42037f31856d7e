#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"

namespace game {

// Base of a component that the game wants once: Instance finds it in the loaded scenes or makes
// it on an object of its own that survives scene loads. Once the application quits or the
// instance is destroyed, Instance answers none (with a warning), so that nothing made during
// shutdown outlives it.
template <class T> class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '" + TypeName() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!m_Instance) {
            m_Instance = engine::FindObjectOfType<T>();
            if (!m_Instance) {
                engine::GameObject* holder =
                    engine::World::Current().CreateGameObject(TypeName() + " (Singleton)");
                m_Instance = holder->AddComponent<T>();
                engine::DontDestroyOnLoad(*holder);
            }
        }
        return m_Instance.get();
    }

    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override {
        // A second copy going away leaves the cached one in place.
        if (m_Instance.get() == static_cast<T*>(this)) m_ShuttingDown = true;
    }

protected:
    static std::string TypeName() { return engine::TypeOf<T>().name; }

    static inline std::atomic<bool> m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};

} // namespace game
