// The layout check checked: a form made wrong on purpose, whose every fault the check must list, beside
// controls without a fault that it must not list. The lists are the part of the check that acts: combo
// boxes dropped and edits' pull-downs pulled down by clicks on their buttons.
#include "LayoutCheck.h"

#include "components/Edits.h"
#include "components/LookUps.h"
#include "components/PopupList.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

TLookUp* LookUpOf(TComponent* Owner, const QStringList& Captions) {
    auto* L = new TLookUp(Owner);
    for (const QString& C : Captions) L->Items()->Add()->SetCaption(C);
    return L;
}

TQVEdit* PullDownEdit(TForm* F, const char* Name, int Top, TCustomLookUp* LookUp) {
    auto* E = new TQVEdit(F);
    E->SetName(QLatin1String(Name));
    E->SetBounds(10, Top, 150, 21);
    E->SetParent(F);
    E->SetBtnStyle(btnsArrowDown);
    E->SetLookUp(LookUp);
    return E;
}

// The lines of Faults that name Control.
QStringList Of(const QStringList& Faults, const QString& Control) {
    QStringList L;
    for (const QString& F : Faults)
        if (F.contains(QStringLiteral("| ") + Control + QLatin1Char(' '))) L << F;
    return L;
}

}  // namespace

TEST(LayoutCheckOfTheCheck, ListsThatDoNotOpenOpenEmptyOrLeaveTheScreenAreReported) {
    ResetTestServices();
    auto* F = new TForm(Application, TCustomForm::TCreateNew{});
    // Made in code, the form is finished by hand: until then it is still being created and shows nothing.
    F->AfterConstruction();
    F->SetBounds(100, 100, 400, 300);
    // A list wider than the screen: its one item is.
    const int Screen = GetSystemMetrics(SM_CXSCREEN);
    QString Wide;
    while (LayoutTextWidth(F, Wide) <= Screen) Wide += QStringLiteral("Zawór regulacyjny ");
    PullDownEdit(F, "ED_Good", 10, LookUpOf(F, {QStringLiteral("Kurek"), QStringLiteral("Zasuwa")}));
    PullDownEdit(F, "ED_Empty", 40, LookUpOf(F, {}));
    PullDownEdit(F, "ED_Wide", 70, LookUpOf(F, {Wide}));
    TQVEdit* Nothing = PullDownEdit(F, "ED_Nothing", 100, nullptr);
    Nothing->OnPullDown = [](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) {};
    // A combo box whose list closes as it opens, and one whose list opens.
    for (const char* Name : {"CB_Closes", "CB_Good"}) {
        auto* C = new TComboBox(F);
        C->SetName(QLatin1String(Name));
        C->SetBounds(200, Name[3] == 'C' ? 10 : 40, 150, 21);
        C->SetParent(F);
        C->SetStyle(csDropDownList);
        C->Items()->Add(QStringLiteral("Czerwony"));
        C->Items()->Add(QStringLiteral("Zielony"));
        if (Name[3] == 'C') C->OnDropDown = [C](TObject*) { PostMessage(C->Handle(), WM_CANCELMODE, 0, 0); };
    }
    F->Show();
    Application->ProcessMessages();

    TLayoutCheck Check;
    Check.CheckPages(F, QStringLiteral("fixture"));
    const QStringList Faults = Check.Faults();
    const QString All = Faults.join(QLatin1Char('\n'));
    EXPECT_TRUE(Of(Faults, QStringLiteral("ED_Good")).isEmpty()) << All.toStdString();
    EXPECT_TRUE(Of(Faults, QStringLiteral("CB_Good")).isEmpty()) << All.toStdString();
    const struct {
        const char* Control;
        const char* Says;
    } Expected[] = {
        {"ED_Empty", "the list opened empty"},
        {"ED_Wide", "beyond the screen"},
        {"ED_Nothing", "a click on its button opened nothing"},
        {"CB_Closes", "the list did not open on a click on its button"},
    };
    for (const auto& X : Expected) {
        const QStringList L = Of(Faults, QLatin1String(X.Control));
        EXPECT_TRUE(L.join(QLatin1Char('\n')).contains(QLatin1String(X.Says))) << X.Control << ":\n" << All.toStdString();
    }
    // Every list that opened was measured, and closed again by a click on its button.
    EXPECT_EQ(Check.PullDowns(), 4);
    EXPECT_EQ(Check.PullDownLists(), 3);
    EXPECT_EQ(Check.Lists(), 4);
    EXPECT_EQ(ActivePopupList(), nullptr);
    EXPECT_EQ(Faults.size(), 4) << All.toStdString();
    FreeObject(F);
    Application->ProcessMessages();
}

