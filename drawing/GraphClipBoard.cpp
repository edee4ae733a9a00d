#include "drawing/GraphClipBoard.h"

#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/LineObjects.h"
#include "drawing/Undo.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/tools/Messages.h"

#include <cmath>

IMPLEMENT_CLASS(TGraphClipBoard, TObject)

TGraphClipBoard* GraphClipBoard() { return static_cast<TGraphClipBoard*>(DrawState().GraphClipBoard); }

void SetGraphClipBoard(TGraphClipBoard* Clip) {
    TObject*& Held = DrawState().GraphClipBoard;
    if (Held == Clip) return;
    delete Held;
    Held = Clip;
}

namespace {
Integer SnapTo(Integer V, Integer Origin, Integer Step) {
    return Integer(Origin + Step * std::nearbyint((double(V) - Origin) / Step));
}

// The origin of the vertical grid: the zero position, 0 when the drawing has none.
Integer OriginY(const TVectPicture* P) { return P->ZeroPosY == EmptyInt ? 0 : P->ZeroPosY; }

// The picture's user layers in a collection that Clone can extend by name; the layers it adds join the
// picture when the scope ends. The collection never owns the layers. The group layer comes last: a
// record may put other objects on "G", and their copies go there too (after a user layer of that
// name) instead of making a user layer "G" that the undo of the paste would leave behind.
class TPasteLayers {
public:
    explicit TPasteLayers(TVectPicture* P) : FPicture(P), FList(Integer(P->Layers.size()) + 2) {
        for (TLayer* L : P->Layers) FList.Insert(L);
        if (P->GroupLayer) FList.Insert(P->GroupLayer);
    }
    ~TPasteLayers() { FList.DeleteAll(); }
    TObjectCollection* List() { return &FList; }
    // Adds the layers Clone made; the ones Clone made that are already in the picture stay.
    void Adopt() {
        for (TObject* O : FList) {
            auto* L = static_cast<TLayer*>(O);
            if (L == FPicture->GroupLayer) continue;
            if (std::find(FPicture->Layers.begin(), FPicture->Layers.end(), L) == FPicture->Layers.end())
                FPicture->AddLayer(L);
        }
    }

private:
    TVectPicture* FPicture;
    TObjectCollection FList;
};

void AddRegion(TUpdateRegion& R, TGraphObject* O) {
    TUpdateRegion A;
    O->AddToRegion(&A);
    if (!A.IsEmpty()) R.AddRect(A.Left, A.Top, A.Right, A.Bottom);
}
}  // namespace

TGraphClipBoard::TGraphClipBoard() : GroupCopy(new TLayer()), LayerCopies(10) {
    GroupCopy->SetName(QStringLiteral("G"));
    if (TGlobalDrawConfig* C = GlobalDrawConfig()) GroupCopy->PenColor = C->GroupFrameColor;
}

TGraphClipBoard::~TGraphClipBoard() {
    // The groups first: they let go of their members, which are still there.
    delete GroupCopy;
    LayerCopies.FreeAll();
}

template <class F> void TGraphClipBoard::ForEachCopy(F&& Fn) {
    for (TObject* O : LayerCopies) {
        auto* L = static_cast<TLayer*>(O);
        for (Integer I = 0; I < L->Objects->Count(); ++I) Fn(L->Objects->Obj(I));
    }
    for (Integer I = 0; I < GroupCopy->Objects->Count(); ++I) Fn(GroupCopy->Objects->Obj(I));
}

void TGraphClipBoard::CopyFrom(TVectPicture* Picture) {
    Bounds.Clear();
    std::vector<TGraphObject*> Sel = Picture->Selection;
    for (TGraphObject* O : Sel) {
        if (O->OwnerGroup) continue;
        TGraphObject* Copy = nullptr;
        O->StateFlags |= 0x8;
        try {
            O->Clone(&LayerCopies, GroupCopy, Copy);
        } catch (...) {
            O->StateFlags &= ~Cardinal(0x8);
            throw;
        }
        O->StateFlags &= ~Cardinal(0x8);
        if (Copy) AddRegion(Bounds, Copy);
    }
    // Clone gives a new layer copy the picture of its reference layer: the copies belong to no drawing.
    for (TObject* O : LayerCopies) static_cast<TLayer*>(O)->Picture = nullptr;
    RawBounds.Left = Bounds.Left;
    RawBounds.Top = Bounds.Top;
    RawBounds.Right = Bounds.Right;
    RawBounds.Bottom = Bounds.Bottom;
    if (Bounds.IsEmpty()) return;
    IDrawWindow* W = nullptr;
    if (TGlobalDrawConfig* C = GlobalDrawConfig()) W = C->ActiveWindow;
    if (!W) W = FindOtherDrawWnd(Picture->Windows, nullptr);
    if (!W) return;
    const Integer S = W->Snap();
    if (S <= 1 || !W->SnapOn()) return;
    const Integer OX = Picture->ZeroPosX, OY = OriginY(Picture);
    Integer V = SnapTo(Bounds.Left, OX, S);
    if (V > Bounds.Left) V -= S;
    Bounds.Left = V;
    V = SnapTo(Bounds.Right, OX, S);
    if (V < Bounds.Right) V += S;
    Bounds.Right = V;
    V = SnapTo(Bounds.Top, OY, S);
    if (V > Bounds.Top) V -= S;
    Bounds.Top = V;
    V = SnapTo(Bounds.Bottom, OY, S);
    if (V < Bounds.Bottom) V += S;
    Bounds.Bottom = V;
}

