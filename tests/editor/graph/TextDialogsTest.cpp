// The text editor ("|" lines in and out, read-only calls, character buttons, OK and Cancel), the font
// name chooser and the reference-point options dialog.
#include "GraphDialogsFixture.h"

#include "components/DBControls.h"
#include "components/GeneratedLookUps.h"
#include "components/Groups.h"
#include "components/LookUpControls.h"
#include "components/NumericFields.h"
#include "components/TextFields.h"
#include "drawing/PointObjects.h"
#include "editor/graph/FontName.h"
#include "editor/graph/GraphTables.h"
#include "editor/graph/PointsOptions.h"
#include "editor/graph/TextEditor.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarManager.h"

namespace {

// Copies the memo line by line by index, so empty lines stay entries of their own and the split is
// compared as a list, not as joined text.
QStringList Lines(TF_TextEditor* F) {
    QStringList L;
    for (Integer I = 0; I < F->M_Text->Lines()->Count(); ++I) L << F->M_Text->Lines()->Strings(I);
    return L;
}

TEST_F(GraphDialogsTest, TextEditorSplitsAndJoinsLinesAtTheBar) {
    auto* F = Create<TF_TextEditor>(nullptr);
    EXPECT_EQ(F->Caption(), QStringLiteral("Tekst"));
    // No text gives no lines at all, not one empty line, while every bar opens a further line even
    // with nothing after it: "a||" has two bars and gives three lines.
    struct TCase {
        const char* Text;
        QStringList Lines;
    } Cases[] = {{"", {}},
                 {"jeden", {QStringLiteral("jeden")}},
                 {"a|b|c", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                 {"a||", {QStringLiteral("a"), QString(), QString()}}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        F->SetEditorText(QString::fromUtf8(C.Text));
        EXPECT_EQ(Lines(F), C.Lines);
    }
    F->SetEditorText(QStringLiteral("Rura|DN 20"));
    // MultiLine is changed without setting the text again, so the same two memo lines are read
    // back twice: joined with the bar when it is true, with a space when it is false.
    F->MultiLine = true;
    EXPECT_EQ(F->GetEditorText(), QStringLiteral("Rura|DN 20"));
    F->MultiLine = false;
    EXPECT_EQ(F->GetEditorText(), QStringLiteral("Rura DN 20"));
    // The character buttons, in order, with their characters.
    const char* Chars[] = {"€", "§", "°", "±", "÷", "o", "×", "-", "‹", "›", "\"", "\"", "…", "‰", "©", "®", "¤", "", "†"};
    // The buttons are numbered from 2, so M_S2 goes with Chars[0] and M_S20 with Chars[18]. M_S19
    // is expected to have an empty caption. The list and the loop's bounds must change together.
    for (int I = 2; I <= 20; ++I) {
        auto* B = dynamic_cast<TBarButton*>(F->FindComponent(QStringLiteral("M_S%1").arg(I)));
        ASSERT_NE(B, nullptr) << I;
        EXPECT_EQ(B->Caption(), QString::fromUtf8(Chars[I - 2])) << I;
    }
    EXPECT_EQ(F->OpenDialog->Title(), QStringLiteral("Otwórz"));
    EXPECT_EQ(F->SaveDialog->Filter(), QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"));
    FreeObject(F);
}

// The hook is set before ShowTextEditor is called; it works on the form while that call runs, and
// C.Result is how the form then ends. The states it notes are compared after the call returns.
TEST_F(GraphDialogsTest, ShowTextEditorHandsTheTextOnOnlyOnEditableOk) {
    struct TCase {
        const char* Name;
        bool MultiLine, ReadOnly;
        int Result;
        bool Answer;
        const char* Out;
    } Cases[] = {{"OK multi-line", true, false, mrOk, true, "x°|nowy"},
                 {"OK single line", false, false, mrOk, true, "x° nowy"},
                 {"Cancel", true, false, mrCancel, false, ""},
                 {"read-only OK", true, true, mrOk, false, ""}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        String Got;
        // All start false, so a hook that never ran is noticed: an editable case expects
        // Buttons[0] true and a read-only one expects Buttons[1] and Buttons[2] true.
        bool Buttons[3] = {};
        bool Group = false;
        OnForm<TF_TextEditor>(
            [&](TF_TextEditor* F) {
                F->FormActivate(F);
                Buttons[0] = F->Btn_Ok->Visible();
                Buttons[1] = F->Btn_Close->Visible();
                Buttons[2] = F->M_Text->ReadOnly();
                Group = F->G_NotReadOnly->Enabled();
                EXPECT_EQ(F->M_Text->MaxLength(), 2048);
                // The degree sign goes in at the caret, after "x" of the first line.
                F->M_Text->SetSelStart(1);
                // M_S4 carries "°", as the test above checks. With the second line replaced,
                // "x|stary" becomes "x°|nowy", or "x° nowy" for a single line. The read-only case
                // makes the same edits, yet its Got must stay empty.
                F->M_S4->Click();
                F->M_Text->Lines()->SetStrings(1, QStringLiteral("nowy"));
            },
            C.Result);
        const bool Answer = ShowTextEditor(Host, C.MultiLine, C.ReadOnly, 2048, QStringLiteral("x|stary"),
                                           TSetTextEvent([&](TObject* Sender, const String& T) {
                                               EXPECT_EQ(Sender, Host);
                                               Got = T;
                                           }));
        // The answer is not simply the button pressed: a read-only form closed with mrOk must
        // still answer false and must not call the event.
        EXPECT_EQ(Answer, C.Answer);
        EXPECT_EQ(Got, QString::fromUtf8(C.Out));
        EXPECT_EQ(Buttons[0], !C.ReadOnly);
        EXPECT_EQ(Buttons[1], C.ReadOnly);
        EXPECT_EQ(Buttons[2], C.ReadOnly);
        EXPECT_EQ(Group, !C.ReadOnly);
    }
}

TEST_F(GraphDialogsTest, FontNameChooserSelectsTheNameOrTheFirstEntry) {
    auto* F = Create<TF_SelectFontName>(nullptr);
    EXPECT_EQ(F->Caption(), QStringLiteral("Wybór nazwy czcionki"));
    EXPECT_EQ(F->Btn_Ok->Caption(), QStringLiteral("Wybierz"));
    F->FontLookUp->SetAddByLayer(true);
    ASSERT_GT(F->LB_FontNames->GetItemCount(), 1);
    // The names come from the list itself, so the test relies on no particular installed font,
    // only on there being at least two entries.
    const String First = F->LB_FontNames->GetItemText(0);
    const String Second = F->LB_FontNames->GetItemText(1);
    struct TCase {
        String Name;
        Integer Index;
        bool Preview;
    } Cases[] = {{Second, 1, true}, {QStringLiteral("Nie ma takiej czcionki"), 0, false}, {First, 0, false}};
    // The case that shows the preview comes first, so the two after it have to hide it again and
    // move the selection back to entry 0.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name.toStdString());
        F->FontName = C.Name;
        F->FormActivate(F);
        EXPECT_EQ(F->LB_FontNames->ItemIndex(), C.Index);
        EXPECT_EQ(F->Mem_FontPreview->Visible(), C.Preview);
        // Activation writes the selected entry back to FontName: a name not in the list does not
        // survive but becomes the first entry.
        EXPECT_EQ(F->FontName, C.Index ? Second : First);
        if (C.Preview) { EXPECT_EQ(F->Mem_FontPreview->Font()->Name(), Second); }
    }
    FreeObject(F);

    // Differs from the entry the hook picks, so finding Second afterwards shows that the dialog
    // handed its choice back.
    String Name = QStringLiteral("zzz");
    OnForm<TF_SelectFontName>(
        [&](TF_SelectFontName* D) {
            D->FormActivate(D);
            D->LB_FontNames->SetItemIndex(1);
            // The click handler is called directly after the index is set, so the choice does not
            // depend on a real mouse event.
            D->LB_FontNamesClick(D->LB_FontNames);
        },
        mrOk);
    EXPECT_TRUE(SelectFontName(Host, true, Name));
    EXPECT_EQ(Name, Second);
    // Name still holds Second from the accepted run; a cancelled dialog that wrote or cleared it
    // would show up below.
    OnForm<TF_SelectFontName>([](TF_SelectFontName*) {}, mrCancel);
    EXPECT_FALSE(SelectFontName(Host, true, Name));
    EXPECT_EQ(Name, Second);
}

// The options field of the reference-point table, or one made for the test while the module has none.
TQVIntegerField0* OptionsField(TDM_Graph* G, TComponent*& Made) {
    // Made stays null when the module has its own field. The caller uses it both to know what to
    // delete and to tell whether the field is tied to a linked point.
    Made = nullptr;
    if (TQVIntegerField0* F = PointsOptionsField()) return F;
    auto* F = new TDataIntegerField(G);
    F->SetName(QStringLiteral("PF_Options"));
    F->SetRecord(G->R_RefPoint);
    Made = F;
    // Looked up again rather than returning F, so a new field that the lookup does not find gives
    // null and stops the test at its first assertion.
    return PointsOptionsField();
}

TEST_F(GraphDialogsTest, PointsOptionsShowEveryEntryAndWriteTheBitsOnOk) {
    TComponent* Made = nullptr;
    TQVIntegerField0* Field = OptionsField(Graph, Made);
    ASSERT_NE(Field, nullptr);
    auto* F = Create<TF_RefPointsOptions>(nullptr);
    EXPECT_EQ(F->Caption(), QStringLiteral("Opcje punktów"));
    TStrings* Items = F->DB_CheckBoxGroup->Items();
    ASSERT_EQ(Items->Count(), 9);
    EXPECT_EQ(Items->Strings(0), QStringLiteral("(X) - Równaj do X|Wyrównywanie do współrzędnej X."));
    EXPECT_EQ(Items->Strings(2), QStringLiteral("(C) - Twórz konektor przy podłączaniu obiektu|(C) - Twórz konektor przy "
                                                "podłączaniu obiektu"));
    // Ten lines of 1.5 text heights plus the button panel.
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(F->Font());
    const Integer H = Measure.Canvas()->TextHeight(QStringLiteral("W"));
    // Each line's height is rounded before it is multiplied. With H = 13, 19.5 rounds to 20 and
    // ten lines take 200, not 195; nearbyint takes halves to the even number by default, so H = 15
    // gives 22 a line.
    EXPECT_EQ(F->ClientHeight(), Integer(std::nearbyint(1.5 * H)) * 10 + F->Panel1->Height());
    FreeObject(F);

    struct TCase {
        int Result;
        // Bits 0 and 8 stand for the first and the last of the nine entries, so OK must store 1 +
        // 256 = 257. Cancel must leave the 0 that each round starts from.
        Integer Want;
    } Cases[] = {{mrCancel, 0}, {mrOk, (1 << 0) | (1 << 8)}};
    // The field shows the options of the reference point linked to the record.
    std::unique_ptr<TRelativeInsertionPointObject> Point(new TRelativeInsertionPointObject(0, 0));
    // Only the module's own field is expected to reach the point's Options; with a field made for
    // the test, the point is neither linked nor checked.
    if (!Made) Graph->R_RefPoint->SetLinkObject(Point.get());
    for (const TCase& Cs : Cases) {
        Field->SetAsInteger(0);
        OnForm<TF_RefPointsOptions>(
            [](TF_RefPointsOptions* D) { D->DB_CheckBoxGroup->SetChecked((1 << 0) | (1 << 8)); }, Cs.Result);
        EXPECT_EQ(EditPointsOptions(Host), Cs.Result == mrOk);
        EXPECT_EQ(Field->GetAsInteger(), Cs.Want);
        if (!Made) { EXPECT_EQ(Point->Options, Cs.Want); }
    }
    // The object tables' button reaches the same dialog and hands its value back.
    Integer Value = 0;
    OnForm<TF_RefPointsOptions>([](TF_RefPointsOptions* D) { D->DB_CheckBoxGroup->SetChecked(1 << 1); }, mrOk);
    ASSERT_TRUE(static_cast<bool>(RefPointsOptionsDialog()));
    // Value goes in as 0 and must come back as 2, the bit of the second entry.
    EXPECT_TRUE(RefPointsOptionsDialog()(Value));
    EXPECT_EQ(Value, 1 << 1);
    // The record must let go of the point before the test ends, since Point destroys the object
    // then and the record would keep a dangling pointer.
    if (!Made) Graph->R_RefPoint->SetLinkObject(nullptr);
    // Null when the module had its own field, and deleting null does nothing.
    delete Made;
}

}  // namespace
