// Record-bound table data: header lines from the fields, rows from the linked objects, typing through
// the fields' checks, hidden fields, cell editor options, titles, and the binding to the record
// (consumers, a second record, the record freed first, silent linking).
#include "TableTestSupport.h"

#include "components/NumericFields.h"
#include "components/TextFields.h"
#include "platform/core/DataModule.h"
#include "platform/core/FormResources.h"
#include "platform/core/Reflection.h"
#include "platform/system/MessageBox.h"
#include "tables/DBTab.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

class TPump : public TPersistent {
    DECLARE_CLASS(TPump, TPersistent)
public:
    TPump() = default;
    TPump(const char* N, Integer P, const char* Note = "", const char* C = "")
        : Name(QString::fromUtf8(N)), Power(P), Note(QString::fromUtf8(Note)), Code(QString::fromUtf8(C)) {}
    String Name;
    Integer Power = 0;
    String Note;
    String Code;
};

BEGIN_CLASS(TPump, TPersistent)
    PROPERTY("Name", &TPump::Name, &TPump::Name)
    PROPERTY("Power", &TPump::Power, &TPump::Power)
    PROPERTY("Note", &TPump::Note, &TPump::Note)
    PROPERTY("Code", &TPump::Code, &TPump::Code)
END_CLASS

class TDM_TabTest : public TDataModule {
    DECLARE_CLASS(TDM_TabTest, TDataModule)
public:
    explicit TDM_TabTest(TComponent* Owner) : TDataModule(Owner) {}
    TQVDBRecord* R_Pump = nullptr;
    TQVDBRecord* R_Other = nullptr;
    TQVDBRecord* R_Kind = nullptr;
    TDBTabData* TD_Pumps = nullptr;
};

BEGIN_CLASS(TDM_TabTest, TDataModule)
    PUBLISHED_FIELD("R_Pump", &TDM_TabTest::R_Pump)
    PUBLISHED_FIELD("R_Other", &TDM_TabTest::R_Other)
    PUBLISHED_FIELD("R_Kind", &TDM_TabTest::R_Kind)
    PUBLISHED_FIELD("TD_Pumps", &TDM_TabTest::TD_Pumps)
END_CLASS

namespace {

class DBTab : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClasses({TDM_TabTest::StaticClass()});
        DM = Create<TDM_TabTest>(nullptr);
        Tab = DM->TD_Pumps;
        Pumps.push_back(std::make_unique<TPump>("P1", 5, "a", "K1"));
        Pumps.push_back(std::make_unique<TPump>("%Q", 100, "", "K2"));
        Pumps.push_back(std::make_unique<TPump>("P3", 0));
        Tab->OnGetCount = [this](TObject*, Integer& C) { C = Integer(Pumps.size()); };
        Tab->OnGetRecordLinkedObject = [this](TObject*, Integer R, TObject*& O) {
            Links.push_back(R);
            O = R >= 0 && R < Integer(Pumps.size()) && R != NilRow ? Pumps[size_t(R)].get() : nullptr;
        };
        DM->R_Pump->OnLinkObject = [this](TCustomQVDBRecord*) { ++LinkEvents; };
    }
    void TearDown() override { delete DM; }
    TCustomQVField* Field(const char* Name) { return DM->R_Pump->FindField(QString::fromLatin1(Name)); }
    std::string Line(Integer R) {
        String S;
        Tab->GetLine(R, S);
        return Shown(S);
    }
    std::string HeaderLine(Integer I) {
        String S;
        Tab->GetHeaderLine(I, S);
        return Shown(S);
    }
    TMessageBoxTestSink Boxes;
    TDM_TabTest* DM = nullptr;
    TDBTabData* Tab = nullptr;
    std::vector<std::unique_ptr<TPump>> Pumps;
    std::vector<Integer> Links;
    Integer NilRow = -1;
    int LinkEvents = 0;
};

}  // namespace

