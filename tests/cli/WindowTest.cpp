// `zuno play --window`: a run on a display, the same as a headless one, and its quits.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include "engine/input/InputScript.h"
#include "engine/present/ImageFile.h"
#include "engine/present/Screenshot.h"
#include "engine/testing/StoreFiles.h"
#include "tests/cli/CliFixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zuno::test {
namespace {

// Does `act` to the first window of a program on the display (one that names its process); false
// when there is none yet.
bool OnGameWindow(const std::string& display, const std::function<void(::Display*, ::Window)>& act) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    Atom pidAtom = XInternAtom(x, "_NET_WM_PID", True);
    bool found = false;
    ::Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (pidAtom != None && XQueryTree(x, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(x, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1) {
                act(x, children[i]);
                found = true;
            }
            if (data) XFree(data);
        }
        if (children) XFree(children);
    }
    XSync(x, False);
    XCloseDisplay(x);
    return found;
}

// Asks the game's window to close, as a close button does.
bool CloseWindowsOn(const std::string& display) {
    return OnGameWindow(display, [](::Display* x, ::Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, w, False, NoEventMask, &e);
    });
}

TEST(CliWindow, WithoutADisplayAWindowIsRefusedInOneLineAndPlayRunsHeadless) {
    CliRun r = Cli("play --window --frames 2 --content " + kContent);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find("--window: no display"), std::string::npos) << r.out;
    r = Cli("play --frames 2 --content " + kContent);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("zuno play: no display; running headless\n", 0), 0u) << r.out;
    EXPECT_NE(Cli("play --screenshot 1:x.png --frames 2 --content " + kContent).status, 0);
    EXPECT_NE(Cli("play --headless --screenshot 1:x.png --frames 2").status, 0);
    EXPECT_NE(Cli("play --headless --window --frames 2").status, 0);
    EXPECT_NE(Cli("play --screenshot 0:x.png --frames 2").status, 0) << "frames count from 1";
}

TEST(CliWindow, ARunRecordedInAWindowReplaysHeadlessToTheSameStateHash) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir dir;
    // A click on the middle option button, on the phone-sized screen the layout is authored for;
    // the window is half that size, and its recording says so.
    dir.Write("clicks.json", R"({"screen": [1080, 1920], "events": [
        {"frame": 64, "action": "MoveMouse", "position": [540, 256]},
        {"frame": 65, "action": "PressMouse"},
        {"frame": 66, "action": "ReleaseMouse"}
    ]})");
    const std::string run = "play --scene Level --frames 240 --content " + kContent;
    const fs::path rec = dir.path() / "rec.json";
    CliRun windowed =
        Cli(run + " --window --replay " + (dir.path() / "clicks.json").string() + " --record-input " +
                rec.string() + " --data-dir " + (dir.path() / "w").string(),
            "SDL_AUDIODRIVER=dummy xvfb-run -a");
    ASSERT_EQ(windowed.status, 0) << windowed.out;
    EXPECT_NE(windowed.out.find("Karateka  Selected"), std::string::npos) << windowed.out;
    CliRun headless =
        Cli(run + " --headless --replay " + rec.string() + " --data-dir " + (dir.path() / "h").string());
    ASSERT_EQ(headless.status, 0) << headless.out;
    EXPECT_FALSE(StateHashOf(windowed.out).empty());
    EXPECT_EQ(StateHashOf(headless.out), StateHashOf(windowed.out));
    EXPECT_EQ(headless.out, windowed.out);
}

