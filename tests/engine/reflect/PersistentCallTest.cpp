/*
 * Checks method calls that content describes as JSON, from loading them to running them. Crane
 * offers three operations through Reflect and notes in heard what reached it, so a test can
 * compare arguments and order in one list. CallFixture builds a scene around the call texts it is
 * given, and Call writes one such text. Calls arrive from the crane's own list through InvokeAll
 * or from a signal of its EventRelay. Arguments that do not suit the operation must already fail
 * the load.
 */
#include <gtest/gtest.h>

#include "engine/anim/EventRelay.h"
#include "engine/reflect/PersistentCall.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// Operations of one and of two arguments, and the calls to them that content authors.
struct Crane : Component {
    std::vector<PersistentCall> calls;
    std::vector<std::string> heard;
    // A null load is noted as "none". std::to_string writes six decimals, so a height of 2 reads
    // "2.000000".
    void Lift(GameObject* load, float height) {
        heard.push_back((load ? load->name : std::string("none")) + " to " + std::to_string(height));
    }
    void Label(std::string text, int times) { heard.push_back(text + " x" + std::to_string(times)); }
    void Stop(int code) { heard.push_back("stop " + std::to_string(code)); }
    static void Reflect(TypeBuilder<Crane>& t) {
        t.Field("calls", &Crane::calls)
            .Method("Lift", &Crane::Lift)
            .Method("Label", &Crane::Label)
            .Method("Stop", &Crane::Stop);
    }
};

struct CallFixture : ::testing::Test {
    test::TestWorld tw;
    // The type has to be registered before a scene is loaded, because the scene names it as
    // "CallTest.Crane".
    CallFixture() { TypeRegistry::Register<Crane>("CallTest.Crane"); }

    // A crane whose calls (and whose relay's "Go" calls) the case gives, and a crate to lift.
    bool Load(const std::string& calls, const std::string& relayed = "") {
        return tw.LoadJson(R"({"objects": [{"id": "crate", "name": "Crate"},
            {"id": "crane", "name": "Crane", "components": [{"type": "CallTest.Crane", "fields": {"calls": [)" +
                           calls +
                           R"(]}}, {"type": "EventRelay", "fields": {"signals": [{"name": "Go", "calls": [)" +
                           relayed + "]}]}}]}]}");
    }
    // Dereferences both lookups, so it may be used only after a Load that succeeded.
    Crane& crane() { return *tw.Find("Crane")->GetComponent<Crane>(); }
};

// The given text goes in as raw JSON members, which lets a case write "argument", "arguments",
// both, or a value of the wrong kind.
std::string Call(const std::string& method, const std::string& given) {
    return R"({"target": {"ref": "#crane"}, "component": "CallTest.Crane", "method": ")" + method + "\", " +
           given + "}";
}

TEST_F(CallFixture, ACallCarriesEveryArgumentOfItsOperation) {
    // The relayed call names no target, only a component type, and still has to reach the crane.
    // The whole number 2 is accepted for Lift's float height.
    ASSERT_TRUE(Load(Call("Lift", R"("arguments": [{"ref": "#crate"}, 2])") + ", " +
                         Call("Label", R"("arguments": ["heavy", 3])") + ", " +
                         Call("Stop", R"("arguments": [7])"),
                     R"({"component": "CallTest.Crane", "method": "Label", "arguments": ["relayed", 1]})"))
        << tw.log().Text();
    // The list runs first and the relay after it, which fixes the order expected in heard.
    InvokeAll(crane().calls);
    tw.Find("Crane")->GetComponent<EventRelay>()->Relay("Go");
    EXPECT_EQ(crane().heard,
              (std::vector<std::string>{"Crate to 2.000000", "heavy x3", "stop 7", "relayed x1"}));
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0) << tw.log().Text();
}

// The calls go to the crane's own list and the relayed ones to its relay; a case fills one and
// leaves the other empty. The error is a part of the logged message, not all of it.
struct BadCall {
    const char* name;
    std::string calls, relayed;
    const char* error;
};
// GoogleTest finds this by its name and prints the case with it, instead of dumping the bytes of
// the struct.
void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.name;
}

class BadCalls : public CallFixture, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadCalls, AreLoadErrorsThatSayWhatTheOperationTakes) {
    EXPECT_FALSE(Load(GetParam().calls, GetParam().relayed));
    EXPECT_TRUE(tw.log().Contains(GetParam().error, LogLevel::Error)) << tw.log().Text();
}

// WrongKinds has the right number of arguments in swapped order, so counting them is not enough to
// pass. The last case shows that a relayed call is checked at load too. The names become part of
// the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCalls,
    ::testing::Values(
        BadCall{
            "OneArgumentForTwo", Call("Lift", R"("argument": 2)"), "",
            R"('Lift' takes an object and a float, the call gives an int (several go in "arguments": [...]))"},
        BadCall{"TooFew", Call("Label", R"("arguments": ["heavy"])"), "",
                "'Label' takes a string and an int, the call gives a string"},
        BadCall{"WrongKinds", Call("Label", R"("arguments": [3, "heavy"])"), "",
                "'Label' takes a string and an int, the call gives an int and a string"},
        BadCall{"Both", Call("Stop", R"("argument": 1, "arguments": [1])"), "",
                R"(a call has "argument" or "arguments", not both)"},
        BadCall{"NotAList", Call("Stop", R"("arguments": 1)"), "", "expected a list of arguments"},
        BadCall{"ByTypeWithTooMany", "",
                R"({"component": "CallTest.Crane", "method": "Stop", "arguments": [1, 2]})",
                "'Stop' takes an int, the call gives an int and an int"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
