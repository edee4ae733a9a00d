/*
 * Works out the thermal resistance of a building layer from its material, and reads, writes and
 * copies such materials in two stream layouts. The virtual GetLayerR does the first job: the
 * lambda item divides thickness by lambda, the resistance item answers a stored value, and the air
 * layers go to AirLayerR, which picks a table by standard and heat flow. Lambda and resistance
 * items look back along the layer list for a well ventilated air layer, while a slightly
 * ventilated one sums the layers after it. EmptyFloat stands for "no value" along the whole path.
 * InitializeMaterials registers the classes that streams and the server create.
 */
#include "CatMatItems.h"

#include "DMCatMat.h"
#include "MatItemForms.h"
#include "MatLayer.h"

#include "catalog/CatFiles.h"
#include "catalog/CatalogInit.h"
#include "catalogs/producers/DMCatProd.h"
#include "objects/Collections.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"
#include "objects/tools/MathHelpers.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "platform/core/Reflection.h"

#include <unordered_map>

namespace {

// Heat flow through a partition, by its type code.
enum class TFlow { None, Up, Down, Horizontal };

TFlow FlowOf(Integer FlowGroup) {
    switch (FlowGroup) {
        case 4: case 8: case 10: case 11: case 12: return TFlow::Up;
        case 5: case 6: case 7: case 9: return TFlow::Down;
        case 13: case 14: case 15: return TFlow::Horizontal;
        default: return TFlow::None;
    }
}

// PN-EN ISO 6946: thicknesses in m; each group uses as many of them as it has values.
constexpr double IsoD[] = {0, 0.005, 0.007, 0.01, 0.015, 0.025, 0.05, 0.1, 0.3};
// Five values, so the upward table ends at 0.015 m and a thicker layer keeps 0.16.
constexpr double IsoUp[] = {0, 0.11, 0.13, 0.15, 0.16};
// Six values, so the horizontal table ends at 0.025 m with 0.18.
constexpr double IsoHorizontal[] = {0, 0.11, 0.13, 0.15, 0.17, 0.18};
// Nine values, one for each thickness up to 0.3 m.
constexpr double IsoDown[] = {0, 0.11, 0.13, 0.15, 0.17, 0.19, 0.21, 0.22, 0.23};

// PN-91/B-02020.
constexpr double PnD[] = {0, 0.005, 0.01, 0.02, 0.03, 0.04, 0.05, 0.07, 0.1, 0.15, 0.2};
// Six values: the table ends at 0.04 m with 0.15.
constexpr double PnUp[] = {0, 0.10, 0.13, 0.14, 0.14, 0.15};
// Five values: the table ends at 0.03 m with 0.17.
constexpr double PnHorizontal[] = {0, 0.11, 0.14, 0.17, 0.17};
// Eleven values, one for each thickness up to 0.2 m.
constexpr double PnDown[] = {0, 0.11, 0.15, 0.18, 0.20, 0.21, 0.22, 0.22, 0.23, 0.23, 0.24};

// N is taken from the value table, which is what cuts the shared thickness row to the right
// length, so Y must never be longer than X. For ISO horizontal flow and D = 0.02, the neighbours
// are 0.17 at 0.015 and 0.18 at 0.025, which gives 0.175.
template <size_t N>
double Interpolate(const double* X, const double (&Y)[N], double D) {
    return LinearInterpolate(X, Y, Integer(N), D);
}

// True when a layer before LayerIndex is a well ventilated air layer: the layers after it are outside
// the partition's resistance. Only that class counts: the Typ of other materials is their material group,
// and group 3 is damp-proofing, which is an ordinary layer.
bool AfterVentilatedLayer(Integer LayerIndex, TObjectCollection* Layers) {
    if (!Layers) return false;
    // The layer itself is not examined, and an index past the end is cut to the list's length.
    const Integer Last = LayerIndex < Layers->Count() ? LayerIndex : Layers->Count();
    for (Integer I = 0; I < Last; ++I) {
        auto* Layer = dynamic_cast<TMatLayer*>(Layers->At(I));
        if (!Layer) continue;
        // A layer may not have looked up its material yet; without this step a ventilated layer
        // would be overlooked.
        if (!Layer->Material()) Layer->ResolveMaterial();
        if (dynamic_cast<TCatMatDWWPItem*>(Layer->Material())) return true;
    }
    return false;
}

// The order of the list is the order in the stream, so a Load and its Store must name the same
// fields in the same sequence.
void ReadDoubles(TObjectStream& S, std::initializer_list<double*> Values) {
    for (double* V : Values) S.ReadDouble(*V);
}

void WriteDoubles(TObjectStream& S, std::initializer_list<double> Values) {
    for (double V : Values) S.WriteDouble(V);
}

}  // namespace

