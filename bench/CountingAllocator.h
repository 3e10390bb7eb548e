#pragma once
// Replaces the global allocator with one that counts heap allocations, so a benchmark can report how many
// allocations a frame makes. Include it in exactly one source file of a benchmark program (the
// replacements are definitions); read the count with CountedAllocations().
//
// The replacements are kept out of line: inlined into callers, the compiler mistakes the free() for a
// mismatch with new. The no-throw form is replaced too: the standard library's temporary buffers
// (stable_sort) use it and free through the plain delete, which a sanitizer build would report as a
// mismatch with its own new.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<size_t> g_allocations{0};

/// Heap allocations made by the program so far.
inline size_t CountedAllocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace bench

[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
