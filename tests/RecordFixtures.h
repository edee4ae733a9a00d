#pragma once
// Records of streamable objects in tests: what an object writes in layout A (current) or B (16-bit), and
// a new object read from such bytes, which must be read to their end.
#include "StreamBytes.h"

#include "objects/ObjStream.h"
#include "objects/Streamable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Bytes as hex text (what a failing comparison shows).
inline std::string H(const QByteArray& B) { return B.toHex(' ').toStdString(); }

// The record an object writes (no class code) in layout A or B.
inline QByteArray RecordA(TStreamableObject* O) {
    TObjectStream S;
    O->Store(S);
    return StreamBytes(S);
}
inline QByteArray RecordB(TStreamableObject* O) {
    TObjectStream S;
    O->Store16(S);
    return StreamBytes(S);
}

// A new T read from a record of layout A or B; the whole record must be read.
template <class T> std::unique_ptr<T> FromA(const QByteArray& Data) {
    TObjectStream S;
    FillStream(S, Data);
    auto O = std::make_unique<T>();
    O->Load(S);
    EXPECT_EQ(S.GetPosition(), Data.size()) << "record not read to its end";
    return O;
}
template <class T> std::unique_ptr<T> FromB(const QByteArray& Data) {
    TObjectStream S;
    FillStream(S, Data);
    auto O = std::make_unique<T>();
    O->Load16(S);
    EXPECT_EQ(S.GetPosition(), Data.size()) << "record not read to its end";
    return O;
}
