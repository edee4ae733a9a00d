/*
 * Wraps pens, brushes, fonts, bitmaps and icons in objects that make their handles on demand, and
 * draws with them through TCanvas. A change that affects a handle first raises OnChange, on which
 * the canvas takes the old object out of its DC, and then frees the handle; the next drawing call
 * selects a new one through RequiredState. TBitmap lends its handle to its canvas's DC, which is
 * torn down before the bitmap is replaced or deleted. TPicture owns one graphic, its class found
 * by file extension or by the name in a form's data; InitializeGraphics registers these classes
 * and formats.
 */
#include "Graphics.h"

#include "platform/core/Filer.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/Modules.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Metafiles.h"
#include "platform/graphics/ScreenInfo.h"
#include "platform/windows/Resources.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>
#include <unordered_map>

// ---- Helpers ----

int PenModeToRop2(TPenMode Mode) {
    // Indexed by the value of TPenMode, so the entries must stay in the order of its enumerators.
    // A value outside 0 to 15 draws with R2_COPYPEN.
    static const int Rops[16] = {R2_BLACK,      R2_WHITE,       R2_NOP,     R2_NOT,        R2_COPYPEN,  R2_NOTCOPYPEN,
                                 R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                                 R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,  R2_NOTXORPEN};
    return (Mode >= 0 && Mode < 16) ? Rops[Mode] : R2_COPYPEN;
}

namespace {
// Reads from the current position to the end of the stream. Nothing left gives an empty array.
// More than 1 GiB is refused before memory is taken for it, which also keeps the count within the
// 32 bits that ReadBuffer is given.
QByteArray ReadRest(TStream* Stream) {
    int64_t Left = Stream->Size() - Stream->Position();
    if (Left <= 0) return QByteArray();
    if (Left > (int64_t(1) << 30)) throw EReadError(QStringLiteral("Stream read error"));
    QByteArray D(qsizetype(Left), '\0');
    Stream->ReadBuffer(D.data(), int32_t(Left));
    return D;
}
void WriteAll(TStream* Stream, const QByteArray& D) {
    if (!D.isEmpty()) Stream->WriteBuffer(D.constData(), int32_t(D.size()));
}
}  // namespace

// ---- Shared font handles ----

namespace {
// Fonts of the same description share one handle (the controls of a form mostly have the same font):
// made for the first, deleted when the last lets it go.
struct TFontKey {
    LOGFONT LF;
    // Compared byte for byte, and hashed the same way below, so two descriptions share a font only
    // when their whole LOGFONTs agree, including any bytes left over behind the face name.
    bool operator==(const TFontKey& O) const { return std::memcmp(&LF, &O.LF, sizeof(LOGFONT)) == 0; }
};
struct TFontKeyHash {
    std::size_t operator()(const TFontKey& K) const {
        static_assert(sizeof(LOGFONT) % sizeof(uint32_t) == 0);
        uint32_t W[sizeof(LOGFONT) / sizeof(uint32_t)];
        std::memcpy(W, &K.LF, sizeof W);
        // The description goes in one 32-bit word at a time; the assertion above makes sure that
        // no tail bytes are left out. At the end the upper half is folded into the lower, so that
        // it still counts where only the low bits choose a bucket.
        uint64_t H = 0x9E3779B97F4A7C15ull;
        for (uint32_t X : W) H = (H ^ X) * 0x100000001B3ull;
        return std::size_t(H ^ (H >> 32));
    }
};
// Two maps under one lock: ByDescription finds the handle for a LOGFONT, and Refs holds for each
// handle the description it was made from and its number of users. Last points into Refs. That
// works because unordered_map leaves its elements in place when it grows, but an element must be
// erased through Forget, or Last would dangle.
struct TSharedFonts {
    QMutex Lock;
    std::unordered_map<TFontKey, HFONT, TFontKeyHash> ByDescription;
    using TRefs = std::unordered_map<HGDIOBJ, std::pair<TFontKey, int>>;
    TRefs Refs;
    // The one asked for last: a form's controls ask for the same font one after the other.
    TRefs::value_type* Last = nullptr;
    void Forget(TRefs::iterator It) {
        if (&*It == Last) Last = nullptr;
        Refs.erase(It);
    }
};
// Never freed: fonts of static objects may let go of their handles after the end of main.
TSharedFonts& SharedFonts() {
    static auto* S = new TSharedFonts;
    return *S;
}

// Returns a handle with one more user counted, to be given back through ReleaseSharedFont. The
// font asked for last is tried first, without hashing, then the map, and only then is a font made.
// When three labels ask for the same LOGFONT, the first makes the font with a count of 1 and the
// other two raise it to 3.
HFONT AcquireSharedFont(const LOGFONT& LF) {
    TSharedFonts& S = SharedFonts();
    QMutexLocker L(&S.Lock);
    // Still the font it was made as (a caller may have deleted it behind our back)?
    // (Looked at as an address until known to be alive: no cast of a dead object.)
    const auto Intact = [&LF](const void* H) {
        const TGdiFont* F = Gdi::Cast<TGdiFont>(H, OBJ_FONT);
        return F && std::memcmp(&F->LogFont, &LF, sizeof LF) == 0;
    };
    if (S.Last && std::memcmp(&S.Last->second.first.LF, &LF, sizeof LF) == 0 && Intact(S.Last->first)) {
        ++S.Last->second.second;
        return static_cast<HFONT>(S.Last->first);
    }
    const TFontKey Key{LF};
    const auto It = S.ByDescription.find(Key);
    if (It != S.ByDescription.end()) {
        const auto R = S.Refs.find(It->second);
        if (R != S.Refs.end() && Intact(It->second)) {
            ++R->second.second;
            S.Last = &*R;
            return It->second;
        }
        // The handle no longer stands for this description, so what is recorded under it goes
        // before a new font is made.
        if (R != S.Refs.end()) S.Forget(R);
        S.ByDescription.erase(It);
    }
    HFONT H = CreateFontIndirect(&LF);
    if (!H) return nullptr;
    S.ByDescription.emplace(Key, H);
    // A new font may get the address of one that was deleted elsewhere and is still listed in
    // Refs. insert_or_assign overwrites such an entry, count included, where a plain insert would
    // keep the old one.
    S.Last = &*S.Refs.insert_or_assign(H, std::pair<TFontKey, int>{Key, 1}).first;
    return H;
}

// Counts one user down and deletes the font when none is left; a handle not in Refs is ignored.
// The entry in ByDescription goes only if it still names this handle, as the description may have
// been given a newer font meanwhile. Forget comes after that lookup because it destroys the key
// the lookup uses.
void ReleaseSharedFont(HGDIOBJ H) {
    TSharedFonts& S = SharedFonts();
    QMutexLocker L(&S.Lock);
    const auto It = S.Refs.find(H);
    if (It == S.Refs.end() || --It->second.second > 0) return;
    const auto D = S.ByDescription.find(It->second.first);
    if (D != S.ByDescription.end() && D->second == H) S.ByDescription.erase(D);
    S.Forget(It);
    DeleteObject(H);
}
}  // namespace

// ---- TGraphicsObject ----

IMPLEMENT_CLASS(TGraphicsObject, TPersistent)

TGraphicsObject::~TGraphicsObject() { FreeHandle(); }

// Leaves FOwnsHandle true, so a handle stored after this call counts as owned and is deleted
// later. TFont::Handle clears the flag again for a shared font.
void TGraphicsObject::FreeHandle() {
    // A handle not owned is a font's shared one.
    if (FHandle && FOwnsHandle) DeleteObject(FHandle);
    else if (FHandle) ReleaseSharedFont(FHandle);
    FHandle = nullptr;
    FOwnsHandle = true;
}

