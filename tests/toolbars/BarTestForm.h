#pragma once
// A form whose resource holds a bar manager with every item class, categories, a group, three bars
// (docked on an edge, on a free dock, floating) and popup menus with sub-items.
#include "toolbars/BarDocks.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarPopupMenu.h"

#include "platform/controls/ActnList.h"
#include "platform/forms/Forms.h"

#include <string>
#include <vector>

class TF_BarTest : public TForm {
    DECLARE_CLASS(TF_BarTest, TForm)
public:
    using TForm::TForm;
    TBarManager* BarManager1 = nullptr;
    TBarDockControl* BarDockControl1 = nullptr;
    TBarButton* B_Open = nullptr;
    TBarButton* B_Save = nullptr;
    TBarButton* B_Left = nullptr;
    TBarButton* B_Right = nullptr;
    TBarButton* B_Bold = nullptr;
    TBarButton* B_Copy = nullptr;
    TBarButton* B_Tools = nullptr;
    TBarEdit* E_Find = nullptr;
    TCustomBarCombo* C_Plain = nullptr;
    TBarCombo* C_Layer = nullptr;
    TBarSubItem* S_File = nullptr;
    TBarSubItem* S_Recent = nullptr;
    TBarListItem* L_Windows = nullptr;
    TBarContainerItem* K_Edit = nullptr;
    TBarGroup* G_Edit = nullptr;
    TBarPopupMenu* PM_Main = nullptr;
    TBarPopupMenu* PM_Tools = nullptr;
    TActionList* ActionList1 = nullptr;
    TAction* A_Copy = nullptr;
    std::vector<std::string> Log;
    void OpenClick(TObject* Sender);
    void SaveClick(TObject* Sender);
    void CopyExecute(TObject* Sender);
    void ManagerClickItem(TBarManager* Sender, TBarItem* Item);
    // The controls, then the components that have no parent (the form layer lists only controls).
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
};
