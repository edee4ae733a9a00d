/*
 * Offers a tree as the drop-down of a toolbar combo item, and the same tree in a dialog when the
 * item is clicked. The item keeps its nodes and most tree settings in one floating tree that it
 * owns, so its accessors forward there and cope with that tree being gone. A choice in the
 * drop-down hands the item a node, while the dialog works on a copy of the nodes and hands back
 * text, from which the node is looked up. Text and chosen node must therefore move together, and
 * the node pointer is cleared when its node is deleted. While the item is being edited, the
 * floating tree's selection feeds the edit, but the tree must not take focus or activation, since
 * that would close the menus.
 */
#include "BarTreeViewCombo.h"

#include "BarHelpers.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarWindows.h"

#include "platform/controls/StdCtrls.h"
#include "platform/core/Collation.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/ImgList.h"
#include "platform/windows/Resources.h"

// ===== TBarTreeView =====

IMPLEMENT_CLASS(TBarTreeView, TCustomTreeView)
BEGIN_MESSAGE_MAP(TBarTreeView, TCustomTreeView)
    MESSAGE_HANDLER(WM_GETMINMAXINFO, WMGetMinMaxInfo)
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate)
END_MESSAGE_MAP

TBarTreeView::TBarTreeView(TComponent* Owner, TBarTreeViewCombo* Combo, bool DropDownMode)
    : TCustomTreeView(Owner), FCombo(Combo), FDropDownMode(DropDownMode) {
    // Read-only keeps users from editing labels in place. The size equals the defaults of
    // DropDownWidth and DropDownHeight.
    SetReadOnly(true);
    FVisible = false;
    SetBounds(0, 0, 200, 150);
}

// Deleting the nodes here, while the object is still a TBarTreeView, lets its own Delete override
// run and clear the item's chosen node. Once the base destructor runs, virtual calls no longer
// reach that override.
TBarTreeView::~TBarTreeView() {
    // The nodes go before the window, last first, so that the item hears of each.
    TTreeNodes* N = Items();
    while (N && N->Count() > 0) {
        // Each pass starts again from the first node because the previous last one is gone. The
        // walk covers top-level nodes, and deleting one takes its children with it.
        TTreeNode* Last = N->GetFirstNode();
        while (Last->GetNextSibling()) Last = Last->GetNextSibling();
        Last->Delete();
    }
    // The dialog's copy points at the same item without being its FTree, so destroying the copy
    // leaves the item's tree in place.
    if (FCombo && FCombo->FTree == this) FCombo->TreeGone();
}

// In drop-down mode the tree becomes a borderless top-level popup that showing or clicking does
// not activate. In the dialog it stays an ordinary child window.
void TBarTreeView::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    if (!FDropDownMode) return;
    P.Style = (P.Style & ~(WS_CHILD | WS_BORDER)) | WS_POPUP;
    P.ExStyle = (P.ExStyle & ~WS_EX_CLIENTEDGE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    P.WindowClass.style |= CS_SAVEBITS;
    P.WndParent = nullptr;
}

// Walks the whole tree, children included, in display order and ignores case. With duplicate texts
// the first node wins, and null means no match.
TTreeNode* TBarTreeView::FindNodeByText(const String& S) const {
    for (TTreeNode* N = Items()->GetFirstNode(); N; N = N->GetNext())
        if (AnsiCompareText(N->Text(), S) == 0) return N;
    return nullptr;
}

// Takes the current selection as the user's choice, if the item allows it. The drop-down closes
// the menus and passes the node itself. The dialog's tree passes the text and ends the modal loop
// with mrOk.
void TBarTreeView::ChooseSelected() {
    if (!FCombo || !Selected() || !FCombo->CanSelectSelected()) return;
    TBarTreeViewCombo* C = FCombo;
    // Item and node are held in locals before HideAll, so the choice does not depend on what
    // closing the menus does to the selection.
    TTreeNode* Node = Selected();
    if (FDropDownMode) {
        if (TBarItemLink* L = C->GetActiveLink()) L->BaseLink()->MarkUsed(true);
        if (IBarWindow* A = ActiveBarControl()) A->HideAll();
        C->SetSelectedNode(Node);
    } else {
        C->SetText(Node->Text());
        if (auto* F = dynamic_cast<TCustomForm*>(Parent())) F->SetModalResult(mrOk);
    }
}

