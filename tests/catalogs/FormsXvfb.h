#pragma once
// What the Xvfb tests of the catalogue forms share: xdotool steps on a form demo's windows, each noted
// for the failure message, and a catalogue saved through the save dialog as the generator reads it back.
#include "XvfbSupport.h"
#include "XvfbWaits.h"
#include "SampleCatalogs.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

// The value after "NAME " on the last line that starts with it.
inline QString LastValue(const QByteArray& Output, const QByteArray& Name) {
    QString Found;
    for (const QByteArray& Line : Output.split('\n'))
        if (Line.startsWith(Name + ' ')) Found = QString::fromUtf8(Line.mid(Name.size() + 1));
    return Found;
}

// How many pixels of each colour (a TColor) the shot holds, in one pass over it.
inline std::map<unsigned, int> ColourCounts(const TXwdImage& I, const std::vector<unsigned>& Colours) {
    std::map<QRgb, unsigned> ByRgb;
    std::map<unsigned, int> Counts;
    for (unsigned C : Colours) ByRgb[ScreenRgb(TColor(C))] = C, Counts[C] = 0;
    for (int Y = 0; Y < I.Height; ++Y)
        for (int X = 0; X < I.Width; ++X)
            if (const auto At = ByRgb.find(I.Pixel(X, Y)); At != ByRgb.end()) ++Counts[At->second];
    return Counts;
}

// A click at the point of the demo's "NAME x y" line in Output; false when there is none.
inline bool ClickOn(const TXvfbSession& S, const QByteArray& Output, const QByteArray& Name) {
    const QList<int> P = OutputNumbers(Output, Name);
    if (P.size() != 2) return false;
    return S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(P[0]),
                                              QString::number(P[1])}) &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

