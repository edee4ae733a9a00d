#include "StreamRegistry.h"

#include "ObjStream.h"

IMPLEMENT_CLASS(TStreamRec, TStreamableObject)
IMPLEMENT_CLASS(TStreamRecordsColl, TCustomSortedCollection)

namespace {
TStreamRecordsColl* Registry = nullptr;
}

TStreamRecordsColl::TStreamRecordsColl(Integer ALimit) : TCustomSortedCollection(ALimit) { SetDuplicates(false); }

Integer TStreamRecordsColl::Compare(void* Key1, void* Key2) {
    const Cardinal A = static_cast<TStreamRec*>(Key1)->Code;
    const Cardinal B = static_cast<TStreamRec*>(Key2)->Code;
    return A < B ? -1 : A == B ? 0 : 1;
}

const TStreamRec* TStreamRecordsColl::Find(Cardinal Code) const {
    // A key of our own per lookup: nothing shared between searches.
    TStreamRec Key(Code, nullptr, nullptr);
    Integer Index;
    if (!const_cast<TStreamRecordsColl*>(this)->Search(&Key, Index)) return nullptr;
    return static_cast<const TStreamRec*>(begin()[Index]);
}

void TStreamRecordsColl::Register(Cardinal Code, TClass Class, TStreamFactory Factory) {
    for (TObject* Item : *this) {
        const auto* Rec = static_cast<const TStreamRec*>(Item);
        if (Rec->Code == Code) {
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
    Registry = new TStreamRecordsColl(32);
    RegisterStreamClass<TObjectCollection>();
    RegisterStreamClass<TCompareObjectSortedCollection>();
    RegisterStreamClass<TCompareEventSortedCollection>();
}

void FinalizeStreamRegistry() {
    delete Registry;
    Registry = nullptr;
}
