// Windows metafiles: the placeable file header, checking records, and turning them into an EMF.
#include "platform/core/Codec.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/ScreenInfo.h"
#include "platform/graphics/WmfRecords.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// Copies the bytes out because P may sit at an odd address inside a byte array, where a direct
// 16-bit read could be misaligned. It does no bounds check, so the caller must have made sure that
// two bytes are there.
uint16_t Get16(const char* P) {
    uint16_t V;
    std::memcpy(&V, P, 2);
    return qFromLittleEndian(V);
}
uint32_t Get32(const char* P) {
    uint32_t V;
    std::memcpy(&V, P, 4);
    return qFromLittleEndian(V);
}
void Put16(QByteArray& B, uint16_t V) {
    V = qToLittleEndian(V);
    B.append(reinterpret_cast<const char*>(&V), 2);
}
void Put32(QByteArray& B, uint32_t V) {
    V = qToLittleEndian(V);
    B.append(reinterpret_cast<const char*>(&V), 4);
}

}  // namespace

// XORs the ten little-endian words before the checksum field. Input shorter than 20 bytes is
// summed over its complete words, so an empty array gives 0.
WORD PlaceableChecksum(const QByteArray& First20Bytes) {
    WORD Sum = 0;
    for (int I = 0; I + 1 < 20 && I + 1 < First20Bytes.size(); I += 2) Sum ^= Get16(First20Bytes.constData() + I);
    return Sum;
}

// Returns an empty string when the records are acceptable, otherwise the reason. It walks from
// record to record by their sizes and doesn't look at the parameters, so Convert still has to
// check each record's length.
QString CheckWinMetaFile(const QByteArray& Data) {
    const qint64 Size = Data.size();
    if (Size < 18) return QStringLiteral("The data is too short for a Windows metafile header.");
    const char* P = Data.constData();
    uint16_t Type = Get16(P), HeaderWords = Get16(P + 2);
    if ((Type != 1 && Type != 2) || HeaderWords != 9) return QStringLiteral("The Windows metafile header is not valid.");
    // Held in 64 bits so that doubling a large word count can't wrap round and pass the size test.
    quint64 Words = Get32(P + 6);
    if (Words * 2 > quint64(Size)) return QStringLiteral("The Windows metafile is cut short: %1 bytes announced, %2 present.")
                                              .arg(Words * 2).arg(Size);
    const qint64 End = qint64(Words * 2);
    qint64 Pos = 18;
    while (Pos < End) {
        if (End - Pos < 6) return QStringLiteral("A record of the Windows metafile is cut short at byte %1.").arg(Pos);
        quint64 RecWords = Get32(P + Pos);
        uint16_t Function = Get16(P + Pos + 4);
        // Three words is the smallest record: two for the size and one for the function. A size of
        // 0 would otherwise leave Pos where it is and the loop would not end.
        if (RecWords < 3 || RecWords * 2 > quint64(End - Pos))
            return QStringLiteral("Record %1 of the Windows metafile at byte %2 has a wrong size (%3 words).")
                .arg(Function, 4, 16, QChar('0')).arg(Pos).arg(RecWords);
        Pos += qint64(RecWords * 2);
        // Success needs an end record inside the announced size. Whatever follows it is not
        // examined.
        if (Function == META_EOF) return QString();
    }
    return QStringLiteral("The Windows metafile has no end record.");
}

