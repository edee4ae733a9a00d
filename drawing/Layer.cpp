#include "drawing/Layer.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/EllipseObjects.h"
#include "drawing/GraphObject.h"
#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Seams.h"
#include "drawing/TextObjects.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "objects/ObjStream.h"
#include "objects/tools/ColorHelpers.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/core/Codec.h"
#include "platform/core/StringTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

// ---------------------------------------------------------------------------------------------------------
// TCustomLayer

BEGIN_CLASS(TCustomLayer, TStreamableObject)
    PROPERTY("Name", &TCustomLayer::GetName, &TCustomLayer::SetName)
    PROPERTY("Id", &TCustomLayer::Id, &TCustomLayer::Id)
    PROPERTY("PenColor", &TCustomLayer::PenColor, &TCustomLayer::SetPenColor)
    PROPERTY("BrushColor", &TCustomLayer::BrushColor, &TCustomLayer::SetBrushColor)
    PROPERTY("PenWidth", &TCustomLayer::PenWidth, &TCustomLayer::SetPenWidth)
    PROPERTY("PenStyle", [](TCustomLayer* L) { return Integer(L->PenStyle); }, &TCustomLayer::SetPenStyle)
    PROPERTY("BrushStyle", [](TCustomLayer* L) { return Integer(L->BrushStyle); }, &TCustomLayer::SetBrushStyle)
    PROPERTY("FontName", &TCustomLayer::FontName, &TCustomLayer::FontName)
    PROPERTY("FontSize", &TCustomLayer::FontSize, &TCustomLayer::SetFontSize)
    PROPERTY("FontStyle", [](TCustomLayer* L) { return Integer(L->FontStyle); }, &TCustomLayer::SetFontStyle)
    PROPERTY("FontCharSet", [](TCustomLayer* L) { return Integer(L->FontCharSet); }, &TCustomLayer::SetFontCharSet)
    PROPERTY("EditOptions", &TCustomLayer::EditOptions, &TCustomLayer::EditOptions)
    PROPERTY("Visible", &TCustomLayer::Visible, &TCustomLayer::SetVisible)
    PROPERTY("Frozen", &TCustomLayer::Frozen, &TCustomLayer::SetFrozen)
    PROPERTY("Printable", &TCustomLayer::Printable, &TCustomLayer::SetPrintable)
    PROPERTY("CanRemove", &TCustomLayer::CanRemove, &TCustomLayer::SetCanRemove)
    PROPERTY("NeedStoreForRes", &TCustomLayer::NeedStoreForRes, &TCustomLayer::SetNeedStoreForRes)
    PROPERTY("StoreGraphObjects", &TCustomLayer::StoreGraphObjects, &TCustomLayer::SetStoreGraphObjects)
    PROPERTY_READONLY("UserLayer", &TCustomLayer::UserLayer)
END_CLASS

TCustomLayer::TCustomLayer() = default;

void TCustomLayer::Load(TObjectStream& S) {
    RequireBytes(S, 4);
    Id = S.ReadInteger();
    FName = Id < 0 ? ReadCheckedString(S) : String();
    RequireBytes(S, 4);
    Order = S.ReadInteger();
    FontName = ReadCheckedString(S);
    RequireBytes(S, 4 + 1 + 1 + 2 + 4 + 4 + 4 + 1 + 1 + 2);
    FontSize = S.ReadInteger();
    FontStyle = S.ReadByte();
    FontCharSet = S.ReadByte();
    EditOptions = Word(S.ReadSmallInt());
    PenColor = S.ReadInteger();
    BrushColor = S.ReadInteger();
    PenWidth = LimitPenWidth(S.ReadInteger());
    PenStyle = S.ReadByte();
    BrushStyle = S.ReadByte();
    Flags = Word(S.ReadSmallInt());
}

void TCustomLayer::StoreRecord(TObjectStream& S) {
    S.WriteInteger(Id);
    if (Id < 0) S.WriteString(FName);
    S.WriteInteger(Order);
    S.WriteString(FontName);
    S.WriteInteger(FontSize);
    S.WriteByte(FontStyle);
    S.WriteByte(FontCharSet);
    S.WriteSmallInt(SmallInt(EditOptions));
    S.WriteInteger(PenColor);
    S.WriteInteger(BrushColor);
    S.WriteInteger(PenWidth);
    S.WriteByte(PenStyle);
    S.WriteByte(BrushStyle);
    S.WriteSmallInt(SmallInt(Flags));
}

void TCustomLayer::Store(TObjectStream& S) { StoreRecord(S); }

void TCustomLayer::LoadRecord16(TObjectStream& S) {
    RequireBytes(S, 1);
    const int64_t Start = S.GetPosition();
    Byte NameLen = S.ReadByte();
    RequireBytes(S, NameLen);
    S.SetPosition(Start);
    FName = String();
    S.ReadShortStr(FName);
    RequireBytes(S, 2 + 32 + 2 + 1 + 4 + 2 + 4 + 4 + 2 + 1 + 1 + 2);
    Integer O = S.ReadSmallIntEmpty();
    Order = O;
    char Face[32];
    S.Read(Face, 32);
    FontName = AnsiDecode(Face + 1, std::min<qsizetype>(Byte(Face[0]), 31));
    Integer Size = S.ReadSmallIntEmpty();
    FontSize = Size;
    FontStyle = Byte(MapLayerStyleCode(S.ReadByte()));
    Flags = 0;
    SetFlag(lfVisible, S.ReadBool());
    SetFlag(lfPrintable, S.ReadBool());
    SetFlag(lfFrozen, S.ReadBool());
    SetFlag(lfCanRemove, S.ReadBool());
    EditOptions = Word(S.ReadSmallInt());
    PenColor = S.ReadInteger();
    BrushColor = S.ReadInteger();
    PenWidth = LimitPenWidth(S.ReadSmallIntEmpty());
    PenStyle = S.ReadByte();
    BrushStyle = S.ReadByte();
    SetFlag(lfStoreGraphObjects, S.ReadBool());
    SetFlag(lfNeedStoreForRes, S.ReadBool());
    Id = -1;
    FontCharSet = 238;
}

