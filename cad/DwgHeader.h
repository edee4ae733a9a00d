#pragma once
// The header variables section's data of DWG R2000: the 228 variables in stream order, each with the
// value a new metric drawing of ours has, replaced where the caller gives one.
#include <QByteArray>

#include <cstdint>
#include <map>
#include <string>
#include <variant>

struct TDwgVector {
    double X = 0, Y = 0, Z = 0;
};
struct TDwgDate {
    uint32_t Day = 0;           // Julian day
    uint32_t Milliseconds = 0;  // into the day
};
// A number (flags, integers and doubles alike), text in the drawing's code page, a point (2RD points
// take X and Y) or a date.
using TDwgHeaderValue = std::variant<double, QByteArray, TDwgVector, TDwgDate>;

// Values: by the variable's DXF name without "$" (or the description's name for those DXF lacks, e.g.
// UNKNOWN_BD1); a value of the wrong kind for its variable raises std::invalid_argument, as does a name
// no variable has. Handles: the objects the handle variables point at, by the same names (CLAYER,
// BLOCK_CONTROL_OBJECT, NAMED_OBJECTS_DICTIONARY, ...); those not given are written as none. HANDSEED is
// the next free handle. CPSNID is written only when CEPSNTYPE is 3.
QByteArray DwgHeaderVariables(const std::map<std::string, TDwgHeaderValue>& Values,
                              const std::map<std::string, uint64_t>& Handles, uint64_t HandleSeed);
