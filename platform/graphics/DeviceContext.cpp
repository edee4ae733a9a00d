/*
 * Keeps the state of device contexts: their creation and deletion, selected objects, saved levels,
 * attributes, coordinate mapping and clipping. A call looks its handle up through Gdi::DC and
 * works on D->S, one value that SaveDC copies whole and RestoreDC puts back. Coordinates go from
 * logical through the world transform to the page and then the device; the clip region is stored
 * in device units, so later mapping changes do not move it. Selecting, restoring and deleting must
 * keep SelectCount and a bitmap's SelectedInto in step with what the DC holds.
 */
#include "DCDriver.h"

#include "platform/graphics/ScreenInfo.h"

#include <QPaintDevice>

#include <cmath>
#include <cstdlib>

int TDCTarget::LogPixelsX() const { return GetScreenInfo().PixelsPerInch; }
int TDCTarget::LogPixelsY() const { return GetScreenInfo().PixelsPerInch; }
// A raster display reports the whole screen, even when the target itself is smaller; other
// technologies report their own size.
QSize TDCTarget::Resolution() const { return Technology() == DT_RASDISPLAY ? GetScreenInfo().Size : Size(); }
QSize TDCTarget::SizeMM() const {
    QSize S = Resolution();
    // Pixels divided by pixels per inch, times 25.4: 1920 pixels at 96 per inch are 508 mm.
    return QSize(int(std::lround(S.width() * 25.4 / LogPixelsX())), int(std::lround(S.height() * 25.4 / LogPixelsY())));
}

// ---- TDeviceContext helpers ----

QImage* TDeviceContext::Surface() {
    // Memory has to be tested before Target: a memory DC may carry the target it is compatible
    // with, but it draws on its selected bitmap. The bitmap is looked up on each call, so a
    // deleted one gives null.
    if (Memory) {
        TGdiBitmap* B = Gdi::Bitmap(S.Bitmap);
        return B ? &B->Image : nullptr;
    }
    return Target ? Target->Image() : nullptr;
}

QSize TDeviceContext::SurfaceSize() {
    if (Memory) {
        TGdiBitmap* B = Gdi::Bitmap(S.Bitmap);
        return B ? B->Image.size() : QSize();
    }
    return Target ? Target->Size() : QSize();
}

bool TDeviceContext::MonoSurface() {
    if (!Memory) return false;
    TGdiBitmap* B = Gdi::Bitmap(S.Bitmap);
    return B && B->Mono();
}

QRegion TDeviceContext::ClipRegion() {
    // Computed anew on each call, so a change in the target's visible region takes effect at once.
    // An unset ClipRgn adds no limit, whereas one that is set but empty hides everything.
    QRegion Vis = (!Memory && Target) ? Target->VisibleRegion() : QRegion(QRect(QPoint(0, 0), SurfaceSize()));
    if (S.ClipRgn) Vis = Vis.intersected(*S.ClipRgn);
    return Vis;
}

void TDeviceContext::SurfaceChanged(const QRect& R) {
    // Changes in a memory DC stay with its bitmap. Its Target is only a reference device and must
    // not be told that pixels changed.
    if (!Memory && Target) Target->Changed(R);
}

// A memory DC uses the screen's density here, even if it has a Target; GetDeviceCaps asks that
// Target instead.
int TDeviceContext::LogPixelsX() { return (!Memory && Target) ? Target->LogPixelsX() : GetScreenInfo().PixelsPerInch; }
int TDeviceContext::LogPixelsY() { return (!Memory && Target) ? Target->LogPixelsY() : GetScreenInfo().PixelsPerInch; }

QPointF TDeviceContext::PageToDeviceF(double X, double Y) const {
    // With window origin 10 and extent 2, viewport origin 5 and extent 1, x = 30 gives (30 - 10) *
    // 1 / 2 + 5 = 15. The coordinates are doubles, so the division keeps fractions. The window
    // extents must not be 0.
    return QPointF((X - S.WindowOrg.X) * S.ViewportExt.cx / S.WindowExt.cx + S.ViewportOrg.X,
                   (Y - S.WindowOrg.Y) * S.ViewportExt.cy / S.WindowExt.cy + S.ViewportOrg.Y);
}

QPointF TDeviceContext::DeviceToPageF(double X, double Y) const {
    // The inverse of PageToDeviceF, dividing by the viewport extents instead, which therefore must
    // not be 0 either: 15 gives (15 - 5) * 2 / 1 + 10 = 30.
    return QPointF((X - S.ViewportOrg.X) * S.WindowExt.cx / S.ViewportExt.cx + S.WindowOrg.X,
                   (Y - S.ViewportOrg.Y) * S.WindowExt.cy / S.ViewportExt.cy + S.WindowOrg.Y);
}

QPointF TDeviceContext::ToDeviceF(double X, double Y) const {
    if (!HasWorld()) return PageToDeviceF(X, Y);
    const XFORM& M = S.World;
    // The world transform comes first and the page mapping second. Both work in doubles, and
    // ToDevice rounds once at the end, so no rounding error builds up between them.
    return PageToDeviceF(X * M.eM11 + Y * M.eM21 + M.eDx, X * M.eM12 + Y * M.eM22 + M.eDy);
}

QPoint TDeviceContext::ToDevice(int X, int Y) const {
    QPointF P = ToDeviceF(X, Y);
    return QPoint(Gdi::Round(P.x()), Gdi::Round(P.y()));
}