void TCustomLayer::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCustomLayer> D(Dest);
    D->FontName = FontName;
    D->FontSize = FontSize;
    D->FontStyle = FontStyle;
    D->FontCharSet = FontCharSet;
    D->Id = Id;
    D->FName = FName;
    D->EditOptions = EditOptions;
    D->PenColor = PenColor;
    D->BrushColor = BrushColor;
    D->PenWidth = PenWidth;
    D->PenStyle = PenStyle;
    D->BrushStyle = BrushStyle;
    D->Flags = Flags;
    D.Commit();
}

String TCustomLayer::GetName() const {
    if (Id == 0) return QStringLiteral("0");
    String N = EditorServices().GetLayerIdName(Id);
    return N.isEmpty() ? FName : N;
}

TBitmap* TCustomLayer::GetGlyph() const {
    IEditorServices& Services = EditorServices();
    if (Id == -2147483645) return GetImageListBitmap(Services.ActionImages(), 104);
    if (TBitmap* Glyph = Services.PredefinedLayerGlyph(Id)) return Glyph;
    return GetImageListBitmap(Services.ActionImages(), 94);
}

void TCustomLayer::SetName(const String& Value) {
    if (Id < 0)
        FName = Value;
    else
        FName.clear();
}

#define ARD_LAYER_SETTER(Setter, Field, Type, Clamp) \
    void TCustomLayer::Setter(Integer V) {           \
        Clamp;                                       \
        if (Field == Type(V)) return;                \
        Field = Type(V);                             \
        Changed();                                   \
    }
ARD_LAYER_SETTER(SetPenColor, PenColor, Integer, (void)0)
ARD_LAYER_SETTER(SetBrushColor, BrushColor, Integer, (void)0)
ARD_LAYER_SETTER(SetPenWidth, PenWidth, Integer, if (V < 0) V = 0)
ARD_LAYER_SETTER(SetFontSize, FontSize, Integer, if (V <= 0) V = 1)
ARD_LAYER_SETTER(SetPenStyle, PenStyle, Byte, if (V < 0 || V > 255) V = 0)
ARD_LAYER_SETTER(SetBrushStyle, BrushStyle, Byte, if (V < 0 || V > 7) V = 0)
ARD_LAYER_SETTER(SetFontStyle, FontStyle, Byte, if (V < 0 || V > 7) V = 0)
ARD_LAYER_SETTER(SetFontCharSet, FontCharSet, Byte, if (V < 0 || V > 254) V = 1)
#undef ARD_LAYER_SETTER

void TCustomLayer::SetVisible(bool V) {
    if (V == Visible()) return;
    SetFlag(lfVisible, V);
    Changed();
}

void CopyLayerAttributes(TCustomLayer* Source, TCustomLayer* Dest) {
    Dest->Id = Source->Id;
    Dest->SetName(Source->GetName());
    Dest->Flags = Source->Flags;
    Dest->SetPenColor(Source->PenColor);
    Dest->SetBrushColor(Source->BrushColor);
    Dest->SetPenWidth(Source->PenWidth);
    Dest->SetPenStyle(Source->PenStyle);
    Dest->SetBrushStyle(Source->BrushStyle);
    Dest->FontName = Source->FontName;
    Dest->SetFontSize(Source->FontSize);
    Dest->SetFontStyle(Source->FontStyle);
    Dest->FontCharSet = Source->FontCharSet;
    Dest->EditOptions = Source->EditOptions;
}

// ---------------------------------------------------------------------------------------------------------
// TLayerObjects

IMPLEMENT_CLASS(TLayerObjects, TCustomSortedCollection)

TLayerObjects::~TLayerObjects() { FreeAll(); }

TGraphObject* TLayerObjects::Obj(Integer I) const { return static_cast<TGraphObject*>(At(I)); }

TObject* TLayerObjects::Checked(TObject* Item) {
    // Through the class chain rather than a dynamic cast (which compares type names, per object).
    if (!Item || Item->InheritsFrom(TGraphObject::StaticClass())) return Item;
    const String Name = Item->ClassName();
    delete Item;
    throw EObjectStream(-12, {Name, "TGraphObject"});
}

void TLayerObjects::FreeItem(TObject* Item) {
    auto* G = static_cast<TGraphObject*>(Item);
    // The object is already out of the list; it must not try to leave it again.
    G->Layer = nullptr;
    FreeObject(G);
}

// ---------------------------------------------------------------------------------------------------------
// TLayer

IMPLEMENT_CLASS(TLayer, TCustomLayer)

namespace {
// The stream a list is being read from, for the length check of its closing bytes.
class TReadingScope {
public:
    TReadingScope(TObjectStream*& Slot, TObjectStream& S) : FSlot(Slot) { Slot = &S; }
    ~TReadingScope() { FSlot = nullptr; }

private:
    TObjectStream*& FSlot;
};
}  // namespace

template <class F> void TLayerObjects::Read(TObjectStream& S, F&& Load) {
    FResolveKnown = false;
    FToResolve.clear();
    {
        TReadingScope R(FReading, S);
        Load();
    }
    FResolveKnown = true;
}

void TLayerObjects::Load(TObjectStream& S) {
    Read(S, [&] { TCustomSortedCollection::Load(S); });
}

void TLayerObjects::Load16(TObjectStream& S) {
    Read(S, [&] { TCustomSortedCollection::Load16(S); });
}