// The handle is only dropped here. Handle() makes the next one from the fields when it is asked
// for, so setting colour, style and width in a row costs one new object, not three, unless
// something asks for the handle in between.
void TGraphicsObject::Changed() {
    // Canvases deselect the object first, so that its handle can go.
    OnChange(this);
    FreeHandle();
}

// ---- TPen ----

BEGIN_CLASS(TPen, TGraphicsObject)
    PROPERTY("Color", &TPen::Color, &TPen::SetColor) DEFAULT(clBlack) TYPE_NAME("TColor")
    PROPERTY("Mode", &TPen::Mode, &TPen::SetMode) DEFAULT(pmCopy)
    PROPERTY("Style", &TPen::Style, &TPen::SetStyle) DEFAULT(psSolid)
    PROPERTY("Width", &TPen::Width, &TPen::SetWidth) DEFAULT(1)
END_CLASS

void TPen::Assign(TPersistent* Source) {
    if (auto* P = dynamic_cast<TPen*>(Source)) {
        FColor = P->FColor;
        FMode = P->FMode;
        FStyle = P->FStyle;
        FWidth = P->FWidth;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

void TPen::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}
void TPen::SetMode(TPenMode Value) {
    if (FMode == Value) return;
    FMode = Value;
    Changed();
}
void TPen::SetStyle(TPenStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}
void TPen::SetWidth(Integer Value) {
    // A negative width is ignored, not raised to 0.
    if (Value < 0 || FWidth == Value) return;
    FWidth = Value;
    Changed();
}

HPEN TPen::Handle() {
    if (!FHandle) FHandle = CreatePen(FStyle, FWidth, ColorToRGB(FColor));
    return static_cast<HPEN>(FHandle);
}

// Takes over an existing pen and reads colour, style and width back from it; Mode is not part of a
// pen and stays. Null, or a handle that GetObject cannot describe as a LOGPEN, is ignored.
// OnChange must come before FreeHandle: a canvas may still have the old pen selected, and a
// selected object cannot be deleted.
void TPen::SetHandle(HPEN Value) {
    LOGPEN LP;
    if (!Value || GetObject(Value, sizeof LP, &LP) != int(sizeof LP)) return;
    OnChange(this);
    FreeHandle();
    FHandle = Value;
    FColor = TColor(LP.lopnColor);
    // A style number above psInsideFrame has no TPenStyle and is recorded as psInsideFrame.
    FStyle = TPenStyle(std::min<UINT>(LP.lopnStyle & PS_STYLE_MASK, psInsideFrame));
    FWidth = LP.lopnWidth.X;
}

// ---- TBrush ----

BEGIN_CLASS(TBrush, TGraphicsObject)
    PROPERTY("Color", &TBrush::Color, &TBrush::SetColor) DEFAULT(clWhite) TYPE_NAME("TColor")
    PROPERTY("Style", &TBrush::Style, &TBrush::SetStyle) DEFAULT(bsSolid)
END_CLASS

TBrush::~TBrush() = default;

void TBrush::Assign(TPersistent* Source) {
    if (auto* B = dynamic_cast<TBrush*>(Source)) {
        FColor = B->FColor;
        FStyle = B->FStyle;
        FBitmap = B->FBitmap;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
    // The same colour still counts as a change while a bitmap is set, because setting a colour
    // ends the pattern. A clear brush also turns solid, or the new colour would not show.
    if (FColor == Value && !FBitmap) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;
    FBitmap = nullptr;
    Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
    if (FStyle == Value && !FBitmap) return;
    FStyle = Value;
    FBitmap = nullptr;
    Changed();
}
void TBrush::SetBitmap(TBitmap* Value) {
    FBitmap = Value;
    Changed();
}

// A bitmap with pixels wins over style and colour. Its pixels are copied when the brush is made,
// so later drawing on the bitmap shows only once the handle is remade. Hatch numbers are the
// distance from bsHorizontal: the style two places after it gives lbHatch 2. TBrushStyle must
// therefore list the hatches last and in the order of the HS_ constants.
HBRUSH TBrush::Handle() {
    if (!FHandle) {
        if (FBitmap && !FBitmap->Empty()) {
            FHandle = CreatePatternBrush(FBitmap->Handle());
        } else {
            LOGBRUSH LB{BS_SOLID, COLORREF(ColorToRGB(FColor)), 0};
            if (FStyle == bsClear) LB.lbStyle = BS_NULL;
            else if (FStyle >= bsHorizontal) {
                LB.lbStyle = BS_HATCHED;
                LB.lbHatch = uintptr_t(FStyle - bsHorizontal);
            }
            FHandle = CreateBrushIndirect(&LB);
        }
    }
    return static_cast<HBRUSH>(FHandle);
}

void TBrush::SetHandle(HBRUSH Value) {
    LOGBRUSH LB;
    if (!Value || GetObject(Value, sizeof LB, &LB) != int(sizeof LB)) return;
    OnChange(this);
    FreeHandle();
    FHandle = Value;
    FBitmap = nullptr;
    FColor = TColor(LB.lbColor);
    // Styles other than null and hatched, patterns among them, are recorded as bsSolid. The handle
    // itself goes on drawing as it was made until a change replaces it.
    FStyle = LB.lbStyle == BS_NULL ? bsClear : LB.lbStyle == BS_HATCHED ? TBrushStyle(bsHorizontal + int(LB.lbHatch)) : bsSolid;
}

// ---- TFont ----

BEGIN_CLASS(TFont, TGraphicsObject)
    PROPERTY("Charset", &TFont::Charset, &TFont::SetCharset) DEFAULT(TFontCharset(DEFAULT_CHARSET)) TYPE_NAME("TFontCharset")
    PROPERTY("Color", &TFont::Color, &TFont::SetColor) DEFAULT(clWindowText) TYPE_NAME("TColor")
    PROPERTY("Height", &TFont::Height, &TFont::SetHeight)
    PROPERTY("Name", &TFont::Name, &TFont::SetName)
    PROPERTY("Pitch", &TFont::Pitch, &TFont::SetPitch) DEFAULT(fpDefault)
    PROPERTY("Size", &TFont::Size, &TFont::SetSize) STORED(false)
    PROPERTY("Style", &TFont::Style, &TFont::SetStyle) DEFAULT(TFontStyles())
END_CLASS

TFont::TFont() : FPixelsPerInch(GetScreenInfo().PixelsPerInch) {}

// FPixelsPerInch belongs to the receiving font and is not copied; the height is scaled to it
// instead. A height of -13 at 96 pixels per inch becomes -13 * 120 / 96 = -16.25, rounded to -16,
// in a font at 120.
void TFont::Assign(TPersistent* Source) {
    if (auto* F = dynamic_cast<TFont*>(Source)) {
        FColor = F->FColor;
        // The character size stays the same in points across resolutions.
        FHeight = (F->FPixelsPerInch != FPixelsPerInch && F->FPixelsPerInch > 0)
                      ? MulDiv(F->FHeight, FPixelsPerInch, F->FPixelsPerInch)
                      : F->FHeight;
        FName = F->FName;
        FStyle = F->FStyle;
        FPitch = F->FPitch;
        FCharset = F->FCharset;
        FOrientation = F->FOrientation;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

// Raises OnChange without going through Changed, so the handle is kept. The canvas marks its font
// as no longer valid, and the next RequiredState selects the same handle again and sets the new
// text colour with it.
void TFont::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    OnChange(this);  // the colour is not part of the handle
}
void TFont::SetHeight(Integer Value) {
    if (FHeight == Value) return;
    FHeight = Value;
    Changed();
}
// Points are the negated height scaled by 72: -13 at 96 pixels per inch gives 9.75, rounded to 10,
// and SetSize(10) leads back to -13. A positive Height therefore reads as a negative Size.
Integer TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }
void TFont::SetName(const TFontName& Value) {
    if (Value.isEmpty() || FName == Value) return;
    FName = Value;
    Changed();
}
void TFont::SetStyle(TFontStyles Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}
void TFont::SetPitch(TFontPitch Value) {
    if (FPitch == Value) return;
    FPitch = Value;
    Changed();
}
void TFont::SetCharset(TFontCharset Value) {
    if (FCharset == Value) return;
    FCharset = Value;
    Changed();
}
void TFont::SetOrientation(Integer Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    Changed();
}

LOGFONT TFont::LogFont() const {
    LOGFONT LF;
    LF.lfHeight = FHeight;
    // Both angles get the same value, so the line of text and its characters turn together.
    // SetHandle reads the angle back from the escapement alone.
    LF.lfEscapement = FOrientation;
    LF.lfOrientation = FOrientation;
    LF.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    LF.lfItalic = FStyle.Contains(fsItalic);
    LF.lfUnderline = FStyle.Contains(fsUnderline);
    LF.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    LF.lfCharSet = FCharset;
    LF.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    SetLogFontFaceName(LF, FName);
    return LF;
}

// The handle comes from the shared table and is marked as not owned, so that FreeHandle gives it
// back through ReleaseSharedFont. Deleting it outright would take it from other fonts of the same
// description.
HFONT TFont::Handle() {
    if (!FHandle) {
        const LOGFONT LF = LogFont();
        FHandle = AcquireSharedFont(LF);
        FOwnsHandle = false;
    }
    return static_cast<HFONT>(FHandle);
}

// A handle set here is owned and stays outside the shared table; after the next change of an
// attribute, Handle() fetches a shared one instead. Weights from FW_SEMIBOLD up count as bold, so
// a semibold font comes back as FW_BOLD when it is remade. The colour is not part of a LOGFONT and
// stays as it was.
void TFont::SetHandle(HFONT Value) {
    LOGFONT LF;
    if (!Value || GetObject(Value, sizeof LF, &LF) != int(sizeof LF)) return;
    OnChange(this);
    FreeHandle();
    FHandle = Value;
    FHeight = LF.lfHeight;
    FOrientation = LF.lfEscapement;
    FStyle = TFontStyles();
    if (LF.lfWeight >= FW_SEMIBOLD) FStyle.Include(fsBold);
    if (LF.lfItalic) FStyle.Include(fsItalic);
    if (LF.lfUnderline) FStyle.Include(fsUnderline);
    if (LF.lfStrikeOut) FStyle.Include(fsStrikeOut);
    FCharset = LF.lfCharSet;
    FName = LogFontFaceName(LF);
    // The low two bits hold the pitch. The family in the upper bits is not kept, so a remade font
    // is described by pitch alone.
    BYTE Pitch = LF.lfPitchAndFamily & 3;
    FPitch = Pitch == FIXED_PITCH ? fpFixed : Pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
}

// ---- TCanvas ----

IMPLEMENT_CLASS(TCanvas, TPersistent)

TCanvas::TCanvas() : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>()) {
    // These bindings let the canvas take a pen, brush or font out of the DC before its handle is
    // freed.
    FPen->OnChange.Bind(this, &TCanvas::PenChanged);
    FBrush->OnChange.Bind(this, &TCanvas::BrushChanged);
    FFont->OnChange.Bind(this, &TCanvas::FontChanged);
}

// The members still exist while this body runs, so their handles are out of the DC before their
// own destructors free them.
TCanvas::~TCanvas() { SetHandle(nullptr); }

// Puts back the pen that the DC held before the canvas's own, so that the handle can be deleted,
// and marks the pen invalid so that RequiredState selects the new one. FOldPen is kept, being
// still the DC's original; the stock pen stands in when none was recorded. The brush and font
// handlers work the same way.
void TCanvas::PenChanged(TObject*) {
    if (FState.Contains(csPenValid) && FHandle) SelectObject(FHandle, FOldPen ? FOldPen : GetStockObject(BLACK_PEN));
    FState.Exclude(csPenValid);
}
void TCanvas::BrushChanged(TObject*) {
    if (FState.Contains(csBrushValid) && FHandle) SelectObject(FHandle, FOldBrush ? FOldBrush : GetStockObject(WHITE_BRUSH));
    FState.Exclude(csBrushValid);
}
void TCanvas::FontChanged(TObject*) {
    if (FState.Contains(csFontValid) && FHandle) SelectObject(FHandle, FOldFont ? FOldFont : GetStockObject(SYSTEM_FONT));
    FState.Exclude(csFontValid);
}

// Gives the DC its original objects back and forgets them, so that the next RequiredState records
// whatever the DC holds by then. Colours, background mode and raster operation are left as the
// canvas last set them.
void TCanvas::DeselectHandles() {
    if (!FHandle) return;
    if (FState.Contains(csPenValid)) SelectObject(FHandle, FOldPen ? FOldPen : GetStockObject(BLACK_PEN));
    if (FState.Contains(csBrushValid)) SelectObject(FHandle, FOldBrush ? FOldBrush : GetStockObject(WHITE_BRUSH));
    if (FState.Contains(csFontValid)) SelectObject(FHandle, FOldFont ? FOldFont : GetStockObject(SYSTEM_FONT));
    FState.Exclude(csPenValid).Exclude(csBrushValid).Exclude(csFontValid);
    FOldPen = FOldBrush = FOldFont = nullptr;
}

// The former DC gets its objects back but is not deleted: that is left to whoever made it, as
// TBitmapCanvas::FreeContext does. The new DC starts with no tool marked valid, so each is
// selected on first need.
void TCanvas::SetHandle(HDC Value) {
    if (FHandle == Value) return;
    DeselectHandles();
    FHandle = Value;
    FState = TSet<TCanvasStates>();
    if (FHandle) FState.Include(csHandleValid);
}

// Returns the DC without selecting any tools. A canvas that has none is given the chance to make
// one in CreateHandle, which TBitmapCanvas overrides; if there is still none afterwards, the call
// throws.
HDC TCanvas::BareHandle() {
    if (!FHandle) CreateHandle();
    if (!FHandle) throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    return FHandle;
}

// For code that draws on the DC directly: all tools are selected, and Changing is raised because
// the caller may go on to draw.
HDC TCanvas::Handle() {
    Changing();
    RequiredState(TSet<TCanvasStates>{csHandleValid, csFontValid, csPenValid, csBrushValid});
    return FHandle;
}

// Selects only what is wanted and not yet valid, so a run of calls with the same tools sets up the
// DC once. The object found in the DC is recorded at the first selection only, or one put in later
// would pass for the original. Each tool brings its DC settings along: the font the text colour,
// the pen the raster operation, the brush the background colour and mode.
void TCanvas::RequiredState(TSet<TCanvasStates> Wanted) {
    HDC Dc = BareHandle();
    if (Wanted.Contains(csFontValid) && !FState.Contains(csFontValid)) {
        HGDIOBJ Old = SelectObject(Dc, FFont->Handle());
        if (!FOldFont) FOldFont = Old;
        SetTextColor(Dc, COLORREF(ColorToRGB(FFont->Color())));
        FState.Include(csFontValid);
    }
    if (Wanted.Contains(csPenValid) && !FState.Contains(csPenValid)) {
        HGDIOBJ Old = SelectObject(Dc, FPen->Handle());
        if (!FOldPen) FOldPen = Old;
        SetROP2(Dc, PenModeToRop2(FPen->Mode()));
        FState.Include(csPenValid);
    }
    if (Wanted.Contains(csBrushValid) && !FState.Contains(csBrushValid)) {
        HGDIOBJ Old = SelectObject(Dc, FBrush->Handle());
        if (!FOldBrush) FOldBrush = Old;
        COLORREF C = COLORREF(ColorToRGB(FBrush->Color()));
        // A solid brush supplies the background drawn behind text. For other styles the background
        // colour becomes the complement within 24 bits, so a brush of 0x0000FF gives 0xFFFF00.
        if (FBrush->Style() == bsSolid) {
            SetBkColor(Dc, C);
            SetBkMode(Dc, OPAQUE);
        } else {
            // Hatches and clear brushes leave the background alone.
            SetBkColor(Dc, ~C & 0xFFFFFF);
            SetBkMode(Dc, TRANSPARENT);
        }
        FState.Include(csBrushValid);
    }
}

void TCanvas::Changing() { OnChanging(this); }
void TCanvas::Changed() { OnChange(this); }
void TCanvas::Refresh() { DeselectHandles(); }

TPoint TCanvas::PenPos() {
    TPoint P;
    GetCurrentPositionEx(BareHandle(), &P);
    return P;
}

// Reading a pixel needs no tools, hence the bare handle. CLR_INVALID, which GetPixel returns when
// there is no pixel to read, becomes -1.
TColor TCanvas::Pixels(int X, int Y) {
    COLORREF C = GetPixel(BareHandle(), X, Y);
    return C == CLR_INVALID ? TColor(-1) : TColor(C);
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
    Changing();
    SetPixel(BareHandle(), X, Y, COLORREF(ColorToRGB(Value)));
    Changed();
}

TRect TCanvas::ClipRect() {
    TRect R;
    GetClipBox(BareHandle(), &R);
    return R;
}

// Wraps one drawing call between Changing and Changed. Body runs after RequiredState, so it can
// use FHandle, which may be null until then. The macro expands to several statements, so it cannot
// be the lone body of an if. The set is passed in parentheses of its own, because the commas
// inside its braces would otherwise split it into several macro arguments.
#define CANVAS_OP(State, Body)      \
    Changing();                     \
    RequiredState(State);           \
    Body;                           \
    Changed();

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    // An arc encloses nothing, so unlike Chord and Pie it asks for the pen alone.
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid}), ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::Ellipse(FHandle, X1, Y1, X2, Y2))
}
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::Rectangle(FHandle, X1, Y1, X2, Y2))
}
void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3))
}
void TCanvas::FillRect(const TRect& Rect) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csBrushValid}), ::FillRect(FHandle, &Rect, FBrush->Handle()))
}
void TCanvas::FrameRect(const TRect& Rect) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csBrushValid}), ::FrameRect(FHandle, &Rect, FBrush->Handle()))
}
void TCanvas::DrawFocusRect(const TRect& Rect) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csBrushValid}), ::DrawFocusRect(FHandle, &Rect))
}
void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csBrushValid}),
              ::ExtFloodFill(FHandle, X, Y, COLORREF(ColorToRGB(Color)), FillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER))
}
void TCanvas::LineTo(int X, int Y) {
    // The brush is asked for although nothing is filled: it sets the background colour and mode,
    // which decide how the gaps of a dashed pen look. The same holds for Polyline and the Bezier
    // calls.
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::LineTo(FHandle, X, Y))
}
void TCanvas::MoveTo(int X, int Y) {
    // Only the current position moves and no pixel is touched, so neither Changing nor Changed is
    // raised.
    RequiredState(TSet<TCanvasStates>{csHandleValid});
    ::MoveToEx(FHandle, X, Y, nullptr);
}
void TCanvas::Polygon(const std::vector<TPoint>& Points) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::Polygon(FHandle, Points.data(), int(Points.size())))
}
void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::Polyline(FHandle, Points.data(), int(Points.size())))
}
void TCanvas::PolyBezier(const std::vector<TPoint>& Points) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::PolyBezier(FHandle, Points.data(), int(Points.size())))
}
void TCanvas::PolyBezierTo(const std::vector<TPoint>& Points) {
    CANVAS_OP((TSet<TCanvasStates>{csHandleValid, csPenValid, csBrushValid}), ::PolyBezierTo(FHandle, Points.data(), int(Points.size())))
}

