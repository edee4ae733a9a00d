// The catalogue dialogs on a real display for the Xvfb test: the dialog named by ARD_CATALOG_DIALOG
// ("cat", "catex", "manager", "rename" or "info") opens over a small sample catalogue as a user would
// open it. Once painted it prints "FORM left top width height", "ROW x y" (a point of the list's current
// row, where the dialog has a list), for the extended dialog "BUTTON left top right bottom" (the
// toolbar's OK button on the screen) and READY; it quits on a line from standard input.
#include "catalog/CatDlg.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatItemForm.h"
#include "catalog/CatItems.h"
#include "catalog/CatListBox.h"
#include "catalog/CatManager.h"
#include "catalog/CatSmallDlgs.h"
#include "catalog/CatalogInit.h"
#include "catalog/DMActions.h"

#include "components/Records.h"
#include "components/TextFields.h"
#include "platform/controls/Buttons.h"
#include "platform/core/DataModule.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

TCatItem* Item(const char* Symbol, int Typ, const char* Producer, const char* Description) {
    auto* I = new TCatDocItem();
    I->SetSymbol(QString::fromUtf8(Symbol));
    I->SetTyp(Typ);
    I->SetProducer(QString::fromUtf8(Producer));
    I->SetDescription(QString::fromUtf8(Description));
    return I;
}

// Searches from the end of the screen's form list and skips hidden forms and those with a parent,
// such as an item form embedded in a dialog. Gives null when no dialog is open.
TCustomForm* CurrentDialog() {
    for (int I = Screen->FormCount() - 1; I >= 0; --I)
        if (Screen->Forms(I)->Visible() && !Screen->Forms(I)->Parent()) return Screen->Forms(I);
    return nullptr;
}

// Gives null for the rename and info dialogs, and so no ROW line is printed for them.
TCustomListBox* ListOf(TCustomForm* F) {
    if (auto* C = dynamic_cast<TF_Cat*>(F)) return C->LB_Items;
    if (auto* C = dynamic_cast<TF_CatEx*>(F)) return C->LB_Items;
    if (auto* C = dynamic_cast<TF_CatManager*>(F)) return C->LB_Source;
    return nullptr;
}

// The bill-of-materials form bound to the item through a record of property fields.
TF_CatMatItem* MatForm(TComponent* Owner) {
    auto* F = Create<TF_CatMatItem>(Owner);
    auto* R = new TQVDBRecord(F);
    for (auto [Name, Prop, Caption] : {std::tuple{"PF_Symbol", "Symbol", "Symbol:"},
                                       std::tuple{"PF_Description", "Description", "Opis:"},
                                       std::tuple{"PF_Producer", "Producer", "Producent:"}}) {
        auto* Field = new TPropertyStringField(F);
        Field->SetName(QString::fromLatin1(Name));
        Field->SetCaption(QString::fromUtf8(Caption));
        Field->SetValueProperty(QString::fromLatin1(Prop));
        Field->SetRecord(R);
    }
    F->BindRecord(R);
    // An item becomes the record's link object, from which the fields get their values by property
    // name. Without an item, GetData decides: true calls SetFieldData, false does nothing.
    F->OnItemSelChange = [R](TObject*, TCatItem* Item, bool GetData) {
        if (Item) R->SetLinkObject(Item);
        else if (GetData) R->SetFieldData();
    };
    return F;
}

}  // namespace

