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
#include <map>
#include <optional>

#include "engine/EngineTypes.h"
#include "engine/anim/CurvePathCheck.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/WavFileSink.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentReload.h"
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
#include "engine/present/UiRenderer.h"
#include "engine/reflect/StateHash.h"
#include "engine/render/Application.h"
#include "game/GameTypes.h"
#include "game/app/Utilitiess.h"
#include "game/data/StartOperations.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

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

namespace {

// The checks of content files as play reads them, for `zuno check` and for edits while a window
// runs.
ContentCheck ContentChecks(World& world, ContentDatabase& content) {
    ContentCheck check(world, content);
    check.configReaders[PhysicsSettings::kConfigName] =
        [](ContentDatabase& c, std::vector<ContentError>& errors) { PhysicsSettings::Load(c, errors); };
    check.decodeSprite = [](std::string_view bytes, std::string& problem) {
        return ImageFile::Decode(bytes, problem).has_value();
    };
    return check;
}

// What the game carries over into a scene built again from edited content. An edited level comes
// back as the level on screen, as a retry brings it back, not the one the save has moved on to
// since; the HUD and the time scale are as a level start expects them, with nothing of the level
// left behind still to come (its end panel opening a moment after the end).
void CarryOverTheGame(World& world) {
    auto* root = world.FindObjectOfType<game::ZunoPrefab>(true);
    // The root lives across loads: the configuration it hands each level is read again if edited.
    if (root && root->gameConfig) {
        std::vector<ContentError> errors;
        if (auto config = SceneManager::For(world).content().LoadAsset<game::GameConfig>(
                root->gameConfig->assetPath(), errors))
            root->gameConfig = std::move(config);
    }
    if (!world.FindObjectOfType<game::GameManager>()) return;
    if (root && root->currentLevelInd > 0) game::GameManager::levelToStart = root->currentLevelInd;
    if (auto* hud = world.FindObjectOfType<game::UIManager>(true)) {
        hud->StopAllCoroutines();
        hud->MakeEnableOperations();
    }
    Time::SetTimeScale(1);
}

// One run of the game in its stages: the set-up, the frame loop, the finish.
class PlayRun {
public:
    explicit PlayRun(const PlayOptions& o) : o_(o) {}

    // Everything before the first frame; an exit status when the run cannot start.
    std::optional<int> SetUp();
    void Frames();
    int Finish();

private:
    std::optional<int> CheckOptions();
    std::optional<int> OpenFiles();
    void MakeWorld();
    std::optional<int> StartScene();
    int ShotsMissing();

    const PlayOptions& o_;
    int64_t frames_ = 0;
    std::unique_ptr<engine::Window> window_;
    std::optional<QuitSignals> signals_;
    InputTape tape_;
    std::unique_ptr<WavFileSink> audioOut_;
    WavFileSink* wav_ = nullptr;
    int64_t recordedFrames_ = 0;
    bool realTime_ = false;
    ConsoleLog console_;
    int64_t errorsBefore_ = 0;
    std::unique_ptr<World> world_;
    std::unique_ptr<Display> display_;
    bool closed_ = false;
};

// The options that cannot run, and the window they ask for.
std::optional<int> PlayRun::CheckOptions() {
    std::string optionError;
    std::optional<int64_t> frames = FramesToRun(o_, optionError);
    if (!frames) {
        std::fprintf(stderr, "zuno play: %s\n", optionError.c_str());
        return 2;
    }
    frames_ = *frames;
    if (std::vector<std::string> problems = PlayPathProblems(o_); !problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "zuno play: %s\n", p.c_str());
        return 2;
    }
    bool windowFailed = false;
    window_ = OpenWindow(o_, windowFailed);
    if (windowFailed) return 1;
    if (!window_ && !o_.screenshots.empty()) {
        std::fprintf(stderr, "zuno play: --screenshot needs a window\n");
        return 1;
    }
    return std::nullopt;
}

