/*
 * Carries radiator catalogue data between streams, text properties and the lookups that work on
 * it. A radiator owns three row lists (sizes, DN coefficients, connection corrections); the
 * loaders and text setters fill them, and the packing steps then drop empty rows and rebuild DnSet
 * from the DN rows. Dimensions, totals and catalogue numbers are computed on demand from a row's
 * element count and the radiator's base and per-element values, with an empty input giving an
 * empty result. A process-wide counter moves on with each change of the sizes, so that cached
 * outputs can be recognised as stale. A series owns links instead of sizes: they must be resolved
 * against a catalogue before it can answer from its first member.
 */
#include "CatRad.h"

#include "catalog/Cat.h"
#include "catalogs/valves/DztCommon.h"
#include "objects/ObjStream.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Messages.h"
#include "platform/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace {

// Besides the empty marker this turns away NaN and infinities, so a value that passes can go into
// arithmetic.
bool Given(double V) { return V != EmptyFloat && std::isfinite(V); }

// Beta3 and KvCor of layout B: the value x100 rounded in one byte, 255 for empty.
Byte ToPercentByte(double V) {
    if (!Given(V)) return 255;
    // The upper bound of 254 keeps 255 free for empty: 0.85 becomes 85, 3.0 would be 300 and
    // becomes 254, and a negative value becomes 0.
    return Byte(std::clamp(std::nearbyint(V * 100), 0.0, 254.0));
}
double FromPercentByte(Byte B) { return B == 255 ? EmptyFloat : B / 100.0; }

// Entries of a row-list text: separated by ';', spaces before an entry skipped; the empty rest after
// the last ';' is no entry.
QStringList Entries(const String& Text) {
    // Entries are matched to rows by position, so empty ones in the middle keep their place:
    // "5;;7;" gives "5", "" and "7". One blank tail is dropped, no more, and "5;;" still yields
    // two entries.
    QStringList Parts = Text.split(QLatin1Char(';'));
    if (!Parts.isEmpty() && IsBlank(Parts.last())) Parts.removeLast();
    for (String& P : Parts) {
        qsizetype I = 0;
        while (I < P.size() && P[I] == QLatin1Char(' ')) ++I;
        P = P.mid(I);
    }
    return Parts;
}

// A value of the DN and connection texts: '_' or blank (or no number) is empty.
double EntryValue(const String& Entry) {
    const String T = TrimStr(Entry);
    double V = EmptyFloat;
    // A failed evaluation returns the marker itself, so whatever EvaluateFloat may have left in V
    // does not get out.
    if (T.isEmpty() || T == QLatin1String("_") || !EvaluateFloat(T, V)) return EmptyFloat;
    return V;
}

// The single letter is the whole vocabulary: "1" or "True" reads as false.
bool IsTrueText(const String& T) {
    const String S = TrimStr(T);
    return S == QLatin1String("T") || S == QLatin1String("t");
}

// The size list of a radiator: each change moves the sizes' generation on.
class TRadSizeRows final : public TObjectCollection {
public:
    using TObjectCollection::TObjectCollection;
    void Changed() override { RadSizesChanged(); }
};

}  // namespace

std::atomic<uint64_t> RadDetail::SizesGeneration{1};

// ---------------------------------------------------------------------------------------------------------
// Rows

BEGIN_CLASS(TRadNItem, TStreamableObject)
    PROPERTY("Symbol", &TRadNItem::Symbol, &TRadNItem::SetSymbol)
    PROPERTY("CatSymbol", &TRadNItem::CatSymbol, &TRadNItem::SetCatSymbol)
    PROPERTY("Nel", &TRadNItem::Nel, &TRadNItem::SetNel)
    PROPERTY("Price", &TRadNItem::Price, &TRadNItem::Price)
    PROPERTY("DztInSeriesIndex", &TRadNItem::DztInSeriesIndex, &TRadNItem::DztInSeriesIndex)
    PROPERTY("NeedOrder", &TRadNItem::NeedOrder, &TRadNItem::SetNeedOrder)
    PROPERTY("Removed", &TRadNItem::Removed, &TRadNItem::SetRemoved)
    PROPERTY("NotRecommend", &TRadNItem::NotRecommend, &TRadNItem::SetNotRecommend)
END_CLASS

void TRadNItem::SetNel(Integer V) {
    FNel = V;
    // The counter is shared by all radiators, so one count written here outdates the cached
    // outputs of the others too. It moves even when V equals the old count.
    RadSizesChanged();
}

// The order of reads must mirror Store field by field. The setters are used on purpose: they trim
// the symbols, and the count moves the sizes' generation on.
void TRadNItem::Load(TObjectStream& S) {
    SetSymbol(S.ReadString());
    SetCatSymbol(S.ReadString());
    SetNel(S.ReadInteger());
    Price = S.ReadDouble();
    DztInSeriesIndex = S.ReadByte();
    // The flags travel as a signed 16-bit number; going back to Word recovers the bits, and
    // SetRowFlags drops the unknown ones, so 0x17 is kept as 0x13.
    SetRowFlags(Word(S.ReadSmallInt()));
}

void TRadNItem::Store(TObjectStream& S) {
    S.WriteString(FSymbol);
    S.WriteString(FCatSymbol);
    S.WriteInteger(FNel);
    S.WriteDouble(Price);
    S.WriteByte(DztInSeriesIndex);
    S.WriteSmallInt(SmallInt(FFlags));
}

void TRadNItem::Load16(TObjectStream& S) {
    // 0x8000 is an empty count, not a number of its own.
    SetNel(S.ReadSmallIntEmpty());
    DztInSeriesIndex = S.ReadByte();
    // A filler byte that Store16 writes as 0; without this read the price would start one byte
    // early.
    S.ReadByte();
    Price = S.ReadReal48();
}

