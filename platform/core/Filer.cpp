/*
 * Reads and builds trees of TFormValue in memory. The reader keeps a stack of cursors, each a list
 * and an index, and the writer a stack of the lists being filled; beginning a list pushes and
 * ending it pops. Typed reads look at the current value first and then take it, which moves the
 * cursor on. Binary values can also pass through a side buffer as raw bytes behind a four-byte
 * count, and that buffer must be finished before the next value is handled.
 */
#include "Filer.h"

#include <cstring>
#include <limits>

IMPLEMENT_CLASS(TReader, TFiler)
IMPLEMENT_CLASS(TWriter, TFiler)

TFormValue TFormValue::MakeInteger(Int64 V) {
    // The type is the narrowest that holds the value: 127 gives vaInt8, 128 gives vaInt16 and
    // 40000 gives vaInt32. Int keeps the full value in each case.
    TFormValue R;
    R.Int = V;
    if (V >= std::numeric_limits<int8_t>::min() && V <= std::numeric_limits<int8_t>::max())
        R.Type = vaInt8;
    else if (V >= std::numeric_limits<int16_t>::min() && V <= std::numeric_limits<int16_t>::max())
        R.Type = vaInt16;
    else if (V >= std::numeric_limits<int32_t>::min() && V <= std::numeric_limits<int32_t>::max())
        R.Type = vaInt32;
    else
        R.Type = vaInt64;
    return R;
}

TFormValue TFormValue::MakeFloat(long double V, TValueType T) {
    TFormValue R;
    R.Type = T;
    R.Float = V;
    return R;
}

TFormValue TFormValue::MakeText(const String& S) {
    TFormValue R;
    // The length is counted in UTF-16 units, so 255 of them still make a vaString and 256 a
    // vaLString.
    R.Type = S.size() <= 255 ? vaString : vaLString;
    R.Str = S;
    return R;
}

TFormValue TFormValue::MakeIdent(const String& S) {
    TFormValue R;
    R.Type = vaIdent;
    R.Str = S;
    return R;
}

// ---- TReader ----

TReader::TReader() = default;

// The cursor points into the caller's list, which must outlive the reader and stay unchanged while
// it is read.
TReader::TReader(const std::vector<TFormValue>& Values) { FStack.push_back({&Values, 0}); }

TReader::~TReader() = default;

// Must not return: ReadFloat, ReadIdent and ReadChar end in this call without a result of their
// own.
void TReader::ValueError(const char* Expected) const {
    String Where = FPropName.isEmpty() ? String() : QStringLiteral(" of property %1").arg(FPropName);
    throw EReadError(QStringLiteral("Invalid property value%1: %2 expected").arg(Where, QLatin1String(Expected)));
}

void TReader::CheckNoBinary() const {
    // A position of -1 means that no binary value is open; a position equal to the size means that
    // it was read completely.
    if (FBinaryPos >= 0 && FBinaryPos < FBinary.size())
        throw EReadError(QStringLiteral("Binary value%1 not read to its end")
                             .arg(FPropName.isEmpty() ? String() : QStringLiteral(" of property ") + FPropName));
}

const TFormValue& TReader::Current() const {
    if (FStack.empty() || FStack.back().Index >= FStack.back().List->size())
        throw EReadError(QStringLiteral("Read past the end of the value%1")
                             .arg(FPropName.isEmpty() ? String() : QStringLiteral(" of property ") + FPropName));
    return (*FStack.back().List)[FStack.back().Index];
}

const TFormValue& TReader::Take() {
    CheckNoBinary();
    // Closes the buffer, so a later Read fails instead of returning bytes of the previous value.
    FBinaryPos = -1;
    const TFormValue& V = Current();
    ++FStack.back().Index;
    return V;
}

TValueType TReader::NextValue() const {
    // The end of a list gives vaNull, as a stored vaNull does; EndOfList tells the two apart.
    if (FStack.empty() || FStack.back().Index >= FStack.back().List->size()) return vaNull;
    return Current().Type;
}

// Enters a list, but consumes any other value and returns just its type. The content of a number
// or string is then passed by, while binary data stays available through Read.
TValueType TReader::ReadValue() {
    if (NextValue() == vaList) {
        ReadListBegin();
        return vaList;
    }
    const TFormValue& V = Take();
    if (V.Type == vaBinary) {
        const int32_t Count = static_cast<int32_t>(V.Bytes.size());
        // The count goes in front in the machine's byte order. Ten bytes of data make a buffer of
        // 14, and the first four read give 10. Even an empty value has these four bytes to read
        // before the next value can be taken.
        FBinary = QByteArray(reinterpret_cast<const char*>(&Count), 4) + V.Bytes;
        FBinaryPos = 0;
    }
    return V.Type;
}

