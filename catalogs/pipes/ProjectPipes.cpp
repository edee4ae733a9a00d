/*
 * Holds a project's choice of pipe and one line per diameter of it. Setting the display symbol
 * looks the pipe up in the shared catalogues and rebuilds the lines from its rows. A line stores
 * only its Dnom and the project's own values; diameters and defaults are read from the catalogue
 * on each call. Each line reaches the pipe through its owner, so nothing here holds a catalogue
 * pointer that a reload could leave dangling.
 */
#include "ProjectPipes.h"

#include "CatPipes.h"
#include "PipesCore.h"

#include "platform/core/Reflection.h"

#include "objects/tools/Tools.h"

BEGIN_CLASS(TProjectPipeDnData, TLinesItem)
    PROPERTY("Enabled", &TProjectPipeDnData::Enabled, &TProjectPipeDnData::Enabled)
    PROPERTY("DnomStore", &TProjectPipeDnData::DnomStore, &TProjectPipeDnData::DnomStore)
    PROPERTY_READONLY("Dnom", &TProjectPipeDnData::Dnom)
    PROPERTY_READONLY("Dout", &TProjectPipeDnData::Dout)
    PROPERTY_READONLY("Dins", &TProjectPipeDnData::Dins)
    PROPERTY("WminH2O", &TProjectPipeDnData::WminH2O, &TProjectPipeDnData::SetWminH2O)
    PROPERTY("WmaxH2O", &TProjectPipeDnData::WmaxH2O, &TProjectPipeDnData::SetWmaxH2O)
    PROPERTY("WminCyr", &TProjectPipeDnData::WminCyr, &TProjectPipeDnData::SetWminCyr)
    PROPERTY("WmaxCyr", &TProjectPipeDnData::WmaxCyr, &TProjectPipeDnData::SetWmaxCyr)
    PROPERTY("RmaxH2O", &TProjectPipeDnData::RmaxH2O, &TProjectPipeDnData::SetRmaxH2O)
    PROPERTY("RmaxCyr", &TProjectPipeDnData::RmaxCyr, &TProjectPipeDnData::SetRmaxCyr)
    PROPERTY("GK", &TProjectPipeDnData::GK, &TProjectPipeDnData::SetGK)
    PROPERTY("K", &TProjectPipeDnData::K, &TProjectPipeDnData::SetK)
    PROPERTY("GIns", &TProjectPipeDnData::GIns, &TProjectPipeDnData::SetGIns)
    PROPERTY("ForWminH2O", &TProjectPipeDnData::ForWminH2O, &TProjectPipeDnData::ForWminH2O)
    PROPERTY("ForWmaxH2O", &TProjectPipeDnData::ForWmaxH2O, &TProjectPipeDnData::ForWmaxH2O)
    PROPERTY("ForWminCyr", &TProjectPipeDnData::ForWminCyr, &TProjectPipeDnData::ForWminCyr)
    PROPERTY("ForWmaxCyr", &TProjectPipeDnData::ForWmaxCyr, &TProjectPipeDnData::ForWmaxCyr)
    PROPERTY("ForRmaxH2O", &TProjectPipeDnData::ForRmaxH2O, &TProjectPipeDnData::ForRmaxH2O)
    PROPERTY("ForRmaxCyr", &TProjectPipeDnData::ForRmaxCyr, &TProjectPipeDnData::ForRmaxCyr)
    PROPERTY("ForGK", &TProjectPipeDnData::ForGK, &TProjectPipeDnData::ForGK)
    PROPERTY("ForK", &TProjectPipeDnData::ForK, &TProjectPipeDnData::ForK)
    PROPERTY("ForGIns", &TProjectPipeDnData::ForGIns, &TProjectPipeDnData::ForGIns)
    PROPERTY("DisplaySymbolIns", &TProjectPipeDnData::DisplaySymbolIns, &TProjectPipeDnData::DisplaySymbolIns)
    PROPERTY("Remarks", &TProjectPipeDnData::Remarks, &TProjectPipeDnData::Remarks)
END_CLASS

TPipeDnItem* TProjectPipeDnData::Row() const {
    TCatPipeItem* P = FOwner ? FOwner->Pipe() : nullptr;
    if (!P) return nullptr;
    // DnIndexOf answers 255 for no such row, which cannot clash with a real index as a pipe takes
    // at most 254 rows. Null therefore means no owner, no pipe or no matching row.
    const Byte I = P->DnIndexOf(DnomStore);
    return I == 255 ? nullptr : P->DnRow(I);
}

double TProjectPipeDnData::Dout() const {
    const TPipeDnItem* R = Row();
    return R ? R->Dout : EmptyFloat;
}

double TProjectPipeDnData::Dins() const {
    const TPipeDnItem* R = Row();
    return R ? R->Dins : EmptyFloat;
}

double TProjectPipeDnData::Pick(double V, const String& F,
                                const std::function<double(const TCatPipeItem*, const TPipeDnItem*)>& From) const {
    TCatPipeItem* P = FOwner ? FOwner->Pipe() : nullptr;
    // The stored value V counts only when its text F is filled in, or when there is no pipe to
    // ask. With V 1.5, a blank F and 0.8 in the catalogue the result is 0.8; with F filled in it
    // is 1.5.
    if (!IsBlank(F) || !P) return V;
    // Row() may be null here although the pipe exists, so each From function must cope with that.
    return From(P, Row());
}

