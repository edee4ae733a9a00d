/*
 * Runs the valve catalogue as a data module: it loads the catalogue and block files, finds items
 * by symbol, and drives the forms and tables that show and edit one item at a time. DoCreate
 * prepares pictures, type groups, events and field handlers, and then publishes the module through
 * Instance. When the selection moves, CatItemSelChange links the item to R_CatItem, and the table
 * handlers read it back from that link instead of keeping a pointer of their own. FCurrentDnRow
 * names the DN row whose presets are shown, so it is reset before another item is linked. Index
 * entries stand for full items, which FindBySymbol looks up through Cat, TempCat and IndCat.
 */
#include "DztModule.h"

#include "DztCommon.h"
#include "DztForms.h"

#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "catalog/CatHolds.h"
#include "catalog/CatItemForm.h"
#include "catalog/CatListBox.h"
#include "catalog/CatSmallDlgs.h"
#include "catalog/DocItems.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/DMCatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/producers/DMCatProd.h"
#include "components/NumericFields.h"
#include "components/TextFields.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockItemForm.h"
#include "editor/blocks/BlockObject.h"
#include "editor/blocks/DMBlocks.h"
#include "editor/blocks/SystemBlocks.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Collation.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/Resources.h"
#include "server/ServerPaths.h"

#include <QFileInfo>
#include <QImage>

// Looked for in CatDir by LoadBlocks. The file is optional: without it the block catalogues just
// stay empty.
const char* const ValveBlocksFile = "Armatura.sbl";

namespace {

// The module that DM_CatDzt hands out. It is null until DoCreate has wired everything, and the
// destructor resets it only when it points to the module being destroyed.
TDM_CatDzt* Instance = nullptr;

// The catalogue's picture (image 0), a character a pixel on the magenta key colour: a valve between two
// pipe ends under its hand wheel.
const char* const ValveGlyph[16] = {
    "................",
    "......kkkk......",
    "........k.......",
    "........k.......",
    "k.....kkkkk....k",
    "kk...kwwwwwk..kk",
    "kwk.kwwwwwwwk.kk",
    "kwwkwwwwwwwwwkwk",
    "kwwkwwwwwwwwwkwk",
    "kwk.kwwwwwwwk.kk",
    "kk...kwwwwwk..kk",
    "k.....kkkkk....k",
    "................",
    "................",
    "................",
    "................",
};

// Turns ValveGlyph into a 16 x 16 bitmap: 'k' becomes black, 'w' white and any other character
// magenta. That magenta is the same colour as clFuchsia, which AddMasked takes as the transparent
// key, so the two have to change together. DoCreate calls this only for an empty list, which makes
// the valve image 0.
void AddValveGlyph(TImageList* List) {
    List->SetWidth(16);
    List->SetHeight(16);
    QImage Image(16, 16, QImage::Format_RGB32);
    for (int Y = 0; Y < 16; ++Y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, so a scan line can be written as an array
        // of them. Another image format would make this cast wrong.
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < 16; ++X) {
            const char C = ValveGlyph[Y][X];
            Line[X] = C == 'k' ? qRgb(0, 0, 0) : C == 'w' ? qRgb(255, 255, 255) : qRgb(255, 0, 255);
        }
    }
    TBitmap Glyph;
    Glyph.SetImage(Image);
    List->AddMasked(&Glyph, clFuchsia);
}

// completeBaseName drops the folder and just the last suffix, so "Armatura.dzt" gives
// "Armatura.cdoc" and "a.b.dzt" would give "a.b.cdoc".
String DocIndexName(const char* CatalogueFile) {
    return QFileInfo(QString::fromLatin1(CatalogueFile)).completeBaseName() + QStringLiteral(".cdoc");
}

// The type groups: the catalogue lookups over IndCat and the type ids each offers (the one table of the
// groups; docs/catalogs.md gives the reasons).
struct TTypeGroup {
    // A pointer to member, so the table can be constant and exist before there is a module to
    // apply it to.
    TCatLookUp* TDM_CatDzt::*LookUp;
    // The component name DoCreate searches for. It must match exactly, because a group whose
    // component is not found is skipped without a message.
    const char* SubName;
    // DoCreate turns each id into bit Id % 8 of byte Id / 8, so ids must not be negative and must
    // fit into TSubSetItems::TBits. The list itself owns nothing: its numbers live in an array
    // that lasts as long as TypeGroups.
    std::initializer_list<int> Ids;
};
// A type may belong to more than one group: 56 to 59 stand both in SLUp_ZaworySilow and in
// SLUp_ZaworySilowCO. When a type is added, check each group that should offer it, as nothing here
// derives one group from another.
const TTypeGroup TypeGroups[] = {
    {&TDM_CatDzt::LUp_ZaworyOdc, "SLUp_ZaworyOdc", {1, 2, 3, 4, 5, 6, 110, 111, 112, 113, 114, 115, 116, 140, 141, 142, 143}},
    {&TDM_CatDzt::LUp_ZaworySilow, "SLUp_ZaworySilow", {56, 57, 58, 59, 60, 61}},
    {&TDM_CatDzt::LUp_Wodomierze, "SLUp_Wodomierze", {11}},
    {&TDM_CatDzt::LUp_KlapyZwrotne, "SLUp_KlapyZwrotne", {170}},
    {&TDM_CatDzt::LUp_RozdzielaczeRur, "SLUp_RozdzielaczeRur", {33}},
    {&TDM_CatDzt::LUp_Rozdzielacze, "SLUp_Rozdzielacze", {31, 32}},
    {&TDM_CatDzt::LUp_Filtry, "SLUp_Filtry", {19, 163, 164, 165}},
    {&TDM_CatDzt::LUp_ZaworyZwr, "SLUp_ZaworyZwr", {12, 13}},
    {&TDM_CatDzt::LUp_ZaworyRed, "SLUp_ZaworyRed", {160, 161}},
    {&TDM_CatDzt::LUp_Zasuwy, "SLUp_Zasuwy", {150, 151, 152, 153, 154, 155, 162}},
    {&TDM_CatDzt::LUp_Ksztaltki, "SLUp_Ksztaltki", {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 34, 35, 36, 37, 38, 39, 79, 118}},
    {&TDM_CatDzt::LUp_NarzuconeKvdPDzt, "SLUp_NarzuconeKvdPDzt", {106, 121, 122}},
    {&TDM_CatDzt::LUp_ZTCyr, "SLUp_ZTCyr", {14}},
    {&TDM_CatDzt::LUp_ZAntySk, "SLUp_ZAntySk", {175, 176, 177, 178, 179, 180}},
    {&TDM_CatDzt::LUp_ZTMixCwu, "SLUp_ZTMixCwu", {78}},
    {&TDM_CatDzt::LUp_ZawGrz, "SLUp_ZawGrz", {15, 16, 41, 42, 43, 53, 54, 55, 117, 119}},
    {&TDM_CatDzt::LUp_ZawGrzZesp, "SLUp_ZawGrzZesp", {17, 18, 40}},
    {&TDM_CatDzt::LUp_ZawGrz1, "SLUp_ZawGrz1", {62, 63, 68, 69, 70, 71, 80, 81, 82, 83, 84}},
    {&TDM_CatDzt::LUp_RegQ, "SLUp_RegQ", {9, 10}},
    {&TDM_CatDzt::LUp_Odmul, "SLUp_Odmul", {20}},
    {&TDM_CatDzt::LUp_ZaworySilowCO, "SLUp_ZaworySilowCO", {56, 57, 58, 59, 72, 73, 74, 75, 76, 77}},
    {&TDM_CatDzt::LUp_ZawGrzZesp1, "SLUp_ZawGrzZesp1", {64, 65, 66, 67}},
    {&TDM_CatDzt::LUp_RegdP, "SLUp_RegdP", {7, 8}},
};

