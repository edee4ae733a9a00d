// TListBox and TComboBox over the LISTBOX and COMBOBOX windows, and the items they share.
#include "platform/controls/StdCtrls.h"

#include "platform/controls/NativeListBox.h"
#include "platform/core/Collation.h"

#include <algorithm>

namespace {
// One owner-drawn item of a list box or combo box: the canvas on the item's DC in the control's font and
// colours (the highlight ones when selected), the item drawn, or the empty area filled, and the focus.
template <class TDraw>
void DrawOwnerItem(TMessage& M, TCanvas* Canvas, TFont* Font, TColor Color, TDraw Draw) {
    // The control that owns the item receives this structure with the message. Its DC is only lent
    // for the duration of the call.
    auto* DI = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    const TOwnerDrawState State = OwnerDrawStateOf(DI->itemState);
    Canvas->SetHandle(DI->hDC);
    // The font is copied again for each item, which undoes the highlight text colour that a
    // selected item before it may have left on the canvas.
    Canvas->Font()->Assign(Font);
    Canvas->Brush()->SetColor(Color);
    Canvas->Brush()->SetStyle(bsSolid);
    // An itemID of -1 means there is no item, as with an empty list. It is unsigned in the
    // structure, so the cast to int is what makes the test work.
    if (int(DI->itemID) >= 0 && State.Contains(odSelected)) {
        Canvas->Brush()->SetColor(clHighlight);
        Canvas->Font()->SetColor(clHighlightText);
    }
    // Draw can run a user's event handler, which may throw. The canvas must let go of the borrowed
    // DC on that path too, or it would keep a handle that is no longer its own.
    try {
        if (int(DI->itemID) >= 0) Draw(Integer(DI->itemID), DI->rcItem, State);
        else Canvas->FillRect(DI->rcItem);
        // Drawn last and straight on the DC: DrawFocusRect inverts the pixels it finds, so it
        // needs the finished item beneath it.
        if (State.Contains(odFocused)) ::DrawFocusRect(DI->hDC, &DI->rcItem);
    } catch (...) {
        Canvas->SetHandle(nullptr);
        throw;
    }
    Canvas->SetHandle(nullptr);
}
}  // namespace

// ---- TListControlItems ----

IMPLEMENT_CLASS(TListControlItems, TStrings)

bool TListControlItems::Live() const { return FControl && FControl->HandleAllocated(); }

// Callers use the LB_ messages throughout, and for a combo box they are translated here to their
// CB_ counterparts. A message missing from the table goes through unchanged, so any new one that
// combo boxes need must be added. Requires a window, so callers test Live() first.
LRESULT TListControlItems::Send(UINT Msg, WPARAM W, LPARAM L) const {
    if (FCombo) {
        switch (Msg) {
        case LB_ADDSTRING: Msg = CB_ADDSTRING; break;
        case LB_INSERTSTRING: Msg = CB_INSERTSTRING; break;
        case LB_DELETESTRING: Msg = CB_DELETESTRING; break;
        case LB_RESETCONTENT: Msg = CB_RESETCONTENT; break;
        case LB_GETCOUNT: Msg = CB_GETCOUNT; break;
        case LB_GETTEXT: Msg = CB_GETLBTEXT; break;
        case LB_GETTEXTLEN: Msg = CB_GETLBTEXTLEN; break;
        case LB_GETITEMDATA: Msg = CB_GETITEMDATA; break;
        case LB_SETITEMDATA: Msg = CB_SETITEMDATA; break;
        case LB_FINDSTRINGEXACT: Msg = CB_FINDSTRINGEXACT; break;
        default: break;
        }
    }
    return SendMessage(FControl->Handle(), Msg, W, L);
}

// The strings live in one place at a time: in the window while it exists, otherwise in FSaved.
// Each accessor picks its source with the same Live() test.
Integer TListControlItems::GetCount() const { return Live() ? Integer(Send(LB_GETCOUNT, 0, 0)) : FSaved.Count(); }

String TListControlItems::Get(Integer Index) const {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%1)", Index);
    if (!Live()) return FSaved.Strings(Index);
    QString S;
    // The window writes into a QString whose address is in LParam, not into a character buffer, so
    // no length has to be asked for beforehand.
    Send(LB_GETTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(&S));
    return S;
}

TObject* TListControlItems::GetObject(Integer Index) const {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%1)", Index);
    if (!Live()) return FSaved.Objects(Index);
    // The object pointer is kept as the item's data value. The list does not own the object.
    return reinterpret_cast<TObject*>(Send(LB_GETITEMDATA, WPARAM(Index), 0));
}

void TListControlItems::PutObject(Integer Index, TObject* AObject) {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%1)", Index);
    if (!Live()) {
        FSaved.SetObjects(Index, AObject);
        return;
    }
    Send(LB_SETITEMDATA, WPARAM(Index), reinterpret_cast<LPARAM>(AObject));
}

