// Named resources compiled in from image files: bitmaps, icons and cursors by name and by number, and
// the image-list loaders.
#include "WindowSupport.h"
#include "GdiTestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/core/FormResources.h"
#include "platform/windows/Resources.h"
#include "platform/windows/WindowObjects.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace {
QRgb PixelOf(HBITMAP B, int X, int Y) {
    BITMAP Info{};
    GetObject(reinterpret_cast<HGDIOBJ>(B), sizeof Info, &Info);
    HDC Dc = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(B));
    const COLORREF C = GetPixel(Dc, X, Y);
    SelectObject(Dc, Old);
    DeleteDC(Dc);
    return qRgb(GetRValue(C), GetGValue(C), GetBValue(C));
}
}  // namespace

TEST(Resources, FoundByNameInAnyCaseAndByNumber) {
    struct TCase {
        TResourceKind Kind;
        QString Name;
        bool Found;
    };
    const TCase Cases[] = {
        {TResourceKind::Bitmap, QStringLiteral("TESTSTRIP"), true},
        {TResourceKind::Bitmap, QStringLiteral("teststrip"), true},
        {TResourceKind::Icon, QStringLiteral("TestIcon"), true},
        {TResourceKind::Cursor, QStringLiteral("#1077"), true},
        {TResourceKind::Cursor, QStringLiteral("1077"), true},
        {TResourceKind::Icon, QStringLiteral("TESTSTRIP"), false},  // a bitmap is no icon
        {TResourceKind::Bitmap, QStringLiteral("NOSUCH"), false},
        {TResourceKind::Bitmap, QString(), false},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(!FindImageResource(C.Kind, C.Name).isEmpty(), C.Found) << C.Name.toStdString();
    EXPECT_TRUE(ImageResourceNames(TResourceKind::Bitmap).contains(QStringLiteral("TESTSTRIP")));
    EXPECT_TRUE(ImageResourceNames(TResourceKind::Cursor).contains(QStringLiteral("1077")));
}

TEST(Resources, BitmapsIconsAndCursorsLoadWithTheirPixelsAndHotSpot) {
    HBITMAP B = LoadBitmap(HInstance, QStringLiteral("TestStrip"));
    ASSERT_NE(B, nullptr);
    BITMAP Info{};
    GetObject(reinterpret_cast<HGDIOBJ>(B), sizeof Info, &Info);
    EXPECT_EQ(Info.bmWidth, 24);
    EXPECT_EQ(Info.bmHeight, 8);
    EXPECT_EQ(PixelOf(B, 0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(PixelOf(B, 1, 7), qRgb(255, 0, 0));
    EXPECT_EQ(PixelOf(B, 23, 7), qRgb(0, 0, 255));
    // Each call makes a new bitmap of the caller's.
    HBITMAP B2 = LoadBitmap(HInstance, QStringLiteral("TESTSTRIP"));
    EXPECT_NE(B2, B);
    DeleteObject(reinterpret_cast<HGDIOBJ>(B));
    DeleteObject(reinterpret_cast<HGDIOBJ>(B2));
    EXPECT_EQ(LoadBitmap(HInstance, QStringLiteral("Broken")), nullptr);  // there, but no bitmap
    EXPECT_EQ(LoadBitmap(HInstance, QStringLiteral("Missing")), nullptr);

    HICON I = LoadIcon(HInstance, QStringLiteral("testicon"));
    ASSERT_NE(I, nullptr);
    EXPECT_EQ(LoadIcon(HInstance, QStringLiteral("TESTICON")), I);  // shared
    ICONINFO II{};
    ASSERT_TRUE(GetIconInfo(I, &II));
    EXPECT_TRUE(II.fIcon);
    DeleteObject(II.hbmMask);
    DeleteObject(II.hbmColor);

    HCURSOR C = LoadCursor(HInstance, MakeIntResource(1077));
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(LoadCursor(HInstance, 1077), C);  // by number too
    EXPECT_EQ(LoadCursor(nullptr, 1077), nullptr);  // without the program's module: only the system's
    ASSERT_TRUE(GetIconInfo(C, &II));
    EXPECT_FALSE(II.fIcon);
    EXPECT_EQ(II.xHotspot, 3u);
    EXPECT_EQ(II.yHotspot, 5u);
    DeleteObject(II.hbmMask);
    DeleteObject(II.hbmColor);
    EXPECT_EQ(LoadCursor(HInstance, QStringLiteral("TESTICON")), nullptr);
}

TEST(Resources, ImageListsCutTheStripAtTheirWidth) {
    HIMAGELIST L = ImageList_LoadBitmap(HInstance, QStringLiteral("TestStrip"), 8, 4, RGB(255, 0, 255));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(L), 3);
    int CX = 0, CY = 0;
    ImageList_GetIconSize(L, &CX, &CY);
    EXPECT_EQ(CX, 8);
    EXPECT_EQ(CY, 8);
    ImageList_Destroy(L);
    L = ImageList_LoadImage(HInstance, QStringLiteral("TestStrip"), 0, 0, CLR_DEFAULT, IMAGE_BITMAP, 0);
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(L), 3);  // squares as high as the bitmap
    HBITMAP Img = nullptr, Mask = nullptr;
    ASSERT_TRUE(ImageList_GetImages(L, 2, &Img, &Mask));
    EXPECT_EQ(PixelOf(Mask, 0, 0), qRgb(255, 255, 255));  // the magenta corner is transparent
    EXPECT_EQ(PixelOf(Mask, 1, 0), qRgb(0, 0, 0));
    DeleteObject(reinterpret_cast<HGDIOBJ>(Img));
    DeleteObject(reinterpret_cast<HGDIOBJ>(Mask));
    ImageList_Destroy(L);
    EXPECT_EQ(ImageList_LoadBitmap(HInstance, QStringLiteral("Missing"), 8, 0, CLR_NONE), nullptr);

    TImageList List(nullptr);
    List.SetWidth(8);
    List.SetHeight(8);
    EXPECT_TRUE(ImageListResourceLoad(&List, QStringLiteral("TESTSTRIP"), clFuchsia));
    EXPECT_TRUE(ImageListResourceLoad(&List, QStringLiteral("TESTSTRIP"), clNone));
    EXPECT_EQ(List.Count(), 6);
    EXPECT_TRUE(ImageListGetResource(&List, QStringLiteral("TESTSTRIP"), 12, clFuchsia));
    EXPECT_EQ(List.Width(), 12);
    EXPECT_EQ(List.Height(), 8);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_FALSE(ImageListGetResource(&List, QStringLiteral("Missing"), 8, clNone));
    EXPECT_EQ(List.Count(), 2);  // a missing resource leaves the list alone
}

namespace {
uint64_t ListPrint(TCustomImageList& L) {
    uint64_t H = 14695981039346656037ull;
    for (int I = 0; I < L.Count(); ++I) {
        HBITMAP Img = nullptr, Mask = nullptr;
        if (!ImageList_GetImages(L.Handle(), I, &Img, &Mask)) return 0;
        H = PlanePrint(PlanePrint(H, Img), Mask);
        DeleteObject(reinterpret_cast<HGDIOBJ>(Img));
        DeleteObject(reinterpret_cast<HGDIOBJ>(Mask));
    }
    return H;
}
}  // namespace

// The class library's loaders keep a resource's file and decode its pixels when the list is first drawn
// or asked for an image: counted and sized from the headers at once, with the images and the change
// notifications of the bitmap added as it was. A damaged resource fails and leaves the list alone.
TEST(Resources, ImageListsFromResourcesDecodeWhenFirstUsed) {
    struct TCase {
        bool Get;  // ImageListGetResource; else ImageListResourceLoad into an 8x8 list
        int Width;
        TColor Mask;
        int Count;
    };
    const TCase Cases[] = {
        {true, 8, clFuchsia, 3}, {true, 0, clFuchsia, 3}, {true, 12, clNone, 2}, {true, 24, clFuchsia, 1},
        {true, 25, clFuchsia, 0}, {false, 0, clFuchsia, 3}, {false, 0, clNone, 3},
    };
    HBITMAP Loaded = LoadBitmap(HInstance, QStringLiteral("TESTSTRIP"));
    ASSERT_NE(Loaded, nullptr);
    TBitmap Strip;
    Strip.SetHandle(Loaded);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Get << " " << C.Width << " " << C.Mask);
        TImageList Lazy(nullptr), Eager(nullptr);
        int LazyChanges = 0, EagerChanges = 0;
        for (TImageList* L : {&Lazy, &Eager}) {
            L->SetWidth(8);
            L->SetHeight(8);
        }
        Lazy.OnChange = [&](TObject*) { ++LazyChanges; };
        Eager.OnChange = [&](TObject*) { ++EagerChanges; };
        if (C.Get) {
            EXPECT_TRUE(ImageListGetResource(&Lazy, QStringLiteral("TestStrip"), C.Width, C.Mask));
            Eager.Clear();
            Eager.SetWidth(C.Width > 0 ? C.Width : Strip.Height());
            Eager.SetHeight(Strip.Height());
        } else {
            EXPECT_TRUE(ImageListResourceLoad(&Lazy, QStringLiteral("TestStrip"), C.Mask));
        }
        Eager.AddMasked(&Strip, C.Mask);
        EXPECT_EQ(Lazy.Count(), C.Count);
        EXPECT_EQ(Lazy.Width(), Eager.Width());
        EXPECT_EQ(Lazy.Height(), 8);
        EXPECT_EQ(LazyChanges, EagerChanges);
        EXPECT_EQ(ListPrint(Lazy), ListPrint(Eager));
        EXPECT_EQ(Lazy.Count(), C.Count);
    }
    for (const char* Name : {"Broken", "TruncatedStrip", "DamagedRle", "Missing"}) {
        SCOPED_TRACE(Name);
        TImageList List(nullptr);
        List.SetWidth(8);
        List.SetHeight(8);
        List.AddMasked(&Strip, clFuchsia);
        const uint64_t Before = ListPrint(List);
        int Changes = 0;
        List.OnChange = [&](TObject*) { ++Changes; };
        EXPECT_EQ(LoadBitmap(HInstance, QString::fromLatin1(Name)), nullptr);
        EXPECT_FALSE(ImageListGetResource(&List, QString::fromLatin1(Name), 16, clFuchsia));
        EXPECT_FALSE(ImageListResourceLoad(&List, QString::fromLatin1(Name), clFuchsia));
        EXPECT_EQ(List.Width(), 8);
        EXPECT_EQ(List.Count(), 3);
        EXPECT_EQ(ListPrint(List), Before);
        EXPECT_EQ(Changes, 0);
    }
}