template <class T>
T* As(TObject* O) {
    return dynamic_cast<T*>(O);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Kinds, limits, records by class

TCatDztItem0* NewDztItemOfKind(Integer Kind, TCustomCat* Cat) {
    // Maps a kind to its class and returns a new item that is not yet in any catalogue. A kind
    // without a case gives null, which CatGetNewItem passes on as "no new item". A new valve class
    // needs a case here, and in DztRecordsFor if its rows have columns of their own.
    TCatDztItem0* Item = nullptr;
    switch (Kind) {
        case ndkKv: Item = new TCatDztKvItem(); break;
        case ndkKvFQ: Item = new TCatDztKvFQItem(); break;
        case ndkRKv: Item = new TCatDztRKvItem(); break;
        case ndkFM: Item = new TCatDztFMItem(); break;
        case ndkTVCyr: Item = new TCatDztTVCyrKvItem(); break;
        case ndkTVMix: Item = new TCatDztTVMixCWUKvItem(); break;
        case ndkPReg: Item = new TCatDztPRegItem(); break;
        case ndkOrifice: Item = new TCatDztOrificeItem(); break;
        case ndkSeries: Item = new TCatDztSeriesItem(); break;
        default: return nullptr;
    }
    // The new item goes through the same two steps in this order, links first and then the work
    // that relies on them, before anyone else sees it.
    Item->ResolveLinks(Cat);
    Item->AfterResolveLinks();
    return Item;
}

// The most DN rows an item may have, decided by the DN kind of its first connection. The insert
// handler of TD_DnItems refuses a new row once this number is reached, and a null item gives 0, so
// nothing can be inserted for it.
Integer MaxDztDnRows(const TCatDztOrFittItem0* Item) {
    if (!Item) return 0;
    // Both conditions are needed: an item of kind dkPipe that has no pipe host goes on to the
    // switch, where the default case gives it the steel count.
    if (TDztPipeHost* Pipe = Item->GetPipeItem(); Pipe && Item->GetDnKind(1) == dkPipe) return Pipe->PipeDnCount();
    switch (Item->GetDnKind(1)) {
        case dkMetric: return MetricDnCount;
        case dkCopper: return CopperDnCount;
        default: return SteelDnCount;
    }
}

String ConnKeyText(TCustomLookUp* Types, Integer Key) {
    // A connection key holds the type id in its upper 16 bits and the DN in its lower 16. Type 3
    // with DN 25 is 3 * 65536 + 25 = 196633 and is shown as the id text of type 3, a space and
    // "25". EmptyInt means that there is no key and gives an empty text, as does a missing type
    // lookup.
    if (Key == EmptyInt || !Types) return String();
    // The cast to LongWord makes the shift unsigned. Without it a key with its top bit set, such
    // as 0x80000019, would give a negative type instead of 32768.
    TCustomLookUpItem* T = Types->FindItemById(Integer(LongWord(Key) >> 16));
    // A type the lookup does not know is shown by its number, so the key is still visible in the
    // cell.
    String Text = T ? T->GetIdStr() : QString::number(LongWord(Key) >> 16);
    // 0xFFFF in the lower half means that the key names no DN, so just the type is written.
    if ((Key & 0xFFFF) != 0xFFFF) Text += QLatin1Char(' ') + QString::number(Key & 0xFFFF);
    return Text;
}

// The way back from ConnKeyText: one word for the type and an optional second for the DN, with
// extra spaces ignored. Blank text is valid and gives EmptyInt, which is how a user removes a key.
// On failure Key is left as it was, so the callers can pass a scratch variable and store it after
// a true result.
bool ConnKeyFromText(TCustomLookUp* Types, const String& Text, Integer& Key) {
    const QStringList Words = TrimStr(Text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (Words.isEmpty()) {
        Key = EmptyInt;
        return true;
    }
    // Since the text is split at spaces, a type can be matched only if its id text is a single
    // word. A third word is refused rather than ignored.
    if (Words.size() > 2 || !Types) return false;
    TCustomLookUpItem* T = nullptr;
    // The comparison ignores case, and the loop stops at the first match, so with two equal id
    // texts the one earlier in the lookup wins. Types with an empty id text are passed over.
    for (Integer I = 0; I < Types->GetCount() && !T; ++I)
        if (TCustomLookUpItem* E = Types->GetItem(I); E && !E->GetIdStr().isEmpty() && AnsiSameText(E->GetIdStr(), Words[0])) T = E;
    if (!T) return false;
    // Starts as the "no DN" mark, which stays when just a type was typed. A typed DN must
    // therefore lie in 1 to 65534: 65535 would be read back as no DN at all.
    Integer Dn = 0xFFFF;
    if (Words.size() == 2) {
        bool Ok = false;
        Dn = Words[1].toInt(&Ok);
        if (!Ok || Dn < 1 || Dn > 0xFFFE) return false;
    }
    Key = MakeConnKey(T->GetId(), Dn);
    return true;
}

// Names the field records that make up the columns of the DN table and the record of the preset
// table, judged by the item's class. The names are component names that RebuildDnItemGroup looks
// up and adds in this order. A null item, a series or a material matches neither test below and
// gets an empty choice.
TDztRecordChoice DztRecordsFor(const TCatItem* Item) {
    TDztRecordChoice C;
    if (dynamic_cast<const TCatDztOrificeItem*>(Item)) {
        // An orifice has bores instead of DN rows, so it takes this one record and none of the
        // common ones, and names no preset record.
        C.DnRecords = {QStringLiteral("R_DnOrificeItem")};
        return C;
    }
    if (!dynamic_cast<const TCatDztDnItemsItem*>(Item)) return C;
    C.DnRecords.push_back(QStringLiteral("R_DnItem0"));
    // The class's own row record; the order of the tests follows the class tree (descendants first).
    if (dynamic_cast<const TCatDztTVMixCWUKvItem*>(Item)) C.DnRecords.push_back(QStringLiteral("R_DnKvItem"));
    else if (dynamic_cast<const TCatDztKvItem*>(Item)) C.DnRecords.push_back(QStringLiteral("R_DnKvItem"));
    else if (dynamic_cast<const TCatDztTVCyrKvItem*>(Item))
        C.DnRecords.insert(C.DnRecords.end(), {QStringLiteral("R_DnRKvItem"), QStringLiteral("R_DnTVCyrItem")});
    else if (dynamic_cast<const TCatDztRKvItem*>(Item)) C.DnRecords.push_back(QStringLiteral("R_DnRKvItem"));
    else if (dynamic_cast<const TCatDztKvFQItem*>(Item)) C.DnRecords.push_back(QStringLiteral("R_DnKvFQItem"));
    else if (dynamic_cast<const TCatDztFMItem*>(Item)) C.DnRecords.push_back(QStringLiteral("R_DnFMItem"));
    else if (dynamic_cast<const TCatDztPRegItem*>(Item))
        C.DnRecords.insert(C.DnRecords.end(), {QStringLiteral("R_DnKvItem"), QStringLiteral("R_DnItemPreg")});
    else C.DnRecords.push_back(QStringLiteral("R_DnItemQ"));
    // The common columns close the list. The stabilisers below rely on this record being the last
    // one when they insert in front of it.
    C.DnRecords.push_back(QStringLiteral("R_DnItem"));
    if (dynamic_cast<const TCatDzt1PipeKvItem*>(Item)) C.PresetRecord = QStringLiteral("R_Presets1Pipe");
    else if (dynamic_cast<const TCatDztRQItem*>(Item)) C.PresetRecord = QStringLiteral("R_PresetsRQ");
    else if (dynamic_cast<const TCatDZTSDPItem*>(Item) || dynamic_cast<const TCatDztSDPRKvItem*>(Item)) {
        // Inserting at end() - 1 keeps R_DnItem last. A stabiliser matched no class above and so
        // took R_DnItemQ, which makes its order R_DnItem0, R_DnItemQ, R_DnSDPItem, R_DnItem.
        C.DnRecords.insert(C.DnRecords.end() - 1, QStringLiteral("R_DnSDPItem"));
        C.PresetRecord = QStringLiteral("R_PresetsdP");
    } else C.PresetRecord = QStringLiteral("R_Presets");
    return C;
}

// ---------------------------------------------------------------------------------------------------------
// The module

#define DZT_FIELD(Name) PUBLISHED_FIELD(#Name, &TDM_CatDzt::Name)
// The macro publishes each member under its own spelling, so renaming a member changes its
// published name too. DztRecordsFor spells the record names as text and has to follow such a
// change by hand, as the compiler does not check it.
BEGIN_CLASS(TDM_CatDzt, TDataModule)
    DZT_FIELD(Glyphs) DZT_FIELD(LUp_Types) DZT_FIELD(LUp_ConnTypes) DZT_FIELD(CatDlg) DZT_FIELD(IndCatDlg)
    DZT_FIELD(CatBlocksDlg) DZT_FIELD(CatManDlg) DZT_FIELD(IndCatManDlg) DZT_FIELD(Cat) DZT_FIELD(IndCat)
    DZT_FIELD(TempCat) DZT_FIELD(CatBlocks) DZT_FIELD(IndPicturesCat) DZT_FIELD(TempPicturesCat)
    DZT_FIELD(IndCatDoc) DZT_FIELD(TempCatDoc) DZT_FIELD(LookUp) DZT_FIELD(LUp_All)
    DZT_FIELD(LUp_ZaworyOdc) DZT_FIELD(LUp_ZaworySilow) DZT_FIELD(LUp_Wodomierze) DZT_FIELD(LUp_KlapyZwrotne)
    DZT_FIELD(LUp_RozdzielaczeRur) DZT_FIELD(LUp_Rozdzielacze) DZT_FIELD(LUp_Filtry) DZT_FIELD(LUp_ZaworyZwr)
    DZT_FIELD(LUp_ZaworyRed) DZT_FIELD(LUp_Zasuwy) DZT_FIELD(LUp_Ksztaltki) DZT_FIELD(LUp_NarzuconeKvdPDzt)
    DZT_FIELD(LUp_ZTCyr) DZT_FIELD(LUp_ZAntySk) DZT_FIELD(LUp_ZTMixCwu) DZT_FIELD(LUp_ZawGrz)
    DZT_FIELD(LUp_ZawGrzZesp) DZT_FIELD(LUp_ZawGrz1) DZT_FIELD(LUp_RegQ) DZT_FIELD(LUp_Odmul)
    DZT_FIELD(LUp_ZaworySilowCO) DZT_FIELD(LUp_ZawGrzZesp1) DZT_FIELD(LUp_RegdP)
    DZT_FIELD(R_CatItem) DZT_FIELD(R_SeriesCatItem) DZT_FIELD(R_Series) DZT_FIELD(R_DnItem0) DZT_FIELD(R_DnItem)
    DZT_FIELD(R_DnKvItem) DZT_FIELD(R_DnKvFQItem) DZT_FIELD(R_DnFMItem) DZT_FIELD(R_DnRKvItem)
    DZT_FIELD(R_DnTVCyrItem) DZT_FIELD(R_DnItemQ) DZT_FIELD(R_DnItemPreg) DZT_FIELD(R_DnOrificeItem)
    DZT_FIELD(R_DnSDPItem) DZT_FIELD(R_DnItemGroup) DZT_FIELD(R_Presets) DZT_FIELD(R_Presets1Pipe)
    DZT_FIELD(R_PresetsRQ) DZT_FIELD(R_PresetsdP) DZT_FIELD(R_TPresetItem) DZT_FIELD(R_AddFittItem)
    DZT_FIELD(R_CalcParams) DZT_FIELD(TD_Series) DZT_FIELD(TD_DnItems) DZT_FIELD(TD_Presets)
    DZT_FIELD(TD_TPresetItems) DZT_FIELD(TD_AddFittItems)
END_CLASS
#undef DZT_FIELD

TDM_CatDzt* DM_CatDzt() { return Instance; }

// Does no set-up of its own: that waits for DoCreate, which uses components such as Cat, IndCat
// and LUp_Types without creating them and so needs them in place.
TDM_CatDzt::TDM_CatDzt(TComponent* AOwner) : TDataModule(AOwner) {}

// Takes back what DoCreate gave to others: the Instance pointer, the services, the entry in the
// blocks module and the catalogue registration. All of these refer to this module or to its parts
// and would dangle if they stayed.
TDM_CatDzt::~TDM_CatDzt() {
    RetireHeldCatItems(TempCatDoc);
    // Another instance may have taken over in the meantime. Then its pointer and its services are
    // left alone.
    if (Instance == this) {
        Instance = nullptr;
        SetDztModuleServices(nullptr);
    }
    // The blocks module pairs this catalogue's blocks with the types: it forgets the catalogue first.
    if (TDM_Blocks* B = DM_Blocks()) {
        auto& L = B->BlockCatalogues;
        // DoCreate pushed CatBlocks into this list. The loop after it clears the data of the type
        // lookup, because DefaultDiagramBlock and DefaultPlanBlock read block pairs from there and
        // must find null once the blocks go.
        L.erase(std::remove(L.begin(), L.end(), static_cast<TCustomCat*>(CatBlocks)), L.end());
        if (LUp_Types)
            for (Integer I = 0; I < LUp_Types->GetCount(); ++I) LUp_Types->SetItemData(I, nullptr);
    }
    // The records forget what they show before the items go.
    for (TCustomQVDBRecord* R : std::initializer_list<TCustomQVDBRecord*>{
             R_CatItem, R_SeriesCatItem, R_Series, R_DnItemGroup, R_Presets, R_Presets1Pipe, R_PresetsRQ, R_PresetsdP,
             R_TPresetItem, R_AddFittItem})
        if (R) R->SetLinkObjectSilent(nullptr);
    // These three were created by DoCreate and put into no catalogue, so nobody else frees them.
    // Deleting a null pointer does nothing if DoCreate never ran.
    delete SetKvItem;
    delete SetDztItem;
    delete SetDpItem;
    UnregisterCatalogModule(this);
}

// Builds a settings section from a prefix and the component's name: "Cat\" and a module named X
// give "Cat\X". Cat and IndCat thus keep separate options, and renaming the module makes it read
// other sections.
String TDM_CatDzt::Section(const char* Prefix) const { return QString::fromLatin1(Prefix) + Name(); }

// Finds a field of a record by name. The result is null for a null record or one that is no
// TQVDBRecord, and the callers test it before use, so a misspelt field name has no effect instead
// of failing loudly.
TCustomQVField* TDM_CatDzt::Field(TCustomQVDBRecord* R, const char* Name) const {
    auto* Rec = dynamic_cast<TQVDBRecord*>(R);
    return Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
}

// The order matters. Pictures, type groups, options and events come first, then the hidden fields
// and the handlers, then the blocks. Instance and the services are set after that, so whoever
// reaches the module through DM_CatDzt finds it fully wired. The inherited DoCreate runs last and
// may trigger handlers that are already in place.
void TDM_CatDzt::DoCreate() {
    if (!Glyphs) {
        Glyphs = new TImageList(this);
        Glyphs->SetName(QStringLiteral("Glyphs"));
    }
    // A list that already holds pictures is kept as it is.
    if (Glyphs->Count() == 0) AddValveGlyph(Glyphs);
    // The connection types' pictures are the pipe module's (the same resource, by the same image indexes),
    // in a list of the module's own: the forms' connection boxes show them without the pipe module.
    if (!ConnTypeGlyphs) {
        ConnTypeGlyphs = new TImageList(this);
        ImageListGetResource(ConnTypeGlyphs, QStringLiteral("CONNTYPES"), 16, clFuchsia);
    }
    if (LUp_ConnTypes) LUp_ConnTypes->SetImages(ConnTypeGlyphs);
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat), static_cast<TCustomCat*>(TempCat)})
        C->SetImages(Glyphs);
    for (const TTypeGroup& G : TypeGroups) {
        auto* Sub = dynamic_cast<TSubLookUp*>(FindComponent(QString::fromLatin1(G.SubName)));
        if (!Sub) continue;
        // Has to start at zero, because the loop just adds bits. Type 14, for example, sets bit 6
        // of byte 1, the value 0x40.
        TSubSetItems::TBits Bits{};
        for (int Id : G.Ids) Bits[size_t(Id / 8)] |= uint8_t(1u << (Id % 8));
        Sub->SetSubSet(Bits);
    }
    // The imposed values' group is named after the KV= type.
    if (TCustomLookUpItem* Kv = LUp_Types->FindItemById(106); Kv && LUp_NarzuconeKvdPDzt)
        LUp_NarzuconeKvdPDzt->SetCaption(Kv->GetCaption());
    ReadCatOptions(Cat, IndCat, Name());
    // The valves default to the simple dialogs.
    for (auto [C, Prefix] : {std::pair<TCustomCat*, const char*>{Cat, "Cat\\"}, {IndCat, "IndCat\\"}}) {
        // Read after ReadCatOptions, so these values are the ones that hold when DoCreate goes on.
        C->SelectEx = ReadSettingBool(Section(Prefix), QStringLiteral("SelectEx"), 1, false);
        C->ViewEx = ReadSettingBool(Section(Prefix), QStringLiteral("ViewEx"), 1, false);
    }

    // The selection options stay at their defaults (nothing reads or edits them): the rows follow them.
    auto Bool = [this](const char* Name) {
        // A field that is missing or not a boolean gives true, so the option is then switched on
        // rather than left at whatever it was.
        auto* F = dynamic_cast<TCustomBooleanField*>(Field(R_CalcParams, Name));
        return F ? F->GetAsBoolean() : true;
    };
    DztSelOptions().NoSelNeedOrder = Bool("PF_NoSelNeedOrder");
    DztSelOptions().NoSelRemoved = Bool("PF_NoSelRemoved");
    DztSelOptions().NoSelNotRecommend = Bool("PF_NoSelNotRecommend");
    // Unlike the booleans, the limit keeps its earlier value when the field is missing. The
    // circulation valves compare their preset rows with an Xp limit when they pick a Kv.
    if (auto* F = dynamic_cast<TCustomFloatField*>(Field(R_CalcParams, "PF_XpTvcyrMax"))) DztSelOptions().XpTvcyrMax = F->GetAsFloat();

    // The catalogues' events.
    Cat->OnGetNewItem = [this](TObject* S, TCatItem*& New) { CatGetNewItem(S, New); };
    // Every insertion is allowed in the valve catalogue, in contrast to the block catalogue
    // further down, whose handler refuses them all.
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = true; };
    // The default routine with the valve file's version (under the generic one a saved catalogue would
    // be refused by the next load of "Armatura.dzt").
    Cat->OnLoadItems = [](TObject*, String&, TFileVerInfo*& VerInfo, bool& UseDefault) {
        VerInfo = ValvesVerInfo();
        UseDefault = true;
    };
    // Storing uses the same handler, so a file is written with the version data that the next load
    // checks it against.
    Cat->OnStoreItems = Cat->OnLoadItems;
    // An item's documents are not kept in the item: they are looked up by its symbol in the
    // document catalogue. No item or no entry there gives a null collection. The handler captures
    // the module, so a catalogue that holds it must not raise the event after the module is gone.
    TGetDocItemsEvent DocItems = [this](TCatItem* Item, TDocItemsCollection*& Docs) {
        TCatItem* Doc = nullptr;
        Docs = Item && FindDocItem(Item->GetSymbol(), Doc) ? Doc->GetDocItems() : nullptr;
    };
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat), static_cast<TCustomCat*>(TempCat)})
        C->OnGetDocItems = DocItems;
    // Lets a search that also names a pipe prefer the pipe's own valves; FindForPipe holds the
    // rule. The document index below ignores the pipe symbol.
    IndCat->OnFindCatItemEx = [this](const String& Symbol, const String& PipeSymbol, TCatItem*& Item) {
        FindForPipe(Symbol, PipeSymbol, Item);
    };
    IndCatDoc->OnFindCatItemEx = [this](const String& Symbol, const String&, TCatItem*& Item) { FindDocItem(Symbol, Item); };
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat)}) {
        C->OnGetFormEx = [this](TObject* S, TCatDisplayMode M, TCatItem* I, TComponent*& F) { CatGetFormEx(S, M, I, F); };
        C->OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { CatItemSelChange(S, I, G); };
    }
    // Blocks: no new items; their rows are drawn as blocks.
    CatBlocks->OnInsertItem = [](TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = false; };
    CatBlocks->OnLoadItems = [](TObject*, String&, TFileVerInfo*& VerInfo, bool& UseDefault) {
        VerInfo = TSystemBlocks::BlocksVerInfo();
        UseDefault = true;
    };
    CatBlocks->OnStoreItems = CatBlocks->OnLoadItems;
    CatBlocks->OnDrawCatItem = [](TWinControl* Control, TCanvas* Canvas, TCatItem* Item, TRect Rect, Integer State, Integer,
                                  bool& UseDefault) {
        // Switches the default drawing off, as the row is painted completely by DrawBlockCatItem.
        UseDefault = false;
        DrawBlockCatItem(Control, Canvas, Item, Rect, State);
    };
    CatBlocks->OnMeasureCatItem = [](TWinControl*, TCanvas*, TCatItem*, Integer& Height, Integer) { Height = BlockCatItemHeight; };
    // The block form of the drawing editor, its type and symbol lookups the valve types.
    CatBlocks->OnGetFormEx = [this](TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form) {
        if (!Item) {
            Form = nullptr;
            return;
        }
        // Form comes in as the form used so far. It is kept if it is already a block form; null or
        // a form of another class fails the cast, and a new one is created with the catalogue as
        // its owner.
        auto* F = dynamic_cast<TF_CatPictureItem*>(Form);
        if (!F) F = Create<TF_CatPictureItem>(dynamic_cast<TComponent*>(Sender));
        for (const char* Name : {"PF_Typ", "PF_Symbol"})
            if (auto* Fld = F->R_Block->FindField(QString::fromLatin1(Name))) Fld->SetLookUp(CatBlocks->ItemsTypeLookUp());
        F->DisplayMode = Byte(Mode);
        // Fields can be changed in both editing modes, with and without selection. The valve forms
        // in CatGetFormEx are stricter and accept cdmEditItems alone.
        F->R_Block->SetReadOnly(Mode != cdmEditItems && Mode != cdmEditandSelectItems);
        Form = F;
    };
    CatBlocks->OnItemSelChange = [this](TObject*, TCatItem* Item, bool GetDataFromItem) {
        auto* F = dynamic_cast<TF_CatPictureItem*>(CatBlocks->CurrentItemForm());
        if (!F) return;
        // Must run before the next line, while the record is still linked to the previous item.
        // After the link has moved it would act on the new one.
        if (GetDataFromItem) F->R_Block->SetFieldData();
        F->R_Block->SetLinkObject(Item);
        if (Item && F->OnItemSelChange) F->OnItemSelChange(CatBlocks, Item, GetDataFromItem);
    };

    // Fields the forms and tables leave out.
    const std::pair<TQVDBRecord*, std::vector<const char*>> Hidden[] = {
        {R_CatItem, {"PF_Visible", "PF_OnCUPipeConn", "PF_PictureSymbol", "PF_BlockForDiagramSymbol", "PF_BlockForPlanSymbol",
                     "PF_MatSetSymbol", "PF_SRSymbol", "PF_PrefConnSymbol", "PF_PrefConnSymbol16"}},
        {R_SeriesCatItem, {"PF_SeriesNeedOrder", "PF_SeriesRemoved", "PF_SeriesVisible"}},
        {R_DnItem0, {"PF_Dn1Data", "PF_Dn2Data"}},
        {R_DnItem, {"PF_DnSymbol", "PF_DnWeight", "PF_DnCapacity", "PF_DnPmin", "PF_DnPmax", "PF_DnPrice", "PF_DnNeedOrder",
                    "PF_DnRemoved", "PF_DnNotRecommend"}},
        {R_DnKvFQItem, {"PF_DnA0", "PF_DnA1", "PF_DnA2", "PF_DnA3", "PF_DnA4", "PF_DnA5", "PF_DnA6"}},
        {R_DnSDPItem, {"PF_DNSDPA0", "PF_DNSDPA1", "PF_DNSDPA2", "PF_DNSDPA3", "PF_DNSDPA4", "PF_DNSDPA5", "PF_DNSDPA6",
                       "PF_DNSDPA7", "PF_DNSDPA8", "PF_DNSDPA9"}},
        {R_DnOrificeItem, {"PF_OrificePrice", "PF_OrificeNeedOrder", "PF_OrificeRemoved", "PF_OrificeNotRecommend"}},
        {R_Presets, {"PF_PresetCatSymbol", "PF_PresetPrice", "PF_PresetNeedOrder", "PF_PresetRemoved", "PF_PresetNotRecommend"}},
        {R_Presets1Pipe, {"PF_P1NeedOrder", "PF_P1Removed", "PF_P1NotRecommend"}},
        {R_PresetsRQ, {"PF_PQNeedOrder", "PF_PQRemoved", "PF_PQNotRecommend"}},
        {R_PresetsdP, {"PF_PdPA0", "PF_PdPA1", "PF_PdPA2", "PF_PdPA3", "PF_PdPA4", "PF_PdPNeedOrder", "PF_PdPRemoved",
                       "PF_PdPNotRecommend"}},
    };
    // This is just the starting state for some of the fields. CatGetFormEx shows the preferred
    // connections, the picture and the block symbols again while editing, and ShowFieldsForItem
    // does so for PF_Visible.
    for (const auto& [R, Names] : Hidden)
        for (const char* N : Names)
            if (auto* F = dynamic_cast<TQVField*>(Field(R, N))) F->SetVisible(false);
    TD_DnItems->SetQVDBRecord(R_DnItemGroup);
    WireFields();
    WireTables();

    // Three items for imposed values, each fixed to one type of the SLUp_NarzuconeKvdPDzt group:
    // 106, 122 and 121. They stay outside the catalogues and belong to the module.
    SetKvItem = new TCatDztSetKvItem();
    SetKvItem->SetTyp(106);
    SetDztItem = new TCatDztSetKvItem();
    SetDztItem->SetTyp(122);
    SetDpItem = new TCatDztSetKvItem();
    SetDpItem->SetTyp(121);

    // CatBlocks joins the list before LoadBlocks runs, since LoadBlocks ends by calling
    // PrepareBlocks on the same module, and the list should already hold this catalogue then.
    if (TDM_Blocks* B = DM_Blocks()) B->BlockCatalogues.push_back(CatBlocks);
    LoadBlocks();

    Instance = this;
    SetDztModuleServices(this);
    RegisterCatalogModule(TCatalogRole::Valves, this);
    TDataModule::DoCreate();
}

