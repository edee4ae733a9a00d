/*
 * Implements the common behaviour of valve and fitting catalogue items: nominal diameters (DN),
 * connections, pressure drop, links and storage. A DN is handled as an index into a table chosen
 * by connection type, and the available DNs form a 32-bit mask with one bit per index. The base
 * class answers questions through virtual getters, TCatDztItem keeps the data behind them and
 * reads and writes the current and the legacy record, and TCatDztDnItemsItem adds one row per DN
 * index. Pack() rebuilds the mask and row flags from the rows, so it has to follow row edits
 * before the DN queries are used.
 */
#include "DztItems.h"

#include "DztModuleSeam.h"

#include "catalog/Cat.h"
#include "components/LookUps.h"
#include "objects/ObjStream.h"
#include "platform/core/Reflection.h"

#include <cmath>
#include <memory>

namespace {

// An index outside 0..31 counts as not set, which also keeps the shift defined. The set is shifted
// as unsigned because bit 31 is the sign bit of an Integer.
bool BitSet(Integer Set, Integer Bit) { return Bit >= 0 && Bit < 32 && ((LongWord(Set) >> Bit) & 1); }

// DN in mm rounded to the nearest integer, halves to even; EmptyInt for an empty or unreasonable value.
Integer RoundDn(double Dn) {
    // The size limit keeps the conversion to Integer within range. A DN of 22.5 becomes 22 and
    // 23.5 becomes 24.
    if (Dn == EmptyFloat || !std::isfinite(Dn) || std::fabs(Dn) > 1e9) return EmptyInt;
    return Integer(std::nearbyint(Dn));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TCatDztOrFittItem0

#define USAGE(Name, Bit) PROPERTY(Name, &TCatDztOrFittItem0::UsageBit<Bit>, &TCatDztOrFittItem0::SetUsageBit<Bit>)
// Usage and install bits are numbered separately, so bit 0 is coCHSupply in one word and coH2OCW
// in the other.
#define INSTALL(Name, Bit) PROPERTY(Name, &TCatDztOrFittItem0::InstallBit<Bit>, &TCatDztOrFittItem0::SetInstallBit<Bit>)

// The combined names coCHSupplyAndReturn and coDNUpAndDown have no setter: they are changed
// through the single flags. coGlobal reads through its own getter, while its setter writes usage
// bit 15.
BEGIN_CLASS(TCatDztOrFittItem0, TCatItem)
    PROPERTY("ConnItemsCount", &TCatDztOrFittItem0::GetConnItemsCount, &TCatDztOrFittItem0::SetConnItemsCount)
    PROPERTY("Conn1Type", &TCatDztOrFittItem0::ConnTypeProp1, &TCatDztOrFittItem0::SetConnTypeProp1)
    PROPERTY("Conn2Type", &TCatDztOrFittItem0::ConnTypeProp2, &TCatDztOrFittItem0::SetConnTypeProp2)
    PROPERTY("Conn3Type", &TCatDztOrFittItem0::ConnTypeProp3, &TCatDztOrFittItem0::SetConnTypeProp3)
    PROPERTY("Conn4Type", &TCatDztOrFittItem0::ConnTypeProp4, &TCatDztOrFittItem0::SetConnTypeProp4)
    USAGE("coCHSupply", 0)
    USAGE("coCHReturn", 1)
    USAGE("coCHSupplyOrReturn", 2)
    PROPERTY_READONLY("coCHSupplyAndReturn", &TCatDztOrFittItem0::coCHSupplyAndReturn)
    USAGE("coReduction", 3)
    USAGE("coExtension", 4)
    USAGE("coPSignal", 5)
    USAGE("coDNDown", 6)
    USAGE("coAddPTodPSt", 7)
    USAGE("coNeedMatInfo", 8)
    USAGE("coInsertInRes", 9)
    USAGE("coRegXp", 10)
    USAGE("coRegKv", 11)
    USAGE("coRegdP", 12)
    USAGE("coRegQ", 13)
    PROPERTY("coGlobal", &TCatDztOrFittItem0::coGlobal, &TCatDztOrFittItem0::SetUsageBit<15>)
    USAGE("coAddXp", 16)
    USAGE("coXpFKv", 17)
    USAGE("coXpFQ", 18)
    USAGE("coSmoothdPReg", 19)
    USAGE("coSmoothKvReg", 20)
    USAGE("coCheckQrange", 21)
    USAGE("coValveInRad", 22)
    USAGE("coUsedInMatSet", 23)
    USAGE("coDztSet", 24)
    USAGE("coUserDztSet", 25)
    USAGE("coDNUp", 26)
    PROPERTY_READONLY("coDNUpAndDown", &TCatDztOrFittItem0::coDNUpAndDown)
    USAGE("coSmoothQReg", 27)
    USAGE("coXpUnitProcdP", 29)
    USAGE("coDontPutToMatSet", 30)
    USAGE("coFlowmeter", 31)
    INSTALL("coH2OCW", 0)
    INSTALL("coH2OHW", 1)
    INSTALL("coH2OCyr", 2)
    INSTALL("coGlicolEtyl", 5)
    INSTALL("coGlicolProp", 6)
    INSTALL("coOnCUPipeConn", 9)
    PROPERTY("SRSymbol", &TCatDztOrFittItem0::GetSRSymbol, &TCatDztOrFittItem0::SetSRSymbol)
    PROPERTY("MatSetSymbol", &TCatDztOrFittItem0::GetMatSetSymbol, &TCatDztOrFittItem0::SetMatSetSymbol)
    PROPERTY("Material", &TCatDztOrFittItem0::GetMaterial, &TCatDztOrFittItem0::SetMaterial)
    PROPERTY("TRmax", &TCatDztOrFittItem0::GetTRmax, &TCatDztOrFittItem0::SetTRmax)
    PROPERTY("Tmax", &TCatDztOrFittItem0::GetTmax, &TCatDztOrFittItem0::SetTmax)
    PROPERTY("TRmin", &TCatDztOrFittItem0::GetTRmin, &TCatDztOrFittItem0::SetTRmin)
    PROPERTY("Tmin", &TCatDztOrFittItem0::GetTmin, &TCatDztOrFittItem0::SetTmin)
    PROPERTY("PRmax", &TCatDztOrFittItem0::GetPRmax, &TCatDztOrFittItem0::SetPRmax)
    PROPERTY("Pmax", &TCatDztOrFittItem0::GetPmax, &TCatDztOrFittItem0::SetPmax)
END_CLASS

#undef USAGE
#undef INSTALL

TDztPipeHost* TCatDztOrFittItem0::GetPipeItem() const {
    // An item belongs to a pipe when the catalogue that owns it hangs on a pipe host. With no
    // owner, no owner item or another kind of owner item the result is null, and callers then use
    // the general DN tables.
    TCustomCat* Cat = Owner();
    return Cat && Cat->OwnerItem ? dynamic_cast<TDztPipeHost*>(Cat->OwnerItem) : nullptr;
}

// Selects the table that a DN index refers to, so the same index can mean different sizes on two
// connections. The pipe's own table applies only inside a pipe host and only for types 0, 5, 10,
// 15 or none: type 100 there still gives steel. Without a pipe host those types fall through to
// steel as well.
TDnKind TCatDztOrFittItem0::GetDnKind(Integer ConnIndex) const {
    const Integer T = GetConnType(ConnIndex);
    if (GetPipeItem() && (T == 0 || T == 5 || T == 10 || T == 15 || T == EmptyInt)) return dkPipe;
    if (T == 200 || T == 205) return dkMetric;
    if (T == 220 || T == 225) return dkCopper;
    return dkSteel;
}

// These have no general answer and end in AbstractError(), so a class whose DNs, Kv or nominal
// flow are asked for has to override them.
Integer TCatDztOrFittItem0::GetDnCount() const { AbstractError(); }
double TCatDztOrFittItem0::GetKv(Integer, double) const { AbstractError(); }
double TCatDztOrFittItem0::GetKvMin(Integer) const { AbstractError(); }
double TCatDztOrFittItem0::GetKvMax(Integer) const { AbstractError(); }
double TCatDztOrFittItem0::GetQmaxNominal() const { AbstractError(); }
Byte TCatDztOrFittItem0::GetCalcDnIndex(Byte, Integer) const { AbstractError(); }

// The index has a meaning only together with Kind. The pipe branch checks the range itself, since
// the length of that table depends on the host, and gives EmptyInt outside it.
Integer TCatDztOrFittItem0::DnByKind(TDnKind Kind, Integer DnIndex) const {
    switch (Kind) {
        case dkPipe: {
            TDztPipeHost* Pipe = GetPipeItem();
            return Pipe && DnIndex >= 0 && DnIndex < Pipe->PipeDnCount() ? Pipe->PipeDnom(DnIndex) : EmptyInt;
        }
        case dkMetric: return Dn2FromIndex(DnIndex);
        case dkCopper: return CuDnFromIndex(DnIndex);
        default: return DnFromIndex(DnIndex);
    }
}

// An index whose bit is clear in the set gives EmptyInt even if the table has a size there.
Integer TCatDztOrFittItem0::GetDn(Integer DnIndex) const {
    return BitSet(GetDnSet(), DnIndex) ? DnByKind(GetDnKind(1), DnIndex) : EmptyInt;
}

Integer TCatDztOrFittItem0::GetConn1Dn(Integer DnIndex) const {
    return BitSet(GetConn1DnSet(255, 255), DnIndex) ? DnByKind(GetDnKind(1), DnIndex) : EmptyInt;
}

Integer TCatDztOrFittItem0::GetConn2Dn(Integer DnIndex) const {
    return BitSet(GetConn1DnSet(255, 255), DnIndex) ? DnByKind(GetDnKind(2), DnIndex) : EmptyInt;
}

// 255 is the byte value for no DN index. No set is consulted here, unlike for connections 1 and 2.
Integer TCatDztOrFittItem0::GetConn3Dn(Integer DnIndex) const {
    return DnIndex == 255 ? EmptyInt : DnByKind(GetDnKind(3), DnIndex);
}

// Connection 4 takes its DN from connection 3, including the table that connection 3's type
// selects.
Integer TCatDztOrFittItem0::GetConn4Dn(Integer DnIndex) const {
    return DnIndex == 255 ? EmptyInt : GetConn3Dn(DnIndex);
}

// By default connection 2 has the same index as connection 1, so index 5 gives the mask 0x20.
// Anything from 32 up, including 255 for no index, gives an empty set instead of an undefined
// shift.
Integer TCatDztOrFittItem0::GetConn2DnSet(Byte Conn1DnIndex, Byte) const {
    return Conn1DnIndex < 32 ? Integer(LongWord(1) << Conn1DnIndex) : 0;
}

// Looks a size in mm up by value and asks whether its index is in Set. The table loops go on after
// a size whose bit is clear, so a DN that occurs twice in a table is still found through its
// second index.
bool TCatDztOrFittItem0::HasDnIn(TDnKind Kind, Integer Set, Integer R) const {
    if (R == EmptyInt) return false;
    switch (Kind) {
        case dkPipe: {
            TDztPipeHost* Pipe = GetPipeItem();
            // Without a host the index becomes 255, the same value as for a size the pipe does not
            // have.
            const Byte I = Pipe ? Pipe->PipeDnIndexOf(R) : 255;
            return I != 255 && BitSet(Set, I);
        }
        case dkMetric:
            for (Integer I = 0; I < MetricDnCount; ++I)
                if (MetricDnTable[I].Dn == R && BitSet(Set, I)) return true;
            return false;
        case dkCopper:
            for (Integer I = 0; I < CopperDnCount; ++I)
                if (CopperDnTable[I].Dn == R && BitSet(Set, I)) return true;
            return false;
        default:
            for (Integer I = 0; I < SteelDnCount; ++I)
                if (SteelDnTable[I].Dn == R && BitSet(Set, I)) return true;
            return false;
    }
}

bool TCatDztOrFittItem0::HasDn(double Dn) const { return HasDnIn(GetDnKind(1), GetDnSet(), RoundDn(Dn)); }

bool TCatDztOrFittItem0::HasConn1Dn(double Dn) const {
    return HasDnIn(GetDnKind(1), GetConn1DnSet(255, 255), RoundDn(Dn));
}

// The answer depends on the index already chosen for connection 1, because the set of connection 2
// is built from it.
bool TCatDztOrFittItem0::HasConn2Dn(Byte Conn1DnIndex, double Dn) const {
    return HasDnIn(GetDnKind(2), GetConn2DnSet(Conn1DnIndex, 255), RoundDn(Dn));
}

bool TCatDztOrFittItem0::HasConn3Dn(Byte DnIndex1, Byte DnIndex2, double Dn) const {
    return HasDnIn(GetDnKind(3), GetConn3DnSet(DnIndex1, DnIndex2), RoundDn(Dn));
}

// The entry's id is the DN index. A null entry or an id outside 0..254 leaves Text empty, 255
// being reserved for no DN.
void TCatDztOrFittItem0::GetDnText(const TCustomLookUpItem* Entry, bool WithWall, String& Text) const {
    const Integer DnIndex = Entry ? Entry->GetId() : EmptyInt;
    if (DnIndex < 0 || DnIndex > 254) {
        Text.clear();
        return;
    }
    DnIndexText(DnIndex, WithWall, Text);
}

// Text is cleared first so that no earlier content survives a branch that writes nothing. WithWall
// has no effect for steel, whose text is made without it.
void TCatDztOrFittItem0::DnIndexText(Integer DnIndex, bool WithWall, String& Text) const {
    Text.clear();
    switch (GetDnKind(1)) {
        case dkPipe:
            if (TDztPipeHost* Pipe = GetPipeItem()) Pipe->PipeDnText(DnIndex, WithWall, Text);
            break;
        case dkMetric: Dn2Text(DnIndex, WithWall, Text); break;
        case dkCopper: CuDnText(DnIndex, WithWall, Text); break;
        default: DnText(DnIndex, 0, Text); break;
    }
}

// A key holds the connection type in its upper 16 bits and the DN in the lower 16, with 0xFFFF for
// an unknown DN. Type 100 with DN 25 gives 0x00640019. Any ConnIndex other than 1 is answered with
// the DN of connection 2.
Integer TCatDztOrFittItem0::GetConnKey(Integer ConnIndex, Integer DnIndex) const {
    const Integer T = GetConnType(ConnIndex);
    if (T == EmptyInt) return EmptyInt;
    const Integer Dn = ConnIndex == 1 ? GetConn1Dn(DnIndex) : GetConn2Dn(DnIndex);
    return MakeConnKey(T, Dn == EmptyInt ? 0xFFFF : Dn);
}

// Q goes into both calls because Kv may itself depend on the flow.
double TCatDztOrFittItem0::GetDp(Integer DnIndex, double Q) const { return DpOfKv(Q, GetKv(DnIndex, Q)); }

// The part of the drop caused by the preset alone: 5000 throttled and 3000 open give 2000. Either
// value may be missing, and the EmptyFloat marker must not enter the subtraction.
double TCatDztOrFittItem0::GetPresetDp(Integer DnIndex, Integer Mode, double Q) const {
    const double Throttled = GetDpThrottled(DnIndex, Mode, Q);
    const double Open = GetDp(DnIndex, Q);
    return Throttled == EmptyFloat || Open == EmptyFloat ? EmptyFloat : Throttled - Open;
}

// The Value column differs by table: it is the bore itself for copper and steel but the wall
// thickness for metric sizes, which is why only that branch calculates. A metric 16 with a wall of
// 2 gives (16 - 4) / 1000 = 0.012 m.
double TCatDztOrFittItem0::InnerDiameter(Integer DnIndex) const {
    switch (GetDnKind(1)) {
        case dkPipe: {
            TDztPipeHost* Pipe = GetPipeItem();
            return Pipe && DnIndex >= 0 && DnIndex < Pipe->PipeDnCount() ? Pipe->PipeDins(DnIndex) : EmptyFloat;
        }
        case dkCopper: return DnIndex >= 0 && DnIndex < CopperDnCount ? CopperDnTable[DnIndex].Value : EmptyFloat;
        case dkMetric:
            // The thread's own bore: size less both walls.
            return DnIndex >= 0 && DnIndex < MetricDnCount
                       ? (MetricDnTable[DnIndex].Dn - 2 * MetricDnTable[DnIndex].Value) / 1000
                       : EmptyFloat;
        default: return DnIndex >= 0 && DnIndex < SteelDnCount ? SteelDnTable[DnIndex].Value : EmptyFloat;
    }
}

// The conversion needs the bore, so one Kv corresponds to different zetas at different DN indices.
// The bore comes from the table of connection 1, here and in ZetaToKv().
double TCatDztOrFittItem0::KvToZeta(Integer DnIndex, double Kv) const { return KvToZetaD(InnerDiameter(DnIndex), Kv); }

double TCatDztOrFittItem0::ZetaToKv(Integer DnIndex, double Zeta) const {
    return ZetaToKvD(InnerDiameter(DnIndex), Zeta);
}

// Sets usage bit 15 when the item does not belong to a pipe, then drops connections without a type
// from the end. Types 15, none, none shrink to a count of 1, while an empty type before a filled
// one stays, since the position is the connection's number. A count of 255 means not set and is
// left alone.
void TCatDztOrFittItem0::Pack() {
    inherited::Pack();
    SetUsageBit<15>(GetPipeItem() == nullptr);
    while (GetConnItemsCount() > 0 && GetConnItemsCount() != 255 && GetConnType(GetConnItemsCount()) == EmptyInt)
        SetConnItemsCount(Byte(GetConnItemsCount() - 1));
}

void TCatDztOrFittItem0::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztOrFittItem0> D(Dest);
    inherited::CopyTo(Dest);
    D->FPictureSymbol = FPictureSymbol;
    D.Commit();
}

String TCatDztOrFittItem0::GetPipeSymbol() const {
    if (TDztPipeHost* Pipe = GetPipeItem()) return Pipe->PipeSymbol();
    return inherited::GetPipeSymbol();
}

// Types 33 to 39 and type 106, the entry with an imposed Kv, stay out of the material list
// whatever their flags say.
bool TCatDztOrFittItem0::GetAddToMat() const {
    if (GetUsageFlags() & ufDontPutToMatSet) return false;
    const Integer T = GetTypProp();
    return !((T >= 33 && T <= 39) || T == 106);
}

void TCatDztOrFittItem0::SetPictureSymbol(const String& Value) {
    // The comparison uses the untrimmed value and the stored one is trimmed, so setting "A " over
    // "A" assigns again but leaves the same symbol.
    if (Value != FPictureSymbol) FPictureSymbol = TrimStr(Value);
}

void TCatDztOrFittItem0::ShowInfo(TComponent* Owner) { DztModuleServices().ShowItemInfo(Owner, this); }

// Each status excludes an item only while the matching selection option is on, so the result can
// change without any change to the item.
bool TCatDztOrFittItem0::IsSelectable() const {
    const TDztSelOptions& O = DztSelOptions();
    if (NeedOrder() && O.NoSelNeedOrder) return false;
    if (Removed() && O.NoSelRemoved) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// TCatDztItem0, TCatDztSetKvItem

IMPLEMENT_CLASS(TCatDztItem0, TCatDztOrFittItem0)

void TCatDztItem0::SetBlockForDiagramSymbol(const String& Value) {
    if (Value != FBlockForDiagramSymbol) FBlockForDiagramSymbol = TrimStr(Value);
}

void TCatDztItem0::SetBlockForPlanSymbol(const String& Value) {
    if (Value != FBlockForPlanSymbol) FBlockForPlanSymbol = TrimStr(Value);
}

void TCatDztItem0::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztItem0> D(Dest);
    inherited::CopyTo(Dest);
    D->FBlockForDiagramSymbol = FBlockForDiagramSymbol;
    D->FBlockForPlanSymbol = FBlockForPlanSymbol;
    D.Commit();
}

TObject* TCatDztItem0::GetPictureBlock() const { return DztModuleServices().PictureBlock(GetPictureSymbol()); }

// The item's own block comes first. A blank symbol, or one for which no block is found, falls back
// to the default block for the item's type.
TObject* TCatDztItem0::GetBlockForDiagram(Integer A, Integer B) const {
    IDztModuleServices& Module = DztModuleServices();
    TObject* Block = IsBlank(FBlockForDiagramSymbol) ? nullptr : Module.BlockBySymbol(FBlockForDiagramSymbol, A, B);
    return Block ? Block : Module.DefaultDiagramBlock(GetTypProp(), A, B);
}

// Same order as for the diagram: own symbol, then the default for the type.
TObject* TCatDztItem0::GetBlockForPlan(Integer A, Integer B) const {
    IDztModuleServices& Module = DztModuleServices();
    TObject* Block = IsBlank(FBlockForPlanSymbol) ? nullptr : Module.BlockBySymbol(FBlockForPlanSymbol, A, B);
    return Block ? Block : Module.DefaultPlanBlock(GetTypProp(), A, B);
}

IMPLEMENT_CLASS(TCatDztSetKvItem, TCatDztItem0)

String TCatDztSetKvItem::GetSymbol() const {
    // The text follows from the type alone and is not stored. Types other than these three give an
    // empty string here and in GetDescription().
    switch (GetTypProp()) {
        case 106: return QStringLiteral("KV=?");
        case 121: return QStringLiteral("dP=?");
        case 122: return QStringLiteral("Dzt=?");
        default: return String();
    }
}

String TCatDztSetKvItem::GetDescription() const {
    switch (GetTypProp()) {
        case 106: return QStringLiteral("Armatura z narzuconym współczynnikiem przepływu Kv [m3/h]");
        case 121: return QStringLiteral("Armatura z narzuconym spadkiem ciśnienia dP [Pa]");
        case 122: return QStringLiteral("Armatura z narzuconym współczynnikiem Dzeta");
        default: return String();
    }
}

void TCatDztSetKvItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztSetKvItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// TCatDztItem

IMPLEMENT_CLASS(TCatDztItem, TCatDztItem0)

void TCatDztItem::Load(TObjectStream& S) {
    // The record has no field names, so the reads must keep exactly the order and widths of
    // Store(). A field added to one has to be added at the same place in the other.
    inherited::Load(S);  // the base record
    ReadSymbols(S);
    FDescription = S.ReadString();
    FProducer = S.ReadString();
    FPictureSymbol = S.ReadString();
    FBlockForDiagramSymbol = S.ReadString();
    FBlockForPlanSymbol = S.ReadString();
    FSRSymbol = S.ReadString();
    FMatSetSymbol = S.ReadString();
    FUsageFlags = S.ReadLongWord();
    FInstallFlags = S.ReadInteger();
    FDnSet = S.ReadInteger();
    FConnCount = S.ReadByte();
    FConnTypes.clear();
    // A count of 255 means not set and no type bytes follow it. Otherwise there is one byte per
    // connection, and the vector is sized to the count because GetConnType() relies on the two
    // agreeing.
    if (FConnCount != 255) {
        FConnTypes.resize(FConnCount, 255);
        S.Read(FConnTypes.data(), FConnCount);
    }
    FPrefConnSymbol = S.ReadString();
    FMaterial = S.ReadString();
    FTRmax = S.ReadInteger();
    FTmax = S.ReadInteger();
    FTRmin = S.ReadInteger();
    FTmin = S.ReadInteger();
    FPRmax = S.ReadDouble();
    FPmax = S.ReadDouble();
}

void TCatDztItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(SymbolsToWrite());
    S.WriteString(FDescription);
    S.WriteString(FProducer);
    S.WriteString(FPictureSymbol);
    S.WriteString(FBlockForDiagramSymbol);
    S.WriteString(FBlockForPlanSymbol);
    S.WriteString(FSRSymbol);
    S.WriteString(FMatSetSymbol);
    S.WriteLongWord(FUsageFlags);
    S.WriteInteger(FInstallFlags);
    S.WriteInteger(FDnSet);
    S.WriteByte(FConnCount);
    // Must skip the bytes under the same condition as Load(), or the fields after them would be
    // read from the wrong position.
    if (FConnCount != 255) S.Write(FConnTypes.data(), FConnCount);
    S.WriteString(FPrefConnSymbol);
    S.WriteString(FMaterial);
    S.WriteInteger(FTRmax);
    S.WriteInteger(FTmax);
    S.WriteInteger(FTRmin);
    S.WriteInteger(FTmin);
    S.WriteDouble(FPRmax);
    S.WriteDouble(FPmax);
}

