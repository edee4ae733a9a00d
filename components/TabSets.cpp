/*
 * Runs a strip of tabs that can be selected, scrolled and, where customizing is allowed, dragged
 * to a new place or off the strip to delete them; a second control gives the platform's tab
 * control captions with hints. A tab is a "caption|hint" string in TTabs plus an object in the
 * same slot, owned by the list. Paint first calls Layout, which turns the tabs from FFirstIndex on
 * into FPositions; hit testing and the mouse handlers read that result. Positions therefore count
 * from FFirstIndex, tab indexes from the start of the list. Mouse and keyboard selection goes
 * through SetTabIndex, which OnChange may refuse.
 */
#include "components/TabSets.h"

#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "platform/core/Filer.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Resources.h"

#include <algorithm>
#include <cmath>

namespace {

// The text before the first bar: "Open|Open a file" gives "Open". Without a bar the whole string
// is the caption.
String CaptionPart(const String& S) {
    const int Bar = S.indexOf(QLatin1Char('|'));
    return Bar < 0 ? S : S.left(Bar);
}

// Without a bar the whole string serves as the hint too. "Open|" gives an empty hint, for which
// TTabs::Hint falls back to the caption.
String HintPart(const String& S) {
    const int Bar = S.indexOf(QLatin1Char('|'));
    return Bar < 0 ? S : S.mid(Bar + 1).trimmed();
}

// One bitmap shared by the tabs that take their picture from an image list. TabGlyph redraws it on
// such a call, so a returned pointer shows its picture just until the next one, and the caller
// must not delete it.
TBitmap* SharedTabGlyph() {
    static TBitmap B;
    return &B;
}

// Whether the toolbar framework's customizing dialog is open; set by the framework's customizing seam.
bool BarCustomizing() { return false; }

}  // namespace

// ---- TTabObject ----

BEGIN_CLASS(TTabObject, TPersistent)
END_CLASS

TTabObject::~TTabObject() = default;

// Update follows Invalidate so that the strip is repainted at once, before the caller goes on. An
// object that belongs to no list just keeps the flag.
void TTabObject::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    if (Tabs && Tabs->TabSet()) {
        Tabs->TabSet()->Invalidate();
        Tabs->TabSet()->Update();
    }
}

// Keeps a copy, so the caller still owns Value. A glyph and an image index exclude each other:
// setting a glyph resets the index to -1, while null drops the glyph and leaves the index alone.
void TTabObject::SetGlyph(TBitmap* Value) {
    if (!Value) {
        FGlyph.reset();
        return;
    }
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->Assign(Value);
    FImageIndex = -1;
}

// The counterpart of SetGlyph: a new index drops the tab's own glyph. Setting the index it already
// has returns early and keeps the glyph.
void TTabObject::SetImageIndex(Integer Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    FGlyph.reset();
}

// The override is a copy that lies over the normal picture without changing it, so passing null
// brings back the glyph or image index the tab had before.
void TTabObject::SetOverrideGlyph(TBitmap* Value) {
    if (!Value) {
        FOverrideGlyph.reset();
        return;
    }
    FOverrideGlyph = std::make_unique<TBitmap>();
    FOverrideGlyph->Assign(Value);
}

// The hint is stored in the list's string, so the object looks up its own slot first. Only the
// caption part is kept, which replaces an earlier hint: "Open|old" becomes "Open|new". HintText,
// when set, still takes precedence in TTabs::Hint.
void TTabObject::SetHint(const String& Text) {
    if (!Tabs) return;
    for (Integer I = 0; I < Tabs->Count(); ++I)
        if (Tabs->Objects(I) == this) {
            Tabs->SetStrings(I, CaptionPart(Tabs->Strings(I)) + QLatin1Char('|') + Text);
            return;
        }
}

// ---- TTabs ----

BEGIN_CLASS(TTabs, TStringList)
END_CLASS

TTabs::~TTabs() {
    // The list owns the tab objects. Slots whose object was not yet made hold null, which delete
    // accepts.
    for (Integer I = 0; I < Count(); ++I) delete Objects(I);
}

// Makes the object on first use for a slot that has none, so the result is null only for an index
// out of range. Callers that have checked the index use it without a null test.
TTabObject* TTabs::TabObject(Integer Index) {
    if (Index < 0 || Index >= Count()) return nullptr;
    auto* O = static_cast<TTabObject*>(Objects(Index));
    if (!O) {
        O = new TTabObject;
        O->Tabs = this;
        PutObject(Index, O);
    }
    return O;
}

String TTabs::Caption(Integer Index) {
    if (Index < 0 || Index >= Count()) return String();
    TTabObject* O = TabObject(Index);
    return O->CaptionText.isEmpty() ? CaptionPart(Strings(Index)) : O->CaptionText;
}

// Tries HintText, then the part after the bar, then the caption, so a tab with a caption has some
// hint text.
String TTabs::Hint(Integer Index) {
    if (Index < 0 || Index >= Count()) return String();
    TTabObject* O = TabObject(Index);
    String H = O->HintText.isEmpty() ? HintPart(Strings(Index)) : O->HintText;
    return H.isEmpty() ? Caption(Index) : H;
}

// Goes through Insert, so that an appended tab gets its object and the strip is told.
Integer TTabs::Add(const String& S) {
    const Integer I = Count();
    Insert(I, S);
    return I;
}

void TTabs::Put(Integer Index, const String& S) {
    TStringList::Put(Index, S);
    if (FTabSet) FTabSet->TabsChanged();
}

// Adds the string and gives the slot its object, which an OnGetNewTabObject handler may supply
// instead of the plain default.
void TTabs::Insert(Integer Index, const String& S) {
    TStringList::Insert(Index, S);
    // During MoveTab the tab's existing object is put back by MoveTab itself; making one here
    // would leave two for one tab, and the selection is also set there.
    if (Moving) return;
    TTabObject* O = nullptr;
    if (FTabSet) FTabSet->OnGetNewTabObject(FTabSet, Index, O);
    if (!O) O = new TTabObject;
    O->Tabs = this;
    PutObject(Index, O);
    if (FTabSet) {
        // Keeps the same tab selected when one is inserted at or before it: with tab 2 selected,
        // an insertion at 1 makes the index 3. With no selection the index stays -1.
        if (FTabSet->FTabIndex >= Index && FTabSet->FTabIndex >= 0) ++FTabSet->FTabIndex;
        FTabSet->TabsChanged();
    }
}

