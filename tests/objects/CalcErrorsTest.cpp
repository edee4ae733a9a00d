/*
 * Checks the bytes of a calculation error's record and where CalcErrorsWriter sends an error it is
 * handed. In rmCalculation with a ResultStream set, the error becomes a record in that stream, or
 * is dropped when WriteEnabled is off; in the other modes tried, or without a stream, it becomes a
 * message box. The writer and RunMode outlive each test, so the fixture resets them on both sides,
 * and a test sets its mode and stream after that.
 */
#include "objects/ObjStream.h"
#include "objects/tools/CalcErrors.h"
#include "objects/tools/RunMode.h"
#include "platform/core/MemoryStream.h"

#include "ToolsTestSupport.h"

namespace {
// Tells the test of its own destruction through a flag of the caller's, since the pointer itself
// is moved into the writer. The flag must outlive the object.
class TTrackedError : public TCalcError {
public:
    explicit TTrackedError(bool& Freed) : FFreed(Freed) { FFreed = false; }
    ~TTrackedError() override { FFreed = true; }

private:
    bool& FFreed;
};

QByteArray Bytes(TObjectStream& S) { return S.Stream()->As<TMemoryStream>()->Bytes(); }

// RecordLayout spells these values out as bytes, and "Zł" and 1.5 also appear in the message text
// expected further down, so a change here has to be made there too.
std::unique_ptr<TCalcError> SampleError() {
    auto E = std::make_unique<TCalcError>();
    E->ErrorKind = 2;
    E->MsgId = 10463;
    E->MsgId2 = 0;
    E->Number1 = 37;
    E->Code1 = 5;
    E->Number2 = -1;
    E->Code2 = 0xFFFF;
    E->Number3 = 0;
    E->Code3 = 0;
    E->AddStr(QStringLiteral("Zł"));
    E->AddInt(-2);
    E->ParamFloats = {1.5};
    E->ParamItems.push_back(TParamsItem{0, 5, 37});
    return E;
}

// Each test starts from a reset writer in interactive mode and leaves it so.
class CalcErrors : public testing::Test {
protected:
    void SetUp() override {
        CalcErrorsWriter->Reset();
        CalcErrorsWriter->ResultStream = nullptr;
    }
    void TearDown() override {
        RunMode = rmInteractive;
        CalcErrorsWriter->Reset();
        // The stream was a local of the test body and is already destroyed here, so the pointer
        // must not stay set.
        CalcErrorsWriter->ResultStream = nullptr;
    }
};
}  // namespace

TEST_F(CalcErrors, RecordLayout) {
    TObjectStream Empty;
    TCalcError None;
    WriteCalcError(None, Empty);
    // The four list counts are written even when the lists are empty, which gives the last 16
    // bytes.
    EXPECT_EQ(Bytes(Empty), QByteArray(44, '\0'));  // 2 + 4 + 4 + 3 x 6 + 4 x 4

    TObjectStream S;
    WriteCalcError(*SampleError(), S);
    // Integers are little-endian: 10463 is 0x28DF, stored as df 28 00 00. The string's length
    // counts encoded bytes, 2 here, where UTF-8 would need 3.
    const QByteArray Expected = QByteArray::fromHex(
        "0200"                      // ErrorKind
        "df280000" "00000000"       // MsgId 10463, MsgId2
        "25000000" "0500"           // Number1 37, Code1 5
        "ffffffff" "ffff"           // Number2 -1, Code2 0xFFFF
        "00000000" "0000"           // Number3, Code3
        "01000000" "0200" "5ab3"    // one string: "Zł" in Windows-1250
        "01000000" "feffffff"       // one integer: -2
        "01000000" "000000000000f83f"  // one double: 1.5
        "01000000" "00000000" "0500" "25000000");  // one item: 0, 5, 37
    EXPECT_EQ(Bytes(S).toHex(), Expected.toHex());
}

