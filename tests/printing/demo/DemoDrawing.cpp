// The drawing of the preview demo, apart from the table part (the table and drawing headers do not mix).
#include "DrawTestSupport.h"

TObject* MakeDemoDrawing() {
    auto* P = new TVectPicture();
    P->NameStr = QStringLiteral("Rzut");
    TLayer* L = P->BaseLayer;
    L->BrushColor = 0xE0C0A0;
    L->AddObject(new TTestShape(0, 0, 2500, 1500));
    L->AddObject(new TTestShape(300, 300, 1800, 200));
    L->AddObject(new TTestShape(1100, 600, 300, 700));
    return P;
}

void FreeDemoDrawing(TObject* Drawing) { delete Drawing; }
