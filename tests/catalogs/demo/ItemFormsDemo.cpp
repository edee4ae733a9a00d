// The item forms on a real display for the Xvfb tests, over the sample folder (ARD_SAMPLE_DIR).
//
// ARD_DEMO_FORM=prod or doc: Valtec's producer form or the documentation item form "PORADNIK", edit
// mode, in a window "Formularz". Controls of each page have colours of their own (ItemFormColours.h) so
// that a screenshot tells which page's controls are drawn. Prints "TABi x y" (the screen centre of each
// tab) and READY; each line "report" prints "SHOWN page" once the forms' timers have had their turn (the
// display may show the page later still: the tests wait for its pixels).
//
// ARD_DEMO_FORM=matlam or matr: the material form of "FOLIA-PE" (from "Materialy_Lambda.mla") or of
// "TERIVA-24" (from the user file "Warstwy_niejednorodne.mr"), as prod.
//
// ARD_DEMO_FORM=bound: the producer form of a new producer bound to the producers' record, a table of
// two text cells and an OK button in a window "Dialog". Prints "CELL x y" (screen centre of the table's
// first cell), "EDIT x y" (the address edit) and "OK x y", then READY. OK writes the record back into
// the producer; "report" prints "ADDRESS text" and "CELL0 text" (what the producer and the table hold).
//
// ARD_DEMO_FORM=radedit: the radiator module with "Grzejniki.rad" read into its catalogue, edited in the
// extended dialog at "P22-600". Prints "DESC x y" (the radiator form's description edit), "OK x y",
// "ALL x y" and "SAVE x y" (the dialog's commit, select-all and save buttons), then READY. The save asks
// for its file in the platform's save dialog. "report" prints "TEXT_DESC text" (what the description
// edit holds) and "SHOWN 0".
//
// ARD_DEMO_FORM=radpages: the same dialog at the item ARD_DEMO_ITEM, its documentation index read, the
// documents' tree in the tree colour. Each "report" prints, once the forms' timers have had their turn:
// "FORM class page",
// "TABi x y" for the item form's tabs, "AT_name x y" and "TEXT_name text" for its edits, "AT_Insert" and
// "AT_Ok" for the dialog's insert and commit buttons, the
// shown item's values ("C1", "TZ", "DESC", "TEMPLATE", "NQO0", "ROWS"), each row table as "TABLE name
// rows-shown rows-of-the-item first-row" and the documents as "DOCS shown of-the-item", then "SHOWN page".
//
// ARD_DEMO_FORM=pipepages: the pipe module with "Rury.pipe" read into its catalogue, edited in the
// extended dialog at ARD_DEMO_ITEM, reported as radpages ("FORM", "TABi", "AT_ED_Description", "AT_Ok",
// "DESC", "TABLE Tab_DnItems", "DOCS", "SHOWN"), with "GROUPS shown-groups" for the page's groups,
// "AT_ED_Lambda" and "AT_ED_Kmm" for the physical values' edits (with "TEXT_ED_Lambda text" and "TEXT_ED_Kmm text") and "AT_All", "AT_Save" for the dialog's
// select-all and save buttons. A line "cell TABLE ROW FIELD" prints where that cell of the form's table
// is ("CELL x y", TableCells.h).
//
// In every mode a line "keyboard" prints where the keys go ("KEYBOARD", KeyboardReport.h).
#include "ItemFormColours.h"
#include "KeyboardReport.h"
#include "TableCells.h"

#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/documents/DMDocItem.h"
#include "catalogs/documents/DocItemForm.h"
#include "catalogs/documents/DocItemsPane.h"
#include "catalogs/materials/DMCatMat.h"
#include "catalogs/materials/MatItemForms.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/producers/ProdItemForm.h"
#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/DMCatPipes.h"
#include "catalogs/pipes/PipeItemForm.h"
#include "catalogs/pipes/PipesInit.h"
#include "catalogs/radiators/RadForms.h"
#include "catalogs/radiators/RadInit.h"
#include "catalogs/radiators/RadModule.h"

