/*
 * Holds a list's current sort key and passes comparing, key changes and key editing on to event
 * handlers. EditCompareKey ends in SetCompareKey, so a key chosen in its handler is announced like
 * one set directly.
 */
#include "Compare.h"

#include "platform/core/Reflection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WaitCursor.h"

BEGIN_CLASS(TCompare, TComponent)
    PROPERTY("CompareKey", &TCompare::FCompareKey, &TCompare::SetCompareKey) DEFAULT(0)
    EVENT("OnCompare", &TCompare::OnCompare)
    EVENT("OnCompareKeyChange", &TCompare::OnCompareKeyChange)
    EVENT("OnCompareKeyEdit", &TCompare::OnCompareKeyEdit)
END_CLASS

TCompare::TCompare(TComponent* AOwner) : TComponent(AOwner) {}

void TCompare::SetCompareKey(Integer Value) {
    if (Value == FCompareKey) return;
    TWaitCursor Wait;
    // Stored before the event, so the handler already finds the new key in CompareKey.
    FCompareKey = Value;
    if (OnCompareKeyChange) OnCompareKeyChange(this, Value);
}

Integer TCompare::Compare(void* Key1, void* Key2) {
    Integer Result = -1;
    if (OnCompare) OnCompare(Key1, Key2, FCompareKey, Result);
    return Result;
}

bool TCompare::AppendSortKey(void*, QByteArray&) { return false; }

void TCompare::EditCompareKey() {
    if (!OnCompareKeyEdit) return;
    Integer Key = FCompareKey;
    OnCompareKeyEdit(this, Key);
    SetCompareKey(Key);
}
