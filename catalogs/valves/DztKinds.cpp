/*
 * Gives the valve kinds their default type codes and usage flags, their answers on Kv, flow limits
 * and pressure drop, and the part of the file records that belongs to each kind. The hydraulic
 * answers read the DN rows, or the bore list of an orifice, by position, so the order of rows and
 * presets decides the result. In layout B the base record comes first, then the fields and lists
 * of the kind, and where DN rows are read the legacy connections are converted last. Each Store16
 * writes what its Load16 expects in the same order, so the two must be changed together.
 */
#include "DztKinds.h"

#include "objects/ObjStream.h"
#include "objects/tools/FileTools.h"
#include "objects/tools/MathHelpers.h"
#include "platform/core/Reflection.h"
#include "server/Edition.h"

namespace {

// The sum is 6 + 15 + 14 = 35 bytes and must match what StorePriceList writes per record.
constexpr Integer PriceRecordSize = 35;  // Real48 price, 15 bytes catalogue number, 14 spaces

// The legacy list of prices and catalogue numbers that the loaders skip; its count is the row count.
Integer SkipPriceList(TObjectStream& S) {
    // The callers create as many rows as this count says, so it is checked before it is handed on.
    const Integer Count = SkipCollection16(S);
    CheckRowCount(S, Count, 1);
    return Count;
}

// Writes one record per DN row even though the loaders skip the contents: they take the number of
// rows to read from this list, so it has to agree with the rows that follow.
void StorePriceList(TObjectStream& S, const TCatDztDnItemsItem* Valve) {
    const Integer Count = Valve->GetDnCount();
    // The header holds a 16-bit count. The test comes before the cast, since 32768 would otherwise
    // turn into -32768.
    if (Count > 32767) throw EObjectStream(-14, {Count});
    WriteCollHeader16(S, SmallInt(Count), PriceRecordSize);
    for (Integer I = 0; I < Count; ++I) {
        S.WriteReal48(Valve->DnRow(I)->Price);
        WriteFixedText(S, Valve->DnRow(I)->CatSymbol(), 15);
        S.Write("              ", 14);
    }
}

// The same 16-bit limit for lists written without StorePriceList; call it before casting the count
// to SmallInt.
void CheckLegacyCount(Integer Count) {
    if (Count > 32767) throw EObjectStream(-14, {Count});
}

String PresetSymbolOf(double Number) {
    String T;
    PresetNumberToText(6, T, Number);
    return T;
}

double PresetNumberOf(const String& Symbol) {
    // Starts as empty, so a symbol from which the conversion sets no number is answered as an
    // empty Double.
    double V = EmptyFloat;
    PresetTextToNumber(Symbol, V);
    return V;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Kv valves

IMPLEMENT_CLASS(TCatDztKvItem, TCatDztDnItemsItem)

double TCatDztKvItem::GetKv(Integer DnIndex, double) const { return KvRow(DnIndex)->Kv; }

// This kind has no separate price list: price and catalogue number stand in each row's own record.
void TCatDztKvItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    Integer Size = 0;
    const Integer Count = ReadRowHeader16(S, Size);
    for (Integer I = 0; I < Count; ++I) {
        auto* Row = new TDztKvDNItem;
        // The row goes into the list before its fields are read, so a read error leaves it with
        // the valve and not adrift.
        FDnItems->Insert(Row);
        Row->Kv = S.ReadReal48();
        Row->dPmax = ReadKPa48(S);
        Row->Price = S.ReadReal48();
        Row->SetCatSymbol(ReadFixedText(S, 15));
    }
    // Runs after the loop because the conversion works out the thread size from each row's DN and
    // so needs the rows in place.
    ConvertLegacyConnections();
}

void TCatDztKvItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    CheckLegacyCount(GetDnCount());
    // A record is three 6-byte reals and 15 characters: 3 * 6 + 15 = 33.
    WriteCollHeader16(S, SmallInt(GetDnCount()), 33);
    for (Integer I = 0; I < GetDnCount(); ++I) {
        TDztKvDNItem* Row = KvRow(I);
        S.WriteReal48(Row->Kv);
        WriteKPa48(S, Row->dPmax);
        S.WriteReal48(Row->Price);
        WriteFixedText(S, Row->CatSymbol(), 15);
    }
}

