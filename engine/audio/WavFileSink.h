#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.h"

namespace engine {

// Writes the mix to a 16-bit stereo WAV file. The header is brought up to date with every block,
// so a run that is killed still leaves a file that plays up to its last frame. The file is a
// regular one (see OutputFile); a write that fails is logged once, naming the file, and kept in
// error() for the run to fail on.
class WavFileSink : public AudioSink {
public:
    // Null with the reason, naming the file, when it cannot be created.
    static std::unique_ptr<WavFileSink> Open(const std::filesystem::path& path, std::string& error);
    ~WavFileSink() override;
    WavFileSink(const WavFileSink&) = delete;
    WavFileSink& operator=(const WavFileSink&) = delete;

    void Write(const float* samples, size_t frames) override;
    uint32_t dataBytes() const { return dataBytes_; }
    // Why the file stopped taking the sound, naming it; empty while every write went through.
    const std::string& error() const { return error_; }

private:
    WavFileSink(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
    void Fail(const char* what);

    std::FILE* file_;
    std::filesystem::path path_;
    uint32_t dataBytes_ = 0;
    std::string buffer_;
    std::string error_;
};

} // namespace engine
