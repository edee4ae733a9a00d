#pragma once
// Pipe items: one pipe product line with its limits, roughness and joint allowance, its diameters (rows),
// a connection-system table of texts and four embedded catalogues of accessories, and the hydraulics of
// a pipe section. The item is the pipe the valves of its sub-catalogues answer from (TDztPipeHost).
//
// Row, layout A: Symbol, CatSymbol, Byte DngInd, Int32 Dnom, Doubles Dout, Dins, Price, WminCH, WminH2O,
//   WmaxCH, WmaxH2O, WmaxH2ODIN, LRollMax, LBarMax, Int16 flags.
// Item, layout A (after TSDPPicCatItem): Family, Material, Int32 TRmax, Tmax, TRmin, Tmin, Doubles PRmax,
//   Pmax, AlFa, C1V, C2V, MV, C1H, C2H, MH, k, Int32 Ro, Double Lambda, Double BetaConn, Int32 PipesConn,
//   AccessConn, DnCollarMin, Int16 PipeFlags, Int32 DnSet, Int32 row count and the rows, 20 x 4 nullable
//   texts (16-bit length, 0 = nil), then the catalogues SetsCat, ConnCat, FittCat, DztCat (bodies).
// Item, layout B (after TSDPCatItem): Real48 k, Int16 Ro (0x8000 empty), Real48 Lambda, BetaConn, Int32
//   DnSet, Real48 C1V, C2V, MV, C1H, C2H, MH, Int16 PipesConn (0xFFFF empty), Int16 DnCollarMin (0x8000
//   empty), Family, the rows as a 16-bit list of 49-byte records (Int16 DngInd (0x8000 = 255), Int16 Dnom,
//   Real48 Dout, Dins, Price, WminCH, WmaxCH, 15 bytes CatSymbol), the 20 x 4 texts. The embedded
//   catalogues are empty.
#include "catalog/CatItems.h"
#include "catalogs/valves/DztCommon.h"

#include <functional>

class TCat;
class TCatPipeItem;

// Row flags.
constexpr Word pdNeedOrder = 0x0001;
constexpr Word pdRemoved = 0x0002;
constexpr Word pdNotRecommend = 0x0100;

// Pipe flags besides those the valves take over (DztCommon.h).
constexpr Word ppFloorInst = 0x0020;
constexpr Word ppHasConnData = 0x0200;
constexpr Word ppG_DN_DW = 0x0400;

// Pipe types (the module's type lookup).
constexpr Integer PipeTypOther = 0;
constexpr Integer PipeTypSteel = 1;
constexpr Integer PipeTypPlastic = 2;
constexpr Integer PipeTypCopper = 3;

constexpr Integer ConnSystemRows = 20;
constexpr Integer ConnSystemCols = 4;

// One diameter of a pipe.
class TPipeDnItem : public TStreamableObject {
    DECLARE_CLASS(TPipeDnItem, TStreamableObject)
public:
    TCatPipeItem* Owner = nullptr;  // not owned

    Byte DngInd = 255;  // index in the DN series 10 ... 500
    Integer Dnom = EmptyInt;
    double Dout = EmptyFloat;  // m
    double Dins = EmptyFloat;  // m
    double Price = EmptyFloat;
    double WminCH = EmptyFloat, WminH2O = EmptyFloat, WmaxCH = EmptyFloat, WmaxH2O = EmptyFloat;
    double WmaxH2ODIN = EmptyFloat;
    double LRollMax = EmptyFloat, LBarMax = EmptyFloat;
    // Not stored: a row read in layout A has 0.2, 1.0, 3500, 150; any other row 0.
    double WminCyr = 0, WmaxCyr = 0;
    Integer RmaxH2O = 0, RmaxCyr = 0;
    Word Flags = 0;

    String Symbol() const { return FSymbol; }
    void SetSymbol(const String& Value) { FSymbol = TrimStr(Value); }
    String CatSymbol() const { return FCatSymbol; }
    void SetCatSymbol(const String& Value) { FCatSymbol = TrimStr(Value); }
    bool NeedOrder() const { return Flags & pdNeedOrder; }
    void SetNeedOrder(bool V) { SetFlag(pdNeedOrder, V); }
    bool Removed() const { return Flags & pdRemoved; }
    void SetRemoved(bool V) { SetFlag(pdRemoved, V); }
    bool NotRecommend() const { return Flags & pdNotRecommend; }
    void SetNotRecommend(bool V) { SetFlag(pdNotRecommend, V); }
    // The DN series index as the fields see it: the empty value for 255 (and back).
    Integer DngIndex() const { return DngInd == 255 ? EmptyInt : Integer(DngInd); }
    void SetDngIndex(Integer Value) { DngInd = Value >= 0 && Value < 255 ? Byte(Value) : Byte(255); }

