#pragma once
// A full disk for the tests of saves: while it lives, files of this process may not grow past a few
// kilobytes (the write fails with EFBIG, as on a full disk with ENOSPC; SIGXFSZ ignored).
#include <csignal>
#include <sys/resource.h>

struct TDiskFull {
    explicit TDiskFull(bool On, rlim_t Limit = 2048) : On(On) {
        if (!On) return;
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &Old);
        rlimit Small = Old;
        Small.rlim_cur = Limit;
        setrlimit(RLIMIT_FSIZE, &Small);
    }
    ~TDiskFull() {
        if (!On) return;
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    TDiskFull(const TDiskFull&) = delete;
    TDiskFull& operator=(const TDiskFull&) = delete;
    bool On;
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};
