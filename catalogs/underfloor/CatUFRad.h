#pragma once
// Underfloor heater constructions: the pipe, where the floor lies, the permitted spacings, diameters and
// coil length, the layers above and below the pipes, and the calculation of the heat flux upwards and
// downwards for one pipe spacing (the heat-balance method, or EN 1264-2 through EN1264.h).
//
// Layout A (catalogue files, "*.ufr"): the base record up to the picture symbol, then the fields of the
// underfloor module's item record as a record value stream (components/Records.h: Int32 count, then per
// field its name, a tag byte and the value; see UFRadRecordFields), then the top and the bottom layers,
// each a collection in layout A of TMatLayer (604).
//
// Layout B (the host's CalcUFRad block): Int32 (dropped), the 16-bit base record up to the producer,
// Int16 Location (0x8000 empty), Byte HumCond, Real48 x2 (dropped), Real48 Bmin, Bmax, Bstep, Int16 DnMin,
// DnMax (0x8000 empty), Real48 Lmax, short string PipeSymbol, top layers (collection in layout B),
// Int16 (dropped), bottom layers, Int16 (dropped), short string (dropped), short strings ForBmin, ForBmax,
// ForBstep, ForDnMin, ForDnMax, short string (dropped), short string ForLmax. The method, system type and
// element values are not in it (they read as 0).
#include "catalog/CatItems.h"
#include "catalogs/materials/MatLayer.h"

class TCatPipeItem;
class TFileVerInfo;
class TMatLayer;
class TObjectCollection;

// The building component: the humidity condition its layers take their lambda by.
class TCustomBC0 : public TSDPPicCatItem, public TMatLayerOwner {
    DECLARE_CLASS(TCustomBC0, TSDPPicCatItem)
public:
    Byte HumCond() const { return FHumCond; }  // 255 empty, 0 "Średnio wilgotne", 1 "Wilgotne"
    void SetHumCond(Byte V) { FHumCond = V; }
    void CopyTo(TStreamableObject*& Dest) const override;

    // ---- TMatLayerOwner ----
    Integer GetHumCond() const override { return FHumCond == 255 ? EmptyInt : Integer(FHumCond); }
    // The item's type: 8 while the layers above the pipes are summed, 7 below.
    Integer GetFlowGroup() const override { return GetTypProp(); }

protected:
    Byte FHumCond = 255;
};

enum : Byte { ufLocBetweenStoreys = 0, ufLocOverPassage = 1, ufLocOnGround = 2 };
enum : Byte { ufMethodBalance = 0, ufMethodEN1264 = 1 };
enum : Byte { ufTypeA = 0, ufTypeB = 1, ufTypeC = 2, ufTypeSurface = 3 };
constexpr Integer UFRadItemTyp = 100;

// The six results of a calculation for one spacing; all empty when the data do not allow it.
struct TUFRadFlux {
    double qg = EmptyFloat, qd = EmptyFloat;              // W/m2 upwards, downwards
    double AlphaUp = EmptyFloat, AlphaDown = EmptyFloat;  // W/(m2 K)
    double TFloor = EmptyFloat, TCeiling = EmptyFloat;    // deg C
    Integer Passes = 0;                                    // passes of the heat-balance iteration
};

// Passes after which the heat-balance iteration gives up (its results are then empty).
constexpr Integer UFRadMaxPasses = 1000;

class TCatUFRadItem : public TCustomBC0 {
    DECLARE_CLASS(TCatUFRadItem, TCustomBC0)
    DECLARE_REG_CODE(819)
public:
    TCatUFRadItem();
    ~TCatUFRadItem() override;

    // ---- stored data ----
    String PipeSymbol() const { return FPipeSymbol; }
    void SetPipeSymbol(const String& V) { FPipeSymbol = TrimStr(V); }
    String GetPipeSymbol() const override { return FPipeSymbol; }
    String CatSymbol() const { return FCatSymbol; }
    void SetCatSymbol(const String& V) { FCatSymbol = V; }
    Byte Location = 255;
    double Bmin = EmptyFloat, Bmax = EmptyFloat, Bstep = EmptyFloat, Lmax = EmptyFloat;  // m
    String ForBmin, ForBmax, ForBstep, ForLmax;
    Integer DnMin = EmptyInt, DnMax = EmptyInt;  // mm
    String ForDnMin, ForDnMax;
    Byte CalcMethod = 255;
    Byte ENRadiatorType = 255;
    double ENL = EmptyFloat, ENSWL = EmptyFloat, ENLambdaWL = EmptyFloat;
    String ForENL, ForENSWL, ForENLambdaWL;

    // The layers (owned): above the pipes from the floor surface down, and below the pipes.
    TObjectCollection* TopLayers() const { return FTop; }
    TObjectCollection* BottomLayers() const { return FBottom; }
    // Appends a layer (owned from now on) and points it at this item.
    void AddLayer(bool Top, TMatLayer* Layer);
    // Points every layer at its list and this item.
    void SetLayerOwners();

    // The pipe found for PipeSymbol (looked up on every call); nil when none.
    TCatPipeItem* FindPipe() const;

    // Sums of the layers' resistances above (flow group 8) and below (7); -1e17 when no layer counts.
    double RTop() const;
    double RBottom() const;
    // The pipe is found, Location is set, and both sums are given.
    bool IsComplete() const;

    // Evaluates the formula texts again into their values, then every layer's thickness formula.
    void ApplyFormulas();

    // The heat flux for row DnIndex of the pipe, supply Tz, cooling dT, rooms tig above and tid below,
    // spacing b; the heat-balance method for CalcMethod 0, else EN 1264-2.
    TUFRadFlux Calc(Byte DnIndex, double Tz, double dT, double tig, double tid, double b) const;

    // ---- the item ----
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;
    void ResolveLinks(TCustomCat* Cat) override;

private:
    double SumR(const TObjectCollection* Layers, Integer FlowGroup, bool& Any) const;
    TUFRadFlux CalcBalance(const TCatPipeItem* Pipe, double Lambda1, double Da, double Di, double Tz, double dT,
                           double tig, double tid, double b) const;
    TUFRadFlux CalcEN(const TCatPipeItem* Pipe, double Da, double Di, double Tz, double dT, double tig,
                      double b) const;
    void ReadRecordValues(TObjectStream& S);
    void WriteRecordValues(TObjectStream& S) const;

    String FPipeSymbol, FCatSymbol;
    TObjectCollection* FTop;
    TObjectCollection* FBottom;
};

// The names of the item record's fields in the order layout A writes them.
extern const char* const UFRadRecordFields[23];

// The construction catalogues ("*.ufr"): "ZALCDUFR1.00".
TFileVerInfo* UFRadVerInfo();

// Registers the construction item with the stream classes and makes the file's version info, once.
void InitializeUnderfloor();
