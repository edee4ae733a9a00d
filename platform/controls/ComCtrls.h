/*
 * Wraps the Windows common controls in classes that keep nodes, pages, panels and settings in
 * their own fields beside the state the window holds. The tree, tab, status and progress controls
 * each override CreateParams and CreateWnd, the points where those fields can be turned into
 * window styles and contents. User actions travel the other way: window messages reach the
 * handlers, and changes that may be refused have a Can... virtual paired with the one that reports
 * the change. Helper collections are held in unique_ptr and point back to their control with plain
 * pointers, so the control must outlive them.
 */
#pragma once
// The common controls of the class library: tree view (nodes with text, images and data, expanded and
// collapsed, selected), tab control, page control with tab sheets, status bar and progress bar.
#include "platform/controls/StdCtrls.h"
#include "platform/core/Collection.h"
#include "platform/graphics/ImgList.h"

#include <memory>
#include <vector>

class TCustomTreeView;
class TTreeNodes;

ENUM(TNodeAttachMode, naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert)
ENUM(TSortType, stNone, stData, stText, stBoth)

class TTreeNode : public TPersistent {
    // A node knows its parent, its children and its TTreeNodes owner, all by plain pointer. Moving
    // or removing one therefore involves three places: the list that holds it, its FParent and its
    // window item.
    DECLARE_CLASS(TTreeNode, TPersistent)
public:
    // Leaves FOwner null, so a node made this way belongs to no tree until an owner is set.
    TTreeNode() = default;
    // Records the owner only. The node is not yet in FRoots or in a parent's FChildren, so it
    // can't be reached by walking the tree until it is put in one of them.
    explicit TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}
    ~TTreeNode() override;

    String Text() const { return FText; }
    void SetText(const String& Value);
    void* Data() const { return FData; }
    // Stores the pointer and nothing more: the window isn't told, the nodes aren't sorted again,
    // and a previous value is not freed.
    void SetData(void* Value) { FData = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    Integer SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(Integer Value);
    Integer StateIndex() const { return FStateIndex; }
    void SetStateIndex(Integer Value);
    Integer OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(Integer Value);
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const;
    // Children, or a button as if it had some.
    bool HasChildren() const { return !FChildren.empty() || FHasChildren; }
    // Sets the flag that HasChildren combines with the real list. With no children and the flag
    // on, HasChildren is true while Count is 0 and GetFirstChild is null, so test the pointer
    // before using it. Turning the flag off can't make HasChildren false while FChildren has
    // entries.
    void SetHasChildren(bool Value);
    bool Deleting() const { return FDeleting; }

    // Direct children only; TTreeNodes::Count covers all levels. A root with two children that
    // have three children each gives 2 here, while the whole tree counts 9.
    int Count() const { return int(FChildren.size()); }
    TTreeNode* Item(int Index) const;
    TTreeNode* operator[](int Index) const { return Item(Index); }
    TTreeNode* Parent() const { return FParent; }
    int Level() const;
    int Index() const;
    int AbsoluteIndex() const;
    // Null when there are no children, which lets a loop start here, continue with GetNextChild
    // and stop at null without checking Count first.
    TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
    TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // Steps from Value to its next sibling and doesn't look at this node at all, so Value has to
    // be one of its children for the result to be one too. Null in gives null out.
    TTreeNode* GetNextChild(TTreeNode* Value) const { return Value ? Value->GetNextSibling() : nullptr; }
    // The next and previous node in the tree's order (children before siblings).
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    // Whether every parent is expanded.
    bool IsVisible() const;
    bool HasAsParent(TTreeNode* Value) const;

    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    void Delete();
    void DeleteChildren();
    void MakeVisible();
    TRect DisplayRect(bool TextOnly) const;
    void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);

    HTREEITEM ItemId() const { return FItemId; }
    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;