void TLayerObjects::LoadEx(TObjectStream& S) {
    Read(S, [&] { TCustomSortedCollection::LoadEx(S); });
}

uint64_t GDrawingChanges = 1;

namespace {
// The classes themselves (not classes derived from them) that neither name a host in their record nor
// resolve or relink anything after a load.
bool ResolvesNothing(TClass C) {
    static const TClass Plain[] = {TLineObject::StaticClass(),    TRectangleObject::StaticClass(),
                                   TEllipseObject::StaticClass(), TArcObject::StaticClass(),
                                   TTextObject::StaticClass(),    TPolyLineObject::StaticClass()};
    for (TClass P : Plain)
        if (C == P) return true;
    return false;
}
}  // namespace

void TLayerObjects::Notify(TObject* Item, TNotifyAction Action) {
    if (!FReading || Action != naAdded) return;
    auto* G = static_cast<TGraphObject*>(Item);
    if (FOwner) G->Layer = FOwner;
    if (!ResolvesNothing(G->ClassType())) FToResolve.push_back(G);
}

void TLayerObjects::Changed() {
    // Every insert, removal, replacement and reading of the list comes here.
    if (!FReading && FResolveKnown) {
        FResolveKnown = false;
        std::vector<TGraphObject*>().swap(FToResolve);
    }
    NoteDrawingChange();
    // The closing Duplicates and spare bytes follow every item read: a record cut there is damaged, not
    // a default.
    if (FReading) RequireBytes(*FReading, 2);
}

TLayer::TLayer() : Objects(new TLayerObjects(50, this)) {
    Order = -1;
    SetFlag(lfStoreGraphObjects, true);
}

TLayer::~TLayer() {
    FlushRemovals();
    TVectPicture* P = Picture;
    if (P) P->RemoveLayer(this);
    // The objects leave the list all at once (taking them from the front one by one moved the rest each
    // time: closing a big drawing took quadratic time), so unlinking one finds nothing to remove; each is
    // then let go of by the picture's selection and undo steps and freed, in the list's order. The layer
    // takes an empty list and walks its old one (a copy of 10^6 entries was half the time of closing a
    // drawing, most of it faulting in fresh pages).
    TLayerObjects* const Old = Objects;
    Objects = new TLayerObjects(0, this);
    struct TDropOld {
        TLayerObjects* L;
        ~TDropOld() {
            L->DeleteAll();
            delete L;
        }
    } DropOld{Old};
    TObject* const* Gone = Old->begin();
    const size_t GoneCount = size_t(Old->Count());
    const bool Forget = P && !P->Closing();
    // The connectors let go of them all in one walk (once per object, deleting a layer cost its objects
    // times the drawing's connectors); the picture's own references go one by one, since freeing one
    // object can queue another (a label losing its host).
    if (Forget) {
        std::vector<TGraphObject*> Objs;
        Objs.reserve(GoneCount);
        for (size_t I = 0; I < GoneCount; ++I) Objs.push_back(static_cast<TGraphObject*>(Gone[I]));
        P->ForgetJoinsAndSteps(Objs);
    }
    for (size_t I = 0; I < GoneCount; ++I) {
        // Freeing reads an object's first lines and its dependents list further in: all four lines
        // are fetched ahead, not only the first.
        if (I + 8 < GoneCount)
            FetchObjectAhead(Gone[I + 8]);
        auto* G = static_cast<TGraphObject*>(Gone[I]);
        if (Forget) P->ForgetObject(G, false);
        G->Layer = nullptr;
        FreeObject(G);
    }
    delete Objects;
}

void TLayer::Load(TObjectStream& S) {
    TCustomLayer::Load(S);
    Objects->FreeAll();
    if (StoreGraphObjects()) {
        Objects->Load(S);
    } else {
        Objects->SetDuplicates(true);
    }
}

void TLayer::Load16(TObjectStream& S) {
    LoadRecord16(S);
    Objects->FreeAll();
    if (StoreGraphObjects()) {
        Objects->Load16(S);
    } else {
        Objects->SetDuplicates(true);
    }
}

void TLayer::StoreObjects(TObjectStream& S, bool Ex) {
    if (!StoreGraphObjects()) return;
    if (Ex && NeedStoreForRes())
        Objects->StoreEx(S);
    else
        Objects->Store(S);
}

void TLayer::Store(TObjectStream& S) {
    StoreRecord(S);
    StoreObjects(S, false);
}

void TLayer::StoreEx(TObjectStream& S) {
    StoreRecord(S);
    StoreObjects(S, true);
}

void TLayer::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TLayer> D(Dest);
    TCustomLayer::CopyTo(Dest);
    D->Objects->SetDuplicates(true);
    D->Picture = nullptr;
    D.Commit();
}

void TLayer::Changed() {
    NoteDrawingChange();
    for (Integer I = 0; I < Objects->Count(); ++I) Objects->Obj(I)->Redraw();
}

void TLayer::SetPicture(TVectPicture* APicture) {
    if (APicture == Picture) return;
    if (Picture) Picture->RemoveLayer(this);
    if (APicture) APicture->AddLayer(this);
}

bool TLayer::AddObject(TGraphObject* Obj) {
    if (Obj->Layer) throw EGraphError(LoadStr(20108));
    if (!Obj->CanAddToLayer(this)) return false;
    FlushRemovals();
    Objects->Insert(Obj);
    Obj->Layer = this;
    return true;
}

bool TLayer::InsertObjectAt(TGraphObject* Obj, Integer Index) {
    if (Obj->Layer) throw EGraphError(LoadStr(20108));
    if (!Obj->CanAddToLayer(this)) return false;
    FlushRemovals();
    if (Index < 0 || Index > Objects->Count())
        Objects->Insert(Obj);
    else
        Objects->AtInsert(Index, Obj);
    Obj->Layer = this;
    return true;
}

