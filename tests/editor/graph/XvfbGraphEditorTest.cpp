// The editor window under Xvfb: the toolbar of the toolbar framework built from the editor's actions, the
// drawing frame with its rulers and the object tables stand together; the toolbar's buttons choose the
// tools with real clicks, a click in the drawing selects an object and a Shift click adds a text, and the
// tables list both. ARD_XVFB_SCREENSHOT=<dir/name.png> keeps <dir/name>-editor.png (the window) and
// <dir/name>-tables.png (the object tables).
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <QFileInfo>
#include <QProcess>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include "TestPaths.h"


namespace {

QRect BoxOf(const QList<int>& B) { return B.size() == 4 ? QRect(QPoint(B[0], B[1]), QPoint(B[2] - 1, B[3] - 1)) : QRect(); }

void Keep(const TXwdImage& Img, const QRect& Box, const char* What) {
    const QString Name = QString::fromLocal8Bit(qgetenv("ARD_XVFB_SCREENSHOT"));
    if (Name.isEmpty() || Box.isEmpty()) return;
    const QRect R = Box.intersected(Img.Rect());
    QImage Png(R.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < R.height(); ++Y)
        for (int X = 0; X < R.width(); ++X) Png.setPixel(X, Y, Img.Pixel(R.left() + X, R.top() + Y) | 0xFF000000u);
    const QFileInfo Info(Name);
    Png.save(Info.path() + QLatin1Char('/') + Info.completeBaseName() + QLatin1Char('-') + QLatin1String(What) +
             QStringLiteral(".png"));
}

// The pixels of Area darker than a caption's grey.
int DarkIn(const TXwdImage& Img, const QRect& Area) {
    int Dark = 0;
    const QRect A = Area.intersected(Img.Rect());
    for (int Y = A.top(); Y <= A.bottom(); ++Y)
        for (int X = A.left(); X <= A.right(); ++X) Dark += qGray(Img.Pixel(X, Y)) < 60;
    return Dark;
}

// The numbers after "BUTTON Name".
QList<int> ButtonAt(const QByteArray& Output, const char* Name) {
    for (const QByteArray& Line : Output.split('\n'))
        if (Line.startsWith(QByteArray("BUTTON ") + Name + ' ')) {
            const QList<QByteArray> W = Line.trimmed().split(' ');
            if (W.size() == 4) return {W[2].toInt(), W[3].toInt()};
        }
    return {};
}

TEST(XvfbGraphEditor, ToolbarWindowRulersAndTablesWorkTogether) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    bool Line = false, Select = false, Picked = false, Added = false, Menu = false, Zoomed = false;
    TXwdImage Shown;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::GraphEditorDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            const auto Click = [&](const QList<int>& P, bool Shift = false) {
                if (P.size() != 2) return false;
                bool Ok = S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                             QString::number(P[0]), QString::number(P[1])});
                if (Shift) Ok = Ok && S.Tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("shift")});
                Ok = Ok && S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
                if (Shift) Ok = S.Tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("shift")}) && Ok;
                return Ok;
            };
            const QByteArray& Out = *S.Output;
            Line = Click(ButtonAt(Out, "line")) && S.WaitFor("SELMODE 5", 5000);
            Select = Click(ButtonAt(Out, "select")) && S.WaitFor("SELMODE 112", 5000);
            Picked = Click(OutputNumbers(Out, "OBJECT")) && S.WaitFor("ROWS 0 1", 5000);
            Added = Click(OutputNumbers(Out, "TEXT"), true) && S.WaitFor("ROWS 1 1", 5000);
            // A right click over nothing brings up the window's popup menu; Escape closes it, and F7, the
            // zoom-in item's key, zooms the focused window.
            const QList<int> E = OutputNumbers(Out, "EMPTY");
            Menu = E.size() == 2 &&
                   S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                      QString::number(E[0]), QString::number(E[1])}) &&
                   S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")}) && S.WaitFor("MENU", 5000);
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
            const QList<int> Zoom = OutputNumbers(Out, "ZOOM");
            Zoomed = Zoom.size() == 1 && S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F7")}) &&
                     S.WaitFor("ZOOM ", 5000);
            // The demo answers before the display shows what it painted (on a loaded machine, seconds
            // before): the shot once the toolbar's captions, the zoomed drawing and the tables' rows show,
            // the last one when they never do.
            const QRect Window = BoxOf(OutputNumbers(Out, "WINDOW")), Tables = BoxOf(OutputNumbers(Out, "TABLES")),
                        Bar = BoxOf(OutputNumbers(Out, "BAR"));
            Shown = SettledShot(S, [&](const TXwdImage& I) {
                return DarkIn(I, Bar) > 300 && DarkIn(I, Window) > 300 && DarkIn(I, Tables) > 200;
            });
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const std::string Out = Run.Output.toStdString();
    EXPECT_TRUE(Line) << Out;
    EXPECT_TRUE(Select) << Out;
    EXPECT_TRUE(Picked) << Out;
    EXPECT_TRUE(Added) << Out;
    EXPECT_TRUE(Menu) << Out;
    EXPECT_TRUE(Zoomed) << Out;

    // Both rulers, the whole toolbar of 33 buttons.
    EXPECT_EQ(OutputNumbers(Run.Output, "RULERS"), (QList<int>{1, 1})) << Out;
    EXPECT_EQ(OutputNumbers(Run.Output, "TOOLBAR"), QList<int>{33}) << Out;
    const TXwdImage& Img = Shown;
    ASSERT_GT(Img.Width, 0) << Out;
    const QRect Form = BoxOf(OutputNumbers(Run.Output, "BOUNDS"));
    const QRect Window = BoxOf(OutputNumbers(Run.Output, "WINDOW"));
    const QRect Tables = BoxOf(OutputNumbers(Run.Output, "TABLES"));
    const QRect Bar = BoxOf(OutputNumbers(Run.Output, "BAR"));
    ASSERT_FALSE(Form.isEmpty() || Window.isEmpty() || Tables.isEmpty() || Bar.isEmpty()) << Out;
    // Inside the form, the window below the toolbar, the tables below the window.
    EXPECT_TRUE(Form.contains(Window) && Form.contains(Tables)) << Out;
    EXPECT_GT(Window.top(), Bar.bottom());
    EXPECT_GE(Tables.top(), Window.bottom());
    // Captions on the toolbar's buttons, the drawing's lines in the window, the rows' texts in the tables.
    EXPECT_GT(DarkIn(Img, Bar), 300);
    EXPECT_GT(DarkIn(Img, Window), 300);
    EXPECT_GT(DarkIn(Img, Tables), 200);
    Keep(Img, Form, "editor");
    Keep(Img, Tables, "tables");
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace

