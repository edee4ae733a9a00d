// Generated lookups: fonts, printers with papers and bins (over a fake printer list), numbers, colours,
// drawing colours, pens and actions; and how lookups measure and draw their items.
#include "components/GeneratedLookUps.h"

#include "platform/graphics/Colors.h"
#include "platform/graphics/GdiTypes.h"
#include "platform/printing/Printer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Checks lookups whose rows are computed rather than entered by hand: their count, Ids, captions,
// hints and glyphs, and how they draw. Most tests set a few properties, read the rows back and
// compare, often through Captions, which walks a whole list. The fixture puts a fake printer list
// behind the global printer access, so the printer, paper and bin rows depend on nothing
// installed; the last test uses the platform's list instead. Options such as the by-layer row add
// a row at the top and shift the rest by one, which explains many of the indexes. This helper
// converts Qt text for readable failures.
std::string U(const QString& S) { return S.toStdString(); }

// Printer list whose answers and failures are set by the test. Names and numbers are kept in
// separate lists, so a test can also make their lengths disagree.
class TFakePrinters : public TPrinterList {
public:
    QStringList Names;
    QStringList Papers, Bins;
    std::vector<Word> PaperNumbers, BinNumbers;
    std::vector<Integer> CurrentCalls;
    // Fails only the choice of a real printer; going back to index -1 still works.
    bool FailPrinter = false;
    bool FailAll = false;
    QStringList Printers() override {
        if (FailAll) throw Exception(QStringLiteral("spooler down"));
        return Names;
    }
    void SetCurrentPrinter(Integer Index) override {
        // Recorded before the possible throw, so refused attempts are in the log too.
        CurrentCalls.push_back(Index);
        if (FailPrinter && Index >= 0) throw Exception(QStringLiteral("no such printer"));
    }
    QStringList PaperNames() override {
        if (FailAll) throw Exception(QStringLiteral("driver"));
        return Papers;
    }
    std::vector<Word> PaperIds() override { return PaperNumbers; }
    QStringList BinNames() override { return Bins; }
    std::vector<Word> BinIds() override { return BinNumbers; }
};

class GeneratedLookUps : public testing::Test {
protected:
    // Only the address is handed over, so Fake has to stay alive as long as it is installed.
    void SetUp() override { SetPrinterList(&Fake); }
    // Takes the fake out before the fixture destroys it, and resets NoPrinter, a global that the
    // printer test leaves true.
    void TearDown() override {
        SetPrinterList(nullptr);
        NoPrinter = false;
    }
    TFakePrinters Fake;
};

// Reads every caption in row order. For lists that make their rows on demand, this is also what
// gets them built.
QStringList Captions(TCustomLookUp* L) {
    QStringList R;
    for (Integer I = 0; I < L->GetCount(); ++I) R.append(L->GetItem(I)->GetCaption());
    return R;
}
}  // namespace

