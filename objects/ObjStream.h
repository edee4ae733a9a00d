#pragma once
// TObjectStream: the binary format of catalogue files, drawings, block files and host data blocks.
//
// Little-endian primitives with no padding, text as Windows-1250 bytes with 16-bit (or 8-bit) lengths,
// the Real48 form, a 16-bit integer form with an empty value, the versioned file header with its
// accepted version names (TFileVerInfo) and the framing of objects by registration code in the three
// stream layouts (A standard, B 16-bit, C extended).
//
// Reads never check for the end of the data. When fewer bytes arrive than a primitive needs, the
// bytes that arrived replace the low-order bytes of the target and the rest of it stays as it was
// (Byte, ShortInt, SmallInt, Integer, LongWord, Double, raw Read); the converted forms (SmallIntEmpty,
// Real48) leave the target unchanged; a string receives the characters that arrived. The forms that
// return their value start from zero.
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/Types.h"

#include <initializer_list>
#include <memory>

class TStreamableObject;

// The object stream's own error: codes -1 to -12 take the string-table texts 20015 to 20026; -13 (text
// too long), -14 (too many items for the 16-bit layout), -15 (stored block size out of range), -16
// (stored item count out of range) and -17 (objects nested too deep) take 20031, 20033, 20034, 20035 and
// 20038; any other code takes 20014 with the code as its argument.
class EObjectStream : public EStreamError {
public:
    // Args fill the message's placeholders in order: strings for %s, integers for %D.
    struct TArg {
        TArg(const String& S) : Text(S), IsText(true) {}
        TArg(const char* S) : Text(QString::fromUtf8(S)), IsText(true) {}
        TArg(qint64 N) : Number(N) {}
        TArg(Integer N) : Number(N) {}
        TArg(Cardinal N) : Number(N) {}
        String Text;
        qint64 Number = 0;
        bool IsText = false;
    };
    EObjectStream(Integer Code, std::initializer_list<TArg> Args);
    const char* ClassName() const override { return "EObjectStream"; }
    Integer ErrorCode() const { return FErrorCode; }
    static Integer MessageId(Integer Code);

private:
    Integer FErrorCode;
};

// Fills the placeholders of a numbered message in order: %s takes text, %D a number (either case).
String FormatStreamMessage(const String& Pattern, std::initializer_list<EObjectStream::TArg> Args);

// The file carries a version name that is not accepted and an edition brand (message 20032).
class EFVersionError : public EStreamError {
public:
    EFVersionError(const String& FileName, const String& Brand);
    const char* ClassName() const override { return "EFVersionError"; }
};

// The accepted version names of one kind of file.
class TFileVerInfo {
public:
    // Each name is cut or padded with spaces to 12 characters; pass names that are not needed as "".
    TFileVerInfo(bool AWriteHeader, const String& Name1, const String& Name2 = String(),
                 const String& Name3 = String(), const String& Name4 = String(), const String& Name5 = String());
    TFileVerInfo(const TFileVerInfo&) = delete;
    TFileVerInfo& operator=(const TFileVerInfo&) = delete;

    static constexpr int NameCount = 5;
    static constexpr int NameLength = 12;

    const String& Name(int Index) const { return FNames[Index]; }
    // The first name is the one written into new files.
    void SetName(int Index, const String& Value);

    bool WriteHeader;
    // Held as a byte with the absolute value; the empty integer is held as 255 and read back empty.
    Integer GetReadIndex() const;
    void SetReadIndex(Integer Value);
    Integer WriteIndex = 0;
    // Another description of the same files; not used by the library.
    TFileVerInfo* AlternateVerInfo = nullptr;

private:
    String FNames[NameCount];
    Byte FReadIndex = 0;
};

// Process-wide header values, set by the server shell at start-up before any file is written.
extern Word FileFormatVersion;
extern String FileHeaderText1;
extern String FileHeaderText2;
extern String FileHeaderText3;
extern String FileHeaderText4;  // the brand field
extern String FileHeaderText5;
// "STANDARD_4.0" with the full header; created by InitializeObjects().
extern TFileVerInfo* DefaultFileVerInfo;

// The magic at the start of a full header.
inline constexpr char FileHeaderMagic[] = "QVFILEVERINF";

