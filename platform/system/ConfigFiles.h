#pragma once
// Helpers shared by the settings stores (ini files and the registry's files).
#include "platform/core/Types.h"

#include <QByteArray>

#include <cstdint>

// Reads a whole number as settings files hold it: decimal, or hexadecimal after "0x" or "$" (up to
// FFFFFFFF, read as its 32-bit pattern). Leading and trailing blanks are ignored. False when the text is
// no number or out of range; Value is then untouched.
bool ParseSettingsInteger(String S, int32_t& Value);

// Replaces the file's content all at once: a failed write leaves the old file as it was.
bool WriteFileSafely(const String& FileName, const QByteArray& Bytes);
