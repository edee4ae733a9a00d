/*
 * Turns a fixed table of variables into the bit stream of a drawing's header variables section.
 * The table gives both the order of the stream and a default for each entry, so one pass over it
 * decides for each variable whether to write the caller's value or the default, in the encoding
 * its type asks for. Handle variables have no default in the table: their targets come from the
 * caller's handle map, and the next free handle from an argument of its own. Names and kinds of
 * the given values are checked on the way, and a mismatch throws before any bytes are returned.
 * The table is constant and the writer local, so calls share no changing state.
 */
#include "cad/DwgHeader.h"

#include "cad/DwgBits.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace {

// A number as an integer of the field's range (a value out of it, or no number, would be undefined to
// convert).
int64_t Whole(double N, double Low, double High)
{
    // The clamp comes before the conversion, so infinities end at a bound, and the cast then drops
    // the fraction: 2.9 gives 2, 70000 with a High of 65535 gives 65535. The signed 64-bit result
    // holds negative and unsigned 32-bit values alike, so the caller can narrow it to an unsigned
    // field by wrapping, which a direct conversion of a negative double would not allow.
    return std::isnan(N) ? 0 : int64_t(std::clamp(N, Low, High));
}

// The type of a row settles two things: which alternative of TDwgHeaderValue the caller may give
// and which writer call encodes it. The digit of H0, H3 and H5 is the handle code passed to the
// writer. A type added here needs its own branch in DwgHeaderVariables, because whatever no branch
// there tests for is written as a handle with code 5.
enum class TType { B, BS, BL, BD, CMC, TV, TD, H0, H3, H5, RD2, BD3 };

// One row of the table, with just the field its type reads filled in: Number for the numeric
// types, Text for TV, Point for RD2, BD3 and TD. A TD row keeps its day in Point.X and its
// milliseconds in Point.Y. Handle rows carry no value at all.
struct TVariable {
    const char* Name;
    TType Type;
    double Number = 0;
    const char* Text = nullptr;
    TDwgVector Point{};
};

