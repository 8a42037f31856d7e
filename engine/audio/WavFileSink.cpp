/*
 * Appends each block of the mix to a WAV file and then rewrites the header at its start.
 * dataBytes_ counts only the blocks that went through whole, and a null file_ marks a sink that
 * has stopped.
 */
#include "engine/audio/WavFileSink.h"

#include <cerrno>
#include <cstring>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "engine/platform/OutputFile.h"

namespace engine {

namespace {
// A WAV file counts its bytes in 32 bits.
constexpr uint64_t kMostData = UINT32_MAX - 64;
} // namespace

std::unique_ptr<WavFileSink> WavFileSink::Open(const std::filesystem::path& path, std::string& error) {
    std::string why;
    std::FILE* f = OutputFile::Open(path, why);
    std::string header = WavCodec::Header16(AudioMixer::kSampleRate, AudioMixer::kChannels, 0);
    // Flushing the empty header at once brings a write error out here, while the caller can still
    // be told. A reason in why means failure even when f is open.
    if (f && (std::fwrite(header.data(), 1, header.size(), f) != header.size() || std::fflush(f) != 0))
        why = std::strerror(errno);
    if (!f || !why.empty()) {
        error = "cannot write the sound file '" + path.string() + "': " + why;
        if (f) std::fclose(f);
        return nullptr;
    }
    return std::unique_ptr<WavFileSink>(new WavFileSink(f, path));
}

WavFileSink::~WavFileSink() {
    if (file_) std::fclose(file_);
}

void WavFileSink::Fail(const char* what) {
    error_ = "The sound file '" + path_.string() + "' " + what + "; the rest of the run is not in it";
    Log::Error(error_);
    // Clearing file_ makes later writes return at once and keeps the destructor from closing it
    // again.
    std::fclose(file_);
    file_ = nullptr;
}

void WavFileSink::Write(const float* samples, size_t frames) {
    if (!file_) return;
    const size_t count = frames * AudioMixer::kChannels;
    // Added in 64 bits so the test itself cannot wrap; once it passes, the 32-bit sum below is
    // exact.
    if (dataBytes_ + 2 * static_cast<uint64_t>(count) > kMostData) return Fail("is full (4 GiB)");
    buffer_.clear();
    WavCodec::AppendPcm16(samples, count, buffer_);
    const uint32_t bytes = dataBytes_ + static_cast<uint32_t>(buffer_.size());
    const std::string header = WavCodec::Header16(AudioMixer::kSampleRate, AudioMixer::kChannels, bytes);
    // The samples go out before the header that counts them, and the last seek puts the next block
    // after this one.
    bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size() &&
              std::fseek(file_, 0, SEEK_SET) == 0 &&
              std::fwrite(header.data(), 1, header.size(), file_) == header.size() &&
              std::fseek(file_, 0, SEEK_END) == 0 && std::fflush(file_) == 0;
    if (!ok) return Fail((std::string("could not be written: ") + std::strerror(errno)).c_str());
    dataBytes_ = bytes;
}

} // namespace engine