// The native controls have no message to replace an item's text, so the item is deleted and
// inserted again. Its object is read beforehand, because deleting the item drops the item data as
// well.
void TListControlItems::Put(Integer Index, const String& S) {
    TObject* O = GetObject(Index);
    // LB_GETSEL has no translation in Send, so combo boxes must not reach it. The selection is
    // noted here because the deletion loses it.
    const bool WasSelected = FCombo ? false : (Live() && Send(LB_GETSEL, WPARAM(Index), 0) > 0);
    Delete(Index);
    InsertObject(Index, S, O);
    if (WasSelected) SendMessage(FControl->Handle(), LB_SETSEL, TRUE, Index);
}

Integer TListControlItems::Add(const String& S) { return AddObject(S, nullptr); }

// Returns the index where the item ended up, which in a sorted list need not be the end.
Integer TListControlItems::AddObject(const String& S, TObject* AObject) {
    if (!Live()) {
        Integer I = FSaved.Count();
        if (FSorted) {
            // After the equal items, as the sorted window adds them.
            I = 0;
            while (I < FSaved.Count() && AnsiCompareText(FSaved.Strings(I), S) <= 0) ++I;
        }
        // Adding Bob to a sorted Ann, Bob, Bob, Cy passes indexes 0 to 2 and stops at Cy, so the
        // new item goes in at 3. Unsorted, it would go in at 4.
        FSaved.InsertObject(I, S, AObject);
        return I;
    }
    // The message takes a pointer to a modifiable string, while S is const, so a local copy is
    // passed.
    String Copy = S;
    // The window picks the position, sorted or last, and returns it. The item data below has to be
    // set at that index.
    const LRESULT I = Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&Copy));
    // LB_ERR and LB_ERRSPACE are both negative, as are their combo box equivalents.
    if (I < 0) throw EOutOfMemory(QStringLiteral("Cannot add an item to the list"));
    if (AObject) Send(LB_SETITEMDATA, WPARAM(I), reinterpret_cast<LPARAM>(AObject));
    return Integer(I);
}

void TListControlItems::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TListControlItems::InsertObject(Integer Index, const String& S, TObject* AObject) {
    // An index equal to the count is allowed here and appends, unlike in Delete or Get.
    if (Index < 0 || Index > GetCount()) Error("List index out of bounds (%1)", Index);
    if (!Live()) {
        FSaved.InsertObject(Index, S, AObject);
        return;
    }
    String Copy = S;
    // LB_INSERTSTRING places the item exactly at Index and does not sort, even in a window created
    // with the sort style.
    const LRESULT I = Send(LB_INSERTSTRING, WPARAM(Index), reinterpret_cast<LPARAM>(&Copy));
    if (I < 0) throw EOutOfMemory(QStringLiteral("Cannot add an item to the list"));
    if (AObject) Send(LB_SETITEMDATA, WPARAM(I), reinterpret_cast<LPARAM>(AObject));
}

void TListControlItems::Delete(Integer Index) {
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%1)", Index);
    if (!Live()) {
        FSaved.Delete(Index);
        return;
    }
    Send(LB_DELETESTRING, WPARAM(Index), 0);
}

void TListControlItems::Clear() {
    if (!Live()) {
        FSaved.Clear();
        return;
    }
    Send(LB_RESETCONTENT, 0, 0);
}

Integer TListControlItems::IndexOf(const String& S) const {
    if (!Live()) return FSaved.IndexOf(S);
    String Copy = S;
    // A start of -1 makes the search cover the whole list from the top. With no match the result
    // is LB_ERR, which is -1, the usual value for not found.
    return Integer(Send(LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(&Copy)));
}

// Sorts only the saved strings. An existing window gets its order from its creation style, so the
// owning control rebuilds it, and WindowCreated then adds the items in sorted mode.
void TListControlItems::SetSorted(bool Value) {
    FSorted = Value;
    if (Value && !Live()) {
        std::vector<std::pair<String, TObject*>> Items;
        for (int I = 0; I < FSaved.Count(); ++I) Items.emplace_back(FSaved.Strings(I), FSaved.Objects(I));
        // A stable sort keeps equal texts in their previous order, which agrees with AddObject
        // placing a new item after its equals.
        std::stable_sort(Items.begin(), Items.end(), [](const auto& A, const auto& B) { return AnsiCompareText(A.first, B.first) < 0; });
        FSaved.Clear();
        for (auto& [S, O] : Items) FSaved.AddObject(S, O);
    }
}

// Turns the window's drawing off while many items change. With no window there is nothing to hold
// back.
void TListControlItems::SetUpdateState(bool Updating) {
    if (!Live()) return;
    SendMessage(FControl->Handle(), WM_SETREDRAW, !Updating, 0);
    // Changes made with redraw off were not painted, so the whole control has to be painted once
    // it is on again.
    if (!Updating) FControl->Invalidate();
}

