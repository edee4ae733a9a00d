#pragma once
// Radio and check-box groups that build their buttons from rows of text ("caption|hint"; a caption
// starting with "%-" gives a disabled button), with a hook that can refuse changes (CanModify) and F1
// showing a row's hint; the check-box group keeps its choices as a 64-bit set. Their field-bound forms,
// TQVDBRadioGroup and TQVDBCheckBoxGroup, show and write an integer field.
#include "components/ComponentTypes.h"
#include "components/NumericFields.h"
#include "platform/controls/StdCtrls.h"

#include <memory>

class TCustomQVRadioGroup;
class TCustomQVCheckBoxGroup;

// Splits a row into its caption (before the first '|') and hint (after it, trimmed); a row without
// '|' is both.
void SplitGroupRow(const String& Row, String& Caption, String& Hint);

// The arrangement of n buttons in Columns columns inside a group of Width x Height whose font is
// FontHeight high: button i's rectangle.
struct TGroupLayout {
    int Rows = 0, ColumnWidth = 0, RowHeight = 0, TopOffset = 0;
    TRect Button(int Index) const;
};
TGroupLayout CalcGroupLayout(int Count, int Columns, int Width, int Height, int FontHeight);

class TGroupButton : public TRadioButton {
    DECLARE_CLASS(TGroupButton, TRadioButton)
    DECLARE_MESSAGE_MAP
public:
    TGroupButton(TCustomQVRadioGroup* Group, int Index);
    int Index() const { return FIndex; }

protected:
    void Click() override;
    void KeyPress(QChar& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void CNCommand(TMessage& M);

private:
    TCustomQVRadioGroup* FGroup;
    int FIndex;
    bool FInCommand = false;
};

class TCustomQVRadioGroup : public TCustomGroupBox {
    DECLARE_CLASS(TCustomQVRadioGroup, TCustomGroupBox)
public:
    explicit TCustomQVRadioGroup(TComponent* AOwner);
    ~TCustomQVRadioGroup() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    Integer ItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer Value);
    Integer Columns() const { return FColumns; }
    void SetColumns(Integer Value);
    int ButtonCount() const { return int(FButtons.size()); }
    TGroupButton* Buttons(int Index) const { return FButtons.at(size_t(Index)); }
    void SetEnabled(bool Value) override;

    virtual bool CanModify() { return true; }
    // A button was clicked: ItemIndex, the change notification, then OnClick.
    void ButtonClicked(TGroupButton* Button);
    TNotifyEvent OnChange;

protected:
    void Loaded() override;
    void Resize() override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override { (void)Proc; (void)Root; }
    virtual void Changed() { OnChange(this); }
    void ItemsChanged(TObject* Sender);
    void UpdateButtons();
    void ArrangeButtons();

    std::unique_ptr<TStringList> FItems;
    std::vector<TGroupButton*> FButtons;
    Integer FItemIndex = -1;
    Integer FColumns = 1;
    bool FUpdating = false;
};

class TQVRadioGroup : public TCustomQVRadioGroup {
    DECLARE_CLASS(TQVRadioGroup, TCustomQVRadioGroup)
public:
    using TCustomQVRadioGroup::TCustomQVRadioGroup;
};

class TGroupCheckBox : public TCheckBox {
    DECLARE_CLASS(TGroupCheckBox, TCheckBox)
    DECLARE_MESSAGE_MAP
public:
    TGroupCheckBox(TCustomQVCheckBoxGroup* Group, int Index);
    int Index() const { return FIndex; }

protected:
    void Click() override;
    void KeyPress(QChar& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void CNCommand(TMessage& M);

private:
    TCustomQVCheckBoxGroup* FGroup;
    int FIndex;
};

class TCustomQVCheckBoxGroup : public TCustomGroupBox {
    DECLARE_CLASS(TCustomQVCheckBoxGroup, TCustomGroupBox)
public:
    explicit TCustomQVCheckBoxGroup(TComponent* AOwner);
    ~TCustomQVCheckBoxGroup() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    Integer ItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer Value) { FItemIndex = Value; }
    Integer Columns() const { return FColumns; }
    void SetColumns(Integer Value);
    uint64_t GetChecked() const { return FChecked; }
    void SetChecked(uint64_t Value);
    int BoxCount() const { return int(FBoxes.size()); }
    TGroupCheckBox* Boxes(int Index) const { return FBoxes.at(size_t(Index)); }
    void SetEnabled(bool Value) override;

