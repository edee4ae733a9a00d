#include "drawing/HitGrid.h"

#include <cmath>
#include <limits>

void THitGrid::Clear() {
    FBuilt = false;
    FLevels.clear();
    FCells.clear();
    FEntries.clear();
    FApart.clear();
}

void THitGrid::Build(const std::vector<TBox>& Boxes, const std::vector<uint8_t>& Kinds, uint8_t InCellsUpTo) {
    Clear();
    int64_t MinX = std::numeric_limits<int64_t>::max(), MinY = MinX, MaxX = std::numeric_limits<int64_t>::min(),
            MaxY = MaxX;
    size_t InGrid = 0;
    // An index past the entry's bits (half a billion boxes) keeps every box apart.
    const size_t N = Boxes.size() > MaxIndex ? 0 : Boxes.size();
    for (size_t I = N; I < Boxes.size(); ++I) FApart.push_back(uint32_t(I));
    for (size_t I = 0; I < N; ++I) {
        if (Kinds[I] > InCellsUpTo) {
            FApart.push_back(uint32_t(I));
            continue;
        }
        const TBox& B = Boxes[I];
        MinX = std::min<int64_t>(MinX, B.L), MaxX = std::max<int64_t>(MaxX, B.R);
        MinY = std::min<int64_t>(MinY, B.T), MaxY = std::max<int64_t>(MaxY, B.B);
        ++InGrid;
    }
    FBuilt = true;
    if (InGrid == 0) return;
    FMinX = MinX, FMinY = MinY;
    const int64_t W = MaxX - MinX + 1, H = MaxY - MinY + 1;
    // About one cell of the lowest level per box (the side the power of two nearest to it); the levels
    // above have a quarter of the cells each.
    const double Side = std::max(1.0, std::sqrt(double(W) * double(H) / double(InGrid)));
    int Shift = std::max(0, int(std::lround(std::log2(Side))));
    // A long thin extent would get far more cells than boxes at that size.
    auto CellsAt = [&](int S) { return double(((W - 1) >> S) + 1) * double(((H - 1) >> S) + 1); };
    while (CellsAt(Shift) > 2.0 * double(InGrid) + 4) ++Shift;
    size_t Cells = 0;
    for (;; ++Shift) {
        TLevel V;
        V.Shift = Shift;
        V.NX = ((W - 1) >> Shift) + 1;
        V.NY = ((H - 1) >> Shift) + 1;
        V.First = Cells;
        Cells += size_t(V.NX * V.NY);
        FLevels.push_back(V);
        if ((int64_t(1) << Shift) >= W && (int64_t(1) << Shift) >= H) break;
    }
    // Each box's cell, counted; then the cells' starts; then the entries in index order.
    std::vector<uint32_t> CellOf(N, 0);
    FCells.assign(Cells + 1, TCell{TBox{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, 0});
    for (size_t I = 0; I < N; ++I) {
        if (Kinds[I] > InCellsUpTo) continue;
        const TBox& B = Boxes[I];
        const int64_t Extent = std::max(int64_t(B.R) - B.L, int64_t(B.B) - B.T) + 1;
        size_t K = 0;
        while ((int64_t(1) << FLevels[K].Shift) < Extent) ++K;
        TLevel& V = FLevels[K];
        const int64_t IX = (B.L - MinX) >> V.Shift, IY = (B.T - MinY) >> V.Shift;
        CellOf[I] = uint32_t(V.First + size_t(IY * V.NX + IX));
        ++FCells[CellOf[I] + 1].Start;
        ++V.Count;
    }
    for (size_t C = 0; C < Cells; ++C) FCells[C + 1].Start += FCells[C].Start;
    FEntries.resize(InGrid);
    std::vector<uint32_t> Fill(Cells);
    for (size_t C = 0; C < Cells; ++C) Fill[C] = FCells[C].Start;
    for (size_t I = 0; I < N; ++I) {
        if (Kinds[I] > InCellsUpTo) continue;
        const TBox& B = Boxes[I];
        const uint32_t C = CellOf[I];
        FEntries[Fill[C]++] = TEntry{B, uint32_t(I) | uint32_t(Kinds[I]) << (32 - KindBits)};
        TBox& U = FCells[C].Bounds;
        U.L = std::min(U.L, B.L), U.T = std::min(U.T, B.T);
        U.R = std::max(U.R, B.R), U.B = std::max(U.B, B.B);
    }
    // A hit test walks only the levels holding boxes.
    FLevels.erase(std::remove_if(FLevels.begin(), FLevels.end(), [](const TLevel& V) { return V.Count == 0; }), FLevels.end());
}
