// Field behaviour that needs the services of later subsystems (catalogue, popup list, text editor,
// bound controls), faked here: help and pull-down, control refresh and write-back, inheritance,
// catalogue validation and the byte layout of record streams and registry sections.
#include "TestItems.h"

#include "objects/ObjStream.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Settings.h"
#include "platform/core/MemoryStream.h"
#include "platform/forms/Controls.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <memory>

namespace {
// Turns a QString into a UTF-8 std::string, so expected texts with Polish letters can be compared
// with plain literals and gtest prints both sides readably.
std::string U(const QString& S) { return S.toStdString(); }

class TFakeCatalog : public TCatalogBase {
public:
    explicit TFakeCatalog(TComponent* Owner) : TCatalogBase(Owner) {}
    String CatalogCaption() const override { return QStringLiteral("Grzejniki"); }
    // The comparison is exact and case-sensitive, so text typed as " c22-600 " is found only if
    // the field trims it and converts it to upper case before asking.
    bool HasDisplaySymbol(const String& Symbol) override { return Symbol == QStringLiteral("C22-600"); }
    void ViewSymbol(const String& Symbol) override { Log.append(QStringLiteral("view ") + Symbol); }
    // Gives the same choice whatever symbol comes in; the incoming symbol shows up only in Log.
    bool SelectSymbol(const String& Symbol, String& Chosen) override {
        Log.append(QStringLiteral("select ") + Symbol);
        Chosen = QStringLiteral("C22-600");
        return true;
    }
    TBitmap* GetItemTypeGlyph(const String&) override { return nullptr; }
    // Link and unlink entries share Log with view and select, so a test that wants only the user
    // actions has to filter them out.
    void AddLinkedField(TCustomQVField* F) override { Log.append(QStringLiteral("link ") + F->Name()); }
    void RemoveLinkedField(TCustomQVField* F) override { Log.append(QStringLiteral("unlink ") + F->Name()); }
    QStringList Log;
};

// One object plays both services, so a single Log shows which of them a field chose. The callbacks
// passed in are not called, which means no text ever comes back to the field from here.
class TFakePopup : public TLookUpPopupService, public TTextEditorService {
public:
    void PullDown(TCustomLookUp* LookUp, TControl*, const TRect&, TReturnStr, const TSetTextEvent&) override {
        Log.append(QStringLiteral("list ") + LookUp->Caption());
    }
    void PullDownBoolean(TControl*, const String& T, const String& F, const TSetTextEvent&) override {
        Log.append(QStringLiteral("choice ") + T + QLatin1Char('/') + F);
    }
    void ShowTextEditor(TControl*, const String& Text, bool, bool ReadOnly, Integer, const TSetTextEvent&) override {
        // The ReadOnly flag picks the prefix, so the log tells the viewer from the editor although
        // both arrive through the same call.
        Log.append((ReadOnly ? QStringLiteral("view text ") : QStringLiteral("edit text ")) + Text);
    }
    QStringList Log;
};

// A control bound to a field, as the field-bound controls will be.
class TFakeControl : public TComponent, public TFieldControlLink {
public:
    // F must not be null, because the control attaches itself during construction. Validates also
    // decides whether the control writes back: true behaves like an edit box, false like a label.
    TFakeControl(TComponent* Owner, TCustomQVField* F, bool Validates) : TComponent(Owner), Field(F), Validates(Validates) {
        F->AttachControl(this);
    }
    // Full and ordinary refreshes are counted apart, so a test can tell a changed value from a
    // changed caption.
    void FieldUpdate(bool Full) override { Full ? ++FullUpdates : ++Updates; }
    bool FieldValidates() const override { return Validates; }
    // Uses Field without a null check, as FieldWriteBack does, so neither may be called once
    // FieldDropped has cleared the pointer.
    bool FieldCheck(bool ShowErrMsg) override { return Field->CheckText(Text, true, ShowErrMsg) == 0; }
    bool FieldWritesBack() const override { return Validates; }
    void FieldWriteBack() override { Field->SetText(Text); }
    void FieldDropped() override { Field = nullptr; }
    TCustomQVField* Field;
    bool Validates;
    String Text;
    int Updates = 0, FullUpdates = 0;
};

// Fixture with a fresh data module linked to Item for each test. Item and Popup are members, so
// they are still alive when TearDown frees the module that refers to them.
class FieldBehaviour : public testing::Test {
protected:
    void SetUp() override {
        // The services are in place before the module is created and are taken away only after it
        // is freed, so the fields have them for their whole life.
        SetLookUpPopupService(&Popup);
        SetTextEditorService(&Popup);
        RegisterClasses({TDM_FieldTest::StaticClass()});
        DM = Create<TDM_FieldTest>(nullptr);
        DM->R_Item->SetLinkObject(&Item);
    }
    void TearDown() override {
        FreeObject(DM);
        SetLookUpPopupService(nullptr);
        SetTextEditorService(nullptr);
    }
    TFakePopup Popup;
    TDM_FieldTest* DM = nullptr;
    TTestItem Item;
};
}  // namespace