#include "catalog/CatDlgEx.h"
#include "catalog/CatFiles.h"
#include "catalog/CatListBox.h"
#include "catalog/CatItems.h"
#include "catalog/DocItems.h"
#include "components/DBControls.h"
#include "components/Records.h"
#include "components/TabSets.h"
#include "platform/controls/PlatformControls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Modules.h"
#include "platform/windows/Display.h"
#include "server/ServerPaths.h"
#include "tables/TabView.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

TForm* Host = nullptr;
TF_CatProdItem* ProdForm = nullptr;
TF_CatDocItem* DocForm = nullptr;
TCatMatItemFormBase* MatForm = nullptr;
TTab* Table = nullptr;
TCatProdItem* Fresh = nullptr;
std::vector<String> Cells{String(QLatin1Char(' ')).repeated(24)};

void Print(const QByteArray& Line) {
    std::printf("%s\n", Line.constData());
    std::fflush(stdout);
}

QByteArray Centre(const char* Name, TControl* C, TRect R) {
    POINT A{R.Left + R.Width() / 2, R.Top + R.Height() / 2};
    ClientToScreen(static_cast<TWinControl*>(C)->Handle(), &A);
    return QByteArray(Name) + ' ' + QByteArray::number(int(A.X)) + ' ' + QByteArray::number(int(A.Y));
}

// Runs After once the forms' timers have had their turn.
void Later(UINT Ms, void (*After)()) {
    static void (*Pending)() = nullptr;
    Pending = After;
    SetTimer(nullptr, 0, Ms, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        if (Pending) Pending();
    });
}

// The tree of a documentation pane in its page's colour.
void ColourTree(TF_DocItems* Pane) {
    if (Pane && Pane->Viewer()) {
        Pane->Viewer()->PdfTreeView->SetColor(TColor(ItemFormColours::Tree));
        Pane->Viewer()->PdfTreeView->Invalidate();
    }
}

void ReportPage() {
    if (MatForm) {
        ColourTree(MatForm->DocItemsForm());
        Later(600, [] { Print("SHOWN " + QByteArray::number(MatForm->PageIndex())); });
    } else if (ProdForm) {
        ColourTree(ProdForm->DocItemsForm());
        Later(600, [] { Print("SHOWN " + QByteArray::number(ProdForm->PageIndex())); });
    } else {
        Print("SHOWN 0");
    }
}

void ShowItemForm(bool Producer, TDM_CatProd* Prod, TDM_CatDoc* Doc) {
    Host->SetCaption(QStringLiteral("Formularz"));
    using namespace ItemFormColours;
    if (Producer) {
        TCatItem* Valtec = nullptr;
        Prod->FindProducer(QStringLiteral("VALTEC"), Valtec);
        ProdForm = Create<TF_CatProdItem>(Host);
        ProdForm->BindRecord(Prod->R_CatItem);
        ProdForm->SetBorderStyle(bsNone);
        ProdForm->SetParent(Host);
        ProdForm->SetAlign(alClient);
        Prod->R_CatItem->SetReadOnly(false);
        Prod->R_CatItem->SetLinkObject(Valtec);
        ProdForm->ED_Symbol->SetColor(TColor(Symbol));
        ProdForm->MB_Description->SetColor(TColor(Description));
        ProdForm->ED_Address->SetColor(TColor(PageField));
        ProdForm->Show();
        ProdForm->RefreshDocs();
        ColourTree(ProdForm->DocItemsForm());
        for (Integer I = 0; I < 2; ++I)
            Print(Centre(("TAB" + std::to_string(I)).c_str(), ProdForm->QVTabSet, ProdForm->QVTabSet->TabRect(I)));
    } else {
        TCatItem* Item = nullptr;
        Doc->FindDocItem(QStringLiteral("PORADNIK"), Item);
        DocForm = Create<TF_CatDocItem>(Host);
        DocForm->BindRecord(Doc->R_CatItem);
        DocForm->SetBorderStyle(bsNone);
        DocForm->SetParent(Host);
        DocForm->SetAlign(alClient);
        Doc->R_CatItem->SetReadOnly(false);
        Doc->R_CatItem->SetLinkObject(Item);
        DocForm->ED_Symbol->SetColor(TColor(Symbol));
        DocForm->MB_Description->SetColor(TColor(Description));
        DocForm->Show();
        DocForm->RefreshDocs();
        ColourTree(DocForm->DocItemsForm());
    }
}

