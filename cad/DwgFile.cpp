/*
 * Builds a whole DWG R2000 file as one byte array. DwgAssemble drives it: the small builders
 * return finished sections, which it lays end to end while noting where each starts, then appends
 * the objects, the object map that locates them by handle, the second header and the template. The
 * file header stands first but is written last, over room kept for it, because it holds the
 * addresses of what follows. Addresses are 32-bit offsets from the start of the file.
 */
#include "cad/DwgFile.h"

#include <bit>
#include <cstring>
#include <span>
#include <stdexcept>

namespace {

// The version the file names as its writer's: an R2000-era writer, as every reader here accepts.
constexpr uint8_t WriterVersion = 0x17;
constexpr uint8_t MaintenanceVersion = 6;

// The explicit length of 11 keeps the five zero bytes, at which a constructor without a length
// would stop.
const QByteArray Version("AC1015\0\0\0\0\0", 11);

// The size field counts Data alone, while the CRC covers the size field and Data but neither
// sentinel: 100 bytes of Data give a size of 100 and a CRC over 104 bytes.
QByteArray Framed(const TDwgSentinel& Begin, const QByteArray& Data, const TDwgSentinel& End)
{
    QByteArray Body;
    DwgAppendRL(Body, uint32_t(Data.size()));
    Body.append(Data);
    QByteArray Out;
    DwgAppendSentinel(Out, Begin);
    Out.append(Body);
    DwgAppendRS(Out, DwgCrc(Body));
    DwgAppendSentinel(Out, End);
    return Out;
}

// High byte first, so 0x07F0 becomes 07 F0. The object map's page sizes and CRCs need this order.
void AppendBigEndianRS(QByteArray& Out, uint16_t Value)
{
    Out.append(char(Value >> 8));
    Out.append(char(Value & 0xFF));
}

} // namespace

// The CRC covers everything from the version string through the last locator. DwgAssemble copies
// exactly DwgFileHeaderSize bytes of the result, so a field added or dropped here must change that
// size too.
QByteArray DwgFileHeader(const std::vector<TDwgLocator>& Locators, uint32_t PreviewAddress, uint16_t CodePage)
{
    QByteArray Out = Version;
    Out.append(char(MaintenanceVersion));
    Out.append(char(1));
    DwgAppendRL(Out, PreviewAddress);
    Out.append(char(WriterVersion));
    Out.append(char(MaintenanceVersion));
    DwgAppendRS(Out, CodePage);
    DwgAppendRL(Out, uint32_t(Locators.size()));
    for (const auto& L : Locators) {
        Out.append(char(L.Number));
        DwgAppendRL(Out, L.Address);
        DwgAppendRL(Out, L.Size);
    }
    DwgAppendRS(Out, DwgCrc(Out));
    DwgAppendSentinel(Out, DwgSentinel::FileHeaderEnd);
    return Out;
}

QByteArray DwgAuxiliaryHeader(uint32_t CreatedDay, uint32_t CreatedMs, uint32_t UpdatedDay, uint32_t UpdatedMs,
                              uint64_t HandleSeed)
{
    QByteArray Out("\xFF\x77\x01", 3);
    DwgAppendRS(Out, WriterVersion);
    DwgAppendRS(Out, MaintenanceVersion);
    DwgAppendRL(Out, 1);            // saves
    DwgAppendRL(Out, 0xFFFFFFFF);
    DwgAppendRS(Out, 1);
    DwgAppendRS(Out, 0);
    DwgAppendRL(Out, 0);
    for (int I = 0; I < 2; ++I) {
        DwgAppendRS(Out, WriterVersion);
        DwgAppendRS(Out, MaintenanceVersion);
    }
    for (uint16_t V : {0x0206, 0x23F0, 0x0206, 0x23F0, 0, 1}) DwgAppendRS(Out, V);
    for (int I = 0; I < 5; ++I) DwgAppendRL(Out, 0);
    for (uint32_t V : {CreatedDay, CreatedMs, UpdatedDay, UpdatedMs}) DwgAppendRL(Out, V);
    // The 64-bit seed goes out as two 32-bit halves, low half first: 0x100000002 is written as 2,
    // then 1.
    DwgAppendRL(Out, uint32_t(HandleSeed));
    DwgAppendRL(Out, uint32_t(HandleSeed >> 32));
    DwgAppendRS(Out, 0);
    DwgAppendRS(Out, 1);
    for (uint32_t V : {0, 0, 0, 1, 0, 0}) DwgAppendRL(Out, V);
    Out.append(QByteArray(8, '\0'));
    return Out;
}

