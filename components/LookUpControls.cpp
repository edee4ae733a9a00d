/*
 * Combo and list boxes that take their rows from a lookup, and bound forms of these and of plain
 * boxes that show and write a field. A lookup box copies the captions into its string list when
 * its window is created or its lookup changes, and asks the lookup again by index when it draws. A
 * bound box goes round a cycle: Reload shows the field's value and records what is shown,
 * SetFieldData writes only when the selection or text differs from that record. While it writes,
 * the Updating flag makes Reload return at once, so the field's notification cannot overwrite the
 * box.
 */
#include "components/LookUpControls.h"

#include "components/ComponentTypes.h"
#include "objects/tools/ColorHelpers.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "platform/core/StringTable.h"
#include "platform/controls/ExtCtrls.h"

namespace {

// Removes every '&', a doubled one too: "&Open" becomes "Open" and "R&&D" becomes "RD". The string
// is taken by value, so the caller's copy keeps its marks.
String WithoutAmpersands(String S) { return S.remove(QLatin1Char('&')); }

// Translates the control's state set into the Win32 ODS_ bits that the drawing code takes. Other
// members of the set are dropped here, so a new state needs its own line.
UINT ToOdsState(TOwnerDrawState S) {
    UINT R = 0;
    if (S.Contains(odSelected)) R |= ODS_SELECTED;
    if (S.Contains(odDisabled)) R |= ODS_DISABLED;
    if (S.Contains(odGrayed)) R |= ODS_GRAYED;
    if (S.Contains(odFocused)) R |= ODS_FOCUS;
    return R;
}

// Values other than right and centre fall back to left, so the result can be passed on whatever
// the field holds.
TAlignment ToAlignment(TAlignmentEx A) {
    switch (A) {
        case taxRightJustify: return taRightJustify;
        case taxCenter: return taCenter;
        default: return taLeftJustify;
    }
}

// Shared by the list and combo boxes: a negative index means that nothing is selected. With
// ShowMessage the error comes first and the focus moves afterwards, and a hidden control is not
// focused.
bool CheckSelectionOf(TWinControl* C, Integer Index, bool ShowMessage) {
    if (Index >= 0) return true;
    if (ShowMessage) {
        TMessagesEnabledScope Scope(true);
        ShowError(msgFieldEmpty);
        if (C->Visible()) FocusControlSafe(C);
    }
    return false;
}

// Base drawing of the lookup boxes: caption, glyph or both by display style.
void DrawLookUpItem(TCanvas* C, TRect Rect, UINT State, TAlignment Alignment, TDisplayStyle Style,
                    const String& Text, TBitmap* Glyph) {
    // The second argument is the left inset. A row whose style calls for a glyph but has none
    // starts at 20 instead of 2; ItemDrawnWidth computes with the same numbers, so change both
    // together.
    switch (Style) {
        case dsCaption: DrawItemTextGlyph(C, 2, Rect, State, Integer(Alignment), Text, nullptr); break;
        case dsGlyph: DrawItemTextGlyph(C, Glyph ? 2 : 20, Rect, State, Integer(Alignment), String(), Glyph); break;
        case dsCaptionGlyph: DrawItemTextGlyph(C, Glyph ? 2 : 20, Rect, State, Integer(Alignment), Text, Glyph); break;
        default: break;
    }
}

// Holds a flag true for one scope and clears it on every way out, which SetFieldData relies on
// where it returns in the middle. It clears the flag instead of restoring the old value, so the
// flag has to be tested before a guard is made; a nested guard would clear it too early.
struct TGuard {
    bool& Flag;
    explicit TGuard(bool& F) : Flag(F) { Flag = true; }
    ~TGuard() { Flag = false; }
};

// What the lookup boxes share about their lookup: the attachment and the item at an index.

// The lookup's item at Index; none outside the lookup (the combo box's edit row among them).
TCustomLookUpItem* LookUpItemAt(TCustomLookUp* L, Integer Index) {
    // With 3 items, indexes 0 to 2 give an item. The edit row at index 3 and the "no selection"
    // index -1 give nullptr, which the callers turn into their own defaults.
    return L && Index >= 0 && Index < L->GetCount() ? L->GetItem(Index) : nullptr;
}

void DetachLookUp(TCustomLookUp* L, TComponent* Box) {
    if (L) L->DetachControl(Box);
}

// Current refers to the box's own lookup member and must be set before RebuildItems, which reads
// the rows through it. Attaching the same lookup again does nothing, so Reload can call this each
// time without refilling the list.
template <class TBox>
void AttachLookUp(TBox* Box, TCustomLookUp*& Current, TCustomLookUp* Value) {
    if (Current == Value) return;
    DetachLookUp(Current, Box);
    Current = Value;
    if (Value) Value->AttachControl(Box);
    Box->RebuildItems();
}

String LookUpItemIdStr(TCustomLookUp* L, Integer Index) {
    TCustomLookUpItem* I = LookUpItemAt(L, Index);
    return I ? I->GetIdStr() : String();
}

// The number returned for a missing item is a marker and no Id. SetFieldData checks the index
// against the lookup's count before it asks for an Id, so the marker is not written to a field.
Integer LookUpItemId(TCustomLookUp* L, Integer Index) {
    TCustomLookUpItem* I = LookUpItemAt(L, Index);
    return I ? I->GetId() : -2147483647;
}

// A row without an item, such as the edit row, counts as enabled. A disabled box makes all its
// rows disabled, which DrawItem has to undo for read-only boxes.
bool LookUpItemEnabled(TControl* Box, TCustomLookUp* L, Integer Index) {
    TCustomLookUpItem* I = LookUpItemAt(L, Index);
    return Box->Enabled() && (!I || I->GetEnabled());
}

// The lookup's own item height, measured on the box's canvas in its font; Height stays when it has none.
void MeasureLookUpItem(TWinControl* Box, TCanvas* C, TCustomLookUp* L, Integer Index, TDisplayStyle Style,
                       Integer& Height) {
    // Measuring can happen outside painting, so the canvas borrows the window's DC for the call.
    // The font is assigned after the handle so that text is measured in the box's font, and the
    // canvas lets go of the DC before it is released. L must not be null; both callers test it
    // first.
    HDC Dc = GetDC(Box->Handle());
    C->SetHandle(Dc);
    C->Font()->Assign(Box->Font());
    Integer Glyphs = -1, H = 0, W = Box->ClientWidth();
    L->MeasureItem(Box, C, Glyphs, H, W, Index, Style);
    C->SetHandle(nullptr);
    ReleaseDC(Box->Handle(), Dc);
    if (H > 0) Height = H;
}

}  // namespace

