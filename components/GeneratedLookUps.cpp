/*
 * Fills pick lists with rows drawn from fonts, printers, number ranges, colours, pens and actions.
 * Lists based on TLookUp0 store real rows: a change leads to RebuildItems, UpdatePrinters or
 * Update, which clears and refills them through Rebuild and AddRow. The other lists keep no rows;
 * GetItem works out the row for an index and writes it into the one shared FItem, so a returned
 * item holds its content only until the next GetItem on that list. The printer lists share
 * GPrinterList and NoPrinter, and the paper lists read the flag that the printer list sets.
 * IndexOfId in the colour lists is the way back from a stored Id to a row.
 */
#include "components/GeneratedLookUps.h"

#include "objects/tools/ColorHelpers.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Tools.h"
#include "platform/core/Collation.h"
#include "platform/core/Filer.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"
#include "platform/printing/Printer.h"
#include "platform/windows/WinApi.h"

#include <algorithm>
#include <cmath>

namespace {
// Null means the platform's own printers; PrinterList() resolves this on each call, so a
// replacement takes effect at the next read.
TPrinterList* GPrinterList = nullptr;

constexpr Integer picByLayer = 94;
// The string numbers form one unbroken run: font styles 10215 to 10222, then these two, then the
// colour names 10225 to 10240 and the custom colour text 10241. A new entry inside the run would
// shift what the computed numbers load.
constexpr Integer msgByLayer = 10224;
constexpr Integer msgColour = 10223;

// Runs Build between BeginUpdate and EndUpdate after clearing the rows; one reload in every outcome.
template <class F>
void Rebuild(TLookUp0* L, F Build) {
    // Remembers whether an update was already open. If so, closing it is left to whoever opened
    // it, and a rebuild nested inside causes no reload of its own.
    const bool Was = L->Updating();
    L->BeginUpdate();
    try {
        L->Items()->Clear();
        Build();
    } catch (...) {
        // The update is closed before rethrowing, otherwise a failed Build would leave the list
        // marked as updating for good.
        if (!Was) L->EndUpdate();
        throw;
    }
    if (!Was) L->EndUpdate();
}

TLookUpItem* AddRow(TLookUp0* L, const String& Caption, Integer Id, Integer Picture) {
    TLookUpItem* I = L->Items()->Add();
    I->SetStored(Caption, String(), String(), Id, true, Picture);
    return I;
}
}  // namespace

namespace {
// The platform's printers: the current printer of Printer() and its driver's capabilities.
class TPlatformPrinters : public TPrinterList {
public:
    QStringList Printers() override { return Printer()->Printers(); }
    // A negative index leaves the current printer as it is. TPrinterPartLookUp::Update relies on
    // this when it falls back to -1.
    void SetCurrentPrinter(Integer Index) override {
        if (Index >= 0) Printer()->SetPrinterIndex(Index);
    }
    QStringList PaperNames() override { return Names(DC_PAPERNAMES, PAPERNAME_LENGTH); }
    std::vector<Word> PaperIds() override { return Ids(DC_PAPERS); }
    QStringList BinNames() override { return Names(DC_BINNAMES, BINNAME_LENGTH); }
    std::vector<Word> BinIds() override { return Ids(DC_BINS); }

private:
    // Driver and Mode are fetched only because GetPrinter fills all four; the capability calls
    // need just the device and the port.
    static void Current(String& Device, String& Port) {
        String Driver;
        HGLOBAL Mode = nullptr;
        Printer()->GetPrinter(Device, Driver, Port, Mode);
    }
    // Fixed fields of Length characters each, as the driver gives them.
    static QStringList Names(WORD Capability, int Length) {
        String Device, Port;
        Current(Device, Port);
        // The first call passes no buffer and returns just the number of entries; the second fills
        // a buffer of that size. Zero or a negative result, which signals failure, gives an empty
        // list.
        const int N = DeviceCapabilities(Device, Port, Capability, nullptr);
        if (N <= 0) return {};
        std::vector<char16_t> Buffer(std::size_t(N) * std::size_t(Length), u'\0');
        DeviceCapabilities(Device, Port, Capability, Buffer.data());
        QStringList R;
        // A name that fills its whole field has no closing zero, so the text is cut by position
        // and not by terminator. With a Length of 24 the third name starts at character 48.
        // Padding zeros stay in the string and are removed in TPrinterPartLookUp::Update.
        for (int I = 0; I < N; ++I) R.append(QString::fromUtf16(Buffer.data() + std::size_t(I) * std::size_t(Length), Length));
        return R;
    }
    static std::vector<Word> Ids(WORD Capability) {
        String Device, Port;
        Current(Device, Port);
        const int N = DeviceCapabilities(Device, Port, Capability, nullptr);
        if (N <= 0) return {};
        std::vector<Word> R(std::size_t(N), 0);
        DeviceCapabilities(Device, Port, Capability, R.data());
        return R;
    }
};
}  // namespace

// Written by TPrinterLookUp::UpdatePrinters and read by TPrinterPartLookUp::Update. It starts
// false, so a paper list built before any printer list still asks the driver.
bool NoPrinter = false;
// Only the pointer is kept, so List must outlive its use here; nullptr brings back the platform
// printers. Lists that are already built keep their rows until they are next updated.
void SetPrinterList(TPrinterList* List) { GPrinterList = List; }
TPrinterList* PlatformPrinterList() {
    // Created on the first call, so it does not depend on the order in which global objects are
    // set up. Callers must not delete it.
    static TPlatformPrinters Platform;
    return &Platform;
}
TPrinterList* PrinterList() { return GPrinterList ? GPrinterList : PlatformPrinterList(); }

