#include "engine/physics/BulletHeap.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

namespace engine {

namespace {

// Each block starts with its size class; the header keeps what follows 16-byte aligned.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32; // free lists for blocks up to 512 bytes
constexpr std::uint32_t kLarge = ~0u;

struct FreeBlock {
    FreeBlock* next;
};

// Constant-initialised and never torn down, so that Bullet objects freed during static
// destruction still find them.
std::mutex listsLock;
FreeBlock* freeLists[kClasses] = {};

void* Take(std::size_t bytes, std::uint32_t sizeClass) {
    void* raw = ::operator new(bytes + kHeader, std::nothrow);
    if (!raw) return nullptr;
    std::memcpy(raw, &sizeClass, sizeof sizeClass);
    return static_cast<char*>(raw) + kHeader;
}

} // namespace

void* BulletHeap::Allocate(std::size_t size) {
    const std::size_t granules = size == 0 ? 1 : (size + kGranule - 1) / kGranule;
    if (granules > kClasses) return Take(size, kLarge);
    const auto sizeClass = static_cast<std::uint32_t>(granules - 1);
    {
        std::lock_guard<std::mutex> hold(listsLock);
        if (FreeBlock* b = freeLists[sizeClass]) {
            freeLists[sizeClass] = b->next;
            return b;
        }
    }
    return Take(granules * kGranule, sizeClass);
}

void BulletHeap::Free(void* block) {
    if (!block) return;
    char* raw = static_cast<char*>(block) - kHeader;
    std::uint32_t sizeClass;
    std::memcpy(&sizeClass, raw, sizeof sizeClass);
    if (sizeClass == kLarge) {
        ::operator delete(raw);
        return;
    }
    std::lock_guard<std::mutex> hold(listsLock);
    auto* b = new (block) FreeBlock{freeLists[sizeClass]};
    freeLists[sizeClass] = b;
}

} // namespace engine