// ---- Base controls ----

BEGIN_CLASS(TCustomQVLabel, TCustomLabel)
END_CLASS

BEGIN_CLASS(TQVCustomListBox, TCustomListBox)
END_CLASS

bool TQVCustomListBox::CheckSelection(bool ShowMessage) { return CheckSelectionOf(this, ItemIndex(), ShowMessage); }

// F1 is used up here: the key is set to 0 after the help call, so code further along does not
// handle it a second time.
void TQVCustomListBox::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1) {
        HandleHintHelpKey(this, Key);
        Key = 0;
        return;
    }
    TCustomListBox::KeyDown(Key, Shift);
}

BEGIN_CLASS(TQVCustomComboBox, TCustomComboBox)
END_CLASS

BEGIN_MESSAGE_MAP(TQVCustomComboBox, TCustomComboBox)
    MESSAGE_HANDLER(WM_PAINT, WMPaint)
END_MESSAGE_MAP

BEGIN_CLASS(TQVComboBox, TQVCustomComboBox)
    PROPERTY("ReadOnly", &TQVComboBox::ReadOnly, &TQVComboBox::SetReadOnly) DEFAULT(false)
    PROPERTY("BorderStyle", &TQVComboBox::QVBorderStyle, &TQVComboBox::SetQVBorderStyle) DEFAULT(qbsSingle)
END_CLASS

TQVCustomComboBox::TQVCustomComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}

// The shared edit menu is given only to styles that have an edit field, and only when the box has
// no menu of its own. This waits for Loaded because the style and menu are known once the
// properties have been read.
void TQVCustomComboBox::Loaded() {
    TCustomComboBox::Loaded();
    if (!PopupMenu() && (Style() == csDropDown || Style() == csSimple)) SetPopupMenu(SharedEditPopupMenu());
}

// A read-only box is also disabled, so it takes no input; WMPaint then draws it without the greyed
// look. An existing window is recreated, while before that the value is just stored.
void TQVCustomComboBox::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    if (Value) SetEnabled(false);
    if (HandleAllocated()) RecreateWnd();
}

void TQVCustomComboBox::SetQVBorderStyle(TQVBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}

bool TQVCustomComboBox::CheckSelection(bool ShowMessage) { return CheckSelectionOf(this, ItemIndex(), ShowMessage); }

// The flag is set before the base call, so a change handler run from there already sees the box as
// modified.
void TQVCustomComboBox::Change() {
    FModified = true;
    TCustomComboBox::Change();
}

// Unlike the list box, the combo box takes F1 only when FHelpOnF1 is set; otherwise the key goes
// to the base class like any other.
void TQVCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1 && FHelpOnF1) {
        HandleHintHelpKey(this, Key);
        Key = 0;
        return;
    }
    TCustomComboBox::KeyDown(Key, Shift);
}

// Paints the whole box without the system's help. Frame3D shrinks R by the width it draws, so the
// three one-pixel rings take 3 pixels from each side: a client area of 100 x 21 leaves 94 x 15 for
// the row.
void TQVCustomComboBox::PaintReadOnly(HDC Dc) {
    TCanvas C;
    C.SetHandle(Dc);
    TRect R = ClientRect();
    if (FBorderStyle != qbsNone) {
        Frame3D(&C, R, clBtnShadow, clBtnHighlight, 1);
        Frame3D(&C, R, cl3DDkShadow, cl3DLight, 1);
        Frame3D(&C, R, Color(), Color(), 1);
    }
    C.Brush()->SetColor(Color());
    C.Font()->Assign(Font());
    C.FillRect(R);
    const Integer I = ItemIndex();
    if (I >= 0) {
        // DrawItem paints on the control's own canvas, so that canvas gets the paint DC for the
        // call and gives it up afterwards. The empty state set keeps the row free of selection and
        // focus marks.
        FCanvas->SetHandle(Dc);
        FCanvas->Font()->Assign(Font());
        FCanvas->Brush()->SetColor(Color());
        DrawItem(I, R, TOwnerDrawState());
        FCanvas->SetHandle(nullptr);
    }
    C.SetHandle(nullptr);
}

void TQVCustomComboBox::WMPaint(TMessage& M) {
    if (!FReadOnly) {
        INHERITED_MESSAGE(M);
        return;
    }
    // Shown in normal colours without a drop button, although the box is disabled.
    if (Enabled()) SetEnabled(false);
    // BeginPaint also validates the update region. Without this pair Windows would go on sending
    // WM_PAINT, since the inherited handler is skipped.
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(Handle(), &PS);
    PaintReadOnly(Dc);
    EndPaint(Handle(), &PS);
}

// ---- Lookup combo box ----

BEGIN_CLASS(TCustomLookUpComboBox, TQVCustomComboBox)
END_CLASS

TCustomLookUpComboBox::TCustomLookUpComboBox(TComponent* AOwner) : TQVCustomComboBox(AOwner) {
    // The variable owner-draw style is what makes Windows ask MeasureItem for a height per row and
    // DrawItem for its picture.
    FStyle = csOwnerDrawVariable;
}

void TCustomLookUpComboBox::SetDisplayStyle(TDisplayStyle Value) {
    if (FDisplayStyle == Value) return;
    FDisplayStyle = Value;
    Invalidate();
}

void TCustomLookUpComboBox::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

