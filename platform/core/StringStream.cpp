/*
 * Holds text as encoded bytes: writes encode at the position, reads decode from it, and both
 * constructors rewind after filling.
 */
#include "StringStream.h"

#include "Codec.h"

#include <algorithm>

IMPLEMENT_CLASS(TStringStream, TMemoryStream)

TStringStream::TStringStream(const String& AString) {
    WriteString(AString);
    SetPosition(0);
}

TStringStream::TStringStream(const QByteArray& Bytes) {
    WriteBuffer(Bytes.constData(), static_cast<int32_t>(Bytes.size()));
    SetPosition(0);
}

String TStringStream::DataString() const { return AnsiDecode(Bytes()); }

String TStringStream::ReadString(int32_t Count) {
    if (Count <= 0) return String();
    // The buffer is limited to the bytes left, so a huge Count allocates no more than the content;
    // a position past the end counts as 0 left.
    const int64_t Left = std::max<int64_t>(0, Size() - Position());
    QByteArray Buffer(static_cast<qsizetype>(std::min<int64_t>(Count, Left)), '\0');
    Buffer.truncate(Read(Buffer.data(), static_cast<int32_t>(Buffer.size())));
    return AnsiDecode(Buffer);
}

void TStringStream::WriteString(const String& AString) {
    const QByteArray Bytes = AnsiEncode(AString);
    WriteBuffer(Bytes.constData(), static_cast<int32_t>(Bytes.size()));
}
