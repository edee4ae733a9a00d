// The gallery form's handlers.
#include "Gallery.h"

// Ties the gallery form's component fields and handlers to name strings, so a member can be
// reached by its name; renaming or adding one means changing its entry here as well. The handlers
// below work through those fields without null checks, so the fields must be filled before an
// event arrives. Two handlers paint, and the others change a component or append a word to Trace,
// which records events in the order they ran. Trace and CanSave have no entry in the table, being
// plain C++ state of the form.
BEGIN_CLASS(TF_Gallery, TForm)
    PUBLISHED_FIELD("MainMenu1", &TF_Gallery::MainMenu1)
    PUBLISHED_FIELD("MI_Save", &TF_Gallery::MI_Save)
    PUBLISHED_FIELD("PopupMenu1", &TF_Gallery::PopupMenu1)
    PUBLISHED_FIELD("ActionList1", &TF_Gallery::ActionList1)
    PUBLISHED_FIELD("ActSave", &TF_Gallery::ActSave)
    PUBLISHED_FIELD("ImageList1", &TF_Gallery::ImageList1)
    PUBLISHED_FIELD("Timer1", &TF_Gallery::Timer1)
    PUBLISHED_FIELD("StatusBar1", &TF_Gallery::StatusBar1)
    PUBLISHED_FIELD("Panel1", &TF_Gallery::Panel1)
    PUBLISHED_FIELD("Image1", &TF_Gallery::Image1)
    PUBLISHED_FIELD("Shape1", &TF_Gallery::Shape1)
    PUBLISHED_FIELD("PaintBox1", &TF_Gallery::PaintBox1)
    PUBLISHED_FIELD("Bevel1", &TF_Gallery::Bevel1)
    PUBLISHED_FIELD("ScrollBox1", &TF_Gallery::ScrollBox1)
    PUBLISHED_FIELD("TreeView1", &TF_Gallery::TreeView1)
    PUBLISHED_FIELD("ProgressBar1", &TF_Gallery::ProgressBar1)
    PUBLISHED_FIELD("ScrollBar1", &TF_Gallery::ScrollBar1)
    PUBLISHED_FIELD("Splitter1", &TF_Gallery::Splitter1)
    PUBLISHED_FIELD("PageControl1", &TF_Gallery::PageControl1)
    PUBLISHED_FIELD("TabStandard", &TF_Gallery::TabStandard)
    PUBLISHED_FIELD("TabMore", &TF_Gallery::TabMore)
    PUBLISHED_FIELD("Label1", &TF_Gallery::Label1)
    PUBLISHED_FIELD("Edit1", &TF_Gallery::Edit1)
    PUBLISHED_FIELD("Memo1", &TF_Gallery::Memo1)
    PUBLISHED_FIELD("ComboBox1", &TF_Gallery::ComboBox1)
    PUBLISHED_FIELD("ListBox1", &TF_Gallery::ListBox1)
    PUBLISHED_FIELD("CheckBox1", &TF_Gallery::CheckBox1)
    PUBLISHED_FIELD("GroupBox1", &TF_Gallery::GroupBox1)
    PUBLISHED_FIELD("RadioButton1", &TF_Gallery::RadioButton1)
    PUBLISHED_FIELD("RadioButton2", &TF_Gallery::RadioButton2)
    PUBLISHED_FIELD("Button1", &TF_Gallery::Button1)
    PUBLISHED_FIELD("BitBtn1", &TF_Gallery::BitBtn1)
    PUBLISHED_FIELD("SpeedButton1", &TF_Gallery::SpeedButton1)
    PUBLISHED_FIELD("SpeedButton2", &TF_Gallery::SpeedButton2)
    PUBLISHED_FIELD("TabControl1", &TF_Gallery::TabControl1)
    PUBLISHED_FIELD("FontDialog1", &TF_Gallery::FontDialog1)
    PUBLISHED_FIELD("ColorDialog1", &TF_Gallery::ColorDialog1)
    PUBLISHED_FIELD("PrintDialog1", &TF_Gallery::PrintDialog1)
    PUBLISHED_FIELD("PrinterSetupDialog1", &TF_Gallery::PrinterSetupDialog1)
    PUBLISHED_FIELD("OpenDialog1", &TF_Gallery::OpenDialog1)
    PUBLISHED_FIELD("SaveDialog1", &TF_Gallery::SaveDialog1)
    PUBLISHED_METHOD("FormCreate", &TF_Gallery::FormCreate)
    PUBLISHED_METHOD("PaintBox1Paint", &TF_Gallery::PaintBox1Paint)
    PUBLISHED_METHOD("ListBox1DrawItem", &TF_Gallery::ListBox1DrawItem)
    PUBLISHED_METHOD("ActSaveExecute", &TF_Gallery::ActSaveExecute)
    PUBLISHED_METHOD("ActSaveUpdate", &TF_Gallery::ActSaveUpdate)
    PUBLISHED_METHOD("MenuItemClick", &TF_Gallery::MenuItemClick)
    PUBLISHED_METHOD("Timer1Timer", &TF_Gallery::Timer1Timer)
END_CLASS

TColor GallerySwatch(int Index) {
    static const TColor Colors[] = {clRed, clGreen, clBlue};
    // The remainder repeats the three colours down a longer list: item 3 is red again, item 4
    // green.
    return Colors[Index % 3];
}

void TF_Gallery::FormCreate(TObject*) {
    Trace.push_back("create");
    // The tree's nodes must exist by now, since expanding affects only the nodes already there.
    TreeView1->FullExpand();
}

void TF_Gallery::PaintBox1Paint(TObject*) {
    TCanvas* C = PaintBox1->Canvas();
    C->Brush()->SetColor(clFuchsia);
    C->FillRect(PaintBox1->ClientRect());
}

// Paints back to front, since each step covers part of the one before: the row's background, the
// swatch, then the caption.
void TF_Gallery::ListBox1DrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = ListBox1->Canvas();
    C->Brush()->SetColor(State.Contains(odSelected) ? clHighlight : clWindow);
    C->FillRect(Rect);
    C->Brush()->SetColor(GallerySwatch(Index));
    // The swatch is 20 pixels wide, inset by 2. In a row from Top 18 to Bottom 36 it covers 20 to
    // 34, leaving the highlight visible round it.
    C->FillRect(TRect(Rect.Left + 2, Rect.Top + 2, Rect.Left + 22, Rect.Bottom - 2));
    // A clear brush lets the caption keep the row's background; the brush still holds the swatch
    // colour, which would otherwise be painted behind the letters.
    C->Brush()->SetStyle(bsClear);
    C->TextOut(Rect.Left + 28, Rect.Top + 2, ListBox1->Items()->Strings(Index));
}

void TF_Gallery::ActSaveExecute(TObject*) { Trace.push_back("save"); }
// Copies the flag when the update event runs, so a change to CanSave reaches the action only at
// the next update.
void TF_Gallery::ActSaveUpdate(TObject*) { ActSave->SetEnabled(CanSave); }

void TF_Gallery::MenuItemClick(TObject* Sender) {
    // A sender that is not a menu item leaves no trace. The hotkey mark is dropped, so "&Open" is
    // recorded as "menu Open".
    if (auto* I = dynamic_cast<TMenuItem*>(Sender)) Trace.push_back("menu " + StripHotkey(I->Caption()).toStdString());
}

void TF_Gallery::Timer1Timer(TObject*) {
    ProgressBar1->StepIt();
    Trace.push_back("timer");
}
