#pragma once
// TCatDlg, the component through which a catalogue runs its Select, View and Edit dialogs: it chooses
// between the simple browse dialog TF_Cat and the extended dialog TF_CatEx (CatDlgEx.h), shows it and
// answers the chosen symbol. Modal result 4 of either dialog switches to the other one and flips the
// catalogue's SelectEx or ViewEx, so that the next call of the same kind opens the dialog switched to.
#include "Cat.h"

#include "components/BarForm.h"
#include "components/PictureWnd.h"

class TCatListBox;
class TCustomCatListBox;
class TProdComboBox;
class TTypesComboBox;
class TQVTabControl;
class TLabel;
class TMemo;
class TEdit;
class TButton;
class TBitBtn;
class TSpeedButton;
class TPopupMenu;
class TMenuItem;

ENUM(TCatDisplayOption, voDKManBtn, voOpenBtn, voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp)
using TCatDisplayOptions = TSet<TCatDisplayOption>;
// 125: every option but voOpenBtn.
inline TCatDisplayOptions DefaultCatDlgOptions() {
    return {voDKManBtn, voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp};
}

// The modal result of "show the characteristics" and "hide the characteristics".
constexpr TModalResult mrSwitchDialog = 4;

class TCatDlg : public TCatDlgBase {
    DECLARE_CLASS(TCatDlg, TCatDlgBase)
public:
    explicit TCatDlg(TComponent* AOwner);
    ~TCatDlg() override;

    // The catalogue's Select, View and Edit entry (Mode chooses DoSelect, DoView, DoEdit or
    // DoEditAndSelect); Result is the chosen symbol or Symbol.
    bool Execute(TCustomCat* Cat, const String& Symbol, const TTypeFilter* Filter, TCatDisplayMode Mode, bool Modal,
                 String& Result) override;

    TCustomCat* Cat() const { return FCat; }
    // Another catalogue: the current one forgets this component in its dialog properties.
    void SetCat(TCustomCat* Value);
    const TTypeFilter* TypeFilter() const { return FTypeFilter; }
    void SetTypeFilter(const TTypeFilter* Value) { FTypeFilter = Value; }
    TCustomForm* CurrentForm() const { return FCurrentForm; }
    void SetCurrentForm(TCustomForm* Form);

    void DoSelect(const String& Symbol, String& Result);
    void DoView(const String& Symbol, String& Result);
    void DoEdit(const String& Symbol, bool Modal, String& Result);
    void DoEditAndSelect(const String& Symbol, String& Result);
    void RunSimple(const String& Symbol, String& Result);
    void RunExtended(const String& Symbol, bool Modal, String& Result);

    // A modeless dialog closed: the catalogue's display mode goes back.
    void ModelessClosed();
    // How the last modal dialog of this component ended (mrNone before any).
    TModalResult LastModalResult() const { return FLastModalResult; }
    // Caption, else the catalogue's.
    String DialogCaption() const;

    // ---- published ----
    String Caption;
    String ListCaption;
    Integer HelpContext = 0;
    TCatDisplayOptions Options = DefaultCatDlgOptions();
    bool StoreSize = false;
    Integer ItemsListBoxWidth = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TModalResult FLastModalResult = mrNone;
    // Points at the catalogue without touching its dialog properties.
    void BindCat(TCustomCat* Value);
    // Runs Run with the catalogue's display mode set to Mode, restored afterwards (a modeless dialog
    // keeps it until it closes).
    template <class F> void WithMode(TCatDisplayMode Mode, F Run);
    // Result after a dialog closed with MR: the symbol chosen there on OK and on modal result 4. True
    // for modal result 4 while Cat is still the catalogue: its SelectEx or ViewEx (by the display
    // mode) is set to Extended, and the other dialog is to run.
    bool TakeDialogResult(TCustomCat* Cat, TModalResult MR, const String& Chosen, bool Extended, String& Result);

    TCustomCat* FCat = nullptr;
    const TTypeFilter* FTypeFilter = nullptr;
    TCustomForm* FCurrentForm = nullptr;
    bool FKeepMode = false;
    TCatDisplayMode FSavedMode = cdmSelectItem;
};

