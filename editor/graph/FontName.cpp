/*
 * Lets the user pick a font name from a list and see a preview in that font. SelectFontName puts
 * the starting name in FontName, FormActivate finds its row, and LB_FontNamesClick writes the
 * chosen row's text back. The caller's string changes only when the dialog ends with mrOk.
 */
#include "FontName.h"

#include "components/GeneratedLookUps.h"
#include "components/LookUpControls.h"
#include "objects/tools/FormPlacement.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"

BEGIN_CLASS(TF_SelectFontName, TBar_Form)
    PUBLISHED_FIELD("LB_FontNames", &TF_SelectFontName::LB_FontNames)
    PUBLISHED_FIELD("FontLookUp", &TF_SelectFontName::FontLookUp)
    PUBLISHED_FIELD("Mem_FontPreview", &TF_SelectFontName::Mem_FontPreview)
    PUBLISHED_FIELD("Btn_Ok", &TF_SelectFontName::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_SelectFontName::Btn_Cancel)
    PUBLISHED_METHOD("FormCreate", &TF_SelectFontName::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_SelectFontName::FormDestroy)
    PUBLISHED_METHOD("FormActivate", &TF_SelectFontName::FormActivate)
    PUBLISHED_METHOD("LB_FontNamesClick", &TF_SelectFontName::LB_FontNamesClick)
    PUBLISHED_METHOD("LB_FontNamesDblClick", &TF_SelectFontName::LB_FontNamesDblClick)
END_CLASS

void TF_SelectFontName::FormCreate(TObject*) {
    Mem_FontPreview->SetReadOnly(true);
    LoadFormPosition(this, 1);
}

void TF_SelectFontName::FormDestroy(TObject*) { SaveFormPosition(this, 1); }

void TF_SelectFontName::FormActivate(TObject*) {
    Integer I = -1;
    for (Integer K = 0; K < LB_FontNames->GetItemCount(); ++K)
        if (LB_FontNames->GetItemText(K) == FontName) {
            I = K;
            break;
        }
    // A name that is not in the list falls back to the first row; an empty list keeps -1, which
    // the click handler ignores.
    if (I < 0 && LB_FontNames->GetItemCount() > 0) I = 0;
    LB_FontNames->SetItemIndex(I);
    // Called directly so that the preview and FontName match the row just set. After a fallback,
    // FontName becomes the text of row 0.
    LB_FontNamesClick(LB_FontNames);
}

void TF_SelectFontName::LB_FontNamesClick(TObject*) {
    const Integer I = LB_FontNames->ItemIndex();
    if (I < 0) return;
    const String Name = LB_FontNames->GetItemText(I);
    if (I > 0) {
        Mem_FontPreview->Font()->SetName(Name);
        Mem_FontPreview->SetVisible(true);
    } else {
        Mem_FontPreview->SetVisible(false);
    }
    FontName = Name;
}

void TF_SelectFontName::LB_FontNamesDblClick(TObject*) { SetModalResult(mrOk); }

bool SelectFontName(TComponent* Owner, bool AddByLayer, String& Name) {
    auto* F = Create<TF_SelectFontName>(Owner);
    bool Ok = false;
    try {
        // Set before ShowModal, because FormActivate searches the list as soon as the form is
        // shown.
        F->FontLookUp->SetAddByLayer(AddByLayer);
        F->FontName = Name;
        if (F->ShowModal() == mrOk) {
            Name = F->FontName;
            Ok = true;
        }
    } catch (...) {
        FreeObject(F);
        throw;
    }
    FreeObject(F);
    return Ok;
}