// Moves the saved items into the new window. It must run after the handle exists and after FSorted
// has been set, since that flag chooses how the items are added.
void TListControlItems::WindowCreated() {
    TStringList Items;
    Items.Assign(&FSaved);
    FSaved.Clear();
    for (int I = 0; I < Items.Count(); ++I) {
        String S = Items.Strings(I);
        // LB_INSERTSTRING at -1 appends without sorting, while LB_ADDSTRING ignores the index and
        // lets a sorted window choose the place.
        const LRESULT K = Send(FSorted ? LB_ADDSTRING : LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(&S));
        if (K >= 0 && Items.Objects(I)) Send(LB_SETITEMDATA, WPARAM(K), reinterpret_cast<LPARAM>(Items.Objects(I)));
    }
}

// The reverse of WindowCreated: copies texts and objects back to FSaved. It has to run before the
// handle is destroyed, because the window's items vanish with it.
void TListControlItems::WindowDestroying() {
    FSaved.Clear();
    const int N = int(Send(LB_GETCOUNT, 0, 0));
    for (int I = 0; I < N; ++I) {
        QString S;
        Send(LB_GETTEXT, WPARAM(I), reinterpret_cast<LPARAM>(&S));
        FSaved.AddObject(S, reinterpret_cast<TObject*>(Send(LB_GETITEMDATA, WPARAM(I), 0)));
    }
}

// ---- TCustomListBox ----

IMPLEMENT_CLASS(TCustomListBox, TWinControl)

