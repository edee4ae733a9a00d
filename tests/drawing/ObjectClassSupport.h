#pragma once
// Shared pieces of the object-class tests: records framed in each layout, painting one object into an
// image at a zoom, an export canvas that records what it is given, and the undo property.
#include "DrawTestSupport.h"

#include "drawing/Seams.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The three layouts of the object stream.
enum class TLayout { Current, Results, Legacy };

// The object framed with its code in a layout (the legacy layout is only read: Legacy writes nothing).
QByteArray WriteFramed(TStreamableObject* Obj, TLayout Layout);
// The framed object read back; throws what the reader throws.
std::unique_ptr<TGraphObject> ReadFramed(const QByteArray& Bytes, TLayout Layout);

// The object (on a layer, whose pen and brush it takes) painted into a white 200 x 200 image with
// Zoom pixels a world unit from world (0, 0); painting gets the scale 1 / Zoom (units a pixel).
QImage PaintedImage(TGraphObject* Obj, double Zoom = 1);
// The same into an image that already holds something (XOR painting).
void PaintInto(QImage& Image, TGraphObject* Obj, double Zoom = 1);
bool IsInk(const QImage& Image, int X, int Y);
int InkCount(const QImage& Image);
// The smallest rectangle holding every inked pixel (Left, Top, Right, Bottom inclusive); empty when none.
TRect InkBounds(const QImage& Image);

// The types of the metafile records that Obj->Paint(Dc, Scale) makes (header and end left out), and
// how many of them are among Types.
std::vector<DWORD> PaintRecords(TGraphObject* Obj, double Scale = 1);
int CountRecords(const std::vector<DWORD>& Records, std::initializer_list<DWORD> Types);

// Records every shape operation as a line of text: "Point 1 2", "Line 1 2 3 4", "Polyline 0 0 10 0",
// "Solid ...", with the numbers as integers.
class TRecordingCanvas : public TNullExportCanvas {
public:
    QStringList Ops;
    void Point(Integer X, Integer Y) override;
    void Line(Integer X, Integer Y, Integer DX, Integer DY) override;
    void LineFromTo(Integer X1, Integer Y1, Integer X2, Integer Y2) override;
    void Solid(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) override;
    void Polyline(const T2DPoint* P, Integer Last) override { Points(QStringLiteral("Polyline"), P, Last); }
    void FilledPolyline(const T2DPoint* P, Integer Last) override { Points(QStringLiteral("FilledPolyline"), P, Last); }
    void PolyBezier(const T2DPoint* P, Integer Last) override { Points(QStringLiteral("PolyBezier"), P, Last); }
    void FilledPolyBezier(const T2DPoint* P, Integer Last) override { Points(QStringLiteral("FilledPolyBezier"), P, Last); }

private:
    void Points(const QString& Name, const T2DPoint* P, Integer Last);
};

// The undo property: after the operation (which records one undo step) Undo gives the bytes before it,
// Redo the bytes after it, twice over.
void ExpectUndoProperty(TPictureFixture& F, const std::function<void()>& Operation);

// Drags handle Index of Obj by DX, DY as the drawing window does (begin, drag, end) and records the
// handle-move step.
void DragHandle(TPictureFixture& F, TGraphObject* Obj, Integer Index, Integer HX, Integer HY, Integer DX, Integer DY);
