/*
 * Gives drawing objects their shared base behaviour: records, paint modes, moving, links to other
 * objects, copying and pen, brush and font values. Changes of place usually pass through
 * SetPaintMode, which hides the object, lets the value change and brings the old mode back, while
 * Redraw hands the painting to the layer. The Dependents list holds both attached objects, which
 * point back through Host, and group members, which point back through OwnerGroup, so the walks
 * over it meet both kinds. StateFlags carries the guards for walking, moving, selection and
 * unlinking, and the picture is reached through Layer.
 */
#include "drawing/GraphObject.h"

#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/Seams.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/ObjStream.h"
#include "objects/tools/Messages.h"
#include "platform/core/StringTable.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {
// Turns an empty value into -1, which in the pen, font and brush block means that the object has
// no value of its own.
Integer NoEmpty(Integer V) { return V == EmptyInt ? -1 : V; }
}  // namespace

BEGIN_CLASS(TGraphObject, TLinesItem)
    PROPERTY("ObjClass", &TGraphObject::ObjClass, &TGraphObject::ObjClass)
    PROPERTY("IdStr", &TGraphObject::IdStr, &TGraphObject::SetIdStr)
    PROPERTY_READONLY("Hint", [](TGraphObject* O) { return O->HintText(); })
    PROPERTY_READONLY("PlanHint", [](TGraphObject* O) { String S; O->GetPlanHint(S); return S; })
    PROPERTY_READONLY("TypeHint", [](TGraphObject* O) { String S; O->GetTypeHint(S); return S; })
    PROPERTY_READONLY("TypeStr", [](TGraphObject* O) { String S; O->GetTypeStr(S); return S; })
    PROPERTY_READONLY("LayerName", &TGraphObject::GetLayerName)
    PROPERTY("FLayerName", &TGraphObject::GetLayerName, &TGraphObject::SetFLayerName)
    PROPERTY("PenColor", &TGraphObject::GetPenColor, &TGraphObject::SetPenColor)
    PROPERTY("BrushColor", &TGraphObject::GetBrushColor, &TGraphObject::SetBrushColor)
    PROPERTY("FontColor", &TGraphObject::GetFontColor, &TGraphObject::SetFontColor)
    PROPERTY("Brushstyle", &TGraphObject::GetBrushStyle, &TGraphObject::SetBrushStyle)
    PROPERTY("PenWidth", &TGraphObject::GetPenWidth, &TGraphObject::SetPenWidth)
    PROPERTY("PenStyle", [](TGraphObject* O) { return O->GetPenStyle(); }, &TGraphObject::SetPenStyle)
    PROPERTY("FontName", &TGraphObject::GetFontName, &TGraphObject::SetFontName)
    PROPERTY("FontSize", &TGraphObject::GetFontSize, &TGraphObject::SetFontSize)
    PROPERTY("FontStyle", &TGraphObject::GetFontStyle, &TGraphObject::SetFontStyle)
    PROPERTY("Filled", &TGraphObject::Filled, &TGraphObject::SetFilled)
    PROPERTY("Angle", [](TGraphObject* O) { return O->GetAngle(); }, &TGraphObject::SetAngle)
    PROPERTY_READONLY("AngleGrad", [](TGraphObject* O) { return O->GetAngle() * 180 / M_PI; })
END_CLASS

TGraphObject::TGraphObject() = default;

TGraphObject::TGraphObject(Integer AX, Integer AY) : TGraphObject() {
    X = AX;
    Y = AY;
}

// Unlink sets sfUnlinked, which keeps the destructor from doing the same work a second time.
void TGraphObject::BeforeDestruction() {
    if (!(StateFlags & sfUnlinked)) Unlink();
}

TGraphObject::~TGraphObject() {
    // Freed by a plain delete (a collection's FreeItem) the object still lets go of everything.
    if (!(StateFlags & sfUnlinked)) TGraphObject::Unlink();
    if (Partner && Partner->Partner == this) Partner->Partner = nullptr;
    Partner = nullptr;
    PenFontBrush.reset();
    if (Host) Host->DetachDependent(this);
    // Unlink empties this list, so the loop deals with entries that came in after it ran. An entry
    // with another Host, such as a group member, is merely taken out of the list, because its
    // attachment belongs to that other object.
    while (Dependents->Count() > 0) {
        TGraphObject* D = DependentAt(0);
        if (D->Host == this) {
            DetachDependent(D);
        } else {
            Dependents->AtDelete(0);
        }
        if (D->OwnerGroup == this) D->OwnerGroup = nullptr;
    }
    // Unlink does not end this object's own membership in a group; without this step the group's
    // list would keep a pointer to the freed object.
    SetOwnerGroup(nullptr);
    Dependents->DeleteAll();
}