// Handed out by reference: the settings module assigns through it, and air layers read it at every
// calculation, so a change of standard takes effect without touching the items.
Integer& MaterialUNorm() {
    static Integer Norm = unISO6946;
    return Norm;
}

double AirLayerR(Integer Norm, Integer FlowGroup, double D) {
    // Both markers are tested before the tables, since an empty thickness would otherwise be
    // interpolated like a number.
    if (D == EmptyFloat || FlowGroup == EmptyInt) return EmptyFloat;
    const bool Iso = Norm == unISO6946;
    switch (FlowOf(FlowGroup)) {
        case TFlow::Up: return Iso ? Interpolate(IsoD, IsoUp, D) : Interpolate(PnD, PnUp, D);
        case TFlow::Down: return Iso ? Interpolate(IsoD, IsoDown, D) : Interpolate(PnD, PnDown, D);
        case TFlow::Horizontal:
            return Iso ? Interpolate(IsoD, IsoHorizontal, D) : Interpolate(PnD, PnHorizontal, D);
        case TFlow::None: break;
    }
    // No table has a group for it: no value rather than a guess.
    return EmptyFloat;
}

// ---- TCatMatItem0 ----

BEGIN_CLASS(TCatMatItem0, TSDPPicCatItem)
    PROPERTY("Roughness", &TCatMatItem0::GetRoughness, &TCatMatItem0::SetRoughness)
    PROPERTY("AbsS", &TCatMatItem0::GetAbsS, &TCatMatItem0::SetAbsS)
    PROPERTY("AbsT", &TCatMatItem0::GetAbsT, &TCatMatItem0::SetAbsT)
    PROPERTY("Trans", &TCatMatItem0::GetTrans, &TCatMatItem0::SetTrans)
    PROPERTY("TransS", &TCatMatItem0::GetTransS, &TCatMatItem0::SetTransS)
    PROPERTY("Ref", &TCatMatItem0::GetRef, &TCatMatItem0::SetRef)
    PROPERTY("RefFactor", &TCatMatItem0::GetRefFactor, &TCatMatItem0::SetRefFactor)
    PROPERTY("ShadingFactor", &TCatMatItem0::GetShadingFactor, &TCatMatItem0::SetShadingFactor)
    PROPERTY("Ro", &TCatMatItem0::GetRo, &TCatMatItem0::SetRo)
    PROPERTY("CW", &TCatMatItem0::GetCW, &TCatMatItem0::SetCW)
    PROPERTY("CatSymbol", &TCatMatItem0::GetCatSymbol, &TCatMatItem0::SetCatSymbol)
END_CLASS

namespace {

// Address and serial of each item between its constructor and destructor. The map is created on
// first use, so it exists whenever the first item is made.
std::unordered_map<const TCatMatItem0*, uint64_t>& LiveMaterials() {
    static std::unordered_map<const TCatMatItem0*, uint64_t> Items;
    return Items;
}

}  // namespace

TCatMatItem0::TCatMatItem0() {
    static uint64_t LastSerial = 0;
    // Numbering starts at 1, so serial 0 matches no item.
    FSerial = ++LastSerial;
    LiveMaterials()[this] = FSerial;
}

TCatMatItem0::~TCatMatItem0() { LiveMaterials().erase(this); }

// Item is used only as a map key and never dereferenced, so a pointer to a deleted item may be
// passed. If item 7 is deleted and item 8 gets the same address, asking for that address with
// serial 7 answers false.
bool TCatMatItem0::IsLive(const TCatMatItem0* Item, uint64_t Serial) {
    const auto It = LiveMaterials().find(Item);
    return It != LiveMaterials().end() && It->second == Serial;
}

