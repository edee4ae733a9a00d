#include "drawing/DrawingObjects.h"

#include "drawing/DimObject.h"
#include "drawing/DrawState.h"
#include "drawing/EllipseObjects.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/PictureObject.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/TextObjects.h"

void AddDrawingObjectClasses() {
    // One registration per family, in the order of the families' first codes in the code table. The
    // registry is keyed by code, so the order only matters for a code registered twice.
    const TDrawingClassRegistration Families[] = {
        RegisterPointObjects,
        RegisterLabelObjects,
        RegisterLineObjects,
        RegisterRectObjects,
        RegisterTextObjects,
        RegisterGroupObjects,
        RegisterKotaObjects,
        RegisterPictureObjects,
        RegisterEllipseObjects,
        RegisterPolyObjects,
        RegisterDimObjects,
    };
    for (TDrawingClassRegistration R : Families) {
        AddDrawingClassRegistration(R);
        // A module started before the families were added still gets them.
        if (GraphInitCount() > 0) R();
    }
    MakeDefaultConnectionPoint = MakeConnectionPoint;
    if (GraphInitCount() > 0 && !DrawState().DefaultConnectionPoint)
        DrawState().DefaultConnectionPoint = MakeConnectionPoint();
    // The picture the insertion commands load a graphic into: empty, over (0, 0)-(1, 1).
    MakeDefaultInsertingObject = [] { return static_cast<TGraphObject*>(new TPictureObject(0, 0, 1, 1)); };
    if (GraphInitCount() > 0 && !DrawState().DefaultInsertingObject)
        DrawState().DefaultInsertingObject = MakeDefaultInsertingObject();
}

void InitializeDrawingObjects() { InitializeDrawing(); }