// This layout has no place for the two symbols and the flags of a size, so only the count, index
// and price survive a trip through it.
void TRadNItem::Store16(TObjectStream& S) {
    S.WriteSmallIntEmpty(FNel);
    S.WriteByte(DztInSeriesIndex);
    S.WriteByte(0);
    S.WriteReal48(Price);
}

// Decides whether packing removes the row, so every stored field has to be at its default. A row
// without a count stays as long as it has a symbol, a price, an index or a flag.
bool TRadNItem::IsEmpty() const {
    return IsBlank(FSymbol) && IsBlank(FCatSymbol) && FNel == EmptyInt && Price == EmptyFloat && DztInSeriesIndex == 255 &&
           FFlags == 0;
}

void TRadNItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TRadNItem> D(Dest);
    D->FSymbol = FSymbol;
    D->FCatSymbol = FCatSymbol;
    // The count goes through its setter so that overwriting an existing row also moves the
    // generation on. The other fields can be copied directly, as the source's setters have already
    // trimmed and masked them.
    D->SetNel(FNel);
    D->Price = Price;
    D->DztInSeriesIndex = DztInSeriesIndex;
    D->FFlags = FFlags;
    D.Commit();
}

BEGIN_CLASS(TRadKvDnItem, TStreamableObject)
    PROPERTY("B0", &TRadKvDnItem::GetB0, &TRadKvDnItem::SetB0)
    PROPERTY("B1", &TRadKvDnItem::GetB1, &TRadKvDnItem::SetB1)
END_CLASS

void TRadKvDnItem::Load(TObjectStream& S) {
    b0 = S.ReadDouble();
    b1 = S.ReadDouble();
}

void TRadKvDnItem::Store(TObjectStream& S) {
    S.WriteDouble(b0);
    S.WriteDouble(b1);
}

void TRadKvDnItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TRadKvDnItem> D(Dest);
    D->b0 = b0;
    D->b1 = b1;
    D.Commit();
}

BEGIN_CLASS(TRadConnItem, TStreamableObject)
    PROPERTY("Beta3", &TRadConnItem::GetBeta3, &TRadConnItem::SetBeta3)
    PROPERTY("KvCor", &TRadConnItem::GetKvCor, &TRadConnItem::SetKvCor)
END_CLASS

void TRadConnItem::Load(TObjectStream& S) {
    Beta3 = S.ReadDouble();
    KvCor = S.ReadDouble();
}

void TRadConnItem::Store(TObjectStream& S) {
    S.WriteDouble(Beta3);
    S.WriteDouble(KvCor);
}

void TRadConnItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TRadConnItem> D(Dest);
    D->Beta3 = Beta3;
    D->KvCor = KvCor;
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// TCatRadItem0

BEGIN_CLASS(TCatRadItem0, TSDPPicPicBloCatItem)
    PROPERTY("DztSymbol", &TCatRadItem0::GetDztSymbol, &TCatRadItem0::SetDztSymbol)
    PROPERTY("prPrefL", &TCatRadItem0::prPrefL, &TCatRadItem0::SetprPrefL)
    PROPERTY("prKvPerItem", &TCatRadItem0::prKvPerItem, &TCatRadItem0::SetprKvPerItem)
END_CLASS

TCatRadItem0* TCatRadItem0::SelectForLoad(Integer& Index, double& Q, double, double, double, double, double, double,
                                          double, Integer& Status) {
    // There are no sizes at this level, so the answer is the one for a load that nothing covers:
    // no index, no output, no item.
    Index = EmptyInt;
    Q = EmptyFloat;
    Status = rsTooSmall;
    return nullptr;
}

// Status is left as the caller passed it; only the two results are emptied.
void TCatRadItem0::CalcFlowForLoad(Integer, double& Q, double, double, double, double, Integer&, double& G) {
    Q = EmptyFloat;
    G = EmptyFloat;
}

void TCatRadItem0::GetTotals(Integer, Word, double& Price, double& Mass, double& Volume) const {
    Price = Mass = Volume = EmptyFloat;
}

// The hook is a static inside the function, built at the first call, so another module can set it
// from its own static initialisers whatever order they run in.
TRadiatorInfoWindow& RadiatorInfoWindow() {
    static TRadiatorInfoWindow Window;
    return Window;
}

void TCatRadItem0::ShowInfo(TComponent* Owner) {
    // Both an unset hook and one that answers false fall through to the inherited behaviour.
    if (!RadiatorInfoWindow() || !RadiatorInfoWindow()(Owner, this)) inherited::ShowInfo(Owner);
}

void TCatRadItem0::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatRadItem0> D(Dest);
    inherited::CopyTo(Dest);
    D->RadFlags = RadFlags;
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// TCatRadItem

