/*
 * Runs the producers catalogue: it loads the entries, finds full items for them and connects the
 * catalogue events to the producer form and its record. DoCreate wires the events and publishes
 * the look-up hooks that other catalogues call; the destructor takes them back. A look-up by
 * symbol or display symbol goes through FindFull, which is given the full catalogue, the cache of
 * full items and the index. Forms opened here share one record, R_CatItem, so linking an item to
 * it decides what they show and its read-only state decides whether they can edit.
 */
#include "DMCatProd.h"

#include "ProdItemForm.h"

#include "catalog/CatFiles.h"
#include "catalog/CatHolds.h"
#include "catalog/CatalogInit.h"
#include "catalog/CatItemForm.h"
#include "components/TextFields.h"
#include "platform/forms/Forms.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalog/DocItems.h"
#include "objects/StreamRegistry.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Modules.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/Resources.h"
#include "server/ServerPaths.h"
#include "tables/TablesInit.h"

#include <QFileInfo>
#include <QImage>

namespace {

TDM_CatProd* Instance = nullptr;

// The documentation index of a catalogue file: the same name with the extension ".cdoc".
String DocIndexName(const char* CatalogueFile) {
    // Drops any folder and just the last extension, so "Producenci.pro" becomes "Producenci.cdoc"
    // and "a.b.pro" becomes "a.b.cdoc".
    return QFileInfo(QString::fromLatin1(CatalogueFile)).completeBaseName() + QStringLiteral(".cdoc");
}

// The catalogue's picture (image 3), a character a pixel on the magenta key colour (.): a closed book.
const char* const CatalogueGlyph[16] = {
    "................",
    "...kkkkkkkkkk...",
    "...kbbbbbbbbkk..",
    "...kbbbbbbbbkwk.",
    "...kbwwwwwwbkwk.",
    "...kbbbbbbbbkwk.",
    "...kbwwwwwbbkwk.",
    "...kbbbbbbbbkwk.",
    "...kbbbbbbbbkwk.",
    "...kbbbbbbbbkwk.",
    "...kbbbbbbbbkwk.",
    "...kbbbbbbbbkwk.",
    "...kbbbbbbbbkwk.",
    "...kkkkkkkkkkwk.",
    "....kwwwwwwwwwk.",
    ".....kkkkkkkkkk.",
};

// The producer-type pictures of the catalogue lists (0 all, 1 unknown producer, 2 producer), then the
// catalogue's own.
void AddProducerGlyphs(TImageList* List) {
    ImageListGetResource(List, QStringLiteral("PRODGLYPHS"), 16, clFuchsia);
    List->SetWidth(16);
    List->SetHeight(16);
    // If the strip gave one picture, two blanks follow, so the book added at the end still gets
    // index 3.
    while (List->Count() < 3) {
        // Without the strip the indexes still keep their places.
        TBitmap Blank;
        QImage Image(16, 16, QImage::Format_RGB32);
        Image.fill(qRgb(255, 0, 255));
        Blank.SetImage(Image);
        List->AddMasked(&Blank, clFuchsia);
    }
    QImage Image(16, 16, QImage::Format_RGB32);
    for (int Y = 0; Y < 16; ++Y) {
        // The cast holds because Format_RGB32 keeps each pixel in 32 bits, the size of QRgb.
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < 16; ++X) {
            const char C = CatalogueGlyph[Y][X];
            // Characters other than k, b and w take the key colour, which the masked add below
            // makes transparent.
            Line[X] = C == 'k' ? qRgb(0, 0, 0) : C == 'b' ? qRgb(0, 0, 128) : C == 'w' ? qRgb(255, 255, 255) : qRgb(255, 0, 255);
        }
    }
    TBitmap Book;
    Book.SetImage(Image);
    List->AddMasked(&Book, clFuchsia);
}

}  // namespace