// A file's identity, time and size as one text (empty when there is no file): a save that puts a new
// file in its place changes it.
inline QByteArray FileStamp(const QString& File) {
    struct stat St;
    if (::stat(QFile::encodeName(File).constData(), &St) != 0) return {};
    return QByteArray::number(qulonglong(St.st_dev)) + ':' + QByteArray::number(qulonglong(St.st_ino)) + ':' +
           QByteArray::number(qlonglong(St.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(St.st_mtim.tv_nsec)) + ':' +
           QByteArray::number(qlonglong(St.st_size));
}

// xdotool on a form demo, every step noted in Steps ("(failed)" after the ones that failed).
struct TFormSteps {
    const TXvfbSession& S;
    QByteArray& Steps;

    bool Tool(const QStringList& Args, const char* Step) const {
        const bool Ok = S.Tool(QStringLiteral("xdotool"), Args);
        Steps += QByteArray(Step) + (Ok ? " " : "(failed) ");
        return Ok;
    }
    // Focuses the visible window whose name matches Pattern; with Wait, searches until one shows (a
    // search that failed because a window went while it looked is tried again, within a bound only a
    // hung run reaches).
    bool Focus(const QString& Pattern, const char* Step, bool Wait) const {
        QStringList Args{QStringLiteral("search")};
        if (Wait) Args << QStringLiteral("--sync");
        Args << QStringLiteral("--onlyvisible") << QStringLiteral("--name") << Pattern << QStringLiteral("windowfocus")
             << QStringLiteral("--sync");
        if (!Wait) return Tool(Args, Step);
        const bool Ok = PollUntil([&] { return S.Tool(QStringLiteral("xdotool"), Args); }, 30000 * XvfbWaitScale());
        Steps += QByteArray(Step) + (Ok ? " " : "(failed) ");
        return Ok;
    }
    // What the demo prints for "report", up to its SHOWN line; empty when it does not answer.
    QByteArray Report() const {
        const qsizetype From = S.Output->size();
        S.Demo->write("report\n");
        return S.WaitFor("SHOWN", 10000) ? S.Output->mid(From) : QByteArray();
    }
    // The report once Ready holds for it: the input sent before may still be on its way to the demo's
    // queue (at most Ms, a bound stretched for a loaded machine); the last report when it never does.
    QByteArray ReportWhen(const std::function<bool(const QByteArray&)>& Ready, int Ms = 10000 * XvfbWaitScale()) const {
        QByteArray Last;
        PollUntil([&] { return Ready(Last = Report()); }, Ms);
        return Last;
    }
    // The demo's answer to "keyboard": the title of the window that holds the keyboard in the program's
    // own view, and the text of its focused edit ("-" for no edit); empty when it does not answer.
    std::pair<QString, QString> Keyboard() const {
        const qsizetype From = S.Output->size();
        S.Demo->write("keyboard\n");
        if (!S.WaitFor("KEYBOARD ", 10000)) return {};
        const qsizetype At = S.Output->indexOf("KEYBOARD ", From);
        // The whole line.
        if (S.Output->indexOf('\n', At) < 0 && !S.WaitFor("\n", 10000)) return {};
        const QByteArray Line = S.Output->mid(At + 9, S.Output->indexOf('\n', At) - At - 9);
        const qsizetype Tab = Line.indexOf('\t');
        return {QString::fromUtf8(Line.left(Tab)), QString::fromUtf8(Line.mid(Tab + 1))};
    }
    // Asks the demo until Holds is true for its keyboard answer (at most a bound only a hung run
    // reaches); the step is noted with the last answer when it never is.
    bool KeyboardWhen(const std::function<bool(const QString& Window, const QString& Text)>& Holds, const char* Step) const {
        std::pair<QString, QString> Last;
        const bool Ok = PollUntil([&] { return Holds((Last = Keyboard()).first, Last.second); }, 10000 * XvfbWaitScale());
        Steps += QByteArray(Step) + (Ok ? QByteArray(" ") : "(failed: " + Last.first.toUtf8() + " | " + Last.second.toUtf8() + ") ");
        return Ok;
    }
    // Commits the dialog with its OK button, selects every item, saves: in the save dialog (its caption
    // starting with Dialog) File is named and confirmed, and the save has put a new file in its place
    // (it writes a new file and renames it over the old one: from then on the name holds the whole new
    // file). The buttons' places are the demo's lines Ok, All and Save in Output. False when a button or
    // the save dialog is not there, or the file was not replaced (with the windows shown then in Steps).
    bool SaveEveryItem(const QByteArray& Output, const QByteArray& Ok, const QByteArray& All, const QByteArray& Save,
                       const QString& Dialog, const QString& File) const {
        const QByteArray Before = FileStamp(File);
        // The clicks reach the dialog in their order, each handled before the next is looked at.
        if (!ClickOn(S, Output, Ok) || !ClickOn(S, Output, All) || !ClickOn(S, Output, Save)) return false;
        if (!Focus(QLatin1Char('^') + Dialog, "save dialog", true)) return false;
        // The display gives the dialog the focus before the program has taken it for its active window
        // (well after, on a loaded machine). Keys read in between still reach the name edit, but the
        // dialog writes the file its list selects for the typed name over the text of an edit it takes
        // for unfocused: "Rury.pipe" once ".../Rury" was typed (its default suffix added), then
        // "Rury.pipe.pipe", and the dialog was never confirmed.
        // On a loaded display the program may also lose the keyboard for a moment after the dialog took
        // it (no window holds it in its own view), with the same overwriting of keys read then: the name
        // is typed again once the dialog holds the keyboard again, a few times at most.
        for (int Typed = 1;; ++Typed) {
            if (!KeyboardWhen([&](const QString& Window, const QString& Text) { return Window.startsWith(Dialog) && Text != QLatin1String("-"); },
                              "dialog has the keyboard"))
                return false;
            Tool({QStringLiteral("key"), QStringLiteral("ctrl+a")}, "select name");
            Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), File}, "name");
            // The keys may reach the edit well after xdotool has sent them: the whole name is there
            // before it is confirmed.
            if (KeyboardWhen([&](const QString&, const QString& Text) { return Text == File; }, "name in the edit")) break;
            if (Typed == 3) return false;
        }
        Tool({QStringLiteral("key"), QStringLiteral("Return")}, "confirm");
        if (PollUntil([&] { const QByteArray Now = FileStamp(File); return !Now.isEmpty() && Now != Before; }, 60000 * XvfbWaitScale())) {
            Steps += "saved ";
            return true;
        }
        Steps += "not saved, windows shown: " + VisibleWindowNames(S).join(QStringLiteral(", ")).toUtf8() + ' ';
        return false;
    }
};

// The generator's "--rows" lines of the saved file (Got) are Expected, item by item (a catalogue saves
// its items in its own order). Context tells how far the run came: with the first difference too, since
// a save that never reached the file leaves it as it was.
inline void ExpectRowsByItem(const QStringList& Got, const QStringList& Expected, const std::string& Context) {
    const auto Saved = RowsByItem(Got), Want = RowsByItem(Expected);
    ASSERT_FALSE(Saved.empty()) << Context;
    bool Told = false;
    for (const auto& [Symbol, Lines] : Want) {
        SCOPED_TRACE(Symbol.toStdString());
        const std::string Got =
            Saved.count(Symbol) ? Saved.at(Symbol).join(QLatin1Char('\n')).toStdString() : std::string("(missing)");
        const std::string Wanted = Lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Got, Wanted) << (Told ? std::string() : Context);
        Told = Told || Got != Wanted;
    }
    EXPECT_EQ(Saved.size(), Want.size());
}

// Every item of File is still there as Items ("--read" before the save) had it, under the file's version.
inline void ExpectItemsAsBefore(const QString& File, const QStringList& Items) {
    QStringList Saved = GeneratorLines(QStringLiteral("--read"), File), Read = Items;
    ASSERT_FALSE(Saved.isEmpty());
    EXPECT_EQ(Saved.first(), Read.first());
    Saved.sort();
    Read.sort();
    EXPECT_EQ(Saved.join(QLatin1Char('\n')).toStdString(), Read.join(QLatin1Char('\n')).toStdString());
}