// ---- Records ----

void TGraphObject::LoadBase(TObjectStream& S) {
    // The fixed part is 17 bytes: 4 for Number, 2 for Style, 4 and 4 for the place, 2 for Reserved
    // and 1 for the flag. Order and sizes must stay in step with StoreBase.
    TRecordFields F(S, 17);
    Number = F.Int32();
    Style = Word(F.Int16());
    X = F.Coord();
    Y = F.Coord();
    Reserved = F.Int16();
    if (F.Bool()) {
        // Loaded into a local first, so a failure while reading leaves the object's present block
        // as it was.
        auto P = std::make_unique<TPenFontBrush>();
        P->Load(S);
        PenFontBrush = std::move(P);
    } else {
        PenFontBrush.reset();
    }
    PaintMode = pmNormal;
}

void TGraphObject::Load(TObjectStream& S) { LoadBase(S); }
void TGraphObject::LoadEx(TObjectStream& S) { LoadBase(S); }

// Reads a different 17-byte layout, with the group index after the number and a one-byte style.
// The byte 255 is widened to 0xFFFF, the Word that GetStyle reports as empty; a plain widening
// would give style 255. This record has no pen, font and brush block, so an existing one is
// dropped.
void TGraphObject::Load16(TObjectStream& S) {
    RequireBytes(S, 17);
    Number = S.ReadInteger();
    Integer G = S.ReadSmallIntEmpty();
    OwnerGroupIndex = G == EmptyInt ? -1 : G;
    Byte St = S.ReadByte();
    Style = St == 255 ? Word(0xFFFF) : Word(St);
    X = ReadCoord(S);
    Y = ReadCoord(S);
    Reserved = S.ReadSmallInt();
    PenFontBrush.reset();
    PaintMode = pmNormal;
}

void TGraphObject::StoreBase(TObjectStream& S) {
    // Packing first drops a block of pure defaults, so the flag written below is False and no
    // block follows.
    PackPenFontBrush();
    S.WriteInteger(Number);
    S.WriteSmallInt(SmallInt(Style));
    S.WriteInteger(X);
    S.WriteInteger(Y);
    S.WriteSmallInt(Reserved);
    S.WriteBoolean(PenFontBrush != nullptr);
    if (PenFontBrush) PenFontBrush->Store(S);
}

void TGraphObject::Store(TObjectStream& S) { StoreBase(S); }
void TGraphObject::StoreEx(TObjectStream& S) { StoreBase(S); }

void TGraphObject::GetLineText(Integer, Integer, String& Text) { GetHint(Text); }

// ---- Paint modes, hiding and showing ----

void TGraphObject::SetPaintMode(Byte M) {
    if (M == PaintMode) return;
    NoteDrawingChange();
    if ((PaintMode == pmSelected || PaintMode == pmFoundSelected) && M != pmFoundSelected) UnselectRedraw();
    if (PaintMode == pmSelected && M == pmFound) return;
    switch (M) {
    case pmNormal:
        Show();
        StateFlags &= ~sfSelected;
        break;
    case pmErased: Hide(); break;
    case pmSelected:
        PaintMode = pmSelected;
        Select();
        StateFlags |= sfSelected;
        break;
    case pmFoundSelected:
        PaintMode = pmFoundSelected;
        Redraw();
        StateFlags |= sfSelected;
        break;
    case pmFound:
        PaintMode = pmFound;
        Redraw();
        break;
    case pmMoving: BeginMoving(); break;
    default: break;
    }
}

// The object is hidden while X still has its old value, so the area given up is the old one;
// restoring the mode then shows it at the new place. During a move the value changes without
// repainting.
void TGraphObject::SetX(Integer Value) {
    if (Value == X) return;
    if (PaintMode == pmMoving) {
        X = Value;
        return;
    }
    Byte Old = PaintMode;
    SetPaintMode(pmErased);
    X = Value;
    SetPaintMode(Old);
}

void TGraphObject::SetY(Integer Value) {
    if (Value == Y) return;
    if (PaintMode == pmMoving) {
        Y = Value;
        return;
    }
    Byte Old = PaintMode;
    SetPaintMode(pmErased);
    Y = Value;
    SetPaintMode(Old);
}

void TGraphObject::Redraw() {
    // Objects tell their picture here after a change, also while painting waits for a batch.
    NoteDrawingChange();
    const TDrawState& St = DrawState();
    if (St.PaintingSuppressed || St.RedrawSuppressed || !Layer) return;
    // A std::exception from painting ends here, so a mode change that called Redraw still runs to
    // its end.
    try {
        Layer->RedrawObject(this);
    } catch (const std::exception& E) {
        // The object stays on its layer: dropping the link would leave it in the layer's list with no
        // way back, and a later removal or deletion would miss it.
        qWarning("Drawing object could not be painted: %s", E.what());
    }
}