void ShowMaterialForm(bool Lambda) {
    Host->SetCaption(QStringLiteral("Formularz"));
    using namespace ItemFormColours;
    Create<TDM_CatMat>(Application);
    auto* Lam = Create<TDM_CatMatLam>(Application);
    auto* R = Create<TDM_CatMatR>(Application);
    TDM_CatMatBase* Module = Lambda ? static_cast<TDM_CatMatBase*>(Lam) : R;
    if (Lambda) Lam->LoadIndex();
    else R->Cat->LoadFromFile(CatDir + QStringLiteral("Warstwy_niejednorodne.mr"), MaterialsRVerInfo(), true, true);
    String Wanted = QString::fromLatin1(Lambda ? "FOLIA-PE" : "TERIVA-24");
    TCatItem* Item = nullptr;
    Module->FindBySymbol(Wanted, Item);
    TComponent* Made = nullptr;
    (Lambda ? static_cast<TCustomCat*>(Lam->IndCat) : R->Cat)->GetFormEx(Host, cdmEditItems, Item, Made);
    MatForm = dynamic_cast<TCatMatItemFormBase*>(Made);
    MatForm->SetBorderStyle(bsNone);
    MatForm->SetParent(Host);
    MatForm->SetBounds(0, 0, Host->ClientWidth(), Host->ClientHeight());
    MatForm->SetAlign(alClient);
    Module->R_CatItem->SetReadOnly(false);
    Module->R_CatItem->SetLinkObject(Item);
    MatForm->RefreshState();
    MatForm->ED_Symbol->SetColor(TColor(Symbol));
    if (auto* D = dynamic_cast<TControl*>(MatForm->FindComponent(QStringLiteral("ED_Description")))) D->SetColor(TColor(Description));
    if (auto* V = dynamic_cast<TControl*>(MatForm->FindComponent(QString::fromLatin1(Lambda ? "ED_LamSW" : "ED_RSW"))))
        V->SetColor(TColor(PageField));
    MatForm->Show();
    // The tabs where the form's alignment has put them.
    Application->ProcessMessages();
    for (Integer I = 0; I < 2; ++I)
        Print(Centre(("TAB" + std::to_string(I)).c_str(), MatForm->QVTabSet, MatForm->QVTabSet->TabRect(I)));
}

void ShowBoundDialog(TDM_CatProd* Prod) {
    Host->SetCaption(QStringLiteral("Dialog"));
    Fresh = new TCatProdItem();
    Fresh->SetSymbol(QStringLiteral("NOWY"));
    ProdForm = Create<TF_CatProdItem>(Host);
    ProdForm->BindRecord(Prod->R_CatItem);
    ProdForm->SetBorderStyle(bsNone);
    ProdForm->SetParent(Host);
    ProdForm->SetBounds(0, 0, Host->ClientWidth(), 300);
    Prod->R_CatItem->SetReadOnly(false);
    Prod->R_CatItem->SetLinkObject(Fresh);
    ProdForm->ShowPage(0);
    ProdForm->Show();

    auto* Data = new TTabData(Host);
    Data->HeaderLines()->Add(QStringLiteral("Nazwa").leftJustified(24) + TabSeparator + QStringLiteral("Nr"));
    Data->OnGetCount = [](TObject*, Integer& N) { N = Integer(Cells.size()); };
    Data->OnGetLine = [](TObject*, Integer Row, String& S) {
        if (Row >= 0 && Row < Integer(Cells.size())) S = Cells[size_t(Row)] + TabSeparator + QStringLiteral("1 ");
    };
    Data->OnCheckCell = [](TObject*, Integer Row, Integer Col, const String&, const String& Cell, bool& Ok) {
        Ok = true;
        if (Col == 0 && Row >= 0 && Row < Integer(Cells.size())) Cells[size_t(Row)] = Cell.leftJustified(24, QLatin1Char(' '), true);
    };
    Data->HeaderChanged();
    Table = new TTab(Host);
    Table->SetParent(Host);
    Table->SetBounds(8, 310, 400, 120);
    Table->SetTabData(Data);

    auto* Ok = new TButton(Host);
    Ok->SetParent(Host);
    Ok->SetCaption(QStringLiteral("OK"));
    Ok->SetBounds(430, 310, 90, 25);
    Ok->OnClick = [Prod](TObject*) { Prod->R_CatItem->SetFieldData(); };
    Host->Show();
    Application->ProcessMessages();
    Print(Centre("CELL", Table, Table->CellRect(0, 0, 0, 0)));
    Print(Centre("EDIT", ProdForm->ED_Address, ProdForm->ED_Address->ClientRect()));
    Print(Centre("OK", Ok, Ok->ClientRect()));
}

