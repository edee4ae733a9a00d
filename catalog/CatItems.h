#pragma once
// Catalogue items: TCatItem and the chain that adds one text per class (symbol, description, producer,
// picture and block symbols), the engine's own small items (alias, documentation, bill of materials,
// index entry), streamable symbols and series members.
//
// Record of an item after its registration code (strings: 16-bit length and Windows-1250 bytes):
//   layout A: Int16 Typ, Int32 flags, symbol, description, producer, then the class's own fields;
//   layout B: Int16 Typ, symbol, description, producer (a leading '~' or '-' marks NeedOrder or Removed).
// Two things differ from the older writers, which lost data: a display symbol is written after the
// symbol and a TAB (the readers always split it there), and layout B writes the producer mark back.
#include "objects/Collections.h"
#include "objects/Streamable.h"
#include "objects/tools/Tools.h"

#include "platform/core/Event.h"

#include <functional>

class TCustomCat;
class TBitmap;
class TDocItemsCollection;

// Item flags (the stored flags word).
constexpr LongWord cifVisible = 0x1;
constexpr LongWord cifNeedOrder = 0x2;
constexpr LongWord cifRemoved = 0x4;
constexpr LongWord cifPredefinied = 0x8;
// State word (never stored).
constexpr LongWord cisIndexEntry = 0x1;
constexpr LongWord cisRenamed = 0x4;

// The type of an alias item.
constexpr Integer AliasItemTyp = 255;


class TCatItem : public TLinesItem {
    DECLARE_CLASS(TCatItem, TLinesItem)
public:
    TCatItem();
    ~TCatItem() override;

    // ---- stored data ----
    Integer GetTypProp() const;                 // EmptyInt for 0xFFFF
    void SetTyp(Integer Value);                 // outside 0..65534: 0xFFFF
    Word RawTyp() const { return FTyp; }
    void SetRawTyp(Word Value) { FTyp = Value; }
    LongWord Flags() const { return FFlags; }
    void SetFlags(LongWord Value) { FFlags = Value; }
    bool Visible() const { return FFlags & cifVisible; }
    void SetVisible(bool V) { SetFlag(cifVisible, V); }
    bool NeedOrder() const { return FFlags & cifNeedOrder; }
    void SetNeedOrder(bool V) { SetFlag(cifNeedOrder, V); }
    bool Removed() const { return FFlags & cifRemoved; }
    void SetRemoved(bool V) { SetFlag(cifRemoved, V); }
    bool Predefinied() const { return FFlags & cifPredefinied; }
    void SetPredefinied(bool V) { SetFlag(cifPredefinied, V); }
    LongWord State() const { return FState; }
    void SetState(LongWord Value) { FState = Value; }
    bool Renamed() const { return FState & cisRenamed; }
    // Position of the registration code in the stream the item came from; -1 for an item made here.
    Integer StreamPos() const { return FStreamPos; }
    void SetStreamPos(Integer Value) { FStreamPos = Value; }
    const String& RawDisplaySymbol() const { return FDisplaySymbol; }

    // The catalogue the item belongs to (not owned).
    TCustomCat* Owner() const { return FOwner; }
    void SetOwner(TCustomCat* Cat) { FOwner = Cat; }

    // ---- layouts ----
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void StoreEx(TObjectStream&) override {}
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;

    // ---- texts ----
    virtual String GetDisplaySymbol() const;
    virtual String GetSymbol() const { return String(); }
    virtual String GetListSymbol() const { return GetDisplaySymbol(); }
    virtual String GetDescription() const { return String(); }
    virtual String GetDisplayDescription() const { return GetDescription(); }
    virtual String GetDisplayProducer() const;
    virtual String GetProducer() const { return String(); }
    virtual String GetPipeSymbol() const { return String(); }
    virtual Integer GetTyp() const { return GetTypProp(); }
    virtual void SetDisplaySymbol(const String& Value);
    virtual void SetSymbol(const String&) {}
    virtual void SetDescription(const String&) {}
    virtual void SetProducer(const String&) {}
    virtual void CatItemRenamed(const String& OldSymbol, TCatItem* Item);
    virtual bool GetSeries() const { return false; }
    virtual bool GetAddToMat() const { return true; }
    virtual String GetPictureSymbol() const { return String(); }
    virtual String GetBlockForDiagramSymbol() const { return String(); }
    virtual String GetBlockForPlanSymbol() const { return String(); }
    virtual void SetPictureSymbol(const String&) {}
    virtual void SetBlockForDiagramSymbol(const String&) {}
    virtual void SetBlockForPlanSymbol(const String&) {}
    // Error 20131 with the symbol.
    virtual void ShowInfo(TComponent* Owner);
    // The producers catalogue's information, else error 20130.
    virtual void ShowProducerInfo(TComponent* Form);
    virtual bool CanModify() const { return true; }
    virtual void ResolveLinks(TCustomCat* Cat);
    virtual void AfterResolveLinks() {}
    virtual bool IsSelectable() const { return true; }
    // The owner catalogue's OnGetDocItems, else nil.
    virtual TDocItemsCollection* GetDocItems();
    virtual TObject* GetPictureBlock() const { return nullptr; }
    virtual TObject* GetBlockForDiagram() const { return nullptr; }
    virtual TObject* GetBlockForPlan() const { return nullptr; }

