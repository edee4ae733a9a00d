// The block item editor edited with real X input under Xvfb: "Skaluj blok" opens the scaling dialog,
// "Powiększ 2 razy" is chosen and OK pressed, the check box "Maluj na szaro niepodł." is clicked; or a
// line is drawn with the toolbar's line tool by dragging in the drawing window and a connection point
// is placed with the connection-point tool. The edited copy goes back into the
// catalogue, which is saved and read again; opened in the catalogue's edit dialog, its scaling button is
// reached by a click, "Predefiniowany" is clicked and kept or dropped across openings, and a dimension
// inside a turned block is checked by pixels. ARD_XVFB_SCREENSHOT=<file.png> keeps the last screenshot.
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include "catalog/Cat.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/SystemBlocks.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

bool Click(const TXvfbSession& S, const QList<int>& At) {
    return At.size() == 2 &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(At[0]),
                                              QString::number(At[1])}) &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

bool MakeSamples(const QTemporaryDir& Dir) {
    QProcess P;
    P.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), Dir.path()});
    return P.waitForFinished(60000) && P.exitCode() == 0;
}

TXvfbRun RunEditor(const QTemporaryDir& Dir, const QString& Saved, std::function<void(const TXvfbSession&)> Steps,
                   const QString& Mode = QString()) {
    return RunOnXvfb(
        BuiltProgram(ArdPath::BlockEditorDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {{QStringLiteral("ARD_BLOCKS_FOLDER"), Dir.path() + QLatin1Char('/')}, {QStringLiteral("ARD_BLOCKS_SAVE"), Saved},
         {QStringLiteral("ARD_BLOCKS_MODE"), Mode}},
        std::move(Steps));
}

// The lines of a block's drawing as (x1, y1, x2, y2), either way round.
std::vector<std::array<Integer, 4>> LinesOf(TBlock* B) {
    std::vector<std::array<Integer, 4>> R;
    for (TLayer* L : B->Picture->Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (auto* Line = dynamic_cast<TLineObject*>(L->Objects->At(I))) {
                std::array<Integer, 4> A{Line->X, Line->Y, Line->EndX(), Line->EndY()};
                if (std::make_pair(A[2], A[3]) < std::make_pair(A[0], A[1])) A = {A[2], A[3], A[0], A[1]};
                R.push_back(A);
            }
    return R;
}

// The catalogue the demo saved, read into Cat; its block "ZAW_KUL" (nil when missing).
TBlock* SavedValve(TCat& Cat, const QString& Saved) {
    Cat.LoadFromFile(Saved, TSystemBlocks::BlocksVerInfo(), false, false);
    Cat.ResolveLinks();
    return dynamic_cast<TBlock*>(Cat.FindBySymbol(QStringLiteral("ZAW_KUL")));
}

// A left drag from From to To through their midpoint: each step waits until the window has taken the
// one before and its hold delay has run out (a drag sooner after the press is not a drag), so that a
// loaded machine does not run them together.
bool Drag(const TXvfbSession& S, const QList<int>& From, const QList<int>& To) {
    auto X = [&](QStringList Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
    auto Move = [&](int PX, int PY) {
        return X({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(PX), QString::number(PY)}) &&
               S.WaitFor("MOUSE 1 ", 20000);
    };
    return From.size() == 2 && To.size() == 2 &&
           X({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(From[0]), QString::number(From[1])}) &&
           X({QStringLiteral("mousedown"), QStringLiteral("1")}) && S.WaitFor("MOUSE 1 ", 20000) &&
           Move((From[0] + To[0]) / 2, To[1]) && Move(To[0], To[1]) && X({QStringLiteral("mouseup"), QStringLiteral("1")}) &&
           S.WaitFor("MOUSE 0 ", 20000);
}

TEST(XvfbBlockEditor, DrawsALineAndPlacesAConnectionPointWithTheMouseThenSaves) {
    QTemporaryDir Dir;
    ASSERT_TRUE(MakeSamples(Dir));
    const QString Saved = Dir.filePath(QStringLiteral("saved.sbl"));
    QByteArray Steps;
    const TXvfbRun Run = RunEditor(Dir, Saved, [&](const TXvfbSession& S) {
        const QList<int> From = OutputNumbers(*S.Output, "FROM"), To = OutputNumbers(*S.Output, "TO");
        Steps += Click(S, OutputNumbers(*S.Output, "LINE")) ? "tool " : "no tool ";
        if (From.size() != 2 || To.size() != 2) return;
        const bool Drawn = Drag(S, From, To);
        Steps += Drawn ? "drawn " : "not drawn ";
        Steps += Click(S, OutputNumbers(*S.Output, "CONN")) ? "conn tool " : "no conn tool ";
        Steps += Click(S, OutputNumbers(*S.Output, "POINT")) ? "point " : "no point ";
        TXwdImage Img;
        if (Img.Read(S.Shot())) Img.SaveIfAsked();
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();

    // The block read back has its six lines and the new one, its points out of the drawing again.
    TCat Cat(nullptr);
    TBlock* B = SavedValve(Cat, Saved);
    ASSERT_NE(B, nullptr);
    const auto Lines = LinesOf(B);
    QString Seen;
    for (const auto& L : Lines) Seen += QStringLiteral("(%1 %2 %3 %4) ").arg(L[0]).arg(L[1]).arg(L[2]).arg(L[3]);
    EXPECT_EQ(Lines.size(), 7u) << Steps.toStdString() << Seen.toStdString();
    EXPECT_NE(std::find(Lines.begin(), Lines.end(), std::array<Integer, 4>{-10, -5, 10, -5}), Lines.end()) << Seen.toStdString();
    // The two connection points of the block and the new one, out of the drawing again.
    ASSERT_EQ(B->ConnectionPoints->Count(), 3) << Steps.toStdString();
    bool NewPoint = false;
    for (Integer I = 0; I < 3; ++I)
        NewPoint |= B->ConnectionPoints->Obj(I)->X == 0 && B->ConnectionPoints->Obj(I)->Y == 10;
    EXPECT_TRUE(NewPoint);
    EXPECT_EQ(Cat.GetCount(), 20);
}

TEST(XvfbBlockEditor, ScalesTheDrawingAndSetsAFlagByXInputThenSaves) {
    QTemporaryDir Dir;
    ASSERT_TRUE(MakeSamples(Dir));
    const QString Saved = Dir.filePath(QStringLiteral("saved.sbl"));
    QByteArray Steps;
    const TXvfbRun Run = RunEditor(Dir, Saved, [&](const TXvfbSession& S) {
            const QList<int> Scale = OutputNumbers(*S.Output, "SCALE"), Grayed = OutputNumbers(*S.Output, "GRAYED");
            Steps += Click(S, Scale) ? "scale " : "no scale ";
            if (!S.WaitFor("DIALOG", 10000)) return;
            // The fourth entry, "Powiększ 2 razy", then OK.
            Steps += Click(S, OutputNumbers(*S.Output, "ITEM")) ? "item " : "no item ";
            Steps += Click(S, OutputNumbers(*S.Output, "OK")) ? "ok " : "no ok ";
            Steps += S.WaitFor("SCALED", 10000) ? "scaled " : "not scaled ";
            Steps += Click(S, Grayed) ? "grayed " : "no grayed ";
            TXwdImage Img;
            if (Img.Read(S.Shot())) Img.SaveIfAsked();
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("SCALED")) << Steps.toStdString() << Run.Output.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();

    // The saved catalogue holds the edited block: twice the size, its connection points with it, grey.
    TCat Cat(nullptr);
    TBlock* B = SavedValve(Cat, Saved);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Extents, (TRect{-20, -20, 20, 10}));
    ASSERT_EQ(B->ConnectionPoints->Count(), 2);
    EXPECT_EQ(B->ConnectionPoints->Obj(0)->X, -20);
    EXPECT_EQ(B->ConnectionPoints->Obj(1)->X, 20);
    EXPECT_TRUE(B->DrawGrayed()) << Steps.toStdString();
    EXPECT_EQ(Cat.GetCount(), 20);
}

// Opened the product's way, in the system blocks' edit dialog at its own size: "Skaluj blok", "Zmień
// symbol" and the block list are the windows under their centres, and a real click on "Skaluj blok"
// opens the scaling dialog.
TEST(XvfbBlockEditor, InTheCataloguesEditDialogTheScalingButtonIsReached) {
    QTemporaryDir Dir;
    ASSERT_TRUE(MakeSamples(Dir));
    QByteArray Steps;
    const TXvfbRun Run = RunEditor(
        Dir, Dir.filePath(QStringLiteral("unused.sbl")),
        [&](const TXvfbSession& S) {
            TXwdImage Img;
            if (Img.Read(S.Shot())) Img.SaveIfAsked();
            Steps += Click(S, OutputNumbers(*S.Output, "SCALE")) ? "scale " : "no scale ";
            Steps += S.WaitFor("DIALOG", 10000) ? "dialog " : "no dialog ";
        },
        QStringLiteral("catalogue"));
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    for (const char* Hit : {"HIT scale yes", "HIT rename yes", "HIT list yes"})
        EXPECT_TRUE(Run.Output.contains(Hit)) << Hit << "\n" << Run.Output.toStdString();
    EXPECT_TRUE(Run.Output.contains("DIALOG")) << Steps.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// Viewed after an edit session (the catalogue's view is extended then), the block editor shows the
// catalogue's own block: a line dragged with the toolbar's line tool makes nothing, and the catalogue
// saved afterwards holds the block's six lines only. Each step of the drag waits for the viewing
// window's report that it took the press, moves and release (a read-only window takes them too).
TEST(XvfbBlockEditor, AViewAfterAnEditDrawsNothingIntoTheCatalogue) {
    QTemporaryDir Dir;
    ASSERT_TRUE(MakeSamples(Dir));
    const QString Saved = Dir.filePath(QStringLiteral("saved.sbl"));
    QByteArray Steps;
    const TXvfbRun Run = RunEditor(
        Dir, Saved,
        [&](const TXvfbSession& S) {
            const QList<int> From = OutputNumbers(*S.Output, "FROM"), To = OutputNumbers(*S.Output, "TO");
            Steps += Click(S, OutputNumbers(*S.Output, "LINE")) ? "tool " : "no tool ";
            if (From.size() != 2 || To.size() != 2) return;
            Steps += Drag(S, From, To) ? "dragged " : "not dragged ";
        },
        QStringLiteral("view"));
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    TCat Cat(nullptr);
    TBlock* B = SavedValve(Cat, Saved);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(LinesOf(B).size(), 6u) << Steps.toStdString();
    EXPECT_EQ(B->ConnectionPoints->Count(), 2);
    // The window had the whole drag: nothing was made although the input reached it.
    EXPECT_EQ(Steps, "tool dragged ") << Run.Output.toStdString();
}

// Dark pixels inside a check box's square, its frame left out: the check mark.
int CheckInk(const TXwdImage& I, const QList<int>& Box) {
    int N = 0;
    for (int Y = Box[1] + 3; Y < Box[3] - 3; ++Y)
        for (int X = Box[0] + 3; X < Box[2] - 3; ++X) N += qGray(I.Pixel(X, Y)) < 100;
    return N;
}

// The block's predefined mark in the editor of the system blocks' edit dialog, opened three times the
// product's way: it shows ticked for the predefined block; a real click on "Predefiniowany" clears it,
// "Anuluj" drops that (ticked again, and when opened again), OK keeps it (the catalogue's item loses the
// mark, and the box shows clear when opened again).
TEST(XvfbBlockEditor, APredefinedBlocksMarkShowsAndItsClickIsKeptOnOkDroppedOnCancel) {
    QTemporaryDir Dir;
    ASSERT_TRUE(MakeSamples(Dir));
    // What the box showed, in order: opened, clicked, cancelled; opened, clicked; opened (1 ticked,
    // 0 clear, -1 not seen).
    std::vector<int> Shown;
    QByteArray Steps;
    const TXvfbRun Run = RunEditor(
        Dir, Dir.filePath(QStringLiteral("unused.sbl")),
        [&](const TXvfbSession& S) {
            int Session = 1;
            auto At = [&](const char* Name) { return OutputNumbers(*S.Output, Name + QByteArray::number(Session)); };
            // The box once the screen shows it ticked (when Ticked, else clear) and has settled; what it
            // showed then.
            auto Look = [&](bool Ticked) {
                const QList<int> B = At("BOX");
                if (B.size() != 4) return Shown.push_back(-1);
                const TXwdImage I = SettledShot(S, [&](const TXwdImage& I) { return (CheckInk(I, B) >= 5) == Ticked; });
                Shown.push_back(CheckInk(I, B) >= 5 ? 1 : 0);
            };
            auto Click = [&](const char* Name) {
                QList<int> P = At(Name);
                if (P.size() == 4) P = {(P[0] + P[2]) / 2, (P[1] + P[3]) / 2};
                Steps += (P.size() == 2 && ClickAt(S, QPoint(P[0], P[1])) ? QByteArray() : QByteArray("no ")) + Name;
                Steps += ' ';
            };
            // The first session: ticked; cleared by the click; "Anuluj" puts it back; closed.
            Look(true);
            Click("BOX");
            Look(false);
            Click("CANCEL");
            Look(true);
            Click("CLOSE");
            if (!S.WaitFor("OPEN2", 20000)) return;
            // The second: ticked; cleared; OK keeps it in the catalogue; closed.
            Session = 2;
            Look(true);
            Click("BOX");
            Look(false);
            Click("OK");
            Steps += S.WaitFor("FLAG 0", 20000) ? "kept " : "not kept ";
            Click("CLOSE");
            if (!S.WaitFor("OPEN3", 20000)) return;
            // The third: clear.
            Session = 3;
            Look(false);
            TXwdImage Img;
            if (S.Image(Img)) Img.SaveIfAsked();
        },
        QStringLiteral("flags"));
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const std::string Seen = Steps.toStdString() + "\n" + Run.Output.toStdString();
    EXPECT_EQ(Shown, (std::vector<int>{1, 0, 1, 1, 0, 0})) << Seen;
    // The catalogue's item: marked from the start, cleared once, by OK in the second session.
    EXPECT_EQ(Run.Output.count("FLAG 1"), 1) << Seen;
    EXPECT_EQ(Run.Output.count("FLAG 0"), 1) << Seen;
    EXPECT_GT(Run.Output.indexOf("FLAG 0"), Run.Output.indexOf("OPEN2")) << Seen;
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// The share of points along the segment between (L[0], L[1]) and (L[2], L[3]) (its ends left out) that
// have a dark pixel within a pixel of them.
double DarkAlong(const TXwdImage& I, const QList<int>& L) {
    int Hits = 0, N = 0;
    for (int K = 2; K <= 18; ++K, ++N) {
        const double T = K / 20.0;
        const int X = int(std::lround(L[0] + T * (L[2] - L[0]))), Y = int(std::lround(L[1] + T * (L[3] - L[1])));
        bool Dark = false;
        for (int DY = -1; DY <= 1; ++DY)
            for (int DX = -1; DX <= 1; ++DX) Dark |= qGray(I.Pixel(X + DX, Y + DY)) < 100;
        Hits += Dark;
    }
    return double(Hits) / N;
}

// Dark pixels inside a rectangle (right and bottom exclusive).
int DarkIn(const TXwdImage& I, const QList<int>& R) {
    int N = 0;
    for (int Y = R[1]; Y < R[3]; ++Y)
        for (int X = R[0]; X < R[2]; ++X) N += qGray(I.Pixel(X, Y)) < 100;
    return N;
}

// A block holding another block turned by a quarter, whose drawing holds a dimension, opened in the
// system blocks' edit dialog: the editor's window shows the dimension line and its text where the turned
// block puts them, and nothing where they would lie unturned at the drawing's origin.
TEST(XvfbBlockEditor, ADimensionInATurnedBlockIsDrawnTurnedWithIt) {
    QTemporaryDir Dir;
    ASSERT_TRUE(MakeSamples(Dir));
    const TXvfbRun Run = RunEditor(Dir, Dir.filePath(QStringLiteral("unused.sbl")), {}, QStringLiteral("dimension"));
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Run.Shot));
    Img.SaveIfAsked();
    const QList<int> Line = OutputNumbers(Run.Output, "DIMLINE"), Text = OutputNumbers(Run.Output, "TEXT"),
                     FlatLine = OutputNumbers(Run.Output, "FLATLINE"), FlatText = OutputNumbers(Run.Output, "FLATTEXT"),
                     Window = OutputNumbers(Run.Output, "WINDOW");
    for (const QList<int>* L : {&Line, &Text, &FlatLine, &FlatText, &Window}) ASSERT_EQ(L->size(), 4) << Run.Output.toStdString();
    const QRect Wnd(QPoint(Window[0], Window[1]), QPoint(Window[2] - 1, Window[3] - 1));
    // Both places lie in the window, the turned line runs down the screen and the flat one across it.
    for (const QList<int>* L : {&Line, &Text, &FlatLine, &FlatText})
        ASSERT_TRUE(Wnd.contains(QPoint((*L)[0], (*L)[1])) && Wnd.contains(QPoint((*L)[2], (*L)[3]))) << Run.Output.toStdString();
    ASSERT_EQ(Line[0], Line[2]);
    ASSERT_GT(Line[3] - Line[1], 40);
    ASSERT_EQ(FlatLine[1], FlatLine[3]);
    EXPECT_GE(DarkAlong(Img, Line), 0.9) << Run.Output.toStdString();
    EXPECT_GT(DarkIn(Img, Text), 10) << Run.Output.toStdString();
    EXPECT_LE(DarkAlong(Img, FlatLine), 0.2) << Run.Output.toStdString();
    EXPECT_LT(DarkIn(Img, FlatText), 3) << Run.Output.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace

// The object tables of the block editor in the catalogue's edit dialog, reached by real input: a
// connection point placed with its tool, everything chosen by a rubber band, then in each table (texts,
// graphics, reference points, chosen by a click on its tab) a click on the first cell, Ctrl+F and Ctrl+H
// each open their form ("F_Search", "F_SearchReplace"), which Escape closes.
TEST(XvfbBlockEditor, EachObjectTableOpensFindAndReplaceOnItsShortcuts) {
    QTemporaryDir Dir;
    ASSERT_TRUE(MakeSamples(Dir));
    QByteArray Steps;
    const TXvfbRun Run = RunEditor(
        Dir, Dir.filePath(QStringLiteral("unused.sbl")),
        [&](const TXvfbSession& S) {
            auto Key = [&](const char* K) { return S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(K)}); };
            Steps += Click(S, OutputNumbers(*S.Output, "CONN")) && Click(S, OutputNumbers(*S.Output, "POINT")) ? "point " : "no point ";
            Steps += S.WaitFor("ROWS 3 1", 20000) ? "listed " : "not listed ";
            Steps += Click(S, OutputNumbers(*S.Output, "SELECT")) ? "select " : "no select ";
            Steps += Drag(S, OutputNumbers(*S.Output, "BANDFROM"), OutputNumbers(*S.Output, "BANDTO")) ? "band " : "no band ";
            for (const char* Tab : {"1", "2", "3"}) {
                Steps += QByteArray(Tab) + (Click(S, OutputNumbers(*S.Output, QByteArray("TAB") + Tab)) ? ":tab " : ":no tab ");
                Steps += S.WaitFor(QByteArray("ROWS ") + Tab + ' ', 20000) ? "shown " : "not shown ";
                Steps += Click(S, OutputNumbers(*S.Output, "CELL")) ? "cell " : "no cell ";
                for (const auto& [Shortcut, Form] : {std::pair{"ctrl+f", "F_Search"}, std::pair{"ctrl+h", "F_SearchReplace"}}) {
                    const bool Shown = Key(Shortcut) && S.WaitFor(QByteArray("SHOWN ") + Form + '\n', 10000);
                    Steps += QByteArray(Form) + (Shown ? " " : " missing ");
                    if (Shown) Steps += Key("Escape") && S.WaitFor(QByteArray("GONE ") + Form + '\n', 20000) ? "closed " : "open ";
                }
            }
        },
        QStringLiteral("tables"));
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_EQ(Steps.toStdString(), "point listed select band "
                     "1:tab shown cell F_Search closed F_SearchReplace closed "
                     "2:tab shown cell F_Search closed F_SearchReplace closed "
                     "3:tab shown cell F_Search closed F_SearchReplace closed ")
        << Run.Output.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}
