// TTreeView, TTabControl, TPageControl, TStatusBar and TProgressBar.
#include "platform/controls/ComCtrls.h"

#include "platform/core/Collation.h"
#include "platform/core/Filer.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {
// An item that holds this value as its image index has no fixed image: the tree window asks for
// one through TVN_GETDISPINFO when it draws. The answer in CNNotify reads the node's fields, so an
// index can change without sending the item again.
constexpr int I_IMAGECALLBACK = -1;
}

// ---- TTreeNode ----

IMPLEMENT_CLASS(TTreeNode, TPersistent)

TTreeNode::~TTreeNode() {
    // The children are freed straight from the list, with no OnDeletion event; Delete() is the
    // path that raises it. The destructor does not take a node out of its parent's list, so the
    // loop's iterators stay valid, but whoever deletes a node that stays in use elsewhere must
    // unlink it first.
    for (TTreeNode* C : FChildren) {
        C->FParent = nullptr;
        delete C;
    }
}

TCustomTreeView* TTreeNode::TreeView() const { return FOwner ? FOwner->Owner() : nullptr; }

// The list that holds this node: the parent's children, or the tree's roots for a node without a
// parent. It is returned by reference, and Delete(), MoveTo() and CNNotify erase from it. A node
// without a parent needs a non-null FOwner here.
std::vector<TTreeNode*>& TTreeNode::Siblings() const { return FParent ? FParent->FChildren : FOwner->FRoots; }

TTreeNode* TTreeNode::Item(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FChildren[size_t(Index)];
}

// A root has level 0. WriteData stores this number and ReadData rebuilds the parents from it.
int TTreeNode::Level() const {
    int L = 0;
    for (TTreeNode* P = FParent; P; P = P->FParent) ++L;
    return L;
}

int TTreeNode::Index() const {
    // The position is searched for on each call, so its cost grows with the number of siblings.
    // GetNextSibling and GetPrevSibling rest on it, and through them the walks with GetNext and
    // GetPrev.
    auto& S = Siblings();
    auto It = std::find(S.begin(), S.end(), this);
    return It == S.end() ? -1 : int(It - S.begin());
}

int TTreeNode::AbsoluteIndex() const {
    // Counts the nodes that come before this one in the order of GetNext, whether expanded or not.
    // With roots A (children B and C) and D, the result for D is 3. It is the inverse of
    // TTreeNodes::Item.
    int I = 0;
    for (TTreeNode* N = FOwner->GetFirstNode(); N && N != this; N = N->GetNext()) ++I;
    return I;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    auto& S = Siblings();
    // An index of -1, for a node that is not in its list, gives null here instead of the first
    // sibling.
    const int I = Index();
    return I >= 0 && I + 1 < int(S.size()) ? S[size_t(I + 1)] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const int I = Index();
    return I > 0 ? Siblings()[size_t(I - 1)] : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
    // Depth-first order, a parent before its children: the first child, else the next sibling of
    // the nearest node on the way up that has one. With roots A (children B and C) and D the walk
    // goes A, B, C, D, then null.
    if (!FChildren.empty()) return FChildren.front();
    for (const TTreeNode* N = this; N; N = N->FParent)
        if (TTreeNode* S = N->GetNextSibling()) return S;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
    // The reverse of GetNext: the node just before is the deepest last descendant of the previous
    // sibling, or the parent when there is no such sibling. The first root has neither, so it
    // gives null.
    TTreeNode* P = GetPrevSibling();
    if (!P) return FParent;
    while (!P->FChildren.empty()) P = P->FChildren.back();
    return P;
}

bool TTreeNode::IsVisible() const {
    // Tells whether all the ancestors are expanded; it says nothing about the scroll position. A
    // root is visible by this test even when it is scrolled out of view.
    for (TTreeNode* P = FParent; P; P = P->FParent)
        if (!P->FExpanded) return false;
    return true;
}

TTreeNode* TTreeNode::GetNextVisible() const {
    // Like GetNext, but it does not go down into a collapsed node. The climb does not look at the
    // ancestors' expanded state, so the answer is a visible node only if this node is visible
    // itself.
    if (FExpanded && !FChildren.empty()) return FChildren.front();
    for (const TTreeNode* N = this; N; N = N->FParent)
        if (TTreeNode* S = N->GetNextSibling()) return S;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
    TTreeNode* P = GetPrevSibling();
    if (!P) return FParent;
    while (P->FExpanded && !P->FChildren.empty()) P = P->FChildren.back();
    return P;
}

// Looks at the strict ancestors: a node is not its own parent, and null gives false. MoveTo uses
// it to keep a branch from being put inside itself.
bool TTreeNode::HasAsParent(TTreeNode* Value) const {
    for (TTreeNode* P = FParent; P; P = P->FParent)
        if (P == Value) return true;
    return false;
}

namespace {
// Sends a node's text, images and state to its window item.
void SyncItem(TTreeNode* N, UINT Mask) {
    TCustomTreeView* TV = N->TreeView();
    // Without a window or an item there is nothing to update: the node's fields are the master
    // copy, and InsertInWindow sends them when the item is made.
    if (!TV || !TV->HandleAllocated() || !N->ItemId()) return;
    TVITEM V;
    // The mask decides which of the fields below the window takes over. The others are filled in
    // but ignored, so one function serves both the text and the children flag.
    V.mask = TVIF_HANDLE | Mask;
    V.hItem = N->ItemId();
    V.pszText = N->Text();
    V.iImage = I_IMAGECALLBACK;
    V.iSelectedImage = I_IMAGECALLBACK;
    V.cChildren = N->HasChildren() ? 1 : 0;
    SendMessage(TV->Handle(), TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&V));
}
}  // namespace

void TTreeNode::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    SyncItem(this, TVIF_TEXT);
    if (TCustomTreeView* TV = TreeView(); TV && TV->SortType() == stText && FOwner && !FOwner->FUpdateCount) TV->AlphaSort(false);
}

// The window asks the node for its images (I_IMAGECALLBACK) when it paints: a new index needs a repaint only.
void TTreeNode::SetIndex(Integer& Field, Integer Value) {
    Field = Value;
    if (TreeView() && TreeView()->HandleAllocated()) TreeView()->Invalidate();
}

void TTreeNode::SetImageIndex(Integer Value) { SetIndex(FImageIndex, Value); }
void TTreeNode::SetSelectedIndex(Integer Value) { SetIndex(FSelectedIndex, Value); }
void TTreeNode::SetStateIndex(Integer Value) { SetIndex(FStateIndex, Value); }
void TTreeNode::SetOverlayIndex(Integer Value) { SetIndex(FOverlayIndex, Value); }

void TTreeNode::SetHasChildren(bool Value) {
    // The window draws the expand button from the item's cChildren, so the new flag is sent at
    // once.
    FHasChildren = Value;
    SyncItem(this, TVIF_CHILDREN);
}

void TTreeNode::SetExpanded(bool Value) {
    if (Value) Expand(false);
    else Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
    // With a window the state is not changed here: the message makes the window send its expand
    // notifications, and CNNotify asks CanExpand, sets FExpanded and raises the event. Without a
    // window the same steps are done directly. A node that is already expanded, or has no
    // children, skips both.
    TCustomTreeView* TV = TreeView();
    if (!FExpanded && HasChildren()) {
        if (TV && TV->HandleAllocated() && FItemId) {
            SendMessage(TV->Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FItemId));
        } else if (!TV || TV->CanExpand(this)) {
            FExpanded = true;
            if (TV) TV->Expand(this);
        }
    }
    // The recursion runs even if this node was expanded already. It walks a copy of the child
    // list, because an expand handler may add children to this node and so invalidate the
    // iterators of the real list; children added that way are not visited.
    if (Recurse)
        for (TTreeNode* C : std::vector<TTreeNode*>(FChildren)) C->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
    // The mirror of Expand, with the same two paths: CNNotify sets FExpanded when there is a
    // window item, the code below does it when there is none. With Recurse the children are
    // visited even if this node was collapsed before.
    TCustomTreeView* TV = TreeView();
    if (FExpanded) {
        if (TV && TV->HandleAllocated() && FItemId) {
            SendMessage(TV->Handle(), TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(FItemId));
        } else if (!TV || TV->CanCollapse(this)) {
            FExpanded = false;
            if (TV) TV->Collapse(this);
        }
    }
    if (Recurse)
        for (TTreeNode* C : std::vector<TTreeNode*>(FChildren)) C->Collapse(true);
}

bool TTreeNode::Selected() const { return TreeView() && TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool Value) {
    TCustomTreeView* TV = TreeView();
    if (!TV) return;
    // Deselecting acts only on the node that is selected now, so clearing one node does not take
    // the selection from another.
    if (Value) TV->SetSelected(this);
    else if (TV->Selected() == this) TV->SetSelected(nullptr);
}

bool TTreeNode::Focused() const { return Selected() && TreeView()->Focused(); }

void TTreeNode::MakeVisible() {
    // The ancestors are expanded from the nearest one up to the root, each through Expand with its
    // events. The scroll comes after that, since an item inside a collapsed branch has no place to
    // scroll to.
    for (TTreeNode* P = FParent; P; P = P->FParent) P->Expand(false);
    TCustomTreeView* TV = TreeView();
    if (TV && TV->HandleAllocated() && FItemId) SendMessage(TV->Handle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItemId));
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
    TCustomTreeView* TV = TreeView();
    TRect R;
    if (!TV || !TV->HandleAllocated() || !FItemId) return R;
    // The message takes the item in the rectangle's first bytes; copied, not stored through a cast
    // pointer, which the optimiser may reorder against R's own stores.
    static_assert(sizeof(R) >= sizeof(FItemId));
    std::memcpy(static_cast<void*>(&R), &FItemId, sizeof(FItemId));
    // When the message fails, R still holds the bytes of the item handle, so a fresh empty
    // rectangle is returned instead of R.
    if (!SendMessage(TV->Handle(), TVM_GETITEMRECT, TextOnly, reinterpret_cast<LPARAM>(&R))) return TRect();
    return R;
}