// The CopyTo methods here share one order: D is set up on Dest before the inherited copy, so the
// base classes fill the object this class goes on with, and Commit comes after the last field.
void TCatDztKvItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztKvItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

BEGIN_CLASS(TCatDztTVMixCWUKvItem, TCatDztKvItem)
    PROPERTY("dPcwhwmax", &TCatDztTVMixCWUKvItem::dPcwhwmax, &TCatDztTVMixCWUKvItem::dPcwhwmax)
    PROPERTY_READONLY("TMixmin", &TCatDztTVMixCWUKvItem::TMixmin)
    PROPERTY_READONLY("TMixmax", &TCatDztTVMixCWUKvItem::TMixmax)
END_CLASS

TCatDztTVMixCWUKvItem::TCatDztTVMixCWUKvItem() : FTmixItems(new TObjectCollection(2)) {
    FUsageFlags |= ufCheckQrange;
    SetTyp(78);
}

TCatDztTVMixCWUKvItem::~TCatDztTVMixCWUKvItem() { delete FTmixItems; }

// The range is taken by position and nothing here sorts or compares. Rows of 35, 40 and 45 give 35
// here and 45 in TMixmax; a single row gives both ends, and no rows give an empty Double.
double TCatDztTVMixCWUKvItem::TMixmin() const {
    return FTmixItems->Count() ? static_cast<TTmixItem*>(FTmixItems->At(0))->Tmix : EmptyFloat;
}

double TCatDztTVMixCWUKvItem::TMixmax() const {
    return FTmixItems->Count() ? static_cast<TTmixItem*>(FTmixItems->At(FTmixItems->Count() - 1))->Tmix : EmptyFloat;
}

void TCatDztTVMixCWUKvItem::Load(TObjectStream& S) {
    inherited::Load(S);
    dPcwhwmax = S.ReadDouble();
    // Drops the rows already held, so that loading into a used item does not append to them.
    FTmixItems->FreeAll();
    LoadRows(S, FTmixItems, ReadRowCount(S, MinRowSize), [] { return new TTmixItem; });
}

void TCatDztTVMixCWUKvItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(dPcwhwmax);
    StoreRows(S, FTmixItems);
}

void TCatDztTVMixCWUKvItem::Pack() {
    inherited::Pack();
    // The temperature rows are a list of this class, which the inherited Pack does not know.
    FTmixItems->Pack();
}

void TCatDztTVMixCWUKvItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztTVMixCWUKvItem> D(Dest);
    inherited::CopyTo(Dest);
    D->dPcwhwmax = dPcwhwmax;
    CopyRows(FTmixItems, D->FTmixItems);
    D.Commit();
}

IMPLEMENT_CLASS(TCatDztKvFQItem, TCatDztDnItemsItem)

double TCatDztKvFQItem::GetKv(Integer DnIndex, double Q) const {
    // Here the Kv depends on the flow, so Q is passed on to the row. An index beyond the rows, 255
    // included, raises the collection's index error.
    return static_cast<TDztKvFQDNItem*>(DnRow(DnIndex))->KvAtFlow(Q);
}

void TCatDztKvFQItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztKvFQItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// Presettable and thermostatic valves

IMPLEMENT_CLASS(TCatDztRKvItem, TCatDztDnItemsItem)

TCatDztRKvItem::TCatDztRKvItem() { FUsageFlags |= ufRegKv; }

// Answers the first preset that qualifies, and LastKv the last one. GetKvMax and GetKvMin rest on
// this, so presets must run from the largest Kv to the smallest. With 0.8, 0.5 and 0.1, of which
// 0.8 does not qualify, the maximum is 0.5 and the minimum 0.1.
double TCatDztRKvItem::FirstKv(Integer DnIndex) const {
    // Only 255 (no DN) gives nil and so an empty answer; another index beyond the rows raises an
    // error.
    TDztDNItem0* Row = DnRowForCalc(DnIndex);
    if (!Row) return EmptyFloat;
    auto* P = static_cast<TDztDNPresetItem*>(Row);
    for (Integer I = 0; I < P->PresetCount(); ++I)
        if (Qualifies(P->KvPreset(I))) return P->KvPreset(I)->Kv;
    return EmptyFloat;
}