TSize TCanvas::TextExtent(const String& Text) {
    // Measuring depends on the font alone and draws nothing, so no change is announced here
    // either.
    RequiredState(TSet<TCanvasStates>{csHandleValid, csFontValid});
    TSize S;
    GetTextExtentPoint32(FHandle, Text, &S);
    return S;
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
    Changing();
    // The font sets the text colour and the brush the background, so both must be valid. After the
    // text, the current position is moved right by its width at the same Y, so a LineTo that
    // follows starts at the end of the text.
    RequiredState(TSet<TCanvasStates>{csHandleValid, csFontValid, csBrushValid});
    ::ExtTextOut(FHandle, X, Y, FTextFlags, nullptr, Text, nullptr);
    ::MoveToEx(FHandle, X + TextWidth(Text), Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const String& Text) {
    Changing();
    RequiredState(TSet<TCanvasStates>{csHandleValid, csFontValid, csBrushValid});
    // The text is clipped to the rectangle. Unless the brush is clear, the whole rectangle is also
    // filled with the background colour, not just the part behind the characters.
    UINT Options = ETO_CLIPPED | FTextFlags;
    if (FBrush->Style() != bsClear) Options |= ETO_OPAQUE;
    ::ExtTextOut(FHandle, X, Y, Options, &Rect, Text, nullptr);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    Changing();
    // The font and brush are wanted for the colours they set. Blits between monochrome and colour
    // surfaces go by the DC's text and background colours: black and white are painted in the
    // destination's two, and going to monochrome, the source's background colour becomes white.
    RequiredState(TSet<TCanvasStates>{csHandleValid, csFontValid, csBrushValid});
    Canvas->RequiredState(TSet<TCanvasStates>{csHandleValid, csBrushValid});
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.Left, Source.Top,
               Source.Width(), Source.Height(), DWORD(FCopyMode));
    Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    if (!Bitmap || Bitmap->Empty()) return;
    Changing();
    RequiredState(TSet<TCanvasStates>{csHandleValid, csBrushValid});
    // Pixels of Color are replaced by the brush: copy the bitmap, then paint the brush through the mask.
    HDC Src = Bitmap->Canvas()->Handle();
    COLORREF OldSrcBk = GetBkColor(Src);
    HDC MaskDc = CreateCompatibleDC(FHandle);
    HBITMAP Mask = CreateBitmap(Source.Width(), Source.Height(), 1, 1, nullptr);
    HGDIOBJ OldMask = SelectObject(MaskDc, Mask);
    // A copy from colour to monochrome makes pixels of the source's background colour white and
    // the others black. With that colour set to Color, the copy becomes a mask of the pixels to be
    // replaced. The mask holds just the Source part, so it is read from 0, 0 later on.
    SetBkColor(Src, COLORREF(ColorToRGB(Color)));
    BitBlt(MaskDc, 0, 0, Source.Width(), Source.Height(), Src, Source.Left, Source.Top, SRCCOPY);
    // Painting the monochrome mask onto colour uses the text colour for black and the background
    // colour for white. They must be pure black and white here, whatever the font and brush have
    // set, for the last blit to choose between brush and destination.
    COLORREF OldText = SetTextColor(FHandle, 0), OldBk = SetBkColor(FHandle, 0xFFFFFF);
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Src, Source.Left, Source.Top, Source.Width(),
               Source.Height(), SRCCOPY);
    // Brush where the mask is white (the colour replaced), destination elsewhere.
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), MaskDc, 0, 0, Source.Width(),
               Source.Height(), 0x00E20746);
    // The canvas still counts its font and brush as valid and would not set these colours again by
    // itself, so they are put back.
    SetTextColor(FHandle, OldText);
    SetBkColor(FHandle, OldBk);
    // The mask must leave its DC first, as a selected bitmap cannot be deleted.
    SelectObject(MaskDc, OldMask);
    DeleteObject(Mask);
    DeleteDC(MaskDc);
    ::SetBkColor(Src, OldSrcBk);
    Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    // Only the DC is made sure of here. TBitmap and TIcon ask for the canvas's Handle() in their
    // own Draw, which selects the tools.
    RequiredState(TSet<TCanvasStates>{csHandleValid});
    Graphic->Draw(this, TRect(X, Y, X + Graphic->Width(), Y + Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    if (!Graphic) return;
    RequiredState(TSet<TCanvasStates>{csHandleValid});
    Graphic->Draw(this, Rect);
}

// ---- TGraphic ----

IMPLEMENT_CLASS(TGraphic, TPersistent)

void TGraphic::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Changed(this);
}