void TTreeNode::Delete() {
    // Stops a second call for the same node, for example from an OnDeletion handler, from starting
    // the deletion again. After a full run the node is freed, so the caller must not use the
    // pointer any more.
    if (FDeleting) return;
    TCustomTreeView* TV = TreeView();
    if (TV && TV->HandleAllocated() && FItemId) {
        // The window announces each item it deletes (children first); the nodes go then.
        SendMessage(TV->Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(FItemId));
        return;
    }
    // The path without a window item. The mark goes first, so that calls made from the events of
    // the children or of this node return at once. The loop that follows relies on each child's
    // Delete() taking it out of FChildren.
    FDeleting = true;
    while (!FChildren.empty()) FChildren.back()->Delete();
    if (TV) {
        // The event comes while the node is still linked and its text and data can be read, but
        // its children are gone by then.
        TV->Delete(this);
        if (TV->FSelected == this) TV->FSelected = nullptr;
    }
    auto& S = Siblings();
    // The node leaves its list before it is freed, as the destructor does not unlink it and the
    // list would keep a dangling pointer.
    S.erase(std::remove(S.begin(), S.end(), this), S.end());
    delete this;
}

void TTreeNode::DeleteChildren() {
    while (!FChildren.empty()) FChildren.back()->Delete();
    // The flag is cleared along with the real children, so that a flag set earlier by
    // SetHasChildren does not keep the expand button on an empty node.
    FHasChildren = false;
    SyncItem(this, TVIF_CHILDREN);
}

void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode) {
    // A node cannot go next to or into itself, nor anywhere inside its own branch: the parent
    // links would form a ring and the walks up and down the tree would not end.
    if (Destination == this || (Destination && Destination->HasAsParent(this))) return;
    TCustomTreeView* TV = TreeView();
    const bool Live = TV && TV->HandleAllocated();
    // Read before the window item is deleted, because the deletion can move the window's selection
    // to another item.
    const bool WasSelected = Selected();
    // The window items of the moved branch are made again at the new place.
    std::function<void(TTreeNode*)> Forget = [&](TTreeNode* N) {
        N->FItemId = nullptr;
        for (TTreeNode* C : N->FChildren) Forget(C);
    };
    if (Live && FItemId) {
        // While FRecreating is set, CNNotify treats deleted items as window items only and keeps
        // the nodes. Without it, TVN_DELETEITEM would free this node and its branch in the middle
        // of the move. It also keeps the selection events quiet.
        TV->FRecreating = true;
        SendMessage(TV->Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(FItemId));
        TV->FRecreating = false;
    }
    Forget(this);
    auto& Old = Siblings();
    // The node leaves the old list before the new position is worked out, so that an index in the
    // same list already allows for the gap. Moving A before C in A, B, C: the list becomes B, C, C
    // has index 1, and the result is B, A, C.
    Old.erase(std::remove(Old.begin(), Old.end(), this), Old.end());
    TTreeNode* NewParent = nullptr;
    std::vector<TTreeNode*>* List = &FOwner->FRoots;
    // Without a Destination the node goes to the end of the roots, whatever the Mode.
    size_t At = List->size();
    if (Destination) {
        switch (Mode) {
        case naAdd:
        case naAddFirst:
        case naInsert:
            NewParent = Destination->FParent;
            List = &Destination->Siblings();
            // naAdd puts the node at the end of Destination's list, naAddFirst at its start, and
            // naInsert right before Destination itself.
            At = Mode == naAdd ? List->size() : Mode == naAddFirst ? 0 : size_t(Destination->Index());
            break;
        case naAddChild:
        case naAddChildFirst:
            NewParent = Destination;
            List = &Destination->FChildren;
            At = Mode == naAddChild ? List->size() : 0;
            break;
        }
    }
    List->insert(List->begin() + long(At), this);
    // Must be set before InsertInWindow, which takes the parent item from FParent and the place
    // from the previous sibling in the new list. That call makes the items of the whole branch
    // again.
    FParent = NewParent;
    if (Live) FOwner->InsertInWindow(this);
    if (WasSelected && TV) TV->SetSelected(this);
}

// ---- TTreeNodes ----

IMPLEMENT_CLASS(TTreeNodes, TPersistent)

TTreeNodes::~TTreeNodes() {
    // The roots free their own branches. No OnDeletion event is raised here and no window item is
    // touched.
    for (TTreeNode* N : FRoots) delete N;
}

int TTreeNodes::Count() const {
    // Walks the whole tree, as no total is kept. A loop that calls Count or Item for each index
    // repeats that walk every time; GetFirstNode with GetNext visits the nodes in one pass.
    int N = 0;
    for (TTreeNode* I = GetFirstNode(); I; I = I->GetNext()) ++N;
    return N;
}

TTreeNode* TTreeNodes::Item(int Index) const {
    // The index counts nodes of all levels in the order of GetNext, the same numbering as
    // AbsoluteIndex. A negative index matches nothing and ends in the exception, like one that is
    // too large.
    int K = 0;
    for (TTreeNode* I = GetFirstNode(); I; I = I->GetNext())
        if (K++ == Index) return I;
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

TTreeNode* TTreeNodes::GetNode(HTREEITEM ItemId) const {
    // Nodes that are not in the window have a null FItemId, so without this test a null handle
    // would find the first of them.
    if (!ItemId) return nullptr;
    for (TTreeNode* I = GetFirstNode(); I; I = I->GetNext())
        if (I->FItemId == ItemId) return I;
    return nullptr;
}

void TTreeNodes::InsertInWindow(TTreeNode* Node) {
    // Before the window exists the nodes just wait; CreateWnd sends every root through here, and
    // the recursion at the end brings the branches.
    if (!FOwner || !FOwner->HandleAllocated()) return;
    TVINSERTSTRUCT S;
    // The parent's item must exist already. The recursion ensures this by storing the parent's
    // handle before it goes on to the children.
    S.hParent = Node->FParent ? Node->FParent->FItemId : TVI_ROOT;
    TTreeNode* Prev = Node->GetPrevSibling();
    // The item goes after the previous sibling's item, or first if there is none. Inserting
    // siblings from front to back therefore gives the window the same order as the node list.
    S.hInsertAfter = Prev && Prev->FItemId ? Prev->FItemId : TVI_FIRST;
    S.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    S.item.pszText = Node->FText;
    // The item carries its node's address, and CNNotify gets from a notification back to the node
    // through it. The pointer must stay good for as long as the item exists.
    S.item.lParam = reinterpret_cast<LPARAM>(Node);
    S.item.iImage = I_IMAGECALLBACK;
    S.item.iSelectedImage = I_IMAGECALLBACK;
    // A node that was expanded before the window was made, or made again, appears expanded without
    // the expand notifications being needed.
    S.item.state = Node->FExpanded ? UINT(TVIS_EXPANDED | TVIS_EXPANDEDONCE) : 0u;
    S.item.stateMask = TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    S.item.cChildren = Node->HasChildren() ? 1 : 0;
    Node->FItemId = reinterpret_cast<HTREEITEM>(SendMessage(FOwner->Handle(), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&S)));
    for (TTreeNode* C : Node->FChildren) InsertInWindow(C);
}

TTreeNode* TTreeNodes::InternalAdd(TTreeNode* Parent, int Index, const String& S, void* Ptr) {
    auto* N = new TTreeNode(this);
    N->FText = S;
    N->FData = Ptr;
    N->FParent = Parent;
    auto& List = Parent ? Parent->FChildren : FRoots;
    // A sorted tree places the node by its text.
    if (FOwner && (FOwner->SortType() == stText || FOwner->SortType() == stBoth) && FUpdateCount == 0)
        Index = int(std::find_if(List.begin(), List.end(), [&](TTreeNode* O) {
                        // The new node goes before the first one that compares greater, so it
                        // lands behind its equals: adding "b" to a, b, b, d gives index 3.
                        // OnCompare, when set, decides instead of the text. While an update is
                        // open this step is skipped and the caller's Index stands.
                        return FOwner->OnCompare ? FOwner->CompareNodes(O, N) > 0 : AnsiCompareText(O->FText, S) > 0;
                    }) - List.begin());
    // Brings an index outside the list to the nearest end: with 3 siblings, -1 becomes 0 and 7
    // becomes 3.
    Index = std::clamp(Index, 0, int(List.size()));
    List.insert(List.begin() + Index, N);
    // The parent may have had no children until now, so its item is told again whether to show an
    // expand button.
    if (Parent && Parent->FItemId) SyncItem(Parent, TVIF_CHILDREN);
    InsertInWindow(N);
    return N;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const String& S, void* Ptr) {
    // The node goes to the end of the list Sibling is in, not right behind Sibling. A null Sibling
    // means the roots.
    TTreeNode* P = Sibling ? Sibling->FParent : nullptr;
    return InternalAdd(P, int((P ? P->FChildren : FRoots).size()), S, Ptr);
}

TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* Sibling, const String& S, void* Ptr) {
    return InternalAdd(Sibling ? Sibling->FParent : nullptr, 0, S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const String& S, void* Ptr) {
    return InternalAdd(Parent, int((Parent ? Parent->FChildren : FRoots).size()), S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const String& S, void* Ptr) { return InternalAdd(Parent, 0, S, Ptr); }

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const String& S, void* Ptr) {
    // Puts the node right before Sibling; with no Sibling it goes to the end of the roots. In a
    // sorted tree InternalAdd may choose another place.
    if (!Sibling) return AddObject(nullptr, S, Ptr);
    return InternalAdd(Sibling->FParent, Sibling->Index(), S, Ptr);
}

// Goes through Delete() for each root, so OnDeletion is raised and the window items go too, unlike
// in the destructor.
void TTreeNodes::Clear() {
    while (!FRoots.empty()) FRoots.back()->Delete();
}

void TTreeNodes::BeginUpdate() {
    // Calls may be nested: the first one stops the window's drawing and the EndUpdate that matches
    // it starts it again. The count also tells InternalAdd and SetText not to sort.
    if (FUpdateCount++ == 0 && FOwner && FOwner->HandleAllocated()) SendMessage(FOwner->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored, so the count cannot go below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0 && FOwner && FOwner->HandleAllocated()) {
        SendMessage(FOwner->Handle(), WM_SETREDRAW, TRUE, 0);
        // Nothing was drawn while redrawing was off, so the whole window is painted once now.
        FOwner->Invalidate();
    }
}

void TTreeNodes::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TTreeNodes*>(Source)) {
        Clear();
        // Copies a node, then its children below the copy, so each parent exists before it is
        // needed. Only the Data pointer is copied, so both trees then refer to the same object.
        // The expanded state is not carried over.
        std::function<void(TTreeNode*, TTreeNode*)> Copy = [&](TTreeNode* From, TTreeNode* ParentTo) {
            TTreeNode* N = AddChildObject(ParentTo, From->Text(), From->Data());
            // The fields are set directly, not through the setters, which would invalidate the
            // window each time; it asks for the images when it paints.
            N->FImageIndex = From->FImageIndex;
            N->FSelectedIndex = From->FSelectedIndex;
            N->FStateIndex = From->FStateIndex;
            N->FOverlayIndex = From->FOverlayIndex;
            for (TTreeNode* C : From->FChildren) Copy(C, N);
        };
        for (TTreeNode* R : S->FRoots) Copy(R, nullptr);
        return;
    }
    inherited::Assign(Source);
}

void TTreeNodes::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // Each node as its level, image, selected image, state image and text, in the tree's order.
    Filer->DefineProperty(
        "NodeData", [this](TReader* R) { ReadData(R); }, [this](TWriter* W) { WriteData(W); }, !FRoots.empty());
}

void TTreeNodes::ReadData(TReader* R) {
    Clear();
    // Holds the path from a root to the node read last. For each new node it is cut down to Level
    // entries, which leaves the parent on top. For levels 0, 1, 2, 1: before the last node the
    // stack goes from three entries to one, so that node becomes a child of the first.
    std::vector<TTreeNode*> Stack;
    R->ReadListBegin();
    while (!R->EndOfList()) {
        // The reads must keep the order in which WriteData writes: level, image, selected image,
        // state image, text. A change on one side needs the same change on the other.
        const int Level = R->ReadInteger();
        const int Image = R->ReadInteger(), Selected = R->ReadInteger(), State = R->ReadInteger();
        const String Text = R->ReadString();
        while (int(Stack.size()) > Level) Stack.pop_back();
        TTreeNode* N = AddChild(Stack.empty() ? nullptr : Stack.back(), Text);
        N->FImageIndex = Image;
        N->FSelectedIndex = Selected;
        N->FStateIndex = State;
        Stack.push_back(N);
    }
    R->ReadListEnd();
}

void TTreeNodes::WriteData(TWriter* W) {
    W->WriteListBegin();
    // Parents come before their children in this walk, which ReadData needs to find the parent of
    // each node. The Data pointer, the overlay index and the expanded state are not written.
    for (TTreeNode* N = GetFirstNode(); N; N = N->GetNext()) {
        W->WriteInteger(N->Level());
        W->WriteInteger(N->FImageIndex);
        W->WriteInteger(N->FSelectedIndex);
        W->WriteInteger(N->FStateIndex);
        W->WriteString(N->FText);
    }
    W->WriteListEnd();
}

// ---- TCustomTreeView ----

IMPLEMENT_CLASS(TCustomTreeView, TWinControl)

BEGIN_CLASS(TTreeView, TCustomTreeView)
    PROPERTY("AutoExpand", &TCustomTreeView::AutoExpand, &TCustomTreeView::SetAutoExpand) DEFAULT(false)
    PROPERTY("BorderStyle", &TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle) DEFAULT(bsSingle)
    PROPERTY("ChangeDelay", &TCustomTreeView::ChangeDelay, &TCustomTreeView::SetChangeDelay) DEFAULT(0)
    PROPERTY("HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection) DEFAULT(true)
    PROPERTY("HotTrack", &TCustomTreeView::HotTrack, &TCustomTreeView::SetHotTrack) DEFAULT(false)
    PROPERTY("Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages)
    PROPERTY("Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent) DEFAULT(19)
    PROPERTY("Items", &TCustomTreeView::Items, &TCustomTreeView::SetItems)
    PROPERTY("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly) DEFAULT(false)
    PROPERTY("RightClickSelect", &TCustomTreeView::RightClickSelect, &TCustomTreeView::SetRightClickSelect) DEFAULT(false)
    PROPERTY("RowSelect", &TCustomTreeView::RowSelect, &TCustomTreeView::SetRowSelect) DEFAULT(false)
    PROPERTY("ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons) DEFAULT(true)
    PROPERTY("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines) DEFAULT(true)
    PROPERTY("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot) DEFAULT(true)
    PROPERTY("SortType", &TCustomTreeView::SortType, &TCustomTreeView::SetSortType) DEFAULT(stNone)
    PROPERTY("StateImages", &TCustomTreeView::StateImages, &TCustomTreeView::SetStateImages)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
    PROPERTY("ToolTips", &TCustomTreeView::ToolTips, &TCustomTreeView::SetToolTips) DEFAULT(true)
    PROPERTY("OnChange", &TCustomTreeView::OnChange, &TCustomTreeView::OnChange)
    PROPERTY("OnChanging", &TCustomTreeView::OnChanging, &TCustomTreeView::OnChanging)
    PROPERTY("OnCollapsed", &TCustomTreeView::OnCollapsed, &TCustomTreeView::OnCollapsed)
    PROPERTY("OnCollapsing", &TCustomTreeView::OnCollapsing, &TCustomTreeView::OnCollapsing)
    PROPERTY("OnCompare", &TCustomTreeView::OnCompare, &TCustomTreeView::OnCompare)
    PROPERTY("OnDeletion", &TCustomTreeView::OnDeletion, &TCustomTreeView::OnDeletion)
    PROPERTY("OnExpanded", &TCustomTreeView::OnExpanded, &TCustomTreeView::OnExpanded)
    PROPERTY("OnExpanding", &TCustomTreeView::OnExpanding, &TCustomTreeView::OnExpanding)
    PROPERTY("OnGetImageIndex", &TCustomTreeView::OnGetImageIndex, &TCustomTreeView::OnGetImageIndex)
    PROPERTY("OnGetSelectedIndex", &TCustomTreeView::OnGetSelectedIndex, &TCustomTreeView::OnGetSelectedIndex)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomTreeView, TWinControl)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(CN_NOTIFY, CNNotify)
    MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown)
END_MESSAGE_MAP

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 121;
    FHeight = 97;
    FTabStop = true;
    FColor = clWindow;
    FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csDisplayDragImage};
    FNodes = std::make_unique<TTreeNodes>(this);
    FImageLink = std::make_unique<TChangeLink>();
    // When an image list reports a change, its handle is sent to the window again. There is one
    // link for the normal images and one for the state images, so that each reaches its own slot.
    FImageLink->OnChange = [this](TObject*) { SetImageListOf(TVSIL_NORMAL, FImages); };
    FStateLink = std::make_unique<TChangeLink>();
    FStateLink->OnChange = [this](TObject*) { SetImageListOf(TVSIL_STATE, FStateImages); };
}

TCustomTreeView::~TCustomTreeView() {
    // The image lists can outlive the tree, so they must let go of the links, which this object
    // owns and is about to free.
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
    if (FStateImages) FStateImages->UnRegisterChanges(FStateLink.get());
}

void TCustomTreeView::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_TREEVIEW);
    // The window's styles come from the fields here, which is why most setters make the window
    // again. Three fields work in reverse: ReadOnly leaves out label editing, HideSelection leaves
    // out the permanent selection mark, and ToolTips leaves out the style that turns tips off.
    if (FShowLines) P.Style |= TVS_HASLINES;
    if (FShowButtons) P.Style |= TVS_HASBUTTONS;
    if (FShowRoot) P.Style |= TVS_LINESATROOT;
    if (!FReadOnly) P.Style |= TVS_EDITLABELS;
    if (!FHideSelection) P.Style |= TVS_SHOWSELALWAYS;
    if (FAutoExpand) P.Style |= TVS_SINGLEEXPAND;
    if (FRowSelect) P.Style |= TVS_FULLROWSELECT;
    if (FHotTrack) P.Style |= TVS_TRACKSELECT;
    if (!FToolTips) P.Style |= TVS_NOTOOLTIPS;
    if (FBorderStyle == bsSingle) P.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomTreeView::CreateWnd() {
    inherited::CreateWnd();
    SendMessage(FHandle, TVM_SETINDENT, WPARAM(FIndent), 0);
    if (FImages) SetImageListOf(TVSIL_NORMAL, FImages);
    if (FStateImages) SetImageListOf(TVSIL_STATE, FStateImages);
    // The window starts empty, so each root is inserted again with its branch. The image lists are
    // set before that, and the selection can be restored only after it, when the nodes have item
    // handles again.
    for (TTreeNode* N : FNodes->FRoots) FNodes->InsertInWindow(N);
    // The selection made without a window, or kept from the previous one, is sent to the new
    // window. FSelected is cleared first and set again by the TVN_SELCHANGED that answers the
    // message.
    if (FSelected && FSelected->FItemId) {
        TTreeNode* S = FSelected;
        FSelected = nullptr;
        SetSelected(S);
    }
}

void TCustomTreeView::DestroyWnd() {
    // The nodes stay; only their window items go.
    FRecreating = true;
    inherited::DestroyWnd();
    FRecreating = false;
    // The handles belonged to the window that is gone. They must be null, because the other
    // methods take a non-null FItemId as a sign that the item exists.
    for (TTreeNode* N = FNodes->GetFirstNode(); N; N = N->GetNext()) N->FItemId = nullptr;
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // An image list that is being removed must not stay in the field or in the window; setting
    // null clears both.
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FStateImages) SetStateImages(nullptr);
}

void TCustomTreeView::SetImageListOf(int Which, TCustomImageList* List) {
    // Nothing is lost without a window: CreateWnd sends both lists once the handle exists.
    if (!HandleAllocated()) return;
    SendMessage(FHandle, TVM_SETIMAGELIST, WPARAM(Which), reinterpret_cast<LPARAM>(List ? List->Handle() : nullptr));
}

void TCustomTreeView::SetImages(TCustomImageList* Value) {
    LinkImageList(this, FImages, FImageLink.get(), Value);
    SetImageListOf(TVSIL_NORMAL, Value);
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value) {
    LinkImageList(this, FStateImages, FStateLink.get(), Value);
    SetImageListOf(TVSIL_STATE, Value);
}

void TCustomTreeView::SetIndent(Integer Value) {
    FIndent = Value;
    if (HandleAllocated()) SendMessage(FHandle, TVM_SETINDENT, WPARAM(Value), 0);
}

// These options are window styles, read in CreateParams, so a change makes the window again. The
// nodes live through it, since DestroyWnd keeps them and CreateWnd inserts them again. An equal
// value returns early to save that work.
#define TREE_STYLE_SETTER(Name, Field)          \
    void TCustomTreeView::Set##Name(bool Value) { \
        if (Field == Value) return;               \
        Field = Value;                            \
        RecreateWnd();                            \
    }
