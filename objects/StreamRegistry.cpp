/*
 * Maps registration codes to streamable classes through one process-wide sorted collection.
 * Registering creates that collection on demand and inserts an entry in code order; lookups rely
 * on this order to halve the list, and remember what they find. FindStreamClass answers nil while
 * no registry exists.
 */
#include "StreamRegistry.h"

#include "ObjStream.h"

#include <algorithm>

IMPLEMENT_CLASS(TStreamRec, TStreamableObject)
IMPLEMENT_CLASS(TStreamRecordsColl, TCustomSortedCollection)

namespace {
TStreamRecordsColl* Registry = nullptr;
}

// No items exist yet, so the sort that this triggers compares nothing.
TStreamRecordsColl::TStreamRecordsColl(Integer ALimit) : TCustomSortedCollection(ALimit) { SetDuplicates(false); }

// A subtraction would wrap: for the codes 0 and 0xFFFFFFFF it gives 1, while this gives -1.
Integer TStreamRecordsColl::Compare(void* Key1, void* Key2) {
    const Cardinal A = static_cast<TStreamRec*>(Key1)->Code;
    const Cardinal B = static_cast<TStreamRec*>(Key2)->Code;
    return A < B ? -1 : A == B ? 0 : 1;
}

const TStreamRec* TStreamRecordsColl::Find(Cardinal Code) const {
    // Codes 64 apart share a slot, as 250 and 314 both give 58, so the remembered entry counts
    // only if its code matches.
    std::atomic<const TStreamRec*>& Recent = FRecent[Code % FRecent.size()];
    if (const TStreamRec* R = Recent.load(std::memory_order_relaxed); R && R->Code == Code) return R;
    // The entries stand in the order of their codes (Compare): halving on the codes themselves, without
    // a key object and a virtual comparison per step (every framed object read asks).
    const auto Below = [](const TObject* Item, Cardinal C) { return static_cast<const TStreamRec*>(Item)->Code < C; };
    TObject* const* It = std::lower_bound(begin(), end(), Code, Below);
    if (It == end() || static_cast<const TStreamRec*>(*It)->Code != Code) return nullptr;
    const auto* Found = static_cast<const TStreamRec*>(*It);
    Recent.store(Found, std::memory_order_relaxed);
    return Found;
}

void TStreamRecordsColl::Register(Cardinal Code, TClass Class, TStreamFactory Factory) {
    for (TObject* Item : *this) {
        const auto* Rec = static_cast<const TStreamRec*>(Item);
        if (Rec->Code == Code) {
            // The first entry stays, its factory included.
            if (Rec->Class == Class) return;
            throw EObjectStream(-4, {Class ? Class->ClassName() : QStringLiteral("NIL"),
                                     Rec->Class ? Rec->Class->ClassName() : QStringLiteral("NIL"), Code});
        }
        if (Rec->Code > Code) break;
    }
    auto* Rec = new TStreamRec(Code, Class, Factory);
    if (Insert(Rec) < 0) delete Rec;
}

TStreamRecordsColl* StreamRegistry() { return Registry; }

void RegisterStreamClass(Cardinal Code, TClass Class, TStreamFactory Factory) {
    if (!Registry) InitializeStreamRegistry();
    Registry->Register(Code, Class, Factory);
}

TClass FindStreamClass(Cardinal Code) {
    if (!Registry) return nullptr;
    const TStreamRec* Rec = Registry->Find(Code);
    return Rec ? Rec->Class : nullptr;
}

void InitializeStreamRegistry() {
    if (Registry) return;
    // Registry must be set before the calls below: RegisterStreamClass starts the registry when it
    // is nil and would otherwise recurse without end.
    Registry = new TStreamRecordsColl(32);
    RegisterStreamClass<TObjectCollection>();
    RegisterStreamClass<TCompareObjectSortedCollection>();
    RegisterStreamClass<TCompareEventSortedCollection>();
}

void FinalizeStreamRegistry() {
    delete Registry;
    Registry = nullptr;
}
