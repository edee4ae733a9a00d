// Data the user did not change stays as it is: showing an object, committing a dialog the user only
// looked at, cancelling after an invalid entry, choosing the edit row, values a control cannot show,
// lookups reloaded under a box, damaged lookup rows and split positions past any window.
#include "BoundDialogFixture.h"

#include "components/TaggedValues.h"
#include "objects/ObjStream.h"
#include "platform/core/Filer.h"

#include <functional>

namespace {

class UntouchedData : public BoundDialog {
protected:
    void ClickOK() {
        InputClick(F->B_OK->Handle(), TPoint(5, 5));
        Pump();
    }
    // Shows Item again after the test changed it.
    void Relink() {
        F->R_Item->UpdateControls();
        Pump();
    }
    // A field of the record made in code, bound to a property of the test item.
    template <class TField>
    TField* AddField(const char* Name, const char* Property) {
        auto* Fd = new TField(F);
        Fd->SetName(QString::fromLatin1(Name));
        Fd->SetValueProperty(QString::fromLatin1(Property));
        Fd->SetRecord(F->R_Item);
        return Fd;
    }
    template <class TControlClass>
    TControlClass* AddControl(TQVField* Field, int Top) {
        auto* C = new TControlClass(F);
        C->SetParent(F);
        C->SetBounds(400, Top, 150, 24);
        C->SetQVField(Field);
        return C;
    }
};

}  // namespace

// An empty formula is no formula: reading the field gives the object's value and writes nothing, and
// evaluating the record's formulas leaves the value alone.
TEST_F(UntouchedData, AnEmptyFormulaIsNoFormula) {
    Item.L2 = 0.00253;
    Item.L2Formula.clear();
    Relink();
    EXPECT_DOUBLE_EQ(F->PF_L2->GetAsFloat(), 0.00253);
    EXPECT_DOUBLE_EQ(Item.L2, 0.00253);
    EXPECT_FALSE(F->PF_L2->IsEmpty());
    EXPECT_EQ(F->E_L2->Text(), "   2,5");
    F->R_Item->RecalcFormulas();
    EXPECT_DOUBLE_EQ(Item.L2, 0.00253);
    EXPECT_EQ(Item.L2Formula, "");
    // A blank formula counts as none too; a real formula still gives its value.
    Item.L2Formula = "  ";
    EXPECT_DOUBLE_EQ(F->PF_L2->GetAsFloat(), 0.00253);
    Item.L2Formula = "3";
    EXPECT_DOUBLE_EQ(F->PF_L2->GetAsFloat(), 0.003);

    // The same for an integer formula field and a data float field with formulas.
    TTestItem Counted;
    Counted.Count = 17;
    F->R_Item->SetLinkObjectSilent(&Counted);
    auto* PF_Count2 = AddField<TPropertyIntegerField>("PF_Count2", "Count");
    PF_Count2->SetFormulaProperty(QStringLiteral("CountFormula"));
    EXPECT_EQ(PF_Count2->GetAsInteger(), 17);
    F->R_Item->RecalcFormulas();
    EXPECT_EQ(Counted.Count, 17);
    auto* DF = new TDataFloatField(F);
    DF->SetFormulaEnabled(true);
    DF->SetValue(2.5);
    EXPECT_DOUBLE_EQ(DF->GetAsFloat(), 2.5);
}

// OK writes back only what the user changed: a value shown rounded stays unrounded, with or without
// a formula, also when the focus passed through the edit.
TEST_F(UntouchedData, CommitWritesOnlyWhatTheUserChanged) {
    Item.L2 = 0.00253;
    Item.L2Formula.clear();
    Item.L = 0.00253;
    auto* PF_Plain = AddField<TPropertyFloatField>("PF_Plain", "L");
    PF_Plain->SetNumFp(4);
    PF_Plain->SetDisplayLength(8);
    PF_Plain->SetRequired(false);
    auto* E_Plain = AddControl<TQVDBEdit>(PF_Plain, 300);
    const String Note = QStringLiteral("Pierwsza\nDruga ");
    F->DF_Note->SetText(Note);
    Relink();
    EXPECT_EQ(E_Plain->Text(), "  0,0025");
    F->E_L2->SetFocus();
    Pump();
    E_Plain->SetFocus();
    Pump();
    Key(VK_TAB);
    ClickOK();
    ASSERT_EQ(F->Commits, 1);
    EXPECT_DOUBLE_EQ(Item.L2, 0.00253);
    EXPECT_EQ(Item.L2Formula, "");
    EXPECT_DOUBLE_EQ(Item.L, 0.00253);
    EXPECT_EQ(F->DF_Note->Text(), Note);

    // What the user typed is written, also the text shown at first once the value was changed since.
    Relink();
    Retype(E_Plain, "0,5");
    Key(VK_TAB);
    Retype(F->E_L2, "3");
    Key(VK_TAB);
    ClickOK();
    ASSERT_EQ(F->Commits, 2);
    EXPECT_DOUBLE_EQ(Item.L, 0.5);
    EXPECT_EQ(Item.L2Formula, "3");
    EXPECT_DOUBLE_EQ(Item.L2, 0.003);
    Retype(E_Plain, "0,0025");
    Key(VK_TAB);
    ClickOK();
    EXPECT_DOUBLE_EQ(Item.L, 0.0025);
}

