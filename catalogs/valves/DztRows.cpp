/*
 * Keeps the rows of the valve tables: DN rows, their presets and temperature rows, with their
 * loading, storing, copying and emptiness tests. Each derived Load or Store calls the inherited
 * one first and then handles its own fields in the same order, so that order is the file format. A
 * field not entered holds EmptyFloat or EmptyInt, which is what IsEmpty looks for. DN rows with
 * presets own them in a list streamed as a count followed by the rows. Load16 and Store16 handle
 * the older Real48 layouts on their own, without the inherited streaming.
 */
#include "DztRows.h"

#include "objects/ObjStream.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/FileTools.h"
#include "objects/tools/Messages.h"
#include "platform/core/Reflection.h"

#include <memory>

namespace {

// Compares with the EmptyFloat marker exactly, so a zero counts as an entered value: {EmptyFloat,
// 0} gives False.
bool AllEmpty(std::initializer_list<double> Values) {
    for (double V : Values)
        if (V != EmptyFloat) return false;
    return true;
}

// The same test for a coefficient array; the length is deduced, so it follows the array's
// declaration.
template <size_t N> bool AllEmpty(const double (&Values)[N]) {
    for (double V : Values)
        if (V != EmptyFloat) return false;
    return true;
}

// No count is read from the stream: the array's declared length is part of the file layout, and
// changing it shifts everything stored after it.
template <size_t N> void ReadDoubles(TObjectStream& S, double (&Values)[N]) {
    for (double& V : Values) V = S.ReadDouble();
}

template <size_t N> void WriteDoubles(TObjectStream& S, const double (&Values)[N]) {
    for (double V : Values) S.WriteDouble(V);
}

// Size of a legacy preset record of Count Real48 values.
constexpr Integer Real48Record(Integer Count) { return 6 * Count; }

}  // namespace

// Writes the count and then the bare rows, with no class names, so the reader must already know
// which class to create. Store is called on every entry without a test, so the list must hold no
// nil.
void StoreRows(TObjectStream& S, const TObjectCollection* List) {
    S.WriteInteger(List->Count());
    for (TObject* Row : *List) static_cast<TStreamableObject*>(Row)->Store(S);
}

// Makes Dest a deep copy, so neither list shares a row with the other. Dest is emptied first, so
// it must not be the same list as Source.
void CopyRows(const TObjectCollection* Source, TObjectCollection* Dest) {
    Dest->FreeAll();
    for (TObject* Row : *Source) Dest->Insert(CopyObject(static_cast<TStreamableObject*>(Row)));
}

// ---------------------------------------------------------------------------------------------------------

BEGIN_CLASS(TDztDNOrPresetOrTcyrItem0, TStreamableObject)
    PROPERTY("Symbol", &TDztDNOrPresetOrTcyrItem0::Symbol, &TDztDNOrPresetOrTcyrItem0::SetSymbol)
    PROPERTY("CatSymbol", &TDztDNOrPresetOrTcyrItem0::CatSymbol, &TDztDNOrPresetOrTcyrItem0::SetCatSymbol)
    PROPERTY("NeedOrder", &TDztDNOrPresetOrTcyrItem0::NeedOrder, &TDztDNOrPresetOrTcyrItem0::SetNeedOrder)
    PROPERTY("Removed", &TDztDNOrPresetOrTcyrItem0::Removed, &TDztDNOrPresetOrTcyrItem0::SetRemoved)
    PROPERTY("NotRecommend", &TDztDNOrPresetOrTcyrItem0::NotRecommend, &TDztDNOrPresetOrTcyrItem0::SetNotRecommend)
    PROPERTY("Price", &TDztDNOrPresetOrTcyrItem0::Price, &TDztDNOrPresetOrTcyrItem0::Price)
END_CLASS

void TDztDNOrPresetOrTcyrItem0::Load(TObjectStream& S) {
    // The texts go through their setters, so a loaded symbol gets the same treatment as one typed
    // in.
    SetSymbol(S.ReadString());
    SetCatSymbol(S.ReadString());
    // The Word cast keeps the sixteen flag bits as they were stored: a stored -32768 becomes
    // 0x8000 and is not sign-extended.
    SetRowFlags(Word(S.ReadSmallInt()));
    Price = S.ReadDouble();
}

void TDztDNOrPresetOrTcyrItem0::Store(TObjectStream& S) {
    S.WriteString(FSymbol);
    S.WriteString(FCatSymbol);
    S.WriteSmallInt(SmallInt(FFlags));
    S.WriteDouble(Price);
}

// Any set flag makes the row non-empty, and so does a price of 0, because only EmptyFloat means no
// price.
bool TDztDNOrPresetOrTcyrItem0::IsEmpty() const {
    return IsBlank(FSymbol) && IsBlank(FCatSymbol) && FFlags == 0 && Price == EmptyFloat;
}

// The pattern of the copies below: a derived class opens TCopyDest for its own class, lets the
// inherited CopyTo fill the base fields of the same Dest, adds its own fields and commits last. A
// new field has to be added here as well as to Load, Store and IsEmpty.
void TDztDNOrPresetOrTcyrItem0::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDztDNOrPresetOrTcyrItem0> D(Dest);
    D->FSymbol = FSymbol;
    D->FCatSymbol = FCatSymbol;
    D->FFlags = FFlags;
    D->Price = Price;
    D.Commit();
}

