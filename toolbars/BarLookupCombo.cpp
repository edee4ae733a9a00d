/*
 * Implements a bar combo whose drop-down list shows the records of a dataset, together with the
 * list window itself. The dataset's current record is the state they share: keys, typed letters,
 * the mouse and the scroll bar move it, and the combo then previews that record's text. The key
 * value changes when the record is chosen, which also fires the event. DropDown sets up the popup
 * list and hands over to the base class, and CloseUp reads the list's size back and detaches it. A
 * click can instead open a modal dialog with a second list that uses the same search and key
 * handling.
 */
#include "BarLookupCombo.h"

#include "BarHelpers.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarWindows.h"

#include "platform/controls/ControlMessages.h"
#include "platform/core/StringTable.h"
#include "platform/core/SysUtils.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"
#include "platform/windows/Resources.h"

#include <algorithm>

// Opening or closing the dataset binds the field objects anew, so the combo does not keep pointers
// to fields of a closed dataset.
void TBarLookupLink::ActiveChanged() {
    if (FCombo) FCombo->UpdateListFields();
}

void TBarLookupLink::DataSetChanged() {
    if (FCombo) FCombo->RefreshText();
}

// Text is not stored because it follows from the record found for the key. RowCount and PopupWidth
// also take up the size the list had when it was last closed, so they change at run time.
BEGIN_CLASS(TBarLookupCombo, TCustomBarCombo)
    PROPERTY("AllowResizing", &TBarLookupCombo::AllowResizing, &TBarLookupCombo::SetAllowResizing) DEFAULT(true)
    PROPERTY("Color", &TBarLookupCombo::Color, &TBarLookupCombo::SetColor) DEFAULT(clWindow) TYPE_NAME("TColor")
    PROPERTY("ImmediateDropDown", &TBarLookupCombo::ImmediateDropDown, &TBarLookupCombo::SetImmediateDropDown)
        DEFAULT(false)
    PROPERTY("KeyField", &TBarLookupCombo::KeyField, &TBarLookupCombo::SetKeyField)
    PROPERTY("ListField", &TBarLookupCombo::ListField, &TBarLookupCombo::SetListField)
    PROPERTY("ListFieldIndex", &TBarLookupCombo::ListFieldIndex, &TBarLookupCombo::SetListFieldIndex) DEFAULT(0)
    PROPERTY("ListSource", &TBarLookupCombo::ListSource, &TBarLookupCombo::SetListSource)
    PROPERTY("PopupWidth", &TBarLookupCombo::PopupWidth, &TBarLookupCombo::SetPopupWidth) DEFAULT(0)
    PROPERTY("RowCount", &TBarLookupCombo::RowCount, &TBarLookupCombo::SetRowCount) DEFAULT(7)
    PROPERTY("Text", &TBarWindowItem::Text, &TBarWindowItem::SetText) STORED(false)
    EVENT("OnKeyValueChange", &TBarLookupCombo::OnKeyValueChange)
END_CLASS

TBarLookupCombo::TBarLookupCombo(TComponent* Owner)
    : TCustomBarCombo(Owner), FLink(std::make_unique<TBarLookupLink>(this)) {
    SetShowEditor(true);
    Glyph()->LoadFromResourceName(HInstance, QStringLiteral("BARLOOKUPCOMBO"));
    // Made without an owner, so the destructor has to free it.
    FPopup = new TBarPopupLookupControl(nullptr, this);
}

TBarLookupCombo::~TBarLookupCombo() {
    FLink->Detach();
    if (ListSource()) ListSource()->RemoveFreeNotification(this);
    FreeAndNil(FPopup);
}

void TBarLookupCombo::SetListSource(TDataSource* Value) {
    if (Value == ListSource()) return;
    if (ListSource()) ListSource()->RemoveFreeNotification(this);
    FLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

void TBarLookupCombo::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomBarCombo::Notification(AComponent, Operation);
    // The source is dropped as soon as it is destroyed elsewhere; SetListSource asks for this
    // notification and withdraws it again when the source changes.
    if (Operation == opRemove && AComponent == ListSource()) SetListSource(nullptr);
}

void TBarLookupCombo::SetKeyField(const String& Value) {
    if (FKeyField == Value) return;
    FKeyField = Value;
    UpdateListFields();
}

void TBarLookupCombo::SetListField(const String& Value) {
    if (FListField == Value) return;
    FListField = Value;
    UpdateListFields();
}

void TBarLookupCombo::SetListFieldIndex(Integer Value) {
    // A negative index is ignored. One beyond the field list is kept, and UpdateListFields then
    // falls back to the first field.
    if (Value < 0 || Value == FListFieldIndex) return;
    FListFieldIndex = Value;
    UpdateListFields();
}

