/*
 * Builds list and combo boxes in layers, each adding one source of content. The lower layers ask
 * virtual getters for item count, text, glyph and id; the middle classes answer those getters from
 * a lookup object, and the bound classes add a field that supplies and receives the value. A
 * lookup change comes in through LookUpItemsChanged and leads to RebuildItems, while a field
 * change comes in through FieldUpdate and leads to a reload or a new application of the field's
 * settings. The user's choice goes the other way, through SetFieldData. When a lookup or field
 * goes away, its drop callback passes null to the ordinary setter, so those setters have to accept
 * null.
 */
#pragma once
// Base list controls (help on F1, a required-selection check; the combo box's read-only look) and the
// combo and list boxes that show a lookup: item strings rebuilt from the lookup, items drawn by the
// lookup's display style or by the lookup itself, and the combo box's edit row "Edytuj". Their
// field-bound forms (TQVDBComboBox, TQVDBLookUpComboBox, TQVDBListBox, TQVDBLookUpListBox) follow.
#include "components/Fields.h"
#include "components/LookUps.h"
#include "platform/controls/StdCtrls.h"

ENUM(TQVBorderStyle, qbsNone, qbsSingle, qbsFlat)

constexpr Integer msgEditRowHint = 10307;  // "Edytuj|Dodawanie i usuwanie elementów listy."
constexpr Integer msgEditRow = 10308;      // "Edytuj"
constexpr Integer msgFieldEmpty = 20041;   // "Pole nie może pozostać puste."

class TCustomQVLabel : public TCustomLabel {
    DECLARE_CLASS(TCustomQVLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
};

class TQVCustomListBox : public TCustomListBox {
    DECLARE_CLASS(TQVCustomListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
    // True when an item is selected; else with ShowMessage the "empty field" box and the focus.
    bool CheckSelection(bool ShowMessage);

protected:
    // Key comes by reference, so an override can change or clear it before the caller goes on with
    // it.
    void KeyDown(Word& Key, TShiftState Shift) override;
};

class TQVCustomComboBox : public TCustomComboBox {
    DECLARE_CLASS(TQVCustomComboBox, TCustomComboBox)
    DECLARE_MESSAGE_MAP
public:
    explicit TQVCustomComboBox(TComponent* AOwner);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TQVBorderStyle QVBorderStyle() const { return FBorderStyle; }
    void SetQVBorderStyle(TQVBorderStyle Value);
    bool Modified() const { return FModified; }
    // A plain store: it raises no event and does not repaint, unlike a setter that acts on the
    // control, so callers may reset the mark at any time.
    void SetModified(bool Value) { FModified = Value; }
    bool HelpOnF1() const { return FHelpOnF1; }
    void SetHelpOnF1(bool Value) { FHelpOnF1 = Value; }
    bool CheckSelection(bool ShowMessage);

protected:
    void Change() override;
    // An editable box without a popup menu takes the shared edit menu.
    void Loaded() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMPaint(TMessage& M);
    void PaintReadOnly(HDC Dc);

    bool FReadOnly = false;
    TQVBorderStyle FBorderStyle = qbsSingle;
    bool FModified = false;
    // On from the start, so a box that must leave F1 alone has to be switched off explicitly. The
    // list box above has no such switch.
    bool FHelpOnF1 = true;
};

class TQVComboBox : public TQVCustomComboBox {
    DECLARE_CLASS(TQVComboBox, TQVCustomComboBox)
public:
    using TQVCustomComboBox::TQVCustomComboBox;
};

// ---- Lookup combo box ----

class TCustomLookUpComboBox : public TQVCustomComboBox {
    DECLARE_CLASS(TCustomLookUpComboBox, TQVCustomComboBox)
public:
    // This layer knows no lookup. It works through the virtual getters below, whose defaults
    // describe an empty list, so a derived class decides where the items come from by overriding
    // them.
    explicit TCustomLookUpComboBox(TComponent* AOwner);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    // Ignores its value, and the getter below answers false, so at this level there is no edit
    // row. TLookUpComboBox0 overrides the getter alone and reads the setting from its lookup;
    // there the row is switched at the lookup, not through this call.
    virtual void SetAddEditItem(bool Value) { (void)Value; }
    virtual bool GetAddEditItem() { return false; }
    virtual Integer GetItemCount() { return 0; }
    virtual String GetItemText(Integer Index);
    virtual String GetItemHint(Integer Index);
    virtual TBitmap* GetItemGlyph(Integer Index);
    virtual String GetItemIdStr(Integer Index) { (void)Index; return String(); }
    // Every index gets the same number, one above the smallest 32-bit integer. Rows cannot be told
    // apart by it, and 0 or -1 stay distinct from it.
    virtual Integer GetItemId(Integer Index) { (void)Index; return -2147483647; }
    // Without an override no item has a state of its own: all of them follow the control's
    // Enabled.
    virtual bool IsItemEnabled(Integer Index) { (void)Index; return Enabled(); }
    virtual void EditItems() {}

