/*
 * Helpers for testing drawing object classes one at a time. An object can be written and read back
 * as a framed record, painted into an image whose non-white pixels are then examined, or played
 * into a metafile whose record types are listed. TRecordingCanvas turns export calls into text
 * lines that keep their order. DragHandle makes a handle move with its undo step, which suits it
 * as the operation given to ExpectUndoProperty.
 */
#include "ObjectClassSupport.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"

#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

// Only the Current and Results layouts are written; for another layout nothing goes into the
// stream. ReadFramed does read a third one, so a test of it must bring its own bytes.
QByteArray WriteFramed(TStreamableObject* Obj, TLayout Layout) {
    TObjectStream S;
    if (Layout == TLayout::Current) S.WriteObject(Obj);
    if (Layout == TLayout::Results) S.WriteObjectEx(Obj);
    return StreamBytes(S);
}

std::unique_ptr<TGraphObject> ReadFramed(const QByteArray& Bytes, TLayout Layout) {
    TObjectStream S;
    FillStream(S, Bytes);
    TStreamableObject* O = Layout == TLayout::Current   ? S.ReadObject()
                           : Layout == TLayout::Results ? S.ReadObjectEx()
                                                        : S.ReadObject16();
    // Catches a reader that takes fewer bytes than the record holds, even when the object itself
    // looks right.
    EXPECT_EQ(S.GetPosition(), Bytes.size()) << "the record is read to its end";
    auto* G = dynamic_cast<TGraphObject*>(O);
    // A record of another class is deleted here and the caller gets null, as it does when nothing
    // was read.
    if (!G) delete O;
    return std::unique_ptr<TGraphObject>(G);
}

QImage PaintedImage(TGraphObject* Obj, double Zoom) {
    QImage Image(200, 200, QImage::Format_RGB32);
    Image.fill(Qt::white);
    PaintInto(Image, Obj, Zoom);
    return Image;
}

// Paints over what Image already holds, without clearing it, so several objects can be painted
// into one image by repeated calls.
void PaintInto(QImage& Image, TGraphObject* Obj, double Zoom) {
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    if (Zoom != 1) {
        SetMapMode(Dc, MM_ANISOTROPIC);
        // Extents are whole numbers, so 1000 units carry a fractional zoom to three decimals: Zoom
        // 1.5 becomes 1500 to 1000. The scale handed to PaintObject is the inverse, so Zoom 2
        // gives 0.5.
        SetWindowExtEx(Dc, 1000, 1000, nullptr);
        SetViewportExtEx(Dc, int(std::lround(1000 * Zoom)), int(std::lround(1000 * Zoom)), nullptr);
    }
    TDrawState& St = DrawState();
    St.WindowBackColor = 0xFFFFFF;
    St.LastPaintMode = -1;
    PaintObject(Obj, Dc, 1 / Zoom);
    // Must come before DeleteDC, while Dc is still valid.
    ReleaseDrawObjects(Dc);
    St.LastPaintMode = -1;
    DeleteDC(Dc);
}

// Calls the object's own Paint, not PaintObject as PaintInto does, so the list holds what Paint
// itself emits. The header and end records are left out because every metafile has them.
std::vector<DWORD> PaintRecords(TGraphObject* Obj, double Scale) {
    HDC Dc = CreateEnhMetaFile(nullptr, QString(), nullptr, QString());
    Obj->Paint(Dc, Scale);
    HENHMETAFILE Emf = CloseEnhMetaFile(Dc);
    std::vector<DWORD> Types;
    EnumEnhMetaFile(nullptr, Emf,
                    [&](HDC, HANDLETABLE*, const ENHMETARECORD* R, int, void*) {
                        if (R->iType != EMR_HEADER && R->iType != EMR_EOF) Types.push_back(R->iType);
                        // A zero here would stop the enumeration after the first record.
                        return 1;
                    },
                    nullptr, nullptr);
    DeleteEnhMetaFile(Emf);
    return Types;
}

int CountRecords(const std::vector<DWORD>& Records, std::initializer_list<DWORD> Types) {
    return int(std::count_if(Records.begin(), Records.end(),
                             [&](DWORD T) { return std::find(Types.begin(), Types.end(), T) != Types.end(); }));
}

