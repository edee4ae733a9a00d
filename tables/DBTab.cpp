/*
 * Shows objects as table rows whose columns are the fields of a record. QVDBRecord supplies
 * headers, titles and the column mask; QVDBRowRecord, the same record unless set apart, supplies
 * the cells. One row record serves all rows: LinkRow points it at a row's object, and RowField
 * then gives the field of a column, so the text and edit methods link their row first. TDBTabData
 * gets the object from OnGetRecordLinkedObject. Header lines of the table's own, or handlers such
 * as OnGetLine, send the work back to TTabData.
 */
#include "tables/DBTab.h"

#include "components/Fields.h"
#include "components/LookUps.h"
#include "objects/tools/Tools.h"
#include "platform/core/Reflection.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Collation.h"

BEGIN_CLASS(TCustomDBTabData, TTabData)
    PROPERTY("QVDBRecord", &TCustomDBTabData::QVDBRecord, &TCustomDBTabData::SetQVDBRecord)
    PROPERTY("QVDBRowRecord", &TCustomDBTabData::QVDBRowRecord, &TCustomDBTabData::SetQVDBRowRecord)
        STORED([](TObject* O) {
            // Stored only when the two differ, since setting QVDBRecord gives both the same value.
            auto* T = static_cast<TCustomDBTabData*>(O);
            return T->QVDBRowRecord() != T->QVDBRecord();
        })
    PROPERTY("ShowUnits", &TCustomDBTabData::ShowUnits, &TCustomDBTabData::SetShowUnits) DEFAULT(true)
END_CLASS

BEGIN_CLASS(TDBTabData, TCustomDBTabData)
    EVENT("OnGetRecordLinkedObject", &TDBTabData::OnGetRecordLinkedObject)
END_CLASS

TCustomDBTabData::TCustomDBTabData(TComponent* AOwner) : TTabData(AOwner) {}

TCustomDBTabData::~TCustomDBTabData() {
    // The main record knows this table as a consumer, a separate row record only through a free
    // notification, so each tie is undone in its own way.
    if (FQVDBRecord) FQVDBRecord->RemoveConsumer(this);
    if (FQVDBRowRecord && FQVDBRowRecord != FQVDBRecord) FQVDBRowRecord->RemoveFreeNotification(this);
}

// Replaces the row record too, so a separate QVDBRowRecord has to be set after this one.
void TCustomDBTabData::SetQVDBRecord(TCustomQVDBRecord* Value) {
    if (Value == FQVDBRecord) return;
    if (FQVDBRecord) FQVDBRecord->RemoveConsumer(this);
    // Assigned before SetQVDBRowRecord, which compares the old row record with FQVDBRecord: an old
    // record that served as both no longer equals it and so loses its free notification.
    FQVDBRecord = Value;
    SetQVDBRowRecord(Value);
    if (Value) Value->AddConsumer(this);
    if (IsLoading() || IsDestroying()) return;
    CountColumns(false);
    HeaderChanged();
}

void TCustomDBTabData::SetQVDBRowRecord(TCustomQVDBRecord* Value) {
    if (Value == FQVDBRowRecord) return;
    // When the old row record is also the main record its notification stays, because FQVDBRecord
    // still points to it.
    if (FQVDBRowRecord && FQVDBRowRecord != FQVDBRecord) FQVDBRowRecord->RemoveFreeNotification(this);
    FQVDBRowRecord = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomDBTabData::SetShowUnits(bool Value) {
    if (Value == FShowUnits) return;
    FShowUnits = Value;
    if (!IsLoading()) HeaderChanged();
}

void TCustomDBTabData::RecordDropped(TCustomQVDBRecord* Record) {
    // A separate row record is just forgotten. Losing the main record goes through the setter,
    // which clears the row record as well, even a separate one.
    if (Record == FQVDBRowRecord && Record != FQVDBRecord) FQVDBRowRecord = nullptr;
    if (Record == FQVDBRecord) SetQVDBRecord(nullptr);
}

void TCustomDBTabData::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The pointers are cleared directly, not through the setters, which would call back into a
    // component that is being removed.
    if (AComponent == FQVDBRowRecord) FQVDBRowRecord = nullptr;
    if (AComponent == FQVDBRecord) {
        FQVDBRecord = nullptr;
        if (!IsDestroying()) HeaderChanged();
    }
}