// The base class knows only the edit row, which follows the lookup's rows: with 5 rows it is index
// 5, and 0 to 4 give an empty text here. GetItemHint and GetItemGlyph use the same test.
String TCustomLookUpComboBox::GetItemText(Integer Index) {
    return Index >= GetItemCount() ? WithoutAmpersands(LoadStr(msgEditRow)) : String();
}

String TCustomLookUpComboBox::GetItemHint(Integer Index) {
    return Index >= GetItemCount() ? LoadStr(msgEditRowHint) : String();
}

TBitmap* TCustomLookUpComboBox::GetItemGlyph(Integer Index) {
    return Index >= GetItemCount() ? CommonPicture(96) : nullptr;
}

// The list's strings belong to the window, so a new or recreated window is filled from the lookup
// again.
void TCustomLookUpComboBox::CreateWnd() {
    TQVCustomComboBox::CreateWnd();
    RebuildItems();
}

// Selects the row with this text. When no row has it, a box with an edit field shows it there, and
// a list-only box remembers it in FKeptText so that Text() and DrawItem can still show it. A text
// that is found clears the kept one.
void TCustomLookUpComboBox::SelectText(const String& Text) {
    const Integer I = Items()->IndexOf(Text);
    SetItemIndex(I);
    FKeptText = I < 0 && ListOnly() ? Text : String();
    if (I < 0 && !ListOnly()) TCustomComboBox::SetText(Text);
    else if (I < 0) FText = Text;
}

// The kept text counts only while no row is selected, so a chosen row takes precedence even before
// FKeptText is cleared.
String TCustomLookUpComboBox::GetText() const {
    // The list's window knows only its items: a text none of them holds is kept here.
    if (!FKeptText.isEmpty() && ListOnly() && const_cast<TCustomLookUpComboBox*>(this)->ItemIndex() < 0)
        return FKeptText;
    return TQVCustomComboBox::GetText();
}

// The selection is carried over by text and not by index, because the lookup may have changed its
// order: "Red" at row 2 that now stands at row 0 is selected at 0. The old text must be read
// before Clear.
void TCustomLookUpComboBox::RebuildItems() {
    const Integer OldIndex = ItemIndex();
    const String Old = OldIndex >= 0 && OldIndex < Items()->Count() ? Items()->Strings(OldIndex) : Text();
    Items()->BeginUpdate();
    Items()->Clear();
    const Integer N = GetItemCount();
    for (Integer I = 0; I < N; ++I) Items()->Add(GetItemText(I));
    // The edit row has to be added last: EditRowSelected and the fallbacks for text, hint and
    // glyph recognise it by that position.
    if (GetAddEditItem()) Items()->Add(WithoutAmpersands(LoadStr(msgEditRow)));
    Items()->EndUpdate();
    SelectText(Old);
}

Integer TCustomLookUpComboBox::ItemDrawnWidth(Integer Index, TCanvas* Canvas) {
    // As DrawLookUpItem places the text: 2 pixels in, after the glyph and a gap of 2, 20 in where a
    // glyph is missing; a glyph alone where the style shows no caption.
    if (FDisplayStyle == dsGlyph) return 0;
    TBitmap* Glyph = FDisplayStyle == dsCaptionGlyph && Index < GetItemCount() ? GetItemGlyph(Index) : nullptr;
    // For a text 40 pixels wide, a 16-pixel glyph gives 2 + 16 + 2 + 40 = 60. A missing glyph in
    // the same style gives 20 + 40 = 60 too, so the captions line up; the caption style alone
    // gives 42.
    Integer Left = 2;
    if (Glyph && !Glyph->Empty()) Left += Glyph->Width() + 2;
    else if (FDisplayStyle == dsCaptionGlyph) Left = 20;
    return Left + Canvas->TextWidth(Items()->Strings(Index));
}

// The text is saved before the user can move through the list, since Change needs it to go back
// when the edit row is chosen.
void TCustomLookUpComboBox::DropDown() {
    if (GetAddEditItem()) FLastText = Text();
    TQVCustomComboBox::DropDown();
}

// With 3 rows and the edit row, Count is 4 and index 3 is the edit row. The test for a negative
// index matters for an empty list, where "nothing selected" (-1) would equal Count - 1.
bool TCustomLookUpComboBox::EditRowSelected() {
    return GetAddEditItem() && ItemIndex() >= 0 && ItemIndex() == Items()->Count() - 1;
}

// The steps below change the selection themselves, and FInChange stops such a change from running
// this method again. Handlers are told once, at the end, when the final row is in place.
void TCustomLookUpComboBox::Change() {
    if (FInChange) return;
    TGuard G(FInChange);
    FModified = true;
    if (EditRowSelected()) {
        // The earlier text is put back before the editor opens, so EditItems takes that as the
        // value to return to and not the edit row's caption.
        SelectText(FLastText);
        EditItems();
        // If the edit row is still selected, the row above it is taken: index 2 of 4. When the
        // edit row is the only one, Count - 2 is -1 and nothing is selected.
        if (EditRowSelected()) SetItemIndex(Items()->Count() - 2);
    }
    // Calls TCustomComboBox::Change below directly, because FModified was already set above; the
    // text stored here is the one to return to next time.
    FLastText = Text();
    TCustomComboBox::Change();
}

// The background is filled first, and an OnDrawItem handler then replaces the rest of the drawing,
// including the kept text.
void TCustomLookUpComboBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    C->FillRect(Rect);
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    if (Index < 0) {
        // Nothing selected: the field shows the kept text, if any.
        if (!FKeptText.isEmpty())
            DrawLookUpItem(C, Rect, ToOdsState(State), FAlignment, dsCaption, FKeptText, nullptr);
        return;
    }
    if (!IsItemEnabled(Index)) State.Include(odDisabled);
    // A read-only box is disabled, so IsItemEnabled reports its rows as disabled. Without this
    // line they would be drawn grey instead of in normal colours.
    if (FReadOnly) State.Exclude(odDisabled);
    TBitmap* Glyph = FDisplayStyle == dsCaption ? nullptr : GetItemGlyph(Index);
    DrawLookUpItem(C, Rect, ToOdsState(State), FAlignment, FDisplayStyle, GetItemText(Index), Glyph);
}

