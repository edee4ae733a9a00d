#pragma once
// TBlock: the catalogue item that holds a block, a named drawing that other drawings insert many times
// (a valve symbol, a radiator, the system blocks of the underfloor printout). The block owns its
// drawing, keeps the drawing's reference points in three lists while it rests, derives its mirrored
// variants and answers the geometry that the block objects of a drawing ask.
//
// Ownership: the block owns its drawing, the points of its three lists and its variants; a variant
// names the block it was derived from (ParentBlock) without owning it.
#include "catalog/CatItems.h"
#include "drawing/PointObjects.h"
#include "drawing/Seams.h"
#include "objects/SortedCollections.h"
#include "platform/graphics/Gdi.h"

class TVectPicture;
class TUpdateRegion;
class TLayer;

// What a block object offers the block whose drawing holds it: the symbol it names the block by.
class IBlockSymbol {
public:
    virtual ~IBlockSymbol() = default;
    virtual String BlockSymbolText() const = 0;
    virtual void SetBlockSymbolText(const String& Value) = 0;
};

// BlockFlags bits.
namespace BlockFlag {
constexpr LongWord DrawByLayer = 2, System = 4, PrecDistCalc = 8, HasMirrorV = 16, HasMirrorH = 32,
                   SmoothRotation = 64, DrawGrayed = 128, ForDiagram = 256, ForPlan = 512;
}

// Kind of the block objects that name a block by symbol.
constexpr Byte okBlockObject = 68;

// Handle indexes of a block object's control points.
constexpr Integer hiRotatePoint = 0x7FFFFFFC, hiMirrorHPoint = 0x7FFFFFFD, hiMirrorVPoint = 0x7FFFFFFE;

// The reference points of one kind a block keeps (owned while they are out of the drawing). The
// relative insertion and connection points are ordered by Order, equal orders in arrival.
class TBlockPoints : public TCustomSortedCollection {
    DECLARE_CLASS(TBlockPoints, TCustomSortedCollection)
public:
    explicit TBlockPoints(bool ByOrder = true, Byte MinKind = 0, Byte MaxKind = 255);
    ~TBlockPoints() override;

    TGraphObject* Obj(Integer I) const { return static_cast<TGraphObject*>(At(I)); }
    TRelativeInsertionPointObject* Point(Integer I) const;

    Integer Compare(void* Key1, void* Key2) override;
    TObject* ReadItem(TObjectStream& S) override;
    void FreeItem(TObject* Item) override;

private:
    bool FByOrder;
    Byte FMinKind, FMaxKind;
};

class TBlock : public TSDPCatItem, public IExportBlock {
    DECLARE_CLASS(TBlock, TSDPCatItem)
    DECLARE_REG_CODE(817)
public:
    explicit TBlock(Byte APictureKind = 0);
    ~TBlock() override;

    Byte PictureKind = 0;
    Byte VariantKind = 0;
    TVectPicture* Picture = nullptr;
    Integer Reserved1 = 0, Reserved2 = 0;
    TRect Extents{};
    TRect PaintExtents{};
    Integer DefaulLayerId = -1;
    TBlock* HMirrorVariant = nullptr;
    TBlock* VMirrorVariant = nullptr;
    TBlock* BothMirrorVariant = nullptr;
    bool Drawing = false;
    LongWord BlockFlags = BlockFlag::ForDiagram;
    TBlockPoints* RelativePoints;
    TBlockPoints* ConnectionPoints;
    TBlockPoints* ControlPoints;
    TBlock* ParentBlock = nullptr;

    // ---- flags ----
    bool Flag(LongWord Bit) const { return BlockFlags & Bit; }
    void SetFlag(LongWord Bit, bool V) { BlockFlags = V ? (BlockFlags | Bit) : (BlockFlags & ~Bit); }
    bool DrawByLayer() const { return Flag(BlockFlag::DrawByLayer); }
    bool System() const { return Flag(BlockFlag::System); }
    bool PrecDistCalc() const { return Flag(BlockFlag::PrecDistCalc); }
    bool HasMirrorV() const { return Flag(BlockFlag::HasMirrorV); }
    bool HasMirrorH() const { return Flag(BlockFlag::HasMirrorH); }
    bool SmoothRotation() const { return Flag(BlockFlag::SmoothRotation); }
    bool DrawGrayed() const { return Flag(BlockFlag::DrawGrayed); }
    bool ForDiagram() const { return Flag(BlockFlag::ForDiagram); }
    bool ForPlan() const { return Flag(BlockFlag::ForPlan); }
    void SetDrawByLayer(bool V) { SetFlag(BlockFlag::DrawByLayer, V); }
    void SetSystem(bool V) { SetFlag(BlockFlag::System, V); }
    void SetPrecDistCalc(bool V) { SetFlag(BlockFlag::PrecDistCalc, V); }
    void SetHasMirrorV(bool V) { SetFlag(BlockFlag::HasMirrorV, V); }
    void SetHasMirrorH(bool V) { SetFlag(BlockFlag::HasMirrorH, V); }
    void SetSmoothRotation(bool V) { SetFlag(BlockFlag::SmoothRotation, V); }
    void SetDrawGrayed(bool V) { SetFlag(BlockFlag::DrawGrayed, V); }
    void SetForDiagram(bool V) { SetFlag(BlockFlag::ForDiagram, V); }
    void SetForPlan(bool V) { SetFlag(BlockFlag::ForPlan, V); }

