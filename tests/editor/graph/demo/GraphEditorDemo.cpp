// An editor window as the block item editor lays it out, for the Xvfb test: a toolbar of the toolbar
// framework whose buttons are the actions of DM_Actions and DM_Graph, the drawing-window frame with its
// rulers over a drawing, and the object-tables frame below it, the drawing's selection routed into the
// tables. Once shown the demo prints
//   BOUNDS l t r b       the form on the screen
//   TABLES l t r b       the object-tables frame on the screen
//   WINDOW l t r b       the drawing window on the screen
//   RULERS h v           whether the horizontal and vertical ruler are visible
//   TOOLBAR n            the buttons on the toolbar
//   BAR l t r b          the toolbar on the screen
//   BUTTON name x y      the centre of the toolbar button of the action named (one line per tool used)
//   OBJECT x y           a point on the outline of a small rectangle
//   TEXT x y             the middle of the text's box
//   EMPTY x y            a point of the drawing window over nothing
//   PICTURE x y          a point on the left edge of the picture object (a bitmap, red left half, blue right half)
//   PROPS x y            the centre of the frame's "Właściwości rysowania" button
// and READY; afterwards "SELMODE n" whenever the tool changes, "ROWS texts graphics" whenever the
// object tables change, "MENU" when the window's popup menu comes up and "ZOOM n" (per cent) whenever
// the window's zoom changes; "DIALOG l t r b" and "OK x y" (the centre of its OK button) whenever a modal
// form comes up, then "FORM name" (its name), "CTRL name l t r b" for each of its visible named controls on
// the screen and, for the picture dialogs, "OWN l t r b" (their own drawing window), "GLYPH name w h rrggbb..."
// (the glyph of the action each view button is bound to, from the shared image list, row by row), and "OWNZOOM name n"
// whenever that window's zoom changes, and "SHOWN name" after them; "TEXTS text" (the texts table's first row as the table shows it) and "EDITOR col text"
// (the table's cell editor) whenever they change, with "CELL l t r b" (that text's cell on the screen); "TEXTSTAB" reloads the texts tab as a click on it does.
// A file dialog of Qt's that comes up (the export's "Zachowaj w pliku DXF lub DWG") is told as "QTDIALOG title",
// "QTBOX l t r b" (on the screen), then "QTLABEL text" and "QTBUTTON text" for each of its visible labels and buttons, "QTFILTER text" for each
// entry of its file types, "QTDATE name text" for the file "przyklad.dxf" (modified 5 March 2026 14:07) of
// the folder it starts in, once it is the active window "QTFOCUS name" (the control with the keyboard),
// and "QTNAME text" whenever its file-name field changes. The demo runs in that folder.
#include "catalog/DMActions.h"
#include "catalog/DMBarPopUpMenus.h"
#include "components/PullDowns.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PictureHolders.h"
#include "drawing/PictureObject.h"
#include "drawing/RectObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/graph/DMGraph.h"
#include "editor/graph/GraphFactory.h"
#include "editor/graph/GraphDrawWnd.h"
#include "editor/graph/GraphInit.h"
#include "editor/graph/GraphTablesFrame.h"
#include "editor/graph/PicMan.h"
#include "editor/graph/PictureProp.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/Rulers.h"
#include "objects/Collections.h"
#include "objects/tools/Settings.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/ImgList.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/system/Registry.h"
#include "platform/windows/Display.h"
#include "platform/windows/TestServices.h"
#include "tables/TabEdit.h"
#include "tables/TabView.h"
#include "tests/DemoRun.h"
#include "toolbars/BarPopupMenu.h"
#include "toolbars/Bars.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarWindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>
#include <vector>

TGraphObject* NewTextObject(Integer X, Integer Y, const String& Text);