// Reads the legacy record and turns it into current values. Legacy data with no current
// counterpart is kept in fields of its own so that Store16() can write it back.
void TCatDztItem::Load16(TObjectStream& S) {
    inherited::Load16(S);  // Typ, Visible
    // The empty marker is not a type number and must not go through the conversion.
    if (RawTyp() != EmptyWord) SetRawTyp(Word(TypFromLegacy(RawTyp())));
    FSymbol = S.ReadString();
    FDescription = S.ReadString();
    FProducer = S.ReadString();
    DecodeProducerMarks(FProducer);
    FLegacyText = S.ReadString();
    FSRSymbol = S.ReadString();
    FMatSetSymbol = S.ReadString();
    FUsageFlags = S.ReadLongWord();
    // The legacy down flag stands for up and down together in current terms, so both bits are set.
    // Store16() reverses this.
    if (FUsageFlags & ufDNDown) FUsageFlags |= ufDNUp;
    FDnSet = S.ReadInteger();
    const Byte Conn1 = S.ReadByte();
    const Byte Conn2 = S.ReadByte();
    FLegacyConnCount = S.ReadByte();
    // The legacy record has a single byte here, so the other install flags start cleared, and only
    // the value 1 sets ifOnCUPipeConn.
    FInstallFlags = S.ReadByte() == 1 ? ifOnCUPipeConn : 0;
    FPrefConnSymbol16 = S.ReadString();
    // The legacy bytes name the current types directly (0 DZ, 1 DW, 2 P, 3 GZ, 4 GW, 5 F16, 6 a thread
    // one DN larger), so that the types written back are the types read.
    FConnCount = 2;
    FConnTypes = {Byte(LegacyConnToCode(Conn1)), Byte(LegacyConnToCode(Conn2))};
}

