/*
 * Turns form values into one flat run of bytes and back. Encode walks each value and its nested
 * lists, while TDecoder moves a single cursor over the bytes and checks what remains before it
 * reads. The top level carries neither a count nor an end mark, so decoding goes on until the
 * bytes run out. The two payload functions put a TWriter or a TReader in front, so their callers
 * deal in form values and not in bytes.
 */
#include "components/TaggedValues.h"

#include "platform/core/Codec.h"
#include "platform/core/Exceptions.h"

namespace {
// Shared by both directions, so nothing is written that decoding would refuse for its depth.
// Top-level values are at depth 0, and depth 33 is the first one refused.
constexpr int MaxDepth = 32;

// Low byte first: V = 0x1234 with Bytes = 2 appends 34 12. Negative numbers arrive as two's
// complement, so -2 in one byte is FE.
void PutInt(QByteArray& Out, uint32_t V, int Bytes) {
    for (int I = 0; I < Bytes; ++I) Out.append(char((V >> (8 * I)) & 0xFF));
}

void Encode(QByteArray& Out, const TFormValue& V, int Depth) {
    if (Depth > MaxDepth) throw EWriteError(QStringLiteral("Tagged values nested too deeply"));
    switch (V.Type) {
        case vaList:
            Out.append(char(vaList));
            for (const TFormValue& Item : V.Items) Encode(Out, Item, Depth + 1);
            // Closes the list. A vaNull item would fall to the default case and raise, so no item
            // can be mistaken for this mark.
            Out.append(char(vaNull));
            return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            // The value, not V.Type, picks the width: 200 held as vaInt64 goes out as vaInt16 with
            // the bytes C8 00.
            if (V.Int >= -128 && V.Int <= 127) {
                Out.append(char(vaInt8));
                PutInt(Out, uint32_t(V.Int), 1);
            } else if (V.Int >= -32768 && V.Int <= 32767) {
                Out.append(char(vaInt16));
                PutInt(Out, uint32_t(V.Int), 2);
            } else if (V.Int >= INT32_MIN && V.Int <= INT32_MAX) {
                Out.append(char(vaInt32));
                PutInt(Out, uint32_t(V.Int), 4);
            } else {
                throw EWriteError(QStringLiteral("Integer %1 does not fit a tagged value").arg(V.Int));
            }
            return;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: {
            // The length counts encoded bytes, not characters, so it is taken after AnsiEncode.
            // 255 bytes still fit the short form; 256 switch to vaLString with the length 00 01 00
            // 00.
            const QByteArray Bytes = AnsiEncode(V.Str);
            if (Bytes.size() <= 255) {
                Out.append(char(vaString));
                PutInt(Out, uint32_t(Bytes.size()), 1);
            } else {
                Out.append(char(vaLString));
                PutInt(Out, uint32_t(Bytes.size()), 4);
            }
            Out.append(Bytes);
            return;
        }
        case vaFalse:
        case vaTrue: Out.append(char(V.Type)); return;
        case vaBinary:
            Out.append(char(vaBinary));
            PutInt(Out, uint32_t(V.Bytes.size()), 4);
            Out.append(V.Bytes);
            return;
        default: throw EWriteError(QStringLiteral("Value of type %1 has no tagged form").arg(int(V.Type)));
    }
}

// Holds a reference to the bytes, so the array must outlive the decoder. A read that fails its
// check throws before FPos moves for it.
class TDecoder {
public:
    explicit TDecoder(const QByteArray& Bytes) : FBytes(Bytes) {}

    bool AtEnd() const { return FPos >= FBytes.size(); }

    TFormValue Value(int Depth) {
        if (Depth > MaxDepth) Fail("lists nested deeper than 32");
        const uint8_t Tag = Byte1();
        TFormValue V;
        switch (Tag) {
            case vaList:
                V.Type = vaList;
                for (;;) {
                    // The next byte is only peeked at: unless it is the end mark, FPos must stay
                    // on it, because Value reads the tag itself. An unclosed list fails here.
                    Need(1);
                    if (uint8_t(FBytes[FPos]) == vaNull) {
                        ++FPos;
                        break;
                    }
                    V.Items.push_back(Value(Depth + 1));
                }
                return V;
            case vaInt8: return TFormValue::MakeInteger(int8_t(Byte1()));
            // The cast to the signed type of the same width restores the sign: FE FF is read as
            // 0xFFFE and becomes -2.
            case vaInt16: return TFormValue::MakeInteger(int16_t(Uint(2)));
            case vaInt32: return TFormValue::MakeInteger(int32_t(Uint(4)));
            case vaString: {
                const uint32_t N = Byte1();
                return TFormValue::MakeText(AnsiDecode(Take(N)));
            }
            case vaLString: {
                const uint32_t N = Uint(4);
                TFormValue S;
                S.Type = vaLString;
                S.Str = AnsiDecode(Take(N));
                return S;
            }
            case vaFalse:
            case vaTrue: return TFormValue::MakeBoolean(Tag == vaTrue);
            case vaBinary: {
                const uint32_t N = Uint(4);
                return TFormValue::MakeBinary(Take(N));
            }
            default: Fail(QStringLiteral("unknown tag 0x%1").arg(Tag, 2, 16, QLatin1Char('0')));
        }
    }

    // Being noreturn, it lets Value end in its default case without returning anything.
    [[noreturn]] void Fail(const QString& What) const {
        throw EReadError(QStringLiteral("Damaged tagged values at byte %1: %2").arg(FPos).arg(What));
    }

private:
    void Need(qsizetype N) const {
        // Compares N with what remains instead of adding it to FPos, so no sum can overflow.
        if (N < 0 || FBytes.size() - FPos < N) Fail(QStringLiteral("the data ends early"));
    }
    uint8_t Byte1() {
        Need(1);
        return uint8_t(FBytes[FPos++]);
    }
    uint32_t Uint(int Bytes) {
        Need(Bytes);
        uint32_t V = 0;
        for (int I = 0; I < Bytes; ++I) V |= uint32_t(uint8_t(FBytes[FPos + I])) << (8 * I);
        FPos += Bytes;
        return V;
    }
    QByteArray Take(uint32_t N) {
        // Checked first because mid would quietly return fewer bytes than asked for.
        if (N > uint32_t(FBytes.size() - FPos)) Fail(QStringLiteral("a length of %1 beyond the data").arg(N));
        const QByteArray R = FBytes.mid(FPos, qsizetype(N));
        FPos += qsizetype(N);
        return R;
    }

    const QByteArray& FBytes;
    qsizetype FPos = 0;
};
}  // namespace

QByteArray EncodeTaggedValues(const std::vector<TFormValue>& Values) {
    QByteArray Out;
    for (const TFormValue& V : Values) Encode(Out, V, 0);
    return Out;
}

std::vector<TFormValue> DecodeTaggedValues(const QByteArray& Bytes) {
    TDecoder D(Bytes);
    std::vector<TFormValue> Values;
    while (!D.AtEnd()) Values.push_back(D.Value(0));
    return Values;
}

QByteArray WriteTaggedPayload(const std::function<void(TWriter*)>& Write) {
    std::vector<TFormValue> Values;
    {
        TWriter W(Values);
        Write(&W);
    }
    return EncodeTaggedValues(Values);
}

void ReadTaggedPayload(const QByteArray& Bytes, const std::function<void(TReader*)>& Read) {
    // All bytes are decoded before Read is called, so damaged data raises before Read has seen a
    // single value.
    const std::vector<TFormValue> Values = DecodeTaggedValues(Bytes);
    TReader R(Values);
    Read(&R);
}
