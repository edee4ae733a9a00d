/*
 * Pairs each item type of the block catalogues with one block for diagrams and one for plans, and
 * hangs the pair as item data on the type's lookup entry. PrepareBlocks drives this: it resolves
 * the links of the catalogues in BlockCatalogues, runs PairBlocks on them and then refreshes the
 * system blocks. DoCreate makes the module reachable through Instance and the global PrepareBlocks
 * hook. The destructor withdraws both and clears the item data before BlockPairs frees the pairs.
 */
#include "DMBlocks.h"
#include "platform/windows/Resources.h"

#include "BlockObject.h"

#include "components/TextFields.h"
#include "platform/core/Reflection.h"
#include "server/ServerMain.h"

IMPLEMENT_CLASS(TDiagramAndPlanBlocks, TObject)

BEGIN_CLASS(TGraphKatalogDlg, TComponent)
    PROPERTY("Cat", &TGraphKatalogDlg::Cat, &TGraphKatalogDlg::SetCat)
    PROPERTY("CatLookUp", &TGraphKatalogDlg::CatLookUp, &TGraphKatalogDlg::SetCatLookUp)
    PROPERTY("Title", &TGraphKatalogDlg::Title, &TGraphKatalogDlg::Title)
    PROPERTY("HelpContext", &TGraphKatalogDlg::HelpContext, &TGraphKatalogDlg::HelpContext) DEFAULT(0)
    PROPERTY("Options", &TGraphKatalogDlg::Options, &TGraphKatalogDlg::SetOptions) DEFAULT(AllGraphKatOptions())
    EVENT("OnFileOpen", &TGraphKatalogDlg::OnFileOpen)
    EVENT("OnFileSave", &TGraphKatalogDlg::OnFileSave)
END_CLASS

BEGIN_CLASS(TDM_Blocks, TDataModule)
    PUBLISHED_FIELD("ImageList1", &TDM_Blocks::ImageList1)
    PUBLISHED_FIELD("Cat_Blocks0", &TDM_Blocks::Cat_Blocks0)
    PUBLISHED_FIELD("Cat_Blocks1", &TDM_Blocks::Cat_Blocks1)
    PUBLISHED_FIELD("Cat_Blocks2", &TDM_Blocks::Cat_Blocks2)
    PUBLISHED_FIELD("Cat_Blocks3", &TDM_Blocks::Cat_Blocks3)
    PUBLISHED_FIELD("Cat_Blocks4", &TDM_Blocks::Cat_Blocks4)
    PUBLISHED_FIELD("Cat_Blocks5", &TDM_Blocks::Cat_Blocks5)
    PUBLISHED_FIELD("Cat_Blocks6", &TDM_Blocks::Cat_Blocks6)
    PUBLISHED_FIELD("Cat_Blocks7", &TDM_Blocks::Cat_Blocks7)
    PUBLISHED_FIELD("Cat_Blocks8", &TDM_Blocks::Cat_Blocks8)
    PUBLISHED_FIELD("Cat_Blocks9", &TDM_Blocks::Cat_Blocks9)
    PUBLISHED_FIELD("LookUpAppl", &TDM_Blocks::LookUpAppl)
    PUBLISHED_FIELD("LookUpSystem", &TDM_Blocks::LookUpSystem)
    PUBLISHED_FIELD("GraphCatDlg", &TDM_Blocks::GraphCatDlg)
    PUBLISHED_FIELD("R_Config", &TDM_Blocks::R_Config)
    PUBLISHED_METHOD("PF_BlockSFileNameGetText", &TDM_Blocks::PF_BlockSFileNameGetText)
    PUBLISHED_METHOD("PF_BlockSFileNameSetText", &TDM_Blocks::PF_BlockSFileNameSetText)
END_CLASS

String BlockSFileName;

namespace {
TDM_Blocks* Instance = nullptr;
}

TDM_Blocks* DM_Blocks() { return Instance; }

// ---- TGraphKatalogDlg ----

void TGraphKatalogDlg::SetCat(TCustomCat* Value) {
    if (FCat == Value) return;
    // The free notification moves from the old catalogue to the new one, so that Notification can
    // set FCat to nil when the catalogue is destroyed before this component.
    if (FCat) FCat->RemoveFreeNotification(this);
    FCat = Value;
    if (FCat) FCat->FreeNotification(this);
}

void TGraphKatalogDlg::SetCatLookUp(TLookUp* Value) {
    if (FCatLookUp == Value) return;
    if (FCatLookUp) FCatLookUp->RemoveFreeNotification(this);
    FCatLookUp = Value;
    if (FCatLookUp) FCatLookUp->FreeNotification(this);
}

void TGraphKatalogDlg::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FCat) FCat = nullptr;
    if (AComponent == FCatLookUp) FCatLookUp = nullptr;
}

// ---- TDM_Blocks ----

