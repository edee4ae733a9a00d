// The drawing window on a real display driven by X input: a line, a polyline and a rectangle drawn with
// the mouse, a rubber-band selection moved and the move undone, a wheel zoom. After each step the screen
// is compared with the one before and the drawing the demo stored is read back. ARD_DRAWWND_SHOT names a
// PNG file to keep the window after the drawing steps in (docs/drawing-editor.md shows it).
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/VectPicture.h"
#include "objects/ObjStream.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include "TestPaths.h"

namespace {

struct TStep {
    TXwdImage Img;
    QList<int> State;  // n, objects, selected, undo steps, scale x 1000
    std::unique_ptr<TVectPicture> Stored;
};

// A pixel a step must show, at a world point (one centimetre a pixel from the origin): white, ink (not
// white), ink at the point or within two pixels above or below it, or other than the step before showed.
struct TProbe {
    enum TWant { White, Ink, InkNear, Changed } Want;
    int Wx, Wy;
};

// What each step of the drawing test must show: 1 empty; 2 the line; 3 the polyline's second segment; 4 the
// rectangle, not filled; 5 the line and the polyline selected (their colour changed), the band gone (white
// where its edges were), the rectangle no longer selected; 6 both moved by (50, 50), the old place white; 7
// back; 8 zoomed in by 0.8 about the pointer: the line's middle, 125 cm left of it, now 125 / 0.8 pixels
// left of it.
const std::vector<std::vector<TProbe>> StepProbes = {
    {{TProbe::White, -125, -100}},
    {{TProbe::Ink, -125, -100}, {TProbe::White, -125, -95}},
    {{TProbe::Ink, -50, 25}},
    {{TProbe::Ink, 50, -25}, {TProbe::White, 125, -25}},
    {{TProbe::Changed, -125, -100}, {TProbe::White, -250, -50}, {TProbe::White, -100, -150}, {TProbe::Ink, 50, -25},
     {TProbe::Changed, 50, -25}},
    {{TProbe::White, -175, -100}, {TProbe::Ink, -75, -50}},
    {{TProbe::Ink, -175, -100}, {TProbe::White, -100, -50}},
    {{TProbe::InkNear, int(-125 / 0.8), int(-100 / 0.8)}},
};

// The probes of a step that Now does not show (Before is the step before's screen), each named; none when
// it shows them all.
QStringList Misses(const std::vector<TProbe>& Probes, const QList<int>& Origin, const TXwdImage& Now, const TXwdImage* Before) {
    QStringList M;
    const QRgb White = 0xFFFFFF;
    auto Px = [&](const TXwdImage& I, int Wx, int Wy) { return I.Pixel(Origin[0] + Wx, Origin[1] + Wy) & 0xFFFFFF; };
    for (const TProbe& P : Probes) {
        const QRgb C = Px(Now, P.Wx, P.Wy);
        bool Shows = false;
        switch (P.Want) {
        case TProbe::White: Shows = C == White; break;
        case TProbe::Ink: Shows = C != White; break;
        case TProbe::InkNear:
            for (int Dy = -2; Dy <= 2; ++Dy) Shows |= Px(Now, P.Wx, P.Wy + Dy) != White;
            break;
        case TProbe::Changed: Shows = Before && C != Px(*Before, P.Wx, P.Wy); break;
        }
        if (!Shows)
            M << QStringLiteral("(%1, %2) %3 is %4")
                     .arg(P.Wx)
                     .arg(P.Wy)
                     .arg(QStringList{"white", "ink", "ink near", "changed"}.at(int(P.Want)))
                     .arg(C, 6, 16, QLatin1Char('0'));
    }
    return M;
}

std::unique_ptr<TVectPicture> ReadStored(const QString& Name) {
    TObjectStream S(Name, 0);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(S));
    P->ResolveAfterLoad();
    return P;
}

TGraphObject* At(TVectPicture* P, Integer I) {
    return P && I < P->BaseLayer->Objects->Count() ? P->BaseLayer->Objects->Obj(I) : nullptr;
}

}  // namespace

