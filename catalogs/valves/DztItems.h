#pragma once
// The valve and fitting items: the selection interface every valve answers (TCatDztOrFittItem0), the
// block symbols (TCatDztItem0), the three pseudo items of the valve module (TCatDztSetKvItem), the stored
// valve (TCatDztItem) and the valve with DN rows and additional fittings (TCatDztDnItemsItem).
//
// Layout A of TCatDztItem, after the base record (Int16 Typ, Int32 flags): symbol (TAB display symbol),
// description, producer, picture, diagram block, plan block, SRSymbol, MatSetSymbol, LongWord UsageFlags,
// Int32 InstallFlags, Int32 DnSet, Byte connection count (255: no list) and one byte per connection,
// PrefConnSymbol, Material, Int32 TRmax, Tmax, TRmin, Tmin, Double PRmax, Pmax. TCatDztDnItemsItem then
// writes the additional fittings (a collection) and its DN rows (Int32 count, rows of its class).
//
// Layout B: Int16 Typ (14 and 78 are read as 117 and 118), symbol, description, producer (with the
// '~'/'-' mark), a legacy text, SRSymbol, MatSetSymbol, LongWord UsageFlags, Int32 DnSet, two legacy
// connection bytes, the legacy connection count, Byte (1: on a copper connecting pipe), the legacy
// preferred connection symbol. The writer writes everything the reader reads, so a record written reads
// back as it was (the older writer left out the two texts and the producer mark).
#include "catalog/CatItems.h"

#include "DztRows.h"

#include <vector>

class TCustomLookUpItem;

// UsageFlags bits.
constexpr LongWord ufCHSupply = 1u << 0, ufCHReturn = 1u << 1, ufCHSupplyOrReturn = 1u << 2,
                   ufNeedMatInfo = 1u << 8, ufInsertInRes = 1u << 9, ufRegXp = 1u << 10, ufRegKv = 1u << 11,
                   ufRegdP = 1u << 12, ufRegQ = 1u << 13, ufGlobal = 1u << 15, ufSmoothKvReg = 1u << 20,
                   ufCheckQrange = 1u << 21, ufDNDown = 1u << 6, ufDNUp = 1u << 26, ufSmoothQReg = 1u << 27,
                   ufDontPutToMatSet = 1u << 30, ufFlowmeter = 1u << 31;
// InstallFlags bits.
constexpr Integer ifH2OCW = 1 << 0, ifH2OHW = 1 << 1, ifH2OCyr = 1 << 2, ifGlicolEtyl = 1 << 5,
                  ifGlicolProp = 1 << 6, ifConn1DnRows = 1 << 7, ifConn2DnRows = 1 << 8, ifOnCUPipeConn = 1 << 9;

class TCatDztOrFittItem0 : public TCatItem {
    DECLARE_CLASS(TCatDztOrFittItem0, TCatItem)
public:
    // ---- connections ----
    virtual Byte GetConnItemsCount() const { return 0; }
    virtual void SetConnItemsCount(Byte) {}
    virtual Integer GetConnType(Integer) const { return 0; }
    virtual void SetConnType(Integer, Integer) {}
    // The pipe item whose sub-catalogue holds the valve; nil in any other catalogue.
    virtual TDztPipeHost* GetPipeItem() const;
    TDnKind GetDnKind(Integer ConnIndex) const;

    // ---- flags and limits ----
    virtual LongWord GetUsageFlags() const { return 0; }
    virtual void SetUsageFlags(LongWord) {}
    virtual Integer GetInstallFlags() const { return 0; }
    virtual void SetInstallFlags(Integer) {}
    virtual String GetMaterial() const { return String(); }
    virtual void SetMaterial(const String&) {}
    virtual Integer GetTRmax() const { return EmptyInt; }
    virtual void SetTRmax(Integer) {}
    virtual Integer GetTmax() const { return EmptyInt; }
    virtual void SetTmax(Integer) {}
    virtual Integer GetTRmin() const { return EmptyInt; }
    virtual void SetTRmin(Integer) {}
    virtual Integer GetTmin() const { return EmptyInt; }
    virtual void SetTmin(Integer) {}
    virtual double GetPRmax() const { return EmptyFloat; }
    virtual void SetPRmax(double) {}
    virtual double GetPmax() const { return EmptyFloat; }
    virtual void SetPmax(double) {}
    virtual String GetSRSymbol() const { return String(); }
    virtual void SetSRSymbol(const String&) {}
    virtual String GetMatSetSymbol() const { return String(); }
    virtual void SetMatSetSymbol(const String&) {}
    virtual TCatItem* GetSRItem() const { return nullptr; }
    virtual Integer GetLinkState() const { return 0; }

