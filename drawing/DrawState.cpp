/*
 * Holds the single TDrawState record and builds and frees the objects it points to. Registration
 * procedures and object makers are gathered first; GraphInitialization then runs the procedures,
 * makes the shared objects and stores them in the record, and GraphFinalization takes them down
 * again. InitializeDrawing hands both to the module start-up, adding the classes before
 * GraphInitialization because the makers are read just once there.
 */
#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "drawing/ToolState.h"

#include "drawing/GraphObject.h"
#include "drawing/UpdateRegion.h"
#include "drawing/config/DrawConfig.h"
#include "drawing/config/EditorInit.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/Graphics.h"

#include <vector>

namespace {
TDrawState GState;
Integer GInitCount = 0;
// The list is a local static, built on first use, so a registration made while other files'
// statics are being initialised still finds it ready.
std::vector<TDrawingClassRegistration>& Registrations() {
    static std::vector<TDrawingClassRegistration> R;
    return R;
}
}  // namespace

TGraphObject* (*MakeDefaultInsertingObject)() = nullptr;
TGraphObject* (*MakeDefaultConnectionPoint)() = nullptr;
void (*SetInsertingObjectHook)(TGraphObject* Obj) = nullptr;

TDrawState& DrawState() { return GState; }

Integer GraphInitCount() { return GInitCount; }

// A procedure added twice is kept once, at its first place. Adding does not run it: after start-up
// the caller must do that itself, as AddDrawingObjectClasses does.
void AddDrawingClassRegistration(TDrawingClassRegistration Proc) {
    auto& R = Registrations();
    if (std::find(R.begin(), R.end(), Proc) == R.end()) R.push_back(Proc);
}

void EnsurePointBuffer(Integer N) {
    auto& B = GState.PointBuffer;
    // With 50 points held, a request for 40 changes nothing and one for 80 reallocates. The old
    // block is dropped first so its points need not be copied; pointers into the buffer do not
    // survive growth.
    if (N > Integer(B.size())) {
        B.clear();
        B.shrink_to_fit();
        B.resize(size_t(N));
    }
}

void GraphInitialization() {
    // The count rises even when nothing is done: after two calls it is 2, and two
    // GraphFinalization calls are needed.
    if (GInitCount++ > 0) return;
    GState = TDrawState();
    SetGlobalDrawConfig(new TGlobalDrawConfig());
    GlobalDrawConfig()->SetActiveWindow(nullptr);
    GlobalDrawConfig()->OnFinishConstruction = FinishConstruction;
    GlobalDrawConfig()->OnReloadToolCursors = LoadToolCursors;
    // The tools' cursors in the variant the configuration asks for, before any window shows them.
    LoadToolCursors();
    for (TDrawingClassRegistration R : Registrations()) R();
    GState.DefaultInsertingObject = MakeDefaultInsertingObject ? MakeDefaultInsertingObject() : nullptr;
    GState.DrawFont = new TFont();
    GState.DrawFont->SetCharset(238);
    GState.DrawPen = new TPen();
    GState.DrawBrush = new TBrush();
    EnsurePointBuffer(50);
    GState.ProbeObject = new TGraphObject(0, 0);
    GState.DefaultConnectionPoint = MakeDefaultConnectionPoint ? MakeDefaultConnectionPoint() : nullptr;
}

void GraphFinalization() {
    // A call without a matching start returns before the decrement, so the count cannot become
    // negative.
    if (GInitCount == 0 || --GInitCount > 0) return;
    TDrawState& St = GState;
    delete St.GraphClipBoard;
    St.GraphClipBoard = nullptr;
    delete St.DrawFont;
    delete St.DrawPen;
    delete St.DrawBrush;
    St.DrawFont = nullptr;
    St.DrawPen = nullptr;
    St.DrawBrush = nullptr;
    // InsertingObject may point to the default object. It is cleared before that object is
    // deleted, or the code below would work on a freed object.
    if (St.InsertingObject == St.DefaultInsertingObject) St.InsertingObject = nullptr;
    delete St.DefaultInsertingObject;
    St.DefaultInsertingObject = nullptr;
    St.PointBuffer = std::vector<TPoint>();
    // With a hook set, the inserting object is left to it; without one it is deleted here.
    if (SetInsertingObjectHook)
        SetInsertingObjectHook(nullptr);
    else if (St.InsertingObject) {
        delete St.InsertingObject;
        St.InsertingObject = nullptr;
    }
    delete St.ProbeObject;
    St.ProbeObject = nullptr;
    delete St.DefaultConnectionPoint;
    St.DefaultConnectionPoint = nullptr;
    delete GlobalDrawConfig();
    SetGlobalDrawConfig(nullptr);
    St.LastEMFWMFFileName.clear();
    St.LastDXFDWGFileName.clear();
    St.LastPictureFileName.clear();
}

void InitializeDrawing() {
    StartModule("drawing", [] {
        InitializeEditor();
        RegisterStringTable(QStringLiteral(":/drawing/Drawing.str"));
        AddDrawingObjectClasses();
        GraphInitialization();
    }, [] { GraphFinalization(); });
}
