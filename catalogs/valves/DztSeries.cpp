/*
 * Answers the valve interface for a group of catalogue valves by picking one member, or by
 * combining the members, at each call. Link resolution ties the member entries to their catalogue
 * items, removes the entries that find none, and gathers the flag words that steer the later
 * choice. With ufCheckQrange set, Kv and drops come from the member chosen by flow; otherwise the
 * DN index decides. The flag words are not streamed, so after a load they take part in the choice
 * only once links have been resolved. Two stream layouts carry the same list of members.
 */
#include "DztSeries.h"

#include "catalog/Cat.h"
#include "objects/ObjStream.h"
#include "platform/core/Reflection.h"

#include <cmath>

namespace {
// The range test comes first because shifting a 32-bit word by a negative count or by 32 and more
// is undefined. The cast to LongWord keeps the shift unsigned, so bit 31 works too. For Set 0x12,
// bits 1 and 4 answer true.
bool BitSet(Integer Set, Integer Bit) { return Bit >= 0 && Bit < 32 && ((LongWord(Set) >> Bit) & 1); }
}  // namespace

BEGIN_CLASS(TCatDztSeriesItem, TCatDztItem0)
    PROPERTY("Symbol", &TCatDztSeriesItem::GetSymbol, &TCatDztSeriesItem::SetSymbol)
    PROPERTY("Description", &TCatDztSeriesItem::GetDescription, &TCatDztSeriesItem::SetDescription)
    PROPERTY("Producer", &TCatDztSeriesItem::GetProducer, &TCatDztSeriesItem::SetProducer)
END_CLASS

TCatDztSeriesItem::TCatDztSeriesItem() : FMembers(new TObjectCollection(2)) {}

TCatDztSeriesItem::~TCatDztSeriesItem() { delete FMembers; }

TCatDztOrFittItem0* TCatDztSeriesItem::MemberValve(Integer Index) const {
    // A null CatItem passes through dynamic_cast as null, so callers test the result before using
    // it.
    return dynamic_cast<TCatDztOrFittItem0*>(Member(Index)->CatItem);
}

void TCatDztSeriesItem::InsertMember(Integer Index, TSeriesItem* M) {
    M->Series = this;
    // The index is clamped to 0..Count: with three members, -1 inserts at the front and 7 appends
    // at position 3.
    FMembers->AtInsert(std::min(std::max(Index, 0), FMembers->Count()), M);
}

// ---------------------------------------------------------------------------------------------------------
// Member choice

TCatDztOrFittItem0* TCatDztSeriesItem::SelectMemberForFlow(double Q) const {
    bool AnySelectable = false;
    // Settles first whether any member is selectable; if none is, the choice below considers all
    // resolved members instead of coming back empty.
    for (Integer I = 0; I < MemberCount(); ++I)
        if (TCatDztOrFittItem0* V = MemberValve(I); V && V->IsSelectable()) AnySelectable = true;
    TCatDztOrFittItem0* Candidate = nullptr;
    for (Integer I = 0; I < MemberCount(); ++I) {
        TCatDztOrFittItem0* V = MemberValve(I);
        if (!V || (AnySelectable && !V->IsSelectable())) continue;
        Candidate = V;
        // A member may be exceeded by 20 %. With nominal maxima 10 and 20, Q = 11.5 stays with the
        // first (limit 12), 12.5 moves to the second, and 25 also ends at the second because the
        // last candidate is kept. An empty Q never breaks the loop and so gives the last candidate
        // too. List order decides, not the size of the maxima.
        if (Q != EmptyFloat && V->GetQmaxNominal() * 1.2 >= Q) break;
    }
    return Candidate;
}

