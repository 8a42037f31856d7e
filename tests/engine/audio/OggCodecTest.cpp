/*
 * Feeds SoundFile::Decode a series of spoiled copies of one shipped Ogg Vorbis track and checks
 * that each is refused with an error that gives the reason. PageStarts walks the page headers to
 * find where to cut or patch. Rewritten patches one page and renews its checksum, so that decoding
 * gets as far as the fault the case is about. Offsets and expected numbers in the cases depend on
 * the layout and length of that one track.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/OggCodec.h"
#include "engine/audio/SoundFile.h"

using namespace engine;

namespace {

// A file that cannot be opened gives an empty string, which the page count check in the test then
// catches.
std::string ShippedMusic(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZUNO_SOURCE_DIR) / "content/Audio/Music" / (name + ".ogg"),
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The byte offsets at which the file's pages begin.
std::vector<size_t> PageStarts(const std::string& file) {
    std::vector<size_t> starts;
    for (size_t at = 0; at + 27 <= file.size();) {
        starts.push_back(at);
        const size_t segments = static_cast<unsigned char>(file[at + 26]);
        size_t size = 27 + segments;
        // The segment table's bytes add up to the body's length: a page with segments of 255 and
        // 10 bytes takes 27 + 2 + 265 = 294 bytes.
        for (size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(file[at + 27 + i]);
        at += size;
    }
    return starts;
}

void PutU32(std::string& file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The file with `bytes` written at `offset` into the page beginning at `page`, whose checksum is
// made right again: a stream that is well formed but says something else.
std::string Rewritten(std::string file, size_t page, size_t offset, const std::string& bytes) {
    // The replacement is as long as what it replaces, so no later page moves.
    file.replace(page + offset, bytes.size(), bytes);
    const std::vector<size_t> starts = PageStarts(file);
    const auto next = std::upper_bound(starts.begin(), starts.end(), page);
    const size_t end = next == starts.end() ? file.size() : *next;
    // Ogg reckons a page's checksum with the checksum field itself, bytes 22 to 25, taken as zero;
    // the page passed here still holds the old value there.
    PutU32(file, page + 22, OggCodec::PageChecksum(std::string_view(file).substr(page, end - page)));
    return file;
}

std::string U32(uint32_t v) {
    std::string s(4, '\0');
    PutU32(s, 0, v);
    return s;
}

TEST(OggCodec, RefusesWhatItCannotPlayAndSaysWhy) {
    const std::string duel = ShippedMusic("Duel");
    const std::vector<size_t> pages = PageStarts(duel);
    // Page 3 is given another serial number below and must not be the last page.
    ASSERT_GT(pages.size(), 4u);
    const size_t last = pages.back();
    std::string otherSerial = Rewritten(duel, pages[3], 14, U32(12345));
    // The comment header begins page 1: "\x03vorbis", then the vendor string's length.
    const size_t vendorLength = 27 + static_cast<unsigned char>(duel[pages[1] + 26]) + 7;
    std::string damaged = duel;
    // One bit changes and the checksum stays as it was, unlike in the pages made by Rewritten.
    damaged[pages[pages.size() / 2] + 200] ^= 0x40;
    // Page 0 has one segment, so its packet starts at byte 28, with the channel count 11 bytes in
    // and the sample rate 12 bytes in. Offset 6 of a page is its granule position, here a count of
    // frames: 44100 * 9 = 396900.
    struct Case {
        const char* what;
        std::string file;
        const char* error;
    } cases[] = {
        {"cut in half", duel.substr(0, duel.size() / 2), "cut short inside page"},
        {"cut at a page's end", duel.substr(0, last), "its last page is not marked as the stream's end"},
        {"a flipped bit", damaged, "fails its checksum"},
        {"bytes past the end", duel + "junk", "goes on past its last page, at page 28"},
        {"two streams, one after the other", duel + duel, "goes on past its last page"},
        {"pages of another stream", otherSerial, "more than one Ogg stream (page 3"},
        {"not Vorbis", Rewritten(duel, 0, 28, "OpusHd"), "not Vorbis"},
        {"a comment longer than its header", Rewritten(duel, pages[1], vendorLength, U32(0xFFFFFFFF)),
         "its Vorbis comment header is damaged"},
        {"a setup header that does not parse", Rewritten(duel, pages[1], 400, std::string(64, '\xff')),
         "its Vorbis stream is damaged (decoder error"},
        {"three channels", Rewritten(duel, 0, 28 + 11, "\x03"),
         "it has 3 channels; a clip is mono or stereo"},
        {"no sample rate", Rewritten(duel, 0, 28 + 12, U32(0)), "its sample rate is 0 Hz"},
        {"a sample rate past the mixer's", Rewritten(duel, 0, 28 + 12, U32(400000)),
         "its sample rate is 400000 Hz; a clip has 1 to 384000"},
        // Judged from the last page's granule position: the eight seconds of audio are never decoded.
        {"past ten minutes", Rewritten(duel, last, 6, U32(44100 * 601)),
         "it lasts 10 minutes (601 s); a clip lasts at most 10 minutes"},
        {"a length its audio falls short of", Rewritten(duel, last, 6, U32(44100 * 9)),
         "of the 396900 frames its last page gives"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SoundFile::Decode(c.file, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
