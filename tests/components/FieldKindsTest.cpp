// Every field kind, read from a form resource and bound to a small class: values both ways, the
// display scale, formulas, limits, empty values, validation, record streams and the registry.
#include "TestItems.h"

#include "components/ComponentsInit.h"
#include "objects/ObjStream.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Settings.h"
#include "platform/core/FormResources.h"
#include "platform/core/MemoryStream.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

namespace {
// Runs the fields of a form-resource record against a plain object and checks what each read,
// write, save and validation leaves behind. The fixture registers and builds the data module, then
// links its record to an Item, so property fields read and write that object while data fields
// keep their own values and event fields go elsewhere. Tests push text or typed values in at one
// end and look at the other: the object's members, the shown text, the stream bytes or the
// settings. Numbers are typed and shown with a decimal comma. This helper turns Qt text into a
// std::string so that a failed comparison prints readably.
std::string U(const QString& S) { return S.toStdString(); }

// Each test gets a fresh module and a fresh Item, so limits, links and handlers changed in one
// test do not reach the next.
class FieldKinds : public testing::Test {
protected:
    // The order matters: the class is registered before the module is built, and the record exists
    // only after that, so the link to Item comes last. The module has no owner, which is why
    // TearDown frees it.
    void SetUp() override {
        RegisterClasses({TDM_FieldTest::StaticClass()});
        DM = Create<TDM_FieldTest>(nullptr);
        DM->R_Item->SetLinkObject(&Item);
    }
    // Runs before the fixture's members are destroyed, so Item is still alive while the module
    // linked to it goes away.
    void TearDown() override { FreeObject(DM); }

    // Streams the record as it stands now and returns the raw bytes, so tests can look for the
    // exact layout of an entry or for its absence.
    QByteArray Saved() {
        TObjectStream S;
        DM->R_Item->SaveToStream(S);
        auto* M = dynamic_cast<TMemoryStream*>(S.Stream());
        // The bytes are copied out here because S, and the memory it holds, ends with this
        // function.
        return QByteArray(static_cast<const char*>(M->Memory()), qsizetype(M->Size()));
    }

    TDM_FieldTest* DM = nullptr;
    TTestItem Item;
};
}  // namespace

TEST_F(FieldKinds, TheResourceBuildsARecordOfEveryKindInResourceOrder) {
    TQVDBRecord* R = DM->R_Item;
    // Stops the test on a wrong count, since the index checks below rest on it: with 19 fields the
    // last one, EF_Power, has index 18.
    ASSERT_EQ(R->GetFieldCount(), 19);
    struct TCase {
        const char* Name;
        Byte Kind;
    } Cases[] = {{"PF_Symbol", fkString},  {"PF_Visible", fkBoolean}, {"PF_Typ", fkLookUp}, {"PF_Nel", fkInteger},
                 {"PF_L", fkFloat},        {"PF_Level", fkWord},       {"PF_Grey", fkByte},  {"PF_Lall", fkCalculated},
                 {"DF_Note", fkString},    {"DF_Kind", fkLookUp},      {"EF_Power", fkFloat}};
    for (const TCase& C : Cases) {
        // The name is lower-cased on purpose: the search must find "PF_Symbol" from "pf_symbol",
        // so it has to ignore case.
        TCustomQVField* F = R->FindField(QString::fromLatin1(C.Name).toLower());
        ASSERT_NE(F, nullptr) << C.Name;
        EXPECT_EQ(F->FieldKind(), C.Kind) << C.Name;
        EXPECT_EQ(F->Record(), R) << C.Name;
    }
    EXPECT_EQ(R->GetField(0), DM->PF_Symbol);
    EXPECT_EQ(DM->EF_Power->GetIndex(), 18);
    // The lookup is named in the resource; this checks that the name was resolved to the module's
    // own component.
    EXPECT_EQ(DM->PF_Typ->LookUp(), DM->LU_Types);
    EXPECT_EQ(DM->LU_Types->GetCount(), 3);
    // Defaults: Required, the hint reading the caption, alignments by kind.
    EXPECT_TRUE(DM->PF_Symbol->Required());
    EXPECT_EQ(U(DM->PF_Symbol->Hint()), "Symbol");
    EXPECT_EQ(DM->PF_L->Alignment(), taxRightJustify);
    EXPECT_EQ(DM->PF_Symbol->Alignment(), taxLeftJustify);
    EXPECT_EQ(DM->PF_L->SetTextMode(), stmInsert);
    EXPECT_EQ(DM->PF_Typ->ValueMode(), vmItemId);
    EXPECT_TRUE(DM->PF_Count->FormulaEnabled());
    EXPECT_TRUE(DM->PF_Lall->ReadOnly());
    EXPECT_FALSE(DM->PF_Lall->StoreEnabled());
}

