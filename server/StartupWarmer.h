#pragma once
// Start-up's lazy tables made ahead on a worker thread while the main thread makes the application
// object and starts the modules: the resource indexes (forms, pictures), the texts of the start-up
// forms, and the published-member tables of the classes those forms name, with their ancestors and
// owned sub-objects. Everything goes through the same thread-safe first-use paths the main thread
// takes, so the main thread finds it made (or waits for the step under way, or makes it itself when the
// worker has not got there). The worker shows nothing, makes no Qt GUI object, looks nothing up in the
// class registry (it hears of the classes as they are registered) and never throws: a failure leaves
// the table to the main thread's first use.
#include "platform/core/Object.h"

#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TStartupWarmer {
public:
    // Starts the worker at once. RootClasses: the class names of the forms and data modules start-up
    // reads (in that order); their forms are scanned for the classes they name. One warmer at a time
    // follows the registrations; a second one only makes the resource indexes.
    explicit TStartupWarmer(QStringList RootClasses);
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

private:
    static void Registered(TClass C);
    void Run();
    void WarmClasses(QStringList& Names, const std::function<void(const QString&)>& ScanForm);
    // The classes registered since the last call (waiting a little when there are none); false when
    // the worker is to stop. All: ClassesRegistered was called before these were taken.
    bool TakeRegistered(std::vector<TClass>& Fresh, bool& All);
    bool Stopping();

    QStringList FRoots;
    bool FHooked = false;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<TClass> FFresh;
    bool FRegistered = false;
    bool FStop = false;
    std::vector<TClass> FWarmed;
    std::thread FThread;
};

// The class names a form text creates ("object Name: TClass", "inherited ...", "inline ..."), each once,
// in the order they first appear.
QStringList FormTextClassNames(QStringView Text);