TEST(XvfbDrawWnd, DrawSelectMoveUndoAndZoomByRealInput) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString File = Dir.filePath(QStringLiteral("drawing.drw"));
    QList<int> Origin, Client;
    std::vector<TStep> Steps;
    QString Failed;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::DrawWndDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
         QStringLiteral("96")},
        {{QStringLiteral("ARD_DRAWWND_FILE"), File}},
        [&](const TXvfbSession& S) {
            Origin = OutputNumbers(*S.Output, "ORIGIN");
            Client = OutputNumbers(*S.Output, "CLIENT");
            if (Origin.size() != 3 || Origin[2] != 1000) return;
            auto X = [&](int Wx) { return QString::number(Origin[0] + Wx); };
            auto Y = [&](int Wy) { return QString::number(Origin[1] + Wy); };
            auto Do = [&](const QStringList& Args) { return S.Tool(QStringLiteral("xdotool"), Args); };
            auto Key = [&](const QString& K) { Do({QStringLiteral("key"), K}); };
            // After a press or a release of the left button the window ignores moves for its hold delay,
            // in its own time: the test goes on once the window has handled every press and release sent
            // and the delay has run out, however late a loaded machine handles them.
            int Asked = 0;
            auto Settle = [&] {
                Do({"key", "w"});
                const QByteArray Word = "IDLE " + QByteArray::number(++Asked);
                if (Failed.isEmpty() && !S.WaitFor(Word, 120000)) Failed = QStringLiteral("no ") + QString::fromLatin1(Word);
            };
            auto Drag = [&](int X1, int Y1, int X2, int Y2) {
                Do({"mousemove", X(X1), Y(Y1), "mousedown", "1"});
                Settle();
                Do({"mousemove", X((X1 + X2) / 2), Y((Y1 + Y2) / 2), "mousemove", X(X2), Y(Y2), "mouseup", "1"});
                Settle();
            };
            // The stored drawing and the screen after a step.
            auto Record = [&] {
                Key(QStringLiteral("d"));
                const QByteArray Word = "STATE " + QByteArray::number(int(Steps.size()) + 1);
                if (!Failed.isEmpty()) return false;
                if (!S.WaitFor(Word, 120000)) {
                    Failed = QStringLiteral("no ") + QString::fromLatin1(Word);
                    return false;
                }
                TStep St;
                St.State = OutputNumbers(S.Output->mid(S.Output->lastIndexOf("STATE ")), "STATE");
                // The demo answers once the window has handled the step, before the display shows its paint
                // (on a loaded machine, seconds before): the shot once the screen shows what the step's
                // checks need and has settled, the last one when it never does.
                const TXwdImage* Before = Steps.empty() ? nullptr : &Steps.back().Img;
                const std::vector<TProbe>& Probes = StepProbes.at(Steps.size());
                St.Img = SettledShot(S, [&](const TXwdImage& I) { return Misses(Probes, Origin, I, Before).isEmpty(); });
                St.Stored = ReadStored(File);
                Steps.push_back(std::move(St));
                return true;
            };
            // Focus on the window (a click on empty space in the select tool changes nothing).
            Do({"mousemove", X(250), Y(180), "click", "1"});
            Settle();
            if (!Record()) return;  // 1: empty
            Key(QStringLiteral("l"));
            Drag(-200, -100, -50, -100);
            if (!Record()) return;  // 2: a line
            Key(QStringLiteral("p"));
            Drag(-200, 0, -100, 50);
            Do({"mousemove", X(-50), Y(20), "mousemove", X(0), Y(0), "click", "1"});
            Settle();
            Do({"click", "3"});
            if (!Record()) return;  // 3: a polyline
            Key(QStringLiteral("r"));
            Drag(50, -100, 200, 50);
            if (!Record()) return;  // 4: a rectangle
            Key(QStringLiteral("s"));
            Drag(-250, -150, 20, 80);
            if (!Record()) return;  // 5: the line and the polyline selected
            Drag(-125, -100, -75, -50);
            if (!Record()) return;  // 6: moved by (50, 50)
            Key(QStringLiteral("ctrl+z"));
            if (!Record()) return;  // 7: back
            Do({"mousemove", X(0), Y(0), "click", "4"});
            Record();  // 8: zoomed in
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_EQ(Origin.size(), 3);
    ASSERT_EQ(Origin[2], 1000) << "one centimetre per pixel";
    ASSERT_EQ(Steps.size(), 8u) << Failed.toStdString() << Run.Output.toStdString() << Run.Errors.toStdString();
    std::vector<TXwdImage> Img(Steps.size());
    for (size_t I = 0; I < Steps.size(); ++I) {
        Img[I] = Steps[I].Img;
        ASSERT_GT(Img[I].Width, 0) << I;
    }
    // Each step's screen as its probes ask.
    for (size_t I = 0; I < Steps.size(); ++I) {
        const QStringList M = Misses(StepProbes[I], Origin, Img[I], I ? &Img[I - 1] : nullptr);
        EXPECT_TRUE(M.isEmpty()) << "step " << I + 1 << ": " << M.join(QStringLiteral("; ")).toStdString();
    }

    // 1: nothing stored, a white window.
    EXPECT_EQ(Steps[0].State[1], 0);

    // 2: the line, stored with its end where the drag ended, drawn where it lies.
    ASSERT_EQ(Steps[1].State[1], 1);
    auto* L = dynamic_cast<TLineObject*>(At(Steps[1].Stored.get(), 0));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->X, -200);
    EXPECT_EQ(L->Y, -100);
    EXPECT_EQ(L->dX, 150);
    EXPECT_EQ(L->dY, 0);
    EXPECT_EQ(Steps[1].State[3], 1);  // one undo step for the new line

    // 3: the polyline with a vertex at each release.
    ASSERT_EQ(Steps[2].State[1], 2);
    auto* P = dynamic_cast<TPolyLineObject*>(At(Steps[2].Stored.get(), 1));
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(P->Count(), 3);
    EXPECT_EQ(P->Absolute(0), (TPoint{-200, 0}));
    EXPECT_EQ(P->Absolute(1), (TPoint{-100, 50}));
    EXPECT_EQ(P->Absolute(2), (TPoint{0, 0}));

    // 4: the rectangle.
    ASSERT_EQ(Steps[3].State[1], 3);
    auto* R = dynamic_cast<TRectangleObject*>(At(Steps[3].Stored.get(), 2));
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->X, 50);
    EXPECT_EQ(R->Y, -100);
    EXPECT_EQ(R->dX, 150);
    EXPECT_EQ(R->dY, 150);

    // 5: the rubber band took the line and the polyline, which now show selected; the band is gone.
    EXPECT_EQ(Steps[4].State[2], 2);

    // 6: both moved by (50, 50) in one undo step; the old place is white again.
    auto* L6 = dynamic_cast<TLineObject*>(At(Steps[5].Stored.get(), 0));
    auto* P6 = dynamic_cast<TPolyLineObject*>(At(Steps[5].Stored.get(), 1));
    ASSERT_TRUE(L6 && P6);
    EXPECT_EQ(L6->X, -150);
    EXPECT_EQ(L6->Y, -50);
    EXPECT_EQ(P6->Absolute(0), (TPoint{-150, 50}));
    EXPECT_EQ(Steps[5].State[3], Steps[4].State[3] + 1);

    // 7: undone: the stored drawing and the screen are as before the move.
    auto* L7 = dynamic_cast<TLineObject*>(At(Steps[6].Stored.get(), 0));
    auto* P7 = dynamic_cast<TPolyLineObject*>(At(Steps[6].Stored.get(), 1));
    ASSERT_TRUE(L7 && P7);
    EXPECT_EQ(L7->X, -200);
    EXPECT_EQ(L7->Y, -100);
    EXPECT_EQ(P7->Absolute(2), (TPoint{0, 0}));
    EXPECT_EQ(Steps[6].State[3], Steps[4].State[3]);

    // 8: the wheel away from the user zooms in by 0.8 about the pointer; the drawing is unchanged.
    EXPECT_NEAR(Steps[7].State[4], 800, 10);
    EXPECT_EQ(Steps[7].State[1], 3);
    auto* L8 = dynamic_cast<TLineObject*>(At(Steps[7].Stored.get(), 0));
    ASSERT_NE(L8, nullptr);
    EXPECT_EQ(L8->X, -200);

    if (qEnvironmentVariableIsSet("ARD_DRAWWND_ALL"))
        for (size_t K = 0; K < Img.size(); ++K) {
            QImage I(Img[K].Width, Img[K].Height, QImage::Format_RGB32);
            for (int Y = 0; Y < I.height(); ++Y)
                for (int X = 0; X < I.width(); ++X) I.setPixel(X, Y, Img[K].Pixel(X, Y));
            I.save(QStringLiteral("/tmp/ew/step%1.png").arg(K + 1));
        }
    if (const QByteArray Shot = qgetenv("ARD_DRAWWND_SHOT"); !Shot.isEmpty() && Client.size() == 4) {
        const QRect Area(QPoint(Client[0] - 8, Client[1] - 30), QPoint(Client[2] + 7, Client[3] + 7));
        QImage I(Area.size(), QImage::Format_RGB32);
        for (int Y = 0; Y < Area.height(); ++Y)
            for (int X = 0; X < Area.width(); ++X) I.setPixel(X, Y, Img[4].Pixel(Area.x() + X, Area.y() + Y));
        I.save(QString::fromLocal8Bit(Shot));
    }
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