void TGraphClipBoard::PasteTo(TVectPicture* Picture, bool AddToPrevious) {
    TDrawState& St = DrawState();
    St.LayersAddedByClone = false;
    if (LayerCopies.Count() > 0) Picture->DeselectAll(nullptr);
    St.CurrentUndoPaste = nullptr;
    if (Picture->CanAddUndo()) {
        TUndoPaste* U = Picture->NewUndoPaste(50);
        // Opened with the redo list and the older steps kept: a paste that pastes nothing changes
        // nothing (TEnd below).
        if (AddToPrevious)
            Picture->UndoList->AddSubItem(U);
        else
            Picture->UndoList->Open(U);
        St.CurrentUndoPaste = U;
    }
    St.PasteRefused = false;
    Pasted = 0;
    Picture->BeginMulSelect();
    TPasteLayers Targets(Picture);
    auto PasteOne = [&](TGraphObject* Src) {
        TGraphObject* Copy = nullptr;
        {
            TFlagScope Sup(St.PaintingSuppressed, true);
            Src->StateFlags |= 0x10;
            try {
                Src->Clone(Targets.List(), Picture->GroupLayer, Copy);
            } catch (...) {
                Src->StateFlags &= ~Cardinal(0x10);
                throw;
            }
            Src->StateFlags &= ~Cardinal(0x10);
            Targets.Adopt();
        }
        if (!Copy) return;
        // A copy that would delete itself at the end of its move (a zero-length line, an empty rectangle)
        // is no copy: freed at once, with no step, so that a paste of only such changes nothing.
        if (auto* L = dynamic_cast<TLineObject*>(Copy); L && L->DeletesItselfAtEndMove()) {
            Picture->DeleteObject(Copy, false, false, false);
            return;
        }
        ++Pasted;
        // A paste into a drawing without undo records nothing.
        if (St.CurrentUndoPaste) St.CurrentUndoPaste->Objects.push_back(Copy);
        Copy->MoveBy(PasteDX, PasteDY);
        // A copy may delete itself at the end of its move (a zero-length line): freed at once in a
        // drawing without undo, it must not be read again.
        St.LastDeletedObject = nullptr;
        Copy->EndMove();
        if (St.LastDeletedObject == Copy) return;
        if (Src->StateFlags & 0x2) {
            Copy->SetPaintMode(pmNormal);
        } else {
            Copy->PaintMode = pmNormal;
            Picture->SelectObject(Copy, false);
        }
    };
    struct TEnd {
        TVectPicture* P;
        const TGraphClipBoard* Clip;
        bool Merged;
        ~TEnd() {
            TDrawState& S = DrawState();
            if (S.PasteRefused) ShowError(20104);
            S.PasteRefused = false;
            // Nothing pasted (every layer refused, every copy came to nothing): no step for a paste that
            // changed nothing, and the redo list as it was; something pasted: the redo list goes.
            TUndoPaste* U = S.CurrentUndoPaste;
            if (U && !Merged && P->UndoList) {
                if (!Clip->Pasted) {
                    if (P->UndoList->Last() == U) P->UndoList->AtFree(P->UndoList->Count() - 1);
                } else {
                    P->ClearRedo();
                    P->UndoList->TrimOlder();
                }
            }
            S.CurrentUndoPaste = nullptr;
            P->EndMulSelect();
        }
    } End{Picture, this, AddToPrevious};
    for (TObject* O : LayerCopies) {
        auto* L = static_cast<TLayer*>(O);
        L->SetFrozen(false);
        TLayer* Target = Picture->FindLayer(L->GetName());
        if (Target && Target->Frozen() && L->Objects->Count() > 0) {
            ShowErrorFmt(20105, {Target->GetName()});
            continue;
        }
        std::vector<TGraphObject*> Objs;
        for (Integer I = 0; I < L->Objects->Count(); ++I) Objs.push_back(L->Objects->Obj(I));
        for (TGraphObject* Src : Objs) {
            if (!Picture->CanPasteObject(Src)) {
                St.PasteRefused = true;
                continue;
            }
            if (Src->OwnerGroup) continue;
            PasteOne(Src);
        }
    }
    std::vector<TGraphObject*> Groups;
    for (Integer I = 0; I < GroupCopy->Objects->Count(); ++I) Groups.push_back(GroupCopy->Objects->Obj(I));
    for (TGraphObject* G : Groups) {
        if (G->OwnerGroup) continue;
        TFlagScope Sel(St.Selecting, true);
        PasteOne(G);
    }
}