TEST(CliWindow, ARealTimeRunRecordedInAWindowReplaysHeadlessToTheSameStateHash) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir dir;
    const fs::path rec = dir.path() / "rec.json";
    const std::vector<std::string> common = {"play",           "--scene",   "Level", "--now",
                                             "20270101120000", "--content", kContent};
    // A display of its own, so that no other test's window takes the focus.
    // Numbers of its own (the other windowed tests take theirs elsewhere), so that two tests running
    // side by side never share a server.
    const std::string number = std::to_string(450 + getpid() % 250), display = ":" + number;
    std::vector<std::string> windowed = common;
    windowed.insert(windowed.end(),
                    {"--window", "--record-input", rec.string(), "--data-dir", (dir.path() / "w").string()});
    Running run(windowed, {"xvfb-run", "-n", number, "-s", "-screen 0 640x1024x24 -ac"});
    ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
    // Four seconds of frames paced on the real clock, then the window is closed: enough frames even
    // while the whole suite runs beside it and a frame takes ten times as long to draw.
    usleep(4000000);
    bool sent = false;
    for (int i = 0; i < 100 && !(sent = CloseWindowsOn(display)); ++i) usleep(50000);
    ASSERT_TRUE(sent) << "no window of the run was found";
    ASSERT_EQ(run.Wait(), 0) << run.output;

    std::ifstream in(rec);
    std::vector<engine::ContentError> errors;
    auto script =
        engine::InputScript::Parse(std::string(std::istreambuf_iterator<char>(in), {}), "rec", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0].ToString());
    ASSERT_GT(script->steps.size(), 30u);
    EXPECT_NE(*std::min_element(script->steps.begin() + 1, script->steps.end()),
              *std::max_element(script->steps.begin() + 1, script->steps.end()))
        << "real frames are not all of one length";
    std::string args;
    for (const std::string& a : common) args += a + " ";
    CliRun headless =
        Cli(args + "--headless --replay " + rec.string() + " --data-dir " + (dir.path() / "h").string());
    ASSERT_EQ(headless.status, 0) << headless.out;
    EXPECT_FALSE(StateHashOf(run.output).empty()) << run.output;
    EXPECT_EQ(StateHashOf(headless.out), StateHashOf(run.output)) << run.output << "\n" << headless.out;
    EXPECT_NE(headless.out.find("Ran " + std::to_string(script->steps.size()) + " frames"), std::string::npos)
        << headless.out;
}

TEST(CliWindow, AWindowedRunIsTheSameEveryTimeAndAsTheHeadlessOne) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir dir;
    // A display of its own: on a shared one another test's window may take the focus, which
    // pauses the game as it should. A window opens the speakers too: SDL's dummy device stands in
    // for a sound card, which this machine may not have.
    std::string env = "SDL_AUDIODRIVER=dummy xvfb-run -a";
    std::string run = "play --scene Level --autoplay --frames 90 --content " + kContent;
    CliRun headless = Cli(run + " --headless --data-dir " + (dir.path() / "h").string());
    ASSERT_EQ(headless.status, 0) << headless.out;
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        fs::path shot = dir.path() / ("shot" + std::to_string(i) + ".png");
        CliRun r = Cli(run + " --window --screenshot 80:" + shot.string() + " --data-dir " +
                           (dir.path() / std::to_string(i)).string(),
                       env);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, headless.out) << "the same log and state hash";
        std::ifstream in(shot, std::ios::binary);
        pictures[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        EXPECT_GT(pictures[i].size(), 1000u);
    }
    EXPECT_EQ(pictures[0], pictures[1]) << "the same picture";
    CliRun late = Cli(run + " --window --screenshot 91:" + (dir.path() / "late.png").string(), env);
    EXPECT_NE(late.status, 0);
    EXPECT_NE(late.out.find("the run ended before frame 91"), std::string::npos) << late.out;
}