TEST_F(GeneratedLookUps, NumberRowsAndTheirIds) {
    // With step 1 and no decimals the Id is the number itself: 3 .. 5 ends with Id 5, not 2. In
    // the other filled cases it is the row index: 0.5 .. 2.5 by 0.5 has five rows and ends with Id
    // 4. The range 0 .. 1000 would need 1001 rows and gives none.
    struct TCase {
        double Min, Max, Inc;
        Integer Length, Fp;
        const char* Mask;
        Integer Count;
        Integer LastId;
        const char* LastCaption;
    } Cases[] = {
        {0, 10, 1, 0, 0, "", 11, 10, "10"},
        {0.5, 2.5, 0.5, 0, 1, "", 5, 4, "2,5"},
        {0, 1000, 1, 0, 0, "", 0, 0, ""},
        {0.1, 10, 0.1, 5, 2, "%S m", 100, 99, "10,00 m"},
        {5, 100, 5, 5, 0, "%S %%", 20, 19, "  100 %"},
        {3, 5, 1, 0, 0, "", 3, 5, "5"},
    };
    for (const TCase& C : Cases) {
        TNumLookUp L(nullptr);
        L.SetMinValue(C.Min);
        L.SetMaxValue(C.Max);
        L.SetIncrement(C.Inc);
        L.SetDisplayLength(C.Length);
        L.SetNumFp(Byte(C.Fp));
        L.SetCaptionMask(QString::fromUtf8(C.Mask));
        ASSERT_EQ(L.GetCount(), C.Count) << C.Min << ".." << C.Max;
        // An empty list has no last row, and Count - 1 would be -1.
        if (C.Count == 0) continue;
        TCustomLookUpItem* Last = L.GetItem(C.Count - 1);
        EXPECT_EQ(Last->GetId(), C.LastId) << C.Min << ".." << C.Max;
        EXPECT_EQ(U(Last->GetCaption()), C.LastCaption) << C.Min << ".." << C.Max;
    }
    // The hint mask gets the masked caption.
    TNumLookUp L(nullptr);
    L.SetMinValue(0.1);
    L.SetIncrement(0.1);
    L.SetDisplayLength(5);
    L.SetNumFp(2);
    L.SetCaptionMask(QStringLiteral("%S m"));
    L.SetHintMask(QStringLiteral("Masymalna długość %S m."));
    EXPECT_EQ(U(L.GetItem(0)->GetHint()), "Masymalna długość  0,10 m m.");
    // The Id text is the number with its decimals but without the padding and the mask. The rows
    // go 0,10, 0,20, 0,30, so "0,30" is found at index 2.
    EXPECT_EQ(U(L.GetItem(0)->GetIdStr()), "0,10");
    EXPECT_EQ(L.IndexOfIdStr(QStringLiteral("0,30")), 2);
    // The step cannot become zero: anything smaller in size than 1e-9 is moved to 1e-9, and a
    // negative step keeps its sign.
    L.SetIncrement(0);
    EXPECT_EQ(L.Increment(), 1e-9);
    L.SetIncrement(-1e-12);
    EXPECT_EQ(L.Increment(), -1e-9);
}

TEST_F(GeneratedLookUps, ColoursFindTheirRowsAndKeepAColourOutsideThePalette) {
    TColorLookUp L(nullptr);
    EXPECT_EQ(L.GetCount(), 16);
    EXPECT_EQ(U(L.GetItem(0)->GetCaption()), "Czarny");
    EXPECT_EQ(U(L.GetItem(15)->GetCaption()), "Szary");
    EXPECT_EQ(U(L.GetItem(6)->GetHint()), "Kolor Żółty");
    // The Id of a colour row is its RGB value, so a colour can be searched for directly with
    // IndexOfId.
    EXPECT_EQ(L.GetItem(5)->GetId(), Integer(RGB(255, 0, 0)));
    EXPECT_EQ(L.IndexOfId(Integer(RGB(192, 192, 192))), 15);
    EXPECT_EQ(L.IndexOfCaption(QStringLiteral("niebieski")), 1);
    // A colour outside the palette is no row of the plain list (showing it must not turn it grey).
    const Integer Odd = Integer(RGB(10, 20, 30));
    // The search does more than look: a colour that is not found is remembered as CustomColor, and
    // the custom row below takes its Id from there.
    EXPECT_EQ(L.IndexOfId(Odd), -1);
    EXPECT_EQ(Integer(L.CustomColor()), Odd);
    // With RGBColors it is the custom row, whose Id is the colour itself.
    L.SetRGBColors(true);
    L.SetAddByLayer(true);
    // The 16 colours, the by-layer row at index 0 and the custom row at the end make 18, so the
    // custom row is 17 and black moves from 0 to 1.
    ASSERT_EQ(L.GetCount(), 18);
    EXPECT_EQ(L.IndexOfId(Odd), 17);
    EXPECT_EQ(L.GetItem(17)->GetId(), Odd);
    EXPECT_EQ(L.GetItem(17)->GetCaption(), QString::number(Odd));
    // Between BeginUpdate and EndUpdate the custom row gives a readable name and no glyph; outside
    // them its caption is the colour as a decimal number.
    L.BeginUpdate();
    EXPECT_EQ(U(L.GetItem(17)->GetCaption()), "Niestandardowy");
    EXPECT_EQ(L.GetItem(17)->GetGlyph(), nullptr);
    L.EndUpdate();
    EXPECT_EQ(L.IndexOfId(-1), 0);
    EXPECT_EQ(U(L.GetItem(0)->GetCaption()), "Jak warstwa");
    EXPECT_EQ(L.IndexOfId(0), 1);
    // Swatches: the colour inside a black frame on magenta; white around magenta itself.
    TBitmap* G = L.GetItem(7)->GetGlyph();  // yellow, after the by-layer row
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->Width(), 16);
    EXPECT_EQ(G->Canvas()->Pixels(7, 7), RGB(255, 255, 0));
    EXPECT_EQ(G->Canvas()->Pixels(0, 7), clBlack);
    EXPECT_EQ(G->Canvas()->Pixels(15, 15), clFuchsia);
    // Row 5 is colour 4 of the plain list. Its own colour is the usual background, so the surround
    // is white to keep the swatch visible.
    G = L.GetItem(5)->GetGlyph();  // purple: magenta itself
    EXPECT_EQ(G->Canvas()->Pixels(15, 15), clWhite);
    // As a line, the colour fills only the middle of the glyph: row 7 is black while row 2 still
    // shows the background.
    L.SetGlyphShape(lgs_Line);
    G = L.GetItem(1)->GetGlyph();
    EXPECT_EQ(G->Canvas()->Pixels(7, 2), clFuchsia);
    EXPECT_EQ(G->Canvas()->Pixels(7, 7), RGB(0, 0, 0));
}

