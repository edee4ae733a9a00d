#pragma once
// Item links: the placements of items on bars, sub-menus and popup menus, with per-place overrides,
// group separators, visibility, the item control of the place, and the "recently used" order behind
// personalized menus.
#include "BarTypes.h"

#include "platform/core/Collection.h"
#include "platform/forms/Controls.h"
#include "platform/graphics/GdiTypes.h"

#include <memory>
#include <vector>

class TBitmap;
class IBarWindow;

class TBarItemLink : public TCollectionItem {
    DECLARE_CLASS(TBarItemLink, TCollectionItem)
public:
    explicit TBarItemLink(TCollection* Collection);
    ~TBarItemLink() override;
    void Assign(TPersistent* Source) override;

    TBarItemLinks* Links() const;
    TBarManager* BarManager() const;
    TBarItem* Item() const { return FItem; }
    void SetItem(TBarItem* Value);
    // Effective separator (see the rule in BarLinks.cpp); the setter stores the link's own flag.
    bool BeginGroup() const;
    bool OwnBeginGroup() const { return FBeginGroup; }
    void SetBeginGroup(bool Value);
    bool MostRecentlyUsed() const { return FMostRecentlyUsed; }
    void SetMostRecentlyUsed(bool Value);
    const String& UserCaption() const { return FUserCaption; }
    void SetUserCaption(const String& Value);
    TBarUserDefines UserDefine() const { return FUserDefine; }
    void SetUserDefine(TBarUserDefines Value);
    TBitmap* UserGlyph() const { return FUserGlyph.get(); }
    void SetUserGlyph(TBitmap* Value);
    TBarPaintStyle UserPaintStyle() const { return FUserPaintStyle; }
    void SetUserPaintStyle(TBarPaintStyle Value);
    Integer UserWidth() const { return FUserWidth; }
    void SetUserWidth(Integer Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool PendingVisible() const { return FPendingVisible; }
    void SetPendingVisible(bool Value) { FPendingVisible = Value; }

    // Derived values.
    String Caption() const;
    TBitmap* Glyph() const;
    TBarPaintStyle PaintStyle() const;
    Integer Width() const;
    int AvailableIndex() const;
    int VisibleIndex() const;
    int ShownIndex() const;

    TBarItemControl* Control() const { return FControl; }
    TRect ItemRect;
    TBarItemLink* Data() const { return FData; }
    void SetData(TBarItemLink* Value) { FData = Value; }
    TBarItemLink* BaseLink() { return FBaseLink ? FBaseLink : this; }
    void SetBaseLink(TBarItemLink* Value) { FBaseLink = Value; }
    Integer UseCount() const { return FUseCount; }
    void SetUseCount(Integer Value) { FUseCount = Value; }
    int RecentIndex() const;
    void SetLoadedRecentState(int RecentIndex, Integer UseCount) {
        FLoadedRecentIndex = RecentIndex;
        FLoadedUseCount = UseCount;
    }

    void Changed();
    void MarkUsed(bool Count);
    void MoveToRecentEnd();
    void ApplyMostRecentlyUsed();
    void SetRecentIndex(int Index);
    void CopyRecentState(TBarItemLink* Source);
    void SaveRecentIndex() { FSavedRecentIndex = RecentIndex(); }
    void RestoreRecentIndex() { SetRecentIndex(FSavedRecentIndex); }
    void CreateControl();
    void DestroyControl();
    bool ContainsItem(const TBarItem* X) const;
    bool AccelMatches(Word Key, TShiftState Shift) const;
    // The character after the last single '&' of the caption, a null character when none.
    QChar Accelerator() const;

private:
    friend class TBarItemLinks;
    bool InRecentList() const;
    TBarItem* FItem = nullptr;
    bool FBeginGroup = false;
    bool FMostRecentlyUsed = true;
    String FUserCaption;
    TBarUserDefines FUserDefine;
    std::unique_ptr<TBitmap> FUserGlyph;
    TBarPaintStyle FUserPaintStyle = psStandard;
    Integer FUserWidth = 0;
    bool FVisible = true;
    bool FPendingVisible = true;
    TBarItemControl* FControl = nullptr;
    TBarItemLink* FData = nullptr;
    TBarItemLink* FBaseLink = nullptr;
    Integer FUseCount = 0;
    int FLoadedRecentIndex = -1;
    Integer FLoadedUseCount = 0;
    int FSavedRecentIndex = -1;
};

// Owner of the link collections of the framework's temporary menus (the toolbars list, the customizing
// popups): their changes are no modification of the form.
class TTemporaryMenuOwner : public TPersistent {
    DECLARE_CLASS(TTemporaryMenuOwner, TPersistent)
public:
    TTemporaryMenuOwner() = default;
};

class TBarItemLinks : public TCollection {
    DECLARE_CLASS(TBarItemLinks, TCollection)
public:
    // Owner: a TBar, a TBarPopupMenu, a TCustomBarSubItem, or a temporary menu of the framework.
    TBarItemLinks(TBarManager* Manager, TPersistent* Owner);
    ~TBarItemLinks() override;
    void Assign(TPersistent* Source) override;