void TLayer::RemoveObject(TGraphObject* Obj) {
    if ((Obj->PaintMode == pmSelected || Obj->PaintMode == pmFoundSelected) && Picture) Picture->RemoveFromSelection(Obj);
    TakeOut(Obj);
}

void TLayer::TakeOut(TGraphObject* Obj) {
    if (TLayerRemovalBatch* B = TLayerRemovalBatch::Current())
        B->Mark(this, Obj);
    else
        Objects->Delete(Obj);
    Obj->Layer = nullptr;
}

void TLayer::FlushRemovals() {
    if (FLeaving.empty()) return;
    if (TLayerRemovalBatch* B = TLayerRemovalBatch::Current())
        B->Flush();
    else {
        bool ByMarks = false;
        CloseUp(ByMarks);
    }
}

std::vector<Integer> TLayer::CloseUp(bool& ByMarks) {
    std::vector<TGraphObject*> Gone;
    Gone.swap(FLeaving);
    std::vector<Integer> Before = CloseUpBy(Gone, ByMarks);
    // The room is kept for the next removal while it is not larger than the list (a removal of 10^5
    // objects faulted its pages in anew each time).
    Gone.clear();
    if (FLeaving.empty() && Gone.capacity() <= size_t(2 * Objects->Count()) + 1024) FLeaving.swap(Gone);
    return Before;
}

std::vector<Integer> TLayer::CloseUpBy(const std::vector<TGraphObject*>& Gone, bool& ByMarks) {
    const Integer N = Objects->Count();
    TObject* const* Items = Objects->begin();
    // The list's end leaving in its order (a paste taken back): cut off without reading the rest. An
    // object left twice is seen by its mark being gone at its second time.
    const size_t K = Gone.size();
    if (K > 0 && K <= size_t(N)) {
        const Integer From = N - Integer(K);
        bool Tail = std::equal(Gone.begin(), Gone.end(), Items + From);
        size_t Cleared = 0;
        for (; Tail && Cleared < K; ++Cleared) {
            if (Cleared + 8 < K) __builtin_prefetch(Gone[Cleared + 8]);
            TGraphObject* O = Gone[Cleared];
            if (!(O->StateFlags & sfLeaving)) Tail = false;
            else O->StateFlags &= ~sfLeaving;
        }
        if (Tail) {
            ByMarks = true;
            Objects->SetCount(From);
            std::vector<Integer> Found(K);
            for (size_t J = 0; J < K; ++J) Found[J] = From + Integer(J);
            return Found;
        }
        for (size_t J = 0; J + 1 < Cleared; ++J) Gone[J]->StateFlags |= sfLeaving;
    }
    // The marked objects in the list, each at its first place, the marks taken off on the way. When
    // they are the leaving ones in the order they left (a selection deleted in painting order), their
    // places are known without a table: the list is read in its order and the objects near their
    // neighbours in memory, where a table of 10^5 leavers was read at random.
    std::vector<Integer> Found;
    Found.reserve(Gone.size());
    for (Integer I = 0; I < N; ++I) {
        if (I + 8 < N) __builtin_prefetch(Items[I + 8]);
        auto* O = static_cast<TGraphObject*>(Items[I]);
        if (!(O->StateFlags & sfLeaving)) continue;
        O->StateFlags &= ~sfLeaving;
        Found.push_back(I);
    }
    bool InOrder = Found.size() == Gone.size();
    for (size_t J = 0; InOrder && J < Found.size(); ++J) InOrder = Items[Found[J]] == Gone[J];
    ByMarks = InOrder;
    if (InOrder) {
        Integer W = Found.empty() ? N : Found.front();
        size_t Next = 0;
        for (Integer I = W; I < N; ++I) {
            if (Next < Found.size() && Found[Next] == I) {
                ++Next;
                continue;
            }
            Objects->AtPut(W++, Items[I]);
        }
        Objects->SetCount(W);
        return Found;
    }
    // Marked elsewhere, left twice or not in this list: by the table.
    for (TGraphObject* O : Gone) O->StateFlags &= ~sfLeaving;
    TObjectIndexMap Rank;
    Rank.Reserve(Gone.size());
    for (size_t I = 0; I < Gone.size(); ++I) Rank.Put(Gone[I], Integer(I));
    std::vector<Integer> Before(Gone.size(), -1);
    Integer W = 0;
    for (Integer I = 0; I < N; ++I) {
        TObject* O = Items[I];
        const Integer R = Rank.Get(static_cast<TGraphObject*>(O));
        if (R >= 0 && Before[size_t(R)] < 0) {
            Before[size_t(R)] = I;
            continue;
        }
        if (W != I) Objects->AtPut(W, O);
        ++W;
    }
    // From the end: nothing moves.
    Objects->SetCount(W);
    return Before;
}

void TLayer::InsertObjects(const std::vector<TGraphObject*>& Objs, const std::vector<Integer>& Places) {
    if (Objs.empty()) return;
    for (TGraphObject* O : Objs)
        if (O->Layer) throw EGraphError(LoadStr(20108));
    FlushRemovals();
    const Integer N = Objects->Count();
    const Integer Total = N + Integer(Objs.size());
    std::vector<TObject*> Merged(size_t(Total), nullptr);
    // Distinct places inside the new list (what an undone deletion gives): each object goes to its own,
    // the others fill the rest in order; no sort.
    bool Distinct = Places.size() >= Objs.size();
    for (size_t I = 0; Distinct && I < Objs.size(); ++I) {
        const Integer P = Places[I];
        if (P < 0 || P >= Total || Merged[size_t(P)]) Distinct = false;
        else Merged[size_t(P)] = Objs[I];
    }
    TObject* const* Old = Objects->begin();
    if (Distinct) {
        Integer Next = 0;
        for (TObject*& Slot : Merged)
            if (!Slot) Slot = Old[Next++];
    } else {
        Merged.clear();
        MergeInOrder(Objs, Places, Merged);
    }
    while (Objects->Limit() < Total) Objects->Grow();
    Objects->SetCount(Total);
    TObject* const* Items = Objects->begin();
    for (Integer I = 0; I < Total; ++I)
        if (Items[I] != Merged[size_t(I)]) Objects->AtPut(I, Merged[size_t(I)]);
    for (TGraphObject* O : Objs) O->Layer = this;
}

