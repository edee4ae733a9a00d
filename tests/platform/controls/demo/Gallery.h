#pragma once
// A form whose resource (Gallery.dfm) uses every class of the controls layer: the standard and
// extended controls, buttons, lists, trees, tabs and pages, menus, actions, images, a timer and the
// common dialogs. The resource test and the demonstration program both show it.
#include "platform/controls/ActnList.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/ImgList.h"

#include <string>
#include <vector>

class TF_Gallery : public TForm {
    DECLARE_CLASS(TF_Gallery, TForm)
public:
    using TForm::TForm;

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* MI_Save = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TActionList* ActionList1 = nullptr;
    TAction* ActSave = nullptr;
    TImageList* ImageList1 = nullptr;
    TTimer* Timer1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TShape* Shape1 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    TBevel* Bevel1 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TTreeView* TreeView1 = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabStandard = nullptr;
    TTabSheet* TabMore = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TMemo* Memo1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TButton* Button1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TTabControl* TabControl1 = nullptr;
    TFontDialog* FontDialog1 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;
    TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    std::vector<std::string> Trace;
    bool CanSave = true;

    void FormCreate(TObject* Sender);
    void PaintBox1Paint(TObject* Sender);
    void ListBox1DrawItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State);
    void ActSaveExecute(TObject* Sender);
    void ActSaveUpdate(TObject* Sender);
    void MenuItemClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
};

// The colours of the list box's swatches, by item.
TColor GallerySwatch(int Index);