    // ---- DN rows and sets ----
    virtual Integer GetDnCount() const;  // abstract
    virtual double GetDnPmin(Integer) const { return EmptyFloat; }
    virtual double GetDnPmax(Integer) const { return GetPRmax(); }
    virtual double GetDnPoutmin(Integer) const { return EmptyFloat; }
    virtual double GetDnPoutmax(Integer) const { return EmptyFloat; }
    virtual Byte GetConn1DnIndex(Byte DnIndex) const { return DnIndex; }
    virtual Byte GetConn2DnIndex(Byte DnIndex) const { return DnIndex; }
    virtual Integer GetDn(Integer DnIndex) const;
    virtual Integer GetConn1Dn(Integer DnIndex) const;
    virtual Integer GetConn2Dn(Integer DnIndex) const;
    virtual Integer GetConn3Dn(Integer DnIndex) const;
    virtual Integer GetConn4Dn(Integer DnIndex) const;
    // Spare slot of the interface: blank.
    virtual String GetSpareText() const { return String(); }
    virtual TCatDztOrFittItem0* GetAddFittItem(Integer) const { return nullptr; }
    virtual Integer GetAddFittCount() const { return 0; }
    virtual TObjectCollection* GetAddFittList() const { return nullptr; }
    virtual Integer GetDnSet() const { return 0; }
    virtual Integer GetConn1DnSet(Byte, Byte) const { return GetDnSet(); }
    virtual Integer GetConn2DnSet(Byte Conn1DnIndex, Byte) const;
    virtual Integer GetConn3DnSet(Byte, Byte) const { return 0; }
    virtual Byte NearestDnDown(Byte DnIndex) const { return DnIndex; }
    virtual Byte NearestDnUp(Byte DnIndex) const { return DnIndex; }
    // Spare slot of the interface: the index given.
    virtual Byte GetSpareDnIndex(Byte DnIndex) const { return DnIndex; }
    // The DN text of the DN index a lookup entry answers (its Id), by the kind of connection 1; blank for
    // no entry or an Id that is no DN index.
    virtual void GetDnText(const TCustomLookUpItem* Entry, bool WithWall, String& Text) const;
    // The same for a DN index.
    void DnIndexText(Integer DnIndex, bool WithWall, String& Text) const;
    virtual Integer GetConnKey(Integer ConnIndex, Integer DnIndex) const;

    // ---- hydraulics (Q in m3/h, drops in Pa; an empty Q or Kv gives an empty answer) ----
    virtual double GetKv(Integer DnIndex, double Q) const;  // abstract
    virtual double GetPresetDp(Integer DnIndex, Integer Mode, double Q) const;
    virtual double GetDp(Integer DnIndex, double Q) const;
    virtual double GetDpThrottled(Integer DnIndex, Integer /*Mode*/, double Q) const { return GetDp(DnIndex, Q); }
    virtual double GetDnQmin(Integer) const { return EmptyFloat; }
    virtual double GetDnQmax(Integer) const { return EmptyFloat; }
    virtual double GetKvMin(Integer DnIndex) const;    // abstract
    virtual double GetKvMax(Integer DnIndex) const;    // abstract
    virtual double GetQmaxNominal() const;             // abstract
    virtual Integer GetVariant(TCatDztOrFittItem0*& Item) { Item = this; return 0; }
    // Spare slots of the interface: 0, the empty Double and 0.0.
    virtual Integer GetSpareInteger() const { return 0; }
    virtual double GetSpareEmptyDouble() const { return EmptyFloat; }
    virtual double GetSpareDouble() const { return 0.0; }
    virtual Byte GetCalcDnIndex(Byte DnIndex, Integer Mode) const;  // abstract
    virtual bool IsFirstConn(Integer ConnIndex) const { return ConnIndex == 1; }
    virtual bool HasDn(double Dn) const;
    virtual bool HasConn1Dn(double Dn) const;
    virtual bool HasConn2Dn(Byte Conn1DnIndex, double Dn) const;
    virtual bool HasConn3Dn(Byte DnIndex1, Byte DnIndex2, double Dn) const;
    // Spare slot of the interface: 0.
    virtual Integer GetSpareZero() const { return 0; }
    virtual TCatDztOrFittItem0* GetSeriesMemberItem(Integer) const { return nullptr; }
    virtual double GetDnWeight(Integer) const { return EmptyFloat; }
    virtual double GetDnCapacity(Integer) const { return EmptyFloat; }
    virtual double GetDnPrice(Integer) const { return EmptyFloat; }
    virtual void GetDnCatSymbol(Integer, String& Text) const { Text.clear(); }