// Binds from scratch: everything is reset first, so an inactive link leaves no fields and an
// inactive list. With two list fields, index 1 shows the second and index 5 the first. FListActive
// is the guard other methods test before they use FListFieldObject.
void TBarLookupCombo::UpdateListFields() {
    FKeyFieldObject = nullptr;
    FListFieldObject = nullptr;
    FListActive = false;
    if (FLink->Active()) {
        TDataSet* D = FLink->DataSet();
        FKeyFieldObject = D->FindField(FKeyField);
        std::vector<TField*> Shown;
        try {
            D->GetFieldList(Shown, FListField);
        } catch (const Exception&) {
            Shown.clear();  // an unknown name binds nothing from the list
        }
        // Without a usable list field the key field itself is shown, so a combo with just KeyField
        // set still works.
        if (Shown.empty() && FKeyFieldObject) Shown.push_back(FKeyFieldObject);
        if (!Shown.empty())
            FListFieldObject = FListFieldIndex < int(Shown.size()) ? Shown[std::size_t(FListFieldIndex)] : Shown[0];
        FListActive = FListFieldObject != nullptr;
    }
    // A key has no meaning without its field, so closing the dataset also forgets the key. This
    // happens without the change event, and the text stays.
    if (!FKeyFieldObject) FKeyValue = QVariant();
}

void TBarLookupCombo::RefreshText() {
    // Follows edits of the record that holds the key. While the user browses other records the
    // comparison fails, and the text is left to ShowCurrentRecord.
    if (FListActive && FKeyValue.isValid() && FKeyFieldObject && FKeyFieldObject->Value() == FKeyValue)
        SetText(FListFieldObject->DisplayText());
}

bool TBarLookupCombo::LocateKey() {
    // With no key field there is nothing to search for. Reporting success keeps KeyValueChanged
    // from jumping to the first record, so a record just chosen stays current.
    if (!FKeyFieldObject) return true;
    if (!FKeyValue.isValid() || !FLink->Active()) return false;
    try {
        return FLink->DataSet()->Locate(FKeyField, FKeyValue, {});
    } catch (...) {
        // A failed search counts as not found, so callers need no exception handling of their own.
        return false;
    }
}

void TBarLookupCombo::KeyValueChanged() {
    if (FListActive && !LocateKey()) FLink->DataSet()->First();
    // The text is read before the event runs, so a handler that moves the dataset does not alter
    // what is shown afterwards.
    const String Current = FListFieldObject && FListActive ? FListFieldObject->DisplayText() : String();
    if (OnKeyValueChange) OnKeyValueChange(this);
    SetText(Current);
}

void TBarLookupCombo::SetKeyValue(const QVariant& Value) {
    // Validity is compared separately, so that going from no key to a key, or back, counts as a
    // change however the variants compare.
    if (Value.isValid() == FKeyValue.isValid() && Value == FKeyValue) return;
    FKeyValue = Value;
    KeyValueChanged();
}

// Previews the current record while the user browses: the shown text changes, FKeyValue does not.
// The typed search is dropped, so the next letter starts a new one.
void TBarLookupCombo::ShowCurrentRecord() {
    if (!FListActive) return;
    SetCurrentText(FListFieldObject->DisplayText());
    FSearchText.clear();
}

// Commits the current record as the key. KeyValueChanged then locates that key again, fires the
// event and sets the text.
void TBarLookupCombo::ChooseCurrentRecord() {
    if (!FListActive) return;
    FKeyValue = FKeyFieldObject ? FKeyFieldObject->Value() : QVariant();
    KeyValueChanged();
}

void TBarLookupCombo::ListKeyDown(Word Key, int VisibleRows) {
    if (!FListActive) return;
    TDataSet* D = FLink->DataSet();
    // A page step is one less than the rows, so one record stays in view as context: with 7 rows,
    // Page Down moves by 6. A caller that passes no row count gets the combo's own.
    const int Rows = VisibleRows > 0 ? VisibleRows : FRowCount;
    switch (Key) {
    case VK_PRIOR: D->MoveBy(1 - Rows); break;
    case VK_NEXT: D->MoveBy(Rows - 1); break;
    case VK_END: D->Last(); break;
    case VK_HOME: D->First(); break;
    case VK_LEFT:
    case VK_UP: D->MoveBy(-1); break;
    case VK_RIGHT:
    case VK_DOWN: D->MoveBy(1); break;
    default: return;
    }
    ShowCurrentRecord();
}

bool TBarLookupCombo::CheckKeyForDropDownWindow(Word Key, TShiftState) {
    // Enter is just noted here, and DropDown clears the note again. The result covers codes 33 to
    // 40, Page Up through the Down arrow, which are the keys ListKeyDown handles.
    if (Key == VK_RETURN) FEnterPressed = true;
    return Key >= 33 && Key <= 40;
}

void TBarLookupCombo::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) FSearchText.clear();
    // The choice is made before the base class sees the key, so its handling of Enter or Tab
    // already finds the new value.
    if ((Key == VK_RETURN || Key == VK_TAB) && FListActive) ChooseCurrentRecord();
    TCustomBarCombo::KeyDown(Key, Shift);
}

