#pragma once
// Shared pieces of the tests of the group, elevation mark, dimension and picture objects: an image to
// paint objects into at a zoom, an export canvas that records what it is given, and the undo property.
#include "DrawTestSupport.h"

#include "drawing/Seams.h"

#include <QColor>

#include <functional>
#include <vector>

// W x H pixels showing the world from (OX, OY) at Zoom pixels a world unit; painting prepares the
// object from its layer as the window does.
class TObjectImage {
public:
    TObjectImage(int W, int H, int Zoom = 1, TPoint Origin = TPoint{0, 0});
    ~TObjectImage();
    TObjectImage(const TObjectImage&) = delete;
    TObjectImage& operator=(const TObjectImage&) = delete;
    QImage Image;
    HDC Dc = nullptr;
    // Paints Obj (its layer's pen, brush and font) with the drawing scale 1 / Zoom.
    void Paint(TGraphObject* Obj);
    // Whether the pixel showing world point (X, Y) (its top-left pixel at a zoom) is not white.
    bool Inked(Integer X, Integer Y) const;
    QRgb At(Integer X, Integer Y) const;
    int InkedCount() const;

private:
    int FZoom;
    TPoint FOrigin;
    std::unique_ptr<TDCTarget> FTarget;
};

// An export canvas that keeps the lines and texts.
struct TMiscRecordingCanvas : TNullExportCanvas {
    struct TLine {
        Integer X1, Y1, X2, Y2;
        bool operator==(const TLine&) const = default;
    };
    struct TTextBox {
        Integer HAlign, VAlign, X, Y, Width, Height;
        double Angle;
        String S;
    };
    std::vector<TLine> Lines;
    std::vector<TTextBox> Texts;
    std::vector<std::pair<String, TGraphObject*>> Attached;
    void LineFromTo(Integer X1, Integer Y1, Integer X2, Integer Y2) override { Lines.push_back({X1, Y1, X2, Y2}); }
    void TextBox(Integer HAlign, Integer VAlign, Integer X, Integer Y, Integer Width, Integer Height, double Angle,
                 const String& S) override {
        Texts.push_back({HAlign, VAlign, X, Y, Width, Height, Angle, S});
    }
    void Attach(const String& FileName, TGraphObject* Picture) override { Attached.emplace_back(FileName, Picture); }
};

// The undo property: after Operation (which records one undo step) Undo gives the layers' bytes before
// it and Redo the bytes after it, twice over.
void CheckUndoProperty(TPictureFixture& F, const std::function<void()>& Operation);

// A whole drawing's bytes in the current layout, and a drawing read from them with its references
// resolved, as a file is opened.
QByteArray Stored(TVectPicture& P);
std::unique_ptr<TVectPicture> Loaded(const QByteArray& Bytes);
// Writes V as the little-endian Int32 at At of B (a record's field changed in place).
void PutInt(QByteArray& B, qsizetype At, Integer V);
// The top-level objects of the user layers and "G" (group members go with their group), and all of
// them selected.
std::vector<TGraphObject*> TopLevelObjects(TVectPicture& P);
// Grouping makes the real group class for the test's span; the clipboard is emptied at its end.
struct TGroupsOn {
    TGroupsOn();
    ~TGroupsOn();
};
void SelectAll(TVectPicture& P);
// The step just done, undone gives Before, redone the bytes after it, undone again Before; returns
// the bytes after it.
QByteArray ExpectUndoRedoUndo(TVectPicture& P, const QByteArray& Before);

// The object's record in the current layout (framed by its code) and read back through the registry.
QByteArray ObjectBytes(TGraphObject* Obj);
std::unique_ptr<TGraphObject> ReadObjectBytes(const QByteArray& Bytes);
