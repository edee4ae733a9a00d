// The gallery form: a form resource that uses every class of the controls layer loads, shows and paints
// its controls, and its menus, actions and pages work from the keyboard.
#include "ControlsSupport.h"

#include "demo/Gallery.h"
#include "platform/core/FormResources.h"

namespace {
class GalleryTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        RegisterClass(TF_Gallery::StaticClass());
    }
    // A pixel of a control's own window, or of its parent's window for a graphic control.
    static QRgb At(TControl* C, int X, int Y) {
        if (auto* W = dynamic_cast<TWinControl*>(C)) return Pixel(W, X, Y);
        return Pixel(C->Parent(), C->Left() + X, C->Top() + Y);
    }
};
}  // namespace

TEST_F(GalleryTest, EveryClassLoadsFromTheResource) {
    auto* G = Create<TF_Gallery>(Application);
    EXPECT_EQ(G->Trace, (std::vector<std::string>{"create"}));
    // One of every class, each where the resource put it.
    std::set<QString> Classes;
    std::function<void(TComponent*)> Collect = [&](TComponent* C) {
        for (int I = 0; I < C->ComponentCount(); ++I) {
            Classes.insert(C->Components(I)->ClassName());
            Collect(C->Components(I));
        }
    };
    Collect(G);
    for (const char* Name :
         {"TLabel", "TEdit", "TMemo", "TComboBox", "TListBox", "TButton", "TCheckBox", "TRadioButton", "TGroupBox",
          "TScrollBar", "TActionList", "TAction", "TPanel", "TBevel", "TShape", "TImage", "TPaintBox", "TSplitter",
          "TScrollBox", "TSpeedButton", "TBitBtn", "TMenuItem", "TMainMenu", "TPopupMenu", "TTreeView", "TTabControl",
          "TPageControl", "TTabSheet", "TStatusBar", "TProgressBar", "TFontDialog", "TColorDialog", "TPrintDialog",
          "TPrinterSetupDialog", "TOpenDialog", "TSaveDialog", "TTimer", "TImageList"})
        EXPECT_TRUE(Classes.count(QString::fromLatin1(Name))) << Name;
    EXPECT_EQ(G->Menu(), G->MainMenu1);
    EXPECT_EQ(G->Edit1->Text(), QStringLiteral("Grzejnik płytowy"));
    EXPECT_EQ(G->Edit1->PopupMenu(), G->PopupMenu1);
    EXPECT_EQ(G->Memo1->Lines()->Count(), 2);
    EXPECT_EQ(G->ComboBox1->ItemIndex(), 1);
    EXPECT_EQ(G->ComboBox1->Text(), QStringLiteral("Miedź"));
    EXPECT_EQ(G->ListBox1->Style(), lbOwnerDrawFixed);
    EXPECT_TRUE(G->CheckBox1->Checked());
    EXPECT_TRUE(G->RadioButton1->Checked());
    EXPECT_EQ(G->RadioButton1->Parent(), G->GroupBox1);
    EXPECT_EQ(G->Button1->Caption(), QStringLiteral("&Zapisz"));
    EXPECT_EQ(G->MI_Save->ShortCut(), ShortCut('S', TShiftState{ssCtrl}));
    EXPECT_EQ(G->BitBtn1->Kind(), bkClose);
    EXPECT_TRUE(G->SpeedButton1->Down());
    EXPECT_EQ(G->TabControl1->Tabs()->Count(), 2);
    EXPECT_EQ(G->PageControl1->ActivePage(), G->TabStandard);
    EXPECT_EQ(G->PageControl1->PageCount(), 2);
    EXPECT_EQ(G->TreeView1->Items()->Count(), 4);
    EXPECT_EQ(G->TreeView1->Items()->Item(1)->Parent(), G->TreeView1->Items()->Item(0));
    EXPECT_EQ(G->ImageList1->Count(), 2);
    EXPECT_FALSE(G->Image1->Picture()->Graphic() == nullptr);
    EXPECT_EQ(G->StatusBar1->Panels()->Count(), 2);
    EXPECT_EQ(G->ProgressBar1->Position(), 60);
    EXPECT_EQ(G->Panel1->Align(), alRight);
    EXPECT_EQ(G->ColorDialog1->Color(), clTeal);
    EXPECT_EQ(G->OpenDialog1->Filter(), QStringLiteral("Projekty|*.ard|Wszystkie|*.*"));
    // Written back, the resource keeps the tree's nodes and the image data.
    const String Text = WriteComponentResText(G);
    EXPECT_TRUE(Text.contains(QStringLiteral("Items.NodeData"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Picture.Data")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Menu = MainMenu1")));
}