// Classes without a lambda of their own, such as the resistance item and the air layers, keep this
// empty answer.
double TCatMatItem0::GetLambdaByHumCond(Integer) const { return EmptyFloat; }

double TCatMatItem0::GetLayerR(Integer, Integer, Integer, TObjectCollection*, double) const { return EmptyFloat; }

// ---- TCatMatItem ----

BEGIN_CLASS(TCatMatItem, TCatMatItem0)
    PROPERTY("D", &TCatMatItem::GetD, &TCatMatItem::SetD)
END_CLASS

void TCatMatItem::Load(TObjectStream& S) {
    // The base record comes first in the stream; the order of the reads below is the file format
    // and must match Store.
    inherited::Load(S);
    FCatSymbol = S.ReadString();
    S.ReadByte(FRoughness);
    ReadDoubles(S, {&FAbsS, &FAbsT, &FTrans, &FTransS, &FRef, &FRefFactor, &FShadingFactor, &FRo, &FCW, &FD});
}

void TCatMatItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(FCatSymbol);
    S.WriteByte(FRoughness);
    WriteDoubles(S, {FAbsS, FAbsT, FTrans, FTransS, FRef, FRefFactor, FShadingFactor, FRo, FCW, FD});
}

// Each level of the hierarchy copies its own fields and leaves the rest to the inherited call, so
// a new field has to be added here as well as to Load and Store.
void TCatMatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatMatItem> C(Dest);
    inherited::CopyTo(Dest);
    C->FCatSymbol = FCatSymbol;
    C->FRoughness = FRoughness;
    C->FAbsS = FAbsS;
    C->FAbsT = FAbsT;
    C->FTrans = FTrans;
    C->FTransS = FTransS;
    C->FRef = FRef;
    C->FRefFactor = FRefFactor;
    C->FShadingFactor = FShadingFactor;
    C->FRo = FRo;
    C->FCW = FCW;
    C->FD = FD;
    C.Commit();
}

// Call it after the inherited Load16, because it also empties the inherited picture symbol. It
// sets D to 0, which GetThickness treats as an imposed thickness of 0; a class that wants the
// caller's default must set D to EmptyFloat afterwards.
void TCatMatItem::ClearForLayout16() {
    FCatSymbol.clear();
    FPictureSymbol.clear();
    FRoughness = 0;
    FAbsS = FAbsT = FTrans = FTransS = FRef = FRefFactor = FShadingFactor = FRo = FCW = FD = 0;
}

void TCatMatItem::LoadPredefinied16(TObjectStream& S) { SetPredefinied(S.ReadBool()); }

// ---- TCatMatLamItem ----

BEGIN_CLASS(TCatMatLamItem, TCatMatItem)
    PROPERTY("LamSW", &TCatMatLamItem::LamSW, &TCatMatLamItem::SetLamSW)
    PROPERTY("LamW", &TCatMatLamItem::LamW, &TCatMatLamItem::SetLamW)
    PROPERTY("Delta", &TCatMatLamItem::Delta, &TCatMatLamItem::SetDelta)
END_CLASS

void TCatMatLamItem::Load(TObjectStream& S) {
    inherited::Load(S);
    ReadDoubles(S, {&FLamSW, &FLamW, &FDelta});
}

void TCatMatLamItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    ClearForLayout16();
    FLamSW = FLamW = FDelta = 0;
    // This takes the flag byte that precedes the Real48 values, so it has to stay ahead of them.
    LoadPredefinied16(S);
    S.ReadReal48(FLamSW);
    S.ReadReal48(FLamW);
    S.ReadReal48(FRo);
    S.ReadReal48(FDelta);
    // The value is dropped, but its two bytes must be consumed to leave the stream at the end of
    // the record.
    S.ReadSmallInt();
    // This layout holds no thickness. Empty makes GetThickness return the caller's default, where
    // the 0 left by ClearForLayout16 would be taken as the thickness.
    FD = EmptyFloat;
}

void TCatMatLamItem::Store(TObjectStream& S) {
    inherited::Store(S);
    WriteDoubles(S, {FLamSW, FLamW, FDelta});
}

