// Playing enhanced metafiles onto any DC.
//
// The player keeps the picture's own mapping on a private reference DC (made like the recording
// device, from the header's sizes), so its mapping modes, isotropic adjustment and rounding are the
// layer's own; the world transform of the picture is applied here. Every coordinate goes: picture
// logical -> world -> reference-device pixels -> the target rectangle (logical units of the target DC).
// At scale 1 the pixels are rounded once, as drawing directly would, so a played picture matches.
#include "platform/core/Codec.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/WmfRecords.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// A device without pixels whose metrics are those of a metafile's reference device.
class TReferenceTarget : public TDCTarget {
public:
    // Sizes come from the file, so a pair with a zero or negative member is replaced as a whole:
    // pixels by 1024 x 768, millimetres by 271 x 203. This keeps both divisors in LogPixelsX and
    // LogPixelsY above zero whatever the header says.
    TReferenceTarget(TSize Pixels, TSize MM) : FPixels(Pixels.cx > 0 && Pixels.cy > 0 ? QSize(Pixels.cx, Pixels.cy) : QSize(1024, 768)) {
        FMM = MM.cx > 0 && MM.cy > 0 ? QSize(MM.cx, MM.cy) : QSize(271, 203);
    }
    // There are no pixels behind this target. The DC made on it serves only to turn logical
    // coordinates into device ones, and nothing is drawn on it.
    QImage* Image() override { return nullptr; }
    QSize Size() const override { return FPixels; }
    QSize Resolution() const override { return FPixels; }
    QSize SizeMM() const override { return FMM; }
    // Dots per inch follow from the two sizes. With the fallback pair, 1024 * 25.4 / 271 = 95.98,
    // which rounds to 96.
    int LogPixelsX() const override { return int(std::lround(FPixels.width() * 25.4 / FMM.width())); }
    int LogPixelsY() const override { return int(std::lround(FPixels.height() * 25.4 / FMM.height())); }
    int Technology() const override { return DT_RASDISPLAY; }

private:
    QSize FPixels, FMM;
};

// Bounded access to one record: nothing outside its nSize bytes is ever read.
struct TRec {
    // Borrowed pointer into the metafile's bytes, or into the record a callback passed on. The
    // data must outlive the TRec, which frees nothing.
    const char* P;
    DWORD Size;
    DWORD Type() const { return U(0); }
    // Both operands are 64-bit, so the sum of an offset and a length taken from the file cannot
    // wrap. Offset 0xFFFFFFF0 with length 0x20 gives 0x100000010 and fails, where 32-bit
    // arithmetic would give 0x10 and pass.
    bool Has(quint64 Off, quint64 Len) const { return Off + Len <= Size; }
    // The readers make no check of their own: a caller must first have tested the range with Has
    // or the record size. The memcpy is needed because variable data may lie at odd addresses,
    // where reading through a uint32_t pointer would be undefined.
    uint32_t U(DWORD Off) const {
        uint32_t V;
        std::memcpy(&V, P + Off, 4);
        return qFromLittleEndian(V);
    }
    int32_t I(DWORD Off) const { return int32_t(U(Off)); }
    int16_t S16(DWORD Off) const {
        uint16_t V;
        std::memcpy(&V, P + Off, 2);
        return int16_t(qFromLittleEndian(V));
    }
    // Floats are stored as their IEEE bit pattern, so the integer is put into host byte order
    // first and its bits are then copied. A numeric cast would convert the value instead. The
    // result may be infinite or NaN, which the caller has to test.
    float F(DWORD Off) const {
        uint32_t V = U(Off);
        float R;
        std::memcpy(&R, &V, 4);
        return R;
    }
    TRect Rect(DWORD Off) const { return TRect(I(Off), I(Off + 4), I(Off + 8), I(Off + 12)); }
    // Makes a deep copy, so the result may be joined, padded or kept after the record is gone.
    QByteArray Bytes(DWORD Off, DWORD Len) const { return QByteArray(P + Off, qsizetype(Len)); }
};

constexpr size_t MaxSavedStates = 1000;
// Together with MaxAdvance this bounds the width of one text call: 32768 * 32767 = 1073709056,
// about half of what an int holds. When advances come as x and y pairs the bound holds for each
// axis.
constexpr DWORD MaxTextLength = 32768;
constexpr int MaxAdvance = 32767;
// About 4.2 million. The difference of two coordinates kept within it is at most 8388608, so
// widths and heights formed as B.X - A.X cannot overflow an int.
constexpr int MaxCoordinate = 1 << 22;

// The part of a saved state that neither DC holds. One entry is pushed for each EMR_SAVEDC played,
// together with a SaveDC on the reference DC and one on the target, and the three stacks must be
// popped by the same number.
struct TSavedPlay {
    QTransform World;
    std::optional<QRegion> MetaClip;
};

}  // namespace

// Holds all the state of one playback. For drawing the order is Start, then Play for each record,
// then Finish. The converter to Windows metafiles calls StartMapping alone: Target then stays
// null, the scale stays 1 and the offsets 0, so the coordinate helpers yield plain reference
// pixels.
struct TEmfPlayer {
    HDC Target = nullptr;
    TDeviceContext* TD = nullptr;
    // Owned here, while CreateTargetDC is given only the raw pointer. It therefore has to stay
    // alive until Finish has deleted Ref.
    std::unique_ptr<TReferenceTarget> RefTarget;
    HDC Ref = nullptr;
    ENHMETAHEADER H;
    HANDLETABLE Table;
    // Objects the picture deleted or replaced while they were still selected. They are out of the
    // table already and are freed in Finish, after the target has its own objects back.
    std::vector<HGDIOBJ> PendingDelete;
    // Reference pixels to target logical units, x * SX + DX and y * SY + DY. A negative scale
    // means that the target rectangle runs backwards on that axis.
    double SX = 1, SY = 1, DX = 0, DY = 0;
    // True when both scales are exactly 1. The offsets may still be non-zero, so this means no
    // scaling, not no change.
    bool Unit = true;
    // The picture's world transform, kept here and not set on Ref. The reference DC knows only the
    // window, the viewport and the mapping mode, and whoever calls its ToDeviceF must have applied
    // World before.
    QTransform World;
    std::optional<QRegion> InitialClip;  // the target's clip before playback (device units)
    // Empty means that the picture sets no clip, which differs from an empty region, where nothing
    // shows. Being in device units it needs no recalculation when the picture changes its mapping
    // later.
    std::optional<QRegion> MetaClip;     // the picture's clip, target device units
    std::vector<TSavedPlay> Saved;
    int TargetSaved = 0;

    void StartMapping(const ENHMETAHEADER& Header);
    bool Start(HDC Dc, const ENHMETAHEADER& Header, const TRect* Rect);
    void Finish();
    // False means that the record was damaged, unknown or could not be carried out. Polygons, text
    // and bitmaps are handed to void helpers that drop bad data silently, so true does not prove
    // that something was drawn.
    bool Play(const TRec& R);

    // Picture logical -> target logical.
    QPointF RefPixelF(double X, double Y) const {
        QPointF W = World.isIdentity() ? QPointF(X, Y) : World.map(QPointF(X, Y));
        // Returned without rounding, so that a caller that scales afterwards rounds only once, at
        // the end.
        return Gdi::DC(Ref)->ToDeviceF(W.x(), W.y());
    }
    // Kept within a few million pixels: no picture reaches that far, and a damaged one that does would
    // have the DC walk curves of that length.
    static int Near(double V) { return int(std::clamp(V, -double(MaxCoordinate), double(MaxCoordinate))); }
    TPoint Pt(double X, double Y) const {
        // At scale 1 the pixel is rounded before the offset is added, so moving a picture cannot
        // change how its points round. With a scale the rounding comes last: 10.4 at scale 2 with
        // offset 5 gives 25.8 and so 26, where rounding first would give 25.
        QPointF D = RefPixelF(X, Y);
        if (Unit) return TPoint(Near(Gdi::Round(D.x()) + DX), Near(Gdi::Round(D.y()) + DY));
        return TPoint(Near(Gdi::Round(D.x() * SX + DX)), Near(Gdi::Round(D.y() * SY + DY)));
    }
    // Reference pixels (regions, brush origins) -> target logical.
    QPointF FromRefPixel(double X, double Y) const { return QPointF(X * SX + DX, Y * SY + DY); }
    // Target logical -> target device.
    QPoint TargetDevice(QPointF P) const { return TD->ToDevice(Gdi::Round(P.x()), Gdi::Round(P.y())); }
    // Lengths along x and y, picture logical -> target logical.
    double ScaleXAbs() const {
        // The length that the world transform gives to a unit step along x. A quarter turn has m11
        // = 0 and m12 = 1 and still measures 1, while m11 alone would make every width vanish.
        double WX = std::hypot(World.m11(), World.m12());
        return std::fabs(Gdi::DC(Ref)->ScaleX() * WX * SX);
    }
    double ScaleYAbs() const {
        double WY = std::hypot(World.m21(), World.m22());
        return std::fabs(Gdi::DC(Ref)->ScaleY() * WY * SY);
    }
    int LenX(double L) const {
        // With no scale and no world transform the length is left to the reference DC's own rule,
        // so it matches what drawing directly would use. The other branch drops the sign, and
        // callers for whom the sign means something, such as font heights and advances, put it
        // back themselves. A short length may round to 0.
        if (Unit && World.isIdentity()) return Gdi::DC(Ref)->DeviceLengthX(L);
        return Gdi::Round(std::fabs(L) * ScaleXAbs());
    }
    int LenY(double L) const {
        if (Unit && World.isIdentity()) return Gdi::DC(Ref)->DeviceLengthY(L);
        return Gdi::Round(std::fabs(L) * ScaleYAbs());
    }
    // True when the whole transform keeps axes (no rotation or shear): rectangles stay rectangles.
    bool AxisAligned() const { return World.m12() == 0 && World.m21() == 0; }
    // Mirrored by what playback adds (the target rectangle, the world transform). The picture's own
    // mapping does not count: arcs and escapements turn counter-clockwise on the device whatever it is.
    bool Mirrored() const {
        // The sign of the determinant tells whether the transform reflects. A target rectangle
        // given right to left has SX < 0 and counts as mirrored; if it is also upside down the two
        // reflections cancel and the product is positive again. A determinant of zero counts as
        // not mirrored.
        double D = World.m11() * World.m22() - World.m12() * World.m21();
        return (SX * SY * D) < 0;
    }

    HGDIOBJ Object(DWORD Index) const {
        // The flag bit marks a stock object, whose number is in the remaining bits. Other values
        // index the picture's own table, where slot 0 is reserved. The result is null for a slot
        // that is out of range or empty, so callers must test it.
        if (Index & ENHMETA_STOCK_OBJECT) return GetStockObject(int(Index & ~ENHMETA_STOCK_OBJECT));
        return Index > 0 && Index < Table.objectHandle.size() ? Table.objectHandle[Index] : nullptr;
    }
    bool SetObject(DWORD Index, HGDIOBJ Obj) {
        // Takes ownership of Obj in every case. If the slot is unusable the object is deleted
        // here, so the create records can pass a new object straight in without cleaning up. A
        // null object, from a failed creation, leaves the slot's old content in place.
        if (Index == 0 || Index >= Table.objectHandle.size() || !Obj) {
            if (Obj) DeleteObject(Obj);
            return false;
        }
        // Writers reuse handle numbers, so what the slot still holds is released before it is
        // overwritten.
        FreeSlot(Index);
        Table.objectHandle[Index] = Obj;
        return true;
    }
    void FreeSlot(DWORD Index) {
        // Index is not checked here; both callers test it against the table first. The slot is
        // cleared before the object is dealt with, so Finish cannot meet the same object both in
        // the table and in PendingDelete.
        HGDIOBJ O = Table.objectHandle[Index];
        Table.objectHandle[Index] = nullptr;
        if (!O) return;
        // An object still selected into a DC must not be destroyed under it, so its deletion waits
        // for Finish.
        if (O->SelectCount > 0) PendingDelete.push_back(O);
        else DeleteObject(O);
    }
    void ApplyClip();
    QRegion RegionFromData(const TRec& R, DWORD Off, DWORD Len, bool* Ok) const;
    void Shape(DWORD Type, const TRec& R);
    // A box shape (or arc) of a record in the picture's units, for a transform that turns it.
    QPainterPath ShapePath(DWORD Type, const TRec& R) const;
    void Poly(DWORD Type, const TRec& R);
    void Text(const TRec& R);
    void Blit(DWORD Type, const TRec& R);
    void TurnedBlit(int XD, int YD, int WD, int HD, const QImage& Img, const QRect& Src, DWORD Rop);
    void AlphaBlend(TPoint A, TPoint B, const QImage& Img, const std::vector<uint8_t>& Alpha, const QRect& Src, DWORD Blend);
    void DrawPath(const QPainterPath& LogicalPath, bool Fill);
};