// Accepts records with or without the placeable header. Records is assigned only on success, but
// Header and Placeable may already be set when the record check fails. Without the key, Header is
// left as the caller passed it.
bool ReadPlaceableMetaFile(const QByteArray& Data, TPlaceableHeader& Header, QByteArray& Records, bool* Placeable,
                           QString* Error) {
    auto Fail = [&](const QString& Why) {
        if (Error) *Error = Why;
        return false;
    };
    if (Placeable) *Placeable = false;
    QByteArray Body = Data;
    if (Data.size() >= 4 && Get32(Data.constData()) == WMF_PLACEABLE_KEY) {
        if (Data.size() < 22) return Fail(QStringLiteral("The placeable metafile header is cut short."));
        const char* P = Data.constData();
        if (PlaceableChecksum(Data.left(20)) != Get16(P + 20))
            return Fail(QStringLiteral("The placeable metafile header has a wrong checksum."));
        // The four coordinates are signed 16-bit values, so 0xFFFF has to become -1 and not 65535.
        // They start at byte 6, after the 4-byte key and the 2-byte handle.
        Header.Box = TRect(int16_t(Get16(P + 6)), int16_t(Get16(P + 8)), int16_t(Get16(P + 10)), int16_t(Get16(P + 12)));
        Header.Inch = Get16(P + 14);
        // EnhMetaFileFromPlaceable divides by Inch, so zero has to be turned away here.
        if (Header.Inch == 0) return Fail(QStringLiteral("The placeable metafile header gives no units per inch."));
        Body = Data.mid(22);
        if (Placeable) *Placeable = true;
    }
    QString Why = CheckWinMetaFile(Body);
    if (!Why.isEmpty()) return Fail(Why);
    // Drops bytes after the announced size. CheckWinMetaFile has already shown that this many
    // bytes are present.
    Records = Body.left(qsizetype(Get32(Body.constData() + 6)) * 2);
    return true;
}

// Builds the 22-byte header and appends Records unchecked, so the caller must supply a complete
// metafile with its own 18-byte header. Box coordinates must fit in signed 16 bits, because they
// are narrowed here.
QByteArray WritePlaceableMetaFile(const TPlaceableHeader& Header, const QByteArray& Records) {
    QByteArray B;
    Put32(B, WMF_PLACEABLE_KEY);
    Put16(B, 0);  // handle, always 0 in files
    Put16(B, uint16_t(int16_t(Header.Box.Left)));
    Put16(B, uint16_t(int16_t(Header.Box.Top)));
    Put16(B, uint16_t(int16_t(Header.Box.Right)));
    Put16(B, uint16_t(int16_t(Header.Box.Bottom)));
    Put16(B, Header.Inch);
    Put32(B, 0);  // reserved
    // The buffer holds exactly the 20 bytes to be summed at this point: 4 + 2 + 8 + 2 + 4. A field
    // added or moved past this line would change the checksum's input.
    Put16(B, PlaceableChecksum(B));
    B.append(Records);
    return B;
}

// Hands out the lowest free index and grows the table only when it is full. Metafile records name
// objects by this numbering, so the order matters: with slots used, free, used the result is 1,
// and with all three used it is 3.
int TakeWmfSlot(std::vector<bool>& Slots) {
    for (size_t I = 0; I < Slots.size(); ++I)
        if (!Slots[I]) {
            Slots[I] = true;
            return int(I);
        }
    Slots.push_back(true);
    return int(Slots.size() - 1);
}

// ---- Handles ----

bool IsMetaFile(const void* Mf) { return Gdi::Cast<TGdiMetaFile>(Mf, OBJ_METAFILE) != nullptr; }

// Keeps its own copy of the data, cut to the announced size. Null or rejected input gives a null
// handle; a returned handle is released with DeleteMetaFile.
HMETAFILE SetMetaFileBitsEx(UINT Size, const BYTE* Data) {
    if (!Data) return nullptr;
    QByteArray B(reinterpret_cast<const char*>(Data), qsizetype(Size));
    if (!CheckWinMetaFile(B).isEmpty()) return nullptr;
    auto* M = new TGdiMetaFile;
    M->Bits = B.left(qsizetype(Get32(B.constData() + 6)) * 2);
    Gdi::Register(M);
    return M;
}

// With a null Buffer it returns the size needed, so a caller can ask first and allocate after. A
// buffer that is too small gets nothing and the result is 0.
UINT GetMetaFileBitsEx(HMETAFILE Mf, UINT Size, void* Buffer) {
    auto* M = Gdi::Cast<TGdiMetaFile>(Mf, OBJ_METAFILE);
    if (!M) return 0;
    UINT N = UINT(M->Bits.size());
    if (!Buffer) return N;
    if (Size < N) return 0;
    std::memcpy(Buffer, M->Bits.constData(), N);
    return N;
}