// Codes one connection for the legacy record, passing 255 for a missing type. TCatDztDnItemsItem
// has its own version that looks at the rows first.
Byte TCatDztItem::LegacyConnByte(Integer ConnIndex) const {
    const Integer T = GetConnType(ConnIndex);
    return Byte(CodeToLegacyConn(T == EmptyInt ? 255 : T));
}

void TCatDztItem::Store16(TObjectStream& S) {
    const Word Typ = RawTyp();
    S.WriteSmallInt(SmallInt(Typ == EmptyWord ? Typ : Word(TypToLegacy(Typ))));
    // The symbol (what the reader takes as the symbol) and the producer with its mark.
    S.WriteString(FSymbol);
    S.WriteString(FDescription);
    S.WriteString(EncodeProducerMarks(FProducer));
    S.WriteString(FLegacyText);
    S.WriteString(FSRSymbol);
    S.WriteString(FMatSetSymbol);
    // Works on a copy so that writing does not alter the item. Up and down together are written as
    // down alone, which Load16() expands again. Up alone stays up, and down alone is written as
    // neither, because the legacy down bit would be read back as both.
    LongWord U = FUsageFlags;
    if ((U & ufDNDown) && (U & ufDNUp))
        U &= ~ufDNUp;
    else
        U &= ~ufDNDown;
    // The mask clears bits 21, 27, 28 and 31, among them coCheckQrange, coSmoothQReg and
    // coFlowmeter, so these flags do not reach a legacy record.
    S.WriteLongWord(U & 0x67DFFFFF);
    S.WriteInteger(FDnSet);
    // The legacy record has room for two connection types. An unset count is treated as 0, and a
    // connection that does not exist is written as 255.
    const Byte Count = FConnCount == 255 ? 0 : FConnCount;
    S.WriteByte(Count == 0 ? 255 : LegacyConnByte(1));
    S.WriteByte(Count < 2 ? 255 : LegacyConnByte(2));
    Byte LegacyCount = Byte(std::min<Integer>(Count, 2));
    // A count read from a legacy record is written back unchanged. Otherwise it is derived: three
    // connections are first limited to 2, then "S/X" lowers that to 1, and "X/X" gives 0.
    if (FLegacyConnCount != 255) {
        LegacyCount = FLegacyConnCount;
    } else if (LegacyCount == 2 && (FPrefConnSymbol == QLatin1String("S/X") || FPrefConnSymbol == QLatin1String("S/X/X"))) {
        LegacyCount = 1;
    } else if (FPrefConnSymbol == QLatin1String("X/X") || FPrefConnSymbol == QLatin1String("X/X/X")) {
        LegacyCount = 0;
    }
    S.WriteByte(LegacyCount);
    S.WriteByte((FInstallFlags & ifOnCUPipeConn) ? 1 : 0);
    S.WriteString(FPrefConnSymbol16);
}

void TCatDztItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztItem> D(Dest);
    inherited::CopyTo(Dest);
    // The resolved FSRItem is not copied here. Only its symbol is, from which ResolveLinks() finds
    // the item again.
    D->FSRSymbol = FSRSymbol;
    D->FMatSetSymbol = FMatSetSymbol;
    D->FUsageFlags = FUsageFlags;
    D->FInstallFlags = FInstallFlags;
    D->FDnSet = FDnSet;
    D->FConnCount = FConnCount;
    D->FConnTypes = FConnTypes;
    D->FPrefConnSymbol = FPrefConnSymbol;
    D->FMaterial = FMaterial;
    D->FTRmax = FTRmax;
    D->FTmax = FTmax;
    D->FTRmin = FTRmin;
    D->FTmin = FTmin;
    D->FPRmax = FPRmax;
    D->FPmax = FPmax;
    // What a legacy record carried besides, so that a copy writes the same record.
    D->FLegacyText = FLegacyText;
    D->FLegacyConnCount = FLegacyConnCount;
    D->FPrefConnSymbol16 = FPrefConnSymbol16;
    D.Commit();
}

// Keeps the type vector as long as the count. Growing fills new places with 255 for no type, and
// shrinking discards the types at the end. Counts 0 and 255 both have an empty vector but remain
// distinct in FConnCount.
void TCatDztItem::SetConnItemsCount(Byte N) {
    if (N == FConnCount) return;
    if (N == 0 || N == 255) {
        FConnTypes.clear();
    } else {
        FConnTypes.resize(N, 255);
    }
    FConnCount = N;
}

