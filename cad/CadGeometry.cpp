#include "cad/CadGeometry.h"
#include "cad/CadShapes.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Degree = Pi / 180.0;
// Blocks inside blocks deeper than this are taken for a cycle.
constexpr int MaxDepth = 32;
// An INSERT array of more copies than this is drawn as its first copy only.
constexpr int64_t MaxArrayCopies = 10000;
// Points handed to the sink in all: the drawn result, and so the memory of a recording, stays bounded.
constexpr int64_t MaxDrawnPoints = 20000000;
// Distinct placements of blocks remembered to draw each once.
constexpr size_t MaxPlacements = 1 << 20;
// Pattern hatch lines tested against boundary edges in all: past it patterns show as filled areas.
constexpr double MaxPatternWork = 2e8;

bool Finite(double V) { return std::isfinite(V); }

// ---- Per-document look-ups by the bytes of a name ----

// What a leader takes of its dimension style.
struct TDimStyle {
    double ArrowSize = 0.18;
    double Scale = 1.0;
    QString LeaderBlock;   // empty: the closed filled arrow
};

struct TLookup {
    std::unordered_map<std::string, int> Layers, Linetypes, Blocks;
    std::unordered_map<std::string, TDimStyle> DimStyles;
    bool DimStylesRead = false;
    TDimStyle DefaultDimStyle;
    double LtScale = 1.0;
    int LayerZero = -1;
};

std::string Upper(std::string_view V)
{
    std::string S(DxfTrim(V));
    for (char& C : S)
        if (C >= 'a' && C <= 'z') C = char(C - 'a' + 'A');
    return S;
}

struct TCtx;

class TWalker {
public:
    // Extents: a block insert adds its block's hull instead of walking the block.
    TWalker(ICadSink& Sink, const TCadWalkOptions& Options, bool Extents)
        : FSink(&Sink), FOptions(Options), FExtents(Extents) {}
    ~TWalker();
    // The drawing's model space: its own entities, and what blocks add within CadMaxVisits.
    void Start(const TDxfDocument& Doc)
    {
        FTop = &Doc;
        FVisitLimit = CadMaxVisits + int64_t(Doc.Entities().size());
        Document(Doc, TCadTransform(), 0);
    }
    void Document(const TDxfDocument& Doc, const TCadTransform& T, int Depth);

private:
    struct TState {
        const TDxfDocument* Doc = nullptr;
        TLookup* Look = nullptr;
        TCadTransform T;
        int Depth = 0;
        double Zoom = 1;            // the scale to world units that T leaves out (a block's hull)
        int InsertLayer = -1;       // the layer of the INSERT that holds these entities (for layer 0)
        uint32_t BlockRgb = 0;      // BYBLOCK colour
        int BlockLineWeight = lwDefault;
        int BlockLinetype = -1;     // BYBLOCK linetype (index in Linetypes, -1 continuous)
    };
    struct TProps {
        int Layer = -1;
        TCadStyle Style;
        int LinetypeIndex = -1;
        bool Visible = true;
        uint32_t LayerRgb = 0;   // the colour of the layer the entity takes
    };

    TLookup& Look(const TDxfDocument& Doc);
    int Find(std::unordered_map<std::string, int>& Map, std::string_view Name,
             const std::function<int(const QString&)>& Slow, const TDxfDocument& Doc);
    TProps Properties(const TState& S, const TDxfObject& O);
    void Entities(const TState& S, const std::vector<TDxfEntity>& List);
    void Entity(const TState& S, const TDxfEntity& E);
    void Object(const TState& S, const TDxfObject& O, std::string_view Type, const TDxfEntity* E);
    void Insert(const TState& S, const TDxfObject& O, const TDxfEntity* E, const TProps& P);
    void BlockByName(const TState& S, std::string_view Name, const TCadTransform& T, const TProps& P);
    int BlockIndex(const TState& S, std::string_view Name);
    // The convex hull, in the block's coordinates, of what a block draws under an insert on InsertLayer
    // whose transform to world units scales by Zoom (curves are flattened by that scale's class).
    const std::vector<TCadPoint>& Hull(const TState& Inner, const TDxfBlock& Block, double Zoom);
    bool Budget() const { return FVisits < FVisitLimit && FDrawn <= MaxDrawnPoints; }
    // Counts one visit; false once the budget is spent (nothing is counted then).
    bool Visit()
    {
        if (!Budget()) return false;
        ++FVisits;
        return true;
    }
    void Text(const TState& S, const TDxfObject& O, const TProps& P, bool Attribute);
    void MText(const TState& S, const TDxfObject& O, const TProps& P);
    uint32_t RunRgb(const TState& S, const TProps& P, const TMTextFormat& F) const;
    void LeaderArrow(const TState& S, const TDxfObject& O, const TProps& P, TCadPoint Tip, TCadPoint From);
    const TDimStyle& DimStyle(const TState& S, std::string_view Name);
    void HatchLines(const TState& S, std::span<const TDxfTag> Tags, size_t From,
                    std::vector<std::vector<TCadPoint>> Rings, const TProps& P);
    void Hatch(const TState& S, const TDxfObject& O, const TProps& P);
    void Spline(const TState& S, const TDxfObject& O, const TProps& P);
    void Polyline(const TState& S, const TDxfEntity& E, const TDxfObject& O, const TProps& P);
    void LwPolyline(const TState& S, const TDxfObject& O, const TProps& P);
    void DrawText(const TState& S, const QString& Text, const TProps& P, const QString& Font, TCadPoint Origin,
                  double Height, double Width, double Rotation, double Oblique, bool MirrorX, bool MirrorY,
                  double AlignX, double AlignY);

    // Emitting in world coordinates.
    void Line(const TState& S, std::vector<TCadPoint> Local, bool Closed, const TProps& P);
    void Area(const TState& S, std::vector<std::vector<TCadPoint>> Local, const TProps& P);
    double LocalTolerance(const TState& S) const;

    ICadSink* FSink;
    const TCadWalkOptions& FOptions;
    bool FExtents;
    struct THullKey {
        const TDxfBlock* Block;
        int InsertLayer, Class;
        bool operator==(const THullKey&) const = default;
    };
    struct THullHash {
        size_t operator()(const THullKey& K) const
        {
            return std::hash<const void*>()(K.Block) ^ (size_t(uint32_t(K.InsertLayer)) * 0x9E3779B97F4A7C15ull)
                   ^ (size_t(uint32_t(K.Class)) << 20);
        }
    };
    // Hulls being computed hold an empty entry: a block met inside its own hull draws nothing there.
    std::unordered_map<THullKey, std::vector<TCadPoint>, THullHash> FHulls;
    int FHullDepth = 0;
    // Placements drawn (block, transform, the insert's layer and by-block style): the same block at the
    // same place in the same style draws the same pixels, so it is drawn once.
    std::unordered_set<std::string> FPlaced;
    int64_t FDrawn = 0;
    std::unordered_map<const TDxfDocument*, TLookup> FLooks;
    // The blocks being expanded: a block inside itself is left out.
    std::vector<const TDxfBlock*> FActive;
    int64_t FVisits = 0;
    int64_t FVisitLimit = CadMaxVisits;
    const TDxfDocument* FTop = nullptr;   // the drawing walked (not a reference drawn in it)
    double FPatternWork = MaxPatternWork;
};

TWalker::~TWalker()
{
    if (FOptions.Stats) {
        FOptions.Stats->Visits += FVisits;
        FOptions.Stats->Points += FDrawn;
    }
}

// The convex hull (counterclockwise, no repeated points) of a set of points.
std::vector<TCadPoint> ConvexHull(std::vector<TCadPoint> P)
{
    std::erase_if(P, [](const TCadPoint& Q) { return !Finite(Q.X) || !Finite(Q.Y); });
    std::sort(P.begin(), P.end(), [](const TCadPoint& A, const TCadPoint& B) { return A.X < B.X || (A.X == B.X && A.Y < B.Y); });
    P.erase(std::unique(P.begin(), P.end(), [](const TCadPoint& A, const TCadPoint& B) { return A.X == B.X && A.Y == B.Y; }),
            P.end());
    if (P.size() < 3) return P;
    auto Cross = [](const TCadPoint& O, const TCadPoint& A, const TCadPoint& B) {
        return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
    };
    std::vector<TCadPoint> H(2 * P.size());
    size_t K = 0;
    for (size_t I = 0; I < P.size(); ++I) {
        while (K >= 2 && Cross(H[K - 2], H[K - 1], P[I]) <= 0) --K;
        H[K++] = P[I];
    }
    for (size_t I = P.size() - 1, T = K + 1; I > 0; --I) {
        while (K >= T && Cross(H[K - 2], H[K - 1], P[I - 1]) <= 0) --K;
        H[K++] = P[I - 1];
    }
    H.resize(K - 1);
    return H;
}

// Collects the points of a block's picture, reduced to their hull as they grow.
class THullSink : public ICadSink {
public:
    std::vector<TCadPoint> Points;
    void Polyline(std::span<const TCadPoint> P, bool, const TCadStyle&) override { Add(P); }
    void Fill(std::span<const std::vector<TCadPoint>> Rings, const TCadStyle&) override
    {
        for (const auto& R : Rings) Add(R);
    }
    void Dot(TCadPoint P, const TCadStyle&) override { Add({&P, 1}); }

private:
    void Add(std::span<const TCadPoint> P)
    {
        Points.insert(Points.end(), P.begin(), P.end());
        if (Points.size() > FReduceAt) {
            Points = ConvexHull(std::move(Points));
            FReduceAt = std::max<size_t>(4096, 2 * Points.size());
        }
    }
    size_t FReduceAt = 4096;
};

// ---- Curves ----

int Segments(double Radius, double Sweep, double Tolerance)
{
    if (!(Radius > 0) || !Finite(Radius)) return 1;
    const double T = std::clamp(Tolerance / Radius, 1e-9, 1.0);
    const double Step = 2.0 * std::acos(1.0 - T);
    const double N = std::ceil(std::abs(Sweep) / std::max(Step, 1e-6));
    return int(std::clamp(N, 2.0, 4096.0));
}

// The counterclockwise sweep from Start to End, above Min and at most a whole turn. Angles far from
// zero are reduced at once (adding turns to -1e300 would never end); endless ones give a whole turn.
double CcwSweep(double Start, double End, double Min)
{
    double Sweep = End - Start;
    if (!Finite(Sweep) || Sweep > 2 * Pi) return 2 * Pi;
    if (Sweep <= Min) {
        Sweep = std::fmod(Sweep, 2 * Pi);
        while (Sweep <= Min) Sweep += 2 * Pi;
    }
    return std::min(Sweep, 2 * Pi);
}

