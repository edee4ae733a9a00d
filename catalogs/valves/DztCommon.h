#pragma once
// What every valve and fitting class shares: the three DN tables, the DN-series texts and the legacy
// connection codes (also used by radiators and pipes), the conversions between the current and the legacy
// vocabulary (type codes, preset symbols), the selection options the rows are tested against, and what a
// valve asks of the pipe item whose sub-catalogue holds it.
#include "objects/tools/Tools.h"

class TObjectStream;

// ---- DN tables ----
// Steel: DN and inner diameter [m]; metric thread: size [mm] and wall [mm]; copper: size [mm] and inner
// diameter [m].
struct TDnRow {
    Integer Dn;
    double Value;
};
constexpr Integer SteelDnCount = 19;
constexpr Integer MetricDnCount = 10;
constexpr Integer CopperDnCount = 18;
extern const TDnRow SteelDnTable[SteelDnCount];
extern const TDnRow MetricDnTable[MetricDnCount];
extern const TDnRow CopperDnTable[CopperDnCount];
// Wall thickness [mm] of the copper sizes (only for their texts).
extern const double CopperWallTable[CopperDnCount];

// DN kinds of a connection: the pipe item's rows, or one of the tables.
enum TDnKind : Integer { dkPipe = 0, dkSteel = 1, dkMetric = 2, dkCopper = 3 };

// A set of DN indexes: bit i for index i.
constexpr Integer AllDnBits = Integer(0xFFFFFFFF);

// ---- DN-series texts ----
Integer DnFromIndex(Integer I);    // steel DN, EmptyInt beyond the table
void DnText(Integer I, Integer Width, String& S);
Integer Dn2FromIndex(Integer I);   // metric size
void Dn2Text(Integer I, bool WithWall, String& S);
Integer CuDnFromIndex(Integer I);  // copper size
void CuDnText(Integer I, bool WithWall, String& S);

// ---- Connection types ----
// Type codes: 0 DZ, 5 DW, 10 P, 15 S, 100 GZ, 105 GW, 120 F10, 125 F16, 130 F20, 200 MZ, 205 MW, 220 CUZ,
// 225 CUW; 254 only while a legacy record is read (an inch thread one steel DN larger).
constexpr Integer ConnLegacyThreadUp = 254;
Integer LegacyConnToCode(Integer Legacy);
Integer CodeToLegacyConn(Integer Code);
// The remap of an older numbering of connection types (0..11) into type codes, in place.
void RemapLegacyConnCodes(Integer Count, Byte* Codes);
// A connection key: type code in the high word, DN [mm] in the low word (0xFFFF: the table's DN).
constexpr Integer MakeConnKey(Integer Type, Integer Dn) {
    return Integer((LongWord(Type) << 16) | (LongWord(Dn) & 0xFFFF));
}

// ---- Type codes and preset symbols ----
Integer TypFromLegacy(Integer Code);
Integer TypToLegacy(Integer Code);
// A preset symbol as a legacy number (non-numeric texts packed base 100, negative); always True.
bool PresetTextToNumber(const String& Text, double& Value);
// A legacy number as a preset symbol of Width characters.
void PresetNumberToText(Integer Width, String& Text, double Value);

// ---- Selection options (the valve module's calculation options) ----
struct TDztSelOptions {
    bool NoSelNeedOrder = true;
    bool NoSelRemoved = true;
    bool NoSelNotRecommend = true;
    double XpTvcyrMax = 5.0;  // K
};
TDztSelOptions& DztSelOptions();

// ---- The pipe item a valve of a pipe's sub-catalogue answers from ----
// Pipe flags the valves take over.
constexpr Word ppCHInst = 0x0004;
constexpr Word ppH2OCWInst = 0x0008;
constexpr Word ppH2OHWInst = 0x0010;
constexpr Word ppGlicolEtyl = 0x0040;
constexpr Word ppGlicolPop = 0x0080;

class TDztPipeHost {
public:
    virtual ~TDztPipeHost() = default;
    virtual String PipeSymbol() const = 0;
    virtual Integer PipeDnCount() const = 0;
    virtual Integer PipeDnom(Integer Index) const = 0;  // EmptyInt beyond the rows
    virtual double PipeDins(Integer Index) const = 0;   // EmptyFloat beyond the rows
    virtual Byte PipeDnIndexOf(Integer Dnom) const = 0; // 255 when none
    virtual void PipeDnText(Integer Index, bool WithWall, String& S) const = 0;
    virtual Word PipeFlagsWord() const = 0;
};

// ---- Hydraulics shared by the kinds ----
// zeta = 1598875913 * D^4 / Kv^2 and back; the edge values of the valve interface.
double KvToZetaD(double D, double Kv);
double ZetaToKvD(double D, double Zeta);
// 1e5 * (Q / Kv)^2 [Pa]; empty when Q or Kv is empty or Kv is not positive.
double DpOfKv(double Q, double Kv);

// ---- Stream helpers ----
// A count read from the stream that the bytes left can hold at MinSize bytes an entry; else
// EObjectStream -16 (damage), before anything is allocated.
Integer ReadRowCount(TObjectStream& S, Integer MinSize);
void CheckRowCount(TObjectStream& S, Integer Count, Integer MinSize);
// The legacy 16-bit record-list header; the count checked as above.
Integer ReadRowHeader16(TObjectStream& S, Integer& RecordSize);
// Fixed text fields of the legacy layout: the text up to the first zero byte.
String ReadFixedText(TObjectStream& S, Integer Size);
void WriteFixedText(TObjectStream& S, const String& Text, Integer Size);
// A Real48 in kPa read as Pa and written back (empty kept).
double ReadKPa48(TObjectStream& S);
void WriteKPa48(TObjectStream& S, double Pa);