// Does not link a row: the field stands for whatever object the row record is linked to now. Null
// for a column outside 0 to count - 1.
TCustomQVField* TCustomDBTabData::RowField(Integer Col) const {
    if (!FQVDBRowRecord || Col < 0 || Col >= FQVDBRowRecord->GetFieldCount()) return nullptr;
    return FQVDBRowRecord->GetField(Col);
}

// ---- header ----

Integer TCustomDBTabData::GetHeaderCount() {
    if (HeaderLines()->Count() > 0) return HeaderLines()->Count();
    return FQVDBRecord ? (FShowUnits ? 2 : 1) : 0;
}

void TCustomDBTabData::GetHeaderText(Integer Index, String& S) {
    if (HeaderLines()->Count() > 0 || !FQVDBRecord) {
        TTabData::GetHeaderText(Index, S);
        return;
    }
    S.clear();
    const Integer N = FQVDBRecord->GetFieldCount();
    for (Integer I = 0; I < N; ++I) {
        TCustomQVField* F = FQVDBRecord->GetField(I);
        // The separator is added even for a null field, so that the columns after it keep their
        // places.
        if (I > 0) S += Separator();
        if (!F) continue;
        if (!F->Required()) S += QStringLiteral("%G");
        const Integer Width = F->TabDisplayLength();
        const String Caption = F->TabCaption();
        String Cell;
        // A field with a table width has both lines centred in it. Without one the caption sets
        // the width: under "Weight" the units "kg" are centred in 6 characters.
        if (Width > 0)
            CenterStr(Index == 0 ? Caption : F->Units(), Width, Cell);
        else if (Index == 0)
            Cell = Caption;
        else
            CenterStr(F->Units(), Integer(Caption.length()), Cell);
        S += Cell;
    }
}

// ---- rows ----

void TCustomDBTabData::GetRowText(Integer Row, String& S) {
    if (OnGetLine || !FQVDBRowRecord) {
        TTabData::GetRowText(Row, S);
        return;
    }
    S.clear();
    // A row without an object gives an empty line, not the values of the row linked before.
    if (!LinkRow(Row)) return;
    const Integer N = FQVDBRowRecord->GetFieldCount();
    for (Integer I = 0; I < N; ++I) {
        if (I > 0) S += Separator();
        TCustomQVField* F = FQVDBRowRecord->GetField(I);
        if (!F) continue;
        QChar Style = QChar(0);
        if (F->OnGetTabCellStyle) {
            try {
                F->OnGetTabCellStyle(F, Style);
            } catch (...) {
                // A handler that fails gives a plain cell.
                Style = QChar(0);
            }
        }
        // The style is written into the row text as "%" and one character before the cell; a null
        // character means no style.
        if (!Style.isNull()) S += QLatin1Char('%') + Style;
        String Cell;
        // The picture is drawn by DrawFieldCell, so the text only keeps its room in spaces; a
        // negative width counts as 0.
        if (F->DisplayStyle() == dsGlyph)
            Cell = String(std::max(F->TabDisplayLength(), 0), QLatin1Char(' '));
        else
            F->GetTabText(Cell);
        // A field without a table width has the column of its caption in the header: its cells fill that
        // column too (a flag's one character put every column after it under the wrong header).
        if (F->TabDisplayLength() <= 0 && Cell.length() < F->TabCaption().length()) Cell = F->PadText(Cell, Integer(F->TabCaption().length()));
        S += Cell;
    }
}

