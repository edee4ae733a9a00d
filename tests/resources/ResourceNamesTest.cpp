// Every bitmap and cursor resource the program loads by name is compiled in, at the size its users
// expect.
#include "components/ExtCheckBox.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/Resources.h"
#include "toolbars/ExtItems.h"

#include <gtest/gtest.h>

namespace {
struct TNamed {
    const char* Name;
    int Width = 0, Height = 0;  // 0: any size
};

QSize BitmapSize(HBITMAP B) {
    BITMAP Info{};
    GetObject(reinterpret_cast<HGDIOBJ>(B), sizeof Info, &Info);
    return QSize(Info.bmWidth, Info.bmHeight);
}
}  // namespace

TEST(ResourceNames, BitmapsOfTheToolbarsAndComponents) {
    std::vector<TNamed> Names = {
        // Glyphs of the extended bar items, and their font marks.
        {"BARCOLORCOMBO"}, {"BARFONTNAMECOMBO"}, {"BARTRUETYPEFONT"}, {"BARNONTRUETYPEFONT"}, {"BARTREEVIEWCOMBO"},
        {"BARIMAGECOMBO"}, {"BARDATECOMBO"}, {"BARLOOKUPCOMBO"},
        // The system commands of a merged child window's menu.
        {"BARMINIMIZE"}, {"BARMAXIMIZE"}, {"BARCLOSE"}, {"BARRESTORE"},
        // The image check boxes' picture strip: 14 styles of four square cells.
        {"CHECKBOX", 1008, 18},
    };
    // The tab set's scroller halves, in three looks.
    static QByteArray Scrollers[18];
    int N = 0;
    for (const char* Side : {"LEFT", "RIGHT"})
        for (const char* State : {"", "DN", "DIS"})
            for (const char* Look : {"", "_OLD", "_FLAT"}) {
                Scrollers[N] = QByteArray("SB") + Side + State + Look;
                Names.push_back({Scrollers[N++].constData(), 24, 13});
            }
    for (const TNamed& R : Names) {
        SCOPED_TRACE(R.Name);
        HBITMAP B = LoadBitmap(HInstance, QString::fromLatin1(R.Name));
        ASSERT_NE(B, nullptr);
        const QSize S = BitmapSize(B);
        EXPECT_GT(S.width(), 0);
        if (R.Width) { EXPECT_EQ(S, QSize(R.Width, R.Height)); }
        DeleteObject(reinterpret_cast<HGDIOBJ>(B));
    }
}

TEST(ResourceNames, CursorsOfTheToolbarsAndComponents) {
    for (const char* Name : {"BARDRAGCURSOR", "BARDRAGCOPYCURSOR", "BARDRAGNODROPCURSOR", "BAREDITSIZINGCURSOR", "SplitCursor"}) {
        SCOPED_TRACE(Name);
        HCURSOR C = LoadCursor(HInstance, QString::fromLatin1(Name));
        ASSERT_NE(C, nullptr);
        ICONINFO II{};
        ASSERT_TRUE(GetIconInfo(C, &II));
        EXPECT_FALSE(II.fIcon);
        DeleteObject(II.hbmMask);
        DeleteObject(II.hbmColor);
    }
}

// The table view's two cursors and the drawing editor's tool cursors, with the hot spot each tool aims
// with: the cross's middle, or the arrow's tip.
TEST(ResourceNames, CursorsOfTheTableAndTheDrawingEditor) {
    struct TCursorName {
        const char* Name;
        DWORD HotX, HotY;
    };
    const TCursorName Names[] = {
        {"TABCURSOR", 15, 15},      {"TABCURSOR2", 15, 15},     {"IDC_MOVE", 15, 15},       {"IDC_MOVEPLUS", 15, 15},
        {"IDC_SELECTOR", 15, 15},   {"IDC_SELECT", 0, 0},       {"IDC_CROP", 15, 15},       {"IDC_MOVE2", 15, 15},
        {"IDC_MOVEPLUS2", 15, 15},  {"IDC_SELECTOR2", 15, 15},  {"IDC_Paste", 0, 0},        {"IDC_Paste2", 15, 15},
        {"IDC_Pan", 15, 15},        {"IDC_ZoomWindow", 11, 11}, {"IDC_ZoomDynamic", 11, 11}, {"IDC_WinPic", 15, 15},
        {"IDC_WinPic2", 15, 15},    {"IDC_Synchro1", 0, 0},     {"IDC_Synchro2", 0, 0},
    };
    for (const TCursorName& N : Names) {
        SCOPED_TRACE(N.Name);
        HCURSOR C = LoadCursor(HInstance, QString::fromLatin1(N.Name));
        ASSERT_NE(C, nullptr);
        ICONINFO II{};
        ASSERT_TRUE(GetIconInfo(C, &II));
        EXPECT_FALSE(II.fIcon);
        EXPECT_EQ(II.xHotspot, N.HotX);
        EXPECT_EQ(II.yHotspot, N.HotY);
        EXPECT_EQ(BitmapSize(II.hbmColor), QSize(32, 32));
        DeleteObject(II.hbmMask);
        DeleteObject(II.hbmColor);
    }
    // Names are found without regard to case, as the program writes them both ways.
    EXPECT_EQ(LoadCursor(HInstance, QStringLiteral("idc_paste")), LoadCursor(HInstance, QStringLiteral("IDC_Paste")));
}

// A bitmap object takes a resource by name, and keeps its picture when the name is unknown.
TEST(ResourceNames, BitmapLoadsFromAResourceName) {
    TBitmap B;
    B.LoadFromResourceName(HInstance, QStringLiteral("barcolorcombo"));
    EXPECT_EQ(QSize(B.Width(), B.Height()), QSize(16, 16));
    const QImage Before = B.Image();
    EXPECT_THROW(B.LoadFromResourceName(HInstance, QStringLiteral("NOSUCHPICTURE")), EResNotFound);
    EXPECT_EQ(B.Image(), Before);
}

// The libraries show the pictures of their resources, not drawings of their own.
TEST(ResourceNames, LibrariesShowThePicturesOfTheirResources) {
    auto Resource = [](const char* Name) {
        TBitmap B;
        B.LoadFromResourceName(HInstance, QString::fromLatin1(Name));
        return B.Image();
    };
    InitializeCheckBoxStrip();
    ASSERT_NE(CheckBoxStrip(), nullptr);
    EXPECT_EQ(CheckBoxStrip()->Image(), Resource("CHECKBOX"));
    EXPECT_EQ(TrueTypeFontBitmap()->Image(), Resource("BARTRUETYPEFONT"));
    EXPECT_EQ(NonTrueTypeFontBitmap()->Image(), Resource("BARNONTRUETYPEFONT"));
    TBarColorCombo Colors(nullptr);
    EXPECT_EQ(Colors.Glyph()->Image(), Resource("BARCOLORCOMBO"));
    TBarImageCombo Images(nullptr);
    EXPECT_EQ(Images.Glyph()->Image(), Resource("BARIMAGECOMBO"));
}
