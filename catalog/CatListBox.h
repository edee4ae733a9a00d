#pragma once
// The controls that show a catalogue: TCatListBox (an owner-drawn list of item symbols filtered by type
// and producer, which announces the current item), TEditCatListBox (the same list made editable: an
// edit copy of the current item is written back when the row changes, insert, delete, reorder by
// dragging, import and export), TProdComboBox (the producer filter) and TTypesComboBox (the type
// filter). The combos drive the list.
//
// The lists are built on the platform's list and combo boxes.
#include "Cat.h"

#include "platform/controls/StdCtrls.h"

#include <functional>

class TCustomImageList;

// Row colours (before turning into the nearest screen colour).
constexpr COLORREF CatRowBlankColor = RGB(226, 226, 226);
constexpr COLORREF CatRowInvisibleColor = RGB(200, 200, 200);
constexpr COLORREF CatRowRemovedColor = RGB(255, 130, 130);
constexpr COLORREF CatRowNeedOrderColor = RGB(255, 170, 255);

// The background of an unselected row: the first that applies of blank text, invisible, removed,
// needs ordering; clWindow otherwise.
TColor CatRowColor(const String& Text, TCatItem* Item);

using TChangeItemEvent = TEvent<void(TObject* Sender, TCatItem* NewCatItem)>;

// The producer filter: none, "Inni" (items without producer and the producer's), or one producer.
enum TProducerFilterMode { pfmNone = 0, pfmProducerOrNone = 1, pfmProducer = 2 };

class TCustomCatListBox : public TCustomListBox {
    DECLARE_CLASS(TCustomCatListBox, TCustomListBox)
public:
    explicit TCustomCatListBox(TComponent* AOwner);
    ~TCustomCatListBox() override;

    TCustomCat* Cat() const { return FCat; }
    void SetCat(TCustomCat* Value);
    // Refills only for another set (nil or an empty set: every type).
    void SetTypeFilter(const TTypeFilter* Value);
    const TTypeFilter* TypeFilter() const { return FTypeFilter; }
    // The producer combo's row text ("display<TAB>producer" or the producer).
    void SetProducerText(const String& Text);
    const String& ProducerText() const { return FProducerText; }
    TProducerFilterMode ProducerMode() const { return FProducerMode; }
    TControl* MemoOpis() const { return FMemoOpis; }
    void SetMemoOpis(TControl* Value);
    TControl* EditProducer() const { return FEditProducer; }
    void SetEditProducer(TControl* Value);

    void FillItems();
    TCatItem* RowItem(Integer Row) const;
    TCatItem* GetCurrentItem();
    void SelectAll();
    void DeselectAll();
    // Announces the current item (the editable list also commits the edit copy of row OldIndex).
    virtual void LoadCurrentItem(Integer OldIndex);
    // The full item read for the current index entry (owned by the list).
    TCatItem* LoadedItem() const { return FLoadedItem; }
    // Full items read from the catalogue file so far (index entries made current).
    Integer FullItemReads() const { return FFullItemReads; }

    bool NeedAllItemData = false;
    // False for a list on the simple browse dialog: the catalogue is not told of the current item.
    bool TellCatalogue = true;
    TNotifyEvent OnChange;
    TNotifyEvent OnListUpdateEnd;
    TChangeItemEvent OnChangeItem;

protected:
    void Click() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    void MeasureItem(Integer Index, Integer& Height) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The row change after a click or a key's release.
    void RowChanged();
    // Selects and shows the current row, fills the memo and the producer edit.
    void ShowCurrent(bool ClickIfNone);
    // Announces Item (nil too) to OnChangeItem and the catalogue.
    void Announce(TCatItem* Item);
    // The full item of an index entry, kept as the loaded item; Entry itself for other items; nil when
    // the entry's record cannot be read (an entry is never passed on as the item: the item forms need a
    // full item). The failure is told once per list: a replaced file fails every row alike.
    TCatItem* FullItem(TCatItem* Entry);
    bool Passes(TCatItem* Item) const;
    // Adds (At < 0 or beyond the rows) or inserts a row; the row's height is measured with its item.
    Integer AddRow(Integer At, const String& Text, TCatItem* Item);

