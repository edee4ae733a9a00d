/*
 * Assembles one object from two bit streams and encodes the values that extended data and XRECORDs
 * carry. A writer starts with type, size and handle; a common part then adds what objects share,
 * after which the caller writes its own fields and handles and calls Finish. Readers go by
 * position, so the order of writes within each stream is the format itself, while the two streams
 * may be filled in turns. TDwgItems builds plain bytes apart from any object.
 */
#include "cad/DwgObject.h"

#include <cstring>
#include <stdexcept>

TDwgObjectWriter::TDwgObjectWriter(uint16_t Type, uint64_t Handle)
{
    if (Type == 0 || Handle == 0) throw std::invalid_argument("DWG object without type or handle");
    FData.BS(Type);
    FSizeAt = FData.BitPosition();
    FData.RL(0);
    FData.H(0, Handle);
}

void TDwgObjectWriter::ExtendedData(const std::vector<TDwgExtendedData>& Data)
{
    if (FExtendedDone) throw std::logic_error("DWG object's extended data written twice");
    FExtendedDone = true;
    for (const TDwgExtendedData& E : Data) {
        // A size of zero ends the list (the BS(0) below), so an application without items must be
        // left out, or a reader would stop there.
        if (E.Items.isEmpty()) continue;
        if (E.Items.size() > 0x7FFF) throw std::length_error("extended data of an application past 32,767 bytes");
        if (!E.Application) throw std::invalid_argument("extended data without its application");
        FData.BS(uint16_t(E.Items.size()));
        FData.H(5, E.Application);
        FData.Bytes(E.Items);
    }
    FData.BS(0);
}

QByteArray TDwgObjectWriter::Finish()
{
    if (!FExtendedDone) throw std::logic_error("DWG object without its common part");
    // The size is the bit length of the data stream alone, so it is taken before the handles are
    // joined; a second call would join them again.
    FData.PatchRL(FSizeAt, uint32_t(FData.BitPosition()));
    FData.Append(FHandles);
    FData.PadToByte();
    return FData.Data();
}

void DwgNonEntityCommon(TDwgObjectWriter& Object, uint64_t Owner, const std::vector<uint64_t>& Reactors,
                        const TDwgAttached& Attached)
{
    Object.ExtendedData(Attached.ExtendedData);
    // One count covers both lists: with one reactor given and two attached it is 3, and three
    // handles stand between the owner and the extension dictionary.
    Object.Data().BL(uint32_t(Reactors.size() + Attached.Reactors.size()));
    Object.Handles().H(4, Owner);
    for (uint64_t R : Reactors) Object.Handles().H(4, R);
    for (uint64_t R : Attached.Reactors) Object.Handles().H(4, R);
    Object.Handles().H(3, Attached.XDictionary);
}

QByteArray DwgControlObject(uint16_t Type, uint64_t Handle, const std::vector<uint64_t>& Entries,
                            uint64_t Special1, uint64_t Special2, const TDwgAttached& Attached)
{
    const bool ShortCount = Type != dtBlockControl && Type != dtLayerControl && Type != dtStyleControl;
    if (ShortCount && Entries.size() > 255) throw std::length_error("more than 255 entries in a DWG table");
    TDwgObjectWriter O(Type, Handle);
    DwgNonEntityCommon(O, 0, {}, Attached);
    O.Data().BL(uint32_t(Entries.size()));
    if (Type == dtDimstyleControl) O.Data().RC(0);
    // A BLOCK_CONTROL with three entries counts 3 but lists five handles from here on, the two
    // special ones last.
    for (uint64_t E : Entries) O.Handles().H(2, E);
    if (Type == dtBlockControl || Type == dtLtypeControl) {
        O.Handles().H(3, Special1);
        O.Handles().H(3, Special2);
    }
    return O.Finish();
}

void DwgEntityCommon(TDwgObjectWriter& Object, const TDwgEntityCommon& C)
{
    Object.ExtendedData(C.Attached.ExtendedData);
    auto& D = Object.Data();
    D.B(false);         // no proxy graphic
    D.BB(C.Mode);
    D.BL(uint32_t(C.Attached.Reactors.size()));
    D.B(false);         // previous and next entity follow
    D.CMC(C.Color);
    D.BD(C.LinetypeScale);
    // This choice and the last handle below must test the same thing: a reader takes a linetype
    // handle only for 3.
    D.BB(C.Linetype ? 3 : 0);
    D.BB(0);            // plot style ByLayer
    D.BS(C.Invisible ? 1 : 0);
    D.RC(C.Lineweight);
    auto& H = Object.Handles();
    if (C.Mode == 0) H.H(4, C.Owner);
    for (uint64_t R : C.Attached.Reactors) H.H(4, R);
    H.H(3, C.Attached.XDictionary);
    H.H(4, C.Previous);
    H.H(4, C.Next);
    H.H(5, C.Layer);
    if (C.Linetype) H.H(5, C.Linetype);
}

