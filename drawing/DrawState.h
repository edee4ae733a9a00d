#pragma once
// The drawing model's process-wide state, held in one record so that start-up, end and the tests can
// set it back as a whole. Everything here belongs to the user-interface thread and is not locked.
#include "objects/Collections.h"
#include "objects/tools/Tools.h"
#include "platform/graphics/Gdi.h"

#include <bitset>
#include <vector>

class TGraphObject;
class TUpdateRegion;
class TUndoItem;
class TUndoPaste;
class TUndoDelete;
class TPen;
class TBrush;
class TFont;
class IEditorServices;

// Registration codes of the drawing object classes, in the order of registration.
namespace DrawRegCode {
constexpr Cardinal Connector = 712, LabelObject = 706, PointObject = 700, InsertionPoint = 722,
                   RelativeInsertionPoint = 723, MirrorHPoint = 728, MirrorVPoint = 729, RotatePoint = 730,
                   ConnectionPoint = 724, LineObject = 701, RectangleObject = 702, TextObject = 715,
                   TextLabelObject = 707, GroupObject = 704, KotaObject = 708, Kota0Object = 709,
                   PictureObject = 717, EllipseObject = 703, ArcObject = 719, Arc2Object = 725,
                   TriangleObject = 721, PolyLineObject = 726, PolyBezierObject = 720, DimObject = 716;
}

struct TDrawState {
    // World constants.
    Integer WorldOffset = 16000;
    Integer WorldSize = 32000;

    // Painting.
    Integer DrawColorMode = 1;
    TColor DrawFixedColor = 0;
    TColor WindowBackColor = 0;
    HDC PaintDC = nullptr;
    Integer LastPaintMode = -1;
    TPen* DrawPen = nullptr;
    TBrush* DrawBrush = nullptr;
    TFont* DrawFont = nullptr;
    // GDI objects a device context held before the first selection, and the ones made last.
    HGDIOBJ InitialPen = nullptr, InitialBrush = nullptr, InitialFont = nullptr;
    HGDIOBJ MadePen = nullptr, MadeBrush = nullptr, MadeFont = nullptr;
    bool PaintPipeFlowDir = true, PaintPipeInsul = true, PaintCritItems = true;

    // Batches and wiping.
    bool PaintingSuppressed = false;
    bool RedrawSuppressed = false;
    TUpdateRegion* PendingUpdateRegion = nullptr;
    bool IncludeDependentsInRegion = true;

    // Shifted, printed and exported painting.
    Integer MoveDeltaX = 0, MoveDeltaY = 0;
    Integer PrintOffsetX = 0, PrintOffsetY = 0;
    bool PrintingObject = false;
    TRect ClipBox{-2147483647, -2147483647, 2147483647, 2147483647};

    bool AutoScrolling = false;
    bool OutlineOnlySelection = false;
    bool LayersAddedByClone = false;
    bool PasteRefused = false;
    TObject* GraphClipBoard = nullptr;
    TUndoPaste* CurrentUndoPaste = nullptr;
    TUndoDelete* CurrentUndoDelete = nullptr;
    bool CompoundCounterItems = false;
    // The editor's table of the objects being typed into (not owned).
    TObjectCollection* EditedObjectList = nullptr;
    TObject* EditedTabData = nullptr;
    // Undo items being filled by grouping, ungrouping, moving, moving a handle and moving a label.
    TUndoItem* FillingUndo[7] = {};
    bool FillingLayerCombo = false;
    // The shared counter the compact store numbers from.
    Integer ObjectCounter = 0;
    TGraphObject* LastDeletedObject = nullptr;
    Integer LastMinDistance = 0;
    bool Selecting = false, ReadOnlyPainting = false, Exporting = false, XorSuppressed = false;
    TObject* PlottedPicture = nullptr;
    TGraphObject* SynchroSource = nullptr;

    // Tool state.
    Integer ToolCursorId = 6;
    std::bitset<256> PickKinds = std::bitset<256>().set(255);
    Integer SavedSelMode = EmptyInt;
    TGraphObject* InsertingObject = nullptr;
    Integer AppliedCursorId = 0;

    String LastPictureFileName, LastDXFDWGFileName, LastEMFWMFFileName;

    // Shared objects.
    TGraphObject* DefaultInsertingObject = nullptr;
    TGraphObject* ProbeObject = nullptr;
    TGraphObject* DefaultConnectionPoint = nullptr;
    // Absolute points filled by polyline and curve painting before each call; only grows.
    std::vector<TPoint> PointBuffer;
};

TDrawState& DrawState();

// Start-up and end of the module, guarded by a nesting counter: only the first start-up and the
// matching last end do anything. Start-up makes the global drawing configuration, the shared pen,
// brush and font and the shared objects, and registers the drawing object classes.
void GraphInitialization();
void GraphFinalization();
Integer GraphInitCount();

// Object-class modules add their registration here before start-up (in the order of the code table);
// start-up runs them in that order.
using TDrawingClassRegistration = void (*)();
void AddDrawingClassRegistration(TDrawingClassRegistration Proc);
// Makers of the shared objects whose classes live in the object-class modules; nil: not made.
extern TGraphObject* (*MakeDefaultInsertingObject)();
extern TGraphObject* (*MakeDefaultConnectionPoint)();
// Frees an inserting object other than the default (the editor's tool state sets it).
extern void (*SetInsertingObjectHook)(TGraphObject* Obj);

// Grows the shared point buffer to at least N points (contents not kept).
void EnsurePointBuffer(Integer N);

// Sets a flag of the module for the life of the object and puts the former value back, also when an
// exception passes: the batch convention of operations that change many objects.
class TFlagScope {
public:
    TFlagScope(bool& Flag, bool Value) : FFlag(Flag), FSaved(Flag) { Flag = Value; }
    ~TFlagScope() { FFlag = FSaved; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};

// Start-up of the drawing library (string tables, the object library, the module state).
void InitializeDrawing();