private:
    // Both friends can write the private fields directly, so a setter is not the only place where
    // a node's state may change.
    friend class TTreeNodes;
    friend class TCustomTreeView;
    // Returns the list itself by reference, so inserting or erasing through it changes the tree.
    // Iterators into it are invalidated by such changes, as with any vector.
    std::vector<TTreeNode*>& Siblings() const;
    // Takes the field by reference, so one body can serve the four index properties, which differ
    // only in the field they store.
    void SetIndex(Integer& Field, Integer Value);
    TTreeNodes* FOwner = nullptr;
    TTreeNode* FParent = nullptr;
    // Vector order is child order: front is the first child and back is the last. The elements are
    // plain pointers, so erasing or clearing them frees no node; that has to be done explicitly.
    std::vector<TTreeNode*> FChildren;
    String FText;
    void* FData = nullptr;
    // Image indexes count from 0, so -1 is outside the range and keeps "none set" apart from the
    // first image.
    Integer FImageIndex = -1, FSelectedIndex = -1, FStateIndex = -1, FOverlayIndex = -1;
    bool FExpanded = false;
    bool FHasChildren = false;
    bool FDeleting = false;
    // A handle issued by the tree view window, null until there is one. It means something only to
    // the window that issued it, so once that window is destroyed the old value must not be used,
    // though the node itself can live on.
    HTREEITEM FItemId = nullptr;
};

// Holds the top-level nodes directly and reaches the rest through each node's FChildren. The nodes
// exist as objects apart from the window's items, and ItemId links the two.
class TTreeNodes : public TPersistent {
    DECLARE_CLASS(TTreeNodes, TPersistent)
public:
    TTreeNodes() = default;
    explicit TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}
    ~TTreeNodes() override;
    void Assign(TPersistent* Source) override;

    // The forms that take only text pass nullptr as the node's data to the matching ...Object
    // form, so a change made there covers both.
    TTreeNode* Add(TTreeNode* Sibling, const String& S) { return AddObject(Sibling, S, nullptr); }
    TTreeNode* AddObject(TTreeNode* Sibling, const String& S, void* Ptr);
    TTreeNode* AddFirst(TTreeNode* Sibling, const String& S) { return AddObjectFirst(Sibling, S, nullptr); }
    TTreeNode* AddObjectFirst(TTreeNode* Sibling, const String& S, void* Ptr);
    TTreeNode* AddChild(TTreeNode* Parent, const String& S) { return AddChildObject(Parent, S, nullptr); }
    TTreeNode* AddChildObject(TTreeNode* Parent, const String& S, void* Ptr);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const String& S) { return AddChildObjectFirst(Parent, S, nullptr); }
    TTreeNode* AddChildObjectFirst(TTreeNode* Parent, const String& S, void* Ptr);
    // Before Sibling (at the end of the top level when nullptr).
    TTreeNode* Insert(TTreeNode* Sibling, const String& S) { return InsertObject(Sibling, S, nullptr); }
    TTreeNode* InsertObject(TTreeNode* Sibling, const String& S, void* Ptr);
    void Clear();
    // Calls straight through Node, so it must not be null.
    void Delete(TTreeNode* Node) { Node->Delete(); }
    void BeginUpdate();
    void EndUpdate();

    // Every node, in the tree's order.
    int Count() const;
    // Index runs over all levels in tree order, not over FRoots. If the first root has children,
    // item 1 is its first child and not the second root.
    TTreeNode* Item(int Index) const;
    TTreeNode* operator[](int Index) const { return Item(Index); }
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
    TCustomTreeView* Owner() const { return FOwner; }
    // The node of a window item (nullptr for none).
    TTreeNode* GetNode(HTREEITEM ItemId) const;

protected:
    // Nodes aren't ordinary properties, so this is the hook through which they can be put in a
    // stream, with ReadData and WriteData as the two directions.
    void DefineProperties(TFiler* Filer) override;

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    // A parent and a position are enough to describe any place in the tree; a null Parent stands
    // for the top level, where nodes have no parent node.
    TTreeNode* InternalAdd(TTreeNode* Parent, int Index, const String& S, void* Ptr);
    void InsertInWindow(TTreeNode* Node);
    // Must read the fields in the same order and sizes as WriteData writes them, so change the two
    // together.
    void ReadData(TReader* Reader);
    void WriteData(TWriter* Writer);
    TCustomTreeView* FOwner = nullptr;
    // Top-level nodes in display order. As with FChildren, the vector holds plain pointers and
    // frees nothing by itself.
    std::vector<TTreeNode*> FRoots;
    // A count rather than a flag, so BeginUpdate and EndUpdate can nest: two begins and one end
    // leave 1, and only the second end brings it back to 0.
    int FUpdateCount = 0;
};

using TTVChangingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVChangedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
// Compare < 0 puts Node1 first; Data is 0 for the tree's own sorting.
using TTVCompareEvent = TEvent<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, Integer Data, Integer& Compare)>;

// Ties the node objects to a tree view window. The nodes are kept in FNodes for the life of the
// control, while the window may be destroyed and created again during that time.
class TCustomTreeView : public TWinControl {
    DECLARE_CLASS(TCustomTreeView, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;

    TTreeNodes* Items() const { return FNodes.get(); }
    // Copies into the existing collection through Assign. FNodes itself is not replaced, so a
    // pointer obtained earlier from Items stays good, and the caller keeps Value.
    void SetItems(TTreeNodes* Value) { FNodes->Assign(Value); }
    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* Value);
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* Value);
    TTreeNode* GetNodeAt(int X, int Y);
    void FullExpand();
    void FullCollapse();
    // Sorts the top nodes (and with Recurse every level) by text, or by OnCompare when it is set.
    void AlphaSort(bool Recurse = true);
    // Constantly false, so code that asks before acting on a label edit takes the "not editing"
    // branch.
    bool IsEditing() const { return false; }

    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value);
    Integer Indent() const { return FIndent; }
    void SetIndent(Integer Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool RightClickSelect() const { return FRightClickSelect; }
    // Changes the field only; nothing is sent to the window.
    void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool Value);
    TSortType SortType() const { return FSortType; }
    void SetSortType(TSortType Value);
    bool ToolTips() const { return FToolTips; }
    void SetToolTips(bool Value) { FToolTips = Value; }
    Integer ChangeDelay() const { return FChangeDelay; }
    void SetChangeDelay(Integer Value) { FChangeDelay = Value; }

    TTVChangedEvent OnChange;
    // The handler receives AllowChange by reference and refuses the change by setting it to false.
    // OnExpanding and OnCollapsing work the same way, whereas OnChange has no such parameter and
    // can only observe.
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVCollapsingEvent OnCollapsing;
    // The two image events pass just the sender and the node and return nothing, so a handler
    // gives its answer by setting the index on the node.
    TTVExpandedEvent OnExpanded, OnCollapsed, OnDeletion, OnGetImageIndex, OnGetSelectedIndex;
    TTVCompareEvent OnCompare;

protected:
    friend class TTreeNode;
    friend class TTreeNodes;
    int CompareNodes(TTreeNode* A, TTreeNode* B);
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // The library calls this when a component is being removed. FImages and FStateImages are not
    // owned, so this is the chance to clear them before they dangle.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual bool CanChange(TTreeNode* Node);
    virtual void Change(TTreeNode* Node);
    virtual bool CanExpand(TTreeNode* Node);
    virtual bool CanCollapse(TTreeNode* Node);
    // These three are hooks of the view that take the node concerned. They share names with
    // TTreeNode's methods but are separate functions, and overriding them is how a derived view
    // can react.
    virtual void Expand(TTreeNode* Node);
    virtual void Collapse(TTreeNode* Node);
    virtual void Delete(TTreeNode* Node);
    virtual void GetImageIndex(TTreeNode* Node);
    virtual void GetSelectedIndex(TTreeNode* Node);
    // The window sends its notifications to its parent, and the library passes them back to the
    // control as this message. That is how user selection and expansion become known here.
    void CNNotify(TMessage& M);
    void WMRButtonDown(TMessage& M);
    // With DragMode dmAutomatic a press on a node selects it before the drag begins.
    void WndProc(TMessage& M) override;
    void WMLButtonDown(TMessage& M);
    void SetImageListOf(int Which, TCustomImageList* List);

    // Owned by the view and destroyed with it, before the TWinControl part, so the nodes' back
    // pointer to the view doesn't have to outlast it.
    std::unique_ptr<TTreeNodes> FNodes;
    // Points at a node in FNodes without owning it, so it has to be moved or cleared when that
    // node is deleted.
    TTreeNode* FSelected = nullptr;
    bool FAutoExpand = false, FHideSelection = true, FHotTrack = false, FReadOnly = false, FRightClickSelect = false;
    bool FRowSelect = false, FShowButtons = true, FShowLines = true, FShowRoot = true, FToolTips = true;
    TBorderStyle FBorderStyle = bsSingle;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    // An image list reports changes of its content through a registered link. Each list has its
    // own link, so replacing one list leaves the other's registration alone.
    std::unique_ptr<TChangeLink> FImageLink, FStateLink;
    Integer FIndent = 19;
    TSortType FSortType = stNone;
    Integer FChangeDelay = 0;
    bool FRecreating = false;
};