// ---------------------------------------------------------------------------------------------------------
// Loading and finding

void TDM_CatDzt::LoadGlobalIndex() {
    // Drops the open catalogue and the cached items first. ActiveCat prefers a loaded Cat to the
    // index, and items in TempCat came from the old index, so leaving either would mix old data
    // with the new.
    Cat->Unload();
    TempCat->Clear();
    IndCat->LoadFromFile16(FindCatalogFile(CatDir, QString::fromLatin1(ValvesIndexFile)), ValvesIndexVerInfo(), true, true);
    // The host's older thermostatic valve type: shown (and read) as 117.
    for (Integer I = 0; I < IndCat->GetCount(); ++I)
        if (TCatItem* E = IndCat->GetItem(I); E->GetTypProp() == 14) E->SetTyp(117);
    // Runs after the retyping, so the lists are built from type 117. Type 14 belongs to the group
    // SLUp_ZTCyr and 117 to SLUp_ZawGrz, so an entry left at 14 would be offered in the wrong
    // group.
    IndCat->ResolveLinks();
    IndCat->BuildLists();
    LoadBlocks();
}

void TDM_CatDzt::LoadArmaturaIndex() {
    // Loads the index from the valve catalogue file itself. Unlike LoadGlobalIndex it neither
    // changes any types nor reloads the blocks.
    Cat->Unload();
    TempCat->Clear();
    IndCat->LoadFromFile(FindCatalogFile(CatDir, QString::fromLatin1(ValvesFile)), ValvesVerInfo(), true, true);
    IndCat->ResolveLinks();
    IndCat->BuildLists();
}

