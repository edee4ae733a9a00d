/*
 * Builds the fixed set of bars that the demo programs show: a main menu with File and Edit, a
 * Tools bar and a long bar of thirty buttons. Build makes each bar, creates the items and places
 * them through links, then shows the bars. Clicked commands come back through OnCommand.
 */
#include "DemoBars.h"

#include "toolbars/BarLinks.h"
#include "toolbars/BarRegistry.h"

namespace {
TBarItemLink* Link(TBarItemLinks* Links, TBarItem* I, bool BeginGroup = false) {
    TBarItemLink* L = Links->Add();
    L->SetItem(I);
    L->SetBeginGroup(BeginGroup);
    return L;
}

TBar* MakeBar(TBarManager* M, const char* Caption, int Row) {
    TBar* B = M->Bars()->Add();
    B->SetCaption(QString::fromLatin1(Caption));
    B->SetDockingStyle(dsTop);
    B->SetRow(Row);
    B->SetOneOnRow(true);
    return B;
}
}  // namespace

template <typename T> T* TDemoBars::Item(TComponent* Form, const char* Caption) {
    auto* I = new T(Form);
    I->SetCaption(QString::fromUtf8(Caption));
    // Sub-items click as they open; only commands are reported.
    if (!dynamic_cast<TCustomBarSubItem*>(I))
        I->OnClick = [this, I](TObject*) {
            // OnCommand is read at click time, so it may be set before or after Build. "&Open" is
            // reported as "Open". The handler holds this object's pointer, so the object must
            // outlive its items.
            if (OnCommand) OnCommand(StripAccelerators(I->Caption()).toStdString());
        };
    return I;
}
// The template's body is in this source file, so this instantiation lets other files link against
// the button version.
template TBarButton* TDemoBars::Item<TBarButton>(TComponent*, const char*);

void TDemoBars::Build(TComponent* Form, TBarManager* Manager) {
    MainMenu = MakeBar(Manager, "Main menu", 0);
    MainMenu->SetIsMainMenu(true);
    File = Item<TBarSubItem>(Form, "&File");
    EditMenu = Item<TBarSubItem>(Form, "&Edit");
    Open = Item(Form, "&Open");
    Save = Item(Form, "&Save");
    Save->SetShortCut(scCtrl | 'S');
    Recent = Item<TBarSubItem>(Form, "&Recent");
    First = Item(Form, "&First file");
    Exit = Item(Form, "E&xit");
    Copy = Item(Form, "&Copy");
    // Link order is position: the demo reads File as the main menu's item 0 and New as the Tools
    // bar's.
    Link(MainMenu->ItemLinks(), File);
    Link(MainMenu->ItemLinks(), EditMenu);
    Link(File->ItemLinks(), Open);
    Link(File->ItemLinks(), Save);
    Link(File->ItemLinks(), Recent);
    Link(File->ItemLinks(), Exit, true);
    Link(Recent->ItemLinks(), First);
    Link(EditMenu->ItemLinks(), Copy);

    Tools = MakeBar(Manager, "Tools", 1);
    New = Item(Form, "New");
    Bold = Item(Form, "Bold");
    Bold->SetButtonStyle(bsChecked);
    Cut = Item(Form, "Cut");
    Cut->SetEnabled(false);
    Name = Item<TBarEdit>(Form, "Name");
    Name->SetWidth(80);
    Layer = Item<TBarCombo>(Form, "Layer");
    Layer->SetWidth(80);
    for (const char* S : {"Walls", "Pipes", "Radiators"}) Layer->Items()->Add(QString::fromLatin1(S));
    Link(Tools->ItemLinks(), New);
    Link(Tools->ItemLinks(), Bold);
    Link(Tools->ItemLinks(), Cut, true);
    Link(Tools->ItemLinks(), Name, true);
    Link(Tools->ItemLinks(), Layer);

    Long = MakeBar(Manager, "Long", 2);
    // Captions run from Button0 to Button29; the temporary string lives until Item has returned.
    for (int I = 0; I < 30; ++I) Link(Long->ItemLinks(), Item(Form, ("Button" + std::to_string(I)).c_str()));

    // The recent order of a form resource's bars is their order (links added one by one each come first).
    for (TBar* B : {MainMenu, Tools, Long}) B->ItemLinks()->ApplyLoadedState(false);

    MainMenu->SetVisible(true);
    Tools->SetVisible(true);
    Long->SetVisible(true);
}
