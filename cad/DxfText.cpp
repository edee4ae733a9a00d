// Code pages, release codes and error texts of the DXF library.
#include "cad/DxfDocument.h"
#include "cad/DwgHelper.h"

#include "platform/core/Codec.h"

#include <array>
#include <cstring>

namespace {
struct TPageName {
    int Number;          // the DWG code page number
    uint32_t Windows;    // the Windows code page
    const char* Name;    // $DWGCODEPAGE
};
// The numbers have gaps (30 is followed by 32, 36 by 44), so they are looked up and not computed.
// UTF-8 has no row: looking it up by its Windows number gives 0 for the number and ANSI_1252 for
// the name.
constexpr std::array<TPageName, 9> PageNames{{{28, 1250, "ANSI_1250"},
                                              {29, 1251, "ANSI_1251"},
                                              {30, 1252, "ANSI_1252"},
                                              {32, 1253, "ANSI_1253"},
                                              {33, 1254, "ANSI_1254"},
                                              {34, 1255, "ANSI_1255"},
                                              {35, 1256, "ANSI_1256"},
                                              {36, 1257, "ANSI_1257"},
                                              {44, 1258, "ANSI_1258"}}};

// Folds the ASCII letters only, without a locale; other bytes must be equal.
bool EqualNoCase(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I) {
        char X = A[I], Y = B[I];
        if (X >= 'a' && X <= 'z') X = char(X - 32);
        if (Y >= 'a' && Y <= 'z') Y = char(Y - 32);
        if (X != Y) return false;
    }
    return true;
}

int HexDigit(QChar C) {
    const char16_t U = C.unicode();
    if (U >= '0' && U <= '9') return U - '0';
    if (U >= 'A' && U <= 'F') return U - 'A' + 10;
    if (U >= 'a' && U <= 'f') return U - 'a' + 10;
    return -1;
}

// "\U+XXXX" stands for the character XXXX in every release.
QString DecodeUnicodeEscapes(QString Text) {
    qsizetype At = Text.indexOf(QLatin1String("\\U+"));
    if (At < 0) return Text;
    QString R;
    R.reserve(Text.size());
    qsizetype From = 0;
    while (At >= 0) {
        int Value = 0;
        // An escape is 7 characters long, the 3 of its mark and 4 digits. A text cut short inside
        // one fails here, before the loop could index past the end.
        bool Ok = At + 7 <= Text.size();
        for (qsizetype I = At + 3; Ok && I < At + 7; ++I) {
            const int D = HexDigit(Text[I]);
            if (D < 0) Ok = false;
            else Value = Value * 16 + D;
        }
        if (Ok) {
            R += QStringView(Text).mid(From, At - From);
            // One escape gives one UTF-16 unit. A character beyond U+FFFF takes two escapes in a
            // row, whose surrogates meet again in the result.
            R += QChar(char16_t(Value));
            From = At + 7;
        }
        // After a malformed escape the search moves on by one character and From stays, so its
        // characters are copied as they stand with the next piece.
        At = Text.indexOf(QLatin1String("\\U+"), Ok ? At + 7 : At + 1);
    }
    R += QStringView(Text).mid(From);
    return R;
}
} // namespace

// Returns 0 for an unknown name; the reader then falls back to 1252.
uint32_t DxfCodePageFromName(std::string_view Name) {
    Name = DxfTrim(Name);
    for (const TPageName& P : PageNames)
        if (EqualNoCase(Name, P.Name)) return P.Windows;
    if (EqualNoCase(Name, "UTF-8") || EqualNoCase(Name, "UTF8")) return CP_UTF8;
    return 0;
}

QByteArray DxfCodePageName(uint32_t WindowsCodePage) {
    for (const TPageName& P : PageNames)
        if (P.Windows == WindowsCodePage) return QByteArray(P.Name);
    return QByteArray("ANSI_1252");
}

uint32_t DxfCodePageFromNumber(int DwgCodePage) {
    for (const TPageName& P : PageNames)
        if (P.Number == DwgCodePage) return P.Windows;
    return 0;
}

int DxfCodePageNumber(uint32_t WindowsCodePage) {
    for (const TPageName& P : PageNames)
        if (P.Windows == WindowsCodePage) return P.Number;
    return 0;
}

int DxfReleaseToVersion(TDxfRelease Release) {
    switch (Release) {
    case TDxfRelease::R12: return 4;
    case TDxfRelease::R13: return 5;
    case TDxfRelease::R14: return 6;
    case TDxfRelease::R2000: return 7;
    case TDxfRelease::R2004: return 8;
    case TDxfRelease::R2007: return 9;
    case TDxfRelease::R2010: return 10;
    case TDxfRelease::R2013: return 11;
    case TDxfRelease::R2018: return 12;
    }
    return 7;
}

