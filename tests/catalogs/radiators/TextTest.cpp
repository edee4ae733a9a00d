// The text forms of the row lists, the catalogue number of a size, the size look-ups and the totals.
#include "../DecimalSepScope.h"
#include "RadTestSupport.h"
#include "TestSupport.h"

#include <cmath>
#include <functional>

namespace {

TRadNItem* Row(TCatRadItem& R, Integer I) { return R.NItem(I); }

}  // namespace

TEST(RadiatorTexts, SizesWrittenAndRead) {
    TDecimalSepScope Sep(".");
    auto R = MakeRadiator(0.3, 2.5, 0.25, {10, 12});
    Row(*R, 0)->SetSymbol(QStringLiteral("A"));
    Row(*R, 0)->SetCatSymbol(QStringLiteral("K1"));
    Row(*R, 0)->DztInSeriesIndex = 3;
    Row(*R, 0)->Price = 12.5;
    Row(*R, 0)->SetNeedOrder(true);
    Row(*R, 1)->SetRemoved(true);
    EXPECT_EQ(R->NItemsText(), "10|A|K1|3|12.50|T|;12||||||T;");

    // Written text reads back to the same rows.
    auto Copy = MakeRadiator(0.3, 2.5, 0.25, {});
    Copy->SetNItemsText(R->NItemsText());
    EXPECT_EQ(Copy->NItemsText(), R->NItemsText());
}