// Repaints the object and its dependents, leaving out group members and connectors. sfWalking
// stops a second entry into the same object and is cleared by TClear even on an exception. The
// base AddToRegion tests the same flag, so it adds nothing for an object in the middle of this
// walk; areas have to be gathered before or after it.
void TGraphObject::RedrawAll() {
    NoteDrawingChange();
    if (DrawState().PaintingSuppressed || (StateFlags & sfWalking)) return;
    StateFlags |= sfWalking;
    struct TClear {
        Cardinal& F;
        ~TClear() { F &= ~sfWalking; }
    } Clear{StateFlags};
    Redraw();
    for (Integer I = 0; I < Dependents->Count(); ++I) {
        TGraphObject* D = DependentAt(I);
        if (!D->OwnerGroup && D->ObjClass != okConnector) D->RedrawAll();
    }
}

void TGraphObject::UnselectRedraw() {
    Unselect();
    Redraw();
}

// The mode is set before the dependents are visited, so an object reached twice returns early and
// enters MovingObjects once. A connector does not pass the moving mode on.
void TGraphObject::SetMoving() {
    NoteDrawingChange();
    if (PaintMode == pmMoving) return;
    if (TVectPicture* P = GetPicture()) P->MovingObjects.push_back(this);
    PaintMode = pmMoving;
    if (ObjClass != okConnector)
        for (Integer I = 0; I < Dependents->Count(); ++I) DependentAt(I)->SetMoving();
}

void TGraphObject::BeginMoving() {
    if (PaintMode == pmMoving) return;
    // The area is gathered while the objects are still in their old mode and invalidated once they
    // have been marked as moving.
    TUpdateRegion R;
    AddToRegion(&R);
    SetMoving();
    R.Invalidate(GetPicture(), true);
}

// Changes modes without painting. The walk stops at an object that is already erased, so the
// dependents below it are not looked at.
void TGraphObject::MarkErased() {
    if (PaintMode == pmErased) return;
    PaintMode = pmErased;
    for (Integer I = 0; I < Dependents->Count(); ++I) DependentAt(I)->MarkErased();
}

void TGraphObject::MarkNormal() {
    if (PaintMode == pmNormal) return;
    PaintMode = pmNormal;
    for (Integer I = 0; I < Dependents->Count(); ++I) DependentAt(I)->MarkNormal();
}

void TGraphObject::Hide() {
    NoteDrawingChange();
    if (PaintMode == pmErased) return;
    TDrawState& St = DrawState();
    // While a pending region exists the area is just added to it, and no redraw or invalidation
    // happens here; whoever owns that region has to deal with it.
    if (St.PendingUpdateRegion) {
        AddToRegion(St.PendingUpdateRegion);
        MarkErased();
        return;
    }
    TUpdateRegion R;
    AddToRegion(&R);
    MarkErased();
    RedrawAll();
    R.Invalidate(GetPicture(), false);
}

// Collects the areas of the whole tree in one region. The outermost call, made with a null Region,
// creates it and invalidates it at the end, while the nested calls only add to it. While painting
// is suppressed nothing happens, and the mode stays as it was.
void TGraphObject::HideInRegion(TUpdateRegion* Region) {
    NoteDrawingChange();
    if (DrawState().PaintingSuppressed) return;
    std::unique_ptr<TUpdateRegion> Own;
    if (!Region) {
        Own = std::make_unique<TUpdateRegion>();
        Region = Own.get();
    }
    AddToRegion(Region);
    PaintMode = pmErased;
    RedrawAll();
    for (Integer I = 0; I < Dependents->Count(); ++I) DependentAt(I)->HideInRegion(Region);
    if (Own) Own->Invalidate(GetPicture(), false);
}

void TGraphObject::Show() {
    NoteDrawingChange();
    if (PaintMode == pmNormal) return;
    // The dependents are marked before RedrawAll runs, so they are painted in their new mode.
    MarkNormal();
    RedrawAll();
}

// Appends to Selection without looking for an earlier entry, so a second call in a row would list
// the object twice. SetPaintMode avoids this by returning when the mode does not change.
void TGraphObject::MarkSelected() {
    TVectPicture* P = GetPicture();
    if (PaintMode == pmNormal && P) P->DoObjectSelChange(this, true);
    StateFlags |= sfSelected;
    PaintMode = pmSelected;
    if (P) P->Selection.push_back(this);
    if (Host) Host->DependentSelected(this);
}

void TGraphObject::Select() {
    MarkSelected();
    if (TVectPicture* P = GetPicture()) P->ClearHandles();
    Redraw();
    if (Partner) EditorServices().ShowLinkedObject(Partner);
}