// ---- Fonts ----

IMPLEMENT_CLASS(TFontLookUp0, TLookUp0)

TFontLookUp0::TFontLookUp0(TComponent* AOwner) : TLookUp0(AOwner) {
    FDisplayStyle = dsCaption;
    SetImages(CommonImages());
}

void TFontLookUp0::Loaded() {
    inherited::Loaded();
    // Setters called while the component is being loaded skip their rebuild, so this one build
    // picks up all the loaded properties together.
    RebuildItems();
}

void TFontLookUp0::RebuildNow() {
    if (!IsLoading()) RebuildItems();
}

// The base has no rows of its own; descendants supply them here, and both Loaded and RebuildNow
// end up in this call.
void TFontLookUp0::RebuildItems() {}

void TFontLookUp0::SetAddByLayer(bool Value) {
    if (FAddByLayer == Value) return;
    FAddByLayer = Value;
    RebuildNow();
}

void TFontLookUp0::AddByLayerRow(Integer Id) {
    if (FAddByLayer) AddRow(this, LoadStr(msgByLayer), Id, picByLayer);
}

BEGIN_CLASS(TFontLookUp, TFontLookUp0)
    PROPERTY("AddByLayer", &TFontLookUp::AddByLayer, &TFontLookUp::SetAddByLayer) NODEFAULT
    PROPERTY("DisplayStyle", &TFontLookUp::DisplayStyle, &TFontLookUp::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("FontDevice", &TFontLookUp::FontDevice, &TFontLookUp::SetFontDevice) DEFAULT(fdScreen)
    PROPERTY("FontOptions", &TFontLookUp::FontOptions, &TFontLookUp::SetFontOptions) DEFAULT(TFontDialogOptions{})
END_CLASS

void TFontLookUp::SetFontDevice(TFontDialogDevice Value) {
    if (FFontDevice == Value) return;
    FFontDevice = Value;
    RebuildNow();
}

void TFontLookUp::SetFontOptions(TFontDialogOptions Value) {
    if (FFontOptions == Value) return;
    FFontOptions = Value;
    RebuildNow();
}

void TFontLookUp::RebuildItems() {
    // Listing fonts is put off: the rows are only marked as due and the change is announced. The
    // first GetCount or GetItem afterwards runs MakeRows, so several property changes in a row
    // cost one enumeration.
    FRowsDue = true;
    if (!Updating()) ItemsChanged();
}

Integer TFontLookUp::GetCount() const {
    // Counting may have to build the rows first, hence the cast away from const in a method that
    // callers see as read-only.
    if (FRowsDue) const_cast<TFontLookUp*>(this)->MakeRows();
    return inherited::GetCount();
}

TCustomLookUpItem* TFontLookUp::GetItem(Integer Index) {
    if (FRowsDue) MakeRows();
    return inherited::GetItem(Index);
}

void TFontLookUp::ClearItems() {
    // An explicit clear also cancels a pending build; otherwise the next GetCount would fill the
    // list again.
    FRowsDue = false;
    inherited::ClearItems();
}

void TFontLookUp::MakeRows() {
    // Reset before the work starts, so that a GetCount or GetItem made during the build does not
    // enter MakeRows again.
    FRowsDue = false;
    // Quietly: whoever reads the rows now is the first to see them.
    const bool Was = Updating();
    // With the flag set, Rebuild finds an update already open and skips EndUpdate. A reload
    // announced from inside a reader's GetCount would disturb that very reader.
    SetUpdatingFlag(true);
    // The destructor puts the old flag back on every way out, including an exception from the font
    // enumeration.
    struct TRestore {
        TFontLookUp* L;
        bool Was;
        ~TRestore() { L->SetUpdatingFlag(Was); }
    } Restore{this, Was};
    Rebuild(this, [this] {
        // The font name row keeps the empty Id.
        AddByLayerRow(-2147483647);
        QStringList Names;
        // The printer's information context for printer fonts; the screen for the others (and when the
        // printer has none).
        HDC PrinterDc = nullptr;
        if (FFontDevice == fdPrinter) try {
                PrinterDc = Printer()->Handle();
            } catch (const std::exception&) {
                PrinterDc = nullptr;
            }
        // A printer without a usable context falls back to the screen, so the list shows screen
        // fonts instead of failing.
        HDC Dc = PrinterDc ? PrinterDc : GetDC(nullptr);
        LOGFONT LF{};
        // Limits the enumeration to fonts that offer the East European character set.
        LF.lfCharSet = EASTEUROPE_CHARSET;
        EnumFontFamiliesEx(
            Dc, &LF,
            [&](const ENUMLOGFONT* Font, const TEXTMETRIC* Metric, DWORD FontType) {
                // The callback returns 1 even for a font it rejects, because 0 would end the whole
                // enumeration.
                if (FFontOptions.Contains(fdTrueTypeOnly) && !(FontType & TRUETYPE_FONTTYPE)) return 1;
                // Despite its name, this Windows bit is set for variable-pitch fonts, so a set bit
                // means the font is to be left out.
                if (FFontOptions.Contains(fdFixedPitchOnly) && (Metric->tmPitchAndFamily & TMPF_FIXED_PITCH)) return 1;
                if (FFontOptions.Contains(fdAnsiOnly) && Font->elfLogFont.lfCharSet == SYMBOL_CHARSET) return 1;
                Names.append(LogFontFaceName(Font->elfLogFont));
                return 1;
            },
            0);
        // Only the screen context obtained here is released; the printer's handle belongs to the
        // Printer object.
        if (!PrinterDc) ReleaseDC(nullptr, Dc);
        // The order matters: std::unique drops only neighbouring duplicates, so the names are
        // sorted first. Both steps use the same comparison, which brings names it treats as equal
        // next to each other.
        std::sort(Names.begin(), Names.end(), [](const QString& A, const QString& B) { return AnsiCompareText(A, B) < 0; });
        Names.erase(std::unique(Names.begin(), Names.end(),
                                [](const QString& A, const QString& B) { return AnsiCompareText(A, B) == 0; }),
                    Names.end());
        // Font rows share one Id, so they can be told apart only by caption.
        for (const QString& N : Names) AddRow(this, N, -2147483647, 107);
    });
}

BEGIN_CLASS(TFontStyleLookUp, TFontLookUp0)
    PROPERTY("AddByLayer", &TFontStyleLookUp::AddByLayer, &TFontStyleLookUp::SetAddByLayer) NODEFAULT
    PROPERTY("DisplayStyle", &TFontStyleLookUp::DisplayStyle, &TFontStyleLookUp::SetDisplayStyle) DEFAULT(dsCaption)
END_CLASS

void TFontStyleLookUp::RebuildItems() {
    Rebuild(this, [this] {
        AddByLayerRow();
        // Id, caption and picture advance together: Id 3 loads string 10218 and shows picture 266.
        // A ninth style would run into string 10223, which is msgColour.
        for (Integer Id = 0; Id < 8; ++Id) AddRow(this, LoadStr(10215 + Id), Id, 263 + Id);
    });
}

BEGIN_CLASS(TFontSizeLookUp, TFontLookUp0)
    PROPERTY("AddByLayer", &TFontSizeLookUp::AddByLayer, &TFontSizeLookUp::SetAddByLayer) NODEFAULT
    PROPERTY("DisplayStyle", &TFontSizeLookUp::DisplayStyle, &TFontSizeLookUp::SetDisplayStyle) DEFAULT(dsCaption)
END_CLASS

void TFontSizeLookUp::RebuildItems() {
    Rebuild(this, [this] {
        AddByLayerRow();
        // The Id is the size itself, so the stored value can be used without looking up the row.
        for (Integer Size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            AddRow(this, QString::number(Size), Size, -1);
    });
}

// ---- Printers ----

BEGIN_CLASS(TPrinterLookUp, TLookUp0)
    PROPERTY("DisplayStyle", &TPrinterLookUp::DisplayStyle, &TPrinterLookUp::SetDisplayStyle) DEFAULT(dsCaption)
END_CLASS

TPrinterLookUp::TPrinterLookUp(TComponent* AOwner) : TLookUp0(AOwner) {
    FDisplayStyle = dsCaption;
    SetImages(CommonImages());
    // Built at once when created in code; when loaded from a stream, Loaded does it instead.
    if (!IsLoading()) UpdatePrinters();
}

void TPrinterLookUp::Loaded() {
    inherited::Loaded();
    UpdatePrinters();
}

void TPrinterLookUp::UpdatePrinters() {
    try {
        Rebuild(this, [this] {
            AddRow(this, LoadStr(10252), -1, 10);
            Integer Added = 0;
            QStringList Names;
            if (TPrinterList* P = PrinterList()) Names = P->Printers();
            for (Integer I = 0; I < Names.size(); ++I) {
                if (Names[I].isEmpty()) continue;  // a printer whose row fails
                AddRow(this, Names[I], I, 10);
                ++Added;
            }
            NoPrinter = Added == 0;
            // Without a single usable printer the first row is replaced by another text, also
            // under Id -1, so the list is not left blank.
            if (NoPrinter) {
                Items()->Clear();
                AddRow(this, LoadStr(10335), -1, 10);
            }
        });
    } catch (const std::exception&) {
        // A failure part way leaves some rows behind, so a second rebuild with nothing to add
        // empties the list.
        Rebuild(this, [] {});
    }
}

IMPLEMENT_CLASS(TPrinterPartLookUp, TLookUp0)

TPrinterPartLookUp::TPrinterPartLookUp(TComponent* AOwner) : TLookUp0(AOwner) {
    FDisplayStyle = dsCaption;
    SetImages(CommonImages());
}

void TPrinterPartLookUp::Loaded() {
    inherited::Loaded();
    Update();
}

void TPrinterPartLookUp::SetPrinterIndex(Integer Index) {
    // There is no test for an unchanged index: setting the same printer again reads its driver
    // anew.
    FPrinterIndex = Index;
    Update();
}

void TPrinterPartLookUp::Update() {
    // Cleared up front so that the early returns below, which leave no rows, also leave no Ids.
    FIds.clear();
    try {
        Rebuild(this, [this] {
            TPrinterList* P = PrinterList();
            if (NoPrinter || !P) return;
            try {
                // The printer must be selected before names and Ids are read, because the platform
                // list answers for the current printer. If the selection fails, -1 keeps the one
                // already current there.
                P->SetCurrentPrinter(FPrinterIndex);
            } catch (const std::exception&) {
                P->SetCurrentPrinter(-1);
            }
            // The explicit this-> is needed: inside its own initializer, Names would already mean
            // the local variable and not the method.
            const QStringList Names = this->Names(P);
            const std::vector<Word> Ids = DriverIds(P);
            // Names and Ids come from two separate driver queries and are paired by position. If
            // the counts differ, no pairing can be relied on and the list stays empty.
            if (Names.isEmpty() || qsizetype(Ids.size()) != Names.size()) return;
            for (qsizetype I = 0; I < Names.size(); ++I) {
                // Fixed fields of the driver: up to the first zero, at most NameLength characters.
                String Name = Names[I].left(NameLength());
                const qsizetype Zero = Name.indexOf(QChar(0));
                if (Zero >= 0) Name.truncate(Zero);
                AddRow(this, Name, Ids[std::size_t(I)], Picture());
            }
            // Stored only after the last row is in, so FIds matches the rows one to one.
            FIds = Ids;
        });
    } catch (const std::exception&) {
        FIds.clear();
        Rebuild(this, [] {});
    }
}

BEGIN_CLASS(TPaperSizeLookUp, TPrinterPartLookUp)
    PROPERTY("DisplayStyle", &TPaperSizeLookUp::DisplayStyle, &TPaperSizeLookUp::SetDisplayStyle) DEFAULT(dsCaption)
END_CLASS

BEGIN_CLASS(TPaperSourceLookUp, TPrinterPartLookUp)
    PROPERTY("DisplayStyle", &TPaperSourceLookUp::DisplayStyle, &TPaperSourceLookUp::SetDisplayStyle)
        DEFAULT(dsCaption)
END_CLASS

// ---- Numbers ----

BEGIN_CLASS(TNumLookUp, TCustomLookUp3)
    PROPERTY("MinValue", &TNumLookUp::MinValue, &TNumLookUp::SetMinValue)
    PROPERTY("MaxValue", &TNumLookUp::MaxValue, &TNumLookUp::SetMaxValue)
        STORED([](TObject* O) { return static_cast<TNumLookUp*>(O)->MaxValue() != 10; })
    PROPERTY("Increment", &TNumLookUp::Increment, &TNumLookUp::SetIncrement)
        STORED([](TObject* O) { return static_cast<TNumLookUp*>(O)->Increment() != 1; })
    PROPERTY("DisplayLength", &TNumLookUp::DisplayLength, &TNumLookUp::SetDisplayLength) DEFAULT(0)
    PROPERTY("NumFp", &TNumLookUp::NumFp, &TNumLookUp::SetNumFp) DEFAULT(0)
    PROPERTY("CaptionMask", &TNumLookUp::CaptionMask, &TNumLookUp::SetCaptionMask)
    PROPERTY("HintMask", &TNumLookUp::HintMask, &TNumLookUp::SetHintMask)
    PROPERTY("DisplayStyle", &TNumLookUp::DisplayStyle, &TNumLookUp::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("AddEditItem", &TNumLookUp::AddEditItem, &TNumLookUp::SetAddEditItem) NODEFAULT
END_CLASS

TNumLookUp::TNumLookUp(TComponent* AOwner) : TCustomLookUp3(AOwner) { FDisplayStyle = dsCaption; }

Integer TNumLookUp::GetCount() const {
    // The tiny addition makes up for rounding: 0.3 divided by 0.1 comes out just under 3 and would
    // lose the last row. With it, 0 to 0.3 by 0.1 gives 4 rows.
    const double Span = std::fabs(FMaxValue - FMinValue + 1e-12) / FIncrement;
    // Tested before the conversion below, since turning a huge or undefined double into an integer
    // has no defined result.
    if (!(Span < 1000)) return 0;  // also NaN
    const Integer N = Integer(std::floor(Span)) + 1;
    // A range of more than 100 rows is shown as none at all, not cut short: 1 to 100 by 1 gives
    // 100 rows, 0 to 100 gives 0.
    return N > 100 ? 0 : N;
}

TCustomLookUpItem* TNumLookUp::GetItem(Integer Index) {
    if (Index < 0 || Index >= GetCount()) return nullptr;
    const double Value = FMinValue + Index * FIncrement;
    const String Text = FloatToStrWD(FDisplayLength, FNumFp, Value);
    const String Caption = ApplyMask(FCaptionMask, Text);
    // With a whole start and a step of 1 the Id is the value itself, otherwise the row index. From
    // 5 by 1, row 2 has Id 7; from 0 by 0.5, row 2 has Id 2. The 2e9 limit keeps start plus index
    // within the integer range.
    const bool ValueIds = FMinValue == std::floor(FMinValue) && FIncrement == 1 && std::fabs(FMinValue) < 2e9;
    FItem->SetSharedGlyph(nullptr);
    // The hint mask is applied to the finished caption, not to the bare number.
    FItem->SetStored(Caption, FHintMask.isEmpty() ? String() : ApplyMask(FHintMask, Caption), TrimStr(Text),
                     ValueIds ? Index + Integer(FMinValue) : Index, true, -1);
    return FItem.get();
}

void TNumLookUp::SetMinValue(double Value) {
    if (FMinValue == Value) return;
    FMinValue = Value;
    ItemsChanged();
}

void TNumLookUp::SetMaxValue(double Value) {
    if (FMaxValue == Value) return;
    FMaxValue = Value;
    ItemsChanged();
}

void TNumLookUp::SetIncrement(double Value) {
    // GetCount divides by the increment, so zero must never be stored. Tiny values move out to
    // 1e-9 with their sign kept, and zero becomes 1e-9.
    if (std::fabs(Value) < 1e-9) Value = Value < 0 ? -1e-9 : 1e-9;
    if (FIncrement == Value) return;
    FIncrement = Value;
    ItemsChanged();
}

void TNumLookUp::SetDisplayLength(Integer Value) {
    // Clamped before the comparison, so a negative value on top of a stored 0 does not announce a
    // change.
    if (Value < 0) Value = 0;
    if (FDisplayLength == Value) return;
    FDisplayLength = Value;
    ItemsChanged();
}

void TNumLookUp::SetNumFp(Byte Value) {
    if (FNumFp == Value) return;
    FNumFp = Value;
    ItemsChanged();
}

// ---- GDI lookups ----

IMPLEMENT_CLASS(TCustomGDILookUp, TCustomLookUp2)

void TCustomGDILookUp::SetAddByLayer(bool Value) {
    if (FAddByLayer == Value) return;
    FAddByLayer = Value;
    ItemsChanged();
}

TCustomLookUpItem* TCustomGDILookUp::ByLayerItem() {
    const String Caption = LoadStr(msgByLayer);
    // Id -1 stands for this row; IndexOfId in the colour lists looks for the same value.
    FItem->SetStored(Caption, String(), String(), -1, true, -1);
    FItem->SetSharedGlyph(CommonPicture(picByLayer));
    return FItem.get();
}

BEGIN_CLASS(TColorLookUp, TCustomGDILookUp)
    PROPERTY("AddByLayer", &TColorLookUp::AddByLayer, &TColorLookUp::SetAddByLayer) NODEFAULT
    PROPERTY("DisplayStyle", &TColorLookUp::DisplayStyle, &TColorLookUp::SetDisplayStyle) DEFAULT(dsCaptionGlyph)
    PROPERTY("GlyphShape", &TColorLookUp::GlyphShape, &TColorLookUp::SetGlyphShape) DEFAULT(lgs_Square)
    PROPERTY("RGBColors", &TColorLookUp::RGBColors, &TColorLookUp::SetRGBColors) DEFAULT(false)
    EVENT("OnEditItems", &TColorLookUp::OnEditItems)
END_CLASS

TColor TColorLookUp::PaletteColor(Integer Index) {
    // The order is tied to the captions, since entry Index is named by string 10225 + Index.
    // Reordering one without the other would mislabel colours.
    static const TColor Palette[16] = {
        RGB(0, 0, 0),     RGB(0, 0, 255),   RGB(0, 255, 255), RGB(0, 255, 0),   RGB(255, 0, 255), RGB(255, 0, 0),
        RGB(255, 255, 0), RGB(255, 255, 255), RGB(0, 0, 128), RGB(0, 128, 128), RGB(0, 128, 0),   RGB(128, 0, 128),
        RGB(128, 0, 0),   RGB(128, 128, 0), RGB(128, 128, 128), RGB(192, 192, 192)};
    return Index >= 0 && Index < 16 ? Palette[Index] : clBlack;
}

Integer TColorLookUp::GetCount() const { return 16 + (FAddByLayer ? 1 : 0) + (FRGBColors ? 1 : 0); }

TBitmap* TColorLookUp::Swatch(TColor Color, Integer Width, Integer Height) const {
    // The bitmap is a shared scratch one, so the next picture drawn on it replaces this content.
    TBitmap* B = ScratchBitmap();
    B->SetSize(Width, Height);
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsSolid);
    // A fuchsia swatch gets a white ground, because it could not be told from the usual fuchsia
    // one.
    C->Brush()->SetColor(Color == clFuchsia ? clWhite : clFuchsia);
    C->FillRect(TRect(0, 0, Width, Height));
    C->Brush()->SetColor(Color);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(clBlack);
    const Integer Bottom = Height - 1;
    if (FGlyphShape == lgs_Square) C->Rectangle(0, 0, Width - 1, Bottom);
    else if (Height == 16) C->Rectangle(0, 5, Width - 1, 10);
    else C->Rectangle(0, 3, Width - 1, 8);
    return B;
}

TCustomLookUpItem* TColorLookUp::GetItem(Integer Index) {
    if (Index < 0 || Index >= GetCount()) return nullptr;
    if (FAddByLayer) {
        if (Index == 0) return ByLayerItem();
        // From here on 0 to 15 are palette entries and 16 is the custom row, whether or not the
        // by-layer row is shown.
        --Index;
    }
    if (Index < 16) {
        const String Caption = LoadStr(10225 + Index);
        const TColor C = PaletteColor(Index);
        FItem->SetStored(Caption, LoadStr(msgColour) + Caption, String(), Integer(C), true, -1);
        FItem->SetSharedGlyph(Swatch(C, 16, 16));
        return FItem.get();
    }
    // The custom colour row: in the popup list (which marks the lookup as updating) the text of the colour
    // dialog, elsewhere the colour's value.
    if (Updating()) {
        const String Caption = LoadStr(10241);
        FItem->SetStored(Caption, LoadStr(msgColour) + Caption, String(), Integer(FCustomColor), true, -1);
        FItem->SetSharedGlyph(nullptr);
    } else {
        const String Caption = QString::number(Integer(FCustomColor));
        FItem->SetStored(Caption, LoadStr(msgColour) + Caption, String(), Integer(FCustomColor), true, -1);
        FItem->SetSharedGlyph(Swatch(FCustomColor, 16, 16));
    }
    return FItem.get();
}

// Besides searching, this remembers an Id that is not in the palette as the custom colour, which
// GetItem then shows. It therefore has to run before the custom row is read. With both extra rows
// on, RGB(192, 192, 192) gives row 16 and an unknown colour gives row 17.
Integer TColorLookUp::IndexOfId(Integer Id) {
    const Integer First = FAddByLayer ? 1 : 0;
    if (Id == -1 && FAddByLayer) return 0;
    for (Integer I = 0; I < 16; ++I)
        if (Integer(PaletteColor(I)) == Id) return First + I;
    FCustomColor = TColor(Id);
    return FRGBColors ? GetCount() - 1 : -1;
}

void TColorLookUp::SetGlyphShape(TColorLookGlyphShape Value) {
    if (FGlyphShape == Value) return;
    FGlyphShape = Value;
    ItemsChanged();
}

void TColorLookUp::SetRGBColors(bool Value) {
    if (FRGBColors == Value) return;
    FRGBColors = Value;
    ItemsChanged();
}

BEGIN_CLASS(TDWGColorLookUp, TColorLookUp)
END_CLASS

TColor TDWGColorLookUp::DrawingColor(Integer N) {
    static const TColor Base[10] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0),
                                    RGB(0, 255, 255), RGB(0, 0, 255),   RGB(255, 0, 255), RGB(255, 255, 255),
                                    RGB(152, 152, 152), RGB(192, 192, 192)};
    if (N < 0 || N > 255) return clBlack;
    if (N < 10) return Base[N];
    if (N >= 250) {
        static const int Greys[6] = {84, 118, 152, 187, 221, 255};
        const int G = Greys[N - 250];
        return RGB(G, G, G);
    }
    // 24 hues in steps of 15 degrees, each in five shades, full and half saturated.
    const int Hue = ((N - 10) / 10) * 15;
    const int Step = (N - 10) % 10;
    static const double Levels[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double V = 255 * Levels[Step / 2];
    const bool Pale = Step % 2 == 1;
    double R = 0, G = 0, B = 0;
    // Share of the second strongest channel, rising and falling between 0 and 1 as the hue turns.
    // Number 40 has hue 45, so X is 0.75 and the result is RGB(255, 191, 0).
    const double X = 1 - std::fabs(std::fmod(Hue / 60.0, 2) - 1);
    switch (Hue / 60) {
        case 0: R = 1; G = X; break;
        case 1: R = X; G = 1; break;
        case 2: G = 1; B = X; break;
        case 3: G = X; B = 1; break;
        case 4: R = X; B = 1; break;
        default: R = 1; B = X; break;
    }
    auto Channel = [&](double C) {
        double Value = V * C;
        // Moves the channel halfway up to V; the strongest one is already there and stays. For
        // number 41 the channels 255, 191.25 and 0 become 255, 223 and 128 after rounding.
        if (Pale) Value = V - (V - Value) / 2;
        return int(std::floor(Value + 0.5));
    };
    return RGB(Channel(R), Channel(G), Channel(B));
}

TCustomLookUpItem* TDWGColorLookUp::GetItem(Integer Index) {
    if (Index < 0 || Index >= GetCount()) return nullptr;
    if (FAddByLayer && Index == 0) return ByLayerItem();
    const Integer N = Index - (FAddByLayer ? 1 : 0);
    const String Caption = QString::number(N);
    // The Id here is the colour number and not the colour value as in TColorLookUp, so Ids of the
    // two lists cannot be exchanged.
    FItem->SetStored(Caption, LoadStr(msgColour) + Caption, String(), N, true, -1);
    FItem->SetSharedGlyph(Swatch(DrawingColor(N), 16, 11));
    return FItem.get();
}

Integer TDWGColorLookUp::IndexOfId(Integer Id) {
    if (Id == -1) return FAddByLayer ? 0 : -1;
    // Numbers outside 0 to 255 have no row. Inside, the row follows directly: Id 7 is row 8 with
    // the by-layer row and row 7 without it.
    if (Id < 0 || Id > 255) return -1;
    return Id + (FAddByLayer ? 1 : 0);
}

// ---- Pens ----

IMPLEMENT_CLASS(TCustomPenLookUp, TCustomGDILookUp)

TCustomPenLookUp::TCustomPenLookUp(TComponent* AOwner) : TCustomGDILookUp(AOwner) {
    FDisplayStyle = dsCaption;
    FDrawStyle = ldsLookUpDraw;
}

TCustomLookUpItem* TCustomPenLookUp::GetItem(Integer Index) {
    if (Index < 0 || Index >= GetCount()) return nullptr;
    if (FAddByLayer && Index == 0) return ByLayerItem();
    // V is the row number without the by-layer row. The descendants' DrawLine gives it its
    // meaning, as a width or as a style.
    const Integer V = Index - (FAddByLayer ? 1 : 0);
    const String Caption = QString::number(V);
    FItem->SetStored(Caption, String(), String(), V, true, -1);
    // The caption as a picture: Arial 10, black, centred on magenta.
    TBitmap* B = ScratchBitmap();
    B->SetSize(16, 16);
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clFuchsia);
    C->FillRect(TRect(0, 0, 16, 16));
    C->Font()->SetName(QStringLiteral("Arial"));
    C->Font()->SetSize(10);
    C->Font()->SetColor(clBlack);
    // A clear brush keeps the text from painting its own background box over the fuchsia ground;
    // the solid style is put back afterwards.
    C->Brush()->SetStyle(bsClear);
    const TSize S = C->TextExtent(Caption);
    C->TextOut((16 - S.cx) / 2, (16 - S.cy) / 2, Caption);
    C->Brush()->SetStyle(bsSolid);
    FItem->SetSharedGlyph(B);
    return FItem.get();
}