double TCatDztRKvItem::LastKv(Integer DnIndex) const {
    TDztDNItem0* Row = DnRowForCalc(DnIndex);
    if (!Row) return EmptyFloat;
    auto* P = static_cast<TDztDNPresetItem*>(Row);
    for (Integer I = P->PresetCount() - 1; I >= 0; --I)
        if (Qualifies(P->KvPreset(I))) return P->KvPreset(I)->Kv;
    return EmptyFloat;
}

double TCatDztRKvItem::GetKvMax(Integer DnIndex) const { return FirstKv(DnIndex); }
double TCatDztRKvItem::GetKvMin(Integer DnIndex) const { return LastKv(DnIndex); }

// The drop of the valve at its most open qualifying preset; GetDpThrottled uses the most closed
// one.
double TCatDztRKvItem::GetDp(Integer DnIndex, double Q) const { return DpOfKv(Q, FirstKv(DnIndex)); }

double TCatDztRKvItem::GetDpThrottled(Integer DnIndex, Integer Mode, double Q) const {
    // The DN index is first replaced by the one that applies in this Mode. The cast keeps 255 as
    // "no DN", but DnIndex must not exceed 255, as 256 would become 0.
    return DpOfKv(Q, LastKv(GetCalcDnIndex(Byte(DnIndex), Mode)));
}

void TCatDztRKvItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    // Bit 20 is ufSmoothKvReg. The separate byte overrules the bit in the usage flags of the base
    // record, in both directions.
    SetUsageBit<20>(S.ReadBool());
    const Integer Count = SkipPriceList(S);
    for (Integer I = 0; I < Count; ++I) {
        auto* Row = new TDztDNPresetItem;
        FDnItems->Insert(Row);
        Row->Load16(S);
    }
    ConvertLegacyConnections();
}

void TCatDztRKvItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteBoolean(UsageBit<20>());
    StorePriceList(S, this);
    for (Integer I = 0; I < GetDnCount(); ++I) PresetRow(I)->Store16(S);
}

void TCatDztRKvItem::Pack() {
    inherited::Pack();
    // Set again because SetUsageFlags or a loaded record can have replaced the flags the
    // constructor set.
    FUsageFlags |= ufRegKv;
}

void TCatDztRKvItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztRKvItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

BEGIN_CLASS(TCatDztTVCyrKvItem, TCatDztDnItemsItem)
    PROPERTY("Xpo", &TCatDztTVCyrKvItem::Xpo, &TCatDztTVCyrKvItem::Xpo)
    PROPERTY("TdisStart", &TCatDztTVCyrKvItem::TdisStart, &TCatDztTVCyrKvItem::TdisStart)
    PROPERTY("Tdis", &TCatDztTVCyrKvItem::Tdis, &TCatDztTVCyrKvItem::Tdis)
    PROPERTY_READONLY("Tcyrmin", &TCatDztTVCyrKvItem::Tcyrmin)
    PROPERTY_READONLY("Tcyrmax", &TCatDztTVCyrKvItem::Tcyrmax)
END_CLASS

TCatDztTVCyrKvItem::TCatDztTVCyrKvItem() : FTcyrItems(new TObjectCollection(2)) {
    FUsageFlags |= ufRegKv;
    SetTyp(117);
}

TCatDztTVCyrKvItem::~TCatDztTVCyrKvItem() { delete FTcyrItems; }

// As with the mixing temperatures, the limits are simply the first and last rows, so the rows must
// be in ascending order.
double TCatDztTVCyrKvItem::Tcyrmin() const {
    return FTcyrItems->Count() ? static_cast<TTcyrItem*>(FTcyrItems->At(0))->Tcyr : EmptyFloat;
}

