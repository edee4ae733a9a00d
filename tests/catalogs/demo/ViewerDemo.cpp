// The document viewer on a real display for the Xvfb test: Valtec's documents of the sample folder
// (ARD_SAMPLE_DIR) in a documentation pane. Once the first document shows it prints READY; then each
// line "choose N" picks tree node N as a click does and, once the document is up, prints
// "PAGE page count", "TEXT what the page strip shows" and "RECT left top right bottom" (the page on the
// screen). "quit" ends it.
// With ARD_VIEWER_PDF=<file> it shows that document alone in a reader control whose documentation folder is
// ARD_SAMPLE_DIR, prints "RECT left top right bottom" of its page and READY; the shell's open calls print
// "SHELL <address>" instead of opening anything, and each message box prints "BOX <text>" and is answered.
#include "DemoRun.h"

#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/documents/DMDocItem.h"
#include "catalogs/documents/DocItemsPane.h"
#include "catalogs/producers/DMCatProd.h"

#include "platform/controls/PlatformControls.h"
#include "platform/core/Modules.h"
#include "platform/windows/Display.h"
#include "server/ServerPaths.h"
#include "platform/system/Shell.h"
#include "platform/windows/TestServices.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

TF_DocItems* Pane = nullptr;

void Report() {
    TF_DocPDFViewer* V = Pane->Viewer();
    TPDF* R = V ? V->Reader() : nullptr;
    if (!R) {
        std::printf("PAGE 0 0\nTEXT\nRECT 0 0 0 0\n");
    } else {
        const TRect Page = R->PageRect();
        POINT TopLeft{Page.Left, Page.Top}, BottomRight{Page.Right, Page.Bottom};
        ClientToScreen(R->Handle(), &TopLeft);
        ClientToScreen(R->Handle(), &BottomRight);
        std::printf("PAGE %d %d\nTEXT %s\nRECT %d %d %d %d\n", R->CurrentPage(), R->PageCount(),
                    R->PageText().toUtf8().constData(), int(TopLeft.X), int(TopLeft.Y), int(BottomRight.X),
                    int(BottomRight.Y));
    }
    std::fflush(stdout);
}

// Runs After once the viewer's timers have had their turn.
void Later(UINT Ms, void (*After)()) {
    static void (*Pending)() = nullptr;
    Pending = After;
    SetTimer(nullptr, 0, Ms, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        if (Pending) Pending();
    });
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformControls();
    InitializeProducers();
    InitializeDocuments();
    CatDir = QString::fromLocal8Bit(qgetenv("ARD_SAMPLE_DIR"));
    if (!CatDir.endsWith(QLatin1Char('/'))) CatDir += QLatin1Char('/');
    DocDir = CatDir + QStringLiteral("Documentation/");

    const QString LinkDocument = qEnvironmentVariable("ARD_VIEWER_PDF");
    if (!LinkDocument.isEmpty()) {
        SetShellHook([](const TShellRequest& R) {
            std::printf("SHELL %s\n", R.Url.toString().toUtf8().constData());
            std::fflush(stdout);
            return true;
        });
        SetModalHook([](const TModalEvent& E) {
            if (E.Kind != TModalKind::MessageBox || E.Phase != TModalPhase::Opened) return;
            std::printf("BOX %s\n", E.Text.toUtf8().constData());
            std::fflush(stdout);
            E.Close(IDOK);
        });
        auto* Form = Create<TForm>(Application, TForm::TCreateNew{});
        Form->SetCaption(QStringLiteral("Dokument"));
        Form->SetBounds(20, 20, 700, 700);
        auto* Reader = new TPDF(Form);
        Reader->SetParent(Form);
        Reader->SetBounds(0, 0, Form->ClientWidth(), Form->ClientHeight());
        Form->Show();
        Reader->LoadFile(LinkDocument);
        static TPDF* Shown = Reader;
        Later(600, [] {
            const TRect Page = Shown->PageRect();
            POINT TopLeft{Page.Left, Page.Top}, BottomRight{Page.Right, Page.Bottom};
            ClientToScreen(Shown->Handle(), &TopLeft);
            ClientToScreen(Shown->Handle(), &BottomRight);
            std::printf("RECT %d %d %d %d\nREADY\n", int(TopLeft.X), int(TopLeft.Y), int(BottomRight.X), int(BottomRight.Y));
            std::fflush(stdout);
        });
    } else {
        Create<TDM_DocItem>(Application);
        auto* Prod = Create<TDM_CatProd>(Application);
        auto* Doc = Create<TDM_CatDoc>(Application);
        Prod->LoadIndex();
        Doc->LoadIndex();
        Prod->LoadDocIndex();

        auto* Form = Create<TForm>(Application, TForm::TCreateNew{});
        Form->SetCaption(QStringLiteral("Dokumentacja"));
        Form->SetBounds(20, 20, 900, 700);
        Pane = Create<TF_DocItems>(Form);
        Pane->SetParent(Form);
        Form->Show();
        Pane->SetBounds(0, 0, Form->ClientWidth(), Form->ClientHeight());
        Pane->Show();
        TCatItem* Valtec = nullptr;
        if (Prod->FindProducer(QStringLiteral("VALTEC"), Valtec)) Pane->SetDocItems(Valtec->GetDocItems());
        Later(1200, [] {
            std::printf("READY\n");
            std::fflush(stdout);
        });
    }

    return RunDemoCommands([](const std::string& Command) {
        if (Command.rfind("choose ", 0) != 0 || !Pane) return false;
        TF_DocPDFViewer* V = Pane->Viewer();
        const int Index = std::stoi(Command.substr(7));
        if (V && Index >= 0 && Index < V->PdfTreeView->Items()->Count()) {
            V->PdfTreeView->SetSelected(V->PdfTreeView->Items()->Item(Index));
            V->PdfTreeViewClick(V->PdfTreeView);
        }
        Later(900, Report);
        return true;
    });
}
