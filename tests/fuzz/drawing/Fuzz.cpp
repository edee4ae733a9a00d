// Drawing-model records: the first byte chooses the record (0 layer, 1 legacy layer, 2 object base
// record, 3 legacy object base record, 4 attribute override, 5 view, 6 drawing, 7 legacy drawing,
// 8 drawing written in the results and compact layouts, 9 metafile holder, 10 bitmap holder, 11 a framed
// rectangle, label, text, ellipse or arc record in the layout the second byte chooses, 12 and 13 a whole
// drawing in the current or legacy layout edited as the editor does, 14 and 15 the same edited partly,
// with the byte after the selector making the choices), the rest is the stream. What was
// read in the current layout is written again, read back and written once more: the bytes must agree.
// The holders' pictures are also painted, in a colour mode. An edited drawing is painted, hit-tested,
// exported to a metafile, moved (hosts with their marks and labels, selected before or after them, and
// those alone, by the keyboard and by the mouse), its objects' handles dragged, mirrored, scaled (both ways by ten as the block editor does, refused past the records'
// range) and offset, and its objects deleted, grouped, copied and pasted with undo on: undoing each gives the
// drawing's bytes back, redoing gives the edited ones (a paste undone with no redo list too); last a
// user layer is deleted as the layer table does, with steps naming its objects (they go with it). Edited
// partly: some of the objects, hosts without their marks and labels and those without their hosts
// deleted, grouped, pasted, cut, and cut then pasted; every mirrored copy on a grid; objects moved to
// another layer, and layers frozen or hidden, between an edit and its undo; chains of steps undone all
// the way back, redone all the way, and undone part way before a new edit. A box (code 9700) and a
// group (9702, its record adds the member numbers) are registered so that drawings carry objects and
// groups to resolve, and the block objects, whose blocks no catalogue gives here.
#include "FuzzSupport.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GraphObject.h"
#include "drawing/GroupObject.h"
#include "drawing/LabelObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/MetafileExport.h"
#include "drawing/PictureHolders.h"
#include "drawing/Selector.h"
#include "drawing/Seams.h"
#include "drawing/EditRecord.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/BlockObject.h"
#include "objects/StreamRegistry.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/system/MessageBox.h"
#include "platform/graphics/Metafiles.h"

#include <algorithm>

namespace {
class TFuzzBox : public TGraphObject {
    DECLARE_CLASS(TFuzzBox, TGraphObject)
    DECLARE_REG_CODE(9700)
public:
    TFuzzBox() { ObjClass = 15; }
    Integer W = 0, H = 0;
    void Load(TObjectStream& S) override {
        TGraphObject::Load(S);
        RequireBytes(S, 8);
        W = S.ReadInteger();
        H = S.ReadInteger();
    }
    void Store(TObjectStream& S) override {
        TGraphObject::Store(S);
        S.WriteInteger(W);
        S.WriteInteger(H);
    }
    void StoreEx(TObjectStream& S) override { Store(S); }
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override {
        return !(int64_t(X) + W < L || X > R || int64_t(Y) + H < T || Y > B);
    }
};

class TFuzzGroup : public TGraphObject, public IGroupMembers {
    DECLARE_CLASS(TFuzzGroup, TGraphObject)
    DECLARE_REG_CODE(9702)
public:
    TFuzzGroup() { ObjClass = okGroup; }
    std::vector<Integer> Members;
    std::vector<Integer>& StoredMembers() override { return Members; }
    void Load(TObjectStream& S) override {
        TGraphObject::Load(S);
        RequireBytes(S, 4);
        const Integer N = S.ReadInteger();
        RequireBytes(S, int64_t(N) * 4);
        Members.resize(size_t(std::max(N, 0)));
        for (Integer& M : Members) M = S.ReadInteger();
    }
    void Store(TObjectStream& S) override {
        TGraphObject::Store(S);
        std::vector<Integer> N;
        for (Integer I = 0; I < Dependents->Count(); ++I)
            if (DependentAt(I)->OwnerGroup == this) N.push_back(DependentAt(I)->Number);
        S.WriteInteger(Integer(N.size()));
        for (Integer V : N) S.WriteInteger(V);
    }
    void StoreEx(TObjectStream& S) override { Store(S); }
};

IMPLEMENT_CLASS(TFuzzBox, TGraphObject)
IMPLEMENT_CLASS(TFuzzGroup, TGraphObject)
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeDrawingObjects();
    RegisterStreamClass<TFuzzBox>();
    RegisterStreamClass<TFuzzGroup>();
    RegisterBlockObjects();
    // The editing commands tell the user what they refuse: answered at once.
    SetMessageBoxHandler([](const TMessageBoxRequest& R) { return R.DefaultButton(); });
    return 0;
}

namespace {
QByteArray Bytes(const TObjectStream& S);
TObjectStream* Fill(TObjectStream& S, const QByteArray& B);
// The drawing in Out read back in the current layout and written again.
QByteArray Rewritten(const QByteArray& Out) {
    TObjectStream Again;
    Fill(Again, Out);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(Again));
    P->ResolveAfterLoad();
    TObjectStream Written;
    P->Store(Written);
    return Bytes(Written);
}

// A drawing read, written, read again and written again: the two writes agree. A legacy drawing's
// first write keeps the capacities its lists were stored with, and the current layout reads lists at
// the size of their count: there the second and third writes agree, and the first is as long.
void PictureRoundTrip(const QByteArray& Data, bool Legacy) {
    TObjectStream In;
    Fill(In, Data);
    std::unique_ptr<TVectPicture> First;
    try {
        First.reset(Legacy ? TVectPicture::Load16(In) : TVectPicture::Load(In));
    } catch (const Exception&) {
        return;
    }
    First->ResolveAfterLoad();
    TObjectStream Out1;
    First->Store(Out1);
    const QByteArray Out2 = Rewritten(Bytes(Out1));
    if (!Legacy) {
        FUZZ_CHECK(Bytes(Out1) == Out2);
        return;
    }
    FUZZ_CHECK(Bytes(Out1).size() == Out2.size());
    FUZZ_CHECK(Rewritten(Out2) == Out2);
}