namespace {

// Pixels of the window's client area that differ between the screen the editor left by its XOR drawing
// and a fresh paint of the same state, with the first few of them named.
struct TTrace {
    QString Step;
    int Count = 0;
    QString Where;
};

// The demo driven by X input in steps: after each step the screen is compared with the same window
// repainted whole (the demo's "f"). ARD_DRAWWND_TRACES names a folder to keep both screens of each step in.
class TFreshPaintSteps {
public:
    TFreshPaintSteps(const TXvfbSession& S, const QList<int>& Origin, const QList<int>& Client, QString& Failed)
        : FS(S), FOrigin(Origin), FArea(QPoint(Client[0], Client[1]), QPoint(Client[2] - 1, Client[3] - 1)),
          FFailed(Failed) {}

    QString X(int Wx) const { return QString::number(FOrigin[0] + Wx); }
    QString Y(int Wy) const { return QString::number(FOrigin[1] + Wy); }
    void Do(const QStringList& Args) const { FS.Tool(QStringLiteral("xdotool"), Args); }
    void Key(const QString& K) const { Do({QStringLiteral("key"), K}); }
    // The window has handled what was sent and its hold delay after a press or release has run out.
    bool Settle() {
        Do({"key", "w"});
        return Await("IDLE " + QByteArray::number(++FAsked));
    }
    void Drag(int X1, int Y1, int X2, int Y2) {
        Do({"mousemove", X(X1), Y(Y1), "mousedown", "1"});
        Settle();
        Do({"mousemove", X((X1 + X2) / 2), Y((Y1 + Y2) / 2), "mousemove", X(X2), Y(Y2), "mouseup", "1"});
        Settle();
    }
    // The pointer comes near a point, passes it and leaves it.
    void Pass(int Ex, int Ey) {
        for (const QPoint D : {QPoint(-10, 5), QPoint(0, 0), QPoint(5, -5), QPoint(20, -20)})
            Do({"mousemove", X(Ex + D.x()), Y(Ey + D.y())});
    }
    // The screen after the step against the same window repainted whole.
    bool Compare(const QString& Step) {
        if (!Settle() || !Settle()) return false;
        auto Any = [](const TXwdImage&) { return true; };
        const TXwdImage Left = SettledShot(FS, Any);
        Key(QStringLiteral("f"));
        if (!Await("REPAINTED " + QByteArray::number(++FRepaints)) || !Settle()) return false;
        const TXwdImage Fresh = SettledShot(FS, Any);
        TTrace T{Step, 0, {}};
        for (int Py = FArea.top(); Py <= FArea.bottom(); ++Py)
            for (int Px = FArea.left(); Px <= FArea.right(); ++Px)
                if (Left.Pixel(Px, Py) != Fresh.Pixel(Px, Py) && ++T.Count <= 6)
                    T.Where += QStringLiteral(" (%1, %2) %3 for %4")
                                   .arg(Px - FOrigin[0])
                                   .arg(Py - FOrigin[1])
                                   .arg(Left.Pixel(Px, Py), 6, 16, QLatin1Char('0'))
                                   .arg(Fresh.Pixel(Px, Py), 6, 16, QLatin1Char('0'));
        if (const QString Keep = qEnvironmentVariable("ARD_DRAWWND_TRACES"); !Keep.isEmpty()) {
            Save(Left, QDir(Keep).filePath(QStringLiteral("step%1-left.png").arg(FRepaints)));
            Save(Fresh, QDir(Keep).filePath(QStringLiteral("step%1-fresh.png").arg(FRepaints)));
        }
        Traces.push_back(T);
        return true;
    }