namespace {

// The player an EnumEnhMetaFile callback's table belongs to.
QHash<const HANDLETABLE*, TEmfPlayer*>& Players() {
    // PlayEnhMetaFileRecord is handed only the table's address by the callback and finds the
    // player, with its mapping and clip, through this map. EnumEnhMetaFile puts an entry in for
    // the length of the enumeration.
    static QHash<const HANDLETABLE*, TEmfPlayer*> P;
    return P;
}

// The alpha bytes of a 32-bit uncompressed DIB (top row first), or an empty list.
std::vector<uint8_t> DibAlpha(const TRec& R, DWORD OffBmi, DWORD CbBmi, DWORD OffBits, DWORD CbBits) {
    // Forty bytes are the classic bitmap info header; its fields are read at fixed offsets below.
    // An empty result is not an error: AlphaBlend then treats the source as opaque and uses the
    // constant alpha alone.
    if (CbBmi < 40 || !R.Has(OffBmi, 40) || !R.Has(OffBits, CbBits)) return {};
    const int32_t W = R.I(OffBmi + 4), H = R.I(OffBmi + 8);
    // The 16-bit plane count and the 16-bit depth share this double word, and the depth is the
    // upper half.
    const uint16_t Bits = uint16_t(R.U(OffBmi + 12) >> 16);
    if (Bits != 32 || R.U(OffBmi + 16) != BI_RGB || W <= 0 || H == 0 || H == INT_MIN) return {};
    const qint64 Rows = H < 0 ? -qint64(H) : H;
    if (qint64(W) * Rows * 4 > CbBits) return {};
    std::vector<uint8_t> A(size_t(qint64(W) * Rows));
    for (qint64 Y = 0; Y < Rows; ++Y) {
        // A positive height means that the rows are stored bottom first. With three rows, output
        // row 0 is read from stored row 2, which brings the list into the same order as the
        // decoded image that AlphaBlend indexes alongside it.
        const qint64 Row = H < 0 ? Y : Rows - 1 - Y;
        for (qint64 X = 0; X < W; ++X) A[size_t(Y * W + X)] = uint8_t(R.P[OffBits + DWORD((Row * W + X) * 4 + 3)]);
    }
    return A;
}

// The LOGFONT of an EMR_EXTCREATEFONTINDIRECTW record (104 bytes at least), sizes as stored.
LOGFONT RecordLogFont(const TRec& R) {
    // Reads up to byte 102 without a check, so the caller must have made sure of 104. Heights and
    // widths are still in the picture's units, and both users scale them afterwards.
    LOGFONT LF;
    LF.lfHeight = R.I(12);
    LF.lfWidth = R.I(16);
    LF.lfEscapement = R.I(20);
    LF.lfOrientation = R.I(24);
    LF.lfWeight = R.I(28);
    BYTE* Bytes[] = {&LF.lfItalic, &LF.lfUnderline, &LF.lfStrikeOut, &LF.lfCharSet, &LF.lfOutPrecision,
                     &LF.lfClipPrecision, &LF.lfQuality, &LF.lfPitchAndFamily};
    // The eight one-byte fields lie in the record at 32 to 39, in the order of the pointer list.
    // Reordering the list would mix the attributes up.
    for (int I = 0; I < 8; ++I) *Bytes[I] = BYTE(R.P[32 + I]);
    // Only 31 characters are taken and the last element is set to zero, so a name that fills all
    // 32 places without an end still ends.
    for (int I = 0; I < LF_FACESIZE - 1; ++I) LF.lfFaceName[I] = char16_t(uint16_t(R.S16(40 + DWORD(I) * 2)));
    LF.lfFaceName[LF_FACESIZE - 1] = 0;
    return LF;
}

QImage DibImage(const TRec& R, DWORD OffBmi, DWORD CbBmi, DWORD OffBits, DWORD CbBits, bool* Ok) {
    *Ok = false;
    // Twelve bytes are the smallest bitmap header there is. Header and pixels may lie apart in the
    // record, each at its own offset, so both ranges are checked before anything is copied.
    if (CbBmi < 12 || !R.Has(OffBmi, CbBmi) || !R.Has(OffBits, CbBits)) return {};
    // ReadPackedDib expects the pixels directly after the header and colour table, so the two
    // pieces are joined in that order.
    QByteArray Packed = R.Bytes(OffBmi, CbBmi) + R.Bytes(OffBits, CbBits);
    TDib Dib;
    if (!ReadPackedDib(Packed, Dib)) return {};
    *Ok = true;
    return Dib.Image;
}

}  // namespace

void TEmfPlayer::StartMapping(const ENHMETAHEADER& Header) {
    H = Header;
    // Sets up just what turning coordinates needs, without touching a target. Start calls it for
    // drawing and the Windows metafile converter calls it alone.
    RefTarget = std::make_unique<TReferenceTarget>(H.szlDevice, H.szlMillimeters);
    Ref = CreateTargetDC(RefTarget.get());
    // At least one slot, because slot 0 must exist even when the header claims no handles. Real
    // objects begin at index 1.
    Table.objectHandle.assign(std::max<size_t>(1, H.nHandles), nullptr);
}

