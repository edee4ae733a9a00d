#pragma once
// Block objects: a block (TBlock) placed in a drawing at an insertion point, turned by an angle and
// mirrored where the block has mirrored variants. TBlockObject names its block by symbol and finds it in
// the drawing's block catalogue; it measures, hit-tests and attaches through the block, offers the
// block's connection points to the objects that attach to it and turns or mirrors by the handles of the
// block's control points.
//
// Ownership: Block is a reference; the catalogue owns the block and its variants, and the drawings
// relink when a catalogue replaces them.
#include "drawing/PointObjects.h"
#include "editor/blocks/Block.h"

class TCanvas;
class TCatItem;
class TControl;

class TCustomBlockObject : public TPointObject {
    DECLARE_CLASS(TCustomBlockObject, TPointObject)
public:
    TCustomBlockObject() = default;
    TCustomBlockObject(Integer AX, Integer AY) : TPointObject(AX, AY) {}

    double AngleSin = 0, AngleCos = 1;
    bool MirrorH = false, MirrorV = false;
    double Angle = 0;
    TBlock* Block = nullptr;

    // Current and results layouts: the base record, then MirrorH, MirrorV (a byte each), Angle (float64).
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;

    void SetStyle(Integer Value) override;
    double GetAngle() override { return Angle; }
    void SetAngleValue(double A) override;
    void SetAngle(double A) override;
    bool GetMirrorX() override { return MirrorV; }
    bool GetMirrorY() override { return MirrorH; }
    void SetMirrorX(bool V) override;
    void SetMirrorY(bool V) override;
    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void CreateSelectors() override;
    TGraphObject* GetHighlightHandle() override { return nullptr; }
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void CollectBlocks(TObjectCollection* List) override;
    void MirrorX(Integer A) override;
    void MirrorY(Integer A) override;
    void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) override;
    void KeepShape(TShapeState& S) const override;
    void RestoreShape(TShapeState& S) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    TGraphObject* GetAttachPoint(TGraphObject* Target, Integer& PX, Integer& PY) override;

protected:
    void SetAngleFields(double A);
    void KeepPrepared();
    // The text "Brak bloku" at (X, Y) for a block object without a block.
    static void PaintNoBlock(HDC Dc, Integer X, Integer Y);
    // Dependents follow a turn by the rotation handle from A0 to the current angle.
    void TurnDependents(double A0);

private:
    void LoadFields(TObjectStream& S);
    void StoreFields(TObjectStream& S);
};

class TBlockObject : public TCustomBlockObject, public IBlockSymbol {
    DECLARE_CLASS(TBlockObject, TCustomBlockObject)
    DECLARE_REG_CODE(366)
public:
    TBlockObject();
    TBlockObject(Integer AX, Integer AY);

    String BlockSymbol;

    // Current layout: then BlockSymbol (the results layout carries none).
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    void SetBlockSymbol(const String& Value);
    // Block := the item of Cat found by symbol (its variant for the mirrors), else the editor's NoBlock.
    void SetBlockFrom(TObject* Cat);
    void RelinkBlock() override;
    void GetHint(String& S) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;

    String BlockSymbolText() const override { return BlockSymbol; }
    void SetBlockSymbolText(const String& Value) override { BlockSymbol = Value; }
};

// The block that stands for a missing one ("NOBlOCK" of the system blocks); nil when there is none.
// Set by the block catalogues module.
extern TBlock* (*NoBlockProvider)();
TBlock* NoBlock();

// Item height of the owner-drawn block lists, in pixels.
constexpr Integer BlockCatItemHeight = 60;

// Owner-draw of one block item in a catalogue list: a 3-D frame, the background by State (bit 0
// selected, bit 6 hot), the block fitted below a caption band with its symbol and type glyph; a
// selected item's block drawn inverted.
void DrawBlockCatItem(TControl* Control, TCanvas* Canvas, TCatItem* Item, const TRect& Rect, Integer State);

void RegisterBlockObjects();
