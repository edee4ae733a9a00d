/*
 * Keeps a catalogue block as a drawing plus three lists of reference points taken out of the
 * drawing's base layer. PrepareBlock takes the points out and RestoreReferencePoints puts them
 * back; a copy does both, so that the points travel inside the drawing. ResolveLinks makes the
 * mirrored variants as whole blocks from such copies, and AfterResolveLinks, which must follow it,
 * computes the extents of the block and its variants. Painting, distances, region updates and
 * connections then work in coordinates relative to the insertion point, which preparation has
 * moved to 0, 0.
 */
#include "Block.h"

#include "catalog/Cat.h"
#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/Geometry.h"
#include "drawing/Layer.h"
#include "drawing/Selector.h"
#include "drawing/TextObjects.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/Reflection.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// [x]: to the nearest integer, halves to the even one.
Integer RoundEven(double X) { return Integer(std::nearbyint(X)); }

// A text's box is measured whenever the text is painted, in the fonts of this system, and so differs
// from the box a record written elsewhere holds. When an edited copy goes back into its block, a text the
// edit left as it was keeps the box of the block's record: a cancelled edit, or one that changed other
// objects, does not rewrite it.
class TRecordedTextBoxes {
public:
    explicit TRecordedTextBoxes(TVectPicture* Picture) {
        if (!Picture) return;
        for (TLayer* L : Picture->Layers) {
            FLayers.emplace_back();
            for (Integer I = 0; I < L->Objects->Count(); ++I) {
                auto* T = dynamic_cast<TTextObject0*>(L->Objects->Obj(I));
                // An object that is not a text still gets an empty entry, so that an entry's index
                // stays the object's index in its layer.
                FLayers.back().push_back(T ? TBox{true, T->dX, T->dY, T->AlignOffset, T->LongLine, Record(T)} : TBox{});
            }
        }
    }
    // Gives each text of Picture that is, but for its box, the text at its place before its recorded box.
    void KeepIn(TVectPicture* Picture) const {
        if (!Picture) return;
        for (size_t N = 0; N < Picture->Layers.size() && N < FLayers.size(); ++N) {
            TLayer* L = Picture->Layers[N];
            for (Integer I = 0; I < L->Objects->Count() && size_t(I) < FLayers[N].size(); ++I) {
                auto* T = dynamic_cast<TTextObject0*>(L->Objects->Obj(I));
                const TBox& Old = FLayers[N][size_t(I)];
                if (!T || !Old.Text) continue;
                const TBox Measured{true, T->dX, T->dY, T->AlignOffset, T->LongLine, {}};
                // The old box is put in on trial and the whole records are compared. A text
                // recorded with dX 120 and now measured at 118 keeps 120 if nothing else differs;
                // if its wording was edited, the bytes differ and 118 comes back.
                Put(T, Old);
                if (Record(T) != Old.Bytes) Put(T, Measured);
            }
        }
    }

private:
    struct TBox {
        bool Text = false;
        Integer DX = 0, DY = 0, AlignOffset = 0;
        bool LongLine = false;
        QByteArray Bytes;
    };
    static void Put(TTextObject0* T, const TBox& B) {
        T->dX = B.DX;
        T->dY = B.DY;
        T->AlignOffset = B.AlignOffset;
        T->LongLine = B.LongLine;
    }
    // The text's record but for its number, which the drawing's store gives it.
    static QByteArray Record(TTextObject0* T) {
        TObjectStream S;
        const Integer Number = T->Number;
        T->Number = 0;
        T->Store(S);
        T->Number = Number;
        auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
        return M ? M->Bytes() : QByteArray();
    }
    // One inner list per layer, in layer order. KeepIn pairs layers and objects by position alone
    // and stops at the shorter side, so objects added at the end are left as they are.
    std::vector<std::vector<TBox>> FLayers;
};

// A text's box is measured whenever it is painted, in the font of that paint's scale. A block drawn as a
// catalogue's preview or as an object of a drawing keeps the boxes its record holds: the catalogue's block
// is not changed by being shown (a cancelled edit rewrote every text block the list had painted).
class TKeptTextBoxes {
public:
    // The picture must not be null here. The entries point straight at the texts, so no text may
    // be freed while this object lives.
    explicit TKeptTextBoxes(TVectPicture* Picture) {
        for (TLayer* L : Picture->Layers)
            for (Integer I = 0; I < L->Objects->Count(); ++I)
                if (auto* T = dynamic_cast<TTextObject0*>(L->Objects->Obj(I))) FBoxes.push_back({T, T->dX, T->dY, T->AlignOffset, T->LongLine});
    }
    // Restoring in the destructor also covers a paint that ends with an exception.
    ~TKeptTextBoxes() {
        for (const TBox& B : FBoxes) {
            B.Text->dX = B.DX;
            B.Text->dY = B.DY;
            B.Text->AlignOffset = B.AlignOffset;
            B.Text->LongLine = B.LongLine;
        }
    }
    TKeptTextBoxes(const TKeptTextBoxes&) = delete;
    TKeptTextBoxes& operator=(const TKeptTextBoxes&) = delete;

private:
    struct TBox {
        TTextObject0* Text;
        Integer DX, DY, AlignOffset;
        bool LongLine;
    };
    std::vector<TBox> FBoxes;
};

