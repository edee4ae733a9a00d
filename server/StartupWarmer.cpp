#include "server/StartupWarmer.h"

#include "platform/core/FormResources.h"
#include "platform/core/Reflection.h"
#include "platform/windows/Resources.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#define MADV_POPULATE_WRITE 23
#endif

namespace {
// The warmer that hears of registrations, and the hook it replaced (told too).
std::mutex HookLock;
TStartupWarmer* Active = nullptr;
TClassRegisteredHook Chained = nullptr;

uintptr_t PageDown(uintptr_t A) { return A & ~uintptr_t(::getpagesize() - 1); }
uintptr_t PageUp(uintptr_t A) { return PageDown(A + uintptr_t(::getpagesize() - 1)); }

size_t Populate(uintptr_t From, uintptr_t To, int Advice) {
    if (To <= From) return 0;
    return ::madvise(reinterpret_cast<void*>(From), To - From, Advice) == 0 ? To - From : 0;
}

// The executable's segments that are neither written nor relocated: code and constants.
int PopulateProgram(dl_phdr_info* Info, size_t, void* Total) {
    if (Info->dlpi_name && *Info->dlpi_name) return 0;  // a shared library
    for (int I = 0; I < Info->dlpi_phnum; ++I) {
        const ElfW(Phdr)& P = Info->dlpi_phdr[I];
        if (P.p_type != PT_LOAD || (P.p_flags & PF_W)) continue;
        const uintptr_t At = Info->dlpi_addr + P.p_vaddr;
        *static_cast<size_t*>(Total) += Populate(PageDown(At), PageUp(At + P.p_memsz), MADV_POPULATE_READ);
    }
    return 1;  // the executable comes first and alone
}
}  // namespace

TStartupPages ReserveStartupHeap(size_t Bytes) {
    TStartupPages Pages;
#ifdef __GLIBC__
    constexpr size_t Limit = size_t(16) << 20;  // half the mapping threshold's limit
    if (Bytes == 0 || Bytes > Limit) return Pages;
    // The heap's top (what allocations take once the freed blocks do not fit) ends at the break; the
    // top pad makes it keep Bytes when it shrinks.
    ::mallopt(M_TOP_PAD, int(Bytes));
    struct mallinfo2 Info = ::mallinfo2();
    if (Info.keepcost < Bytes) {
        // Grown by a block larger than every free one, so that it comes from the top (and below the
        // mapping threshold, from the heap), then given back to the top.
        const size_t Block = std::max(Bytes, Info.fordblks - Info.keepcost + size_t(::getpagesize()));
        if (Block > Limit) return Pages;
        ::mallopt(M_MMAP_THRESHOLD, int(2 * Block));
        void* volatile Grown = std::malloc(Block);  // volatile: the compiler drops a malloc freed unused
        std::free(Grown);
        Info = ::mallinfo2();
    }
    // The C library's own allocator only (a sanitizer's reports no top): anything else is no range of ours.
    const auto Break = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (Info.keepcost == 0 || Info.keepcost > 4 * Limit || Info.keepcost > Break) return Pages;
    const uintptr_t From = PageUp(Break - Info.keepcost), To = PageDown(Break);
    if (To > From) {
        Pages.HeapFrom = reinterpret_cast<char*>(From);
        Pages.HeapTo = reinterpret_cast<char*>(To);
    }
#else
    (void)Bytes;
#endif
    return Pages;
}

size_t PrefaultStartupPages(const TStartupPages& Pages) {
    size_t Total = 0;
    if (Pages.Program) dl_iterate_phdr(PopulateProgram, &Total);
    // Steps of 256 KB: each call holds the address space's lock, which another thread's mmap waits for.
    constexpr uintptr_t Step = 256 * 1024;
    const auto From = reinterpret_cast<uintptr_t>(Pages.HeapFrom), To = reinterpret_cast<uintptr_t>(Pages.HeapTo);
    for (uintptr_t At = From; At < To; At += Step) {
        const size_t Made = Populate(At, std::min(To, At + Step), MADV_POPULATE_WRITE);
        if (Made == 0) break;  // no such advice here, or the heap shrank meanwhile
        Total += Made;
    }
    return Total;
}

TStartupWarmer::TStartupWarmer(QStringList RootClasses, size_t HeapReserve)
    : FRoots(std::move(RootClasses)), FPages(ReserveStartupHeap(HeapReserve)) {
    {
        const std::lock_guard Guard(HookLock);
        if (!Active) {
            Active = this;
            Chained = SetClassRegisteredHook(&Registered);
            FHooked = true;
        }
    }
    try {
        FThread = std::thread([this] { Run(); });
    } catch (...) {
        // No thread: the main thread makes everything on first use, as it would anyway.
    }
}

