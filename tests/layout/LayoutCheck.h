#pragma once
// The layout check of a window as it shows now: no two visible sibling controls overlap unless one is
// designed to hold the other, every caption, label and table column header fits its control (measured
// with the control's font), and no control lies outside its parent's client area (for a scrolling
// parent: outside its scroll range, or under its vertical scroll bar). Every violation is listed, each
// with its window, page and control, so that one run shows all of them.
#include "platform/forms/Controls.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TWinControl;
class TCustomComboBox;
class TCustomQVEdit;
class TCustomLookUpList;

enum class TLayoutFault { Overlap, TextCut, Outside };

struct TLayoutViolation {
    QString Window, Page, Control;  // Control: the control's name (two names for an overlap)
    TLayoutFault Fault = TLayoutFault::Overlap;
    QString Detail;
    QString Line() const;
};

// A violation that is meant so: the window (empty: any), the control's name (for an overlap either of
// the two) and the fault, with the reason kept in the table that lists it; when Detail is given, only a
// violation whose detail says it (one fault of a control, not every fault of its kind).
struct TIntendedLayout {
    const char* Window;
    const char* Control;
    TLayoutFault Fault;
    const char* Reason;
    const char* Detail = "";
};

class TLayoutCheck {
public:
    explicit TLayoutCheck(std::vector<TIntendedLayout> Intended = {}) : FIntended(std::move(Intended)) {}

    // Checks Root (a form, usually) and everything visible in it as it shows now, under Window and Page.
    void Check(TWinControl* Root, const QString& Window, const QString& Page);
    // Checks Root once per page of every tab set and page control in it (each tab chosen as a click
    // chooses it), then chooses the tabs that were chosen before.
    void CheckPages(TWinControl* Root, const QString& Window);

    const std::vector<TLayoutViolation>& Violations() const { return FViolations; }
    // The violations not listed as intended, a line each.
    QStringList Faults() const;
    // The violations listed as intended, a line each.
    QStringList IntendedFound() const;
    // How many windows and pages were checked, and how many controls.
    int Pages() const { return FPages; }
    int Controls() const { return FControls; }
    // The classes of the windows checked, in the order first seen (a plain TForm by its name).
    const QStringList& Windows() const { return FWindows; }
    // While on, checks every form that shows as it shows (the page it shows), and once more as it is
    // hidden or freed when its layout changed meanwhile: the windows that show only while work runs (a
    // print's abort window, a drawing's loading notice) wherever they appear. Modal forms are left to
    // the modal hook's inspection, and a form placed inside another window goes with that window.
    void WatchShownForms(bool On);
    // The classes of the forms checked so, in the order first met.
    const QStringList& ShownWhileWorking() const { return FShown; }
    void Report(const QString& Window, const QString& Page, const QString& Control, TLayoutFault Fault, const QString& Detail);
    // How many drop-down lists the checks opened, and how many of their items they measured.
    int Lists() const { return FLists; }
    int ListItems() const { return FListItems; }
    // How many edits' pull-downs the checks clicked, and how many of them showed a popup list.
    int PullDowns() const { return FPullDowns; }
    int PullDownLists() const { return FPullDownLists; }

private:
    void Walk(TWinControl* Parent, const QString& Window, const QString& Page);
    // Opens a combo box's list as a click on its button opens it and checks the list as it shows:
    // every item's text inside the list (beside its scroll bar), the list on the screen.
    void CheckDropDown(TCustomComboBox* Box, const QString& Window, const QString& Page);
    // Pulls an edit's list down as a click on its pull-down button does and checks the popup list as it
    // shows (every item whole in its cell, the list on the screen, not empty), then closes it by a second
    // click on the button. A window the click opens instead (a catalogue, a dialog) is checked by the
    // modal inspection that runs the suite; a click that opens nothing is reported.
    void CheckPullDown(TCustomQVEdit* Edit, const QString& Window, const QString& Page);
    void CheckPopupList(TCustomLookUpList* List, const QString& Window, const QString& Page, const QString& Name);
    bool IsIntended(const TLayoutViolation& V) const;
    void FormShown(TObject* Form, int Phase);
    QString ClassOf(TWinControl* Root);

    std::vector<TIntendedLayout> FIntended;
    std::vector<TLayoutViolation> FViolations;
    int FPages = 0;
    int FControls = 0;
    int FLists = 0;
    int FListItems = 0;
    int FPullDowns = 0;
    int FPullDownLists = 0;
    // Lists are opened while a page is checked, never while a form is only watched showing (that check
    // handles no messages).
    bool FOpenLists = false;
    bool FPulling = false;
    QStringList FWindows;
    QStringList FShown;
    // The forms checked as they showed, with their layout then.
    std::vector<std::pair<TObject*, QString>> FWatched;
};

// The width of Text drawn on one line in Control's font (accelerator marks taken as Windows takes them).
int LayoutTextWidth(TControl* Control, const QString& Text);
// A control's name for the report: its name, else its class and its caption.
QString LayoutName(TControl* Control);