// A drawing's copy takes its layers and objects only; a block's drawing also keeps the rest of what its
// record holds: the reserved values, the zero position, the connector and group layers' attributes and
// every layer's order. The catalogue edits a copy of a block and takes it back when its dialog closes,
// also after "Anuluj": a copy that lost them rewrote the block (15 bytes of each).
void CopyDrawingRecord(TVectPicture* From, TVectPicture* To) {
    To->Reserved1 = From->Reserved1;
    To->Reserved2 = From->Reserved2;
    To->Reserved3 = From->Reserved3;
    To->ZeroPosX = From->ZeroPosX;
    To->ZeroPosY = From->ZeroPosY;
    const auto Attributes = [](TLayer* Source, TLayer* Target) {
        // The attributes alone: the target stays a layer of its drawing.
        TStreamableObject* D = Target;
        // The qualified call runs the TCustomLayer copy whatever TLayer overrides. D exists
        // because CopyTo takes a reference to a base pointer, which a TLayer* cannot bind to.
        Source->TCustomLayer::CopyTo(D);
        Target->Order = Source->Order;
    };
    Attributes(From->ConnectorLayer, To->ConnectorLayer);
    Attributes(From->GroupLayer, To->GroupLayer);
    // Layers are paired by name, since the copy's list need not have the same order. The first
    // layer of that name takes the value; one without a partner keeps its own.
    for (TLayer* L : From->Layers)
        for (TLayer* T : To->Layers)
            if (T->GetName() == L->GetName()) {
                T->Order = L->Order;
                break;
            }
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TBlockPoints

IMPLEMENT_CLASS(TBlockPoints, TCustomSortedCollection)

TBlockPoints::TBlockPoints(bool ByOrder, Byte MinKind, Byte MaxKind)
    : TCustomSortedCollection(2), FByOrder(ByOrder), FMinKind(MinKind), FMaxKind(MaxKind) {
    SetSorted(ByOrder);
}

// The points are freed here because a virtual call made from a base destructor would no longer
// reach this class's FreeItem.
TBlockPoints::~TBlockPoints() { FreeAll(); }

TRelativeInsertionPointObject* TBlockPoints::Point(Integer I) const {
    // Gives null for an entry of another class, so callers test the result before using it.
    return dynamic_cast<TRelativeInsertionPointObject*>(Obj(I));
}

Integer TBlockPoints::Compare(void* Key1, void* Key2) {
    auto* A = dynamic_cast<TRelativeInsertionPointObject*>(static_cast<TObject*>(Key1));
    auto* B = dynamic_cast<TRelativeInsertionPointObject*>(static_cast<TObject*>(Key2));
    // An item that is not a relative insertion point sorts as if its Order were EmptyInt. The
    // orders are compared and not subtracted, so that extreme values cannot overflow: 3 against 7
    // gives -1, equal orders give 0.
    const Integer OA = A ? A->Order : EmptyInt, OB = B ? B->Order : EmptyInt;
    return OA < OB ? -1 : OA > OB ? 1 : 0;
}

TObject* TBlockPoints::ReadItem(TObjectStream& S) {
    TObject* Item = inherited::ReadItem(S);
    auto* G = dynamic_cast<TGraphObject*>(Item);
    if (!Item || (G && G->ObjClass >= FMinKind && G->ObjClass <= FMaxKind)) return Item;
    // Only reference points of the list's kinds belong here; another class would be taken for one.
    const String Name = Item->ClassName();
    // The class name was read first because the exception needs it after the item is gone.
    delete Item;
    throw EObjectStream(-12, {Name, "TInsertionPointObject"});
}

void TBlockPoints::FreeItem(TObject* Item) {
    // The layer is cleared first, so that nothing run while the point is being freed can reach a
    // layer through it.
    if (auto* G = dynamic_cast<TGraphObject*>(Item)) G->Layer = nullptr;
    FreeObject(Item);
}

// ---------------------------------------------------------------------------------------------------------
// TBlock

BEGIN_CLASS(TBlock, TSDPCatItem)
    PROPERTY("DXFDWGName", &TBlock::GetDXFDWGName, &TBlock::SetDXFDWGName)
    PROPERTY("DrawByLayer", &TBlock::DrawByLayer, &TBlock::SetDrawByLayer)
    PROPERTY("System", &TBlock::System, &TBlock::SetSystem)
    PROPERTY("PrecDistCalc", &TBlock::PrecDistCalc, &TBlock::SetPrecDistCalc)
    PROPERTY("HasMirrorV", &TBlock::HasMirrorV, &TBlock::SetHasMirrorV)
    PROPERTY("HasMirrorH", &TBlock::HasMirrorH, &TBlock::SetHasMirrorH)
    PROPERTY("SmoothRotation", &TBlock::SmoothRotation, &TBlock::SetSmoothRotation)
    PROPERTY("DrawGrayed", &TBlock::DrawGrayed, &TBlock::SetDrawGrayed)
    PROPERTY("ForDiagram", &TBlock::ForDiagram, &TBlock::SetForDiagram)
    PROPERTY("ForPlan", &TBlock::ForPlan, &TBlock::SetForPlan)
    PROPERTY("DefaulLayerId", &TBlock::DefaulLayerId, &TBlock::DefaulLayerId)
END_CLASS

TBlock::TBlock(Byte APictureKind) : PictureKind(APictureKind) {
    RelativePoints = new TBlockPoints(true, okRelativeInsertionPoint, okRelativeInsertionPoint);
    ConnectionPoints = new TBlockPoints(true, okConnectionPoint, okConnectionPoint);
    // The control points are the one list that is not sorted by Order; it takes the whole range of
    // kinds from the mirror points to the rotate point.
    ControlPoints = new TBlockPoints(false, okMirrorHPoint, okRotatePoint);
    CreatePicture();
}

TBlock::~TBlock() {
    // The variants point back here through ParentBlock, so they go while this block is still
    // whole.
    FreeVariants();
    if (Picture) Picture->DeselectAll();
    delete Picture;
    delete RelativePoints;
    delete ConnectionPoints;
    delete ControlPoints;
}

void TBlock::CreatePicture() {
    delete Picture;
    // Cleared before the allocation: if the new drawing cannot be made, no pointer to the freed
    // one is left to be deleted again.
    Picture = nullptr;
    Picture = new TVectPicture();
}

void TBlock::LoadPicture(TObjectStream& S) {
    // The new drawing is read before the old one is freed, so a failed read leaves the block with
    // the drawing it had.
    TVectPicture* P = TVectPicture::Load(S);
    delete Picture;
    Picture = P;
}

// A variant answers with its parent's name, so a rename of the parent needs no update of the
// variants.
String TBlock::GetDXFDWGName() const { return ParentBlock ? ParentBlock->GetDXFDWGName() : FDXFDWGName; }

void TBlock::FreeVariants() {
    delete VMirrorVariant;
    delete HMirrorVariant;
    delete BothMirrorVariant;
    // The pointers are cleared so that the method can run again and GetMirrorVariant falls back to
    // the block itself.
    VMirrorVariant = HMirrorVariant = BothMirrorVariant = nullptr;
}

// ---- stream ----

void TBlock::Load(TObjectStream& S) {
    // The version decides where the picture kind stands: in the low byte of the type word at -2,
    // in a byte right after the type at -1, and after the producer from 0 on. Store writes the
    // last layout, so a change there has to be matched here.
    const Integer Version = S.VersionIndex();
    SetRawTyp(Word(S.ReadSmallInt()));
    if (Version == -2) {
        // A type word of 0x0103 gives kind 3; one of 0x01FF gives 255, which is turned into 0.
        PictureKind = Byte(RawTyp() & 0xFF);
        if (PictureKind == 255) PictureKind = 0;
    }
    if (Version == 0 || Version > 0) SetFlags(LongWord(S.ReadInteger()));
    else SetFlags(0);
    if (Version == -1) PictureKind = S.ReadByte();
    ReadSymbols(S);
    FDescription = S.ReadString();
    if (Version >= 0) {
        FProducer = S.ReadString();
        PictureKind = S.ReadByte();
    }
    Reserved1 = S.ReadInteger();
    Reserved2 = S.ReadInteger();
    BlockFlags = LongWord(S.ReadInteger());
    Extents.Left = S.ReadInteger();
    Extents.Top = S.ReadInteger();
    Extents.Right = S.ReadInteger();
    Extents.Bottom = S.ReadInteger();
    // The record holds no paint extents. They start equal to the plain ones until ComputeExtents
    // widens them for the marked points.
    PaintExtents = Extents;
    DefaulLayerId = S.ReadInteger();
    LoadPicture(S);
    // The lists are emptied first, so that loading into a block already in use does not mix old
    // points with new ones.
    RelativePoints->FreeAll();
    ConnectionPoints->FreeAll();
    ControlPoints->FreeAll();
    RelativePoints->Load(S);
    ConnectionPoints->Load(S);
    // The qualified call reads the plain collection's format and passes over the sorted
    // collection's. Store writes this list in the same way; the two have to change together.
    static_cast<TObjectCollection*>(ControlPoints)->TObjectCollection::Load(S);
    SetVisible(true);
    Picture->ResolveAfterLoad();
    RelativePoints->SetDuplicates(true);
    ConnectionPoints->SetDuplicates(true);
}

void TBlock::Store(TObjectStream& S) {
    S.WriteSmallInt(SmallInt(RawTyp()));
    S.WriteInteger(Integer(Flags()));
    S.WriteString(SymbolsToWrite());
    S.WriteString(FDescription);
    S.WriteString(FProducer);
    S.WriteByte(PictureKind);
    S.WriteInteger(Reserved1);
    S.WriteInteger(Reserved2);
    S.WriteInteger(Integer(BlockFlags));
    S.WriteInteger(Extents.Left);
    S.WriteInteger(Extents.Top);
    S.WriteInteger(Extents.Right);
    S.WriteInteger(Extents.Bottom);
    S.WriteInteger(DefaulLayerId);
    // The counter is shared by the whole process, so it is reset here to keep an earlier store
    // from influencing this one.
    DrawState().ObjectCounter = 0;
    // Storing changes the live drawing as well as the record: both limits are 32000 afterwards.
    Picture->SetXLimit(32000);
    Picture->SetYLimit(32000);
    Picture->StoreCompact(S);
    RelativePoints->Store(S);
    ConnectionPoints->Store(S);
    static_cast<TObjectCollection*>(ControlPoints)->TObjectCollection::Store(S);
}

void TBlock::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TBlock> D(Dest);
    TBlock* Target = D.operator->();
    auto* Self = const_cast<TBlock*>(this);
    // The boxes must be recorded before MakeVariantCopy, which deletes the target's drawing and
    // puts a new one in its place. The cast above is needed because copying moves this block's
    // points into its drawing and out again.
    const TRecordedTextBoxes Recorded(Target->Picture);
    Self->MakeVariantCopy(Target);
    Recorded.KeepIn(Target->Picture);
    // The catalogue item's flags (predefined, visible ...) too: the catalogue edits a copy and copies
    // it back, so a flag the copy lacked would show wrong and its change be lost.
    Target->SetFlags(Flags());
    // The copy builds mirrored variants of its own against the same catalogue; it does not share
    // this block's.
    Target->ResolveLinks(Owner());
    Target->AfterResolveLinks();
    D.Commit();
}

