/*
 * Checks how a picture object is read, written, resized, painted, exported, cloned and undone,
 * using records assembled byte by byte in memory. Small encoders for integers, doubles and strings
 * feed the bitmap and drawing builders, whose bytes go at the end of a full picture record. Most
 * tests pass such a record through the Load helper, which also checks that the stream stopped at
 * the record's end, and then work on the object it returns. Tests that swap shared state, such as
 * the clock or the exporting flag, put it back so that later checks are not affected.
 */
#include "MiscObjectsSupport.h"

#include "drawing/DwgImageRecord.h"
#include "drawing/PictureObject.h"
#include "drawing/config/DrawConfig.h"
#include "platform/core/SysUtils.h"
#include "platform/system/MessageBox.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

namespace {
QByteArray I16(int16_t V) {
    QByteArray B(2, '\0');
    qToLittleEndian(V, B.data());
    return B;
}
QByteArray I32(int32_t V) {
    QByteArray B(4, '\0');
    qToLittleEndian(V, B.data());
    return B;
}
QByteArray F64(double V) {
    QByteArray B(8, '\0');
    std::memcpy(B.data(), &V, 8);
    return B;
}
// The prefix counts bytes, not characters, so the text must already be in its single-byte code
// page. For example "rzut.dwg" becomes 08 00 followed by its eight bytes.
QByteArray Str(const QByteArray& Cp1250) { return I16(int16_t(Cp1250.size())) + Cp1250; }

// A 24-bit BMP of W x H, red on the left half and blue on the right.
QByteArray Bmp(int W, int H) {
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes and gets 16; a
    // width of 8 needs 24 and gets no padding.
    const int Row = (W * 3 + 3) & ~3;
    QByteArray Pixels;
    for (int Y = 0; Y < H; ++Y) {
        QByteArray Line;
        // Pixels are stored blue, green, red, so 00 00 ff is red. The explicit length 3 is needed
        // because the bytes contain zeros, at which a plain string literal would end.
        for (int X = 0; X < W; ++X) Line += X < W / 2 ? QByteArray("\x00\x00\xff", 3) : QByteArray("\xff\x00\x00", 3);
        Pixels += Line + QByteArray(Row - W * 3, '\0');
    }
    const QByteArray Info = I32(40) + I32(W) + I32(H) + I16(1) + I16(24) + I32(0) + I32(int32_t(Pixels.size())) +
                            I32(2835) + I32(2835) + I32(0) + I32(0);
    // The pixels start at 54, after 14 bytes of file header and 40 of info header. An 8 x 4 bitmap
    // has 4 rows of 24 bytes, 96 in all, so the file is 150 bytes long.
    return QByteArray("BM") + I32(14 + 40 + int32_t(Pixels.size())) + I32(0) + I32(54) + Info + Pixels;
}
// The literal is split after \xb3 because the following "a" is a hex digit and would otherwise be
// taken into the escape. The size before the bitmap bytes lets a reader step over them even when
// they can't be decoded.
QByteArray BitmapHolder(const QByteArray& B) { return Str("ceg\xb3" "a.bmp") + I32(int32_t(B.size())) + B; }

// The base and line record (Number 1, Style 0, no own attributes), then the rest of the current record.
QByteArray Line(int32_t X, int32_t Y, int32_t DX, int32_t DY) {
    return I32(1) + I16(0) + I32(X) + I32(Y) + I16(0) + QByteArray(1, '\0') + I32(DX) + I32(DY);
}
QByteArray Picture(int32_t X, int32_t Y, int32_t DX, int32_t DY, uint8_t Format, const QByteArray& Graphic,
                   double DateTime = 45000.5, bool Frame = true) {
    // The line record takes 25 bytes and the picture's own fields 20, so the graphic starts at
    // offset 45. The truncation cases further down depend on these offsets.
    return Line(X, Y, DX, DY) + QByteArray(1, '\1') + F64(DateTime) + QByteArray(1, '\0') + QByteArray(1, '\0') +
           QByteArray(1, Frame ? '\1' : '\0') + QByteArray(1, char(Format)) + QByteArray(1, '\1') + QByteArray(2, '\0') +
           I32(-2147483647) + Graphic;
}
QByteArray DwgImage() {
    // The extents 0, 0 to 12, 8 and the size 1200 by 800 have the same ratio, 1.5, which the
    // aspect check relies on.
    QByteArray Img = QByteArray(1, '\2') + F64(0) + F64(0) + F64(12) + F64(8) + I32(1200) + I32(800) + I32(1200) +
                     I32(800) + QByteArray(1, '\x0a') + I32(27);
    return Img + I32(3) + QByteArray("abc") + Str("rzut.dwg") + F64(45000.0) + I32(0) + I32(0) + I32(0);
}

std::unique_ptr<TPictureObject> Load(const QByteArray& Record) {
    TObjectStream R;
    FillStream(R, Record);
    auto P = std::make_unique<TPictureObject>();
    P->Load(R);
    // Reading too little or too much would put every later object in a stream out of step, so the
    // position must equal the record's length exactly.
    EXPECT_EQ(R.GetPosition(), Record.size());
    return P;
}

TEST(PictureObjectRecord, CurrentLayoutWithEachGraphicWrittenBackByteForByte) {
    const QByteArray Cases[] = {
        Picture(5, 6, 40, 20, 3, BitmapHolder(Bmp(8, 4))),
        Picture(0, 0, 1200, 800, 10, DwgImage()),
        Picture(0, 0, 10, 10, 0, QByteArray(), 1.0, false),
    };
    for (const QByteArray& Rec : Cases) {
        std::unique_ptr<TPictureObject> P = Load(Rec);
        EXPECT_EQ(P->ObjClass, okPicture);
        TObjectStream Out;
        P->Store(Out);
        EXPECT_EQ(StreamBytes(Out).toHex(), Rec.toHex());
        // Store writes the record without a class number, while ObjectBytes starts with it: 717 is
        // 0x02CD, so cd 02 00 00 in little-endian order.
        EXPECT_EQ(ObjectBytes(P.get()).left(4).toHex(), QByteArray("cd020000"));  // 717
    }
    std::unique_ptr<TPictureObject> B = Load(Cases[0]);
    EXPECT_EQ(B->GetPicFormat(), 3);
    EXPECT_EQ(B->PicFormatStr(), QStringLiteral("BMP"));
    EXPECT_EQ(B->PicFormatName(), QStringLiteral("Mapa bitowa BMP."));
    EXPECT_EQ(B->GetFileName(), QStringLiteral("cegła.bmp"));
    EXPECT_DOUBLE_EQ(B->Aspect, 2.0);
    EXPECT_DOUBLE_EQ(B->DateTime, 45000.5);
    EXPECT_EQ(B->GetUnits(), 5);
    std::unique_ptr<TPictureObject> D = Load(Cases[1]);
    EXPECT_EQ(D->GetPicFormat(), 10);
    EXPECT_EQ(D->GetUnits(), 2);
    EXPECT_DOUBLE_EQ(D->Aspect, 1.5);  // a drawing of 12 m by 8 m
    // The results layout is the rectangle's: the line record only.
    TObjectStream Ex;
    B->StoreEx(Ex);
    EXPECT_EQ(StreamBytes(Ex).toHex(), Line(5, 6, 40, 20).toHex());
}

TEST(PictureObjectRecord, UnknownFormatsEmptyDatesLegacyLayoutAndDamage) {
    // The record ends right after the fixed fields, so the position check in Load also shows that
    // these formats take no graphic bytes from the stream.
    for (uint8_t F : {4, 5, 8, 11, 200}) {
        std::unique_ptr<TPictureObject> P = Load(Picture(0, 0, 10, 10, F, QByteArray()));
        EXPECT_FALSE(P->HasGraphic()) << int(F);
    }
    // PictureClock is shared by the whole program, so it is saved here and put back after the one
    // load that needs a fixed time. A date of -1e17 is replaced by that time.
    const auto SavedClock = PictureClock;
    PictureClock = [] { return 46000.25; };
    EXPECT_DOUBLE_EQ(Load(Picture(0, 0, 10, 10, 0, QByteArray(), -1e17))->DateTime, 46000.25);
    PictureClock = SavedClock;

    // Legacy: the line's legacy record, the three flags, the format one less; a bitmap (2 + 1 = 3).
    const QByteArray OldLine = I32(1) + I16(-1) + QByteArray(1, '\xff') + I32(3) + I32(4) + I16(0) + I32(16) + I32(8);
    const QByteArray Bitmap = BitmapHolder(Bmp(4, 2));
    TObjectStream R;
    // The explicit length 3 keeps the zero flags in the array; the third flag is the frame. "next"
    // stands for a following object, which the load must leave unread.
    FillStream(R, OldLine + QByteArray("\0\0\1", 3) + QByteArray(1, '\2') + Bitmap + QByteArray("next"));
    TPictureObject Old;
    Old.Load16(R);
    EXPECT_EQ(Old.GetPicFormat(), 3);
    EXPECT_TRUE(Old.ShowFrame);
    EXPECT_DOUBLE_EQ(Old.Aspect, 2.0);
    EXPECT_EQ(R.GetPosition(), OldLine.size() + 4 + Bitmap.size());

    // A bitmap whose bytes are no picture: the object goes on without it, with message 10427, and the
    // stream is in step for what follows.
    TMessageBoxTestSink Boxes;
    // The size prefix matches the 6 junk bytes, so the record is complete and only the picture
    // itself is bad. That is why the load goes on instead of raising.
    const QByteArray Junk = Str("z\xb3" "a.bmp") + I32(6) + QByteArray("BMjunk");
    TObjectStream J;
    FillStream(J, Picture(0, 0, 10, 10, 3, Junk) + QByteArray("tail"));
    TPictureObject P;
    P.Load(J);
    EXPECT_FALSE(P.HasGraphic());
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.startsWith(QStringLiteral("Podczas wczytywania rysunku z pliku 'zła.bmp' wystąpił błąd")))
        << Boxes.Last().Text.toStdString();
    EXPECT_EQ(J.GetPosition(), Picture(0, 0, 10, 10, 3, Junk).size());
    // Records cut short raise and keep nothing.
    const QByteArray Whole = Picture(0, 0, 10, 10, 10, DwgImage());
    // 30 cuts through the date at offsets 26 to 33, 60 through the second double of the drawing,
    // and the last cut through its final integer.
    for (int Cut : {30, 60, int(Whole.size()) - 3}) {
        TObjectStream C;
        FillStream(C, Whole.left(Cut));
        TPictureObject Q;
        EXPECT_THROW(Q.Load(C), EObjectStream) << Cut;
        EXPECT_FALSE(Q.HasGraphic());
    }
}