TEST_F(FieldBehaviour, HelpAndPullDownChooseByReadOnlyCatalogueLookUpAndKind) {
    TFakeCatalog Cat(nullptr);
    TMessageBoxTestSink Sink;
    TSetTextEvent Take = [](TObject*, const String&) {};
    // One row sets up a field, makes one call and names the expected log. Log holds the entries
    // joined with ';', and an empty string means that neither the popup nor the catalogue was
    // called.
    struct TCase {
        const char* What;
        TCustomQVField* Field;
        bool ReadOnly;
        bool WithCat;
        bool PullDown;
        bool Result;
        const char* Log;
    } Cases[] = {
        {"lookup field: the list", DM->PF_Typ, false, false, true, true, "list Typy armatury"},
        {"lookup field, help: the list", DM->PF_Typ, false, false, false, true, "list Typy armatury"},
        {"boolean: the two texts", DM->PF_Visible, false, false, true, true, "choice T/N"},
        {"boolean without display values", DM->PF_Portrait, false, false, true, true, "choice Prawda/Fałsz"},
        {"string: the text editor", DM->PF_Symbol, false, false, true, true, "edit text abc"},
        {"read-only string: the viewer", DM->PF_Symbol, true, false, true, true, "view text abc"},
        {"catalogue: select", DM->PF_Symbol, false, true, true, true, "select abc"},
        {"read-only catalogue: view", DM->PF_Symbol, true, true, false, true, "view abc"},
        {"read-only number, hint only in the caption: hint help", DM->PF_Nel, true, false, true, true, ""},
    };
    for (const TCase& C : Cases) {
        Popup.Log.clear();
        Cat.Log.clear();
        C.Field->SetReadOnly(C.ReadOnly);
        C.Field->SetCat(C.WithCat ? &Cat : nullptr);
        const bool R = C.PullDown ? C.Field->PullDown(nullptr, QStringLiteral("abc"), 0, 0, 10, 10, Take)
                                  : C.Field->Help(nullptr, QStringLiteral("abc"), Take);
        EXPECT_EQ(R, C.Result) << C.What;
        // SetCat adds link and unlink entries to the catalogue log; the filter drops them so that
        // only view and select are compared.
        const QStringList All = Popup.Log + Cat.Log.filter(QRegularExpression(QStringLiteral("^(view|select)")));
        EXPECT_EQ(U(All.join(QLatin1Char(';'))), C.Log) << C.What;
        // Undoes the row's settings. The fields outlive this test's local Cat, so none may keep a
        // pointer to it, and a read-only flag left behind would change the checks that follow the
        // loop.
        C.Field->SetCat(nullptr);
        C.Field->SetReadOnly(false);
    }
    // Read-only, no catalogue, blank hint: nothing shown, False.
    DM->PF_Nel->SetCaption(String());
    // The caption has to be blank too: the last row of the table shows that a caption alone is
    // enough for hint help.
    DM->PF_Nel->SetHint(String());
    DM->PF_Nel->SetReadOnly(true);
    // Counts from here, since the rows above may already have put boxes in the sink.
    const int Boxes = Sink.Count();
    EXPECT_FALSE(DM->PF_Nel->Help(nullptr, String(), Take));
    EXPECT_EQ(Sink.Count(), Boxes);
    // OnPullDown and OnHelp come first.
    int Own = 0;
    // Both handlers raise the same counter, so one PullDown and one Help give 2. The empty popup
    // log then shows that a handler replaces the default action and does not merely precede it.
    DM->PF_Typ->OnPullDown = [&](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) { ++Own; };
    DM->PF_Typ->OnHelp = [&](TObject*, TSetTextEvent, const String&) { ++Own; };
    Popup.Log.clear();
    DM->PF_Typ->PullDown(nullptr, String(), 0, 0, 0, 0, Take);
    DM->PF_Typ->Help(nullptr, String(), Take);
    EXPECT_EQ(Own, 2);
    EXPECT_TRUE(Popup.Log.isEmpty());
}

