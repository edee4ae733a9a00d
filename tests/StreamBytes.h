#pragma once
// Bytes of object streams in tests: hand-written hex fixtures, what a memory stream holds, and a stream
// filled with given bytes to read from.
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"

#include <QByteArray>

// Hex digits with spaces, tabs and line breaks between them as bytes.
inline QByteArray HexBytes(const char* Hex) {
    QByteArray Digits;
    for (const char* P = Hex; *P; ++P)
        if (!(*P == ' ' || *P == '\n' || *P == '\t')) Digits += *P;
    return QByteArray::fromHex(Digits);
}

// What the stream's memory holds; empty when it is not a memory stream.
inline QByteArray StreamBytes(const TObjectStream& S) {
    auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
    return M ? M->Bytes() : QByteArray();
}

// Replaces the stream's bytes with Bytes and rewinds it.
inline void FillStream(TObjectStream& S, const QByteArray& Bytes) {
    S.Stream()->SetSize(0);
    S.SetPosition(0);
    S.Write(Bytes.constData(), Integer(Bytes.size()));
    S.SetPosition(0);
}
