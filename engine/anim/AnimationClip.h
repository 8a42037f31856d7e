#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/ClipCurve.h"
#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// A clip: a length, whether it loops, events at times and curves on transforms and active flags.
// Its own asset ({"type": "AnimationClip", "fields": {...}}) or written inline where a clip is wanted.
class AnimationClip : public Asset {
public:
    std::string name; // an asset clip without one takes its file name
    float length = 0; // seconds; 0 takes the time of the last key or event
    bool loop = false;
    std::vector<AnimationEvent> events; // by time once loaded
    std::vector<ClipCurve> curves;

    void AfterLoad(ReadContext& ctx) override;

    static void Reflect(TypeBuilder<AnimationClip>& t);
};

// A clip field reads {"asset": "Anim/Wave"} or an inline clip {"name": ..., "length": ..., ...}.
template <> struct JsonCodec<std::shared_ptr<AnimationClip>> {
    static void Read(const Json& j, std::shared_ptr<AnimationClip>& out, ReadContext& ctx);
    static Json Write(const std::shared_ptr<AnimationClip>& clip, WriteContext& ctx);
};

} // namespace engine
