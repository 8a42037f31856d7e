// Feeds arbitrary bytes as a scene document through the whole loader: parse, build off-world,
// attach, a few frames, teardown. The components below let the content drive lifecycle callbacks
// (destroy, deactivate, instantiate, invoke, routines) so the fuzzer reaches the frame loop too.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/PersistentCall.h"
#include "engine/reflect/TypeBuilder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The values leave gaps, so a number such as 4 names no enumerator, and 200 fits only an unsigned
// byte: as a signed one it would read as -56.
enum class Mood : uint8_t { Calm = 0, Angry = 3, Sleepy = 200 };
// The first seven are run by the lifecycle callbacks of Probe, Routine by Wander after its waits,
// and Call by Act. The registration table repeats the numbers by hand, so the order here must
// match it.
enum class Hook { Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy, Routine, Call };
// What a scripted Step can do. Do has a case for each entry and the registration table repeats the
// numbers, so a new entry needs a change in both.
enum class Action {
    None,
    Destroy,
    DestroyImmediate,
    Deactivate,
    Activate,
    SetEnabled,
    Instantiate,
    Create,
    AddProbe,
    Reparent,
    Invoke,
    InvokeRepeating,
    CancelInvoke,
    StartRoutine,
    StopRoutines,
    Throw,
    LoadScene,
    LoadSceneAsync,
    KeepOnLoad,
    Press
};

// Game code can loop forever on its own (OnEnable re-enabling what OnDisable switched off);
// a budget per input keeps such content from hiding what the engine does.
int gBudget = 0;

// Probe holds this by value and Tuning through shared_ptr, so the same record is read both in
// place and as a shared object.
struct Stats {
    int hp = 10;
    float speed = 1;
    std::vector<int> list;
    static void Reflect(TypeBuilder<Stats>& t) {
        t.Field("hp", &Stats::hp).Field("speed", &Stats::speed).Field("list", &Stats::list);
    }
};

// Several components can hold the same instance, and owner lets that shared record point back at
// an object of the scene.
struct Shared {
    float fov = 60;
    std::string label;
    Ref<GameObject> owner;
    static void Reflect(TypeBuilder<Shared>& t) {
        t.Field("fov", &Shared::fov).Field("label", &Shared::label).Field("owner", &Shared::owner);
    }
};

// An asset that can name another through next, so files can form chains and cycles: Tuning/Self
// names itself. Fields a and b can be one object, as in Tuning/Shared, where a declares the id s
// and b refers to it.
struct Tuning : Asset {
    float speed = 1;
    std::vector<int> order;
    std::shared_ptr<Tuning> next;
    std::shared_ptr<Stats> a;
    std::shared_ptr<Stats> b;
    static void Reflect(TypeBuilder<Tuning>& t) {
        t.Field("speed", &Tuning::speed)
            .Field("order", &Tuning::order)
            .Field("next", &Tuning::next)
            .Field("a", &Tuning::a)
            .Field("b", &Tuning::b);
    }
};

// One entry of a Probe's script: at the hook in when, do what. The rest are operands whose use
// depends on the action; text, for example, is a template name for Instantiate, a method name for
// Invoke and a scene name for LoadScene.
struct Step {
    Hook when = Hook::Start;
    Action what = Action::None;
    Ref<GameObject> target;
    std::string text;
    float number = 0;
    bool on = false;
    static void Reflect(TypeBuilder<Step>& t) {
        t.Field("when", &Step::when)
            .Field("what", &Step::what)
            .Field("target", &Step::target)
            .Field("text", &Step::text)
            .Field("number", &Step::number)
            .Field("on", &Step::on);
    }
};

