#pragma once
// Labels: a leader line from a drawing element (the host) to a text box at its far end E. The custom
// label holds the leader, the box and how they are drawn; TLabelObject shows its host's label text and
// follows the host; TTextLabelObject carries a text of its own. X, Y is the leader's start, (X + dX, Y +
// dY) its end E where the box sits.
#include "drawing/LineObjects.h"
#include "drawing/Undo.h"

// Kind bytes.
constexpr Byte okLabel = 55, okTextLabel = 60;
// The index of a label's box handle.
constexpr Integer BoxHandleIndex = 2147483644;

// Label directions: where the box lies relative to E.
constexpr Byte ldLeft = 1, ldRight = 2, ldUp = 4, ldDown = 8, ldCentredH = 16, ldCentredV = 32;

// The box of a label by the direction table, from E = (EX, EY), W = Width, A = Above, D = Below.
TRect LabelBoxFor(Byte Direction, Integer EX, Integer EY, Integer W, Integer A, Integer D);

class TCustomLabelObject : public TLineObject, public ILabelLayout, public ILabelMoveTarget {
    DECLARE_CLASS(TCustomLabelObject, TLineObject)
public:
    TCustomLabelObject();
    TCustomLabelObject(Integer X1, Integer Y1, Integer X2, Integer Y2);

    Byte Dir = ldRight;
    // The box's length along the reading direction and its extent on either side of the reading line.
    Integer Width = 0, Above = 3, Below = 0;
    // Decorations: 0 leader and underline, 1 leader, 2 underline, 3 text only, 4 dot, leader and
    // underline, 5 dot and leader, 255 (default) leader and underline.
    Byte LabelStyle = 255;
    // Not stored: 1 the leader, 2 the box was found nearer by the last DistanceTo; 0 neither.
    Byte Part = 2;

    TRect GetLabelBox() const;
    TPoint BoxHandlePoint() const;
    // Turns the direction to the side the leader's end points to.
    void FixDirection();

    // Records: the line's, then Direction, Width, Above, Below, LabelStyle (current layout only).
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    bool DeleteWhenDegenerate() override { return false; }
    virtual void DrawLabel(HDC Dc, double Scale);
    using TGraphObject::ExportLabel;
    virtual void ExportLabel(IExportCanvas& Canvas);

    void Paint(HDC Dc, double Scale) override;
    void ExportToCanvas(IExportCanvas& Canvas) override { ExportLabel(Canvas); }
    void GetHint(String& S) override;
    TGraphObject* GetHighlightHandle() override { return nullptr; }
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    bool HostsDependents() const override { return false; }
    void KeepShape(TShapeState& S) const override;
    void MeasuredSizes(std::vector<Integer*>& Sizes) override { Sizes.insert(Sizes.end(), {&Width, &Above, &Below}); }
    bool AreaMeasuredByPaint() const override { return true; }
    void MeasureForPaint(HDC Dc, double Scale) override;
    void RestoreShape(TShapeState& S) override;
    void MirrorX(Integer A) override;
    void MirrorY(Integer A) override;
    void AttachedNotify(TGraphObject* NewHost) override;
    void DetachedNotify(TGraphObject* OldHost) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void EditOnDblClick(TObject* Window) override;
    // Leaves the picture's list of labels to connect, then the base's unlinking.
    void Unlink() override;

    // ILabelLayout: the size the host measured, the box, the leader and the direction.
    void SetLabelSize(Integer AWidth, Integer AHeight) override;
    TRect LabelBox() const override { return GetLabelBox(); }
    TPoint LeaderDelta() const override { return TPoint{dX, dY}; }
    Byte LabelDirection() const override { return Dir; }

    // ILabelMoveTarget: the dragged part and the direction, for the label-move undo item.
    Byte HitPart() const override { return Part; }
    void SetHitPart(Byte P) override { Part = P; }
    Byte Direction() const override { return Dir; }
    void SetDirection(Byte D) override { Dir = D; }
    void UpdateLineData() override { TLineObject::UpdateLineData(); }

protected:
    // The class's kind byte (the line's 5 for the custom label).
    virtual Byte OwnKind() const { return okLine; }
    // Width and Above from the text in the font in force (plus margins, at least MinLabelLen); the
    // margin. Below is set to 0 when ResetBelow.
    Integer MeasureLabel(HDC Dc, const String& Text, bool ResetBelow);
    // The text is at least MinScreenTextHeigh pixels high at Scale.
    static bool TextLargeEnough(HDC Dc, double Scale);
    void DrawOutline(HDC Dc);
};

class TLabelObject : public TCustomLabelObject {
    DECLARE_CLASS(TLabelObject, TCustomLabelObject)
    DECLARE_REG_CODE(DrawRegCode::LabelObject)
public:
    TLabelObject();
    TLabelObject(Integer X1, Integer Y1, Integer X2, Integer Y2);

    // The Number of the host in the stored picture; -1 without host.
    Integer RefIndex = -1;

    // Current layout: the custom label's record, then RefIndex. Legacy: the line's legacy record,
    // RefIndex, Direction, Width, Above.
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    Integer GetRefIndex() override { return RefIndex; }
    void SetRefIndex(Integer Value) override { RefIndex = Value; }
    void GetLabelText(String& S) override;
    void DrawLabel(HDC Dc, double Scale) override;
    using TCustomLabelObject::ExportLabel;
    void ExportLabel(IExportCanvas& Canvas) override;
    bool ShouldDetachOnMove() override;
    void MeasureForPaint(HDC Dc, double Scale) override;
    void DragBy(Integer PX, Integer PY, Integer DX, Integer DY) override;
    void OffsetBy(Integer PX, Integer PY, Integer DX, Integer DY) override;
    void MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) override;
    void CreateSelectors() override;
    void MarkSelected() override;
    void Unselect() override;
    bool ResolveConnection() override;
    // The line's end of a move; then the label joins the picture's list of labels to connect (once; a
    // results picture keeps none), which the picture's end of a move resolves.
    void EndMove() override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;

protected:
    Byte OwnKind() const override { return okLabel; }
    // The box is being dragged alone: the box was grabbed, the label moves and at most one object is
    // selected.
    bool DraggingBox() const;
};

class TTextLabelObject : public TLabelObject {
    DECLARE_CLASS(TTextLabelObject, TLabelObject)
    DECLARE_REG_CODE(DrawRegCode::TextLabelObject)
public:
    TTextLabelObject();
    TTextLabelObject(Integer X1, Integer Y1, Integer X2, Integer Y2);

    // Records: the label's, then the text (16-bit length; the legacy layout a 1-byte length), with the
    // IdStr in front of it when there is one.
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    void GetText(String& S) override { S = FText; }
    void SetTextValue(const String& Value) override { FText = Value; }
    void SetText(const String& Value) override;
    void GetLabelText(String& S) override { S = FText; }
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void EditOnDblClick(TObject* Window) override;

    String Text() const { return FText; }
    Integer GetAlign() const { return 1; }
    void SetAlign(Integer) {}

protected:
    Byte OwnKind() const override { return okTextLabel; }

private:
    String FText;
};

void RegisterLabelObjects();
