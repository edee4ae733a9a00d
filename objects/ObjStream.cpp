/*
 * Reads and writes objects in a little-endian binary form over a stream that is owned or lent.
 * Each object is framed by its registration code: reading looks the code up, constructs the object
 * and lets it load itself, which may read nested objects the same way; writing mirrors this.
 * Inside a TReadAhead scope the underlying stream may stand ahead of the logical position, and
 * PutBack moves it back before it is written or handed out. Versioned files begin with a name,
 * checked on reading against a TFileVerInfo.
 */
#include "ObjStream.h"

#include "StreamRegistry.h"
#include "Streamable.h"

#include "platform/core/Codec.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/StringTable.h"
#include "objects/tools/Tools.h"

#include <cmath>
#include <cstring>
#include <limits>

// Stamped into new headers; above 1 the header also carries an option byte. Reading goes by the
// version found in the file.
Word FileFormatVersion = 0;
String FileHeaderText1;
String FileHeaderText2;
String FileHeaderText3;
String FileHeaderText4;
String FileHeaderText5;
// Used when a versioned open is given no description. InitializeObjectStreams creates it and
// FinalizeObjectStreams deletes it.
TFileVerInfo* DefaultFileVerInfo = nullptr;

namespace {

constexpr int HeaderTextCount = 5;
constexpr int HeaderFieldSize = 16;
constexpr Integer HeaderTextBlockSize = HeaderTextCount * HeaderFieldSize;
constexpr Integer MaxStringLength = 0xFFFF;

}  // namespace

// Fills placeholders from left to right: %s and %d each take the next argument of either kind, and
// %% gives one percent sign. With 3 and A, "%d of %s, 50%%" becomes "3 of A, 50%". Once the
// arguments are used up, a placeholder is copied as it stands.
String FormatStreamMessage(const String& Pattern, std::initializer_list<EObjectStream::TArg> Args) {
    String Result;
    auto Arg = Args.begin();
    for (qsizetype I = 0; I < Pattern.size(); ++I) {
        const QChar C = Pattern[I];
        if (C == u'%' && I + 1 < Pattern.size()) {
            const QChar K = Pattern[I + 1].toLower();
            if (K == u'%') {
                Result += u'%';
                ++I;
                continue;
            }
            if ((K == u's' || K == u'd') && Arg != Args.end()) {
                Result += Arg->IsText ? Arg->Text : QString::number(Arg->Number);
                ++Arg;
                ++I;
                continue;
            }
        }
        Result += C;
    }
    return Result;
}