TEST_F(DBTab, HeaderLinesComeFromTheFieldsCaptionsAndUnits) {
    ASSERT_EQ(Tab->QVDBRecord(), DM->R_Pump);
    EXPECT_EQ(Tab->QVDBRowRecord(), DM->R_Pump);
    EXPECT_EQ(Tab->GetHeaderCount(), 2);
    EXPECT_EQ(Tab->ColCount(), 4);
    // Not required: green title. Hidden Note: its column masked out. Code has no table width: its
    // caption as it stands, the units centred in the caption's length.
    String Raw;
    Tab->GetHeaderText(0, Raw);
    EXPECT_EQ(Shown(Raw), "Nazwa |%G Moc |%GUwag|Kod");
    Tab->GetHeaderText(1, Raw);
    EXPECT_EQ(Shown(Raw), "      |%G kW  |%G    | x ");
    EXPECT_EQ(HeaderLine(0), "Nazwa |%G Moc |Kod");
    EXPECT_EQ(Tab->ColMask(), AllColumnsMask & ~Int64(0b0100));
    Tab->SetShowUnits(false);
    EXPECT_EQ(Tab->GetHeaderCount(), 1);
    Tab->SetShowUnits(true);
    // Own header lines win over the record.
    Tab->HeaderLines()->Add(Row("a|b|c|d"));
    EXPECT_EQ(Tab->GetHeaderCount(), 1);
    EXPECT_EQ(HeaderLine(0), "a|b|d");
}

TEST_F(DBTab, RowsAreTheFieldTextsOfTheLinkedObject) {
    EXPECT_EQ(Line(0), "P1    |    5|K1 ");
    // A leading '%' of a text is escaped; its cell stays as wide as the header's.
    EXPECT_EQ(Line(1), "%%%Q    |  100|K2 ");
    // No object for the row: an empty row, shown as blank cells of the header.
    NilRow = 2;
    EXPECT_EQ(Line(2), "      |     |   ");
    // The record was linked silently: no controls refreshed, but OnLinkObject on every link.
    EXPECT_EQ(Links, (std::vector<Integer>{0, 1, 2}));
    EXPECT_EQ(LinkEvents, 3);
    EXPECT_EQ(Tab->LinkedRow, 2);
    EXPECT_EQ(DM->R_Pump->LinkObject(), nullptr);
    String Search;
    Tab->GetSearchLine(0, Search);
    EXPECT_EQ(Shown(Search), "P1|5|a|K1");
}

TEST_F(DBTab, CellStylesComeFromTheFieldsAndAFailingHandlerGivesNone) {
    Field("PF_Power")->OnGetTabCellStyle = [](TObject*, QChar& S) { S = QLatin1Char('R'); };
    Field("PF_Code")->OnGetTabCellStyle = [](TObject*, QChar&) { throw Exception(QStringLiteral("no style")); };
    EXPECT_EQ(Line(0), "P1    |%R    5|K1 ");
    // A glyph-only field shows as blanks of its table width.
    Field("PF_Power")->SetDisplayStyle(dsGlyph);
    EXPECT_EQ(Line(0), "P1    |%R     |K1 ");
}

TEST_F(DBTab, TypingGoesThroughTheFieldsCheckAndIntoTheObject) {
    TRecordingView View(Tab);
    struct Case {
        Integer ViewCol;
        const char* Typed;
        bool Accepted;
        const char* Row;
        int Boxes;
    } Cases[] = {
        {0, "p9", true, "P9    |    5|K1 ", 0},     // upper case by the field
        {1, "100", true, "P9    |  100|K1 ", 0},    // the maximum
        {1, "101", false, "P9    |  100|K1 ", 1},   // one past it: refused with the field's message
        {1, "-1", false, "P9    |  100|K1 ", 1},
        {1, "0", true, "P9    |    0|K1 ", 0},
    };
    for (const Case& C : Cases) {
        Boxes.Clear();
        View.Calls.clear();
        const String T = QString::fromLatin1(C.Typed);
        EXPECT_EQ(Tab->ChangeCell(0, C.ViewCol, T.toUpper(), T), C.Accepted) << C.Typed;
        EXPECT_EQ(Line(0), C.Row) << C.Typed;
        EXPECT_EQ(Boxes.Count(), C.Boxes) << C.Typed;
        EXPECT_EQ(View.Calls.empty(), !C.Accepted) << C.Typed;
    }
    EXPECT_EQ(Pumps[0]->Name, "P9");
    EXPECT_EQ(Pumps[0]->Power, 0);
    // A read-only field's cell takes anything and writes nothing.
    Field("PF_Code")->SetReadOnly(true);
    EXPECT_TRUE(Tab->ChangeCell(0, 2, "ZZ", "zz"));
    EXPECT_EQ(Pumps[0]->Code, "K1");
    // No object for the row: accepted without a check.
    NilRow = 1;
    EXPECT_TRUE(Tab->ChangeCell(1, 1, "999", "999"));
    EXPECT_EQ(Pumps[1]->Power, 100);
    // The owner's check replaces the fields'.
    Tab->OnCheckCell = [](TObject*, Integer, Integer, const String&, const String&, bool& Ok) { Ok = false; };
    EXPECT_FALSE(Tab->ChangeCell(0, 1, "5", "5"));
    EXPECT_EQ(Pumps[0]->Power, 0);
}