// Adds no members or behaviour; the inherited constructors are enough. Changes meant for derived
// trees as well belong in TCustomTreeView.
class TTreeView : public TCustomTreeView {
    DECLARE_CLASS(TTreeView, TCustomTreeView)
public:
    using TCustomTreeView::TCustomTreeView;
};

// ---- Tabs ----

ENUM(TTabPosition, tpTop, tpBottom, tpLeft, tpRight)
ENUM(TTabStyle, tsTabs, tsButtons, tsFlatButtons)
using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;

class TCustomTabControl;

// The captions of a tab control's tabs: the window's while it has one.
class TTabStrings : public TStrings {
    DECLARE_CLASS(TTabStrings, TStrings)
public:
    TTabStrings() = default;
    explicit TTabStrings(TCustomTabControl* Control) : FControl(Control) {}
    void Clear() override;
    void Delete(Integer Index) override;
    void Insert(Integer Index, const String& S) override;
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    // The captions have two homes, the window and FSaved, and this is the moment the window takes
    // over. It can only do its work once the handle exists.
    void WindowCreated();
    // The counterpart of WindowCreated. It has to be called while the window still exists, since
    // the captions can't be read from it afterwards.
    void WindowDestroying();

protected:
    // These protected overrides are the storage primitives that the general TStrings operations,
    // Assign among them, are built on.
    String Get(Integer Index) const override;
    Integer GetCount() const override;
    TObject* GetObject(Integer Index) const override;
    void Put(Integer Index, const String& S) override;
    void PutObject(Integer Index, TObject* AObject) override;

private:
    // Tells which home is current. An operation has to use the same one for reading and writing,
    // or the count and the captions would disagree.
    bool Live() const;
    TCustomTabControl* FControl = nullptr;
    TStringList FSaved;
};

