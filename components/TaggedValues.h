#pragma once
// The binary tagged-value form in which lookups and tab sets keep their form-resource payloads: one tag
// byte before each value, numbers little-endian, strings in the program's 8-bit code page.
//
//   0x01 list start (values up to 0x00)   0x02 / 0x03 / 0x04  8 / 16 / 32-bit integer (the smallest
//   0x06 string, 1-byte length            that holds the value is written)
//   0x0C string, 4-byte length            0x08 False, 0x09 True
//   0x0A byte block: 32-bit count, then the bytes
//
// The values are those of the form-resource reader and writer (Filer.h), so a DefineProperties proc
// reads and writes them alike from text resources and from bytes.
#include "platform/core/Filer.h"

#include <QByteArray>
#include <functional>
#include <vector>

// The bytes of Values. Values of kinds the form has no tag for raise EWriteError.
QByteArray EncodeTaggedValues(const std::vector<TFormValue>& Values);
// The values of Bytes. Damaged data (an unknown tag, a length beyond the data, an unclosed list, lists
// nested deeper than 32) raises EReadError; nothing of it is returned.
std::vector<TFormValue> DecodeTaggedValues(const QByteArray& Bytes);

// What Write puts through a TWriter, as bytes.
QByteArray WriteTaggedPayload(const std::function<void(TWriter*)>& Write);
// Hands the decoded Bytes to Read through a TReader.
void ReadTaggedPayload(const QByteArray& Bytes, const std::function<void(TReader*)>& Read);