namespace {

String HeaderText(int Index) {
    switch (Index) {
        case 0: return FileHeaderText1;
        case 1: return FileHeaderText2;
        case 2: return FileHeaderText3;
        case 3: return FileHeaderText4;
        default: return FileHeaderText5;
    }
}

String PadName(const String& Name) {
    // Cut or filled to a fixed width, so names can be written and compared as blocks of NameLength
    // bytes.
    return Name.left(TFileVerInfo::NameLength).leftJustified(TFileVerInfo::NameLength, u' ');
}

template <class T> void ToLittleEndian(T Value, uint8_t* Image) {
    using U = std::make_unsigned_t<T>;
    U Bits = static_cast<U>(Value);
    // Shifting the value makes the result independent of the machine's byte order: 0x1234 gives 34
    // 12.
    for (size_t I = 0; I < sizeof(T); ++I) Image[I] = uint8_t(Bits >> (8 * I));
}

template <class T> T FromLittleEndian(const uint8_t* Image) {
    using U = std::make_unsigned_t<T>;
    U Bits = 0;
    // The bytes FE FF give 0xFFFE, which as a SmallInt is -2.
    for (size_t I = 0; I < sizeof(T); ++I) Bits = U(Bits | (U(Image[I]) << (8 * I)));
    return static_cast<T>(Bits);
}

// Packs a double into six bytes: the exponent with bias 129, then 39 fraction bits, low byte
// first, with the sign in the top bit of the last byte. For -2.5, that is -1.25 times 2, the
// exponent is 130 and the fraction 2^37, giving 82 00 00 00 00 A0. NaN, infinity and magnitudes
// that round to 2^127 or more raise.
void EncodeReal48(double Value, uint8_t* Image) {
    if (std::isnan(Value)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    std::memset(Image, 0, 6);
    if (std::isinf(Value)) throw EOverflow(QStringLiteral("Floating point overflow"));
    uint64_t Bits;
    std::memcpy(&Bits, &Value, sizeof Bits);
    const bool Negative = (Bits >> 63) != 0;
    const int BiasedExp = int((Bits >> 52) & 0x7FF);
    if (BiasedExp == 0) return;  // zero and subnormals lie far below 2^-128
    int Exponent = BiasedExp - 1023 + 129;
    // The image is already all zeros, which is how zero is stored; the sign of a tiny negative
    // value goes too.
    if (Exponent <= 0) return;
    // 53 significant bits down to 40, adding one unit at the first dropped bit.
    uint64_t Mantissa = (uint64_t(1) << 52) | (Bits & ((uint64_t(1) << 52) - 1));
    Mantissa = (Mantissa + (uint64_t(1) << 12)) >> 13;
    // Rounding up 53 one bits carries into bit 40. The mantissa is then a power of two, so halving
    // it loses nothing.
    if (Mantissa >> 40) {
        Mantissa >>= 1;
        ++Exponent;
    }
    // Tested after rounding, since the carry may have raised 255 to 256.
    if (Exponent > 255) throw EOverflow(QStringLiteral("Floating point overflow"));
    const uint64_t Fraction = Mantissa & ((uint64_t(1) << 39) - 1);
    Image[0] = uint8_t(Exponent);
    for (int I = 0; I < 5; ++I) Image[1 + I] = uint8_t(Fraction >> (8 * I));
    if (Negative) Image[5] |= 0x80;
}

double DecodeReal48(const uint8_t* Image) {
    // Exponent 0 means zero, whatever the other bytes hold.
    if (Image[0] == 0) return 0.0;
    uint64_t Fraction = 0;
    for (int I = 0; I < 5; ++I) Fraction |= uint64_t(Image[1 + I]) << (8 * I);
    const bool Negative = (Fraction >> 39) != 0;
    Fraction &= (uint64_t(1) << 39) - 1;
    // With the implied leading bit put back the mantissa is a 40-bit integer, hence the further 39
    // off the exponent. For 82 00 00 00 00 A0, (2^39 + 2^37) times 2^-38 is 2.5, and the sign
    // makes it -2.5.
    const double Magnitude = std::ldexp(double((uint64_t(1) << 39) | Fraction), int(Image[0]) - 129 - 39);
    return Negative ? -Magnitude : Magnitude;
}

}  // namespace

// ---- Exceptions ----

Integer EObjectStream::MessageId(Integer Code) {
    // These codes map in a row: -1 gives 20015 and -12 gives 20026.
    if (Code >= -12 && Code <= -1) return 20014 - Code;
    switch (Code) {
        case -13: return 20031;
        case -14: return 20033;
        case -15: return 20034;
        case -16: return 20035;
        case -17: return 20038;
        default: return 20014;
    }
}

// A code without a text of its own takes 20014 with the code as argument; Args is then ignored.
EObjectStream::EObjectStream(Integer Code, std::initializer_list<TArg> Args)
    : EStreamError(MessageId(Code) == 20014 ? FormatStreamMessage(LoadStr(20014), {TArg(Code)})
                                            : FormatStreamMessage(LoadStr(MessageId(Code)), Args)),
      FErrorCode(Code) {}

EFVersionError::EFVersionError(const String& FileName, const String& Brand)
    : EStreamError(FormatStreamMessage(LoadStr(20032), {EObjectStream::TArg(FileName), EObjectStream::TArg(Brand)})) {}

// ---- TFileVerInfo ----

TFileVerInfo::TFileVerInfo(bool AWriteHeader, const String& Name1, const String& Name2, const String& Name3,
                           const String& Name4, const String& Name5)
    : WriteHeader(AWriteHeader) {
    const String* Given[NameCount] = {&Name1, &Name2, &Name3, &Name4, &Name5};
    for (int I = 0; I < NameCount; ++I) FNames[I] = PadName(*Given[I]);
}

void TFileVerInfo::SetName(int Index, const String& Value) { FNames[Index] = PadName(Value); }

// One byte holds the index without its sign: a stored 2 is read as -2. EmptyByte and EmptyInt both
// mean no index.
Integer TFileVerInfo::GetReadIndex() const { return FReadIndex == EmptyByte ? EmptyInt : -Integer(FReadIndex); }

void TFileVerInfo::SetReadIndex(Integer Value) {
    FReadIndex = Value == EmptyInt ? EmptyByte : Byte(Value < 0 ? -Value : Value);
}

// ---- TObjectStream: construction and the header ----

TObjectStream::TObjectStream() : FOwned(std::make_unique<TMemoryStream>()) { FStream = FOwned.get(); }

TObjectStream::TObjectStream(const String& FileName, Word Mode) { OpenFile(FileName, Mode); }

// The caller takes no part in the option byte: a new file gets 0, and a value read is dropped.
TObjectStream::TObjectStream(Integer, const String& FileName, TFileVerInfo* VerInfo, Word Mode) {
    Byte Option = 0;
    OpenVersioned(FileName, VerInfo, Mode, Option);
}

TObjectStream::TObjectStream(Integer, const String& FileName, TFileVerInfo* VerInfo, Word Mode, Byte& Option) {
    OpenVersioned(FileName, VerInfo, Mode, Option);
}

TObjectStream::TObjectStream(std::unique_ptr<TStream> Owned) : FOwned(std::move(Owned)) { FStream = FOwned.get(); }

// FOwned stays empty: the stream remains the lender's, who must keep it alive while it is used
// here.
TObjectStream::TObjectStream(TStream* Lent) : FStream(Lent) {}

TObjectStream::~TObjectStream() = default;

void TObjectStream::SetStream(std::unique_ptr<TStream> Owned) {
    // Must come before FStream changes, as it positions the old stream.
    PutBack();
    FOwned = std::move(Owned);
    FStream = FOwned.get();
}

void TObjectStream::LendStream(TStream* Lent) {
    PutBack();
    FOwned.reset();
    FStream = Lent;
}

// Hands the stream over at its logical position. An owned stream becomes the caller's to delete, a
// lent one stays its lender's, and this object is left without a stream.
TStream* TObjectStream::TakeStream() {
    PutBack();
    TStream* Result = FStream;
    (void)FOwned.release();
    FStream = nullptr;
    return Result;
}

void TObjectStream::NoStream() { throw EStreamError(QStringLiteral("Object stream has no stream")); }

void TObjectStream::OpenFile(const String& FileName, Word Mode) {
    // Reads of a few bytes each are served from a block read ahead.
    FOwned = std::make_unique<TBufferedFileStream>(FileName, Mode == smCreate ? fmCreate : Mode);
    FStream = FOwned.get();
}

void TObjectStream::OpenVersioned(const String& FileName, TFileVerInfo* VerInfo, Word Mode, Byte& Option) {
    if (!VerInfo) VerInfo = DefaultFileVerInfo;
    // Raised before the file is opened, so a create without a description does not touch the disk.
    if (!VerInfo) throw EStreamError(QStringLiteral("No file version description for %1").arg(FileName));
    OpenFile(FileName, Mode);
    if (Mode == smRead || Mode == smReadWrite)
        ReadHeader(FileName, VerInfo, Option);
    else if (Mode == smWrite || Mode == smCreate)
        WriteHeader(VerInfo, Option);
}

// Writes the magic, the version name, a 16-bit format version, the 32-bit length of the text
// block, the option byte above version 1, and the five texts. A description with WriteHeader off
// gets the name alone.
void TObjectStream::WriteHeader(TFileVerInfo* VerInfo, Byte Option) {
    if (VerInfo->WriteHeader) WriteImage(FileHeaderMagic, 12);
    FVersionIndex = 0;
    WriteImage(AnsiEncode(VerInfo->Name(0)).constData(), TFileVerInfo::NameLength);
    if (!VerInfo->WriteHeader) return;
    WriteSmallInt(SmallInt(FileFormatVersion));
    WriteInteger(HeaderTextBlockSize);
    // The option byte is not counted in the block length; ReadHeader makes up for it by moving
    // TextsStart.
    if (FileFormatVersion > 1) WriteByte(Option);
    for (int I = 0; I < HeaderTextCount; ++I) {
        char Field[HeaderFieldSize] = {};
        // Cutting at 15 leaves the last of the 16 bytes zero, given one byte per character.
        const QByteArray Text = AnsiEncode(HeaderText(I).left(HeaderFieldSize - 1));
        std::memcpy(Field, Text.constData(), size_t(Text.size()));
        WriteImage(Field, HeaderFieldSize);
    }
}

void TObjectStream::ReadHeader(const String& FileName, TFileVerInfo* VerInfo, Byte& Option) {
    char Name[TFileVerInfo::NameLength] = {};
    char Texts[HeaderTextCount][HeaderFieldSize] = {};
    Option = 0;
    Read(Name, TFileVerInfo::NameLength);
    // Without a header the file starts with the version name itself, which is then already in
    // Name; after the magic the name is still to be read.
    const bool HasHeader = std::memcmp(Name, FileHeaderMagic, 12) == 0;
    if (HasHeader) {
        std::memset(Name, 0, sizeof Name);
        Read(Name, TFileVerInfo::NameLength);
        const Word Version = Word(ReadSmallInt());
        const Integer BlockLength = ReadInteger();
        int64_t TextsStart = GetPosition();
        if (Version > 1) {
            Option = ReadByte();
            ++TextsStart;
        }
        Read(Texts, sizeof Texts);
        // The stored length decides where the data starts: a block of 96 bytes puts it 16 past the
        // five texts read here.
        SetPosition(TextsStart + BlockLength);
    }

    for (int I = 0; I < TFileVerInfo::NameCount; ++I) {
        // Both sides have the same fixed width. The first match wins, and a match on the third
        // name gives index -2.
        if (std::memcmp(Name, AnsiEncode(VerInfo->Name(I)).constData(), TFileVerInfo::NameLength) == 0) {
            FVersionIndex = -I;
            VerInfo->SetReadIndex(-I);
            return;
        }
    }
    // Not an accepted name: a file branded for an edition is refused; one without a brand is taken as
    // the current version. A file without the header has no brand to show and is refused.
    if (!HasHeader) throw EFVersionError(FileName, String());
    const char* Brand = Texts[3];
    int End = HeaderFieldSize - 1;
    while (End > 0 && Brand[End - 1] == ' ') --End;
    if (End == 0) {
        FVersionIndex = 0;
        return;
    }
    const int Length = int(strnlen(Brand, size_t(End)));
    throw EFVersionError(FileName, AnsiDecode(Brand, Length));
}

// Opens the file for real and closes it again, so a match also sets the read index in the
// description used. A missing file and a refused name alike give false.
bool CanOpenObjectFile(const String& FileName, TFileVerInfo* VerInfo) {
    try {
        TObjectStream S(0, FileName, VerInfo, smRead);
        return true;
    } catch (...) {
        return false;
    }
}

// ---- Primitives ----

TStream* TObjectStream::Stream() const {
    // The caller may read or move the stream directly, so it must first stand at the logical
    // position.
    PutBack();
    return FStream;
}

int64_t TObjectStream::StreamSize() const {
    CheckStream();
    return FStream->Size();
}

int64_t TObjectStream::GetPosition() const {
    CheckStream();
    // The underlying stream stands at the block's end, so the position comes from the block: one
    // that starts at 1000 with 30 bytes used gives 1030.
    if (FAheadLen > 0) return FAheadStart + FAheadAt;
    return FStream->Position();
}

void TObjectStream::SetPosition(int64_t Pos) {
    CheckStream();
    if (FAheadLen > 0) {
        // Within the block (its end included) only the index moves.
        if (Pos >= FAheadStart && Pos <= FAheadStart + FAheadLen) {
            FAheadAt = Integer(Pos - FAheadStart);
            return;
        }
        // Outside the block, as 1201 is for 200 bytes read from 1000, the bytes are dropped and
        // the stream itself moves.
        FAheadLen = FAheadAt = 0;
    }
    FStream->SetPosition(Pos);
}

// Drops the unread bytes and moves the underlying stream back to where the reader stands. It can
// be const because the logical position does not change.
void TObjectStream::PutBack() const {
    if (FAheadLen == 0) return;
    const int64_t Pos = FAheadStart + FAheadAt;
    // Cleared before the seek, so a raise cannot leave a block that no longer matches the stream.
    FAheadLen = FAheadAt = 0;
    FStream->SetPosition(Pos);
}

TObjectStream::TReadAhead::TReadAhead(TObjectStream& S) : FS(S) {
    // Scopes may nest, and the depth tells the outermost. The buffer is kept for later scopes.
    if (FS.FAheadDepth++ == 0 && !FS.FAhead) FS.FAhead.reset(new char[AheadSize]);
}

TObjectStream::TReadAhead::~TReadAhead() {
    if (--FS.FAheadDepth > 0) return;
    try {
        if (FS.FStream) FS.PutBack();
    } catch (...) {
        // Positioning a stream raises nothing in practice; a destructor must not either.
    }
    FS.FAheadLen = FS.FAheadAt = 0;
}

// Tries to have Count unread bytes in the block; false leaves what could be had. With 198 of 200
// bytes from 1000 used and Count 4, the last 2 move to the front, the block starts at 1198 and
// reading goes on at 1200.
bool TObjectStream::FillAhead(Integer Count) {
    Integer Rest = FAheadLen - FAheadAt;
    if (FAheadLen == 0) {
        FAheadStart = FStream->Position();
    } else if (FAheadAt > 0) {
        std::memmove(FAhead.get(), FAhead.get() + FAheadAt, size_t(Rest));
        FAheadStart += FAheadAt;
    }
    FAheadAt = 0;
    FAheadLen = Rest;
    // Never past the end: a stream may take note of a read it cannot fill (a record view marks the
    // record overrun), and only the reader's own reads may do that.
    int64_t Room = std::min<int64_t>(AheadSize - FAheadLen, FStream->Size() - (FAheadStart + FAheadLen));
    // A stream may deliver less than asked, so this repeats until Count is met. Each call asks for
    // all the room left, to make later reads cheap.
    while (FAheadLen < Count && Room > 0) {
        const Integer More = FStream->Read(FAhead.get() + FAheadLen, Integer(Room));
        if (More <= 0) break;
        FAheadLen += More;
        Room -= More;
    }
    return FAheadLen >= Count;
}

// Gives a pointer into the block, which saves a copy but holds only until the block is next
// filled. Nil means the bytes cannot be had this way, and nothing has been consumed.
const uint8_t* TObjectStream::FetchMore(Integer Count) {
    if (FAheadDepth == 0 || !FStream || Count > AheadSize || !FillAhead(Count)) return nullptr;
    const char* P = FAhead.get() + FAheadAt;
    FAheadAt += Count;
    return reinterpret_cast<const uint8_t*>(P);
}

// Copies from the block and refills it in turn until Count is reached; only the underlying
// stream's own Read can end it short.
Integer TObjectStream::ReadAheadBytes(void* Out, Integer Count) {
    auto* To = static_cast<char*>(Out);
    Integer Done = 0;
    while (Done < Count) {
        const Integer Here = std::min(FAheadLen - FAheadAt, Count - Done);
        if (Here > 0) {
            std::memcpy(To + Done, FAhead.get() + FAheadAt, size_t(Here));
            FAheadAt += Here;
            Done += Here;
            continue;
        }
        // The block is used up: a large rest goes straight to the caller (the underlying stream stands
        // at the position), a small one fills the block again.
        if (Count - Done >= AheadSize / 2 || !FillAhead(1)) {
            // A long rest, or the end: the underlying stream (standing at the position) gives what it
            // has and sees the read it cannot fill, as without the block.
            FAheadLen = FAheadAt = 0;
            return Done + FStream->Read(To + Done, Count - Done);
        }
    }
    return Done;
}

Integer TObjectStream::ReadBytes(void* Out, Integer Count) {
    CheckStream();
    if (FAheadDepth == 0) return FStream->Read(Out, Count);
    if (Count <= 0) return 0;
    return ReadAheadBytes(Out, Count);
}

// After a short read the bytes that came are in Image and the rest keeps its old content, which
// the fixed-size readers rely on.
bool TObjectStream::ReadImage(void* Image, Integer Count) { return ReadBytes(Image, Count) == Count; }

void TObjectStream::WriteImage(const void* Image, Integer Count) {
    CheckStream();
    // Otherwise the bytes would land after the block instead of at the logical position.
    PutBack();
    FStream->WriteBuffer(Image, Count);
}

Integer TObjectStream::Read(void* Buffer, Integer Count) { return ReadBytes(Buffer, Count); }

Integer TObjectStream::Write(const void* Buffer, Integer Count) {
    CheckStream();
    PutBack();
    return FStream->Write(Buffer, Count);
}

// Each use makes two readers and a writer for one integer type. Without bytes from the block, the
// image starts as V's own bytes, so a short read replaces only the low ones: with V 0x11223344 and
// just AA BB left, V becomes 0x1122BBAA. The reader that returns a value starts from 0.
#define ARD_FIXED_PRIMITIVE(Name, Type)                                          \
    void TObjectStream::Read##Name(Type& V) {                                    \
        if (const uint8_t* Ahead = Fetch(sizeof(Type))) {                        \
            V = FromLittleEndian<Type>(Ahead);                                   \
            return;                                                              \
        }                                                                        \
        uint8_t Image[sizeof(Type)];                                             \
        ToLittleEndian(V, Image);                                                \
        ReadImage(Image, sizeof(Type));                                          \
        V = FromLittleEndian<Type>(Image);                                       \
    }                                                                            \
    Type TObjectStream::Read##Name() {                                           \
        Type V = 0;                                                              \
        Read##Name(V);                                                           \
        return V;                                                                \
    }                                                                            \
    void TObjectStream::Write##Name(Type V) {                                    \
        uint8_t Image[sizeof(Type)];                                             \
        ToLittleEndian(V, Image);                                                \
        WriteImage(Image, sizeof(Type));                                         \
    }