void TTabs::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) return;
    // During a move the object lives on, since MoveTab holds it and puts it into the new slot.
    if (!Moving) delete Objects(Index);
    // The slot is emptied before the base class removes the string, so that no pointer to a
    // deleted object is left in the list meanwhile.
    PutObject(Index, nullptr);
    TStringList::Delete(Index);
    if (Moving || !FTabSet) return;
    TCustomQVTabSet* T = FTabSet;
    const Integer Old = T->FTabIndex;
    const bool WasSelected = Old == Index;
    // Without this reset SetTabIndex would see an unchanged value and return, although the tab
    // under that index may be another one now. An index past the end becomes the last: of five
    // tabs with 4 selected, one deletion leaves Count at 4, so 3 is asked for. An empty list
    // leaves -1.
    T->FTabIndex = -1;
    T->SetTabIndex(Old >= Count() ? Count() - 1 : Old);
    if (WasSelected) T->Click();
    T->TabsChanged();
}

void TTabs::Clear() {
    for (Integer I = 0; I < Count(); ++I) delete Objects(I);
    TStringList::Clear();
    if (FTabSet) {
        FTabSet->FTabIndex = -1;
        FTabSet->TabsChanged();
    }
}

void TTabs::DefineProperties(TFiler* Filer) {
    // Not the string list's own "Strings": reading makes the tab objects too.
    Filer->DefineProperty(QStringLiteral("Strings"), [this](TReader* R) { ReadStrings(R); },
                          [this](TWriter* W) { WriteStrings(W); }, Count() > 0);
    // Must come after "Strings": the records hold no captions and are matched by position to tabs
    // that reading the strings has created.
    Filer->DefineProperty(QStringLiteral("Objects"), [this](TReader* R) { ReadObjects(R); },
                          [this](TWriter* W) { WriteObjects(W); }, Count() > 0);
}

void TTabs::ReadStrings(TReader* Reader) {
    Clear();
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) {
        const Integer I = Add(Reader->ReadString());
        // The image index starts out as the tab's position. Records in "Objects", read afterwards,
        // overwrite it.
        TabObject(I)->SetImageIndex(I);
    }
    Reader->ReadListEnd();
}

void TTabs::WriteStrings(TWriter* Writer) {
    Writer->WriteListBegin();
    for (Integer I = 0; I < Count(); ++I) Writer->WriteString(Strings(I));
    Writer->WriteListEnd();
}

// Reads one record for each tab: data, predefined flag, image index, glyph flag and, if that is
// set, the glyph bytes. The order must match WriteObjects. The fields are read before the tab is
// looked up, so a record without a tab is skipped and the reader stays at the right place.
void TTabs::ReadObjects(TReader* Reader) {
    Reader->ReadListBegin();
    Integer I = 0;
    while (!Reader->EndOfList()) {
        const String Data = Reader->ReadString();
        const bool Predefined = Reader->ReadBoolean();
        const Integer Image = Reader->ReadInteger();
        const bool HasGlyph = Reader->ReadBoolean();
        QByteArray Bytes;
        if (HasGlyph) Bytes = Reader->ReadBinary();
        if (TTabObject* O = TabObject(I)) {
            O->Data = Data;
            O->Predefined = Predefined;
            O->SetImageIndexStored(Image);
            // The first four bytes are the length written by WriteObjects. The bitmap starts after
            // them, so a block of four bytes or fewer holds no picture.
            if (HasGlyph && Bytes.size() > 4) {
                TBitmap B;
                B.LoadFromBytes(Bytes.mid(4));
                if (!B.Empty()) {
                    O->SetGlyph(&B);
                    // SetGlyph has just reset the image index to -1, so the stored one is set
                    // again.
                    O->SetImageIndexStored(Image);
                }
            }
        }
        ++I;
    }
    Reader->ReadListEnd();
}

void TTabs::WriteObjects(TWriter* Writer) {
    Writer->WriteListBegin();
    for (Integer I = 0; I < Count(); ++I) {
        TTabObject* O = TabObject(I);
        Writer->WriteString(O->Data);
        Writer->WriteBoolean(O->Predefined);
        Writer->WriteInteger(O->ImageIndex());
        Writer->WriteBoolean(O->Glyph() != nullptr);
        if (O->Glyph()) {
            const QByteArray File = O->Glyph()->SaveToBytes();
            QByteArray Block(4, '\0');
            const uint32_t Length = uint32_t(File.size());
            // The length goes in front with its low byte first: 300 bytes, 0x12C, are written as
            // 2C 01 00 00.
            for (int K = 0; K < 4; ++K) Block[K] = char((Length >> (8 * K)) & 0xFF);
            Writer->WriteBinary(Block + File);
        }
    }
    Writer->WriteListEnd();
}

// ---- TTabScroller ----

BEGIN_CLASS(TTabScroller, TCustomControl)
END_CLASS

TTabScroller::TTabScroller(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle.Include(csOpaque);
    FWidth = 23;
    FHeight = 13;
    SetHint(LoadStr(msgScrollerHint));
}

// The upper bound is raised to FMin when FMax is below it, because std::clamp needs its bounds in
// order. OnClick fires for a change made in code as well as by the mouse, which Layout has to
// allow for.
void TTabScroller::SetPosition(Integer Value) {
    Value = std::clamp(Value, FMin, std::max(FMin, FMax));
    if (Value == FPosition) return;
    FPosition = Value;
    Invalidate();
    OnClick(this);
}