void TGraphic::SetModified(bool Value) {
    // Setting true raises OnChange even when the flag is already set; setting false clears it
    // quietly.
    if (Value) Changed(this);
    else FModified = false;
}

void TGraphic::Changed(TObject*) {
    FModified = true;
    OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
    TFileStream S(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&S);
}

void TGraphic::SaveToFile(const String& FileName) {
    TFileStream S(FileName, fmCreate);
    SaveToStream(&S);
}

// The graphic is stored in a form as one binary property, left out when it is empty. The layout of
// the data is up to the ReadData and WriteData of each class.
void TGraphic::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty(QStringLiteral("Data"), [this](TStream* S) { ReadData(S); },
                                [this](TStream* S) { WriteData(S); }, !Empty());
}

// ---- TBitmap ----

class TBitmapCanvas : public TCanvas {
public:
    // Makes a memory DC when first needed and selects the bitmap into it, so that drawing lands in
    // the bitmap's own pixels. The TBitmap owns this canvas and destroys it before its handle, so
    // FBitmap stays valid throughout.
    explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
    ~TBitmapCanvas() override { FreeContext(); }
    // The order matters. SetHandle(nullptr) takes pen, brush and font out while the DC still
    // exists; then the former bitmap goes back in, which leaves the TBitmap's handle free to be
    // deleted; the DC goes last. The canvas keeps its tools, and the next drawing call makes a new
    // DC.
    void FreeContext() {
        if (!FDc) return;
        HDC Dc = FDc;
        SetHandle(nullptr);
        if (FOldBitmap) SelectObject(Dc, FOldBitmap);
        DeleteDC(Dc);
        FDc = nullptr;
        FOldBitmap = nullptr;
    }

protected:
    void CreateHandle() override {
        // Without a bitmap handle the DC keeps its default bitmap. Giving the TBitmap pixels later
        // calls FreeContext, so the next drawing call comes here again and selects the new handle.
        FDc = CreateCompatibleDC(nullptr);
        if (FBitmap->FHandle) FOldBitmap = SelectObject(FDc, FBitmap->FHandle);
        SetHandle(FDc);
    }

private:
    TBitmap* FBitmap;
    HDC FDc = nullptr;
    HGDIOBJ FOldBitmap = nullptr;
};