BEGIN_CLASS(TCatRadItem, TCatRadItem0)
    PROPERTY("C1", &TCatRadItem::C1, &TCatRadItem::C1)
    PROPERTY("C2", &TCatRadItem::C2, &TCatRadItem::C2)
    PROPERTY("MC", &TCatRadItem::MC, &TCatRadItem::MC)
    PROPERTY("NC", &TCatRadItem::GetNC, &TCatRadItem::SetNC)
    PROPERTY("A0", &TCatRadItem::A0, &TCatRadItem::A0)
    PROPERTY("A1", &TCatRadItem::A1, &TCatRadItem::A1)
    PROPERTY("H", &TCatRadItem::H, &TCatRadItem::H)
    PROPERTY("H0", &TCatRadItem::H0, &TCatRadItem::H0)
    PROPERTY("Hel", &TCatRadItem::Hel, &TCatRadItem::Hel)
    PROPERTY("G0", &TCatRadItem::G0, &TCatRadItem::G0)
    PROPERTY("Gel", &TCatRadItem::Gel, &TCatRadItem::Gel)
    PROPERTY("L0", &TCatRadItem::L0, &TCatRadItem::L0)
    PROPERTY("Lel", &TCatRadItem::Lel, &TCatRadItem::Lel)
    PROPERTY("F0", &TCatRadItem::F0, &TCatRadItem::F0)
    PROPERTY("Fel", &TCatRadItem::Fel, &TCatRadItem::Fel)
    PROPERTY("V0", &TCatRadItem::V0, &TCatRadItem::V0)
    PROPERTY("Vel", &TCatRadItem::Vel, &TCatRadItem::Vel)
    PROPERTY("V0L", &TCatRadItem::GetV0L, &TCatRadItem::SetV0L)
    PROPERTY("VelL", &TCatRadItem::GetVelL, &TCatRadItem::SetVelL)
    PROPERTY("M0", &TCatRadItem::M0, &TCatRadItem::M0)
    PROPERTY("Mel", &TCatRadItem::Mel, &TCatRadItem::Mel)
    PROPERTY("CatSymbolTemplate", &TCatRadItem::CatSymbolTemplate, &TCatRadItem::CatSymbolTemplate)
    PROPERTY("NItems", &TCatRadItem::NItemsText, &TCatRadItem::SetNItemsText)
    PROPERTY("BoItems", &TCatRadItem::B0ItemsText, &TCatRadItem::SetB0ItemsText)
    PROPERTY("B1Items", &TCatRadItem::B1ItemsText, &TCatRadItem::SetB1ItemsText)
    PROPERTY("Beta3Items", &TCatRadItem::Beta3ItemsText, &TCatRadItem::SetBeta3ItemsText)
    PROPERTY("KvCorItems", &TCatRadItem::KvCorItemsText, &TCatRadItem::SetKvCorItemsText)
END_CLASS

TCatRadItem::TCatRadItem()
    : FNItems(new TRadSizeRows(5)), FKvDnItems(new TObjectCollection(5)), FConnItems(new TObjectCollection(15)) {
    // The connection rows exist from construction on, because SetConnText fills rows by index and
    // does not create them.
    FillConnRows();
}

TCatRadItem::~TCatRadItem() {
    delete FNItems;
    delete FKvDnItems;
    delete FConnItems;
}

double TCatRadItem::GetNC() const { return MC == EmptyFloat ? EmptyFloat : MC + 1; }

void TCatRadItem::SetNC(double V) { MC = V == EmptyFloat ? EmptyFloat : V - 1; }

void TCatRadItem::InsertNItem(Integer Index, TRadNItem* Row) {
    // A negative index is brought up to 0 and inserts at the front.
    FNItems->AtInsert(std::clamp(Index, 0, FNItems->Count()), Row);
}

void TCatRadItem::InsertKvDnItem(Integer Index, TRadKvDnItem* Row) {
    FKvDnItems->AtInsert(std::clamp(Index, 0, FKvDnItems->Count()), Row);
}

void TCatRadItem::InsertConnItem(Integer Index, TRadConnItem* Row) {
    FConnItems->AtInsert(std::clamp(Index, 0, FConnItems->Count()), Row);
}

// Only tops the list up; rows beyond RadConnRows that a stream brought along are kept.
void TCatRadItem::FillConnRows() {
    while (FConnItems->Count() < RadConnRows) FConnItems->Insert(new TRadConnItem);
}

Byte TCatRadItem::GetDztInSeriesIndex(Integer Index) const {
    return Index >= 0 && Index < NCount() ? NItem(Index)->DztInSeriesIndex : Byte(255);
}

// ---- size dimensions ----

Integer TCatRadItem::GetNel(Integer Index) const { return Index >= 0 && Index < NCount() ? NItem(Index)->Nel() : EmptyInt; }

namespace {
// A base of 0.04 with 10 elements of 0.06 gives 0.64. An empty base is not taken as 0: it empties
// the result, since the marker is an ordinary double and would otherwise be added in.
double Grow(double Base, Integer Nel, double PerElement) {
    if (Nel == EmptyInt || !Given(Base) || !Given(PerElement)) return EmptyFloat;
    return Base + Nel * PerElement;
}
}  // namespace

double TCatRadItem::GetL(Integer Index) const { return Grow(L0, GetNel(Index), Lel); }
double TCatRadItem::GetHgt(Integer Index) const { return Grow(H, GetNel(Index), Hel); }
double TCatRadItem::GetG(Integer Index) const { return Grow(G0, GetNel(Index), Gel); }

// Takes a fractional element count, unlike Grow, which needs a whole one.
double TCatRadItem::Surface(double N) const {
    if (!Given(F0) || !Given(Fel) || !Given(N)) return EmptyFloat;
    return F0 + N * Fel;
}