// ---- catalogue item ----

void TBlock::CatItemRenamed(const String& OldSymbol, TCatItem* Item) {
    inherited::CatItemRenamed(OldSymbol, Item);
    if (!Picture || !Item) return;
    for (TLayer* L : Picture->Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            if (O->ObjClass != okBlockObject) continue;
            // A block object refers to its block by the symbol's text, so a reference left with
            // the old text would no longer match the renamed item.
            if (auto* B = dynamic_cast<IBlockSymbol*>(O); B && B->BlockSymbolText() == OldSymbol)
                B->SetBlockSymbolText(Item->GetSymbol());
        }
}

void TBlock::ResolveLinks(TCustomCat* Cat) {
    // Any block resolved here starts as an unmirrored one; MakeMirrorVariant sets a variant's kind
    // after this call.
    VariantKind = 0;
    inherited::ResolveLinks(Cat);
    FreeVariants();
    // Kind 1 is mirrored top to bottom, 2 left to right and 3 both ways. The third is made by
    // flipping the first once more, so it exists only when both mirror flags are set.
    if (HasMirrorV()) VMirrorVariant = MakeMirrorVariant(this, true, 2, Cat);
    if (HasMirrorH()) {
        HMirrorVariant = MakeMirrorVariant(this, false, 1, Cat);
        if (HasMirrorV()) BothMirrorVariant = MakeMirrorVariant(HMirrorVariant, true, 3, Cat);
    }
}

