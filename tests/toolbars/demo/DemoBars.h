#pragma once
// The bars of the window tests and of the Xvfb demo: a main menu (File with Open, Save Ctrl+S, a Recent
// sub-menu and Exit; Edit with Copy), a toolbar of buttons in every state with an edit and a combo,
// and a second toolbar of 30 buttons, longer than the form.
#include "toolbars/BarItems.h"
#include "toolbars/BarManager.h"
#include "toolbars/Bars.h"

#include <functional>
#include <string>

struct TDemoBars {
    TBar *MainMenu = nullptr, *Tools = nullptr, *Long = nullptr;
    TBarSubItem *File = nullptr, *EditMenu = nullptr, *Recent = nullptr;
    TBarButton *Open = nullptr, *Save = nullptr, *First = nullptr, *Exit = nullptr, *Copy = nullptr;
    TBarButton *New = nullptr, *Bold = nullptr, *Cut = nullptr;
    TBarEdit* Name = nullptr;
    TBarCombo* Layer = nullptr;
    // Told the caption (without '&') of every command clicked.
    std::function<void(const std::string&)> OnCommand;

    // Makes the items (owned by Form) and the bars of Manager, and shows the bars.
    void Build(TComponent* Form, TBarManager* Manager);
    template <typename T = TBarButton> T* Item(TComponent* Form, const char* Caption);
};
