#pragma once
// Rectangles, command objects and the crop frame. TRectangleObject is the axis-parallel rectangle and
// the base of texts, ellipses, arcs and pictures: a corner X, Y and the offsets dX, dY of the opposite
// corner (either sign), eight handles, Shift keeps a square. TCommandGraphObject is the line-shaped
// object a tool places for one interactive command; TCropObject0/TCropObject the red frame of the crop
// tool, held inside the picture object it crops.
#include "drawing/LineObjects.h"

// Kind bytes.
constexpr Byte okRectangle = 15, okRectangleFilled = 16, okCropFrame = 88;

// The Shift key is down for a handle drag. Undo and redo replay handle moves with Shift taken as up:
// the recorded move is replayed as it was made, not squared by a key held during the replay.
bool HandleShiftDown(const TGraphObject* Obj);

// The eight handle positions of a box, by handle index 1..8 (the halves rounded).
TPoint RectHandlePoint(Integer Index, Integer X, Integer Y, Integer DX, Integer DY);

// The rectangle's resize rules for handle Index on the box X, Y, DX, DY (new handle position NewX, NewY,
// delta MX, MY; Square: Shift held).
void ResizeRect(Integer Index, Integer NewX, Integer NewY, Integer MX, Integer MY, bool Square, Integer& X, Integer& Y,
                Integer& DX, Integer& DY);

class TRectangleObject : public TLineObject {
    DECLARE_CLASS(TRectangleObject, TLineObject)
    DECLARE_REG_CODE(DrawRegCode::RectangleObject)
public:
    TRectangleObject();
    TRectangleObject(Integer X1, Integer Y1, Integer X2, Integer Y2);

    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    void SetFilled(bool Value) override;
    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void GetHint(String& S) override;
    void CreateSelectors() override;
    void MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    TGraphObject* GetAttachPoint(TGraphObject* Target, Integer& PX, Integer& PY) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;

protected:
    // The kind of the class for Filled (the rectangle: 15 or 16).
    virtual Byte KindFor(bool AFilled) const { return AFilled ? okRectangleFilled : okRectangle; }
    // The four corners transformed by the rule of the base (turn by Cos, Sin, then shift by DX, DY).
    void TransformedCorners(Integer DX, Integer DY, double Cos, double Sin, TPoint* P) const;
    // The box's outline with the long-line rule (each side in four strokes when long).
    void PaintOutline(HDC Dc);
};

class TCommandGraphObject : public TLineObject {
    DECLARE_CLASS(TCommandGraphObject, TLineObject)
public:
    TCommandGraphObject() = default;
    TCommandGraphObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TLineObject(X1, Y1, X2, Y2) {}
    // Read by the concrete command.
    Byte CommandCode = 0;
    bool CanCopy() override { return false; }
    bool CanDelete() override { return false; }
    bool CanMove() override { return true; }
};

class TCropObject0 : public TCommandGraphObject {
    DECLARE_CLASS(TCropObject0, TCommandGraphObject)
public:
    TCropObject0() { ObjClass = okCropFrame; }
    TCropObject0(Integer X1, Integer Y1, Integer X2, Integer Y2, TGraphObject* APictureObject, bool ABeep);
    ~TCropObject0() override;

    // The picture object being cropped (not owned); the frame stays inside its box.
    TGraphObject* PictureObject = nullptr;
    // Sound when the frame is held back at the picture's edge.
    bool Beep = false;

    // The picture's box: the cropped object's corners in order, or +-536870912 without one.
    TRect PictureBox() const;
    void ClampToPicture();

    void Paint(HDC Dc, double Scale) override;
    void CreateSelectors() override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    void MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) override;
    void OffsetBy(Integer PX, Integer PY, Integer DX, Integer DY) override;
    void EndMove() override;
private:
    void PaintOutline(HDC Dc);

public:
    // A frame dragged to nothing becomes 1 x 1 (ClampToPicture); it is never deleted by its move.
    bool DeleteWhenDegenerate() override { return false; }
};

class TCropObject : public TCropObject0 {
    DECLARE_CLASS(TCropObject, TCropObject0)
public:
    TCropObject() = default;
    // A zero-size frame at the click point over the picture object, without the beep.
    TCropObject(Integer AX, Integer AY, TGraphObject* APictureObject) : TCropObject0(AX, AY, AX, AY, APictureObject, false) {}
};

// Registers the rectangle with the object stream (the command and crop objects are not registered).
void RegisterRectObjects();
