#pragma once
// TDM_Blocks: pairs the blocks of the block-bearing catalogues with their item types (the block for a
// diagram and the one for a plan of each type, hung on the entries of the catalogue's item-type lookup
// for the valve module's element insertion), holds ten empty block catalogues, the block catalogue
// dialog component and the record of the current block file name. The system block catalogues
// (SystemBlocks.h) belong to the editor data module, which installs the blocks' services.
//
// Ownership: BlockPairs owns the pairs; BlockCatalogues refers to catalogues owned elsewhere.
#include "editor/blocks/SystemBlocks.h"

#include "components/LookUps.h"
#include "components/Records.h"
#include "platform/core/DataModule.h"
#include "platform/graphics/ImgList.h"

#include <memory>
#include <vector>

// The blocks of one item type: never nil once paired (NoBlock when nothing fits, which may itself be nil
// when System.sbl has none).
class TDiagramAndPlanBlocks : public TObject {
    DECLARE_CLASS(TDiagramAndPlanBlocks, TObject)
public:
    TBlock* DiagramBlock = nullptr;
    TBlock* PlanBlock = nullptr;
};

// In a namespace of their own: two of the names are the catalogue dialog's too.
namespace GraphKat {
ENUM(TGraphKatOption, voEditBtn, voDeleteBtn, voSeltyp, voSmallPict, voPreview, voAutoScale, voOpenBtn, voSaveBtn)
}
using GraphKat::TGraphKatOption;
using TGraphKatOptions = TSet<TGraphKatOption>;
inline TGraphKatOptions AllGraphKatOptions() {
    TGraphKatOptions S;
    for (int O = GraphKat::voEditBtn; O <= GraphKat::voSaveBtn; ++O) S.Include(TGraphKatOption(O));
    return S;
}

using TGraphKatFileEvent = TEvent<void(TObject* Sender, TCustomCat*& Cat)>;

// The block catalogue dialog's settings (it shows no dialog of its own).
class TGraphKatalogDlg : public TComponent {
    DECLARE_CLASS(TGraphKatalogDlg, TComponent)
public:
    explicit TGraphKatalogDlg(TComponent* AOwner) : TComponent(AOwner) {}
    TCustomCat* Cat() const { return FCat; }
    void SetCat(TCustomCat* Value);
    TLookUp* CatLookUp() const { return FCatLookUp; }
    void SetCatLookUp(TLookUp* Value);
    TGraphKatOptions Options() const { return FOptions; }
    void SetOptions(TGraphKatOptions Value) { FOptions = Value; }
    String Title;
    Integer HelpContext = 0;
    TGraphKatFileEvent OnFileOpen, OnFileSave;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomCat* FCat = nullptr;
    TLookUp* FCatLookUp = nullptr;
    TGraphKatOptions FOptions = AllGraphKatOptions();
};

class TDM_Blocks : public TDataModule {
    DECLARE_CLASS(TDM_Blocks, TDataModule)
public:
    explicit TDM_Blocks(TComponent* AOwner);
    ~TDM_Blocks() override;

    // ---- from the resource ----
    TImageList* ImageList1 = nullptr;
    TCat *Cat_Blocks0 = nullptr, *Cat_Blocks1 = nullptr, *Cat_Blocks2 = nullptr, *Cat_Blocks3 = nullptr,
         *Cat_Blocks4 = nullptr, *Cat_Blocks5 = nullptr, *Cat_Blocks6 = nullptr, *Cat_Blocks7 = nullptr,
         *Cat_Blocks8 = nullptr, *Cat_Blocks9 = nullptr;
    TLookUp* LookUpAppl = nullptr;
    TLookUp* LookUpSystem = nullptr;
    TGraphKatalogDlg* GraphCatDlg = nullptr;
    TQVDBRecord* R_Config = nullptr;

    // The catalogues whose items are paired (not owned) and the pairs (owned).
    std::vector<TCustomCat*> BlockCatalogues;
    std::vector<std::unique_ptr<TDiagramAndPlanBlocks>> BlockPairs;

    // Resolves the links of every catalogue of BlockCatalogues, pairs the blocks with the item types
    // twice, then finds the system blocks (SystemBlocks()) again.
    void PrepareBlocks();

    void PF_BlockSFileNameGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_BlockSFileNameSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);

protected:
    void DoCreate() override;

private:
    void PairBlocks(TCustomCat* Cat);
};

// The name of the current block file.
extern String BlockSFileName;

// The module made at start-up (nil before and after).
TDM_Blocks* DM_Blocks();