    // Glyph, caption and text code of the item's type in the owner's ItemsTypeLookUp.
    TBitmap* GetTypeGlyph() const;
    String GetTypeCaption() const;
    String GetTypeIdStr() const;

protected:
    // The symbol string of layout A: "symbol" or "symbol<TAB>display symbol".
    void ReadSymbols(TObjectStream& S);
    String SymbolsToWrite() const;
    // A leading '~' (NeedOrder) or '-' (Removed) of a layout-B producer.
    void DecodeProducerMarks(String& Producer);
    String EncodeProducerMarks(const String& Producer) const;
    void SetFlag(LongWord Bit, bool V) { FFlags = V ? (FFlags | Bit) : (FFlags & ~Bit); }

    String FDisplaySymbol;

private:
    // In this order the fields leave no gaps: an index entry stays small enough for the allocator's
    // fast lists (an index holds many of them).
    TCustomCat* FOwner = nullptr;
    Integer FStreamPos = -1;
    LongWord FState = 0;
    LongWord FFlags = cifVisible;
    Word FTyp = 0;
};

class TSCatItem : public TCatItem {
    DECLARE_CLASS(TSCatItem, TCatItem)
public:
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    String GetSymbol() const override { return FSymbol; }
    void SetSymbol(const String& Value) override { FSymbol = TrimStr(Value); }

protected:
    String FSymbol;
};

class TSDCatItem : public TSCatItem {
    DECLARE_CLASS(TSDCatItem, TSCatItem)
public:
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    String GetDescription() const override { return FDescription; }
    void SetDescription(const String& Value) override { FDescription = TrimStr(Value); }

protected:
    String FDescription;
};

class TSDPCatItem : public TSDCatItem {
    DECLARE_CLASS(TSDPCatItem, TSDCatItem)
public:
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    String GetProducer() const override { return FProducer; }
    void SetProducer(const String& Value) override { FProducer = TrimStr(Value); }

protected:
    String FProducer;
};

// Layout B of every class below stops after the producer.
class TSDPPicCatItem : public TSDPCatItem {
    DECLARE_CLASS(TSDPPicCatItem, TSDPCatItem)
public:
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    String GetPictureSymbol() const override { return FPictureSymbol; }
    void SetPictureSymbol(const String& Value) override;

protected:
    String FPictureSymbol;
};

class TSDPPicBloCatItem : public TSDPCatItem {
    DECLARE_CLASS(TSDPPicBloCatItem, TSDPCatItem)
public:
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    String GetBlockForDiagramSymbol() const override { return FBlockForDiagramSymbol; }
    String GetBlockForPlanSymbol() const override { return FBlockForPlanSymbol; }
    void SetBlockForDiagramSymbol(const String& Value) override;
    void SetBlockForPlanSymbol(const String& Value) override;

protected:
    String FBlockForDiagramSymbol;
    String FBlockForPlanSymbol;
};

class TSDPPicPicBloCatItem : public TSDPPicBloCatItem {
    DECLARE_CLASS(TSDPPicPicBloCatItem, TSDPPicBloCatItem)
public:
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    String GetPictureSymbol() const override { return FPictureSymbol; }
    void SetPictureSymbol(const String& Value) override;

protected:
    String FPictureSymbol;
};

// An alias: its producer text names the item the searches answer instead. Always invisible once read.
class TCatReplaceItem : public TSDPCatItem {
    DECLARE_CLASS(TCatReplaceItem, TSDPCatItem)
    DECLARE_REG_CODE(387)
public:
    TCatReplaceItem();
    Integer Spare = 0;  // carried, not interpreted
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    void ShowInfo(TComponent*) override {}
};

class TCatDocItem : public TSDPCatItem {
    DECLARE_CLASS(TCatDocItem, TSDPCatItem)
    DECLARE_REG_CODE(355)
public:
    void CopyTo(TStreamableObject*& Dest) const override;
};

// An item with a list of document entries of its own. Layout A writes only the entries visible to the
// user.
class TCatDocViewerItem : public TSDPCatItem {
    DECLARE_CLASS(TCatDocViewerItem, TSDPCatItem)
    DECLARE_REG_CODE(358)
public:
    TCatDocViewerItem();
    ~TCatDocViewerItem() override;
    TDocItemsCollection* DocItems() const { return FDocItems; }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // A copy carries the entries too (the older copy dropped them).
    void CopyTo(TStreamableObject*& Dest) const override;
    TDocItemsCollection* GetDocItems() override { return FDocItems; }

private:
    TDocItemsCollection* FDocItems;
};

