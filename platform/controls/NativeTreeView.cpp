// The tree-view window class: items with text, images and data in a hierarchy, expanded and collapsed,
// one selected; lines and buttons; the mouse and the keys; TVM_* messages and TVN_* notifications.
#include "platform/controls/NativeSupport.h"

#include "platform/core/Collation.h"
#include "platform/graphics/ImgList.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <cstring>

// Implements the tree-view window: TreeProc turns window messages and TVM_* requests into changes
// of a TTreeData, kept per window in Table(). Items hang below a hidden Root, and Rows() flattens
// the expanded part into the list of rows on which scrolling, painting, hit testing and the keys
// work. Expand, Select and DeleteItem tell the owner as they go; the owner may destroy the window
// in answer, which is what the tests of Dead after a notification are for. The TUse in TreeProc
// keeps the TTreeData itself alive until the outermost call returns.
struct TTreeItemData {
    TTreeItemData* Parent = nullptr;
    // Borrowed pointers in display order; the items are owned by TTreeData::Store.
    std::vector<TTreeItemData*> Children;
    QString Text;
    int Image = 0, SelectedImage = 0;
    // TVIS_* bits. TVIS_SELECTED mirrors TTreeData::Selected, so the two have to change together.
    UINT State = 0;
    LPARAM Param = 0;
    int ChildrenFlag = 0;  // cChildren: 1 shows a button without children
};