void TLayer::MergeInOrder(const std::vector<TGraphObject*>& Objs, const std::vector<Integer>& Places,
                          std::vector<TObject*>& Merged) const {
    const auto Place = [&](size_t I) {
        const Integer P = I < Places.size() ? Places[I] : -1;
        return P < 0 ? std::numeric_limits<Integer>::max() : P;
    };
    std::vector<size_t> Order(Objs.size());
    for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
    std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Place(A) < Place(B); });
    const Integer N = Objects->Count();
    TObject* const* Old = Objects->begin();
    Merged.reserve(size_t(N) + Objs.size());
    Integer Next = 0;
    for (size_t I : Order) {
        while (Next < N && Integer(Merged.size()) < Place(I)) Merged.push_back(Old[Next++]);
        Merged.push_back(Objs[I]);
    }
    while (Next < N) Merged.push_back(Old[Next++]);
}

void TObjectIndexMap::Reserve(size_t N) {
    size_t Size = 16;
    while (Size < 2 * N) Size *= 2;
    if (Size <= FSlots.size()) return;
    std::vector<std::pair<TGraphObject*, Integer>> Old = std::move(FSlots);
    FSlots.assign(Size, {nullptr, -1});
    FCount = 0;
    for (const auto& [O, V] : Old)
        if (O) Put(O, V);
}

size_t TObjectIndexMap::Slot(TGraphObject* Obj) const {
    // Objects lie at least 8 bytes apart: the low bits carry nothing.
    uint64_t H = uint64_t(reinterpret_cast<uintptr_t>(Obj)) >> 3;
    H *= 0x9E3779B97F4A7C15ull;
    return size_t(H >> 20) & (FSlots.size() - 1);
}

void TObjectIndexMap::Store(TGraphObject* Obj, Integer Value, bool Replace) {
    if (!Obj) return;
    if (2 * (FCount + 1) > FSlots.size()) Reserve(2 * (FCount + 1));
    for (size_t I = Slot(Obj);; I = (I + 1) & (FSlots.size() - 1)) {
        if (FSlots[I].first == Obj) {
            if (Replace) FSlots[I].second = Value;
            return;
        }
        if (!FSlots[I].first) {
            FSlots[I] = {Obj, Value};
            ++FCount;
            return;
        }
    }
}

Integer TObjectIndexMap::Get(TGraphObject* Obj) const {
    if (FSlots.empty() || !Obj) return -1;
    for (size_t I = Slot(Obj);; I = (I + 1) & (FSlots.size() - 1)) {
        if (FSlots[I].first == Obj) return FSlots[I].second;
        if (!FSlots[I].first) return -1;
    }
}

namespace {
// Counts over the indices 0..N-1 (a Fenwick tree): prefix sums and the k-th counted index in log N.
class TIndexCounts {
public:
    TIndexCounts(size_t N, bool AllCounted) : F(N + 1, 0) {
        if (!AllCounted) return;
        for (size_t I = 1; I <= N; ++I) {
            F[I] += 1;
            const size_t Up = I + (I & (~I + 1));
            if (Up <= N) F[Up] += F[I];
        }
    }
    void Add(size_t I, Integer D) {
        for (++I; I < F.size(); I += I & (~I + 1)) F[I] += D;
    }
    // The count of indices below I.
    Integer Below(size_t I) const {
        Integer S = 0;
        for (; I > 0; I -= I & (~I + 1)) S += F[I];
        return S;
    }
    // The index of the K-th (from 0) counted one.
    size_t Find(Integer K) const {
        size_t Pos = 0, Step = 1;
        while (Step * 2 < F.size()) Step *= 2;
        for (; Step; Step /= 2)
            if (Pos + Step < F.size() && F[Pos + Step] <= K) {
                Pos += Step;
                K -= F[Pos];
            }
        return Pos;
    }

private:
    std::vector<Integer> F;
};
}  // namespace

std::vector<Integer> TLayer::PlacesFromPositions(const std::vector<Integer>& Positions, Integer Count) {
    std::vector<Integer> Places(Positions.size(), -1);
    Integer Known = 0;
    for (Integer P : Positions)
        if (P >= 0) ++Known;
    // Left in painting order (each place at least the one before): object i goes back to its place plus
    // the i that left before it, all of them below it. No table.
    bool Rising = Known == Integer(Positions.size());
    const int64_t Total = int64_t(std::max<Integer>(Count, 0)) + Known;
    for (size_t I = 0; Rising && I < Positions.size(); ++I)
        Rising = (I == 0 || Positions[I] >= Positions[I - 1]) && int64_t(Positions[I]) + int64_t(I) < Total;
    if (Rising) {
        for (size_t I = 0; I < Positions.size(); ++I) Places[I] = Positions[I] + Integer(I);
        return Places;
    }
    // Object i goes to the Positions[i]-th place not taken by the objects that left before it: those
    // went back after it and moved it along.
    Integer Free = std::max<Integer>(Count, 0) + Known;
    TIndexCounts Slots(size_t(Free), true);
    for (size_t I = 0; I < Positions.size(); ++I) {
        if (Positions[I] < 0 || Free == 0) continue;
        const size_t At = Slots.Find(std::min(Positions[I], Free - 1));
        Slots.Add(At, -1);
        --Free;
        Places[I] = Integer(At);
    }
    return Places;
}