TStartupWarmer::~TStartupWarmer() { Finish(); }

void TStartupWarmer::Registered(TClass C) {
    TClassRegisteredHook Next;
    {
        const std::lock_guard Guard(HookLock);
        Next = Chained;
        // No wake-up: the worker looks every little while, and the registering thread pays no system call.
        if (Active) {
            const std::lock_guard Own(Active->FLock);
            Active->FFresh.push_back(C);
        }
    }
    if (Next) Next(C);
}

void TStartupWarmer::ClassesRegistered() {
    {
        const std::lock_guard Guard(FLock);
        FRegistered = true;
    }
    FChanged.notify_all();
}

void TStartupWarmer::Finish(bool Complete) {
    if (!Complete) {
        const std::lock_guard Guard(FLock);
        FStop = true;
    }
    FChanged.notify_all();
    if (FThread.joinable()) FThread.join();
    const std::lock_guard Guard(HookLock);
    if (Active == this) {
        SetClassRegisteredHook(Chained);
        Active = nullptr;
        Chained = nullptr;
    }
}

bool TStartupWarmer::Stopping() {
    const std::lock_guard Guard(FLock);
    return FStop;
}

bool TStartupWarmer::TakeRegistered(std::vector<TClass>& Fresh, bool& All) {
    std::unique_lock Guard(FLock);
    if (FFresh.empty())
        FChanged.wait_for(Guard, std::chrono::microseconds(100), [this] { return FRegistered || FStop; });
    Fresh.clear();
    Fresh.swap(FFresh);
    All = FRegistered;
    return !FStop;
}

void TStartupWarmer::Run() {
    FPrefaulted = PrefaultStartupPages(FPages);
    // Class names (upper case) in the order start-up needs them, each once.
    QStringList Names;
    QSet<QString> Seen, Scanned;
    auto Add = [&](const QString& Name) {
        const QString Key = Name.toUpper();
        if (Key.isEmpty() || Seen.contains(Key)) return;
        Seen.insert(Key);
        Names.push_back(Key);
    };
    // A class's form: the form index is built by the first look-up, the text read as start-up will.
    auto Scan = [&](const QString& ClassName) {
        const QString Key = ClassName.toUpper();
        if (Scanned.contains(Key)) return;
        Scanned.insert(Key);
        try {
            for (const QString& N : FormTextClassNames(FormResourceText(ClassName))) Add(N);
        } catch (...) {
            // The main thread meets the same error when it reads the form, and reports it.
        }
    };
    try {
        // The walk of the compiled-in files and the picture index, then the start-up forms: none of it
        // needs a registered class.
        ApplicationResourceFiles();
        FindImageResource(TResourceKind::Icon, QStringLiteral("?"));  // any name: the first look-up indexes
        for (const QString& Root : FRoots) {
            if (Stopping()) return;
            Add(Root);
            Scan(Root);
        }
        if (FHooked) WarmClasses(Names, Scan);
    } catch (...) {
        // Whatever failed is made again by its first use on the main thread.
    }
}

void TStartupWarmer::WarmClasses(QStringList& Names, const std::function<void(const QString&)>& ScanForm) {
    QHash<QString, TClass> Known;  // upper-case name -> the class registered under it
    std::vector<char> Taken;       // per name
    std::vector<TClass> Queue, Fresh;
    QSet<TClass> Queued;
    auto Enqueue = [&](TClass C) {
        if (C && !Queued.contains(C)) {
            Queued.insert(C);
            Queue.push_back(C);
        }
    };
    for (bool All = false; !All;) {
        if (!TakeRegistered(Fresh, All)) return;
        for (TClass C : Fresh) Known.insert(C->ClassName().toUpper(), C);
        // In the order of the names: the first form's classes first. Names found in forms read later
        // (an ancestor's) join the end of the list.
        for (qsizetype N = 0; N < Names.size(); ++N) {
            Taken.resize(std::size_t(Names.size()));
            if (Taken[std::size_t(N)]) continue;
            const TClass C = Known.value(Names[N]);
            if (!C) continue;
            Taken[std::size_t(N)] = 1;
            // An inherited form reads its ancestors' forms first.
            for (TClass A = C->ClassParent(); A; A = A->ClassParent()) ScanForm(A->ClassName());
            const std::size_t From = Queue.size();
            Enqueue(C);
            for (std::size_t K = From; K < Queue.size(); ++K) {
                if (Stopping()) return;
                for (TClass Sub : WarmClassInfo(Queue[K])) Enqueue(Sub);
                const std::lock_guard Guard(FLock);
                FWarmed.push_back(Queue[K]);
            }
        }
    }
}
