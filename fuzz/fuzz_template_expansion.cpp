// The bytes are up to four template files, split at lines "---", written as Resources/T0..T3;
// T0 is instantiated twice. Hunts template cycles, deep nesting, id clashes, bad overrides,
// and copies whose references leak into the other copy.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/PersistentCall.h"
#include "engine/reflect/TypeBuilder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

constexpr int kTemplateFiles = 4;
// How many more copies Part::Spawn may make for this input. Without it, templates whose calls
// spawn each other could grow without end.
int gSpawnBudget = 0;

// A record reached through shared_ptr that itself holds a reference, so each copy needs its own
// record with owner pointing into that copy.
struct Shared {
    int value = 0;
    Ref<GameObject> owner;
    static void Reflect(TypeBuilder<Shared>& t) {
        t.Field("value", &Shared::value).Field("owner", &Shared::owner);
    }
};

// Holds references directly, in a list, inside a shared record and as call targets. CheckCopy goes
// through these same fields by hand, so a new reference field needs a check there.
class Part : public Component {
public:
    int hits = 0;
    std::string label;
    Ref<GameObject> buddy;
    Ref<Part> other;
    std::vector<Ref<GameObject>> crowd;
    std::shared_ptr<Shared> shared;
    std::vector<PersistentCall> onClick;

    void Bump() { ++hits; }
    void Hear(std::string s) { label = std::move(s); }
    // Destroys the whole object, not just this component, possibly while its own call list is
    // being run.
    void Kill() { Destroy(&gameObject()); }
    void Spawn(std::string name) {
        // Compares first and then decrements: from 8, the values 8 down to 1 let eight calls
        // through and 0 is refused.
        if (gSpawnBudget-- <= 0) return;
        engine::Instantiate(Resources::Load(name), &transform());
    }

    static void Reflect(TypeBuilder<Part>& t) {
        t.Field("hits", &Part::hits)
            .Field("label", &Part::label)
            .Field("buddy", &Part::buddy)
            .Field("other", &Part::other)
            .Field("crowd", &Part::crowd)
            .Field("shared", &Part::shared)
            .Field("onClick", &Part::onClick)
            .Method("Bump", &Part::Bump)
            .Method("Hear", &Part::Hear)
            .Method("Kill", &Part::Kill)
            .Method("Spawn", &Part::Spawn);
    }
};

// Shares its fields with Part, so one component answers overrides under either name.
class BigPart : public Part {
public:
    float size = 1;
    static void Reflect(TypeBuilder<BigPart>& t) { t.Base<Part>().Field("size", &BigPart::size); }
};

fs::path gRoot;

void RemoveRoot() {
    std::error_code ec;
    fs::remove_all(gRoot, ec);
}

// Gathers root, everything below it and all their components. The explicit stack keeps a deeply
// nested template from using up the call stack.
void CollectTree(GameObject& root, std::set<const Object*>& into) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        into.insert(g);
        for (Component* c : g->components()) into.insert(c);
        for (Transform* k : g->transform().children()) stack.push_back(&k->gameObject());
    }
}

