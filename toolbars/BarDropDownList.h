#pragma once
// The drop-down list of a combo item: a top-level list that never takes the focus, hot-tracks the
// mouse, shows the entry under it in the combo's edit and chooses it on release.
#include "BarTypes.h"

#include "platform/controls/StdCtrls.h"

class TBarCustomCombo;

class TBarDropDownListBox : public TCustomListBox {
    DECLARE_CLASS(TBarDropDownListBox, TCustomListBox)
    DECLARE_MESSAGE_MAP
public:
    explicit TBarDropDownListBox(TBarCustomCombo* Combo);
    TBarCustomCombo* Combo() const { return FCombo; }
    // Fills and sizes the list for the combo's link (the list is at least as wide as the link).
    void Fill(int MinWidth);
    bool PressPending = false;

protected:
    void CreateParams(TCreateParams& Params) override;
    // Rows are the combo's own: drawn and measured by the item (swatches, images, font marks).
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    void MeasureItem(Integer Index, Integer& Height) override;
    void WMMouseMove(TMessage& M);
    void WMLButtonUp(TMessage& M);
    void WMMouseActivate(TMessage& M);
    void WMCaptureChanged(TMessage& M);
    void WMKeyDown(TMessage& M);

private:
    void Selected(int Index);
    TBarCustomCombo* FCombo;
};