// Leaves the object in pmNormal whatever its mode was, and does not repaint; UnselectRedraw adds
// the painting.
void TGraphObject::Unselect() {
    if (TVectPicture* P = GetPicture()) P->DoObjectSelChange(this, false);
    StateFlags &= ~sfSelected;
    PaintMode = pmNormal;
    if (Host) Host->DependentUnselected(this);
}

// ---- Moving ----

bool TGraphObject::ShouldDetachOnMove() { return Host && Host->PaintMode != pmMoving; }

// sfMoveStarted makes repeated calls harmless until EndMove clears it. By the default rule a
// dependent stays attached only if its host is in pmMoving, so a move that takes dependents along
// needs SetMoving or BeginMoving before this call.
void TGraphObject::BeginMove() {
    NoteDrawingChange();
    if (StateFlags & sfMoveStarted) return;
    StateFlags |= sfMoveStarted;
    for (Integer I = 0; I < Dependents->Count(); ++I) DependentAt(I)->BeginMove();
    if (ShouldDetachOnMove()) Host->DetachDependent(this);
}

// Does not reset the object's own paint mode: the caller does, as PasteTo does after its call. A
// selected dependent just loses its move flag, while the others finish their move and return to
// pmNormal.
void TGraphObject::EndMove() {
    NoteDrawingChange();
    StateFlags &= ~sfMoveStarted;
    BeforeHostMove();
    for (Integer I = 0; I < Dependents->Count(); ++I) {
        TGraphObject* D = DependentAt(I);
        if (D->StateFlags & sfSelected) {
            D->StateFlags &= ~sfMoveStarted;
        } else {
            D->EndMove();
            D->SetPaintMode(pmNormal);
        }
    }
}

// Shifts this object alone, without its dependents and without repainting.
void TGraphObject::MoveBy(Integer DX, Integer DY) {
    X += DX;
    Y += DY;
}

void TGraphObject::MoveHandle(Integer, Integer, Integer, Integer, Integer, double) {}

// RestoreShape must take the values back in the order they are put in here.
void TGraphObject::KeepShape(TShapeState& S) const {
    S.Put(X);
    S.Put(Y);
}

void TGraphObject::RestoreShape(TShapeState& S) {
    X = S.GetInt();
    Y = S.GetInt();
}

void TGraphObject::DragBy(Integer PX, Integer PY, Integer DX, Integer DY) {
    for (Integer I = 0; I < Dependents->Count(); ++I) {
        TGraphObject* D = DependentAt(I);
        // A selected dependent is left out, since a caller that drags the selected objects one by
        // one would otherwise shift it twice. Group members are left out too; DragAllBy takes both
        // along.
        if (!(D->StateFlags & sfSelected) && !D->OwnerGroup) D->DragBy(PX, PY, DX, DY);
    }
    OffsetBy(PX, PY, DX, DY);
}

void TGraphObject::OffsetBy(Integer, Integer, Integer DX, Integer DY) {
    X += DX;
    Y += DY;
}

void TGraphObject::DragAllBy(Integer PX, Integer PY, Integer DX, Integer DY) {
    for (Integer I = 0; I < Dependents->Count(); ++I) DependentAt(I)->DragAllBy(PX, PY, DX, DY);
    OffsetBy(PX, PY, DX, DY);
}

// ---- Attaching, groups, partners ----

bool TGraphObject::IsDependent(TGraphObject* Obj) const { return Dependents->IndexOf(Obj) >= 0; }

TGraphObject* TGraphObject::DependentAt(Integer I) const { return static_cast<TGraphObject*>(Dependents->At(I)); }

// The search starts at the object itself, so an object counts as hosted by itself. LinkHost and
// AttachDependent use this to refuse both self-attachment and loops.
bool TGraphObject::HostedBy(const TGraphObject* Obj) const {
    for (const TGraphObject* H = this; H; H = H->Host)
        if (H == Obj) return true;
    return false;
}

// Sets up the link without the AttachedNotify call that AttachDependent makes. A refusal comes
// before any change, so the present host then stays.
bool TGraphObject::LinkHost(TGraphObject* H) {
    if (!H || !H->HostsDependents() || H->HostedBy(this)) return false;
    if (Host && Host != H) Host->DetachDependent(this);
    Host = H;
    if (!H->IsDependent(this)) H->Dependents->Insert(this);
    return true;
}

void TGraphObject::AttachDependent(TGraphObject* Obj) {
    // An object cannot depend on itself or on one of its own dependents: every walk down the
    // dependents would never end.
    if (!Obj || !HostsDependents() || HostedBy(Obj)) return;
    // An object already in the list, such as a group member, gets its Host set without a second
    // entry or a notification.
    if (IsDependent(Obj)) {
        Obj->Host = this;
        return;
    }
    if (Obj->Host) Obj->Host->DetachDependent(Obj);
    Dependents->Insert(Obj);
    Obj->Host = this;
    Obj->AttachedNotify(this);
}

