#pragma once

#include <memory>
#include <string>

#include "engine/audio/PcmBuffer.h"
#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// A sound: its name, its length and its samples, read from the sound file below content/.
// The length comes from the file; the typed one stands only for a clip with no file.
//   content/Assets/Audio/Coin1.json: {"type": "AudioClip", "fields": {"file": "Audio/Sfx/Coin1.wav"}}
class AudioClip : public Asset {
public:
    std::string name; // the file's own name when left empty
    float length = 0; // seconds at pitch 1
    std::string file; // below content/, optional

    // Empty for a clip without a file, or whose file could not be read: it keeps time silently.
    std::shared_ptr<const PcmBuffer> pcm;

    static std::shared_ptr<AudioClip> Create(std::string name, float length);
    // A clip of the samples, as long as they are.
    static std::shared_ptr<AudioClip> Create(std::string name, PcmBuffer samples);

    void AfterLoad(ReadContext& ctx) override;
    static void Reflect(TypeBuilder<AudioClip>& t);
};

} // namespace engine
