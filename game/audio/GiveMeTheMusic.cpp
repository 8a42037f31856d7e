#include "game/audio/GiveMeTheMusic.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void GiveMeTheMusic::Reflect(engine::TypeBuilder<GiveMeTheMusic>& t) {
    t.Field("musicEnd", &GiveMeTheMusic::musicEnd).Method("PlayMusic", &GiveMeTheMusic::PlayMusic);
}

void GiveMeTheMusic::PlayMusic(int musicType) {
    started.push_back(musicType);
}

} // namespace game
