/*
 * Keeps metafiles and bitmaps together with their file name and encoded bytes, and paints them
 * onto a device context. Loading decodes the bytes first and then caches them in FData; Store gets
 * them back through DataBytes, which encodes afresh only when Changed has emptied the cache or
 * nothing was cached. For painting, PlayMetafileColored walks a metafile record by record and
 * passes shapes and coloured records to helpers that convert colours through DrawModeColor.
 * Whether it converts at all depends on the colour mode in the shared DrawState.
 */
#include "drawing/PictureHolders.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/config/DrawConfig.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Colors.h"

#include <array>
#include <cstring>

BEGIN_CLASS(TNewMetaFile, TMetafile)
    PROPERTY("FileName", &TNewMetaFile::GetFileName, &TNewMetaFile::SetFileName)
    PROPERTY_READONLY("PicFormatStr", &TNewMetaFile::PicFormatStr)
END_CLASS

BEGIN_CLASS(TNewBitmap, TBitmap)
    PROPERTY("FileName", &TNewBitmap::GetFileName, &TNewBitmap::SetFileName)
    PROPERTY_READONLY("PicFormatStr", &TNewBitmap::PicFormatStr)
END_CLASS

String PicFormatText(Integer Format) {
    static const std::array<const char*, 11> Texts = {"No ", "EMF", "WMF", "BMP", "ICO", "TIF",
                                                      "JPG", "GIF", "PNG", "DXF", "DWG"};
    // The array order is the format numbering, so 3 gives "BMP"; a negative number or one from 11
    // up falls back to entry 0.
    if (Format < 0 || Format >= Integer(Texts.size())) Format = 0;
    return QString::fromLatin1(Texts[size_t(Format)]);
}

namespace {

// The data of a record: Count bytes, checked against what the stream holds.
QByteArray ReadRecordData(TObjectStream& S, Integer Count) {
    // The check precedes the allocation, so a damaged Count does not get to size the buffer.
    RequireBytes(S, Count);
    QByteArray D(qsizetype(Count), '\0');
    if (Count > 0) S.Read(D.data(), Count);
    return D;
}

QByteArray ReadWholeStream(TStream* Stream) {
    const int64_t Left = Stream->Size() - Stream->Position();
    // Reads from the current position, not the start. The upper limit exists because ReadBuffer is
    // given the length as an int32_t.
    if (Left < 0 || Left > INT32_MAX) throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    QByteArray D(qsizetype(Left), '\0');
    if (Left) Stream->ReadBuffer(D.data(), int32_t(Left));
    return D;
}

}  // namespace

// ---- TNewMetaFile ----

void TNewMetaFile::Load(TObjectStream& S) {
    FileName = ReadCheckedString(S);
    RequireBytes(S, 4);
    const Integer L = S.ReadInteger();
    Clear();
    // The stored length includes its own four bytes: 1004 means 1000 bytes of data follow, and 4
    // means an empty metafile. Clear has already run, so the old picture is gone in either case.
    if (L <= 4) return;
    const QByteArray D = ReadRecordData(S, L - 4);
    LoadFromBytes(D);
    // Set only after decoding: a Changed call during it would wipe the cache, and bytes that
    // failed to decode must not be kept.
    FData = D;
}

void TNewMetaFile::Store(TObjectStream& S) {
    S.WriteString(FileName);
    const QByteArray D = DataBytes();
    // An empty metafile still writes its length: without it a reader would take the next field for it.
    S.WriteInteger(Integer(D.size()) + 4);
    if (!D.isEmpty()) S.Write(D.constData(), Integer(D.size()));
}

// While the cache is filled, the original bytes are returned verbatim, so storing an unchanged
// metafile does not re-encode it.
QByteArray TNewMetaFile::DataBytes() const {
    if (Empty()) return {};
    return FData.isEmpty() ? SaveToBytes() : FData;
}

void TNewMetaFile::LoadFromFile(const String& Name) {
    inherited::LoadFromFile(Name);
    // Comes after the load, so an exception there leaves the previous name in place.
    FileName = Name;
}

void TNewMetaFile::LoadFromStream(TStream* Stream) {
    const QByteArray D = ReadWholeStream(Stream);
    LoadFromBytes(D);
    FData = D;
}

void TNewMetaFile::Assign(TPersistent* Source) {
    inherited::Assign(Source);
    if (auto* M = dynamic_cast<TNewMetaFile*>(Source)) {
        FileName = M->FileName;
        // Copied after the inherited Assign, since a Changed call from it would clear FData again.
        FData = M->FData;
    }
}

void TNewMetaFile::Changed(TObject* Sender) {
    // The cached bytes no longer match the picture. They go before the inherited call, so that a
    // listener asking for DataBytes gets the changed picture.
    FData.clear();
    inherited::Changed(Sender);
}

// ---- TNewBitmap ----

