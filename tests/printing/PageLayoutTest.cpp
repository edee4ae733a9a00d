// The page layout's geometry on the PDF printer and on a printer with unprintable bands.
#include "PrintTestSupport.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/system/MessageBox.h"
#include "catalog/PageLayOut.h"

#include <gtest/gtest.h>

namespace {

// Checks how a page layout turns paper, orientation, margins and printer into page geometry. The
// tests set fields on a TPageLayOut, call Update, which asks the current print device, and compare
// the result as one TGeometry. A TPrintDeviceScope puts a TRecordingPrinter in place of the PDF
// printer while it lives, so it has to outlast the measuring. Lengths in the geometry are tenths
// of a millimetre, margins are centimetres: a band of 42 is a margin of 0.42.
struct TGeometry {
    Integer PageWidth, PageHeight, PrintWidth, PrintHeight, OffsetX, OffsetY;
    bool operator==(const TGeometry&) const = default;
};
TGeometry GeometryOf(const TPageLayOut& L) {
    return {L.PageWidth, L.PageHeight, L.PrintWidth, L.PrintHeight, L.OffsetX, L.OffsetY};
}
// Lets a failed EXPECT_EQ print the two geometries readably; it stands in the namespace of
// TGeometry so that gtest finds it by argument lookup.
std::ostream& operator<<(std::ostream& O, const TGeometry& G) {
    return O << G.PageWidth << "x" << G.PageHeight << " print " << G.PrintWidth << "x" << G.PrintHeight << " at "
             << G.OffsetX << "," << G.OffsetY;
}

void SetMargins(TPageLayOut& L, double V) {
    L.SetMargL(V);
    L.SetMargR(V);
    L.SetMargT(V);
    L.SetMargB(V);
}

// The page fields stay EmptyInt until something measures: making a layout does not ask the
// printer.
TEST(PageLayOut, StartsWithTheDefaultsAndAnEmptyGeometry) {
    TPageLayOut L(nullptr);
    EXPECT_EQ(L.PrinterIndex(), -1);
    EXPECT_EQ(L.PaperSize, 9);
    EXPECT_EQ(L.PaperSource, 1);
    EXPECT_EQ(L.Orientation, 1);
    EXPECT_EQ(L.MargL(), 2.0);
    EXPECT_EQ(L.MargB(), 2.0);
    EXPECT_EQ(L.Gutter(), 0.0);
    EXPECT_EQ(L.PageWidth, EmptyInt);
    EXPECT_EQ(L.OffsetY, EmptyInt);
    EXPECT_EQ(L.Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(L.Font()->Size(), 10);
    EXPECT_TRUE(L.PrintHeader && L.PrintFooter && L.PrintPageNumber);
    EXPECT_EQ(L.StartPageNo, 1);
}

// Sheets of the PDF printer (whole sheet printable) and of a printer with bands of 4.2, 3, 4.8 and 6 mm.
struct TGeometryCase {
    const char* Name;
    bool Recording;
    Integer Paper, Orientation;
    // Given to all four sides before Update; the last four fields are what each side must hold
    // afterwards.
    double Margin;
    TGeometry Expected;
    double MargL, MargT, MargR, MargB;
};

// Update raises a margin smaller than its band and leaves a larger one. With 0.4 on the banded
// printer, left becomes 0.42, right 0.48 and bottom 0.6, while top stays 0.4, above its 0.3. The
// printable width is 2100 - 42 - 48 = 2010. The bands keep their sides in landscape: the height is
// 1480 - 30 - 60 = 1390.
TEST(PageLayOut, MeasuresThePageAndRaisesMarginsToTheBands) {
    const TGeometryCase Cases[] = {
        {"pdf A4", false, 9, 1, 0.3, {2100, 2970, 2100, 2970, 0, 0}, 0.3, 0.3, 0.3, 0.3},
        {"pdf A4 landscape", false, 9, 2, 2.0, {2970, 2100, 2970, 2100, 0, 0}, 2.0, 2.0, 2.0, 2.0},
        {"pdf A3", false, 8, 1, 1.0, {2970, 4200, 2970, 4200, 0, 0}, 1.0, 1.0, 1.0, 1.0},
        {"bands, margins 0.3", true, 9, 1, 0.3, {2100, 2970, 2010, 2880, 42, 30}, 0.42, 0.3, 0.48, 0.6},
        {"bands, margins 2.5", true, 9, 1, 2.5, {2100, 2970, 2010, 2880, 42, 30}, 2.5, 2.5, 2.5, 2.5},
        {"bands, margins exactly the bands", true, 9, 1, 0.0, {2100, 2970, 2010, 2880, 42, 30}, 0.42, 0.3, 0.48, 0.6},
        {"bands, A5 landscape", true, 11, 2, 0.4, {2100, 1480, 2010, 1390, 42, 30}, 0.42, 0.4, 0.48, 0.6},
    };
    TRecordingPrinter Rec;
    Rec.BandL = 42, Rec.BandT = 30, Rec.BandR = 48, Rec.BandB = 60;
    for (const TGeometryCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Made anew for each case, so that a recording case does not leave its printer to the next
        // one. Declared before the layout, it is destroyed after it.
        std::unique_ptr<TPrintDeviceScope> Scope;
        if (C.Recording) Scope = std::make_unique<TPrintDeviceScope>(&Rec);
        TPageLayOut L(nullptr);
        L.PaperSize = C.Paper;
        L.Orientation = C.Orientation;
        SetMargins(L, C.Margin);
        L.Update();
        EXPECT_EQ(GeometryOf(L), C.Expected);
        EXPECT_DOUBLE_EQ(L.MargL(), C.MargL);
        EXPECT_DOUBLE_EQ(L.MargT(), C.MargT);
        EXPECT_DOUBLE_EQ(L.MargR(), C.MargR);
        EXPECT_DOUBLE_EQ(L.MargB(), C.MargB);
        EXPECT_FALSE(L.PaperRefused);
        // Measuring again gives the same page and margins.
        L.Update();
        EXPECT_EQ(GeometryOf(L), C.Expected);
        EXPECT_DOUBLE_EQ(L.MargL(), C.MargL);
        EXPECT_DOUBLE_EQ(L.MargB(), C.MargB);
    }
}

TEST(PageLayOut, PrinterIndexOutsideTheListIsTheDefaultPrinter) {
    TRecordingPrinter Rec;
    TPrintDeviceScope Scope(&Rec);
    struct {
        Integer Set, Stored;
    } const Cases[] = {{-2, -1}, {3, -1}, {2, 2}, {0, 0}, {-1, -1}, {100, -1}};
    for (const auto& C : Cases) {
        TPageLayOut L(nullptr);
        // A valid index first, so that a stored -1 comes from the call under test and not from the
        // starting value.
        L.SetPrinterIndex(1);
        L.SetPrinterIndex(C.Set);
        EXPECT_EQ(L.PrinterIndex(), C.Stored) << C.Set;
    }
    // Setting a printer measures at once.
    TPageLayOut L(nullptr);
    L.SetPrinterIndex(2);
    EXPECT_EQ(L.PageWidth, 2100);
    // On the PDF printer (one printer), 1 is the count.
    TPrintDeviceScope Pdf(nullptr);
    // The inner scope with a null device hides the recording printer until the test ends.
    TPageLayOut P(nullptr);
    P.SetPrinterIndex(1);
    EXPECT_EQ(P.PrinterIndex(), -1);
    P.SetPrinterIndex(0);
    EXPECT_EQ(P.PrinterIndex(), 0);
}

TEST(PageLayOut, EmptyMarginIsIgnoredOthersAreStoredAsGiven) {
    TPageLayOut L(nullptr);
    L.SetMargT(1.5);
    L.SetMargT(EmptyFloat);
    EXPECT_EQ(L.MargT(), 1.5);
    L.SetGutter(EmptyFloat);
    EXPECT_EQ(L.Gutter(), 0.0);
    L.SetMargL(-3.0);  // no range test
    EXPECT_EQ(L.MargL(), -3.0);
    L.SetGutter(1.0);
    EXPECT_EQ(L.Gutter(), 1.0);
}

// The first Update raises the margins to the bands, so they are set to 0.1 again before the
// second: still finding 0.1 shows that the call did no raising. Once printing is over, the same
// fields give A3 landscape, 4200 - 90 = 4110 wide inside the bands.
TEST(PageLayOut, UpdateDoesNothingWhilePrinting) {
    TRecordingPrinter Rec;
    Rec.BandL = 42, Rec.BandT = 30, Rec.BandR = 48, Rec.BandB = 60;
    TPrintDeviceScope Scope(&Rec);
    TPageLayOut L(nullptr);
    SetMargins(L, 0.1);
    L.Update();
    const TGeometry Before = GeometryOf(L);
    Rec.PrintingNow = true;
    L.PaperSize = 8;
    L.Orientation = 2;
    SetMargins(L, 0.1);
    L.Update();
    EXPECT_EQ(GeometryOf(L), Before);
    EXPECT_EQ(L.MargL(), 0.1);
    EXPECT_EQ(Rec.Paper, 9);  // the device settings were not touched either
    Rec.PrintingNow = false;
    L.Update();
    EXPECT_EQ(GeometryOf(L), (TGeometry{4200, 2970, 4110, 2880, 42, 30}));
}

// Only the paper and the bin go back to their defaults. The expected page is A4 turned, 2970 by
// 2100, because orientation 2 is kept, and the margins of 3.1 stand because this printer has no
// bands.
TEST(PageLayOut, RefusedPaperKeepsTheRestOfTheLayoutAndTellsTheUser) {
    TRecordingPrinter Rec;
    Rec.RefusedPapers = {8};
    TPrintDeviceScope Scope(&Rec);
    TMessageBoxTestSink Boxes;
    TPageLayOut L(nullptr);
    L.SetPrinterIndex(1);
    SetMargins(L, 3.1);
    L.SetGutter(0.5);
    L.PenWidth = 2;
    L.PrintHeader = false;
    L.StartPageNo = 7;
    L.Orientation = 2;
    L.Font()->SetSize(14);
    L.PaperSize = 8;
    L.PaperSource = 1;
    // Only the boxes of the Update below are to be counted.
    Boxes.Clear();
    SetCurrentPrinter(L.PrinterIndex());  // as every caller does before measuring
    L.Update();
    EXPECT_TRUE(L.PaperRefused);
    EXPECT_EQ(L.PaperSize, 9);
    EXPECT_EQ(GeometryOf(L), (TGeometry{2970, 2100, 2970, 2100, 0, 0}));
    EXPECT_EQ(L.PrinterIndex(), 1);
    EXPECT_EQ(L.MargL(), 3.1);
    EXPECT_EQ(L.MargB(), 3.1);
    EXPECT_EQ(L.Gutter(), 0.5);
    EXPECT_EQ(L.PenWidth, 2);
    EXPECT_FALSE(L.PrintHeader);
    EXPECT_EQ(L.StartPageNo, 7);
    EXPECT_EQ(L.Orientation, 2);
    EXPECT_EQ(L.Font()->Size(), 14);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("Rec B"))) << Boxes.Last().Text.toStdString();
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("(8)")));
    // A refused bin the same way.
    Rec.RefusedSources = {4};
    // Paper 11 is not refused, yet it goes back to 9 together with the refused bin.
    L.PaperSize = 11;
    L.PaperSource = 4;
    Boxes.Clear();
    L.Update();
    EXPECT_EQ(L.PaperSource, 1);
    EXPECT_EQ(L.PaperSize, 9);
    EXPECT_EQ(Boxes.Count(), 1);
    // An accepted paper tells nothing.
    L.PaperSize = 11;
    Boxes.Clear();
    L.Update();
    EXPECT_FALSE(L.PaperRefused);
    EXPECT_EQ(Boxes.Count(), 0);
    // A5 is 2100 wide here because the layout is still landscape; the fallback A4 would give 2970.
    EXPECT_EQ(L.PageWidth, 2100);
}

