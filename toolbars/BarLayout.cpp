#include "BarLayout.h"

#include <algorithm>

namespace {
// Centres the items [First, End) across a row of extent RowExt. Columns of a vertical window grow
// leftwards, so there the move goes the other way.
void CentreRow(const TBarLayoutFrame& F, std::vector<TBarLayoutItem>& Items, size_t First, size_t End, int RowExt) {
    for (size_t I = First; I < End; ++I) {
        TBarLayoutItem& It = Items[I];
        if (F.Vertical) OffsetRect(&It.Rect, (It.Rect.Width() - RowExt) / 2, 0);
        else OffsetRect(&It.Rect, 0, (RowExt - It.Rect.Height()) / 2);
        It.RowExtent = RowExt;
    }
}

int Along(const TBarLayoutFrame& F, TPoint P) { return F.Vertical ? P.Y : P.X; }
}  // namespace

// One row: items that do not fit are left without a rectangle. Several rows: an item that does not fit,
// or whose NewLine flag is set, starts the next row; a group separator at a row start becomes a gap
// between the rows. Only a single row honours alignments; an aligned item takes the rest of the row.
TBarLayoutResult CalcItemRects(const TBarLayoutFrame& F, std::vector<TBarLayoutItem>& Items) {
    TBarLayoutResult Result;
    for (TBarLayoutItem& It : Items) {
        It.Rect = TRect();
        It.RowExtent = 0;
        It.LastInRow = false;
    }
    const bool Multi = F.MultiLine;
    int Avail, RowExt;
    if (Multi) {
        Avail = F.Vertical ? F.ClientHeight : F.ClientWidth;
        if (F.Docked && F.HasMark) Avail -= BarMarkSize;
        RowExt = 0;
    } else {
        Avail = (F.Vertical ? F.ClientHeight : F.ClientWidth) - (F.HasMark ? BarMarkSize : 0) - F.SysButtonsAlong;
        RowExt = F.Vertical ? F.ClientWidth : F.ClientHeight;
    }
    int Pos = 0, RowOff = 0;
    size_t RowStart = 0;
    int Last = -1;
    for (size_t I = 0; I < Items.size(); ++I) {
        TBarLayoutItem& It = Items[I];
        const int Len = It.Len, Cross = It.Cross;
        int Sep = It.BeginGroup && Pos > 0 ? F.SeparatorSize : 0;
        const bool NoFit = (Pos > 0 && Pos + Sep + Len > Avail) || (Multi && It.NewLine && I > RowStart);
        if (NoFit && !Multi) break;
        if (NoFit) {
            Items[I - 1].LastInRow = true;
            CentreRow(F, Items, RowStart, I, RowExt);
            RowOff += RowExt + Sep;
            Pos = Sep = RowExt = 0;
            RowStart = I;
        }
        TRect R;
        if (Multi && F.Vertical) R = Bounds(F.ClientWidth - RowOff - Cross, Pos + Sep, Cross, Len);
        else if (Multi) R = Bounds(Pos + Sep, RowOff, Len, Cross);
        else if (F.Vertical) R = Bounds((RowExt - Cross) / 2, Pos + Sep, Cross, Len);
        else R = Bounds(Pos + Sep, (RowExt - Cross) / 2, Len, Cross);
        const TBarItemAlign Align = Multi ? iaLeft : It.Align;
        if (Align != iaLeft) {
            int& Start = F.Vertical ? R.Top : R.Left;
            int& End = F.Vertical ? R.Bottom : R.Right;
            int Shift = 0;
            if (Align == iaCenter) Shift = (Avail - End) / 2;
            else if (Align == iaRight) Shift = Avail - End;
            Start += Shift;
            End += Shift;
            if (Align == iaClient) End = std::max(Avail, Start + It.MinLen);
        }
        It.Rect = R;
        It.RowExtent = RowExt;
        if (Align != iaLeft) {
            Pos = Avail;
            if (I + 1 != Items.size()) Result.ItemsHidden = true;
        } else {
            Pos += Sep + Len;
        }
        RowExt = std::max(RowExt, Cross);
        Last = int(I);
    }
    if (Last >= 0) {
        Items[size_t(Last)].LastInRow = true;
        if (Multi) CentreRow(F, Items, RowStart, size_t(Last) + 1, RowExt);
    }
    Result.Last = Last;
    return Result;
}

// A group that does not fit moves to the next row as a whole: the walk goes back to where the group
// began and breaks there. A row broken inside a group (no group began in it) makes the next group start
// a row of its own.
TPoint WrapItems(const TBarLayoutFrame& F, std::vector<TBarLayoutItem>& Items, int Length, TPoint Size) {
    int L = std::max(Length, Along(F, Size));
    if (F.Docked && F.HasMark) L -= BarMarkSize;
    int Pos = 0, RowExt = 0, Total = 0, MaxLen = 0;
    int GroupIndex = -1, GroupPos = 0, GroupRowExt = 0;
    bool Retry = false, Unbroken = true;
    for (size_t I = 0; I < Items.size();) {
        TBarLayoutItem& It = Items[I];
        const int Sep = It.BeginGroup && Pos > 0 ? F.SeparatorSize : 0;
        if (Sep > 0) {
            GroupIndex = int(I);
            GroupPos = Pos;
            GroupRowExt = RowExt;
        }
        const bool Break = (Pos > 0 && Pos + Sep + It.Len > L) || Retry || (Sep > 0 && !Unbroken);
        if (Break) {
            It.NewLine = true;
            Unbroken = true;
            if (GroupIndex < 0) {
                Unbroken = false;
            } else if (Retry) {
                GroupIndex = -1;
                Retry = false;
            } else {
                I = size_t(GroupIndex);
                Pos = GroupPos;
                RowExt = GroupRowExt;
                Retry = true;
                continue;
            }
            Total += RowExt + Sep;
            MaxLen = std::max(MaxLen, Pos);
            Pos = It.Len;
            RowExt = 0;
        } else {
            It.NewLine = false;
            Pos += Sep + It.Len;
        }
        RowExt = std::max(RowExt, It.Cross);
        ++I;
    }
    int Across = F.Vertical ? Size.X : Size.Y;
    if (!Items.empty()) {
        Across = Total + RowExt;
        if (F.SysButtonsAlong > 0) {
            if (Pos + F.SysButtonsAlong <= L) Pos += F.SysButtonsAlong;
            else Across += F.SysButtonsAcross;
        }
    }
    MaxLen = std::max(MaxLen, Pos);
    const int AlongSize = std::max(Along(F, Size), MaxLen);
    return F.Vertical ? TPoint(Across, AlongSize) : TPoint(AlongSize, Across);
}

int MaxRowLength(const TBarLayoutFrame& F, const std::vector<TBarLayoutItem>& Items) {
    int Sum = F.SysButtonsAlong + (F.Docked && F.HasMark ? BarMarkSize : 0);
    for (const TBarLayoutItem& It : Items) Sum += It.Len + (It.BeginGroup ? F.SeparatorSize : 0);
    return Sum;
}
