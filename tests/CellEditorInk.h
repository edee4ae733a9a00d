#pragma once
// What a table's cell editor shows of its text, read from its picture as the product paints it: the text
// must stand whole inside the editor's frame, clear of its button and fill handle.
#include "TextInk.h"

#include "platform/forms/Forms.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/TestServices.h"
#include "tables/TabEdit.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>

// The user clicks on the editor's first character (the selection goes, the caret comes), the caret is in
// its off phase, and the editor's picture inside its two-pixel frame, without its button and fill handle,
// is compared with its text drawn alone in its font, a character to a cell of the width of "W". Empty
// when the text shows whole, else what was shown and what should have been.
inline std::string CellEditorTextCut(TTabEdit* E) {
    if (E->Style() & esHatched) return {};  // a cell not for filling shows no text
    AdvanceClock(GetDoubleClickTime() + 1);  // a click of its own, not the second of a double click
    InputClick(E->Handle(), TPoint(3, E->Height() / 2));
    Application->ProcessMessages();
    Integer S = 0, End = 0;
    E->GetSelection(S, End);
    if (S != End) SendMessage(E->Handle(), EM_SETSEL, 0, 0);  // a clear-only cell places no caret
    HideCaret(E->Handle());
    E->Update();
    const QImage* Painted = GetWindowImage(E->Handle());
    if (!Painted) return "no picture";
    QImage Img = Painted->copy();
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(E->Font());
    const int Cw = Measure.Canvas()->TextWidth(QStringLiteral("W"));
    const int W = E->Width(), H = E->Height();
    const QRgb Face = ColorRefToQRgb(COLORREF(ColorToRGB(E->Color())));
    auto Blank = [&](int X0, int Y0, int X1, int Y1) {
        for (int Y = std::max(0, Y0); Y < std::min(H, Y1); ++Y)
            for (int X = std::max(0, X0); X < std::min(W, X1); ++X) Img.setPixel(X, Y, Face);
    };
    Blank(W - 6, H - 6, W, H);  // the fill handle
    if (E->Style() & (esPullDown | esButton)) Blank(W - 2 * Cw, 0, W, H);
    const TInk Shown = InkOf(Img, TRect(2, 2, W - 2, H - 2), Face);
    const TInk Drawn = DrawnTextInk(E->Font(), E->GetText().mid(E->FirstVisible()), Cw);
    if (Shown == Drawn) return {};
    return "\"" + E->GetText().toStdString() + "\" in " + std::to_string(W) + " x " + std::to_string(H) +
           " shown:\n" + InkPicture(Shown) + "drawn alone:\n" + InkPicture(Drawn);
}

// The editor lies over its whole cell and shows its whole text.
inline void ExpectEditorOverItsCellWithItsWholeText(TTabEdit* E, const TRect& Cell) {
    EXPECT_LE(E->Left(), Cell.Left);
    EXPECT_GE(E->Left() + E->Width(), Cell.Right);
    EXPECT_LE(E->Top(), Cell.Top);
    EXPECT_GE(E->Top() + E->Height(), Cell.Bottom);
    const std::string Cut = CellEditorTextCut(E);
    EXPECT_TRUE(Cut.empty()) << Cut;
}
