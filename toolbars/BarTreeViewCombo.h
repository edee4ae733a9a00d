/*
 * Declares a combo item, the tree control that serves as its drop-down and the control that stands
 * for the item in a bar or menu. The item keeps the chosen node and the drop-down settings, while
 * images, indent, nodes and most tree events live in the tree itself. Tree and item point at each
 * other through FCombo and FTree, and TreeGone cuts the item's side of that link. A choice made in
 * the tree goes through ChooseSelected to the item, which holds it in FSelectedNode.
 */
#pragma once
// The tree-view combo: a combo item whose drop-down is a tree; the chosen node's text is the item's
// Text. Its drop-down tree floats on the desktop; in a menu a click opens a dialog with a copy of it.
#include "BarDropDownFrame.h"
#include "BarItemControl.h"
#include "BarItems.h"

#include "platform/controls/ComCtrls.h"

#include <algorithm>
#include <functional>

// The tree and the combo refer to each other, so the combo is declared ahead of the tree class
// that stores a pointer to it.
class TBarTreeViewCombo;
class TForm;

class TBarTreeView : public TCustomTreeView {
    DECLARE_CLASS(TBarTreeView, TCustomTreeView)
    DECLARE_MESSAGE_MAP
public:
    TBarTreeView(TComponent* Owner, TBarTreeViewCombo* Combo, bool DropDownMode);
    ~TBarTreeView() override;
    TBarTreeViewCombo* Combo() const { return FCombo; }
    bool DropDownMode() const { return FDropDownMode; }
    // The first node in depth-first order whose text equals S, letter case aside.
    TTreeNode* FindNodeByText(const String& S) const;
    // Chooses the selected node (unless the item vetoes it): the item takes it, the menus close.
    void ChooseSelected();
    // The strip of a resizable drop-down (screen coordinates, as last painted).
    TDropDownCorner GripCorner() const { return FFrame.Corner; }
    const TRect& SizeGripRect() const { return FFrame.GripRect; }
    const TRect& CloseButtonRect() const { return FFrame.CloseRect; }
    bool CloseButtonHot() const { return FFrame.Hot; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change(TTreeNode* Node) override;
    void Delete(TTreeNode* Node) override;
    void WndProc(TMessage& M) override;
    void WMGetMinMaxInfo(TMessage& M);
    void WMMouseActivate(TMessage& M);

private:
    // Each of the two classes is a friend of the other, so a change to the private part of one has
    // to be checked against the code of both.
    friend class TBarTreeViewCombo;
    bool NodeAt(LPARAM Pos);
    void SyncSelection();
    void RepaintFrame();
    bool FrameMessage(TMessage& M);
    TDropDownFrame FFrame;
    TBarTreeViewCombo* FCombo;
    // There is a getter but no setter, so code outside the two friend classes cannot change the
    // role a tree was constructed with.
    bool FDropDownMode;
};

using TBarTreeViewCanSelectNodeEvent = TEvent<void(TBarTreeViewCombo* Sender, TTreeNode* Node, bool& CanSelect)>;

class TBarTreeViewCombo : public TCustomBarCombo {
    DECLARE_CLASS(TBarTreeViewCombo, TCustomBarCombo)
public:
    explicit TBarTreeViewCombo(TComponent* Owner);
    ~TBarTreeViewCombo() override;

    TBarTreeView* TreeView() const { return FTree; }
    TTreeNode* SelectedNode() const { return FSelectedNode; }
    void SetSelectedNode(TTreeNode* Node);
    virtual void SelectedNodeChanged();
    bool CanSelectSelected();
    bool HasImageInEdit() const;

    bool AllowResizing() const { return FAllowResizing; }
    void SetAllowResizing(bool Value) { FAllowResizing = Value; }
    bool ChooseByDblClick() const { return FChooseByDblClick; }
    void SetChooseByDblClick(bool Value) { FChooseByDblClick = Value; }
    Integer DropDownHeight() const { return FDropDownHeight; }
    // Heights below 100 are raised to 100: 40 is stored as 100, while 180 stays 180. The field's
    // default of 150 already meets this floor.
    void SetDropDownHeight(Integer Value) { FDropDownHeight = std::max<Integer>(100, Value); }
    Integer DropDownWidth() const { return FDropDownWidth; }
    // The same floor of 100 applies to the width. The call just stores the number; a drop-down
    // that is already open is not resized here.
    void SetDropDownWidth(Integer Value) { FDropDownWidth = std::max<Integer>(100, Value); }
    bool FullExpand() const { return FFullExpand; }
    void SetFullExpand(bool Value) { FFullExpand = Value; }
    bool ShowImageInEdit() const { return FShowImageInEdit; }
    void SetShowImageInEdit(bool Value);
    // Read from and written to the drop-down tree.
    TCustomImageList* Images() const;
    void SetImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const;
    void SetStateImages(TCustomImageList* Value);
    Integer Indent() const;
    void SetIndent(Integer Value);
    TTreeNodes* Items() const;
    void SetItems(TTreeNodes* Value);
    bool ShowButtons() const;
    void SetShowButtons(bool Value);
    bool ShowLines() const;
    void SetShowLines(bool Value);
    bool ShowRoot() const;
    void SetShowRoot(bool Value);
    TSortType SortType() const;
    void SetSortType(TSortType Value);