TEST(PageLayOut, PrinterThatFailsToOpenFallsBackToTheDefault) {
    TRecordingPrinter Rec;
    Rec.BrokenPrinters = {2};
    TPrintDeviceScope Scope(&Rec);
    TPageLayOut L(nullptr);
    // Set on the device, past the layout, whose own index stays -1.
    Rec.Index = 2;
    L.Update();
    EXPECT_EQ(Rec.Index, -1);
    EXPECT_EQ(L.PageWidth, 2100);
    // When even the default fails: 20090 with the printer's name.
    Rec.BrokenPrinters = {-1, 2};
    Rec.Index = 2;
    try {
        L.Update();
        // Reached only when Update does not throw; without it a missing error would pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Wybrano niewłaściwą drukarkę 'Rec A' lub w systemie nie zainstalowano żadnej drukarki."));
    }
}

// Each axis must use its own resolution, hence two different ones: 4961 * 254 / 600 = 2100.2 and
// 3508 * 254 / 300 = 2970.1. The offsets 41.91 and 42.33 both round to 42.
TEST(PageLayOut, PhysicalMeasuresRoundToTenthsOfAMillimetre) {
    TDeviceCaps C;
    C.LogPixelsX = 600;
    C.LogPixelsY = 300;
    C.PhysicalWidth = 4961;  // A4 at 600 dpi
    C.PhysicalHeight = 3508;
    C.PhysicalOffsetX = 99;  // 4.191 mm
    C.PhysicalOffsetY = 50;
    EXPECT_EQ(GetPhysicalPageSize(C), TPoint(2100, 2970));
    EXPECT_EQ(GetPhysicalOffsets(C), TPoint(42, 42));
    EXPECT_DOUBLE_EQ(DotsPerTenthMmX(C), 600 / 254.0);
    // Halves go to the even neighbour, so 2.5 falls and 3.5 rises.
    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(3.5), 4);
    EXPECT_EQ(RoundEven(-2.5), -2);
}

}  // namespace
