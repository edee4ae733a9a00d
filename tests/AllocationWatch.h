#pragma once
// The largest single allocation and the bytes allocated in all while a call runs, through the sanitizer
// runtime's hooks: lets a test show that a reader or a drawing call does not allocate from a size it
// was handed, nor copy what it makes.
#include <atomic>
#include <cstddef>
#include <functional>

extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*Malloc)(const volatile void*, size_t), void (*Free)(const volatile void*));

namespace AllocationWatch {
inline std::atomic<bool> Watching{false};
inline std::atomic<size_t> Largest{0};
inline std::atomic<size_t> Total{0};

inline void OnMalloc(const volatile void*, size_t Size) {
    if (!Watching) return;
    Total += Size;
    size_t L = Largest;
    while (Size > L && !Largest.compare_exchange_weak(L, Size)) {
    }
}
inline void OnFree(const volatile void*) {}
}  // namespace AllocationWatch

struct TAllocations {
    size_t Largest = 0;
    size_t Total = 0;
};

// Zeros when the build has no sanitizer to ask.
inline TAllocations AllocationsIn(const std::function<void()>& Call) {
    using namespace AllocationWatch;
    if (!__sanitizer_install_malloc_and_free_hooks) {
        Call();
        return {};
    }
    static const bool Installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    Largest = 0;
    Total = 0;
    Watching = Installed;
    Call();
    Watching = false;
    return {Largest, Total};
}

inline size_t LargestAllocationIn(const std::function<void()>& Call) { return AllocationsIn(Call).Largest; }
