#include "cli/Runner.h"

#include "cli/Bot.h"
#include "cli/InputTape.h"
#include "cli/OutputPaths.h"
#include "cli/QuitSignals.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>

#include "engine/EngineTypes.h"
#include "engine/anim/CurvePathCheck.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/WavFileSink.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/ProjectConfig.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SequenceUuidSource.h"
#include "engine/present/Display.h"
#include "engine/present/FramePacer.h"
#include "engine/present/ImageFile.h"
#include "engine/present/SdlAudioOutput.h"
#include "engine/reflect/StateHash.h"
#include "engine/render/Application.h"
#include "game/GameTypes.h"
#include "game/app/Utilitiess.h"
#include "game/data/StartOperations.h"
#include "game/level/GameManager.h"

namespace zuno {

namespace fs = std::filesystem;
using namespace engine;

void RegisterAllTypes() {
    RegisterEngineTypes();
    game::RegisterGameTypes();
}

fs::path DefaultContentFolder() {
    if (fs::is_directory("content")) return "content";
    return fs::path(ZUNO_SOURCE_DIR) / "content";
}

namespace {

std::string StartScene(ContentDatabase& content) {
    std::vector<ContentError> errors;
    auto project = ProjectConfig::Load(content, errors);
    for (const auto& e : errors) Log::Error(e.ToString());
    return project ? project->startScene : std::string();
}

// The frames a run steps: --frames, else --seconds at --dt, else until --levels have ended, else 600.
std::optional<int64_t> FramesToRun(const PlayOptions& o, std::string& error) {
    if (o.frames >= 0) return o.frames;
    if (o.seconds < 0) return o.autoplay && o.levels > 0 ? std::numeric_limits<int64_t>::max() : 600;
    // As many frames as --frames can ask for; past that the count would not convert.
    constexpr double kMost = std::numeric_limits<int>::max();
    double n = std::ceil(o.seconds / o.dt - 1e-9);
    if (!(n >= 0 && n <= kMost)) {
        char line[160];
        std::snprintf(line, sizeof line, "--seconds %g at --dt %g would be more than %.0f frames", o.seconds,
                      o.dt, kMost);
        error = line;
        return std::nullopt;
    }
    return static_cast<int64_t>(n);
}

// The window the options ask for, or null to run headless (having said why when it was wanted).
// Sets failed when the run must not go on without one.
std::unique_ptr<engine::Window> OpenWindow(const PlayOptions& o, bool& failed) {
    failed = false;
    if (o.window == WindowMode::Headless) return nullptr;
    if (!engine::Window::DisplayAvailable()) {
        // SDL would fall back to drawing off screen, which is no window to play in.
        if (o.window == WindowMode::Window) {
            std::fprintf(stderr,
                         "zuno play: --window: no display to open a window on (DISPLAY is not set)\n");
            failed = true;
        } else {
            std::fprintf(stderr, "zuno play: no display; running headless\n");
        }
        return nullptr;
    }
    std::string error;
    auto window = engine::Window::Open({}, error);
    if (window) return window;
    if (o.window == WindowMode::Window) {
        std::fprintf(stderr, "zuno play: --window: cannot open a window: %s\n", error.c_str());
        failed = true;
    } else {
        std::fprintf(stderr, "zuno play: cannot open a window (%s); running headless\n", error.c_str());
    }
    return nullptr;
}

} // namespace

int Play(const PlayOptions& o) {
    std::string optionError;
    std::optional<int64_t> frames = FramesToRun(o, optionError);
    if (!frames) {
        std::fprintf(stderr, "zuno play: %s\n", optionError.c_str());
        return 2;
    }
    if (std::vector<std::string> problems = PlayPathProblems(o); !problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "zuno play: %s\n", p.c_str());
        return 2;
    }
    bool windowFailed = false;
    std::unique_ptr<engine::Window> window = OpenWindow(o, windowFailed);
    if (windowFailed) return 1;
    if (!window && !o.screenshots.empty()) {
        std::fprintf(stderr, "zuno play: --screenshot needs a window\n");
        return 1;
    }
    // Each line reaches a pipe as it is logged, so whoever watches or stops a run sees it all.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    QuitSignals signals;
    RegisterAllTypes();
    // The files a run writes or reads besides the save, known good before anything runs
    // (a replay's events read by the names just registered).
    InputTape tape;
    std::unique_ptr<WavFileSink> audioOut;
    if (!o.audioOut.empty()) audioOut = WavFileSink::Open(o.audioOut, optionError);
    if (!optionError.empty() || !tape.Open(o.replay, o.recordInput, optionError)) {
        std::fprintf(stderr, "zuno play: %s\n", optionError.c_str());
        return 2;
    }
    WavFileSink* wav = audioOut.get();
    // A replay that kept its frames' time steps steps them, and as many frames as it recorded,
    // unless --dt, --frames or --seconds asks otherwise.
    const int64_t recordedFrames = o.dtGiven ? 0 : tape.recordedFrames();
    const bool lengthGiven = o.frames >= 0 || o.seconds >= 0;
    if (recordedFrames > 0 && !lengthGiven) frames = recordedFrames;
    // Played in a window with no length and no frame time, the game runs in real time until closed.
    const bool realTime = window && !lengthGiven && !o.dtGiven && recordedFrames == 0;
    ConsoleLog console;
    Log::AddSink(&console);
    int64_t errorsBefore = Log::errorCount();
    Random::InitState(o.seed);