class TCustomTabControl : public TWinControl {
    DECLARE_CLASS(TCustomTabControl, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomTabControl(TComponent* AOwner);
    ~TCustomTabControl() override;
    // The area the pages take (client coordinates).
    TRect DisplayRect();
    Integer IndexOfTabAt(int X, int Y);
    TRect TabRect(Integer Index);
    Integer RowCount();

    TStrings* Tabs() const { return FTabs.get(); }
    // Copies the strings in through Assign, so the TTabStrings object stays in place and the
    // caller keeps Value.
    void SetTabs(TStrings* Value) { FTabs->Assign(Value); }
    Integer TabIndex();
    void SetTabIndex(Integer Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle Value);
    SmallInt TabHeight() const { return FTabHeight; }
    void SetTabHeight(SmallInt Value);
    SmallInt TabWidth() const { return FTabWidth; }
    void SetTabWidth(SmallInt Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value);
    bool RaggedRight() const { return FRaggedRight; }
    void SetRaggedRight(bool Value);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    friend class TTabStrings;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // Rect arrives by reference, so the override can narrow it to the page area before the
    // children are aligned and keep them off the tabs.
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual bool CanChange();
    virtual void Change();
    // By default tab 0 shows image 0, tab 1 image 1 and so on. A derived class overrides this when
    // the image doesn't follow from the tab's position.
    virtual Integer GetImageIndex(Integer TabIndex) { return TabIndex; }
    void UpdateTabImages();
    // With graphic controls on it the tabs paint under them, into the control's paint DC.
    void PaintWindow(HDC Dc) override;
    void CNNotify(TMessage& M);
    void WMSize(TMessage& M);

    std::unique_ptr<TTabStrings> FTabs;
    // Tabs count from 0, so -1 stands for no tab.
    Integer FSavedIndex = -1;
    bool FMultiLine = false, FHotTrack = false, FRaggedRight = false;
    TTabPosition FTabPosition = tpTop;
    TTabStyle FStyle = tsTabs;
    SmallInt FTabHeight = 0, FTabWidth = 0;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageLink;
};

// Adds nothing to the base class. Its captions are set directly through Tabs, whereas in
// TPageControl the tabs stand for sheets.
class TTabControl : public TCustomTabControl {
    DECLARE_CLASS(TTabControl, TCustomTabControl)
public:
    using TCustomTabControl::TCustomTabControl;
};

class TPageControl;

// One page of a TPageControl. It is a full window control with children of its own, and its
// caption, image and visibility describe the tab that stands for it.
class TTabSheet : public TWinControl {
    DECLARE_CLASS(TTabSheet, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    // Runs ahead of the destructor, while the object is still whole and virtual calls still reach
    // derived classes.
    void BeforeDestruction() override;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* Value);
    // The place among all the sheets, hidden ones included, so it can differ from TabIndex. With
    // three sheets and the middle tab hidden, the last has PageIndex 2 but TabIndex 1.
    Integer PageIndex() const;
    void SetPageIndex(Integer Value);
    // The sheet's place among the tabs that show (-1 when its tab is hidden).
    Integer TabIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    bool Highlighted() const { return FHighlighted; }
    // Stores the flag without telling the page control or its window.
    void SetHighlighted(bool Value) { FHighlighted = Value; }
    TNotifyEvent OnShow, OnHide;

protected:
    friend class TPageControl;
    void ReadState(TReader* Reader) override;
    // The tab shows its own copy of the caption, held by the page control, so a new sheet caption
    // has to be carried over to it.
    void CMTextChanged(TMessage& M);
    void CMShowingChanged(TMessage& M);
    // One end of a two-way link whose other end is the entry in the control's FPages. Both must
    // change together, or one side keeps a pointer to something that no longer knows it.
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    Integer FImageIndex = -1;
    bool FHighlighted = false;
};

// Keeps a list of sheets and one active sheet on top of the tab control. Since sheets can hide
// their tabs, page numbers and tab numbers are separate sequences and must be converted, never
// mixed.
class TPageControl : public TCustomTabControl {
    DECLARE_CLASS(TPageControl, TCustomTabControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const { return int(FPages.size()); }
    // Uses at, so a bad index throws std::out_of_range. With three pages both 3 and -1 throw,
    // because -1 becomes a huge value when cast to size_t.
    TTabSheet* Pages(int Index) const { return FPages.at(size_t(Index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* Page);
    Integer ActivePageIndex() const;
    void SetActivePageIndex(Integer Value);
    // CheckTabVisible decides whether sheets with hidden tabs are passed over. It has no default
    // here, unlike in SelectNextPage, so each caller has to choose.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible);
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
    // Brings the page holding AControl forward.
    void ShowControl(TControl* AControl);

    // Streaming lists a control's children through this call. The override lets them come in page
    // order, which matters because a sheet's position is part of its meaning; SetChildOrder is the
    // matching way to set it.
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;

protected:
    friend class TTabSheet;
    // Called once the component has been read in full, when the sheets exist and links between
    // them can be settled.
    void Loaded() override;
    void Change() override;
    // The number passed in is a tab position, not a page position. With sheets 0, 1 and 2 and the
    // tab of sheet 1 hidden, tab 1 belongs to sheet 2, so the inherited answer of 1 would pick the
    // wrong sheet's image.
    Integer GetImageIndex(Integer TabIndex) override;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void UpdateTab(TTabSheet* Page);
    void UpdateTabs();
    void CMDialogKey(TMessage& M);
    // Holds the sheets in page order, hidden tabs included, as plain pointers; removing an entry
    // does not free the sheet.
    std::vector<TTabSheet*> FPages;
    // Null when no page is active. It has to change before its sheet leaves FPages for good.
    TTabSheet* FActivePage = nullptr;
    bool FUpdatingTabs = false;
};

// ---- Status bar and progress bar ----

ENUM(TStatusPanelStyle, psText, psOwnerDraw)
ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised)

class TStatusBar;

class TStatusPanel : public TCollectionItem {
    DECLARE_CLASS(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection* Collection);
    void Assign(TPersistent* Source) override;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel Value);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle Value);
    String Text() const { return FText; }
    void SetText(const String& Value);
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value);

private:
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    TStatusPanelStyle FStyle = psText;
    String FText;
    Integer FWidth = 50;
};

