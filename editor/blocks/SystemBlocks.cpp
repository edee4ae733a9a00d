/*
 * Keeps the system block and drawing-correction catalogues, finds the blocks with a fixed role in
 * them, and offers those blocks to the rest of the program. Load reads both files, resolves their
 * links and calls FindSystemBlocks, which caches plain pointers into Cat_SystemBlocks.
 * InstallBlockServices then lets other parts reach these pointers through the instance in force,
 * so a later reload needs no new installation. The two form handlers keep one block editor form in
 * step with the current item of the catalogue dialog.
 */
#include "SystemBlocks.h"

#include "BlockItemForm.h"
#include "BlockObject.h"
#include "catalog/CatFiles.h"
#include "components/PictureWnd.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "drawing/PicturePreview.h"
#include "drawing/PointObjects.h"
#include "drawing/VectPicture.h"
#include "platform/core/Reflection.h"

IMPLEMENT_CLASS(TSystemBlocks, TComponent)

namespace {
TSystemBlocks* Instance = nullptr;

TBlock* FindBlock(TCat* Cat, const char* Symbol) {
    // A catalogue that is not loaded is not searched, so the references become nil instead of
    // keeping stale blocks.
    if (!Cat || Cat->IsNotLoaded()) return nullptr;
    const String S = QString::fromLatin1(Symbol);
    // Exact symbol: the catalogue's search ignores case.
    auto* B = dynamic_cast<TBlock*>(Cat->FindBySymbol(S));
    // With "SCALE" asked for, a found item spelt "Scale" is refused and the result is nil.
    return B && B->GetSymbol() == S ? B : nullptr;
}

// A block drawing for the preview: the catalogue owns the block, the preview only refers to it.
std::shared_ptr<TPictureDrawing> PreviewOf(TBlock* B) {
    if (!B || !B->Picture) return nullptr;
    // The aliasing constructor with an empty owner gives a pointer that neither counts nor
    // deletes. An ordinary shared_ptr would delete the block's picture along with the preview. The
    // block must therefore outlive the preview.
    std::shared_ptr<IDrawingSource> Source(std::shared_ptr<void>(), B->Picture);
    return std::make_shared<TDrawingPreview>(std::move(Source));
}

class TBlockPictureService : public TPictureService {
public:
    // Found tells only that the symbol exists; Picture can still be nil, for a block without a
    // drawing or an item without a picture block. Outer spaces of the symbol are ignored, and a
    // blank symbol finds nothing.
    TItemPicture FindItemPicture(TCatalogBase* Catalog, const String& Symbol) override {
        TItemPicture R;
        auto* Cat = dynamic_cast<TCustomCat*>(Catalog);
        if (!Cat || Symbol.trimmed().isEmpty()) return R;
        TCatItem* Item = Cat->FindBySymbol(Symbol.trimmed());
        if (!Item) return R;
        R.Found = true;
        // A block shows its own drawing and returns without a description. Any other item gives
        // its description and the drawing of its picture block.
        if (auto* B = dynamic_cast<TBlock*>(Item)) {
            R.IsBlock = true;
            R.Picture = PreviewOf(B);
            return R;
        }
        R.Description = Item->GetDescription();
        R.Picture = PreviewOf(dynamic_cast<TBlock*>(Item->GetPictureBlock()));
        return R;
    }
};

TBlockPictureService& PictureServiceInstance() {
    // One object for the whole run, so that RemoveBlockServices can recognise it by its address.
    static TBlockPictureService S;
    return S;
}

// Returns false when nothing was drawn: no instance in force, or no block for this kind of point.
bool PaintReferencePointBlock(TGraphObject* Point, HDC Dc, double Scale) {
    TSystemBlocks* SB = SystemBlocks();
    TBlock* B = SB ? SB->ReferencePointBlock(Point->ObjClass) : nullptr;
    if (!B) return false;
    B->Draw(Dc, Point->X, Point->Y, Scale, Point->PaintMode, false);
    return true;
}
}  // namespace

TSystemBlocks* SystemBlocks() { return Instance; }
// Only the pointer is stored: the previous instance is not deleted, and the new one stays with its
// owner.
void SetSystemBlocks(TSystemBlocks* Value) { Instance = Value; }

TFileVerInfo* TSystemBlocks::BlocksVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("SYSBLOCK1.50"), QStringLiteral("SYSBLOCK1.10"), QStringLiteral("SYSBLOCK1.00"));
    return &V;
}

TFileVerInfo* TSystemBlocks::RipProgVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("H2ORIPPR1.00"));
    return &V;
}

