#pragma once
// Random edit sequences through the drawing window, each choice taken from Pick: a drawing of hosts of
// every class with marks, labels and text labels on them, on three layers, some grouped; then edits as
// the user makes them (TDrawWnd fed input as the display feeds it): drags of the selection and of a
// handle, plain, out and back, by one pixel, with a bend, with Esc on the way, Ctrl copy-drags, the pointer
// coming to a handle over the object or from empty space; Ctrl+arrow steps of the selection and of a
// handle; deletion, cut, grouping, ungrouping, mirrored copies; the layer command; layers frozen, thawed,
// hidden and shown; undo and redo. After every edit: the stored bytes changed exactly when one step was
// added and the drawing was marked (the redo list then emptied), and an edit that changed nothing kept
// the redo list and the flag (the layer command marks the drawing whatever it moves); every undo and
// redo gives back the bytes of the state it leads to; at the end undo all and redo all give back every
// state byte for byte.
// Shared by the window's property test (DrawWndEditStepsTest.cpp, choices from fixed seeds) and the
// fuzz target tests/fuzz/drawwnd (choices from the fuzzer's bytes): header-only, naming only the
// libraries the target links.
#include "editor/window/DrawWnd.h"

#include "drawing/DrawState.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/Layer.h"
#include "drawing/MetafileExport.h"
#include "drawing/Selector.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Metafiles.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

