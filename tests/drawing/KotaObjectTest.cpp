/*
 * Checks level marks that show a height relative to one zero mark: their stored records, level
 * arithmetic, attachment to a host object, painting, hit testing, export, cloning and undo. Most
 * tests build a picture through TMarkFixture, place the zero mark and then ordinary marks, and
 * read the results after EndMove, which is where a mark measures its level and looks for a host.
 * The zero height belongs to the picture, so marks on other layers use it too, but a moved zero
 * mark refreshes only its own layer at once. Y grows downwards, so a level is the zero height less
 * the mark's Y.
 */
#include "MiscObjectsSupport.h"

#include "drawing/KotaObjects.h"
#include "drawing/config/DrawConfig.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Base record: Number 2, Style 0, X 10, Y 20, Reserved 0, no own attributes.
const char* const KotaBaseHex = "02000000 0000 0A000000 14000000 0000 00";
// RefIndex -1, Level 150, ShelfLeft 12, TextWidth 40, MarkHeight 24, BelowPoint 0.
const char* const KotaOwnHex = "FFFFFFFF 96000000 0C000000 28000000 18000000 00000000";

TEST(KotaObjectRecord, BothMarksInEveryLayout) {
    struct TCase {
        const char* Code;
        bool Zero;
    };
    // The two classes differ in the leading class code alone; the bytes after it are the same.
    for (const TCase& C : {TCase{"C4020000", false}, TCase{"C5020000", true}}) {
        std::unique_ptr<TKotaObject> K(C.Zero ? new TKota0Object(10, 20) : new TKotaObject(10, 20));
        K->Number = 2;
        K->Level = 150;
        K->ShelfLeft = 12;
        K->TextWidth = 40;
        K->MarkHeight = 24;
        const QByteArray Own = HexBytes(KotaBaseHex) + HexBytes(KotaOwnHex);
        EXPECT_EQ(ObjectBytes(K.get()).toHex(), (HexBytes(C.Code) + Own).toHex());
        // StoreEx writes the same record without the class code, so a reader of this form must
        // already know the class.
        TObjectStream Ex;
        K->StoreEx(Ex);
        EXPECT_EQ(StreamBytes(Ex).toHex(), Own.toHex());

        std::unique_ptr<TGraphObject> Back = ReadObjectBytes(HexBytes(C.Code) + Own);
        auto* B = dynamic_cast<TKotaObject*>(Back.get());
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->ObjClass, C.Zero ? 80 : 81);
        EXPECT_EQ(B->Level, 150);
        EXPECT_EQ(B->TextWidth, 40);
        EXPECT_EQ(B->RefIndex, -1);
        // The zero mark derives from the plain one, so the cast to TKotaObject above succeeds for
        // both codes; only this check tells them apart.
        EXPECT_EQ(dynamic_cast<TKota0Object*>(B) != nullptr, C.Zero);

        // Legacy: the legacy base (owner group none, style 255), then the same six numbers.
        TObjectStream R;
        FillStream(R, HexBytes("02000000 FFFF FF 0A000000 14000000 0000") + HexBytes(KotaOwnHex));
        TKotaObject Old;
        Old.Load16(R);
        EXPECT_EQ(Old.Level, 150);
        EXPECT_EQ(Old.MarkHeight, 24);
        EXPECT_EQ(Old.Y, 20);

        TObjectStream Short;
        // The record breaks off after two of the six own numbers, 8 of 24 bytes. Loading must
        // throw instead of returning a half-filled mark.
        FillStream(Short, HexBytes(KotaBaseHex) + HexBytes("FFFFFFFF 96000000"));
        TKotaObject D;
        EXPECT_THROW(D.Load(Short), EObjectStream);
    }
}

struct TMarkFixture : TPictureFixture {
    TKota0Object* Zero = nullptr;
    // AddObject alone is not enough: the closing EndMove measures the level and attaches the mark
    // to a host.
    TKotaObject* Mark(TLayer* L, Integer X, Integer Y) {
        auto* K = new TKotaObject(X, Y);
        L->AddObject(K);
        K->EndMove();
        return K;
    }
    // EndMove publishes the mark's Y as the picture's ZeroPosY, so marks added afterwards are
    // measured against it.
    void PlaceZero(Integer X, Integer Y) {
        Zero = new TKota0Object(X, Y);
        Base->AddObject(Zero);
        Zero->EndMove();
    }
};

