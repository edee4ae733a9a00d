// The item forms as real windows on a virtual display, driven by real X input (xdotool): every page of
// the producer, documentation and material forms shows its own controls and nothing of another page, checked by
// the pixels of colours the demo gives each page's controls; Polish letters typed into a table cell
// and into a bound edit of a dialog reach the table and the object; and a radiator or a pipe edited in
// the extended dialog and saved is in the catalogue file as the generator's own reader reads it.
#include "TestSkips.h"
#include "demo/ItemFormColours.h"

#include "FormsXvfb.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include "TestPaths.h"

namespace {

const QStringList Screen{QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")};

bool HaveXdotool() { return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(); }

// The pixels of the documents' tree once the screen shows it as Shown asks (drawn, or gone), and has
// settled; what the last shot holds when it never does.
int TreePixelsOnceShown(const TXvfbSession& S, bool Shown) {
    const auto Count = [](const TXwdImage& I) { return ColourCounts(I, {ItemFormColours::Tree}).at(ItemFormColours::Tree); };
    const TXwdImage Image = SettledShot(S, [&](const TXwdImage& I) { return Shown == (Count(I) > 100); });
    return Image.Width ? Count(Image) : -1;
}

// What the bound demo prints for "report" ("ADDRESS ...", then "CELL0 ..."); empty when it does not answer.
QByteArray ReportCells(const TXvfbSession& S) {
    const qsizetype From = S.Output->size();
    S.Demo->write("report\n");
    if (!S.WaitFor("CELL0", 10000)) return {};
    // The whole line.
    if (!S.Output->mid(S.Output->indexOf("CELL0", From)).contains('\n') && !S.WaitFor("\n", 10000)) return {};
    return S.Output->mid(From);
}

struct TPageShot {
    int Page = -1;
    std::map<unsigned, int> Counts;
};

}  // namespace

TEST(ItemFormsXvfb, EveryPageOfTheItemFormsShowsOnlyItsOwnControls) {
    if (!HaveXdotool()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    using namespace ItemFormColours;
    const unsigned Colours[] = {Symbol, Description, PageField, Tree};

    struct TFormCase {
        const char* Mode;
        // Per page: the colours that must show; every other colour must not.
        std::vector<std::vector<unsigned>> Pages;
    } Forms[] = {
        {"prod", {{Symbol, Description, PageField}, {Tree}}},
        {"doc", {{Symbol, Description, Tree}}},
        {"matlam", {{Symbol, Description, PageField}, {Tree}}},
        {"matr", {{Symbol, Description, PageField}, {Tree}}},
    };
    for (const TFormCase& F : Forms) {
        SCOPED_TRACE(F.Mode);
        std::vector<TPageShot> Shots;
        // Each page in turn by a click on its tab, then back to the first: what shows must not depend
        // on where the form came from.
        std::vector<int> Order;
        for (int P = 0; P < int(F.Pages.size()); ++P) Order.push_back(P);
        if (F.Pages.size() > 1) Order.push_back(0), Order.push_back(1);
        const TXvfbRun Run = RunOnXvfb(
            BuiltProgram(ArdPath::ItemFormsDemo), Screen,
            {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_FORM"), QString::fromLatin1(F.Mode)}},
            [&](const TXvfbSession& S) {
                for (int Page : Order) {
                    if (F.Pages.size() > 1 && !ClickOn(S, *S.Output, "TAB" + QByteArray::number(Page))) break;
                    const qsizetype From = S.Output->size();
                    S.Demo->write("report\n");
                    if (!S.WaitFor("SHOWN", 10000)) break;
                    TPageShot Shot;
                    Shot.Page = OutputNumbers(S.Output->mid(From), "SHOWN").value(0, -1);
                    // The page is on the screen some time after the demo has reported it: the shot once
                    // it shows what the reported page must (or the last one, when it never does).
                    const std::vector<unsigned>& Own = F.Pages[size_t(std::clamp(Shot.Page, 0, int(F.Pages.size()) - 1))];
                    const TXwdImage Image = SettledShot(S, [&](const TXwdImage& I) {
                        Shot.Counts = ColourCounts(I, {std::begin(Colours), std::end(Colours)});
                        return std::all_of(std::begin(Colours), std::end(Colours), [&](unsigned C) {
                            const bool Expected = std::find(Own.begin(), Own.end(), C) != Own.end();
                            return Expected ? Shot.Counts[C] > 100 : Shot.Counts[C] == 0;
                        });
                    });
                    if (!Image.Width) break;
                    Shot.Counts = ColourCounts(Image, {std::begin(Colours), std::end(Colours)});
                    // The picture kept is the first page of the lambda material's form.
                    if (std::string(F.Mode) == "matlam" && Shots.empty()) Image.SaveIfAsked();
                    Shots.push_back(Shot);
                }
            });
        if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
        ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
        ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
        ASSERT_EQ(Shots.size(), Order.size()) << Run.Output.toStdString() << Run.Errors.toStdString();
        for (size_t I = 0; I < Order.size(); ++I) {
            SCOPED_TRACE(I);
            ASSERT_EQ(Shots[I].Page, Order[I]);
            const std::vector<unsigned>& Own = F.Pages[size_t(Order[I])];
            for (unsigned C : Colours) {
                const bool Expected = std::find(Own.begin(), Own.end(), C) != Own.end();
                if (Expected) EXPECT_GT(Shots[I].Counts[C], 100) << std::hex << C;
                else EXPECT_EQ(Shots[I].Counts[C], 0) << std::hex << C;
            }
        }
    }
}

TEST(ItemFormsXvfb, PolishLettersTypedIntoATableCellAndABoundEditAreStored) {
    if (!HaveXdotool()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString Polish = QStringLiteral("Łódź Świętokrzyska");
    QByteArray Report, Steps;
    // xdotool reads its text in the locale's encoding: a UTF-8 one that exists (the tests' own Polish
    // locale may not be installed).
    struct TLocale {
        const QByteArray Saved = qgetenv("LC_ALL");
        TLocale() { qputenv("LC_ALL", "C.UTF-8"); }
        ~TLocale() {
            if (Saved.isNull()) qunsetenv("LC_ALL");
            else qputenv("LC_ALL", Saved);
        }
    } Utf8;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ItemFormsDemo), Screen,
        {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_FORM"), QStringLiteral("bound")}},
        [&](const TXvfbSession& S) {
            auto Type = [&](const QString& Text) {
                const bool Ok = S.Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), Text});
                Steps += Ok ? "typed " : "not typed ";
                return Ok;
            };
            auto Key = [&](const QString& K) {
                const bool Ok = S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), K});
                Steps += Ok ? "key " : "no key ";
                return Ok;
            };
            // The window takes the keyboard as the window manager would give it on a click.
            if (!S.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                                    QStringLiteral("ard_itemforms_demo"), QStringLiteral("windowfocus"),
                                                    QStringLiteral("--sync")}))
                return;
            S.MapPolishLetters();
            // The demo's loop has run since the key map changed once it answers.
            if (!ReportCells(S).contains("CELL0")) return;
            // The table cell: a click opens its editor with the text selected, typing replaces it, Enter writes it.
            // The input reaches the windows in its order, each step handled before the next is looked at.
            if (!ClickOn(S, *S.Output, "CELL")) return;
            Type(Polish);
            Key(QStringLiteral("Return"));
            // The bound edit: a click in it, everything selected, the text typed; OK writes the record back.
            if (!ClickOn(S, *S.Output, "EDIT")) return;
            Key(QStringLiteral("ctrl+a"));
            Type(Polish);
            if (!ClickOn(S, *S.Output, "OK")) return;
            // The record is written back once the click has been handled.
            PollUntil([&] { return (Report = ReportCells(S)).contains("ADDRESS " + Polish.toUtf8()); }, 10000 * XvfbWaitScale());
            TXwdImage Image;
            if (Image.Read(S.Shot())) Image.SaveIfAsked();
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_FALSE(Report.isEmpty()) << Run.Output.toStdString() << Run.Errors.toStdString();
    auto Line = [&](const QByteArray& Word) {
        const qsizetype At = Report.indexOf(Word + ' ');
        return At < 0 ? QString() : QString::fromUtf8(Report.mid(At + Word.size() + 1, Report.indexOf('\n', At) - At - Word.size() - 1));
    };
    EXPECT_EQ(Line("CELL0"), Polish) << Steps.constData();
    EXPECT_EQ(Line("ADDRESS"), Polish);
}

