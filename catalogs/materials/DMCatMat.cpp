/*
 * Connects the two material catalogues, homogeneous and resistance-based, with the layers, fields
 * and forms that use them. TDM_CatMat keeps the shared settings and resolves a typed symbol by
 * asking the lambda module and then the resistance module. Both of these inherit TDM_CatMatBase,
 * which searches the full catalogue when it has items and otherwise goes through a cache and an
 * index, loading full items on demand. Each module publishes itself through a file-level pointer
 * in DoCreate and withdraws it in its destructor. The used-materials list can point into the
 * catalogues, so it is emptied before their items go.
 */
#include "DMCatMat.h"

#include "MatItemForms.h"
#include "MatLayer.h"

#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "catalog/CatHolds.h"
#include "catalog/CatItemForm.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/producers/DMCatProd.h"
#include "components/NumericFields.h"
#include "components/TextFields.h"
#include "objects/Collections.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Tools.h"
#include "platform/core/Collation.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/Graphics.h"
#include "server/ServerPaths.h"

#include <QFileInfo>
#include <QImage>

namespace {

// These are null until the module's DoCreate has run and again after its destructor, so code using
// them has to test them.
TDM_CatMat* MatInstance = nullptr;
TDM_CatMatLam* LamInstance = nullptr;
TDM_CatMatR* RInstance = nullptr;

// The catalogue's picture (image 0), a character a pixel on the magenta key colour: layers of a wall.
const char* const LayersGlyph[16] = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kkkkkkkkkkkkkk.",
    ".krrkrrkrrkrrkk.",
    ".krrkrrkrrkrrkk.",
    ".kkkkkkkkkkkkkk.",
    ".kggggggggggggk.",
    ".kggggggggggggk.",
    ".kggggggggggggk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
};

// Paints the character map into a 32-bit image, where one scan line can be addressed as an array
// of QRgb, and adds it to the list with the key colour masked out.
void AddLayersGlyph(TImageList* List) {
    List->SetWidth(16);
    List->SetHeight(16);
    QImage Image(16, 16, QImage::Format_RGB32);
    for (int Y = 0; Y < 16; ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < 16; ++X) {
            switch (LayersGlyph[Y][X]) {
                case 'k': Line[X] = qRgb(0, 0, 0); break;
                case 'y': Line[X] = qRgb(255, 255, 128); break;
                case 'r': Line[X] = qRgb(192, 64, 0); break;
                case 'g': Line[X] = qRgb(160, 160, 160); break;
                case 'w': Line[X] = qRgb(255, 255, 255); break;
                // Must stay equal to clFuchsia, the mask colour passed to AddMasked; otherwise the
                // background would show as solid pixels.
                default: Line[X] = qRgb(255, 0, 255); break;
            }
        }
    }
    TBitmap Glyph;
    Glyph.SetImage(Image);
    List->AddMasked(&Glyph, clFuchsia);
}

// The documentation index of a catalogue file: the same name with the extension ".cdoc".
String DocIndexName(const char* CatalogueFile) {
    // completeBaseName drops the directory and only the last extension, so "a.b.cat" becomes
    // "a.b.cdoc".
    return QFileInfo(QString::fromLatin1(CatalogueFile)).completeBaseName() + QStringLiteral(".cdoc");
}

}  // namespace

TDM_CatMat* DM_CatMat() { return MatInstance; }
TDM_CatMatLam* DM_CatMatLam() { return LamInstance; }
TDM_CatMatR* DM_CatMatR() { return RInstance; }

// ---- TDM_CatMat ----