// Stream order; the values are a new metric drawing's (millimetres, A3 limits, empty extents).
const TVariable Variables[] = {
    {"UNKNOWN_BD1", TType::BD, 412148564080.0},
    {"UNKNOWN_BD2", TType::BD, 1.0},
    {"UNKNOWN_BD3", TType::BD, 1.0},
    {"UNKNOWN_BD4", TType::BD, 1.0},
    {"UNKNOWN_TV1", TType::TV, 0, "m"},
    {"UNKNOWN_TV2", TType::TV, 0, ""},
    {"UNKNOWN_TV3", TType::TV, 0, ""},
    {"UNKNOWN_TV4", TType::TV, 0, ""},
    {"UNKNOWN_BL1", TType::BL, 0},
    {"UNKNOWN_BL2", TType::BL, 0},
    {"CURRENT_VIEWPORT_ENTITY_HEADER", TType::H5},
    {"DIMASO", TType::B, 1},
    {"DIMSHO", TType::B, 1},
    {"PLINEGEN", TType::B, 0},
    {"ORTHOMODE", TType::B, 0},
    {"REGENMODE", TType::B, 1},
    {"FILLMODE", TType::B, 1},
    {"QTEXTMODE", TType::B, 0},
    {"PSLTSCALE", TType::B, 1},
    {"LIMCHECK", TType::B, 0},
    {"USRTIMER", TType::B, 1},
    {"SKPOLY", TType::B, 0},
    {"ANGDIR", TType::B, 0},
    {"SPLFRAME", TType::B, 0},
    {"MIRRTEXT", TType::B, 0},
    {"WORLDVIEW", TType::B, 1},
    {"TILEMODE", TType::B, 1},
    {"PLIMCHECK", TType::B, 0},
    {"VISRETAIN", TType::B, 1},
    {"DISPSILH", TType::B, 0},
    {"PELLIPSE", TType::B, 0},
    {"PROXYGRAPHICS", TType::BS, 1},
    {"TREEDEPTH", TType::BS, 3020},
    {"LUNITS", TType::BS, 2},
    {"LUPREC", TType::BS, 4},
    {"AUNITS", TType::BS, 0},
    {"AUPREC", TType::BS, 0},
    {"ATTMODE", TType::BS, 1},
    {"PDMODE", TType::BS, 0},
    {"USERI1", TType::BS, 0},
    {"USERI2", TType::BS, 0},
    {"USERI3", TType::BS, 0},
    {"USERI4", TType::BS, 0},
    {"USERI5", TType::BS, 0},
    {"SPLINESEGS", TType::BS, 8},
    {"SURFU", TType::BS, 6},
    {"SURFV", TType::BS, 6},
    {"SURFTYPE", TType::BS, 6},
    {"SURFTAB1", TType::BS, 6},
    {"SURFTAB2", TType::BS, 6},
    {"SPLINETYPE", TType::BS, 6},
    {"SHADEDGE", TType::BS, 3},
    {"SHADEDIF", TType::BS, 70},
    {"UNITMODE", TType::BS, 0},
    {"MAXACTVP", TType::BS, 64},
    {"ISOLINES", TType::BS, 4},
    {"CMLJUST", TType::BS, 0},
    {"TEXTQLTY", TType::BS, 50},
    {"LTSCALE", TType::BD, 1.0},
    {"TEXTSIZE", TType::BD, 2.5},
    {"TRACEWID", TType::BD, 1.0},
    {"SKETCHINC", TType::BD, 1.0},
    {"FILLETRAD", TType::BD, 0.0},
    {"THICKNESS", TType::BD, 0.0},
    {"ANGBASE", TType::BD, 0.0},
    {"PDSIZE", TType::BD, 0.0},
    {"PLINEWID", TType::BD, 0.0},
    {"USERR1", TType::BD, 0.0},
    {"USERR2", TType::BD, 0.0},
    {"USERR3", TType::BD, 0.0},
    {"USERR4", TType::BD, 0.0},
    {"USERR5", TType::BD, 0.0},
    {"CHAMFERA", TType::BD, 0.0},
    {"CHAMFERB", TType::BD, 0.0},
    {"CHAMFERC", TType::BD, 0.0},
    {"CHAMFERD", TType::BD, 0.0},
    {"FACETRES", TType::BD, 0.5},
    {"CMLSCALE", TType::BD, 1.0},
    {"CELTSCALE", TType::BD, 1.0},
    {"MENUNAME", TType::TV, 0, "."},
    {"TDCREATE", TType::TD, 0, nullptr, {2451545, 0, 0}},
    {"TDUPDATE", TType::TD, 0, nullptr, {2451545, 0, 0}},
    {"TDINDWG", TType::TD, 0, nullptr, {0, 0, 0}},
    {"TDUSRTIMER", TType::TD, 0, nullptr, {0, 0, 0}},
    {"CECOLOR", TType::CMC, 256},
    {"HANDSEED", TType::H0},
    {"CLAYER", TType::H5},
    {"TEXTSTYLE", TType::H5},
    {"CELTYPE", TType::H5},
    {"DIMSTYLE", TType::H5},
    {"CMLSTYLE", TType::H5},
    {"PSVPSCALE", TType::BD, 0.0},
    {"PINSBASE", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"PEXTMIN", TType::BD3, 0, nullptr, {1e20, 1e20, 1e20}},
    {"PEXTMAX", TType::BD3, 0, nullptr, {-1e20, -1e20, -1e20}},
    {"PLIMMIN", TType::RD2, 0, nullptr, {0.0, 0.0, 0.0}},
    {"PLIMMAX", TType::RD2, 0, nullptr, {420.0, 297.0, 0.0}},
    {"PELEVATION", TType::BD, 0.0},
    {"PUCSORG", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"PUCSXDIR", TType::BD3, 0, nullptr, {1.0, 0.0, 0.0}},
    {"PUCSYDIR", TType::BD3, 0, nullptr, {0.0, 1.0, 0.0}},
    {"PUCSNAME", TType::H5},
    {"PUCSORTHOREF", TType::H5},
    {"PUCSORTHOVIEW", TType::BS, 0},
    {"PUCSBASE", TType::H5},
    {"PUCSORGTOP", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"PUCSORGBOTTOM", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"PUCSORGLEFT", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"PUCSORGRIGHT", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"PUCSORGFRONT", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"PUCSORGBACK", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"INSBASE", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"EXTMIN", TType::BD3, 0, nullptr, {1e20, 1e20, 1e20}},
    {"EXTMAX", TType::BD3, 0, nullptr, {-1e20, -1e20, -1e20}},
    {"LIMMIN", TType::RD2, 0, nullptr, {0.0, 0.0, 0.0}},
    {"LIMMAX", TType::RD2, 0, nullptr, {420.0, 297.0, 0.0}},
    {"ELEVATION", TType::BD, 0.0},
    {"UCSORG", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"UCSXDIR", TType::BD3, 0, nullptr, {1.0, 0.0, 0.0}},
    {"UCSYDIR", TType::BD3, 0, nullptr, {0.0, 1.0, 0.0}},
    {"UCSNAME", TType::H5},
    {"UCSORTHOREF", TType::H5},
    {"UCSORTHOVIEW", TType::BS, 0},
    {"UCSBASE", TType::H5},
    {"UCSORGTOP", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"UCSORGBOTTOM", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"UCSORGLEFT", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"UCSORGRIGHT", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"UCSORGFRONT", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"UCSORGBACK", TType::BD3, 0, nullptr, {0.0, 0.0, 0.0}},
    {"DIMPOST", TType::TV, 0, ""},
    {"DIMAPOST", TType::TV, 0, ""},
    {"DIMSCALE", TType::BD, 1.0},
    {"DIMASZ", TType::BD, 2.5},
    {"DIMEXO", TType::BD, 0.625},
    {"DIMDLI", TType::BD, 3.75},
    {"DIMEXE", TType::BD, 1.25},
    {"DIMRND", TType::BD, 0.0},
    {"DIMDLE", TType::BD, 0.0},
    {"DIMTP", TType::BD, 0.0},
    {"DIMTM", TType::BD, 0.0},
    {"DIMTOL", TType::B, 0},
    {"DIMLIM", TType::B, 0},
    {"DIMTIH", TType::B, 0},
    {"DIMTOH", TType::B, 0},
    {"DIMSE1", TType::B, 0},
    {"DIMSE2", TType::B, 0},
    {"DIMTAD", TType::BS, 1},
    {"DIMZIN", TType::BS, 8},
    {"DIMAZIN", TType::BS, 0},
    {"DIMTXT", TType::BD, 2.5},
    {"DIMCEN", TType::BD, 2.5},
    {"DIMTSZ", TType::BD, 0.0},
    {"DIMALTF", TType::BD, 0.03937007874},
    {"DIMLFAC", TType::BD, 1.0},
    {"DIMTVP", TType::BD, 0.0},
    {"DIMTFAC", TType::BD, 1.0},
    {"DIMGAP", TType::BD, 0.625},
    {"DIMALTRND", TType::BD, 0.0},
    {"DIMALT", TType::B, 0},
    {"DIMALTD", TType::BS, 3},
    {"DIMTOFL", TType::B, 1},
    {"DIMSAH", TType::B, 0},
    {"DIMTIX", TType::B, 0},
    {"DIMSOXD", TType::B, 0},
    {"DIMCLRD", TType::CMC, 0},
    {"DIMCLRE", TType::CMC, 0},
    {"DIMCLRT", TType::CMC, 0},
    {"DIMADEC", TType::BS, 0},
    {"DIMDEC", TType::BS, 2},
    {"DIMTDEC", TType::BS, 2},
    {"DIMALTU", TType::BS, 2},
    {"DIMALTTD", TType::BS, 3},
    {"DIMAUNIT", TType::BS, 0},
    {"DIMFRAC", TType::BS, 0},
    {"DIMLUNIT", TType::BS, 2},
    {"DIMDSEP", TType::BS, 44},
    {"DIMTMOVE", TType::BS, 0},
    {"DIMJUST", TType::BS, 0},
    {"DIMSD1", TType::B, 0},
    {"DIMSD2", TType::B, 0},
    {"DIMTOLJ", TType::BS, 0},
    {"DIMTZIN", TType::BS, 8},
    {"DIMALTZ", TType::BS, 0},
    {"DIMALTTZ", TType::BS, 0},
    {"DIMUPT", TType::B, 0},
    {"DIMATFIT", TType::BS, 3},
    {"DIMTXSTY", TType::H5},
    {"DIMLDRBLK", TType::H5},
    {"DIMBLK", TType::H5},
    {"DIMBLK1", TType::H5},
    {"DIMBLK2", TType::H5},
    {"DIMLWD", TType::BS, 65534},
    {"DIMLWE", TType::BS, 65534},
    {"BLOCK_CONTROL_OBJECT", TType::H3},
    {"LAYER_CONTROL_OBJECT", TType::H3},
    {"STYLE_CONTROL_OBJECT", TType::H3},
    {"LINETYPE_CONTROL_OBJECT", TType::H3},
    {"VIEW_CONTROL_OBJECT", TType::H3},
    {"UCS_CONTROL_OBJECT", TType::H3},
    {"VPORT_CONTROL_OBJECT", TType::H3},
    {"APPID_CONTROL_OBJECT", TType::H3},
    {"DIMSTYLE_CONTROL_OBJECT", TType::H3},
    {"VIEWPORT_ENTITY_HEADER_CONTROL_OBJECT", TType::H3},
    {"ACAD_GROUP_DICTIONARY", TType::H5},
    {"ACAD_MLINESTYLE_DICTIONARY", TType::H5},
    {"NAMED_OBJECTS_DICTIONARY", TType::H3},
    {"TSTACKALIGN", TType::BS, 1},
    {"TSTACKSIZE", TType::BS, 70},
    {"HYPERLINKBASE", TType::TV, 0, ""},
    {"STYLESHEET", TType::TV, 0, ""},
    {"LAYOUTS_DICTIONARY", TType::H5},
    {"PLOTSETTINGS_DICTIONARY", TType::H5},
    {"PLOTSTYLES_DICTIONARY", TType::H5},
    {"FLAGS", TType::BL, 0x281d},
    {"INSUNITS", TType::BS, 4},
    {"CEPSNTYPE", TType::BS, 0},
    {"FINGERPRINTGUID", TType::TV, 0, "{00000000-0000-0000-0000-000000000000}"},
    {"VERSIONGUID", TType::TV, 0, "{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"},
    {"PAPER_SPACE_BLOCK_RECORD", TType::H5},
    {"MODEL_SPACE_BLOCK_RECORD", TType::H5},
    {"BYLAYER_LTYPE", TType::H5},
    {"BYBLOCK_LTYPE", TType::H5},
    {"CONTINUOUS_LTYPE", TType::H5},
    {"UNKNOWN_BS54", TType::BS, 4},
    {"UNKNOWN_BS55", TType::BS, 2},
    {"UNKNOWN_BS56", TType::BS, 1},
    {"UNKNOWN_BS57", TType::BS, 4},
};