TEST(ItemFormsXvfb, ARadiatorEditedInTheExtendedDialogIsSavedToItsCatalogueFile) {
    if (!HaveXdotool()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString File = Sample + QStringLiteral("Grzejniki.rad");
    // The generator's reader of a layout-A catalogue file: "version ...", then code TAB symbol TAB
    // description TAB producer per item.
    const QStringList Before = GeneratorLines(QStringLiteral("--read"), File);
    ASSERT_EQ(Before.size(), 21);
    const QString Changed = QStringLiteral("Grzejnik płytowy 22 po zmianie");
    QStringList After;
    QByteArray Steps;
    struct TLocale {
        const QByteArray Saved = qgetenv("LC_ALL");
        TLocale() { qputenv("LC_ALL", "C.UTF-8"); }
        ~TLocale() {
            if (Saved.isNull()) qunsetenv("LC_ALL");
            else qputenv("LC_ALL", Saved);
        }
    } Utf8;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ItemFormsDemo), Screen,
        {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_FORM"), QStringLiteral("radedit")}},
        [&](const TXvfbSession& S) {
            const TFormSteps D{S, Steps};
            if (!D.Focus(QStringLiteral("^Katalog"), "focus", false)) return;
            S.MapPolishLetters();
            // The demo's loop has run since the key map changed once it answers.
            if (D.Report().isEmpty()) return;
            // The description: a click, everything selected, the new text typed.
            if (!ClickOn(S, *S.Output, "DESC")) return;
            D.Tool({QStringLiteral("key"), QStringLiteral("ctrl+a")}, "select");
            D.Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), Changed}, "type");
            // On a loaded machine the keys may reach the edit after the clicks below were sent: the text
            // is in the edit before the dialog is committed.
            if (LastValue(D.ReportWhen([&](const QByteArray& R) { return LastValue(R, "TEXT_DESC") == Changed; }),
                          "TEXT_DESC") != Changed) {
                Steps += "typed text not in the edit ";
                return;
            }
            // Committed, every item selected, saved; in the save dialog the catalogue's own file named and
            // confirmed.
            if (!D.SaveEveryItem(*S.Output, "OK", "ALL", "SAVE", QStringLiteral("Zachowaj grzejniki"), File)) return;
            After = GeneratorLines(QStringLiteral("--read"), File);
            TXwdImage Image;
            if (Image.Read(S.Shot())) Image.SaveIfAsked();
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    // Every item is still there (in the catalogue's order), under the radiator file's version; only the
    // description changed.
    ASSERT_EQ(After.size(), 21) << Steps.constData() << Run.Output.toStdString();
    EXPECT_EQ(After[0], "version QOTDKGRZ4.00");
    auto BySymbol = [](const QStringList& Lines) {
        std::map<QString, QString> M;
        for (qsizetype I = 1; I < Lines.size(); ++I) {
            const QStringList Cells = Lines[I].split(QLatin1Char('\t'));
            if (Cells.size() == 4) M[Cells[1]] = Cells[0] + QLatin1Char('|') + Cells[2] + QLatin1Char('|') + Cells[3];
        }
        return M;
    };
    std::map<QString, QString> Expected = BySymbol(Before);
    Expected[QStringLiteral("P22-600")] = QStringLiteral("302|") + Changed + QStringLiteral("|CALORA");
    EXPECT_EQ(BySymbol(After), Expected) << Steps.constData();
}

