// `zuno play --audio-out` and `--speakers`: what a run sounds like.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/KeyValueStore.h"
#include "engine/testing/StoreFiles.h"
#include "tests/cli/CliFixture.h"

namespace zuno::test {
namespace {

// The first stereo frame at or after `from` seconds that is not silent, in seconds; -1 if none.
double FirstSound(const engine::PcmBuffer& pcm, double from = 0) {
    for (size_t i = static_cast<size_t>(from * pcm.sampleRate) * 2; i < pcm.samples.size(); ++i)
        if (pcm.samples[i] != 0) return static_cast<double>(i / 2) / pcm.sampleRate;
    return -1;
}

TEST(Cli, AudioOutRecordsTheDuelAsItSoundsAndSilenceBeforeAnySound) {
    engine::test::TempDir dir;
    const std::string play =
        "play --scene Level --seconds 3 --autoplay --content " + kContent + " --data-dir ";
    const std::string wav = (dir.path() / "duel.wav").string();
    // Without music, the first sound is the player's choice.
    const std::string noMusic = R"({"levelInd": 1, "soundOn": true, "soundFXVolume": 1, "music": false})";
    CliRun heard = Cli(play + SaveWith(dir.path() / "a", noMusic).string() + " --audio-out " + wav);
    ASSERT_EQ(heard.status, 0) << heard.out;
    EXPECT_EQ(heard.out, Cli(play + SaveWith(dir.path() / "b", noMusic).string()).out)
        << "the sound leaves the game alone";
    engine::PcmBuffer duel = ReadSound(wav);
    EXPECT_EQ(duel.sampleRate, 44100);
    EXPECT_EQ(duel.channels, 2);
    EXPECT_EQ(duel.frames(), 181u * 735) << "every frame's share, up to one frame past the last";
    // The stage's checkpoint sound at its set-up (frame 3, 0.05 s), then silence until the option
    // is pressed at frame 61 (1.017 s), whose sound plays in that frame.
    double first = FirstSound(duel);
    EXPECT_GE(first, 0.05) << "silence before the first sound";
    EXPECT_LT(first, 0.1) << "the stage set-up is heard";
    const double pressed = 61.0 / 60;
    double chosen = FirstSound(duel, 0.8);
    EXPECT_GE(chosen, pressed) << "silence between the set-up and the choice";
    EXPECT_LT(chosen, pressed + 0.1) << "the choice is heard";
    std::ifstream a(wav, std::ios::binary), b;
    std::string firstBytes((std::istreambuf_iterator<char>(a)), {});
    ASSERT_EQ(Cli(play + SaveWith(dir.path() / "c", noMusic).string() + " --audio-out " + wav).status, 0);
    b.open(wav, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(b)), {}), firstBytes)
        << "the same run, the same sound";

    // With the music on (a first run), the stage music joins half a second in.
    ASSERT_EQ(Cli(play + (dir.path() / "d").string() + " --audio-out " + wav).status, 0);
    engine::PcmBuffer withMusic = ReadSound(wav);
    ASSERT_EQ(withMusic.samples.size(), duel.samples.size());
    size_t differ = 0;
    while (differ < duel.samples.size() && duel.samples[differ] == withMusic.samples[differ]) ++differ;
    const double joined = static_cast<double>(differ / 2) / duel.sampleRate;
    EXPECT_GE(joined, 0.5);
    EXPECT_LT(joined, 0.6) << "the music is heard";

    const fs::path quiet =
        SaveWith(dir.path() / "quiet", R"({"levelInd": 1, "soundOn": false, "music": false})");
    ASSERT_EQ(Cli(play + quiet.string() + " --audio-out " + wav).status, 0);
    engine::PcmBuffer silent = ReadSound(wav);
    EXPECT_EQ(silent.frames(), duel.frames());
    EXPECT_EQ(FirstSound(silent), -1) << "sound and music off in the save: nothing is heard";
}

// The music loops as the player hears them: stereo at the mixer's rate, eight to sixteen seconds,
// and never a gap or a click, not even across the seam where the loop starts over.
TEST(Cli, TheShippedMusicLoopsAreStereoAndNeverFallSilent) {
    const fs::path folder = fs::path(kContent) / "Audio" / "Music";
    size_t loops = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        engine::PcmBuffer music = ReadSound(entry.path());
        ++loops;
        EXPECT_EQ(music.sampleRate, 44100);
        ASSERT_EQ(music.channels, 2);
        EXPECT_GE(music.seconds(), 8);
        EXPECT_LE(music.seconds(), 16);
        // Whole bars of 120 beats a minute, not a sample more or less: a decoder that added or
        // lost samples at either end would put the beat off at every seam.
        EXPECT_EQ(music.frames() % (2 * 44100), 0u) << music.frames() << " frames";
        // From the last sample into the first no step is bigger than the music's own: no click.
        const std::vector<float>& s = music.samples;
        for (size_t c = 0; c < 2; ++c) {
            float steepest = 0;
            for (size_t i = c + 2; i < s.size(); i += 2)
                steepest = std::max(steepest, std::abs(s[i] - s[i - 2]));
            EXPECT_LE(std::abs(s[c] - s[s.size() - 2 + c]), steepest) << "channel " << c;
        }
        // A gap is 20 ms in which neither channel rises above -40 dB.
        const size_t window = static_cast<size_t>(music.sampleRate / 50), frames = music.frames();
        const float quiet = 0.01f;
        size_t run = 0, longest = 0;
        for (size_t i = 0; i < frames + window; ++i) {
            const size_t f = i % frames;
            const bool heard =
                std::abs(music.samples[2 * f]) > quiet || std::abs(music.samples[2 * f + 1]) > quiet;
            run = heard ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, window) << "a gap of " << longest << " frames";
    }
    EXPECT_GE(loops, 5u) << "one loop for each kind of stage, the dance, the arena and the menu";
}