int main(int argc, char** argv) {
    // Stays ahead of the QApplication, whose constructor already connects to the display.
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializeCatalog();
    // The application's actions: the list entries and toolbar pictures of the extended dialog.
    Create<TDM_Actions>(Application);
    // An unset or empty variable means cat. An unknown name matches no branch of the timer below,
    // so the program ends without opening a dialog.
    const QByteArray Named = qgetenv("ARD_CATALOG_DIALOG");
    const std::string Which = Named.isEmpty() ? std::string("cat") : Named.toStdString();
    auto* Owner = Create<TDataModule>(Application);
    Owner->SetName(QStringLiteral("DM_Demo"));
    auto* Cat = new TCat(Owner);
    Cat->SetName(QStringLiteral("CatGrz"));
    Cat->Caption = QStringLiteral("Grzejniki - katalog");
    // Unsorted, so the entries keep the order in which they are added. The calls to GetItem below
    // depend on it: 1 is C22-600x800, 2 is C33-900x1000 and 3 is AL-500.
    Cat->SetSorted(false);
    for (TCatItem* I : {Item("C11-300x400", 1, "Purmo", "Grzejnik płytowy 11, wys. 300, dł. 400"),
                        Item("C22-600x800", 2, "Purmo", "Grzejnik płytowy 22, wys. 600, dł. 800"),
                        Item("C33-900x1000", 3, "Radson", "Grzejnik płytowy 33, wys. 900, dł. 1000"),
                        Item("AL-500", 4, "Inny", "Grzejnik aluminiowy członowy 500"),
                        Item("ZAWOR-RTL", 4, "", "Zawór termostatyczny")})
        Cat->AddItem(I);
    auto* Dlg = new TCatDlg(Owner);
    Dlg->SetName(QStringLiteral("CatDlgGrz"));
    // One dialog component serves both selecting and editing.
    Cat->SetSelectCatDlg(Dlg);
    Cat->SetEditCatDlg(Dlg);
    TF_CatMatItem* Shown = nullptr;
    // Makes the item form only when none is passed in, and remembers it in Shown for the next
    // handler. Both handlers capture locals of main by reference, which works because main stays
    // in RunDemoUntilQuit while dialogs are open.
    Cat->OnGetFormEx = [&](TObject* Sender, TCatDisplayMode, TCatItem*, TComponent*& Form) {
        if (!Form) Form = Shown = MatForm(static_cast<TComponent*>(Sender));
    };
    Cat->OnItemSelChange = [&](TObject*, TCatItem* I, bool GetData) {
        // Passes the catalogue's change of item on to the handler MatForm installed. Until a form
        // has been made, Shown is null and the change is ignored.
        if (Shown) Shown->OnItemSelChange(Shown, I, GetData);
    };
    auto* Manager = new TCatManagerDlg(Owner);
    Manager->SourCaption = QStringLiteral("Katalog grzejników");
    Manager->DesCaption = QStringLiteral("Grzejniki projektu");
    Manager->SelNoLimit = 2;
    Cat->SetCatManagerDlg(Manager);
    // The vector is passed by address and lives until main returns, so it outlasts the manager
    // dialog's run.
    std::vector<TCatItem*> Chosen{Cat->GetItem(1), Cat->GetItem(3)};
    Manager->SetItems(Cat, &Chosen);

    // The report is scheduled before the timer that opens the dialog, since that one's callback
    // stays inside the modal dialog until it closes. It fires at 1500 ms against 100 ms, which
    // leaves about 1400 ms for opening and painting.
    SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        TCustomForm* F = CurrentDialog();
        // Without a dialog not even READY is printed, so the run is not taken for a successful
        // one.
        if (!F) return;
        std::printf("FORM %d %d %d %d\n", F->Left(), F->Top(), F->Width(), F->Height());
        if (TCustomListBox* L = ListOf(F); L && L->ItemIndex() >= 0) {
            const TRect R = L->ItemRect(L->ItemIndex());
            // The point lies 6 pixels inside the right edge at half the row's height, away from
            // the start of the text. A row with Right 300, Top 20 and height 16 gives (294, 28),
            // which is then converted to screen coordinates.
            const TPoint P = L->ClientToScreen(TPoint(R.Right - 6, R.Top + R.Height() / 2));
            std::printf("ROW %d %d\n", P.X, P.Y);
        }
        if (auto* Ex = dynamic_cast<TF_CatEx*>(F)) {
            const TPoint P = Ex->SB_Ok->ClientToScreen(TPoint(0, 0));
            std::printf("BUTTON %d %d %d %d\n", P.X, P.Y, P.X + Ex->SB_Ok->Width(), P.Y + Ex->SB_Ok->Height());
        }
        std::printf("READY\n");
        // Standard output is buffered in full when it goes to a pipe, and the program keeps
        // running after this; without the flush the reader could wait for READY in vain.
        std::fflush(stdout);
    });
    // Runs once the event loop has started. Killing the timer first keeps it from firing again
    // while the modal dialog handles messages. Each branch returns only when its dialog has
    // closed, and then the application ends.
    SetTimer(nullptr, 0, 100, [&, Which](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        String Result;
        if (Which == "cat") {
            Cat->Select(QStringLiteral("C22-600x800"), nullptr, Result);
        } else if (Which == "catex") {
            Cat->Edit(QStringLiteral("C22-600x800"), true, Result);
        } else if (Which == "manager") {
            Manager->Execute();
        } else if (Which == "rename") {
            RenameCatItem(Cat, Cat->GetItem(2), String(), 0);
        } else if (Which == "info") {
            auto* Info = Create<TF_CatItemInfo>(Application);
            TF_CatMatItem* Form = MatForm(Info);
            Form->SetCaption(QStringLiteral("Element katalogu: C33-900x1000"));
            Info->SetCat(Cat);
            Info->SetItemForm(Form);
            // This form is not made through OnGetFormEx, so Shown does not point to it and its
            // handler is called directly. Item 2 is the one named in the caption set above.
            Form->OnItemSelChange(Form, Cat->GetItem(2), false);
            Info->ShowModal();
            // ShowModal only closes the dialog; the form made here is freed by hand.
            FreeObject(Info);
        }
        Application->Terminate();
    });
    return RunDemoUntilQuit();
}
