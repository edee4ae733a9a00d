#pragma once
// The material modules. TDM_CatMat is the common part: the finder every layer uses, the layer record
// R_MatLayer, the standard of the air-layer tables (R_Data.PF_UNorm), the humidity, roughness and
// material-group lookups and the materials used by the construction being edited (LUp_UsedMat).
// TDM_CatMatLam holds the catalogue of homogeneous materials (index "Materialy_Lambda.mla"), TDM_CatMatR
// that of non-homogeneous layers (no index of its own: user files and the host's data fill it).
#include "CatMatItems.h"

#include "catalog/Cat.h"
#include "catalog/CatDlg.h"
#include "catalog/CatLookUp.h"
#include "catalog/CatManager.h"
#include "components/LookUps.h"
#include "components/Records.h"

#include "platform/core/DataModule.h"
#include "platform/graphics/ImgList.h"

class TCustomQVField;
class TObjectCollection;
class TDM_CatMatLam;
class TDM_CatMatR;

class TDM_CatMat : public TDataModule {
    DECLARE_CLASS(TDM_CatMat, TDataModule)
public:
    explicit TDM_CatMat(TComponent* AOwner);
    ~TDM_CatMat() override;

    // ---- from the resource ----
    TLookUp* LUp_UNorm = nullptr;
    TLookUp* HumCond = nullptr;
    TLookUp* LUp_Roughness = nullptr;
    TLookUp* LUp_MatTypes = nullptr;
    TCatLookUp* LUp_UsedMat = nullptr;
    TQVDBRecord* R_Data = nullptr;
    TQVDBRecord* R_MatLayer = nullptr;

    // The homogeneous module's finder by display symbol, then the non-homogeneous one's; on success
    // Symbol becomes the item's display symbol.
    bool FindMaterial(String& Symbol, TCatItem*& Item);
    void ClearUsedMaterials();
    // What precedes the host's calculation data: the used materials, both caches and both full
    // catalogues emptied, then every material of Materials (copies; either class) added to the
    // homogeneous Cat, where the layers find them.
    void TakeHostMaterials(TObjectCollection* Materials);

    // PF_UNorm's value, also given to the air-layer tables (MaterialUNorm()).
    Integer UNorm() const;
    void SetUNorm(Integer Norm);

    // ---- events of the resource ----
    void PF_UNormChange(TObject* Sender);
    void PF_LayerSymbolCheckText(TObject* Sender, bool ShowErrMsg, bool ValidateStrict, const String& Text, Byte& Result,
                                 bool& UseDefaultProc);
    void PF_LayerSymbolHelp(TObject* Sender, TSetTextEvent OnSetText, const String& Text);

protected:
    void DoCreate() override;
};

// The catalogue half both catalogue modules share.
class TDM_CatMatBase : public TDataModule {
    DECLARE_CLASS(TDM_CatMatBase, TDataModule)
public:
    explicit TDM_CatMatBase(TComponent* AOwner) : TDataModule(AOwner) {}
    ~TDM_CatMatBase() override;

    // ---- from the resource ----
    TCat* Cat = nullptr;
    TIndCat* IndCat = nullptr;
    TCat* TempCat = nullptr;
    TIndCat* IndCatDoc = nullptr;
    TCat* TempCatDoc = nullptr;
    TCatDlg* CatDlg = nullptr;
    TCatDlg* IndCatDlg = nullptr;
    TCatManagerDlg* CatManDlg = nullptr;
    TCatManagerDlg* IndCatManDlg = nullptr;
    TImageList* Glyphs = nullptr;
    TQVDBRecord* R_CatItem = nullptr;

    // Cat while it holds items; else the cache of full items, filled from the index (no eviction).
    bool FindBySymbol(String& Symbol, TCatItem*& Item);
    bool FindByDisplaySymbol(String& Symbol, TCatItem*& Item);
    // Frees the cached full items and closes the index's stream.
    void ClearCache();
    bool FindDocItem(const String& Symbol, TCatItem*& Item);
    // Cat while it holds items, else IndCat.
    TCustomCat* ActiveCat();
    // True when Cat holds items: an empty Cat (as every catalogue is made) stands back for the index.
    bool CatInUse() const;

protected:
    void DoCreate() override;
    // The module's own item class and form.
    virtual TCatItem* NewItem() const = 0;
    virtual bool IsOwnItem(TCatItem* Item) const = 0;
    virtual TCustomForm* MakeItemForm(TComponent* Owner, TComponent* Current) = 0;
    virtual TFileVerInfo* VerInfo() const = 0;

    void CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form);
    void CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem);

private:
    bool FindFull(String& Symbol, bool ByDisplaySymbol, TCatItem*& Item);
};

class TDM_CatMatLam : public TDM_CatMatBase {
    DECLARE_CLASS(TDM_CatMatLam, TDM_CatMatBase)
public:
    explicit TDM_CatMatLam(TComponent* AOwner) : TDM_CatMatBase(AOwner) {}
    ~TDM_CatMatLam() override;

    // Runs the selection dialog of the active catalogue (the index "Materialy_Lambda.mla" read first
    // when neither catalogue is loaded); Result is the chosen display symbol or Symbol.
    void Select(const String& Symbol, const TTypeFilter* Filter, String& Result,
                const TSetTextEvent& OnSetText = {});
    // Reads "Materialy_Lambda.mla" from CatDir into IndCat.
    void LoadIndex();

protected:
    void DoCreate() override;
    TCatItem* NewItem() const override;
    bool IsOwnItem(TCatItem* Item) const override;
    TCustomForm* MakeItemForm(TComponent* Owner, TComponent* Current) override;
    TFileVerInfo* VerInfo() const override;
};

class TDM_CatMatR : public TDM_CatMatBase {
    DECLARE_CLASS(TDM_CatMatR, TDM_CatMatBase)
public:
    explicit TDM_CatMatR(TComponent* AOwner) : TDM_CatMatBase(AOwner) {}
    ~TDM_CatMatR() override;

protected:
    void DoCreate() override;
    TCatItem* NewItem() const override;
    bool IsOwnItem(TCatItem* Item) const override;
    TCustomForm* MakeItemForm(TComponent* Owner, TComponent* Current) override;
    TFileVerInfo* VerInfo() const override;
};

// The modules while they exist (nil before and after).
TDM_CatMat* DM_CatMat();
TDM_CatMatLam* DM_CatMatLam();
TDM_CatMatR* DM_CatMatR();
