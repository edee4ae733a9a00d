#pragma once
// The largest single allocation and the bytes allocated in all while a call runs, through the sanitizer
// runtime's hooks: lets a test show that a reader or a drawing call does not allocate from a size it
// was handed, nor copy what it makes.
#include <atomic>
#include <cstddef>
#include <functional>

extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*Malloc)(const volatile void*, size_t), void (*Free)(const volatile void*));

extern "C" __attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* P);
extern "C" __attribute__((weak)) int __sanitizer_get_ownership(const volatile void* P);

namespace AllocationWatch {
inline std::atomic<bool> Watching{false};
inline std::atomic<size_t> Largest{0};
inline std::atomic<size_t> Total{0};
// Bytes held now over what was held when the watch began, and the most of them at any time.
inline std::atomic<long long> Live{0};
inline std::atomic<long long> Peak{0};

inline void OnMalloc(const volatile void*, size_t Size) {
    if (!Watching) return;
    Total += Size;
    size_t L = Largest;
    while (Size > L && !Largest.compare_exchange_weak(L, Size)) {
    }
    const long long Now = Live += (long long)Size;
    long long P = Peak;
    while (Now > P && !Peak.compare_exchange_weak(P, Now)) {
    }
}
// The hook runs before the block is given back, while its size can still be asked.
inline void OnFree(const volatile void* Block) {
    if (!Watching || !Block || !__sanitizer_get_allocated_size || !__sanitizer_get_ownership(Block)) return;
    Live -= (long long)__sanitizer_get_allocated_size(Block);
}
}  // namespace AllocationWatch

struct TAllocations {
    size_t Largest = 0;
    size_t Total = 0;
    // The most bytes held at once beyond what was held before (blocks freed that were older count
    // against it, so it is at most what the call needed).
    size_t Peak = 0;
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
    Live = 0;
    Peak = 0;
    Watching = Installed;
    Call();
    Watching = false;
    return {Largest, Total, size_t(Peak.load())};
}

inline size_t LargestAllocationIn(const std::function<void()>& Call) { return AllocationsIn(Call).Largest; }
