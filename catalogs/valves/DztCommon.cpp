/*
 * Holds the size tables and the conversions between present values and those of legacy records,
 * together with a few hydraulic formulas and stream readers. Unknown sizes and values travel as
 * EmptyInt, EmptyFloat or code 255, and most functions pass them on instead of calculating with
 * them. A legacy preset is one number that carries either kind of symbol: zero and above is a
 * plain number, a negative one is packed text. The counts read from a stream are compared with the
 * bytes left before a caller uses them. The selection options are a single shared object.
 */
#include "DztCommon.h"

#include "objects/ObjStream.h"
#include "objects/tools/FileTools.h"
#include "platform/core/Codec.h"

#include <QLocale>

#include <cmath>

const TDnRow SteelDnTable[SteelDnCount] = {
    {10, 0.0125}, {15, 0.016},  {20, 0.0216}, {25, 0.0272}, {32, 0.0359},  {40, 0.0418},  {50, 0.053},
    {65, 0.0688}, {80, 0.0808}, {100, 0.1053}, {125, 0.1307}, {150, 0.1583}, {200, 0.2065}, {250, 0.2588},
    {300, 0.3079}, {350, 0.3396}, {400, 0.3888}, {450, 0.437}, {500, 0.486}};
const TDnRow MetricDnTable[MetricDnCount] = {{14, 1.5}, {16, 1.5}, {18, 1.5}, {22, 1.5}, {24, 1.5},
                                             {26, 1.5}, {30, 2.0}, {36, 2.0}, {45, 2.0}, {52, 2.0}};
const TDnRow CopperDnTable[CopperDnCount] = {
    {8, 0.006},  {10, 0.008}, {12, 0.01},    {15, 0.013},   {18, 0.016},  {22, 0.02},
    {28, 0.025}, {35, 0.032}, {42, 0.039},   {54, 0.05},    {64, 0.06},   {76, 0.0721},
    {89, 0.0849}, {108, 0.103}, {133, 0.127}, {159, 0.153}, {219, 0.213}, {267, 0.261}};
// Runs parallel to CopperDnTable, so both need the same order and a row added to one must be added
// to the other. At index 3 the size 15 with a wall of 1 leaves the 0.013 m of that table.
const double CopperWallTable[CopperDnCount] = {1, 1, 1, 1, 1, 1, 1.5, 1.5, 1.5, 2, 2, 2, 2, 2.5, 3, 3, 3, 3};

namespace {
const QChar Times = QChar(0x00D7);  // '×', byte 0xD7 of the files' code page

String WithWallText(Integer Size, double Wall) {
    String W;
    FloatToStrShort(W, Wall);
    return String::number(Size) + Times + W;
}
}  // namespace

Integer DnFromIndex(Integer I) { return I >= 0 && I < SteelDnCount ? SteelDnTable[I].Dn : EmptyInt; }

void DnText(Integer I, Integer Width, String& S) { IntToStrW(DnFromIndex(I), Width, S); }

Integer Dn2FromIndex(Integer I) { return I >= 0 && I < MetricDnCount ? MetricDnTable[I].Dn : EmptyInt; }

void Dn2Text(Integer I, bool WithWall, String& S) {
    // The range test comes before the table is indexed below; an index outside it gives an empty
    // text.
    if (I == 255 || Dn2FromIndex(I) == EmptyInt) {
        S.clear();
        return;
    }
    S = WithWall ? WithWallText(MetricDnTable[I].Dn, MetricDnTable[I].Value) : String::number(MetricDnTable[I].Dn);
}

Integer CuDnFromIndex(Integer I) { return I >= 0 && I < CopperDnCount ? CopperDnTable[I].Dn : EmptyInt; }

void CuDnText(Integer I, bool WithWall, String& S) {
    if (CuDnFromIndex(I) == EmptyInt) {
        S.clear();
        return;
    }
    S = WithWall ? WithWallText(CopperDnTable[I].Dn, CopperWallTable[I]) : String::number(CopperDnTable[I].Dn);
}

Integer LegacyConnToCode(Integer Legacy) {
    static const Integer Codes[] = {0, 5, 10, 100, 105, 125, ConnLegacyThreadUp};
    return Legacy >= 0 && Legacy <= 6 ? Codes[Legacy] : 255;
}