namespace {

void Print(const QByteArray& Line) {
    std::fputs(Line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintRect(const char* Word, TWinControl* C) {
    TRect R;
    GetWindowRect(C->Handle(), &R);
    Print(QByteArray(Word) + ' ' + QByteArray::number(R.Left) + ' ' + QByteArray::number(R.Top) + ' ' +
          QByteArray::number(R.Right) + ' ' + QByteArray::number(R.Bottom));
}

// The drawing window's zoom when it changed: before READY, then whenever it changes.
void PrintZoom(TDrawWnd* W) {
    static int Last = -1;
    if (const int Z = qRound(100.0 / W->Scale()); Z != Last) Print("ZOOM " + QByteArray::number(Last = Z));
}

// Any control, windowed or not, on the screen.
void PrintControl(const QByteArray& Word, TControl* C) {
    const TPoint A = C->ClientToScreen(TPoint(0, 0));
    Print(Word + ' ' + QByteArray::number(A.X) + ' ' + QByteArray::number(A.Y) + ' ' + QByteArray::number(A.X + C->Width()) +
          ' ' + QByteArray::number(A.Y + C->Height()));
}

void PrintCentre(const char* Word, TControl* C) {
    const TPoint A = C->ClientToScreen(TPoint(C->Width() / 2, C->Height() / 2));
    Print(QByteArray(Word) + ' ' + QByteArray::number(A.X) + ' ' + QByteArray::number(A.Y));
}

// The image-list glyph of the action a control is bound to.
void PrintGlyph(const char* Name, TControl* C) {
    auto* B = dynamic_cast<TSpeedButton*>(C);
    auto* A = B ? dynamic_cast<TCustomAction*>(B->Action()) : nullptr;
    TBitmap Glyph;
    if (!A || !DM_Actions()->ImageList->GetBitmap(A->ImageIndex(), &Glyph)) return;
    const QImage I = Glyph.Image();
    QByteArray Line = QByteArray("GLYPH ") + Name + ' ' + QByteArray::number(I.width()) + ' ' + QByteArray::number(I.height()) + ' ';
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = 0; X < I.width(); ++X) Line += QByteArray::number(I.pixel(X, Y) & 0xFFFFFF, 16).rightJustified(6, '0');
    Print(Line);
}

// The picture dialog's own drawing window, when Form is one.
TDrawWnd* OwnWindowOf(TCustomForm* Form) {
    if (auto* P = dynamic_cast<TF_PictureProp*>(Form)) return P->Frame.DrawWnd;
    if (auto* M = dynamic_cast<TF_PicMan*>(Form)) return M->Frame.DrawWnd;
    return nullptr;
}

// The toolbar of the drawing commands, in the groups of the block item editor's bar (its reference-point
// tools and layer combo are the block editor's own and stay out).
struct TEditorToolbar {
    TBarManager* Manager;
    TBar* Bar;
    std::vector<TBarItemLink*> Links;

    TBarItemLink* Link(TBarItem* Item, bool BeginGroup) {
        TBarItemLink* L = Bar->ItemLinks()->Add();
        L->SetItem(Item);
        L->SetBeginGroup(BeginGroup);
        Links.push_back(L);
        return L;
    }
    TBarItemLink* Button(TForm* Owner, TBasicAction* Action, bool BeginGroup) {
        auto* B = new TBarButton(Owner);
        B->SetAction(Action);
        return Link(B, BeginGroup);
    }
    // A drawing tool: a check button of the tools' group; a lookup action's button pulls its list down.
    TBarItemLink* Tool(TForm* Owner, TBasicAction* Action, bool BeginGroup) {
        TBarButton* B;
        if (auto* A = dynamic_cast<TLookUpAction*>(Action); A && A->LookUp()) {
            auto* P = new TPullDownBarButton(Owner);
            P->OnPullDown = [A, P](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) {
                A->PullDown(P);
            };
            B = P;
        } else {
            B = new TBarButton(Owner);
        }
        B->SetButtonStyle(bsChecked);
        B->SetGroupIndex(1);
        B->SetAction(Action);
        return Link(B, BeginGroup);
    }

    TEditorToolbar(TForm* Owner) {
        Manager = new TBarManager(Owner);
        Manager->SetImages(DM_Actions()->ImageList);  // the glyphs of the shared and the editor's actions
        Bar = Manager->Bars()->Add();
        Bar->SetCaption(QStringLiteral("Toolbar"));
        Bar->SetAllowClose(false);
        Bar->SetAllowCustomizing(false);
        Bar->SetAllowQuickCustomizing(false);
        // A narrow window wraps the bar rather than hiding buttons behind its mark.
        Bar->SetMultiLine(true);
        Bar->SetDockingStyle(dsTop);
        TDM_Actions* A = DM_Actions();
        TDM_Graph* G = DM_Graph();
        Button(Owner, A->act_EditExUndo, false);
        Button(Owner, A->act_EditExRedo, false);
        Button(Owner, A->act_EditExCut, true);
        Button(Owner, A->act_EditExCopy, false);
        Button(Owner, A->act_EditExPaste, false);
        Button(Owner, A->act_EditExDelete, false);
        Tool(Owner, G->act_DrawSelect, true);
        for (TBasicAction* T : {G->act_DrawPoint, G->act_DrawLine, G->act_DrawTriangle, G->act_DrawRect, G->act_DrawPolyLine,
                                G->act_DrawPolyBezier, G->act_DrawArc, G->act_DrawArc2, G->act_DrawEllipse, G->act_DrawText,
                                G->act_DrawTextlabel})
            Tool(Owner, T, false);
        Button(Owner, G->act_DrawInsertBlock, false);
        // "Wstaw Rysunek": its pull-down is the menu of the picture commands.
        auto* Menu = new TBarPopupMenu(Owner);
        Menu->SetBarManager(Manager);
        for (TBasicAction* P : {G->act_DrawFilePicture, G->act_DrawCipboardWMFPicture, G->act_DrawCipboardEMFPicture,
                                G->act_DrawCipboardTIFPicture}) {
            auto* B = new TBarButton(Owner);
            B->SetAction(P);
            Menu->ItemLinks()->Add()->SetItem(B);
        }
        auto* Pictures = new TBarButton(Owner);
        Pictures->SetName(QStringLiteral("M_DrawInsertPicture"));
        Pictures->SetCaption(QStringLiteral("Wstaw Rysunek"));
        Pictures->SetHint(QStringLiteral("Wstaw Rysunek|Wstawianie rysunku ze schowka z pliku lub skanowanie."));
        Pictures->SetButtonStyle(bsDropDown);
        Pictures->SetDropDownMenu(Menu);
        Link(Pictures, false);
        Button(Owner, A->act_DrawGroup, true);
        Button(Owner, A->act_DrawUnGroup, false);
        Button(Owner, A->act_ViewEditLayers, true);
        Button(Owner, A->act_DrawChangeLayer, false);
        Button(Owner, G->act_DrawCutObject, true);
        Button(Owner, G->act_DrawGlueObject, false);
        Button(Owner, A->act_DrawMirrorL, true);
        Button(Owner, A->act_DrawMirrorR, false);
        Button(Owner, A->act_DrawMirrorT, false);
        Button(Owner, A->act_DrawMirrorB, false);
        Button(Owner, G->act_FileSaveEMF, true);
        Button(Owner, G->act_FileSaveDXF, false);
        Button(Owner, G->act_FileCopyEMFToClipboard, false);
        Bar->SetVisible(true);
    }

    TBarItemLink* LinkOf(TBasicAction* Action) const {
        for (TBarItemLink* L : Links)
            if (L->Item() && L->Item()->GetAction() == Action) return L;
        return nullptr;
    }
};

TPoint OnBar(TBarItemLink* L) {
    TCustomBarControl* W = BarWindowOf(L->Links()->BarControl());
    TPoint P((L->ItemRect.Left + L->ItemRect.Right) / 2, (L->ItemRect.Top + L->ItemRect.Bottom) / 2);
    if (W) ::ClientToScreen(W->Handle(), &P);
    return P;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    QTemporaryDir Registry;
    SetRegistryFolder(Registry.path());
    // The folder the file dialogs start in, with one file of a known date.
    QTemporaryDir Folder;
    QDir::setCurrent(Folder.path());
    {
        QFile F(Folder.filePath(QStringLiteral("przyklad.dxf")));
        F.open(QIODevice::WriteOnly);
        F.write("0\nEOF\n");
        F.flush();  // written before the time is set, so that closing changes it no more
        F.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime);
    }
    InitializeGraph();
    CreateSettingsStores();
    Create<TDM_Actions>(Application);
    TDM_Graph* G = Create<TDM_Graph>(Application);
    TDM_BarPopUpMenus* Menus = Create<TDM_BarPopUpMenus>(Application);
    Menus->PMC_Draw->OnPopup = [Menus, Shared = Menus->PMC_Draw->OnPopup](TObject* S) {
        if (Shared) Shared(S);
        Print("MENU");
    };

    // The drawing: a wall outline, a radiator and its label text.
    auto* Pic = new TVectPicture();
    Pic->EnableUndo(true, true);
    TLayer* Walls = Pic->NewLayer(QStringLiteral("Ściany"));
    TLayer* Texts = Pic->NewLayer(QStringLiteral("Opisy"));
    Walls->AddObject(new TRectangleObject(-400, -250, 400, 250));
    Walls->AddObject(new TLineObject(-400, 0, -100, 0));
    Walls->AddObject(new TLineObject(100, 0, 400, 0));
    Walls->AddObject(new TRectangleObject(-300, -200, -150, -170));
    TGraphObject* Text = NewTextObject(-300, 100, QStringLiteral("Grzejnik C22 600×1200"));
    Texts->AddObject(Text);
    // A picture: a bitmap whose left half is red and right half blue, so its zoom shows in pixels.
    {
        QImage Image(16, 8, QImage::Format_RGB32);
        Image.fill(QColor(255, 0, 0));
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 8; X < 16; ++X) Image.setPixel(X, Y, qRgb(0, 0, 255));
        TNewBitmap B;
        B.SetImage(Image);
        auto* P = new TPictureObject(100, 60, 340, 180);
        P->SetGraphic(&B);
        P->X = 100;
        P->Y = 60;
        P->dX = 240;
        P->dY = 120;
        P->ColorModeF = 1;  // its own colours
        P->UpdateLineData();
        Walls->AddObject(P);
    }
    Pic->SetActiveLayer(Texts);
    G->AttachPicture(Pic);
    Pic->OnGetNewGraphObject = CreateNewGraphObject;

