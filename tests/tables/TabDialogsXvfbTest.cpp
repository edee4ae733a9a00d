// The find, replace and sort dialogs as real windows over the producers' item table of the sample
// catalogues, driven by real X input (xdotool): the found cell becomes current, a replace-all rewrites
// the items' addresses in one undo step, and the sort key chosen orders the rows.
// ARD_XVFB_SCREENSHOT=<dir/name.png> keeps each dialog and the sorted table as <dir/name>-<what>.png.
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include "../catalogs/SampleCatalogs.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include "TestPaths.h"

namespace {

// The numbers after Word on the last line of Output that starts with it (other words skipped).
QList<int> LastNumbers(const QByteArray& Output, const QByteArray& Word) {
    const QByteArray Text = '\n' + Output;
    const qsizetype At = Text.lastIndexOf("\n" + Word + ' ');
    if (At < 0) return {};
    const qsizetype From = At + 1 + Word.size();
    QList<int> N;
    for (const QByteArray& P : Text.mid(From, Text.indexOf('\n', From) - From).split(' ')) {
        bool Ok = false;
        const int V = P.toInt(&Ok);
        if (Ok) N.push_back(V);
    }
    return N;
}

// The rows of the last report: "ROW r cells".
QStringList LastRows(const QByteArray& Output) {
    const QByteArray Text = '\n' + Output;
    const qsizetype Start = Text.lastIndexOf("\nCURRENT ");
    QStringList Rows;
    if (Start < 0) return Rows;
    for (const QByteArray& Line : Text.mid(Start).split('\n'))
        if (Line.startsWith("ROW ")) Rows << QString::fromUtf8(Line.mid(Line.indexOf(' ', 4) + 1));
    return Rows;
}

QStringList Point(const QByteArray& Output, const QByteArray& Word) {
    const QList<int> P = LastNumbers(Output, Word);
    return P.size() == 2 ? QStringList{QString::number(P[0]), QString::number(P[1])} : QStringList{};
}

void Keep(const QByteArray& Shot, const QList<int>& Box, const char* What) {
    const QString Name = QString::fromLocal8Bit(qgetenv("ARD_XVFB_SCREENSHOT"));
    TXwdImage Img;
    if (Name.isEmpty() || Box.size() != 4 || !Img.Read(Shot)) return;
    const QRect R = QRect(QPoint(Box[0], Box[1]), QPoint(Box[2] - 1, Box[3] - 1)).intersected(Img.Rect());
    QImage Png(R.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < R.height(); ++Y)
        for (int X = 0; X < R.width(); ++X) Png.setPixel(X, Y, Img.Pixel(R.left() + X, R.top() + Y) | 0xFF000000u);
    const QFileInfo Info(Name);
    Png.save(Info.path() + QLatin1Char('/') + Info.completeBaseName() + QLatin1Char('-') + QLatin1String(What) +
             QStringLiteral(".png"));
}

// The name and the text after Word on the last line of Output that starts with it ("FOCUS name text").
QPair<QString, QString> LastNamed(const QByteArray& Output, const QByteArray& Word) {
    const QByteArray Text = '\n' + Output;
    const qsizetype At = Text.lastIndexOf("\n" + Word + ' ');
    if (At < 0) return {};
    const qsizetype From = At + 2 + Word.size();
    const QString Line = QString::fromUtf8(Text.mid(From, Text.indexOf('\n', From) - From));
    return {Line.section(QLatin1Char(' '), 0, 0), Line.section(QLatin1Char(' '), 1)};
}

QString FocusName(const QByteArray& Output) { return LastNamed(Output, "FOCUS").first; }
QString ActiveForm(const QByteArray& Output) { return LastNamed(Output, "FORM").first; }

// Real input through xdotool and the demo's reports, within one run. The input goes through the display
// and the reports through a pipe, so a test waits for what it expects to be reported (Until).
struct TDriver {
    const TXvfbSession& S;
    const QString Xdotool = QStringLiteral("xdotool");