TEST_F(GeneratedLookUps, DrawingColours) {
    TDWGColorLookUp L(nullptr);
    EXPECT_EQ(L.GetCount(), 256);
    L.SetAddByLayer(true);
    EXPECT_EQ(L.GetCount(), 257);
    // The by-layer row shifts the colours by one, so colour N is at row N + 1: row 256 holds
    // colour 255 and row 2 colour 1. An Id of 256 lies past the last colour and is not found.
    EXPECT_EQ(L.IndexOfId(0), 1);
    EXPECT_EQ(L.IndexOfId(-1), 0);
    EXPECT_EQ(L.IndexOfId(256), -1);
    EXPECT_EQ(U(L.GetItem(256)->GetCaption()), "255");
    EXPECT_EQ(U(L.GetItem(2)->GetHint()), "Kolor 1");
    struct TCase {
        Integer N;
        TColor C;
    } Cases[] = {{0, RGB(0, 0, 0)},       {1, RGB(255, 0, 0)},   {7, RGB(255, 255, 255)}, {8, RGB(152, 152, 152)},
                 {9, RGB(192, 192, 192)}, {10, RGB(255, 0, 0)},  {11, RGB(255, 128, 128)}, {250, RGB(84, 84, 84)},
                 {255, RGB(255, 255, 255)}};
    for (const TCase& C : Cases) EXPECT_EQ(TDWGColorLookUp::DrawingColor(C.N), C.C) << C.N;
    TBitmap* G = L.GetItem(2)->GetGlyph();
    EXPECT_EQ(G->Height(), 11);
    EXPECT_EQ(G->Canvas()->Pixels(7, 5), RGB(255, 0, 0));
}