QPointF TDeviceContext::ToLogicalF(double X, double Y) const {
    // Undoes the steps of ToDeviceF in reverse: first the page mapping, then the world transform
    // by its inverse matrix.
    QPointF P = DeviceToPageF(X, Y);
    if (!HasWorld()) return P;
    // The world transform is never singular (SetWorldTransform refuses that).
    const XFORM& M = S.World;
    const double Det = double(M.eM11) * M.eM22 - double(M.eM12) * M.eM21;
    const double PX = P.x() - M.eDx, PY = P.y() - M.eDy;
    return QPointF((PX * M.eM22 - PY * M.eM21) / Det, (PY * M.eM11 - PX * M.eM12) / Det);
}

QPoint TDeviceContext::ToLogical(int X, int Y) const {
    QPointF P = ToLogicalF(X, Y);
    return QPoint(Gdi::Round(P.x()), Gdi::Round(P.y()));
}

double TDeviceContext::LengthScaleX() const {
    if (!HasWorld()) return std::fabs(ScaleX());
    // The device length of a logical unit step along x. After a quarter turn (eM11 = 0, eM12 = 1)
    // that step runs along the page's y axis, so the result is the size of ScaleY.
    return std::hypot(S.World.eM11 * ScaleX(), S.World.eM12 * ScaleY());
}
double TDeviceContext::LengthScaleY() const {
    if (!HasWorld()) return std::fabs(ScaleY());
    return std::hypot(S.World.eM21 * ScaleX(), S.World.eM22 * ScaleY());
}

int TDeviceContext::DeviceLengthX(double L) const {
    // Lengths come back without a sign; a caller that needs a direction, such as OffsetClipRgn,
    // has to add it again.
    return HasWorld() ? Gdi::Round(std::fabs(L) * LengthScaleX()) : Gdi::Round(std::fabs(L * ScaleX()));
}
int TDeviceContext::DeviceLengthY(double L) const {
    return HasWorld() ? Gdi::Round(std::fabs(L) * LengthScaleY()) : Gdi::Round(std::fabs(L * ScaleY()));
}

int TDeviceContext::DeviceArcDirection() const {
    // A mirroring world transform turns clockwise into counterclockwise, so the stored direction
    // is reversed for the device.
    if (!WorldMirrors()) return S.ArcDirection;
    return S.ArcDirection == AD_CLOCKWISE ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
}

int TDeviceContext::WorldAngle() const {
    // The result is in tenths of a degree, counterclockwise positive, and may be negative: with
    // unit scales, eM11 = 0 and eM12 = 1 give -900. Subtracting the page's own axis keeps a
    // mirrored page from counting as a turn.
    if (!WorldTurns()) return 0;
    // The logical x axis on the device against the page's own x axis (y grows downwards there).
    const double A = std::atan2(-S.World.eM12 * ScaleY(), S.World.eM11 * ScaleX()) - std::atan2(0.0, ScaleX());
    return int(std::lround(A * 1800 / 3.14159265358979323846)) % 3600;
}

// ---- Creation ----

static void SelectDefaults(TDeviceContext* D) {
    // The stock objects go in without raising SelectCount, so their counts do not tell how many
    // DCs hold them. Deselect stops at zero for this case.
    D->S.Pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    D->S.Brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    D->S.Font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    D->S.Palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
}

HDC CreateTargetDC(TDCTarget* Target) {
    if (!Target) return nullptr;
    auto* D = new TDeviceContext;
    // The DC keeps a bare pointer, so Target has to outlive it. The raster driver is shared and
    // not owned by the DC.
    D->Target = Target;
    D->Driver = RasterDriver();
    SelectDefaults(D);
    Gdi::Register(D);
    return D;
}

HDC CreateDriverDC(TDCTarget* Target, std::unique_ptr<TDCDriver> Driver, int Kind) {
    // On failure the unique_ptr still destroys the driver. Past this point ownership moves to the
    // DC, and OwnsDriver makes DeleteDC delete it.
    if (!Target || !Driver) return nullptr;
    auto* D = new TDeviceContext;
    D->Kind = Kind;
    D->Target = Target;
    D->Driver = Driver.release();
    D->OwnsDriver = true;
    SelectDefaults(D);
    Gdi::Register(D);
    return D;
}

TDCDriver* GetDCDriver(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    return D ? D->Driver : nullptr;
}

HDC CreateCompatibleDC(HDC Dc) {
    // A null Dc is allowed and gives a DC with no Target, which reports the screen; a handle that
    // is not null but invalid fails. A memory DC as reference does not pass its own Target on.
    TDeviceContext* Ref = Dc ? Gdi::DC(Dc) : nullptr;
    if (Dc && !Ref) return nullptr;
    auto* D = new TDeviceContext;
    D->Kind = OBJ_MEMDC;
    D->Memory = true;
    D->Driver = RasterDriver();
    D->Target = Ref && !Ref->Memory ? Ref->Target : nullptr;
    SelectDefaults(D);
    auto* B = new TGdiBitmap;
    // A new memory DC holds a bitmap of one pixel and one bit, so it counts as monochrome and has
    // almost no drawing area until the caller selects a bitmap.
    B->Image = QImage(1, 1, QImage::Format_RGB32);
    B->Image.fill(0xFF000000);
    B->BitsPixel = 1;
    B->Stock = true;  // cannot be deleted by callers
    B->SelectedInto = D;
    Gdi::Register(B);
    D->DefaultBitmap = B;
    D->S.Bitmap = B;
    Gdi::Register(D);
    return D;
}

