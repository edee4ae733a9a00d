#pragma once
// The rows of the valve kinds: one DN row per DN index of a valve, preset rows (one per setting of a
// presettable valve), orifice bores and the temperature rows of thermostatic valves. Rows are written
// inside their valve's record without a class code; each class adds its fields after its parent's, which
// is also the order of layout A. Only four DN-row classes have a legacy layout (B) of their own.
//
// A new row has every Double empty, both connection keys empty, both texts blank, no flags and empty lists.
#include "objects/Collections.h"
#include "objects/Streamable.h"

#include "DztCommon.h"

// Row flags (the Word of every row; the loader keeps only these three bits).
constexpr Word rfNeedOrder = 0x1;
constexpr Word rfRemoved = 0x2;
constexpr Word rfNotRecommend = 0x4;

class TDztDNOrPresetOrTcyrItem0 : public TStreamableObject {
    DECLARE_CLASS(TDztDNOrPresetOrTcyrItem0, TStreamableObject)
public:
    String Symbol() const { return FSymbol; }
    void SetSymbol(const String& V) { FSymbol = TrimStr(V); }
    String CatSymbol() const { return FCatSymbol; }
    void SetCatSymbol(const String& V) { FCatSymbol = TrimStr(V); }
    Word RowFlags() const { return FFlags; }
    void SetRowFlags(Word V) { FFlags = V & (rfNeedOrder | rfRemoved | rfNotRecommend); }
    bool NeedOrder() const { return FFlags & rfNeedOrder; }
    void SetNeedOrder(bool V) { SetBit(rfNeedOrder, V); }
    bool Removed() const { return FFlags & rfRemoved; }
    void SetRemoved(bool V) { SetBit(rfRemoved, V); }
    bool NotRecommend() const { return FFlags & rfNotRecommend; }
    void SetNotRecommend(bool V) { SetBit(rfNotRecommend, V); }
    double Price = EmptyFloat;

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    // Whether a selection may choose the row (the selection options against its flags).
    virtual bool IsSelectableRow() const;
    virtual void PackRow() {}
    // The preset symbol evaluated as Xp [K] is within the options' maximum (a text that is no number
    // passes).
    bool IsXpWithinMax() const;

private:
    void SetBit(Word Bit, bool V) { FFlags = V ? (FFlags | Bit) : (FFlags & ~Bit); }
    String FSymbol, FCatSymbol;
    Word FFlags = 0;
};