BOOL DeleteMetaFile(HMETAFILE Mf) {
    auto* M = Gdi::Cast<TGdiMetaFile>(Mf, OBJ_METAFILE);
    if (!M) return FALSE;
    // The handle is taken out of the register while the object still exists, so that no registered
    // handle is left pointing at freed memory.
    Gdi::Unregister(M);
    delete M;
    return TRUE;
}

// ---- WMF records to EMF records ----

namespace {

// A view into the caller's bytes, which must outlive it. The readers take word indexes, also for
// 32-bit values, and don't check them, so Has must be asked first.
struct TWmfRec {
    const char* P;   // the parameters
    DWORD Words;     // parameter words
    // W is a count, not an index: Has(5) permits S(4), and U32(3), which reads words 3 and 4.
    bool Has(DWORD W) const { return W <= Words; }
    int16_t S(DWORD I) const { return int16_t(Get16(P + I * 2)); }
    uint16_t U(DWORD I) const { return Get16(P + I * 2); }
    uint32_t U32(DWORD I) const { return Get32(P + I * 2); }
};

class TWmfToEmf {
public:
    TEmfWriter W;
    std::vector<bool> Slots;  // WMF object slots in use; EMF handle = slot + 1

    int NewSlot() { return TakeWmfSlot(Slots); }
    void Convert(uint16_t F, const TWmfRec& R);
    // First is the word index of the first x. Points in a metafile are stored x before y, unlike
    // the reversed arguments of most calls, so they are copied in order. The caller checks that
    // the words are there.
    void Points(DWORD Type, const TWmfRec& R, DWORD First, DWORD Count) {
        W.Begin(Type);
        // An empty rectangle, right and bottom being below left and top, fills the record's bounds
        // field.
        W.PutRect(TRect(0, 0, -1, -1));
        W.Put32(Count);
        for (DWORD I = 0; I < Count; ++I) W.PutPoint(R.S(First + I * 2), R.S(First + I * 2 + 1));
        W.End();
    }
};

// Translates one record and appends the result to W. It must be called in file order, since
// creating and deleting objects changes Slots and later selections depend on it. A record too
// short for its parameters writes nothing.
void TWmfToEmf::Convert(uint16_t F, const TWmfRec& R) {
    // Serves calls whose parameters are all signed 16-bit values, widening them to 32 bits. A
    // rectangle stored as bottom, right, top, left is read from index 3 down to 0 and so comes out
    // as left, top, right, bottom.
    auto One = [&](DWORD Type, int Words) {
        if (!R.Has(DWORD(Words))) return;
        W.Begin(Type);
        // WMF parameters come last argument first.
        for (int I = Words - 1; I >= 0; --I) W.PutInt(R.S(DWORD(I)));
        W.End();
    };
    switch (F) {
    case META_SETBKMODE: if (R.Has(1)) W.Record(EMR_SETBKMODE, {R.S(0)}); break;
    case META_SETMAPMODE: if (R.Has(1)) W.Record(EMR_SETMAPMODE, {R.S(0)}); break;
    case META_SETROP2: if (R.Has(1)) W.Record(EMR_SETROP2, {R.S(0)}); break;
    case META_SETPOLYFILLMODE: if (R.Has(1)) W.Record(EMR_SETPOLYFILLMODE, {R.S(0)}); break;
    case META_SETSTRETCHBLTMODE: if (R.Has(1)) W.Record(EMR_SETSTRETCHBLTMODE, {R.S(0)}); break;
    case META_SETTEXTALIGN: if (R.Has(1)) W.Record(EMR_SETTEXTALIGN, {int32_t(R.U(0))}); break;
    // The mask keeps the three colour bytes and clears the top one, so 0x020000FF becomes
    // 0x000000FF.
    case META_SETBKCOLOR: if (R.Has(2)) W.Record(EMR_SETBKCOLOR, {int32_t(R.U32(0) & 0xFFFFFF)}); break;
    case META_SETTEXTCOLOR: if (R.Has(2)) W.Record(EMR_SETTEXTCOLOR, {int32_t(R.U32(0) & 0xFFFFFF)}); break;
    case META_SETWINDOWORG: One(EMR_SETWINDOWORGEX, 2); break;
    case META_SETWINDOWEXT: One(EMR_SETWINDOWEXTEX, 2); break;
    case META_SETVIEWPORTORG: One(EMR_SETVIEWPORTORGEX, 2); break;
    case META_SETVIEWPORTEXT: One(EMR_SETVIEWPORTEXTEX, 2); break;
    case META_MOVETO: One(EMR_MOVETOEX, 2); break;
    case META_LINETO: One(EMR_LINETO, 2); break;
    case META_RECTANGLE: One(EMR_RECTANGLE, 4); break;
    case META_ELLIPSE: One(EMR_ELLIPSE, 4); break;
    case META_ROUNDRECT: One(EMR_ROUNDRECT, 6); break;
    case META_ARC: One(EMR_ARC, 8); break;
    case META_PIE: One(EMR_PIE, 8); break;
    case META_CHORD: One(EMR_CHORD, 8); break;
    case META_INTERSECTCLIPRECT: One(EMR_INTERSECTCLIPRECT, 4); break;
    case META_EXCLUDECLIPRECT: One(EMR_EXCLUDECLIPRECT, 4); break;
    case META_SAVEDC: W.Record(EMR_SAVEDC, {}); break;
    // Read as signed because a relative level is negative: 0xFFFF has to arrive as -1, the most
    // recently saved state.
    case META_RESTOREDC: if (R.Has(1)) W.Record(EMR_RESTOREDC, {R.S(0)}); break;
    case META_SETPIXEL:
        // The colour fills words 0 and 1, then come y and x, so the coordinates are taken from
        // words 3 and 2.
        if (R.Has(4)) W.Record(EMR_SETPIXELV, {R.S(3), R.S(2), int32_t(R.U32(0) & 0xFFFFFF)});
        break;
    case META_POLYLINE:
    case META_POLYGON: {
        if (!R.Has(1)) break;
        DWORD N = R.U(0);
        // One word for the count and two per point: a triangle needs 1 + 3 * 2 = 7 words.
        if (!R.Has(1 + N * 2)) break;
        Points(F == META_POLYLINE ? EMR_POLYLINE : EMR_POLYGON, R, 1, N);
        break;
    }
    case META_POLYPOLYGON: {
        if (!R.Has(1)) break;
        // The number of polygons comes first, then one point count for each, then the points of
        // all of them in one run. Polygons of 3 and 4 points take 1 + 2 + 14 = 17 words, with the
        // first x at word 3.
        DWORD NPolys = R.U(0);
        if (!R.Has(1 + NPolys)) break;
        DWORD Total = 0;
        for (DWORD I = 0; I < NPolys; ++I) Total += R.U(1 + I);
        if (!R.Has(1 + NPolys + Total * 2)) break;
        W.Begin(EMR_POLYPOLYGON);
        W.PutRect(TRect(0, 0, -1, -1));
        W.Put32(NPolys);
        W.Put32(Total);
        for (DWORD I = 0; I < NPolys; ++I) W.Put32(R.U(1 + I));
        for (DWORD I = 0; I < Total; ++I) W.PutPoint(R.S(1 + NPolys + I * 2), R.S(1 + NPolys + I * 2 + 1));
        W.End();
        break;
    }
    case META_TEXTOUT:
    case META_EXTTEXTOUT: {
        int X, Y;
        DWORD N, Opt = 0, StrAt;
        TRect Clip;
        if (F == META_TEXTOUT) {
            if (!R.Has(1)) break;
            N = R.U(0);
            StrAt = 1;
            // The string is padded to a whole word, hence the rounding up. Five characters take 3
            // words, so y is at word 4 and x at word 5.
            DWORD After = StrAt + (N + 1) / 2;
            if (!R.Has(After + 2)) break;
            Y = R.S(After);
            X = R.S(After + 1);
        } else {
            if (!R.Has(4)) break;
            Y = R.S(0);
            X = R.S(1);
            N = R.U(2);
            Opt = R.U(3);
            StrAt = 4;
            // The rectangle is present only when one of these options is set. It moves the string
            // from word 4 to word 8.
            if (Opt & (ETO_OPAQUE | ETO_CLIPPED)) {
                if (!R.Has(8)) break;
                Clip = TRect(R.S(4), R.S(5), R.S(6), R.S(7));
                StrAt = 8;
            }
            if (!R.Has(StrAt + (N + 1) / 2)) break;
        }
        QString S = AnsiDecode(R.P + StrAt * 2, qsizetype(N));
        DWORD DxAt = StrAt + (N + 1) / 2;
        // The character spacings are optional and follow the padded string. They are used only if
        // all N are there; otherwise Dx stays empty.
        bool HasDx = F == META_EXTTEXTOUT && N > 0 && R.Has(DxAt + N);
        std::vector<int> Dx;
        if (HasDx)
            for (DWORD I = 0; I < N; ++I) Dx.push_back(R.S(DxAt + I));
        W.ExtTextOutW(TRect(0, 0, -1, -1), X, Y, Opt & (ETO_OPAQUE | ETO_CLIPPED), Clip, S, Dx);
        break;
    }
    case META_CREATEPENINDIRECT: {
        if (!R.Has(5)) break;
        int Slot = NewSlot();
        // Words 0 to 4 are style, width x, width y and the colour. Width y is not carried over and
        // 0 is written in its place. The handle is Slot + 1 because index 0 in an EMF stands for
        // the metafile itself.
        W.Record(EMR_CREATEPEN, {Slot + 1, int32_t(R.U(0)), R.S(1), 0, int32_t(R.U32(3) & 0xFFFFFF)});
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        if (!R.Has(4)) break;
        int Slot = NewSlot();
        W.Record(EMR_CREATEBRUSHINDIRECT, {Slot + 1, int32_t(R.U(0)), int32_t(R.U32(1) & 0xFFFFFF), int32_t(R.U(3))});
        break;
    }
    case META_CREATEFONTINDIRECT: {
        if (!R.Has(9)) break;
        int Slot = NewSlot();
        W.Begin(EMR_EXTCREATEFONTINDIRECTW);
        W.Put32(uint32_t(Slot + 1));
        // Height, width, escapement, orientation and weight grow from 16 to 32 bits. The eight
        // single-byte fields after them have the same layout in both formats and are copied as
        // they are.
        for (DWORD I = 0; I < 5; ++I) W.PutInt(R.S(I));
        W.PutBytes(QByteArray(R.P + 10, 8));
        // The face name takes what is left of the record, at most 32 bytes. The Has(9) test above
        // keeps this subtraction from going below zero.
        DWORD FaceBytes = std::min<DWORD>(32, (R.Words - 9) * 2);
        QByteArray Face(R.P + 18, qsizetype(FaceBytes));
        int Z = Face.indexOf('\0');
        if (Z >= 0) Face.truncate(Z);
        QString Name = AnsiDecode(Face).left(LF_FACESIZE - 1);
        // The name field has a fixed length, so it is filled up with zeros. The cut to LF_FACESIZE
        // - 1 characters leaves room for at least one terminator.
        for (int I = 0; I < LF_FACESIZE; ++I) W.Put16(I < Name.size() ? Name[I].unicode() : 0);
        W.End();
        break;
    }
    case META_CREATEPALETTE:
    case META_CREATEREGION:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH: {
        // Objects we do not convert still take their slot, so that later indexes stay right; a
        // stand-in solid brush keeps selections harmless.
        int Slot = NewSlot();
        // BS_NULL fills nothing, so shapes drawn while this brush is selected keep the background
        // inside them.
        W.Record(EMR_CREATEBRUSHINDIRECT, {Slot + 1, BS_NULL, 0, 0});
        break;
    }
    case META_SELECTOBJECT:
        // A selection of an index that is out of range or already deleted is dropped, so no EMF
        // record refers to a handle that was not created.
        if (R.Has(1) && R.U(0) < Slots.size() && Slots[R.U(0)]) W.Record(EMR_SELECTOBJECT, {int32_t(R.U(0)) + 1});
        break;
    case META_DELETEOBJECT:
        if (R.Has(1) && R.U(0) < Slots.size() && Slots[R.U(0)]) {
            W.Record(EMR_DELETEOBJECT, {int32_t(R.U(0)) + 1});
            // Frees the index for the next create record. After slot 0 is deleted, the next object
            // gets slot 0 and EMF handle 1 again.
            Slots[R.U(0)] = false;
        }
        break;
    case META_STRETCHDIB:
    case META_DIBSTRETCHBLT:
    case META_DIBBITBLT: {
        // rop, [usage], source and destination rectangles, then the packed DIB.
        const bool Usage = F == META_STRETCHDIB;
        const bool Stretch = F != META_DIBBITBLT;
        DWORD At = 2 + (Usage ? 1 : 0);
        // Need is the number of words before the bitmap: 11 for META_STRETCHDIB, 10 for
        // META_DIBSTRETCHBLT and 8 for META_DIBBITBLT, which carries no source size.
        DWORD Need = At + (Stretch ? 8 : 6);
        if (!R.Has(Need)) break;
        int32_t Rop = int32_t(R.U32(0));
        int HS, WS, YS, XS, HD, WD, YD, XD;
        if (Stretch) {
            HS = R.S(At); WS = R.S(At + 1); YS = R.S(At + 2); XS = R.S(At + 3);
            HD = R.S(At + 4); WD = R.S(At + 5); YD = R.S(At + 6); XD = R.S(At + 7);
        } else {
            YS = R.S(At); XS = R.S(At + 1); HD = R.S(At + 2); WD = R.S(At + 3); YD = R.S(At + 4); XD = R.S(At + 5);
            // Without a source size of its own the copy is one to one, so the destination size
            // serves for both.
            HS = HD; WS = WD;
        }
        QByteArray Dib(R.P + Need * 2, qsizetype((R.Words - Need) * 2));
        // The fields read below reach byte 35 of a 40-byte bitmap header. Records with less data,
        // such as those carrying no bitmap, are left out.
        if (Dib.size() < 40) break;
        DWORD HdrSize = Get32(Dib.constData());
        WORD Bits = Get16(Dib.constData() + 14);
        DWORD Colors = Get32(Dib.constData() + 32);
        if (HdrSize < 40 || HdrSize > DWORD(Dib.size())) break;
        // Up to 8 bits per pixel a colour table of 4-byte entries follows the header, and a count
        // of 0 means the full table. At 8 bits that is 256 * 4 = 1024 bytes, so Bmi is 1064 with a
        // 40-byte header. Deeper bitmaps have either three 4-byte masks or nothing here. The
        // 64-bit arithmetic keeps a huge colour count from wrapping before the size test.
        quint64 Table = Bits <= 8 ? quint64(Colors ? Colors : (1u << Bits)) * 4 : (Get32(Dib.constData() + 16) == BI_BITFIELDS ? 12 : 0);
        quint64 Bmi = HdrSize + Table;
        if (Bmi > quint64(Dib.size())) break;
        W.Begin(EMR_STRETCHDIBITS);
        W.PutRect(TRect(0, 0, -1, -1));
        W.PutInt(XD); W.PutInt(YD); W.PutInt(XS); W.PutInt(YS); W.PutInt(WS); W.PutInt(HS);
        // These are offset and size of the header, then of the pixels, counted from the start of
        // the record. The fixed part is 80 bytes: 8 for type and size, 16 for bounds, and 14
        // values of 4 bytes. Header and pixels stay adjacent, so the whole Dib can be appended at
        // once; a field added before it would change both offsets.
        W.Put32(80); W.Put32(DWORD(Bmi)); W.Put32(80 + DWORD(Bmi)); W.Put32(DWORD(Dib.size() - qsizetype(Bmi)));
        W.Put32(DIB_RGB_COLORS); W.PutInt(Rop); W.PutInt(WD); W.PutInt(HD);
        W.PutBytes(Dib);
        W.End();
        break;
    }
    default: break;  // escapes, palettes and the rest: nothing to draw
    }
}

}  // namespace

