#pragma once
// The layout that is meant so, with why: what the layout check reports there is no fault.
#include "LayoutCheck.h"

inline std::vector<TIntendedLayout> IntendedLayout() {
    std::vector<TIntendedLayout> Rows = {
        // The catalogue dialogs' "Wczytywanie katalogu proszę czekać" is the text the window shows where
        // its list will be while the catalogue loads; the list covers it once it is there.
        {"", "Label2", TLayoutFault::Overlap, "the loading text lies under the list on purpose"},
        // The radiator's dimensions are a grid of edits, each row one pixel into the next, so that
        // neighbours share their border line as the cells of a table do.
        {"Katalog grzejników", "ED_H", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_H0", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_G0", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_L0", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_F0", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_V0L", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_Hel", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_Gel", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_Lel", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_Fel", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        {"Katalog grzejników", "ED_VelL", TLayoutFault::Overlap, "a grid of edits sharing their borders"},
        // The drawing frame's vertical bar is as the frame's layout gives it: from 2 down to the top
        // button's top + 1, its last row under the button's top edge, as the bar and the button column
        // have always met (the frame's tests pin that geometry).
        {"", "Btn_Grid", TLayoutFault::Overlap, "the frame's scroll bar meets its top button on one row"},
        // The customizing dialog's sections are headed by a caption over a line (a top-line bevel) that
        // runs on to the page's edge: the caption covers the line's start.
        {"Customize", "Bevel1", TLayoutFault::Overlap, "a section's line runs on from under its caption"},
        {"Customize", "Bevel2", TLayoutFault::Overlap, "a section's line runs on from under its caption"},
        {"Customize", "Bevel3", TLayoutFault::Overlap, "a section's line runs on from under its caption"},
        // The plot preview's sheet stands on its shadow, a panel one pixel up and left of it.
        {"Podgląd plotowania rysunku", "TPlotPrev0 \"\"", TLayoutFault::Overlap, "the sheet over its own shadow"},
        // The picture symbol's arrow button has nothing to pull down: its field takes the picture
        // blocks' cache, which has no selection dialog, and no handler of its own (the diagram's and the
        // plan's block symbols choose in the block catalogue). The button falls back to help, which has
        // nothing to show either.
        {"Katalog armatury", "ED_PictureSymbol pull-down", TLayoutFault::Outside, "the picture symbol offers no choice",
         "opened nothing"},
        // The diameters offered are the construction's pipe's: while the construction has no pipe (a
        // new one) there are none, and the pull-down opens no list rather than an empty one.
        {"Katalog konstrukcji grzejników podłogowych", "ED_Dnmin pull-down", TLayoutFault::Outside,
         "no pipe, no diameters to offer", "opened nothing"},
        {"Katalog konstrukcji grzejników podłogowych", "ED_Dnmax pull-down", TLayoutFault::Outside,
         "no pipe, no diameters to offer", "opened nothing"},
        // The valve types' list (about 86 types, the longest caption some 460 px) is laid out as every
        // popup list is: as many rows as the screen's height holds, then columns. On the suites'
        // 1024 x 768 screen that is three columns, 1418 px; from a screen 1024 px high on it is two
        // and fits. The list has no scroll bar to fall back to.
        {"Armatura - Bloki", "ED_Symbol pull-down", TLayoutFault::Outside, "the types' columns at 1024 x 768",
         "beyond the screen's"},
    };
    return Rows;
}
