#include "BarItemControl.h"

#include "BarLinks.h"

IMPLEMENT_CLASS(TBarItemControl, TObject)
IMPLEMENT_CLASS(TBarButtonControl, TBarItemControl)
IMPLEMENT_CLASS(TBarWinControl, TBarItemControl)
IMPLEMENT_CLASS(TBarEditControl, TBarWinControl)
IMPLEMENT_CLASS(TCustomBarComboControl, TBarEditControl)
IMPLEMENT_CLASS(TBarComboControl, TCustomBarComboControl)
IMPLEMENT_CLASS(TBarSubItemControl, TBarItemControl)
IMPLEMENT_CLASS(TBarContainerItemControl, TBarSubItemControl)
IMPLEMENT_CLASS(TBarQuickCustExtButtonControl, TBarButtonControl)
IMPLEMENT_CLASS(TBarQuickCustItemControl, TBarButtonControl)
IMPLEMENT_CLASS(TSystemMenuSubItemControl, TBarSubItemControl)

TBarItemControl::~TBarItemControl() = default;

TBarItem* TBarItemControl::Item() const { return FItemLink ? FItemLink->Item() : nullptr; }

TRect TBarItemControl::ItemRect() const { return FItemLink ? FItemLink->ItemRect : TRect(); }
