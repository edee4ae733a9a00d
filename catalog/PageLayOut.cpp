/*
 * Holds the settings of a printout's page and measures that page on the current printer. Setters
 * and SetDefaults only store values, except SetPrinterIndex, which goes on to Update. Update
 * writes orientation, paper and bin to the device from PrintDevice(), reads its capabilities back,
 * converts dots to tenths of a millimetre and raises margins that reach into the unprintable edge.
 * The geometry is therefore valid only after an Update that ran to its end.
 */
#include "catalog/PageLayOut.h"

#include "objects/tools/Messages.h"
#include "platform/core/Reflection.h"
#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

BEGIN_CLASS(TPageLayOut, TComponent)
    PROPERTY("Font", &TPageLayOut::Font, &TPageLayOut::SetFont)
    PROPERTY("WaterMarkFont", &TPageLayOut::WaterMarkFont, &TPageLayOut::SetWaterMarkFont)
    PROPERTY("PrinterIndex", &TPageLayOut::PrinterIndex, &TPageLayOut::SetPrinterIndex) DEFAULT(-1)
    PROPERTY("PaperSource", &TPageLayOut::PaperSource, &TPageLayOut::PaperSource) DEFAULT(1)
    PROPERTY("PaperSize", &TPageLayOut::PaperSize, &TPageLayOut::PaperSize) DEFAULT(9)
    PROPERTY("Orientation", &TPageLayOut::Orientation, &TPageLayOut::Orientation) DEFAULT(1)
    PROPERTY("MargL", &TPageLayOut::FMargL, &TPageLayOut::SetMargL)
    PROPERTY("MargR", &TPageLayOut::FMargR, &TPageLayOut::SetMargR)
    PROPERTY("MargT", &TPageLayOut::FMargT, &TPageLayOut::SetMargT)
    PROPERTY("MargB", &TPageLayOut::FMargB, &TPageLayOut::SetMargB)
    PROPERTY("Gutter", &TPageLayOut::FGutter, &TPageLayOut::SetGutter)
    PROPERTY("PenWidth", &TPageLayOut::PenWidth, &TPageLayOut::PenWidth) DEFAULT(0)
    PROPERTY("WaterMark", &TPageLayOut::WaterMark, &TPageLayOut::WaterMark)
    PROPERTY("PrintPageNumber", &TPageLayOut::PrintPageNumber, &TPageLayOut::PrintPageNumber) DEFAULT(true)
    PROPERTY("PrintHeader", &TPageLayOut::PrintHeader, &TPageLayOut::PrintHeader) DEFAULT(true)
    PROPERTY("PrintFooter", &TPageLayOut::PrintFooter, &TPageLayOut::PrintFooter) DEFAULT(true)
    PROPERTY("StartPageNo", &TPageLayOut::StartPageNo, &TPageLayOut::StartPageNo) DEFAULT(1)
END_CLASS

Integer RoundEven(double Value) { return Integer(std::nearbyint(Value)); }

// An inch is 254 tenths of a millimetre, so 600 dots per inch give about 2.362 dots per tenth.
double DotsPerTenthMmX(const TDeviceCaps& C) { return C.LogPixelsX / 254.0; }
double DotsPerTenthMmY(const TDeviceCaps& C) { return C.LogPixelsY / 254.0; }
double DotsPerTenthMmX(HDC Dc) { return GetDeviceCaps(Dc, LOGPIXELSX) / 254.0; }
double DotsPerTenthMmY(HDC Dc) { return GetDeviceCaps(Dc, LOGPIXELSY) / 254.0; }

TPoint GetPhysicalPageSize(const TDeviceCaps& C) {
    // Capabilities of a printer that could not be opened have zero resolution; the zero size
    // returned here avoids a division by zero and makes Update fall back to A4.
    if (C.LogPixelsX <= 0 || C.LogPixelsY <= 0) return TPoint(0, 0);
    // At 600 dots per inch a width of 4961 dots gives 2100.16, rounded to 2100, which is 210 mm.
    return TPoint(RoundEven(C.PhysicalWidth / DotsPerTenthMmX(C)), RoundEven(C.PhysicalHeight / DotsPerTenthMmY(C)));
}

TPoint GetPhysicalOffsets(const TDeviceCaps& C) {
    if (C.LogPixelsX <= 0 || C.LogPixelsY <= 0) return TPoint(0, 0);
    return TPoint(RoundEven(C.PhysicalOffsetX / DotsPerTenthMmX(C)), RoundEven(C.PhysicalOffsetY / DotsPerTenthMmY(C)));
}

void SetCurrentPrinter(Integer Index) {
    TPrintDevice& D = PrintDevice();
    if (Index == -1 || Index == D.PrinterIndex()) return;
    D.SetPrinterIndex(Index);
}

void ApplyPrinterDeviceMode(Integer Orientation, Integer PaperSize, Integer PaperSource) {
    TPrintDevice& D = PrintDevice();
    if (D.Printing()) return;
    D.ApplyDeviceMode(Orientation, PaperSize, PaperSource);
}

void CheckPrinterHandle() {
    TPrintDevice& D = PrintDevice();
    if (!D.Handle()) throw EPrinter(LoadMessageText(20090, {D.PrinterName()}));
}

