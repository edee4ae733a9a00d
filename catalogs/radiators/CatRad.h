#pragma once
// Radiator catalogue items: a radiator design (302) with its coefficients, dimensions and rows (sizes,
// hydraulic coefficients per steel DN, corrections per connection variant), and a series (305) that
// groups radiators under one symbol. Both answer the radiator selection interface of TCatRadItem0.
//
// Layout A of TCatRadItem (after the picture-and-block base record): Int32 RadFlags; C1 C2 MC A0 A1 as
// Doubles, then all eighteen Doubles (C1 C2 MC A0 A1 H H0 Hel G0 Gel L0 Lel F0 Fel V0 Vel M0 Mel; the
// first five written twice, the second set read last); Int32 AuxSet, Int32 DnSet, DztSymbol,
// CatSymbolTemplate; Int32 count + (Double b0, Double b1) per DN row; Int32 count + (Double Beta3,
// Double KvCor) per connection row; Int32 count + (Symbol, CatSymbol, Int32 Nel, Double Price,
// Byte DztInSeriesIndex, Int16 flags) per size row.
//
// Layout B (after Typ, symbol, description, producer): LegacyText, Byte prPrefL, Real48 C1 C2 MC
// (n = 1 + m in old files: an MC above 1 loses 1), Real48 A0 A1 H H0 Hel G0 Gel L0 Lel F0 Fel, V0 and
// Vel in litres, M0 Mel; Int16 AuxSet, Int32 DnSet; 15 bytes Beta3 and 15 bytes KvCor (x100, 255 =
// empty); seven Real48 pairs b0 b1 (a negative b0 marks Kv per element; the seventh pair is dropped);
// DztSymbol; the sizes as a 16-bit list (Int16 Nel, 0x8000 = empty, Byte DztInSeriesIndex, Byte 0,
// Real48 Price); a negative second Nel makes the list a range first, step, last.
//
// Lengths, heights and depths in m, surfaces in m2, volumes in m3 (the L properties in litres), masses
// in kg. Every number starts empty.
#include "catalog/CatItems.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class TCat;

// Size-row flags (the Word of a size row; other bits stay clear).
constexpr Word rnNeedOrder = 0x01;
constexpr Word rnRemoved = 0x02;
constexpr Word rnNotRecommend = 0x10;

// RadFlags bits.
constexpr Integer prPrefLBit = 0x4;
constexpr Integer prKvPerItemBit = 0x8;

// Rows: one DN row per steel DN index (at most 19), at least 15 connection-variant rows.
constexpr Integer RadMaxDnRows = 19;
constexpr Integer RadConnRows = 15;

// One size of a radiator.
class TRadNItem : public TStreamableObject {
    DECLARE_CLASS(TRadNItem, TStreamableObject)
public:
    String Symbol() const { return FSymbol; }
    void SetSymbol(const String& V) { FSymbol = TrimStr(V); }
    String CatSymbol() const { return FCatSymbol; }
    void SetCatSymbol(const String& V) { FCatSymbol = TrimStr(V); }
    Word RowFlags() const { return FFlags; }
    void SetRowFlags(Word V) { FFlags = V & (rnNeedOrder | rnRemoved | rnNotRecommend); }
    bool NeedOrder() const { return FFlags & rnNeedOrder; }
    void SetNeedOrder(bool V) { SetBit(rnNeedOrder, V); }
    bool Removed() const { return FFlags & rnRemoved; }
    void SetRemoved(bool V) { SetBit(rnRemoved, V); }
    bool NotRecommend() const { return FFlags & rnNotRecommend; }
    void SetNotRecommend(bool V) { SetBit(rnNotRecommend, V); }

    // The element count; every write moves RadSizesGeneration() on.
    Integer Nel() const { return FNel; }
    void SetNel(Integer V);
    double Price = EmptyFloat;
    Byte DztInSeriesIndex = 255;

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    void SetBit(Word Bit, bool V) { FFlags = V ? (FFlags | Bit) : (FFlags & ~Bit); }
    String FSymbol, FCatSymbol;
    Integer FNel = EmptyInt;
    Word FFlags = 0;
};

// Moves on with every element count written and every change of a radiator's size list (insert,
// delete, move, reload), in any radiator: outputs cached under one value stay good while it holds.
namespace RadDetail {
extern std::atomic<uint64_t> SizesGeneration;
}
inline uint64_t RadSizesGeneration() { return RadDetail::SizesGeneration.load(std::memory_order_relaxed); }
inline void RadSizesChanged() { RadDetail::SizesGeneration.fetch_add(1, std::memory_order_relaxed); }

