#pragma once
// TLinesDataSource: numbered rows served to a table view (and to printing) through events; the table
// data classes derive from it, publish its events and implement the three row operations.
#include "objects/Compare.h"
#include "platform/graphics/Graphics.h"

using TGetCountEvent = TEvent<void(TObject* Sender, Integer& Count)>;
using TGetMinPrnLinesEvent = TEvent<void(TObject* Sender, Integer Index, Integer& Count)>;
using TGetRowPrnLinesEvent = TEvent<void(TObject* Sender, Integer Index, Integer cXChar, Integer LineHeight,
                                         Integer FreeLines, Integer BodyWidth, Integer& aCount)>;

// What a table's row painter fills in while it paints (defined by the tables).
struct TCellPaintInfo;

class TLinesDataSource : public TCompare {
    DECLARE_CLASS(TLinesDataSource, TCompare)
public:
    explicit TLinesDataSource(TComponent* AOwner);

    // 10 at design time; otherwise what OnGetCount leaves (0 without it).
    virtual Integer GetCount();
    // Header lines of the table: 0 here.
    virtual Integer GetHeaderCount();
    // False for an Index outside 0..GetCount - 1; otherwise Index becomes the current row.
    virtual bool SetRow(Integer Index);
    // Printed lines the current row needs at least: 1, or what OnGetMinPrnLines leaves.
    virtual Integer GetMinPrnLines();
    // Printed lines row Index needs: 1, or what OnGetRowPrnLinesNo leaves.
    virtual Integer GetRowPrnLines(Integer Index, Integer cXChar, Integer LineHeight, Integer FreeLines,
                                   Integer BodyWidth);
    // The display text of data row Row.
    virtual void GetLine(Integer Row, String& S) = 0;
    // The text of header line Index.
    virtual void GetHeaderLine(Integer Index, String& S) = 0;
    // Paints row Row (a header line when Flags has 4) into Rect of Canvas.
    virtual void PaintRow(Integer Row, TCanvas* Canvas, Word Flags, const TRect& Rect, TCellPaintInfo& Info) = 0;

    Integer GetRow() const { return FRow; }

    TGetCountEvent OnGetCount;
    TGetMinPrnLinesEvent OnGetMinPrnLines;
    TGetRowPrnLinesEvent OnGetRowPrnLinesNo;

private:
    Integer FRow = 0;
};