// A flag bars the row only while its matching option is on. A removed row can still be selected
// when NoSelRemoved is off, and a row without flags passes whatever the options are.
bool TDztDNOrPresetOrTcyrItem0::IsSelectableRow() const {
    const TDztSelOptions& O = DztSelOptions();
    if (NeedOrder() && O.NoSelNeedOrder) return false;
    if (Removed() && O.NoSelRemoved) return false;
    if (NotRecommend() && O.NoSelNotRecommend) return false;
    return true;
}

bool TDztDNOrPresetOrTcyrItem0::IsXpWithinMax() const {
    // Messages stay off until the method returns, since a symbol need not be a number and failing
    // to evaluate it is an ordinary case here.
    TMessagesEnabledScope Quiet(false);
    double Xp = EmptyFloat;
    // A symbol that gives no number cannot be compared with the limit, so the row is let through.
    if (!EvaluateFloat(FSymbol, Xp)) return true;
    // The small margin absorbs rounding at the limit: with a maximum of 2, an Xp of 2.000005
    // passes and 2.00002 does not.
    return DztSelOptions().XpTvcyrMax + 0.00001 >= Xp;
}

// ---------------------------------------------------------------------------------------------------------

BEGIN_CLASS(TDztDNOrPresetItem0, TDztDNOrPresetOrTcyrItem0)
    PROPERTY("dPmin", &TDztDNOrPresetItem0::dPmin, &TDztDNOrPresetItem0::dPmin)
    PROPERTY("dPmax", &TDztDNOrPresetItem0::dPmax, &TDztDNOrPresetItem0::dPmax)
    PROPERTY("Qmin", &TDztDNOrPresetItem0::Qmin, &TDztDNOrPresetItem0::Qmin)
    PROPERTY("Qmax", &TDztDNOrPresetItem0::Qmax, &TDztDNOrPresetItem0::Qmax)
    PROPERTY_READONLY("NumSymbol", &TDztDNOrPresetItem0::NumSymbol)
END_CLASS

double TDztDNOrPresetItem0::NumSymbol() const {
    // Starts as EmptyFloat, so a symbol from which no number is taken does not show up as an
    // uninitialised value.
    double V = EmptyFloat;
    PresetTextToNumber(Symbol(), V);
    return V;
}

// The four limits follow the base fields directly. Every preset and DN row stores them, so a
// change of order here affects all of those layouts.
void TDztDNOrPresetItem0::Load(TObjectStream& S) {
    inherited::Load(S);
    dPmin = S.ReadDouble();
    dPmax = S.ReadDouble();
    Qmin = S.ReadDouble();
    Qmax = S.ReadDouble();
}

void TDztDNOrPresetItem0::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(dPmin);
    S.WriteDouble(dPmax);
    S.WriteDouble(Qmin);
    S.WriteDouble(Qmax);
}

// The limits count as content: a row with nothing but a Qmax is not empty.
bool TDztDNOrPresetItem0::IsEmpty() const { return inherited::IsEmpty() && AllEmpty({dPmin, dPmax, Qmin, Qmax}); }

void TDztDNOrPresetItem0::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDztDNOrPresetItem0> D(Dest);
    inherited::CopyTo(Dest);
    D->dPmin = dPmin;
    D->dPmax = dPmax;
    D->Qmin = Qmin;
    D->Qmax = Qmax;
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// Preset rows, bores, temperatures

BEGIN_CLASS(TKvPresetItem, TDztDNOrPresetItem0)
    PROPERTY("Kv", &TKvPresetItem::Kv, &TKvPresetItem::Kv)
END_CLASS

void TKvPresetItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Kv = S.ReadDouble();
}
void TKvPresetItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Kv);
}
bool TKvPresetItem::IsEmpty() const { return inherited::IsEmpty() && Kv == EmptyFloat; }
void TKvPresetItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TKvPresetItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Kv = Kv;
    D.Commit();
}
// On top of the flags, a preset needs a Kv to be selectable; a Kv of 0 counts as entered.
bool TKvPresetItem::IsSelectableRow() const { return inherited::IsSelectableRow() && Kv != EmptyFloat; }

// Has the same extra field as TKvPresetItem but stays a separate class. CheckRowClass tells the
// two apart, and their legacy records differ: this one carries Qmax where the other carries dPmax.
BEGIN_CLASS(TRQPresetItem, TDztDNOrPresetItem0)
    PROPERTY("Kv", &TRQPresetItem::Kv, &TRQPresetItem::Kv)
END_CLASS

void TRQPresetItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Kv = S.ReadDouble();
}
void TRQPresetItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Kv);
}
bool TRQPresetItem::IsEmpty() const { return inherited::IsEmpty() && Kv == EmptyFloat; }
void TRQPresetItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TRQPresetItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Kv = Kv;
    D.Commit();
}
bool TRQPresetItem::IsSelectableRow() const { return inherited::IsSelectableRow() && Kv != EmptyFloat; }

// Only Dins is stored, copied and tested for emptiness; Dinsmm is a second access to the row
// through its own getter and setter, so it needs no place in the stream.
BEGIN_CLASS(TOrificeItem, TDztDNOrPresetItem0)
    PROPERTY("Dins", &TOrificeItem::Dins, &TOrificeItem::Dins)
    PROPERTY("Dinsmm", &TOrificeItem::Dinsmm, &TOrificeItem::SetDinsmm)