TDM_CatRad* Rad = nullptr;

// A control without a window of its own, by its place in its parent.
QByteArray GraphicCentre(const char* Name, TControl* C) {
    POINT A{C->Left() + C->Width() / 2, C->Top() + C->Height() / 2};
    ClientToScreen(C->Parent()->Handle(), &A);
    return QByteArray(Name) + ' ' + QByteArray::number(int(A.X)) + ' ' + QByteArray::number(int(A.Y));
}

void EditRadiators() {
    Host->SetCaption(QStringLiteral("Formularz"));
    Rad = Create<TDM_CatRad>(Application);
    Rad->Cat->LoadFromFile(CatDir + QString::fromLatin1(RadiatorsFile), RadiatorsVerInfo(), true, true);
    Rad->Cat->ResolveLinks();
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        // Once the dialog is up: where its controls are.
        SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR Inner, DWORD) {
            KillTimer(nullptr, Inner);
            auto* Dialog = dynamic_cast<TF_CatEx*>(Rad->CatDlg->CurrentForm());
            auto* Form = Dialog ? dynamic_cast<TF_CatRadItem*>(Dialog->ItemForm()) : nullptr;
            if (!Form) {
                Print("NO DIALOG");
                return;
            }
            Print(Centre("DESC", Form->ED_Description, Form->ED_Description->ClientRect()));
            Print(GraphicCentre("OK", Dialog->SB_Ok));
            Print(GraphicCentre("ALL", Dialog->SB_SelectAll));
            Print(GraphicCentre("SAVE", Dialog->SB_SaveFile));
            Print("READY");
        });
        String Result;
        Rad->Cat->Edit(QStringLiteral("P22-600"), true, Result);
        Print("CLOSED");
    });
}

// ---- radpages ----

TWinControl* PageControl(TComponent* Form, const char* Name) {
    return dynamic_cast<TWinControl*>(Form->FindComponent(QString::fromLatin1(Name)));
}

QByteArray Number(double V) { return V == EmptyFloat ? QByteArray("-") : QByteArray::number(V, 'g', 10); }

QByteArray TableLine(TTab* T, Integer ItemRows) {
    QByteArray Line = "TABLE " + T->Name().toUtf8() + ' ' + QByteArray::number(int(T->GetRowCount())) + ' ' +
                      QByteArray::number(int(ItemRows)) + ' ';
    if (T->GetRowCount() > 0)
        for (Integer Col = 0; Col < 10; ++Col) {
            String Cell;
            T->GetCellText(0, Col, Cell);
            Line += Cell.trimmed().toUtf8() + '|';
        }
    return Line;
}

