#pragma once
// The end of a construction when the tool changes, and the tool cursors: what the global drawing
// configuration's hooks run (the module's start-up connects them).
#include "platform/core/Types.h"

// What a polyline under construction offers the end of its construction (the polyline class has it).
class IConstructedPolyline {
public:
    virtual ~IConstructedPolyline() = default;
    virtual Integer VertexCount() const = 0;
    // Drops the floating last vertex (the one that follows the pointer).
    virtual void DeleteLastVertex() = 0;
    virtual void SetUnderConstruction(bool Value) = 0;
};

// Ends the object under construction when the tool changes to one that does not keep it (all but zoom
// window, dynamic zoom and pan): a polyline with enough vertices stays and is selected; anything else
// is deleted and leaves no undo step. Then the drawing rebuilds its handles.
void FinishConstruction();
// Loads the tool cursors into the screen's slots 3 to 7 (the cross-hair variants when ThreadCursor is on).
void LoadToolCursors();
