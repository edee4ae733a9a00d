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
#include <QThread>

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

}  // namespace

TEST(TabDialogsXvfb, FindReplaceAndSortDialogsOverTheProducersItemTable) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    QByteArray Found, Replaced, Sorted;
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
    const QStringList Screen{QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")};
    const QString Xdotool = QStringLiteral("xdotool");
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_TABLES_ITEMS_DEMO), Screen, {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}},
        [&](const TXvfbSession& S) {
            const QStringList Slowly{QStringLiteral("--delay"), QStringLiteral("60")};
            auto Key = [&](const QStringList& Keys) {
                return S.Tool(Xdotool, QStringList{QStringLiteral("key")} + Slowly + Keys);
            };
            auto Type = [&](const QString& Text) {
                return S.Tool(Xdotool, QStringList{QStringLiteral("type")} + Slowly + QStringList{Text});
            };
            auto Click = [&](const QStringList& P) {
                return P.size() == 2 &&
                       S.Tool(Xdotool, QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + P) &&
                       S.Tool(Xdotool, {QStringLiteral("click"), QStringLiteral("1")});
            };
            auto Command = [&](const char* C, const QByteArray& Wait) {
                S.Demo->write(QByteArray(C) + '\n');
                S.Demo->waitForBytesWritten(1000);
                return S.WaitFor(Wait, 10000);
            };
            auto Report = [&](QByteArray& Into) {
                const qsizetype From = S.Output->size();
                if (Command("report", "REPORTED")) Into = S.Output->mid(From);
            };
            // The window takes the keyboard as the window manager would give it on a click.
            if (!S.Tool(Xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                  QStringLiteral("ard_tables_items_demo"), QStringLiteral("windowfocus"),
                                  QStringLiteral("--sync")}))
                return void(Failed = QStringLiteral("no window"));
            if (!S.MapPolishLetters()) Failed = QStringLiteral("xmodmap");
            QThread::msleep(300);
            // Find: the text typed into the find dialog, Enter.
            Click(Point(*S.Output, "CELL 0 0"));
            QThread::msleep(200);
            if (!Command("find", "SHOWN F_Search")) return void(Failed = QStringLiteral("no find dialog"));
            QThread::msleep(300);
            Key({QStringLiteral("ctrl+a")});
            Type(QStringLiteral("miedź"));
            QThread::msleep(200);
            Keep(S.Shot(), LastNumbers(*S.Output, "DIALOG"), "find");
            Key({QStringLiteral("Return")});
            Report(Found);
            // Replace: from the first row (a click on its name; the pointer must move for --sync), every "ul."
            // by "ulica", without questions ("Wszystkie").
            Click(Point(*S.Output, "CELL 1 0"));
            QThread::msleep(200);
            if (!Command("replace", "SHOWN F_SearchReplace")) return void(Failed = QStringLiteral("no replace dialog"));
            QThread::msleep(300);
            Key({QStringLiteral("ctrl+a")});
            Type(QStringLiteral("ul."));
            // "Zamień &na:" takes the focus to the replacement combo.
            Key({QStringLiteral("alt+n"), QStringLiteral("ctrl+a")});
            Type(QStringLiteral("ulica"));
            Key({QStringLiteral("alt+y")});
            QThread::msleep(200);
            Keep(S.Shot(), LastNumbers(*S.Output, "DIALOG"), "replace");
            Key({QStringLiteral("alt+w")});
            Report(Replaced);
            // Sort: the second key (the name) clicked, OK.
            if (!Command("sort", "SHOWN F_SortFormat")) return void(Failed = QStringLiteral("no sort dialog"));
            QThread::msleep(300);
            Click(Point(*S.Output, "AT RadioGroup1"));
            QThread::msleep(200);
            Keep(S.Shot(), LastNumbers(*S.Output, "DIALOG"), "sort");
            Click(Point(*S.Output, "AT B_OK"));
            Report(Sorted);
            QThread::msleep(300);
            Keep(S.Shot(), LastNumbers(*S.Output, "TABLE"), "sorted");
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_TRUE(Failed.isEmpty()) << Failed.toStdString() << Run.Output.toStdString() << Run.Errors.toStdString();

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
    const QString Xdotool = QStringLiteral("xdotool");
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_TABLES_ITEMS_DEMO), {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}}, [&](const TXvfbSession& S) {
            auto Key = [&](const QString& K) { return S.Tool(Xdotool, {QStringLiteral("key"), K}); };
            auto Report = [&](QByteArray& Into) {
                const qsizetype From = S.Output->size();
                S.Demo->write("report\n");
                S.Demo->waitForBytesWritten(1000);
                if (S.WaitFor("REPORTED", 10000)) Into = S.Output->mid(From);
                return !Into.isEmpty();
            };
            // Reports until one says Condition (the keys go through the display, the reports through a pipe).
            auto Until = [&](QByteArray& Into, const std::function<bool(const QByteArray&)>& Condition) {
                QElapsedTimer Clock;
                Clock.start();
                while (Clock.elapsed() < 15000) {
                    Into.clear();
                    if (Report(Into) && Condition(Into)) return true;
                }
                return false;
            };
            if (!S.Tool(Xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                  QStringLiteral("ard_tables_items_demo"), QStringLiteral("windowfocus"), QStringLiteral("--sync")}))
                return void(Failed = QStringLiteral("no window"));
            // The name of the first row: a click opens its editor.
            const QStringList Cell = Point(*S.Output, "CELL 1 0");
            if (Cell.size() != 2 || !S.Tool(Xdotool, QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + Cell +
                                                          QStringList{QStringLiteral("click"), QStringLiteral("1")}))
                return void(Failed = QStringLiteral("no click"));
            if (!Until(Opened, [](const QByteArray& R) { return LastNumbers(R, "EDITOR").size() >= 2; }))
                return void(Failed = QStringLiteral("no editor"));
            // Nobody's chord and redo with nothing to redo: nothing changes; leaving the cell writes nothing.
            Key(QStringLiteral("shift+alt+BackSpace"));
            Key(QStringLiteral("ctrl+alt+BackSpace"));
            Report(AfterRedoChord);
            Key(QStringLiteral("Down"));
            if (!Until(Left, [](const QByteArray& R) { return LastNumbers(R, "EDITOR").mid(0, 2) == QList<int>{1, 1}; }))
                return void(Failed = QStringLiteral("the editor did not move down"));
            // A typed cell, then undo and redo by their chords from the next row's editor.
            Key(QStringLiteral("Up"));
            S.Tool(Xdotool, {QStringLiteral("type"), QStringLiteral("Zmieniony")});
            Key(QStringLiteral("Down"));
            if (!Until(Undone, [](const QByteArray& R) { return LastNumbers(R, "UNDO") == QList<int>{1}; }))
                return void(Failed = QStringLiteral("no typed step"));
            Key(QStringLiteral("alt+BackSpace"));
            if (!Until(Undone, [](const QByteArray& R) { return LastNumbers(R, "REDO") == QList<int>{1}; }))
                return void(Failed = QStringLiteral("no undo"));
            Key(QStringLiteral("ctrl+alt+BackSpace"));
            if (!Until(Redone, [](const QByteArray& R) { return LastNumbers(R, "REDO") == QList<int>{0}; }))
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
