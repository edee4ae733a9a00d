/*
 * Builds EMF byte arrays record by record and compares rendered images by pixel colour. The first
 * three functions each append one record to a writer; the two picture builders use them between a
 * mapping setup and a closing call that adds frame, device size and description. Both pictures are
 * laid out on 200 x 100 pixels but drawn in finer logical units. Record order matters, because
 * playback carries mapping, selected objects, clip and path from one record to the next.
 */
#include "EmfFixtures.h"

#include <cmath>

// The bounds are written as an empty rectangle (right and bottom below left and top), so they
// carry no real extent. Each coordinate is narrowed to a signed 16-bit value, so callers must stay
// within -32768 to 32767; negative ones such as -200 survive the cast.
void PutPoints16(TEmfWriter& W, DWORD Type, std::initializer_list<TPoint> Points) {
    W.Begin(Type);
    W.PutRect(TRect(0, 0, -1, -1));
    W.Put32(DWORD(Points.size()));
    for (const TPoint& P : Points) {
        W.Put16(uint16_t(int16_t(P.X)));
        W.Put16(uint16_t(int16_t(P.Y)));
    }
    W.End();
}

void PutText(TEmfWriter& W, int X, int Y, const QString& Text, const std::vector<int>& Dx, UINT Options, TRect Clip) {
    W.ExtTextOutW(TRect(0, 0, -1, -1), X, Y, Options, Clip, Text, Dx);
}

// Height is in logical units, negative for character height rather than cell height. Escapement
// goes in twice because the font structure has separate escapement and orientation fields.
void PutFont(TEmfWriter& W, DWORD Index, int Height, const QString& Face, int Weight, int Escapement) {
    W.Begin(EMR_EXTCREATEFONTINDIRECTW);
    W.Put32(Index);
    W.PutInt(Height);
    W.PutInt(0);
    W.PutInt(Escapement);
    W.PutInt(Escapement);
    W.PutInt(Weight);
    W.Put32(0);  // italic, underline, strike-out, charset
    W.Put32(0);  // precisions, quality, pitch and family
    // The face name field is exactly 32 UTF-16 units, zero-filled. A name of 32 or more is cut and
    // leaves no terminating zero.
    for (int I = 0; I < 32; ++I) W.Put16(I < Face.size() ? Face[I].unicode() : 0);
    // The full name, style and script that follow in the record (ignored by readers of the font).
    for (int I = 0; I < 64 + 32 + 32; ++I) W.Put16(0);
    W.End();
}