    // Item strings from the lookup (and the edit row); the text stays and selects its item.
    void RebuildItems();
    // Returns a reference to the member, not a copy. Code that needs the old text after a change
    // of the box has to copy it first.
    const String& LastText() const { return FLastText; }

protected:
    void CreateWnd() override;
    void DropDown() override;
    void Change() override;
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    Integer ItemDrawnWidth(Integer Index, TCanvas* Canvas) override;
    String GetText() const override;
    // Whether the edit row is there and selected.
    bool EditRowSelected();
    // Shows Text and selects the string equal to it (none when absent).
    void SelectText(const String& Text);
    // Whether the box is a list only (no edit of its own that could keep a text).
    bool ListOnly() const { return FStyle != csDropDown && FStyle != csSimple; }

    TDisplayStyle FDisplayStyle = dsCaption;
    TAlignment FAlignment = taLeftJustify;
    String FLastText;
    // A text no item holds, kept by a list-only box while nothing is selected.
    String FKeptText;
    bool FInChange = false;
};

// Both a control and a client of the lookup: the getters draw on FLookUp, and the two LookUp...
// callbacks bring news from it. The inline getters test FLookUp first, since a box without a
// lookup is a normal state.
class TLookUpComboBox0 : public TCustomLookUpComboBox, public TLookUpClient {
    DECLARE_CLASS(TLookUpComboBox0, TCustomLookUpComboBox)
public:
    explicit TLookUpComboBox0(TComponent* AOwner);
    ~TLookUpComboBox0() override;
    TCustomLookUp* LookUp() const { return FLookUp; }
    // Virtual, and also the path LookUpDropped takes, so an override in a derived class sees the
    // loss of a lookup as a call with null.
    virtual void SetLookUp(TCustomLookUp* Value);

    bool GetAddEditItem() override { return FLookUp && FLookUp->AddEditItem(); }
    // Passes the lookup's count on as it is; nothing is added here for the edit row. With no
    // lookup the count is 0.
    Integer GetItemCount() override { return FLookUp ? FLookUp->GetCount() : 0; }
    String GetItemText(Integer Index) override;
    String GetItemHint(Integer Index) override;
    TBitmap* GetItemGlyph(Integer Index) override;
    String GetItemIdStr(Integer Index) override;
    Integer GetItemId(Integer Index) override;
    bool IsItemEnabled(Integer Index) override;
    void EditItems() override;

    // The parameter is ignored because the box holds a single lookup. The whole list is rebuilt
    // whatever the change was, and RebuildItems takes care of keeping the text.
    void LookUpItemsChanged(TCustomLookUp* LookUp) override { (void)LookUp; RebuildItems(); }
    void LookUpDropped(TCustomLookUp* LookUp) override { (void)LookUp; SetLookUp(nullptr); }

protected:
    // Height is a reference, so the value left in it is the result for that row.
    void MeasureItem(Integer Index, Integer& Height) override;
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    void EditorSetText(TObject* Sender, const String& Text);
    // Null until a lookup is set; code that uses it directly needs the same test as the inline
    // getters above.
    TCustomLookUp* FLookUp = nullptr;
};

// Adds nothing but its own class name. The field-bound lookup combo derives from TLookUpComboBox0
// instead, so a cast or class test for TLookUpComboBox does not match it.
class TLookUpComboBox : public TLookUpComboBox0 {
    DECLARE_CLASS(TLookUpComboBox, TLookUpComboBox0)
public:
    using TLookUpComboBox0::TLookUpComboBox0;
};

// ---- Lookup list box ----

class TCustomLookUpListBox : public TQVCustomListBox {
    DECLARE_CLASS(TCustomLookUpListBox, TQVCustomListBox)
public:
    // The list counterpart of TCustomLookUpComboBox, with the same getter scheme but without an
    // edit row or any kept text, as a list box has no edit part.
    explicit TCustomLookUpListBox(TComponent* AOwner);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    virtual Integer GetItemCount() { return 0; }
    virtual String GetItemText(Integer Index) { (void)Index; return String(); }
    virtual String GetItemHint(Integer Index) { (void)Index; return String(); }
    // Null is the default answer, so code that draws a glyph must be ready for a row without one.
    virtual TBitmap* GetItemGlyph(Integer Index) { (void)Index; return nullptr; }
    virtual String GetItemIdStr(Integer Index) { (void)Index; return String(); }
    virtual Integer GetItemId(Integer Index) { (void)Index; return -2147483647; }
    virtual bool IsItemEnabled(Integer Index) { (void)Index; return Enabled(); }
    void RebuildItems();
    // There is no public setter: the flag starts false, and only this class or a derived one can
    // turn it on.
    bool ItemHints() const { return FItemHints; }

protected:
    void CreateWnd() override;
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