// Selection changes in the dialog's copy are not reported as OnTreeViewChange. During in-place
// editing the edit text follows the tree, which is a preview: the item's own chosen node is set
// later by ChooseSelected.
void TBarTreeView::Change(TTreeNode* Node) {
    inherited::Change(Node);
    if (FCombo && FDropDownMode) {
        if (FCombo->OnTreeViewChange) FCombo->OnTreeViewChange(this, Node);
        if (Node && FCombo->GetEditingLink()) FCombo->SetCurrentText(Node->Text());
    }
}

// Forgets the chosen node before it is destroyed, so FSelectedNode cannot dangle. The item's text
// is left as it was.
void TBarTreeView::Delete(TTreeNode* Node) {
    if (FCombo && FDropDownMode && FCombo->FSelectedNode == Node) FCombo->FSelectedNode = nullptr;
    inherited::Delete(Node);
}

// Selects the node under a client position packed as in mouse messages, and tells whether there
// was one. Callers use this so that a click on empty space chooses nothing.
bool TBarTreeView::NodeAt(LPARAM Pos) {
    TTreeNode* N = GetNodeAt(GET_X_LPARAM(Pos), GET_Y_LPARAM(Pos));
    if (N && N != Selected()) SetSelected(N);
    return N != nullptr;
}

void TBarTreeView::RepaintFrame() {
    if (HandleAllocated()) TDropDownFrame::Repaint(FHandle);
}

// The frame of the drop-down: the border, the strip with the size grip and the close button; a second
// quick press on the button is a press too.
bool TBarTreeView::FrameMessage(TMessage& M) {
    // True means the message is fully dealt with and WndProc must stop. The dialog's tree has no
    // such frame, so its messages pass straight through.
    if (!FDropDownMode || !FCombo) return false;
    // Losing the capture matters here just while a frame button is held. The base sees the message
    // first, then the pressed state is dropped.
    if (M.Msg == WM_CAPTURECHANGED) {
        if (!FFrame.Pressed) return false;
        inherited::WndProc(M);
        FFrame.CaptureLost(FHandle);
        return true;
    }
    // The first callback lets the frame code run the base handling when it needs it, and the
    // second closes all the menus.
    return FFrame.Message(
        M, FHandle, FCombo, FCombo->AllowResizing(), true, [this](TMessage& Msg) { inherited::WndProc(Msg); },
        [] {
            if (IBarWindow* A = ActiveBarControl()) A->HideAll();
        });
}

