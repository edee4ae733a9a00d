#pragma once
// TGraphObject: the base of every drawing object and of the selection handles. It holds what every
// object has (position, kind byte, layer, style word, plan/diagram partner, the objects attached to it,
// an optional override of the layer's pen, brush and font, the paint mode) and the protocol through
// which the document, the windows, the editor tables, undo, the clipboard, printing and the CAD export
// drive any object without knowing its class. Object classes override the virtual operations below.
//
// Ownership: the layer owns the object. Dependents, Host, OwnerGroup and Partner are plain references
// kept consistent in both directions; PenFontBrush is owned.
#include "drawing/DrawAttrs.h"
#include "objects/Collections.h"
#include "objects/Streamable.h"

#include <bitset>
#include <memory>
#include <vector>

class TLayer;
class TVectPicture;
class TUpdateRegion;
class IExportCanvas;
class ILabelLayout;

using TKindSet = std::bitset<256>;

// What a handle's drag may change of an object (KeepShape), read back in the order it was written
// (RestoreShape). Doubles hold the integer fields exactly and an angle bit for bit.
struct TShapeState {
    std::vector<double> Values;
    size_t Next = 0;
    void Put(double V) { Values.push_back(V); }
    double Get() { return Next < Values.size() ? Values[Next++] : 0; }
    Integer GetInt() { return Integer(Get()); }
};

// Paint modes.
constexpr Byte pmNormal = 1, pmErased = 2, pmSelected = 4, pmFound = 8, pmFoundSelected = 16, pmMoving = 32;

// StateFlags bits the base sets and reads.
constexpr Cardinal sfMoveStarted = 0x1, sfSelected = 0x20, sfUnlinked = 0x200, sfWalking = 0x800;
// Marked to leave its layer's list by an open removal batch (drawing/Layer.h).
constexpr Cardinal sfLeaving = 0x10000;
// Sized for a paint's cull once (MeasureForPaint): an area no paint has measured yet is not trusted.
constexpr Cardinal sfSizedForCull = 0x20000;

// Kind bytes the base tests.
constexpr Byte okConnector = 111, okSelector = 112, okGroup = 110;

class TGraphObject : public TLinesItem {
    DECLARE_CLASS(TGraphObject, TLinesItem)
public:
    TGraphObject();
    TGraphObject(Integer AX, Integer AY);
    ~TGraphObject() override;
    void BeforeDestruction() override;
    // Objects come from the drawing objects' pool (drawing/ObjectPool.h); who frees them is unchanged.
    static void* operator new(size_t Size);
    static void operator delete(void* P, size_t Size);

    // ---- Fields ----
    String IdStr;
    bool Filled = false;
    Byte ObjClass = 0;
    TGraphObject* OwnerGroup = nullptr;
    // Index of the owner group read from a legacy record, until the picture resolves it.
    Integer OwnerGroupIndex = -1;
    // The attached objects (not owned); for a group its members. The list is part of the object and
    // holds no array until something attaches (most objects never have a dependent).
    TObjectCollection* const Dependents = &FDependents;
    TGraphObject* Host = nullptr;
    TLayer* Layer = nullptr;
    Word Style = 0;
    TGraphObject* Partner = nullptr;
    Cardinal StateFlags = 0;
    SmallInt Reserved = 0;
    std::unique_ptr<TPenFontBrush> PenFontBrush;
    Byte PaintMode = pmNormal;
    Integer X = 0, Y = 0;

    // ---- Stream records (the base record that starts every object record) ----
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;
    void GetLineText(Integer Line, Integer Arg, String& Text) override;

    // ---- Non-virtual operations ----
    void SetPaintMode(Byte M);
    void SetX(Integer Value);
    void SetY(Integer Value);
    void Redraw();
    void RedrawAll();
    void UnselectRedraw();
    void SetMoving();
    void BeginMoving();
    void SetAttachedTo(TGraphObject* NewHost);
    void SetOwnerGroup(TGraphObject* Group);
    void SetPartner(TGraphObject* Obj);
    TVectPicture* GetPicture() const;
    bool InResultPicture() const;
    bool CanBeFilled() const;
    bool IsText() const;
    void PackPenFontBrush();
    bool IsDependent(TGraphObject* Obj) const;
    TGraphObject* DependentAt(Integer I) const;
    // Whether Obj is this object or one of its hosts (up the Host chain): hosting it here would close a
    // ring of dependents.
    bool HostedBy(const TGraphObject* Obj) const;
    // Takes H as the host again without the attach notification (the label keeps its place and layer):
    // what a loaded reference and an undone deletion restore. False, and nothing done, when H is this
    // object, depends on it or hosts nothing.
    bool LinkHost(TGraphObject* H);

