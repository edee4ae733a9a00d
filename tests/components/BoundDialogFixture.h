/*
 * Provides a dialog whose record of fields is linked to a test object, and the fixture that opens
 * it and feeds it input. Linking loads the object's values into the controls; edits stay in the
 * controls until OK checks them and writes the record back. The fixture fills the object before
 * linking, pumps messages after input, and answers message boxes from a modal hook so that no test
 * waits on one.
 */
#pragma once
// The bound dialog of the dialog tests: a dialog on the dialog base form whose record is bound to a test
// object, shown, with message boxes answered at once and counted.
#include "TestItems.h"

#include "components/BarForm.h"
#include "components/DBControls.h"
#include "components/ExtCheckBox.h"
#include "components/Groups.h"
#include "components/LookUpControls.h"
#include "components/PictureWnd.h"
#include "components/PopupList.h"
#include "components/PullDowns.h"
#include "components/Split.h"
#include "components/TabSets.h"
#include "toolbars/BarItemControl.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarPopupMenu.h"
#include "toolbars/BarWindows.h"
#include "toolbars/Bars.h"
#include "objects/tools/Messages.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/Sound.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <vector>

// The class table with the published names is in BoundDialogTest.cpp; a control or handler added
// here needs its entry there.
class TF_BoundDialog : public TBar_Form {
    DECLARE_CLASS(TF_BoundDialog, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TQVDBCaptionLabel* L_Symbol = nullptr;
    TQVDBCaptionLabel* L_Nel = nullptr;
    TQVDBUnitsLabel* U_Nel = nullptr;
    TQVDBTextLabel* T_L2 = nullptr;
    TQVDBEdit* E_Symbol = nullptr;
    TQVDBEdit* E_Nel = nullptr;
    TQVDBEdit* E_L2 = nullptr;
    TQVDBCheckBox* CB_Visible = nullptr;
    TQVDBMemo* M_Note = nullptr;
    TQVDBLookUpComboBox* CB_Typ = nullptr;
    TQVDBLookUpListBox* LB_Kind = nullptr;
    TQVDBComboBox* CO_Count = nullptr;
    TQVDBListBox* LI_Grey = nullptr;
    TQVDBExtCheckBox* XC_Portrait = nullptr;
    TQVDBRadioButton* RB_Landscape = nullptr;
    TQVDBRadioGroup* RG_Steps = nullptr;
    TQVDBCheckBoxGroup* CG_Level = nullptr;
    TQVDBPictureWnd* PW_Symbol = nullptr;
    TPullDownSBtn* PB_Symbol = nullptr;
    TQVTabSet* TS_Pages = nullptr;
    ToxSplit* SP_Parts = nullptr;
    ToxScrollPane* P_Style = nullptr;
    ToxScrollPane* P_Note = nullptr;
    TQVDBEdit* E_Style = nullptr;
    TQVDBTextLabel* T_Style = nullptr;
    TPropertyLookUpField* PF_Style = nullptr;
    TLookUp* LU_Types = nullptr;
    TPropertyLookUpField* PF_Typ = nullptr;
    // The DF_ fields keep their value in themselves, so tests read it back from the field; the PF_
    // ones write to the linked object.
    TDataLookUpField* DF_Kind = nullptr;
    TPropertyIntegerField* PF_Count = nullptr;
    TPropertyByteField* PF_Grey = nullptr;
    TPropertyBooleanField* PF_Portrait = nullptr;
    TPropertyBooleanField* PF_Landscape = nullptr;
    TDataIntegerField* DF_Steps = nullptr;
    TPropertyWordField* PF_Level = nullptr;
    TButton* B_OK = nullptr;
    TButton* B_Cancel = nullptr;
    TQVDBRecord* R_Item = nullptr;
    TPropertyStringField* PF_Symbol = nullptr;
    TPropertyIntegerField* PF_Nel = nullptr;
    TPropertyFloatField* PF_L2 = nullptr;
    TPropertyBooleanField* PF_Visible = nullptr;
    TDataStringField* DF_Note = nullptr;
    int Commits = 0, Refusals = 0;
    // The pull-down beside the symbol offers the type codes; the chosen one replaces the symbol's text.
    void SymbolPullDown(TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) {
        TSetTextEvent Put;
        // The chosen text goes to the edit alone; the object's symbol still waits for OK.
        Put.Bind(E_Symbol, &TQVDBEdit::ReplaceText);
        LU_Types->PullDown(PB_Symbol, rsIdStr, Put);
    }
    // The second page shows the style alone.
    void PagesChange(TObject*, Integer NewTab, bool&) { P_Note->SetVisible(NewTab != 1); }
    // OK commits only a record whose controls are all valid.
    void OKClick(TObject*) {
        // On a refusal the modal result stays untouched and the dialog remains open. The tests
        // then expect one message box and the focus back on the invalid control.
        if (!R_Item->CheckControls(true)) {
            ++Refusals;
            return;
        }
        R_Item->SetFieldData();
        ++Commits;
        SetModalResult(mrOk);
    }
};

class BoundDialog : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        Item.Symbol = "ZAW-1";
        Item.Nel = 3;
        // Shown as 5,0: the edit works in thousandths of the stored unit, so typing 2*3 stores
        // 0.006.
        Item.L2 = 0.005;
        Item.L2Formula = "5";  // the formula in shown units, as the field writes it
        Item.Visible = false;
        // An id of the lookup list, not a position: id 7 is the item at index 1, between ids 3 and
        // 9.
        Item.Typ = 7;
        Item.Style = 3;
        Item.Count = 1;
        Item.Grey = 0;
        // A bit mask of the check boxes: 1 is box 0 alone, and checking box 2 as well gives 1 + 4
        // = 5.
        Item.Level = 1;
        F = Create<TF_BoundDialog>(Application);
        // The texts are added before the record is linked, so that Count 1 has an entry at index 1
        // to select.
        for (const char* T : {"Mało", "Średnio", "Dużo"}) F->CO_Count->Items()->Add(QString::fromUtf8(T));
        for (const char* T : {"Biały", "Szary", "Czarny"}) F->LI_Grey->Items()->Add(QString::fromUtf8(T));
        F->R_Item->SetLinkObject(&Item);
        F->Show();
        Pump();
        // Message boxes are answered at once and counted.
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Opened) {
                Boxes.push_back(E.Text);
                // A yes/no question gets IDOK too, which counts as an answer other than Yes.
                E.Close(IDOK);
            }
        });
    }
    void TearDown() override {
        // The hook captures the fixture, so it must not outlive the test.
        SetModalHook(nullptr);
        while (Screen->FormCount() > 0) FreeObject(Screen->Forms(0));
        Pump();
        // Only a test that installed the bar windows sets this flag; they are removed once the
        // forms using them are gone.
        if (BarWindows) RemoveBarWindows();
        ResetTestServices();
    }
    static void Pump() { Application->ProcessMessages(); }
    static void Key(WORD Vk, char32_t Ch = 0) {
        InputKeyPress(Vk, Ch);
        Pump();
    }
    static void Type(const QString& Text) {
        for (QChar C : Text) {
            // A character without a key code below keeps 0 and is still sent as a character.
            WORD Vk = 0;
            if (C.isDigit()) Vk = WORD('0' + C.digitValue());
            else if (C.isLetter()) Vk = WORD(C.toUpper().unicode());
            else if (C == QLatin1Char('*')) Vk = VK_MULTIPLY;
            else if (C == QLatin1Char(',')) Vk = 0xBC;
            else if (C == QLatin1Char(' ')) Vk = VK_SPACE;
            InputKeyPress(Vk, C.unicode());
        }
        Pump();
    }
    // Focuses Edit and replaces its text by typing.
    static void Retype(TWinControl* Edit, const QString& Text) {
        Edit->SetFocus();
        Pump();
        // Selects the whole text so that the first typed character replaces it. This comes after
        // the focus is handled, because entering an edit may swap its value for its formula. An
        // empty Text types nothing and leaves the old text.
        SendMessage(Edit->Handle(), EM_SETSEL, 0, -1);
        Type(Text);
    }
    static TPoint ScreenOf(TControl* C, TPoint P) { return C->ClientToScreen(P); }

    TTestItem Item;
    TF_BoundDialog* F = nullptr;
    QStringList Boxes;
    bool BarWindows = false;
};