END_CLASS

void TOrificeItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Dins = S.ReadDouble();
}
void TOrificeItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Dins);
}
bool TOrificeItem::IsEmpty() const { return inherited::IsEmpty() && Dins == EmptyFloat; }
void TOrificeItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TOrificeItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Dins = Dins;
    D.Commit();
}
// Without Dins the orifice row stays in the table but cannot be selected.
bool TOrificeItem::IsSelectableRow() const { return inherited::IsSelectableRow() && Dins != EmptyFloat; }

// Carries three values beside the common limits. All three count for IsEmpty, but only Kvb is
// needed to select the row.
BEGIN_CLASS(T1PipePresetDztItem, TDztDNOrPresetItem0)
    PROPERTY("Beta", &T1PipePresetDztItem::Beta, &T1PipePresetDztItem::Beta)
    PROPERTY("Kvb", &T1PipePresetDztItem::Kvb, &T1PipePresetDztItem::Kvb)
    PROPERTY("Kvr", &T1PipePresetDztItem::Kvr, &T1PipePresetDztItem::Kvr)
END_CLASS

void T1PipePresetDztItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Beta = S.ReadDouble();
    Kvb = S.ReadDouble();
    Kvr = S.ReadDouble();
}
void T1PipePresetDztItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Beta);
    S.WriteDouble(Kvb);
    S.WriteDouble(Kvr);
}
bool T1PipePresetDztItem::IsEmpty() const { return inherited::IsEmpty() && AllEmpty({Beta, Kvb, Kvr}); }
void T1PipePresetDztItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<T1PipePresetDztItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Beta = Beta;
    D->Kvb = Kvb;
    D->Kvr = Kvr;
    D.Commit();
}
// Beta and Kvr may be blank in a selectable row; a missing Kvb rules it out.
bool T1PipePresetDztItem::IsSelectableRow() const { return inherited::IsSelectableRow() && Kvb != EmptyFloat; }

// Derives from the lowest row class, so unlike the presets above it has no pressure or flow
// limits, in memory or in the stream.
BEGIN_CLASS(TTcyrItem, TDztDNOrPresetOrTcyrItem0)
    PROPERTY("Tcyr", &TTcyrItem::Tcyr, &TTcyrItem::Tcyr)
END_CLASS

void TTcyrItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Tcyr = S.ReadDouble();
}
void TTcyrItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Tcyr);
}
bool TTcyrItem::IsEmpty() const { return inherited::IsEmpty() && Tcyr == EmptyFloat; }
void TTcyrItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TTcyrItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Tcyr = Tcyr;
    D.Commit();
}

// Streams in the same shape as TTcyrItem, base fields and then one double. Nothing in the data
// tells the two apart, so the loading list must create the right class.
BEGIN_CLASS(TTmixItem, TDztDNOrPresetOrTcyrItem0)
    PROPERTY("Tmix", &TTmixItem::Tmix, &TTmixItem::Tmix)
END_CLASS

void TTmixItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Tmix = S.ReadDouble();
}
void TTmixItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Tmix);
}
bool TTmixItem::IsEmpty() const { return inherited::IsEmpty() && Tmix == EmptyFloat; }
void TTmixItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TTmixItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Tmix = Tmix;
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// DN rows

BEGIN_CLASS(TDztDNItem0, TDztDNOrPresetItem0)
    PROPERTY("Pmin", &TDztDNItem0::Pmin, &TDztDNItem0::Pmin)
    PROPERTY("Pmax", &TDztDNItem0::Pmax, &TDztDNItem0::Pmax)
    PROPERTY("Weight", &TDztDNItem0::Weight, &TDztDNItem0::Weight)
    PROPERTY("Capacity", &TDztDNItem0::Capacity, &TDztDNItem0::Capacity)
    PROPERTY("CapacityL", &TDztDNItem0::CapacityL, &TDztDNItem0::SetCapacityL)
END_CLASS

void TDztDNItem0::Load(TObjectStream& S) {
    // The base part holds the symbol texts, flags, price and limits; the connection keys come next
    // as integers, ahead of the doubles.
    inherited::Load(S);
    Conn1Key = S.ReadInteger();
    Conn2Key = S.ReadInteger();
    Pmin = S.ReadDouble();
    Pmax = S.ReadDouble();
    Weight = S.ReadDouble();
    Capacity = S.ReadDouble();
}
void TDztDNItem0::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteInteger(Conn1Key);
    S.WriteInteger(Conn2Key);
    S.WriteDouble(Pmin);
    S.WriteDouble(Pmax);
    S.WriteDouble(Weight);
    S.WriteDouble(Capacity);
}
// The keys are integers with their own marker, EmptyInt, so they are tested apart from the
// doubles. A row where just one connection is chosen is not empty.
bool TDztDNItem0::IsEmpty() const {
    return inherited::IsEmpty() && Conn1Key == EmptyInt && Conn2Key == EmptyInt && AllEmpty({Pmin, Pmax, Weight, Capacity});
}
void TDztDNItem0::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDztDNItem0> D(Dest);
    inherited::CopyTo(Dest);
    D->Conn1Key = Conn1Key;
    D->Conn2Key = Conn2Key;
    D->Pmin = Pmin;
    D->Pmax = Pmax;
    D->Weight = Weight;
    D->Capacity = Capacity;
    D.Commit();
}