    TCustomCat* FCat = nullptr;
    const TTypeFilter* FTypeFilter = nullptr;
    TControl* FMemoOpis = nullptr;
    TControl* FEditProducer = nullptr;
    String FProducerText;
    TProducerFilterMode FProducerMode = pfmNone;
    Integer FLastIndex = -1;
    TCatItem* FLoadedItem = nullptr;
    bool FKeyDown = false;
    Integer FFullItemReads = 0;
    bool FReadFailureShown = false;
    // The item of the row being added (the list measures a row before it holds its item).
    TCatItem* FAddingItem = nullptr;
};

class TCatListBox : public TCustomCatListBox {
    DECLARE_CLASS(TCatListBox, TCustomCatListBox)
public:
    using TCustomCatListBox::TCustomCatListBox;
};

// Chooses a file for import (Save False) or export; True with the name. By default RunCatFileDialog.
using TCatFileDialog = std::function<bool(TCustomCat* Cat, bool Save, String& FileName)>;
TCatFileDialog& CatFileDialog();
// The platform's open or save dialog with the catalogue's extension, file name, filter, filter index,
// initial folder and its open or store title (open: the path and the file must exist); the filter chosen
// becomes the catalogue's.
bool RunCatFileDialog(TCustomCat* Cat, bool Save, String& FileName);

class TEditCatListBox : public TCustomCatListBox {
    DECLARE_CLASS(TEditCatListBox, TCustomCatListBox)
public:
    explicit TEditCatListBox(TComponent* AOwner);
    ~TEditCatListBox() override;

    bool DefaultDrag = true;
    // The copy of the current item that the item form edits (owned by the list).
    TCatItem* EditCopy() const { return FEditCopy; }

    bool CanInsert() const;
    bool CanModifySelected();
    bool CanLoad() const;
    bool CanStore();

    void LoadCurrentItem(Integer OldIndex) override;
    void InsertNew();
    // Inserts Item (nil: a new item from the catalogue) at row Index; the row, or -1.
    Integer InsertItem(Integer Index, TCatItem* Item);
    void DeleteSelected();
    void CommitCurrent();
    void CancelCurrent();
    void Resort();
    void ImportFromFile(Integer Index, const String& FileName);
    void ExportSelected(const String& FileName);
    // Moves the selected rows (in order) to row Target.
    void MoveSelectedTo(Integer Target);

protected:
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;

private:
    bool EditMode() const;
    Integer RowOfText(const String& Text, Integer Except) const;
    // Starts a fresh edit copy of the current row.
    void NewEditCopy();
    // Puts Item into the catalogue at row Index (InsertAt below the row count, else AddItem).
    void PlaceInCat(Integer Index, TCatItem* Item);

    TCatItem* FEditCopy = nullptr;
};

// The glyphs of the producer filter's rows: image 0 "Wszyscy", 1 "Inni", 2 a producer (the system
// module's producer glyphs, set by that module; nil draws the rows without glyph).
TCustomImageList*& CatProdGlyphs();

// The producer filter: "Wszyscy", "Inni", then one row per producer ("display<TAB>producer").
class TProdComboBox : public TCustomComboBox {
    DECLARE_CLASS(TProdComboBox, TCustomComboBox)
public:
    explicit TProdComboBox(TComponent* AOwner);
    TCustomCat* Cat() const { return FCat; }
    virtual void SetCat(TCustomCat* Value);
    TCustomCatListBox* CatListBox() const { return FCatListBox; }
    void SetCatListBox(TCustomCatListBox* Value);
    virtual void SetTypeFilter(const TTypeFilter* Value);
    const TTypeFilter* TypeFilter() const { return FTypeFilter; }
    virtual void FillItems();
    // Applies the chosen row to the driven controls.
    virtual void Apply();

protected:
    void Change() override;
    void Select() override;
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    Integer ItemDrawnWidth(Integer Index, TCanvas* Canvas) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TCustomCat* FCat = nullptr;
    TCustomCatListBox* FCatListBox = nullptr;
    const TTypeFilter* FTypeFilter = nullptr;
};

// The type filter: "Wszystkie", then one row per item type.
class TTypesComboBox : public TProdComboBox {
    DECLARE_CLASS(TTypesComboBox, TProdComboBox)
public:
    using TProdComboBox::TProdComboBox;
    TProdComboBox* ProdComboBox() const { return FProdComboBox; }
    void SetProdComboBox(TProdComboBox* Value);
    const TTypeFilter& ChosenTypes() const { return FTypes; }
    void FillItems() override;
    void Apply() override;

protected:
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    Integer ItemDrawnWidth(Integer Index, TCanvas* Canvas) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TProdComboBox* FProdComboBox = nullptr;
    TTypeFilter FTypes;
};
