#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "game/camera/CamShake.h"
#include "game/camera/CameraFollow.h"
#include "game/level/CamControlTrigger.h"
#include "game/level/EventingScript.h"
#include "game/level/LevelManagerSimple.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// The shipped level scenes, player and duel ring.
struct DuelContent : GameFixture {
    DuelContent() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }

    ZunoPlayerController* Player() { return engine::FindObjectOfType<ZunoPlayerController>(); }
    engine::Animator& PlayerAnimator() { return *Player()->GetComponent<engine::Animator>(); }
    engine::GameObject* Rival() { return engine::GameObject::Find("Rival"); }
    engine::Animator& RivalAnimator() { return *Rival()->GetComponent<engine::Animator>(); }
    // A part of a fighter's figure, by its path below the figure ("Hips/Spine/Head").
    static engine::Transform* Part(engine::GameObject* fighter, const std::string& path) {
        return fighter ? fighter->transform().Find("Figure/" + path) : nullptr;
    }

    // A fighter on its own: the figure template under an object whose animator plays the controller.
    engine::Animator* Fighter(const char* controller, const char* figure) {
        engine::GameObject* fighter = engine::GameObject::Create("Fighter");
        engine::GameObject* body = tw.Instantiate(figure, &fighter->transform());
        if (!body) return nullptr;
        body->name = "Figure";
        auto* animator = fighter->AddComponent<engine::Animator>();
        animator->controller = engine::Resources::LoadAsset<engine::AnimatorController>(controller);
        return animator->controller ? animator : nullptr;
    }
};

// The arm and leg joints of a figure.
constexpr const char* kLimbs[] = {"Hips/Spine/ShoulderL",
                                  "Hips/Spine/ShoulderL/ElbowL",
                                  "Hips/Spine/ShoulderR",
                                  "Hips/Spine/ShoulderR/ElbowR",
                                  "Hips/LegL",
                                  "Hips/LegL/KneeL",
                                  "Hips/LegR",
                                  "Hips/LegR/KneeR"};

struct FighterCase {
    const char* controller;
    const char* figure;
};
void PrintTo(const FighterCase& c, std::ostream* os) {
    *os << c.controller;
}

class ShippedFighter : public DuelContent, public ::testing::WithParamInterface<FighterCase> {};

// A state whose clip holds the figure still, or turns one joint only, shows a frozen fighter:
// through every state's clip at least two arm or leg joints turn by 2 degrees or more.
TEST_P(ShippedFighter, EveryStateMovesAtLeastTwoLimbs) {
    engine::Animator* animator = Fighter(GetParam().controller, GetParam().figure);
    ASSERT_TRUE(animator) << tw.log().Text();
    const auto& states = animator->controller->builtLayers().at(0).states;
    ASSERT_GE(states.size(), 7u);
    for (const auto& state : states) {
        ASSERT_TRUE(state.clip) << state.name;
        animator->Play(state.name, 0, 0);
        animator->Advance(1e-4f);
        std::vector<engine::Quaternion> start;
        for (const char* limb : kLimbs) start.push_back(Part(&animator->gameObject(), limb)->localRotation());
        std::vector<float> turned(start.size(), 0);
        constexpr float kStep = 0.02f;
        for (float t = kStep; t < state.clip->length - kStep && animator->IsInState(state.name); t += kStep) {
            animator->Advance(kStep);
            for (size_t i = 0; i < start.size(); ++i)
                turned[i] = std::max(
                    turned[i], engine::Quaternion::Angle(
                                   start[i], Part(&animator->gameObject(), kLimbs[i])->localRotation()));
        }
        const auto moved = std::count_if(turned.begin(), turned.end(), [](float a) { return a >= 2; });
        EXPECT_GE(moved, 2) << state.name << " moves " << moved << " limbs";
    }
    EXPECT_EQ(tw.log().Count("to animate"), 0) << "every curve finds its joint: " << tw.log().Text();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFighter,
                         ::testing::Values(FighterCase{"Anim/ZunoPlayer", "Figures/Fighter"},
                                           FighterCase{"Anim/Opponent", "Figures/Rival"}));

