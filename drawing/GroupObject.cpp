/*
 * Keeps a set of drawing objects acting as one. Membership rests on two links that must agree: the
 * object stands in the group's Dependents and its OwnerGroup points back, and Members() returns
 * those that meet both. Adopt makes the links and FitToMembers derives the box from the members'
 * areas. Records carry only member numbers, so a loaded group has MemberIndexes but no links until
 * these are resolved. Selecting and moving are passed on to the members, while the rectangle tests
 * look at the group's box alone.
 */
#include "drawing/GroupObject.h"

#include "drawing/DrawAttrs.h"
#include "drawing/Layer.h"
#include "drawing/MiscObjectsStrings.h"
#include "drawing/UpdateRegion.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"
#include "platform/core/StringTable.h"

#include <algorithm>

IMPLEMENT_CLASS(TGroupObject, TGraphObject)

namespace {
// Clone marks of the base: bit 1 duplicate, bit 4 cloning (paste and copy).
constexpr Cardinal sfDuplicate = 0x2, sfCloning = 0x10;

// Descends into nested groups, since a group paints nothing itself and only the objects at the
// bottom have something to redraw.
void RedrawMembers(const TGroupObject* G) {
    for (TGraphObject* M : G->Members()) {
        if (auto* Inner = dynamic_cast<TGroupObject*>(M))
            RedrawMembers(Inner);
        else
            M->Redraw();
    }
}

}  // namespace

// Objects that already have an owner are passed over, because their group stands for them. The new
// group is returned without being put on a layer.
TGraphObject* MakeGroupObjectFromSelection(TVectPicture* Picture) {
    std::vector<TGraphObject*> Sel;
    for (TGraphObject* O : Picture->Selection)
        if (!O->OwnerGroup) Sel.push_back(O);
    auto* G = new TGroupObject(Sel);
    // Tested after construction, because Adopt may still turn down every candidate that cannot be
    // copied.
    if (G->Dependents->Count() == 0) {
        delete G;
        return nullptr;
    }
    return G;
}

TGroupObject::TGroupObject() { ObjClass = okGroup; }

TGroupObject::TGroupObject(const std::vector<TGraphObject*>& Members) : TGroupObject() {
    Dependents->SetLimit(std::max<Integer>(1, Integer(Members.size())));
    Adopt(Members);
}

void TGroupObject::Adopt(const std::vector<TGraphObject*>& Members) {
    {
        TFlagScope Lift(DrawState().PaintingSuppressed, false);
        for (TGraphObject* O : Members) {
            if (!O || O == this || O->OwnerGroup || !O->CanCopy()) continue;
            O->SetPaintMode(pmNormal);
            // Nothing here adds to Dependents directly; the membership rests on this call.
            O->SetOwnerGroup(this);
        }
    }
    FitToMembers();
}

// With no area to enclose, the size becomes zero but the position stays.
void TGroupObject::FitToMembers() {
    TUpdateRegion Box;
    for (TGraphObject* M : Members()) M->AddToRegion(&Box);
    if (Box.IsEmpty()) {
        Width = Height = 0;
        return;
    }
    // The box is written as the record's coordinates and sizes, which reading limits to the range; the
    // members' areas may reach past it (pens, shelves, texts), and members at both limits span twice
    // it. So the edges stay inside the range, and a span wider than the range loses its far side.
    const auto Fit = [](Integer Lo, Integer Hi, Integer& Pos, Integer& Size) {
        Lo = std::max(Lo, -MaxRecordCoord);
        Hi = std::min(Hi, MaxRecordCoord);
        // The edge farther from zero gives way. If the limit were 100, edges -100 and 40 would
        // become -60 and 40, and edges -30 and 100 would become -30 and 70.
        if (Hi - Lo > MaxRecordCoord) {
            if (-Lo > Hi)
                Lo = Hi - MaxRecordCoord;
            else
                Hi = Lo + MaxRecordCoord;
        }
        Pos = Lo;
        Size = Hi - Lo;
    };
    Fit(Box.Left, Box.Right, X, Width);
    Fit(Box.Top, Box.Bottom, Y, Height);
}

// The list is a fresh copy, so callers may change owners or empty Dependents while walking it.
std::vector<TGraphObject*> TGroupObject::Members() const {
    std::vector<TGraphObject*> L;
    for (Integer I = 0; I < Dependents->Count(); ++I)
        if (DependentAt(I)->OwnerGroup == this) L.push_back(DependentAt(I));
    return L;
}

// ---- Records ----

void TGroupObject::LoadOwn(TObjectStream& S) {
    // Three 4-byte values: width, height and the member count.
    RequireBytes(S, 12);
    Width = ReadCoord(S);
    Height = ReadCoord(S);
    const Integer N = S.ReadInteger();
    if (N < 0) throw EObjectStream(-15, {Integer(4), Integer(0)});
    // Checked before the resize, so that a count larger than the record can hold allocates
    // nothing. The product is taken in 64 bits, as 536870912 members would already overflow 32.
    RequireBytes(S, int64_t(N) * 4);
    MemberIndexes.resize(size_t(N));
    for (Integer& M : MemberIndexes) M = S.ReadInteger();
}

void TGroupObject::StoreOwn(TObjectStream& S) {
    S.WriteInteger(Width);
    S.WriteInteger(Height);
    const std::vector<TGraphObject*> L = Members();
    S.WriteInteger(Integer(L.size()));
    for (TGraphObject* M : L) S.WriteInteger(M->Number);
}

void TGroupObject::Load(TObjectStream& S) {
    TGraphObject::Load(S);
    LoadOwn(S);
}

void TGroupObject::LoadEx(TObjectStream& S) {
    TGraphObject::LoadEx(S);
    LoadOwn(S);
}

