/*
 * Computes dock positions from plain numbers, without touching a window. Row geometry splits the
 * depth axis into bands: Band gives the pieces, RowAt searches them for a point, and RowCenter
 * picks a point that RowAt can map back to a row. ArrangeDockRow works along the other axis: it
 * sets starts and lengths first, then derives the depth shared by the row.
 */
#include "BarDockLayout.h"

#include <algorithm>

int TDockRowsGeometry::RowsSize() const {
    int T = 0;
    for (int S : RowSizes) T += S;
    return T;
}

std::pair<int, int> TDockRowsGeometry::RowRect(int N) const {
    const int Count = int(RowSizes.size());
    if (N < 0 || N >= Count) return {0, 0};
    int Start = 0;
    if (FromFarEdge) {
        Start = Extent;
        // The last row ends at Extent. With sizes 20 and 30 and an Extent of 100, row 0 starts at
        // 50 and row 1 at 70.
        for (int I = N; I < Count; ++I) Start -= RowSizes[size_t(I)];
    } else {
        for (int I = 0; I < N; ++I) Start += RowSizes[size_t(I)];
    }
    return {Start, Start + RowSizes[size_t(N)]};
}

std::pair<int, int> TDockRowsGeometry::Band(int B, int Part) const {
    const int Count = int(RowSizes.size());
    const int T = RowsSize();
    std::pair<int, int> R;
    if (B < 0) R = Leading ? std::pair{-DockZoneMargin, 0} : std::pair{Extent - T - DockZoneMargin, Extent - T};
    else if (B >= Count) R = Leading ? std::pair{T, T + DockZoneMargin} : std::pair{Extent, Extent + DockZoneMargin};
    else R = RowRect(B);
    // The strip lies 9 pixels from the band's start on a leading dock and 9 from its end
    // otherwise. A leading row at [0, 26) splits into [0, 9), [9, 14) and [14, 26).
    const int S = Leading ? R.first + DockNewRowOffset : R.second - DockNewRowOffset - DockNewRowStrip;
    switch (Part) {
    case 0: return {R.first, S};
    case 1: return {S, S + DockNewRowStrip};
    default: return {S + DockNewRowStrip, R.second};
    }
}

int TDockRowsGeometry::RowAt(int A, bool& NewRow) const {
    const int Count = int(RowSizes.size());
    NewRow = true;
    if (Count == 0) return 0;
    int Row = -1;
    bool Found = false;
    for (int B = -1; B < Count && !Found; ++B)
        for (int Part = 0; Part < 3; ++Part) {
            const auto [From, To] = Band(B, Part);
            if (A < From || A >= To) continue;
            // Part 0 joins row B, the strip makes a new row before B + 1, and part 2 joins B + 1.
            // With two leading rows of 26, depth 5 gives row 0, 10 a new row 1, and 20 the
            // existing row 1.
            Row = Part == 0 ? B : B + 1;
            NewRow = Part == 1;
            Found = true;
            break;
        }
    // Points outside the searched bands, or in the outermost part before the first row, make a new
    // row at the nearer end.
    if (!Found || Row < 0) {
        NewRow = true;
        return A < RowsSize() ? 0 : Count;
    }
    if (Row >= Count) NewRow = true;
    return Row;
}

int TDockRowsGeometry::RowCenter(int Row, bool OneOnRow) const {
    if (Row >= int(RowSizes.size())) OneOnRow = false;
    if (OneOnRow) {
        const auto Strip = Band(Row - 1, 1);
        return (Strip.first + Strip.second) / 2;
    }
    int A = Band(Row - 1, 2).first;
    const auto [B, C] = Band(Row, 0);
    // Trims the zone to be even around the row's start. For row 1 of two leading rows of 26, A
    // goes from 14 to 17, C is 35, and the result is 26.
    if (C - B < B - A) A = B - (C - B);
    return (A + C) / 2;
}

int DockColAt(const std::vector<int>& ColStarts, int Along) {
    // For starts {0, 50, 120}, Along 50 gives 1 and 51 gives 2; past 120 the answer is 3, after
    // the last bar.
    for (size_t I = 0; I < ColStarts.size(); ++I)
        if (ColStarts[I] >= Along) return int(I);
    return int(ColStarts.size());
}

