// The 8-bit text of files and streams: any bytes survive decoding and encoding, and any text encodes
// to one byte per character.
#include "FuzzSupport.h"

#include "platform/core/Codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QByteArray Bytes = FuzzBytes(Data, Size);
    FUZZ_CHECK(AnsiEncode(AnsiDecode(Bytes)) == Bytes);
    // The same bytes as UTF-16 text (pairs of bytes), whatever characters they make.
    const String Text = QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2);
    const QByteArray Encoded = AnsiEncode(Text);
    FUZZ_CHECK(Encoded.size() == Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I)
        FUZZ_CHECK(IsAnsiChar(Text[I]) ? AnsiToChar(uint8_t(Encoded[I])) == Text[I] : Encoded[I] == '?');
    return 0;
}