    std::vector<TTrace> Traces;

private:
    bool Await(const QByteArray& Word) {
        if (FFailed.isEmpty() && !FS.WaitFor(Word, 120000)) FFailed = QStringLiteral("no ") + QString::fromLatin1(Word);
        return FFailed.isEmpty();
    }
    void Save(const TXwdImage& Img, const QString& Name) const {
        QImage I(FArea.size(), QImage::Format_RGB32);
        for (int Py = 0; Py < FArea.height(); ++Py)
            for (int Px = 0; Px < FArea.width(); ++Px) I.setPixel(Px, Py, Img.Pixel(FArea.x() + Px, FArea.y() + Py));
        I.save(Name);
    }

    const TXvfbSession& FS;
    QList<int> FOrigin;
    QRect FArea;
    QString& FFailed;
    int FAsked = 0, FRepaints = 0;
};

struct TStepCase {
    const char* Name;
    std::function<void(TFreshPaintSteps&)> Act;
};

// Runs the steps on the demo; each step's trace, or the reason they could not all run.
std::vector<TTrace> RunFreshPaintSteps(const std::vector<TStepCase>& Steps, QString& Failed, bool& Skipped) {
    QTemporaryDir Dir;
    std::vector<TTrace> Traces;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::DrawWndDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
         QStringLiteral("96")},
        {{QStringLiteral("ARD_DRAWWND_FILE"), Dir.filePath(QStringLiteral("drawing.drw"))}},
        [&](const TXvfbSession& S) {
            const QList<int> Origin = OutputNumbers(*S.Output, "ORIGIN"), Client = OutputNumbers(*S.Output, "CLIENT");
            if (Origin.size() != 3 || Origin[2] != 1000 || Client.size() != 4) {
                Failed = QStringLiteral("the demo told no origin at one centimetre per pixel");
                return;
            }
            TFreshPaintSteps D(S, Origin, Client, Failed);
            for (const TStepCase& St : Steps) {
                St.Act(D);
                if (!D.Compare(QString::fromLatin1(St.Name))) break;
            }
            Traces = D.Traces;
        });
    Skipped = Run.ToolsMissing;
    if (!Run.Failure.isEmpty()) Failed += Run.Failure;
    if (!Run.Ready) Failed += QStringLiteral(" not ready: ") + QString::fromLocal8Bit(Run.Errors);
    if (Run.ExitCode != 0 && !Run.ToolsMissing) Failed += QStringLiteral(" exit code ") + QString::number(Run.ExitCode);
    return Traces;
}

