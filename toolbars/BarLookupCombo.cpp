#include "BarLookupCombo.h"

#include "BarRegistry.h"

#include "platform/core/SysUtils.h"

void TBarLookupLink::ActiveChanged() {
    if (FCombo) FCombo->UpdateListFields();
}

void TBarLookupLink::DataSetChanged() {
    if (FCombo) FCombo->RefreshText();
}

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
    : TCustomBarCombo(Owner), FLink(std::make_unique<TBarLookupLink>(this)) {}

TBarLookupCombo::~TBarLookupCombo() {
    FLink->Detach();
    if (ListSource()) ListSource()->RemoveFreeNotification(this);
}

void TBarLookupCombo::SetListSource(TDataSource* Value) {
    if (Value == ListSource()) return;
    if (ListSource()) ListSource()->RemoveFreeNotification(this);
    FLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

void TBarLookupCombo::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomBarCombo::Notification(AComponent, Operation);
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
    if (Value < 0 || Value == FListFieldIndex) return;
    FListFieldIndex = Value;
    UpdateListFields();
}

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
        if (Shown.empty() && FKeyFieldObject) Shown.push_back(FKeyFieldObject);
        if (!Shown.empty())
            FListFieldObject = FListFieldIndex < int(Shown.size()) ? Shown[std::size_t(FListFieldIndex)] : Shown[0];
        FListActive = FListFieldObject != nullptr;
    }
    if (!FKeyFieldObject) FKeyValue = QVariant();
}

void TBarLookupCombo::RefreshText() {
    if (FListActive && FKeyValue.isValid() && FKeyFieldObject && FKeyFieldObject->Value() == FKeyValue)
        SetText(FListFieldObject->DisplayText());
}

bool TBarLookupCombo::LocateKey() {
    if (!FKeyFieldObject) return true;
    if (!FKeyValue.isValid() || !FLink->Active()) return false;
    try {
        return FLink->DataSet()->Locate(FKeyField, FKeyValue, {});
    } catch (...) {
        return false;
    }
}

void TBarLookupCombo::KeyValueChanged() {
    if (FListActive && !LocateKey()) FLink->DataSet()->First();
    const String Current = FListFieldObject && FListActive ? FListFieldObject->DisplayText() : String();
    if (OnKeyValueChange) OnKeyValueChange(this);
    SetText(Current);
}

void TBarLookupCombo::SetKeyValue(const QVariant& Value) {
    if (Value.isValid() == FKeyValue.isValid() && Value == FKeyValue) return;
    FKeyValue = Value;
    KeyValueChanged();
}

void TBarLookupCombo::ShowCurrentRecord() {
    if (!FListActive) return;
    SetCurrentText(FListFieldObject->DisplayText());
    FSearchText.clear();
}

void TBarLookupCombo::ChooseCurrentRecord() {
    if (!FListActive) return;
    FKeyValue = FKeyFieldObject ? FKeyFieldObject->Value() : QVariant();
    KeyValueChanged();
}

void TBarLookupCombo::ListKeyDown(Word Key) {
    if (!FListActive) return;
    TDataSet* D = FLink->DataSet();
    const int Rows = FRowCount;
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
    if (Key == VK_RETURN) FEnterPressed = true;
    return Key >= 33 && Key <= 40;
}

void TBarLookupCombo::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) FSearchText.clear();
    if ((Key == VK_RETURN || Key == VK_TAB) && FListActive) ChooseCurrentRecord();
    TCustomBarCombo::KeyDown(Key, Shift);
}

void TBarLookupCombo::KeyPress(QChar& Key) {
    const QChar C = Key;
    Key = QChar(0);
    TCustomBarCombo::KeyPress(Key);
    if (!FListActive) return;
    if (C.unicode() == 8) {
        if (!FSearchText.isEmpty()) FSearchText.chop(1);
        return;
    }
    if (C.unicode() < 32) return;
    FSearchText += C;
    bool Found = false;
    try {
        Found = FLink->DataSet()->Locate(FListFieldObject->FieldName(), FSearchText,
                                        TLocateOptions{loCaseInsensitive, loPartialKey});
    } catch (...) {
        Found = false;
    }
    if (Found) {
        SetCurrentText(FListFieldObject->DisplayText());
    } else if (FSearchText.size() > 1) {
        FSearchText.chop(1);
    } else {
        FSearchText.clear();
        SetCurrentText(String());
    }
}

IMPLEMENT_CLASS(TBarLookupComboControl, TCustomBarComboControl)

void RegisterLookupComboItem() {
    RegisterClasses({TDataSource::StaticClass(), TDataSet::StaticClass()});
    RegisterBarItemClass(TBarLookupCombo::StaticClass(), TBarLookupComboControl::StaticClass(), true);
}

void UnregisterLookupComboItem() { UnregisterBarItemClass(TBarLookupCombo::StaticClass()); }
