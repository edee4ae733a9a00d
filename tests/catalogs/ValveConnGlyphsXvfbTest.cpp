// The valve's connection types where a user sees them: the connection boxes of the valve form's first page
// show each connection's type with its picture, and a box's drop-down list every type a connection can
// take with its own. The pictures are found on the screen pixel for pixel as the pipe module hands them
// out (ConnTypeGlyph): InfoDzt from the host, and the editing dialog with real X input (xdotool).
#include "TestSkips.h"
#include "FormsXvfb.h"
#include "SampleCatalogs.h"
#include "server/HostXvfb.h"

#include "catalogs/pipes/DMCatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "objects/tools/Settings.h"
#include "platform/graphics/Graphics.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

// A 16 x 16 connection-type picture: its ink in screen colours, nothing where it is transparent.
struct TGlyph {
    Integer Id = EmptyInt;
    QString Code;
    std::vector<std::pair<QPoint, QRgb>> Ink;
    std::vector<QPoint> Clear;
};

// Every connection type's picture as ConnTypeGlyph gives it, with the pipe module made for the time.
std::vector<TGlyph> ConnTypeGlyphs() {
    CreateSettingsStores();
    PipeCatalogs().Folder.clear();
    std::unique_ptr<TDM_CatPipes, TFreeObject> Pipes(Create<TDM_CatPipes>(nullptr));
    std::vector<TGlyph> All;
    for (Integer I = 0; I < Pipes->LUp_ConnTypes->GetCount(); ++I) {
        TCustomLookUpItem* Entry = Pipes->LUp_ConnTypes->GetItem(I);
        TBitmap* B = ConnTypeGlyph(Entry->GetId());
        if (!B) continue;
        TGlyph G{Entry->GetId(), Entry->GetIdStr(), {}, {}};
        for (int Y = 0; Y < B->Height(); ++Y)
            for (int X = 0; X < B->Width(); ++X) {
                const TColor C = B->Canvas()->Pixels(X, Y);
                if (C == clFuchsia) G.Clear.push_back(QPoint(X, Y));
                else G.Ink.push_back({QPoint(X, Y), ScreenRgb(C)});
            }
        All.push_back(G);
    }
    return All;
}

// How often G is drawn whole inside Area: every ink pixel in its colour and every transparent pixel in
// one colour, the background's (so a picture whose ink lies inside another's is not taken for it).
int TimesDrawn(const TXwdImage& Shot, const QRect& Area, const TGlyph& G) {
    if (G.Ink.empty() || G.Clear.empty()) return 0;
    const QRect Within = Area.intersected(Shot.Rect());
    int N = 0;
    for (int Y = Within.top(); Y + 15 <= Within.bottom(); ++Y)
        for (int X = Within.left(); X + 15 <= Within.right(); ++X) {
            bool Whole = true;
            for (const auto& [P, C] : G.Ink)
                if (Shot.Pixel(X + P.x(), Y + P.y()) != C) {
                    Whole = false;
                    break;
                }
            if (!Whole) continue;
            const QRgb Back = Shot.Pixel(X + G.Clear[0].x(), Y + G.Clear[0].y());
            for (const QPoint& P : G.Clear)
                if (Shot.Pixel(X + P.x(), Y + P.y()) != Back) {
                    Whole = false;
                    break;
                }
            N += Whole;
        }
    return N;
}

}  // namespace