// The files a run writes or reads besides the save, known good before anything runs (a replay's
// events read by the names just registered).
std::optional<int> PlayRun::OpenFiles() {
    std::string error;
    if (!o_.audioOut.empty()) audioOut_ = WavFileSink::Open(o_.audioOut, error);
    if (!error.empty() || !tape_.Open(o_.replay, o_.recordInput, error)) {
        std::fprintf(stderr, "zuno play: %s\n", error.c_str());
        return 2;
    }
    wav_ = audioOut_.get();
    // A replay that kept its frames' time steps steps them, and as many frames as it recorded,
    // unless --dt, --frames or --seconds asks otherwise.
    recordedFrames_ = o_.dtGiven ? 0 : tape_.recordedFrames();
    const bool lengthGiven = o_.frames >= 0 || o_.seconds >= 0;
    if (recordedFrames_ > 0 && !lengthGiven) frames_ = recordedFrames_;
    // Played in a window with no length and no frame time, the game runs in real time until closed.
    realTime_ = window_ && !lengthGiven && !o_.dtGiven && recordedFrames_ == 0;
    return std::nullopt;
}

// The platform services, the world and what it shows and plays through.
void PlayRun::MakeWorld() {
    Random::InitState(o_.seed);
    fs::path dataDir = ResolveDataDir(o_.dataDir);
    Platform::SetStore(KeyValueStore::Open(dataDir));
    if (o_.now) Platform::SetLocalClock(std::make_unique<FixedLocalClock>(*o_.now));
    if (o_.seedGiven) Platform::SetUuid(std::make_unique<SequenceUuidSource>(static_cast<uint32_t>(o_.seed)));
    // Offline unless asked: a run's log must not depend on the network it happens to have.
    game::Utilitiess::SetFixedAnswer(o_.internet ? std::nullopt : std::optional<bool>(false));

    world_ = std::make_unique<World>(
        tape_.MakeClock(realTime_ ? std::unique_ptr<Clock>(std::make_unique<SystemClock>())
                                  : std::unique_ptr<Clock>(std::make_unique<FixedClock>(o_.dt)),
                        recordedFrames_ > 0, o_.dt));
    World& world = *world_;
    display_ = window_ ? Display::Open(world, std::move(window_)) : nullptr;
    if (display_)
        for (const ScreenshotRequest& s : o_.screenshots) display_->RequestScreenshot(s.frame, s.path);
    SceneManager::For(world).SetContent(std::make_shared<ContentDatabase>(o_.content));
    if (audioOut_) AudioWorld::For(world).AddSink(std::move(audioOut_));
    // A window is heard as well as seen.
    if (o_.speakers || display_) OpenSpeakers(world);
    tape_.Attach(world);
}

std::optional<int> PlayRun::StartScene() {
    SceneManager& scenes = SceneManager::For(*world_);
    std::string scene = o_.scene.empty() ? zuno::StartScene(scenes.content()) : o_.scene;
    if (scene.empty()) {
        Log::Error("No scene to start: give --scene or set \"startScene\" in Config/project.json");
        Log::RemoveSink(&console_);
        return 1;
    }
    // --level: trying levels never moves the player's progress on or back.
    game::GameManager::levelToStart = o_.level;
    game::GameManager::chosenLevels = o_.level > 0;
    game::StartOperations::keepStoredProgress = o_.level > 0;
    if (!scenes.LoadSceneNow(scene)) {
        Log::RemoveSink(&console_);
        return 1;
    }
    return std::nullopt;
}

std::optional<int> PlayRun::SetUp() {
    if (std::optional<int> status = CheckOptions()) return status;
    // Each line reaches a pipe as it is logged, so whoever watches or stops a run sees it all.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    signals_.emplace();
    RegisterAllTypes();
    if (std::optional<int> status = OpenFiles()) return status;
    Log::AddSink(&console_);
    errorsBefore_ = Log::errorCount();
    MakeWorld();
    return StartScene();
}

void PlayRun::Frames() {
    World& world = *world_;
    const std::vector<std::unique_ptr<Bot>> bots =
        o_.autoplay ? Bot::Team(o_.seed, o_.levels) : std::vector<std::unique_ptr<Bot>>();
    FramePacer pacer;
    // A run in real time is someone at the window: their content edits play as they save them. A
    // run of a fixed length steps the same frames every time, so it never reads the files again.
    ContentCheck check = ContentChecks(world, SceneManager::For(world).content());
    std::optional<ContentReload> reload;
    if (realTime_) {
        reload.emplace(world, check);
        reload->beforeSwitch = [&world] { CarryOverTheGame(world); };
    }
    for (int64_t i = 0;
         (realTime_ || i < frames_) && !Application::quitRequested() && !QuitSignals::received(); ++i) {
        if (display_) {
            // A paused game (the window lost focus) steps no frames until it is back.
            while (display_->PumpEvents() && display_->paused() && !QuitSignals::received())
                display_->WaitForEvents(100);
            if ((closed_ = display_->closed())) break;
        }
        world.Step();
        for (const auto& bot : bots) bot->AfterFrame();
        if (reload) {
            reload->Poll();
            display_->ui().SetNotice(reload->problem());
        }
        if (display_) pacer.Wait(Application::targetFrameRate());
    }
    for (const auto& bot : bots) bot->Finish();
}