BEGIN_CLASS(TLookUpComboBox0, TCustomLookUpComboBox)
    PROPERTY("DisplayStyle", &TLookUpComboBox0::DisplayStyle, &TLookUpComboBox0::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("Alignment", &TLookUpComboBox0::Alignment, &TLookUpComboBox0::SetAlignment) DEFAULT(taLeftJustify)
    PROPERTY("ReadOnly", &TLookUpComboBox0::ReadOnly, &TLookUpComboBox0::SetReadOnly) DEFAULT(false)
END_CLASS

BEGIN_CLASS(TLookUpComboBox, TLookUpComboBox0)
    PROPERTY("LookUp", &TLookUpComboBox::LookUp, &TLookUpComboBox::SetLookUp)
END_CLASS

TLookUpComboBox0::TLookUpComboBox0(TComponent* AOwner) : TCustomLookUpComboBox(AOwner) {}

// The lookup must not keep a box that is being destroyed among its attached controls.
TLookUpComboBox0::~TLookUpComboBox0() { DetachLookUp(FLookUp, this); }

void TLookUpComboBox0::SetLookUp(TCustomLookUp* Value) { AttachLookUp(this, FLookUp, Value); }

// An index inside the lookup is answered by its item and any other by the base class, which
// supplies the edit row. The hint and the glyph are found the same way.
String TLookUpComboBox0::GetItemText(Integer Index) {
    if (TCustomLookUpItem* I = LookUpItemAt(FLookUp, Index)) return WithoutAmpersands(I->GetCaption());
    return TCustomLookUpComboBox::GetItemText(Index);
}

String TLookUpComboBox0::GetItemHint(Integer Index) {
    if (TCustomLookUpItem* I = LookUpItemAt(FLookUp, Index)) return I->GetHint();
    return TCustomLookUpComboBox::GetItemHint(Index);
}

TBitmap* TLookUpComboBox0::GetItemGlyph(Integer Index) {
    if (TCustomLookUpItem* I = LookUpItemAt(FLookUp, Index)) return I->GetGlyph();
    return TCustomLookUpComboBox::GetItemGlyph(Index);
}

String TLookUpComboBox0::GetItemIdStr(Integer Index) { return LookUpItemIdStr(FLookUp, Index); }

Integer TLookUpComboBox0::GetItemId(Integer Index) { return LookUpItemId(FLookUp, Index); }

bool TLookUpComboBox0::IsItemEnabled(Integer Index) { return LookUpItemEnabled(this, FLookUp, Index); }

// Receives the text chosen in the lookup's editor. It is only stored here; EditItems selects it
// when the editor returns.
void TLookUpComboBox0::EditorSetText(TObject*, const String& Text) { FLastText = Text; }

// FLastText serves as the return slot of the editor. It is emptied first, so a text found there
// afterwards must come from the editor: with "Red" shown, choosing "Blue" selects "Blue", and
// choosing nothing selects "Red" again. The text has to arrive before the EditItems call returns,
// as it is read right after.
void TLookUpComboBox0::EditItems() {
    if (!FLookUp) return;
    const String Remembered = Text();
    FLastText.clear();
    TSetTextEvent E;
    E.Bind(this, &TLookUpComboBox0::EditorSetText);
    FLookUp->EditItems(this, Hint(), E);
    const String Chosen = FLastText.isEmpty() ? Remembered : FLastText;
    SelectText(Chosen);
}

// A handler decides the height alone. Without a lookup, or in the designer, Height keeps the value
// it came with.
void TLookUpComboBox0::MeasureItem(Integer Index, Integer& Height) {
    if (OnMeasureItem) {
        OnMeasureItem(this, Index, Height);
        return;
    }
    if (!FLookUp || IsDesigning()) return;
    MeasureLookUpItem(this, Canvas(), FLookUp, Index, FDisplayStyle, Height);
}

void TLookUpComboBox0::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    // The index test keeps the edit row away from a lookup that draws its own items, since it has
    // no item there; the base class draws it. For rows the lookup draws, OnDrawItem is not called.
    if (FLookUp && FLookUp->DrawStyle() == ldsLookUpDraw && Index < FLookUp->GetCount()) {
        Canvas()->FillRect(Rect);
        FLookUp->DrawItem(this, Canvas(), 0, ToOdsState(State), Integer(FAlignment), Rect, 2, Index, FDisplayStyle);
        return;
    }
    TCustomLookUpComboBox::DrawItem(Index, Rect, State);
}

// ---- Lookup list box ----

BEGIN_CLASS(TCustomLookUpListBox, TQVCustomListBox)
END_CLASS

TCustomLookUpListBox::TCustomLookUpListBox(TComponent* AOwner) : TQVCustomListBox(AOwner) {
    FStyle = lbOwnerDrawVariable;
}

void TCustomLookUpListBox::SetDisplayStyle(TDisplayStyle Value) {
    if (FDisplayStyle == Value) return;
    FDisplayStyle = Value;
    Invalidate();
}

void TCustomLookUpListBox::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLookUpListBox::CreateWnd() {
    // Windows does not allow rows of varying height in a multi-column list box, so the style must
    // change before the window is created.
    if (FColumns > 0) FStyle = lbOwnerDrawFixed;
    TQVCustomListBox::CreateWnd();
    RebuildItems();
}

// As in the combo box the selection follows the text, but there is no kept text here: a row that
// has gone leaves nothing selected.
void TCustomLookUpListBox::RebuildItems() {
    const Integer OldIndex = ItemIndex();
    const String Old = OldIndex >= 0 && OldIndex < Items()->Count() ? Items()->Strings(OldIndex) : String();
    Items()->BeginUpdate();
    Items()->Clear();
    for (Integer I = 0; I < GetItemCount(); ++I) Items()->Add(GetItemText(I));
    Items()->EndUpdate();
    // An empty old text means no selection. Searching for it could select a row whose caption is
    // empty.
    SetItemIndex(Old.isEmpty() ? -1 : Items()->IndexOf(Old));
    // Row hints are used when the box has no hint of its own. Once on, the flag stays on, because
    // MouseMove writes the rows' hints into Hint() and a later rebuild would otherwise take one
    // for the box's own.
    FItemHints = Hint().isEmpty() || FItemHints;
}