TDwgGroupKind DwgGroupKind(int Code)
{
    using K = TDwgGroupKind;
    struct TRange {
        int From, To;
        K Kind;
    };
    // The value types of DXF group codes.
    static constexpr TRange Ranges[] = {
        {0, 9, K::String}, {10, 18, K::Point}, {20, 37, K::None}, {38, 59, K::Real}, {60, 79, K::Short},
        {90, 99, K::Long}, {100, 102, K::String}, {105, 105, K::Handle}, {110, 112, K::Point}, {113, 149, K::Real},
        {160, 169, K::None}, {170, 179, K::Short}, {210, 210, K::Point}, {211, 239, K::Real}, {270, 279, K::Short},
        {280, 289, K::Char}, {290, 299, K::Char}, {300, 309, K::String}, {310, 319, K::Binary},
        {320, 369, K::Handle}, {370, 389, K::Short}, {390, 399, K::Handle}, {400, 409, K::Short},
        {410, 419, K::String}, {420, 429, K::Long}, {430, 439, K::String}, {440, 449, K::Long},
        {450, 459, K::Long}, {460, 469, K::Real}, {470, 479, K::String}, {480, 481, K::Handle},
        {999, 999, K::String}, {1000, 1003, K::String}, {1004, 1004, K::Binary}, {1005, 1005, K::Handle},
        {1010, 1013, K::Point}, {1040, 1042, K::Real}, {1070, 1070, K::Short}, {1071, 1071, K::Long},
    };
    // The ranges do not overlap. A code in a gap, such as 103, ends as None, like 20 to 37, the
    // further coordinates of a point.
    for (const TRange& R : Ranges)
        if (Code >= R.From && Code <= R.To) return R.Kind;
    return K::None;
}

void TDwgItems::Code(int Code)
{
    if (FExtended) FBytes += char(uint8_t(Code - 1000));
    else DwgAppendRS(FBytes, uint16_t(Code));
}

void TDwgItems::String(int Code, const QByteArray& Text)
{
    // The limits are tested before anything is appended, so a refused string leaves the items as
    // they were. "AB" takes 6 bytes in extended form (1 code, 1 count, 2 code page, 2 text) and 7
    // in an XRECORD (2, 2, 1, 2).
    if (FExtended && Text.size() > 255) throw std::length_error("an extended data string past 255 bytes");
    if (Text.size() > 0x7FFF) throw std::length_error("an XRECORD string past 32,767 bytes");
    this->Code(Code);
    if (FExtended) {
        FBytes += char(uint8_t(Text.size()));
        FBytes += char(FCodePage >> 8);
        FBytes += char(FCodePage & 0xFF);
    } else {
        DwgAppendRS(FBytes, uint16_t(Text.size()));
        FBytes += char(uint8_t(FCodePage));
    }
    FBytes += Text;
}

namespace {
void AppendRD(QByteArray& Out, double Value)
{
    uint64_t Bits;
    static_assert(sizeof Bits == sizeof Value);
    std::memcpy(&Bits, &Value, sizeof Bits);
    // Shifting puts the lowest byte first whatever the machine's byte order: 1.0 becomes six zero
    // bytes, then F0 and 3F.
    for (int I = 0; I < 8; ++I) Out += char((Bits >> (8 * I)) & 0xFF);
}
} // namespace

void TDwgItems::Real(int Code, double Value)
{
    this->Code(Code);
    AppendRD(FBytes, Value);
}

void TDwgItems::Point(int Code, double X, double Y, double Z)
{
    this->Code(Code);
    for (double V : {X, Y, Z}) AppendRD(FBytes, V);
}

void TDwgItems::Integer(int Code, int64_t Value)
{
    this->Code(Code);
    // The width comes from the full code, so 1071 takes four bytes and 1070 two; -1 under 70 is
    // stored as FFFF.
    switch (DwgGroupKind(Code)) {
    case TDwgGroupKind::Char: FBytes += char(uint8_t(Value)); break;
    case TDwgGroupKind::Long: DwgAppendRL(FBytes, uint32_t(Value)); break;
    default: DwgAppendRS(FBytes, uint16_t(Value)); break;
    }
}

void TDwgItems::Binary(int Code, const QByteArray& Bytes)
{
    if (Bytes.size() > 255) throw std::length_error("a binary item past 255 bytes");
    this->Code(Code);
    FBytes += char(uint8_t(Bytes.size()));
    FBytes += Bytes;
}

void TDwgItems::Handle(int Code, uint64_t Value)
{
    this->Code(Code);
    for (int I = 0; I < 8; ++I) FBytes += char((Value >> (8 * (FExtended ? 7 - I : I))) & 0xFF);
}

void TDwgItems::Brace(bool Close)
{
    // A brace has no count or code page, so it cannot go through String, although DwgGroupKind
    // calls 1002 a string.
    Code(1002);
    FBytes += char(Close ? 1 : 0);
}
