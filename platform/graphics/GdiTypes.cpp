/*
 * Rectangle arithmetic and rounded integer scaling for the drawing layer. The pointer versions
 * answer FALSE to a null argument, except that a null rectangle counts as empty, and the reference
 * versions forward to them. A result is complete before it is stored, so the destination may also
 * be one of the sources.
 */
#include "GdiTypes.h"

#include <algorithm>
#include <cstdlib>

BOOL SetRect(TRect* R, int L, int T, int Rt, int B) {
    if (!R) return FALSE;
    *R = TRect(L, T, Rt, B);
    return TRUE;
}

BOOL SetRectEmpty(TRect* R) {
    if (!R) return FALSE;
    *R = TRect();
    return TRUE;
}

BOOL CopyRect(TRect* Dst, const TRect* Src) {
    if (!Dst || !Src) return FALSE;
    *Dst = *Src;
    return TRUE;
}

BOOL IsRectEmpty(const TRect* R) { return !R || R->Right <= R->Left || R->Bottom <= R->Top; }
bool IsRectEmpty(const TRect& R) { return IsRectEmpty(&R); }

BOOL EqualRect(const TRect* A, const TRect* B) { return A && B && *A == *B; }

BOOL PtInRect(const TRect* R, TPoint P) {
    return R && P.X >= R->Left && P.X < R->Right && P.Y >= R->Top && P.Y < R->Bottom;
}
bool PtInRect(const TRect& R, const TPoint& P) { return PtInRect(&R, P); }

BOOL OffsetRect(TRect* R, int DX, int DY) {
    if (!R) return FALSE;
    R->Left += DX; R->Right += DX; R->Top += DY; R->Bottom += DY;
    return TRUE;
}

BOOL InflateRect(TRect* R, int DX, int DY) {
    if (!R) return FALSE;
    R->Left -= DX; R->Right += DX; R->Top -= DY; R->Bottom += DY;
    return TRUE;
}

BOOL IntersectRect(TRect* Dst, const TRect* A, const TRect* B) {
    if (!Dst || !A || !B) return FALSE;
    TRect R(std::max(A->Left, B->Left), std::max(A->Top, B->Top), std::min(A->Right, B->Right),
            std::min(A->Bottom, B->Bottom));
    if (R.Left >= R.Right || R.Top >= R.Bottom) {
        *Dst = TRect();
        return FALSE;
    }
    *Dst = R;
    return TRUE;
}
bool IntersectRect(TRect& Dst, const TRect& A, const TRect& B) { return IntersectRect(&Dst, &A, &B); }

// An empty rectangle adds nothing, whatever its coordinates: (5, 5, 5, 9) joined with (10, 10, 20,
// 20) gives (10, 10, 20, 20), not a box stretched to 5.
BOOL UnionRect(TRect* Dst, const TRect* A, const TRect* B) {
    if (!Dst || !A || !B) return FALSE;
    bool EA = IsRectEmpty(A), EB = IsRectEmpty(B);
    if (EA && EB) { *Dst = TRect(); return FALSE; }
    if (EA) { *Dst = *B; return TRUE; }
    if (EB) { *Dst = *A; return TRUE; }
    *Dst = TRect(std::min(A->Left, B->Left), std::min(A->Top, B->Top), std::max(A->Right, B->Right),
                 std::max(A->Bottom, B->Bottom));
    return TRUE;
}

BOOL SubtractRect(TRect* Dst, const TRect* A, const TRect* B) {
    if (!Dst || !A || !B) return FALSE;
    TRect R = *A;
    TRect I;
    // With A = (0, 0, 10, 10) and B = (6, 0, 20, 10) the overlap has A's full height and touches
    // its right side, so Right becomes 6. An overlap covering all of A moves Left up to Right,
    // which leaves it empty.
    if (IntersectRect(&I, A, B)) {
        // Only a full band on one side can be taken away.
        if (I.Top == R.Top && I.Bottom == R.Bottom) {
            if (I.Left == R.Left) R.Left = I.Right;
            else if (I.Right == R.Right) R.Right = I.Left;
        } else if (I.Left == R.Left && I.Right == R.Right) {
            if (I.Top == R.Top) R.Top = I.Bottom;
            else if (I.Bottom == R.Bottom) R.Bottom = I.Top;
        }
    }
    *Dst = R;
    return !IsRectEmpty(Dst);
}

// Works on 64-bit magnitudes and adds half the divisor before dividing: MulDiv(-7, 1, 2) gives (7
// + 1) / 2 = 4, negated to -4. A result outside 32 bits also gives -1.
int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
    if (C == 0) return -1;
    int64_t P = int64_t(A) * int64_t(B);
    bool Neg = (P < 0) != (C < 0);
    uint64_t N = uint64_t(P < 0 ? -P : P), D = uint64_t(C < 0 ? -int64_t(C) : int64_t(C));
    uint64_t Q = (N + D / 2) / D;
    int64_t R = Neg ? -int64_t(Q) : int64_t(Q);
    if (R > INT32_MAX || R < INT32_MIN) return -1;
    return int32_t(R);
}