// ---------------------------------------------------------------------------------------------------------
// TLayerRemovalBatch

namespace {
TLayerRemovalBatch*& OpenBatch() {
    static TLayerRemovalBatch* Batch = nullptr;
    return Batch;
}
}  // namespace

TLayerRemovalBatch::TLayerRemovalBatch() {
    if (OpenBatch())
        FOuter = OpenBatch();
    else
        OpenBatch() = this;
}

TLayerRemovalBatch::~TLayerRemovalBatch() {
    if (FOuter) return;
    try {
        Flush();
    } catch (...) {
        // The lists hold no marked object any more; what could not run is lost rather than thrown here.
    }
    OpenBatch() = nullptr;
    const std::vector<TGraphObject*> Free = std::move(FFreeLater);
    for (size_t I = 0; I < Free.size(); ++I) {
        // Freeing reads an object's first lines and its dependents list further in.
        if (I + 8 < Free.size())
            FetchObjectAhead(Free[I + 8]);
        FreeObject(Free[I]);
    }
}

TLayerRemovalBatch* TLayerRemovalBatch::Current() { return OpenBatch(); }

void TLayerRemovalBatch::Reserve(size_t N, bool Freed) {
    TLayerRemovalBatch* B = Owner();
    B->FExpected = std::max(B->FExpected, N);
    if (Freed) B->FFreeLater.reserve(B->FFreeLater.size() + N);
}

void TLayerRemovalBatch::Mark(TLayer* L, TGraphObject* Obj) {
    TLayerRemovalBatch* B = Owner();
    if (L->FLeaving.empty()) {
        B->FLayers.push_back(L);
        L->FLeaving.reserve(std::min(B->FExpected, size_t(std::max(L->Objects->Count(), 0))));
    }
    L->FLeaving.push_back(Obj);
    Obj->StateFlags |= sfLeaving;
}

void TLayerRemovalBatch::Flush() {
    if (FOuter) {
        FOuter->Flush();
        return;
    }
    const std::vector<TLayer*> Layers = std::move(FLayers);
    FLayers.clear();
    if (!Layers.empty()) {
        if (FFlushed) FDistinct = false;
        FFlushed = true;
    }
    // Places are kept only for a deletion step that will ask for them (its action is queued before its
    // first object leaves); objects freed for good need none, and the copies cost a fresh array each.
    const bool Asked = !FAfterFlush.empty();
    for (TLayer* L : Layers) {
        if (!Asked) {
            bool ByMarks = false;
            L->CloseUp(ByMarks);
            FDistinct = FDistinct && ByMarks;
            continue;
        }
        const std::vector<TGraphObject*> Gone = L->FLeaving;
        bool ByMarks = false;
        const std::vector<Integer> Before = L->CloseUp(ByMarks);
        FDistinct = FDistinct && ByMarks;
        Integer Top = 0;
        for (Integer B : Before) Top = std::max(Top, B + 1);
        FClosed.reserve(FClosed.size() + Gone.size());
        // Where each stood with those that left before it gone: in painting order, all of those stood
        // before it (no counting tree).
        bool Rising = true;
        for (size_t I = 0; Rising && I < Before.size(); ++I) Rising = Before[I] >= 0 && (I == 0 || Before[I] > Before[I - 1]);
        if (Rising) {
            for (size_t I = 0; I < Gone.size(); ++I) FClosed.emplace_back(Gone[I], Before[I] - Integer(I));
            continue;
        }
        TIndexCounts Left(size_t(Top), false);
        for (size_t I = 0; I < Gone.size(); ++I) {
            Integer P = -1;
            if (Before[I] >= 0) {
                P = Before[I] - Left.Below(size_t(Before[I]));
                Left.Add(size_t(Before[I]), 1);
            }
            FClosed.emplace_back(Gone[I], P);
        }
    }
    const std::vector<std::function<void()>> Actions = std::move(FAfterFlush);
    FAfterFlush.clear();
    for (const auto& A : Actions) A();
}

Integer TLayerRemovalBatch::PositionOf(TGraphObject* Obj, size_t* Hint) const {
    if (FOuter) return FOuter->PositionOf(Obj, Hint);
    if (Hint && FDistinct && *Hint < FClosed.size() && FClosed[*Hint].first == Obj) return FClosed[(*Hint)++].second;
    // The later place of an object closed up twice wins.
    if (FInTable < FClosed.size()) {
        FPositions.Reserve(FClosed.size());
        for (; FInTable < FClosed.size(); ++FInTable) FPositions.Set(FClosed[FInTable].first, FClosed[FInTable].second);
    }
    return FPositions.Get(Obj);
}

void TLayerRemovalBatch::AfterFlush(std::function<void()> Action) { Owner()->FAfterFlush.push_back(std::move(Action)); }

void TLayerRemovalBatch::FreeLater(TGraphObject* Obj) {
    if (!Obj) return;
    if (!(Obj->StateFlags & sfUnlinked)) Obj->Unlink();
    Owner()->FFreeLater.push_back(Obj);
}

void TLayer::RemoveIfDeletable(TGraphObject* Obj) {
    if (Obj->CanDelete()) RemoveObject(Obj);
}

void TLayer::UnlinkAll() {
    for (Integer I = 0; I < Objects->Count(); ++I)
        if (Objects->Obj(I)->CanDelete()) Objects->Obj(I)->Layer = nullptr;
    Objects->DeleteAll();
}