TEST_F(DBTab, EditTextAndEditorOptionsComeFromTheField) {
    String T;
    Tab->GetCellEditText(0, 1, T);
    EXPECT_EQ(T, "5");
    Tab->GetCellEditText(0, 9, T);
    EXPECT_EQ(T, "");
    struct Case {
        Integer Col;
        bool ReadOnly;
        Word StyleIn;
        Integer MaxLen;
        Word Style;
        TBtnStyle Btn;
        TBtnStyle FieldBtn = btnsNo;  // given to the field for the case (else its own)
    } Cases[] = {
        {0, false, 0, 6, 0, btnsNo},
        {1, false, 0, 0, 0x10, btnsSpin},          // a button, not the last column
        {1, true, 0, 0, 0x100, btnsNo},            // read-only loses the spin button
        {3, false, 0, 0, 1 | 8, btnsDots},         // the last column; stretched editor
        {3, true, 0, 0, 0x100 | 1 | 8, btnsDots},  // a dots button stays
        {1, false, 1, 0, 1, btnsSpin},             // a side already chosen is kept
        {2, false, 0, 0, 0x10, btnsArrowDown, btnsArrowDown},
        {2, true, 0, 0, 0x100, btnsNo, btnsArrowDown},  // read-only loses the drop-down button
    };
    for (const Case& C : Cases) {
        const TBtnStyle OwnBtn = DM->R_Pump->GetField(C.Col)->BtnStyle();
        if (C.FieldBtn != btnsNo) DM->R_Pump->GetField(C.Col)->SetBtnStyle(C.FieldBtn);
        DM->R_Pump->GetField(C.Col)->SetReadOnly(C.ReadOnly);
        Integer MaxLen = -1;
        Word Style = C.StyleIn;
        TBtnStyle Btn = btnsArrowUp;
        void* Params = nullptr;
        Tab->GetCellEditOptions(0, C.Col, MaxLen, Style, Btn, Params);
        EXPECT_EQ(MaxLen, C.MaxLen) << C.Col;
        EXPECT_EQ(Style, C.Style) << C.Col << " " << C.ReadOnly;
        EXPECT_EQ(Btn, C.Btn) << C.Col << " " << C.ReadOnly;
        DM->R_Pump->GetField(C.Col)->SetReadOnly(false);
        DM->R_Pump->GetField(C.Col)->SetBtnStyle(OwnBtn);
    }
}

TEST_F(DBTab, TitlesComeFromTheFieldsAndHiddenOnesAreMarked) {
    String S;
    Tab->GetFormatTitle(0, S);
    EXPECT_EQ(S, "Nazwa - Nazwa pompy.");
    Tab->GetSortTitle(2, S);
    EXPECT_EQ(S, "%-Uwagi - Uwagi");
    Tab->GetHintTitle(1, S);
    EXPECT_EQ(S, "Moc");
    Field("PF_Name")->SetHint(QStringLiteral("Pierwsza linia\r\ndruga"));
    Tab->GetFormatTitle(0, S);
    EXPECT_EQ(S, "Nazwa - Pierwsza linia");
    // Own lists when a source is chosen.
    Tab->ColHints()->Add("h");
    Tab->HintColTitlesSource = cts_UseHints;
    Tab->GetHintTitle(0, S);
    EXPECT_EQ(S, "h");
    Tab->GetHintTitle(1, S);
    EXPECT_EQ(S, "");
    Tab->FormatColTitlesSource = cts_UseHints;
    Tab->GetFormatTitle(0, S);
    EXPECT_EQ(S, "h");
}

TEST_F(DBTab, HiddenFieldsStayMaskedWhateverTheMask) {
    Tab->SetColMask(0b1111);
    EXPECT_EQ(Tab->ColMask(), 0b1011);
    Tab->SetColMask(0b0001);
    EXPECT_EQ(Tab->ColMask(), 0b0001);
    Tab->CountColumns(true);
    EXPECT_EQ(Tab->ColMask(), AllColumnsMask & ~Int64(0b0100));
    // Every shown field hidden: the mask keeps what it had, with message 20094.
    for (const char* F : {"PF_Name", "PF_Power", "PF_Code"}) Field(F)->SetVisible(false);
    Boxes.Clear();
    Tab->CountColumns(true);
    EXPECT_EQ(Tab->ColMask(), AllColumnsMask & ~Int64(0b0100));
    EXPECT_EQ(Boxes.Count(), 1);
}