// What a player reads on the duel's HUD, read by OCR off the window's own picture: the level's label
// on the whole screen, and the countdown's digit in its box at the top (a lone glyph is more than
// OCR makes out of a whole screen).
TEST(CliWindow, TheDuelHudReadsToOcr) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    if (std::system("command -v tesseract >/dev/null") != 0)
        GTEST_SKIP() << "no tesseract (./zuno installs it)";
    engine::test::TempDir dir;
    const fs::path shot = dir.path() / "duel.png", box = dir.path() / "countdown.png";
    CliRun run = Cli("play --scene Level --seed 1 --frames 31 --window --screenshot 30:" + shot.string() +
                         " --data-dir " + (dir.path() / "d").string() + " --content " + kContent,
                     "SDL_AUDIODRIVER=dummy xvfb-run -a");
    ASSERT_EQ(run.status, 0) << run.out;
    auto ocr = [&](const fs::path& picture, int mode) {
        return Shell("tesseract " + picture.string() + " - --psm " + std::to_string(mode) + " 2>/dev/null")
            .out;
    };
    EXPECT_NE(ocr(shot, 11).find("LEVEL 1"), std::string::npos);

    std::ifstream in(shot, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::string problem;
    auto pixels = engine::ImageFile::Decode(bytes, problem);
    ASSERT_TRUE(pixels) << problem;
    // The countdown's box on the HUD's 1080 x 1920 layout: 300 x 200, 200 below the top centre.
    const double scale = pixels->width / 1080.0;
    const int w = static_cast<int>(300 * scale), h = static_cast<int>(200 * scale);
    const int x0 = pixels->width / 2 - w / 2, y0 = static_cast<int>(200 * scale);
    engine::Screenshot crop{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels->rgba[(static_cast<size_t>(y0 + y) * pixels->width + x0) * 4], w * 4,
                    &crop.rgba[static_cast<size_t>(y) * w * 4]);
    ASSERT_EQ(crop.WritePng(box), "");
    EXPECT_EQ(ocr(box, 10).substr(0, 1), "5") << "six seconds to choose, half a second gone";
}

TEST(CliWindow, ClosingTheWindowQuitsWithTheSaveWritten) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir data;
    // A display of its own, so that no other test's window takes the focus (which pauses the game).
    const std::string number = std::to_string(200 + getpid() % 250), display = ":" + number;
    Running run(
        {"play", "--window", "--scene", "Level", "--content", kContent, "--data-dir", data.path().string()},
        {"xvfb-run", "-n", number, "-s", "-screen 0 640x1024x24 -ac"});
    ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
    bool sent = false;
    for (int i = 0; i < 100 && !(sent = CloseWindowsOn(display)); ++i) usleep(50000);
    ASSERT_TRUE(sent) << "no window of the run was found";
    EXPECT_EQ(run.Wait(), 0) << run.output;
    ExpectInOrder(run.output, {"Quitting: the window was closed", "Ran "});
    CliRun prefs = Cli("prefs --data-dir " + data.path().string());
    ASSERT_EQ(prefs.status, 0) << prefs.out;
    EXPECT_TRUE(engine::Json::parse(prefs.out).contains("GameDatas")) << prefs.out;
}