// Hydraulic coefficients for one connection DN.
class TRadKvDnItem : public TStreamableObject {
    DECLARE_CLASS(TRadKvDnItem, TStreamableObject)
public:
    double b0 = EmptyFloat, b1 = EmptyFloat;
    double GetB0() const { return b0; }
    void SetB0(double V) { b0 = V; }
    double GetB1() const { return b1; }
    void SetB1(double V) { b1 = V; }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override { return b0 == EmptyFloat && b1 == EmptyFloat; }
    void CopyTo(TStreamableObject*& Dest) const override;
};

// Correction for one connection variant.
class TRadConnItem : public TStreamableObject {
    DECLARE_CLASS(TRadConnItem, TStreamableObject)
public:
    double Beta3 = EmptyFloat, KvCor = EmptyFloat;
    double GetBeta3() const { return Beta3; }
    void SetBeta3(double V) { Beta3 = V; }
    double GetKvCor() const { return KvCor; }
    void SetKvCor(double V) { KvCor = V; }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override { return Beta3 == EmptyFloat && KvCor == EmptyFloat; }
    void CopyTo(TStreamableObject*& Dest) const override;
};

// Status of a selection for a load.
enum TRadSelStatus : Integer {
    rsFound = 0,        // a size covers the load
    rsNoTemperature = 1, // supply not above room temperature
    rsNoLoad = 2,       // no positive load given (the first size is taken)
    rsTooSmall = 3,     // no size large enough (the largest given)
    rsTooLong = 4,      // found but longer than the limit
};

// The radiator options and the selection interface.
class TCatRadItem0 : public TSDPPicPicBloCatItem {
    DECLARE_CLASS(TCatRadItem0, TSDPPicPicBloCatItem)
public:
    Integer RadFlags = 0;
    bool prPrefL() const { return RadFlags & prPrefLBit; }
    void SetprPrefL(bool V) { RadFlags = V ? (RadFlags | prPrefLBit) : (RadFlags & ~prPrefLBit); }
    bool prKvPerItem() const { return RadFlags & prKvPerItemBit; }
    void SetprKvPerItem(bool V) { RadFlags = V ? (RadFlags | prKvPerItemBit) : (RadFlags & ~prKvPerItemBit); }

    // ---- selection interface ----
    // A series answers from its first resolved member, and empty values without one.
    virtual Integer GetAuxSet() const { return 0; }
    virtual String GetDztSymbol() const { return String(); }
    virtual void SetDztSymbol(const String&) {}
    virtual double GetHeight() const { return EmptyFloat; }
    virtual double GetHeight0() const { return EmptyFloat; }
    // 255 where there is no such row (and for a series).
    virtual Byte GetDztInSeriesIndex(Integer) const { return 255; }
    // The smallest size that covers Qreq at the supply Tz, room Ti, flow G [kg/s] and connection
    // divisor Beta; Lmax limits the length (at or below 1e-11 m: none), Hmax the height of a series'
    // member. Answers the item chosen (a series: one of its members; nil when none).
    virtual TCatRadItem0* SelectForLoad(Integer& Index, double& Q, double Tz, double Ti, double G, double Qreq,
                                        double Beta, double Lmax, double Hmax, Integer& Status);
    // The flow G [kg/s] through size Index for the output Qreq (a series: Q and G empty).
    virtual void CalcFlowForLoad(Integer Index, double& Q, double Tz, double Ti, double Qreq, double Beta,
                                 Integer& Status, double& G);
    virtual bool InAuxSet(Integer) const { return false; }
    virtual bool HasSize(double) const { return false; }
    virtual bool FindSize(Integer&, double) const { return false; }
    // Output [W] of size Index (a series: empty).
    virtual double CalcOutput(Integer, double, double, double, double) const { return EmptyFloat; }
    // Price, mass [kg] and water volume [l] of Count radiators of size Index (a series: empty).
    virtual void GetTotals(Integer Index, Word Count, double& Price, double& Mass, double& Volume) const;

    // The item's information window (through RadiatorInfoWindow()); error 20131 without one.
    void ShowInfo(TComponent* Owner) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

// Shows a radiator item's information window (set by the module that has the window); False when there
// is none.
using TRadiatorInfoWindow = std::function<bool(TComponent* Owner, TCatRadItem0* Item)>;
TRadiatorInfoWindow& RadiatorInfoWindow();

class TCatRadItem : public TCatRadItem0 {
    DECLARE_CLASS(TCatRadItem, TCatRadItem0)
    DECLARE_REG_CODE(302)
public:
    TCatRadItem();
    ~TCatRadItem() override;

