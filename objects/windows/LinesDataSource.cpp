/*
 * Each query presets a count and passes it by reference to an event, so an event that changes
 * nothing leaves the preset as the answer.
 */
#include "LinesDataSource.h"

IMPLEMENT_CLASS(TLinesDataSource, TCompare)

TLinesDataSource::TLinesDataSource(TComponent* AOwner) : TCompare(AOwner) {}

Integer TLinesDataSource::GetCount() {
    if (IsDesigning()) return 10;
    Integer Count = 0;
    OnGetCount(this, Count);
    return Count;
}

Integer TLinesDataSource::GetHeaderCount() { return 0; }

bool TLinesDataSource::SetRow(Integer Index) {
    // A refused Index leaves the current row as it was. GetCount is asked afresh each time, so the
    // limit follows the data.
    if (Index < 0 || Index >= GetCount()) return false;
    FRow = Index;
    return true;
}

Integer TLinesDataSource::GetMinPrnLines() {
    Integer Count = 1;
    OnGetMinPrnLines(this, FRow, Count);
    return Count;
}

Integer TLinesDataSource::GetRowPrnLines(Integer Index, Integer cXChar, Integer LineHeight, Integer FreeLines,
                                         Integer BodyWidth) {
    Integer Count = 1;
    OnGetRowPrnLinesNo(this, Index, cXChar, LineHeight, FreeLines, BodyWidth, Count);
    return Count;
}