void ExpectNoTraces(const std::vector<TStepCase>& Steps) {
    QString Failed;
    bool Skipped = false;
    const std::vector<TTrace> Traces = RunFreshPaintSteps(Steps, Failed, Skipped);
    if (Skipped) SKIP_MISSING() << "Xvfb or xwd is not installed";
    EXPECT_TRUE(Failed.isEmpty()) << Failed.toStdString();
    ASSERT_EQ(Traces.size(), Steps.size()) << Failed.toStdString();
    for (const TTrace& T : Traces) EXPECT_EQ(T.Count, 0) << T.Step.toStdString() << ":" << T.Where.toStdString();
}

}  // namespace

// Every step leaves the screen as a fresh paint of the drawing would show it: the XOR feedback (the
// cross-hair, the object being made, the attach marks and the highlight of the object under the
// pointer) is taken back exactly, and objects that leave the selection lose its colour everywhere.
// Pieces of the cross-hair once stayed where a highlight's repaint (not erased) drew it a second time,
// pixels of a deselected polyline kept the selection colour where a handle's repaint had walked the
// line from its cut ends, and a handle the pointer left for empty space stayed wiped (its hide repainted
// it while still erased; only a highlight of the line on the way, which a loaded machine's merged moves
// skipped, had painted it back), while a handle the pointer came to showed hot only after some other
// repaint.
TEST(XvfbDrawWnd, ToolStepsLeaveTheScreenAsAFreshPaintShowsIt) {
    ExpectNoTraces({
        {"click on empty space", [](TFreshPaintSteps& D) { D.Do({"mousemove", D.X(250), D.Y(180), "click", "1"}); }},
        {"line made", [](TFreshPaintSteps& D) { D.Key("l"); D.Drag(-200, -100, -50, -100); }},
        {"rectangle made, the line deselected", [](TFreshPaintSteps& D) { D.Key("r"); D.Drag(50, -100, 200, 50); }},
        {"rectangle tool over the line's end", [](TFreshPaintSteps& D) { D.Pass(-50, -100); }},
        {"polyline made, the rectangle deselected",
         [](TFreshPaintSteps& D) {
             D.Key("p");
             D.Drag(-200, 0, -100, 50);
             D.Do({"mousemove", D.X(-50), D.Y(20), "mousemove", D.X(0), D.Y(0), "click", "1"});
             D.Settle();
             D.Do({"click", "3"});
         }},
        {"polyline tool over the polyline's first vertex", [](TFreshPaintSteps& D) { D.Pass(-200, 0); }},
        {"select tool: the polyline picked",
         [](TFreshPaintSteps& D) {
             D.Key("s");
             D.Settle();
             D.Do({"mousemove", D.X(-150), D.Y(25), "click", "1"});
         }},
        {"second polyline made, the first deselected",
         [](TFreshPaintSteps& D) {
             D.Key("p");
             D.Drag(-200, 150, -100, 200);
             D.Do({"mousemove", D.X(-50), D.Y(180), "click", "1"});
             D.Settle();
             D.Do({"click", "3"});
         }},
        {"select tool: the line picked, the pointer over its end's handle",
         [](TFreshPaintSteps& D) {
             D.Key("s");
             D.Settle();
             D.Do({"mousemove", D.X(-125), D.Y(-100), "click", "1"});
             D.Settle();
             D.Pass(-50, -100);
         }},
        // Each move handled on its own, as a loaded machine may deliver them: the pointer stops on the
        // handle, then jumps off it with nothing under it.
        {"select tool: the pointer resting on the line's end handle",
         [](TFreshPaintSteps& D) { D.Do({"mousemove", D.X(-50), D.Y(-100)}); }},
        {"select tool: the pointer off the handle straight into empty space",
         [](TFreshPaintSteps& D) { D.Do({"mousemove", D.X(-30), D.Y(-120)}); }},
        {"rubber band over the line and the polyline", [](TFreshPaintSteps& D) { D.Drag(-250, -150, 20, 80); }},
        {"click on empty space deselects", [](TFreshPaintSteps& D) { D.Do({"mousemove", D.X(300), D.Y(200), "click", "1"}); }},
    });
}