// The component through which content acts. Each lifecycle callback hands its hook to Run, which
// plays the matching steps of script through Do, and the reflected methods let timed calls and
// onClick reach the same machinery by name.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    uint8_t small = 0;
    int64_t big = 0;
    float speed = 1;
    double precise = 0;
    std::string label;
    Mood mood = Mood::Calm;
    Vector2 stick;
    Vector3 offset;
    Color tint;
    Quaternion spin;
    std::vector<int> order;
    std::vector<std::string> words;
    Stats stats;
    std::vector<Stats> statList;
    std::shared_ptr<Shared> shared;
    std::vector<std::shared_ptr<Shared>> sharedList;
    Ref<GameObject> buddy;
    Ref<Probe> other;
    Ref<Transform> place;
    // GameObject and Component both convert to Object, so this one reference can hold either kind.
    Ref<Object> anything;
    std::vector<Ref<GameObject>> crowd;
    // Called by a Press step, with that step's text as the argument.
    std::vector<PersistentCall> onClick;
    std::shared_ptr<Tuning> tuning;
    std::vector<Step> script;

    void Awake() override { Run(Hook::Awake); }
    void OnEnable() override { Run(Hook::OnEnable); }
    void Start() override { Run(Hook::Start); }
    void Update() override { Run(Hook::Update); }
    void LateUpdate() override { Run(Hook::LateUpdate); }
    void OnDisable() override { Run(Hook::OnDisable); }
    void OnDestroy() override { Run(Hook::OnDestroy); }

    // The methods from here to Follow differ in their parameter, so that calls from content meet
    // no argument, a string, an int, a float, a bool and an object reference.
    void Bump() { ++count; }
    void Hear(std::string s) { words.push_back(std::move(s)); }
    void SetCount(int n) { count = n; }
    void SetSpeed(float s) { speed = s; }
    void SetFlag(bool b) { flag = b; }
    void Follow(Ref<GameObject> g) { buddy = g; }
    void Fail() { throw std::runtime_error("asked to fail"); }
    // Lets a call run steps in turn. A Call step that presses an onClick bound to Act comes
    // straight back here, and only gBudget ends that recursion.
    void Act() { Run(Hook::Call); }
    // The registered member pointer still dispatches virtually, so calling Poke by name on a
    // Derived adds 10 to extra and leaves count alone.
    virtual void Poke() { count += 1; }
    // Suspends twice, so the component can be disabled or destroyed between the parts. The length
    // of the second wait is speed as it stands after the first one, which content or a SetSpeed
    // call may have changed.
    Routine Wander() {
        co_await NextFrame{};
        ++count;
        co_await Seconds{speed};
        Run(Hook::Routine);
    }

    static void Reflect(TypeBuilder<Probe>& t) {
        t.Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("small", &Probe::small)
            .Field("big", &Probe::big)
            .Field("speed", &Probe::speed)
            .Field("precise", &Probe::precise)
            .Field("label", &Probe::label)
            .Field("mood", &Probe::mood)
            .Field("stick", &Probe::stick)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("spin", &Probe::spin)
            .Field("order", &Probe::order)
            .Field("words", &Probe::words)
            .Field("stats", &Probe::stats)
            .Field("statList", &Probe::statList)
            .Field("shared", &Probe::shared)
            .Field("sharedList", &Probe::sharedList)
            .Field("buddy", &Probe::buddy)
            .Field("other", &Probe::other)
            .Field("place", &Probe::place)
            .Field("anything", &Probe::anything)
            .Field("crowd", &Probe::crowd)
            .Field("onClick", &Probe::onClick)
            .Field("tuning", &Probe::tuning)
            .Field("script", &Probe::script)
            .Method("Bump", &Probe::Bump)
            .Method("Hear", &Probe::Hear)
            .Method("SetCount", &Probe::SetCount)
            .Method("SetSpeed", &Probe::SetSpeed)
            .Method("SetFlag", &Probe::SetFlag)
            .Method("Follow", &Probe::Follow)
            .Method("Fail", &Probe::Fail)
            .Method("Act", &Probe::Act)
            .Method("Poke", &Probe::Poke)
            .Method("Wander", &Probe::Wander);
    }

