/*
 * Builds group boxes whose rows come from a string list, with one child radio button or check box
 * per row in a grid filled column by column. A change of the list, or the end of loading, adds or
 * removes children to match the rows, refreshes them and lays them out. A user command goes from
 * the child to the group, which first asks CanModify, then records the new state and raises its
 * own Click; the bound groups use that Click, or losing focus, to write to their field. FUpdating
 * mutes the children during a refresh, and FWriting keeps showing a value and writing it from
 * triggering each other.
 */
#include "components/Groups.h"

#include "objects/tools/ColorHelpers.h"
#include "objects/tools/Messages.h"

#include <algorithm>

// Only the first bar splits, so "A|B|C" gives the caption "A" and the hint "B|C". The hint is
// trimmed, the caption is not. A row without a bar serves as both.
void SplitGroupRow(const String& Row, String& Caption, String& Hint) {
    const int Bar = Row.indexOf(QLatin1Char('|'));
    if (Bar < 0) {
        Caption = Row;
        Hint = Row;
        return;
    }
    Caption = Row.left(Bar);
    Hint = Row.mid(Bar + 1).trimmed();
}

// Indexes run down a column before moving right: with 3 rows, index 4 lands in column 1, row 1.
// The lower bound of 1 keeps a layout with no rows from dividing by zero.
TRect TGroupLayout::Button(int Index) const {
    const int R = std::max(Rows, 1);
    const int L = (Index / R) * ColumnWidth + 8;
    const int T = (Index % R) * RowHeight + TopOffset;
    return TRect(L, T, L + ColumnWidth, T + RowHeight);
}

// Rows are rounded up, and the pixels that do not divide evenly are split above and below the
// grid. For 5 buttons in 2 columns, 210 wide, 100 high and a font height of 15: 3 rows, columns of
// 100, 80 free pixels, rows of 26 with 2 left over, so the top offset is 1 + 15 + 1 = 17. A count
// or column number of zero or less returns the untouched layout before any division.
TGroupLayout CalcGroupLayout(int Count, int Columns, int Width, int Height, int FontHeight) {
    TGroupLayout G;
    if (Count <= 0 || Columns <= 0) return G;
    G.Rows = (Count + Columns - 1) / Columns;
    G.ColumnWidth = (Width - 10) / Columns;
    const int Free = Height - FontHeight - 5;
    G.RowHeight = Free / G.Rows;
    G.TopOffset = (Free % G.Rows) / 2 + FontHeight + 1;
    return G;
}

namespace {

// Measures on the screen's device context, so the group needs no window of its own yet.
int ScreenFontHeight(TFont* Font) {
    HDC Dc = GetDC(nullptr);
    TCanvas C;
    C.SetHandle(Dc);
    C.Font()->Assign(Font);
    TEXTMETRIC TM;
    GetTextMetrics(C.Handle(), &TM);
    // The canvas only borrows the context: it must let go before ReleaseDC, or it would be left
    // holding a released handle.
    C.SetHandle(nullptr);
    ReleaseDC(nullptr, Dc);
    return TM.tmHeight;
}

// Keeps the column count a valid divisor for the layout: 0 becomes 1, 40 becomes 16.
int ClampColumns(Integer Value) { return std::clamp(Value, 1, 16); }

}  // namespace

// ---- Radio group ----

BEGIN_CLASS(TGroupButton, TRadioButton)
END_CLASS

BEGIN_MESSAGE_MAP(TGroupButton, TRadioButton)
    MESSAGE_HANDLER(CN_COMMAND, CNCommand)
END_MESSAGE_MAP

TGroupButton::TGroupButton(TCustomQVRadioGroup* Group, int Index)
    : TRadioButton(Group), FGroup(Group), FIndex(Index) {
    // Stays hidden until ArrangeButtons has given it bounds, so it does not appear at a default
    // position first.
    FVisible = false;
    FEnabled = Group->Enabled();
    FParentShowHint = false;
    SetParent(Group);
}

// Commands arriving while an earlier one is still being handled are dropped. When the group may
// not be modified, the inherited handling is skipped, so no click comes of it. An exception is
// reported here and goes no further; the flag is cleared first, otherwise the button would ignore
// every later command.
void TGroupButton::CNCommand(TMessage& M) {
    if (FInCommand) return;
    FInCommand = true;
    try {
        if (FGroup->CanModify()) INHERITED_MESSAGE(M);
    } catch (...) {
        FInCommand = false;
        HandleControlException(this);
        return;
    }
    FInCommand = false;
}