// Follows the mouse with the hint of the row under it; below the last row the hint becomes empty.
// Work is done only when the text differs, so moving within one row does not restart the hint
// window.
void TCustomLookUpListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TQVCustomListBox::MouseMove(Shift, X, Y);
    if (!FItemHints) return;
    const Integer I = ItemAtPos(TPoint(X, Y), true);
    const String H = I >= 0 ? GetItemHint(I) : String();
    if (H != Hint()) {
        if (Application) Application->CancelHint();
        SetHint(H);
        if (Application && !H.isEmpty()) Application->ActivateHint(ClientToScreen(TPoint(X, Y)));
    }
}

void TCustomLookUpListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    C->FillRect(Rect);
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    if (!IsItemEnabled(Index)) State.Include(odDisabled);
    TBitmap* Glyph = FDisplayStyle == dsCaption ? nullptr : GetItemGlyph(Index);
    DrawLookUpItem(C, Rect, ToOdsState(State), FAlignment, FDisplayStyle, GetItemText(Index), Glyph);
}

BEGIN_CLASS(TLookUpListBox0, TCustomLookUpListBox)
    PROPERTY("DisplayStyle", &TLookUpListBox0::DisplayStyle, &TLookUpListBox0::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("Alignment", &TLookUpListBox0::Alignment, &TLookUpListBox0::SetAlignment) DEFAULT(taLeftJustify)
END_CLASS

BEGIN_CLASS(TLookUpListBox, TLookUpListBox0)
    PROPERTY("LookUp", &TLookUpListBox::LookUp, &TLookUpListBox::SetLookUp)
END_CLASS

TLookUpListBox0::TLookUpListBox0(TComponent* AOwner) : TCustomLookUpListBox(AOwner) {}

TLookUpListBox0::~TLookUpListBox0() { DetachLookUp(FLookUp, this); }

void TLookUpListBox0::SetLookUp(TCustomLookUp* Value) { AttachLookUp(this, FLookUp, Value); }

// A list box has no edit row, so an index without an item simply has an empty text.
String TLookUpListBox0::GetItemText(Integer Index) {
    if (TCustomLookUpItem* I = LookUpItemAt(FLookUp, Index)) return WithoutAmpersands(I->GetCaption());
    return String();
}

String TLookUpListBox0::GetItemHint(Integer Index) {
    if (TCustomLookUpItem* I = LookUpItemAt(FLookUp, Index)) return I->GetHint();
    return String();
}

TBitmap* TLookUpListBox0::GetItemGlyph(Integer Index) {
    if (TCustomLookUpItem* I = LookUpItemAt(FLookUp, Index)) return I->GetGlyph();
    return nullptr;
}

String TLookUpListBox0::GetItemIdStr(Integer Index) { return LookUpItemIdStr(FLookUp, Index); }

Integer TLookUpListBox0::GetItemId(Integer Index) { return LookUpItemId(FLookUp, Index); }

bool TLookUpListBox0::IsItemEnabled(Integer Index) { return LookUpItemEnabled(this, FLookUp, Index); }

void TLookUpListBox0::MeasureItem(Integer Index, Integer& Height) {
    if (OnMeasureItem) {
        OnMeasureItem(this, Index, Height);
        return;
    }
    // Measuring needs the window's DC, so without a handle the height is left alone.
    if (!FLookUp || IsDesigning() || !HandleAllocated()) return;
    MeasureLookUpItem(this, Canvas(), FLookUp, Index, FDisplayStyle, Height);
}

void TLookUpListBox0::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    // No index test is needed as in the combo box, because the rows here come from the lookup
    // without an edit row after them.
    if (FLookUp && FLookUp->DrawStyle() == ldsLookUpDraw) {
        Canvas()->FillRect(Rect);
        FLookUp->DrawItem(this, Canvas(), 0, ToOdsState(State), Integer(FAlignment), Rect, 2, Index, FDisplayStyle);
        return;
    }
    TCustomLookUpListBox::DrawItem(Index, Rect, State);
}

// ---- Field-bound boxes ----

namespace {

// The old field is released before the new one is attached, and B.Field is set before Reload reads
// it. With a null Value, Reload returns at once and the box goes on showing what it showed.
template <class TBox>
void BindField(TBox* Box, TBoundBoxState& B, TQVField* Value) {
    if (B.Field == Value) return;
    if (B.Field) B.Field->DetachControl(Box);
    B.Field = Value;
    if (Value) Value->AttachControl(Box);
    Box->Reload();
}

// The field's display style and colours, and its alignment, as the box's flags ask.
template <class TBox>
void ApplyFieldLook(TBox* Box, const TBoundBoxState& B) {
    // A field without a colour of its own brings back the window colours, so nothing remains of a
    // field bound earlier. B.Field must be set; the callers check it.
    if (B.FieldDisplayStyle) {
        Box->SetDisplayStyle(B.Field->DisplayStyle());
        Box->SetColor(B.Field->BackGroundColor() != clFieldNone ? NearestScreenColor(B.Field->BackGroundColor())
                                                                : clWindow);
        Box->Font()->SetColor(B.Field->FontColor() != clFieldNone ? NearestScreenColor(B.Field->FontColor())
                                                                  : clWindowText);
    }
    if (B.FieldAlignment) Box->SetAlignment(ToAlignment(B.Field->Alignment()));
}

// What a refresh showed; SetFieldData writes only when the user changed it.
template <class TBox>
void MarkShown(TBox* Box, TBoundBoxState& B) {
    B.ShownIndex = Box->ItemIndex();
    B.ShownText = Box->Text();
}

template <class TBox>
bool ChangedByUser(TBox* Box, const TBoundBoxState& B) {
    // Both parts are compared because each can change alone: typing can alter the text while the
    // index stays -1, and two rows with the same caption differ only by index.
    return Box->ItemIndex() != B.ShownIndex || Box->Text() != B.ShownText;
}

// A value the box cannot show (an Id or index not in its list, a text no item holds) passes the check
// of a required field while the user leaves it as it is.
template <class TBox>
bool FieldCheckOf(TBox* Box, const TBoundBoxState& B, bool ShowErrMsg) {
    // A field that is not required passes at once. An empty required field fails as long as no row
    // is selected, even if the user never touched the box.
    if (!B.Field || !B.Field->Required()) return true;
    if (!ChangedByUser(Box, B) && !B.Field->IsEmpty()) return true;
    return Box->CheckSelection(ShowErrMsg);
}

// The value of an index-valued field as an item index: only 0 .. Count - 1 selects (the empty integer
// and other negative values select nothing).
Integer FieldIndex(TQVField* F, Integer Count) {
    // In a list of 5 rows, 4 selects the last row, while 5 and -3 both give -1.
    const Integer V = F->GetAsVariant().AsInteger();
    return V >= 0 && V < Count ? V : -1;
}

}  // namespace