// Several codes share one legacy value, so the way back is not exact: 120 is written as 5, which
// LegacyConnToCode reads as 125. Codes without a legacy value become 255.
Integer CodeToLegacyConn(Integer Code) {
    switch (Code) {
        case 0: return 0;
        case 5: return 1;
        case 10: return 2;
        case 100: return 3;
        case 105: return 4;
        case 120:
        case 125:
        case 130: return 5;
        case ConnLegacyThreadUp: return 6;
        default: return 255;
    }
}

// Must run once only on the same data, since results can be old codes themselves: 1 becomes 5, and
// a second pass would turn that 5 into 120. Bytes of 12 and above stay unchanged.
void RemapLegacyConnCodes(Integer Count, Byte* Codes) {
    static const Byte Map[] = {0, 5, 10, 100, 105, 120, 200, 205, 20, 15, 125, 130};
    for (Integer I = 0; I < Count; ++I)
        if (Codes[I] < sizeof(Map)) Codes[I] = Map[Codes[I]];
}

Integer TypFromLegacy(Integer Code) {
    if (Code == 14) return 117;
    if (Code == 78) return 118;
    return Code;
}

Integer TypToLegacy(Integer Code) {
    // 117 and 119 share the legacy code 14, so a 119 comes back from TypFromLegacy as 117.
    if (Code == 117 || Code == 119) return 14;
    if (Code == 118) return 78;
    return Code;
}

// Tries the readings in order: a number with a point, a number with the locale's separator, blank
// as EmptyFloat, and last any other text packed into a negative number.
bool PresetTextToNumber(const String& Text, double& Value) {
    const String T = TrimStr(Text);
    bool Ok = false;
    double Plain = QLocale::c().toDouble(T, &Ok);
    // The text the formatter wrote under a comma locale ("2,50") reads back as its number, so a legacy
    // record read and written again keeps its numeric presets.
    if (!Ok && DecimalSep != QStringLiteral(".") && T.count(DecimalSep) == 1 && !T.contains(QLatin1Char('.'))) {
        String Pointed = T;
        Pointed.replace(DecimalSep, QStringLiteral("."));
        Plain = QLocale::c().toDouble(Pointed, &Ok);
    }
    if (Ok && std::isfinite(Plain)) {
        Value = Plain;
        return true;
    }
    if (IsBlank(T)) {
        Value = EmptyFloat;
        return true;
    }
    // Each byte less 32 is one base-100 digit, and going from the last byte to the first makes the
    // first character the lowest digit. "AB" gives 34 * 100 + 33 = 3433, stored as -3433. A byte
    // below 32 wraps to a large Word and, like one above 131, is capped at 99, so it does not come
    // back as itself.
    const QByteArray Bytes = AnsiEncode(T);
    double V = 0;
    for (qsizetype I = Bytes.size() - 1; I >= 0; --I) {
        const Word D = Word(Byte(Bytes[I]) - 32);
        V = V * 100 + (D > 99 ? 99 : D);
    }
    Value = -V;
    return true;
}

void PresetNumberToText(Integer Width, String& Text, double Value) {
    String T;
    if (Value == EmptyFloat) {
        T = QStringLiteral("      ");
    } else if (Value >= 0) {
        // As many decimals as fit in four characters, with the locale's separator; only a point starts
        // the walk that drops trailing zeros.
        for (int Decimals = 3; Decimals >= 0; --Decimals) {
            T = String::number(Value, 'f', Decimals);
            if (T.size() <= 4 || Decimals == 0) break;
        }
        if (const qsizetype P = T.indexOf(QLatin1Char('.')); P >= 0 && DecimalSep != QStringLiteral("."))
            T.replace(P, 1, DecimalSep);
        // 12 first fits as "12.0"; the walk removes the zero and then the bare point, leaving
        // "12". Under a comma locale it stays "12,0". A text without a point is skipped, so 1000
        // keeps its zeros.
        if (T.contains(QLatin1Char('.'))) {
            qsizetype I = std::min<qsizetype>(3, T.size() - 1);
            while (I >= 0 && T[I] == QLatin1Char('0')) T.remove(I--, 1);
            if (I >= 0 && T[I] == QLatin1Char('.')) T.remove(I, 1);
        }
    } else {
        double N = std::nearbyint(std::fabs(Value));  // halves to even
        QByteArray Bytes;
        // Undoes the packing from the lowest digit up: 3433 gives 33 and then 34, which with 32
        // added are "A" and "B". The limit of 64 bytes bounds the loop for huge values.
        while (N > 0 && Bytes.size() < 64) {
            // fmod is exact: N - 100 * Trunc(N / 100) is not once N has more digits than a double holds.
            const double Digit = std::fmod(N, 100);
            Bytes.append(char(Byte(Digit + 32)));
            N = std::trunc(N / 100);
        }
        T = AnsiDecode(Bytes);
        while (T.size() < 6) T += QLatin1Char(' ');
    }
    PadRightStr(T, Width, Text);
}