double TCatDztTVCyrKvItem::Tcyrmax() const {
    return FTcyrItems->Count() ? static_cast<TTcyrItem*>(FTcyrItems->At(FTcyrItems->Count() - 1))->Tcyr : EmptyFloat;
}

// Finds the first selectable preset from either end of the list. If ufRegXp is set, the first pass
// also demands an Xp within its maximum; the second pass drops that demand, so a valve with no
// such preset still gets a Kv. With Kv 1.2 (Xp too large), 0.8 and 0.5, the search from the front
// gives 0.8; if all three have too large an Xp, it gives 1.2.
double TCatDztTVCyrKvItem::PickKv(Integer DnIndex, bool FromEnd) const {
    TDztDNItem0* Row = DnRowForCalc(DnIndex);
    if (!Row) return EmptyFloat;
    auto* P = static_cast<TTVCyrDztDNItem*>(Row);
    const Integer N = P->PresetCount();
    const bool CheckXp = FUsageFlags & ufRegXp;
    for (int Pass = 0; Pass < 2; ++Pass) {
        for (Integer K = 0; K < N; ++K) {
            // With three presets, FromEnd visits the indexes 2, 1, 0.
            TKvPresetItem* Preset = P->KvPreset(FromEnd ? N - 1 - K : K);
            if (!Preset->IsSelectableRow()) continue;
            if (Pass == 0 && CheckXp && !Preset->IsXpWithinMax()) continue;
            return Preset->Kv;
        }
    }
    return EmptyFloat;
}

double TCatDztTVCyrKvItem::GetKvMax(Integer DnIndex) const { return PickKv(DnIndex, false); }
double TCatDztTVCyrKvItem::GetKvMin(Integer DnIndex) const { return PickKv(DnIndex, true); }
double TCatDztTVCyrKvItem::GetDp(Integer DnIndex, double Q) const { return DpOfKv(Q, PickKv(DnIndex, false)); }

// Mirrors GetDp, but searches from the closed end and at the DN index that applies in this Mode.
double TCatDztTVCyrKvItem::GetDpThrottled(Integer DnIndex, Integer Mode, double Q) const {
    return DpOfKv(Q, PickKv(GetCalcDnIndex(Byte(DnIndex), Mode), true));
}

void TCatDztTVCyrKvItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Xpo = S.ReadDouble();
    TdisStart = S.ReadDouble();
    Tdis = S.ReadDouble();
    // The rows replace those held; their count follows the three doubles in the record, so the
    // reading order is fixed.
    FTcyrItems->FreeAll();
    LoadRows(S, FTcyrItems, ReadRowCount(S, MinRowSize), [] { return new TTcyrItem; });
}

void TCatDztTVCyrKvItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(Xpo);
    S.WriteDouble(TdisStart);
    S.WriteDouble(Tdis);
    StoreRows(S, FTcyrItems);
}

void TCatDztTVCyrKvItem::Pack() {
    inherited::Pack();
    FTcyrItems->Pack();
}

void TCatDztTVCyrKvItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztTVCyrKvItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Xpo = Xpo;
    D->TdisStart = TdisStart;
    D->Tdis = Tdis;
    CopyRows(FTcyrItems, D->FTcyrItems);
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// Flow meters and pressure regulators

IMPLEMENT_CLASS(TCatDztFMItem, TCatDztDnItemsItem)

TCatDztFMItem::TCatDztFMItem() {
    SetTyp(11);
    FUsageFlags |= ufFlowmeter | ufSmoothQReg | ufCheckQrange;
}

double TCatDztFMItem::GetKv(Integer DnIndex, double) const { return FMRow(DnIndex)->Kv; }

double TCatDztFMItem::GetQmaxNominal() const {
    auto* Row = static_cast<TDztFMDNItem*>(LastSelectableRow());
    // No selectable row gives 0 here, not an empty Double, so callers cannot use the empty test to
    // detect it.
    return Row ? Row->Qn : 0;
}

void TCatDztFMItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // A meter remains marked as one even if its stored flags lack the bit. The other two
    // constructor flags are left as the base load leaves them.
    FUsageFlags |= ufFlowmeter;
}

void TCatDztFMItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    // The value is not used, but the byte has to be consumed to stay in step with the record;
    // Store16 writes true in its place.
    S.ReadBool();
    FUsageFlags |= ufFlowmeter | ufSmoothQReg | ufCheckQrange;
    const Integer Count = SkipPriceList(S);
    for (Integer I = 0; I < Count; ++I) {
        auto* Row = new TDztFMDNItem;
        FDnItems->Insert(Row);
        Integer Size = 0;
        const Integer Points = ReadRowHeader16(S, Size);
        // A point is three reals, of which the first is ignored. The first point gives Qmin, the
        // second Qn, and the second's Kv replaces the first's. Further points are read only to
        // move past them. Flows of 0.03 and 1.5 give Qmin 0.03, Qn 1.5 and Qmax 3.0.
        for (Integer P = 0; P < Points; ++P) {
            S.ReadReal48();
            const double Q = S.ReadReal48();
            const double Kv = S.ReadReal48();
            if (P == 0) {
                Row->Qmin = Q;
                Row->Kv = Kv;
            } else if (P == 1) {
                Row->Qn = Q;
                // The empty marker is tested before doubling, so that an empty Qn gives an empty
                // Qmax.
                Row->Qmax = Q == EmptyFloat ? EmptyFloat : 2 * Q;
                Row->Kv = Kv;
            }
        }
        Row->Price = S.ReadReal48();
        Row->SetCatSymbol(ReadFixedText(S, 15));
    }
    // Cleared after the base load, whatever the record's flags said.
    FUsageFlags &= ~ufRegQ;
    ConvertLegacyConnections();
}

void TCatDztFMItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteBoolean(true);
    StorePriceList(S, this);
    for (Integer I = 0; I < GetDnCount(); ++I) {
        TDztFMDNItem* Row = FMRow(I);
        // A row without Qn is written with no points, and reading it back then sets none of the
        // flow fields.
        if (Row->Qn != EmptyFloat) {
            WriteCollHeader16(S, 2, 18);
            // Q is written twice to fill the first value of a point, which the loader ignores.
            // Qmax is not written, as the loader derives it from Qn. A point takes 3 * 6 = 18
            // bytes.
            for (double Q : {Row->Qmin, Row->Qn}) {
                S.WriteReal48(Q);
                S.WriteReal48(Q);
                S.WriteReal48(Row->Kv);
            }
        } else {
            WriteCollHeader16(S, 0, 18);
        }
        // This is the price the loader keeps; the copy in the price list above is skipped.
        S.WriteReal48(Row->Price);
        WriteFixedText(S, Row->CatSymbol(), 15);
    }
}

void TCatDztFMItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztFMItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

IMPLEMENT_CLASS(TCatDztPRegItem, TCatDztDnItemsItem)

TCatDztPRegItem::TCatDztPRegItem() {
    SetTyp(160);
    FUsageFlags |= ufCheckQrange;
}

double TCatDztPRegItem::GetKv(Integer DnIndex, double) const { return PRegRow(DnIndex)->Kv; }

double TCatDztPRegItem::GetQmaxNominal() const {
    auto* Row = static_cast<TDztPRegDNItem*>(LastSelectableRow());
    if (!Row) return 0;
    // PRegAltValues switches between the two maximum flows of a row. GetDnQmax makes the same
    // choice, and the two must stay alike.
    return PRegAltValues ? Row->QmaxIndustry : Row->Qmax;
}

double TCatDztPRegItem::GetDnQmax(Integer DnIndex) const {
    // Beyond the rows the answer is empty and no error is raised; the outlet pressure limits below
    // do the same.
    auto* Row = static_cast<TDztPRegDNItem*>(DnRowOrNil(DnIndex));
    if (!Row) return EmptyFloat;
    return PRegAltValues ? Row->QmaxIndustry : Row->Qmax;
}

double TCatDztPRegItem::GetDnPoutmin(Integer DnIndex) const {
    auto* Row = static_cast<TDztPRegDNItem*>(DnRowOrNil(DnIndex));
    return Row ? Row->Poutmin : EmptyFloat;
}

