/*
 * Holds an insulation catalogue item with its table of size rows, and moves both between memory
 * and stream. The item reads and writes its own values first and its rows last, and Load and Store
 * must keep the same field order because the stream carries no field names. Rows keep dimensions
 * in the base unit and expose them in millimetres through the mm properties. EmptyFloat marks an
 * unset number throughout, and IsEmpty relies on it to recognise a blank row.
 */
#include "CatInsul.h"

#include "catalogs/valves/DztCommon.h"
#include "catalogs/valves/DztRows.h"
#include "objects/ObjStream.h"
#include "platform/core/Reflection.h"

namespace {
// EmptyFloat must pass through unscaled, or an unset value would turn into an ordinary number.
// Otherwise 0.02 becomes 20, and FromMm(20) gives 0.02 again.
double ToMm(double V) { return V == EmptyFloat ? EmptyFloat : V * 1000; }
double FromMm(double V) { return V == EmptyFloat ? EmptyFloat : V / 1000; }
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TInsulDnItem

BEGIN_CLASS(TInsulDnItem, TStreamableObject)
    PROPERTY("Symbol", &TInsulDnItem::Symbol, &TInsulDnItem::SetSymbol)
    PROPERTY("CatSymbol", &TInsulDnItem::CatSymbol, &TInsulDnItem::SetCatSymbol)
    PROPERTY("Dinsmm", &TInsulDnItem::Dinsmm, &TInsulDnItem::SetDinsmm)
    PROPERTY("G1mm", &TInsulDnItem::G1mm, &TInsulDnItem::SetG1mm)
    PROPERTY("G2mm", &TInsulDnItem::G2mm, &TInsulDnItem::SetG2mm)
    PROPERTY("G3mm", &TInsulDnItem::G3mm, &TInsulDnItem::SetG3mm)
    PROPERTY("Price", &TInsulDnItem::Price, &TInsulDnItem::Price)
    PROPERTY("LRollMax", &TInsulDnItem::LRollMax, &TInsulDnItem::LRollMax)
    PROPERTY("LBarMax", &TInsulDnItem::LBarMax, &TInsulDnItem::LBarMax)
    PROPERTY("NeedOrder", &TInsulDnItem::NeedOrder, &TInsulDnItem::SetNeedOrder)
    PROPERTY("Removed", &TInsulDnItem::Removed, &TInsulDnItem::SetRemoved)
    PROPERTY("NotRecommend", &TInsulDnItem::NotRecommend, &TInsulDnItem::SetNotRecommend)
END_CLASS

double TInsulDnItem::Dinsmm() const { return ToMm(Dins); }
// Storing EmptyFloat through the setter leaves the field unset, so a row cleared in millimetres
// can still count as empty.
void TInsulDnItem::SetDinsmm(double Value) { Dins = FromMm(Value); }
double TInsulDnItem::G1mm() const { return ToMm(G1); }
void TInsulDnItem::SetG1mm(double Value) { G1 = FromMm(Value); }
double TInsulDnItem::G2mm() const { return ToMm(G2); }
void TInsulDnItem::SetG2mm(double Value) { G2 = FromMm(Value); }
double TInsulDnItem::G3mm() const { return ToMm(G3); }
void TInsulDnItem::SetG3mm(double Value) { G3 = FromMm(Value); }

// The order is both symbols, seven doubles, then the flags, exactly as Store writes them. A field
// added to one list must take the same place in the other.
void TInsulDnItem::Load(TObjectStream& S) {
    SetSymbol(S.ReadString());
    SetCatSymbol(S.ReadString());
    for (double* V : {&Dins, &G1, &G2, &G3, &Price, &LRollMax, &LBarMax}) *V = S.ReadDouble();
    // The flags travel as a signed 16-bit number. The cast to Word restores the top bit: 0x8000 is
    // written as -32768 and comes back as 32768.
    Flags = Word(S.ReadSmallInt());
}

void TInsulDnItem::Store(TObjectStream& S) {
    S.WriteString(FSymbol);
    S.WriteString(FCatSymbol);
    for (double V : {Dins, G1, G2, G3, Price, LRollMax, LBarMax}) S.WriteDouble(V);
    S.WriteSmallInt(SmallInt(Flags));
}

// A row is empty only when both symbols are blank, no flag is set and all seven numbers are
// EmptyFloat. Zero counts as a value, so a row with Price 0 is kept.
bool TInsulDnItem::IsEmpty() const {
    if (!FSymbol.isEmpty() || !FCatSymbol.isEmpty() || Flags != 0) return false;
    for (double V : {Dins, G1, G2, G3, Price, LRollMax, LBarMax})
        if (V != EmptyFloat) return false;
    return true;
}

// Fields are copied one by one; a new field must be added here as well as in Load, Store and
// IsEmpty.
void TInsulDnItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TInsulDnItem> D(Dest);
    inherited::CopyTo(Dest);
    D->FSymbol = FSymbol;
    D->FCatSymbol = FCatSymbol;
    D->Dins = Dins;
    D->G1 = G1;
    D->G2 = G2;
    D->G3 = G3;
    D->Price = Price;
    D->LRollMax = LRollMax;
    D->LBarMax = LBarMax;
    D->Flags = Flags;
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// TCatInsulItem

BEGIN_CLASS(TCatInsulItem, TSDPPicCatItem)
    PROPERTY("A0_L1", &TCatInsulItem::A0_L1, &TCatInsulItem::A0_L1)
    PROPERTY("A1_L1", &TCatInsulItem::A1_L1, &TCatInsulItem::A1_L1)
    PROPERTY("A2_L1", &TCatInsulItem::A2_L1, &TCatInsulItem::A2_L1)
    PROPERTY("A0_L2", &TCatInsulItem::A0_L2, &TCatInsulItem::A0_L2)
    PROPERTY("A1_L2", &TCatInsulItem::A1_L2, &TCatInsulItem::A1_L2)
    PROPERTY("A2_L2", &TCatInsulItem::A2_L2, &TCatInsulItem::A2_L2)
    PROPERTY("A0_L3", &TCatInsulItem::A0_L3, &TCatInsulItem::A0_L3)
    PROPERTY("A1_L3", &TCatInsulItem::A1_L3, &TCatInsulItem::A1_L3)
    PROPERTY("A2_L3", &TCatInsulItem::A2_L3, &TCatInsulItem::A2_L3)
    PROPERTY("RoL1", &TCatInsulItem::RoL1, &TCatInsulItem::RoL1)
    PROPERTY("RoL2", &TCatInsulItem::RoL2, &TCatInsulItem::RoL2)
    PROPERTY("RoL3", &TCatInsulItem::RoL3, &TCatInsulItem::RoL3)
    PROPERTY("MaterialL1", &TCatInsulItem::MaterialL1, &TCatInsulItem::SetMaterialL1)
    PROPERTY("MaterialL2", &TCatInsulItem::MaterialL2, &TCatInsulItem::SetMaterialL2)
    PROPERTY("MaterialL3", &TCatInsulItem::MaterialL3, &TCatInsulItem::SetMaterialL3)
    PROPERTY("TRmax", &TCatInsulItem::TRmax, &TCatInsulItem::TRmax)
    PROPERTY("Tmax", &TCatInsulItem::Tmax, &TCatInsulItem::Tmax)
    PROPERTY("TRmin", &TCatInsulItem::TRmin, &TCatInsulItem::TRmin)
    PROPERTY("Tmin", &TCatInsulItem::Tmin, &TCatInsulItem::Tmin)
END_CLASS

TCatInsulItem::TCatInsulItem() : FDnItems(new TObjectCollection(2)) { SetTyp(0); }

// The item owns its row collection, so the pointer must not be shared with another item.
TCatInsulItem::~TCatInsulItem() { delete FDnItems; }

Integer TCatInsulItem::DnCount() const { return FDnItems->Count(); }

// An index outside 0 to Count - 1 gives null, so callers must test the result. The cast relies on
// the collection holding nothing but TInsulDnItem rows, which InsertDnRow and Load ensure.
TInsulDnItem* TCatInsulItem::DnRow(Integer Index) const {
    return Index >= 0 && Index < FDnItems->Count() ? static_cast<TInsulDnItem*>(FDnItems->At(Index)) : nullptr;
}

void TCatInsulItem::InsertDnRow(Integer Index, TInsulDnItem* Row) {
    // The index is clamped rather than rejected: with three rows, -1 inserts at the front and 10
    // appends at position 3.
    FDnItems->AtInsert(std::min(std::max(Index, 0), FDnItems->Count()), Row);
}

void TCatInsulItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // The values go layer by layer, three coefficients for each of L1, L2 and L3, followed by the
    // three RoL values. Store lists them in the same order.
    for (double* V : {&A0_L1, &A1_L1, &A2_L1, &A0_L2, &A1_L2, &A2_L2, &A0_L3, &A1_L3, &A2_L3, &RoL1, &RoL2, &RoL3})
        *V = S.ReadDouble();
    // Names are trimmed on reading but written unchanged, so surrounding blanks do not survive a
    // save and reload.
    for (String& M : FMaterial) M = TrimStr(S.ReadString());
    for (Integer* V : {&TRmax, &Tmax, &TRmin, &Tmin}) *V = S.ReadInteger();
    InsulFlags = Word(S.ReadSmallInt());
    // The item may already hold rows when it is loaded; they are freed first so that they do not
    // mix with those from the stream.
    FDnItems->FreeAll();
    const Integer Count = ReadRowCount(S, InsulDnRowSizeA);
    LoadRows(S, FDnItems, Count, [] { return new TInsulDnItem; });
}

