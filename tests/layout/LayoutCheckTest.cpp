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