    // Millimetre views of the diameters (empty kept).
    double Doutmm() const;
    void SetDoutmm(double Value);
    double Dinsmm() const;
    void SetDinsmm(double Value);
    // Water content [m3/m] and in litres per metre; mass per metre from the owner's density.
    double Capacity() const;
    double CapacityL() const;
    double Weight() const;

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    void SetFlag(Word Bit, bool V) { Flags = V ? Word(Flags | Bit) : Word(Flags & ~Bit); }
    String FSymbol, FCatSymbol;
};

// Smallest size of a row in layout A: two text lengths, DngInd, Dnom, ten Doubles, flags.
constexpr Integer PipeDnRowSizeA = 2 + 2 + 1 + 4 + 10 * 8 + 2;
// Size of a row in layout B.
constexpr Integer PipeDnRowSizeB = 49;

class TCatPipeItem : public TSDPPicCatItem, public TDztPipeHost {
    DECLARE_CLASS(TCatPipeItem, TSDPPicCatItem)
    DECLARE_REG_CODE(301)
public:
    TCatPipeItem();
    ~TCatPipeItem() override;

    // ---- stored data ----
    String Family() const { return FFamily; }
    void SetFamily(const String& Value) { FFamily = TrimStr(Value); }
    String Material() const { return FMaterial; }
    void SetMaterial(const String& Value) { FMaterial = TrimStr(Value); }
    Integer TRmax = EmptyInt, Tmax = EmptyInt, TRmin = EmptyInt, Tmin = EmptyInt;  // deg C
    double PRmax = EmptyFloat, Pmax = EmptyFloat;                                 // MPa
    double AlFa = EmptyFloat;                                                       // mm/(m K)
    double C1V = EmptyFloat, C2V = EmptyFloat, MV = EmptyFloat;
    double C1H = EmptyFloat, C2H = EmptyFloat, MH = EmptyFloat;
    double k = EmptyFloat;  // absolute roughness [m]
    Integer Ro = EmptyInt;  // kg/m3
    double Lambda = EmptyFloat;
    double BetaConn = EmptyFloat;  // factor on the pressure gradient for the joints
    Integer PipesConn = EmptyInt, AccessConn = EmptyInt, DnCollarMin = EmptyInt;
    Word PipeFlags = 0;
    Integer DnSet = 0;
    double Kmm() const;
    void SetKmm(double Value);
    bool PipeFlag(Word Bit) const { return PipeFlags & Bit; }
    void SetPipeFlag(Word Bit, bool V) { PipeFlags = V ? Word(PipeFlags | Bit) : Word(PipeFlags & ~Bit); }
    // The flags one by one, for the fields.
    bool CHInst() const { return PipeFlag(ppCHInst); }
    void SetCHInst(bool V) { SetPipeFlag(ppCHInst, V); }
    bool H2OCWInst() const { return PipeFlag(ppH2OCWInst); }
    void SetH2OCWInst(bool V) { SetPipeFlag(ppH2OCWInst, V); }
    bool H2OHWInst() const { return PipeFlag(ppH2OHWInst); }
    void SetH2OHWInst(bool V) { SetPipeFlag(ppH2OHWInst, V); }
    bool FloorInst() const { return PipeFlag(ppFloorInst); }
    void SetFloorInst(bool V) { SetPipeFlag(ppFloorInst, V); }
    bool GlicolEtyl() const { return PipeFlag(ppGlicolEtyl); }
    void SetGlicolEtyl(bool V) { SetPipeFlag(ppGlicolEtyl, V); }
    bool GlicolPop() const { return PipeFlag(ppGlicolPop); }
    void SetGlicolPop(bool V) { SetPipeFlag(ppGlicolPop, V); }
    bool HasConnData() const { return PipeFlag(ppHasConnData); }
    void SetHasConnData(bool V) { SetPipeFlag(ppHasConnData, V); }
    bool G_DN_DW() const { return PipeFlag(ppG_DN_DW); }
    void SetG_DN_DW(bool V) { SetPipeFlag(ppG_DN_DW, V); }
    // The connection-system table: texts that are stored and copied only (null for nil).
    const String& ConnSystem(Integer Row, Integer Col) const;
    void SetConnSystem(Integer Row, Integer Col, const String& Value);