void TBarLookupCombo::KeyPress(QChar& Key) {
    const QChar C = Key;
    // The character is taken from both the caller and the base class, so no edit inserts it. The
    // text is written below from the record found.
    Key = QChar(0);
    TCustomBarCombo::KeyPress(Key);
    if (!FListActive) return;
    TBarItemControl* Ctl = GetActiveLink() ? GetActiveLink()->Control() : nullptr;
    auto* Edit = dynamic_cast<TBarWinControl*>(Ctl);
    // The completed part after the typed one is selected, so that the next letter replaces it.
    auto SelectRest = [&] {
        // With "be" typed and "Berlin" found, the selection starts at position 2 and covers
        // "rlin".
        if (Edit && Edit->EditHandle()) SendMessage(Edit->EditHandle(), EM_SETSEL, WPARAM(FSearchText.size()), -1);
    };
    auto DropDown = [&] {
        if (Ctl && !FListVisible && !Ctl->DroppedDown()) Ctl->SetDroppedDown(true);
    };
    // Backspace shortens the search text and widens the selection, but does not search again, so
    // the record stays where it is.
    if (C.unicode() == 8) {
        if (!FSearchText.isEmpty()) FSearchText.chop(1);
        SelectRest();
        return;
    }
    if (C.unicode() < 32) return;
    // Opened first: the list opens at the combo's key, the search then moves on from there.
    if (FImmediateDropDown) DropDown();
    FSearchText += C;
    bool Found = false;
    try {
        // The search matches the start of the list field without regard to case and moves the
        // dataset itself. The key stays unchanged until the record is chosen.
        Found = FLink->DataSet()->Locate(FListFieldObject->FieldName(), FSearchText,
                                        TLocateOptions{loCaseInsensitive, loPartialKey});
    } catch (...) {
        Found = false;
    }
    if (Found) {
        SetCurrentText(FListFieldObject->DisplayText());
        SelectRest();
    } else if (FSearchText.size() > 1) {
        // A letter that fits no entry is dropped again: after "be", an "x" leaves "be" as the
        // search text and the last match on show.
        FSearchText.chop(1);
        SelectRest();
    } else {
        // A letter that starts no entry keeps what the edit shows (the key stays) and offers the list.
        FSearchText.clear();
        DropDown();
    }
}

HWND TBarLookupCombo::GetDropDownWindow() {
    if (HWND W = TCustomBarCombo::GetDropDownWindow()) return W;
    return FPopup ? FPopup->Handle() : nullptr;
}

