// The valve forms as real windows on a virtual display, driven by real X input (xdotool): every page of
// the valve and series forms is reached by a click on its tab, shows the item's rows in its tables, the
// documents only on the documents page, and the valve's picture block drawn in its drawing window (dark
// pixels inside the window). With ARD_XVFB_SCREENSHOT the drawings page is kept as a screenshot. A valve's
// rows and presets typed into the tables and saved are in the file as the generator's own reader reads it
// (with ARD_XVFB_SCREENSHOT the page of the typed rows is kept, docs/valves-presets.png).
#include "TestSkips.h"
#include "FormsXvfb.h"

#include <QStandardPaths>

#include <gtest/gtest.h>
#include "TestPaths.h"

TEST(ValveFormsXvfb, EveryPageOfTheValveFormsShowsItsRowsDocumentsAndDrawings) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    struct TPage {
        int Page;
        std::vector<QByteArray> Tables;  // the page's row tables: each shows every row of the item
        bool Documents;
        bool Picture;   // the picture block is drawn in the page's drawing window
        bool Screenshot;
    };
    struct TFormCase {
        const char* Item;
        const char* Class;
        std::vector<TPage> Pages;
    } Forms[] = {
        {"ZT-15-W", "TF_CatDztItem",
         {{1, {"T_DnItems", "T_Presets"}, false, false, false},
          {3, {}, false, true, true},
          {4, {}, true, false, false},
          {0, {}, false, false, false}}},
        {"ZT-CYR-15", "TF_CatDztItem", {{2, {"T_TcyrItems"}, false, false, false}, {1, {"T_DnItems"}, false, false, false}}},
        {"SERIA-ZK", "TF_CatDztSeriesItem",
         {{0, {"T_SerieItems"}, false, false, false}, {2, {}, true, false, false}, {1, {}, false, false, false}}},
    };
    for (const TFormCase& F : Forms) {
        SCOPED_TRACE(F.Item);
        struct TSeen {
            QByteArray Report;
            int Dark = -1;  // dark pixels inside the picture's drawing window
        };
        std::vector<TSeen> Seen;
        QByteArray Steps;
        const TXvfbRun Run = RunOnXvfb(
            BuiltProgram(ArdPath::ValveFormsDemo), {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
            {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_ITEM"), QString::fromLatin1(F.Item)}},
            [&](const TXvfbSession& S) {
                const TFormSteps D{S, Steps};
                if (!D.Focus(QStringLiteral("^Katalog"), "focus", false)) return;
                QByteArray Last = *S.Output;
                for (const TPage& P : F.Pages) {
                    TSeen Page;
                    if (!ClickOn(S, Last, "TAB" + QByteArray::number(P.Page))) {
                        Steps += "no tab " + QByteArray::number(P.Page) + ' ';
                        return;
                    }
                    const QString Form = QString::fromLatin1(F.Class) + QLatin1Char(' ') + QString::number(P.Page);
                    Page.Report = D.ReportWhen([&](const QByteArray& R) { return LastValue(R, "FORM") == Form; });
                    if (Page.Report.isEmpty()) return;
                    // The block is drawn some time after the demo has reported the page: the shot once
                    // the drawing window shows it (the last one, when it never does).
                    const QList<int> W = OutputNumbers(Page.Report, "DWND");
                    const auto Dark = [&](const TXwdImage& I) {
                        int Count = 0;
                        I.Box(ScreenRgb(clBlack), QRect(QPoint(W[0], W[1]), QPoint(W[2] - 1, W[3] - 1)), &Count);
                        return Count;
                    };
                    if (W.size() == 4) {
                        const TXwdImage Shot = SettledShot(S, [&](const TXwdImage& I) { return Dark(I) > 20; });
                        if (Shot.Width) Page.Dark = Dark(Shot);
                        if (P.Screenshot) Shot.SaveIfAsked();
                    } else if (P.Screenshot) {
                        TXwdImage Shot;
                        if (Shot.Read(S.Shot())) Shot.SaveIfAsked();
                    }
                    Seen.push_back(Page);
                    Last = Page.Report;
                }
            });
        if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
        ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
        ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
        ASSERT_EQ(Seen.size(), F.Pages.size()) << Steps.constData() << Run.Output.toStdString() << Run.Errors.right(20000).toStdString();
        for (size_t I = 0; I < F.Pages.size(); ++I) {
            const TPage& P = F.Pages[I];
            const TSeen& S = Seen[I];
            SCOPED_TRACE(P.Page);
            EXPECT_EQ(LastValue(S.Report, "FORM"), QString::fromLatin1(F.Class) + QLatin1Char(' ') + QString::number(P.Page))
                << S.Report.constData();
            for (const QByteArray& Name : P.Tables) {
                SCOPED_TRACE(Name.constData());
                const QStringList Rows = LastValue(S.Report, "TABLE " + Name).split(QLatin1Char(' '));
                ASSERT_EQ(Rows.size(), 2) << S.Report.constData();
                EXPECT_GT(Rows[0].toInt(), 0);
                EXPECT_EQ(Rows[0], Rows[1]);
            }
            EXPECT_EQ(LastValue(S.Report, "DOCS"), P.Documents ? "1" : "0");
            if (P.Picture) EXPECT_GT(S.Dark, 20) << S.Report.constData();
            else EXPECT_EQ(S.Dark, -1);
        }
    }
}

// A valve's DN row and presets typed into the extended dialog's tables on a real display (a click in a
// cell, the text typed; Down on the last preset adds one), committed, every item selected and saved
// through the dialog's save dialog: the generator's own reader finds in the file the typed catalogue
// number, the changed Kv and the new preset after the others, every other row and item as they were.
TEST(ValveFormsXvfb, PresetsTypedIntoTheExtendedDialogAreSavedAndReadBackByTheGenerator) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString File = Sample + QStringLiteral("Armatura.dzt");
    const QStringList Items = GeneratorLines(QStringLiteral("--read"), File);
    const QStringList Before = GeneratorLines(QStringLiteral("--rows"), File);
    ASSERT_EQ(Before.size(), 42);
    ASSERT_TRUE(Before.contains(QStringLiteral("preset\tZT-15-W\t1\t3\t0.16")));
    QStringList After;
    QByteArray Steps, Shown;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ValveFormsDemo), {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_ITEM"), QStringLiteral("ZT-15-W")}},
        [&](const TXvfbSession& S) {
            const TFormSteps D{S, Steps};
            // A click in the cell of the table's row under the field.
            auto ClickCell = [&](const char* Table, int Row, const char* Field) {
                const qsizetype From = S.Output->size();
                S.Demo->write(QByteArray("cell ") + Table + ' ' + QByteArray::number(Row) + ' ' + Field + '\n');
                Steps += QByteArray(Table) + ' ' + QByteArray::number(Row) + ' ' + Field + ": ";
                return S.WaitFor("CELL", 5000) && ClickOn(S, S.Output->mid(From), "CELL");
            };
            auto Type = [&](const QString& Text) {
                return D.Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), Text}, "type");
            };
            if (!D.Focus(QStringLiteral("^Katalog"), "focus", false)) return;
            if (!ClickOn(S, *S.Output, "TAB1")) return;
            // The DN 15 row's catalogue number; a click on its DN writes it and keeps the row.
            if (!ClickCell("T_DnItems", 1, "PF_DnCatSymbol")) return;
            Type(QStringLiteral("ZT-15-W-NOWY"));
            if (!ClickCell("T_DnItems", 1, "PF_Dn")) return;
            Shown = D.ReportWhen([](const QByteArray& R) { return LastValue(R, "DNROW") == "1"; });
            // Preset "3" gets another Kv; Down on the last preset adds one, its symbol and Kv typed; Up
            // writes the last cell.
            if (!ClickCell("T_Presets", 4, "PF_PresetKv")) return;
            Type(QStringLiteral("0,2"));
            if (!ClickCell("T_Presets", 6, "PF_PresetSymbol")) return;
            D.Tool({QStringLiteral("key"), QStringLiteral("Down")}, "down");
            Type(QStringLiteral("0"));
            if (!ClickCell("T_Presets", 7, "PF_PresetKv")) return;
            Type(QStringLiteral("0,02"));
            D.Tool({QStringLiteral("key"), QStringLiteral("Up")}, "up");
            // The buttons' places; the keys before reach the dialog ahead of the clicks after.
            const QByteArray Last = D.Report();
            TXwdImage Image;
            if (Image.Read(S.Shot())) Image.SaveIfAsked();
            // Committed, every item selected, saved under the catalogue's own file.
            if (!D.SaveEveryItem(Last, "AT_Ok", "AT_All", "AT_Save", QStringLiteral("Zachowaj armatur"), File)) return;
            After = GeneratorLines(QStringLiteral("--rows"), File);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    // The DN row entered by the click shows its presets (an editable table fills its window with empty
    // rows, which the save leaves out).
    EXPECT_EQ(LastValue(Shown, "ITEM"), "ZT-15-W") << Steps.constData() << Shown.constData();
    EXPECT_EQ(LastValue(Shown, "DNROW"), "1") << Shown.constData();
    EXPECT_GE(LastValue(Shown, "TABLE T_Presets").section(QLatin1Char(' '), 0, 0).toInt(), 7) << Shown.constData();
    QStringList Expected = Before;
    Expected.replace(Expected.indexOf(QStringLiteral("dnrow\tZT-15-W\t1\tDN15\tZT-15-W-15")),
                     QStringLiteral("dnrow\tZT-15-W\t1\tDN15\tZT-15-W-NOWY"));
    Expected.replace(Expected.indexOf(QStringLiteral("preset\tZT-15-W\t1\t3\t0.16")), QStringLiteral("preset\tZT-15-W\t1\t3\t0.2"));
    Expected.insert(Expected.indexOf(QStringLiteral("preset\tZT-15-W\t1\t1\t0.05")) + 1, QStringLiteral("preset\tZT-15-W\t1\t0\t0.02"));
    ASSERT_NO_FATAL_FAILURE(
        ExpectRowsByItem(After, Expected, Steps.toStdString() + Run.Output.toStdString() + Run.Errors.right(20000).toStdString()));
    // Every item is still there as it was, under the valve file's version.
    ExpectItemsAsBefore(File, Items);
}