TEST(ItemFormsXvfb, EveryPageOfTheRadiatorFormsTakesTypingAndShowsTheItemsRows) {
    if (!HaveXdotool()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    struct TPage {
        int Page;
        const char* Edit;      // the edit clicked and typed into ("AT_" line of the demo)
        QString Typed;
        const char* Value;     // the report line that must then hold Expected
        QString Expected;
        std::vector<QByteArray> Tables;  // the page's row tables: they show every row of the item
        bool Documents;        // the documents' tree is drawn and shows the item's documents
    };
    struct TFormCase {
        const char* Item;
        const char* Class;
        std::vector<TPage> Pages;
    } Forms[] = {
        {"CZ-AL-600",
         "TF_CatRadItem",
         {// A formula typed into a coefficient is evaluated when the edit is left.
          {0, "AT_ED_C1", QStringLiteral("2*0,6"), "C1", QStringLiteral("1.2"), {"Tab_KvDn", "Tab_Conn"}, false},
          // A supply temperature typed as a formula reaches the conditions while typed.
          {1, "AT_ED_Tz", QStringLiteral("60+10"), "TZ", QStringLiteral("70"), {"Tab_Sizes"}, false},
          {2, "AT_ED_Description", QStringLiteral("Opis na stronie dokumentacji"), "DESC",
           QStringLiteral("Opis na stronie dokumentacji"), {}, true}}},
        {"SERIA-P22",
         "TF_CatRadSeriesItem",
         {{0, "AT_ED_Description", QStringLiteral("Typoszereg po zmianie"), "DESC", QStringLiteral("Typoszereg po zmianie"),
           {"Tab_Members"}, false},
          {1, "AT_ED_Description", QStringLiteral("Typoszereg z dokumentacja"), "DESC",
           QStringLiteral("Typoszereg z dokumentacja"), {}, true}}},
    };
    for (const TFormCase& F : Forms) {
        SCOPED_TRACE(F.Item);
        struct TSeen {
            QByteArray Before, After;  // the reports before and after typing
            int TreePixels = -1;
        };
        std::vector<TSeen> Seen;
        QByteArray Steps, NewItem;
        const TXvfbRun Run = RunOnXvfb(
            BuiltProgram(ArdPath::ItemFormsDemo), Screen,
            {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_FORM"), QStringLiteral("radpages")},
             {QStringLiteral("ARD_DEMO_ITEM"), QString::fromLatin1(F.Item)}},
            [&](const TXvfbSession& S) {
                const TFormSteps D{S, Steps};
                if (!D.Focus(QStringLiteral("^Katalog"), "focus", false)) return;
                QByteArray Last = *S.Output;
                for (const TPage& P : F.Pages) {
                    TSeen Page;
                    // The page chosen by a click on its tab.
                    if (!ClickOn(S, Last, "TAB" + QByteArray::number(P.Page))) return;
                    const QString Form = QString::fromLatin1(F.Class) + QLatin1Char(' ') + QString::number(P.Page);
                    Page.Before = D.ReportWhen([&](const QByteArray& R) { return LastValue(R, "FORM") == Form; });
                    if (Page.Before.isEmpty()) return;
                    // A click in the edit, its text replaced by the typed one, the edit left.
                    if (!ClickOn(S, Page.Before, P.Edit)) return;
                    D.Tool({QStringLiteral("key"), QStringLiteral("ctrl+a")}, "select");
                    D.Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), P.Typed}, "type");
                    D.Tool({QStringLiteral("key"), QStringLiteral("Tab")}, "leave");
                    // Committed: the dialog's item takes what the form holds.
                    if (!ClickOn(S, Page.Before, "AT_Ok")) return;
                    Page.After = D.ReportWhen([&](const QByteArray& R) { return LastValue(R, P.Value) == P.Expected; });
                    Page.TreePixels = TreePixelsOnceShown(S, P.Documents);
                    Seen.push_back(Page);
                    Last = Page.After;
                }
                if (std::string(F.Class) != "TF_CatRadSeriesItem") return;
                // A new item: the insert button asks for its kind, the second chosen with the keys.
                if (!ClickOn(S, Last, "AT_Insert")) return;
                if (!D.Focus(QStringLiteral("^Nowy grzejnik"), "new item", true)) return;
                D.Tool({QStringLiteral("key"), QStringLiteral("Home")}, "first");
                D.Tool({QStringLiteral("key"), QStringLiteral("Down")}, "second");
                D.Tool({QStringLiteral("key"), QStringLiteral("Return")}, "ok");
                NewItem = D.ReportWhen([](const QByteArray& R) { return LastValue(R, "ROWS") == "21"; });
            });
        if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
        ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
        ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
        ASSERT_EQ(Seen.size(), F.Pages.size()) << Steps.constData() << Run.Output.toStdString() << Run.Errors.toStdString();
        for (size_t I = 0; I < F.Pages.size(); ++I) {
            const TPage& P = F.Pages[I];
            const TSeen& S = Seen[I];
            SCOPED_TRACE(P.Page);
            EXPECT_EQ(LastValue(S.After, "FORM"), QString::fromLatin1(F.Class) + QLatin1Char(' ') + QString::number(P.Page))
                << S.Before.constData() << "----\n" << S.After.constData() << "----\n" << Run.Errors.right(30000).toStdString();
            EXPECT_EQ(LastValue(S.After, P.Value), P.Expected) << Steps.constData() << S.Before.constData() << "----\n" << S.After.constData();
            for (const QByteArray& Name : P.Tables) {
                SCOPED_TRACE(Name.constData());
                const QStringList Cells = LastValue(S.After, "TABLE " + Name).split(QLatin1Char(' '));
                ASSERT_GE(Cells.size(), 3);
                EXPECT_GT(Cells[0].toInt(), 0);
                EXPECT_EQ(Cells[0], Cells[1]);
                const QString FirstRow = Cells.mid(2).join(QLatin1Char(' '));
                if (Name == "Tab_KvDn") {
                    EXPECT_TRUE(FirstRow.startsWith(QStringLiteral("10|"))) << FirstRow.toStdString();
                }
                if (Name == "Tab_Conn") {
                    EXPECT_EQ(Cells[1], "15");
                }
                if (Name == "Tab_Sizes") {
                    EXPECT_TRUE(FirstRow.split(QLatin1Char('|')).contains(LastValue(S.After, "FIRSTNEL"))) << FirstRow.toStdString();
                }
                if (Name == "Tab_Members") {
                    EXPECT_TRUE(FirstRow.split(QLatin1Char('|')).contains(LastValue(S.After, "FIRSTMEMBER"))) << FirstRow.toStdString();
                    // The member record follows the first member.
                    EXPECT_EQ(LastValue(S.After, "MEMBER"), LastValue(S.After, "FIRSTMEMBER"));
                }
            }
            // The documents: the tree is drawn on the documents page only, with the item's documents.
            const QStringList Docs = LastValue(S.After, "DOCS").split(QLatin1Char(' '));
            ASSERT_EQ(Docs.size(), 2);
            if (P.Documents) {
                EXPECT_GT(S.TreePixels, 100);
                EXPECT_EQ(Docs[0], Docs[1]);
            } else {
                EXPECT_EQ(S.TreePixels, 0);
                EXPECT_EQ(Docs[0], "-1");
            }
        }
        if (std::string(F.Class) == "TF_CatRadSeriesItem") {
            // The new series is a row of its own, shown in the series form with no members.
            EXPECT_EQ(LastValue(Seen[0].Before, "ROWS"), "20");
            EXPECT_EQ(LastValue(NewItem, "ROWS"), "21") << Steps.constData();
            EXPECT_EQ(LastValue(NewItem, "FORM"), "TF_CatRadSeriesItem 1");
            EXPECT_TRUE(LastValue(NewItem, "TABLE Tab_Members").startsWith(QStringLiteral("0 0"))) << NewItem.constData();
        }
        if (std::string(F.Item) == "CZ-AL-600") {
            // The documented radiator shows its two documents; the sizes' outputs followed the cooler supply.
            EXPECT_EQ(LastValue(Seen[2].After, "DOCS"), "2 2");
            const double Before = LastValue(Seen[1].Before, "NQO0").toDouble();
            const double After = LastValue(Seen[1].After, "NQO0").toDouble();
            EXPECT_GT(Before, 0);
            EXPECT_LT(After, Before);
            EXPECT_EQ(LastValue(Seen[0].Before, "TZ"), "75");
        }
    }
}