int ArrangeDockRow(std::vector<TDockRowWindow>& Row, int E) {
    if (Row.empty()) return 0;
    const int N = int(Row.size());
    std::vector<bool> FullDepth(size_t(N), false);
    int S = 0;
    for (TDockRowWindow& W : Row) {
        W.ItemsHidden = false;
        S += W.MaxLen;
    }
    auto SumBefore = [&](int I, bool Max) {
        int Sum = 0;
        for (int K = 0; K < I; ++K) Sum += Max ? Row[size_t(K)].MaxLen : Row[size_t(K)].MinLen;
        return Sum;
    };
    if (Row[0].WholeRow) {
        TDockRowWindow& W = Row[0];
        W.Start = 0;
        W.Len = std::max(E, W.MinLen);
        W.ItemsHidden = !W.MultiLine && W.Len < W.MaxLen;
    } else if (E < S) {
        // R is the right limit still free; bars are placed from the last to the first.
        int R = E;
        for (int I = N - 1; I >= 0; --I) {
            TDockRowWindow& W = Row[size_t(I)];
            const int MinBefore = SumBefore(I, false), MaxBefore = SumBefore(I, true);
            // Keeps the place between the shortest and the longest total length of the bars before
            // it.
            int P = std::min(std::max(W.Pos, MinBefore), MaxBefore);
            // A bar right after the moved one follows it when the moved one made room.
            if (I > 0 && Row[size_t(I - 1)].Moved) {
                const TDockRowWindow& Mv = Row[size_t(I - 1)];
                const int Q = std::max(Mv.Pos, MinBefore - Mv.MinLen);
                // Also overwrites the stored Pos, so the caller sees the bar's new place.
                if (Q + Mv.MaxLen < P) P = W.Pos = Q + Mv.MaxLen;
            }
            if (R - P < W.MaxLen) {
                W.ItemsHidden = !(W.MultiLine || W.MinLen == W.MaxLen);
                // With E = 200 and two bars of 50 to 150 stored at 0 and 100, the second gets 200
                // - 100 = 100, and so does the first.
                W.Len = std::max(W.MinLen, R - P);
            } else {
                W.Len = W.MaxLen;
                FullDepth[size_t(I)] = !W.MultiLine;
            }
            if (I == 0) W.Len = std::max(W.Len, R);
            W.Start = std::min(std::max(R - W.Len, MinBefore), MaxBefore);
            R -= W.Len;
        }
    } else {
        int R = E;
        for (int I = N - 1; I >= 0; --I) {
            TDockRowWindow& W = Row[size_t(I)];
            W.Len = W.MaxLen;
            FullDepth[size_t(I)] = !W.MultiLine;
            // A bar reaching past the limit is pushed left; the next line still leaves room for
            // the full lengths before it.
            W.Start = W.Pos + W.Len > R ? R - W.Len : W.Pos;
            W.Start = std::max(W.Start, SumBefore(I, true));
            R = W.Start;
        }
    }
    for (int I = 0; I < N; ++I) {
        TDockRowWindow& W = Row[size_t(I)];
        if (!W.UseRestSpace) continue;
        // Runs left to right, so an earlier bar that was widened already counts.
        const int From = I == 0 ? 0 : Row[size_t(I - 1)].Start + Row[size_t(I - 1)].Len;
        const int To = I == N - 1 ? E : Row[size_t(I + 1)].Start;
        W.Start = From;
        W.Len = std::max(To - From, W.MinLen);
    }
    int Depth = 0;
    for (int I = 0; I < N; ++I) {
        TDockRowWindow& W = Row[size_t(I)];
        if (W.ItemsHidden && I == N - 1) W.Len = std::max(E - W.Start, W.MinLen);
        // A single-line bar at full length uses its known depth; DepthFor is asked for the others,
        // if it is set.
        const int D = FullDepth[size_t(I)] ? W.FullDepth : (W.DepthFor ? W.DepthFor(W.Len, W.ItemsHidden) : W.FullDepth);
        Depth = std::max(Depth, D);
    }
    for (TDockRowWindow& W : Row) W.Depth = Depth;
    return Depth;
}