// The order matters: the popup mode must be set before the window is created, and the font before
// the row count, because the height is worked out from the font. The window has its size before
// the base class drops it down.
void TBarLookupCombo::DropDown(int X, int Y) {
    FEnterPressed = false;
    TBarItemLink* L = GetActiveLink();
    TCustomBarControl* Bar = L ? BarWindowOf(L->Links() ? L->Links()->BarControl() : nullptr) : nullptr;
    if (FPopup) {
        FPopup->SetPopupMode(true);
        if (Bar) {
            LOGFONT LF{};
            // The list gets a font of its own, built from the description of the bar's font, so
            // rows match the bar without sharing its handle.
            if (GetObject(Bar->ItemFontHandle(), sizeof(LF), &LF)) FPopup->Font()->SetHandle(CreateFontIndirect(&LF));
            TRect E = L->ItemRect;
            TPoint Mid(0, (E.Top + E.Bottom) / 2);
            ::ClientToScreen(Bar->Handle(), &Mid);
            // Screen height of the edit's middle; WMWindowPosChanging compares against it to tell
            // whether the list hangs below or stands above the edit.
            FPopup->EditMiddle = Mid.Y;
        }
        FPopup->SetColor(FColor);
        FPopup->SetListFields(FListField.isEmpty() ? FKeyField : FListField, FListFieldIndex);
        FPopup->SetDataSource(ListSource());
        FPopup->HandleNeeded();
        FPopup->SetRowCount(FRowCount);
        // Returns to the record the list was on when it last closed. If the search throws, the
        // list opens at whatever record is current.
        if (FDropDownKeyValue.isValid() && FLink->Active()) {
            try {
                FLink->DataSet()->Locate(FKeyField, FDropDownKeyValue, {});
            } catch (...) {
            }
        }
        // The list is at least as wide as its item: with PopupWidth 0 and an item of 120 pixels it
        // opens 120 wide.
        const int W = std::max(FPopupWidth, L ? L->ItemRect.Width() : 0);
        SetWindowPos(FPopup->Handle(), nullptr, 0, 0, W, FPopup->Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        FListVisible = true;
    }
    TCustomBarCombo::DropDown(X, Y);
}

void TBarLookupCombo::CloseUp() {
    // The list may still hold the mouse from a drag. Releasing it makes the list stop tracking
    // through its capture message.
    if (FPopup && FPopup->HandleAllocated() && GetCapture() == FPopup->Handle()) ReleaseCapture();
    if (FPopup) {
        // The size the user gave the list is kept for the next opening.
        FRowCount = FPopup->VisibleRows();
        FPopupWidth = FPopup->Width();
    }
    FListVisible = false;
    FSearchText.clear();
    // Remembers the record the list was left on, chosen or not, for the next DropDown.
    FDropDownKeyValue = FKeyFieldObject ? FKeyFieldObject->Value() : QVariant();
    TCustomBarCombo::CloseUp();
    // A closed list is cut off from the dataset, so later record moves do not reach it; DropDown
    // connects it again.
    if (FPopup) FPopup->SetDataSource(nullptr);
}

void TBarLookupCombo::DoClick() {
    TCustomBarCombo::DoClick();
    // An OnClick handler replaces the dialog, and a read-only item offers none.
    if (OnClick || ReadOnly()) return;
    std::unique_ptr<TForm> F = NewComboDialog(BarManager(), LoadStr(39460));
    if (FAllowResizing) {
        F->SetBorderStyle(bsSizeable);
        F->SetBorderIcons({});
    } else {
        F->SetBorderStyle(bsDialog);
    }
    auto* Edit = new TEdit(F.get());
    Edit->SetParent(F.get());
    auto* List = new TBarPopupLookupControl(F.get(), this);
    // Must come before the list's window exists, since CreateParams picks the child or popup style
    // from it.
    List->SetPopupMode(false);
    List->SetParent(F.get());
    TButton* Ok = AddDialogButton(F.get(), LoadStr(39461), mrOk);
    TButton* Cancel = AddDialogButton(F.get(), LoadStr(39462), mrCancel);
    List->SetColor(FColor);
    List->Font()->Assign(F->Font());
    List->SetListFields(FListField.isEmpty() ? FKeyField : FListField, FListFieldIndex);
    List->SetDataSource(ListSource());
    // Keys of the list typed in the edit go to the list; characters search.
    Edit->OnKeyDown = [this, List](TObject*, Word& Key, TShiftState Shift) {
        if (CheckKeyForDropDownWindow(Key, Shift)) {
            List->HandleNeeded();
            // Sent as a real key message, so it runs through the list's own KeyDown and back into
            // ListKeyDown with the rows visible in the dialog.
            SendMessage(List->Handle(), WM_KEYDOWN, Key, 0);
            Key = 0;
        }
    };
    Edit->OnKeyPress = [this, Edit](TObject*, QChar& Key) {
        // Runs the same search as on the bar. Since that writes to the combo's text and not to
        // this edit, the match is copied here: for "be" and "Berlin" the selection starts at 2 and
        // is 4 long.
        KeyPress(Key);
        if (!FSearchText.isEmpty() && FListFieldObject) {
            Edit->SetText(FListFieldObject->DisplayText());
            Edit->SetSelStart(int(FSearchText.size()));
            Edit->SetSelLength(int(Edit->Text().size() - FSearchText.size()));
        }
    };
    // Layout from the edit's height.
    const int E = Edit->Height(), C = E / 4, H = MulDiv(E, 43, 42), W = MulDiv(H, 13, 4);
    const int ListH = List->RowHeight() * FRowCount + 4;
    const int ListW = FPopupWidth > 0 ? FPopupWidth : Edit->Width();
    Edit->SetBounds(C, C, ListW, E);
    List->SetBounds(C, C + E + C, ListW, ListH);
    Ok->SetBounds(C + ListW + C, C, W, H);
    Cancel->SetBounds(C + ListW + C, C + H + C, W, H);
    // With an edit 21 high, C is 5, H is 22 and W is 72. Seven rows of 13 make ListH 95, so the
    // height is the larger of 131 for the edit and list and 59 for the two buttons.
    const int CW = ListW + W + 3 * C, CH = std::max(3 * C + E + ListH, 3 * C + 2 * H);
    // Setting one dimension may disturb the other, so both are repeated until they fit. Three
    // passes at most keep a form that cannot reach the size from looping.
    for (int I = 0; I < 3 && (F->ClientWidth() != CW || F->ClientHeight() != CH); ++I) {
        F->SetFormClientWidth(CW);
        F->SetFormClientHeight(CH);
    }
    // The handler refers to locals of this method, which holds because the form is also local and
    // the modal loop runs inside the call.
    F->OnResize = [&, Edit, List, Ok, Cancel](TObject*) {
        const int FW = F->ClientWidth(), FH = F->ClientHeight();
        Edit->SetBounds(C, C, std::max(0, FW - W - 3 * C), E);
        List->SetBounds(C, C + E + C, Edit->Width(), std::max(0, FH - (C + E + C) - C));
        Ok->SetBounds(FW - C - W, C, W, H);
        Cancel->SetBounds(FW - C - W, C + H + C, W, H);
    };
    Edit->SetText(FText);
    LocateKey();
    F->SetActiveControl(Edit);
    // Marks the list as showing, which keeps KeyPress from opening the drop-down while the dialog
    // is up.
    FListVisible = true;
    FDialogList = List;
    TModalResult R = mrCancel;
    try {
        R = F->ShowModal();
    } catch (...) {
        FDialogList = nullptr;
        FListVisible = false;
        throw;
    }
    // Browsing in the dialog has moved the dataset, but the key changes on OK alone.
    if (R == mrOk && FListActive) {
        FKeyValue = FKeyFieldObject ? FKeyFieldObject->Value() : QVariant();
        KeyValueChanged();
    }
    // Read while the list still exists, because it goes away with the form. The size is kept after
    // Cancel as well.
    FRowCount = List->VisibleRows();
    FPopupWidth = List->Width();
    FSearchText.clear();
    FListVisible = false;
    FDialogList = nullptr;
}

IMPLEMENT_CLASS(TBarLookupComboControl, TCustomBarComboControl)

// ===== The list window =====

void TBarPopupLookupLink::ActiveChanged() {
    if (FList) FList->BindFields();
}

void TBarPopupLookupLink::DataSetChanged() {
    if (FList) FList->RefreshList();
}

IMPLEMENT_CLASS(TBarPopupLookupControl, TCustomControl)

BEGIN_MESSAGE_MAP(TBarPopupLookupControl, TCustomControl)
    MESSAGE_HANDLER(WM_GETMINMAXINFO, WMGetMinMaxInfo)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, WMWindowPosChanging)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_TIMER, WMTimer)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate)
    MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode)
