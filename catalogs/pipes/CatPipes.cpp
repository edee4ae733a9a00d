/*
 * Implements a pipe catalogue item: its size rows, the four catalogues embedded in it, the water
 * flow calculations and two record layouts. The pipe owns its rows and embedded catalogues, and
 * both point back to it, a row through Owner and a catalogue through OwnerItem. Calculations
 * address a size by row index: the inner diameter leads to a velocity, then a friction factor, a
 * pressure gradient and a loss, and a missing input comes back as EmptyFloat. Load and Store, like
 * Load16 and Store16, must go through the same fields in the same order. Loading does not fill the
 * fitting pointers, the bend flags or DnCollarIndex; ResolveLinks does that afterwards.
 */
#include "CatPipes.h"

#include "catalog/Cat.h"
#include "catalogs/common/WaterProperties.h"
#include "catalogs/valves/DztRows.h"
#include "objects/ObjStream.h"
#include "objects/tools/FileTools.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
const QChar Times = QChar(0x00D7);  // '×', byte 0xD7 of the files' code page

// Also takes NaN and infinities as missing, which a plain comparison with EmptyFloat would let
// through into the formulas.
bool Empty(double V) { return V == EmptyFloat || !std::isfinite(V); }

// EmptyFloat has to bypass the scaling: multiplied by 1000 it would no longer compare equal to the
// empty code. 0.02 m gives 20 mm.
double ToMm(double V) { return V == EmptyFloat ? EmptyFloat : V * 1000; }
double FromMm(double V) { return V == EmptyFloat ? EmptyFloat : V / 1000; }