TEST_F(FieldKinds, TheResourceWrittenBackKeepsOnlyWhatDiffersFromTheDefaults) {
    // Text is the module written after loading with nothing changed, so a property found in it was
    // judged different from its default, or is one that is written regardless.
    const String Text = WriteComponentResText(DM);
    // Hint only where it differs from the Caption; always-stored lookup settings; nothing defaulted.
    EXPECT_TRUE(Text.contains(QStringLiteral("Hint = 'Czy element jest widoczny.'"))) << U(Text);
    EXPECT_EQ(Text.count(QStringLiteral("Hint =")), 2) << U(Text);
    EXPECT_TRUE(Text.contains(QStringLiteral("Columns = 0"))) << U(Text);
    EXPECT_TRUE(Text.contains(QStringLiteral("AddEditItem = False"))) << U(Text);
    EXPECT_FALSE(Text.contains(QStringLiteral("Required"))) << U(Text);
    // Only the calculated field, made with StoreEnabled False, writes it.
    EXPECT_EQ(Text.count(QStringLiteral("StoreEnabled = False")), 1) << U(Text);
    EXPECT_FALSE(Text.contains(QStringLiteral("ErrorColor"))) << U(Text);
    EXPECT_TRUE(Text.contains(QStringLiteral("FormulaProperty = 'L2Formula'"))) << U(Text);
    // The calculated field was made with StoreEnabled False and read-only: neither is written.
    const qsizetype Lall = Text.indexOf(QStringLiteral("object PF_Lall"));
    EXPECT_FALSE(Text.mid(Lall, 200).contains(QStringLiteral("ReadOnly"))) << U(Text);
    // And read again, the same text comes out.
    TDM_FieldTest* Again = nullptr;
    // A reading error is turned into a test failure that shows the exception's message. FAIL
    // leaves the test at once, so the lines below never use a null Again.
    try {
        Again = static_cast<TDM_FieldTest*>(ReadComponentFromText(Text, new TDM_FieldTest(nullptr, TDataModule::TCreateNew{})));
    } catch (const Exception& E) {
        FAIL() << U(E.Message());
    }
    // The second module has a name of its own; the rest is the same.
    String Back = WriteComponentResText(Again);
    Back.replace(Again->Name(), DM->Name());
    EXPECT_EQ(U(Back), U(Text));
    EXPECT_FALSE(Text.contains(QStringLiteral("SetTextMode"))) << U(Text);
    FreeObject(Again);
}