TDztSelOptions& DztSelOptions() {
    static TDztSelOptions Options;
    return Options;
}

// D is in metres: D = 0.016 and Kv = 2 give a zeta of about 26.2, and ZetaToKvD leads back to 2,
// its factor being the square root of this one. A Kv of 1000000 or more stands for no resistance
// and gives 0, which the inverse turns back into 1000000.
double KvToZetaD(double D, double Kv) {
    if (Kv == EmptyFloat || Kv == 0 || D == EmptyFloat) return EmptyFloat;
    if (Kv >= 1000000) return 0;
    return 1598875913.0 * D * D * D * D / (Kv * Kv);
}

double ZetaToKvD(double D, double Zeta) {
    // A negative zeta is answered as empty before the square root, which has no real value for it.
    if (Zeta == EmptyFloat || D == EmptyFloat || Zeta < 0) return EmptyFloat;
    if (Zeta == 0) return 1000000;
    return 39985.94644 * D * D / std::sqrt(Zeta);
}

double DpOfKv(double Q, double Kv) {
    // Only a Kv of 0 has no drop; a negative one is squared like any other.
    if (Q == EmptyFloat || Kv == EmptyFloat || Kv == 0 || std::isnan(Kv)) return EmptyFloat;
    // Q = 1 and Kv = 2 give 0.25 * 100000 = 25000 Pa; the sign of Q is lost in the square.
    const double R = Q / Kv;
    return R * R * 100000;
}

void CheckRowCount(TObjectStream& S, Integer Count, Integer MinSize) {
    // The product is formed in 64 bits so that a huge count cannot overflow and slip through. With
    // 15000 bytes left, 1000 rows of 20 bytes are refused. Without a stream nothing is left, and
    // only a count of 0 passes.
    const int64_t Left = S.Stream() ? std::max<int64_t>(S.Stream()->Size() - S.GetPosition(), 0) : 0;
    if (Count < 0 || int64_t(Count) * std::max(MinSize, 1) > Left)
        throw EObjectStream(-16, {Count, String(QStringLiteral("rows")), qint64(Left)});
}

Integer ReadRowCount(TObjectStream& S, Integer MinSize) {
    const Integer Count = S.ReadInteger();
    CheckRowCount(S, Count, MinSize);
    return Count;
}

Integer ReadRowHeader16(TObjectStream& S, Integer& RecordSize) {
    const Integer Count = S.ReadSmallInt();
    S.ReadSmallInt();
    // Going through Word keeps record sizes above 32767 positive, whereas the count stays signed
    // so that a negative one is refused.
    RecordSize = Word(S.ReadSmallInt());
    CheckRowCount(S, Count, 1);
    return Count;
}

String ReadFixedText(TObjectStream& S, Integer Size) {
    QByteArray Bytes(Size, '\0');
    const Integer Got = S.Read(Bytes.data(), Size);
    // A short read keeps just the bytes that arrived, and the text then ends at the first zero
    // among them.
    Bytes.truncate(std::max(Got, 0));
    const qsizetype Zero = Bytes.indexOf('\0');
    if (Zero >= 0) Bytes.truncate(Zero);
    return AnsiDecode(Bytes);
}

void WriteFixedText(TObjectStream& S, const String& Text, Integer Size) {
    // The cut is made after encoding, as Size counts bytes. A text that fills the field has no
    // closing zero, which ReadFixedText accepts because Size bounds it.
    QByteArray Bytes = AnsiEncode(Text).left(Size);
    Bytes.append(QByteArray(Size - Bytes.size(), '\0'));
    S.Write(Bytes.constData(), Size);
}

double ReadKPa48(TObjectStream& S) { return MulEmpty(1000, S.ReadReal48()); }

// EmptyFloat is tested first so that the marker is written unchanged and not divided; 2500 Pa is
// stored as 2.5.
void WriteKPa48(TObjectStream& S, double Pa) { S.WriteReal48(Pa == EmptyFloat ? EmptyFloat : Pa / 1000); }