static void Deselect(HGDIOBJ O) {
    // The object may have been deleted while the DC still held its handle, so it is checked before
    // the count is touched.
    if (IsGdiObject(O) && O->SelectCount > 0) --O->SelectCount;
}
static void Reselect(HGDIOBJ O) {
    if (IsGdiObject(O)) ++O->SelectCount;
}

BOOL DeleteDC(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    // Selected objects are released before the default bitmap is destroyed, since that bitmap may
    // be the selected one. Objects selected by the caller are not deleted, only let go.
    Deselect(D->S.Pen);
    Deselect(D->S.Brush);
    Deselect(D->S.Font);
    Deselect(D->S.Palette);
    if (TGdiBitmap* B = Gdi::Bitmap(D->S.Bitmap)) {
        if (B->SelectedInto == D) B->SelectedInto = nullptr;
        Deselect(B);
    }
    for (auto& St : D->Saved)
        if (TGdiBitmap* B = Gdi::Bitmap(St.Bitmap))
            if (B->SelectedInto == D) B->SelectedInto = nullptr;
    if (D->DefaultBitmap) {
        Gdi::Unregister(D->DefaultBitmap);
        delete D->DefaultBitmap;
    }
    // Detach still needs a complete DC, so it runs before the driver or the DC is deleted. The
    // shared raster driver is detached too, but only an owned driver is deleted.
    if (D->Driver) D->Driver->Detach(D);
    if (D->OwnsDriver) delete D->Driver;
    Gdi::Unregister(D);
    delete D;
    return TRUE;
}

HBITMAP GetDCBitmap(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    return D && D->Memory ? D->S.Bitmap : nullptr;
}

TDCTarget* GetDCTarget(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    // A memory DC answers null even when its Target field is set, because that is only the device
    // it is compatible with.
    return D && !D->Memory ? D->Target : nullptr;
}

// ---- Selection ----

HGDIOBJ SelectObject(HDC Dc, HGDIOBJ Obj) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !IsGdiObject(Obj)) return nullptr;
    auto Swap = [](auto& Slot, HGDIOBJ New) -> HGDIOBJ {
        HGDIOBJ Old = Slot;
        Deselect(Old);
        Slot = static_cast<std::remove_reference_t<decltype(Slot)>>(New);
        ++New->SelectCount;
        return Old;
    };
    switch (Obj->Kind) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return Swap(D->S.Pen, Obj);
    case OBJ_BRUSH: return Swap(D->S.Brush, Obj);
    case OBJ_FONT: return Swap(D->S.Font, Obj);
    case OBJ_PAL: return Swap(D->S.Palette, Obj);
    case OBJ_BITMAP: {
        if (!D->Memory) return nullptr;
        auto* B = static_cast<TGdiBitmap*>(Obj);
        if (B->SelectedInto && B->SelectedInto != D) return nullptr;  // one DC at a time
        // The one-pixel default bitmap belongs to its DC and dies with it, so no other DC may take
        // it, even while it is not selected.
        if (B->Stock && B != D->DefaultBitmap) return nullptr;
        HGDIOBJ Old = D->S.Bitmap;
        // The old bitmap is released before the new one is entered, so selecting the bitmap
        // already held ends with the same count and owner.
        if (TGdiBitmap* OB = Gdi::Bitmap(D->S.Bitmap)) {
            if (OB->SelectedInto == D) OB->SelectedInto = nullptr;
            Deselect(OB);
        }
        D->S.Bitmap = B;
        B->SelectedInto = D;
        ++B->SelectCount;
        return Old;
    }
    case OBJ_REGION: {
        // A region is copied into the clip state and not held, so the caller still owns it. The
        // value returned is the region's type in a handle's clothing, not an old object to select
        // back.
        int R = SelectClipRgn(Dc, static_cast<HRGN>(Obj));
        return reinterpret_cast<HGDIOBJ>(intptr_t(R));
    }
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC Dc, UINT ObjType) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return nullptr;
    switch (ObjType) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return D->S.Pen;
    case OBJ_BRUSH: return D->S.Brush;
    case OBJ_FONT: return D->S.Font;
    case OBJ_PAL: return D->S.Palette;
    case OBJ_BITMAP: return D->Memory ? D->S.Bitmap : nullptr;
    default: return nullptr;
    }
}

// ---- Save and restore ----

int SaveDC(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return 0;
    // The first save returns 1. Saving does not raise SelectCount for the objects in the copy, so
    // they can be deleted meanwhile; RestoreDC checks for that.
    D->Saved.push_back(D->S);
    return int(D->Saved.size());
}