IMPLEMENT_CLASS(TBitmap, TGraphic)

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes first, because its DC holds the bitmap selected and DeleteObject would not
    // delete it.
    FCanvas.reset();
    FreeMask();
    if (FHandle) DeleteObject(FHandle);
}

void TBitmap::FreeContext() {
    if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
}

void TBitmap::FreeMask() {
    if (FMaskHandle) DeleteObject(FMaskHandle);
    FMaskHandle = nullptr;
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->OnChange.Bind(this, &TBitmap::Changed);
    }
    return FCanvas.get();
}

// Bound to the canvas's OnChange as well, so drawing through the canvas discards the cached mask
// just as replacing the pixels does.
void TBitmap::Changed(TObject* Sender) {
    FreeMask();
    TGraphic::Changed(Sender);
}

HBITMAP TBitmap::Handle() { return FHandle; }

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& Name) {
    HBITMAP B = LoadBitmap(Instance, Name);
    if (!B) throw EResNotFound(QStringLiteral("Resource %1 not found").arg(Name));
    SetHandle(B);
}

// Takes ownership of Value and deletes the former bitmap, which FreeContext must have taken out of
// the canvas's DC by then. The size is read from the new image, 0 by 0 when there is none. The
// format records only whether the bitmap is monochrome, so a loaded pf8bit does not survive this
// call.
void TBitmap::SetHandle(HBITMAP Value) {
    if (Value == FHandle) return;
    FreeContext();
    FreeMask();
    if (FHandle) DeleteObject(FHandle);
    FHandle = Value;
    QImage* Img = BitmapImage(Value);
    FWidth = Img ? Img->width() : 0;
    FHeight = Img ? Img->height() : 0;
    FPixelFormat = BitmapIsMonochrome(Value) ? pf1bit : pfDevice;
    Changed(this);
}

// Ownership passes to the caller, who must delete the handle; the context is freed first so that
// it is no longer selected. The bitmap is left empty, and no change is announced.
HBITMAP TBitmap::ReleaseHandle() {
    FreeContext();
    FreeMask();
    HBITMAP H = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    return H;
}

// QImage shares its pixels between copies, so this is cheap. Assign and SetPixelFormat take a deep
// copy, since they need pixels independent of this bitmap.
QImage TBitmap::Image() const {
    QImage* Img = BitmapImage(FHandle);
    return Img ? *Img : QImage();
}

// Swaps the pixels without announcing it; callers raise Changed once their other fields are set.
// FPixelFormat must be right beforehand, as it decides between a depth of 1 and 32. Image must not
// refer to the QImage inside the current handle, because that is deleted before Image is read.
void TBitmap::ReplaceImage(const QImage& Image) {
    FreeContext();
    FreeMask();
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
    FWidth = FHeight = 0;
    if (!Image.isNull() && Image.width() > 0 && Image.height() > 0) {
        FHandle = CreateBitmapFromImage(Image, Monochrome() ? 1 : 32);
        FWidth = Image.width();
        FHeight = Image.height();
    }
}

void TBitmap::SetImage(const QImage& Image) {
    ReplaceImage(Image);
    Changed(this);
}

