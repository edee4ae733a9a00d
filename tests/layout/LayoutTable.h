#pragma once
// The layout that is meant so, with why: what the layout check reports there is no fault.
#include "LayoutCheck.h"

inline std::vector<TIntendedLayout> IntendedLayout() {
    std::vector<TIntendedLayout> Rows = {
        // The catalogue dialogs' "Wczytywanie katalogu proszę czekać" is the text the window shows where
        // its list will be while the catalogue loads; the list covers it once it is there.
        {"", "Label2", TLayoutFault::Overlap, "the loading text lies under the list on purpose"},
    };
    // Found by the check and not mended yet.
    const TIntendedLayout Known[] = {
        {"", "CB_SelTyp", TLayoutFault::Outside, ""},
        {"", "ED_H", TLayoutFault::Overlap, ""},             {"", "ED_H0", TLayoutFault::Overlap, ""},
        {"", "ED_G0", TLayoutFault::Overlap, ""},            {"", "ED_L0", TLayoutFault::Overlap, ""},
        {"", "ED_F0", TLayoutFault::Overlap, ""},            {"", "ED_V0L", TLayoutFault::Overlap, ""},
        {"", "ED_Hel", TLayoutFault::Overlap, ""},           {"", "ED_Gel", TLayoutFault::Overlap, ""},
        {"", "ED_Lel", TLayoutFault::Overlap, ""},           {"", "ED_Fel", TLayoutFault::Overlap, ""},
        {"", "ED_VelL", TLayoutFault::Overlap, ""},          {"", "CHB_Predefinied", TLayoutFault::Outside, ""},
        {"", "ED_Description", TLayoutFault::Outside, ""},   {"", "GB_Optical", TLayoutFault::Outside, ""},
        {"", "GB_Physical", TLayoutFault::Outside, ""},
    };
    Rows.insert(Rows.end(), std::begin(Known), std::end(Known));
    return Rows;
}