namespace {
// A row value, the empty value without the row.
template <class T>
std::function<double(const TCatPipeItem*, const TPipeDnItem*)> RowValue(T TPipeDnItem::*Member) {
    // Captures the member pointer by value, so the returned function stays valid after this call
    // ends.
    return [Member](const TCatPipeItem*, const TPipeDnItem* R) { return R ? double(R->*Member) : EmptyFloat; };
}
}  // namespace

double TProjectPipeDnData::WminH2O() const { return Pick(FWminH2O, ForWminH2O, RowValue(&TPipeDnItem::WminH2O)); }
double TProjectPipeDnData::WmaxH2O() const { return Pick(FWmaxH2O, ForWmaxH2O, RowValue(&TPipeDnItem::WmaxH2O)); }
double TProjectPipeDnData::WminCyr() const { return Pick(FWminCyr, ForWminCyr, RowValue(&TPipeDnItem::WminCyr)); }
double TProjectPipeDnData::WmaxCyr() const { return Pick(FWmaxCyr, ForWmaxCyr, RowValue(&TPipeDnItem::WmaxCyr)); }
double TProjectPipeDnData::RmaxH2O() const { return Pick(FRmaxH2O, ForRmaxH2O, RowValue(&TPipeDnItem::RmaxH2O)); }
double TProjectPipeDnData::RmaxCyr() const { return Pick(FRmaxCyr, ForRmaxCyr, RowValue(&TPipeDnItem::RmaxCyr)); }
double TProjectPipeDnData::GK() const {
    // The catalogue supplies no figure for this one: with a blank text and a known pipe the result
    // is 0, not the empty value.
    return Pick(FGK, ForGK, [](const TCatPipeItem*, const TPipeDnItem*) { return 0.0; });
}
double TProjectPipeDnData::K() const {
    // Taken from the pipe rather than the row, so it is available even when the diameter has no
    // row.
    return Pick(FK, ForK, [](const TCatPipeItem* P, const TPipeDnItem*) { return P->k; });
}

void TProjectPipeDnData::GetLineText(Integer, Integer, String& Text) {
    Text = DnomStore == EmptyInt ? String() : QString::number(DnomStore);
}

BEGIN_CLASS(TProjectPipeData, TLinesItem)
    PROPERTY_READONLY("TypStr", &TProjectPipeData::TypStr)
    PROPERTY("DisplaySymbol", &TProjectPipeData::DisplaySymbol, &TProjectPipeData::SetDisplaySymbol)
    PROPERTY("Remarks", &TProjectPipeData::Remarks, &TProjectPipeData::Remarks)
END_CLASS

TCatPipeItem* TProjectPipeData::Pipe() const {
    if (IsBlank(FDisplaySymbol)) return nullptr;
    // The finder rewrites its argument, and this method is const, so a copy is passed. An item
    // that is not a pipe counts as not found.
    String S = FDisplaySymbol;
    TCatItem* Item = nullptr;
    return PipeCatalogs().FindByDisplaySymbol(S, Item) ? dynamic_cast<TCatPipeItem*>(Item) : nullptr;
}

TProjectPipeDnData* TProjectPipeData::Dn(Integer Index) const {
    // An index outside the list gives null. The pointer stays owned by FDn and dies when another
    // symbol is set.
    return Index >= 0 && Index < DnCount() ? FDn[size_t(Index)].get() : nullptr;
}

void TProjectPipeData::SetDisplaySymbol(const String& Value) {
    // Setting the same symbol again keeps the lines and whatever the user entered in them.
    if (Value == FDisplaySymbol) return;
    FDn.clear();
    // Must be stored before Pipe() is called, which reads it. If no pipe is found, the text stays
    // as typed and the list stays empty.
    FDisplaySymbol = Value;
    TCatPipeItem* P = Pipe();
    if (!P) return;
    // Replaces the typed text with the catalogue's own spelling.
    FDisplaySymbol = P->GetDisplaySymbol();
    // The hook runs before the lines exist, so it sees an empty list. It is tested first because
    // calling an empty std::function throws. Type numbers from 16 up are not reported.
    if (FTypeNumber < 16 && ProjectPipeTaken()) ProjectPipeTaken()(this, P);
    for (Integer I = 0; I < P->DnCount(); ++I) {
        const TPipeDnItem* R = P->DnRow(I);
        auto D = std::make_unique<TProjectPipeDnData>(this);
        D->DnomStore = R->Dnom;
        // Withdrawn and not recommended diameters still get a line, but start disabled.
        D->Enabled = !R->Removed() && !R->NotRecommend();
        FDn.push_back(std::move(D));
    }
}

void TProjectPipeData::GetLineText(Integer, Integer, String& Text) { Text = TypStr() + QLatin1Char(' ') + FDisplaySymbol; }

std::function<void(TProjectPipeData*, TCatPipeItem*)>& ProjectPipeTaken() {
    // Empty until someone assigns it; the reference returned is what lets a caller install the
    // hook.
    static std::function<void(TProjectPipeData*, TCatPipeItem*)> Hook;
    return Hook;
}
