#pragma once
// The radiator catalogue's forms: "Informacja o grzejniku" (TF_CatRadItem), "Informacja o typoszeregu
// grzejników" (TF_CatRadSeriesItem) and "Nowy grzejnik" (TF_NewRadCatItem, the kind of a new item).
// The item forms bind their controls by name to the module's records (L_x, U_x, ED_x, CB_x and CHB_x
// show the field PF_x of the first record that has it) and make their row tables over the module's
// table data when created.
#include "catalog/CatItemForm.h"

#include "platform/forms/Forms.h"

class TCustomQVDBRecord;
class TQVDBCheckBox;
class TQVDBEdit;
class TQVTabSet;
class TPanel;
class TGroupBox;
class TSpeedButton;
class TListBox;
class TButton;
class TTab;
class TF_DocItems;
class TDocItemsCollection;

// Settings of the two item forms' pages (store 1, value "TabIndex").
inline constexpr char RadFormSection[] = "FCatRad";
inline constexpr char RadSeriesFormSection[] = "FCatRadSeries";

class TRadItemFormBase : public TCustomCatItemForm0 {
    DECLARE_CLASS(TRadItemFormBase, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;

    TPanel* Notebook = nullptr;
    TQVTabSet* QVTabSet = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBEdit* ED_Producer = nullptr;
    TSpeedButton* SB_ProducerInfo = nullptr;
    TQVDBCheckBox* CHB_NeedOrder = nullptr;
    TQVDBCheckBox* CHB_Removed = nullptr;

    void SetDisplayMode(TCatDisplayMode Mode);
    TCatDisplayMode DisplayMode() const { return FMode; }
    void ShowPage(Integer Page);
    Integer PageIndex() const { return FPage; }
    TF_DocItems* DocItemsForm() const { return FDocItems; }
    // The flags' colours and the producer button after the shown item changed.
    void RefreshState();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void QVTabSetChange(TObject* Sender, Integer NewTab, bool& AllowChange);
    void SB_ProducerInfoClick(TObject* Sender);
    void ED_SymbolKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual Integer PageCount() const = 0;
    virtual Integer DocPage() const { return PageCount() - 1; }
    virtual const char* Section() const = 0;
    // The page's panel.
    virtual TPanel* Page(Integer Index) const = 0;
    // What the page change also stores for the other form.
    virtual void PageChosen(Integer Page) = 0;
    virtual void Arrange();
    virtual void Created() {}
    virtual void ItemChanged() {}
    // Binds the named controls to the records' fields.
    void BindControls();
    TDocItemsCollection* ItemDocs() const;

    TF_DocItems* FDocItems = nullptr;
    Integer FPage = 0;
    TCatDisplayMode FMode = cdmViewItems;
};

class TF_CatRadItem : public TRadItemFormBase {
    DECLARE_CLASS(TF_CatRadItem, TRadItemFormBase)
public:
    using TRadItemFormBase::TRadItemFormBase;

    TPanel* P_Page0 = nullptr;
    TPanel* P_Page1 = nullptr;
    TPanel* P_Page2 = nullptr;
    TGroupBox* GB_Hydraulic = nullptr;
    TGroupBox* GB_Thermal = nullptr;
    TGroupBox* GB_Construction = nullptr;
    TGroupBox* GB_Connections = nullptr;
    TPanel* P_KvDn = nullptr;
    TPanel* P_Conn = nullptr;
    TPanel* P_Sizes = nullptr;
    TQVDBEdit* ED_Tz = nullptr;
    TQVDBEdit* ED_Tp = nullptr;
    TQVDBEdit* ED_Ti = nullptr;
    TQVDBEdit* ED_CatSymbolTemplate = nullptr;
    TQVDBEdit* ED_Description = nullptr;
    TTab* Tab_KvDn = nullptr;
    TTab* Tab_Conn = nullptr;
    TTab* Tab_Sizes = nullptr;

protected:
    Integer PageCount() const override { return 3; }
    const char* Section() const override { return RadFormSection; }
    TPanel* Page(Integer Index) const override;
    void PageChosen(Integer Page) override;
    void Arrange() override;
    void Created() override;
    void ItemChanged() override;
};

class TF_CatRadSeriesItem : public TRadItemFormBase {
    DECLARE_CLASS(TF_CatRadSeriesItem, TRadItemFormBase)
public:
    using TRadItemFormBase::TRadItemFormBase;

    TPanel* P_Page0 = nullptr;
    TPanel* P_Page1 = nullptr;
    TPanel* P_Members = nullptr;
    TTab* Tab_Members = nullptr;

protected:
    Integer PageCount() const override { return 2; }
    const char* Section() const override { return RadSeriesFormSection; }
    TPanel* Page(Integer Index) const override;
    void PageChosen(Integer Page) override;
    void Arrange() override;
    void Created() override;
};

// "Nowy grzejnik": the kind of a new item ("Grzejnik" or "Typoszereg grzejników", TNewRadKind). The
// choice and the placement are read at creation and kept at destruction (under the form's name).
class TF_NewRadCatItem : public TForm {
    DECLARE_CLASS(TF_NewRadCatItem, TForm)
public:
    using TForm::TForm;

    TListBox* LB_Kinds = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;

    Integer Kind() const;
    void SetKind(Integer Kind);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void LB_KindsDblClick(TObject* Sender);
};