    fs::path dataDir = ResolveDataDir(o.dataDir);
    Platform::SetStore(KeyValueStore::Open(dataDir));
    if (o.now) Platform::SetLocalClock(std::make_unique<FixedLocalClock>(*o.now));
    if (o.seedGiven) Platform::SetUuid(std::make_unique<SequenceUuidSource>(static_cast<uint32_t>(o.seed)));
    // Offline unless asked: a run's log must not depend on the network it happens to have.
    game::Utilitiess::SetFixedAnswer(o.internet ? std::nullopt : std::optional<bool>(false));

    World world(tape.MakeClock(realTime ? std::unique_ptr<Clock>(std::make_unique<SystemClock>())
                                        : std::unique_ptr<Clock>(std::make_unique<FixedClock>(o.dt)),
                               recordedFrames > 0, o.dt));
    std::unique_ptr<Display> display = window ? Display::Open(world, std::move(window)) : nullptr;
    if (display)
        for (const ScreenshotRequest& s : o.screenshots) display->RequestScreenshot(s.frame, s.path);
    SceneManager::For(world).SetContent(std::make_shared<ContentDatabase>(o.content));
    if (audioOut) AudioWorld::For(world).AddSink(std::move(audioOut));
    // A window is heard as well as seen.
    if (o.speakers || display) OpenSpeakers(world);
    tape.Attach(world);
    std::string scene = o.scene.empty() ? StartScene(SceneManager::For(world).content()) : o.scene;
    if (scene.empty()) {
        Log::Error("No scene to start: give --scene or set \"startScene\" in Config/project.json");
        Log::RemoveSink(&console);
        return 1;
    }
    // --level: trying levels never moves the player's progress on or back.
    game::GameManager::levelToStart = o.level;
    game::GameManager::chosenLevels = o.level > 0;
    game::StartOperations::keepStoredProgress = o.level > 0;
    if (!SceneManager::For(world).LoadSceneNow(scene)) {
        Log::RemoveSink(&console);
        return 1;
    }
    const std::vector<std::unique_ptr<Bot>> bots =
        o.autoplay ? Bot::Team(o.seed, o.levels) : std::vector<std::unique_ptr<Bot>>();
    FramePacer pacer;
    bool closed = false;
    for (int64_t i = 0;
         (realTime || i < *frames) && !Application::quitRequested() && !QuitSignals::received(); ++i) {
        if (display) {
            // A paused game (the window lost focus) steps no frames until it is back.
            while (display->PumpEvents() && display->paused() && !QuitSignals::received())
                display->WaitForEvents(100);
            if ((closed = display->closed())) break;
        }
        world.Step();
        for (const auto& bot : bots) bot->AfterFrame();
        if (display) pacer.Wait(Application::targetFrameRate());
    }
    for (const auto& bot : bots) bot->Finish();
    const int quitSignal = QuitSignals::received();
    if (quitSignal) Log::Info(std::string("Quitting on ") + QuitSignals::Name(quitSignal));
    const std::string lost = display ? display->lost() : "";
    if (!lost.empty())
        Log::Warning("Quitting: " + lost);
    else if (closed)
        Log::Info("Quitting: the window was closed");
    world.SendApplicationQuit();
    // Whatever the quit event left unsaved; a save that just failed is not reported twice.
    Platform::store().Save();
    std::string tapeError;
    const bool recorded = tape.Finish(world, tapeError);
    if (!recorded) Log::Error(tapeError);
    char line[160];
    std::snprintf(line, sizeof line, "Ran %" PRId64 " frames, %.3f s of game time; state hash %016" PRIx64,
                  world.time().frameCount, world.time().time, StateHash(world));
    Log::Info(line);
    int shotsMissing = 0;
    if (display) {
        for (const ScreenshotRequest& s : o.screenshots)
            if (s.frame > world.time().frameCount) {
                std::fprintf(stderr, "zuno play: no screenshot %s: the run ended before frame %" PRId64 "\n",
                             s.path.string().c_str(), s.frame);
                ++shotsMissing;
            }
        shotsMissing += static_cast<int>(display->screenshotErrors().size());
        display.reset();
    }
    Log::RemoveSink(&console);
    Platform::Reset();
    int64_t errors = Log::errorCount() - errorsBefore;
    // The sound file's failed write was logged when it happened, naming the file.
    const bool soundLost = wav && !wav->error().empty();
    const bool failed = (o.strict && errors > 0) || !recorded || shotsMissing > 0 || soundLost;
    if (o.strict && errors > 0) std::fprintf(stderr, "zuno: %" PRId64 " error(s) were logged\n", errors);
    // A lost display and a game that could not go on say so in the exit; a signal says so first.
    int status = failed ? 1 : 0;
    if (const int code = Application::exitCode(); code != 0) status = code;
    if (!lost.empty()) status = kDisplayLostExit;
    return QuitSignals::ExitStatus(status);
}