TEST_F(GeneratedLookUps, FontsStylesAndSizes) {
    TFontLookUp F(nullptr);
    F.SetAddByLayer(true);
    const QStringList Names = Captions(&F);
    ASSERT_GT(Names.size(), 2);
    EXPECT_EQ(U(Names[0]), "Jak warstwa");
    EXPECT_EQ(F.GetItem(0)->GetId(), -2147483647);
    // Starts at 2 because row 0 is the by-layer row, which is not part of the sorting. The strict
    // comparison also rules out the same name twice in a row.
    for (qsizetype I = 2; I < Names.size(); ++I) EXPECT_LT(Names[I - 1].compare(Names[I], Qt::CaseInsensitive), 0);
    EXPECT_GE(F.IndexOfCaption(QStringLiteral("Arial")), 1);
    EXPECT_EQ(F.GetItem(1)->GetImageIndex(), 107);
    // Fixed-pitch TrueType faces only (what printing asks for).
    F.SetFontOptions(TFontDialogOptions{fdFixedPitchOnly, fdTrueTypeOnly});
    EXPECT_GE(F.IndexOfCaption(QStringLiteral("Courier New")), 1);
    EXPECT_EQ(F.IndexOfCaption(QStringLiteral("Arial")), -1);
    EXPECT_LT(F.GetCount(), Names.size());

    TFontStyleLookUp S(nullptr);
    // Eight rows cover the combinations of bold, italic and underline, 2 * 2 * 2; the last row has
    // all three.
    ASSERT_EQ(S.GetCount(), 8);
    EXPECT_EQ(U(S.GetItem(7)->GetCaption()), "Pogrubiona kursywa podkr.");
    EXPECT_EQ(S.GetItem(3)->GetImageIndex(), 266);
    EXPECT_EQ(S.IndexOfCaption(QStringLiteral("kursywa")), 1);
    S.SetAddByLayer(true);
    EXPECT_EQ(S.GetCount(), 9);
    EXPECT_EQ(S.IndexOfId(-1), 0);

    TFontSizeLookUp Z(nullptr);
    ASSERT_EQ(Z.GetCount(), 16);
    // The Id of a size row is the size itself, so 72 is found by its number and 13, which is not
    // offered, gives -1.
    EXPECT_EQ(Z.ItemById(72)->GetCaption(), QStringLiteral("72"));
    EXPECT_EQ(Z.IndexOfId(13), -1);
}

// A client that reads every row when told the rows changed, as a combo box rebuilding its strings does.
class TReadingClient : public TComponent, public TLookUpClient {
public:
    TReadingClient() : TComponent(nullptr) {}
    // Reads the rows while the notice is still being sent, so the lookup must already be
    // consistent when it calls its clients.
    void LookUpItemsChanged(TCustomLookUp* L) override {
        ++Reloads;
        Seen = Captions(L);
    }
    void LookUpDropped(TCustomLookUp*) override {}
    int Reloads = 0;
    QStringList Seen;
};

TEST_F(GeneratedLookUps, FontRowsMadeOnFirstReadReachClientsOnceAndWhole) {
    TFontLookUp F(nullptr);
    TReadingClient Client;
    F.AttachControl(&Client);
    // Each change tells the client once; the rows it reads inside the notice are the new ones, each once.
    F.SetAddByLayer(true);
    EXPECT_EQ(Client.Reloads, 1);
    ASSERT_GT(Client.Seen.size(), 2);
    EXPECT_EQ(U(Client.Seen[0]), "Jak warstwa");
    EXPECT_EQ(Client.Seen.count(QStringLiteral("Arial")), 1);
    EXPECT_EQ(Client.Seen, Captions(&F));
    F.SetFontOptions(TFontDialogOptions{fdFixedPitchOnly, fdTrueTypeOnly});
    EXPECT_EQ(Client.Reloads, 2);
    EXPECT_EQ(Client.Seen.count(QStringLiteral("Courier New")), 1);
    EXPECT_EQ(Client.Seen.count(QStringLiteral("Arial")), 0);
    EXPECT_EQ(Client.Seen, Captions(&F));
    // Cleared rows stay cleared until the next rebuild.
    F.ClearItems();
    EXPECT_EQ(F.GetCount(), 0);
    F.RebuildItems();
    EXPECT_EQ(F.GetCount(), Client.Seen.size());
    // Client was declared after F and is destroyed first, so it is detached here to leave no
    // pointer to it in F.
    F.DetachControl(&Client);
}