// Expands the template for one size. A code takes seven characters: '%', a letter (G, H, L or N),
// a width digit, the decimal separator to show, a digit for the decimals and a two-letter unit.
// For a length of 0.64 m, "%L4.0MM" scales to 640 and gives "0640". Text outside the codes is
// copied as it stands.
void TCatRadItem::GetCatSymbol(Integer Index, String& S) const {
    S.clear();
    if (Index < 0 || Index >= NCount()) return;
    const TRadNItem* Row = NItem(Index);
    if (!IsBlank(Row->CatSymbol())) {
        S = Row->CatSymbol();
        return;
    }
    // Without an element count no template is used, even one that is plain text.
    if (Row->Nel() == EmptyInt) return;
    const String& T = CatSymbolTemplate;
    qsizetype I = 0;
    while (I < T.size()) {
        if (T[I] != QLatin1Char('%')) {
            S += T[I++];
            continue;
        }
        if (T.size() - I - 1 < 6) {  // too short for a code: the rest as it is
            S += T.mid(I + 1);
            break;
        }
        if (T[I + 1] == QLatin1Char('%')) {
            S += QLatin1Char('%');
            I += 2;
            continue;
        }
        const QChar Letter = T[I + 1].toUpper();
        // Digits; what lies below '0' counts as 0 and a damaged template's text no more than 30.
        const Integer Width = std::clamp(T[I + 2].unicode() - '0', 0, 30);
        const QChar Sep = T[I + 3];
        const Integer Decimals = std::clamp(T[I + 4].unicode() - '0', 0, 30);
        const String Unit = T.mid(I + 5, 2).toUpper();
        // Moves past the whole code before its value is looked at, because the continue for a
        // missing value below would otherwise meet the same code again without end.
        I += 7;
        double V = EmptyFloat;
        // Dimensions are held in metres. A unit other than CM or MM leaves them so.
        double Factor = Unit == QLatin1String("CM") ? 100 : Unit == QLatin1String("MM") ? 1000 : 1;
        if (Letter == QLatin1Char('G')) V = GetG(Index);
        else if (Letter == QLatin1Char('H')) V = GetHgt(Index);
        else if (Letter == QLatin1Char('L')) V = GetL(Index);
        else if (Letter == QLatin1Char('N')) {
            V = EmptyIntToFloat(GetNel(Index));
            // An element count has no unit, so a CM or MM in its code must not scale it.
            Factor = 1;
        }
        // An unknown letter or an empty dimension adds nothing to the result. The product is
        // tested as well, since a finite value can still overflow when scaled.
        if (!Given(V) || !std::isfinite(V * Factor)) continue;
        String Text = FloatToStrWD(Width, Decimals, V * Factor);
        // Blanks from padding to the width become leading zeros, so " 640" turns into "0640".
        Text.replace(QLatin1Char(' '), QLatin1Char('0'));
        // '#' asks for no separator at all: 0.64 with two decimals becomes "064", while a ',' in
        // the code gives "0,64". The length of DecimalSep is used because it is a string, not a
        // single character.
        if (Decimals > 0 && !DecimalSep.isEmpty() && Text.contains(DecimalSep)) {
            const qsizetype P = Text.indexOf(DecimalSep);
            if (Sep == QLatin1Char('#')) Text.remove(P, DecimalSep.size());
            else Text.replace(P, DecimalSep.size(), String(Sep));
        }
        S += Text;
    }
}

// ---- size lookups and totals ----

bool TCatRadItem::HasSize(double Size) const {
    for (Integer I = 0; I < NCount(); ++I) {
        // prPrefL decides what a size means: a length in metres, matched to within 1 cm, or
        // otherwise the element count.
        const double V = prPrefL() ? GetL(I) : EmptyIntToFloat(GetNel(I));
        if (Given(V) && std::fabs(V - Size) < 0.01) return true;
    }
    return false;
}

bool TCatRadItem::FindSize(Integer& Index, double Size) const {
    for (Integer I = 0; I < NCount(); ++I) {
        // Index is written on each pass, so after a failed search it holds the last row, and with
        // no sizes it is untouched. Callers have to go by the returned value.
        Index = I;
        if (prPrefL()) {
            const double L = GetL(I);
            if (Given(L) && std::fabs(L - Size) < 0.01) return true;
        } else if (GetNel(I) != EmptyInt && GetNel(I) == Size) {
            return true;
        }
    }
    return false;
}

// With 10 elements, M0 = 1, Mel = 1.5 and a Count of 2 the mass is (10 * 1.5 + 1) * 2 = 32. The
// price is the row's own figure times Count and does not depend on the elements, so a row without
// a count can still have a price total.
void TCatRadItem::GetTotals(Integer Index, Word Count, double& Price, double& Mass, double& Volume) const {
    Price = Mass = Volume = EmptyFloat;
    if (Index < 0 || Index >= NCount()) return;
    const Integer Nel = GetNel(Index);
    // An empty input gives an empty total (empty times empty is no mass of 1e34 kg).
    auto Total = [&](double Base, double PerElement) {
        if (Nel == EmptyInt || !Given(Base) || !Given(PerElement)) return EmptyFloat;
        const double V = (Nel * PerElement + Base) * Count;
        // A negative total is answered as empty; 0 is a valid total.
        return V >= 0 ? V : EmptyFloat;
    };
    // The litre forms are used here, so the volume comes out in litres although V0 and Vel are
    // held in m3.
    Volume = Total(GetV0L(), GetVelL());
    Mass = Total(M0, Mel);
    const double P = NItem(Index)->Price;
    Price = Given(P) && P * Count >= 0 ? P * Count : EmptyFloat;
}

// ---- text forms ----

String TCatRadItem::NItemsText() const {
    // Each row becomes count|symbol|catalogue symbol|index|price|need order|removed and a ';'. Ten
    // elements with symbols A and B, index 3, no price and the order flag give "10|A|B|3||T|;".
    // NotRecommend is not part of the text.
    String S;
    for (Integer I = 0; I < NCount(); ++I) {
        const TRadNItem* R = NItem(I);
        if (R->Nel() != EmptyInt) S += String::number(R->Nel());
        S += QLatin1Char('|') + R->Symbol() + QLatin1Char('|') + R->CatSymbol() + QLatin1Char('|');
        if (R->DztInSeriesIndex != 255) S += String::number(R->DztInSeriesIndex);
        S += QLatin1Char('|');
        if (R->Price != EmptyFloat) S += TrimStr(FloatToStrWD(0, 2, R->Price));
        S += QLatin1Char('|');
        if (R->NeedOrder()) S += QLatin1Char('T');
        S += QLatin1Char('|');
        if (R->Removed()) S += QLatin1Char('T');
        S += QLatin1Char(';');
    }
    return S;
}