ARD_FIXED_PRIMITIVE(Byte, Byte)
ARD_FIXED_PRIMITIVE(ShortInt, ShortInt)
ARD_FIXED_PRIMITIVE(SmallInt, SmallInt)
ARD_FIXED_PRIMITIVE(Integer, Integer)
ARD_FIXED_PRIMITIVE(LongWord, LongWord)

#undef ARD_FIXED_PRIMITIVE

void TObjectStream::ReadBoolean(bool& V) {
    Byte B = V ? 1 : 0;
    ReadByte(B);
    V = B != 0;
}

bool TObjectStream::ReadBool() { return ReadByte() != 0; }

void TObjectStream::WriteBoolean(bool V) { WriteByte(V ? 1 : 0); }

// Moves the bit pattern as an integer, which fixes the byte order and leaves the value
// unconverted. A short read keeps the remaining bytes of V.
void TObjectStream::ReadDouble(double& V) {
    uint64_t Bits;
    std::memcpy(&Bits, &V, sizeof Bits);
    uint8_t Image[8];
    ToLittleEndian(Bits, Image);
    ReadImage(Image, 8);
    Bits = FromLittleEndian<uint64_t>(Image);
    std::memcpy(&V, &Bits, sizeof Bits);
}

double TObjectStream::ReadDouble() {
    double V = 0;
    ReadDouble(V);
    return V;
}