// Adds Kv to the DN row. The classes derived from it store their own values after this Kv.
BEGIN_CLASS(TDztKvDNItem, TDztDNItem0)
    PROPERTY("Kv", &TDztKvDNItem::Kv, &TDztKvDNItem::Kv)
END_CLASS

void TDztKvDNItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Kv = S.ReadDouble();
}
void TDztKvDNItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Kv);
}
bool TDztKvDNItem::IsEmpty() const { return inherited::IsEmpty() && Kv == EmptyFloat; }
void TDztKvDNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDztKvDNItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Kv = Kv;
    D.Commit();
}

// Streams as the DN row, then Kv, then Qt and Qn, because each level of the hierarchy appends its
// part.
BEGIN_CLASS(TDztFMDNItem, TDztKvDNItem)
    PROPERTY("Qt", &TDztFMDNItem::Qt, &TDztFMDNItem::Qt)
    PROPERTY("Qn", &TDztFMDNItem::Qn, &TDztFMDNItem::Qn)
END_CLASS

void TDztFMDNItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Qt = S.ReadDouble();
    Qn = S.ReadDouble();
}
void TDztFMDNItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Qt);
    S.WriteDouble(Qn);
}
bool TDztFMDNItem::IsEmpty() const { return inherited::IsEmpty() && AllEmpty({Qt, Qn}); }
void TDztFMDNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDztFMDNItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Qt = Qt;
    D->Qn = Qn;
    D.Commit();
}

// QmaxHouse is another name for the inherited Qmax, not a field of its own. It is therefore
// streamed, copied and tested by the base class, and the methods below handle just the other three
// values.
BEGIN_CLASS(TDztPRegDNItem, TDztKvDNItem)
    PROPERTY("QmaxHouse", &TDztPRegDNItem::Qmax, &TDztPRegDNItem::Qmax)
    PROPERTY("QmaxIndustry", &TDztPRegDNItem::QmaxIndustry, &TDztPRegDNItem::QmaxIndustry)
    PROPERTY("Poutmin", &TDztPRegDNItem::Poutmin, &TDztPRegDNItem::Poutmin)
    PROPERTY("Poutmax", &TDztPRegDNItem::Poutmax, &TDztPRegDNItem::Poutmax)
END_CLASS

void TDztPRegDNItem::Load(TObjectStream& S) {
    inherited::Load(S);
    QmaxIndustry = S.ReadDouble();
    Poutmin = S.ReadDouble();
    Poutmax = S.ReadDouble();
}
void TDztPRegDNItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(QmaxIndustry);
    S.WriteDouble(Poutmin);
    S.WriteDouble(Poutmax);
}
bool TDztPRegDNItem::IsEmpty() const { return inherited::IsEmpty() && AllEmpty({QmaxIndustry, Poutmin, Poutmax}); }
void TDztPRegDNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDztPRegDNItem> D(Dest);
    inherited::CopyTo(Dest);
    D->QmaxIndustry = QmaxIndustry;
    D->Poutmin = Poutmin;
    D->Poutmax = Poutmax;
    D.Commit();
}

// The coefficients are reached through lambdas because C++ has no member pointer to a single array
// element.
BEGIN_CLASS(TDztKvFQDNItem, TDztDNItem0)
    PROPERTY("A0", [](TDztKvFQDNItem* R) { return R->A[0]; }, [](TDztKvFQDNItem* R, double V) { R->A[0] = V; })
    PROPERTY("A1", [](TDztKvFQDNItem* R) { return R->A[1]; }, [](TDztKvFQDNItem* R, double V) { R->A[1] = V; })
    PROPERTY("A2", [](TDztKvFQDNItem* R) { return R->A[2]; }, [](TDztKvFQDNItem* R, double V) { R->A[2] = V; })
    PROPERTY("A3", [](TDztKvFQDNItem* R) { return R->A[3]; }, [](TDztKvFQDNItem* R, double V) { R->A[3] = V; })
    PROPERTY("A4", [](TDztKvFQDNItem* R) { return R->A[4]; }, [](TDztKvFQDNItem* R, double V) { R->A[4] = V; })
    PROPERTY("A5", [](TDztKvFQDNItem* R) { return R->A[5]; }, [](TDztKvFQDNItem* R, double V) { R->A[5] = V; })
    PROPERTY("A6", [](TDztKvFQDNItem* R) { return R->A[6]; }, [](TDztKvFQDNItem* R, double V) { R->A[6] = V; })
END_CLASS

double TDztKvFQDNItem::KvAtFlow(double Q) const {
    // Tested before any arithmetic, as the marker would otherwise be raised to powers like a real
    // flow.
    if (Q == EmptyFloat) return EmptyFloat;
    // Above Qmax the curve is not followed further: with Qmax 4, a flow of 5 gives the Kv at 4.
    // There is no matching cap at Qmin.
    if (Qmax != EmptyFloat && Q > Qmax) Q = Qmax;
    // Sums A0 + A1*Q + ... + A6*Q^6, a blank coefficient counting as 0. With A0 = 1, A1 = 2, A2 =
    // 0.5, the rest blank and Q = 4, the result is 1 + 8 + 8 = 17. If all are blank the result is
    // 0, not EmptyFloat.
    double Kv = A[0] == EmptyFloat ? 0 : A[0];
    double Power = 1;
    for (int I = 1; I < 7; ++I) {
        // Raised before the blank test, so that a skipped coefficient still moves the power on:
        // with A1 blank, A2 is still multiplied by Q squared.
        Power *= Q;
        if (A[I] != EmptyFloat) Kv += A[I] * Power;
    }
    return Kv;
}

