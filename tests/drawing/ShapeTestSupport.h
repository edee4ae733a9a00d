#pragma once
// Pieces the tests of rectangles, labels, texts, ellipses and arcs share: the recording canvas with the
// shape and text operations, a fixed test font on the shared painting state, and fixture bytes.
#include "ObjectClassSupport.h"

#include <QByteArray>

// Records the shape operations of these classes beside the line operations of TRecordingCanvas:
// "FilledRectangle 1 2 3 4", "Ellipse ...", "FilledPie v1 .. v8", "Circle x y r", "Text x y 'text' align angle".
class TShapeCanvas : public TRecordingCanvas {
public:
    void FilledRectangle(Integer X, Integer Y, Integer DX, Integer DY) override { Four("FilledRectangle", X, Y, DX, DY); }
    void RectangleOutline(Integer X, Integer Y, Integer DX, Integer DY) override { Four("RectangleOutline", X, Y, DX, DY); }
    void Ellipse(Integer X, Integer Y, Integer DX, Integer DY) override { Four("Ellipse", X, Y, DX, DY); }
    void FilledEllipse(Integer X, Integer Y, Integer DX, Integer DY) override { Four("FilledEllipse", X, Y, DX, DY); }
    void EllipticArc(Integer L, Integer T, Integer R, Integer B, Integer X1, Integer Y1, Integer X2, Integer Y2) override {
        Eight("EllipticArc", L, T, R, B, X1, Y1, X2, Y2);
    }
    void FilledPie(Integer L, Integer T, Integer R, Integer B, Integer X1, Integer Y1, Integer X2, Integer Y2) override {
        Eight("FilledPie", L, T, R, B, X1, Y1, X2, Y2);
    }
    void Circle(Integer X, Integer Y, Integer R) override {
        Ops << QStringLiteral("Circle %1 %2 %3").arg(X).arg(Y).arg(R);
    }
    void Text(Integer X, Integer Y, const String& S, Integer Align, double Angle, Integer) override {
        Ops << QStringLiteral("Text %1 %2 '%3' %4 %5").arg(X).arg(Y).arg(S).arg(Align).arg(Angle, 0, 'f', 4);
    }

private:
    void Four(const char* N, Integer A, Integer B, Integer C, Integer D) {
        Ops << QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(N)).arg(A).arg(B).arg(C).arg(D);
    }
    void Eight(const char* N, Integer A, Integer B, Integer C, Integer D, Integer E, Integer F, Integer G, Integer H) {
        Ops << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(QLatin1String(N))
                   .arg(A)
                   .arg(B)
                   .arg(C)
                   .arg(D)
                   .arg(E)
                   .arg(F)
                   .arg(G)
                   .arg(H);
    }
};

// A measuring device context with the layers' default font (Arial, 10 points at 96 pixels an inch,
// charset 238) selected; with AsPaintDC it stands as PaintDC (what export measures on) for its life.
class TTestFontScope {
public:
    explicit TTestFontScope(bool AsPaintDC = false);
    ~TTestFontScope();
    HDC Dc = nullptr;
    Integer Width(const String& S) const;
    Integer Height(const String& S) const;

private:
    QImage FImage;
    std::unique_ptr<TDCTarget> FTarget;
    TFont FFont;
    HFONT FMade = nullptr;
    HDC FSavedPaintDC;
    bool FAsPaintDC;
};