// Rows are updated in place by position rather than rebuilt, so what the text does not carry, such
// as NotRecommend, stays with its row.
void TCatRadItem::SetNItemsText(const String& Text) {
    const QStringList List = Entries(Text);
    for (Integer I = 0; I < Integer(List.size()); ++I) {
        const String& E = List[I];
        if (I >= NCount()) FNItems->Insert(new TRadNItem);
        TRadNItem* R = NItem(I);
        qsizetype Bar = E.indexOf(QLatin1Char('|'));
        const String Count = TrimStr(Bar < 0 ? E : E.left(Bar));
        Integer Nel = EmptyInt;
        if (!Count.isEmpty() && EvaluateInt(Count, Nel)) R->SetNel(Nel);
        // An entry without any '|' is a bare count: "10;12;14" sets three counts and leaves the
        // other fields of existing rows alone.
        if (Bar < 0) continue;
        // Fields 1..5 each end at the next '|'; a field without one is cleared and ends the entry.
        qsizetype Pos = Bar + 1;
        bool Complete = true;
        for (int Field = 1; Field <= 5; ++Field) {
            const qsizetype Next = E.indexOf(QLatin1Char('|'), Pos);
            const String V = Next < 0 ? String() : E.mid(Pos, Next - Pos);
            switch (Field) {
            case 1: R->SetSymbol(V); break;
            case 2: R->SetCatSymbol(V); break;
            case 3: {
                Byte B = 255;
                // A blank or unreadable index goes back to 255, the value for no index.
                R->DztInSeriesIndex = !IsBlank(V) && EvaluateByte(TrimStr(V), B) ? B : Byte(255);
                break;
            }
            case 4: {
                double P = EmptyFloat;
                R->Price = !IsBlank(V) && EvaluateFloat(TrimStr(V), P) ? P : EmptyFloat;
                break;
            }
            case 5: R->SetNeedOrder(IsTrueText(V)); break;
            }
            if (Next < 0) {
                // The break leaves the field loop, as the switch has already ended. Later fields
                // and the removed flag then keep their former values.
                Complete = false;
                break;
            }
            Pos = Next + 1;
        }
        // The last field has no closing '|' and runs to the end of the entry, which is why it is
        // read outside the loop.
        if (Complete) R->SetRemoved(IsTrueText(E.mid(Pos)));
    }
    // Rows beyond the text lose only their count here. RemoveEmptySizes then frees those with
    // nothing else in them, while a row that still has a symbol or price remains.
    for (Integer I = Integer(List.size()); I < NCount(); ++I) NItem(I)->SetNel(EmptyInt);
    RemoveEmptySizes();
}

String TCatRadItem::DnText(bool B0) const {
    String S;
    for (Integer I = 0; I < KvDnCount(); ++I) {
        const double V = B0 ? KvDnItem(I)->b0 : KvDnItem(I)->b1;
        // '_' holds the place of an empty value, because the position in the text is the DN index:
        // an empty first row followed by a filled one starts with "_;".
        S += (V == EmptyFloat ? String(QStringLiteral("_")) : TrimStr(FloatToStrWD(0, 5, V))) + QLatin1Char(';');
    }
    return S;
}

void TCatRadItem::SetDnText(bool B0, const String& Text) {
    QStringList List = Entries(Text);
    while (!List.isEmpty() && EntryValue(List.last()) == EmptyFloat && (IsBlank(List.last()) || TrimStr(List.last()) == QLatin1String("_")))
        List.removeLast();
    // Entries beyond RadMaxDnRows are ignored.
    const Integer N = std::min(Integer(List.size()), RadMaxDnRows);
    for (Integer I = 0; I < N; ++I) {
        if (I >= KvDnCount()) FKvDnItems->Insert(new TRadKvDnItem);
        (B0 ? KvDnItem(I)->b0 : KvDnItem(I)->b1) = EntryValue(List[I]);
    }
    // Only the coefficient being set is cleared in the remaining rows; its partner stays. Packing
    // has to come last, to drop trailing rows where both are now empty and to bring DnSet in line.
    for (Integer I = N; I < KvDnCount(); ++I) (B0 ? KvDnItem(I)->b0 : KvDnItem(I)->b1) = EmptyFloat;
    PackDnRows();
}

String TCatRadItem::ConnText(bool Beta3) const {
    String S;
    for (Integer I = 0; I < ConnCount(); ++I) {
        const double V = Beta3 ? ConnItem(I)->Beta3 : ConnItem(I)->KvCor;
        S += (V == EmptyFloat ? String(QStringLiteral("_")) : TrimStr(FloatToStrWD(0, 3, V))) + QLatin1Char(';');
    }
    return S;
}

void TCatRadItem::SetConnText(bool Beta3, const String& Text) {
    const QStringList List = Entries(Text);
    // The number of rows is fixed here: surplus entries are ignored, and rows without an entry are
    // emptied.
    for (Integer I = 0; I < ConnCount(); ++I) {
        const double V = I < Integer(List.size()) ? EntryValue(List[I]) : EmptyFloat;
        (Beta3 ? ConnItem(I)->Beta3 : ConnItem(I)->KvCor) = V;
    }
}

// ---- packing ----