QByteArray DwgEmptyPreview()
{
    QByteArray Out;
    DwgAppendSentinel(Out, DwgSentinel::PreviewBegin);
    // The size of the data, which is just the count byte below. There is no CRC, so Framed does
    // not fit here.
    DwgAppendRL(Out, 1);
    Out.append('\0');   // no images
    DwgAppendSentinel(Out, DwgSentinel::PreviewEnd);
    return Out;
}

QByteArray DwgHeaderSection(const QByteArray& Data)
{
    return Framed(DwgSentinel::HeaderBegin, Data, DwgSentinel::HeaderEnd);
}

QByteArray DwgClassesSection(const QByteArray& Data)
{
    return Framed(DwgSentinel::ClassesBegin, Data, DwgSentinel::ClassesEnd);
}

QByteArray DwgClassesData(uint16_t Highest)
{
    struct TClass {
        uint16_t Number;
        const char* CppName;
        const char* DxfName;
        uint16_t ItemClass;     // 0x1F3 objects, 0x1F2 entities
    };
    static const TClass Classes[] = {
        {DwgClassDictionaryWithDefault, "AcDbDictionaryWithDefault", "ACDBDICTIONARYWDFLT", 0x1F3},
        {DwgClassPlaceholder, "AcDbPlaceHolder", "ACDBPLACEHOLDER", 0x1F3},
        {DwgClassLayout, "AcDbLayout", "LAYOUT", 0x1F3},
        {DwgClassDictionaryVariable, "AcDbDictionaryVar", "DICTIONARYVAR", 0x1F3},
        {DwgClassImageDefinition, "AcDbRasterImageDef", "IMAGEDEF", 0x1F3},
        {DwgClassRasterVariables, "AcDbRasterVariables", "RASTERVARIABLES", 0x1F3},
        {DwgClassSortEntitiesTable, "AcDbSortentsTable", "SORTENTSTABLE", 0x1F3},
        {DwgClassImage, "AcDbRasterImage", "IMAGE", 0x1F2},
        {DwgClassWipeout, "AcDbWipeout", "WIPEOUT", 0x1F2},
    };
    TDwgBitWriter W;
    for (const auto& C : Classes) {
        // Stops at the first number above Highest, so the table must stay in ascending order or
        // later classes within the limit are lost.
        if (C.Number > Highest) break;
        W.BS(C.Number);
        W.BS(0);            // proxy flags
        W.TV("Classes");    // application name; no reader checks it
        W.TV(C.CppName);
        W.TV(C.DxfName);
        W.B(false);         // was a zombie
        W.BS(C.ItemClass);
    }
    // Class records follow each other bit by bit; only the end of the whole stream is brought to a
    // byte boundary.
    W.PadToByte();
    return W.Data();
}

// The CRC covers the size prefix as well as the data. DwgAssemble writes the same layout in place,
// so the two must change together.
QByteArray DwgObjectRecord(const QByteArray& Data)
{
    QByteArray Out = DwgMS(uint32_t(Data.size()));
    Out.append(Data);
    DwgAppendRS(Out, DwgCrc(Out));
    return Out;
}