void TCustomDBTabData::GetSearchLine(Integer Row, String& S) {
    if (OnGetSearchLine) {
        TTabData::GetSearchLine(Row, S);
        return;
    }
    // Unlike GetRowText, this joins the plain field texts, without style marks or padding, so a
    // search does not meet them.
    S.clear();
    if (!FQVDBRowRecord || !LinkRow(Row)) return;
    for (Integer I = 0; I < FQVDBRowRecord->GetFieldCount(); ++I) {
        if (I > 0) S += Separator();
        if (TCustomQVField* F = FQVDBRowRecord->GetField(I)) S += F->Text();
    }
}

TCustomQVField* TCustomDBTabData::GetField(Integer Row, Integer Col) {
    // The field belongs to the shared row record: its value is this row's only until another row
    // is linked.
    return LinkRow(Row) ? RowField(Col) : nullptr;
}

void TCustomDBTabData::GetCellEditText(Integer Row, Integer Col, String& EditText) {
    if (LinkRow(Row)) {
        FQVDBRowRecord->UpdateControls();
        TCustomQVField* F = RowField(Col);
        // Filled in before the call to TTabData, which thus receives the field's text; for a row
        // without an object EditText goes on as it came.
        EditText = F ? F->Text() : String();
    }
    TTabData::GetCellEditText(Row, Col, EditText);
}

void TCustomDBTabData::GetCellEditOptions(Integer Row, Integer Col, Integer& MaxLen, Word& Style, TBtnStyle& BtnStyle,
                                          void*& Params) {
    if (LinkRow(Row))
        if (TCustomQVField* F = RowField(Col)) {
            MaxLen = F->MaxLength();
            BtnStyle = F->BtnStyle();
            if (F->ReadOnly()) {
                // A read-only field loses its spin or arrow-down button; the other button styles
                // stay.
                if (BtnStyle == btnsSpin || BtnStyle == btnsArrowDown) BtnStyle = btnsNo;
                Style |= 0x100;
            }
            // Applies only when the caller has set neither bit. With 5 fields, column 4 gets 1 and
            // columns 0 to 3 get 0x10.
            if (BtnStyle != btnsNo && !(Style & (1 | 0x10)))
                Style |= Col == FQVDBRowRecord->GetFieldCount() - 1 ? 1 : 0x10;
            if (F->TabEditStretch()) Style |= 8;
        }
    TTabData::GetCellEditOptions(Row, Col, MaxLen, Style, BtnStyle, Params);
}

bool TCustomDBTabData::CheckCell(Integer Row, Integer Col, const String& CellUPCASE, const String& Cell) {
    if (OnCheckCell) return TTabData::CheckCell(Row, Col, CellUPCASE, Cell);
    TCustomQVField* F = LinkRow(Row) ? RowField(Col) : nullptr;
    // Nothing can be stored here, so the text is accepted and dropped; false would report it as
    // wrong.
    if (!F || F->ReadOnly()) return true;
    const String Typed = F->CharCase() == ecUpperCase   ? CellUPCASE
                         : F->CharCase() == ecLowerCase ? AnsiLowerCase(Cell)
                                                        : Cell;
    // Any result but 0 rejects the text before the field is changed.
    if (F->CheckText(Typed, true, true) != 0) return false;
    const String Old = F->Text();
    F->SetText(Cell);
    // The text is read back from the field, so an entry that leaves it the same repaints nothing.
    // A change repaints the whole row, columns 0 to 255, not just Col.
    if (F->Text() != Old) InvalidateCells(0, Row, 255, Row, true);
    return true;
}

// ---- help and pull-down ----