double TCatDztPRegItem::GetDnPoutmax(Integer DnIndex) const {
    auto* Row = static_cast<TDztPRegDNItem*>(DnRowOrNil(DnIndex));
    return Row ? Row->Poutmax : EmptyFloat;
}

void TCatDztPRegItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztPRegItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// Orifices

double OrificeDp(double Din, double d, double Q) {
    // Written as !(x > 0) so that a diameter that is not a number is refused along with zero and
    // negative ones, before it reaches Power.
    if (Din == EmptyFloat || d == EmptyFloat || Q == EmptyFloat || !(Din > 0) || !(d > 0) || Q < 0) return EmptyFloat;
    if (Q == 0) return 0;  // no flow, no drop (the power of 0 has no logarithm)
    const double C = Power(Din, 0.194) * 0.137709;
    // E is the bore at which the drop would be exactly 1 for this pipe and flow, since d = E gives
    // 1 in the next step.
    const double E = C * Power(Q, 0.404);
    // Twice the bore gives 2^-4.95, about 1/31 of the drop. Twice the flow raises E by 2^0.404 and
    // the drop by 2^(0.404 * 4.95), almost exactly 4, so the drop grows with the square of the
    // flow.
    return Power(d / E, -4.95);
}

IMPLEMENT_CLASS(TCatDztOrificeItem, TCatDztItem)

TCatDztOrificeItem::TCatDztOrificeItem() : FOrificeItems(new TObjectCollection(2)) {
    SetTyp(105);
    // The mask is supply and return (3), ufDNDown (0x40), ufNeedMatInfo and ufInsertInRes (0x300)
    // and ufDNUp (0x04000000).
    FUsageFlags |= 0x04000343;
    // The value sets bits 0, 1, 2, 5 and 6: the three water uses and both glycols.
    FInstallFlags |= 0x67;
}

TCatDztOrificeItem::~TCatDztOrificeItem() { delete FOrificeItems; }

void TCatDztOrificeItem::InsertBore(Integer Index, TOrificeItem* Row) {
    // The index is clamped to the list: with two bores, -3 inserts at the front and 9 appends.
    FOrificeItems->AtInsert(std::min(std::max(Index, 0), FOrificeItems->Count()), Row);
}

double TCatDztOrificeItem::GetDnPrice(Integer DnIndex) const {
    // The index counts bores here, not DN sizes as in the kinds with DN rows.
    return DnIndex >= 0 && DnIndex < BoreCount() ? Bore(DnIndex)->Price : EmptyFloat;
}

// Without throttling the orifice adds no drop; the drop of a bore comes from GetDpThrottled.
double TCatDztOrificeItem::GetDp(Integer, double Q) const { return Q == EmptyFloat ? EmptyFloat : 0; }

// DnIndex selects the inner diameter from the rows of the pipe whose sub-catalogue holds the
// orifice, so in any other catalogue the answer is empty. The first selectable bore in list order
// is used, whatever its size, and Mode has no effect.
double TCatDztOrificeItem::GetDpThrottled(Integer DnIndex, Integer, double Q) const {
    TDztPipeHost* Pipe = GetPipeItem();
    if (!Pipe || DnIndex < 0 || DnIndex >= Pipe->PipeDnCount()) return EmptyFloat;
    for (Integer I = 0; I < BoreCount(); ++I)
        if (Bore(I)->IsSelectableRow()) return OrificeDp(Pipe->PipeDins(DnIndex), Bore(I)->Dins, Q);
    return EmptyFloat;
}

void TCatDztOrificeItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // Comes after the inherited load, which reads a type code from the record, so that 105
    // prevails.
    SetTyp(105);
    FOrificeItems->FreeAll();
    LoadRows(S, FOrificeItems, ReadRowCount(S, MinRowSize), [] { return new TOrificeItem; });
}

void TCatDztOrificeItem::Store(TObjectStream& S) {
    inherited::Store(S);
    StoreRows(S, FOrificeItems);
}

void TCatDztOrificeItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    // The constructor's mask without 0x300: ufNeedMatInfo and ufInsertInRes stay as the base load
    // leaves them.
    FUsageFlags |= 0x04000043;
    FInstallFlags |= 0x67;
    Integer Size = 0;
    const Integer Count = ReadRowHeader16(S, Size);
    FOrificeItems->FreeAll();
    for (Integer I = 0; I < Count; ++I) {
        auto* Row = new TOrificeItem;
        FOrificeItems->Insert(Row);
        Row->SetDinsmm(S.ReadReal48());
    }
}

void TCatDztOrificeItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    CheckLegacyCount(BoreCount());
    // A record is a single 6-byte real, the bore; the price of a bore is not part of this layout.
    WriteCollHeader16(S, SmallInt(BoreCount()), 6);
    for (Integer I = 0; I < BoreCount(); ++I) S.WriteReal48(Bore(I)->Dinsmm());
}

void TCatDztOrificeItem::Pack() {
    inherited::Pack();
    FUsageFlags |= ufCHSupplyOrReturn | ufNeedMatInfo;
    SetTyp(105);
    FOrificeItems->Pack();
}

void TCatDztOrificeItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztOrificeItem> D(Dest);
    inherited::CopyTo(Dest);
    CopyRows(FOrificeItems, D->FOrificeItems);
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// Flow regulators, one-pipe valves, stabilisers

IMPLEMENT_CLASS(TCatDztDataOnlyItem, TCatDztDnItemsItem)

IMPLEMENT_CLASS(TCatDztRQItem, TCatDztDataOnlyItem)

TCatDztRQItem::TCatDztRQItem() { FUsageFlags |= ufCheckQrange | ufRegQ; }

void TCatDztRQItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    SetUsageBit<20>(S.ReadBool());
    // The prices are skipped, and only the row count is taken from the list.
    const Integer Count = SkipPriceList(S);
    for (Integer I = 0; I < Count; ++I) {
        auto* Row = new TRQDnItem;
        FDnItems->Insert(Row);
        Row->Load16(S);
    }
    ConvertLegacyConnections();
}

void TCatDztRQItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteBoolean(UsageBit<20>());
    StorePriceList(S, this);
    for (Integer I = 0; I < GetDnCount(); ++I) RQRow(I)->Store16(S);
}

void TCatDztRQItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztRQItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

IMPLEMENT_CLASS(TCatDzt1PipeKvItem, TCatDztDataOnlyItem)

TCatDzt1PipeKvItem::TCatDzt1PipeKvItem() { FUsageFlags |= ufRegKv; }

void TCatDzt1PipeKvItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    // A false byte leaves the bit as the base load set it, while TCatDztRKvItem clears it in that
    // case.
    if (S.ReadBool()) FUsageFlags |= ufSmoothKvReg;
    const Integer Count = SkipPriceList(S);
    for (Integer I = 0; I < Count; ++I) {
        auto* Row = new T1PipePresetDztDNItem;
        FDnItems->Insert(Row);
        Row->Load16(S);
    }
    ConvertLegacyConnections();
}

void TCatDzt1PipeKvItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteBoolean(UsageBit<20>());
    StorePriceList(S, this);
    for (Integer I = 0; I < GetDnCount(); ++I) PipeRow(I)->Store16(S);
}

void TCatDzt1PipeKvItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDzt1PipeKvItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