// These types take a double from the caller, flags and colour included. The list goes together
// with the switch in DwgHeaderVariables: a type let in here without a case there would go out
// through the default branch as a BD.
bool IsNumber(TType Type)
{
    return Type == TType::B || Type == TType::BS || Type == TType::BL || Type == TType::BD || Type == TType::CMC;
}

// H0 counts too, so a value given for HANDSEED is refused like one for CLAYER; the seed comes only
// through the HandleSeed argument.
bool IsHandle(TType Type)
{
    return Type == TType::H0 || Type == TType::H3 || Type == TType::H5;
}

// Being noreturn, it lets the callers go straight on to std::get after their check, with no else
// branch.
[[noreturn]] void WrongKind(const char* Name)
{
    throw std::invalid_argument(std::string("DWG header variable of another kind: ") + Name);
}

} // namespace

QByteArray DwgHeaderVariables(const std::map<std::string, TDwgHeaderValue>& Values,
                              const std::map<std::string, uint64_t>& Handles, uint64_t HandleSeed)
{
    // Names are checked before anything is written. The loop below looks values up by the table's
    // names and would pass over a misspelt one, leaving the default in the drawing without a word.
    // CPSNID has no row, so it is refused here as a value and accepted only as a handle.
    std::set<std::string> Known;
    for (const auto& V : Variables) Known.insert(V.Name);
    for (const auto& [Name, Value] : Values) {
        if (!Known.count(Name)) throw std::invalid_argument("no DWG header variable " + Name);
    }
    // A handle missing from the map becomes 0, the "none" of the stream. The field is still
    // written, since leaving it out would shift everything after it. Names in Handles are not
    // checked against the table: one that nothing asks for has no effect.
    const auto HandleOf = [&](const char* Name) {
        const auto It = Handles.find(Name);
        return It == Handles.end() ? uint64_t(0) : It->second;
    };

    TDwgBitWriter W;
    for (const auto& V : Variables) {
        const auto Given = Values.find(V.Name);
        // Points into the caller's map, or is null when the default applies; the branches below
        // choose by that.
        const TDwgHeaderValue* Value = Given == Values.end() ? nullptr : &Given->second;
        // Known names include the handle variables, so this is where a value meant for one of them
        // is caught.
        if (Value && IsHandle(V.Type)) WrongKind(V.Name);
        if (IsNumber(V.Type)) {
            if (Value && !std::holds_alternative<double>(*Value)) WrongKind(V.Name);
            const double N = Value ? std::get<double>(*Value) : V.Number;
            switch (V.Type) {
            // Any number other than 0 sets the flag, so 0.5 counts as on.
            case TType::B: W.B(N != 0); break;
            // Negative shorts (DIMLWD -2) go as their two's complement.
            case TType::BS: W.BS(uint16_t(Whole(N, -32768, 65535))); break;
            // Takes the same range as the shorts; CECOLOR's default of 256 passes unchanged.
            case TType::CMC: W.CMC(uint16_t(Whole(N, -32768, 65535))); break;
            // The range spans signed and unsigned 32-bit values, and a negative one wraps: -1 is
            // written as 4294967295.
            case TType::BL: W.BL(uint32_t(Whole(N, -2147483648.0, 4294967295.0))); break;
            // Only BD gets here, the other four numeric types having cases above. It is written as
            // given, without clamping or rounding.
            default: W.BD(N); break;
            }
        } else if (V.Type == TType::TV) {
            if (Value && !std::holds_alternative<QByteArray>(*Value)) WrongKind(V.Name);
            // The caller's bytes go to the writer without conversion, so they must already be in
            // the drawing's code page.
            W.TV(Value ? std::get<QByteArray>(*Value) : QByteArray(V.Text));
        } else if (V.Type == TType::TD) {
            if (Value && !std::holds_alternative<TDwgDate>(*Value)) WrongKind(V.Name);
            // The default is rebuilt from the row's Point: TDCREATE's {2451545, 0, 0} becomes day
            // 2451545, 0 ms.
            const TDwgDate D = Value ? std::get<TDwgDate>(*Value) : TDwgDate{uint32_t(V.Point.X), uint32_t(V.Point.Y)};
            W.TD(D.Day, D.Milliseconds);
        } else if (V.Type == TType::RD2 || V.Type == TType::BD3) {
            if (Value && !std::holds_alternative<TDwgVector>(*Value)) WrongKind(V.Name);
            const TDwgVector P = Value ? std::get<TDwgVector>(*Value) : V.Point;
            // Both point types accept a TDwgVector, but RD2 drops Z: PLIMMAX's {420, 297, 0} is
            // written as 420 and 297.
            if (V.Type == TType::RD2) {
                W.RD2(P.X, P.Y);
            } else {
                W.BD3(P.X, P.Y, P.Z);
            }
        } else if (V.Type == TType::H0) {
            W.H(0, HandleSeed);
        } else {
            // H3 and H5 rows differ only in the code; both look up their target under the
            // variable's own name.
            W.H(V.Type == TType::H3 ? 3 : 5, HandleOf(V.Name));
        }
        // The one field whose presence depends on another's value. It has no row in the table and
        // must directly follow CEPSNTYPE, before FINGERPRINTGUID: the stream carries no names, so
        // a reader finds each field by its position alone. The comparison goes through string_view
        // because two char pointers would be compared by address.
        if (std::string_view(V.Name) == "CEPSNTYPE") {
            // The get cannot fail here: CEPSNTYPE is a BS, so the check for a double above has
            // already passed.
            const double Kind = Value ? std::get<double>(*Value) : V.Number;
            if (Kind == 3) W.H(5, HandleOf("CPSNID"));
        }
    }
    // Comes after the last variable, as the section around this data counts it in whole bytes.
    W.PadToByte();
    return W.Data();
}