    Integer AuxSet = 0;
    Integer DnSet = 0;
    String CatSymbolTemplate;
    double C1 = EmptyFloat, C2 = EmptyFloat, MC = EmptyFloat, A0 = EmptyFloat, A1 = EmptyFloat;
    double H = EmptyFloat, H0 = EmptyFloat, Hel = EmptyFloat, G0 = EmptyFloat, Gel = EmptyFloat;
    double L0 = EmptyFloat, Lel = EmptyFloat, F0 = EmptyFloat, Fel = EmptyFloat;
    double V0 = EmptyFloat, Vel = EmptyFloat, M0 = EmptyFloat, Mel = EmptyFloat;

private:
    // The rounded outputs of the sizes at the last conditions of SelectForLoad: a selection over many
    // loads at the same temperatures and flow computes each size once. The sizes are not read again
    // while RadSizesGeneration() keeps the value the outputs were computed under. Kept beside the
    // coefficients it is keyed on, so that a selection touches few cache lines.
    struct TSelCache {
        uint64_t Generation = 0;      // 0: nothing cached (the generation starts at 1)
        double Key[12] = {};
        std::vector<double> Outputs;  // rounded
    };
    mutable TSelCache FSelCache;

public:
    String LegacyText;

    // n = 1 + m (empty kept).
    double GetNC() const;
    void SetNC(double V);
    double GetV0L() const { return MulEmpty(1000, V0); }
    void SetV0L(double V) { V0 = MulEmpty(0.001, V); }
    double GetVelL() const { return MulEmpty(1000, Vel); }
    void SetVelL(double V) { Vel = MulEmpty(0.001, V); }

    // ---- rows ----
    Integer NCount() const { return FNItems->Count(); }
    TRadNItem* NItem(Integer I) const { return static_cast<TRadNItem*>(FNItems->At(I)); }
    // Appends when Index is past the end; owned from here on.
    void InsertNItem(Integer Index, TRadNItem* Row);
    void DeleteNItem(Integer Index) { FNItems->AtFree(Index); }
    Integer KvDnCount() const { return FKvDnItems->Count(); }
    TRadKvDnItem* KvDnItem(Integer I) const { return static_cast<TRadKvDnItem*>(FKvDnItems->At(I)); }
    void InsertKvDnItem(Integer Index, TRadKvDnItem* Row);
    void DeleteKvDnItem(Integer Index) { FKvDnItems->AtFree(Index); }
    Integer ConnCount() const { return FConnItems->Count(); }
    TRadConnItem* ConnItem(Integer I) const { return static_cast<TRadConnItem*>(FConnItems->At(I)); }
    void InsertConnItem(Integer Index, TRadConnItem* Row);
    void DeleteConnItem(Integer Index) { FConnItems->AtFree(Index); }
    TObjectCollection* NItems() const { return FNItems; }
    TObjectCollection* KvDnItems() const { return FKvDnItems; }
    TObjectCollection* ConnItems() const { return FConnItems; }

    // ---- size dimensions (an index outside the sizes or an empty value gives the empty value) ----
    Integer GetNel(Integer Index) const;
    double GetL(Integer Index) const;    // L0 + Nel Lel
    double GetHgt(Integer Index) const;  // H + Nel Hel
    double GetG(Integer Index) const;    // G0 + Nel Gel
    // Conventional surface F0 + n Fel.
    double Surface(double N) const;
    // The size's catalogue number: its own, else the template expanded.
    void GetCatSymbol(Integer Index, String& S) const;
    String GetCatSymbol(Integer Index) const { String S; GetCatSymbol(Index, S); return S; }

    // ---- text forms of the rows ----
    String NItemsText() const;
    void SetNItemsText(const String& Text);
    String B0ItemsText() const { return DnText(true); }
    void SetB0ItemsText(const String& Text) { SetDnText(true, Text); }
    String B1ItemsText() const { return DnText(false); }
    void SetB1ItemsText(const String& Text) { SetDnText(false, Text); }
    String Beta3ItemsText() const { return ConnText(true); }
    void SetBeta3ItemsText(const String& Text) { SetConnText(true, Text); }
    String KvCorItemsText() const { return ConnText(false); }
    void SetKvCorItemsText(const String& Text) { SetConnText(false, Text); }