TEST_F(FieldBehaviour, HelpKeepsTheHelpContextOfTheControlsAbove) {
    TComponent Owner(nullptr);
    auto* Panel = new TWinControl(&Owner);
    Panel->SetHelpContext(120);
    auto* Edit = new TWinControl(&Owner);
    Edit->SetParent(Panel);
    // Starts at 0, so reading -1 afterwards also proves that the handler ran.
    Integer During = 0;
    // The context has to be read inside the handler: Help sets it to -1 on the parent of the
    // control it was given and puts 120 back before it returns.
    DM->PF_Typ->OnHelp = [&](TObject*, TSetTextEvent, const String&) { During = Panel->HelpContext(); };
    EXPECT_TRUE(DM->PF_Typ->Help(Edit, String(), TSetTextEvent()));
    EXPECT_EQ(During, -1);
    EXPECT_EQ(Panel->HelpContext(), 120);
}

TEST_F(FieldBehaviour, CatalogueFieldsCheckSymbolsInUpperCase) {
    TFakeCatalog Cat(nullptr);
    Cat.SetName(QStringLiteral("Cat_Rad"));
    DM->PF_Symbol->SetCat(&Cat);
    EXPECT_EQ(U(Cat.Log.join(QLatin1Char(';'))), "link PF_Symbol");
    TMessageBoxTestSink Sink;
    EXPECT_EQ(DM->PF_Symbol->CheckText(QStringLiteral(" c22-600 "), true, true), 0);
    // Blank text passes although the catalogue has no such symbol, so an empty field is not an
    // error.
    EXPECT_EQ(DM->PF_Symbol->CheckText(QStringLiteral("  "), true, true), 0);
    EXPECT_EQ(DM->PF_Symbol->CheckText(QStringLiteral("c33"), true, true), ckNotInList);
    EXPECT_EQ(U(Sink.Last().Text), "W katalogu 'Grzejniki' nie ma elementu o symbolu 'C33'.");
    // A catalogue field trims what it is given.
    DM->PF_Symbol->SetText(QStringLiteral("  C22-600 "));
    EXPECT_EQ(U(Item.Symbol), "C22-600");
    // Frees the module while Cat still exists, so that the field's farewell can be recorded in its
    // log.
    FreeObject(DM);
    DM = nullptr;
    EXPECT_EQ(U(Cat.Log.last()), "unlink PF_Symbol");
    // Gives TearDown a module to free. This one is not linked to Item.
    DM = Create<TDM_FieldTest>(nullptr);
}

