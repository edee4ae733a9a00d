#pragma once
// The open and save file dialogs as a service: a request with everything the dialog shows, an answer
// with the file the user chose. The dialog classes of the class library and ExecuteFileDialog go
// through it.
//
// A request goes to the innermost TFileDialogTestSink that is alive, else to the handler that the windows
// layer installs (a real dialog), else to a non-interactive default that writes the request to stderr
// and cancels.
#include "platform/core/Types.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Option bits of the common file dialog, at the values of the Windows API.
constexpr uint32_t OFN_READONLY = 0x00000001;
constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
constexpr uint32_t OFN_NOCHANGEDIR = 0x00000008;
constexpr uint32_t OFN_SHOWHELP = 0x00000010;
constexpr uint32_t OFN_NOVALIDATE = 0x00000100;
constexpr uint32_t OFN_ALLOWMULTISELECT = 0x00000200;
constexpr uint32_t OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr uint32_t OFN_PATHMUSTEXIST = 0x00000800;
constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;
constexpr uint32_t OFN_CREATEPROMPT = 0x00002000;
constexpr uint32_t OFN_SHAREAWARE = 0x00004000;
constexpr uint32_t OFN_NOREADONLYRETURN = 0x00008000;
constexpr uint32_t OFN_NOTESTFILECREATE = 0x00010000;
constexpr uint32_t OFN_NONETWORKBUTTON = 0x00020000;
constexpr uint32_t OFN_NOLONGNAMES = 0x00040000;
constexpr uint32_t OFN_EXPLORER = 0x00080000;
constexpr uint32_t OFN_NODEREFERENCELINKS = 0x00100000;
constexpr uint32_t OFN_LONGNAMES = 0x00200000;
constexpr uint32_t OFN_ENABLESIZING = 0x00800000;

enum class TFileDialogKind { Open, Save };

struct TFileDialogRequest {
    TFileDialogKind Kind = TFileDialogKind::Open;
    String Title;
    String FileName;     // the name shown in the file-name field (may be a pattern such as "*.*")
    String InitialDir;
    String Filter;       // "Description|Pattern;Pattern|Description|Pattern"
    int FilterIndex = 1; // 1-based
    String DefaultExt;   // without the point
    uint32_t Options = 0;
    int HelpContext = 0;
    bool HistoryCombo = false;  // the file-name field is a combo box holding History
    QStringList History;
};

struct TFileDialogAnswer {
    bool Accepted = false;
    String FileName;
    QStringList Files;   // every chosen file (one for a single selection)
    int FilterIndex = 1;
};

using TFileDialogHandler = std::function<TFileDialogAnswer(const TFileDialogRequest&)>;

TFileDialogAnswer RunFileDialog(const TFileDialogRequest& Request);

// Installed by the windows layer; an empty handler removes it.
void SetFileDialogHandler(TFileDialogHandler Handler);

// Records every file dialog run while it lives and answers it with the next queued answer, else through
// the answerer function when one is set, else by cancelling. Sinks nest.
class TFileDialogTestSink {
public:
    TFileDialogTestSink();
    ~TFileDialogTestSink();
    TFileDialogTestSink(const TFileDialogTestSink&) = delete;
    TFileDialogTestSink& operator=(const TFileDialogTestSink&) = delete;

    // The user picks FileName and confirms.
    void QueueChoice(const String& FileName);
    // The user cancels.
    void QueueCancel();
    void SetAnswerer(TFileDialogHandler Answerer) { FAnswerer = std::move(Answerer); }

    const std::vector<TFileDialogRequest>& Requests() const { return FRequests; }
    int Count() const { return int(FRequests.size()); }
    // The last request; raises when none was made.
    const TFileDialogRequest& Last() const;

    TFileDialogAnswer Answer(const TFileDialogRequest& Request);

private:
    std::vector<TFileDialogRequest> FRequests;
    std::deque<TFileDialogAnswer> FAnswers;
    TFileDialogHandler FAnswerer;
    TFileDialogTestSink* FPrevious;
};
