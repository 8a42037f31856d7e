/*
 * Checks how JSON content becomes objects and assets, and which error comes of content that is
 * malformed, too deep, too large or outside the content folder. The types declared first give the
 * content fields and methods to name, and ContentFixture registers them before a test writes its
 * files. A test then loads a scene, a template or an asset and looks at the objects made, the
 * errors returned or the log. Several failure tests also count the world's objects, since a failed
 * load must leave nothing of its own behind. The last test leaves content aside and tears down a
 * world whose component callbacks create and destroy objects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>

#include "engine/content/ObjectBuilder.h"
#include "engine/reflect/PersistentCall.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// The numbers have a gap, so reading "Angry" as its place in the list (1) and not as its value (3)
// would be noticed.
enum class Mood { Calm = 0, Angry = 3 };

// Lives in a file of its own under Assets, which components name with {"asset": ...}.
struct Tuning : Asset {
    float speed = 1;
    std::vector<int> order;
    static void Reflect(TypeBuilder<Tuning>& t) {
        t.Field("speed", &Tuning::speed).Field("order", &Tuning::order);
    }
};

// Neither an asset nor a component: it is written inside a scene under a "$id", and other fields
// point at it with {"ref": ...}.
struct Shared {
    float fov = 60;
    static void Reflect(TypeBuilder<Shared>& t) { t.Field("fov", &Shared::fov); }
};

// Has a field for each kind of value the tests read from content: numbers, enums, vectors,
// colours, references, shared records, assets and calls. `heard` is not among the registered
// fields, so it can fill up only through Hear.
struct Part : Component {
    int hits = 0;
    Mood mood = Mood::Calm;
    Vector3 offset;
    Color tint;
    Ref<GameObject> buddy;
    Ref<Part> other;
    std::shared_ptr<Shared> shared;
    std::shared_ptr<Tuning> tuning;
    std::vector<PersistentCall> onClick;
    std::vector<std::string> heard;
    void Hear(std::string s) { heard.push_back(std::move(s)); }
    void Bump() { ++hits; }
    static void Reflect(TypeBuilder<Part>& t) {
        t.Field("hits", &Part::hits)
            .Field("mood", &Part::mood)
            .Field("offset", &Part::offset)
            .Field("tint", &Part::tint)
            .Field("buddy", &Part::buddy)
            .Field("other", &Part::other)
            .Field("shared", &Part::shared)
            .Field("tuning", &Part::tuning)
            .Field("onClick", &Part::onClick)
            .Method("Hear", &Part::Hear)
            .Method("Bump", &Part::Bump);
    }
};

struct ContentFixture : ::testing::Test {
    test::TestWorld tw;
    ContentFixture() {
        TypeRegistry::Register<Part>("Test.Part");
        TypeRegistry::Register<Tuning>("Test.Tuning");
        // The pairs repeat the enum's numbers by hand and have to be kept in step with it.
        TypeRegistry::RegisterEnum<Mood>({{"Calm", 0}, {"Angry", 3}});
    }
};

TEST_F(ContentFixture, EachTemplateCopyPointsAtItsOwnParts) {
    tw.WriteContent("Resources/Pair.json", R"({
        "name": "Pair", "id": "root",
        "components": [{"type": "Test.Part", "id": "rootPart", "fields": {"buddy": {"ref": "#kid"}, "other": {"ref": "#kid"}}}],
        "children": [{"id": "kid", "name": "Kid", "components": [{"type": "Test.Part", "fields": {"buddy": {"ref": "#root"}}}]}]
    })");
    GameObject* a = tw.Instantiate("Pair");
    GameObject* b = tw.Instantiate("Pair");
    ASSERT_TRUE(a && b) << tw.log().Text();
    // Ids belong to one copy. If "#kid" were looked up across copies, both roots could end up
    // pointing at the same child.
    for (GameObject* copy : {a, b}) {
        auto* part = copy->GetComponent<Part>();
        // The child is reached through the transform, independently of the references under test.
        GameObject* kid = &copy->transform().GetChild(0)->gameObject();
        EXPECT_EQ(part->buddy.get(), kid);
        EXPECT_EQ(part->other.get(), kid->GetComponent<Part>())
            << "an object reference picks the wanted component";
        EXPECT_EQ(kid->GetComponent<Part>()->buddy.get(), copy);
    }
}

TEST_F(ContentFixture, FieldKindsReadFromContent) {
    tw.WriteContent("Assets/Tuning/Fast.json",
                    R"({"type": "Test.Tuning", "fields": {"speed": 2.5, "order": [3, 1, 2]}})");
    // A refers to "#b", which comes later in the list, so a reference cannot depend on its target
    // having been read already.
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "A", "layer": 8, "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
         "components": [{"type": "Test.Part", "fields": {
            "hits": 4, "mood": "Angry", "offset": {"x": 1, "z": -1}, "tint": "#ff000080",
            "shared": {"$id": "cam", "fov": 40}, "tuning": {"asset": "Tuning/Fast"},
            "onClick": [{"target": {"ref": "#b"}, "component": "Test.Part", "method": "Hear", "argument": "hello"},
                        {"target": {"ref": "#b"}, "method": "SetActive", "argument": false}]}}]},
        {"name": "B", "id": "b", "components": [{"type": "Test.Part", "fields": {"shared": {"ref": "#cam"}, "tuning": {"asset": "Tuning/Fast"}}}]}
    ]})"))
        << tw.log().Text();
    auto* a = tw.Find("A")->GetComponent<Part>();
    auto* b = tw.Find("B")->GetComponent<Part>();
    EXPECT_EQ(a->gameObject().layer(), 8);
    // A turn of 90 degrees about the vertical axis brings forward onto right.
    EXPECT_NEAR(Vector3::Distance(a->transform().forward(), Vector3::right()), 0, 1e-5f);
    EXPECT_EQ(a->hits, 4);
    EXPECT_EQ(a->mood, Mood::Angry);
    // The content gives x and z only; y keeps its default of 0.
    EXPECT_EQ(a->offset, Vector3(1, 0, -1));
    // The last two digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(a->tint.a, 128 / 255.0f, 1e-6f);
    ASSERT_TRUE(a->shared && a->tuning);
    EXPECT_EQ(a->shared, b->shared) << "a shared record is one instance";
    EXPECT_EQ(a->tuning, b->tuning) << "an asset is loaded once";
    EXPECT_EQ(a->tuning->order, (std::vector<int>{3, 1, 2}));
    // The first call names a component and reaches its Hear. The second names none, so SetActive
    // goes to the object itself.
    InvokeAll(a->onClick);
    EXPECT_EQ(b->heard, (std::vector<std::string>{"hello"}));
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(ContentFixture, ATemplateThatContainsItselfIsRejected) {
    // The loop takes two files, so comparing a template with its direct children alone would not
    // find it.
    tw.WriteContent("Resources/Loop.json", R"({"name": "Loop", "children": [{"template": "Middle"}]})");
    tw.WriteContent("Resources/Middle.json", R"({"name": "Middle", "children": [{"template": "Loop"}]})");
    EXPECT_EQ(tw.Instantiate("Loop"), nullptr);
    EXPECT_TRUE(tw.log().Contains("contains itself (Loop -> Middle -> Loop)")) << tw.log().Text();
    EXPECT_EQ(tw.world().objectCount(), 0) << "nothing of a failed template stays";
}

TEST_F(ContentFixture, TemplateInstancesTakeOverrides) {
    tw.WriteContent("Resources/Crate.json",
                    R"({"name": "Crate", "components": [{"type": "Test.Part", "fields": {"hits": 1}}]})");
    // Overrides are keyed by component type and then by field. The second crate has none and must
    // still read 1, which shows that the first one's changes did not reach the template.
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"template": "Crate", "name": "Big", "transform": {"scale": [2, 2, 2]}, "overrides": {"Test.Part": {"hits": 9}}},
        {"template": "Crate"}]})"))
        << tw.log().Text();
    EXPECT_EQ(tw.Find("Big")->GetComponent<Part>()->hits, 9);
    EXPECT_EQ(tw.Find("Big")->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(tw.Find("Crate")->GetComponent<Part>()->hits, 1);
}

// A comment the loader never reads still has to be parsed.
const std::string kDeepComment =
    R"({"comment": )" + std::string(70000, '[') + std::string(70000, ']') + R"(, "objects": []})";

// Holds bare pointers, so the texts must outlive the table. That is why the long comment above is
// a constant at namespace scope and not a temporary.
struct BadCase {
    const char* name;
    const char* scene;
    const char* error; // expected in the message
    const char* path;  // expected JSON path, "" to skip
};
// Lets GoogleTest name the case in its messages; without it the struct would be printed as raw
// bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture to a parameter, so each case runs as a test of its own with a fresh world.
class MalformedContent : public ContentFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedContent, GivesItsOwnClearErrorAndLoadsNothing) {
    const BadCase& c = GetParam();
    tw.WriteContent("Resources/Ok.json", R"({"name": "Ok"})");
    tw.WriteContent("Scenes/Bad.json", c.scene);
    // Stands for the scene already playing, which a refused load must not touch.
    tw.world().CreateGameObject("Before");
    EXPECT_FALSE(tw.LoadScene("Bad"));
    std::string text = tw.log().Text();
    EXPECT_NE(text.find("Scenes/Bad.json"), std::string::npos) << text;
    EXPECT_NE(text.find(c.error), std::string::npos) << text;
    if (*c.path) {
        // The colon ends the path, so a longer path that merely begins the same way does not pass.
        EXPECT_NE(text.find(std::string("at ") + c.path + ":"), std::string::npos) << text;
    }
    EXPECT_NE(tw.Find("Before"), nullptr) << "a failed load leaves the current scene as it was";
    // Just "Before": objects read ahead of the faulty one must not stay either.
    EXPECT_EQ(tw.world().objectCount(), 1);
}

// Paths are JSON pointers with list places counted from 0, so "/objects/1/template" is in the
// second object. In DeepComment 12 characters come before the first bracket and the outer object
// is level 1, so the 1000th bracket, at column 12 + 1000 = 1012, opens level 1001. The lambda
// makes each case's name part of its test's name, so a name may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedContent,
    ::testing::Values(
        BadCase{"BadJson", R"({"objects": [ {"name": "A",, } ]})", "not valid JSON", ""},
        BadCase{"DeepComment", kDeepComment.c_str(),
                "not valid JSON: parse error at line 1, column 1012: the value nests deeper than 1000 levels",
                ""},
        BadCase{"MemberGivenTwice", R"({"objects": [{"name": "A", "layer": 1, "layer": 2}]})",
                "the member 'layer' is given twice in one object", "/objects/0/layer"},
        BadCase{"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Flux"}]}]})",
                "unknown component type 'Flux'", "/objects/0/components/0/type"},
        BadCase{"UnknownField",
                R"({"objects": [{"components": [{"type": "Test.Part", "fields": {"hitz": 1}}]}]})",
                "unknown field 'hitz' on Test.Part", "/objects/0/components/0/fields/hitz"},
        BadCase{"WrongType",
                R"({"objects": [{"components": [{"type": "Test.Part", "fields": {"hits": "many"}}]}]})",
                "expected a whole number, got the string \"many\"", "/objects/0/components/0/fields/hits"},
        BadCase{
            "DanglingReference",
            R"({"objects": [{"components": [{"type": "Test.Part", "fields": {"buddy": {"ref": "#ghost"}}}]}]})",
            "dangling reference '#ghost'", "/objects/0/components/0/fields/buddy"},
        BadCase{"MissingTemplate", R"({"objects": [{"name": "A"}, {"template": "Nope"}]})",
                "missing template 'Nope'", "/objects/1/template"},
        BadCase{"DotDotTemplate", R"({"objects": [{"template": "../Scenes/Bad"}]})",
                "would leave the content folder", "/objects/0/template"},
        BadCase{
            "MissingOperation",
            R"({"objects": [{"id": "a", "components": [{"type": "Test.Part", "fields": {"onClick": [{"target": {"ref": "#a"}, "component": "Test.Part", "method": "Explode"}]}}]}]})",
            "Test.Part has no operation 'Explode'", "/objects/0/components/0/fields/onClick/0"},
        BadCase{"LayerOutOfRange", R"({"objects": [{"layer": 40}]})", "a layer runs from 0 to 31",
                "/objects/0/layer"},
        BadCase{"BadEnum",
                R"({"objects": [{"components": [{"type": "Test.Part", "fields": {"mood": "Sleepy"}}]}]})",
                "unknown value \"Sleepy\"", "/objects/0/components/0/fields/mood"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentFixture, NamesThatWouldLeaveTheContentFolderAreRefused) {
    // No files are written here, so each name is judged by its form alone: parent steps, an
    // absolute path, a backslash, an empty name, an empty part and a "." part.
    const char* names[] = {"../secret", "Levels/../../x", "/etc/passwd", "a\\b",
                           "",          "Levels//Level1", "./Level1"};
    for (const char* n : names) {
        std::string error;
        EXPECT_FALSE(tw.content().PathOf(ContentKind::Template, n, error)) << n;
        EXPECT_NE(error.find("refused"), std::string::npos) << n;
    }
    std::string error;
    // A good name gets a path although no such file exists; whether it does is found out on
    // loading.
    EXPECT_TRUE(tw.content().PathOf(ContentKind::Template, "Levels/Level3", error));
}

TEST_F(ContentFixture, ALinkMayNotLeadOutOfTheContentFolder) {
    namespace fs = std::filesystem;
    engine::test::TempDir outside;
    outside.Write("Secret.json", R"({"name": "Secret"})");
    const fs::path resources = tw.content().root() / "Resources";
    // Comes before the links, because it also creates the Resources folder they are placed in.
    tw.WriteContent("Resources/Inside/Part.json", R"({"name": "Part"})");
    fs::create_directory_symlink(outside.path(), resources / "Out");
    fs::create_symlink(outside.path() / "Secret.json", resources / "Secret.json");
    // This link ends inside the content folder, so it is allowed: what counts is where a path
    // leads, not that a link is on the way.
    fs::create_directory_symlink(resources / "Inside", resources / "Alias");
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {{"Out/Secret", false}, {"Secret", false}, {"Alias/Part", true}, {"Inside/Part", true}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(tw.content().PathOf(ContentKind::Template, c.name, error).has_value(), c.allowed) << c.name;
        if (!c.allowed) {
            EXPECT_NE(error.find("leads outside the content folder"), std::string::npos) << error;
        }
    }
}

// Here the kind's own folder is the link, so a check made only against that folder, with its link
// followed, would find every file inside.
TEST(ContentLinks, AFolderOfTheContentThatIsALinkMayNotLeadOutOfIt) {
    namespace fs = std::filesystem;
    struct Case {
        ContentKind kind;
        bool inside; // the link leads to another folder of the same content
    } cases[] = {{ContentKind::Template, false},
                 {ContentKind::Scene, false},
                 {ContentKind::Asset, false},
                 {ContentKind::Config, false},
                 {ContentKind::Template, true}};
    for (const Case& c : cases) {
        const char* folder = ContentDatabase::FolderOf(c.kind);
        SCOPED_TRACE(std::string(folder) + (c.inside ? " -> inside" : " -> outside"));
        test::TempDir outside, content;
        outside.Write("Deep/Secret.json", "{}");
        content.Write("Shared/Deep/Secret.json", "{}");
        // Nothing has been written under the kind's own folder, so its name is free for the link.
        fs::create_directory_symlink(c.inside ? content.path() / "Shared" : outside.path(),
                                     content.path() / folder);
        ContentDatabase db(content.path());
        // "Nothing" exists at neither end of the link. The answer must still be the same as for
        // the real file, so an outside folder does not give away what it holds.
        for (const char* name : {"Deep/Secret", "Nothing"}) {
            std::string error;
            EXPECT_EQ(db.PathOf(c.kind, name, error).has_value(), c.inside) << name;
            if (!c.inside) {
                EXPECT_NE(error.find("leads outside the content folder"), std::string::npos) << error;
            }
        }
    }
}

TEST_F(ContentFixture, WhatIsNoRegularFileIsRefusedNotWaitedOn) {
    namespace fs = std::filesystem;
    const fs::path resources = tw.content().root() / "Resources";
    // Also creates Resources, which the pipe on the next line needs.
    fs::create_directories(resources / "Folder.json");
    // Opening a pipe to read waits until someone writes to it, and here no one does. The kind of
    // file therefore has to be looked at before opening, or this test would hang and not fail.
    ASSERT_EQ(::mkfifo((resources / "Pipe.json").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {{"Pipe", "Resources/Pipe.json: is not a regular file (a pipe, a device or a socket)"},
                 {"Folder", "Resources/Folder.json: is a folder, not a file"},
                 {"Missing", "Resources/Missing.json: no such file"}};
    for (const Case& c : cases) {
        std::vector<ContentError> errors;
        EXPECT_EQ(tw.content().LoadTemplate(c.name, errors), nullptr) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].ToString(), c.error);
    }
    // The folder named like a template is left out of the list, while the pipe is in it.
    EXPECT_EQ(tw.content().List(ContentKind::Template), (std::vector<std::string>{"Pipe"}))
        << "the checker lists it, and so reports it";
}

TEST_F(ContentFixture, AssetErrorsNameTheAssetFile) {
    tw.WriteContent("Assets/Broken.json", R"({"type": "Test.Tuning", "fields": {"speed": "fast"}})");
    std::vector<ContentError> errors;
    EXPECT_EQ(tw.content().LoadAsset("Broken", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The whole message is compared: the file, the place in it, what was expected and what was
    // found.
    EXPECT_EQ(errors[0].ToString(),
              "Assets/Broken.json at /fields/speed: expected a number, got the string \"fast\"");
}

} // namespace

namespace {

TEST_F(ContentFixture, RunawayNestingIsAnErrorNotACrash) {
    std::string deep;
    // Each level takes two JSON levels, an object and its list, so the file nests 2 * 300 + 3 =
    // 603 deep. That is under the parser's 1000, so the error must come from the limit on objects.
    for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 300; ++i) deep += "]}";
    tw.WriteContent("Scenes/Deep.json", R"({"objects": [)" + deep + "]}");
    EXPECT_FALSE(tw.LoadScene("Deep"));
    EXPECT_TRUE(tw.log().Contains("objects nest deeper than 256 levels")) << tw.log().Text().substr(0, 500);
    EXPECT_EQ(tw.world().objectCount(), 0);

    // Templates of 50 copies each of the next would make 127,551 objects.
    for (int t = 0; t < 4; ++t) {
        // T0 holds 50 of T1, and so on down to the empty T3, which makes 1 + 50 + 2500 + 125000
        // objects. The files stay small, so only a count kept across nested templates can notice.
        std::string kids;
        for (int i = 0; i < 50; ++i)
            kids += std::string(i ? "," : "") + R"({"template": "T)" + std::to_string(t + 1) + "\"}";
        tw.WriteContent("Resources/T" + std::to_string(t) + ".json",
                        t < 3 ? R"({"children": [)" + kids + "]}" : "{}");
    }
    EXPECT_EQ(tw.Instantiate("T0"), nullptr);
    EXPECT_TRUE(tw.log().Contains("more than 100000 objects"));
    // The objects made before the limit was reached are gone as well.
    EXPECT_EQ(tw.world().objectCount(), 0);
}

// Does in its callbacks what disturbs a walk over the world's objects: it adds one when destroyed
// and frees another at once when disabled.
struct Spawner : Component {
    void OnDestroy() override { GameObject::Create("Smoke"); }
    void OnDisable() override {
        if (GameObject* other = GameObject::Find("Other")) World::Current().DestroyImmediate(other);
    }
};

TEST_F(ContentFixture, CallbacksThatCreateOrFreeObjectsDuringTeardownAreSafe) {
    // GameObject::Create takes no world and works on the current one, which is this new world
    // until the fixture's is made current again at the end.
    auto world = std::make_unique<World>(std::make_unique<FixedClock>());
    GameObject::Create("Other");
    GameObject* go = GameObject::Create("Bomb");
    go->AddComponent<Spawner>();
    world->Step();
    // Disabling runs OnDisable, which frees "Other" in the middle of the change. Enabling again
    // lets the teardown meet an active object.
    go->SetActive(false);
    go->SetActive(true);
    // OnDestroy creates "Smoke" in the world that is being taken down. No expectation follows: the
    // test passes by getting through.
    world.reset();
    tw.world().MakeCurrent();
}

} // namespace