TEST_F(FieldBehaviour, ControlsRefreshValidateWriteBackAndLoseTheirField) {
    TComponent Owner(nullptr);
    auto* Edit = new TFakeControl(&Owner, DM->PF_Nel, true);
    auto* Label = new TFakeControl(&Owner, DM->PF_Nel, false);
    auto* Other = new TFakeControl(&Owner, DM->PF_Symbol, true);
    // Two link changes follow, to nothing and then to Second, yet each control on PF_Nel is
    // expected to count one ordinary refresh for the pair.
    DM->R_Item->SetLinkObject(nullptr);
    TTestItem Second;
    DM->R_Item->SetLinkObject(&Second);
    EXPECT_EQ(Edit->Updates, 1);
    EXPECT_EQ(Label->Updates, 1);
    DM->PF_Nel->SetCaption(QStringLiteral("Liczba"));
    EXPECT_EQ(Edit->FullUpdates, 1);
    // The first invalid control stops the check; the label does not take part.
    Edit->Text = QStringLiteral("5000");
    Other->Text = QStringLiteral("x");
    // 5000 is outside what PF_Nel accepts, while 50 passes below. Label's text is empty
    // throughout, but it answers false to FieldValidates and so cannot fail the check.
    EXPECT_FALSE(DM->R_Item->CheckControls(false));
    Edit->Text = QStringLiteral("50");
    EXPECT_TRUE(DM->R_Item->CheckControls(false));
    // Write-back goes from the record to each control that asks for it, and from there through
    // SetText into the property of the linked object, which is now Second and not Item.
    DM->R_Item->SetFieldData();
    EXPECT_EQ(Second.Nel, 50);
    EXPECT_EQ(U(Second.Symbol), "x");
    // Read-only fields write nothing back.
    DM->R_Item->SetReadOnly(true);
    EXPECT_FALSE(DM->PF_Lall->ReadOnly() == false);
    Edit->Text = QStringLiteral("60");
    DM->R_Item->SetFieldData();
    EXPECT_EQ(Second.Nel, 50);
    DM->R_Item->SetReadOnly(false);
    // PF_Lall stays read-only after the record is writable again: the field's own flag is kept
    // apart from the record's, and either one is enough.
    EXPECT_TRUE(DM->PF_Lall->ReadOnly());
    // A freed control leaves the field; a freed field leaves its controls without a field.
    FreeObject(Label);
    // Edit and Label were both attached to PF_Nel, so one is left. The fake has no destructor of
    // its own, so the detaching comes from its base classes.
    EXPECT_EQ(DM->PF_Nel->Controls().size(), 1u);
    FreeObject(DM->PF_Nel);
    EXPECT_EQ(Edit->Field, nullptr);
    EXPECT_EQ(DM->R_Item->FindField(QStringLiteral("PF_Nel")), nullptr);
}

TEST_F(FieldBehaviour, InheritanceCopiesTheChosenSettingsAndHelp) {
    TComponent Owner(nullptr);
    auto* F = new TPropertyFloatField(&Owner);
    int SourceHelp = 0;
    DM->PF_L->OnHelp = [&](TObject*, TSetTextEvent, const String&) { ++SourceHelp; };
    // Naming a source copies no settings by itself; the caption stays empty until the options
    // below choose what to inherit.
    F->SetSourceField(DM->PF_L);
    EXPECT_TRUE(F->Caption().isEmpty());
    F->SetInherOptions(TInherOptions{io_Caption, io_ValueProperty, io_Units});
    F->SetInherNumOptions(TInherNumOptions{io_DisplayScale, io_NumFp});
    EXPECT_EQ(U(F->Caption()), "Długość");
    EXPECT_EQ(U(F->Units()), "[mm]");
    EXPECT_EQ(U(F->ValueProperty()), "L");
    EXPECT_EQ(F->DisplayScale(), 1000);
    EXPECT_EQ(F->NumFp(), 1);
    // DisplayLength is not among the chosen options, so it keeps its 0 while the scale and the
    // number of places follow the source.
    EXPECT_EQ(F->DisplayLength(), 0);
    F->Help(nullptr, String(), TSetTextEvent());
    EXPECT_EQ(SourceHelp, 1);
    // An own handler stays.
    auto* G = new TDataStringField(&Owner);
    int Own = 0;
    G->OnHelp = [&](TObject*, TSetTextEvent, const String&) { ++Own; };
    G->SetSourceField(DM->PF_L);
    G->Help(nullptr, String(), TSetTextEvent());
    EXPECT_EQ(Own, 1);
    EXPECT_EQ(SourceHelp, 1);
}