void ReportRadPage() {
    auto* Dialog = dynamic_cast<TF_CatEx*>(Rad->CatDlg->CurrentForm());
    auto* Form = Dialog ? dynamic_cast<TRadItemFormBase*>(Dialog->ItemForm()) : nullptr;
    if (!Form) {
        Print("FORM none -1");
        Print("SHOWN -1");
        return;
    }
    ColourTree(Form->DocItemsForm());
    Later(600, [] {
        auto* Dialog = dynamic_cast<TF_CatEx*>(Rad->CatDlg->CurrentForm());
        auto* Form = Dialog ? dynamic_cast<TRadItemFormBase*>(Dialog->ItemForm()) : nullptr;
        if (!Form) return;
        Print("FORM " + Form->ClassName().toUtf8() + ' ' + QByteArray::number(int(Form->PageIndex())));
        for (Integer I = 0; I < Form->QVTabSet->Tabs()->Count(); ++I)
            Print(Centre(("TAB" + std::to_string(I)).c_str(), Form->QVTabSet, Form->QVTabSet->TabRect(I)));
        for (const char* Name : {"ED_C1", "ED_Tz", "ED_Description", "ED_CatSymbolTemplate"})
            if (TWinControl* C = PageControl(Form, Name); C && IsWindowVisible(C->Handle())) {
                Print(Centre((std::string("AT_") + Name).c_str(), C, C->ClientRect()));
                Print("TEXT_" + QByteArray(Name) + ' ' + C->Text().toUtf8());
            }
        Print(GraphicCentre("AT_Insert", Dialog->SB_Insert));
        Print(GraphicCentre("AT_Ok", Dialog->SB_Ok));
        auto* Item = dynamic_cast<TCatRadItem0*>(Rad->R_CatRadItem->LinkObject());
        Print("DESC " + (Item ? Item->GetDescription().toUtf8() : QByteArray()));
        Print("ROWS " + QByteArray::number(int(Dialog->LB_Items->Items()->Count())));
        Print("TZ " + Number(Rad->Tz()));
        if (TCatRadItem* R = Rad->ShownRadiator()) {
            Print("C1 " + Number(R->C1));
            Print("TEMPLATE " + R->CatSymbolTemplate.toUtf8());
            // The output column's first cell as the size table shows it.
            if (auto* F = dynamic_cast<TF_CatRadItem*>(Form); F && F->Tab_Sizes->GetRowCount() > 0) {
                Rad->TD_RadNItems->LinkRow(0);
                auto* Qo = Rad->R_RadNItem->FindField(QStringLiteral("PF_NQo"));
                Print("NQO0 " + Number(Qo ? Qo->GetAsFloat() : EmptyFloat));
            }
        }
        if (auto* F = dynamic_cast<TF_CatRadItem*>(Form)) {
            TCatRadItem* R = Rad->ShownRadiator();
            Print(TableLine(F->Tab_KvDn, R ? R->KvDnCount() : -1));
            Print(TableLine(F->Tab_Conn, R ? R->ConnCount() : -1));
            Print(TableLine(F->Tab_Sizes, R ? R->NCount() : -1));
            if (R && R->NCount() > 0) Print("FIRSTNEL " + QByteArray::number(int(R->NItem(0)->Nel())));
        } else if (auto* S = dynamic_cast<TF_CatRadSeriesItem*>(Form)) {
            TCatRadSeriesItem* Series = Rad->ShownSeries();
            Print(TableLine(S->Tab_Members, Series ? Series->MemberCount() : -1));
            if (Series && Series->MemberCount() > 0) Print("FIRSTMEMBER " + Series->Member(0)->GetSymbol().toUtf8());
            if (auto* M = dynamic_cast<TQVDBEdit*>(PageControl(Form, "ED_SeriesSymbol"))) Print("MEMBER " + M->Text().toUtf8());
        }
        TDocItemsCollection* Docs = Item ? Item->GetDocItems() : nullptr;
        TF_DocItems* Pane = Form->DocItemsForm();
        const bool PaneShown = Pane && Pane->Visible();
        TDocItemsCollection* Shown = PaneShown ? Pane->DocItems() : nullptr;
        Print("DOCS " + QByteArray::number(int(!PaneShown ? -1 : Shown ? Shown->Count() : 0)) + ' ' +
              QByteArray::number(int(Docs ? Docs->Count() : 0)));
        Print("SHOWN " + QByteArray::number(int(Form->PageIndex())));
        static bool Ready = false;
        if (!Ready) Print("READY");
        Ready = true;
    });
}

