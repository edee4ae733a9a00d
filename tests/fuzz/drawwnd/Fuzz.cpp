// The drawing window edited by the mouse and the keys, every choice taken from the input's bytes (a byte
// a choice; the sequence ends with the bytes): the window's property test's sequences
// (tests/editor/window/EditSequences.h: a drawing of hosts of every class with marks, labels and text
// labels on them, on three layers, some grouped, then drags, keys, commands, layer settings, undo and
// redo, every edit checked, undo all and redo all at the end), with the hosts' sizes from the bytes too
// (a line or a shape may be flat), for the long runs.
#include "FuzzSupport.h"

#include "editor/window/DrawWnd.h"

#include "drawing/DimObject.h"
#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "drawing/EllipseObjects.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/TextObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "drawing/config/EditorInit.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

// The window's undo tests' own helpers (header-only: the target links no test code).
#include "../../editor/window/EditSequences.h"
#include "../../editor/window/UndoWindow.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// What the run did, printed at its end.
struct TCounts {
    unsigned long long Sequences = 0, Edits = 0, Changes = 0, NoOps = 0;
    std::array<unsigned long long, 10> Kinds{};
};
TCounts Counts;

void PrintCounts() {
    std::fprintf(stderr, "drawwnd: %llu sequences, %llu edits (%llu changed the drawing, %llu changed nothing):", Counts.Sequences,
                 Counts.Edits, Counts.Changes, Counts.NoOps);
    for (size_t I = 0; I < Counts.Kinds.size(); ++I)
        std::fprintf(stderr, " %s %llu%s", TEditSequence::KindNames[I], Counts.Kinds[I], I + 1 < Counts.Kinds.size() ? "," : "\n");
}

class TSession : public TEditSequence {
public:
    TSession(const uint8_t* Data, size_t Size) : Data(Data), Size(Size) {}
    ~TSession() override {
        InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
        SetGraphClipBoard(nullptr);
        Config->ConstructedObject = nullptr;
        FreeObject(Form);
        Application->ProcessMessages();
        delete Pic;
        Config->SetDefaults();
        ResetTestServices();
    }
    void Run();

    // The next choice of N (0 once the bytes are used up).
    size_t Pick(size_t N) override {
        if (Pos >= Size) {
            FExhausted = true;
            return 0;
        }
        return Data[Pos++] % N;
    }
    bool Exhausted() const override { return FExhausted; }
    TGraphObject* MakeHost(size_t Class, Integer X, Integer Y) override;

private:
    void Open();

    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    bool FExhausted = false;
};

// The window as the editor's undo tests open it (tests/editor/window/UndoWindow.h), a new drawing in it,
// focused.
void TSession::Open() {
    ResetTestServices();
    Application->ResetTerminated();
    Config = GlobalDrawConfig();
    Config->SetDefaults();
    Config->SelMode = smSelect;
    DrawState().ToolCursorId = 6;
    DrawState().PickKinds.reset();
    DrawState().PickKinds.set(255);
    MakeGroupFromSelection = MakeGroupObjectFromSelection;
    W = OpenUndoWindow(Form, [this](TDrawWnd* Wnd) {
        Pic = new TVectPicture();
        Pic->ZeroPosY = 0;
        Wnd->SetPicture(Pic);
        SetGraphClipBoard(nullptr);
    });
    // The commands that refuse tell the user so: answered at once.
    SetModalHook([](const TModalEvent& E) {
        if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Opened) E.Close(IDOK);
    });
}

// The twelve classes that carry marks and labels, and a relative insertion point; their sizes from the
// bytes (a line or a shape may be flat).
TGraphObject* TSession::MakeHost(size_t Class, Integer X, Integer Y) {
    const Integer DX = Integer(Pick(61)), DY = Integer(Pick(41));
    switch (Class) {
    case 0: return new TArcObject(X, Y, X + DX, Y + DY);
    case 1: return new TArc2Object(X, Y, X + DX, Y + DY);
    case 2: return new TEllipseObject(X, Y, X + DX, Y + DY);
    case 3: {
        auto* P = new TPolyLineObject(X, Y);
        P->AddVertex(X + DX, Y);
        P->AddVertex(X + DX, Y + DY);
        return P;
    }
    case 4: {
        auto* B = new TPolyBezierObject(X, Y);
        B->AddVertex(X + DX / 2, Y + DY);
        B->AddVertex(X + DX, Y);
        return B;
    }
    case 5: return new TLineObject(X, Y, X + DX, Y + DY - 20);
    case 6: return new TRectangleObject(X, Y, X + DX, Y + DY);
    case 7: {
        auto* T = new TTriangleObject(X, Y);
        T->dX = DX;
        T->dY = 0;
        T->dX3 = DX / 2;
        T->dY3 = DY;
        T->UpdateLineData();
        return T;
    }
    case 8: return new TPointObject(X, Y);
    case 9: return new TDimObject(X, Y, X + DX, Y, okDimHorizontal);
    case 10: {
        auto* T = new TTextObject(X, Y);
        T->SetTextValue(QStringLiteral("Tekst"));
        return T;
    }
    case 11: return new TKotaObject(X, Y);
    default: return new TRelativeInsertionPointObject(X, Y);
    }
}

void TSession::Run() {
    Open();
    Build();
    ++Counts.Sequences;
    // Some 40 edits at most, so that an input takes well under the target's time budget.
    const bool Held = RunEdits(40);
    Counts.Edits += Edits;
    Counts.Changes += Changes;
    Counts.NoOps += NoOps;
    for (size_t I = 0; I < Kinds.size(); ++I) Counts.Kinds[I] += Kinds[I];
    if (!Held) {
        std::fprintf(stderr, "drawwnd: %s\n", Failure.c_str());
        FuzzCheckFailed(Failure.c_str(), __FILE__, __LINE__);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeEditor();
    InitializeDrawingObjects();
    std::atexit(PrintCounts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TSession(Data, Size).Run();
    return 0;
}