END_MESSAGE_MAP

TBarPopupLookupControl::TBarPopupLookupControl(TComponent* Owner, TBarLookupCombo* Combo)
    : TCustomControl(Owner), FCombo(Combo), FLink(std::make_unique<TBarPopupLookupLink>(this)) {
    FVisible = false;
    FControlStyle = TControlStyle{csClickEvents, csDoubleClicks, csOpaque};  // the list captures the mouse itself
    SetColor(clWindow);
    SetBounds(0, 0, 150, 100);
}

TBarPopupLookupControl::~TBarPopupLookupControl() {
    FLink->Detach();
    FLink->SetDataSource(nullptr);
}

void TBarPopupLookupControl::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    // As a drop-down the list is a topmost window without a parent, so it can reach beyond the
    // bar. In the dialog it stays a child with a sunken edge.
    if (FPopupMode) {
        P.Style = (P.Style & ~(WS_CHILD | WS_BORDER)) | WS_POPUP;
        P.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        P.WndParent = nullptr;
    } else {
        P.ExStyle |= WS_EX_CLIENTEDGE;
    }
}

void TBarPopupLookupControl::CreateWnd() {
    inherited::CreateWnd();
    // RefreshList skips the scroll bar while there is no window, so it has to run again once there
    // is one.
    RefreshList();
}

void TBarPopupLookupControl::SetDataSource(TDataSource* Source) {
    if (Source == FLink->DataSource()) return;
    FLink->SetDataSource(Source);
    BindFields();
}

void TBarPopupLookupControl::SetListFields(const String& Names, int Index) {
    FFieldNames = Names;
    FFieldIndex = Index;
    BindFields();
}

// Unlike the combo, this does not fall back to the key field; callers pass that name themselves
// when ListField is empty. An unknown name leaves the list inactive, and an index out of range
// picks the first field.
void TBarPopupLookupControl::BindFields() {
    FListFields.clear();
    FListField = nullptr;
    FListActive = false;
    if (FLink->Active()) {
        try {
            FLink->DataSet()->GetFieldList(FListFields, FFieldNames);
        } catch (const Exception&) {
            FListFields.clear();
        }
        if (!FListFields.empty())
            FListField = FFieldIndex >= 0 && FFieldIndex < int(FListFields.size()) ? FListFields[std::size_t(FFieldIndex)]
                                                                                 : FListFields[0];
        FListActive = FListField != nullptr;
    }
    RefreshList();
}

// Measured on a small bitmap, so it works before the window exists. The lower bound of 1 protects
// the divisions by row height elsewhere.
int TBarPopupLookupControl::RowHeight() {
    TBitmap B;
    B.SetSize(1, 1);
    B.Canvas()->Font()->Assign(Font());
    return std::max(1, B.Canvas()->TextHeight(QStringLiteral("0")));
}

void TBarPopupLookupControl::SetRowCount(int N) {
    N = std::clamp(N, 1, 100);
    // WMWindowPosChanging takes off the same 2 pixels and strip, so the two must change together.
    // Seven rows of 13 give 93 plus the strip, which turns back into seven rows there.
    int H = N * RowHeight() + 2;
    if (FPopupMode && FCombo && FCombo->AllowResizing()) H += DropDownStripHeight();
    SetHeight(H);
    FVisibleRows = N;  // asked for: the frame of a list not yet dropped down may differ
    FLink->SetBufferCount(N);
}