void TCustomPenLookUp::MeasureItem(TControl* Control, TCanvas* Canvas, Integer& GlyphsWidth, Integer& Height,
                                   Integer& Width, Integer Index, TDisplayStyle DisplayStyle) {
    if (OnMeasureItem) {
        OnMeasureItem(Control, Canvas, DisplayStyle, Index, Width, Height, GlyphsWidth);
        return;
    }
    TCustomLookUpItem* Item = GetItem(Index);
    if (!Item) return;
    const TSize S = Canvas->TextExtent(Item->GetCaption());
    const bool ByLayer = FAddByLayer && Index == 0;
    // Sizes only grow from what the caller passes in. Ordinary rows reserve 40 beyond the text to
    // leave room for the line; the by-layer row has none and needs 10.
    Width = std::max(Width, S.cx + GlyphsWidth + (ByLayer ? 10 : 40));
    Height = std::max(Height, Integer(S.cy));
}

void TCustomPenLookUp::DrawItem(TControl* Control, TCanvas* Canvas, Integer Margin, UINT State, Integer Alignment,
                                const TRect& Rect, Integer PictureWidth, Integer Index, TDisplayStyle DisplayStyle) {
    // A handler replaces the drawing completely; not even the background is filled here.
    if (OnDrawItem) {
        OnDrawItem(Control, Canvas, DisplayStyle, Index, Margin, Rect, Alignment, State, PictureWidth);
        return;
    }
    TCustomLookUpItem* Item = GetItem(Index);
    if (!Item) return;
    Canvas->FillRect(Rect);
    const bool InPopup = LookUpPopupService() && LookUpPopupService()->IsPopupList(Control);
    const String Caption = Item->GetCaption();
    if (FAddByLayer && Index == 0) {
        const TDisplayStyle Style = InPopup ? dsCaption : DisplayStyle;
        DrawItemTextGlyph(Canvas, Margin, Rect, State, Alignment, Style == dsGlyph ? String() : Caption,
                          StyleHasGlyph(Style) ? Item->GetGlyph() : nullptr);
        return;
    }
    const Integer V = Index - (FAddByLayer ? 1 : 0);
    const bool Disabled = State & (ODS_DISABLED | ODS_GRAYED);
    const TColor Colour = Disabled ? clGrayText : Canvas->Font()->Color();
    TPen Old;
    // DrawLine changes the caller's pen, so a copy is taken now and put back at the end. The
    // caption-only return below does not touch the pen.
    Old.Assign(Canvas->Pen());
    Integer Left = Rect.Left + 5, Right = Rect.Right - 5;
    if (!InPopup) {
        // Outside the popup the style decides: caption alone, caption followed by the line, or the
        // line alone. In the popup an ordinary row shows just the line.
        if (DisplayStyle == dsCaption) {
            DrawItemTextGlyph(Canvas, Margin, Rect, State, Alignment, Caption, nullptr);
            return;
        }
        if (DisplayStyle == dsCaptionGlyph) {
            DrawItemTextGlyph(Canvas, Margin, Rect, State, 0, Caption, nullptr);
            // The line begins 5 past the caption. With a rectangle starting at 0, a margin of 2
            // and a caption 14 wide, Left is 21.
            Left = Rect.Left + Margin + Canvas->TextWidth(Caption) + 5;
        }
    }
    DrawLine(Canvas, Rect, Left, Right, V, Colour, InPopup);
    Canvas->SetPen(&Old);
}

