/*
 * Runs the add-item dialog, the group member picker and the sub-menu editor of the customizing
 * mode. The two modal dialogs follow one path: a Show function creates the form, copies the
 * Customize dialog's font, sets the manager or group, calls Fill and then ShowModal, so Fill
 * relies on those fields being set. The sub-menu editor is not modal: OpenSubMenuEditor keeps one
 * instance in GSubMenuEditor and hands it the links, and its window messages then open, move and
 * close the menu. It watches the component that owns the links, so that it goes away together with
 * them.
 */
#include "BarEditors.h"

#include "BarDesignEditing.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarSeams.h"
#include "CustomizeForm.h"

#include "platform/controls/ComCtrls.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/Gdi.h"
#include "platform/windows/WinApi.h"

BEGIN_CLASS(TBarItemAddEditor, TForm)
    PUBLISHED_FIELD("LType", &TBarItemAddEditor::LType)
    PUBLISHED_FIELD("LCategory", &TBarItemAddEditor::LCategory)
    PUBLISHED_FIELD("LName", &TBarItemAddEditor::LName)
    PUBLISHED_FIELD("LCaption", &TBarItemAddEditor::LCaption)
    PUBLISHED_FIELD("ComboBox1", &TBarItemAddEditor::ComboBox1)
    PUBLISHED_FIELD("ComboBox2", &TBarItemAddEditor::ComboBox2)
    PUBLISHED_FIELD("Edit1", &TBarItemAddEditor::Edit1)
    PUBLISHED_FIELD("Edit2", &TBarItemAddEditor::Edit2)
    PUBLISHED_FIELD("BOk", &TBarItemAddEditor::BOk)
    PUBLISHED_FIELD("BCancel", &TBarItemAddEditor::BCancel)
    PUBLISHED_METHOD("ComboBox1Click", &TBarItemAddEditor::ComboBox1Click)
    PUBLISHED_METHOD("FormShow", &TBarItemAddEditor::FormShow)
    PUBLISHED_METHOD("BOkClick", &TBarItemAddEditor::BOkClick)
END_CLASS

BEGIN_CLASS(TfrmAddGroupItems, TForm)
    PUBLISHED_FIELD("Panel1", &TfrmAddGroupItems::Panel1)
    PUBLISHED_FIELD("Panel2", &TfrmAddGroupItems::Panel2)
    PUBLISHED_FIELD("Panel3", &TfrmAddGroupItems::Panel3)
    PUBLISHED_FIELD("Panel4", &TfrmAddGroupItems::Panel4)
    PUBLISHED_FIELD("Panel5", &TfrmAddGroupItems::Panel5)
    PUBLISHED_FIELD("lbGroupItems", &TfrmAddGroupItems::lbGroupItems)
    PUBLISHED_FIELD("btnOk", &TfrmAddGroupItems::btnOk)
    PUBLISHED_FIELD("btnCancel", &TfrmAddGroupItems::btnCancel)
    PUBLISHED_METHOD("FormCreate", &TfrmAddGroupItems::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TfrmAddGroupItems::FormDestroy)
    PUBLISHED_METHOD("FormCloseQuery", &TfrmAddGroupItems::FormCloseQuery)
    PUBLISHED_METHOD("lbGroupItemsDrawItem", &TfrmAddGroupItems::lbGroupItemsDrawItem)
    PUBLISHED_METHOD("lbGroupItemsMeasureItem", &TfrmAddGroupItems::lbGroupItemsMeasureItem)
END_CLASS

BEGIN_CLASS(TBarSubMenuEditor, TForm)
    PUBLISHED_METHOD("FormActivate", &TBarSubMenuEditor::FormActivate)
    PUBLISHED_METHOD("FormClose", &TBarSubMenuEditor::FormClose)
    PUBLISHED_METHOD("FormDestroy", &TBarSubMenuEditor::FormDestroy)
END_CLASS