TREE_STYLE_SETTER(AutoExpand, FAutoExpand)
TREE_STYLE_SETTER(HideSelection, FHideSelection)
TREE_STYLE_SETTER(HotTrack, FHotTrack)
TREE_STYLE_SETTER(ReadOnly, FReadOnly)
TREE_STYLE_SETTER(RowSelect, FRowSelect)
TREE_STYLE_SETTER(ShowButtons, FShowButtons)
TREE_STYLE_SETTER(ShowLines, FShowLines)
TREE_STYLE_SETTER(ShowRoot, FShowRoot)
#undef TREE_STYLE_SETTER

void TCustomTreeView::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomTreeView::SetSortType(TSortType Value) {
    if (FSortType == Value) return;
    FSortType = Value;
    // The existing nodes are put in order on all levels at once; InternalAdd then keeps new ones
    // in place.
    if (Value == stText || Value == stBoth) AlphaSort(true);
}

int TCustomTreeView::CompareNodes(TTreeNode* A, TTreeNode* B) {
    if (!OnCompare) return AnsiCompareText(A->Text(), B->Text());
    // Zero means equal, which is also the result when a handler leaves it alone. A negative result
    // puts A before B, and InternalAdd looks for the first result above zero.
    Integer Result = 0;
    OnCompare(this, A, B, 0, Result);
    return Result;
}

void TCustomTreeView::AlphaSort(bool Recurse) {
    // Nodes that compare equal keep their order, because the sort is stable. Without Recurse only
    // the roots are sorted.
    std::function<void(std::vector<TTreeNode*>&)> Sort = [&](std::vector<TTreeNode*>& L) {
        std::stable_sort(L.begin(), L.end(), [this](TTreeNode* A, TTreeNode* B) { return CompareNodes(A, B) < 0; });
        if (Recurse)
            for (TTreeNode* N : L) Sort(N->FChildren);
    };
    // The node lists are sorted first and with or without a window, since indices, walks and a
    // later window creation follow them.
    Sort(FNodes->FRoots);
    if (!HandleAllocated()) return;
    // The window sorts by text only: in another order its items are made again from the nodes.
    if (OnCompare) RecreateWnd();
    else SendMessage(FHandle, TVM_SORTCHILDREN, Recurse, reinterpret_cast<LPARAM>(TVI_ROOT));
}

void TCustomTreeView::SetSelected(TTreeNode* Value) {
    if (HandleAllocated()) {
        // With a window, FSelected is not set here. The window sends TVN_SELCHANGING, where
        // OnChanging can refuse, then TVN_SELCHANGED, where CNNotify sets the field and raises
        // OnChange.
        SendMessage(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Value ? Value->FItemId : nullptr));
        return;
    }
    // Without a window the same order is kept by hand: ask, set the field, then tell. Choosing the
    // node that is already selected raises no event, and null clears the selection.
    if (Value == FSelected || !CanChange(Value)) return;
    FSelected = Value;
    Change(Value);
}

TTreeNode* TCustomTreeView::TopItem() const {
    // With no window nothing is scrolled, so the first node counts as the top one.
    if (!FHandle) return FNodes->GetFirstNode();
    return FNodes->GetNode(reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

void TCustomTreeView::SetTopItem(TTreeNode* Value) {
    if (HandleAllocated() && Value && Value->FItemId)
        SendMessage(FHandle, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(Value->FItemId));
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
    TVHITTESTINFO H;
    H.pt = TPoint(X, Y);
    SendMessage(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&H));
    // Only the text and the icon count as the node. A point on the expand button, in the indent or
    // to the right of the text gives null, so a press there does not start a drag.
    if (!(H.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON))) return nullptr;
    return FNodes->GetNode(H.hItem);
}

void TCustomTreeView::FullExpand() {
    // A copy of the roots is walked, because an expand handler may add or remove entries in the
    // real list.
    for (TTreeNode* N : std::vector<TTreeNode*>(FNodes->FRoots)) N->Expand(true);
}

void TCustomTreeView::FullCollapse() {
    for (TTreeNode* N : std::vector<TTreeNode*>(FNodes->FRoots)) N->Collapse(true);
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
    // The change is allowed unless OnChanging sets Allow to false. CanExpand and CanCollapse work
    // the same way.
    bool Allow = true;
    OnChanging(this, Node, Allow);
    return Allow;
}

void TCustomTreeView::Change(TTreeNode* Node) { OnChange(this, Node); }

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
    bool Allow = true;
    OnExpanding(this, Node, Allow);
    return Allow;
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
    bool Allow = true;
    OnCollapsing(this, Node, Allow);
    return Allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) { OnExpanded(this, Node); }
void TCustomTreeView::Collapse(TTreeNode* Node) { OnCollapsed(this, Node); }
void TCustomTreeView::Delete(TTreeNode* Node) { OnDeletion(this, Node); }
// A handler can set the node's image index in this event. CNNotify raises it right before it reads
// the field, so the value chosen takes effect in the same drawing.
void TCustomTreeView::GetImageIndex(TTreeNode* Node) { OnGetImageIndex(this, Node); }
void TCustomTreeView::GetSelectedIndex(TTreeNode* Node) { OnGetSelectedIndex(this, Node); }

