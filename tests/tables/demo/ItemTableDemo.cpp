// The producers' item table of the sample folder (ARD_SAMPLE_DIR) in a window "Producenci", for the
// Xvfb tests of the find, replace and sort dialogs. The demo stands in for the table's owner in one
// thing only: the rows follow an order it sorts by the key the sort dialog chooses.
//
// Prints "CELL c r x y" (screen centre of each cell of the first rows' first columns), "TABLE l t r b",
// then READY. Whenever a dialog becomes active it prints "DIALOG name l t r b" and "AT name x y" for
// each of its named controls and "AT RadioGroup<i> x y" for the sort keys, then "SHOWN name". Lines on
// its input: "find", "replace", "sort" post the table's command; "report" prints "CURRENT c r",
// "UNDO n", "REDO n", "EDITOR c r <its text>" and "HANDLE x y" (the screen centre of its fill handle)
// while a cell editor is open, "FORM name l t r b" (the active form; the table's is F_Items), "FOCUS name
// text" (its focused control) and "ROW r <cells joined by '|', trimmed>" for every row, then "REPORTED";
// anything else quits. The application's actions module is there, so its edit shortcuts reach the table.
// "RECT name l t r b" gives the screen rectangle of each named button that has no window (a speed
// button); "BOX l t r b text" the client area on the screen and the text of each message box once it is
// up; "report" also prints "HELP n <last>" (the help topics asked for).
//
// With ARD_ITEMS_MODE=symbols the symbol column's field takes its symbols from the producers'
// catalogue (as a producer field of another catalogue does), the demo prints the catalogue's glyph as
// "GLYPH y <16 pixels rrggbb>" rows, and the find and replace dialogs' " Wielkość &liter" gets a hint.
#include "DemoRun.h"

#include "catalogs/producers/DMCatProd.h"

#include "catalog/CatFiles.h"
#include "catalog/DMActions.h"
#include "catalog/CatItems.h"
#include "components/Groups.h"
#include "components/Records.h"
#include "platform/controls/PlatformControls.h"
#include "platform/core/Modules.h"
#include "platform/core/Collation.h"
#include "objects/tools/Settings.h"
#include "platform/core/SysUtils.h"
#include "platform/system/Registry.h"
#include "platform/windows/Display.h"
#include "platform/windows/TestServices.h"
#include "platform/controls/Buttons.h"
#include "server/ServerPaths.h"
#include "tables/DBTab.h"
#include "tables/TabCommands.h"
#include "tables/TabEdit.h"
#include "tables/TabView.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

