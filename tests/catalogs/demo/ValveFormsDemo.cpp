// The valve forms on a real display for the Xvfb test, over the sample folder (ARD_SAMPLE_DIR): the valve
// module with "Armatura.dzt" read into its catalogue and "Armatura.sbl" for its blocks, edited in the
// extended dialog at the item ARD_DEMO_ITEM. Each line "report" prints, once the forms' timers have had
// their turn (the display may show the page later still: the tests wait for its pixels):
// "FORM class page", "TABi x y" for the form's visible tabs, "TABLE name rows-shown rows-of-the-item" for
// the page's row tables, "DWND left top right bottom" (the picture's drawing window on the screen, when
// shown), "CONNi left top right bottom" for the connection boxes shown, "DOCS shown" for the documents'
// pane, "DNROW index" (the DN row whose presets are current), "ITEM symbol" and
// "AT_Ok x y", "AT_All x y", "AT_Save x y" (the dialog's commit, select-all and save buttons), then
// "SHOWN page". The first report ends with READY. A line "cell TABLE ROW FIELD" prints where that cell of
// the form's table is ("CELL x y", TableCells.h); a line "keyboard" where the keys go ("KEYBOARD",
// KeyboardReport.h).
#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/documents/DMDocItem.h"
#include "catalogs/documents/DocItemsPane.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/valves/DztForms.h"
#include "catalogs/valves/DztInit.h"
#include "catalogs/valves/DztModule.h"
#include "KeyboardReport.h"
#include "TableCells.h"

#include "catalog/CatDlgEx.h"
#include "catalog/CatFiles.h"
#include "components/TabSets.h"
#include "editor/blocks/DMBlocks.h"
#include "editor/window/DrawWnd.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/PlatformControls.h"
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

TDM_CatDzt* Dzt = nullptr;

void Print(const QByteArray& Line) {
    std::printf("%s\n", Line.constData());
    std::fflush(stdout);
}

QByteArray Centre(const char* Name, TWinControl* C, TRect R) {
    POINT A{R.Left + R.Width() / 2, R.Top + R.Height() / 2};
    ClientToScreen(C->Handle(), &A);
    return QByteArray(Name) + ' ' + QByteArray::number(int(A.X)) + ' ' + QByteArray::number(int(A.Y));
}

void Later(UINT Ms, void (*After)()) {
    static void (*Pending)() = nullptr;
    Pending = After;
    SetTimer(nullptr, 0, Ms, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        if (Pending) Pending();
    });
}

// A control without a window of its own, by its place in its parent.
QByteArray GraphicCentre(const char* Name, TControl* C) {
    POINT A{C->Left() + C->Width() / 2, C->Top() + C->Height() / 2};
    ClientToScreen(C->Parent()->Handle(), &A);
    return QByteArray(Name) + ' ' + QByteArray::number(int(A.X)) + ' ' + QByteArray::number(int(A.Y));
}

QByteArray TableLine(TTab* T, Integer ItemRows) {
    return "TABLE " + T->Name().toUtf8() + ' ' + QByteArray::number(int(T->GetRowCount())) + ' ' +
           QByteArray::number(int(ItemRows));
}