void TCatInsulItem::Store(TObjectStream& S) {
    inherited::Store(S);
    for (double V : {A0_L1, A1_L1, A2_L1, A0_L2, A1_L2, A2_L2, A0_L3, A1_L3, A2_L3, RoL1, RoL2, RoL3})
        S.WriteDouble(V);
    for (const String& M : FMaterial) S.WriteString(M);
    for (Integer V : {TRmax, Tmax, TRmin, Tmin}) S.WriteInteger(V);
    S.WriteSmallInt(SmallInt(InsulFlags));
    // Load reads a row count before the rows, and nothing else here writes one, so StoreRows has
    // to supply it.
    StoreRows(S, FDnItems);
}

void TCatInsulItem::Pack() {
    inherited::Pack();
    // Rows left blank during editing are dropped here.
    FDnItems->DeleteEmpty();
}

void TCatInsulItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatInsulItem> D(Dest);
    inherited::CopyTo(Dest);
    TCatInsulItem* P = D.Get();
    P->A0_L1 = A0_L1;
    P->A1_L1 = A1_L1;
    P->A2_L1 = A2_L1;
    P->A0_L2 = A0_L2;
    P->A1_L2 = A1_L2;
    P->A2_L2 = A2_L2;
    P->A0_L3 = A0_L3;
    P->A1_L3 = A1_L3;
    P->A2_L3 = A2_L3;
    P->RoL1 = RoL1;
    P->RoL2 = RoL2;
    P->RoL3 = RoL3;
    for (int I = 0; I < 3; ++I) P->FMaterial[I] = FMaterial[I];
    P->TRmax = TRmax;
    P->Tmax = Tmax;
    P->TRmin = TRmin;
    P->Tmin = Tmin;
    P->InsulFlags = InsulFlags;
    // The row collection of the destination is filled instead of its pointer being replaced. With
    // a shared pointer both destructors would delete the same collection.
    CopyRows(FDnItems, P->FDnItems);
    D.Commit();
}