TEST_F(GeneratedLookUps, PrintersPapersAndBinsOverThePrinterList) {
    Fake.Names = {QStringLiteral("Laser"), QStringLiteral("Ploter A0")};
    // The second name has a zero character inside, with more text behind it. The caption must end
    // at the zero, so only "A3" is kept.
    Fake.Papers = {QStringLiteral("A4"), QStringLiteral("A3") + QChar(0) + QStringLiteral("junk")};
    Fake.PaperNumbers = {9, 8};
    Fake.Bins = {QStringLiteral("Podajnik ręczny, bardzo długa nazwa ponad miarę")};
    Fake.BinNumbers = {4};
    TPrinterLookUp P(nullptr);
    // The default printer comes first with Id -1, so a printer's Id is its index in the list and
    // its row is one higher: "Ploter A0" has Id 1 at row 2.
    EXPECT_EQ(U(Captions(&P).join(QLatin1Char('|'))), "Domyślna drukarka|Laser|Ploter A0");
    EXPECT_EQ(P.GetItem(2)->GetId(), 1);
    EXPECT_EQ(P.GetItem(0)->GetId(), -1);
    EXPECT_FALSE(NoPrinter);

    TPaperSizeLookUp Papers(nullptr);
    // Paper names are asked of the current printer, so the lookup first makes printer 1 the
    // current one.
    Papers.SetPrinterIndex(1);
    EXPECT_EQ(Fake.CurrentCalls.back(), 1);
    EXPECT_EQ(U(Captions(&Papers).join(QLatin1Char('|'))), "A4|A3");
    // Names and numbers are paired by position: 8 is the second number and belongs to the second
    // name.
    EXPECT_EQ(Papers.ItemById(8)->GetCaption(), QStringLiteral("A3"));
    EXPECT_EQ(Papers.GetItem(0)->GetImageIndex(), 51);
    TPaperSourceLookUp Bins(nullptr);
    Bins.SetPrinterIndex(0);
    ASSERT_EQ(Bins.GetCount(), 1);
    // The long bin name is cut to 24 characters.
    EXPECT_EQ(Bins.GetItem(0)->GetCaption().size(), 24);
    EXPECT_EQ(Bins.GetItem(0)->GetId(), 4);

    // Counts that differ leave the list empty; a printer that cannot be made current keeps the current one.
    Fake.PaperNumbers = {9};
    Fake.FailPrinter = true;
    Papers.SetPrinterIndex(5);
    EXPECT_EQ(Papers.GetCount(), 0);
    EXPECT_EQ(Fake.CurrentCalls.back(), -1);
    // A failing driver: empty lists, nothing raised.
    Fake.FailAll = true;
    P.UpdatePrinters();
    EXPECT_EQ(P.GetCount(), 0);
    Papers.UpdatePaperSizes();
    EXPECT_EQ(Papers.GetCount(), 0);
    // No printer: the one row, and both paper lookups stay empty.
    Fake.FailAll = false;
    Fake.Names.clear();
    P.UpdatePrinters();
    EXPECT_EQ(U(Captions(&P).join(QLatin1Char('|'))), "Brak drukarek");
    EXPECT_TRUE(NoPrinter);
    // The numbers match the two names again, so a mismatch can no longer be the reason for the
    // empty list.
    Fake.PaperNumbers = {9, 8};
    Papers.UpdatePaperSizes();
    Bins.UpdatePaperSources();
    EXPECT_EQ(Papers.GetCount(), 0);
    EXPECT_EQ(Bins.GetCount(), 0);
}