    // Kv and zeta at a DN index: the pipe item's rows, else the copper or the steel table by the kind of
    // connection 1 (the metric table's own inner diameters for a metric thread).
    double KvToZeta(Integer DnIndex, double Kv) const;
    double ZetaToKv(Integer DnIndex, double Zeta) const;
    double ZetaAtFlow(Integer DnIndex, double Q) const { return KvToZeta(DnIndex, GetKv(DnIndex, Q)); }
    // Inner diameter [m] of a DN index by the kind of connection 1; empty beyond the rows.
    double InnerDiameter(Integer DnIndex) const;

    // ---- TCatItem ----
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;
    Integer LineCount() override { return 0; }
    String GetPipeSymbol() const override;
    bool GetAddToMat() const override;
    String GetPictureSymbol() const override { return FPictureSymbol; }
    void SetPictureSymbol(const String& Value) override;
    bool IsSelectable() const override;
    // The valve module's information window for the item (nothing without the module).
    void ShowInfo(TComponent* Owner) override;

    // ---- published flag properties ----
    template <int Bit> bool UsageBit() const { return (GetUsageFlags() >> Bit) & 1; }
    template <int Bit> void SetUsageBit(bool V) {
        const LongWord B = LongWord(1) << Bit;
        SetUsageFlags(V ? (GetUsageFlags() | B) : (GetUsageFlags() & ~B));
    }
    template <int Bit> bool InstallBit() const { return (GetInstallFlags() >> Bit) & 1; }
    template <int Bit> void SetInstallBit(bool V) {
        const Integer B = Integer(1) << Bit;
        SetInstallFlags(V ? (GetInstallFlags() | B) : (GetInstallFlags() & ~B));
    }
    bool coGlobal() const { return UsageBit<15>() && !GetPipeItem(); }
    bool coCHSupplyAndReturn() const { return (GetUsageFlags() & 3) == 3; }
    bool coDNUpAndDown() const { return (GetUsageFlags() & (ufDNDown | ufDNUp)) == (ufDNDown | ufDNUp); }
    Integer ConnTypeProp1() const { return GetConnType(1); }
    void SetConnTypeProp1(Integer V) { SetConnType(1, V); }
    Integer ConnTypeProp2() const { return GetConnType(2); }
    void SetConnTypeProp2(Integer V) { SetConnType(2, V); }
    Integer ConnTypeProp3() const { return GetConnType(3); }
    void SetConnTypeProp3(Integer V) { SetConnType(3, V); }
    Integer ConnTypeProp4() const { return GetConnType(4); }
    void SetConnTypeProp4(Integer V) { SetConnType(4, V); }

protected:
    // The DN of a DN index by a connection's kind (no set tested); empty beyond the rows or tables.
    Integer DnByKind(TDnKind Kind, Integer DnIndex) const;
    bool HasDnIn(TDnKind Kind, Integer Set, Integer RoundedDn) const;
    String FPictureSymbol;
};

class TCatDztItem0 : public TCatDztOrFittItem0 {
    DECLARE_CLASS(TCatDztItem0, TCatDztOrFittItem0)
public:
    String GetBlockForDiagramSymbol() const override { return FBlockForDiagramSymbol; }
    String GetBlockForPlanSymbol() const override { return FBlockForPlanSymbol; }
    void SetBlockForDiagramSymbol(const String& Value) override;
    void SetBlockForPlanSymbol(const String& Value) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    // The valve module's blocks: the picture block of the picture symbol; the diagram (plan) block of its
    // symbol, else the module's default for the item's type. Nil without the module.
    TObject* GetPictureBlock() const override;
    TObject* GetBlockForDiagram(Integer A, Integer B) const;
    TObject* GetBlockForPlan(Integer A, Integer B) const;
    TObject* GetBlockForDiagram() const override { return GetBlockForDiagram(0, 0); }
    TObject* GetBlockForPlan() const override { return GetBlockForPlan(0, 0); }

protected:
    String FBlockForDiagramSymbol, FBlockForPlanSymbol;
};

