/*
 * Support code for tests of drawing objects, in three strands. One paints an object into a white
 * image and reads pixels back by world coordinates. Another turns drawings or single objects into
 * bytes and back, so that states can be compared exactly. The last drives the undo and redo lists
 * and compares those bytes after each move. The painting part works through the shared DrawState,
 * and puts back the PaintDC it found there.
 */
#include "MiscObjectsSupport.h"

#include "drawing/DrawAttrs.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"

#include <gtest/gtest.h>

TObjectImage::TObjectImage(int W, int H, int Zoom, TPoint Origin)
    : Image(W, H, QImage::Format_RGB32), FZoom(Zoom), FOrigin(Origin) {
    Image.fill(Qt::white);
    FTarget = std::make_unique<TImageTarget>(&Image);
    Dc = CreateTargetDC(FTarget.get());
    if (Zoom != 1) {
        // The extents set a scale only in a scalable mapping mode. With Zoom 4 and Origin (10,
        // 20), world point (12, 21) lands on pixel (8, 4), the same sum that At does.
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, 1, 1, nullptr);
        SetViewportExtEx(Dc, Zoom, Zoom, nullptr);
    }
    SetWindowOrgEx(Dc, Origin.X, Origin.Y, nullptr);
}

TObjectImage::~TObjectImage() { DeleteDC(Dc); }

void TObjectImage::Paint(TGraphObject* Obj) {
    TDrawState& St = DrawState();
    St.WindowBackColor = 0xFFFFFF;
    St.LastPaintMode = -1;
    HDC SavedRef = St.PaintDC;
    St.PaintDC = Dc;
    ::PaintObject(Obj, Dc, 1.0 / FZoom);
    ReleaseDrawObjects(Dc);
    St.PaintDC = SavedRef;
    St.LastPaintMode = -1;
}

QRgb TObjectImage::At(Integer X, Integer Y) const {
    const int PX = (X - FOrigin.X) * FZoom, PY = (Y - FOrigin.Y) * FZoom;
    // Points outside the image read as white, so Inked is false there and cannot tell "not
    // painted" from "not in view".
    if (PX < 0 || PY < 0 || PX >= Image.width() || PY >= Image.height()) return qRgb(255, 255, 255);
    return Image.pixel(PX, PY);
}

bool TObjectImage::Inked(Integer X, Integer Y) const { return (At(X, Y) & 0xFFFFFF) != 0xFFFFFF; }

// Counts image pixels, not world units: at Zoom 3 a filled one-unit square counts 9.
int TObjectImage::InkedCount() const {
    int N = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if ((Image.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF) ++N;
    return N;
}

void CheckUndoProperty(TPictureFixture& F, const std::function<void()>& Operation) {
    const QByteArray Before = F.Bytes();
    Operation();
    const QByteArray After = F.Bytes();
    // An operation that changes nothing would pass the comparisons below without proving anything.
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_NE(Before, After);
    // The undo list must be empty before Operation, or this count is off.
    ASSERT_EQ(F.Picture->UndoList->Count(), 1);
    for (int Round = 0; Round < 2; ++Round) {
        F.Picture->UndoList->Undo();
        EXPECT_EQ(F.Bytes().toHex().toStdString(), Before.toHex().toStdString()) << "undo, round " << Round;
        ASSERT_EQ(F.Picture->RedoList->Count(), 1);
        F.Picture->RedoList->Redo();
        EXPECT_EQ(F.Bytes().toHex().toStdString(), After.toHex().toStdString()) << "redo, round " << Round;
        ASSERT_EQ(F.Picture->UndoList->Count(), 1);
    }
}

QByteArray Stored(TVectPicture& P) {
    TObjectStream S;
    P.Store(S);
    return StreamBytes(S);
}

std::unique_ptr<TVectPicture> Loaded(const QByteArray& Bytes) {
    TObjectStream S;
    FillStream(S, Bytes);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(S));
    P->ResolveAfterLoad();
    return P;
}

// The unsigned cast makes the shifts well defined for negative V. 258 is stored as 02 01 00 00 and
// -1 as four FF bytes. B must already reach At + 4 bytes.
void PutInt(QByteArray& B, qsizetype At, Integer V) {
    for (int I = 0; I < 4; ++I) B[At + I] = char((uint32_t(V) >> (8 * I)) & 0xFF);
}

std::vector<TGraphObject*> TopLevelObjects(TVectPicture& P) {
    std::vector<TGraphObject*> R;
    // A copy, so that appending GroupLayer does not change the picture's own layer list.
    std::vector<TLayer*> All = P.Layers;
    All.push_back(P.GroupLayer);
    for (TLayer* L : All)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (!L->Objects->Obj(I)->OwnerGroup) R.push_back(L->Objects->Obj(I));
    return R;
}

TGroupsOn::TGroupsOn() { MakeGroupFromSelection = MakeGroupObjectFromSelection; }
TGroupsOn::~TGroupsOn() {
    // Cleared to null, not to the earlier value, so the end of an inner TGroupsOn also ends
    // grouping for an outer one.
    MakeGroupFromSelection = nullptr;
    SetGraphClipBoard(nullptr);
}

void SelectAll(TVectPicture& P) {
    P.DeselectAll();
    for (TGraphObject* O : TopLevelObjects(P)) P.SelectObject(O, false);
}

// Before must be taken with Stored ahead of the step. The drawing is left in its undone state, not
// as the caller passed it in.
QByteArray ExpectUndoRedoUndo(TVectPicture& P, const QByteArray& Before) {
    const QByteArray After = Stored(P);
    P.UndoList->Undo();
    EXPECT_TRUE(SameBytes(Stored(P), Before));
    P.RedoList->Redo();
    EXPECT_TRUE(SameBytes(Stored(P), After));
    P.UndoList->Undo();
    EXPECT_TRUE(SameBytes(Stored(P), Before));
    return After;
}

QByteArray ObjectBytes(TGraphObject* Obj) {
    TObjectStream S;
    S.WriteObject(Obj);
    return StreamBytes(S);
}

std::unique_ptr<TGraphObject> ReadObjectBytes(const QByteArray& Bytes) {
    TObjectStream R;
    FillStream(R, Bytes);
    std::unique_ptr<TStreamableObject> O(R.ReadObject());
    auto* G = dynamic_cast<TGraphObject*>(O.get());
    // Ownership moves to the result only when the cast succeeds; another kind of object stays with
    // O and is deleted, and the caller gets null.
    if (G) O.release();
    return std::unique_ptr<TGraphObject>(G);
}
