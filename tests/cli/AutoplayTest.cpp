// `zuno play --autoplay`: the bots that play each mode and what they report.

#include <gtest/gtest.h>

#include "engine/testing/StoreFiles.h"
#include "tests/cli/CliFixture.h"

namespace zuno::test {
namespace {

// A full win from an empty data folder: with no save to read and no --level, the scene plays the
// first level. The bot has to get from the first option button to the music's fade-out within 20
// seconds.
TEST(Cli, AutoplayWinsTheShippedFirstLevelThroughItsStageEvents) {
    engine::test::TempDir data;
    CliRun r = Cli("play --scene Level --seconds 20 --autoplay --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The texts are matched letter for letter as the game prints them, so the two spaces in
    // "Karateka  Selected" matter. Camera lines have a list of their own below; the Option2Button
    // press stands in both and ties the two sequences together.
    ExpectInOrder(r.out, {"Haptics: played LightImpact", "autoplay: Music plays MusicDuel",
                          "autoplay: pressed Option2Button", "Haptics: played MediumImpact",
                          "Karateka  Selected", "Haptics: played LightImpact", "autoplay: SFX 1 plays Chop",
                          "autoplay: the player plays Paper", "autoplay: the player plays WinFightKarate",
                          "autoplay: SFX 1 plays SlowMotionIn", "autoplay: the player plays Victory",
                          "autoplay: SFX 1 plays LevelEnd", "geldimmm", "Haptics: played MediumImpact",
                          "autoplay: the level is completed", "autoplay: the music fades out"});
    // The stage's camera, then the ring's "Cam" volume the player stands in, then the finish's cut scene.
    ExpectInOrder(r.out, {"autoplay: camera set-up of Stage0/CameraMark",
                          "autoplay: camera set-up of DuelRing/CameraZone", "autoplay: pressed Option2Button",
                          "autoplay: camera set-up of DuelRing/FinishZone"});
    // An ordered list says nothing about extra lines, so the absence of a game over needs its own
    // search through the whole output.
    EXPECT_EQ(r.out.find("GameOver"), std::string::npos) << r.out;
}

// The counterpart of the win: the scene is built so that the bot's choices lose. The first lost
// round sends the player back to the start position, and the second ends the level.
TEST(Cli, AutoplayLosesALevelAuthoredAsALoss) {
    engine::test::TempDir data;
    CliRun r = Cli("play --scene LevelLoss --seconds 20 --autoplay --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    // Two hits a round: the second round's second hit smashes the player.
    ExpectInOrder(r.out, {"autoplay: pressed Option2Button", "autoplay: the player plays LoseFight",
                          "ReturnStartPosition", "autoplay: pressed Option1Button", "Boxer Selected",
                          "autoplay: the player plays LoseFight", "autoplay: the level failed",
                          "autoplay: the music fades out"});
    // Searched for on its own because only its presence matters here, not its place among the
    // lines above.
    EXPECT_NE(r.out.find("autoplay: the player plays DefeatedHair"), std::string::npos) << r.out;
    // The won duel and the dance both print this text on their way to completion, so a lost level
    // must not contain it.
    EXPECT_EQ(r.out.find("geldimmm"), std::string::npos) << r.out;
}

// The dance is reached with --level 4 rather than through saved progress. No --seconds is given,
// so "Ran 600 frames" also pins how long such a run lasts: 10 s at 60 frames a second.
TEST(Cli, AutoplayDancesTheDanceLevelAndLeavesTheSavedLevelAsItWas) {
    engine::test::TempDir data;
    const std::string dir = " --content " + kContent + " --data-dir " + data.path().string();
    CliRun r = Cli("play --scene Level --autoplay --level 4 --strict" + dir);
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectInOrder(r.out, {"autoplay: touched down", "geldimmm",
                          "autoplay: the relationship meter ends at 100 of 100",
                          "autoplay: the level is completed", "Ran 600 frames"});
    EXPECT_EQ(r.out.find("autoplay: pressed"), std::string::npos) << "no duel buttons on a dance: " << r.out;
    // Parsed twice because the prefs output is a JSON object whose GameDatas value is a string,
    // and that string holds the save as JSON again.
    auto save = engine::Json::parse(
        engine::Json::parse(Cli("prefs --data-dir " + data.path().string()).out)["GameDatas"]
            .get<std::string>());
    EXPECT_EQ(save["levelInd"], 1);
    // The two fields part ways here: the level just played is recorded as 4 while the progress
    // stays at 1.
    EXPECT_EQ(save["lastPlayedLevelInd"], 4);

    // Three seconds are enough to settle the meter but not to reach the finish, so the bot must
    // report the run as cut short instead of completed.
    CliRun cut = Cli("play --scene Level --autoplay --level 4 --seconds 3" + dir);
    ExpectInOrder(cut.out, {"autoplay: the relationship meter ends at 100 of 100",
                            "autoplay: the run ended before the dancers reached the finish"});
}

// The test leaves open who wins, but demands that the outcome fits the level's result and repeats
// exactly with the same seed. The second folder, again, stays empty until the repeat run.
TEST(Cli, AutoplayPlaysTheArenaLevelToAWinnerTheSameWayEveryTimeAndLeavesTheProgress) {
    engine::test::TempDir data, again;
    const std::string play =
        "play --scene Level --level 5 --seed 1 --seconds 60 --autoplay --strict --content " + kContent;
    const std::string args = play + " --data-dir " + data.path().string();
    CliRun first = Cli(args);
    ASSERT_EQ(first.status, 0) << first.out;
    // The last text stops before the winner's name, so a win and a loss both match; the next lines
    // tell them apart.
    ExpectInOrder(first.out, {"autoplay: a bomb exploded on", "autoplay: the match is over: the"});
    const bool won = first.out.find("the match is over: the player wins") != std::string::npos;
    // The verdict has to follow the match: a player's win needs the completed line, any other
    // winner the failed line.
    EXPECT_NE(first.out.find(won ? "autoplay: the level is completed" : "autoplay: the level failed"),
              std::string::npos)
        << first.out;
    EXPECT_EQ(first.out.find("autoplay: pressed"), std::string::npos) << "no duel in the arena";
    // From a fresh save: the first run's win has paid into its wallet, which the HUD shows.
    EXPECT_EQ(Cli(play + " --data-dir " + again.path().string()).out, first.out);

    auto save = engine::Json::parse(
        engine::Json::parse(Cli("prefs --data-dir " + data.path().string()).out)["GameDatas"]
            .get<std::string>());
    EXPECT_EQ(save["levelInd"], 1) << "--level leaves the saved progress as it is";
}

TEST(Cli, AutoplayStartsAtTheSplashPassesTheMenuAndReportsEachLevel) {
    engine::test::TempDir first, second;
    // Both runs go through one lambda, so they differ in nothing but the data folder.
    auto run = [](const engine::test::TempDir& data) {
        return Cli("play --autoplay --levels 1 --seed 3 --now 20270101183000 --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    };
    CliRun a = run(first);
    ASSERT_EQ(a.status, 0) << a.out;
    // The reminder's time can be checked because --now fixes the clock: from 2027-01-01 18:30 to
    // 2027-01-03 12:30 is 42 hours.
    ExpectInOrder(a.out, {"Notification #1 scheduled on channel retDay1 for 2027-01-03 12:30:00",
                          "autoplay: the splash is shown", "autoplay: the menu is shown",
                          "autoplay: pressed PlayButton in the menu", "autoplay: pressed Option",
                          "autoplay: the level is completed", "autoplay: level 1 won, coins",
                          "autoplay: 1 levels ended, 1 won", "state hash"});
    CliRun b = run(second);
    // Compared from the splash onward, since the lines before it may differ between two fresh
    // folders. If the second run never shows the splash, substr throws and the test fails.
    EXPECT_EQ(b.out.substr(b.out.find("autoplay: the splash")),
              a.out.substr(a.out.find("autoplay: the splash")))
        << "fresh data folders play the same, whatever the user id drawn";
}

// Started without the splash before it, the menu makes the root object, as a level does: its wallet
// shows and its PLAY leads into the level.
TEST(Cli, TheMenuWorksAsAStartScene) {
    engine::test::TempDir data;
    CliRun r = Cli("play --scene Menu --autoplay --levels 1 --seconds 60 --seed 3 --strict --content " +
                   kContent + " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The button press and level 1's result in the same output show that the menu really led into
    // the level.
    ExpectInOrder(r.out, {"autoplay: the menu is shown", "autoplay: pressed PlayButton in the menu", "Yok",
                          "autoplay: level 1 won", "autoplay: 1 levels ended, 1 won"});
}

TEST(Cli, AutoplayClearsTheShootingRangeTargetByTargetAndSaysSo) {
    engine::test::TempDir data;
    const std::string dir = " --content " + kContent + " --data-dir " + data.path().string();
    CliRun r = Cli("play --scene Range --autoplay --strict --seconds 60" + dir);
    ASSERT_EQ(r.status, 0) << r.out;
    // Only the first and the last count are checked, so the order in which the bot picks its
    // targets can change freely.
    ExpectInOrder(r.out, {"autoplay: the range has 5 targets", "destroyed (1 of 5)", "destroyed (5 of 5)",
                          "autoplay: every target on the range is destroyed; the range is clear"});
    EXPECT_EQ(r.out.find("has no enemyStatControl script"), std::string::npos) << r.out;

    // One second is late enough for shooting to have begun, as the audio test hears the first shot
    // 0.3 to 0.4 s in, yet too early for a target to fall: all 5 must still stand.
    CliRun cut = Cli("play --scene Range --autoplay --seconds 1" + dir);
    EXPECT_NE(cut.out.find("autoplay: the run ended with 5 of 5 targets standing"), std::string::npos)
        << cut.out;
}

TEST(Cli, AutoplayPlaysTheLevelEndAndTheNextRunStartsTheNextLevel) {
    engine::test::TempDir data;
    const std::string play = "play --scene Level --autoplay --strict --content " + kContent + " --data-dir " +
                             data.path().string();
    // The stamps are frame and game time: 275 to 365 is 90 frames, or 1.5 s at 60 a second. Frame
    // 275 would be 4.583 s at full speed; slow motion holds it back to 3.533.
    CliRun r = Cli(play + " --seconds 30");
    ASSERT_EQ(r.status, 0) << r.out;
    // The panel opens 1.5 s after the level ends (3.533 s, past the knock-out's slow motion): the
    // bot tries the pause menu over it.
    ExpectInOrder(r.out,
                  {"[   275     3.533] autoplay: the level is completed",
                   "[   365     5.033] autoplay: the level-completed panel is shown",
                   "[   365     5.033] autoplay: opened the pause menu", "autoplay: closed the pause menu",
                   "to the next level", "autoplay: the level end is played; the bot watches from here"});
    // Whether the bot takes the offer is not fixed here, so the output is asked first and the gems
    // are then held to that answer.
    const bool offer = r.out.find("autoplay: takes the level-end offer") != std::string::npos;
    engine::Json save = SavedRecord(data.path());
    EXPECT_EQ(save["levelInd"], 2);
    // 5 to start with, the level's 3, and as many again (or more) with the offer.
    EXPECT_EQ(save["gemCount"].get<int>() >= 11, offer) << save.dump();
    // The floor for either choice: 5 + 3 = 8 without the offer, while the check above expects at
    // least 8 + 3 = 11 with it.
    EXPECT_GE(save["gemCount"].get<int>(), 8);

    // Same data folder, so this run starts from the progress just saved; five frames are enough
    // for it to record which level it plays.
    ASSERT_EQ(Cli(play + " --frames 5").status, 0);
    EXPECT_EQ(SavedRecord(data.path())["lastPlayedLevelInd"], 2) << "the next run plays level 2";
}

TEST(Cli, ALostLevelsClaimIsStoredAndSurvivesTheNextRun) {
    engine::test::TempDir data;
    const std::string play = "play --scene LevelLoss --autoplay --strict --content " + kContent +
                             " --data-dir " + data.path().string();
    // The bot's level-end choice follows the run's seed; on this one it takes the plain claim.
    CliRun r = Cli(play + " --seconds 10 --seed 3");
    ASSERT_EQ(r.status, 0) << r.out;
    // The panel opens 1.4 s after the level fails.
    ExpectInOrder(r.out, {"[   331     5.517] autoplay: the level failed",
                          "[   415     6.917] autoplay: the game-over panel is shown: Level Failed",
                          "autoplay: opened the pause menu", "autoplay: claims the reward and retries"});
    engine::Json save = SavedRecord(data.path());
    // 100 coins before the level and 10 from it; the claim has to be in the store by the time the
    // process ends.
    EXPECT_EQ(save["coinCount"], 110) << "the failed level's 10 coins";
    EXPECT_EQ(save["gemCount"], 6);
    // A loss pays out but does not advance the progress.
    EXPECT_EQ(save["levelInd"], 1);
    ASSERT_EQ(Cli(play + " --frames 5").status, 0);
    // Still 110 after another start: the claim is neither lost nor paid a second time.
    EXPECT_EQ(SavedRecord(data.path())["coinCount"], 110);
}

// The help is where a player finds out what --autoplay plays: every mode the bot knows.
TEST(Cli, AutoplaysHelpNamesEveryModeTheBotPlays) {
    CliRun r = Cli("play --help");
    ASSERT_EQ(r.status, 0) << r.out;
    const size_t at = r.out.find("--autoplay");
    ASSERT_NE(at, std::string::npos) << r.out;
    // Cuts out this option's own text, up to the next line that begins a new option, so a mode
    // named elsewhere in the help does not count. If --autoplay were the last option, find gives
    // npos and substr simply runs to the end.
    const std::string help = r.out.substr(at, r.out.find("\n  --", at + 1) - at);
    for (const char* mode :
         {"splash", "menu", "duel", "dance", "arena", "shooting range", "level-end", "pause"})
        EXPECT_NE(help.find(mode), std::string::npos) << mode << " in: " << help;
}

} // namespace
} // namespace zuno::test
