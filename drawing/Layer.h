#pragma once
// Layers: TCustomLayer holds a layer's attributes (identity, name, pen, brush, font, visibility and edit
// permissions) and is streamable alone; TLayer adds the owned list of drawing objects in painting order
// and the link to its picture, and carries the per-layer part of painting, printing and exporting.
#include "objects/SortedCollections.h"
#include "platform/core/Reflection.h"
#include "platform/core/Set.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class TBitmap;
class TGraphObject;
class TLayer;
class TVectPicture;
class IExportCanvas;

// The drawings' change count: every change that may move an object or change a layer's list of objects
// counts once (the lists through TLayerObjects::Changed, objects where they tell their picture to
// redraw, the whole-drawing operations and undo). The hit test keeps its boxes while the count stands.
// Process-wide and never reset, so a count seen once is never seen again.
extern uint64_t GDrawingChanges;
inline void NoteDrawingChange() { ++GDrawingChanges; }
inline uint64_t DrawingChangeCount() { return GDrawingChanges; }

// Counts a change when it starts and when it ends (also by an exception): a hit test run inside the
// operation, or after it, sees its changes.
class TDrawingChangeScope {
public:
    TDrawingChangeScope() { NoteDrawingChange(); }
    ~TDrawingChangeScope() { NoteDrawingChange(); }
    TDrawingChangeScope(const TDrawingChangeScope&) = delete;
    TDrawingChangeScope& operator=(const TDrawingChangeScope&) = delete;
};

ENUM(TLayerEditOption, leName, lePenColor, lePenStyle, le_PenWidth, leBrushColor, leBrushStyle, leFontName,
     leFontStyle, leFontSize, leVisible, lePrintable, leFrozen)
using TLayerEditOptions = TSet<TLayerEditOption>;

// Flag bits of the layer record.
constexpr Word lfVisible = 1, lfFrozen = 2, lfPrintable = 4, lfCanRemove = 8, lfNeedStoreForRes = 0x10,
               lfStoreGraphObjects = 0x20;

class TCustomLayer : public TStreamableObject {
    DECLARE_CLASS(TCustomLayer, TStreamableObject)
public:
    TCustomLayer();

    Integer Id = -1;
    Integer PenColor = 0;
    Integer BrushColor = 0xFFFFFF;
    Integer PenWidth = 1;
    Byte PenStyle = 0;
    Byte BrushStyle = 0;
    String FontName = QStringLiteral("Arial");
    Integer FontSize = 10;
    Byte FontStyle = 0;
    Byte FontCharSet = 238;
    Word EditOptions = 4063;
    Word Flags = lfVisible | lfPrintable | lfCanRemove;
    Integer Order = 0;

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override { TCustomLayer::Store(S); }
    void CopyTo(TStreamableObject*& Dest) const override;

    virtual void Changed() {}
    String GetName() const;
    void SetName(const String& Value);
    const String& StoredName() const { return FName; }
    bool UserLayer() const { return Id < 0; }
    // The small picture of the layer in tables: the action picture 104 for the layer of Id
    // -2147483645, a predefined layer's own glyph, else the action picture 94. Nil without pictures.
    TBitmap* GetGlyph() const;

    void SetPenColor(Integer V);
    void SetBrushColor(Integer V);
    void SetPenWidth(Integer V);
    void SetFontSize(Integer V);
    void SetPenStyle(Integer V);
    void SetBrushStyle(Integer V);
    void SetFontStyle(Integer V);
    void SetFontCharSet(Integer V);
    bool Visible() const { return Flags & lfVisible; }
    void SetVisible(bool V);
    bool Frozen() const { return Flags & lfFrozen; }
    void SetFrozen(bool V) { SetFlag(lfFrozen, V); }
    bool Printable() const { return Flags & lfPrintable; }
    void SetPrintable(bool V) { SetFlag(lfPrintable, V); }
    bool CanRemove() const { return Flags & lfCanRemove; }
    void SetCanRemove(bool V) { SetFlag(lfCanRemove, V); }
    bool NeedStoreForRes() const { return Flags & lfNeedStoreForRes; }
    void SetNeedStoreForRes(bool V) { SetFlag(lfNeedStoreForRes, V); }
    bool StoreGraphObjects() const { return Flags & lfStoreGraphObjects; }
    void SetStoreGraphObjects(bool V) { SetFlag(lfStoreGraphObjects, V); }

protected:
    void LoadRecord16(TObjectStream& S);
    void StoreRecord(TObjectStream& S);
    void SetFlag(Word Bit, bool V) { Flags = V ? Word(Flags | Bit) : Word(Flags & ~Bit); }
    String FName;
};

// Dest takes Source's name, flags and attributes through the setters (the layer table editor).
void CopyLayerAttributes(TCustomLayer* Source, TCustomLayer* Dest);