// Writes a mapping from Box to the frame, then converts the records one by one. Records must hold
// at least the 18-byte header, and RefMM must not be zero in either direction, since both are
// divisors.
QByteArray WmfRecordsToEmf(const QByteArray& Records, const TRect& Box, const TRect& FrameHundredthsMM, int MapMode,
                           TSize RefPixels, TSize RefMM) {
    TWmfToEmf C;
    TRect FramePx(0, 0, 0, 0);
    {
        // The scales are pixels per hundredth of a millimetre. With 1920 pixels over 480 mm, SX is
        // 0.04, so a frame edge at 2540 (one inch) lands on pixel 102.
        double SX = double(RefPixels.cx) / (RefMM.cx * 100.0), SY = double(RefPixels.cy) / (RefMM.cy * 100.0);
        FramePx = TRect(int(std::lround(FrameHundredthsMM.Left * SX)), int(std::lround(FrameHundredthsMM.Top * SY)),
                        int(std::lround(FrameHundredthsMM.Right * SX)), int(std::lround(FrameHundredthsMM.Bottom * SY)));
    }
    // The mapping goes out before the converted records, so that window or mode settings in the
    // metafile itself come later and take effect over it.
    C.W.Record(EMR_SETMAPMODE, {MapMode});
    if (MapMode == MM_ANISOTROPIC || MapMode == MM_ISOTROPIC) {
        C.W.Record(EMR_SETWINDOWORGEX, {Box.Left, Box.Top});
        // A width or height of 0 is raised to 1, because a zero extent would leave the mapping
        // without a scale.
        C.W.Record(EMR_SETWINDOWEXTEX, {std::max(1, Box.Width()), std::max(1, Box.Height())});
        C.W.Record(EMR_SETVIEWPORTORGEX, {FramePx.Left, FramePx.Top});
        C.W.Record(EMR_SETVIEWPORTEXTEX, {std::max(1, FramePx.Width()), std::max(1, FramePx.Height())});
    }
    const char* P = Records.constData();
    const qint64 End = Records.size();
    qint64 Pos = 18;
    while (Pos + 6 <= End) {
        quint64 Words = Get32(P + Pos);
        uint16_t F = Get16(P + Pos + 4);
        // The same limits as in CheckWinMetaFile. Here a bad record just ends the conversion, and
        // what was converted before it is kept.
        if (Words < 3 || qint64(Words * 2) > End - Pos || F == META_EOF) break;
        // The parameters start after the 6-byte record header, which is why 3 words come off the
        // size.
        C.Convert(F, TWmfRec{P + Pos + 6, DWORD(Words - 3)});
        Pos += qint64(Words * 2);
    }
    // Slots doesn't shrink on deletion, so its size is the highest number of objects alive at
    // once. One more is counted for the reserved index 0.
    C.W.SetHandleCount(int(C.Slots.size()) + 1);
    // FramePx excludes its right and bottom edges while EMF bounds include them, hence the 1 taken
    // off.
    C.W.AddBounds(TRect(FramePx.Left, FramePx.Top, FramePx.Right - 1, FramePx.Bottom - 1));
    TRect Frame(FrameHundredthsMM.Left, FrameHundredthsMM.Top, FrameHundredthsMM.Right, FrameHundredthsMM.Bottom);
    return C.W.Finish(&Frame, RefPixels, RefMM, QString());
}