// Every reference of a copy points inside that copy (minus the parts under `exclude`), and no
// shared record is used by two copies.
void CheckCopy(GameObject& root, GameObject* exclude, std::set<const void*>& records) {
    std::set<const Object*> mine, theirs;
    CollectTree(root, mine);
    if (exclude) CollectTree(*exclude, theirs);
    // The second copy is parented under the first, so the first one's tree contains both. Removing
    // the second leaves a reference from one into the other to be caught as a leak.
    for (const Object* o : theirs) mine.erase(o);
    // Null passes, since a template may leave a reference unset.
    auto inside = [&](const Object* o) { return !o || mine.count(o) > 0; };
    // Collected per copy first, because two Parts of one copy may share a record. Inserting
    // straight into records would trap on that.
    std::set<const void*> ownRecords;
    for (const Object* o : mine) {
        auto* p = dynamic_cast<const Part*>(o);
        if (!p) continue;
        if (!inside(p->buddy.get()) || !inside(p->other.get())) __builtin_trap();
        for (const auto& r : p->crowd)
            if (!inside(r.get())) __builtin_trap();
        for (const auto& call : p->onClick)
            if (!inside(call.target.get())) __builtin_trap();
        if (p->shared) {
            if (!inside(p->shared->owner.get())) __builtin_trap();
            ownRecords.insert(p->shared.get());
        }
    }
    for (const void* r : ownRecords)
        if (!records.insert(r).second) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEngineTypes();
    TypeRegistry::Register<Part>("Fuzz.Part");
    TypeRegistry::Register<BigPart>("Fuzz.BigPart");
    TypeRegistry::Register<Shared>("Fuzz.Shared");
    gRoot = fs::temp_directory_path() / ("zuno-fuzz-templates-" + std::to_string(::getpid()));
    fs::create_directories(gRoot / "content" / "Resources");
    // Inputs only write T0 to T3, so this template stays available, and its name is the argument
    // given to the calls below.
    std::ofstream(gRoot / "content" / "Resources" / "Leaf.json")
        << R"({"name": "Leaf", "components": [{"type": "Fuzz.Part", "fields": {"hits": 1}}]})";
    std::atexit(RemoveRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> docs;
    // Stops at three cuts, so the fourth document takes all remaining bytes, later separators
    // included. Empty input still gives one empty document.
    while (docs.size() + 1 < kTemplateFiles) {
        size_t cut = in.find("\n---\n");
        if (cut == std::string_view::npos) break;
        docs.push_back(in.substr(0, cut));
        // The separator is five bytes long: a newline, three dashes and a newline.
        in.remove_prefix(cut + 5);
    }
    docs.push_back(in);
    const fs::path dir = gRoot / "content" / "Resources";
    for (int i = 0; i < kTemplateFiles; ++i) {
        fs::path p = dir / ("T" + std::to_string(i) + ".json");
        // Files beyond this input's documents may be left from an earlier one and are removed, so
        // the result depends on this input alone.
        if (static_cast<size_t>(i) < docs.size())
            std::ofstream(p, std::ios::binary | std::ios::trunc) << docs[i];
        else
            fs::remove(p);
    }

    const size_t liveBefore = ObjectRegistry::liveCount();
    gSpawnBudget = 8;
    {
        World world(std::make_unique<FixedClock>());
        // A new database for each input, because the files under it have just changed.
        SceneManager::For(world).SetContent(std::make_shared<ContentDatabase>(gRoot / "content"));
        auto t = Resources::Load("T0");
        GameObject* a = Instantiate(t);
        // Nothing of a failed copy stays behind.
        if (!a && world.objectCount() != 0) __builtin_trap();
        if (a) {
            // Counted before the second copy exists. The same template has just been built, so the
            // next one must succeed and add exactly as many objects: 3 become 6.
            int64_t oneCopy = world.objectCount();
            GameObject* b = Instantiate(t, Vector3(1, 2, 3), Quaternion::identity(), &a->transform());
            if (!b || world.objectCount() != 2 * oneCopy) __builtin_trap();
            std::set<const void*> records;
            // The second copy goes first, on its own; records then carries its shared records into
            // the check of the first, where a reused one traps.
            CheckCopy(*b, nullptr, records);
            CheckCopy(*a, b, records);
            world.Step();
            for (Part* p : world.FindObjectsOfType<Part>(true)) {
                Ref<Part> alive(p);
                if (alive) InvokeAll(alive->onClick, CallArg{std::string("Leaf")});
            }
            // Two more frames, so that what the calls created or destroyed is also stepped before
            // the world goes.
            world.Step();
            world.Step();
        }
    }
    if (ObjectRegistry::liveCount() != liveBefore) __builtin_trap();
    return 0;
}