void TNewBitmap::Load(TObjectStream& S) {
    FileName = ReadCheckedString(S);
    RequireBytes(S, 4);
    const Integer N = S.ReadInteger();
    // Unlike the metafile's length, N counts the data alone: 1000 bytes are stored as 1000, and 0
    // is an empty bitmap.
    if (N < 0) throw EObjectStream(-15, {N, Integer(0)});
    const QByteArray D = ReadRecordData(S, N);
    if (D.isEmpty()) {
        SetImage(QImage());
        return;
    }
    try {
        LoadFromBytes(D);
    } catch (...) {
        // FileName already holds the new name, so the bitmap is emptied rather than left showing
        // the old picture under it.
        SetImage(QImage());
        throw;
    }
    FData = D;
}

void TNewBitmap::Store(TObjectStream& S) {
    S.WriteString(FileName);
    const QByteArray D = DataBytes();
    S.WriteInteger(Integer(D.size()));
    if (!D.isEmpty()) S.Write(D.constData(), Integer(D.size()));
}

QByteArray TNewBitmap::DataBytes() {
    if (Empty()) return {};
    return FData.isEmpty() ? SaveToBytes() : FData;
}

void TNewBitmap::LoadFromFile(const String& Name) {
    inherited::LoadFromFile(Name);
    FileName = Name;
}

void TNewBitmap::Assign(TPersistent* Source) {
    inherited::Assign(Source);
    if (auto* B = dynamic_cast<TNewBitmap*>(Source)) {
        FileName = B->FileName;
        FData = B->FData;
    }
}

void TNewBitmap::Changed(TObject* Sender) {
    FData.clear();
    inherited::Changed(Sender);
}

// ---- Colour modes ----

Integer CombineColorModes(Integer Current, Integer Own) {
    // Rows are Current and columns are Own, both counted from 1. Current 7 with Own 2 gives 2,
    // while rows 4 and 6 ignore Own. The order of arguments matters: 5 with 4 gives 6, but 4 with
    // 5 gives 4.
    static constexpr Integer Table[8][8] = {
        {1, 2, 3, 4, 5, 6, 7, 8}, {2, 2, 3, 4, 5, 6, 2, 2}, {3, 3, 3, 4, 5, 6, 3, 3}, {4, 4, 4, 4, 4, 4, 4, 4},
        {5, 5, 5, 6, 5, 6, 5, 5}, {6, 6, 6, 6, 6, 6, 6, 6}, {7, 2, 3, 4, 5, 6, 7, 8}, {8, 2, 3, 4, 5, 6, 8, 8},
    };
    // Mode 0 counts as 1, whose row passes Own through: 0 with 3 gives 3. An Own outside 1 to 8
    // leaves Current standing.
    if (Current == 0) Current = 1;
    if (Current < 1 || Current > 8 || Own < 1 || Own > 8) return Current;
    return Table[Current - 1][Own - 1];
}

namespace {

bool IsFilledShape(DWORD Type) {
    switch (Type) {
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYBEZIERTO: case EMR_POLYLINETO: case EMR_POLYPOLYGON:
    case EMR_ELLIPSE: case EMR_RECTANGLE: case EMR_ROUNDRECT: case EMR_PIE: case EMR_POLYDRAW:
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYBEZIERTO16: case EMR_POLYPOLYGON16: case EMR_POLYDRAW16:
        return true;
    default:
        return false;
    }
}

TColor HollowColor() {
    return GlobalDrawConfig() ? GlobalDrawConfig()->LightGrayColor() : TColor(RGB(230, 230, 230));
}

// Plays R with Brush selected in place of the DC's own, then puts that back.
void PlayWithBrush(HDC Dc, HANDLETABLE* Table, const ENHMETARECORD* R, int Objects, const LOGBRUSH& Brush) {
    HBRUSH B = CreateBrushIndirect(&Brush);
    HGDIOBJ Old = SelectObject(Dc, B);
    PlayEnhMetaFileRecord(Dc, Table, R, UINT(Objects));
    // The old brush must be selected again before the deletion, because GDI does not delete an
    // object that is still selected into a DC.
    SelectObject(Dc, Old);
    DeleteObject(B);
}

}  // namespace

void PlayFilledRecord(HDC Dc, HANDLETABLE* Table, const ENHMETARECORD* R, int Objects, bool Filled, bool Colored) {
    if (!Filled) {
        // A BS_NULL brush leaves the interior unpainted, so only the outline of the shape appears.
        LOGBRUSH Hollow{BS_NULL, COLORREF(ColorToRGB(HollowColor())), 0};
        PlayWithBrush(Dc, Table, R, Objects, Hollow);
        return;
    }
    LOGBRUSH Brush{};
    HGDIOBJ Cur = GetCurrentObject(Dc, OBJ_BRUSH);
    if (!Colored || !Cur || GetObject(Cur, int(sizeof(Brush)), &Brush) == 0) {
        PlayEnhMetaFileRecord(Dc, Table, R, UINT(Objects));
        return;
    }
    const COLORREF New = COLORREF(DrawModeColor(TColor(Brush.lbColor & 0xFFFFFF), true));
    // An unchanged colour needs no temporary brush. Otherwise only lbColor is replaced, and the
    // brush's style and hatch carry over.
    if (New == Brush.lbColor) {
        PlayEnhMetaFileRecord(Dc, Table, R, UINT(Objects));
        return;
    }
    Brush.lbColor = New;
    PlayWithBrush(Dc, Table, R, Objects, Brush);
}