void TGraphObject::DetachDependent(TGraphObject* Obj) {
    if (!Obj || !IsDependent(Obj)) return;
    Dependents->Delete(Obj);
    Obj->DetachedNotify(this);
    // A group's member stands in the list without being attached: its own host is not ours to clear,
    // and out of the list it is no longer a member.
    if (Obj->Host == this) Obj->Host = nullptr;
    if (Obj->OwnerGroup == this) Obj->OwnerGroup = nullptr;
}

void TGraphObject::DetachedNotify(TGraphObject* OldHost) {
    if (Host == OldHost) Host = nullptr;
}

void TGraphObject::SetAttachedTo(TGraphObject* NewHost) {
    if (NewHost == Host) return;
    // Equal pointers have returned above, so with a null NewHost the present Host cannot be null.
    // If the new host refuses the object, the old attachment stays.
    if (NewHost)
        NewHost->AttachDependent(this);
    else
        Host->DetachDependent(this);
}

// Members share the group's Dependents list with attached objects. They enter and leave it here
// without notifications and without a change to Host.
void TGraphObject::SetOwnerGroup(TGraphObject* Group) {
    if (Group == OwnerGroup) return;
    if (OwnerGroup) OwnerGroup->Dependents->Delete(this);
    OwnerGroup = Group;
    if (Group) Group->Dependents->Insert(this);
}

void TGraphObject::SetPartner(TGraphObject* Obj) {
    if (Obj != Partner) SetPartnerLink(Obj);
}

void TGraphObject::SetPartnerLink(TGraphObject* Obj) {
    if (Obj == Partner) return;
    TGraphObject* Old = Partner;
    Partner = Obj;
    if (Old) Old->SetPartnerLink(nullptr);
    if (Partner) {
        Partner->SetPartnerLink(this);
        RelinkBlock();
    }
}

// Turns a stored host number into a pointer, so the objects of the picture must be there before it
// runs. A number with no match leaves the object unattached without a message; a refused host is
// logged.
void TGraphObject::ResolveRefs() {
    Integer Ref = GetRefIndex();
    if (Ref == -1) return;
    TVectPicture* P = GetPicture();
    TGraphObject* H = P ? P->ObjectByNumber(Ref) : nullptr;
    if (!H) return;
    if (!LinkHost(H))
        qWarning("Drawing object %d: host %d refused, %s", Number, Ref,
                 H->HostsDependents() ? "it would host itself" : "it hosts nothing");
}

void TGraphObject::Unlink() {
    StateFlags |= sfUnlinked;
    // Unselect comes before the object leaves its layer because it finds the picture through
    // Layer.
    Unselect();
    if (Layer) Layer->RemoveObject(this);
    TDrawState& St = DrawState();
    // The drawing state must not keep a pointer to an object that may be freed next.
    if (St.SynchroSource == this) St.SynchroSource = nullptr;
    TGraphObject* P = Partner;
    SetPartner(nullptr);
    Partner = P;
    SetAttachedTo(nullptr);
    // All at once, in order: taken from the front one by one, a group of n members moved the rest of
    // its list n times.
    const std::vector<TObject*> Gone(Dependents->begin(), Dependents->end());
    Dependents->DeleteAll();
    // With the list already emptied, a notification that changes Dependents cannot disturb this
    // loop. Host and OwnerGroup are tested separately because an entry may be attached, a group
    // member or both.
    for (TObject* Item : Gone) {
        auto* D = static_cast<TGraphObject*>(Item);
        D->DetachedNotify(this);
        if (D->Host == this) D->Host = nullptr;
        if (D->OwnerGroup == this) D->OwnerGroup = nullptr;
    }
    // Anything a notification attached meanwhile goes too.
    while (Dependents->Count() > 0) DetachDependent(DependentAt(0));
}

// ---- Copying ----

void TGraphObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TGraphObject(X, Y);
    Dest->PaintMode = PaintMode;
    Dest->ObjClass = ObjClass;
    Dest->Filled = Filled;
    Dest->IdStr = IdStr;
    Dest->SetStyleValue(GetStyle());
    Dest->X = X;
    Dest->Y = Y;
    if (PenFontBrush) {
        if (!Dest->PenFontBrush) Dest->PenFontBrush = std::make_unique<TPenFontBrush>();
        Dest->PenFontBrush->Assign(*PenFontBrush);
    } else {
        Dest->PenFontBrush.reset();
    }
    if (!Layers) return;
    Dest->Layer = nullptr;
    TLayer* Target = nullptr;
    const String Name = Layer ? Layer->GetName() : String();
    // The first layer with the name wins, so the order of the collection matters when names
    // repeat. An object without a layer looks for an empty name.
    for (TObject* O : *Layers) {
        auto* L = static_cast<TLayer*>(O);
        if (L->GetName() == Name) {
            Target = L;
            break;
        }
    }
    // A missing layer is created from the source layer, unfrozen and given the picture of
    // RefLayer. It stays in Layers even if the object is refused below.
    if (!Target) {
        DrawState().LayersAddedByClone = true;
        TStreamableObject* Copy = nullptr;
        if (Layer)
            Layer->CopyTo(Copy);
        else
            Copy = new TLayer();
        Target = static_cast<TLayer*>(Copy);
        Target->SetFrozen(false);
        Layers->Insert(Target);
        if (RefLayer) Target->Picture = RefLayer->Picture;
    }
    // A refused copy is freed, including one the caller passed in, so callers must test Dest for
    // null before using it.
    if (!Target->AddObject(Dest)) {
        delete Dest;
        Dest = nullptr;
    }
}

// ---- Style, angles, small slots ----

Integer TGraphObject::GetStyle() { return Style == 0xFFFF ? EmptyInt : Integer(Style); }

// Negative and empty values are stored as 0xFFFF, which GetStyle gives back as EmptyInt: setting
// -1 reads back as empty. SetStyleValue stores in the same way without the hide and show, which
// suits objects that are not on show, such as new copies.
void TGraphObject::SetStyle(Integer Value) {
    Word V = (Value < 0 || Value == EmptyInt) ? Word(0xFFFF) : Word(Value);
    if (V == Style) return;
    Byte Old = PaintMode;
    SetPaintMode(pmErased);
    Style = V;
    SetPaintMode(Old);
}

void TGraphObject::SetStyleValue(Integer Value) { Style = (Value < 0 || Value == EmptyInt) ? Word(0xFFFF) : Word(Value); }

Integer TGraphObject::GetConnPointsGroup() { return EmptyInt; }

void TGraphObject::SetFilled(bool Value) {
    if (Value == Filled) return;
    Filled = Value;
    Redraw();
}

void TGraphObject::Scale(double Factor) {
    X = RoundCoord(X * Factor);
    Y = RoundCoord(Y * Factor);
}

void TGraphObject::Paint(HDC, double) {}

// Places the object at its rotated and shifted position just for one Paint call. With Cos 0 and
// Sin 1, (10, 0) is painted at (DX, DY - 10). TRestore puts the saved coordinates back even if
// Paint throws.
void TGraphObject::PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) {
    Integer SX = X, SY = Y;
    X = DX + RoundCoord(SX * Cos + SY * Sin);
    Y = DY + RoundCoord(SY * Cos - SX * Sin);
    struct TRestore {
        TGraphObject* O;
        Integer X, Y;
        ~TRestore() {
            O->X = X;
            O->Y = Y;
        }
    } Restore{this, SX, SY};
    Paint(Dc, Scale);
}

void TGraphObject::ExportToCanvas(IExportCanvas&) {}

void TGraphObject::GetHint(String& S) {
    S = LoadStr(10408) + QStringLiteral(":") + GetLayerName();
}

void TGraphObject::GetTypeStr(String& S) { S = EditorServices().KindCaption(ObjClass); }

void TGraphObject::GetPoint(Integer, TPoint& P) { P = TPoint{X, Y}; }

void TGraphObject::GetLabelText(String& S) {
    String H;
    GetHint(H);
    GetCaptionPart(H, S);
}

bool TGraphObject::CanDelete() { return !(Layer && Layer->Frozen()); }

bool TGraphObject::CanChangeLayer() {
    if (!Layer) return true;
    if (Layer->Frozen() || ObjClass == okGroup) return false;
    // Objects on a layer that cannot be removed stay there unless the picture is in system edit; a
    // layer with Id 0 is exempt from this rule.
    if (!Layer->CanRemove() && Layer->Id != 0) {
        TVectPicture* P = GetPicture();
        if (!(P && P->SystemEdit)) return false;
    }
    return true;
}

Integer TGraphObject::DistanceTo(Integer PX, Integer PY) {
    // The differences and squares are taken in double: a gap of 100000 squared is already
    // 10000000000, beyond the Integer range.
    double DX = double(PX) - X, DY = double(PY) - Y;
    return RoundCoord(std::sqrt(DX * DX + DY * DY));
}

bool TGraphObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) { return L <= X && X <= R && T <= Y && Y <= B; }