// Puts the resource name together from side, state and look, such as "SBLEFTDIS_FLAT". A half at
// its limit shows as disabled even if it was pressed, and a half whose bitmap can't be loaded is
// left undrawn.
void TTabScroller::Paint() {
    TCanvas* C = Canvas();
    const QString Look = TabStyle == qtsFlat ? QStringLiteral("_FLAT") : QStringLiteral("_OLD");
    for (int Side = 0; Side < 2; ++Side) {
        const bool Left = Side == 0;
        const bool Disabled = Left ? FPosition <= FMin : FPosition >= FMax;
        const bool Down = FPressed && FDown && FLeft == Left;
        const QString State = Disabled ? QStringLiteral("DIS") : Down ? QStringLiteral("DN") : QString();
        TBitmap Half;
        if (HBITMAP H = LoadBitmap(HInstance, (Left ? QStringLiteral("SBLEFT") : QStringLiteral("SBRIGHT")) + State + Look)) {
            Half.SetHandle(H);
            C->Draw(Left ? 0 : Width() / 2, 0, &Half);
        }
    }
}

void TTabScroller::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FLeft = X < Width() / 2;
    // A half at its limit can't be pressed, so neither MouseMove nor MouseUp acts on this press.
    if (FLeft ? FPosition <= FMin : FPosition >= FMax) return;
    FPressed = FDown = true;
    // With the capture, moves and the release still arrive when the pointer has left the control.
    SetCaptureControl(this);
    Invalidate();
}

// The half works like a button: it comes up while the pointer is off it and goes down again on
// return, and FDown tells MouseUp whether to step.
void TTabScroller::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FPressed) return;
    const int Half = Width() / 2;
    const bool In = Y >= 0 && Y < Height() && (FLeft ? X >= 0 && X < Half : X >= Half && X < Width());
    if (In != FDown) {
        FDown = In;
        Invalidate();
    }
}

void TTabScroller::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FPressed) return;
    SetCaptureControl(nullptr);
    // FDown is read before it is cleared. The step is taken on release, and only if the pointer is
    // still on the pressed half.
    const bool Step = FDown;
    FPressed = FDown = false;
    Invalidate();
    if (Step) SetPosition(FPosition + (FLeft ? -Change : Change));
}

// ---- TCustomQVTabSet ----

BEGIN_CLASS(TCustomQVTabSet, TCustomControl)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomQVTabSet, TCustomControl)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
END_MESSAGE_MAP

TCustomQVTabSet::TCustomQVTabSet(TComponent* AOwner)
    : TCustomControl(AOwner), FTabs(std::make_unique<TTabs>(this)) {
    FWidth = 185;
    FHeight = 21;
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
    FParentFont = false;
    Font()->SetName(QStringLiteral("MS Sans Serif"));
    // Owned by the strip and hidden at first; Layout shows it when the tabs don't fit.
    FScroller = new TTabScroller(this);
    FScroller->SetVisible(false);
    FScroller->SetParent(this);
    FScroller->OnClick.Bind(this, &TCustomQVTabSet::ScrollerClick);
}

TCustomQVTabSet::~TCustomQVTabSet() {
    FTabs->Moving = true;  // nothing reacts while the list goes
}

void TCustomQVTabSet::Loaded() {
    TCustomControl::Loaded();
    // MouseMove replaces Hint with the text of the tab under the pointer, so the control's own
    // hint is kept here for the space beside the tabs.
    FOwnHint = Hint();
}

void TCustomQVTabSet::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // The image list belongs to someone else. When it is destroyed the pointer must go, or
    // TabGlyph would use a dead list; SetImages asks for this notification.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TCustomQVTabSet::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TCustomQVTabSet::SetTabs(TStrings* Value) {
    FTabs->Assign(Value);
    // The reset makes SetTabIndex(0) count as a change, so that OnChange and Click run for the new
    // list's first tab.
    FTabIndex = -1;
    if (FTabs->Count() > 0) SetTabIndex(0);
}

// The list takes over Obj and deletes the object it replaces, unless it is the same one. After
// null, TabObject makes a default object on the next use.
void TCustomQVTabSet::SetTabObject(Integer Index, TTabObject* Obj) {
    if (Index < 0 || Index >= FTabs->Count()) return;
    TObject* Old = FTabs->Objects(Index);
    if (Old != Obj) delete Old;
    if (Obj) Obj->Tabs = FTabs.get();
    FTabs->SetObjects(Index, Obj);
}

// The style sets the limits: the standard style has a fixed margin of 9, the enhanced one needs at
// least 4 and the flat one at least 1.
void TCustomQVTabSet::SetMargin(Integer Value) {
    if (Value < 1) Value = 1;
    if (FStyle == qtsStandard) Value = 9;
    else if (FStyle == qtsEnhanced && Value < 4) Value = 4;
    FMargin = Value;
    Invalidate();
}

// Takes the frame colours from the style and brings the margin within its limits: a flat margin of
// 2 becomes 4 in the enhanced style. The scroller needs the style for its choice of bitmaps.
void TCustomQVTabSet::SetStyle(TQVTabStyle Value) {
    FStyle = Value;
    switch (Value) {
        case qtsStandard: FFrameColor = FShadowColor = clWindowFrame; FMargin = 9; break;
        case qtsEnhanced: FFrameColor = clWindowFrame; FShadowColor = clBtnShadow; FMargin = std::max(FMargin, 4); break;
        case qtsFlat: FFrameColor = FShadowColor = clBtnShadow; FMargin = std::max(FMargin, 1); break;
    }
    FScroller->TabStyle = Value;
    Invalidate();
}

void TCustomQVTabSet::SetAutoScroll(bool Value) {
    FAutoScroll = Value;
    // Hidden for now; the next paint runs Layout, which shows it again if it is needed.
    FScroller->SetVisible(false);
    Invalidate();
}

// A value out of range is ignored rather than clamped, so the drag code may ask for the index
// after the last tab without harm.
void TCustomQVTabSet::SetFirstIndex(Integer Value) {
    if (Value >= 0 && Value < FTabs->Count() && Value != FFirstIndex) {
        FFirstIndex = Value;
        Invalidate();
    }
}

bool TCustomQVTabSet::Selectable(Integer Index) {
    TTabObject* O = FTabs->TabObject(Index);
    return O && O->Enabled && O->Visible() && Enabled();
}