// Measures the reference device in pixels and millimetres, falling back to the screen if Ref is
// not a usable device context. On the screen, 1920 pixels at 96 per inch give 1920 * 25.4 / 96 =
// 508 mm.
static void ReferenceSizes(HDC Ref, TSize& Pixels, TSize& MM) {
    if (Gdi::DC(Ref)) {
        Pixels = TSize(GetDeviceCaps(Ref, HORZRES), GetDeviceCaps(Ref, VERTRES));
        MM = TSize(GetDeviceCaps(Ref, HORZSIZE), GetDeviceCaps(Ref, VERTSIZE));
    } else {
        const TScreenInfo& S = GetScreenInfo();
        Pixels = TSize(S.Size.width(), S.Size.height());
        MM = TSize(int(std::lround(S.Size.width() * 25.4 / S.PixelsPerInch)),
                   int(std::lround(S.Size.height() * 25.4 / S.PixelsPerInch)));
    }
    // WmfRecordsToEmf divides by these sizes, so a device that reports 0 must not pass it on.
    if (MM.cx <= 0) MM.cx = 1;
    if (MM.cy <= 0) MM.cy = 1;
}

// The window a metafile sets up for itself (its SetWindowOrg/SetWindowExt records), if any.
static bool WmfWindow(const QByteArray& Records, TRect& Box) {
    const char* P = Records.constData();
    qint64 Pos = 18, End = Records.size();
    bool Org = false, Ext = false;
    int X = 0, Y = 0, W = 0, H = 0;
    while (Pos + 6 <= End) {
        quint64 Words = Get32(P + Pos);
        uint16_t F = Get16(P + Pos + 4);
        if (Words < 3 || qint64(Words * 2) > End - Pos || F == META_EOF) break;
        // Five words are the 3 of the record header and the two parameters, stored y before x.
        if (Words >= 5 && F == META_SETWINDOWORG) {
            Y = int16_t(Get16(P + Pos + 6));
            X = int16_t(Get16(P + Pos + 8));
            Org = true;
        } else if (Words >= 5 && F == META_SETWINDOWEXT) {
            H = int16_t(Get16(P + Pos + 6));
            W = int16_t(Get16(P + Pos + 8));
            Ext = true;
        }
        Pos += qint64(Words * 2);
    }
    if (!Ext) return false;
    Box = TRect(Org ? X : 0, Org ? Y : 0, (Org ? X : 0) + W, (Org ? Y : 0) + H);
    return true;
}

