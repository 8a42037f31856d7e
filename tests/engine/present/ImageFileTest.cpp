/*
 * Decode is fed one PNG that must come out as pixels and eight byte strings it must refuse, each
 * with a reason left in its out string. The good bytes are made on the spot by Screenshot, written
 * to a temporary folder and read back whole; some of the bad ones are cut from them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/present/ImageFile.h"
#include "engine/present/Screenshot.h"
#include "engine/testing/MediaBytes.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// The bytes of a real 16 × 16 PNG.
std::string SmallPng() {
    test::TempDir dir;
    // 16 * 16 * 4 = 1024 bytes, all 200, so the first red value the decoding case reads back must
    // be 200 too.
    Screenshot picture{16, 16, std::vector<uint8_t>(16 * 16 * 4, 200)};
    EXPECT_EQ(picture.WritePng(dir.path() / "small.png"), "");
    std::ifstream in(dir.path() / "small.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ImageFile, RefusesFromItsHeaderAPictureTooLargeAndSaysWhatIsWrongInWords) {
    const std::string png = SmallPng();
    struct Case {
        std::string bytes;
        const char* problem; // null: it decodes
    } cases[] = {
        {png, nullptr},
        {"", "is not a picture: it does not start with the header of a PNG"},
        {"not a picture at all", "is not a picture"},
        {png.substr(0, 20), "is not a picture"},
        // stb gives no reason, or a word of its own, for these two.
        {png.substr(0, png.size() / 2), "cannot be read: the image data is cut short or damaged"},
        {test::PngHeader(4096, 4096), "cannot be read: the image data is cut short or damaged"},
        {test::PngHeader(16384, 16384), "is 16384 × 16384 pixels; a picture is at most 4096 pixels a side"},
        {test::PngHeader(4097, 1), "is 4097 × 1 pixels"},
        {test::PngHeader(1, 4097), "is 1 × 4097 pixels"},
    };
    for (const Case& c : cases) {
        std::string problem;
        auto pixels = ImageFile::Decode(c.bytes, problem);
        if (!c.problem) {
            ASSERT_TRUE(pixels) << problem;
            EXPECT_EQ(pixels->width, 16);
            EXPECT_EQ(pixels->rgba[0], 200);
            continue;
        }
        EXPECT_FALSE(pixels) << c.problem;
        // The expected words need only occur somewhere in the problem, so a case may give just the
        // start of a longer sentence.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

} // namespace