// Keeps the pixels common to both sizes, from the top left corner, and leaves the rest white:
// going from 10 by 10 to 12 by 8 copies 8 rows of 10 pixels. The copy counts 4 bytes a pixel,
// which relies on both images being RGB32. A negative side counts as 0.
void TBitmap::SetSize(int W, int H) {
    W = std::max(W, 0);
    H = std::max(H, 0);
    if (W == FWidth && H == FHeight) return;
    QImage Img;
    if (W > 0 && H > 0) {
        Img = QImage(W, H, QImage::Format_RGB32);
        Img.fill(0xFFFFFFFFu);
        if (QImage* Old = BitmapImage(FHandle)) {
            for (int Y = 0; Y < std::min(H, Old->height()); ++Y)
                std::memcpy(Img.scanLine(Y), Old->constScanLine(Y), size_t(std::min(W, Old->width())) * 4);
        }
    }
    ReplaceImage(Img);
    // Width and height are set one at a time: while the other is still 0 there are no pixels, but the
    // side set must stay, or setting the second side leaves the bitmap empty.
    FWidth = W;
    FHeight = H;
    Changed(this);
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value == Monochrome()) return;
    SetPixelFormat(Value ? pf1bit : pfDevice);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == FPixelFormat) return;
    bool WasMono = Monochrome();
    FPixelFormat = Value;
    // Pixels are remade only when crossing between monochrome and colour. Going from pf8bit to
    // pf24bit changes no pixel, as the image is 32-bit either way; it changes the depth that
    // SaveToBytes writes.
    if (WasMono != Monochrome() && FHandle) {
        QImage Img = Image().copy();
        if (Monochrome()) {
            // As a copy onto a monochrome bitmap does: white stays white, every other colour is black.
            for (int Y = 0; Y < Img.height(); ++Y) {
                QRgb* Row = reinterpret_cast<QRgb*>(Img.scanLine(Y));
                for (int X = 0; X < Img.width(); ++X) Row[X] = (Row[X] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFFu : 0xFF000000u;
            }
        }
        SetImage(Img);  // remade at the new depth
    } else {
        Changed(this);
    }
}

void* TBitmap::ScanLine(int Y) {
    QImage* Img = BitmapImage(FHandle);
    if (!Img || Y < 0 || Y >= Img->height())
        throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range"));
    // The caller may write through the pointer, which raises no change, so the mask is dropped
    // beforehand. Code that writes again after using MaskHandle must call ScanLine again, or the
    // mask stays outdated. Rows hold 4 bytes a pixel, top row first, whatever the pixel format
    // says.
    FreeMask();
    return Img->scanLine(Y);
}

// A fixed colour applies only if it is not clDefault. Otherwise a monochrome bitmap, or one
// without pixels, gives white, and any other the colour of its bottom left pixel.
TColor TBitmap::TransparentColor() {
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return ColorToRGB(FTransparentColor);
    if (Monochrome()) return clWhite;
    QImage* Img = BitmapImage(FHandle);
    if (!Img) return clWhite;
    return TColor(QRgbToColorRef(Img->pixel(0, Img->height() - 1)));
}

void TBitmap::SetTransparentColor(TColor Value) {
    if (Value == FTransparentColor) return;
    FTransparentColor = Value;
    // The mode follows the colour, so a caller need not set both: clDefault returns to picking the
    // colour from the pixels, and any other value fixes it.
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == FTransparentMode) return;
    FTransparentMode = Value;
    // Choosing tmFixed with no colour set freezes the one in effect now: while FTransparentColor
    // is still clDefault, TransparentColor() works it out from the pixels. Later drawing then no
    // longer alters it.
    if (Value == tmAuto) FTransparentColor = clDefault;
    else if (FTransparentColor == clDefault) FTransparentColor = TransparentColor();
    Changed(this);
}

// Returns a monochrome bitmap, white where the pixel has the transparent colour and black
// elsewhere. It is cached together with its colour and rebuilt when the colour differs, as it may
// in tmAuto mode. The handle stays the bitmap's own and is valid only until the next change; null
// is returned when there are no pixels.
HBITMAP TBitmap::MaskHandle() {
    TColor C = TransparentColor();
    if (FMaskHandle && FMaskColor == C) return FMaskHandle;
    FreeMask();
    QImage* Img = BitmapImage(FHandle);
    if (!Img) return nullptr;
    QImage M(Img->size(), QImage::Format_RGB32);
    QRgb Key = ColorRefToQRgb(COLORREF(C));
    for (int Y = 0; Y < M.height(); ++Y) {
        const QRgb* S = reinterpret_cast<const QRgb*>(Img->constScanLine(Y));
        QRgb* D = reinterpret_cast<QRgb*>(M.scanLine(Y));
        // The top byte of an RGB32 pixel is unused and forced to 0xFF, so that a stray value there
        // cannot spoil the comparison.
        for (int X = 0; X < M.width(); ++X) D[X] = ((S[X] | 0xFF000000u) == Key) ? 0xFFFFFFFFu : 0xFF000000u;
    }
    FMaskHandle = CreateBitmapFromImage(M, 1);
    FMaskColor = C;
    return FMaskHandle;
}

// Turns the bitmap itself into its mask: white where it had Color, black elsewhere. The fixed
// colour is set just long enough for MaskHandle to use it. The mask's image is copied because
// SetImage frees the mask, and FPixelFormat is set first so that the new handle is made
// monochrome.
void TBitmap::Mask(TColor Color) {
    TTransparentMode OldMode = FTransparentMode;
    TColor OldColor = FTransparentColor;
    FTransparentMode = tmFixed;
    FTransparentColor = Color;
    HBITMAP M = MaskHandle();
    QImage Img = M ? BitmapImage(M)->copy() : QImage();
    FTransparentMode = OldMode;
    FTransparentColor = OldColor;
    FPixelFormat = pf1bit;
    SetImage(Img);
}

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        SetImage(QImage());
        return;
    }
    if (auto* B = dynamic_cast<TBitmap*>(Source)) {
        FPixelFormat = B->FPixelFormat;
        FTransparentMode = B->FTransparentMode;
        FTransparentColor = B->FTransparentColor;
        FTransparent = B->FTransparent;
        FPalette = B->FPalette;
        // A deep copy, so later drawing on either bitmap does not show in the other. FPixelFormat
        // was copied above because ReplaceImage takes the depth from it.
        ReplaceImage(B->Image().copy());
        FWidth = B->FWidth;  // a bitmap with one side still 0 keeps the other
        FHeight = B->FHeight;
        Changed(this);
        return;
    }
    inherited::Assign(Source);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (Empty()) return;
    HDC Dest = ACanvas->Handle();
    // The bitmap is selected into its own canvas's DC, which is the source.
    HDC Src = Canvas()->Handle();
    // Pixels of the transparent colour are left out, and the canvas's CopyMode plays no part. An
    // opaque draw applies it.
    if (FTransparent) {
        TransparentBlt(Dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Src, 0, 0, FWidth, FHeight,
                       UINT(TransparentColor()));
    } else {
        // A monochrome bitmap stays black and white, whatever font and brush colours the canvas holds.
        const COLORREF OldText = Monochrome() ? SetTextColor(Dest, RGB(0, 0, 0)) : 0;
        const COLORREF OldBk = Monochrome() ? SetBkColor(Dest, RGB(255, 255, 255)) : 0;
        StretchBlt(Dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Src, 0, 0, FWidth, FHeight,
                   DWORD(ACanvas->CopyMode()));
        if (Monochrome()) {
            SetTextColor(Dest, OldText);
            SetBkColor(Dest, OldBk);
        }
    }
}

// The depth of the file is kept in FPixelFormat, and its palette as well, so that saving can write
// the same kind of file although the pixels are held in 32 bits. The format must be set before
// SetImage, which makes a monochrome handle for pf1bit. Invalid data throws before any field is
// touched.
void TBitmap::LoadFromBytes(const QByteArray& Data) {
    TDib Dib;
    QString Error;
    if (!ReadBmp(Data, Dib, &Error)) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    switch (Dib.BitsPixel) {
    case 1: FPixelFormat = pf1bit; break;
    case 4: FPixelFormat = pf4bit; break;
    case 8: FPixelFormat = pf8bit; break;
    case 16: FPixelFormat = pf16bit; break;
    case 24: FPixelFormat = pf24bit; break;
    default: FPixelFormat = pf32bit; break;
    }
    FPalette = Dib.Palette;
    SetImage(Dib.Image);
}

