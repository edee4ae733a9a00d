#pragma once
// TUpdateRegion: a world rectangle collected by changes and repainted in every window of a picture;
// TView: a named view a picture carries; small window helpers.
#include "objects/ObjStream.h"
#include "platform/core/Object.h"

class TVectPicture;
class TGraphObject;

class TUpdateRegion : public TObject {
    DECLARE_CLASS(TUpdateRegion, TObject)
public:
    TUpdateRegion() { Clear(); }
    TUpdateRegion(Integer L, Integer T, Integer R, Integer B) : Left(L), Top(T), Right(R), Bottom(B) {}

    Integer Left, Top, Right, Bottom;

    void Clear();
    bool IsEmpty() const { return Right < Left || Bottom < Top; }
    void AddPoint(Integer X, Integer Y);
    TUpdateRegion* AddRect(Integer X1, Integer Y1, Integer X2, Integer Y2);
    // Repaints the region, widened by 9 world units, in every window of Picture, each at once. Nothing
    // for an empty region, while PaintingSuppressed is set, or without a picture.
    void Invalidate(TVectPicture* Picture, bool Erase) const;
};

// The object's area (its AddToRegion on a scratch region) widened by 9 world units added to Region.
void AddBoundsInflated(TGraphObject* Obj, TUpdateRegion* Region);

// Collects one region for an operation on many objects: PaintingSuppressed is set for the life of the
// batch and put back as it was, also when an exception passes; Finish invalidates the region once.
class TRegionBatch {
public:
    explicit TRegionBatch(TVectPicture* Picture);
    ~TRegionBatch();
    TRegionBatch(const TRegionBatch&) = delete;
    TRegionBatch& operator=(const TRegionBatch&) = delete;
    TUpdateRegion* Region() { return &FRegion; }
    // Puts the flag back and invalidates the collected region (once).
    void Finish(bool Erase);

private:
    TVectPicture* FPicture;
    TUpdateRegion FRegion;
    bool FSaved;
    bool FDone = false;
};

class TView : public TObject {
    DECLARE_CLASS(TView, TObject)
public:
    TView() = default;
    String Name;
    Integer Values[4] = {};
    void Load(TObjectStream& S);
    void Store(TObjectStream& S) const;
};

// V to the nearest integer, halves to even, kept within +-512000 (window pixels, scroll positions).
Integer RoundClamp512000(double V);
// The same within +-32000 (scroll-bar steps).
Integer RoundClamp32000(double V);
// One axis of automatic scrolling: the step for a cursor coordinate C against a client size Size
// (scroll units, -50..50).
Integer AutoScrollStep(Integer C, Integer Size);
// The screen's logical pixels per inch as a new font reports it.
Integer ScreenFontPixelsPerInch();
