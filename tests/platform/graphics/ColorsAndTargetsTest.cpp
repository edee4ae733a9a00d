// System colours, colour names, state drawing, frame controls and a DC over a vector device.
#include "Support.h"

#include "platform/graphics/Graphics.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
// Exercises the drawing layer through its Windows-style calls and judges it by the pixels left on
// a canvas. The colour test changes the system colour table, which lookups and the system brush
// share, and puts it back before it ends. The state and frame tests count pixels of known colours
// instead of comparing with stored pictures. The last test draws one rectangle through a target
// that offers only a paint device and once on an ordinary canvas, and requires equal images.
const COLORREF White = RGB(255, 255, 255);
}

TEST(Colors, SystemColourTableIsFixedAndSettable) {
    EXPECT_EQ(ColorToRGB(clBtnFace), TColor(RGB(192, 192, 192)));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), TColor(RGB(255, 255, 255)));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    // The top bit marks a system colour and the low byte is its index: 0x0F is 15, COLOR_BTNFACE.
    EXPECT_EQ(ColorToRGB(TColor(0x8000000F)), TColor(RGB(192, 192, 192)));  // the older system-colour form
    int Index = COLOR_BTNFACE;
    COLORREF Value = RGB(10, 20, 30);
    ASSERT_TRUE(SetSysColors(1, &Index, &Value));
    EXPECT_EQ(ColorToRGB(clBtnFace), TColor(Value));
    // The stock system brush follows the table.
    TestCanvasDC Dc(2, 2);
    TRect R(0, 0, 2, 2);
    FillRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(Dc.At(0, 0), Value);
    int Bad = 99;
    EXPECT_FALSE(SetSysColors(1, &Bad, &Value));
    // The table outlives this test, so the changed face colour would otherwise reach later ones
    // that expect the grey.
    ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    // Names as form resources write them.
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToString(TColor(0x00123456)), "$00123456");
    EXPECT_EQ(StringToColor("clRed"), clRed);
    // Colours are laid out as $00BBGGRR, so the lowest byte is red.
    EXPECT_EQ(StringToColor("$000000FF"), clRed);
    // The same constant as a signed decimal: -16777216 + 15 is 0xFF00000F.
    EXPECT_EQ(StringToColor("-16777201"), clBtnFace);
    EXPECT_THROW(StringToColor("reddish"), EConvertError);
    // Nearest colours: a monochrome DC has black and white only.
    HDC Mem = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetNearestColor(Mem, RGB(200, 200, 200)), White);
    EXPECT_EQ(GetNearestColor(Mem, RGB(100, 100, 100)), 0u);
    DeleteDC(Mem);
    EXPECT_EQ(GetNearestColor(Dc, RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST(StateDrawing, DisabledTextIsEmbossed) {
    // On a grey face: the text's shape in the shadow colour, a highlight copy one pixel lower right,
    // nothing in the text colour.
    TestCanvasDC Dc(80, 30, qRgb(192, 192, 192));
    // A negative height asks for the height of the characters, not of the whole line cell.
    HFONT F = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ Old = SelectObject(Dc, F);
    QString Text = "&Hi";
    DrawState(Dc, nullptr, &Text, 0, 5, 5, 0, 0, DST_PREFIXTEXT | DSS_DISABLED);
    const COLORREF Shadow = GetSysColor(COLOR_BTNSHADOW), Light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Only lower bounds, since the exact pixel count depends on the font found.
    EXPECT_GT(Dc.Count(Shadow), 20);
    EXPECT_GT(Dc.Count(Light), 10);
    // Black is the default text colour, so a single black pixel would mean the text was also drawn
    // normally.
    EXPECT_EQ(Dc.Count(0), 0);
    // X rises in the outer loop, so each variable ends at the rightmost column holding its colour.
    // The difference of one is the highlight's shift.
    int ShadowRight = -1, LightRight = -1;
    for (int X = 0; X < 80; ++X)
        for (int Y = 0; Y < 30; ++Y) {
            if (Dc.At(X, Y) == Shadow) ShadowRight = X;
            if (Dc.At(X, Y) == Light) LightRight = X;
        }
    EXPECT_EQ(LightRight, ShadowRight + 1);
    // A font must not be deleted while it is selected into a DC.
    SelectObject(Dc, Old);
    DeleteObject(F);
}

TEST(StateDrawing, FrameControlsStayInsideTheirRectangle) {
    struct Case {
        UINT Type, State;
    } Cases[] = {
        {DFC_BUTTON, DFCS_BUTTONPUSH},
        {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
        {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
        {DFC_CAPTION, DFCS_CAPTIONCLOSE},
        {DFC_CAPTION, DFCS_CAPTIONMIN | DFCS_INACTIVE},
        {DFC_CAPTION, DFCS_CAPTIONMAX},
        {DFC_CAPTION, DFCS_CAPTIONRESTORE},
        {DFC_SCROLL, DFCS_SCROLLUP},
        {DFC_SCROLL, DFCS_SCROLLRIGHT},
        {DFC_SCROLL, DFCS_SCROLLSIZEGRIP},
        {DFC_MENU, DFCS_MENUCHECK},
    };
    for (const Case& C : Cases) {
        // The odd background colour works as a marker: pixels that still have it count as
        // untouched.
        TestCanvasDC Dc(30, 30, qRgb(1, 2, 3));
        TRect R(5, 5, 21, 21);
        EXPECT_TRUE(DrawFrameControl(Dc, &R, C.Type, C.State)) << C.Type << "/" << C.State;
        int Outside = Dc.Count(RGB(1, 2, 3));
        // Of 900 pixels, the 644 outside the 16 x 16 rectangle must all be untouched. Adding the
        // untouched ones inside makes the sum equal the count over the whole canvas.
        EXPECT_EQ(Outside, 30 * 30 - 16 * 16 + Dc.Count(RGB(1, 2, 3), 5, 5, 21, 21)) << C.Type << "/" << C.State;
        // Fewer than 256 untouched pixels inside means that something was drawn at all.
        EXPECT_LT(Dc.Count(RGB(1, 2, 3), 5, 5, 21, 21), 256) << C.Type << "/" << C.State;
    }
    // A close button carries its cross in the button-text colour; inactive in the shadow colour.
    TestCanvasDC Close(16, 14), Inactive(16, 14);
    TRect R(0, 0, 16, 14);
    DrawFrameControl(Close, &R, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    DrawFrameControl(Inactive, &R, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE);
    // The inner area leaves out the button's edges, so that only the cross is counted.
    EXPECT_GT(Close.Count(GetSysColor(COLOR_BTNTEXT), 3, 3, 13, 11), 8);
    EXPECT_EQ(Inactive.Count(GetSysColor(COLOR_BTNTEXT), 3, 3, 13, 11), 0);
}

namespace {
// A device without pixels of its own (a printer page stands in): drawing arrives through QPainter.
class VectorTarget : public TDCTarget {
public:
    explicit VectorTarget(QImage* Page) : FPage(Page) {}
    // No pixel buffer to write to directly, which leaves Device() as the way to draw.
    QImage* Image() override { return nullptr; }
    QPaintDevice* Device() override { return FPage; }
    QSize Size() const override { return FPage->size(); }
    int Technology() const override { return DT_RASPRINTER; }
    int LogPixelsX() const override { return 300; }
    int LogPixelsY() const override { return 300; }

private:
    // Not owned: the page must outlive this target and any DC made on it.
    QImage* FPage;
};
}  // namespace

TEST(Targets, VectorDevicesReceiveTheSamePixels) {
    QImage Page(60, 40, QImage::Format_RGB32);
    Page.fill(qRgb(255, 255, 255));
    VectorTarget T(&Page);
    HDC Dc = CreateTargetDC(&T);
    EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(Dc, TECHNOLOGY), DT_RASPRINTER);
    // The width in pixels comes from Size(), while the resolution above is the 300 the target
    // reports.
    EXPECT_EQ(GetDeviceCaps(Dc, HORZRES), 60);
    HBRUSH B = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ Old = SelectObject(Dc, B);
    Rectangle(Dc, 5, 5, 30, 20);
    SelectObject(Dc, Old);
    DeleteObject(B);
    DeleteDC(Dc);
    TestCanvasDC Screen(60, 40);
    HBRUSH B2 = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(Screen, B2);
    Rectangle(Screen, 5, 5, 30, 20);
    // Selecting a stock brush releases B2, so that it can be deleted.
    SelectObject(Screen, GetStockObject(WHITE_BRUSH));
    DeleteObject(B2);
    // Compares every pixel, so the default outline and the excluded right and bottom edges must
    // agree as well as the fill.
    EXPECT_EQ(Page, Screen.Image);
}