// File open modes of the versioned constructors: the header is read for smRead and smReadWrite and
// written for smWrite and smCreate; any other value (an open mode with a sharing flag) opens the file
// without touching the header.
constexpr Word smCreate = 0xFFFF;
constexpr Word smRead = 0;
constexpr Word smWrite = 1;
constexpr Word smReadWrite = 2;

// How deep framed objects may nest while they are read (an object inside a collection inside ...). Each
// level is a call of the reader, so without a bound a few kilobytes of stored data could use up the stack;
// the deepest data the system writes nests a handful of levels.
constexpr int MaxObjectNesting = 256;

class TObjectStream {
public:
    // CreateMemory: an empty memory stream of its own; VersionIndex 0.
    TObjectStream();
    // CreateFile: opens (Mode 0, 1, 2, with sharing flags) or creates (0xFFFF) the file; no header.
    TObjectStream(const String& FileName, Word Mode);
    // CreateVersioned / CreateVersionedEx: opens the file, then reads and checks or writes the header
    // by Mode. Option is the byte written after the format version when that is above 1, and receives
    // the one read (0 when absent). MessageId is the caller's message number; the stream does not use it.
    TObjectStream(Integer MessageId, const String& FileName, TFileVerInfo* VerInfo, Word Mode);
    TObjectStream(Integer MessageId, const String& FileName, TFileVerInfo* VerInfo, Word Mode, Byte& Option);
    // Over a stream given by the caller: owned (freed with the object stream) or lent.
    explicit TObjectStream(std::unique_ptr<TStream> Owned);
    explicit TObjectStream(TStream* Lent);
    ~TObjectStream();
    TObjectStream(const TObjectStream&) = delete;
    TObjectStream& operator=(const TObjectStream&) = delete;

    // The underlying byte stream (nil after TakeStream). Picture classes read and write it directly:
    // while reading ahead it is first put back at the object stream's position.
    TStream* Stream() const;
    // The underlying stream as a key and its size, without putting it back (length checks).
    const void* StreamKey() const { return FStream; }
    int64_t StreamSize() const;

    // While one lives, reads are served from a block of the underlying stream read ahead, for a reader
    // of many small records (a drawing): a field is then a copy from the block rather than a call of the
    // underlying stream. Positions, short reads at the end and errors stay as they were; Stream(),
    // writes and handing the stream over put the underlying stream back at the position first, and so
    // does the end of the outermost one.
    class TReadAhead {
    public:
        explicit TReadAhead(TObjectStream& S);
        ~TReadAhead();
        TReadAhead(const TReadAhead&) = delete;
        TReadAhead& operator=(const TReadAhead&) = delete;

    private:
        TObjectStream& FS;
    };
    // The next Count bytes in place, the position moved past them: valid until the next read. Nil, and
    // nothing read, when not reading ahead or fewer bytes are left.
    const uint8_t* Fetch(Integer Count) {
        if (FAheadLen - FAheadAt >= Count) {
            const char* P = FAhead.get() + FAheadAt;
            FAheadAt += Count;
            return reinterpret_cast<const uint8_t*>(P);
        }
        return FAheadDepth > 0 ? FetchMore(Count) : nullptr;
    }
    // Puts another stream in place of the current one, which is freed when owned.
    void SetStream(std::unique_ptr<TStream> Owned);
    void LendStream(TStream* Lent);
    // Hands the current stream back without freeing it: a lent one returns to its lender, an owned one
    // becomes the caller's. The object stream is left without a stream.
    TStream* TakeStream();
    bool OwnsStream() const { return FOwned != nullptr; }

    // Which accepted version name the file carried: 0 for the first, -1 to -4 for the others; 0 for
    // memory streams, files opened without the header check and files written.
    Integer VersionIndex() const { return FVersionIndex; }
    void SetVersionIndex(Integer Value) { FVersionIndex = Value; }

    int64_t GetPosition() const;
    void SetPosition(int64_t Pos);

