// The drawing's list of labels to connect, and connectors wiped one by one while a small selection is
// deleted.
#include "ShapeTestSupport.h"

#include "drawing/LabelObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/config/DrawConfig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A window that remembers which objects it painted.
struct TRecordingWindow : TTestWindow {
    std::vector<TGraphObject*> Painted;
    void PaintObject(TGraphObject* Obj) override {
        Painted.push_back(Obj);
        TTestWindow::PaintObject(Obj);
    }
    bool PaintedObject(TGraphObject* Obj) const { return std::count(Painted.begin(), Painted.end(), Obj) > 0; }
};

bool Pending(TVectPicture* P, TGraphObject* O) {
    return std::count(P->PendingConnections.begin(), P->PendingConnections.end(), O) > 0;
}

// A label without host that is moved finds its element when the move ends: the label joins the
// picture's list at its end of the move, and the picture resolves the list.
TEST(LabelList, AMovedLabelFindsItsElementWhenTheMoveEnds) {
    TPictureFixture F;
    auto* Host = new TRectangleObject(0, 0, 50, 50);
    F.Base->AddObject(Host);
    auto* L = new TLabelObject(60, 25, 90, 10);
    F.A->AddObject(L);
    int Asked = 0;
    F.Picture->OnGetConnectedToObjectForObject = [&](TVectPicture*, TGraphObject* O, Integer X, Integer Y,
                                                     TGraphObject*& Found) {
        ++Asked;
        EXPECT_EQ(O, L);
        Found = X <= 50 && Y <= 50 ? Host : nullptr;
    };
    F.Picture->SelectObject(L, false);
    F.Picture->BeginMove();
    L->Part = 1;  // the leader was grabbed: the whole label moves
    L->DragBy(0, 0, -10, 0);
    F.Picture->EndMove();
    EXPECT_GE(Asked, 1);
    EXPECT_EQ(L->Host, Host);
    EXPECT_TRUE(Host->IsDependent(L));
    EXPECT_TRUE(F.Picture->PendingConnections.empty());
}

TEST(LabelList, JoinedOnceLeftOnUnlinkAndNoneInAResultsPicture) {
    TPictureFixture F;
    auto* L = new TLabelObject(60, 25, 90, 10);
    auto* T = new TTextLabelObject(10, 10, 40, 0);
    F.A->AddObject(L);
    F.A->AddObject(T);
    L->EndMove();
    L->EndMove();
    T->EndMove();
    EXPECT_EQ(F.Picture->PendingConnections.size(), 2u);
    EXPECT_EQ(std::count(F.Picture->PendingConnections.begin(), F.Picture->PendingConnections.end(), L), 1);
    // A label taken out of the drawing leaves the list: a later resolve must not reach it.
    L->Unlink();
    EXPECT_FALSE(Pending(F.Picture, L));
    EXPECT_TRUE(Pending(F.Picture, T));
    delete L;
    F.Picture->ResolveConnections();
    EXPECT_TRUE(F.Picture->PendingConnections.empty());

    F.Picture->ResultPicture = true;
    T->EndMove();
    EXPECT_TRUE(F.Picture->PendingConnections.empty());
}

// A connector asked to wipe itself while a small selection is deleted takes paint mode 2 and is painted
// (wiped) in every window at once, even though painting is suppressed meanwhile.
TEST(ConnectorErase, WipedAtOnceWhileASmallSelectionIsDeleted) {
    TPictureFixture F;
    TRecordingWindow W;
    F.Picture->AddWindow(&W);
    auto* C = new TConnector();
    C->X = 30;
    C->Y = 30;
    F.Picture->ConnectorLayer->AddObject(C);
    // A shape that, when it is taken out of the drawing, wipes the connector it holds.
    static bool SawByObject;
    SawByObject = false;
    struct THolder : TTestShape {
        using TTestShape::TTestShape;
        TConnector* Joined = nullptr;
        bool CanDelete() override {
            if (DrawState().PaintingSuppressed && Joined) {
                SawByObject = GetPicture()->ErasingObjectByObject;
                Joined->HideInRegion(nullptr);
            }
            return TTestShape::CanDelete();
        }
    };
    auto* S = new THolder(20, 20, 20, 20);
    S->Joined = C;
    F.A->AddObject(S);
    F.Picture->SelectObject(S, false);
    F.Picture->DeleteSelection();
    EXPECT_TRUE(SawByObject);
    EXPECT_EQ(C->PaintMode, pmErased);
    EXPECT_TRUE(W.PaintedObject(C));
    EXPECT_FALSE(F.Picture->ErasingObjectByObject);
    F.Picture->RemoveWindow(&W);
}