    // ---- rows ----
    Integer DnCount() const;
    TPipeDnItem* DnRow(Integer Index) const;  // nil outside the rows
    // At Index (appended past the end); the row's owner becomes this item.
    void InsertDnRow(Integer Index, TPipeDnItem* Row);
    void DeleteDnRow(Integer Index);
    TObjectCollection* DnItems() const { return FDnItems; }
    bool HasDnom(Integer Dnom) const;
    // First row with this Dnom; 255 for 0, the empty value, no match or a row beyond 254.
    Byte DnIndexOf(Integer Dnom) const;
    Integer DnomAt(Integer Index) const;  // EmptyInt outside the rows
    double DoutAt(Integer Index) const;   // EmptyFloat outside the rows
    double DinsAt(Integer Index) const;
    // The row's Dnom; with WithWall for plastic and copper pipes "Dnom×g", g the wall in mm to 0.1.
    void GetDnText(Integer Index, bool WithWall, String& S) const;

    // ---- embedded catalogues (owned, unsorted, OwnerItem this item) ----
    TCat* DztCat() const { return FDztCat; }
    TCat* FittCat() const { return FFittCat; }
    TCat* ConnCat() const { return FConnCat; }
    TCat* SetsCat() const { return FSetsCat; }
    bool FindInDztCat(const String& Symbol, TCatItem*& Item) const;
    // Found by ResolveLinks in DztCat.
    TCatItem* Reducer() const { return FReducer; }
    TCatItem* Expander() const { return FExpander; }
    bool HasCZWP = false, HasLuk45 = false, HasLuk90 = false, HasKolano45 = false, HasKolano90 = false,
         HasKolanoCu = false;
    Byte DnCollarIndex = 255;

    // ---- hydraulics (Index: row; V: flow [m3/s]; t: water [deg C]; k: roughness [m]; s: deposit [m]) ----
    // Empty values (and a row that is not there, a deposit that closes the pipe) give the empty value.
    double FrictionFactor(Integer Index, double w, double t, double K) const;
    double Velocity(Integer Index, double V, double s) const;
    double DynPressure(Integer Index, double V, double t, double s) const;
    double PressureGradient(Integer Index, double V, double t, double K, double s) const;
    double PressureLoss(Integer Index, double V, double t, double L, double Kv, double K, double s) const;
    double ZetaFromKv(Integer Index, double Kv) const;
    double KvFromZeta(Integer Index, double Zeta) const;

    // ---- the item ----
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;
    void ResolveLinks(TCustomCat* Cat) override;
    // The pipe's information window (through PipeInfoWindow()); error 20131 without one.
    void ShowInfo(TComponent* Owner) override;

    // ---- TDztPipeHost ----
    String PipeSymbol() const override { return GetSymbol(); }
    Integer PipeDnCount() const override { return DnCount(); }
    Integer PipeDnom(Integer Index) const override { return DnomAt(Index); }
    double PipeDins(Integer Index) const override { return DinsAt(Index); }
    Byte PipeDnIndexOf(Integer Dnom) const override { return DnIndexOf(Dnom); }
    void PipeDnText(Integer Index, bool WithWall, String& S) const override { GetDnText(Index, WithWall, S); }
    Word PipeFlagsWord() const override { return PipeFlags; }

private:
    // Captions, ids and owner item of the embedded catalogues (after every load and copy).
    void SetUpSubCats();
    void FindFittings();
    String FFamily, FMaterial;
    TObjectCollection* FDnItems;
    String FConnSystem[ConnSystemRows * ConnSystemCols];
    TCat* FDztCat;
    TCat* FFittCat;
    TCat* FConnCat;
    TCat* FSetsCat;
    TCatItem* FReducer = nullptr;
    TCatItem* FExpander = nullptr;
};

// Friction factor by Colebrook-White for Rn > 0 and a relative roughness Eps >= 0 (at most 100 steps);
// empty for other arguments.
double ColebrookLambda(double Rn, double Eps);
// The friction factor at a Reynolds number: 0 at 0, 64/Rn up to 2300, Colebrook above 4000, between them
// the bridge from the laminar to the turbulent curve; empty for a negative or empty Rn, and above 2300 for
// an empty or negative Eps.
double PipeFrictionAtRn(double Rn, double Eps);
// The bridge's cubic A(Rn) between 2300 and 4000.
double FrictionBridge(double Rn);

// Captions, ids and documentation suffixes of the embedded catalogues.
constexpr Byte DztCatId = 3, FittCatId = 7, ConnCatId = 12, SetsCatId = 13;
// '¦' + letter: the documentation entry of an embedded item is pipe symbol + suffix + item symbol.
String SubCatDocSuffix(Byte CatId);

// Shows a pipe item's information window (set by the module that has the window); False when there is
// none.
using TPipeInfoWindow = std::function<bool(TComponent* Owner, TCatPipeItem* Item)>;
TPipeInfoWindow& PipeInfoWindow();
