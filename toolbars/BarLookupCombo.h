#pragma once
// The data-aware lookup combo: a combo whose choices are the records of a data set; it shows a list
// field's text and keeps the key field's value.
#include "BarDataSet.h"
#include "BarDropDownFrame.h"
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

class TBarPopupLookupControl;

// The list window's own watch of the data: a change of the records or the current one repaints it.
class TBarPopupLookupLink : public TDataLink {
public:
    explicit TBarPopupLookupLink(TBarPopupLookupControl* List) : FList(List) {}
    void Detach() { FList = nullptr; }

protected:
    void ActiveChanged() override;
    void LayoutChanged() override { ActiveChanged(); }
    void DataSetChanged() override;
    void DataSetScrolled() override { DataSetChanged(); }

private:
    TBarPopupLookupControl* FList;
};

// The multi-column list of a lookup combo: a drop-down with a size grip and close button, or a plain list
// inside the combo's selection dialog.
class TBarPopupLookupControl : public TCustomControl {
    DECLARE_CLASS(TBarPopupLookupControl, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    TBarPopupLookupControl(TComponent* Owner, TBarLookupCombo* Combo);
    ~TBarPopupLookupControl() override;
    TBarLookupCombo* Combo() const { return FCombo; }
    bool PopupMode() const { return FPopupMode; }
    void SetPopupMode(bool Value) { FPopupMode = Value; }
    void SetDataSource(TDataSource* Source);
    // Names of the displayed fields (';'-separated) and which one gives the text.
    void SetListFields(const String& Names, int Index);
    bool ListActive() const { return FListActive; }
    const std::vector<TField*>& ListFields() const { return FListFields; }
    int RowHeight();
    int VisibleRows() const { return FVisibleRows; }
    // 1..100 rows: the height follows (plus the strip of a resizable drop-down).
    void SetRowCount(int N);
    // The first record shown and the current record's row among the shown ones.
    int TopRecord() const { return FTop; }
    int ActiveRow() const;
    int VisibleRecordCount() const;
    // The vertical middle of the combo's edit (screen): the list grows away from it when resized.
    int EditMiddle = 0;
    // Moves to the record of the row at client Y and shows it in the combo.
    void SelectRowAt(int Y);
    // The tracking scroll while the pointer is above or below the list (Y in client coordinates).
    void TrackingScroll(int Y);
    bool Tracking() const { return FTracking; }
    UINT TrackingDelay() const { return FTimerDelay; }
    // Frame of a resizable drop-down (screen coordinates, as last painted).
    const TRect& SizeGripRect() const { return FFrame.GripRect; }
    const TRect& CloseButtonRect() const { return FFrame.CloseRect; }

    void BindFields();
    void RefreshList();

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void WndProc(TMessage& M) override;
    void WMGetMinMaxInfo(TMessage& M);
    void WMWindowPosChanging(TMessage& M);
    void WMSize(TMessage& M);
    void WMTimer(TMessage& M);
    void WMEraseBkgnd(TMessage& M);
    void WMGetDlgCode(TMessage& M);
    void WMMouseActivate(TMessage& M);
    void WMCancelMode(TMessage& M);

private:
    bool FrameMessage(TMessage& M);
    void RepaintFrame();
    void StopTracking();
    void KeepCurrentVisible();
    TBarLookupCombo* FCombo;
    std::unique_ptr<TBarPopupLookupLink> FLink;
    String FFieldNames;
    int FFieldIndex = 0;
    std::vector<TField*> FListFields;
    TField* FListField = nullptr;
    bool FListActive = false;
    bool FPopupMode = true;
    int FVisibleRows = 7;
    int FTop = 0;
    bool FTracking = false, FTimerActive = false;
    UINT FTimerDelay = 0;
    int FMouseY = 0;
    TDropDownFrame FFrame;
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
    // Pages are VisibleRows long (the list's visible rows; RowCount without a list).
    void ListKeyDown(Word Key, int VisibleRows = 0);
    // The row at Row of the list chosen (a mouse release or Enter): its key becomes the value.
    void ChooseCurrentRecord();
    void ShowCurrentRecord();

    bool CheckKeyForDropDownWindow(Word Key, TShiftState Shift) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    bool EnterPressed() const { return FEnterPressed; }
    HWND GetDropDownWindow() override;
    void DropDown(int X, int Y) override;
    void CloseUp() override;
    bool ListVisible() const { return FListVisible; }
    TBarPopupLookupControl* PopupList() const { return FPopup; }
    const QVariant& DropDownKeyValue() const { return FDropDownKeyValue; }

    // The selection dialog's list while it is open (nullptr otherwise).
    TBarPopupLookupControl* DialogList() const { return FDialogList; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Clicked (not dropped down): the same list in a small modal selection dialog.
    void DoClick() override;

private:
    TBarPopupLookupControl* FDialogList = nullptr;
    std::unique_ptr<TBarLookupLink> FLink;
    String FKeyField, FListField;
    Integer FListFieldIndex = 0, FRowCount = 7, FPopupWidth = 0;
    bool FAllowResizing = true, FImmediateDropDown = false;
    TColor FColor = clWindow;
    QVariant FKeyValue, FDropDownKeyValue;
    TBarPopupLookupControl* FPopup = nullptr;
    bool FListVisible = false;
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