// Legacy 16-bit small integers with their own empty codes.
Byte ReadDngInd16(TObjectStream& S) {
    // Anything outside 0..254 becomes 255, the row's own empty index, so 254 stays 254 while
    // -32768 and 300 both give 255.
    const SmallInt V = S.ReadSmallInt();
    return V >= 0 && V < 255 ? Byte(V) : 255;
}
// 255 goes out as -32768, which ReadDngInd16 turns back into 255.
void WriteDngInd16(TObjectStream& S, Byte V) { S.WriteSmallInt(V == 255 ? SmallInt(-32768) : SmallInt(V)); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TPipeDnItem

BEGIN_CLASS(TPipeDnItem, TStreamableObject)
    PROPERTY("Symbol", &TPipeDnItem::Symbol, &TPipeDnItem::SetSymbol)
    PROPERTY("CatSymbol", &TPipeDnItem::CatSymbol, &TPipeDnItem::SetCatSymbol)
    PROPERTY("DngInd", &TPipeDnItem::DngIndex, &TPipeDnItem::SetDngIndex)
    PROPERTY("Dnom", &TPipeDnItem::Dnom, &TPipeDnItem::Dnom)
    PROPERTY("Doutmm", &TPipeDnItem::Doutmm, &TPipeDnItem::SetDoutmm)
    PROPERTY("Dinsmm", &TPipeDnItem::Dinsmm, &TPipeDnItem::SetDinsmm)
    PROPERTY("Price", &TPipeDnItem::Price, &TPipeDnItem::Price)
    PROPERTY("WminCH", &TPipeDnItem::WminCH, &TPipeDnItem::WminCH)
    PROPERTY("WminH2O", &TPipeDnItem::WminH2O, &TPipeDnItem::WminH2O)
    PROPERTY("WminCyr", &TPipeDnItem::WminCyr, &TPipeDnItem::WminCyr)
    PROPERTY("WmaxCH", &TPipeDnItem::WmaxCH, &TPipeDnItem::WmaxCH)
    PROPERTY("WmaxH2O", &TPipeDnItem::WmaxH2O, &TPipeDnItem::WmaxH2O)
    PROPERTY("WmaxCyr", &TPipeDnItem::WmaxCyr, &TPipeDnItem::WmaxCyr)
    PROPERTY("WmaxH2ODIN", &TPipeDnItem::WmaxH2ODIN, &TPipeDnItem::WmaxH2ODIN)
    PROPERTY("RmaxH2O", &TPipeDnItem::RmaxH2O, &TPipeDnItem::RmaxH2O)
    PROPERTY("RmaxCyr", &TPipeDnItem::RmaxCyr, &TPipeDnItem::RmaxCyr)
    PROPERTY("LRollMax", &TPipeDnItem::LRollMax, &TPipeDnItem::LRollMax)
    PROPERTY("LBarMax", &TPipeDnItem::LBarMax, &TPipeDnItem::LBarMax)
    PROPERTY_READONLY("CapacityL", &TPipeDnItem::CapacityL)
    PROPERTY_READONLY("Weight", &TPipeDnItem::Weight)
    PROPERTY("NeedOrder", &TPipeDnItem::NeedOrder, &TPipeDnItem::SetNeedOrder)
    PROPERTY("Removed", &TPipeDnItem::Removed, &TPipeDnItem::SetRemoved)
    PROPERTY("NotRecommend", &TPipeDnItem::NotRecommend, &TPipeDnItem::SetNotRecommend)
END_CLASS

double TPipeDnItem::Doutmm() const { return ToMm(Dout); }
void TPipeDnItem::SetDoutmm(double Value) { Dout = FromMm(Value); }
double TPipeDnItem::Dinsmm() const { return ToMm(Dins); }
void TPipeDnItem::SetDinsmm(double Value) { Dins = FromMm(Value); }

// The area of the bore, which is also the volume in m³ held by one metre of pipe: 0.016 m gives
// about 0.000201.
double TPipeDnItem::Capacity() const { return Dins == EmptyFloat ? EmptyFloat : Pi * Dins * Dins / 4; }

double TPipeDnItem::CapacityL() const {
    const double C = Capacity();
    return C == EmptyFloat ? EmptyFloat : C * 1000;
}

// Wall cross-section times the owner's Ro, so per metre of pipe. Dout 0.02, Dins 0.016 and Ro 1000
// give Pi * 0.000144 / 4 * 1000, about 0.113. A row that is not yet in a pipe has no Owner and so
// no weight.
double TPipeDnItem::Weight() const {
    if (!Owner || Dins == EmptyFloat || Dout == EmptyFloat || Owner->Ro == EmptyInt) return EmptyFloat;
    return Pi * (Dout * Dout - Dins * Dins) / 4 * Owner->Ro;
}

void TPipeDnItem::Load(TObjectStream& S) {
    SetSymbol(S.ReadString());
    SetCatSymbol(S.ReadString());
    DngInd = S.ReadByte();
    Dnom = S.ReadInteger();
    // The order of this list is the record's order and must stay the same as in Store.
    for (double* V : {&Dout, &Dins, &Price, &WminCH, &WminH2O, &WmaxCH, &WmaxH2O, &WmaxH2ODIN, &LRollMax, &LBarMax})
        *V = S.ReadDouble();
    // The flags travel as a signed 16-bit number; the casts here and in Store keep the bit pattern
    // even when the top bit is set.
    Flags = Word(S.ReadSmallInt());
    // The record does not hold these four limits, so each load sets them to fixed values, whatever
    // the row had before.
    WminCyr = 0.2;
    WmaxCyr = 1.0;
    RmaxH2O = 3500;
    RmaxCyr = 150;
}

void TPipeDnItem::Store(TObjectStream& S) {
    S.WriteString(FSymbol);
    S.WriteString(FCatSymbol);
    S.WriteByte(DngInd);
    S.WriteInteger(Dnom);
    for (double V : {Dout, Dins, Price, WminCH, WminH2O, WmaxCH, WmaxH2O, WmaxH2ODIN, LRollMax, LBarMax})
        S.WriteDouble(V);
    S.WriteSmallInt(SmallInt(Flags));
}

// Looks only at stored fields. The four limits that Load fills with fixed values are left out,
// otherwise a blank row would stop being empty just by being loaded. A 0 in one of the doubles
// counts as data, since only EmptyFloat means missing.
bool TPipeDnItem::IsEmpty() const {
    if (!FSymbol.isEmpty() || !FCatSymbol.isEmpty() || DngInd != 255 || Dnom != EmptyInt || Flags != 0) return false;
    for (double V : {Dout, Dins, Price, WminCH, WminH2O, WmaxCH, WmaxH2O, WmaxH2ODIN, LRollMax, LBarMax})
        if (V != EmptyFloat) return false;
    return true;
}

// Owner is not set here; when a whole pipe is copied, InsertDnRow points the new row at the new
// pipe.
void TPipeDnItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TPipeDnItem> D(Dest);
    inherited::CopyTo(Dest);
    // The limits that are not stored start at 0 in a copy, as in a new row.
    D->FSymbol = FSymbol;
    D->FCatSymbol = FCatSymbol;
    D->DngInd = DngInd;
    D->Dnom = Dnom;
    D->Dout = Dout;
    D->Dins = Dins;
    D->Price = Price;
    D->WminCH = WminCH;
    D->WminH2O = WminH2O;
    D->WmaxCH = WmaxCH;
    D->WmaxH2O = WmaxH2O;
    D->WmaxH2ODIN = WmaxH2ODIN;
    D->LRollMax = LRollMax;
    D->LBarMax = LBarMax;
    D->Flags = Flags;
    D->WminCyr = D->WmaxCyr = 0;
    D->RmaxH2O = D->RmaxCyr = 0;
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// Friction

double FrictionBridge(double Rn) {
    // A cubic in Rn that PipeFrictionAtRn uses as the lower end of the transition range. At 2300
    // it gives about 0.0279, close to the laminar 64 / 2300 = 0.0278, so the curve has almost no
    // step there.
    return 0.27114857008 - 0.00024625733716 * Rn + 7.9979928298e-8 * Rn * Rn - 8.2172627165e-12 * Rn * Rn * Rn;
}

// Solves the Colebrook-White equation by repeated substitution. Eps is the relative roughness,
// that is roughness divided by diameter, not a length.
double ColebrookLambda(double Rn, double Eps) {
    // The comparisons are written negated so that NaN is refused too, as a comparison with NaN is
    // false.
    if (!(Rn > 0) || !std::isfinite(Rn) || !(Eps >= 0) || !std::isfinite(Eps)) return EmptyFloat;
    // An explicit approximation gives the starting value and keeps the loop short. For Rn 100000
    // and Eps 0 it yields about 0.0174, and the steps below then give 0.0181, 0.0180 and 0.0180.
    const double X0 = -2 * std::log10(6.1 * std::pow(Rn, -0.915) + 0.268 * Eps);
    double Lambda = 1 / (X0 * X0);
    // The iteration converges in a few steps for the turbulent range; the cap only keeps arguments far
    // outside it from running on.
    for (int Step = 0; Step < 100 && std::isfinite(Lambda) && Lambda > 0; ++Step) {
        const double X = -2 * std::log10(2.51 / (Rn * std::sqrt(Lambda)) + Eps / 3.72);
        const double Next = 1 / (X * X);
        // Stops once a step changes the factor by less than 0.1 percent of its new value.
        const bool Done = std::fabs(Next - Lambda) / Next < 0.001;
        Lambda = Next;
        if (Done) break;
    }
    // A run that reaches the step cap still returns its last value if that is finite and positive.
    return std::isfinite(Lambda) && Lambda > 0 ? Lambda : EmptyFloat;
}

// Chooses the formula by Reynolds number: laminar up to 2300, Colebrook above 4000 and a blend of
// two curves between them.
double PipeFrictionAtRn(double Rn, double Eps) {
    if (Rn == EmptyFloat || !std::isfinite(Rn) || Rn < 0) return EmptyFloat;
    // Standing water would otherwise divide by zero in the laminar formula.
    if (Rn == 0) return 0;
    // Laminar flow does not depend on roughness, so Eps is not even checked here. Rn 2000 gives
    // 0.032.
    if (Rn <= 2300) return 64 / Rn;
    // Both remaining ranges need this value, so an invalid Eps makes the result empty from 2300
    // upwards.
    const double C = ColebrookLambda(Rn, Eps);
    if (C == EmptyFloat) return EmptyFloat;
    if (Rn > 4000) return C;
    const double A = FrictionBridge(Rn);
    // 2890000 is 1700 squared, the width of the range 2300..4000, so the weight of C runs from 0
    // to 1. At Rn 3150 it is 850² / 2890000 = 0.25. At 4000 the result equals C, which joins the
    // branch above without a step.
    return A + ((Rn - 2300) * (Rn - 2300) / 2890000) * (C - A);
}

// ---------------------------------------------------------------------------------------------------------
// TCatPipeItem

BEGIN_CLASS(TCatPipeItem, TSDPPicCatItem)
    PROPERTY("Family", &TCatPipeItem::Family, &TCatPipeItem::SetFamily)
    PROPERTY("Material", &TCatPipeItem::Material, &TCatPipeItem::SetMaterial)
    PROPERTY("TRmax", &TCatPipeItem::TRmax, &TCatPipeItem::TRmax)
    PROPERTY("Tmax", &TCatPipeItem::Tmax, &TCatPipeItem::Tmax)
    PROPERTY("TRmin", &TCatPipeItem::TRmin, &TCatPipeItem::TRmin)
    PROPERTY("Tmin", &TCatPipeItem::Tmin, &TCatPipeItem::Tmin)
    PROPERTY("PRmax", &TCatPipeItem::PRmax, &TCatPipeItem::PRmax)
    PROPERTY("Pmax", &TCatPipeItem::Pmax, &TCatPipeItem::Pmax)
    PROPERTY("Alfa", &TCatPipeItem::AlFa, &TCatPipeItem::AlFa)
    PROPERTY("C1V", &TCatPipeItem::C1V, &TCatPipeItem::C1V)
    PROPERTY("C2V", &TCatPipeItem::C2V, &TCatPipeItem::C2V)
    PROPERTY("MV", &TCatPipeItem::MV, &TCatPipeItem::MV)
    PROPERTY("C1H", &TCatPipeItem::C1H, &TCatPipeItem::C1H)
    PROPERTY("C2H", &TCatPipeItem::C2H, &TCatPipeItem::C2H)
    PROPERTY("MH", &TCatPipeItem::MH, &TCatPipeItem::MH)
    PROPERTY("Kmm", &TCatPipeItem::Kmm, &TCatPipeItem::SetKmm)
    PROPERTY("Ro", &TCatPipeItem::Ro, &TCatPipeItem::Ro)
    PROPERTY("Lambda", &TCatPipeItem::Lambda, &TCatPipeItem::Lambda)
    PROPERTY("BetaConn", &TCatPipeItem::BetaConn, &TCatPipeItem::BetaConn)
    PROPERTY("PipesConn", &TCatPipeItem::PipesConn, &TCatPipeItem::PipesConn)
    PROPERTY("AccessConn", &TCatPipeItem::AccessConn, &TCatPipeItem::AccessConn)
    PROPERTY("DnCollarMin", &TCatPipeItem::DnCollarMin, &TCatPipeItem::DnCollarMin)
    PROPERTY("CHInst", &TCatPipeItem::CHInst, &TCatPipeItem::SetCHInst)
    PROPERTY("H2OCWInst", &TCatPipeItem::H2OCWInst, &TCatPipeItem::SetH2OCWInst)
    PROPERTY("H2OHWInst", &TCatPipeItem::H2OHWInst, &TCatPipeItem::SetH2OHWInst)
    PROPERTY("FloorInst", &TCatPipeItem::FloorInst, &TCatPipeItem::SetFloorInst)
    PROPERTY("GlicolEtyl", &TCatPipeItem::GlicolEtyl, &TCatPipeItem::SetGlicolEtyl)
    PROPERTY("GlicolPop", &TCatPipeItem::GlicolPop, &TCatPipeItem::SetGlicolPop)
    PROPERTY("HasConnData", &TCatPipeItem::HasConnData, &TCatPipeItem::SetHasConnData)
    PROPERTY("G_DN_DW", &TCatPipeItem::G_DN_DW, &TCatPipeItem::SetG_DN_DW)
END_CLASS

TCatPipeItem::TCatPipeItem()
    : FDnItems(new TObjectCollection(2)), FDztCat(new TCat(nullptr)), FFittCat(new TCat(nullptr)),
      FConnCat(new TCat(nullptr)), FSetsCat(new TCat(nullptr)) {
    for (TCat* C : {FDztCat, FFittCat, FConnCat, FSetsCat}) {
        C->SetSorted(false);
        // As an empty catalogue read from a record: so that a new item writes what it reads back as.
        C->Items()->SetLimit(0);
    }
    SetUpSubCats();
}

// FReducer and FExpander are not deleted separately, because they point at items inside FDztCat.
TCatPipeItem::~TCatPipeItem() {
    delete FDnItems;
    delete FDztCat;
    delete FFittCat;
    delete FConnCat;
    delete FSetsCat;
}

double TCatPipeItem::Kmm() const { return ToMm(k); }
void TCatPipeItem::SetKmm(double Value) { k = FromMm(Value); }

// Returns a reference, so a position outside the table needs a string that outlives the call;
// hence the static one. The table is stored row after row.
const String& TCatPipeItem::ConnSystem(Integer Row, Integer Col) const {
    static const String None;
    if (Row < 0 || Row >= ConnSystemRows || Col < 0 || Col >= ConnSystemCols) return None;
    return FConnSystem[Row * ConnSystemCols + Col];
}

// Writes outside the table are dropped silently.
void TCatPipeItem::SetConnSystem(Integer Row, Integer Col, const String& Value) {
    if (Row < 0 || Row >= ConnSystemRows || Col < 0 || Col >= ConnSystemCols) return;
    FConnSystem[Row * ConnSystemCols + Col] = Value;
}

// Gives the embedded catalogues their caption, id, owner and unsorted state. It is repeated after
// loading and copying, since those steps refill or replace the catalogues. The ids are the ones
// SubCatDocSuffix tells apart.
void TCatPipeItem::SetUpSubCats() {
    const struct {
        TCat* Cat;
        int Caption;
        Byte Id;
    } Subs[] = {{FDztCat, 10527, DztCatId}, {FFittCat, 10525, FittCatId}, {FConnCat, 10526, ConnCatId},
                {FSetsCat, 10528, SetsCatId}};
    for (const auto& Sub : Subs) {
        Sub.Cat->Caption = LoadStr(Sub.Caption);
        Sub.Cat->Id = Sub.Id;
        Sub.Cat->OwnerItem = this;
        Sub.Cat->SetSorted(false);
    }
}

// ---- rows ----

Integer TCatPipeItem::DnCount() const { return FDnItems->Count(); }

// The cast relies on FDnItems holding nothing but TPipeDnItem objects.
TPipeDnItem* TCatPipeItem::DnRow(Integer Index) const {
    return Index >= 0 && Index < FDnItems->Count() ? static_cast<TPipeDnItem*>(FDnItems->At(Index)) : nullptr;
}

// Row must not be null, and it belongs to the pipe from here on. The index is clamped: with 3
// rows, -5 inserts at the front and 10 appends at 3. Owner is set because Weight reads Ro through
// it.
void TCatPipeItem::InsertDnRow(Integer Index, TPipeDnItem* Row) {
    Row->Owner = this;
    FDnItems->AtInsert(std::min(std::max(Index, 0), FDnItems->Count()), Row);
}

// An index outside the rows does nothing. DnCollarIndex is not recomputed here, so it may be out
// of date until the next ResolveLinks.
void TCatPipeItem::DeleteDnRow(Integer Index) {
    if (Index >= 0 && Index < FDnItems->Count()) FDnItems->AtFree(Index);
}

// Unlike DnIndexOf, this has no limit on the row number and does not refuse 0 or EmptyInt as the
// value sought.
bool TCatPipeItem::HasDnom(Integer Dnom) const {
    for (TObject* O : *FDnItems)
        if (static_cast<TPipeDnItem*>(O)->Dnom == Dnom) return true;
    return false;
}

// Returns the first row with this Dnom. 255 means not found, which is why the search ends at row
// 254. 0 and EmptyInt are turned away first, otherwise an empty Dnom would match a row that has
// none.
Byte TCatPipeItem::DnIndexOf(Integer Dnom) const {
    if (Dnom == 0 || Dnom == EmptyInt) return 255;
    for (Integer I = 0; I < FDnItems->Count() && I < 255; ++I)
        if (DnRow(I)->Dnom == Dnom) return Byte(I);
    return 255;
}

Integer TCatPipeItem::DnomAt(Integer Index) const {
    const TPipeDnItem* Row = DnRow(Index);
    return Row ? Row->Dnom : EmptyInt;
}

double TCatPipeItem::DoutAt(Integer Index) const {
    const TPipeDnItem* Row = DnRow(Index);
    return Row ? Row->Dout : EmptyFloat;
}

// The calculations below take their diameter from here, so an index outside the rows reaches them
// as an empty diameter and ends in an empty result.
double TCatPipeItem::DinsAt(Integer Index) const {
    const TPipeDnItem* Row = DnRow(Index);
    return Row ? Row->Dins : EmptyFloat;
}

// Gives the Dnom alone, or for plastic and copper pipes with WithWall set the Dnom followed by the
// wall thickness. S is cleared first, so a missing row or Dnom leaves it empty.
void TCatPipeItem::GetDnText(Integer Index, bool WithWall, String& S) const {
    S.clear();
    const TPipeDnItem* Row = DnRow(Index);
    if (!Row) return;
    const Integer Typ = GetTypProp();
    if (!WithWall || (Typ != PipeTypPlastic && Typ != PipeTypCopper)) {
        if (Row->Dnom != EmptyInt) S = String::number(Row->Dnom);
        return;
    }
    if (Row->Dnom == EmptyInt) return;
    S = String::number(Row->Dnom);
    // With ppG_DN_DW set, the Dnom itself is taken as the outer diameter in millimetres and Dout
    // is ignored.
    const double Outer = PipeFlag(ppG_DN_DW) ? Row->Dnom / 1000.0 : Row->Dout;
    // Without both diameters the wall is unknown: the DN alone (not a wall made of empty values).
    if (Outer == EmptyFloat || Row->Dins == EmptyFloat) return;
    // Half the difference in metres times 10000 is the wall in tenths of a millimetre; it is
    // rounded there and divided by 10. Outer 0.02 and Dins 0.0144 give 28, so 2.8 mm.
    const double Wall = std::round((Outer - Row->Dins) / 2 * 10000) / 10;
    String W;
    FloatToStrShort(W, Wall);
    S += Times + W;
}

// ---- embedded catalogues ----

bool TCatPipeItem::FindInDztCat(const String& Symbol, TCatItem*& Item) const {
    Item = FDztCat->FindBySymbol(Symbol);
    return Item != nullptr;
}

// An id other than the four embedded ones gives an empty suffix.
String SubCatDocSuffix(Byte CatId) {
    const QChar Bar = QChar(0x00A6);  // '¦', byte 0xA6 of the files' code page
    switch (CatId) {
        case DztCatId: return String(Bar) + QLatin1Char('D');
        case FittCatId: return String(Bar) + QLatin1Char('F');
        case ConnCatId: return String(Bar) + QLatin1Char('C');
        case SetsCatId: return String(Bar) + QLatin1Char('S');
        default: return String();
    }
}

// Looks up fixed symbols in FDztCat; they are data keys and must match the catalogue's spelling
// exactly. The two pointers refer to items inside FDztCat, so this has to run again whenever that
// catalogue is refilled or replaced.
void TCatPipeItem::FindFittings() {
    FReducer = FDztCat->FindBySymbol(QStringLiteral("REDUKCJA"));
    FExpander = FDztCat->FindBySymbol(QStringLiteral("ROZSZERZENIE"));
    HasCZWP = FDztCat->FindBySymbol(QStringLiteral("CZWP")) != nullptr;
    HasLuk45 = FDztCat->FindBySymbol(QStringLiteral("ŁUK45")) != nullptr;
    HasLuk90 = FDztCat->FindBySymbol(QStringLiteral("ŁUK90")) != nullptr;
    HasKolano45 = FDztCat->FindBySymbol(QStringLiteral("KOLANO45")) != nullptr;
    HasKolano90 = FDztCat->FindBySymbol(QStringLiteral("KOLANO90")) != nullptr;
    HasKolanoCu = FDztCat->FindBySymbol(QStringLiteral("KOLANO CU")) != nullptr;
}

// Returns a reference so that other code can install a window function. The local static is
// created on first use, so it can be assigned during start-up regardless of initialisation order.
TPipeInfoWindow& PipeInfoWindow() {
    static TPipeInfoWindow Window;
    return Window;
}

// An installed window gets the first chance; if there is none or it returns false, the inherited
// dialog is used.
void TCatPipeItem::ShowInfo(TComponent* Owner) {
    if (!PipeInfoWindow() || !PipeInfoWindow()(Owner, this)) inherited::ShowInfo(Owner);
}

void TCatPipeItem::ResolveLinks(TCustomCat* Cat) {
    inherited::ResolveLinks(Cat);
    for (TCat* Sub : {FDztCat, FFittCat, FConnCat, FSetsCat}) {
        // Cat may be null; the embedded catalogues then keep the display mode they have.
        if (Cat) Sub->SetDisplayMode(Cat->DisplayMode());
        Sub->OwnerItem = this;
        Sub->ResolveLinks();
    }
    FindFittings();
    // Turns the stored DnCollarMin into a row index, 255 when it is empty or no such row exists.
    DnCollarIndex = DnIndexOf(DnCollarMin);
}

// ---- hydraulics ----

double TCatPipeItem::FrictionFactor(Integer Index, double w, double t, double K) const {
    const double D = DinsAt(Index);
    if (Empty(w) || w < 0 || Empty(t) || Empty(D) || !(D > 0)) return EmptyFloat;
    // The Reynolds number and the relative roughness take the full inner diameter.
    const double Rn = w * D / WaterViscosity(t);
    if (Rn == 0) return 0;
    // Laminar flow is answered before K is checked, so a missing roughness matters only above
    // 2300. At 0.1 m/s, 0.016 m and a viscosity of 1e-6 m²/s, Rn is 1600 and the factor 0.04.
    if (Rn <= 2300) return PipeFrictionAtRn(Rn, 0);
    if (Empty(K)) return EmptyFloat;
    // K is a length in metres like D; the quotient is the relative roughness ColebrookLambda
    // expects.
    return PipeFrictionAtRn(Rn, K / D);
}

// V is a flow in m³/s, and s is a thickness taken off the bore on both sides. No flow gives 0 even
// when the diameter is unknown.
double TCatPipeItem::Velocity(Integer Index, double V, double s) const {
    if (Empty(V)) return EmptyFloat;
    if (V == 0) return 0;
    const double D = DinsAt(Index);
    if (Empty(D) || Empty(s)) return EmptyFloat;
    const double d = D - 2 * s;
    // Refuses an s that fills the bore, which would otherwise divide by zero or square a negative
    // diameter into a plausible speed.
    if (!(d > 0)) return EmptyFloat;
    // 0.0001 m³/s through 0.016 m gives about 0.5 m/s.
    return 4 * V / (Pi * d * d);
}

// Zero flow is answered first, so it gives 0 even without a temperature. Otherwise 0.5 m/s at a
// density of 998 kg/m³ gives about 125 Pa.
double TCatPipeItem::DynPressure(Integer Index, double V, double t, double s) const {
    if (V == 0) return 0;
    const double w = Velocity(Index, V, s);
    if (w == EmptyFloat || Empty(t)) return EmptyFloat;
    return w * w * WaterDensity(t) / 2;
}

double TCatPipeItem::PressureGradient(Integer Index, double V, double t, double K, double s) const {
    if (V == 0) return 0;
    const double w = Velocity(Index, V, s);
    if (w == EmptyFloat || Empty(BetaConn)) return EmptyFloat;
    const double Lambda = FrictionFactor(Index, w, t, K);
    const double Pd = DynPressure(Index, V, t, s);
    if (Lambda == EmptyFloat || Pd == EmptyFloat) return EmptyFloat;
    // Pressure drop in Pa per metre, with BetaConn as a plain multiplier: 1.1 adds 10 percent. The
    // divisor is above 0 here, because Velocity has already refused any other bore. Lambda 0.03,
    // BetaConn 1, 0.016 m and 125 Pa give about 234 Pa/m.
    return Lambda * BetaConn / (DinsAt(Index) - 2 * s) * Pd;
}

// Adds the loss from Kv and, when a length is given, the friction loss along it. The result is in
// Pa.
double TCatPipeItem::PressureLoss(Integer Index, double V, double t, double L, double Kv, double K, double s) const {
    if (V == 0) return 0;
    // Without a Kv (or with none above 0) there is no loss to give, not 1e5 (Q / -1e17)^2, about 0.
    if (Empty(V) || Empty(Kv) || !(Kv > 0)) return EmptyFloat;
    // Kv is the flow in m³/h at a drop of 1 bar, hence the 3600 here and the 100000 Pa below.
    // 0.0001 m³/s with Kv 0.72 gives Q 0.5 and 25000 Pa.
    const double Q = 3600 * V / Kv;
    double Dp = 100000 * Q * Q;
    // An empty, zero or negative length leaves the Kv loss alone. With a length, a gradient that
    // cannot be computed empties the whole result rather than returning a partial loss.
    if (L != EmptyFloat && L > 0) {
        const double R = PressureGradient(Index, V, t, K, s);
        if (R == EmptyFloat) return EmptyFloat;
        Dp += L * R;
    }
    return Dp;
}

double TCatPipeItem::ZetaFromKv(Integer Index, double Kv) const {
    const double D = DinsAt(Index);
    if (Empty(Kv) || Kv == 0 || D == EmptyFloat) return EmptyFloat;
    // 1000000 stands for no resistance, matching what KvFromZeta returns for a zeta of 0, so the
    // pair converts back and forth.
    if (Kv >= 1000000) return 0;
    // Needed because squaring below would hide the sign of a negative Kv.
    if (Kv < 0) return EmptyFloat;
    // The inverse of KvFromZeta: the constant is the square of 39985.94644.
    return D * D * D * D * 1598875913.0 / (Kv * Kv);
}

double TCatPipeItem::KvFromZeta(Integer Index, double Zeta) const {
    const double D = DinsAt(Index);
    if (Empty(Zeta) || D == EmptyFloat || Zeta < 0) return EmptyFloat;
    if (Zeta == 0) return 1000000;
    // For a diameter of 0.016 m, zeta 1 gives a Kv of about 10.24 and zeta 4 half of that, 5.12.
    return D * D * 39985.94644 / std::sqrt(Zeta);
}

// ---- layouts ----

void TCatPipeItem::Load(TObjectStream& S) {
    inherited::Load(S);
    SetFamily(S.ReadString());
    SetMaterial(S.ReadString());
    for (Integer* V : {&TRmax, &Tmax, &TRmin, &Tmin}) *V = S.ReadInteger();
    for (double* V : {&PRmax, &Pmax, &AlFa, &C1V, &C2V, &MV, &C1H, &C2H, &MH, &k}) *V = S.ReadDouble();
    Ro = S.ReadInteger();
    Lambda = S.ReadDouble();
    BetaConn = S.ReadDouble();
    PipesConn = S.ReadInteger();
    AccessConn = S.ReadInteger();
    DnCollarMin = S.ReadInteger();
    PipeFlags = Word(S.ReadSmallInt());
    DnSet = S.ReadInteger();
    FDnItems->FreeAll();
    const Integer Count = ReadRowCount(S, PipeDnRowSizeA);
    // These rows do not pass through InsertDnRow, so the lambda sets Owner itself; without it
    // Weight would stay empty.
    LoadRows(S, FDnItems, Count, [this] {
        auto* Row = new TPipeDnItem;
        Row->Owner = this;
        return Row;
    });
    for (String& T : FConnSystem) T = S.StrRead();
    // The embedded catalogues come in the order Store writes them, which differs from the order
    // used elsewhere in this class.
    FSetsCat->Load(S);
    FConnCat->Load(S);
    FFittCat->Load(S);
    FDztCat->Load(S);
    SetUpSubCats();
}

void TCatPipeItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(FFamily);
    S.WriteString(FMaterial);
    for (Integer V : {TRmax, Tmax, TRmin, Tmin}) S.WriteInteger(V);
    for (double V : {PRmax, Pmax, AlFa, C1V, C2V, MV, C1H, C2H, MH, k}) S.WriteDouble(V);
    S.WriteInteger(Ro);
    S.WriteDouble(Lambda);
    S.WriteDouble(BetaConn);
    S.WriteInteger(PipesConn);
    S.WriteInteger(AccessConn);
    S.WriteInteger(DnCollarMin);
    S.WriteSmallInt(SmallInt(PipeFlags));
    S.WriteInteger(DnSet);
    // The rows must stay between DnSet and the connection texts, where Load expects them.
    StoreRows(S, FDnItems);
    for (const String& T : FConnSystem) S.WritePChar(T);
    FSetsCat->WriteItems(S);
    FConnCat->WriteItems(S);
    FFittCat->WriteItems(S);
    FDztCat->WriteItems(S);
}

void TCatPipeItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    k = S.ReadReal48();
    Ro = S.ReadSmallIntEmpty();
    Lambda = S.ReadReal48();
    BetaConn = S.ReadReal48();
    DnSet = S.ReadInteger();
    for (double* V : {&C1V, &C2V, &MV, &C1H, &C2H, &MH}) *V = S.ReadReal48();
    // Read as an unsigned word so that only 0xFFFF means empty; a stored 0x9C40 becomes 40000 and
    // not a negative number.
    const Word Conn = Word(S.ReadSmallInt());
    PipesConn = Conn == 0xFFFF ? EmptyInt : Integer(Conn);
    DnCollarMin = S.ReadSmallIntEmpty();
    SetFamily(S.ReadString());
    FDnItems->FreeAll();
    Integer Size = 0;
    const Integer Count = ReadRowHeader16(S, Size);
    // The count is checked before the loop starts creating rows from it.
    CheckRowCount(S, Count, PipeDnRowSizeB);
    for (Integer I = 0; I < Count; ++I) {
        auto* Row = new TPipeDnItem;
        // The row joins the collection before its fields are read, so it already has an owner if a
        // read throws.
        InsertDnRow(DnCount(), Row);
        Row->DngInd = ReadDngInd16(S);
        Row->Dnom = S.ReadSmallIntEmpty();
        for (double* V : {&Row->Dout, &Row->Dins, &Row->Price, &Row->WminCH, &Row->WmaxCH}) *V = S.ReadReal48();
        Row->SetCatSymbol(ReadFixedText(S, 15));
    }
    for (String& T : FConnSystem) T = S.StrRead();
    // This layout has no embedded catalogues, so whatever the item held before is cleared instead
    // of being mixed with the new pipe.
    for (TCat* Sub : {FSetsCat, FConnCat, FFittCat, FDztCat}) Sub->Clear();
    SetUpSubCats();
}

void TCatPipeItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteReal48(k);
    S.WriteSmallIntEmpty(Ro);
    S.WriteReal48(Lambda);
    S.WriteReal48(BetaConn);
    S.WriteInteger(DnSet);
    for (double V : {C1V, C2V, MV, C1H, C2H, MH}) S.WriteReal48(V);
    // -1 is the bit pattern 0xFFFF, which Load16 reads back as EmptyInt.
    S.WriteSmallInt(PipesConn == EmptyInt ? SmallInt(-1) : SmallInt(PipesConn));
    S.WriteSmallIntEmpty(DnCollarMin);
    S.WriteString(FFamily);
    // The header holds the count in 16 signed bits; 32768 rows would turn negative there.
    if (DnCount() > 32767) throw EObjectStream(-14, {DnCount()});
    WriteCollHeader16(S, SmallInt(DnCount()), PipeDnRowSizeB);
    for (Integer I = 0; I < DnCount(); ++I) {
        const TPipeDnItem* Row = DnRow(I);
        WriteDngInd16(S, Row->DngInd);
        S.WriteSmallIntEmpty(Row->Dnom);
        // Only these five values of a row fit this layout. The row's Symbol, Flags, water limits
        // and maximum lengths are not written and do not survive a round trip.
        for (double V : {Row->Dout, Row->Dins, Row->Price, Row->WminCH, Row->WmaxCH}) S.WriteReal48(V);
        WriteFixedText(S, Row->CatSymbol(), 15);
    }
    for (const String& T : FConnSystem) S.WritePChar(T);
}