TEST_F(GeneratedLookUps, PensListAndDrawTheirLines) {
    TPenWidthLookUp W(nullptr);
    EXPECT_EQ(W.GetCount(), 17);
    EXPECT_EQ(W.DrawStyle(), ldsLookUpDraw);
    EXPECT_EQ(W.DisplayStyle(), dsCaption);
    W.SetAddByLayer(true);
    // Widths 0 to 16 are 17 rows, and the by-layer row on top makes 18. Width 16 is therefore at
    // row 17, and its Id is the width.
    EXPECT_EQ(W.GetCount(), 18);
    EXPECT_EQ(U(W.GetItem(17)->GetCaption()), "16");
    EXPECT_EQ(W.GetItem(17)->GetId(), 16);
    ASSERT_NE(W.GetItem(3)->GetGlyph(), nullptr);
    EXPECT_EQ(W.GetItem(3)->GetGlyph()->Canvas()->Pixels(0, 0), clFuchsia);

    TBitmap B;
    B.SetSize(100, 21);
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(clWhite);
    C->Font()->SetColor(clBlack);
    // Width 5 drawn as a glyph-only row: five pixel rows through the middle, the ends 5 + 2 pixels in.
    W.DrawItem(nullptr, C, 2, 0, 0, TRect(0, 0, 100, 21), 0, 6, dsGlyph);
    Integer Dark = 0;
    for (Integer Y = 0; Y < 21; ++Y) Dark += C->Pixels(50, Y) == clBlack ? 1 : 0;
    EXPECT_EQ(Dark, 5);
    EXPECT_EQ(C->Pixels(3, 10), clWhite);

    TPenStyleLookUp S(nullptr);
    EXPECT_EQ(S.GetCount(), 5);
    // Wipes the first line so that only the dotted one is counted. Both colours must appear more
    // than ten times along the middle row, which proves a broken line without fixing its exact
    // pattern.
    C->FillRect(TRect(0, 0, 100, 21));
    S.DrawItem(nullptr, C, 2, 0, 0, TRect(0, 0, 100, 21), 0, 2, dsGlyph);  // dotted
    Integer On = 0, Off = 0;
    for (Integer X = 10; X < 90; ++X) (C->Pixels(X, 10) == clBlack ? On : Off) += 1;
    EXPECT_GT(On, 10);
    EXPECT_GT(Off, 10);
    Integer Width = 0, Height = 0, Glyphs = 0;
    S.MeasureItem(nullptr, C, Glyphs, Height, Width, 1, dsCaption);
    // The width is the caption plus 40 pixels for the drawn line.
    EXPECT_EQ(Width, C->TextWidth(QStringLiteral("1")) + 40);
}

TEST_F(GeneratedLookUps, ActionsAreRowsThatFollowTheirActions) {
    TComponent Owner(nullptr);
    auto* List = new TActionList(&Owner);
    auto* Zoom = new TAction(&Owner);
    Zoom->SetCaption(QStringLiteral("Powiększ"));
    Zoom->SetActionList(List);
    int Runs = 0;
    Zoom->OnExecute = [&](TObject*) { ++Runs; };
    auto* Hidden = new TAction(&Owner);
    Hidden->SetCaption(QStringLiteral("Ukryta"));
    Hidden->SetVisible(false);
    auto* L = new TActionsLookUp(&Owner);
    // Three kinds of row: a visible action, a hidden one and a container with no action.
    // SetParentComponent is what puts the container into the lookup.
    for (TCustomAction* A : std::initializer_list<TCustomAction*>{Zoom, Hidden, nullptr}) {
        auto* C = new TActionContainer(&Owner);
        C->SetAction(A);
        C->SetParentComponent(L);
    }
    ASSERT_EQ(L->GetCount(), 3);
    EXPECT_EQ(U(L->GetItem(0)->GetCaption()), "Powiększ");
    EXPECT_TRUE(L->GetItem(0)->GetEnabled());
    // A hidden action keeps its row but disables it, so the indexes of the other rows do not move.
    EXPECT_FALSE(L->GetItem(1)->GetEnabled());
    EXPECT_FALSE(L->Container(1)->CachedEnabled());
    EXPECT_FALSE(L->GetItem(2)->GetEnabled());
    EXPECT_TRUE(L->GetItem(2)->GetCaption().isEmpty());
    L->ExecuteItem(0);
    EXPECT_EQ(Runs, 1);
    // A freed action empties its row; a freed container leaves the list.
    FreeObject(Hidden);
    EXPECT_EQ(L->Container(1)->Action(), nullptr);
    FreeObject(L->Container(2));
    EXPECT_EQ(L->GetCount(), 2);
    L->ClearItems();
    EXPECT_EQ(L->GetCount(), 0);
}