void TReader::Read(void* Buffer, int32_t Count) {
    // There are no partial reads: at position 4 of 14, asking for 11 bytes raises an error and
    // leaves the position.
    if (Count < 0 || FBinaryPos < 0 || FBinaryPos + Count > FBinary.size())
        throw EReadError(QStringLiteral("Stream read error"));
    std::memcpy(Buffer, FBinary.constData() + FBinaryPos, static_cast<std::size_t>(Count));
    FBinaryPos += Count;
}

// A list counts as one value here, so its nested items are skipped with it.
void TReader::SkipValue() { Take(); }

const TFormValue& TReader::ReadFormValue() { return Take(); }

bool TReader::EndOfList() const {
    if (FStack.empty()) return true;
    return FStack.back().Index >= FStack.back().List->size();
}

void TReader::ReadListBegin() {
    const TFormValue& V = Take();
    if (V.Type != vaList) ValueError("list");
    // The outer cursor is already past the list, so ReadListEnd needs no more than a pop to go on
    // behind it.
    FStack.push_back({&V.Items, 0});
}

void TReader::ReadListEnd() {
    // A binary value at the end of the list has no following Take to check it, so that is done
    // here.
    CheckNoBinary();
    FBinaryPos = -1;
    // The bottom cursor is the root list, which ReadListBegin did not open and which must not be
    // popped.
    if (FStack.size() < 2) throw EReadError(QStringLiteral("List end without a list"));
    if (!EndOfList()) ValueError("end of list");
    FStack.pop_back();
}

Int64 TReader::ReadInt64() {
    if (!Current().IsInteger()) ValueError("integer");
    return Take().Int;
}

Integer TReader::ReadInteger() {
    if (!Current().IsInteger()) ValueError("integer");
    const Int64 V = Current().Int;
    // Checked before Take, so a value such as 3000000000 is refused but can still be read with
    // ReadInt64.
    if (V < std::numeric_limits<Integer>::min() || V > std::numeric_limits<Integer>::max()) ValueError("32-bit integer");
    Take();
    return static_cast<Integer>(V);
}

long double TReader::ReadFloat() {
    const TFormValue& V = Current();
    if (V.IsFloat()) return Take().Float;
    // An integer is accepted as a number, so 5 reads as 5.0; ReadInteger does not accept a float
    // in return.
    if (V.IsInteger()) return static_cast<long double>(Take().Int);
    ValueError("number");
}

String TReader::ReadString() {
    if (!Current().IsString()) ValueError("string");
    return Take().Str;
}

bool TReader::ReadBoolean() {
    const TValueType T = Current().Type;
    if (T != vaTrue && T != vaFalse) ValueError("Boolean");
    Take();
    return T == vaTrue;
}

// Values with a type of their own come back as words, so a caller can treat them like other
// identifiers.
String TReader::ReadIdent() {
    const TFormValue& V = Current();
    switch (V.Type) {
        case vaIdent: return Take().Str;
        case vaFalse: Take(); return QStringLiteral("False");
        case vaTrue: Take(); return QStringLiteral("True");
        case vaNil: Take(); return QStringLiteral("nil");
        case vaNull: Take(); return QStringLiteral("Null");
        default: ValueError("identifier");
    }
}

QChar TReader::ReadChar() {
    const TFormValue& V = Current();
    if (V.IsString() && V.Str.size() == 1) return Take().Str.at(0);
    // A character may also be given by its UTF-16 code: 65 reads as "A".
    if (V.IsInteger() && V.Int >= 0 && V.Int <= 0xFFFF) return QChar(static_cast<char16_t>(Take().Int));
    ValueError("character");
}

QByteArray TReader::ReadBinary() {
    if (Current().Type != vaBinary) ValueError("binary data");
    return Take().Bytes;
}

QStringList TReader::ReadSet() {
    if (Current().Type != vaSet) ValueError("set");
    return Take().Names;
}

void TReader::ReadData(TComponent*) {
    throw EReadError(QStringLiteral("Components are read only from a form resource"));
}

// ---- TWriter ----

TWriter::TWriter() = default;

// The target is filled in place and must outlive the writer's calls.
TWriter::TWriter(std::vector<TFormValue>& Target) : FTarget(&Target) {}

TWriter::~TWriter() = default;