// The screenshots asked for that were not written.
int PlayRun::ShotsMissing() {
    int missing = 0;
    for (const ScreenshotRequest& s : o_.screenshots)
        if (s.frame > world_->time().frameCount) {
            std::fprintf(stderr, "zuno play: no screenshot %s: the run ended before frame %" PRId64 "\n",
                         s.path.string().c_str(), s.frame);
            ++missing;
        }
    return missing + static_cast<int>(display_->screenshotErrors().size());
}

int PlayRun::Finish() {
    World& world = *world_;
    const int quitSignal = QuitSignals::received();
    if (quitSignal) Log::Info(std::string("Quitting on ") + QuitSignals::Name(quitSignal));
    const std::string lost = display_ ? display_->lost() : "";
    if (!lost.empty())
        Log::Warning("Quitting: " + lost);
    else if (closed_)
        Log::Info("Quitting: the window was closed");
    world.SendApplicationQuit();
    // Whatever the quit event left unsaved; a save that just failed is not reported twice.
    Platform::store().Save();
    std::string tapeError;
    const bool recorded = tape_.Finish(world, tapeError);
    if (!recorded) Log::Error(tapeError);
    char line[160];
    std::snprintf(line, sizeof line, "Ran %" PRId64 " frames, %.3f s of game time; state hash %016" PRIx64,
                  world.time().frameCount, world.time().time, StateHash(world));
    Log::Info(line);
    int shotsMissing = 0;
    if (display_) {
        shotsMissing = ShotsMissing();
        display_.reset();
    }
    Log::RemoveSink(&console_);
    Platform::Reset();
    int64_t errors = Log::errorCount() - errorsBefore_;
    // The sound file's failed write was logged when it happened, naming the file.
    const bool soundLost = wav_ && !wav_->error().empty();
    const bool failed = (o_.strict && errors > 0) || !recorded || shotsMissing > 0 || soundLost;
    if (o_.strict && errors > 0) std::fprintf(stderr, "zuno: %" PRId64 " error(s) were logged\n", errors);
    // A lost display and a game that could not go on say so in the exit; a signal says so first.
    int status = failed ? 1 : 0;
    if (const int code = Application::exitCode(); code != 0) status = code;
    if (!lost.empty()) status = kDisplayLostExit;
    return QuitSignals::ExitStatus(status);
}

} // namespace

int Play(const PlayOptions& o) {
    PlayRun run(o);
    if (std::optional<int> status = run.SetUp()) return *status;
    run.Frames();
    return run.Finish();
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
    // What the animators of a template or scene play, against the objects it built for them.
    CurvePathCheck curves;
    ContentCheck check = ContentChecks(world, *db);
    check.built = [&curves](std::vector<std::unique_ptr<GameObject>>& out, const std::string& file,
                            std::vector<ContentError>& errors) {
        for (const auto& object : out) curves.Check(*object, file, errors);
    };
    // The files play reads by itself first, through the same code: what it refuses or falls back
    // on is an error here. Either may be a folder or a pipe that the listing below passes over.
    for (const auto& [name, read] : check.configReaders) read(*db, all);
    // Every picture the window may draw is decoded as the window decodes it: play draws one that
    // does not read as its colour.
    const ContentKind kinds[] = {ContentKind::Config, ContentKind::Asset, ContentKind::Template,
                                 ContentKind::Sprite, ContentKind::Scene};
    std::map<ContentKind, size_t> counts;
    for (ContentKind kind : kinds)
        for (const auto& name : db->List(kind)) {
            ++counts[kind];
            if (kind == ContentKind::Config && check.configReaders.contains(name)) continue;
            std::vector<ContentError> errors;
            check.File(kind, name, errors);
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
        counts[ContentKind::Scene], counts[ContentKind::Template], counts[ContentKind::Asset],
        counts[ContentKind::Config], counts[ContentKind::Sprite], seen.size());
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