namespace {
// The one open sub-menu editor. Each place that ends an editor clears this only while it still
// points to that same editor, so a late cleanup cannot drop a newer one.
TBarSubMenuEditor* GSubMenuEditor = nullptr;

// Without an open Customize dialog the form keeps its own font.
void TakeDialogFont(TForm* F) {
    if (TBarCustomizingForm* D = BarCustomizingForm()) F->Font()->Assign(D->Font());
}

// Measures on a 1x1 bitmap's canvas, so no window handle or running paint is needed.
int TextHeightIn(TFont* Font, const String& Text) {
    TBitmap B;
    B.SetSize(1, 1);
    B.Canvas()->Font()->Assign(Font);
    return B.Canvas()->TextHeight(Text);
}
}  // namespace

// ===== Add-item editor =====

void TBarItemAddEditor::Fill(int Category) {
    TStrings* Cats = Manager->Categories();
    ComboBox2->Items()->Clear();
    for (int I = 0; I < Cats->Count(); ++I) ComboBox2->Items()->Add(Cats->Strings(I));
    // A category outside the list falls back to the first row: with 5 categories, both -1 and 5
    // select row 0.
    ComboBox2->SetItemIndex(Category >= 0 && Category < Cats->Count() ? Category : 0);
    ComboBox1->Items()->Clear();
    // Rows are added in class index order, because SelectedClass uses the row number as the class
    // index.
    for (int I = 0; I < GetCustomizingItemClassCount(); ++I)
        ComboBox1->Items()->Add(GetCustomizingItemClass(I)->ClassName());
    ComboBox1->SetItemIndex(0);
    // Called directly so that Edit1 already proposes a name for the first class when the dialog
    // appears.
    ComboBox1Click(nullptr);
}

// Both callers test the result for null before they use it.
TClass TBarItemAddEditor::SelectedClass() const { return GetCustomizingItemClass(ComboBox1->ItemIndex()); }

void TBarItemAddEditor::ComboBox1Click(TObject*) {
    // Replaces whatever Edit1 holds, so a name typed before the type is changed is lost.
    if (TClass C = SelectedClass()) Edit1->SetText(TBarDesignEditing(Manager).ProposeItemName(C));
}

