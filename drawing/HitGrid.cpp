#include "drawing/HitGrid.h"

#include <cmath>
#include <limits>

void THitGrid::Clear() {
    FBuilt = false;
    FLevels.clear();
    FStart.clear();
    FBounds.clear();
    FEntries.clear();
    FApart.clear();
}

void THitGrid::Build(const std::vector<TBox>& Boxes, const std::vector<uint8_t>& Kinds, uint8_t InCellsUpTo) {
    Clear();
    const size_t N = Boxes.size();
    int64_t MinX = std::numeric_limits<int64_t>::max(), MinY = MinX, MaxX = std::numeric_limits<int64_t>::min(),
            MaxY = MaxX;
    size_t InGrid = 0;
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
    // About one cell of the lowest level per box; the levels above have a quarter of the cells each.
    int64_t Size = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(double(W) * double(H) / double(InGrid)))));
    // A long thin extent would get far more cells than boxes at that size.
    while (double((W - 1) / Size + 1) * double((H - 1) / Size + 1) > 2.0 * double(InGrid) + 4) Size += Size / 4 + 1;
    size_t Cells = 0;
    for (;; Size *= 2) {
        TLevel V;
        V.Size = Size;
        V.NX = (W - 1) / Size + 1;
        V.NY = (H - 1) / Size + 1;
        V.First = Cells;
        Cells += size_t(V.NX * V.NY);
        FLevels.push_back(V);
        if (Size >= W && Size >= H) break;
    }
    // Each box's cell, counted; then the cells' starts; then the entries in index order.
    std::vector<uint32_t> CellOf(N, 0);
    FStart.assign(Cells + 1, 0);
    for (size_t I = 0; I < N; ++I) {
        if (Kinds[I] > InCellsUpTo) continue;
        const TBox& B = Boxes[I];
        const int64_t Extent = std::max(int64_t(B.R) - B.L, int64_t(B.B) - B.T) + 1;
        size_t K = 0;
        while (FLevels[K].Size < Extent) ++K;
        TLevel& V = FLevels[K];
        const int64_t IX = (B.L - MinX) / V.Size, IY = (B.T - MinY) / V.Size;
        CellOf[I] = uint32_t(V.First + size_t(IY * V.NX + IX));
        ++FStart[CellOf[I] + 1];
        ++V.Count;
    }
    for (size_t C = 0; C < Cells; ++C) FStart[C + 1] += FStart[C];
    FEntries.resize(InGrid);
    FBounds.assign(Cells, TBox{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    std::vector<uint32_t> Fill(FStart.begin(), FStart.end() - 1);
    for (size_t I = 0; I < N; ++I) {
        if (Kinds[I] > InCellsUpTo) continue;
        const TBox& B = Boxes[I];
        const uint32_t C = CellOf[I];
        FEntries[Fill[C]++] = TEntry{B, uint32_t(I)};
        TBox& U = FBounds[C];
        U.L = std::min(U.L, B.L), U.T = std::min(U.T, B.T);
        U.R = std::max(U.R, B.R), U.B = std::max(U.B, B.B);
    }
}
