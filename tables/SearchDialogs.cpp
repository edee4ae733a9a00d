/*
 * Shows the find or the replace dialog over a set of search settings and writes the user's choices
 * back. RunSearchDialog creates the form, whose constructor fills the controls from the settings,
 * and runs it modally. A click on OK or on the button for all first puts the typed texts at the
 * top of the combos' own lists; after ShowModal returns, Store copies the controls, lists
 * included, into the settings. Cancelling skips Store, so the settings keep their values. With a
 * field that has a catalogue or a lookup, the replace dialog also offers that field's symbols and
 * help.
 */
#include "tables/SearchDialogs.h"

#include "catalog/Cat.h"
#include "components/Fields.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "tables/Search.h"

namespace {

// The find dialog, and with Replace the replace dialog ("Zastąp"): made in code, the controls named as the
// resources of the system name them.
class TF_SearchDialog : public TForm {
public:
    // E supplies the starting state, but the search text comes from Text, which the caller may
    // have taken from a cell. Replace and Field are set before the body runs, since the layout
    // depends on both.
    TF_SearchDialog(bool AReplace, TSearchReplace& E, const String& Text, TCustomQVField* AField)
        : TForm(Application, TCreateNew{}), Replace(AReplace), Field(AField) {
        AfterConstruction();
        SetName(Replace ? QStringLiteral("F_SearchReplace") : QStringLiteral("F_Search"));
        SetCaption(Replace ? QStringLiteral("Zastąp") : QStringLiteral("Znajdź"));
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetHelpContext(Replace ? 62070 : 62060);
        const bool Symbols = Replace && Field && (Field->GetCat() || Field->LookUp());
        // The narrower combo makes room for the symbol button: 90 + 325 + 4 + 26 = 445, the same
        // right edge as a full combo, 90 + 355, and as the right-hand groups, 230 + 215.
        const Integer ComboW = Symbols ? 325 : 355;
        Integer Y = 8;
        auto* L1 = Make<TLabel>(QStringLiteral("L_OldString"), 8, Y + 3, 80, 16);
        L1->SetCaption(QStringLiteral("Zna&jdź:"));
        Old = Make<TComboBox>(QStringLiteral("CB_OldStringS"), 90, Y, ComboW, 22);
        L1->SetFocusControl(Old);
        Old->Items()->Assign(&E.FindHistory);
        Old->SetText(Text);
        if (Symbols) SymbolButton(QStringLiteral("SB_OldSymbols"), 90 + ComboW + 4, Y, Old);
        Y += 28;
        // In the find dialog New stays null, and so does Question below; code that uses them has
        // to test Replace or the pointer first.
        if (Replace) {
            auto* L2 = Make<TLabel>(QStringLiteral("L_NewString"), 8, Y + 3, 80, 16);
            L2->SetCaption(QStringLiteral("Zamień &na:"));
            New = Make<TComboBox>(QStringLiteral("CB_NewStrings"), 90, Y, ComboW, 22);
            L2->SetFocusControl(New);
            New->Items()->Assign(&E.ReplaceHistory);
            New->SetText(E.ReplaceText);
            if (Symbols) SymbolButton(QStringLiteral("SB_NewSymbols"), 90 + ComboW + 4, Y, New);
            Y += 28;
        }
        auto* GOptions = Group(QStringLiteral("GB_Options"), QStringLiteral("Uwzględniaj"), 8, Y, 215, 70);
        CaseSens = Check(GOptions, QStringLiteral("CASESens"), QStringLiteral(" Wielkość &liter"), 20, E.CaseSensitive);
        WordsOnly = Check(GOptions, QStringLiteral("WordsOnly"), QStringLiteral(" Tylko całe &słowa"), 42,
                          E.WholeWords);
        if (Replace)
            Question = Check(GOptions, QStringLiteral("Question"), QStringLiteral(" P&ytanie przy zamianie"), 64,
                             E.ConfirmReplace);
        // The third check box ends at 64 + 18 = 82, below the 70 high group of the find dialog.
        if (Replace) GOptions->SetHeight(92);
        auto* GScope = Group(QStringLiteral("GB_Scope"), QStringLiteral("Zakres"), 230, Y, 215, 92);
        // Radio buttons exclude each other within one parent, so scope, direction and starting
        // point each need a group box of their own.
        Column = Radio(GScope, QStringLiteral("Column"), QStringLiteral(" &Bieżąca kolumna"), 20, E.ScopeColumn);
        Global = Radio(GScope, QStringLiteral("Global"), QStringLiteral(" &Globalnie"), 42, E.ScopeGlobal);
        Selection = Radio(GScope, QStringLiteral("Selection"), QStringLiteral(" Zaznaczony &tekst"), 64,
                          E.ScopeSelection);
        // The scope group is 92 high in both dialogs, so the next row starts 6 below it whatever
        // the height of the options group.
        Y += 98;
        auto* GDir = Group(QStringLiteral("GB_Direction"), QStringLiteral("Kierunek"), 8, Y, 215, 70);
        Up = Radio(GDir, QStringLiteral("SearchUp"), QStringLiteral(" W gó&rę"), 20, E.SearchUp);
        Down = Radio(GDir, QStringLiteral("SearchDown"), QStringLiteral(" W &dołu"), 42, E.SearchDown);
        auto* GFrom = Group(QStringLiteral("GB_From"),
                            Replace ? QStringLiteral("Zamieniaj od") : QStringLiteral("Szukaj od"), 230, Y, 215, 70);
        FromCaret = Radio(GFrom, QStringLiteral("FromCaret"), QStringLiteral(" od pozycji &karetki"), 20, E.FromCaret);
        FromStart = Radio(GFrom, QStringLiteral("FromStart"), String(), 42, E.FromStart);
        // DirectionChanged writes the caption of FromStart, so the handlers and the first call
        // come after that button is made. The call also supplies the caption, which was created
        // empty.
        Up->OnClick = [this](TObject*) { DirectionChanged(); };
        Down->OnClick = [this](TObject*) { DirectionChanged(); };
        DirectionChanged();
        Y += 80;
        // Buttons follow at steps of 85. Four of them from 100 end at 435 and three from 130 end
        // at 380, both within the client width of 455.
        Integer X = Replace ? 100 : 130;
        auto* Ok = Button(QStringLiteral("B_OK"), Replace ? QStringLiteral("&Zastąp") : QStringLiteral("&Znajdź"), X, Y,
                          mrOk);
        Ok->SetDefault(true);
        Ok->OnClick = [this](TObject*) { Confirm(); };
        X += 85;
        if (Replace) {
            // mrAll closes the dialog like OK but stays distinguishable; SearchReplaceText derives
            // ReplaceAll from it.
            auto* All = Button(QStringLiteral("B_All"), QStringLiteral("&Wszystkie"), X, Y, mrAll);
            All->OnClick = [this](TObject*) { Confirm(); };
            X += 85;
        }
        auto* Cancel = Button(QStringLiteral("B_Cancel"), QStringLiteral("Anuluj"), X, Y, mrCancel);
        Cancel->SetCancel(true);
        // E is captured by reference and must outlive the form. RunSearchDialog ensures this by
        // freeing the form before it returns.
        Cancel->OnClick = [this, &E](TObject*) {
            // The combos show the newest entries again.
            if (E.FindHistory.Count() > 0) Old->SetText(E.FindHistory.Strings(0));
            if (New && E.ReplaceHistory.Count() > 0) New->SetText(E.ReplaceHistory.Strings(0));
        };
        X += 85;
        auto* Help = Button(QStringLiteral("B_Help"), QStringLiteral("Pomo&c"), X, Y, mrNone);
        Help->SetHelpContext(HelpContext());
        SetClientWidth(455);
        SetClientHeight(Y + 34);
        OnActivate = [this](TObject*) {
            if (Old->CanFocus()) Old->SetFocus();
        };
        // F1: the field's own help in a combo of the replace dialog, else the control's hint.
        SetKeyPreview(true);
        // Key preview lets the form see F1 before the focused control does. Without an active
        // control there is nothing to give help on, and the key is left alone.
        OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
            if (Key != VK_F1 || !ActiveControl()) return;
            auto* Combo = dynamic_cast<TComboBox*>(ActiveControl());
            if (Replace && Field && Combo && (Field->GetCat() || Field->LookUp())) {
                // Clearing the key marks F1 as handled, so it does not go on to the combo. The
                // text chosen in the help comes back through the callback.
                Key = 0;
                Field->Help(Combo, Combo->Text(), [Combo](TObject*, const String& S) { Combo->SetText(S); });
                if (Combo->CanFocus()) Combo->SetFocus();
                return;
            }
            HandleHintHelpKey(ActiveControl(), Key);
        };
        // Comes last, so that a stored position is applied to a form that already has its final
        // size.
        LoadFormPosition(this, 2);
    }
    // Saving in the destructor covers every way out of the dialog, cancelling and exceptions
    // included.
    ~TF_SearchDialog() override { SaveFormPosition(this, 2); }