void TDztKvFQDNItem::Load(TObjectStream& S) {
    inherited::Load(S);
    ReadDoubles(S, A);
}
void TDztKvFQDNItem::Store(TObjectStream& S) {
    inherited::Store(S);
    WriteDoubles(S, A);
}
bool TDztKvFQDNItem::IsEmpty() const { return inherited::IsEmpty() && AllEmpty(A); }
void TDztKvFQDNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDztKvFQDNItem> D(Dest);
    inherited::CopyTo(Dest);
    std::copy(std::begin(A), std::end(A), D->A);
    D.Commit();
}

// A preset built on the DN row class, so it also carries connection keys, pressures, weight and
// capacity, and all of these are in its stream ahead of dPst.
BEGIN_CLASS(TSDPPresetItem, TDztDNItem0)
    PROPERTY("dPst", &TSDPPresetItem::dPst, &TSDPPresetItem::dPst)
    PROPERTY("A0", [](TSDPPresetItem* R) { return R->A[0]; }, [](TSDPPresetItem* R, double V) { R->A[0] = V; })
    PROPERTY("A1", [](TSDPPresetItem* R) { return R->A[1]; }, [](TSDPPresetItem* R, double V) { R->A[1] = V; })
    PROPERTY("A2", [](TSDPPresetItem* R) { return R->A[2]; }, [](TSDPPresetItem* R, double V) { R->A[2] = V; })
    PROPERTY("A3", [](TSDPPresetItem* R) { return R->A[3]; }, [](TSDPPresetItem* R, double V) { R->A[3] = V; })
    PROPERTY("A4", [](TSDPPresetItem* R) { return R->A[4]; }, [](TSDPPresetItem* R, double V) { R->A[4] = V; })
END_CLASS

void TSDPPresetItem::Load(TObjectStream& S) {
    // dPst comes before the five coefficients, which are read without a count.
    inherited::Load(S);
    dPst = S.ReadDouble();
    ReadDoubles(S, A);
}
void TSDPPresetItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(dPst);
    WriteDoubles(S, A);
}
bool TSDPPresetItem::IsEmpty() const { return inherited::IsEmpty() && dPst == EmptyFloat && AllEmpty(A); }
void TSDPPresetItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSDPPresetItem> D(Dest);
    inherited::CopyTo(Dest);
    D->dPst = dPst;
    std::copy(std::begin(A), std::end(A), D->A);
    D.Commit();
}
// Only dPst is required; the coefficients may be blank in a selectable row.
bool TSDPPresetItem::IsSelectableRow() const { return inherited::IsSelectableRow() && dPst != EmptyFloat; }

// Raises EInvalidCast unless Row is exactly of the Expected class. A nil row fails too, with a
// text such as "Invalid class typecast: nil is not a TKvPresetItem".
void CheckRowClass(const TObject* Row, TClass Expected) {
    // Equality, not inheritance: a derived row would store additional fields that the list's
    // loader, creating plain Expected rows, would not read.
    if (Row && Row->ClassType() == Expected) return;
    throw EInvalidCast(QStringLiteral("Invalid class typecast: %1 is not a %2")
                           .arg(Row ? Row->ClassName() : QStringLiteral("nil"),
                                Expected ? Expected->ClassName() : QStringLiteral("nil")));
}

// ---------------------------------------------------------------------------------------------------------
// DN rows with presets

IMPLEMENT_CLASS(TDztDNPresetItem0, TDztDNItem0)

TDztDNPresetItem0::TDztDNPresetItem0() : FPresets(new TObjectCollection(2)) {}
// The row owns its list, which is why copying goes through CopyRows and never hands over the
// pointer.
TDztDNPresetItem0::~TDztDNPresetItem0() { delete FPresets; }

// The cast is unchecked; it relies on the class check in InsertPreset and on the loaders creating
// preset rows themselves.
TDztDNOrPresetItem0* TDztDNPresetItem0::Preset(Integer Index) const {
    return static_cast<TDztDNOrPresetItem0*>(FPresets->At(Index));
}

// Takes over Row. A sample from NewPreset supplies the class this DN row expects and is freed on
// leaving, even when the check raises. In that case Row was not inserted and still belongs to the
// caller.
void TDztDNPresetItem0::InsertPreset(Integer Index, TDztDNOrPresetItem0* Row) {
    std::unique_ptr<TDztDNOrPresetItem0> Sample(NewPreset());
    CheckRowClass(Row, Sample->ClassType());
    // An index outside the list is moved to the nearest end: with three presets, -1 inserts at 0
    // and 9 at 3.
    FPresets->AtInsert(std::min(std::max(Index, 0), FPresets->Count()), Row);
}

// Frees the row as well as removing it, so pointers taken from Preset for this index are dead
// afterwards. Unlike InsertPreset, the index is not clamped.
void TDztDNPresetItem0::DeletePreset(Integer Index) { FPresets->AtFree(Index); }

