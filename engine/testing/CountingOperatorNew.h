/*
 * Routes every form of global new through a few helpers that report to AllocationCounter and then
 * take memory from the C heap. The throwing forms turn a null result into bad_alloc, while the
 * nothrow forms return it. Every delete ends in free, and none is counted.
 */
#pragma once

// The global operator new and delete, replaced so that AllocationCounter sees every allocation.
// Include this in exactly one source file of a binary: a second copy would not link.

#include <cstdlib>
#include <new>

#include "engine/testing/AllocationCounter.h"

namespace engine::test::counting_heap {

inline void* Allocate(std::size_t size) noexcept {
    // Counted before the memory is requested, so a failed request counts too.
    AllocationCounter::Note();
    // malloc(0) may return null, which would look like a failure, while new must give a real
    // pointer even for zero bytes.
    return std::malloc(size == 0 ? 1 : size);
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    AllocationCounter::Note();
    std::size_t a = static_cast<std::size_t>(alignment);
    // posix_memalign accepts only powers of two that are multiples of the pointer size. Where
    // pointers take 8 bytes, an alignment of 4 is raised to 8.
    if (a < sizeof(void*)) a = sizeof(void*);
    void* p = nullptr;
    return posix_memalign(&p, a, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

inline void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}

} // namespace engine::test::counting_heap

// Replacements for the global operators may not be declared inline, which is why a second
// including source file would define them twice.
void* operator new(std::size_t size) {
    return engine::test::counting_heap::AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return engine::test::counting_heap::AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return engine::test::counting_heap::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return engine::test::counting_heap::Allocate(size);
}
// The compiler picks the aligned forms for types that need more alignment than plain new
// guarantees.
void* operator new(std::size_t size, std::align_val_t a) {
    return engine::test::counting_heap::AllocateAlignedOrThrow(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return engine::test::counting_heap::AllocateAlignedOrThrow(size, a);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return engine::test::counting_heap::AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return engine::test::counting_heap::AllocateAligned(size, a);
}
// Memory from malloc and from posix_memalign is released by the same free, which also accepts
// null. The forms below can therefore ignore size and alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// A nothrow delete runs when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