    // The form: the toolbar at the top, the drawing frame and below it the tables frame.
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetCaption(QStringLiteral("Edytor rysunku"));
    Form->SetBounds(10, 10, 1000, 700);
    TEditorToolbar Toolbar(Form);
    auto* Tab = new TPanel(Form);
    Tab->SetName(QStringLiteral("oxP_Tab"));
    Tab->SetParent(Form);
    Tab->SetAlign(alBottom);
    Tab->SetHeight(170);
    Tab->SetCaption(QString());
    auto* Right = new TPanel(Form);
    Right->SetName(QStringLiteral("oxP_DrawRight"));
    Right->SetParent(Form);
    Right->SetAlign(alClient);
    Right->SetCaption(QString());
    auto* Cfg = new TDrawWndConfig(Form);
    Cfg->SetShowGrid(true);
    auto* Frame = Create<TF_GraphDrawWnd>(Form);
    Frame->SetName(QStringLiteral("DrawRight2"));
    Frame->SetParent(Right);
    Frame->SetAlign(alClient);
    Frame->DrawWindow->SetDrawConfig(Cfg);
    Frame->DrawWindow->SetPicture(Pic);
    auto* Tables = Create<TF_GraphTables>(Form);
    Tables->SetName(QStringLiteral("DrawTabData2"));
    Tables->SetParent(Tab);
    Tables->SetAlign(alClient);
    Form->Show();
    Frame->Show();
    Tables->Show();
    Tables->SelectTableKind(Tables, 2);
    Tables->SelectTableKind(Tables, 1);