void TObjectStream::WriteDouble(double V) {
    uint64_t Bits;
    std::memcpy(&Bits, &V, sizeof Bits);
    uint8_t Image[8];
    ToLittleEndian(Bits, Image);
    WriteImage(Image, 8);
}

// -32768 stands for EmptyInt. Unlike the plain integer readers, a short read leaves V wholly
// unchanged.
void TObjectStream::ReadSmallIntEmpty(Integer& V) {
    uint8_t Image[2] = {};
    if (!ReadImage(Image, 2)) return;
    const SmallInt Stored = FromLittleEndian<SmallInt>(Image);
    V = Stored == SmallInt(-32768) ? EmptyInt : Integer(Stored);
}

Integer TObjectStream::ReadSmallIntEmpty() {
    Integer V = 0;
    ReadSmallIntEmpty(V);
    return V;
}

void TObjectStream::WriteSmallIntEmpty(Integer V) {
    // Outside -65536..65535 the empty marker is written. Inside, the low 16 bits are kept: -32767
    // to 32767 read back as themselves, while 40000 is stored like -25536.
    if (V == EmptyInt || V > 65535 || V < -65536)
        WriteSmallInt(SmallInt(-32768));
    else
        WriteSmallInt(SmallInt(uint16_t(uint32_t(V))));
}