// The check looks at the value the commit stores (the typed formula), not at its rounded display.
TEST_F(UntouchedData, FormulasAreCheckedAsTheyWillBeStored) {
    struct TCase {
        const char* Typed;
        const char* Shown;
        bool Valid;
    } Cases[] = {
        {"20,04", "  20,0", false},
        {"0,96", "   1,0", false},
        {"20", "  20,0", true},
        {"19,96", "  20,0", true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        Retype(F->E_L2, C.Typed);
        Key(VK_TAB);
        EXPECT_EQ(F->E_L2->Text(), C.Shown);
        EXPECT_EQ(F->E_L2->Valid(), C.Valid);
        const int Before = F->Commits;
        Boxes.clear();
        ClickOK();
        if (C.Valid) {
            EXPECT_EQ(F->Commits, Before + 1);
            EXPECT_EQ(Item.L2Formula, C.Typed);
        } else {
            EXPECT_EQ(F->Commits, Before);
            ASSERT_EQ(Boxes.size(), 1);
            EXPECT_TRUE(Boxes[0].contains(QString::fromLatin1(C.Typed))) << Boxes[0].toStdString();
            EXPECT_EQ(Item.L2Formula, "5");
            EXPECT_DOUBLE_EQ(Item.L2, 0.005);
        }
        Item.L2 = 0.005;
        Item.L2Formula = "5";
        Relink();
    }
}

// An edit that writes on leaving writes nothing when its text fails the check, nor when the focus
// leaves for Cancel: Cancel leaves the object as it was.
TEST_F(UntouchedData, AFailedCheckWritesNothingOnLeaving) {
    F->E_L2->SetSetFieldDataOnExit(true);
    F->E_Style->SetSetFieldDataOnExit(true);
    for (const char* Typed : {"25", "abc"}) {
        SCOPED_TRACE(Typed);
        Retype(F->E_L2, Typed);
        InputClick(F->B_Cancel->Handle(), TPoint(5, 5));
        Pump();
        EXPECT_DOUBLE_EQ(Item.L2, 0.005);
        EXPECT_EQ(Item.L2Formula, "5");
    }
    Retype(F->E_Style, "Nic takiego");
    InputClick(F->B_Cancel->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_EQ(Item.Style, 3);
    // Valid entries are not written when the focus leaves for Cancel either; leaving for another
    // control writes them.
    Retype(F->E_L2, "7");
    InputClick(F->B_Cancel->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_EQ(Item.L2Formula, "5");
    Retype(F->E_Style, "Zasuwa");
    InputClick(F->B_Cancel->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_EQ(Item.Style, 3);
    Retype(F->E_L2, "7");
    Key(VK_TAB);
    EXPECT_EQ(Item.L2Formula, "7");
    EXPECT_EQ(F->Commits, 0);
}

// A value a box or group cannot show (an Id or index not in its list, the empty value) stays as it is
// unless the user chooses another.
TEST_F(UntouchedData, ValuesTheControlsCannotShowStay) {
    Item.Typ = 5;     // no row has Id 5
    Item.Count = 5;   // three rows
    Item.Grey = 200;  // three rows
    Relink();
    F->DF_Kind->SetAsInteger(7);
    EXPECT_EQ(F->CB_Typ->ItemIndex(), -1);
    EXPECT_EQ(F->LB_Kind->ItemIndex(), -1);
    EXPECT_EQ(F->CO_Count->ItemIndex(), -1);
    EXPECT_EQ(F->LI_Grey->ItemIndex(), -1);
    EXPECT_EQ(F->DF_Steps->GetAsInteger(), EmptyInt);
    ClickOK();
    ASSERT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Typ, 5);
    EXPECT_EQ(Item.Count, 5);
    EXPECT_EQ(Item.Grey, 200);
    EXPECT_EQ(F->DF_Kind->GetAsInteger(), 7);
    EXPECT_EQ(F->DF_Steps->GetAsInteger(), EmptyInt);

    F->DF_Steps->SetAsInteger(7);
    ClickOK();
    EXPECT_EQ(F->DF_Steps->GetAsInteger(), 7);

    // Chosen by the user, the rows are written.
    F->CB_Typ->SetFocus();
    Pump();
    Key(VK_HOME);
    InputClick(F->RG_Steps->Buttons(2)->Handle(), TPoint(5, 5));
    Pump();
    ClickOK();
    EXPECT_EQ(Item.Typ, 3);
    EXPECT_EQ(F->DF_Steps->GetAsInteger(), 2);
}

// Choosing "Edytuj" in a box that writes on every selection change runs the editor and writes nothing
// of the edit row: cancelled, the object keeps its value, also after Cancel.
TEST_F(UntouchedData, TheEditRowWritesNothing) {
    int Edits = 0;
    F->LU_Types->OnEditItems = [&Edits](TObject*, TSetTextEvent) { ++Edits; };
    F->LU_Types->SetAddEditItem(true);
    F->CB_Typ->SetSetFieldDataOnSelChange(true);
    Pump();
    ASSERT_EQ(F->CB_Typ->Items()->Count(), 4);
    EXPECT_EQ(F->CB_Typ->ItemIndex(), 1);
    F->CB_Typ->SetFocus();
    Pump();
    Key(VK_END);
    EXPECT_EQ(Edits, 1);
    EXPECT_EQ(F->CB_Typ->ItemIndex(), 1);
    EXPECT_EQ(Item.Typ, 7);
    InputClick(F->B_Cancel->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_EQ(Item.Typ, 7);
    // A row chosen by keys is still written at once.
    F->CB_Typ->SetFocus();
    Pump();
    Key(VK_HOME);
    EXPECT_EQ(Item.Typ, 3);
}

// A lookup combo box over a text that names no row keeps the text through a reload of the lookup, and
// OK neither refuses it nor writes it away.
TEST_F(UntouchedData, ATextNotInTheListSurvivesAReload) {
    auto* PF_Code = AddField<TPropertyStringField>("PF_Code", "Symbol");
    PF_Code->SetLookUp(F->LU_Types);
    auto* CB_Code = AddControl<TQVDBLookUpComboBox>(PF_Code, 300);
    Pump();
    EXPECT_EQ(CB_Code->ItemIndex(), -1);
    EXPECT_EQ(CB_Code->Text(), "ZAW-1");
    F->LU_Types->BeginUpdate();
    F->LU_Types->EndUpdate();
    Pump();
    EXPECT_EQ(CB_Code->ItemIndex(), -1);
    EXPECT_EQ(CB_Code->Text(), "ZAW-1");
    ClickOK();
    EXPECT_EQ(F->Refusals, 0);
    ASSERT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Symbol, "ZAW-1");
    // Empty and required, it is still refused.
    Item.Symbol.clear();
    Relink();
    ClickOK();
    EXPECT_EQ(F->Refusals, 1);
}

// A bound edit of a lookup field that is not required takes the captions of its lookup; a text that is
// no caption is refused with the lookup's message, spaces and all.
TEST_F(UntouchedData, ANonRequiredLookUpEditTakesItsCaptions) {
    F->PF_Style->SetRequired(false);
    Relink();
    EXPECT_EQ(F->E_Style->Text(), QString::fromUtf8("Zawór kulowy"));
    ClickOK();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    ASSERT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Style, 3);

    Retype(F->E_Style, "Nic takiego");
    Key(VK_TAB);
    ClickOK();
    EXPECT_EQ(F->Commits, 1);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0],
              QString::fromUtf8("Wprowadzony tekst 'Nic takiego' nie występuje w liście tekstów związanych z polem."));
    EXPECT_EQ(Item.Style, 3);
    // Chosen again from the list, it commits; blank means the empty value.
    Retype(F->E_Style, "Zasuwa");
    ClickOK();
    EXPECT_EQ(F->Commits, 2);
    EXPECT_EQ(Item.Style, 7);
}

