// Apart from the tests that include the module: the drawing's text layout and the platform's label
// layout share a name.
#include "drawing/TextObjects.h"

TGraphObject* NewTextObject(Integer X, Integer Y, const String& Text) {
    auto* T = new TTextObject(X, Y);
    T->SetText(Text);
    return T;
}

String TextOf(TGraphObject* O) { return static_cast<TTextObject*>(O)->Text(); }
