/*
 * Binds the form's components and event handlers to their resource names, then logs what the
 * handlers receive. Each handler appends one entry to Log, so the order of entries is the order in
 * which the events fired. GetChildren extends the base class's enumeration to components that are
 * not controls, such as a bar manager.
 */
#include "BarTestForm.h"

BEGIN_CLASS(TF_BarTest, TForm)
    PUBLISHED_FIELD("BarManager1", &TF_BarTest::BarManager1)
    PUBLISHED_FIELD("BarDockControl1", &TF_BarTest::BarDockControl1)
    PUBLISHED_FIELD("B_Open", &TF_BarTest::B_Open)
    PUBLISHED_FIELD("B_Save", &TF_BarTest::B_Save)
    PUBLISHED_FIELD("B_Left", &TF_BarTest::B_Left)
    PUBLISHED_FIELD("B_Right", &TF_BarTest::B_Right)
    PUBLISHED_FIELD("B_Bold", &TF_BarTest::B_Bold)
    PUBLISHED_FIELD("B_Copy", &TF_BarTest::B_Copy)
    PUBLISHED_FIELD("B_Tools", &TF_BarTest::B_Tools)
    PUBLISHED_FIELD("E_Find", &TF_BarTest::E_Find)
    PUBLISHED_FIELD("C_Plain", &TF_BarTest::C_Plain)
    PUBLISHED_FIELD("C_Layer", &TF_BarTest::C_Layer)
    PUBLISHED_FIELD("S_File", &TF_BarTest::S_File)
    PUBLISHED_FIELD("S_Recent", &TF_BarTest::S_Recent)
    PUBLISHED_FIELD("L_Windows", &TF_BarTest::L_Windows)
    PUBLISHED_FIELD("K_Edit", &TF_BarTest::K_Edit)
    PUBLISHED_FIELD("G_Edit", &TF_BarTest::G_Edit)
    PUBLISHED_FIELD("PM_Main", &TF_BarTest::PM_Main)
    PUBLISHED_FIELD("PM_Tools", &TF_BarTest::PM_Tools)
    PUBLISHED_FIELD("ActionList1", &TF_BarTest::ActionList1)
    PUBLISHED_FIELD("A_Copy", &TF_BarTest::A_Copy)
    PUBLISHED_METHOD("OpenClick", &TF_BarTest::OpenClick)
    PUBLISHED_METHOD("SaveClick", &TF_BarTest::SaveClick)
    PUBLISHED_METHOD("CopyExecute", &TF_BarTest::CopyExecute)
    PUBLISHED_METHOD("ManagerClickItem", &TF_BarTest::ManagerClickItem)
END_CLASS

void TF_BarTest::OpenClick(TObject*) { Log.push_back("open"); }
void TF_BarTest::SaveClick(TObject*) { Log.push_back("save"); }
void TF_BarTest::CopyExecute(TObject*) { Log.push_back("copy"); }
// Unlike the fixed words above, this entry carries the item's own name: an item named B_Save gives
// "item B_Save".
void TF_BarTest::ManagerClickItem(TBarManager*, TBarItem* Item) { Log.push_back("item " + Item->Name().toStdString()); }

void TF_BarTest::GetChildren(TGetChildProc Proc, TComponent* Root) {
    TForm::GetChildren(Proc, Root);
    for (int I = 0; I < ComponentCount(); ++I) {
        TComponent* C = Components(I);
        // Both conditions prevent double listing: the base call already handles controls, and a
        // component with a parent is that parent's to report.
        if (!dynamic_cast<TControl*>(C) && !C->HasParent()) Proc(C);
    }
}
