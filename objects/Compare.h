#pragma once
// TCompare: the sort key of a sortable list, placed on forms and data modules. Comparing is delegated
// to the owner's OnCompare; the meaning of CompareKey belongs to the owner.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <QByteArray>

using TCompareEvent = TEvent<void(void* Key1, void* Key2, Integer CompareKey, Integer& Result)>;
using TCompareKeyChangeEvent = TEvent<void(TObject* Sender, Integer NweCompareKey)>;
using TCompareKeyEditEvent = TEvent<void(TObject* Sender, Integer& CompareKey)>;

class TCompare : public TComponent {
    DECLARE_CLASS(TCompare, TComponent)
public:
    // CompareKey 0.
    explicit TCompare(TComponent* AOwner);

    Integer CompareKey() const { return FCompareKey; }
    // Nothing when Value is the current key; otherwise, under the hourglass (restored even when the
    // handler raises), stores Value and calls OnCompareKeyChange.
    virtual void SetCompareKey(Integer Value);
    // -1 unless OnCompare gives another result.
    virtual Integer Compare(void* Key1, void* Key2);
    // Appends Key's sort key under the current CompareKey: bytes whose order (memcmp, a prefix first) is
    // Compare's, equal exactly where Compare gives 0, so a sort makes each key once. False (this one)
    // when there is none: the sort then compares pairwise.
    virtual bool AppendSortKey(void* Key, QByteArray& SortKey);
    // Lets OnCompareKeyEdit choose a key from a copy of the current one and applies it.
    virtual void EditCompareKey();
    // CompareKey := 0 without events or cursor.
    void ResetCompareKey() { FCompareKey = 0; }

    TCompareEvent OnCompare;
    TCompareKeyChangeEvent OnCompareKeyChange;
    TCompareKeyEditEvent OnCompareKeyEdit;

private:
    Integer FCompareKey = 0;
};