TEST(RadiatorTexts, SizesReadFieldByField) {
    TDecimalSepScope Sep(".");
    struct TCase {
        const char* Text;
        const char* Result;
    } Cases[] = {
        // An entry without '|' changes the count only; spaces before an entry are skipped.
        {"  8;12|B|C|1|5|T|T;", "8|A|K1|3|12.50|T|;12|B|C|1|5.00|T|T;"},
        // A field without a '|' after it is cleared and ends the entry; the fields after it stay.
        {"10|B;", "10||K1|3|12.50|T|;"},
        {"10|A|K1|3|7;", "10|A|K1|3||T|;"},
        {"10|A|K1|3|7|;", "10|A|K1|3|7.00||;"},
        // An empty count leaves the count (also a blank entry); 't' is true; price and index blank are empty.
        {"|A|K1|||t|t;", "10|A|K1|||T|T;"},
        // A row past the end is appended; counts beyond the entries go empty and bare rows are packed.
        {"10|A|K1|3|12.5|T|;;30;", "10|A|K1|3|12.50|T|;20||||||;30||||||;"},
        {"", "|A|K1|3|12.50|T|;"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        auto R = MakeRadiator(0.3, 2.5, 0.25, {10, 20});
        Row(*R, 0)->SetSymbol(QStringLiteral("A"));
        Row(*R, 0)->SetCatSymbol(QStringLiteral("K1"));
        Row(*R, 0)->DztInSeriesIndex = 3;
        Row(*R, 0)->Price = 12.5;
        Row(*R, 0)->SetNeedOrder(true);
        R->SetNItemsText(QString::fromUtf8(C.Text));
        EXPECT_EQ(R->NItemsText(), C.Result);
    }
}

TEST(RadiatorTexts, DnCoefficients) {
    TDecimalSepScope Sep(".");
    TCatRadItem R;
    R.SetB0ItemsText(QStringLiteral("0.35;_;0,9;_; ;"));
    R.SetB1ItemsText(QStringLiteral("0.8;1.1;1.3"));
    ASSERT_EQ(R.KvDnCount(), 3) << "trailing '_' and blank entries are dropped";
    EXPECT_EQ(R.B0ItemsText(), "0.35000;_;0.90000;");
    EXPECT_EQ(R.B1ItemsText(), "0.80000;1.10000;1.30000;");
    EXPECT_EQ(R.DnSet, 0b101) << "rows with both coefficients";
    // Fewer entries empty the rows beyond them; empty rows at the end go.
    R.SetB1ItemsText(QStringLiteral("0.8"));
    R.SetB0ItemsText(QStringLiteral("0.35"));
    EXPECT_EQ(R.KvDnCount(), 1);
    EXPECT_EQ(R.DnSet, 1);
    // At most one row per steel DN.
    String Long;
    for (int I = 0; I < 25; ++I) Long += QStringLiteral("1;");
    R.SetB0ItemsText(Long);
    EXPECT_EQ(R.KvDnCount(), RadMaxDnRows);
}

TEST(RadiatorTexts, ConnectionCorrections) {
    TDecimalSepScope Sep(".");
    TCatRadItem R;
    EXPECT_EQ(R.Beta3ItemsText(), QStringLiteral("_;").repeated(15));
    R.SetBeta3ItemsText(QStringLiteral("1;_;1.1;") + QStringLiteral("1;").repeated(20));
    EXPECT_EQ(R.ConnCount(), 15) << "surplus entries are ignored";
    EXPECT_EQ(R.ConnItem(2)->Beta3, 1.1);
    EXPECT_EQ(R.ConnItem(1)->Beta3, EmptyFloat);
    EXPECT_TRUE(R.Beta3ItemsText().startsWith("1.000;_;1.100;1.000;"));
    R.SetKvCorItemsText(QStringLiteral("0.9"));
    EXPECT_EQ(R.ConnItem(0)->KvCor, 0.9);
    R.SetBeta3ItemsText(QStringLiteral("2"));
    EXPECT_EQ(R.ConnItem(2)->Beta3, EmptyFloat) << "a missing entry is empty";
}

TEST(RadiatorTexts, CatalogueNumbers) {
    TDecimalSepScope Sep(".");
    auto R = MakeRadiator(0.3, 2.5, 0.25, {6, 11});
    R->H = 0.6;
    R->Hel = 0;
    struct TCase {
        const char* Template;
        Integer Index;
        const char* Number;
    } Cases[] = {
        {"P%L4#0MM", 0, "P0600"},
        {"P%l4#0mm-%N2#0xx", 1, "P1100-11"},
        {"%H5,1CM", 0, "060,0"},    // another separator replaces the decimal separator
        {"%H5#1CM", 0, "0600"},     // '#' removes it
        {"%H0#0MM", 0, "600"},      // width and decimals 0: the shortest form
        {"%L4#0M", 0, "L4#0M"},     // fewer than six characters after '%': the '%' goes
        {"A%%B12345", 0, "A%B12345"},
        {"G%G3#0MM", 0, "G"},       // an empty depth adds nothing
        {"%N3#0CM", 0, "006"},      // a count has no unit
        {"", 0, ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Template);
        R->CatSymbolTemplate = QString::fromLatin1(C.Template);
        EXPECT_EQ(R->GetCatSymbol(C.Index), C.Number);
    }
    R->CatSymbolTemplate = QStringLiteral("P%L4#0MM");
    Row(*R, 1)->SetCatSymbol(QStringLiteral("WŁASNY"));
    EXPECT_EQ(R->GetCatSymbol(1), "WŁASNY") << "a row's own number wins";
    Row(*R, 0)->SetNel(EmptyInt);
    EXPECT_EQ(R->GetCatSymbol(0), "") << "no count, no number";
    EXPECT_EQ(R->GetCatSymbol(2), "");
    EXPECT_EQ(R->GetCatSymbol(-1), "");
}

TEST(RadiatorSizes, DimensionsOfASize) {
    auto R = MakeRadiator(0.3, 2.5, 0.25, {4, 10});
    R->Lel = 0.125;
    R->L0 = 0.05;
    R->Hel = 0.01;
    R->G0 = 0.1;
    R->Gel = 0;
    EXPECT_EQ(R->GetNel(1), 10);
    EXPECT_DOUBLE_EQ(R->GetL(0), 0.55);
    EXPECT_DOUBLE_EQ(R->GetHgt(1), 0.7) << "H grows with the elements; H0 does not enter";
    EXPECT_DOUBLE_EQ(R->GetG(1), 0.1);
    EXPECT_EQ(R->GetL(EmptyInt), EmptyFloat);
    EXPECT_EQ(R->GetNel(2), EmptyInt);
    R->G0 = EmptyFloat;
    EXPECT_EQ(R->GetG(0), EmptyFloat);
    // The columns of the size table.
    EXPECT_DOUBLE_EQ(RadLall(R.get(), 4), 0.55);
    EXPECT_DOUBLE_EQ(RadHall(R.get(), 10), 0.7);
    EXPECT_EQ(RadGall(R.get(), 10), EmptyFloat);
    EXPECT_EQ(RadLall(R.get(), EmptyInt), EmptyFloat);
    R->H0 = EmptyFloat;
    EXPECT_EQ(RadHall(R.get(), 10), EmptyFloat) << "the column needs H0 too";
}

TEST(RadiatorSizes, HasSizeAndFindSize) {
    auto R = MakeRadiator(0.3, 2.5, 0.25, {4, 10});
    R->Lel = 0.125;
    Integer Index = -1;
    EXPECT_TRUE(R->HasSize(10));
    EXPECT_TRUE(R->HasSize(10.005)) << "within 0.01";
    EXPECT_FALSE(R->HasSize(10.5));
    EXPECT_TRUE(R->FindSize(Index, 10));
    EXPECT_EQ(Index, 1);
    EXPECT_FALSE(R->FindSize(Index, 10.005)) << "the count must match exactly";
    EXPECT_EQ(Index, 1) << "left at the last row tried";
    R->SetprPrefL(true);  // by length: 0.5 and 1.25 m
    EXPECT_TRUE(R->HasSize(0.5078125));
    EXPECT_FALSE(R->HasSize(0.51)) << "0.01 away is outside";
    EXPECT_TRUE(R->FindSize(Index, 1.2578125));
    EXPECT_EQ(Index, 1);
    EXPECT_FALSE(R->HasSize(10));
    TCatRadItem Empty;
    EXPECT_FALSE(Empty.FindSize(Index, 10));
    EXPECT_FALSE(Empty.HasSize(0));
}

TEST(RadiatorSizes, Totals) {
    auto R = MakeRadiator(0.3, 2.5, 0.25, {6, 8});
    R->SetV0L(1);
    R->SetVelL(0.5);
    R->M0 = 2;
    R->Mel = 1.5;
    Row(*R, 0)->Price = 10;
    struct TCase {
        const char* Name;
        std::function<void(TCatRadItem&)> Change;
        Integer Index;
        Word Count;
        double Price, Mass, Volume;
    } Cases[] = {
        {"three", [](TCatRadItem&) {}, 0, 3, 30, 33, 12},
        {"none", [](TCatRadItem&) {}, 0, 0, 0, 0, 0},
        {"the most", [](TCatRadItem&) {}, 0, 65535, 655350, 11 * 65535.0, 4 * 65535.0},
        {"no price", [](TCatRadItem&) {}, 1, 2, EmptyFloat, 28, 10},
        {"negative mass", [](TCatRadItem& X) { X.M0 = -10; }, 0, 1, 10, EmptyFloat, 4},
        {"empty count", [](TCatRadItem& X) { X.NItem(0)->SetNel(EmptyInt); }, 0, 1, 10, EmptyFloat, EmptyFloat},
        // An empty count times an empty mass is no mass (it used to give about 2e26).
        {"empty count and mass", [](TCatRadItem& X) { X.NItem(0)->SetNel(EmptyInt); X.Mel = EmptyFloat; X.Vel = EmptyFloat; },
         0, 2, 20, EmptyFloat, EmptyFloat},
        {"outside the sizes", [](TCatRadItem&) {}, 2, 1, EmptyFloat, EmptyFloat, EmptyFloat},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TStreamableObject* Dest = nullptr;
        R->CopyTo(Dest);
        std::unique_ptr<TCatRadItem> X(static_cast<TCatRadItem*>(Dest));
        C.Change(*X);
        double Price = 0, Mass = 0, Volume = 0;
        X->GetTotals(C.Index, C.Count, Price, Mass, Volume);
        EXPECT_DOUBLE_EQ(Price, C.Price);
        EXPECT_DOUBLE_EQ(Mass, C.Mass);
        EXPECT_NEAR(Volume, C.Volume, 1e-9 * std::max(1.0, std::fabs(C.Volume)));
    }
    TCatRadSeriesItem S;
    double Price = 0, Mass = 0, Volume = 0;
    S.GetTotals(0, 1, Price, Mass, Volume);
    EXPECT_EQ(Mass, EmptyFloat);
}