BEGIN_CLASS(TDM_CatProd, TDataModule)
    PUBLISHED_FIELD("LUp_Types", &TDM_CatProd::LUp_Types)
    PUBLISHED_FIELD("Cat", &TDM_CatProd::Cat)
    PUBLISHED_FIELD("IndCat", &TDM_CatProd::IndCat)
    PUBLISHED_FIELD("TempCat", &TDM_CatProd::TempCat)
    PUBLISHED_FIELD("IndCatDoc", &TDM_CatProd::IndCatDoc)
    PUBLISHED_FIELD("TempCatDoc", &TDM_CatProd::TempCatDoc)
    PUBLISHED_FIELD("LookUp", &TDM_CatProd::LookUp)
    PUBLISHED_FIELD("CatDlg", &TDM_CatProd::CatDlg)
    PUBLISHED_FIELD("IndCatDlg", &TDM_CatProd::IndCatDlg)
    PUBLISHED_FIELD("R_CatItem", &TDM_CatProd::R_CatItem)
    PUBLISHED_FIELD("TD_CatProdItems", &TDM_CatProd::TD_CatProdItems)
    PUBLISHED_FIELD("Glyphs", &TDM_CatProd::Glyphs)
END_CLASS

TDM_CatProd* DM_CatProd() { return Instance; }

TDM_CatProd::TDM_CatProd(TComponent* AOwner) : TDataModule(AOwner) {}

TDM_CatProd::~TDM_CatProd() {
    // Documents still shown outlive the cache; their last holder frees them.
    RetireHeldCatItems(TempCatDoc);
    // The hooks and the window function capture this module, so they must not outlive it. The
    // check keeps a module that is no longer the current one from clearing the hooks of its
    // successor.
    if (Instance == this) {
        Instance = nullptr;
        CatItemHooks().FindProducer = nullptr;
        CatItemHooks().ShowProducerInfo = nullptr;
        ProducerInfoWindow() = nullptr;
    }
    UnregisterCatalogModule(this);
}

void TDM_CatProd::DoCreate() {
    // A list that comes with the resource is kept, and pictures are drawn in only when it is
    // empty.
    if (!Glyphs) {
        Glyphs = new TImageList(this);
        Glyphs->SetName(QStringLiteral("Glyphs"));
    }
    if (Glyphs->Count() == 0) AddProducerGlyphs(Glyphs);
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat), static_cast<TCustomCat*>(TempCat)})
        C->SetImages(Glyphs);
    LUp_Types->SetImages(Glyphs);
    ReadCatOptions(Cat, IndCat, Name());
    SetPlainItemEvents<TCatProdItem>(Cat);
    // The index holds entries only, so its request for an item is answered by the same look-up
    // that other catalogues use. The second argument plays no part.
    IndCat->OnFindCatItemEx = [this](const String& Symbol, const String&, TCatItem*& Item) { FindProducer(Symbol, Item); };
    // An item's documents come from the entry of the same symbol in the documentation index, not
    // from the item itself. No item or no such entry gives null.
    TGetDocItemsEvent DocItems = [this](TCatItem* Item, TDocItemsCollection*& Docs) {
        TCatItem* Doc = nullptr;
        Docs = Item && FindDocItem(Item->GetSymbol(), Doc) ? Doc->GetDocItems() : nullptr;
    };
    Cat->OnGetDocItems = DocItems;
    IndCat->OnGetDocItems = DocItems;
    TempCat->OnGetDocItems = DocItems;
    // Makes the symbol field work on the display symbol instead of the stored symbol.
    if (auto* F = dynamic_cast<TPropertyStringField*>(R_CatItem->FindField(QStringLiteral("PF_Symbol"))))
        F->SetValueProperty(QStringLiteral("DisplaySymbol"));
    // The cache TempCat gets no form or selection handlers, so its items have to be shown through
    // one of these two catalogues.
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat)}) {
        C->OnGetFormEx = [this](TObject* S, TCatDisplayMode M, TCatItem* I, TComponent*& F) { CatGetFormEx(S, M, I, F); };
        C->OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { CatItemSelChange(S, I, G); };
    }
    ProducerInfoWindow() = [this](TComponent* Owner, TCatProdItem* Item) { return ShowItemInfo(Owner, Item); };
    // The table of the full catalogue: one row per item, its fields those of R_CatItem.
    TD_CatProdItems->OnGetCount = [this](TObject*, Integer& Count) { Count = Cat->GetCount(); };
    TD_CatProdItems->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) { Obj = Cat->GetItem(Row); };

    // From here DM_CatProd() returns this module, and the hooks below replace those of an earlier
    // one.
    Instance = this;
    CatItemHooks().FindProducer = [this](const String& Producer) -> TCatItem* {
        TCatItem* Item = nullptr;
        return FindProducer(Producer, Item) ? Item : nullptr;
    };
    CatItemHooks().ShowProducerInfo = [this](TComponent* Form, const String& Display) {
        TCatItem* Item = nullptr;
        // Returns false without a message and leaves that to the caller, whereas the method
        // ShowProducerInfo reports error 20130.
        if (!FindProducerByDisplaySymbol(Display, Item)) return false;
        Item->ShowInfo(Form);
        return true;
    };
    RegisterCatalogModule(TCatalogRole::Producers, this);
    TDataModule::DoCreate();
}