BEGIN_CLASS(TListBox, TCustomListBox)
    PROPERTY("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle) DEFAULT(bsSingle)
    PROPERTY("Columns", &TCustomListBox::Columns, &TCustomListBox::SetColumns) DEFAULT(0)
    PROPERTY("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect) DEFAULT(true)
    PROPERTY("IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight) DEFAULT(false)
    PROPERTY("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight) DEFAULT(16)
    PROPERTY("Items", &TCustomListBox::Items, &TCustomListBox::SetItems)
    PROPERTY("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect) DEFAULT(false)
    PROPERTY("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted) DEFAULT(false)
    PROPERTY("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle) DEFAULT(lbStandard)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
    PROPERTY("TabWidth", &TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth) DEFAULT(0)
    PROPERTY("OnDrawItem", &TCustomListBox::OnDrawItem, &TCustomListBox::OnDrawItem)
    PROPERTY("OnMeasureItem", &TCustomListBox::OnMeasureItem, &TCustomListBox::OnMeasureItem)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomListBox, TWinControl)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(CN_COMMAND, CNCommand)
    MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem)
    MESSAGE_HANDLER(CN_MEASUREITEM, CNMeasureItem)
END_MESSAGE_MAP

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 121;
    FHeight = 97;
    FTabStop = true;
    FColor = clWindow;
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    // The false selects the LISTBOX messages; the combo box passes true to have them translated.
    FItems = std::make_unique<TListControlItems>(this, false);
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

// Detaches the canvas from the control before the members are destroyed, so it is not left
// pointing at a control that is going away.
TCustomListBox::~TCustomListBox() { FCanvas->SetControl(nullptr); }

void TCustomListBox::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_LISTBOX);
    // LBS_HASSTRINGS makes the window store the texts even when it is owner-drawn, which
    // TListControlItems relies on to read them back. LBS_NOTIFY is what makes it send the
    // notifications CNCommand handles.
    P.Style |= DWORD(WS_HSCROLL) | DWORD(WS_VSCROLL) | DWORD(LBS_HASSTRINGS) | DWORD(LBS_NOTIFY);
    if (FStyle == lbOwnerDrawFixed) P.Style |= LBS_OWNERDRAWFIXED;
    else if (FStyle == lbOwnerDrawVariable) P.Style |= LBS_OWNERDRAWVARIABLE;
    if (FSorted) P.Style |= LBS_SORT;
    // ExtendedSelect matters only together with MultiSelect: extended selection uses Shift and
    // Ctrl, the multiple style toggles items one by one.
    if (FMultiSelect) P.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (!FIntegralHeight) P.Style |= LBS_NOINTEGRALHEIGHT;
    if (FTabWidth) P.Style |= LBS_USETABSTOPS;
    if (FColumns > 0) P.Style |= LBS_MULTICOLUMN;
    if (FBorderStyle == bsSingle) P.ExStyle |= WS_EX_CLIENTEDGE;
}

// Restores what DestroyWnd saved, or what was set before there was a window. Items must come
// first, since the indexes that follow refer to them.
void TCustomListBox::CreateWnd() {
    inherited::CreateWnd();
    // Shares the client width equally: 120 wide with 3 columns gives 40 each. The lower limit of 1
    // covers a client area narrower than the number of columns.
    if (FColumns > 0) SendMessage(FHandle, LB_SETCOLUMNWIDTH, WPARAM(std::max(1, ClientWidth() / FColumns)), 0);
    FItems->SetSorted(FSorted);
    FItems->WindowCreated();
    if (FMultiSelect)
        for (Integer I : FSavedSelection) SendMessage(FHandle, LB_SETSEL, TRUE, I);
    FSavedSelection.clear();
    if (FSavedIndex >= 0) SetItemIndex(FSavedIndex);
    // Comes after the selection, because selecting an item or moving the caret can scroll the
    // list.
    if (FSavedTop > 0) SendMessage(FHandle, LB_SETTOPINDEX, WPARAM(FSavedTop), 0);
    // The saved values are cleared once used; from here on the window holds the real ones.
    FSavedIndex = -1;
    FSavedTop = 0;
}

// Reads index, top item and selection while the window can still answer, and lets the items be
// saved before the inherited call destroys it. CreateWnd puts them back.
void TCustomListBox::DestroyWnd() {
    FSavedIndex = ItemIndex();
    FSavedTop = TopIndex();
    FSavedSelection.clear();
    if (FMultiSelect)
        for (Integer I = 0; I < FItems->Count(); ++I)
            if (Selected(I)) FSavedSelection.push_back(I);
    FItems->WindowDestroying();
    inherited::DestroyWnd();
}

void TCustomListBox::Clear() { FItems->Clear(); }

Integer TCustomListBox::ItemIndex() {
    if (!HandleAllocated()) return FSavedIndex;
    // A multiple-selection list has no single current item, so the item with the caret stands in
    // for it.
    return Integer(SendMessage(FHandle, FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

// Without a window the value waits in FSavedIndex until CreateWnd applies it. Setting an index by
// message sends no LBN_SELCHANGE, so Click does not run.
void TCustomListBox::SetItemIndex(Integer Value) {
    if (!HandleAllocated()) {
        FSavedIndex = Value;
        return;
    }
    if (ItemIndex() == Value) return;
    if (FMultiSelect) SendMessage(FHandle, LB_SETCARETINDEX, WPARAM(Value), 0);
    else SendMessage(FHandle, LB_SETCURSEL, WPARAM(Value), 0);
}

// A standard list takes its item height from the window. The owner-drawn styles report
// FItemHeight, the height that CNMeasureItem starts from.
Integer TCustomListBox::ItemHeight() {
    if (HandleAllocated() && FStyle == lbStandard) return Integer(SendMessage(FHandle, LB_GETITEMHEIGHT, 0, 0));
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(Integer Value) {
    if (Value <= 0 || Value == FItemHeight) return;
    FItemHeight = Value;
    // Owner-drawn heights are requested when the window is built, so a new height takes effect
    // only in a new window.
    if (FStyle != lbStandard) RecreateWnd();
}

// Before the window exists the answer comes from the saved state, and an unknown index simply
// gives false. With a window, an invalid index raises EListError.
bool TCustomListBox::Selected(Integer Index) {
    if (!HandleAllocated()) {
        if (FMultiSelect) return std::find(FSavedSelection.begin(), FSavedSelection.end(), Index) != FSavedSelection.end();
        return Index == FSavedIndex;
    }
    const LRESULT R = SendMessage(FHandle, LB_GETSEL, WPARAM(Index), 0);
    if (R < 0) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return R != 0;
}

void TCustomListBox::SetSelected(Integer Index, bool Value) {
    if (Index < 0 || Index >= FItems->Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // Selection is changed through the window only, so one is created if necessary.
    HandleNeeded();
    if (FMultiSelect) SendMessage(FHandle, LB_SETSEL, Value, Index);
    else if (Value) SendMessage(FHandle, LB_SETCURSEL, WPARAM(Index), 0);
    else if (ItemIndex() == Index) SendMessage(FHandle, LB_SETCURSEL, WPARAM(-1), 0);
}

Integer TCustomListBox::SelCount() {
    // For a single-selection list the result is -1, the same as the window's own answer to
    // LB_GETSELCOUNT.
    if (!HandleAllocated()) return FMultiSelect ? Integer(FSavedSelection.size()) : -1;
    return Integer(SendMessage(FHandle, LB_GETSELCOUNT, 0, 0));
}

Integer TCustomListBox::TopIndex() {
    if (!HandleAllocated()) return FSavedTop;
    return Integer(SendMessage(FHandle, LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(Integer Value) {
    if (!HandleAllocated()) {
        FSavedTop = Value;
        return;
    }
    SendMessage(FHandle, LB_SETTOPINDEX, WPARAM(Value), 0);
}

// The style is fixed when the window is created, so a change rebuilds it. DestroyWnd and CreateWnd
// carry the items and positions across.
void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    FMultiSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
    if (FExtendedSelect == Value) return;
    FExtendedSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    // Sorts the saved items if there is no window. If there is one, the rebuild below re-adds its
    // items under the sort style.
    FItems->SetSorted(Value);
    RecreateWnd();
}

void TCustomListBox::SetColumns(Integer Value) {
    if (FColumns == Value) return;
    // Going between 0 and some columns switches LBS_MULTICOLUMN, which needs a new window. From 3
    // to 4 columns only the column width changes, so a message is enough.
    if ((FColumns == 0) != (Value == 0)) {
        FColumns = Value;
        RecreateWnd();
        return;
    }
    FColumns = Value;
    if (HandleAllocated() && FColumns > 0) SendMessage(FHandle, LB_SETCOLUMNWIDTH, WPARAM(std::max(1, ClientWidth() / FColumns)), 0);
}

void TCustomListBox::SetIntegralHeight(bool Value) {
    if (FIntegralHeight == Value) return;
    FIntegralHeight = Value;
    RecreateWnd();
}

void TCustomListBox::SetTabWidth(Integer Value) {
    if (FTabWidth == Value) return;
    FTabWidth = std::max(0, Value);
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

// Returns the item under Pos, or -1 outside the client area. Over empty room it returns -1 when
// Existing is true and the item count when it is false, which callers can use as an insertion
// position.
Integer TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
    if (PtInRect(ClientRect(), Pos)) {
        // Items above the top one are scrolled out of view, so the search can start here.
        Integer I = TopIndex();
        const Integer N = FItems->Count();
        for (; I < N; ++I) {
            TRect R;
            SendMessage(Handle(), LB_GETITEMRECT, WPARAM(I), reinterpret_cast<LPARAM>(&R));
            if (PtInRect(R, Pos)) return I;
        }
        if (!Existing) return I;
    }
    return -1;
}

TRect TCustomListBox::ItemRect(Integer Index) {
    TRect R;
    const Integer N = FItems->Count();
    if (Index == 0 || Index < N) {
        SendMessage(Handle(), LB_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&R));
    } else if (Index == N) {
        // The room below the last item.
        SendMessage(Handle(), LB_GETITEMRECT, WPARAM(Index - 1), reinterpret_cast<LPARAM>(&R));
        // If the last item covers 32 to 48 vertically, the result for Index == N is 48 to 64.
        OffsetRect(&R, 0, R.Height());
    }
    return R;
}

// The event replaces the default drawing entirely. By this time DrawOwnerItem has set the canvas
// colours, so the fill already shows the highlight of a selected item.
void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index < FItems->Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) { OnMeasureItem(this, Index, Height); }

void TCustomListBox::WndProc(TMessage& M) {
    // With automatic dragging the press reaches the list box's own handler, not TControl's drag start.
    if ((M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic && !IsDesigning() &&
        !Dragging()) {
        // A press that belongs to a child control without a window is handled there and must not
        // select an item.
        if (IsControlMouseMsg(M)) return;
        FControlState.Include(csLButtonDown);
        // Goes directly to the message map, and so to WMLButtonDown, which decides itself whether
        // a drag begins.
        Dispatch(M);
        return;
    }
    inherited::WndProc(M);
}

// Chooses between selecting and dragging. The order matters, because the native handler would
// reduce a multiple selection to the pressed item before it could be dragged.
void TCustomListBox::WMLButtonDown(TMessage& M) {
    const TShiftState Shift = KeysToShiftState(UINT(M.WParam));
    if (FDragMode == dmAutomatic && FMultiSelect && (!Shift.Contains(ssShift) || Shift.Contains(ssCtrl))) {
        // A press on a selected item drags the selection without changing it.
        const Integer Item = ItemAtPos(M.Pos(), true);
        if (Item >= 0 && Selected(Item)) {
            // The native handler, which would normally take the focus, is skipped on this path, so
            // the focus is set here.
            if (!Focused()) SetFocus();
            BeginDrag(false);
            return;
        }
    }
    // The window changes the selection first, so a drag that starts below carries the item just
    // pressed.
    INHERITED_MESSAGE(M);
    // With Ctrl or Shift in a multiple-selection list the press is extending or toggling the
    // selection, so no drag starts.
    if (FDragMode == dmAutomatic && !(FMultiSelect && (Shift.Contains(ssCtrl) || Shift.Contains(ssShift))))
        BeginDrag(false);
}

// The high word of WParam holds the notification code. Codes without a case are ignored.
void TCustomListBox::CNCommand(TMessage& M) {
    switch (HIWORD(M.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
    }
}

void TCustomListBox::CNDrawItem(TMessage& M) {
    DrawOwnerItem(M, FCanvas.get(), FFont.get(), FColor,
                  [this](Integer Index, TRect Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
    // Tells the sender that the item has been drawn.
    M.Result = 1;
}

void TCustomListBox::CNMeasureItem(TMessage& M) {
    auto* MI = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
    Integer H = FItemHeight;
    // Only the variable style asks for each item. MeasureItem receives H preset to FItemHeight, so
    // a handler that leaves it alone gets the default height.
    if (FStyle == lbOwnerDrawVariable) MeasureItem(Integer(MI->itemID), H);
    // The height is unsigned in the structure, so a zero or negative value is raised to 1 before
    // the cast.
    MI->itemHeight = UINT(std::max(1, H));
    M.Result = 1;
}

// ---- TCustomComboBox ----

IMPLEMENT_CLASS(TCustomComboBox, TWinControl)

BEGIN_CLASS(TComboBox, TCustomComboBox)
    PROPERTY("Caption", &TControl::Caption, &TControl::SetCaption) STORED(false)
    PROPERTY("CharCase", &TCustomComboBox::CharCase, &TCustomComboBox::SetCharCase) DEFAULT(ecNormal)
    PROPERTY("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount) DEFAULT(8)
    PROPERTY("DropDownWidth", &TCustomComboBox::DropDownWidth, &TCustomComboBox::SetDropDownWidth) DEFAULT(0)
    PROPERTY("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight)
    PROPERTY("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex) DEFAULT(-1)
    PROPERTY("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems)
    PROPERTY("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength) DEFAULT(0)
    PROPERTY("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted) DEFAULT(false)
    PROPERTY("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle) DEFAULT(csDropDown)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
    PROPERTY("Text", &TControl::Text, &TCustomComboBox::SetText)
    PROPERTY("OnChange", &TCustomComboBox::OnChange, &TCustomComboBox::OnChange)
    PROPERTY("OnCloseUp", &TCustomComboBox::OnCloseUp, &TCustomComboBox::OnCloseUp)
    PROPERTY("OnDrawItem", &TCustomComboBox::OnDrawItem, &TCustomComboBox::OnDrawItem)
    PROPERTY("OnDropDown", &TCustomComboBox::OnDropDown, &TCustomComboBox::OnDropDown)
    PROPERTY("OnMeasureItem", &TCustomComboBox::OnMeasureItem, &TCustomComboBox::OnMeasureItem)
    PROPERTY("OnSelect", &TCustomComboBox::OnSelect, &TCustomComboBox::OnSelect)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomComboBox, TWinControl)
    MESSAGE_HANDLER(CN_COMMAND, CNCommand)
    MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem)
    MESSAGE_HANDLER(CN_MEASUREITEM, CNMeasureItem)
END_MESSAGE_MAP

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 145;
    FHeight = 21;
    FTabStop = true;
    FColor = clWindow;
    // csFixedHeight suits the drop-down styles; SetStyle removes it for csSimple.
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight};
    // The true makes the shared items class translate its messages for a COMBOBOX.
    FItems = std::make_unique<TListControlItems>(this, true);
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TCustomComboBox::~TCustomComboBox() { FCanvas->SetControl(nullptr); }

void TCustomComboBox::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_COMBOBOX);
    // CBS_HASSTRINGS keeps the texts in the window for owner-drawn boxes too, as the items class
    // needs.
    P.Style |= DWORD(WS_VSCROLL) | DWORD(CBS_HASSTRINGS) | DWORD(CBS_AUTOHSCROLL);
    switch (FStyle) {
    case csDropDown: P.Style |= CBS_DROPDOWN; break;
    case csSimple: P.Style |= CBS_SIMPLE; break;
    case csDropDownList: P.Style |= CBS_DROPDOWNLIST; break;
    // Both owner-drawn styles are list-only boxes without an edit, which is why other methods test
    // for csDropDown and csSimple to find out whether text can be typed.
    case csOwnerDrawFixed: P.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: P.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
    }
    if (FSorted) P.Style |= CBS_SORT;
    if (FCharCase == ecUpperCase) P.Style |= CBS_UPPERCASE;
    else if (FCharCase == ecLowerCase) P.Style |= CBS_LOWERCASE;
}

// Fills the new window in order: items, then limits and sizes, then the selection, which needs the
// items in place. The edit is hooked last.
void TCustomComboBox::CreateWnd() {
    inherited::CreateWnd();
    FItems->SetSorted(FSorted);
    FItems->WindowCreated();
    SendMessage(FHandle, CB_LIMITTEXT, WPARAM(FMaxLength), 0);
    // The drop-down shows at least one row, so a count of 0 or less is sent as 1, although the
    // property keeps the value it was given.
    SendMessage(FHandle, 0x1701 /* CB_SETMINVISIBLE */, WPARAM(std::max(1, FDropDownCount)), 0);
    if (FDropDownWidth > 0) SendMessage(FHandle, CB_SETDROPPEDWIDTH, WPARAM(FDropDownWidth), 0);
    // A saved index wins. Failing that, a list-only box looks up its remembered text, which covers
    // text that was set before the items were there. A text not in the list gives -1 and selects
    // nothing.
    if (FSavedIndex >= 0) SendMessage(FHandle, CB_SETCURSEL, WPARAM(FSavedIndex), 0);
    else if (!FText.isEmpty() && FStyle != csDropDown && FStyle != csSimple) SetItemIndex(FItems->IndexOf(FText));
    FSavedIndex = -1;
    // The edit of an editable box is subclassed: its keys are the box's key events.
    FEditHandle = nullptr;
    if (FStyle == csDropDown || FStyle == csSimple) {
        // An editable box contains its edit as a child window, so it is found by going through the
        // children and comparing class names.
        for (HWND C = GetWindow(FHandle, GW_CHILD); C; C = GetWindow(C, GW_HWNDNEXT))
            if (GetClassName(C) == WC_EDIT) FEditHandle = C;
        if (FEditHandle) {
            // The original procedure must be read before it is replaced, because EditWndProc
            // passes on to it every message it does not consume.
            FDefEditProc = GetWindowProc(FEditHandle);
            SetWindowProc(FEditHandle, [this](HWND, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
                TMessage M;
                M.Msg = Msg;
                M.WParam = W;
                M.LParam = L;
                try {
                    // Exceptions are caught here so that none passes out through the window
                    // procedure. EAbort ends the message silently, others go to the common
                    // handler.
                    EditWndProc(M);
                } catch (EAbort&) {
                } catch (Exception&) {
                    HandleControlException(this);
                }
                return M.Result;
            });
        }
    }
}

// Takes index, text and items from the window while it lives. The next CreateWnd restores the
// index, or selects by the text in a list-only box.
void TCustomComboBox::DestroyWnd() {
    FSavedIndex = ItemIndex();
    FText = Text();
    FItems->WindowDestroying();
    // The edit is a child of the box and is destroyed with it, so the handle must not be kept.
    FEditHandle = nullptr;
    inherited::DestroyWnd();
}

HWND TCustomComboBox::ListHandle() const { return FHandle ? Native::ComboListOf(FHandle) : nullptr; }

// Gives the control the first look at focus and key messages of the inner edit. Returning early
// means the message was consumed and the edit never sees it.
void TCustomComboBox::EditWndProc(TMessage& M) {
    switch (M.Msg) {
    case WM_SETFOCUS:
        if (TCustomForm* F = GetParentForm(this))
            if (!F->SetFocusedControl(this)) return;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (DoKeyDown(M)) return;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (DoKeyUp(M)) return;
        break;
    case WM_CHAR:
        if (DoKeyPress(M)) return;
        break;
    default: break;
    }
    M.Result = CallWindowProc(FDefEditProc, FEditHandle, M.Msg, M.WParam, M.LParam);
}

// Items go first, so in a list-only box the text lookup in SetText runs on an empty list and
// resets the index to -1.
void TCustomComboBox::Clear() {
    FItems->Clear();
    SetText(String());
}

void TCustomComboBox::SelectAll() {
    // A start of 0 with an end of -1 selects the entire text.
    if (HandleAllocated()) SendMessage(FHandle, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

Integer TCustomComboBox::ItemIndex() {
    if (!HandleAllocated()) return FSavedIndex;
    return Integer(SendMessage(FHandle, CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(Integer Value) {
    if (!HandleAllocated()) {
        FSavedIndex = Value;
        // Keeps the remembered text in step with the index, so the text is right even before a
        // window exists. An index outside the list leaves the text alone.
        if (Value >= 0 && Value < FItems->Count()) FText = FItems->Strings(Value);
        return;
    }
    if (ItemIndex() != Value) SendMessage(FHandle, CB_SETCURSEL, WPARAM(Value), 0);
}

Integer TCustomComboBox::ItemHeight() {
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable || !HandleAllocated()) return FItemHeight;
    return Integer(SendMessage(FHandle, CB_GETITEMHEIGHT, 0, 0));
}

void TCustomComboBox::SetItemHeight(Integer Value) {
    if (Value <= 0) return;
    FItemHeight = Value;
    if (HandleAllocated()) {
        // Item -1 stands for the selection field, and item 0 for the rows of the list. Both are
        // set so that they match.
        SendMessage(FHandle, CB_SETITEMHEIGHT, WPARAM(-1), Value);
        SendMessage(FHandle, CB_SETITEMHEIGHT, 0, Value);
    }
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    // A simple box shows its list all the time, so its height has to be adjustable. The drop-down
    // styles have their height set by the field.
    if (Value == csSimple) FControlStyle.Exclude(csFixedHeight);
    else FControlStyle.Include(csFixedHeight);
    RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(Integer Value) {
    FDropDownCount = Value;
    if (HandleAllocated()) SendMessage(FHandle, 0x1701 /* CB_SETMINVISIBLE */, WPARAM(std::max(1, Value)), 0);
}

void TCustomComboBox::SetDropDownWidth(Integer Value) {
    // Negative widths become 0, which asks for no minimum, so the list is as wide as the box.
    FDropDownWidth = std::max(0, Value);
    if (HandleAllocated()) SendMessage(FHandle, CB_SETDROPPEDWIDTH, WPARAM(FDropDownWidth), 0);
}

bool TCustomComboBox::DroppedDown() { return HandleAllocated() && SendMessage(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TCustomComboBox::SetDroppedDown(bool Value) {
    // Dropping the list down needs a window, so one is created first.
    HandleNeeded();
    SendMessage(FHandle, CB_SHOWDROPDOWN, Value, 0);
}

void TCustomComboBox::SetMaxLength(Integer Value) {
    // A limit of 0 means the text length is not restricted; negative values are stored as 0.
    FMaxLength = std::max(0, Value);
    if (HandleAllocated()) SendMessage(FHandle, CB_LIMITTEXT, WPARAM(FMaxLength), 0);
}

void TCustomComboBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    FItems->SetSorted(Value);
    RecreateWnd();
}

void TCustomComboBox::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    RecreateWnd();
}

Integer TCustomComboBox::SelStart() {
    if (!HandleAllocated()) return 0;
    DWORD Start = 0, End = 0;
    // The message writes both ends of the selection through the two pointers, so End has to be
    // supplied even though only Start is returned.
    SendMessage(FHandle, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return Integer(Start);
}

void TCustomComboBox::SetSelStart(Integer Value) {
    HandleNeeded();
    SendMessage(FHandle, CB_SETEDITSEL, 0, MAKELPARAM(Value, Value));
}

Integer TCustomComboBox::SelLength() {
    if (!HandleAllocated()) return 0;
    DWORD Start = 0, End = 0;
    SendMessage(FHandle, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    // The end is the position after the last selected character: a selection from 2 to 5 has
    // length 3.
    return Integer(End - Start);
}

void TCustomComboBox::SetSelLength(Integer Value) {
    HandleNeeded();
    const Integer Start = SelStart();
    // Keeps the start and moves only the end: with the start at 2, a length of 3 selects from 2 to
    // 5.
    SendMessage(FHandle, CB_SETEDITSEL, 0, MAKELPARAM(Start, Start + Value));
}

String TCustomComboBox::SelText() { return Text().mid(SelStart(), SelLength()); }

void TCustomComboBox::SetText(const String& Value) {
    if (FStyle != csDropDown && FStyle != csSimple) {
        // A list-only box shows an item: the text selects it.
        if (!HandleAllocated()) FText = Value;
        SetItemIndex(FItems->IndexOf(Value));
        return;
    }
    inherited::SetText(Value);
}

void TCustomComboBox::Change() { OnChange(this); }

// OnSelect takes the place of OnChange for a choice from the list; with no OnSelect handler the
// choice is reported as a change.
void TCustomComboBox::Select() {
    if (OnSelect) OnSelect(this);
    else Change();
}

void TCustomComboBox::DropDown() { OnDropDown(this); }

// Must allow for the same left offset that DrawItem uses, or the fitted list would be too narrow.
Integer TCustomComboBox::ItemDrawnWidth(Integer Index, TCanvas* Canvas) {
    // A string item is drawn 2 pixels in.
    return 2 + Canvas->TextWidth(FItems->Strings(Index));
}

void TCustomComboBox::FitDroppedWidth() {
    // The list is the box's width, or the width set for it, unless an item needs more: a list that cut
    // its longer names off showed names the user could not tell apart.
    const Integer N = FItems->Count();
    if (!HandleAllocated() || N == 0) return;
    HDC Dc = GetDC(FHandle);
    FCanvas->SetHandle(Dc);
    // Text has to be measured in the font it will be drawn with, otherwise the width would not
    // fit.
    FCanvas->Font()->Assign(Font());
    Integer Widest = 0;
    for (Integer I = 0; I < N; ++I) Widest = std::max(Widest, ItemDrawnWidth(I, FCanvas.get()));
    // The canvas gives up the DC before it is released on the next line.
    FCanvas->SetHandle(nullptr);
    ReleaseDC(FHandle, Dc);
    // A margin of 2 on the right, the list's border and, when the items need it, its scroll bar.
    const Integer Needed = Widest + 2 + 2 + (N > FDropDownCount ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    // With a widest item of 120, 10 items, a drop-down count of 8 and a 17 pixel scroll bar,
    // Needed is 120 + 2 + 2 + 17 = 141. A set width of 200 would still win, as the larger value is
    // sent.
    SendMessage(FHandle, CB_SETDROPPEDWIDTH, WPARAM(std::max(FDropDownWidth, Needed)), 0);
}
void TCustomComboBox::CloseUp() { OnCloseUp(this); }

void TCustomComboBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    // The range check lets the field be drawn empty when no item is selected.
    if (Index >= 0 && Index < FItems->Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

void TCustomComboBox::MeasureItem(Integer Index, Integer& Height) { OnMeasureItem(this, Index, Height); }

// Turns the native notifications into events. Typing reports a change, while choosing from the
// list reports a click and then a selection.
void TCustomComboBox::CNCommand(TMessage& M) {
    switch (HIWORD(M.WParam)) {
    case CBN_DBLCLK: DblClick(); break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN:
        DropDown();
        // Runs after the OnDropDown event, so items that a handler fills in at that moment are
        // measured too.
        FitDroppedWidth();
        break;
    case CBN_SELCHANGE:
        Click();
        Select();
        break;
    case CBN_CLOSEUP: CloseUp(); break;
    default: break;
    }
}

void TCustomComboBox::CNDrawItem(TMessage& M) {
    DrawOwnerItem(M, FCanvas.get(), FFont.get(), FColor,
                  [this](Integer Index, TRect Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
    M.Result = 1;
}

void TCustomComboBox::CNMeasureItem(TMessage& M) {
    auto* MI = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
    Integer H = FItemHeight;
    // The index can be -1 here, which stands for the selection field and not for a row, so a
    // handler has to expect it.
    if (FStyle == csOwnerDrawVariable) MeasureItem(Integer(int(MI->itemID)), H);
    MI->itemHeight = UINT(std::max(1, H));
    M.Result = 1;
}