    virtual bool CanModify() { return true; }
    void BoxClicked(TGroupCheckBox* Box);

protected:
    // Whether a click may turn the set into Value; a refused click leaves the box, the set and
    // ItemIndex as they were and fires no click.
    virtual bool AcceptChecked(uint64_t Value) { (void)Value; return true; }
    void Loaded() override;
    void Resize() override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override { (void)Proc; (void)Root; }
    void ItemsChanged(TObject* Sender);
    void UpdateBoxes();
    void ArrangeBoxes();

    std::unique_ptr<TStringList> FItems;
    std::vector<TGroupCheckBox*> FBoxes;
    Integer FItemIndex = -1;
    Integer FColumns = 1;
    uint64_t FChecked = 0;
    bool FUpdating = false;
};

class TQVCheckBoxGroup : public TCustomQVCheckBoxGroup {
    DECLARE_CLASS(TQVCheckBoxGroup, TCustomQVCheckBoxGroup)
public:
    using TCustomQVCheckBoxGroup::TCustomQVCheckBoxGroup;
};

// ---- Bound groups ----

class TQVDBRadioGroup : public TCustomQVRadioGroup, public TFieldControlLink {
    DECLARE_CLASS(TQVDBRadioGroup, TCustomQVRadioGroup)
public:
    explicit TQVDBRadioGroup(TComponent* AOwner);
    ~TQVDBRadioGroup() override;
    TQVIntegerField0* QVField() const { return FField; }
    void SetQVField(TQVIntegerField0* Value);
    bool SetFieldDataOnExit() const { return FOnExit; }
    void SetSetFieldDataOnExit(bool V) { FOnExit = V; }
    bool SetFieldDataOnClick() const { return FOnClick; }
    void SetSetFieldDataOnClick(bool V) { FOnClick = V; }
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();
    bool CanModify() override { return !FField || !FField->ReadOnly(); }

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    void Click() override;
    void DoExit() override;

private:
    TQVIntegerField0* FField = nullptr;
    Integer FShownIndex = -1;  // the row the last refresh chose: unchanged, nothing is written back
    bool FWriting = false, FOnExit = false, FOnClick = false;
};

class TQVDBCheckBoxGroup : public TCustomQVCheckBoxGroup, public TFieldControlLink {
    DECLARE_CLASS(TQVDBCheckBoxGroup, TCustomQVCheckBoxGroup)
public:
    explicit TQVDBCheckBoxGroup(TComponent* AOwner);
    ~TQVDBCheckBoxGroup() override;
    TQVIntegerField0* QVField() const { return FField; }
    void SetQVField(TQVIntegerField0* Value);
    bool SetFieldDataOnExit() const { return FOnExit; }
    void SetSetFieldDataOnExit(bool V) { FOnExit = V; }
    bool SetFieldDataOnClick() const { return FOnClick; }
    void SetSetFieldDataOnClick(bool V) { FOnClick = V; }
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();
    bool CanModify() override { return !FField || !FField->ReadOnly(); }

    // Whether the field stores Value as it is: an integer field holds rows 0-31, a word field 0-15, a
    // byte field 0-7, and the set that equals the field's empty value would read back as no row.
    bool FieldHolds(uint64_t Value) const;

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    // A set the field cannot hold is refused with error 10065, the field unchanged.
    bool FieldValidates() const override { return true; }
    bool FieldCheck(bool ShowErrMsg) override;
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    bool AcceptChecked(uint64_t Value) override;
    void Click() override;
    void DoExit() override;

private:
    void ShowCannotHold() const;

    TQVIntegerField0* FField = nullptr;
    uint64_t FShownChecked = 0;  // the set the last refresh showed: unchanged, nothing is written back
    bool FWriting = false, FOnExit = false, FOnClick = false;
};
