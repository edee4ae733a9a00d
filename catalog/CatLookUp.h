#pragma once
// TCatLookUp: a catalogue as a lookup of the component library. Its items are the catalogue's items
// (caption = display symbol, hint = description, Id = type, IdStr and glyph of the type), or, when it
// keeps a list of its own (always with a manager dialog), the items chosen into that list. Long lists
// (49 items or more) open the catalogue's dialog instead of the popup list.
#include "Cat.h"

#include "components/LookUps.h"

// The one lookup item a TCatLookUp hands out, pointed at the item asked for.
class TCatItemLookUpItem : public TCustomLookUpItem {
    DECLARE_CLASS(TCatItemLookUpItem, TCustomLookUpItem)
public:
    TCatItem* CatItem = nullptr;
    String GetCaption() const override { return CatItem ? CatItem->GetDisplaySymbol() : String(); }
    String GetHint() const override { return CatItem ? CatItem->GetDescription() : String(); }
    Integer GetId() const override { return CatItem ? CatItem->GetTyp() : -2147483647; }
    String GetIdStr() const override { return CatItem ? CatItem->GetTypeIdStr() : String(); }
    TBitmap* GetGlyph() const override { return CatItem ? CatItem->GetTypeGlyph() : nullptr; }
};

// A list of 49 items or more opens the catalogue dialog instead of the popup list.
constexpr Integer CatLookUpDialogThreshold = 49;

class TCatLookUp : public TCustomLookUp, private TCatItemsWatcher {
    DECLARE_CLASS(TCatLookUp, TCustomLookUp)
public:
    explicit TCatLookUp(TComponent* AOwner);
    ~TCatLookUp() override;

    TCustomCat* Cat() const { return FCat; }
    // Another catalogue empties the own list.
    void SetCat(TCustomCat* Value);
    TCatManagerDlgBase* CatManagerDlg() const { return FCatManagerDlg; }
    void SetCatManagerDlg(TCatManagerDlgBase* Value);
    TSubLookUp* SubLookUp() const { return FSubLookUp; }
    void SetSubLookUp(TSubLookUp* Value);
    TCatDisplayMode CatDisplayMode() const { return FCatDisplayMode; }
    void SetCatDisplayMode(TCatDisplayMode Value) { FCatDisplayMode = Value; }

    Integer GetCount() const override;
    // The same wrapper every time: the previous answer changes with the next call.
    TCustomLookUpItem* GetItem(Integer Index) override;
    void ClearItems() override;
    bool HasEditItem() const override { return FCatManagerDlg != nullptr; }
    TCatalogBase* GetCatalog() const override { return FCat; }
    void PullDown(TControl* Control, TReturnStr ReturnStr, const TSetTextEvent& OnSetText) override;
    void PullDownAt(Integer X, Integer Y, Integer Width, Integer Height, TReturnStr ReturnStr,
                    const TSetTextEvent& OnSetText) override;
    void EditItems(TObject* Sender, const String& Text, const TSetTextEvent& OnSetText) override;

    // Into the own list, ordered by symbol (byte-wise); nil and an item already there are ignored.
    void AddItem(TCatItem* Item);
    const std::vector<TCatItem*>& OwnItems() const { return FItems; }
    // -1 without a chosen symbol or without its item; else the item's type.
    Integer GetLastChosenTyp();
    String LastChosenSymbol;
    // The popup list's choice and the pull-down actions go through the lookup base.
    void SetLastChoice(const String& Text) override { LastChosenSymbol = Text; }
    String LastChoice() const override { return LastChosenSymbol; }
    Integer LastChoiceType() override { return GetLastChosenTyp(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // True when the catalogue dialog took the place of the popup list.
    bool PullDownDialog(const TSetTextEvent& OnSetText);
    // The own list holds the catalogue's items: those the catalogue frees leave it.
    void CatItemsFreed(TCustomCat* Cat, TCatItem* Item) override;

    TCustomCat* FCat = nullptr;
    TCatManagerDlgBase* FCatManagerDlg = nullptr;
    TSubLookUp* FSubLookUp = nullptr;
    TCatDisplayMode FCatDisplayMode = cdmSelectItem;
    std::vector<TCatItem*> FItems;
    TTypeFilter FTypeSubset;
    std::unique_ptr<TCatItemLookUpItem> FWrapper;
};