void TGroupButton::Click() {
    TRadioButton::Click();
    FGroup->ButtonClicked(this);
}

// The group receives each character too, before the check below. Backspace and space are then
// swallowed if the group may not be modified; other keys pass.
void TGroupButton::KeyPress(QChar& Key) {
    TRadioButton::KeyPress(Key);
    FGroup->Perform(WM_CHAR, Key.unicode(), 0);
    if ((Key == QChar(8) || Key == QChar(' ')) && !FGroup->CanModify()) Key = QChar(0);
}

// F1 goes to the hint help and is zeroed, so nothing after this handles it again.
void TGroupButton::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1) {
        HandleHintHelpKey(this, Key);
        Key = 0;
        return;
    }
    TRadioButton::KeyDown(Key, Shift);
}

BEGIN_CLASS(TCustomQVRadioGroup, TCustomGroupBox)
END_CLASS

BEGIN_CLASS(TQVRadioGroup, TCustomQVRadioGroup)
    PROPERTY("Columns", &TQVRadioGroup::Columns, &TQVRadioGroup::SetColumns) DEFAULT(1)
    PROPERTY("ItemIndex", &TQVRadioGroup::ItemIndex, &TQVRadioGroup::SetItemIndex) DEFAULT(-1)
    PROPERTY("Items", &TQVRadioGroup::Items, &TQVRadioGroup::SetItems)
END_CLASS

TCustomQVRadioGroup::TCustomQVRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
    FItems->OnChange.Bind(this, &TCustomQVRadioGroup::ItemsChanged);
}

// The list is destroyed after this body runs; unbinding first keeps it from calling back into a
// group that is already being torn down.
TCustomQVRadioGroup::~TCustomQVRadioGroup() { FItems->OnChange = TNotifyEvent(); }

// While loading, nothing is built; Loaded does the same work once. If the list shrinks below the
// selected row, the selection moves to the last row, and an empty list gives -1.
void TCustomQVRadioGroup::ItemsChanged(TObject*) {
    if (IsLoading()) return;
    if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    UpdateButtons();
}

void TCustomQVRadioGroup::Loaded() {
    TCustomGroupBox::Loaded();
    if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    UpdateButtons();
}

// During loading the value is stored as it is, because the rows may not have been read yet; Loaded
// limits it. Afterwards it is clamped: with 3 rows, 7 becomes 2 and -5 becomes -1. The old button
// is cleared before the index changes, since the index is what finds it.
void TCustomQVRadioGroup::SetItemIndex(Integer Value) {
    if (IsLoading()) {
        FItemIndex = Value;
        return;
    }
    Value = std::clamp(Value, -1, FItems->Count() - 1);
    if (FItemIndex >= 0 && FItemIndex < ButtonCount()) Buttons(FItemIndex)->SetCheckedValue(false);
    FItemIndex = Value;
    if (FItemIndex >= 0 && FItemIndex < ButtonCount()) Buttons(FItemIndex)->SetCheckedValue(true);
}

void TCustomQVRadioGroup::SetColumns(Integer Value) {
    Value = ClampColumns(Value);
    if (FColumns == Value) return;
    FColumns = Value;
    ArrangeButtons();
    Invalidate();
}

void TCustomQVRadioGroup::SetEnabled(bool Value) {
    TCustomGroupBox::SetEnabled(Value);
    for (TGroupButton* B : FButtons) B->SetEnabled(Value);
}

// The index is stored before Changed and Click, so code run by either sees the new row. Clicks
// raised while UpdateButtons is checking buttons are ignored.
void TCustomQVRadioGroup::ButtonClicked(TGroupButton* Button) {
    if (FUpdating) return;
    FItemIndex = Button->Index();
    Changed();
    Click();
}

