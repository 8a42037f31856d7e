/*
 * Builds the child objects that the music and effect players sound through, from a template where
 * there is one and from scratch otherwise.
 */
#include "game/audio/AudioTag.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

using namespace engine;

void AudioTag::Reflect(TypeBuilder<AudioTag>& t) {
    t.Field("_id", &AudioTag::_id);
}

AudioSource* AudioTag::CreateSource(Transform& parent, const std::string& name) {
    GameObject* holder = nullptr;
    if (auto t = Resources::Load("AudioSource")) holder = Instantiate(t, &parent);
    // Without the template the sound still plays, on a source with the engine's defaults.
    if (!holder) holder = World::Current().CreateGameObject(name, &parent);
    holder->name = name;
    holder->transform().SetLocalPosition(Vector3::zero());
    // Callers rely on the tag: MakeNoiseZuno keeps it beside the source and passes over a source
    // without one.
    if (!holder->GetComponent<AudioTag>()) holder->AddComponent<AudioTag>();
    AudioSource* source = holder->GetComponent<AudioSource>();
    if (!source) {
        source = holder->AddComponent<AudioSource>();
        // A source made here stays silent until a player calls Play.
        source->playOnAwake = false;
    }
    return source;
}

} // namespace game