TEST_F(GalleryTest, ShownItPaintsItsControlsAndAnswersTheKeyboard) {
    auto* G = Create<TF_Gallery>(Application);
    G->Show();
    Pump();
    // Aligned: the panel on the right, the splitter beside it, the pages fill the rest above the status bar.
    EXPECT_EQ(G->Panel1->BoundsRect(), TRect(440, 0, 640, 421));
    EXPECT_EQ(G->PageControl1->Width(), 436);
    EXPECT_EQ(G->StatusBar1->Top(), 421);
    // Painted: the shape, the paint box (through its owner), the picture, the owner-drawn swatches.
    UpdateWindow(G->Handle());
    EXPECT_EQ(At(G->Shape1, 24, 24), Rgb(clLime));
    EXPECT_EQ(At(G->PaintBox1, 30, 20), Rgb(clFuchsia));
    EXPECT_EQ(At(G->Image1, 2, 2), Rgb(clYellow));
    EXPECT_EQ(At(G->Image1, 24, 24), Rgb(clNavy));
    EXPECT_EQ(At(G->Panel1, 100, 400), Rgb(clTeal));
    EXPECT_EQ(At(G->ListBox1, 10, 18 + 9), Rgb(GallerySwatch(1)));
    EXPECT_EQ(At(G->ListBox1, 10, 36 + 9), Rgb(GallerySwatch(2)));
    // The page control's tabs, above its pages (which are windows of their own).
    int Light = 0;
    for (int X = 0; X < 200; ++X)
        for (int Y = 0; Y < G->TabStandard->Top(); ++Y) Light += At(G->PageControl1, X, Y) == Rgb(clBtnHighlight);
    EXPECT_GT(Light, 50);
    // A tab control paints its tabs under a graphic control placed on it.
    auto* Mark = new TShape(G);
    Mark->SetBounds(100, 30, 20, 20);
    Mark->Brush()->SetColor(clMaroon);
    Mark->SetParent(G->TabControl1);
    UpdateWindow(G->TabControl1->Handle());
    EXPECT_EQ(At(Mark, 10, 10), Rgb(clMaroon));
    Light = 0;
    for (int X = 0; X < 100; ++X)
        for (int Y = 0; Y < 24; ++Y) Light += At(G->TabControl1, X, Y) == Rgb(clBtnHighlight);
    EXPECT_GT(Light, 30);
    // The active control has the focus; the label's accelerator reaches it too.
    EXPECT_EQ(GetFocus(), G->Edit1->Handle());
    G->Memo1->SetFocus();
    KeyWith({VK_MENU}, 'Z');
    EXPECT_EQ(GetFocus(), G->Edit1->Handle());
    // The action runs from its shortcut and is disabled at idle time when it cannot.
    KeyWith({VK_CONTROL}, 'S', 0x13);
    EXPECT_EQ(G->Trace.back(), "save");
    G->CanSave = false;
    Idle();
    EXPECT_FALSE(G->Button1->Enabled());
    EXPECT_FALSE(G->MI_Save->Enabled());
    G->CanSave = true;
    Idle();
    EXPECT_TRUE(G->Button1->Enabled());
    // The edit's popup menu, chosen by keyboard.
    InputKeyPress(VK_APPS);
    InputKeyPress(VK_DOWN);
    InputKeyPress(VK_DOWN);
    InputKeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(G->Trace.back(), "menu Wklej");
    // Ctrl+Tab turns the page.
    KeyWith({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(G->PageControl1->ActivePage(), G->TabMore);
    EXPECT_FALSE(G->Edit1->Showing());
    // The timer steps the progress bar.
    G->Timer1->SetEnabled(true);
    AdvanceClock(600);
    Pump();
    EXPECT_EQ(G->ProgressBar1->Position(), 70);
    G->Timer1->SetEnabled(false);
}