// Reading damaged rows raises and leaves only the complete rows before the damage.
TEST(UntouchedLookUpRows, ADamagedRowLeavesNothing) {
    auto Row = [](TWriter* W, const char* Caption, Integer Id) {
        W->WriteString(QString::fromUtf8(Caption));
        W->WriteString(String());
        W->WriteString(QStringLiteral("K"));
        W->WriteInteger(Id);
        W->WriteBoolean(true);
        W->WriteInteger(-1);
        W->WriteBoolean(false);
    };
    // The second row ends after its caption, after its Id, before its glyph flag; or has a text for its Id.
    const std::function<void(TWriter*)> Damaged[] = {
        [](TWriter* W) { W->WriteString(QStringLiteral("Zasuwa")); },
        [](TWriter* W) {
            W->WriteString(QStringLiteral("Zasuwa"));
            W->WriteString(String());
            W->WriteString(QStringLiteral("ZAS"));
            W->WriteInteger(7);
        },
        [](TWriter* W) {
            W->WriteString(QStringLiteral("Zasuwa"));
            W->WriteString(String());
            W->WriteString(QStringLiteral("ZAS"));
            W->WriteInteger(7);
            W->WriteBoolean(true);
            W->WriteInteger(-1);
        },
        [](TWriter* W) {
            W->WriteString(QStringLiteral("Zasuwa"));
            W->WriteString(String());
            W->WriteString(QStringLiteral("ZAS"));
            W->WriteString(QStringLiteral("siedem"));
        },
    };
    int Case = 0;
    for (const auto& Second : Damaged) {
        SCOPED_TRACE(Case++);
        const QByteArray Bytes = WriteTaggedPayload([&](TWriter* W) {
            W->WriteListBegin();
            Row(W, "Zawór kulowy", 3);
            Second(W);
            W->WriteListEnd();
        });
        TLookUp L(nullptr);
        EXPECT_THROW(ReadTaggedPayload(Bytes, [&](TReader* R) { L.Items()->ReadItems(R); }), Exception);
        ASSERT_EQ(L.GetCount(), 1);
        EXPECT_EQ(L.GetItem(0)->GetCaption(), QString::fromUtf8("Zawór kulowy"));
        EXPECT_EQ(L.IndexOfCaption(QStringLiteral("Zasuwa")), -1);
        EXPECT_EQ(L.IndexOfId(7), -1);
    }
}

