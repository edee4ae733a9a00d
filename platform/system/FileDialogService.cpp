/*
 * Passes a file dialog request to whoever can answer it and returns the answer. The current test
 * sink and the installed handler live in function-local statics, and RunFileDialog consults them
 * in that order on each call. Sinks form a chain, each remembering the one it displaced.
 */
#include "FileDialogService.h"

#include "platform/core/Exceptions.h"

#include <cstdio>

namespace {
TFileDialogTestSink*& CurrentSink() {
    static TFileDialogTestSink* Sink = nullptr;
    return Sink;
}

TFileDialogHandler& Handler() {
    static TFileDialogHandler H;
    return H;
}
}  // namespace

TFileDialogAnswer RunFileDialog(const TFileDialogRequest& Request) {
    if (TFileDialogTestSink* Sink = CurrentSink()) return Sink->Answer(Request);
    if (Handler()) return Handler()(Request);
    std::fprintf(stderr, "[%s dialog] %s: %s (cancelled, no user interface)\n",
                 Request.Kind == TFileDialogKind::Open ? "open" : "save", Request.Title.toLocal8Bit().constData(),
                 Request.FileName.toLocal8Bit().constData());
    TFileDialogAnswer A;
    A.FilterIndex = Request.FilterIndex;
    return A;
}

void SetFileDialogHandler(TFileDialogHandler H) { Handler() = std::move(H); }

TFileDialogTestSink::TFileDialogTestSink() : FPrevious(CurrentSink()) { CurrentSink() = this; }

// Sinks must be destroyed in the reverse order of their creation, or the chain would point to one
// that is gone.
TFileDialogTestSink::~TFileDialogTestSink() { CurrentSink() = FPrevious; }

void TFileDialogTestSink::QueueChoice(const String& FileName) {
    TFileDialogAnswer A;
    A.Accepted = true;
    A.FileName = FileName;
    A.Files = QStringList{FileName};
    A.FilterIndex = 0;  // keeps the request's filter
    FAnswers.push_back(A);
}

void TFileDialogTestSink::QueueCancel() {
    TFileDialogAnswer A;
    A.FilterIndex = 0;
    FAnswers.push_back(A);
}

const TFileDialogRequest& TFileDialogTestSink::Last() const {
    if (FRequests.empty()) throw EListError(QStringLiteral("No file dialog was run"));
    return FRequests.back();
}

TFileDialogAnswer TFileDialogTestSink::Answer(const TFileDialogRequest& Request) {
    // Recorded before it is answered, so an answerer can already find it through Last().
    FRequests.push_back(Request);
    TFileDialogAnswer A;
    if (!FAnswers.empty()) {
        A = FAnswers.front();
        FAnswers.pop_front();
    } else if (FAnswerer) {
        A = FAnswerer(Request);
    }
    // Queued answers carry 0 here: with a request at filter 3 the caller gets 3 back.
    if (A.FilterIndex <= 0) A.FilterIndex = Request.FilterIndex;
    return A;
}
