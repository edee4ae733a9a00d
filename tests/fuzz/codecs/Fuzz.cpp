// The 8-bit text of files and streams and the other single-byte code pages: any bytes survive decoding
// and encoding, and any text encodes to one byte per character.
#include "FuzzSupport.h"

#include "platform/core/Codec.h"

#include <iterator>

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
    // The other single-byte pages, chosen by the first byte: the same round trip, and text back.
    if (!Bytes.isEmpty()) {
        constexpr uint32_t Pages[] = {1251, 1252, 1253, 1254, 1257, 852, CP_SYMBOL};
        const uint32_t Page = Pages[uint8_t(Bytes[0]) % std::size(Pages)];
        FUZZ_CHECK(CodePageEncode(Page, CodePageDecode(Page, Bytes)) == Bytes);
        bool Used = false;
        const QByteArray Paged = CodePageEncode(Page, Text, &Used);
        FUZZ_CHECK(Paged.size() == Text.size());
        for (qsizetype I = 0; I < Text.size(); ++I)
            FUZZ_CHECK(CodePageToChar(Page, uint8_t(Paged[I])) == Text[I] || (Used && Paged[I] == '?'));
    }
    return 0;
}