void TCustomTreeView::WndProc(TMessage& M) {
    // With automatic dragging the press reaches the tree's own handler, not TControl's drag start.
    if ((M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic && !IsDesigning() &&
        !Dragging()) {
        // A windowless child control under the mouse gets the message first; if it took it, the
        // tree must not see the press.
        if (IsControlMouseMsg(M)) return;
        // This path does not go through the inherited WndProc, so the pressed state is recorded
        // here before the message is dispatched.
        FControlState.Include(csLButtonDown);
        Dispatch(M);
        return;
    }
    // A tree with no parent window (a drop-down) sends its notifications to itself.
    if (M.Msg == WM_NOTIFY && M.LParam && reinterpret_cast<const NMHDR*>(M.LParam)->hwndFrom == FHandle) {
        CNNotify(M);
        return;
    }
    inherited::WndProc(M);
}

void TCustomTreeView::WMLButtonDown(TMessage& M) {
    INHERITED_MESSAGE(M);
    // A press on a node (which selected it) may become a drag of that node.
    if (FDragMode == dmAutomatic && !IsDesigning() && HandleAllocated())
        if (GetNodeAt(M.XPos(), M.YPos())) BeginDrag(false);
}

void TCustomTreeView::WMRButtonDown(TMessage& M) {
    // A right click may select the node under it first.
    if (FRightClickSelect && HandleAllocated())
        if (TTreeNode* N = GetNodeAt(M.XPos(), M.YPos())) SetSelected(N);
    // Passed on last, so that mouse handlers and a popup menu already find the clicked node
    // selected.
    INHERITED_MESSAGE(M);
}

void TCustomTreeView::CNNotify(TMessage& M) {
    auto* H = reinterpret_cast<NMHDR*>(M.LParam);
    auto* N = reinterpret_cast<NMTREEVIEW*>(M.LParam);
    // The item's lParam is the node's address, stored by InsertInWindow. Several cases below test
    // it for null before they use it.
    auto NodeOf = [](const TVITEM& V) { return reinterpret_cast<TTreeNode*>(V.lParam); };
    switch (H->code) {
    // A result other than 0 refuses the change. While the items are being made again the question
    // is not put to OnChanging, as the user has changed nothing.
    case TVN_SELCHANGING: M.Result = FRecreating || CanChange(NodeOf(N->itemNew)) ? 0 : 1; break;
    case TVN_SELCHANGED:
        if (FRecreating) break;  // the window's items go, the selected node stays
        FSelected = NodeOf(N->itemNew);
        Change(FSelected);
        break;
    case TVN_ITEMEXPANDING: {
        TTreeNode* Node = NodeOf(N->itemNew);
        if (!Node) break;
        // The same notification serves both directions, and the action tells which question to
        // ask. A result of 1 stops the window from going on.
        const bool Allow = N->action == TVE_EXPAND ? CanExpand(Node) : CanCollapse(Node);
        M.Result = Allow ? 0 : 1;
        break;
    }
    case TVN_ITEMEXPANDED: {
        TTreeNode* Node = NodeOf(N->itemNew);
        if (!Node) break;
        // The window has finished the change by now. The field is set before the event, so a
        // handler that reads the node sees its new state.
        Node->FExpanded = N->action == TVE_EXPAND;
        if (Node->FExpanded) Expand(Node);
        else Collapse(Node);
        break;
    }
    case TVN_DELETEITEM: {
        TTreeNode* Node = NodeOf(N->itemOld);
        if (!Node) break;
        // The item goes in any case, so the handle is cleared before the test that may leave the
        // node alive.
        Node->FItemId = nullptr;
        if (FRecreating || Node->FDeleting) break;
        // The window deleted the item (its children first): the node goes with it.
        Node->FDeleting = true;
        // The same steps as at the end of TTreeNode::Delete, in the same order: raise the event,
        // drop the selection, unlink, free. A change to one place usually belongs in the other
        // too.
        Delete(Node);
        if (FSelected == Node) FSelected = nullptr;
        auto& S = Node->Siblings();
        S.erase(std::remove(S.begin(), S.end(), Node), S.end());
        delete Node;
        break;
    }
    case TVN_GETDISPINFO: {
        auto* Info = reinterpret_cast<NMHDR*>(M.LParam);
        // The item lies right behind the NMHDR, as in the NMTVDISPINFO structure. The answer is
        // written into it for the window to read.
        auto* V = reinterpret_cast<TVITEM*>(reinterpret_cast<char*>(Info) + sizeof(NMHDR));
        TTreeNode* Node = NodeOf(*V);
        if (!Node) break;
        if (V->mask & TVIF_IMAGE) {
            // The event comes before the read, so that a handler can supply the index at the last
            // moment.
            GetImageIndex(Node);
            V->iImage = Node->FImageIndex;
        }
        if (V->mask & TVIF_SELECTEDIMAGE) {
            GetSelectedIndex(Node);
            V->iSelectedImage = Node->FSelectedIndex;
        }
        break;
    }
    default: break;
    }
}

// ---- TTabStrings ----

IMPLEMENT_CLASS(TTabStrings, TStrings)

bool TTabStrings::Live() const { return FControl && FControl->HandleAllocated(); }

Integer TTabStrings::GetCount() const {
    // The tabs have one store at a time: the window's items while a window exists, FSaved
    // otherwise. Each method here chooses by Live(), and WindowCreated and WindowDestroying move
    // the contents across.
    return Live() ? Integer(SendMessage(FControl->Handle(), TCM_GETITEMCOUNT, 0, 0)) : FSaved.Count();
}

String TTabStrings::Get(Integer Index) const {
    if (!Live()) return FSaved.Strings(Index);
    TCITEM It;
    It.mask = TCIF_TEXT;
    if (!SendMessage(FControl->Handle(), TCM_GETITEM, WPARAM(Index), reinterpret_cast<LPARAM>(&It)))
        Error("List index out of bounds (%1)", Index);
    return It.pszText;
}

TObject* TTabStrings::GetObject(Integer Index) const {
    if (!Live()) return FSaved.Objects(Index);
    TCITEM It;
    It.mask = TCIF_PARAM;
    if (!SendMessage(FControl->Handle(), TCM_GETITEM, WPARAM(Index), reinterpret_cast<LPARAM>(&It)))
        Error("List index out of bounds (%1)", Index);
    // The object's address is kept in the item's lParam; the list does not own the object.
    return reinterpret_cast<TObject*>(It.lParam);
}

void TTabStrings::Put(Integer Index, const String& S) {
    if (!Live()) {
        FSaved.SetStrings(Index, S);
        return;
    }
    TCITEM It;
    It.mask = TCIF_TEXT;
    It.pszText = S;
    if (!SendMessage(FControl->Handle(), TCM_SETITEM, WPARAM(Index), reinterpret_cast<LPARAM>(&It)))
        Error("List index out of bounds (%1)", Index);
    // A new caption can change the size of the tabs and, with several rows, the number of rows, so
    // the space left for the child controls is worked out again.
    FControl->Realign();
}

void TTabStrings::PutObject(Integer Index, TObject* AObject) {
    if (!Live()) {
        FSaved.SetObjects(Index, AObject);
        return;
    }
    TCITEM It;
    It.mask = TCIF_PARAM;
    It.lParam = reinterpret_cast<LPARAM>(AObject);
    SendMessage(FControl->Handle(), TCM_SETITEM, WPARAM(Index), reinterpret_cast<LPARAM>(&It));
}

void TTabStrings::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TTabStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
    if (!Live()) {
        FSaved.InsertObject(Index, S, AObject);
        return;
    }
    TCITEM It;
    It.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    It.pszText = S;
    It.iImage = FControl->GetImageIndex(Index);
    It.lParam = reinterpret_cast<LPARAM>(AObject);
    if (SendMessage(FControl->Handle(), TCM_INSERTITEM, WPARAM(Index), reinterpret_cast<LPARAM>(&It)) < 0)
        Error("List index out of bounds (%1)", Index);
    // The tabs behind the new one have moved up by one, so their image indices are read afresh for
    // all of them. Without an image list this also replaces the image just set by -1.
    FControl->UpdateTabImages();
    FControl->Realign();
}

void TTabStrings::Delete(Integer Index) {
    if (!Live()) {
        FSaved.Delete(Index);
        return;
    }
    if (!SendMessage(FControl->Handle(), TCM_DELETEITEM, WPARAM(Index), 0)) Error("List index out of bounds (%1)", Index);
    FControl->UpdateTabImages();
    FControl->Realign();
}

void TTabStrings::Clear() {
    if (!Live()) {
        FSaved.Clear();
        return;
    }
    SendMessage(FControl->Handle(), TCM_DELETEALLITEMS, 0, 0);
    FControl->Realign();
}

void TTabStrings::WindowCreated() {
    // The saved strings go into a local list and FSaved is emptied, as the window is now the
    // store. InsertObject finds the control live and sends each tab to the window, so the handle
    // must exist before this is called.
    TStringList L;
    L.Assign(&FSaved);
    FSaved.Clear();
    for (int I = 0; I < L.Count(); ++I) InsertObject(I, L.Strings(I), L.Objects(I));
}

void TTabStrings::WindowDestroying() {
    // Has to run while the window still exists, because Get and GetObject read from it. FSaved is
    // cleared first so that nothing appears twice.
    FSaved.Clear();
    const int N = GetCount();
    for (int I = 0; I < N; ++I) FSaved.AddObject(Get(I), GetObject(I));
}

// ---- TCustomTabControl ----

IMPLEMENT_CLASS(TCustomTabControl, TWinControl)

BEGIN_CLASS(TTabControl, TCustomTabControl)
    PROPERTY("HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack) DEFAULT(false)
    PROPERTY("Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages)
    PROPERTY("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine) DEFAULT(false)
    PROPERTY("RaggedRight", &TCustomTabControl::RaggedRight, &TCustomTabControl::SetRaggedRight) DEFAULT(false)
    PROPERTY("Style", &TCustomTabControl::Style, &TCustomTabControl::SetStyle) DEFAULT(tsTabs)
    PROPERTY("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight) DEFAULT(0)
    PROPERTY("TabIndex", &TCustomTabControl::TabIndex, &TCustomTabControl::SetTabIndex) DEFAULT(-1)
    PROPERTY("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition) DEFAULT(tpTop)
    PROPERTY("Tabs", &TCustomTabControl::Tabs, &TCustomTabControl::SetTabs)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
    PROPERTY("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth) DEFAULT(0)
    PROPERTY("OnChange", &TCustomTabControl::OnChange, &TCustomTabControl::OnChange)
    PROPERTY("OnChanging", &TCustomTabControl::OnChanging, &TCustomTabControl::OnChanging)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomTabControl, TWinControl)
    MESSAGE_HANDLER(CN_NOTIFY, CNNotify)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
END_MESSAGE_MAP

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 289;
    FHeight = 193;
    FTabStop = true;
    FColor = clBtnFace;
    FControlStyle = TControlStyle{csAcceptsControls, csDoubleClicks};
    FTabs = std::make_unique<TTabStrings>(this);
    FImageLink = std::make_unique<TChangeLink>();
    FImageLink->OnChange = [this](TObject*) { UpdateTabImages(); };
}

TCustomTabControl::~TCustomTabControl() {
    // The image list may live longer than this control, so the link is taken off before it is
    // freed.
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
}

void TCustomTabControl::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_TABCONTROL);
    // Keeps the control from painting over its child windows, such as the pages.
    P.Style |= WS_CLIPCHILDREN;
    if (FMultiLine) P.Style |= TCS_MULTILINE;
    if (FTabPosition == tpBottom) P.Style |= TCS_BOTTOM;
    if (FStyle == tsButtons) P.Style |= TCS_BUTTONS;
    else if (FStyle == tsFlatButtons) P.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
    if (FHotTrack) P.Style |= TCS_HOTTRACK;
    if (FRaggedRight) P.Style |= TCS_RAGGEDRIGHT;
    // The window uses a set tab width only with this style, so a width of 0 leaves each tab as
    // wide as its text needs. SetTabWidth depends on this rule.
    if (FTabWidth > 0) P.Style |= TCS_FIXEDWIDTH;
}

void TCustomTabControl::PaintWindow(HDC Dc) {
    // Lets the native control draw itself into the given device context: WM_PAINT carries it in
    // WParam and goes straight to the default handler.
    TMessage M;
    M.Msg = WM_PAINT;
    M.WParam = reinterpret_cast<WPARAM>(Dc);
    DefaultHandler(M);
}

void TCustomTabControl::CreateWnd() {
    inherited::CreateWnd();
    if (FImages) SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages->Handle()));
    if (FTabHeight > 0 || FTabWidth > 0) SendMessage(FHandle, TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight));
    // The images and the tab size are set before the tabs come in, and the index after them, since
    // a tab can be selected only once it exists.
    FTabs->WindowCreated();
    if (FSavedIndex >= 0) SendMessage(FHandle, TCM_SETCURSEL, WPARAM(FSavedIndex), 0);
    // From here on the window holds the index, and DestroyWnd takes it back into the field.
    FSavedIndex = -1;
    Realign();
}

