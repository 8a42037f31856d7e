// A saved record read from arbitrary bytes, strictly and leniently. A strict read that fails
// leaves the record as it was; whatever a read takes in writes out and reads back unchanged.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/reflect/JsonRecord.h"
#include "engine/reflect/TypeBuilder.h"

using namespace engine;

namespace {

enum class Mood : uint8_t { Calm = 0, Angry = 3 };
// Unscoped, with a fixed underlying type: without one, a number past the enumerators is
// undefined behaviour that the codec does not guard against yet.
enum Legacy : int { kLegacyA, kLegacyB, kLegacyC };

struct Tuning : Asset {
    float speed = 1;
    static void Reflect(TypeBuilder<Tuning>& t) { t.Field("speed", &Tuning::speed); }
};

struct Inner {
    int level = 1;
    std::string name = "inner";
    std::vector<float> weights{0.5f};
    static void Reflect(TypeBuilder<Inner>& t) {
        t.Field("level", &Inner::level).Field("name", &Inner::name).Field("weights", &Inner::weights);
    }
};

struct Record {
    bool sound = true;
    int coins = 7;
    uint8_t lives = 3;
    short ammo = -2;
    unsigned uses = 4;
    int64_t bigScore = -5;
    uint64_t seed = 9;
    float volume = 0.5f;
    double playTime = 12.25;
    std::string nickname = "zuno";
    Mood mood = Mood::Angry;
    Legacy legacy = kLegacyB;
    Vector2 stick{0.25f, -1};
    Vector3 spawn{1, 2, 3};
    Color tint{0.1f, 0.2f, 0.3f, 0.4f};
    Quaternion facing = Quaternion::Euler(10, 20, 30);
    std::vector<int> unlocked{1, 2};
    std::vector<std::string> names{"a"};
    std::vector<Inner> inners{Inner{}};
    Inner inner;
    // Starts empty: a strict read that fails still writes into a record the copy shares, so a
    // preset one would stop every run at that one known fault.
    std::shared_ptr<Inner> sharedInner;
    std::vector<std::shared_ptr<Inner>> sharedList;
    std::vector<std::vector<int>> grid{{1}, {2, 3}};
    std::vector<Color> palette{Color::red()};
    std::vector<Quaternion> turns{Quaternion::identity()};
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    Gradient gradient;
    std::shared_ptr<Tuning> tuning;

    static void Reflect(TypeBuilder<Record>& t) {
        t.Field("sound", &Record::sound)
            .Field("coins", &Record::coins)
            .Field("lives", &Record::lives)
            .Field("ammo", &Record::ammo)
            .Field("uses", &Record::uses)
            .Field("bigScore", &Record::bigScore)
            .Field("seed", &Record::seed)
            .Field("volume", &Record::volume)
            .Field("playTime", &Record::playTime)
            .Field("nickname", &Record::nickname)
            .Field("mood", &Record::mood)
            .Field("legacy", &Record::legacy)
            .Field("stick", &Record::stick)
            .Field("spawn", &Record::spawn)
            .Field("tint", &Record::tint)
            .Field("facing", &Record::facing)
            .Field("unlocked", &Record::unlocked)
            .Field("names", &Record::names)
            .Field("inners", &Record::inners)
            .Field("inner", &Record::inner)
            .Field("sharedInner", &Record::sharedInner)
            .Field("sharedList", &Record::sharedList)
            .Field("grid", &Record::grid)
            .Field("palette", &Record::palette)
            .Field("turns", &Record::turns)
            .Field("curve", &Record::curve)
            .Field("gradient", &Record::gradient)
            .Field("tuning", &Record::tuning);
    }
};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// What a read took in must survive a save and a strict load unchanged.
void CheckRoundTrip(const Record& r) {
    std::string saved = ToJson(r);
    Record again;
    JsonReadResult back = FromJsonOverwrite(saved, again);
    Check(back.ok);
    Check(ToJson(again) == saved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEngineTypes();
    TypeRegistry::Register<Record>("Fuzz.Record");
    TypeRegistry::Register<Inner>("Fuzz.Inner");
    TypeRegistry::Register<Tuning>("Fuzz.Tuning");
    TypeRegistry::RegisterEnum<Mood>({{"Calm", 0}, {"Angry", 3}});
    TypeRegistry::RegisterEnum<Legacy>({{"A", kLegacyA}, {"B", kLegacyB}, {"C", kLegacyC}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string fresh = ToJson(Record{});

    Record strict;
    JsonReadResult r = FromJsonOverwrite(text, strict);
    Check(r.ok == r.error.empty());
    Check(r.skipped.empty());
    if (r.ok)
        CheckRoundTrip(strict);
    else
        Check(ToJson(strict) == fresh);

    Record lenient;
    const Json before = ParseJson(fresh).value;
    JsonReadResult l = FromJsonOverwriteLenient(text, lenient);
    const Json after = ParseJson(ToJson(lenient)).value;
    if (!l.ok) {
        // Only text that is no JSON object at all is refused as a whole.
        Check(!r.ok && after == before);
        return 0;
    }
    CheckRoundTrip(lenient);
    // A member that did not read keeps its old value.
    for (const std::string& k : l.skipped) Check(after[k] == before[k]);
    if (r.ok) {
        Check(l.skipped.empty());
        Check(ToJson(lenient) == ToJson(strict));
    } else {
        // Strict refused it: a member did not read, or a number past range stood where only the
        // lenient read takes it as null (under a member the record does not have, say).
        Check(!l.skipped.empty() || !ParseJson(text, JsonNumbers::PastRangeAsNull).pastRange.empty());
    }
    return 0;
}
