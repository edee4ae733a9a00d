#pragma once
// The colours the item forms demo gives the controls of each page, for the Xvfb test to find them on
// the screen (as 0x00BBGGRR colour values; none occurs elsewhere on the forms).
namespace ItemFormColours {
constexpr unsigned Symbol = 0x00C800FF;       // the symbol edit: magenta-pink
constexpr unsigned Description = 0x00FFC800;  // the description memo: sky blue
constexpr unsigned PageField = 0x0000C8FF;    // the address edit of the contact page: orange
constexpr unsigned Tree = 0x0080FF80;         // the documents tree: light green
}  // namespace ItemFormColours
