#pragma once
// TGraphClipBoard: the drawing editor's own clipboard. Copies of drawing objects kept in memory between a
// copy (or cut) and any number of pastes, also from one drawing into another. One per process
// (DrawState().GraphClipBoard), replaced by every copy and freed at module end.
#include "drawing/Layer.h"
#include "drawing/UpdateRegion.h"

class TVectPicture;

class TGraphClipBoard : public TObject {
    DECLARE_CLASS(TGraphClipBoard, TObject)
public:
    TGraphClipBoard();
    ~TGraphClipBoard() override;

    // Copies of group objects.
    TLayer* GroupCopy;
    // One layer per source layer that had a copied object (owned, with their copies).
    TObjectCollection LayerCopies;
    Integer PasteDX = 0, PasteDY = 0;
    // The box of the copies widened outward to the snap grid, and the same box before widening.
    TUpdateRegion Bounds;
    TUpdateRegion RawBounds;

    void CopyFrom(TVectPicture* Picture);
    void PasteTo(TVectPicture* Picture, bool AddToPrevious);
    // The copies the last PasteTo made (none: every layer refused them, the drawing is unchanged).
    Integer Pasted = 0;
    void OffsetBy(Integer DX, Integer DY);
    bool IsEmpty() const { return LayerCopies.Count() == 0; }
    // The box of every copy's own area and place (members too): a paste keeps it within the records'
    // range. Empty (Right < Left) without copies.
    TRect Reach();
    // Mirror the copies about an edge of their box; False (message 20127) when the image would leave the
    // drawing area.
    bool MirrorLeft(Integer GridOrigin, Integer Grid);
    bool MirrorRight(Integer GridOrigin, Integer Grid);
    bool MirrorTop(Integer GridOrigin, Integer Grid);
    bool MirrorBottom(Integer GridOrigin, Integer Grid);

private:
    template <class F> void ForEachCopy(F&& Fn);
    bool Mirror(int Edge, Integer GridOrigin, Integer Grid);
};

// The process-wide clipboard, nil before the first copy.
TGraphClipBoard* GraphClipBoard();
// Replaces it (the old one freed); nil empties it.
void SetGraphClipBoard(TGraphClipBoard* Clip);