// Mirrors Load16 field by field. Real48 has a shorter mantissa than double, so values may come
// back slightly rounded, and D and the surface properties are not written here.
void TCatMatLamItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteBoolean(Predefinied());
    S.WriteReal48(FLamSW);
    S.WriteReal48(FLamW);
    S.WriteReal48(FRo);
    S.WriteReal48(FDelta);
    // Fills the Int16 that Load16 skips.
    S.WriteSmallInt(0);
}

void TCatMatLamItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatMatLamItem> C(Dest);
    inherited::CopyTo(Dest);
    C->FLamSW = FLamSW;
    C->FLamW = FLamW;
    C->FDelta = FDelta;
    C.Commit();
}

double TCatMatLamItem::GetLambdaByHumCond(Integer HumCond) const {
    switch (HumCond) {
        case hcModeratelyHumid: return FLamSW;
        case hcHumid: return FLamW;
        default: return EmptyFloat;
    }
}

// Thickness over lambda: 0.25 m at lambda 0.5 gives 0.5. Missing data is checked before the
// ventilation rule, so a layer without a usable lambda stays empty even behind a well ventilated
// air layer.
double TCatMatLamItem::GetLayerR(Integer, Integer HumCond, Integer LayerIndex, TObjectCollection* Layers,
                                 double D) const {
    if (D == EmptyFloat || HumCond == EmptyInt) return EmptyFloat;
    const double Lambda = GetLambdaByHumCond(HumCond);
    // No usable lambda gives no resistance rather than a division by it.
    if (Lambda == EmptyFloat || Lambda <= 0) return EmptyFloat;
    return AfterVentilatedLayer(LayerIndex, Layers) ? VentilatedLayerR : D / Lambda;
}

// ---- TCatMatRItem ----

BEGIN_CLASS(TCatMatRItem, TCatMatItem)
    PROPERTY("RSW", &TCatMatRItem::RSW, &TCatMatRItem::SetRSW)
    PROPERTY("RW", &TCatMatRItem::RW, &TCatMatRItem::SetRW)
    PROPERTY("RPary", &TCatMatRItem::RPary, &TCatMatRItem::SetRPary)
END_CLASS

void TCatMatRItem::Load(TObjectStream& S) {
    inherited::Load(S);
    ReadDoubles(S, {&FRSW, &FRW, &FRPary});
}

void TCatMatRItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    ClearForLayout16();
    FRSW = FRW = FRPary = 0;
    LoadPredefinied16(S);
    S.ReadReal48(FRSW);
    S.ReadReal48(FRW);
    S.ReadReal48(FRPary);
    // Skips the trailing Int16, as in the lambda item. D stays 0 here.
    S.ReadSmallInt();
}

void TCatMatRItem::Store(TObjectStream& S) {
    inherited::Store(S);
    WriteDoubles(S, {FRSW, FRW, FRPary});
}

void TCatMatRItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteBoolean(Predefinied());
    S.WriteReal48(FRSW);
    S.WriteReal48(FRW);
    S.WriteReal48(FRPary);
    S.WriteSmallInt(0);
}

void TCatMatRItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatMatRItem> C(Dest);
    inherited::CopyTo(Dest);
    C->FRSW = FRSW;
    C->FRW = FRW;
    C->FRPary = FRPary;
    C.Commit();
}

// The thickness is ignored, because the stored resistance applies to the layer as a whole. RPary
// takes no part in this result.
double TCatMatRItem::GetLayerR(Integer, Integer HumCond, Integer LayerIndex, TObjectCollection* Layers,
                               double) const {
    double R;
    switch (HumCond) {
        case hcModeratelyHumid: R = FRSW; break;
        case hcHumid: R = FRW; break;
        default: return EmptyFloat;
    }
    if (R == EmptyFloat) return EmptyFloat;
    return AfterVentilatedLayer(LayerIndex, Layers) ? VentilatedLayerR : R;
}

// ---- air layers ----

IMPLEMENT_CLASS(TCatMatWPItem, TCatMatItem0)

TCatMatWPItem::TCatMatWPItem() { SetTyp(1); }

void TCatMatWPItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // The type follows from the class and replaces whatever the record held. The virtual call
    // works here, whereas in a base constructor it would answer 1 for the derived classes too,
    // which is why each constructor sets its own number.
    SetTyp(AirLayerTyp());
}

void TCatMatWPItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    SetTyp(AirLayerTyp());
}

void TCatMatWPItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatMatWPItem> C(Dest);
    inherited::CopyTo(Dest);
    C.Commit();
}

// Humidity and neighbouring layers do not matter here; the standard is the one in force at the
// moment of the call.
double TCatMatWPItem::GetLayerR(Integer FlowGroup, Integer, Integer, TObjectCollection*, double D) const {
    return AirLayerR(MaterialUNorm(), FlowGroup, D);
}

IMPLEMENT_CLASS(TCatMatSWWPItem, TCatMatWPItem)

TCatMatSWWPItem::TCatMatSWWPItem() { SetTyp(2); }

void TCatMatSWWPItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatMatSWWPItem> C(Dest);
    inherited::CopyTo(Dest);
    C.Commit();
}

// Example for ISO, horizontal flow and 0.025 m: the table gives 0.18, so the result is 0.09. If
// the layers after it add up to 0.2, the result is 0.15 instead; a sum of exactly 0.15 still
// leaves 0.09.
double TCatMatSWWPItem::GetLayerR(Integer FlowGroup, Integer HumCond, Integer LayerIndex,
                                  TObjectCollection* Layers, double D) const {
    const double Table = inherited::GetLayerR(FlowGroup, HumCond, LayerIndex, Layers, D);
    if (Table == EmptyFloat) return EmptyFloat;
    double R = Table / 2;
    // A slightly ventilated layer after this one sums the layers after it in turn; a list that holds a
    // layer twice would make that endless, so the nesting stops at the list's length.
    static thread_local Integer Depth = 0;
    // Tested before the counter goes up, so this exit leaves it unchanged. With three layers,
    // depths 0 to 3 are worked out and the next nested call answers empty.
    if (Layers && Depth > Layers->Count()) return EmptyFloat;
    // The destructor lowers the counter on every way out, including an exception; a counter left
    // raised would make later calculations on this thread stop too early.
    struct TDepth {
        TDepth() { ++Depth; }
        ~TDepth() { --Depth; }
    } Nesting;
    if (Layers) {
        double After = 0;
        for (Integer I = LayerIndex + 1; I < Layers->Count(); ++I) {
            auto* Layer = dynamic_cast<TMatLayer*>(Layers->At(I));
            if (!Layer || Layer->IsEmpty()) continue;
            const double LayerR = Layer->R();
            // A layer without a known resistance adds nothing, so the EmptyFloat marker never
            // enters the sum.
            if (LayerR != EmptyFloat) After += LayerR;
        }
        if (After > 0.15) R = 0.15;
    }
    return R;
}

IMPLEMENT_CLASS(TCatMatDWWPItem, TCatMatWPItem)

TCatMatDWWPItem::TCatMatDWWPItem() { SetTyp(3); }

void TCatMatDWWPItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatMatDWWPItem> C(Dest);
    inherited::CopyTo(Dest);
    C.Commit();
}

// Answers the same small value for any thickness, flow or standard, even when the thickness is
// empty.
double TCatMatDWWPItem::GetLayerR(Integer, Integer, Integer, TObjectCollection*, double) const {
    return VentilatedLayerR;
}

void InitializeMaterials() {
    StartModule("materials", [] {
        // The catalogue engine starts before the material classes are registered. TCatMatItem0 and
        // TCatMatItem are left out below because they declare no registration code; stored items
        // are of the concrete classes.
        InitializeCatalog();
        RegisterStreamClass<TCatMatLamItem>();
        RegisterStreamClass<TCatMatRItem>();
        RegisterStreamClass<TCatMatWPItem>();
        RegisterStreamClass<TCatMatSWWPItem>();
        RegisterStreamClass<TCatMatDWWPItem>();
        RegisterStreamClass<TMatLayer>();
        InitializeProducers();
        RegisterStringTable(QStringLiteral(":/catalogs/materials/Materials.str"));
        RegisterClasses({TDM_CatMat::StaticClass(), TDM_CatMatLam::StaticClass(), TDM_CatMatR::StaticClass(),
                         TF_CatMatLamItem::StaticClass(), TF_CatMatRItem::StaticClass()});
    });
}