// The bounds test comes first, so a point off the image counts as no ink and pixel is not called
// for it. The mask drops the alpha byte.
bool IsInk(const QImage& Image, int X, int Y) {
    return Image.rect().contains(X, Y) && (Image.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF;
}

int InkCount(const QImage& Image) {
    int N = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) N += IsInk(Image, X, Y);
    return N;
}

TRect InkBounds(const QImage& Image) {
    // Starts inside out, so the first ink pixel sets all four sides; Right still at -1 means no
    // ink was found. The sides are inclusive: a lone pixel at (5, 7) gives 5, 7, 5, 7.
    TRect R(Image.width(), Image.height(), -1, -1);
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (IsInk(Image, X, Y)) {
                R.Left = std::min<Integer>(R.Left, X);
                R.Top = std::min<Integer>(R.Top, Y);
                R.Right = std::max<Integer>(R.Right, X);
                R.Bottom = std::max<Integer>(R.Bottom, Y);
            }
    return R.Right < 0 ? TRect() : R;
}

void TRecordingCanvas::Point(Integer X, Integer Y) { Ops << QStringLiteral("Point %1 %2").arg(X).arg(Y); }

// DX and DY are recorded as passed, not added to X and Y, so the text differs from that of
// LineFromTo.
void TRecordingCanvas::Line(Integer X, Integer Y, Integer DX, Integer DY) {
    Ops << QStringLiteral("Line %1 %2 %3 %4").arg(X).arg(Y).arg(DX).arg(DY);
}

void TRecordingCanvas::LineFromTo(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Ops << QStringLiteral("LineFromTo %1 %2 %3 %4").arg(X1).arg(Y1).arg(X2).arg(Y2);
}

// Doubles are written with arg's default of six significant digits, so 1.23456789 is recorded as
// 1.23457 and expected strings must be rounded alike.
void TRecordingCanvas::Solid(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) {
    Ops << QStringLiteral("Solid %1 %2 %3 %4 %5 %6 %7 %8").arg(X1).arg(Y1).arg(X2).arg(Y2).arg(X3).arg(Y3).arg(X4).arg(Y4);
}

// Last is the index of the last point, not a count: 2 writes three points, and -1 writes the name
// alone.
void TRecordingCanvas::Points(const QString& Name, const T2DPoint* P, Integer Last) {
    QString S = Name;
    for (Integer I = 0; I <= Last; ++I) S += QStringLiteral(" %1 %2").arg(P[I].X).arg(P[I].Y);
    Ops << S;
}

void ExpectUndoProperty(TPictureFixture& F, const std::function<void()>& Operation) {
    const QByteArray Before = F.Bytes();
    Operation();
    const QByteArray After = F.Bytes();
    ASSERT_NE(Before, After);
    ASSERT_EQ(F.Picture->UndoList->Count(), 1);
    // The second round undoes a state that redo produced, which shows that the step survives being
    // moved between the two lists.
    for (int Round = 0; Round < 2; ++Round) {
        F.Picture->UndoList->Undo();
        EXPECT_EQ(F.Bytes().toHex(), Before.toHex()) << "undo, round " << Round;
        ASSERT_EQ(F.Picture->RedoList->Count(), 1);
        F.Picture->RedoList->Redo();
        EXPECT_EQ(F.Bytes().toHex(), After.toHex()) << "redo, round " << Round;
        ASSERT_EQ(F.Picture->UndoList->Count(), 1);
    }
}

// Plays a whole handle drag, then adds its undo step by hand once the move has ended. The step is
// the drag reversed: HX 50 with DX 10 gives NewX 40 and DX -10, so HX and HY are the position the
// drag arrives at.
void DragHandle(TPictureFixture& F, TGraphObject* Obj, Integer Index, Integer HX, Integer HY, Integer DX, Integer DY) {
    Obj->SetMoving();
    Obj->BeginMove();
    Obj->MoveHandle(Index, HX, HY, DX, DY, 0);
    Obj->EndMove();
    if (Obj->Layer) Obj->PaintMode = pmNormal;
    // The drag is over, so nothing may stay listed as moving when the undo step is added.
    F.Picture->MovingObjects.clear();
    auto* U = new TUndoMovePoint(Obj, Index, 0);
    U->NewX = HX - DX;
    U->NewY = HY - DY;
    U->DX = -DX;
    U->DY = -DY;
    F.Picture->UndoList->Add(U);
}