// DnSet is built after the empty rows are deleted, because its bits stand for row positions and
// deletion shifts them. It covers the first 32 rows; three filled rows give 1 + 2 + 4 = 7.
void TCatPipeItem::Pack() {
    inherited::Pack();
    FDnItems->DeleteEmpty();
    DnSet = 0;
    for (Integer I = 0; I < DnCount() && I < 32; ++I)
        if (!DnRow(I)->IsEmpty()) DnSet |= Integer(LongWord(1) << I);
}

void TCatPipeItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatPipeItem> D(Dest);
    inherited::CopyTo(Dest);
    TCatPipeItem* P = D.Get();
    P->FDnItems->FreeAll();
    for (TObject* O : *FDnItems) {
        // Starts null for each row, so that a row made for an earlier pass is not reused as the
        // destination.
        TStreamableObject* Row = nullptr;
        static_cast<TPipeDnItem*>(O)->CopyTo(Row);
        P->InsertDnRow(P->DnCount(), static_cast<TPipeDnItem*>(Row));
    }
    P->FFamily = FFamily;
    P->FMaterial = FMaterial;
    P->TRmax = TRmax;
    P->Tmax = Tmax;
    P->TRmin = TRmin;
    P->Tmin = Tmin;
    P->PRmax = PRmax;
    P->Pmax = Pmax;
    P->AlFa = AlFa;
    P->C1V = C1V;
    P->C2V = C2V;
    P->MV = MV;
    P->C1H = C1H;
    P->C2H = C2H;
    P->MH = MH;
    P->k = k;
    P->Ro = Ro;
    P->PipeFlags = PipeFlags;
    P->Lambda = Lambda;
    P->BetaConn = BetaConn;
    P->PipesConn = PipesConn;
    P->AccessConn = AccessConn;
    P->DnCollarMin = DnCollarMin;
    P->DnSet = DnSet;
    // Pairs each source catalogue with the member that holds it, so the loop can replace the
    // pointer in P itself.
    const std::pair<TCat*, TCat* TCatPipeItem::*> Subs[] = {{FDztCat, &TCatPipeItem::FDztCat},
                                                            {FFittCat, &TCatPipeItem::FFittCat},
                                                            {FConnCat, &TCatPipeItem::FConnCat},
                                                            {FSetsCat, &TCatPipeItem::FSetsCat}};
    for (const auto& [Source, Member] : Subs) {
        // CopyToCat frees the old catalogue first and hands the new one over before it fills it.
        TCustomCat* Copy = P->*Member;
        // P must not keep a pointer to a catalogue that is being freed, or its destructor would
        // free it a second time.
        P->*Member = nullptr;
        try {
            Source->CopyToCat(Copy);
        } catch (...) {
            // On failure P takes back whatever Copy now points at, so a partly filled catalogue
            // still has an owner.
            P->*Member = static_cast<TCat*>(Copy);
            throw;
        }
        P->*Member = static_cast<TCat*>(Copy);
        // The same capacity, so that the copy writes the record the original writes.
        if (Copy->Items() && Source->Items()) Copy->Items()->SetLimit(std::max(Source->Items()->Limit(), Copy->GetCount()));
    }
    for (Integer I = 0; I < ConnSystemRows * ConnSystemCols; ++I) P->FConnSystem[I] = FConnSystem[I];
    // The copied catalogues must name P as their OwnerItem. FReducer and FExpander are not copied,
    // as they point into the source's FDztCat; ResolveLinks on the copy finds its own.
    P->SetUpSubCats();
    D.Commit();
}