// Adds the dependents' areas but none for the object itself. TGraphClipBoard::Reach turns
// IncludeDependentsInRegion off, so this version then adds nothing. sfWalking ends the walk if it
// comes back to the same object.
void TGraphObject::AddToRegion(TUpdateRegion* Region) {
    if (!Region || !DrawState().IncludeDependentsInRegion || (StateFlags & sfWalking)) return;
    StateFlags |= sfWalking;
    struct TClear {
        Cardinal& F;
        ~TClear() { F &= ~sfWalking; }
    } Clear{StateFlags};
    for (Integer I = 0; I < Dependents->Count(); ++I) DependentAt(I)->AddToRegion(Region);
}

TGraphObject* TGraphObject::GetAttachPoint(TGraphObject*, Integer&, Integer&) { return DrawState().DefaultConnectionPoint; }

TGraphObject* TGraphObject::FindAttachTarget(Integer PX, Integer PY, bool& Flag) {
    Flag = false;
    TVectPicture* P = GetPicture();
    if (!P) return nullptr;
    Integer Dist = GlobalDrawConfig() ? GlobalDrawConfig()->AutoConnectDist : 0;
    return P->ObjectAt(PX, PY, Dist, this);
}

void TGraphObject::EditOnDblClick(TObject*) {
    TVectPicture* P = GetPicture();
    if ((Layer && Layer->Frozen()) || (P && P->ReadOnly)) return;
    Edit();
}

// ---- Non-virtual helpers ----

TVectPicture* TGraphObject::GetPicture() const { return Layer ? Layer->Picture : nullptr; }

bool TGraphObject::InResultPicture() const {
    TVectPicture* P = GetPicture();
    return P && P->ResultPicture;
}

// Independent of IsText: of its three classes, 46 and 47 are in this list and 45 is not.
bool TGraphObject::CanBeFilled() const {
    switch (ObjClass) {
    case 10: case 11: case 15: case 16: case 20: case 21: case 22: case 23: case 25: case 26:
    case 30: case 31: case 35: case 36: case 40: case 41: case 46: case 47: case 65:
        return true;
    default: return false;
    }
}

bool TGraphObject::IsText() const { return ObjClass == 45 || ObjClass == 46 || ObjClass == 47; }

// A missing block and a block of defaults mean the same, so the latter is dropped. PenFontBrush
// may be null afterwards, and a reference obtained from Own is no longer valid then.
void TGraphObject::PackPenFontBrush() {
    if (PenFontBrush && PenFontBrush->IsDefault()) PenFontBrush.reset();
}

TPenFontBrush& TGraphObject::Own() {
    if (!PenFontBrush) PenFontBrush = std::make_unique<TPenFontBrush>();
    return *PenFontBrush;
}

String TGraphObject::HintText() {
    String S;
    GetHint(S);
    return S;
}

void TGraphObject::SetIdStr(const String& Value) { IdStr = Value.trimmed(); }

String TGraphObject::GetLayerName() const { return Layer ? Layer->GetName() : String(); }

// A blank or unchanged name, or an object without layer or picture, is ignored silently; other
// refusals show a message. A target layer with an Id above 0 that belongs to a picture is open
// only in system edit.
void TGraphObject::SetFLayerName(const String& Name) {
    if (IsBlank(Name) || !Layer || Name == Layer->GetName() || !Layer->Picture) return;
    if (!CanChangeLayer()) {
        ShowErrorFmt(10362, {Layer->GetName()});
        return;
    }
    TVectPicture* P = Layer->Picture;
    TLayer* Target = P->FindLayer(Name);
    if (!Target) {
        ShowErrorFmt(10364, {Name});
        return;
    }
    if (Target->Id > 0 && Target->Picture && !P->SystemEdit) {
        ShowErrorFmt(10363, {Name});
        return;
    }
    // The object changes lists directly and Layer follows, so the layer's list and the object's
    // pointer agree again at the end. Dependents stay on their own layers.
    Layer->Objects->Delete(this);
    Target->Objects->Insert(this);
    Layer = Target;
}

// An own width other than -1 wins; otherwise the layer's applies, and -1 is left for an object
// without a layer. GetPenWidth, in contrast, reports just the object's own value.
Integer TGraphObject::EffectivePenWidth() const {
    if (PenFontBrush && PenFontBrush->PenWidth != -1) return PenFontBrush->PenWidth;
    return Layer ? Layer->PenWidth : -1;
}

Integer TGraphObject::EffectivePenStyle() const {
    if (PenFontBrush && PenFontBrush->PenStyle != -1) return PenFontBrush->PenStyle;
    return Layer ? Integer(Layer->PenStyle) : -1;
}