// Scrolls as little as needed to show the current record, counting from 0. With 7 rows from the
// top, record 9 sets FTop to 3, so records 3 to 9 show. The last clamp avoids blank rows at the
// end when there are enough records.
void TBarPopupLookupControl::KeepCurrentVisible() {
    TDataSet* D = FLink->DataSet();
    if (!D || !D->Active()) {
        FTop = 0;
        return;
    }
    const int Cur = std::max(0, D->RecNo());
    if (Cur < FTop) FTop = Cur;
    if (Cur >= FTop + FVisibleRows) FTop = Cur - FVisibleRows + 1;
    FTop = std::clamp(FTop, 0, std::max(0, D->RecordCount() - FVisibleRows));
}

int TBarPopupLookupControl::ActiveRow() const {
    TDataSet* D = FLink->DataSet();
    return D && D->Active() ? D->RecNo() - FTop : -1;
}

int TBarPopupLookupControl::VisibleRecordCount() const {
    TDataSet* D = FLink->DataSet();
    return D && D->Active() ? std::clamp(D->RecordCount() - FTop, 0, FVisibleRows) : 0;
}

void TBarPopupLookupControl::RefreshList() {
    KeepCurrentVisible();
    if (!HandleAllocated()) return;
    // The scroll bar: the record number within the count.
    TDataSet* D = FLink->DataSet();
    SCROLLINFO SI;
    SI.fMask = SIF_ALL;
    SI.nMin = 1;
    SI.nPage = UINT(FVisibleRows);
    // Windows limits the position to nMax - nPage + 1. With 20 records and 7 rows, nMax is 26 and
    // the highest position 20, so each record has its own position, counted from 1.
    SI.nMax = D && D->Active() ? D->RecordCount() + FVisibleRows - 1 : 0;
    SI.nPos = D && D->Active() ? D->RecNo() + 1 : 0;
    SetScrollInfo(FHandle, SB_VERT, &SI, true);
    Invalidate();
}

// Has to cover the whole client area itself, since WMEraseBkgnd suppresses the erasing: rows past
// the last record and the strip under the last whole row are filled too.
void TBarPopupLookupControl::Paint() {
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    C->Font()->Assign(Font());
    C->Brush()->SetColor(Color());
    if (!FListActive) {
        C->FillRect(Client);
        return;
    }
    TDataSet* D = FLink->DataSet();
    const int RH = RowHeight();
    const int DigitW = C->TextWidth(QStringLiteral("0"));
    const int Records = VisibleRecordCount();
    const int Active = ActiveRow();
    HDC Dc = C->Handle();
    // On a button-coloured list the usual line colour would vanish, so the shadow colour takes its
    // place.
    const TColor LineColor = Color() == clBtnFace ? clBtnShadow : clBtnFace;
    for (int Row = 0; Row < FVisibleRows; ++Row) {
        const TRect R(0, Row * RH, Client.Right, Row * RH + RH);
        if (Row >= Records) {
            C->Brush()->SetColor(Color());
            C->FillRect(R);
            continue;
        }
        const bool Selected = Row == Active;
        C->Brush()->SetColor(Selected ? clHighlight : Color());
        C->Font()->SetColor(Selected ? clHighlightText : Font()->Color());
        int X = 0;
        for (std::size_t I = 0; I < FListFields.size() && X < Client.Right; ++I) {
            TField* F = FListFields[I];
            const bool LastColumn = I + 1 == FListFields.size();
            // A field 10 characters wide with digits of 6 pixels gets 64 pixels; the last column
            // takes whatever is left.
            const int W = LastColumn ? Client.Right - X : F->DisplayWidth() * DigitW + 4;
            TRect Cell(X, R.Top, std::min(X + W, int(Client.Right)), R.Bottom);
            // Values are asked for by record number, so drawing needs no move of the dataset.
            const String Text = D->FieldValue(FTop + Row, F->Index()).toString();
            const int TW = C->TextWidth(Text);
            int TX = Cell.Left + 2;
            if (F->Alignment() == taRightJustify) TX = Cell.Right - 3 - TW;
            else if (F->Alignment() == taCenter) TX = (Cell.Left + Cell.Right - TW) / 2;
            C->TextRect(Cell, TX, Cell.Top, Text);
            X = Cell.Right;
            if (!LastColumn && X < Client.Right) {
                C->Pen()->SetColor(LineColor);
                C->MoveTo(X, R.Top);
                C->LineTo(X, R.Bottom);
                ++X;
            }
        }
        if (Selected) DrawFocusRect(Dc, &R);
    }
    const int Bottom = FVisibleRows * RH;
    if (Bottom < Client.Bottom) {
        C->Brush()->SetColor(Color());
        C->FillRect(TRect(0, Bottom, Client.Right, Client.Bottom));
    }
}

void TBarPopupLookupControl::SelectRowAt(int Y) {
    if (!FCombo || !FCombo->ListActive() || !FLink->Active()) return;
    const TRect Client = ClientRect();
    // During a drag the mouse may be outside the list; it then counts as the first or last pixel
    // row. TrackingScroll does the moving beyond the edge.
    Y = std::clamp(Y, 0, std::max(0, int(Client.Bottom) - 1));
    const int Row = Y / RowHeight();
    const int Active = ActiveRow();
    // The move is relative to the current row: from row 2 to row 5 is 3 records. A click below the
    // last record moves nothing.
    if (Row < VisibleRecordCount()) FLink->DataSet()->MoveBy(Row - Active);
    FCombo->ShowCurrentRecord();
}