TEST(PictureObject, CornersKeepTheAspectAndEdgesGiveItUp) {
    std::unique_ptr<TPictureObject> P = Load(Picture(0, 0, 200, 100, 3, BitmapHolder(Bmp(8, 4))));
    P->MoveHandle(2, 300, 100, 100, 0, 0);  // the far corner to a 300-wide box
    EXPECT_EQ(TRect(P->X, P->Y, P->dX, P->dY), TRect(0, 0, 300, 150));
    EXPECT_FALSE(P->Stretched);
    // The far corner stays at 300, 150. The width becomes 400, the aspect of 2 makes the height
    // 200, and so Y moves up to 150 - 200 = -50.
    P->MoveHandle(1, -100, 0, -100, 0, 0);  // the near corner: the far corner stays
    EXPECT_EQ(P->X + P->dX, 300);
    EXPECT_EQ(P->Y + P->dY, 150);
    EXPECT_EQ(P->dX, 400);
    EXPECT_EQ(P->dY, 200);
    EXPECT_EQ(P->Y, -50);
    // X is -100 by now, so a right edge at 400 gives a width of 500 while the height stays 200.
    P->MoveHandle(8, 400, 75, 100, 0, 0);  // the right edge: the aspect goes
    EXPECT_TRUE(P->Stretched);
    EXPECT_EQ(P->dX, 500);
    EXPECT_EQ(P->dY, 200);
    P->MoveHandle(2, 400, 150, 0, 0, 0);  // a corner again brings it back
    EXPECT_FALSE(P->Stretched);
    EXPECT_DOUBLE_EQ(double(P->dX) / P->dY, 2.0);
    // The longer side stays within 16000.
    P->MoveHandle(2, 40000, 150, 30000, 0, 0);
    EXPECT_EQ(P->dX, 16000);
    EXPECT_EQ(P->dY, 8000);
}