BEGIN_CLASS(TDM_CatMat, TDataModule)
    PUBLISHED_FIELD("LUp_UNorm", &TDM_CatMat::LUp_UNorm)
    PUBLISHED_FIELD("HumCond", &TDM_CatMat::HumCond)
    PUBLISHED_FIELD("LUp_Roughness", &TDM_CatMat::LUp_Roughness)
    PUBLISHED_FIELD("LUp_MatTypes", &TDM_CatMat::LUp_MatTypes)
    PUBLISHED_FIELD("LUp_UsedMat", &TDM_CatMat::LUp_UsedMat)
    PUBLISHED_FIELD("R_Data", &TDM_CatMat::R_Data)
    PUBLISHED_FIELD("R_MatLayer", &TDM_CatMat::R_MatLayer)
    PUBLISHED_METHOD("PF_UNormChange", &TDM_CatMat::PF_UNormChange)
    PUBLISHED_METHOD("PF_LayerSymbolCheckText", &TDM_CatMat::PF_LayerSymbolCheckText)
    PUBLISHED_METHOD("PF_LayerSymbolHelp", &TDM_CatMat::PF_LayerSymbolHelp)
END_CLASS

TDM_CatMat::TDM_CatMat(TComponent* AOwner) : TDataModule(AOwner) {}

TDM_CatMat::~TDM_CatMat() {
    // An instance that is not the published one must neither overwrite the saved settings nor
    // disconnect the finder of the one that is.
    if (MatInstance != this) return;
    R_Data->SaveToRegistry(Name(), 1);
    MatInstance = nullptr;
    // The finder captures this object, so it has to be cleared before the object is gone.
    MaterialFinder() = nullptr;
}

void TDM_CatMat::DoCreate() {
    // The settings are loaded first because UNorm() below reads the standard from this record. The
    // name and number match those used for saving in the destructor.
    R_Data->LoadFromRegistry(Name(), 1);
    MatInstance = this;
    MaterialFinder() = [this](String& Symbol, TCatItem*& Item) { return FindMaterial(Symbol, Item); };
    MaterialUNorm() = UNorm();
    TDataModule::DoCreate();
}

// 0 gives PN-91; 1, an empty value, a missing field or any other number gives ISO 6946.
Integer TDM_CatMat::UNorm() const {
    auto* F = dynamic_cast<TDataIntegerField*>(R_Data->FindField(QStringLiteral("PF_UNorm")));
    const Integer Norm = F ? F->Value() : EmptyInt;
    // A setting outside the lookup keeps the default standard.
    return Norm == unPN91 ? unPN91 : unISO6946;
}

void TDM_CatMat::SetUNorm(Integer Norm) {
    if (auto* F = dynamic_cast<TDataIntegerField*>(R_Data->FindField(QStringLiteral("PF_UNorm")))) F->SetValue(Norm);
    // Goes back through UNorm() instead of using Norm directly, so an unknown number such as 7
    // leaves the air layers on ISO 6946.
    MaterialUNorm() = UNorm();
}

// Carries an edit of the setting over to the value the air layers calculate with.
void TDM_CatMat::PF_UNormChange(TObject*) { MaterialUNorm() = UNorm(); }

// The homogeneous catalogue has precedence: a symbol present in both gives its item. On success
// Symbol is rewritten to the item's own display symbol; on failure Item is null.
bool TDM_CatMat::FindMaterial(String& Symbol, TCatItem*& Item) {
    Item = nullptr;
    if (LamInstance && LamInstance->FindByDisplaySymbol(Symbol, Item)) return true;
    return RInstance && RInstance->FindByDisplaySymbol(Symbol, Item);
}

void TDM_CatMat::ClearUsedMaterials() { LUp_UsedMat->ClearItems(); }

