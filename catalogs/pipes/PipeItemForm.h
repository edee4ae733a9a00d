#pragma once
// "Informacja o rurach" (TF_CatPipeItem), the pipe's item form: the header (symbol, producer with its
// information button, description) and the pages "Podstawowe dane", "Charakterystyka cieplna",
// "Armatura i kształtki", "System połączeń", "System ogrzewania podłogowego" and "Dokumentacja", of which
// the middle four are hidden. The controls bind by name to the module's records (L_x, U_x, ED_x, CB_x and
// CHB_x show PF_x); the DN table is made over the module's TD_DnItems.
#include "catalog/CatItemForm.h"

#include "platform/forms/Forms.h"

class TQVDBCheckBox;
class TQVDBEdit;
class TQVTabSet;
class TPanel;
class TGroupBox;
class TSpeedButton;
class TButton;
class TCheckBox;
class TTab;
class TF_DocItems;
class TDocItemsCollection;
class TCatPipeItem;

// The page kept under the form's name (store 1, value "TabIndex").
inline constexpr char PipeFormSection[] = "FCatPipe";
inline constexpr Integer PipeFormPages = 6;
inline constexpr Integer PipeDocPage = 5;

class TF_CatPipeItem : public TCustomCatItemForm0 {
    DECLARE_CLASS(TF_CatPipeItem, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;

    TPanel* Notebook = nullptr;
    TQVTabSet* QVTabSet = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBEdit* ED_Producer = nullptr;
    TQVDBEdit* ED_Description = nullptr;
    TSpeedButton* SB_ProducerInfo = nullptr;
    TQVDBCheckBox* CHB_NeedOrder = nullptr;
    TQVDBCheckBox* CHB_Removed = nullptr;
    TCheckBox* CHB_Water = nullptr;
    TPanel* P_Page0 = nullptr;
    TPanel* P_Page1 = nullptr;
    TPanel* P_Page2 = nullptr;
    TPanel* P_Page3 = nullptr;
    TPanel* P_Page4 = nullptr;
    TPanel* P_Page5 = nullptr;
    TPanel* P_DnItems = nullptr;
    TGroupBox* GB_Physical = nullptr;
    TGroupBox* GB_Strength = nullptr;
    TGroupBox* GB_Usage = nullptr;
    TButton* BTN_ConnSets = nullptr;
    TButton* BTN_Fitt2 = nullptr;
    TButton* BTN_Dzt = nullptr;
    TButton* BTN_Fitt = nullptr;
    TButton* BTN_Conn = nullptr;
    TButton* BTN_Sets = nullptr;
    TButton* BTN_Calc = nullptr;
    TButton* BTN_Transfer = nullptr;
    TButton* BTN_CopyOptions = nullptr;
    TTab* Tab_DnItems = nullptr;

    void SetDisplayMode(TCatDisplayMode Mode);
    TCatDisplayMode DisplayMode() const { return FMode; }
    void ShowPage(Integer Page);
    Integer PageIndex() const { return FPage; }
    TF_DocItems* DocItemsForm() const { return FDocItems; }
    // The limit groups hidden and the DN table moved up below the second fittings button.
    void HideLimitGroups();
    // The flags' colours and the producer button after the shown item changed.
    void RefreshState();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void QVTabSetChange(TObject* Sender, Integer NewTab, bool& AllowChange);
    void SB_ProducerInfoClick(TObject* Sender);
    void BTN_DztClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TPanel* Page(Integer Index) const;
    void Arrange();
    TCatPipeItem* Pipe() const;
    TDocItemsCollection* ItemDocs() const;
    TF_DocItems* FDocItems = nullptr;
    Integer FPage = 0;
    TCatDisplayMode FMode = cdmViewItems;
};