TCatDztOrFittItem0* TCatDztSeriesItem::MemberForDn(Integer I, Integer& J) const {
    // First choice is a selectable member that has exactly this DN. J receives the DN index
    // actually matched and is left untouched when nothing is found.
    for (Integer K = 0; K < MemberCount(); ++K)
        if (TCatDztOrFittItem0* V = MemberValve(K); V && V->IsSelectable() && BitSet(V->GetDnSet(), I)) {
            J = I;
            return V;
        }
    // Next, any member counts, selectable or not: an exact DN wins at once, otherwise the closest
    // one on a side the usage flags allow. For I = 5 and members whose nearest indexes are 3 and
    // 6, only ufDNDown gives 3 and only ufDNUp gives 6.
    const bool Up = FUsageFlags & ufDNUp;
    const bool Down = FUsageFlags & ufDNDown;
    TCatDztOrFittItem0* Best = nullptr;
    Integer BestD = 0, BestE = 0;
    for (Integer K = 0; K < MemberCount(); ++K) {
        TCatDztOrFittItem0* V = MemberValve(K);
        if (!V) continue;
        const Integer E = V->NearestDnDown(Byte(I));
        if (E == 255) continue;  // a member without any DN
        const Integer D = std::abs(E - I);
        if (E == I) {
            J = I;
            return V;
        }
        // The strict comparison keeps the earlier member when two are equally close.
        if ((!Best || D < BestD) && ((E > I && Up) || (E < I && Down))) {
            Best = V;
            BestD = D;
            BestE = E;
        }
    }
    // With no neighbour on an allowed side, the closest DN on either side is taken, so null comes
    // back only when no member has a DN.
    if (!Best) {
        for (Integer K = 0; K < MemberCount(); ++K) {
            TCatDztOrFittItem0* V = MemberValve(K);
            if (!V) continue;
            const Integer E = V->NearestDnDown(Byte(I));
            if (E == 255) continue;
            const Integer D = std::abs(E - I);
            if (!Best || D < BestD) {
                Best = V;
                BestD = D;
                BestE = E;
            }
        }
    }
    if (Best) J = BestE;
    return Best;
}

TCatDztOrFittItem0* TCatDztSeriesItem::FirstMemberForDn(Integer I) const {
    // Unselectable members are searched only if no selectable one exists. If selectable members
    // exist but none has the DN, the result is member 0, whatever its DNs are; that too may be
    // null while unresolved.
    bool AnySelectable = false;
    for (Integer K = 0; K < MemberCount(); ++K) {
        TCatDztOrFittItem0* V = MemberValve(K);
        if (!V || !V->IsSelectable()) continue;
        AnySelectable = true;
        if (BitSet(V->GetDnSet(), I)) return V;
    }
    if (!AnySelectable)
        for (Integer K = 0; K < MemberCount(); ++K)
            if (TCatDztOrFittItem0* V = MemberValve(K); V && BitSet(V->GetDnSet(), I)) return V;
    return MemberCount() ? MemberValve(0) : nullptr;
}

