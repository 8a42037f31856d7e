/*
 * Runs the player controller through the beats of a duel and checks what each one leaves behind:
 * sounds, pulses, HUD calls, log lines and the animator's state. Start() loads the fixture's level
 * and wipes those records, so the expectations count just what the test itself caused. The
 * controller's methods are reached directly, by name through the engine's type data, or from the
 * events of an animation clip. Tests that loop over a table start the level again for every row.
 */
#include "tests/game/player/PlayerFixture.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using Sounds = std::vector<int>;
using Texts = std::vector<std::string>;

// Looks the method up by name at run time, so a renamed or unregistered method fails here and not
// at compile time. The fatal assertion returns from this helper alone: a null m is not called, but
// the calling test carries on.
void Call(ZunoPlayerController* p, const char* operation, engine::CallArg arg = {}) {
    const engine::MethodInfo* m = engine::TypeOf<ZunoPlayerController>().FindMethod(operation);
    ASSERT_TRUE(m) << operation << " is not reachable from the scene";
    m->call(p, arg);
}

TEST_F(PlayerFixture, AChoiceGetsAPulseAndItsOwnSound) {
    ASSERT_TRUE(Start());
    for (int option : {0, 1, 2}) {
        SCOPED_TRACE(option);
        // Both records are emptied per choice because the checks compare whole lists: option 0
        // must give exactly {7}, option 2 exactly {9}.
        ClearSounds();
        ClearPulses();
        Player()->OptionSelected(option);
        EXPECT_EQ(SoundIds(), Sounds{option + 7});
        EXPECT_EQ(Pulses(), Texts{"kind 4"}) << "light impact";
    }
}

struct OutcomeCase {
    int winSide;
    const char* state; // the animator's state a frame later
    bool draw;
};

TEST_F(PlayerFixture, TheDecisionPointPlaysTheRoundsOutcome) {
    // Sides 0, 1 and 2 are win, loss and draw. The rows 3 and -1 lie outside that range and must
    // play nothing, yet they keep the choice taken, unlike a draw.
    const OutcomeCase cases[] = {{0, "OnWinTrigger", false},
                                 {1, "OnLoseTrigger", false},
                                 {2, "Idle", true},
                                 {3, "Idle", false},
                                 {-1, "Idle", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.winSide);
        GameManager* gm = Start();
        ASSERT_TRUE(gm);
        // Lets the countdown of 100 run down first, so that a refilled one can be told from one
        // left alone: 99.98 after a draw, below 99 otherwise.
        tw.StepSeconds(2);
        gm->ChooseOption(1);
        // Written after the choice, so the row's value is the one the decision point reads.
        gm->winSide = c.winSide;
        Hud()->calls.clear();
        Player()->RPSAnimationPlayed();
        // The trigger set by the call becomes a state change when the animator next updates, hence
        // one frame before looking.
        tw.Step();
        EXPECT_TRUE(PlayerAnimator().IsInState(c.state)) << PlayerAnimator().GetCurrentStateName();
        EXPECT_EQ(gm->optionSelected, !c.draw) << "a draw opens the choice again";
        LevelManagerSimple& lm = *gm->_levelManager;
        if (c.draw) {
            EXPECT_FLOAT_EQ(lm.countDownTimerDecrease, lm.countDownTimer - 0.02f)
                << "a full countdown, one frame into it";
            EXPECT_EQ(std::count(Hud()->calls.begin(), Hud()->calls.end(), "ActivateOptionButtons"), 1);
        } else {
            EXPECT_LT(lm.countDownTimerDecrease, lm.countDownTimer - 1);
        }
        // Only a draw sends the player walking back; a decided round and an unknown side both
        // leave them where they are.
        EXPECT_EQ(Player()->isMovingToward(), c.draw);
        EXPECT_EQ(Logged("Return to start position"), c.draw ? 1 : 0);
    }
}

// The method and the trigger it fires are listed apart because their names differ in places:
// WinHairCut fires WinScissors, and both UpperCut methods drop that word.
struct VariantCase {
    const char* operation;
    const char* trigger;
};

