/*
 * Creates, looks up, describes and deletes GDI pens, brushes, fonts and palettes, whose handles
 * are the plain addresses of heap objects. A create function checks its arguments, fills in a new
 * object and registers its address last in one process-wide table. Look-ups and generic calls ask
 * that table before they read through a handle, so an address it does not hold yields null or zero
 * instead of a wild read. DeleteObject takes the address out of the table before freeing the
 * object, and leaves stock objects and system colour brushes in place, since those are shared and
 * kept for the life of the process.
 */
#include "GdiObjects.h"

#include "platform/graphics/ScreenInfo.h"

#include <QHash>
#include <QSet>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {
// The live objects, asked for by nearly every call (is this handle one of ours?): an open-addressing
// table of addresses, one probe in the common case. Objects are made and deleted on more than one thread
// (a drawing is rendered off the interface thread), so changes take a lock while a look-up takes none: a
// slot changes in one atomic store that keeps every probe sequence whole, a rehash in place is bracketed
// by a sequence count that a look-up reads before and after (and probes again when it moved), and an
// array given up for a larger one stays allocated, since a look-up may still be probing it (the arrays
// only grow, so those kept add up to less than the one in use).
class TObjectTable {
public:
    void Insert(const void* P) {
        std::lock_guard Guard(FLock);
        InsertLocked(P);
    }
    // The slot is marked Deleted, not Empty, because a probe stops at Empty. If A and B both hash
    // to slot 5 and B went to slot 6, emptying slot 5 on removing A would make B unfindable.
    void Remove(const void* P) {
        std::lock_guard Guard(FLock);
        TSlots* T = FSlots.load(std::memory_order_relaxed);
        const std::size_t I = Find(T, P);
        if (I == SIZE_MAX) return;
        T->At[I].store(Deleted, std::memory_order_release);
        --FCount;
        ++FDeleted;
    }
    // Takes no lock. An answer counts only if the sequence count was even before the probe and is
    // unchanged after it; otherwise the array may have been seen half cleared, and the probe runs
    // again.
    bool Contains(const void* P) const {
        if (uintptr_t(P) <= Deleted) return false;
        for (;;) {
            const unsigned Before = FSequence.load(std::memory_order_acquire);
            if (Before & 1) continue;  // a rehash in place is under way
            const bool Found = Find(FSlots.load(std::memory_order_acquire), P) != SIZE_MAX;
            // Keeps the slot reads in Find from moving past the second read of the count, which
            // would make the comparison worthless.
            std::atomic_thread_fence(std::memory_order_acquire);
            if (FSequence.load(std::memory_order_relaxed) == Before) return Found;
        }
    }

private:
    // These must stay the two smallest values: a single comparison with Deleted then tells a live
    // address from both markers.
    static constexpr uintptr_t Empty = 0, Deleted = 1;  // no object lives at these addresses
    // Size must be a power of two, since probes wrap with Size - 1 as a bit mask.
    struct TSlots {
        explicit TSlots(std::size_t N) : Size(N), At(new std::atomic<uintptr_t>[N]) {
            for (std::size_t I = 0; I < N; ++I) At[I].store(Empty, std::memory_order_relaxed);
        }
        std::size_t Size;
        std::unique_ptr<std::atomic<uintptr_t>[]> At;
    };
    // The shift drops low address bits that alignment tends to make equal. The multiplication
    // pushes differences into the high bits, so these are folded back down, as callers mask off
    // all but the low ones.
    static std::size_t Hash(const void* P) {
        const uint64_t H = (uint64_t(uintptr_t(P)) >> 4) * 0x9E3779B97F4A7C15ull;
        return std::size_t(H ^ (H >> 31));
    }
    // Gives the slot index, or SIZE_MAX when the address is absent, is one of the marker values,
    // or no array exists yet. Deleted slots are stepped over.
    static std::size_t Find(const TSlots* T, const void* P) {
        if (!T || uintptr_t(P) <= Deleted) return SIZE_MAX;
        const std::size_t Mask = T->Size - 1;
        // Bounded: a rehash racing the look-up may leave no empty slot on its way for a moment.
        for (std::size_t I = Hash(P) & Mask, N = 0; N < T->Size; I = (I + 1) & Mask, ++N) {
            const uintptr_t K = T->At[I].load(std::memory_order_acquire);
            if (K == uintptr_t(P)) return I;
            if (K == Empty) return SIZE_MAX;
        }
        return SIZE_MAX;
    }
    // The caller must hold FLock. Inserting an address that is already present changes nothing in
    // the live set.
    void InsertLocked(const void* P) {
        TSlots* T = FSlots.load(std::memory_order_relaxed);
        // Deleted slots count as used here, as they lengthen probes just as live ones do. At least
        // half the slots thus stay Empty, which is what ends the unbounded loop below. With 64
        // slots, 31 used still fits (32 * 2 = 64), while 32 used forces a rebuild (33 * 2 = 66).
        if (!T || (FCount + FDeleted + 1) * 2 > T->Size) T = Rebuild();
        const std::size_t Mask = T->Size - 1;
        std::size_t I = Hash(P) & Mask;
        std::size_t Tomb = SIZE_MAX;
        for (;; I = (I + 1) & Mask) {
            const uintptr_t K = T->At[I].load(std::memory_order_relaxed);
            if (K == uintptr_t(P)) return;
            // The first deleted slot is only remembered; the walk must still reach Empty, because
            // the same address may sit further along and would otherwise be stored twice.
            if (K == Deleted && Tomb == SIZE_MAX) Tomb = I;
            if (K == Empty) break;
        }
        if (Tomb != SIZE_MAX) {
            I = Tomb;
            --FDeleted;
        }
        // The release store pairs with the acquire load in Find, so a thread that finds the
        // address also sees the fields written before the object was registered.
        T->At[I].store(uintptr_t(P), std::memory_order_release);
        ++FCount;
    }
    // Room for the live objects: a larger array when they need it, else the deleted slots cleared in place.
    TSlots* Rebuild() {
        TSlots* Old = FSlots.load(std::memory_order_relaxed);
        std::vector<uintptr_t> Live;
        Live.reserve(FCount);
        if (Old)
            for (std::size_t I = 0; I < Old->Size; ++I)
                if (const uintptr_t K = Old->At[I].load(std::memory_order_relaxed); K > Deleted) Live.push_back(K);
        // Picks the smallest power of two, from 64 up, with at least four slots per live object,
        // counting one to come. For a full count of 32 in 64 slots: 10 live and 22 deleted need
        // 44, so N stays 64 and the array is cleaned in place; 20 live need 84, so N becomes 128
        // and a new array is made. The table never shrinks.
        std::size_t N = 64;
        while (N < (Live.size() + 1) * 4) N *= 2;
        TSlots* T = Old;
        if (!Old || N > Old->Size) {
            FKept.push_back(std::make_unique<TSlots>(N));
            T = FKept.back().get();
            Place(T, Live);
            // Published only once filled, so a look-up sees either the complete old array or the
            // complete new one, and the sequence count need not move.
            FSlots.store(T, std::memory_order_release);
        } else {
            // The odd count holds off new look-ups. The fence after it ensures that a look-up
            // which already saw a cleared slot also sees the changed count and retries.
            FSequence.fetch_add(1, std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_release);
            for (std::size_t I = 0; I < T->Size; ++I) T->At[I].store(Empty, std::memory_order_relaxed);
            Place(T, Live);
            // Even again. The release makes the refilled slots visible to any look-up that reads
            // this value.
            FSequence.fetch_add(1, std::memory_order_release);
        }
        FCount = Live.size();
        FDeleted = 0;
        return T;
    }
    // Needs distinct keys and an array with no deleted slots and enough empty ones, as it neither
    // checks for duplicates nor bounds the walk. Relaxed stores suffice because the caller follows
    // with a release store.
    static void Place(TSlots* T, const std::vector<uintptr_t>& Keys) {
        const std::size_t Mask = T->Size - 1;
        for (const uintptr_t K : Keys) {
            std::size_t I = Hash(reinterpret_cast<const void*>(K)) & Mask;
            while (T->At[I].load(std::memory_order_relaxed) != Empty) I = (I + 1) & Mask;
            T->At[I].store(K, std::memory_order_relaxed);
        }
    }
    // Guards every change to the slots, as well as FKept and both counters. Look-ups touch only
    // the two atomics below and the array.
    std::mutex FLock;
    std::atomic<TSlots*> FSlots{nullptr};
    // Odd while a rehash in place is running, even otherwise.
    std::atomic<unsigned> FSequence{0};
    std::vector<std::unique_ptr<TSlots>> FKept;  // every array made, the one in use last
    std::size_t FCount = 0, FDeleted = 0;
};

