#pragma once
// The drawing window the undo and edit-step tests drive: 440 x 340 on a form of its own, a new drawing
// given by Fresh, scale 1 showing -220..220 x -170..170, focused. It has the window's own configuration
// as the editor gives each (its defaults are the window's without one) but without the grid: the grid's
// dots are no part of what these tests check and cost every paint.
#include "editor/window/DrawWnd.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "platform/forms/Forms.h"

#include <functional>
#include <vector>

inline TDrawWnd* OpenUndoWindow(TForm*& Form, const std::function<void(TDrawWnd*)>& Fresh) {
    Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetBounds(0, 0, 700, 600);
    auto* W = new TDrawWnd(Form);
    W->SetParent(Form);
    W->SetScrollBars(ssNone);
    W->SetColor(clWhite);
    W->SetBounds(0, 0, 440, 340);
    auto* WC = new TDrawWndConfig(Form);
    WC->SetShowGrid(false);
    W->SetDrawConfig(WC);
    Form->Show();
    Application->ProcessMessages();
    Fresh(W);
    W->SetScale(1);
    W->ZoomToRect(-220, -170, 220, 170);
    Application->ProcessMessages();
    W->SetFocus();
    Application->ProcessMessages();
    return W;
}

// The drawing's objects that no group holds, on every layer and the group layer.
inline std::vector<TGraphObject*> TopLevelObjects(const TVectPicture* Pic) {
    std::vector<TGraphObject*> Top;
    std::vector<TLayer*> Layers = Pic->Layers;
    Layers.push_back(Pic->GroupLayer);
    for (TLayer* L : Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (!L->Objects->Obj(I)->OwnerGroup) Top.push_back(L->Objects->Obj(I));
    return Top;
}