    void ReadByte(Byte& V);
    Byte ReadByte();
    void WriteByte(Byte V);
    void ReadBoolean(bool& V);
    bool ReadBool();
    void WriteBoolean(bool V);
    void ReadShortInt(ShortInt& V);
    ShortInt ReadShortInt();
    void WriteShortInt(ShortInt V);
    void ReadSmallInt(SmallInt& V);
    SmallInt ReadSmallInt();
    void WriteSmallInt(SmallInt V);
    // A 32-bit integer in 16 bits: 0x8000 stands for the empty integer and is written for it and for
    // values outside -65536..65535; other values keep their low 16 bits and are sign-extended on reading.
    void ReadSmallIntEmpty(Integer& V);
    Integer ReadSmallIntEmpty();
    void WriteSmallIntEmpty(Integer V);
    void ReadInteger(Integer& V);
    Integer ReadInteger();
    void WriteInteger(Integer V);
    void ReadLongWord(LongWord& V);
    LongWord ReadLongWord();
    void WriteLongWord(LongWord V);
    void ReadDouble(double& V);
    double ReadDouble();
    void WriteDouble(double V);
    // The 6-byte real. Writing keeps 40 significant bits, rounding halves away from zero; magnitudes
    // below 2^-128 are written as zero, 2^127 and above raise EOverflow (NaN raises EInvalidOp).
    void ReadReal48(double& V);
    double ReadReal48();
    void WriteReal48(double V);

    // 8-bit length, then the characters (no writer).
    void ReadShortStr(String& V);
    // 16-bit length, then the characters. Writing a text longer than 65535 characters raises
    // EObjectStream -13 and writes nothing.
    void ReadString(String& V);
    void ReadStr(String& V) { ReadString(V); }
    String ReadString();
    void WriteString(const String& V);
    // As ReadString, but length 0 gives a null string (the nil character pointer).
    String StrRead();
    void ReadPChar(String& V) { V = StrRead(); }
    // Writes the text up to its first NUL; a null or empty text writes length 0.
    void WritePChar(const String& V);

    // Raw bytes; the byte counts of the underlying stream.
    Integer Read(void* Buffer, Integer Count);
    Integer Write(const void* Buffer, Integer Count);

    // Object framing (layouts A, B and C); see StreamRegistry.h for the registry. An object that would
    // be read more than MaxObjectNesting levels deep raises EObjectStream -17 before it is made.
    TStreamableObject* ReadObject();
    TStreamableObject* ReadObject16();
    TStreamableObject* ReadObjectEx();
    void WriteObject(TStreamableObject* Obj);
    void WriteObject16(TStreamableObject* Obj);
    void WriteObjectEx(TStreamableObject* Obj);

private:
    void OpenFile(const String& FileName, Word Mode);
    void OpenVersioned(const String& FileName, TFileVerInfo* VerInfo, Word Mode, Byte& Option);
    void WriteHeader(TFileVerInfo* VerInfo, Byte Option);
    void ReadHeader(const String& FileName, TFileVerInfo* VerInfo, Byte& Option);
    // Reads Count bytes into Image (which holds the target's current bytes); true when all arrived.
    bool ReadImage(void* Image, Integer Count);
    // Length characters (fewer at the end of the data); never a null string.
    String ReadChars(Integer Length);
    void WriteImage(const void* Image, Integer Count);
    // Inline: every primitive asks, and readers take a few bytes at a time.
    void CheckStream() const {
        if (!FStream) NoStream();
    }
    [[noreturn]] static void NoStream();

    // Reading ahead: the block holds the underlying stream's bytes from FAheadStart; the position is
    // FAheadStart + FAheadAt and the underlying stream stands at FAheadStart + FAheadLen. An empty
    // block (FAheadLen 0): the underlying stream stands at the position.
    static constexpr Integer AheadSize = 32 * 1024;
    Integer ReadBytes(void* Out, Integer Count);
    Integer ReadAheadBytes(void* Out, Integer Count);
    const uint8_t* FetchMore(Integer Count);
    // At least Count bytes from FAheadAt in the block; false at the end of the data.
    bool FillAhead(Integer Count);
    // The underlying stream back at the position, the block forgotten.
    void PutBack() const;
    int FAheadDepth = 0;
    std::unique_ptr<char[]> FAhead;
    mutable Integer FAheadLen = 0;
    mutable Integer FAheadAt = 0;
    int64_t FAheadStart = 0;

    TStream* FStream = nullptr;
    std::unique_ptr<TStream> FOwned;
    Integer FVersionIndex = 0;
    // Framed objects being read now, one inside the other.
    int FNesting = 0;
    friend class TNestingLevel;
};

// True when the file opens for reading with VerInfo (header and edition accepted); False on any error.
bool CanOpenObjectFile(const String& FileName, TFileVerInfo* VerInfo);

// Start-up and shut-down of the stream module (header texts and DefaultFileVerInfo); run by
// InitializeObjects() and its shut-down.
void InitializeObjectStreams();
void FinalizeObjectStreams();
