#pragma once
// Set while an undone deletion ends the move of the objects it puts back: they come back as they were
// stored, without the shape fixes the end of a user's move makes (a zero-width ellipse made 1 wide).
bool& PuttingBackDeleted();

class TGraphObject;
// Whether the end of a move may fix a collapsed shape (a zero-width ellipse made 1 wide): not while a
// step is replayed, which gives back exactly what it recorded, nor while a deletion is put back.
bool FixesShapeAtEndMove(TGraphObject* Obj);
// Records in the last step that the end of the move has just changed Obj's offsets from these (an
// ellipse or arc: DX, DY; a triangle also DX3, DY3): undoing the step gives back the collapsed shape.
void RecordShapeFix(TGraphObject* Obj, int DX, int DY, int DX3, int DY3);