TSystemBlocks::TSystemBlocks(TComponent* AOwner) : TComponent(AOwner) {
    // The dialog is made first because the catalogue below takes it for editing, viewing and
    // selecting alike.
    CatBlocksDlg = new TCatDlg(this);
    CatBlocksDlg->SetName(QStringLiteral("CatBlocksDlg"));
    CatBlocksDlg->ListCaption = QStringLiteral("Symbole bloków");
    CatBlocksDlg->Options = TCatDisplayOptions{voInfoItemBtn, voSeltyp};
    CatBlocksDlg->StoreSize = true;

    Cat_SystemBlocks = new TCat(this);
    Cat_SystemBlocks->SetName(QStringLiteral("Cat_SystemBlocks"));
    Cat_SystemBlocks->Caption = QStringLiteral("Bloki Systemowe");
    Cat_SystemBlocks->DefaultExt = QStringLiteral("sbl");
    Cat_SystemBlocks->Filter = QStringLiteral("Wszystkie pliki (*.*)|*.*|Bloki systemowe (*.sbl)|*.sbl");
    // The filter holds two entries and the index counts from one, so 2 preselects *.sbl.
    Cat_SystemBlocks->FilterIndex = 2;
    Cat_SystemBlocks->AllowEmptySymbols = true;
    Cat_SystemBlocks->ImageIndex = 1;
    Cat_SystemBlocks->SetTabImageIndex(1);
    Cat_SystemBlocks->SetEditCatDlg(CatBlocksDlg);
    Cat_SystemBlocks->SetViewCatDlg(CatBlocksDlg);
    Cat_SystemBlocks->SetSelectCatDlg(CatBlocksDlg);
    // The block rows show the block under its symbol.
    Cat_SystemBlocks->OnDrawCatItem = [](TWinControl* Control, TCanvas* Canvas, TCatItem* Item, TRect Rect, Integer State,
                                         Integer, bool& UseDefault) {
        UseDefault = false;
        DrawBlockCatItem(Control, Canvas, Item, Rect, State);
    };
    Cat_SystemBlocks->OnMeasureCatItem = [](TWinControl*, TCanvas*, TCatItem*, Integer& Height, Integer) {
        Height = BlockCatItemHeight;
    };
    // The handlers capture this. The catalogue that holds them is owned by this component, so they
    // do not outlive it.
    Cat_SystemBlocks->OnGetFormEx = [this](TObject* S, TCatDisplayMode M, TCatItem* I, TComponent*& F) {
        Cat_SystemBlocksGetFormEx(S, M, I, F);
    };
    Cat_SystemBlocks->OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { Cat_SystemBlocksItemSelChange(S, I, G); };

    Cat_RipProg = new TCat(this);
    Cat_RipProg->SetName(QStringLiteral("Cat_RipProg"));
    Cat_RipProg->Caption = QStringLiteral("Programy korekcji rysunków");
    Cat_RipProg->DefaultExt = QStringLiteral("pkr");
    Cat_RipProg->Filter = QStringLiteral("Wszystkie pliki (*.*)|*.*|Programy korekcji (*.pkr)|*.pkr");
    Cat_RipProg->FilterIndex = 2;
    Cat_RipProg->OpenTitle = QStringLiteral("Otwórz program korekcji");
    Cat_RipProg->StoreTitle = QStringLiteral("Zachowaj program korekcji");
}

// No settings or handlers are applied here; the owner of the adopted catalogues must route their
// form and selection events to this object.
TSystemBlocks::TSystemBlocks(TComponent* AOwner, TCat* SystemBlocksCat, TCat* RipProgCat, TCatDlg* BlocksDlg)
    : TComponent(AOwner), Cat_SystemBlocks(SystemBlocksCat), Cat_RipProg(RipProgCat), CatBlocksDlg(BlocksDlg) {}

TSystemBlocks::~TSystemBlocks() {
    if (Instance == this) Instance = nullptr;
}

void TSystemBlocks::Cat_SystemBlocksGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* CatItem,
                                              TComponent*& Form) {
    // The open form lets go of its item before the lookups and the read-only state change, so
    // these changes do not act on a linked block.
    if (BlockForm) BlockForm->R_Block->SetLinkObject(nullptr);
    // A form handed in by the caller is reused. A new one is made only when there is an item to
    // show.
    if (!Form) Form = CatItem ? Create<TF_CatPictureItem>(dynamic_cast<TComponent*>(Sender)) : nullptr;
    auto* F = dynamic_cast<TF_CatPictureItem*>(Form);
    if (!F) return;
    // The system blocks have no item types to choose from.
    for (const char* Name : {"PF_Typ", "PF_Symbol"})
        if (auto* Field = dynamic_cast<TCustomQVField*>(F->R_Block->FindField(QString::fromLatin1(Name)))) Field->SetLookUp(nullptr);
    // Only one form is followed. The free notification moves along with it, so that Notification
    // clears BlockForm when the form closes.
    if (F != BlockForm) {
        if (BlockForm) BlockForm->RemoveFreeNotification(this);
        BlockForm = F;
        F->FreeNotification(this);
    }
    F->DisplayMode = Byte(Mode);
    // Fields can be changed only in the two editing modes.
    F->R_Block->SetReadOnly(Mode != cdmEditItems && Mode != cdmEditandSelectItems);
}