// Connections are numbered from 1. An index beyond the count and a stored 255 both read as
// EmptyInt.
Integer TCatDztItem::GetConnType(Integer ConnIndex) const {
    const Integer Count = FConnCount == 255 ? 0 : FConnCount;
    if (ConnIndex < 1 || ConnIndex > Count) return EmptyInt;
    const Byte B = FConnTypes[size_t(ConnIndex - 1)];
    return B == 255 ? EmptyInt : B;
}

void TCatDztItem::SetConnType(Integer ConnIndex, Integer Code) {
    if (ConnIndex < 1 || ConnIndex > 254) return;
    // The unset count needs its own test, since no index exceeds 255. Setting connection 3 on an
    // item without connections gives a count of 3 with the first two types empty.
    if (FConnCount == 255 || ConnIndex > FConnCount) SetConnItemsCount(Byte(ConnIndex));
    FConnTypes[size_t(ConnIndex - 1)] = Code == EmptyInt || Code < 0 || Code > 255 ? 255 : Byte(Code);
}

// Prefers the index itself, then the nearest one below, and only then goes upwards, no further
// than 15. With indices 4 and 9 available, 7 gives 4, and 3 also gives 4 because nothing lies
// below it.
Byte TCatDztItem::NearestDnDown(Byte I) const {
    const Integer S = GetDnSet();
    for (Integer N = std::min<Integer>(I, 31); N >= 0; --N)
        if (BitSet(S, N)) return Byte(N);
    if (I <= 14)
        for (Integer N = I + 1; N <= 15; ++N)
            if (BitSet(S, N)) return Byte(N);
    return 255;  // no DN at all
}

