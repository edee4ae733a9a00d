#pragma once
// Record-bound table data: the columns are the fields of a record (one per field, in field order, as
// wide as the field's TabDisplayLength), the header lines come from the fields' table captions and
// units, and each row is the fields' texts for the object linked to the row. Typing into a cell goes
// through the field's validation and is written into the object.
//
// The table registers itself with its record as a consumer; the record's destruction sets the table's
// record to nil, which leaves it without columns.
#include "tables/Tab.h"

#include "components/Records.h"

using TRowObjectEvent = TEvent<void(TObject* Sender, Integer Row, TObject*& Obj)>;

class TCustomDBTabData : public TTabData, public TRecordConsumer {
    DECLARE_CLASS(TCustomDBTabData, TTabData)
public:
    explicit TCustomDBTabData(TComponent* AOwner);
    ~TCustomDBTabData() override;

    TCustomQVDBRecord* QVDBRecord() const { return FQVDBRecord; }
    // Unregisters from the old record, uses Value for the columns and the rows, registers with Value,
    // masks out the hidden fields' columns and rebuilds the header.
    void SetQVDBRecord(TCustomQVDBRecord* Value);
    TCustomQVDBRecord* QVDBRowRecord() const { return FQVDBRowRecord; }
    void SetQVDBRowRecord(TCustomQVDBRecord* Value);
    bool ShowUnits() const { return FShowUnits; }
    void SetShowUnits(bool Value);
    // The row whose object was linked last; -1 before any.
    Integer LinkedRow = -1;

    Integer GetHeaderCount() override;
    void GetHeaderText(Integer Index, String& S) override;
    void GetRowText(Integer Row, String& S) override;
    void GetSearchLine(Integer Row, String& S) override;
    TCustomQVField* GetField(Integer Row, Integer Col) override;
    void GetCellEditText(Integer Row, Integer Col, String& EditText) override;
    void GetCellEditOptions(Integer Row, Integer Col, Integer& MaxLen, Word& Style, TBtnStyle& BtnStyle,
                            void*& Params) override;
    bool CheckCell(Integer Row, Integer Col, const String& CellUPCASE, const String& Cell) override;
    void DoHelp(TTabCellEditor* Editor, Integer Row, Integer Col, const String& CellText, const String& DefaultHelp,
                TSetTextMode& SetTextMode, bool& ShowDefault) override;
    void DoCellPullDown(TTabCellEditor* Editor, Integer Row, Integer Col, Integer X, Integer Y, Integer W, Integer H,
                        const String& Text) override;
    bool DoOwnerDrawCell(TCanvas* Canvas, Integer Row, bool& DrawBorder, Word Style, const TRect& Rect,
                         Integer Margin, Integer Col) override;
    void GetHintTitle(Integer Col, String& S) override;
    void GetFormatTitle(Integer Col, String& S) override;
    void GetSortTitle(Integer Col, String& S) override;
    void CountColumns() override { CountColumns(false); }
    // With a record: the mask (all columns when All) loses the bits of the fields that are not Visible.
    void CountColumns(bool All);

    // TRecordConsumer: the record goes away.
    void RecordDropped(TCustomQVDBRecord* Record) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Draws a lookup item or a glyph into the cell; False when the table draws the text.
    bool DrawFieldCell(TCanvas* Canvas, TCustomQVField* Field, const TRect& Rect, Word Style, Integer Margin);

private:
    // The row record's field Col; nil out of range.
    TCustomQVField* RowField(Integer Col) const;
    // The format or sort title built from the field.
    void FieldTitle(Integer Col, String& S);

    TCustomQVDBRecord* FQVDBRecord = nullptr;
    TCustomQVDBRecord* FQVDBRowRecord = nullptr;
    bool FShowUnits = true;
};

class TDBTabData : public TCustomDBTabData {
    DECLARE_CLASS(TDBTabData, TCustomDBTabData)
public:
    explicit TDBTabData(TComponent* AOwner) : TCustomDBTabData(AOwner) {}

    // Links the row's object (OnGetRecordLinkedObject) to the row record without notification.
    bool LinkRow(Integer Row) override;

    TRowObjectEvent OnGetRecordLinkedObject;
};
