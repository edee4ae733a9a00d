/*
 * Reads the format codes of CAD text into runs and cuts the lines of hatch patterns to their
 * boundary. For text, a reader walks the string with one cursor and gathers characters until a
 * format change, tab, stack or break closes the run. Each closed run then has its %% codes turned
 * into characters. Paragraph settings follow a separate track, outside the brace groups, and are
 * matched to lines at the end. For hatches, each line family is measured in its own axes, along
 * and across the lines, then crossed with the ring edges and split into dashes. Nothing is kept
 * between calls.
 */
#include "cad/CadShapes.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

// ---- Text codes ----

QString CadPlainText(const QString& T)
{
    // A code needs a character after its two percent signs, so a "%%" at the very end stays as
    // typed. Letters without a branch of their own are dropped with their signs.
    QString Out;
    for (qsizetype I = 0; I < T.size(); ++I) {
        if (T[I] == QLatin1Char('%') && I + 2 < T.size() && T[I + 1] == QLatin1Char('%')) {
            const QChar C = T[I + 2].toLower();
            if (C == QLatin1Char('c')) Out += QChar(0x00D8);   // the diameter sign as fonts have it
            else if (C == QLatin1Char('d')) Out += QChar(0x00B0);
            else if (C == QLatin1Char('p')) Out += QChar(0x00B1);
            else if (C == QLatin1Char('%')) Out += QLatin1Char('%');
            else if (C.isDigit()) {
                int N = 0;
                qsizetype K = I + 2;
                while (K < T.size() && K < I + 5 && T[K].isDigit()) N = N * 10 + T[K++].digitValue();
                Out += QChar(N);
                I = K - 1;
                continue;
            }
            I += 2;
            continue;
        }
        Out += T[I];
    }
    return Out;
}

namespace {

// Indents and tab stops past this many heights are taken as 0.
constexpr double MaxParagraphValue = 10000;

class TMTextReader {
public:
    TMTextReader(const QString& Text, const TMTextFormat& Base, std::vector<size_t>* Columns,
                 std::vector<TMTextParagraph>* Layouts)
        : T(Text), F(Base), ColumnBreaks(Columns), Paragraphs(Layouts) {}

