#pragma once
// Tab sets: TQVTabSet, an owner-painted strip of tabs ("caption|hint" strings, each with a tab object
// holding its visibility, enabled state, predefined flag, glyph and overrides), scrolled by a pair of
// arrow buttons (TTabScroller) when the tabs do not fit, and rearranged by dragging a tab (or deleted by
// dragging it off the strip) when customizing is allowed; TQVTabControl, a standard tab control whose
// strings also carry hints and that can show images without captions.
#include "components/ComponentTypes.h"
#include "platform/controls/ComCtrls.h"
#include "platform/core/StringList.h"
#include "platform/graphics/ImgList.h"
#include "toolbars/BarRegistry.h"

#include <memory>

// Resource names tsStandard ... and psCaption ...; the C++ names differ from those of the platform's tab
// control and the toolbar framework's paint styles.
enum TQVTabStyle : int { qtsStandard, qtsEnhanced, qtsFlat };
ENUM_NAMES(TQVTabStyle, tsStandard, tsEnhanced, tsFlat)
enum TTabPaintStyle : int { tpsCaption, tpsGlyph, tpsCaptionGlyph, tpsOwnerDraw };
ENUM_NAMES(TTabPaintStyle, psCaption, psGlyph, psCaptionGlyph, psOwnerDraw)

class TCustomQVTabSet;
class TTabs;

using TChangeTabEvent = TEvent<void(TObject* Sender, Integer NewTab, bool& AllowChange)>;
using TDrawTabEvent = TEvent<void(TObject* Sender, TCanvas* TabCanvas, TRect R, Integer Index, bool Selected)>;
using TMeasureTabEvent = TEvent<void(TObject* Sender, Integer Index, Integer& TabWidth)>;
using TTabEvent = TEvent<void(TObject* Sender, Integer Index)>;
class TTabObject;
using TGetNewTabObjectEvent = TEvent<void(TObject* Sender, Integer Index, TTabObject*& aTabObject)>;
using TInsertTabEvent = TEvent<void(TObject* Sender, Integer Index, bool& AllowInsert, String& TabCaption)>;
using TDeleteTabEvent = TEvent<void(TObject* Sender, Integer Index, bool& AllowDelete, bool& ShowDefaultMsg)>;
using TMoveTabEvent = TEvent<void(TObject* Sender, Integer CurIndex, Integer NewIndex, bool& AllowMove)>;

constexpr Integer msgScrollerHint = 10283;    // "|Przyciski przewijania zakładek w lewo i w prawo."
constexpr Integer msgDeleteTabAsk = 10284;    // "Czy chcesz usunąć zakładkę '%S' wraz z ..."
constexpr Integer msgPredefinedTab = 10289;   // "Predefiniowana zakładka '%S' nie może być usunięta."

class TTabObject : public TPersistent {
    DECLARE_CLASS(TTabObject, TPersistent)
public:
    TTabObject() = default;
    ~TTabObject() override;

    bool Predefined = true;
    bool Enabled = true;
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    String CaptionText;
    String HintText;
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    void SetImageIndexStored(Integer Value) { FImageIndex = Value; }
    Integer OverrideImageIndex = -1;
    TBitmap* OverrideGlyph() const { return FOverrideGlyph.get(); }
    void SetOverrideGlyph(TBitmap* Value);
    String Data;
    TTabs* Tabs = nullptr;
    // Rewrites the tab's string as caption part + "|" + Text.
    void SetHint(const String& Text);

private:
    bool FVisible = true;
    std::unique_ptr<TBitmap> FGlyph, FOverrideGlyph;
    Integer FImageIndex = -1;
};

class TTabs : public TStringList {
    DECLARE_CLASS(TTabs, TStringList)
public:
    explicit TTabs(TCustomQVTabSet* TabSet = nullptr) : FTabSet(TabSet) {}
    ~TTabs() override;