// The resource icon and cursor as first used: asked for their planes, drawn, copied.
TEST(Resources, IconsAndCursorsKeepTheirPlanesWhenFirstUsed) {
    struct TCase {
        bool Cursor;
        QString Name;
        int Width;
        DWORD HotX, HotY;
        uint64_t Planes;
        COLORREF Drawn[3];  // at (0, 0), (8, 8), (15, 15) over green
    };
    const TCase Cases[] = {
        {false, QStringLiteral("TESTICON"), 16, 8, 8, 0xa599b43cb5597ce5ull, {RGB(0, 127, 0), RGB(0, 128, 0), RGB(0, 128, 0)}},
        {true, QStringLiteral("#1077"), 16, 3, 5, 0x57c11df9f82dd25ull, {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0)}},
    };
    Win::FreeResourceHandles();  // loaded afresh: what follows is their first use
    for (const TCase& C : Cases) {
        const HICON H = C.Cursor ? LoadCursor(HInstance, C.Name) : LoadIcon(HInstance, C.Name);
        ASSERT_NE(H, nullptr) << C.Name.toStdString();
        // Drawn first, before anything else asked for its planes.
        HDC Dc = CreateCompatibleDC(nullptr);
        HBITMAP Surface = CreateBitmapFromImage(QImage(20, 20, QImage::Format_RGB32), 32);
        HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Surface));
        HBRUSH Green = CreateSolidBrush(RGB(0, 255, 0));
        TRect All(0, 0, 20, 20);
        FillRect(Dc, &All, Green);
        EXPECT_TRUE(DrawIconEx(Dc, 0, 0, H, 0, 0, 0, nullptr, DI_NORMAL));
        const TPoint At[3] = {{0, 0}, {8, 8}, {15, 15}};
        for (int K = 0; K < 3; ++K)
            EXPECT_EQ(GetPixel(Dc, At[K].X, At[K].Y), C.Drawn[K]) << C.Name.toStdString() << " at " << K;
        SelectObject(Dc, Old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(Green));
        DeleteObject(reinterpret_cast<HGDIOBJ>(Surface));
        DeleteDC(Dc);
        for (HICON I : {H, CopyIcon(H)}) {
            ICONINFO II{};
            ASSERT_TRUE(GetIconInfo(I, &II));
            EXPECT_EQ(II.fIcon, !C.Cursor);
            EXPECT_EQ(BitmapImage(II.hbmMask)->width(), C.Width);
            EXPECT_EQ(II.xHotspot, C.HotX);
            EXPECT_EQ(II.yHotspot, C.HotY);
            const uint64_t P = PlanePrint(PlanePrint(14695981039346656037ull, II.hbmMask), II.hbmColor);
            EXPECT_EQ(P, C.Planes) << C.Name.toStdString() << ": 0x" << std::hex << P << "ull";
            DeleteObject(II.hbmMask);
            DeleteObject(II.hbmColor);
            if (I != H) DestroyIcon(I);
        }
    }
}