// InfoDzt of a valve: its information window opens on the first page, whose connection boxes show the
// type of each of the valve's connections with that type's picture (a valve with inch threads, one with
// the pipe's diameter; both as the host's LoadCatDoc index holds them, converted from the legacy codes).
// No picture of another type is drawn anywhere in the window.
TEST(ValveConnGlyphsXvfb, InfoDztShowsEachConnectionsTypeWithItsPicture) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    const std::vector<TGlyph> Glyphs = ConnTypeGlyphs();
    ASSERT_EQ(Glyphs.size(), 13u);
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    struct TCase {
        const char* Symbol;
        Integer Type;  // every connection's
        int Connections;
    } const Cases[] = {
        {"ZK-20", 105, 2},   // GW
        {"ZT-15-W", 5, 2},   // DW
    };
    struct TSeen {
        bool Shown = false;
        std::map<Integer, int> Drawn;  // times each type's picture is in the window
        THostAnswer Answer;
    };
    std::vector<TSeen> Seen(std::size(Cases));
    const TXvfbRun Run = RunHostSession(
        Sample, Dir.path() + QStringLiteral("/server.log"),
        QStringLiteral("pl.veltor.TestValveGlyphs%1").arg(QCoreApplication::applicationPid()),
        {{QStringLiteral("XDG_CONFIG_HOME"), Dir.path() + QStringLiteral("/config")}},
        [&](const TXvfbSession& S) {
            const QString Info = QStringLiteral("Informacja o armaturze");
            for (size_t I = 0; I < std::size(Cases); ++I) {
                const TCase& C = Cases[I];
                TSeen& Out = Seen[I];
                SendHost(S, "run macro InfoDzt " + QByteArray(C.Symbol));
                QRect Window;
                Out.Shown = FocusDialog(S, Info) && WindowRect(S, Info, Window);
                if (Out.Shown) {
                    const TGlyph* Own = nullptr;
                    for (const TGlyph& G : Glyphs)
                        if (G.Id == C.Type) Own = &G;
                    // The boxes are painted once the page is: wait for the valve's own pictures, then read
                    // every type's from a settled screen.
                    const TXwdImage Shot = SettledShot(S, [&](const TXwdImage& Now) {
                        return Own && TimesDrawn(Now, Window, *Own) >= C.Connections;
                    });
                    for (const TGlyph& G : Glyphs) Out.Drawn[G.Id] = TimesDrawn(Shot, Window, G);
                    PressKeys(S, {QStringLiteral("alt+z")});
                }
                Out.Answer = WaitHostAnswer(S);
                if (!WaitGone(S, Info)) return;
            }
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_TRUE(Run.Output.contains("LOADED LoadOK")) << Run.Output.toStdString();
    for (size_t I = 0; I < std::size(Cases); ++I) {
        const TCase& C = Cases[I];
        SCOPED_TRACE(C.Symbol);
        EXPECT_TRUE(Seen[I].Shown);
        EXPECT_EQ(Seen[I].Answer.Status, 0);
        for (const TGlyph& G : Glyphs)
            EXPECT_EQ(Seen[I].Drawn[G.Id], G.Id == C.Type ? C.Connections : 0) << G.Code.toStdString();
    }
}

// The editing dialog's first page (a valve with two inch-thread connections): all four connection boxes
// show, the two set ones with the GW picture and the two free ones with none. The drop-down list of a
// free box, opened with a click and scrolled to its end with End, shows every connection type's picture
// once, each in its own row.
TEST(ValveConnGlyphsXvfb, TheConnectionBoxesListEveryTypeWithItsPicture) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    const std::vector<TGlyph> Glyphs = ConnTypeGlyphs();
    ASSERT_EQ(Glyphs.size(), 13u);
    const TGlyph* Gw = nullptr;
    for (const TGlyph& G : Glyphs)
        if (G.Id == 105) Gw = &G;
    ASSERT_NE(Gw, nullptr);
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    QByteArray Steps, Shown;
    std::map<int, int> InBox;                  // GW pictures in each connection box
    std::map<Integer, int> Top, End;           // each type's pictures in the list, at its top and at its end
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ValveFormsDemo), {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}, {QStringLiteral("ARD_DEMO_ITEM"), QStringLiteral("ZK-20")},
         {QStringLiteral("XDG_CONFIG_HOME"), Dir.path() + QStringLiteral("/config")}},
        [&](const TXvfbSession& S) {
            const TFormSteps D{S, Steps};
            if (!D.Focus(QStringLiteral("^Katalog"), "focus", false)) return;
            if (!ClickOn(S, *S.Output, "TAB0")) return;
            Shown = D.ReportWhen([](const QByteArray& R) {
                return LastValue(R, "FORM") == QStringLiteral("TF_CatDztItem 0") && OutputNumbers(R, "CONN4").size() == 4;
            });
            std::map<int, QRect> Boxes;
            for (int I = 1; I <= 4; ++I) {
                const QList<int> R = OutputNumbers(Shown, "CONN" + QByteArray::number(I));
                if (R.size() == 4) Boxes[I] = QRect(QPoint(R[0], R[1]), QPoint(R[2] - 1, R[3] - 1));
            }
            if (Boxes.size() != 4) return;
            const TXwdImage Page = SettledShot(S, [&](const TXwdImage& Now) {
                return TimesDrawn(Now, Boxes[1], *Gw) == 1 && TimesDrawn(Now, Boxes[2], *Gw) == 1;
            });
            for (const auto& [I, R] : Boxes) InBox[I] = TimesDrawn(Page, R, *Gw);
            // The list drops below the free box, as wide as the box or wider.
            const QRect List(Boxes[3].left(), Boxes[3].bottom() + 1, 240, 260);
            auto Count = [&](const TXwdImage& Shot, std::map<Integer, int>& Out) {
                for (const TGlyph& G : Glyphs) Out[G.Id] = TimesDrawn(Shot, List, G);
            };
            auto Listed = [&](const TXwdImage& Now) {
                int N = 0;
                for (const TGlyph& G : Glyphs) N += TimesDrawn(Now, List, G);
                return N;
            };
            if (!ClickAt(S, Boxes[3].center())) return;
            Count(SettledShot(S, [&](const TXwdImage& Now) { return Listed(Now) >= 5; }), Top);
            D.Tool({QStringLiteral("key"), QStringLiteral("End")}, "end");
            // CUW, the list's last type, shows only at its end.
            const TGlyph* Last = nullptr;
            for (const TGlyph& G : Glyphs)
                if (G.Id == 225) Last = &G;
            Count(SettledShot(S, [&](const TXwdImage& Now) { return Last && TimesDrawn(Now, List, *Last) == 1; }), End);
            D.Tool({QStringLiteral("key"), QStringLiteral("Escape")}, "close");
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    const std::string Context = Steps.toStdString() + '\n' + Shown.toStdString();
    EXPECT_EQ(InBox[1], 1) << Context;
    EXPECT_EQ(InBox[2], 1) << Context;
    EXPECT_EQ(InBox[3], 0) << Context;
    EXPECT_EQ(InBox[4], 0) << Context;
    for (const TGlyph& G : Glyphs) {
        SCOPED_TRACE(G.Code.toStdString());
        EXPECT_LE(Top[G.Id], 1) << Context;
        EXPECT_LE(End[G.Id], 1) << Context;
        EXPECT_EQ(std::max(Top[G.Id], End[G.Id]), 1) << Context;
    }
}
