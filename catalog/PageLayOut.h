#pragma once
// TPageLayOut: the sheet a printout goes on (printer, paper, bin, orientation, margins and gutter,
// frame pen, fonts, watermark, header, footer and page-number switches) and the page geometry measured
// from the printer. Margins and gutter are centimetres; the geometry is tenths of a millimetre. The
// system module owns the application's shared one (PLO_Print); print jobs, previews and plot layouts
// read their page from one.
#include "objects/tools/Tools.h"
#include "platform/core/Component.h"
#include "catalog/PrintDevice.h"
#include "platform/graphics/Graphics.h"

#include <memory>

class TFont;

class TPageLayOut : public TComponent {
    DECLARE_CLASS(TPageLayOut, TComponent)
public:
    explicit TPageLayOut(TComponent* AOwner);
    ~TPageLayOut() override;

    // Every geometry field empty, margins 2 cm, no gutter, pen 0, bin 1, A4 (9), portrait, the default
    // printer, the default print font, header, footer and page numbers on, first page number 1. The
    // watermark and its font stay.
    virtual void SetDefaults();
    // Measures the page on the printer again (nothing while the printer prints).
    virtual void Update();

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TFont* WaterMarkFont() const { return FWaterMarkFont.get(); }
    void SetWaterMarkFont(TFont* Value);
    Integer PrinterIndex() const { return FPrinterIndex; }
    // An index below -1 or past the printer list becomes -1; then Update.
    void SetPrinterIndex(Integer Value);
    Integer PaperSource = 1;
    Integer PaperSize = 9;
    Integer Orientation = 1;
    // The stored margins (published; the settings record binds them).
    double FMargL = 2.0, FMargR = 2.0, FMargT = 2.0, FMargB = 2.0, FGutter = 0.0;
    double MargL() const { return FMargL; }
    double MargR() const { return FMargR; }
    double MargT() const { return FMargT; }
    double MargB() const { return FMargB; }
    double Gutter() const { return FGutter; }
    // The empty value (EmptyFloat) is ignored; anything else is stored as given.
    void SetMargL(double Value);
    void SetMargR(double Value);
    void SetMargT(double Value);
    void SetMargB(double Value);
    void SetGutter(double Value);
    Integer PenWidth = 0;
    String WaterMark;
    bool PrintPageNumber = true;
    bool PrintHeader = true;
    bool PrintFooter = true;
    Integer StartPageNo = 1;

    // Page geometry, EmptyInt until the first Update.
    Integer PageWidth = EmptyInt, PageHeight = EmptyInt;
    Integer PrintWidth = EmptyInt, PrintHeight = EmptyInt;
    Integer OffsetX = EmptyInt, OffsetY = EmptyInt;
    Integer RightOffset() const { return PageWidth - PrintWidth - OffsetX; }
    Integer BottomOffset() const { return PageHeight - PrintHeight - OffsetY; }
    // The last Update found the paper or bin refused by the printer and took A4 from bin 1 instead.
    bool PaperRefused = false;

private:
    void SetGeometryEmpty();
    std::unique_ptr<TFont> FFont, FWaterMarkFont;
    Integer FPrinterIndex = -1;
};

// ---- Unit procedures ----
// Selects printer Index unless it is current or Index is -1 (then the current printer stays).
void SetCurrentPrinter(Integer Index);
// Orientation, paper and bin into the current printer's settings; nothing while it prints.
void ApplyPrinterDeviceMode(Integer Orientation, Integer PaperSize, Integer PaperSource);
// EPrinter 20090 when the current printer cannot be opened.
void CheckPrinterHandle();
// Sheet size and printable-area offsets in tenths of a millimetre.
TPoint GetPhysicalPageSize(const TDeviceCaps& C);
TPoint GetPhysicalOffsets(const TDeviceCaps& C);
double DotsPerTenthMmX(const TDeviceCaps& C);
double DotsPerTenthMmY(const TDeviceCaps& C);
double DotsPerTenthMmX(HDC Dc);
double DotsPerTenthMmY(HDC Dc);
// Nearest integer, halves to the even neighbour (this subsystem's conversions).
Integer RoundEven(double Value);
