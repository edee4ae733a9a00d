#include "Codec.h"

#include <array>

namespace {
// Characters of the bytes 0x80..0xFF; the five undefined bytes keep their own value (C1 controls).
constexpr char16_t HighHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Reverse lookup for the characters above U+007F: every one of them lies below U+2200.
constexpr char16_t ReverseLimit = 0x2200;

struct TReverse {
    std::array<uint8_t, ReverseLimit> Bytes{};  // 0 = not in the table (byte 0 is U+0000, handled apart)
    constexpr TReverse() {
        for (int I = 0; I < 128; ++I) Bytes[HighHalf[I]] = static_cast<uint8_t>(0x80 + I);
    }
};
constexpr TReverse Reverse;

inline uint8_t Encode(char16_t C) {
    if (C < 0x80) return static_cast<uint8_t>(C);
    if (C < ReverseLimit) {
        uint8_t B = Reverse.Bytes[C];
        if (B) return B;
    }
    return '?';
}
}  // namespace

QChar AnsiToChar(uint8_t Byte) { return Byte < 0x80 ? QChar(char16_t(Byte)) : QChar(HighHalf[Byte - 0x80]); }

uint8_t CharToAnsi(QChar Ch) { return Encode(Ch.unicode()); }

bool IsAnsiChar(QChar Ch) {
    char16_t C = Ch.unicode();
    return C < 0x80 || (C < ReverseLimit && Reverse.Bytes[C] != 0);
}

QString AnsiDecode(const char* Data, qsizetype Length) {
    if (!Data) return QString();
    // Empty, not null: a nil text stays distinct from an empty one.
    if (Length <= 0) return QString(QLatin1String(""));
    QString Result(Length, Qt::Uninitialized);
    char16_t* Out = reinterpret_cast<char16_t*>(Result.data());
    const auto* In = reinterpret_cast<const uint8_t*>(Data);
    for (qsizetype I = 0; I < Length; ++I) {
        const uint8_t B = In[I];
        Out[I] = B < 0x80 ? char16_t(B) : HighHalf[B - 0x80];
    }
    return Result;
}

QString AnsiDecode(const QByteArray& Bytes) {
    if (Bytes.isNull()) return QString();
    return AnsiDecode(Bytes.constData(), Bytes.size());
}

void AnsiEncodeTo(QStringView Text, char* Dest) {
    const QChar* In = Text.data();
    for (qsizetype I = 0, N = Text.size(); I < N; ++I) Dest[I] = static_cast<char>(Encode(In[I].unicode()));
}

QByteArray AnsiEncode(QStringView Text) {
    if (Text.isNull()) return QByteArray();
    QByteArray Result(Text.size(), Qt::Uninitialized);
    AnsiEncodeTo(Text, Result.data());
    return Result;
}