BEGIN_CLASS(TPenWidthLookUp, TCustomPenLookUp)
    PROPERTY("AddByLayer", &TPenWidthLookUp::AddByLayer, &TPenWidthLookUp::SetAddByLayer) NODEFAULT
    PROPERTY("DisplayStyle", &TPenWidthLookUp::DisplayStyle, &TPenWidthLookUp::SetDisplayStyle) DEFAULT(dsCaption)
END_CLASS

void TPenWidthLookUp::DrawLine(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Right, Integer V,
                               TColor Colour, bool) {
    // V device pixels wide, whatever the canvas's mapping.
    const double Scale = GetDCScaleX(Canvas->Handle());
    // At least 1, so V = 0 still draws a thin line.
    const Integer Width = std::max<Integer>(1, Integer(std::lround(V * Scale)));
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetColor(Colour);
    Canvas->Pen()->SetWidth(Width);
    // A wide pen draws beyond its end points, so both ends are pulled in by half of V: for V = 6
    // by 3 on either side.
    const Integer Half = V / 2;
    const Integer Y = (Rect.Top + Rect.Bottom) / 2;
    Canvas->MoveTo(Left + Half, Y);
    Canvas->LineTo(Right - Half, Y);
}

BEGIN_CLASS(TPenStyleLookUp, TCustomPenLookUp)
    PROPERTY("AddByLayer", &TPenStyleLookUp::AddByLayer, &TPenStyleLookUp::SetAddByLayer) NODEFAULT
    PROPERTY("DisplayStyle", &TPenStyleLookUp::DisplayStyle, &TPenStyleLookUp::SetDisplayStyle) DEFAULT(dsCaption)