// The pipe form "Informacja o rurach" in the extended dialog, page by page (a click on the tab): the
// description typed on each page reaches the pipe, the basic page shows the DN table with every row of
// the pipe and only the physical group (the limit groups are hidden), the documents page draws its tree.
// With ARD_XVFB_SCREENSHOT the basic page is saved (docs/pipes-form.png).
TEST(ItemFormsXvfb, EveryPageOfThePipeFormTakesTypingAndShowsItsRows) {
    if (!HaveXdotool()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    struct TPage {
        int Page;
        QString Typed;
        bool Table;      // the DN table is shown with every row of the pipe
        bool Documents;  // the documents' tree is drawn
    } Pages[] = {
        {0, QStringLiteral("Rura PE-X po zmianie"), true, false},
        {5, QStringLiteral("Rura PE-X z dokumentacja"), false, true},
        {0, QStringLiteral("Rura PE-X znowu"), true, false},
    };
    struct TSeen {
        QByteArray After;
        int TreePixels = -1;
    };
    std::vector<TSeen> Seen;
    QByteArray Steps;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ItemFormsDemo), Screen,
        {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_FORM"), QStringLiteral("pipepages")},
         {QStringLiteral("ARD_DEMO_ITEM"), QStringLiteral("PEX-EVOH")}},
        [&](const TXvfbSession& S) {
            const TFormSteps D{S, Steps};
            if (!D.Focus(QStringLiteral("^Katalog"), "focus", false)) return;
            QByteArray Last = *S.Output;
            for (const TPage& P : Pages) {
                TSeen Page;
                if (!ClickOn(S, Last, "TAB" + QByteArray::number(P.Page))) return;
                const QString Form = QStringLiteral("TF_CatPipeItem ") + QString::number(P.Page);
                const QByteArray Before = D.ReportWhen([&](const QByteArray& R) { return LastValue(R, "FORM") == Form; });
                if (Before.isEmpty()) return;
                if (!ClickOn(S, Before, "AT_ED_Description")) return;
                D.Tool({QStringLiteral("key"), QStringLiteral("ctrl+a")}, "select");
                D.Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), P.Typed}, "type");
                D.Tool({QStringLiteral("key"), QStringLiteral("Tab")}, "leave");
                if (!ClickOn(S, Before, "AT_Ok")) return;
                Page.After = D.ReportWhen([&](const QByteArray& R) { return LastValue(R, "DESC") == P.Typed; });
                Page.TreePixels = TreePixelsOnceShown(S, P.Documents);
                if (Seen.empty()) {
                    TXwdImage Image;
                    if (Image.Read(S.Shot())) Image.SaveIfAsked();
                }
                Seen.push_back(Page);
                Last = Page.After;
            }
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_EQ(Seen.size(), std::size(Pages)) << Steps.constData() << Run.Output.toStdString() << Run.Errors.right(20000).toStdString();
    // Only the basic and the documents page have tabs.
    EXPECT_FALSE(Run.Output.contains("TAB1 ")) << Run.Output.toStdString();
    for (size_t I = 0; I < std::size(Pages); ++I) {
        const TPage& P = Pages[I];
        const TSeen& S = Seen[I];
        SCOPED_TRACE(P.Page);
        EXPECT_EQ(LastValue(S.After, "FORM"), QStringLiteral("TF_CatPipeItem ") + QString::number(P.Page)) << S.After.constData();
        EXPECT_EQ(LastValue(S.After, "DESC"), P.Typed) << Steps.constData() << S.After.constData();
        if (P.Table) {
            const QStringList Cells = LastValue(S.After, "TABLE Tab_DnItems").split(QLatin1Char(' '));
            ASSERT_GE(Cells.size(), 3) << S.After.constData();
            EXPECT_EQ(Cells[0], "3");
            EXPECT_EQ(Cells[1], "3");
            EXPECT_TRUE(Cells[2].startsWith(QStringLiteral("10|16,0|12,0|10|PEX-EVOH-16|"))) << Cells[2].toStdString();
            EXPECT_EQ(LastValue(S.After, "GROUPS"), "GB_Physical");
        }
        const QStringList Docs = LastValue(S.After, "DOCS").split(QLatin1Char(' '));
        ASSERT_EQ(Docs.size(), 2);
        if (P.Documents) {
            EXPECT_GT(S.TreePixels, 100);
            EXPECT_EQ(Docs[0], Docs[1]);
        } else {
            EXPECT_EQ(S.TreePixels, 0);
            EXPECT_EQ(Docs[0], "-1");
        }
    }
}