// Replaces the contents of both catalogues with copies of the host's materials. Copies of every
// kind go into the lambda module's catalogue, which from then on is in use and searched instead of
// its index. With a null or empty list both catalogues just end up empty, and searches fall back
// to the index.
void TDM_CatMat::TakeHostMaterials(TObjectCollection* Materials) {
    ClearUsedMaterials();
    for (TDM_CatMatBase* M : {static_cast<TDM_CatMatBase*>(LamInstance), static_cast<TDM_CatMatBase*>(RInstance)}) {
        if (!M) continue;
        // Empties the cache as well, so a later search cannot return an item cached before the
        // change.
        M->ClearCache();
        M->Cat->Clear();
    }
    if (!LamInstance || !Materials) return;
    for (Integer I = 0; I < Materials->Count(); ++I) {
        auto* Material = dynamic_cast<TCatItem*>(Materials->At(I));
        if (!Material) continue;
        // Starting from null makes CopyTo create the object, so the copy has the material's own
        // class.
        TStreamableObject* Copy = nullptr;
        Material->CopyTo(Copy);
        // A copy that is not a catalogue item never reaches the catalogue and is deleted here.
        if (auto* Item = dynamic_cast<TCatItem*>(Copy)) LamInstance->Cat->AddItem(Item);
        else delete Copy;
    }
}

// Blank text is an error only for a required field. A known symbol passes and its item is added to
// the used-materials list; an unknown one produces a message.
void TDM_CatMat::PF_LayerSymbolCheckText(TObject* Sender, bool, bool, const String& Text, Byte& Result, bool&) {
    Result = ckNone;
    if (IsBlank(Text)) {
        auto* Field = dynamic_cast<TQVField*>(Sender);
        if (Field && Field->Required()) Result = ckRequired;
        return;
    }
    // A working copy, since FindMaterial rewrites the symbol it finds; the field's text is not
    // changed by the check.
    String Symbol = TrimStr(Text);
    TCatItem* Item = nullptr;
    if (FindMaterial(Symbol, Item)) {
        LUp_UsedMat->AddItem(Item);
        return;
    }
    // The message of a symbol missing from a list, naming both material catalogues: the field would
    // name its own catalogue (the homogeneous one) for that kind.
    CheckResult->SetKind(ckMessageText);
    CheckResult->ListCaption = LoadStr(10501);
    CheckResult->InputText = Text;
    CheckResult->MessageText = LoadMessageText(20140, {CheckResult->ListCaption, Text});
    Result = ckMessageText;
}

void TDM_CatMat::PF_LayerSymbolHelp(TObject*, TSetTextEvent OnSetText, const String& Text) {
    if (!LamInstance) return;
    String Result = Text;
    // The choice reaches the field through OnSetText; the local Result is not passed on.
    LamInstance->Select(Text, nullptr, Result, OnSetText);
}

// ---- TDM_CatMatBase ----

BEGIN_CLASS(TDM_CatMatBase, TDataModule)
    PUBLISHED_FIELD("Cat", &TDM_CatMatBase::Cat)
    PUBLISHED_FIELD("IndCat", &TDM_CatMatBase::IndCat)
    PUBLISHED_FIELD("TempCat", &TDM_CatMatBase::TempCat)
    PUBLISHED_FIELD("IndCatDoc", &TDM_CatMatBase::IndCatDoc)
    PUBLISHED_FIELD("TempCatDoc", &TDM_CatMatBase::TempCatDoc)
    PUBLISHED_FIELD("CatDlg", &TDM_CatMatBase::CatDlg)
    PUBLISHED_FIELD("IndCatDlg", &TDM_CatMatBase::IndCatDlg)
    PUBLISHED_FIELD("CatManDlg", &TDM_CatMatBase::CatManDlg)
    PUBLISHED_FIELD("IndCatManDlg", &TDM_CatMatBase::IndCatManDlg)
    PUBLISHED_FIELD("Glyphs", &TDM_CatMatBase::Glyphs)
    PUBLISHED_FIELD("R_CatItem", &TDM_CatMatBase::R_CatItem)
END_CLASS

TDM_CatMatBase::~TDM_CatMatBase() {
    // The derived destructor has already run and cleared its instance pointer, so FindMaterial no
    // longer reaches this module at this point.
    RetireHeldCatItems(TempCatDoc);
    // Layers and the used-materials list may point into these catalogues: they go first.
    if (MatInstance) MatInstance->ClearUsedMaterials();
}

