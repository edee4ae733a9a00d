// Every bitmap and cursor resource the program loads by name is compiled in, at the size its users
// expect.
#include "platform/windows/Resources.h"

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
        if (R.Width) EXPECT_EQ(S, QSize(R.Width, R.Height));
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