// Never destroyed: pictures held by other statics are freed at exit after it would be.
TObjectTable& Table() {
    static auto* T = new TObjectTable;
    return *T;
}

// A stock brush or pen.
template <class T>
T* MakeStock(UINT Style, COLORREF Color) {
    // Registration comes after the fields are set, so no other thread can find a half-filled
    // object.
    auto* O = new T;
    O->Style = Style;
    O->Color = Color;
    O->Stock = true;
    Gdi::Register(O);
    return O;
}
TGdiBrush* MakeStockBrush(UINT Style, COLORREF Color) { return MakeStock<TGdiBrush>(Style, Color); }
TGdiPen* MakeStockPen(UINT Style, COLORREF Color) { return MakeStock<TGdiPen>(Style, Color); }
TGdiFont* MakeStockFont(const char* Face, int Height, int Weight, BYTE Pitch) {
    auto* F = new TGdiFont;
    F->LogFont.lfHeight = Height;
    F->LogFont.lfWeight = Weight;
    F->LogFont.lfCharSet = ANSI_CHARSET;
    F->LogFont.lfPitchAndFamily = Pitch;
    SetLogFontFaceName(F->LogFont, QString::fromLatin1(Face));
    F->Stock = true;
    Gdi::Register(F);
    return F;
}

