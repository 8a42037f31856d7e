/*
 * Checks the pool of ten audio sources that plays the sound effects: which source a sound takes,
 * when it is cut off, and how volume, pitch and the sound setting act on it. PlaySFX looks up the
 * table entries with the given id and starts a source for each that has clips, and a tag on the
 * source remembers the id until the sound ends. Time moves only when a test steps it, so sounds
 * requested without a step overlap. The last test uses the plain GameFixture, because its save has
 * to be written before the level starts.
 */
#include "tests/game/GameFixture.h"

#include <set>

#include "engine/audio/AudioWorld.h"
#include "game/audio/AudioTag.h"
#include "game/audio/MakeNoiseZuno.h"

namespace game::test {
namespace {

using engine::AudioPlay;
using engine::AudioSource;

// The level scene's sound player with its table of ids 1 to 99, each a clip of 0.5 s.
struct SoundPlayer : GameFixture {
    MakeNoiseZuno* noise = nullptr;

    void SetUp() override {
        StartLevel();
        noise = engine::FindObjectOfType<MakeNoiseZuno>();
        ASSERT_TRUE(noise);
        ASSERT_EQ(noise->_sources.size(), 10u);
        ClearSounds();
        tw.log().Clear();
    }
    const std::vector<AudioPlay>& Plays() { return engine::AudioWorld::For(tw.world()).plays(); }
    // Sources and tags are numbered from 1 here, like the names "SFX 1" to "SFX 10", while the
    // vectors count from 0.
    AudioSource& Source(int n) { return *noise->_sources[static_cast<size_t>(n - 1)]; }
    int Tag(int n) { return noise->_audiotagss[static_cast<size_t>(n - 1)]->_id; }
    // The entry is found by its place in the table, so Entry(6) still means the sixth one after a
    // test has given it another id.
    AudioClipsZuno& Entry(int id) { return noise->AudioList[static_cast<size_t>(id - 1)]; }
    // The sources now playing, by number.
    std::vector<int> Busy() {
        std::vector<int> out;
        for (int n = 1; n <= 10; ++n)
            if (Source(n).isPlaying()) out.push_back(n);
        return out;
    }
};

TEST_F(SoundPlayer, ThePoolIsBuiltOnceUnderTheSoundPlayerAndTaggedSilent) {
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(Source(n).transform().parent(), &noise->transform());
        EXPECT_EQ(Source(n).transform().position(), noise->transform().position());
        EXPECT_EQ(Tag(n), -1);
    }
    auto objects = [&] {
        int n = 0;
        // Empty slots in the world's object list are skipped, so only live objects are counted.
        for (const auto& go : tw.world().objects()) n += go != nullptr;
        return n;
    };
    const int before = objects();
    // Thirty sounds without a step in between are three times what the pool can hold.
    for (int id = 1; id <= 30; ++id) noise->PlaySFX(id);
    tw.Step();
    EXPECT_EQ(objects(), before) << "a busy pool does not grow";
}

TEST_F(SoundPlayer, IdZeroPlaysNothingWhateverTheTableHolds) {
    // The table now really holds an entry with id 0, so the silence comes from the id being
    // refused and not from a failed search.
    Entry(1).id = 0;
    noise->PlaySFX(0);
    EXPECT_TRUE(Plays().empty());
    EXPECT_TRUE(Busy().empty());
}

TEST_F(SoundPlayer, AnIdWithTwoEntriesStartsTwoSources) {
    Entry(6).id = 5;
    noise->PlaySFX(5);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[0].clip, "Sfx5");
    EXPECT_EQ(Plays()[0].source, "SFX 1");
    EXPECT_EQ(Plays()[1].clip, "Sfx6");
    EXPECT_EQ(Plays()[1].source, "SFX 2") << "the second entry does not cut off the first";
    EXPECT_EQ(Busy(), (std::vector<int>{1, 2}));
}