BOOL RestoreDC(HDC Dc, int SavedDC) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    int N = int(D->Saved.size());
    // Negative numbers count back from the latest save, positive ones are levels from 1: with
    // three saves, -1 gives index 2 and 1 gives index 0. The restored level and all later ones are
    // dropped.
    int Index = SavedDC < 0 ? N + SavedDC : SavedDC - 1;
    if (SavedDC == 0 || Index < 0 || Index >= N) return FALSE;
    TDCState St = D->Saved[size_t(Index)];
    D->Saved.resize(size_t(Index));
    // Objects deleted since the save fall back to the stock ones.
    if (!IsGdiObject(St.Pen)) St.Pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    if (!IsGdiObject(St.Brush)) St.Brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (!IsGdiObject(St.Font)) St.Font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    if (!IsGdiObject(St.Palette)) St.Palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    // The counts move from the present objects to the restored ones here, because assigning the
    // state below copies only the handles.
    Deselect(D->S.Pen);
    Deselect(D->S.Brush);
    Deselect(D->S.Font);
    Deselect(D->S.Palette);
    Reselect(St.Pen);
    Reselect(St.Brush);
    Reselect(St.Font);
    Reselect(St.Palette);
    if (D->Memory) {
        TGdiBitmap* Cur = Gdi::Bitmap(D->S.Bitmap);
        TGdiBitmap* Want = Gdi::Bitmap(St.Bitmap);
        // A saved bitmap that was deleted or now sits in another DC cannot come back, so the
        // present one stays. If that is gone too, both are null and the block below is skipped, so
        // Want is not null inside it.
        if (!Want || (Want->SelectedInto && Want->SelectedInto != D)) Want = Cur;
        if (Cur != Want) {
            if (Cur) {
                Cur->SelectedInto = nullptr;
                Deselect(Cur);
            }
            Want->SelectedInto = D;
            Reselect(Want);
        }
        St.Bitmap = Want;
    }
    D->S = St;
    return TRUE;
}

// ---- Simple attributes ----

namespace {
// An attribute of the DC's state replaced by Value; the old value, or Fail for a handle that is no DC or
// a value the attribute does not take.
template <class T>
T ExchangeAttribute(HDC Dc, T TDCState::*Field, T Value, bool Valid, T Fail) {
    TDeviceContext* D = Gdi::DC(Dc);
    // The caller works out Valid beforehand. A refused value leaves the state as it was, and Fail
    // is a value that tells the refusal apart from an old setting.
    if (!D || !Valid) return Fail;
    T Old = D->S.*Field;
    D->S.*Field = Value;
    return Old;
}

template <class T>
T ReadAttribute(HDC Dc, T TDCState::*Field, T Fail) {
    TDeviceContext* D = Gdi::DC(Dc);
    return D ? D->S.*Field : Fail;
}

// The Ex calls of points and sizes: the old value through Old (when given), FALSE for a handle that is no DC.
template <class T>
BOOL ExchangeAttributeEx(HDC Dc, T TDCState::*Field, T Value, T* Old) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    if (Old) *Old = D->S.*Field;
    D->S.*Field = Value;
    return TRUE;
}

template <class T>
BOOL ReadAttributeEx(HDC Dc, T TDCState::*Field, T* Value) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Value) return FALSE;
    *Value = D->S.*Field;
    return TRUE;
}
}  // namespace

COLORREF SetTextColor(HDC Dc, COLORREF Color) {
    // Only the three colour bytes are kept. The flag byte at the top is dropped, so a stored
    // colour cannot equal CLR_INVALID.
    return ExchangeAttribute(Dc, &TDCState::TextColor, Color & 0xFFFFFF, true, CLR_INVALID);
}
COLORREF GetTextColor(HDC Dc) { return ReadAttribute(Dc, &TDCState::TextColor, CLR_INVALID); }
COLORREF SetBkColor(HDC Dc, COLORREF Color) {
    return ExchangeAttribute(Dc, &TDCState::BkColor, Color & 0xFFFFFF, true, CLR_INVALID);
}
COLORREF GetBkColor(HDC Dc) { return ReadAttribute(Dc, &TDCState::BkColor, CLR_INVALID); }
COLORREF SetDCBrushColor(HDC Dc, COLORREF Color) {
    return ExchangeAttribute(Dc, &TDCState::DCBrushColor, Color & 0xFFFFFF, true, CLR_INVALID);
}
COLORREF SetDCPenColor(HDC Dc, COLORREF Color) {
    return ExchangeAttribute(Dc, &TDCState::DCPenColor, Color & 0xFFFFFF, true, CLR_INVALID);
}

int SetBkMode(HDC Dc, int Mode) {
    return ExchangeAttribute(Dc, &TDCState::BkMode, Mode, Mode == TRANSPARENT || Mode == OPAQUE, 0);
}
int GetBkMode(HDC Dc) { return ReadAttribute(Dc, &TDCState::BkMode, 0); }
int SetROP2(HDC Dc, int Rop2) {
    return ExchangeAttribute(Dc, &TDCState::Rop2, Rop2, Rop2 >= R2_BLACK && Rop2 <= R2_WHITE, 0);
}
int GetROP2(HDC Dc) { return ReadAttribute(Dc, &TDCState::Rop2, 0); }
int SetPolyFillMode(HDC Dc, int Mode) {
    return ExchangeAttribute(Dc, &TDCState::PolyFillMode, Mode, Mode == ALTERNATE || Mode == WINDING, 0);
}
int GetPolyFillMode(HDC Dc) { return ReadAttribute(Dc, &TDCState::PolyFillMode, 0); }
int SetStretchBltMode(HDC Dc, int Mode) {
    return ExchangeAttribute(Dc, &TDCState::StretchMode, Mode, Mode >= BLACKONWHITE && Mode <= HALFTONE, 0);
}
int GetStretchBltMode(HDC Dc) { return ReadAttribute(Dc, &TDCState::StretchMode, 0); }
UINT SetTextAlign(HDC Dc, UINT Align) {
    // The casts give all three arguments the same T, without which the template would not compile.
    return ExchangeAttribute(Dc, &TDCState::TextAlign, UINT(Align & TA_MASK), true, UINT(0xFFFFFFFF));  // GDI_ERROR
}
UINT GetTextAlign(HDC Dc) { return ReadAttribute(Dc, &TDCState::TextAlign, UINT(0xFFFFFFFF)); }
int SetTextCharacterExtra(HDC Dc, int Extra) {
    return ExchangeAttribute(Dc, &TDCState::TextCharExtra, Extra, true, int(0x80000000));
}
int GetTextCharacterExtra(HDC Dc) { return ReadAttribute(Dc, &TDCState::TextCharExtra, int(0x80000000)); }
int SetArcDirection(HDC Dc, int Direction) {
    return ExchangeAttribute(Dc, &TDCState::ArcDirection, Direction,
                             Direction == AD_CLOCKWISE || Direction == AD_COUNTERCLOCKWISE, 0);
}
int GetArcDirection(HDC Dc) { return ReadAttribute(Dc, &TDCState::ArcDirection, 0); }
int SetGraphicsMode(HDC Dc, int Mode) {
    TDeviceContext* D = Gdi::DC(Dc);
    // Compatible mode is refused while a world transform is in force; the caller has to reset it
    // to the identity first.
    if (D && Mode == GM_COMPATIBLE && D->HasWorld()) return 0;
    return ExchangeAttribute(Dc, &TDCState::GraphicsMode, Mode, Mode == GM_COMPATIBLE || Mode == GM_ADVANCED, 0);
}
int GetGraphicsMode(HDC Dc) { return ReadAttribute(Dc, &TDCState::GraphicsMode, 0); }

