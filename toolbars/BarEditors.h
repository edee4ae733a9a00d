#pragma once
// The design-mode editors of the Customize dialog: the add-item editor (a new item of a registered
// class, named through the designer hook), the member picker of a group and the sub-menu editor, a
// caption strip that shows a sub-item's links as a free-standing menu below itself.
#include "BarTypes.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"

#include <vector>

class TBarItemAddEditor : public TForm {
    DECLARE_CLASS(TBarItemAddEditor, TForm)
public:
    using TForm::TForm;
    TLabel* LType = nullptr;
    TLabel* LCategory = nullptr;
    TLabel* LName = nullptr;
    TLabel* LCaption = nullptr;
    TComboBox* ComboBox1 = nullptr;  // type: the n-th row is the n-th class shown in customizing
    TComboBox* ComboBox2 = nullptr;  // category
    TEdit* Edit1 = nullptr;          // name
    TEdit* Edit2 = nullptr;          // caption
    TButton* BOk = nullptr;
    TButton* BCancel = nullptr;
    TBarItem* NewItem = nullptr;
    TBarManager* Manager = nullptr;

    void Fill(int Category);
    TClass SelectedClass() const;
    void ComboBox1Click(TObject* Sender);
    void FormShow(TObject* Sender);
    void BOkClick(TObject* Sender);
};

// The new item, or nullptr when the user cancelled.
TBarItem* ShowAddItemEditor(TBarManager* Manager, int Category);

class TfrmAddGroupItems : public TForm {
    DECLARE_CLASS(TfrmAddGroupItems, TForm)
public:
    using TForm::TForm;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel4 = nullptr;
    TPanel* Panel5 = nullptr;
    TListBox* lbGroupItems = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;
    TBarGroup* Group = nullptr;
    std::vector<TComponent*>* TargetList = nullptr;

    // Rows: "~" headings (no object), then groups and items (TBarGroup or TBarItem objects).
    void Fill();
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void lbGroupItemsDrawItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State);
    void lbGroupItemsMeasureItem(TWinControl* Control, Integer Index, Integer& Height);

private:
    TWndMethod FSavedListProc;
};

// True when the user confirmed; the chosen objects (nullptr for a chosen heading) are appended to List.
bool ShowAddGroupItemsEditor(TBarGroup* Group, std::vector<TComponent*>& List);

class TBarSubMenuEditor : public TForm {
    DECLARE_CLASS(TBarSubMenuEditor, TForm)
public:
    using TForm::TForm;
    TBarItemLinks* ItemLinks() const { return FItemLinks; }
    // nullptr frees the editor.
    void SetItemLinks(TBarItemLinks* Links);
    int MenuWidth = 0;
    // Opens the links' menu below the editor (nothing while the edited item is dragged into it).
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    // Moves the menu to the editor's left edge directly below it.
    void PlaceMenu();
    // Closes and frees the menu window.
    void CloseMenu();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;

private:
    TBarItemLinks* FItemLinks = nullptr;
    TComponent* FWatched = nullptr;
};

// The activation the manager's customizing drag sends while the mouse passes over the editor.
constexpr UINT WM_BARSUBMENUEDITOR_ACTIVATE = 0xB000;

void OpenSubMenuEditor(TBarItemLinks* ItemLinks);
TBarSubMenuEditor* ActiveSubMenuEditor();