namespace {

QRect LastBox(const QByteArray& Output, const QByteArray& Word) {
    return BoxOf(OutputNumbers(Output.mid(Output.lastIndexOf("\n" + Word + ' ') + 1), Word));
}

// A text edited in the editor that a double click on it in the drawing opens: the texts table shows the
// new text at once and after its tab is loaded again.
TEST(XvfbGraphEditor, TextEditedByDoubleClickShowsInTheTextsTable) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    bool Opened = false, Edited = false;
    int Before = -1, After = -1, Reloaded = -1;
    QRect Cell, Dialog;
    TXwdImage Editor;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::GraphEditorDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            const auto X = [&](const QStringList& Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
            const auto ClickAt = [&](const QList<int>& P) {
                return P.size() == 2 && X({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(P[0]),
                                           QString::number(P[1]), QStringLiteral("click"), QStringLiteral("1")});
            };
            // The dark pixels of the text's cell once the screen shows as many as Shows asks and has settled
            // (the display shows a paint some time after the demo's answer, on a loaded machine seconds
            // after); as many as the last shot shows when it never does.
            const auto CellInk = [&](const std::function<bool(int)>& Shows) {
                const auto Ink = [&](const TXwdImage& I) { return DarkIn(I, Cell.adjusted(2, 2, -2, -2)); };
                const TXwdImage Img = SettledShot(S, [&](const TXwdImage& I) { return Shows(Ink(I)); });
                return Img.Width ? Ink(Img) : -1;
            };
            if (!ClickAt(ButtonAt(*S.Output, "select"))) return;
            if (!S.Output->contains("SELMODE 112") && !S.WaitFor("SELMODE 112", 5000)) return;
            const QList<int> Text = OutputNumbers(*S.Output, "TEXT");
            // The text picked: its row in the table.
            if (!ClickAt(Text) || !S.WaitFor("CELL ", 5000)) return;
            Cell = LastBox(*S.Output, "CELL");
            Before = CellInk([](int Ink) { return Ink > 60; });
            TXwdImage Under;
            S.Image(Under);
            Opened = X({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                        QStringLiteral("80"), QStringLiteral("1")}) &&
                     S.WaitFor("OK ", 10000);
            if (!Opened) return;
            // The editor as it came onto the screen over the drawing window.
            Dialog = LastBox(*S.Output, "DIALOG");
            Editor = SettledShot(S, [&](const TXwdImage& Now) {
                return DifferingPixels(Under, Now, Dialog) > Dialog.width() * Dialog.height() / 4;
            }, 10000 * XvfbWaitScale());
            const QList<int> Ok = OutputNumbers(S.Output->mid(S.Output->lastIndexOf("\nOK ") + 1), "OK");
            Edited = X({QStringLiteral("key"), QStringLiteral("ctrl+a")}) && X({QStringLiteral("type"), QStringLiteral("Nowy")}) &&
                     ClickAt(Ok) && S.WaitFor("OBJTEXT Nowy", 10000);
            After = CellInk([&](int Ink) { return Ink > 5 && Ink * 2 < Before; });
            S.Demo->write("TEXTSTAB\n");
            S.WaitFor("EDITOR", 2000);
            Reloaded = CellInk([&](int Ink) { return Ink > 5 && Ink * 2 < Before; });
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const std::string Out = Run.Output.toStdString();
    ASSERT_TRUE(Opened) << Out;
    // Painted, not black: its buttons' face, its text.
    const TPaintCount P = CountPaint(Editor, Dialog, ScreenRgb(clBtnFace));
    EXPECT_LT(P.Black * 10, P.All) << P;
    EXPECT_GT(P.Background * 10, P.All) << P;
    EXPECT_GT(P.Dark, 50) << P;
    ASSERT_TRUE(Edited) << Out;
    // "Nowy" has far less ink than "Grzejnik C22 600×1200".
    EXPECT_GT(Before, 60) << Out;
    EXPECT_GT(After, 5) << Out;
    EXPECT_LT(After * 2, Before) << Out;
    EXPECT_LT(Reloaded * 2, Before) << Out;
    // The drawing's text stays the new one, whatever the table's editor held.
    const QByteArray& O = Run.Output;
    EXPECT_TRUE(O.mid(O.lastIndexOf("\nOBJTEXT ")).startsWith("\nOBJTEXT Nowy\n")) << Out;
    EXPECT_TRUE(O.mid(O.lastIndexOf("\nTEXTS ")).startsWith("\nTEXTS Nowy\n")) << Out;
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace

namespace {

const QStringList EditorScreen{QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                               QStringLiteral("-dpi"), QStringLiteral("96")};

// The rectangle of the named control of the modal form named Form, as the demo reported it the last time
// that form came up.
QRect ControlOf(const QByteArray& Output, const QByteArray& Form, const QByteArray& Name) {
    const QByteArray Shown = Output.mid(Output.lastIndexOf("\nFORM " + Form + '\n'));
    const QByteArray Block = Shown.left(Shown.indexOf("\nFORM ", 1) < 0 ? Shown.size() : Shown.indexOf("\nFORM ", 1));
    const qsizetype At = Block.indexOf("\nCTRL " + Name + ' ');
    if (At < 0) return {};
    const QList<QByteArray> W = Block.mid(At + 1, Block.indexOf('\n', At + 1) - At - 1).trimmed().split(' ');
    QList<int> N;
    for (qsizetype I = 2; I < W.size(); ++I) N.push_back(W[I].toInt());
    return BoxOf(N);
}

QRect OwnOf(const QByteArray& Output, const QByteArray& Form) {
    const QByteArray Shown = Output.mid(Output.lastIndexOf("\nFORM " + Form + '\n'));
    return BoxOf(OutputNumbers(Shown.mid(Shown.indexOf("\nOWN ") + 1), "OWN"));
}

// The number of the last line that starts with Words ("ZOOM 87", "OWNZOOM F_PicMan 120"), -1 when none.
int LastNumber(const QByteArray& Output, const QByteArray& Words) {
    const qsizetype At = Output.lastIndexOf("\n" + Words + ' ');
    if (At < 0) return -1;
    const qsizetype End = Output.indexOf('\n', At + 1);
    return Output.mid(At + Words.size() + 2, End < 0 ? -1 : End - At - Words.size() - 2).trimmed().toInt();
}

// Whether the glyph the demo reported for the view button Name of Form shows inside that button on the
// screen: at some place in it, every pixel of the glyph but its transparent colour (the lower left
// one's) is on the screen as it is in the glyph. A caption instead, or a greyed (disabled) glyph, fails.
bool GlyphShown(const TXwdImage& Img, const QByteArray& Output, const QByteArray& Form, const QByteArray& Name) {
    const QRect Button = ControlOf(Output, Form, Name);
    const QByteArray Shown = Output.mid(Output.lastIndexOf("\nFORM " + Form + '\n'));
    const qsizetype At = Shown.indexOf("\nGLYPH " + Name + ' ');
    if (Button.isEmpty() || At < 0) return false;
    const QList<QByteArray> W = Shown.mid(At + 1, Shown.indexOf('\n', At + 1) - At - 1).trimmed().split(' ');
    if (W.size() != 5) return false;
    const int GW = W[2].toInt(), GH = W[3].toInt();
    const QByteArray& Hex = W[4];
    if (GW <= 0 || GH <= 0 || Hex.size() != GW * GH * 6) return false;
    const auto Glyph = [&](int X, int Y) { return QRgb(Hex.mid((Y * GW + X) * 6, 6).toUInt(nullptr, 16)); };
    const QRgb Clear = Glyph(0, GH - 1);
    int Opaque = 0;
    for (int Y = 0; Y < GH; ++Y)
        for (int X = 0; X < GW; ++X) Opaque += Glyph(X, Y) != Clear;
    if (Opaque < 10) return false;
    for (int OY = Button.top(); OY + GH - 1 <= Button.bottom(); ++OY)
        for (int OX = Button.left(); OX + GW - 1 <= Button.right(); ++OX) {
            bool Same = true;
            for (int Y = 0; Y < GH && Same; ++Y)
                for (int X = 0; X < GW && Same; ++X)
                    Same = Glyph(X, Y) == Clear || Img.Pixel(OX + X, OY + Y) == Glyph(X, Y);
            if (Same) return true;
        }
    return false;
}

// Red pixels of Area (the picture's red, ANDed with the window's light grey).
int RedIn(const TXwdImage& Img, const QRect& Area) {
    int N = 0;
    const QRect A = Area.intersected(Img.Rect());
    for (int Y = A.top(); Y <= A.bottom(); ++Y)
        for (int X = A.left(); X <= A.right(); ++X) {
            const QRgb P = Img.Pixel(X, Y);
            N += qRed(P) > 200 && qGreen(P) < 60 && qBlue(P) < 60;
        }
    return N;
}

const char* const ViewButtons[] = {"M_ZoomIn", "M_ZoomOut", "M_ZoomExt", "M_ZoomWindow", "M_ZoomDynamic", "M_Pan", "M_Repaint"};

// The part of the editor's drawing window left of a dialog over it (empty when the dialog covers it).
QRect BesideDialog(const QRect& Window, const QRect& Dialog) {
    return QRect(QPoint(Window.left() + 2, Window.top() + 2), QPoint(std::min(Window.right(), Dialog.left() - 1) - 2, Window.bottom() - 2));
}

// The picture's properties opened by a double click on the picture in the editor, over the drawing
// frame. "Otwórz" clicked at its centre opens the file dialog ("Skaluj rysunek ..." once lay over it and
// took the click); both buttons show their captions apart. The seven view buttons show their glyphs, and
// a click on zoom-out zooms the dialog's own picture (its pixels and readout) while the frame behind
// keeps its zoom and pixels: with the focus in the picture, in the scaling dialog opened by "Skaluj
// rysunek ...", and back in the properties with the focus on that button.
TEST(XvfbGraphEditor, PictureDialogsOpenedByDoubleClickZoomTheirOwnPictureAndReachOtworz) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QByteArray Steps;
    QRect Open, Scale, Dialog, Window;
    TXwdImage Props, PropsZoomed, Scaling, ScalingZoomed, Back, BackZoomed;
    int FrameZoom = -1, FrameZoomAfter = -2, PropsZoom = -1, PropsZoomAfter = -1, ScalingZoom = -1, ScalingZoomAfter = -1,
        BackZoom = -1, BackZoomAfter = -1;
    bool FileDialog = false;
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::GraphEditorDemo), EditorScreen, {}, [&](const TXvfbSession& S) {
        const QByteArray& Out = *S.Output;
        const auto Centre = [](const QRect& R) { return R.center(); };
        // The screen once the picture dialog Form shows its picture (red in its own window).
        const auto Painted = [&](const QByteArray& Form) {
            const QRect Own = OwnOf(Out, Form);
            return SettledShot(S, [&](const TXwdImage& I) { return RedIn(I, Own) > 50; }, 10000 * XvfbWaitScale());
        };
        // What the demo printed so far (the pipe read into the process's buffer first).
        const auto Drain = [&] {
            S.Demo->waitForReadyRead(10);
            *S.Output += S.Demo->readAllStandardOutput();
        };
        // Zoom-out of Form clicked (the dialogs open at their largest zoom): the screen once its own window
        // changed and settled, and its zoom readout once it changed.
        const auto ZoomOut = [&](const QByteArray& Form, const TXwdImage& Before, int& ZoomBefore, int& ZoomAfter) {
            const QRect Own = OwnOf(Out, Form);
            Drain();
            ZoomBefore = LastNumber(Out, "OWNZOOM " + Form);
            ClickAt(S, Centre(ControlOf(Out, Form, "M_ZoomOut")));
            const TXwdImage After = SettledShot(
                S, [&](const TXwdImage& I) { return DifferingPixels(Before, I, Own) > Own.width() * 4; }, 10000 * XvfbWaitScale());
            PollUntil([&] { Drain(); return LastNumber(Out, "OWNZOOM " + Form) != ZoomBefore; }, 5000 * XvfbWaitScale());
            ZoomAfter = LastNumber(Out, "OWNZOOM " + Form);
            return After;
        };
        if (!ClickAt(S, QPoint(ButtonAt(Out, "select").value(0), ButtonAt(Out, "select").value(1))) ||
            !(Out.contains("SELMODE 112") || S.WaitFor("SELMODE 112", 5000)))
            return;
        Window = BoxOf(OutputNumbers(Out, "WINDOW"));
        FrameZoom = LastNumber(Out, "ZOOM");
        const QList<int> P = OutputNumbers(Out, "PICTURE");
        if (P.size() != 2 || !XdoTool(S, {QStringLiteral("mousemove"), QString::number(P[0]), QString::number(P[1]), QStringLiteral("click"),
                                          QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
                                          QStringLiteral("1")}) ||
            !S.WaitFor("SHOWN F_PictureProp", 10000))
            return;
        Steps += "props";
        Dialog = LastBox(Out, "DIALOG");
        Props = Painted("F_PictureProp");
        PropsZoomed = ZoomOut("F_PictureProp", Props, PropsZoom, PropsZoomAfter);
        FrameZoomAfter = LastNumber(Out, "ZOOM");
        // "Otwórz": the file dialog ("Otwórz rysunek"), closed again with Escape.
        Open = ControlOf(Out, "F_PictureProp", "Btn_Open");
        Scale = ControlOf(Out, "F_PictureProp", "Btn_CropRotate");
        const QString Files = QStringLiteral("Otw.*rz rysunek");
        FileDialog = ClickAt(S, Centre(Open)) && WaitWindow(S, Files, 10000 * XvfbWaitScale()) != 0;
        if (FileDialog) {
            Steps += " files";
            FocusDialog(S, Files);
            PressKeys(S, {QStringLiteral("Escape")});
            Steps += WaitGone(S, Files) ? " gone" : " not gone";
        }
        // "Skaluj rysunek ...": the scaling dialog, its own zoom-out, then its "Anuluj".
        if (!ClickAt(S, Centre(Scale)) || !S.WaitFor("SHOWN F_PicMan", 10000)) return;
        Steps += " scaling";
        Scaling = Painted("F_PicMan");
        ScalingZoomed = ZoomOut("F_PicMan", Scaling, ScalingZoom, ScalingZoomAfter);
        if (!ClickAt(S, Centre(ControlOf(Out, "F_PicMan", "Btn_Cancel"))) || !S.WaitFor("SHOWN F_PictureProp", 10000)) return;
        Steps += " back";
        // Zoom-out again, the focus now on "Skaluj rysunek ..." rather than in the picture.
        Back = Painted("F_PictureProp");
        BackZoomed = ZoomOut("F_PictureProp", Back, BackZoom, BackZoomAfter);
        if (ClickAt(S, Centre(ControlOf(Out, "F_PictureProp", "Btn_Cancel"))) && WaitGone(S, QStringLiteral("ciwo.*ci rysunku")))
            Steps += " closed";
        Drain();
        FrameZoomAfter = LastNumber(Out, "ZOOM");
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const std::string Out = Run.Output.toStdString();
    // "Otwórz" took the click; "Skaluj rysunek ..." stands apart from it, its caption painted.
    EXPECT_TRUE(FileDialog);
    EXPECT_FALSE(Open.intersects(Scale));
    for (const QRect& B : {Open, Scale}) EXPECT_GT(DarkIn(Props, B.adjusted(3, 3, -3, -3)), 20);
    // Each view button of both dialogs shows its glyph, and zoom-out zoomed the dialog's own picture.
    for (const auto& [Form, Shot] : {std::pair<QByteArray, const TXwdImage*>{"F_PictureProp", &Props}, {"F_PicMan", &Scaling}}) {
        SCOPED_TRACE(Form.toStdString());
        for (const char* B : ViewButtons) EXPECT_TRUE(GlyphShown(*Shot, Run.Output, Form, B)) << B;
    }
    const QRect PropsOwn = OwnOf(Run.Output, "F_PictureProp"), ScalingOwn = OwnOf(Run.Output, "F_PicMan");
    EXPECT_GT(DifferingPixels(Props, PropsZoomed, PropsOwn), PropsOwn.width() * 4);
    EXPECT_LT(PropsZoomAfter, PropsZoom);
    EXPECT_GT(DifferingPixels(Scaling, ScalingZoomed, ScalingOwn), ScalingOwn.width() * 4);
    EXPECT_LT(ScalingZoomAfter, ScalingZoom);
    EXPECT_GT(DifferingPixels(Back, BackZoomed, PropsOwn), PropsOwn.width() * 4);
    EXPECT_LT(BackZoomAfter, BackZoom);
    // The editor's frame behind kept its zoom and, beside the dialogs, its pixels.
    EXPECT_EQ(FrameZoomAfter, FrameZoom);
    const QRect Beside = BesideDialog(Window, Dialog);
    if (Beside.width() > 20) {
        EXPECT_EQ(DifferingPixels(Props, PropsZoomed, Beside), 0);
        EXPECT_EQ(DifferingPixels(Back, BackZoomed, Beside), 0);
        const TPaintCount P = CountPaint(Props, Beside, ScreenRgb(clWhite));
        EXPECT_TRUE(P.Background * 2 > P.All && P.Black == 0) << P;  // the drawing's white shows there
    }
    EXPECT_EQ(Steps.toStdString(), "props files gone scaling back closed") << Out << Run.Errors.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// A zoom typed into "Właściwości rysowania" is taken although it equals what the window's configuration
// stored before the window was zoomed elsewhere: the window zoomed out with F8 (below 100 %), the
// dialog opened with the frame's button, 100 typed and OK clicked, the window shows 100 %.
TEST(XvfbGraphEditor, AZoomTypedInTheDrawingPropertiesReachesAWindowZoomedElsewhere) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QByteArray Steps;
    int Zoomed = -1, Shown = -1;
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::GraphEditorDemo), EditorScreen, {}, [&](const TXvfbSession& S) {
        const QByteArray& Out = *S.Output;
        // A click over nothing gives the window the focus; F8 zooms out a step (again while not below 100 %).
        const QList<int> E = OutputNumbers(Out, "EMPTY");
        if (E.size() != 2 || !ClickAt(S, QPoint(E[0], E[1]))) return;
        for (int I = 0; I < 4 && (I == 0 || Zoomed >= 100); ++I) {
            const int Before = LastNumber(Out, "ZOOM");
            PressKeys(S, {QStringLiteral("F8")});
            PollUntil([&] { S.WaitFor("ZOOM ", 200); return LastNumber(Out, "ZOOM") != Before; }, 5000 * XvfbWaitScale());
            Zoomed = LastNumber(Out, "ZOOM");
        }
        Steps += "zoomed";
        const QList<int> Props = OutputNumbers(Out, "PROPS");
        if (Props.size() != 2 || !ClickAt(S, QPoint(Props[0], Props[1])) || !S.WaitFor("SHOWN F_DrawProperties", 10000)) return;
        Steps += " dialog";
        // The zoom's edit clicked, its text selected from the end to the start, 100 typed over it, then OK.
        const QRect Edit = ControlOf(Out, "F_DrawProperties", "ED_Scale");
        if (Edit.isEmpty() || !ClickAt(S, Edit.center()) || !PressKeys(S, {QStringLiteral("End"), QStringLiteral("shift+Home")}) ||
            !TypeText(S, QStringLiteral("100")))
            return;
        Steps += " typed";
        if (!ClickAt(S, ControlOf(Out, "F_DrawProperties", "Btn_Ok").center()) || !WaitGone(S, QStringLiteral("ciwo.*ci rysowania")))
            return;
        Steps += " ok";
        PollUntil([&] { S.WaitFor("ZOOM ", 200); return LastNumber(Out, "ZOOM") == 100; }, 5000 * XvfbWaitScale());
        Shown = LastNumber(Out, "ZOOM");
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const std::string Out = Run.Output.toStdString();
    ASSERT_EQ(Steps.toStdString(), "zoomed dialog typed ok") << Out;
    EXPECT_GT(Zoomed, 0) << Out;
    EXPECT_LT(Zoomed, 100) << Out;
    EXPECT_EQ(Shown, 100) << Out;
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// The export's "Zachowaj w pliku DXF lub DWG", opened by its toolbar button, speaks Polish: its captions,
// each file type's description once (not followed by its pattern again), the list's dates in Polish
// formats; its file-name field has the keyboard as it opens, so a name typed at once lands there, and
// Escape closes it. ARD_XVFB_SCREENSHOT=<dir/name.png> keeps <dir/name>-filedialog.png.
TEST(XvfbGraphEditor, TheExportsFileDialogSpeaksPolishAndTakesTheTypedName) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QByteArray Steps;
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::GraphEditorDemo), EditorScreen, {}, [&](const TXvfbSession& S) {
        const QByteArray& Out = *S.Output;
        const QList<int> Dxf = ButtonAt(Out, "dxf");
        if (Dxf.size() != 2 || !ClickAt(S, QPoint(Dxf[0], Dxf[1])) || !S.WaitFor("QTBOX ", 10000)) return;
        Steps += "dialog";
        // Typed straight away: the keys go where the focus is once the dialog is active.
        if (!Out.contains("QTFOCUS ") && !S.WaitFor("QTFOCUS ", 10000)) return;
        Steps += " focused";
        if (!Out.contains("QTDATE ")) S.WaitFor("QTDATE ", 10000);
        const QRect Box = BoxOf(OutputNumbers(Out, "QTBOX"));
        const TXwdImage Shown = SettledShot(S, [](const TXwdImage&) { return true; }, 10000 * XvfbWaitScale());
        Keep(Shown, Box, "filedialog");
        if (!TypeText(S, QStringLiteral("rysunek"))) return;
        Steps += S.WaitFor("QTNAME rysunek\n", 10000) ? " typed" : " not typed";
        PressKeys(S, {QStringLiteral("Escape")});
        Steps += WaitGone(S, QStringLiteral("Zachowaj w pliku DXF lub DWG")) ? " closed" : " not closed";
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const QByteArray& Out = Run.Output;
    const std::string Text = Out.toStdString();
    EXPECT_EQ(Steps.toStdString(), "dialog focused typed closed") << Text;
    EXPECT_TRUE(Out.contains("QTDIALOG Zachowaj w pliku DXF lub DWG\n")) << Text;
    for (const char* Line : {"QTLABEL Szukaj w:", "QTLABEL Nazwa &pliku:", "QTLABEL Pliki rodzaju:", "QTBUTTON &Zachowaj",
                             "QTBUTTON Anuluj", "QTDATE przyklad.dxf 05.03.2026 14:07", "QTFOCUS fileNameEdit"})
        EXPECT_TRUE(Out.contains(QByteArray(Line) + '\n')) << Line << "\n" << Text;
    QStringList Filters;
    for (const QByteArray& L : Out.split('\n'))
        if (L.startsWith("QTFILTER ")) Filters << QString::fromUtf8(L.mid(9));
    EXPECT_EQ(Filters, (QStringList{QStringLiteral("Wszystkie pliki (*.*)"), QStringLiteral("Pliki DXF (*.dxf)"),
                                    QStringLiteral("Pliki DWG (*.dwg)")}));
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// The keys of the picture dialogs as the user meets them: in the scaling dialog opened from the
// picture's properties Escape closes it (its drawing window, which has the keyboard, takes every key);
// back in the properties Enter means OK there, and does not press "Skaluj rysunek ..." again, which the
// click before had focused.
TEST(XvfbGraphEditor, EscapeClosesTheScalingDialogAndEnterThenClosesThePictureProperties) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QByteArray Steps;
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::GraphEditorDemo), EditorScreen, {}, [&](const TXvfbSession& S) {
        const QByteArray& Out = *S.Output;
        if (!ClickAt(S, QPoint(ButtonAt(Out, "select").value(0), ButtonAt(Out, "select").value(1))) ||
            !(Out.contains("SELMODE 112") || S.WaitFor("SELMODE 112", 5000)))
            return;
        const QList<int> P = OutputNumbers(Out, "PICTURE");
        if (P.size() != 2 || !XdoTool(S, {QStringLiteral("mousemove"), QString::number(P[0]), QString::number(P[1]), QStringLiteral("click"),
                                          QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
                                          QStringLiteral("1")}) ||
            !S.WaitFor("SHOWN F_PictureProp", 10000))
            return;
        Steps += "props";
        if (!ClickAt(S, ControlOf(Out, "F_PictureProp", "Btn_CropRotate").center()) || !S.WaitFor("SHOWN F_PicMan", 10000)) return;
        Steps += " scaling";
        PressKeys(S, {QStringLiteral("Escape")});
        if (!S.WaitFor("SHOWN F_PictureProp", 10000)) return;
        Steps += " escaped";
        const qsizetype Mark = Out.size();
        PressKeys(S, {QStringLiteral("Return")});
        // Had Enter pressed the button, the scaling dialog would have come up over the properties instead.
        Steps += WaitGone(S, QStringLiteral("ciwo.*ci rysunku")) ? " ok" : " not ok";
        if (Out.mid(Mark).contains("SHOWN F_PicMan")) Steps += " scaling again";
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_EQ(Steps.toStdString(), "props scaling escaped ok") << Run.Output.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace

namespace {

// The drawing's undo and redo by real input: an object selected by a click and deleted with Delete,
// the deletion undone by the toolbar's "Cofnij", then redone by the redo chord Ctrl+Alt+Backspace
// pressed in the drawing window (the window's menu carries the shortcut to it). The drawing's object
// count tells each step apart.
TEST(XvfbGraphEditor, CtrlAltBackspaceRedoesWhatTheUndoTookBack) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QByteArray Steps;
    int Before = -1, Deleted = -1, Undone = -1, Redone = -1;
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::GraphEditorDemo), EditorScreen, {}, [&](const TXvfbSession& S) {
        const QByteArray& Out = *S.Output;
        const auto CountBecomes = [&](const std::function<bool(int)>& Ok) {
            PollUntil([&] { S.WaitFor("COUNT ", 200); return Ok(LastNumber(Out, "COUNT")); }, 5000 * XvfbWaitScale());
            return LastNumber(Out, "COUNT");
        };
        Before = LastNumber(Out, "COUNT");
        const QList<int> Select = ButtonAt(Out, "select"), Undo = ButtonAt(Out, "undo"), Object = OutputNumbers(Out, "OBJECT");
        if (Before <= 0 || Select.size() != 2 || Undo.size() != 2 || Object.size() != 2) return;
        if (!ClickAt(S, QPoint(Select[0], Select[1])) || (!Out.contains("SELMODE 112") && !S.WaitFor("SELMODE 112", 5000))) return;
        Steps += "select";
        // The object picked by a click in the drawing (which takes the focus), then deleted.
        if (!ClickAt(S, QPoint(Object[0], Object[1])) || !PressKeys(S, {QStringLiteral("Delete")})) return;
        Deleted = CountBecomes([&](int N) { return N == Before - 1; });
        if (Deleted != Before - 1) return;
        Steps += " deleted";
        if (!ClickAt(S, QPoint(Undo[0], Undo[1]))) return;
        Undone = CountBecomes([&](int N) { return N == Before; });
        if (Undone != Before) return;
        Steps += " undone";
        if (!PressKeys(S, {QStringLiteral("ctrl+alt+BackSpace")})) return;
        Redone = CountBecomes([&](int N) { return N == Before - 1; });
        if (Redone == Before - 1) Steps += " redone";
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    const std::string Out = Run.Output.toStdString();
    EXPECT_EQ(Steps.toStdString(), "select deleted undone redone") << Out;
    EXPECT_EQ(Redone, Before - 1) << Out;
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

}  // namespace