TEST_F(SoundPlayer, AFullPoolCutsOffItsFirstSource) {
    for (int id = 1; id <= 10; ++id) noise->PlaySFX(id);
    EXPECT_EQ(Busy().size(), 10u);
    ClearSounds();
    noise->PlaySFX(42);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].source, "SFX 1");
    EXPECT_EQ(Source(1).clip()->name, "Sfx42");
    // Sound 42 plays on source 1, yet the tag still says 1. The tag therefore does not name the
    // sound after a cut-off.
    EXPECT_EQ(Tag(1), 1) << "the cut-off source keeps its tag";
    EXPECT_EQ(Busy().size(), 10u);
}

TEST_F(SoundPlayer, AnIdStillPlayingRestartsOnItsSourceUnlessAnEarlierOneIsIdle) {
    for (int id : {1, 2, 3}) noise->PlaySFX(id);
    // At 0.2 s of a 0.5 s clip all three still play, and a restart can be told from playing on by
    // the source's position.
    tw.StepSeconds(0.2);
    ClearSounds();
    noise->PlaySFX(3);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].source, "SFX 3") << "sources 1 and 2 are busy with other ids";
    EXPECT_LT(Source(3).time(), 0.01f) << "from the beginning";

    // The first source that is idle or already has the id is taken. With source 1 stopped, it
    // comes before source 3, so sound 3 now plays twice.
    Source(1).Stop();
    ClearSounds();
    noise->PlaySFX(3);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].source, "SFX 1");
    EXPECT_TRUE(Source(3).isPlaying()) << "the old instance plays on";
    EXPECT_EQ(Tag(1), 3);
}

TEST_F(SoundPlayer, SourcesFallenSilentLoseTheirTagWithinAFrame) {
    noise->PlaySFX(7);
    EXPECT_EQ(Tag(1), 7);
    tw.StepSeconds(0.4);
    EXPECT_EQ(Tag(1), 7) << "still playing";
    // The clip lasts 0.5 s: at 0.4 s the tag is still 7, and at 0.6 s it is back to -1, the mark
    // of a free source.
    tw.StepSeconds(0.2);
    EXPECT_EQ(Tag(1), -1);
}

TEST_F(SoundPlayer, ClipsOfAnEntryNeverRepeatInARow) {
    Entry(8).clip = {engine::AudioClip::Create("A", 0.1f), engine::AudioClip::Create("B", 0.1f),
                     engine::AudioClip::Create("C", 0.1f)};
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) noise->PlaySFX(8);
    // Neighbouring plays are compared over sixty requests, and the set makes sure that no clip is
    // left out.
    for (size_t i = 0; i < Plays().size(); ++i) {
        heard.insert(Plays()[i].clip);
        if (i > 0) {
            EXPECT_NE(Plays()[i].clip, Plays()[i - 1].clip) << "play " << i;
        }
    }
    EXPECT_EQ(heard, (std::set<std::string>{"A", "B", "C"}));

    ClearSounds();
    // The only clip is marked as the last one played. The rule against repeats has to give way
    // here, or nothing would be left to play.
    Entry(9).lastPlayed = 0;
    for (int i = 0; i < 3; ++i) noise->PlaySFX(9);
    EXPECT_EQ(SoundIds(), (std::vector<int>{9, 9, 9})) << "a single clip always plays";
}

struct LevelCase {
    float entryVolume, entryPitch, sfxVolume, settingVolume;
    bool slowMotion;
    float volume, pitch; // as the source plays it
};

