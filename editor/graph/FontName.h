#pragma once
// TF_SelectFontName ("Wybór nazwy czcionki"): the font-name chooser of the object tables' font fields,
// a list of the font lookup's names with a preview. The caller sets FontName (and the lookup's
// AddByLayer) before showing it and reads FontName after OK.
#include "components/BarForm.h"

class TButton;
class TFontLookUp;
class TLookUpListBox;
class TMemo;

class TF_SelectFontName : public TBar_Form {
    DECLARE_CLASS(TF_SelectFontName, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    // ---- from the resource ----
    TLookUpListBox* LB_FontNames = nullptr;
    TFontLookUp* FontLookUp = nullptr;
    TMemo* Mem_FontPreview = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;

    // The chosen font name.
    String FontName;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormActivate(TObject* Sender);
    void LB_FontNamesClick(TObject* Sender);
    void LB_FontNamesDblClick(TObject* Sender);
};

// Runs the chooser on Name (AddByLayer: offer "Jak warstwa"); on OK Name becomes the chosen name.
bool SelectFontName(TComponent* Owner, bool AddByLayer, String& Name);