    TTabObject* TabObject(Integer Index);
    String Caption(Integer Index);
    String Hint(Integer Index);
    Integer Add(const String& S) override;
    void Insert(Integer Index, const String& S) override;
    void Delete(Integer Index) override;
    void Clear() override;
    TCustomQVTabSet* TabSet() const { return FTabSet; }
    bool Moving = false;

protected:
    void Put(Integer Index, const String& S) override;
    void DefineProperties(TFiler* Filer) override;

private:
    void ReadStrings(TReader* Reader);
    void WriteStrings(TWriter* Writer);
    void ReadObjects(TReader* Reader);
    void WriteObjects(TWriter* Writer);
    TCustomQVTabSet* FTabSet;
};

// The arrow pair of a tab set (the tab-set module's scroller; the object library has a class of that
// name of its own).
class TTabScroller : public TCustomControl {
    DECLARE_CLASS(TTabScroller, TCustomControl)
public:
    explicit TTabScroller(TComponent* AOwner);
    Integer Min() const { return FMin; }
    void SetMin(Integer Value) { if (Value < FMax) FMin = Value; }
    Integer Max() const { return FMax; }
    void SetMax(Integer Value) { if (Value > FMin) FMax = Value; }
    Integer Position() const { return FPosition; }
    void SetPosition(Integer Value);
    Integer Change = 1;
    TQVTabStyle TabStyle = qtsEnhanced;
    TNotifyEvent OnClick;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override {}

private:
    Integer FMin = 0, FMax = 0, FPosition = 0;
    bool FLeft = false, FPressed = false, FDown = false;
};