// A bill-of-materials line: answers for the catalogue item it refers to, else for itself. Its symbol
// string packs "symbol<TAB>display symbol|pipe symbol".
class TMatCatItem : public TSDPCatItem {
    DECLARE_CLASS(TMatCatItem, TSDPCatItem)
    DECLARE_REG_CODE(338)
public:
    TCatItem* CatItem = nullptr;  // not owned
    String PipeSymbol;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    String GetSymbol() const override;
    String GetDisplaySymbol() const override;
    String GetDescription() const override;
    String GetProducer() const override;
    String GetPipeSymbol() const override;
    TObject* GetPictureBlock() const override;
};

// An entry of an index catalogue: type, flags, symbol and producer of a record, and where the record
// lies; the description and the full item are read from the file when asked for.
class TIndCatItem : public TCatItem {
    DECLARE_CLASS(TIndCatItem, TCatItem)
public:
    // Reads the entry from the record whose registration code is at Data[Pos] and which ends at
    // Data[End]; reads only what it needs. A record that claims more than it has raises EReadError.
    // Equal producers decode once per load through Producers.
    void LoadEntry(const char* Data, int64_t Pos, int64_t End, bool Layout16, class TTextCache* Producers);
    Integer EndPos() const { return FEndPos; }
    // What GetDisplaySymbol answers, without a copy.
    const String& IndexDisplaySymbol() const { return FDisplaySymbol.isEmpty() ? FSymbol : FDisplaySymbol; }

    String GetSymbol() const override { return FSymbol; }
    void SetSymbol(const String& Value) override { FSymbol = TrimStr(Value); }
    String GetProducer() const override { return FProducer; }
    void SetProducer(const String& Value) override { FProducer = TrimStr(Value); }
    // Read from the owner's file on every call; empty when it cannot be read.
    String GetDescription() const override;
    // The full item (owned by the caller), read from the owner catalogue's file; nil without owner.
    TCatItem* LoadItem() const;
    void ShowInfo(TComponent* Owner) override;

    // Entries come and go by the hundred thousand with their index: they are kept in blocks of their own
    // size and reused (the user-interface thread only makes and frees them).
    static void* operator new(size_t Size);
    static void operator delete(void* P, size_t Size);

private:
    // This entry's record from the owner's file; raises EReadError when the record there is another's.
    QByteArray ReadOwnRecord() const;

    String FSymbol;
    String FProducer;
    Integer FEndPos = -1;
    // The type as the file has it: a module may show the entry under another type (the valves' 14 as 117).
    Word FFileTyp = 0xFFFF;
};

// Texts decoded from Windows-1250 bytes, kept in a small direct-mapped table so that the many equal
// producer texts of an index share one string.
class TTextCache {
public:
    String Decode(const char* Data, qsizetype Length);

private:
    struct TSlot {
        QByteArray Bytes;
        String Text;
    };
    static constexpr uint32_t SlotCount = 251;
    TSlot FSlots[SlotCount];
};

// A streamable symbol.
class TSymbol : public TLinesItem {
    DECLARE_CLASS(TSymbol, TLinesItem)
    DECLARE_REG_CODE(356)
public:
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    bool IsEmpty() const override { return IsBlank(FSymbol); }
    void CopyTo(TStreamableObject*& Dest) const override;
    virtual String GetSymbol() const { return FSymbol; }
    virtual void SetSymbol(const String& Value) { FSymbol = TrimStr(Value); }
    virtual String GetDisplaySymbol() const { return FSymbol; }

protected:
    String FSymbol;
};

class TSymbolAndCatItem : public TSymbol {
    DECLARE_CLASS(TSymbolAndCatItem, TSymbol)
public:
    TCatItem* CatItem = nullptr;  // not owned
    String GetDisplaySymbol() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

// A member of a series item: its symbol names an item of the series' catalogue.
class TSeriesItem : public TSymbolAndCatItem {
    DECLARE_CLASS(TSeriesItem, TSymbolAndCatItem)
    DECLARE_REG_CODE(304)
public:
    TSeriesItem() = default;
    explicit TSeriesItem(TCatItem* ASeries) : Series(ASeries) {}
    TCatItem* Series = nullptr;  // the owning series item, not owned
    void SetSymbol(const String& Value) override;
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void GetLineText(Integer Line, Integer Arg, String& Text) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    // The item this member names: looked up in the series' catalogue Own, then in Cat. An index entry
    // found while Own is a full catalogue is read, added to it and resolved there; Accept decides which
    // full items may be members (the series itself never is). Nil when nothing fits.
    TCatItem* FindMemberItem(TCustomCat* Own, TCustomCat* Cat, const std::function<bool(TCatItem*)>& Accept) const;
};

// Hooks to the producers and documentation catalogues, set by their modules.
struct TCatItemHooks {
    // The producers catalogue's item for a producer text.
    std::function<TCatItem*(const String& Producer)> FindProducer;
    // Shows the producer's information; False when there is none.
    std::function<bool(TComponent* Form, const String& DisplayProducer)> ShowProducerInfo;
    // The documentation catalogue's item of a symbol.
    std::function<TCatItem*(const String& Symbol)> FindDocItem;
};
TCatItemHooks& CatItemHooks();
