#pragma once
// The construction form "Konstrukcja grzejnika podlogowego" (TF_CatUFRadItem, tag 819) that the
// catalogue dialogs show for an underfloor construction. Page 0 "Dane konstrukcyjne": the item's fields,
// the heat-distributing element (method 1, type B) and the two layer tables; page 1 "Wstępne obliczenia":
// the calculation dialog's inputs and results (the dialog itself, placed on the page, which scrolls it); page 2
// "Dokumentacja": the documents. Controls are bound by name (L_x, U_x, ED_x, CB_x, CHB_x show PF_x).
#include "catalog/Cat.h"
#include "catalog/CatItemForm.h"

class TF_DocItems;
class TF_UFRadCalc;
class TGroupBox;
class TPanel;
class TQVDBCheckBox;
class TQVDBEdit;
class TQVTabSet;
class TScrollBox;
class TSpeedButton;
class TTab;
class TCatUFRadItem;

class TF_CatUFRadItem : public TCustomCatItemForm0 {
    DECLARE_CLASS(TF_CatUFRadItem, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;

    TPanel* Notebook = nullptr;
    TPanel* P_Page0 = nullptr;
    TPanel* P_Page1 = nullptr;
    TPanel* P_Page2 = nullptr;
    TPanel* P_LayersTop = nullptr;
    TPanel* P_LayersBottom = nullptr;
    TGroupBox* GB_EN = nullptr;
    TQVTabSet* QVTabSet = nullptr;
    TQVDBEdit* ED_Producer = nullptr;
    TSpeedButton* SB_ProducerInfo = nullptr;
    TQVDBCheckBox* CHB_NeedOrder = nullptr;
    TQVDBCheckBox* CHB_Removed = nullptr;
    TTab* Tab_LayersTop = nullptr;
    TTab* Tab_LayersBottom = nullptr;

    Integer PageIndex() const { return FPage; }
    // How the catalogue shows the item (view, select, edit).
    void SetDisplayMode(TCatDisplayMode Mode) { FMode = Mode; }
    TCatDisplayMode DisplayMode() const { return FMode; }
    // Page 1 only for a complete construction (else message 10492 and the page stays); false when refused.
    bool ShowPage(Integer Page);
    TF_UFRadCalc* CalcPage() const { return FCalc; }
    // The method's and type's fields and the flags' colours after the shown item changed.
    void RefreshState();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void QVTabSetChange(TObject* Sender, Integer NewTab, bool& AllowChange);
    void SB_ProducerInfoClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCatUFRadItem* ShownItem() const;
    void Arrange();
    TF_DocItems* FDocItems = nullptr;
    TF_UFRadCalc* FCalc = nullptr;
    TScrollBox* FCalcBox = nullptr;
    Integer FPage = 0;
    bool FSettingTab = false;
    TCatDisplayMode FMode = cdmViewItems;
};