protected:
    // Plays the steps for one hook in list order. Each costs one unit of the budget that all
    // Probes share; steps for other hooks cost nothing, and once the budget is at zero the rest
    // are passed over.
    void Run(Hook hook) {
        // Copied: an action may read new content into this component or destroy it.
        std::vector<Step> steps = script;
        // A step may destroy this component, so the reference is tested before each further step,
        // ahead of any use of a member.
        Ref<Component> self(this);
        for (const Step& s : steps) {
            if (!self) return;
            if (s.when == hook && gBudget > 0) {
                // Paid before the action, because Do can lead back into Run through another
                // callback. Paying afterwards would let such nesting go on without a limit.
                --gBudget;
                Do(s);
            }
        }
    }

    // Carries out one step. With no target, most actions fall back to this component or its
    // object, while those that take a parent get null instead.
    void Do(const Step& s) {
        World& w = gameObject().world();
        GameObject* target = s.target.get();
        switch (s.what) {
        case Action::None:
            break;
        case Action::Destroy:
            // Without a target only this component is destroyed, not its object. The cast gives
            // both arms of the conditional one type, since GameObject and Probe pointers have none
            // in common. The number goes through as content gave it, negative values included.
            w.Destroy(target ? static_cast<Object*>(target) : this, s.number);
            break;
        case Action::DestroyImmediate:
            // This component may be gone once the call returns, so nothing after it in this case
            // may touch a member.
            w.DestroyImmediate(target ? static_cast<Object*>(target) : this);
            break;
        case Action::Deactivate:
            (target ? target : &gameObject())->SetActive(false);
            break;
        case Action::Activate:
            (target ? target : &gameObject())->SetActive(true);
            break;
        case Action::SetEnabled:
            SetEnabled(s.on);
            break;
        case Action::Instantiate:
            // A null template makes the step do nothing. A tree that is created may hold Probes
            // with steps of their own, and those draw on the same budget.
            if (auto t = Resources::Load(s.text))
                engine::Instantiate(t, target ? &target->transform() : nullptr);
            break;
        case Action::Create:
            w.CreateGameObject(s.text, target ? &target->transform() : nullptr);
            break;
        case Action::AddProbe:
            (target ? target : &gameObject())->AddComponent<Probe>();
            break;
        case Action::Reparent:
            // Content can name a target below this object, which asks for a cycle in the
            // hierarchy; no target means a null parent.
            transform().SetParent(target ? &target->transform() : nullptr, s.on);
            break;
        case Action::Invoke:
            // The name is not compared with the registered methods first, so one that matches none
            // reaches the engine too.
            Invoke(s.text, s.number);
            break;
        case Action::InvokeRepeating:
            // With on set the period is 0.02 s, shorter than the clock's 1/30 s, so two calls can
            // fall due in one frame. Otherwise number is both the delay and the period, zero and
            // negative included.
            InvokeRepeating(s.text, s.number, s.on ? 0.02f : s.number);
            break;
        case Action::CancelInvoke:
            if (s.text.empty())
                CancelInvoke();
            else
                CancelInvoke(s.text);
            break;
        case Action::StartRoutine:
            // Nothing stops a routine that is already running, so several Wanders can wait on one
            // component at once.
            StartCoroutine(Wander());
            break;
        case Action::StopRoutines:
            StopAllCoroutines();
            break;
        case Action::Throw:
            // Leaves both Do and Run, so the remaining steps for this hook are dropped; neither of
            // them catches it.
            throw std::runtime_error("scripted failure");
        case Action::LoadScene:
            SceneManager::For(w).LoadScene(s.text);
            break;
        case Action::LoadSceneAsync:
            // With on false the scene is not allowed to activate, so a load can still be pending
            // when the world is torn down.
            SceneManager::For(w).LoadSceneAsync(s.text)->allowSceneActivation = s.on;
            break;
        case Action::KeepOnLoad:
            // There is no fallback to this object: without a target the step does nothing.
            if (target) w.DontDestroyOnLoad(*target);
            break;
        case Action::Press:
            InvokeAll(onClick, CallArg{s.text});
            break;
        }
    }
};