TEST(PictureObject, SizeRulesAndPlacing) {
    std::unique_ptr<TPictureObject> P = Load(Picture(0, 0, 200, 100, 3, BitmapHolder(Bmp(8, 4))));
    struct TCase {
        Integer DX, DY;
        bool Natural, Stretched;
        Integer WantDX, WantDY;
    };
    // The bitmap's aspect is 2, and the side that is too short grows: 300 x 100 needs a height of
    // 150, 100 x 100 a width of 200. Signs are kept, and a height of 0 counts as negative.
    // NaturalSize takes the bitmap's 8 x 4 pixels, and Stretched leaves the size alone.
    const TCase Cases[] = {
        {300, 100, false, false, 300, 150}, {100, 100, false, false, 200, 100}, {-300, 100, false, false, -300, 150},
        {300, 0, false, false, 300, -150},  {300, 100, true, false, 8, 4},      {300, 100, false, true, 300, 100},
    };
    for (const TCase& C : Cases) {
        P->dX = C.DX;
        P->dY = C.DY;
        P->NaturalSize = C.Natural;
        P->Stretched = C.Stretched;
        P->UpdateSize();
        EXPECT_EQ(TPoint(P->dX, P->dY), TPoint(C.WantDX, C.WantDY)) << C.DX << "," << C.DY;
    }
    // The last case left the object at 300 x 100 and stretched; without a graphic it falls back to
    // 10 x 10 with aspect 1.
    P->SetGraphic(nullptr);
    EXPECT_EQ(TPoint(P->dX, P->dY), TPoint(10, 10));
    EXPECT_DOUBLE_EQ(P->Aspect, 1.0);

    struct TPlace {
        Integer DX, DY, X, Y;
    };
    // A negative size moves the anchor so that the box still begins at 0: dY -50 gives Y 50. A
    // width of 20000 would pass 16000, so X becomes 16000 - 20000 = -4000. At 40000 neither side
    // fits, and the anchor itself is held within -16000 to 16000.
    for (const TPlace& C : {TPlace{100, 50, 0, 0}, TPlace{20000, -50, -4000, 50}, TPlace{-40000, 40000, 16000, -16000}}) {
        TLineObject L(123, 456, 123 + C.DX, 456 + C.DY);
        PlaceRectObjectAtOrigin(&L);
        EXPECT_EQ(TPoint(L.X, L.Y), TPoint(C.X, C.Y)) << C.DX << "," << C.DY;
    }
    // The right edge would lie at 16090, so X moves back by 90 to 15900, while Y is only raised to
    // the limit of -16000.
    TLineObject K(15990, -16010, 15990 + 100, -16010 + 20);
    KeepObjectInDrawing(&K);
    EXPECT_EQ(TPoint(K.X, K.Y), TPoint(15900, -16000));
    TLineObject In(0, 0, 50, 50);
    KeepObjectInDrawing(&In);
    EXPECT_EQ(TPoint(In.X, In.Y), TPoint(0, 0));
}