TEST_F(CalcErrors, ACalculationWritesItsErrorsToItsResults) {
    TObjectStream Results;
    TMessageBoxTestSink Sink;
    TRunModeScope Mode(rmCalculation);
    CalcErrorsWriter->ResultStream = &Results;
    bool Freed = false;
    CalcErrorsWriter->ReportError(std::make_unique<TTrackedError>(Freed));
    EXPECT_TRUE(Freed);
    EXPECT_EQ(CalcErrorsWriter->ErrorObject, nullptr);
    EXPECT_TRUE(CalcErrorsWriter->Reported);
    // The tracked error has no fields set, so its record is the 44 bytes of an empty one.
    EXPECT_EQ(Bytes(Results).size(), 44);
    EXPECT_EQ(Sink.Count(), 0);
}

TEST_F(CalcErrors, WithWritingDisabledTheErrorIsDropped) {
    TObjectStream Results;
    TMessageBoxTestSink Sink;
    TRunModeScope Mode(rmCalculation);
    CalcErrorsWriter->ResultStream = &Results;
    CalcErrorsWriter->WriteEnabled = false;
    bool Freed = false;
    CalcErrorsWriter->ReportError(std::make_unique<TTrackedError>(Freed));
    EXPECT_TRUE(Freed);
    // Dropped means neither written nor shown: the disabled writer does not fall back to the
    // message box.
    EXPECT_FALSE(CalcErrorsWriter->Reported);
    EXPECT_EQ(Bytes(Results).size(), 0);
    EXPECT_EQ(Sink.Count(), 0);
}

TEST_F(CalcErrors, OutsideACalculationOrWithoutAStreamTheErrorIsShown) {
    TObjectStream Results;
    struct {
        const char* Name;
        Byte Mode;
        TObjectStream* Stream;
    } const Cases[] = {
        {"calculation without a stream", rmCalculation, nullptr},
        {"interactive with a stream", rmInteractive, &Results},
        {"printing", rmPrinting, &Results},
    };
    for (const auto& C : Cases) {
        TMessageBoxTestSink Sink;
        TRunModeScope Mode(C.Mode);
        // Clears Reported, which the previous case left true and which would otherwise satisfy
        // this case's check.
        CalcErrorsWriter->Reset();
        CalcErrorsWriter->ResultStream = C.Stream;
        CalcErrorsWriter->ReportError(SampleError());
        EXPECT_TRUE(CalcErrorsWriter->Reported) << C.Name;
        ASSERT_EQ(Sink.Count(), 1) << C.Name;
        EXPECT_QEQ(Sink.Last().Text,
                   "Zbyt duży przepływ wody (Q=1,5 m3/h > Qn= m3/h) przez armaturę Zł zainstalowaną na działce [ 5/11].")
            << C.Name;
        EXPECT_EQ(Sink.Last().Flags, MB_ICONERROR | MB_TASKMODAL) << C.Name;
    }
    // Two of the cases had this stream set, so an error that is shown must not be written as well.
    EXPECT_EQ(Bytes(Results).size(), 0);
}

TEST_F(CalcErrors, AFailedWriteStillFreesTheErrorAndIsNotReported) {
    TObjectStream Results;
    TRunModeScope Mode(rmCalculation);
    CalcErrorsWriter->ResultStream = &Results;
    bool Freed = false;
    auto E = std::make_unique<TTrackedError>(Freed);
    // The limit is 65535 bytes, and the string comes after the fixed fields, so the failure
    // strikes in mid-record.
    E->AddStr(QString(70000, QLatin1Char('x')));  // longer than a 16-bit length can carry
    EXPECT_THROW(CalcErrorsWriter->ReportError(std::move(E)), EObjectStream);
    EXPECT_TRUE(Freed);
    EXPECT_FALSE(CalcErrorsWriter->Reported);
    // nothing of the record is left behind: the next record is the first in the results
    EXPECT_EQ(Bytes(Results), QByteArray());
    CalcErrorsWriter->ReportError(SampleError());
    TObjectStream One;
    WriteCalcError(*SampleError(), One);
    EXPECT_EQ(Bytes(Results).toHex(), Bytes(One).toHex());
}