#include "InputSteps.h"
#include "UndoWindow.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TEditSequence {
public:
    virtual ~TEditSequence() = default;

    // The next choice of N (0 <= choice < N).
    virtual size_t Pick(size_t N) = 0;
    // The choices are used up: the sequence ends.
    virtual bool Exhausted() const { return false; }
    // A host of class 0 <= Class < HostClassCount() (the twelve classes that carry marks and labels, and
    // a relative insertion point) at X, Y.
    virtual TGraphObject* MakeHost(size_t Class, Integer X, Integer Y) = 0;
    static size_t HostClassCount() { return 13; }

    // The edits made of each kind (KindNames), over every sequence run.
    static constexpr const char* KindNames[] = {"drags", "handle drags", "key moves", "key handle steps", "edits",
                                                "mirrors", "layer commands", "layer settings", "undos", "redos"};
    std::array<unsigned long long, 10> Kinds{};
    unsigned long long Edits = 0, Changes = 0, NoOps = 0;
    // The edits of the sequence so far, and what failed (empty: nothing).
    std::string History, Failure;

    // Hosts in the cells of a 4 x 3 grid over the view, each with some dependents (a mark on it, a label,
    // a text label, a second mark), on the base layer or one of two others; a group or two made as the
    // user makes them. The undo lists emptied.
    void Build() {
        TLayer* Others[2] = {Pic->NewLayer(QStringLiteral("Opisy")), Pic->NewLayer(QStringLiteral("Inne"))};
        Others[0]->Id = 7;
        Others[1]->Id = 8;
        for (size_t Cell = 0; Cell < 12; ++Cell) {
            if (Pick(5) == 0) continue;
            const Integer X = -190 + Integer(Cell % 4) * 100 + Integer(Pick(21)), Y = -140 + Integer(Cell / 4) * 100 + Integer(Pick(21));
            TLayer* L = Pick(3) == 0 ? Others[Pick(2)] : Pic->BaseLayer;
            TGraphObject* Host = MakeHost(Pick(HostClassCount()), X, Y);
            L->AddObject(Host);
            auto Hang = [&](TGraphObject* D) {
                (Pick(4) == 0 ? Others[Pick(2)] : L)->AddObject(D);
                D->SetAttachedTo(Host);
            };
            if (Pick(2) == 0) Hang(new TKotaObject(X, Y));
            if (Pick(2) == 0) Hang(new TLabelObject(X + 5, Y + 5, X + 25, Y + 50));
            if (Pick(3) == 0) {
                auto* T = new TTextLabelObject(X + 30, Y + 5, X + 45, Y + 40);
                T->SetTextValue(QStringLiteral("Opis"));
                Hang(T);
            }
            if (Pick(4) == 0) Hang(new TKotaObject(X + 30, Y + 12));
        }
        Application->ProcessMessages();
        for (size_t G = Pick(3); G > 0; --G) {
            std::vector<TGraphObject*> Top = TopLevel();
            if (Top.size() < 2) break;
            Select({Top[Pick(Top.size())], Top[Pick(Top.size())]});
            Command(0xFDD);
        }
        Pic->DeselectAll();
        Pic->ClearUndo();
        Pic->ClearRedo();
        Application->ProcessMessages();
    }

    // Up to MaxEdits edits on the built drawing, each checked; false at the first check that fails
    // (Failure says which, with the edits made).
    bool RunEdits(int MaxEdits);

    std::vector<TGraphObject*> TopLevel() const { return TopLevelObjects(Pic); }

    // The stored bytes with every object measured alike (painted whole, the marks' levels as a store sets
    // them) and the layers' frozen and hidden flags as at the start: the layer dialog's settings are not
    // edits with steps.
    QByteArray Bytes() {
        std::vector<std::pair<TLayer*, Byte>> Flags;
        for (TLayer* L : Pic->Layers) {
            Flags.emplace_back(L, Byte(L->Frozen() | (L->Visible() << 1)));
            L->Flags = (L->Flags & ~lfFrozen) | lfVisible;
        }
        {
            TObjectStream Levels;
            Pic->Store(Levels);
            TMetafile Emf;
            PaintDrawingToMetafile(*Pic, Emf, true, false, true, QStringLiteral("steps"));
        }
        TObjectStream S;
        Pic->Store(S);
        for (auto [L, F] : Flags) L->Flags = (L->Flags & ~(lfFrozen | lfVisible)) | ((F & 1) ? lfFrozen : 0) | ((F & 2) ? lfVisible : 0);
        auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
        return M ? M->Bytes() : QByteArray();
    }
    void Select(const std::vector<TGraphObject*>& Objs) {
        Pic->DeselectAll();
        for (TGraphObject* O : Objs) Pic->SelectObject(O, true);
        Application->ProcessMessages();
    }
    TPoint Screen(TPoint World) const { return W->WorldToScreen(World); }
    Integer Pixels(Integer N) const { return Integer(N * W->UnitsPerPixelX()); }
    void Command(UINT Msg) {
        SendMessage(W->Handle(), Msg, 0, 0);
        Application->ProcessMessages();
    }
    void CtrlArrow(WORD Key) {
        InputKey(VK_CONTROL, true);
        InputKeyPress(Key);
        InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
    }
    bool InView(TPoint P) const {
        const TRect V = W->GetViewRect();
        return P.X != EmptyInt && P.X >= V.Left + 5 && P.X <= V.Right - 5 && P.Y >= V.Top + 5 && P.Y <= V.Bottom - 5;
    }
    // A point where a press picks Obj (not a handle); EmptyInt when there is none.
    TPoint PickPoint(TGraphObject* Obj) {
        TUpdateRegion R;
        Obj->AddToRegion(&R);
        R.AddPoint(Obj->X, Obj->Y);
        std::vector<TPoint> Tries{TPoint{Obj->X, Obj->Y}};
        for (Integer I = 0; I <= 6; ++I)
            for (Integer J = 0; J <= 6; ++J)
                Tries.push_back(TPoint{R.Left + (R.Right - R.Left) * J / 6, R.Top + (R.Bottom - R.Top) * I / 6});
        for (TPoint P : Tries)
            if (InView(P) && W->FindObjectAt(P.X, P.Y) == Obj && !W->FindHandleAt(P.X, P.Y)) return P;
        return TPoint{EmptyInt, EmptyInt};
    }
    // A left drag along Path (world points); Midway runs after the first movement; Ctrl held throughout
    // for a copy-drag.
    void DragAlong(const std::vector<TPoint>& Path, bool Ctrl, std::function<void()> Midway) {
        TInputSteps S;
        if (Ctrl) InputKey(VK_CONTROL, true);
        S.Step([] { AdvanceClock(1000); });
        S.Step([this, P = Path[0]] { InputMouseMove(Screen(P)); });
        S.Step([this, P = Path[0]] { InputMouseButton(TTestButton::Left, true, Screen(P)); });
        S.Step([this] { AdvanceClock(Config->DrawDelay + 10); });
        for (size_t I = 1; I < Path.size(); ++I) {
            S.Step([this, P = Path[I]] { InputMouseMove(Screen(P)); });
            if (I == 1 && Midway) S.Step(Midway);
        }
        S.Step([this, P = Path.back()] { InputMouseButton(TTestButton::Left, false, Screen(P)); });
        S.Run();
        if (Ctrl) InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
    }

    TGlobalDrawConfig* Config = nullptr;
    TForm* Form = nullptr;
    TDrawWnd* W = nullptr;
    TVectPicture* Pic = nullptr;

private:
    bool Check(bool Holds, const char* What) {
        if (!Holds && Failure.empty()) Failure = std::string(What) + "; the edits:" + History;
        return Holds;
    }
    // Bytes as expected, or a failure that says where they first differ.
    bool CheckBytes(const QByteArray& Got, const QByteArray& Expected, const char* What) {
        if (Got == Expected) return true;
        qsizetype I = 0;
        while (I < Got.size() && I < Expected.size() && Got[I] == Expected[I]) ++I;
        return Check(false, (std::string(What) + " (" + std::to_string(Got.size()) + " bytes, expected " + std::to_string(Expected.size()) +
                             "; first difference at " + std::to_string(I) + ")")
                                .c_str());
    }
    void Drag(bool Handle);
    void KeyStep(bool Handle);
};

