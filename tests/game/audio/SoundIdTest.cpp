/*
 * Checks that the sound and voice ids used in code still point at the intended entries of the
 * shipped LevelSound.json. TableNames collects the id and name pairs of one component type from
 * the file, and Names looks a pair up among them. The test then compares a handwritten list of ids
 * and names with those tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/reflect/JsonRecord.h"
#include "game/audio/SoundId.h"

namespace game::test {
namespace {

// The names the shipped tables give each id: the sound table first, then the voice table.
std::multimap<int, std::string> TableNames(const char* list) {
    std::ifstream in(std::filesystem::path(ZUNO_SOURCE_DIR) / "content/Resources/LevelSound.json");
    const engine::Json file = engine::Json::parse(in);
    std::multimap<int, std::string> names;
    // The lambda calls itself, which needs a std::function declared by name and captured by
    // reference.
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& j) {
        // Entries without an id are kept under -1, and those without a name under an empty string.
        if (j.is_object() && j.contains("type") && j["type"] == list && j.contains("fields"))
            for (const auto& e : j["fields"].value("AudioList", engine::Json::array()))
                names.emplace(e.value("id", -1), e.value("name", ""));
        // The search goes on below a match too, so lists of the same type anywhere in the file are
        // merged.
        if (j.is_structured())
            for (const auto& v : j) walk(v);
    };
    walk(file);
    return names;
}

// An id may carry several names, and one exact match is enough. An unknown id gives an empty range
// and so false.
bool Names(const std::multimap<int, std::string>& table, int id, const std::string& name) {
    auto [from, to] = table.equal_range(id);
    for (auto it = from; it != to; ++it)
        if (it->second == name) return true;
    return false;
}

TEST(SoundIds, NameTheEntriesOfTheShippedTables) {
    const auto sounds = TableNames("MakeNoiseZuno");
    // An empty table stops the test here, instead of failing once for each id below.
    ASSERT_FALSE(sounds.empty());
    // The list is kept by hand: an id added to SoundId is not checked until it gets a row here.
    const std::pair<SoundId, const char*> named[] = {
        {SoundId::GemPickedUp, "Gem picked up"},
        {SoundId::KeyPickedUp, "Key picked up"},
        {SoundId::Boxer, "Boxer"},
        {SoundId::Karateka, "Karateka"},
        {SoundId::Sumo, "Sumo"},
        {SoundId::SlowMotionIn, "Slow motion in"},
        {SoundId::OpponentHit, "Opponent hit"},
        {SoundId::Finish, "Finish"},
        {SoundId::BombExplodes, "Bomb explodes"},
        {SoundId::GrowBoost, "Grow boost"},
        {SoundId::FreezeBoost, "Freeze boost"},
        {SoundId::MultiplierGateBreaks, "Multiplier gate breaks"},
        {SoundId::BombKnockedAway, "Bomb knocked away"},
        {SoundId::LevelEndAndFall, "Level end and fall"},
        {SoundId::NextStage, "Next stage and checkpoint"},
        {SoundId::SettingToggled, "Setting toggled"},
        {SoundId::LevelEndButton, "Level-end button"},
        {SoundId::Thunder, "Thunder"},
        {SoundId::SlowMotionHeartbeat, "Slow motion heartbeat"},
        {SoundId::Coin, "Coin"},
        {SoundId::DancersTogether, "Dancers together"},
        {SoundId::DancersApart, "Dancers apart"},
        {SoundId::HeartFills, "Heart fills"},
        {SoundId::HeartLow, "Heart low"},
        {SoundId::DanceWon, "Dance won"},
        {SoundId::DanceLost, "Dance lost"},
    };
    for (const auto& [id, name] : named)
        EXPECT_TRUE(Names(sounds, static_cast<int>(id), name))
            << "no sound " << static_cast<int>(id) << " '" << name << "'";
    // Voice ids are searched only among the voice entries, so a sound with the same number cannot
    // stand in for one.
    const auto voice = TableNames("PlayerVoice");
    EXPECT_TRUE(Names(voice, static_cast<int>(VoiceId::StartOfSpeech), "Start of speech"));
    EXPECT_TRUE(Names(voice, static_cast<int>(VoiceId::SmashAndDrop), "Smash and drop"));
}

} // namespace
} // namespace game::test