// The counterpart of NearestDnDown(): upwards from the index as far as 15 first, then downwards.
// With indices 4 and 9 available, 7 gives 9, and 10 gives 9 as well because nothing lies above it.
Byte TCatDztItem::NearestDnUp(Byte I) const {
    const Integer S = GetDnSet();
    if (I <= 15)
        for (Integer N = I; N <= 15; ++N)
            if (BitSet(S, N)) return Byte(N);
    for (Integer N = std::min<Integer>(I, 32) - 1; N >= 0; --N)
        if (BitSet(S, N)) return Byte(N);
    return 255;  // no DN at all
}

Byte TCatDztItem::GetCalcDnIndex(Byte I, Integer Mode) const {
    if (Mode == 1) return I;
    const LongWord U = GetUsageFlags();
    if (!(U & ufDNDown)) return I;  // neither down nor up-and-down
    const Integer T = GetTypProp();
    const auto In = [T](Integer A, Integer B) { return T >= A && T <= B; };
    if (!(In(1, 6) || In(15, 18) || In(40, 43) || In(56, 61) || In(110, 117) || In(140, 142) || In(150, 155))) return I;
    // Types 56 to 61 go on without the Kv regulation flag, while the other listed types need it.
    if (!(U & ufRegKv) && !In(56, 61)) return I;
    const Integer S = GetDnSet();
    for (Integer N = 0; N <= 18; ++N)
        if (BitSet(S, N)) return Byte(N);
    return 255;  // no DN at all
}

// Side 1 is checked against the supply bit and side 2 against the return bit, each together with
// supply-or-return (bit value 4), giving masks 5 and 6. If a bit of the mask is set the result is
// 0, otherwise the side itself is returned. Item is set to this object either way.
Integer TCatDztItem::SelectSideVariant(TCatDztOrFittItem0*& Item, Integer Side) {
    Item = this;
    if ((FUsageFlags & LongWord(Side | 4)) == 0) return Side == 1 || Side == 2 ? Side : 0;
    return 0;
}

// Finds the item named by FSRSymbol, in the owning catalogue first and then in Cat if that is
// another one. The old link is cleared beforehand, so a symbol that is blank, starts with '>' or
// is not found leaves no link.
void TCatDztItem::ResolveLinks(TCustomCat* Cat) {
    if (!Owner()) SetOwner(Cat);
    FSRItem = nullptr;
    if (IsBlank(FSRSymbol) || FSRSymbol.startsWith(QLatin1Char('>'))) return;
    TCustomCat* Own = Owner();
    TCatItem* Found = Own ? Own->FindBySymbol(FSRSymbol) : nullptr;
    if (!Found && Cat && Cat != Own) Found = Cat->FindBySymbol(FSRSymbol);
    // The match may be only an index entry. In a full catalogue the real item is loaded and added
    // before its own links are resolved, so that it already has its place there. If loading fails
    // the link stays null. In other catalogues the entry itself serves as the link.
    if (auto* Entry = dynamic_cast<TIndCatItem*>(Found)) {
        if (auto* Full = dynamic_cast<TCat*>(Own)) {
            TCatItem* Item = Entry->LoadItem();
            if (Item) {
                Full->AddItem(Item);
                Item->ResolveLinks(Full);
                Item->AfterResolveLinks();
            }
            FSRItem = Item;
        } else {
            FSRItem = Entry;
        }
    } else if (dynamic_cast<TCatDztOrFittItem0*>(Found)) {
        FSRItem = Found;
    }
}

// An item owned by a pipe takes its installation flags from the pipe. Bits are cleared as well as
// set, so values stored in the item are overwritten, whereas items without a pipe keep their own.
void TCatDztItem::AfterResolveLinks() {
    FLinkState = 0;
    TDztPipeHost* Pipe = GetPipeItem();
    if (!Pipe) return;
    const Word P = Pipe->PipeFlagsWord();
    // One pipe flag covers both heating supply and return, just as the hot water flag below sets
    // install bits 1 and 2.
    SetUsageBit<0>(P & ppCHInst);
    SetUsageBit<1>(P & ppCHInst);
    SetInstallBit<0>(P & ppH2OCWInst);
    SetInstallBit<1>(P & ppH2OHWInst);
    SetInstallBit<2>(P & ppH2OHWInst);
    SetInstallBit<5>(P & ppGlicolEtyl);
    SetInstallBit<6>(P & ppGlicolPop);
}

// ---------------------------------------------------------------------------------------------------------
// Additional fittings

IMPLEMENT_CLASS(TAddItem0, TSymbol)

void TAddItem0::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TAddItem0> D(Dest);
    inherited::CopyTo(Dest);
    // Only the pointer is copied, so the copy refers to the same catalogue item as the original.
    D->Item = Item;
    D->NStored = NStored;
    D.Commit();
}

BEGIN_CLASS(TAddFittItem, TAddItem0)
    PROPERTY("Symbol", &TAddFittItem::GetSymbol, &TAddFittItem::SetSymbol)
    PROPERTY("N", &TAddFittItem::GetN, &TAddFittItem::SetN)
    PROPERTY("DnIndex", &TAddFittItem::GetDnIndex, &TAddFittItem::SetDnIndex)
END_CLASS

void TAddFittItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // The two bytes have the same order in the current and the legacy record, and all four stream
    // methods have to agree on it.
    NStored = S.ReadByte();
    DnIndexStored = S.ReadByte();
}
void TAddFittItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    NStored = S.ReadByte();
    DnIndexStored = S.ReadByte();
}
void TAddFittItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteByte(NStored);
    S.WriteByte(DnIndexStored);
}
void TAddFittItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteByte(NStored);
    S.WriteByte(DnIndexStored);
}
void TAddFittItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TAddFittItem> D(Dest);
    inherited::CopyTo(Dest);
    D->DnIndexStored = DnIndexStored;
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// TCatDztDnItemsItem

IMPLEMENT_CLASS(TCatDztDnItemsItem, TCatDztItem)