bool TEmfPlayer::Start(HDC Dc, const ENHMETAHEADER& Header, const TRect* Rect) {
    TD = Gdi::DC(Dc);
    // Nothing has been created or saved yet, so a caller that gets false may simply leave without
    // calling Finish.
    if (!TD) return false;
    Target = Dc;
    StartMapping(Header);
    TRect F = EnhMetaFileFramePixels(H);
    // Without a rectangle the frame is mapped onto itself: both scales become 1 and both offsets
    // 0.
    TRect R = Rect ? *Rect : F;
    // In double: a damaged frame's corners can be a full int range apart.
    SX = F.Right != F.Left ? (double(R.Right) - R.Left) / (double(F.Right) - F.Left) : 1.0;
    // A frame without extent has nothing to scale by and takes 1, which avoids dividing by zero.
    SY = F.Bottom != F.Top ? (double(R.Bottom) - R.Top) / (double(F.Bottom) - F.Top) : 1.0;
    // Chosen so that the frame's left edge lands on the rectangle's. A frame from 100 to 300
    // played into 0 to 400 gives SX = 2 and DX = 0 - 100 * 2 = -200, so that x = 100 goes to 0 and
    // x = 150 to 100.
    DX = R.Left - F.Left * SX;
    DY = R.Top - F.Top * SY;
    // The exact comparison is sound: equal spans divide to exactly 1.0 in floating point.
    Unit = SX == 1.0 && SY == 1.0;
    // Must come before the first change to the DC. Finish restores to this level, which also drops
    // any states the picture saved and did not restore.
    TargetSaved = SaveDC(Dc);
    HRGN Clip = CreateRectRgn(0, 0, 0, 0);
    // A return of 1 means that the DC has a clip region. Without one InitialClip stays unset, and
    // ApplyClip can later remove the clip altogether.
    if (GetClipRgn(Dc, Clip) == 1) InitialClip = RegionToQRegion(Clip);
    DeleteObject(Clip);
    // A picture starts from the default attributes, whatever the DC had.
    SelectObject(Dc, GetStockObject(BLACK_PEN));
    SelectObject(Dc, GetStockObject(WHITE_BRUSH));
    SelectObject(Dc, GetStockObject(SYSTEM_FONT));
    SetTextColor(Dc, 0);
    SetBkColor(Dc, 0xFFFFFF);
    SetBkMode(Dc, OPAQUE);
    SetROP2(Dc, R2_COPYPEN);
    SetPolyFillMode(Dc, ALTERNATE);
    SetTextAlign(Dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    // The world transform is still the identity here, so only a reversed target rectangle can make
    // this clockwise. Reversing the direction makes arcs run the mirrored way along with the
    // points they start and end at.
    SetArcDirection(Dc, Mirrored() ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    SetStretchBltMode(Dc, BLACKONWHITE);
    SetTextCharacterExtra(Dc, 0);
    // The current position begins at the picture's logical origin, which need not be the target's.
    TPoint P = Pt(0, 0);
    MoveToEx(Dc, P.X, P.Y, nullptr);
    return true;
}

void TEmfPlayer::Finish() {
    // Reached after converting, and after enumerating without a DC. No record that creates objects
    // is played in either case, so the table has nothing to free; Ref exists only if StartMapping
    // ran.
    if (!Target) {
        if (Ref) DeleteDC(Ref);
        Ref = nullptr;
        return;
    }
    // Has to come first: it selects the caller's pen, brush, font and clip again, so that the
    // picture's objects are no longer in use when they are deleted below.
    RestoreDC(Target, TargetSaved);
    for (HGDIOBJ& O : Table.objectHandle) {
        if (O) DeleteObject(O);
        O = nullptr;
    }
    for (HGDIOBJ O : PendingDelete) DeleteObject(O);
    PendingDelete.clear();
    DeleteDC(Ref);
    Ref = nullptr;
    Target = nullptr;
}

void TEmfPlayer::ApplyClip() {
    // Built anew from InitialClip at each change. The picture's region can therefore only narrow
    // what the caller had allowed, and dropping MetaClip brings the caller's clip back unharmed.
    std::optional<QRegion> C = InitialClip;
    if (MetaClip) C = C ? C->intersected(*MetaClip) : *MetaClip;
    if (!C) {
        SelectClipRgn(Target, nullptr);
        return;
    }
    // The DC takes a copy of the region, so the temporary handle is deleted at once.
    HRGN Rg = CreateRgnFromQRegion(*C);
    SelectClipRgn(Target, Rg);
    DeleteObject(Rg);
}

QRegion TEmfPlayer::RegionFromData(const TRec& R, DWORD Off, DWORD Len, bool* Ok) const {
    *Ok = false;
    QRegion Out;
    // The data begins with a header of 32 bytes whose count stands at offset 8, followed by
    // rectangles of 16 bytes each.
    if (Len < 32 || !R.Has(Off, Len)) return Out;
    DWORD HSize = R.U(Off), Count = R.U(Off + 8);
    // The order of the tests matters: HSize > Len is ruled out before Len - HSize is formed, which
    // would otherwise wrap to a huge unsigned number. With Len = 64 and a header of 32, at most
    // two rectangles pass.
    if (HSize < 32 || HSize > Len || quint64(Count) * 16 > Len - HSize) return Out;
    for (DWORD I = 0; I < Count; ++I) {
        TRect Q = R.Rect(Off + HSize + I * 16);
        QPoint A = TargetDevice(FromRefPixel(Q.Left, Q.Top)), B = TargetDevice(FromRefPixel(Q.Right, Q.Bottom));
        // Rectangles that shrink to nothing on the device are left out. The corners are sorted
        // because a mirrored target swaps them, and 1 is taken off the far side because QRect
        // counts its last pixel as inside: edges 10 and 20 become pixels 10 to 19.
        if (A.x() != B.x() && A.y() != B.y())
            Out += QRect(QPoint(std::min(A.x(), B.x()), std::min(A.y(), B.y())),
                         QPoint(std::max(A.x(), B.x()) - 1, std::max(A.y(), B.y()) - 1));
    }
    *Ok = true;
    return Out;
}

void TEmfPlayer::DrawPath(const QPainterPath& LogicalPath, bool Fill) {
    // Rotated or sheared figures: the outline as a polygon (or a polyline) through the whole transform.
    const QList<QPolygonF> Polys = LogicalPath.toSubpathPolygons();
    // Qt has flattened the curves in the picture's units by now, so only straight edges go through
    // Pt. Each subpath is drawn by a call of its own, and Polygon closes an outline that does not
    // end where it began.
    for (const QPolygonF& Poly : Polys) {
        std::vector<TPoint> Pts;
        for (const QPointF& Q : Poly) Pts.push_back(Pt(Q.x(), Q.y()));
        if (Pts.empty()) continue;
        if (Fill) ::Polygon(Target, Pts.data(), int(Pts.size()));
        else ::Polyline(Target, Pts.data(), int(Pts.size()));
    }
}

QPainterPath TEmfPlayer::ShapePath(DWORD Type, const TRec& R) const {
    TRect B = R.Rect(8);
    QPainterPath Path;
    // A record may name the corners in any order; a normalised box keeps the width and height used
    // for the angles from being negative.
    QRectF Box = QRectF(QPointF(B.Left, B.Top), QPointF(B.Right, B.Bottom)).normalized();
    // For the rounded rectangle the record holds the full width and height of the corner ellipse,
    // while Qt wants radii, hence the halves: a corner width of 20 is a radius of 10.
    if (Type == EMR_RECTANGLE) Path.addRect(Box);
    else if (Type == EMR_ELLIPSE) Path.addEllipse(Box);
    else if (Type == EMR_ROUNDRECT) Path.addRoundedRect(Box, R.I(24) / 2.0, R.I(28) / 2.0);
    else if (Type == EMR_ARC || Type == EMR_CHORD || Type == EMR_PIE) {
        // The arc taken in the picture's units: its direction as the picture's own mapping shows it.
        const QPointF C = Box.center();
        auto Angle = [&](double X, double Y) {
            // Offsets are divided by the radii because Qt measures the angle on the circle that
            // the ellipse is stretched from. In a box of 200 x 100, a point 50 right and 25 up is
            // at atan2(0.5, 0.5) = 45 degrees, not at the 26.6 of the plain direction. A flat box
            // has no such circle and uses the plain direction. Y is negated because it grows
            // downwards while Qt's angles run counter-clockwise.
            const double RX = Box.width() / 2, RY = Box.height() / 2;
            const double DX = X - C.x(), DY = C.y() - Y;
            return (RX > 0 && RY > 0 ? std::atan2(DY / RY, DX / RX) : std::atan2(DY, DX)) * 180 / 3.14159265358979323846;
        };
        double A0 = Angle(R.I(24), R.I(28)), A1 = Angle(R.I(32), R.I(36));
        // The converter has no target DC to ask, so it takes the default direction of a fresh one.
        int Dir = Target ? GetArcDirection(Target) : AD_COUNTERCLOCKWISE;
        // The direction describes the finished arc, but this path has still to pass through the
        // transforms. One reflection on the way would turn it round, so it is reversed beforehand.
        // If both the playback and the picture's own mapping reflect, the two cancel, hence the
        // test for inequality.
        if (Mirrored() != (Gdi::DC(Ref)->ScaleX() * Gdi::DC(Ref)->ScaleY() < 0))
            Dir = Dir == AD_CLOCKWISE ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
        // Whole turns are added until the sweep has the wanted sign. Counter-clockwise from 90 to
        // 0 becomes 90 to 360, a sweep of 270. Equal angles give a full turn of 360 and not an
        // empty arc, since the loops also run on equality.
        if (Dir == AD_CLOCKWISE) {
            while (A1 >= A0) A1 -= 360;
        } else {
            while (A1 <= A0) A1 += 360;
        }
        // A pie starts at the centre, so arcTo itself adds the first radius and closing adds the
        // second. The other shapes start on the arc, and closing a chord adds its straight side.
        if (Type == EMR_PIE) Path.moveTo(C);
        else Path.arcMoveTo(Box, A0);
        Path.arcTo(Box, A0, A1 - A0);
        if (Type != EMR_ARC) Path.closeSubpath();
    }
    return Path;
}

void TEmfPlayer::Shape(DWORD Type, const TRec& R) {
    TRect B = R.Rect(8);
    // Once turned or sheared, the figure is no longer a box that the rectangle and ellipse calls
    // could express, so it is drawn as an outline. An arc is open and gets a polyline; the closed
    // figures are filled.
    if (!AxisAligned()) {
        DrawPath(ShapePath(Type, R), Type != EMR_ARC);
        return;
    }
    TPoint A = Pt(B.Left, B.Top), C = Pt(B.Right, B.Bottom);
    switch (Type) {
    case EMR_RECTANGLE: ::Rectangle(Target, A.X, A.Y, C.X, C.Y); break;
    case EMR_ELLIPSE: ::Ellipse(Target, A.X, A.Y, C.X, C.Y); break;
    case EMR_ROUNDRECT: ::RoundRect(Target, A.X, A.Y, C.X, C.Y, LenX(R.I(24)), LenY(R.I(28))); break;
    default: {
        // Start and end points are mapped like any other point. Only their direction from the
        // centre of the box matters, so they need not lie on the curve.
        TPoint S = Pt(R.I(24), R.I(28)), E = Pt(R.I(32), R.I(36));
        if (Type == EMR_ARC) ::Arc(Target, A.X, A.Y, C.X, C.Y, S.X, S.Y, E.X, E.Y);
        else if (Type == EMR_ARCTO) ::ArcTo(Target, A.X, A.Y, C.X, C.Y, S.X, S.Y, E.X, E.Y);
        else if (Type == EMR_CHORD) ::Chord(Target, A.X, A.Y, C.X, C.Y, S.X, S.Y, E.X, E.Y);
        else if (Type == EMR_PIE) ::Pie(Target, A.X, A.Y, C.X, C.Y, S.X, S.Y, E.X, E.Y);
    }
    }
}

void TEmfPlayer::Poly(DWORD Type, const TRec& R) {
    // The 16-bit record types form one unbroken range, with points of two shorts where the others
    // have two ints.
    const bool Small = Type >= EMR_POLYBEZIER16 && Type <= EMR_POLYPOLYGON16;
    const DWORD PointSize = Small ? 4 : 8;
    auto ReadPoints = [&](DWORD Off, DWORD Count, std::vector<TPoint>& Out) {
        // Checked before memory is reserved, so a false count cannot ask for more points than the
        // record has bytes for.
        if (!R.Has(Off, quint64(Count) * PointSize)) return false;
        Out.reserve(Count);
        for (DWORD I = 0; I < Count; ++I) {
            DWORD O = Off + I * PointSize;
            Out.push_back(Small ? Pt(R.S16(O), R.S16(O + 2)) : Pt(R.I(O), R.I(O + 4)));
        }
        return true;
    };
    std::vector<TPoint> Pts;
    if (Type == EMR_POLYPOLYLINE || Type == EMR_POLYPOLYGON || Type == EMR_POLYPOLYLINE16 || Type == EMR_POLYPOLYGON16) {
        if (!R.Has(24, 8)) return;
        DWORD NPolys = R.U(24), NPoints = R.U(28);
        if (!R.Has(32, quint64(NPolys) * 4)) return;
        std::vector<int> Counts;
        // Added up in 64 bits. In 32 bits the counts 0xFFFFFFFF and 2 would wrap to 1 and could
        // agree with a small total.
        quint64 Sum = 0;
        for (DWORD I = 0; I < NPolys; ++I) {
            DWORD C = R.U(32 + I * 4);
            Sum += C;
            Counts.push_back(int(C));
        }
        // The single counts are used only after this test. As their sum equals the number of
        // points that were really read, none of them can lead the drawing call past the end of
        // Pts, and each fits an int.
        if (Sum != NPoints || !ReadPoints(32 + NPolys * 4, NPoints, Pts)) return;
        if (Type == EMR_POLYPOLYGON || Type == EMR_POLYPOLYGON16) {
            ::PolyPolygon(Target, Pts.data(), Counts.data(), int(NPolys));
        } else {
            // PolyPolyline takes its counts as DWORD where PolyPolygon takes int, so the list is
            // copied into the other type.
            std::vector<DWORD> DC(Counts.begin(), Counts.end());
            ::PolyPolyline(Target, Pts.data(), DC.data(), int(NPolys));
        }
        return;
    }
    if (!R.Has(24, 4)) return;
    DWORD N = R.U(24);
    if (!ReadPoints(28, N, Pts)) return;
    const int C = int(N);
    // Both ranges list the kinds in the same order, so subtracting the start of one and adding the
    // start of the other folds the 16-bit types onto the 32-bit cases: EMR_POLYGON16 becomes
    // EMR_POLYGON.
    switch (Small ? Type - EMR_POLYBEZIER16 + EMR_POLYBEZIER : Type) {
    case EMR_POLYBEZIER: ::PolyBezier(Target, Pts.data(), C); break;
    case EMR_POLYGON: ::Polygon(Target, Pts.data(), C); break;
    case EMR_POLYLINE: ::Polyline(Target, Pts.data(), C); break;
    case EMR_POLYBEZIERTO: ::PolyBezierTo(Target, Pts.data(), C); break;
    case EMR_POLYLINETO: ::PolylineTo(Target, Pts.data(), C); break;
    }
}

void TEmfPlayer::Text(const TRec& R) {
    // The fixed part of the text description takes 40 bytes from offset 36, so all fields up to
    // offset 72 can be read after this one test.
    if (!R.Has(36, 40)) return;
    const bool Wide = R.Type() == EMR_EXTTEXTOUTW;
    TPoint Ref = Pt(R.I(36), R.I(40));
    DWORD N = R.U(44), OffStr = R.U(48), Options = R.U(52), OffDx = R.U(72);
    TRect Clip = R.Rect(56);
    // The whole string as declared must lie in the record, even if only its beginning is used
    // after the cut below.
    if (!R.Has(OffStr, quint64(N) * (Wide ? 2 : 1))) return;
    // No real line of text is longer, nor an advance wider: their sum stays far inside an int.
    if (N > MaxTextLength) N = MaxTextLength;
    QString S;
    S.reserve(int(N));
    for (DWORD I = 0; I < N; ++I) {
        if (Wide) S += QChar(char16_t(uint16_t(R.S16(OffStr + I * 2))));
        else S += AnsiToChar(uint8_t(R.P[OffStr + I]));
    }
    std::vector<int> Dx;
    // With ETO_PDY the list holds an x and a y advance for each character in turn, so it is twice
    // as long and its odd entries are heights.
    const DWORD DxCount = (Options & ETO_PDY) ? N * 2 : N;
    if (OffDx != 0 && N > 0) {
        if (!R.Has(OffDx, quint64(DxCount) * 4)) return;
        for (DWORD I = 0; I < DxCount; ++I) {
            int V = R.I(OffDx + I * 4);
            bool Y = (Options & ETO_PDY) && (I % 2 == 1);
            // The length helpers give sizes without a sign, so the sign is put back: -5 at scale 2
            // becomes 10 and then -10. The cap applies to the size, before the sign.
            Dx.push_back((V < 0 ? -1 : 1) * std::min(MaxAdvance, Y ? LenY(V) : LenX(V)));
        }
    }
    TRect TR;
    const TRect* RP = nullptr;
    // The rectangle is passed on only if an option asks for it. RP points to the local TR, which
    // must live until the drawing call.
    if (Options & (ETO_OPAQUE | ETO_CLIPPED)) {
        TPoint A = Pt(Clip.Left, Clip.Top), B = Pt(Clip.Right, Clip.Bottom);
        TR = TRect(A.X, A.Y, B.X, B.Y);
        RP = &TR;
    }
    if (Options & ETO_GLYPH_INDEX) {
        // Glyph numbers of the writer's font, not characters: only the rectangle is kept.
        S.clear();
        Dx.clear();
        Options &= ~UINT(ETO_GLYPH_INDEX);
    }
    if (AxisAligned()) {
        ::ExtTextOut(Target, Ref.X, Ref.Y, Options, RP, S, Dx.empty() ? nullptr : Dx.data());
        return;
    }
    // A turning world transform turns the text: the font for this call takes the angle of the picture's
    // x axis on the target.
    HGDIOBJ Current = GetCurrentObject(Target, OBJ_FONT);
    LOGFONT LF;
    // Without a description of the selected font no turned copy can be made, and the text is left
    // out.
    if (GetObject(Current, sizeof(LF), &LF) != int(sizeof(LF))) return;
    TDeviceContext* RD = Gdi::DC(this->Ref);
    // The picture's x axis as a vector on the target. Turn negates its y, since y grows downwards
    // there while escapement counts counter-clockwise. An axis pointing straight up, VX = 0 and VY
    // = -1, gives 90 degrees and so 900 tenths.
    const double VX = World.m11() * RD->ScaleX() * SX, VY = World.m12() * RD->ScaleY() * SY;
    // The second term is the angle the axis would have without the world transform: 0, or half a
    // turn when the scale along x is negative. Taking it off leaves the turn that World alone
    // brings, so a merely mirrored picture does not get its text turned upside down.
    const double Turn = std::atan2(-VY, VX) - std::atan2(0.0, RD->ScaleX() * SX);
    const int Tenths = int(std::lround(Turn * 1800 / 3.14159265358979323846));
    // The turn is added to the font's own angle, so text that was already slanted in the picture
    // keeps its slant relative to the rest.
    LF.lfEscapement = (LF.lfEscapement + Tenths) % 3600;
    LF.lfOrientation = (LF.lfOrientation + Tenths) % 3600;
    HFONT Turned = CreateFontIndirect(&LF);
    SelectObject(Target, Turned);
    ::ExtTextOut(Target, Ref.X, Ref.Y, Options & ~UINT(ETO_OPAQUE | ETO_CLIPPED), nullptr, S, Dx.empty() ? nullptr : Dx.data());
    // The picture's font goes back first, because a font must not be deleted while it is selected.
    SelectObject(Target, Current);
    DeleteObject(Turned);
}

void TEmfPlayer::AlphaBlend(TPoint A, TPoint B, const QImage& Img, const std::vector<uint8_t>& Alpha, const QRect& Src,
                            DWORD Blend) {
    // The size in target units without direction; the blend needs about as many steps as the area
    // has pixels. Above 2^26 pixels, for instance more than 8192 x 8192, the record is skipped.
    const int W = std::abs(B.X - A.X), H = std::abs(B.Y - A.Y);
    if (W == 0 || H == 0 || qint64(W) * H > (qint64(1) << 26)) return;
    const int L = std::min(A.X, B.X), T = std::min(A.Y, B.Y);
    // The record keeps the blend function in the place of a raster operation. Bits 16 to 23 are
    // the constant alpha for the whole picture, and bit 24 says that the source has an alpha of
    // its own.
    const int Constant = int((Blend >> 16) & 0xFF);
    // The list must have exactly one entry for each image pixel, because it is indexed with the
    // image's width below. An empty one, from an unsuitable bitmap, switches to the constant alpha
    // alone.
    const bool PerPixel = ((Blend >> 24) & 1) && Alpha.size() == size_t(Img.width()) * size_t(Img.height());
    // What lies under the picture, read back from the DC when it has pixels (paper is white).
    QImage Under(W, H, QImage::Format_RGB32);
    Under.fill(0xFFFFFFFF);
    HDC Mem = CreateCompatibleDC(Target);
    HBITMAP Back = CreateBitmapFromImage(Under);
    HGDIOBJ Old = SelectObject(Mem, Back);
    // In MM_TEXT one logical unit is one pixel, so the background can be fetched and put back one
    // to one. In the other modes the blend is made against white and the result is stretched into
    // place.
    const bool Direct = GetMapMode(Target) == MM_TEXT;
    if (Direct) ::BitBlt(Mem, 0, 0, W, H, Target, L, T, SRCCOPY);
    // A copy is taken since Back is deleted further down while Under goes on being used.
    if (QImage* P = BitmapImage(Back)) Under = P->copy();
    // Source over destination: colour x constant alpha + destination x (1 - alpha x constant alpha),
    // the source's colours premultiplied where it has an alpha of its own.
    for (int Y = 0; Y < H; ++Y) {
        // Picks the nearest source row at or above: with 10 source rows on 20 target rows, row 7
        // reads row 3. The product is formed in 64 bits, and the result stays below Src.height()
        // because Y is below H.
        const int SY = Src.top() + int(qint64(Y) * Src.height() / H);
        auto* Row = reinterpret_cast<QRgb*>(Under.scanLine(Y));
        for (int X = 0; X < W; ++X) {
            const int SX = Src.left() + int(qint64(X) * Src.width() / W);
            const QRgb S = Img.pixel(SX, SY);
            const int SA = PerPixel ? Alpha[size_t(SY) * size_t(Img.width()) + size_t(SX)] : 255;
            // The share of the background that shows through. With an opaque pixel and constant
            // alpha 128, K is 127, so source 200 over background 100 gives (200 * 128 + 100 * 127)
            // / 255 = 150. Mix clamps since a source whose colours exceed its alpha would go
            // beyond 255.
            const int K = 255 - SA * Constant / 255;
            auto Mix = [&](int Sc, int Dc) { return std::clamp((Sc * Constant + Dc * K) / 255, 0, 255); };
            Row[X] = qRgb(Mix(qRed(S), qRed(Row[X])), Mix(qGreen(S), qGreen(Row[X])), Mix(qBlue(S), qBlue(Row[X])));
        }
    }
    SelectObject(Mem, Old);
    DeleteObject(Back);
    HBITMAP Out = CreateBitmapFromImage(Under);
    SelectObject(Mem, Out);
    if (Direct) ::BitBlt(Target, L, T, W, H, Mem, 0, 0, SRCCOPY);
    else ::StretchBlt(Target, A.X, A.Y, B.X - A.X, B.Y - A.Y, Mem, 0, 0, W, H, SRCCOPY);
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(Out);
}

void TEmfPlayer::TurnedBlit(int XD, int YD, int WD, int HD, const QImage& Img, const QRect& Src, DWORD Rop) {
    // The source rectangle's corners on the target's device: the picture's transform turns the bitmap.
    auto Dev = [&](double X, double Y) {
        // No rounding here, unlike Pt: whole-pixel corners would bend the angle and size of a
        // small bitmap visibly.
        QPointF D = RefPixelF(X, Y);
        return TD->ToDeviceF(D.x() * SX + DX, D.y() * SY + DY);
    };
    // Three corners are enough, as the fourth follows from them in a parallelogram.
    const QPointF D0 = Dev(XD, YD), D1 = Dev(double(XD) + WD, YD), D2 = Dev(XD, double(YD) + HD);
    // Written as a negated "less than" so that NaN, for which every comparison is false, is
    // rejected as well.
    for (const QPointF& P : {D0, D1, D2})
        if (!(std::fabs(P.x()) < MaxCoordinate && std::fabs(P.y()) < MaxCoordinate)) return;
    const double W = Src.width(), H = Src.height();
    // One source pixel to the right moves by (D1 - D0) / W on the device and one down by (D2 - D0)
    // / H. If the top edge runs 200 pixels straight down for 100 source pixels, the first pair is
    // (0, 2). The source size cannot be zero, because Blit has turned empty rectangles away.
    QTransform T((D1.x() - D0.x()) / W, (D1.y() - D0.y()) / W, (D2.x() - D0.x()) / H, (D2.y() - D0.y()) / H, 0, 0);
    // The shift is found last: O is where the matrix without a shift puts the source's top left
    // corner, and D0 - O moves that corner to its place. This matters when the source rectangle
    // does not begin at 0, 0.
    const QPointF O = T.map(QPointF(Src.topLeft()));
    T.setMatrix(T.m11(), T.m12(), 0, T.m21(), T.m22(), 0, D0.x() - O.x(), D0.y() - O.y(), 1);
    const QRect Box = T.mapRect(QRectF(Src)).toAlignedRect();
    // Limits the temporary image to 2^24 pixels, such as 4096 x 4096. A larger or empty result is
    // not drawn.
    if (Box.isEmpty() || qint64(Box.width()) * Box.height() > (qint64(1) << 24)) return;
    QImage Out(Box.size(), QImage::Format_ARGB32_Premultiplied);
    Out.fill(Qt::transparent);
    {
        // The painter lives in a block of its own, so that it has finished with Out before the
        // pixels are read for the mask.
        QPainter P(&Out);
        // Qt applies the left factor first: source to device, then device to the corner of Box,
        // where Out begins.
        P.setTransform(T * QTransform::fromTranslate(-Box.left(), -Box.top()));
        P.drawImage(QRectF(Src), Img.convertToFormat(QImage::Format_RGB32), QRectF(Src));
    }
    // The covered pixels as the mask of a transfer in device units.
    QImage Mask(Box.size(), QImage::Format_RGB32);
    // A pixel counts as covered from half coverage on. The mask has only two values, so the edge
    // is hard and the raster operation can act on whole pixels.
    for (int Y = 0; Y < Out.height(); ++Y)
        for (int X = 0; X < Out.width(); ++X) Mask.setPixel(X, Y, qAlpha(Out.pixel(X, Y)) >= 128 ? 0xFFFFFFFF : 0xFF000000);
    HBITMAP Colour = CreateBitmapFromImage(Out.convertToFormat(QImage::Format_RGB32)), MaskBm = CreateBitmapFromImage(Mask, 1);
    HDC Mem = CreateCompatibleDC(Target);
    HGDIOBJ Old = SelectObject(Mem, Colour);
    // Box is in device pixels, but the blit takes logical units. The target is therefore set to
    // plain pixels with both origins at zero, and RestoreDC puts the picture's settings back
    // afterwards.
    SaveDC(Target);
    ModifyWorldTransform(Target, nullptr, MWT_IDENTITY);
    SetMapMode(Target, MM_TEXT);
    SetWindowOrgEx(Target, 0, 0, nullptr);
    SetViewportOrgEx(Target, 0, 0, nullptr);
    ::MaskBlt(Target, Box.left(), Box.top(), Box.width(), Box.height(), Mem, 0, 0, MaskBm, 0, 0, MAKEROP4(Rop, 0x00AA0029));
    RestoreDC(Target, -1);
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(Colour);
    DeleteObject(MaskBm);
}

void TEmfPlayer::Blit(DWORD Type, const TRec& R) {
    int XD, YD, WD, HD, XS, YS, WS, HS;
    DWORD Rop, OffBmi, CbBmi, OffBits, CbBits;
    if (Type == EMR_STRETCHDIBITS) {
        if (!R.Has(0, 80)) return;
        XD = R.I(24); YD = R.I(28); XS = R.I(32); YS = R.I(36); WS = R.I(40); HS = R.I(44);
        OffBmi = R.U(48); CbBmi = R.U(52); OffBits = R.U(56); CbBits = R.U(60);
        Rop = R.U(68); WD = R.I(72); HD = R.I(76);
    } else if (Type == EMR_SETDIBITSTODEVICE) {
        if (!R.Has(0, 76)) return;
        // This record has no target size of its own: the pixels go over one to one, so the source
        // size serves for both.
        XD = R.I(24); YD = R.I(28); XS = R.I(32); YS = R.I(36); WS = WD = R.I(40); HS = HD = R.I(44);
        OffBmi = R.U(48); CbBmi = R.U(52); OffBits = R.U(56); CbBits = R.U(60);
        Rop = SRCCOPY;
    } else {
        // The remaining types share one layout, and all but the plain EMR_BITBLT carry the source
        // size as two further fields at the end. Offset 40 is the raster operation for the two
        // ordinary blits, the blend function for an alpha blend and the transparent colour for a
        // transparent one.
        const bool Stretch = Type != EMR_BITBLT;
        if (!R.Has(0, Stretch ? 108 : 100)) return;
        XD = R.I(24); YD = R.I(28); WD = R.I(32); HD = R.I(36); Rop = R.U(40); XS = R.I(44); YS = R.I(48);
        OffBmi = R.U(84); CbBmi = R.U(88); OffBits = R.U(92); CbBits = R.U(96);
        WS = Stretch ? R.I(100) : WD;
        HS = Stretch ? R.I(104) : HD;
    }
    // The far corner is added up in double, as position plus size from a damaged record can exceed
    // an int.
    TPoint A = Pt(XD, YD), B = Pt(double(XD) + WD, double(YD) + HD);
    // No bitmap in the record: the operation uses only brush and target, which is what PatBlt
    // does. The other kinds mean nothing without a source and are passed over.
    if (CbBmi == 0) {
        if (Type == EMR_BITBLT || Type == EMR_STRETCHBLT) ::PatBlt(Target, A.X, A.Y, B.X - A.X, B.Y - A.Y, Rop);
        return;
    }
    bool Ok;
    QImage Img = DibImage(R, OffBmi, CbBmi, OffBits, CbBits, &Ok);
    if (!Ok) return;
    // Source coordinates of a bottom-up DIB count from its last row.
    if (Type == EMR_STRETCHDIBITS || Type == EMR_SETDIBITSTODEVICE) {
        // Turned into a row from the top, as the decoded image has it. In a bitmap of 100 rows, a
        // strip of 20 starting at row 10 from the bottom starts at 100 - 10 - 20 = 70 from the
        // top.
        if (R.I(OffBmi + 8) > 0) YS = int(std::clamp<qint64>(qint64(Img.height()) - YS - HS, INT_MIN, INT_MAX));
    }
    // The source must lie within the bitmap the record carries.
    const qint64 SL = std::min<qint64>(XS, qint64(XS) + WS), SR = std::max<qint64>(XS, qint64(XS) + WS);
    const qint64 ST = std::min<qint64>(YS, qint64(YS) + HS), SB = std::max<qint64>(YS, qint64(YS) + HS);
    if (SL < 0 || ST < 0 || SR > Img.width() || SB > Img.height() || SR == SL || SB == ST) return;
    if (Type == EMR_ALPHABLEND) {
        // The alpha is read from the record's own bytes, separately from the colours. Rop holds
        // the blend function here.
        AlphaBlend(A, B, Img, DibAlpha(R, OffBmi, CbBmi, OffBits, CbBits), QRect(int(SL), int(ST), int(SR - SL), int(SB - ST)), Rop);
        return;
    }
    if (!AxisAligned() && Type != EMR_TRANSPARENTBLT) {
        TurnedBlit(XD, YD, WD, HD, Img, QRect(int(SL), int(ST), int(SR - SL), int(SB - ST)), Rop);
        return;
    }
    // A 1-bit source is a monochrome bitmap: drawn in the DC's text and background colours.
    const bool Mono = CbBmi >= 16 && (uint16_t(R.U(OffBmi + 12) >> 16) == 1);
    HBITMAP Bm = CreateBitmapFromImage(Img, Mono ? 1 : 32);
    HDC Mem = CreateCompatibleDC(Target);
    HGDIOBJ Old = SelectObject(Mem, Bm);
    // The plain copy is chosen only if nothing is scaled: equal sizes in the record and the same
    // size again after mapping. Otherwise the differences B - A go to the stretching calls with
    // their sign, so that a mirrored target also mirrors the bitmap.
    if (Type == EMR_TRANSPARENTBLT) ::TransparentBlt(Target, A.X, A.Y, B.X - A.X, B.Y - A.Y, Mem, XS, YS, WS, HS, Rop);
    else if (Unit && WS == WD && HS == HD && B.X - A.X == WD && B.Y - A.Y == HD)
        ::BitBlt(Target, A.X, A.Y, WD, HD, Mem, XS, YS, Rop);
    else ::StretchBlt(Target, A.X, A.Y, B.X - A.X, B.Y - A.Y, Mem, XS, YS, WS, HS, Rop);
    // Bm can be deleted only once the memory DC holds its former bitmap again.
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(Bm);
}

bool TEmfPlayer::Play(const TRec& R) {
    const DWORD T = R.Type();
    // Each case tests the length of its fixed part before reading a field, because the readers of
    // TRec do not check. Variable data behind that part needs a further test with Has.
    auto Need = [&](DWORD Bytes) { return R.Size >= Bytes; };
    HDC D = Target;
    switch (T) {
    // These records draw nothing here and leave no state behind. They still report success, so
    // that an enumerating caller does not take them for damage.
    case EMR_HEADER:
    case EMR_EOF:
    case EMR_GDICOMMENT:
    case EMR_SETMAPPERFLAGS:
    case EMR_SETCOLORADJUSTMENT:
    case EMR_SETMITERLIMIT:
    case EMR_SETICMMODE:
    case EMR_SETLAYOUT:
    case EMR_SETMETARGN:
    case EMR_REALIZEPALETTE:
    case EMR_FLATTENPATH:
    case EMR_WIDENPATH:
        return true;
    // ---- Mapping, on the reference DC ----
    case EMR_SETMAPMODE: if (!Need(12)) return false; SetMapMode(Ref, R.I(8)); return true;
    case EMR_SETWINDOWEXTEX: if (!Need(16)) return false; SetWindowExtEx(Ref, R.I(8), R.I(12), nullptr); return true;
    case EMR_SETWINDOWORGEX: if (!Need(16)) return false; SetWindowOrgEx(Ref, R.I(8), R.I(12), nullptr); return true;
    case EMR_SETVIEWPORTEXTEX: if (!Need(16)) return false; SetViewportExtEx(Ref, R.I(8), R.I(12), nullptr); return true;
    case EMR_SETVIEWPORTORGEX: if (!Need(16)) return false; SetViewportOrgEx(Ref, R.I(8), R.I(12), nullptr); return true;
    case EMR_SCALEVIEWPORTEXTEX:
        if (!Need(24)) return false;
        ScaleViewportExtEx(Ref, R.I(8), R.I(12), R.I(16), R.I(20), nullptr);
        return true;
    case EMR_SCALEWINDOWEXTEX:
        if (!Need(24)) return false;
        ScaleWindowExtEx(Ref, R.I(8), R.I(12), R.I(16), R.I(20), nullptr);
        return true;
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        // The modifying form has its mode behind the six floats, at 8 + 24 = 32, and so needs four
        // bytes more.
        if (!Need(T == EMR_SETWORLDTRANSFORM ? 32 : 36)) return false;
        QTransform X(R.F(8), R.F(12), R.F(16), R.F(20), R.F(24), R.F(28));
        // One test for six values: an infinity or NaN in any of them makes the sum infinite or
        // NaN. Floats added in double cannot overflow by themselves. Such a matrix would otherwise
        // spoil World for all records that follow.
        if (!std::isfinite(X.m11() + X.m12() + X.m21() + X.m22() + X.dx() + X.dy())) return false;
        DWORD Mode = T == EMR_SETWORLDTRANSFORM ? MWT_SET : R.U(32);
        // Left multiplication applies the new matrix before the existing one, right multiplication
        // after it. With World doubling and X moving by 10, the point x = 1 goes to 22 in the
        // first case and to 12 in the second.
        if (Mode == MWT_IDENTITY) World = QTransform();
        else if (Mode == MWT_SET) World = X;
        else if (Mode == MWT_LEFTMULTIPLY) World = X * World;
        else if (Mode == MWT_RIGHTMULTIPLY) World = World * X;
        SetArcDirection(D, Mirrored() ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
        return true;
    }
    case EMR_SAVEDC:
        // Saved states cost memory on two DCs: a picture nesting deeper than any real one is cut off.
        if (Saved.size() >= MaxSavedStates) return false;
        // Pushed together with the two SaveDC calls, so that one number of levels fits all three
        // stacks on restoring.
        Saved.push_back({World, MetaClip});
        SaveDC(Ref);
        SaveDC(D);
        return true;
    case EMR_RESTOREDC: {
        if (!Need(12)) return false;
        int N = R.I(8);
        // Only relative levels are accepted: -1 is the last saved state, -2 the one before. The
        // count may not exceed what the picture saved itself, which keeps it from undoing the
        // state Start saved for the caller. The negation in 64 bits also holds for the smallest
        // int.
        if (N >= 0 || size_t(-qint64(N)) > Saved.size()) return false;
        // Each turn overwrites the one before, so the values of the oldest popped entry remain.
        for (int I = 0; I < -N; ++I) {
            World = Saved.back().World;
            MetaClip = Saved.back().MetaClip;
            Saved.pop_back();
        }
        // The target's clip comes back with its saved state, which is why ApplyClip is not called
        // here.
        RestoreDC(Ref, N);
        RestoreDC(D, N);
        return true;
    }
    // ---- Attributes, on the target ----
    case EMR_SETBKMODE: if (!Need(12)) return false; SetBkMode(D, R.I(8)); return true;
    case EMR_SETPOLYFILLMODE: if (!Need(12)) return false; SetPolyFillMode(D, R.I(8)); return true;
    case EMR_SETROP2: if (!Need(12)) return false; SetROP2(D, R.I(8)); return true;
    case EMR_SETSTRETCHBLTMODE: if (!Need(12)) return false; SetStretchBltMode(D, R.I(8)); return true;
    case EMR_SETTEXTALIGN: if (!Need(12)) return false; SetTextAlign(D, R.U(8)); return true;
    case EMR_SETTEXTCOLOR: if (!Need(12)) return false; SetTextColor(D, R.U(8) & 0xFFFFFF); return true;
    case EMR_SETBKCOLOR: if (!Need(12)) return false; SetBkColor(D, R.U(8) & 0xFFFFFF); return true;
    case EMR_SETARCDIRECTION: {
        if (!Need(12)) return false;
        int Dir = R.I(8);
        // The picture means the direction as seen without playback's reflection, so a mirrored
        // playback needs the opposite one.
        if (Mirrored()) Dir = Dir == AD_CLOCKWISE ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
        SetArcDirection(D, Dir);
        return true;
    }
    case EMR_SETBRUSHORGEX: {
        if (!Need(16)) return false;
        // The origin is taken as reference pixels, so the world transform is left out and only the
        // scaling to the target applies. The target expects device units.
        QPoint P = TargetDevice(FromRefPixel(R.I(8), R.I(12)));
        SetBrushOrgEx(D, P.x(), P.y(), nullptr);
        return true;
    }
    // ---- Objects ----
    case EMR_CREATEPEN: {
        if (!Need(28)) return false;
        UINT Style = R.U(12);
        int W = R.I(16);
        // A width of zero or less stays zero, the pen one pixel wide at any scale. Wider ones
        // scale with the picture along x.
        return SetObject(R.U(8), CreatePen(int(Style), W > 0 ? LenX(W) : 0, R.U(24) & 0xFFFFFF));
    }
    case EMR_EXTCREATEPEN: {
        if (!Need(52)) return false;
        // After the handle: the offsets and sizes of a brush bitmap (unused here), then the EXTLOGPEN.
        DWORD Style = R.U(28), Width = R.U(32), BrushStyle = R.U(36), Color = R.U(40), Hatch = R.U(44), N = R.U(48);
        if (!R.Has(52, quint64(N) * 4)) return false;
        std::vector<DWORD> Styles;
        for (DWORD I = 0; I < N; ++I) Styles.push_back(R.U(52 + I * 4));
        // Only hatched and empty brushes keep their style; others, such as patterns, become solid
        // in the record's colour. The hatch value matters only in the first case.
        LOGBRUSH LB{BrushStyle == BS_HATCHED ? UINT(BS_HATCHED) : UINT(BS_SOLID), Color & 0xFFFFFF, Hatch};
        if (BrushStyle == BS_NULL) LB.lbStyle = BS_NULL;
        // Only geometric pens have a width in logical units. A cosmetic pen's width is in device
        // pixels and passes through unscaled.
        DWORD W = (Style & PS_TYPE_MASK) == PS_GEOMETRIC ? DWORD(LenX(double(Width))) : Width;
        return SetObject(R.U(8), ExtCreatePen(Style, W, &LB, N, N ? Styles.data() : nullptr));
    }
    case EMR_CREATEBRUSHINDIRECT: {
        if (!Need(24)) return false;
        LOGBRUSH LB{R.U(12), R.U(16) & 0xFFFFFF, R.U(20)};
        // The pattern styles would need a bitmap that this record does not carry, so they are
        // drawn solid.
        if (LB.lbStyle != BS_SOLID && LB.lbStyle != BS_NULL && LB.lbStyle != BS_HATCHED) LB.lbStyle = BS_SOLID;
        return SetObject(R.U(8), CreateBrushIndirect(&LB));
    }
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH: {
        if (!Need(32)) return false;
        bool Ok;
        QImage Img = DibImage(R, R.U(16), R.U(20), R.U(24), R.U(28), &Ok);
        if (!Ok) return false;
        // A monochrome brush is kept at one bit per pixel, so that it is painted in the target's
        // text and background colours of the moment instead of fixed ones.
        HBITMAP Bm = CreateBitmapFromImage(Img, T == EMR_CREATEMONOBRUSH ? 1 : 32);
        HBRUSH Br = CreatePatternBrush(Bm);
        // The brush has its own copy of the pattern, so the bitmap is released whether or not the
        // brush could be made.
        DeleteObject(Bm);
        return SetObject(R.U(8), Br);
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        if (!Need(12 + 92)) return false;
        LOGFONT LF = RecordLogFont(R);
        // Angles of a whole turn and more mean the same angle; weights beyond the heaviest are the heaviest.
        LF.lfEscapement %= 3600;
        LF.lfOrientation %= 3600;
        LF.lfWeight = std::clamp(LF.lfWeight, 0, 1000);
        auto Signed = [](int V, int L) { return V < 0 ? -L : L; };
        // The sign of a font height is a choice: negative asks for the character height, positive
        // for the cell height. LenY drops it, so -20 at scale 1.5 becomes 30 and then -30.
        LF.lfHeight = Signed(LF.lfHeight, LenY(LF.lfHeight));
        LF.lfWidth = LenX(LF.lfWidth);
        // Angles run counter-clockwise on the device; under a reflection the same slant needs the
        // opposite sign.
        if (Mirrored()) {
            LF.lfEscapement = -LF.lfEscapement;
            LF.lfOrientation = -LF.lfOrientation;
        }
        return SetObject(R.U(8), CreateFontIndirect(&LF));
    }
    case EMR_CREATEPALETTE: {
        if (!Need(16)) return false;
        // The version and the number of entries share this double word, with the number in the
        // upper half. It is thus at most 65535.
        DWORD N = R.U(12) >> 16;
        if (!R.Has(16, quint64(N) * 4)) return false;
        std::vector<PALETTEENTRY> E(N);
        if (N) std::memcpy(E.data(), R.P + 16, N * 4);
        return SetObject(R.U(8), CreatePalette(E.data(), int(N)));
    }
    case EMR_SELECTOBJECT: {
        if (!Need(12)) return false;
        HGDIOBJ O = Object(R.U(8));
        if (!O) return false;
        SelectObject(D, O);
        return true;
    }
    case EMR_SELECTPALETTE: {
        if (!Need(12)) return false;
        HGDIOBJ O = Object(R.U(8));
        if (!O || O->Kind != OBJ_PAL) return false;  // any other kind named here is damage
        SelectPalette(D, static_cast<HPALETTE>(O), FALSE);
        return true;
    }
    case EMR_DELETEOBJECT: {
        if (!Need(12)) return false;
        DWORD I = R.U(8);
        // Slot 0 is reserved, and a stock object's number has its flag bit set and so lies beyond
        // the table. Both are refused before FreeSlot, which does not check.
        if (I == 0 || I >= Table.objectHandle.size()) return false;
        FreeSlot(I);
        return true;
    }
    // ---- Clipping ----
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: {
        if (!Need(24)) return false;
        TRect Q = R.Rect(8);
        TPoint A = Pt(Q.Left, Q.Top), B = Pt(Q.Right, Q.Bottom);
        QPoint DA = TD->ToDevice(A.X, A.Y), DB = TD->ToDevice(B.X, B.Y);
        QRect DR(QPoint(std::min(DA.x(), DB.x()), std::min(DA.y(), DB.y())),
                 QPoint(std::max(DA.x(), DB.x()) - 1, std::max(DA.y(), DB.y()) - 1));
        if (!AxisAligned()) {
            // A turned rectangle is clipped by its four real corners, since its bounding box would
            // let too much through. World is applied here already, so only the reference mapping
            // and the scaling follow.
            QPolygonF Poly = World.map(QPolygonF(QRectF(QPointF(Q.Left, Q.Top), QPointF(Q.Right, Q.Bottom))));
            QPolygon DP;
            for (const QPointF& P : Poly) {
                QPointF RP = Gdi::DC(Ref)->ToDeviceF(P.x(), P.y());
                DP << TargetDevice(FromRefPixel(RP.x(), RP.y()));
            }
            QRegion PR(DP);
            if (T == EMR_INTERSECTCLIPRECT) MetaClip = MetaClip ? MetaClip->intersected(PR) : PR;
            else MetaClip = (MetaClip ? *MetaClip : QRegion(QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30))).subtracted(PR);
        } else if (T == EMR_INTERSECTCLIPRECT) {
            MetaClip = MetaClip ? MetaClip->intersected(DR) : QRegion(DR);
        } else {
            // With no clip so far, the rectangle is cut out of a region that stands for
            // everything. It spans -2^29 to 2^29 - 1, far beyond the 2^22 that Pt allows.
            MetaClip = (MetaClip ? *MetaClip : QRegion(QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30))).subtracted(DR);
        }
        ApplyClip();
        return true;
    }
    case EMR_OFFSETCLIPRGN: {
        if (!Need(16)) return false;
        if (MetaClip) {
            // The record holds a distance, not a position. Mapping both the origin and the
            // distance and taking the difference cancels all offsets: with scale 2 and DX = -200,
            // 0 goes to -200 and 10 to -180, a move of 20.
            QPoint A = TargetDevice(QPointF(Pt(0, 0).X, Pt(0, 0).Y));
            TPoint P = Pt(R.I(8), R.I(12));
            QPoint B = TargetDevice(QPointF(P.X, P.Y));
            MetaClip->translate(B - A);
            ApplyClip();
        }
        return true;
    }
    case EMR_EXTSELECTCLIPRGN: {
        if (!Need(16)) return false;
        DWORD Cb = R.U(8);
        int Mode = R.I(12);
        if (Cb == 0) {
            // No region data is allowed only with RGN_COPY and means that the picture gives up its
            // clip. The caller's clip remains in force through ApplyClip.
            if (Mode != RGN_COPY) return false;
            MetaClip.reset();
            ApplyClip();
            return true;
        }
        bool Ok;
        QRegion Rg = RegionFromData(R, 16, Cb, &Ok);
        if (!Ok) return false;
        QRegion All(QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30));
        // An unset clip means everything, so it takes part in the operations as that large region.
        // Joining anything to everything is still everything, which is why RGN_OR gives All in
        // that case.
        QRegion Cur = MetaClip ? *MetaClip : All;
        switch (Mode) {
        case RGN_COPY: MetaClip = Rg; break;
        case RGN_AND: MetaClip = Cur.intersected(Rg); break;
        case RGN_OR: MetaClip = MetaClip ? Cur.united(Rg) : All; break;
        case RGN_XOR: MetaClip = Cur.xored(Rg); break;
        case RGN_DIFF: MetaClip = Cur.subtracted(Rg); break;
        default: return false;
        }
        ApplyClip();
        return true;
    }
    case EMR_SELECTCLIPPATH: {
        if (!Need(12)) return false;
        SelectClipPath(D, R.I(8));
        HRGN Rg = CreateRectRgn(0, 0, 0, 0);
        // The resulting clip is read back in device units, so that later clip records combine with
        // it instead of starting from the clip before the path.
        if (GetClipRgn(D, Rg) == 1) MetaClip = RegionToQRegion(Rg);
        DeleteObject(Rg);
        return true;
    }
    // ---- Drawing ----
    case EMR_MOVETOEX: {
        if (!Need(16)) return false;
        TPoint P = Pt(R.I(8), R.I(12));
        MoveToEx(D, P.X, P.Y, nullptr);
        return true;
    }
    case EMR_LINETO: {
        if (!Need(16)) return false;
        TPoint P = Pt(R.I(8), R.I(12));
        ::LineTo(D, P.X, P.Y);
        return true;
    }
    case EMR_SETPIXELV: {
        if (!Need(20)) return false;
        TPoint P = Pt(R.I(8), R.I(12));
        SetPixelV(D, P.X, P.Y, R.U(16) & 0xFFFFFF);
        return true;
    }
    case EMR_EXTFLOODFILL: {
        if (!Need(24)) return false;
        TPoint P = Pt(R.I(8), R.I(12));
        ExtFloodFill(D, P.X, P.Y, R.U(16) & 0xFFFFFF, R.U(20));
        return true;
    }
    case EMR_RECTANGLE:
    case EMR_ELLIPSE: if (!Need(24)) return false; Shape(T, R); return true;
    case EMR_ROUNDRECT: if (!Need(32)) return false; Shape(T, R); return true;
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE: if (!Need(40)) return false; Shape(T, R); return true;
    case EMR_ANGLEARC: {
        if (!Need(28)) return false;
        TPoint C = Pt(R.I(8), R.I(12));
        ::AngleArc(D, C.X, C.Y, DWORD(LenX(R.U(16))), R.F(20), R.F(24));
        return true;
    }
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16: case EMR_POLYLINETO16: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
        Poly(T, R);
        return true;
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16: {
        if (!Need(28)) return false;
        DWORD N = R.U(24), PS = T == EMR_POLYDRAW16 ? 4 : 8;
        // Each point comes with one type byte, and the types follow after all the points. Three
        // 16-bit points lie at 28 to 39 and their types at 40 to 42.
        if (!R.Has(28, quint64(N) * (PS + 1))) return false;
        const DWORD TypesOff = 28 + N * PS;
        TPoint Start;
        for (DWORD I = 0; I < N; ++I) {
            DWORD O = 28 + I * PS;
            TPoint P = PS == 4 ? Pt(R.S16(O), R.S16(O + 2)) : Pt(R.I(O), R.I(O + 4));
            BYTE Ty = BYTE(R.P[TypesOff + I]);
            // Bit 0 only says that the figure closes after this point. The kind is in the two bits
            // above it: 2 is a line, 4 a curve and 6 a move.
            if ((Ty & 6) == 6) {  // PT_MOVETO
                MoveToEx(D, P.X, P.Y, nullptr);
                Start = P;
            } else if ((Ty & 6) == 4 && I + 2 < N) {  // PT_BEZIERTO: three points
                TPoint B[3] = {P, TPoint(), TPoint()};
                for (int K = 1; K < 3; ++K) {
                    DWORD O2 = 28 + (I + DWORD(K)) * PS;
                    B[K] = PS == 4 ? Pt(R.S16(O2), R.S16(O2 + 2)) : Pt(R.I(O2), R.I(O2 + 4));
                }
                ::PolyBezierTo(D, B, 3);
                // The flag that closes a curve stands with its third point. The index skips the
                // two points used here, and the loop's own step skips the first.
                Ty = BYTE(R.P[TypesOff + I + 2]);
                I += 2;
            } else {
                ::LineTo(D, P.X, P.Y);
            }
            if (Ty & 1) {  // PT_CLOSEFIGURE
                // Within a path the figure is closed properly, with a join at the corner. Outside
                // one there is no figure to close, so a line is drawn back to where the last move
                // began.
                if (TD->PathOpen) CloseFigure(D);
                else ::LineTo(D, Start.X, Start.Y);
            }
        }
        return true;
    }
    case EMR_BEGINPATH: BeginPath(D); return true;
    case EMR_ENDPATH: EndPath(D); return true;
    case EMR_CLOSEFIGURE: CloseFigure(D); return true;
    case EMR_ABORTPATH: AbortPath(D); return true;
    case EMR_FILLPATH: FillPath(D); return true;
    case EMR_STROKEPATH: StrokePath(D); return true;
    case EMR_STROKEANDFILLPATH: StrokeAndFillPath(D); return true;
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN: {
        // Where the region data begins depends on the fields before it: filling adds a brush
        // handle, and framing adds a brush handle and the two frame sizes. The size of the data is
        // at 24 in all four.
        DWORD Off = T == EMR_FILLRGN ? 32 : T == EMR_FRAMERGN ? 40 : 28;
        if (!Need(Off)) return false;
        bool Ok;
        QRegion Q = RegionFromData(R, Off, R.U(24), &Ok);
        if (!Ok) return false;
        HRGN Rg = CreateRgnFromQRegion(Q);
        if (T == EMR_FILLRGN || T == EMR_FRAMERGN) {
            HGDIOBJ O = Object(R.U(28));
            // The kind is tested before the cast, as a damaged picture may name a pen or a font
            // here. The record then draws nothing but still counts as played.
            if (O && O->Kind == OBJ_BRUSH) {
                auto* Br = static_cast<HBRUSH>(O);
                // Frame widths are scaled like reference pixels and kept at one at least, so that
                // a frame does not vanish when the picture is played small.
                if (T == EMR_FILLRGN) FillRgn(D, Rg, Br);
                else FrameRgn(D, Rg, Br, std::max(1, Gdi::Round(R.I(32) * std::fabs(SX))),
                              std::max(1, Gdi::Round(R.I(36) * std::fabs(SY))));
            }
        } else if (T == EMR_INVERTRGN) {
            InvertRgn(D, Rg);
        } else {
            PaintRgn(D, Rg);
        }
        DeleteObject(Rg);
        return true;
    }
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA: Text(R); return true;
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE:
    case EMR_TRANSPARENTBLT:
    case EMR_ALPHABLEND: Blit(T, R); return true;
    default: return false;  // unknown or unsupported: left out
    }
}

