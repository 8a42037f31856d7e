/*
 * Checks WavCodec in both directions, and the AudioClip asset that gets its samples from a sound
 * file. The codec tests build WAV files byte by byte, so that each header field and sample is
 * known, and compare the decoded samples or the error text. The ClipFiles tests write sound files
 * and a clip's JSON into the test world's content, load the clip through Resources, and look at
 * its length, its samples and the warnings logged.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"
#include "engine/content/Resources.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// Appends the low bytes of v, lowest first, as WAV stores numbers, and drops the rest: 0xC00000 in
// 3 bytes becomes 00 00 C0.
void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A WAV file with one format chunk (the extensible form when `extensible`) and its data as given.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data,
                bool extensible = false) {
    std::string fmt;
    // 0xFFFE marks the extensible form; the real format number then follows in the extension
    // below.
    Put(fmt, extensible ? 0xFFFE : format, 2);
    Put(fmt, channels, 2);
    Put(fmt, rate, 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    // Whole-number division rounds down for odd widths, so 12-bit mono gives 1 byte per frame.
    Put(fmt, rate * channels * bits / 8, 4);
    Put(fmt, channels * bits / 8u, 2);
    Put(fmt, bits, 2);
    if (extensible) {
        // The extension's 22 bytes are the valid bits (2), the channel mask (4) and a 16-byte
        // identifier. Only the identifier's first two bytes, the format number, are filled in, so
        // the extensible case decodes only if the codec goes by those.
        Put(fmt, 22, 2);
        Put(fmt, bits, 2);
        Put(fmt, 0, 4);
        Put(fmt, format, 2);
        fmt.append(14, '\0');
    }
    std::string body = "WAVE";
    // A chunk the decoder must step over, odd-sized with its pad byte.
    body += "LIST";
    // The size leaves out the pad byte. A decoder that forgets to skip it looks for the next chunk
    // one byte too early and misses "fmt ".
    Put(body, 3, 4);
    body += "abc";
    body.push_back('\0');
    body += "fmt ";
    Put(body, static_cast<uint32_t>(fmt.size()), 4);
    body += fmt;
    body += "data";
    Put(body, static_cast<uint32_t>(data.size()), 4);
    body += data;
    std::string file = "RIFF";
    // The RIFF size counts from "WAVE" on, 8 bytes less than the whole file.
    Put(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

std::string Bytes(std::initializer_list<uint32_t> values, int width) {
    std::string out;
    for (uint32_t v : values) Put(out, v, width);
    return out;
}

std::string FloatBytes(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) {
        uint32_t u;
        // Copies the float's bits unchanged, so a NaN reaches the file as a NaN.
        std::memcpy(&u, &f, 4);
        Put(out, u, 4);
    }
    return out;
}

TEST(WavCodec, DecodesEverySampleFormatToTheSameScale) {
    // Full scale is 1. 8-bit samples are unsigned around 128, so 192 is 64 / 128 = 0.5; the wider
    // whole-number ones are signed, so 0xC00000 in 24 bits is -0.5. Floats are clamped to the
    // range and NaN becomes 0. In the file cut short the data begins at byte 56, so 61 bytes leave
    // one whole 4-byte stereo frame and one stray byte.
    struct Case {
        const char* what;
        std::string file;
        int channels;
        std::vector<float> samples;
    } cases[] = {
        {"8-bit", Wav(1, 1, 8000, 8, Bytes({128, 0, 192}, 1)), 1, {0, -1, 0.5f}},
        {"16-bit stereo", Wav(1, 2, 22050, 16, Bytes({0x4000, 0x8000}, 2)), 2, {0.5f, -1}},
        {"24-bit", Wav(1, 1, 44100, 24, Bytes({0x400000, 0xC00000}, 3)), 1, {0.5f, -0.5f}},
        {"32-bit", Wav(1, 1, 44100, 32, Bytes({0x40000000, 0x80000000}, 4)), 1, {0.5f, -1}},
        {"float, out of range and NaN",
         Wav(3, 1, 48000, 32, FloatBytes({0.25f, 3.0f, NAN})),
         1,
         {0.25f, 1, 0}},
        {"extensible 16-bit", Wav(1, 1, 22050, 16, Bytes({0x4000}, 2), true), 1, {0.5f}},
        {"a data chunk cut short keeps its whole frames",
         Wav(1, 2, 22050, 16, Bytes({0x4000, 0x4000, 0x4000, 0x4000}, 2)).substr(0, 44 + 12 + 3 + 2),
         2,
         {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto pcm = WavCodec::Decode(c.file, error);
        ASSERT_TRUE(pcm) << c.what << ": " << error;
        EXPECT_EQ(pcm->channels, c.channels) << c.what;
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(pcm->samples.size(), c.samples.size()) << c.what;
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_FLOAT_EQ(pcm->samples[i], c.samples[i]) << c.what;
    }
}

TEST(WavCodec, RefusesWhatItCannotPlayAndSaysWhy) {
    std::string pcm16 = Bytes({0, 0}, 2);
    std::string noData = Wav(1, 1, 22050, 16, pcm16);
    // Takes off the samples and the 8-byte chunk header before them, so the file ends after its
    // format chunk.
    noData.resize(noData.size() - pcm16.size() - 8);
    // The bare RIFF header is given its length of 12, because a string made from the literal alone
    // would end at its first zero byte.
    struct Case {
        std::string file;
        const char* error;
    } cases[] = {
        {"", "not a WAV file"},
        {"OggS and more bytes", "not a WAV file"},
        {std::string("RIFF\x04\0\0\0WAVE", 12), "no format chunk"},
        {noData, "no data chunk"},
        {Wav(2, 1, 22050, 4, pcm16), "format 2"},
        {Wav(1, 1, 22050, 12, pcm16), "12 bits"},
        {Wav(3, 1, 22050, 64, pcm16), "64 bits"},
        {Wav(1, 6, 22050, 16, pcm16), "6 channels"},
        {Wav(1, 0, 22050, 16, pcm16), "0 channels"},
        {Wav(1, 1, 0, 16, pcm16), "sample rate is 0 Hz"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavCodec::Decode(c.file, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Judged from the header before a sample is decoded.
TEST(WavCodec, RefusesAClipPastTenMinutes) {
    // Samples are one byte, so frames are bytes / channels. The limit itself is allowed: 600
    // frames at 1 Hz decode and 601 do not. The stereo case has 11,600,000 bytes, which make
    // 5,800,000 frames or 725 s; counting samples as frames would give 1450 s.
    struct Case {
        uint16_t channels;
        uint32_t rate;
        size_t bytes;      // of 8-bit samples
        const char* error; // null: it decodes
    } cases[] = {
        {1, 1, 600, nullptr},
        {1, 1, 601, "it lasts 10 minutes (601 s); a clip lasts at most 10 minutes"},
        {2, 8000, 8000 * 2 * 725, "it lasts 12.1 minutes (725 s)"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto pcm = WavCodec::Decode(Wav(1, c.channels, c.rate, 8, std::string(c.bytes, '\x80')), error);
        if (!c.error) {
            ASSERT_TRUE(pcm) << error;
            EXPECT_EQ(pcm->samples.size(), c.bytes);
            continue;
        }
        EXPECT_FALSE(pcm) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Values beyond 1 and -1 must come back clamped. One 16-bit step is 1 / 32768, just inside the
// tolerance of 1 / 32000, so a sample may be one step off. That is needed for 1, as the highest
// 16-bit value reads back as 32767 / 32768.
TEST(WavCodec, WritesWhatItReads) {
    const float in[] = {0, 0.5f, -0.5f, 1, -1, 2, -2};
    std::string data;
    WavCodec::AppendPcm16(in, std::size(in), data);
    std::string error;
    auto pcm =
        WavCodec::Decode(WavCodec::Header16(44100, 1, static_cast<uint32_t>(data.size())) + data, error);
    ASSERT_TRUE(pcm) << error;
    ASSERT_EQ(pcm->samples.size(), std::size(in));
    for (size_t i = 0; i < std::size(in); ++i)
        EXPECT_NEAR(pcm->samples[i], std::clamp(in[i], -1.0f, 1.0f), 1.0 / 32000) << i;
}

struct ClipFiles : ::testing::Test {
    test::TestWorld tw;
    // Each call writes the same Clip.json, so the cache has to be cleared, or a second call in one
    // test could get the clip of the first. The fields are pasted in as raw JSON and must be a
    // whole object.
    std::shared_ptr<AudioClip> Load(const std::string& fields) {
        tw.WriteContent("Assets/Clip.json", R"({"type": "AudioClip", "fields": )" + fields + "}");
        tw.content().ClearCache();
        return Resources::LoadAsset<AudioClip>("Clip");
    }
};

TEST_F(ClipFiles, TheLengthComesFromTheFileAndTheTypedOneOnlyStandsInWithout) {
    // 8000 bytes of 16-bit mono are 4000 frames, half a second at 8000 Hz, which must win over the
    // typed 3.
    tw.dir().Write("content/Audio/Half.wav", Wav(1, 1, 8000, 16, std::string(8000, '\0')));
    auto clip = Load(R"({"length": 3, "file": "Audio/Half.wav"})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    ASSERT_TRUE(clip->pcm);
    EXPECT_EQ(clip->pcm->frames(), 4000u);

    clip = Load(R"({"length": 3})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 3);
    EXPECT_FALSE(clip->pcm);
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0);
}

// A clip is read as what its bytes are, whatever its file's name ends with.
TEST_F(ClipFiles, TheKindOfFileComesFromItsBytesNotItsName) {
    std::ifstream in(std::filesystem::path(ZUNO_SOURCE_DIR) / "content/Audio/Music/Menu.ogg",
                     std::ios::binary);
    std::stringstream ogg;
    ogg << in.rdbuf();
    // The names are crossed on purpose: Ogg bytes under .wav and WAV bytes under .ogg.
    tw.dir().Write("content/Audio/Loop.wav", ogg.str());
    tw.dir().Write("content/Audio/Half.ogg", Wav(1, 1, 8000, 16, std::string(8000, '\0')));
    struct Case {
        const char* file;
        float length;
        int channels;
    } cases[] = {{"Audio/Loop.wav", 8, 2}, {"Audio/Half.ogg", 0.5f, 1}};
    for (const Case& c : cases) {
        auto clip = Load(std::string(R"({"file": ")") + c.file + "\"}");
        ASSERT_TRUE(clip && clip->pcm) << c.file;
        EXPECT_FLOAT_EQ(clip->length, c.length) << c.file;
        EXPECT_EQ(clip->pcm->channels, c.channels) << c.file;
    }
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0);
}

TEST_F(ClipFiles, AFileThatDoesNotReadLeavesASilentClipAndAWarningNamingIt) {
    tw.dir().Write("content/Audio/Text.wav", "just text");
    tw.dir().Write("content/Audio/Long.wav", Wav(1, 1, 1, 8, std::string(601, '\x80')));
    // A good sound file beside the content folder, so that only its place can be the reason for
    // refusing it.
    tw.dir().Write("outside.wav", Wav(1, 1, 8000, 16, std::string(800, '\0')));
    struct Case {
        const char* file;
        const char* warning;
    } cases[] = {
        {"Audio/Missing.wav",
         "Assets/Clip.json at /fields/file: the sound file 'Audio/Missing.wav': no such file"},
        {"Audio/Text.wav", "the sound file 'Audio/Text.wav' cannot be read: neither a WAV file (no RIFF WAVE "
                           "header) nor an Ogg Vorbis one"},
        {"Audio/Long.wav", "the sound file 'Audio/Long.wav' cannot be read: it lasts 10 minutes (601 s)"},
        {"Audio", "the sound file 'Audio': is a folder"},
        {"../outside.wav", "the sound file '../outside.wav' is refused"},
    };
    for (const Case& c : cases) {
        // Forgets the warnings of the case before, so that the count of 1 below is this clip's
        // own.
        tw.log().entries.clear();
        auto clip = Load(std::string(R"({"length": 0.7, "file": ")") + c.file + "\"}");
        ASSERT_TRUE(clip) << c.file << ": the game plays on";
        // With no sound to measure, the typed length stands.
        EXPECT_FLOAT_EQ(clip->length, 0.7f) << c.file;
        EXPECT_FALSE(clip->pcm) << c.file;
        ASSERT_EQ(tw.log().Count(LogLevel::Warning), 1) << c.file;
        EXPECT_NE(tw.log().entries.front().message.find(c.warning), std::string::npos)
            << tw.log().entries.front().message;
    }
}

} // namespace