    TBarManager* BarManager() const { return FBarManager; }
    void SetBarManager(TBarManager* Value) { FBarManager = Value; }
    TPersistent* OwnerObject() const { return FOwner; }
    TBarItemLink* Add() { return static_cast<TBarItemLink*>(TCollection::Add()); }
    TBarItemLink* Items(int Index) const { return static_cast<TBarItemLink*>(TCollection::Items(Index)); }
    int IndexOf(const TBarItemLink* Link) const;

    int GetAvailableLinkCount() const { return int(FAvailableLinks.size()); }
    TBarItemLink* GetAvailableLink(int Index) const;
    int GetVisibleLinkCount() const { return int(FVisibleLinks.size()); }
    TBarItemLink* GetVisibleLink(int Index) const;
    int GetShownLinkCount() const { return int(FShownLinks.size()); }
    TBarItemLink* GetShownLink(int Index) const;
    const std::vector<TBarItemLink*>& RecentList() const { return FRecentList; }

    void RebuildLists();
    int RecentItemCount() const { return FRecentItemCount; }
    int CalcRecentItemCount() const;
    void SetRecentItemCount(int Count);
    void RestoreRecentItemCount();
    bool RecentItemsActive() const;
    bool UseRecentItems() const { return FUseRecentItems; }
    void SetUseRecentItems(bool Value) { FUseRecentItems = Value; }
    void ApplyLoadedState(bool ApplyVisible);
    void CompactRecentList();
    void CopyMostRecentlyUsed(TBarItemLinks* Source);
    void ClearItemRects();
    void UpdateActions();
    bool LoadingLinks() const { return FLoading; }
    // True when the manager loads or the collection is being assigned.
    bool IsLoading() const;

    int FittingLinkCount() const;
    TBarItemLink* FirstSelectableLink() const;
    TBarItemLink* LastSelectableLink() const;
    TBarItemLink* NextSelectableLink(TBarItemLink* Link) const;
    TBarItemLink* PrevSelectableLink(TBarItemLink* Link) const;
    TBarItemLink* FindAccelLink(Word Key, TShiftState Shift, TBarItemLink* StartLink) const;

    // The window now showing the collection (nullptr when none); made by CreateBarControl.
    IBarWindow* BarControl() const { return FBarControl; }
    void SetBarControl(IBarWindow* Window) { FBarControl = Window; }
    IBarWindow* CreateBarControl();
    void DestroyBarControl();
    bool ContainsItem(const TBarItem* X) const;
    // Shortcut search over the available links (sub-items and drop-down menus recursively).
    bool IsShortCut(Word Key);

    TNotifyEvent OnChange;
    // Set while a bar is being reset from its design copy: links take the item of the same name.
    bool ResolveItemsByName = false;

protected:
    void Update(TCollectionItem* Item) override;
    TPersistent* GetOwner() override { return FOwner; }

private:
    friend class TBarItemLink;
    void RemoveFromRecent(TBarItemLink* Link);
    TBarManager* FBarManager;
    TPersistent* FOwner;
    IBarWindow* FBarControl = nullptr;
    std::vector<TBarItemLink*> FAvailableLinks, FVisibleLinks, FShownLinks, FRecentList;
    int FRecentItemCount = -1;
    int FPreviousRecentItemCount = -1;
    bool FUseRecentItems = true;
    bool FLoading = false;
    bool FDestroying = false;
};