TBlock* TBlock::MakeMirrorVariant(TBlock* Source, bool AboutY, Byte Kind, TCustomCat* Cat) {
    TBlock* V = nullptr;
    try {
        // V is passed by reference and filled as soon as the block is made, so the handler below
        // can free a half-built variant.
        Source->MakeVariantCopy(V);
        V->ParentBlock = this;
        // Both flags are cleared before ResolveLinks runs on the variant; otherwise it would make
        // variants of its own without end.
        V->SetHasMirrorV(false);
        V->SetHasMirrorH(false);
        // The points go back into the drawing so that the flip mirrors them with everything else.
        // PrepareBlock then takes them out again at their mirrored places.
        V->RestoreReferencePoints();
        if (AboutY) V->Picture->FlipHorizontal();
        else V->Picture->FlipVertical();
        V->PrepareBlock();
        V->ResolveLinks(Cat);
        // Set last, because ResolveLinks resets it to 0.
        V->VariantKind = Kind;
    } catch (...) {
        delete V;
        throw;
    }
    return V;
}

void TBlock::ComputeExtents() {
    Extents = Picture->GetExtents(false);
    // The paint extents also make room for the crosses drawn at marked points during a move. With
    // Extents.Right at 40, a marked point at X 50 gives PaintExtents.Right 54, while Extents stays
    // at 40 for hit tests and selection.
    PaintExtents = Extents;
    for (Integer I = 0; I < RelativePoints->Count(); ++I) {
        TRelativeInsertionPointObject* P = RelativePoints->Point(I);
        if (!P || !(P->Options & PointOption::PaintWhileMoving)) continue;
        PaintExtents.Left = std::min(PaintExtents.Left, P->X - 4);
        PaintExtents.Top = std::min(PaintExtents.Top, P->Y - 4);
        PaintExtents.Right = std::max(PaintExtents.Right, P->X + 4);
        PaintExtents.Bottom = std::max(PaintExtents.Bottom, P->Y + 4);
    }
}

void TBlock::AfterResolveLinks() {
    inherited::AfterResolveLinks();
    ComputeExtents();
    Picture->BlockCatalogue = Owner();
    Picture->RelinkBlocks();
    Picture->NameStr = GetSymbol();
    // Variants the block does not have are null and skipped. The others take this block's symbol
    // as their drawing's name.
    for (TBlock* V : {VMirrorVariant, HMirrorVariant, BothMirrorVariant}) {
        if (!V) continue;
        V->ComputeExtents();
        V->Picture->RelinkBlocks();
        V->Picture->NameStr = GetSymbol();
    }
}

// ---- preparation and variants ----

TGraphObject* TBlock::TakePoint(TLayer* Base, TGraphObject* O) {
    // Whether the layer let go is read from the object: once removed, it has no Layer. A null
    // result means that the object stayed and still belongs to the layer, so the caller must not
    // free it.
    Base->RemoveIfDeletable(O);
    return O->Layer ? nullptr : O;
}