END_CLASS

void TPenStyleLookUp::DrawLine(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Right, Integer V,
                               TColor Colour, bool) {
    // The row number is used directly as the enum value, so the rows follow the order of
    // TPenStyle.
    Canvas->Pen()->SetStyle(TPenStyle(V));
    Canvas->Pen()->SetColor(Colour);
    // Simple GDI pens show dashes and dots only at width 1; a wider one would come out solid.
    Canvas->Pen()->SetWidth(1);
    const Integer Y = (Rect.Top + Rect.Bottom) / 2;
    Canvas->MoveTo(Left, Y);
    Canvas->LineTo(Right, Y);
}

// ---- Actions ----

BEGIN_CLASS(TActionContainer, TComponent)
    PROPERTY("Action", &TActionContainer::Action, &TActionContainer::SetAction)
END_CLASS

TActionContainer::~TActionContainer() {
    // Leaves the list first, so FContainers never keeps a pointer to a destroyed container.
    if (FLookUp) FLookUp->Leave(this);
}

void TActionContainer::SetAction(TCustomAction* Value) {
    if (FAction == Value) return;
    if (FAction) FAction->RemoveFreeNotification(this);
    FAction = Value;
    // Asks to be told when the action is freed; Notification then sets FAction to null.
    if (FAction) FAction->FreeNotification(this);
    if (FLookUp) FLookUp->ItemsChanged();
}