TEST(PictureObject, OnlyDwgAndDxfFilesLoadAndWithoutTheCadExchangeNoneDoes) {
    TMessageBoxTestSink Boxes;
    TPictureObject P(0, 0, 10, 10);
    EXPECT_FALSE(P.LoadFromFile(QStringLiteral("/tmp/plan.bmp"), false));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("Nieznane rozszerzenie pliku rysunkowego (.BMP)"))) << Boxes.Last().Text.toStdString();
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("'/tmp/plan.bmp'")));
    // A refused file must leave the object as it was, with no date taken over.
    EXPECT_EQ(P.DateTime, 0);
    EXPECT_FALSE(P.LoadFromFile(QStringLiteral("/tmp/plan.dwg"), false));
    EXPECT_EQ(Boxes.Count(), 2);
    EXPECT_FALSE(P.HasGraphic());
    EXPECT_FALSE(P.SaveGraphicToFile(QStringLiteral("/tmp/x.dwg"), false));
}

TEST(PictureObject, PaintsTheBitmapAndTheFrameAtEveryZoom) {
    TPictureFixture F;
    std::unique_ptr<TPictureObject> Owned = Load(Picture(10, 10, 80, 40, 3, BitmapHolder(Bmp(8, 4))));
    // The object goes on to live in the layer, so the test gives up its ownership and never
    // deletes it.
    TPictureObject* P = Owned.release();
    F.Base->AddObject(P);
    for (int Zoom : {1, 2}) {
        TObjectImage Img(120 * Zoom, 70 * Zoom, Zoom);
        Img.Paint(P);
        // The picture covers X from 10 to 89 and changes colour at 50, so 30 falls in the red
        // half, 70 in the blue half, and 90 is the first column outside.
        const QColor Left(Img.At(30, 30)), Right(Img.At(70, 30));
        EXPECT_GT(Left.red(), 200) << Zoom;
        EXPECT_LT(Left.blue(), 60) << Zoom;
        EXPECT_GT(Right.blue(), 200) << Zoom;
        EXPECT_LT(Right.red(), 60) << Zoom;
        EXPECT_FALSE(Img.Inked(90, 30)) << Zoom;
    }
    // The frame of a picture without graphic: (X, Y) to (X + dX - 1, Y + dY - 1); left out of exports
    // unless ShowFrame is set.
    auto* E = new TPictureObject(20, 20, 60, 50);
    F.Base->AddObject(E);
    for (bool Show : {true, false})
        for (bool Exporting : {false, true}) {
            E->ShowFrame = Show;
            TFlagScope Ex(DrawState().Exporting, Exporting);
            TObjectImage Img(100, 100);
            Img.Paint(E);
            const bool Framed = Show || !Exporting;
            // The box has dX 40 and dY 30, so its last column is 59 and its last row 49. Column 60
            // and row 50 must stay blank in all four combinations.
            EXPECT_EQ(Img.Inked(20, 35), Framed) << Show << Exporting;
            EXPECT_EQ(Img.Inked(59, 35), Framed) << Show << Exporting;
            EXPECT_EQ(Img.Inked(40, 49), Framed) << Show << Exporting;
            EXPECT_FALSE(Img.Inked(60, 35));
            EXPECT_FALSE(Img.Inked(40, 50));
        }
}