TCatDztDnItemsItem::TCatDztDnItemsItem() : FDnItems(new TObjectCollection(2)), FAddFittItems(new TObjectCollection(0)) {}

// The item owns both collections for its whole life. Loading empties and refills them but never
// replaces them.
TCatDztDnItemsItem::~TCatDztDnItemsItem() {
    delete FDnItems;
    delete FAddFittItems;
}

// For indices that may be out of range, such as 255 for no DN. DnRow() is called only after the
// check.
TDztDNItem0* TCatDztDnItemsItem::DnRowOrNil(Integer Index) const {
    return Index >= 0 && Index < FDnItems->Count() ? DnRow(Index) : nullptr;
}

// The row class is known only through NewDnRow(), so a temporary row is created, asked for its
// class and released.
TClass TCatDztDnItemsItem::DnRowClass() const {
    std::unique_ptr<TDztDNItem0> Row(NewDnRow());
    return Row ? Row->ClassType() : nullptr;
}

// The class is checked before the list is touched. The index is then clamped: with 3 rows, -1
// inserts at the front and 99 appends.
void TCatDztDnItemsItem::InsertRow(Integer Index, TDztDNItem0* Row) {
    CheckRowClass(Row, DnRowClass());
    FDnItems->AtInsert(std::min(std::max(Index, 0), FDnItems->Count()), Row);
}

// 255 means not found, so a position above 254 cannot be expressed and is reported the same way.
Byte TCatDztDnItemsItem::IndexOfDnRow(TDztDNItem0* Row) const {
    const Integer I = FDnItems->IndexOf(Row);
    return I < 0 || I > 254 ? 255 : Byte(I);
}

// Inserts only in front of an existing row, so it neither appends nor fills an empty list. Later
// rows move up by one DN index, and FDnSet does not follow until Pack().
void TCatDztDnItemsItem::InsertDnRow(Integer Index) {
    if (Index < 0 || Index >= FDnItems->Count()) return;
    if (TDztDNItem0* Row = NewDnRow()) FDnItems->AtInsert(Index, Row);
}

void TCatDztDnItemsItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // Both lists are emptied before reading so that loading replaces the content. The fittings
    // come before the rows in the record, as in Store().
    FAddFittItems->FreeAll();
    FAddFittItems->Load(S);
    FDnItems->FreeAll();
    const Integer Count = ReadRowCount(S, MinRowSize);
    LoadRows(S, FDnItems, Count, [this] { return NewDnRow(); });
}

void TCatDztDnItemsItem::Store(TObjectStream& S) {
    inherited::Store(S);
    // The stored capacity is the count: what a reader sizes the list to, so that a record read and
    // written again is the same.
    FAddFittItems->SetLimit(FAddFittItems->Count());
    FAddFittItems->Store(S);
    StoreRows(S, FDnItems);
}

void TCatDztDnItemsItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    // Only clears here: no rows are read at this level, and none from an earlier load may remain.
    FAddFittItems->FreeAll();
    FDnItems->FreeAll();
}

// Replaces the legacy type for a thread one DN larger by type 100 and puts the larger size into
// the row keys. Row 3 gets the steel DN of index 4. The rows and the DN set have to be in place
// before the call, since rows outside the set are skipped.
void TCatDztDnItemsItem::ConvertLegacyConnections() {
    for (Integer Conn = 1; Conn <= 2; ++Conn) {
        if (GetConnType(Conn) != ConnLegacyThreadUp) continue;
        SetConnType(Conn, 100);
        const Integer Set = GetDnSet();
        for (Integer I = 0; I < FDnItems->Count() && I < 32; ++I) {
            if (!BitSet(Set, I)) continue;
            // The index after the last table entry has no DN, and the key then carries 0xFFFF.
            const Integer Dn = DnFromIndex(I + 1);
            const Integer Key = MakeConnKey(100, Dn == EmptyInt ? 0xFFFF : Dn);
            (Conn == 1 ? DnRow(I)->Conn1Key : DnRow(I)->Conn2Key) = Key;
        }
    }
}

Byte TCatDztDnItemsItem::LegacyConnByte(Integer ConnIndex) const {
    // An inch thread whose rows all name the next steel DN was a legacy code 6: written back as such.
    if (GetConnType(ConnIndex) == 100 && FDnItems->Count() > 0) {
        const Integer Set = GetDnSet();
        // All stays true when no row is in the set, so Any is needed to keep an item without
        // usable rows from being written as code 6.
        bool Any = false, All = true;
        for (Integer I = 0; I < FDnItems->Count() && I < 32; ++I) {
            if (!BitSet(Set, I)) continue;
            Any = true;
            const Integer Dn = DnFromIndex(I + 1);
            const Integer Key = ConnIndex == 1 ? DnRow(I)->Conn1Key : DnRow(I)->Conn2Key;
            All = All && Key == MakeConnKey(100, Dn == EmptyInt ? 0xFFFF : Dn);
        }
        if (Any && All) return 6;
    }
    return inherited::LegacyConnByte(ConnIndex);
}

// Removes unused rows and derives the DN mask and the two row flags afresh from what is left. With
// rows 0 and 2 filled and row 1 empty, FDnSet becomes 5.
void TCatDztDnItemsItem::Pack() {
    inherited::Pack();
    FDnItems->TrimEmpty();
    // Rows are packed before the loop below asks whether they are empty.
    for (TObject* Row : *FDnItems) static_cast<TDztDNItem0*>(Row)->PackRow();
    FDnSet = 0;
    FInstallFlags &= ~(ifConn1DnRows | ifConn2DnRows);
    for (Integer I = 0; I < FDnItems->Count() && I < 32; ++I) {
        TDztDNItem0* Row = DnRow(I);
        if (Row->IsEmpty()) continue;
        FDnSet |= Integer(LongWord(1) << I);
        // A key that names only a type has 0xFFFF as its DN and does not count. The flag says that
        // at least one row sets a connection size of its own.
        if (Row->Conn1Key != EmptyInt && (Row->Conn1Key & 0xFFFF) != 0xFFFF) FInstallFlags |= ifConn1DnRows;
        if (Row->Conn2Key != EmptyInt && (Row->Conn2Key & 0xFFFF) != 0xFFFF) FInstallFlags |= ifConn2DnRows;
    }
    FAddFittItems->Pack();
}

