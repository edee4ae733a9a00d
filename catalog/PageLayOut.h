#pragma once
// The page layout of printouts: printer, paper size and source, orientation, margins, pen width, fonts,
// watermark, header, footer and page numbers. The system module owns the application's shared one
// (PLO_Print); print jobs and previews read their page from one. The page geometry measured from the
// printer comes with the printing library.
#include "platform/core/Component.h"
#include "platform/graphics/Graphics.h"

#include <memory>

class TPageLayOut : public TComponent {
    DECLARE_CLASS(TPageLayOut, TComponent)
public:
    explicit TPageLayOut(TComponent* AOwner);
    ~TPageLayOut() override;
    // Printer -1, paper source 1, paper size 9 (A4), portrait, margins 2 cm, no gutter, pen width 0,
    // the print font, page numbers, header and footer on, first page 1. Watermark left as it is.
    virtual void SetDefaults();

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TFont* WaterMarkFont() const { return FWaterMarkFont.get(); }
    void SetWaterMarkFont(TFont* Value) { FWaterMarkFont->Assign(Value); }
    Integer PrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(Integer Value) { FPrinterIndex = Value < -1 ? -1 : Value; }
    // The empty double (-1e17) leaves a margin as it is.
    void SetMargL(double Value) { SetMargin(FMargL, Value); }
    void SetMargR(double Value) { SetMargin(FMargR, Value); }
    void SetMargT(double Value) { SetMargin(FMargT, Value); }
    void SetMargB(double Value) { SetMargin(FMargB, Value); }
    void SetGutter(double Value) { SetMargin(FGutter, Value); }

    Integer PaperSource = 1;
    Integer PaperSize = 9;
    Integer Orientation = 1;  // 1 portrait, 2 landscape
    double FMargL = 2.0, FMargR = 2.0, FMargT = 2.0, FMargB = 2.0, FGutter = 0.0;
    Integer PenWidth = 0;
    String WaterMark;
    bool PrintPageNumber = true;
    bool PrintHeader = true;
    bool PrintFooter = true;
    Integer StartPageNo = 1;

private:
    static void SetMargin(double& Margin, double Value);
    std::unique_ptr<TFont> FFont, FWaterMarkFont;
    Integer FPrinterIndex = -1;
};
