// F1 on the bars: the help of the command the user is on (the selected entry of the open menus, or the
// entry that opened one of them), else of the outermost bar window of the open menus.
#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarSeams.h"
#include "BarWindows.h"

#include "platform/forms/Forms.h"

namespace {
// The help file's commands for a popup at a point.
constexpr int HelpContextPopupCommand = 0x0008;
constexpr int HelpSetPopupPosCommand = 0x000D;

bool HasHelp(TBarItemControl* C) { return C && C->Item() && C->Item()->HelpContext() != 0; }

// The control a menu was opened from: its opener (a sub-item, a drop-down button), else what its parent
// bar has selected.
TBarItemControl* OpenerOf(TCustomBarControl* W) {
    if (auto* S = dynamic_cast<TBarSubMenuControl*>(W))
        if (TBarItemControl* O = S->OpenerControl()) return O;
    TCustomBarControl* P = W->ParentBarControl();
    return P && IsBarControlAlive(P) ? P->Selected() : nullptr;
}

// A modal form gets the help as a popup at the point; any other form opens the help at the context.
void ShowContextHelp(TBarManager* M, int Context, TPoint P) {
    if (!Application || Context == 0) return;
    TCustomForm* F = M->OwnerForm();
    if (F && F->Modal()) {
        Application->HelpCommand(HelpSetPopupPosCommand, intptr_t(MAKELPARAM(WORD(short(P.X)), WORD(short(P.Y)))));
        Application->HelpCommand(HelpContextPopupCommand, Context);
    } else {
        Application->HelpContext(Context);
    }
}
}  // namespace

void BarContextHelp(TBarManager* M, const HELPINFO& Info) {
    TCustomBarControl* A = ActiveBarWindow();
    const bool MenuOpen = A && IsBarControlAlive(A);
    TBarItemControl* C = nullptr;
    TCustomBarControl* Outer = nullptr;
    if (MenuOpen) {
        if (HasHelp(A->Selected())) C = A->Selected();
        for (TCustomBarControl* W = A; W && !C; W = W->ParentBarControl()) {
            Outer = W;
            if (TBarItemControl* O = OpenerOf(W); HasHelp(O)) C = O;
        }
        if (!Outer) Outer = A;
        while (Outer->ParentBarControl()) Outer = Outer->ParentBarControl();
    } else if (auto* W = dynamic_cast<TCustomBarControl*>(TWinControl::FindControl(Info.hItemHandle));
               W && W->HandleAllocated()) {
        TPoint P = Info.MousePos;
        ScreenToClient(W->Handle(), &P);
        C = W->ControlAtPos(P);
    }
    if (C && C->ItemLink() && C->Parent() && C->Parent()->HandleAllocated()) {
        const TRect R = C->ItemLink()->ItemRect;
        TPoint P((R.Left + R.Right) / 2, R.Bottom);
        ClientToScreen(C->Parent()->Handle(), &P);
        const int Context = C->Item() ? C->Item()->HelpContext() : 0;
        M->CloseMenus();
        ShowContextHelp(M, Context, P);
    } else if (MenuOpen) {
        const int Context = Outer->HelpContext();
        M->CloseMenus();
        ShowContextHelp(M, Context, Info.MousePos);
    }
}
