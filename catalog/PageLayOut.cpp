#include "PageLayOut.h"

#include "platform/core/Reflection.h"

namespace {
constexpr double EmptyDouble = -1e17;
}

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

TPageLayOut::TPageLayOut(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FWaterMarkFont(std::make_unique<TFont>()) {
    SetDefaults();
}

TPageLayOut::~TPageLayOut() = default;

void TPageLayOut::SetDefaults() {
    FMargL = FMargR = FMargT = FMargB = 2.0;
    FGutter = 0.0;
    PenWidth = 0;
    PaperSource = 1;
    PaperSize = 9;
    Orientation = 1;
    FPrinterIndex = -1;
    // The print font: Courier New, 10 points, bold, eastern European.
    FFont->SetName(QStringLiteral("Courier New"));
    FFont->SetSize(10);
    FFont->SetStyle(TFontStyles{fsBold});
    FFont->SetCharset(238);
    PrintPageNumber = PrintHeader = PrintFooter = true;
    StartPageNo = 1;
}

void TPageLayOut::SetMargin(double& Margin, double Value) {
    if (Value != EmptyDouble) Margin = Value;
}