// Moves one record per call while the mouse is above or below the list, then sets the timer to
// repeat it. Back inside, the timer stops.
void TBarPopupLookupControl::TrackingScroll(int Y) {
    if (!FLink->Active()) return;
    const int H = ClientHeight();
    int Distance = 0, Step = 0;
    if (Y < 0) {
        Distance = -Y;
        Step = -1;
    } else if (Y >= H) {
        Distance = Y - H + 1;
        Step = 1;
    }
    if (Step == 0) {
        if (FTimerActive && HandleAllocated()) KillTimer(FHandle, 1);
        FTimerActive = false;
        return;
    }
    if (FLink->DataSet()->MoveBy(Step) != 0 && FCombo) FCombo->ShowCurrentRecord();
    // Farther out means faster: 1 pixel outside waits 185 ms, 10 pixels 50 ms, and from 14 pixels
    // on the delay is 0, which Windows raises to its minimum. Setting the same timer again
    // replaces the old delay.
    FTimerDelay = UINT(std::max(0, 200 - 15 * Distance));
    if (HandleAllocated()) FTimerActive = SetTimer(FHandle, 1, FTimerDelay, nullptr) != 0;
}

void TBarPopupLookupControl::StopTracking() {
    if (FTimerActive && HandleAllocated()) KillTimer(FHandle, 1);
    FTimerActive = false;
    if (FTracking) {
        // Cleared before the capture is released, because the release sends WM_CAPTURECHANGED at
        // once and FrameMessage then calls this method again.
        FTracking = false;
        if (HandleAllocated() && GetCapture() == FHandle) ReleaseCapture();
    }
}

void TBarPopupLookupControl::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    if (FCombo && FListActive && Key >= VK_PRIOR && Key <= VK_DOWN) {
        FCombo->ListKeyDown(Key, FVisibleRows);
        Key = 0;
    }
}

void TBarPopupLookupControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // A double-click counts just on the row that is already current; elsewhere it acts as a plain
    // click.
    if (Shift.Contains(ssDouble) && Y / RowHeight() == ActiveRow()) {
        DblClick();
        return;
    }
    if (GetCapture() != FHandle) SetCapture(FHandle);
    FTracking = true;
    FMouseY = Y;
    SelectRowAt(Y);
}

void TBarPopupLookupControl::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    if (!FTracking) return;
    FMouseY = Y;
    SelectRowAt(Y);
    TrackingScroll(Y);
}

void TBarPopupLookupControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (!FTracking || Button != mbLeft) return;
    StopTracking();
    SelectRowAt(Y);
    TBarLookupCombo* C = FCombo;
    TBarItemLink* L = C ? C->GetActiveLink() : nullptr;
    // In the dialog a release merely selects; OK or a double-click commits.
    if (!FPopupMode || !L) return;
    const int Row = std::clamp(Y, 0, std::max(0, ClientHeight() - 1)) / RowHeight();
    // Releasing over the blank space below the last record neither chooses nor closes.
    if (Row >= VisibleRecordCount()) return;
    // The key is settled before the menus close. The use is counted on the base link, which is the
    // link itself when no other is set, so the recently used order is kept there.
    C->ChooseCurrentRecord();
    if (L->BaseLink()) L->BaseLink()->MarkUsed(true);
    try {
        if (IBarWindow* W = L->Links() ? L->Links()->BarControl() : nullptr) W->HideAll();
    } catch (...) {
        // Closing the menus must not escape the list's message handling.
    }
}

void TBarPopupLookupControl::DblClick() {
    inherited::DblClick();
    if (!FPopupMode)
        if (auto* F = dynamic_cast<TCustomForm*>(GetParentForm(this))) F->SetModalResult(mrOk);
}

void TBarPopupLookupControl::WMGetMinMaxInfo(TMessage& M) {
    INHERITED_MESSAGE(M);
    auto* Info = reinterpret_cast<MINMAXINFO*>(M.LParam);
    Info->ptMinTrackSize.X = 100;
    Info->ptMinTrackSize.Y = 100;
}

// A resized drop-down keeps whole rows; it grows away from the edit.
void TBarPopupLookupControl::WMWindowPosChanging(TMessage& M) {
    INHERITED_MESSAGE(M);
    auto* WP = reinterpret_cast<WINDOWPOS*>(M.LParam);
    if (!FPopupMode || (WP->flags & SWP_NOSIZE) || !HandleAllocated()) return;
    const int Strip = FCombo && FCombo->AllowResizing() ? DropDownStripHeight() : 0;
    const int RH = RowHeight();
    const int Rows = std::max(1, (WP->cy - Strip - 2) / RH);
    const int NewHeight = Strip + Rows * RH + 2;
    TRect Old;
    GetWindowRect(FHandle, &Old);
    // Decides which edge stays put. For a list above the edit with y 200, height 100 and a rounded
    // height of 90, y becomes 210 and the bottom stays at 300.
    const bool Below = (WP->flags & SWP_NOMOVE) ? Old.Bottom > EditMiddle : WP->y + WP->cy > EditMiddle;
    if (!Below && !(WP->flags & SWP_NOMOVE)) WP->y = WP->y + WP->cy - NewHeight;  // the bottom edge stays
    WP->cy = NewHeight;
}