TEST_F(PlayerFixture, TheSceneCallsTheWinAndLoseVariantsByName) {
    const VariantCase cases[] = {{"Win", "WinTrigger"},
                                 {"Lose", "LoseTrigger"},
                                 {"WinRock", "WinRock"},
                                 {"WinPaper", "WinPaper"},
                                 {"WinHairCut", "WinScissors"},
                                 {"LoseRockUpperCut", "LoseRock"},
                                 {"LosePaperUpperCut", "LosePaper"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // A fresh level per row is needed because the fixture's transitions all leave from Idle; a
        // second trigger would find the animator in another state.
        ASSERT_TRUE(Start());
        Call(Player(), c.operation);
        tw.Step();
        EXPECT_TRUE(PlayerAnimator().IsInState(std::string("On") + c.trigger))
            << PlayerAnimator().GetCurrentStateName();
    }
}

TEST_F(PlayerFixture, AnimationEventsOfAHitReachTheController) {
    GameManager* gm = Start();
    ASSERT_TRUE(gm);
    gm->ChooseOption(0);
    // Makes the round a draw, so that the clip's last event has a visible effect: the choice opens
    // again and the player moves back.
    gm->winSide = 2;
    PlayerAnimator().SetTrigger("Hit");
    // Runs past the 0.5 s clip, whose events fall at 0.1 (TakeDamage with 40), 0.2 (Slap) and 0.3
    // (RPSAnimationPlayed). Health goes from 100 to 60, which the bar shows as 0.6.
    tw.StepSeconds(0.6);
    EXPECT_EQ(Player()->_health, 60);
    EXPECT_EQ(HudCalls("ChangeCharacterHealthBar"), Texts{"ChangeCharacterHealthBar(0.6)"});
    EXPECT_EQ(Logged("Slapping is ok"), 1);
    EXPECT_FALSE(gm->optionSelected) << "the decision point called with a draw";
    EXPECT_TRUE(Player()->isMovingToward());
}

TEST_F(PlayerFixture, ThreeHitsOfFortySmashThePlayerAndLaterHitsSmashAgain) {
    GameManager* gm = Start();
    ASSERT_TRUE(gm);
    // Opponent 2 is the one whose victory sets DefeatedInd and DefeatedHair, which are checked
    // after the third hit.
    gm->randomOpponentSelection = 2;
    Data().soundOn = true;
    // The voice gets a single clip, so its plays can be counted by the name Ouch.
    Voice().AudioList = {{"Smash", 3, 1, 1, false, 0, {engine::AudioClip::Create("Ouch", 2)}}};
    ZunoPlayerController* p = Player();
    // The smash and the bar, without the level-end tallies the game over refreshes.
    auto SmashAndBar = [&] {
        Texts out;
        for (const auto& c : Hud()->calls)
            if (c.rfind("GameOver", 0) == 0 || c.rfind("ChangeCharacterHealthBar", 0) == 0) out.push_back(c);
        return out;
    };

    // Two hits take health from 100 to 60 to 20, still above zero, so there is neither a death nor
    // a pulse yet.
    p->TakeDamage(40);
    p->TakeDamage(40);
    EXPECT_EQ(HudCalls("ChangeCharacterHealthBar"),
              (Texts{"ChangeCharacterHealthBar(0.6)", "ChangeCharacterHealthBar(0.2)"}));
    EXPECT_FALSE(p->_death);
    EXPECT_TRUE(Pulses().empty());

    Hud()->calls.clear();
    // This hit crosses zero: 20 - 40 = -20, and the bar receives the raw ratio -0.2.
    p->TakeDamage(40);
    EXPECT_FLOAT_EQ(p->_health, -20) << "health is not clamped";
    EXPECT_EQ(SmashAndBar(), (Texts{"GameOver(1)", "ChangeCharacterHealthBar(-0.2)"}))
        << "the smash comes before the bar";
    EXPECT_EQ(Pulses(), (Texts{"kind 2", kDeathPulse})) << "a warning, then the death's pulse";
    EXPECT_EQ(engine::AudioWorld::For(tw.world()).CountPlays("Ouch"), 1) << "the smash line";
    EXPECT_TRUE(Voice()._source->isPlaying()) << "the death does not cut the cry";
    EXPECT_FLOAT_EQ(PlayerAnimator().GetFloat("DefeatedInd"), 9);
    EXPECT_TRUE(PlayerAnimator().GetBool("DefeatedHair"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "the smash's slow motion leaves the clock alone";
    EXPECT_TRUE(p->_death);
    EXPECT_TRUE(p->stopCharacter);
    EXPECT_TRUE(GameManager::levelFinished);

    // The HUD calls are cleared but the pulses are not, so the list below holds the pairs of both
    // fatal hits. Health falls on to -60; the smash repeats while the voice line does not.
    Hud()->calls.clear();
    p->TakeDamage(40);
    EXPECT_EQ(SmashAndBar(), (Texts{"GameOver(1)", "ChangeCharacterHealthBar(-0.6)"}));
    EXPECT_EQ(Pulses(), (Texts{"kind 2", kDeathPulse, "kind 2", kDeathPulse}));
    EXPECT_EQ(engine::AudioWorld::For(tw.world()).CountPlays("Ouch"), 1) << "the dead say nothing";
}

struct DefeatCase {
    int opponent;
    const char* indFloat; // nullptr: no animation change
    const char* flag;
};

TEST_F(PlayerFixture, TheDefeatAnimationFollowsTheOpponent) {
    const DefeatCase cases[] = {{0, "DeathInd", "Death"},
                                {1, "DeathInd", "Death"},
                                {2, "DefeatedInd", "DefeatedHair"},
                                {7, nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opponent);
        GameManager* gm = Start();
        ASSERT_TRUE(gm);
        gm->randomOpponentSelection = c.opponent;
        // Called without any damage, so the animation depends on the opponent alone and not on
        // health.
        Player()->PlayerSmash();
        // Both floats and both flags are read in every row, so setting the wrong pair fails as
        // well as setting none. The null test comes before std::string is built, since building
        // one from nullptr is undefined. Opponent 7 leaves all four untouched but still dies.
        for (const char* f : {"DeathInd", "DefeatedInd"})
            EXPECT_EQ(PlayerAnimator().GetFloat(f), c.indFloat && std::string(c.indFloat) == f ? 9 : 0) << f;
        for (const char* b : {"Death", "DefeatedHair"})
            EXPECT_EQ(PlayerAnimator().GetBool(b), c.flag && std::string(c.flag) == b) << b;
        EXPECT_TRUE(Player()->_death);
    }
}

TEST_F(PlayerFixture, GoldPuffsTakeThePoolInTurnAndWrapAfterTheTenth) {
    GameManager* gm = Start();
    ASSERT_TRUE(gm);
    // The loop below makes eleven calls, which wraps exactly once only if the pool holds ten.
    ASSERT_EQ(gm->_collectGoldFX.size(), 10u);
    GameObject* spot = GameObject::Create("Spot");
    for (int i = 0; i <= 10; ++i) {
        // One spot is moved along for all the calls, so a puff must keep the place it had when
        // called; puffs that followed the spot would all end at x = 10.
        spot->transform().SetPosition({static_cast<float>(i), 1, 0});
        Call(Player(), "GoldPuff", spot->handle());
    }
    // Calls 0 to 9 use up entries 0 to 9, the eleventh takes entry 0 again, and the next in turn
    // is 1.
    EXPECT_EQ(gm->_collectGoldFXIndex, 1);
    for (int i = 0; i < 10; ++i) {
        GameObject& puff = *gm->_collectGoldFX[static_cast<size_t>(i)];
        EXPECT_TRUE(puff.activeSelf()) << i;
        EXPECT_EQ(puff.transform().position(), Vector3(i == 0 ? 10.0f : static_cast<float>(i), 1.2f, 0))
            << "entry " << i << " sits 0.2 above its spot; entry 0 was taken again";
    }
}

} // namespace
} // namespace game::test