QByteArray TBitmap::SaveToBytes() {
    TDib Dib;
    Dib.Image = Image();
    switch (FPixelFormat) {
    case pf1bit: Dib.BitsPixel = 1; break;
    case pf4bit: Dib.BitsPixel = 4; break;
    case pf8bit: Dib.BitsPixel = 8; break;
    case pf15bit:
    case pf16bit: Dib.BitsPixel = 16; break;
    case pf32bit: Dib.BitsPixel = 32; break;
    default: Dib.BitsPixel = 24; break;
    }
    // The stored palette is used only if it fits the depth exactly, with 2, 16 or 256 entries for
    // 1, 4 or 8 bits. One left from another depth is not passed on.
    if (Dib.BitsPixel <= 8 && FPalette.size() == (size_t(1) << Dib.BitsPixel)) Dib.Palette = FPalette;
    if (Dib.Image.isNull()) return QByteArray();
    return WriteBmp(Dib);
}

void TBitmap::LoadFromStream(TStream* Stream) {
    // The file header says how long the file is; a bitmap inside a longer stream stops there.
    char Head[14];
    int64_t Start = Stream->Position();
    if (Stream->Read(Head, 14) != 14 || Head[0] != 'B' || Head[1] != 'M')
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    // The length is stored low byte first: 36 10 00 00 in hexadecimal is 0x1036, or 4150 bytes. It
    // counts the header too, which is why the stream goes back to Start before the whole file is
    // read.
    uint32_t Size = uint8_t(Head[2]) | (uint8_t(Head[3]) << 8) | (uint8_t(Head[4]) << 16) | (uint32_t(uint8_t(Head[5])) << 24);
    int64_t Left = Stream->Size() - Start;
    // A length too short for the header, or longer than what is left, is not used; the rest of the
    // stream is read instead.
    if (Size < 14 || Size > Left) Size = uint32_t(std::min<int64_t>(Left, INT32_MAX));
    Stream->SetPosition(Start);
    QByteArray D(qsizetype(Size), '\0');
    Stream->ReadBuffer(D.data(), int32_t(Size));
    LoadFromBytes(D);
}

void TBitmap::SaveToStream(TStream* Stream) { WriteAll(Stream, SaveToBytes()); }

void TBitmap::ReadData(TStream* Stream) {
    // Form resources: a 32-bit size, then the file.
    int32_t Size = 0;
    Stream->ReadBuffer(&Size, 4);
    // The size is checked against what is left before a buffer of that size is made.
    if (Size < 0 || Size > Stream->Size() - Stream->Position()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    QByteArray D(Size, '\0');
    if (Size) Stream->ReadBuffer(D.data(), Size);
    if (Size) LoadFromBytes(D);
    else SetImage(QImage());
}

// The counterpart of ReadData. A bitmap without pixels is written as size 0 and nothing more,
// which ReadData turns back into an empty image.
void TBitmap::WriteData(TStream* Stream) {
    QByteArray D = SaveToBytes();
    int32_t Size = int32_t(D.size());
    Stream->WriteBuffer(&Size, 4);
    WriteAll(Stream, D);
}

// ---- TIcon ----

IMPLEMENT_CLASS(TIcon, TGraphic)

TIcon::~TIcon() {
    if (FHandle) DestroyIcon(FHandle);
}

int TIcon::Width() const {
    if (!FHandle) return 0;
    RealizeIcon(FHandle);
    return FHandle->Mask.width();
}
int TIcon::Height() const {
    if (!FHandle) return 0;
    RealizeIcon(FHandle);
    return FHandle->Mask.height();
}

// Takes ownership of Value and destroys the icon held before.
void TIcon::SetHandle(HICON Value) {
    if (Value == FHandle) return;
    if (FHandle) DestroyIcon(FHandle);
    FHandle = Value;
    Changed(this);
}

// The caller becomes the owner and must destroy the icon; no change is announced.
HICON TIcon::ReleaseHandle() {
    HICON H = FHandle;
    FHandle = nullptr;
    return H;
}

void TIcon::Assign(TPersistent* Source) {
    if (!Source) {
        SetHandle(nullptr);
        return;
    }
    if (auto* I = dynamic_cast<TIcon*>(Source)) {
        // Each TIcon destroys the handle it holds, so two of them must not hold the same one;
        // hence the copy.
        SetHandle(I->FHandle ? CopyIcon(I->FHandle) : nullptr);
        return;
    }
    inherited::Assign(Source);
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (!FHandle) return;
    DrawIconEx(ACanvas->Handle(), Rect.Left, Rect.Top, FHandle, Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}

void TIcon::LoadFromBytes(const QByteArray& Data) {
    // Decoded now, so that a damaged file fails here.
    HICON Icon = CreateIconFromFile(Data, true);
    if (!Icon || !RealizeIcon(Icon)) {
        DestroyIcon(Icon);
        throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    }
    // Reached only with a decoded icon, so a load that fails leaves the former one in place.
    SetHandle(Icon);
}

// Builds an icon file with one 32-bit image: a 6-byte header, a 16-byte directory entry, then a
// packed DIB whose colour rows are followed by the AND rows. The DIB comes first because the entry
// states its length. Without an icon the result is empty.
QByteArray TIcon::SaveToBytes() {
    if (!FHandle) return QByteArray();
    RealizeIcon(FHandle);
    const QImage& Color = FHandle->Color;
    const QImage& Mask = FHandle->Mask;
    int W = Color.width(), H = Color.height();
    TDib Dib;
    Dib.Image = Color;
    Dib.BitsPixel = 32;
    QByteArray Img = WritePackedDib(Dib);
    // Double the height in the header and add the AND plane.
    int32_t H2 = H * 2;
    // Offset 8 in the 40-byte DIB header is the height, which in an icon counts both planes: a
    // 32-pixel icon says 64.
    std::memcpy(Img.data() + 8, &H2, 4);
    int AndRow = DibRowBytes(W, 1);
    // Rows run bottom-up, like those of the colour plane, with one bit a pixel and the leftmost
    // highest: X = 10 sets 0x80 >> 2 = 0x20 in byte 1. A set bit marks a transparent pixel.
    for (int Y = H - 1; Y >= 0; --Y) {
        QByteArray Row(AndRow, '\0');
        for (int X = 0; X < W; ++X)
            if (Mask.pixel(X, Y) & 0xFFFFFF) Row[X / 8] = char(uint8_t(Row[X / 8]) | (0x80 >> (X % 8)));
        Img.append(Row);
    }
    // Now that both planes are in, the image size at offset 20 is corrected to cover them, without
    // the 40 bytes of the header.
    uint32_t SizeImage = uint32_t(Img.size() - 40);
    std::memcpy(Img.data() + 20, &SizeImage, 4);
    QByteArray D;
    auto P16 = [&](int V) { D.append(char(V & 0xFF)); D.append(char((V >> 8) & 0xFF)); };
    auto P32 = [&](uint32_t V) { for (int I = 0; I < 4; ++I) D.append(char((V >> (8 * I)) & 0xFF)); };
    // The file header: a reserved 0, type 1 for an icon, and a count of one image.
    P16(0);
    P16(1);
    P16(1);
    // Width and height have one byte each in the directory entry, where 0 stands for 256.
    D.append(char(W >= 256 ? 0 : W));
    D.append(char(H >= 256 ? 0 : H));
    D.append(char(0));
    D.append(char(0));
    P16(1);
    P16(32);
    P32(uint32_t(Img.size()));
    // The image starts right behind the header and the single entry, at byte 22.
    P32(6 + 16);
    D.append(Img);
    return D;
}

void TIcon::LoadFromStream(TStream* Stream) { LoadFromBytes(ReadRest(Stream)); }
void TIcon::SaveToStream(TStream* Stream) { WriteAll(Stream, SaveToBytes()); }

// ---- TPicture ----

namespace {
struct TFormat {
    String Extension, Description;
    TGraphicClass Class;
};
std::vector<TFormat>& Formats() {
    // Built on first use, so a format can be registered even before the other statics have been
    // constructed.
    static std::vector<TFormat> F;
    return F;
}
}  // namespace

IMPLEMENT_CLASS(TPicture, TPersistent)

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const String& Extension, const String& Description, TGraphicClass Class) {
    // Extensions are kept in lower case and without a dot, because FileFormatClass lowers and
    // strips what it looks up. Registering a known extension again replaces its description and
    // class.
    String E = Extension.toLower();
    for (TFormat& F : Formats())
        if (F.Extension == E) {
            F.Description = Description;
            F.Class = Class;
            return;
        }
    Formats().push_back({E, Description, Class});
}

void TPicture::UnregisterGraphicClass(TGraphicClass Class) {
    auto& F = Formats();
    F.erase(std::remove_if(F.begin(), F.end(), [Class](const TFormat& X) { return X.Class == Class; }), F.end());
}

TGraphicClass TPicture::FileFormatClass(const String& Extension) {
    String E = Extension.toLower();
    if (E.startsWith(QLatin1Char('.'))) E = E.mid(1);
    for (const TFormat& F : Formats())
        if (F.Extension == E) return F.Class;
    return nullptr;
}

void TPicture::Changed(TObject*) { OnChange(this); }

// The picture holds a copy made by the graphic's own class, so the caller keeps Value. The copy is
// complete before the old graphic goes, which lets Value be the very graphic held now. OnChange is
// bound after Assign, so the picture reports one change, not two.
void TPicture::SetGraphic(TGraphic* Value) {
    std::unique_ptr<TGraphic> New;
    if (Value) {
        New.reset(static_cast<TGraphic*>(Value->ClassType()->NewInstance()));
        New->Assign(Value);
        New->OnChange.Bind(this, &TPicture::Changed);
    }
    FGraphic = std::move(New);
    Changed(this);
}

// Asking for Bitmap() while an icon is held discards the icon and gives an empty bitmap, without
// raising OnChange. Code that only wants to look at the content should use Graphic().
void TPicture::ForceType(TGraphicClass Class) {
    if (FGraphic && FGraphic->ClassType() == Class) return;
    FGraphic.reset(static_cast<TGraphic*>(Class->NewInstance()));
    FGraphic->OnChange.Bind(this, &TPicture::Changed);
}

TBitmap* TPicture::Bitmap() {
    ForceType(TBitmap::StaticClass());
    return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
    ForceType(TIcon::StaticClass());
    return static_cast<TIcon*>(FGraphic.get());
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* P = dynamic_cast<TPicture*>(Source)) {
        SetGraphic(P->Graphic());
        return;
    }
    if (auto* G = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(G);
        return;
    }
    inherited::Assign(Source);
}