TEST_F(FieldBehaviour, CharCaseConvertsTheTextAtOnce) {
    int Changes = 0;
    DM->DF_Note->OnChange = [&](TObject*) { ++Changes; };
    DM->DF_Note->SetText(QStringLiteral("zawór"));
    // Changing the case rewrites the text already held and counts as a change: one call for
    // "zawór" and one for "ZAWÓR" make the 2 expected below.
    DM->DF_Note->SetCharCase(ecUpperCase);
    EXPECT_EQ(U(DM->DF_Note->Text()), "ZAWÓR");
    EXPECT_EQ(Changes, 2);
    DM->DF_Note->SetText(QStringLiteral("mała"));
    EXPECT_EQ(U(DM->DF_Note->Text()), "MAŁA");
}

// Setting a data field tells OnChange when the value changes, and only then: 5, 5, 6 make two calls.
TEST_F(FieldBehaviour, DataFieldsTellAChangeAndNotTheSameValue) {
    TComponent Owner(nullptr);
    auto* N = new TDataIntegerField(&Owner);
    auto* F = new TDataFloatField(&Owner);
    F->SetFormulaEnabled(false);
    struct {
        const char* Name;
        TQVField* Field;
        std::function<void(int)> Set;
    } Cases[] = {
        {"integer", N, [&](int V) { N->SetAsInteger(V); }},
        {"integer as value", N, [&](int V) { N->SetValue(V + 10); }},
        {"float", F, [&](int V) { F->SetAsFloat(V); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        int Changes = 0;
        C.Field->OnChange = [&](TObject*) { ++Changes; };
        for (int V : {5, 5, 6}) C.Set(V);
        EXPECT_EQ(Changes, 2);
        // The handler holds a reference to this pass's Changes, so it is removed before that
        // variable goes out of scope.
        C.Field->OnChange = TQVFieldNotifyEvent();
    }
}

TEST_F(FieldBehaviour, RecordStreamVectors) {
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    R->SetName(QStringLiteral("R"));
    auto* A = new TDataFloatField(&Owner);
    A->SetName(QStringLiteral("A"));
    A->SetRecord(R);
    A->SetFormulaEnabled(false);
    A->SetAsFloat(2.5);
    auto* N = new TDataIntegerField(&Owner);
    N->SetName(QStringLiteral("N"));
    N->SetFormulaEnabled(true);
    N->SetRecord(R);
    N->SetText(QStringLiteral("2+3"));
    TObjectStream S;
    R->SaveToStream(S);
    auto* M = dynamic_cast<TMemoryStream*>(S.Stream());
    const QByteArray B(static_cast<const char*>(M->Memory()), qsizetype(M->Size()));
    // Little-endian layout: 02 00 00 00 is the number of fields. Each has a name with a two-byte
    // length (01 00 41 is "A"), a type byte and the data. A carries 2.5 as an eight-byte double,
    // ending in 04 40. N holds a formula, so the text "2+3" is stored with its length 03 00, and
    // not the result 5.
    EXPECT_EQ(B.toHex(' ').toStdString(),
              "02 00 00 00 01 00 41 07 00 00 00 00 00 00 04 40 01 00 4e 01 03 00 32 2b 33");
    // Registry sections: P\R\F, and R\F for a blank path.
    TTestSettings Settings;
    R->SaveToRegistry(QStringLiteral("P"), 1);
    EXPECT_EQ(ReadSettingFloat(QStringLiteral("P\\R\\A"), QStringLiteral("V"), 1, 0), 2.5);
    // In the registry a formula field leaves two values: the text under F and its result under V,
    // here "2+3" and 5.
    EXPECT_EQ(U(ReadSettingString(QStringLiteral("P\\R\\N"), QStringLiteral("F"), 1, String())), "2+3");
    EXPECT_EQ(ReadSettingInt(QStringLiteral("P\\R\\N"), QStringLiteral("V"), 1, 0), 5);
    // A missing registry value leaves the field as it is.
    A->SetAsFloat(7);
    R->LoadFromRegistry(QStringLiteral("Elsewhere"), 1);
    EXPECT_EQ(A->GetAsFloat(), 7);
    // A stream entry whose name differs only in case loads into the field.
    TObjectStream T;
    // Built by hand in the layout checked above: the count 1, the name, the type byte 7 that goes
    // before a double, then the value.
    T.WriteInteger(1);
    T.WriteString(QStringLiteral("a"));
    T.WriteByte(7);
    T.WriteDouble(1.25);
    // Writing left the position at the end, so it goes back to the start before loading.
    T.SetPosition(0);
    R->LoadFromStream(T);
    EXPECT_EQ(A->GetAsFloat(), 1.25);
    // RecalcFormulas evaluates the formulas again.
    auto* E = new TEventIntegerField(&Owner);
    E->SetName(QStringLiteral("E"));
    E->SetFormulaEnabled(true);
    Integer Stored = 0;
    // This field keeps neither its formula nor its value: the text comes from one event and the
    // result leaves through another, so Stored shows that 6*7 was really evaluated.
    E->OnGetFormula = [](TObject*, String& Text) { Text = QStringLiteral("6*7"); };
    E->OnSetValue = [&](TObject*, Integer V) { Stored = V; };
    E->SetRecord(R);
    R->RecalcFormulas();
    EXPECT_EQ(Stored, 42);
}

TEST_F(FieldBehaviour, FreeingARecordDropsItsConsumersAndFreesItsFields) {
    class TConsumer : public TComponent, public TRecordConsumer {
    public:
        using TComponent::TComponent;
        void RecordDropped(TCustomQVDBRecord*) override { ++Dropped; }
        int Dropped = 0;
    };
    TComponent Owner(nullptr);
    TConsumer C(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    EXPECT_EQ(R->AddConsumer(&C), 0);
    // Adding the same consumer again gives the same 0 and no second entry; otherwise Dropped would
    // be 2 after the record is freed.
    EXPECT_EQ(R->AddConsumer(&C), 0);
    auto* F = new TDataStringField(&Owner);
    F->SetName(QStringLiteral("F"));
    F->SetRecord(R);
    FreeObject(R);
    EXPECT_EQ(C.Dropped, 1);
    // Owner owns the field, not the record, yet freeing the record frees it. Finding nothing shows
    // that the field also left its owner's list.
    EXPECT_EQ(Owner.FindComponent(QStringLiteral("F")), nullptr);
}

TEST_F(FieldBehaviour, APropertyThatCannotBeReadOrWrittenShowsTheBoxAndGivesTheEmptyValue) {
    Item.Symbol = QStringLiteral("abc");
    // Points a float field and an integer field at a string property holding "abc", which neither
    // can read as a number.
    DM->PF_L->SetValueProperty(QStringLiteral("Symbol"));
    DM->PF_Nel->SetValueProperty(QStringLiteral("Symbol"));
    TMessageBoxTestSink Sink;
    EXPECT_EQ(DM->PF_L->GetAsFloat(), EmptyFloat);
    // Stops the test here if no box was shown, because Sink.Last() needs one.
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_EQ(U(Sink.Last().Text), "Field \"PF_L\" has wrong property name \"Symbol\".");
    EXPECT_EQ(DM->PF_Nel->GetAsInteger(), EmptyInt);
    EXPECT_EQ(U(Sink.Last().Text), "Invalid property name Symbol - filed PF_Nel");
    // A write that fails still tells the listeners (as the original did) and leaves the object alone.
    int Changes = 0;
    DM->PF_Typ->OnChange = [&](TObject*) { ++Changes; };
    DM->PF_Typ->SetValueProperty(QStringLiteral("Symbol"));
    DM->PF_Typ->SetAsInteger(3);
    EXPECT_EQ(U(Item.Symbol), "3");  // a string property takes the number as text
    DM->PF_Typ->SetValueProperty(QStringLiteral("Level"));
    DM->PF_Typ->SetAsInteger(70000);  // too big for a Word
    // A Word ends at 65535; had the number been cut to 16 bits, Level would read 4464, which is
    // 70000 less 65536.
    EXPECT_EQ(Item.Level, 0xFFFF);
    // One call for the write that gave "3" and one for the write that failed.
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(U(Sink.Last().Text), "Invalid property name Level - filed PF_Typ");
    // An unknown property name reads empty without a box.
    const int Boxes = Sink.Count();
    DM->PF_Symbol->SetValueProperty(QStringLiteral("NoSuch"));
    EXPECT_TRUE(DM->PF_Symbol->IsEmpty());
    EXPECT_EQ(Sink.Count(), Boxes);
}