TEST(KotaObject, LevelsAgainstTheZeroMark) {
    TMarkFixture F;
    TKotaObject* Before = F.Mark(F.Base, 0, 0);
    // With no zero mark there is nothing to measure against: the level stays EmptyInt, the value
    // text is empty and the sign falls back to plus.
    EXPECT_EQ(Before->Level, EmptyInt);
    EXPECT_EQ(Before->SignText(), QStringLiteral("+"));
    EXPECT_EQ(Before->ValueText(), QString());
    F.PlaceZero(0, 100);
    EXPECT_EQ(F.Picture->ZeroPosY, 100);
    EXPECT_EQ(F.Zero->Level, 0);
    EXPECT_EQ(F.Zero->ValueText(), QStringLiteral("0.00"));
    EXPECT_EQ(Before->Level, 100);  // the zero mark's move refreshed the marks of its layer
    struct TCase {
        Integer Y;
        const char *Sign, *Value;
    };
    // The zero height is 100 and the text shows hundredths. Y -50 gives 150, written "1.50"; Y 135
    // gives -35, written as "-" and "0.35", since the value text carries no sign. Level 0 counts
    // as plus, and -123356 gives 123456, so large values get no thousands separator.
    const TCase Cases[] = {{-50, "+", "1.50"}, {135, "-", "0.35"}, {100, "+", "0.00"}, {101, "-", "0.01"}, {-123356, "+", "1234.56"}};
    for (const TCase& C : Cases) {
        TKotaObject* K = F.Mark(F.A, 0, C.Y);
        EXPECT_EQ(K->SignText(), QString::fromLatin1(C.Sign)) << C.Y;
        EXPECT_EQ(K->ValueText(), QString::fromLatin1(C.Value)) << C.Y;
    }
}

TEST(KotaObject, MovingTheZeroMarkShiftsTheLevelsOfItsLayerOnly) {
    TMarkFixture F;
    F.PlaceZero(0, 100);
    TKotaObject* Same = F.Mark(F.Base, 30, 50);
    TTestShape* Shape = F.AddShape(F.Base, 5, 5);
    int ShapeEnds = 0;
    // The hook is static and captures locals by reference, so it has to be cleared before the test
    // ends; otherwise a later EndMove would reach dead variables.
    TTestShape::OnEndMove = [&](TTestShape* S) { ShapeEnds += S == Shape; };
    TKotaObject* Other = F.Mark(F.A, 30, 50);
    EXPECT_EQ(Same->Level, 50);
    // The zero height goes from 100 to 200, so a mark at Y 50 should read 150 instead of 50.
    F.Zero->MoveBy(0, 100);
    F.Zero->EndMove();
    TTestShape::OnEndMove = nullptr;
    EXPECT_EQ(Same->Level, 150);
    EXPECT_EQ(Other->Level, 50);  // another layer: measured again when it is touched
    EXPECT_EQ(ShapeEnds, 0);      // other objects do not end a move they never began
    Other->MarkSelected();
    EXPECT_EQ(Other->Level, 150);
}

TEST(KotaObject, OneZeroMarkALayer) {
    TMarkFixture F;
    F.PlaceZero(0, 0);
    auto* Second = new TKota0Object(5, 5);
    // A refused object is not taken over by the layer, which is why the same one can be offered to
    // another layer next.
    EXPECT_FALSE(F.Base->AddObject(Second));
    EXPECT_TRUE(F.A->AddObject(Second));
    auto* Plain = new TKotaObject(1, 1);
    EXPECT_TRUE(F.Base->AddObject(Plain));
}

TEST(KotaObject, AttachesToTheObjectUnderItAndStoresItsNumber) {
    TMarkFixture F;
    TTestShape* S = F.AddShape(F.Base, 0, 0, 50, 50);
    S->Number = 42;
    F.Picture->OnGetConnectedToObjectForObject = [&](TVectPicture*, TGraphObject*, Integer X, Integer Y, TGraphObject*& Found) {
        // Stands in for the picture's search, edges included. It matches by position alone, so a
        // host on another layer than the mark is found as well.
        Found = X >= 0 && X <= 50 && Y >= 0 && Y <= 50 ? S : nullptr;
    };
    TKotaObject* K = F.Mark(F.A, 10, 10);
    EXPECT_EQ(K->Host, S);
    TObjectStream Out;
    K->Store(Out);
    // RefIndex is checked after Store because the record refers to the host by its Number, not by
    // pointer; without a host it is -1.
    EXPECT_EQ(K->RefIndex, 42);
    // Moved on its own (its move lets go of the host first), it takes what lies under it: nothing.
    K->BeginMove();
    K->MoveBy(100, 0);
    K->EndMove();
    EXPECT_EQ(K->Host, nullptr);
    K->Store(Out);
    EXPECT_EQ(K->RefIndex, -1);
}

