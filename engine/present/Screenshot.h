#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A picture read back from the window: RGBA rows from the top, 8 bits a channel.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The pixels of the bound framebuffer (before the swap: what this frame drew).
    static Screenshot Read(int width, int height);
    // Pixel (x, y) from the bottom left, as the engine counts screen pixels.
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    }
    // Empty on success, else what went wrong, naming the file.
    std::string WritePng(const std::filesystem::path& path) const;
};

} // namespace engine