// ---- Entry points ----

static bool ForEachRecord(const QByteArray& Bits, const std::function<bool(const TRec&)>& F) {
    const DWORD Bytes = DWORD(Bits.size());
    DWORD Pos = 0;
    while (Pos + 8 <= Bytes) {
        TRec R{Bits.constData() + Pos, 0};
        // Eight bytes, type and size, are known to be there from the loop's condition. The
        // record's real size can be read only through them and replaces this value afterwards.
        R.Size = 8;
        DWORD Size = R.U(4);
        // A size below 8 would let the loop stand still or read its own header again, and one
        // beyond the remaining bytes would lead the record's readers out of the data.
        if (Size < 8 || Size > Bytes - Pos) return false;  // checked when the handle was made
        R.Size = Size;
        // A false result ends the walk and is passed on. The end record is still given to F before
        // the loop stops, so an enumerating callback sees it too.
        if (!F(R)) return false;
        if (R.Type() == EMR_EOF) break;
        Pos += Size;
    }
    return true;
}

BOOL PlayEnhMetaFile(HDC Dc, HENHMETAFILE Emf, const TRect* Rect) {
    auto* E = Gdi::Cast<TGdiEnhMetaFile>(Emf, OBJ_ENHMETAFILE);
    if (!E || !Gdi::DC(Dc)) return FALSE;
    TEmfPlayer P;
    if (!P.Start(Dc, E->Header, Rect)) return FALSE;
    ForEachRecord(E->Bits, [&](const TRec& R) {
        // The result is ignored on purpose: a record that cannot be played is left out and the
        // rest of the picture still appears.
        P.Play(R);
        return true;
    });
    P.Finish();
    return TRUE;
}