void TActionContainer::SetLookUp(TActionsLookUp* Value) {
    // This test also prevents duplicates, since Join adds the container without looking whether it
    // is already there.
    if (FLookUp == Value) return;
    if (FLookUp) FLookUp->Leave(this);
    if (Value) Value->Join(this);
}

TComponent* TActionContainer::GetParentComponent() const { return FLookUp; }

void TActionContainer::SetParentComponent(TComponent* Value) {
    // A parent of another type, or null, is ignored and leaves the present list in place.
    if (auto* L = dynamic_cast<TActionsLookUp*>(Value)) SetLookUp(L);
}

void TActionContainer::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    if (auto* L = dynamic_cast<TActionsLookUp*>(Reader->Parent())) SetLookUp(L);
}

void TActionContainer::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAction) FAction = nullptr;
}

BEGIN_CLASS(TActionsLookUp, TCustomLookUp2)
    PROPERTY("DisplayStyle", &TActionsLookUp::DisplayStyle, &TActionsLookUp::SetDisplayStyle) DEFAULT(dsCaptionGlyph)
END_CLASS

TActionsLookUp::~TActionsLookUp() { ClearItems(); }

void TActionsLookUp::Join(TActionContainer* C) {
    C->FLookUp = this;
    FContainers.push_back(C);
    C->FreeNotification(this);
    ItemsChanged();
}

