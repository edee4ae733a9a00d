#pragma once
// The calculation error writer: a calculation that writes its results to an object stream records its
// errors in that stream; the same errors met in interactive use are shown to the user.
#include "objects/tools/Messages.h"

#include <memory>

class TObjectStream;

// One error of a calculation: a numbered message with its parameters, the kind of the error and three
// number/code pairs naming what it concerns.
class TCalcError : public TParamsObject {
    DECLARE_CLASS(TCalcError, TParamsObject)
public:
    Word ErrorKind = 0;
    Integer Number1 = 0;
    Word Code1 = 0;
    Integer Number2 = 0;
    Word Code2 = 0;
    Integer Number3 = 0;
    Word Code3 = 0;
};

// Writes the stream record of one error (little-endian): ErrorKind (16-bit), MsgId, MsgId2 (32-bit), the
// three Number/Code pairs (32-bit, 16-bit), then the strings (32-bit count, each a 16-bit length and its
// characters), the integers (32-bit count and values), the doubles (32-bit count, 8 bytes each) and the
// items (32-bit count, 10 bytes each: 32-bit TextId, 16-bit Code, 32-bit Number). An error without
// parameters takes 44 bytes. The record is written whole or not at all (a string over 65535 characters
// raises EObjectStream -13 before anything is written; a short write raises EWriteError).
void WriteCalcError(const TCalcError& ErrorObj, TObjectStream& Stream);

class TCustomErrorsWriter : public TObject {
    DECLARE_CLASS(TCustomErrorsWriter, TObject)
public:
    TCustomErrorsWriter() = default;

    // Counter and option flags that descendants may use; Reset sets them to 0, True and True.
    Word Counter = 0;
    bool Option1 = true;
    bool Option2 = true;
    // The error to report, handed over by the caller; the writer owns it.
    std::unique_ptr<TCalcError> ErrorObject;
    // Errors may be written to the stream.
    bool WriteEnabled = true;
    // An error has been shown or written since the last Reset.
    bool Reported = false;

    void Reset();
    // Reports ErrorObject and frees it.
    virtual void ReportError() = 0;
    // Hands the error over and reports it.
    void ReportError(std::unique_ptr<TCalcError> Error) {
        ErrorObject = std::move(Error);
        ReportError();
    }
};

class TCalcErrorsWriter : public TCustomErrorsWriter {
    DECLARE_CLASS(TCalcErrorsWriter, TCustomErrorsWriter)
public:
    TCalcErrorsWriter();

    // The stream of the calculation's results; not owned; nil when there is none.
    TObjectStream* ResultStream = nullptr;

    using TCustomErrorsWriter::ReportError;
    // In calculation mode (RunMode 1) with a result stream the error is written there (only when
    // WriteEnabled; otherwise it is dropped); in any other case it is shown in an error box. The error
    // object is freed in every case, also when writing fails.
    void ReportError() override;
};

// The process-wide writer; exists between InitializeCalcErrors and the end of the object library.
extern TCalcErrorsWriter* CalcErrorsWriter;
void InitializeCalcErrors();
void FinalizeCalcErrors();