// The display going away under the game (its server ended, another program destroying the window)
// is a quit as well: the save is written, and the exit says why.
TEST(CliWindow, ALostDisplayQuitsWithTheSaveWritten) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* name;
        std::function<bool(const std::string& number, pid_t server)> lose;
        const char* line;
    } cases[] = {
        {"the server ends", [](const std::string&, pid_t server) { return kill(server, SIGTERM) == 0; },
         "Quitting: the connection to the display was lost"},
        {"the window is destroyed",
         [](const std::string& number, pid_t) {
             return OnGameWindow(":" + number, [](::Display* x, ::Window w) { XDestroyWindow(x, w); });
         },
         "Quitting: the window was destroyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDir data;
        // A server of the test's own (xvfb-run would report its own end, not the game's), on a
        // display number it picks free and tells, so that no other test's server is ever taken.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t server = fork();
        if (server == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "640x1024x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char ch = 0;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb told no display";
        Running run({"play", "--window", "--scene", "Level", "--content", kContent, "--data-dir",
                     data.path().string()},
                    {"env", "DISPLAY=:" + number, "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
        bool lost = false;
        for (int i = 0; i < 100 && !(lost = c.lose(number, server)); ++i) usleep(50000);
        ASSERT_TRUE(lost) << "could not take the display away";
        EXPECT_EQ(run.Wait(), 3) << run.output;
        ExpectInOrder(run.output, {c.line, "Ran "});
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        CliRun prefs = Cli("prefs --data-dir " + data.path().string());
        ASSERT_EQ(prefs.status, 0) << prefs.out;
        EXPECT_TRUE(engine::Json::parse(prefs.out).contains("GameDatas")) << prefs.out;
    }
}

// The launcher of a windowed run that edits content: a display of its own (numbers 700 to 949,
// apart from the other windowed tests'), drawn by one thread of Mesa's software renderer, so that
// the windows of tests running side by side leave the real-time ones their frames.
std::vector<std::string> EditingDisplay(const std::string& number) {
    return {"env", "LP_NUM_THREADS=1", "xvfb-run", "-n", number, "-s", "-screen 0 640x1024x24 -ac"};
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the shipped content with a scene of one label, to edit while the game runs.
fs::path ContentWithASign(const engine::test::TempDir& dir, const std::string& text) {
    const fs::path content = dir.path() / "content";
    fs::copy(kContent, content, fs::copy_options::recursive);
    dir.Write("content/Scenes/Sign.json", R"({"objects": [{"name": "Sign", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Label", "fields": {"text": ")" +
                                              text +
                                              R"(", "fontSize": 90, "alignment": "MiddleCenter"}}]}]})");
    return content;
}

TEST(CliWindow, ContentEditedWhileTheWindowRunsIsPlayedAndAFileThatDoesNotLoadOnlySaysWhy) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir dir;
    const fs::path content = ContentWithASign(dir, "Before");
    const std::string sign = "play --scene Sign --frames 1 --headless --content " + content.string() +
                             " --data-dir " + (dir.path() / "h").string();
    const std::string before = StateHashOf(Cli(sign).out);
    // A display of its own, so that no other test's window takes the focus.
    const std::string number = std::to_string(700 + getpid() % 250), display = ":" + number;
    Running run({"play", "--window", "--scene", "Sign", "--content", content.string(), "--data-dir",
                 (dir.path() / "w").string()},
                EditingDisplay(number));
    ASSERT_TRUE(run.ReadUntil("are played as they are saved")) << run.output;
    const std::string edited = (content / "Scenes/Sign.json").string();
    std::string good = FileText(edited);
    good.replace(good.find("Before"), 6, "After");
    dir.Write("content/Scenes/Sign.json", good);
    ASSERT_TRUE(run.ReadUntil("Content: Scenes/Sign.json changed; reloading the scene 'Sign'")) << run.output;
    dir.Write("content/Scenes/Sign.json", R"({"objects": [{"name": "Sign", "components": [{"type": "Label",
        "fields": {"text": 7}}]}]})");
    ASSERT_TRUE(
        run.ReadUntil("Content: Scenes/Sign.json changed but does not load; the scene 'Sign' plays on"))
        << run.output;
    EXPECT_NE(
        run.output.find("error: Scenes/Sign.json at /objects/0/components/0/fields/text: expected a string"),
        std::string::npos)
        << run.output;
    // Mended, and a file it does not use added, it plays again (the two seen in one look or two).
    dir.Write("content/Scenes/Sign.json", good);
    dir.Write("content/Resources/Spare.json", R"({"name": "Spare"})");
    ASSERT_TRUE(run.ReadUntil("Content: Resources/Spare.json")) << run.output;
    ExpectInOrder(run.output,
                  {"does not load", "Content: Resources/Spare.json", "reloading the scene 'Sign'"});
    bool sent = false;
    for (int i = 0; i < 100 && !(sent = CloseWindowsOn(display)); ++i) usleep(50000);
    ASSERT_TRUE(sent) << "no window of the run was found";
    ASSERT_EQ(run.Wait(), 0) << run.output;
    // The label the window ended on is the one the edited file has from the start.
    const std::string now = StateHashOf(Cli(sign).out);
    EXPECT_FALSE(before.empty());
    EXPECT_NE(now, before);
    EXPECT_EQ(StateHashOf(run.output), now) << run.output;
}

