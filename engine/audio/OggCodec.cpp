#include "engine/audio/OggCodec.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/SoundFile.h"

namespace engine {

namespace {
constexpr size_t kPageHeader = 27;
constexpr unsigned kEndOfStream = 4;
// Decoded floats per byte of the file to set aside at first: music at a moderate quality decodes
// to about six, so this covers it without trusting a length a damaged stream could claim.
constexpr size_t kReservePerByte = 16;
// The decoder's memory: its codebooks and a frame's work, about 200 KB for a stereo music track.
constexpr size_t kFirstArena = 256 * 1024;
constexpr size_t kLastArena = 16 * 1024 * 1024;
// The identification header: "\x01vorbis", the version, the channels, the rate and more.
constexpr size_t kIdentification = 30;

// What the pages say before any audio is decoded: the stream's shape from its identification
// header, and how many frames it holds from the last granule position.
struct Pages {
    int64_t channels = 0;
    int64_t sampleRate = 0;
    uint64_t frames = 0;
    std::string comments; // the second packet, whole
};

// Whether the comment header's lengths all fit inside it. The decoder trusts them, and a length
// near 2^32 would have it write far outside the memory it took.
bool CommentsFit(std::string_view packet) {
    size_t at = 7;
    auto length = [&](size_t& out) {
        if (packet.size() - at < 4) return false;
        out = SoundFile::ReadU32(packet, at);
        at += 4;
        return true;
    };
    size_t vendor = 0, count = 0;
    if (packet.size() < at || packet.substr(0, 7) != std::string_view("\x03vorbis", 7) || !length(vendor) ||
        packet.size() - at < vendor)
        return false;
    at += vendor;
    if (!length(count)) return false;
    for (size_t i = 0; i < count; ++i) {
        size_t comment = 0;
        if (!length(comment) || packet.size() - at < comment) return false;
        at += comment;
    }
    return true;
}

std::optional<Pages> WalkPages(std::string_view b, std::string& error) {
    auto fail = [&](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    Pages pages;
    uint32_t serial = 0;
    bool ended = false;
    size_t packet = 0; // the one the next segment belongs to
    for (size_t at = 0, index = 0; at < b.size(); ++index) {
        auto where = [&] { return "page " + std::to_string(index) + " (byte " + std::to_string(at) + ")"; };
        if (ended) return fail("it goes on past its last page, at " + where() + "; a clip is one stream");
        if (b.size() - at < kPageHeader || b.substr(at, 4) != "OggS")
            return fail("it is damaged or cut short: no Ogg page at " + where());
        const auto flags = static_cast<unsigned char>(b[at + 5]);
        const size_t segments = static_cast<unsigned char>(b[at + 26]);
        if (b.size() - at < kPageHeader + segments) return fail("it is cut short inside " + where());
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[at + kPageHeader + i]);
        const size_t size = kPageHeader + segments + body;
        if (b.size() - at < size) return fail("it is cut short inside " + where());
        const std::string_view page = b.substr(at, size);
        // A packet ends at the first segment shorter than 255 bytes.
        for (size_t i = 0, from = kPageHeader + segments; i < segments && packet <= 1; ++i) {
            const size_t lace = static_cast<unsigned char>(page[kPageHeader + i]);
            if (packet == 1) pages.comments.append(page.substr(from, lace));
            from += lace;
            packet += lace < 255;
        }
        if (OggCodec::PageChecksum(page) != SoundFile::ReadU32(page, 22))
            return fail("it is damaged: " + where() + " fails its checksum");
        if (index == 0) {
            const std::string_view packet = page.substr(kPageHeader + segments);
            if (packet.size() < kIdentification || packet.substr(0, 7) != std::string_view("\x01vorbis", 7))
                return fail("its Ogg stream is not Vorbis (an Opus or other Ogg stream?)");
            pages.channels = static_cast<unsigned char>(packet[11]);
            pages.sampleRate = SoundFile::ReadU32(packet, 12);
            serial = SoundFile::ReadU32(page, 14);
        } else if (SoundFile::ReadU32(page, 14) != serial)
            return fail("it holds more than one Ogg stream (" + where() + "); a clip is one stream");
        const uint64_t granule = static_cast<uint64_t>(SoundFile::ReadU32(page, 6)) |
                                 static_cast<uint64_t>(SoundFile::ReadU32(page, 10)) << 32;
        // A page where no packet ends says -1: it does not move the length on.
        if (granule != UINT64_MAX) pages.frames = granule;
        ended = flags & kEndOfStream;
        at += size;
    }
    if (!ended) return fail("it is cut short: its last page is not marked as the stream's end");
    if (packet < 2 || !CommentsFit(pages.comments)) return fail("its Vorbis comment header is damaged");
    return pages;
}

std::string StbReason(int code) {
    switch (code) {
    case VORBIS_outofmem:
        return "its setup needs more than " + std::to_string(kLastArena >> 20) + " MiB of decoder memory";
    case VORBIS_feature_not_supported:
        return "it uses Vorbis floor type 0, which no current encoder writes";
    case VORBIS_unexpected_eof:
        return "it is cut short inside its headers";
    default:
        return "its Vorbis stream is damaged (decoder error " + std::to_string(code) + ")";
    }
}
} // namespace

// CRC-32 with polynomial 0x04C11DB7, most significant bit first.
uint32_t OggCodec::PageChecksum(std::string_view page) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? r << 1 ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        // The checksum's own four bytes count as zeros.
        const auto byte = i >= 22 && i < 26 ? 0u : static_cast<unsigned char>(page[i]);
        crc = crc << 8 ^ table[(crc >> 24 ^ byte) & 0xFF];
    }
    return crc;
}