BOOL EnumEnhMetaFile(HDC Dc, HENHMETAFILE Emf, const ENHMFENUMPROC& Proc, void* Data, const TRect* Rect) {
    auto* E = Gdi::Cast<TGdiEnhMetaFile>(Emf, OBJ_ENHMETAFILE);
    if (!E || !Proc) return FALSE;
    TEmfPlayer P;
    // A null DC is allowed and means looking at the records without drawing. If Start fails
    // nothing needs undoing.
    if (Dc && !P.Start(Dc, E->Header, Rect)) return FALSE;
    // The callback is still given a table of the size the header names, although its slots stay
    // empty.
    if (!Dc) P.Table.objectHandle.assign(std::max<size_t>(1, E->Header.nHandles), nullptr);
    Players().insert(&P.Table, &P);
    bool Completed = ForEachRecord(E->Bits, [&](const TRec& R) {
        // The callback may keep nothing; it sees the record aligned as it lies in the data.
        return Proc(Dc, &P.Table, reinterpret_cast<const ENHMETARECORD*>(R.P), int(P.Table.objectHandle.size()), Data) != 0;
    });
    // P is a local variable, so its entry has to go before the function returns. A later call with
    // the same table address would otherwise reach a dead player.
    Players().remove(&P.Table);
    P.Finish();
    return Completed ? TRUE : FALSE;
}