// The geometry and caption rules at their boundaries, on a form made wrong on purpose: one pixel of
// overlap, of a caption cut and of a control beyond its parent is reported; the same controls a pixel
// further apart, wide enough or inside are not.
TEST(LayoutCheckOfTheCheck, AOnePixelOverlapACutCaptionAndAControlOutsideAreReported) {
    ResetTestServices();
    auto* F = new TForm(Application, TCustomForm::TCreateNew{});
    F->AfterConstruction();
    F->SetBounds(100, 100, 420, 320);
    F->Show();
    Application->ProcessMessages();
    const TRect Client = F->ClientRect();
    auto Edit = [&](const char* Name, int Left, int Top, int Width, int Height) {
        auto* E = new TEdit(F);
        E->SetName(QLatin1String(Name));
        E->SetBounds(Left, Top, Width, Height);
        E->SetParent(F);
        return E;
    };
    // Overlaps: the second edit starts on the first one's last column, or just past it.
    Edit("ED_OverlapA", 10, 10, 100, 21);
    Edit("ED_OverlapB", 109, 10, 60, 21);
    Edit("ED_TouchA", 10, 40, 100, 21);
    Edit("ED_TouchB", 110, 40, 60, 21);
    // Below one another: one row shared, or none.
    Edit("ED_RowA", 200, 10, 80, 21);
    Edit("ED_RowB", 200, 30, 80, 21);
    Edit("ED_StackA", 300, 10, 80, 21);
    Edit("ED_StackB", 300, 31, 80, 21);
    // The client area's right and bottom edges: ending on them, or a pixel past.
    Edit("ED_RightEdge", Client.Width() - 50, 70, 50, 21);
    Edit("ED_RightOut", Client.Width() - 49, 100, 50, 21);
    Edit("ED_BottomEdge", 10, Client.Height() - 21, 60, 21);
    Edit("ED_BottomOut", 80, Client.Height() - 20, 60, 21);
    Edit("ED_LeftOut", -1, 130, 60, 21);
    // Captions exactly as wide as they need, and a pixel narrower.
    const QString Text = QStringLiteral("Średnica zewnętrzna");
    auto Label = [&](const char* Name, int Top, int Less) {
        auto* L = new TLabel(F);
        L->SetName(QLatin1String(Name));
        L->SetAutoSize(false);
        L->SetParent(F);
        L->SetCaption(Text);
        L->SetBounds(10, Top, LayoutTextWidth(L, Text) - Less, 16);
        return L;
    };
    Label("L_Fits", 160, 0);
    Label("L_Cut", 180, 1);
    auto Button = [&](const char* Name, int Top, int Less) {
        auto* B = new TButton(F);
        B->SetName(QLatin1String(Name));
        B->SetParent(F);
        B->SetCaption(Text);
        B->SetBounds(200, Top, LayoutTextWidth(B, Text) + 8 - Less, 25);
        return B;
    };
    Button("BT_Fits", 160, 0);
    Button("BT_Cut", 190, 1);
    Application->ProcessMessages();

    TLayoutCheck Check;
    Check.CheckPages(F, QStringLiteral("fixture"));
    const QStringList Faults = Check.Faults();
    const QString All = Faults.join(QLatin1Char('\n'));
    const struct {
        const char* Control;
        const char* Says;  // empty: no fault
    } Cases[] = {
        {"ED_OverlapA", "overlaps"},  {"ED_TouchA", ""},         {"ED_TouchB", ""},
        {"ED_RowA", "overlaps"},      {"ED_StackA", ""},         {"ED_StackB", ""},
        {"ED_RightEdge", ""},         {"ED_RightOut", "outside"}, {"ED_BottomEdge", ""},
        {"ED_BottomOut", "outside"},  {"ED_LeftOut", "outside"},  {"L_Fits", ""},
        {"L_Cut", "text cut"},        {"BT_Fits", ""},           {"BT_Cut", "text cut"},
    };
    // The lines that name a control (for an overlap, the first of the two).
    auto Naming = [&](const char* Control) {
        QStringList L;
        for (const QString& Line : Faults)
            if (Line.contains(QStringLiteral("| %1:").arg(QLatin1String(Control))) ||
                Line.contains(QStringLiteral("| %1 and ").arg(QLatin1String(Control))))
                L << Line;
        return L;
    };
    for (const auto& C : Cases) {
        const QStringList L = Naming(C.Control);
        if (*C.Says) {
            EXPECT_EQ(L.size(), 1) << C.Control << ":\n" << All.toStdString();
            EXPECT_TRUE(L.join(QLatin1Char('\n')).contains(QLatin1String(C.Says))) << C.Control << ":\n" << All.toStdString();
        } else {
            EXPECT_TRUE(L.isEmpty()) << C.Control << ":\n" << All.toStdString();
        }
    }
    // The overlaps name both controls and the one shared column or row.
    EXPECT_TRUE(All.contains(QStringLiteral("ED_OverlapA and ED_OverlapB"))) << All.toStdString();
    EXPECT_TRUE(All.contains(QStringLiteral("share (109,10 1x21)"))) << All.toStdString();
    EXPECT_TRUE(All.contains(QStringLiteral("share (200,30 80x1)"))) << All.toStdString();
    EXPECT_EQ(Faults.size(), 7) << All.toStdString();
    FreeObject(F);
    Application->ProcessMessages();
}