// The document index shares the base name of the valve file but is searched for in DocDir, not in
// CatDir.
void TDM_CatDzt::LoadDocIndex() { LoadModuleDocIndex(IndCatDoc, TempCatDoc, FindCatalogFile(DocDir, DocIndexName(ValvesFile))); }

// Reads the same file twice: into CatBlocks as whole blocks and into IndPicturesCat as index
// entries, from which FindPictureBlock loads single blocks into TempPicturesCat when they are
// asked for. If there is no file, it returns without an error after emptying all three catalogues.
void TDM_CatDzt::LoadBlocks() {
    const String File = FindCatalogFile(CatDir, QString::fromLatin1(ValveBlocksFile));
    // The record is unlinked before the blocks are freed, because its picture and block fields
    // look into the catalogues that are emptied next.
    R_CatItem->SetLinkObjectSilent(nullptr);
    TempPicturesCat->Clear();
    CatBlocks->Unload();
    IndPicturesCat->Unload();
    if (File.isEmpty() || !QFileInfo::exists(File)) return;
    CatBlocks->LoadFromFile(File, TSystemBlocks::BlocksVerInfo(), false, false);
    CatBlocks->ResolveLinks();
    IndPicturesCat->LoadFromFile(File, TSystemBlocks::BlocksVerInfo(), false, true);
    IndPicturesCat->ResolveLinks();
    if (TDM_Blocks* B = DM_Blocks()) B->PrepareBlocks();
}

// Gives the catalogue that the dialogs and lookups work on, and loads it if need be. Loading
// empties TempCat, so call this before looking an item up, not between the search and the use of
// its result.
TCustomCat* TDM_CatDzt::ActiveCat() {
    // Every catalogue is made loaded and empty: an empty Cat stands back for the index, and an empty
    // index reads "Armatura.dzt" (so the dialogs before LoadCatDoc offer the shipped catalogue).
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) return Cat;
    // The second branch reloads an index whose file has changed on disk. Layout16 decides which
    // loader fits the way it was read, since the two use different files and version data.
    if (IndCat->IsNotLoaded() || IndCat->GetCount() == 0) LoadArmaturaIndex();
    else if (IndexFileChanged(IndCat)) IndCat->Layout16() ? LoadIndex() : LoadArmaturaIndex();
    return IndCat;
}

// Called before each dialog, because the active producer and valve catalogues can change between
// two calls while the fields keep the one they were given. Without the producer module those
// fields get a null catalogue.
void TDM_CatDzt::BindLookups() {
    TCustomCat* Producers = DM_CatProd() ? DM_CatProd()->ActiveCat() : nullptr;
    for (auto [R, Name] : {std::pair<TQVDBRecord*, const char*>{R_CatItem, "PF_Producer"}, {R_SeriesCatItem, "PF_SeriesProducer"}})
        if (auto* F = dynamic_cast<TQVField*>(Field(R, Name))) F->SetCat(Producers);
    if (auto* F = dynamic_cast<TQVField*>(Field(R_CatItem, "PF_PictureSymbol"))) F->SetCat(TempPicturesCat);
    for (const char* Name : {"PF_BlockForDiagramSymbol", "PF_BlockForPlanSymbol"})
        if (auto* F = dynamic_cast<TQVField*>(Field(R_CatItem, Name))) F->SetCat(CatBlocks);
    if (auto* F = dynamic_cast<TQVField*>(Field(R_Series, "PF_SeriesItemSymbol"))) F->SetCat(ActiveCat());
}

// The common search behind both symbol lookups, going through the open catalogue, the cache and
// the index. Symbol is a non-const reference, so callers with a constant symbol pass a local copy.
bool TDM_CatDzt::FindFull(String& Symbol, bool ByDisplaySymbol, TCatItem*& Item) {
    return FindFullInModuleCats(Cat, TempCat, IndCat, Symbol, ByDisplaySymbol, Item);
}

bool TDM_CatDzt::FindBySymbol(String& Symbol, TCatItem*& Item) { return FindFull(Symbol, false, Item); }

bool TDM_CatDzt::FindByDisplaySymbol(String& Symbol, TCatItem*& Item) { return FindFull(Symbol, true, Item); }

// A valve in the pipe's own catalogue wins over one of the same symbol in the module's. A blank or
// unknown pipe symbol, a found item that is no pipe, or a pipe without this valve all fall back to
// the ordinary search.
bool TDM_CatDzt::FindForPipe(const String& Symbol, const String& PipeSymbol, TCatItem*& Item) {
    Item = nullptr;
    if (!IsBlank(PipeSymbol)) {
        String P = PipeSymbol;
        TCatItem* Found = nullptr;
        if (PipeCatalogs().FindBySymbol(P, Found))
            if (auto* Pipe = dynamic_cast<TCatPipeItem*>(Found); Pipe && Pipe->FindInDztCat(Symbol, Item)) return true;
    }
    String S = Symbol;
    return FindBySymbol(S, Item);
}

bool TDM_CatDzt::FindDocItem(const String& Symbol, TCatItem*& Item) {
    return FindModuleDocItem(IndCatDoc, TempCatDoc, Symbol, Item);
}

// Looks in the cache first and otherwise loads the block through its index entry, so each block is
// read from the file once. The result belongs to TempPicturesCat and lasts only until LoadBlocks
// clears that catalogue. A blank or unknown symbol gives null.
TBlock* TDM_CatDzt::FindPictureBlock(const String& Symbol) {
    if (IsBlank(Symbol)) return nullptr;
    if (auto* B = dynamic_cast<TBlock*>(TempPicturesCat->FindBySymbol(Symbol))) return B;
    TCatItem* Entry = IndPicturesCat->FindBySymbol(Symbol);
    auto* Index = dynamic_cast<TIndCatItem*>(Entry);
    if (!Index) return nullptr;
    return dynamic_cast<TBlock*>(LoadIntoCache(Index, TempPicturesCat, IndPicturesCat));
}

// ---------------------------------------------------------------------------------------------------------
// Host commands

String TDM_CatDzt::Select(const String& Symbol, const TTypeFilter* Filter) {
    TCustomCat* C = ActiveCat();
    // Drops the current selection, without taking over field data, before BindLookups exchanges
    // the catalogues behind the fields. View does the same.
    C->ItemSelChange(nullptr, false);
    BindLookups();
    return SelectInModuleCat(C, Symbol, Filter);
}

