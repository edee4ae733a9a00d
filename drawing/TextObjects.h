#pragma once
// Text objects: one or more lines of text at X, Y, horizontal or reading upwards, aligned left, centred
// or right against the anchor, optionally framed and filled. The box (dX, dY) is measured from the text
// in the font in force whenever the object is painted, and then serves hit tests, regions, handles and
// the record. TTextObject0 lays out, paints and exports; TTextObject holds the lines and the record.
#include "drawing/RectObjects.h"

#include <QStringList>

#include <vector>

// Kind bytes.
constexpr Byte okText = 45, okTextFramed = 46, okTextFramedFilled = 47;
// Text flags: orientation and alignment bits.
constexpr Byte tfHorizontal = 2, tfVertical = 4, tfLeft = 16, tfCentred = 32, tfRight = 64;
// The index of a text's handle.
constexpr Integer TextHandleIndex = 2147483644;

// The layout of the lines, measured in the font in force.
struct TTextObjectLayout {
    Integer LineHeight = 0;  // TextHeight("Śj")
    Integer Quarter = 0;     // LineHeight / 4, rounded
    Integer Widest = 0;      // W, the widest measure
    Integer Pad = 0;         // Quarter when framed
    Integer DX = 0, DY = 0;  // the box (turned for vertical text)
    Integer AlignOffset = 0;
    std::vector<String> Shown;     // the lines as drawn
    std::vector<Integer> Measures;  // each line's measure
};

class TTextObject0 : public TRectangleObject {
    DECLARE_CLASS(TTextObject0, TRectangleObject)
public:
    TTextObject0();
    TTextObject0(Integer AX, Integer AY);

    bool Framed = false;
    Byte TextFlags = tfHorizontal;
    // Derived from the alignment and the box: how far the box is shifted against the anchor along the
    // reading direction.
    Integer AlignOffset = 0;

    bool Vertical() const { return TextFlags & tfVertical; }
    // 1 left (also without an alignment bit, as the text is laid out), 2 centred, 3 right.
    Integer GetAlign() const;
    void SetAlign(Integer Value);
    void SetFramed(bool Value);
    TPoint TextHandlePoint() const;
    // The box as the object covers it: Left, Top, Right, Bottom in order.
    TRect TextBox() const;
    // Lays the lines out on Dc (PaintDC when there is one) and takes the measured box.
    TTextObjectLayout Measure(HDC Dc);
    // AlignOffset from the alignment and the box's length along the reading direction.
    void UpdateAlignOffset();

    void SetFilled(bool Value) override;
    void Paint(HDC Dc, double Scale) override;
    void PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    void CreateSelectors() override;
    TGraphObject* GetHighlightHandle() override { return nullptr; }
    void MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) override;
    void KeepShape(TShapeState& S) const override;
    void MeasuredSizes(std::vector<Integer*>& Sizes) override { Sizes.insert(Sizes.end(), {&dX, &dY, &AlignOffset}); }
    void RestoreShape(TShapeState& S) override;
    void MarkSelected() override;
    void Unselect() override;
    void MirrorX(Integer A) override;
    void MirrorY(Integer A) override;
    Integer DistanceTo(Integer PX, Integer PY) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;
    void GetHint(String& S) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;

protected:
    Byte KindFor(bool AFilled) const override;
    // Places X, Y, dX, dY so that the box is Box (in order) with the current orientation and alignment.
    void PlaceBox(const TRect& Box);
};

class TTextObject : public TTextObject0 {
    DECLARE_CLASS(TTextObject, TTextObject0)
    DECLARE_REG_CODE(DrawRegCode::TextObject)
public:
    TTextObject();
    TTextObject(Integer AX, Integer AY);

    QStringList Lines;

    // Current layout: the rectangle's record, the text (16-bit length, IdStr in front when there is
    // one), Framed, flags, Filled (the second copy wins). Legacy: the rectangle's legacy record, the text
    // with a 1-byte length, Framed, flags.
    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;

    void GetText(String& S) override { S = Lines.join(QLatin1Char('|')); }
    void SetTextValue(const String& Value) override;
    void SetText(const String& Value) override;
    Integer TextLineCount() override { return Integer(Lines.size()); }
    void GetTextLine(Integer Index, String& S) override { S = Lines.value(Index); }
    void GetHint(String& S) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void EditOnDblClick(TObject* Window) override;

    String Text() const { return Lines.join(QLatin1Char('|')); }
    // Changes the alignment bits with the handles hidden and the area repainted.
    void ChangeAlign(Integer Value);

private:
    void AfterLoad(const String& Stored);
};

void RegisterTextObjects();
