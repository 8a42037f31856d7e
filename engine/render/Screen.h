#pragma once

namespace engine {

// The running world's screen in pixels, (0, 0) at the bottom left. A portrait phone of
// 1080 × 1920 until told otherwise; tests and the runner pick another size with SetResolution.
class Screen {
public:
    Screen() = delete;

    static int width();
    static int height();
    static float dpi();
    // Sizes below one pixel are raised to one, so an aspect ratio always exists.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

} // namespace engine