TRect TGraphClipBoard::Reach() {
    TUpdateRegion R;
    TFlagScope OwnAreas(DrawState().IncludeDependentsInRegion, false);
    ForEachCopy([&](TGraphObject* O) {
        R.AddPoint(O->X, O->Y);
        O->AddToRegion(&R);
    });
    return R.IsEmpty() ? TRect{0, 0, -1, -1} : TRect{R.Left, R.Top, R.Right, R.Bottom};
}

void TGraphClipBoard::OffsetBy(Integer DX, Integer DY) {
    ForEachCopy([&](TGraphObject* O) {
        O->X += DX;
        O->Y += DY;
    });
    for (TUpdateRegion* R : {&Bounds, &RawBounds}) {
        R->Left += DX;
        R->Right += DX;
        R->Top += DY;
        R->Bottom += DY;
    }
}

// Edge: 0 left, 1 right, 2 top, 3 bottom.
bool TGraphClipBoard::Mirror(int Edge, Integer GridOrigin, Integer Grid) {
    // Objects without an area give no edge to mirror at.
    if (RawBounds.IsEmpty() || Bounds.IsEmpty()) return false;
    const Integer L = RawBounds.Left, T = RawBounds.Top, R = RawBounds.Right, B = RawBounds.Bottom;
    const Integer Off = DrawState().WorldOffset;
    bool Refused = false;
    Integer A = 0, Empty = 0;
    switch (Edge) {
    case 0: Refused = 2 * int64_t(L) - R <= -Off; A = L; Empty = L == R ? -10 : 0; break;
    case 1: Refused = 2 * int64_t(R) - L >= Off; A = R; Empty = L == R ? 10 : 0; break;
    case 2: Refused = 2 * int64_t(T) - B <= -Off; A = T; Empty = T == B ? -10 : 0; break;
    default: Refused = 2 * int64_t(B) - T >= Off; A = B; Empty = T == B ? 10 : 0; break;
    }
    if (Refused) {
        ShowError(20127);
        return false;
    }
    A += Empty;
    Integer C = 0;
    if (Grid >= 2) {
        const Integer A2 = SnapTo(A, GridOrigin, Grid);
        if (Edge == 0 || Edge == 2) {
            if (A < A2) C = -Grid;
        } else if (A2 < A) {
            C = Grid;
        }
        A = A2;
    }
    const bool Horizontal = Edge < 2;
    ForEachCopy([&](TGraphObject* O) {
        if (Horizontal)
            O->MirrorX(A);
        else
            O->MirrorY(A);
    });
    for (TUpdateRegion* Box : {&Bounds, &RawBounds}) {
        const Integer BL = Box->Left, BT = Box->Top, BR = Box->Right, BB = Box->Bottom;
        switch (Edge) {
        case 0: Box->Left = 2 * BL - BR; Box->Right = BL; break;
        case 1: Box->Left = BR; Box->Right = 2 * BR - BL; break;
        case 2: Box->Top = 2 * BT - BB; Box->Bottom = BT; break;
        default: Box->Top = BB; Box->Bottom = 2 * BB - BT; break;
        }
    }
    if (C != 0) {
        if (Horizontal)
            OffsetBy(C, 0);
        else
            OffsetBy(0, C);
    }
    return true;
}

bool TGraphClipBoard::MirrorLeft(Integer GridOrigin, Integer Grid) { return Mirror(0, GridOrigin, Grid); }
bool TGraphClipBoard::MirrorRight(Integer GridOrigin, Integer Grid) { return Mirror(1, GridOrigin, Grid); }
bool TGraphClipBoard::MirrorTop(Integer GridOrigin, Integer Grid) { return Mirror(2, GridOrigin, Grid); }
bool TGraphClipBoard::MirrorBottom(Integer GridOrigin, Integer Grid) { return Mirror(3, GridOrigin, Grid); }