// The frame gets the first look at each message. Cases that return have called the base themselves
// or deliberately withheld the message. Those that break go on to the shared base call below,
// after which the selection is synchronised.
void TBarTreeView::WndProc(TMessage& M) {
    if (FrameMessage(M)) return;
    switch (M.Msg) {
    case WM_KEYDOWN:
        // Return chooses the node and is kept from the native tree. Other keys go on to it and may
        // move the selection.
        if (M.WParam == VK_RETURN) {
            ChooseSelected();
            M.Result = 0;
            return;
        }
        break;
    case TVM_SETITEM: {
        inherited::WndProc(M);
        // A renamed chosen node renames the item.
        const auto* V = reinterpret_cast<const TVITEM*>(M.LParam);
        // Compares item handles so that renaming some other node, or changing something other than
        // text, leaves the item alone.
        if (FCombo && FDropDownMode && V && (V->mask & TVIF_TEXT) && FCombo->FSelectedNode &&
            FCombo->FSelectedNode->ItemId() == V->hItem)
            FCombo->SelectedNodeChanged();
        return;
    }
    case TVM_SETIMAGELIST:
        inherited::WndProc(M);
        // The edit may show images from the list, and the control's height depends on them, so the
        // item is measured again.
        if (FCombo && FDropDownMode) FCombo->SizeChanged();
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FDropDownMode) {
            // The floating tree never takes the focus from the in-place window (losing it would close
            // the menus): presses are handled here, the native tree would focus itself.
            TVHITTESTINFO H{};
            H.pt = TPoint(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
            SendMessage(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&H));
            // A left press on the expand button toggles the branch without selecting it. A right
            // press there does nothing.
            if (H.hItem && M.Msg != WM_RBUTTONDOWN && (H.flags & TVHT_ONITEMBUTTON)) {
                SendMessage(FHandle, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(H.hItem));
            } else if (H.hItem && (H.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | TVHT_ONITEMSTATEICON))) {
                // The message comes back through WndProc, whose tail runs SyncSelection, so
                // Selected() is already the pressed node when ChooseSelected reads it below.
                SendMessage(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(H.hItem));
                // When double clicks do not choose, they open or close the branch, which the
                // native tree would have done had it seen the message.
                if (M.Msg == WM_LBUTTONDBLCLK) {
                    if (FCombo && FCombo->ChooseByDblClick()) ChooseSelected();
                    else if (HandleAllocated())
                        SendMessage(FHandle, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(H.hItem));
                }
            }
            M.Result = 0;
            return;
        }
        // In the dialog the tree may take the focus, so the native handling runs first and a
        // double click is then examined for a choice.
        inherited::WndProc(M);
        if (M.Msg == WM_LBUTTONDBLCLK && FCombo && FCombo->ChooseByDblClick() && NodeAt(M.LParam)) ChooseSelected();
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        inherited::WndProc(M);
        // With single-click choosing, the release chooses rather than the press, so the user can
        // still drag to another node before letting go.
        if (FCombo && !FCombo->ChooseByDblClick() && NodeAt(M.LParam)) ChooseSelected();
        return;
    default:
        break;
    }
    inherited::WndProc(M);
    // These are the messages after which the native selection may differ from FSelected.
    switch (M.Msg) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case TVM_SELECTITEM:
        SyncSelection();
        break;
    default:
        break;
    }
}

// A tree floating on the desktop has no parent to hear its notifications: it asks its window.
void TBarTreeView::SyncSelection() {
    // A child tree hears of selection changes through its parent, so doing it here too would
    // report them twice.
    if (!HandleAllocated() || (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD)) return;
    TTreeNode* N = Items()->GetNode(reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_CARET, 0)));
    // Equal nodes mean nothing changed, which also keeps repeated calls from raising Change again.
    if (N == FSelected) return;
    // FSelected is written directly because the window already has this selection. Change then
    // passes the news on, with null when nothing is selected.
    FSelected = N;
    Change(N);
}

void TBarTreeView::WMGetMinMaxInfo(TMessage& M) {
    INHERITED_MESSAGE(M);
    auto* Info = reinterpret_cast<MINMAXINFO*>(M.LParam);
    // The same lower limit of 100 is applied to the stored drop-down size after the dialog closes.
    if (Info) Info->ptMinTrackSize = {100, 100};
}

void TBarTreeView::WMMouseActivate(TMessage& M) {
    // MA_NOACTIVATE leaves the active window as it is but still delivers the click to the tree.
    if (FDropDownMode) M.Result = MA_NOACTIVATE;
    else INHERITED_MESSAGE(M);
}

// ===== TBarTreeViewCombo =====