    TDisplayStyle FDisplayStyle = dsCaption;
    TAlignment FAlignment = taLeftJustify;
    bool FItemHints = false;
};

// Repeats the scheme of TLookUpComboBox0 for a list box. The two share no lookup code beyond the
// TLookUpClient interface, so a change in how one treats its lookup usually has to be made in the
// other too.
class TLookUpListBox0 : public TCustomLookUpListBox, public TLookUpClient {
    DECLARE_CLASS(TLookUpListBox0, TCustomLookUpListBox)
public:
    explicit TLookUpListBox0(TComponent* AOwner);
    ~TLookUpListBox0() override;
    TCustomLookUp* LookUp() const { return FLookUp; }
    virtual void SetLookUp(TCustomLookUp* Value);

    Integer GetItemCount() override { return FLookUp ? FLookUp->GetCount() : 0; }
    String GetItemText(Integer Index) override;
    String GetItemHint(Integer Index) override;
    TBitmap* GetItemGlyph(Integer Index) override;
    String GetItemIdStr(Integer Index) override;
    Integer GetItemId(Integer Index) override;
    bool IsItemEnabled(Integer Index) override;

    void LookUpItemsChanged(TCustomLookUp* LookUp) override { (void)LookUp; RebuildItems(); }
    // Goes through the virtual setter rather than clearing FLookUp directly, so a dropped lookup
    // takes the same route as an ordinary change.
    void LookUpDropped(TCustomLookUp* LookUp) override { (void)LookUp; SetLookUp(nullptr); }

protected:
    void MeasureItem(Integer Index, Integer& Height) override;
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    TCustomLookUp* FLookUp = nullptr;
};

class TLookUpListBox : public TLookUpListBox0 {
    DECLARE_CLASS(TLookUpListBox, TLookUpListBox0)
public:
    using TLookUpListBox0::TLookUpListBox0;
};

// ---- Field-bound boxes ----

// What every bound box shares: the field, the write-back moments, the updating guard, and what the
// last refresh showed (a box the user did not change writes nothing back).
struct TBoundBoxState {
    // Null means the box is unbound. The struct has no destructor and does not release the field.
    TQVField* Field = nullptr;
    bool Updating = false;
    // Both moments are off at first, so leaving the box or picking an item is not set to write
    // until one is turned on. FieldWriteBack calls SetFieldData without testing either flag.
    bool OnExit = false;
    bool OnSelChange = false;
    // -1 is the usual index for no selection. The text is kept beside it because the index alone
    // can miss an edit: in an editable combo box, typing one unlisted text over another leaves the
    // index at -1 before and after.
    Integer ShownIndex = -1;
    String ShownText;
    // The lookup boxes take their alignment, respectively display style and colours, from the field.
    bool FieldAlignment = true;
    bool FieldDisplayStyle = true;
};

// Bound to a field but not to a lookup. The four bound classes repeat the same set of methods,
// sharing just TBoundBoxState and the TFieldControlLink interface, so a change of behaviour here
// has to be carried to the others by hand.
class TQVDBComboBox : public TQVCustomComboBox, public TFieldControlLink {
    DECLARE_CLASS(TQVDBComboBox, TQVCustomComboBox)
public:
    explicit TQVDBComboBox(TComponent* AOwner);
    ~TQVDBComboBox() override;
    TQVField* QVField() const { return B.Field; }
    // Null unbinds the box; FieldDropped relies on that.
    void SetQVField(TQVField* Value);
    // Mind the names: SetFieldDataOnExit() only reads the flag, SetSetFieldDataOnExit changes it,
    // and SetFieldData() is the call that writes to the field. The OnSelChange pair follows the
    // same pattern.
    bool SetFieldDataOnExit() const { return B.OnExit; }
    void SetSetFieldDataOnExit(bool V) { B.OnExit = V; }
    bool SetFieldDataOnSelChange() const { return B.OnSelChange; }
    void SetSetFieldDataOnSelChange(bool V) { B.OnSelChange = V; }
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();

