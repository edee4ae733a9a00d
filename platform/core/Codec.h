#pragma once
// Windows-1250, the 8-bit text of files, streams and host lines.
//
// Text is QString in memory and becomes Windows-1250 only where bytes are read or written. The table is a
// bijection on all 256 bytes: the five bytes the code page leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98)
// map to the C1 control characters of the same value, so any byte string survives decoding and encoding.
// Encoding maps each UTF-16 code unit to one byte ('?' for a character outside the table, so each half of
// a surrogate pair becomes its own '?'): the length in bytes always equals the length in characters.
#include "Types.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

QChar AnsiToChar(uint8_t Byte);
// '?' for a character outside the table.
uint8_t CharToAnsi(QChar Ch);
// Whether Ch has a byte of its own (is not written as '?').
bool IsAnsiChar(QChar Ch);

QString AnsiDecode(const QByteArray& Bytes);
QString AnsiDecode(const char* Data, qsizetype Length);
QByteArray AnsiEncode(QStringView Text);
inline QByteArray AnsiEncode(const QString& Text) { return AnsiEncode(QStringView(Text)); }
// Writes exactly Text.size() bytes to Dest.
void AnsiEncodeTo(QStringView Text, char* Dest);

// ---- Other code pages ----
// The single-byte code pages of fonts' character sets (1250, 1251, 1252, 1253, 1254, 1257, the OEM page
// 852 and the symbol page), each a bijection on all 256 bytes as 1250 is, and UTF-8. CP_ACP is 1250 and
// CP_OEMCP 852, as on the Polish system the files come from.
enum : uint32_t { CP_ACP = 0, CP_OEMCP = 1, CP_THREAD_ACP = 3, CP_SYMBOL = 42, CP_UTF8 = 65001 };
enum : uint32_t { MB_PRECOMPOSED = 0x1, MB_ERR_INVALID_CHARS = 0x8, WC_NO_BEST_FIT_CHARS = 0x400 };
uint32_t GetACP();
uint32_t GetOEMCP();
bool IsValidCodePage(uint32_t CodePage);
QChar CodePageToChar(uint32_t CodePage, uint8_t Byte);
// Null for a code page this layer does not know.
QString CodePageDecode(uint32_t CodePage, const QByteArray& Bytes);
// One byte per UTF-16 unit on the single-byte pages, '?' for a character the page lacks.
QByteArray CodePageEncode(uint32_t CodePage, QStringView Text, bool* UsedDefault = nullptr);
// As the Windows calls: a count of -1 takes a zero-terminated input (the terminator included); an output
// size of 0 asks for the size needed; 0 is returned for an unknown code page, bad arguments or an output
// that is too small.
int MultiByteToWideChar(uint32_t CodePage, uint32_t Flags, const char* MultiByte, int ByteCount, char16_t* Wide,
                        int WideCount);
int WideCharToMultiByte(uint32_t CodePage, uint32_t Flags, const char16_t* Wide, int WideCount, char* MultiByte,
                        int ByteCount, const char* DefaultChar, int32_t* UsedDefaultChar);
// The code page of a font character set (0 for a multi-byte or unknown set), and back (DEFAULT_CHARSET
// for a page without a set of its own).
uint32_t CharsetToCodePage(uint8_t Charset);
uint8_t CodePageToCharset(uint32_t CodePage);