void TActionsLookUp::Leave(TActionContainer* C) {
    // A container that belongs elsewhere is left alone, so a repeated call does no harm.
    if (C->FLookUp != this) return;
    C->FLookUp = nullptr;
    std::erase(FContainers, C);
    C->RemoveFreeNotification(this);
    ItemsChanged();
}

void TActionsLookUp::ClearItems() {
    while (!FContainers.empty()) {
        TActionContainer* C = FContainers.back();
        // Leaving before the release clears FLookUp, so the container's destructor does not call
        // back into this list. Leave also shortens the vector, which is what ends the loop.
        Leave(C);
        FreeObject(C);
    }
}

void TActionsLookUp::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    auto It = std::find(FContainers.begin(), FContainers.end(), AComponent);
    // Reached when a container is being freed while still listed. Its back pointer is cleared so
    // that it does not try to leave later, and no change is announced while the list itself is
    // being destroyed.
    if (It != FContainers.end()) {
        (*It)->FLookUp = nullptr;
        FContainers.erase(It);
        if (!IsDestroying()) ItemsChanged();
    }
}

void TActionsLookUp::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TActionContainer* C : FContainers)
        if (C->Owner() == Root) Proc(C);
}

TCustomLookUpItem* TActionsLookUp::GetItem(Integer Index) {
    if (Index < 0 || Index >= GetCount()) return nullptr;
    TActionContainer* C = FContainers[std::size_t(Index)];
    TCustomAction* A = C->Action();
    // The item still carries the picture of the row read before, so it is cleared first.
    FItem->SetSharedGlyph(nullptr);
    if (!A) {
        // A container without an action still takes up a blank, disabled row, which keeps row
        // numbers equal to positions in FContainers.
        FItem->SetStored(String(), String(), String(), -2147483647, false, -1);
        C->FEnabled = false;
        return FItem.get();
    }
    // Update may change caption, hint and state, so it runs before they are read. At design time
    // it is skipped and the row counts as enabled.
    if (!IsDesigning()) A->Update();
    // An invisible action is shown disabled and not dropped, because ExecuteItem finds the action
    // by the same row number.
    const bool Enabled = IsDesigning() || (A->Enabled() && A->Visible());
    C->FEnabled = Enabled;
    FItem->SetStored(A->Caption(), A->Hint(), String(), -2147483647, Enabled, -1);
    TCustomImageList* Images = A->ActionList() ? A->ActionList()->Images() : nullptr;
    // The index is checked against the image list, as an action may have no image or one beyond
    // the end; the row then has no picture.
    if (Images && A->ImageIndex() >= 0 && A->ImageIndex() < Images->Count())
        FItem->SetSharedGlyph(GetImageListBitmap(Images, A->ImageIndex()));
    return FItem.get();
}

void TActionsLookUp::ExecuteItem(Integer Index) {
    if (Index < 0 || Index >= GetCount()) return;
    if (TCustomAction* A = FContainers[std::size_t(Index)]->Action()) A->Execute();
}