// Needs the published catalogues and the record to exist already. It gives the catalogues their
// pictures and options and then routes their events to this module, with the differences between
// the two materials left to the virtual NewItem, VerInfo, IsOwnItem and MakeItemForm.
void TDM_CatMatBase::DoCreate() {
    if (!Glyphs) {
        Glyphs = new TImageList(this);
        Glyphs->SetName(QStringLiteral("Glyphs"));
    }
    // An image list that already has pictures is kept, so the glyph is not added twice.
    if (Glyphs->Count() == 0) AddLayersGlyph(Glyphs);
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat), static_cast<TCustomCat*>(TempCat)})
        C->SetImages(Glyphs);
    ReadCatOptions(Cat, IndCat, Name());
    Cat->OnGetNewItem = [this](TObject*, TCatItem*& New) { New = NewItem(); };
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = true; };
    // Supplies the version description and leaves the actual reading to the catalogue's default.
    Cat->OnLoadItems = [this](TObject*, String&, TFileVerInfo*& Info, bool& UseDefault) {
        Info = VerInfo();
        UseDefault = true;
    };
    // Storing uses the same handler, so the file is written under the description it is read with.
    // The assignment copies the handler and therefore has to follow it.
    Cat->OnStoreItems = Cat->OnLoadItems;
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat)}) {
        C->OnFindCatItemEx = [this](const String& Symbol, const String&, TCatItem*& Item) {
            // The event passes a constant symbol, while FindBySymbol wants one it can rewrite.
            String S = Symbol;
            FindBySymbol(S, Item);
        };
        C->OnGetDocItems = [this](TCatItem* Item, TDocItemsCollection*& Docs) {
            TCatItem* Doc = nullptr;
            // Documentation is matched by symbol; no item or no entry gives a null collection.
            Docs = Item && FindDocItem(Item->GetSymbol(), Doc) ? Doc->GetDocItems() : nullptr;
        };
        C->OnGetFormEx = [this](TObject* S, TCatDisplayMode M, TCatItem* I, TComponent*& F) { CatGetFormEx(S, M, I, F); };
        C->OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { CatItemSelChange(S, I, G); };
    }
    TDataModule::DoCreate();
}

// A catalogue that is loaded but empty does not count as in use, so the index serves instead.
bool TDM_CatMatBase::CatInUse() const { return !Cat->IsNotLoaded() && Cat->GetCount() > 0; }

TCustomCat* TDM_CatMatBase::ActiveCat() { return CatInUse() ? static_cast<TCustomCat*>(Cat) : IndCat; }

// With the full catalogue in use it alone is searched, and a symbol missing there is not found
// even if the index has it. Otherwise the cache is tried first, then the index, whose entry is
// loaded as a full item into the cache. The text is trimmed for the search, and Symbol changes
// only when something is found. The index is not read from file here, so LoadIndex has to come
// first for its entries to be found.
bool TDM_CatMatBase::FindFull(String& Symbol, bool ByDisplaySymbol, TCatItem*& Item) {
    Item = nullptr;
    const String Wanted = TrimStr(Symbol);
    if (CatInUse()) {
        Item = ByDisplaySymbol ? Cat->FindByDisplaySymbol(Wanted) : Cat->FindBySymbol(Wanted);
    } else {
        Item = ByDisplaySymbol ? TempCat->FindByDisplaySymbol(Wanted) : TempCat->FindBySymbol(Wanted);
        if (!Item && !IndCat->IsNotLoaded()) {
            if (TIndCatItem* Index = FindIndexEntry(IndCat, Wanted, ByDisplaySymbol)) Item = LoadIntoCache(Index, TempCat, IndCat);
        }
    }
    if (Item) Symbol = ByDisplaySymbol ? Item->GetDisplaySymbol() : Item->GetSymbol();
    return Item;
}

bool TDM_CatMatBase::FindBySymbol(String& Symbol, TCatItem*& Item) { return FindFull(Symbol, false, Item); }