void TCatRadItem::PackDnRows() {
    while (KvDnCount() > 0 && KvDnItem(KvDnCount() - 1)->IsEmpty()) FKvDnItems->AtFree(KvDnCount() - 1);
    // Only trailing rows were removed above, because a row's position is its DN index and closing
    // a gap would move the later ones. DnSet is rebuilt from nothing: a bit is set where both
    // coefficients are present, so complete rows 0 and 2 give 1 + 4 = 5. The limit of 32 is the
    // number of bits available.
    DnSet = 0;
    for (Integer I = 0; I < std::min(KvDnCount(), 32); ++I)
        if (KvDnItem(I)->b0 != EmptyFloat && KvDnItem(I)->b1 != EmptyFloat) DnSet |= Integer(1u << I);
}

void TCatRadItem::RemoveEmptySizes() {
    // Runs from the end, so that freeing a row does not shift those still to be looked at.
    for (Integer I = NCount() - 1; I >= 0; --I)
        if (NItem(I)->IsEmpty()) FNItems->AtFree(I);
}

void TCatRadItem::Pack() {
    inherited::Pack();
    PackDnRows();
    RemoveEmptySizes();
}

// ---- layouts ----

namespace {
// The eighteen numbers in their stored order.
constexpr double TCatRadItem::* NumberFields[18] = {
    &TCatRadItem::C1, &TCatRadItem::C2, &TCatRadItem::MC, &TCatRadItem::A0,  &TCatRadItem::A1,  &TCatRadItem::H,
    &TCatRadItem::H0, &TCatRadItem::Hel, &TCatRadItem::G0, &TCatRadItem::Gel, &TCatRadItem::L0, &TCatRadItem::Lel,
    &TCatRadItem::F0, &TCatRadItem::Fel, &TCatRadItem::V0, &TCatRadItem::Vel, &TCatRadItem::M0, &TCatRadItem::Mel};

template <class T> void LoadRows(TObjectStream& S, TObjectCollection* Rows, Integer MinSize) {
    Rows->FreeAll();
    const Integer N = ReadRowCount(S, MinSize);
    for (Integer I = 0; I < N; ++I) {
        auto* R = new T;
        // The row joins the list before it is read, so the list already owns it if the read
        // throws.
        Rows->Insert(R);
        R->Load(S);
    }
}

void StoreRows(TObjectStream& S, TObjectCollection* Rows) {
    S.WriteInteger(Rows->Count());
    for (Integer I = 0; I < Rows->Count(); ++I) static_cast<TStreamableObject*>(Rows->At(I))->Store(S);
}
}  // namespace

void TCatRadItem::Load(TObjectStream& S) {
    inherited::Load(S);
    RadFlags = S.ReadInteger();
    C1 = S.ReadDouble();
    C2 = S.ReadDouble();
    MC = S.ReadDouble();
    A0 = S.ReadDouble();
    A1 = S.ReadDouble();
    for (auto F : NumberFields) this->*F = S.ReadDouble();
    AuxSet = S.ReadInteger();
    DnSet = S.ReadInteger();
    SetDztSymbol(S.ReadString());
    CatSymbolTemplate = S.ReadString();
    // The last argument is the smallest size of a row in bytes: two Doubles make 16, and a size
    // row has 4 + 8 + 1 + 2 = 15 bytes of numbers besides its two strings.
    LoadRows<TRadKvDnItem>(S, FKvDnItems, 16);
    LoadRows<TRadConnItem>(S, FConnItems, 16);
    LoadRows<TRadNItem>(S, FNItems, 19);
    // LoadRows has freed the rows made by the constructor, and the stream may bring fewer than
    // RadConnRows.
    FillConnRows();
}

void TCatRadItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteInteger(RadFlags);
    // The loop below writes these five again. Load reads both sets, so leaving one out would shift
    // everything that follows.
    for (double V : {C1, C2, MC, A0, A1}) S.WriteDouble(V);
    for (auto F : NumberFields) S.WriteDouble(this->*F);
    S.WriteInteger(AuxSet);
    S.WriteInteger(DnSet);
    S.WriteString(FDztSymbol);
    S.WriteString(CatSymbolTemplate);
    StoreRows(S, FKvDnItems);
    StoreRows(S, FConnItems);
    StoreRows(S, FNItems);
}

void TCatRadItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    LegacyText = S.ReadString();
    // Replaces all flags, so it has to come before the DN rows, where a negative b0 sets
    // prKvPerItem.
    RadFlags = S.ReadByte() == 1 ? prPrefLBit : 0;
    C1 = S.ReadReal48();
    C2 = S.ReadReal48();
    MC = S.ReadReal48();
    // An exponent of 1.3 becomes 0.3, while a stored 0.3 or an exact 1 stays as it is.
    if (MC != EmptyFloat && MC > 1) MC -= 1;  // old files held n = 1 + m
    for (double* V : {&A0, &A1, &H, &H0, &Hel, &G0, &Gel, &L0, &Lel, &F0, &Fel}) *V = S.ReadReal48();
    V0 = MulEmpty(0.001, S.ReadReal48());
    Vel = MulEmpty(0.001, S.ReadReal48());
    M0 = S.ReadReal48();
    Mel = S.ReadReal48();
    // The cast to Word stops sign extension: with the top bit set, 0x8000 would otherwise turn
    // into 0xFFFF8000 and set the sixteen upper bits.
    AuxSet = Word(S.ReadSmallInt());
    DnSet = S.ReadInteger();
    FConnItems->FreeAll();
    FillConnRows();
    for (Integer I = 0; I < RadConnRows; ++I) ConnItem(I)->Beta3 = FromPercentByte(S.ReadByte());
    for (Integer I = 0; I < RadConnRows; ++I) ConnItem(I)->KvCor = FromPercentByte(S.ReadByte());
    FKvDnItems->FreeAll();
    for (Integer I = 0; I < 7; ++I) {
        auto* R = new TRadKvDnItem;
        FKvDnItems->Insert(R);
        R->b0 = S.ReadReal48();
        R->b1 = S.ReadReal48();
        // The seventh pair is read to keep the stream in step and then emptied, so Pack removes
        // it. In the others the sign is a marker: -2.5 is kept as 2.5, and one such row switches
        // the whole radiator to Kv per element.
        if (I == 6) {
            R->b0 = R->b1 = EmptyFloat;
        } else if (R->b0 != EmptyFloat && R->b0 < 0) {
            R->b0 = -R->b0;
            SetprKvPerItem(true);
        }
    }
    SetDztSymbol(S.ReadString());
    FNItems->FreeAll();
    Integer RecordSize = 0;
    const Integer N = ReadRowHeader16(S, RecordSize);
    CheckRowCount(S, N, 10);
    for (Integer I = 0; I < N; ++I) {
        auto* R = new TRadNItem;
        FNItems->Insert(R);
        R->Load16(S);
    }
    // A negative second count (not an empty one) makes the list a range: first, step, last.
    if (NCount() > 2 && NItem(1)->Nel() != EmptyInt && NItem(1)->Nel() < 0) {
        // Counts 4, -2, 10 stand for the sizes 4, 6, 8 and 10: (10 - 4) / 2 gives three steps
        // after the first. All three numbers are taken before the rows holding them are freed. The
        // first row stays with its price and index, and the added rows get a count only. The
        // number of steps is rounded, so the final size need not equal Last when the step does not
        // divide the range.
        const Integer First = NItem(0)->Nel(), Step = -NItem(1)->Nel(), Last = NItem(2)->Nel();
        while (NCount() > 1) FNItems->AtFree(NCount() - 1);
        if (First != EmptyInt && Last != EmptyInt) {
            const Integer Steps = Integer(std::nearbyint(double(Last - First) / Step));
            for (Integer E = 1; E <= Steps; ++E) {
                auto* R = new TRadNItem;
                R->SetNel(First + E * Step);
                FNItems->Insert(R);
            }
        }
    }
    // Drops the emptied DN rows and replaces the DnSet just read with one derived from the rows.
    Pack();
}

void TCatRadItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteString(LegacyText);
    S.WriteByte(prPrefL() ? 1 : 0);
    for (double V : {C1, C2, MC, A0, A1, H, H0, Hel, G0, Gel, L0, Lel, F0, Fel}) S.WriteReal48(V);
    S.WriteReal48(MulEmpty(1000, V0));
    S.WriteReal48(MulEmpty(1000, Vel));
    S.WriteReal48(M0);
    S.WriteReal48(Mel);
    // The field has 16 bits here, so only the lower half of AuxSet is written.
    S.WriteSmallInt(SmallInt(AuxSet & 0xFFFF));
    S.WriteInteger(DnSet);
    for (Integer I = 0; I < RadConnRows; ++I) S.WriteByte(ToPercentByte(I < ConnCount() ? ConnItem(I)->Beta3 : EmptyFloat));
    for (Integer I = 0; I < RadConnRows; ++I) S.WriteByte(ToPercentByte(I < ConnCount() ? ConnItem(I)->KvCor : EmptyFloat));
    // Load16 reads seven pairs whatever the radiator has, so missing rows are written as empty and
    // later ones are left out.
    for (Integer I = 0; I < 7; ++I) {
        double B0 = EmptyFloat, B1 = EmptyFloat;
        if (I < KvDnCount()) {
            B0 = KvDnItem(I)->b0;
            B1 = KvDnItem(I)->b1;
            // The sign carries prKvPerItem, which has no field of its own in this layout. An empty
            // b0 is written unchanged, as negating the marker would make it a value.
            if (prKvPerItem() && B0 != EmptyFloat) B0 = -B0;
        }
        S.WriteReal48(B0);
        S.WriteReal48(B1);
    }
    S.WriteString(FDztSymbol);
    // The count is written as a signed 16-bit number, so no more rows than that can hold are
    // stored.
    const Integer N = std::min(NCount(), 32767);
    S.WriteSmallInt(SmallInt(N));
    S.WriteSmallInt(SmallInt(N));
    // The bytes of one row as TRadNItem::Store16 writes it: 2 for the count, 1 for the index, 1
    // filler and 6 for the Real48 price.
    S.WriteSmallInt(10);
    for (Integer I = 0; I < N; ++I) NItem(I)->Store16(S);
}

void TCatRadItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatRadItem> D(Dest);
    inherited::CopyTo(Dest);
    TCatRadItem* T = D.Get();
    for (auto F : NumberFields) T->*F = this->*F;
    T->AuxSet = AuxSet;
    T->DnSet = DnSet;
    T->FDztSymbol = FDztSymbol;
    T->CatSymbolTemplate = CatSymbolTemplate;
    T->LegacyText = LegacyText;
    for (auto [From, To] : {std::pair{FNItems, T->FNItems}, std::pair{FKvDnItems, T->FKvDnItems},
                            std::pair{FConnItems, T->FConnItems}}) {
        // The target's own rows go first, including the connection rows its constructor made;
        // otherwise the copies would be appended behind them. Each row is copied, so the two
        // radiators share none.
        To->FreeAll();
        for (Integer I = 0; I < From->Count(); ++I) To->Insert(CopyObject(static_cast<TStreamableObject*>(From->At(I))));
    }
    // Makes the target compute its outputs afresh rather than reuse those from before the copy.
    T->FSelCache.Generation = 0;
    D.Commit();
}

// ---------------------------------------------------------------------------------------------------------
// TCatRadSeriesItem