BEGIN_CLASS(TBarTreeViewCombo, TCustomBarCombo)
    PROPERTY("AllowResizing", &TBarTreeViewCombo::AllowResizing, &TBarTreeViewCombo::SetAllowResizing) DEFAULT(true)
    PROPERTY("ChooseByDblClick", &TBarTreeViewCombo::ChooseByDblClick, &TBarTreeViewCombo::SetChooseByDblClick)
        DEFAULT(true)
    PROPERTY("DropDownHeight", &TBarTreeViewCombo::DropDownHeight, &TBarTreeViewCombo::SetDropDownHeight)
        DEFAULT(150)
    PROPERTY("DropDownWidth", &TBarTreeViewCombo::DropDownWidth, &TBarTreeViewCombo::SetDropDownWidth) DEFAULT(200)
    PROPERTY("FullExpand", &TBarTreeViewCombo::FullExpand, &TBarTreeViewCombo::SetFullExpand) DEFAULT(false)
    PROPERTY("Images", &TBarTreeViewCombo::Images, &TBarTreeViewCombo::SetImages)
    PROPERTY("Indent", &TBarTreeViewCombo::Indent, &TBarTreeViewCombo::SetIndent) DEFAULT(19)
    PROPERTY("Items", &TBarTreeViewCombo::Items, &TBarTreeViewCombo::SetItems)
    PROPERTY("ShowButtons", &TBarTreeViewCombo::ShowButtons, &TBarTreeViewCombo::SetShowButtons) DEFAULT(true)
    PROPERTY("ShowEditor", &TCustomBarCombo::ShowEditor, &TCustomBarCombo::SetShowEditor) DEFAULT(false)
    PROPERTY("ShowImageInEdit", &TBarTreeViewCombo::ShowImageInEdit, &TBarTreeViewCombo::SetShowImageInEdit)
        DEFAULT(true)
    PROPERTY("ShowLines", &TBarTreeViewCombo::ShowLines, &TBarTreeViewCombo::SetShowLines) DEFAULT(true)
    PROPERTY("ShowRoot", &TBarTreeViewCombo::ShowRoot, &TBarTreeViewCombo::SetShowRoot) DEFAULT(true)
    PROPERTY("SortType", &TBarTreeViewCombo::SortType, &TBarTreeViewCombo::SetSortType) DEFAULT(stNone)
    PROPERTY("StateImages", &TBarTreeViewCombo::StateImages, &TBarTreeViewCombo::SetStateImages)
    EVENT("OnCanSelectNode", &TBarTreeViewCombo::OnCanSelectNode)
    EVENT("OnTreeViewChange", &TBarTreeViewCombo::OnTreeViewChange)
    PROPERTY("OnChanging", &TBarTreeViewCombo::OnChanging, &TBarTreeViewCombo::SetOnChanging)
    PROPERTY("OnCollapsed", &TBarTreeViewCombo::OnCollapsed, &TBarTreeViewCombo::SetOnCollapsed)
    PROPERTY("OnCollapsing", &TBarTreeViewCombo::OnCollapsing, &TBarTreeViewCombo::SetOnCollapsing)
    PROPERTY("OnCompare", &TBarTreeViewCombo::OnCompare, &TBarTreeViewCombo::SetOnCompare)
    PROPERTY("OnExpanded", &TBarTreeViewCombo::OnExpanded, &TBarTreeViewCombo::SetOnExpanded)
    PROPERTY("OnExpanding", &TBarTreeViewCombo::OnExpanding, &TBarTreeViewCombo::SetOnExpanding)
    PROPERTY("OnGetImageIndex", &TBarTreeViewCombo::OnGetImageIndex, &TBarTreeViewCombo::SetOnGetImageIndex)
    PROPERTY("OnGetSelectedIndex", &TBarTreeViewCombo::OnGetSelectedIndex, &TBarTreeViewCombo::SetOnGetSelectedIndex)
END_CLASS

TBarTreeViewCombo::TBarTreeViewCombo(TComponent* Owner) : TCustomBarCombo(Owner) {
    Glyph()->LoadFromResourceName(HInstance, QStringLiteral("BARTREEVIEWCOMBO"));
    SetShowEditor(false);
    // The item owns the tree as a component. The last argument selects the drop-down mode.
    FTree = new TBarTreeView(this, this, true);
    FTree->FreeNotification(this);
}