// The catalogue picture preview: the drawing of a symbol of a catalogue, asked of the picture service
// (empty until the drawing model registers one).
class TCatPictureWnd : public TCustomPictureWnd {
    DECLARE_CLASS(TCatPictureWnd, TCustomPictureWnd)
public:
    using TCustomPictureWnd::TCustomPictureWnd;
    // The catalogue and the symbol (trimmed); each repaints when it changes. ShowSymbol sets both.
    TCatalogBase* Cat() const { return FCat; }
    void SetCat(TCatalogBase* Value);
    const String& Symbol() const { return FSymbol; }
    void SetSymbol(const String& Value);
    void ShowSymbol(TCatalogBase* Cat, const String& Symbol);
    void Clear();

private:
    // The item's picture when the catalogue is set and the symbol is not blank, else none.
    void RefreshPicture();
    TCatalogBase* FCat = nullptr;
    String FSymbol;
};

// The catalogues of Cat's chain, Cat first (a cycle ends the walk).
std::vector<TCustomCat*> CatChain(TCustomCat* Cat);
// Cat's item of a display symbol, searched with Cat's link to the next catalogue cut.
TCatItem* FindInChainMember(TCustomCat* Cat, const String& Symbol);
// The catalogue's current item found again by its symbol, else its first item.
void RefreshCatCurrentItem(TCustomCat* Cat);

// Helpers of both catalogue dialogs (TF_Cat and TF_CatEx).
// The settings section where a dialog of Dlg keeps its tab ("<owner>_<name>"; empty without an owner).
String CatDlgTabSection(const TCatDlg* Dlg);
// Shows tab I of the chain's tab control and makes its catalogue Cat; an index outside the chain
// changes nothing.
void ShowChainTab(TQVTabControl* Tabs, const std::vector<TCustomCat*>& Chain, Integer I, TCustomCat*& Cat);
// The index of the first catalogue of the chain holding Symbol, else -1.
Integer ChainIndexOf(const std::vector<TCustomCat*>& Chain, const String& Symbol);
// The filter combos bound to Cat, both on their first entry.
void BindFilterCombos(TTypesComboBox* Types, TProdComboBox* Producers, const TCatDlg* Dlg, TCustomCat* Cat);
// The list opened at Symbol's row, else at its first row, and shown.
void OpenListAt(TCustomCatListBox* List, const String& Symbol);
// The element counter: "<row> : <count>", or the count alone without a current row.
String ElementNumberCaption(Integer Index, Integer Count);
// The display symbol of the list's current item (empty without one).
String CurrentDisplaySymbol(TCustomCatListBox* List);

// The simple browse dialog of Select and View.
class TF_Cat : public TBar_Form {
    DECLARE_CLASS(TF_Cat, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    TQVTabControl* QVTabControl = nullptr;
    TLabel* SymboleItems = nullptr;
    TCatListBox* LB_Items = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* L_ElNo = nullptr;
    TLabel* L_Opis = nullptr;
    TMemo* Mem_Opis = nullptr;
    TLabel* L_SelTyp = nullptr;
    TTypesComboBox* CB_SelTyp = nullptr;
    TLabel* L_SelProducer = nullptr;
    TProdComboBox* CB_SelProducer = nullptr;
    TLabel* L_Prod = nullptr;
    TEdit* ED_Producer = nullptr;
    TSpeedButton* SB_ProdInfo = nullptr;
    TCatPictureWnd* PicWnd = nullptr;
    TButton* Btn_Info = nullptr;
    TButton* Btn_DKman = nullptr;
    TButton* Btn_Select = nullptr;
    TBitBtn* Btn_Cancel = nullptr;
    TBitBtn* Btn_Help = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* M_Characteristics = nullptr;
    TMenuItem* M_ProducerInfo = nullptr;
    TMenuItem* M_Select = nullptr;

    // Binds the dialog to its launcher (before it is shown).
    void SetCatDlg(TCatDlg* Dlg);
    TCatDlg* CatDlg() const { return FCatDlg; }
    // The catalogue shown (a catalogue of the chain).
    TCustomCat* ShownCat() const { return FCat; }
    String ChosenSymbol;
    bool HasTabs() const { return FTabs; }

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormResize(TObject* Sender);
    void LB_ItemsClick(TObject* Sender);
    void LB_ItemsDblClick(TObject* Sender);
    void LB_ItemsChangeItem(TObject* Sender, TCatItem* Item);
    void Btn_SelectClick(TObject* Sender);
    void Btn_InfoClick(TObject* Sender);
    void Btn_DKmanClick(TObject* Sender);
    void SB_ProdInfoClick(TObject* Sender);
    void QVTabControlChange(TObject* Sender);
    void UpdateState();

protected:
    void DoDestroy() override;

private:
    void BindControls();

    TCatDlg* FCatDlg = nullptr;
    TCustomCat* FCat = nullptr;
    std::vector<TCustomCat*> FChain;
    bool FTabs = false;
    bool FActivated = false;
};