    // The name the block is exported under to DXF/DWG; a variant answers its parent's.
    String GetDXFDWGName() const;
    void SetDXFDWGName(const String& V) { FDXFDWGName = V; }
    // ---- for the export ----
    String ExportSymbol() const override { return GetSymbol(); }
    String ExportName() const override { return GetDXFDWGName(); }
    void SetExportName(const String& Name) override { SetDXFDWGName(Name); }
    bool ExportDrawByLayer() const override { return DrawByLayer(); }
    TVectPicture* ExportPicture() const override { return Picture; }

    // ---- stream ----
    // The record by the stream's version index: 0 "SYSBLOCK1.50" (and memory streams), -1
    // "SYSBLOCK1.10", -2 "SYSBLOCK1.00". Store always writes the current record, the drawing compacted.
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;

    // ---- catalogue item ----
    // The catalogue dialogs preview an item's picture block: a block is its own.
    TObject* GetPictureBlock() const override { return const_cast<TBlock*>(this); }
    String GetPictureSymbol() const override { return GetSymbol(); }
    void CatItemRenamed(const String& OldSymbol, TCatItem* Item) override;
    void ResolveLinks(TCustomCat* Cat) override;
    void AfterResolveLinks() override;
    virtual void CreatePicture();
    virtual void LoadPicture(TObjectStream& S);

    // ---- preparation and variants ----
    void PrepareBlock();
    void RestoreReferencePoints();
    void MakeVariantCopy(TBlock*& Target);
    TBlock* GetBaseVariant() { return this; }
    TBlock* GetMirrorVariant(bool MirrorV, bool MirrorH);

    // ---- painting ----
    void Draw(HDC Dc, Integer X, Integer Y, double Scale, Byte PaintMode, bool MarkPoints);
    void DrawTransformed(HDC Dc, Integer X, Integer Y, double Scale, double Cos, double Sin, double Angle,
                         Byte PaintMode, bool MarkPoints);
    void DrawAtAngle(HDC Dc, Integer X, Integer Y, double Scale, double Angle, Byte PaintMode);
    // The drawing fitted into Rect (pixels) with a margin in per cent, centred, at 0.2 units a pixel or
    // more.
    void DrawInRect(HDC Dc, const TRect& Rect, Integer MarginPercent);
    // Drawing units per pixel DrawInRect uses for extents E in Rect.
    static double FitScale(const TRect& E, const TRect& Rect, Integer MarginPercent);

    // ---- geometry (at insertion point X, Y; turned by Cos, Sin) ----
    Integer DistanceTo(Integer PX, Integer PY, Integer X, Integer Y);
    Integer DistanceToRotated(Integer PX, Integer PY, Integer X, Integer Y, double Cos, double Sin);
    bool InsideRect(Integer X, Integer Y, const TRect& R) const;
    bool InsideRectRotated(Integer X, Integer Y, double Cos, double Sin, const TRect& R) const;
    bool TouchesRect(Integer X, Integer Y, const TRect& R) const;
    bool TouchesRectRotated(Integer X, Integer Y, double Cos, double Sin, const TRect& R) const;
    void AddToRegion(TUpdateRegion* Region, Integer X, Integer Y, bool Moving) const;
    void AddToRegionRotated(TUpdateRegion* Region, Integer X, double Cos, double Sin, Integer Y, bool Moving) const;
    void AddToRegionAtAngle(TUpdateRegion* Region, Integer X, Integer Y, double Angle, bool Moving) const;
    // The nearest free connection point that fits Target; P (relative to the block object's insertion
    // point) moves onto it. Nil, P unchanged, when none fits.
    TConnectionPointObject* FindConnectionPoint(TGraphObject* BlockObject, TGraphObject* Target, TPoint& P,
                                                Integer Group, double Cos, double Sin);
    // Handles of the mirror and rotation points for a selected block object.
    void AddControlHandles(TGraphObject* BlockObject, double Cos, double Sin, double Angle);
    // The block for export, the blocks inside it first; a variant adds its parent.
    void CollectBlock(TObjectCollection* List);

private:
    void FreeVariants();
    void ComputeExtents();
    // A copy of Source mirrored about the y axis (AboutY) or the x axis, derived from this block.
    TBlock* MakeMirrorVariant(TBlock* Source, bool AboutY, Byte Kind, TCustomCat* Cat);
    // O taken off Base; nil when the layer keeps it.
    static TGraphObject* TakePoint(TLayer* Base, TGraphObject* O);
    static void MarkPoint(HDC Dc, Integer X, Integer Y, Integer Half);
    struct TCorners {
        TPoint P[4];
    };
    // The corners of E turned by Cos, Sin and moved to (X, Y), clockwise from the top left.
    static TCorners TurnedCorners(const TRect& E, Integer X, Integer Y, double Cos, double Sin);

    String FDXFDWGName;
    bool FCollecting = false;
};