    bool Tool(const QStringList& Args) const { return S.Tool(Xdotool, Args); }
    bool Key(const QStringList& Keys) const {
        return Tool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + Keys);
    }
    bool Type(const QString& Text) const {
        return Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), Text});
    }
    bool MoveTo(const QStringList& P) const {
        return P.size() == 2 && Tool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + P);
    }
    // The pointer must move for --sync: clicks go to places the pointer is not at.
    bool Click(const QStringList& P) const { return MoveTo(P) && Tool({QStringLiteral("click"), QStringLiteral("1")}); }
    bool FocusWindow() const {
        return Tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                     QStringLiteral("ard_tables_items_demo"), QStringLiteral("windowfocus"), QStringLiteral("--sync")});
    }
    bool Command(const char* C, const QByteArray& Wait) const {
        S.Demo->write(QByteArray(C) + '\n');
        S.Demo->waitForBytesWritten(1000);
        return S.WaitFor(Wait, 15000);
    }
    QByteArray Report() const {
        const qsizetype From = S.Output->size();
        return Command("report", "REPORTED") ? S.Output->mid(From) : QByteArray();
    }
    // Reports until one meets Condition, for at most 15 s; Into gets the last report either way.
    bool Until(QByteArray& Into, const std::function<bool(const QByteArray&)>& Condition) const {
        QElapsedTimer Clock;
        Clock.start();
        do {
            Into = Report();
            if (!Into.isEmpty() && Condition(Into)) return true;
        } while (Clock.elapsed() < 15000);
        return false;
    }
    // The window that has the display's keyboard focus; 0 when none or when xdotool failed.
    qulonglong XFocus() const {
        QByteArray Out;
        return XdoTool(S, {QStringLiteral("getwindowfocus")}, 10000, &Out) ? Out.toULongLong() : 0;
    }
    // The display's focus back on Window: a modal window that closed gives the focus back to the
    // dialog below it in our reports before the display has it, and keys sent in between are lost.
    bool UntilXFocus(qulonglong Window) const {
        return Window && PollUntil([&] { return XFocus() == Window; }, 15000 * XvfbWaitScale());
    }
    bool UntilFocus(const QString& Name) const {
        QByteArray R;
        return Until(R, [&](const QByteArray& Q) { return FocusName(Q) == Name; });
    }
    // A click on the first row's name opens its editor; why not when it does not.
    QString OpenFirstName(QByteArray* Opened) const {
        if (!FocusWindow()) return QStringLiteral("no window");
        if (!Click(Point(*S.Output, "CELL 1 0"))) return QStringLiteral("no click");
        return UntilEditorAt(1, 0, Opened) ? QString() : QStringLiteral("no editor");
    }
    bool UntilEditorAt(int Col, int Row, QByteArray* Into = nullptr) const {
        QByteArray R;
        const bool Met =
            Until(R, [&](const QByteArray& Q) { return LastNumbers(Q, "EDITOR").mid(0, 2) == QList<int>{Col, Row}; });
        if (Into) *Into = R;
        return Met;
    }
};