// Expands to the properties that the bound boxes share; C must be a class that has all the
// accessors named here.
#define BOUND_BOX_PROPERTIES(C)                                                                              \
    PROPERTY("QVField", &C::QVField, &C::SetQVField)                                                        \
    PROPERTY("SetFieldDataOnExit", &C::SetFieldDataOnExit, &C::SetSetFieldDataOnExit) DEFAULT(false)         \
    PROPERTY("SetFieldDataOnSelChange", &C::SetFieldDataOnSelChange, &C::SetSetFieldDataOnSelChange) DEFAULT(false)

BEGIN_CLASS(TQVDBComboBox, TQVCustomComboBox)
    BOUND_BOX_PROPERTIES(TQVDBComboBox)
END_CLASS

TQVDBComboBox::TQVDBComboBox(TComponent* AOwner) : TQVCustomComboBox(AOwner) {}

// Detaching keeps the field from notifying a box that no longer exists.
TQVDBComboBox::~TQVDBComboBox() {
    if (B.Field) B.Field->DetachControl(this);
}

void TQVDBComboBox::SetQVField(TQVField* Value) { BindField(this, B, Value); }

// Returns at once while SetFieldData is writing, since the field's notification would otherwise
// replace what the user has just entered.
void TQVDBComboBox::Reload() {
    if (B.Updating || !B.Field) return;
    const Integer OldIndex = ItemIndex();
    const String OldText = Text();
    // In text mode trailing blanks are cut off for display: "AB  " is shown as "AB". In the other
    // modes the value is a row index, and without a valid row the edit text must be cleared as
    // well.
    if (B.Field->ValueMode() == vmDefault) {
        String T = B.Field->DisplayText();
        while (T.endsWith(QLatin1Char(' '))) T.chop(1);
        SetText(T);
    } else {
        const Integer I = FieldIndex(B.Field, Items()->Count());
        SetItemIndex(I);
        if (I < 0) SetText(String());
    }
    // The record is taken after trimming, so the cut blanks do not count as a user's change and
    // the field keeps its stored text.
    MarkShown(this, B);
    ApplyFieldSettings();
    // The handler runs last, and only if the refresh altered what the box shows.
    if (ItemIndex() != OldIndex || Text() != OldText) OnChange(this);
}

bool TQVDBComboBox::FieldCheck(bool ShowErrMsg) { return FieldCheckOf(this, B, ShowErrMsg); }

void TQVDBComboBox::ApplyFieldSettings() {
    if (B.Updating || !B.Field) return;
    ApplyFieldBasics(this, B.Field);
    SetMaxLength(B.Field->MaxLength());
    if (B.Field->BackGroundColor() != clFieldNone) SetColor(NearestScreenColor(B.Field->BackGroundColor()));
}

// Writes the text in text mode and the row index otherwise; no selected row empties the field. The
// guard ends before MarkShown, which makes the written state the new starting point, so a second
// call writes nothing.
void TQVDBComboBox::SetFieldData() {
    if (!B.Field || B.Updating || !ChangedByUser(this, B)) return;
    {
        TGuard G(B.Updating);
        if (B.Field->ValueMode() == vmDefault) B.Field->SetText(Text());
        else if (ItemIndex() < 0) B.Field->SetText(String());
        else B.Field->SetAsVariant(TValue(ItemIndex()));
    }
    MarkShown(this, B);
}

void TQVDBComboBox::DoExit() {
    if (B.Field && B.OnExit && !FocusGoesToCancel()) {
        // Typed text has to be turned into a row first, because these modes store an index. A text
        // that is not in the list gives -1, and SetFieldData then empties the field.
        if (B.Field->ValueMode() != vmDefault) SetItemIndex(Items()->IndexOf(Text()));
        SetFieldData();
    }
    TQVCustomComboBox::DoExit();
}

void TQVDBComboBox::Select() {
    TQVCustomComboBox::Select();
    if (B.Field && B.OnSelChange) SetFieldData();
}

#define FIELD_LOOK_PROPERTIES(C)                                                                \
    PROPERTY("FieldAlignment", &C::FieldAlignment, &C::SetFieldAlignment) DEFAULT(true)          \
    PROPERTY("FieldDisplayStyle", &C::FieldDisplayStyle, &C::SetFieldDisplayStyle) DEFAULT(true)

BEGIN_CLASS(TQVDBLookUpComboBox, TLookUpComboBox0)
    BOUND_BOX_PROPERTIES(TQVDBLookUpComboBox)
    FIELD_LOOK_PROPERTIES(TQVDBLookUpComboBox)
END_CLASS

TQVDBLookUpComboBox::TQVDBLookUpComboBox(TComponent* AOwner) : TLookUpComboBox0(AOwner) {}

TQVDBLookUpComboBox::~TQVDBLookUpComboBox() {
    if (B.Field) B.Field->DetachControl(this);
}