QByteArray LibreOfficeStyleEmf() {
    TEmfWriter W;
    auto Mm = [](int Px) { return HundredthsMM(Px); };
    W.Record(EMR_SETMAPMODE, {MM_ANISOTROPIC});
    W.Record(EMR_SETWINDOWORGEX, {0, 0});
    // Window and viewport describe the same 200 x 100 pixels, so a logical Mm(30) lands on pixel
    // 30.
    W.Record(EMR_SETWINDOWEXTEX, {Mm(200), Mm(100)});
    W.Record(EMR_SETVIEWPORTORGEX, {0, 0});
    W.Record(EMR_SETVIEWPORTEXTEX, {200, 100});
    W.Record(EMR_SETBKMODE, {TRANSPARENT});
    W.Record(EMR_SETTEXTALIGN, {TA_BASELINE | TA_LEFT});
    // Saved after the mapping is set, so the later restore drops the clip and selected objects but
    // keeps the mapping.
    W.Record(EMR_SAVEDC, {});
    // The rectangle: pen and brush made into handles 1 and 2, a one-polygon POLYPOLYGON16.
    W.Record(EMR_CREATEPEN, {1, PS_SOLID, 0, 0, 0xFF0000});
    W.Record(EMR_SELECTOBJECT, {1});
    W.Record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, 0x0000FF, 0});
    W.Record(EMR_SELECTOBJECT, {2});
    W.Begin(EMR_POLYPOLYGON16);
    W.PutRect(TRect(30, 20, 110, 60));
    // One polygon, four points in total, then four points in that polygon; the last two counts
    // agree only because there is a single polygon.
    W.Put32(1);
    W.Put32(4);
    W.Put32(4);
    for (TPoint P : {TPoint(Mm(30), Mm(20)), TPoint(Mm(110), Mm(20)), TPoint(Mm(110), Mm(60)), TPoint(Mm(30), Mm(60))}) {
        W.Put16(uint16_t(P.X));
        W.Put16(uint16_t(P.Y));
    }
    W.End();
    // Stock objects replace the pen and brush first, so that neither is still selected when its
    // handle is deleted. Both numbers are then free for reuse by the font and the green brush.
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | BLACK_PEN)});
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | WHITE_BRUSH)});
    W.Record(EMR_DELETEOBJECT, {1});
    W.Record(EMR_DELETEOBJECT, {2});
    // Text with advances, the font in logical units (0.01 mm: 16 px).
    PutFont(W, 1, -Mm(16), QStringLiteral("Arial"));
    W.Record(EMR_SELECTOBJECT, {1});
    W.Record(EMR_SETTEXTCOLOR, {0x000000});
    // The advances place "b" at pixel 31, that is 20 + 11, on the baseline at 82.
    PutText(W, Mm(20), Mm(82), QStringLiteral("Ab"), {Mm(11), Mm(9)});
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | SYSTEM_FONT)});
    W.Record(EMR_DELETEOBJECT, {1});
    // The clipped square.
    W.Record(EMR_INTERSECTCLIPRECT, {Mm(140), 0, Mm(170), Mm(100)});
    // Clip columns 140 to 170 cut the square of 150 to 190, leaving only 150 to 170 green.
    W.Record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, 0x00FF00, 0});
    W.Record(EMR_SELECTOBJECT, {2});
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | NULL_PEN)});
    PutPoints16(W, EMR_POLYGON16, {TPoint(Mm(150), Mm(10)), TPoint(Mm(190), Mm(10)), TPoint(Mm(190), Mm(50)), TPoint(Mm(150), Mm(50))});
    // Must precede the bitmap, which reaches pixel 190 and would otherwise be cut at 170. It also
    // deselects brush 2 before its deletion.
    W.Record(EMR_RESTOREDC, {-1});
    W.Record(EMR_DELETEOBJECT, {2});
    // A bitmap of 4 x 2 pixels, 24-bit and bottom-up, stretched over 40 x 20 px at (150, 70) px: its top
    // row magenta, its bottom row cyan.
    QByteArray Bmi, Bits;
    {
        auto P32 = [](QByteArray& B, uint32_t V) { for (int I = 0; I < 4; ++I) B.append(char((V >> (8 * I)) & 0xFF)); };
        auto P16 = [](QByteArray& B, uint16_t V) { B.append(char(V & 0xFF)); B.append(char(V >> 8)); };
        P32(Bmi, 40); P32(Bmi, 4); P32(Bmi, 2); P16(Bmi, 1); P16(Bmi, 24); P32(Bmi, BI_RGB); P32(Bmi, 24);
        P32(Bmi, 3780); P32(Bmi, 3780); P32(Bmi, 0); P32(Bmi, 0);
        // Pixels are stored blue, green, red. A row takes 4 x 3 = 12 bytes, already a multiple of
        // four, so no padding is needed and two rows make the 24 bytes given in the header.
        for (int Row = 0; Row < 2; ++Row)  // the last row first
            for (int X = 0; X < 4; ++X) Bits.append(Row == 0 ? QByteArray("\xFF\xFF\x00", 3) : QByteArray("\xFF\x00\xFF", 3));
    }
    W.Begin(EMR_STRETCHDIBITS);
    W.PutRect(TRect(150, 70, 189, 89));
    for (int32_t V : {Mm(150), Mm(70), 0, 0, 4, 2}) W.PutInt(V);
    // The fixed part of this record is 80 bytes, so the 40-byte header starts at 80 and the pixels
    // at 120. These offsets hold only while header and pixels are appended in that order.
    W.Put32(80);
    W.Put32(DWORD(Bmi.size()));
    W.Put32(DWORD(80 + Bmi.size()));
    W.Put32(DWORD(Bits.size()));
    W.Put32(DIB_RGB_COLORS);
    W.Put32(SRCCOPY);
    W.PutInt(Mm(40));
    W.PutInt(Mm(20));
    W.PutBytes(Bmi);
    W.PutBytes(Bits);
    W.End();
    // Handles 1 and 2 plus the reserved entry 0.
    W.SetHandleCount(3);
    W.AddBounds(TRect(0, 0, 199, 99));
    TRect Frame = PixelFrame(200, 100);
    return W.Finish(&Frame, FixtureDevice, FixtureMM, QStringLiteral("LibreOffice") + QChar(0) + QChar(0));
}