void TBlock::PrepareBlock() {
    // Ends the system edit on every way out, also after an exception. Both flags become false
    // whatever they were before, and the picture must not be replaced while this guard lives.
    struct TBack {
        TVectPicture* P;
        ~TBack() {
            P->SystemEdit = false;
            P->Updating = false;
        }
    } Back{Picture};
    Picture->SystemEdit = true;
    Picture->Updating = true;
    if (PictureKind == 0) Picture->RemoveEmptyLayers();
    // Points still in the lists are freed here. A caller that wants to keep them first returns
    // them to the drawing with RestoreReferencePoints.
    RelativePoints->FreeAll();
    ConnectionPoints->FreeAll();
    ControlPoints->FreeAll();
    if (TLayer* Base = Picture->FindLayerById(0)) {
        // A frozen base layer would keep the points (nothing may leave a frozen layer): it is thawed
        // for the preparation.
        struct TThaw {
            TLayer* L;
            bool Was;
            ~TThaw() { L->SetFrozen(Was); }
        } Thaw{Base, Base->Frozen()};
        Base->SetFrozen(false);
        if (TGraphObject* Ins = Base->FindByObjClass(okInsertionPoint)) {
            const Integer DX = Ins->X, DY = Ins->Y;
            // Makes the insertion point the origin: with it at 100, 40, an object at 130, 50 moves
            // to 30, 10. This comes before the points are collected, so that they shift along with
            // the drawing.
            if (DX != 0 || DY != 0) Picture->OffsetObjects(-DX, -DY);
            if (TakePoint(Base, Ins)) FreeObject(Ins);
        }
        // The index advances only past objects that stay; after a removal the next object has
        // moved into the same place.
        for (Integer I = 0; I < Base->Objects->Count();) {
            TGraphObject* O = Base->Objects->Obj(I);
            TBlockPoints* To = O->ObjClass == okConnectionPoint           ? ConnectionPoints
                               : O->ObjClass == okRelativeInsertionPoint ? RelativePoints
                               : (O->ObjClass >= okMirrorHPoint && O->ObjClass <= okRotatePoint) ? ControlPoints
                                                                                                 : nullptr;
            // A point that cannot leave stays, and the scan goes on past it.
            if (!To || !TakePoint(Base, O)) {
                ++I;
                continue;
            }
            // A refused point belongs neither to the layer nor to a list by now, so it is freed.
            if (To->Insert(O) < 0) FreeObject(O);
        }
    }
    // Repeated because taking the points out may have left the base layer empty.
    if (PictureKind == 0) Picture->RemoveEmptyLayers();
}

void TBlock::RestoreReferencePoints() {
    // PrepareBlock may have removed the base layer when it held nothing but points, so it is made
    // again if needed.
    Picture->CreateBaseLayer();
    TLayer* Base = Picture->FindLayerById(0);
    if (!Base) return;
    // The new insertion point belongs at 0, 0 because PrepareBlock shifted the drawing by the old
    // one's position.
    if (!Base->FindByObjClass(okInsertionPoint)) Base->AddObject(new TInsertionPointObject(0, 0));
    for (TBlockPoints* C : {RelativePoints, ConnectionPoints, ControlPoints}) {
        // Refused points are moved to the front of the list and the rest is cut off. If only the
        // second of three is refused, it goes to index 0 and the count becomes 1; the other two
        // are the layer's now.
        Integer Kept = 0;
        for (Integer I = 0; I < C->Count(); ++I) {
            auto* O = C->Obj(I);
            O->Layer = nullptr;
            if (!Base->AddObject(O)) C->AtPut(Kept++, O);  // refused: stays with the block
        }
        C->SetCount(Kept);
    }
}

void TBlock::MakeVariantCopy(TBlock*& Target) {
    // A null Target gets a new block; a given one is reused and its drawing replaced.
    if (!Target) Target = new TBlock(PictureKind);
    Target->SetSymbol(GetSymbol());
    Target->SetDescription(GetDescription());
    Target->VariantKind = VariantKind;
    Target->SetRawTyp(RawTyp());
    Target->PictureKind = PictureKind;
    Target->Reserved1 = Reserved1;
    Target->Reserved2 = Reserved2;
    Target->BlockFlags = BlockFlags;
    Target->Extents = Extents;
    Target->DefaulLayerId = DefaulLayerId;
    if (Picture) {
        Picture->DeselectAll();
        // The points have to be in the drawing before it is copied, or the copy would come out
        // without them.
        RestoreReferencePoints();
        delete Target->Picture;
        Target->Picture = nullptr;
        TVectPicture* Copy = nullptr;
        Picture->CopyTo(Copy);
        CopyDrawingRecord(Picture, Copy);
        Target->Picture = Copy;
        // Ending a move of every copied object together restores the links between the copies.
        std::vector<TLayer*> All = Copy->Layers;
        // The group layer is appended so that its objects take part in restoring the links too.
        All.push_back(Copy->GroupLayer);
        for (TLayer* L : All)
            for (Integer I = 0; I < L->Objects->Count(); ++I) {
                TGraphObject* O = L->Objects->Obj(I);
                // The search keeps an object from entering the selection twice.
                if (std::find(Copy->Selection.begin(), Copy->Selection.end(), O) == Copy->Selection.end())
                    Copy->Selection.push_back(O);
                O->PaintMode = pmSelected;
                O->StateFlags |= 0x20;
                O->EndMove();
            }
        Copy->EndMove();
        Copy->DeselectAll();
    }
    // Both blocks are prepared: the target takes its points out of the copied drawing, and this
    // one takes back those it lent. Without the second call this block's own lists would stay
    // short of them.
    Target->PrepareBlock();
    PrepareBlock();
}

TBlock* TBlock::GetMirrorVariant(bool MirrorV, bool MirrorH) {
    // The result is never null. A mirroring the block has no variant for gives the block
    // unmirrored: asking for both directions when only one is enabled returns this block, not the
    // single mirror.
    TBlock* V = MirrorV && MirrorH ? BothMirrorVariant : MirrorV ? VMirrorVariant : MirrorH ? HMirrorVariant : this;
    return V ? V : this;
}