// Stores each entry as its difference in handle and offset from the one before, in pages of
// limited size. Both differences restart from 0 on a new page. Handles must be above 0 and
// strictly increasing, or this throws; offsets may go down, since their difference carries a sign.
// Without entries only the closing page is written.
QByteArray DwgObjectMap(const std::vector<TDwgMapEntry>& Entries)
{
    QByteArray Out;
    QByteArray Page;
    uint64_t LastHandle = 0;
    int64_t LastOffset = 0;
    const auto Flush = [&] {
        QByteArray Record;
        // The size counts its own two bytes and the page, not the CRC that follows.
        AppendBigEndianRS(Record, uint16_t(Page.size() + 2));
        Record.append(Page);
        AppendBigEndianRS(Record, DwgCrc(Record));
        Out.append(Record);
        Page.clear();
        LastHandle = 0;
        LastOffset = 0;
    };
    // An entry's deltas as DwgUMC and DwgMC write them, into a buffer of the stack (one a handle).
    char Item[24];
    // Seven bits a byte, lowest first, with 0x80 meaning more follow: handle difference 300 gives
    // AC 02. The last byte of an offset keeps 0x40 for the sign, leaving six bits for the value,
    // hence the bound 0x40: 100 gives E4 00 and -100 gives E4 40. Neither number takes more than
    // 10 bytes, so Item has room for both.
    const auto Encode = [&](uint64_t Handle, int64_t Offset) {
        int N = 0;
        for (; Handle >= 0x80; Handle >>= 7) Item[N++] = char((Handle & 0x7F) | 0x80);
        Item[N++] = char(Handle);
        const bool Negative = Offset < 0;
        // Negating as unsigned stays defined even for the lowest int64_t, whose magnitude has no
        // signed form.
        uint64_t V = Negative ? uint64_t(0) - uint64_t(Offset) : uint64_t(Offset);
        for (; V >= 0x40; V >>= 7) Item[N++] = char((V & 0x7F) | 0x80);
        Item[N++] = char(V | (Negative ? 0x40 : 0));
        return N;
    };
    Out.reserve(qsizetype(Entries.size()) * 4 + 64);
    Page.reserve(DwgMapPageLimit);
    uint64_t Previous = 0;
    for (const auto& E : Entries) {
        if (E.Handle <= Previous) throw std::invalid_argument("DWG object map handles not increasing");
        Previous = E.Handle;
        int Size = Encode(E.Handle - LastHandle, int64_t(E.Offset) - LastOffset);
        if (2 + Page.size() + Size > DwgMapPageLimit) {
            Flush();
            // The item was encoded against the page just closed; as the first of a new page it
            // needs its full handle and offset.
            Size = Encode(E.Handle, int64_t(E.Offset));
        }
        Page.append(Item, Size);
        LastHandle = E.Handle;
        LastOffset = E.Offset;
    }
    if (!Page.isEmpty()) Flush();
    Flush();    // the closing page, size 2
    return Out;
}

QByteArray DwgSecondHeader(uint32_t Address, const std::vector<TDwgLocator>& Locators, uint16_t CodePage,
                           const std::vector<uint64_t>& Handles)
{
    TDwgBitWriter W;
    W.BL(Address);
    W.Bytes(Version);
    W.RC(MaintenanceVersion);
    W.RC(1);
    W.BS(uint16_t(MaintenanceVersion << 8 | WriterVersion));
    W.RS(CodePage);
    W.BS(uint16_t(Locators.size()));
    for (const auto& L : Locators) {
        W.RC(L.Number);
        W.BL(L.Address);
        W.BL(L.Size);
    }
    W.BS(uint16_t(Handles.size()));
    for (size_t I = 0; I < Handles.size(); ++I) {
        // Bytes needed without leading zeros: 0x1A3 is 9 bits wide, (9 + 7) / 8 = 2, written 01
        // A3. Handle 0 has a count of 0 and no bytes.
        const int Count = (std::bit_width(Handles[I]) + 7) / 8;
        W.RC(uint8_t(Count));
        W.RC(uint8_t(I));
        for (int K = Count - 1; K >= 0; --K) W.RC(uint8_t(Handles[I] >> (8 * K)));
    }
    W.PadToByte();
    // The size counts from itself to the end sentinel: itself, the stream, the CRC and eight bytes.
    QByteArray Body;
    DwgAppendRL(Body, uint32_t(4 + W.Data().size() + 2 + 8));
    Body.append(W.Data());
    QByteArray Out;
    DwgAppendSentinel(Out, DwgSentinel::SecondHeaderBegin);
    Out.append(Body);
    DwgAppendRS(Out, DwgCrc(Body));
    Out.append(QByteArray(8, '\0'));
    DwgAppendSentinel(Out, DwgSentinel::SecondHeaderEnd);
    return Out;
}

QByteArray DwgTemplate(uint16_t Measurement)
{
    QByteArray Out;
    DwgAppendRS(Out, 0);
    DwgAppendRS(Out, Measurement);
    return Out;
}