// Points of an arc from Start to End (radians, counter-clockwise), both included.
void ArcPoints(std::vector<TCadPoint>& Out, TCadPoint C, double R, double Start, double End, double Tol)
{
    const double Sweep = CcwSweep(Start, End, 0);
    const int N = Segments(R, Sweep, Tol);
    for (int I = 0; I <= N; ++I) {
        const double A = Start + Sweep * I / N;
        Out.push_back({C.X + R * std::cos(A), C.Y + R * std::sin(A)});
    }
}

// The arc of a bulge from A to B (bulge = tan(sweep / 4), positive counter-clockwise), B left out.
void BulgePoints(std::vector<TCadPoint>& Out, TCadPoint A, TCadPoint B, double Bulge, double Tol)
{
    Out.push_back(A);
    const double Dx = B.X - A.X, Dy = B.Y - A.Y;
    const double Chord = std::hypot(Dx, Dy);
    if (std::abs(Bulge) < 1e-12 || Chord <= 0 || !Finite(Bulge)) return;
    const double Sweep = 4.0 * std::atan(Bulge);
    const double R = Chord / (2.0 * std::sin(std::abs(Sweep) / 2.0));
    // The centre lies off the chord's midpoint, to the left for a counter-clockwise arc.
    const double H = R * std::cos(std::abs(Sweep) / 2.0) * (Bulge > 0 ? 1 : -1);
    const TCadPoint C{(A.X + B.X) / 2 - Dy / Chord * H, (A.Y + B.Y) / 2 + Dx / Chord * H};
    const double Start = std::atan2(A.Y - C.Y, A.X - C.X);
    const int N = Segments(R, Sweep, Tol);
    for (int I = 1; I < N; ++I) {
        const double Angle = Start + Sweep * I / N;
        Out.push_back({C.X + R * std::cos(Angle), C.Y + R * std::sin(Angle)});
    }
}

void EllipsePoints(std::vector<TCadPoint>& Out, TCadPoint C, TCadPoint Major, double Ratio, double Start,
                   double End, double Tol, bool Ccw = true)
{
    const double R = std::hypot(Major.X, Major.Y);
    const double Sweep = CcwSweep(Start, End, 1e-12);
    const int N = Segments(R * std::max(std::abs(Ratio), 1e-3), Sweep, Tol * std::max(std::abs(Ratio), 1e-3));
    const TCadPoint Minor{-Major.Y * Ratio, Major.X * Ratio};
    for (int I = 0; I <= N; ++I) {
        const double T = Start + Sweep * I / N;
        const double U = Ccw ? T : -T;
        Out.push_back({C.X + Major.X * std::cos(U) + Minor.X * std::sin(U),
                       C.Y + Major.Y * std::cos(U) + Minor.Y * std::sin(U)});
    }
}

// A NURBS curve by de Boor's algorithm; knots made uniform (clamped) when they do not fit.
void NurbsPoints(std::vector<TCadPoint>& Out, int Degree, std::vector<double> Knots,
                 const std::vector<TCadPoint>& Control, std::vector<double> Weights, double Tol)
{
    const int N = int(Control.size());
    if (N < 2) {
        if (N == 1) Out.push_back(Control[0]);
        return;
    }
    Degree = std::clamp(Degree, 1, N - 1);
    if (int(Knots.size()) != N + Degree + 1) {
        Knots.clear();
        for (int I = 0; I < N + Degree + 1; ++I) Knots.push_back(std::clamp(I - Degree, 0, N - Degree));
    }
    if (int(Weights.size()) != N) Weights.assign(size_t(N), 1.0);
    double Length = 0;
    for (int I = 1; I < N; ++I) Length += std::hypot(Control[I].X - Control[I - 1].X, Control[I].Y - Control[I - 1].Y);
    const int Steps = int(std::clamp(Length / std::max(Tol * 8, 1e-9), double(N * 4), 4096.0));
    const double T0 = Knots[size_t(Degree)], T1 = Knots[size_t(N)];
    std::vector<double> X(size_t(Degree + 1)), Y(size_t(Degree + 1)), W(size_t(Degree + 1));
    for (int Step = 0; Step <= Steps; ++Step) {
        const double T = T0 + (T1 - T0) * Step / Steps;
        int K = Degree;
        while (K < N - 1 && T >= Knots[size_t(K + 1)]) ++K;
        for (int J = 0; J <= Degree; ++J) {
            const TCadPoint& P = Control[size_t(K - Degree + J)];
            const double Wt = Weights[size_t(K - Degree + J)];
            X[size_t(J)] = P.X * Wt;
            Y[size_t(J)] = P.Y * Wt;
            W[size_t(J)] = Wt;
        }
        for (int R = 1; R <= Degree; ++R)
            for (int J = Degree; J >= R; --J) {
                const double Lo = Knots[size_t(J + K - Degree)], Hi = Knots[size_t(J + 1 + K - R)];
                const double A = Hi - Lo != 0 ? (T - Lo) / (Hi - Lo) : 0;
                X[size_t(J)] = (1 - A) * X[size_t(J - 1)] + A * X[size_t(J)];
                Y[size_t(J)] = (1 - A) * Y[size_t(J - 1)] + A * Y[size_t(J)];
                W[size_t(J)] = (1 - A) * W[size_t(J - 1)] + A * W[size_t(J)];
            }
        const double Wd = W[size_t(Degree)] != 0 ? W[size_t(Degree)] : 1;
        Out.push_back({X[size_t(Degree)] / Wd, Y[size_t(Degree)] / Wd});
    }
}

TCadPoint Pt(const TDxfObject& O, int Code) { return {O.Double(Code), O.Double(Code + 10)}; }

// The cubic B-spline basis functions that are not zero at U in the knot span I (N[0] is basis I - 3).
void CubicBasis(size_t I, double U, const std::vector<double>& Knots, double N[4])
{
    double Left[4] = {}, Right[4] = {};
    N[0] = 1;
    for (size_t J = 1; J <= 3; ++J) {
        Left[J] = U - Knots[I + 1 - J];
        Right[J] = Knots[I + J] - U;
        double Saved = 0;
        for (size_t R = 0; R < J; ++R) {
            const double D = Right[R + 1] + Left[J - R];
            const double T = D != 0 ? N[R] / D : 0;
            N[R] = Saved + Right[R + 1] * T;
            Saved = Left[J - R] * T;
        }
        N[J] = Saved;
    }
}

// The cubic through Points as a reader draws a spline leader: parameters by chord length, the ends'
// derivatives their chords over their parameter steps, the inner control points solved so that the
// curve passes through every point. False when it cannot be made (fewer than three distinct points).
bool InterpolateCubic(std::vector<TCadPoint> Q, std::vector<double>& Knots, std::vector<TCadPoint>& Control)
{
    Q.erase(std::unique(Q.begin(), Q.end(), [](TCadPoint A, TCadPoint B) { return A.X == B.X && A.Y == B.Y; }),
            Q.end());
    if (Q.size() < 3) return false;
    const size_t N = Q.size() - 1;   // the last point's index
    std::vector<double> U(N + 1, 0.0);
    for (size_t K = 1; K <= N; ++K) U[K] = U[K - 1] + std::hypot(Q[K].X - Q[K - 1].X, Q[K].Y - Q[K - 1].Y);
    const double Total = U[N];
    if (!(Total > 0) || !Finite(Total)) return false;
    for (double& V : U) V /= Total;
    U[N] = 1;
    Knots.assign(4, 0.0);
    for (size_t K = 1; K < N; ++K) Knots.push_back(U[K]);
    Knots.insert(Knots.end(), 4, 1.0);
    Control.assign(N + 3, TCadPoint{});
    Control[0] = Q[0];
    Control[1] = {Q[0].X + (Q[1].X - Q[0].X) / 3, Q[0].Y + (Q[1].Y - Q[0].Y) / 3};
    Control[N + 1] = {Q[N].X - (Q[N].X - Q[N - 1].X) / 3, Q[N].Y - (Q[N].Y - Q[N - 1].Y) / 3};
    Control[N + 2] = Q[N];
    // The point K (1 .. N - 1) gives row K - 1 over the unknown control points 2 .. N: at its own knot
    // only the control points K, K + 1 and K + 2 count, so the rows are tridiagonal. Such a collocation
    // matrix needs no pivoting.
    const size_t M = N - 1;
    std::vector<double> Sub(M, 0.0), Diag(M, 0.0), Super(M, 0.0), RX(M), RY(M);
    for (size_t K = 1; K < N; ++K) {
        double B[4];
        CubicBasis(K + 3, U[K], Knots, B);   // U[K] opens the knot span K + 3
        const size_t R = K - 1;
        RX[R] = Q[K].X;
        RY[R] = Q[K].Y;
        for (size_t J = 0; J < 4; ++J) {
            const size_t C = K + J;
            if (C >= 2 && C <= N && J <= 2) (J == 0 ? Sub[R] : J == 1 ? Diag[R] : Super[R]) = B[J];
            else if (C < Control.size()) {
                RX[R] -= B[J] * Control[C].X;
                RY[R] -= B[J] * Control[C].Y;
            }
        }
    }
    for (size_t R = 1; R < M; ++R) {
        if (!(std::abs(Diag[R - 1]) > 1e-12)) return false;
        const double F = Sub[R] / Diag[R - 1];
        Diag[R] -= F * Super[R - 1];
        RX[R] -= F * RX[R - 1];
        RY[R] -= F * RY[R - 1];
    }
    for (size_t R = M; R-- > 0;) {
        if (!(std::abs(Diag[R]) > 1e-12)) return false;
        const TCadPoint Next = R + 1 < M ? Control[R + 3] : TCadPoint{};
        Control[R + 2] = {(RX[R] - Super[R] * Next.X) / Diag[R], (RY[R] - Super[R] * Next.Y) / Diag[R]};
    }
    for (const TCadPoint& P : Control)
        if (!Finite(P.X) || !Finite(P.Y)) return false;
    return true;
}

// Signed area: positive for counter-clockwise rings.
double SignedArea(const std::vector<TCadPoint>& R)
{
    double A = 0;
    for (size_t I = 0, J = R.size() - 1; I < R.size(); J = I++) A += (R[J].X * R[I].Y - R[I].X * R[J].Y);
    return A / 2;
}