void TLayer::ScaleObjects(double Factor) {
    TDrawingChangeScope Changing;
    for (Integer I = 0; I < Objects->Count(); ++I) Objects->Obj(I)->Scale(Factor);
}
void TLayer::MirrorObjectsX(Integer A) {
    TDrawingChangeScope Changing;
    for (Integer I = 0; I < Objects->Count(); ++I) Objects->Obj(I)->MirrorX(A);
}
void TLayer::MirrorObjectsY(Integer A) {
    TDrawingChangeScope Changing;
    for (Integer I = 0; I < Objects->Count(); ++I) Objects->Obj(I)->MirrorY(A);
}
// The objects lie apart in memory (and not at even steps): a pass fetches the next ones ahead.
TGraphObject* TLayer::PassObject(Integer I) const {
    TObject* const* Items = Objects->begin();
    if (I + 8 < Objects->Count()) __builtin_prefetch(Items[I + 8]);
    return static_cast<TGraphObject*>(Items[I]);
}

void TLayer::ResolveRefsPass() {
    if (const auto* Some = Objects->ToResolve()) {
        for (TGraphObject* O : std::vector<TGraphObject*>(*Some)) O->ResolveRefs();
        return;
    }
    for (Integer I = 0; I < Objects->Count(); ++I) PassObject(I)->ResolveRefs();
}
void TLayer::ResolveRefsPass2() {
    if (const auto* Some = Objects->ToResolve()) {
        for (TGraphObject* O : std::vector<TGraphObject*>(*Some)) O->ResolveRefs2();
        return;
    }
    for (Integer I = 0; I < Objects->Count(); ++I) PassObject(I)->ResolveRefs2();
}
void TLayer::CollectBlocks(TObjectCollection* List) {
    if (!Visible()) return;
    for (Integer I = 0; I < Objects->Count(); ++I) Objects->Obj(I)->CollectBlocks(List);
}

namespace {
// What a paint on a device context can change: the clip box of the module state and, on a window or an
// image, the device context's own clip box widened by what a pen reaches past an object's geometry (its
// width in units or in pixels, whichever it is, and two pixels of rounding). Objects that miss it are
// not painted: a drawing of many objects costs what its visible part costs.
class TPaintCull {
public:
    TPaintCull(HDC Dc, const TRect& Clip, double Scale) : FClip(Clip), FPixel(std::max(1.0, std::fabs(Scale))) {
        const DWORD Kind = GetObjectType(Dc);
        // A metafile has no surface to clip to: its records are all kept.
        FHasDc = (Kind == OBJ_DC || Kind == OBJ_MEMDC) && GetClipBox(Dc, &FDc) != ERROR && FDc.Right > FDc.Left &&
                 FDc.Bottom > FDc.Top;
    }
    // The box for objects drawn with a pen PenWidth wide.
    TRect Box(Integer PenWidth) const {
        if (!FHasDc) return FClip;
        const Integer W = std::clamp<Integer>(PenWidth, 1, 100000);
        const Integer M = W + Integer(std::ceil((W + 2) * FPixel));
        return TRect{std::max(FClip.Left, FDc.Left - M), std::max(FClip.Top, FDc.Top - M),
                     std::min(FClip.Right, FDc.Right + M), std::min(FClip.Bottom, FDc.Bottom + M)};
    }

private:
    TRect FClip, FDc{};
    double FPixel;
    bool FHasDc = false;
};
}  // namespace

namespace {
// Whether the paint leaves O out: it lies outside the cull box. An object whose area a paint measures (a
// label's box, a mark's shelf) and that no paint has sized yet is measured first: its area from a size
// never measured (a label's box of no width) left it out where only the text reaches into the area, and
// the window's edge cut it after a scroll.
bool OutsideCull(TGraphObject* O, HDC Dc, double Scale, const TRect& C) {
    if (O->TouchesRect(C.Left, C.Top, C.Right, C.Bottom)) return false;
    if (O->StateFlags & sfSizedForCull) return true;
    O->StateFlags |= sfSizedForCull;
    if (!O->AreaMeasuredByPaint()) return true;
    MeasureObject(O, Dc, Scale);
    return !O->TouchesRect(C.Left, C.Top, C.Right, C.Bottom);
}
}  // namespace

void TLayer::Paint(HDC Dc, double Scale) {
    if (!Visible() || Objects->Count() == 0) return;
    TDrawState& St = DrawState();
    St.LastPaintMode = -1;
    const TPaintCull Cull(Dc, St.ClipBox, Scale);
    const TRect C = Cull.Box(PenWidth);
    for (Integer I = 0; I < Objects->Count(); ++I) {
        TGraphObject* O = Objects->Obj(I);
        if (O->PaintMode == pmErased || O->PaintMode == pmMoving) continue;
        if (O->PenFontBrush && O->PenFontBrush->PenWidth > PenWidth) {
            if (OutsideCull(O, Dc, -Scale, Cull.Box(O->PenFontBrush->PenWidth))) continue;
        } else if (OutsideCull(O, Dc, -Scale, C)) {
            continue;
        }
        PaintObject(O, Dc, -Scale);
    }
}

void TLayer::PaintMoved(HDC Dc, bool SelectedOnly, double Scale) {
    TDrawState& St = DrawState();
    St.LastPaintMode = -1;
    for (Integer I = 0; I < Objects->Count(); ++I) {
        TGraphObject* O = Objects->Obj(I);
        if (SelectedOnly && O->PaintMode != pmSelected && O->PaintMode != pmFoundSelected) continue;
        Byte Mode = O->PaintMode;
        O->PaintMode = pmNormal;
        O->X += St.MoveDeltaX;
        O->Y += St.MoveDeltaY;
        struct TBack {
            TGraphObject* O;
            Byte Mode;
            TDrawState& St;
            ~TBack() {
                O->X -= St.MoveDeltaX;
                O->Y -= St.MoveDeltaY;
                O->PaintMode = Mode;
            }
        } Back{O, Mode, St};
        PaintObject(O, Dc, -Scale);
    }
}