TEST_F(DBTab, ASecondRecordTakesOverTheColumnsAndTheConsumerList) {
    EXPECT_EQ(DM->R_Pump->Consumers(), (std::vector<TComponent*>{Tab}));
    TRecordingView View(Tab);
    Tab->SetQVDBRecord(DM->R_Other);
    EXPECT_TRUE(DM->R_Pump->Consumers().empty());
    EXPECT_EQ(DM->R_Other->Consumers(), (std::vector<TComponent*>{Tab}));
    EXPECT_EQ(Tab->QVDBRowRecord(), DM->R_Other);
    EXPECT_EQ(Tab->ColCount(), 1);
    EXPECT_EQ(Tab->ColMask(), AllColumnsMask & ~Int64(0b0100));  // the mask is kept
    EXPECT_EQ(HeaderLine(0), "Inn");
    EXPECT_EQ(Line(0), "P1 ");
    EXPECT_EQ(View.Calls.back(), "header");
    // The rows may come from another record than the columns.
    Tab->SetQVDBRowRecord(DM->R_Pump);
    EXPECT_EQ(Line(0), "P1    |    5|a   |K1 ");
    // Nil: no columns, no consumer left.
    Tab->SetQVDBRecord(nullptr);
    EXPECT_TRUE(DM->R_Other->Consumers().empty());
    EXPECT_EQ(Tab->GetHeaderCount(), 0);
    EXPECT_EQ(Tab->QVDBRowRecord(), nullptr);
}

TEST_F(DBTab, ARecordFreedFirstDetachesItsTablesAndATableFreedFirstLeavesTheRecord) {
    auto* Second = new TDBTabData(nullptr);
    Second->SetQVDBRecord(DM->R_Pump);
    EXPECT_EQ(DM->R_Pump->Consumers().size(), 2u);
    FreeObject(Second);
    EXPECT_EQ(DM->R_Pump->Consumers(), (std::vector<TComponent*>{Tab}));
    TRecordingView View(Tab);
    FreeObject(DM->R_Pump);
    EXPECT_EQ(Tab->QVDBRecord(), nullptr);
    EXPECT_EQ(Tab->QVDBRowRecord(), nullptr);
    EXPECT_EQ(Tab->GetHeaderCount(), 0);
    EXPECT_EQ(View.Calls.back(), "header");
    String S;
    Tab->GetLine(0, S);
    EXPECT_EQ(S, " ");
}

TEST_F(DBTab, RegisteredForResourcesAndWrittenBackAsRead) {
    EXPECT_EQ(FindClass(QStringLiteral("TDBTabData")), TDBTabData::StaticClass());
    EXPECT_EQ(FindClass(QStringLiteral("TTabData")), TTabData::StaticClass());
    // Everything read is written back as it was: the mask without the hidden Note column, the record,
    // and no row record while it is the record.
    QFile F(FindFormResource(QStringLiteral("TDM_TabTest")));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(WriteComponentResText(DM).toStdString(), QString::fromUtf8(F.readAll()).toStdString());
}

namespace {
struct TEditorStub : TTabCellEditor {
    TObject Obj;
    String Text;
    bool ReadOnly = false;
    std::vector<std::string> Puts;
    TObject* EditorObject() override { return &Obj; }
    String EditorText() const override { return Text; }
    void SetEditorText(const String& T, TSetTextMode Mode) override {
        Puts.push_back((Mode == stmInsert ? "insert " : "replace ") + T.toStdString());
        Text = Mode == stmInsert ? Text + T : T;
    }
    bool EditorReadOnly() const override { return ReadOnly; }
};
}  // namespace