// Drops the points of a ring that lie within Tol of the line through their neighbours kept
// (Douglas-Peucker), so that small text does not carry its glyphs' full outlines.
void Simplify(std::vector<TCadPoint>& R, double Tol)
{
    if (R.size() <= 4 || !(Tol > 0)) return;
    std::vector<char> Keep(R.size(), 0);
    Keep[0] = 1;
    // Split the ring at its point farthest from the first.
    size_t Far = 0;
    double FarD = -1;
    for (size_t I = 1; I < R.size(); ++I) {
        const double D = std::hypot(R[I].X - R[0].X, R[I].Y - R[0].Y);
        if (D > FarD) FarD = D, Far = I;
    }
    Keep[Far] = 1;
    std::vector<std::pair<size_t, size_t>> Stack{{0, Far}, {Far, R.size()}};
    while (!Stack.empty()) {
        const auto [A, B] = Stack.back();
        Stack.pop_back();
        const TCadPoint P = R[A], Q = R[B % R.size()];
        const double Dx = Q.X - P.X, Dy = Q.Y - P.Y, L = std::hypot(Dx, Dy);
        size_t Worst = 0;
        double WorstD = Tol;
        for (size_t I = A + 1; I < B; ++I) {
            const double D = L > 0 ? std::abs((R[I].X - P.X) * Dy - (R[I].Y - P.Y) * Dx) / L
                                   : std::hypot(R[I].X - P.X, R[I].Y - P.Y);
            if (D > WorstD) WorstD = D, Worst = I;
        }
        if (Worst) {
            Keep[Worst] = 1;
            Stack.push_back({A, Worst});
            Stack.push_back({Worst, B});
        }
    }
    size_t N = 0;
    for (size_t I = 0; I < R.size(); ++I)
        if (Keep[I]) R[N++] = R[I];
    R.resize(N);
}

bool Inside(const std::vector<TCadPoint>& R, TCadPoint P)
{
    bool In = false;
    for (size_t I = 0, J = R.size() - 1; I < R.size(); J = I++)
        if ((R[I].Y > P.Y) != (R[J].Y > P.Y)
            && P.X < (R[J].X - R[I].X) * (P.Y - R[I].Y) / (R[J].Y - R[I].Y) + R[I].X)
            In = !In;
    return In;
}

// Orients hatch rings by nesting (outer counter-clockwise, islands clockwise, islands in islands
// counter-clockwise again), so that the non-zero rule fills as the even-odd one does.
void OrientByNesting(std::vector<std::vector<TCadPoint>>& Rings)
{
    for (size_t I = 0; I < Rings.size(); ++I) {
        if (Rings[I].size() < 3) continue;
        int Depth = 0;
        for (size_t J = 0; J < Rings.size(); ++J)
            if (J != I && Rings[J].size() >= 3 && Inside(Rings[J], Rings[I][0])) ++Depth;
        const bool WantCcw = Depth % 2 == 0;
        if ((SignedArea(Rings[I]) > 0) != WantCcw) std::reverse(Rings[I].begin(), Rings[I].end());
    }
}

} // namespace

// ---- Transforms ----

TCadTransform TCadTransform::Then(const TCadTransform& O) const
{
    return {O.A * A + O.C * B, O.B * A + O.D * B, O.A * C + O.C * D, O.B * C + O.D * D,
            O.A * E + O.C * F + O.E, O.B * E + O.D * F + O.F};
}

double TCadTransform::Scale() const { return std::sqrt(std::abs(A * D - B * C)); }

TCadTransform TCadTransform::Rotate(double R) { return {std::cos(R), std::sin(R), -std::sin(R), std::cos(R), 0, 0}; }

void TCadBox::Add(TCadPoint P)
{
    if (!Finite(P.X) || !Finite(P.Y)) return;
    if (Empty) {
        MinX = MaxX = P.X;
        MinY = MaxY = P.Y;
        Empty = false;
        return;
    }
    MinX = std::min(MinX, P.X);
    MaxX = std::max(MaxX, P.X);
    MinY = std::min(MinY, P.Y);
    MaxY = std::max(MaxY, P.Y);
}