TEST(ConnectorErase, NotAtOnceInABatchNorWhileRedrawsAreSuppressed) {
    TPictureFixture F;
    TRecordingWindow W;
    F.Picture->AddWindow(&W);
    auto* C = new TConnector();
    F.Picture->ConnectorLayer->AddObject(C);
    TDrawState& St = DrawState();
    {
        TFlagScope Sup(St.PaintingSuppressed, true);
        TFlagScope ByObject(F.Picture->ErasingObjectByObject, true);
        TFlagScope NoRedraw(St.RedrawSuppressed, true);
        C->HideInRegion(nullptr);
        EXPECT_EQ(C->PaintMode, pmErased);
        EXPECT_FALSE(W.PaintedObject(C));
    }
    C->PaintMode = pmNormal;
    {
        // Outside such a deletion a suppressed paint leaves the connector as it is.
        TFlagScope Sup(St.PaintingSuppressed, true);
        C->HideInRegion(nullptr);
        EXPECT_EQ(C->PaintMode, pmNormal);
        EXPECT_FALSE(W.PaintedObject(C));
    }
    // A large selection is a batch: no object is wiped one by one.
    TGlobalDrawConfig* Cfg = GlobalDrawConfig();
    const Integer Saved = Cfg->StartInvalidateNo;
    Cfg->StartInvalidateNo = 2;
    bool Seen = true;
    struct TWatch : TTestShape {
        using TTestShape::TTestShape;
        bool* Seen = nullptr;
        bool CanDelete() override {
            if (TVectPicture* P = GetPicture()) *Seen = P->ErasingObjectByObject;
            return TTestShape::CanDelete();
        }
    };
    auto* A = new TWatch(0, 0, 5, 5);
    auto* B = new TWatch(10, 0, 5, 5);
    A->Seen = B->Seen = &Seen;
    F.A->AddObject(A);
    F.A->AddObject(B);
    F.Picture->SelectObject(A, false);
    F.Picture->SelectObject(B, true);
    F.Picture->DeleteSelection();
    Cfg->StartInvalidateNo = Saved;
    EXPECT_FALSE(Seen);
    F.Picture->RemoveWindow(&W);
}

// A connector freed while a deletion collects its region wipes itself at once and adds its square; one
// already wiped does neither.
TEST(ConnectorErase, FreedWhileARegionIsCollectedWipesItself) {
    TPictureFixture F;
    TRecordingWindow W;
    F.Picture->AddWindow(&W);
    TDrawState& St = DrawState();
    TGlobalDrawConfig* Cfg = GlobalDrawConfig();
    auto* C = new TConnector();
    C->X = 40;
    C->Y = 50;
    F.Picture->ConnectorLayer->AddObject(C);
    auto* Wiped = new TConnector();
    Wiped->X = 90;
    Wiped->Y = 90;
    Wiped->PaintMode = pmErased;
    F.Picture->ConnectorLayer->AddObject(Wiped);
    TUpdateRegion Pending;
    {
        TFlagScope Sup(St.PaintingSuppressed, true);
        St.PendingUpdateRegion = &Pending;
        TGraphObject* Seen = C;
        FreeObject(C);
        EXPECT_TRUE(W.PaintedObject(Seen));
        EXPECT_TRUE(St.PaintingSuppressed);  // back as it was
        FreeObject(Wiped);
        St.PendingUpdateRegion = nullptr;
    }
    EXPECT_EQ(W.Painted.size(), 1u);
    const Integer H = Cfg->ConSize + 1;
    EXPECT_EQ(Pending.Left, 40 - H);
    EXPECT_EQ(Pending.Bottom, 50 + H);
    EXPECT_EQ(F.Picture->ConnectorLayer->Objects->Count(), 0);
    F.Picture->RemoveWindow(&W);
}

}  // namespace