void PictureOtherLayouts(const QByteArray& Data) {
    TObjectStream In;
    Fill(In, Data);
    std::unique_ptr<TVectPicture> P;
    try {
        P.reset(TVectPicture::Load(In));
    } catch (const Exception&) {
        return;
    }
    TObjectStream Ex;
    P->StoreEx(Ex);
    DrawState().ObjectCounter = 0;
    TObjectStream Compact;
    P->StoreCompact(Compact);
    TObjectStream Again;
    Fill(Again, Bytes(Compact));
    std::unique_ptr<TVectPicture> Q(TVectPicture::Load(Again));
    FUZZ_CHECK(Q->XLimit() <= 32000 && Q->YLimit() <= 32000);
}

QByteArray Bytes(const TObjectStream& S) {
    auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
    return M ? M->Bytes() : QByteArray();
}

TObjectStream* Fill(TObjectStream& S, const QByteArray& B) {
    S.Write(B.constData(), Integer(B.size()));
    S.SetPosition(0);
    return &S;
}

template <class T, class Load, class Store> void RoundTrip(const QByteArray& Data, Load L, Store W) {
    TObjectStream In;
    Fill(In, Data);
    T First;
    try {
        L(First, In);
    } catch (const Exception&) {
        return;  // a clear error is the answer to damaged bytes
    }
    TObjectStream Out1;
    W(First, Out1);
    TObjectStream Again;
    Fill(Again, Bytes(Out1));
    T Second;
    L(Second, Again);
    TObjectStream Out2;
    W(Second, Out2);
    FUZZ_CHECK(Bytes(Out1) == Bytes(Out2));
}

