#pragma once
// The application's message box: a modal box with a caption, a text, an icon and a set of buttons,
// answering the button pressed. Flags and results keep the values of the Windows API.
//
// A box goes, in this order, to the innermost TMessageBoxTestSink that is alive, to the handler that the
// windows layer installs (a real dialog), or, with neither, to a non-interactive default that writes the
// box to stderr and answers its default button.
#include "platform/core/Types.h"

#include <deque>
#include <functional>
#include <vector>

// Button sets
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_OKCANCEL = 0x0001;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x0002;
constexpr uint32_t MB_YESNOCANCEL = 0x0003;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_RETRYCANCEL = 0x0005;
constexpr uint32_t MB_CANCELTRYCONTINUE = 0x0006;
// Icons
constexpr uint32_t MB_ICONHAND = 0x0010;
constexpr uint32_t MB_ICONERROR = MB_ICONHAND;
constexpr uint32_t MB_ICONSTOP = MB_ICONHAND;
constexpr uint32_t MB_ICONQUESTION = 0x0020;
constexpr uint32_t MB_ICONEXCLAMATION = 0x0030;
constexpr uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr uint32_t MB_ICONASTERISK = 0x0040;
constexpr uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button
constexpr uint32_t MB_DEFBUTTON1 = 0x0000;
constexpr uint32_t MB_DEFBUTTON2 = 0x0100;
constexpr uint32_t MB_DEFBUTTON3 = 0x0200;
constexpr uint32_t MB_DEFBUTTON4 = 0x0300;
// Modality
constexpr uint32_t MB_APPLMODAL = 0x0000;
constexpr uint32_t MB_SYSTEMMODAL = 0x1000;
constexpr uint32_t MB_TASKMODAL = 0x2000;
constexpr uint32_t MB_HELP = 0x4000;
constexpr uint32_t MB_TYPEMASK = 0x000F;
constexpr uint32_t MB_ICONMASK = 0x00F0;
constexpr uint32_t MB_DEFMASK = 0x0F00;
constexpr uint32_t MB_MODEMASK = 0x3000;

// Results
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

struct TMessageBoxRequest {
    String Caption;
    String Text;
    uint32_t Flags = MB_OK;

    // The buttons of the box, left to right, as results (IDOK, IDCANCEL, ...).
    std::vector<int> Buttons() const;
    // The result of the default button (the first one when MB_DEFBUTTONn names none).
    int DefaultButton() const;
    uint32_t Icon() const { return Flags & MB_ICONMASK; }
    uint32_t Type() const { return Flags & MB_TYPEMASK; }
};

using TMessageBoxHandler = std::function<int(const TMessageBoxRequest&)>;

// Shows a box and answers the result of the button pressed.
int ShowMessageBox(const String& Text, const String& Caption, uint32_t Flags);

// Installed by the windows layer; an empty handler removes it.
void SetMessageBoxHandler(TMessageBoxHandler Handler);

// Records every box shown while it lives and answers it: with the next queued answer, else through the
// answerer function when one is set, else with the box's default button. Sinks nest.
class TMessageBoxTestSink {
public:
    TMessageBoxTestSink();
    ~TMessageBoxTestSink();
    TMessageBoxTestSink(const TMessageBoxTestSink&) = delete;
    TMessageBoxTestSink& operator=(const TMessageBoxTestSink&) = delete;

    void QueueAnswer(int Result) { FAnswers.push_back(Result); }
    void SetAnswerer(TMessageBoxHandler Answerer) { FAnswerer = std::move(Answerer); }

    const std::vector<TMessageBoxRequest>& Boxes() const { return FBoxes; }
    int Count() const { return int(FBoxes.size()); }
    // The last box; raises when none was shown.
    const TMessageBoxRequest& Last() const;
    void Clear() { FBoxes.clear(); }

    int Answer(const TMessageBoxRequest& Box);

private:
    std::vector<TMessageBoxRequest> FBoxes;
    std::deque<int> FAnswers;
    TMessageBoxHandler FAnswerer;
    TMessageBoxTestSink* FPrevious;
};
