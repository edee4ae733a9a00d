#pragma once
// What the Xvfb tests of the catalogue forms share: xdotool steps on a form demo's windows, each noted
// for the failure message, and a catalogue saved through the save dialog as the generator reads it back.
#include "XvfbSupport.h"
#include "XvfbWaits.h"
#include "SampleCatalogs.h"

#include <gtest/gtest.h>

#include <string>

// The value after "NAME " on the last line that starts with it.
inline QString LastValue(const QByteArray& Output, const QByteArray& Name) {
    QString Found;
    for (const QByteArray& Line : Output.split('\n'))
        if (Line.startsWith(Name + ' ')) Found = QString::fromUtf8(Line.mid(Name.size() + 1));
    return Found;
}

// A click at the point of the demo's "NAME x y" line in Output; false when there is none.
inline bool ClickOn(const TXvfbSession& S, const QByteArray& Output, const QByteArray& Name) {
    const QList<int> P = OutputNumbers(Output, Name);
    if (P.size() != 2) return false;
    return S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(P[0]),
                                              QString::number(P[1])}) &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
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
    // search that failed because a window went while it looked is tried again, at most 30 s).
    bool Focus(const QString& Pattern, const char* Step, bool Wait) const {
        QStringList Args{QStringLiteral("search")};
        if (Wait) Args << QStringLiteral("--sync");
        Args << QStringLiteral("--onlyvisible") << QStringLiteral("--name") << Pattern << QStringLiteral("windowfocus")
             << QStringLiteral("--sync");
        if (!Wait) return Tool(Args, Step);
        const bool Ok = PollUntil([&] { return S.Tool(QStringLiteral("xdotool"), Args); }, 30000);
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
    // queue (at most Ms); the last report when it never does.
    QByteArray ReportWhen(const std::function<bool(const QByteArray&)>& Ready, int Ms = 10000) const {
        QByteArray Last;
        PollUntil([&] { return Ready(Last = Report()); }, Ms);
        return Last;
    }
    // Commits the dialog with its OK button, selects every item, saves: in the save dialog (its caption
    // starting with Dialog) File is named and confirmed. The buttons' places are the demo's lines Ok, All
    // and Save in Output. False when a button or the save dialog is not there.
    bool SaveEveryItem(const QByteArray& Output, const QByteArray& Ok, const QByteArray& All, const QByteArray& Save,
                       const QString& Dialog, const QString& File) const {
        // The clicks reach the dialog in their order, each handled before the next is looked at.
        if (!ClickOn(S, Output, Ok) || !ClickOn(S, Output, All) || !ClickOn(S, Output, Save)) return false;
        if (!Focus(QLatin1Char('^') + Dialog, "save dialog", true)) return false;
        Tool({QStringLiteral("key"), QStringLiteral("ctrl+a")}, "select name");
        Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), File}, "name");
        Tool({QStringLiteral("key"), QStringLiteral("Return")}, "confirm");
        return true;
    }
};

// The generator's lines for File with Option once they hold Marker (the save has reached the file), at
// most 60 s (a sanitizer build under load); the last read when they never do.
inline QStringList LinesOnceSaved(const QString& Option, const QString& File, const QString& Marker) {
    QStringList Lines;
    PollUntil([&] { return (Lines = GeneratorLines(Option, File)).join(QLatin1Char('\n')).contains(Marker); }, 60000);
    return Lines;
}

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