// Looks from Index outwards in the given direction, then in the other, and leaves Index itself
// out. Of five tabs with Index 2 and Forward set, the order is 3, 4, 1, 0. The result is -1 if
// none is enabled and visible.
Integer TCustomQVTabSet::NearestSelectable(Integer Index, bool Forward) {
    const Integer N = FTabs->Count();
    if (N < 2) return -1;
    auto Scan = [&](bool Fwd) -> Integer {
        for (Integer I = Fwd ? Index + 1 : Index - 1; Fwd ? I < N : I >= 0; I += Fwd ? 1 : -1)
            if (FTabs->TabObject(I)->Enabled && FTabs->TabObject(I)->Visible()) return I;
        return -1;
    };
    Integer R = Scan(Forward);
    if (R < 0) R = Scan(!Forward);
    return R;
}

// Asks OnChange before anything has changed, so a handler can refuse. Without a handler Allow
// stays true.
bool TCustomQVTabSet::CanChange(Integer Index) {
    if (!Enabled() || !Selectable(Index)) return false;
    bool Allow = true;
    OnChange(this, Index, Allow);
    return Allow;
}

// Selects a tab, or its nearest usable neighbour, then scrolls it into view and fires Click.
// Values are clamped, so -1 asks for the first tab and does not clear the selection; code in this
// class that clears it writes FTabIndex directly.
void TCustomQVTabSet::SetTabIndex(Integer Value) {
    const Integer N = FTabs->Count();
    if (Value == FTabIndex || N == 0) return;
    Value = std::clamp(Value, 0, N - 1);
    TTabObject* O = FTabs->TabObject(Value);
    if (!O->Enabled || !O->Visible()) {
        Value = NearestSelectable(Value, Value != N - 1);
        if (Value < 0) return;
    }
    // Compared a second time because the clamp or the search may have led back to the tab already
    // selected, which must not fire OnChange.
    if (Value == FTabIndex || !CanChange(Value)) return;
    FTabIndex = Value;
    ScrollToTab();
    Click();
    Invalidate();
}

bool TCustomQVTabSet::CanCustomize() const { return BarCustomizing() ? FAllowOnCustomizing : FAllowCustomizing; }

// The order of preference is override glyph, own glyph, then the image list, where
// OverrideImageIndex goes before the normal index. Null means no picture.
TBitmap* TCustomQVTabSet::TabGlyph(Integer Index) {
    TTabObject* O = FTabs->TabObject(Index);
    if (!O) return nullptr;
    if (O->OverrideGlyph()) return O->OverrideGlyph();
    if (O->Glyph()) return O->Glyph();
    if (FImages) {
        const Integer I = O->OverrideImageIndex >= 0 ? O->OverrideImageIndex : O->ImageIndex();
        if (I >= 0 && I < FImages->Count()) {
            TBitmap* B = SharedTabGlyph();
            B->SetSize(FImages->Width(), FImages->Height());
            // Paint takes the bottom left pixel as the transparent colour. On a fuchsia ground
            // that pixel is fuchsia unless the image covers it, and the ground then drops out.
            B->Canvas()->Brush()->SetColor(clFuchsia);
            B->Canvas()->FillRect(TRect(0, 0, B->Width(), B->Height()));
            FImages->Draw(B->Canvas(), 0, 0, I, true);
            return B;
        }
    }
    return nullptr;
}

// The width of a tab's content without its margins. A hidden tab gives 0, which Layout and the hit
// tests take as not there.
Integer TCustomQVTabSet::TabWidth(Integer Index) {
    TTabObject* O = FTabs->TabObject(Index);
    if (!O || !O->Visible()) return 0;
    // Measured on the screen: the strip may have no window yet.
    HDC Dc = GetDC(nullptr);
    TCanvas Measure;
    Measure.SetHandle(Dc);
    Measure.Font()->Assign(Font());
    const Integer TW = Measure.TextWidth(FTabs->Caption(Index));
    // The canvas lets go of the device context before it is released, as it outlives the release.
    Measure.SetHandle(nullptr);
    ReleaseDC(nullptr, Dc);
    TBitmap* G = FPaintStyle == tpsCaption ? nullptr : TabGlyph(Index);
    // A glyph bitmap holds FNumGlyphs pictures side by side, and 2 pixels separate the picture
    // from the text: 32 pixels with two pictures give 16 + 2 = 18.
    const Integer GW = G ? int(std::nearbyint(double(G->Width()) / FNumGlyphs)) + 2 : 0;
    switch (FPaintStyle) {
        case tpsCaption: return TW;
        case tpsGlyph: return G ? GW : 10;
        case tpsCaptionGlyph: return TW + GW + FGlyphHMargin;
        case tpsOwnerDraw: {
            // The handler starts from the text width and may change it; without a handler the text
            // width stands.
            Integer W = TW;
            MeasureTab(Index, W);
            return W;
        }
    }
    return TW;
}

void TCustomQVTabSet::MeasureTab(Integer Index, Integer& Width) { OnMeasureTab(this, Index, Width); }

void TCustomQVTabSet::DrawTab(TCanvas* Canvas, TRect Rect, bool Selected, Integer Index) {
    OnDrawTab(this, Canvas, Rect, Index, Selected);
}