BOOL PlayEnhMetaFileRecord(HDC Dc, HANDLETABLE* Table, const ENHMETARECORD* Record, UINT Objects) {
    (void)Objects;
    TEmfPlayer* P = Players().value(Table, nullptr);
    // The record can be played only from within a callback of EnumEnhMetaFile and only onto the DC
    // being enumerated, since the mapping was worked out for that one.
    if (!P || !Record || !P->Target || Dc != P->Target) return FALSE;
    TRec R{reinterpret_cast<const char*>(Record), 8};
    DWORD Size = R.U(4);
    // The record's own size field is the only bound known here, as the callback may pass a record
    // it built itself. The memory must really be that long. A size that is not a multiple of four
    // is refused.
    if (Size < 8 || Size % 4 != 0) return FALSE;
    R.Size = Size;
    return P->Play(R) ? TRUE : FALSE;
}

// ---- EMF to Windows metafile records ----

namespace {

// Writes Windows metafile records in reference-device pixels (16-bit), the picture's own mapping and
// world transform applied; Beziers and paths are flattened.
class TEmfToWmf {
public:
    TEmfPlayer P;
    QByteArray Out;
    // The largest record so far in 16-bit words, its three header words included. The file header
    // has to state it.
    int MaxRecordWords = 0;
    // Marks which object numbers are in use. A Windows metafile does not store the number with a
    // create record: a reader gives each new object the lowest free one. Create and delete records
    // must therefore be written in exactly the order in which this list changes.
    std::vector<bool> Slots;
    std::vector<int> SlotOf;           // EMF handle -> WMF slot (-1 none)
    QHash<int, int> StockSlot;         // stock index -> WMF slot made for it
    // Kept without rounding, so that curves and lines going on from here start at the true point.
    QPointF Cur;                       // current position, reference pixels
    bool InPath = false;
    QList<QPolygonF> Figures;          // path figures, reference pixels