// A binary value has no end mark; the next writing call closes it here. The destructor does not,
// so a last binary value needs one more flushing call to reach the target.
void TWriter::FlushBinary() {
    if (!FInBinary) return;
    FInBinary = false;
    // The first four bytes are the count that the binary form keeps before the data.
    QByteArray Data = FBinary.size() >= 4 ? FBinary.mid(4) : QByteArray();
    FBinary.clear();
    Append(TFormValue::MakeBinary(Data));
}

void TWriter::Append(TFormValue Value) {
    std::vector<TFormValue>* Target = FStack.empty() ? FTarget : FStack.back();
    if (!Target) throw EWriteError(QStringLiteral("Writer has no target"));
    Target->push_back(std::move(Value));
}

void TWriter::WriteListBegin() {
    FlushBinary();
    TFormValue L;
    L.Type = vaList;
    Append(std::move(L));
    std::vector<TFormValue>* Target = FStack.empty() ? FTarget : FStack.back();
    // The address is taken after the append, since the items must go into the stored list and not
    // into the moved-from L. It stays valid while the list is open, because appends then go to the
    // innermost list and the outer vector does not grow.
    FStack.push_back(&Target->back().Items);
}

void TWriter::WriteListEnd() {
    FlushBinary();
    if (FStack.empty()) throw EWriteError(QStringLiteral("List end without a list"));
    FStack.pop_back();
}

void TWriter::WriteInteger(Int64 Value) { FlushBinary(); Append(TFormValue::MakeInteger(Value)); }
void TWriter::WriteFloat(long double Value) { FlushBinary(); Append(TFormValue::MakeFloat(Value)); }
void TWriter::WriteDouble(double Value) { FlushBinary(); Append(TFormValue::MakeFloat(Value, vaDouble)); }
void TWriter::WriteSingle(float Value) { FlushBinary(); Append(TFormValue::MakeFloat(Value, vaSingle)); }
void TWriter::WriteDate(double Value) { FlushBinary(); Append(TFormValue::MakeFloat(Value, vaDate)); }
void TWriter::WriteString(const String& Value) { FlushBinary(); Append(TFormValue::MakeText(Value)); }
void TWriter::WriteBoolean(bool Value) { FlushBinary(); Append(TFormValue::MakeBoolean(Value)); }
// Stored as a text of one character, which ReadChar accepts.
void TWriter::WriteChar(QChar Value) { FlushBinary(); Append(TFormValue::MakeText(String(Value))); }
void TWriter::WriteBinary(const QByteArray& Data) { FlushBinary(); Append(TFormValue::MakeBinary(Data)); }
void TWriter::WriteFormValue(const TFormValue& Value) { FlushBinary(); Append(Value); }

void TWriter::WriteIdent(const String& Ident) {
    FlushBinary();
    // These words are matched in any case and stored by type, so "TRUE" becomes a Boolean. "Null"
    // is not among them and stays an identifier.
    if (Ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        Append(TFormValue::MakeBoolean(true));
    else if (Ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        Append(TFormValue::MakeBoolean(false));
    else if (Ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
        TFormValue V;
        V.Type = vaNil;
        Append(std::move(V));
    } else
        Append(TFormValue::MakeIdent(Ident));
}

void TWriter::WriteSet(const QStringList& Names) {
    FlushBinary();
    TFormValue V;
    V.Type = vaSet;
    V.Names = Names;
    Append(std::move(V));
}

// Starts or writes a value by its type alone. vaList needs a matching WriteListEnd, and vaBinary
// appends nothing until FlushBinary; types that carry content are refused.
void TWriter::WriteValue(TValueType Type) {
    FlushBinary();
    switch (Type) {
        case vaList: WriteListBegin(); break;
        case vaBinary:
            FInBinary = true;
            FBinary.clear();
            break;
        case vaFalse: Append(TFormValue::MakeBoolean(false)); break;
        case vaTrue: Append(TFormValue::MakeBoolean(true)); break;
        case vaNil:
        case vaNull: {
            TFormValue V;
            V.Type = Type;
            Append(std::move(V));
            break;
        }
        default: throw EWriteError(QStringLiteral("Value type %1 cannot be written on its own").arg(int(Type)));
    }
}

void TWriter::Write(const void* Buffer, int32_t Count) {
    if (!FInBinary) throw EWriteError(QStringLiteral("Raw data written outside a binary value"));
    // The caller writes the four-byte count first, because FlushBinary cuts off the first four
    // bytes: a count and 3 bytes of data make 7, of which 3 are stored.
    FBinary.append(static_cast<const char*>(Buffer), Count);
}

void TWriter::WriteData(TComponent*) {
    throw EWriteError(QStringLiteral("Components are written only to a form resource"));
}