    SetTimer(nullptr, 0, 1500, [&](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        Frame->DrawWindow->ZoomExtents();
        Frame->DrawWindowEnter(Frame);
        PrintRect("BOUNDS", Form);
        PrintRect("TABLES", Tables);
        PrintRect("WINDOW", Frame->DrawWindow);
        Print("RULERS " + QByteArray::number(int(Frame->RulerH->Visible())) + ' ' +
              QByteArray::number(int(Frame->RulerV->Visible())));
        int Shown = 0;
        for (TBarItemLink* L : Toolbar.Links) Shown += !IsRectEmpty(L->ItemRect);
        Print("TOOLBAR " + QByteArray::number(Shown));
        if (TCustomBarControl* W = BarWindowOf(Toolbar.Bar->ItemLinks()->BarControl())) PrintRect("BAR", W);
        const struct {
            const char* Name;
            TBasicAction* Action;
        } Buttons[] = {{"line", G->act_DrawLine}, {"select", G->act_DrawSelect}, {"dxf", G->act_FileSaveDXF}, {"undo", DM_Actions()->act_EditExUndo}};
        for (const auto& B : Buttons)
            if (TBarItemLink* L = Toolbar.LinkOf(B.Action)) {
                const TPoint P = OnBar(L);
                Print(QByteArray("BUTTON ") + B.Name + ' ' + QByteArray::number(P.X) + ' ' + QByteArray::number(P.Y));
            }
        // The small rectangle's left edge halfway down, and the middle of the text's box.
        const TPoint P = Frame->DrawWindow->WorldToScreen(TPoint(-300, -185));
        Print("OBJECT " + QByteArray::number(P.X) + ' ' + QByteArray::number(P.Y));
        auto* T = static_cast<TLineObject*>(Text);
        const TPoint Q = Frame->DrawWindow->WorldToScreen(TPoint(T->X + T->dX / 2, T->Y + T->dY / 2));
        Print("TEXT " + QByteArray::number(Q.X) + ' ' + QByteArray::number(Q.Y));
        const TPoint E = Frame->DrawWindow->WorldToScreen(TPoint(250, -150));
        Print("EMPTY " + QByteArray::number(E.X) + ' ' + QByteArray::number(E.Y));
        const TPoint Q2 = Frame->DrawWindow->WorldToScreen(TPoint(100, 120));
        Print("PICTURE " + QByteArray::number(Q2.X) + ' ' + QByteArray::number(Q2.Y));
        PrintCentre("PROPS", Frame->SB_PicPropR);
        PrintZoom(Frame->DrawWindow);
        Print("READY");
    });
    // The tool and the tables' rows each time they change.
    SetTimer(nullptr, 0, 100, [G, Frame, Pic](HWND, UINT, UINT_PTR, DWORD) {
        PrintZoom(Frame->DrawWindow);
        // The drawing's objects, for undo and redo.
        static QByteArray LastCount;
        Integer Objects = 0;
        for (TLayer* L : Pic->Layers) Objects += L->Objects->Count();
        if (const QByteArray C = "COUNT " + QByteArray::number(Objects); C != LastCount) Print(LastCount = C);
        static int Last = -1;
        static QByteArray LastRows;
        if (TGlobalDrawConfig* C = GlobalDrawConfig(); C && int(C->SelMode) != Last) {
            Last = C->SelMode;
            Print("SELMODE " + QByteArray::number(Last));
        }
        const QByteArray Rows = "ROWS " + QByteArray::number(G->TextItems->Count()) + ' ' +
                                QByteArray::number(G->GraphItems->Count());
        if (Rows != LastRows) Print(LastRows = Rows);
    });
    // A modal form that comes up (the text editor of a double click): its timer ticks in the modal loop.
    // The form last reported is forgotten as it is hidden or freed, so that a form shown again (or a new
    // one at the freed one's address) is reported although no tick saw it gone.
    static TCustomForm* Last = nullptr;
    SetFormShowHook([](TObject* F, TFormShowPhase Phase) {
        if (Phase != TFormShowPhase::Shown && F == Last) Last = nullptr;
    });
    SetTimer(nullptr, 0, 100, [Form](HWND, UINT, UINT_PTR, DWORD) {
        static int LastZoom = -1;
        TCustomForm* Shown = nullptr;
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (TCustomForm* F = Screen->Forms(I); F != Form && F->Modal() && F->Visible() && F->HandleAllocated()) Shown = F;
        // A picture dialog fits its picture on its timer after its layout: it counts as shown once that
        // has run, or the fit would undo a click that came first.
        if (Shown && Shown != Last)
            if (auto* Fit = dynamic_cast<TTimer*>(Shown->FindComponent(QStringLiteral("Timer1"))); Fit && Fit->Enabled()) return;
        TDrawWnd* Own = Shown ? OwnWindowOf(Shown) : nullptr;
        const auto PrintOwnZoom = [&] {
            if (!Own) return;
            if (const int Z = qRound(100.0 / Own->Scale()); Z != LastZoom)
                Print("OWNZOOM " + Shown->Name().toUtf8() + ' ' + QByteArray::number(LastZoom = Z));
        };
        if (Shown && Shown != Last) {
            PrintRect("DIALOG", Shown);
            Print("FORM " + Shown->Name().toUtf8());
            for (Integer I = 0; I < Shown->ComponentCount(); ++I)
                if (auto* C = dynamic_cast<TControl*>(Shown->Components(I)); C && !C->Name().isEmpty() && C->Visible())
                    PrintControl("CTRL " + C->Name().toUtf8(), C);
            if (Own) {
                PrintRect("OWN", Own);
                for (const char* Name : {"M_ZoomIn", "M_ZoomOut", "M_ZoomExt", "M_ZoomWindow", "M_ZoomDynamic", "M_Pan", "M_Repaint"})
                    PrintGlyph(Name, dynamic_cast<TControl*>(Shown->FindComponent(QLatin1String(Name))));
            }
            if (auto* Ok = dynamic_cast<TWinControl*>(Shown->FindComponent(QStringLiteral("Btn_Ok")))) {
                TPoint P(Ok->Width() / 2, Ok->Height() / 2);
                ::ClientToScreen(Ok->Handle(), &P);
                Print("OK " + QByteArray::number(P.X) + ' ' + QByteArray::number(P.Y));
            }
            LastZoom = -1;
            PrintOwnZoom();
            Print("SHOWN " + Shown->Name().toUtf8());
        }
        Last = Shown;
        PrintOwnZoom();
    });
    // What the texts table shows of its first row, and its cell editor.
    SetTimer(nullptr, 0, 100, [G, Tables, Text](HWND, UINT, UINT_PTR, DWORD) {
        static QByteArray LastText, LastEditor, LastObj;
        String O;
        Text->GetText(O);
        if (const QByteArray T = "OBJTEXT " + O.toUtf8(); T != LastObj) Print(LastObj = T);
        if (Tables->T_Data->TabData() != G->TD_TxtItems) return;
        String S;
        if (G->TextItems->Count() > 0) Tables->T_Data->GetCellText(0, 1, S);
        if (const QByteArray T = "TEXTS " + S.toUtf8(); T != LastText) {
            Print(LastText = T);
            const TRect R = Tables->T_Data->CellRect(1, 0, 1, 0);
            TPoint A(R.Left, R.Top), B(R.Right, R.Bottom);
            ::ClientToScreen(Tables->T_Data->Handle(), &A);
            ::ClientToScreen(Tables->T_Data->Handle(), &B);
            Print("CELL " + QByteArray::number(A.X) + ' ' + QByteArray::number(A.Y) + ' ' + QByteArray::number(B.X) + ' ' +
                  QByteArray::number(B.Y));
        }
        QByteArray E = "EDITOR";
        if (TTabEdit* Ed = Tables->T_Data->Editor()) E += ' ' + QByteArray::number(Ed->Cell().X) + ' ' + Ed->GetText().toUtf8();
        if (E != LastEditor) Print(LastEditor = E);
    });
    // Qt's own dialogs run Qt's loop, not ours: a Qt timer looks for them.
    QTimer QtDialogs;
    QObject::connect(&QtDialogs, &QTimer::timeout, [] {
        static QFileDialog* Told = nullptr;
        static bool Dated = false, Focused = false;
        auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!D) {
            Told = nullptr;
            return;
        }
        if (D != Told) {
            Told = D;
            Dated = Focused = false;
            Print("QTDIALOG " + D->windowTitle().toUtf8());
            const QRect Box = D->frameGeometry();
            Print("QTBOX " + QByteArray::number(Box.left()) + ' ' + QByteArray::number(Box.top()) + ' ' +
                  QByteArray::number(Box.right() + 1) + ' ' + QByteArray::number(Box.bottom() + 1));
            for (auto* L : D->findChildren<QLabel*>())
                if (L->isVisible() && !L->text().isEmpty()) Print("QTLABEL " + L->text().toUtf8());
            for (auto* B : D->findChildren<QPushButton*>())
                if (B->isVisible()) Print("QTBUTTON " + B->text().toUtf8());
            if (auto* Types = D->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                for (int I = 0; I < Types->count(); ++I) Print("QTFILTER " + Types->itemText(I).toUtf8());
        }
        if (auto* View = D->findChild<QAbstractItemView*>(QStringLiteral("treeView")); View && !Dated) {
            const QModelIndex Root = View->rootIndex();
            for (int R = 0; R < View->model()->rowCount(Root); ++R)
                if (const QModelIndex N = View->model()->index(R, 0, Root); N.data().toString() == QLatin1String("przyklad.dxf")) {
                    Print("QTDATE przyklad.dxf " + View->model()->index(R, 3, Root).data().toString().toUtf8());
                    Dated = true;
                }
        }
        if (!Focused && D->isActiveWindow() && QApplication::focusWidget()) {
            Focused = true;
            Print("QTFOCUS " + QApplication::focusWidget()->objectName().toUtf8());
        }
        static QString Name;
        if (auto* Edit = D->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); Edit && Edit->text() != Name)
            Print("QTNAME " + (Name = Edit->text()).toUtf8());
    });
    QtDialogs.start(50);
    SetTimer(nullptr, 0, 60000, [](HWND, UINT, UINT_PTR, DWORD) { Application->Terminate(); });
    QSocketNotifier Input(0, QSocketNotifier::Read);
    QObject::connect(&Input, &QSocketNotifier::activated, [&] {
        char Line[64] = {};
        const auto N = ::read(0, Line, sizeof Line - 1);
        if (N <= 0 || !QByteArray(Line, int(N)).startsWith("TEXTSTAB")) {
            Input.setEnabled(false);
            Application->Terminate();
            return;
        }
        Tables->SelectTableKind(Tables, 1);
    });
    Application->Run();
    // The frames let go of the drawing and the tables before it goes.
    Frame->DrawWindow->SetPicture(nullptr);
    FreeObject(Form);
    G->ResetTables();
    delete Pic;
    FinalizeModules();
    return 0;
}
