#pragma once
// Helpers of the valve tests: hex bytes, objects written to and read from memory object streams.
#include "RecordFixtures.h"

#include "catalogs/valves/DztKinds.h"
#include "catalogs/valves/DztSeries.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <memory>

// "01 0A ff" -> bytes; spaces are ignored.
inline QByteArray Hex(const char* Text) {
    QByteArray Clean;
    for (const char* P = Text; *P; ++P)
        if (!QChar::isSpace(uchar(*P))) Clean += *P;
    return QByteArray::fromHex(Clean);
}

inline QByteArray Bytes(const TObjectStream& S) { return static_cast<TMemoryStream*>(S.Stream())->Bytes(); }

inline void Fill(TObjectStream& S, const QByteArray& Data) {
    auto* M = static_cast<TMemoryStream*>(S.Stream());
    M->Clear();
    M->Write(Data.constData(), int32_t(Data.size()));
    M->Seek(0, soBeginning);
}

// Hex pieces of the fixtures.
#define E4 "01000080"          /* the empty Integer */
#define E8 "00a0d885573476c3"  /* the empty Double -1e17 */
#define R48E "b9c52ebca2b1"    /* the empty Double as Real48 */
#define NOSTR "0000"           /* an empty string */

// The selection options at their defaults while alive (tests change them).
class TSelOptionsScope {
public:
    TSelOptionsScope() : FSaved(DztSelOptions()) { DztSelOptions() = TDztSelOptions(); }
    ~TSelOptionsScope() { DztSelOptions() = FSaved; }

private:
    TDztSelOptions FSaved;
};

// A pipe item stand-in whose sub-catalogue holds valves.
class TTestPipe : public TCatItem, public TDztPipeHost {
public:
    struct TRow {
        Integer Dnom;
        double Dins;
    };
    std::vector<TRow> Rows;
    Word Flags = 0;
    String PipeSymbol() const override { return QStringLiteral("RURA"); }
    Integer PipeDnCount() const override { return Integer(Rows.size()); }
    Integer PipeDnom(Integer I) const override { return I >= 0 && I < PipeDnCount() ? Rows[size_t(I)].Dnom : EmptyInt; }
    double PipeDins(Integer I) const override { return I >= 0 && I < PipeDnCount() ? Rows[size_t(I)].Dins : EmptyFloat; }
    Byte PipeDnIndexOf(Integer Dnom) const override {
        for (size_t I = 0; I < Rows.size(); ++I)
            if (Rows[I].Dnom == Dnom && Dnom != EmptyInt && Dnom != 0) return Byte(I);
        return 255;
    }
    void PipeDnText(Integer I, bool, String& S) const override { S = String::number(PipeDnom(I)); }
    Word PipeFlagsWord() const override { return Flags; }
};