// A state change fades the whole pose: the arms rise into the victory over the transition's 0.1 s
// instead of jumping there.
TEST_F(DuelContent, TheFightersPoseCrossFadesIntoTheNextState) {
    engine::Animator* animator = Fighter("Anim/ZunoPlayer", "Figures/Fighter");
    ASSERT_TRUE(animator) << tw.log().Text();
    engine::Transform* arm = Part(&animator->gameObject(), "Hips/Spine/ShoulderR");
    animator->Play("WinFightKarate", 0, 0);
    animator->Advance(1.5f);
    const engine::Quaternion fight = arm->localRotation();
    animator->SetTrigger("Win");
    animator->Advance(0.02f);
    ASSERT_TRUE(animator->IsInState("Victory"));
    EXPECT_TRUE(animator->IsInTransition());
    const engine::Quaternion fading = arm->localRotation();
    animator->Advance(0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    const float whole = engine::Quaternion::Angle(fight, arm->localRotation());
    ASSERT_GT(whole, 60) << "the arm goes up";
    const float part = engine::Quaternion::Angle(fight, fading);
    EXPECT_GT(part, 0.1f * whole) << "a fifth of the fade has moved it";
    EXPECT_LT(part, 0.4f * whole) << "it has not jumped";
}

struct RoundCase {
    const char* scene;
    int option; // 0 boxer, 1 karateka, 2 sumo
    bool playerWins;
    bool drawFirst; // the boxer can only be picked once a round has been played
};
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.scene << " option " << c.option << (c.drawFirst ? " after a draw" : "");
}

class DuelRound : public DuelContent, public ::testing::WithParamInterface<RoundCase> {};

// A style's round: the loser of the exchange takes the hits. Its bar falls with each one, the
// sparks flash on its head, the winner's fist or foot is at its head, chest or belly as each lands,
// and each hit shakes the camera; the winner's bar and head stay as they were.
TEST_P(DuelRound, TheHitsLandOnTheFighterWhoLosesTheExchange) {
    const RoundCase& c = GetParam();
    GameManager* gm = StartLevel(c.scene);
    ASSERT_TRUE(gm && Player() && Rival());
    engine::GameObject* striker = c.playerWins ? &Player()->gameObject() : Rival();
    engine::GameObject* struck = c.playerWins ? Rival() : &Player()->gameObject();
    UIManager* hud = Hud();
    engine::Image* struckBar =
        (c.playerWins ? hud->opponentHealthBarImage : hud->characterHealthBarImage).get();
    engine::Image* strikerBar =
        (c.playerWins ? hud->characterHealthBarImage : hud->opponentHealthBarImage).get();
    engine::Button* options[] = {hud->option1Button.get(), hud->option2Button.get(),
                                 hud->option3Button.get()};
    CamShake* shake = engine::FindObjectOfType<CamShake>();
    ASSERT_TRUE(struckBar && strikerBar && shake);
    tw.StepSeconds(1);
    if (c.drawFirst) {
        gm->winSide = 2;
        ASSERT_TRUE(options[1]->Click());
        for (int frame = 0; frame < 100 && gm->optionSelected; ++frame) tw.Step();
        ASSERT_FALSE(gm->optionSelected) << "the draw reopens the choice";
        tw.StepSeconds(0.8);
        EXPECT_TRUE(RivalAnimator().IsInState("Guard"))
            << "the rival went back to its mark: " << RivalAnimator().GetCurrentStateName();
        gm->winSide = c.playerWins ? 0 : 1;
    }
    ASSERT_TRUE(options[c.option]->Click());

    std::vector<float> fills;
    std::vector<float> reach; // at each hit, from the striker's nearest fist or foot to the struck
    bool sparked = false, strikerSparked = false, shaken = false;
    for (int frame = 0; frame < 150 && fills.size() < 2; ++frame) {
        tw.Step();
        sparked |= Part(struck, "Hips/Spine/Head/HitSpark")->gameObject().activeSelf();
        strikerSparked |= Part(striker, "Hips/Spine/Head/HitSpark")->gameObject().activeSelf();
        shaken |= shake->transform().localPosition() != engine::Vector3::zero();
        EXPECT_EQ(strikerBar->fillAmount(), 1) << "frame " << frame;
        if (struckBar->fillAmount() == (fills.empty() ? 1 : fills.back())) continue;
        fills.push_back(struckBar->fillAmount());
        float nearest = std::numeric_limits<float>::infinity();
        for (const char* blow : {"Hips/Spine/ShoulderL/ElbowL/FistL", "Hips/Spine/ShoulderR/ElbowR/FistR",
                                 "Hips/LegL/KneeL/FootL", "Hips/LegR/KneeR/FootR"})
            for (const char* target : {"Hips/Spine/Head/HeadShape", "Hips/Spine/Chest", "Hips/Pelvis"})
                nearest = std::min(
                    nearest,
                    (Part(striker, blow)->position() - Part(struck, target)->position()).magnitude());
        reach.push_back(nearest);
    }
    const std::vector<float> expected =
        c.playerWins ? std::vector<float>{0.5f, 0} : std::vector<float>{0.7f, 0.4f};
    ASSERT_EQ(fills.size(), expected.size()) << "the struck fighter's bar after each hit";
    for (size_t i = 0; i < fills.size(); ++i) {
        EXPECT_NEAR(fills[i], expected[i], 1e-4) << "hit " << i;
        EXPECT_LT(reach[i], 0.4f) << "hit " << i << ": the blow lands " << reach[i] << " m away";
    }
    EXPECT_TRUE(sparked) << "the hits flash on the struck fighter's head";
    EXPECT_FALSE(strikerSparked);
    EXPECT_TRUE(shaken) << "the hits shake the camera";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, DuelRound,
    ::testing::Values(RoundCase{"Level", 1, true, false}, RoundCase{"Level", 2, true, false},
                      RoundCase{"Level", 0, true, true}, RoundCase{"LevelLoss", 1, false, false},
                      RoundCase{"LevelLoss", 2, false, false}, RoundCase{"LevelLoss", 0, false, true}));

