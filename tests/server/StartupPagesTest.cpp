// Start-up's memory made present ahead: the heap reserved for it and its pages populated without being
// touched.
#include "TestSkips.h"
#include "server/StartupPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// How many pages of [From, To) are present in the process (anonymous memory: touched or populated).
size_t PresentPages(const char* From, const char* To) {
    const size_t Page = size_t(::getpagesize());
    std::vector<unsigned char> Vec((size_t(To - From) + Page - 1) / Page);
    if (::mincore(const_cast<char*>(From), size_t(To - From), Vec.data()) != 0) return 0;
    return size_t(std::count_if(Vec.begin(), Vec.end(), [](unsigned char V) { return V & 1; }));
}

// Whether the mapping that holds At is marked for huge pages (its "THPeligible" in smaps).
bool MarkedForHugePages(const void* At) {
    std::ifstream Maps("/proc/self/smaps");
    const auto A = reinterpret_cast<uintptr_t>(At);
    bool Inside = false;
    for (std::string Line; std::getline(Maps, Line);) {
        uintptr_t From = 0, To = 0;
        if (std::sscanf(Line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &From, &To) == 2 && Line.find(':') > Line.find(' '))
            Inside = From <= A && A < To;
        else if (Inside && Line.rfind("THPeligible:", 0) == 0)
            return Line.find('1') != std::string::npos;
    }
    return false;
}

bool PopulateSupported() {
    void* P = ::mmap(nullptr, size_t(::getpagesize()), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool Ok = P != MAP_FAILED && ::madvise(P, size_t(::getpagesize()), 23 /*MADV_POPULATE_WRITE*/) == 0;
    if (P != MAP_FAILED) ::munmap(P, size_t(::getpagesize()));
    return Ok;
}
}  // namespace

TEST(StartupPages, ReservesTheHeapAndMakesItsPagesPresentWithoutTouchingThem) {
    EXPECT_EQ(ReserveStartupHeap(0).HeapFrom, nullptr);
    EXPECT_EQ(PrefaultStartupPages(TStartupPages{nullptr, nullptr, false}), 0u);
    if (!PopulateSupported()) GTEST_SKIP() << "the kernel cannot populate pages ahead";
    EXPECT_GT(PrefaultStartupPages(TStartupPages{}), 0u);  // the program's code and constants

    // More than the heap's top holds now, so that it grows by pages never touched.
    const size_t Reserve = ::mallinfo2().keepcost + 1024 * 1024;
    const TStartupPages Pages = ReserveStartupHeap(Reserve, false);
    if (!Pages.HeapFrom) GTEST_SKIP() << "not the C library's own allocator (a sanitizer's)";
    const size_t Page = size_t(::getpagesize());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Pages.HeapFrom) % Page, 0u);
    EXPECT_EQ(Pages.HeapTo, static_cast<char*>(::sbrk(0)));
    EXPECT_GE(size_t(Pages.HeapTo - Pages.HeapFrom) + 2 * Page, Reserve);
    EXPECT_LE(size_t(Pages.HeapTo - Pages.HeapFrom), 3 * Reserve);
    // The growth was never touched; after the populating step all of the top is present.
    const size_t Total = size_t(Pages.HeapTo - Pages.HeapFrom) / Page;
    EXPECT_LT(PresentPages(Pages.HeapFrom, Pages.HeapTo), Total);
    TStartupPages HeapOnly = Pages;
    HeapOnly.Program = false;
    EXPECT_EQ(PrefaultStartupPages(HeapOnly), Total * Page);
    EXPECT_EQ(PresentPages(Pages.HeapFrom, Pages.HeapTo), Total);
    // A large block that no freed one can hold now comes from that range, not from a mapping of its own.
    const struct mallinfo2 Now = ::mallinfo2();
    const size_t Ask = std::max(Reserve / 2, Now.fordblks - Now.keepcost + Page);
    if (Ask < Now.keepcost) {
        void* volatile Block = std::malloc(Ask);
        EXPECT_TRUE(Block >= static_cast<void*>(Pages.HeapFrom - Page) && Block < static_cast<void*>(Pages.HeapTo)) << Block;
        std::free(Block);
    }

    // A reservation already there is kept, and made present again.
    TStartupPages Again = ReserveStartupHeap(Reserve, false);
    Again.Program = false;
    EXPECT_EQ(Again.HeapTo, Pages.HeapTo);
    EXPECT_EQ(PrefaultStartupPages(Again), size_t(Again.HeapTo - Again.HeapFrom));
    EXPECT_EQ(PresentPages(Pages.HeapFrom, Pages.HeapTo), Total);
}