void Report() {
    Later(700, [] {
        auto* Dialog = dynamic_cast<TF_CatEx*>(Dzt->CatDlg->CurrentForm());
        auto* Form = Dialog ? dynamic_cast<TDztItemFormBase*>(Dialog->ItemForm()) : nullptr;
        if (!Form) {
            Print("FORM none -1");
            Print("SHOWN -1");
            return;
        }
        Print("FORM " + Form->ClassName().toUtf8() + ' ' + QByteArray::number(int(Form->PageIndex())));
        TTabs* Tabs = Form->QVTabSet->Tabs();
        for (Integer I = 0; I < Tabs->Count(); ++I)
            if (Tabs->TabObject(I)->Visible())
                Print(Centre(("TAB" + std::to_string(I)).c_str(), Form->QVTabSet, Form->QVTabSet->TabRect(I)));
        TCatItem* Item = Dzt->ShownItem();
        if (auto* F = dynamic_cast<TF_CatDztItem*>(Form)) {
            auto* V = dynamic_cast<TCatDztDnItemsItem*>(Item);
            if (F->P_DnItems->Visible() && IsWindowVisible(F->T_DnItems->Handle()))
                Print(TableLine(F->T_DnItems, V ? V->GetDnCount() : -1));
            TDztDNPresetItem0* P = Dzt->CurrentPresetRow();
            if (F->P_Presets->Visible() && IsWindowVisible(F->T_Presets->Handle()))
                Print(TableLine(F->T_Presets, P ? P->PresetCount() : -1));
            auto* Cyr = dynamic_cast<TCatDztTVCyrKvItem*>(Item);
            if (IsWindowVisible(F->T_TcyrItems->Handle())) Print(TableLine(F->T_TcyrItems, Cyr ? Cyr->TcyrItems()->Count() : -1));
            // The connection boxes shown on the page, as screen rectangles.
            for (int I = 1; I <= 4; ++I) {
                auto* Box = dynamic_cast<TWinControl*>(F->FindComponent(QStringLiteral("CB_Conn%1Type").arg(I)));
                if (!Box || !IsWindowVisible(Box->Handle())) continue;
                POINT A{0, 0}, B{Box->Width(), Box->Height()};
                ClientToScreen(Box->Handle(), &A);
                ClientToScreen(Box->Handle(), &B);
                Print("CONN" + QByteArray::number(I) + ' ' + QByteArray::number(int(A.X)) + ' ' + QByteArray::number(int(A.Y)) +
                      ' ' + QByteArray::number(int(B.X)) + ' ' + QByteArray::number(int(B.Y)));
            }
        } else if (auto* S = dynamic_cast<TF_CatDztSeriesItem*>(Form)) {
            auto* Series = dynamic_cast<TCatDztSeriesItem*>(Item);
            if (IsWindowVisible(S->T_SerieItems->Handle())) Print(TableLine(S->T_SerieItems, Series ? Series->MemberCount() : -1));
        }
        if (TDrawWnd* W = Form->DWnd_Picture; W && IsWindowVisible(W->Handle()) && W->Picture()) {
            POINT A{0, 0}, B{W->ClientWidth(), W->ClientHeight()};
            ClientToScreen(W->Handle(), &A);
            ClientToScreen(W->Handle(), &B);
            Print("DWND " + QByteArray::number(int(A.X)) + ' ' + QByteArray::number(int(A.Y)) + ' ' +
                  QByteArray::number(int(B.X)) + ' ' + QByteArray::number(int(B.Y)));
        }
        TF_DocItems* Pane = Form->DocItemsForm();
        Print("DOCS " + QByteArray::number(Pane && Pane->Visible() ? 1 : 0));
        Print("DNROW " + QByteArray::number(int(Dzt->CurrentDnRow())));
        Print("ITEM " + (Item ? Item->GetSymbol().toUtf8() : QByteArray()));
        Print(GraphicCentre("AT_Ok", Dialog->SB_Ok));
        Print(GraphicCentre("AT_All", Dialog->SB_SelectAll));
        Print(GraphicCentre("AT_Save", Dialog->SB_SaveFile));
        Print("SHOWN " + QByteArray::number(int(Form->PageIndex())));
        static bool Ready = false;
        if (!Ready) Print("READY");
        Ready = true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformControls();
    InitializeProducers();
    InitializeDocuments();
    InitializeValves();
    CatDir = QString::fromLocal8Bit(qgetenv("ARD_SAMPLE_DIR"));
    if (!CatDir.endsWith(QLatin1Char('/'))) CatDir += QLatin1Char('/');
    DocDir = CatDir + QStringLiteral("Documentation/");

    Create<TDM_DocItem>(Application);
    auto* Prod = Create<TDM_CatProd>(Application);
    auto* Doc = Create<TDM_CatDoc>(Application);
    Prod->LoadIndex();
    Doc->LoadIndex();
    Prod->LoadDocIndex();
    Create<TDM_Blocks>(Application);
    Dzt = Create<TDM_CatDzt>(Application);
    Dzt->LoadDocIndex();
    Dzt->Cat->LoadFromFile(CatDir + QString::fromLatin1(ValvesFile), ValvesVerInfo(), true, true);
    Dzt->Cat->ResolveLinks();
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        Later(1500, Report);
        String Result;
        const QByteArray Item = qgetenv("ARD_DEMO_ITEM");
        Dzt->Cat->Edit(Item.isEmpty() ? QStringLiteral("ZT-15-W") : QString::fromUtf8(Item), true, Result);
        Print("CLOSED");
    });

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
            if (Command == "report") {
                Report();
            } else if (Command == "keyboard") {
                Print(KeyboardLine());
            } else if (Command.rfind("cell ", 0) == 0) {
                auto* Dialog = dynamic_cast<TF_CatEx*>(Dzt->CatDlg->CurrentForm());
                Print(CellCommandAnswer(Dialog ? Dialog->ItemForm() : nullptr, Command));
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