// The item table demo over the sample folder on a 1024 x 768 display; Mode is its ARD_ITEMS_MODE.
TXvfbRun RunItemsDemo(const QString& Sample, const std::function<void(const TXvfbSession&)>& Script,
                      const QString& Mode = QString(), const QList<QPair<QString, QString>>& Env = {}) {
    return RunOnXvfb(BuiltProgram(ArdPath::TablesItemsDemo),
                     {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
                     QList<QPair<QString, QString>>{{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_ITEMS_MODE"), Mode}} + Env,
                     Script);
}

// A rectangle "l t r b" after Word on the last line that starts with it; empty when none.
QRect LastRect(const QByteArray& Output, const QByteArray& Word) {
    const QList<int> N = LastNumbers(Output, Word);
    return N.size() >= 4 ? QRect(QPoint(N[0], N[1]), QPoint(N[2] - 1, N[3] - 1)) : QRect();
}

// The text of the last message box the demo reported ("BOX l t r b text").
QString LastBoxText(const QByteArray& Output) {
    const QByteArray Text = '\n' + Output;
    const qsizetype At = Text.lastIndexOf("\nBOX ");
    if (At < 0) return {};
    const qsizetype From = At + 5;
    return QString::fromUtf8(Text.mid(From, Text.indexOf('\n', From) - From)).section(QLatin1Char(' '), 4);
}

// The catalogue's glyph as the demo printed it ("GLYPH y rrggbb...").
QImage ReportedGlyph(const QByteArray& Output) {
    QImage G(16, 16, QImage::Format_RGB32);
    G.fill(Qt::transparent);
    int Rows = 0;
    for (const QByteArray& Line : Output.split('\n')) {
        const QList<QByteArray> P = Line.split(' ');
        if (P.size() != 3 || P[0] != "GLYPH" || P[2].size() != 16 * 6) continue;
        const int Y = P[1].toInt();
        for (int X = 0; X < 16 && Y < 16; ++X) G.setPixel(X, Y, 0xFF000000u | P[2].mid(X * 6, 6).toUInt(nullptr, 16));
        ++Rows;
    }
    return Rows == 16 ? G : QImage();
}

// Whether every pixel of Glyph but its transparent ones (clFuchsia) lies on the screen inside Area at one
// place, and none of the transparent colour is left there.
bool GlyphShownIn(const TXwdImage& Img, const QImage& Glyph, const QRect& Area) {
    if (Glyph.isNull() || !Img.Rect().contains(Area)) return false;
    int Fuchsia = 0;
    Img.Box(qRgb(255, 0, 255), Area, &Fuchsia);
    if (Fuchsia > 0) return false;
    for (int Y = Area.top(); Y + 16 <= Area.bottom() + 1; ++Y)
        for (int X = Area.left(); X + 16 <= Area.right() + 1; ++X) {
            bool All = true;
            for (int GY = 0; GY < 16 && All; ++GY)
                for (int GX = 0; GX < 16 && All; ++GX) {
                    const QRgb P = Glyph.pixel(GX, GY) & 0xFFFFFF;
                    if (P != 0xFF00FF) All = (Img.Pixel(X + GX, Y + GY) & 0xFFFFFF) == P;
                }
            if (All) return true;
        }
    return false;
}

// The pixels of one colour in Area.
int Count(const TXwdImage& Img, QRgb Colour, const QRect& Area) {
    int N = 0;
    Img.Box(Colour, Area, &N);
    return N;
}

// xdotool reads its text in the locale's encoding: a UTF-8 one that exists.
struct TUtf8Locale {
    const QByteArray Saved = qgetenv("LC_ALL");
    TUtf8Locale() { qputenv("LC_ALL", "C.UTF-8"); }
    ~TUtf8Locale() {
        if (Saved.isNull()) qunsetenv("LC_ALL");
        else qputenv("LC_ALL", Saved);
    }
};

}  // namespace

TEST(TabDialogsXvfb, FindReplaceAndSortDialogsOverTheProducersItemTable) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    QByteArray Found, Replaced, Sorted;
    QList<int> Moved, Reopened;
    bool AltN = false;
    QString Failed;
    TUtf8Locale Utf8;
    const TXvfbRun Run = RunItemsDemo(Sample, [&](const TXvfbSession& S) {
        const TDriver D{S};
        QByteArray R;
        // The window takes the keyboard as the window manager would give it on a click.
        if (!D.FocusWindow()) return void(Failed = QStringLiteral("no window"));
        if (!S.MapPolishLetters()) Failed = QStringLiteral("xmodmap");
        // The find dialog, dragged by its caption and closed, opens again where it was left.
        D.Click(Point(*S.Output, "CELL 0 0"));
        if (!D.Until(R, [](const QByteArray& Q) { return LastNumbers(Q, "CURRENT") == QList<int>{0, 0}; }))
            return void(Failed = QStringLiteral("no current cell"));
        if (!D.Command("find", "SHOWN F_Search")) return void(Failed = QStringLiteral("no find dialog"));
        const QList<int> First = LastNumbers(*S.Output, "DIALOG F_Search");
        if (First.size() != 4) return void(Failed = QStringLiteral("no dialog place"));
        const QStringList Caption{QString::number(First[0] + 60), QString::number(First[1] + 8)};
        D.MoveTo(Caption);
        D.Tool({QStringLiteral("mousedown"), QStringLiteral("1")});
        D.MoveTo({QString::number(First[0] + 10), QString::number(First[1] - 40)});
        D.MoveTo({QString::number(First[0] - 90), QString::number(First[1] - 92)});
        D.Tool({QStringLiteral("mouseup"), QStringLiteral("1")});
        if (!D.Until(R, [&](const QByteArray& Q) {
                return LastNumbers(Q, "FORM F_Search").value(0) == First[0] - 150;
            }))
            return void(Failed = QStringLiteral("the dialog did not move"));
        Moved = LastNumbers(R, "FORM F_Search");
        D.Key({QStringLiteral("Escape")});
        if (!D.Until(R, [](const QByteArray& Q) { return ActiveForm(Q) == QStringLiteral("F_Items"); }))
            return void(Failed = QStringLiteral("the find dialog stayed"));
        const qsizetype Again = S.Output->size();
        if (!D.Command("find", "SHOWN F_Search")) return void(Failed = QStringLiteral("no second find dialog"));
        Reopened = LastNumbers(S.Output->mid(Again), "DIALOG F_Search");
        // Find: the text typed into the find dialog, Enter.
        if (!D.UntilFocus(QStringLiteral("CB_OldStringS"))) return void(Failed = QStringLiteral("no find combo"));
        D.Key({QStringLiteral("ctrl+a")});
        D.Type(QStringLiteral("miedź"));
        D.Until(R, [](const QByteArray& Q) { return LastNamed(Q, "FOCUS").second == QStringLiteral("miedź"); });
        Keep(S.Shot(), LastNumbers(*S.Output, "DIALOG"), "find");
        D.Key({QStringLiteral("Return")});
        D.Until(Found, [](const QByteArray& Q) {
            return ActiveForm(Q) == QStringLiteral("F_Items") && LastNumbers(Q, "CURRENT") == QList<int>{1, 2};
        });
        // Replace: from the first row (a click on its name), every "ul." by "ulica", without questions
        // ("Wszystkie").
        D.Click(Point(*S.Output, "CELL 1 0"));
        if (!D.UntilEditorAt(1, 0)) return void(Failed = QStringLiteral("no editor on the first row"));
        if (!D.Command("replace", "SHOWN F_SearchReplace")) return void(Failed = QStringLiteral("no replace dialog"));
        if (!D.UntilFocus(QStringLiteral("CB_OldStringS"))) return void(Failed = QStringLiteral("no find combo"));
        D.Key({QStringLiteral("ctrl+a")});
        D.Type(QStringLiteral("ul."));
        // "Zamień &na:" takes the focus to the replacement combo.
        D.Key({QStringLiteral("alt+n")});
        AltN = D.UntilFocus(QStringLiteral("CB_NewStrings"));
        if (!AltN) return void(Failed = QStringLiteral("Alt+N left the focus elsewhere"));
        D.Key({QStringLiteral("ctrl+a")});
        D.Type(QStringLiteral("ulica"));
        D.Key({QStringLiteral("alt+y")});
        D.UntilFocus(QStringLiteral("Question"));
        Keep(S.Shot(), LastNumbers(*S.Output, "DIALOG"), "replace");
        D.Key({QStringLiteral("alt+w")});
        D.Until(Replaced, [](const QByteArray& Q) {
            return ActiveForm(Q) == QStringLiteral("F_Items") && LastNumbers(Q, "UNDO") == QList<int>{1};
        });
        // Sort: the second key (the name) clicked, OK.
        if (!D.Command("sort", "SHOWN F_SortFormat")) return void(Failed = QStringLiteral("no sort dialog"));
        D.Click(Point(*S.Output, "AT RadioGroup1"));
        D.UntilFocus(QStringLiteral("RadioGroup"));
        Keep(S.Shot(), LastNumbers(*S.Output, "DIALOG"), "sort");
        D.Click(Point(*S.Output, "AT B_OK"));
        D.Until(Sorted, [](const QByteArray& Q) {
            return ActiveForm(Q) == QStringLiteral("F_Items") &&
                   LastRows(Q).value(0).section(QLatin1Char('|'), 1, 1).startsWith(QStringLiteral("Budmat"));
        });
        Keep(S.Shot(), LastNumbers(*S.Output, "TABLE"), "sorted");
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_TRUE(Failed.isEmpty()) << Failed.toStdString() << Run.Output.toStdString() << Run.Errors.toStdString();

    // The dialog's place kept in the settings (store 2) when it closed, and taken when it opened again.
    ASSERT_EQ(Moved.size(), 4);
    EXPECT_EQ(Reopened, Moved);
    EXPECT_TRUE(AltN);

    // The found cell: the name "Miedźpol Rury Miedziane" (row 2 in the catalogue's order, column 1), nothing
    // recorded.
    const QStringList Before = LastRows(Found);
    ASSERT_EQ(Before.size(), 7) << Found.toStdString();
    EXPECT_EQ(LastNumbers(Found, "CURRENT"), (QList<int>{1, 2})) << Found.toStdString();
    EXPECT_TRUE(Before[2].startsWith(QStringLiteral("MIEDZPOL|Miedźpol Rury Miedziane|")));
    EXPECT_EQ(LastNumbers(Found, "UNDO"), QList<int>{0});

    // Replace-all: each address's "ul." rewritten in the item, the other cells as they were; one step.
    const QStringList After = LastRows(Replaced);
    ASSERT_EQ(After.size(), 7) << Replaced.toStdString();
    int Streets = 0;
    for (int R = 0; R < 7; ++R) {
        QString Expected = Before[R];
        Streets += Expected.count(QStringLiteral("ul. "));
        Expected.replace(QStringLiteral("ul. "), QStringLiteral("ulica "));
        EXPECT_EQ(After[R], Expected) << R;
    }
    EXPECT_EQ(Streets, 5);
    EXPECT_TRUE(After[3].contains(QStringLiteral("|al. Krakowska")));
    EXPECT_EQ(LastNumbers(Replaced, "UNDO"), QList<int>{1});

    // Sorted by the name column in the Polish order.
    const QStringList Rows = LastRows(Sorted);
    ASSERT_EQ(Rows.size(), 7) << Sorted.toStdString();
    QStringList Names;
    for (const QString& R : Rows) Names << R.section(QLatin1Char('|'), 1, 1);
    const QStringList ByName{QStringLiteral("Budmat Materiały Budowlane"), QStringLiteral("Calora Grzejniki Sp. z o.o."),
                             QStringLiteral("Dawny producent grzejników (wycofany)"),
                             QStringLiteral("Miedźpol Rury Miedziane"), QStringLiteral("Rurex Systemy Instalacyjne"),
                             QStringLiteral("Termax S.A."), QStringLiteral("Valtec Armatura Sp. z o.o.")};
    EXPECT_EQ(Names, ByName) << Sorted.toStdString();
}

// A dialog closed and opened again at once (Escape and Ctrl+F in one go, quicker than the demo's watch
// looks) is reported as shown again: the watch forgets a dialog as it is hidden or freed. The new find
// dialog takes the freed one's place in memory, as the optimised build's allocator gives it back at once
// (the sanitizer's quarantine, which would keep the address from coming back, is off for the demo); a
// watch that went by the form's address never reported it, and a test waiting for it waited in vain.
TEST(TabDialogsXvfb, ADialogClosedAndOpenedAgainAtOnceIsReportedShownAgain) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    QString Failed;
    int Reopened = 0;
    const TXvfbRun Run = RunItemsDemo(Sample, [&](const TXvfbSession& S) {
        const TDriver D{S};
        if (!D.FocusWindow()) return void(Failed = QStringLiteral("no window"));
        QByteArray R;
        D.Click(Point(*S.Output, "CELL 0 0"));
        if (!D.Until(R, [](const QByteArray& Q) { return LastNumbers(Q, "CURRENT") == QList<int>{0, 0}; }))
            return void(Failed = QStringLiteral("no current cell"));
        for (int I = 0; I < 3; ++I) {
            D.Key({QStringLiteral("ctrl+f")});
            if (!S.WaitFor("SHOWN F_Search", 15000)) return void(Failed = QStringLiteral("Ctrl+F opened no find dialog"));
            if (!D.UntilFocus(QStringLiteral("CB_OldStringS"))) return void(Failed = QStringLiteral("no find combo"));
            // Closed and opened again before the watch looks again.
            D.Tool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("Escape"),
                    QStringLiteral("ctrl+f")});
            if (!S.WaitFor("SHOWN F_Search", 15000)) return void(Failed = QStringLiteral("the find dialog opened again unreported"));
            ++Reopened;
            if (!D.UntilFocus(QStringLiteral("CB_OldStringS"))) return void(Failed = QStringLiteral("no find combo again"));
            D.Key({QStringLiteral("Escape")});
            if (!D.Until(R, [](const QByteArray& Q) { return ActiveForm(Q) != QStringLiteral("F_Search"); }))
                return void(Failed = QStringLiteral("the find dialog stayed"));
        }
    }, QString(), {{QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:quarantine_size_mb=0")}});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_TRUE(Failed.isEmpty()) << Failed.toStdString() << Run.Output.toStdString();
    EXPECT_EQ(Reopened, 3);
}

// Real keys in the cell editor: Shift+Alt+Backspace (nobody's shortcut) deletes nothing, and undo
// (Alt+Backspace) and redo (Ctrl+Alt+Backspace) reach the table from the editor.
TEST(TabDialogsXvfb, EditShortcutsReachTheTableFromTheCellEditorByRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    QByteArray Opened, AfterRedoChord, Left, Undone, Redone;
    QString Failed;
    const TXvfbRun Run = RunItemsDemo(Sample, [&](const TXvfbSession& S) {
        const TDriver D{S};
        if (Failed = D.OpenFirstName(&Opened); !Failed.isEmpty()) return;
        // Nobody's chord and redo with nothing to redo: nothing changes; leaving the cell writes nothing.
        D.Key({QStringLiteral("shift+alt+BackSpace")});
        D.Key({QStringLiteral("ctrl+alt+BackSpace")});
        AfterRedoChord = D.Report();
        D.Key({QStringLiteral("Down")});
        if (!D.UntilEditorAt(1, 1, &Left)) return void(Failed = QStringLiteral("the editor did not move down"));
        // A typed cell, then undo and redo by their chords from the next row's editor.
        D.Key({QStringLiteral("Up")});
        D.Type(QStringLiteral("Zmieniony"));
        D.Key({QStringLiteral("Down")});
        if (!D.Until(Undone, [](const QByteArray& R) { return LastNumbers(R, "UNDO") == QList<int>{1}; }))
            return void(Failed = QStringLiteral("no typed step"));
        D.Key({QStringLiteral("alt+BackSpace")});
        if (!D.Until(Undone, [](const QByteArray& R) { return LastNumbers(R, "REDO") == QList<int>{1}; }))
            return void(Failed = QStringLiteral("no undo"));
        D.Key({QStringLiteral("ctrl+alt+BackSpace")});
        if (!D.Until(Redone, [](const QByteArray& R) { return LastNumbers(R, "REDO") == QList<int>{0}; }))
            return void(Failed = QStringLiteral("no redo"));
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_TRUE(Failed.isEmpty()) << Failed.toStdString() << Run.Output.toStdString() << Run.Errors.toStdString();

    const QStringList Before = LastRows(Opened);
    ASSERT_GE(Before.size(), 4);
    EXPECT_EQ(LastRows(AfterRedoChord), Before);
    EXPECT_EQ(LastRows(Left), Before) << Left.toStdString();
    EXPECT_EQ(LastNumbers(Left, "UNDO"), QList<int>{0});
    // Undone: row 0 as it was; redone: row 0 named "Zmieniony".
    EXPECT_EQ(LastRows(Undone)[0], Before[0]);
    EXPECT_EQ(LastRows(Redone)[0].section(QLatin1Char('|'), 1, 1), QStringLiteral("Zmieniony"));
}

// The cell editor's own fill handle dragged with the real mouse: the press on the handle, moves over the
// next two rows and the release fill them from the edited cell. The editor is freed under the press (the
// view takes the mouse), and the display's further moves and the release must still reach the view.
TEST(TabDialogsXvfb, DraggingTheEditorsFillHandleFillsTheRowsBelowByRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    QByteArray Opened, Filled;
    QString Failed;
    const TXvfbRun Run = RunItemsDemo(Sample, [&](const TXvfbSession& S) {
        const TDriver D{S};
        if (Failed = D.OpenFirstName(&Opened); !Failed.isEmpty()) return;
        const QStringList Handle = Point(Opened, "HANDLE");
        if (!D.MoveTo(Handle)) return void(Failed = QStringLiteral("no handle"));
        D.Tool({QStringLiteral("mousedown"), QStringLiteral("1")});
        D.MoveTo(Point(*S.Output, "CELL 1 1"));
        D.MoveTo(Point(*S.Output, "CELL 1 2"));
        D.Tool({QStringLiteral("mouseup"), QStringLiteral("1")});
        D.Until(Filled, [](const QByteArray& R) { return LastNumbers(R, "UNDO") == QList<int>{1}; });
    });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_TRUE(Failed.isEmpty()) << Failed.toStdString() << Run.Output.toStdString() << Run.Errors.toStdString();

    // Rows 1 and 2 take row 0's name; every other cell stays; the fill is one step.
    const QStringList Before = LastRows(Opened), After = LastRows(Filled);
    ASSERT_GE(Before.size(), 4);
    ASSERT_EQ(After.size(), Before.size()) << Filled.toStdString();
    const QString Name = Before[0].section(QLatin1Char('|'), 1, 1);
    for (int R = 0; R < Before.size(); ++R) {
        QStringList Expected = Before[R].split(QLatin1Char('|'));
        if (R == 1 || R == 2) Expected[1] = Name;
        EXPECT_EQ(After[R].toStdString(), Expected.join(QLatin1Char('|')).toStdString()) << R;
    }
    EXPECT_EQ(LastNumbers(Filled, "UNDO"), QList<int>{1});
}

namespace {

// F1 in the find dialog, opened by its shortcut (Ctrl+F) over the table: on " Wielkość &liter" (given a
// hint by the demo) the help box, then on " Tylko całe &słowa" (no hint).
struct TFindHelp {
    QByteArray Boxed, AfterBox, NoHint;
    QRect Box, Text;  // the box's client area and its text's first line, on the screen
    TXwdImage Shot;   // once the box's text shows, or the last one taken
    QString Failed;
    TXvfbRun Run;
};

TFindHelp RunFindHelp(bool WaitForPaint) {
    TFindHelp H;
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    if (Sample.isEmpty()) {
        H.Failed = QStringLiteral("no sample folder");
        return H;
    }
    H.Run = RunItemsDemo(Sample, [&](const TXvfbSession& S) {
        const TDriver D{S};
        QByteArray R;
        QString& Failed = H.Failed;
        if (!D.FocusWindow()) return void(Failed = QStringLiteral("no window"));
        D.Click(Point(*S.Output, "CELL 0 0"));
        if (!D.Until(R, [](const QByteArray& Q) { return LastNumbers(Q, "CURRENT") == QList<int>{0, 0}; }))
            return void(Failed = QStringLiteral("no current cell"));
        D.Key({QStringLiteral("ctrl+f")});
        if (!S.WaitFor("SHOWN F_Search", 15000)) return void(Failed = QStringLiteral("Ctrl+F opened no find dialog"));
        if (!D.UntilFocus(QStringLiteral("CB_OldStringS"))) return void(Failed = QStringLiteral("no find combo"));
        // The combo, then " Wielkość &liter" in the tab order.
        D.Key({QStringLiteral("Tab")});
        if (!D.UntilFocus(QStringLiteral("CASESens"))) return void(Failed = QStringLiteral("Tab did not reach CASESens"));
        const qsizetype From = S.Output->size();
        D.Key({QStringLiteral("F1")});
        if (!S.WaitFor("BOX ", 15000)) return void(Failed = QStringLiteral("F1 showed no box"));
        H.Boxed = S.Output->mid(From);
        H.Box = LastRect(H.Boxed, "BOX");
        // The text right of the box's icon, in the window-text colour on the face colour.
        H.Text = QRect(H.Box.left() + 56, H.Box.top() + 14, H.Box.width() - 68, 14);
        if (WaitForPaint)
            H.Shot = SettledShot(S, [&](const TXwdImage& I) {
                return Count(I, ScreenRgb(clBtnFace), H.Box) >= H.Box.width() * H.Box.height() / 2 &&
                       Count(I, ScreenRgb(clWindowText), H.Text) >= 40;
            });
        Keep(S.Shot(), {H.Box.left(), H.Box.top(), H.Box.right() + 1, H.Box.bottom() + 1}, "find-help");
        D.Key({QStringLiteral("Return")});
        D.Until(H.AfterBox, [](const QByteArray& Q) {
            return ActiveForm(Q) == QStringLiteral("F_Search") && FocusName(Q) == QStringLiteral("CASESens");
        });
        // " Tylko całe &słowa" has no hint: its F1 asks for the dialog's topic.
        D.Key({QStringLiteral("Tab")});
        if (!D.UntilFocus(QStringLiteral("WordsOnly"))) return void(Failed = QStringLiteral("Tab did not reach WordsOnly"));
        const qsizetype Before = S.Output->size();
        D.Key({QStringLiteral("F1")});
        D.Until(H.NoHint, [](const QByteArray& Q) { return LastNumbers(Q, "HELP").value(0) > 0; });
        if (S.Output->indexOf("\nBOX ", Before) >= 0) Failed = QStringLiteral("a box for a control without a hint");
        D.Key({QStringLiteral("Escape")});
    }, QStringLiteral("symbols"));
    return H;
}

}  // namespace

// The help box shows the hint's help part and the focus comes back to the control; F1 on a control
// without a hint asks for the dialog's help topic (62060) and shows no box.
TEST(TabDialogsXvfb, FindDialogF1ShowsTheFocusedControlsHintByRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    const TFindHelp H = RunFindHelp(false);
    if (H.Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(H.Run.Failure.isEmpty()) << H.Run.Failure.toStdString();
    ASSERT_TRUE(H.Run.Ready) << H.Run.Errors.toStdString();
    ASSERT_TRUE(H.Failed.isEmpty()) << H.Failed.toStdString() << H.Run.Output.toStdString() << H.Run.Errors.toStdString();

    EXPECT_EQ(LastBoxText(H.Boxed), QStringLiteral("Rozróżnia wielkie i małe litery.")) << H.Boxed.toStdString();
    EXPECT_FALSE(H.Box.isEmpty()) << H.Boxed.toStdString();
    // The box closed, the focus is back on the control, and no help topic opened with it.
    EXPECT_EQ(ActiveForm(H.AfterBox), QStringLiteral("F_Search")) << H.AfterBox.toStdString();
    EXPECT_EQ(FocusName(H.AfterBox), QStringLiteral("CASESens"));
    EXPECT_EQ(LastNumbers(H.AfterBox, "HELP"), QList<int>{0}) << H.AfterBox.toStdString();
    // Without a hint: the dialog's topic.
    EXPECT_EQ(LastNamed(H.NoHint, "HELP"), qMakePair(QStringLiteral("1"), QStringLiteral("HelpContext 62060")))
        << H.NoHint.toStdString();
}

// The help box of that F1 painted: its text in the window-text colour on the face colour (a box over
// another top-level window looked black in xwd's screenshots).
TEST(TabDialogsXvfb, FindDialogHelpBoxIsPaintedOnTheDisplay) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    const TFindHelp H = RunFindHelp(true);
    if (H.Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(H.Run.Ready) << H.Run.Errors.toStdString();
    ASSERT_FALSE(H.Box.isEmpty()) << H.Failed.toStdString() << H.Run.Output.toStdString();
    EXPECT_GE(Count(H.Shot, ScreenRgb(clWindowText), H.Text), 40);
    EXPECT_GE(Count(H.Shot, ScreenRgb(clBtnFace), H.Box), H.Box.width() * H.Box.height() / 2);
}

// The replace dialog, opened by its shortcut (Ctrl+H) on a cell of the symbol column whose field takes
// its symbols from the producers' catalogue: both symbol buttons show the catalogue's glyph, F1 in a
// combo runs the field's help (the catalogue's selection dialog) and the symbol chosen there becomes
// the combo's text, with the focus back in the combo; cancelling the catalogue ("Anuluj") keeps the
// text. No help topic opens on the way.
TEST(TabDialogsXvfb, ReplaceDialogTakesSymbolsFromTheFieldsCatalogueByRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    TUtf8Locale Utf8;
    QByteArray Start, Chosen, Again, Cancelled;
    QList<bool> LaterSelect;
    QRect OldButton, NewButton;
    TXwdImage Shot;
    QImage Glyph;
    QString Failed;
    const TXvfbRun Run = RunItemsDemo(Sample, [&](const TXvfbSession& S) {
        const TDriver D{S};
        Glyph = ReportedGlyph(*S.Output);
        if (!D.FocusWindow()) return void(Failed = QStringLiteral("no window"));
        D.Click(Point(*S.Output, "CELL 0 0"));
        if (!D.Until(Start, [](const QByteArray& Q) { return LastNumbers(Q, "CURRENT") == QList<int>{0, 0}; }))
            return void(Failed = QStringLiteral("no current cell"));
        const qsizetype From = S.Output->size();
        D.Key({QStringLiteral("ctrl+h")});
        if (!S.WaitFor("SHOWN F_SearchReplace", 15000))
            return void(Failed = QStringLiteral("Ctrl+H opened no replace dialog"));
        OldButton = LastRect(S.Output->mid(From), "RECT SB_OldSymbols");
        NewButton = LastRect(S.Output->mid(From), "RECT SB_NewSymbols");
        Shot = SettledShot(S, [&](const TXwdImage& I) {
            return GlyphShownIn(I, Glyph, OldButton) && GlyphShownIn(I, Glyph, NewButton);
        });
        Keep(S.Shot(), LastNumbers(*S.Output, "DIALOG"), "replace-symbols");
        if (!D.UntilFocus(QStringLiteral("CB_OldStringS"))) return void(Failed = QStringLiteral("no find combo"));
        const qulonglong Dialog = D.XFocus();
        // F1 in the replacement combo: the catalogue opens on the symbol typed; the next one is chosen.
        D.Key({QStringLiteral("alt+n")});
        if (!D.UntilFocus(QStringLiteral("CB_NewStrings"))) return void(Failed = QStringLiteral("no replacement combo"));
        D.Key({QStringLiteral("ctrl+a")});
        D.Type(QStringLiteral("MIEDZPOL"));
        if (!D.Until(Chosen, [](const QByteArray& Q) { return LastNamed(Q, "FOCUS").second == QStringLiteral("MIEDZPOL"); }))
            return void(Failed = QStringLiteral("the symbol typed did not reach the replacement combo"));
        D.Key({QStringLiteral("F1")});
        if (!S.WaitFor("SHOWN F_Cat", 15000)) return void(Failed = QStringLiteral("F1 opened no catalogue"));
        if (!D.UntilFocus(QStringLiteral("LB_Items"))) return void(Failed = QStringLiteral("no catalogue list"));
        D.Key({QStringLiteral("Down")});
        D.Key({QStringLiteral("Return")});
        if (!D.Until(Chosen, [](const QByteArray& Q) {
                return ActiveForm(Q) == QStringLiteral("F_SearchReplace") && FocusName(Q) == QStringLiteral("CB_NewStrings") &&
                       LastNamed(Q, "FOCUS").second != QStringLiteral("MIEDZPOL");
            }))
            return void(Failed = QStringLiteral("the choice did not come back to the replacement combo"));
        // F1 there again, twice: each opens the selection with "Wybierz" (the second one opened the
        // catalogue only to be viewed); the second time it is clicked (the next symbol), the third time
        // the catalogue is cancelled.
        for (int I = 0; I < 2; ++I) {
            const qsizetype At = S.Output->size();
            if (!D.UntilXFocus(Dialog)) return void(Failed = QStringLiteral("the display's focus did not come back"));
            D.Key({QStringLiteral("F1")});
            if (!S.WaitFor("SHOWN F_Cat", 15000)) return void(Failed = QStringLiteral("a later F1 opened no catalogue"));
            if (!D.UntilFocus(QStringLiteral("LB_Items"))) return void(Failed = QStringLiteral("no later catalogue list"));
            LaterSelect << S.Output->mid(At).contains("AT Btn_Select ");
            if (I == 0 && LaterSelect.back()) {
                D.Key({QStringLiteral("Down")});
                D.Click(Point(*S.Output, "AT Btn_Select"));
            } else {
                // Escape: the click on "Anuluj" below would find the pointer there already, unmoved.
                D.Key({QStringLiteral("Escape")});
            }
            if (!D.Until(I == 0 ? Again : Chosen, [](const QByteArray& Q) {
                    return ActiveForm(Q) == QStringLiteral("F_SearchReplace") && FocusName(Q) == QStringLiteral("CB_NewStrings");
                }))
                return void(Failed = QStringLiteral("the replace dialog did not come back with its replacement combo"));
        }
        // F1 in the search combo, the catalogue cancelled: the text stays.
        if (!D.UntilXFocus(Dialog)) return void(Failed = QStringLiteral("the display's focus did not come back"));
        D.Key({QStringLiteral("alt+j")});
        if (!D.UntilFocus(QStringLiteral("CB_OldStringS"))) return void(Failed = QStringLiteral("Alt+J left the focus"));
        D.Key({QStringLiteral("ctrl+a")});
        D.Type(QStringLiteral("TERMAX"));
        D.Until(Cancelled, [](const QByteArray& Q) { return LastNamed(Q, "FOCUS").second == QStringLiteral("TERMAX"); });
        D.Key({QStringLiteral("F1")});
        if (!S.WaitFor("SHOWN F_Cat", 15000)) return void(Failed = QStringLiteral("F1 opened no second catalogue"));
        if (!D.UntilFocus(QStringLiteral("LB_Items"))) return void(Failed = QStringLiteral("no second catalogue list"));
        D.Click(Point(*S.Output, "AT Btn_Cancel"));
        D.Until(Cancelled, [](const QByteArray& Q) {
            return ActiveForm(Q) == QStringLiteral("F_SearchReplace") && FocusName(Q) == QStringLiteral("CB_OldStringS");
        });
        D.Key({QStringLiteral("Escape")});
    }, QStringLiteral("symbols"));
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_TRUE(Failed.isEmpty()) << Failed.toStdString() << Run.Output.toStdString() << Run.Errors.toStdString();

    // The glyph on both buttons, its transparent colour nowhere.
    ASSERT_FALSE(Glyph.isNull()) << Run.Output.toStdString();
    ASSERT_FALSE(OldButton.isEmpty()) << Run.Output.toStdString();
    EXPECT_TRUE(GlyphShownIn(Shot, Glyph, OldButton));
    EXPECT_TRUE(GlyphShownIn(Shot, Glyph, NewButton));
    // The symbols in the catalogue's order: the rows' first cells.
    QStringList Symbols;
    for (const QString& R : LastRows(Start)) Symbols << R.section(QLatin1Char('|'), 0, 0);
    ASSERT_GE(Symbols.size(), 5) << Start.toStdString();
    const auto After = [&](const char* S) { return Symbols.value(Symbols.indexOf(QLatin1String(S)) + 1); };
    // The second F1 chose the symbol after that one, the third kept it.
    EXPECT_EQ(LaterSelect, (QList<bool>{true, true})) << Again.toStdString();
    EXPECT_EQ(LastNamed(Again, "FOCUS"), qMakePair(QStringLiteral("CB_NewStrings"), After(qPrintable(After("MIEDZPOL")))))
        << Again.toStdString();
    EXPECT_EQ(LastNamed(Chosen, "FOCUS"), qMakePair(QStringLiteral("CB_NewStrings"), After(qPrintable(After("MIEDZPOL")))))
        << Chosen.toStdString();
    EXPECT_EQ(LastNamed(Cancelled, "FOCUS"), qMakePair(QStringLiteral("CB_OldStringS"), QStringLiteral("TERMAX")))
        << Cancelled.toStdString();
    // The field's help took F1: no help topic.
    EXPECT_EQ(LastNumbers(Cancelled, "HELP"), QList<int>{0}) << Cancelled.toStdString();
}