TEST(KotaObject, PaintsStrokeDiagonalShelfAndTextAtEveryZoom) {
    TMarkFixture F;
    F.PlaceZero(0, 200);
    TKotaObject* K = F.Mark(F.Base, 40, 80);
    for (int Zoom : {1, 2}) {
        TObjectImage Img(220 * Zoom, 120 * Zoom, Zoom);
        Img.Paint(K);
        // Read after painting, so the probes below follow the size the mark was drawn with instead
        // of assuming a font.
        const Integer H = K->ShelfLeft;
        // The blank probe at 3 right and 3 up needs the shelf to be higher than that: with H 3 it
        // would hit the shelf itself.
        ASSERT_GT(H, 4);
        EXPECT_EQ(K->MarkHeight, 2 * H);
        EXPECT_GT(K->TextWidth, H);
        EXPECT_TRUE(Img.Inked(40, 80 - 1)) << Zoom;           // the stroke
        EXPECT_TRUE(Img.Inked(40, 80 - 2 * H + 1)) << Zoom;   // its top
        EXPECT_TRUE(Img.Inked(40 - H / 2, 80 - H / 2)) << Zoom;  // the diagonal
        EXPECT_TRUE(Img.Inked(40 + K->TextWidth - 1, 80 - H)) << Zoom;  // the shelf's end
        EXPECT_FALSE(Img.Inked(40 + K->TextWidth + 2, 80 - H)) << Zoom;
        EXPECT_FALSE(Img.Inked(40 + 3, 80 - 3)) << Zoom;      // below the shelf, right of the stroke
        // Counts ink right of the stroke and stops short of the shelf row, so neither line can
        // pass for text. The level is 200 - 80 = 120.
        int TextInk = 0;                                     // "1.20" above the shelf
        for (Integer X = 41; X < 40 + K->TextWidth; ++X)
            for (Integer Y = 80 - 2 * H; Y < 80 - H - 1; ++Y) TextInk += Img.Inked(X, Y);
        EXPECT_GT(TextInk, 4) << Zoom;
    }
    // Moving: lines only.
    TObjectImage Full(220, 120), Moving(220, 120);
    Full.Paint(K);
    K->PaintMode = pmMoving;
    Moving.Paint(K);
    K->PaintMode = pmNormal;
    EXPECT_LT(Moving.InkedCount(), Full.InkedCount());
}

TEST(KotaObject, TheZeroMarkWritesRedThroughTheColourMode) {
    TMarkFixture F;
    F.PlaceZero(40, 80);
    auto RedInk = [&](Integer Mode) {
        // DrawColorMode is shared state, so it is put back before the pixels are counted.
        const Integer Saved = DrawState().DrawColorMode;
        DrawState().DrawColorMode = Mode;
        TObjectImage Img(120, 120);
        Img.Paint(F.Zero);
        DrawState().DrawColorMode = Saved;
        int Red = 0;
        for (int Y = 0; Y < 120; ++Y)
            for (int X = 0; X < 120; ++X) {
                const QColor C(Img.Image.pixel(X, Y));
                Red += C.red() > 150 && C.green() < 100 && C.blue() < 100;
            }
        return Red;
    };
    EXPECT_GT(RedInk(1), 4);
    EXPECT_EQ(RedInk(2), 0);
    EXPECT_EQ(RedInk(4), 0);
}

TEST(KotaObject, HitTestsAtTheBoxLessHalfThePen) {
    TMarkFixture F;
    TKotaObject* K = F.Mark(F.Base, 40, 80);
    K->ShelfLeft = 10;
    K->MarkHeight = 20;
    K->TextWidth = 30;
    F.Base->PenWidth = 3;  // half of it rounds to 2
    // The box ends at 40 + 30 = 70, so X 75 lies 5 outside, and 5 less 2 leaves 3, just within the
    // tolerance used below. X 76 leaves 4 and misses.
    EXPECT_EQ(K->DistanceTo(40 + 30 + 5, 75), 3);
    EXPECT_EQ(F.Picture->ObjectAt(40 + 30 + 5, 75, 3, nullptr), K);
    EXPECT_EQ(F.Picture->ObjectAt(40 + 30 + 6, 75, 3, nullptr), nullptr);
    // The point is 5 off in both directions and still hits, so the larger offset counts, not the
    // diagonal of about 7, which would leave 5 and miss.
    EXPECT_EQ(F.Picture->ObjectAt(30 - 5, 60 - 5, 3, nullptr), K);  // off the corner (30, 60): 5 less 2
    EXPECT_EQ(F.Picture->ObjectAt(30 - 6, 60 - 5, 3, nullptr), nullptr);
    // Box 30, 60 .. 70, 80.
    EXPECT_TRUE(K->TouchesRect(70, 80, 90, 90));
    // Touching includes a shared edge or corner, while lying inside is strict: the rectangle must
    // reach past the box on each side, so 30 or 70 as its own edge fails.
    EXPECT_FALSE(K->TouchesRect(71, 80, 90, 90));
    EXPECT_TRUE(K->InsideRect(29, 59, 71, 81));
    EXPECT_FALSE(K->InsideRect(30, 59, 71, 81));
    EXPECT_FALSE(K->InsideRect(29, 59, 70, 81));
}