BEGIN_CLASS(TCatRadSeriesItem, TCatRadItem0)
END_CLASS

TCatRadSeriesItem::TCatRadSeriesItem() : FMembers(new TObjectCollection(2)) {}

TCatRadSeriesItem::~TCatRadSeriesItem() { delete FMembers; }

TCatRadItem0* TCatRadSeriesItem::MemberRadiator(Integer Index) const {
    // The link may be unresolved or lead to something that is no radiator, and both give null.
    // Index itself is not checked.
    return dynamic_cast<TCatRadItem0*>(Member(Index)->CatItem);
}

void TCatRadSeriesItem::InsertMember(Integer Index, TSeriesItem* M) {
    // The member needs its way back to the series before anything uses it; from the insert on, the
    // list owns it.
    M->Series = this;
    FMembers->AtInsert(std::clamp(Index, 0, FMembers->Count()), M);
}

Integer TCatRadSeriesItem::GetAuxSet() const {
    TCatRadItem0* M = FirstMember();
    // The test against this stops a series whose first member leads back to itself from calling
    // itself without end. The getters below carry the same guard.
    return M && M != this ? M->GetAuxSet() : 0;
}

String TCatRadSeriesItem::GetDztSymbol() const {
    TCatRadItem0* M = FirstMember();
    return M && M != this ? M->GetDztSymbol() : String();
}

double TCatRadSeriesItem::GetHeight() const {
    TCatRadItem0* M = FirstMember();
    return M && M != this ? M->GetHeight() : EmptyFloat;
}

double TCatRadSeriesItem::GetHeight0() const {
    TCatRadItem0* M = FirstMember();
    return M && M != this ? M->GetHeight0() : EmptyFloat;
}

bool TCatRadSeriesItem::InAuxSet(Integer Bit) const {
    TCatRadItem0* M = FirstMember();
    return M && M != this && M->InAuxSet(Bit);
}

// Looks each member up and stores what it finds, then takes over type, producer and flags from the
// radiators. It can run again at any time: links are overwritten, though the flags are only added
// to.
void TCatRadSeriesItem::ResolveLinks(TCustomCat* Cat) {
    if (!Owner()) SetOwner(Cat);
    TCustomCat* Own = Owner();
    if (!Own) return;  // outside any catalogue there is nothing to look the members up in
    for (Integer K = 0; K < MemberCount(); ++K) {
        TSeriesItem* M = Member(K);
        M->Series = this;
        // A series among the members is not followed: members are radiators.
        TCatItem* Item = M->FindMemberItem(Own, Cat, [](TCatItem* I) {
            return dynamic_cast<TCatRadItem0*>(I) && !dynamic_cast<TCatRadSeriesItem*>(I);
        });
        // Stored even when nothing was found, so that a link from an earlier run does not linger.
        M->CatItem = Item;
        if (!Item) {
            ShowErrorFmt(20173, {GetSymbol(), M->GetSymbol()});
            // One missing member is reported and the rest are still resolved.
            continue;
        }
        // An item marked cisIndexEntry is linked, but nothing is taken over from it.
        if (!(Item->State() & cisIndexEntry)) {
            // The type comes from the first member that supplies one, as later members find it
            // already set. The producer is overwritten each time, so the last member decides it.
            if (RawTyp() == 0) SetRawTyp(Item->RawTyp());
            SetProducer(Item->GetProducer());
            if (auto* R = dynamic_cast<TCatRadItem0*>(Item)) {
                RadFlags |= R->RadFlags;
                // Hands the series' 0x2 state bit down to the radiator; when it is clear, the
                // radiator's own bit stays as it was.
                R->SetState(R->State() | (State() & 0x2));
            }
        }
    }
}

namespace {
// Member() casts without a check, so objects of another class that a stream put in the list must
// be freed here. The loop runs backwards because freeing shifts the later entries.
void KeepMembers(TObjectCollection* Members, TCatItem* Series) {
    for (Integer K = Members->Count() - 1; K >= 0; --K) {
        if (auto* M = dynamic_cast<TSeriesItem*>(Members->At(K)))
            M->Series = Series;
        else
            Members->AtFree(K);
    }
}
}  // namespace

void TCatRadSeriesItem::Load(TObjectStream& S) {
    inherited::Load(S);
    FMembers->FreeAll();
    FMembers->Load(S);
    KeepMembers(FMembers, this);
}

void TCatRadSeriesItem::Store(TObjectStream& S) {
    inherited::Store(S);
    FMembers->SetLimit(FMembers->Count());  // the capacity a reader gives the list
    FMembers->Store(S);
}

void TCatRadSeriesItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    SetVisible(true);
    FMembers->FreeAll();
    FMembers->Load16(S);
    KeepMembers(FMembers, this);
}

void TCatRadSeriesItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    FMembers->SetLimit(FMembers->Count());
    FMembers->Store16(S);
}

void TCatRadSeriesItem::Pack() {
    inherited::Pack();
    FMembers->Pack();
    // Must precede ResolveLinks, which sets the type only while RawTyp() is 0; otherwise the
    // series would keep the type of a former member.
    SetTyp(0);
    ResolveLinks(Owner());
    AfterResolveLinks();
}

void TCatRadSeriesItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatRadSeriesItem> D(Dest);
    inherited::CopyTo(Dest);
    D->FMembers->FreeAll();
    for (Integer K = 0; K < MemberCount(); ++K) {
        TSeriesItem* Copy = CopyObject(Member(K));
        // Points the copy at the new series, so that it does not depend on the source series.
        Copy->Series = D.Get();
        D->FMembers->Insert(Copy);
    }
    D.Commit();
}