void TCustomTabControl::DestroyWnd() {
    // Both the index and the tabs are read from the window, so they must be saved before the
    // inherited call destroys it.
    FSavedIndex = TabIndex();
    FTabs->WindowDestroying();
    inherited::DestroyWnd();
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

TRect TCustomTabControl::DisplayRect() {
    TRect R = ClientRect();
    // Takes the tabs and borders off the client rectangle, which leaves the area for the children.
    // Without a window the full client rectangle is returned.
    if (HandleAllocated()) SendMessage(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&R));
    return R;
}

void TCustomTabControl::AlignControls(TControl* AControl, TRect& Rect) {
    // The rectangle passed in is replaced, so that a child with alClient, such as a page, fills
    // the area beside the tabs and does not cover them.
    Rect = DisplayRect();
    inherited::AlignControls(AControl, Rect);
}

void TCustomTabControl::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    Realign();
}

Integer TCustomTabControl::IndexOfTabAt(int X, int Y) {
    TCHITTESTINFO H;
    H.pt = TPoint(X, Y);
    // Gives -1 when no tab lies at the point.
    return Integer(SendMessage(Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&H)));
}

TRect TCustomTabControl::TabRect(Integer Index) {
    TRect R;
    SendMessage(Handle(), TCM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&R));
    return R;
}

Integer TCustomTabControl::RowCount() { return Integer(SendMessage(Handle(), TCM_GETROWCOUNT, 0, 0)); }

Integer TCustomTabControl::TabIndex() {
    if (!HandleAllocated()) return FSavedIndex;
    return Integer(SendMessage(FHandle, TCM_GETCURSEL, 0, 0));
}

void TCustomTabControl::SetTabIndex(Integer Value) {
    if (!HandleAllocated()) {
        FSavedIndex = Value;
        return;
    }
    // This message changes the tab without sending TCN_SELCHANGING or TCN_SELCHANGE, so a change
    // made by code raises neither OnChanging nor OnChange.
    SendMessage(FHandle, TCM_SETCURSEL, WPARAM(Value), 0);
}

void TCustomTabControl::SetMultiLine(bool Value) {
    if (FMultiLine == Value) return;
    FMultiLine = Value;
    // The option is a window style read in CreateParams, so the window is made again. The tabs and
    // the index come through, as DestroyWnd saves them and CreateWnd restores them. The setters
    // below follow the same pattern.
    RecreateWnd();
}
void TCustomTabControl::SetTabPosition(TTabPosition Value) {
    if (FTabPosition == Value) return;
    FTabPosition = Value;
    RecreateWnd();
}
void TCustomTabControl::SetStyle(TTabStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}
void TCustomTabControl::SetHotTrack(bool Value) {
    if (FHotTrack == Value) return;
    FHotTrack = Value;
    RecreateWnd();
}
void TCustomTabControl::SetRaggedRight(bool Value) {
    if (FRaggedRight == Value) return;
    FRaggedRight = Value;
    RecreateWnd();
}

void TCustomTabControl::SetTabHeight(SmallInt Value) {
    FTabHeight = Value;
    if (HandleAllocated()) {
        SendMessage(FHandle, TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight));
        Realign();
    }
}

void TCustomTabControl::SetTabWidth(SmallInt Value) {
    // The window is made again only when the width changes between 0 and another value, because
    // that switches the fixed-width style. From 0 to 80 recreates it; from 80 to 100 just sends
    // the new size.
    const bool Recreate = (FTabWidth == 0) != (Value == 0);
    FTabWidth = Value;
    if (Recreate) RecreateWnd();
    else if (HandleAllocated()) SendMessage(FHandle, TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight));
}

void TCustomTabControl::SetImages(TCustomImageList* Value) {
    LinkImageList(this, FImages, FImageLink.get(), Value);
    if (HandleAllocated()) SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
    UpdateTabImages();
}

void TCustomTabControl::UpdateTabImages() {
    if (!HandleAllocated()) return;
    const int N = int(SendMessage(FHandle, TCM_GETITEMCOUNT, 0, 0));
    for (int I = 0; I < N; ++I) {
        TCITEM It;
        It.mask = TCIF_IMAGE;
        // The index comes from GetImageIndex, which TPageControl answers from the page behind the
        // tab. With no image list, -1 removes the image.
        It.iImage = FImages ? GetImageIndex(I) : -1;
        SendMessage(FHandle, TCM_SETITEM, WPARAM(I), reinterpret_cast<LPARAM>(&It));
    }
}

bool TCustomTabControl::CanChange() {
    bool Allow = true;
    OnChanging(this, Allow);
    return Allow;
}

void TCustomTabControl::Change() { OnChange(this); }

void TCustomTabControl::CNNotify(TMessage& M) {
    auto* H = reinterpret_cast<NMHDR*>(M.LParam);
    switch (H->code) {
    // A result of 1 keeps the old tab. By the time of TCN_SELCHANGE the window has switched, so
    // Change() can read the new tab from TabIndex().
    case TCN_SELCHANGING: M.Result = CanChange() ? 0 : 1; break;
    case TCN_SELCHANGE: Change(); break;
    default: break;
    }
}

// ---- TTabSheet ----

BEGIN_CLASS(TTabSheet, TWinControl)
    PROPERTY("Highlighted", &TTabSheet::Highlighted, &TTabSheet::SetHighlighted) DEFAULT(false)
    PROPERTY("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex) DEFAULT(-1)
    PROPERTY("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex) STORED(false)
    PROPERTY("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible) DEFAULT(true)
    PROPERTY("OnHide", &TTabSheet::OnHide, &TTabSheet::OnHide)
    PROPERTY("OnShow", &TTabSheet::OnShow, &TTabSheet::OnShow)
END_CLASS

BEGIN_MESSAGE_MAP(TTabSheet, TWinControl)
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
    MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged)
END_MESSAGE_MAP

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // A page starts hidden; TPageControl::SetActivePage shows the active one and hides the one it
    // replaces.
    FVisible = false;
    FAlign = alClient;
    FColor = clBtnFace;
}

TTabSheet::~TTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::BeforeDestruction() {
    // The page leaves its control ahead of its destructor. RemovePage sets FPageControl to null,
    // so the same call in the destructor is then skipped.
    if (FPageControl) FPageControl->RemovePage(this);
    inherited::BeforeDestruction();
}

void TTabSheet::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    // A page read from a form joins the page control that is the reader's current parent.
    if (auto* P = dynamic_cast<TPageControl*>(Reader->Parent())) SetPageControl(P);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
    if (FPageControl == Value) return;
    // The page leaves the old control first, then changes its parent, then joins the new list.
    // FPageControl is not set here: RemovePage clears it and InsertPage sets it.
    if (FPageControl) FPageControl->RemovePage(this);
    SetParent(Value);
    if (Value) Value->InsertPage(this);
}

Integer TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    auto& L = FPageControl->FPages;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : int(It - L.begin());
}

void TTabSheet::SetPageIndex(Integer Value) {
    if (!FPageControl) return;
    auto& L = FPageControl->FPages;
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end()) return;
    L.erase(It);
    // Clamped after the page was taken out, so the largest value is the last place: with 3 pages,
    // 5 becomes 2. The pages between the old and the new place shift by one.
    Value = std::clamp(Value, 0, int(L.size()));
    L.insert(L.begin() + Value, this);
    FPageControl->UpdateTabs();
}

Integer TTabSheet::TabIndex() const {
    // Counts only the pages whose tab is shown, whereas PageIndex counts them all. With A, B and C
    // and B's tab hidden, C has page index 2 and tab index 1, and B has tab index -1.
    if (!FPageControl || !FTabVisible) return -1;
    int I = 0;
    for (TTabSheet* P : FPageControl->FPages) {
        if (P == this) return I;
        if (P->FTabVisible) ++I;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    // Hiding a tab shifts the ones behind it, so the whole row is built again. The page itself
    // stays active if it was.
    if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    if (FPageControl) FPageControl->UpdateTabImages();
}

void TTabSheet::CMTextChanged(TMessage&) {
    if (FPageControl) FPageControl->UpdateTab(this);
}

void TTabSheet::CMShowingChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    // The inherited handler has run by now, and the event follows what Showing() reports
    // afterwards.
    if (Showing()) OnShow(this);
    else OnHide(this);
}

