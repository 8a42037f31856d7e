/*
 * Checks when the player's voice speaks, which clip it picks and what silences it. The fixture
 * starts a level and gives the voice two lines; the tests ask for a line by number and read what
 * the voice's source played from the audio world's record. The last two tests cover helpers on the
 * player's object: a sound component that speaks through the voice, and a state behaviour that
 * finds the controller.
 */
#include "tests/game/player/PlayerFixture.h"

#include <set>

#include "game/player/AnimationSoundEvents.h"
#include "game/player/PlayerActiveState.h"

namespace game::test {
namespace {

using engine::AudioClip;

// A level whose voice has line 0 with one clip and line 3 with three, sound on at half volume.
struct VoiceFixture : PlayerFixture {
    PlayerVoice* voice = nullptr;

    // The level must be running first, since the voice is found among its objects. If the start
    // fails, the fatal assertion keeps the test body from running with a null voice.
    void SetUp() override {
        ASSERT_TRUE(Start());
        Data().soundOn = true;
        Data().soundFXVolume = 0.5f;
        voice = &Voice();
        voice->AudioList = {
            {"Start", 0, 0.8f, 1, false, 5, {AudioClip::Create("Hello", 1)}},
            {"Smash",
             3,
             1,
             1,
             false,
             0,
             {AudioClip::Create("A", 0.5f), AudioClip::Create("B", 0.5f), AudioClip::Create("C", 0.5f)}}};
    }

    engine::AudioSource& Source() { return *voice->_source; }
    // The clips the voice started, in order.
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        // The record belongs to the whole world, so plays are matched by the name of the object
        // that holds the voice's source.
        for (const auto& p : Plays())
            if (p.source == Source().gameObject().name) out.push_back(p.clip);
        return out;
    }
};

using Texts = std::vector<std::string>;

TEST_F(VoiceFixture, SpeaksOnASourceOfItsOwnAtTheLinesVolume) {
    EXPECT_EQ(Source().transform().parent(), &voice->transform());
    EXPECT_EQ(Source().transform().localPosition(), engine::Vector3::zero());

    const engine::MethodInfo* startSpeech = engine::TypeOf<ZunoPlayerController>().FindMethod("StartSpeech");
    ASSERT_TRUE(startSpeech);
    startSpeech->call(Player(), {});
    ASSERT_EQ(Heard(), Texts{"Hello"});
    EXPECT_FLOAT_EQ(Plays().back().volume, 0.8f * 0.5f * 0.5f) << "line × voice × sound-effect volume";
}

TEST_F(VoiceFixture, ALineNeverCutsIntoAnother) {
    voice->Speech(0);
    tw.StepSeconds(0.5);
    voice->Speech(3);
    voice->Speech(0);
    EXPECT_EQ(Heard(), Texts{"Hello"});
    // With the 0.5 s above this makes 1.1 s, past the end of the 1 s clip, so the source is free
    // again.
    tw.StepSeconds(0.6);
    voice->Speech(3);
    ASSERT_EQ(Heard().size(), 2u) << "once the line is over the next one comes";
}

struct SilentCase {
    const char* name;
    bool soundOn;
    bool dead;
    int id;
};

TEST_F(VoiceFixture, StaysSilentWithSoundOffForTheDeadAndForUnknownLines) {
    // Each row breaks one condition and meets the other two, so its silence has a single cause.
    const SilentCase cases[] = {
        {"SoundOff", false, false, 0}, {"Dead", true, true, 0}, {"NoSuchLine", true, false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Data().soundOn = c.soundOn;
        Player()->_death = c.dead;
        voice->Speech(c.id);
        EXPECT_TRUE(Heard().empty());
        EXPECT_FALSE(Source().isPlaying());
    }
}

TEST_F(VoiceFixture, SwitchingSoundOffOrStopTalkingEndsTheLine) {
    voice->Speech(0);
    tw.Step();
    ASSERT_TRUE(Source().isPlaying());
    Data().soundOn = false;
    // Switching the sound off takes effect with the next frame, whereas StopTalking below must
    // silence the source at once, without a step.
    tw.Step();
    EXPECT_FALSE(Source().isPlaying());

    Data().soundOn = true;
    voice->Speech(0);
    ASSERT_TRUE(Source().isPlaying());
    voice->StopTalking();
    EXPECT_FALSE(Source().isPlaying());
}

TEST_F(VoiceFixture, ThreeClipsNeverComeTwiceInARowAndOneClipKeepsLastPlayed) {
    for (int i = 0; i < 60; ++i) {
        voice->Speech(3);
        // Without the stop, the clip still playing would turn away the next request and fewer than
        // 60 would be heard.
        voice->StopTalking();
    }
    const Texts heard = Heard();
    ASSERT_EQ(heard.size(), 60u);
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]) << "at " << i;
    EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()), (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(voice->AudioList[1].clip[static_cast<size_t>(voice->AudioList[1].lastPlayed)]->name,
              heard.back());

    voice->Speech(0);
    EXPECT_EQ(Heard().back(), "Hello");
    EXPECT_EQ(voice->AudioList[0].lastPlayed, 5) << "a single clip leaves the record alone";
}

TEST_F(VoiceFixture, AnimationSoundEventsFindTheirPartnersAndADropSpeaksLineThree) {
    auto* events = Player()->GetComponent<AnimationSoundEvents>();
    ASSERT_TRUE(events);
    events->FootStep();
    EXPECT_EQ(events->_gameManager.get(), engine::FindObjectOfType<GameManager>());
    EXPECT_EQ(events->_makeNoise.get(), &Noise());
    EXPECT_EQ(events->_zunoPlayerController.get(), Player());
    EXPECT_TRUE(Heard().empty()) << "a step is silent";
    EXPECT_TRUE(SoundIds().empty());

    // Drop is called on a new component before a frame has passed and without an earlier FootStep,
    // so it has to find the voice by itself.
    auto* fresh = Player()->gameObject().AddComponent<AnimationSoundEvents>();
    fresh->Drop();
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_NE(Heard()[0], "Hello") << "a line-3 clip";
}

TEST_F(VoiceFixture, PlayerActiveStateFindsTheControllerWhenItsStateIsEntered) {
    EXPECT_EQ(Player()->GetComponent<PlayerActiveState>(), nullptr);
    PlayerAnimator().SetTrigger("Activate");
    // In the fixture's controller OnActivate is the one state with this behaviour, which appears
    // on the player's object once the state is entered.
    tw.Step();
    ASSERT_TRUE(PlayerAnimator().IsInState("OnActivate"));
    auto* state = Player()->GetComponent<PlayerActiveState>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->_playerController.get(), Player());
}

} // namespace
} // namespace game::test