void TLayer::PaintForPrint(HDC Dc, Integer ColorMode) {
    TDrawState& St = DrawState();
    struct TRestore {
        TDrawState& St;
        Integer Mode;
        TColor Fixed;
        ~TRestore() {
            St.DrawColorMode = Mode;
            St.DrawFixedColor = Fixed;
        }
    } Restore{St, St.DrawColorMode, St.DrawFixedColor};
    St.DrawColorMode = ColorMode;
    if (!St.DrawFont || !St.DrawPen || !St.DrawBrush) return;
    TFont* F = St.DrawFont;
    F->SetName(FontName);
    F->SetStyle(FontStyleCodeToStyles(FontStyle));
    F->SetColor(PenColor);
    F->SetPixelsPerInch(ScreenFontPixelsPerInch());
    F->SetSize(FontSize);
    F->SetCharset(FontCharSet);
    St.DrawPen->SetColor(PenColor);
    St.DrawPen->SetWidth(PenWidth);
    St.DrawPen->SetStyle(PenStyleCodeToStyle(PenStyle));
    St.DrawBrush->SetStyle(BrushStyleCodeToStyle(BrushStyle));
    St.DrawBrush->SetColor(BrushColor);
    SelectDrawPen(Dc, St.DrawPen);
    SelectDrawFont(Dc, F);
    SelectDrawBrush(Dc, St.DrawBrush);
    const TRect& C = St.ClipBox;
    for (Integer I = 0; I < Objects->Count(); ++I) {
        TGraphObject* O = Objects->Obj(I);
        if (!O->TouchesRect(C.Left - St.PrintOffsetX, C.Top - St.PrintOffsetY, C.Right - St.PrintOffsetX,
                            C.Bottom - St.PrintOffsetY))
            continue;
        Byte Mode = O->PaintMode;
        O->PaintMode = pmNormal;
        O->X += St.PrintOffsetX;
        O->Y += St.PrintOffsetY;
        struct TBack {
            TGraphObject* O;
            Byte Mode;
            TDrawState& St;
            ~TBack() {
                O->X -= St.PrintOffsetX;
                O->Y -= St.PrintOffsetY;
                O->PaintMode = Mode;
                St.PrintingObject = false;
            }
        } Back{O, Mode, St};
        F->SetPixelsPerInch(ScreenFontPixelsPerInch());
        F->SetSize(FontSize);
        SelectDrawFont(Dc, F);
        St.PrintingObject = true;
        PaintObject(O, Dc, -1);
    }
}

void TLayer::ExportToCanvas(IExportCanvas& Canvas) {
    TDrawState& St = DrawState();
    Canvas.SetLayerAttributes(GetName(), PenColor, PenWidth, PenStyle, BrushColor, BrushStyle, PenColor, FontStyle,
                              FontSize, FontName);
    for (Integer I = 0; I < Objects->Count(); ++I) {
        TGraphObject* O = Objects->Obj(I);
        TFont* F = St.DrawFont;
        const TPenFontBrush* P = O->PenFontBrush.get();
        if (F) {
            F->SetSize(P && P->FontSize != -1 ? P->FontSize : FontSize);
            F->SetName(P && !P->FontName.isEmpty() ? P->FontName : FontName);
            F->SetCharset(Byte(P && P->FontCharSet != -1 ? P->FontCharSet : FontCharSet));
            F->SetStyle(FontStyleCodeToStyles(P && P->FontStyle != -1 ? P->FontStyle : FontStyle));
            if (St.PaintDC) SelectDrawFont(St.PaintDC, F);
        }
        if (P)
            Canvas.SetObjectAttributes(P->PenColor, P->PenWidth, P->PenStyle, P->BrushColor, P->BrushStyle, P->FontColor,
                                       P->FontStyle, P->FontSize, P->FontName);
        else
            Canvas.SetObjectAttributes(-1, -1, -1, -1, -1, -1, -1, -1, String());
        O->ExportToCanvas(Canvas);
        if (St.PaintDC) ReleaseDrawObjects(St.PaintDC);
    }
}

void TLayer::RedrawObject(TGraphObject* Obj) {
    if (!Visible() || !Obj || !Picture) return;
    for (IDrawWindow* W : Picture->Windows)
        if (W->Visible() && W->ClientSize().cx > 1 && W->ClientSize().cy > 1) W->PaintObject(Obj);
}

void TLayer::AssignNumbers(Integer& Counter) {
    for (Integer I = 0; I < Objects->Count(); ++I) Objects->Obj(I)->Number = Counter++;
}

TGraphObject* TLayer::ObjectByNumber(Integer N) const {
    Integer C = Objects->Count();
    if (C == 0) return nullptr;
    // Numbers from the bytes may lie anywhere in the 32-bit range: the offset is taken wide.
    const int64_t Index = int64_t(N) - Objects->Obj(0)->Number;
    if (Index < 0 || Index >= C || N > Objects->Obj(C - 1)->Number) return nullptr;
    return Objects->Obj(Integer(Index));
}

TGraphObject* TLayer::FindByIdStr(const String& Name) const {
    const String U = Name.toUpper();
    for (Integer I = 0; I < Objects->Count(); ++I)
        if (Objects->Obj(I)->IdStr.toUpper() == U) return Objects->Obj(I);
    return nullptr;
}

TGraphObject* TLayer::FindByObjClass(Integer Kind) const {
    for (Integer I = 0; I < Objects->Count(); ++I)
        if (Objects->Obj(I)->ObjClass == Kind) return Objects->Obj(I);
    return nullptr;
}

Integer TLayer::UserX(Integer X) const {
    if (Picture && Picture->ZeroPosY != EmptyInt) return X - Picture->ZeroPosX;
    return X;
}

Integer TLayer::UserY(Integer Y) const {
    if (Picture && Picture->ZeroPosY != EmptyInt) return Picture->ZeroPosY - Y;
    return -Y;
}