void TBarItemAddEditor::FormShow(TObject*) {
    if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Creates the item while the dialog is still open, so that a refused name can be corrected without
// starting again.
void TBarItemAddEditor::BOkClick(TObject*) {
    // Cleared first, so that a failed attempt cannot leave an earlier result behind.
    NewItem = nullptr;
    if (TClass C = SelectedClass())
        NewItem = TBarDesignEditing(Manager).CreateItem(C, ComboBox2->ItemIndex(), Edit1->Text(), Edit2->Text());
    if (!NewItem) {
        // The form refused the name: stay open with a fresh proposal.
        ComboBox1Click(nullptr);
        // Takes back the result the OK button has set; with mrNone the modal loop goes on.
        SetModalResult(mrNone);
    }
}

// The form is freed on return, after NewItem has been read from it; the item itself is not freed
// here.
TBarItem* ShowAddItemEditor(TBarManager* Manager, int Category) {
    std::unique_ptr<TBarItemAddEditor, TFreeObject> F(Create<TBarItemAddEditor>(nullptr));
    F->Manager = Manager;
    TakeDialogFont(F.get());
    F->Fill(Category);
    return F->ShowModal() == mrOk ? F->NewItem : nullptr;
}

// ===== Member picker =====

void TfrmAddGroupItems::FormCreate(TObject*) {
    // The rows paint every pixel, so nothing is erased; they are split at the middle, so a width
    // change repaints them whole.
    FSavedListProc = lbGroupItems->WindowProc;
    lbGroupItems->WindowProc = [this](TMessage& M) {
        if (M.Msg == WM_ERASEBKGND) {
            M.Result = 1;
            return;
        }
        // The list handles the message first, then a size change invalidates all of it, without an
        // erase.
        FSavedListProc(M);
        if (M.Msg == WM_SIZE && lbGroupItems->HandleAllocated()) InvalidateRect(lbGroupItems->Handle(), nullptr, false);
    };
}

// The replacement procedure captures this form, so the list gets its own procedure back before the
// form is gone.
void TfrmAddGroupItems::FormDestroy(TObject*) {
    if (lbGroupItems && FSavedListProc) lbGroupItems->WindowProc = FSavedListProc;
}

// The leading "~" is what the draw handler recognizes as a heading. Without a manager the list
// stays empty.
void TfrmAddGroupItems::Fill() {
    TBarManager* M = Group->Manager();
    TStrings* Rows = lbGroupItems->Items();
    Rows->BeginUpdate();
    Rows->Clear();
    // The edited group is left out below, so with a single group the heading would stand over
    // nothing.
    if (M && M->GroupCount() > 1) {
        Rows->Add(QStringLiteral("~< Groups >"));
        for (int I = 0; I < M->GroupCount(); ++I)
            if (TBarGroup* G = M->GetGroup(I); G != Group) Rows->AddObject(G->Name(), G);
    }
    for (int C = 0; M && C < M->Categories()->Count(); ++C) {
        std::vector<TBarItem*> Items;
        // A category without visible items gets no heading either.
        if (M->GetVisibleItemsByCategory(C, Items) == 0) continue;
        Rows->Add(QStringLiteral("~") + M->Categories()->Strings(C));
        for (TBarItem* I : Items) Rows->AddObject(I->Caption(), I);
    }
    Rows->EndUpdate();
}

void TfrmAddGroupItems::lbGroupItemsMeasureItem(TWinControl*, Integer, Integer& Height) {
    // The 2 extra pixels leave one above and one below the text, which the draw handler puts at
    // Rect.Top + 1.
    Height = TextHeightIn(lbGroupItems->Font(), QStringLiteral("Qq")) + 2;
}

// Draws a heading as one strip and an item as two columns, caption and name. A group has no second
// column, so its name takes the full width.
void TfrmAddGroupItems::lbGroupItemsDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = lbGroupItems->Canvas();
    HDC Dc = C->Handle();
    const String S = lbGroupItems->Items()->Strings(Index);
    TObject* Obj = lbGroupItems->Items()->Objects(Index);
    if (S.startsWith(u'~')) {
        C->Brush()->SetColor(clBtnFace);
        C->Font()->SetColor(clBtnText);
        C->FillRect(Rect);
        C->TextOut(Rect.Left + 2, Rect.Top + 1, S.mid(1));
    } else {
        auto* Item = dynamic_cast<TBarItem*>(Obj);
        auto* Member = dynamic_cast<TComponent*>(Obj);
        if (Member && Group->IndexOf(Member) >= 0) {
            // Already a member: shown as unavailable.
            C->Brush()->SetColor(clWindow);
            C->Font()->SetColor(clBtnFace);
        }
        TRect T = Rect;
        // An item row from 0 to 200 gives the caption 0 to 100, the dividing line x = 100 and the
        // name 101 to 200.
        if (Item) T.Right = (Rect.Left + Rect.Right) / 2;
        C->FillRect(T);
        SetBkMode(Dc, TRANSPARENT);
        // DrawText is called on the raw DC, so the canvas font's colour is put there by hand.
        SetTextColor(Dc, ColorToRGB(C->Font()->Color()));
        ::DrawText(Dc, QStringLiteral("   ") + S, &T, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (Item) {
            // The brush holds the row's background, which tells whether the row is highlighted; a
            // member row was set to clWindow above and gets the normal line colour.
            const TColor Line = C->Brush()->Color() == clHighlight ? clHighlightText : clWindowText;
            C->Pen()->SetColor(Line);
            C->MoveTo(T.Right, Rect.Top);
            C->LineTo(T.Right, Rect.Bottom);
            const TRect N(T.Right + 1, Rect.Top, Rect.Right, Rect.Bottom);
            C->FillRect(N);
            C->TextOut(N.Left + 2, Rect.Top + 1, Item->Name());
        }
    }
    if (Index == lbGroupItems->Items()->Count() - 1) {
        // Below the last row: the list's background is not erased.
        const TRect Client = lbGroupItems->ClientRect();
        if (Rect.Bottom < Client.Bottom) {
            C->Brush()->SetColor(clBtnFace);
            C->FillRect(TRect(Client.Left, Rect.Bottom, Client.Right, Client.Bottom));
        }
    }
    (void)State;
}

// Collects the selection on OK while the list box still exists. CanClose is left alone, so this
// handler does not hold the form open.
void TfrmAddGroupItems::FormCloseQuery(TObject*, bool&) {
    if (ModalResult() != mrOk || !TargetList) return;
    for (int I = 0; I < lbGroupItems->Items()->Count(); ++I)
        if (lbGroupItems->Selected(I))
            TargetList->push_back(dynamic_cast<TComponent*>(lbGroupItems->Items()->Objects(I)));
}

bool ShowAddGroupItemsEditor(TBarGroup* Group, std::vector<TComponent*>& List) {
    std::unique_ptr<TfrmAddGroupItems, TFreeObject> F(Create<TfrmAddGroupItems>(nullptr));
    TakeDialogFont(F.get());
    F->Group = Group;
    // FormCloseQuery writes through this pointer during ShowModal, so List must outlive the call;
    // on cancel it stays as it was.
    F->TargetList = &List;
    F->Fill();
    return F->ShowModal() == mrOk;
}

// ===== Sub-menu editor =====

TBarSubMenuEditor* ActiveSubMenuEditor() { return GSubMenuEditor; }

void OpenSubMenuEditor(TBarItemLinks* ItemLinks) {
    if (!ItemLinks) return;
    if (TBarManager* M = ItemLinks->BarManager()) {
        M->SetCustomizing(true);
        // Tested again because the request to start customizing may not have taken effect.
        if (M->IsCustomizing())
            if (TBarCustomizingForm* D = BarCustomizingForm(); D && D->PageControl && D->TabSheet2)
                D->PageControl->SetActivePage(D->TabSheet2);
    }
    if (!GSubMenuEditor) {
        GSubMenuEditor = Create<TBarSubMenuEditor>(nullptr);
        GSubMenuEditor->SetCaption(LoadStr(39214));
    }
    // The pointer is kept to find out below whether the editor is still the current one.
    TBarSubMenuEditor* E = GSubMenuEditor;
    // No client area: the form is just its caption strip, with the menu hanging below it.
    E->SetFormClientHeight(0);
    E->SetItemLinks(ItemLinks);
    // Switching the links closes the old menu. If the editor went away or was replaced meanwhile,
    // E must not be used.
    if (GSubMenuEditor != E) return;
    Application->ProcessMessages();
    E->Show();
    E->BringToFront();
    // A reused editor may already be active and get no new activation, so the menu is opened
    // explicitly. When it is open already, this just matches the width again.
    E->FormActivate(E);
}

void TBarSubMenuEditor::SetItemLinks(TBarItemLinks* Links) {
    // The same links again change nothing, so an open menu stays up.
    if (Links == FItemLinks) return;
    if (FWatched) FWatched->RemoveFreeNotification(this);
    FWatched = nullptr;
    CloseMenu();  // the menu of the links edited so far (after the switch it could no longer be found)
    FItemLinks = Links;
    if (!Links) {
        if (GSubMenuEditor == this) GSubMenuEditor = nullptr;
        // The object is gone after this call, so the method must return without touching a member.
        FreeObject(this);
        return;
    }
    // An owner that is not a component cannot be watched; the links are then edited without notice
    // of their end.
    if (auto* C = dynamic_cast<TComponent*>(Links->OwnerObject())) {
        FWatched = C;
        C->FreeNotification(this);
    }
}

void TBarSubMenuEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FWatched) {
        FWatched = nullptr;
        CloseMenu();  // the menu's window shows links that are going
        // Cleared at once, so that a later activation or FormDestroy does not reach into links
        // that are being destroyed.
        FItemLinks = nullptr;
        if (GSubMenuEditor == this) GSubMenuEditor = nullptr;
        Release();
    }
}