// ---- World transforms ----

static bool UsableTransform(const XFORM& X) {
    // Infinite or NaN entries and a zero determinant are refused. ToLogicalF divides by that
    // determinant and relies on this check.
    const double V[] = {X.eM11, X.eM12, X.eM21, X.eM22, X.eDx, X.eDy};
    for (double E : V)
        if (!std::isfinite(E)) return false;
    return double(X.eM11) * X.eM22 - double(X.eM12) * X.eM21 != 0;
}

BOOL CombineTransform(XFORM* Out, const XFORM* A, const XFORM* B) {
    if (!Out || !A || !B) return FALSE;
    // The result applies A first and then B: a shift by 10 followed by a scale of 2 gives eDx =
    // 20. Working in R lets Out be the same object as A or B, as ModifyWorldTransform's callers
    // may do.
    XFORM R;
    R.eM11 = float(double(A->eM11) * B->eM11 + double(A->eM12) * B->eM21);
    R.eM12 = float(double(A->eM11) * B->eM12 + double(A->eM12) * B->eM22);
    R.eM21 = float(double(A->eM21) * B->eM11 + double(A->eM22) * B->eM21);
    R.eM22 = float(double(A->eM21) * B->eM12 + double(A->eM22) * B->eM22);
    R.eDx = float(double(A->eDx) * B->eM11 + double(A->eDy) * B->eM21 + B->eDx);
    R.eDy = float(double(A->eDx) * B->eM12 + double(A->eDy) * B->eM22 + B->eDy);
    *Out = R;
    return TRUE;
}

BOOL SetWorldTransform(HDC Dc, const XFORM* X) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !X || D->S.GraphicsMode != GM_ADVANCED || !UsableTransform(*X)) return FALSE;
    D->S.World = *X;
    return TRUE;
}

BOOL GetWorldTransform(HDC Dc, XFORM* X) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !X) return FALSE;
    *X = D->S.World;
    return TRUE;
}

BOOL ModifyWorldTransform(HDC Dc, const XFORM* X, DWORD Mode) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || D->S.GraphicsMode != GM_ADVANCED) return FALSE;
    // MWT_IDENTITY uses R just as it is constructed, so XFORM's default value has to be the
    // identity.
    XFORM R;
    switch (Mode) {
    case MWT_IDENTITY: break;
    case MWT_LEFTMULTIPLY:
        if (!X) return FALSE;
        // Left multiplication applies X before the present transform, right multiplication after
        // it.
        CombineTransform(&R, X, &D->S.World);
        break;
    case MWT_RIGHTMULTIPLY:
        if (!X) return FALSE;
        CombineTransform(&R, &D->S.World, X);
        break;
    case MWT_SET:
        if (!X) return FALSE;
        R = *X;
        break;
    default: return FALSE;
    }
    // The product is checked as well, since two usable matrices can overflow or lose their
    // determinant when combined as floats.
    if (!UsableTransform(R)) return FALSE;
    D->S.World = R;
    return TRUE;
}
BOOL SetBrushOrgEx(HDC Dc, int X, int Y, TPoint* Old) {
    return ExchangeAttributeEx(Dc, &TDCState::BrushOrg, TPoint(X, Y), Old);
}
BOOL GetBrushOrgEx(HDC Dc, TPoint* Org) { return ReadAttributeEx(Dc, &TDCState::BrushOrg, Org); }

// ---- Device capabilities ----