TCatDztOrFittItem0* TCatDztSeriesItem::LastMemberForDn(Integer I) const {
    // The mirror of FirstMemberForDn: when several members share a DN, this one returns the one
    // nearest the end of the list.
    bool AnySelectable = false;
    for (Integer K = MemberCount() - 1; K >= 0; --K) {
        TCatDztOrFittItem0* V = MemberValve(K);
        if (!V || !V->IsSelectable()) continue;
        AnySelectable = true;
        if (BitSet(V->GetDnSet(), I)) return V;
    }
    if (!AnySelectable)
        for (Integer K = MemberCount() - 1; K >= 0; --K)
            if (TCatDztOrFittItem0* V = MemberValve(K); V && BitSet(V->GetDnSet(), I)) return V;
    return MemberCount() ? MemberValve(MemberCount() - 1) : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Valve interface

template <class F> Integer TCatDztSeriesItem::UnionOver(F Set) const {
    Integer Selectable = 0, All = 0;
    for (Integer K = 0; K < MemberCount(); ++K) {
        TCatDztOrFittItem0* V = MemberValve(K);
        if (!V) continue;
        const Integer S = Set(V);
        All |= S;
        if (V->IsSelectable()) Selectable |= S;
    }
    // The fallback depends on the bits, not on the number of selectable members: it also applies
    // when the selectable ones contribute only empty sets. Selectable 0x6 with unselectable 0x8
    // gives 0x6, not 0xE.
    return Selectable ? Selectable : All;
}

Integer TCatDztSeriesItem::GetDnSet() const {
    return UnionOver([](TCatDztOrFittItem0* V) { return V->GetDnSet(); });
}

Integer TCatDztSeriesItem::GetConn1DnSet(Byte A, Byte B) const {
    return UnionOver([A, B](TCatDztOrFittItem0* V) { return V->GetConn1DnSet(A, B); });
}

Integer TCatDztSeriesItem::GetDn(Integer I) const {
    // MemberForDn would settle for a neighbouring DN, so an index outside the union is refused
    // here first.
    if (!BitSet(GetDnSet(), I)) return EmptyInt;
    Integer J = I;
    TCatDztOrFittItem0* M = MemberForDn(I, J);
    return M ? M->GetDn(I) : EmptyInt;
}

Integer TCatDztSeriesItem::GetConn1Dn(Integer I) const {
    if (!BitSet(GetConn1DnSet(255, 255), I)) return EmptyInt;
    Integer J = I;
    TCatDztOrFittItem0* M = MemberForDn(I, J);
    return M ? M->GetConn1Dn(I) : EmptyInt;
}

Integer TCatDztSeriesItem::GetConn2Dn(Integer I) const {
    Integer J = I;
    TCatDztOrFittItem0* M = MemberForDn(I, J);
    return M ? M->GetConn2Dn(I) : EmptyInt;
}

bool TCatDztSeriesItem::HasDn(double Dn) const {
    // Asks every resolved member, whether selectable or not, so the answer can cover more than
    // GetDnSet does.
    for (Integer K = 0; K < MemberCount(); ++K)
        if (TCatDztOrFittItem0* V = MemberValve(K); V && V->HasDn(Dn)) return true;
    return false;
}

bool TCatDztSeriesItem::HasConn1Dn(double Dn) const {
    for (Integer K = 0; K < MemberCount(); ++K)
        if (TCatDztOrFittItem0* V = MemberValve(K); V && V->HasConn1Dn(Dn)) return true;
    return false;
}

bool TCatDztSeriesItem::HasConn2Dn(Byte Conn1DnIndex, double Dn) const {
    for (Integer K = 0; K < MemberCount(); ++K)
        if (TCatDztOrFittItem0* V = MemberValve(K); V && V->HasConn2Dn(Conn1DnIndex, Dn)) return true;
    return false;
}

bool TCatDztSeriesItem::HasConn3Dn(Byte DnIndex1, Byte DnIndex2, double Dn) const {
    for (Integer K = 0; K < MemberCount(); ++K)
        if (TCatDztOrFittItem0* V = MemberValve(K); V && V->HasConn3Dn(DnIndex1, DnIndex2, Dn)) return true;
    return false;
}

double TCatDztSeriesItem::GetKv(Integer I, double Q) const {
    if (FUsageFlags & ufCheckQrange) {
        TCatDztOrFittItem0* M = SelectMemberForFlow(Q);
        return M ? M->GetKv(I, Q) : EmptyFloat;
    }
    Integer J = I;
    TCatDztOrFittItem0* M = MemberForDn(I, J);
    // The member may have been chosen for a neighbouring DN, so the index is moved to the one this
    // member really has before its Kv is read.
    return M ? M->GetKv(M->NearestDnDown(Byte(I)), Q) : EmptyFloat;
}

double TCatDztSeriesItem::GetDp(Integer I, double Q) const {
    // Without the flow check, the first member with the DN answers here, while GetDpThrottled asks
    // the last one.
    TCatDztOrFittItem0* M = (FUsageFlags & ufCheckQrange) ? SelectMemberForFlow(Q) : FirstMemberForDn(I);
    return M ? M->GetDp(I, Q) : EmptyFloat;
}

double TCatDztSeriesItem::GetDpThrottled(Integer I, Integer Mode, double Q) const {
    TCatDztOrFittItem0* M = (FUsageFlags & ufCheckQrange) ? SelectMemberForFlow(Q) : LastMemberForDn(I);
    return M ? M->GetDpThrottled(I, Mode, Q) : EmptyFloat;
}

// ---------------------------------------------------------------------------------------------------------
// Catalogue item

void TCatDztSeriesItem::ResolveLinks(TCustomCat* Cat) {
    // A series without an owner adopts the catalogue passed in, since the member search below
    // needs both.
    if (!Owner()) SetOwner(Cat);
    TCustomCat* Own = Owner();
    for (Integer K = 0; K < MemberCount(); ++K) {
        TSeriesItem* M = Member(K);
        M->Series = this;
        TCatItem* Item = M->FindMemberItem(Own, Cat, [](TCatItem* I) {
            return dynamic_cast<TCatDztOrFittItem0*>(I) != nullptr;
        });
        // A series is no member (also when read from the index): two series naming each other would ask
        // each other for their DNs for ever.
        if (dynamic_cast<TCatDztSeriesItem*>(Item)) Item = nullptr;
        M->CatItem = Item;
        auto* V = dynamic_cast<TCatDztOrFittItem0*>(Item);
        // Index entries stay linked but contribute neither type nor flags.
        if (V && !(V->State() & cisIndexEntry)) {
            // Only a type still at 0 is filled, so the first contributing member sets it.
            if (RawTyp() == 0) SetRawTyp(V->RawTyp());
            FUsageFlags |= V->GetUsageFlags();
            FInstallFlags |= V->GetInstallFlags();
            if (NeedOrder()) V->SetNeedOrder(true);
        }
    }
    // Runs backwards because AtFree moves the later entries down; going forwards would skip the
    // one after each removal.
    for (Integer K = MemberCount() - 1; K >= 0; --K)
        if (!Member(K)->CatItem) FMembers->AtFree(K);
}

void TCatDztSeriesItem::AfterResolveLinks() {
    if (MemberCount() == 0) return;
    // Member 0 is read after the unresolved entries are gone, so the type comes from the first
    // surviving member and replaces the one ResolveLinks may have set.
    if (auto* V = dynamic_cast<TCatDztOrFittItem0*>(Member(0)->CatItem)) SetRawTyp(V->RawTyp());
}

void TCatDztSeriesItem::Pack() {
    inherited::Pack();
    FMembers->Pack();
    // Clearing the type lets ResolveLinks take it afresh from the members left after packing.
    SetTyp(0);
    ResolveLinks(Owner());
    AfterResolveLinks();
}

void TCatDztSeriesItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDztSeriesItem> D(Dest);
    inherited::CopyTo(Dest);
    // The destination may already hold members; they go first so that the copy ends up with
    // exactly this list.
    D->FMembers->FreeAll();
    for (Integer K = 0; K < MemberCount(); ++K) {
        TSeriesItem* Copy = CopyObject(Member(K));
        // The copied entry must point to the new series, not to the one it was copied from.
        Copy->Series = D.Get();
        D->FMembers->Insert(Copy);
    }
    D->FUsageFlags = FUsageFlags;
    D->FInstallFlags = FInstallFlags;
    D.Commit();
}