// ---- TPageControl ----

BEGIN_CLASS(TPageControl, TCustomTabControl)
    PROPERTY("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
    PROPERTY("HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack) DEFAULT(false)
    PROPERTY("Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages)
    PROPERTY("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine) DEFAULT(false)
    PROPERTY("RaggedRight", &TCustomTabControl::RaggedRight, &TCustomTabControl::SetRaggedRight) DEFAULT(false)
    PROPERTY("Style", &TCustomTabControl::Style, &TCustomTabControl::SetStyle) DEFAULT(tsTabs)
    PROPERTY("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight) DEFAULT(0)
    PROPERTY("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition) DEFAULT(tpTop)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
    PROPERTY("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth) DEFAULT(0)
    PROPERTY("OnChange", &TCustomTabControl::OnChange, &TCustomTabControl::OnChange)
    PROPERTY("OnChanging", &TCustomTabControl::OnChanging, &TCustomTabControl::OnChanging)
END_CLASS

BEGIN_MESSAGE_MAP(TPageControl, TCustomTabControl)
    MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
END_MESSAGE_MAP

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
    // Replaces the style set by the base class and leaves out csAcceptsControls: controls belong
    // on the pages, not on the page control itself.
    FControlStyle = TControlStyle{csDoubleClicks};
}

TPageControl::~TPageControl() {
    // The pages may be destroyed after this control; with a null pointer their destructors do not
    // call RemovePage on an object that is gone.
    for (TTabSheet* P : FPages) P->FPageControl = nullptr;
}

void TPageControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
    // Pages are handed out in their own order, and only those owned by Root, so the order of the
    // tabs is kept when a form is written.
    for (TTabSheet* P : FPages)
        if (P->Owner() == Root) Proc(P);
}

void TPageControl::SetChildOrder(TComponent* Child, int Order) {
    if (auto* P = dynamic_cast<TTabSheet*>(Child)) P->SetPageIndex(Order);
}

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    // The list and the back pointer are both set before UpdateTabs, which needs them to find the
    // page's tab.
    Page->FPageControl = this;
    UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* Page) {
    auto It = std::find(FPages.begin(), FPages.end(), Page);
    if (It == FPages.end()) return;
    // The neighbour is looked up while the page is still in the list, because the search starts
    // from its position. If another page is active, that one stays active.
    TTabSheet* Next = Page == FActivePage ? FindNextPage(Page, true, !IsDestroying()) : FActivePage;
    // FindNextPage goes round and can come back to the page it started from, for example when it
    // is the only one; then no page is left to activate.
    if (Next == Page) Next = nullptr;
    FPages.erase(It);
    Page->FPageControl = nullptr;
    // Cleared before SetActivePage runs, so that it does not treat the leaving page as the old one
    // and hide it.
    if (Page == FActivePage) FActivePage = nullptr;
    if (!IsDestroying()) {
        UpdateTabs();
        SetActivePage(Next);
    }
}

void TPageControl::UpdateTab(TTabSheet* Page) {
    const int I = Page->TabIndex();
    // A page with a hidden tab has index -1 and is skipped. The upper test covers a tab that is
    // not in the row at that moment.
    if (I >= 0 && I < FTabs->Count()) FTabs->SetStrings(I, Page->Caption());
}

void TPageControl::UpdateTabs() {
    // Keeps a call that arrives while the tabs are being rebuilt from starting a second rebuild.
    if (FUpdatingTabs) return;
    FUpdatingTabs = true;
    FTabs->Clear();
    for (TTabSheet* P : FPages)
        if (P->FTabVisible) FTabs->AddObject(P->Caption(), P);
    FUpdatingTabs = false;
    // Clearing the tabs lost the window's selection, so the active page's tab is selected again;
    // if that tab is hidden, the index is -1 and no tab is marked.
    if (FActivePage) SetTabIndex(FActivePage->TabIndex());
    UpdateTabImages();
}

Integer TPageControl::GetImageIndex(Integer TabIndex) {
    // Turns a tab index into a page by counting the shown tabs only. With B hidden among A, B and
    // C, tab 1 is C, so C's image is returned.
    int I = 0;
    for (TTabSheet* P : FPages)
        if (P->FTabVisible && I++ == TabIndex) return P->FImageIndex;
    return -1;
}

Integer TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(Integer Value) {
    // An index out of range, -1 included, leaves the control with no active page.
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[size_t(Value)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* Page) {
    if (Page && Page->FPageControl != this) return;
    if (IsLoading()) {
        // While loading, the page is only remembered, as the other pages may not be there yet;
        // Loaded() activates it.
        FActivePage = Page;
        return;
    }
    // The focus leaves a page that goes.
    if (TCustomForm* F = GetParentForm(this); F && FActivePage && FActivePage != Page && F->ActiveControl() &&
                                              FActivePage->ContainsControl(F->ActiveControl()))
        F->SetActiveControl(this->CanFocus() ? this : nullptr);
    TTabSheet* Old = FActivePage;
    // Set before the pages change their visibility, so that an OnShow or OnHide handler already
    // finds the new active page.
    FActivePage = Page;
    if (Page) {
        // The new page is brought forward and shown before the old one is hidden at the end, so
        // the area does not stand empty in between.
        Page->BringToFront();
        Page->SetVisible(true);
        SetTabIndex(Page->TabIndex());
    } else {
        SetTabIndex(-1);
    }
    if (Old && Old != Page) Old->SetVisible(false);
}

void TPageControl::Loaded() {
    inherited::Loaded();
    UpdateTabs();
    TTabSheet* P = FActivePage;
    // The page is kept aside and set again through SetActivePage, which does the showing that was
    // put off during loading. Until then the other pages are hidden. If the form named no active
    // page, the first one is taken.
    FActivePage = nullptr;
    for (TTabSheet* S : FPages)
        if (S != P) S->SetVisible(false);
    SetActivePage(P ? P : (FPages.empty() ? nullptr : FPages.front()));
}

void TPageControl::Change() {
    // The tab the user chose brings its page.
    const int I = TabIndex();
    // Only shown tabs advance the counter, as in GetImageIndex, because the window's index knows
    // nothing of hidden ones.
    int K = 0;
    for (TTabSheet* P : FPages)
        if (P->FTabVisible && K++ == I) {
            SetActivePage(P);
            break;
        }
    // OnChange comes after the page has been switched, so a handler sees the new ActivePage.
    inherited::Change();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) {
    if (FPages.empty()) return nullptr;
    auto It = std::find(FPages.begin(), FPages.end(), CurPage);
    // For a page that is not in the list, or null, the start is chosen so that the first step
    // lands on an end: going forward from the last gives page 0, going back from 0 gives the last.
    int Start = It == FPages.end() ? (GoForward ? int(FPages.size()) - 1 : 0) : int(It - FPages.begin());
    int I = Start;
    do {
        // Wraps round at both ends: with 3 pages, forward from 2 gives (2 + 1) % 3 = 0, and back
        // from 0 gives 2. The starting page is tested last, so it can be the result itself; null
        // means that no page qualifies.
        I = GoForward ? (I + 1) % int(FPages.size()) : (I == 0 ? int(FPages.size()) - 1 : I - 1);
        TTabSheet* P = FPages[size_t(I)];
        if (!CheckTabVisible || P->FTabVisible) return P;
    } while (I != Start);
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
    TTabSheet* P = FindNextPage(FActivePage, GoForward, CheckTabVisible);
    // SetTabIndex sends no notifications, so the question and the event are made by hand here. The
    // inherited Change is called because this class's own version would look up the page again
    // from the tab.
    if (P && P != FActivePage && CanChange()) {
        SetActivePage(P);
        inherited::Change();
    }
}

void TPageControl::ShowControl(TControl* AControl) {
    for (TTabSheet* P : FPages)
        if (P == AControl || P->ContainsControl(AControl)) {
            // A page whose tab is hidden is not brought up; the search still ends there, as the
            // control was found.
            if (P->FTabVisible) SetActivePage(P);
            return;
        }
}

void TPageControl::CMDialogKey(TMessage& M) {
    // Ctrl+Tab and Ctrl+Shift+Tab go round the pages while the focus is inside.
    if (M.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HandleAllocated() &&
        (Focused() || IsChild(FHandle, GetFocus()))) {
        // GetKeyState is negative while a key is held, so without Shift the pages go forward. The
        // result 1 then reports the key as used, even if the page did not change.
        SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}


// ---- TStatusPanel ----

BEGIN_CLASS(TStatusPanel, TCollectionItem)
    PROPERTY("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment) DEFAULT(taLeftJustify)
    PROPERTY("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel) DEFAULT(pbLowered)
    PROPERTY("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle) DEFAULT(psText)
    PROPERTY("Text", &TStatusPanel::Text, &TStatusPanel::SetText)
    PROPERTY("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth)
END_CLASS

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

void TStatusPanel::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TStatusPanel*>(Source)) {
        // The fields are copied directly and one Changed call follows, so the panel is sent to the
        // window once instead of once per property.
        FAlignment = S->FAlignment, FBevel = S->FBevel, FStyle = S->FStyle, FText = S->FText, FWidth = S->FWidth;
        Changed(false);
        return;
    }
    inherited::Assign(Source);
}

void TStatusPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Changed(false);
}
void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
    FBevel = Value;
    Changed(false);
}
void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
    FStyle = Value;
    Changed(false);
}
void TStatusPanel::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed(false);
}
void TStatusPanel::SetWidth(Integer Value) {
    FWidth = Value;
    // A width moves the edges of the panels behind it, so all of them are updated; the other
    // setters pass false and refresh just this panel.
    Changed(true);
}

IMPLEMENT_CLASS(TStatusPanels, TOwnedCollection)

TStatusPanels::TStatusPanels(TStatusBar* StatusBar) : TOwnedCollection(StatusBar, TStatusPanel::StaticClass()), FStatusBar(StatusBar) {}

void TStatusPanels::Update(TCollectionItem* Item) {
    // No item means that the collection as a whole changed, so the parts are laid out again.
    // Otherwise only the one panel's text and look are sent.
    if (Item) FStatusBar->UpdatePanel(Item->Index());
    else FStatusBar->UpdatePanels();
}

// ---- TStatusBar ----

BEGIN_CLASS(TStatusBar, TWinControl)
    PROPERTY("Align", &TControl::Align, &TControl::SetAlign) DEFAULT(alBottom)
    PROPERTY("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels)
    PROPERTY("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel) DEFAULT(false)
    PROPERTY("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText)
    PROPERTY("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip) DEFAULT(true)
    PROPERTY("OnDrawPanel", &TStatusBar::OnDrawPanel, &TStatusBar::OnDrawPanel)
END_CLASS

BEGIN_MESSAGE_MAP(TStatusBar, TWinControl)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem)
END_MESSAGE_MAP

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
    FAlign = alBottom;
    FWidth = 150;
    FHeight = 19;
    FColor = clBtnFace;
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    FPanels = std::make_unique<TStatusPanels>(this);
    FCanvas = std::make_unique<TCanvas>();
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, STATUSCLASSNAME);
    if (FSizeGrip) P.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateWnd() {
    inherited::CreateWnd();
    UpdatePanels();
    SendMessage(FHandle, SB_SIMPLE, FSimplePanel, 0);
    // The message is given the address of a String, not of its characters, so a local copy is made
    // for the call. The other places that send text do the same.
    String T = FSimpleText;
    SendMessage(FHandle, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(&T));
}

void TStatusBar::UpdatePanels() {
    if (!HandleAllocated()) return;
    // The window gets at least one part, even with no panels; its edge stays -1, which means up to
    // the right end.
    const int N = std::max(1, FPanels->Count());
    std::vector<int> Edges(size_t(N), -1);
    int X = 0;
    for (int I = 0; I < FPanels->Count(); ++I) {
        // The window wants the right edge of each part, not its width. Widths of 50, 80 and 60
        // give the edges 50, 130 and -1, so the last panel's own width has no effect.
        X += FPanels->Items(I)->Width();
        // The last panel reaches to the end.
        Edges[size_t(I)] = I == FPanels->Count() - 1 ? -1 : X;
    }
    SendMessage(FHandle, SB_SETPARTS, WPARAM(N), reinterpret_cast<LPARAM>(Edges.data()));
    for (int I = 0; I < FPanels->Count(); ++I) UpdatePanel(I);
}

void TStatusBar::UpdatePanel(int Index) {
    // Without a window there is nothing to send; CreateWnd calls UpdatePanels, which sends every
    // panel.
    if (!HandleAllocated() || Index < 0 || Index >= FPanels->Count()) return;
    TStatusPanel* P = FPanels->Items(Index);
    UINT Flags = 0;
    if (P->Bevel() == pbNone) Flags |= SBT_NOBORDERS;
    else if (P->Bevel() == pbRaised) Flags |= SBT_POPOUT;
    if (P->Style() == psOwnerDraw) Flags |= SBT_OWNERDRAW;
    String T = P->Text();
    // The native status bar reads alignment from the text: one leading tab centres it and two move
    // it to the right. The tabs go into the copy, so the panel's Text stays as it was set.
    if (P->Alignment() == taCenter) T = QLatin1Char('\t') + T;
    else if (P->Alignment() == taRightJustify) T = QStringLiteral("\t\t") + T;
    // The part number fills the low byte and the style flags lie above it, so both travel in one
    // parameter.
    SendMessage(FHandle, SB_SETTEXT, WPARAM(Index) | Flags, reinterpret_cast<LPARAM>(&T));
}

void TStatusBar::SetSimplePanel(bool Value) {
    FSimplePanel = Value;
    if (HandleAllocated()) SendMessage(FHandle, SB_SIMPLE, Value, 0);
}

void TStatusBar::SetSimpleText(const String& Value) {
    FSimpleText = Value;
    if (HandleAllocated()) {
        String T = Value;
        SendMessage(FHandle, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(&T));
    }
}

void TStatusBar::SetSizeGrip(bool Value) {
    if (FSizeGrip == Value) return;
    FSizeGrip = Value;
    RecreateWnd();
}

void TStatusBar::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    // The last panel and the size grip follow the right edge, so the bar is drawn again in full.
    Invalidate();
}

void TStatusBar::CNDrawItem(TMessage& M) {
    auto* DI = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    // Leaves out ids that belong to no panel, so that Items() is not asked for an index it does
    // not have.
    if (int(DI->itemID) < 0 || int(DI->itemID) >= FPanels->Count()) return;
    // The canvas borrows the device context for the length of the event, with the bar's font and
    // colour set up for the handler. It is detached afterwards, because the context belongs to the
    // sender of the message.
    FCanvas->SetHandle(DI->hDC);
    FCanvas->Font()->Assign(FFont.get());
    FCanvas->Brush()->SetColor(clBtnFace);
    OnDrawPanel(this, FPanels->Items(int(DI->itemID)), DI->rcItem);
    FCanvas->SetHandle(nullptr);
    M.Result = 1;
}

// ---- TProgressBar ----

BEGIN_CLASS(TProgressBar, TWinControl)
    PROPERTY("Max", &TProgressBar::Max, &TProgressBar::SetMax) DEFAULT(100)
    PROPERTY("Min", &TProgressBar::Min, &TProgressBar::SetMin) DEFAULT(0)
    PROPERTY("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation) DEFAULT(pbHorizontal)
    PROPERTY("Position", &TProgressBar::Position, &TProgressBar::SetPosition) DEFAULT(0)
    PROPERTY("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth) DEFAULT(false)
    PROPERTY("Step", &TProgressBar::Step, &TProgressBar::SetStep) DEFAULT(10)
END_CLASS

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 150;
    FHeight = GetSystemMetrics(SM_CYVSCROLL);
    FControlStyle.Exclude(csCaptureMouse);
}

void TProgressBar::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, PROGRESS_CLASS);
    if (FSmooth) P.Style |= PBS_SMOOTH;
    if (FOrientation == pbVertical) P.Style |= PBS_VERTICAL;
}

void TProgressBar::CreateWnd() {
    inherited::CreateWnd();
    // The range goes first, since the window limits a position to the range it has at that moment.
    SendMessage(FHandle, PBM_SETRANGE32, WPARAM(FMin), FMax);
    SendMessage(FHandle, PBM_SETSTEP, WPARAM(FStep), 0);
    SendMessage(FHandle, PBM_SETPOS, WPARAM(FPosition), 0);
}

Integer TProgressBar::Position() const {
    // The window's value counts while there is one; the field serves before that and when the
    // window is made again.
    if (FHandle) return Integer(SendMessage(FHandle, PBM_GETPOS, 0, 0));
    return FPosition;
}

void TProgressBar::SetPosition(Integer Value) {
    FPosition = Value;
    if (HandleAllocated()) SendMessage(FHandle, PBM_SETPOS, WPARAM(Value), 0);
}

void TProgressBar::SetMin(Integer Value) {
    FMin = Value;
    if (HandleAllocated()) SendMessage(FHandle, PBM_SETRANGE32, WPARAM(FMin), FMax);
}

void TProgressBar::SetMax(Integer Value) {
    FMax = Value;
    if (HandleAllocated()) SendMessage(FHandle, PBM_SETRANGE32, WPARAM(FMin), FMax);
}

void TProgressBar::SetStep(Integer Value) {
    FStep = Value;
    if (HandleAllocated()) SendMessage(FHandle, PBM_SETSTEP, WPARAM(Value), 0);
}

void TProgressBar::SetSmooth(bool Value) {
    if (FSmooth == Value) return;
    FSmooth = Value;
    RecreateWnd();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // Turning the bar swaps its width and height, so 150 by 16 becomes 16 by 150. While loading,
    // the bounds come from the form and already fit the orientation, so they are left alone.
    if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
    RecreateWnd();
}

void TProgressBar::StepIt() {
    if (HandleAllocated()) {
        SendMessage(FHandle, PBM_STEPIT, 0, 0);
        // The window does the step, and the result is copied back so that the field is right if
        // the window is made again.
        FPosition = Position();
        return;
    }
    FPosition += FStep;
    // Stepping past the end starts again from FMin with the part that was left over: with a range
    // of 0 to 100 and a step of 10, 95 goes to 105 and then to 5. Reaching exactly 100 does not
    // wrap.
    if (FPosition > FMax) FPosition = FMin + (FPosition - FMax);
}

void TProgressBar::StepBy(Integer Delta) {
    if (HandleAllocated()) {
        SendMessage(FHandle, PBM_DELTAPOS, WPARAM(Delta), 0);
        FPosition = Position();
        return;
    }
    // Unlike StepIt this stops at the ends: with a range of 0 to 100, 95 plus 10 gives 100. The
    // clamp requires FMin not to be above FMax.
    FPosition = std::clamp(FPosition + Delta, FMin, FMax);
}