// The knock-out falls in the slow motion of the ring's KnockOut event, as long as that event says;
// the finish waits for it, so the victory jingle starts after it, at its own pitch.
TEST_F(DuelContent, TheKnockOutFallsInTheSlowMotionTheRingAsksForAndTheVictoryFollows) {
    ASSERT_TRUE(StartLevel("Level") && Rival());
    const engine::GameObject* knockOut = engine::GameObject::Find("KnockOut");
    ASSERT_TRUE(knockOut);
    const float asked = knockOut->GetComponent<EventingScript>()->eventing.slowMotionEffect;
    ASSERT_GT(asked, 0.5f);
    tw.StepSeconds(1);
    ASSERT_TRUE(Hud()->option2Button->Click());
    for (int frame = 0; frame < 200 && engine::Time::timeScale() == 1; ++frame) tw.Step();
    ASSERT_LT(engine::Time::timeScale(), 1);
    const float from = engine::Time::realtimeSinceStartup();
    tw.Step();
    EXPECT_TRUE(RivalAnimator().IsInState("KO"));
    while (engine::Time::timeScale() < 1 && engine::Time::realtimeSinceStartup() - from < 2 * asked) {
        EXPECT_FALSE(GameManager::levelFinished) << "the finish waits for the fall";
        tw.Step();
    }
    const float to = engine::Time::realtimeSinceStartup();
    EXPECT_NEAR(to - from, asked, 0.021f) << "the slow motion lasts as the ring asks";
    EXPECT_LT(Part(Rival(), "Hips/Spine/Head/HeadShape")->position().y, 0.6f) << "the rival fell inside it";
    tw.StepSeconds(1);
    ASSERT_TRUE(GameManager::levelFinished);
    std::vector<engine::AudioPlay> jingles;
    for (const engine::AudioPlay& p : engine::AudioWorld::For(tw.world()).plays())
        if (p.clip == "LevelEnd") jingles.push_back(p);
    ASSERT_EQ(jingles.size(), 1u);
    EXPECT_GE(jingles[0].time, to - 1e-3);
    EXPECT_EQ(jingles[0].pitch, 1) << "not dragged at the slow motion's half pitch";
}

// A player who taps the option buttons in turn every 0.35 s, whatever the screen shows.
TEST_F(DuelContent, ATapperCannotStallALostLevel) {
    GameManager* gm = StartLevel("LevelLoss");
    ASSERT_TRUE(gm && Player());
    UIManager* hud = Hud();
    engine::Button* buttons[] = {hud->option1Button.get(), hud->option2Button.get(),
                                 hud->option3Button.get()};
    int taken = 0, takenMidRound = 0;
    // 90 taps at 0.35 s give the level about 31 s to end, so a stall fails the test and does not
    // hang it.
    for (int tap = 0; tap < 90 && !GameManager::levelFinished; ++tap) {
        tw.StepSeconds(0.35);
        // Read before the click, because a click that is taken may itself start the round.
        const bool roundOn = gm->optionSelected;
        if (buttons[tap % 3]->Click()) {
            ++taken;
            takenMidRound += roundOn;
        }
    }
    EXPECT_EQ(takenMidRound, 0) << "presses taken between a choice and the round's end";
    ASSERT_TRUE(GameManager::levelFinished) << "the rounds stalled; the countdown is paused";
    EXPECT_EQ(taken, 2) << "one choice a round: two rounds of hits smash the player";
    EXPECT_LE(Player()->_health, 0) << "the fights ran to their hits";
    EXPECT_EQ(Count("GameOver(1)"), 1);
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

class DuelCamera : public DuelContent, public ::testing::WithParamInterface<int> {
protected:
    // The player stands on the mark in the ring's camera volume and its stage trigger, which both
    // fire in the same step; the stage trigger sets the stage up again with its own shot.
    void ExpectTheRingsShot(const char* attempt) {
        SCOPED_TRACE(attempt);
        tw.StepSeconds(0.2);
        auto triggers = engine::FindObjectsOfType<CamControlTrigger>();
        ASSERT_EQ(triggers.size(), 1u);
        ASSERT_EQ(triggers[0]->gameObject().name, "CameraZone");
        const engine::Transform* stageTrigger = triggers[0]->transform().parent()->Find("StageTrigger");
        ASSERT_NE(stageTrigger, nullptr);
        EXPECT_FALSE(stageTrigger->gameObject().activeSelf()) << "the stage trigger has fired";
        auto* camera = engine::FindObjectOfType<CameraFollow>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->_currentCamSetup, triggers[0]->camSetup) << "the stage's own shot hides the rival";
        EXPECT_NE(camera->_defaultCamSetup, triggers[0]->camSetup)
            << "leaving the ring goes back to the stage's";
    }
};