namespace {
// Only member entries belong to the list; anything else a damaged file put there is dropped.
void KeepMembers(TObjectCollection* Members, TCatItem* Series) {
    for (Integer K = Members->Count() - 1; K >= 0; --K) {
        // Member() casts statically, so an object of another class must not stay in the list.
        if (auto* M = dynamic_cast<TSeriesItem*>(Members->At(K)))
            M->Series = Series;
        else
            Members->AtFree(K);
    }
}
}  // namespace

void TCatDztSeriesItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // The read order must mirror Store field by field, as must Load16 and Store16.
    ReadSymbols(S);
    FDescription = S.ReadString();
    FProducer = S.ReadString();
    FPictureSymbol = S.ReadString();
    FMembers->FreeAll();
    FMembers->Load(S);
    KeepMembers(FMembers, this);
}

void TCatDztSeriesItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(SymbolsToWrite());
    S.WriteString(FDescription);
    S.WriteString(FProducer);
    S.WriteString(FPictureSymbol);
    FMembers->SetLimit(FMembers->Count());  // the capacity a reader gives the list
    FMembers->Store(S);
}

void TCatDztSeriesItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    // Layout B carries no flags in what Store16 writes, so visibility is set by hand.
    SetFlags(cifVisible);
    FSymbol = S.ReadString();
    FDescription = S.ReadString();
    FProducer = S.ReadString();
    DecodeProducerMarks(FProducer);
    FMembers->FreeAll();
    FMembers->Load16(S);
    KeepMembers(FMembers, this);
}

void TCatDztSeriesItem::Store16(TObjectStream& S) {
    const Word Typ = RawTyp();
    // Layout B starts with the type alone, in place of the base record. EmptyWord is written
    // unmapped, so it reads back as empty.
    S.WriteSmallInt(SmallInt(Typ == EmptyWord ? Typ : Word(TypToLegacy(Typ))));
    S.WriteString(FSymbol);
    S.WriteString(FDescription);
    S.WriteString(EncodeProducerMarks(FProducer));
    FMembers->SetLimit(FMembers->Count());
    FMembers->Store16(S);
}