void TQVDBLookUpComboBox::SetQVField(TQVField* Value) { BindField(this, B, Value); }

void TQVDBLookUpComboBox::Reload() {
    if (B.Updating || !B.Field) return;
    const Integer OldIndex = ItemIndex();
    // The lookup comes first, because the index or Id below is resolved against its rows.
    SetLookUp(B.Field->LookUp());
    const TValueMode Mode = B.Field->ValueMode();
    if (Mode == vmItemIndex || Mode == vmItemId) {
        if (FLookUp) {
            const Integer V = B.Field->GetAsVariant().AsInteger();
            // With Ids 10, 20 and 30, the value 30 selects row 2. The limit in the next line is
            // the lookup's count and not the list's, so a stored index of 3 selects nothing
            // instead of the edit row.
            const Integer I = Mode == vmItemIndex ? V : FLookUp->IndexOfId(V);
            SetItemIndex(I >= 0 && I < FLookUp->GetCount() ? I : -1);
        } else {
            // Without a lookup there are no Ids to search, so the value is taken as an index in
            // both modes.
            SetItemIndex(FieldIndex(B.Field, Items()->Count()));
        }
    } else {
        SelectText(B.Field->Text());
    }
    // Attaching a lookup rebuilds the rows and may leave the previous text as the kept one. It
    // must go before Text() is read below, or a field with no matching row would show an old
    // caption.
    if (Mode != vmDefault) FKeptText.clear();
    FLastText = Text();  // what choosing the edit row comes back to
    MarkShown(this, B);
    ApplyFieldSettings();
    if (ItemIndex() != OldIndex) OnChange(this);
}

bool TQVDBLookUpComboBox::FieldCheck(bool ShowErrMsg) { return FieldCheckOf(this, B, ShowErrMsg); }

void TQVDBLookUpComboBox::ApplyFieldSettings() {
    if (B.Updating || !B.Field) return;
    ApplyFieldBasics(this, B.Field);
    SetMaxLength(B.Field->MaxLength());
    // The member is set directly, which avoids the window recreation in SetReadOnly. Enabled is
    // worked out from both settings of the field, so a field that stops being read-only enables
    // the box again.
    FReadOnly = B.Field->ReadOnly();
    SetEnabled(B.Field->Enabled() && !B.Field->ReadOnly());
    ApplyFieldLook(this, B);
}

// Turning the flag on takes the field's alignment at once; turning it off leaves the current one
// in place. SetFieldDisplayStyle works the same way.
void TQVDBLookUpComboBox::SetFieldAlignment(bool Value) {
    B.FieldAlignment = Value;
    if (Value && B.Field) SetAlignment(ToAlignment(B.Field->Alignment()));
}

void TQVDBLookUpComboBox::SetFieldDisplayStyle(bool Value) {
    B.FieldDisplayStyle = Value;
    if (Value && B.Field) SetDisplayStyle(B.Field->DisplayStyle());
}

void TQVDBLookUpComboBox::SetFieldData() {
    // The edit row is no value: it only opens the lookup's editor.
    if (!B.Field || B.Updating || EditRowSelected() || !ChangedByUser(this, B)) return;
    {
        TGuard G(B.Updating);
        const TValueMode Mode = B.Field->ValueMode();
        const Integer I = ItemIndex();
        // Text mode comes first because its text is valid without a selected row; in the other
        // modes no row empties the field. An index past the lookup's rows leaves without writing
        // or recording. In Id mode the row's Id is stored: row 2 of Ids 10, 20 and 30 writes 30.
        if (Mode == vmDefault) B.Field->SetText(Text());
        else if (I < 0) B.Field->SetText(String());
        else if (!FLookUp) B.Field->SetAsVariant(TValue(I));
        else if (I >= FLookUp->GetCount()) return;
        else if (Mode == vmItemIndex) B.Field->SetAsVariant(TValue(I));
        else B.Field->SetAsVariant(TValue(GetItemId(I)));
    }
    MarkShown(this, B);
}

// A row without a glyph of its own shows the field's glyph.
TBitmap* TQVDBLookUpComboBox::GetItemGlyph(Integer Index) {
    TBitmap* G = TLookUpComboBox0::GetItemGlyph(Index);
    if (!G && B.Field) G = B.Field->GetGlyph();
    return G;
}

void TQVDBLookUpComboBox::DoExit() {
    // Nothing is written when the focus goes to a cancel button. Otherwise the field gets its
    // value before the base class runs its exit handling.
    if (B.Field && B.OnExit && !FocusGoesToCancel()) {
        if (B.Field->ValueMode() != vmDefault) SetItemIndex(Items()->IndexOf(Text()));
        SetFieldData();
    }
    TLookUpComboBox0::DoExit();
}

void TQVDBLookUpComboBox::Select() {
    // This must be read before the base call, which can replace the edit row by the row chosen in
    // the editor. For an ordinary row the field is written first, so handlers run by the base call
    // find the new value in it.
    const bool EditRow = EditRowSelected();
    if (B.Field && B.OnSelChange && !IsDesigning() && !EditRow) SetFieldData();
    TLookUpComboBox0::Select();
    // The edit row ran the lookup's editor: the row it left chosen is the user's choice.
    if (B.Field && B.OnSelChange && !IsDesigning() && EditRow) SetFieldData();
}

void TQVDBLookUpComboBox::DropDown() {
    if (B.Field && B.Field->OnPullDown) {
        // Windows announces the drop-down before the list is visible, so the message that closes
        // it is posted and takes effect after the list has opened. When PullDown returns false,
        // the normal list is used.
        if (B.Field->PullDown(this, Text(), Left(), Top(), Width(), Height(), TSetTextEvent())) {
            // The field's own chooser replaces the list, which closes at once.
            PostMessage(Handle(), WM_CANCELMODE, 0, 0);
            return;
        }
    }
    TLookUpComboBox0::DropDown();
}

BEGIN_CLASS(TQVDBListBox, TQVCustomListBox)
    BOUND_BOX_PROPERTIES(TQVDBListBox)