// ---- pipepages ----

TDM_CatPipes* PipeModule = nullptr;

void ReportPipePage() {
    Later(600, [] {
        auto* Dialog = dynamic_cast<TF_CatEx*>(PipeModule->CatDlg->CurrentForm());
        auto* Form = Dialog ? dynamic_cast<TF_CatPipeItem*>(Dialog->ItemForm()) : nullptr;
        if (!Form) {
            Print("FORM none -1");
            Print("SHOWN -1");
            return;
        }
        ColourTree(Form->DocItemsForm());
        Print("FORM " + Form->ClassName().toUtf8() + ' ' + QByteArray::number(int(Form->PageIndex())));
        for (Integer I = 0; I < Form->QVTabSet->Tabs()->Count(); ++I)
            if (Form->QVTabSet->Tabs()->TabObject(I)->Visible())
                Print(Centre(("TAB" + std::to_string(I)).c_str(), Form->QVTabSet, Form->QVTabSet->TabRect(I)));
        if (Form->ED_Description) {
            Print(Centre("AT_ED_Description", Form->ED_Description, Form->ED_Description->ClientRect()));
            Print("TEXT_ED_Description " + Form->ED_Description->Text().toUtf8());
        }
        for (const char* Name : {"ED_Lambda", "ED_Kmm"})
            if (TWinControl* E = PageControl(Form, Name); E && IsWindowVisible(E->Handle())) {
                Print(Centre((std::string("AT_") + Name).c_str(), E, E->ClientRect()));
                Print("TEXT_" + QByteArray(Name) + ' ' + E->Text().toUtf8());
            }
        Print(GraphicCentre("AT_Ok", Dialog->SB_Ok));
        Print(GraphicCentre("AT_All", Dialog->SB_SelectAll));
        Print(GraphicCentre("AT_Save", Dialog->SB_SaveFile));
        auto* Item = dynamic_cast<TCatItem*>(PipeModule->R_CatItem->LinkObject());
        Print("DESC " + (Item ? Item->GetDescription().toUtf8() : QByteArray()));
        QByteArray Groups = "GROUPS";
        for (TGroupBox* G : {Form->GB_Physical, Form->GB_Strength, Form->GB_Usage})
            if (G && G->Visible() && IsWindowVisible(G->Handle())) Groups += ' ' + G->Name().toUtf8();
        Print(Groups);
        TCatPipeItem* P = PipeModule->ShownPipe();
        if (Form->Tab_DnItems && IsWindowVisible(Form->Tab_DnItems->Handle()))
            Print(TableLine(Form->Tab_DnItems, P ? P->DnCount() : -1));
        TDocItemsCollection* Docs = Item ? Item->GetDocItems() : nullptr;
        TF_DocItems* Pane = Form->DocItemsForm();
        const bool PaneShown = Pane && Pane->Visible();
        TDocItemsCollection* Shown = PaneShown ? Pane->DocItems() : nullptr;
        Print("DOCS " + QByteArray::number(int(!PaneShown ? -1 : Shown ? Shown->Count() : 0)) + ' ' +
              QByteArray::number(int(Docs ? Docs->Count() : 0)));
        Print("SHOWN " + QByteArray::number(int(Form->PageIndex())));
        static bool Ready = false;
        if (!Ready) Print("READY");
        Ready = true;
    });
}

void PipePages() {
    Host->SetVisible(false);
    PipeModule = Create<TDM_CatPipes>(Application);
    PipeModule->LoadDocIndex();
    PipeModule->Cat->LoadFromFile(CatDir + QString::fromLatin1(PipesFile), PipesVerInfo(), true, true);
    PipeModule->Cat->ResolveLinks();
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        Later(1500, ReportPipePage);
        String Result;
        QByteArray Item = qgetenv("ARD_DEMO_ITEM");
        PipeModule->Cat->Edit(Item.isEmpty() ? QStringLiteral("PEX-EVOH") : QString::fromUtf8(Item), true, Result);
        Print("CLOSED");
    });
}