// The inverse of DxfReleaseToVersion. Version 7 needs no case of its own, as the default gives
// R2000 for it and for unknown numbers.
TDxfRelease DxfVersionToRelease(int Version) {
    switch (Version) {
    case 4: return TDxfRelease::R12;
    case 5: return TDxfRelease::R13;
    case 6: return TDxfRelease::R14;
    case 8: return TDxfRelease::R2004;
    case 9: return TDxfRelease::R2007;
    case 10: return TDxfRelease::R2010;
    case 11: return TDxfRelease::R2013;
    case 12: return TDxfRelease::R2018;
    default: return TDxfRelease::R2000;
    }
}

String CadErrorText(int Number) {
    switch (Number) {
    case ceNone: return QStringLiteral("Brak błędu.");
    case ceOpenFile: return QStringLiteral("Nie można odczytać pliku rysunku.");
    case ceNotDxf: return QStringLiteral("Plik nie jest rysunkiem DXF.");
    case ceDamaged: return QStringLiteral("Plik DXF jest uszkodzony.");
    case ceBinaryDxf: return QStringLiteral("Binarne pliki DXF nie są obsługiwane.");
    case ceWriteFile: return QStringLiteral("Nie można zapisać pliku rysunku.");
    case ceBadArgument: return QStringLiteral("Nieprawidłowa wartość w rysunku.");
    case ceNoDrawing: return QStringLiteral("Rysunek nie jest otwarty.");
    case ceNotDrawing: return QStringLiteral("Plik nie jest rysunkiem DWG ani DXF.");
    case ceDwgNotWritten:
        return QStringLiteral("Rysunek zawiera obiekty, których nie można zapisać w formacie DWG. Zapisz go w pliku DXF.");
    case ceFileChanged: return QStringLiteral("Plik rysunku zmienił się podczas wczytywania. Wczytaj go ponownie.");
    default:
        // The library's own numbers are matched first; others are offered to the DWG texts, where
        // an empty answer means the number is unknown there too.
        if (const String Dwg = DwgErrorText(Number); !Dwg.isEmpty()) return Dwg;
        return QStringLiteral("Nieznany błąd biblioteki CAD (%1).").arg(Number);
    }
}

QByteArray TDxfDocument::ReleaseName() const { return "AC" + QByteArray::number(int(FRelease)); }

QString TDxfDocument::Decode(std::string_view Bytes) const {
    // Wraps the caller's bytes without copying them, so B must not outlive this call; the QString
    // made from it has its own storage.
    const QByteArray B = QByteArray::fromRawData(Bytes.data(), qsizetype(Bytes.size()));
    bool Ascii = true;
    for (char C : Bytes)
        if (uint8_t(C) >= 0x80) { Ascii = false; break; }
    QString Text;
    if (Ascii) Text = QString::fromLatin1(B);
    else if (FCodePage == CP_UTF8) Text = QString::fromUtf8(B);
    else {
        // When the page cannot be decoded, Latin-1 keeps a character for every byte instead of
        // losing the text.
        Text = CodePageDecode(FCodePage, B);
        if (Text.isNull()) Text = QString::fromLatin1(B);
    }
    // Escapes are resolved after the code page, since they are found in characters and not in
    // bytes.
    return DecodeUnicodeEscapes(std::move(Text));
}

QByteArray TDxfDocument::Encode(const QString& Text) const {
    if (FCodePage == CP_UTF8) return Text.toUtf8();
    // With an unknown page, characters up to U+00FF go out as their Latin-1 byte, matching the
    // Latin-1 fallback of Decode, and higher ones become escapes.
    const bool Known = IsValidCodePage(FCodePage);
    QByteArray R;
    R.reserve(Text.size());
    for (QChar C : Text) {
        const char16_t U = C.unicode();
        if (U < 0x80) { R += char(U); continue; }
        bool Used = false;
        QByteArray One;
        if (Known) One = CodePageEncode(FCodePage, QStringView(&C, 1), &Used);
        else if (U <= 0xFF) One = QByteArray(1, char(U));
        else Used = true;
        // A character goes out as itself only when the page holds it as exactly one byte.
        // Otherwise it is escaped with at least four digits, which Decode requires: U+0105 becomes
        // "\U+0105" on a page without that letter.
        if (!Used && One.size() == 1) R += One;
        else R += "\\U+" + QByteArray::number(U, 16).toUpper().rightJustified(4, '0');
    }
    return R;
}