void TGroupObject::Load16(TObjectStream& S) {
    TGraphObject::Load16(S);
    // Two 4-byte coordinates and a 2-byte value that is read only to move past it; the group gets
    // no member numbers from this format.
    RequireBytes(S, 10);
    Width = ReadCoord(S);
    Height = ReadCoord(S);
    S.ReadSmallInt();
    MemberIndexes.clear();
}

void TGroupObject::Store(TObjectStream& S) {
    TGraphObject::Store(S);
    StoreOwn(S);
}

void TGroupObject::StoreEx(TObjectStream& S) {
    TGraphObject::StoreEx(S);
    StoreOwn(S);
}

void TGroupObject::GetHint(String& S) { S = LoadStr(10383); }

// ---- Links ----

void TGroupObject::Unlink() {
    // Owners are cleared first, since Members() finds nothing once Dependents is empty. The
    // members themselves live on.
    for (TGraphObject* M : Members()) M->OwnerGroup = nullptr;
    Dependents->DeleteAll();
    TGraphObject::Unlink();
}

// Copies the members first, builds or refills the group around the copies, and only then lets the
// base copy its own part.
void TGroupObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    TDrawState& St = DrawState();
    const Cardinal Marks = StateFlags & (sfDuplicate | sfCloning);
    TVectPicture* Target = RefLayer ? RefLayer->Picture : nullptr;
    std::vector<TGraphObject*> Copies;
    for (TGraphObject* M : Members()) {
        const Cardinal Saved = M->StateFlags;
        // The member's copy must know whether it is a duplicate or a paste, so it borrows the
        // group's marks; they are taken back on both the normal and the throwing path.
        M->StateFlags |= Marks;
        TGraphObject* C = nullptr;
        try {
            M->Clone(Layers, RefLayer, C);
        } catch (...) {
            M->StateFlags = Saved;
            throw;
        }
        M->StateFlags = Saved;
        if (!C) continue;
        // A refused copy is dropped and reported through PasteRefused, and the remaining members
        // still go on.
        if ((Marks & sfCloning) && Target && !Target->CanPasteObject(C)) {
            St.PasteRefused = true;
            C->Unlink();
            delete C;
            continue;
        }
        Copies.push_back(C);
    }
    auto* G = dynamic_cast<TGroupObject*>(Dest);
    if (G) {
        // A group handed in by the caller lets go of its former members before it adopts the
        // copies.
        for (TGraphObject* M : G->Members()) M->OwnerGroup = nullptr;
        G->Dependents->DeleteAll();
        G->Adopt(Copies);
    } else {
        G = new TGroupObject(Copies);
        Dest = G;
    }
    // Kept across the base's Clone, which works on the same object and may overwrite the box.
    const Integer BoxX = G->X, BoxY = G->Y, BoxW = G->Width, BoxH = G->Height;
    TGraphObject::Clone(nullptr, nullptr, Dest);
    // The copy's box is the one of its members (the same as the source's unless members were refused).
    if (!Copies.empty()) {
        G->X = BoxX;
        G->Y = BoxY;
        G->Width = BoxW;
        G->Height = BoxH;
    } else {
        G->Width = Width;
        G->Height = Height;
    }
    // If the layer refuses the group, the caller gets a null Dest; Unlink frees the member copies
    // from the group but does not delete them.
    if (RefLayer && !G->Layer && !RefLayer->AddObject(G)) {
        G->Unlink();
        delete G;
        Dest = nullptr;
    }
}

// ---- Selection and moving ----

void TGroupObject::MarkSelected() {
    TGraphObject::MarkSelected();
    for (TGraphObject* M : Members()) M->MarkSelected();
}

void TGroupObject::Select() {
    MarkSelected();
    if (TVectPicture* P = GetPicture()) P->ClearHandles();
    RedrawMembers(this);
}

void TGroupObject::Unselect() {
    TGraphObject::Unselect();
    for (TGraphObject* M : Members()) M->Unselect();
}

void TGroupObject::MoveBy(Integer DX, Integer DY) {
    TGraphObject::MoveBy(DX, DY);
    for (TGraphObject* M : Members()) M->MoveBy(DX, DY);
}

void TGroupObject::DragBy(Integer PX, Integer PY, Integer DX, Integer DY) {
    OffsetBy(PX, PY, DX, DY);
    for (TGraphObject* M : Members()) M->DragBy(PX, PY, DX, DY);
}

// One member that refuses blocks the whole group; an empty group can be deleted.
bool TGroupObject::CanDelete() {
    for (TGraphObject* M : Members())
        if (!M->CanDelete()) return false;
    return true;
}

bool TGroupObject::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    return L <= X && X <= R && T <= Y && Y <= B && L <= X + Width && X + Width <= R && T <= Y + Height &&
           Y + Height <= B;
}

// Boxes that merely share an edge count as touching, and so does a gap between members.
bool TGroupObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    return !(X + Width < L || X > R || Y + Height < T || Y > B);
}

void TGroupObject::AddToRegion(TUpdateRegion* Region) {
    // The flag ends the walk if the links lead back to this group; the guard's destructor clears
    // it on every way out.
    if (!Region || (StateFlags & sfWalking)) return;
    StateFlags |= sfWalking;
    struct TClear {
        Cardinal& F;
        ~TClear() { F &= ~sfWalking; }
    } Clear{StateFlags};
    for (TGraphObject* M : Members()) M->AddToRegion(Region);
}

void RegisterGroupObjects() {
    RegisterMiscObjectStrings();
    RegisterStreamClass<TGroupObject>();
    MakeGroupFromSelection = MakeGroupObjectFromSelection;
}