// ---- painting ----

void TBlock::MarkPoint(HDC Dc, Integer X, Integer Y, Integer Half) {
    // LineTo leaves out its end point: with X 100 and Half 4 the horizontal arm starts at 96 and
    // stops just before 104.
    MoveToEx(Dc, X - Half, Y, nullptr);
    LineTo(Dc, X + Half, Y);
    MoveToEx(Dc, X, Y - Half, nullptr);
    LineTo(Dc, X, Y + Half);
}

void TBlock::Draw(HDC Dc, Integer X, Integer Y, double Scale, Byte PaintMode, bool MarkPoints) {
    // A block whose drawing contains itself would paint without end. The nested call finds Drawing
    // set and returns without painting.
    if (Drawing || !Picture) return;
    TFlagScope Guard(Drawing, true);
    TKeptTextBoxes Kept(Picture);
    if (DrawByLayer()) Picture->PaintAtByLayer(Dc, Scale, X, Y, PaintMode);
    else Picture->PaintAt(Dc, Scale, X, Y, PaintMode);
    if (!MarkPoints || PaintMode != pmMoving) return;
    for (Integer I = 0; I < RelativePoints->Count(); ++I)
        if (TRelativeInsertionPointObject* P = RelativePoints->Point(I); P && (P->Options & PointOption::PaintWhileMoving))
            MarkPoint(Dc, X + P->X, Y + P->Y, 4);
}

void TBlock::DrawTransformed(HDC Dc, Integer X, Integer Y, double Scale, double Cos, double Sin, double,
                             Byte PaintMode, bool MarkPoints) {
    if (Drawing || !Picture) return;
    TFlagScope Guard(Drawing, true);
    TKeptTextBoxes Kept(Picture);
    if (DrawByLayer()) Picture->PaintTransformedByLayer(Dc, Scale, X, Y, Cos, Sin, PaintMode);
    else Picture->PaintTransformed(Dc, Scale, X, Y, Cos, Sin, PaintMode);
    if (!MarkPoints || PaintMode != pmMoving) return;
    // The marks turn anticlockwise on a screen with Y down: at a quarter turn (Cos 0, Sin 1) a
    // point at 10, 0 lands at X, Y - 10.
    for (Integer I = 0; I < RelativePoints->Count(); ++I)
        if (TRelativeInsertionPointObject* P = RelativePoints->Point(I); P && (P->Options & PointOption::PaintWhileMoving))
            MarkPoint(Dc, X + RoundEven(P->X * Cos + P->Y * Sin), Y + RoundEven(P->Y * Cos - P->X * Sin), 6);
}

void TBlock::DrawAtAngle(HDC Dc, Integer X, Integer Y, double Scale, double Angle, Byte PaintMode) {
    if (Drawing) return;
    DrawTransformed(Dc, X, Y, Scale, std::cos(Angle), std::sin(Angle), Angle, PaintMode, false);
}

double TBlock::FitScale(const TRect& E, const TRect& Rect, Integer MarginPercent) {
    const double W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
    // The result is in drawing units per pixel, and the tighter direction decides. Extents of 400
    // x 100 in a rectangle of 200 x 100 with a margin of 10 give max(2, 1) * 1.1 = 2.2. The lower
    // bound of 0.2 keeps a tiny block from growing beyond five pixels per unit. Rect must have a
    // width and height other than zero.
    double S = std::max((E.Right - E.Left) / W, (E.Bottom - E.Top) / H) * (100.0 + MarginPercent) / 100.0;
    return S < 0.2 ? 0.2 : S;
}

void TBlock::DrawInRect(HDC Dc, const TRect& Rect, Integer MarginPercent) {
    const int Saved = SaveDC(Dc);
    struct TRestore {
        HDC Dc;
        int Saved;
        ~TRestore() { RestoreDC(Dc, Saved); }
    } Restore{Dc, Saved};
    const Integer W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
    if (!Picture || W <= 1 || H <= 1) return;
    Picture->DeselectAll();
    const TRect E = Picture->GetExtents(false);
    const double S = FitScale(E, Rect, MarginPercent);
    TPoint O{};
    // The window origin is read before it is reset, because the viewport origin below has to make
    // up for it.
    GetWindowOrgEx(Dc, &O);
    SetWindowOrgEx(Dc, 0, 0, nullptr);
    // Centres the extents in the rectangle. With W 200, S 2, extents from -100 to 300 and
    // Rect.Left - O.X = 10, the origin is 100 - 100 + 10 + 50 = 60, so the left edge falls at 60 -
    // 50 = 10.
    SetViewportOrgEx(Dc, RoundEven(W / 2.0 - (E.Right - E.Left) / (2 * S) + (Rect.Left - O.X) - E.Left / S),
                     RoundEven(H / 2.0 - (E.Bottom - E.Top) / (2 * S) + (Rect.Top - O.Y) - E.Top / S), nullptr);
    SetMapMode(Dc, MM_ISOTROPIC);
    // In MM_ISOTROPIC the window extent has to be set before the viewport extent. W * S units over
    // W pixels give the scale S.
    SetWindowExtEx(Dc, RoundEven(W * S), RoundEven(H * S), nullptr);
    SetViewportExtEx(Dc, W, H, nullptr);
    TDrawState& St = DrawState();
    TGlobalDrawConfig* C = GlobalDrawConfig();
    // The clip box, paint context and text limit are shared by all drawing code, so they are put
    // back on every way out. The configuration may be null.
    struct TBack {
        TDrawState& St;
        TRect Clip;
        HDC PaintDC;
        TGlobalDrawConfig* C;
        Integer MinText;
        ~TBack() {
            St.ClipBox = Clip;
            St.PaintDC = PaintDC;
            if (C) C->MinScreenTextHeigh = MinText;
        }
    } Back{St, St.ClipBox, St.PaintDC, C, C ? C->MinScreenTextHeigh : 0};
    St.ClipBox = TRect{-32000, -32000, 32000, 32000};
    // The field is set directly, since the setter is not wanted for a value that lasts for one
    // paint.
    if (C) C->MinScreenTextHeigh = 0;
    TKeptTextBoxes Kept(Picture);
    Picture->Paint(Dc, S);
}