// Children are reused, and added or removed only at the end, so a button's Index stays equal to
// its row. A row such as "%-Red|Sold out" shows "Red", disabled and unchecked, with the hint "Sold
// out".
void TCustomQVRadioGroup::UpdateButtons() {
    FUpdating = true;
    while (ButtonCount() > FItems->Count()) {
        TGroupButton* B = FButtons.back();
        // Taken out of the vector before deletion, so the vector never holds a dead pointer.
        FButtons.pop_back();
        delete B;
    }
    while (ButtonCount() < FItems->Count()) FButtons.push_back(new TGroupButton(this, ButtonCount()));
    for (int I = 0; I < ButtonCount(); ++I) {
        String Caption, Hint;
        SplitGroupRow(FItems->Strings(I), Caption, Hint);
        TGroupButton* B = FButtons[size_t(I)];
        const bool Disabled = Caption.startsWith(QStringLiteral("%-"));
        B->SetCaption(Disabled ? Caption.mid(2) : Caption);
        B->SetEnabled(!Disabled && Enabled());
        B->SetHint(Hint);
        if (Disabled) B->SetCheckedValue(false);
    }
    // A selected row whose button is disabled is not checked, though FItemIndex keeps pointing at
    // it.
    if (FItemIndex >= 0 && FItemIndex < ButtonCount() && FButtons[size_t(FItemIndex)]->Enabled())
        FButtons[size_t(FItemIndex)]->SetCheckedValue(true);
    FUpdating = false;
    ArrangeButtons();
    Invalidate();
}

void TCustomQVRadioGroup::ArrangeButtons() {
    // Sizes are not final during loading; Loaded comes back here through UpdateButtons.
    if (FButtons.empty() || IsLoading()) return;
    const TGroupLayout G = CalcGroupLayout(ButtonCount(), FColumns, Width(), Height(), ScreenFontHeight(Font()));
    for (int I = 0; I < ButtonCount(); ++I) {
        FButtons[size_t(I)]->SetBoundsRect(G.Button(I));
        FButtons[size_t(I)]->SetVisible(true);
    }
}

void TCustomQVRadioGroup::Resize() {
    TCustomGroupBox::Resize();
    ArrangeButtons();
}

// ---- Check-box group ----

BEGIN_CLASS(TGroupCheckBox, TCheckBox)
END_CLASS

BEGIN_MESSAGE_MAP(TGroupCheckBox, TCheckBox)
    MESSAGE_HANDLER(CN_COMMAND, CNCommand)
END_MESSAGE_MAP

TGroupCheckBox::TGroupCheckBox(TCustomQVCheckBoxGroup* Group, int Index)
    : TCheckBox(Group), FGroup(Group), FIndex(Index) {
    FVisible = false;
    FEnabled = Group->Enabled();
    SetParent(Group);
}

// If the group may not be modified, the inherited handling is skipped and BoxClicked is not
// reached.
void TGroupCheckBox::CNCommand(TMessage& M) {
    try {
        if (FGroup->CanModify()) INHERITED_MESSAGE(M);
    } catch (...) {
        HandleControlException(this);
    }
}

void TGroupCheckBox::Click() {
    TCheckBox::Click();
    FGroup->BoxClicked(this);
}

void TGroupCheckBox::KeyPress(QChar& Key) {
    TCheckBox::KeyPress(Key);
    FGroup->Perform(WM_CHAR, Key.unicode(), 0);
    if ((Key == QChar(8) || Key == QChar(' ')) && !FGroup->CanModify()) Key = QChar(0);
}

void TGroupCheckBox::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1) {
        HandleHintHelpKey(this, Key);
        Key = 0;
        return;
    }
    TCheckBox::KeyDown(Key, Shift);
}

BEGIN_CLASS(TCustomQVCheckBoxGroup, TCustomGroupBox)
END_CLASS

BEGIN_CLASS(TQVCheckBoxGroup, TCustomQVCheckBoxGroup)
    PROPERTY("Columns", &TQVCheckBoxGroup::Columns, &TQVCheckBoxGroup::SetColumns) DEFAULT(1)
    PROPERTY("ItemIndex", &TQVCheckBoxGroup::ItemIndex, &TQVCheckBoxGroup::SetItemIndex) DEFAULT(-1)
    PROPERTY("Items", &TQVCheckBoxGroup::Items, &TQVCheckBoxGroup::SetItems)
END_CLASS

TCustomQVCheckBoxGroup::TCustomQVCheckBoxGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
    FItems->OnChange.Bind(this, &TCustomQVCheckBoxGroup::ItemsChanged);
}

