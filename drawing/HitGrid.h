#pragma once
// The hit test's cells over its kept boxes (TVectPicture::ObjectAt): a hit test reads the boxes of the
// cells near its point instead of every box of the drawing.
//
// A loose grid on levels of doubling cell size: a box goes to the first level whose cells are at least
// as large as the box, into the one cell holding its top left corner, so the box lies inside that cell
// and the one after it on each axis. One entry per box (no box is seen twice), and a box of any size
// has a level (the top one is a single cell over the whole extent). An entry carries its box's kind
// beside the index, so that a hit test can judge a box from its entry alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class THitGrid {
public:
    struct TBox {
        int32_t L, T, R, B;
    };

    // The boxes whose kind is at most InCellsUpTo (below 1 << KindBits) go into cells; the others are
    // kept apart in their order (all of them past MaxIndex boxes).
    void Build(const std::vector<TBox>& Boxes, const std::vector<uint8_t>& Kinds, uint8_t InCellsUpTo);
    void Clear();
    bool Built() const { return FBuilt; }
    // The indices of the boxes kept out of the cells, ascending.
    const std::vector<uint32_t>& Apart() const { return FApart; }

    static constexpr int KindBits = 3;
    static constexpr uint32_t MaxIndex = (uint32_t(1) << (32 - KindBits)) - 1;
    struct TEntry {
        TBox Box;
        uint32_t Tagged;  // the box's index, its kind in the top KindBits bits
        uint32_t Index() const { return Tagged & MaxIndex; }
        uint8_t Kind() const { return uint8_t(Tagged >> (32 - KindBits)); }
    };
    // Calls Visit(Entry) for every box in the cells whose larger axis distance to X, Y is at most Lim,
    // level by level, ring by ring of cells around the point, and Ring() after each ring. Lim is read
    // again before every cell and every box: Visit and Ring may lower it (a negative Lim ends the walk).
    template <class TVisit, class TRing>
    void Near(int64_t X, int64_t Y, const int64_t& Lim, TVisit&& Visit, TRing&& Ring) const;

private:
    // Cells are powers of two in side, so that finding a point's cell is a shift, not a division.
    struct TLevel {
        int Shift = 0;  // the side of a cell is 1 << Shift
        int64_t NX = 1, NY = 1;
        size_t First = 0;  // its first cell in FCells
        size_t Count = 0;  // boxes on the level
    };
    // A cell's boxes are FEntries[Start, the next cell's Start); Bounds is their union (an empty cell's
    // is inverted, so that every point is far from it).
    struct TCell {
        TBox Bounds;
        uint32_t Start;
    };
    static bool Far(const TBox& B, int64_t X, int64_t Y, int64_t Lim) {
        return B.L > X + Lim || B.R < X - Lim || B.T > Y + Lim || B.B < Y - Lim;
    }
    bool FBuilt = false;
    int64_t FMinX = 0, FMinY = 0;
    std::vector<TLevel> FLevels;   // the levels holding boxes, smallest cells first
    std::vector<TCell> FCells;     // level by level, row by row; one more at the end
    std::vector<TEntry> FEntries;  // cell by cell, each cell's boxes in ascending index
    std::vector<uint32_t> FApart;
};

template <class TVisit, class TRing>
void THitGrid::Near(int64_t X, int64_t Y, const int64_t& Lim, TVisit&& Visit, TRing&& Ring) const {
    const TCell* const Cells = FCells.data();
    const TEntry* const Entries = FEntries.data();
    for (const TLevel& V : FLevels) {
        if (Lim < 0) break;
        const int S = V.Shift;
        // Inlined: most cells are judged far from their bounds alone, and a call each was a sixth of a
        // hit test on a drawing of 1,000 objects.
        auto Cell = [&](int64_t IX, int64_t IY) __attribute__((always_inline)) {
            const TCell* C = Cells + V.First + size_t(IY * V.NX + IX);
            if (Lim < 0 || Far(C->Bounds, X, Y, Lim)) return;
            // The near boxes picked without a branch per box (most are far, at random), a chunk at a
            // time; each is tested again with Lim as it stands when its turn comes (Visit may lower it).
            uint32_t Pass[32];
            for (uint32_t E = C->Start, End = C[1].Start; E < End;) {
                const uint32_t Stop = std::min<uint32_t>(End, E + 32);
                const int64_t XL = X - Lim, XH = X + Lim, YL = Y - Lim, YH = Y + Lim;
                uint32_t K = 0;
                for (; E < Stop; ++E) {
                    const TBox& B = Entries[E].Box;
                    Pass[K] = E;
                    K += uint32_t(((B.L > XH) | (B.R < XL) | (B.T > YH) | (B.B < YL)) ^ 1);
                }
                for (uint32_t I = 0; I < K; ++I)
                    if (!Far(Entries[Pass[I]].Box, X, Y, Lim)) Visit(Entries[Pass[I]]);
            }
        };
        // The cells a box reaching within Lim of the point can lie in: a box lies in its cell and
        // reaches into the next one on each axis only. A tolerance of a few cells at most (what a
        // hit test under the mouse asks) reads those cells at once; a wider one goes ring by ring, so
        // that the rings stop where the best distance found so far ends. (An arithmetic shift right
        // is the floor of the division.)
        const int64_t AX = std::max<int64_t>(((X - Lim - FMinX) >> S) - 1, 0);
        const int64_t BX = std::min<int64_t>((X + Lim - FMinX) >> S, V.NX - 1);
        const int64_t AY = std::max<int64_t>(((Y - Lim - FMinY) >> S) - 1, 0);
        const int64_t BY = std::min<int64_t>((Y + Lim - FMinY) >> S, V.NY - 1);
        if (AX > BX || AY > BY) continue;
        if ((BX - AX + 1) * (BY - AY + 1) <= 16) {
            for (int64_t IY = AY; IY <= BY; ++IY)
                for (int64_t IX = AX; IX <= BX; ++IX) Cell(IX, IY);
            Ring();
            continue;
        }
        const int64_t Size = int64_t(1) << S;
        const int64_t CX = X < FMinX ? 0 : std::min((X - FMinX) >> S, V.NX - 1);
        const int64_t CY = Y < FMinY ? 0 : std::min((Y - FMinY) >> S, V.NY - 1);
        // Ring R: the cells R apart from the point's cell on the larger axis. A box in a cell reaches
        // into the next one only, so a ring R >= 2 away lies at least (R - 2) cells and a unit off.
        for (int64_t R = 0;; ++R) {
            if (Lim < 0 || (R >= 2 && (R - 2) * Size + 1 > Lim)) break;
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