void TBarSubMenuEditor::FormActivate(TObject*) {
    if (!FItemLinks) return;
    if (TBarManager* M = FItemLinks->BarManager(); M && M->Dragging() && M->DraggedItem()) {
        // A sub-menu is not opened into itself.
        TBarItem* Dragged = M->DraggedItem();
        auto* Sub = dynamic_cast<TCustomBarSubItem*>(Dragged);
        // Covers the dragged item being the edited one and the edited one lying inside the dragged
        // sub-item. With A containing B, dragging A over the editor of B opens nothing.
        if (Dragged == FItemLinks->OwnerObject() || (Sub && Sub->ItemLinks()->ContainsItem(dynamic_cast<TBarItem*>(FItemLinks->OwnerObject()))))
            return;
    }
    // A menu that is already open is kept, which lets activation, drag and mouse messages all call
    // this method repeatedly.
    if (!FItemLinks->BarControl()) {
        auto* W = dynamic_cast<IBarSubMenuWindow*>(FItemLinks->CreateBarControl());
        if (!W) return;
        W->SetPosition(Left(), Top() + Height());
        W->SetDropSize(0, Height());
        W->ShowMenu();
    }
    if (IBarWindow* W = FItemLinks->BarControl(); W && W->HandleAllocated()) {
        TRect R;
        GetWindowRect(W->WindowHandle(), &R);
        // The strip takes the width the menu really got. MenuWidth keeps it for the size limits in
        // WndProc, also for times when no menu window exists.
        MenuWidth = R.Width();
        SetWidth(MenuWidth);
    }
}

