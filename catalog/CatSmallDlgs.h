#pragma once
// The rename dialog of catalogue items (TF_RenameCatItem, installed as RenameCatItemDialog) and the
// information window TF_CatItemInfo, in which an item's ShowInfo embeds the item's form.
#include "CatItemForm.h"

class TEdit;
class TLabel;
class TBitBtn;
class TPanel;

class TF_RenameCatItem : public TBar_Form {
    DECLARE_CLASS(TF_RenameCatItem, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* L_OldSymbol = nullptr;
    TEdit* ED_OldSymbol = nullptr;
    TLabel* L_NewSymbol = nullptr;
    TEdit* ED_NewSymbol = nullptr;
    TBitBtn* Btn_Ok = nullptr;
    TBitBtn* Btn_Cancel = nullptr;
    void ED_NewSymbolChange(TObject* Sender);
};

// Shows the rename dialog: True with the new symbol after OK.
bool RunRenameCatItemDialog(TCatItem* Item, const String& OldSymbol, String& NewSymbol);

class TF_CatItemInfo : public TBar_Form {
    DECLARE_CLASS(TF_CatItemInfo, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TPanel* P_Buttons = nullptr;
    TBitBtn* Btn_Close = nullptr;
    TBitBtn* Btn_Help = nullptr;

    void SetItemForm(TCustomForm* Form);
    TCustomForm* ItemForm() const { return FItemForm; }
    void SetCat(TCustomCat* Cat);
    TCustomCat* Cat() const { return FCat; }
    TItemSelChangeEvent OnItemSelChange;

    void FormClose(TObject* Sender, TCloseAction& Action);
    void P_ButtonsResize(TObject* Sender);

protected:
    void DoDestroy() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomForm* FItemForm = nullptr;
    TCustomCat* FCat = nullptr;
};