void TObjectStream::ReadReal48(double& V) {
    uint8_t Image[6] = {};
    if (ReadImage(Image, 6)) V = DecodeReal48(Image);
}

double TObjectStream::ReadReal48() {
    double V = 0;
    ReadReal48(V);
    return V;
}

void TObjectStream::WriteReal48(double V) {
    uint8_t Image[6];
    // Encoded first, so a value that raises writes nothing.
    EncodeReal48(V, Image);
    WriteImage(Image, 6);
}

// Reads up to Length characters (those that arrive) into a new string: short texts through a buffer
// on the stack, long ones through an uninitialised block.
String TObjectStream::ReadChars(Integer Length) {
    if (Length <= 0) return AnsiDecode("", 0);
    constexpr Integer SmallText = 256;
    if (Length <= SmallText) {
        char Bytes[SmallText];
        // Only the bytes that arrived are decoded, so a length beyond the end gives a shorter
        // text.
        return AnsiDecode(Bytes, Read(Bytes, Length));
    }
    std::unique_ptr<char[]> Bytes(new char[size_t(Length)]);
    return AnsiDecode(Bytes.get(), Read(Bytes.get(), Length));
}

void TObjectStream::ReadShortStr(String& V) { V = ReadChars(ReadByte()); }

// Word makes the length unsigned: 40000 is stored as -25536 and comes back as 40000.
void TObjectStream::ReadString(String& V) { V = ReadChars(Word(ReadSmallInt())); }

