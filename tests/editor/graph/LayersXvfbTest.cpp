// The layer dialog as a real window, edited with real X input (xdotool): the name cell of "Okna" is
// clicked and "Drzwi" typed, its visibility cell gets "N", and "Wybierz" picks it. The drawing's layers
// change and the picked layer becomes the active one. ARD_XVFB_SCREENSHOT=<file.png> keeps the dialog.
#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

bool ClickAt(const TXvfbSession& S, const QList<int>& At) {
    return At.size() == 2 &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(At[0]),
                                              QString::number(At[1])}) &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

bool TypeText(const TXvfbSession& S, const QString& Text) {
    return S.Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), Text});
}

bool Key(const TXvfbSession& S, const QString& Name) {
    return S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), Name});
}

TEST(XvfbLayers, RenamesAndHidesALayerThenPicksIt) {
    QByteArray Steps;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_LAYERS_DEMO),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            const QList<int> Name = OutputNumbers(*S.Output, "NAME"), Visible = OutputNumbers(*S.Output, "VISIBLE"),
                             Select = OutputNumbers(*S.Output, "SELECT");
            Steps += ClickAt(S, Name) ? "name " : "no name ";
            Steps += TypeText(S, QStringLiteral("Drzwi")) ? "typed " : "not typed ";
            Steps += ClickAt(S, Visible) ? "visible " : "no visible ";
            Steps += TypeText(S, QStringLiteral("N")) ? "typed " : "not typed ";
            // Back on the row's name cell, which commits the visibility cell.
            Steps += ClickAt(S, Name) ? "row " : "no row ";
            TXwdImage Img;
            if (Img.Read(S.Shot())) Img.SaveIfAsked();
            Steps += ClickAt(S, Select) ? "select " : "no select ";
            Steps += S.WaitFor("DONE", 10000) ? "done" : "not done";
            (void)Key;
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    const QByteArray& Out = Run.Output;
    EXPECT_TRUE(Out.contains("LAYER Sciany 1 0\n")) << Steps.toStdString() << "\n" << Out.toStdString();
    EXPECT_TRUE(Out.contains("LAYER Drzwi 0 0\n")) << Steps.toStdString() << "\n" << Out.toStdString();
    EXPECT_TRUE(Out.contains("LAYER Opisy 1 0\n")) << Out.toStdString();
    EXPECT_FALSE(Out.contains("LAYER Okna")) << Out.toStdString();
    EXPECT_TRUE(Out.contains("ACTIVE Drzwi\n")) << Steps.toStdString() << "\n" << Out.toStdString();
}

// A message box painted inside Area: a caption bar of the active caption colour at least 150 pixels
// wide, with button face under it. Its rectangle, or an empty one.
QRect PaintedBox(const TXwdImage& Img, const QRect& Area) {
    int Count = 0;
    const QRect Caption = Img.Box(ScreenRgb(clActiveCaption), Area, &Count);
    if (Caption.width() < 150 || Caption.height() < 10) return {};
    const QRect Body(Caption.left() + 2, Caption.bottom() + 2, Caption.width() - 4, 30);
    int Face = 0;
    Img.Box(ScreenRgb(clBtnFace), Body, &Face);
    return Face * 2 > Body.width() * Body.height() ? Caption : QRect();
}

// The confirmation of a layer's removal ("Usuń") shows painted over the dialog, and "Nie" keeps the layer.
TEST(XvfbLayers, RemovalConfirmationIsPainted) {
    QByteArray Steps;
    QRect Box;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_LAYERS_DEMO),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            const QList<int> Name = OutputNumbers(*S.Output, "NAME"), Remove = OutputNumbers(*S.Output, "REMOVE"),
                             Select = OutputNumbers(*S.Output, "SELECT"), D = OutputNumbers(*S.Output, "DIALOG");
            if (D.size() != 4) return;
            // Below the dialog's own caption, which may be active too.
            const QRect Below(QPoint(D[0], D[1] + 30), QPoint(D[2] - 1, D[3] - 1));
            Steps += ClickAt(S, Name) ? "name " : "no name ";
            Steps += ClickAt(S, Remove) ? "remove " : "no remove ";
            QElapsedTimer T;
            T.start();
            TXwdImage Img;
            while (Box.isEmpty() && T.elapsed() < 10000)
                if (Img.Read(S.Shot())) Box = PaintedBox(Img, Below);
            Img.SaveIfAsked();
            // "Nie", right of the box's middle on its row of buttons.
            if (!Box.isEmpty()) Steps += ClickAt(S, {(Box.left() + Box.right()) / 2 + 40, Box.top() + 97}) ? "no " : "no click ";
            T.restart();
            bool Gone = false;
            while (!Gone && T.elapsed() < 10000) Gone = Img.Read(S.Shot()) && PaintedBox(Img, Below).isEmpty();
            Steps += Gone ? "closed " : "not closed ";
            Steps += ClickAt(S, Select) ? "select " : "no select ";
            const bool Done = S.WaitFor("DONE", 10000);
            Steps += Done ? "done" : "not done";
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_FALSE(Box.isEmpty()) << "no painted message box over the dialog; " << Steps.toStdString();
    EXPECT_TRUE(Run.Output.contains("LAYER Okna 1 0\n")) << Steps.toStdString() << "\n" << Run.Output.toStdString();
    EXPECT_TRUE(Run.Output.contains("DONE")) << Steps.toStdString();
}

}  // namespace