void TBarSubMenuEditor::PlaceMenu() {
    if (!FItemLinks) return;
    // Position only: size, stacking order and activation stay as they are. A strip at left 100,
    // top 50 with height 30 puts the menu at 100, 80.
    if (IBarWindow* W = FItemLinks->BarControl(); W && W->HandleAllocated())
        SetWindowPos(W->WindowHandle(), nullptr, Left(), Top() + Height(), 0, 0,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

// Does nothing without links or an open menu. FItemLinks is kept, so FormActivate can open the
// menu again.
void TBarSubMenuEditor::CloseMenu() {
    if (FItemLinks && FItemLinks->BarControl()) FItemLinks->BarControl()->FreeWindow();
}

void TBarSubMenuEditor::WndProc(TMessage& M) {
    switch (M.Msg) {
    case WM_BARSUBMENUEDITOR_ACTIVATE:
        FormActivate(this);
        return;
    case WM_GETMINMAXINFO: {
        // The default handling fills the structure first; the limits below then replace its
        // values.
        TForm::WndProc(M);
        auto* Info = reinterpret_cast<MINMAXINFO*>(M.LParam);
        // Read from the live window, because the menu's width can change while its links are
        // edited.
        if (FItemLinks && FItemLinks->BarControl() && FItemLinks->BarControl()->HandleAllocated()) {
            TRect R;
            GetWindowRect(FItemLinks->BarControl()->WindowHandle(), &R);
            MenuWidth = R.Width();
        }
        // A caption strip exactly as wide as the menu.
        Info->ptMinTrackSize.Y = Info->ptMaxTrackSize.Y = Info->ptMaxSize.Y = Height();
        // Until a menu has been measured, the default horizontal limits stay.
        if (MenuWidth > 0) Info->ptMinTrackSize.X = Info->ptMaxTrackSize.X = Info->ptMaxSize.X = MenuWidth;
        return;
    }
    case WM_MOVE:
        TForm::WndProc(M);
        PlaceMenu();
        return;
    case WM_NCLBUTTONDOWN:
        TForm::WndProc(M);
        // The close button takes the menu down with the press; a press on another part of the
        // frame brings a closed menu back.
        if (M.WParam == HTCLOSE)
            CloseMenu();
        else
            FormActivate(this);
        return;
    default:
        TForm::WndProc(M);
    }
}

// No caller owns the editor, so closing has to free it; FormDestroy then does the cleanup.
void TBarSubMenuEditor::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

// The last cleanup on each way out. Every step first checks its pointer, so it may follow
// SetItemLinks or Notification, which have done part of it already.
void TBarSubMenuEditor::FormDestroy(TObject*) {
    CloseMenu();
    if (FWatched) FWatched->RemoveFreeNotification(this);
    FWatched = nullptr;
    if (GSubMenuEditor == this) GSubMenuEditor = nullptr;
}