String TObjectStream::ReadString() {
    String V;
    ReadString(V);
    return V;
}

void TObjectStream::WriteString(const String& V) {
    // Checked before the length goes out, so a refused text leaves the stream as it was.
    if (V.size() > MaxStringLength) throw EObjectStream(-13, {qint64(V.size())});
    WriteSmallInt(SmallInt(Word(V.size())));
    // V.size() serves as the byte count too, which needs an encoding of one byte per character.
    if (!V.isEmpty()) WriteImage(AnsiEncode(V).constData(), Integer(V.size()));
}

String TObjectStream::StrRead() {
    const Word Length = Word(ReadSmallInt());
    if (Length == 0) return String();
    return ReadChars(Length);
}

void TObjectStream::WritePChar(const String& V) {
    // The text ends at its first zero character, like a C string; the stored form is that of
    // WriteString.
    const qsizetype Nul = V.indexOf(QChar(0));
    const String Text = Nul < 0 ? V : V.left(Nul);
    WriteString(Text);
}

// ---- Object framing ----

namespace {
const TStreamRec& LookUpForRead(Integer Code) {
    const TStreamRecordsColl* Registry = StreamRegistry();
    // Code -5 says that nothing is registered at all, -6 that this one code is unknown.
    if (!Registry || Registry->Count() == 0) throw EObjectStream(-5, {});
    const TStreamRec* Rec = Registry->Find(Cardinal(Code));
    if (!Rec) throw EObjectStream(-6, {Code});
    return *Rec;
}

// The writers call this before their first byte, so a nil or unregistered object leaves the stream
// unchanged.
const TStreamRec& LookUpForWrite(TStreamableObject* Obj) {
    const TStreamRecordsColl* Registry = StreamRegistry();
    if (!Registry || Registry->Count() == 0) throw EObjectStream(-8, {});
    if (!Obj) throw EObjectStream(-10, {"NIL"});
    const TStreamRec* Rec = Registry->Find(Obj->GetRegCode());
    if (!Rec) throw EObjectStream(-9, {Obj->ClassName()});
    return *Rec;
}

using TLoader = void (TStreamableObject::*)(TObjectStream&);
}  // namespace

