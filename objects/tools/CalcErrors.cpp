/*
 * Turns a calculation error into a binary record in the result stream or into an error box.
 * ReportError takes the pending error out of the writer and picks the route from RunMode and
 * ResultStream; on the stream route WriteCalcError builds the record in memory and copies it over
 * in one write. InitializeCalcErrors has to run before CalcErrorsWriter is used, and
 * FinalizeCalcErrors sets it back to null.
 */
#include "CalcErrors.h"

#include "objects/ObjStream.h"
#include "objects/tools/RunMode.h"
#include "platform/core/MemoryStream.h"

IMPLEMENT_CLASS(TCalcError, TParamsObject)
IMPLEMENT_CLASS(TCustomErrorsWriter, TObject)
IMPLEMENT_CLASS(TCalcErrorsWriter, TCustomErrorsWriter)

TCalcErrorsWriter* CalcErrorsWriter = nullptr;

namespace {
void WriteRecord(const TCalcError& E, TObjectStream& S) {
    S.WriteSmallInt(SmallInt(E.ErrorKind));
    S.WriteInteger(E.MsgId);
    S.WriteInteger(E.MsgId2);
    S.WriteInteger(E.Number1);
    S.WriteSmallInt(SmallInt(E.Code1));
    S.WriteInteger(E.Number2);
    S.WriteSmallInt(SmallInt(E.Code2));
    S.WriteInteger(E.Number3);
    S.WriteSmallInt(SmallInt(E.Code3));
    // Each list starts with its count even when it is empty, so four empty lists add 16 bytes to
    // the 28 bytes of fixed fields before them.
    S.WriteInteger(Integer(E.ParamStrings.size()));
    for (const String& Str : E.ParamStrings) S.WriteString(Str);
    S.WriteInteger(Integer(E.ParamInts.size()));
    for (Integer V : E.ParamInts) S.WriteInteger(V);
    S.WriteInteger(Integer(E.ParamFloats.size()));
    for (double V : E.ParamFloats) S.WriteDouble(V);
    S.WriteInteger(Integer(E.ParamItems.size()));
    for (const TParamsItem& Item : E.ParamItems) {
        S.WriteInteger(Item.TextId);
        S.WriteSmallInt(Item.Code);
        S.WriteInteger(Item.Number);
    }
}
}  // namespace

// The record is made whole in memory first: a parameter that cannot be stored leaves nothing behind
// that the reader of the results would take for the start of a record.
void WriteCalcError(const TCalcError& E, TObjectStream& S) {
    TMemoryStream Record;
    TObjectStream R(&Record);
    WriteRecord(E, R);
    const auto Size = Integer(Record.Size());
    if (S.Write(Record.Memory(), Size) != Size) throw EWriteError(QStringLiteral("Stream write error"));
}

void TCustomErrorsWriter::Reset() {
    Counter = 0;
    Option1 = true;
    Option2 = true;
    WriteEnabled = true;
    Reported = false;
}

TCalcErrorsWriter::TCalcErrorsWriter() { Reset(); }

void TCalcErrorsWriter::ReportError() {
    // Moving the error out first empties ErrorObject, so the error is freed on every way out,
    // exceptions included, and a repeated call without a new error ends at the next line.
    const std::unique_ptr<TCalcError> Error = std::move(ErrorObject);
    if (!Error) return;
    if (RunMode != rmCalculation || !ResultStream) {
        ShowErrorText(Error->Text());
        Reported = true;
    } else if (WriteEnabled) {
        WriteCalcError(*Error, *ResultStream);
        Reported = true;
    }
}

void InitializeCalcErrors() {
    if (!CalcErrorsWriter) CalcErrorsWriter = new TCalcErrorsWriter();
}

void FinalizeCalcErrors() {
    delete CalcErrorsWriter;
    CalcErrorsWriter = nullptr;
}