int GetDeviceCaps(HDC Dc, int Index) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return 0;
    const TScreenInfo& Scr = GetScreenInfo();
    TDCTarget* T = D->Target;  // a memory DC reports the device it is compatible with
    QSize Res = T ? T->Resolution() : Scr.Size;
    int LX = T ? T->LogPixelsX() : Scr.PixelsPerInch;
    int LY = T ? T->LogPixelsY() : Scr.PixelsPerInch;
    QSize MM = T ? T->SizeMM()
                 : QSize(int(std::lround(Res.width() * 25.4 / LX)), int(std::lround(Res.height() * 25.4 / LY)));
    int Tech = T ? T->Technology() : DT_RASDISPLAY;
    // The selected bitmap, not the device, decides whether a memory DC reports one bit and two
    // colours, so the answer can change with SelectObject.
    bool MonoMem = D->MonoSurface();
    switch (Index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return Tech;
    case HORZSIZE: return MM.width();
    case VERTSIZE: return MM.height();
    case HORZRES: return Res.width();
    case VERTRES: return Res.height();
    case BITSPIXEL: return MonoMem ? 1 : Scr.BitsPerPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return MonoMem ? 2 : -1;
    case CURVECAPS: return 0x1FF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7E07;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_FLOODFILL | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the two aspect values above: the root of 36 * 36 + 36 * 36 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return LX;
    case LOGPIXELSY: return LY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return Tech == DT_RASPRINTER ? Res.width() : 0;
    case PHYSICALHEIGHT: return Tech == DT_RASPRINTER ? Res.height() : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    case VREFRESH: return 60;
    case DESKTOPHORZRES: return Scr.Size.width();
    case DESKTOPVERTRES: return Scr.Size.height();
    case BLTALIGNMENT: return 0;
    default: return 0;
    }
}

// ---- Mapping ----

static void FixIsotropic(TDeviceContext* D) {
    // Equal unit sizes in both directions: the larger viewport scale shrinks to the smaller one.
    double XDim = std::fabs(double(D->S.ViewportExt.cx) / D->LogPixelsX() / D->S.WindowExt.cx);
    double YDim = std::fabs(double(D->S.ViewportExt.cy) / D->LogPixelsY() / D->S.WindowExt.cy);
    // With equal densities, a viewport of 200 by 100 over a window of 100 by 100 has x units twice
    // as large as y units, so the viewport's cx becomes 200 * 1 / 2 = 100.
    if (XDim == YDim) return;
    if (XDim > YDim) {
        int V = Gdi::Round(D->S.ViewportExt.cx * YDim / XDim);
        // A result rounded to 0 becomes 1 or -1: the mapping back to logical units divides by this
        // extent, and its sign holds the axis direction.
        D->S.ViewportExt.cx = V != 0 ? V : (D->S.ViewportExt.cx >= 0 ? 1 : -1);
    } else {
        int V = Gdi::Round(D->S.ViewportExt.cy * XDim / YDim);
        D->S.ViewportExt.cy = V != 0 ? V : (D->S.ViewportExt.cy >= 0 ? 1 : -1);
    }
}

int SetMapMode(HDC Dc, int Mode) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || Mode < MM_TEXT || Mode > MM_ANISOTROPIC) return 0;
    int Old = D->S.MapMode;
    // Setting the present mode again changes nothing, so extents chosen in the isotropic mode
    // survive.
    if (Mode == Old) return Old;
    int HS = GetDeviceCaps(Dc, HORZSIZE), VS = GetDeviceCaps(Dc, VERTSIZE);
    int HR = GetDeviceCaps(Dc, HORZRES), VR = GetDeviceCaps(Dc, VERTRES);
    auto Metric = [&](int Num, int Den) {
        // The window extent is the device's size in logical units, the viewport extent its size in
        // pixels, negative in y so that y grows upwards. In MM_LOMETRIC, 508 mm and 1920 pixels
        // give 5080 units, so 254 units (one inch) become 96 pixels.
        D->S.WindowExt = TSize(MulDiv(HS, Num, Den), MulDiv(VS, Num, Den));
        D->S.ViewportExt = TSize(HR, -VR);
    };
    switch (Mode) {
    case MM_TEXT:
        D->S.WindowExt = TSize(1, 1);
        D->S.ViewportExt = TSize(1, 1);
        break;
    case MM_LOMETRIC: Metric(10, 1); break;
    case MM_HIMETRIC: Metric(100, 1); break;
    case MM_LOENGLISH: Metric(1000, 254); break;
    case MM_HIENGLISH: Metric(10000, 254); break;
    case MM_TWIPS: Metric(14400, 254); break;
    case MM_ISOTROPIC:
        // The isotropic mode starts with the extents of MM_LOMETRIC until the caller sets others.
        Metric(10, 1);
        break;
    case MM_ANISOTROPIC: break;  // keeps the extents of the former mode
    }
    D->S.MapMode = Mode;
    return Old;
}

int GetMapMode(HDC Dc) { return ReadAttribute(Dc, &TDCState::MapMode, 0); }

BOOL SetWindowOrgEx(HDC Dc, int X, int Y, TPoint* Old) {
    return ExchangeAttributeEx(Dc, &TDCState::WindowOrg, TPoint(X, Y), Old);
}
BOOL GetWindowOrgEx(HDC Dc, TPoint* P) { return ReadAttributeEx(Dc, &TDCState::WindowOrg, P); }
BOOL SetViewportOrgEx(HDC Dc, int X, int Y, TPoint* Old) {
    return ExchangeAttributeEx(Dc, &TDCState::ViewportOrg, TPoint(X, Y), Old);
}
BOOL GetViewportOrgEx(HDC Dc, TPoint* P) { return ReadAttributeEx(Dc, &TDCState::ViewportOrg, P); }
static BOOL OffsetOrg(HDC Dc, TPoint TDCState::*Org, int DX, int DY, TPoint* Old) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    if (Old) *Old = D->S.*Org;
    (D->S.*Org).X += DX;
    (D->S.*Org).Y += DY;
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC Dc, int DX, int DY, TPoint* Old) {
    return OffsetOrg(Dc, &TDCState::WindowOrg, DX, DY, Old);
}
BOOL OffsetViewportOrgEx(HDC Dc, int DX, int DY, TPoint* Old) {
    return OffsetOrg(Dc, &TDCState::ViewportOrg, DX, DY, Old);
}

