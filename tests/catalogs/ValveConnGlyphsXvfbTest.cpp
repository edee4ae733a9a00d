// The valve's connection types where a user sees them: the connection boxes of the valve form's first page
// show each connection's type with its picture. InfoDzt from the host opens the information window on
// that page; the pictures are found on the screen pixel for pixel as the pipe module hands them out
// (ConnTypeGlyph), each as often as the valve has connections of its type and no other type's at all.
#include "SampleCatalogs.h"
#include "server/HostXvfb.h"

#include "catalogs/pipes/DMCatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "objects/tools/Settings.h"
#include "platform/graphics/Graphics.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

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
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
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
        Sample, Dir.path() + QStringLiteral("/server.log"), QStringLiteral("pl.veltor.TestValveGlyphs%1").arg(QCoreApplication::applicationPid()),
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
                    Shot.SaveIfAsked();
                    PressKeys(S, {QStringLiteral("alt+z")});
                }
                Out.Answer = WaitHostAnswer(S);
                if (!WaitGone(S, Info)) return;
            }
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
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