void TDM_CatDzt::View(const String& Symbol, const TTypeFilter* Filter) {
    TCustomCat* C = ActiveCat();
    C->ItemSelChange(nullptr, false);
    BindLookups();
    ViewInModuleCat(C, Symbol, Filter);
}

// Shows an item found by its display symbol. An item that exists but is neither a valve nor a
// fitting counts as not found: the user gets the error with the trimmed symbol, and the result is
// false.
bool TDM_CatDzt::Info(TComponent* Owner, const String& Symbol) {
    BindLookups();
    // Called for its effect and not its result: the search below needs a loaded index. BindLookups
    // reaches ActiveCat only when the series field exists.
    ActiveCat();
    String S = Symbol;
    TCatItem* Item = nullptr;
    auto* Valve = FindByDisplaySymbol(S, Item) ? dynamic_cast<TCatDztOrFittItem0*>(Item) : nullptr;
    if (!Valve) {
        ShowErrorFmt(10457, {TrimStr(Symbol)});
        return false;
    }
    Valve->ShowInfo(Owner);
    return true;
}

// An item without an owner, or one held in TempCat, is shown by IndCat. An item from any other
// catalogue, such as one set up by PrepareSubCatalogue, stays with its owner.
void TDM_CatDzt::ShowItemInfo(TComponent* Owner, TCatDztOrFittItem0* Item) {
    if (!Item) return;
    // The item's own catalogue shows it and gives the window its icon; the cache's items are the index's.
    TCustomCat* Own = Item->Owner();
    TCustomCat* C = Own && Own != TempCat ? Own : IndCat;
    ShowCatItemInfoWindow(Owner, C, Item, [this] { R_CatItem->SetLinkObjectSilent(nullptr); }, C);
}

// Makes another catalogue of valves behave like Cat, with the same file dialogs, types, pictures
// and handlers. The form and selection handlers lead back to this module, so C shares its records,
// FShownCat and FCurrentDnRow with the module's own catalogues. They also capture the module, so C
// must not raise events after the module is destroyed.
void TDM_CatDzt::PrepareSubCatalogue(TCustomCat* C) {
    if (!C) return;
    C->OpenTitle = Cat->OpenTitle;
    C->StoreTitle = Cat->StoreTitle;
    C->Filter = Cat->Filter;
    C->FilterIndex = Cat->FilterIndex;
    C->DefaultExt = Cat->DefaultExt;
    C->SetItemsTypeLookUp(LUp_Types);
    C->SetImages(Glyphs);
    C->OnGetNewItem = Cat->OnGetNewItem;
    C->OnInsertItem = Cat->OnInsertItem;
    C->OnLoadItems = Cat->OnLoadItems;
    C->OnStoreItems = Cat->OnStoreItems;
    C->OnGetDocItems = Cat->OnGetDocItems;
    C->OnGetFormEx = [this](TObject* S, TCatDisplayMode M, TCatItem* I, TComponent*& F) { CatGetFormEx(S, M, I, F); };
    C->OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { CatItemSelChange(S, I, G); };
    BindLookups();
    // Has to follow BindLookups, which has just set this field to the active catalogue. Series
    // members are then chosen from C itself.
    if (auto* F = dynamic_cast<TQVField*>(Field(R_Series, "PF_SeriesItemSymbol"))) F->SetCat(C);
}

// ---------------------------------------------------------------------------------------------------------
// Blocks

TBlock* TDM_CatDzt::Variant(TBlock* Block, Integer A, Integer B) const {
    // A and B serve as flags: any value other than 0 counts as true. A null block passes through
    // as null, so callers need not test first.
    return Block ? Block->GetMirrorVariant(A != 0, B != 0) : nullptr;
}

TObject* TDM_CatDzt::PictureBlock(const String& Symbol) { return FindPictureBlock(Symbol); }

// Searches CatBlocks, which holds whole blocks, and not the picture cache. A blank or unknown
// symbol gives null, as does an entry that is no block.
TObject* TDM_CatDzt::BlockBySymbol(const String& Symbol, Integer A, Integer B) {
    if (IsBlank(Symbol)) return nullptr;
    return Variant(dynamic_cast<TBlock*>(CatBlocks->FindBySymbol(Symbol)), A, B);
}

// The default blocks hang on the type lookup as item data, one pair per type. The cast is
// unchecked, so nothing other than a TDiagramAndPlanBlocks may be stored there. An unknown type,
// or one without a pair, gives null.
TObject* TDM_CatDzt::DefaultDiagramBlock(Integer Typ, Integer A, Integer B) {
    const Integer I = LUp_Types->IndexOfId(Typ);
    auto* Pair = I >= 0 ? static_cast<TDiagramAndPlanBlocks*>(LUp_Types->GetItemData(I)) : nullptr;
    return Pair ? Variant(Pair->DiagramBlock, A, B) : nullptr;
}

// The other half of the same pair; the rules of DefaultDiagramBlock hold here as well.
TObject* TDM_CatDzt::DefaultPlanBlock(Integer Typ, Integer A, Integer B) {
    const Integer I = LUp_Types->IndexOfId(Typ);
    auto* Pair = I >= 0 ? static_cast<TDiagramAndPlanBlocks*>(LUp_Types->GetItemData(I)) : nullptr;
    return Pair ? Variant(Pair->PlanBlock, A, B) : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// The item form and the shown item

void TDM_CatDzt::CatGetNewItem(TObject* Sender, TCatItem*& Item) {
    // Stays null if the user cancels or the chosen kind has no class, and the catalogue then gets
    // nothing to insert. The smart pointer frees the dialog on either way out.
    Item = nullptr;
    std::unique_ptr<TF_NewDztCatItem, TFreeObject> Form(Create<TF_NewDztCatItem>(Application));
    if (Form->ShowModal() != mrOk) return;
    Item = NewDztItemOfKind(Form->Kind(), dynamic_cast<TCustomCat*>(Sender));
}

// Picks the form by the class of the item to be shown: a material, a series or any other valve.
// Form brings in the current form, which is reused when its class fits, so moving between items of
// one sort keeps the window. A null item needs no form.
void TDM_CatDzt::CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form) {
    // The records are unlinked before the form or item changes, so that no field still points to
    // the item shown before.
    for (TCustomQVDBRecord* R : std::initializer_list<TCustomQVDBRecord*>{
             R_CatItem, R_SeriesCatItem, R_Series, R_DnItemGroup, R_Presets, R_Presets1Pipe, R_PresetsRQ, R_PresetsdP,
             R_TPresetItem, R_AddFittItem})
        R->SetLinkObjectSilent(nullptr);
    FMode = Mode;
    if (!Item) {
        Form = nullptr;
        return;
    }
    auto* Owner = dynamic_cast<TComponent*>(Sender);
    TCatItem* Shown = Item;
    if (auto* Entry = dynamic_cast<TIndCatItem*>(Item)) {
        // An index entry does not have the class of its valve, so the full item is fetched to
        // choose the form. If it cannot be found, the entry itself decides.
        TCatItem* Full = nullptr;
        String S = Entry->GetSymbol();
        if (FindBySymbol(S, Full)) Shown = Full;
    }
    if (dynamic_cast<TMatCatItem*>(Shown)) {
        auto* Mat = dynamic_cast<TF_CatMatItem*>(Form);
        if (!Mat) Mat = Create<TF_CatMatItem>(Owner);
        Mat->BindRecord(R_CatItem);
        Form = Mat;
    } else if (dynamic_cast<TCatDztSeriesItem*>(Shown)) {
        auto* F = dynamic_cast<TF_CatDztSeriesItem*>(Form);
        if (!F) F = Create<TF_CatDztSeriesItem>(Owner);
        F->SetDisplayMode(Mode);
        Form = F;
    } else {
        auto* F = dynamic_cast<TF_CatDztItem*>(Form);
        if (!F) F = Create<TF_CatDztItem>(Owner);
        F->SetDisplayMode(Mode);
        Form = F;
    }
    // The same test as in Editing: cdmEditandSelectItems does not count as editing here.
    const bool Edit = Mode == cdmEditItems;
    if (auto* F = dynamic_cast<TQVField*>(Field(R_DnSDPItem, "PF_DNSDPKvopt"))) F->SetVisible(Edit);
    // The preferred connections and the symbol edits of the "Rysunki" page (shown only while editing)
    // are there only to be edited.
    for (const char* Name : {"PF_PrefConnSymbol", "PF_PrefConnSymbol16", "PF_PictureSymbol", "PF_BlockForDiagramSymbol",
                             "PF_BlockForPlanSymbol"})
        if (auto* F = dynamic_cast<TQVField*>(Field(R_CatItem, Name))) F->SetVisible(Edit);
    // The records are shared by the forms of every mode, so the flag is set both ways on each
    // call. Otherwise a view opened after an edit would stay editable.
    for (TQVDBRecord* R : {R_CatItem, R_SeriesCatItem, R_Series, R_DnItem0, R_DnItem, R_DnKvItem, R_DnKvFQItem, R_DnFMItem,
                           R_DnRKvItem, R_DnTVCyrItem, R_DnItemQ, R_DnItemPreg, R_DnOrificeItem, R_DnSDPItem, R_Presets,
                           R_Presets1Pipe, R_PresetsRQ, R_PresetsdP, R_TPresetItem, R_AddFittItem})
        R->SetReadOnly(!Edit);
    // The DN text is computed: it stays read-only.
    if (auto* F = dynamic_cast<TQVField*>(Field(R_DnItem0, "PF_Dn"))) F->SetReadOnly(true);
}

// The link of R_CatItem is the only record of which item is shown. This and the next three
// functions return null when nothing is linked or the item has another class, and that null is how
// the handlers tell the kinds apart.
TCatItem* TDM_CatDzt::ShownItem() const { return dynamic_cast<TCatItem*>(R_CatItem->LinkObject()); }
TCatDztDnItemsItem* TDM_CatDzt::ShownDnItem() const { return dynamic_cast<TCatDztDnItemsItem*>(R_CatItem->LinkObject()); }
TCatDztOrificeItem* TDM_CatDzt::ShownOrifice() const { return dynamic_cast<TCatDztOrificeItem*>(R_CatItem->LinkObject()); }
TCatDztSeriesItem* TDM_CatDzt::ShownSeries() const { return dynamic_cast<TCatDztSeriesItem*>(R_CatItem->LinkObject()); }

