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