    std::vector<TMTextLine> Read()
    {
        // Even empty text gives one line, so Lines.back() is valid in all handlers. Layouts starts
        // with one entry to match.
        Lines.emplace_back();
        for (I = 0; I < T.size(); ++I) {
            const QChar C = T[I];
            if (C == QLatin1Char('{')) {
                Flush();
                // A group saves the character format only. Paragraph settings in P run on past the
                // closing brace.
                Stack.push_back(F);
            } else if (C == QLatin1Char('}')) {
                Flush();
                // A closing brace without an opening one changes nothing, and a group left open
                // simply runs to the end of the text.
                if (!Stack.empty()) {
                    F = Stack.back();
                    Stack.pop_back();
                }
            } else if (C == QLatin1Char('^') && I + 1 < T.size()) {
                // Caret codes: ^J a line feed, ^I a tab, "^ " the caret itself.
                const QChar K = T[++I];
                // Each of the two codes breaks by itself, so "^M^J" gives two breaks. A caret that
                // ends the text has no code after it and is kept as a character further down.
                if (K == QLatin1Char('J') || K == QLatin1Char('M')) Break();
                else if (K == QLatin1Char('I')) Tab();
                else if (K == QLatin1Char(' ')) Text += QLatin1Char('^');
                else Text += QLatin1Char(' ');
            } else if (C == QLatin1Char('\\') && I + 1 < T.size()) {
                Code(T[++I]);
            } else if (C == QLatin1Char('\t')) {
                Tab();
            } else if (C == QLatin1Char('\n')) {
                Break();
            } else if (C.unicode() >= 32) {
                Text += C;
            }
        }
        Flush();
        if (Paragraphs) {
            // A paragraph's own settings are those in force at its end, for each of its lines.
            Ends.push_back(Lines.size());
            Paragraphs->assign(Lines.size(), TMTextParagraph());
            size_t From = 0;
            for (size_t E = 0; E < Ends.size(); From = Ends[E++])
                for (size_t L = From; L < Ends[E] && L < Lines.size(); ++L) (*Paragraphs)[L] = Layouts[E];
        }
        return std::move(Lines);
    }

private:
    // The value of a code up to its semicolon (or the end).
    QString Value()
    {
        const qsizetype End = T.indexOf(QLatin1Char(';'), I + 1);
        const QString V = T.mid(I + 1, End < 0 ? -1 : End - I - 1);
        I = End < 0 ? T.size() : End;
        return V;
    }
    // A number, or a factor of Current with an "x" after it; Current when it is no number.
    static double Scaled(QString V, double Current)
    {
        // With Current 2, "1.5x" gives 3 and "1.5" gives 1.5. The sign is dropped, and text such
        // as "nan" falls back to Current.
        const bool Relative = V.endsWith(QLatin1Char('x')) || V.endsWith(QLatin1Char('X'));
        if (Relative) V.chop(1);
        bool Ok = false;
        const double N = std::abs(V.toDouble(&Ok));
        if (!Ok || !std::isfinite(N)) return Current;
        return Relative ? Current * N : N;
    }
    void Code(QChar K)
    {
        switch (K.unicode()) {
        case 'P': case 'X': Break(); break;
        case 'N':
            Break();
            // Break has to come first: it adds the line whose index is stored.
            if (ColumnBreaks) ColumnBreaks->push_back(Lines.size() - 1);
            break;
        case '~': Text += QLatin1Char(' '); break;
        case '\\': case '{': case '}': Text += K; break;
        case 'L': Set([](TMTextFormat& G) { G.Underline = true; }); break;
        case 'l': Set([](TMTextFormat& G) { G.Underline = false; }); break;
        case 'O': Set([](TMTextFormat& G) { G.Overline = true; }); break;
        case 'o': Set([](TMTextFormat& G) { G.Overline = false; }); break;
        case 'K': Set([](TMTextFormat& G) { G.Strike = true; }); break;
        case 'k': Set([](TMTextFormat& G) { G.Strike = false; }); break;
        case 'H': {
            const double H = Scaled(Value(), F.Height);
            // A height of zero is ignored, so the one in force stays. The same holds for the width
            // factor.
            if (H > 0) Set([H](TMTextFormat& G) { G.Height = H; });
            break;
        }
        case 'W': {
            const double W = Scaled(Value(), F.WidthFactor);
            if (W > 0) Set([W](TMTextFormat& G) { G.WidthFactor = W; });
            break;
        }
        case 'Q': {
            bool Ok = false;
            const double A = Value().toDouble(&Ok);
            // A slant of 85 degrees or more either way leaves the former one in force.
            if (Ok && std::isfinite(A) && std::abs(A) < 85)
                Set([A](TMTextFormat& G) { G.Oblique = A * std::numbers::pi / 180.0; });
            break;
        }
        case 'C': {
            bool Ok = false;
            const int N = Value().toInt(&Ok);
            // An index cancels a true colour set earlier, while \c leaves the index as it was.
            if (Ok && N >= 0 && N <= 256) Set([N](TMTextFormat& G) { G.Aci = N, G.HasRgb = false; });
            break;
        }
        case 'c': {
            // The true colour's bytes are blue, green, red from the highest.
            bool Ok = false;
            const qlonglong N = Value().toLongLong(&Ok);
            if (Ok) {
                const uint32_t V = uint32_t(N) & 0xFFFFFF;
                // A value of 255 has only its lowest byte set, which is red, and becomes 0xFF0000.
                const uint32_t Rgb = ((V & 0xFF) << 16) | (V & 0xFF00) | ((V >> 16) & 0xFF);
                Set([Rgb](TMTextFormat& G) { G.HasRgb = true, G.Rgb = Rgb; });
            }
            break;
        }
        case 'f': case 'F': {
            const QStringList Parts = Value().split(QLatin1Char('|'));
            QString Name = Parts.value(0).trimmed();
            bool Italic = false;
            for (const QString& P : Parts.mid(1))
                if (P == QLatin1String("i1")) Italic = true;
            // A font code also settles the slant: without "i1" it goes back to 0, even after a \Q.
            // An empty name keeps the current font.
            Set([&](TMTextFormat& G) {
                if (!Name.isEmpty()) G.Font = Name;
                G.Oblique = Italic ? 15.0 * std::numbers::pi / 180.0 : 0.0;
            });
            break;
        }
        case 'S': Stacked(); break;
        case 'A':
            // One alignment digit, then an optional semicolon.
            if (I + 1 < T.size()) ++I;
            if (I + 1 < T.size() && T[I + 1] == QLatin1Char(';')) ++I;
            break;
        case 'T':
            // Tracking: read to the semicolon.
            Value();
            break;
        case 'p': ParagraphCode(Value()); break;
        case 'M':
            // "\M+nXXXX", a character of an Asian code page: left out.
            if (I + 1 < T.size() && T[I + 1] == QLatin1Char('+')) I = std::min(I + 6, T.size() - 1);
            break;
        default:
            // A code not known is dropped (its text stays); "\x" of anything else is x.
            if (!K.isLetter()) Text += K;
            break;
        }
    }
    // "\p" settings: x (ignored), i, l and r with a number ("*" or none: 0), q and a letter (ignored),
    // t with the tab stops to the end; commas between.
    void ParagraphCode(const QString& V)
    {
        qsizetype K = 0;
        // Reads a number at K and steps over the commas and asterisks behind it, so K ends on the
        // next setting. Where no number stands it returns 0, which is how "*" resets a value.
        auto Number = [&]() {
            const qsizetype From = K;
            while (K < V.size() && (V[K].isDigit() || V[K] == QLatin1Char('.') || V[K] == QLatin1Char('-') ||
                                    V[K] == QLatin1Char('+') || V[K] == QLatin1Char('e') || V[K] == QLatin1Char('E')))
                ++K;
            bool Ok = false;
            const double N = V.mid(From, K - From).toDouble(&Ok);
            while (K < V.size() && (V[K] == QLatin1Char(',') || V[K] == QLatin1Char('*'))) ++K;
            // A value no drawing needs is taken as none.
            return Ok && std::isfinite(N) && std::abs(N) <= MaxParagraphValue ? N : 0.0;
        };
        // For "i-2,l4,t4,c10" this sets First to -2 and Left to 4, then adds a left tab stop at 4
        // and a centred one at 10. The letter behind q is skipped, or "ql" would reset the left
        // indent. Other characters are passed over one at a time.
        while (K < V.size()) {
            const QChar C = V[K++];
            if (C == QLatin1Char('i')) P.First = Number();
            else if (C == QLatin1Char('l')) P.Left = Number();
            else if (C == QLatin1Char('r')) P.Right = Number();
            else if (C == QLatin1Char('q')) K = std::min(K + 1, V.size());
            else if (C == QLatin1Char('t')) {
                P.Tabs.clear();
                while (K < V.size()) {
                    TMTextTabStop S;
                    if (V[K] == QLatin1Char('c') || V[K] == QLatin1Char('r')) S.Kind = V[K++];
                    const qsizetype Before = K;
                    S.Position = Number();
                    // Without this step a character that Number cannot use would hold K in place
                    // and the loop would not end.
                    if (K == Before) ++K;   // neither a number nor a comma
                    else if (S.Position > 0) P.Tabs.push_back(S);
                }
            }
        }
        // The whole current paragraph takes the settings, even when the code stands in its middle.
        // Settings not named keep their values, since P is changed in place.
        Layouts.back() = P;
    }
    void Tab()
    {
        Flush();
        TMTextRun R;
        R.Format = F;
        R.Text = QStringLiteral("\t");
        Lines.back().push_back(std::move(R));
    }
    template <class Fn> void Set(Fn Change)
    {
        // The change is made on a copy so that Flush can still write the waiting text under the
        // old format. Assigning F before the flush would restyle text already read.
        TMTextFormat G = F;
        Change(G);
        Flush();
        F = G;
    }
    void Stacked()
    {
        // "\Stop^bottom;": '^', '/' or '#' parts the two; "\;" is a semicolon inside.
        QString Top, Bottom;
        QChar Kind;
        // The scan stops on the semicolon, or at the end of the text. Only the first separator
        // without a backslash splits the stack; later ones are part of Bottom. "\S1/2;" gives Top
        // "1", Bottom "2" and Kind '/'.
        for (++I; I < T.size() && T[I] != QLatin1Char(';'); ++I) {
            QChar C = T[I];
            bool Escaped = false;
            if (C == QLatin1Char('\\') && I + 1 < T.size()) {
                C = T[++I];
                Escaped = true;
            }
            if (!Escaped && Kind.isNull() && (C == QLatin1Char('^') || C == QLatin1Char('/') || C == QLatin1Char('#'))) {
                Kind = C;
                continue;
            }
            (Kind.isNull() ? Top : Bottom) += C;
        }
        Flush();
        // Without a separator there is nothing to stack, so the content joins the ordinary text
        // and takes the current format.
        if (Kind.isNull()) {
            Text += Top;
            return;
        }
        TMTextRun R;
        R.Format = F;
        R.Top = CadPlainText(Top).trimmed();
        R.Bottom = CadPlainText(Bottom).trimmed();
        R.Kind = Kind;
        Lines.back().push_back(std::move(R));
    }
    void Flush()
    {
        // Two format codes in a row thus leave no empty run between them.
        if (Text.isEmpty()) return;
        TMTextRun R;
        R.Format = F;
        // The %% codes are read per run, so one split by a format change is not recognised. Text
        // made only of dropped codes, such as "%%u", still gives a run, with empty text.
        R.Text = CadPlainText(Text);
        Text.clear();
        Lines.back().push_back(std::move(R));
    }
    void Break()
    {
        Flush();
        // The flush above must come before the new line is added, or the waiting text would land
        // on the wrong line.
        Lines.emplace_back();
        // A \P (and its kin) ends the paragraph; the next one starts with its settings.
        Ends.push_back(Lines.size() - 1);
        Layouts.push_back(P);
    }

