#pragma once
// The data-aware lookup combo: a combo whose choices are the records of a data set; it shows a list
// field's text and keeps the key field's value.
#include "BarDataSet.h"
#include "BarItemControl.h"
#include "BarItems.h"

#include "platform/graphics/Colors.h"

class TBarLookupCombo;

class TBarLookupLink : public TDataLink {
public:
    explicit TBarLookupLink(TBarLookupCombo* Combo) : FCombo(Combo) {}
    void Detach() { FCombo = nullptr; }

protected:
    void ActiveChanged() override;
    void LayoutChanged() override { ActiveChanged(); }
    void DataSetChanged() override;

private:
    TBarLookupCombo* FCombo;
};

class TBarLookupCombo : public TCustomBarCombo {
    DECLARE_CLASS(TBarLookupCombo, TCustomBarCombo)
public:
    explicit TBarLookupCombo(TComponent* Owner);
    ~TBarLookupCombo() override;
    TDataSource* ListSource() const { return FLink->DataSource(); }
    void SetListSource(TDataSource* Value);
    const String& KeyField() const { return FKeyField; }
    void SetKeyField(const String& Value);
    const String& ListField() const { return FListField; }
    void SetListField(const String& Value);
    Integer ListFieldIndex() const { return FListFieldIndex; }
    void SetListFieldIndex(Integer Value);
    Integer RowCount() const { return FRowCount; }
    void SetRowCount(Integer Value) { if (Value >= 1) FRowCount = Value; }
    Integer PopupWidth() const { return FPopupWidth; }
    void SetPopupWidth(Integer Value) { FPopupWidth = Value; }
    bool AllowResizing() const { return FAllowResizing; }
    void SetAllowResizing(bool Value) { FAllowResizing = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool ImmediateDropDown() const { return FImmediateDropDown; }
    void SetImmediateDropDown(bool Value) { FImmediateDropDown = Value; }
    TNotifyEvent OnKeyValueChange;

    const QVariant& KeyValue() const { return FKeyValue; }
    void SetKeyValue(const QVariant& Value);
    bool ListActive() const { return FListActive; }
    TField* KeyFieldObject() const { return FKeyFieldObject; }
    TField* ListFieldObject() const { return FListFieldObject; }
    const String& SearchText() const { return FSearchText; }

    void UpdateListFields();
    void RefreshText();
    void KeyValueChanged();
    bool LocateKey();
    // The list's keys (Page Up/Down, End, Home, arrows) move the data set; the combo shows the record.
    void ListKeyDown(Word Key);
    // The row at Row of the list chosen (a mouse release or Enter): its key becomes the value.
    void ChooseCurrentRecord();
    void ShowCurrentRecord();

    bool CheckKeyForDropDownWindow(Word Key, TShiftState Shift) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    bool EnterPressed() const { return FEnterPressed; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TBarLookupLink> FLink;
    String FKeyField, FListField;
    Integer FListFieldIndex = 0, FRowCount = 7, FPopupWidth = 0;
    bool FAllowResizing = true, FImmediateDropDown = false;
    TColor FColor = clWindow;
    QVariant FKeyValue;
    TField* FKeyFieldObject = nullptr;
    TField* FListFieldObject = nullptr;
    bool FListActive = false, FEnterPressed = false;
    String FSearchText;
};

class TBarLookupComboControl : public TCustomBarComboControl {
    DECLARE_CLASS(TBarLookupComboControl, TCustomBarComboControl)
public:
    TBarLookupComboControl() = default;
};

void RegisterLookupComboItem();
void UnregisterLookupComboItem();