// The frame size comes from Pict where that gives a usable one, otherwise from the window the
// records set up. Data that is null or fails the check gives a null handle.
HENHMETAFILE SetWinMetaFileBits(UINT Size, const BYTE* Data, HDC Ref, const METAFILEPICT* Pict) {
    if (!Data) return nullptr;
    QByteArray Records(reinterpret_cast<const char*>(Data), qsizetype(Size));
    if (!CheckWinMetaFile(Records).isEmpty()) return nullptr;
    Records.truncate(qsizetype(Get32(Records.constData() + 6)) * 2);
    TSize Pixels, MM;
    ReferenceSizes(Ref, Pixels, MM);
    TRect Box;
    if (!WmfWindow(Records, Box)) Box = TRect(0, 0, 1440, 1440);
    int Mode = Pict ? Pict->mm : MM_ANISOTROPIC;
    TRect Frame;
    // In these two modes positive extents are a size in hundredths of a millimetre, the unit Frame
    // needs. Zero or negative extents carry no such size and take the other branch.
    if (Pict && Pict->xExt > 0 && Pict->yExt > 0 && (Mode == MM_ANISOTROPIC || Mode == MM_ISOTROPIC)) {
        Frame = TRect(0, 0, Pict->xExt, Pict->yExt);
    } else {
        // Without a suggested size the window is taken at 1440 units per inch.
        Frame = TRect(0, 0, int(std::lround(std::abs(Box.Width()) * 2540.0 / 1440)),
                      int(std::lround(std::abs(Box.Height()) * 2540.0 / 1440)));
    }
    return SetEnhMetaFileBits(WmfRecordsToEmf(Records, Box, Frame, Mode, Pixels, MM));
}