// Fills FPositions with the left edge and width of each tab's content, from FFirstIndex until one
// would start past the right edge, then decides on the scroller. With start margin 5, margin 5 and
// a step of 2, a first tab 40 wide starts at 10 and the next at 10 + 40 + 10 = 60.
void TCustomQVTabSet::Layout() {
    FPositions.clear();
    const int Step = FStyle == qtsStandard ? 1 : 2;
    int X = FStartMargin + FMargin;
    int Hidden = 0;
    for (Integer I = FFirstIndex; I < FTabs->Count() && X <= Width(); ++I) {
        const int W = TabWidth(I);
        if (W <= 0) {
            // Hidden tabs get an entry of width 0, so that entry P still stands for tab
            // FFirstIndex + P.
            FPositions.emplace_back(X, 0);
            ++Hidden;
            continue;
        }
        FPositions.emplace_back(X, W);
        X += W + Step * FMargin;
    }
    FVisibleOnScreen = int(FPositions.size()) - Hidden;
    FAllFit = X <= Width();
    int VisibleCount = 0;
    for (Integer I = 0; I < FTabs->Count(); ++I)
        if (FTabs->TabObject(I)->Visible()) ++VisibleCount;
    const int SLeft = FStyle == qtsStandard ? Width() - FScroller->Width() - 2 : Width() - FScroller->Width();
    const int STop = FStyle == qtsStandard ? 3 : FStyle == qtsEnhanced ? 1 : 2;
    const bool NotAll = FAllFit ? FVisibleOnScreen < VisibleCount : FVisibleOnScreen - 1 < VisibleCount;
    if (FAutoScroll && FVisibleOnScreen > 0 && (NotAll || FFirstIndex > 0)) {
        // The scroller's range is the number of tabs not on screen, plus one if the last tab
        // reaches under the scroller: ten visible tabs with six laid out give 4, or 5 when the
        // sixth is covered.
        int Max = VisibleCount - FVisibleOnScreen;
        if (!FPositions.empty()) {
            const auto& Last = FPositions.back();
            if (Last.first + Last.second + FMargin > Width() - FScroller->Width() - 4) ++Max;
        }
        FScroller->SetBounds(SLeft, STop, FScroller->Width(), FScroller->Height());
        FScroller->SetMax(std::max(Max, 1));
        FScroller->SetMin(0);
        // SetPosition fires OnClick, which would set FFirstIndex from a position perhaps clamped
        // to the new range, in the middle of the layout. The handler is taken off meanwhile and
        // put back after.
        if (FScroller->Position() != FFirstIndex) {
            TNotifyEvent E = FScroller->OnClick;
            FScroller->OnClick = TNotifyEvent();
            FScroller->SetPosition(FFirstIndex);
            FScroller->OnClick = E;
        }
        FScroller->SetVisible(true);
    } else if (FScroller->Visible()) {
        FScroller->SetVisible(false);
    }
}

// Moves FFirstIndex no further than needed to show the selected tab. A tab to the left becomes the
// first; one already shown whole changes nothing.
void TCustomQVTabSet::ScrollToTab() {
    if (FTabIndex < 0) return;
    if (FTabIndex < FFirstIndex) {
        FFirstIndex = FTabIndex;
        return;
    }
    Layout();
    const Integer LastShown = FFirstIndex + Integer(FPositions.size()) - 1;
    const bool LastWhole = !FPositions.empty() && FPositions.back().first + FPositions.back().second <= Width();
    if (FTabIndex < LastShown || (FTabIndex == LastShown && LastWhole)) return;
    const int Avail = FAutoScroll ? Width() - FScroller->Width() - 4 : Width();
    const int Step = FStyle == qtsStandard ? 1 : 2;
    // Looks for the smallest first index that lets the selected tab end within Avail. With margins
    // of 5, tabs 40 wide and 158 pixels, three tabs end at 155 and fit while four need 205, so
    // selecting tab 4 gives 2. The selected tab itself is the last candidate, so the search ends
    // even if it is too wide.
    for (Integer F = 0; F <= FTabIndex; ++F) {
        int X = FStartMargin + FMargin;
        for (Integer I = F; I <= FTabIndex; ++I) {
            const int W = TabWidth(I);
            if (W > 0) X += W + Step * FMargin;
        }
        if (X - Step * FMargin + FMargin <= Avail || F == FTabIndex) {
            FFirstIndex = F;
            return;
        }
    }
}

void TCustomQVTabSet::Resize() {
    TCustomControl::Resize();
    Invalidate();
}

void TCustomQVTabSet::ScrollerClick(TObject*) {
    SetFirstIndex(FScroller->Position());
}

// Returns a position counted from FFirstIndex, which the caller must add, or -1. It reads the last
// layout. Outside the standard style the margins belong to the tab, and on the edge shared by two
// tabs the left one wins.
Integer TCustomQVTabSet::TabAtPos(int X, int Y) {
    if (Y < 0 || Y > ClientHeight()) return -1;
    for (size_t I = 0; I < FPositions.size(); ++I) {
        const auto& P = FPositions[I];
        if (P.second <= 0) continue;
        const int Ext = FStyle == qtsStandard ? 0 : FMargin;
        if (X >= P.first - Ext && X <= P.first + P.second + Ext) return Integer(I);
    }
    return -1;
}

TRect TCustomQVTabSet::TabRect(Integer Position) {
    if (Position < 0 || Position >= Integer(FPositions.size())) return TRect();
    const auto& P = FPositions[size_t(Position)];
    return TRect(P.first - 1, 2, P.first + P.second + 1, FTabHeight - 2);
}

// Asks the handler first, then checks for a predefined tab, then asks the user unless the handler
// has cleared ShowMsg. In the designer the handler and the predefined check are passed over. True
// means that the tab is gone.
bool TCustomQVTabSet::DeleteTab(Integer Index) {
    if (Index < 0 || Index >= FTabs->Count()) return false;
    bool Allow = true, ShowMsg = true;
    if (!IsDesigning()) OnDeleteTab(this, Index, Allow, ShowMsg);
    if (!Allow) return false;
    // A predefined tab stays, and the answer says so.
    if (FTabs->TabObject(Index)->Predefined && !IsDesigning()) {
        ShowErrorFmt(msgPredefinedTab, {FTabs->Caption(Index)});
        return false;
    }
    if (ShowMsg && AskYesNoFmt(msgDeleteTabAsk, {FTabs->Caption(Index)}) != IDYES) return false;
    FTabs->Delete(Index);
    Invalidate();
    return true;
}