// The presence of presets is enough, even if each of them is blank.
bool TDztDNPresetItem0::IsEmpty() const { return inherited::IsEmpty() && FPresets->Count() == 0; }

// Opens no TCopyDest of its own. The cast after the inherited call needs Dest to be a row with
// presets, which the derived classes ensure by opening theirs before calling this.
void TDztDNPresetItem0::CopyTo(TStreamableObject*& Dest) const {
    inherited::CopyTo(Dest);
    CopyRows(FPresets, Dest->As<TDztDNPresetItem0>()->FPresets);
}

void TDztDNPresetItem0::PackRow() { FPresets->Pack(); }

// Not called by a Load of this base class: each derived Load calls it where its layout has the
// presets. TSDPDNItem reads its own values first, while TTVCyrDztDNItem has its values after the
// presets. The old rows are freed first, so loading replaces and does not append.
void TDztDNPresetItem0::LoadPresets(TObjectStream& S) {
    FPresets->FreeAll();
    const Integer Count = ReadRowCount(S, MinRowSize);
    // The stream names no classes, so NewPreset decides what is created for each stored row.
    LoadRows(S, FPresets, Count, [this] { return NewPreset(); });
}

void TDztDNPresetItem0::StorePresets(TObjectStream& S) { StoreRows(S, FPresets); }

void TDztDNPresetItem0::StoreLegacyHeader(TObjectStream& S, Integer RecordSize) {
    // The legacy header has a 16-bit count, and the cast below would turn 32768 into -32768. The
    // check therefore comes before the header is written.
    if (FPresets->Count() > 32767) throw EObjectStream(-14, {FPresets->Count()});
    WriteCollHeader16(S, SmallInt(FPresets->Count()), SmallInt(RecordSize));
}

namespace {
// A legacy preset symbol: the stored number as text (width 6), trimmed by the setter.
String PresetSymbolOf(double Number) {
    // The legacy files keep a preset's symbol as a number, whereas the rows hold text;
    // PresetNumberOf goes the other way for Store16.
    String T;
    PresetNumberToText(6, T, Number);
    return T;
}
double PresetNumberOf(const String& Symbol) {
    // The starting value stands when the symbol yields no number, so text has no legacy form and
    // is not preserved by Store16.
    double V = EmptyFloat;
    PresetTextToNumber(Symbol, V);
    return V;
}
}  // namespace

// Adds no fields, only the place of the presets in the stream: directly after the DN row's own
// values.
IMPLEMENT_CLASS(TDztDNPresetItem, TDztDNPresetItem0)

void TDztDNPresetItem::Load(TObjectStream& S) {
    inherited::Load(S);
    LoadPresets(S);
}
void TDztDNPresetItem::Store(TObjectStream& S) {
    inherited::Store(S);
    StorePresets(S);
}

// The legacy record has just the price, the catalogue symbol and the presets. The other fields,
// such as the row's Symbol and connection keys, are not read and keep their present values.
void TDztDNPresetItem::Load16(TObjectStream& S) {
    Price = S.ReadReal48();
    SetCatSymbol(ReadFixedText(S, 15));
    Integer Size = 0;
    const Integer Count = ReadRowHeader16(S, Size);
    FPresets->FreeAll();
    for (Integer I = 0; I < Count; ++I) {
        auto* P = new TKvPresetItem;
        // Inserted before its values are read, so the list already owns the preset if a read
        // raises an exception.
        FPresets->Insert(P);
        P->SetSymbol(PresetSymbolOf(S.ReadReal48()));
        P->Kv = S.ReadReal48();
        // dPmax has its own reader, paired with WriteKPa48 in Store16; the other numbers are plain
        // Real48 values.
        P->dPmax = ReadKPa48(S);
    }
}

// Must follow Load16 step by step. Of each preset only the symbol's number, Kv and dPmax are kept;
// its price, flags and remaining limits have no place in this layout.
void TDztDNPresetItem::Store16(TObjectStream& S) {
    S.WriteReal48(Price);
    WriteFixedText(S, CatSymbol(), 15);
    // Three values of 6 bytes give a record size of 18. The factor has to match the number of
    // values written per preset below.
    StoreLegacyHeader(S, Real48Record(3));
    for (Integer I = 0; I < PresetCount(); ++I) {
        TKvPresetItem* P = KvPreset(I);
        S.WriteReal48(PresetNumberOf(P->Symbol()));
        S.WriteReal48(P->Kv);
        WriteKPa48(S, P->dPmax);
    }
}

// Needed although there are no fields to add: it opens the copy for this class before the base
// classes fill it.
void TDztDNPresetItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDztDNPresetItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

BEGIN_CLASS(TTVCyrDztDNItem, TDztDNPresetItem)
    PROPERTY("Kvdismin", &TTVCyrDztDNItem::Kvdismin, &TTVCyrDztDNItem::Kvdismin)
    PROPERTY("Kvdis", &TTVCyrDztDNItem::Kvdis, &TTVCyrDztDNItem::Kvdis)
END_CLASS