// One level of framed objects being read; refuses the level past the bound.
class TNestingLevel {
public:
    explicit TNestingLevel(TObjectStream& S) : FS(S) {
        // Raised before the increment: no destructor runs when a constructor raises, so the count
        // stays right. The bound keeps deeply nested input from using up the stack.
        if (FS.FNesting >= MaxObjectNesting) throw EObjectStream(-17, {Integer(MaxObjectNesting)});
        ++FS.FNesting;
    }
    ~TNestingLevel() { --FS.FNesting; }
    TNestingLevel(const TNestingLevel&) = delete;
    TNestingLevel& operator=(const TNestingLevel&) = delete;

private:
    TObjectStream& FS;
};

namespace {
TStreamableObject* Construct(const TStreamRec& Rec, TObjectStream& S, TLoader Loader) {
    // Loader may read nested objects, which come back here one level deeper: a collection's Load
    // calls ReadItem, and that calls ReadObject.
    TNestingLevel Level(S);
    // Frees the half-loaded object if Loader raises.
    std::unique_ptr<TStreamableObject> Obj(Rec.Factory());
    ((*Obj).*Loader)(S);
    return Obj.release();
}
}  // namespace

TStreamableObject* TObjectStream::ReadObject() {
    const Integer Code = ReadInteger();
    return Construct(LookUpForRead(Code), *this, &TStreamableObject::Load);
}