TPageLayOut::TPageLayOut(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FWaterMarkFont(std::make_unique<TFont>()) {
    // Needs the print font to exist already, since SetDefaults writes into it.
    SetDefaults();
}

TPageLayOut::~TPageLayOut() = default;

void TPageLayOut::SetGeometryEmpty() {
    PageWidth = PageHeight = PrintWidth = PrintHeight = OffsetX = OffsetY = EmptyInt;
}

void TPageLayOut::SetDefaults() {
    SetGeometryEmpty();
    FMargL = FMargR = FMargT = FMargB = 2.0;
    FGutter = 0.0;
    PenWidth = 0;
    PaperSource = 1;
    PaperSize = 9;
    Orientation = 1;
    // Set directly, because SetPrinterIndex would call Update and measure the page at once.
    FPrinterIndex = -1;
    // The print font: Courier New, 10 points, bold, eastern European.
    FFont->SetName(QStringLiteral("Courier New"));
    FFont->SetSize(10);
    FFont->SetStyle(TFontStyles{fsBold});
    FFont->SetCharset(238);
    PrintPageNumber = PrintHeader = PrintFooter = true;
    StartPageNo = 1;
}

// The value is assigned into the layout's own font, so a pointer taken from Font() stays valid.
void TPageLayOut::SetFont(TFont* Value) { FFont->Assign(Value); }
void TPageLayOut::SetWaterMarkFont(TFont* Value) { FWaterMarkFont->Assign(Value); }

void TPageLayOut::SetPrinterIndex(Integer Value) {
    // Compared before the range check: the same index does not measure again, but a bad index
    // does, even when -1 was already stored.
    if (Value == FPrinterIndex) return;
    if (Value < -1 || Value >= Integer(PrintDevice().Printers().size())) Value = -1;
    FPrinterIndex = Value;
    Update();
}

// A margin smaller than the printer allows is accepted here and raised by the next Update.
void TPageLayOut::SetMargL(double Value) { if (Value != EmptyFloat) FMargL = Value; }
void TPageLayOut::SetMargR(double Value) { if (Value != EmptyFloat) FMargR = Value; }
void TPageLayOut::SetMargT(double Value) { if (Value != EmptyFloat) FMargT = Value; }
void TPageLayOut::SetMargB(double Value) { if (Value != EmptyFloat) FMargB = Value; }
void TPageLayOut::SetGutter(double Value) { if (Value != EmptyFloat) FGutter = Value; }

void TPageLayOut::Update() {
    TPrintDevice& D = PrintDevice();
    // While a document prints, the old geometry stays as it is.
    if (D.Printing()) return;
    if (!D.TryInformation()) {
        // When the current printer cannot be opened, the default printer gets one try before
        // EPrinter is thrown.
        D.SetPrinterIndex(-1);
        if (!D.TryInformation()) throw EPrinter(LoadMessageText(20090, {D.PrinterName()}));
    }
    // Must come before Caps, because the sheet size and the offsets depend on the orientation and
    // paper just written.
    ApplyPrinterDeviceMode(Orientation, PaperSize, PaperSource);
    CheckPrinterHandle();
    TDeviceCaps C = D.Caps();
    TPoint Sheet = GetPhysicalPageSize(C);
    PaperRefused = false;
    // A sheet under two tenths of a millimetre either way counts as no sheet; this includes the
    // (0, 0) of missing capabilities.
    if (Sheet.X < 2 || Sheet.Y < 2) {
        // The printer refused the paper or the bin: only those fall back (A4 from the first bin); the
        // margins, the printer, the fonts and the switches are the user's and stay. The user is told.
        const Integer WasSize = PaperSize, WasSource = PaperSource;
        PaperSize = 9;
        PaperSource = 1;
        ApplyPrinterDeviceMode(Orientation, PaperSize, PaperSource);
        // The capabilities must be read again, as the first ones belong to the refused paper; the
        // offsets below come from them too.
        C = D.Caps();
        Sheet = GetPhysicalPageSize(C);
        PaperRefused = true;
        MessageBoxById(WarningTitleId, 20091, MB_OK | MB_ICONWARNING, {D.PrinterName(), WasSize, WasSource});
    }
    const TPoint Offsets = GetPhysicalOffsets(C);
    PageWidth = Sheet.X;
    PageHeight = Sheet.Y;
    OffsetX = Offsets.X;
    OffsetY = Offsets.Y;
    // HorzSize and VertSize are whole millimetres, so ten times them is tenths of a millimetre.
    PrintWidth = C.HorzSize * 10;
    PrintHeight = C.VertSize * 10;
    // Offsets are tenths of a millimetre and margins centimetres, hence the 100: an offset of 42
    // raises a margin of 0.2 to 0.42 and leaves 2.0 alone. Margins only grow here, so a raised one
    // stays after a change to a printer with a narrower edge.
    FMargL = std::max(FMargL, OffsetX / 100.0);
    // RightOffset is worked out from the fields set above, so they must come first: 2100 - 2010 -
    // 42 leaves 48, or 0.48 cm.
    FMargR = std::max(FMargR, RightOffset() / 100.0);
    FMargT = std::max(FMargT, OffsetY / 100.0);
    FMargB = std::max(FMargB, BottomOffset() / 100.0);
}