    TBarTreeViewCanSelectNodeEvent OnCanSelectNode;
    TTVChangedEvent OnTreeViewChange;
    // The drop-down tree's own events (its Sender is the tree); with the tree gone they read empty.
    TTVChangingEvent OnChanging() const { return FTree ? FTree->OnChanging : TTVChangingEvent(); }
    // With the tree gone the handler is dropped, not remembered, so a later read through the
    // getter gives an empty event. The other event setters below work the same way.
    void SetOnChanging(const TTVChangingEvent& Value) { if (FTree) FTree->OnChanging = Value; }
    TTVExpandingEvent OnExpanding() const { return FTree ? FTree->OnExpanding : TTVExpandingEvent(); }
    void SetOnExpanding(const TTVExpandingEvent& Value) { if (FTree) FTree->OnExpanding = Value; }
    TTVCollapsingEvent OnCollapsing() const { return FTree ? FTree->OnCollapsing : TTVCollapsingEvent(); }
    void SetOnCollapsing(const TTVCollapsingEvent& Value) { if (FTree) FTree->OnCollapsing = Value; }
    TTVExpandedEvent OnExpanded() const { return FTree ? FTree->OnExpanded : TTVExpandedEvent(); }
    void SetOnExpanded(const TTVExpandedEvent& Value) { if (FTree) FTree->OnExpanded = Value; }
    TTVExpandedEvent OnCollapsed() const { return FTree ? FTree->OnCollapsed : TTVExpandedEvent(); }
    void SetOnCollapsed(const TTVExpandedEvent& Value) { if (FTree) FTree->OnCollapsed = Value; }
    TTVCompareEvent OnCompare() const { return FTree ? FTree->OnCompare : TTVCompareEvent(); }
    void SetOnCompare(const TTVCompareEvent& Value) { if (FTree) FTree->OnCompare = Value; }
    TTVExpandedEvent OnGetImageIndex() const { return FTree ? FTree->OnGetImageIndex : TTVExpandedEvent(); }
    void SetOnGetImageIndex(const TTVExpandedEvent& Value) { if (FTree) FTree->OnGetImageIndex = Value; }
    TTVExpandedEvent OnGetSelectedIndex() const { return FTree ? FTree->OnGetSelectedIndex : TTVExpandedEvent(); }
    void SetOnGetSelectedIndex(const TTVExpandedEvent& Value) { if (FTree) FTree->OnGetSelectedIndex = Value; }

    void SetText(const String& Value) override;
    void DrawValue(TCanvas* Canvas, const TRect& R, TBarItemLink* Link) override;
    bool CheckKeyForDropDownWindow(Word Key, TShiftState Shift) override;
    HWND GetDropDownWindow() override;
    void DropDown(int X, int Y) override;
    void DropDownShown() override;
    // The in-place window got the focus: the tree shows the chosen node.
    void EditingStarted();

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoClick() override;

private:
    friend class TBarTreeView;
    // Both pointers go together because the chosen node belongs to the tree: kept alone,
    // FSelectedNode would point into a tree that no longer exists. Once FTree is null, the event
    // getters above take their empty branch.
    void TreeGone() { FTree = nullptr, FSelectedNode = nullptr; }
    TBarTreeView* FTree = nullptr;
    TTreeNode* FSelectedNode = nullptr;
    bool FUpdatingText = false;
    String FLoadedText;
    // Kept beside the text because an empty string alone could not tell a loaded empty text from
    // no loaded text.
    bool FHasLoadedText = false;
    bool FAllowResizing = true, FChooseByDblClick = true, FFullExpand = false, FShowImageInEdit = true;
    Integer FDropDownHeight = 150, FDropDownWidth = 200;
};

// Has no data of its own: height and focus handling are overridden, and whatever else it does
// comes from the general combo control.
class TBarTreeViewComboControl : public TCustomBarComboControl {
    DECLARE_CLASS(TBarTreeViewComboControl, TCustomBarComboControl)
public:
    TBarTreeViewComboControl() = default;
    int CalcHeight() const override;
    void SetFocused(bool Value) override;
};