TStreamableObject* TObjectStream::ReadObject16() {
    Integer Code = ReadSmallInt();
    // Legacy files carry 330 for the class that is now registered as 357.
    if (Code == 330) Code = 357;
    return Construct(LookUpForRead(Code), *this, &TStreamableObject::Load16);
}

TStreamableObject* TObjectStream::ReadObjectEx() {
    // Computed in 64 bits, where taking off the offset cannot overflow: 10150 gives 150, the code
    // of TObjectCollection.
    const qint64 Code = qint64(ReadInteger()) - 10000;
    // A stored value near the 32-bit limits leaves no registrable code after the offset.
    if (Code < std::numeric_limits<Integer>::min()) throw EObjectStream(-6, {Code});
    return Construct(LookUpForRead(Integer(Code)), *this, &TStreamableObject::LoadEx);
}

void TObjectStream::WriteObject(TStreamableObject* Obj) {
    const TStreamRec& Rec = LookUpForWrite(Obj);
    WriteInteger(Integer(Rec.Code));
    Obj->Store(*this);
}

void TObjectStream::WriteObject16(TStreamableObject* Obj) {
    const TStreamRec& Rec = LookUpForWrite(Obj);
    // The low 16 bits go out and are read back signed, so a code above 32767 would not survive.
    WriteSmallInt(SmallInt(uint16_t(Rec.Code)));
    Obj->Store16(*this);
}

void TObjectStream::WriteObjectEx(TStreamableObject* Obj) {
    const TStreamRec& Rec = LookUpForWrite(Obj);
    WriteInteger(Integer(Rec.Code + 10000));
    Obj->StoreEx(*this);
}

// ---- Start-up ----

void InitializeObjectStreams() {
    FileFormatVersion = 0;
    FileHeaderText1.clear();
    FileHeaderText2.clear();
    FileHeaderText3.clear();
    FileHeaderText4.clear();
    FileHeaderText5.clear();
    // An existing description is kept, so a second call neither leaks nor replaces it.
    if (!DefaultFileVerInfo) DefaultFileVerInfo = new TFileVerInfo(true, QStringLiteral("STANDARD_4.0"));
}

void FinalizeObjectStreams() {
    delete DefaultFileVerInfo;
    // With the pointer cleared, a later open without a description raises instead of using freed
    // memory, and InitializeObjectStreams can create a new one.
    DefaultFileVerInfo = nullptr;
    FileHeaderText1.clear();
    FileHeaderText2.clear();
    FileHeaderText3.clear();
    FileHeaderText4.clear();
    FileHeaderText5.clear();
}