std::optional<LocalDateTime> ParseLocalTime(const std::string& text) {
    if (text.size() != 14 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    auto part = [&](size_t at, size_t n) { return std::stoi(text.substr(at, n)); };
    LocalDateTime t{part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), part(12, 2), 0};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    // The 30th of February would carry over into March: not a date anyone meant.
    const LocalDateTime back = FromEpochMilliseconds(ToEpochMilliseconds(t));
    if (back != t) return std::nullopt;
    return t;
}

int Check(const fs::path& content) {
    RegisterAllTypes();
    if (!fs::is_directory(content)) {
        std::fprintf(stderr, "zuno check: no content folder at %s\n", content.string().c_str());
        return 1;
    }
    World world(std::make_unique<FixedClock>());
    auto db = std::make_shared<ContentDatabase>(content);
    SceneManager::For(world).SetContent(db);
    std::vector<ContentError> all;
    // What the game would get past when it runs (a value it makes sound, a name that is not
    // there) is still wrong in the content.
    db->SetChecker([&all](const ContentError& e) { all.push_back(e); });
    ObjectBuilder builder(world, *db);
    size_t counts[5] = {0, 0, 0, 0, 0};
    // What the animators of a template or scene play, against the objects it built for them.
    CurvePathCheck curves;
    auto checkBuilt = [&curves](std::vector<std::unique_ptr<GameObject>>& out, const std::string& file,
                                std::vector<ContentError>& errors) {
        for (const auto& object : out) curves.Check(*object, file, errors);
    };

    // The files play reads by itself, through the same code: what it refuses or falls back on is
    // an error here. Either may be a folder or a pipe that the listing below passes over.
    ProjectConfig::Load(*db, all);
    PhysicsSettings::Load(*db, all);
    for (const auto& name : db->List(ContentKind::Config)) {
        ++counts[3];
        if (name == ProjectConfig::kConfigName || name == PhysicsSettings::kConfigName) continue;
        std::vector<ContentError> errors;
        auto doc = db->LoadDocument(ContentKind::Config, name, errors);
        // A configuration file with a type is an asset, checked as one.
        if (doc && doc->json.is_object() && doc->json.contains("type"))
            db->LoadAsset("Config/" + name, errors);
        all.insert(all.end(), errors.begin(), errors.end());
    }
    for (const auto& name : db->List(ContentKind::Asset)) {
        ++counts[2];
        std::vector<ContentError> errors;
        db->LoadAsset(name, errors);
        all.insert(all.end(), errors.begin(), errors.end());
    }
    for (const auto& name : db->List(ContentKind::Template)) {
        ++counts[1];
        std::vector<ContentError> errors;
        auto t = db->LoadTemplate(name, errors);
        if (t) {
            std::vector<std::unique_ptr<GameObject>> out;
            if (builder.BuildTemplate(*t, nullptr, out, errors)) {
                checkBuilt(out, ContentDatabase::FileOf(ContentKind::Template, name), errors);
                world.DiscardDetached(std::move(out));
            }
        }
        all.insert(all.end(), errors.begin(), errors.end());
    }
    // Every picture the window may draw, decoded as the window decodes it: play draws one that does
    // not read as its colour.
    for (const auto& name : db->List(ContentKind::Sprite)) {
        ++counts[4];
        const std::string file = ContentDatabase::FileOf(ContentKind::Sprite, name);
        std::string bytes, problem;
        ContentError error;
        if (!db->ReadFile(file, bytes, error))
            all.push_back(std::move(error));
        else if (!ImageFile::Decode(bytes, problem))
            all.push_back({file, "", problem});
    }
    for (const auto& name : db->List(ContentKind::Scene)) {
        ++counts[0];
        std::vector<ContentError> errors;
        std::vector<std::unique_ptr<GameObject>> out;
        if (builder.BuildScene(name, out, errors)) {
            checkBuilt(out, ContentDatabase::FileOf(ContentKind::Scene, name), errors);
            world.DiscardDetached(std::move(out));
        }
        all.insert(all.end(), errors.begin(), errors.end());
    }
    // A broken asset or template shows up again in every file that uses it; report it once.
    std::vector<std::string> seen;
    for (const auto& e : all) {
        std::string line = e.ToString();
        if (std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
        seen.push_back(line);
        std::printf("error: %s\n", line.c_str());
    }
    std::printf(
        "checked %zu scenes, %zu templates, %zu assets, %zu config files, %zu sprites: %zu error(s)\n",
        counts[0], counts[1], counts[2], counts[3], counts[4], seen.size());
    return seen.empty() ? 0 : 1;
}

int Prefs(const std::string& dataDir) {
    const fs::path dir = ResolveDataDir(dataDir);
    // A file where the folder should be holds no save; an empty store would say there is none.
    if (std::string problem = DataDirProblem(dir); !problem.empty()) {
        std::fprintf(stderr, "zuno prefs: %s\n", problem.c_str());
        return 1;
    }
    CapturedLog log;
    auto store = KeyValueStore::OpenReadOnly(dir);
    for (const auto& e : log.entries)
        std::fprintf(stderr, "zuno prefs: %s: %s\n", ToString(e.level), e.message.c_str());
    if (log.Count(LogLevel::Error) > 0) return 1;
    std::cout << store->ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << "\n";
    // Damaged rows were each named above; the rest is printed, and the exit says the store is damaged.
    return store->unreadableRows().empty() ? 0 : 1;
}

} // namespace zuno
