/*
 * Supplies the defaults of the streamable base classes: loaders, writers, registration codes and
 * line text raise the abstract error until a class supplies its own.
 */
#include "Streamable.h"

IMPLEMENT_CLASS(TStreamableObject, TObject)
IMPLEMENT_CLASS(TLinesItem, TStreamableObject)

void AbstractError() { throw EAbstractError(QStringLiteral("Abstract Error")); }

void TStreamableObject::Load(TObjectStream&) { AbstractError(); }
void TStreamableObject::Load16(TObjectStream&) { AbstractError(); }
void TStreamableObject::LoadEx(TObjectStream&) { AbstractError(); }
void TStreamableObject::Store(TObjectStream&) { AbstractError(); }
void TStreamableObject::Store16(TObjectStream&) { AbstractError(); }
void TStreamableObject::StoreEx(TObjectStream&) { AbstractError(); }

// Does nothing, so a chain of inherited CopyTo calls can end here.
void TStreamableObject::CopyTo(TStreamableObject*&) const {}

Cardinal TStreamableObject::ClassRegCode() { AbstractError(); }
Cardinal TStreamableObject::GetRegCode() const { AbstractError(); }

void TLinesItem::GetLineText(Integer, Integer, String&) { AbstractError(); }

Integer TLinesItem::GetLineValue(Integer) { return 1; }

// A Counter of 5 gives Number 5 and leaves 6 for the next item.
void TLinesItem::AssignNumber(Integer& Counter) {
    Number = Counter;
    ++Counter;
}