TBarTreeViewCombo::~TBarTreeViewCombo() {
    // The owned tree is destroyed later, by the base class. Cutting its link first stops its
    // destructor and node deletions from calling into an item that is already partly destroyed.
    if (FTree) FTree->FCombo = nullptr;
    FTree = nullptr;
    FSelectedNode = nullptr;
}

void TBarTreeViewCombo::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomBarCombo::Notification(AComponent, Operation);
    // Covers the tree being freed by someone else while the item lives on. From then on the
    // accessors below must find FTree null.
    if (Operation == opRemove && AComponent == FTree) TreeGone();
}

// The tree properties live in FTree alone. Without it the getters return the declared defaults,
// such as 19 for Indent, and the setters do nothing.
TCustomImageList* TBarTreeViewCombo::Images() const { return FTree ? FTree->Images() : nullptr; }
void TBarTreeViewCombo::SetImages(TCustomImageList* V) {
    if (!FTree) return;
    FTree->SetImages(V);
    SizeChanged();
}
TCustomImageList* TBarTreeViewCombo::StateImages() const { return FTree ? FTree->StateImages() : nullptr; }
void TBarTreeViewCombo::SetStateImages(TCustomImageList* V) {
    if (!FTree) return;
    FTree->SetStateImages(V);
    SizeChanged();
}
Integer TBarTreeViewCombo::Indent() const { return FTree ? FTree->Indent() : 19; }
void TBarTreeViewCombo::SetIndent(Integer V) { if (FTree) FTree->SetIndent(V); }
TTreeNodes* TBarTreeViewCombo::Items() const { return FTree ? FTree->Items() : nullptr; }
void TBarTreeViewCombo::SetItems(TTreeNodes* V) { if (FTree) FTree->SetItems(V); }
bool TBarTreeViewCombo::ShowButtons() const { return !FTree || FTree->ShowButtons(); }
void TBarTreeViewCombo::SetShowButtons(bool V) { if (FTree) FTree->SetShowButtons(V); }
bool TBarTreeViewCombo::ShowLines() const { return !FTree || FTree->ShowLines(); }
void TBarTreeViewCombo::SetShowLines(bool V) { if (FTree) FTree->SetShowLines(V); }
bool TBarTreeViewCombo::ShowRoot() const { return !FTree || FTree->ShowRoot(); }
void TBarTreeViewCombo::SetShowRoot(bool V) { if (FTree) FTree->SetShowRoot(V); }
TSortType TBarTreeViewCombo::SortType() const { return FTree ? FTree->SortType() : stNone; }
void TBarTreeViewCombo::SetSortType(TSortType V) { if (FTree) FTree->SetSortType(V); }

void TBarTreeViewCombo::SetShowImageInEdit(bool Value) {
    if (FShowImageInEdit == Value) return;
    FShowImageInEdit = Value;
    // With neither list set no image is shown either way, so the size cannot change.
    if (Images() || StateImages()) SizeChanged();
}

bool TBarTreeViewCombo::HasImageInEdit() const { return FShowImageInEdit && (Images() || StateImages()); }

void TBarTreeViewCombo::SetSelectedNode(TTreeNode* Node) {
    // Choosing the same node again is no change. A rename of that node therefore goes directly to
    // SelectedNodeChanged.
    if (Node == FSelectedNode) return;
    FSelectedNode = Node;
    SelectedNodeChanged();
}

void TBarTreeViewCombo::SelectedNodeChanged() {
    // The flag stops SetText from looking the node up by its text. Without it, choosing the second
    // of two nodes both called "A" would end with the first one chosen.
    TBarScopedValue<bool> Updating(FUpdatingText, true);
    const String T = FSelectedNode ? FSelectedNode->Text() : String();
    if (FText != T) SetText(T);
    else Change();
    RepaintControls();
}

// A node may be chosen unless an OnCanSelectNode handler sets Can to false.
bool TBarTreeViewCombo::CanSelectSelected() {
    bool Can = true;
    if (OnCanSelectNode && FTree) OnCanSelectNode(this, FTree->Selected(), Can);
    return Can;
}