    const QString& T;
    qsizetype I = 0;
    TMTextFormat F;
    std::vector<size_t>* ColumnBreaks;
    std::vector<TMTextParagraph>* Paragraphs;
    std::vector<TMTextFormat> Stack;
    QString Text;
    std::vector<TMTextLine> Lines;
    // The paragraph settings in force, each paragraph's own, and the line each paragraph ends before.
    TMTextParagraph P;
    std::vector<TMTextParagraph> Layouts{TMTextParagraph()};
    std::vector<size_t> Ends;
};

} // namespace

std::vector<TMTextLine> ParseMText(const QString& Text, const TMTextFormat& Base, std::vector<size_t>* ColumnBreaks,
                                   std::vector<TMTextParagraph>* Paragraphs)
{
    return TMTextReader(Text, Base, ColumnBreaks, Paragraphs).Read();
}

QString MTextPlain(const std::vector<TMTextLine>& Lines)
{
    // Tab runs come out as tab characters, and a line without runs as an empty line.
    QStringList Out;
    for (const TMTextLine& L : Lines) {
        QString S;
        for (const TMTextRun& R : L) S += R.Stacked() ? R.Top + QLatin1Char('/') + R.Bottom : R.Text;
        Out << S;
    }
    return Out.join(QLatin1Char('\n'));
}