    // ---- selection interface ----
    Integer GetAuxSet() const override { return AuxSet; }
    String GetDztSymbol() const override { return FDztSymbol; }
    void SetDztSymbol(const String& V) override { FDztSymbol = TrimStr(V); }
    double GetHeight() const override { return H; }
    double GetHeight0() const override { return H0; }
    Byte GetDztInSeriesIndex(Integer Index) const override;
    TCatRadItem0* SelectForLoad(Integer& Index, double& Q, double Tz, double Ti, double G, double Qreq, double Beta,
                                double Lmax, double Hmax, Integer& Status) override;
    void CalcFlowForLoad(Integer Index, double& Q, double Tz, double Ti, double Qreq, double Beta, Integer& Status,
                         double& G) override;
    bool InAuxSet(Integer Bit) const override { return IsBitSet(AuxSet, Bit); }
    bool HasSize(double Size) const override;
    bool FindSize(Integer& Index, double Size) const override;
    double CalcOutput(Integer Index, double Tz, double Ti, double G, double Beta) const override;
    void GetTotals(Integer Index, Word Count, double& Price, double& Mass, double& Volume) const override;

    // ---- catalogue item ----
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    String DnText(bool B0) const;
    void SetDnText(bool B0, const String& Text);
    String ConnText(bool Beta3) const;
    void SetConnText(bool Beta3, const String& Text);
    void FillConnRows();
    void PackDnRows();
    void RemoveEmptySizes();
    // The closed-form output of n elements without the checks of CalcOutput.
    double OutputOf(double N, double DT, double G, double Beta) const;

    String FDztSymbol;
    TObjectCollection* FNItems;
    TObjectCollection* FKvDnItems;
    TObjectCollection* FConnItems;

};

class TCatRadSeriesItem : public TCatRadItem0 {
    DECLARE_CLASS(TCatRadSeriesItem, TCatRadItem0)
    DECLARE_REG_CODE(305)
public:
    TCatRadSeriesItem();
    ~TCatRadSeriesItem() override;

    Integer MemberCount() const { return FMembers->Count(); }
    TSeriesItem* Member(Integer Index) const { return static_cast<TSeriesItem*>(FMembers->At(Index)); }
    // The member's radiator; nil when unresolved.
    TCatRadItem0* MemberRadiator(Integer Index) const;
    void InsertMember(Integer Index, TSeriesItem* Member);
    void DeleteMember(Integer Index) { FMembers->AtFree(Index); }
    TObjectCollection* Members() const { return FMembers; }
    bool GetSeries() const override { return true; }

    Integer GetAuxSet() const override;
    String GetDztSymbol() const override;
    double GetHeight() const override;
    double GetHeight0() const override;
    TCatRadItem0* SelectForLoad(Integer& Index, double& Q, double Tz, double Ti, double G, double Qreq, double Beta,
                                double Lmax, double Hmax, Integer& Status) override;
    bool InAuxSet(Integer Bit) const override;
    // True for a size not above 0.
    bool HasSize(double Size) const override { return !(Size > 0); }

    void ResolveLinks(TCustomCat* Cat) override;
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    TCatRadItem0* FirstMember() const { return MemberCount() ? MemberRadiator(0) : nullptr; }
    TObjectCollection* FMembers;
};

// ---- design outputs and dimension columns of the catalogue forms ----
// Output [W] of n elements at the supply, return and room temperatures (the exponent law with the
// exact mean temperature difference); empty when a guard fails or the iteration does not settle.
double RadDesignOutput(const TCatRadItem* Item, double N, double Tz, double Tp, double Ti);
// The same for size row Index (empty for a row without elements or with fewer than one).
double RadRowDesignOutput(const TCatRadItem* Item, Integer Index, double Tz, double Tp, double Ti);
// The mean-temperature factor f = m (1 - x) / ((x^-m - 1) ((1 + x) / 2)^(1 + m)), x = (Tp - Ti) / (Tz - Ti).
double RadMeanTemperatureFactor(double M, double Tz, double Tp, double Ti);
// Length, height and depth of Nel elements from the item's fields (empty when an input is empty).
double RadLall(const TCatRadItem* Item, Integer Nel);
double RadHall(const TCatRadItem* Item, Integer Nel);
double RadGall(const TCatRadItem* Item, Integer Nel);

// The smallest and largest water cooling [K] the flow for a load keeps to (CalcFlowForLoad): the
// largest flow is Qreq / (cp RadDTMin), the smallest Qreq / (cp RadDTMax).
struct TRadFlowLimits {
    double DTMin = 5;
    double DTMax = 20;
};
TRadFlowLimits& RadFlowLimits();
