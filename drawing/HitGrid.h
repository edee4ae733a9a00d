#pragma once
// The hit test's cells over its kept boxes (TVectPicture::ObjectAt): a hit test reads the boxes of the
// cells near its point instead of every box of the drawing.
//
// A loose grid on levels of doubling cell size: a box goes to the first level whose cells are at least
// as large as the box, into the one cell holding its top left corner, so the box lies inside that cell
// and the one after it on each axis. One entry per box (no box is seen twice), and a box of any size
// has a level (the top one is a single cell over the whole extent).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class THitGrid {
public:
    struct TBox {
        int32_t L, T, R, B;
    };

    // The boxes whose kind is at most InCellsUpTo go into cells; the others are kept apart in their order.
    void Build(const std::vector<TBox>& Boxes, const std::vector<uint8_t>& Kinds, uint8_t InCellsUpTo);
    void Clear();
    bool Built() const { return FBuilt; }
    // The indices of the boxes kept out of the cells, ascending.
    const std::vector<uint32_t>& Apart() const { return FApart; }

    struct TEntry {
        TBox Box;
        uint32_t Index;
    };
    // Calls Visit(Entry) for every box in the cells whose larger axis distance to X, Y is at most Lim,
    // level by level, ring by ring of cells around the point, and Ring() after each ring. Lim is read
    // again before every cell and every box: Visit and Ring may lower it (a negative Lim ends the walk).
    template <class TVisit, class TRing>
    void Near(int64_t X, int64_t Y, const int64_t& Lim, TVisit&& Visit, TRing&& Ring) const;

private:
    struct TLevel {
        int64_t Size = 1;  // the side of a cell
        int64_t NX = 1, NY = 1;
        size_t First = 0;  // its first cell in FStart and FBounds
        size_t Count = 0;  // boxes on the level
    };
    static int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }
    static bool Far(const TBox& B, int64_t X, int64_t Y, int64_t Lim) {
        return B.L > X + Lim || B.R < X - Lim || B.T > Y + Lim || B.B < Y - Lim;
    }
    bool FBuilt = false;
    int64_t FMinX = 0, FMinY = 0;
    std::vector<TLevel> FLevels;
    std::vector<uint32_t> FStart;  // per cell, its first entry; one more at the end
    std::vector<TBox> FBounds;     // per cell, the union of its boxes
    std::vector<TEntry> FEntries;  // cell by cell, each cell's boxes in ascending index
    std::vector<uint32_t> FApart;
};

template <class TVisit, class TRing>
void THitGrid::Near(int64_t X, int64_t Y, const int64_t& Lim, TVisit&& Visit, TRing&& Ring) const {
    for (const TLevel& V : FLevels) {
        if (V.Count == 0) continue;
        const int64_t CX = X < FMinX ? 0 : std::min((X - FMinX) / V.Size, V.NX - 1);
        const int64_t CY = Y < FMinY ? 0 : std::min((Y - FMinY) / V.Size, V.NY - 1);
        auto Cell = [&](int64_t IX, int64_t IY) {
            const size_t C = V.First + size_t(IY * V.NX + IX);
            const uint32_t End = FStart[C + 1];
            if (FStart[C] == End || Lim < 0 || Far(FBounds[C], X, Y, Lim)) return;
            for (uint32_t E = FStart[C]; E < End; ++E)
                if (!Far(FEntries[E].Box, X, Y, Lim)) Visit(FEntries[E]);
        };
        if (Lim < 0) break;
        // The cells a box reaching within Lim of the point can lie in: a box lies in its cell and
        // reaches into the next one on each axis only. A tolerance of a few cells at most (what a
        // hit test under the mouse asks) reads those cells at once; a wider one goes ring by ring, so
        // that the rings stop where the best distance found so far ends.
        const int64_t AX = std::max<int64_t>(FloorDiv(X - Lim - FMinX, V.Size) - 1, 0);
        const int64_t BX = std::min<int64_t>(FloorDiv(X + Lim - FMinX, V.Size), V.NX - 1);
        const int64_t AY = std::max<int64_t>(FloorDiv(Y - Lim - FMinY, V.Size) - 1, 0);
        const int64_t BY = std::min<int64_t>(FloorDiv(Y + Lim - FMinY, V.Size), V.NY - 1);
        if (AX > BX || AY > BY) continue;
        if ((BX - AX + 1) * (BY - AY + 1) <= 16) {
            for (int64_t IY = AY; IY <= BY; ++IY)
                for (int64_t IX = AX; IX <= BX; ++IX) Cell(IX, IY);
            Ring();
            continue;
        }
        // Ring R: the cells R apart from the point's cell on the larger axis. A box in a cell reaches
        // into the next one only, so a ring R >= 2 away lies at least (R - 2) cells and a unit off.
        for (int64_t R = 0;; ++R) {
            if (Lim < 0 || (R >= 2 && (R - 2) * V.Size + 1 > Lim)) break;
            const int64_t X0 = CX - R, X1 = CX + R, Y0 = CY - R, Y1 = CY + R;
            if (X0 < 0 && Y0 < 0 && X1 >= V.NX && Y1 >= V.NY) break;
            if (R == 0) {
                Cell(CX, CY);
            } else {
                for (int64_t IX = std::max<int64_t>(X0, 0); IX <= std::min(X1, V.NX - 1); ++IX) {
                    if (Y0 >= 0) Cell(IX, Y0);
                    if (Y1 < V.NY) Cell(IX, Y1);
                }
                for (int64_t IY = std::max<int64_t>(Y0 + 1, 0); IY <= std::min(Y1 - 1, V.NY - 1); ++IY) {
                    if (X0 >= 0) Cell(X0, IY);
                    if (X1 < V.NX) Cell(X1, IY);
                }
            }
            Ring();
        }
    }
}