// ---- Pattern hatches ----

TCadPatternResult HatchPattern(const std::vector<std::vector<TCadPoint>>& Rings,
                               const std::vector<TCadPatternLine>& Lines, double MinSpacing, size_t MaxSegments,
                               double* Work)
{
    TCadPatternResult Out;
    if (Rings.empty()) return Out;
    // A closed ring has as many edges as points, so this is the number of edge tests one pattern
    // line costs.
    double Points = 0;
    for (const auto& R : Rings) Points += double(R.size());
    std::vector<double> Cuts;
    for (const TCadPatternLine& L : Lines) {
        if (!std::isfinite(L.Angle) || !std::isfinite(L.Base.X) || !std::isfinite(L.Base.Y)
            || !std::isfinite(L.Offset.X) || !std::isfinite(L.Offset.Y))
            continue;
        const TCadPoint D{std::cos(L.Angle), std::sin(L.Angle)};
        // D points along the lines and N is D turned a quarter to the left; projections on the two
        // give a point's place along and across. With Angle 0 and Offset (2, 3), Step is 3 and
        // Shift is 2.
        const TCadPoint N{-D.Y, D.X};
        // The family's lines lie Step apart across them; along them each starts Shift further.
        const double Step = L.Offset.X * N.X + L.Offset.Y * N.Y;
        const double Shift = L.Offset.X * D.X + L.Offset.Y * D.Y;
        // Lines that would fall on one another are skipped before Step is used as a divisor. Step
        // may be negative, hence the absolute values.
        if (!(std::abs(Step) > 1e-12)) continue;
        if (std::abs(Step) < MinSpacing) {
            // Lines closer than a pixel look like the area filled.
            Out.Filled = true;
            continue;
        }
        const double BaseN = L.Base.X * N.X + L.Base.Y * N.Y;
        const double BaseD = L.Base.X * D.X + L.Base.Y * D.Y;
        double Lo = HUGE_VAL, Hi = -HUGE_VAL;
        for (const auto& R : Rings)
            for (const TCadPoint& P : R) {
                const double V = P.X * N.X + P.Y * N.Y;
                Lo = std::min(Lo, V), Hi = std::max(Hi, V);
            }
        // Holds the family back when all rings are empty and Lo and Hi were not set.
        if (!(Hi >= Lo)) continue;
        // With BaseN 0, Step 3 and rings from 1 to 10 across, K runs from 1 to 3, giving lines at
        // 3, 6 and 9. A negative Step turns the bounds round, so they are swapped; the range may
        // then include lines outside the rings, which find no cuts.
        double K0 = std::ceil((Lo - BaseN) / Step), K1 = std::floor((Hi - BaseN) / Step);
        if (K0 > K1) std::swap(K0, K1);
        if (!std::isfinite(K0) || !std::isfinite(K1) || K1 - K0 > double(MaxSegments)) continue;
        // Each line is tested against every edge: past the budget the family shows as the area filled.
        const double Cost = (K1 - K0 + 1) * Points;
        if (Work && Cost > *Work) {
            Out.Filled = true;
            continue;
        }
        if (Work) *Work -= Cost;
        // The pattern {6, -3} has a period of 9. Without a gap the line is continuous, and so
        // Period is above zero whenever Dashed stays true.
        double Period = 0;
        bool Dashed = false;
        for (double E : L.Dashes) {
            Period += std::abs(E);
            if (E < 0) Dashed = true;
        }
        if (!(Period >= MinSpacing) || !std::isfinite(Period)) Dashed = false;
        for (double K = K0; K <= K1; ++K) {
            // The line: points whose distance across is C, measured along from the line's origin.
            const double C = BaseN + K * Step;
            const double Origin = BaseD + K * Shift;
            Cuts.clear();
            for (const auto& R : Rings)
                for (size_t I = 0, J = R.size() - 1; I < R.size(); J = I++) {
                    const TCadPoint P = R[J], Q = R[I];
                    const double SP = P.X * N.X + P.Y * N.Y - C, SQ = Q.X * N.X + Q.Y * N.Y - C;
                    // A point exactly on the line counts as not above it. A closed ring therefore
                    // gives an even number of cuts even at corners, edges along the line give
                    // none, and SP - SQ below is not zero.
                    if ((SP > 0) == (SQ > 0)) continue;
                    const double F = SP / (SP - SQ);
                    Cuts.push_back((P.X + (Q.X - P.X) * F) * D.X + (P.Y + (Q.Y - P.Y) * F) * D.Y);
                }
            // Sorted cuts pair up as entry and exit. An outer ring cut at 0 and 10 and an island
            // cut at 4 and 6 give the pieces 0 to 4 and 6 to 10.
            std::sort(Cuts.begin(), Cuts.end());
            auto At = [&](double T) { return TCadPoint{N.X * C + D.X * T, N.Y * C + D.Y * T}; };
            for (size_t I = 0; I + 1 < Cuts.size(); I += 2) {
                const double T0 = Cuts[I], T1 = Cuts[I + 1];
                // Besides undashed lines, two cases are drawn whole: pieces with too many dash
                // elements, and pieces so far from zero compared with the period that adding dash
                // lengths would lose precision.
                if (!Dashed || (T1 - T0) / Period * double(L.Dashes.size()) > 100000 || std::abs(T1) * 1e-9 > Period) {
                    // At the limit the segments gathered so far are returned and the remaining
                    // families are left out.
                    if (Out.Segments.size() >= MaxSegments) return Out;
                    Out.Segments.push_back({At(T0), At(T1)});
                    continue;
                }
                // Walk the dashes from the period that holds T0.
                double T = Origin + std::floor((T0 - Origin) / Period) * Period;
                // With {6, -3}, Origin 0 and a piece from 10 to 20, T starts at 9. The dash 9 to
                // 15 is clipped to 10 to 15, the gap ends at 18, and the dash 18 to 24 is clipped
                // to 18 to 20.
                while (T < T1) {
                    for (double E : L.Dashes) {
                        const double Len = std::abs(E);
                        if (E >= 0 && T + Len > T0 && T < T1) {
                            if (Out.Segments.size() >= MaxSegments) return Out;
                            // A dot has no length, so the test above leaves out one that lies
                            // exactly on T0.
                            if (E == 0) {
                                if (T >= T0) Out.Segments.push_back({At(T), At(T)});
                            } else {
                                Out.Segments.push_back({At(std::max(T, T0)), At(std::min(T + Len, T1))});
                            }
                        }
                        T += Len;
                        if (T >= T1) break;
                    }
                }
            }
        }
    }
    return Out;
}