// ---- geometry ----

Integer TBlock::DistanceTo(Integer PX, Integer PY, Integer X, Integer Y) {
    Integer D = DistanceToRect(PX, PY, X + Extents.Left, Y + Extents.Top, X + Extents.Right, Y + Extents.Bottom);
    TGlobalDrawConfig* C = GlobalDrawConfig();
    // The rectangle's distance is the cheap first test. With IgnoreDistance 20, a block 35 away
    // returns 35 without its objects being measured; only a nearer one with PrecDistCalc goes on
    // to the exact distance, which may be larger.
    if (!PrecDistCalc() || !C || D >= C->IgnoreDistance) return D;
    D = Picture->MinDistance(PX - X, PY - Y);
    for (Integer I = 0; I < ConnectionPoints->Count(); ++I) {
        TRelativeInsertionPointObject* P = ConnectionPoints->Point(I);
        if (P && (P->Options & PointOption::MeasureDistance))
            D = std::min(D, PointDistance(PX - X, PY - Y, P->X, P->Y));
    }
    return D;
}

Integer TBlock::DistanceToRotated(Integer PX, Integer PY, Integer X, Integer Y, double Cos, double Sin) {
    const double DX = PX - X, DY = PY - Y;
    // The point is turned back instead of the block being turned. At a quarter turn an offset of
    // 0, -10 becomes 10, 0, and the upright test then applies with the block at the origin.
    return DistanceTo(RoundEven(DX * Cos - DY * Sin), RoundEven(DX * Sin + DY * Cos), 0, 0);
}

TBlock::TCorners TBlock::TurnedCorners(const TRect& E, Integer X, Integer Y, double Cos, double Sin) {
    // The corners go round the box, so neighbours share an edge and entries two apart are
    // opposite; the callers rely on this order.
    const TPoint Own[4] = {{E.Left, E.Top}, {E.Right, E.Top}, {E.Right, E.Bottom}, {E.Left, E.Bottom}};
    TCorners C;
    for (int I = 0; I < 4; ++I)
        C.P[I] = TPoint{X + RoundEven(Own[I].X * Cos + Own[I].Y * Sin), Y + RoundEven(Own[I].Y * Cos - Own[I].X * Sin)};
    return C;
}

namespace {
// The borders count as inside.
bool Within(Integer X, Integer Y, const TRect& R) { return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom; }
}  // namespace

bool TBlock::InsideRect(Integer X, Integer Y, const TRect& R) const {
    return Within(X + Extents.Left, Y + Extents.Top, R) && Within(X + Extents.Right, Y + Extents.Bottom, R);
}

bool TBlock::InsideRectRotated(Integer X, Integer Y, double Cos, double Sin, const TRect& R) const {
    const TCorners C = TurnedCorners(Extents, X, Y, Cos, Sin);
    // All four corners are tested because, once turned, two opposite ones no longer bound the
    // block.
    return std::all_of(std::begin(C.P), std::end(C.P), [&](const TPoint& P) { return Within(P.X, P.Y, R); });
}

bool TBlock::TouchesRect(Integer X, Integer Y, const TRect& R) const {
    return BoxTouchesRect(X + Extents.Left, Y + Extents.Top, X + Extents.Right, Y + Extents.Bottom, R.Left, R.Top,
                          R.Right, R.Bottom);
}

bool TBlock::TouchesRectRotated(Integer X, Integer Y, double Cos, double Sin, const TRect& R) const {
    const TCorners C = TurnedCorners(Extents, X, Y, Cos, Sin);
    // Starts inside out, so that the first corner sets all four sides.
    TRect B{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const TPoint& P : C.P) {
        B.Left = std::min(B.Left, P.X);
        B.Top = std::min(B.Top, P.Y);
        B.Right = std::max(B.Right, P.X);
        B.Bottom = std::max(B.Bottom, P.Y);
    }
    // The cheap cases are settled on the bounding box first; the edges are tested only when box
    // and rectangle partly overlap.
    if (Within(B.Left, B.Top, R) && Within(B.Right, B.Bottom, R)) return true;
    if (Within(R.Left, R.Top, B) && Within(R.Right, R.Bottom, B)) return true;
    if (!BoxOverlapsRect(B.Left, B.Top, B.Right, B.Bottom, R.Left, R.Top, R.Right, R.Bottom)) return false;
    for (int I = 0; I < 4; ++I) {
        const TPoint& A = C.P[I];
        // The remainder closes the outline: after corner 3 comes corner 0.
        const TPoint& N = C.P[(I + 1) % 4];
        if (SegmentCrossesRect(A.X, A.Y, N.X - A.X, N.Y - A.Y, R)) return true;
    }
    return false;
}

