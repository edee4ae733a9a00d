#pragma once
// The process-wide class registry: registration code -> streamable class, searched by the readers and
// writers of framed objects (TObjectStream::ReadObject and kin).
//
// Each module registers its classes once from its start-up code:
//     RegisterStreamClass<TCatItemRad>();
// Registering the same class again changes nothing; another class under a code already taken raises
// EObjectStream -4 and leaves the registry as it was. Entries stay until the library shuts down.
#include "SortedCollections.h"

#include <array>
#include <atomic>
#include <type_traits>

using TStreamFactory = TStreamableObject* (*)();

// One registry entry. Never framed itself.
class TStreamRec : public TStreamableObject {
    DECLARE_CLASS(TStreamRec, TStreamableObject)
public:
    TStreamRec() = default;
    TStreamRec(Cardinal ACode, TClass AClass, TStreamFactory AFactory)
        : Code(ACode), Class(AClass), Factory(AFactory) {}
    Cardinal Code = 0;
    TClass Class = nullptr;
    // Creates an empty object of the class, whose loader then reads it.
    TStreamFactory Factory = nullptr;
};

// Entries in ascending unsigned order of their codes, no two with the same code.
class TStreamRecordsColl : public TCustomSortedCollection {
    DECLARE_CLASS(TStreamRecordsColl, TCustomSortedCollection)
public:
    explicit TStreamRecordsColl(Integer ALimit = 32);
    Integer Compare(void* Key1, void* Key2) override;
    // The entry with Code, or nil.
    const TStreamRec* Find(Cardinal Code) const;
    void Register(Cardinal Code, TClass Class, TStreamFactory Factory);

private:
    // Entries found lately, by the code's low bits: a reader meets a handful of classes over and over.
    // Entries stay as long as the registry, so a remembered one never turns wrong.
    mutable std::array<std::atomic<const TStreamRec*>, 64> FRecent{};
};

// The registry; nil before the object library has started and after it has shut down.
TStreamRecordsColl* StreamRegistry();

void RegisterStreamClass(Cardinal Code, TClass Class, TStreamFactory Factory);

template <class T> void RegisterStreamClass() {
    static_assert(std::is_base_of_v<TStreamableObject, T>, "only streamable classes are registered");
    RegisterStreamClass(T::ClassRegCode(), T::StaticClass(), []() -> TStreamableObject* { return new T(); });
}

// The class registered under Code, or nil.
TClass FindStreamClass(Cardinal Code);

// Creates the registry with the codes of the object library (150, 250, 251) / frees it.
void InitializeStreamRegistry();
void FinalizeStreamRegistry();