// The pseudo items "KV=?" (Typ 106), "dP=?" (121) and "Dzt=?" (122) of the valve module.
class TCatDztSetKvItem : public TCatDztItem0 {
    DECLARE_CLASS(TCatDztSetKvItem, TCatDztItem0)
public:
    String GetSymbol() const override;
    String GetDescription() const override;
    String GetProducer() const override { return String(); }
    TDztPipeHost* GetPipeItem() const override { return nullptr; }
    LongWord GetUsageFlags() const override { return 0x04008043; }
    Integer GetInstallFlags() const override { return 0x67; }
    Integer GetDnSet() const override { return AllDnBits; }
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TCatDztItem : public TCatDztItem0 {
    DECLARE_CLASS(TCatDztItem, TCatDztItem0)
public:
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    Integer LineCount() override { return (FUsageFlags & ufInsertInRes) ? 1 : 0; }
    void ResolveLinks(TCustomCat* Cat) override;
    void AfterResolveLinks() override;

    String GetSymbol() const override { return FSymbol; }
    void SetSymbol(const String& V) override { FSymbol = TrimStr(V); }
    String GetDescription() const override { return FDescription; }
    void SetDescription(const String& V) override { FDescription = TrimStr(V); }
    String GetProducer() const override { return FProducer; }
    void SetProducer(const String& V) override { FProducer = TrimStr(V); }

    Byte GetConnItemsCount() const override { return FConnCount; }
    void SetConnItemsCount(Byte N) override;
    Integer GetConnType(Integer ConnIndex) const override;
    void SetConnType(Integer ConnIndex, Integer Code) override;
    LongWord GetUsageFlags() const override { return FUsageFlags; }
    void SetUsageFlags(LongWord V) override { FUsageFlags = V; }
    Integer GetInstallFlags() const override { return FInstallFlags; }
    void SetInstallFlags(Integer V) override { FInstallFlags = V; }
    String GetMaterial() const override { return FMaterial; }
    void SetMaterial(const String& V) override { FMaterial = TrimStr(V); }
    Integer GetTRmax() const override { return FTRmax; }
    void SetTRmax(Integer V) override { FTRmax = V; }
    Integer GetTmax() const override { return FTmax; }
    void SetTmax(Integer V) override { FTmax = V; }
    Integer GetTRmin() const override { return FTRmin; }
    void SetTRmin(Integer V) override { FTRmin = V; }
    Integer GetTmin() const override { return FTmin; }
    void SetTmin(Integer V) override { FTmin = V; }
    double GetPRmax() const override { return FPRmax; }
    void SetPRmax(double V) override { FPRmax = V; }
    double GetPmax() const override { return FPmax; }
    void SetPmax(double V) override { FPmax = V; }
    String GetSRSymbol() const override { return FSRSymbol; }
    void SetSRSymbol(const String& V) override { FSRSymbol = V; }
    String GetMatSetSymbol() const override { return FMatSetSymbol; }
    void SetMatSetSymbol(const String& V) override { FMatSetSymbol = V; }
    TCatItem* GetSRItem() const override { return FSRItem; }
    Integer GetLinkState() const override { return FLinkState; }
    Integer GetDnSet() const override { return FDnSet; }
    Byte NearestDnDown(Byte DnIndex) const override;
    Byte NearestDnUp(Byte DnIndex) const override;
    Byte GetCalcDnIndex(Byte DnIndex, Integer Mode) const override;
    // 0 when the valve fits Side (1 supply, 2 return), else Side (Item := the valve).
    virtual Integer SelectSideVariant(TCatDztOrFittItem0*& Item, Integer Side);

    Integer DnSet() const { return FDnSet; }
    void SetDnSet(Integer V) { FDnSet = V; }
    String PrefConnSymbol() const { return FPrefConnSymbol; }
    void SetPrefConnSymbol(const String& V) { FPrefConnSymbol = V; }
    String PrefConnSymbol16() const { return FPrefConnSymbol16; }
    void SetPrefConnSymbol16(const String& V) { FPrefConnSymbol16 = V; }

protected:
    // The legacy byte of a connection (255 for none).
    virtual Byte LegacyConnByte(Integer ConnIndex) const;

    String FSymbol, FDescription, FProducer, FSRSymbol, FMatSetSymbol, FMaterial, FPrefConnSymbol;
    String FPrefConnSymbol16, FLegacyText;
    TCatItem* FSRItem = nullptr;
    Integer FLinkState = 0;
    LongWord FUsageFlags = 0;
    Integer FInstallFlags = 0;
    Integer FTRmax = EmptyInt, FTmax = EmptyInt, FTRmin = EmptyInt, FTmin = EmptyInt;
    double FPRmax = EmptyFloat, FPmax = EmptyFloat;
    Integer FDnSet = 0;
    Byte FConnCount = 0;
    std::vector<Byte> FConnTypes;
    // The connection count of a legacy record as read (255: none read), written back unchanged.
    Byte FLegacyConnCount = 255;
};

// An additional fitting of a valve: its symbol, the number of pieces and the DN index it applies to.
class TAddItem0 : public TSymbol {
    DECLARE_CLASS(TAddItem0, TSymbol)
public:
    TCatItem* Item = nullptr;  // run time, not owned
    Byte NStored = 255;
    Integer GetN() const { return NStored == 255 && !FSymbol.isEmpty() ? 1 : NStored; }
    void SetN(Integer V) { NStored = V == EmptyInt || V < 0 || V > 255 ? 255 : Byte(V); }
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TAddFittItem : public TAddItem0 {
    DECLARE_CLASS(TAddFittItem, TAddItem0)
    DECLARE_REG_CODE(359)
public:
    Byte DnIndexStored = 255;
    Integer GetDnIndex() const { return DnIndexStored == 255 ? EmptyInt : DnIndexStored; }
    void SetDnIndex(Integer V) { DnIndexStored = V == EmptyInt || V < 0 || V > 254 ? 255 : Byte(V); }
    // The symbol, Byte N, Byte DN index (both layouts).
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    bool IsEmpty() const override { return IsBlank(FSymbol) && NStored == 255 && DnIndexStored == 255; }
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TCatDztDnItemsItem : public TCatDztItem {
    DECLARE_CLASS(TCatDztDnItemsItem, TCatDztItem)
public:
    TCatDztDnItemsItem();
    ~TCatDztDnItemsItem() override;

    TObjectCollection* DnItems() const { return FDnItems; }
    TObjectCollection* AddFittItems() const { return FAddFittItems; }
    TDztDNItem0* DnRow(Integer Index) const { return static_cast<TDztDNItem0*>(FDnItems->At(Index)); }
    // The row of a DN index, nil beyond the rows.
    TDztDNItem0* DnRowOrNil(Integer Index) const;
    // The row a hydraulic answer reads: nil for 255 (no DN); any other index beyond the rows raises the
    // collection's index error, as the row lookups of every kind do.
    TDztDNItem0* DnRowForCalc(Integer Index) const { return Index == 255 ? nullptr : DnRow(Index); }
    // The rows from Index on move up; at or beyond the count: appended. The row is owned from here on.
    // A row of another class than the kind's (which its record could not hold) raises EInvalidCast and
    // stays the caller's; the valve is unchanged.
    void InsertRow(Integer Index, TDztDNItem0* Row);
    // The class of the kind's DN rows.
    TClass DnRowClass() const;
    void DeleteRow(Integer Index) { FDnItems->AtFree(Index); }
    Byte IndexOfDnRow(TDztDNItem0* Row) const;
    // A new empty row at Index (below the row count only); nothing for kinds without rows of their own.
    virtual void InsertDnRow(Integer Index);
    // A new empty row of the kind's class; nil for kinds whose rows come only from files.
    virtual TDztDNItem0* NewDnRow() const = 0;
    // Connections of legacy code 254: an inch thread one steel DN larger than each row's DN.
    void ConvertLegacyConnections();

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;

    Integer GetDnCount() const override { return FDnItems->Count(); }
    Integer GetDnSet() const override;
    Integer GetConn1DnSet(Byte A, Byte B) const override;
    Integer GetConn2DnSet(Byte A, Byte B) const override;
    Byte GetConn1DnIndex(Byte DnIndex) const override;
    Byte GetConn2DnIndex(Byte DnIndex) const override;
    Integer GetConnKey(Integer ConnIndex, Integer DnIndex) const override;
    double GetDnPmin(Integer DnIndex) const override;
    double GetDnPmax(Integer DnIndex) const override;
    double GetDnQmin(Integer DnIndex) const override;
    double GetDnQmax(Integer DnIndex) const override;
    double GetDnWeight(Integer DnIndex) const override;
    double GetDnCapacity(Integer DnIndex) const override;
    double GetDnPrice(Integer DnIndex) const override;
    void GetDnCatSymbol(Integer DnIndex, String& Text) const override;
    double GetQmaxNominal() const override;
    TCatDztOrFittItem0* GetAddFittItem(Integer Index) const override;
    Integer GetAddFittCount() const override { return FAddFittItems->Count(); }
    TObjectCollection* GetAddFittList() const override { return FAddFittItems; }

protected:
    Byte LegacyConnByte(Integer ConnIndex) const override;
    // The last DN row in the DN set that is selectable (the nominal flow's row); nil when none.
    TDztDNItem0* LastSelectableRow() const;
    // Legacy DN rows: a new row of the kind read with its Load16 per count.
    TObjectCollection* FDnItems;
    TObjectCollection* FAddFittItems;
};
