#pragma once
// A memory stream whose content is text: Windows-1250 bytes, read and written as String.
#include "MemoryStream.h"

class TStringStream : public TMemoryStream {
    DECLARE_CLASS(TStringStream, TMemoryStream)
public:
    TStringStream() = default;
    // Starts with the text encoded, positioned at 0.
    explicit TStringStream(const String& AString);
    explicit TStringStream(const QByteArray& Bytes);
    explicit TStringStream(const char* Utf8) : TStringStream(String::fromUtf8(Utf8)) {}

    // The whole content decoded, whatever the position.
    String DataString() const;
    // Decodes up to Count bytes from the position (fewer at the end) and moves past them.
    String ReadString(int32_t Count);
    // Encodes the text at the position; writing inside the content overwrites, it does not cut.
    void WriteString(const String& AString);
};