Integer TGraphObject::GetPenColor() const { return PenFontBrush ? PenFontBrush->PenColor : -1; }
Integer TGraphObject::GetBrushColor() const { return PenFontBrush ? PenFontBrush->BrushColor : -1; }
Integer TGraphObject::GetFontColor() const { return PenFontBrush ? PenFontBrush->FontColor : -1; }
Integer TGraphObject::GetBrushStyle() const { return PenFontBrush ? PenFontBrush->BrushStyle : -1; }
Integer TGraphObject::GetPenWidth() const { return PenFontBrush ? PenFontBrush->PenWidth : -1; }
String TGraphObject::GetFontName() const { return PenFontBrush ? PenFontBrush->FontName : String(); }
Integer TGraphObject::GetFontSize() const { return PenFontBrush ? PenFontBrush->FontSize : -1; }
Integer TGraphObject::GetFontStyle() const { return PenFontBrush ? PenFontBrush->FontStyle : -1; }

// Compares first, so setting -1 on an object without a block does not create one. Otherwise Own
// creates the block if needed, and packing drops it again if the change brought it back to
// defaults. A plain Redraw follows, without the gathering of the old area that the pen width
// setter does.
#define ARD_SIMPLE_ATTR(Setter, Field, Convert)           \
    void TGraphObject::Setter(Integer V) {                \
        V = Convert;                                      \
        if ((PenFontBrush ? PenFontBrush->Field : -1) == V) return; \
        Own().Field = V;                                  \
        PackPenFontBrush();                               \
        Redraw();                                         \
    }
ARD_SIMPLE_ATTR(SetPenColor, PenColor, V)
ARD_SIMPLE_ATTR(SetBrushColor, BrushColor, V)
ARD_SIMPLE_ATTR(SetFontColor, FontColor, V)
ARD_SIMPLE_ATTR(SetBrushStyle, BrushStyle, NoEmpty(V))
#undef ARD_SIMPLE_ATTR

void TGraphObject::InvalidateOldArea(TUpdateRegion& Old) { Old.Invalidate(GetPicture(), true); }

void TGraphObject::SetPenWidth(Integer V) {
    V = NoEmpty(V);
    if (GetPenWidth() == V) return;
    TUpdateRegion Old;
    AddToRegion(&Old);
    Own().PenWidth = V;
    // A pen wider than 1 is kept solid with style 0, so the last setting wins: width 3 on style 2
    // resets the style here, while style 2 on width 3 makes SetPenStyle reset the width to 1. Own
    // has created the block, and packing must wait until after this line.
    if (EffectivePenWidth() > 1 && EffectivePenStyle() > 0) PenFontBrush->PenStyle = 0;
    PackPenFontBrush();
    InvalidateOldArea(Old);
}

// Reading can change the object: with style 2 and width 3 both coming from the layer, it creates a
// block with style 0 and returns 0.
Integer TGraphObject::GetPenStyle() {
    if (EffectivePenWidth() > 1 && EffectivePenStyle() > 0) Own().PenStyle = 0;
    return PenFontBrush ? PenFontBrush->PenStyle : -1;
}

void TGraphObject::SetPenStyle(Integer V) {
    V = NoEmpty(V);
    if ((PenFontBrush ? PenFontBrush->PenStyle : -1) == V) return;
    TUpdateRegion Old;
    AddToRegion(&Old);
    Own().PenStyle = V;
    if (EffectivePenStyle() > 0 && EffectivePenWidth() > 1) PenFontBrush->PenWidth = 1;
    PackPenFontBrush();
    InvalidateOldArea(Old);
}

// Selectors are hidden and the old area is gathered before the change. Change gets a reference
// into the block that is valid until PackPenFontBrush may free it, so it must not keep it.
// RedrawAll repaints the dependents too, and the selectors return last.
template <class F> void TGraphObject::ChangeFontAttribute(F&& Change) {
    TVectPicture* P = GetPicture();
    if (P) P->HideSelectors();
    TUpdateRegion Old;
    AddToRegion(&Old);
    Change(Own());
    PackPenFontBrush();
    InvalidateOldArea(Old);
    RedrawAll();
    if (P) P->ShowSelectors();
}

void TGraphObject::SetFontName(const String& V) {
    if (GetFontName() == V) return;
    ChangeFontAttribute([&](TPenFontBrush& B) { B.FontName = V; });
}

void TGraphObject::SetFontSize(Integer V) {
    if (GetFontSize() == V) return;
    ChangeFontAttribute([&](TPenFontBrush& B) { B.FontSize = V; });
}

void TGraphObject::SetFontStyle(Integer V) {
    // Converting before the comparison lets an empty value match the -1 of an object without its
    // own font style, so nothing is repainted.
    V = NoEmpty(V);
    if (GetFontStyle() == V) return;
    ChangeFontAttribute([&](TPenFontBrush& B) { B.FontStyle = V; });
}