// A drag of the selection, or of a handle of its first object (the pointer coming to the handle over the
// object or from empty space): plain, out and back, a one-pixel jiggle, or by a bend; Esc on the way at
// times; the selection's drag a Ctrl copy-drag at times.
inline void TEditSequence::Drag(bool Handle) {
    TPoint From{EmptyInt, EmptyInt};
    if (Handle) {
        Select({Pic->Selection.front()});
        Pic->UpdateSelectors();
        Application->ProcessMessages();
        const Integer N = Pic->SelectionLayer->Objects->Count();
        if (N == 0) return;
        TGraphObject* H = Pic->SelectionLayer->Objects->Obj(Integer(Pick(size_t(N))));
        From = TPoint{H->X, H->Y};
        if (!InView(From) || W->FindHandleAt(From.X, From.Y) != H) return;
        for (const TPoint P : {TPoint{From.X + Pixels(Integer(Pick(7)) - 3), From.Y + Pixels(Integer(Pick(7)) - 3)}, From}) {
            InputMouseMove(Screen(P));
            Application->ProcessMessages();
        }
    } else {
        for (TGraphObject* O : Pic->Selection)
            if (From.X == EmptyInt) From = PickPoint(O);
        if (From.X == EmptyInt) return;
    }
    const size_t Path = Pick(5);
    const Integer DX = Pixels(Integer(Pick(41)) - 20), DY = Pixels(Integer(Pick(41)) - 20);
    std::vector<TPoint> Way;
    switch (Path) {
    case 0: Way = {From, TPoint{From.X + DX, From.Y + DY}}; break;
    case 1: Way = {From, TPoint{From.X + DX, From.Y + DY}, From}; break;
    case 2: Way = {From, TPoint{From.X + Pixels(1), From.Y + Pixels(Integer(Pick(3)) - 1)}}; break;
    default: Way = {From, TPoint{From.X + DX / 2, From.Y}, TPoint{From.X + DX, From.Y + DY}}; break;
    }
    const bool Esc = Path == 3 || Pick(6) == 0;
    const bool Ctrl = !Handle && Pick(4) == 0;
    History += std::string(Handle ? " handle" : " drag") + std::to_string(Path) + (Esc ? "e" : "") + (Ctrl ? "c" : "");
    DragAlong(Way, Ctrl, Esc ? std::function<void()>([] {
        InputKeyPress(VK_ESCAPE);
        Application->ProcessMessages();
    })
                             : std::function<void()>());
    Config->SelMode = smSelect;
    ++Kinds[Handle ? 1 : 0];
}

// Ctrl+arrow: the selection, or the handle under the pointer.
inline void TEditSequence::KeyStep(bool Handle) {
    if (Handle && !Pic->Selection.empty()) {
        Select({Pic->Selection.front()});
        Pic->UpdateSelectors();
        Application->ProcessMessages();
        const Integer N = Pic->SelectionLayer->Objects->Count();
        if (N == 0) return;
        TGraphObject* H = Pic->SelectionLayer->Objects->Obj(Integer(Pick(size_t(N))));
        if (!InView(TPoint{H->X, H->Y})) return;
        for (const TPoint P : {TPoint{H->X + Pixels(3), H->Y}, TPoint{H->X, H->Y}}) {
            InputMouseMove(Screen(P));
            Application->ProcessMessages();
        }
        if (Pic->HotObject != H) return;
        ++Kinds[3];
    } else {
        InputMouseMove(Screen(TPoint{-215, -165}));
        Application->ProcessMessages();
        ++Kinds[2];
    }
    CtrlArrow(std::array<WORD, 4>{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}[Pick(4)]);
}