bool OggCodec::Recognises(std::string_view b) {
    return b.size() >= 4 && b.substr(0, 4) == "OggS";
}

std::optional<PcmBuffer> OggCodec::Decode(std::string_view b, std::string& error) {
    auto fail = [&](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    if (!Recognises(b)) return fail("not an Ogg file (no OggS page)");
    if (b.size() > static_cast<size_t>(INT_MAX)) return fail("it is larger than 2 GB");
    std::optional<Pages> pages = WalkPages(b, error);
    if (!pages || SoundFile::RefuseFormat(pages->channels, pages->sampleRate, error) ||
        SoundFile::RefuseLength(pages->frames, pages->sampleRate, error))
        return std::nullopt;

    // The decoder takes all its memory from this arena, grown until its setup fits: a stream
    // whose setup header does not parse gives up without leaving allocations behind, and one
    // that asks for more than a clip ever needs is refused instead of handed the memory.
    std::vector<char> arena(kFirstArena);
    int code = 0;
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(nullptr, stb_vorbis_close);
    for (;;) {
        const stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
        vorbis.reset(stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(b.data()),
                                            static_cast<int>(b.size()), &code, &alloc));
        if (vorbis || code != VORBIS_outofmem || arena.size() >= kLastArena) break;
        arena.resize(arena.size() * 2);
    }
    if (!vorbis) return fail(StbReason(code));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels != pages->channels || info.sample_rate != pages->sampleRate)
        return fail("its Vorbis stream is damaged: the decoder reads another shape than its header gives");

    PcmBuffer pcm;
    pcm.sampleRate = static_cast<int>(info.sample_rate);
    pcm.channels = info.channels;
    const size_t wanted = static_cast<size_t>(pages->frames) * static_cast<size_t>(info.channels);
    pcm.samples.reserve(std::min(wanted, b.size() * kReservePerByte));
    // The decoder trims the last packet to the last granule position; the stream is cut there
    // too, should a damaged one decode past it.
    const auto count = static_cast<size_t>(info.channels);
    while (pcm.samples.size() < wanted) {
        float** channels = nullptr;
        const int got = stb_vorbis_get_frame_float(vorbis.get(), nullptr, &channels);
        if (got <= 0) break;
        const size_t frames = std::min(static_cast<size_t>(got), (wanted - pcm.samples.size()) / count);
        const size_t at = pcm.samples.size();
        pcm.samples.resize(at + frames * count);
        float* out = pcm.samples.data() + at;
        for (size_t f = 0; f < frames; ++f)
            for (size_t c = 0; c < count; ++c) *out++ = PcmBuffer::Clamp(channels[c][f]);
    }
    if (pcm.samples.size() < wanted)
        return fail("its Vorbis stream is damaged: it decodes to " + std::to_string(pcm.frames()) +
                    " of the " + std::to_string(pages->frames) + " frames its last page gives");
    return pcm;
}

} // namespace engine