namespace {
using namespace Native;

// An item with this image index has no fixed image: ImageOf asks the owner each time it is needed.
constexpr int I_IMAGECALLBACK = -1;
constexpr int I_CHILDRENCALLBACK = -1;

struct TTreeData : TBaseData {
    // Parent of the top-level items. It is not in Store or Live, so it is neither counted nor
    // accepted as a handle, and walks up the Parent chain stop at it.
    TTreeItemData Root;
    // Owns each inserted item; its size is the answer to TVM_GETCOUNT.
    std::vector<std::unique_ptr<TTreeItemData>> Store;
    // The addresses of the items in Store, for checking handles. Insert and DeleteItem keep the
    // two in step.
    std::unordered_set<const TTreeItemData*> Live;
    TTreeItemData* Selected = nullptr;
    // The item under the mouse, followed only with TVS_TRACKSELECT.
    TTreeItemData* Hot = nullptr;
    TTreeItemData* DropTarget = nullptr;
    int Top = 0;          // first visible row
    int Indent = 19;
    int ItemHeight = 0;   // 0: from the font
    HIMAGELIST Images = nullptr;
    HIMAGELIST StateImages = nullptr;
    bool Focused = false;
    // The characters typed so far for the search by typing; Char clears them after a pause of more
    // than a second.
    QString Search;
    DWORD SearchTime = 0;
};

// One table for all tree windows, made on first use.
TStateTable<TTreeData>& Table() {
    static TStateTable<TTreeData> T;
    return T;
}

// True when any bit of S is set, unlike Native::HasStyle, which wants all of them. The style is
// read afresh on each call, so a later change of style takes effect without further work.
bool Has(const TTreeData* D, DWORD S) { return (Style(D->Wnd) & S) != 0; }
bool Expanded(const TTreeItemData* I) { return (I->State & TVIS_EXPANDED) != 0; }
bool HasButton(const TTreeItemData* I) { return !I->Children.empty() || I->ChildrenFlag != 0; }

// Looks the handle up by address without reading through it, so the handle of a deleted item can
// be passed in and is simply not found. TVI_ROOT is no item here; callers that accept it test for
// it themselves.
bool Valid(const TTreeData* D, HTREEITEM I) {
    if (!I || I == TVI_ROOT) return false;
    return D->Live.count(I) != 0;
}

// A height set by TVM_SETITEMHEIGHT wins. Otherwise a font line of 13 gives 16, and an image list
// with icons 16 high raises that to 17.
int RowHeight(const TTreeData* D) {
    if (D->ItemHeight > 0) return D->ItemHeight;
    TMeasureDC M(FontOf(D));
    int H = M.LineHeight() + 3;
    if (D->Images) {
        int CX, CY;
        ImageList_GetIconSize(D->Images, &CX, &CY);
        H = std::max(H, CY + 1);
    }
    return H;
}

// The rows that show: items whose parents are all expanded, in order.
std::vector<TTreeItemData*> Rows(const TTreeData* D) {
    // Built anew by a walk of the expanded tree on each call, so the result is a snapshot:
    // inserting, deleting or expanding makes it stale.
    std::vector<TTreeItemData*> R;
    std::function<void(const TTreeItemData*)> Walk = [&](const TTreeItemData* P) {
        for (TTreeItemData* C : P->Children) {
            R.push_back(C);
            if (Expanded(C)) Walk(C);
        }
    };
    Walk(&D->Root);
    return R;
}

// Top-level items are level 0: the loop counts a parent only if it has a parent itself, which
// leaves out Root.
int Level(const TTreeItemData* I) {
    int L = 0;
    for (const TTreeItemData* P = I->Parent; P && P->Parent; P = P->Parent) ++L;
    return L;
}

// Gives -1 for an item inside a collapsed branch and for nullptr, as neither is among the rows.
int RowOf(const TTreeData* D, const TTreeItemData* I) {
    const auto R = Rows(D);
    auto It = std::find(R.begin(), R.end(), I);
    return It == R.end() ? -1 : int(It - R.begin());
}

int VisibleRows(const TTreeData* D) {
    TRect C;
    GetClientRect(D->Wnd, &C);
    // Counts whole rows only: a client height of 165 with rows of 16 gives 10. At least 1, so that
    // paging and scrolling still work in a window lower than one row.
    return std::max(1, C.Height() / RowHeight(D));
}

int ImageOf(TTreeData* D, TTreeItemData* I, bool Selected);

// Where an item's parts are: its indent start, the button box, the image and the text.
struct TRowGeometry {
    TRect Row, Button, Image, Text;
};

// Computes the boxes in client coordinates from the row number, so Row must be the item's index in
// Rows(). Paint, HitTest and TVM_GETITEMRECT share it, which keeps the clickable areas on what is
// drawn.
TRowGeometry GeometryOf(TTreeData* D, TTreeItemData* I, int Row) {
    TRowGeometry G;
    TRect C;
    GetClientRect(D->Wnd, &C);
    const int H = RowHeight(D);
    const int Y = (Row - D->Top) * H;
    G.Row = TRect(C.Left, Y, C.Right, Y + H);
    // Top-level items are moved in by one indent only when there are lines or buttons to show in
    // that space.
    const bool Root = Has(D, TVS_LINESATROOT) && (Has(D, TVS_HASBUTTONS) || Has(D, TVS_HASLINES));
    int X = (Level(I) + (Root ? 1 : 0)) * D->Indent;
    // The 9 by 9 box is centred in the indent left of the item. With an indent of 19, a level 1
    // item and root lines, X is 38 and the box starts at 19 + 5 = 24. Without root lines a
    // top-level box would start at -14, outside the window.
    G.Button = Bounds(X - D->Indent + (D->Indent - 9) / 2, Y + (H - 9) / 2, 9, 9);
    if (D->Images) {
        int CX, CY;
        ImageList_GetIconSize(D->Images, &CX, &CY);
        G.Image = Bounds(X + 1, Y + (H - CY) / 2, CX, CY);
        // One pixel before the image and two after it: an image 16 wide at X 38 covers 39 to 55,
        // and the text box starts at 57.
        X += CX + 3;
    }
    TMeasureDC M(FontOf(D));
    // The 6 extra pixels are a margin of 3 on each side of the text; Paint moves the text in by 3
    // to match.
    G.Text = TRect(X, Y, X + M.Width(I->Text) + 6, Y + H);
    return G;
}

// A tree floating on the desktop (a drop-down) has no parent to tell: it tells itself, and its control
// reflects the notification as it would its parent's.
LRESULT NotifyOwner(HWND W, NMHDR* Header, int Code) {
    if (GetWindowLongPtr(W, GWL_STYLE) & WS_CHILD) return NotifyParent(W, Header, Code);
    Header->hwndFrom = W;
    Header->idFrom = UINT_PTR(GetWindowLongPtr(W, GWLP_ID));
    Header->code = Code;
    return SendMessage(W, WM_NOTIFY, WPARAM(Header->idFrom), reinterpret_cast<LPARAM>(Header));
}

void Notify(TTreeData* D, int Code) {
    NMHDR H{};
    NotifyOwner(D->Wnd, &H, Code);
}

// Sends the old and new item with handle, state and data, and returns the owner's answer. Expand
// and Select take a nonzero answer as a refusal. A side without an item stays zeroed, mask
// included.
LRESULT NotifyItem(TTreeData* D, int Code, UINT Action, TTreeItemData* Old, TTreeItemData* New) {
    NMTREEVIEW N{};
    N.action = Action;
    if (Old) {
        N.itemOld.hItem = Old;
        N.itemOld.state = Old->State;
        N.itemOld.lParam = Old->Param;
        N.itemOld.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    }
    if (New) {
        N.itemNew.hItem = New;
        N.itemNew.state = New->State;
        N.itemNew.lParam = New->Param;
        N.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    }
    return NotifyOwner(D->Wnd, &N.hdr, Code);
}

void UpdateScroll(TTreeData* D) {
    // Without the bit in Bars the tree leaves the scroll bar alone.
    if (!(D->Bars & WS_VSCROLL)) return;
    SCROLLINFO SI;
    SI.fMask = SIF_ALL;
    // The scroll range includes both ends, so 50 rows run from 0 to 49.
    SI.nMax = std::max(0, int(Rows(D).size()) - 1);
    SI.nPage = UINT(VisibleRows(D));
    SI.nPos = D->Top;
    SetScrollInfo(D->Wnd, SB_VERT, &SI, TRUE);
}

void SetTop(TTreeData* D, int Top) {
    // The last page stays full: 50 rows with 10 visible allow 40 as the highest top row. Callers
    // may therefore pass any number, negative or too large.
    const int Max = std::max(0, int(Rows(D).size()) - VisibleRows(D));
    Top = std::clamp(Top, 0, Max);
    if (Top == D->Top) return;
    D->Top = Top;
    UpdateScroll(D);
    InvalidateRect(D->Wnd, nullptr, TRUE);
}

void EnsureVisible(TTreeData* D, TTreeItemData* I);

// To be called after anything that alters the number or the height of rows. If 50 rows shrink to
// 20 with 10 visible, a top row of 40 moves to 10.
void Changed(TTreeData* D) {
    SetTop(D, D->Top);
    // SetTop does nothing more when the top row stays the same, yet the range of the bar and the
    // picture may have changed, so both are renewed here.
    UpdateScroll(D);
    InvalidateRect(D->Wnd, nullptr, TRUE);
}

// Expands, collapses or toggles an item, asking the owner first and telling it afterwards. True
// means the item was already in the wanted state, in which case nothing is sent, or that the
// change was made. Action is only the reason passed on if the selection has to move.
bool Expand(TTreeData* D, TTreeItemData* I, UINT Code, UINT Action) {
    if (!I) return false;
    bool Want;
    // The low four bits choose the action; flags above them are ignored.
    switch (Code & 0xF) {
    case TVE_EXPAND: Want = true; break;
    case TVE_COLLAPSE: Want = false; break;
    case TVE_TOGGLE: Want = !Expanded(I); break;
    default: return false;
    }
    if (Want == Expanded(I)) return true;
    // An item without children passes when its ChildrenFlag is set, which lets the owner add the
    // children while it handles TVN_ITEMEXPANDING.
    if (Want && !HasButton(I)) return false;
    // The owner may refuse (TVN_ITEMEXPANDING answers TRUE).
    if (NotifyItem(D, TVN_ITEMEXPANDING, Want ? TVE_EXPAND : TVE_COLLAPSE, nullptr, I) != 0 || D->Dead) return false;
    if (Want) I->State |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else I->State &= ~UINT(TVIS_EXPANDED);
    // The selection does not stay hidden inside a collapsed branch.
    if (!Want && D->Selected)
        for (TTreeItemData* P = D->Selected->Parent; P; P = P->Parent)
            if (P == I) {
                TTreeItemData* Old = D->Selected;
                D->Selected->State &= ~UINT(TVIS_SELECTED);
                D->Selected = I;
                I->State |= TVIS_SELECTED;
                // This move of the selection is announced but not put to the owner's consent: no
                // TVN_SELCHANGING goes out.
                NotifyItem(D, TVN_SELCHANGED, Action, Old, I);
                if (D->Dead) return true;
                break;
            }
    Changed(D);
    NotifyItem(D, TVN_ITEMEXPANDED, Want ? TVE_EXPAND : TVE_COLLAPSE, nullptr, I);
    return true;
}

// Selects I (nullptr: none) with the owner's consent; true when the selection is I afterwards.
bool Select(TTreeData* D, TTreeItemData* I, UINT Action) {
    // Selecting the selected item again sends no notification, but still scrolls it into view.
    if (I == D->Selected) {
        if (I) EnsureVisible(D, I);
        return true;
    }
    if (NotifyItem(D, TVN_SELCHANGING, Action, D->Selected, I) != 0 || D->Dead) return false;
    TTreeItemData* Old = D->Selected;
    if (Old) Old->State &= ~UINT(TVIS_SELECTED);
    // Set before the parents are opened, so an owner that asks for TVGN_CARET while they expand
    // already gets the new item.
    D->Selected = I;
    if (I) {
        I->State |= TVIS_SELECTED;
        // Its parents open so that it shows.
        for (TTreeItemData* P = I->Parent; P && P != &D->Root; P = P->Parent)
            if (!Expanded(P)) Expand(D, P, TVE_EXPAND, Action);
        if (D->Dead) return true;
        EnsureVisible(D, I);
    }
    InvalidateRect(D->Wnd, nullptr, TRUE);
    NotifyItem(D, TVN_SELCHANGED, Action, Old, I);
    return true;
}

// Opens the parents, then scrolls by the least amount that shows the row. With top row 5 and 10
// visible rows, row 20 makes 11 the top row, while row 3 makes it 3.
void EnsureVisible(TTreeData* D, TTreeItemData* I) {
    for (TTreeItemData* P = I->Parent; P && P != &D->Root; P = P->Parent)
        if (!Expanded(P)) Expand(D, P, TVE_EXPAND, TVC_UNKNOWN);
    const int Row = RowOf(D, I);
    // The owner may have refused to open a parent, and then the item has no row to scroll to.
    if (Row < 0) return;
    if (Row < D->Top) SetTop(D, Row);
    else if (Row >= D->Top + VisibleRows(D)) SetTop(D, Row - VisibleRows(D) + 1);
}

TTreeItemData* Insert(TTreeData* D, const TVINSERTSTRUCT& S) {
    // A null parent means the top level, like TVI_ROOT. An unknown handle makes the insertion fail
    // with 0 rather than land somewhere else.
    TTreeItemData* Parent = (S.hParent == TVI_ROOT || !S.hParent) ? &D->Root : (Valid(D, S.hParent) ? S.hParent : nullptr);
    if (!Parent) return nullptr;
    auto Item = std::make_unique<TTreeItemData>();
    TTreeItemData* I = Item.get();
    I->Parent = Parent;
    const TVITEM& V = S.item;
    if (V.mask & TVIF_TEXT) I->Text = V.pszText;
    if (V.mask & TVIF_IMAGE) I->Image = V.iImage;
    if (V.mask & TVIF_SELECTEDIMAGE) I->SelectedImage = V.iSelectedImage;
    if (V.mask & TVIF_PARAM) I->Param = V.lParam;
    // The selected bit is held back, as setting it here would mark an item that Selected does not
    // point to.
    if (V.mask & TVIF_STATE) I->State = V.state & V.stateMask & ~UINT(TVIS_SELECTED);
    if (V.mask & TVIF_CHILDREN) I->ChildrenFlag = V.cChildren;
    auto& C = Parent->Children;
    // The end is the default: it serves TVI_LAST, null and a handle that is not a child of this
    // parent.
    auto Pos = C.end();
    if (S.hInsertAfter == TVI_FIRST) Pos = C.begin();
    else if (S.hInsertAfter == TVI_SORT) {
        // Goes before the first sibling that sorts after it, so behind equal texts: a second "b"
        // among a, b, c lands before c. This gives a sorted list only if the siblings were in
        // order already.
        Pos = std::find_if(C.begin(), C.end(), [&](TTreeItemData* O) { return AnsiCompareText(O->Text, I->Text) > 0; });
    } else if (S.hInsertAfter != TVI_LAST && S.hInsertAfter) {
        auto After = std::find(C.begin(), C.end(), S.hInsertAfter);
        if (After != C.end()) Pos = After + 1;
    }
    C.insert(Pos, I);
    D->Store.push_back(std::move(Item));
    D->Live.insert(I);
    Changed(D);
    return I;
}

// Deletes an item with its whole branch. The view is not refreshed here, so that a caller deleting
// many items can call Changed once at the end.
void DeleteItem(TTreeData* D, TTreeItemData* I) {
    // Children first, each announced to the owner before it goes.
    while (!I->Children.empty()) {
        DeleteItem(D, I->Children.back());
        if (D->Dead) return;
    }
    NotifyItem(D, TVN_DELETEITEM, 0, I, nullptr);
    if (D->Dead) return;
    if (D->Hot == I) D->Hot = nullptr;
    if (D->DropTarget == I) D->DropTarget = nullptr;
    // Looked up only after the notifications, since the owner may have changed the list of
    // siblings in the meantime and an older iterator would no longer hold.
    auto& C = I->Parent->Children;
    const auto Where = std::find(C.begin(), C.end(), I);
    TTreeItemData* Next = nullptr;
    // Because children go first and from the back, a selection inside the branch climbs out step
    // by step. With c2 selected among c1, c2, c3, it moves to c1, then to the parent, then to a
    // neighbour of the parent, with a TVN_SELCHANGED for each move.
    if (D->Selected == I) {
        // The selection moves to the next sibling, the previous one or the parent.
        if (Where + 1 < C.end()) Next = *(Where + 1);
        else if (Where != C.begin()) Next = *(Where - 1);
        else if (I->Parent != &D->Root) Next = I->Parent;
    }
    C.erase(Where);
    if (D->Selected == I) {
        D->Selected = nullptr;
        if (Next) {
            Next->State |= TVIS_SELECTED;
            D->Selected = Next;
            // The old item is left empty, as it is the one being deleted.
            NotifyItem(D, TVN_SELCHANGED, TVC_UNKNOWN, nullptr, Next);
            if (D->Dead) return;
        }
    }
    D->Live.erase(I);
    auto It = std::find_if(D->Store.begin(), D->Store.end(), [&](const auto& P) { return P.get() == I; });
    // This frees the item, so it comes last, after Children, Live, Hot, DropTarget and Selected
    // have let go of it.
    if (It != D->Store.end()) D->Store.erase(It);
}

int ImageOf(TTreeData* D, TTreeItemData* I, bool Selected) {
    int Index = Selected ? I->SelectedImage : I->Image;
    // The owner's answer is not stored in the item, so the next paint asks again and can show
    // another image.
    if (Index != I_IMAGECALLBACK) return Index;
    // The owner tells the image of the moment.
    struct {
        NMHDR hdr;
        TVITEM item;
    } Info{};
    // Unanswered, no image.
    Info.item.iImage = Info.item.iSelectedImage = I_IMAGECALLBACK;
    Info.item.mask = Selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    Info.item.hItem = I;
    Info.item.state = I->State;
    Info.item.lParam = I->Param;
    NotifyOwner(D->Wnd, &Info.hdr, TVN_GETDISPINFO);
    return Selected ? Info.item.iSelectedImage : Info.item.iImage;
}

// Sets every second pixel from the lower end and leaves out the far end: 4 to 10 sets 4, 6 and 8.
// Only for level or upright lines; with different X values Y2 is not used.
void DottedLine(HDC Dc, int X1, int Y1, int X2, int Y2, COLORREF C) {
    if (X1 == X2)
        for (int Y = std::min(Y1, Y2); Y < std::max(Y1, Y2); Y += 2) SetPixelV(Dc, X1, Y, C);
    else
        for (int X = std::min(X1, X2); X < std::max(X1, X2); X += 2) SetPixelV(Dc, X, Y1, C);
}

void Paint(TTreeData* D) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(D->Wnd, &PS);
    if (!Dc) return;
    HBRUSH Back = ControlColor(D->Wnd, Dc, WM_CTLCOLOREDIT, COLOR_WINDOW, COLOR_WINDOWTEXT);
    // Read before the loop, as each row sets the text colour of the DC and an ordinary row has to
    // get the parent's choice back.
    const COLORREF TextColor = GetTextColor(Dc);
    TRect C;
    GetClientRect(D->Wnd, &C);
    FillRect(Dc, &C, Back);
    HGDIOBJ OldFont = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(FontOf(D)));
    SetBkMode(Dc, TRANSPARENT);
    const auto R = Rows(D);
    const int H = RowHeight(D);
    const COLORREF LineColor = GetSysColor(COLOR_GRAYTEXT);
    for (int Row = D->Top; Row < int(R.size()); ++Row) {
        TTreeItemData* I = R[size_t(Row)];
        const TRowGeometry G = GeometryOf(D, I, Row);
        if (G.Row.Top >= C.Bottom) break;
        const int MidY = G.Row.Top + H / 2;
        // The middle column of the 9 pixel box, where the upright lines run.
        const int BX = G.Button.Left + 4;
        if (Has(D, TVS_HASLINES)) {
            const bool ShowRoot = Has(D, TVS_LINESATROOT) || Level(I) > 0;
            if (ShowRoot) {
                DottedLine(Dc, BX, MidY, G.Button.Right + 4, MidY, LineColor);
                const auto& Sib = I->Parent->Children;
                // Only the first top-level item has nothing above it to connect to. A first child
                // still draws its line from the top of its row, to meet its parent's row.
                const bool Last = Sib.back() == I, First = Sib.front() == I && I->Parent == &D->Root;
                DottedLine(Dc, BX, First ? MidY : G.Row.Top, BX, Last ? MidY : G.Row.Bottom, LineColor);
            }
            // The lines of the parents that go on below.
            int X = BX;
            for (TTreeItemData* P = I->Parent; P && P != &D->Root; P = P->Parent) {
                // One indent to the left for each level up. A parent's line passes through this
                // row only if that parent has a later sibling to lead to.
                X -= D->Indent;
                if (P->Parent->Children.back() != P && (Has(D, TVS_LINESATROOT) || Level(P) > 0))
                    DottedLine(Dc, X, G.Row.Top, X, G.Row.Bottom, LineColor);
            }
        }
        if (Has(D, TVS_HASBUTTONS) && HasButton(I) && (Has(D, TVS_LINESATROOT) || Level(I) > 0)) {
            TRect B = G.Button;
            // Drawn after the lines and filled first, so that the lines do not run through the
            // box.
            FillRect(Dc, &B, Back);
            FrameRect(Dc, &B, GetSysColorBrush(COLOR_GRAYTEXT));
            HBRUSH Sign = GetSysColorBrush(COLOR_WINDOWTEXT);
            // For a box from 24 to 33 the bar covers 26 to 31, one pixel high. A collapsed item
            // gets an upright bar of the same length over it, which makes the plus.
            TRect Minus(B.Left + 2, B.Top + 4, B.Right - 2, B.Top + 5);
            FillRect(Dc, &Minus, Sign);
            if (!Expanded(I)) {
                TRect Plus(B.Left + 4, B.Top + 2, B.Left + 5, B.Bottom - 2);
                FillRect(Dc, &Plus, Sign);
            }
        }
        const bool Sel = I == D->Selected || I == D->DropTarget;
        if (D->Images) {
            // Only the real selection takes the selected image; a drop target is highlighted but
            // keeps its normal one.
            const int Img = ImageOf(D, I, I == D->Selected);
            if (D->Dead) return;
            if (Img >= 0) ImageList_Draw(D->Images, Img, Dc, G.Image.Left, G.Image.Top, ILD_TRANSPARENT);
        }
        TRect T = Has(D, TVS_FULLROWSELECT) ? TRect(G.Text.Left, G.Row.Top, C.Right, G.Row.Bottom) : G.Text;
        // Without the focus the selection shows only with TVS_SHOWSELALWAYS, and then in the
        // button colours. A drop target shows in full highlight either way.
        const bool ShowSel = Sel && (D->Focused || Has(D, TVS_SHOWSELALWAYS) || I == D->DropTarget);
        if (ShowSel) {
            FillSys(Dc, T, D->Focused || I == D->DropTarget ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
            SetTextColor(Dc, GetSysColor(D->Focused || I == D->DropTarget ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        } else {
            SetTextColor(Dc, I == D->Hot && Has(D, TVS_TRACKSELECT) ? GetSysColor(COLOR_HOTLIGHT) : TextColor);
        }
        TRect TT = G.Text;
        TT.Left += 3;
        DrawText(Dc, I->Text, &TT, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (I == D->Selected && D->Focused) DrawFocusRect(Dc, &T);
    }
    SelectObject(Dc, OldFont);
    EndPaint(D->Wnd, &PS);
}

// Where a client point falls.
TTreeItemData* HitTest(TTreeData* D, TPoint P, UINT* Flags) {
    *Flags = TVHT_NOWHERE;
    TRect C;
    GetClientRect(D->Wnd, &C);
    if (P.Y < 0) return *Flags = TVHT_ABOVE, nullptr;
    if (P.Y >= C.Bottom) return *Flags = TVHT_BELOW, nullptr;
    if (P.X < 0) return *Flags = TVHT_TOLEFT, nullptr;
    if (P.X >= C.Right) return *Flags = TVHT_TORIGHT, nullptr;
    const auto R = Rows(D);
    // With rows of 16 and top row 5, a point at Y 37 is in row 5 + 2 = 7.
    const int Row = D->Top + P.Y / RowHeight(D);
    // Below the last row, but inside the window, the flag stays TVHT_NOWHERE.
    if (Row >= int(R.size())) return nullptr;
    TTreeItemData* I = R[size_t(Row)];
    const TRowGeometry G = GeometryOf(D, I, Row);
    // The button lies within the indent, so it is tested before it. An item that shows no button
    // there counts as TVHT_ONITEMINDENT.
    if (PtInRect(G.Button, P) && Has(D, TVS_HASBUTTONS) && HasButton(I)) *Flags = TVHT_ONITEMBUTTON;
    else if (D->Images && PtInRect(G.Image, P)) *Flags = TVHT_ONITEMICON;
    else if (PtInRect(G.Text, P)) *Flags = TVHT_ONITEMLABEL;
    else if (P.X < G.Text.Left) *Flags = TVHT_ONITEMINDENT;
    else *Flags = TVHT_ONITEMRIGHT;
    return I;
}

TTreeItemData* NextItem(TTreeData* D, TTreeItemData* I, UINT Flag) {
    const auto Sib = [&](TTreeItemData* X, int Dir) -> TTreeItemData* {
        if (!X) return nullptr;
        auto& C = X->Parent->Children;
        auto It = std::find(C.begin(), C.end(), X);
        if (Dir > 0) return (It + 1 < C.end()) ? *(It + 1) : nullptr;
        return It == C.begin() ? nullptr : *(It - 1);
    };
    switch (Flag) {
    case TVGN_ROOT: return D->Root.Children.empty() ? nullptr : D->Root.Children.front();
    case TVGN_NEXT: return Sib(I, 1);
    case TVGN_PREVIOUS: return Sib(I, -1);
    // A top-level item answers null, which keeps the internal Root from being handed out.
    case TVGN_PARENT: return (I && I->Parent != &D->Root) ? I->Parent : nullptr;
    case TVGN_CHILD: {
        TTreeItemData* P = I ? I : &D->Root;
        return P->Children.empty() ? nullptr : P->Children.front();
    }
    case TVGN_CARET: return D->Selected;
    case TVGN_DROPHILITE: return D->DropTarget;
    case TVGN_FIRSTVISIBLE: {
        const auto R = Rows(D);
        return D->Top < int(R.size()) ? R[size_t(D->Top)] : nullptr;
    }
    // Visible means not hidden by a collapsed parent; the row may well be scrolled out of the
    // window.
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const auto R = Rows(D);
        const int Row = RowOf(D, I);
        if (Row < 0) return nullptr;
        const int To = Row + (Flag == TVGN_NEXTVISIBLE ? 1 : -1);
        return To >= 0 && To < int(R.size()) ? R[size_t(To)] : nullptr;
    }
    case TVGN_LASTVISIBLE: {
        const auto R = Rows(D);
        return R.empty() ? nullptr : R.back();
    }
    default: return nullptr;
    }
}

void KeyDown(TTreeData* D, WORD Key) {
    NMTVKEYDOWN K;
    K.wVKey = Key;
    NotifyOwner(D->Wnd, &K.hdr, TVN_KEYDOWN);
    if (D->Dead) return;
    // Taken after TVN_KEYDOWN, since the owner may have changed the tree while handling it.
    const auto R = Rows(D);
    if (R.empty()) return;
    TTreeItemData* S = D->Selected;
    const int Row = S ? RowOf(D, S) : -1;
    auto Go = [&](int To) {
        // The clamp lets the keys below aim past either end. With no selection Row is -1, so the
        // down key reaches row 0.
        To = std::clamp(To, 0, int(R.size()) - 1);
        Select(D, R[size_t(To)], TVC_BYKEYBOARD);
    };
    switch (Key) {
    case VK_UP: Go(Row < 0 ? 0 : Row - 1); break;
    case VK_DOWN: Go(Row + 1); break;
    case VK_HOME: Go(0); break;
    case VK_END: Go(int(R.size()) - 1); break;
    // A page keeps one row in common with the last one: with 10 visible rows, row 20 goes up to 11
    // or down to 29.
    case VK_PRIOR: Go(Row - VisibleRows(D) + 1); break;
    case VK_NEXT: Go(Row + VisibleRows(D) - 1); break;
    // The left key first collapses an open item and on the next press climbs to the parent. The
    // right key mirrors this: it expands first, then steps to the first child.
    case VK_LEFT:
        if (!S) break;
        if (Expanded(S)) Expand(D, S, TVE_COLLAPSE, TVC_BYKEYBOARD);
        else if (S->Parent != &D->Root) Select(D, S->Parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!S) break;
        if (!Expanded(S) && HasButton(S)) Expand(D, S, TVE_EXPAND, TVC_BYKEYBOARD);
        else if (!S->Children.empty()) Select(D, S->Children.front(), TVC_BYKEYBOARD);
        break;
    case VK_ADD:
        if (S) Expand(D, S, TVE_EXPAND, TVC_BYKEYBOARD);
        break;
    case VK_SUBTRACT:
        if (S) Expand(D, S, TVE_COLLAPSE, TVC_BYKEYBOARD);
        break;
    case VK_RETURN: Notify(D, NM_RETURN); break;
    default: break;
    }
}

void Char(TTreeData* D, QChar Ch) {
    if (Ch.unicode() < 0x20) return;
    const DWORD Now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps around.
    if (Now - D->SearchTime > 1000) D->Search.clear();
    D->SearchTime = Now;
    D->Search += Ch;
    const auto R = Rows(D);
    if (R.empty()) return;
    const int Start = D->Selected ? RowOf(D, D->Selected) : -1;
    // A single character starts behind the selection, so that typing it again moves on to the next
    // match. A longer text starts at the selection, which may still match. With 5 rows and row 3
    // selected, one character tries 4, 0, 1, 2 and 3.
    for (int K = D->Search.length() == 1 ? 1 : 0; K <= int(R.size()); ++K) {
        const int I = (Start + K + int(R.size())) % int(R.size());
        if (R[size_t(I)]->Text.startsWith(D->Search, Qt::CaseInsensitive)) {
            Select(D, R[size_t(I)], TVC_BYKEYBOARD);
            return;
        }
    }
}

void GetItem(TTreeData*, TTreeItemData* I, TVITEM* V) {
    if (V->mask & TVIF_TEXT) V->pszText = I->Text;
    if (V->mask & TVIF_IMAGE) V->iImage = I->Image;
    if (V->mask & TVIF_SELECTEDIMAGE) V->iSelectedImage = I->SelectedImage;
    if (V->mask & TVIF_PARAM) V->lParam = I->Param;
    // An empty state mask asks for all bits.
    if (V->mask & TVIF_STATE) V->state = I->State & (V->stateMask ? V->stateMask : ~0u);
    // Real children count as 1 whatever the flag says; the stored flag matters only while there
    // are none.
    if (V->mask & TVIF_CHILDREN) V->cChildren = I->Children.empty() ? I->ChildrenFlag : 1;
}

void SetItem(TTreeData* D, TTreeItemData* I, const TVITEM& V) {
    if (V.mask & TVIF_TEXT) I->Text = V.pszText;
    if (V.mask & TVIF_IMAGE) I->Image = V.iImage;
    if (V.mask & TVIF_SELECTEDIMAGE) I->SelectedImage = V.iSelectedImage;
    if (V.mask & TVIF_PARAM) I->Param = V.lParam;
    if (V.mask & TVIF_CHILDREN) I->ChildrenFlag = V.cChildren;
    if (V.mask & TVIF_STATE) {
        // These two bits are taken out of the plain merge because Expand and Select have to change
        // them: they notify the owner and keep Selected and the rows right. Of the rest, state 5
        // with mask 12 and value 8 becomes 9.
        const UINT Mask = V.stateMask & ~UINT(TVIS_SELECTED | TVIS_EXPANDED);
        I->State = (I->State & ~Mask) | (V.state & Mask);
        if (V.stateMask & TVIS_EXPANDED) Expand(D, I, (V.state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE, TVC_UNKNOWN);
        if ((V.stateMask & TVIS_SELECTED) && (V.state & TVIS_SELECTED)) Select(D, I, TVC_UNKNOWN);
    }
    if (!D->Dead) InvalidateRect(D->Wnd, nullptr, TRUE);
}

LRESULT TreeProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    // The state is made here, before the lookup below. Messages that come before this one or after
    // WM_NCDESTROY find no state and get the default handling.
    if (Msg == WM_NCCREATE) {
        TTreeData* D = Table().Create(W);
        D->Bars = Style(W) & (WS_VSCROLL | WS_HSCROLL);
        return DefWindowProc(W, Msg, WP, LP);
    }
    TTreeData* D = Table().Get(W);
    if (!D) return DefWindowProc(W, Msg, WP, LP);
    TUse Guard(D);
    switch (Msg) {
    case WM_CREATE:
        // The tree manages a vertical bar whatever style it was made with; without this bit
        // UpdateScroll would return at once.
        D->Bars |= WS_VSCROLL;
        UpdateScroll(D);
        return 0;
    case WM_NCDESTROY:
        // Only marks the state as dead and takes it out of the table, as Guard still counts as a
        // user; it is freed when the last TUse leaves.
        Table().Remove(W);
        return DefWindowProc(W, Msg, WP, LP);
    // The items go while the window and its state still exist, so that the owner gets a
    // TVN_DELETEITEM for each and can release what it keeps in the item data.
    case WM_DESTROY:
        while (!D->Root.Children.empty() && !D->Dead) DeleteItem(D, D->Root.Children.back());
        return 0;
    case WM_SIZE: Changed(D); return 0;
    case WM_SETFONT:
        D->Font = reinterpret_cast<HFONT>(WP);
        Changed(D);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(D->Font);
    // Claims the erasing as done, since Paint fills the whole client area; erasing as well would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(D); return 0;
    case WM_ENABLE: InvalidateRect(W, nullptr, TRUE); return 0;
    // Inside a dialog this keeps the arrow keys and characters coming to the tree instead of
    // moving between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        D->Focused = true;
        InvalidateRect(W, nullptr, TRUE);
        Notify(D, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        D->Focused = false;
        InvalidateRect(W, nullptr, TRUE);
        Notify(D, NM_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(D, WORD(WP));
        return D->Dead ? 0 : DefWindowProc(W, Msg, WP, LP);
    case WM_CHAR: Char(D, QChar(char16_t(WP))); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        if (GetFocus() != W) SetFocus(W);
        // The change of focus sends notifications, and one of them may have ended the window.
        if (D->Dead) return 0;
        UINT Flags = 0;
        TTreeItemData* I = HitTest(D, LParamToPoint(LP), &Flags);
        // The right button reports the click but leaves the selection alone.
        if (Msg == WM_RBUTTONDOWN) {
            Notify(D, NM_RCLICK);
            return 0;
        }
        // A click on the button only toggles: it neither selects the item nor sends NM_CLICK. The
        // second press of a double click toggles again.
        if (I && (Flags & TVHT_ONITEMBUTTON)) {
            Expand(D, I, TVE_TOGGLE, TVC_BYMOUSE);
            return 0;
        }
        const bool OnItem = I && (Flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON) ||
                                  (Has(D, TVS_FULLROWSELECT) && (Flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT))));
        if (OnItem) Select(D, I, TVC_BYMOUSE);
        if (D->Dead) return 0;
        Notify(D, Msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK);
        if (!D->Dead && Msg == WM_LBUTTONDBLCLK && OnItem) Expand(D, I, TVE_TOGGLE, TVC_BYMOUSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (Has(D, TVS_TRACKSELECT)) {
            UINT Flags = 0;
            TTreeItemData* I = HitTest(D, LParamToPoint(LP), &Flags);
            if (!(Flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON))) I = nullptr;
            if (I != D->Hot) {
                D->Hot = I;
                InvalidateRect(W, nullptr, FALSE);
            }
        }
        return 0;
    case WM_MOUSEWHEEL:
        // One notch away from the user (120) moves 3 rows up; two notches back (-240) take top row
        // 10 to 16.
        SetTop(D, D->Top - GET_WHEEL_DELTA_WPARAM(WP) / WHEEL_DELTA * 3);
        return 0;
    case WM_VSCROLL: {
        int Top = D->Top;
        switch (LOWORD(WP)) {
        case SB_LINEUP: --Top; break;
        case SB_LINEDOWN: ++Top; break;
        case SB_PAGEUP: Top -= VisibleRows(D); break;
        case SB_PAGEDOWN: Top += VisibleRows(D); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: Top = int(int16_t(HIWORD(WP))); break;
        case SB_TOP: Top = 0; break;
        // One page too far on purpose of the clamp in SetTop, which brings it back to the last
        // full page.
        case SB_BOTTOM: Top = int(Rows(D).size()); break;
        default: return 0;
        }
        SetTop(D, Top);
        return 0;
    }

    case TVM_INSERTITEM: return LP ? reinterpret_cast<LRESULT>(Insert(D, *reinterpret_cast<const TVINSERTSTRUCT*>(LP))) : 0;
    case TVM_DELETEITEM: {
        auto* I = reinterpret_cast<HTREEITEM>(LP);
        if (I == TVI_ROOT || !I) {
            while (!D->Root.Children.empty() && !D->Dead) DeleteItem(D, D->Root.Children.back());
        } else {
            if (!Valid(D, I)) return FALSE;
            DeleteItem(D, I);
        }
        // One refresh for the whole deletion, however many items went.
        if (!D->Dead) Changed(D);
        return TRUE;
    }
    case TVM_EXPAND: {
        auto* I = reinterpret_cast<HTREEITEM>(LP);
        return Valid(D, I) ? Expand(D, I, UINT(WP), TVC_UNKNOWN) : FALSE;
    }
    case TVM_GETITEMRECT: {
        auto* R = reinterpret_cast<TRect*>(LP);
        if (!R) return FALSE;
        HTREEITEM I;
        // The caller passes the item's handle in the memory of the rectangle itself, so it is
        // copied out before the answer overwrites it.
        std::memcpy(&I, reinterpret_cast<const void*>(LP), sizeof(I));
        if (!Valid(D, I)) return FALSE;
        const int Row = RowOf(D, I);
        // An item inside a collapsed branch has no rectangle.
        if (Row < 0) return FALSE;
        const TRowGeometry G = GeometryOf(D, I, Row);
        *R = WP ? G.Text : G.Row;
        return TRUE;
    }
    case TVM_GETCOUNT: return LRESULT(D->Store.size());
    case TVM_GETINDENT: return D->Indent;
    case TVM_SETINDENT:
        D->Indent = std::max(int(WP), 5);
        Changed(D);
        return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(WP == TVSIL_STATE ? D->StateImages : D->Images);
    case TVM_SETIMAGELIST: {
        // The previous list is handed back to the caller; the tree does not destroy image lists.
        HIMAGELIST Old = WP == TVSIL_STATE ? D->StateImages : D->Images;
        (WP == TVSIL_STATE ? D->StateImages : D->Images) = reinterpret_cast<HIMAGELIST>(LP);
        Changed(D);
        return reinterpret_cast<LRESULT>(Old);
    }
    case TVM_GETNEXTITEM: {
        auto* I = reinterpret_cast<HTREEITEM>(LP);
        if (I && I != TVI_ROOT && !Valid(D, I)) return 0;
        return reinterpret_cast<LRESULT>(NextItem(D, I == TVI_ROOT ? nullptr : I, UINT(WP)));
    }
    case TVM_SELECTITEM: {
        auto* I = reinterpret_cast<HTREEITEM>(LP);
        // A null handle is let through: it clears the selection or the drop target.
        if (I && !Valid(D, I)) return FALSE;
        // The drop target is a mark for painting only, so it changes without notifying the owner.
        if (WP == TVGN_DROPHILITE) {
            D->DropTarget = I;
            InvalidateRect(W, nullptr, TRUE);
            return TRUE;
        }
        if (WP == TVGN_FIRSTVISIBLE) {
            if (I) SetTop(D, RowOf(D, I));
            return TRUE;
        }
        return Select(D, I, TVC_UNKNOWN);
    }
    case TVM_GETITEM: {
        auto* V = reinterpret_cast<TVITEM*>(LP);
        if (!V || !Valid(D, V->hItem)) return FALSE;
        GetItem(D, V->hItem, V);
        return TRUE;
    }
    case TVM_SETITEM: {
        auto* V = reinterpret_cast<const TVITEM*>(LP);
        if (!V || !Valid(D, V->hItem)) return FALSE;
        SetItem(D, V->hItem, *V);
        return TRUE;
    }
    case TVM_GETVISIBLECOUNT: return VisibleRows(D);
    case TVM_HITTEST: {
        auto* H = reinterpret_cast<TVHITTESTINFO*>(LP);
        if (!H) return 0;
        H->hItem = HitTest(D, H->pt, &H->flags);
        return reinterpret_cast<LRESULT>(H->hItem);
    }
    case TVM_ENSUREVISIBLE: {
        auto* I = reinterpret_cast<HTREEITEM>(LP);
        if (!Valid(D, I)) return FALSE;
        EnsureVisible(D, I);
        return TRUE;
    }
    case TVM_SORTCHILDREN: {
        auto* I = reinterpret_cast<HTREEITEM>(LP);
        TTreeItemData* P = (!I || I == TVI_ROOT) ? &D->Root : (Valid(D, I) ? I : nullptr);
        if (!P) return FALSE;
        // A nonzero WParam sorts the levels below as well. The sort is stable, so items with equal
        // texts keep their order.
        std::function<void(TTreeItemData*)> Sort = [&](TTreeItemData* X) {
            std::stable_sort(X->Children.begin(), X->Children.end(),
                             [](TTreeItemData* A, TTreeItemData* B) { return AnsiCompareText(A->Text, B->Text) < 0; });
            if (WP)
                for (TTreeItemData* C : X->Children) Sort(C);
        };
        Sort(P);
        Changed(D);
        return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
        // The effective height is returned, even if it came from the font and not from an earlier
        // call.
        const int Old = RowHeight(D);
        D->ItemHeight = int(intptr_t(WP)) <= 0 ? 0 : int(WP);
        Changed(D);
        return Old;
    }
    case TVM_GETITEMHEIGHT: return RowHeight(D);
    case TVM_EDITLABEL: return 0;
    case TVM_ENDEDITLABELNOW: return FALSE;
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}
}  // namespace

// CS_DBLCLKS is needed for the window to receive WM_LBUTTONDBLCLK, which TreeProc uses to toggle
// items and send NM_DBLCLK.
void RegisterTreeViewClass() { RegisterControlClass(WC_TREEVIEW, CS_DBLCLKS, TreeProc); }
