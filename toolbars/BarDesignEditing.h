#pragma once
// Design-mode editing of a bar manager, as the customize dialog's design pages and editors do it:
// categories, commands (create, rename, delete, clear, reorder), groups and their members, the
// all-commands list, the name and add-item editors' rules. The form designer is reached only through
// the design hook below; with no designer installed, a plain one works on the form directly.
#include "BarItems.h"
#include "BarManager.h"

#include <functional>
#include <vector>

class IBarDesignHook {
public:
    virtual ~IBarDesignHook() = default;
    virtual void SelectComponent(TPersistent* Component) = 0;
    // A name based on Base unused on the form (Base1, Base2, ...).
    virtual String UniqueName(TBarManager* Manager, const String& Base) = 0;
    virtual void RenameComponent(TComponent* Component, const String& NewName) = 0;
    virtual void DeleteItem(TBarItem* Item) = 0;
    virtual void EditItem(TBarItem* Item) = 0;
    // The component the designer has selected (nullptr for none).
    virtual TPersistent* GetSelection(TBarManager*) { return nullptr; }
    virtual void Modified(TBarManager* Manager) = 0;
};
// The installed hook; a plain one (no selection, delete frees, rename sets the name) when none is.
IBarDesignHook& BarDesignHook();
void SetBarDesignHook(IBarDesignHook* Hook);  // nullptr restores the plain hook

// Questions the editing asks the user (39007, 39008); answering True means OK. Default: OK.
using TBarDesignConfirm = std::function<bool(const String& Text)>;

class TBarDesignEditing {
public:
    explicit TBarDesignEditing(TBarManager* Manager) : FManager(Manager) {}
    TBarManager* Manager() const { return FManager; }
    TBarDesignConfirm Confirm;

    // ---- Categories (each returns the row to select; -1 when nothing changed) ----
    int AddCategory(const String& Name);
    int InsertCategory(int Row, const String& Name);
    bool RenameCategory(int Row, const String& Name);
    bool CanDeleteCategory(int Row) const;
    int DeleteCategory(int Row);

    // ---- Commands of a category ----
    // The proposed name of a new item of Class: the class name without its first letter and the
    // first number not used by an item of the manager (compared without regard to case).
    String ProposeItemName(TClass Class) const;
    // The add-item editor's OK: nullptr (and nothing left behind) when the form refuses the name.
    TBarItem* CreateItem(TClass Class, int Category, const String& Name, const String& Caption);
    // Renames through the designer; False (name kept) when the form refuses the name.
    bool RenameItem(TBarItem* Item, const String& NewName);
    // Deletes through the designer; the row to select afterwards in Items (-1 when empty). An error of
    // the designer passes on after the list was refreshed.
    int DeleteCommand(std::vector<TBarItem*>& Items, int Row);
    bool ClearCategory(int Category);
    // Moves the command at Row by Delta (-1 or +1) in the manager's item order; the new row (Row at an edge).
    int MoveCommand(std::vector<TBarItem*>& Items, int Row, int Delta);
    bool DeletingCommands() const { return FDeletingCommands; }

    // ---- All commands page ----
    std::vector<TBarItem*> AllCommands(bool WithShortCutOnly) const;

    // ---- Name editor ----
    // Closing the name editor with OK: refused (39011 shown) when another toolbar has that caption.
    bool NameEditorCanClose(const String& Name, bool IsCategory, TBar* Bar, String* Error = nullptr) const;

    // ---- Groups ----
    TBarGroup* AddGroup();
    // Deletes the group at Index; the index of the group to select afterwards (-1 when none is left).
    int DeleteGroup(int Index);
    void MoveGroup(int Index, int Delta);
    // Adds the chosen objects (headings give nullptr); a recursive group raises 39012 after the ones before it.
    void AddMembers(TBarGroup* Group, const std::vector<TComponent*>& Chosen);
    // Removes the selected members; the member to select afterwards (nullptr when none).
    TComponent* DeleteMembers(TBarGroup* Group, const std::vector<int>& Selected, int FocusedRow);
    // Gathers the selected members into one block one row up (down); the new selected rows.
    std::vector<int> MoveMembers(TBarGroup* Group, std::vector<int> Selected, int Delta);

private:
    void Modified();
    TBarManager* FManager;
    bool FDeletingCommands = false;
};