TCustomQVCheckBoxGroup::~TCustomQVCheckBoxGroup() { FItems->OnChange = TNotifyEvent(); }

// Removing rows does not clear their bits in FChecked; they show again if the rows return.
void TCustomQVCheckBoxGroup::ItemsChanged(TObject*) {
    if (!IsLoading()) UpdateBoxes();
}

void TCustomQVCheckBoxGroup::Loaded() {
    TCustomGroupBox::Loaded();
    UpdateBoxes();
}

void TCustomQVCheckBoxGroup::SetColumns(Integer Value) {
    Value = ClampColumns(Value);
    if (FColumns == Value) return;
    FColumns = Value;
    ArrangeBoxes();
}

// Setting the mask from code bypasses AcceptChecked and raises no Click of the group.
void TCustomQVCheckBoxGroup::SetChecked(uint64_t Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    UpdateBoxes();
}

void TCustomQVCheckBoxGroup::SetEnabled(bool Value) {
    TCustomGroupBox::SetEnabled(Value);
    for (TGroupCheckBox* B : FBoxes) B->SetEnabled(Value);
}

// The box has already changed when this runs, so the new mask follows its state: with mask 5 (rows
// 0 and 2), checking row 1 gives 7. Rows from 64 on have no bit and leave the mask alone.
void TCustomQVCheckBoxGroup::BoxClicked(TGroupCheckBox* Box) {
    if (FUpdating) return;
    uint64_t Value = FChecked;
    if (Box->Index() < 64) {
        const uint64_t Bit = uint64_t(1) << Box->Index();
        Value = Box->Checked() ? Value | Bit : Value & ~Bit;
    }
    // On refusal the box is flipped back, with FUpdating set so that this change is not taken for
    // another click; the mask and item index keep their old values.
    if (!AcceptChecked(Value)) {
        FUpdating = true;
        Box->SetCheckedValue(!Box->Checked());
        FUpdating = false;
        return;
    }
    FItemIndex = Box->Index();
    FChecked = Value;
    Click();
}

void TCustomQVCheckBoxGroup::UpdateBoxes() {
    FUpdating = true;
    while (BoxCount() > FItems->Count()) {
        TGroupCheckBox* B = FBoxes.back();
        FBoxes.pop_back();
        delete B;
    }
    while (BoxCount() < FItems->Count()) FBoxes.push_back(new TGroupCheckBox(this, BoxCount()));
    for (int I = 0; I < BoxCount(); ++I) {
        String Caption, Hint;
        SplitGroupRow(FItems->Strings(I), Caption, Hint);
        TGroupCheckBox* B = FBoxes[size_t(I)];
        const bool Disabled = Caption.startsWith(QStringLiteral("%-"));
        B->SetCaption(Disabled ? Caption.mid(2) : Caption);
        B->SetEnabled(!Disabled && Enabled());
        B->SetHint(Hint);
        // The row limit is tested first because shifting a 64-bit value by 64 or more is
        // undefined. A disabled box shows unchecked even when its bit is set.
        B->SetCheckedValue(I < 64 && (FChecked >> I & 1) && B->Enabled());
    }
    FUpdating = false;
    ArrangeBoxes();
}

void TCustomQVCheckBoxGroup::ArrangeBoxes() {
    if (FBoxes.empty() || IsLoading()) return;
    const TGroupLayout G = CalcGroupLayout(BoxCount(), FColumns, Width(), Height(), ScreenFontHeight(Font()));
    for (int I = 0; I < BoxCount(); ++I) {
        FBoxes[size_t(I)]->SetBoundsRect(G.Button(I));
        FBoxes[size_t(I)]->SetVisible(true);
    }
}

void TCustomQVCheckBoxGroup::Resize() {
    TCustomGroupBox::Resize();
    ArrangeBoxes();
}

// ---- Bound groups ----

namespace {

void ApplyGroupSettings(TControl* C, TQVField* F) {
    C->SetCaption(F->Caption());
    ApplyFieldBasics(C, F);
    C->Invalidate();
}

}  // namespace