void TBarTreeViewCombo::SetText(const String& Value) {
    if (Value == FText) return;
    // During loading the nodes may not have been read yet, so a lookup could miss. The text is
    // parked, the latest value winning, and Loaded applies it.
    if (ManagerLoading() || ComponentState().Contains(csLoading)) {
        FLoadedText = Value;
        FHasLoadedText = true;
        return;
    }
    // Text set from outside picks the first matching node, or none for free text. This precedes
    // the base call, so whatever that call triggers sees the new node.
    if (!FUpdatingText) FSelectedNode = FTree ? FTree->FindNodeByText(Value) : nullptr;
    TCustomBarCombo::SetText(Value);
}

void TBarTreeViewCombo::Loaded() {
    TCustomBarCombo::Loaded();
    if (FHasLoadedText) {
        // Cleared before the call because SetText parks the text and raises the flag again if the
        // manager is still loading.
        FHasLoadedText = false;
        SetText(FLoadedText);
    }
}

// Paints state image, node image and text from left to right. With R.Left 0, no state image and a
// list 16 wide, the image starts at 1, the remaining area at 20 and the text at 22.
void TBarTreeViewCombo::DrawValue(TCanvas* Canvas, const TRect& R, TBarItemLink* Link) {
    if (!HasImageInEdit()) {
        TCustomBarCombo::DrawValue(Canvas, R, Link);
        return;
    }
    const bool Editing = Link && Link == GetEditingLink();
    // While this link is being edited the picture follows the tree's selection, matching the text
    // taken from the edit. Otherwise it shows the chosen node.
    TTreeNode* Node = Editing && FTree ? FTree->Selected() : FSelectedNode;
    TRect V = R;
    Canvas->FillRect(V);
    V.Left += 1;
    // Centres the image vertically: a 16 high image in a row from 0 to 20 starts at 2. The left
    // edge advances even when the index is invalid and nothing is drawn.
    auto Draw = [&](TCustomImageList* List, int Index, int Advance) {
        if (!List) return;
        if (Index >= 0 && Index < List->Count()) List->Draw(Canvas, V.Left, (V.Top + V.Bottom - List->Height()) / 2, Index);
        V.Left += Advance;
    };
    // A node without a valid state image leaves no gap for one.
    if (Node && StateImages() && Node->StateIndex() >= 0 && Node->StateIndex() < StateImages()->Count())
        Draw(StateImages(), Node->StateIndex(), StateImages()->Width());
    if (TCustomImageList* L = Images()) {
        int Index = -1;
        if (Node) {
            // The selected picture is preferred, then the normal one. With neither, or with no
            // node, Index stays -1 but the space is kept, so texts line up.
            if (Node->SelectedIndex() >= 0 && Node->SelectedIndex() < L->Count()) Index = Node->SelectedIndex();
            else if (Node->ImageIndex() >= 0 && Node->ImageIndex() < L->Count()) Index = Node->ImageIndex();
        }
        Draw(L, Index, L->Width() + 3);
    }
    TRect T = V;
    InflateRect(&T, -2, 0);
    const String S = Editing ? GetCurrentText() : FText;
    DrawText(Canvas->Handle(), S, &T, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

bool TBarTreeViewCombo::CheckKeyForDropDownWindow(Word Key, TShiftState Shift) {
    // Return belongs to the drop-down because the tree's WndProc turns it into a choice.
    if (Key == VK_RETURN) return true;
    return TCustomBarCombo::CheckKeyForDropDownWindow(Key, Shift);
}

HWND TBarTreeViewCombo::GetDropDownWindow() {
    HWND W = TCustomBarCombo::GetDropDownWindow();
    // A window supplied by the base class takes precedence over the tree.
    if (!W && FTree) W = FTree->Handle();
    return W;
}

// Prepares the tree's font, size, expansion and selection before the base class shows it.
void TBarTreeViewCombo::DropDown(int X, int Y) {
    if (FTree) {
        if (TBarItemLink* L = GetActiveLink())
            if (TCustomBarControl* W = BarWindowOf(L->Links() ? L->Links()->BarControl() : nullptr)) {
                LOGFONT LF{};
                // Builds a separate font from the bar's description, so the tree does not share
                // the bar's handle.
                if (GetObject(W->ItemFontHandle(), sizeof(LF), &LF)) FTree->Font()->SetHandle(CreateFontIndirect(&LF));
            }
        FTree->HandleNeeded();
        // Sets the size only. The position is left to the base call at the end.
        SetWindowPos(FTree->Handle(), nullptr, 0, 0, FDropDownWidth, FDropDownHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (FFullExpand) FTree->FullExpand();
        const String Current = GetCurrentText();
        // Typed text that the item has not taken over yet decides the selection. If no node
        // matches, the selection is cleared and the first node is used below.
        if (Current != FText) FTree->SetSelected(FTree->FindNodeByText(Current));
        if (!FTree->Selected() && FTree->Items()->Count() > 0) {
            TTreeNode* First = FTree->Items()->GetFirstNode();
            FTree->SetSelected(First);
            First->MakeVisible();
        }
    }
    TCustomBarCombo::DropDown(X, Y);
}

// Placed at last: the frame's strip goes to the side away from the edit.
void TBarTreeViewCombo::DropDownShown() {
    // SWP_FRAMECHANGED makes Windows recalculate the non-client area, while the other flags keep
    // position, size and order.
    if (FTree && FTree->HandleAllocated())
        SetWindowPos(FTree->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lines the tree up with the item's value as editing begins. The node itself is preferred to its
// text, which matters with duplicates, and no match clears the selection.
void TBarTreeViewCombo::EditingStarted() {
    if (!FTree) return;
    TTreeNode* N = FSelectedNode ? FSelectedNode : FTree->FindNodeByText(FText);
    FTree->SetSelected(N);
}

// Runs the modal dialog version of the combo, unless an OnClick handler has taken the click over
// or the item is read-only.
void TBarTreeViewCombo::DoClick() {
    TCustomBarCombo::DoClick();
    if (OnClick || ReadOnly() || !FTree) return;
    std::unique_ptr<TForm> F = NewComboDialog(BarManager(), LoadStr(10557));
    if (FAllowResizing) {
        F->SetBorderStyle(bsSizeable);
        F->SetBorderIcons({});
    } else {
        F->SetBorderStyle(bsDialog);
    }
    // The form owns this copy, so both go when F leaves scope. Passing false keeps the copy from
    // touching the item's chosen node or edit text.
    auto* Tree = new TBarTreeView(F.get(), this, false);
    Tree->SetParent(F.get());
    // The item's tree events serve the dialog's copy too (OnCompare before the nodes, which it orders).
    Tree->OnChanging = FTree->OnChanging;
    Tree->OnExpanding = FTree->OnExpanding;
    Tree->OnCollapsing = FTree->OnCollapsing;
    Tree->OnExpanded = FTree->OnExpanded;
    Tree->OnCollapsed = FTree->OnCollapsed;
    Tree->OnCompare = FTree->OnCompare;
    Tree->OnGetImageIndex = FTree->OnGetImageIndex;
    Tree->OnGetSelectedIndex = FTree->OnGetSelectedIndex;
    Tree->SetImages(FTree->Images());
    Tree->SetStateImages(FTree->StateImages());
    Tree->SetIndent(FTree->Indent());
    // These are new nodes that die with the dialog, so no pointer to them may reach the item. The
    // result travels back as text.
    Tree->Items()->Assign(FTree->Items());
    Tree->SetShowButtons(FTree->ShowButtons());
    Tree->SetShowLines(FTree->ShowLines());
    Tree->SetShowRoot(FTree->ShowRoot());
    Tree->SetSortType(FTree->SortType());
    Tree->SetVisible(true);
    // The client size is read with the window created, so that it reflects the real frame.
    FTree->HandleNeeded();
    Tree->SetClientSize(FTree->ClientWidth(), FTree->ClientHeight());
    TButton* Ok = AddDialogButton(F.get(), LoadStr(10553), mrOk);
    TButton* Cancel = AddDialogButton(F.get(), LoadStr(10554), mrCancel);
    F->HandleNeeded();
    const int TW = F->Canvas()->TextWidth(QStringLiteral("0")), TH = F->Canvas()->TextHeight(QStringLiteral("0"));
    // Button sizes and margins scale with the form's font. A "0" measuring 7 by 15 gives buttons
    // of 84 by 25 and a margin of 6.
    const int BW = 12 * TW, BH = MulDiv(TH, 5, 3), M = BH / 4;
    // Captures by value because a copy outlives this statement in OnResize. The form is captured
    // as a plain pointer, since a unique_ptr cannot be copied. The clamps keep the tree's size
    // from going negative in a small form.
    auto Arrange = [=, Form = F.get()] {
        const int CW = Form->ClientWidth(), CH = Form->ClientHeight();
        Tree->SetBounds(M, M, std::max(0, CW - BW - 3 * M), std::max(0, CH - 2 * M));
        Ok->SetBounds(CW - M - BW, M, BW, BH);
        Cancel->SetBounds(CW - M - BW, 2 * M + BH, BW, BH);
    };
    Tree->SetLeft(M);
    Tree->SetTop(M);
    // The inverse of Arrange: with the numbers above, a tree 200 wide needs 200 + 84 + 18 = 302,
    // from which Arrange computes 200 again.
    F->SetClientSize(Tree->Width() + BW + 3 * M, Tree->Height() + 2 * M);
    Arrange();
    F->OnResize = [Arrange](TObject*) { Arrange(); };
    if (FFullExpand) Tree->FullExpand();
    TTreeNode* N = Tree->FindNodeByText(FText);
    // Falls back to the first node when no node has the item's text. An empty tree leaves nothing
    // selected.
    if (!N && Tree->Items()->Count() > 0) N = Tree->Items()->GetFirstNode();
    if (N) {
        Tree->SetSelected(N);
        N->MakeVisible();
    }
    const TModalResult R = F->ShowModal();
    // A choice made inside the tree has normally set the text already, so the comparison avoids
    // setting it twice.
    if (R == mrOk && Tree->Selected() && FText != Tree->Selected()->Text()) SetText(Tree->Selected()->Text());
    // Handlers may have run during the modal loop, so the tree is checked again. The drop-down
    // takes over the dialog tree's size even after Cancel.
    if (FTree) {
        // Adds the difference of the client widths to the outer width: 200 outside and 196 inside,
        // with 246 in the dialog, gives 250.
        FTree->SetWidth(FTree->Width() + Tree->ClientWidth() - FTree->ClientWidth());
        FTree->SetHeight(FTree->Height() + Tree->ClientHeight() - FTree->ClientHeight());
        FDropDownWidth = std::max<Integer>(100, FTree->Width());
        FDropDownHeight = std::max<Integer>(100, FTree->Height());
    }
}

IMPLEMENT_CLASS(TBarTreeViewComboControl, TCustomBarComboControl)

int TBarTreeViewComboControl::CalcHeight() const {
    int H = TCustomBarComboControl::CalcHeight();
    auto* C = dynamic_cast<TBarTreeViewCombo*>(Item());
    if (C && C->HasImageInEdit() && !IsOnRotatedBar()) {
        const int IH = std::max(C->Images() ? C->Images()->Height() : 0, C->StateImages() ? C->StateImages()->Height() : 0);
        // Leaves 6 pixels around the taller list's images, so 16 high images need at least 22. A
        // greater base height is kept.
        H = std::max(H, IH + 6);
    }
    return H;
}

void TBarTreeViewComboControl::SetFocused(bool Value) {
    TCustomBarComboControl::SetFocused(Value);
    // Follows the base call and brings the tree's selection into step with the item as the control
    // gains the focus.
    if (Value)
        if (auto* C = dynamic_cast<TBarTreeViewCombo*>(Item())) C->EditingStarted();
}