// A split position past 21,474,836 pixels (whose percent would not fit 32 bits times 100) gives 100 %.
TEST_F(UntouchedData, ASplitPositionPastAnyWindowGivesAFullPercent) {
    ToxSplit* S = F->SP_Parts;
    for (Integer P : {21474837, 30000000, INT_MAX}) {
        S->SetPositionX(P);
        EXPECT_EQ(S->PositionX(), P);
        EXPECT_EQ(S->PercentX(), 100);
        S->SetPositionY(P);
        EXPECT_EQ(S->PercentY(), 100);
    }
}

// A formula field whose formula is blank goes through the record stream and the registry with its value
// unrounded and its formula still blank; registry values that are missing change nothing.
TEST(UntouchedFormulaFields, ABlankFormulaRoundTripsItsValue) {
    RegisterClasses({TDM_FieldTest::StaticClass()});
    auto* DM = Create<TDM_FieldTest>(nullptr);
    TTestItem Item;
    Item.L2 = 0.00253;  // shown as "2,5"
    Item.Count = 17;
    DM->R_Item->SetLinkObjectSilent(&Item);
    TObjectStream S;
    DM->R_Item->SaveToStream(S);
    TTestSettings Settings;
    DM->R_Item->SaveToRegistry(QStringLiteral("Test"), 1);
    DM->R_Item->LoadFromRegistry(QStringLiteral("Elsewhere"), 1);
    EXPECT_DOUBLE_EQ(Item.L2, 0.00253);
    EXPECT_EQ(Item.L2Formula, "");
    EXPECT_EQ(Item.CountFormula, "");
    for (int Way = 0; Way < 2; ++Way) {
        SCOPED_TRACE(Way);
        TTestItem Other;
        if (Way == 0) {
            DM->R_Item->SetLinkObjectSilent(&Other);
            S.SetPosition(0);
            DM->R_Item->LoadFromStream(S);
        } else {
            DM->R_Item->LoadObjectFromRegistry(&Other, QStringLiteral("Test"), 1);
        }
        EXPECT_DOUBLE_EQ(Other.L2, 0.00253);
        EXPECT_EQ(Other.L2Formula, "");
        EXPECT_EQ(Other.Count, 17);
        EXPECT_EQ(Other.CountFormula, "");
    }
    FreeObject(DM);
}