void TCatDztDnItemsItem::CopyTo(TStreamableObject*& Dest) const {
    inherited::CopyTo(Dest);
    // Taken after the inherited call because Dest is passed by reference and may be set there.
    auto* D = Dest->As<TCatDztDnItemsItem>();
    CopyRows(FDnItems, D->FDnItems);
    CopyRows(FAddFittItems, D->FAddFittItems);
}

// Calculated on each call: the stored mask less the rows that are not selectable at the moment.
// With FDnSet 7 and row 1 not selectable, the result is 5.
Integer TCatDztDnItemsItem::GetDnSet() const {
    Integer Set = FDnSet;
    for (Integer I = 0; I < FDnItems->Count() && I < 32; ++I)
        if (!DnRow(I)->IsSelectableRow()) Set &= ~Integer(LongWord(1) << I);
    return Set;
}

// Without row sizes for connection 1 this is simply the DN set. Otherwise the connection indices
// of the available rows are collected, and rows without one (255) add nothing.
Integer TCatDztDnItemsItem::GetConn1DnSet(Byte, Byte) const {
    if (!(FInstallFlags & ifConn1DnRows)) return GetDnSet();
    const Integer Set = GetDnSet();
    Integer Result = 0;
    for (Integer I = 0; I < FDnItems->Count() && I < 32; ++I) {
        if (!BitSet(Set, I)) continue;
        const Byte J = GetConn1DnIndex(Byte(I));
        if (J < 32) Result |= Integer(LongWord(1) << J);
    }
    return Result;
}

// Collects the connection 2 indices of the rows whose connection 1 index is A, so several rows
// sharing A give several choices. Without row sizes the only choice is A itself.
Integer TCatDztDnItemsItem::GetConn2DnSet(Byte A, Byte) const {
    if (!(FInstallFlags & ifConn2DnRows)) return A < 32 ? Integer(LongWord(1) << A) : 0;
    const Integer Set = GetDnSet();
    Integer Result = 0;
    for (Integer I = 0; I < FDnItems->Count() && I < 32; ++I) {
        if (!BitSet(Set, I) || GetConn1DnIndex(Byte(I)) != A) continue;
        const Byte J = GetConn2DnIndex(Byte(I));
        if (J < 32) Result |= Integer(LongWord(1) << J);
    }
    return Result;
}

// At this level a row's connection index equals its DN index, with 255 if there is no such row.
Byte TCatDztDnItemsItem::GetConn1DnIndex(Byte DnIndex) const { return DnRowOrNil(DnIndex) ? DnIndex : 255; }
Byte TCatDztDnItemsItem::GetConn2DnIndex(Byte DnIndex) const { return DnRowOrNil(DnIndex) ? DnIndex : 255; }

// A row may override the item's connection in full, in type only, or not at all. An empty key uses
// the item's type and DN, and a key with a DN is returned as it is. A key with 0xFFFF keeps its
// type and gets the DN filled in, so 0x0064FFFF with DN 25 becomes 0x00640019.
Integer TCatDztDnItemsItem::GetConnKey(Integer ConnIndex, Integer DnIndex) const {
    TDztDNItem0* Row = DnRowForCalc(DnIndex);
    if (!Row) return EmptyInt;
    const Integer K = ConnIndex == 1 ? Row->Conn1Key : Row->Conn2Key;
    if (K == EmptyInt) return TCatDztOrFittItem0::GetConnKey(ConnIndex, DnIndex);
    if ((K & 0xFFFF) != 0xFFFF) return K;
    const Integer Dn = ConnIndex == 1 ? GetConn1Dn(DnIndex) : GetConn2Dn(DnIndex);
    return MakeConnKey(LongWord(K) >> 16, Dn == EmptyInt ? 0xFFFF : Dn);
}

double TCatDztDnItemsItem::GetDnPmin(Integer I) const {
    TDztDNItem0* R = DnRowOrNil(I);
    return R ? R->Pmin : EmptyFloat;
}
// A row without a pressure limit of its own, or a missing row, takes the limit of the whole item.
double TCatDztDnItemsItem::GetDnPmax(Integer I) const {
    TDztDNItem0* R = DnRowOrNil(I);
    return R && R->Pmax != EmptyFloat ? R->Pmax : GetPRmax();
}
double TCatDztDnItemsItem::GetDnQmin(Integer I) const {
    TDztDNItem0* R = DnRowOrNil(I);
    return R ? R->Qmin : EmptyFloat;
}
double TCatDztDnItemsItem::GetDnQmax(Integer I) const {
    TDztDNItem0* R = DnRowOrNil(I);
    return R ? R->Qmax : EmptyFloat;
}
double TCatDztDnItemsItem::GetDnWeight(Integer I) const {
    TDztDNItem0* R = DnRowOrNil(I);
    return R ? R->Weight : EmptyFloat;
}
double TCatDztDnItemsItem::GetDnCapacity(Integer I) const {
    TDztDNItem0* R = DnRowOrNil(I);
    return R ? R->Capacity : EmptyFloat;
}
double TCatDztDnItemsItem::GetDnPrice(Integer I) const {
    TDztDNItem0* R = DnRowOrNil(I);
    return R ? R->Price : EmptyFloat;
}
void TCatDztDnItemsItem::GetDnCatSymbol(Integer I, String& Text) const {
    TDztDNItem0* R = DnRowOrNil(I);
    Text = R ? R->CatSymbol() : String();
}

// Searches from the highest index down, so the result is the largest available DN index, or null
// if no row can be selected.
TDztDNItem0* TCatDztDnItemsItem::LastSelectableRow() const {
    const Integer Set = GetDnSet();
    for (Integer I = std::min<Integer>(FDnItems->Count(), 32) - 1; I >= 0; --I)
        if (BitSet(Set, I) && DnRow(I)->IsSelectableRow()) return DnRow(I);
    return nullptr;
}

// Without a selectable row the result is 0, not EmptyFloat as in the per-DN getters. A Qmax left
// empty in the row is passed on as it is.
double TCatDztDnItemsItem::GetQmaxNominal() const {
    TDztDNItem0* R = LastSelectableRow();
    return R ? R->Qmax : 0;
}

// Gives null for an entry of another class and for one whose Item is unset or is not a valve or
// fitting.
TCatDztOrFittItem0* TCatDztDnItemsItem::GetAddFittItem(Integer Index) const {
    auto* Entry = dynamic_cast<TAddItem0*>(FAddFittItems->At(Index));
    return Entry ? dynamic_cast<TCatDztOrFittItem0*>(Entry->Item) : nullptr;
}