bool TDM_CatMatBase::FindByDisplaySymbol(String& Symbol, TCatItem*& Item) { return FindFull(Symbol, true, Item); }

void TDM_CatMatBase::ClearCache() {
    // The used-materials list may hold items of this cache, so it is emptied before they are.
    if (MatInstance) MatInstance->ClearUsedMaterials();
    TempCat->Clear();
    if (TCatCollection* Items = TempCat->Items()) Items->CloseStream();
}

bool TDM_CatMatBase::FindDocItem(const String& Symbol, TCatItem*& Item) {
    Item = nullptr;
    // Without a loaded documentation index, having no documents is a normal answer and not an
    // error.
    if (IndCatDoc->IsNotLoaded()) return false;
    return FindCachedCatItem(Symbol, TempCatDoc, IndCatDoc, Item);
}

// Picks the editor by the class of the full item: an item of this module's own kind gets the
// specific form, anything else the general one. The form passed in is kept when it already has the
// right class.
void TDM_CatMatBase::CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form) {
    if (ItemFormSettled(R_CatItem, Item, Form)) return;
    auto* Owner = dynamic_cast<TComponent*>(Sender);
    // An index entry is shown by the form of its full item's class.
    TCatItem* Full = Item;
    if (dynamic_cast<TIndCatItem*>(Item)) {
        String Symbol = Item->GetSymbol();
        // An entry whose full item cannot be found falls through to the general form.
        if (!FindBySymbol(Symbol, Full)) Full = nullptr;
    }
    if (Full && IsOwnItem(Full)) {
        Form = MakeItemForm(Owner, Form);
    } else {
        // Air layers and material-index items: the symbol, description, producer and group.
        auto* Mat = dynamic_cast<TF_CatMatItem*>(Form);
        if (!Mat) Mat = Create<TF_CatMatItem>(Owner);
        Mat->BindRecord(R_CatItem);
        Form = Mat;
    }
    // The record is shared by the forms of this module, so the state left by an earlier display
    // has to be set again for this mode.
    R_CatItem->SetReadOnly(Mode != cdmEditItems);
}

void TDM_CatMatBase::CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
    // The callback lets an index entry be replaced by its full item, so the record shows complete
    // data.
    TCatItem* Shown = LinkShownItem(R_CatItem, Sender, NewItem, GetDataFromItem,
                                    [this](const String& Symbol, TCatItem*& Full) {
                                        String S = Symbol;
                                        return FindBySymbol(S, Full);
                                    });
    // A material-index item is linked without telling its form.
    if (Shown && !dynamic_cast<TMatCatItem*>(Shown)) TellItemForm(Sender, NewItem, GetDataFromItem);
}

// ---- TDM_CatMatLam ----

BEGIN_CLASS(TDM_CatMatLam, TDM_CatMatBase)
END_CLASS

TDM_CatMatLam::~TDM_CatMatLam() {
    // Leaves the pointer alone if another instance has taken it over.
    if (LamInstance == this) LamInstance = nullptr;
}

void TDM_CatMatLam::DoCreate() {
    // Published before the base class wires the catalogues, so DM_CatMatLam() already answers
    // during that work.
    LamInstance = this;
    TDM_CatMatBase::DoCreate();
}

TCatItem* TDM_CatMatLam::NewItem() const { return new TCatMatLamItem(); }

bool TDM_CatMatLam::IsOwnItem(TCatItem* Item) const { return dynamic_cast<TCatMatLamItem*>(Item); }

TFileVerInfo* TDM_CatMatLam::VerInfo() const { return MaterialsLambdaVerInfo(); }

// Reuses the current form when it fits; a null or different form leads to a new one, which is
// bound to the record once, on creation.
TCustomForm* TDM_CatMatLam::MakeItemForm(TComponent* Owner, TComponent* Current) {
    auto* Form = dynamic_cast<TF_CatMatLamItem*>(Current);
    if (!Form) {
        Form = Create<TF_CatMatLamItem>(Owner);
        Form->BindRecord(R_CatItem);
    }
    return Form;
}