void PlayRecordRecoloured(HDC Dc, HANDLETABLE* Table, const ENHMETARECORD* R, int Objects, DWORD Offset, bool Brush) {
    // Offset counts bytes from the start of the record. A record too short to hold four bytes
    // there, such as one under 28 bytes for Offset 24, is played as it is.
    if (R->nSize < Offset + 4) {
        PlayEnhMetaFileRecord(Dc, Table, R, UINT(Objects));
        return;
    }
    // The record is const and belongs to the enumeration, so the colour is patched in a copy.
    QByteArray Copy(reinterpret_cast<const char*>(R), qsizetype(R->nSize));
    uint32_t Color;
    std::memcpy(&Color, Copy.constData() + Offset, 4);
    Color = uint32_t(DrawModeColor(TColor(Color & 0xFFFFFF), Brush));
    std::memcpy(Copy.data() + Offset, &Color, 4);
    PlayEnhMetaFileRecord(Dc, Table, reinterpret_cast<const ENHMETARECORD*>(Copy.constData()), UINT(Objects));
}

void PlayMetafileColored(TGraphic* Graphic, HDC Dc, Integer X, Integer Y, Integer W, Integer H, bool Filled) {
    auto* M = dynamic_cast<TMetafile*>(Graphic);
    if (!M || M->Empty() || !M->Handle()) return;
    const Integer Mode = DrawState().DrawColorMode;
    // Any other mode, 1 included, plays the metafile in its own colours.
    const bool Colored = Mode >= 2 && Mode <= 8;
    const TRect Rect(X, Y, X + W, Y + H);
    // Played records alter the DC's state; the restore on both exits hands it back to the caller
    // as it came.
    const int Saved = SaveDC(Dc);
    try {
        EnumEnhMetaFile(
            Dc, M->Handle(),
            [Filled, Colored](HDC D, HANDLETABLE* Table, const ENHMETARECORD* R, int Objects, void*) -> int {
                const DWORD Type = R->iType;
                // These records would change the mapping that fits the picture into Rect.
                // Returning 1 continues the enumeration, whereas 0 would stop it.
                if (Type == EMR_SCALEVIEWPORTEXTEX || Type == EMR_SCALEWINDOWEXTEX) return 1;
                if (IsFilledShape(Type)) {
                    PlayFilledRecord(D, Table, R, Objects, Filled, Colored);
                    return 1;
                }
                if (Colored) {
                    switch (Type) {
                    case EMR_SETBKCOLOR: return 1;
                    // The offsets follow the Windows record layouts after the 8-byte header: a
                    // pixel's colour comes after its point at 8 + 8 = 16, a text colour directly
                    // at 8, and a pen's after handle, style and width at 8 + 4 + 4 + 8 = 24.
                    case EMR_SETPIXELV: PlayRecordRecoloured(D, Table, R, Objects, 16); return 1;
                    case EMR_SETTEXTCOLOR: PlayRecordRecoloured(D, Table, R, Objects, 8); return 1;
                    case EMR_CREATEPEN: PlayRecordRecoloured(D, Table, R, Objects, 24); return 1;
                    case EMR_EXTTEXTOUTW:
                        // Working on the DC's current colour also covers text that comes before
                        // any EMR_SETTEXTCOLOR. The break then lets the record itself be played
                        // below.
                        SetTextColor(D, COLORREF(DrawModeColor(TColor(GetTextColor(D) & 0xFFFFFF), false)));
                        break;
                    default: break;
                    }
                }
                PlayEnhMetaFileRecord(D, Table, R, UINT(Objects));
                return 1;
            },
            nullptr, &Rect);
    } catch (...) {
        RestoreDC(Dc, Saved);
        throw;
    }
    RestoreDC(Dc, Saved);
}

void StretchBitmap(TBitmap* Bitmap, HDC Dc, Integer X, Integer Y, Integer W, Integer H) {
    if (!Bitmap || Bitmap->Empty()) return;
    HDC Src = Bitmap->Canvas()->Handle();
    const int Saved = SaveDC(Dc);
    if (!Bitmap->Monochrome()) SetStretchBltMode(Dc, COLORONCOLOR);
    // SRCAND combines source and target bits: white pixels leave the background visible and black
    // ones come out black.
    StretchBlt(Dc, X, Y, W, H, Src, 0, 0, Bitmap->Width(), Bitmap->Height(), SRCAND);
    RestoreDC(Dc, Saved);
}
