#pragma once
// The parts of the drawing walk that work on values only: MTEXT's formatting codes read into runs of
// text, and the lines of a pattern hatch clipped to its boundary.
#include "cad/CadGeometry.h"

#include <QString>

#include <vector>

// The look of a run of MTEXT. Height is absolute (drawing units, capital letters); Aci -1 and no
// Rgb mean the entity's own colour.
struct TMTextFormat {
    QString Font;
    double Height = 1;
    double WidthFactor = 1;
    double Oblique = 0;      // radians
    int Aci = -1;            // 0 by block, 256 by layer, 1..255
    bool HasRgb = false;
    uint32_t Rgb = 0;        // 0x00RRGGBB
    bool Underline = false, Overline = false, Strike = false;
};

// A run of one format: its text, or a stack (Top over Bottom; Kind '/' with a bar, '^' without,
// '#' diagonal) when Kind is set.
struct TMTextRun {
    TMTextFormat Format;
    QString Text;
    QString Top, Bottom;
    QChar Kind;
    bool Stacked() const { return !Kind.isNull(); }
};

// A line (paragraph or forced break) of runs. A tab is a run of its own whose text is "\t".
using TMTextLine = std::vector<TMTextRun>;

// A paragraph's layout (\p): the indent of its first line (from the left indent), the left and right
// indents, and its tab stops ('l' left, 'c' centred, 'r' right), all in multiples of the MTEXT's height
// and measured from the left of the text's box.
struct TMTextTabStop {
    double Position = 0;
    QChar Kind = QLatin1Char('l');
};
struct TMTextParagraph {
    double First = 0, Left = 0, Right = 0;
    std::vector<TMTextTabStop> Tabs;
};

// The lines of an MTEXT's text with its formatting codes applied: \P (and \N, \X, ^J) break lines;
// \f and \F fonts (italic as a 15 degree slant), \H and \W heights and width factors (absolute or
// "x" relative), \Q slant, \C and \c colours, \L \l \O \o \K \k under-, over- and strike lines,
// \S stacks, braces keep a format to their group, \~ a hard space, \\ \{ \} the characters; tabs
// (the character or ^I) are runs of their own; \A and \T are read and dropped, so are \M+ characters and
// codes not known (their text stays). %%c, %%d, %%p and %%% become their characters. ColumnBreaks, when
// given, receives the index of each line that follows a \N (a column break where the MTEXT has columns).
// Paragraphs, when given, receives each line's layout: \p ("i", "l", "r" with a number or "*" for 0,
// "t" and the tab stops to the end, "c" or "r" before a centred or right one) sets it for the paragraph
// it is in and those that follow, braces or not.
std::vector<TMTextLine> ParseMText(const QString& Text, const TMTextFormat& Base,
                                   std::vector<size_t>* ColumnBreaks = nullptr,
                                   std::vector<TMTextParagraph>* Paragraphs = nullptr);

// The plain text a reader sees of the lines (stacks as "top/bottom"), lines joined by '\n'.
QString MTextPlain(const std::vector<TMTextLine>& Lines);

// TEXT's %% codes: %%c diameter, %%d degree, %%p plus-minus, %%% percent, %%nnn a character;
// %%o and %%u (over- and underline switches) are dropped.
QString CadPlainText(const QString& Text);

// One line family of a hatch pattern as DXF writes it (already scaled and turned): lines through
// Base + k * Offset in the direction Angle (radians), dashed by Dashes (dash > 0, gap < 0, dot 0;
// empty: continuous).
struct TCadPatternLine {
    double Angle = 0;
    TCadPoint Base, Offset;
    std::vector<double> Dashes;
};

struct TCadSegment {
    TCadPoint A, B;   // A == B for a dot
};

// The pattern's lines inside the rings (even-odd: islands stay open). At most MaxSegments segments;
// a family whose lines lie closer than MinSpacing apart (or a dash pattern shorter than MinSpacing, or
// a line's dashes past 100,000 elements) is drawn as what it would look like: the area filled (Filled
// set) or the lines continuous. Work, when given, is a budget of line-edge tests taken from: a family
// that would cost more than what is left shows as the area filled.
struct TCadPatternResult {
    std::vector<TCadSegment> Segments;
    bool Filled = false;
};
TCadPatternResult HatchPattern(const std::vector<std::vector<TCadPoint>>& Rings,
                               const std::vector<TCadPatternLine>& Lines, double MinSpacing,
                               size_t MaxSegments = 2000000, double* Work = nullptr);