// Takes over Probe's fields and methods through Base. In the Pair template the root's call names
// Fuzz.Probe while the kid carries a Fuzz.Derived, so that lookup goes by the base type.
class Derived : public Probe {
public:
    int extra = 0;
    void Poke() override { extra += 10; }
    static void Reflect(TypeBuilder<Derived>& t) { t.Base<Probe>().Field("extra", &Derived::extra); }
};

// A component that content cannot create: it has no default constructor.
class Fixed : public Component {
public:
    // Declaring this constructor is what removes the implicit default one; the number itself is
    // not used.
    explicit Fixed(int) {}
};

// Pairs of a path below the content folder and the text written there. Some build on others, as
// Deep uses Nest, which uses Crate and Pair. Others are wrong: Loop contains itself, Bad has a
// number as its name, Assets/Broken.json stops in the middle, and Scenes/Broken.json names the
// unregistered type Nope.
const char* const kTemplates[][2] = {
    {"Resources/Crate.json",
     R"({"name": "Crate", "components": [{"type": "Fuzz.Probe", "fields": {"count": 1, "tuning": {"asset": "Tuning/Fast"}}}]})"},
    {"Resources/Pair.json", R"({"name": "Pair", "id": "root",
        "components": [{"type": "Fuzz.Probe", "id": "rootProbe", "fields": {"buddy": {"ref": "#kid"}, "other": {"ref": "#kid"},
            "onClick": [{"target": {"ref": "#kid"}, "component": "Fuzz.Probe", "method": "Bump"}]}}],
        "children": [{"id": "kid", "name": "Kid", "components": [{"type": "Fuzz.Derived", "fields": {"buddy": {"ref": "#root"}}}]}]})"},
    {"Resources/Nest.json", R"({"name": "Nest", "children": [
        {"template": "Crate", "overrides": {"Fuzz.Probe": {"count": 5}}}, {"template": "Pair", "name": "Inner"}]})"},
    {"Resources/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})"},
    {"Resources/Bad.json", R"({"name": 3})"},
    {"Resources/Sub/Deep.json", R"({"name": "Deep", "children": [{"template": "Nest"}]})"},
    {"Assets/Tuning/Fast.json", R"({"type": "Fuzz.Tuning", "fields": {"speed": 2.5, "order": [3, 1, 2]}})"},
    {"Assets/Tuning/Chain.json", R"({"type": "Fuzz.Tuning", "fields": {"next": {"asset": "Tuning/Fast"}}})"},
    {"Assets/Tuning/Self.json", R"({"type": "Fuzz.Tuning", "fields": {"next": {"asset": "Tuning/Self"}}})"},
    {"Assets/Tuning/Shared.json",
     R"({"type": "Fuzz.Tuning", "fields": {"a": {"$id": "s", "hp": 3}, "b": {"ref": "#s"}}})"},
    {"Assets/Broken.json", R"({"type": "Fuzz.Tuning", "fields": )"},
    {"Scenes/Main.json", R"({"objects": [{"name": "Main", "components": [{"type": "Fuzz.Probe"}]}]})"},
    {"Scenes/Broken.json", R"({"objects": [{"name": "Main", "components": [{"type": "Nope"}]}]})"},
};

// Lies one level below the folder named after the process, which is why the cleanup removes its
// parent.
fs::path gContent;