// The layer's object list: never sorts (every new object goes after the others), owns its objects.
class TLayerObjects : public TCustomSortedCollection {
    DECLARE_CLASS(TLayerObjects, TCustomSortedCollection)
public:
    explicit TLayerObjects(Integer ALimit = 50, TLayer* AOwner = nullptr)
        : TCustomSortedCollection(ALimit), FOwner(AOwner) {}
    ~TLayerObjects() override;
    TGraphObject* Obj(Integer I) const;
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    // What the resolve passes after a load visit while the list is still as it was read: the objects
    // read, less those of the plain shape classes, whose resolve slots do nothing (so the passes do not
    // fetch every object of a big drawing three more times). Null once the list has changed since.
    const std::vector<TGraphObject*>* ToResolve() const { return FResolveKnown ? &FToResolve : nullptr; }

protected:
    void FreeItem(TObject* Item) override;
    // At the end of the items read: the list's two closing bytes must be there.
    void Changed() override;
    // An object read into the list of a layer lies on that layer from then on (set as it arrives, not
    // in a pass over the list afterwards).
    void Notify(TObject* Item, TNotifyAction Action) override;
    // Only drawing objects: another class read from a damaged stream is an error, not an object.
    TObject* ReadItem(TObjectStream& S) override { return Checked(TCustomSortedCollection::ReadItem(S)); }
    TObject* ReadItem16(TObjectStream& S) override { return Checked(TCustomSortedCollection::ReadItem16(S)); }
    TObject* ReadItemEx(TObjectStream& S) override { return Checked(TCustomSortedCollection::ReadItemEx(S)); }
    // Every new object sorts after the others: its place is the end, taken at once rather than found by
    // halving the list (a drawing of n objects loads in n steps, not n log n comparisons).
    bool Search(void*, Integer& Index) override {
        Index = Count();
        return false;
    }

private:
    static TObject* Checked(TObject* Item);
    template <class F> void Read(TObjectStream& S, F&& Load);
    TObjectStream* FReading = nullptr;
    TLayer* FOwner;
    std::vector<TGraphObject*> FToResolve;
    bool FResolveKnown = false;
};

// Fetches an object's first four cache lines ahead of a pass that removes or frees it: such a pass
// reads its first lines and its dependents list further in, and over 10^5 objects none is cached.
inline void FetchObjectAhead(const void* O) {
    for (int Line = 0; Line < 4; ++Line) __builtin_prefetch(static_cast<const char*>(O) + 64 * Line);
}

class TLayer : public TCustomLayer {
    DECLARE_CLASS(TLayer, TCustomLayer)
public:
    TLayer();
    ~TLayer() override;

    TVectPicture* Picture = nullptr;
    TLayerObjects* Objects;

    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override { Load(S); }
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    bool IsEmpty() const override { return Objects->Count() == 0; }
    void Changed() override;

    void SetPicture(TVectPicture* APicture);
    // Raises EGraphError 20108 for an object that lies on a layer; False when the object refuses.
    bool AddObject(TGraphObject* Obj);
    // As AddObject, at position Index of the painting order (the end when Index is out of range).
    bool InsertObjectAt(TGraphObject* Obj, Integer Index);
    // Objects going back at once (the caller asked CanAddToLayer), in one pass over the list: Places[i]
    // is the index Objs[i] is to have in the list afterwards, -1 the end; as inserting them one at a
    // time in ascending order of their places (clamped to the end). The list grows as those inserts
    // would have grown it.
    void InsertObjects(const std::vector<TGraphObject*>& Objs, const std::vector<Integer>& Places);
    // Places for InsertObjects from the positions a removal recorded: Positions[i] is where object i
    // stood when it left, the objects before it in the list of leavers already gone (-1 unknown).
    // Putting them back one at a time, last first, gives the order these places give. Count: the list's
    // count now. n log n.
    static std::vector<Integer> PlacesFromPositions(const std::vector<Integer>& Positions, Integer Count);
    // Out of the selection and the list (marked only while a TLayerRemovalBatch is open).
    void RemoveObject(TGraphObject* Obj);
    // Out of the list only (marked only while a batch is open); the object keeps its selection.
    void TakeOut(TGraphObject* Obj);
    void RemoveIfDeletable(TGraphObject* Obj);
    void UnlinkAll();
    void ScaleObjects(double Factor);
    void MirrorObjectsX(Integer A);
    void MirrorObjectsY(Integer A);
    void ResolveRefsPass();
    void ResolveRefsPass2();
    // Object I of the list, the one 8 further on fetched ahead (passes over every object).
    TGraphObject* PassObject(Integer I) const;
    void CollectBlocks(TObjectCollection* List);
    void Paint(HDC Dc, double Scale);
    void PaintMoved(HDC Dc, bool SelectedOnly, double Scale);
    void PaintForPrint(HDC Dc, Integer ColorMode);
    void ExportToCanvas(IExportCanvas& Canvas);
    void RedrawObject(TGraphObject* Obj);
    void AssignNumbers(Integer& Counter);
    TGraphObject* ObjectByNumber(Integer N) const;
    TGraphObject* FindByIdStr(const String& Name) const;
    TGraphObject* FindByObjClass(Integer Kind) const;
    Integer UserX(Integer X) const;
    Integer UserY(Integer Y) const;

private:
    friend class TLayerRemovalBatch;
    void StoreObjects(TObjectStream& S, bool Ex);
    // Closes the list up: the marked objects leave it in one pass. Their indices before, in the order
    // they were marked (-1 for one not found).
    std::vector<Integer> CloseUp(bool& ByMarks);
    std::vector<Integer> CloseUpBy(const std::vector<TGraphObject*>& Gone, bool& ByMarks);
    // The list with Objs merged in at Places (ascending, equal places in their order, -1 the end).
    void MergeInOrder(const std::vector<TGraphObject*>& Objs, const std::vector<Integer>& Places,
                      std::vector<TObject*>& Merged) const;
    void FlushRemovals();
    std::vector<TGraphObject*> FLeaving;  // marked by an open batch, in the order they left
};