void RadiatorPages() {
    Host->SetVisible(false);
    Rad = Create<TDM_CatRad>(Application);
    Rad->LoadDocIndex();
    Rad->Cat->LoadFromFile(CatDir + QString::fromLatin1(RadiatorsFile), RadiatorsVerInfo(), true, true);
    Rad->Cat->ResolveLinks();
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        // The first report ends with READY.
        Later(1500, ReportRadPage);
        String Result;
        QByteArray Item = qgetenv("ARD_DEMO_ITEM");
        Rad->Cat->Edit(Item.isEmpty() ? QStringLiteral("CZ-AL-600") : QString::fromUtf8(Item), true, Result);
        Print("CLOSED");
    });
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformControls();
    InitializeProducers();
    InitializeDocuments();
    InitializeMaterials();
    InitializeRadiators();
    InitializePipes();
    CatDir = QString::fromLocal8Bit(qgetenv("ARD_SAMPLE_DIR"));
    if (!CatDir.endsWith(QLatin1Char('/'))) CatDir += QLatin1Char('/');
    DocDir = CatDir + QStringLiteral("Documentation/");
    const QByteArray Mode = qgetenv("ARD_DEMO_FORM");

    auto* DocItems = Create<TDM_DocItem>(Application);
    auto* Prod = Create<TDM_CatProd>(Application);
    auto* Doc = Create<TDM_CatDoc>(Application);
    Prod->LoadIndex();
    Doc->LoadIndex();
    Prod->LoadDocIndex();
    (void)DocItems;

    Host = Create<TForm>(Application, TForm::TCreateNew{});
    Host->SetBounds(20, 20, 760, 560);
    Host->Show();
    if (Mode == "bound") ShowBoundDialog(Prod);
    else if (Mode == "matlam" || Mode == "matr") ShowMaterialForm(Mode == "matlam");
    else if (Mode == "radedit") EditRadiators();
    else if (Mode == "radpages") RadiatorPages();
    else if (Mode == "pipepages") PipePages();
    else ShowItemForm(Mode != "doc", Prod, Doc);
    if (Mode != "radedit" && Mode != "radpages" && Mode != "pipepages") Later(1500, [] { Print("READY"); });

    QSocketNotifier Input(0, QSocketNotifier::Read);
    std::string Line;
    QObject::connect(&Input, &QSocketNotifier::activated, [&] {
        char C;
        while (::read(0, &C, 1) == 1) {
            if (C != '\n') {
                Line += C;
                continue;
            }
            const std::string Command = Line;
            Line.clear();
            if (Command == "keyboard") {
                Print(KeyboardLine());
            } else if (Command.rfind("cell ", 0) == 0 && PipeModule) {
                auto* Dialog = dynamic_cast<TF_CatEx*>(PipeModule->CatDlg->CurrentForm());
                Print(CellCommandAnswer(Dialog ? Dialog->ItemForm() : nullptr, Command));
            } else if (Command == "report") {
                if (Rad && Mode == "radpages") {
                    ReportRadPage();
                } else if (Rad && Mode == "radedit") {
                    // What the description edit holds: typed keys may still be on their way.
                    auto* Dialog = dynamic_cast<TF_CatEx*>(Rad->CatDlg->CurrentForm());
                    auto* Form = Dialog ? dynamic_cast<TF_CatRadItem*>(Dialog->ItemForm()) : nullptr;
                    Print("TEXT_DESC " + (Form ? Form->ED_Description->Text().toUtf8() : QByteArray()));
                    Print("SHOWN 0");
                } else if (PipeModule) {
                    ReportPipePage();
                } else if (Fresh) {
                    Print("ADDRESS " + Fresh->Address().toUtf8());
                    Print("CELL0 " + Cells[0].trimmed().toUtf8());
                } else {
                    ReportPage();
                }
            } else {
                Input.setEnabled(false);
                Application->Terminate();
            }
            return;
        }
        Input.setEnabled(false);
        Application->Terminate();
    });
    Application->Run();
    FinalizeModules();
    return 0;
}