class TStatusPanels : public TOwnedCollection {
    DECLARE_CLASS(TStatusPanels, TOwnedCollection)
public:
    explicit TStatusPanels(TStatusBar* StatusBar);
    // The cast is unchecked and relies on the collection creating its items as TStatusPanel, which
    // is settled by the class given to it at construction. Items depends on the same rule.
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(TCollection::Items(Index)); }

protected:
    // The collection passes the item that changed, or null when the list as a whole did.
    // TStatusBar makes this class a friend so that it can reach UpdatePanel for the first case and
    // UpdatePanels for the second.
    void Update(TCollectionItem* Item) override;

private:
    // Has no initial value of its own and depends on the constructor. The bar owns this
    // collection, so the pointer is a plain link back.
    TStatusBar* FStatusBar;
};

using TDrawPanelEvent = TEvent<void(TStatusBar* StatusBar, TStatusPanel* Panel, TRect Rect)>;

// Shows either a row of panels or, in simple mode, a single text. Both are kept in separate
// fields, so switching SimplePanel needs neither to be entered again.
class TStatusBar : public TWinControl {
    DECLARE_CLASS(TStatusBar, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    TStatusPanels* Panels() const { return FPanels.get(); }
    void SetPanels(TStatusPanels* Value) { FPanels->Assign(Value); }
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    String SimpleText() const { return FSimpleText; }
    void SetSimpleText(const String& Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    // The canvas OnDrawPanel paints on.
    TCanvas* Canvas() const { return FCanvas.get(); }
    TDrawPanelEvent OnDrawPanel;

protected:
    friend class TStatusPanels;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void UpdatePanels();
    void UpdatePanel(int Index);
    void WMSize(TMessage& M);
    // The request to paint an owner-drawn part, passed back by the parent. Its device context is
    // good only while the message is handled, so the canvas must not go on using it afterwards.
    void CNDrawItem(TMessage& M);

    std::unique_ptr<TStatusPanels> FPanels;
    std::unique_ptr<TCanvas> FCanvas;
    bool FSimplePanel = false;
    String FSimpleText;
    bool FSizeGrip = true;
};

ENUM(TProgressBarOrientation, pbHorizontal, pbVertical)

class TProgressBar : public TWinControl {
    DECLARE_CLASS(TProgressBar, TWinControl)
public:
    explicit TProgressBar(TComponent* AOwner);
    // Takes its distance from Step, while StepBy is given one. With the initial values, ten steps
    // of 10 cover the range from 0 to 100.
    void StepIt();
    void StepBy(Integer Delta);
    Integer Min() const { return FMin; }
    void SetMin(Integer Value);
    Integer Max() const { return FMax; }
    void SetMax(Integer Value);
    // Not a plain read of FPosition as Min and Max are of their fields, so callers should use this
    // rather than the field.
    Integer Position() const;
    void SetPosition(Integer Value);
    Integer Step() const { return FStep; }
    void SetStep(Integer Value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    Integer FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
    bool FSmooth = false;
    TProgressBarOrientation FOrientation = pbHorizontal;
};
