#pragma once
// TSelector: a selection handle. It lives on its picture's selection layer, is never stored, and
// reshapes its owner through the owner's MoveHandle when dragged. Its shape is the base Style word.
#include "drawing/GraphObject.h"

// Handle shapes.
constexpr Integer hsSquare = 0, hsDiamond = 1, hsBezierControl = 2, hsHidden = 3, hsCircle = 4, hsDiamond5 = 5,
                  hsDiamond6 = 6, hsCross = 7;

class TSelector : public TGraphObject {
    DECLARE_CLASS(TSelector, TGraphObject)
public:
    TSelector() { ObjClass = okSelector; }
    TSelector(TGraphObject* AOwner, Integer AIndex, Integer AX, Integer AY, Integer Shape);
    ~TSelector() override;

    Integer HalfSize = 0;
    TGraphObject* Owner = nullptr;
    Integer Index = 0;
    double HandleAngle = 0;

    // The anchor point of a Bezier control handle (the owner's points relative to its X, Y).
    TPoint GetAnchorPoint() const;

    void Paint(HDC Dc, double Scale) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    void DragBy(Integer PX, Integer PY, Integer DX, Integer DY) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void Unlink() override;

private:
    void ClearHot();
};

// What a curve owner offers its control handles: its point K relative to its X, Y.
class IPointOwner {
public:
    virtual ~IPointOwner() = default;
    virtual TPoint RelativePoint(Integer K) const = 0;
};