// Where the player acts, the run is heard: with the music off, each case is silent from `from`
// until its first effect, which falls in [at, by).
TEST(Cli, TheSplashTheMenuTheRangeAndTheArenaAreHeardWhereThePlayerActs) {
    const std::string noMusic = R"({"levelInd": 1, "soundOn": true, "soundFXVolume": 1, "music": false})";
    const struct {
        const char* name;
        std::string args;
        double from, at, by;
        std::vector<std::string> lines; // in this order
    } cases[] = {
        {"the publisher's jingle",
         "--autoplay --levels 1 --seed 3 --seconds 2",
         0,
         0.1,
         0.2,
         {"SFX 1 plays Jingle"}},
        {"the menu's play button",
         "--autoplay --levels 1 --seed 3 --seconds 4",
         2,
         3.3,
         3.4,
         {"pressed PlayButton in the menu", "SFX 1 plays Button"}},
        {"the range's first shot",
         "--scene Range --autoplay --seconds 3",
         0,
         0.3,
         0.4,
         {"plays Shot", "plays Hit1"}},
        {"the arena's first kick, its boosts and its win",
         "--scene Level --level 5 --seed 1 --seconds 14 --autoplay",
         0,
         1,
         1.1,
         {"plays Kick", "plays Freeze", "plays PowerUp", "the match is over: the player wins",
          "plays LevelEnd"}},
    };
    engine::test::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = SaveWith(dir.path() / std::to_string(n), noMusic);
        const std::string wav = (dir.path() / (std::to_string(n++) + ".wav")).string();
        CliRun r = Cli("play " + c.args + " --content " + kContent + " --data-dir " + data.string() +
                       " --audio-out " + wav);
        ASSERT_EQ(r.status, 0) << r.out;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            at = r.out.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << " (in this order) in\n" << r.out;
        }
        const double first = FirstSound(ReadSound(wav), c.from);
        EXPECT_GE(first, c.at) << "silence until the player acts";
        EXPECT_LT(first, c.by) << "the action is heard";
    }
}

// A duel's finish puts four effects over the music at once, the arena's win its explosions and
// boosts; either mix keeps its headroom.
TEST(Cli, AWonLevelsFinishStaysBelowFullScale) {
    engine::test::TempDir dir;
    for (const char* level : {"1", "5"}) {
        SCOPED_TRACE(level);
        const std::string wav = (dir.path() / (std::string(level) + ".wav")).string();
        CliRun r = Cli("play --scene Level --level " + std::string(level) +
                       " --seed 1 --seconds 14 --autoplay" + " --content " + kContent + " --data-dir " +
                       (dir.path() / level).string() + " --audio-out " + wav);
        ASSERT_EQ(r.status, 0) << r.out;
        ExpectInOrder(r.out, {"plays LevelEnd", "autoplay: the level is completed"});
        float peak = 0;
        for (float sample : ReadSound(wav).samples) peak = std::max(peak, std::abs(sample));
        EXPECT_GT(peak, 0.1f) << "the finish is heard";
        EXPECT_LT(peak, 0.9f) << "at least 1 dB below clipping";
    }
}

TEST(Cli, SpeakersThatAreNotThereCostOneLineAndNothingElse) {
    engine::test::TempDir dir;
    const std::string play =
        "play --headless --scene Level --seconds 2 --autoplay --content " + kContent + " --data-dir ";
    CliRun plain = Cli(play + (dir.path() / "a").string());
    CliRun speakers =
        Cli(play + (dir.path() / "b").string() + " --speakers", "SDL_AUDIODRIVER=no-such-driver");
    ASSERT_EQ(speakers.status, 0) << speakers.out;
    const std::string line = "[     0     0.000] warning: No sound: ";
    ASSERT_EQ(speakers.out.rfind(line, 0), 0u) << speakers.out;
    EXPECT_EQ(speakers.out.substr(speakers.out.find('\n') + 1), plain.out);
}

TEST(Cli, ASaveWithSoundOffPlaysNoEffectButTheMusic) {
    engine::test::TempDir data;
    {
        auto store = engine::KeyValueStore::Open(data.path());
        store->SetString("GameDatas", R"({"levelInd": 1, "soundOn": false, "music": true, "haptic": false})");
        ASSERT_TRUE(store->Save().ok);
    }
    CliRun r = Cli("play --scene Level --seconds 20 --autoplay --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectInOrder(r.out, {"Haptics: switched off", "autoplay: Music plays MusicDuel",
                          "Haptics: dropped MediumImpact (haptics off)", "autoplay: the level is completed"});
    EXPECT_EQ(r.out.find("autoplay: SFX"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("autoplay: Voice"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Haptics: played"), std::string::npos) << r.out;
}

} // namespace
} // namespace zuno::test