// The system's cursors: one handle each, the same asked twice, each a blank 32x32 cursor with its hot
// spot at the top left (the first made lends its planes to the others); made afresh after being freed.
TEST(Resources, StockCursorsAreBlankCursorsOfTheirOwn) {
    for (int Round = 0; Round < 2; ++Round) {
        if (Round) Win::FreeStockCursors();
        const int Ids[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_HAND};
        QSet<HCURSOR> Seen;
        for (int Id : Ids) {
            const HCURSOR C = LoadCursor(nullptr, Id);
            ASSERT_NE(C, nullptr) << Id;
            EXPECT_EQ(LoadCursor(nullptr, Id), C);
            EXPECT_EQ(Win::StockCursorId(C), Id);
            Seen.insert(C);
            ICONINFO II{};
            ASSERT_TRUE(GetIconInfo(C, &II));
            EXPECT_FALSE(II.fIcon);
            EXPECT_EQ(II.xHotspot, 0u);
            EXPECT_EQ(II.yHotspot, 0u);
            const QImage& M = *BitmapImage(II.hbmMask);
            const QImage& X = *BitmapImage(II.hbmColor);
            ASSERT_EQ(M.size(), QSize(32, 32));
            ASSERT_EQ(X.size(), QSize(32, 32));
            int Wrong = 0;
            for (int Y = 0; Y < 32; ++Y)
                for (int Col = 0; Col < 32; ++Col)
                    Wrong += (M.pixel(Col, Y) & 0xFFFFFF) != 0xFFFFFFu || (X.pixel(Col, Y) & 0xFFFFFF) != 0u;
            EXPECT_EQ(Wrong, 0) << Id;
            DeleteObject(II.hbmMask);
            DeleteObject(II.hbmColor);
        }
        EXPECT_EQ(Seen.size(), 4);
    }
}

