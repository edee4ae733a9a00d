#pragma once
// Runs a function once, however many threads ask at once, like std::call_once; but finishing costs no
// system call when nobody waited. The C library's call_once wakes possible waiters with a futex call
// each time, and start-up makes a hundred or more class tables through it (a system call costs several
// microseconds on a virtual machine). A function that throws leaves it to the next call, as call_once does.
#include <atomic>
#include <mutex>
#include <utility>

class TOnce {
public:
    bool Done() const { return FDone.load(std::memory_order_acquire); }

    template <class TFn>
    void Call(TFn&& Fn) {
        if (Done()) return;
        const std::lock_guard Guard(FLock);
        if (FDone.load(std::memory_order_relaxed)) return;
        std::forward<TFn>(Fn)();
        FDone.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> FDone{false};
    std::mutex FLock;
};
