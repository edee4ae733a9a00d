#pragma once
// TDimObject: a linear dimension between the line's two points, (X, Y) and (X + dX, Y + dY). It shows
// the horizontal (kind 85) or vertical (86) distance in metres beside a dimension line drawn LineDist
// away from the first point, with two extension lines and oblique ticks; kind 87 shows "????" only.
// The text stands at one of four places around the line (TextPos).
#include "drawing/LineObjects.h"

constexpr Byte okDimHorizontal = 85, okDimVertical = 86, okDimText = 87;
// The handle beside the text.
constexpr Integer DimTextHandle = 2147483644;

class TDimObject : public TLineObject {
    DECLARE_CLASS(TDimObject, TLineObject)
    DECLARE_REG_CODE(DrawRegCode::DimObject)
public:
    TDimObject();
    // A dimension of Kind between the two points, its line DimLineDist away.
    TDimObject(Integer X1, Integer Y1, Integer X2, Integer Y2, Byte AKind);

    Byte Kind = okDimHorizontal;
    Integer LineDist = 0;
    Byte TextPos = 1;
    // Measured again at every paint and export.
    Integer TextWidth = 20, TextHeight = 3;

    // The coordinate of the dimension line: Y + LineDist (kind 85) or X + LineDist (86).
    Integer LinePos() const;
    struct TSegment {
        Integer X1, Y1, X2, Y2;
    };
    // The two extension lines and the dimension line (kind 87: none), and the two ticks.
    Integer Lines(TSegment* Out) const;
    void Ticks(TSegment* Out) const;
    // The text's box from TextWidth and TextHeight.
    TRect TextBox() const;
    // Horizontal text (drawn at Left, Top) or turned by pi/2 (drawn at Left, Bottom).
    bool TextTurned() const;

    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;
    void GetText(String& S) override;
    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void CreateSelectors() override;
    void GetHint(String& S) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MirrorX(Integer A) override;
    void MirrorY(Integer A) override;
    void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) override;
    void KeepShape(TShapeState& S) const override;
    bool AreaMeasuredByPaint() const override { return true; }
    void MeasureForPaint(HDC Dc, double) override { MeasureText(Dc); }
    void MeasuredSizes(std::vector<Integer*>& Sizes) override { Sizes.insert(Sizes.end(), {&TextWidth, &TextHeight}); }
    void RestoreShape(TShapeState& S) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    TGraphObject* GetAttachPoint(TGraphObject*, Integer&, Integer&) override { return nullptr; }

private:
    void LoadOwn(TObjectStream& S);
    void StoreOwn(TObjectStream& S);
    // Measures the text in the font of the painting reference context.
    void MeasureText(HDC Dc);
    void SwapSides();
    void PaintPlaced(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin, bool Moved);
};

void RegisterDimObjects();