// Extents change only in the isotropic and anisotropic modes; the other modes keep their own silently.
static BOOL SetExt(HDC Dc, TSize TDCState::*Ext, int X, int Y, TSize* Old) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    // Old is filled before the checks below, so it is valid even when the call then leaves the
    // extents alone or refuses a zero.
    if (Old) *Old = D->S.*Ext;
    if (D->S.MapMode != MM_ISOTROPIC && D->S.MapMode != MM_ANISOTROPIC) return TRUE;
    if (X == 0 || Y == 0) return FALSE;
    D->S.*Ext = TSize(X, Y);
    // Only the viewport is ever adjusted, and a window change does it too. Setting the window
    // extent first and the viewport second therefore keeps the earlier call from shrinking the
    // viewport just chosen.
    if (D->S.MapMode == MM_ISOTROPIC) FixIsotropic(D);
    return TRUE;
}
BOOL SetWindowExtEx(HDC Dc, int X, int Y, TSize* Old) { return SetExt(Dc, &TDCState::WindowExt, X, Y, Old); }
BOOL GetWindowExtEx(HDC Dc, TSize* S) { return ReadAttributeEx(Dc, &TDCState::WindowExt, S); }
BOOL SetViewportExtEx(HDC Dc, int X, int Y, TSize* Old) { return SetExt(Dc, &TDCState::ViewportExt, X, Y, Old); }
BOOL GetViewportExtEx(HDC Dc, TSize* S) { return ReadAttributeEx(Dc, &TDCState::ViewportExt, S); }
BOOL ScaleViewportExtEx(HDC Dc, int XNum, int XDenom, int YNum, int YDenom, TSize* Old) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || XDenom == 0 || YDenom == 0) return FALSE;
    TSize E = D->S.ViewportExt;
    // Multiplying before dividing keeps precision, and the division truncates: 100 * 1 / 3 gives
    // 33. A result of 0 is refused by SetExt in the modes that take extents.
    return SetViewportExtEx(Dc, E.cx * XNum / XDenom, E.cy * YNum / YDenom, Old);
}
BOOL ScaleWindowExtEx(HDC Dc, int XNum, int XDenom, int YNum, int YDenom, TSize* Old) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || XDenom == 0 || YDenom == 0) return FALSE;
    TSize E = D->S.WindowExt;
    return SetWindowExtEx(Dc, E.cx * XNum / XDenom, E.cy * YNum / YDenom, Old);
}

BOOL LPtoDP(HDC Dc, TPoint* Points, int Count) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || (Count > 0 && !Points)) return FALSE;
    for (int I = 0; I < Count; ++I) {
        QPoint P = D->ToDevice(Points[I].X, Points[I].Y);
        Points[I] = TPoint(P.x(), P.y());
    }
    return TRUE;
}
BOOL DPtoLP(HDC Dc, TPoint* Points, int Count) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || (Count > 0 && !Points)) return FALSE;
    for (int I = 0; I < Count; ++I) {
        QPoint P = D->ToLogical(Points[I].X, Points[I].Y);
        Points[I] = TPoint(P.x(), P.y());
    }
    return TRUE;
}
BOOL GetDCOrgEx(HDC Dc, TPoint* P) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !P) return FALSE;
    *P = TPoint();
    return TRUE;
}

// ---- Clipping ----

static int RegionType(const QRegion& R) {
    if (R.isEmpty()) return NULLREGION;
    return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

static QRect DeviceRectOf(TDeviceContext* D, int L, int T, int R, int B) {
    // A negative scale can swap the corners, hence the ordering. QRect takes inclusive corners
    // while the right and bottom edges here are exclusive, hence the - 1: device edges 2 and 5
    // cover pixels 2 to 4.
    QPoint A = D->ToDevice(L, T), C = D->ToDevice(R, B);
    return QRect(QPoint(std::min(A.x(), C.x()), std::min(A.y(), C.y())),
                 QPoint(std::max(A.x(), C.x()) - 1, std::max(A.y(), C.y()) - 1));
}

// A logical rectangle on the device: a turned world transform makes it a parallelogram.
static QRegion DeviceRegionOf(TDeviceContext* D, int L, int T, int R, int B) {
    if (!D->WorldTurns()) return QRegion(DeviceRectOf(D, L, T, R, B));
    QPolygon P;
    for (QPoint C : {QPoint(L, T), QPoint(R, T), QPoint(R, B), QPoint(L, B)}) P << D->ToDevice(C.x(), C.y());
    return QRegion(P);
}

int ExtSelectClipRgn(HDC Dc, HRGN Rgn, int Mode) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return ERROR;
    if (!Rgn) {
        if (Mode != RGN_COPY) return ERROR;
        D->S.ClipRgn.reset();
        return RegionType(D->ClipRegion());
    }
    TGdiRegion* G = Gdi::Region(Rgn);
    if (!G) return ERROR;
    // An unset clip stands for the whole surface when it is combined with a region. The visible
    // region is left out of the stored clip, because ClipRegion adds it on each use.
    QRegion Full = QRegion(QRect(QPoint(0, 0), D->SurfaceSize()));
    QRegion Cur = D->S.ClipRgn ? *D->S.ClipRgn : Full;
    switch (Mode) {
    case RGN_COPY: Cur = G->Region; break;
    case RGN_AND: Cur = Cur.intersected(G->Region); break;
    case RGN_OR: Cur = Cur.united(G->Region); break;
    case RGN_XOR: Cur = Cur.xored(G->Region); break;
    case RGN_DIFF: Cur = Cur.subtracted(G->Region); break;
    default: return ERROR;
    }
    D->S.ClipRgn = Cur;
    return RegionType(D->ClipRegion());
}

