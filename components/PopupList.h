#pragma once
// The popup lookup list: a grid of equal cells filled column by column with the items of a lookup (and
// the "Edytuj" row that starts the lookup's item editor), with hot tracking, item hints and keys. As a
// popup it places itself under the control it drops from, takes every key and mouse press of the thread
// through three thread hooks while it is open, hands the chosen item's text to a set-text callback and
// frees itself; a list read from a form resource is an ordinary child control instead.
//
// A popup closed while one of its own callbacks runs (the item editor takes the activation) is freed
// only after that callback has returned.
#include "components/ComponentTypes.h"
#include "components/LookUps.h"
#include "platform/controls/StdCtrls.h"

ENUM(TLookUpListStyle, lsDefault, lsStandsrd, lsEnhanced, lsFlat)
enum TLookUpListBorderStyle : int { lbsNone, lbsSingle, lbsEveryItem };
ENUM_NAMES(TLookUpListBorderStyle, bsNone, bsSingle, bsEveryItem)

// The grid of a list: pure arithmetic of its cells, the owner's rectangle and the screen.
struct TLookUpGridInput {
    int Count = 0;              // items, the edit row included
    int CellWidth = 0, CellHeight = 0;
    int FixedColumns = 0;       // Columns; 0 chooses
    bool Embedded = false, Flat = false, ShowsText = true, EveryItem = false, AutoSize = true;
    TRect OwnerRect;            // the screen rectangle the popup drops from (empty: none)
    int ScreenWidth = 1024, ScreenHeight = 768;
    int OwnWidth = 100, OwnHeight = 100;  // the control's size (not AutoSize)
};
struct TLookUpGrid {
    int Rows = 0, Columns = 0, CellWidth = 0, Width = 100, Height = 100;
};
TLookUpGrid CalcLookUpGrid(const TLookUpGridInput& In);
// Where a popup of Size goes under OwnerRect on a desktop of DesktopWidth x DesktopHeight.
TPoint PlaceUnder(const TRect& OwnerRect, TSize Size, int DesktopWidth, int DesktopHeight);

class TCustomLookUpList : public TCustomControl {
    DECLARE_CLASS(TCustomLookUpList, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomLookUpList(TComponent* AOwner);
    ~TCustomLookUpList() override;

    TReturnStr LookUpReturnStr = rsCaption;
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle Value);
    Integer Columns() const { return FColumns; }
    void SetColumns(Integer Value);
    TLookUpListStyle Style() const { return FStyle; }
    void SetStyle(TLookUpListStyle Value);
    TLookUpListBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TLookUpListBorderStyle Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TSetTextEvent OnSetText;

    virtual void SetAddEditItem(bool Value) { (void)Value; }
    virtual bool GetAddEditItem() { return false; }
    virtual Integer GetItemCount() { return 0; }
    virtual String GetItemText(Integer Index);
    virtual String GetItemHint(Integer Index);
    virtual String GetItemIdStr(Integer Index) { (void)Index; return String(); }
    virtual Integer GetItemId(Integer Index) { (void)Index; return -2147483647; }
    virtual TBitmap* GetItemGlyph(Integer Index);
    virtual bool IsItemEnabled(Integer Index) { (void)Index; return Enabled(); }
    virtual void SelectItem(Integer Index);
    virtual void EditItems() {}
    // A choice is about to go to OnSetText with Text.
    virtual void ChoiceMade(Integer Index, const String& Text) { (void)Index, (void)Text; }

    // Items with the edit row.
    Integer Count() { return GetItemCount() + (GetAddEditItem() ? 1 : 0); }
    Integer HotIndex() const { return FHot; }
    const TLookUpGrid& Grid() const { return FGrid; }
    bool IsPopup() const { return !FEmbedded; }
    // Shows the popup at its place without taking the activation, and grabs the input.
    void Popup(TComponent* PlaceOwner, const TRect& PullRect);
    // Ends the popup: hidden at once, freed once no callback of the list runs.
    void Close();
    bool Closing() const { return FClosing; }
    // The screen rectangle of what pulled the list down: an edit's button, else the control or the
    // rectangle it dropped from (empty: none). A press there closes the list and goes no further, so
    // that it does not pull the list down again.
    TRect PullerRect();
    // The cell of item Index in client coordinates.
    TRect CellRect(Integer Index);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Loaded() override;
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseLeave(TMessage& M);
    void WMNCPaint(TMessage& M);
    void WMNCCalcSize(TMessage& M);
    void CMReleaseList(TMessage& M);
    void MeasureLayout();
    void SetHot(Integer Index);
    void DrawCell(TCanvas* C, Integer Index);
    // Runs a callback of the list with the freeing deferred until it returns.
    template <class F>
    void Guarded(F&& Call);
    void FreeSoon();

    TDisplayStyle FDisplayStyle = dsCaptionGlyph;
    Integer FColumns = 0;
    TLookUpListStyle FStyle = lsDefault;
    TLookUpListBorderStyle FBorderStyle = lbsSingle;
    bool FAutoSize = true;
    bool FSlimRows = false;
    bool FEmbedded = false;
    TComponent* FPlaceOwner = nullptr;
    TRect FPullRect;
    Integer FHot = -1;
    Integer FCellW = 0, FCellH = 0, FGlyphW = 0;
    TLookUpGrid FGrid;
    int FCallbackDepth = 0;
    bool FClosing = false, FFreePending = false;
};

class TLookUpList : public TCustomLookUpList, public TLookUpClient {
    DECLARE_CLASS(TLookUpList, TCustomLookUpList)
public:
    explicit TLookUpList(TComponent* AOwner);
    ~TLookUpList() override;
    TCustomLookUp* LookUp() const { return FLookUp; }
    void SetLookUp(TCustomLookUp* Value);

    bool GetAddEditItem() override { return FLookUp && FLookUp->AddEditItem(); }
    Integer GetItemCount() override { return FLookUp ? FLookUp->GetCount() : 0; }
    String GetItemText(Integer Index) override;
    String GetItemHint(Integer Index) override;
    String GetItemIdStr(Integer Index) override;
    Integer GetItemId(Integer Index) override;
    TBitmap* GetItemGlyph(Integer Index) override;
    bool IsItemEnabled(Integer Index) override;
    void EditItems() override;
    // The custom row of a colour lookup with RGB colours opens the lookup's colour choice instead of
    // giving a text; a row of an actions lookup executes its action after the choice.
    void SelectItem(Integer Index) override;
    void ChoiceMade(Integer Index, const String& Text) override;
    // An embedded list of an actions lookup follows its actions' enabled state (every 100 ms).
    bool Refreshing() const;

    void LookUpItemsChanged(TCustomLookUp* LookUp) override;
    void LookUpDropped(TCustomLookUp* LookUp) override { (void)LookUp; SetLookUp(nullptr); }

protected:
    void CreateWnd() override;
    void RefreshTick(TObject* Sender);

private:
    TCustomLookUp* FLookUp = nullptr;
    std::unique_ptr<TLookUp> FOwnLookUp;
    class TTimer* FRefreshTimer = nullptr;
    friend void ShowChoicePopup(TControl*, const String[2], const TSetTextEvent&);
};

// The list the thread hooks serve (nullptr while no popup is open).
TCustomLookUpList* ActivePopupList();
// The two-row popup of boolean fields: the true text with the tick, the false text with the cross.
void ShowChoicePopup(TControl* Control, const String Texts[2], const TSetTextEvent& OnSetText);
// Registers the popup list as the lookups' pull-down service (done at start-up).
void InstallLookUpPopupService();