// The picture to insert follows the pointer in XOR; whatever the user does next, the preview goes
// exactly where it was drawn. It was erased by drawing the current object to insert with the button
// up once more, so a tool chosen while it showed drew a preview that had never been there, and a
// drawing tool chosen by its key (which drops the object to insert) left the shown one on the screen.
TEST(XvfbDrawWnd, TheInsertingPreviewGoesWhenTheUserMovesOnOrEnds) {
    auto Follow = [](TFreshPaintSteps& D, int Wx, int Wy) {
        D.Do({"mousemove", D.X(Wx - 20), D.Y(Wy - 10)});
        D.Do({"mousemove", D.X(Wx), D.Y(Wy)});
    };
    ExpectNoTraces({
        {"picture tool chosen with the cross-hair shown",
         [&](TFreshPaintSteps& D) {
             D.Do({"mousemove", D.X(250), D.Y(180), "click", "1"});
             D.Settle();
             D.Key("i");
             Follow(D, -60, -80);
         }},
        {"pressed and dragged: the picture made and moved, no preview while the button is held",
         [](TFreshPaintSteps& D) {
             D.Do({"mousedown", "1"});
             D.Settle();
             D.Do({"mousemove", D.X(-20), D.Y(-20), "mousemove", D.X(40), D.Y(40)});
         }},
        {"released: the preview at the pointer again", [](TFreshPaintSteps& D) { D.Do({"mouseup", "1"}); }},
        {"moved on", [&](TFreshPaintSteps& D) { Follow(D, 150, 100); }},
        {"line tool chosen by its key", [](TFreshPaintSteps& D) { D.Key("l"); }},
        {"moved in the line tool", [&](TFreshPaintSteps& D) { Follow(D, 120, 80); }},
        {"picture tool again, ended with Esc",
         [&](TFreshPaintSteps& D) {
             D.Key("i");
             Follow(D, -150, 100);
             D.Settle();
             D.Key("Escape");
         }},
    });
}