// A pipe edited in the extended dialog on a real display: its lambda and roughness typed into the basic
// page's edits, and a catalogue number typed into its DN table, which the form keeps read-only; committed,
// every item selected and saved through the save dialog: the generator's own reader finds the typed
// values in the file and every row, of this pipe and the others, as it was.
TEST(ItemFormsXvfb, APipeEditedInTheExtendedDialogIsSavedWithItsRowsAndReadBackByTheGenerator) {
    if (!HaveXdotool()) SKIP_MISSING() << "xdotool is not installed";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    const QString File = Sample + QStringLiteral("Rury.pipe");
    const QStringList Items = GeneratorLines(QStringLiteral("--read"), File);
    const QStringList Before = GeneratorLines(QStringLiteral("--rows"), File);
    ASSERT_EQ(Before.size(), 24);
    QStringList After;
    QByteArray Steps, Shown;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ItemFormsDemo), Screen,
        {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_FORM"), QStringLiteral("pipepages")},
         {QStringLiteral("ARD_DEMO_ITEM"), QStringLiteral("PEX-EVOH")}},
        [&](const TXvfbSession& S) {
            const TFormSteps D{S, Steps};
            auto Type = [&](const QString& Text) {
                return D.Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), Text}, "type");
            };
            if (!D.Focus(QStringLiteral("^Katalog"), "focus", false)) return;
            Shown = D.Report();
            // The physical values: a click, everything selected, the value typed, the edit left.
            for (const auto& [Edit, Value] : {std::pair{"ED_Lambda", "0,41"}, std::pair{"ED_Kmm", "0,005"}}) {
                if (!ClickOn(S, Shown, QByteArray("AT_") + Edit)) return;
                D.Tool({QStringLiteral("key"), QStringLiteral("ctrl+a")}, "select");
                Type(QString::fromLatin1(Value));
                // On a loaded machine the keys may reach the edit after the next click was sent: the
                // value is in the edit before it is left.
                const QByteArray Name = QByteArray("TEXT_") + Edit;
                if (LastValue(D.ReportWhen([&](const QByteArray& R) { return LastValue(R, Name) == QLatin1String(Value); }),
                              Name) != QLatin1String(Value)) {
                    Steps += "typed value not in " + Name + ' ';
                    return;
                }
                D.Tool({QStringLiteral("key"), QStringLiteral("Tab")}, "leave");
            }
            // The DN table: a click in a row's catalogue number, a text typed, Up.
            const qsizetype From = S.Output->size();
            S.Demo->write("cell Tab_DnItems 1 PF_DnCatSymbol\n");
            if (!S.WaitFor("CELL", 5000) || !ClickOn(S, S.Output->mid(From), "CELL")) return;
            Type(QStringLiteral("NOWY-20"));
            D.Tool({QStringLiteral("key"), QStringLiteral("Up")}, "up");
            // Committed, every item selected, saved under the catalogue's own file.
            if (!D.SaveEveryItem(Shown, "AT_Ok", "AT_All", "AT_Save", QStringLiteral("Zachowaj rury"), File)) return;
            After = GeneratorLines(QStringLiteral("--rows"), File);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    QStringList Expected = Before;
    Expected.replace(Expected.indexOf(QStringLiteral("pipe\tPEX-EVOH\tk=7e-06\tro=940\tlambda=0.35")),
                     QStringLiteral("pipe\tPEX-EVOH\tk=5e-06\tro=940\tlambda=0.41"));
    ASSERT_NO_FATAL_FAILURE(
        ExpectRowsByItem(After, Expected, Steps.toStdString() + Shown.toStdString() + Run.Errors.right(20000).toStdString()));
    ExpectItemsAsBefore(File, Items);
}
