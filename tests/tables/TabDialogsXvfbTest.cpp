// The find, replace and sort dialogs as real windows over the producers' item table of the sample
// catalogues, driven by real X input (xdotool): the found cell becomes current, a replace-all rewrites
// the items' addresses in one undo step, and the sort key chosen orders the rows.
// ARD_XVFB_SCREENSHOT=<dir/name.png> keeps each dialog and the sorted table as <dir/name>-<what>.png.
#include "XvfbSupport.h"

#include "../catalogs/SampleCatalogs.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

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

// The item table demo over the sample folder on a 1024 x 768 display.
TXvfbRun RunItemsDemo(const QString& Sample, const std::function<void(const TXvfbSession&)>& Script) {
    return RunOnXvfb(QStringLiteral(ARD_TABLES_ITEMS_DEMO),
                     {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
                     {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}}, Script);
}

}  // namespace

TEST(TabDialogsXvfb, FindReplaceAndSortDialogsOverTheProducersItemTable) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    QByteArray Found, Replaced, Sorted;
    QList<int> Moved, Reopened;
    bool AltN = false;
    QString Failed;
    // xdotool reads its text in the locale's encoding: a UTF-8 one that exists.
    struct TLocale {
        const QByteArray Saved = qgetenv("LC_ALL");
        TLocale() { qputenv("LC_ALL", "C.UTF-8"); }
        ~TLocale() {
            if (Saved.isNull()) qunsetenv("LC_ALL");
            else qputenv("LC_ALL", Saved);
        }
    } Utf8;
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
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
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

// Real keys in the cell editor: Shift+Alt+Backspace (nobody's shortcut) deletes nothing, and undo
// (Alt+Backspace) and redo (Ctrl+Alt+Backspace) reach the table from the editor.
TEST(TabDialogsXvfb, EditShortcutsReachTheTableFromTheCellEditorByRealInput) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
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
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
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
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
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
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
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