// False as long as no catalogue has reported a selection. The table handlers ask this before they
// insert or delete anything.
bool TDM_CatDzt::Editing() const { return FShownCat && FShownCat->DisplayMode() == cdmEditItems; }

// The DN row whose presets are shown. The index is checked against the present row count, so a
// number left from a longer list cannot reach past the end. Rows of a class without presets fail
// the cast and give null as well.
TDztDNPresetItem0* TDM_CatDzt::CurrentPresetRow() const {
    TCatDztDnItemsItem* V = ShownDnItem();
    if (!V || FCurrentDnRow < 0 || FCurrentDnRow >= V->GetDnCount()) return nullptr;
    return dynamic_cast<TDztDNPresetItem0*>(V->DnRow(FCurrentDnRow));
}

void TDM_CatDzt::RebuildDnItemGroup(TCatItem* Item) {
    // Unlinked and emptied before other records go in, so no record stays tied to a row of the
    // previous item's class.
    R_DnItemGroup->SetLinkObjectSilent(nullptr);
    R_DnItemGroup->Clear();
    const TDztRecordChoice Choice = DztRecordsFor(Item);
    for (const String& Name : Choice.DnRecords)
        if (auto* R = dynamic_cast<TCustomQVDBRecord*>(FindComponent(Name))) R_DnItemGroup->AddRecord(R);
    // An empty name, as for an orifice, falls back to R_Presets. A name that is not found gives
    // null, which EnterDnRow allows for.
    auto* Preset = Choice.PresetRecord.isEmpty() ? R_Presets : dynamic_cast<TCustomQVDBRecord*>(FindComponent(Choice.PresetRecord));
    // The preset table is given a new record only when the record really differs; two valves in a
    // row with the same kind of presets leave it alone.
    if (Preset != FPresetRecord) {
        FPresetRecord = Preset;
        TD_Presets->SetQVDBRecord(Preset);
    }
    // The group is the same object as before with other records in it, so the table is detached
    // and given it again to make it take up the new columns.
    TD_DnItems->SetQVDBRecord(nullptr);
    TD_DnItems->SetQVDBRecord(R_DnItemGroup);
}

void TDM_CatDzt::ShowFieldsForItem(TCatItem* Item) {
    // The fields serve every item in turn, so each rule below sets its field both ways instead of
    // just showing it. With no valve the usage flags count as 0.
    const bool Edit = Editing();
    auto Show = [this](TQVDBRecord* R, const char* Name, bool V) {
        if (auto* F = dynamic_cast<TQVField*>(Field(R, Name))) F->SetVisible(V);
    };
    auto* Valve = dynamic_cast<TCatDztOrFittItem0*>(Item);
    const bool Orifice = dynamic_cast<TCatDztOrificeItem*>(Item) != nullptr;
    // Connections: all while editing, else those whose type is set (never for an orifice).
    for (int I = 1; I <= 4; ++I) {
        const String Name = QStringLiteral("PF_Conn%1Type").arg(I);
        const Integer T = Valve ? Valve->GetConnType(I) : EmptyInt;
        // A connection count of 255 is treated as no connections, and a type beyond the count is
        // ignored. With a count of 2 and types set at 1, 2 and 3, connections 1 and 2 appear
        // outside editing.
        const bool Set = T != EmptyInt && I <= (Valve ? Valve->GetConnItemsCount() : 0) && Valve->GetConnItemsCount() != 255;
        Show(R_CatItem, Name.toLatin1().constData(), !Orifice && (Edit || Set));
    }
    const bool HasConn = Valve && Valve->GetConnItemsCount() != 255 && Valve->GetConnItemsCount() > 0;
    Show(R_CatItem, "PF_Material", !Orifice && (Edit || HasConn || (Valve && !Valve->GetMaterial().isEmpty())));
    Show(R_CatItem, "PF_Visible", Edit);
    // Regulation options by the regulation flags.
    const LongWord U = Valve ? Valve->GetUsageFlags() : 0;
    // The flags can be combined. An item with ufRegXp and ufRegKv shows PF_coSmoothKvReg,
    // PF_coCheckQrange and the five fields of the Kv group, while PF_coSmoothQReg stays hidden.
    const bool Xp = U & ufRegXp, Kv = U & ufRegKv, dP = U & ufRegdP, Q = U & ufRegQ;
    Show(R_CatItem, "PF_coSmoothKvReg", Xp);
    Show(R_CatItem, "PF_coCheckQrange", !(dP || Q));
    Show(R_CatItem, "PF_coSmoothQReg", dP);
    for (const char* N : {"PF_coSmoothdPReg", "PF_coAddXp", "PF_coXpFKv", "PF_coXpFQ", "PF_coXpUnitProcdP"}) Show(R_CatItem, N, Kv);
    // Circulation and mixing fields.
    const bool Cyr = dynamic_cast<TCatDztTVCyrKvItem*>(Item) != nullptr;
    // The circulation and mixing valves share R_TPresetItem with a column each. The item has at
    // most one of the two classes, so at most one column shows.
    const bool Mix = dynamic_cast<TCatDztTVMixCWUKvItem*>(Item) != nullptr;
    for (const char* N : {"PF_TdisStart", "PF_Tdis", "PF_Xpo"}) Show(R_CatItem, N, Cyr);
    Show(R_TPresetItem, "PF_Tcyr", Cyr);
    Show(R_CatItem, "PF_dPcwhwmax", Mix);
    Show(R_TPresetItem, "PF_Tmix", Mix);
}

// Moves the whole display to another item. The columns are rebuilt for the new class before the
// item is linked, then the fields are shown or hidden, the row tables refreshed and the form told.
// Linking first would put a row of one class behind the columns of another.
void TDM_CatDzt::CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
    auto* C = dynamic_cast<TCustomCat*>(Sender);
    // Set at the start, because Editing reads the mode from it and ShowFieldsForItem depends on
    // that answer.
    FShownCat = C;
    if (auto* F = dynamic_cast<TQVField*>(Field(R_Series, "PF_SeriesItemSymbol")); F && C) F->SetCat(C);
    // The full item an entry stands for, and what it is, before anything is linked.
    TCatItem* Full = NewItem;
    // The entry is resolved here only if one of the extended dialogs is on. An entry that cannot
    // be found stands for itself.
    if (auto* Entry = dynamic_cast<TIndCatItem*>(NewItem); Entry && C && (C->ViewEx || C->SelectEx)) {
        String S = Entry->GetSymbol();
        TCatItem* Found = nullptr;
        if (FindBySymbol(S, Found)) Full = Found;
    }
    const bool Material = dynamic_cast<TMatCatItem*>(Full) != nullptr;
    // Without an extended dialog or editing, the DN columns are left as they are.
    const bool Links = C && (C->ViewEx || C->SelectEx || C->DisplayMode() == cdmEditItems);
    if (Links && !Material) RebuildDnItemGroup(Full);
    // Reset before the link moves. Otherwise a handler that runs during the linking could apply
    // row 5 of the old item to the rows of the new one.
    FCurrentDnRow = -1;
    TCatItem* Shown = LinkShownItem(R_CatItem, Sender, NewItem, GetDataFromItem, [this](const String& Symbol, TCatItem*& F) {
        String S = Symbol;
        return FindBySymbol(S, F);
    });
    if (Material || !Shown) {
        // With nothing shown the columns stay and just the link goes. A material has no DN rows,
        // so its columns go too.
        R_DnItemGroup->SetLinkObjectSilent(nullptr);
        if (Material) R_DnItemGroup->Clear();
    }
    ShowFieldsForItem(Shown);
    RowTablesChanged();
    TellItemForm(Sender, NewItem, GetDataFromItem);
    // These three tables have columns that depend on the item, so they are counted again, and that
    // has to wait until ShowFieldsForItem has set what is visible.
    for (TDBTabData* T : {TD_DnItems, TD_Presets, TD_TPresetItems}) {
        T->CountColumns(true);
        T->HeaderChanged();
    }
}

// Makes a DN row the one whose presets are shown. An invalid row becomes -1, which leaves the
// preset table empty.
void TDM_CatDzt::EnterDnRow(Integer Row) {
    TCatDztDnItemsItem* V = ShownDnItem();
    FCurrentDnRow = V && Row >= 0 && Row < V->GetDnCount() ? Row : -1;
    // Comes after the index has been set, because the preset table asks for its rows through
    // CurrentPresetRow. The first preset is then linked, so the preset fields have a row to show
    // before the user enters one.
    TD_Presets->DataChanged();
    if (TDztDNPresetItem0* P = CurrentPresetRow(); P && P->PresetCount() > 0 && FPresetRecord)
        FPresetRecord->SetLinkObject(P->Preset(0));
    // Its label shows only with a row of presets.
    if (auto* F = dynamic_cast<TQVField*>(Field(R_CatItem, "PF_ActivePresetsDn"))) {
        F->SetVisible(CurrentPresetRow() != nullptr);
        F->UpdateControls(false);
    }
}

