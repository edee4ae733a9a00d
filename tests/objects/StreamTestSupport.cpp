/*
 * Registers the streamable classes the tests share and lists the keys of a collection, so expected
 * contents can be compared as plain vectors.
 */
#include "StreamTestSupport.h"

IMPLEMENT_CLASS(TTestItem, TLinesItem)

namespace {
// Stored only in layout A; its other layouts stay abstract.
class TTestItemOnlyA : public TStreamableObject {
    DECLARE_CLASS(TTestItemOnlyA, TStreamableObject)
    DECLARE_REG_CODE(TestItemOnlyACode)
public:
    void Load(TObjectStream& S) override { S.ReadInteger(); }
    void Store(TObjectStream& S) override { S.WriteInteger(1); }
};
IMPLEMENT_CLASS(TTestItemOnlyA, TStreamableObject)
}  // namespace

std::vector<Integer> Keys(const TObjectCollection& C) {
    std::vector<Integer> Result;
    // The cast is unchecked: non-nil entries must be TTestItem, and a key of -1 looks like nil.
    for (TObject* Item : C) Result.push_back(Item ? static_cast<TTestItem*>(Item)->Key : -1);
    return Result;
}

void RegisterTestStreamClasses() {
    RegisterStreamClass<TTestItem>();
    RegisterStreamClass<TTestItemOnlyA>();
}
