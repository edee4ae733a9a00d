#include "server/StartupWarmer.h"

#include "platform/core/FormResources.h"
#include "platform/core/Reflection.h"
#include "platform/windows/Resources.h"

#include <QHash>
#include <QSet>

#include <chrono>
#include <functional>

namespace {
bool IsIdentChar(QChar C) { return C.unicode() < 128 && (C.isLetterOrNumber() || C == u'_'); }

// The warmer that hears of registrations, and the hook it replaced (told too).
std::mutex HookLock;
TStartupWarmer* Active = nullptr;
TClassRegisteredHook Chained = nullptr;
}  // namespace

QStringList FormTextClassNames(QStringView Text) {
    QStringList Names;
    QSet<QString> Seen;
    for (qsizetype At = 0; At < Text.size();) {
        qsizetype Eol = Text.indexOf(u'\n', At);
        if (Eol < 0) Eol = Text.size();
        QStringView Line = Text.sliced(At, Eol - At).trimmed();
        At = Eol + 1;
        if (Line.startsWith(QChar(0xFEFF))) Line = Line.sliced(1).trimmed();
        qsizetype Word = 0;
        while (Word < Line.size() && IsIdentChar(Line[Word])) ++Word;
        const QStringView Kw = Line.first(Word);
        if (Kw.compare(u"object", Qt::CaseInsensitive) != 0 && Kw.compare(u"inherited", Qt::CaseInsensitive) != 0 &&
            Kw.compare(u"inline", Qt::CaseInsensitive) != 0)
            continue;
        // "object Name: TClass" or "object TClass" (no name), either maybe followed by " [n]".
        QStringView Rest = Line.sliced(Word).trimmed();
        if (const qsizetype Colon = Rest.indexOf(u':'); Colon >= 0) Rest = Rest.sliced(Colon + 1).trimmed();
        qsizetype End = 0;
        while (End < Rest.size() && IsIdentChar(Rest[End])) ++End;
        if (End == 0) continue;
        const QString Name = Rest.first(End).toString();
        const QString Key = Name.toUpper();
        if (Seen.contains(Key)) continue;
        Seen.insert(Key);
        Names.push_back(Name);
    }
    return Names;
}

TStartupWarmer::TStartupWarmer(QStringList RootClasses) : FRoots(std::move(RootClasses)) {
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
