// The valve forms as real windows on a virtual display, driven by real X input (xdotool): every page of
// the valve and series forms is reached by a click on its tab, shows the item's rows in its tables, the
// documents only on the documents page, and the valve's picture block drawn in its drawing window (dark
// pixels inside the window). With ARD_XVFB_SCREENSHOT the drawings page is kept as a screenshot.
#include "XvfbSupport.h"
#include "SampleCatalogs.h"

#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

bool Click(const TXvfbSession& S, const QList<int>& P) {
    if (P.size() != 2) return false;
    return S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(P[0]),
                                              QString::number(P[1])}) &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

// The value after "NAME " on the last line that starts with it.
QString LastValue(const QByteArray& Output, const QByteArray& Name) {
    QString Found;
    for (const QByteArray& Line : Output.split('\n'))
        if (Line.startsWith(Name + ' ')) Found = QString::fromUtf8(Line.mid(Name.size() + 1));
    return Found;
}

}  // namespace

TEST(ValveFormsXvfb, EveryPageOfTheValveFormsShowsItsRowsDocumentsAndDrawings) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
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
            QStringLiteral(ARD_VALVEFORMS_DEMO), {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
            {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_ITEM"), QString::fromLatin1(F.Item)}},
            [&](const TXvfbSession& S) {
                auto Report = [&]() {
                    const qsizetype From = S.Output->size();
                    S.Demo->write("report\n");
                    return S.WaitFor("SHOWN", 10000) ? S.Output->mid(From) : QByteArray();
                };
                if (!S.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                        QStringLiteral("^Katalog"), QStringLiteral("windowfocus"), QStringLiteral("--sync")}))
                    return;
                QByteArray Last = *S.Output;
                for (const TPage& P : F.Pages) {
                    TSeen Page;
                    if (!Click(S, OutputNumbers(Last, "TAB" + QByteArray::number(P.Page)))) {
                        Steps += "no tab " + QByteArray::number(P.Page) + ' ';
                        return;
                    }
                    QThread::msleep(400);
                    Page.Report = Report();
                    if (Page.Report.isEmpty()) return;
                    TXwdImage Shot;
                    if (Shot.Read(S.Shot())) {
                        const QList<int> W = OutputNumbers(Page.Report, "DWND");
                        if (W.size() == 4) {
                            int Count = 0;
                            Shot.Box(ScreenRgb(clBlack), QRect(QPoint(W[0], W[1]), QPoint(W[2] - 1, W[3] - 1)), &Count);
                            Page.Dark = Count;
                        }
                        if (P.Screenshot) Shot.SaveIfAsked();
                    }
                    Seen.push_back(Page);
                    Last = Page.Report;
                }
            });
        if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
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