void TCustomDBTabData::DoHelp(TTabCellEditor* Editor, Integer Row, Integer Col, const String& CellText,
                              const String& DefaultHelp, TSetTextMode& SetTextMode, bool& ShowDefault) {
    if (Row < 0 || Col < 0) return;
    if (!Editor) {
        TTabData::DoHelp(Editor, Row, Col, CellText, DefaultHelp, SetTextMode, ShowDefault);
        return;
    }
    // The OnHelp handler comes first and can end the matter by clearing ShowDefault; then the
    // field is asked. If neither gives help, ShowDefault stays true for the caller.
    ShowDefault = true;
    if (OnHelp) RunHelpEvent(Editor, Row, Col, DefaultHelp, SetTextMode, ShowDefault);
    if (!ShowDefault || Editor->EditorReadOnly() || !LinkRow(Row)) return;
    TCustomQVField* F = RowField(Col);
    if (!F) return;
    // Copied after OnHelp, so that a mode chosen by the handler counts, and by value, so that Put
    // does not depend on the caller's variable. Put also keeps the Editor pointer, which must be
    // valid whenever it is called.
    const TSetTextMode Mode = SetTextMode;
    const TSetTextEvent Put = [Editor, Mode](TObject*, const String& Text) { Editor->SetEditorText(Text, Mode); };
    if (F->Help(Editor->EditorControl(), Trim(Editor->EditorText()), Put)) ShowDefault = false;
}

void TCustomDBTabData::DoCellPullDown(TTabCellEditor* Editor, Integer Row, Integer Col, Integer X, Integer Y, Integer W,
                                      Integer H, const String& Text) {
    if (Row < 0 || Col < 0) return;
    bool ShowDefault = true;
    if (OnCellPullDown)
        OnCellPullDown(Editor ? Editor->EditorObject() : nullptr, Row, Col, X, Y, W, H, Trim(Text), ShowDefault);
    // As in DoHelp, the handler can keep the field's own list from opening, and the row is linked
    // only after it has run.
    if (!ShowDefault || !LinkRow(Row)) return;
    TCustomQVField* F = RowField(Col);
    if (!F) return;
    const TSetTextEvent Put = [Editor](TObject*, const String& NewText) {
        // Without an editor the list may still open, but the chosen text goes nowhere.
        if (Editor) Editor->SetEditorText(NewText, stmReplace);
    };
    F->PullDown(Editor ? Editor->EditorControl() : nullptr, Trim(Text), X, Y, W, H, Put);
}

// ---- drawing ----

bool TCustomDBTabData::DoOwnerDrawCell(TCanvas* Canvas, Integer Row, bool& DrawBorder, Word Style, const TRect& Rect,
                                       Integer Margin, Integer Col) {
    // Drawing by the base class wins; header cells are never drawn from a field.
    if (TTabData::DoOwnerDrawCell(Canvas, Row, DrawBorder, Style, Rect, Margin, Col)) return true;
    if (Style & pfHeader) return false;
    TCustomQVField* F = RowField(Col);
    if (!F) return false;
    // Printed and selected cells keep the colours already set on the canvas; clFieldNone means the
    // field has no colour of its own.
    if (!(Style & (pfPrinting | pfSelected))) {
        if (F->BackGroundColor() != clFieldNone) Canvas->Brush()->SetColor(F->BackGroundColor());
        if (F->FontColor() != clFieldNone) Canvas->Font()->SetColor(F->FontColor());
    }
    return DrawFieldCell(Canvas, F, Rect, Word(CellStyleToDrawFlags(Style)), Margin);
}

