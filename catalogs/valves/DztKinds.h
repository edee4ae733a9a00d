#pragma once
// The valve kinds: Kv valves (311, mixing 370, Kv(Q) 330), presettable valves (312), thermostatic
// circulation valves (352), flow meters (319), pressure regulators (371), orifices (310), flow regulators
// (313), differential-pressure stabilisers (314, 315) and one-pipe valves (357).
//
// Layout A of every kind with DN rows: the record of TCatDztDnItemsItem (which ends with the DN rows);
// the mixing and circulation valves then write their values and temperature rows. The orifice writes the
// record of TCatDztItem and its bores. The legacy layouts follow each class.
//
// Hydraulics: Q in m3/h, Kv in m3/h at 1 bar, drops in Pa. An empty flow or a Kv that is not there (no
// selectable preset, no bore, no pipe) gives an empty answer, never a drop computed from an empty value;
// no flow gives no drop.
#include "DztItems.h"

class TCatDztKvItem : public TCatDztDnItemsItem {
    DECLARE_CLASS(TCatDztKvItem, TCatDztDnItemsItem)
    DECLARE_REG_CODE(311)
public:
    TDztDNItem0* NewDnRow() const override { return new TDztKvDNItem; }
    TDztKvDNItem* KvRow(Integer Index) const { return static_cast<TDztKvDNItem*>(DnRow(Index)); }
    double GetKv(Integer DnIndex, double Q) const override;
    // Legacy: a 16-bit list of 33-byte rows (Real48 Kv, dPmax in kPa, Price, 15 bytes CatSymbol).
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TCatDztTVMixCWUKvItem : public TCatDztKvItem {
    DECLARE_CLASS(TCatDztTVMixCWUKvItem, TCatDztKvItem)
    DECLARE_REG_CODE(370)
public:
    TCatDztTVMixCWUKvItem();
    ~TCatDztTVMixCWUKvItem() override;
    double dPcwhwmax = EmptyFloat;  // MPa
    TObjectCollection* TmixItems() const { return FTmixItems; }
    double TMixmin() const;
    double TMixmax() const;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    TObjectCollection* FTmixItems;
};

class TCatDztKvFQItem : public TCatDztDnItemsItem {
    DECLARE_CLASS(TCatDztKvFQItem, TCatDztDnItemsItem)
    DECLARE_REG_CODE(330)
public:
    TDztDNItem0* NewDnRow() const override { return new TDztKvFQDNItem; }
    TDztKvFQDNItem* KvFQRow(Integer Index) const { return static_cast<TDztKvFQDNItem*>(DnRow(Index)); }
    double GetKv(Integer DnIndex, double Q) const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

// A presettable valve: per DN row the Kv of each setting, the most open first.
class TCatDztRKvItem : public TCatDztDnItemsItem {
    DECLARE_CLASS(TCatDztRKvItem, TCatDztDnItemsItem)
    DECLARE_REG_CODE(312)
public:
    TCatDztRKvItem();
    TDztDNItem0* NewDnRow() const override { return new TDztDNPresetItem; }
    TDztDNPresetItem* PresetRow(Integer Index) const { return static_cast<TDztDNPresetItem*>(DnRow(Index)); }
    double GetKv(Integer DnIndex, double /*Q*/) const override { return GetKvMax(DnIndex); }
    double GetKvMax(Integer DnIndex) const override;
    double GetKvMin(Integer DnIndex) const override;
    double GetDp(Integer DnIndex, double Q) const override;
    double GetDpThrottled(Integer DnIndex, Integer Mode, double Q) const override;
    // Legacy: Boolean coSmoothKvReg, a skipped list of 35-byte records, the DN rows' legacy layout.
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;

protected:
    // Whether a preset row counts for the Kv range.
    virtual bool Qualifies(const TDztDNOrPresetItem0* Preset) const { return Preset->IsSelectableRow(); }
    double FirstKv(Integer DnIndex) const;
    double LastKv(Integer DnIndex) const;
};

class TCatDztTVCyrKvItem : public TCatDztDnItemsItem {
    DECLARE_CLASS(TCatDztTVCyrKvItem, TCatDztDnItemsItem)
    DECLARE_REG_CODE(352)
public:
    TCatDztTVCyrKvItem();
    ~TCatDztTVCyrKvItem() override;
    double Xpo = EmptyFloat, TdisStart = EmptyFloat, Tdis = EmptyFloat;
    TObjectCollection* TcyrItems() const { return FTcyrItems; }
    double Tcyrmin() const;
    double Tcyrmax() const;
    TDztDNItem0* NewDnRow() const override { return new TTVCyrDztDNItem; }
    TTVCyrDztDNItem* TVCyrRow(Integer Index) const { return static_cast<TTVCyrDztDNItem*>(DnRow(Index)); }
    double GetKv(Integer DnIndex, double /*Q*/) const override { return GetKvMax(DnIndex); }
    double GetKvMax(Integer DnIndex) const override;
    double GetKvMin(Integer DnIndex) const override;
    double GetDp(Integer DnIndex, double Q) const override;
    double GetDpThrottled(Integer DnIndex, Integer Mode, double Q) const override;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    // The Kv of the first (or last) preset row within the Xp limit, else of the first (last) selectable.
    double PickKv(Integer DnIndex, bool FromEnd) const;
    TObjectCollection* FTcyrItems;
};

class TCatDztFMItem : public TCatDztDnItemsItem {
    DECLARE_CLASS(TCatDztFMItem, TCatDztDnItemsItem)
    DECLARE_REG_CODE(319)
public:
    TCatDztFMItem();
    TDztDNItem0* NewDnRow() const override { return new TDztFMDNItem; }
    TDztFMDNItem* FMRow(Integer Index) const { return static_cast<TDztFMDNItem*>(DnRow(Index)); }
    double GetKv(Integer DnIndex, double Q) const override;
    double GetQmaxNominal() const override;
    void Load(TObjectStream& S) override;
    // Legacy: a Boolean, a skipped list of 35-byte records, per row a list of (a, Q, Kv) points, Real48
    // Price and 15 bytes CatSymbol.
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TCatDztPRegItem : public TCatDztDnItemsItem {
    DECLARE_CLASS(TCatDztPRegItem, TCatDztDnItemsItem)
    DECLARE_REG_CODE(371)
public:
    TCatDztPRegItem();
    TDztDNItem0* NewDnRow() const override { return new TDztPRegDNItem; }
    TDztPRegDNItem* PRegRow(Integer Index) const { return static_cast<TDztPRegDNItem*>(DnRow(Index)); }
    double GetKv(Integer DnIndex, double Q) const override;
    double GetQmaxNominal() const override;
    double GetDnQmax(Integer DnIndex) const override;
    double GetDnPoutmin(Integer DnIndex) const override;
    double GetDnPoutmax(Integer DnIndex) const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TCatDztOrificeItem : public TCatDztItem {
    DECLARE_CLASS(TCatDztOrificeItem, TCatDztItem)
    DECLARE_REG_CODE(310)
public:
    TCatDztOrificeItem();
    ~TCatDztOrificeItem() override;
    Integer BoreCount() const { return FOrificeItems->Count(); }
    TOrificeItem* Bore(Integer Index) const { return static_cast<TOrificeItem*>(FOrificeItems->At(Index)); }
    void InsertBore(Integer Index, TOrificeItem* Row);
    void DeleteBore(Integer Index) { FOrificeItems->AtFree(Index); }
    TObjectCollection* OrificeItems() const { return FOrificeItems; }

    Integer GetDnSet() const override { return AllDnBits; }
    double GetDnPrice(Integer DnIndex) const override;
    double GetDp(Integer DnIndex, double Q) const override;
    // The drop of the first selectable bore in the pipe row's inner diameter; empty outside a pipe item,
    // beyond its rows or without a selectable bore.
    double GetDpThrottled(Integer DnIndex, Integer Mode, double Q) const override;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Legacy: a 16-bit list of bores, one Real48 [mm] each (also written, so that a record reads back).
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    TObjectCollection* FOrificeItems;
};

// Orifice drop [Pa] of a bore d [m] in a pipe of inner diameter Din [m] at the flow Q [m3/h].
double OrificeDp(double Din, double d, double Q);

// The four kinds that are catalogue data only: their rows come from files and the typed inserts.
class TCatDztDataOnlyItem : public TCatDztDnItemsItem {
    DECLARE_CLASS(TCatDztDataOnlyItem, TCatDztDnItemsItem)
public:
    void InsertDnRow(Integer) override {}

protected:
    // The stabilisers' legacy body: a preset list shared by all rows (Real48 number, dPst, Qmax), then the
    // rows; written with the list of the first row that has presets.
    void LoadSharedAndRows(TObjectStream& S);
    void StoreSharedAndRows(TObjectStream& S);
};

class TCatDztRQItem : public TCatDztDataOnlyItem {
    DECLARE_CLASS(TCatDztRQItem, TCatDztDataOnlyItem)
    DECLARE_REG_CODE(313)
public:
    TCatDztRQItem();
    TDztDNItem0* NewDnRow() const override { return new TRQDnItem; }
    TRQDnItem* RQRow(Integer Index) const { return static_cast<TRQDnItem*>(DnRow(Index)); }
    // Legacy: Boolean coSmoothKvReg, a skipped list of 35-byte records, the rows' legacy layout.
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TCatDzt1PipeKvItem : public TCatDztDataOnlyItem {
    DECLARE_CLASS(TCatDzt1PipeKvItem, TCatDztDataOnlyItem)
    DECLARE_REG_CODE(357)
public:
    TCatDzt1PipeKvItem();
    TDztDNItem0* NewDnRow() const override { return new T1PipePresetDztDNItem; }
    T1PipePresetDztDNItem* PipeRow(Integer Index) const { return static_cast<T1PipePresetDztDNItem*>(DnRow(Index)); }
    // As the flow regulator's; a False Boolean leaves coSmoothKvReg as it is.
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TCatDZTSDPItem : public TCatDztDataOnlyItem {
    DECLARE_CLASS(TCatDZTSDPItem, TCatDztDataOnlyItem)
    DECLARE_REG_CODE(314)
public:
    TCatDZTSDPItem();
    TDztDNItem0* NewDnRow() const override { return new TSDPDNItem; }
    TSDPDNItem* SDPRow(Integer Index) const { return static_cast<TSDPDNItem*>(DnRow(Index)); }
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TCatDztSDPRKvItem : public TCatDztDataOnlyItem {
    DECLARE_CLASS(TCatDztSDPRKvItem, TCatDztDataOnlyItem)
    DECLARE_REG_CODE(315)
public:
    TDztDNItem0* NewDnRow() const override { return new TSDPRKvDNItem; }
    TSDPRKvDNItem* SDPRKvRow(Integer Index) const { return static_cast<TSDPRKvDNItem*>(DnRow(Index)); }
    // Legacy: as the stabiliser's, then a skipped list and per row the Kv presets in the preset-row layout.
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};