TEST_F(FieldKinds, DisplayScaleThousandWithOneDecimal) {
    TPropertyFloatField* F = DM->PF_L;
    // The field shows its value times 1000: the typed 2,5 is stored as 2.5 / 1000 = 0.0025.
    // DisplayText pads the three characters to a width of six, while Text gives them without
    // padding.
    F->SetText(QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(Item.L, 0.0025);
    EXPECT_EQ(U(F->DisplayText()), "   2,5");
    EXPECT_EQ(U(F->Text()), "2,5");
    // The stream and the registry hold the stored value, not the shown one.
    const QByteArray Bytes = Saved();
    // An entry starts with the name's length as two bytes, low byte first, then the name.
    // Including the length 4 keeps the search from stopping at PF_L2 or PF_Level, which begin with
    // the same letters but have lengths 5 and 8.
    const QByteArray Name = QByteArrayLiteral("\x04\x00PF_L");
    const qsizetype At = Bytes.indexOf(Name);
    ASSERT_GE(At, 0);
    // The byte after the name is 7 here, and the eight bytes of the double follow it.
    EXPECT_EQ(Bytes.at(At + Name.size()), 7);
    double Stored = 0;
    // Copied with memcpy because the value lies at an arbitrary offset in the buffer and may not
    // be aligned for a double.
    std::memcpy(&Stored, Bytes.constData() + At + Name.size() + 1, 8);
    EXPECT_DOUBLE_EQ(Stored, 0.0025);
    TTestSettings Settings;
    DM->R_Item->SaveToRegistry(QStringLiteral("Test"), 1);
    // The key is the given path, then the record's name, then the field's name; the number lies
    // under "V", again as the unscaled 0.0025.
    EXPECT_DOUBLE_EQ(ReadSettingFloat(QStringLiteral("Test\\R_Item\\PF_L"), QStringLiteral("V"), 1, 0), 0.0025);
    // Setting DisplayScale to 0 stores 1.
    F->SetDisplayScale(0);
    EXPECT_EQ(F->DisplayScale(), 1);
}

TEST_F(FieldKinds, AFormulaKeepsItsTextAndStoresItsResult) {
    TPropertyFloatField* F = DM->PF_L2;
    // The formula is worked out in shown units and scaled afterwards: 2 * 1.25 = 2.5, stored as
    // 0.0025. Text gives back the formula, DisplayText its result.
    F->SetText(QStringLiteral("2*1,25"));
    EXPECT_EQ(U(Item.L2Formula), "2*1,25");
    EXPECT_DOUBLE_EQ(Item.L2, 0.0025);
    EXPECT_EQ(U(F->Text()), "2*1,25");
    EXPECT_EQ(U(F->DisplayText()), "   2,5");
    const QByteArray Bytes = Saved();
    // A formula field streams its text: name length 5, the name, a byte 1, text length 6, then the
    // six characters. The literal is split in two because otherwise the digit 2 would be read as
    // part of the \x00 escape.
    const QByteArray Entry = QByteArrayLiteral("\x05\x00PF_L2\x01\x06\x00" "2*1,25");
    EXPECT_GE(Bytes.indexOf(Entry), 0) << Bytes.toHex().toStdString();
    // A value written to a formula field becomes its formula, in shown units.
    F->SetAsFloat(0.004);
    EXPECT_EQ(U(Item.L2Formula), "4,0");
    EXPECT_DOUBLE_EQ(F->GetAsFloat(), 0.004);
    // The integer formula field: a written value replaces the formula instead of being lost.
    DM->PF_Count->SetText(QStringLiteral("3*4"));
    EXPECT_EQ(Item.Count, 12);
    DM->PF_Count->SetAsInteger(5);
    EXPECT_EQ(U(Item.CountFormula), "5");
    EXPECT_EQ(DM->PF_Count->GetAsInteger(), 5);
}

TEST_F(FieldKinds, LimitsAtTheirBoundaries) {
    // The lowest Integer is written as a subtraction because 2147483648 does not fit an int
    // literal. The limit is moved up to -2147483646, and the maximum from the resource stays as it
    // was.
    SetPropValue(DM->PF_Nel, QStringLiteral("MinValue"), TValue(Integer(-2147483647 - 1)));
    EXPECT_EQ(DM->PF_Nel->MinValue(), -2147483646);
    EXPECT_EQ(DM->PF_Nel->MaxValue(), 1000);
    // The limit goes in by property name as an Integer, so 65535 arrives whole and is lowered to
    // 65534. Setting 65534 itself then changes nothing, which shows that it is the highest limit
    // allowed.
    SetPropValue(DM->PF_Level, QStringLiteral("MaxValue"), TValue(65535));
    EXPECT_EQ(DM->PF_Level->MaxValue(), 65534);
    SetPropValue(DM->PF_Level, QStringLiteral("MaxValue"), TValue(65534));
    EXPECT_EQ(DM->PF_Level->MaxValue(), 65534);
    SetPropValue(DM->PF_Grey, QStringLiteral("MaxValue"), TValue(255));
    EXPECT_EQ(DM->PF_Grey->MaxValue(), 254);
    // Float limits are clamped too: -2e17 is raised to -1.1e17 and 1e39 lowered to 1.7e38.
    DM->PF_L->SetMinValue(-2e17);
    EXPECT_EQ(DM->PF_L->MinValue(), -1.1e17);
    DM->PF_L->SetMaxValue(1e39);
    EXPECT_EQ(DM->PF_L->MaxValue(), 1.7e38);
    // A word holds 65534, and 0xFFFF is its empty value; a byte the same with 254 and 255.
    DM->PF_Level->SetText(QStringLiteral("65534"));
    EXPECT_EQ(Item.Level, 65534);
    // Empty text stores the word's empty value 0xFFFF, one above the highest value the field can
    // hold, so the two stay distinct.
    DM->PF_Level->SetText(QString());
    EXPECT_EQ(Item.Level, 0xFFFF);
    EXPECT_TRUE(DM->PF_Level->IsEmpty());
    DM->PF_Grey->SetText(QStringLiteral("300"));  // clamped by the evaluator
    EXPECT_EQ(Item.Grey, 255);
    DM->PF_Grey->SetText(QStringLiteral("254"));
    EXPECT_EQ(Item.Grey, 254);
    // 7/2 is 3.5, rounded half to even.
    DM->PF_Nel->SetText(QStringLiteral("7/2"));
    EXPECT_EQ(Item.Nel, 4);
    DM->PF_Grey->SetText(QStringLiteral("7/2"));
    EXPECT_EQ(Item.Grey, 4);
}

TEST_F(FieldKinds, EmptyValues) {
    TPropertyFloatField* F = DM->PF_L;
    // A new item starts with L empty. Reading it as another type must give that type's own empty
    // value, not a converted number.
    EXPECT_TRUE(F->IsEmpty());
    EXPECT_EQ(F->GetAsInteger(), EmptyInt);
    EXPECT_EQ(F->GetAsByte(), 255);
    EXPECT_EQ(F->GetAsWord(), 0xFFFF);
    // Numeric fields pad even an empty value to their display width, six blanks for PF_L and three
    // for PF_Nel, whereas the lookup field gives an empty string.
    EXPECT_EQ(U(F->DisplayText()), "      ");
    EXPECT_EQ(U(DM->PF_Nel->DisplayText()), "   ");
    EXPECT_EQ(U(DM->PF_Typ->DisplayText()), "");
    EXPECT_TRUE(DM->PF_Typ->IsEmpty());
    // Conversions keep the empty value between sizes.
    DM->PF_Level->SetAsInteger(EmptyInt);
    EXPECT_EQ(Item.Level, 0xFFFF);
    DM->PF_Nel->SetAsByte(255);
    EXPECT_EQ(Item.Nel, EmptyInt);
    // A calculated field without a handler shows spaces and is never streamed.
    EXPECT_EQ(U(DM->PF_Lall->DisplayText()), "        ");
    EXPECT_EQ(Saved().indexOf(QByteArrayLiteral("PF_Lall")), -1);
    // Without a linked object property fields read empty and ignore writes.
    DM->R_Item->SetLinkObject(nullptr);
    DM->PF_Symbol->SetText(QStringLiteral("X"));
    EXPECT_TRUE(DM->PF_Symbol->IsEmpty());
}

TEST_F(FieldKinds, ValuesGoBothWaysBetweenTheObjectAndTheFields) {
    // These assignments bypass the record and no field is told of them, so the texts below are
    // right only if property fields read the linked object when asked.
    Item.Symbol = QStringLiteral("ZKUL-15");
    Item.Visible = true;
    Item.Typ = 7;
    Item.Nel = 12;
    Item.L = 1.5;
    Item.Level = 300;
    Item.Grey = 17;
    EXPECT_EQ(U(DM->PF_Symbol->Text()), "ZKUL-15");
    EXPECT_EQ(U(DM->PF_Visible->Text()), "T");
    // Typ holds an item's Id, so 7 is shown as the caption of the item with that Id. Below, 1.5 is
    // shown as 1.5 * 1000 = "1500,0".
    EXPECT_EQ(U(DM->PF_Typ->Text()), "Zasuwa");
    EXPECT_EQ(U(DM->PF_Nel->DisplayText()), " 12");
    EXPECT_EQ(U(DM->PF_L->Text()), "1500,0");
    EXPECT_EQ(U(DM->PF_Level->Text()), "300");
    EXPECT_EQ(U(DM->PF_Grey->Text()), "17");

    int Changes = 0;
    // Only a real change raises OnChange: the second SetText repeats the current text, so the
    // count stays at 1.
    DM->PF_Symbol->OnChange = [&](TObject*) { ++Changes; };
    DM->PF_Symbol->SetText(QStringLiteral("ZAS-20"));
    DM->PF_Symbol->SetText(QStringLiteral("ZAS-20"));
    EXPECT_EQ(U(Item.Symbol), "ZAS-20");
    EXPECT_EQ(Changes, 1);
    DM->PF_Visible->SetText(QStringLiteral("n"));
    EXPECT_FALSE(Item.Visible);
    EXPECT_EQ(U(DM->PF_Visible->Text()), "");
    // Captions are matched without regard to case, so "kurek" finds "Kurek" and stores its Id 9.
    DM->PF_Typ->SetText(QStringLiteral("kurek"));
    EXPECT_EQ(Item.Typ, 9);
    // EF_Name and EF_Power put their values into members of the module, not into Item. EF_Power
    // keeps no formula: 2*600 is stored as 1200, and Text shows that result, unlike PF_L2.
    DM->EF_Name->SetText(QStringLiteral("Grzejnik"));
    EXPECT_EQ(U(DM->Name_), "Grzejnik");
    DM->EF_Power->SetText(QStringLiteral("2*600"));
    EXPECT_DOUBLE_EQ(DM->Power, 1200);
    EXPECT_EQ(U(DM->EF_Power->Text()), "1200,0");
    // A variant is converted to the field's type, so the text "17" becomes the number 17, and an
    // empty variant clears the field.
    DM->DF_Steps->SetAsVariant(TValue(QStringLiteral("17")));
    EXPECT_EQ(DM->DF_Steps->Value(), 17);
    DM->DF_Steps->SetAsVariant(TValue());
    EXPECT_TRUE(DM->DF_Steps->IsEmpty());
    // The bar is kept in the value and turned into a blank only for display.
    DM->DF_Note->SetText(QStringLiteral("a|b"));
    EXPECT_EQ(U(DM->DF_Note->Text()), "a|b");
    EXPECT_EQ(U(DM->DF_Note->DisplayText()), "a b");
}

TEST_F(FieldKinds, LookUpFieldsMapTextsByIdOrByIndex) {
    TPropertyLookUpField* F = DM->PF_Typ;
    F->SetText(QStringLiteral("Zasuwa"));
    EXPECT_EQ(Item.Typ, 7);
    // A text that matches no caption clears the value instead of keeping the earlier 7. The text
    // "12" fares the same until values outside the lookup are accepted, when it is read as the
    // number 12.
    F->SetText(QStringLiteral("Nieznany"));
    EXPECT_EQ(Item.Typ, EmptyInt);
    F->SetText(QStringLiteral("12"));
    EXPECT_EQ(Item.Typ, EmptyInt);
    F->SetAcceptNotLookUpValues(true);
    F->SetText(QStringLiteral("12"));
    EXPECT_EQ(Item.Typ, 12);
    EXPECT_EQ(U(F->Text()), "12");
    // The stored 12 is left alone; with the option off, a value without an item is simply shown as
    // an empty text.
    F->SetAcceptNotLookUpValues(false);
    EXPECT_EQ(U(F->Text()), "");
    F->SetValueMode(vmDefault);  // refused
    EXPECT_EQ(F->ValueMode(), vmItemId);
    // By index.
    DM->DF_Kind->SetText(QStringLiteral("Zasuwa"));
    EXPECT_EQ(DM->DF_Kind->Value(), 1);
    DM->DF_Kind->SetText(QStringLiteral("Nieznany"));
    EXPECT_EQ(DM->DF_Kind->Value(), -1);
    // An integer field showing lookup captions.
    DM->PF_Nel->SetLookUp(DM->LU_Types);
    DM->PF_Nel->SetValueMode(vmItemId);
    Item.Nel = 9;
    EXPECT_EQ(U(DM->PF_Nel->Text()), "Kurek");
    Item.Nel = 8;
    EXPECT_EQ(U(DM->PF_Nel->Text()), "");
}

TEST_F(FieldKinds, BooleanTextsAndTheGroupRule) {
    TPropertyBooleanField* V = DM->PF_Visible;
    for (const char* T : {"t", "T"}) {
        V->SetText(QString::fromLatin1(T));
        EXPECT_TRUE(Item.Visible) << T;
        // Setting False at the end of each pass makes the next spelling of True prove itself,
        // since Visible no longer holds the earlier result.
        V->SetText(QStringLiteral("N"));
        EXPECT_FALSE(Item.Visible) << T;
    }
    // Without DisplayValues: "Prawda" and "Fałsz" and their beginnings.
    TPropertyBooleanField* P = DM->PF_Portrait;
    // Any case will do, also for a Polish letter: "pr" begins "Prawda" and "FAŁ" begins "Fałsz".
    P->SetText(QStringLiteral("pr"));
    EXPECT_TRUE(Item.Portrait);
    P->SetText(QStringLiteral("FAŁ"));
    EXPECT_FALSE(Item.Portrait);
    // The text of False is empty (so a required boolean in an edit reads as missing): kept as it was.
    EXPECT_EQ(U(P->Text()), "");
    EXPECT_EQ(P->CheckRequiredText(P->Text(), false), ckRequired);
    // Group 2: one true makes the other false without its OnChange.
    int OtherChanges = 0;
    DM->PF_Landscape->OnChange = [&](TObject*) { ++OtherChanges; };
    // Landscape's own change counts once. When Portrait then becomes true, Landscape is cleared
    // silently, so the count must still be 1.
    DM->PF_Landscape->SetAsBoolean(true);
    EXPECT_EQ(OtherChanges, 1);
    P->SetAsBoolean(true);
    EXPECT_TRUE(Item.Portrait);
    EXPECT_FALSE(Item.Landscape);
    EXPECT_EQ(OtherChanges, 1);
    // Data and event variants follow the same rule.
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    auto* A = new TDataBooleanField(&Owner);
    A->SetName(QStringLiteral("A"));
    auto* B = new TEventBooleanField(&Owner);
    B->SetName(QStringLiteral("B"));
    // B has no storage of its own and starts as true through this variable. It can turn false
    // below only if the group rule writes through OnSetValue.
    bool BValue = true;
    B->OnGetValue = [&](TObject*, bool& X) { X = BValue; };
    B->OnSetValue = [&](TObject*, bool X) { BValue = X; };
    int BChanges = 0;
    B->OnChange = [&](TObject*) { ++BChanges; };
    A->SetGroupIndex(2);
    B->SetGroupIndex(2);
    A->SetRecord(R);
    B->SetRecord(R);
    A->SetAsBoolean(true);
    EXPECT_FALSE(BValue);
    EXPECT_EQ(BChanges, 0);
}

TEST_F(FieldKinds, ValidationFillsTheCheckResultWithKindAndMessage) {
    struct TCase {
        const char* What;
        TCustomQVField* Field;
        const char* Text;
        Byte Kind;
        const char* Message;
    } Cases[] = {
        {"below the minimum", DM->PF_Nel, "0,5", ckOutOfRange,
         "W polu podana została liczba '0,5' nie mieszcząca się w dopuszczalnym zakresie 1 .. 1000 [szt.]."},
        {"above the maximum of a scaled float", DM->PF_L2, "25", ckOutOfRange,
         "W polu podana została liczba '25' nie mieszcząca się w dopuszczalnym zakresie 1 .. 20 ."},
        {"not a boolean", DM->PF_Visible, "x", ckBadText, "Wprowadzony tekst 'x' nie jest wartością logiczną"},
        {"not in the lookup", DM->PF_Typ, "Nieznany", ckNotInTexts,
         "Wprowadzony tekst 'Nieznany' nie występuje w liście tekstów związanych z polem."},
    };
    for (const TCase& C : Cases) {
        // A new sink for each case catches the message box and starts its count at zero, so
        // exactly one message belongs to this case.
        TMessageBoxTestSink Sink;
        EXPECT_EQ(C.Field->CheckText(QString::fromUtf8(C.Text), true, true), C.Kind) << C.What;
        EXPECT_EQ(CheckResult->Kind(), C.Kind) << C.What;
        EXPECT_EQ(CheckResult->ValueType, C.Field->FieldKind()) << C.What;
        ASSERT_EQ(Sink.Count(), 1) << C.What;
        EXPECT_EQ(U(Sink.Last().Text), C.Message) << C.What;
    }
    // Within limits, blank and a float without limits pass quietly.
    TMessageBoxTestSink Sink;
    // Both ends of the range, 1 and 1000, are allowed. Blank text passes as well, because a
    // missing value is the business of CheckRequiredText.
    EXPECT_EQ(DM->PF_Nel->CheckText(QStringLiteral("1000"), true, true), 0);
    EXPECT_EQ(DM->PF_Nel->CheckText(QStringLiteral("1"), true, true), 0);
    EXPECT_EQ(DM->PF_L2->CheckText(QStringLiteral("20"), true, true), 0);
    EXPECT_EQ(DM->PF_L->CheckText(QStringLiteral("-1e6"), true, true), 0);
    EXPECT_EQ(DM->PF_Nel->CheckText(QStringLiteral("  "), true, true), 0);
    EXPECT_EQ(Sink.Count(), 0);
    // Required: the message follows the kind.
    struct TRequired {
        TCustomQVField* Field;
        const char* Message;
    } Required[] = {{DM->PF_Symbol, "Pole nie może pozostać puste."},
                    {DM->PF_Visible, "W polu nie została podana żadna wartość logiczna."},
                    {DM->PF_Nel, "W polu nie została podana żadna wartość liczbowa."}};
    for (const TRequired& C : Required) {
        // A single blank counts as missing, just like no text at all.
        EXPECT_EQ(C.Field->CheckRequiredText(QStringLiteral(" "), true), ckRequired);
        EXPECT_EQ(U(Sink.Last().Text), C.Message);
    }
    // Without ShowErrMsg nothing is shown.
    const int Shown = Sink.Count();
    EXPECT_EQ(DM->PF_Nel->CheckText(QStringLiteral("5000"), true, false), ckOutOfRange);
    EXPECT_EQ(Sink.Count(), Shown);
}

TEST_F(FieldKinds, RecordValuesRoundTripThroughStreamAndRegistry) {
    Item.Symbol = QStringLiteral("Zawór ą");
    Item.Visible = true;
    Item.Typ = 3;
    Item.Nel = 5;
    Item.L = 0.125;
    // Only the formula is set, not L2. The 0.002 expected after loading is the evaluated formula,
    // 1 + 1 = 2 divided by the scale of 1000.
    Item.L2Formula = QStringLiteral("1+1");
    // The highest word that is not empty, and on the next line a zero byte: both are real values
    // and must not come back as empty.
    Item.Level = 65534;
    Item.Grey = 0;
    DM->DF_Note->SetText(QStringLiteral("uwaga"));
    DM->DF_Factor->SetText(QStringLiteral("2/8"));
    DM->DF_Steps->SetAsInteger(-5);
    TObjectStream S;
    DM->R_Item->SaveToStream(S);
    TTestSettings Settings;
    // A path of blanks counts as no path, so the keys start at R_Item, and loading with an empty
    // path below finds them. Texts and formulas lie under "F", plain numbers under "V".
    DM->R_Item->SaveToRegistry(QStringLiteral("  "), 1);
    EXPECT_EQ(U(ReadSettingString(QStringLiteral("R_Item\\PF_Symbol"), QStringLiteral("F"), 1, String())), "Zawór ą");
    EXPECT_EQ(U(ReadSettingString(QStringLiteral("R_Item\\PF_L2"), QStringLiteral("F"), 1, String())), "1+1");
    EXPECT_EQ(ReadSettingInt(QStringLiteral("R_Item\\PF_Typ"), QStringLiteral("V"), 1, 0), 3);

    // Pass 0 loads from the stream and pass 1 from the registry, with the same expectations for
    // both.
    for (int Way = 0; Way < 2; ++Way) {
        TTestItem Other;
        // Data fields keep their values in themselves, not in the linked object, so a new Other
        // does not reset them. They are cleared by hand so that what is found later was really
        // loaded.
        DM->DF_Note->SetText(String());
        DM->DF_Factor->SetText(String());
        DM->DF_Steps->SetAsInteger(EmptyInt);
        if (Way == 0) {
            DM->R_Item->SetLinkObjectSilent(&Other);
            // Saving left the position at the end of the data, so the stream is rewound before it
            // is read.
            S.SetPosition(0);
            DM->R_Item->LoadFromStream(S);
        } else {
            DM->R_Item->LoadObjectFromRegistry(&Other, String(), 1);
        }
        EXPECT_EQ(U(Other.Symbol), "Zawór ą") << Way;
        EXPECT_TRUE(Other.Visible) << Way;
        EXPECT_EQ(Other.Typ, 3) << Way;
        EXPECT_EQ(Other.Nel, 5) << Way;
        EXPECT_DOUBLE_EQ(Other.L, 0.125) << Way;
        EXPECT_EQ(U(Other.L2Formula), "1+1") << Way;
        EXPECT_DOUBLE_EQ(Other.L2, 0.002) << Way;
        EXPECT_EQ(Other.Level, 65534) << Way;
        EXPECT_EQ(Other.Grey, 0) << Way;
        EXPECT_EQ(U(DM->DF_Note->Text()), "uwaga") << Way;
        EXPECT_EQ(U(DM->DF_Factor->Text()), "2/8") << Way;
        EXPECT_DOUBLE_EQ(DM->DF_Factor->GetAsFloat(), 0.25) << Way;
        EXPECT_EQ(DM->DF_Steps->Value(), -5) << Way;
    }
}

TEST_F(FieldKinds, TextPaddingByAlignment) {
    TDataStringField* F = DM->DF_Note;
    F->SetMultyLine(false);
    // "abcd" in a width of six leaves two blanks: both in front, one on each side, or both behind.
    // The longer "abcdefgh" further down is cut to six characters.
    F->SetDisplayLength(6);
    F->SetText(QStringLiteral("abcd"));
    struct TCase {
        TAlignmentEx A;
        const char* Text;
    } Cases[] = {{taxRightJustify, "  abcd"}, {taxCenter, " abcd "}, {taxLeftJustify, "abcd  "}};
    for (const TCase& C : Cases) {
        F->SetAlignment(C.A);
        EXPECT_EQ(U(F->DisplayText()), C.Text);
    }
    F->SetText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(U(F->DisplayText()), "abcdef");
    F->SetText(QStringLiteral("%x"));
    String Tab;
    // "%x" counts as two characters and gets four blanks to reach six; the added percent signs do
    // not count towards the length.
    F->GetTabText(Tab);
    EXPECT_EQ(U(Tab), "%%%x    ");  // TabDisplayLength reads DisplayLength
    // MaxLength: numeric kinds cap at 512, negative becomes 0.
    DM->PF_L->SetMaxLength(1000);
    EXPECT_EQ(DM->PF_L->MaxLength(), 512);
    F->SetMaxLength(1000);
    EXPECT_EQ(F->MaxLength(), 1000);
    F->SetMaxLength(-5);
    EXPECT_EQ(F->MaxLength(), 0);
    // The hint: ampersands go from an own hint; a blank one gives the caption as it stands.
    F->SetCaption(QStringLiteral("&Uwagi"));
    String H;
    F->GetHintText(H);
    EXPECT_EQ(U(H), "&Uwagi");
    F->SetHint(QStringLiteral("Uwagi &do elementu"));
    F->GetHintText(H);
    EXPECT_EQ(U(H), "Uwagi do elementu");
    // This hint equals the caption, so there is nothing of its own to write to the resource.
    F->SetHint(QStringLiteral("&Uwagi"));
    EXPECT_FALSE(F->IsHintStored());
}

TEST_F(FieldKinds, CompareObjectsByNumberSortsEmptyValuesFirst) {
    TTestItem A, B, C;
    A.L = 0.5;
    B.L = EmptyFloat;
    C.L = 0.5;
    A.Nel = 3;
    B.Nel = EmptyInt;
    const Integer L = DM->PF_L->GetIndex(), Nel = DM->PF_Nel->GetIndex();
    // CompareObjects takes the field's index and reads both objects through that field. An empty
    // value ranks below 0.5, and the result changes sign when the objects are swapped.
    EXPECT_EQ(DM->R_Item->CompareObjects(&A, &B, L), 1);
    EXPECT_EQ(DM->R_Item->CompareObjects(&B, &A, L), -1);
    EXPECT_EQ(DM->R_Item->CompareObjects(&A, &C, L), 0);
    EXPECT_EQ(DM->R_Item->CompareObjects(&B, &A, Nel), -1);
    // Lookup fields compare by their text.
    A.Typ = 9;  // Kurek
    B.Typ = 3;  // Zawór kulowy
    // "Kurek" sorts before "Zawór kulowy", hence -1; comparing the Ids 9 and 3 would give the
    // opposite sign.
    EXPECT_EQ(DM->R_Item->CompareObjects(&A, &B, DM->PF_Typ->GetIndex()), -1);
    // Comparing other objects must leave the record linked to Item.
    EXPECT_EQ(DM->R_Item->LinkObject(), &Item);
}
