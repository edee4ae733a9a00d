#pragma once
// Types shared by the whole toolbar and menu framework: the enumerations its classes publish, the
// event types, and forward declarations. See docs/toolbars.md for how the classes fit together.
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/core/Set.h"

class TBarManager;
class TBarItem;
class TBarButton;
class TBarItemLink;
class TBarItemLinks;
class TBar;
class TBars;
class TBarGroup;
class TBarPopupMenu;
class TDockControl;
class TBarDockControl;
class TBarItemControl;
class TCustomBarSubItem;
class TCanvas;
struct TRect;

ENUM(TBarManagerStyle, bmsStandard, bmsEnhanced, bmsFlat)
ENUM(TBarItemVisible, ivNever, ivInCustomizing, ivAlways)
ENUM(TBarMenuAnimations, maNone, maRandom, maUnfold, maSlide)
ENUM(TBarDockingStyle, dsNone, dsLeft, dsTop, dsRight, dsBottom)
using TBarDockingStyles = TSet<TBarDockingStyle>;
ENUM(TBarBorderStyle, bbsNone, bbsSingle)
ENUM(TBarItemAlign, iaLeft, iaCenter, iaRight, iaClient)
ENUM(TBarButtonStyle, bsDefault, bsChecked, bsDropDown)
ENUM(TBarPaintStyle, psStandard, psCaption, psCaptionInMenu, psCaptionGlyph)
ENUM(TBarUserDefine, udCaption, udGlyph, udPaintStyle, udWidth)
using TBarUserDefines = TSet<TBarUserDefine>;
ENUM(TBarDockAlign, dalNone, dalTop, dalBottom, dalLeft, dalRight)

using TBarEvent = TEvent<void(TBarManager* Sender, TBar* ABar)>;
using TBarVisibleChangeEvent = TEvent<void(TBarManager* Sender, TBar* ABar)>;
using TBarItemLinkEvent = TEvent<void(TBarManager* Sender, TBarItemLink* AItemLink)>;
using TBarCanDockingEvent =
    TEvent<void(TBar* Sender, TBarDockingStyle Style, TDockControl* DockControl, bool& CanDocking)>;
using TBarMenuMergeEvent = TEvent<void(TBarManager* Sender, TBarManager* ChildBarManager, bool AddItems)>;
using TBarShowPopupEvent = TEvent<void(TBarManager* Sender, TBarItemLinks* PopupItemLinks)>;
using TBarClickItemEvent = TEvent<void(TBarManager* Sender, TBarItem* ClickedItem)>;
using TBarPaintSubMenuBarEvent = TEvent<void(TObject* Sender, TCanvas* Canvas, const TRect& R)>;

// Gives a variable a value for the duration of a scope and puts the old one back, also when the work
// in between fails (flags such as "loading", "moving", "style change in progress").
template <typename T> class TBarScopedValue {
public:
    TBarScopedValue(T& Ref, T Value) : FRef(Ref), FSaved(Ref) { Ref = Value; }
    ~TBarScopedValue() { FRef = FSaved; }
    TBarScopedValue(const TBarScopedValue&) = delete;
    TBarScopedValue& operator=(const TBarScopedValue&) = delete;

private:
    T& FRef;
    T FSaved;
};

// The framework's ids in the string table (toolbars/Toolbars.str).
enum : int {
    sBarResetToolbar = 39001,
    sBarResetUsageData = 39002,
    sBarOneManagerPerForm = 39003,
    sBarOwnerMustBeForm = 39004,
    sBarNoManagers = 39005,
    sBarRecursiveSubItems = 39009,
    sBarBlankCommandName = 39010,
    sBarRecursiveGroups = 39012,
    sBarDefaultCategory = 39101,
    sBarCustomize = 39300,
};

// Shortcut bits as a bar item stores them: virtual key in the low byte.
constexpr Word BarShiftKey = 0x2000, BarCtrlKey = 0x4000, BarAltKey = 0x8000;