void TTVCyrDztDNItem::Load(TObjectStream& S) {
    // The inherited Load has already read the presets, so these two values lie behind the whole
    // preset list in the stream.
    inherited::Load(S);
    Kvdismin = S.ReadDouble();
    Kvdis = S.ReadDouble();
}
void TTVCyrDztDNItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Kvdismin);
    S.WriteDouble(Kvdis);
}
// Because the inherited test includes the presets, the row is empty only with no presets and both
// values blank.
bool TTVCyrDztDNItem::IsEmpty() const { return inherited::IsEmpty() && AllEmpty({Kvdismin, Kvdis}); }
void TTVCyrDztDNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TTVCyrDztDNItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Kvdismin = Kvdismin;
    D->Kvdis = Kvdis;
    D.Commit();
}

// Its current layout has the same order as TDztDNPresetItem, but its legacy layout does not, so
// the Load16 and Store16 of the two classes cannot be shared.
IMPLEMENT_CLASS(TRQDnItem, TDztDNPresetItem0)

void TRQDnItem::Load(TObjectStream& S) {
    inherited::Load(S);
    LoadPresets(S);
}
void TRQDnItem::Store(TObjectStream& S) {
    inherited::Store(S);
    StorePresets(S);
}

// Here the presets come first and the price and catalogue symbol last, the reverse of
// TDztDNPresetItem. Each record is symbol number, Qmax, Kv.
void TRQDnItem::Load16(TObjectStream& S) {
    Integer Size = 0;
    const Integer Count = ReadRowHeader16(S, Size);
    FPresets->FreeAll();
    for (Integer I = 0; I < Count; ++I) {
        auto* P = new TRQPresetItem;
        FPresets->Insert(P);
        P->SetSymbol(PresetSymbolOf(S.ReadReal48()));
        P->Qmax = S.ReadReal48();
        P->Kv = S.ReadReal48();
    }
    // Read after the loop because the preceding records fix where these values begin; reading too
    // few values per preset would spoil them.
    Price = S.ReadReal48();
    SetCatSymbol(ReadFixedText(S, 15));
}

void TRQDnItem::Store16(TObjectStream& S) {
    // Also 18 bytes per preset, though the middle value is Qmax, not Kv.
    StoreLegacyHeader(S, Real48Record(3));
    for (Integer I = 0; I < PresetCount(); ++I) {
        TRQPresetItem* P = RQPreset(I);
        S.WriteReal48(PresetNumberOf(P->Symbol()));
        S.WriteReal48(P->Qmax);
        S.WriteReal48(P->Kv);
    }
    S.WriteReal48(Price);
    WriteFixedText(S, CatSymbol(), 15);
}

void TRQDnItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TRQDnItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

// Its presets are of the one-pipe kind, with Beta, Kvb and Kvr; the row itself has no further
// fields.
IMPLEMENT_CLASS(T1PipePresetDztDNItem, TDztDNPresetItem0)

void T1PipePresetDztDNItem::Load(TObjectStream& S) {
    inherited::Load(S);
    LoadPresets(S);
}
void T1PipePresetDztDNItem::Store(TObjectStream& S) {
    inherited::Store(S);
    StorePresets(S);
}

// Price and catalogue symbol come first, as in TDztDNPresetItem, but each preset has five values,
// with dPmax last.
void T1PipePresetDztDNItem::Load16(TObjectStream& S) {
    Price = S.ReadReal48();
    SetCatSymbol(ReadFixedText(S, 15));
    Integer Size = 0;
    const Integer Count = ReadRowHeader16(S, Size);
    FPresets->FreeAll();
    for (Integer I = 0; I < Count; ++I) {
        auto* P = new T1PipePresetDztItem;
        FPresets->Insert(P);
        P->SetSymbol(PresetSymbolOf(S.ReadReal48()));
        P->Beta = S.ReadReal48();
        P->Kvb = S.ReadReal48();
        P->Kvr = S.ReadReal48();
        P->dPmax = ReadKPa48(S);
    }
}

void T1PipePresetDztDNItem::Store16(TObjectStream& S) {
    S.WriteReal48(Price);
    WriteFixedText(S, CatSymbol(), 15);
    // Five values of 6 bytes make 30, matching the five writes in the loop.
    StoreLegacyHeader(S, Real48Record(5));
    for (Integer I = 0; I < PresetCount(); ++I) {
        T1PipePresetDztItem* P = PipePreset(I);
        S.WriteReal48(PresetNumberOf(P->Symbol()));
        S.WriteReal48(P->Beta);
        S.WriteReal48(P->Kvb);
        S.WriteReal48(P->Kvr);
        WriteKPa48(S, P->dPmax);
    }
}

void T1PipePresetDztDNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<T1PipePresetDztDNItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