// Object -> number, open addressing in one array: the removal of k objects fills it with k entries
// without an allocation each (a node map of 10^5 entries spent its time in malloc and page faults).
class TObjectIndexMap {
public:
    void Reserve(size_t N);
    // Keeps the first value put for an object.
    void Put(TGraphObject* Obj, Integer Value) { Store(Obj, Value, false); }
    // Replaces the value an object has.
    void Set(TGraphObject* Obj, Integer Value) { Store(Obj, Value, true); }
    // -1 when Obj is not there.
    Integer Get(TGraphObject* Obj) const;
    size_t Size() const { return FCount; }
    void Clear() {
        FSlots.clear();
        FCount = 0;
    }

private:
    void Store(TGraphObject* Obj, Integer Value, bool Replace);
    size_t Slot(TGraphObject* Obj) const;
    std::vector<std::pair<TGraphObject*, Integer>> FSlots;
    size_t FCount = 0;
};

// Objects a drawing lets go of at once (TVectPicture::ForgetJoinsAndSteps): asked by pointer, without
// reading the object asked about (a step may refer to a partner freed before). A table is made at the
// first question about more than a few objects, so a walk over a list asks in constant time.
class TForgottenObjects {
public:
    explicit TForgottenObjects(const std::vector<TGraphObject*>& AObjs) : Objs(AObjs) {}
    const std::vector<TGraphObject*>& Objs;
    bool Has(TGraphObject* Obj) const {
        if (!Obj) return false;
        if (Objs.size() <= 8) return std::find(Objs.begin(), Objs.end(), Obj) != Objs.end();
        if (FTable.Size() == 0) {
            FTable.Reserve(Objs.size());
            for (TGraphObject* O : Objs) FTable.Put(O, 1);
        }
        return FTable.Get(Obj) > 0;
    }

private:
    mutable TObjectIndexMap FTable;
};

// While one is open, objects leaving layers are only marked: each layer closes its list up in one pass
// when the batch ends (or before an object joins it), rather than moving the rest of the list for every
// object that leaves (deleting k of n objects took n * k steps). The lists then hold objects that have
// left until the batch is flushed: code run inside one does not walk the layers it removes from.
// Batches nest: an inner one leaves the work to the outer one.
class TLayerRemovalBatch {
public:
    TLayerRemovalBatch();
    ~TLayerRemovalBatch();
    TLayerRemovalBatch(const TLayerRemovalBatch&) = delete;
    TLayerRemovalBatch& operator=(const TLayerRemovalBatch&) = delete;

    // The open batch (the outermost), nil for none.
    static TLayerRemovalBatch* Current();
    // Closes up every list with marked objects.
    void Flush();
    // Where Obj stood when it left, the objects that left its layer before it gone: the place putting
    // them back one at a time, last first, needs. -1 when not known (yet: before a flush).
    // Hint: where in the order of closing up to look first, moved past a match (callers asking in
    // that order find each answer there, without the table).
    Integer PositionOf(TGraphObject* Obj, size_t* Hint = nullptr) const;
    // Run once at the next flush (positions are known then).
    void AfterFlush(std::function<void()> Action);
    // Obj (unlinked now, if it is not) is freed after the lists are closed up: freed at once it would
    // leave its address in a list until then.
    void FreeLater(TGraphObject* Obj);
    // About N objects will leave (freed later when Freed): the lists are sized once for them.
    void Reserve(size_t N, bool Freed);

private:
    friend class TLayer;
    void Mark(TLayer* L, TGraphObject* Obj);
    TLayerRemovalBatch* Owner() { return FOuter ? FOuter : this; }
    TLayerRemovalBatch* FOuter = nullptr;
    std::vector<TLayer*> FLayers;
    // The places in the order the lists were closed up; the table is filled from them when an answer is
    // not where the hint points.
    std::vector<std::pair<TGraphObject*, Integer>> FClosed;
    mutable TObjectIndexMap FPositions;
    mutable size_t FInTable = 0;
    // No object twice in FClosed (one flush, each list closed up by its marks): a hint's match is the
    // answer.
    bool FDistinct = true;
    bool FFlushed = false;
    std::vector<std::function<void()>> FAfterFlush;
    std::vector<TGraphObject*> FFreeLater;
    size_t FExpected = 0;
};

class EGraphError : public Exception {
public:
    using Exception::Exception;
};