void TBarPopupLookupControl::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    // The row count follows the real client height and replaces the number SetRowCount assumed.
    const int Rows = std::max(1, ClientHeight() / RowHeight());
    if (Rows != FVisibleRows) {
        FVisibleRows = Rows;
        FLink->SetBufferCount(Rows);
        RefreshList();
    }
}

void TBarPopupLookupControl::WMTimer(TMessage& M) {
    // A mouse held still sends no moves, so the timer repeats the scroll with the last known
    // position.
    if (M.WParam == 1 && FTracking) TrackingScroll(FMouseY);
}

void TBarPopupLookupControl::WMEraseBkgnd(TMessage& M) { M.Result = 1; }
// Keeps a dialog from taking the arrow keys for moving between its controls.
void TBarPopupLookupControl::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }
void TBarPopupLookupControl::WMMouseActivate(TMessage& M) {
    // Clicking the drop-down must not activate it, so the focus stays where the user was typing.
    if (FPopupMode) M.Result = MA_NOACTIVATE;
    else INHERITED_MESSAGE(M);
}
void TBarPopupLookupControl::WMCancelMode(TMessage& M) {
    INHERITED_MESSAGE(M);
    StopTracking();
}

void TBarPopupLookupControl::RepaintFrame() {
    if (HandleAllocated()) TDropDownFrame::Repaint(FHandle);
}

// The frame of the drop-down: the border, the strip with the size grip and the close button.
bool TBarPopupLookupControl::FrameMessage(TMessage& M) {
    if (!FPopupMode || !FCombo) return false;
    if (M.Msg == WM_CAPTURECHANGED) {
        inherited::WndProc(M);
        if (HWND(M.LParam) == FHandle) return true;  // still ours
        // Another window has taken the mouse, so both the frame's drag and the list's own tracking
        // have to end.
        FFrame.CaptureLost(FHandle);
        StopTracking();
        return true;
    }
    // The frame gets two callbacks: one for the default handling of a message, one that closes all
    // menus.
    return FFrame.Message(
        M, FHandle, FCombo, FCombo->AllowResizing(), false, [this](TMessage& Msg) { inherited::WndProc(Msg); },
        [this] {
            TBarItemLink* L = FCombo->GetActiveLink();
            if (IBarWindow* W = L && L->Links() ? L->Links()->BarControl() : nullptr) W->HideAll();
        });
}

void TBarPopupLookupControl::WndProc(TMessage& M) {
    if (FrameMessage(M)) return;
    if (M.Msg == WM_VSCROLL && FLink->Active()) {
        TDataSet* D = FLink->DataSet();
        const int A = ActiveRow(), R = VisibleRecordCount();
        // Moves are relative to the current row A, with R records visible. For A 2 and R 7, line
        // up moves -3 to the record above the top, and line down +5 to the one below the bottom.
        // Page up moves -8, which leaves the old top row at the bottom, and page down +10, which
        // leaves the old bottom row at the top.
        switch (LOWORD(M.WParam)) {
        case SB_LINEUP: D->MoveBy(-A - 1); break;
        case SB_LINEDOWN: D->MoveBy(R - A); break;
        case SB_PAGEUP: D->MoveBy(1 - A - R); break;
        case SB_PAGEDOWN: D->MoveBy(2 * R - A - 2); break;
        case SB_THUMBPOSITION: {
            // Scroll positions count from 1 and record numbers from 0. Dragging the thumb has no
            // effect until it is released, since the tracking code falls to the default case.
            const int P = HIWORD(M.WParam);
            if (P <= 1) D->First();
            else if (P >= D->RecordCount()) D->Last();
            else D->SetRecNo(P - 1);
            break;
        }
        case SB_TOP: D->First(); break;
        case SB_BOTTOM: D->Last(); break;
        default: break;
        }
        if (FCombo) FCombo->ShowCurrentRecord();
        M.Result = 0;
        return;
    }
    inherited::WndProc(M);
}

// Pairs the combo with the control class that represents it on a bar. UnregisterLookupComboItem
// takes back this pairing, not the two data classes.
void RegisterLookupComboItem() {
    RegisterClasses({TDataSource::StaticClass(), TDataSet::StaticClass()});
    RegisterBarItemClass(TBarLookupCombo::StaticClass(), TBarLookupComboControl::StaticClass(), true);
}

void UnregisterLookupComboItem() { UnregisterBarItemClass(TBarLookupCombo::StaticClass()); }
