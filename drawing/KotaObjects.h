#pragma once
// Elevation marks: TKotaObject shows the level of its point against the drawing's zero position as a
// stroke down to the point, a diagonal and a shelf carrying the signed level in metres; TKota0Object is
// the zero mark, which sets the drawing's zero position to its own place. A mark attaches itself to the
// object under it when a move ends elsewhere than where it last took one, and then follows that object.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"

class TVectPicture;

class TKotaObject : public TGraphObject {
    DECLARE_CLASS(TKotaObject, TGraphObject)
    DECLARE_REG_CODE(DrawRegCode::KotaObject)
public:
    TKotaObject() : TKotaObject(0, 0) {}
    TKotaObject(Integer AX, Integer AY);

    // Centimetres: the zero position's Y minus Y; EmptyInt without a zero position.
    Integer Level = 0;
    Integer RefIndex = -1;
    // The extent around the point, measured again at every paint and export.
    Integer ShelfLeft = 0, TextWidth = 0, MarkHeight = 0, BelowPoint = 0;

    // "+" or "-", and |Level| / 100 with 2 decimals (empty for an empty level).
    String SignText() const;
    String ValueText() const;
    // Level from the drawing's zero position (empty when the mark lies in no drawing or it has none).
    void UpdateLevel();

    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;
    Integer GetRefIndex() override { return RefIndex; }
    void SetRefIndex(Integer V) override { RefIndex = V; }
    void EndMove() override;
    void Paint(HDC Dc, double Scale) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    TGraphObject* GetHighlightHandle() override { return nullptr; }
    void GetHint(String& S) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MarkSelected() override;
    void MirrorX(Integer A) override { X = 2 * A - X; }
    void MirrorY(Integer A) override { Y = 2 * A - Y; }
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    bool AreaMeasuredByPaint() const override { return true; }
    void MeasureForPaint(HDC Dc, double) override { Measure(Dc); }
    void MeasuredSizes(std::vector<Integer*>& Sizes) override {
        Sizes.insert(Sizes.end(), {&ShelfLeft, &TextWidth, &MarkHeight, &BelowPoint});
    }

    // The box from (X - ShelfLeft, Y - MarkHeight) to (X + TextWidth, Y + BelowPoint).
    TRect Box() const;

protected:
    // Measures the mark in the font selected into the painting reference context; H is the text height.
    Integer Measure(HDC Dc);
    void EndMoveMark();
    // Whether the mark stands elsewhere than where it last took its host (or was read).
    bool Unsettled() const { return X != SettledX || Y != SettledY; }

private:
    // Where the mark last took its host (or was read with the one its record names): an end of move
    // anywhere else looks the host up again by place, one here keeps it. EmptyInt: never settled.
    Integer SettledX = EmptyInt, SettledY = EmptyInt;
    void LoadOwn(TObjectStream& S);
    void StoreOwn(TObjectStream& S);
};

class TKota0Object : public TKotaObject {
    DECLARE_CLASS(TKota0Object, TKotaObject)
    DECLARE_REG_CODE(DrawRegCode::Kota0Object)
public:
    TKota0Object() : TKota0Object(0, 0) {}
    TKota0Object(Integer AX, Integer AY);

    void EndMove() override;
    void Paint(HDC Dc, double Scale) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    bool CanAddToLayer(TLayer* L) override;
};

// Sets the drawing's zero position (SetZeroPos) and, when that changes it, measures every mark's level
// again and repaints the windows: what an undo or redo step does to give back the zero position the zero
// mark's move had set (replayed, the mark leaves it alone). True when it changed.
bool SetZeroPosRemeasured(TVectPicture* P, Integer X, Integer Y);

// Whether texts are drawn at this scale: the height of "W" over the scale reaches MinScreenTextHeigh.
bool TextLegibleAt(HDC Dc, double Scale);

// Registers the two mark classes.
void RegisterKotaObjects();
