/*
 * Supplies the parts of the game fixture that build sound content and read back what a test
 * caused. SoundObject and WriteSoundClips number the clips so that a played clip's name tells
 * which effect or music it was. SoundIds, MusicClips and Pulses then turn the engine's records of
 * plays and haptics into short lists a test can compare. Those records build up until they are
 * cleared.
 */
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioWorld.h"
#include "game/app/Utilitiess.h"
#include "game/ui/UIManager.h"

namespace game::test {

namespace {
// Scenes with a connectivity notice would otherwise check a public address: every game test is
// offline unless it pins another answer itself (and gives this one back).
struct Offline : ::testing::Environment {
    void SetUp() override { Utilitiess::SetFixedAnswer(false); }
};
// Initialising this variable registers the environment before the tests run. GoogleTest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kOffline = ::testing::AddGlobalTestEnvironment(new Offline);
} // namespace

UIManager* GameFixture::Hud() {
    return engine::FindObjectOfType<UIManager>();
}

// Counts exact matches of the whole recorded text. A HUD must exist, since the result of Hud is
// used unchecked.
int GameFixture::Count(const std::string& call) {
    const auto& calls = Hud()->calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

namespace {
constexpr int kLastSoundId = 99;
constexpr int kMusicCount = 4;
// These two prefixes are what SoundIds filters by. The clip prefix must match the file names that
// WriteSoundClips and SoundObject use, or no effect would be recognised.
constexpr std::string_view kEffectSource = "SFX ";
constexpr std::string_view kEffectClip = "Sfx";
} // namespace

std::string SoundObject() {
    std::string effects, musics;
    // Effect ids start at 1 and music entries at 0, so the comma test differs between the two
    // loops. For id 2 this adds a comma and an entry whose clip is Audio/Sfx2.
    for (int id = 1; id <= kLastSoundId; ++id)
        effects += (id > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(id) +
                   R"(, "volume": 1, "clip": [{"asset": "Audio/Sfx)" + std::to_string(id) + "\"}]}";
    for (int n = 0; n < kMusicCount; ++n)
        musics += (n > 0 ? ", " : "") + std::string(R"({"music": {"clip": {"asset": "Audio/Music)") +
                  std::to_string(n) + R"("}, "volume": 0.5}})";
    return R"({"name": "Sound", "components": [{"type": "MakeNoiseZuno", "fields": {"AudioList": [)" +
           effects + R"(]}}, {"type": "GiveMeTheMusic", "fields": {"stageMusics": [)" + musics +
           R"(]}}, {"type": "PlayerVoice"}]})";
}

void GameFixture::WriteSoundClips() {
    // The ranges must match those in SoundObject, so that each clip it refers to has a file.
    for (int id = 1; id <= kLastSoundId; ++id)
        tw.WriteContent("Assets/Audio/Sfx" + std::to_string(id) + ".json",
                        R"({"type": "AudioClip", "fields": {"length": 0.5}})");
    for (int n = 0; n < kMusicCount; ++n)
        tw.WriteContent("Assets/Audio/Music" + std::to_string(n) + ".json",
                        R"({"type": "AudioClip", "fields": {"length": 30}})");
}

std::vector<int> GameFixture::SoundIds() {
    std::vector<int> out;
    // Both the source and the clip must match, which leaves music and other sources out. The
    // number is what follows the prefix: "Sfx12" gives 12. A clip with no digits there would make
    // stoi throw.
    for (const engine::AudioPlay& p : engine::AudioWorld::For(tw.world()).plays())
        if (p.source.rfind(kEffectSource, 0) == 0 && p.clip.rfind(kEffectClip, 0) == 0)
            out.push_back(std::stoi(p.clip.substr(kEffectClip.size())));
    return out;
}

std::vector<std::string> GameFixture::MusicClips() {
    std::vector<std::string> out;
    // Here the source name must match in full.
    for (const engine::AudioPlay& p : engine::AudioWorld::For(tw.world()).plays())
        if (p.source == "Music") out.push_back(p.clip);
    return out;
}

void GameFixture::ClearSounds() {
    engine::AudioWorld::For(tw.world()).ClearPlays();
}

engine::HeadlessHaptics& GameFixture::HapticsService() {
    // The cast to a reference throws std::bad_cast if the platform's haptics are of another type.
    return dynamic_cast<engine::HeadlessHaptics&>(engine::Platform::haptics());
}

std::vector<std::string> GameFixture::Pulses() {
    std::vector<std::string> out;
    char text[64];
    // %g drops trailing zeros, so an intensity of 0.75 and a sharpness of 0.2 read "pulse 0.75
    // 0.2", the form the expected strings use. Requests that are neither transient nor continuous
    // show just their pattern number.
    for (const engine::HapticRequest& r : HapticsService().Played()) {
        if (r.type == engine::HapticRequestType::Transient)
            std::snprintf(text, sizeof text, "pulse %g %g", r.intensity, r.sharpness);
        else if (r.type == engine::HapticRequestType::Continuous)
            std::snprintf(text, sizeof text, "%g %g for %g s", r.intensity, r.sharpness, r.duration);
        else
            std::snprintf(text, sizeof text, "kind %d", static_cast<int>(r.pattern));
        // The buffer is reused for the next request, so its text is copied out here.
        out.emplace_back(text);
    }
    return out;
}

} // namespace game::test