// The program's files, nested folders too, without Qt's own resources (its styles' pictures).
TEST(Resources, ApplicationFilesLeaveQtsOwnOut) {
    const QStringList Files = ApplicationResourceFiles();
    EXPECT_TRUE(Files.contains(QStringLiteral(":/tests/data/1077.cur")));
    EXPECT_TRUE(Files.contains(QStringLiteral(":/tests/data/TestStrip.bmp")));
    EXPECT_FALSE(Files.contains(QStringLiteral(":/tests/data")));  // folders are no files
    for (const QString& F : Files) EXPECT_FALSE(F.startsWith(QLatin1String(":/qt-project.org/"))) << F.toStdString();
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/qt-project.org")));  // there, and left out
    QStringList Once = Files;
    EXPECT_EQ(Once.removeDuplicates(), 0);
}

// Every picture the walk lists is found by its file name in any case, with or without '#', the last of
// one name in the walk's order winning, and the names listed are those of the files.
TEST(Resources, EveryPictureFileIsFoundByItsName) {
    const std::pair<TResourceKind, QLatin1String> Kinds[] = {{TResourceKind::Bitmap, QLatin1String("bmp")},
                                                             {TResourceKind::Icon, QLatin1String("ico")},
                                                             {TResourceKind::Cursor, QLatin1String("cur")}};
    for (const auto& [Kind, Ext] : Kinds) {
        QHash<QString, QString> Expected;
        for (const QString& Path : ApplicationResourceFiles()) {
            const qsizetype Dot = Path.lastIndexOf(u'.'), Slash = Path.lastIndexOf(u'/');
            if (Dot > Slash + 1 && Path.mid(Dot + 1).compare(Ext, Qt::CaseInsensitive) == 0)
                Expected.insert(Path.mid(Slash + 1, Dot - Slash - 1).toUpper(), Path);
        }
        ASSERT_FALSE(Expected.isEmpty()) << Ext.data();
        for (auto It = Expected.cbegin(); It != Expected.cend(); ++It) {
            EXPECT_EQ(FindImageResource(Kind, It.key().toLower()), It.value());
            EXPECT_EQ(FindImageResource(Kind, QLatin1Char('#') + It.key()), It.value());
        }
        QStringList Names = Expected.keys();
        Names.sort();
        EXPECT_EQ(ImageResourceNames(Kind), Names) << Ext.data();
    }
}