TEST_F(DBTab, HelpAndPullDownFallBackToTheFieldsOwnAction) {
    TCustomQVField* Code = Field("PF_Code");
    std::vector<std::string> FieldCalls;
    Code->OnHelp = [&](TObject*, TSetTextEvent Put, const String& Text) {
        FieldCalls.push_back("help " + Text.toStdString());
        Put(nullptr, QStringLiteral("H"));
    };
    Code->OnPullDown = [&](TObject*, TSetTextEvent Put, const String& Text, Integer, Integer, Integer, Integer) {
        FieldCalls.push_back("pull " + Text.toStdString());
        Put(nullptr, QStringLiteral("P"));
    };
    TEditorStub Editor;
    Editor.Text = QStringLiteral(" K1 ");
    TSetTextMode Mode = stmInsert;
    bool ShowDefault = true;
    Tab->DoHelp(&Editor, 0, 3, "", "", Mode, ShowDefault);
    EXPECT_FALSE(ShowDefault);
    EXPECT_EQ(Editor.Puts, (std::vector<std::string>{"insert H"}));
    Tab->DoCellPullDown(&Editor, 0, 3, 1, 2, 3, 4, Editor.Text);
    EXPECT_EQ(Editor.Text, "P");
    EXPECT_EQ(FieldCalls, (std::vector<std::string>{"help K1", "pull K1 H"}));
    // A read-only editor gets no field help; nor does a cell whose event took it.
    FieldCalls.clear();
    Editor.ReadOnly = true;
    Tab->DoHelp(&Editor, 0, 3, "", "", Mode, ShowDefault);
    Editor.ReadOnly = false;
    Tab->OnHelp = [](TObject*, Integer, Integer, String& Cell, TSetTextMode&, const String&, bool& Show) {
        Cell = QStringLiteral("own");
        Show = false;
    };
    Tab->OnCellPullDown = [](TObject*, Integer, Integer, Integer, Integer, Integer, Integer, const String&, bool& Show) {
        Show = false;
    };
    Tab->DoHelp(&Editor, 0, 3, "", "", Mode, ShowDefault);
    Tab->DoCellPullDown(&Editor, 0, 3, 1, 2, 3, 4, Editor.Text);
    EXPECT_TRUE(FieldCalls.empty());
    EXPECT_EQ(Editor.Text, "own");
    // No object for the row: nothing to ask.
    Tab->OnHelp = nullptr;
    Tab->OnCellPullDown = nullptr;
    NilRow = 0;
    Tab->DoCellPullDown(&Editor, 0, 3, 1, 2, 3, 4, Editor.Text);
    EXPECT_TRUE(FieldCalls.empty());
}

TEST_F(DBTab, LookUpCellsDrawTheItemWithTheFieldsValue) {
    auto Kinds = std::make_unique<TDBTabData>(nullptr);
    Kinds->SetQVDBRecord(DM->R_Kind);
    Kinds->OnGetCount = [this](TObject*, Integer& C) { C = Integer(Pumps.size()); };
    Kinds->OnGetRecordLinkedObject = [this](TObject*, Integer R, TObject*& O) { O = Pumps[size_t(R)].get(); };
    TBitmap B;
    B.SetSize(200, 20);
    struct Case {
        Integer Value;
        bool Drawn;
    } Cases[] = {{7, true}, {3, true}, {5, false}, {0, false}};
    for (const Case& C : Cases) {
        Pumps[0]->Power = C.Value;
        String Line;
        Kinds->GetLine(0, Line);  // links the row
        bool Border = true;
        EXPECT_EQ(Kinds->DoOwnerDrawCell(B.Canvas(), 0, Border, pfScreen, TRect(0, 0, 130, 20), 4, 0), C.Drawn)
            << C.Value;
        // Header lines and columns past the fields are the table's to draw.
        EXPECT_FALSE(Kinds->DoOwnerDrawCell(B.Canvas(), 0, Border, pfScreen | pfHeader, TRect(0, 0, 130, 20), 4, 0));
        EXPECT_FALSE(Kinds->DoOwnerDrawCell(B.Canvas(), 0, Border, pfScreen, TRect(0, 0, 130, 20), 4, 1));
    }
}

TEST_F(DBTab, FieldColoursPaintTheirCellsOnScreenOnly) {
    Field("PF_Power")->SetBackGroundColor(clAqua);
    TBitmap B;
    B.SetSize(300, 20);
    TCellPaintInfo Info;
    Info.CharWidth = 10;
    Info.TextHeight = 12;
    Info.Color = clWhite;
    Tab->PaintRow(0, B.Canvas(), pfScreen, TRect(0, 0, 300, 20), Info);
    // Name: 7 cells (6 + separator), Power from 70 on.
    EXPECT_EQ(ColorToRGB(B.Canvas()->Pixels(30, 2)), ColorToRGB(clWhite));
    EXPECT_EQ(ColorToRGB(B.Canvas()->Pixels(75, 2)), ColorToRGB(clAqua));
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(TRect(0, 0, 300, 20));
    Tab->PaintRow(0, B.Canvas(), pfPrinting, TRect(0, 0, 300, 20), Info);
    EXPECT_EQ(ColorToRGB(B.Canvas()->Pixels(75, 2)), ColorToRGB(clWhite));
}