    // Published properties.
    void SetIdStr(const String& Value);
    String GetLayerName() const;
    void SetFLayerName(const String& Name);
    Integer GetPenColor() const;
    void SetPenColor(Integer V);
    Integer GetBrushColor() const;
    void SetBrushColor(Integer V);
    Integer GetFontColor() const;
    void SetFontColor(Integer V);
    Integer GetBrushStyle() const;
    void SetBrushStyle(Integer V);
    Integer GetPenWidth() const;
    void SetPenWidth(Integer V);
    Integer GetPenStyle();
    void SetPenStyle(Integer V);
    String GetFontName() const;
    void SetFontName(const String& V);
    Integer GetFontSize() const;
    void SetFontSize(Integer V);
    Integer GetFontStyle() const;
    void SetFontStyle(Integer V);
    Integer EffectivePenWidth() const;
    Integer EffectivePenStyle() const;
    String HintText();

    // ---- Virtual operations, in slot order ----
    virtual void SetFilled(bool Value);
    virtual void Scale(double Factor);
    virtual Integer GetRefIndex() { return -1; }
    virtual void SetRefIndex(Integer) {}
    virtual void GetText(String& S) { S.clear(); }
    virtual void SetTextValue(const String&) {}
    virtual void SetText(const String&) {}
    virtual Integer GetStyle();
    virtual void SetStyle(Integer Value);
    virtual void SetStyleValue(Integer Value);
    virtual double GetAngle() { return 0; }
    virtual void SetAngleValue(double) {}
    virtual void SetAngle(double) {}
    virtual TGraphObject* GetPartner() { return Partner; }
    virtual Integer GetConnPointsGroup();
    virtual void SetConnPointsGroup(Integer) {}
    virtual bool GetMirrorX() { return false; }
    virtual bool GetMirrorY() { return false; }
    virtual void SetMirrorX(bool) {}
    virtual void SetMirrorY(bool) {}
    virtual void BeginMove();
    virtual void EndMove();
    virtual void Paint(HDC Dc, double Scale);
    virtual void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin);
    virtual void ExportToCanvas(IExportCanvas& Canvas);
    virtual TGraphObject* GetHighlightHandle() { return nullptr; }
    virtual bool ShouldDetachOnMove();
    virtual void CreateSelectors() {}
    virtual void SetPartnerLink(TGraphObject* Obj);
    virtual void GetHint(String& S);
    virtual void GetPlanHint(String& S) { GetHint(S); }
    virtual void GetTypeHint(String& S) { S.clear(); }
    virtual void GetTypeStr(String& S);
    virtual void GetPoint(Integer Index, TPoint& P);
    virtual void Unlink();
    virtual void BeforeRelink() {}
    virtual void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest);
    virtual void MarkErased();
    virtual void Hide();
    virtual void HideInRegion(TUpdateRegion* Region);
    virtual void MarkNormal();
    virtual void Show();
    virtual void MarkSelected();
    virtual void Select();
    virtual void Unselect();
    virtual void GetAttachOrigin(TPoint& P) { P = TPoint{X, Y}; }
    virtual void ResolveRefs();
    virtual void ResolveRefs2() {}
    virtual void RelinkBlock() {}
    virtual void CollectBlocks(TObjectCollection*) {}
    virtual void BeforeHostMove() {}
    virtual Integer TextLineCount() { return 1; }
    virtual void GetTextLine(Integer, String& S) { GetText(S); }
    virtual void GetLabelText(String& S);
    virtual TLayer* GetLabelLayer() { return nullptr; }
    virtual void PaintLabel(HDC Dc, TGraphObject* Label);
    // Sizes a label of this object for its text (the label's measured box); the margin.
    Integer SizeLabel(HDC Dc, ILabelLayout& L, String& Text);
    virtual void ExportLabel(IExportCanvas& Canvas, TGraphObject* Label);
    virtual void MirrorX(Integer) {}
    virtual void MirrorY(Integer) {}
    virtual void MoveBy(Integer DX, Integer DY);
    virtual void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle);
    // The fields a handle's drag may change (the base: X, Y; each class adds its own). A drag's undo step
    // keeps them and puts them back: dragging the handle back would compute them again from the handle's
    // place (a block's angle, a text's or label's side, a dependent put back onto its changed host) and
    // need not give the same bytes.
    virtual void KeepShape(TShapeState& S) const;
    // The stored sizes the object's last paint measured (a text's box, a mark's shelf, a label's box):
    // they follow the zoom and the device painted on, not an edit.
    virtual void MeasuredSizes(std::vector<Integer*>& Sizes) { (void)Sizes; }
    // Whether the object's area comes from such sizes (a paint's cull measures it first when no paint has).
    virtual bool AreaMeasuredByPaint() const { return false; }
    // Measures those sizes as a paint at Scale would, without painting (the font prepared as for a paint).
    virtual void MeasureForPaint(HDC Dc, double Scale) {
        (void)Dc;
        (void)Scale;
    }
    virtual void RestoreShape(TShapeState& S);
    virtual void DragBy(Integer PX, Integer PY, Integer DX, Integer DY);
    virtual void OffsetBy(Integer PX, Integer PY, Integer DX, Integer DY);
    virtual void DragAllBy(Integer PX, Integer PY, Integer DX, Integer DY);
    virtual bool CanCut(Integer, Integer) { return false; }
    virtual bool CanGlue(Integer, Integer) { return false; }
    virtual void CutAt(Integer, Integer) {}
    virtual void GlueAt(Integer, Integer) {}
    virtual bool CanCopy() { return Layer != nullptr; }
    virtual bool CanAddToLayer(TLayer*) { return true; }
    virtual bool CanDelete();
    virtual bool CanMove() { return CanDelete(); }
    virtual bool CanChangeLayer();
    virtual Integer DistanceTo(Integer PX, Integer PY);
    virtual bool InsideRect(Integer L, Integer T, Integer R, Integer B) { return TouchesRect(L, T, R, B); }
    virtual bool TouchesRect(Integer L, Integer T, Integer R, Integer B);
    virtual void AddToRegion(TUpdateRegion* Region);
    // Whether other objects may hang on this one (a label never hosts: its region would let them go).
    virtual bool HostsDependents() const { return true; }
    virtual void AttachDependent(TGraphObject* Obj);
    virtual void DetachDependent(TGraphObject* Obj);
    virtual void DependentSelected(TGraphObject*) {}
    virtual void DependentUnselected(TGraphObject*) {}
    virtual TGraphObject* GetAttachPoint(TGraphObject* Target, Integer& PX, Integer& PY);
    virtual TGraphObject* GetLabelAttachPoint(TGraphObject* Target, Integer& PX, Integer& PY) {
        return GetAttachPoint(Target, PX, PY);
    }
    virtual TGraphObject* FindAttachTarget(Integer PX, Integer PY, bool& Flag);
    virtual bool ResolveConnection() { return true; }
    virtual void AttachedNotify(TGraphObject*) {}
    virtual void DetachedNotify(TGraphObject* OldHost);
    virtual void GetSynchroKinds(TKindSet& Kinds) { Kinds.reset(); }
    virtual void GetGlueKinds(TKindSet& Kinds) { Kinds.reset(); }
    virtual TGraphObject* GetSynchroSource() { return this; }

    // Message-style operations.
    virtual TObject* GetPopupMenu() { return nullptr; }
    virtual void EditOnDblClick(TObject* Window);
    virtual void Edit() {}

private:
    TObjectCollection FDependents;
    void LoadBase(TObjectStream& S);
    void StoreBase(TObjectStream& S);
    TPenFontBrush& Own();
    void InvalidateOldArea(TUpdateRegion& Old);
    template <class F> void ChangeFontAttribute(F&& Change);
};

// What a label offers the object it labels for sizing and drawing it: the size the text needs goes in,
// the box the label then takes comes out.
class ILabelLayout {
public:
    virtual ~ILabelLayout() = default;
    virtual void SetLabelSize(Integer Width, Integer Height) = 0;
    virtual TRect LabelBox() const = 0;
    // The leader runs from the label's X, Y by this offset.
    virtual TPoint LeaderDelta() const = 0;
    // 1 or 2 horizontal, 4 or 8 vertical.
    virtual Byte LabelDirection() const = 0;
};

// Prepares the shared pen, brush and font for the object's paint mode and attributes, then paints it.
void PaintObject(TGraphObject* Obj, HDC Dc, double Scale);
// The same preparation, then the object's MeasureForPaint.
void MeasureObject(TGraphObject* Obj, HDC Dc, double Scale);
void PaintObjectTransformed(TGraphObject* Obj, HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin);