// Built once, on first use, and indexed by the GDI stock constants. A position that no assignment
// fills stays null, and GetStockObject passes that null on.
std::array<TGdiObject*, 20>& Stock() {
    static std::array<TGdiObject*, 20> S = [] {
        std::array<TGdiObject*, 20> A{};
        A[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
        A[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
        A[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
        A[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
        A[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
        A[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
        A[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
        A[BLACK_PEN] = MakeStockPen(PS_SOLID, 0);
        A[NULL_PEN] = MakeStockPen(PS_NULL, 0);
        A[OEM_FIXED_FONT] = MakeStockFont("Courier New", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        A[ANSI_FIXED_FONT] = MakeStockFont("Courier New", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        A[ANSI_VAR_FONT] = MakeStockFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        A[SYSTEM_FONT] = MakeStockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
        A[DEVICE_DEFAULT_FONT] = MakeStockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
        auto* Pal = new TGdiPalette;
        Pal->Stock = true;
        Gdi::Register(Pal);
        A[DEFAULT_PALETTE] = Pal;
        A[SYSTEM_FIXED_FONT] = MakeStockFont("Courier New", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        // By GDI convention a negative height measures the characters without internal leading,
        // whereas the positive heights above measure the whole cell.
        A[DEFAULT_GUI_FONT] = MakeStockFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        auto* DB = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
        // The flag is what tells this brush from WHITE_BRUSH, which has the same style and colour;
        // DCPen does the same for the pen beside BLACK_PEN.
        DB->DCBrush = true;
        A[DC_BRUSH] = DB;
        auto* DP = MakeStockPen(PS_SOLID, 0);
        DP->DCPen = true;
        A[DC_PEN] = DP;
        return A;
    }();
    return S;
}

// Entries stay null until GetSysColorBrush is first asked for that index.
std::array<TGdiBrush*, SysColorCount>& SysBrushes() {
    static std::array<TGdiBrush*, SysColorCount> B{};
    return B;
}
}  // namespace

namespace Gdi {
// The table holds the address of the TGdiObject base, whatever derived type was made, so look-ups
// must convert to that base before going to a void pointer.
void Register(TGdiObject* Obj) { Table().Insert(static_cast<const void*>(Obj)); }
void Unregister(TGdiObject* Obj) { Table().Remove(static_cast<const void*>(Obj)); }
TDeviceContext* DC(HDC Dc) {
    // Membership is tested before Kind is read, since reading it through a pointer to no live
    // object would be undefined.
    if (!Dc || !IsGdiObject(Dc)) return nullptr;
    auto* O = static_cast<TGdiObject*>(Dc);
    return (O->Kind == OBJ_DC || O->Kind == OBJ_MEMDC || O->Kind == OBJ_ENHMETADC || O->Kind == OBJ_METADC)
               ? static_cast<TDeviceContext*>(O)
               : nullptr;
}
TGdiBitmap* Bitmap(HBITMAP B) { return Cast<TGdiBitmap>(B, OBJ_BITMAP); }
TGdiRegion* Region(HRGN R) { return Cast<TGdiRegion>(R, OBJ_REGION); }
TGdiBrush* Brush(HBRUSH B) { return Cast<TGdiBrush>(B, OBJ_BRUSH); }
// Plain and extended pens share one class under two kinds, so the single-kind Cast does not serve
// here.
TGdiPen* Pen(HPEN P) {
    if (!P || !IsGdiObject(P)) return nullptr;
    auto* O = static_cast<TGdiObject*>(P);
    return (O->Kind == OBJ_PEN || O->Kind == OBJ_EXTPEN) ? static_cast<TGdiPen*>(O) : nullptr;
}
TGdiFont* Font(HFONT F) { return Cast<TGdiFont>(F, OBJ_FONT); }

// White when the unweighted mean of the channels is above 127.5, else black. Grey 128 gives 384 *
// 2 = 768 > 765, so white; grey 127 gives 762, so black.
COLORREF ToMono(COLORREF C) {
    int Sum = GetRValue(C) + GetGValue(C) + GetBValue(C);
    return Sum * 2 > 3 * 255 ? 0xFFFFFF : 0;
}
}  // namespace Gdi

bool IsGdiObject(const void* Obj) { return Obj && Table().Contains(Obj); }

// The bound matters because a name may fill the whole array and leave no terminator.
QString LogFontFaceName(const LOGFONT& LF) {
    int N = 0;
    while (N < LF_FACESIZE && LF.lfFaceName[N]) ++N;
    return QString(reinterpret_cast<const QChar*>(LF.lfFaceName), N);
}

void SetLogFontFaceName(LOGFONT& LF, const QString& Name) {
    // Clearing the whole array supplies the terminator, since at most LF_FACESIZE - 1 characters
    // are copied. Longer names are cut off.
    std::memset(LF.lfFaceName, 0, sizeof(LF.lfFaceName));
    int N = std::min<int>(int(Name.size()), LF_FACESIZE - 1);
    for (int I = 0; I < N; ++I) LF.lfFaceName[I] = Name[I].unicode();
}

HGDIOBJ GetStockObject(int Index) {
    if (Index < 0 || Index >= int(Stock().size())) return nullptr;
    return Stock()[size_t(Index)];
}

TGdiBrush* GetSysColorBrush(int Index) {
    if (Index < 0 || Index >= SysColorCount) return nullptr;
    TGdiBrush*& B = SysBrushes()[size_t(Index)];
    // Made as a stock object, so DeleteObject leaves it alone and the cached pointer stays valid.
    // Repeated calls for one index return the same handle.
    if (!B) B = MakeStockBrush(BS_SOLID, GetSysColor(Index));
    // The brush follows the table, which tests may change.
    B->Color = GetSysColor(Index);
    return B;
}

// ---- Pens ----

HPEN CreatePen(int Style, int Width, COLORREF Color) {
    // User-defined and alternate dash styles lie above this range and go through ExtCreatePen.
    if (Style < 0 || Style > int(PS_INSIDEFRAME)) return nullptr;
    auto* P = new TGdiPen;
    P->Style = UINT(Style);
    P->Width = Width < 0 ? 0 : Width;
    // Only the three colour bytes are kept; the top byte of a COLORREF can carry flags.
    P->Color = Color & 0xFFFFFF;
    Gdi::Register(P);
    return P;
}

HPEN CreatePenIndirect(const LOGPEN* LP) {
    if (!LP) return nullptr;
    return CreatePen(int(LP->lopnStyle), LP->lopnWidth.X, LP->lopnColor);
}

// All checks come before the allocation, so a refused call leaves nothing behind.
HPEN ExtCreatePen(DWORD Style, DWORD Width, const LOGBRUSH* LB, DWORD StyleCount, const DWORD* StyleArray) {
    if (!LB) return nullptr;
    UINT Base = Style & PS_STYLE_MASK;
    bool Geometric = (Style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (Base > PS_ALTERNATE) return nullptr;
    // A cosmetic pen must have width 1 and no end cap or join bits.
    if (!Geometric && (Width != 1 || (Style & (PS_ENDCAP_MASK | PS_JOIN_MASK)))) return nullptr;
    if (Base == PS_ALTERNATE && Geometric) return nullptr;
    // A user style needs 1 to 16 dash lengths; every other style must come with neither a count
    // nor an array.
    if (Base == PS_USERSTYLE) {
        if (StyleCount == 0 || StyleCount > 16 || !StyleArray) return nullptr;
    } else if (StyleCount != 0 || StyleArray) {
        return nullptr;
    }
    if (LB->lbStyle != BS_SOLID && LB->lbStyle != BS_NULL && LB->lbStyle != BS_HATCHED) return nullptr;
    auto* P = new TGdiPen;
    P->Kind = OBJ_EXTPEN;
    P->Extended = true;
    // Keeps the type, cap and join bits too, so the base style must be masked out with
    // PS_STYLE_MASK, unlike in a pen from CreatePen.
    P->Style = Style;
    // Width is unsigned on input; without the clamp, 0x80000000 would turn negative as an int.
    P->Width = int(Width > 0x7FFFFFFF ? 0x7FFFFFFF : Width);
    P->Color = LB->lbColor & 0xFFFFFF;
    // A null brush makes the pen invisible by swapping only the base style; the other bits stay.
    if (LB->lbStyle == BS_NULL) P->Style = (P->Style & ~PS_STYLE_MASK) | PS_NULL;
    if (Base == PS_USERSTYLE) P->UserStyle.assign(StyleArray, StyleArray + StyleCount);
    Gdi::Register(P);
    return P;
}

// ---- Brushes ----

HBRUSH CreateSolidBrush(COLORREF Color) {
    auto* B = new TGdiBrush;
    B->Style = BS_SOLID;
    B->Color = Color & 0xFFFFFF;
    Gdi::Register(B);
    return B;
}

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color) {
    if (Hatch < HS_HORIZONTAL || Hatch > HS_DIAGCROSS) return nullptr;
    auto* B = new TGdiBrush;
    B->Style = BS_HATCHED;
    B->Hatch = Hatch;
    B->Color = Color & 0xFFFFFF;
    Gdi::Register(B);
    return B;
}

HBRUSH CreatePatternBrush(HBITMAP Bitmap) {
    TGdiBitmap* Bmp = Gdi::Bitmap(Bitmap);
    if (!Bmp || Bmp->Image.isNull()) return nullptr;
    auto* B = new TGdiBrush;
    B->Style = BS_PATTERN;
    // The brush takes its own copy of the pixels, so the bitmap can be drawn on or deleted
    // afterwards without changing the brush.
    B->Pattern = Bmp->Image.copy();
    B->MonoPattern = Bmp->Mono();
    Gdi::Register(B);
    return B;
}

// The meaning of lbHatch depends on the style: a hatch index for BS_HATCHED, a bitmap handle for
// the pattern styles. Both pattern styles end up stored as BS_PATTERN.
HBRUSH CreateBrushIndirect(const LOGBRUSH* LB) {
    if (!LB) return nullptr;
    switch (LB->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(LB->lbColor);
    case BS_NULL: {
        auto* B = new TGdiBrush;
        B->Style = BS_NULL;
        Gdi::Register(B);
        return B;
    }
    case BS_HATCHED: return CreateHatchBrush(int(LB->lbHatch), LB->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(LB->lbHatch));
    default: return nullptr;
    }
}

// ---- Fonts ----

HFONT CreateFontIndirect(const LOGFONT* LF) {
    if (!LF) return nullptr;
    auto* F = new TGdiFont;
    F->LogFont = *LF;
    // The caller's array may be full, so the last character is overwritten to guarantee an end.
    F->LogFont.lfFaceName[LF_FACESIZE - 1] = 0;
    Gdi::Register(F);
    return F;
}

HFONT CreateFont(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic,
                 DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision,
                 DWORD Quality, DWORD PitchAndFamily, const QString& FaceName) {
    LOGFONT LF;
    LF.lfHeight = Height;
    LF.lfWidth = Width;
    LF.lfEscapement = Escapement;
    LF.lfOrientation = Orientation;
    LF.lfWeight = Weight;
    // Compared with zero before narrowing, since a plain cast would turn a flag value such as 256
    // into 0.
    LF.lfItalic = BYTE(Italic != 0);
    LF.lfUnderline = BYTE(Underline != 0);
    LF.lfStrikeOut = BYTE(StrikeOut != 0);
    LF.lfCharSet = BYTE(CharSet);
    LF.lfOutPrecision = BYTE(OutPrecision);
    LF.lfClipPrecision = BYTE(ClipPrecision);
    LF.lfQuality = BYTE(Quality);
    LF.lfPitchAndFamily = BYTE(PitchAndFamily);
    SetLogFontFaceName(LF, FaceName);
    return CreateFontIndirect(&LF);
}

// ---- Palettes ----

HPALETTE CreatePalette(const PALETTEENTRY* Entries, int Count) {
    // A count of zero is valid even with a null pointer and gives an empty palette.
    if (Count < 0 || (Count > 0 && !Entries)) return nullptr;
    auto* P = new TGdiPalette;
    P->Entries.assign(Entries, Entries + Count);
    Gdi::Register(P);
    return P;
}

// With a null Entries the result is the palette's full size, regardless of Start and Count.
// Otherwise it is the number copied: from 10 entries, Start 8 and Count 5 give 2, and a Start past
// the end gives 0.
UINT GetPaletteEntries(HPALETTE Pal, UINT Start, UINT Count, PALETTEENTRY* Entries) {
    auto* P = Gdi::Cast<TGdiPalette>(Pal, OBJ_PAL);
    if (!P) return 0;
    if (!Entries) return UINT(P->Entries.size());
    UINT N = 0;
    for (UINT I = Start; I < P->Entries.size() && N < Count; ++I) Entries[N++] = P->Entries[I];
    return N;
}

// ---- Generic ----

DWORD GetObjectType(HGDIOBJ Obj) {
    // An object with a negative Kind is reported as having no type, and DeleteObject refuses it
    // too.
    if (!IsGdiObject(Obj) || Obj->Kind < 0) return 0;
    return DWORD(Obj->Kind);
}

BOOL DeleteObject(HGDIOBJ Obj) {
    if (!IsGdiObject(Obj) || Obj->Kind < 0) return FALSE;
    // Reports success without freeing, as the stock tables go on handing out the same pointer.
    if (Obj->Stock) return TRUE;
    if (Obj->Kind == OBJ_DC || Obj->Kind == OBJ_MEMDC) return FALSE;
    // An object still selected somewhere is refused, since freeing it would leave its user with a
    // dangling pointer. Bitmaps record this in SelectedInto as well.
    if (Obj->SelectCount > 0) return FALSE;
    if (Obj->Kind == OBJ_BITMAP && static_cast<TGdiBitmap*>(Obj)->SelectedInto) return FALSE;
    // Must precede the delete. Once freed, the address could be reused by another thread for a new
    // object, and unregistering afterwards would strike that one from the table.
    Gdi::Unregister(Obj);
    delete Obj;
    return TRUE;
}

BOOL UnrealizeObject(HGDIOBJ Obj) { return IsGdiObject(Obj) ? TRUE : FALSE; }

// For the kinds handled here, a null Buffer asks for the size needed. Pens, brushes and bitmaps
// need room for their whole fixed structure, while a font is cut to Size. Results are built
// locally and copied bytewise, so Buffer needs no particular alignment.
int GetObject(HGDIOBJ Obj, int Size, void* Buffer) {
    if (!IsGdiObject(Obj)) return 0;
    switch (Obj->Kind) {
    case OBJ_PEN: {
        auto* P = static_cast<TGdiPen*>(Obj);
        if (!Buffer) return int(sizeof(LOGPEN));
        if (Size < int(sizeof(LOGPEN))) return 0;
        LOGPEN LP{P->Style, TPoint(P->Width, 0), P->Color};
        std::memcpy(Buffer, &LP, sizeof(LP));
        return int(sizeof(LOGPEN));
    }
    case OBJ_EXTPEN: {
        auto* P = static_cast<TGdiPen*>(Obj);
        int Need = int(sizeof(EXTLOGPEN) + P->UserStyle.size() * sizeof(DWORD));
        if (!Buffer) return Need;
        if (Size < int(sizeof(EXTLOGPEN))) return 0;
        EXTLOGPEN E{P->Style, DWORD(P->Width), BS_SOLID, P->Color, 0, DWORD(P->UserStyle.size())};
        std::memcpy(Buffer, &E, sizeof(E));
        // Dash lengths follow the fixed part, as many bytes as fit. With three of them (12 bytes)
        // and 8 bytes of room, two are copied, though the structure still reports three.
        int Extra = std::min<int>(Size - int(sizeof(EXTLOGPEN)), int(P->UserStyle.size() * sizeof(DWORD)));
        if (Extra > 0) std::memcpy(static_cast<char*>(Buffer) + sizeof(EXTLOGPEN), P->UserStyle.data(), size_t(Extra));
        return int(sizeof(EXTLOGPEN)) + std::max(Extra, 0);
    }
    case OBJ_BRUSH: {
        auto* B = static_cast<TGdiBrush*>(Obj);
        if (!Buffer) return int(sizeof(LOGBRUSH));
        if (Size < int(sizeof(LOGBRUSH))) return 0;
        LOGBRUSH LB{B->Style, B->Color, uintptr_t(B->Hatch)};
        // The brush holds a copy of the image and no bitmap handle, so there is none to report.
        if (B->Style == BS_PATTERN) LB.lbHatch = 0;
        std::memcpy(Buffer, &LB, sizeof(LB));
        return int(sizeof(LOGBRUSH));
    }
    case OBJ_FONT: {
        auto* F = static_cast<TGdiFont*>(Obj);
        if (!Buffer) return int(sizeof(LOGFONT));
        int N = std::min<int>(Size, int(sizeof(LOGFONT)));
        if (N <= 0) return 0;
        std::memcpy(Buffer, &F->LogFont, size_t(N));
        return N;
    }
    case OBJ_BITMAP: {
        auto* B = static_cast<TGdiBitmap*>(Obj);
        if (!Buffer) return int(sizeof(BITMAP));
        if (Size < int(sizeof(BITMAP))) return 0;
        BITMAP BM{};
        BM.bmWidth = B->Image.width();
        BM.bmHeight = B->Image.height();
        BM.bmPlanes = 1;
        BM.bmBitsPixel = WORD(B->BitsPixel);
        // Rows are rounded up to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 = 2
        // words, or 4 bytes.
        BM.bmWidthBytes = ((BM.bmWidth * B->BitsPixel + 15) / 16) * 2;
        // Points into the bitmap's own image, so it must not be used after the bitmap is deleted.
        BM.bmBits = B->DIBSection ? B->Image.bits() : nullptr;
        std::memcpy(Buffer, &BM, sizeof(BM));
        return int(sizeof(BITMAP));
    }
    case OBJ_PAL: {
        auto* P = static_cast<TGdiPalette*>(Obj);
        if (!Buffer || Size < 2) return 2;
        // Only the number of entries is reported; the colours themselves come from
        // GetPaletteEntries.
        WORD N = WORD(P->Entries.size());
        std::memcpy(Buffer, &N, 2);
        return 2;
    }
    default: return 0;
    }
}