namespace {

TForm* Host = nullptr;
TTab* Table = nullptr;
TDM_CatProd* Prod = nullptr;
std::vector<Integer> Order;

void Print(const QByteArray& Line) {
    std::printf("%s\n", Line.constData());
    std::fflush(stdout);
}

QByteArray Centre(TControl* C, TRect R) {
    TPoint P((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    ClientToScreen(static_cast<TWinControl*>(C)->Handle(), &P);
    return QByteArray::number(P.X) + ' ' + QByteArray::number(P.Y);
}

QByteArray ScreenRect(HWND Wnd, TRect R) {
    TPoint A(R.Left, R.Top), B(R.Right, R.Bottom);
    ClientToScreen(Wnd, &A);
    ClientToScreen(Wnd, &B);
    return QByteArray::number(A.X) + ' ' + QByteArray::number(A.Y) + ' ' + QByteArray::number(B.X) + ' ' +
           QByteArray::number(B.Y);
}

void PrintControls(TWinControl* Parent) {
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        if (auto* B = dynamic_cast<TSpeedButton*>(Parent->Controls(I)); B && B->Visible() && !B->Name().isEmpty())
            Print("RECT " + B->Name().toUtf8() + ' ' +
                  ScreenRect(Parent->Handle(), TRect(B->Left(), B->Top(), B->Left() + B->Width(), B->Top() + B->Height())));
        auto* W = dynamic_cast<TWinControl*>(Parent->Controls(I));
        if (!W || !W->Visible()) continue;
        if (auto* G = dynamic_cast<TCustomQVRadioGroup*>(W)) {
            for (int B = 0; B < G->ButtonCount(); ++B)
                Print("AT RadioGroup" + QByteArray::number(B) + ' ' + Centre(G->Buttons(B), G->Buttons(B)->ClientRect()));
        }
        if (!W->Name().isEmpty()) Print("AT " + W->Name().toUtf8() + ' ' + Centre(W, W->ClientRect()));
        PrintControls(W);
    }
}

// The dialog last printed; forgotten when it is hidden or freed, when the table's form is active again, or
// when a command opens a dialog.
TCustomForm* Seen = nullptr;

void WatchDialogs() {
    TCustomForm* F = Screen->ActiveCustomForm();
    if (!F || F == Host || F == Seen) {
        if (F == Host) Seen = nullptr;
        return;
    }
    Seen = F;
    TRect R;
    GetWindowRect(F->Handle(), &R);
    Print("DIALOG " + F->Name().toUtf8() + ' ' + QByteArray::number(R.Left) + ' ' + QByteArray::number(R.Top) + ' ' +
          QByteArray::number(R.Right) + ' ' + QByteArray::number(R.Bottom));
    PrintControls(F);
    Print("SHOWN " + F->Name().toUtf8());
}

void Report() {
    Print("CURRENT " + QByteArray::number(Table->Current().X) + ' ' + QByteArray::number(Table->Current().Y));
    TTabUndo* U = Table->TabData()->UndoList();
    Print("UNDO " + QByteArray::number(U ? U->Count() : -1));
    TTabUndo* Re = Table->TabData()->RedoList();
    Print("REDO " + QByteArray::number(Re ? Re->Count() : -1));
    if (TTabEdit* E = Table->Editor()) {
        Print("EDITOR " + QByteArray::number(E->Cell().X) + ' ' + QByteArray::number(E->Cell().Y) + ' ' +
              E->GetText().toUtf8());
        // The handle: the editor's bottom right corner, 6 pixels square.
        Print("HANDLE " + Centre(E, TRect(E->Width() - 6, E->Height() - 6, E->Width(), E->Height())));
    }
    if (TCustomForm* F = Screen->ActiveCustomForm()) {
        TRect R;
        GetWindowRect(F->Handle(), &R);
        Print("FORM " + F->Name().toUtf8() + ' ' + QByteArray::number(R.Left) + ' ' + QByteArray::number(R.Top) + ' ' +
              QByteArray::number(R.Right) + ' ' + QByteArray::number(R.Bottom));
        // An unnamed control (a radio group's button) by its parent's name.
        TWinControl* A = F->ActiveControl();
        if (A && A->Name().isEmpty() && A->Parent()) A = A->Parent();
        if (A) Print("FOCUS " + A->Name().toUtf8() + ' ' + A->Text().toUtf8());
    }
    const QStringList& Help = Application->HelpLog();
    Print("HELP " + QByteArray::number(Help.size()) + ' ' + (Help.isEmpty() ? QByteArray() : Help.last().toUtf8()));
    for (Integer R = 0; R < Table->GetRowCount(); ++R) {
        String Line;
        Table->TabData()->GetLine(R, Line);
        QStringList Cells = Line.split(TabSeparator);
        for (QString& C : Cells) C = C.trimmed();
        Print("ROW " + QByteArray::number(R) + ' ' + Cells.join(QLatin1Char('|')).toUtf8());
    }
    Print("REPORTED");
}

// Each message box once its loop runs: where its text is and what it says.
void WatchBoxes(const TModalEvent& E) {
    static HWND Reported = nullptr;
    if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Idle && E.Window != Reported) {
        Reported = E.Window;
        TRect R;
        GetClientRect(E.Window, &R);
        Print("BOX " + ScreenRect(E.Window, R) + ' ' + E.Text.toUtf8());
    }
}

// A hint given to a control of the find and replace dialogs, for F1 to show.
void GiveHint(const TModalEvent& E) {
    auto* F = dynamic_cast<TCustomForm*>(E.Form);
    if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Opened || !F) return;
    if (F->Name() != QLatin1String("F_Search") && F->Name() != QLatin1String("F_SearchReplace")) return;
    if (auto* C = dynamic_cast<TControl*>(F->FindComponent(QStringLiteral("CASESens"))))
        C->SetHint(QStringLiteral("Wielkość liter|Rozróżnia wielkie i małe litery."));
}