QByteArray InkscapeStyleEmf() {
    TEmfWriter W;
    W.Record(EMR_SETMAPMODE, {MM_ANISOTROPIC});
    // Ten logical units make one pixel: the shape from 200 to 800 covers pixels 20 to 80, and the
    // pen of width 10 is one pixel wide.
    W.Record(EMR_SETWINDOWEXTEX, {2000, 1000});
    W.Record(EMR_SETVIEWPORTEXTEX, {200, 100});
    W.Record(EMR_SETBKMODE, {TRANSPARENT});
    W.Record(EMR_SETPOLYFILLMODE, {ALTERNATE});
    W.Record(EMR_SETMITERLIMIT, {8});
    // The six matrix values are ignored in this mode.
    W.Record(EMR_MODIFYWORLDTRANSFORM, {0, 0, 0, 0, 0, 0, MWT_IDENTITY});
    // Path 1: a blue shape of lines and a flat Bezier side, filled and outlined.
    W.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0xFF0000, 0});
    W.Record(EMR_SELECTOBJECT, {1});
    W.Begin(EMR_EXTCREATEPEN);
    W.Put32(2);
    W.Put32(0);
    W.Put32(0);
    W.Put32(0);
    W.Put32(0);
    W.Put32(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER);
    W.Put32(10);
    W.Put32(BS_SOLID);
    W.Put32(0xFF0000);
    W.Put32(0);
    W.Put32(0);
    W.End();
    W.Record(EMR_SELECTOBJECT, {2});
    W.Record(EMR_BEGINPATH, {});
    W.Record(EMR_MOVETOEX, {200, 200});
    // All control points share y = 200 with the starting point, so the curve is a straight edge.
    PutPoints16(W, EMR_POLYBEZIERTO16, {TPoint(400, 200), TPoint(600, 200), TPoint(800, 200)});
    PutPoints16(W, EMR_POLYLINETO16, {TPoint(800, 800), TPoint(200, 800)});
    W.Record(EMR_CLOSEFIGURE, {});
    W.Record(EMR_ENDPATH, {});
    W.Record(EMR_STROKEANDFILLPATH, {0, 0, -1, -1});
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | NULL_PEN)});
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | NULL_BRUSH)});
    W.Record(EMR_DELETEOBJECT, {1});
    W.Record(EMR_DELETEOBJECT, {2});
    // Path 2: a square about the origin, rotated 45 degrees and moved to (1400, 500) logical.
    const float C = float(std::sqrt(0.5));
    W.Begin(EMR_SETWORLDTRANSFORM);
    // The world transform acts before the window mapping. Corner (200, -200) goes to about (1683,
    // 500), hence pixel (168, 50); the tips lie some 28 pixels from the centre (140, 50).
    for (float V : {C, C, -C, C, 1400.f, 500.f}) W.PutFloat(V);
    W.End();
    W.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x000000, 0});
    W.Record(EMR_SELECTOBJECT, {1});
    W.Record(EMR_BEGINPATH, {});
    W.Record(EMR_MOVETOEX, {-200, -200});
    PutPoints16(W, EMR_POLYLINETO16, {TPoint(200, -200), TPoint(200, 200), TPoint(-200, 200)});
    W.Record(EMR_CLOSEFIGURE, {});
    W.Record(EMR_ENDPATH, {});
    W.Record(EMR_FILLPATH, {0, 0, -1, -1});
    W.Record(EMR_MODIFYWORLDTRANSFORM, {0, 0, 0, 0, 0, 0, MWT_IDENTITY});
    W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | WHITE_BRUSH)});
    W.Record(EMR_DELETEOBJECT, {1});
    W.SetHandleCount(3);
    W.AddBounds(TRect(0, 0, 199, 99));
    TRect Frame = PixelFrame(200, 100);
    return W.Finish(&Frame, FixtureDevice, FixtureMM,
                    QStringLiteral("Inkscape 1.2 (dc2aedaf03, 2022-05-15)") + QChar(0) + QStringLiteral("drawing.emf") + QChar(0) + QChar(0));
}

// Alpha is ignored. Both edges of R are inclusive, as QRect defines right and bottom, and R must
// lie inside the image because nothing here clips it.
int CountColour(const QImage& I, QRgb C, const QRect& R) {
    int N = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            if ((I.pixel(X, Y) & 0xFFFFFF) == (C & 0xFFFFFF)) ++N;
    return N;
}

// Counts the non-white pixels of A with no pixel of exactly the same colour in the 3 x 3
// neighbourhood in B. A one-pixel shift therefore costs nothing. The measure is one-sided: extra
// marks in B go unnoticed unless the images are also compared the other way round.
int FarPixels(const QImage& A, const QImage& B) {
    int Far = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X) {
            const QRgb C = A.pixel(X, Y) & 0xFFFFFF;
            if (C == 0xFFFFFF) continue;
            bool Found = false;
            // Neighbours outside B are skipped before being read, so edge pixels and a smaller B
            // are handled.
            for (int DY = -1; DY <= 1 && !Found; ++DY)
                for (int DX = -1; DX <= 1 && !Found; ++DX)
                    Found = B.rect().contains(X + DX, Y + DY) && (B.pixel(X + DX, Y + DY) & 0xFFFFFF) == C;
            if (!Found) ++Far;
        }
    return Far;
}