void TPicture::LoadFromFile(const String& FileName) {
    TGraphicClass C = FileFormatClass(QFileInfo(FileName).suffix());
    if (!C) throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(QFileInfo(FileName).suffix()));
    // The file is loaded into a new graphic first, so if loading throws, the picture keeps what it
    // had.
    std::unique_ptr<TGraphic> G(static_cast<TGraphic*>(C->NewInstance()));
    G->LoadFromFile(FileName);
    G->OnChange.Bind(this, &TPicture::Changed);
    FGraphic = std::move(G);
    Changed(this);
}

void TPicture::SaveToFile(const String& FileName) {
    // The format follows the graphic held, not the extension: an icon saved under a name ending in
    // .bmp is still icon data. Without a graphic no file is made.
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // "Data": the graphic's class name as a short string, then the graphic's own data.
    Filer->DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](TStream* S) {
            uint8_t Len = 0;
            S->ReadBuffer(&Len, 1);
            QByteArray Name(Len, '\0');
            if (Len) S->ReadBuffer(Name.data(), Len);
            // The class is looked up by name, so it must have been registered, as
            // InitializeGraphics does for TBitmap and TIcon. An unknown name, or a class that is
            // not a graphic, leaves the picture empty and the rest of the data unread.
            TClass C = GetClass(QString::fromLatin1(Name));
            if (!C || !C->InheritsFrom(TGraphic::StaticClass())) {
                FGraphic.reset();
                return;
            }
            std::unique_ptr<TGraphic> G(static_cast<TGraphic*>(C->NewInstance()));
            G->ReadData(S);
            G->OnChange.Bind(this, &TPicture::Changed);
            FGraphic = std::move(G);
        },
        [this](TStream* S) {
            // FGraphic is used unchecked here because the condition below offers the data for
            // writing only when there is a graphic with content. A bitmap is written as the byte
            // 7, the letters TBitmap, then the size and file from its WriteData.
            QByteArray Name = FGraphic->ClassName().toLatin1();
            uint8_t Len = uint8_t(std::min<qsizetype>(Name.size(), 255));
            S->WriteBuffer(&Len, 1);
            S->WriteBuffer(Name.constData(), Len);
            FGraphic->WriteData(S);
        },
        FGraphic && !FGraphic->Empty());
}

// ---- Start-up ----

namespace {
struct TCharsetName {
    int Value;
    const char* Name;
};
// Searched in both directions: names are matched without regard to case when a form is read, and
// values exactly when one is written.
constexpr TCharsetName CharsetNames[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},         {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},     {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},       {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"}, {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},   {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},     {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},     {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},         {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};
}  // namespace

void InitializeGraphics() {
    StartModule("graphics", [] {
        // Each pair of functions turns a name into its number and back, for properties whose
        // TYPE_NAME is the one given. They return false for what they do not know.
        RegisterIntegerConsts(
            QStringLiteral("TColor"),
            [](const String& Ident, Int64& Value) {
                int32_t C;
                if (!IdentToColor(Ident, C)) return false;
                Value = C;
                return true;
            },
            [](Int64 Value, String& Ident) { return ColorToIdent(int32_t(Value), Ident); });
        RegisterIntegerConsts(
            QStringLiteral("TFontCharset"),
            [](const String& Ident, Int64& Value) {
                for (const auto& C : CharsetNames)
                    if (Ident.compare(QLatin1String(C.Name), Qt::CaseInsensitive) == 0) {
                        Value = C.Value;
                        return true;
                    }
                return false;
            },
            [](Int64 Value, String& Ident) {
                for (const auto& C : CharsetNames)
                    if (C.Value == Value) {
                        Ident = QString::fromLatin1(C.Name);
                        return true;
                    }
                // A charset without a name in the table is reported as unknown, and Ident stays
                // untouched.
                return false;
            });
        // Registered by name so that GetClass can find them when data names its class, as a
        // TPicture's does.
        for (TClass C : {TFont::StaticClass(), TPen::StaticClass(), TBrush::StaticClass(), TBitmap::StaticClass(),
                         TIcon::StaticClass(), TPicture::StaticClass(), TImageList::StaticClass()})
            RegisterClass(C);
        TPicture::RegisterFileFormat(QStringLiteral("bmp"), QStringLiteral("Bitmaps"), TBitmap::StaticClass());
        TPicture::RegisterFileFormat(QStringLiteral("ico"), QStringLiteral("Icons"), TIcon::StaticClass());
        RegisterMetafileFormats();
        // The drawing fonts reach Qt when Qt's own font list is first needed (the font dialog) or a file is
        // drawn with (QtFontOf): asking Qt's font database at start-up costs a scan of the system's fonts.
    });
}