    // The dialog's values into E (OK or all).
    void Store(TSearchReplace& E) {
        E.FindText = Old->Text();
        // Confirm has already put the current text at the top of this list, so the copied history
        // starts with FindText.
        E.FindHistory.Assign(Old->Items());
        E.CaseSensitive = CaseSens->Checked();
        E.WholeWords = WordsOnly->Checked();
        E.ScopeColumn = Column->Checked();
        E.ScopeGlobal = Global->Checked();
        E.ScopeSelection = Selection->Checked();
        E.SearchUp = Up->Checked();
        E.SearchDown = Down->Checked();
        E.FromCaret = FromCaret->Checked();
        E.FromStart = FromStart->Checked();
        // New and Question exist only in the replace dialog; after a plain find the replace
        // settings stay as they were.
        if (Replace) {
            E.ReplaceText = New->Text();
            E.ReplaceHistory.Assign(New->Items());
            E.ConfirmReplace = Question->Checked();
        }
    }

    TComboBox* Old = nullptr;
    TComboBox* New = nullptr;

private:
    template <class T>
    T* Make(const String& Name, Integer L, Integer T0, Integer W, Integer H, TWinControl* Parent = nullptr) {
        // The form owns each control and frees it with itself, so the raw pointers kept in the
        // fields need no deletion. Without a Parent the control sits directly on the form.
        auto* C = new T(this);
        C->SetName(Name);
        C->SetParent(Parent ? Parent : this);
        C->SetBounds(L, T0, W, H);
        return C;
    }
    TGroupBox* Group(const String& Name, const String& Caption, Integer L, Integer T0, Integer W, Integer H) {
        auto* G = Make<TGroupBox>(Name, L, T0, W, H);
        G->SetCaption(Caption);
        return G;
    }
    TCheckBox* Check(TWinControl* P, const String& Name, const String& Caption, Integer T0, bool Value) {
        // T0 counts from the top of the group box. Left 10 and width 195 end at 205, inside the
        // 215 wide groups.
        auto* C = Make<TCheckBox>(Name, 10, T0, 195, 18, P);
        C->SetCaption(Caption);
        C->SetCheckedValue(Value);
        return C;
    }
    TRadioButton* Radio(TWinControl* P, const String& Name, const String& Caption, Integer T0, bool Value) {
        auto* C = Make<TRadioButton>(Name, 10, T0, 195, 18, P);
        C->SetCaption(Caption);
        C->SetCheckedValue(Value);
        return C;
    }
    TButton* Button(const String& Name, const String& Caption, Integer L, Integer T0, TModalResult R) {
        auto* B = Make<TButton>(Name, L, T0, 80, 25);
        B->SetCaption(Caption);
        B->SetModalResult(R);
        return B;
    }
    // Called only when the constructor has found a catalogue or lookup on Field, so Field is not
    // null here.
    void SymbolButton(const String& Name, Integer L, Integer T0, TComboBox* Combo) {
        auto* B = new TSpeedButton(this);
        B->SetName(Name);
        B->SetParent(this);
        B->SetBounds(L, T0, 26, 22);
        // The catalogue's glyph when it has one.
        auto* Cat = dynamic_cast<TCustomCat*>(Field->GetCat());
        // A field with only a lookup, or a catalogue of another class, makes the cast yield null,
        // and the button shows dots instead of a glyph.
        if (TBitmap* Glyph = Cat ? Cat->GetGlyph() : nullptr) B->SetGlyph(Glyph);
        else B->SetCaption(QStringLiteral("..."));
        B->SetHint(QStringLiteral("Symbole związane z polem"));
        B->SetShowHint(true);
        // The field opens its list at the combo, using the combo's size, and the chosen symbol
        // replaces the whole text. The focus then returns to the combo so that typing can go on.
        B->OnClick = [this, Combo](TObject*) {
            if (Field)
                Field->PullDown(Combo, Combo->Text(), 0, 0, Combo->Width(), Combo->Height(),
                                [Combo](TObject*, const String& S) { Combo->SetText(S); });
            if (Combo->CanFocus()) Combo->SetFocus();
        };
    }
    void DirectionChanged() {
        // The wording of this starting point depends on the search direction, so it is loaded
        // again at each change.
        FromStart->SetCaption(LoadMessageText(Up->Checked() ? 10304 : 10305, {}));
    }
    // Works on the combos' lists, not on the settings, which only Store changes. With "a", "b",
    // "c" in the list and "b" typed, the old "b" is removed and the list becomes "b", "a", "c".
    void Confirm() {
        AddSearchHistory(*Old->Items(), Old->Text());
        if (New) AddSearchHistory(*New->Items(), New->Text());
    }

    bool Replace;
    // Not owned, and null when the caller has no field, as in SearchFind.
    TCustomQVField* Field;
    TCheckBox *CaseSens = nullptr, *WordsOnly = nullptr, *Question = nullptr;
    TRadioButton *Column = nullptr, *Global = nullptr, *Selection = nullptr, *Up = nullptr, *Down = nullptr,
                 *FromCaret = nullptr, *FromStart = nullptr;
};

}  // namespace

Integer RunSearchDialog(TSearchReplace& E, bool Replace, const String& Text, TCustomQVField* Field) {
    auto* F = new TF_SearchDialog(Replace, E, Text, Field);
    Integer R = mrCancel;
    try {
        R = F->ShowModal();
        // The values have to be read before the form is freed, because the controls go with it. An
        // exception from here also frees the form and is passed on.
        if (R == mrOk || R == mrAll) F->Store(E);
    } catch (...) {
        FreeObject(F);
        throw;
    }
    FreeObject(F);
    return R;
}