TDM_Blocks::TDM_Blocks(TComponent* AOwner) : TDataModule(AOwner) {}

TDM_Blocks::~TDM_Blocks() {
    // If another module has become Instance since, the hook is its own and stays.
    if (Instance == this) {
        Instance = nullptr;
        ::PrepareBlocks = nullptr;
    }
    // The lookups may outlive the pairs they carry: they forget them first.
    for (TCustomCat* Cat : BlockCatalogues)
        if (TCustomLookUp* L = Cat->ItemsTypeLookUp())
            for (Integer I = 0; I < L->GetCount(); ++I)
                for (const auto& P : BlockPairs)
                    if (L->GetItemData(I) == P.get()) L->SetItemData(I, nullptr);
    BlockCatalogues.clear();
}

void TDM_Blocks::DoCreate() {
    BlockCatalogues.reserve(10);
    BlockPairs.reserve(50);
    // Instance and the hook are in place before the inherited creation runs, so that code called
    // from there can already reach the module.
    Instance = this;
    ::PrepareBlocks = [this] { PrepareBlocks(); };
    // The one bitmap of the block catalogues and lookups (tools/make_resource_images.py).
    if (ImageList1) ImageListGetResource(ImageList1, QStringLiteral("BLOCKIMAGES"), 16, clFuchsia);
    TDataModule::DoCreate();
}

void TDM_Blocks::PairBlocks(TCustomCat* Cat) {
    for (Integer I = 0; I < Cat->GetCount(); ++I) Cat->GetItem(I)->AfterResolveLinks();
    TCustomLookUp* L = Cat->ItemsTypeLookUp();
    if (!L) return;
    TBlock* Missing = NoBlock();
    for (Integer E = 0; E < L->GetCount(); ++E) {
        TCustomLookUpItem* Entry = L->GetItem(E);
        // A nil entry counts as an empty type, which matches blocks with an empty symbol.
        const String T = Entry ? Entry->GetIdStr() : String();
        auto* Pair = static_cast<TDiagramAndPlanBlocks*>(L->GetItemData(E));
        bool Ours = false;
        for (const auto& P : BlockPairs) Ours = Ours || P.get() == Pair;
        // The item data may be nil or belong to somebody else, so it is only compared by address
        // with the pairs owned here and not dereferenced before that. A pair of an earlier pass is
        // reused; anything else is replaced by a new pair.
        if (!Ours) {
            BlockPairs.push_back(std::make_unique<TDiagramAndPlanBlocks>());
            Pair = BlockPairs.back().get();
        }
        // Earlier choices are dropped first, because the loop below fills only empty places and
        // would otherwise keep a block that no longer fits.
        Pair->DiagramBlock = Pair->PlanBlock = nullptr;
        for (Integer I = 0; I < Cat->GetCount(); ++I) {
            auto* B = dynamic_cast<TBlock*>(Cat->GetItem(I));
            if (!B || B->GetSymbol() != T) continue;
            // The first fitting block in catalogue order wins. One block may take both places.
            if (!Pair->DiagramBlock && B->ForDiagram()) Pair->DiagramBlock = B;
            if (!Pair->PlanBlock && B->ForPlan()) Pair->PlanBlock = B;
        }
        // This must come before Missing is filled in. With a single diagram block D the pair
        // becomes D and D; with a single plan block P it becomes Missing for the diagram and P for
        // the plan, as a plan block does not stand in for a diagram.
        if (!Pair->PlanBlock) Pair->PlanBlock = Pair->DiagramBlock;
        if (!Pair->DiagramBlock) Pair->DiagramBlock = Missing;
        if (!Pair->PlanBlock) Pair->PlanBlock = Missing;
        L->SetItemData(E, Pair);
    }
}

void TDM_Blocks::PrepareBlocks() {
    for (TCustomCat* Cat : BlockCatalogues)
        for (Integer I = 0; I < Cat->GetCount(); ++I) {
            TCatItem* Item = Cat->GetItem(I);
            Item->SetOwner(Cat);
            Item->ResolveLinks(Cat);
        }
    // Pairing starts only after the links of the whole set are resolved. The second pass finds the
    // pairs of the first by address and refills them.
    for (int Pass = 0; Pass < 2; ++Pass)
        for (TCustomCat* Cat : BlockCatalogues) PairBlocks(Cat);
    if (TSystemBlocks* SB = SystemBlocks()) SB->FindSystemBlocks();
}

void TDM_Blocks::PF_BlockSFileNameGetText(TObject*, String& Text, bool, bool& UseDefaultProc) {
    Text = BlockSFileName;
    UseDefaultProc = false;
}

void TDM_Blocks::PF_BlockSFileNameSetText(TObject*, const String& Text, bool& UseDefaultProc) {
    BlockSFileName = Text;
    UseDefaultProc = false;
}