class TCustomQVTabSet : public TCustomControl {
    DECLARE_CLASS(TCustomQVTabSet, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomQVTabSet(TComponent* AOwner);
    ~TCustomQVTabSet() override;

    TTabs* Tabs() const { return FTabs.get(); }
    void SetTabs(TStrings* Value);
    Integer TabIndex() const { return FTabIndex; }
    void SetTabIndex(Integer Value);
    Integer FirstIndex() const { return FFirstIndex; }
    void SetFirstIndex(Integer Value);
    Integer VisibleOnScreenTabs() const { return FVisibleOnScreen; }
    Integer StartMargin() const { return FStartMargin; }
    void SetStartMargin(Integer Value) { FStartMargin = Value; Invalidate(); }
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    TQVTabStyle Style() const { return FStyle; }
    void SetStyle(TQVTabStyle Value);
    TTabPaintStyle PaintStyle() const { return FPaintStyle; }
    void SetPaintStyle(TTabPaintStyle Value) { FPaintStyle = Value; Invalidate(); }
    Integer TabHeight() const { return FTabHeight; }
    void SetTabHeight(Integer Value) { FTabHeight = Value; Invalidate(); }
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor Value) { FSelectedColor = Value; Invalidate(); }
    TColor UnselectedColor() const { return FUnselectedColor; }
    void SetUnselectedColor(TColor Value) { FUnselectedColor = Value; Invalidate(); }
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor Value) { FBackgroundColor = Value; Invalidate(); }
    bool DitherBackground() const { return FDither; }
    void SetDitherBackground(bool Value) { FDither = Value; Invalidate(); }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    bool AllowCustomizing() const { return FAllowCustomizing; }
    void SetAllowCustomizing(bool Value) { FAllowCustomizing = Value; }
    bool AllowCustomizingOnCustomizing() const { return FAllowOnCustomizing; }
    void SetAllowCustomizingOnCustomizing(bool Value) { FAllowOnCustomizing = Value; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(Integer Value) { FNumGlyphs = std::max(Value, 1); Invalidate(); }
    Integer GlyphHMargin() const { return FGlyphHMargin; }
    void SetGlyphHMargin(Integer Value) { FGlyphHMargin = std::max(Value, 0); Invalidate(); }

    TChangeTabEvent OnChange;
    TDrawTabEvent OnDrawTab;
    TMeasureTabEvent OnMeasureTab;
    TTabEvent OnEditTab;
    TInsertTabEvent OnInsertTab;
    TDeleteTabEvent OnDeleteTab;
    TMoveTabEvent OnMoveTab;
    TGetNewTabObjectEvent OnGetNewTabObject;

    TTabObject* GetTabObject(Integer Index) { return FTabs->TabObject(Index); }
    void SetTabObject(Integer Index, TTabObject* Obj);
    Integer NearestSelectable(Integer Index, bool Forward);
    // Position counted from the first tab shown; -1 outside.
    Integer TabAtPos(int X, int Y);
    TRect TabRect(Integer Position);
    // False when refused (a predefined tab, a handler, or a No); a predefined tab shows 10289.
    bool DeleteTab(Integer Index);
    void MoveTab(Integer From, Integer To);
    bool CanCustomize() const;
    Integer TabWidth(Integer Index);
    TBitmap* TabGlyph(Integer Index);
    bool Selectable(Integer Index);
    // Lays the tabs out from FirstIndex (done before every paint).
    void Layout();
    void ScrollToTab();
    TTabScroller* Scroller() const { return FScroller; }
    // The drag state of customizing (for tests): source and target, -1 for none.
    Integer DragSource() const { return FDragSource; }
    Integer DragTarget() const { return FDragTarget; }

    virtual void DrawTab(TCanvas* Canvas, TRect Rect, bool Selected, Integer Index);
    virtual void MeasureTab(Integer Index, Integer& Width);

protected:
    void Paint() override;
    void Loaded() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WMGetDlgCode(TMessage& M);
    void CMDialogChar(TMessage& M);
    void WMEraseBkgnd(TMessage& M);
    void ScrollerClick(TObject* Sender);
    void DragScrollTick(TObject* Sender);
    bool CanChange(Integer Index);
    void TabsChanged() { Invalidate(); }
    friend class TTabs;

    std::unique_ptr<TTabs> FTabs;
    Integer FTabIndex = -1, FFirstIndex = 0, FVisibleOnScreen = 0;
    Integer FStartMargin = 5, FMargin = 5;
    TColor FSelectedColor = clBtnFace, FUnselectedColor = cl3DLight, FBackgroundColor = clBtnFace;
    bool FDither = true, FAutoScroll = true;
    TQVTabStyle FStyle = qtsEnhanced;
    TTabPaintStyle FPaintStyle = tpsCaption;
    TCustomImageList* FImages = nullptr;
    Integer FNumGlyphs = 1, FGlyphHMargin = 0;
    bool FAllowCustomizing = false, FAllowOnCustomizing = false;
    Integer FDragSource = -1, FDragTarget = -1;
    bool FJustPressed = false, FDragCursor = false;
    TTimer* FDragTimer = nullptr;
    std::vector<std::pair<int, int>> FPositions;  // left and width of each laid-out tab
    bool FAllFit = true;
    TTabScroller* FScroller = nullptr;
    Integer FTabHeight = 20;
    Integer FMouseTab = -1;
    TColor FFrameColor = clWindowFrame, FShadowColor = clBtnShadow;
    String FOwnHint;
};

class TQVTabSet : public TCustomQVTabSet {
    DECLARE_CLASS(TQVTabSet, TCustomQVTabSet)
public:
    using TCustomQVTabSet::TCustomQVTabSet;
};

// A standard tab control whose strings carry "caption|hint" and that can show images only.
class TQVTabControl : public TTabControl {
    DECLARE_CLASS(TQVTabControl, TTabControl)
public:
    explicit TQVTabControl(TComponent* AOwner);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    const QStringList& FullTabs() const { return FFull; }
    // The hint part of tab Index.
    String TabHint(Integer Index) const;

protected:
    void Loaded() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void ApplyCaptions();

private:
    bool FShowCaption = true;
    QStringList FFull;
    Integer FMouseTab = -1;
    String FOwnHint;
};