TEST_F(GeneratedLookUps, StoredLookUpsMeasureAndDrawByDisplayStyle) {
    TLookUp L(nullptr);
    TLookUpItem* I = L.Items()->Add();
    I->SetStored(QStringLiteral("Zawór"), String(), QStringLiteral("Z"), 77, true, -1);
    TBitmap Glyph;
    // The glyph is made higher than a line of text, so the measured height of 30 must come from
    // it.
    Glyph.SetSize(12, 30);
    I->SetGlyph(&Glyph);
    TBitmap B;
    B.SetSize(120, 40);
    TCanvas* C = B.Canvas();
    Integer GlyphsWidth = 0, Height = 0, Width = 0;
    L.MeasureItem(nullptr, C, GlyphsWidth, Height, Width, 0, dsCaptionGlyph);
    EXPECT_EQ(GlyphsWidth, 12);
    // Glyph width 12, then the caption, then 4 pixels more. Without the glyph, in dsCaption, only
    // the caption's width is left.
    EXPECT_EQ(Width, 12 + C->TextWidth(QStringLiteral("Zawór")) + 4);
    EXPECT_EQ(Height, 30);
    Integer W2 = 0, H2 = 0, G2 = 0;
    L.MeasureItem(nullptr, C, G2, H2, W2, 0, dsCaption);
    EXPECT_EQ(W2, C->TextWidth(QStringLiteral("Zawór")));
    // The list has one row, so index 5 is out of range; the call just has to come back.
    L.MeasureItem(nullptr, C, G2, H2, W2, 5, dsCaption);  // outside: nothing
    // Each style draws its own text: the Id alone differs from the caption alone.
    auto Draw = [&](TDisplayStyle Style) {
        C->Brush()->SetColor(clWhite);
        C->FillRect(TRect(0, 0, 120, 40));
        C->Font()->SetColor(clBlack);
        L.DrawItem(nullptr, C, 2, 0, 0, TRect(0, 0, 120, 40), 0, 0, Style);
        return B.Image();
    };
    const QImage Caption = Draw(dsCaption), Id = Draw(dsId), IdStr = Draw(dsIdStr);
    EXPECT_NE(Caption, Id);
    EXPECT_NE(Id, IdStr);
    // Size and format come from Caption, so only the pixels can make the two images unequal.
    QImage Blank(Caption.size(), Caption.format());
    Blank.fill(Qt::white);
    EXPECT_NE(Caption, Blank);
    int Called = 0;
    L.OnDrawItem = [&](TControl*, TCanvas*, TDisplayStyle, Integer Index, Integer, TRect, Integer, UINT, Integer) {
        EXPECT_EQ(Index, 0);
        ++Called;
    };
    L.DrawItem(nullptr, C, 2, 0, 0, TRect(0, 0, 120, 40), 0, 0, dsCaption);
    EXPECT_EQ(Called, 1);
}

TEST(PlatformPrinters, ThePrinterLookUpsReadThePlatformsPrinters) {
    SetPrinterList(nullptr);
    // With the system's printers off, the list holds only the PDF printer, whatever the machine
    // has installed. Refresh makes the printer object read the list again after the switch.
    SetSystemPrintersEnabled(false);
    Printer()->Refresh();
    TPrinterLookUp P(nullptr);
    EXPECT_EQ(U(Captions(&P).join(QLatin1Char('|'))), "Domyślna drukarka|PDF");
    EXPECT_FALSE(NoPrinter);
    TPaperSizeLookUp Papers(nullptr);
    Papers.SetPrinterIndex(0);
    ASSERT_GT(Papers.GetCount(), 0);
    const Integer A4 = Papers.IndexOfCaption(QStringLiteral("A4"));
    // A4 is searched for by caption first, since a row of -1 could not be read in the next check.
    ASSERT_GE(A4, 0);
    EXPECT_EQ(Papers.GetItem(A4)->GetId(), DMPAPER_A4);
    // There is one Id for each row, so both can be walked with the same index.
    EXPECT_EQ(Papers.Ids().size(), std::size_t(Papers.GetCount()));
    TPaperSourceLookUp Bins(nullptr);
    Bins.SetPrinterIndex(0);
    ASSERT_EQ(Bins.GetCount(), 1);
    EXPECT_EQ(U(Bins.GetItem(0)->GetCaption()), "Podajnik główny");
    EXPECT_EQ(Bins.GetItem(0)->GetId(), DMBIN_UPPER);
    // Printer fonts come from the printer's information context.
    TFontLookUp Fonts(nullptr);
    Fonts.SetFontDevice(fdPrinter);
    EXPECT_GE(Fonts.IndexOfCaption(QStringLiteral("Arial")), 0);
    // Puts back the setting changed at the top, since it applies beyond this test.
    SetSystemPrintersEnabled(true);
}