    // Coordinates in these records are 16-bit, so points farther out stop at the edge, 40000
    // becoming 32767, instead of wrapping round to the other side.
    static int16_t C16(double V) { return int16_t(std::clamp<long>(std::lround(V), -32768, 32767)); }
    void Rec(uint16_t F, const std::vector<uint16_t>& Words) {
        // Sizes count 16-bit words: two for the size itself, one for the function and then the
        // parameters. A record with one parameter has size 4.
        uint32_t Size = uint32_t(3 + Words.size());
        MaxRecordWords = std::max<int>(MaxRecordWords, int(Size));
        uint32_t L = qToLittleEndian(Size);
        Out.append(reinterpret_cast<const char*>(&L), 4);
        uint16_t LF = qToLittleEndian(F);
        Out.append(reinterpret_cast<const char*>(&LF), 2);
        for (uint16_t W : Words) {
            uint16_t LW = qToLittleEndian(W);
            Out.append(reinterpret_cast<const char*>(&LW), 2);
        }
    }
    static uint16_t W(int V) { return uint16_t(int16_t(std::clamp(V, -32768, 32767))); }
    static void Color(std::vector<uint16_t>& V, uint32_t C) {
        // A colour takes two words, low one first: red and green, then blue. The upper byte is
        // cleared.
        V.push_back(uint16_t(C & 0xFFFF));
        V.push_back(uint16_t((C >> 16) & 0xFF));
    }
    int NewSlot() { return TakeWmfSlot(Slots); }
    QPointF RefPt(double X, double Y) const { return P.RefPixelF(X, Y); }
    void PolyRecord(uint16_t F, const QPolygonF& Poly) {
        std::vector<uint16_t> V{W(int(Poly.size()))};
        // Point lists are stored as x, then y, whereas most single coordinates in these records go
        // y first.
        for (const QPointF& Q : Poly) {
            V.push_back(uint16_t(C16(Q.x())));
            V.push_back(uint16_t(C16(Q.y())));
        }
        Rec(F, V);
    }
    void PolyPolygon(const QList<QPolygonF>& Polys) {
        std::vector<uint16_t> V{W(int(Polys.size()))};
        // All the counts come before the first point, so the polygons are gone through twice.
        for (const QPolygonF& Q : Polys) V.push_back(W(int(Q.size())));
        for (const QPolygonF& Q : Polys)
            for (const QPointF& Pt : Q) {
                V.push_back(uint16_t(C16(Pt.x())));
                V.push_back(uint16_t(C16(Pt.y())));
            }
        Rec(META_POLYPOLYGON, V);
    }
    void MakeObject(DWORD Index, uint16_t F, const std::vector<uint16_t>& Words) {
        if (Index == 0 || Index >= SlotOf.size()) return;
        // The old object is deleted before the new one is created, in the output as in Slots. In
        // the other order the new object would get a different number from the one the reader
        // gives it.
        Delete(Index);
        Rec(F, Words);
        SlotOf[Index] = NewSlot();
    }
    void Delete(DWORD Index) {
        if (Index >= SlotOf.size() || SlotOf[Index] < 0) return;
        Rec(META_DELETEOBJECT, {W(SlotOf[Index])});
        // Frees the number for the next NewSlot. The delete record just written does the same in
        // the reader's table.
        Slots[size_t(SlotOf[Index])] = false;
        SlotOf[Index] = -1;
    }
    void SelectStock(int Index) {
        // Windows metafiles have no handles for stock objects, so an equal object is created at
        // the first use and its number is remembered. It is kept until the end of the output, and
        // later selections need just the select record.
        int Slot = StockSlot.value(Index, -1);
        if (Slot < 0) {
            HGDIOBJ O = GetStockObject(Index);
            if (!O) return;
            std::vector<uint16_t> V;
            if (O->Kind == OBJ_PEN) {
                auto* Pn = static_cast<TGdiPen*>(O);
                V = {W(int(Pn->Style)), 0, 0};
                Color(V, Pn->Color);
                Rec(META_CREATEPENINDIRECT, V);
            } else if (O->Kind == OBJ_BRUSH) {
                auto* B = static_cast<TGdiBrush*>(O);
                V = {W(int(B->Style))};
                Color(V, B->Color);
                V.push_back(0);
                Rec(META_CREATEBRUSHINDIRECT, V);
            } else if (O->Kind == OBJ_FONT) {
                Font(static_cast<TGdiFont*>(O)->LogFont, 1.0);
            } else {
                return;
            }
            Slot = NewSlot();
            StockSlot.insert(Index, Slot);
        }
        Rec(META_SELECTOBJECT, {W(Slot)});
    }
    void Font(const LOGFONT& LF, double Scale) {
        std::vector<uint16_t> V{W(int(std::lround(LF.lfHeight * Scale))), W(int(std::lround(LF.lfWidth * Scale))),
                                W(LF.lfEscapement), W(LF.lfOrientation), W(LF.lfWeight)};
        V.push_back(uint16_t(LF.lfItalic | (LF.lfUnderline << 8)));
        V.push_back(uint16_t(LF.lfStrikeOut | (LF.lfCharSet << 8)));
        V.push_back(uint16_t(LF.lfOutPrecision | (LF.lfClipPrecision << 8)));
        V.push_back(uint16_t(LF.lfQuality | (LF.lfPitchAndFamily << 8)));
        // The name is cut to 31 bytes and padded to 32 with zeros, so at least one zero ends it.
        // Its 16 words follow nine words of attributes.
        QByteArray Face = AnsiEncode(LogFontFaceName(LF)).left(31);
        Face.resize(32, '\0');
        for (int I = 0; I < 32; I += 2) V.push_back(uint16_t(uint8_t(Face[I]) | (uint8_t(Face[I + 1]) << 8)));
        Rec(META_CREATEFONTINDIRECT, V);
    }
    QPolygonF Points(const TRec& R, DWORD Off, DWORD Count, bool Small) const {
        QPolygonF Poly;
        for (DWORD I = 0; I < Count; ++I) {
            DWORD O = Off + I * (Small ? 4 : 8);
            Poly << (Small ? RefPt(R.S16(O), R.S16(O + 2)) : RefPt(R.I(O), R.I(O + 4)));
        }
        return Poly;
    }
    static QPolygonF Flatten(const QPointF& Start, const QPolygonF& Controls) {
        // Each curve takes three control points and begins where the last one ended; one or two
        // left over are ignored. The result includes Start and may be empty if no curve was added,
        // so callers test for that.
        QPainterPath Path(Start);
        for (qsizetype I = 0; I + 2 < Controls.size(); I += 3) Path.cubicTo(Controls[I], Controls[I + 1], Controls[I + 2]);
        return Path.toSubpathPolygons().value(0);
    }
    void Lines(const QPolygonF& Poly, bool Continue) {
        // Inside a path the figure grows; outside, a polyline is drawn.
        if (InPath) {
            // A polyline of its own begins a new figure, while one that continues from the current
            // position extends the last. The shared point would then occur twice, so a point equal
            // to the figure's last is left out.
            if (!Continue || Figures.isEmpty()) Figures.append(QPolygonF());
            for (const QPointF& Q : Poly)
                if (Figures.last().isEmpty() || Figures.last().last() != Q) Figures.last() << Q;
            return;
        }
        PolyRecord(META_POLYLINE, Poly);
    }
    void Convert(const TRec& R);
};

void TEmfToWmf::Convert(const TRec& R) {
    const DWORD T = R.Type();
    auto Need = [&](DWORD Bytes) { return R.Size >= Bytes; };
    switch (T) {
    case EMR_SETMAPMODE: case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX: case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX: case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM:
        // Mapping is only recorded in the player and never written out. All coordinates are given
        // as reference pixels, to which it has already been applied, and a reader would apply it a
        // second time.
        P.Play(R);
        return;
    // Written only if the player accepted the record, so that saving and restoring in the output
    // stay as deep as the player's own stack.
    case EMR_SAVEDC: if (P.Play(R)) Rec(META_SAVEDC, {}); return;
    case EMR_RESTOREDC: if (P.Play(R)) Rec(META_RESTOREDC, {W(R.I(8))}); return;
    case EMR_SETBKMODE: if (Need(12)) Rec(META_SETBKMODE, {W(R.I(8))}); return;
    case EMR_SETPOLYFILLMODE: if (Need(12)) Rec(META_SETPOLYFILLMODE, {W(R.I(8))}); return;
    case EMR_SETROP2: if (Need(12)) Rec(META_SETROP2, {W(R.I(8))}); return;
    case EMR_SETSTRETCHBLTMODE: if (Need(12)) Rec(META_SETSTRETCHBLTMODE, {W(R.I(8))}); return;
    case EMR_SETTEXTALIGN: if (Need(12)) Rec(META_SETTEXTALIGN, {uint16_t(R.U(8)), 0}); return;
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR: {
        if (!Need(12)) return;
        std::vector<uint16_t> V;
        Color(V, R.U(8));
        Rec(T == EMR_SETTEXTCOLOR ? META_SETTEXTCOLOR : META_SETBKCOLOR, V);
        return;
    }
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN: {
        if (!Need(T == EMR_CREATEPEN ? 28 : 52)) return;
        UINT Style = T == EMR_CREATEPEN ? R.U(12) : R.U(28);
        int Width = T == EMR_CREATEPEN ? R.I(16) : R.I(32);
        uint32_t C = T == EMR_CREATEPEN ? R.U(24) : R.U(40);
        // A cosmetic pen's width is not in the picture's units. It becomes zero, the thinnest
        // line.
        if (T == EMR_EXTCREATEPEN && (Style & PS_TYPE_MASK) != PS_GEOMETRIC) Width = 0;
        // The type bits are masked off because they lie above 16 bits: PS_GEOMETRIC left in would
        // make W clamp the whole style to 32767 and lose the dash pattern.
        std::vector<uint16_t> V{W(int(Style & (PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK))),
                                W(Width > 0 ? P.LenX(Width) : 0), 0};
        Color(V, C);
        MakeObject(R.U(8), META_CREATEPENINDIRECT, V);
        return;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        if (!Need(24)) return;
        std::vector<uint16_t> V{W(int(R.U(12)))};
        Color(V, R.U(16));
        V.push_back(W(int(R.U(20))));
        MakeObject(R.U(8), META_CREATEBRUSHINDIRECT, V);
        return;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH: {
        if (!Need(32)) return;
        DWORD OffBmi = R.U(16), CbBmi = R.U(20), OffBits = R.U(24), CbBits = R.U(28);
        if (!R.Has(OffBmi, CbBmi) || !R.Has(OffBits, CbBits)) return;
        QByteArray Dib = R.Bytes(OffBmi, CbBmi) + R.Bytes(OffBits, CbBits);
        // Records consist of whole words, so an odd byte count is padded. Pairs of bytes are then
        // joined low byte first, which Rec writes out in the original order.
        if (Dib.size() % 2) Dib.append('\0');
        std::vector<uint16_t> V{BS_DIBPATTERNPT, DIB_RGB_COLORS};
        for (qsizetype I = 0; I < Dib.size(); I += 2) V.push_back(uint16_t(uint8_t(Dib[I]) | (uint8_t(Dib[I + 1]) << 8)));
        MakeObject(R.U(8), META_DIBCREATEPATTERNBRUSH, V);
        return;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        // The number is tested here because Font writes its record directly and not through
        // MakeObject. The steps below are the same and in the same order: delete, create, take the
        // number.
        if (!Need(104) || R.U(8) == 0 || R.U(8) >= SlotOf.size()) return;
        LOGFONT LF = RecordLogFont(R);
        LF.lfHeight = LF.lfHeight < 0 ? -P.LenY(LF.lfHeight) : P.LenY(LF.lfHeight);
        LF.lfWidth = P.LenX(LF.lfWidth);
        Delete(R.U(8));
        Font(LF, 1.0);
        SlotOf[R.U(8)] = NewSlot();
        return;
    }
    case EMR_SELECTOBJECT: {
        if (!Need(12)) return;
        DWORD I = R.U(8);
        if (I & ENHMETA_STOCK_OBJECT) SelectStock(int(I & ~ENHMETA_STOCK_OBJECT));
        else if (I < SlotOf.size() && SlotOf[I] >= 0) Rec(META_SELECTOBJECT, {W(SlotOf[I])});
        return;
    }
    case EMR_DELETEOBJECT: if (Need(12)) Delete(R.U(8)); return;
    case EMR_MOVETOEX: {
        if (!Need(16)) return;
        Cur = RefPt(R.I(8), R.I(12));
        // Within a path a move starts a new figure, with the point as its first vertex. Nothing is
        // written until the path is painted.
        if (InPath) Figures.append(QPolygonF{Cur});
        else Rec(META_MOVETO, {uint16_t(C16(Cur.y())), uint16_t(C16(Cur.x()))});
        return;
    }
    case EMR_LINETO: {
        if (!Need(16)) return;
        QPointF Q = RefPt(R.I(8), R.I(12));
        if (InPath) Lines(QPolygonF{Cur, Q}, true);
        else Rec(META_LINETO, {uint16_t(C16(Q.y())), uint16_t(C16(Q.x()))});
        Cur = Q;
        return;
    }
    case EMR_SETPIXELV: {
        if (!Need(20)) return;
        QPointF Q = RefPt(R.I(8), R.I(12));
        std::vector<uint16_t> V;
        Color(V, R.U(16));
        V.push_back(uint16_t(C16(Q.y())));
        V.push_back(uint16_t(C16(Q.x())));
        Rec(META_SETPIXEL, V);
        return;
    }
    case EMR_RECTANGLE: case EMR_ELLIPSE: case EMR_ROUNDRECT: case EMR_ARC: case EMR_CHORD: case EMR_PIE: {
        DWORD Size = T == EMR_RECTANGLE || T == EMR_ELLIPSE ? 24 : T == EMR_ROUNDRECT ? 32 : 40;
        if (!Need(Size)) return;
        TRect B = R.Rect(8);
        if (!P.AxisAligned()) {
            // Turned by the picture's transform: no longer a box, written as its outline.
            for (const QPolygonF& Poly : P.ShapePath(T, R).toSubpathPolygons()) {
                QPolygonF Ref;
                for (const QPointF& Q : Poly) Ref << RefPt(Q.x(), Q.y());
                PolyRecord(T == EMR_ARC ? META_POLYLINE : META_POLYGON, Ref);
            }
            return;
        }
        QPointF A = RefPt(B.Left, B.Top), C = RefPt(B.Right, B.Bottom);
        std::vector<uint16_t> V;
        if (T == EMR_ARC || T == EMR_CHORD || T == EMR_PIE) {
            QPointF S = RefPt(R.I(24), R.I(28)), E = RefPt(R.I(32), R.I(36));
            V = {uint16_t(C16(E.y())), uint16_t(C16(E.x())), uint16_t(C16(S.y())), uint16_t(C16(S.x()))};
        } else if (T == EMR_ROUNDRECT) {
            V = {W(P.LenY(R.I(28))), W(P.LenX(R.I(24)))};
        }
        // Parameters stand in reverse order: bottom, right, top, left. The box 10, 20, 30, 40 is
        // written as 40, 30, 20, 10, after the end and start points of an arc or the corner sizes
        // of a rounded rectangle.
        for (double X : {C.y(), C.x(), A.y(), A.x()}) V.push_back(uint16_t(C16(X)));
        Rec(T == EMR_RECTANGLE ? META_RECTANGLE : T == EMR_ELLIPSE ? META_ELLIPSE : T == EMR_ROUNDRECT ? META_ROUNDRECT
            : T == EMR_ARC ? META_ARC : T == EMR_CHORD ? META_CHORD : META_PIE, V);
        return;
    }
    case EMR_POLYLINE: case EMR_POLYGON: case EMR_POLYBEZIER: case EMR_POLYLINETO: case EMR_POLYBEZIERTO:
    case EMR_POLYLINE16: case EMR_POLYGON16: case EMR_POLYBEZIER16: case EMR_POLYLINETO16: case EMR_POLYBEZIERTO16: {
        const bool Small = T >= EMR_POLYBEZIER16;
        const DWORD Base = Small ? T - EMR_POLYBEZIER16 + EMR_POLYBEZIER : T;
        if (!Need(28)) return;
        DWORD N = R.U(24);
        // An empty list is turned away as well, since the code below takes the first and the last
        // point.
        if (!R.Has(28, quint64(N) * (Small ? 4 : 8)) || N == 0) return;
        QPolygonF Poly = Points(R, 28, N, Small);
        // A curve record of its own has its start as the first point, while the continuing kinds
        // start at the current position, which has to be put in front.
        if (Base == EMR_POLYBEZIER) Poly = Flatten(Poly[0], Poly.mid(1));
        else if (Base == EMR_POLYBEZIERTO) Poly = Flatten(Cur, Poly);
        else if (Base == EMR_POLYLINETO) Poly.prepend(Cur);
        if (Poly.isEmpty()) return;
        if (Base == EMR_POLYGON && !InPath) PolyRecord(META_POLYGON, Poly);
        else if (Base == EMR_POLYGON) Figures.append(Poly);
        else Lines(Poly, Base == EMR_POLYLINETO || Base == EMR_POLYBEZIERTO);
        if (Base == EMR_POLYLINETO || Base == EMR_POLYBEZIERTO) {
            Cur = Poly.last();
            // A polyline record does not move the reader's current position, but the original
            // records did. The explicit move lets a following line start at the right place.
            if (!InPath) Rec(META_MOVETO, {uint16_t(C16(Cur.y())), uint16_t(C16(Cur.x()))});
        }
        return;
    }
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: {
        const bool Small = T >= EMR_POLYBEZIER16;
        if (!Need(32)) return;
        DWORD NPolys = R.U(24), NPoints = R.U(28);
        if (!R.Has(32, quint64(NPolys) * 4)) return;
        quint64 Sum = 0;
        for (DWORD I = 0; I < NPolys; ++I) Sum += R.U(32 + I * 4);
        DWORD Off = 32 + NPolys * 4;
        // The sum must agree with the declared total, and the total must fit the record, so the
        // loop below can step through the points without testing each polygon.
        if (Sum != NPoints || !R.Has(Off, quint64(NPoints) * (Small ? 4 : 8))) return;
        QList<QPolygonF> Polys;
        for (DWORD I = 0; I < NPolys; ++I) {
            DWORD C = R.U(32 + I * 4);
            Polys.append(Points(R, Off, C, Small));
            Off += C * (Small ? 4 : 8);
        }
        if (T == EMR_POLYPOLYGON || T == EMR_POLYPOLYGON16) PolyPolygon(Polys);
        else for (const QPolygonF& Q : Polys) PolyRecord(META_POLYLINE, Q);
        return;
    }
    case EMR_BEGINPATH: InPath = true; Figures.clear(); return;
    case EMR_ABORTPATH: InPath = false; Figures.clear(); return;
    // Ending the path keeps the figures: the records that paint it come afterwards and clear them.
    case EMR_ENDPATH: InPath = false; return;
    case EMR_CLOSEFIGURE:
        // Repeating the first point draws the closing side, as these figures may be written as
        // plain polylines.
        if (InPath && !Figures.isEmpty() && !Figures.last().isEmpty()) Figures.last() << Figures.last().first();
        return;
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH: {
        if (Figures.isEmpty()) return;
        if (T == EMR_STROKEPATH) {
            for (const QPolygonF& Q : Figures) PolyRecord(META_POLYLINE, Q);
        } else {
            // A fill without an outline: a null pen for the figure, then the current pen again.
            if (T == EMR_FILLPATH) {
                // Saving first lets the restore bring back whatever pen was selected, without
                // knowing which it was. A null pen created in between keeps its number, because
                // the object table is not part of the saved state.
                Rec(META_SAVEDC, {});
                SelectStock(NULL_PEN);
            }
            PolyPolygon(Figures);
            if (T == EMR_FILLPATH) Rec(META_RESTOREDC, {W(-1)});
        }
        Figures.clear();
        return;
    }
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: {
        if (!Need(24)) return;
        TRect B = R.Rect(8);
        QPointF A = RefPt(B.Left, B.Top), C = RefPt(B.Right, B.Bottom);
        Rec(T == EMR_INTERSECTCLIPRECT ? META_INTERSECTCLIPRECT : META_EXCLUDECLIPRECT,
            {uint16_t(C16(C.y())), uint16_t(C16(C.x())), uint16_t(C16(A.y())), uint16_t(C16(A.x()))});
        return;
    }
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA: {
        if (!Need(76)) return;
        const bool Wide = T == EMR_EXTTEXTOUTW;
        QPointF Q = RefPt(R.I(36), R.I(40));
        // Only the two options that these records know are passed on. The others are dealt with
        // here, by leaving out the text or the advances.
        DWORD N = R.U(44), OffStr = R.U(48), Options = R.U(52) & (ETO_OPAQUE | ETO_CLIPPED), OffDx = R.U(72);
        if (!R.Has(OffStr, quint64(N) * (Wide ? 2 : 1))) return;
        QString S;
        for (DWORD I = 0; I < N; ++I)
            S += Wide ? QChar(char16_t(uint16_t(R.S16(OffStr + I * 2)))) : AnsiToChar(uint8_t(R.P[OffStr + I]));
        if (R.U(52) & ETO_GLYPH_INDEX) S.clear();  // glyph numbers, not characters
        QByteArray A = AnsiEncode(S);
        // The length counts bytes of the encoded text, which may differ from the number of
        // characters.
        std::vector<uint16_t> V{uint16_t(C16(Q.y())), uint16_t(C16(Q.x())), W(int(A.size())), uint16_t(Options)};
        // The rectangle is present only if an option needs it; a reader decides by the option word
        // whether to expect it. Unlike the box shapes it is written left, top, right, bottom.
        if (Options) {
            TRect B = R.Rect(56);
            QPointF C1 = RefPt(B.Left, B.Top), C2 = RefPt(B.Right, B.Bottom);
            for (double X : {C1.x(), C1.y(), C2.x(), C2.y()}) V.push_back(uint16_t(C16(X)));
        }
        QByteArray Padded = A;
        if (Padded.size() % 2) Padded.append('\0');
        for (qsizetype I = 0; I < Padded.size(); I += 2) V.push_back(uint16_t(uint8_t(Padded[I]) | (uint8_t(Padded[I + 1]) << 8)));
        // Advances are written only with one byte for each character, because a reader expects one
        // for each byte. They are left out for multi-byte text, for text that was cleared and for
        // pairs with a y part, which have no place here.
        if (OffDx && DWORD(A.size()) == N && R.Has(OffDx, quint64(N) * 4) && !(R.U(52) & ETO_PDY))
            for (DWORD I = 0; I < N; ++I) V.push_back(W(P.LenX(R.I(OffDx + I * 4))));
        Rec(META_EXTTEXTOUT, V);
        return;
    }
    case EMR_STRETCHDIBITS:
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
        int XD, YD, WD, HD, XS, YS, WS, HS;
        DWORD Rop, OffBmi, CbBmi, OffBits, CbBits;
        if (T == EMR_STRETCHDIBITS) {
            if (!Need(80)) return;
            XD = R.I(24); YD = R.I(28); XS = R.I(32); YS = R.I(36); WS = R.I(40); HS = R.I(44);
            OffBmi = R.U(48); CbBmi = R.U(52); OffBits = R.U(56); CbBits = R.U(60); Rop = R.U(68); WD = R.I(72); HD = R.I(76);
        } else {
            if (!Need(T == EMR_BITBLT ? 100 : 108)) return;
            XD = R.I(24); YD = R.I(28); WD = R.I(32); HD = R.I(36); Rop = R.U(40); XS = R.I(44); YS = R.I(48);
            OffBmi = R.U(84); CbBmi = R.U(88); OffBits = R.U(92); CbBits = R.U(96);
            WS = T == EMR_STRETCHBLT ? R.I(100) : WD;
            HS = T == EMR_STRETCHBLT ? R.I(104) : HD;
        }
        if (CbBmi == 0 || !R.Has(OffBmi, CbBmi) || !R.Has(OffBits, CbBits)) return;
        QPointF A = RefPt(XD, YD), B = RefPt(double(XD) + WD, double(YD) + HD);
        QByteArray Dib = R.Bytes(OffBmi, CbBmi) + R.Bytes(OffBits, CbBits);
        if (T != EMR_STRETCHDIBITS && CbBmi >= 12 && R.I(OffBmi + 8) > 0) {
            // BITBLT sources count rows from the top; a bottom-up DIB's from the bottom.
            YS = int(std::clamp<qint64>(qint64(R.I(OffBmi + 8)) - YS - HS, INT_MIN, INT_MAX));
        }
        if (Dib.size() % 2) Dib.append('\0');
        // The parameters run backwards, from the raster operation to the target position, and the
        // bitmap follows. The target size is the rounded difference of the mapped corners and is
        // negative where the picture's mapping mirrors.
        std::vector<uint16_t> V{uint16_t(Rop & 0xFFFF), uint16_t(Rop >> 16), DIB_RGB_COLORS, W(HS), W(WS), W(YS), W(XS),
                                W(int(std::lround(B.y() - A.y()))), W(int(std::lround(B.x() - A.x()))),
                                uint16_t(C16(A.y())), uint16_t(C16(A.x()))};
        for (qsizetype I = 0; I < Dib.size(); I += 2) V.push_back(uint16_t(uint8_t(Dib[I]) | (uint8_t(Dib[I + 1]) << 8)));
        Rec(META_STRETCHDIB, V);
        return;
    }
    default: return;
    }
}

}  // namespace