BEGIN_CLASS(TQVDBRadioGroup, TCustomQVRadioGroup)
    PROPERTY("QVField", &TQVDBRadioGroup::QVField, &TQVDBRadioGroup::SetQVField)
    PROPERTY("SetFieldDataOnExit", &TQVDBRadioGroup::SetFieldDataOnExit, &TQVDBRadioGroup::SetSetFieldDataOnExit)
        DEFAULT(false)
    PROPERTY("SetFieldDataOnClick", &TQVDBRadioGroup::SetFieldDataOnClick,
             &TQVDBRadioGroup::SetSetFieldDataOnClick) DEFAULT(false)
    PROPERTY("Columns", &TQVDBRadioGroup::Columns, &TQVDBRadioGroup::SetColumns) DEFAULT(1)
    PROPERTY("ItemIndex", &TQVDBRadioGroup::ItemIndex, &TQVDBRadioGroup::SetItemIndex) DEFAULT(-1)
    PROPERTY("Items", &TQVDBRadioGroup::Items, &TQVDBRadioGroup::SetItems)
END_CLASS

TQVDBRadioGroup::TQVDBRadioGroup(TComponent* AOwner) : TCustomQVRadioGroup(AOwner) {}

// The field must not keep a pointer to a destroyed control.
TQVDBRadioGroup::~TQVDBRadioGroup() {
    if (FField) FField->DetachControl(this);
}

// The old field is released before the new one is attached. Passing null unbinds: Reload then only
// clears the help context and leaves the shown row.
void TQVDBRadioGroup::SetQVField(TQVIntegerField0* Value) {
    if (FField == Value) return;
    if (FField) FField->DetachControl(this);
    FField = Value;
    if (Value) Value->AttachControl(this);
    Reload();
}

void TQVDBRadioGroup::Reload() {
    if (FWriting) return;
    if (!FField) {
        SetHelpContext(0);
        return;
    }
    const Integer V = FField->GetAsInteger();
    FWriting = true;  // showing the value writes nothing back
    // A value past the rows (or empty) shows no row rather than the nearest one.
    SetItemIndex(V >= 0 && V < Items()->Count() ? V : -1);
    // Must be cleared before ApplyFieldSettings, which does nothing while it is set.
    FWriting = false;
    // Remembers what is shown, not what the field holds: value 9 with three rows records -1, so
    // leaving the group writes nothing, while choosing row 1 differs and is written.
    FShownIndex = ItemIndex();
    ApplyFieldSettings();
}

void TQVDBRadioGroup::ApplyFieldSettings() {
    if (!FWriting && FField) ApplyGroupSettings(this, FField);
}

void TQVDBRadioGroup::SetFieldData() {
    // A value the group cannot show (past its rows, or empty) stays unless the user chooses a row.
    if (!FField || FWriting || ItemIndex() == FShownIndex) return;
    FWriting = true;
    try {
        FField->SetAsVariant(TValue(ItemIndex()));
    } catch (...) {
        // FShownIndex keeps the old row, so after a failed write the next click or exit tries
        // again.
        FWriting = false;
        throw;
    }
    FWriting = false;
    FShownIndex = ItemIndex();
}

// With writing on click and on exit both enabled, the second write is skipped because FShownIndex
// already matches.
void TQVDBRadioGroup::Click() {
    TCustomQVRadioGroup::Click();
    if (FOnClick) SetFieldData();
}

void TQVDBRadioGroup::DoExit() {
    TCustomQVRadioGroup::DoExit();
    if (FOnExit && !FocusGoesToCancel()) {
        SetFieldData();
        Invalidate();
    }
}

BEGIN_CLASS(TQVDBCheckBoxGroup, TCustomQVCheckBoxGroup)
    PROPERTY("QVField", &TQVDBCheckBoxGroup::QVField, &TQVDBCheckBoxGroup::SetQVField)
    PROPERTY("SetFieldDataOnExit", &TQVDBCheckBoxGroup::SetFieldDataOnExit,
             &TQVDBCheckBoxGroup::SetSetFieldDataOnExit) DEFAULT(false)
    PROPERTY("SetFieldDataOnClick", &TQVDBCheckBoxGroup::SetFieldDataOnClick,
             &TQVDBCheckBoxGroup::SetSetFieldDataOnClick) DEFAULT(false)
    PROPERTY("Columns", &TQVDBCheckBoxGroup::Columns, &TQVDBCheckBoxGroup::SetColumns) DEFAULT(1)
    PROPERTY("Items", &TQVDBCheckBoxGroup::Items, &TQVDBCheckBoxGroup::SetItems)