TEST_P(DuelCamera, TheRingsShotWinsAtTheStartAndAfterARetry) {
    GameManager::levelToStart = GetParam();
    GameManager::chosenLevels = true; // a retry plays this level again, not the saved one
    ASSERT_TRUE(StartLevel() && Player());
    ExpectTheRingsShot("first attempt");

    Hud()->GameOver(1);
    tw.StepSeconds(1.6);
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/GameOverPanel/Card/NoThanksButton"))
        << "the panel's retry";
    tw.StepSeconds(1); // through the fade
    ASSERT_FALSE(GameManager::levelFinished) << "the level starts again";
    EXPECT_EQ(Root()->currentLevelInd, GetParam());
    ExpectTheRingsShot("retry");
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

// The level start fixes the stage for the attempt and the first ring's finish ends the level, so a
// stage past the first would be content no player ever reaches.
TEST_P(DuelCamera, TheLevelHoldsOnlyTheStageItPlays) {
    GameManager::levelToStart = GetParam();
    ASSERT_TRUE(StartLevel());
    const LevelManagerSimple* level = engine::FindObjectOfType<LevelManagerSimple>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->stages.size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<CamControlTrigger>().size(), 1u) << "one ring";
}

INSTANTIATE_TEST_SUITE_P(Shipped, DuelCamera, ::testing::ValuesIn(kShippedDuels));

struct DefeatCase {
    const char* scene;
    bool fallFirst;
    const char* pose; // the opponent of the scene picks it
};
void PrintTo(const DefeatCase& c, std::ostream* os) {
    *os << c.scene << (c.fallFirst ? " fall, smash" : " smash, fall");
}

class DuelDefeat : public DuelContent, public ::testing::WithParamInterface<DefeatCase> {};

// A fall and a smash leave both flags set; the defeat pose wins and stays.
TEST_P(DuelDefeat, APoseWinsOverAFallAndStays) {
    const DefeatCase& c = GetParam();
    ASSERT_TRUE(StartLevel(c.scene) && Player());
    ZunoPlayerController* p = Player();
    if (c.fallFirst) {
        p->PlayerFall(10);
        // The fall gets time to show before the smash; in the other order both calls come within
        // one frame.
        tw.StepSeconds(0.3);
        EXPECT_TRUE(PlayerAnimator().IsInState("Falling")) << PlayerAnimator().GetCurrentStateName();
        p->PlayerSmash();
    } else {
        p->PlayerSmash();
        p->PlayerFall(10);
    }
    tw.StepSeconds(0.3);
    // Every frame is checked, not just the last, so a short slip into another state fails too.
    for (int frame = 0; frame < 100; ++frame) {
        tw.Step();
        ASSERT_TRUE(PlayerAnimator().IsInState(c.pose))
            << "frame " << frame << ": " << PlayerAnimator().GetCurrentStateName();
    }
}

// Each scene has its own pose and is run in both orders, since the order must not change the
// outcome.
INSTANTIATE_TEST_SUITE_P(Shipped, DuelDefeat,
                         ::testing::Values(DefeatCase{"Level", true, "Death"},
                                           DefeatCase{"Level", false, "Death"},
                                           DefeatCase{"LevelLoss", true, "DefeatedHair"},
                                           DefeatCase{"LevelLoss", false, "DefeatedHair"}));

} // namespace
} // namespace game::test
