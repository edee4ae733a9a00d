#pragma once
// Start-up's lazy tables made ahead on a worker thread while the main thread makes the application
// object and starts the modules: the resource indexes (forms, pictures), the texts of the start-up
// forms, and the published-member tables of the classes those forms name, with their ancestors and
// owned sub-objects. Everything goes through the same thread-safe first-use paths the main thread
// takes, so the main thread finds it made (or waits for the step under way, or makes it itself when the
// worker has not got there). The worker shows nothing, makes no Qt GUI object, looks nothing up in the
// class registry (it hears of the classes as they are registered) and never throws: a failure leaves
// the table to the main thread's first use.
//
// Before the tables the worker maps in the pages start-up will touch (TStartupPages): page faults cost
// tens of microseconds each on virtual machines, and start-up would take some hundreds of them in the
// program's code and in the heap it grows; a few system calls on the worker make them present instead.
#include "platform/core/Object.h"

#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The memory start-up will touch: the heap reserved for it and the program's own code and constants.
struct TStartupPages {
    char* HeapFrom = nullptr;  // page-aligned; empty range when nothing was reserved
    char* HeapTo = nullptr;
    bool Program = true;  // the executable's read-only segments too
};

// Grows the heap's top to at least Bytes (main thread, before the worker starts) and keeps it so: the heap
// keeps Bytes spare when it shrinks, and blocks up to twice the growth come from the heap. The range is
// the top's whole pages. Nothing is reserved for 0 or more than 16 MB, nor where the allocator is not the
// C library's (a sanitizer's, non-glibc).
TStartupPages ReserveStartupHeap(size_t Bytes);
// Makes the pages of Pages present without touching them (MADV_POPULATE_READ/WRITE), the heap in steps
// so that the other threads' mappings wait little; the bytes made present, 0 where the kernel cannot
// (before Linux 5.14). Safe while other threads use the heap: present pages keep their contents.
size_t PrefaultStartupPages(const TStartupPages& Pages);

class TStartupWarmer {
public:
    // Starts the worker at once. RootClasses: the class names of the forms and data modules start-up
    // reads (in that order); their forms are scanned for the classes they name. One warmer at a time
    // follows the registrations; a second one only makes the resource indexes. HeapReserve: what
    // start-up allocates, reserved and made present first (ReserveStartupHeap); 0 for none.
    explicit TStartupWarmer(QStringList RootClasses, size_t HeapReserve = 0);
    ~TStartupWarmer();
    TStartupWarmer(const TStartupWarmer&) = delete;
    TStartupWarmer& operator=(const TStartupWarmer&) = delete;

    // Every class start-up needs is registered: the worker takes what it has heard of and ends.
    void ClassesRegistered();
    // Stops the worker after its current step and waits for it; the destructor does it too. With
    // Complete (after ClassesRegistered) the worker is let do all it would first.
    void Finish(bool Complete = false);

    // After Finish: the classes whose tables the worker made (or found made), in the order it took them.
    const std::vector<TClass>& WarmedClasses() const { return FWarmed; }
    // After Finish: the memory the worker made present (PrefaultStartupPages), in bytes.
    size_t PrefaultedBytes() const { return FPrefaulted; }

private:
    static void Registered(TClass C);
    void Run();
    void WarmClasses(QStringList& Names, const std::function<void(const QString&)>& ScanForm);
    // The classes registered since the last call (waiting a little when there are none); false when
    // the worker is to stop. All: ClassesRegistered was called before these were taken.
    bool TakeRegistered(std::vector<TClass>& Fresh, bool& All);
    bool Stopping();

    QStringList FRoots;
    TStartupPages FPages;
    size_t FPrefaulted = 0;
    bool FHooked = false;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<TClass> FFresh;
    bool FRegistered = false;
    bool FStop = false;
    std::vector<TClass> FWarmed;
    std::thread FThread;
};