// The error_code overload reports a failed delete without throwing; an exception leaving an exit
// handler would end in std::terminate.
void RemoveContent() {
    std::error_code ec;
    fs::remove_all(gContent.parent_path(), ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEngineTypes();
    TypeRegistry::Register<Probe>("Fuzz.Probe");
    TypeRegistry::Register<Derived>("Fuzz.Derived");
    // Registered although it cannot be default-constructed, so a scene can name a known type that
    // the loader is unable to create.
    TypeRegistry::Register<Fixed>("Fuzz.Fixed");
    TypeRegistry::Register<Tuning>("Fuzz.Tuning");
    TypeRegistry::Register<Stats>("Fuzz.Stats");
    TypeRegistry::Register<Shared>("Fuzz.Shared");
    TypeRegistry::RegisterEnum<Mood>({{"Calm", 0}, {"Angry", 3}, {"Sleepy", 200}});
    TypeRegistry::RegisterEnum<Hook>({{"Awake", 0},
                                      {"OnEnable", 1},
                                      {"Start", 2},
                                      {"Update", 3},
                                      {"LateUpdate", 4},
                                      {"OnDisable", 5},
                                      {"OnDestroy", 6},
                                      {"Routine", 7},
                                      {"Call", 8}});
    TypeRegistry::RegisterEnum<Action>(
        {{"None", 0},          {"Destroy", 1},         {"DestroyImmediate", 2}, {"Deactivate", 3},
         {"Activate", 4},      {"SetEnabled", 5},      {"Instantiate", 6},      {"Create", 7},
         {"AddProbe", 8},      {"Reparent", 9},        {"Invoke", 10},          {"InvokeRepeating", 11},
         {"CancelInvoke", 12}, {"StartRoutine", 13},   {"StopRoutines", 14},    {"Throw", 15},
         {"LoadScene", 16},    {"LoadSceneAsync", 17}, {"KeepOnLoad", 18},      {"Press", 19}});

    // The process id keeps fuzzers running side by side from overwriting or deleting each other's
    // files.
    gContent = fs::temp_directory_path() / ("zuno-fuzz-loader-" + std::to_string(::getpid())) / "content";
    for (const auto& [file, text] : kTemplates) {
        fs::path p = gContent / file;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Registered after gContent was constructed, so at exit the handler runs before the path is
    // destroyed.
    std::atexit(RemoveContent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParsedJson parsed = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    // With libFuzzer, -1 keeps the input out of the corpus, so mutation stays with texts that
    // parse.
    if (!parsed.ok()) return -1;
    const Json& scene = parsed.value;

    const size_t liveBefore = ObjectRegistry::liveCount();
    // Refilled for each input; otherwise what earlier inputs spent would change this run, and a
    // crash might not repeat from its input alone.
    gBudget = 64;
    {
        // Declared first in the block and so destroyed last, after the builder that refers to it
        // and any objects still in out.
        World world(std::make_unique<FixedClock>(1.0 / 30.0));
        auto content = std::make_shared<ContentDatabase>(gContent);
        SceneManager::For(world).SetContent(content);
        ObjectBuilder builder(world, *content);
        std::vector<std::unique_ptr<GameObject>> out;
        std::vector<ContentError> errors;
        // No file of this name is written; it only names the scene for the builder. The objects
        // wait in out until Attach.
        bool ok = builder.BuildSceneJson(scene, "Scenes/Fuzz.json", out, errors);
        // A failed load reports why and leaves nothing behind; a good one reports nothing.
        if (ok != errors.empty()) __builtin_trap();
        // Looks in both places: out for objects handed over, and the world's count for any that
        // were built and then dropped.
        if (!ok && (!out.empty() || world.objectCount() != 0)) __builtin_trap();
        for (const auto& e : errors)
            if (e.file.empty() || e.message.empty()) __builtin_trap();
        if (ok) {
            // Ownership passes to the world here, so out must not be used afterwards.
            world.Attach(std::move(out), &world.activeScene());
            // Several frames rather than one, so that next-frame waits and short delays started by
            // the script can come due.
            for (int i = 0; i < 4; ++i) world.Step();
            world.SendApplicationPause(true);
            world.SendApplicationQuit();
        }
    }
    // Every object and component of the run went with its world.
    if (ObjectRegistry::liveCount() != liveBefore) __builtin_trap();
    return 0;
}