inline bool TEditSequence::RunEdits(int MaxEdits) {
    History.clear();
    Failure.clear();
    // The states the undo list leads back to, and the bytes as the last edit, undo or redo left them
    // (selecting and pointing store nothing).
    std::vector<QByteArray> States{Bytes()};
    size_t Cur = 0;
    QByteArray Last = States[0];
    for (int Op = 0; Op < MaxEdits && !Exhausted(); ++Op) {
        const size_t Kind = Pick(16);
        if (Exhausted()) break;
        History += " " + std::to_string(Kind);
        const std::vector<TGraphObject*> Top = TopLevel();
        // A fresh selection: one object, a host with some of its dependents, or a few objects.
        if (Kind < 12 && !Top.empty()) {
            std::vector<TGraphObject*> Sel;
            TGraphObject* First = Top[Pick(Top.size())];
            if (First->Host && Pick(2) == 0) First = First->Host;
            Sel.push_back(First);
            const size_t Way = Pick(3);
            if (Way == 1) {
                for (Integer I = 0; I < First->Dependents->Count(); ++I)
                    if (Pick(2) == 0) Sel.insert(Sel.begin() + Integer(Pick(Sel.size() + 1)), First->DependentAt(I));
            } else if (Way == 2) {
                for (size_t N = 1 + Pick(2); N > 0; --N) Sel.push_back(Top[Pick(Top.size())]);
            }
            Select(Sel);
        }
        const QByteArray Start = Last;
        const Integer Was = Pic->UndoList->Count();
        const Integer RedoWas = Pic->RedoList->Count();
        const bool MarkedBefore = Pick(2) == 0;
        Pic->Modified = MarkedBefore;
        bool MarksAnyway = false;  // the layer command marks the drawing whatever it moves
        ++Edits;
        switch (Kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: Drag(Kind >= 3 && !Pic->Selection.empty()); break;
        case 5:
        case 6: KeyStep(Kind == 6); break;
        case 7: Command(std::array<UINT, 4>{WM_CLEAR, WM_CUT, 0xFDD, 0xFDE}[Pick(4)]); ++Kinds[4]; break;
        case 8: Command(std::array<UINT, 4>{0xFE1, 0xFE2, 0xFE3, 0xFE4}[Pick(4)]); ++Kinds[5]; break;
        case 9:
            // The layer command: the selection onto the active layer.
            Pic->SetActiveLayer(Pic->Layers[Pick(Pic->Layers.size())]);
            W->ChangeLayer();
            Application->ProcessMessages();
            MarksAnyway = true;
            ++Kinds[6];
            break;
        case 10: {
            // A layer frozen, thawed, hidden or shown (the layer dialog's settings, no steps).
            TLayer* L = Pic->Layers[Pick(Pic->Layers.size())];
            if (Pick(2) == 0)
                L->SetFrozen(!L->Frozen());
            else
                L->SetVisible(!L->Visible());
            Pic->DeselectAll();
            Application->ProcessMessages();
            ++Kinds[7];
            break;
        }
        case 11:
        case 12:
        case 13:
            if (W->CanUndo()) {
                Command(WM_UNDO);
                if (!Check(Cur > 0, "an undo past the first state")) return false;
                --Cur;
                Last = Bytes();
                if (!CheckBytes(Last, States[Cur], "an undo that did not give back the state before")) return false;
                ++Kinds[8];
            }
            continue;
        default:
            if (W->CanRedo()) {
                Command(0xFCD);
                ++Cur;
                if (!Check(Cur < States.size(), "a redo past the last state")) return false;
                Last = Bytes();
                if (!CheckBytes(Last, States[Cur], "a redo that did not give back the state after")) return false;
                ++Kinds[9];
            }
            continue;
        }
        // (Storing clears the flag: read first.)
        const bool Marked = Pic->Modified;
        const QByteArray Now = Bytes();
        Last = Now;
        const Integer Added = Pic->UndoList->Count() - Was;
        if (Now == Start) {
            ++NoOps;
            if (!Check(Added == 0, "a step for an edit that changed nothing") ||
                !Check(Pic->RedoList->Count() == RedoWas, "the redo list changed by an edit that changed nothing") ||
                !Check(MarksAnyway || Marked == MarkedBefore, "the flag changed by an edit that changed nothing"))
                return false;
            continue;
        }
        ++Changes;
        if (!Check(Added == 1, Added == 0 ? "a change with no step" : "a change with more than one step") ||
            !Check(Marked, "a change not marked") || !Check(Pic->RedoList->Count() == 0, "a change that kept the redo list"))
            return false;
        States.resize(Cur + 1);
        States.push_back(Now);
        Cur = States.size() - 1;
    }
    History += " | undo all, redo all";
    while (W->CanUndo()) {
        Command(WM_UNDO);
        if (!Check(Cur > 0, "undo all: an undo past the first state")) return false;
        --Cur;
        if (!CheckBytes(Bytes(), States[Cur], "undo all: an undo that did not give back the state before")) return false;
    }
    if (!Check(Cur == 0, "undo all stopped short of the first state")) return false;
    while (W->CanRedo()) {
        Command(0xFCD);
        ++Cur;
        if (!Check(Cur < States.size(), "redo all: a redo past the last state")) return false;
        if (!CheckBytes(Bytes(), States[Cur], "redo all: a redo that did not give back the state after")) return false;
    }
    if (!Check(Cur == States.size() - 1, "redo all stopped short of the last state")) return false;
    Pic->DeselectAll();
    Application->ProcessMessages();
    return true;
}