// Header.Inch must not be 0 and Records must be a checked metafile, as ReadPlaceableMetaFile
// delivers them. The physical size comes from the header alone; a window set by the records is not
// consulted for it.
HENHMETAFILE EnhMetaFileFromPlaceable(const TPlaceableHeader& Header, const QByteArray& Records, HDC Ref) {
    TSize Pixels, MM;
    ReferenceSizes(Ref, Pixels, MM);
    const TRect& B = Header.Box;
    // Sorts the corners, since a header may give them in reverse and the frame needs a width and
    // height that are not negative.
    TRect Box(std::min(B.Left, B.Right), std::min(B.Top, B.Bottom), std::max(B.Left, B.Right), std::max(B.Top, B.Bottom));
    TRect Frame(int(std::lround(Box.Left * 2540.0 / Header.Inch)), int(std::lround(Box.Top * 2540.0 / Header.Inch)),
                int(std::lround(Box.Right * 2540.0 / Header.Inch)), int(std::lround(Box.Bottom * 2540.0 / Header.Inch)));
    // Only the size is kept and the frame moves to the origin. A box from 1440 to 4320 at 1440
    // units per inch gives edges 2540 and 7620, so the frame runs from 0 to 5080.
    Frame = TRect(0, 0, Frame.Width(), Frame.Height());
    return SetEnhMetaFileBits(WmfRecordsToEmf(Records, Box, Frame, MM_ANISOTROPIC, Pixels, MM));
}