// Objects must come in increasing handle order, which DwgObjectMap enforces by throwing.
QByteArray DwgAssemble(const TDwgFileParts& Parts)
{
    constexpr int LocatorCount = 6;
    const QByteArray Auxiliary = DwgAuxiliaryHeader(Parts.CreatedDay, Parts.CreatedMs, Parts.UpdatedDay,
                                                    Parts.UpdatedMs, Parts.HandleSeed);
    const QByteArray Preview = DwgEmptyPreview();
    const QByteArray Header = DwgHeaderSection(Parts.HeaderVariables);
    const QByteArray Classes = DwgClassesSection(Parts.Classes);

    // The file header's room first, filled in at the end when the addresses are known.
    const int HeaderSize = DwgFileHeaderSize(LocatorCount);
    QByteArray Body(HeaderSize, '\0');
    Body += Auxiliary + Preview + Header + Classes;
    DwgAppendRL(Body, 0);
    // Checks the position before narrowing it, so an address past 32 bits throws instead of
    // wrapping round.
    const auto Offset = [&] {
        const qint64 At = Body.size();
        if (At > qint64(UINT32_MAX)) throw std::length_error("DWG file past 4 GB");
        return uint32_t(At);
    };
    // These sums repeat the order in which the sections were joined to Body above; reordering one
    // means reordering the other.
    const uint32_t AuxiliaryAt = uint32_t(HeaderSize);
    const uint32_t PreviewAt = AuxiliaryAt + uint32_t(Auxiliary.size());
    const uint32_t HeaderAt = PreviewAt + uint32_t(Preview.size());
    const uint32_t ClassesAt = HeaderAt + uint32_t(Header.size());

    std::vector<TDwgMapEntry> Map;
    Map.reserve(Parts.Objects.size());
    qsizetype Total = Body.size() + 4096;
    for (const auto& O : Parts.Objects) Total += O.Data.size() + 8;
    Body.reserve(Total + Total / 32);
    for (const auto& O : Parts.Objects) {
        // Taken before anything of the record is appended, so the map points at its size prefix.
        Map.push_back({O.Handle, Offset()});
        // The object record, as DwgObjectRecord makes it, in place.
        const qsizetype Start = Body.size();
        // The size in modular shorts (DwgMS), written here to spare a buffer an object.
        char Ms[8];
        int MsSize = 0;
        // Fifteen bits a word, low word first, 0x8000 meaning another follows: size 0x9000 gives
        // words 0x9000 and 0x0001, bytes 00 90 01 00. Size 0 still writes one word, and 32 bits
        // need at most three, 6 of the 8 bytes.
        for (uint32_t Size = uint32_t(O.Data.size());;) {
            const uint16_t Word = uint16_t((Size & 0x7FFF) | (Size > 0x7FFF ? 0x8000 : 0));
            Ms[MsSize++] = char(Word & 0xFF);
            Ms[MsSize++] = char(Word >> 8);
            Size >>= 15;
            if (!Size) break;
        }
        Body.append(Ms, MsSize);
        Body.append(O.Data);
        DwgAppendRS(Body, DwgCrc(Body.constData() + Start, Body.size() - Start));
    }
    const QByteArray ObjectMap = DwgObjectMap(Map);
    const uint32_t MapAt = Offset();
    Body.append(ObjectMap);

    const uint32_t SecondAt = Offset();
    std::vector<TDwgLocator> Locators = {
        {0, HeaderAt, uint32_t(Header.size())},
        {1, ClassesAt, uint32_t(Classes.size())},
        {2, MapAt, uint32_t(ObjectMap.size())},
        {3, 0, 0},
        {4, 0, 0},  // the second header's record 4 is empty in every sample
        {5, AuxiliaryAt, uint32_t(Auxiliary.size())},
    };
    Body.append(DwgSecondHeader(SecondAt, Locators, Parts.CodePage, Parts.SecondHeaderHandles));
    const QByteArray Template = DwgTemplate(Parts.Measurement);
    // The template lies after the second header, so its address is known only now, and only the
    // file header gets it.
    Locators[4] = {4, Offset(), uint32_t(Template.size())};
    Body.append(Template);
    // The result is dropped; the call is here to throw if the finished file has outgrown 32-bit
    // addresses.
    Offset();
    const QByteArray FileHeader = DwgFileHeader(Locators, PreviewAt, Parts.CodePage);
    std::memcpy(Body.data(), FileHeader.constData(), size_t(HeaderSize));
    return Body;
}
