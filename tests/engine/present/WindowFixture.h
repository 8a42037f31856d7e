#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/present/Display.h"
#include "engine/testing/TestWorld.h"

namespace engine::test {

// A test world drawn into a small window. ./zuno test starts Xvfb and names it in
// ZUNO_TEST_DISPLAY; with no display at all the test is skipped, saying why.
class WindowFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        if (const char* d = std::getenv("ZUNO_TEST_DISPLAY"); d && *d) setenv("DISPLAY", d, 1);
        if (!Window::DisplayAvailable())
            GTEST_SKIP() << "no display: set DISPLAY, or run ./zuno test, which starts Xvfb";
        std::string error;
        display = Display::Open(tw.world(), {"zuno test", kWidth, kHeight}, error);
        if (!display) GTEST_SKIP() << "no window could be opened: " << error;
        display->SetKeepFrames(true);
        // What the window system says as the window appears (focus, exposure) is taken first.
        for (int i = 0; i < 3; ++i) {
            display->WaitForEvents(10);
            display->PumpEvents();
        }
    }
    void TearDown() override { display.reset(); }

    // Takes what the window received, steps one frame and returns its picture.
    const Screenshot& Frame() {
        display->PumpEvents();
        tw.Step();
        return display->lastFrame();
    }

    TestWorld tw;
    std::unique_ptr<Display> display;
};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(const Screenshot& s, int x, int y) {
    const uint8_t* p = s.At(x, y);
    return {p[0], p[1], p[2]};
}

} // namespace engine::test
