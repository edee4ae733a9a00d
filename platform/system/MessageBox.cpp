/*
 * Decides who answers a message box and returns that button's result. Sinks are tracked twice: a
 * pointer to the current one, which ShowMessageBox asks first, and a list of the living ones, in
 * which AnswerPastSink finds the predecessor of a given sink. Sink constructor and destructor keep
 * both in step. All this state is process-wide and has no lock.
 */
#include "MessageBox.h"
#include "MessageBoxPast.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
TMessageBoxTestSink*& CurrentSink() {
    static TMessageBoxTestSink* Sink = nullptr;
    return Sink;
}

TMessageBoxHandler& Handler() {
    static TMessageBoxHandler H;
    return H;
}

// The sinks living now, the current one last (they nest).
std::vector<const TMessageBoxTestSink*>& Sinks() {
    static std::vector<const TMessageBoxTestSink*> S;
    return S;
}

const char* IconName(uint32_t Icon) {
    switch (Icon) {
    case MB_ICONHAND: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "warning";
    case MB_ICONASTERISK: return "information";
    default: return "message";
    }
}
}  // namespace

std::vector<int> TMessageBoxRequest::Buttons() const {
    switch (Type()) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

int TMessageBoxRequest::DefaultButton() const {
    const std::vector<int> B = Buttons();
    // MB_DEFBUTTON2 is 0x0100, so the shift gives index 1, which is IDNO in an MB_YESNO box.
    // MB_DEFBUTTON3 gives 2, past the two buttons of that box, and falls back to IDYES.
    const size_t Index = (Flags & MB_DEFMASK) >> 8;
    return Index < B.size() ? B[Index] : B.front();
}

int ShowMessageBox(const String& Text, const String& Caption, uint32_t Flags) {
    TMessageBoxRequest Box{Caption, Text, Flags};
    if (TMessageBoxTestSink* Sink = CurrentSink()) return Sink->Answer(Box);
    if (Handler()) return Handler()(Box);
    // Nobody can answer: leave a trace of the box and take its default button.
    std::fprintf(stderr, "[%s box] %s: %s\n", IconName(Box.Icon()), Caption.toLocal8Bit().constData(),
                 Text.toLocal8Bit().constData());
    return Box.DefaultButton();
}

void SetMessageBoxHandler(TMessageBoxHandler H) { Handler() = std::move(H); }

TMessageBoxTestSink::TMessageBoxTestSink() : FPrevious(CurrentSink()) {
    CurrentSink() = this;
    Sinks().push_back(this);
}

TMessageBoxTestSink::~TMessageBoxTestSink() {
    // Puts back what the constructor saved, so sinks have to end in the reverse order of their
    // creation.
    CurrentSink() = FPrevious;
    auto& S = Sinks();
    S.erase(std::remove(S.begin(), S.end(), this), S.end());
}

int AnswerPastSink(const TMessageBoxTestSink* Sink, const TMessageBoxRequest& Box) {
    auto& S = Sinks();
    const auto It = std::find(S.begin(), S.end(), Sink);
    // The neighbour before Sink in the list is the one it nested into. The cast is needed because
    // the list holds const pointers while Answer records the box.
    if (It != S.end() && It != S.begin()) return const_cast<TMessageBoxTestSink*>(*(It - 1))->Answer(Box);
    if (Handler()) return Handler()(Box);
    return Box.DefaultButton();
}

const TMessageBoxRequest& TMessageBoxTestSink::Last() const {
    if (FBoxes.empty()) throw EListError(QStringLiteral("No message box was shown"));
    return FBoxes.back();
}

int TMessageBoxTestSink::Answer(const TMessageBoxRequest& Box) {
    // Recorded before it is answered, so an answerer that looks at Last() or Count() already sees
    // this box.
    FBoxes.push_back(Box);
    if (!FAnswers.empty()) {
        int Result = FAnswers.front();
        FAnswers.pop_front();
        return Result;
    }
    if (FAnswerer) return FAnswerer(Box);
    return Box.DefaultButton();
}