bool TCustomDBTabData::DrawFieldCell(TCanvas* Canvas, TCustomQVField* F, const TRect& Rect, Word Style, Integer Margin) {
    const bool Printing = Style & 0x400;
    const Integer Align = F->Alignment() == taxRightJustify ? 1 : F->Alignment() == taxCenter ? 2 : 0;
    TCustomLookUp* L = F->LookUp();
    if (L && (F->FieldKind() == fkLookUp || F->ValueMode() != vmDefault)) {
        if (!Printing) Canvas->FillRect(Rect);
        const Integer Value = F->GetAsInteger();
        // With vmItemId the value is an id to be looked up, otherwise it is the index itself: a
        // value of 3 then draws item 3.
        const Integer Index = F->ValueMode() == vmItemId ? L->IndexOfId(Value) : Value;
        // A value with no item in the list returns false, which leaves the content to the caller.
        if (Index < 0 || Index >= L->GetCount()) return false;
        L->DrawItem(nullptr, Canvas, Margin, Style, Align, Rect, 0, Index, F->DisplayStyle());
        return true;
    }
    if (F->DisplayStyle() == dsCaption) return false;
    Canvas->FillRect(Rect);
    String Text;
    // Only dsCaptionGlyph puts text beside the picture; for the other styles that get here Text
    // stays empty.
    if (F->DisplayStyle() == dsCaptionGlyph) Text = Trim(F->Text());
    DrawItemTextGlyph(Canvas, Margin, Rect, Style, Align, Text, F->GetGlyph());
    return true;
}

// ---- titles ----

void TCustomDBTabData::GetHintTitle(Integer Col, String& S) {
    TTabData::GetHintTitle(Col, S);
    // The field's hint, or else its caption, serves only when the base gave no title and no title
    // source is set.
    if (!S.isEmpty() || HintColTitlesSource != cts_None || !FQVDBRecord) return;
    if (Col < 0 || Col >= FQVDBRecord->GetFieldCount()) return;
    if (TCustomQVField* F = FQVDBRecord->GetField(Col)) S = !F->Hint().isEmpty() ? F->Hint() : F->Caption();
}

void TCustomDBTabData::FieldTitle(Integer Col, String& S) {
    S.clear();
    CountColumns(false);
    if (!FQVDBRecord || Col < 0 || Col >= FQVDBRecord->GetFieldCount()) return;
    TCustomQVField* F = FQVDBRecord->GetField(Col);
    if (!F) return;
    String Hint;
    GetHintTitle(Col, Hint);
    // Only the hint's first line is used: caption "L" and hint "Length\rin mm" give "L - Length",
    // or "%-L - Length" when the field is hidden.
    const auto Cr = Hint.indexOf(QLatin1Char('\r'));
    if (Cr >= 0) Hint.truncate(Cr);
    S = F->TabCaption() + QStringLiteral(" - ") + Hint;
    if (!F->Visible()) S.prepend(QStringLiteral("%-"));
}

void TCustomDBTabData::GetFormatTitle(Integer Col, String& S) {
    if (FormatColTitlesSource != cts_None) TTabData::GetFormatTitle(Col, S);
    else FieldTitle(Col, S);
}

void TCustomDBTabData::GetSortTitle(Integer Col, String& S) {
    if (SortColTitlesSource != cts_None) TTabData::GetSortTitle(Col, S);
    else FieldTitle(Col, S);
}

void TCustomDBTabData::CountColumns(bool All) {
    if (FQVDBRecord && !IsLoading()) {
        // Bits are only cleared below, so a field made visible again gets its column back only
        // with All, which starts from the full mask.
        Int64 Mask = All ? AllColumnsMask : ColMask();
        // Stops at bit 62 to keep clear of the sign bit of Int64. Hiding field 2 clears 1 << 2, so
        // a mask of 7 becomes 3.
        const Integer N = std::min(FQVDBRecord->GetFieldCount(), 63);
        for (Integer I = 0; I < N; ++I)
            if (TCustomQVField* F = FQVDBRecord->GetField(I); F && !F->Visible()) Mask &= ~(Int64(1) << I);
        SetColMask(Mask);
    }
    TTabData::CountColumns();
}

// ---- TDBTabData ----

bool TDBTabData::LinkRow(Integer Row) {
    TObject* Obj = nullptr;
    OnGetRecordLinkedObject(this, Row, Obj);
    TCustomQVDBRecord* R = QVDBRowRecord();
    // A null object is linked too, so the record does not go on showing the previous row.
    if (R) R->SetLinkObjectSilent(Obj);
    LinkedRow = Row;
    return R && Obj;
}
