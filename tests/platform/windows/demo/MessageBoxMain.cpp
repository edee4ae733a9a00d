// The application's message box on a real display, for the Xvfb test of its text: each line "box <text>"
// on standard input shows a box (OK only, no icon) with that text. Once the box is up it prints
// "CLIENT left top right bottom" (its client area on the screen) and "INK pixels rows": the dark pixels
// and the pixel rows with any of them that the text has when drawn whole, in the box's font and width,
// into a bitmap. When the box is closed (by the test's key press) it prints "CLOSED"; "quit" ends it.
#include "DemoRun.h"

#include "platform/forms/Forms.h"
#include "platform/windows/Display.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

void Say(const QByteArray& Line) {
    std::printf("%s\n", Line.constData());
    std::fflush(stdout);
}

// The text drawn whole as the box lays it out: its font, 360 pixels wide, black on white.
QPair<int, int> ReferenceInk(const QString& Text) {
    TBitmap B;
    B.SetSize(400, 400);
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect(0, 0, 400, 400));
    C->Font()->SetName(QStringLiteral("Tahoma"));
    C->Font()->SetSize(8);
    C->Font()->SetColor(clBlack);
    C->TextHeight(QStringLiteral("W"));  // the canvas selects its font
    HDC Dc = C->Handle();
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, RGB(0, 0, 0));
    TRect R(0, 0, 360, 400);
    DrawText(Dc, Text, &R, DT_WORDBREAK | DT_NOPREFIX);
    int Ink = 0, Rows = 0;
    for (int Y = 0; Y < 400; ++Y) {
        bool Any = false;
        for (int X = 0; X < 400; ++X) {
            const TColor P = C->Pixels(X, Y);
            if (GetRValue(P) + GetGValue(P) + GetBValue(P) < 300) {
                ++Ink;
                Any = true;
            }
        }
        Rows += Any;
    }
    return {Ink, Rows};
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformForms();
    SetModalHook([](const TModalEvent& E) {
        if (E.Kind != TModalKind::MessageBox || E.Phase != TModalPhase::Opened) return;
        const HWND Box = E.Window;
        const QString Text = E.Text;
        // Reported once the box has painted.
        QTimer::singleShot(0, [Box, Text] {
            UpdateWindow(Box);
            TRect R;
            GetClientRect(Box, &R);
            POINT A{R.Left, R.Top}, Z{R.Right, R.Bottom};
            ClientToScreen(Box, &A);
            ClientToScreen(Box, &Z);
            Say("CLIENT " + QByteArray::number(A.X) + ' ' + QByteArray::number(A.Y) + ' ' + QByteArray::number(Z.X) + ' ' +
                QByteArray::number(Z.Y));
            const QPair<int, int> Ink = ReferenceInk(Text);
            Say("INK " + QByteArray::number(Ink.first) + ' ' + QByteArray::number(Ink.second));
        });
    });
    QTimer::singleShot(200, [] { Say("READY"); });
    return RunDemoCommands([](const std::string& Command) {
        if (Command.rfind("box ", 0) != 0) return false;
        const QString Text = QString::fromStdString(Command.substr(4));
        // Shown after this handler returns, so that the next command is read meanwhile.
        QTimer::singleShot(0, [Text] {
            ShowMessageBox(Text, QStringLiteral("Informacja"), MB_OK);
            Say("CLOSED");
        });
        return true;
    });
}