// Plays what a holder read into a small image in the colour mode Mode.
void PaintHolder(TGraphic* G, Integer Mode) {
    QImage Image(32, 32, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    DrawState().DrawColorMode = Mode;
    DrawState().DrawFixedColor = TColor(RGB(0, 128, 0));
    if (auto* B = dynamic_cast<TBitmap*>(G)) StretchBitmap(B, Dc, 1, 1, 30, 30);
    else PlayMetafileColored(G, Dc, 1, 1, 30, 30, Mode != 7);
    DrawState().DrawColorMode = 1;
    DeleteDC(Dc);
}

template <class T> void Holder(const QByteArray& Data) {
    RoundTrip<T>(Data, [](T& H, TObjectStream& S) { H.Load(S); }, [](T& H, TObjectStream& S) { H.Store(S); });
    TObjectStream In;
    Fill(In, Data);
    T H;
    try {
        H.Load(In);
    } catch (const Exception&) {
        return;
    }
    PaintHolder(&H, Data.isEmpty() ? 1 : Integer(Data.back()) % 9);
}

// A framed object record (rectangle, label, text, ellipse, arc: any registered class) read in the layout
// the first byte chooses, written in the current layout, read back and written again: the two writes
// agree. An object of the world's size is also hit-tested, painted and exported.
void ShapeObject(const QByteArray& Data) {
    if (Data.isEmpty()) return;
    const int Layout = uint8_t(Data[0]) % 3;
    TObjectStream In;
    Fill(In, Data.mid(1));
    std::unique_ptr<TStreamableObject> Read;
    try {
        Read.reset(Layout == 0 ? In.ReadObject() : Layout == 1 ? In.ReadObjectEx() : In.ReadObject16());
    } catch (const Exception&) {
        return;
    }
    auto* O = dynamic_cast<TGraphObject*>(Read.get());
    if (!O) return;
    TObjectStream Out1;
    Out1.WriteObject(O);
    TObjectStream Again;
    Fill(Again, Bytes(Out1));
    std::unique_ptr<TStreamableObject> Second(Again.ReadObject());
    TObjectStream Out2;
    Out2.WriteObject(Second.get());
    FUZZ_CHECK(Bytes(Out1) == Bytes(Out2));
    TRect Box;
    {
        TUpdateRegion R;
        O->AddToRegion(&R);
        Box = TRect(R.Left, R.Top, R.Right, R.Bottom);
    }
    O->DistanceTo(0, 0);
    if (Box.Right >= Box.Left) O->DistanceTo(Box.Left - 3, Integer((int64_t(Box.Top) + Box.Bottom) / 2));
    O->TouchesRect(-10, -10, 10, 10);
    QImage Image(32, 32, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    O->Paint(Dc, 1);
    O->PaintTransformed(Dc, 1, 5, 5, 0.6, 0.8);
    DeleteDC(Dc);
    TNullExportCanvas Canvas;
    O->ExportToCanvas(Canvas);
    if (Box.Right >= Box.Left) {  // mirrored at its own edges, as the mirrored copies do
        O->MirrorX(Box.Left);
        O->MirrorY(Box.Bottom);
    }
    String Hint;
    O->GetHint(Hint);
}

QByteArray Stored(TVectPicture& P) {
    TObjectStream S;
    P.Store(S);
    return Bytes(S);
}

void SelectAll(TVectPicture& P) {
    P.DeselectAll();
    std::vector<TLayer*> All = P.Layers;
    All.push_back(P.GroupLayer);
    for (TLayer* L : All)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (!L->Objects->Obj(I)->OwnerGroup) P.SelectObject(L->Objects->Obj(I), false);
}

// The kept hit boxes answer as the objects themselves do, at the corners and the middle of the extents
// and at the origin (an edit that does not count as a change shows here in every build).
void CheckHits(TVectPicture& P) {
    const TRect Ext = P.GetExtents(false);
    for (TPoint Pt : {TPoint{0, 0}, TPoint{Ext.Left, Ext.Top}, TPoint{Ext.Right, Ext.Bottom},
                      TPoint{Integer((int64_t(Ext.Left) + Ext.Right) / 2), Integer((int64_t(Ext.Top) + Ext.Bottom) / 2)}})
        for (Integer Tol : {0, 5})
            FUZZ_CHECK(P.ObjectAt(Pt.X, Pt.Y, Tol, nullptr) == P.ObjectAtUncached(Pt.X, Pt.Y, Tol, nullptr));
}

// The last step undone gives Before back, redone After, undone again Before.
void CheckStep(TVectPicture& P, const QByteArray& Before) {
    CheckHits(P);
    if (!P.CanUndo()) {
        FUZZ_CHECK(Stored(P) == Before);
        return;
    }
    const QByteArray After = Stored(P);
    P.UndoList->Undo();
    FUZZ_CHECK(Stored(P) == Before);
    CheckHits(P);
    if (!P.CanRedo()) return;
    P.RedoList->Redo();
    FUZZ_CHECK(Stored(P) == After);
    CheckHits(P);
    P.UndoList->Undo();
    FUZZ_CHECK(Stored(P) == Before);
    CheckHits(P);
}

// Selects Objs in their order.
void SelectThese(TVectPicture& P, const std::vector<TGraphObject*>& Objs) {
    P.DeselectAll();
    for (TGraphObject* O : Objs) P.SelectObject(O, true);
}

// Moves the selection as the keyboard does, with its step (none when the clamp swallows it all).
void KeyboardMove(TVectPicture& P, Integer DX, Integer DY) {
    if (!P.CanMove()) return;
    // The keys move a label whole, as its step replays it.
    for (TGraphObject* O : P.Selection)
        if (auto* L = dynamic_cast<ILabelMoveTarget*>(O)) L->SetHitPart(0);
    // The step judged by what the move did once it has ended, as the window judges it.
    TEditStep Edit;
    Edit.Begin(&P, std::vector<TGraphObject*>(P.Selection.begin(), P.Selection.end()));
    P.BeginMove();
    auto* U = new TUndoMove(Integer(P.Selection.size()));
    Edit.Open(U);
    P.ClampMoveDelta(DX, DY);
    for (TGraphObject* O : P.MovingObjects) O->OffsetBy(O->X, O->Y, DX, DY);
    // Back by what the objects moved, as the window's step takes it.
    U->DX = -P.MoveDone.X;
    U->DY = -P.MoveDone.Y;
    U->AddSelection(&P);
    P.EndMove();
    Edit.Settle();
}

// Moves the selection as the mouse does: the step recorded before the move starts (a lone label's own
// step), the way taken in two drags, the step going back by what the objects moved (none: no step).
void MouseMove(TVectPicture& P, Integer DX, Integer DY) {
    if (!P.CanMove() || P.Selection.empty() || !P.CanAddUndo()) return;
    TGraphObject* First = P.Selection.front();
    TEditStep Edit;
    Edit.Begin(&P, std::vector<TGraphObject*>(P.Selection.begin(), P.Selection.end()));
    TUndoMove* Move = nullptr;
    TUndoMoveLabel* Label = nullptr;
    if (P.Selection.size() == 1 && dynamic_cast<TLabelObject*>(First))
        Edit.Open(Label = new TUndoMoveLabel(First));
    else
        Edit.Open(Move = new TUndoMove(Integer(P.Selection.size())));
    P.BeginMove();
    TPoint At{First->X, First->Y};
    for (TPoint Way : {TPoint{DX / 2, DY / 2}, TPoint{DX - DX / 2, DY - DY / 2}}) {
        P.ClampMoveDelta(Way.X, Way.Y);
        At = TPoint{WorldSum(At.X, Way.X), WorldSum(At.Y, Way.Y)};
        for (TGraphObject* O : P.MovingObjects) O->OffsetBy(At.X, At.Y, Way.X, Way.Y);
    }
    const TPoint Back{-P.MoveDone.X, -P.MoveDone.Y};
    if (Move) {
        Move->DX = Back.X;
        Move->DY = Back.Y;
        Move->AddSelection(&P);
    } else {
        Label->DX = Back.X;
        Label->DY = Back.Y;
    }
    P.EndMove();
    Edit.Settle();
}

// Hosts moved with what hangs on them (alone, with their dependents before or after them), and the
// dependents alone, by the keyboard and by the mouse (the first few dependents also each alone): each
// move undone and redone to its bytes.
void MoveHostsAndDependents(TVectPicture& P) {
    std::vector<TGraphObject*> Hosts, Hosted;
    for (TLayer* L : P.Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            if (O->OwnerGroup) continue;
            if (O->Host) Hosted.push_back(O);
            if (O->ObjClass != okGroup && O->Dependents->Count() > 0) Hosts.push_back(O);
        }
    std::vector<TGraphObject*> Before = Hosted, After = Hosts;
    Before.insert(Before.end(), Hosts.begin(), Hosts.end());
    After.insert(After.end(), Hosted.begin(), Hosted.end());
    for (const std::vector<TGraphObject*>* Sel : {&Hosts, &Before, &After, &Hosted}) {
        if (Sel->empty()) continue;
        for (bool Mouse : {false, true}) {
            const QByteArray Start = Stored(P);
            SelectThese(P, *Sel);
            if (Mouse) MouseMove(P, -9, 13);
            else KeyboardMove(P, 11, 4);
            CheckStep(P, Start);
        }
    }
    for (size_t I = 0; I < Hosted.size() && I < 4; ++I) {
        const QByteArray Start = Stored(P);
        SelectThese(P, {Hosted[I]});
        MouseMove(P, 6, 5);
        CheckStep(P, Start);
    }
}

// Everything copied and pasted beside itself, the paste undone and redone to the bytes; then, with no
// redo list, pasted and undone (the copies freed for good) with the paste still selected and with the
// selection changed after it.
void PasteAndTakeBack(TVectPicture& P) {
    const QByteArray Start = Stored(P);
    SelectAll(P);
    if (!P.CopySelection()) return;
    const TUpdateRegion& At = GraphClipBoard()->Bounds;
    const Integer X = WorldSum(At.Left, 25), Y = WorldSum(At.Bottom, 25);
    P.PasteAt(X, Y);
    CheckStep(P, Start);
    P.EnableUndo(true, false);
    for (bool Reselect : {false, true}) {
        P.ClearUndo();
        P.PasteAt(X, Y);
        if (Reselect) SelectAll(P);
        if (!P.CanUndo()) continue;
        P.UndoList->Undo();
        FUZZ_CHECK(Stored(P) == Start);
        CheckHits(P);
    }
    P.EnableUndo(true, true);
}

// A user layer deleted as the layer table does (freed while in its drawing, its objects selected) while
// steps on both lists name them: the steps go with it; the drawing is hit-tested, written and read again.
void DeleteALayer(TVectPicture& P) {
    if (P.Layers.size() < 2) return;
    TLayer* Doomed = nullptr;
    for (TLayer* L : P.Layers)
        if (L->CanRemove() && L->Objects->Count() > 0) Doomed = L;
    if (!Doomed) return;
    SelectAll(P);
    KeyboardMove(P, 5, 5);
    SelectAll(P);
    P.DeleteSelection();
    if (P.CanUndo()) P.UndoList->Undo();
    SelectAll(P);
    FreeObject(Doomed);
    FUZZ_CHECK(!P.CanUndo() && !P.CanRedo());
    CheckHits(P);
    Rewritten(Stored(P));
}

// The handles of Obj selected alone (the selection layer's selectors).
std::vector<TSelector*> HandlesOf(TVectPicture& P, TGraphObject* Obj) {
    SelectThese(P, {Obj});
    P.UpdateSelectors();
    std::vector<TSelector*> R;
    for (Integer I = 0; I < P.SelectionLayer->Objects->Count(); ++I)
        if (auto* S = dynamic_cast<TSelector*>(P.SelectionLayer->Objects->Obj(I)); S && S->Owner == Obj) R.push_back(S);
    return R;
}

// Each handle of the first objects dragged as the window drags one (a copy of the handle dragged in two
// steps within the picture's move, the step keeping what the drag changes): undone and redone to the
// bytes.
void DragHandles(TVectPicture& P) {
    if (!P.CanAddUndo()) return;
    const std::vector<TLayer*> Layers = P.Layers;
    // Each drag stores the drawing four times: a few on large drawings.
    Integer Objects = 0;
    for (TLayer* L : Layers) Objects += L->Objects->Count();
    int Budget = Objects > 5000 ? 2 : 24;
    for (TLayer* L : Layers)
        for (Integer I = 0; I < L->Objects->Count() && Budget > 0; ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            if (O->OwnerGroup || O->ObjClass == okGroup) continue;
            const size_t N = HandlesOf(P, O).size();
            for (size_t K = 0; K < N && Budget > 0; ++K, --Budget) {
                if (L->Objects->IndexOf(O) < 0) break;
                const std::vector<TSelector*> Hs = HandlesOf(P, O);
                if (K >= Hs.size()) break;
                const QByteArray Start = Stored(P);
                const Integer Steps = P.UndoList->Count(), Redo = P.RedoList ? P.RedoList->Count() : 0;
                delete P.DragCopy;
                P.DragCopy = nullptr;
                Hs[K]->Clone(nullptr, nullptr, P.DragCopy);
                auto* Copy = static_cast<TSelector*>(P.DragCopy);
                // Judged by what the drag did once it has ended, as the window judges it.
                TEditStep Edit;
                Edit.Begin(&P, {O});
                auto* U = new TUndoMovePoint(O, Copy->Index, Copy->HandleAngle);
                U->NewX = U->DX = Copy->X;
                U->NewY = U->DY = Copy->Y;
                U->KeepShapes();
                Edit.Open(U);
                P.BeginMove();
                const TPoint From{Copy->X, Copy->Y};
                // A drag away, out and back, or a jiggle of one unit.
                static const TPoint Ways[3][2] = {{{9, -5}, {-13, 17}}, {{9, -5}, {-9, 5}}, {{1, 0}, {0, 0}}};
                const TPoint* Way = Ways[K % 3];
                Integer DX = Way[0].X, DY = Way[0].Y;
                P.ClampMoveDelta(DX, DY);
                Copy->DragBy(WorldSum(From.X, DX), WorldSum(From.Y, DY), DX, DY);
                Integer EX = Way[1].X, EY = Way[1].Y;
                P.ClampMoveDelta(EX, EY);
                if (EX != 0 || EY != 0) Copy->DragBy(WorldSum(Copy->X, EX), WorldSum(Copy->Y, EY), EX, EY);
                U->DX = From.X - Copy->X;
                U->DY = From.Y - Copy->Y;
                P.EndMove();
                Edit.Settle();
                // A step exactly when the drawing changed; one that changed nothing keeps the redo list.
                const bool Changed = Stored(P) != Start;
                FUZZ_CHECK(P.UndoList->Count() == Steps + (Changed ? 1 : 0));
                if (!Changed && P.RedoList) FUZZ_CHECK(P.RedoList->Count() == Redo);
                CheckStep(P, Start);
            }
        }
    P.DeselectAll();
}

// The drawing of Data in the current or the legacy layout, resolved, groups made as the editor makes
// them; null when it does not read.
std::unique_ptr<TVectPicture> ReadPicture(const QByteArray& Data, bool Legacy) {
    TObjectStream In;
    Fill(In, Data);
    std::unique_ptr<TVectPicture> P;
    try {
        P.reset(Legacy ? TVectPicture::Load16(In) : TVectPicture::Load(In));
    } catch (const Exception&) {
        return nullptr;
    }
    P->ResolveAfterLoad();
    MakeGroupFromSelection = MakeGroupObjectFromSelection;
    return P;
}

// A whole drawing edited as the editor does, with undo on; the first byte of Data chooses the legacy
// layout and where the operations aim.
void EditedPicture(const QByteArray& Data, bool Legacy) {
    std::unique_ptr<TVectPicture> P = ReadPicture(Data, Legacy);
    if (!P) return;
    struct TClip {
        ~TClip() { SetGraphClipBoard(nullptr); }
    } Clip;
    // Painted into a small image, hit-tested at a few points and exported.
    {
        QImage Image(64, 64, QImage::Format_RGB32);
        Image.fill(Qt::white);
        TImageTarget Target(&Image);
        HDC Dc = CreateTargetDC(&Target);
        TDrawState& St = DrawState();
        const TRect Clip = St.ClipBox;
        St.ClipBox = TRect(0, 0, 64, 64);
        St.PaintDC = Dc;
        St.LastPaintMode = -1;
        P->Paint(Dc, 1);
        P->Paint(Dc, 1e-6);
        ReleaseDrawObjects(Dc);
        St.PaintDC = nullptr;
        St.LastPaintMode = -1;
        St.ClipBox = Clip;
        DeleteDC(Dc);
    }
    const TRect Ext = P->GetExtents(false);
    CheckHits(*P);
    {
        TMetafile Emf;
        PaintDrawingToMetafile(*P, Emf, true, false, true, QStringLiteral("fuzz"));
    }
    P->EnableUndo(true, true);
    // Moved as the keyboard moves the selection, with its step.
    {
        const QByteArray Start = Stored(*P);
        SelectAll(*P);
        KeyboardMove(*P, 7, -3);
        CheckStep(*P, Start);
    }
    MoveHostsAndDependents(*P);
    DragHandles(*P);
    const QByteArray Start = Stored(*P);
    SelectAll(*P);
    P->DeleteSelection();
    CheckStep(*P, Start);
    SelectAll(*P);
    P->GroupSelection();
    CheckStep(*P, Start);
    SelectAll(*P);
    P->UnGroupSelection();
    CheckStep(*P, Start);
    SelectAll(*P);
    P->MirrorRight(0);
    CheckStep(*P, Start);
    PasteAndTakeBack(*P);
    // Whole-drawing transforms, then the drawing written and read again.
    P->MirrorObjectsX(Ext.Left);
    P->MirrorObjectsY(Ext.Bottom);
    P->OffsetObjects(3, -2);
    P->ScaleObjects(0.5);
    CheckHits(*P);
    P->ClearUndo();
    P->ClearRedo();
    Rewritten(Stored(*P));
    // The block editor's scaling both ways: refused (nothing changed) when it would leave the records'
    // range; what it makes (zero-length lines among it) moved with undo, deleted and put back.
    for (double Factor : {0.1, 10.0, 10.0, 10.0, 0.1}) {
        const QByteArray Unscaled = Stored(*P);
        if (!P->ScaleObjects(Factor)) {
            FUZZ_CHECK(Stored(*P) == Unscaled);
            continue;
        }
        FUZZ_CHECK(!P->CanUndo() && !P->CanRedo());
        CheckHits(*P);
        MoveHostsAndDependents(*P);
        DragHandles(*P);
        SelectAll(*P);
        P->DeleteSelection();
        while (P->CanUndo()) P->UndoList->Undo();
        P->ClearUndo();
        P->ClearRedo();
    }
    Rewritten(Stored(*P));
    DeleteALayer(*P);
}

// The choices an input makes beyond its drawing (which objects a selection takes, which layer, which
// grid, which edits in a chain): a small generator seeded by one byte of it, started again per choice.
class TChoices {
public:
    TChoices(uint8_t Seed, uint32_t Salt) : FState((uint32_t(Seed) + 1) * 0x9E3779B9u ^ (Salt * 0x85EBCA6Bu)) {
        if (!FState) FState = 1;
        Next();
    }
    uint32_t Next() {
        FState ^= FState << 13;
        FState ^= FState >> 17;
        FState ^= FState << 5;
        return FState;
    }
    bool Bit() { return Next() & 0x100; }
    size_t Below(size_t N) { return N ? Next() % N : 0; }

private:
    uint32_t FState;
};

// The objects a selection can take: every one that is not a group's member, user layers first, then "G".
std::vector<TGraphObject*> TopLevel(TVectPicture& P) {
    std::vector<TGraphObject*> R;
    std::vector<TLayer*> All = P.Layers;
    All.push_back(P.GroupLayer);
    for (TLayer* L : All)
        for (Integer I = 0; L && I < L->Objects->Count(); ++I)
            if (!L->Objects->Obj(I)->OwnerGroup) R.push_back(L->Objects->Obj(I));
    return R;
}

// The partial selections: some of the objects (the choices' pick, never all of them when there are two or
// more), the hosts of marks and labels without them, those without their hosts, and hosts with only some
// of what hangs on them.
std::vector<std::vector<TGraphObject*>> PartialSelections(TVectPicture& P, uint8_t Seed, uint32_t Salt) {
    const std::vector<TGraphObject*> All = TopLevel(P);
    TChoices C(Seed, Salt);
    std::vector<TGraphObject*> Some, Hosts, Hosted, HostsAndSome;
    for (TGraphObject* O : All)
        if (C.Bit()) Some.push_back(O);
    if (Some.size() == All.size() && !Some.empty()) Some.erase(Some.begin() + ptrdiff_t(C.Below(Some.size())));
    if (Some.empty() && All.size() > 1) Some.push_back(All[C.Below(All.size())]);
    for (TGraphObject* O : All) {
        if (O->Host) Hosted.push_back(O);
        if (O->ObjClass != okGroup && O->Dependents->Count() > 0) Hosts.push_back(O);
    }
    HostsAndSome = Hosts;
    for (TGraphObject* O : Hosted)
        if (C.Bit()) HostsAndSome.push_back(O);
    return {Some, Hosts, Hosted, HostsAndSome};
}

// Pastes the clipboard beside its box, as the paste tool's press does.
void PasteBeside(TVectPicture& P) {
    TGraphClipBoard* Clip = GraphClipBoard();
    if (!Clip) return;
    const TUpdateRegion& At = Clip->Bounds;
    P.PasteAt(WorldSum(At.Left, 25), WorldSum(At.Bottom, 25));
}

// Partial selections deleted, grouped, copied and pasted, cut, and cut then pasted: each step undone to
// the drawing's bytes and redone to the edited ones; the cut and the paste after it undone one after the
// other to the bytes before each, redone to the bytes after each.
void EditPartly(TVectPicture& P, uint8_t Seed) {
    using TEdit = void (*)(TVectPicture&);
    const TEdit Edits[] = {
        [](TVectPicture& Q) { Q.DeleteSelection(); },
        [](TVectPicture& Q) { Q.GroupSelection(); },
        [](TVectPicture& Q) {
            if (Q.CopySelection()) PasteBeside(Q);
        },
        [](TVectPicture& Q) { Q.CutSelection(); },
    };
    uint32_t Salt = 0;
    for (TEdit E : Edits)
        for (const std::vector<TGraphObject*>& Sel : PartialSelections(P, Seed, ++Salt)) {
            if (Sel.empty()) continue;
            const QByteArray Start = Stored(P);
            SelectThese(P, Sel);
            E(P);
            CheckStep(P, Start);
        }
    // Cut, then pasted: two steps.
    for (const std::vector<TGraphObject*>& Sel : PartialSelections(P, Seed, ++Salt)) {
        if (Sel.empty() || !P.CanAddUndo()) continue;
        P.ClearUndo();
        P.ClearRedo();
        const QByteArray Start = Stored(P);
        SelectThese(P, Sel);
        if (!P.CutSelection()) continue;
        const QByteArray Cut = Stored(P);
        const bool CutStep = P.CanUndo();
        if (!CutStep) FUZZ_CHECK(Cut == Start);
        const Integer Steps = P.UndoList->Count();
        PasteBeside(P);
        if (P.UndoList->Count() == Steps) {
            FUZZ_CHECK(Stored(P) == Cut);
        } else {
            const QByteArray Pasted = Stored(P);
            P.UndoList->Undo();
            FUZZ_CHECK(Stored(P) == Cut);
            if (CutStep) {
                P.UndoList->Undo();
                FUZZ_CHECK(Stored(P) == Start);
                P.RedoList->Redo();
                FUZZ_CHECK(Stored(P) == Cut);
            }
            P.RedoList->Redo();
            FUZZ_CHECK(Stored(P) == Pasted);
            CheckHits(P);
        }
        while (P.CanUndo()) P.UndoList->Undo();
        FUZZ_CHECK(Stored(P) == Start);
        CheckHits(P);
    }
    P.ClearUndo();
    P.ClearRedo();
}

// Every mirrored copy the editor offers (left, right, top, bottom) of everything and of some of it, on the
// grid the choices give (none, one unit, the snap steps 5 and 10): each undone and redone to the bytes.
void MirrorEveryWay(TVectPicture& P, uint8_t Seed) {
    using TMirror = void (TVectPicture::*)(Integer);
    const TMirror Mirrors[] = {&TVectPicture::MirrorLeft, &TVectPicture::MirrorRight, &TVectPicture::MirrorTop,
                               &TVectPicture::MirrorBottom};
    const Integer Grids[] = {0, 1, 5, 10};
    TChoices C(Seed, 101);
    for (TMirror M : Mirrors)
        for (bool Whole : {true, false}) {
            std::vector<TGraphObject*> Sel = Whole ? TopLevel(P) : PartialSelections(P, Seed, 102 + C.Below(50))[0];
            if (Sel.empty()) continue;
            const QByteArray Start = Stored(P);
            SelectThese(P, Sel);
            (P.*M)(Grids[C.Below(4)]);
            CheckStep(P, Start);
        }
}

// The user layers a layer edit may take: every one but those the records made fixed ("0" may take objects).
std::vector<TLayer*> UserLayers(TVectPicture& P) {
    std::vector<TLayer*> R;
    for (TLayer* L : P.Layers)
        if (L->CanRemove() || L->Id == 0) R.push_back(L);
    return R;
}

// Objects moved to another layer as the editor's layer command does (a step of its own, whose undo gives
// back the bytes before it), between a step and its undo: the step undone, redone and undone again agrees
// with itself, the drawing reads back as it
// is written, and a step after the layer change undoes to the bytes it left. Then layers frozen or hidden
// between an edit and its undo: the undo gives the bytes of the drawing before the edit with that layer so
// (a hidden layer also for the redo), and the layer thawed or shown again the bytes before the edit. The
// layer is one an edited object lies on, or any user layer.
void LayersBetweenEditAndUndo(TVectPicture& P, uint8_t Seed) {
    const std::vector<TLayer*> Targets = UserLayers(P);
    if (Targets.empty() || !P.CanAddUndo()) return;
    TChoices C(Seed, 201);
    TLayer* const WasActive = P.ActiveLayer;
    for (int Round = 0; Round < 2; ++Round) {
        std::vector<TGraphObject*> Sel = PartialSelections(P, Seed, 202 + Round)[C.Below(4)];
        if (Sel.empty()) Sel = TopLevel(P);
        if (Sel.empty()) break;
        P.ClearUndo();
        P.ClearRedo();
        SelectThese(P, Sel);
        if (C.Bit()) KeyboardMove(P, 5, 5);
        else MouseMove(P, -7, 3);
        TLayer* Target = Targets[C.Below(Targets.size())];
        P.SetActiveLayer(Target);
        SelectThese(P, Sel);
        const QByteArray BeforeLayer = Stored(P);
        const Integer Steps = P.UndoList->Count();
        P.MoveSelectionToCurLayer();
        const QByteArray Moved = Stored(P);
        // The layer command's own step exactly when it moved anything; its undo gives back the bytes.
        FUZZ_CHECK(P.UndoList->Count() == Steps + (Moved != BeforeLayer ? 1 : 0));
        CheckHits(P);
        Rewritten(Moved);
        if (P.CanUndo()) {
            P.UndoList->Undo();
            const QByteArray Undone = Stored(P);
            if (Moved != BeforeLayer) FUZZ_CHECK(Undone == BeforeLayer);
            CheckHits(P);
            P.RedoList->Redo();
            FUZZ_CHECK(Stored(P) == Moved);
            P.UndoList->Undo();
            FUZZ_CHECK(Stored(P) == Undone);
            Rewritten(Undone);
        }
        const QByteArray Start = Stored(P);
        SelectAll(P);
        KeyboardMove(P, -3, 6);
        CheckStep(P, Start);
    }
    P.SetActiveLayer(WasActive);
    // Frozen or hidden between an edit and its undo.
    using TEdit = void (*)(TVectPicture&);
    const TEdit Edits[] = {
        [](TVectPicture& Q) { KeyboardMove(Q, 4, -6); },
        [](TVectPicture& Q) { Q.DeleteSelection(); },
        [](TVectPicture& Q) { Q.GroupSelection(); },
        [](TVectPicture& Q) {
            if (Q.CopySelection()) PasteBeside(Q);
        },
        [](TVectPicture& Q) { Q.MirrorBottom(5); },
    };
    for (bool Hide : {false, true})
        for (TEdit E : Edits) {
            std::vector<TGraphObject*> Sel = PartialSelections(P, Seed, 210 + C.Below(50))[C.Below(4)];
            if (Sel.empty()) Sel = TopLevel(P);
            // The layer of an edited object, or any.
            TLayer* L = Targets[C.Below(Targets.size())];
            if (!Sel.empty() && C.Bit()) {
                TLayer* Own = Sel[C.Below(Sel.size())]->Layer;
                if (std::find(Targets.begin(), Targets.end(), Own) != Targets.end()) L = Own;
            }
            auto Flip = [&] {
                if (Hide) L->SetVisible(!L->Visible());
                else L->SetFrozen(!L->Frozen());
            };
            P.ClearUndo();
            P.ClearRedo();
            const QByteArray Start = Stored(P);
            Flip();
            const QByteArray StartFlipped = Stored(P);
            Flip();
            SelectThese(P, Sel);
            E(P);
            if (!P.CanUndo()) {
                FUZZ_CHECK(Stored(P) == Start);
                continue;
            }
            const QByteArray After = Stored(P);
            Flip();
            const QByteArray AfterFlipped = Stored(P);
            P.UndoList->Undo();
            FUZZ_CHECK(Stored(P) == StartFlipped);
            CheckHits(P);
            if (Hide && P.CanRedo()) {
                P.RedoList->Redo();
                FUZZ_CHECK(Stored(P) == AfterFlipped);
                P.UndoList->Undo();
                FUZZ_CHECK(Stored(P) == StartFlipped);
            }
            Flip();
            FUZZ_CHECK(Stored(P) == Start);
            if (P.CanRedo()) {
                P.RedoList->Redo();
                FUZZ_CHECK(Stored(P) == After);
                P.UndoList->Undo();
                FUZZ_CHECK(Stored(P) == Start);
            }
            CheckHits(P);
        }
    P.ClearUndo();
    P.ClearRedo();
}

// Chains of steps: edits the choices pick, one after another, then every step undone back to the first
// bytes (each undo giving the bytes before its edit), every one redone to the last, then undone part way
// and a new edit made, which drops the redo list; undone from there to the first bytes again.
void UndoChains(TVectPicture& P, uint8_t Seed) {
    if (!P.CanAddUndo()) return;
    using TEdit = void (*)(TVectPicture&);
    const TEdit Edits[] = {
        [](TVectPicture& Q) { KeyboardMove(Q, 6, 2); },
        [](TVectPicture& Q) { MouseMove(Q, -5, 9); },
        [](TVectPicture& Q) { Q.DeleteSelection(); },
        [](TVectPicture& Q) { Q.GroupSelection(); },
        [](TVectPicture& Q) { Q.UnGroupSelection(); },
        [](TVectPicture& Q) { Q.MirrorLeft(0); },
        [](TVectPicture& Q) { Q.MirrorTop(10); },
        [](TVectPicture& Q) {
            if (Q.CopySelection()) PasteBeside(Q);
        },
        [](TVectPicture& Q) { Q.CutSelection(); },
    };
    TChoices C(Seed, 301);
    P.ClearUndo();
    P.ClearRedo();
    std::vector<QByteArray> States{Stored(P)};
    std::vector<Integer> Added;
    // Everything, or one of the partial selections that holds something; a deletion or a cut takes a
    // part only, so that the chain goes on with objects.
    auto Edit = [&](size_t K) {
        std::vector<std::vector<TGraphObject*>> Sels;
        for (std::vector<TGraphObject*>& S : PartialSelections(P, Seed, 302 + C.Below(50)))
            if (!S.empty()) Sels.push_back(std::move(S));
        if (K != 2 && K != 8) Sels.push_back(TopLevel(P));
        const std::vector<TGraphObject*> Sel = Sels.empty() ? std::vector<TGraphObject*>() : Sels[C.Below(Sels.size())];
        const Integer Before = P.UndoList->Count();
        const QByteArray Was = Stored(P);
        SelectThese(P, Sel);
        Edits[K](P);
        CheckHits(P);
        const Integer N = P.UndoList->Count() - Before;
        FUZZ_CHECK(N >= 0);
        if (N == 0) {
            FUZZ_CHECK(Stored(P) == Was);
            return false;
        }
        Added.push_back(N);
        States.push_back(Stored(P));
        return true;
    };
    const size_t Length = 3 + C.Below(4);
    for (size_t I = 0; I < Length; ++I) Edit(C.Below(std::size(Edits)));
    auto UndoOne = [&](size_t I) {
        for (Integer K = 0; K < Added[I - 1]; ++K) P.UndoList->Undo();
        FUZZ_CHECK(Stored(P) == States[I - 1]);
    };
    auto RedoOne = [&](size_t I) {
        for (Integer K = 0; K < Added[I - 1]; ++K) P.RedoList->Redo();
        FUZZ_CHECK(Stored(P) == States[I]);
    };
    for (size_t I = Added.size(); I > 0; --I) UndoOne(I);
    FUZZ_CHECK(!P.CanUndo());
    for (size_t I = 1; I <= Added.size(); ++I) RedoOne(I);
    FUZZ_CHECK(!P.CanRedo());
    CheckHits(P);
    // Part way back, then a new edit.
    const size_t Keep = C.Below(Added.size() + 1);
    for (size_t I = Added.size(); I > Keep; --I) UndoOne(I);
    Added.resize(Keep);
    States.resize(Keep + 1);
    if (Edit(C.Below(std::size(Edits)))) FUZZ_CHECK(!P.CanRedo());
    for (size_t I = Added.size(); I > 0; --I) UndoOne(I);
    FUZZ_CHECK(Stored(P) == States[0]);
    CheckHits(P);
    P.ClearUndo();
    P.ClearRedo();
}

// A whole drawing edited partly: its first byte makes the choices, the rest is the drawing in the current
// or the legacy layout.
void EditedPicturePartly(const QByteArray& Data, bool Legacy) {
    if (Data.isEmpty()) return;
    const uint8_t Seed = uint8_t(Data[0]);
    std::unique_ptr<TVectPicture> P = ReadPicture(Data.mid(1), Legacy);
    if (!P) return;
    struct TClip {
        ~TClip() { SetGraphClipBoard(nullptr); }
    } Clip;
    P->EnableUndo(true, true);
    CheckHits(*P);
    EditPartly(*P, Seed);
    MirrorEveryWay(*P, Seed);
    LayersBetweenEditAndUndo(*P, Seed);
    UndoChains(*P, Seed);
    Rewritten(Stored(*P));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const QByteArray Rest = FuzzBytes(Data + 1, Size - 1);
    try {
        switch (Data[0] % 16) {
        case 0:
            RoundTrip<TLayer>(Rest, [](TLayer& L, TObjectStream& S) { L.Load(S); },
                              [](TLayer& L, TObjectStream& S) { L.Store(S); });
            break;
        case 1: {
            TObjectStream S;
            Fill(S, Rest);
            TLayer L;
            L.Load16(S);
            TObjectStream Out;
            L.Store(Out);
            break;
        }
        case 2:
            RoundTrip<TGraphObject>(Rest, [](TGraphObject& O, TObjectStream& S) { O.Load(S); },
                                    [](TGraphObject& O, TObjectStream& S) { O.Store(S); });
            break;
        case 3: {
            TObjectStream S;
            Fill(S, Rest);
            TGraphObject O;
            O.Load16(S);
            break;
        }
        case 4:
            RoundTrip<TPenFontBrush>(Rest, [](TPenFontBrush& P, TObjectStream& S) { P.Load(S); },
                                     [](TPenFontBrush& P, TObjectStream& S) { P.Store(S); });
            break;
        case 6: PictureRoundTrip(Rest, false); break;
        case 7: PictureRoundTrip(Rest, true); break;
        case 8: PictureOtherLayouts(Rest); break;
        case 9: Holder<TNewMetaFile>(Rest); break;
        case 11: ShapeObject(Rest); break;
        case 10: Holder<TNewBitmap>(Rest); break;
        case 12: EditedPicture(Rest, false); break;
        case 13: EditedPicture(Rest, true); break;
        case 14: EditedPicturePartly(Rest, false); break;
        case 15: EditedPicturePartly(Rest, true); break;
        default:
            RoundTrip<TView>(Rest, [](TView& V, TObjectStream& S) { V.Load(S); },
                             [](TView& V, TObjectStream& S) { V.Store(S); });
            break;
        }
    } catch (const Exception&) {
    }
    return 0;
}