void TDM_CatProd::LoadIndex() {
    // Nothing goes while a dialog shows the index: the cache below holds the items its form shows.
    IndCat->CheckNotInDialog();
    // The full catalogue and the cache are emptied before the index is read, so that FindFull
    // cannot answer with items of the previous files.
    Cat->Unload();
    TempCat->Clear();
    IndCat->LoadFromFile16(FindCatalogFile(CatDir, QString::fromLatin1(ProducersIndexFile)), ProducersIndexVerInfo(), true, true);
    IndCat->ResolveLinks();
    // Gives every entry type 1, whatever its class or the type stored in the file.
    for (Integer I = 0; I < IndCat->GetCount(); ++I) IndCat->GetItem(I)->SetTyp(1);
}

// Fills the same IndCat as LoadIndex, but from the full catalogue's file and in the other layout.
// ActiveCat later asks Layout16() to tell which of the two filled it.
void TDM_CatProd::LoadFull() {
    Cat->Unload();
    TempCat->Clear();
    IndCat->LoadFromFile(FindCatalogFile(CatDir, QString::fromLatin1(ProducersFile)), ProducersVerInfo(), true, true);
    IndCat->ResolveLinks();
}

void TDM_CatProd::LoadDocIndex() {
    LoadModuleDocIndex(IndCatDoc, TempCatDoc, FindCatalogFile(DocDir, DocIndexName(ProducersFile)));
}

// A loaded, non-empty Cat wins. Otherwise an index that is unloaded or empty is filled from the
// full catalogue, and one whose file has changed is read again by the loader that matches its
// layout. The result is the index even if it is still empty after loading.
TCustomCat* TDM_CatProd::ActiveCat() {
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) return Cat;
    if (IndCat->IsNotLoaded() || IndCat->GetCount() == 0) LoadFull();
    else if (IndexFileChanged(IndCat)) IndCat->Layout16() ? LoadIndex() : LoadFull();
    return IndCat;
}

bool TDM_CatProd::FindFull(const String& Symbol, bool ByDisplaySymbol, TCatItem*& Item) {
    // The caller's symbol stays as it was typed.
    String Found = Symbol;
    return FindFullInModuleCats(Cat, TempCat, IndCat, Found, ByDisplaySymbol, Item);
}

bool TDM_CatProd::FindProducer(const String& Symbol, TCatItem*& Item) { return FindFull(Symbol, false, Item); }

bool TDM_CatProd::FindProducerByDisplaySymbol(const String& DisplaySymbol, TCatItem*& Item) {
    return FindFull(DisplaySymbol, true, Item);
}