void TBlock::AddToRegion(TUpdateRegion* Region, Integer X, Integer Y, bool Moving) const {
    // A moving block is painted with its marks, so it needs the wider extents to have them
    // repainted.
    const TRect& E = Moving ? PaintExtents : Extents;
    Region->AddRect(X + E.Left, Y + E.Top, X + E.Right, Y + E.Bottom);
}

// Y comes after Cos and Sin here, unlike in the other rotated methods. A call in the usual order
// would still compile, because the numbers convert silently.
void TBlock::AddToRegionRotated(TUpdateRegion* Region, Integer X, double Cos, double Sin, Integer Y, bool Moving) const {
    const TCorners C = TurnedCorners(Moving ? PaintExtents : Extents, X, Y, Cos, Sin);
    for (int I = 0; I < 2; ++I) {
        const TPoint& A = C.P[I];
        const TPoint& B = C.P[I + 2];
        Region->AddRect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
    }
}

void TBlock::AddToRegionAtAngle(TUpdateRegion* Region, Integer X, Integer Y, double Angle, bool Moving) const {
    AddToRegionRotated(Region, X, std::cos(Angle), std::sin(Angle), Y, Moving);
}

TConnectionPointObject* TBlock::FindConnectionPoint(TGraphObject*, TGraphObject* Target, TPoint& P, Integer Group,
                                                    double Cos, double Sin) {
    // P is an offset from the block's place in the turned position; it is turned back into the
    // block's own coordinates, in which the points are kept.
    const Integer U = Sin == 0 && Cos == 1 ? P.X : RoundEven(P.X * Cos - P.Y * Sin);
    const Integer V = Sin == 0 && Cos == 1 ? P.Y : RoundEven(P.X * Sin + P.Y * Cos);
    TConnectionPointObject* Best = nullptr;
    Integer BestD = 0;
    for (Integer I = 0; I < ConnectionPoints->Count(); ++I) {
        auto* C = dynamic_cast<TConnectionPointObject*>(ConnectionPoints->Obj(I));
        if (!C) continue;
        // A point tied to a class needs a target of that class, so without a target only untied
        // points qualify. The style is compared only if the target has one other than 255, and a
        // Group of EmptyInt accepts any group.
        if (C->RelatedClass != EmptyInt && (!Target || C->RelatedClass != Target->ObjClass)) continue;
        if (Target && Target->GetStyle() != 255 && C->ObjectType != EmptyInt && C->ObjectType != Target->GetStyle())
            continue;
        if (Group != EmptyInt && Group != C->ConnPointsGroup) continue;
        const Integer D = PointDistance(U, V, C->X, C->Y);
        // Only a strictly nearer point replaces the best, so among equals the first in the list
        // wins. No distance is too far; a caller that wants a limit checks it.
        if (!Best || D < BestD) {
            Best = C;
            BestD = D;
        }
    }
    // P becomes the found point's turned offset. When nothing matches, P is left alone and the
    // result is null.
    if (Best) P = TPoint{RoundEven(Best->X * Cos + Best->Y * Sin), RoundEven(-Best->X * Sin + Best->Y * Cos)};
    return Best;
}

void TBlock::AddControlHandles(TGraphObject* BlockObject, double Cos, double Sin, double) {
    TVectPicture* Pic = BlockObject->GetPicture();
    if (!Pic) return;
    for (Integer I = 0; I < ControlPoints->Count(); ++I) {
        TGraphObject* P = ControlPoints->Obj(I);
        Integer Index, Shape;
        switch (P->ObjClass) {
        case okMirrorHPoint: Index = hiMirrorHPoint, Shape = 5; break;
        case okMirrorVPoint: Index = hiMirrorVPoint, Shape = 6; break;
        case okRotatePoint:
            // An object with a Host gets no rotate handle.
            if (BlockObject->Host) continue;
            Index = hiRotatePoint, Shape = 4;
            break;
        default: continue;
        }
        auto* Sel = new TSelector(BlockObject, Index, BlockObject->X + RoundEven(P->X * Cos + P->Y * Sin),
                                  BlockObject->Y + RoundEven(-P->X * Sin + P->Y * Cos), Shape);
        Integer DX = P->X, DY = P->Y;
        // A variant's mirror points are already flipped, so the signs are undone to give the
        // direction in the unmirrored block. A point at 30, 10 in kind 1 yields the angle of 30,
        // -10, about 0.32 radians. The rotate point keeps its direction as it is.
        if (P->ObjClass != okRotatePoint) {
            if (VariantKind == 1 || VariantKind == 3) DY = -DY;
            if (VariantKind == 2 || VariantKind == 3) DX = -DX;
        }
        Sel->HandleAngle = VectorAngle(0, 0, DX, DY);
        Pic->SetSelector(Pic->SelectorCount() + 1, Sel);
    }
}

void TBlock::CollectBlock(TObjectCollection* List) {
    // A variant stands for its parent, so the list receives the parent and not the mirrored copy.
    if (ParentBlock) {
        ParentBlock->CollectBlock(List);
        return;
    }
    // A block whose drawing uses itself is collected once (the guard is the painting one's twin).
    if (FCollecting || List->IndexOf(this) >= 0) return;
    TFlagScope Guard(FCollecting, true);
    // The blocks used by the drawing are collected before this one is inserted. If A uses B and B
    // uses A, collecting A inserts B first and then A.
    if (Picture) Picture->CollectBlocks(List);
    if (List->IndexOf(this) < 0) List->Insert(this);
}