uint32_t AciToRgb(int Index, uint32_t Color7)
{
    static const uint32_t Basic[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                       0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    static const uint32_t Greys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
    Index = std::abs(Index);
    if (Index == 7) return Color7;
    if (Index >= 1 && Index <= 9) return Basic[Index];
    if (Index >= 250 && Index <= 255) return Greys[Index - 250];
    if (Index < 10 || Index > 249) return Color7;
    // 10..249: 24 hues 15 degrees apart, each in five values, full and half saturation.
    static const int Values[5] = {255, 204, 153, 127, 76};
    const double Hue = (Index / 10 - 1) * 15.0;
    const int V = Values[(Index % 10) / 2];
    const double S = Index % 2 ? 0.5 : 1.0;
    const double H = Hue / 60.0;
    const int Sector = int(H) % 6;
    const double F = H - int(H);
    const double P = V * (1 - S), Q = V * (1 - S * F), T = V * (1 - S * (1 - F));
    double R = 0, G = 0, B = 0;
    switch (Sector) {
    case 0: R = V, G = T, B = P; break;
    case 1: R = Q, G = V, B = P; break;
    case 2: R = P, G = V, B = T; break;
    case 3: R = P, G = Q, B = V; break;
    case 4: R = T, G = P, B = V; break;
    default: R = V, G = P, B = Q; break;
    }
    return (uint32_t(int(R)) << 16) | (uint32_t(int(G)) << 8) | uint32_t(int(B));
}

// ---- The walk ----

TLookup& TWalker::Look(const TDxfDocument& Doc)
{
    auto [It, Made] = FLooks.try_emplace(&Doc);
    if (Made) {
        It->second.LtScale = Doc.HeaderDouble("$LTSCALE", 40, 1.0);
        if (!(It->second.LtScale > 0) || !Finite(It->second.LtScale)) It->second.LtScale = 1.0;
        It->second.LayerZero = Doc.FindLayer(QStringLiteral("0"));
    }
    return It->second;
}

int TWalker::Find(std::unordered_map<std::string, int>& Map, std::string_view Name,
                  const std::function<int(const QString&)>& Slow, const TDxfDocument& Doc)
{
    std::string Key = Upper(Name);
    auto It = Map.find(Key);
    if (It != Map.end()) return It->second;
    const int Index = Slow(Doc.Decode(DxfTrim(Name)));
    Map.emplace(std::move(Key), Index);
    return Index;
}

double TWalker::LocalTolerance(const TState& S) const
{
    const double Scale = S.T.Scale() * S.Zoom;
    return Scale > 1e-12 && Finite(Scale) ? FOptions.Tolerance / Scale : FOptions.Tolerance;
}

TWalker::TProps TWalker::Properties(const TState& S, const TDxfObject& O)
{
    const TDxfDocument& Doc = *S.Doc;
    TLookup& L = *S.Look;
    TProps P;
    const std::string_view LayerName = O.String(8, "0");
    P.Layer = Find(L.Layers, LayerName, [&](const QString& N) { return Doc.FindLayer(N); }, Doc);
    // Entities of a block on layer 0 take the layer of its INSERT.
    int Effective = P.Layer;
    if (S.InsertLayer >= 0 && (P.Layer == L.LayerZero || P.Layer < 0)) Effective = S.InsertLayer;
    const TDxfLayer* Layer = Effective >= 0 ? &Doc.Layers()[size_t(Effective)] : nullptr;
    if (Layer && (!Layer->On || Layer->Frozen)) P.Visible = false;
    if (O.Int(60, 0) == 1) P.Visible = false;

    const TDxfTag* True = O.Find(420);
    const int64_t Aci = O.Int(62, aciByLayer);
    P.LayerRgb = Layer ? (Layer->HasTrueColor ? Layer->TrueColor : AciToRgb(Layer->Color, FOptions.Color7))
                       : FOptions.Color7;
    if (True) P.Style.Rgb = uint32_t(DxfToInt(True->Value)) & 0xFFFFFF;
    else if (Aci == aciByBlock) P.Style.Rgb = S.BlockRgb;
    else if (Aci == aciByLayer || Aci < 0 || Aci > 256) P.Style.Rgb = P.LayerRgb;
    else P.Style.Rgb = AciToRgb(int(Aci), FOptions.Color7);

    const int64_t Weight = O.Int(370, lwByLayer);
    if (Weight == lwByBlock) P.Style.LineWeight = S.BlockLineWeight;
    else if (Weight == lwByLayer) P.Style.LineWeight = Layer ? Layer->LineWeight : lwDefault;
    else P.Style.LineWeight = int(Weight);

    const std::string_view Type = O.String(6, "BYLAYER");
    const std::string TypeUpper = Upper(Type);
    if (TypeUpper == "BYBLOCK") P.LinetypeIndex = S.BlockLinetype;
    else if (TypeUpper == "BYLAYER")
        P.LinetypeIndex = Layer && !Layer->Linetype.isEmpty() ? Doc.FindLinetype(Layer->Linetype) : -1;
    else P.LinetypeIndex = Find(L.Linetypes, Type, [&](const QString& N) { return Doc.FindLinetype(N); }, Doc);
    if (P.LinetypeIndex >= 0) {
        const TDxfLinetype& Lt = Doc.Linetypes()[size_t(P.LinetypeIndex)];
        double Scale = L.LtScale * O.Double(48, 1.0) * S.T.Scale();
        if (!(Scale > 0) || !Finite(Scale)) Scale = 1.0;
        bool AnyDash = false;
        for (double E : Lt.Elements) {
            P.Style.Dashes.push_back(E * Scale);
            if (E < 0) AnyDash = true;
        }
        if (!AnyDash) P.Style.Dashes.clear();
    }
    return P;
}

void TWalker::Line(const TState& S, std::vector<TCadPoint> Local, bool Closed, const TProps& P)
{
    if (Local.empty() || !Budget()) return;
    FDrawn += int64_t(Local.size());
    for (TCadPoint& Q : Local) Q = S.T.Apply(Q);
    FSink->Polyline(Local, Closed, P.Style);
}

void TWalker::Area(const TState& S, std::vector<std::vector<TCadPoint>> Local, const TProps& P)
{
    std::erase_if(Local, [](const auto& R) { return R.size() < 3; });
    if (Local.empty() || !Budget()) return;
    for (const auto& Ring : Local) FDrawn += int64_t(Ring.size());
    const bool Mirrors = S.T.A * S.T.D - S.T.B * S.T.C < 0;
    for (auto& Ring : Local) {
        for (TCadPoint& Q : Ring) Q = S.T.Apply(Q);
        if (Mirrors) std::reverse(Ring.begin(), Ring.end());
    }
    FSink->Fill(Local, P.Style);
}

void TWalker::Document(const TDxfDocument& Doc, const TCadTransform& T, int Depth)
{
    TState S;
    S.Doc = &Doc;
    S.Look = &Look(Doc);
    S.T = T;
    S.Depth = Depth;
    S.BlockRgb = FOptions.Color7;
    Entities(S, Doc.Entities());
}

void TWalker::Entities(const TState& S, const std::vector<TDxfEntity>& List)
{
    // The drawing's own entities tell how far the walk has come (and let a Cancel stop it).
    TDxfProgress* const Progress = S.Depth == 0 && S.Doc == FTop ? TDxfProgressScope::Current() : nullptr;
    for (size_t I = 0; I < List.size(); ++I) {
        if (!Budget()) return;
        if (Progress && I % 1024 == 0) Progress->Step(I, List.size(), Progress->WalkFrom, Progress->WalkTo);
        if (!List[I].PaperSpace) Entity(S, List[I]);
    }
}

void TWalker::Entity(const TState& S, const TDxfEntity& E)
{
    if (!Visit()) return;
    Object(S, E.Object(*S.Doc), E.Type, &E);
}

void TWalker::Object(const TState& S, const TDxfObject& O, std::string_view Type, const TDxfEntity* E)
{
    const TProps P = Properties(S, O);
    if (Type == "INSERT") {
        // A frozen layer hides the whole insert; an off one only what takes its layer.
        const TDxfDocument& Doc = *S.Doc;
        const int Layer = P.Layer >= 0 ? P.Layer : -1;
        if (Layer >= 0 && Doc.Layers()[size_t(Layer)].Frozen) return;
        if (O.Int(60, 0) == 1) return;
        Insert(S, O, E, P);
        return;
    }
    if (!P.Visible) return;
    const double Tol = LocalTolerance(S);
    if (Type == "LINE") {
        Line(S, {Pt(O, 10), Pt(O, 11)}, false, P);
    } else if (Type == "POINT") {
        ++FDrawn;
        FSink->Dot(S.T.Apply(Pt(O, 10)), P.Style);
    } else if (Type == "CIRCLE") {
        std::vector<TCadPoint> Ring;
        ArcPoints(Ring, Pt(O, 10), O.Double(40), 0, 2 * Pi, Tol);
        Ring.pop_back();
        Line(S, std::move(Ring), true, P);
    } else if (Type == "ARC") {
        std::vector<TCadPoint> Arc;
        ArcPoints(Arc, Pt(O, 10), O.Double(40), O.Double(50) * Degree, O.Double(51) * Degree, Tol);
        Line(S, std::move(Arc), false, P);
    } else if (Type == "ELLIPSE") {
        std::vector<TCadPoint> Curve;
        const double Start = O.Double(41, 0), End = O.Double(42, 2 * Pi);
        EllipsePoints(Curve, Pt(O, 10), Pt(O, 11), O.Double(40, 1), Start, End, Tol);
        const bool Whole = std::abs(End - Start - 2 * Pi) < 1e-9 || std::abs(End - Start) < 1e-12;
        if (Whole) Curve.pop_back();
        Line(S, std::move(Curve), Whole, P);
    } else if (Type == "LWPOLYLINE") {
        LwPolyline(S, O, P);
    } else if (Type == "POLYLINE") {
        if (E) Polyline(S, *E, O, P);
    } else if (Type == "SPLINE") {
        Spline(S, O, P);
    } else if (Type == "SOLID" || Type == "TRACE") {
        // Corners in the file's order 1, 2, 4, 3 go round the quadrilateral.
        std::vector<TCadPoint> Ring{Pt(O, 10), Pt(O, 11), Pt(O, 13), Pt(O, 12)};
        if (!O.Find(13)) Ring[2] = Ring[3];
        if (Ring[2].X == Ring[3].X && Ring[2].Y == Ring[3].Y) Ring.pop_back();
        if (SignedArea(Ring) < 0) std::reverse(Ring.begin(), Ring.end());
        Area(S, {Ring}, P);
    } else if (Type == "3DFACE") {
        const TCadPoint C[4] = {Pt(O, 10), Pt(O, 11), Pt(O, 12), O.Find(13) ? Pt(O, 13) : Pt(O, 12)};
        const int64_t Hidden = O.Int(70, 0);
        for (int I = 0; I < 4; ++I) {
            if (Hidden & (1 << I)) continue;
            const TCadPoint A = C[I], B = C[(I + 1) % 4];
            if (A.X == B.X && A.Y == B.Y) continue;
            Line(S, {A, B}, false, P);
        }
    } else if (Type == "TEXT") {
        Text(S, O, P, false);
    } else if (Type == "ATTRIB") {
        if (!(O.Int(70, 0) & 1)) Text(S, O, P, true);
    } else if (Type == "MTEXT") {
        MText(S, O, P);
    } else if (Type == "DIMENSION") {
        // The dimension's picture is its block, in world coordinates.
        const std::string_view Block = O.String(2);
        if (!Block.empty()) BlockByName(S, Block, TCadTransform(), P);
    } else if (Type == "LEADER") {
        std::vector<TCadPoint> Points;
        const auto Tags = O.Tags();
        for (size_t I = 0; I < Tags.size(); ++I)
            if (Tags[I].Code == 10) {
                TCadPoint Q{DxfToDouble(Tags[I].Value), 0};
                if (I + 1 < Tags.size() && Tags[I + 1].Code == 20) Q.Y = DxfToDouble(Tags[I + 1].Value);
                Points.push_back(Q);
            }
        // The arrowhead sits on the first vertex, pointing away from the second (also along a spline
        // path, whose first tangent runs along that chord).
        if (O.Int(71, 1) != 0 && Points.size() >= 2) LeaderArrow(S, O, P, Points[0], Points[1]);
        std::vector<double> Knots;
        std::vector<TCadPoint> Control;
        if (O.Int(72, 0) == 1 && InterpolateCubic(Points, Knots, Control)) {
            Points.clear();
            NurbsPoints(Points, 3, Knots, Control, {}, LocalTolerance(S));
        }
        Line(S, std::move(Points), false, P);
    } else if (Type == "HATCH") {
        Hatch(S, O, P);
    }
    // XLINE and RAY are endless and left out; other kinds have no picture here.
}

int TWalker::BlockIndex(const TState& S, std::string_view Name)
{
    const TDxfDocument& Doc = *S.Doc;
    return Find(S.Look->Blocks, Name, [&](const QString& N) { return Doc.FindBlock(N); }, Doc);
}

const std::vector<TCadPoint>& TWalker::Hull(const TState& Inner, const TDxfBlock& Block, double Zoom)
{
    static const std::vector<TCadPoint> None;
    int Class = 64;
    if (Zoom > 0 && Finite(Zoom)) Class = int(std::clamp(std::round(std::log2(Zoom)), -64.0, 64.0));
    const THullKey Key{&Block, Inner.InsertLayer, Class};
    if (const auto It = FHulls.find(Key); It != FHulls.end()) return It->second;
    if (FHullDepth >= MaxDepth) return None;
    FHulls.emplace(Key, std::vector<TCadPoint>{});
    THullSink Sink;
    {
        struct TRestore {
            TWalker& W;
            ICadSink* Sink;
            bool Extents;
            ~TRestore()
            {
                W.FSink = Sink;
                W.FExtents = Extents;
                --W.FHullDepth;
                W.FActive.pop_back();
            }
        } Restore{*this, FSink, FExtents};
        FSink = &Sink;
        FExtents = true;
        ++FHullDepth;
        FActive.push_back(&Block);
        TState Local = Inner;
        Local.T = TCadTransform();
        Local.Zoom = std::exp2(Class);
        Local.Depth = 0;
        Entities(Local, Block.Entities);
    }
    std::vector<TCadPoint>& Slot = FHulls[Key];
    Slot = ConvexHull(std::move(Sink.Points));
    return Slot;
}

void TWalker::BlockByName(const TState& S, std::string_view Name, const TCadTransform& T, const TProps& P)
{
    if (!Visit() || S.Depth >= MaxDepth) return;
    const TDxfDocument& Doc = *S.Doc;
    const int Index = BlockIndex(S, Name);
    if (Index < 0) return;
    const TDxfBlock& Block = Doc.Blocks()[size_t(Index)];
    if (std::find(FActive.begin(), FActive.end(), &Block) != FActive.end()) return;
    TState Inner = S;
    Inner.Depth = S.Depth + 1;
    Inner.InsertLayer = P.Layer >= 0 ? P.Layer : S.InsertLayer;
    if (Inner.InsertLayer == S.Look->LayerZero && S.InsertLayer >= 0) Inner.InsertLayer = S.InsertLayer;
    Inner.BlockRgb = P.Style.Rgb;
    Inner.BlockLineWeight = P.Style.LineWeight;
    Inner.BlockLinetype = P.LinetypeIndex;
    Inner.T = TCadTransform::Move(-Block.BaseX, -Block.BaseY).Then(T).Then(S.T);
    if (Block.IsXref()) {
        const TDxfDocument* Other = FOptions.Xref ? FOptions.Xref(Block.XrefPath) : nullptr;
        if (!Other || Other == &Doc) return;
        FActive.push_back(&Block);
        struct TPop {
            std::vector<const TDxfBlock*>& Active;
            ~TPop() { Active.pop_back(); }
        } Pop{FActive};
        TState X;
        X.Doc = Other;
        X.Look = &Look(*Other);
        X.T = Inner.T;
        X.Zoom = S.Zoom;
        X.Depth = Inner.Depth;
        X.BlockRgb = Inner.BlockRgb;
        X.BlockLineWeight = Inner.BlockLineWeight;
        Entities(X, Other->Entities());
        return;
    }
    // What the block draws is known once per transform class: a block that draws nothing costs nothing,
    // the extents take its hull, and a picture draws it whole only where it is larger than a unit.
    const std::vector<TCadPoint>& H = Hull(Inner, Block, Inner.T.Scale() * S.Zoom);
    if (H.empty()) return;
    std::vector<TCadPoint> World(H.size());
    TCadBox Box;
    for (size_t I = 0; I < H.size(); ++I) Box.Add(World[I] = Inner.T.Apply(H[I]));
    if (FExtents) {
        FDrawn += int64_t(World.size());
        FSink->Polyline(World, true, P.Style);
        return;
    }
    if (Box.Empty) return;
    const double Unit = FOptions.Tolerance;
    if (Box.MaxX - Box.MinX <= Unit && Box.MaxY - Box.MinY <= Unit) {
        ++FDrawn;
        FSink->Dot({(Box.MinX + Box.MaxX) / 2, (Box.MinY + Box.MaxY) / 2}, P.Style);
        return;
    }
    // The same block at the same place (within the tolerance) in the same style draws the same pixels.
    const TCadTransform& M = Inner.T;
    const double Ex = std::round(M.E / Unit), Fy = std::round(M.F / Unit);
    const double Key[] = {M.A, M.B, M.C, M.D, Finite(Ex) ? Ex : M.E, Finite(Fy) ? Fy : M.F};
    const int Style[] = {Inner.InsertLayer, int(Inner.BlockRgb), Inner.BlockLineWeight, Inner.BlockLinetype};
    const TDxfBlock* Which = &Block;
    std::string Placement(reinterpret_cast<const char*>(&Which), sizeof Which);
    Placement.append(reinterpret_cast<const char*>(Key), sizeof Key);
    Placement.append(reinterpret_cast<const char*>(Style), sizeof Style);
    if (FPlaced.size() < MaxPlacements ? !FPlaced.insert(std::move(Placement)).second : FPlaced.contains(Placement))
        return;
    FActive.push_back(&Block);
    struct TPop {
        std::vector<const TDxfBlock*>& Active;
        ~TPop() { Active.pop_back(); }
    } Pop{FActive};
    Entities(Inner, Block.Entities);
}

void TWalker::Insert(const TState& S, const TDxfObject& O, const TDxfEntity* E, const TProps& P)
{
    const std::string_view Name = O.String(2);
    const double SX = O.Double(41, 1), SY = O.Double(42, 1);
    const double Rotation = O.Double(50, 0) * Degree;
    const TCadPoint At = Pt(O, 10);
    const int64_t Columns = std::clamp<int64_t>(O.Int(70, 1), 1, MaxArrayCopies + 1);
    const int64_t Rows = std::clamp<int64_t>(O.Int(71, 1), 1, MaxArrayCopies + 1);
    const double ColumnStep = O.Double(44, 0), RowStep = O.Double(45, 0);
    const bool Array = Columns * Rows <= MaxArrayCopies;
    // A block that is missing or inside itself leaves the whole array out at once.
    const int Index = BlockIndex(S, Name);
    const bool Drawn = Index >= 0 && S.Depth < MaxDepth
                       && std::find(FActive.begin(), FActive.end(), &S.Doc->Blocks()[size_t(Index)]) == FActive.end();
    if (!Drawn) Visit();
    // With its layer off, what takes the insert's layer is hidden and the rest drawn.
    const TProps& Own = P;
    for (int64_t R = 0; Drawn && R < (Array ? Rows : 1) && Budget(); ++R)
        for (int64_t C = 0; C < (Array ? Columns : 1) && Budget(); ++C) {
            const TCadTransform T = TCadTransform::Stretch(SX, SY)
                                        .Then(TCadTransform::Move(double(C) * ColumnStep, double(R) * RowStep))
                                        .Then(TCadTransform::Rotate(Rotation))
                                        .Then(TCadTransform::Move(At.X, At.Y));
            BlockByName(S, Name, T, Own);
        }
    // Attributes follow the INSERT, in world coordinates of their own.
    if (E && E->Children.Valid()) {
        const auto Tags = S.Doc->Tags(E->Children);
        size_t Begin = 0;
        for (size_t I = 1; I <= Tags.size(); ++I)
            if (I == Tags.size() || Tags[I].Code == 0) {
                const TDxfObject Child(Tags.subspan(Begin, I - Begin));
                if (Child.Type() == "ATTRIB") Object(S, Child, "ATTRIB", nullptr);
                Begin = I;
            }
    }
}

void TWalker::LwPolyline(const TState& S, const TDxfObject& O, const TProps& P)
{
    std::vector<TCadPoint> V;
    std::vector<double> Bulges;
    for (const TDxfTag& T : O.Tags()) {
        if (T.Code == 10) {
            V.push_back({DxfToDouble(T.Value), 0});
            Bulges.push_back(0);
        } else if (T.Code == 20 && !V.empty()) V.back().Y = DxfToDouble(T.Value);
        else if (T.Code == 42 && !V.empty()) Bulges.back() = DxfToDouble(T.Value);
    }
    if (V.empty()) return;
    const bool Closed = O.Int(70, 0) & 1;
    const double Tol = LocalTolerance(S);
    std::vector<TCadPoint> Out;
    const size_t Count = Closed ? V.size() : V.size() - 1;
    for (size_t I = 0; I < Count; ++I) BulgePoints(Out, V[I], V[(I + 1) % V.size()], Bulges[I], Tol);
    if (!Closed) Out.push_back(V.back());
    if (V.size() == 1) Out = {V[0]};
    Line(S, std::move(Out), Closed, P);
}

void TWalker::Polyline(const TState& S, const TDxfEntity& E, const TDxfObject& O, const TProps& P)
{
    const int64_t Flags = O.Int(70, 0);
    if (Flags & (16 | 64)) {
        // Meshes and polyface meshes: their edges are not drawn here.
        return;
    }
    std::vector<TCadPoint> V;
    std::vector<double> Bulges;
    if (E.Children.Valid()) {
        const auto Tags = S.Doc->Tags(E.Children);
        size_t Begin = 0;
        for (size_t I = 1; I <= Tags.size(); ++I)
            if (I == Tags.size() || Tags[I].Code == 0) {
                const TDxfObject Child(Tags.subspan(Begin, I - Begin));
                Begin = I;
                if (Child.Type() != "VERTEX") continue;
                // Spline frame control points are not on the curve.
                if (Child.Int(70, 0) & 16) continue;
                V.push_back(Pt(Child, 10));
                Bulges.push_back(Child.Double(42, 0));
            }
    }
    if (V.empty()) return;
    const bool Closed = Flags & 1;
    const double Tol = LocalTolerance(S);
    std::vector<TCadPoint> Out;
    const size_t Count = Closed ? V.size() : V.size() - 1;
    for (size_t I = 0; I < Count; ++I) BulgePoints(Out, V[I], V[(I + 1) % V.size()], Bulges[I], Tol);
    if (!Closed) Out.push_back(V.back());
    if (V.size() == 1) Out = {V[0]};
    Line(S, std::move(Out), Closed, P);
}

void TWalker::Spline(const TState& S, const TDxfObject& O, const TProps& P)
{
    std::vector<double> Knots, Weights;
    std::vector<TCadPoint> Control, Fit;
    const auto Tags = O.Tags();
    for (size_t I = 0; I < Tags.size(); ++I) {
        const TDxfTag& T = Tags[I];
        const double Y = I + 1 < Tags.size() && Tags[I + 1].Code == T.Code + 10 ? DxfToDouble(Tags[I + 1].Value) : 0;
        if (T.Code == 40) Knots.push_back(DxfToDouble(T.Value));
        else if (T.Code == 41) Weights.push_back(DxfToDouble(T.Value));
        else if (T.Code == 10) Control.push_back({DxfToDouble(T.Value), Y});
        else if (T.Code == 11) Fit.push_back({DxfToDouble(T.Value), Y});
    }
    std::vector<TCadPoint> Out;
    if (Control.size() >= 2) NurbsPoints(Out, int(O.Int(71, 3)), Knots, Control, Weights, LocalTolerance(S));
    else Out = Fit;   // a spline given by fit points only: through them
    Line(S, std::move(Out), false, P);
}

void TWalker::Hatch(const TState& S, const TDxfObject& O, const TProps& P)
{
    const auto Tags = O.Tags();
    size_t I = 0;
    while (I < Tags.size() && Tags[I].Code != 91) ++I;
    if (I == Tags.size()) return;
    const double Tol = LocalTolerance(S);
    // Set when a value is missing: the counts of a damaged hatch are not believed past that.
    bool Stalled = false;
    auto Next = [&](int Code, double Default = 0.0) {
        // The next tag of the code, within the run being read.
        while (I < Tags.size() && Tags[I].Code != Code) {
            // An edge's optional value (73 of an arc) is not looked for in the next edge.
            if (Tags[I].Code == 72 && Code != 72) return Default;
            if (Tags[I].Code == 92 || Tags[I].Code == 97 || Tags[I].Code == 75) {
                Stalled = true;
                return Default;
            }
            ++I;
        }
        if (I == Tags.size()) {
            Stalled = true;
            return Default;
        }
        return DxfToDouble(Tags[I++].Value);
    };
    // Whether a value of the code follows within the run being read (I then at it).
    auto At = [&](int Code) {
        for (; I < Tags.size() && Tags[I].Code != Code; ++I) {
            const int C = Tags[I].Code;
            if (C == 72 || C == 92 || C == 97 || C == 75) return false;
        }
        return I < Tags.size();
    };
    const int64_t Paths = std::clamp<int64_t>(DxfToInt(Tags[I++].Value), 0, 100000);
    std::vector<std::vector<TCadPoint>> Rings;
    for (int64_t Path = 0; Path < Paths && I < Tags.size(); ++Path) {
        while (I < Tags.size() && Tags[I].Code != 92) ++I;
        if (I == Tags.size()) break;
        const int64_t Type = DxfToInt(Tags[I++].Value);
        Stalled = false;
        std::vector<TCadPoint> Ring;
        if (Type & 2) {
            const bool HasBulge = Next(72) != 0;
            Next(73);
            const int64_t N = std::clamp<int64_t>(int64_t(Next(93)), 0, 1000000);
            std::vector<TCadPoint> V;
            std::vector<double> B;
            for (int64_t K = 0; K < N && I < Tags.size() && !Stalled; ++K) {
                // A count larger than the vertices given stops where they end.
                if (!At(10)) break;
                const double X = Next(10), Y = Next(20);
                V.push_back({X, Y});
                B.push_back(HasBulge && I < Tags.size() && Tags[I].Code == 42 ? DxfToDouble(Tags[I++].Value) : 0);
            }
            for (size_t K = 0; K < V.size(); ++K) BulgePoints(Ring, V[K], V[(K + 1) % V.size()], B[K], Tol);
        } else {
            const int64_t Edges = std::clamp<int64_t>(int64_t(Next(93)), 0, 1000000);
            for (int64_t K = 0; K < Edges && I < Tags.size() && !Stalled; ++K) {
                while (I < Tags.size() && Tags[I].Code != 72) ++I;
                if (I == Tags.size()) break;
                const int64_t Edge = DxfToInt(Tags[I++].Value);
                if (Edge == 1) {
                    const double X0 = Next(10), Y0 = Next(20), X1 = Next(11), Y1 = Next(21);
                    if (Ring.empty() || Ring.back().X != X0 || Ring.back().Y != Y0) Ring.push_back({X0, Y0});
                    Ring.push_back({X1, Y1});
                } else if (Edge == 2 || Edge == 3) {
                    const TCadPoint C{Next(10), Next(20)};
                    TCadPoint Major{1, 0};
                    if (Edge == 3) Major = {Next(11), Next(21)};
                    const double R = Next(40);
                    const double A0 = Next(50), A1 = Next(51);
                    const bool Ccw = Next(73, 1) != 0;
                    std::vector<TCadPoint> Piece;
                    // Clockwise edges keep their angles as 360 - angle: drawn from -A0 to -A1.
                    if (Edge == 2)
                        EllipsePoints(Piece, C, {R, 0}, 1.0, A0 * Degree, A1 * Degree, Tol, Ccw);
                    else
                        EllipsePoints(Piece, C, Major, R, A0 * Degree, A1 * Degree, Tol, Ccw);
                    Ring.insert(Ring.end(), Piece.begin(), Piece.end());
                } else if (Edge == 4) {
                    const int Degree = int(Next(94, 3));
                    const int64_t NK = std::clamp<int64_t>(int64_t(Next(95)), 0, 100000);
                    const int64_t NC = std::clamp<int64_t>(int64_t(Next(96)), 0, 100000);
                    std::vector<double> Knots, Weights;
                    std::vector<TCadPoint> Control;
                    for (int64_t J = 0; J < NK && !Stalled && At(40); ++J) Knots.push_back(Next(40));
                    for (int64_t J = 0; J < NC && !Stalled && At(10); ++J) {
                        const double X = Next(10), Y = Next(20);
                        Control.push_back({X, Y});
                        if (I < Tags.size() && Tags[I].Code == 42) Weights.push_back(DxfToDouble(Tags[I++].Value));
                    }
                    std::vector<TCadPoint> Piece;
                    NurbsPoints(Piece, Degree, Knots, Control, Weights, Tol);
                    Ring.insert(Ring.end(), Piece.begin(), Piece.end());
                }
            }
        }
        if (Ring.size() >= 2 && Ring.front().X == Ring.back().X && Ring.front().Y == Ring.back().Y) Ring.pop_back();
        if (Ring.size() >= 3) Rings.push_back(std::move(Ring));
    }
    if (O.Int(70, 0) != 1) {
        HatchLines(S, Tags, I, std::move(Rings), P);
        return;
    }
    OrientByNesting(Rings);
    Area(S, std::move(Rings), P);
}

void TWalker::HatchLines(const TState& S, std::span<const TDxfTag> Tags, size_t I,
                         std::vector<std::vector<TCadPoint>> Rings, const TProps& P)
{
    // The pattern's line families follow the paths: 78 their count, then per family 53 angle,
    // 43/44 base, 45/46 offset, 79 the dash count and the dashes 49, scaled and turned as written.
    while (I < Tags.size() && Tags[I].Code != 78) ++I;
    if (I == Tags.size()) return;
    const int64_t Families = std::clamp<int64_t>(DxfToInt(Tags[I++].Value), 0, 1000);
    auto Value = [&](int Code) {
        if (I < Tags.size() && Tags[I].Code == Code) return DxfToDouble(Tags[I++].Value);
        return 0.0;
    };
    std::vector<TCadPatternLine> Lines;
    for (int64_t K = 0; K < Families && I < Tags.size() && Tags[I].Code == 53; ++K) {
        TCadPatternLine L;
        L.Angle = Value(53) * Degree;
        L.Base = {Value(43), 0};
        L.Base.Y = Value(44);
        L.Offset = {Value(45), 0};
        L.Offset.Y = Value(46);
        const int64_t Dashes = std::clamp<int64_t>(int64_t(Value(79)), 0, 1000);
        for (int64_t D = 0; D < Dashes && I < Tags.size() && Tags[I].Code == 49; ++D) L.Dashes.push_back(Value(49));
        Lines.push_back(std::move(L));
    }
    // Lines closer than two logical units apart would fill the area; dashes as short run together.
    const TCadPatternResult R = HatchPattern(Rings, Lines, 2 * LocalTolerance(S), 500000, &FPatternWork);
    if (R.Filled) {
        OrientByNesting(Rings);
        Area(S, Rings, P);
    }
    TProps Plain = P;
    Plain.Style.Dashes.clear();
    for (const TCadSegment& G : R.Segments) {
        if (G.A.X == G.B.X && G.A.Y == G.B.Y) FSink->Dot(S.T.Apply(G.A), Plain.Style);
        else Line(S, {G.A, G.B}, false, Plain);
    }
}

const TDimStyle& TWalker::DimStyle(const TState& S, std::string_view Name)
{
    TLookup& L = *S.Look;
    const TDxfDocument& Doc = *S.Doc;
    if (!L.DimStylesRead) {
        L.DimStylesRead = true;
        L.DefaultDimStyle.ArrowSize = Doc.HeaderDouble("$DIMASZ", 40, 0.18);
        L.DefaultDimStyle.Scale = Doc.HeaderDouble("$DIMSCALE", 40, 1.0);
        if (const TDxfSection* Tables = Doc.FindSection("TABLES")) {
            const auto& Tags = Tables->Tags;
            for (size_t I = 0; I < Tags.size(); ++I) {
                if (Tags[I].Code != 0 || Tags[I].Value != "DIMSTYLE") continue;
                size_t End = I + 1;
                while (End < Tags.size() && Tags[End].Code != 0) ++End;
                const TDxfObject O(std::span<const TDxfTag>(Tags).subspan(I, End - I));
                TDimStyle D = L.DefaultDimStyle;
                D.ArrowSize = O.Double(41, D.ArrowSize);
                D.Scale = O.Double(40, D.Scale);
                if (const uint64_t Block = O.Handle(341))
                    for (const TDxfBlockRecord& R : Doc.BlockRecords())
                        if (R.Handle == Block) D.LeaderBlock = R.Name;
                L.DimStyles.emplace(Upper(O.String(2)), D);
                I = End - 1;
            }
        }
    }
    const auto It = L.DimStyles.find(Upper(Name));
    return It != L.DimStyles.end() ? It->second : L.DefaultDimStyle;
}

void TWalker::LeaderArrow(const TState& S, const TDxfObject& O, const TProps& P, TCadPoint Tip, TCadPoint From)
{
    TDimStyle D = DimStyle(S, O.String(3, "STANDARD"));
    // The leader's own overrides: extended data "ACAD" { "DSTYLE" ... 1070 code, value ... }.
    const auto Tags = O.Tags();
    bool Acad = false;
    for (size_t I = 0; I + 1 < Tags.size(); ++I) {
        if (Tags[I].Code == 1001) Acad = DxfTrim(Tags[I].Value) == "ACAD";
        if (!Acad || Tags[I].Code != 1070) continue;
        const int64_t Var = DxfToInt(Tags[I].Value);
        const TDxfTag& V = Tags[I + 1];
        if (Var == 41 && V.Code == 1040) D.ArrowSize = DxfToDouble(V.Value);
        else if (Var == 40 && V.Code == 1040) D.Scale = DxfToDouble(V.Value);
        else if (Var == 341 && V.Code == 1005) {
            const uint64_t Block = DxfToHandle(V.Value);
            for (const TDxfBlockRecord& R : S.Doc->BlockRecords())
                if (R.Handle == Block) D.LeaderBlock = R.Name;
        } else continue;
        ++I;
    }
    if (!(D.Scale > 0) || !Finite(D.Scale)) D.Scale = 1.0;
    const double Size = D.ArrowSize * D.Scale;
    if (!(Size > 0) || !Finite(Size) || (Tip.X == From.X && Tip.Y == From.Y)) return;
    // Arrows are drawn one unit long with the tip at the origin, pointing along +x.
    const TCadTransform T = TCadTransform::Stretch(Size, Size)
                                .Then(TCadTransform::Rotate(std::atan2(Tip.Y - From.Y, Tip.X - From.X)))
                                .Then(TCadTransform::Move(Tip.X, Tip.Y));
    const QString Name = D.LeaderBlock.toUpper();
    if (Name == QLatin1String("_NONE")) return;
    if (!Name.isEmpty() && S.Doc->FindBlock(D.LeaderBlock) >= 0) {
        BlockByName(S, S.Doc->Encode(D.LeaderBlock).toStdString(), T, P);
        return;
    }
    TState A = S;
    A.T = T.Then(S.T);
    TProps Plain = P;
    Plain.Style.Dashes.clear();
    const double Tol = LocalTolerance(A);
    if (Name.startsWith(QLatin1String("_DOT"))) {
        const double R = Name == QLatin1String("_DOTSMALL") ? 0.0625 : 0.25;
        std::vector<TCadPoint> Disc;
        ArcPoints(Disc, {0, 0}, R, 0, 2 * Pi, Tol);
        Disc.pop_back();
        if (Name == QLatin1String("_DOTBLANK")) Line(A, std::move(Disc), true, Plain);
        else Area(A, {Disc}, Plain);
    } else if (Name == QLatin1String("_OBLIQUE") || Name == QLatin1String("_ARCHTICK")) {
        Line(A, {{-0.5, -0.5}, {0.5, 0.5}}, false, Plain);
    } else if (Name.startsWith(QLatin1String("_OPEN"))) {
        const double W = Name == QLatin1String("_OPEN30") ? std::tan(15 * Degree) : Name == QLatin1String("_OPEN90") ? 1.0 : 1.0 / 6;
        Line(A, {{-1, W}, {0, 0}, {-1, -W}}, false, Plain);
    } else if (Name == QLatin1String("_CLOSEDBLANK") || Name == QLatin1String("_CLOSED")) {
        Line(A, {{0, 0}, {-1, 1.0 / 6}, {-1, -1.0 / 6}}, true, Plain);
    } else {
        // The closed filled arrow (the default, and what stands for shapes not drawn here).
        Area(A, std::vector<std::vector<TCadPoint>>{{{0, 0}, {-1, 1.0 / 6}, {-1, -1.0 / 6}}}, Plain);
    }
}

// ---- Text ----

void TWalker::DrawText(const TState& S, const QString& Text, const TProps& P, const QString& Font, TCadPoint Origin,
                       double Height, double Width, double Rotation, double Oblique, bool MirrorX, bool MirrorY,
                       double AlignX, double AlignY)
{
    if (Text.isEmpty() || !(Height > 0) || !Finite(Height)) return;
    TCadGlyphs G = CadTextOutline(Text, Font);
    if (G.Rings.empty()) return;
    // The outlines as fine as the curves, in em units (capital letters 1 high).
    const double Tol = LocalTolerance(S) / Height;
    for (auto& Ring : G.Rings) Simplify(Ring, Tol);
    // Em units -> text: height and width factor, slant, alignment offset, mirrors, turn, place.
    TCadTransform T{Height * Width, 0, Height * std::tan(Oblique), Height, -AlignX * G.Advance * Height * Width,
                    -AlignY * Height};
    if (MirrorX) T = T.Then(TCadTransform::Stretch(-1, 1));
    if (MirrorY) T = T.Then(TCadTransform::Stretch(1, -1));
    T = T.Then(TCadTransform::Rotate(Rotation)).Then(TCadTransform::Move(Origin.X, Origin.Y));
    TState Inner = S;
    Inner.T = T.Then(S.T);
    Area(Inner, std::move(G.Rings), P);
}

void TWalker::Text(const TState& S, const TDxfObject& O, const TProps& P, bool Attribute)
{
    const TDxfDocument& Doc = *S.Doc;
    const QString Value = CadPlainText(Doc.Decode(O.TextValue()));
    const int Style = Doc.FindTextStyle(Doc.Decode(O.String(7, "STANDARD")));
    const TDxfTextStyle* St = Style >= 0 ? &Doc.TextStyles()[size_t(Style)] : nullptr;
    double Height = O.Double(40, 0);
    if (!(Height > 0) && St) Height = St->Height;
    const double Width = O.Double(41, St ? St->WidthFactor : 1.0);
    const double Oblique = O.Double(51, St ? St->Oblique : 0.0) * Degree;
    const int64_t Gen = O.Int(71, 0);
    const int64_t H = O.Int(72, 0);
    const int64_t V = O.Int(Attribute ? 74 : 73, 0);
    TCadPoint At = Pt(O, 10);
    double Rotation = O.Double(50, 0) * Degree;
    double AlignX = 0, AlignY = 0;
    double W = Width > 0 ? Width : 1.0;
    const bool Second = (H != 0 || V != 0) && O.Find(11);
    if (Second) {
        const TCadPoint A2 = Pt(O, 11);
        if (H == 3 || H == 5) {
            // Aligned and fit: the text runs from the first point to the second.
            const double Dx = A2.X - At.X, Dy = A2.Y - At.Y;
            const double Len = std::hypot(Dx, Dy);
            const TCadGlyphs G = CadTextOutline(Value, St ? St->Font : QString());
            if (Len > 0 && G.Advance > 0) {
                Rotation = std::atan2(Dy, Dx);
                if (H == 3) Height = Len / (G.Advance * W);
                else W = Len / (G.Advance * Height);
            }
        } else {
            At = A2;
            AlignX = H == 1 || H == 4 ? 0.5 : H == 2 ? 1.0 : 0.0;
            AlignY = H == 4 ? 0.5 : V == 1 ? -0.3 : V == 2 ? 0.5 : V == 3 ? 1.0 : 0.0;
        }
    }
    DrawText(S, Value, P, St ? St->Font : QString(), At, Height, W, Rotation, Oblique, Gen & 2, Gen & 4, AlignX,
             AlignY);
}

namespace {

// A piece of an MTEXT line: a word, the spaces between words, a tab or a stack, with its width (a tab's
// from where it stands to where the text after it goes).
struct TAtom {
    TMTextRun Run;
    double Width = 0;
    bool Space = false;
    bool Tab = false;
};

// Stacked parts are 70% of the run's height.
constexpr double StackSize = 0.7;

double Advance(const QString& Text, const TMTextFormat& F, double Size = 1.0)
{
    return CadTextOutline(Text, F.Font).Advance * F.Height * Size * F.WidthFactor;
}

double RunWidth(const TMTextRun& R)
{
    if (!R.Stacked()) return Advance(R.Text, R.Format);
    if (R.Kind == QLatin1Char('#'))
        return Advance(R.Top, R.Format, StackSize) + Advance(QStringLiteral("/"), R.Format)
               + Advance(R.Bottom, R.Format, StackSize);
    return std::max(Advance(R.Top, R.Format, StackSize), Advance(R.Bottom, R.Format, StackSize));
}

std::vector<TAtom> Atoms(const TMTextLine& Line)
{
    std::vector<TAtom> Out;
    for (const TMTextRun& R : Line) {
        if (R.Stacked()) {
            Out.push_back({R, RunWidth(R), false, false});
            continue;
        }
        if (R.Text == QLatin1String("\t")) {
            Out.push_back({R, 0, false, true});
            continue;
        }
        qsizetype I = 0;
        while (I < R.Text.size()) {
            const bool Space = R.Text[I] == QLatin1Char(' ');
            qsizetype J = I;
            while (J < R.Text.size() && (R.Text[J] == QLatin1Char(' ')) == Space) ++J;
            TMTextRun Piece = R;
            Piece.Text = R.Text.mid(I, J - I);
            const double W = RunWidth(Piece);
            Out.push_back({std::move(Piece), W, Space, false});
            I = J;
        }
    }
    return Out;
}

double Width(const std::vector<TAtom>& Line)
{
    size_t End = Line.size();
    while (End > 0 && Line[End - 1].Space) --End;
    double W = 0;
    for (size_t I = 0; I < End; ++I) W += Line[I].Width;
    return W;
}

// A laid-out line: its pieces and where it starts right of the box's left (its paragraph's indent).
struct TLaidLine {
    std::vector<TAtom> Atoms;
    double Indent = 0;
};

// Where a paragraph's tabs go: its own stops, then one every four heights past the last of them, each
// measured from the box's left and short of the box's width (when it has one).
class TTabStops {
public:
    TTabStops(const TMTextParagraph& P, double Height, double BoxWidth) : FP(P), FHeight(Height), FBox(BoxWidth) {}
    // The width a tab at X (from the box's left) takes before a text of TextWidth; none past the stops:
    // the width of a space.
    double TabWidth(double X, double TextWidth, double SpaceWidth) const
    {
        double Last = 0;
        for (const TMTextTabStop& S : FP.Tabs) {
            const double At = S.Position * FHeight;
            Last = std::max(Last, At);
            if (!Within(At)) continue;
            const double Start = S.Kind == QLatin1Char('c') ? At - TextWidth / 2 : S.Kind == QLatin1Char('r') ? At - TextWidth : At;
            const double Mark = S.Kind == QLatin1Char('c') ? X + TextWidth / 2 : S.Kind == QLatin1Char('r') ? X + TextWidth : X;
            if (At > Mark) return Start - X;
        }
        const double Step = 4 * FHeight;
        if (!(Step > 0)) return SpaceWidth;
        // The default stops are 4, 8, 12 ... heights (none at 0, where a hanging first line may start).
        const double Next = std::max(Step, (std::floor(std::max(X, Last) / Step + 1e-9) + 1) * Step);
        return Within(Next) ? Next - X : SpaceWidth;
    }

private:
    bool Within(double At) const { return !(FBox > 0) || At < FBox; }
    const TMTextParagraph& FP;
    double FHeight, FBox;
};

// Each tab's width on a line that starts Indent right of the box's left: the text after a tab is the
// text up to the next tab.
void PlaceTabs(std::vector<TAtom>& Line, double Indent, const TTabStops& Stops)
{
    std::vector<double> After(Line.size(), 0.0);
    double Text = 0;
    for (size_t I = Line.size(); I-- > 0;) {
        if (Line[I].Tab) {
            After[I] = Text;
            Text = 0;
        } else {
            Text += Line[I].Width;
        }
    }
    double X = Indent;
    for (size_t I = 0; I < Line.size(); ++I) {
        TAtom& A = Line[I];
        if (A.Tab) A.Width = std::max(0.0, Stops.TabWidth(X, After[I], Advance(QStringLiteral(" "), A.Run.Format)));
        X += A.Width;
    }
}

// Lines broken at spaces where they pass the reference width (0: not at all), less their paragraph's
// indents; Height is the MTEXT's, which the indents and tab stops are multiples of.
std::vector<TLaidLine> Wrap(const std::vector<TMTextLine>& Lines, const std::vector<TMTextParagraph>& Paragraphs,
                            double RefWidth, double Height)
{
    std::vector<TLaidLine> Out;
    for (size_t N = 0; N < Lines.size(); ++N) {
        const TMTextParagraph P = N < Paragraphs.size() ? Paragraphs[N] : TMTextParagraph();
        const TTabStops Stops(P, Height, RefWidth);
        // Each line of the text starts a paragraph: its first line is indented by both.
        double Indent = (P.Left + P.First) * Height;
        const double Right = P.Right * Height;
        auto Fits = [&](const std::vector<TAtom>& Cur) { return !(RefWidth > 0) || Indent + Width(Cur) <= RefWidth - Right; };
        std::vector<TAtom> Cur;
        bool Tabs = false;   // Cur holds a tab
        for (TAtom& A : Atoms(Lines[N])) {
            const bool Space = A.Space;
            Tabs = Tabs || A.Tab;
            Cur.push_back(std::move(A));
            if (Tabs) PlaceTabs(Cur, Indent, Stops);
            if (Space || Fits(Cur)) continue;
            // Break at the last space that follows a word.
            size_t Cut = Cur.size();
            for (size_t I = Cur.size() - 1; I-- > 1;)
                if (Cur[I].Space && !Cur[I - 1].Space) {
                    Cut = I;
                    break;
                }
            if (Cut == Cur.size()) continue;
            std::vector<TAtom> Rest;
            for (size_t I = Cut; I < Cur.size(); ++I)
                if (!Cur[I].Space || !Rest.empty()) Rest.push_back(std::move(Cur[I]));
            Cur.resize(Cut);
            Out.push_back({std::move(Cur), Indent});
            Cur = std::move(Rest);
            // The paragraph's other lines take its left indent.
            Indent = P.Left * Height;
            Tabs = std::any_of(Cur.begin(), Cur.end(), [](const TAtom& T) { return T.Tab; });
            if (Tabs) PlaceTabs(Cur, Indent, Stops);
        }
        while (!Cur.empty() && Cur.back().Space) Cur.pop_back();
        Out.push_back({std::move(Cur), Indent});
    }
    return Out;
}

// The columns of an MTEXT as its embedded object gives them (R2018): kind 1 static, a column after each
// \N; 2 dynamic, the lines flowing on where a column is full (and after each \N); 0 none.
struct TMTextColumns {
    int Kind = 0;
    int Count = 0;
    double Width = 0, Gutter = 0, Height = 0;
    bool AutoHeight = true;
    std::vector<double> Heights;
    // The height of column K of a dynamic flow; 0: no limit.
    double HeightOf(size_t K) const { return AutoHeight || Heights.empty() ? Height : Heights[std::min(K, Heights.size() - 1)]; }
};

TMTextColumns ReadColumns(const TDxfObject& O)
{
    TMTextColumns C;
    const auto Tags = O.Tags();
    size_t I = 0;
    while (I < Tags.size() && Tags[I].Code != 101) ++I;
    if (I == Tags.size()) return C;
    bool Flow = false;   // past 74: the 46 are the columns' heights
    for (++I; I < Tags.size(); ++I) {
        const TDxfTag& T = Tags[I];
        const double V = DxfToDouble(T.Value);
        switch (T.Code) {
        case 71: C.Kind = int(DxfToInt(T.Value)); break;
        case 72: C.Count = int(std::clamp<int64_t>(DxfToInt(T.Value), 0, 10000)); break;
        case 44: C.Width = V; break;
        case 45: C.Gutter = V; break;
        case 41: C.Height = V; break;
        case 73: C.AutoHeight = DxfToInt(T.Value) != 0; break;
        case 74: Flow = true; break;
        case 46:
            if (Flow && C.Heights.size() < 10000) C.Heights.push_back(V);
            break;
        default: break;
        }
    }
    if ((C.Kind != 1 && C.Kind != 2) || !(C.Width > 0) || !Finite(C.Width) || !Finite(C.Gutter) || !Finite(C.Height))
        C.Kind = 0;
    for (double& H : C.Heights)
        if (!Finite(H) || H < 0) H = 0;
    return C;
}

} // namespace

uint32_t TWalker::RunRgb(const TState& S, const TProps& P, const TMTextFormat& F) const
{
    if (F.HasRgb) return F.Rgb;
    if (F.Aci < 0) return P.Style.Rgb;
    if (F.Aci == aciByBlock) return S.BlockRgb;
    if (F.Aci == aciByLayer) return P.LayerRgb;
    return AciToRgb(F.Aci, FOptions.Color7);
}

void TWalker::MText(const TState& S, const TDxfObject& Entity, const TProps& P)
{
    // The entity's own values stop where R2018's embedded object (its columns) begins: that repeats
    // codes 10, 11 and 40 to 46 with other meanings.
    const auto All = Entity.Tags();
    size_t OwnEnd = 0;
    while (OwnEnd < All.size() && All[OwnEnd].Code != 101) ++OwnEnd;
    const TDxfObject O(All.first(OwnEnd));
    const TDxfDocument& Doc = *S.Doc;
    QString Raw;
    for (const TDxfTag& T : O.Tags())
        if (T.Code == 3) Raw += Doc.Decode(T.Value);
    Raw += Doc.Decode(O.String(1));
    const int Style = Doc.FindTextStyle(Doc.Decode(O.String(7, "STANDARD")));
    const TDxfTextStyle* St = Style >= 0 ? &Doc.TextStyles()[size_t(Style)] : nullptr;
    double Height = O.Double(40, 0);
    if (!(Height > 0) && St) Height = St->Height;
    if (!(Height > 0) || !Finite(Height)) return;
    TMTextFormat Base;
    Base.Font = St ? St->Font : QString();
    Base.Height = Height;
    Base.WidthFactor = St && St->WidthFactor > 0 ? St->WidthFactor : 1.0;
    const TMTextColumns Columns = ReadColumns(Entity);
    std::vector<size_t> Breaks;
    std::vector<TMTextParagraph> Paragraphs;
    const std::vector<TMTextLine> Parsed = ParseMText(Raw, Base, Columns.Kind ? &Breaks : nullptr, &Paragraphs);
    // Each column's part wrapped on its own, so that the column breaks keep their lines.
    std::vector<TLaidLine> Lines;
    std::vector<char> ColumnStart;   // a line that starts a column by a break
    const double RefWidth = Columns.Kind ? Columns.Width : O.Double(41, 0);
    Breaks.push_back(Parsed.size());
    for (size_t From = 0, B = 0; B < Breaks.size(); From = Breaks[B++]) {
        const std::vector<TMTextLine> Part(Parsed.begin() + std::ptrdiff_t(From), Parsed.begin() + std::ptrdiff_t(Breaks[B]));
        const std::vector<TMTextParagraph> Layout(Paragraphs.begin() + std::ptrdiff_t(From),
                                                  Paragraphs.begin() + std::ptrdiff_t(Breaks[B]));
        std::vector<TLaidLine> Wrapped = Wrap(Part, Layout, RefWidth, Height);
        for (size_t K = 0; K < Wrapped.size(); ++K) {
            ColumnStart.push_back(K == 0 && B > 0);
            Lines.push_back(std::move(Wrapped[K]));
        }
    }

    double Rotation = O.Double(50, 0) * Degree;
    if (O.Find(11)) Rotation = std::atan2(O.Double(21), O.Double(11));
    const int64_t Attach = std::clamp<int64_t>(O.Int(71, 1), 1, 9);
    const double AlignX = ((Attach - 1) % 3) * 0.5;
    const int Row = int((Attach - 1) / 3);   // 0 top, 1 middle, 2 bottom
    // Each line's baseline lies 5/3 of its tallest text below the one before; the first its tallest
    // text below the top.
    double Spacing = O.Double(44, 1.0);
    if (!(Spacing > 0) || !Finite(Spacing)) Spacing = 1.0;
    // Columns start again at the top, each one column width and gutter further right.
    std::vector<double> Baselines, Lefts;
    double Baseline = 0, Block = 0;
    size_t Column = 0;
    for (size_t L = 0; L < Lines.size(); ++L) {
        double Tallest = 0;
        for (const TAtom& A : Lines[L].Atoms) Tallest = std::max(Tallest, A.Run.Format.Height);
        if (!(Tallest > 0)) Tallest = Height;
        bool First = L == 0;
        if (!First && Columns.Kind && ColumnStart[L]) First = true;
        else if (!First && Columns.Kind == 2) {
            const double Limit = Columns.HeightOf(Column);
            const bool Last = Columns.Count > 0 && Column + 1 >= size_t(Columns.Count);
            if (Limit > 0 && !Last && -(Baseline - 5.0 / 3.0 * Tallest * Spacing) > Limit) First = true;
        }
        if (First && L > 0) ++Column;
        Baseline = First ? -Tallest : Baseline - 5.0 / 3.0 * Tallest * Spacing;
        Baselines.push_back(Baseline);
        Lefts.push_back(double(Column) * (Columns.Width + Columns.Gutter));
        Block = std::max(Block, -Baseline);
    }
    const double Shift = Row == 0 ? 0 : Row == 1 ? Block / 2 : Block;
    const TCadPoint At = Pt(O, 10);
    const double Cos = std::cos(Rotation), Sin = std::sin(Rotation);
    auto Place = [&](double X, double Y) { return TCadPoint{At.X + X * Cos - Y * Sin, At.Y + X * Sin + Y * Cos}; };
    for (size_t L = 0; L < Lines.size(); ++L) {
        const double Y = Baselines[L] + Shift;
        double X = Lefts[L] + Lines[L].Indent - AlignX * Width(Lines[L].Atoms);
        for (const TAtom& A : Lines[L].Atoms) {
            const TMTextFormat& F = A.Run.Format;
            TProps Run = P;
            Run.Style.Rgb = RunRgb(S, P, F);
            Run.Style.Dashes.clear();
            const double H = F.Height;
            if (!A.Space && !A.Tab) {
                if (!A.Run.Stacked()) {
                    DrawText(S, A.Run.Text, Run, F.Font, Place(X, Y), H, F.WidthFactor, Rotation, F.Oblique, false,
                             false, 0, 0);
                } else {
                    const double Small = H * StackSize;
                    const double TopW = Advance(A.Run.Top, F, StackSize), BottomW = Advance(A.Run.Bottom, F, StackSize);
                    if (A.Run.Kind == QLatin1Char('#')) {
                        // Diagonal: top raised, a slash, bottom on the baseline.
                        const double SlashW = Advance(QStringLiteral("/"), F);
                        DrawText(S, A.Run.Top, Run, F.Font, Place(X, Y + H - Small), Small, F.WidthFactor, Rotation,
                                 F.Oblique, false, false, 0, 0);
                        DrawText(S, QStringLiteral("/"), Run, F.Font, Place(X + TopW, Y), H, F.WidthFactor, Rotation,
                                 F.Oblique, false, false, 0, 0);
                        DrawText(S, A.Run.Bottom, Run, F.Font, Place(X + TopW + SlashW, Y), Small, F.WidthFactor,
                                 Rotation, F.Oblique, false, false, 0, 0);
                    } else {
                        // Top over bottom, centred, around the middle of the line; '/' draws the bar.
                        DrawText(S, A.Run.Top, Run, F.Font, Place(X + (A.Width - TopW) / 2, Y + 0.6 * H), Small,
                                 F.WidthFactor, Rotation, F.Oblique, false, false, 0, 0);
                        DrawText(S, A.Run.Bottom, Run, F.Font, Place(X + (A.Width - BottomW) / 2, Y - 0.3 * H), Small,
                                 F.WidthFactor, Rotation, F.Oblique, false, false, 0, 0);
                        if (A.Run.Kind == QLatin1Char('/'))
                            Line(S, {Place(X, Y + 0.5 * H), Place(X + A.Width, Y + 0.5 * H)}, false, Run);
                    }
                }
            }
            if (F.Underline) Line(S, {Place(X, Y - 0.2 * H), Place(X + A.Width, Y - 0.2 * H)}, false, Run);
            if (F.Overline) Line(S, {Place(X, Y + 1.2 * H), Place(X + A.Width, Y + 1.2 * H)}, false, Run);
            if (F.Strike) Line(S, {Place(X, Y + 0.5 * H), Place(X + A.Width, Y + 0.5 * H)}, false, Run);
            X += A.Width;
        }
    }
}

void WalkCad(const TDxfDocument& Doc, ICadSink& Sink, const TCadWalkOptions& Options)
{
    TWalker W(Sink, Options, false);
    W.Start(Doc);
}

namespace {
class TExtentsSink : public ICadSink {
public:
    TCadBox Box;
    void Polyline(std::span<const TCadPoint> Points, bool, const TCadStyle&) override
    {
        for (const TCadPoint& P : Points) Box.Add(P);
    }
    void Fill(std::span<const std::vector<TCadPoint>> Rings, const TCadStyle&) override
    {
        for (const auto& R : Rings)
            for (const TCadPoint& P : R) Box.Add(P);
    }
    void Dot(TCadPoint P, const TCadStyle&) override { Box.Add(P); }
};
} // namespace

TCadBox CadExtents(const TDxfDocument& Doc, const TCadWalkOptions& Options)
{
    TExtentsSink Sink;
    TWalker W(Sink, Options, true);
    W.Start(Doc);
    return Sink.Box;
}