int SelectClipRgn(HDC Dc, HRGN Rgn) { return ExtSelectClipRgn(Dc, Rgn, RGN_COPY); }

int GetClipRgn(HDC Dc, HRGN Rgn) {
    TDeviceContext* D = Gdi::DC(Dc);
    TGdiRegion* G = Gdi::Region(Rgn);
    if (!D || !G) return -1;
    if (!D->S.ClipRgn) return 0;
    // Hands back the stored clip alone, in device units and without the visible region. The
    // results 1, 0 and -1 mean a clip, no clip and an invalid handle.
    G->Region = *D->S.ClipRgn;
    return 1;
}

int GetClipBox(HDC Dc, TRect* R) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !R) return ERROR;
    QRegion C = D->ClipRegion();
    QRect B = C.boundingRect();
    if (C.isEmpty()) {
        *R = TRect();
        return NULLREGION;
    }
    // The logical box around the device box's corners (all four: a turned world moves them apart).
    double L0 = 0, T0 = 0, R0 = 0, B0 = 0;
    bool First = true;
    // The far corners are one past the last pixel, so the logical box is exclusive on the right
    // and bottom like other rectangles here. Minimum and maximum also put flipped axes in order.
    for (QPoint C : {QPoint(B.left(), B.top()), QPoint(B.right() + 1, B.top()), QPoint(B.left(), B.bottom() + 1),
                     QPoint(B.right() + 1, B.bottom() + 1)}) {
        QPointF P = D->ToLogicalF(C.x(), C.y());
        L0 = First ? P.x() : std::min(L0, P.x());
        R0 = First ? P.x() : std::max(R0, P.x());
        T0 = First ? P.y() : std::min(T0, P.y());
        B0 = First ? P.y() : std::max(B0, P.y());
        First = false;
    }
    int L = Gdi::Round(L0), T = Gdi::Round(T0), Rt = Gdi::Round(R0), Bt = Gdi::Round(B0);
    *R = TRect(L, T, Rt, Bt);
    return RegionType(C);
}

int IntersectClipRect(HDC Dc, int L, int T, int R, int B) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return ERROR;
    QRegion Rect = DeviceRegionOf(D, L, T, R, B);
    QRegion Full = QRegion(QRect(QPoint(0, 0), D->SurfaceSize()));
    // The first call on an unclipped DC starts from the full surface; later calls can only narrow
    // the clip further.
    D->S.ClipRgn = (D->S.ClipRgn ? *D->S.ClipRgn : Full).intersected(Rect);
    return RegionType(D->ClipRegion());
}

int ExcludeClipRect(HDC Dc, int L, int T, int R, int B) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return ERROR;
    QRegion Rect = DeviceRegionOf(D, L, T, R, B);
    QRegion Full = QRegion(QRect(QPoint(0, 0), D->SurfaceSize()));
    D->S.ClipRgn = (D->S.ClipRgn ? *D->S.ClipRgn : Full).subtracted(Rect);
    return RegionType(D->ClipRegion());
}

int OffsetClipRgn(HDC Dc, int DX, int DY) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return ERROR;
    if (D->S.ClipRgn) {
        // DeviceLengthX and DeviceLengthY return sizes without a sign, so the direction comes from
        // the offset and the scale: with y growing upwards, a positive DY moves the clip up, to
        // smaller device y.
        int X = D->DeviceLengthX(DX) * (DX * D->ScaleX() < 0 ? -1 : 1);
        int Y = D->DeviceLengthY(DY) * (DY * D->ScaleY() < 0 ? -1 : 1);
        D->S.ClipRgn->translate(X, Y);
    }
    return RegionType(D->ClipRegion());
}

BOOL PtVisible(HDC Dc, int X, int Y) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    return D->ClipRegion().contains(D->ToDevice(X, Y));
}

BOOL RectVisible(HDC Dc, const TRect* R) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !R) return FALSE;
    // True as soon as one pixel of the rectangle lies inside the clip, not only when all of it
    // does.
    return D->ClipRegion().intersects(DeviceRegionOf(D, R->Left, R->Top, R->Right, R->Bottom));
}

// ---- Palettes ----

HPALETTE SelectPalette(HDC Dc, HPALETTE Pal, BOOL) {
    TDeviceContext* D = Gdi::DC(Dc);
    // SelectObject takes other kinds of object too, so the type is checked first; a pen passed
    // here would otherwise replace the DC's pen.
    if (!D || !Gdi::Cast<TGdiPalette>(Pal, OBJ_PAL)) return nullptr;
    return static_cast<HPALETTE>(SelectObject(Dc, Pal));
}
// No palette entries are remapped, so a valid DC gives 0.
UINT RealizePalette(HDC Dc) { return Gdi::DC(Dc) ? 0 : 0xFFFFFFFF; }