class TDztDNOrPresetItem0 : public TDztDNOrPresetOrTcyrItem0 {
    DECLARE_CLASS(TDztDNOrPresetItem0, TDztDNOrPresetOrTcyrItem0)
public:
    double dPmin = EmptyFloat, dPmax = EmptyFloat, Qmin = EmptyFloat, Qmax = EmptyFloat;
    // The symbol as a legacy number (non-numeric symbols packed).
    double NumSymbol() const;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TKvPresetItem : public TDztDNOrPresetItem0 {
    DECLARE_CLASS(TKvPresetItem, TDztDNOrPresetItem0)
public:
    double Kv = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    bool IsSelectableRow() const override;
};

class TRQPresetItem : public TDztDNOrPresetItem0 {
    DECLARE_CLASS(TRQPresetItem, TDztDNOrPresetItem0)
public:
    double Kv = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    bool IsSelectableRow() const override;
};

// An orifice bore: Dins [m], shown in mm.
class TOrificeItem : public TDztDNOrPresetItem0 {
    DECLARE_CLASS(TOrificeItem, TDztDNOrPresetItem0)
public:
    double Dins = EmptyFloat;
    double Dinsmm() const { return MulEmpty(1000, Dins); }
    void SetDinsmm(double V) { Dins = MulEmpty(0.001, V); }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    bool IsSelectableRow() const override;
};

class T1PipePresetDztItem : public TDztDNOrPresetItem0 {
    DECLARE_CLASS(T1PipePresetDztItem, TDztDNOrPresetItem0)
public:
    double Beta = EmptyFloat, Kvb = EmptyFloat, Kvr = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    bool IsSelectableRow() const override;
};

class TTcyrItem : public TDztDNOrPresetOrTcyrItem0 {
    DECLARE_CLASS(TTcyrItem, TDztDNOrPresetOrTcyrItem0)
public:
    double Tcyr = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TTmixItem : public TDztDNOrPresetOrTcyrItem0 {
    DECLARE_CLASS(TTmixItem, TDztDNOrPresetOrTcyrItem0)
public:
    double Tmix = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

// A DN row: the keys override connection 1 or 2 for this DN.
class TDztDNItem0 : public TDztDNOrPresetItem0 {
    DECLARE_CLASS(TDztDNItem0, TDztDNOrPresetItem0)
public:
    Integer Conn1Key = EmptyInt, Conn2Key = EmptyInt;
    double Pmin = EmptyFloat, Pmax = EmptyFloat, Weight = EmptyFloat, Capacity = EmptyFloat;
    double CapacityL() const { return MulEmpty(1000, Capacity); }
    void SetCapacityL(double V) { Capacity = MulEmpty(0.001, V); }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TDztKvDNItem : public TDztDNItem0 {
    DECLARE_CLASS(TDztKvDNItem, TDztDNItem0)
public:
    double Kv = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TDztFMDNItem : public TDztKvDNItem {
    DECLARE_CLASS(TDztFMDNItem, TDztKvDNItem)
public:
    double Qt = EmptyFloat, Qn = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

// Qmax is the flow for houses (QmaxHouse); QmaxIndustry the alternative value.
class TDztPRegDNItem : public TDztKvDNItem {
    DECLARE_CLASS(TDztPRegDNItem, TDztKvDNItem)
public:
    double QmaxIndustry = EmptyFloat, Poutmin = EmptyFloat, Poutmax = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

// Kv as a polynomial of the flow.
class TDztKvFQDNItem : public TDztDNItem0 {
    DECLARE_CLASS(TDztKvFQDNItem, TDztDNItem0)
public:
    double A[7] = {EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat};
    // Kv at the flow Q [m3/h], Q limited to Qmax; empty for an empty Q.
    double KvAtFlow(double Q) const;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TSDPPresetItem : public TDztDNItem0 {
    DECLARE_CLASS(TSDPPresetItem, TDztDNItem0)
public:
    double dPst = EmptyFloat;
    double A[5] = {EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat};
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    bool IsSelectableRow() const override;
};

// A DN row with a list of preset rows; the preset class is the subclass's.
class TDztDNPresetItem0 : public TDztDNItem0 {
    DECLARE_CLASS(TDztDNPresetItem0, TDztDNItem0)
public:
    TDztDNPresetItem0();
    ~TDztDNPresetItem0() override;
    Integer PresetCount() const { return FPresets->Count(); }
    TDztDNOrPresetItem0* Preset(Integer Index) const;
    // The rows from Index on move up; at or beyond the count: appended. The row is owned from here on.
    // A row of another class than the kind's preset class raises EInvalidCast and stays the caller's.
    void InsertPreset(Integer Index, TDztDNOrPresetItem0* Row);
    void DeletePreset(Integer Index);
    Integer IndexOfPreset(TDztDNOrPresetItem0* Row) const { return FPresets->IndexOf(Row); }
    TObjectCollection* Presets() const { return FPresets; }
    virtual TDztDNOrPresetItem0* NewPreset() const = 0;

    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    void PackRow() override;

protected:
    // Int32 count, then the rows in layout A.
    void LoadPresets(TObjectStream& S);
    void StorePresets(TObjectStream& S);
    // The legacy preset records (a 16-bit list header, then Values Real48 numbers each).
    void StoreLegacyHeader(TObjectStream& S, Integer RecordSize);
    TObjectCollection* FPresets;
};

class TDztDNPresetItem : public TDztDNPresetItem0 {
    DECLARE_CLASS(TDztDNPresetItem, TDztDNPresetItem0)
public:
    TDztDNOrPresetItem0* NewPreset() const override { return new TKvPresetItem; }
    TKvPresetItem* KvPreset(Integer Index) const { return static_cast<TKvPresetItem*>(Preset(Index)); }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Real48 Price, 15 bytes CatSymbol, the preset list (Real48 number, Kv, dPmax in kPa).
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TTVCyrDztDNItem : public TDztDNPresetItem {
    DECLARE_CLASS(TTVCyrDztDNItem, TDztDNPresetItem)
public:
    double Kvdismin = EmptyFloat, Kvdis = EmptyFloat;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TRQDnItem : public TDztDNPresetItem0 {
    DECLARE_CLASS(TRQDnItem, TDztDNPresetItem0)
public:
    TDztDNOrPresetItem0* NewPreset() const override { return new TRQPresetItem; }
    TRQPresetItem* RQPreset(Integer Index) const { return static_cast<TRQPresetItem*>(Preset(Index)); }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // The preset list (Real48 number, Qmax, Kv), then Real48 Price and 15 bytes CatSymbol.
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class T1PipePresetDztDNItem : public TDztDNPresetItem0 {
    DECLARE_CLASS(T1PipePresetDztDNItem, TDztDNPresetItem0)
public:
    TDztDNOrPresetItem0* NewPreset() const override { return new T1PipePresetDztItem; }
    T1PipePresetDztItem* PipePreset(Integer Index) const { return static_cast<T1PipePresetDztItem*>(Preset(Index)); }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Real48 Price, 15 bytes CatSymbol, the preset list (Real48 number, Beta, Kvb, Kvr, dPmax in kPa).
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TSDPDNItem : public TDztDNPresetItem0 {
    DECLARE_CLASS(TSDPDNItem, TDztDNPresetItem0)
public:
    double Kvmin = EmptyFloat, KvOpt = EmptyFloat, Kvmax = EmptyFloat;
    double A[10] = {EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat,
                    EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat, EmptyFloat};
    TDztDNOrPresetItem0* NewPreset() const override { return new TSDPPresetItem; }
    TSDPPresetItem* SDPPreset(Integer Index) const { return static_cast<TSDPPresetItem*>(Preset(Index)); }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Real48 Kvmin, Kvmax, KvOpt, Qmin, Qmax, dPmax (kPa), Price, 15 bytes CatSymbol, A0..A4 (the presets
    // are the valve's). Also written, so that a stabiliser written in this layout reads back.
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TSDPRKvDNItem : public TSDPDNItem {
    DECLARE_CLASS(TSDPRKvDNItem, TSDPDNItem)
public:
    TSDPRKvDNItem();
    ~TSDPRKvDNItem() override;
    Integer KvPresetCount() const { return FKvPresets->Count(); }
    TKvPresetItem* KvPreset(Integer Index) const { return static_cast<TKvPresetItem*>(FKvPresets->At(Index)); }
    TObjectCollection* KvPresets() const { return FKvPresets; }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    void PackRow() override;

private:
    TObjectCollection* FKvPresets;
};

// Reads Count rows of layout A made by Make into List (owned from the first byte read).
template <class Make>
void LoadRows(TObjectStream& S, TObjectCollection* List, Integer Count, Make MakeRow) {
    for (Integer I = 0; I < Count; ++I) {
        TStreamableObject* Row = MakeRow();
        List->Insert(Row);
        Row->Load(S);
    }
}
// Int32 count, then each row in layout A.
void StoreRows(TObjectStream& S, const TObjectCollection* List);
// Frees the list's rows and fills it with copies of Source's rows.
void CopyRows(const TObjectCollection* Source, TObjectCollection* Dest);
// Raises EInvalidCast unless Row is of the class Expected exactly (a row of another class, even a
// descendant, would be written in a layout its reader does not expect).
void CheckRowClass(const TObject* Row, TClass Expected);
// Smallest size of a row in layout A (two text lengths and the flags): bounds a stored count.
constexpr Integer MinRowSize = 6;