TEST(PictureObject, ExportHintCloneAndUndo) {
    TPictureFixture F;
    TPictureObject* Dwg = Load(Picture(0, 0, 1200, 800, 10, DwgImage())).release();
    TPictureObject* Bit = Load(Picture(10, 10, 80, 40, 3, BitmapHolder(Bmp(8, 4)))).release();
    F.Base->AddObject(Dwg);
    F.Base->AddObject(Bit);
    TMiscRecordingCanvas C;
    Bit->ExportToCanvas(C);
    EXPECT_TRUE(C.Attached.empty());
    Dwg->ExportToCanvas(C);
    ASSERT_EQ(C.Attached.size(), 1u);
    EXPECT_EQ(C.Attached[0].first, QStringLiteral("rzut.dwg"));
    EXPECT_EQ(C.Attached[0].second, Dwg);

    String Hint;
    Bit->GetHint(Hint);
    // The expected text uses the same formatting function, so the test holds whatever the decimal
    // separator is.
    const auto N2 = [](double V) { return FloatToStrF(V, ffFixed, 15, 2); };
    const auto N1 = [](double V) { return FloatToStrF(V, ffFixed, 15, 1); };
    // Positions are shown divided by 100 with Y turned upwards: 10, 10 reads as 0.1 and -0.1. The
    // scales compare the size with the pixels: 80 / 8 and 40 / 4 are both 10 times, or 1000%.
    EXPECT_EQ(Hint, QStringLiteral("Mapa bitowa BMP.  X=") + N2(0.1) + QStringLiteral("  Y=") + N2(-0.1) +
                        QStringLiteral("  dX=") + N2(0.8) + QStringLiteral("  dY=") + N2(-0.4) + QStringLiteral("  SX=") +
                        N1(1000) + QStringLiteral("%  SY=") + N1(1000) + QStringLiteral("%  Warstwa: 0"));

    TGraphObject* Copy = nullptr;
    // A colour mode set after loading shows that the clone takes the object's present state, not
    // just what the record held.
    Bit->ColorModeF = 5;
    Bit->Clone(nullptr, nullptr, Copy);
    auto* PC = dynamic_cast<TPictureObject*>(Copy);
    ASSERT_NE(PC, nullptr);
    EXPECT_EQ(PC->GetPicFormat(), 3);
    EXPECT_EQ(TRect(PC->X, PC->Y, PC->dX, PC->dY), TRect(10, 10, 80, 40));
    EXPECT_EQ(PC->ColorModeF, 5);
    EXPECT_DOUBLE_EQ(PC->DateTime, 45000.5);
    TObjectStream A, B;
    Bit->Store(A);
    PC->Store(B);
    EXPECT_EQ(StreamBytes(A).mid(4).toHex(), StreamBytes(B).mid(4).toHex());  // all but the number
    delete Copy;
    Copy = nullptr;
    Dwg->Clone(nullptr, nullptr, Copy);
    EXPECT_EQ(dynamic_cast<TPictureObject*>(Copy)->GetFileName(), QStringLiteral("rzut.dwg"));
    delete Copy;

    // The object must be selected before AddSelection, which collects the selection. The undo step
    // holds the offset that leads back, so a move by 5, 5 is recorded as -5, -5.
    CheckUndoProperty(F, [&] {
        F.Picture->SelectObject(Bit, false);
        auto* U = new TUndoMove(1);
        U->AddSelection(F.Picture);
        Bit->MoveBy(5, 5);
        U->DX = -5;
        U->DY = -5;
        F.Picture->UndoList->Add(U);
    });
}

}  // namespace