// Layout B keeps one preset list for the whole valve, ahead of the rows, while in memory each row
// has its own. The list is read into a temporary collection and copied into the rows once they are
// read. With three presets and four rows, one of them empty, three rows get three presets each.
void TCatDztDataOnlyItem::LoadSharedAndRows(TObjectStream& S) {
    Integer Size = 0;
    const Integer SharedCount = ReadRowHeader16(S, Size);
    TObjectCollection Shared(2);
    for (Integer I = 0; I < SharedCount; ++I) {
        auto* P = new TSDPPresetItem;
        Shared.Insert(P);
        // The record holds the preset as a number, the row as text; StoreSharedAndRows converts it
        // back.
        P->SetSymbol(PresetSymbolOf(S.ReadReal48()));
        P->dPst = S.ReadReal48();
        P->Qmax = S.ReadReal48();
    }
    const Integer Count = ReadRowHeader16(S, Size);
    FDnItems->FreeAll();
    for (Integer I = 0; I < Count; ++I) {
        // A kind that uses this method must return a row from NewDnRow, and one derived from
        // TSDPDNItem, because the casts below are unchecked.
        TDztDNItem0* Row = NewDnRow();
        FDnItems->Insert(Row);
        Row->Load16(S);
    }
    for (TObject* Row : *FDnItems) {
        auto* R = static_cast<TSDPDNItem*>(Row);
        // An empty row gets no presets, so it still counts as empty afterwards.
        if (!R->IsEmpty()) CopyRows(&Shared, R->Presets());
    }
}

// The layout has room for one preset list, so the first row with presets supplies it for all.
// Presets of later rows that differ from it are not written, and on reading each non-empty row
// gets the shared list.
void TCatDztDataOnlyItem::StoreSharedAndRows(TObjectStream& S) {
    const TSDPDNItem* Source = nullptr;
    for (TObject* Row : *FDnItems) {
        auto* R = static_cast<TSDPDNItem*>(Row);
        if (R->PresetCount() > 0) {
            Source = R;
            break;
        }
    }
    // If no row has presets, a list with count 0 is still written, because the loader expects its
    // header.
    const Integer SharedCount = Source ? Source->PresetCount() : 0;
    CheckLegacyCount(SharedCount);
    WriteCollHeader16(S, SmallInt(SharedCount), 18);
    for (Integer I = 0; I < SharedCount; ++I) {
        TSDPPresetItem* P = Source->SDPPreset(I);
        S.WriteReal48(PresetNumberOf(P->Symbol()));
        S.WriteReal48(P->dPst);
        S.WriteReal48(P->Qmax);
    }
    CheckLegacyCount(GetDnCount());
    WriteCollHeader16(S, SmallInt(GetDnCount()), 87);
    for (Integer I = 0; I < GetDnCount(); ++I) DnRow(I)->Store16(S);
}

IMPLEMENT_CLASS(TCatDZTSDPItem, TCatDztDataOnlyItem)

TCatDZTSDPItem::TCatDZTSDPItem() { FUsageFlags |= ufRegdP; }

void TCatDZTSDPItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    LoadSharedAndRows(S);
    ConvertLegacyConnections();
}

void TCatDZTSDPItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    StoreSharedAndRows(S);
}

void TCatDZTSDPItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDZTSDPItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

IMPLEMENT_CLASS(TCatDztSDPRKvItem, TCatDztDataOnlyItem)

void TCatDztSDPRKvItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    LoadSharedAndRows(S);
    // The Kv presets follow as a second set of records with a count of their own, which need not
    // equal the number of DN rows.
    const Integer Count = SkipPriceList(S);
    for (Integer I = 0; I < Count; ++I) {
        TDztDNPresetItem Kv;
        Kv.Load16(S);
        // Only the presets are taken over. A record beyond the rows is still read, to keep the
        // place in the stream, and then dropped: with three rows and four records the fourth has
        // no effect.
        if (I < GetDnCount()) CopyRows(Kv.Presets(), SDPRKvRow(I)->KvPresets());
    }
    ConvertLegacyConnections();
}

void TCatDztSDPRKvItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    StoreSharedAndRows(S);
    StorePriceList(S, this);
    for (Integer I = 0; I < GetDnCount(); ++I) {
        TSDPRKvDNItem* Row = SDPRKvRow(I);
        // The row is recast as a plain preset row, because Load16 reads this part with that class.
        // Price and catalogue number are filled in as well, although the loader here takes only
        // the presets back.
        TDztDNPresetItem Kv;
        Kv.Price = Row->Price;
        Kv.SetCatSymbol(Row->CatSymbol());
        CopyRows(Row->KvPresets(), Kv.Presets());
        Kv.Store16(S);
    }
}

void TCatDztSDPRKvItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztSDPRKvItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}