void TSystemBlocks::Cat_SystemBlocksItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
    // Must run before the record is linked to the new item, otherwise the field data would go to
    // the wrong block.
    if (GetDataFromItem && BlockForm) BlockForm->R_Block->SetFieldData();
    auto* Cat = dynamic_cast<TCustomCat*>(Sender);
    if (!Cat || !BlockForm || !(Cat->ViewEx || Cat->SelectEx || Cat->DisplayMode() == cdmEditItems)) return;
    // The form puts the reference points of a block of the catalogue back into its lists when it
    // leaves it, for another item or for none.
    if (!NewItem) BlockForm->SetBlock(nullptr);
    BlockForm->R_Block->SetLinkObject(NewItem);
    // The form's own handler runs last, when its record already refers to the new item.
    if (NewItem && BlockForm->OnItemSelChange) BlockForm->OnItemSelChange(Sender, NewItem, GetDataFromItem);
}

void TSystemBlocks::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == BlockForm) BlockForm = nullptr;
}

void TSystemBlocks::Load(const String& Folder) {
    struct TFile {
        TCat* Cat;
        const char* Name;
        TFileVerInfo* Ver;
    };
    for (const TFile& F : {TFile{Cat_SystemBlocks, "System.sbl", BlocksVerInfo()},
                           TFile{Cat_RipProg, "Programy_Korekcji_Rysunkow.pkr", RipProgVerInfo()}}) {
        if (!F.Cat) continue;
        F.Cat->FileName = FindCatalogFile(Folder, QString::fromLatin1(F.Name));
        // Without error messages: a missing or damaged file leaves the catalogue empty (or with the items
        // before the damage).
        try {
            F.Cat->LoadFromFile(F.Cat->FileName, F.Ver, false, false);
        } catch (const std::exception&) {
            F.Cat->Unload();
        }
        // Also done after a failed read, on whatever items are left.
        F.Cat->ResolveLinks();
    }
    FindSystemBlocks();
}

// The references are plain pointers, so this must run again whenever items of the catalogue are
// replaced or removed. A symbol that is gone turns its reference back to nil.
void TSystemBlocks::FindSystemBlocks() {
    HAlign = FindBlock(Cat_SystemBlocks, "HALIGN");
    VAlign = FindBlock(Cat_SystemBlocks, "VALIGN");
    ScaleBlock = FindBlock(Cat_SystemBlocks, "SCALE");
    ScaleEnd = FindBlock(Cat_SystemBlocks, "SCALEEND");
    InsertionPoint = FindBlock(Cat_SystemBlocks, "INSERTIONPOINT");
    ConnectionPoint = FindBlock(Cat_SystemBlocks, "CONNECTIONPOINT");
    RelativeInsertionPoint = FindBlock(Cat_SystemBlocks, "RELATIVEINSERTIONPOINT");
    MirrorHPoint = FindBlock(Cat_SystemBlocks, "MIRRORHPOINT");
    MirrorVPoint = FindBlock(Cat_SystemBlocks, "MIRRORVPOINT");
    RotatePoint = FindBlock(Cat_SystemBlocks, "ROTATEPOINT");
    // The lower-case l is part of the symbol: FindBlock compares the case, so "NOBLOCK" would not
    // match.
    NoBlock = FindBlock(Cat_SystemBlocks, "NOBlOCK");
}

TBlock* TSystemBlocks::ReferencePointBlock(Byte Kind) const {
    switch (Kind) {
    case okConnectionPoint: return ConnectionPoint;
    case okInsertionPoint: return InsertionPoint;
    case okRelativeInsertionPoint: return RelativeInsertionPoint;
    case okMirrorHPoint: return MirrorHPoint;
    case okMirrorVPoint: return MirrorVPoint;
    case okRotatePoint: return RotatePoint;
    default: return nullptr;
    }
}

void InstallBlockServices() {
    // The instance is looked up at each call, so a block found by a later Load is used and a
    // missing instance gives nil.
    NoBlockProvider = [] { return SystemBlocks() ? SystemBlocks()->NoBlock : nullptr; };
    DrawReferencePointBlock = PaintReferencePointBlock;
    SetPictureService(&PictureServiceInstance());
}

void RemoveBlockServices() {
    NoBlockProvider = nullptr;
    // The painter and the picture service are withdrawn only if they are still the ones installed
    // here; NoBlockProvider is cleared in any case.
    if (DrawReferencePointBlock == PaintReferencePointBlock) DrawReferencePointBlock = nullptr;
    if (PictureService() == &PictureServiceInstance()) SetPictureService(nullptr);
}