// To is the place in the list after the tab was taken out: moving A from 0 to 2 in A B C D gives B
// C A D. Moving stays set meanwhile, so Delete and Insert neither free nor make an object.
void TCustomQVTabSet::MoveTab(Integer From, Integer To) {
    if (From == To || From < 0 || From >= FTabs->Count()) return;
    FTabs->Moving = true;
    try {
        bool Allow = true;
        OnMoveTab(this, From, To, Allow);
        if (Allow) {
            TObject* O = FTabs->Objects(From);
            const String S = FTabs->Strings(From);
            FTabs->SetObjects(From, nullptr);
            FTabs->Delete(From);
            const Integer At = std::min(To, FTabs->Count());
            FTabs->Insert(At, S);
            FTabs->SetObjects(At, O);
            // The moved tab becomes the selected one, set directly and thus without OnChange or
            // Click.
            FTabIndex = To == FTabs->Count() ? To - 1 : At;
            Invalidate();
        }
    } catch (...) {
        // If the flag stayed set after an exception, later insertions would get no object and
        // deletions would not free theirs.
        FTabs->Moving = false;
        throw;
    }
    FTabs->Moving = false;
}

// Asks a dialog to leave its keys to this control.
void TCustomQVTabSet::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTALLKEYS; }

// Reports the background as erased. Paint covers the client area from a bitmap, and erasing first
// would flicker.
void TCustomQVTabSet::WMEraseBkgnd(TMessage& M) { M.Result = 1; }

// Selects the first tab whose letter after "&" matches, in either case. The raw string is
// searched, so CaptionText has no part in it. A match counts as handled even if the selection is
// refused.
void TCustomQVTabSet::CMDialogChar(TMessage& M) {
    const QChar Ch = QChar(char16_t(M.WParam)).toUpper();
    for (Integer I = 0; I < FTabs->Count(); ++I) {
        const String C = FTabs->Strings(I);
        const int Amp = C.indexOf(QLatin1Char('&'));
        if (Amp >= 0 && Amp + 1 < C.length() && C.at(Amp + 1).toUpper() == Ch) {
            SetTabIndex(I);
            M.Result = 1;
            return;
        }
    }
    INHERITED_MESSAGE(M);
}

void TCustomQVTabSet::Paint() {
    // Comes first, since the drawing below and later mouse messages depend on FPositions.
    Layout();
    TBitmap Off;
    // One row more than the client area, because the bitmap is drawn one pixel higher at the end.
    const int H = std::max(ClientHeight() + 1, FTabHeight + 6);
    Off.SetSize(ClientWidth(), H);
    TCanvas* C = Off.Canvas();
    // The background: BackgroundColor dithered with white.
    C->Brush()->SetColor(FBackgroundColor);
    C->FillRect(TRect(0, 0, Off.Width(), H));
    if (FDither) {
        // Written into the rows themselves: a pixel at a time through the canvas cost more than the
        // rest of the paint.
        const uint32_t White = 0xFFFFFFFFu;
        for (int Y = 0; Y < H; ++Y) {
            auto* Row = static_cast<uint32_t*>(Off.ScanLine(Y));
            // The start alternates by row, pixels 0, 2, 4 and then 1, 3, 5, which gives a
            // checkerboard. The row pointer counts on four bytes for a pixel.
            for (int X = (Y % 2); X < Off.Width(); X += 2) Row[X] = White;
        }
    }
    C->Font()->Assign(Font());
    if (FStyle == qtsStandard) {
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(0, 0);
        C->LineTo(Off.Width(), 0);
        C->Pen()->SetColor(clWindowFrame);
        C->MoveTo(0, 1);
        C->LineTo(Off.Width(), 1);
    } else {
        C->Pen()->SetColor(FSelectedColor);
        C->MoveTo(0, 1);
        C->LineTo(Off.Width(), 1);
    }
    int EndX = 0;
    for (size_t P = 0; P < FPositions.size(); ++P) {
        const auto [L, W] = FPositions[P];
        if (W <= 0) continue;
        const Integer I = FFirstIndex + Integer(P);
        const bool Sel = I == FTabIndex;
        const int M = FStyle == qtsStandard ? FMargin : FMargin + 1;
        const TRect R(L, 0, L + W, FTabHeight);
        const TRect Full(L - M, 0, L + W + M, FTabHeight);
        C->Brush()->SetColor(Sel ? FSelectedColor : FUnselectedColor);
        C->FillRect(Full);
        C->Font()->SetColor(Selectable(I) ? clWindowText : clGrayText);
        if (FPaintStyle == tpsOwnerDraw) {
            DrawTab(C, R, Sel, I);
        } else {
            TRect T = R;
            // Centred by the height of a fixed text, so that captions line up whatever letters
            // they have.
            T.Top += int(std::nearbyint((FTabHeight - C->TextHeight(QStringLiteral("WY"))) / 2.0));
            int TextLeft = T.Left;
            if (FPaintStyle != tpsCaption)
                if (TBitmap* G = TabGlyph(I)) {
                    const int GW = G->Width() / FNumGlyphs;
                    // A tab that can't be selected shows the second picture of the strip, if there
                    // is one.
                    const int Frame = !Selectable(I) && FNumGlyphs > 1 ? 1 : 0;
                    const int GY = std::max(0, (FTabHeight - G->Height()) / 2);
                    const int GX = L + FGlyphHMargin;
                    C->BrushCopy(TRect(GX, GY, GX + GW, GY + G->Height()), G,
                                 TRect(Frame * GW, 0, Frame * GW + GW, G->Height()),
                                 G->Canvas()->Pixels(0, G->Height() - 1));
                    TextLeft = GX + GW + 2;
                }
            if (FPaintStyle != tpsGlyph) {
                C->Brush()->SetStyle(bsClear);
                TRect TR(FPaintStyle == tpsCaption ? T.Left : TextLeft, T.Top, T.Right, T.Bottom);
                const String Cap = FTabs->Caption(I);
                const int TW = C->TextWidth(Cap);
                // A caption wider than its space starts at the left edge instead of running out
                // over it.
                C->TextOut(TR.Left + std::max(0, (TR.Width() - TW) / 2), TR.Top, Cap);
                C->Brush()->SetStyle(bsSolid);
            }
        }
        // The outline: a selected tab is open at the top.
        C->Pen()->SetColor(FFrameColor);
        C->MoveTo(Full.Left, Sel ? 1 : 1);
        C->LineTo(Full.Left + 1, Full.Bottom - 1);
        C->LineTo(Full.Right - 1, Full.Bottom - 1);
        C->Pen()->SetColor(FShadowColor);
        C->LineTo(Full.Right, 0);
        if (!Sel) {
            C->Pen()->SetColor(FFrameColor);
            C->MoveTo(Full.Left, 1);
            C->LineTo(Full.Right, 1);
        }
        // Remembers where the last drawn tab ends, since the top line goes on from there to the
        // right edge.
        EndX = Full.Right;
    }
    if (FStyle != qtsStandard) {
        C->Pen()->SetColor(FFrameColor);
        C->MoveTo(0, 1);
        C->LineTo(FStartMargin + 1, 1);
        C->MoveTo(EndX, 1);
        C->LineTo(Width(), 1);
    }
    // The insertion mark of a drag.
    if (FDragTarget >= 0 && FDragSource >= 0) {
        int X;
        // FDragTarget is the tab before which the dragged one would go. If that one has no
        // position on screen, the mark stands behind the last tab laid out.
        const Integer P = FDragTarget - FFirstIndex;
        if (P >= 0 && P < Integer(FPositions.size())) X = FPositions[size_t(P)].first - FMargin + 2;
        else X = FPositions.empty() ? FStartMargin : FPositions.back().first + FPositions.back().second + FMargin;
        X = std::clamp(X, 0, Width() - 5);
        C->Pen()->SetColor(clBlack);
        const int B = FTabHeight - 2;
        C->Polyline({TPoint(X, 2), TPoint(X + 4, 2), TPoint(X + 2, 2), TPoint(X + 2, B), TPoint(X, B),
                     TPoint(X + 4, B)});
    }
    Canvas()->Draw(0, -1, &Off);
}