TEST(KotaObject, ExportWritesTheLinesAndBothTexts) {
    TMarkFixture F;
    F.PlaceZero(0, 200);
    TKotaObject* K = F.Mark(F.Base, 40, 80);
    TObjectImage Ref(10, 10);
    // The export runs with a borrowed device context in the shared state. It is reset afterwards
    // because Ref is local and the pointer would outlive it.
    DrawState().PaintDC = Ref.Dc;
    TMiscRecordingCanvas C;
    K->ExportToCanvas(C);
    DrawState().PaintDC = nullptr;
    const Integer H = K->ShelfLeft, E = RoundCoord(H / 5.0);
    ASSERT_EQ(C.Lines.size(), 3u);
    // The order matters here: stroke from top to foot, diagonal from the foot up to the left, then
    // the shelf from there to the right.
    EXPECT_EQ(C.Lines[0], (TMiscRecordingCanvas::TLine{40, 80 - 2 * H, 40, 80}));
    EXPECT_EQ(C.Lines[1], (TMiscRecordingCanvas::TLine{40, 80, 40 - H, 80 - H}));
    EXPECT_EQ(C.Lines[2], (TMiscRecordingCanvas::TLine{40 - H, 80 - H, 40 + K->TextWidth, 80 - H}));
    ASSERT_EQ(C.Texts.size(), 2u);
    EXPECT_EQ(C.Texts[0].S, QStringLiteral("+"));
    EXPECT_EQ(C.Texts[1].S, QStringLiteral("1.20"));
    for (const auto& T : C.Texts) {
        EXPECT_EQ(T.HAlign, 1);
        EXPECT_EQ(T.VAlign, 3);
        EXPECT_EQ(T.Y, 80 - 2 * H);
        EXPECT_EQ(T.Angle, 0);
        EXPECT_GT(T.Width, 0);
    }
    // Both texts start one unit plus a fifth of H behind their left bound, the sign at the shelf's
    // start and the value at the stroke. With H 10, E is 2 and they start at 33 and 43.
    EXPECT_EQ(C.Texts[0].X, 40 - H + 1 + E);
    EXPECT_EQ(C.Texts[1].X, 40 + 1 + E);
}

TEST(KotaObject, CloneMirrorHintAndUndo) {
    TMarkFixture F;
    F.PlaceZero(0, 200);
    TKotaObject* K = F.Mark(F.Base, 40, 80);
    TGraphObject* Copy = nullptr;
    // Clone hands the copy back through its last argument, and the caller has to delete it.
    F.Zero->Clone(nullptr, nullptr, Copy);
    EXPECT_NE(dynamic_cast<TKota0Object*>(Copy), nullptr);
    delete Copy;
    Copy = nullptr;
    K->Clone(nullptr, nullptr, Copy);
    ASSERT_NE(dynamic_cast<TKotaObject*>(Copy), nullptr);
    EXPECT_EQ(static_cast<TKotaObject*>(Copy)->Level, 120);
    EXPECT_EQ(Copy->ObjClass, 81);
    delete Copy;
    CheckUndoProperty(F, [&] {
        F.Picture->SelectObject(K, false);
        auto* U = new TUndoMove(1);
        // The selection is recorded before the move. DY then holds the way back, 30 against the
        // move's -30.
        U->AddSelection(F.Picture);
        K->MoveBy(0, -30);
        K->EndMove();
        U->DY = 30;
        F.Picture->UndoList->Add(U);
    });
    K->MirrorX(100);
    K->MirrorY(100);
    // The undo check leaves the move applied, so Y is 50 here. Mirroring at 100 turns 40 into 160
    // and 50 into 150.
    EXPECT_EQ(TPoint(K->X, K->Y), TPoint(160, 150));
    String Hint;
    K->GetHint(Hint);
    // The hint's Y is measured up from the zero height: 200 - 150 = 50, shown as 0.5 with two
    // decimals.
    const String Expected = QStringLiteral("  X=") + FloatToStrF(1.6, ffFixed, 15, 2) + QStringLiteral("  Y=") +
                            FloatToStrF(0.5, ffFixed, 15, 2);
    EXPECT_TRUE(Hint.endsWith(Expected)) << Hint.toStdString();
}

}  // namespace