    // Calls one or the other, not both: on a full update Reload runs only if ApplyFieldSettings
    // calls it itself.
    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    // A constant answer, given even while no field is bound, so FieldCheck can be reached with
    // B.Field null.
    bool FieldValidates() const override { return true; }
    bool FieldCheck(bool ShowErrMsg) override;
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    void DoExit() override;
    // Picking an item is caught here rather than in Change, which in an editable box also comes
    // with typing.
    void Select() override;

private:
    TBoundBoxState B;
};

// Has two independent partners, a lookup for the items and a field for the value. Either can go
// away first, so LookUpDropped and FieldDropped each clear their own link and code here cannot
// take one as proof of the other.
class TQVDBLookUpComboBox : public TLookUpComboBox0, public TFieldControlLink {
    DECLARE_CLASS(TQVDBLookUpComboBox, TLookUpComboBox0)
public:
    explicit TQVDBLookUpComboBox(TComponent* AOwner);
    ~TQVDBLookUpComboBox() override;
    TQVField* QVField() const { return B.Field; }
    void SetQVField(TQVField* Value);
    bool SetFieldDataOnExit() const { return B.OnExit; }
    void SetSetFieldDataOnExit(bool V) { B.OnExit = V; }
    bool SetFieldDataOnSelChange() const { return B.OnSelChange; }
    void SetSetFieldDataOnSelChange(bool V) { B.OnSelChange = V; }
    bool FieldAlignment() const { return B.FieldAlignment; }
    // The setter and getter work on the flag in B, not on the alignment itself, which stays in
    // FAlignment of the base class. The display style pair is built the same way.
    void SetFieldAlignment(bool Value);
    bool FieldDisplayStyle() const { return B.FieldDisplayStyle; }
    void SetFieldDisplayStyle(bool Value);
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();
    TBitmap* GetItemGlyph(Integer Index) override;

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldValidates() const override { return true; }
    bool FieldCheck(bool ShowErrMsg) override;
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    void DoExit() override;
    void Select() override;
    void DropDown() override;

private:
    TBoundBoxState B;
};

class TQVDBListBox : public TQVCustomListBox, public TFieldControlLink {
    DECLARE_CLASS(TQVDBListBox, TQVCustomListBox)
public:
    explicit TQVDBListBox(TComponent* AOwner);
    ~TQVDBListBox() override;
    TQVField* QVField() const { return B.Field; }
    void SetQVField(TQVField* Value);
    bool SetFieldDataOnExit() const { return B.OnExit; }
    void SetSetFieldDataOnExit(bool V) { B.OnExit = V; }
    bool SetFieldDataOnSelChange() const { return B.OnSelChange; }
    void SetSetFieldDataOnSelChange(bool V) { B.OnSelChange = V; }
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldValidates() const override { return true; }
    bool FieldCheck(bool ShowErrMsg) override;
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    void DoExit() override;
    // A list box has no typed text, so the click is the moment of choice here, where the combo
    // boxes use Select.
    void Click() override;

private:
    TBoundBoxState B;
};

// Combines the lookup list with a field link in the way TQVDBLookUpComboBox does for the combo
// box, but with Click in place of Select and no DropDown step.
class TQVDBLookUpListBox : public TLookUpListBox0, public TFieldControlLink {
    DECLARE_CLASS(TQVDBLookUpListBox, TLookUpListBox0)
public:
    explicit TQVDBLookUpListBox(TComponent* AOwner);
    ~TQVDBLookUpListBox() override;
    TQVField* QVField() const { return B.Field; }
    void SetQVField(TQVField* Value);
    bool SetFieldDataOnExit() const { return B.OnExit; }
    void SetSetFieldDataOnExit(bool V) { B.OnExit = V; }
    bool SetFieldDataOnSelChange() const { return B.OnSelChange; }
    void SetSetFieldDataOnSelChange(bool V) { B.OnSelChange = V; }
    bool FieldAlignment() const { return B.FieldAlignment; }
    void SetFieldAlignment(bool Value);
    bool FieldDisplayStyle() const { return B.FieldDisplayStyle; }
    void SetFieldDisplayStyle(bool Value);
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldValidates() const override { return true; }
    bool FieldCheck(bool ShowErrMsg) override;
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    void DoExit() override;
    void Click() override;

private:
    // Private to this class, so a class derived from it reaches the binding through the public
    // methods.
    TBoundBoxState B;
};
