#pragma once

#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// A sound: its name and length. The sound file is only named, for a player that makes sound;
// headless runs keep time by the length alone.
//   content/Assets/Audio/Coin.json: {"type": "AudioClip", "fields": {"length": 0.4, "file":
//   "Audio/coin.ogg"}}
class AudioClip : public Asset {
public:
    std::string name; // the file's own name when left empty
    float length = 0; // seconds at pitch 1
    std::string file; // below content/, optional

    static std::shared_ptr<AudioClip> Create(std::string name, float length);

    void AfterLoad(ReadContext& ctx) override;
    static void Reflect(TypeBuilder<AudioClip>& t);
};

} // namespace engine