void TDM_CatDzt::RowTablesChanged() {
    // The preset table is not in this list, since EnterDnRow refreshes it once the current row is
    // known.
    for (TDBTabData* T : {TD_Series, TD_DnItems, TD_AddFittItems, TD_TPresetItems}) T->DataChanged();
    TCatDztDnItemsItem* V = ShownDnItem();
    // Goes to the first DN row, or to none when the item has no DN rows, as with an orifice or a
    // series.
    EnterDnRow(V && V->GetDnCount() > 0 ? 0 : -1);
    // The member record follows the series' first member.
    if (TD_Series->OnCellEnter) TD_Series->OnCellEnter(TD_Series, 0, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Fields and row tables

void TDM_CatDzt::WireFields() {
    // The DN handlers take their row from the record's link and not from FCurrentDnRow, because
    // the table asks for the texts of many rows while just one is current.
    auto Row = [this]() { return dynamic_cast<TDztDNItem0*>(R_DnItem0->LinkObject()); };
    auto RowIndex = [this, Row]() -> Integer {
        TCatDztDnItemsItem* V = ShownDnItem();
        TDztDNItem0* R = Row();
        // The index is searched for in the item's list on each call, so it stays right after rows
        // are inserted. -1 means that there is no item or no linked row.
        return V && R ? V->DnItems()->IndexOf(R) : -1;
    };
    if (auto* F = Field(R_DnItem0, "PF_Dn"))
        F->OnGetText = [this, RowIndex](TObject*, String& Text, bool, bool& UseDefault) {
            UseDefault = false;
            Text.clear();
            if (TCatDztDnItemsItem* V = ShownDnItem(); V && RowIndex() >= 0) V->DnIndexText(RowIndex(), false, Text);
        };
    // The connection keys of a DN row: read and written as text; the glyph of the key's connection type
    // (the item's key for the row when the row has none of its own, no glyph when that key leaves the
    // DN to the table); a row without its own key in cell style 71.
    for (const Integer Conn : {1, 2}) {
        auto* Fld = Field(R_DnItem0, Conn == 1 ? "PF_Dn1Data" : "PF_Dn2Data");
        if (!Fld) continue;
        // Conn and Key are captured by value, as the handlers live on after this turn of the loop.
        // The pointer leads into the linked row, so it is to be used at once and never kept.
        auto Key = [Row, Conn]() -> Integer* {
            TDztDNItem0* R = Row();
            return R ? (Conn == 1 ? &R->Conn1Key : &R->Conn2Key) : nullptr;
        };
        Fld->OnGetText = [this, Key](TObject*, String& Text, bool, bool& UseDefault) {
            UseDefault = false;
            const Integer* K = Key();
            // Shows the row's own key only. A row that takes its key from the item has an empty
            // text here, though it may still show a glyph.
            Text = K ? ConnKeyText(LUp_ConnTypes, *K) : String();
        };
        Fld->OnCheckText = [this](TObject*, bool ShowErrMsg, bool, const String& Text, Byte& Result, bool& UseDefault) {
            UseDefault = false;
            // A scratch key: checking never changes the row, and blank text passes.
            Integer K = EmptyInt;
            Result = ConnKeyFromText(LUp_ConnTypes, Text, K) ? ckNone : ckBadText;
            if (Result == ckNone) return;
            // The details are filled in for any bad text, while the message appears only when it
            // was asked for.
            CheckResult->Clear();
            CheckResult->SetKind(Result);
            CheckResult->InputText = Text;
            if (ShowErrMsg) CheckResult->ShowError();
        };
        Fld->OnSetText = [this, Key](TObject*, const String& Text, bool& UseDefault) {
            UseDefault = false;
            Integer* K = Key();
            Integer New = EmptyInt;
            // Text that does not parse leaves the row's key untouched. Blank text stores EmptyInt,
            // after which the row follows the item's key again.
            if (K && ConnKeyFromText(LUp_ConnTypes, Text, New)) *K = New;
        };
        Fld->OnGetGlyph = [this, Key, Conn, RowIndex](TObject*, TBitmap*& Glyph, bool& UseDefault) {
            UseDefault = false;
            Glyph = nullptr;
            const Integer* Own = Key();
            if (!Own) return;
            Integer K = *Own;
            if (K == EmptyInt) {
                auto* V = dynamic_cast<TCatDztOrFittItem0*>(R_CatItem->LinkObject());
                K = V && RowIndex() >= 0 ? V->GetConnKey(Conn, RowIndex()) : EmptyInt;
                // The test for 0xFFFF applies to the item's key alone, as it stands inside this
                // branch. A row's own key without a DN still gets its glyph.
                if (K == EmptyInt || (K & 0xFFFF) == 0xFFFF) return;
            }
            if (TCustomLookUpItem* T = LUp_ConnTypes->FindItemById(Integer(LongWord(K) >> 16))) Glyph = T->GetGlyph();
            // The pictures are the pipe module's connection types' (by the same ids).
            if (!Glyph) Glyph = ConnTypeGlyph(Integer(LongWord(K) >> 16));
        };
        Fld->OnGetTabCellStyle = [Key](TObject*, QChar& Style) {
            const Integer* K = Key();
            if (K && *K == EmptyInt) Style = QChar(71);
        };
    }
    // "Nastawy dla dn" followed by the DN of the row whose presets are shown.
    if (auto* Fld = Field(R_CatItem, "PF_ActivePresetsDn"))
        Fld->OnGetText = [this, Fld](TObject*, String& Text, bool, bool& UseDefault) {
            UseDefault = false;
            String Dn;
            if (TCatDztDnItemsItem* V = ShownDnItem(); V && CurrentPresetRow()) V->DnIndexText(FCurrentDnRow, false, Dn);
            Text = TrimStr(Fld->Caption() + QLatin1Char(' ') + TrimStr(Dn));
        };
    // The preferred connections (not published by the item).
    for (const bool Legacy : {false, true})
        if (auto* Fld = Field(R_CatItem, Legacy ? "PF_PrefConnSymbol16" : "PF_PrefConnSymbol")) {
            Fld->OnGetText = [this, Legacy](TObject*, String& Text, bool, bool& UseDefault) {
                UseDefault = false;
                // This field takes a TCatDztItem, a narrower class than most handlers here ask
                // for. Other items show an empty text and ignore what is typed.
                auto* V = dynamic_cast<TCatDztItem*>(R_CatItem->LinkObject());
                Text = V ? (Legacy ? V->PrefConnSymbol16() : V->PrefConnSymbol()) : String();
            };
            Fld->OnSetText = [this, Legacy](TObject*, const String& Text, bool& UseDefault) {
                UseDefault = false;
                auto* V = dynamic_cast<TCatDztItem*>(R_CatItem->LinkObject());
                if (!V) return;
                if (Legacy) V->SetPrefConnSymbol16(TrimStr(Text));
                else V->SetPrefConnSymbol(TrimStr(Text));
            };
        }
    // The block symbols: their pull-down and help choose in the block catalogue, where blocks may be edited.
    for (const char* Name : {"PF_BlockForDiagramSymbol", "PF_BlockForPlanSymbol"})
        if (auto* Fld = Field(R_CatItem, Name)) {
            Fld->OnPullDown = [this](TObject*, TSetTextEvent OnSetText, const String& Text, Integer, Integer, Integer, Integer) {
                String Chosen;
                // The choice comes back through OnSetText, so Chosen is there just to satisfy the
                // call.
                CatBlocks->EditAndSelectWithCallback(TrimStr(Text), Chosen, OnSetText);
            };
            Fld->OnHelp = [this](TObject*, TSetTextEvent OnSetText, const String& Text) {
                String Chosen;
                CatBlocks->EditAndSelectWithCallback(TrimStr(Text), Chosen, OnSetText);
            };
        }
    // Ties a computed number to a field through two functions. A missing field, or one of another
    // class, is skipped. With a null Set the typed value is dropped, which makes the Kv and zeta
    // ranges below display values only.
    auto EventFloat = [this](TQVDBRecord* R, const char* Name, std::function<double()> Get, std::function<void(double)> Set) {
        auto* F = dynamic_cast<TEventFloatField*>(Field(R, Name));
        if (!F) return;
        F->OnGetValue = [Get](TObject*, double& V) { V = Get(); };
        F->OnSetValue = [Set](TObject*, double V) {
            if (Set) Set(V);
        };
    };
    // Asked again on every call, since the shown item changes while these handlers stay.
    auto Valve = [this]() { return dynamic_cast<TCatDztOrFittItem0*>(R_CatItem->LinkObject()); };
    EventFloat(R_DnRKvItem, "PF_DnKvMin", [Valve, RowIndex] { return Valve() && RowIndex() >= 0 ? Valve()->GetKvMin(RowIndex()) : EmptyFloat; }, nullptr);
    EventFloat(R_DnRKvItem, "PF_DnKvMax", [Valve, RowIndex] { return Valve() && RowIndex() >= 0 ? Valve()->GetKvMax(RowIndex()) : EmptyFloat; }, nullptr);
    // The zeta that belongs to the smallest Kv, worked out from that Kv and not searched for among
    // the zeta values. PF_DnZetaMax does the same with the largest Kv.
    EventFloat(R_DnRKvItem, "PF_DnZetaMin", [Valve, RowIndex] {
        return Valve() && RowIndex() >= 0 ? Valve()->KvToZeta(RowIndex(), Valve()->GetKvMin(RowIndex())) : EmptyFloat;
    }, nullptr);
    EventFloat(R_DnRKvItem, "PF_DnZetaMax", [Valve, RowIndex] {
        return Valve() && RowIndex() >= 0 ? Valve()->KvToZeta(RowIndex(), Valve()->GetKvMax(RowIndex())) : EmptyFloat;
    }, nullptr);
    auto KvRow = [this]() { return dynamic_cast<TDztKvDNItem*>(R_DnKvItem->LinkObject()); };
    // Zeta is not stored: it is computed from the row's Kv, and a typed zeta is turned back into a
    // Kv. The conversion needs the DN row's index, so it works only while R_DnItem0 and R_DnKvItem
    // are linked to the same row, which their place in R_DnItemGroup provides.
    EventFloat(R_DnKvItem, "PF_DnZeta", [Valve, RowIndex, KvRow] {
        return Valve() && KvRow() ? Valve()->KvToZeta(RowIndex(), KvRow()->Kv) : EmptyFloat;
    }, [Valve, RowIndex, KvRow](double Z) {
        if (Valve() && KvRow()) KvRow()->Kv = Valve()->ZetaToKv(RowIndex(), Z);
    });
    auto CyrRow = [this]() { return dynamic_cast<TTVCyrDztDNItem*>(R_DnTVCyrItem->LinkObject()); };
    // The same arrangement as for PF_DnZeta, with Kvdis as the stored value.
    EventFloat(R_DnTVCyrItem, "PF_DnZetadis", [Valve, RowIndex, CyrRow] {
        return Valve() && CyrRow() ? Valve()->KvToZeta(RowIndex(), CyrRow()->Kvdis) : EmptyFloat;
    }, [Valve, RowIndex, CyrRow](double Z) {
        if (Valve() && CyrRow()) CyrRow()->Kvdis = Valve()->ZetaToKv(RowIndex(), Z);
    });
    auto Preset = [this]() { return dynamic_cast<TKvPresetItem*>(R_Presets->LinkObject()); };
    // Uses FCurrentDnRow here, because a preset belongs to the DN row the user entered, while
    // R_DnItem0 may be linked to whichever row was asked for last.
    EventFloat(R_Presets, "PF_PresetZeta", [this, Valve, Preset] {
        return Valve() && Preset() ? Valve()->KvToZeta(FCurrentDnRow, Preset()->Kv) : EmptyFloat;
    }, [this, Valve, Preset](double Z) {
        if (Valve() && Preset()) Preset()->Kv = Valve()->ZetaToKv(FCurrentDnRow, Z);
    });
    // A preset's values repaint its DN row (its Kv range follows them).
    for (auto [R, Name] : {std::pair<TQVDBRecord*, const char*>{R_Presets, "PF_PresetKv"}, {R_Presets, "PF_PresetZeta"},
                           {R_TPresetItem, "PF_Tcyr"}, {R_Presets1Pipe, "PF_P1Kvb"}, {R_PresetsRQ, "PF_PQKv"}})
        if (auto* F = Field(R, Name))
            F->OnChange = [this](TObject*) {
                // Repaints the full width of the row, because a computed column anywhere in it may
                // depend on the changed value.
                if (FCurrentDnRow >= 0) TD_DnItems->InvalidateCells(0, FCurrentDnRow, TD_DnItems->ColCount() - 1, FCurrentDnRow, false);
            };
    // Rows in the catalogue lists' colours: removed, not recommended, to order.
    auto RowColour = [](TDBTabData* T, std::function<TDztDNOrPresetOrTcyrItem0*(Integer)> RowAt) {
        // Sets just the brush and leaves the drawing to the table. Header, selected and printed
        // cells keep their own colours. The tests run in order of weight, so a row that is both
        // removed and to be ordered gets the colour for removed.
        T->OnOwnerDrawCell = [RowAt](TObject*, TCanvas* Canvas, Integer Row, Integer, Integer, TRect, Word Style, bool&, bool& DefaultDraw) {
            DefaultDraw = true;
            if (Style & (pfHeader | pfSelected | pfPrinting)) return;
            TDztDNOrPresetOrTcyrItem0* R = RowAt(Row);
            if (!R) return;
            if (R->Removed()) Canvas->Brush()->SetColor(TColor(CatRowRemovedColor));
            else if (R->NotRecommend()) Canvas->Brush()->SetColor(TColor(RGB(255, 230, 140)));
            else if (R->NeedOrder()) Canvas->Brush()->SetColor(TColor(CatRowNeedOrderColor));
        };
    };
    // The written return type is needed because a bore and a DN row are different classes that
    // meet only in this base. An index outside the list gives null, and the cell then keeps its
    // normal colour.
    RowColour(TD_DnItems, [this](Integer Row) -> TDztDNOrPresetOrTcyrItem0* {
        if (TCatDztOrificeItem* O = ShownOrifice()) return Row >= 0 && Row < O->BoreCount() ? O->Bore(Row) : nullptr;
        TCatDztDnItemsItem* V = ShownDnItem();
        return V && Row >= 0 && Row < V->GetDnCount() ? V->DnRow(Row) : nullptr;
    });
    RowColour(TD_Presets, [this](Integer Row) -> TDztDNOrPresetOrTcyrItem0* {
        TDztDNPresetItem0* P = CurrentPresetRow();
        return P && Row >= 0 && Row < P->PresetCount() ? P->Preset(Row) : nullptr;
    });
}

void TDM_CatDzt::WireTables() {
    // Members of the shown series.
    TD_Series->OnGetCount = [this](TObject*, Integer& Count) {
        TCatDztSeriesItem* S = ShownSeries();
        Count = S ? S->MemberCount() : 0;
    };
    TD_Series->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        TCatDztSeriesItem* S = ShownSeries();
        Obj = S && Row >= 0 && Row < S->MemberCount() ? S->Member(Row) : nullptr;
    };
    // IsOk tells the table whether a row was really added, so it is true only for a shown series
    // that is being edited. The new member is created with its series as argument.
    TD_Series->OnInsRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatDztSeriesItem* S = ShownSeries();
        IsOk = S && Editing();
        if (IsOk) S->InsertMember(Row, new TSeriesItem(S));
    };
    TD_Series->OnDelRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatDztSeriesItem* S = ShownSeries();
        IsOk = S && Editing() && Row >= 0 && Row < S->MemberCount();
        if (IsOk) S->DeleteMember(Row);
    };
    // Entering a member links its valve to R_SeriesCatItem. RowTablesChanged calls this for row 0,
    // so the first member's data show without a click; in an empty series the record has nothing
    // to show.
    TD_Series->OnCellEnter = [this](TObject*, Integer Row, Integer) {
        TCatDztSeriesItem* S = ShownSeries();
        TCatItem* Member = S && Row >= 0 && Row < S->MemberCount() ? S->MemberValve(Row) : nullptr;
        R_SeriesCatItem->SetLinkObject(Member);
        if (!Member) R_SeriesCatItem->SetLinkObjectSilent(nullptr);
    };

    // DN rows (bores for an orifice).
    TD_DnItems->OnGetCount = [this](TObject*, Integer& Count) {
        // An orifice does not descend from TCatDztDnItemsItem, so at most one of the two tests can
        // succeed. The table then counts either bores or DN rows.
        if (TCatDztOrificeItem* O = ShownOrifice()) Count = O->BoreCount();
        else if (TCatDztDnItemsItem* V = ShownDnItem()) Count = V->GetDnCount();
        else Count = 0;
    };
    TD_DnItems->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        Obj = nullptr;
        if (TCatDztOrificeItem* O = ShownOrifice()) Obj = Row >= 0 && Row < O->BoreCount() ? O->Bore(Row) : nullptr;
        else if (TCatDztDnItemsItem* V = ShownDnItem()) Obj = Row >= 0 && Row < V->GetDnCount() ? V->DnRow(Row) : nullptr;
    };
    TD_DnItems->OnInsRow = [this](TObject*, Integer Row, bool& IsOk) {
        // Refused until proved otherwise, so each early return below reports that nothing was
        // inserted.
        IsOk = false;
        if (!Editing()) return;
        if (TCatDztOrificeItem* O = ShownOrifice()) {
            O->InsertBore(std::clamp<Integer>(Row, 0, O->BoreCount()), new TOrificeItem());
            IsOk = true;
            return;
        }
        TCatDztDnItemsItem* V = ShownDnItem();
        // The limit follows the first connection's DN kind: a copper valve stops at CopperDnCount
        // rows. Bores, handled above, have no such limit.
        if (!V || V->GetDnCount() >= MaxDztDnRows(V)) return;
        // The item makes the row itself, because the typed accessors of its class cast the rows
        // without a check, and a row of another class would be misread. Null means that the item
        // offers no row.
        TDztDNItem0* New = V->NewDnRow();
        if (!New) return;
        // The clamp keeps the position inside the list: row 9 in a list of 4 rows is added at the
        // end, at 4.
        V->InsertRow(std::clamp<Integer>(Row, 0, V->GetDnCount()), New);
        IsOk = true;
    };
    // Deletes bores only. For an item with DN rows O is null, and the request is refused.
    TD_DnItems->OnDelRow = [this](TObject*, Integer Row, bool& IsOk) {
        TCatDztOrificeItem* O = ShownOrifice();
        IsOk = O && Editing() && Row >= 0 && Row < O->BoreCount();
        if (IsOk) O->DeleteBore(Row);
    };
    TD_DnItems->OnCellEnter = [this](TObject*, Integer Row, Integer) { EnterDnRow(Row); };

    // Presets of the current DN row.
    TD_Presets->OnGetCount = [this](TObject*, Integer& Count) {
        TDztDNPresetItem0* P = CurrentPresetRow();
        Count = P ? P->PresetCount() : 0;
    };
    TD_Presets->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        TDztDNPresetItem0* P = CurrentPresetRow();
        Obj = P && Row >= 0 && Row < P->PresetCount() ? P->Preset(Row) : nullptr;
    };
    TD_Presets->OnInsRow = [this](TObject*, Integer Row, bool& IsOk) {
        TDztDNPresetItem0* P = CurrentPresetRow();
        IsOk = P && Editing();
        if (!IsOk) return;
        // The DN row creates the preset, so its class fits the list it goes into. The position is
        // clamped as for the DN rows.
        TDztDNOrPresetItem0* New = P->NewPreset();
        P->InsertPreset(std::clamp<Integer>(Row, 0, P->PresetCount()), New);
    };
    TD_Presets->OnDelRow = [this](TObject*, Integer Row, bool& IsOk) {
        TDztDNPresetItem0* P = CurrentPresetRow();
        IsOk = P && Editing() && Row >= 0 && Row < P->PresetCount();
        if (IsOk) P->DeletePreset(Row);
    };

    // Temperature rows of the circulation and mixing valves.
    auto TRows = [this]() -> TObjectCollection* {
        if (auto* C = dynamic_cast<TCatDztTVCyrKvItem*>(R_CatItem->LinkObject())) return C->TcyrItems();
        if (auto* M = dynamic_cast<TCatDztTVMixCWUKvItem*>(R_CatItem->LinkObject())) return M->TmixItems();
        return nullptr;
    };
    TD_TPresetItems->OnGetCount = [TRows](TObject*, Integer& Count) {
        TObjectCollection* L = TRows();
        Count = L ? L->Count() : 0;
    };
    TD_TPresetItems->OnGetRecordLinkedObject = [TRows](TObject*, Integer Row, TObject*& Obj) {
        TObjectCollection* L = TRows();
        Obj = L && Row >= 0 && Row < L->Count() ? L->At(Row) : nullptr;
    };
    TD_TPresetItems->OnInsRow = [this, TRows](TObject*, Integer Row, bool& IsOk) {
        TObjectCollection* L = TRows();
        IsOk = L && Editing();
        if (!IsOk) return;
        // The new row's class has to match the list that TRows chose, so the same class test is
        // made again. Both branches are cast to the common base, as the conditional operator needs
        // one type.
        TStreamableObject* New = dynamic_cast<TCatDztTVCyrKvItem*>(R_CatItem->LinkObject())
                                     ? static_cast<TStreamableObject*>(new TTcyrItem())
                                     : static_cast<TStreamableObject*>(new TTmixItem());
        L->AtInsert(std::clamp<Integer>(Row, 0, L->Count()), New);
    };
    TD_TPresetItems->OnDelRow = [this, TRows](TObject*, Integer Row, bool& IsOk) {
        TObjectCollection* L = TRows();
        IsOk = L && Editing() && Row >= 0 && Row < L->Count();
        // AtFree frees the row as well as removing it, so nothing may use a pointer to it
        // afterwards.
        if (IsOk) L->AtFree(Row);
    };

    // Additional fittings: shown, never inserted or deleted here.
    TD_AddFittItems->OnGetCount = [this](TObject*, Integer& Count) {
        TCatDztDnItemsItem* V = ShownDnItem();
        Count = V ? V->GetAddFittCount() : 0;
    };
    TD_AddFittItems->OnGetRecordLinkedObject = [this](TObject*, Integer Row, TObject*& Obj) {
        TCatDztDnItemsItem* V = ShownDnItem();
        Obj = V && Row >= 0 && Row < V->GetAddFittCount() ? V->AddFittItems()->At(Row) : nullptr;
    };
    TD_AddFittItems->OnInsRow = [](TObject*, Integer, bool& IsOk) { IsOk = false; };
    TD_AddFittItems->OnDelRow = [](TObject*, Integer, bool& IsOk) { IsOk = false; };
}