bool TDM_CatProd::ShowProducerInfo(TComponent* Owner, const String& DisplaySymbol) {
    TCatItem* Item = nullptr;
    if (!FindProducerByDisplaySymbol(DisplaySymbol, Item)) {
        // The look-up takes the symbol as given; just the message shows it trimmed.
        ShowErrorFmt(20130, {TrimStr(DisplaySymbol)});
        return false;
    }
    Item->ShowInfo(Owner);
    return true;
}

bool TDM_CatProd::FindDocItem(const String& Symbol, TCatItem*& Item) {
    return FindModuleDocItem(IndCatDoc, TempCatDoc, Symbol, Item);
}

String TDM_CatProd::Select(const String& Symbol, const TTypeFilter* Filter) {
    return SelectInModuleCat(ActiveCat(), Symbol, Filter);
}

void TDM_CatProd::View(const String& Symbol, const TTypeFilter* Filter) { ViewInModuleCat(ActiveCat(), Symbol, Filter); }

bool TDM_CatProd::Info(TComponent* Owner, const String& Symbol) { return ShowProducerInfo(Owner, Symbol); }

void TDM_CatProd::CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form) {
    // When the form is already settled, the read-only setting at the end of this method is not
    // reached.
    if (ItemFormSettled(R_CatItem, Item, Form)) return;
    auto* Owner = dynamic_cast<TComponent*>(Sender);
    // A form passed in is reused if it has the class the item needs. A null or different form
    // fails the cast, and a new one is made with Sender as owner.
    if (dynamic_cast<TMatCatItem*>(Item)) {
        auto* Mat = dynamic_cast<TF_CatMatItem*>(Form);
        if (!Mat) Mat = Create<TF_CatMatItem>(Owner);
        Mat->BindRecord(R_CatItem);
        Form = Mat;
    } else {
        auto* Prod = dynamic_cast<TF_CatProdItem*>(Form);
        // A reused producer form keeps the binding it got when it was made.
        if (!Prod) {
            Prod = Create<TF_CatProdItem>(Owner);
            Prod->BindRecord(R_CatItem);
        }
        Form = Prod;
    }
    // Set on the record and not on the form, so it holds for every control bound to it. Editing is
    // possible in cdmEditItems alone.
    R_CatItem->SetReadOnly(Mode != cdmEditItems);
}

// The record is linked before the form is told, because the producer form reads its documents from
// the record's linked object. Shown may be the full item while NewItem is the index entry; the
// form is told of NewItem, and only when Shown is a producer.
void TDM_CatProd::CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
    // An index entry shows its full item (contact data and documents).
    TCatItem* Shown = LinkShownItem(R_CatItem, Sender, NewItem, GetDataFromItem,
                                    [this](const String& Symbol, TCatItem*& Full) { return FindProducer(Symbol, Full); });
    if (dynamic_cast<TCatProdItem*>(Shown)) TellItemForm(Sender, NewItem, GetDataFromItem);
}

// The index catalogue acts as host because it has the form and selection handlers, which the cache
// holding Item may lack. Item's own catalogue is passed separately as the last argument.
bool TDM_CatProd::ShowItemInfo(TComponent* Owner, TCatProdItem* Item) {
    // Announcing no item keeps the current one: the producer shown is let go of explicitly.
    return ShowCatItemInfoWindow(Owner, IndCat, Item, [this] {
        IndCat->SetCurrentItem(nullptr);
        R_CatItem->SetLinkObjectSilent(nullptr);
    }, Item->Owner());
}

// The catalogue and table modules start first, since the classes registered here build on them.
// TCatProdItem has to be known to the stream registry before a catalogue file with producers is
// read. There is nothing to undo at shut-down.
void InitializeProducers() {
    StartModule(
        "producers",
        [] {
            InitializeCatalog();
            InitializeTables();
            RegisterStreamClass<TCatProdItem>();
            RegisterClasses({TDM_CatProd::StaticClass(), TF_CatProdItem::StaticClass()});
        },
        [] {});
}