void TCustomQVTabSet::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || Y > FTabHeight) return;
    for (size_t P = 0; P < FPositions.size(); ++P) {
        // Copies, not references: SetTabIndex may run Layout, which rebuilds FPositions while L
        // and W are still needed.
        const auto [L, W] = FPositions[P];
        if (W <= 0 || X < L - FMargin || X > L + W + FMargin) continue;
        SetTabIndex(FFirstIndex + Integer(P));
        const int ScrollerW = FScroller->Visible() ? FScroller->Width() : 0;
        // A tab partly cut off or under the scroller moves the strip on by one, unless it is
        // already the first.
        if (L + W > Width() - ScrollerW && P > 0) SetFirstIndex(FFirstIndex + 1);
        break;
    }
    if (CanCustomize() && FTabIndex >= 0) {
        const Integer At = TabAtPos(X, Y);
        if (At >= 0) {
            FDragSource = std::min(FFirstIndex + At, FTabs->Count() - 1);
            SetTabIndex(FDragSource);
            // MouseMove ignores the first move after a press, so that a plain click does not begin
            // a drag.
            FJustPressed = true;
        }
    }
}

void TCustomQVTabSet::DragScrollTick(TObject*) {
    FDragTimer->SetEnabled(false);  // one period: the next scroll may come
}

void TCustomQVTabSet::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    const Integer At = TabAtPos(X, Y);
    const Integer Tab = At >= 0 ? FFirstIndex + At : -1;
    // Done once for each change of tab, since moves within a tab need no new hint. The old hint is
    // cancelled before the new one is shown.
    if (Tab != FMouseTab) {
        FMouseTab = Tab;
        const String H = Tab >= 0 ? FTabs->Hint(Tab) : String();
        SetHint(H.isEmpty() ? FOwnHint : H);
        if (Application) {
            Application->CancelHint();
            if (Tab >= 0) Application->ActivateHint(ClientToScreen(TPoint(X, Y)));
        }
    }
    if (CanCustomize() && Shift.Contains(ssLeft) && !FJustPressed && FDragSource >= 0) {
        FDragCursor = true;
        Integer Target = -1;
        const bool Inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
        if (Inside) {
            SetCursor(crBarDrag);
            if (X <= Width() - 5 && Tab >= 0) Target = Tab;
            else if (X > FStartMargin) Target = FTabs->Count();
            // Dropping a tab before itself or before its right neighbour would leave it where it
            // is: for source 2 these are targets 2 and 3, so no mark is shown.
            if (Target == FDragSource || Target == FDragSource + 1) Target = -1;
        } else {
            SetCursor(crBarDragNoDrop);
            // Beyond the left or right edge the strip scrolls by one tab, then waits until the 400
            // ms timer has run out and switched itself off. Without it each move message would
            // scroll.
            if (!(FDragTimer && FDragTimer->Enabled()) && (X < 0 || X > Width())) {
                SetFirstIndex(X < 0 ? std::max(FFirstIndex - 1, 0) : FFirstIndex + 1);
                if (!FDragTimer) {
                    FDragTimer = new TTimer(this);
                    FDragTimer->SetEnabled(false);
                    FDragTimer->OnTimer.Bind(this, &TCustomQVTabSet::DragScrollTick);
                    FDragTimer->SetInterval(400);
                }
                FDragTimer->SetEnabled(true);
            }
        }
        if (Target != FDragTarget) {
            FDragTarget = Target;
            Invalidate();
        }
    } else if (!FDragCursor) {
        SetCursor(crDefault);
    }
    FJustPressed = false;
}

void TCustomQVTabSet::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (CanCustomize() && FDragCursor) {
        FDragCursor = false;
        SetCursor(crDefault);
        const Integer Source = FDragSource, Target = FDragTarget;
        // Cleared before the move or the deletion, so that repaints or a question during these
        // show no insertion mark.
        FDragSource = FDragTarget = -1;
        if (!FJustPressed && Source >= 0) {
            const bool Inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
            if (Inside && Target >= 0) {
                // The target was counted with the dragged tab in place, but MoveTab wants the
                // index after its removal: source 1 and target 4 give 3.
                const Integer To = Source < Target ? Target - 1 : Target;
                MoveTab(Source, To);
                SetTabIndex(To);
            } else if (!Inside) {
                // A release outside the strip is a request to delete the tab, which DeleteTab may
                // still turn down.
                DeleteTab(Source);
            }
        }
        Invalidate();
    }
    FDragSource = FDragTarget = -1;
    FJustPressed = false;
}

// ---- TQVTabSet ----