END_CLASS

TQVDBListBox::TQVDBListBox(TComponent* AOwner) : TQVCustomListBox(AOwner) {}

TQVDBListBox::~TQVDBListBox() {
    if (B.Field) B.Field->DetachControl(this);
}

void TQVDBListBox::SetQVField(TQVField* Value) { BindField(this, B, Value); }

// A text that no row holds selects nothing. MarkShown records that state, so the field keeps its
// text until the user picks a row.
void TQVDBListBox::Reload() {
    if (B.Updating || !B.Field) return;
    if (B.Field->ValueMode() == vmDefault) SetItemIndex(Items()->IndexOf(B.Field->Text()));
    else SetItemIndex(FieldIndex(B.Field, Items()->Count()));
    MarkShown(this, B);
    ApplyFieldSettings();
}

bool TQVDBListBox::FieldCheck(bool ShowErrMsg) { return FieldCheckOf(this, B, ShowErrMsg); }

void TQVDBListBox::ApplyFieldSettings() {
    if (B.Updating || !B.Field) return;
    ApplyFieldBasics(this, B.Field);
    if (B.Field->BackGroundColor() != clFieldNone) SetColor(NearestScreenColor(B.Field->BackGroundColor()));
}

void TQVDBListBox::SetFieldData() {
    if (!B.Field || B.Updating || !ChangedByUser(this, B)) return;
    {
        TGuard G(B.Updating);
        const Integer I = ItemIndex();
        // The missing selection is tested before the mode, unlike in the combo box: a list box has
        // no typed text that could be written without a row.
        if (I < 0) B.Field->SetText(String());
        else if (B.Field->ValueMode() == vmDefault) B.Field->SetText(Items()->Strings(I));
        else B.Field->SetAsVariant(TValue(I));
    }
    MarkShown(this, B);
}

void TQVDBListBox::DoExit() {
    if (B.Field && B.OnExit && !FocusGoesToCancel()) SetFieldData();
    TQVCustomListBox::DoExit();
}

// The base call comes first, so a click handler run there still finds the old value in the field.
void TQVDBListBox::Click() {
    TQVCustomListBox::Click();
    if (B.Field && B.OnSelChange) SetFieldData();
}

BEGIN_CLASS(TQVDBLookUpListBox, TLookUpListBox0)
    BOUND_BOX_PROPERTIES(TQVDBLookUpListBox)
    FIELD_LOOK_PROPERTIES(TQVDBLookUpListBox)
END_CLASS

TQVDBLookUpListBox::TQVDBLookUpListBox(TComponent* AOwner) : TLookUpListBox0(AOwner) {}

TQVDBLookUpListBox::~TQVDBLookUpListBox() {
    if (B.Field) B.Field->DetachControl(this);
}

void TQVDBLookUpListBox::SetQVField(TQVField* Value) { BindField(this, B, Value); }

void TQVDBLookUpListBox::Reload() {
    if (B.Updating || !B.Field) return;
    SetLookUp(B.Field->LookUp());
    const TValueMode Mode = B.Field->ValueMode();
    // Index and Id values go through the lookup when there is one. Without it the next branch
    // reads the value as a plain row index, and text mode searches the captions.
    if ((Mode == vmItemIndex || Mode == vmItemId) && FLookUp) {
        const Integer V = B.Field->GetAsVariant().AsInteger();
        const Integer I = Mode == vmItemIndex ? V : FLookUp->IndexOfId(V);
        SetItemIndex(I >= 0 && I < FLookUp->GetCount() ? I : -1);
    } else if (Mode != vmDefault) {
        SetItemIndex(FieldIndex(B.Field, Items()->Count()));
    } else {
        SetItemIndex(Items()->IndexOf(B.Field->Text()));
    }
    MarkShown(this, B);
    ApplyFieldSettings();
}

bool TQVDBLookUpListBox::FieldCheck(bool ShowErrMsg) { return FieldCheckOf(this, B, ShowErrMsg); }

// There is no length limit to apply as in the combo box, since nothing can be typed here.
void TQVDBLookUpListBox::ApplyFieldSettings() {
    if (B.Updating || !B.Field) return;
    ApplyFieldBasics(this, B.Field);
    ApplyFieldLook(this, B);
}

void TQVDBLookUpListBox::SetFieldAlignment(bool Value) {
    B.FieldAlignment = Value;
    if (Value && B.Field) SetAlignment(ToAlignment(B.Field->Alignment()));
}

void TQVDBLookUpListBox::SetFieldDisplayStyle(bool Value) {
    B.FieldDisplayStyle = Value;
    if (Value && B.Field) SetDisplayStyle(B.Field->DisplayStyle());
}

void TQVDBLookUpListBox::SetFieldData() {
    if (!B.Field || B.Updating || !ChangedByUser(this, B)) return;
    {
        TGuard G(B.Updating);
        const Integer I = ItemIndex();
        const TValueMode Mode = B.Field->ValueMode();
        // The same choice of value as in the lookup combo box, but text mode also needs a selected
        // row. The early return for an index past the lookup's rows still clears Updating, through
        // the guard.
        if (I < 0) B.Field->SetText(String());
        else if (Mode == vmDefault) B.Field->SetText(Items()->Strings(I));
        else if (!FLookUp) B.Field->SetAsVariant(TValue(I));
        else if (I >= FLookUp->GetCount()) return;
        else if (Mode == vmItemIndex) B.Field->SetAsVariant(TValue(I));
        else B.Field->SetAsVariant(TValue(GetItemId(I)));
    }
    MarkShown(this, B);
}

void TQVDBLookUpListBox::DoExit() {
    if (B.Field && B.OnExit && !FocusGoesToCancel()) SetFieldData();
    TLookUpListBox0::DoExit();
}

void TQVDBLookUpListBox::Click() {
    TLookUpListBox0::Click();
    // In the designer a click selects a row without writing to the field.
    if (B.Field && B.OnSelChange && !IsDesigning()) SetFieldData();
}
