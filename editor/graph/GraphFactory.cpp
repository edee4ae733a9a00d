// The object factory of the editor: what a click of a creation tool makes (the handler of a drawing's
// OnGetNewGraphObject). Kept apart from the data module's file: the drawing's text classes and the
// controls library share a type name.
#include "GraphFactory.h"

#include "drawing/DimObject.h"
#include "drawing/DrawState.h"
#include "drawing/EllipseObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PictureObject.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Seams.h"
#include "drawing/TextObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/blocks/BlockObject.h"
#include "objects/tools/Messages.h"

#include <algorithm>

// Makes the object for the current tool at X, Y. Each case only builds the object and sets flags;
// the layer choice, the ortho switch and the frozen-layer test follow the switch and apply to all
// tools alike. The caller receives the new object, or null when none was made.
void CreateNewGraphObject(TVectPicture* Sender, Integer, Integer X, Integer Y, TLayer*& Layer,
                          TGraphObject*& GraphObject, bool& ExtendedDraw) {
    // An object passed in without a layer is treated as a leftover and freed. One that has a layer
    // is not deleted; only the pointer to it is replaced at the end.
    if (GraphObject && !GraphObject->Layer) {
        delete GraphObject;
        GraphObject = nullptr;
    }
    TGlobalDrawConfig* G = GlobalDrawConfig();
    // On this return Layer and ExtendedDraw keep the caller's values.
    if (!Sender || !G) return;
    Layer = Sender->ActiveLayer ? Sender->ActiveLayer : Sender->BaseLayer;
    TGraphObject* O = nullptr;
    bool OrtoOff = false;
    auto Filled = [](TGraphObject* Obj) {
        Obj->SetFilled(true);
        return Obj;
    };
    const Byte Tool = G->SelMode;
    switch (Tool) {
    case 1: O = new TPointObject(X, Y); break;
    case 5:
        // Both ends start at the click, so the object has no size until it is dragged.
        O = new TLineObject(X, Y, X, Y);
        ExtendedDraw = true;
        break;
    case 10:
    case 11:
        O = new TTriangleObject(X, Y);
        // In the paired tools the higher number is the filled form of the same shape.
        if (Tool == 11) Filled(O);
        OrtoOff = ExtendedDraw = true;
        break;
    case 15:
    case 16:
        O = new TRectangleObject(X, Y, X, Y);
        if (Tool == 16) Filled(O);
        OrtoOff = ExtendedDraw = true;
        break;
    case 20:
    case 21:
        O = new TPolyLineObject(X, Y);
        if (Tool == 21) Filled(O);
        ExtendedDraw = true;
        break;
    case 22:
    case 23:
        O = new TPolyBezierObject(X, Y);
        if (Tool == 23) Filled(O);
        ExtendedDraw = true;
        break;
    case 25:
    case 26:
        O = new TArcObject(X, Y, X, Y);
        if (Tool == 26) Filled(O);
        OrtoOff = ExtendedDraw = true;
        break;
    case 30:
    case 31:
    case 35:
    case 36: {
        // One class serves four tools: 30 is plain, 31 vertical, 35 filled, and 36 both vertical
        // and filled.
        auto* A = new TArc2Object(X, Y, X, Y);
        if (Tool == 35 || Tool == 36) A->SetFilled(true);
        if (Tool == 31 || Tool == 36) A->SetVertical(true);
        O = A;
        OrtoOff = ExtendedDraw = true;
        break;
    }
    case 40:
    case 41:
        O = new TEllipseObject(X, Y, X, Y);
        if (Tool == 41) Filled(O);
        OrtoOff = ExtendedDraw = true;
        break;
    case 45:
    case 46:
    case 47: {
        auto* T = new TTextObject(X, Y);
        // 45 is plain text, 46 is framed, and 47 is framed and filled. ExtendedDraw is not touched
        // here, so it keeps the caller's value.
        if (Tool >= 46) T->SetFramed(true);
        if (Tool == 47) T->SetFilled(true);
        O = T;
        break;
    }
    case 60:
        O = new TTextLabelObject(X, Y, X, Y);
        OrtoOff = ExtendedDraw = true;
        break;
    case 65: {
        TGraphObject* Copy = nullptr;
        // The new picture starts as a copy of the default inserting object, so it takes over that
        // object's size, limited below.
        if (TGraphObject* D = DrawState().DefaultInsertingObject) D->Clone(nullptr, nullptr, Copy);
        auto* P = dynamic_cast<TPictureObject*>(Copy);
        if (!P) {
            // The clone may be null, which delete accepts, or of another class, which must be
            // freed before a 100 by 100 picture takes its place.
            delete Copy;
            P = new TPictureObject(X, Y, X, Y);
            P->dX = P->dY = 100;
        }
        // Inside the drawing space: at most 32000 and clear of the far edges.
        P->dX = std::min<Integer>(P->dX, 32000);
        P->dY = std::min<Integer>(P->dY, 32000);
        P->X = X;
        P->Y = Y;
        // Moves the picture back so that its far edge ends one unit inside the limit. With
        // XLimit() 32000 the limit is 16000: a picture 100 wide at 15950 would reach 16050, so X
        // becomes 15899 and the edge 15999.
        if (P->X + P->dX >= Sender->XLimit() - 16000) P->X = Sender->XLimit() - 16000 - P->dX - 1;
        if (P->Y + P->dY >= Sender->YLimit() - 16000) P->Y = Sender->YLimit() - 16000 - P->dY - 1;
        O = P;
        break;
    }
    case 68: {
        TGraphObject* Copy = nullptr;
        // With no inserting object, or one that is not a block, Copy stays null and a new block is
        // made at the click.
        if (auto* Ins = dynamic_cast<TBlockObject*>(DrawState().InsertingObject)) Ins->Clone(nullptr, nullptr, Copy);
        if (Copy) {
            Copy->X = X;
            Copy->Y = Y;
            O = Copy;
        } else {
            O = new TBlockObject(X, Y);
        }
        OrtoOff = true;
        // A block is placed by the click alone, so a True left by the caller is cleared.
        ExtendedDraw = false;
        break;
    }
    case 85:
    case 86:
        // The tool number is passed on, so the object can tell 85 from 86.
        O = new TDimObject(X, Y, X, Y, Tool);
        OrtoOff = ExtendedDraw = true;
        break;
    case 95: O = new TConnectionPointObject(X, Y); break;
    case 96: O = new TInsertionPointObject(X, Y); break;
    case 97: O = new TRelativeInsertionPointObject(X, Y); break;
    case 98: O = new TMirrorHPointObject(X, Y); break;
    case 99: O = new TMirrorVPointObject(X, Y); break;
    case 100: O = new TRotatePointObject(X, Y); break;
    // The picture does the pasting itself; O stays null, so the caller gets no object to place.
    case 114: Sender->PasteAt(X, Y); break;
    default: break;
    }
    // Has to come before the frozen test, which for these points must look at the base layer, not
    // the active one.
    if (Tool >= 95 && Tool <= 100) Layer = Sender->BaseLayer;
    // This changes the shared configuration, not just this drag. Lines, polylines, text and the
    // point tools leave it as it is.
    if (OrtoOff) G->Orto = false;
    if (O && Layer && Layer->Frozen()) {
        // The caption is taken from the object's class, so it must be read before the object is
        // deleted.
        const String Kind = EditorServices().KindCaption(O->ObjClass), LayerName = Layer->GetName();
        ShowErrorFmt(10407, {Kind, LayerName});
        delete O;
        // Cleared so that the deleted object is not handed back through GraphObject.
        O = nullptr;
    }
    GraphObject = O;
}