END_CLASS

TQVDBCheckBoxGroup::TQVDBCheckBoxGroup(TComponent* AOwner) : TCustomQVCheckBoxGroup(AOwner) {}

TQVDBCheckBoxGroup::~TQVDBCheckBoxGroup() {
    if (FField) FField->DetachControl(this);
}

void TQVDBCheckBoxGroup::SetQVField(TQVIntegerField0* Value) {
    if (FField == Value) return;
    if (FField) FField->DetachControl(this);
    FField = Value;
    if (Value) Value->AttachControl(this);
    Reload();
}

void TQVDBCheckBoxGroup::Reload() {
    if (FWriting) return;
    if (!FField) {
        SetHelpContext(0);
        return;
    }
    // The field holds at most 32 rows: its bits go in unsigned, so row 31 never switches rows 32-63 on.
    const Integer V = FField->GetAsInteger();
    FWriting = true;
    // The empty value is tested first, or its bit pattern would appear as checked rows. A field
    // value of 5 checks rows 0 and 2.
    SetChecked(V == EmptyInt ? 0 : uint64_t(uint32_t(V)));
    FWriting = false;
    FShownChecked = GetChecked();
    ApplyFieldSettings();
}

void TQVDBCheckBoxGroup::ApplyFieldSettings() {
    if (!FWriting && FField) ApplyGroupSettings(this, FField);
}

// A mask fits if no bit lies above the field's width and Normalize does not turn it into the empty
// value. For a byte field, checking row 8 adds 256, and 256 >> 8 is 1, so it is refused. The mask
// has 64 bits, which keeps the shift by 32 defined. Without a field, any mask is accepted.
bool TQVDBCheckBoxGroup::FieldHolds(uint64_t Value) const {
    if (!FField) return true;
    const int Bits = FField->FieldKind() == fkWord ? 16 : FField->FieldKind() == fkByte ? 8 : 32;
    if (Value >> Bits) return false;
    return FField->Normalize(Integer(uint32_t(Value))) != EmptyInt;
}

void TQVDBCheckBoxGroup::ShowCannotHold() const { ShowErrorFmt(msgInvalidVariant, {FField->Caption()}); }

// Called by BoxClicked before the mask is stored; the message appears while the box still shows
// the refused state.
bool TQVDBCheckBoxGroup::AcceptChecked(uint64_t Value) {
    if (FieldHolds(Value)) return true;
    ShowCannotHold();
    return false;
}

// Tests the current mask, which may have been set from code without passing AcceptChecked.
bool TQVDBCheckBoxGroup::FieldCheck(bool ShowErrMsg) {
    if (FieldHolds(GetChecked())) return true;
    if (ShowErrMsg) ShowCannotHold();
    return false;
}

void TQVDBCheckBoxGroup::SetFieldData() {
    // The empty value shows as no row: unchanged, it stays empty.
    if (!FField || FWriting || GetChecked() == FShownChecked) return;
    // Rows the field cannot hold are not cut off: the field keeps its value.
    if (!FieldHolds(GetChecked())) {
        ShowCannotHold();
        return;
    }
    FWriting = true;
    try {
        // FieldHolds has ruled out bits above 31, so the narrowing loses nothing. Row 31 makes the
        // number negative, and the unsigned conversion in Reload restores it.
        FField->SetAsVariant(TValue(Integer(uint32_t(GetChecked()))));
    } catch (...) {
        FWriting = false;
        throw;
    }
    FWriting = false;
    FShownChecked = GetChecked();
}

// BoxClicked has stored the new mask by now, so SetFieldData sees the user's choice.
void TQVDBCheckBoxGroup::Click() {
    TCustomQVCheckBoxGroup::Click();
    if (FOnClick) SetFieldData();
}

void TQVDBCheckBoxGroup::DoExit() {
    TCustomQVCheckBoxGroup::DoExit();
    // When focus goes to a cancel control, the choice is not written to the field.
    if (FOnExit && !FocusGoesToCancel()) {
        SetFieldData();
        Invalidate();
    }
}