// Where the kernel gives huge pages on request, the heap's top starts at a huge-page boundary with whole
// huge pages, untouched until populated (one touched small page would keep the kernel from putting a
// huge page there), and the blocks the freed ones cannot hold come from it. The first case follows a
// small-page top made present by the test above, below the break.
TEST(StartupPages, TheHeapTopOfHugePagesStartsAtTheirBoundaryUntouched) {
    if (!PopulateSupported() || !HugePagesOnRequest()) GTEST_SKIP() << "no populating or no huge pages on request";
    // The server reserves this on a fresh heap; after other tests have freed big blocks, one of them may
    // hold the reservation instead of the top. So these tests run again in a process of their own.
    if (!std::getenv("ARD_STARTUP_PAGES_CHILD")) {
        char Exe[4096] = {};
        ASSERT_GT(::readlink("/proc/self/exe", Exe, sizeof(Exe) - 1), 0);
        const std::string Command =
            std::string("ARD_STARTUP_PAGES_CHILD=1 '") + Exe + "' --gtest_filter='StartupPages.*' >/dev/null 2>&1";
        // Passed, or passed with some skipped (another allocator than the C library's).
        const int Status = std::system(Command.c_str());
        EXPECT_TRUE(WIFEXITED(Status) && (WEXITSTATUS(Status) == 0 || WEXITSTATUS(Status) == SkippedExitCode))
            << "the start-up page tests failed in a fresh process";
        return;
    }
    constexpr size_t Huge = size_t(2) << 20;
    const size_t Page = size_t(::getpagesize());
    for (const size_t Reserve : {size_t(1280) * 1024, Huge, Huge + 1}) {
        SCOPED_TRACE(Reserve);
        TStartupPages Pages = ReserveStartupHeap(Reserve);
        if (!Pages.HeapFrom) GTEST_SKIP() << "not the C library's own allocator (a sanitizer's)";
        ASSERT_TRUE(Pages.Huge);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(Pages.HeapFrom) % Huge, 0u);
        EXPECT_EQ(size_t(Pages.HeapTo - Pages.HeapFrom), (Reserve + Huge - 1) / Huge * Huge);
        EXPECT_LE(Pages.HeapTo, static_cast<char*>(::sbrk(0)));
        EXPECT_EQ(PresentPages(Pages.HeapFrom, Pages.HeapTo), 0u);
        EXPECT_TRUE(MarkedForHugePages(Pages.HeapFrom));
        Pages.Program = false;
        EXPECT_EQ(PrefaultStartupPages(Pages), size_t(Pages.HeapTo - Pages.HeapFrom));
        EXPECT_EQ(PresentPages(Pages.HeapFrom, Pages.HeapTo), size_t(Pages.HeapTo - Pages.HeapFrom) / Page);
        const struct mallinfo2 Now = ::mallinfo2();
        const size_t Ask = Now.fordblks - Now.keepcost + Page;
        if (Ask < Huge / 2) {
            void* volatile Block = std::malloc(Ask);
            const char* At = static_cast<char*>(Block);
            EXPECT_TRUE(At >= Pages.HeapFrom && At < Pages.HeapFrom + Huge / 2) << Block;
            std::free(Block);
        }
    }
    // Both steps at once: the program's pages and the heap's.
    EXPECT_GT(PrepareStartupMemory(Huge), Huge);
}