BEGIN_CLASS(TSDPDNItem, TDztDNPresetItem0)
    PROPERTY("Kvmin", &TSDPDNItem::Kvmin, &TSDPDNItem::Kvmin)
    PROPERTY("KvOpt", &TSDPDNItem::KvOpt, &TSDPDNItem::KvOpt)
    PROPERTY("Kvmax", &TSDPDNItem::Kvmax, &TSDPDNItem::Kvmax)
    PROPERTY("A0", [](TSDPDNItem* R) { return R->A[0]; }, [](TSDPDNItem* R, double V) { R->A[0] = V; })
    PROPERTY("A1", [](TSDPDNItem* R) { return R->A[1]; }, [](TSDPDNItem* R, double V) { R->A[1] = V; })
    PROPERTY("A2", [](TSDPDNItem* R) { return R->A[2]; }, [](TSDPDNItem* R, double V) { R->A[2] = V; })
    PROPERTY("A3", [](TSDPDNItem* R) { return R->A[3]; }, [](TSDPDNItem* R, double V) { R->A[3] = V; })
    PROPERTY("A4", [](TSDPDNItem* R) { return R->A[4]; }, [](TSDPDNItem* R, double V) { R->A[4] = V; })
    PROPERTY("A5", [](TSDPDNItem* R) { return R->A[5]; }, [](TSDPDNItem* R, double V) { R->A[5] = V; })
    PROPERTY("A6", [](TSDPDNItem* R) { return R->A[6]; }, [](TSDPDNItem* R, double V) { R->A[6] = V; })
    PROPERTY("A7", [](TSDPDNItem* R) { return R->A[7]; }, [](TSDPDNItem* R, double V) { R->A[7] = V; })
    PROPERTY("A8", [](TSDPDNItem* R) { return R->A[8]; }, [](TSDPDNItem* R, double V) { R->A[8] = V; })
    PROPERTY("A9", [](TSDPDNItem* R) { return R->A[9]; }, [](TSDPDNItem* R, double V) { R->A[9] = V; })
END_CLASS

void TSDPDNItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Kvmin = S.ReadDouble();
    KvOpt = S.ReadDouble();
    Kvmax = S.ReadDouble();
    ReadDoubles(S, A);
    // Comes last, after the three Kv values and all ten coefficients; Store writes them in the
    // same order.
    LoadPresets(S);
}
void TSDPDNItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Kvmin);
    S.WriteDouble(KvOpt);
    S.WriteDouble(Kvmax);
    WriteDoubles(S, A);
    StorePresets(S);
}

// The legacy order is Kvmin, Kvmax, KvOpt, while the current layout has KvOpt in the middle. No
// presets are read, so the list is left as it was.
void TSDPDNItem::Load16(TObjectStream& S) {
    Kvmin = S.ReadReal48();
    Kvmax = S.ReadReal48();
    KvOpt = S.ReadReal48();
    Qmin = S.ReadReal48();
    Qmax = S.ReadReal48();
    dPmax = ReadKPa48(S);
    Price = S.ReadReal48();
    SetCatSymbol(ReadFixedText(S, 15));
    // The legacy record has only five coefficients; A5 to A9 keep the values they had.
    for (int I = 0; I < 5; ++I) A[I] = S.ReadReal48();
}

// Mirrors Load16, including Kvmax before KvOpt. The presets and A5 to A9 are not written, so this
// layout holds less than the current one.
void TSDPDNItem::Store16(TObjectStream& S) {
    S.WriteReal48(Kvmin);
    S.WriteReal48(Kvmax);
    S.WriteReal48(KvOpt);
    S.WriteReal48(Qmin);
    S.WriteReal48(Qmax);
    WriteKPa48(S, dPmax);
    S.WriteReal48(Price);
    WriteFixedText(S, CatSymbol(), 15);
    for (int I = 0; I < 5; ++I) S.WriteReal48(A[I]);
}

// The inherited part also covers the limits and the presets, so a single coefficient or preset
// keeps the row from being empty.
bool TSDPDNItem::IsEmpty() const { return inherited::IsEmpty() && AllEmpty({Kvmin, KvOpt, Kvmax}) && AllEmpty(A); }

void TSDPDNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSDPDNItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Kvmin = Kvmin;
    D->KvOpt = KvOpt;
    D->Kvmax = Kvmax;
    // Copies all ten coefficients by value; the presets were already copied by the inherited call.
    std::copy(std::begin(A), std::end(A), D->A);
    D.Commit();
}

// Has a second list of presets, holding Kv rows, beside the inherited one. Preset, InsertPreset
// and DeletePreset work on the inherited list only, so each method dealing with whole rows has to
// handle FKvPresets as well.
IMPLEMENT_CLASS(TSDPRKvDNItem, TSDPDNItem)

TSDPRKvDNItem::TSDPRKvDNItem() : FKvPresets(new TObjectCollection(2)) {}
// Frees the second list only; the base destructor then frees the inherited one.
TSDPRKvDNItem::~TSDPRKvDNItem() { delete FKvPresets; }

void TSDPRKvDNItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // The inherited Load has replaced the first list by now; this one is emptied separately so
    // that old Kv rows do not remain.
    FKvPresets->FreeAll();
    const Integer Count = ReadRowCount(S, MinRowSize);
    // Creates the rows directly and not through NewPreset, which supplies the class for the first
    // list.
    LoadRows(S, FKvPresets, Count, [] { return new TKvPresetItem; });
}
void TSDPRKvDNItem::Store(TObjectStream& S) {
    inherited::Store(S);
    // The second list follows the first with its own count, in the order Load expects.
    StoreRows(S, FKvPresets);
}
// Either list having a row is enough to make the DN row non-empty.
bool TSDPRKvDNItem::IsEmpty() const { return inherited::IsEmpty() && FKvPresets->Count() == 0; }
void TSDPRKvDNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSDPRKvDNItem> D(Dest);
    inherited::CopyTo(Dest);
    // Copied row by row, so the copy owns its Kv presets and both objects can be freed
    // independently.
    CopyRows(FKvPresets, D->FKvPresets);
    D.Commit();
}
// Both lists are packed, as the inherited method knows only the first.
void TSDPRKvDNItem::PackRow() {
    inherited::PackRow();
    FKvPresets->Pack();
}