void TDM_CatMatLam::LoadIndex() {
    // Unloading the full catalogue makes CatInUse() false, which turns searches and ActiveCat() to
    // the index read below.
    Cat->Unload();
    // Cached items belong to the index being replaced, so they go before the new one is read.
    ClearCache();
    IndCat->LoadFromFile(FindCatalogFile(CatDir, QString::fromLatin1(MaterialsLambdaFile)), MaterialsLambdaVerInfo(), true, true);
    IndCat->ResolveLinks();
    // The old documentation is dropped even when no new file exists; otherwise items would go on
    // showing documents from the previous index.
    IndCatDoc->Unload();
    // Has to precede Clear, because it deals with the documentation items that Clear then removes.
    RetireHeldCatItems(TempCatDoc);
    TempCatDoc->Clear();
    const String Docs = FindCatalogFile(DocDir, DocIndexName(MaterialsLambdaFile));
    // The documentation file is optional: without it the index stays unloaded and FindDocItem
    // answers false.
    if (QFileInfo::exists(Docs)) {
        IndCatDoc->LoadFromFile(Docs, DocVerInfo(), true, true);
        IndCatDoc->ResolveLinks();
    }
}

void TDM_CatMatLam::Select(const String& Symbol, const TTypeFilter* Filter, String& Result, const TSetTextEvent& OnSetText) {
    // The producer field takes its choices from the producers' index, when that module exists.
    if (auto* Producer = dynamic_cast<TCustomQVField*>(R_CatItem->FindField(QStringLiteral("PF_Producer"))))
        if (TDM_CatProd* Producers = DM_CatProd()) Producer->SetCat(Producers->IndCat);
    // Catalogues are made loaded and empty: an empty index is one not read yet.
    if (!CatInUse() && (IndCat->IsNotLoaded() || IndCat->GetCount() == 0)) LoadIndex();
    // Chosen after the possible LoadIndex, which changes which catalogue is active.
    TCustomCat* C = ActiveCat();
    // Reports "no item selected" on every way out, exceptions included, so the record does not
    // stay linked to the last item shown in the dialog.
    struct TClear {
        TCustomCat* C;
        ~TClear() { C->ItemSelChange(nullptr, false); }
    } Clear{C};
    // Preset so that a selection that changes nothing hands back the symbol the caller passed.
    Result = Symbol;
    if (OnSetText) C->SelectWithCallback(Symbol, Filter, Result, OnSetText);
    else C->Select(Symbol, Filter, Result);
}

// ---- TDM_CatMatR ----

BEGIN_CLASS(TDM_CatMatR, TDM_CatMatBase)
END_CLASS

TDM_CatMatR::~TDM_CatMatR() {
    if (RInstance == this) RInstance = nullptr;
}

void TDM_CatMatR::DoCreate() {
    // From here on FindMaterial also searches this catalogue, after the homogeneous one.
    RInstance = this;
    TDM_CatMatBase::DoCreate();
}

TCatItem* TDM_CatMatR::NewItem() const { return new TCatMatRItem(); }

// Null answers false, as does a lambda item, which then gets the general form.
bool TDM_CatMatR::IsOwnItem(TCatItem* Item) const { return dynamic_cast<TCatMatRItem*>(Item); }

TFileVerInfo* TDM_CatMatR::VerInfo() const { return MaterialsRVerInfo(); }

// Works like the lambda module's version: a fitting form is returned as it is, with its record
// already bound.
TCustomForm* TDM_CatMatR::MakeItemForm(TComponent* Owner, TComponent* Current) {
    auto* Form = dynamic_cast<TF_CatMatRItem*>(Current);
    if (!Form) {
        Form = Create<TF_CatMatRItem>(Owner);
        Form->BindRecord(R_CatItem);
    }
    return Form;
}