// The level on screen is played again after an edit, not another: here the save is past the last
// level, where every level start draws one at random.
TEST(CliWindow, AnEditedLevelIsTheLevelOnScreenAgain) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir dir;
    const fs::path content = ContentWithASign(dir, "Sign");
    for (const char* data : {"w", "h"}) {
        auto store = engine::KeyValueStore::Open(dir.path() / data);
        store->SetString("GameDatas", R"({"levelInd": 1000, "randomizeLevel": true})");
        ASSERT_TRUE(store->Save().ok);
    }
    const std::string play = "play --scene Level --seed 1 --content " + content.string() + " --data-dir ";
    ASSERT_EQ(Cli(play + (dir.path() / "h").string() + " --headless --frames 2").status, 0);
    const int drawn = SavedRecord(dir.path() / "h")["lastPlayedLevelInd"];
    const std::string number = std::to_string(700 + getpid() % 250), display = ":" + number;
    Running run({"play", "--window", "--scene", "Level", "--seed", "1", "--content", content.string(),
                 "--data-dir", (dir.path() / "w").string()},
                EditingDisplay(number));
    ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
    dir.Write("content/Scenes/Level.json", " " + FileText(content / "Scenes/Level.json"));
    ASSERT_TRUE(run.ReadUntil("reloading the scene 'Level'")) << run.output;
    // Its start, a frame or two later.
    usleep(300000);
    bool sent = false;
    for (int i = 0; i < 100 && !(sent = CloseWindowsOn(display)); ++i) usleep(50000);
    ASSERT_TRUE(sent) << "no window of the run was found";
    ASSERT_EQ(run.Wait(), 0) << run.output;
    EXPECT_EQ(SavedRecord(dir.path() / "w")["lastPlayedLevelInd"], drawn) << run.output;
}

// A run of a fixed length steps the same frames every time: it never reads its content again.
TEST(CliWindow, ARunOfAFixedLengthOrHeadlessPlaysNoEdits) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    // The windowed runs last two seconds on the real clock, each on a display number of its own (a
    // server just ended may still hold its number); the headless one runs until it is stopped.
    auto windowed = [](int n) { return EditingDisplay(std::to_string(700 + (getpid() + n) % 250)); };
    const std::tuple<const char*, std::vector<std::string>, std::vector<std::string>> cases[] = {
        {"headless", {}, {"--frames", "100000000"}},
        {"a window with --frames", windowed(1), {"--window", "--frames", "120"}},
        {"a window with --seconds", windowed(2), {"--window", "--seconds", "2"}},
    };
    for (const auto& [name, launcher, length] : cases) {
        SCOPED_TRACE(name);
        engine::test::TempDir dir;
        const fs::path content = ContentWithASign(dir, "Before");
        std::vector<std::string> play = {"play",
                                         "--scene",
                                         "Sign",
                                         "--content",
                                         content.string(),
                                         "--data-dir",
                                         (dir.path() / "d").string()};
        play.insert(play.end(), length.begin(), length.end());
        Running run(play, launcher);
        // The scene logs nothing: by now its frames have begun.
        usleep(700000);
        dir.Write("content/Scenes/Sign.json", R"({"objects": []})");
        dir.Write("content/Resources/Spare.json", R"({"name": "Spare"})");
        if (launcher.empty()) {
            usleep(1000000);
            kill(run.pid, SIGTERM);
        }
        run.Wait();
        EXPECT_NE(run.output.find("Ran "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Content:"), std::string::npos) << run.output;
    }
}

} // namespace
} // namespace zuno::test