TEST_F(SoundPlayer, VolumeAndPitchComeFromTheEntryThePlayerAndTheSettings) {
    // The volume is the product of entry, player and setting: 0.8 x 0.5 x 1 = 0.4. An entry pitch
    // of 0 or 0.05 counts as unset and plays at 1, while 0.1 is taken as it is. Slow motion then
    // halves the result, so 1.5 becomes 0.75.
    const LevelCase cases[] = {
        {1, 0, 1, 1, false, 1, 1},
        {0.5f, 0, 1, 0.5f, false, 0.25f, 1},
        {0.8f, 0.05f, 0.5f, 1, false, 0.4f, 1},
        {1, 0.1f, 1, 1, false, 1, 0.1f},
        {1, 2, 1, 1, false, 1, 2},
        {1, 0, 1, 1, true, 1, 0.5f},
        {1, 1.5f, 1, 1, true, 1, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entryVolume << " " << c.entryPitch << " " << c.sfxVolume << " "
                                        << c.settingVolume << (c.slowMotion ? " slow" : ""));
        // Clearing the list makes the first play recorded the one of this case.
        ClearSounds();
        Entry(4).volume = c.entryVolume;
        Entry(4).pitch = c.entryPitch;
        noise->sfxVolume = c.sfxVolume;
        Data().soundFXVolume = c.settingVolume;
        Root()->slowMotionEffect = c.slowMotion;
        noise->PlaySFX(4);
        ASSERT_EQ(Plays().size(), 1u);
        EXPECT_FLOAT_EQ(Plays()[0].volume, c.volume);
        EXPECT_FLOAT_EQ(Plays()[0].pitch, c.pitch);
    }
}

TEST_F(SoundPlayer, AnEffectStartedInSlowMotionKeepsItsHalfPitch) {
    Root()->slowMotionEffect = true;
    noise->PlaySFX(4);
    Root()->slowMotionEffect = false;
    tw.Step();
    // The pitch is fixed when the effect starts, unlike the music's, which follows the slow motion
    // from frame to frame.
    EXPECT_FLOAT_EQ(Source(1).pitch(), 0.5f);
    tw.StepSeconds(0.6);
    EXPECT_TRUE(Source(1).isPlaying()) << "half pitch plays the 0.5 s clip for a second";
}

TEST_F(SoundPlayer, SoundOffStopsEveryEffectWithinAFrameAndPlaysNoMore) {
    // A looping sound would not end by itself, so its silence below shows that it was stopped.
    Entry(2).loop = true;
    for (int id : {1, 2, 3}) noise->PlaySFX(id);
    EXPECT_TRUE(Source(2).loop());
    Data().soundOn = false;
    tw.Step();
    EXPECT_TRUE(Busy().empty());
    ClearSounds();
    noise->PlaySFX(5);
    tw.Step();
    EXPECT_TRUE(Plays().empty());

    Data().soundOn = true;
    noise->PlaySFX(5);
    EXPECT_EQ(SoundIds(), (std::vector<int>{5}));
}

TEST_F(SoundPlayer, StopAllSoundsSilencesThePool) {
    Entry(1).loop = true;
    for (int id : {1, 2}) noise->PlaySFX(id);
    noise->StopAllSounds();
    EXPECT_TRUE(Busy().empty());
}

TEST_F(SoundPlayer, AnEntryWithoutClipsIsSkippedWithOneWarning) {
    // Two entries now share id 6, and only the seventh has a clip. Both requests therefore play
    // Sfx7, and the empty entry is reported just once.
    Entry(6).clip.clear();
    Entry(7).id = 6;
    noise->PlaySFX(6);
    noise->PlaySFX(6);
    EXPECT_EQ(SoundIds(), (std::vector<int>{7, 7})) << "the other entry of the id still plays";
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Warning), 1) << tw.log().Text();
    EXPECT_TRUE(tw.log().Contains("id 6", engine::LogLevel::Warning));
}

TEST_F(GameFixture, ASaveWithSoundOffPlaysNoEffectInTheLevel) {
    // The settings are read from this save, so the sound is off before the level makes its first
    // noise. Haptics are left on to show that the two switches are independent.
    engine::Platform::store().SetString("GameDatas", R"({"levelInd": 1, "soundOn": false, "haptic": true})");
    GameManager* gm = StartLevel();
    gm->ChooseOption(0);
    gm->StageSetup(false);
    engine::FindObjectOfType<MakeNoiseZuno>()->PlaySFX(35);
    tw.StepSeconds(1);
    EXPECT_TRUE(SoundIds().empty());
    EXPECT_FALSE(Pulses().empty()) << "haptics are their own setting";
}

} // namespace
} // namespace game::test