QByteArray WinMetaFileBits(HENHMETAFILE Emf, int MapMode, HDC Ref) {
    (void)Ref;  // coordinates are the picture's reference pixels
    auto* E = Gdi::Cast<TGdiEnhMetaFile>(Emf, OBJ_ENHMETAFILE);
    if (!E) return {};
    TEmfToWmf C;
    // Only the mapping is set up, without a target, so the player's helpers give reference pixels
    // unscaled.
    C.P.StartMapping(E->Header);
    C.SlotOf.assign(std::max<size_t>(1, E->Header.nHandles), -1);
    TRect F = EnhMetaFileFramePixels(E->Header);
    C.Rec(META_SETMAPMODE, {TEmfToWmf::W(MapMode)});
    // Only these two modes let the window be chosen; it is laid over the picture's frame, so that
    // whoever plays the result can fit it into any viewport. The extents are kept at one at least
    // because zero would leave no scale. In both records y comes before x.
    if (MapMode == MM_ANISOTROPIC || MapMode == MM_ISOTROPIC) {
        C.Rec(META_SETWINDOWORG, {TEmfToWmf::W(F.Top), TEmfToWmf::W(F.Left)});
        C.Rec(META_SETWINDOWEXT, {TEmfToWmf::W(std::max(1, F.Height())), TEmfToWmf::W(std::max(1, F.Width()))});
    }
    ForEachRecord(E->Bits, [&](const TRec& R) {
        C.Convert(R);
        return true;
    });
    C.Rec(META_EOF, {});
    C.P.Finish();
    // The header is built after the records because it states totals known only now: the size in
    // words, the number of objects and the largest record.
    QByteArray Head;
    auto P16 = [&](uint16_t V) {
        V = qToLittleEndian(V);
        Head.append(reinterpret_cast<const char*>(&V), 2);
    };
    auto P32 = [&](uint32_t V) {
        V = qToLittleEndian(V);
        Head.append(reinterpret_cast<const char*>(&V), 4);
    };
    P16(1);     // in memory
    P16(9);     // header words
    P16(0x300);
    // The 18 bytes of the header count too. The records consist of whole words, so the division
    // leaves no remainder.
    P32(uint32_t((18 + C.Out.size()) / 2));
    P16(uint16_t(std::max<size_t>(C.Slots.size(), 1)));
    P32(uint32_t(C.MaxRecordWords));
    P16(0);
    return Head + C.Out;
}

UINT GetWinMetaFileBits(HENHMETAFILE Emf, UINT Size, BYTE* Buffer, int MapMode, HDC Ref) {
    QByteArray B = WinMetaFileBits(Emf, MapMode, Ref);
    if (B.isEmpty()) return 0;
    // A null buffer asks for the size needed. The picture is converted anew at each call, so
    // asking and then fetching does the work twice.
    if (!Buffer) return UINT(B.size());
    // A buffer that is too small gets nothing at all, not a truncated picture, and the result is
    // 0.
    if (Size < UINT(B.size())) return 0;
    std::memcpy(Buffer, B.constData(), size_t(B.size()));
    return UINT(B.size());
}
