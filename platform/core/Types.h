#pragma once
// Basic type names of the class library, so that ported code keeps its widths.
#include <QString>
#include <cstdint>

using String = QString;

using Integer = int32_t;
using Cardinal = uint32_t;
using LongInt = int32_t;
using LongWord = uint32_t;
using Word = uint16_t;
using SmallInt = int16_t;
using ShortInt = int8_t;
using Byte = uint8_t;
using Int64 = int64_t;
using Extended = long double;
using TDateTime = double;
using TColor = int32_t;
