/*
 * Supplies the default captions of undo items, the owning list that holds them, and an integer
 * vector that grows by a fixed step. A concrete list must override Undo and Redo, as both raise
 * here.
 */
#include "UndoRedo.h"

#include "objects/tools/Messages.h"

#include <algorithm>

IMPLEMENT_CLASS(TCustomUndoItem, TObject)
IMPLEMENT_CLASS(TCustomUndoRedo, TObjectCollection)
IMPLEMENT_CLASS(TIntVector, TObject)

void TCustomUndoItem::GetUndoCaption(String& S) { S = QStringLiteral("???"); }

void TCustomUndoItem::GetRedoCaption(String& S) { GetUndoCaption(S); }

TCustomUndoRedo::TCustomUndoRedo(TObject* AOwner) : TObjectCollection(100), Owner(AOwner) {}

void TCustomUndoRedo::Clear() {
    // Destructors do not raise, so freeing cannot stop half-way and leave items behind.
    FreeAll();
}

void TCustomUndoRedo::Undo() { throw EAbstractError(QStringLiteral("Abstract Error")); }

void TCustomUndoRedo::Redo() { throw EAbstractError(QStringLiteral("Abstract Error")); }

TIntVector::TIntVector(Integer ACapacity, Integer ADelta)
    : FItems(std::make_unique<Integer[]>(size_t(std::max(ACapacity, 0)))),
      FCapacity(std::max(ACapacity, 0)),
      FDelta(std::max(ADelta, 1)) {}

void TIntVector::Add(Integer Value) {
    if (FCount == FCapacity) {
        // The old buffer stays in use until its values are copied. With capacity 100 and step 50
        // the 101st Add makes room for 150; a step of at least 1 lets even capacity 0 grow.
        auto Grown = std::make_unique<Integer[]>(size_t(FCapacity) + size_t(FDelta));
        std::copy(FItems.get(), FItems.get() + FCount, Grown.get());
        FItems = std::move(Grown);
        FCapacity += FDelta;
    }
    FItems[size_t(FCount++)] = Value;
}

Integer TIntVector::Get(Integer Index) const {
    if (Index < 0 || Index >= FCount) throw EListError(LoadMessageText(20059, {ClassName()}));
    return FItems[size_t(Index)];
}