void PrintGlyph(TBitmap* Glyph) {
    if (!Glyph) return;
    const QImage Image = Glyph->Image();
    for (int Y = 0; Y < Image.height(); ++Y) {
        QByteArray Row;
        for (int X = 0; X < Image.width(); ++X)
            Row += QByteArray::number(Image.pixel(X, Y) & 0xFFFFFF, 16).rightJustified(6, '0');
        Print("GLYPH " + QByteArray::number(Y) + ' ' + Row);
    }
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformControls();
    InitializeProducers();
    String Dir = QString::fromLocal8Bit(qgetenv("ARD_SAMPLE_DIR"));
    if (!Dir.endsWith(QLatin1Char('/'))) Dir += QLatin1Char('/');
    CatDir = Dir;
    // The dialogs keep their places in the settings, here beside the sample folder.
    SetRegistryFolder(Dir + QStringLiteral("registry"));
    CreateSettingsStores();

    Prod = Create<TDM_CatProd>(Application);
    Prod->LoadIndex();
    Prod->Cat->LoadFromFile(FindCatalogFile(CatDir, QString::fromLatin1(ProducersFile)), ProducersVerInfo(), true, true);
    Prod->Cat->ResolveLinks();
    TDBTabData* Data = Prod->TD_CatProdItems;
    Order.resize(std::size_t(Prod->Cat->GetCount()));
    std::iota(Order.begin(), Order.end(), 0);
    Data->OnGetRecordLinkedObject = [](TObject*, Integer Row, TObject*& Obj) {
        Obj = Row >= 0 && Row < Integer(Order.size()) ? Prod->Cat->GetItem(Order[std::size_t(Row)]) : nullptr;
    };
    // The owner's sort: the rows in the order of the key column's texts.
    Data->SortEnabled = true;
    Data->OnCompareKeyChange = [Data](TObject*, Integer Key) {
        std::vector<String> Texts(Order.size());
        for (std::size_t R = 0; R < Order.size(); ++R) {
            String Line;
            Data->GetLine(Integer(R), Line);
            Texts[std::size_t(Order[R])] = Line.section(TabSeparator, Key, Key).trimmed();
        }
        std::stable_sort(Order.begin(), Order.end(),
                         [&](Integer A, Integer B) { return AnsiCompareText(Texts[std::size_t(A)], Texts[std::size_t(B)]) < 0; });
        Data->RepaintViews();
    };
    Data->SetUndoEnabled(true);
    Data->SetRedoEnabled(true);
    Create<TDM_Actions>(Application);
    const bool Symbols = qgetenv("ARD_ITEMS_MODE") == "symbols";
    if (Symbols) Prod->R_CatItem->FindField(QStringLiteral("PF_Symbol"))->SetCat(Prod->Cat);

    Host = Create<TForm>(Application, TForm::TCreateNew{});
    Host->SetName(QStringLiteral("F_Items"));
    Host->SetCaption(QStringLiteral("Producenci"));
    Host->SetBounds(10, 10, 1000, 300);
    Table = new TTab(Host);
    Table->SetParent(Host);
    Table->SetBounds(4, 4, 990, 260);
    Table->SetTabData(Data);
    Host->Show();
    Application->ProcessMessages();
    Table->SetFocus();
    Application->ProcessMessages();
    for (Integer R = 0; R < 3; ++R)
        for (Integer C = 0; C < 3; ++C)
            Print("CELL " + QByteArray::number(C) + ' ' + QByteArray::number(R) + ' ' +
                  Centre(Table, Table->CellRect(C, R, C, R)));
    if (Symbols) PrintGlyph(Prod->Cat->GetGlyph());
    SetModalHook([Symbols](const TModalEvent& E) {
        WatchBoxes(E);
        if (Symbols) GiveHint(E);
    });
    TRect R;
    GetWindowRect(Host->Handle(), &R);
    Print("TABLE " + QByteArray::number(R.Left) + ' ' + QByteArray::number(R.Top) + ' ' + QByteArray::number(R.Right) +
          ' ' + QByteArray::number(R.Bottom));

    // A dialog hidden or freed is forgotten, so that the one shown next is reported even where it is the
    // same form again or a new one at the same address, and the table's form was never seen between.
    SetFormShowHook([](TObject* F, TFormShowPhase Phase) {
        if (Phase != TFormShowPhase::Shown && F == Seen) Seen = nullptr;
    });
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [] { WatchDialogs(); });
    Watch.start(100);
    QTimer::singleShot(800, [] { Print("READY"); });

    return RunDemoCommands([](const std::string& Command) {
        if (Command == "find" || Command == "replace" || Command == "sort") Seen = nullptr;
        if (Command == "find") PostMessage(Table->Handle(), TM_FIND, 0, 0);
        else if (Command == "replace") PostMessage(Table->Handle(), TM_REPLACE, 0, 0);
        else if (Command == "sort") PostMessage(Table->Handle(), TM_SORT, 0, 0);
        else if (Command == "report") Report();
        else return false;
        return true;
    });
}