BEGIN_CLASS(TQVTabSet, TCustomQVTabSet)
    PROPERTY("AutoScroll", &TQVTabSet::AutoScroll, &TQVTabSet::SetAutoScroll) DEFAULT(true)
    PROPERTY("AllowCustomizing", &TQVTabSet::AllowCustomizing, &TQVTabSet::SetAllowCustomizing) DEFAULT(false)
    PROPERTY("AllowCustomizingOnCustomizing", &TQVTabSet::AllowCustomizingOnCustomizing,
             &TQVTabSet::SetAllowCustomizingOnCustomizing) DEFAULT(false)
    PROPERTY("BackgroundColor", &TQVTabSet::BackgroundColor, &TQVTabSet::SetBackgroundColor) DEFAULT(clBtnFace)
        TYPE_NAME("TColor")
    PROPERTY("DitherBackground", &TQVTabSet::DitherBackground, &TQVTabSet::SetDitherBackground) DEFAULT(true)
    PROPERTY("Margin", &TQVTabSet::Margin, &TQVTabSet::SetMargin) DEFAULT(5)
    PROPERTY("StartMargin", &TQVTabSet::StartMargin, &TQVTabSet::SetStartMargin) DEFAULT(5)
    PROPERTY("SelectedColor", &TQVTabSet::SelectedColor, &TQVTabSet::SetSelectedColor) DEFAULT(clBtnFace)
        TYPE_NAME("TColor")
    PROPERTY("Style", &TQVTabSet::Style, &TQVTabSet::SetStyle) DEFAULT(qtsEnhanced)
    PROPERTY("PaintStyle", &TQVTabSet::PaintStyle, &TQVTabSet::SetPaintStyle) DEFAULT(tpsCaption)
    PROPERTY("TabHeight", &TQVTabSet::TabHeight, &TQVTabSet::SetTabHeight) DEFAULT(20)
    PROPERTY("Tabs", [](TQVTabSet* T) { return static_cast<TStrings*>(T->Tabs()); }, &TQVTabSet::SetTabs)
    PROPERTY("TabIndex", &TQVTabSet::TabIndex, &TQVTabSet::SetTabIndex) DEFAULT(-1)
    PROPERTY("UnselectedColor", &TQVTabSet::UnselectedColor, &TQVTabSet::SetUnselectedColor) DEFAULT(cl3DLight)
        TYPE_NAME("TColor")
    PROPERTY("GlyphHMargin", &TQVTabSet::GlyphHMargin, &TQVTabSet::SetGlyphHMargin) DEFAULT(0)
    PROPERTY("NumGlyphs", &TQVTabSet::NumGlyphs, &TQVTabSet::SetNumGlyphs) DEFAULT(1)
    PROPERTY("Images", &TQVTabSet::Images, &TQVTabSet::SetImages)
    EVENT("OnChange", &TQVTabSet::OnChange)
    EVENT("OnDrawTab", &TQVTabSet::OnDrawTab)
    EVENT("OnMeasureTab", &TQVTabSet::OnMeasureTab)
    EVENT("OnInsertTab", &TQVTabSet::OnInsertTab)
    EVENT("OnEditTab", &TQVTabSet::OnEditTab)
    EVENT("OnDeleteTab", &TQVTabSet::OnDeleteTab)
    EVENT("OnMoveTab", &TQVTabSet::OnMoveTab)
    EVENT("OnGetNewTabObject", &TQVTabSet::OnGetNewTabObject)
END_CLASS

// ---- TQVTabControl ----

BEGIN_CLASS(TQVTabControl, TTabControl)
    PROPERTY("ShowCaption", &TQVTabControl::ShowCaption, &TQVTabControl::SetShowCaption) DEFAULT(true)
END_CLASS

TQVTabControl::TQVTabControl(TComponent* AOwner) : TTabControl(AOwner) {}

void TQVTabControl::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    ApplyCaptions();
    if (HandleAllocated()) RecreateWnd();
}

// Reads the full texts that Loaded saved, as the tabs themselves now hold captions without hints.
String TQVTabControl::TabHint(Integer Index) const {
    if (Index < 0 || Index >= FFull.size()) return String();
    return HintPart(FFull.at(Index));
}

// Gives the tabs their visible part, or nothing when captions are off. FFull keeps the whole text,
// so captions can come back. In the designer the strings stay whole, hint included.
void TQVTabControl::ApplyCaptions() {
    if (IsDesigning()) return;
    for (int I = 0; I < FFull.size() && I < Tabs()->Count(); ++I) {
        const String C = CaptionPart(FFull.at(I));
        Tabs()->SetStrings(I, FShowCaption && !C.trimmed().isEmpty() ? C : String());
    }
    if (!FShowCaption) {
        // Without captions the width follows the picture: a 16 pixel image gives 24, or 30 for
        // tabs at the side. Without images the tab is as wide as it is high.
        const int W = Images() ? Images()->Width() + (TabPosition() == tpLeft || TabPosition() == tpRight ? 14 : 8)
                               : TabHeight();
        SetTabWidth(SmallInt(W));
    }
}

void TQVTabControl::Loaded() {
    TTabControl::Loaded();
    FOwnHint = Hint();
    FFull.clear();
    // The full strings must be saved before ApplyCaptions cuts the hints off.
    for (Integer I = 0; I < Tabs()->Count(); ++I) FFull.append(Tabs()->Strings(I));
    ApplyCaptions();
}

void TQVTabControl::MouseMove(TShiftState Shift, int X, int Y) {
    const Integer Tab = IndexOfTabAt(X, Y);
    if (Tab != FMouseTab) {
        FMouseTab = Tab;
        if (Tab >= 0) {
            const String H = TabHint(Tab);
            // A tab whose hint is empty, such as "Open|", shows the control's own hint; beside the
            // tabs the hint is cleared.
            SetHint(H.isEmpty() ? FOwnHint : H);
            if (Application) Application->ActivateHint(ClientToScreen(TPoint(X, Y)));
        } else {
            SetHint(String());
            if (Application) Application->CancelHint();
        }
    }
    TTabControl::MouseMove(Shift, X, Y);
}
