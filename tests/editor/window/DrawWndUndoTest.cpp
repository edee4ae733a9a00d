// Moves and their undo through the drawing window, as the user makes them: Ctrl+arrows and mouse drags of
// hosts of every class with their elevation marks and labels, in either selection order; then long random
// sequences of every edit the window offers, each step undone and redone to the bytes it came from.
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"

#include "catalog/Cat.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockObject.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/Selector.h"

#include "drawing/DrawState.h"
#include "drawing/EllipseObjects.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/MetafileExport.h"
#include "drawing/Layer.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "StreamBytes.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Metafiles.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

#include "HostClasses.h"
#include "InputSteps.h"
#include "UndoWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <tuple>


namespace {

// Equal bytes, or where they first differ.
testing::AssertionResult SameBytes(const QByteArray& Got, const QByteArray& Expected) {
    if (Got == Expected) return testing::AssertionSuccess();
    qsizetype I = 0;
    while (I < Got.size() && I < Expected.size() && Got[I] == Expected[I]) ++I;
    return testing::AssertionFailure() << Got.size() << " bytes, expected " << Expected.size() << "; first difference at "
                                       << I << ": " << Got.mid(I, 24).toHex().toStdString() << " instead of "
                                       << Expected.mid(I, 24).toHex().toStdString();
}

// A valve: a bar from (-10, 0) to (10, 0) with a stem up at its middle; connection points at both ends
// (the left one for labels, the right one for pipes), a rotation point above the stem, a mirror point
// for each axis, and smooth rotation.
TBlock* MakeValve(TCat& Cat) {
    auto* B = new TBlock();
    B->SetSymbol(QStringLiteral("ZAW"));
    TLayer* L = B->Picture->FindLayerById(0);
    L->AddObject(new TLineObject(-10, 0, 10, 0));
    L->AddObject(new TLineObject(0, 0, 0, -8));
    auto* Left = new TConnectionPointObject(-10, 0);
    Left->Order = 1;
    Left->RelatedClass = okLabel;
    auto* Right = new TConnectionPointObject(10, 0);
    Right->Order = 2;
    Right->RelatedClass = okLine;
    L->AddObject(Left);
    L->AddObject(Right);
    L->AddObject(new TRotatePointObject(0, -14));
    L->AddObject(new TMirrorVPointObject(14, 5));
    L->AddObject(new TMirrorHPointObject(5, 14));
    B->SetHasMirrorV(true);
    B->SetHasMirrorH(true);
    B->SetSmoothRotation(true);
    B->PrepareBlock();
    Cat.AddItem(B);
    return B;
}

// The blocks of a test drawing.
struct TBlocks {
    TBlockObject* Free = nullptr;    // a label on its connection point and a mark
    TBlockObject* Turned = nullptr;  // turned and mirrored as a record may store it, with a mark
    TLineObject* Pipe = nullptr;     // a pipe carrying OnPipe
    TBlockObject* OnPipe = nullptr;
};

// One host with what hangs on it.
struct THosted {
    TGraphObject* Host = nullptr;
    TKotaObject* Mark = nullptr;
    TKotaObject* SecondMark = nullptr;
    TLabelObject* Label = nullptr;
};

class DrawWndUndoTest : public testing::Test, public TInputSteps {
protected:
    // testing::Test has a Run of its own.
    using TInputSteps::Run;

protected:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Config = GlobalDrawConfig();
        ASSERT_NE(Config, nullptr);
        Config->SetDefaults();
        Config->SelMode = smSelect;
        DrawState().ToolCursorId = 6;
        DrawState().PickKinds.reset();
        DrawState().PickKinds.set(255);
        MakeGroupFromSelection = MakeGroupObjectFromSelection;
        Valve = MakeValve(Cat);
        Cat.ResolveLinks();
        W = OpenUndoWindow(Form, [this](TDrawWnd* Wnd) {
            W = Wnd;
            Fresh();
        });
        // A refused edit tells the user (a mirrored copy past the area, a scaling past the range): read.
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Opened) {
                Boxes.push_back(E.Text);
                E.Close(IDOK);
            }
        });
    }
    void TearDown() override {
        InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
        SetGraphClipBoard(nullptr);
        Config->ConstructedObject = nullptr;
        FreeObject(Form);
        Application->ProcessMessages();
        delete Pic;
        Config->SetDefaults();
        ResetTestServices();
    }

    // A new empty drawing in the window (the one before freed).
    void Fresh() {
        TVectPicture* Old = Pic;
        Pic = new TVectPicture();
        Pic->ZeroPosY = 0;
        Pic->BlockCatalogue = &Cat;
        W->SetPicture(Pic);
        delete Old;
        SetGraphClipBoard(nullptr);
    }
    // Every host class in a cell of a 4 x 3 grid, hosts of the second row on a layer of their own; each
    // with a mark on its place (or beside it: OffHost), a label and, on every third host, a second mark.
    std::vector<THosted> Build(bool OffHost) {
        TLayer* Other = Pic->NewLayer(QStringLiteral("Opisy"));
        Other->Id = 7;
        std::vector<THosted> All;
        const auto& Classes = HostClasses();
        for (size_t I = 0; I < Classes.size(); ++I) {
            const Integer X = -190 + Integer(I % 4) * 100, Y = -140 + Integer(I / 4) * 100;
            TLayer* L = I / 4 == 1 ? Other : Pic->BaseLayer;
            THosted H;
            H.Host = Classes[I].Make(X, Y);
            L->AddObject(H.Host);
            H.Mark = new TKotaObject(OffHost ? X + 30 : X, OffHost ? Y + 45 : Y);
            L->AddObject(H.Mark);
            H.Mark->SetAttachedTo(H.Host);
            H.Label = new TLabelObject(X + 5, Y + 5, X + 25, Y + 60);
            L->AddObject(H.Label);
            H.Label->SetAttachedTo(H.Host);
            if (I % 3 == 0) {
                H.SecondMark = new TKotaObject(X + 35, Y + 10);
                L->AddObject(H.SecondMark);
                H.SecondMark->SetAttachedTo(H.Host);
            }
            EXPECT_EQ(H.Mark->Host, H.Host) << Classes[I].Name;
            EXPECT_EQ(H.Label->Host, H.Host) << Classes[I].Name;
            All.push_back(H);
        }
        Application->ProcessMessages();  // painted: the marks and texts measured
        return All;
    }
    // Blocks in a row below the hosts: a valve standing free, one turned and mirrored, one on a pipe.
    TBlocks BuildBlocks() {
        auto Insert = [this](Integer X, Integer Y) {
            auto* O = new TBlockObject(X, Y);
            Pic->BaseLayer->AddObject(O);
            O->SetBlockSymbol(QStringLiteral("ZAW"));
            EXPECT_EQ(O->Block, Valve);
            return O;
        };
        auto Hang = [this](TGraphObject* Dependent, TGraphObject* Host) {
            Pic->BaseLayer->AddObject(Dependent);
            Dependent->SetAttachedTo(Host);
            EXPECT_EQ(Dependent->Host, Host);
        };
        TBlocks B;
        B.Free = Insert(-150, 130);
        Hang(new TLabelObject(-165, 135, -140, 160), B.Free);
        Hang(new TKotaObject(-137, 123), B.Free);
        B.Turned = Insert(-60, 130);
        B.Turned->SetMirrorX(true);
        B.Turned->SetAngleValue(0.7);
        EXPECT_NE(B.Turned->Block, Valve);  // the mirrored variant
        Hang(new TKotaObject(-47, 137), B.Turned);
        B.Pipe = new TLineObject(20, 130, 120, 130);
        Pic->BaseLayer->AddObject(B.Pipe);
        B.OnPipe = Insert(70, 130);
        B.OnPipe->SetAttachedTo(B.Pipe);
        EXPECT_EQ(B.OnPipe->Host, B.Pipe);
        Application->ProcessMessages();
        return B;
    }
    // Every host class at the records' coordinate limit (+-MaxRecordCoord): three at each corner of the
    // range, each with a mark on its place and a label, and at the far corner a second mark, so that
    // hosts, marks and labels lie exactly at the limit on both sides of both axes (their areas reach
    // past it: pens, shelves, texts).
    std::vector<THosted> BuildAtLimits() {
        std::vector<THosted> All;
        const auto& Classes = HostClasses();
        for (size_t I = 0; I < Classes.size(); ++I) {
            const bool Right = I % 2 == 0, Down = I / 2 % 2 == 0;
            // The class's cell is some 40 x 30, the label reaches 60 down: the far side ends at the limit.
            const Integer X = Right ? MaxRecordCoord - 40 : -MaxRecordCoord;
            const Integer Y = Down ? MaxRecordCoord - 60 : -MaxRecordCoord;
            THosted H;
            H.Host = Classes[I].Make(X, Y);
            Pic->BaseLayer->AddObject(H.Host);
            H.Mark = new TKotaObject(X, Y);
            Pic->BaseLayer->AddObject(H.Mark);
            H.Mark->SetAttachedTo(H.Host);
            H.Label = new TLabelObject(X + 5, Y + 5, X + 25, Y + 60);
            Pic->BaseLayer->AddObject(H.Label);
            H.Label->SetAttachedTo(H.Host);
            if (Right && Down) {
                H.SecondMark = new TKotaObject(MaxRecordCoord, MaxRecordCoord);
                Pic->BaseLayer->AddObject(H.SecondMark);
                H.SecondMark->SetAttachedTo(H.Host);
            }
            All.push_back(H);
        }
        Application->ProcessMessages();
        return All;
    }
    // The zero mark, away from the zero position the drawing has (as a record may store it): its move
    // sets the zero position, which every mark's stored level follows.
    TKota0Object* AddZeroMark() {
        auto* Z = new TKota0Object(170, 140);
        Pic->BaseLayer->AddObject(Z);
        EXPECT_EQ(TPoint(Pic->ZeroPosX, Pic->ZeroPosY), TPoint(0, 0));
        Application->ProcessMessages();
        return Z;
    }
    // The coordinates that reading the drawing's bytes limits to the records' range (each is logged as
    // it is limited): none when no edit took one past it. (The bytes read back are not compared: the
    // lists are read at the size of their count, and written with that capacity.)
    static int LimitedOnReading(const QByteArray& Bytes) {
        static int Limited = 0;
        Limited = 0;
        const QtMessageHandler Was = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& M) {
            if (M.startsWith(QLatin1String("Drawing record: coordinate"))) ++Limited;
        });
        {
            TObjectStream In;
            FillStream(In, Bytes);
            std::unique_ptr<TVectPicture> P(TVectPicture::Load(In));
            P->ResolveAfterLoad();
        }
        qInstallMessageHandler(Was);
        return Limited;
    }
    // The drawing's bytes with every object measured alike: marks, labels and texts keep the sizes their
    // last paint measured (also an outline's while moving), so each state is painted whole into a
    // metafile first (which measures every object, also those out of view, as a repaint of the window
    // measures those in it: a repaint of the whole window as well cost twice the painting for nothing).
    QByteArray Bytes() {
        // One view and zoom for every state: what a paint measures depends on them.
        if (W->GetViewRect() != TRect(-220, -170, 220, 170)) W->ZoomToRect(-220, -170, 220, 170);
        Application->ProcessMessages();
        // With the marks' levels as a store sets them.
        {
            TObjectStream Levels;
            Pic->Store(Levels);
            TMetafile Emf;
            PaintDrawingToMetafile(*Pic, Emf, true, false, true, QStringLiteral("undo"));
        }
        TObjectStream S;
        Pic->Store(S);
        return StreamBytes(S);
    }
    void Select(const std::vector<TGraphObject*>& Objs) {
        Pic->DeselectAll();
        for (TGraphObject* O : Objs) Pic->SelectObject(O, true);
        Application->ProcessMessages();
    }
    TPoint Screen(TPoint World) const { return W->WorldToScreen(World); }

    void Drag(TPoint From, TPoint To) {
        Step([] { AdvanceClock(1000); });
        Step([this, From] { InputMouseMove(Screen(From)); });
        Step([this, From] { InputMouseButton(TTestButton::Left, true, Screen(From)); });
        Step([this] { AdvanceClock(Config->DrawDelay + 10); });
        Step([this, From, To] { InputMouseMove(Screen(TPoint{(From.X + To.X) / 2, (From.Y + To.Y) / 2})); });
        Step([this, To] { InputMouseMove(Screen(To)); });
        Step([this, To] { InputMouseButton(TTestButton::Left, false, Screen(To)); });
        Run();
    }
    void Click(TPoint At) {
        Step([] { AdvanceClock(1000); });
        Step([this, At] { InputMouseMove(Screen(At)); });
        Step([this, At] { InputMouseButton(TTestButton::Left, true, Screen(At)); });
        Step([this, At] { InputMouseButton(TTestButton::Left, false, Screen(At)); });
        Run();
    }
    void CtrlArrow(WORD Key) {
        InputKey(VK_CONTROL, true);
        InputKeyPress(Key);
        InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
    }
    void Command(UINT Msg) {
        SendMessage(W->Handle(), Msg, 0, 0);
        Application->ProcessMessages();
    }
    // Undo gives Before back, redo Done, and undo Before again.
    testing::AssertionResult UndoRedoUndo(const QByteArray& Before, const QByteArray& Done) {
        const std::pair<UINT, const QByteArray*> Steps[] = {{WM_UNDO, &Before}, {0xFCD, &Done}, {WM_UNDO, &Before}};
        const char* Names[] = {"undo", "redo", "undo after redo"};
        for (int I = 0; I < 3; ++I) {
            Command(Steps[I].first);
            if (testing::AssertionResult R = SameBytes(Bytes(), *Steps[I].second); !R) return R << " (" << Names[I] << ")";
        }
        return testing::AssertionSuccess();
    }
    // A point in the window where a press picks Obj (not a handle); EmptyInt when there is none.
    TPoint PickPoint(TGraphObject* Obj) {
        TUpdateRegion R;
        Obj->AddToRegion(&R);
        R.AddPoint(Obj->X, Obj->Y);
        const TRect V = W->GetViewRect();
        const Integer L = std::max(R.Left, V.Left + 5), T = std::max(R.Top, V.Top + 5);
        const Integer Rt = std::min(R.Right, V.Right - 5), B = std::min(R.Bottom, V.Bottom - 5);
        if (Rt < L || B < T) return TPoint{EmptyInt, EmptyInt};
        // Some 13 x 13 points over its area, its own place first.
        std::vector<TPoint> Tries{TPoint{Obj->X, Obj->Y}};
        for (Integer I = 0; I <= 12; ++I)
            for (Integer J = 0; J <= 12; ++J) Tries.push_back(TPoint{L + (Rt - L) * J / 12, T + (B - T) * I / 12});
        for (TPoint P : Tries)
            if (P.X >= V.Left + 5 && P.X <= V.Right - 5 && P.Y >= V.Top + 5 && P.Y <= V.Bottom - 5 &&
                W->FindObjectAt(P.X, P.Y) == Obj && !W->FindHandleAt(P.X, P.Y))
                return P;
        return TPoint{EmptyInt, EmptyInt};
    }
    // The handles the window shows for Obj selected alone: each one's index and place.
    std::vector<std::pair<Integer, TPoint>> Handles(TGraphObject* Obj) {
        Select({Obj});
        Pic->UpdateSelectors();
        Application->ProcessMessages();
        std::vector<std::pair<Integer, TPoint>> R;
        for (Integer I = 0; I < Pic->SelectionLayer->Objects->Count(); ++I)
            if (auto* S = dynamic_cast<TSelector*>(Pic->SelectionLayer->Objects->Obj(I)); S && S->Owner == Obj)
                R.emplace_back(S->Index, TPoint{S->X, S->Y});
        return R;
    }
    // Pixels as world units at the window's zoom.
    Integer Pixels(Integer N) const { return Integer(N * W->UnitsPerPixelX()); }
    // Moves the selection as the user does: Ctrl+Right, or a drag from a point of the
    // first selected object. False when the mouse finds no point to press.
    bool MoveSelection(bool Mouse) {
        if (!Mouse) {
            CtrlArrow(VK_RIGHT);
            return true;
        }
        TPoint From{EmptyInt, EmptyInt};
        for (TGraphObject* O : Pic->Selection)
            if (From.X == EmptyInt) From = PickPoint(O);
        if (From.X == EmptyInt) return false;
        Drag(From, TPoint{From.X + Pixels(15), From.Y + Pixels(10)});
        return true;
    }
    Integer Steps_() const { return Pic->UndoList ? Pic->UndoList->Count() : 0; }
    // Random edits from each seed's drawing, every state given back (below); AtLimits adds every host
    // class at the coordinate limits and the zero mark to the drawing.
    void RandomEdits(const std::vector<unsigned>& Seeds, bool AtLimits);
    // Every handle of the hosts (Hosts), or of two labels and the blocks with the blocks' moves after
    // them; split in two CTest entries.
    void HandleDrags(bool Hosts);
    // Every keyboard edit on the hosts of classes From to To with their marks and labels.
    void EveryKeyboardEdit(size_t From, size_t To);

    TGlobalDrawConfig* Config = nullptr;
    TCat Cat{nullptr};
    TBlock* Valve = nullptr;
    std::vector<QString> Boxes;  // the messages shown
    TForm* Form = nullptr;
    TDrawWnd* W = nullptr;
    TVectPicture* Pic = nullptr;
};

// Edits of drawings reaching the records' coordinate limits (their own CTest entry).
class DrawWndUndoLimitsTest : public DrawWndUndoTest {};
// Every keyboard edit over every class (their own CTest entry: the longest walk).
class DrawWndUndoKeysTest : public DrawWndUndoTest {};
// The rest of the keyboard walk and the labels' handles by the part last pointed at, and the handle drags
// of the labels and blocks with the blocks' moves (their own CTest entries: each walk is long).
class DrawWndUndoKeysBTest : public DrawWndUndoTest {};
class DrawWndUndoKeysCTest : public DrawWndUndoTest {};
class DrawWndUndoLabelHandlesTest : public DrawWndUndoTest {};
class DrawWndUndoHostHandlesTest : public DrawWndUndoTest {};
class DrawWndUndoBlockHandlesTest : public DrawWndUndoTest {};
class DrawWndUndoRandomTest : public DrawWndUndoTest {};
class DrawWndUndoLimitsRandomTest : public DrawWndUndoTest {};

}  // namespace

// A host moved with the keyboard or the mouse drags its marks and labels; the marks keep their host (the
// window sets no lookup by place, so a mark ending a move on its own finds none and a moved host would
// have lost it). Undo gives back every dragged object and every link, in either selection order of host
// and label or mark; redo gives the moved bytes again. A mark moved on its own leaves its host, and so
// does a label dragged by its leader; undo gives it back.
TEST_F(DrawWndUndoTest, UndoOfAMoveGivesBackWhatTheMoveDragged) {
    EXPECT_FALSE(Pic->OnGetConnectedToObjectForObject);
    for (bool OffHost : {false, true}) {
        SCOPED_TRACE(OffHost ? "mark beside its host" : "mark on its host");
        Fresh();
        const std::vector<THosted> All = Build(OffHost);
        for (size_t K = 0; K < All.size(); ++K) {
            if (K % 2 != size_t(OffHost)) continue;  // each host class once, its mark on it or beside it
            const THosted& H = All[K];
            SCOPED_TRACE(HostClasses()[K].Name);
            // Each selection with one input, the inputs alternating between the host classes.
            const std::vector<std::pair<const char*, std::vector<TGraphObject*>>> Selections = {
                {"host", {H.Host}},
                {"host, label", {H.Host, H.Label}},
                {"label, host", {H.Label, H.Host}},
                {"mark, host", {H.Mark, H.Host}},
                {"mark", {H.Mark}},
                {"label", {H.Label}},
            };
            for (size_t Si = 0; Si < Selections.size(); ++Si) {
                    const bool Mouse = (Si + K) % 2 == 1;
                    const auto& [Name, Sel] = Selections[Si];
                    SCOPED_TRACE(testing::Message() << Name << (Mouse ? ", mouse" : ", keyboard"));
                    const bool WithHost = Sel.size() > 1 || Sel.front() == H.Host;
                    const QByteArray Before = Bytes();
                    Select(Sel);
                    const Integer Was = Steps_();
                    const TPoint MarkAt{H.Mark->X, H.Mark->Y};
                    if (!MoveSelection(Mouse)) {
                        // Only a host its mark covers whole (a point, a mark) has no place of its own.
                        EXPECT_TRUE(!OffHost && Sel.size() == 1 && K == 8) << "nothing to press";
                        continue;
                    }
                    ASSERT_EQ(Steps_(), Was + 1);
                    const QByteArray Moved = Bytes();
                    ASSERT_NE(Moved, Before);
                    if (WithHost) {
                        EXPECT_EQ(H.Mark->Host, H.Host);
                        EXPECT_EQ(H.Label->Host, H.Host);
                        EXPECT_NE(TPoint(H.Mark->X, H.Mark->Y), MarkAt);
                        if (H.SecondMark) { EXPECT_EQ(H.SecondMark->Host, H.Host); }
                    } else if (Sel.front() == H.Mark) {
                        EXPECT_EQ(H.Mark->Host, nullptr);  // no lookup finds it another
                    }
                    Command(WM_UNDO);
                    EXPECT_EQ(TPoint(H.Mark->X, H.Mark->Y), MarkAt);
                    EXPECT_EQ(H.Mark->Host, H.Host);
                    EXPECT_EQ(H.Label->Host, H.Host);
                    ASSERT_TRUE(SameBytes(Bytes(), Before));
                    Command(0xFCD);
                    ASSERT_TRUE(SameBytes(Bytes(), Moved));
                    Command(WM_UNDO);
                    ASSERT_TRUE(SameBytes(Bytes(), Before));
                }
        }
    }
}

// Every handle of every class dragged through the window, two ways each: hosts of every class carrying
// their marks and labels (which the drag puts back onto the changed host), the labels' own handles, and
// blocks: the rotation handle of a block standing square and of one stored turned and mirrored (each
// turning the marks and label hanging on it), both mirror handles, and the pipe handles of a pipe
// carrying a block. Undo gives back the stored bytes exactly, although dragging the handle back would
// compute the angle, the turned dependents and the sides again from the handle's place; redo gives the
// dragged bytes. Then the blocks moved whole, with every place and link given back.
TEST_F(DrawWndUndoHostHandlesTest, UndoOfHandleDragsGivesBackTheBytesExactly) { HandleDrags(true); }
TEST_F(DrawWndUndoBlockHandlesTest, UndoOfHandleDragsAndBlockMovesGivesBackTheBytesExactly) { HandleDrags(false); }

namespace {
void DrawWndUndoTest::HandleDrags(bool Hosts) {
    const std::vector<THosted> All = Build(false);
    const TBlocks B = BuildBlocks();
    // The hosts (a mark has no handles) and two labels' own handles two ways each, the blocks and the pipe
    // four ways (a mirror handle flips its block only when the drag crosses the block's axis).
    std::vector<std::tuple<std::string, TGraphObject*, size_t>> Objects;
    if (Hosts) {
        for (size_t K = 0; K < All.size(); ++K)
            if (!dynamic_cast<TKotaObject*>(All[K].Host)) Objects.emplace_back(HostClasses()[K].Name, All[K].Host, 2);
    } else {
        Objects.emplace_back("line's label", All[5].Label, 2);
        Objects.emplace_back("text's label", All[10].Label, 2);
        Objects.emplace_back("block", B.Free, 4);
        Objects.emplace_back("turned mirrored block", B.Turned, 4);
        Objects.emplace_back("pipe", B.Pipe, 4);
        Objects.emplace_back("block on a pipe", B.OnPipe, 4);
    }
    // Each block handle that changed its block, by object.
    std::map<TGraphObject*, std::set<Integer>> Changed;
    const TPoint Drags[] = {{-25, 17}, {14, -23}, {30, 8}, {-20, -25}};
    for (const auto& [Name, Obj, Ways] : Objects) {
        const size_t N = Handles(Obj).size();
        EXPECT_GT(N, 0u) << Name;
        for (size_t H = 0; H < N; ++H)
            for (size_t Way = 0; Way < Ways; ++Way) {
                const TPoint D = Drags[Way];
                // The handles anew: a drag undone leaves them where the object puts them.
                const std::vector<std::pair<Integer, TPoint>> Hs = Handles(Obj);
                if (H >= Hs.size()) continue;
                const auto [Index, From] = Hs[H];
                SCOPED_TRACE(testing::Message() << Name << ", handle " << Index << " by " << D.X << ", " << D.Y);
                auto* Found = dynamic_cast<TSelector*>(W->FindHandleAt(From.X, From.Y));
                if (!Found || Found->Index != Index) continue;  // another handle on top of it
                const QByteArray Before = Bytes();
                auto* Block = dynamic_cast<TCustomBlockObject*>(Obj);
                const std::tuple<double, bool, bool> Was =
                    Block ? std::make_tuple(Block->Angle, Block->MirrorV, Block->MirrorH) : std::make_tuple(0.0, false, false);
                const Integer Steps = Steps_();
                Drag(From, TPoint{From.X + Pixels(D.X), From.Y + Pixels(D.Y)});
                const QByteArray Done = Bytes();
                if (Steps_() == Steps) {
                    EXPECT_TRUE(SameBytes(Done, Before)) << "changed without a step";
                    continue;
                }
                ASSERT_EQ(Steps_(), Steps + 1);
                if (Block && std::make_tuple(Block->Angle, Block->MirrorV, Block->MirrorH) != Was) Changed[Obj].insert(Index);
                if (Block && Index == hiRotatePoint) {
                    // Turned by the angle the mouse went round the insertion point (not so that its
                    // axis points at the mouse: the handle's own angle goes with the dragged handle).
                    const TPoint To{From.X + Pixels(D.X), From.Y + Pixels(D.Y)};
                    const double Turn = VectorAngle(Obj->X, Obj->Y, To.X, To.Y) - VectorAngle(Obj->X, Obj->Y, From.X, From.Y);
                    EXPECT_NEAR(std::remainder(Block->Angle - std::get<0>(Was) - Turn, 2 * std::numbers::pi), 0, 0.1);
                }
                Command(WM_UNDO);
                EXPECT_TRUE(SameBytes(Bytes(), Before)) << "undo";
                if (Block) { EXPECT_EQ(std::make_tuple(Block->Angle, Block->MirrorV, Block->MirrorH), Was); }
                Command(0xFCD);
                EXPECT_TRUE(SameBytes(Bytes(), Done)) << "redo";
                Command(WM_UNDO);
                EXPECT_TRUE(SameBytes(Bytes(), Before)) << "undo after redo";
            }
    }
    if (Hosts) return;
    const std::set<Integer> Free{hiRotatePoint, hiMirrorVPoint, hiMirrorHPoint};
    EXPECT_EQ(Changed[B.Free], Free);
    EXPECT_EQ(Changed[B.Turned], Free);
    // A block on a pipe turns with the pipe, not by a handle of its own.
    EXPECT_EQ(Changed[B.OnPipe], (std::set<Integer>{hiMirrorVPoint, hiMirrorHPoint}));

    // Blocks moved with the keyboard and the mouse, alone and with what hangs on them in either order,
    // and the pipe moved with the block on it.
    auto Dependents = [](TGraphObject* O) {
        std::vector<TGraphObject*> R;
        for (Integer I = 0; I < O->Dependents->Count(); ++I) R.push_back(O->DependentAt(I));
        return R;
    };
    const std::vector<TGraphObject*> FreeDeps = Dependents(B.Free), TurnedDeps = Dependents(B.Turned);
    ASSERT_EQ(FreeDeps.size(), 2u);
    ASSERT_EQ(TurnedDeps.size(), 1u);
    const std::vector<std::pair<const char*, std::vector<TGraphObject*>>> Selections = {
        {"block", {B.Free}},
        {"block, label, mark", {B.Free, FreeDeps[0], FreeDeps[1]}},
        {"label, mark, block", {FreeDeps[0], FreeDeps[1], B.Free}},
        {"turned block", {B.Turned}},
        {"mark, turned block", {TurnedDeps[0], B.Turned}},
        {"pipe", {B.Pipe}},
        {"block on a pipe, pipe", {B.OnPipe, B.Pipe}},
        {"block on a pipe", {B.OnPipe}},
    };
    for (bool Mouse : {false, true})
        for (const auto& [Name, Sel] : Selections) {
            SCOPED_TRACE(testing::Message() << Name << (Mouse ? ", mouse" : ", keyboard"));
            const QByteArray Before = Bytes();
            Select(Sel);
            const Integer Steps = Steps_();
            ASSERT_TRUE(MoveSelection(Mouse));
            ASSERT_EQ(Steps_(), Steps + 1);
            const QByteArray Moved = Bytes();
            ASSERT_NE(Moved, Before);
            for (TGraphObject* D : FreeDeps) EXPECT_EQ(D->Host, B.Free);
            if (Sel.front() != B.OnPipe || Sel.size() > 1) { EXPECT_EQ(B.OnPipe->Host, B.Pipe); }
            Command(WM_UNDO);
            EXPECT_EQ(B.OnPipe->Host, B.Pipe);
            ASSERT_TRUE(SameBytes(Bytes(), Before));
            Command(0xFCD);
            ASSERT_TRUE(SameBytes(Bytes(), Moved));
            Command(WM_UNDO);
            ASSERT_TRUE(SameBytes(Bytes(), Before));
        }
}
}  // namespace

// Moves at the records' coordinate limit (+-2^24), by each Ctrl+arrow and by the mouse: a selection
// reaching from the drawing area to the limit is thrown back inside the area by the area's edge (its
// far side stops 5 inside), one reaching from limit to limit does not move (nothing may pass the range).
// Each move keeps every coordinate within the range (reading limits none of the bytes), and its
// undo gives back the bytes before it however far the edge or the range cut the step short; the zero
// mark's move, undone, gives back the zero position the drawing had, not the mark's place.
TEST_F(DrawWndUndoLimitsTest, MovesAtTheCoordinateLimitsUndoExactly) {
    const std::array<std::pair<const char*, WORD>, 4> Keys{
        {{"Ctrl+Left", VK_LEFT}, {"Ctrl+Right", VK_RIGHT}, {"Ctrl+Up", VK_UP}, {"Ctrl+Down", VK_DOWN}}};
    for (int Input = 0; Input < 5; ++Input) {
        const bool Mouse = Input == 4;
        SCOPED_TRACE(Mouse ? "mouse" : Keys[size_t(Input)].first);
        Fresh();
        const std::vector<THosted> Near = Build(false);
        const std::vector<THosted> Far = BuildAtLimits();
        TKota0Object* Zero = AddZeroMark();
        // Far[0] at the right and lower limits, Far[3] at the left and upper ones; Far[1] right and upper,
        // Far[2] left and lower.
        struct TCase {
            const char* Name;
            std::vector<TGraphObject*> Sel;
            bool Spans;  // from limit to limit: stays, and no part of it is in view
        };
        const std::vector<TCase> Cases = {
            {"near and right, lower limit", {Near[0].Host, Far[0].Host}, false},
            {"near and left, upper limit", {Near[5].Host, Far[3].Host}, false},
            {"near and right, upper limit with mark and label", {Near[2].Host, Far[1].Host, Far[1].Mark, Far[1].Label}, false},
            {"near and left, lower limit", {Near[6].Host, Far[2].Host}, false},
            {"limit to limit", {Far[0].Host, Far[3].Host}, true},
            {"limit to limit, both axes", {Far[1].Host, Far[2].Host, Far[0].SecondMark}, true},
            {"zero mark", {Zero}, false},
            {"zero mark and right, lower limit", {Zero, Far[0].Host}, false},
        };
        for (const TCase& C : Cases) {
            SCOPED_TRACE(C.Name);
            const QByteArray Before = Bytes();
            ASSERT_EQ(LimitedOnReading(Before), 0);
            Select(C.Sel);
            std::vector<TPoint> Places;
            for (TGraphObject* O : C.Sel) Places.push_back(TPoint{O->X, O->Y});
            const Integer Was = Steps_();
            if (Mouse) {
                if (!MoveSelection(true)) {
                    EXPECT_TRUE(C.Spans) << "nothing to press";
                    continue;
                }
            } else {
                CtrlArrow(Keys[size_t(Input)].second);
            }
            const QByteArray Moved = Bytes();
            EXPECT_EQ(LimitedOnReading(Moved), 0) << "coordinates past the range";
            if (C.Spans) {
                for (size_t I = 0; I < C.Sel.size(); ++I) EXPECT_EQ(TPoint(C.Sel[I]->X, C.Sel[I]->Y), Places[I]);
            } else {
                EXPECT_NE(Moved, Before);
            }
            if (Steps_() == Was) {
                EXPECT_TRUE(SameBytes(Moved, Before)) << "changed without a step";
                continue;
            }
            ASSERT_EQ(Steps_(), Was + 1);
            Command(WM_UNDO);
            for (size_t I = 0; I < C.Sel.size(); ++I) EXPECT_EQ(TPoint(C.Sel[I]->X, C.Sel[I]->Y), Places[I]);
            EXPECT_EQ(TPoint(Pic->ZeroPosX, Pic->ZeroPosY), TPoint(0, 0));
            ASSERT_TRUE(SameBytes(Bytes(), Before));
            Command(0xFCD);
            ASSERT_TRUE(SameBytes(Bytes(), Moved));
            Command(WM_UNDO);
            ASSERT_TRUE(SameBytes(Bytes(), Before));
        }
    }
}

// A paste of a selection that reaches from limit to limit (the paste tool's click places the box's corner
// and keeps its far edge inside the drawing area), the four mirrored copies of selections at the limits
// and a group of them (its box, the members' areas, reaches past the range or spans twice it) keep every
// coordinate and size within the range; undone, they give the bytes back, redone the edited ones.
TEST_F(DrawWndUndoLimitsTest, PastesMirroredCopiesAndGroupsAtTheCoordinateLimitsStayWithinTheRange) {
    Build(false);
    const std::vector<THosted> Far = BuildAtLimits();
    const std::vector<std::pair<const char*, std::vector<TGraphObject*>>> Selections = {
        {"limit to limit", {Far[0].Host, Far[3].Host}},
        {"right, lower limit", {Far[0].Host, Far[0].Mark, Far[0].Label}},
        {"left, upper limit", {Far[3].Host, Far[3].Mark, Far[3].Label}},
    };
    const std::array<std::pair<const char*, UINT>, 6> Edits{{{"paste", WM_PASTE},
                                                             {"mirrored left", 0xFE1},
                                                             {"mirrored right", 0xFE2},
                                                             {"mirrored up", 0xFE3},
                                                             {"mirrored down", 0xFE4},
                                                             {"grouped", 0xFDD}}};
    for (const auto& [Name, Sel] : Selections)
        for (const auto& [Edit, Msg] : Edits) {
            SCOPED_TRACE(testing::Message() << Name << ", " << Edit);
            const QByteArray Before = Bytes();
            Select(Sel);
            const Integer Was = Steps_();
            if (Msg == WM_PASTE) {
                Command(WM_COPY);
                Command(WM_PASTE);
                ASSERT_EQ(Config->SelMode, smPaste);
                Click(TPoint{-150, 100});
                Config->SelMode = smSelect;
            } else {
                Command(Msg);
            }
            const QByteArray Done = Bytes();
            EXPECT_EQ(LimitedOnReading(Done), 0) << "coordinates past the range";
            if (Steps_() == Was) {
                EXPECT_TRUE(SameBytes(Done, Before)) << "changed without a step";
                // Only a mirrored copy is refused (its image would leave the drawing area), and says so.
                EXPECT_NE(Msg, UINT(WM_PASTE));
                EXPECT_NE(Msg, 0xFDDu);
                ASSERT_FALSE(Boxes.empty());
                EXPECT_EQ(Boxes.back(), LoadStr(20127));
                Boxes.clear();
                continue;
            }
            Command(WM_UNDO);
            ASSERT_TRUE(SameBytes(Bytes(), Before));
            Command(0xFCD);
            ASSERT_TRUE(SameBytes(Bytes(), Done));
            Command(WM_UNDO);
            ASSERT_TRUE(SameBytes(Bytes(), Before));
        }
}

// A zero-length line (the block editor's "Zmniejsz 10 razy" makes them from short ones) drawn out by
// its handle, and deleted: undoing either ends its move with the line at zero length again, where the
// line deletes itself. While a step replays it must not: nothing would record the deletion, and the step
// reads the line afterwards (freed, the sanitizer's heap-use-after-free).
TEST_F(DrawWndUndoTest, UndoGivesBackAZeroLengthLine) {
    auto* L = new TLineObject(-40, 0, -40, 0);
    Pic->BaseLayer->AddObject(L);
    const QByteArray Before = Bytes();
    Select({L});
    Pic->UpdateSelectors();
    Application->ProcessMessages();
    ASSERT_NE(W->FindHandleAt(-40, 0), nullptr);
    Drag(TPoint{-40, 0}, TPoint{40, 0});
    ASSERT_EQ(Steps_(), 1);
    ASSERT_NE(L->dX, 0);
    const QByteArray Drawn = Bytes();
    Command(WM_UNDO);
    ASSERT_EQ(Pic->BaseLayer->Objects->Count(), 1);
    EXPECT_EQ(Bytes(), Before);
    Command(0xFCD);
    EXPECT_EQ(Bytes(), Drawn);
    Command(WM_UNDO);
    EXPECT_EQ(Bytes(), Before);
    Select({L});
    Command(WM_CLEAR);
    ASSERT_EQ(Pic->BaseLayer->Objects->Count(), 0);
    Command(WM_UNDO);
    ASSERT_EQ(Pic->BaseLayer->Objects->Count(), 1);
    EXPECT_EQ(Bytes(), Before);
    Command(0xFCD);
    EXPECT_EQ(Pic->BaseLayer->Objects->Count(), 0);
    Command(WM_UNDO);
    EXPECT_EQ(Bytes(), Before);
}

// Random sequences of every edit the window offers (Ctrl+arrow and mouse moves of hosts, marks and
// labels in any selection order, handle drags, deletion, cut, copy and paste with the paste tool,
// grouping, ungrouping, the four mirrored copies, the cut and glue tools on polylines and curves), the
// block editor's scaling both ways and the layer dialog's deletion of a layer, on the drawing of every
// host class and of blocks (turned, mirrored, on a pipe: their rotation and mirror handles among the
// handle drags). Each step's bytes are kept; every undo
// and redo must give the bytes of the state it returns to, and at the end undoing everything gives the
// first bytes (since the last scaling, which the steps before it no longer match) and redoing everything
// the last ones.
TEST_F(DrawWndUndoRandomTest, RandomEditsComeBackStateByState) { RandomEdits({1, 2, 3}, false); }

// The same on drawings that also hold every host class with its marks and label at the coordinate limits
// and the zero mark away from the zero position: no edit takes a coordinate past the range (reading
// limits none), and every state comes back, the zero position with it.
TEST_F(DrawWndUndoLimitsRandomTest, RandomEditsComeBackStateByState) { RandomEdits({4, 5, 6, 7}, true); }

namespace {
void DrawWndUndoTest::RandomEdits(const std::vector<unsigned>& Seeds, bool AtLimits) {
    int KeyedHandleSteps = 0;
    for (unsigned Seed : Seeds) {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        Fresh();
        Build(Seed % 2 == 0);
        BuildBlocks();
        if (AtLimits) {
            BuildAtLimits();
            AddZeroMark();
        }
        std::mt19937 Rng(Seed);
        auto Pick = [&](size_t N) { return size_t(std::uniform_int_distribution<size_t>(0, N - 1)(Rng)); };
        // The states the undo list leads back to; an empty one is not known (within one edit).
        std::vector<QByteArray> States{Bytes()};
        ASSERT_EQ(LimitedOnReading(States[0]), 0);
        size_t Cur = 0;
        bool ScaledDown = false;
        std::string History;
        auto TopLevel = [&] { return TopLevelObjects(Pic); };
        for (int Op = 0; Op < 50; ++Op) {
            const size_t Kind = Pick(17);
            SCOPED_TRACE(testing::Message() << "step " << Op << ", edit " << Kind);
            const Integer Was = Steps_();
            const QByteArray Start = Bytes();
            History += " " + std::to_string(Kind);
            if (Kind < 9) {
                // A fresh selection: one to three objects, or a host with its dependents in any order.
                const std::vector<TGraphObject*> Top = TopLevel();
                if (Top.empty()) continue;
                std::vector<TGraphObject*> Sel;
                TGraphObject* First = Top[Pick(Top.size())];
                Sel.push_back(First);
                if (Pick(2) == 0 && First->Dependents->Count() > 0) {
                    for (Integer I = 0; I < First->Dependents->Count(); ++I)
                        if (Pick(2) == 0) Sel.insert(Sel.begin() + Integer(Pick(Sel.size() + 1)), First->DependentAt(I));
                } else {
                    for (size_t N = Pick(3); N > 0; --N) Sel.push_back(Top[Pick(Top.size())]);
                }
                Select(Sel);
                if (Pic->Selection.empty()) continue;
                History += "[";
                for (TGraphObject* O : Pic->Selection) History += O->ClassName().toStdString() + ",";
                History += "]";
            }
            switch (Kind) {
            case 0:
            case 1:
            case 2: CtrlArrow(std::array<WORD, 4>{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}[Pick(4)]); break;
            case 3:
            case 4: MoveSelection(true); break;
            case 5: {
                // A handle of one selected object dragged, or stepped by the keys.
                if (Pic->Selection.size() > 1) {
                    Select({Pic->Selection.front()});
                    Pic->UpdateSelectors();
                    Application->ProcessMessages();
                }
                if (Pic->Selection.size() != 1) break;
                const Integer N = Pic->SelectionLayer->Objects->Count();
                if (N == 0) break;
                TGraphObject* Handle = Pic->SelectionLayer->Objects->Obj(Integer(Pick(size_t(N))));
                const TPoint From{Handle->X, Handle->Y};
                if (W->FindHandleAt(From.X, From.Y) != Handle) break;
                if (Pick(2) == 0) {
                    Drag(From, TPoint{From.X + Pixels(Integer(Pick(31)) - 15), From.Y + Pixels(Integer(Pick(31)) - 15)});
                    break;
                }
                // Or stepped by Ctrl+arrow with the pointer on it.
                History += " key";
                for (const TPoint P : {TPoint{From.X + Pixels(3), From.Y}, From}) {
                    InputMouseMove(Screen(P));
                    Application->ProcessMessages();
                }
                if (Pic->HotObject != Handle) break;  // out of the area's reach (at the records' limits)
                CtrlArrow(std::array<WORD, 4>{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}[Pick(4)]);
                ++KeyedHandleSteps;
                break;
            }
            case 6: Command(Pick(3) == 0 ? WM_CUT : WM_CLEAR); break;
            case 7: Command(std::array<UINT, 6>{0xFDD, 0xFDE, 0xFE1, 0xFE2, 0xFE3, 0xFE4}[Pick(6)]); break;
            case 8:
                Command(WM_COPY);
                Command(WM_PASTE);
                if (Config->SelMode == smPaste) {
                    const TRect V = W->GetViewRect();
                    Click(TPoint{V.Left + Pixels(Integer(20 + Pick(300))), V.Top + Pixels(Integer(20 + Pick(200)))});
                }
                Config->SelMode = smSelect;
                break;
            case 9:
            case 10:
            case 11:
                if (W->CanUndo()) {
                    Command(WM_UNDO);
                    ASSERT_GT(Cur, 0u);
                    --Cur;
                    if (!States[Cur].isEmpty()) { ASSERT_TRUE(SameBytes(Bytes(), States[Cur])) << "undo" << History; }
                }
                continue;
            case 12:
            case 13:
                if (W->CanRedo()) {
                    Command(0xFCD);
                    ++Cur;
                    ASSERT_LT(Cur, States.size());
                    if (!States[Cur].isEmpty()) { ASSERT_TRUE(SameBytes(Bytes(), States[Cur])) << "redo" << History; }
                }
                continue;
            case 16: {
                // The cut tool on a polyline or curve (a vertex put in where the click hits it) or the
                // glue tool on an inner vertex (taken out).
                std::vector<TPolyLineObject*> Polys;
                for (TGraphObject* O : TopLevel())
                    if (auto* Pl = dynamic_cast<TPolyLineObject*>(O)) Polys.push_back(Pl);
                if (Polys.empty()) continue;
                TPolyLineObject* Pl = Polys[Pick(Polys.size())];
                const bool Glue = Pick(2) == 0 && Pl->Count() > 2;
                const TPoint At = Glue ? Pl->Absolute(Integer(1 + Pick(size_t(Pl->Count() - 2)))) : PickPoint(Pl);
                const TRect V = W->GetViewRect();
                if (At.X == EmptyInt || At.X < V.Left + 5 || At.X > V.Right - 5 || At.Y < V.Top + 5 || At.Y > V.Bottom - 5)
                    continue;
                History += Glue ? " glue" : " cut";
                Pic->DeselectAll();
                Config->SelMode = Glue ? smGlue : smCut;
                Click(At);
                Config->SelMode = smSelect;
                break;
            }
            case 14: {
                // The block editor's scaling, down or up ("Zmniejsz 10 razy", "Powiększ 10 razy"): the
                // steps before it no longer match the drawing and go.
                // Down and back up, so that the drawing stays in the window's one view.
                Pic->DeselectAll();
                ScaledDown = !ScaledDown;
                if (Pic->ScaleObjects(ScaledDown ? 0.1 : 10)) {
                    EXPECT_FALSE(W->CanUndo());
                    EXPECT_FALSE(W->CanRedo());
                    States = {Bytes()};
                    ASSERT_EQ(LimitedOnReading(States[0]), 0) << "scaled" << History;
                    Cur = 0;
                } else {
                    EXPECT_EQ(Bytes(), Start);
                }
                continue;
            }
            default: {
                // The layer dialog deletes a layer with its objects for good, and with it the steps.
                TLayer* L = Pic->FindLayer(QStringLiteral("Opisy"));
                if (!L) continue;
                Pic->DeselectAll();
                FreeObject(L);
                EXPECT_FALSE(W->CanUndo());
                EXPECT_FALSE(W->CanRedo());
                States = {Bytes()};
                Cur = 0;
                continue;
            }
            }
            const QByteArray Now = Bytes();
            // No edit takes a coordinate past the records' range, which reading would limit.
            ASSERT_EQ(LimitedOnReading(Now), 0) << History;
            const Integer Added = Steps_() - Was;
            if (Added == 0) {
                ASSERT_TRUE(SameBytes(Now, Start)) << "changed without a step" << History;
                continue;
            }
            ASSERT_GT(Added, 0);
            States.resize(Cur + 1);
            for (Integer I = 1; I < Added; ++I) States.push_back(QByteArray());  // steps within one edit
            States.push_back(Now);
            Cur = States.size() - 1;
            ASSERT_FALSE(W->CanRedo());
        }
        while (W->CanUndo()) {
            Command(WM_UNDO);
            ASSERT_GT(Cur, 0u);
            --Cur;
            if (!States[Cur].isEmpty()) { ASSERT_TRUE(SameBytes(Bytes(), States[Cur])) << "undo all" << History; }
        }
        EXPECT_EQ(Cur, 0u);
        while (W->CanRedo()) {
            Command(0xFCD);
            ++Cur;
            ASSERT_LT(Cur, States.size());
            if (!States[Cur].isEmpty()) { ASSERT_TRUE(SameBytes(Bytes(), States[Cur])) << "redo all" << History; }
        }
        EXPECT_EQ(Cur, States.size() - 1);
        Pic->DeselectAll();
        Application->ProcessMessages();
    }
    EXPECT_GT(KeyedHandleSteps, 0) << "no handle stepped by the keys";
}

}  // namespace

// Scaling down (the block editor's "Zmniejsz 10 razy") collapses narrow ellipses, arcs, half arcs and
// triangles to zero width, height or both; the end of a user's move makes such a shape 1 wide again (or
// deletes it when nothing is left). Whatever that end changed is part of the move's step: undo gives back
// the stored bytes, redo the moved ones, for a move by the keyboard, by the mouse and by a handle.
TEST_F(DrawWndUndoTest, UndoOfAMoveGivesBackAShapeTheScalingCollapsed) {
    enum { Width, Height, Both };
    // Ten times the size the scaling leaves; the collapsed extents are 3 and 2, the others 400 and 500.
    const auto Make = [](int Kind, int Collapse) -> TLineObject* {
        const Integer W = Collapse == Height ? 400 : 3, H = Collapse == Width ? 400 : 3;
        switch (Kind) {
            case 0: return new TEllipseObject(-200, -200, -200 + W, -200 + H);
            case 1: return new TArcObject(-200, -200, -200 + W, -200 + H);
            case 2: return new TArc2Object(-200, -200, -200 + W, -200 + H);
            default: {
                auto* T = new TTriangleObject(-200, -200);
                T->dX = W;
                T->dY = H;
                T->dX3 = Collapse == Height ? 500 : 2;
                T->dY3 = Collapse == Width ? 500 : 2;
                T->UpdateLineData();
                return T;
            }
        }
    };
    const char* Kinds[] = {"ellipse", "arc", "half arc", "triangle"};
    const char* Collapses[] = {"width", "height", "both"};
    const char* Moves[] = {"keyboard", "mouse", "handle"};
    for (int Kind = 0; Kind < 4; ++Kind)
        for (int Collapse : {Width, Height, Both})
            for (int Move = 0; Move < 3; ++Move) {
                SCOPED_TRACE(testing::Message() << Kinds[Kind] << ", " << Collapses[Collapse] << ", " << Moves[Move]);
                Fresh();
                TLineObject* O = Make(Kind, Collapse);
                Pic->BaseLayer->AddObject(O);
                ASSERT_TRUE(Pic->ScaleObjects(0.1));
                if (Collapse != Height) { ASSERT_EQ(O->dX, 0); }
                if (Collapse != Width) { ASSERT_EQ(O->dY, 0); }
                const QByteArray Before = Bytes();
                Select({O});
                Pic->UpdateSelectors();
                Application->ProcessMessages();
                if (Move == 2) {
                    // The handle on the object's own place, drawn along the extent that is left.
                    ASSERT_NE(W->FindHandleAt(O->X, O->Y), nullptr);
                    const TPoint From{O->X, O->Y};
                    const TPoint To = Collapse == Width ? TPoint{From.X, From.Y - Pixels(12)}
                                                        : TPoint{From.X - Pixels(12), From.Y};
                    Drag(From, To);
                } else if (!MoveSelection(Move == 1)) {
                    // A shape collapsed to a point is found by its handle only.
                    EXPECT_TRUE(Collapse == Both && Move == 1) << "nothing to press";
                    continue;
                }
                ASSERT_EQ(Steps_(), 1);
                const QByteArray Moved = Bytes();
                ASSERT_NE(Moved, Before);
                Command(WM_UNDO);
                EXPECT_TRUE(SameBytes(Bytes(), Before));
                Command(0xFCD);
                EXPECT_TRUE(SameBytes(Bytes(), Moved));
                Command(WM_UNDO);
                EXPECT_TRUE(SameBytes(Bytes(), Before));
            }
}

// A click that moves nothing changes nothing (the window records no step for it): not the zero mark
// standing away from the zero position (as added, or where the scaling took it), whose end of a move
// takes the zero position from its place, nor a shape the scaling collapsed, whose end of a move makes it
// 1 wide again. Clicked with the selection, glue and cut tools, alone and as one of two selected.
TEST_F(DrawWndUndoLimitsTest, AClickThatMovesNothingChangesNothing) {
    struct TCase {
        const char* Name;
        bool Zero, Scaled;
    };
    const TCase Cases[] = {{"zero mark", true, false}, {"zero mark scaled", true, true}, {"collapsed ellipse", false, true}};
    const std::pair<const char*, Byte> Tools[] = {{"select", smSelect}, {"glue", smGlue}, {"cut", smCut}};
    for (const TCase& Case : Cases)
        for (const auto& [ToolName, Tool] : Tools)
            for (bool WithOther : {false, true}) {
                SCOPED_TRACE(testing::Message() << Case.Name << ", " << ToolName << (WithOther ? ", with another" : ""));
                Fresh();
                auto* Other = new TLineObject(-150, -100, -100, -100);
                Pic->BaseLayer->AddObject(Other);
                TGraphObject* O = nullptr;
                if (Case.Zero) {
                    O = AddZeroMark();
                } else {
                    O = new TEllipseObject(100, 100, 103, 500);
                    Pic->BaseLayer->AddObject(O);
                }
                if (Case.Scaled) {
                    ASSERT_TRUE(Pic->ScaleObjects(0.1));
                    Application->ProcessMessages();
                }
                if (WithOther) Select({Other, O});
                const QByteArray Before = Bytes();
                const TPoint At{O->X, Case.Zero ? O->Y : O->Y + 20};
                ASSERT_EQ(W->FindObjectAt(At.X, At.Y), O);
                Config->SelMode = Tool;
                Click(At);
                Config->SelMode = smSelect;
                EXPECT_EQ(Steps_(), 0);
                EXPECT_TRUE(SameBytes(Bytes(), Before));
                EXPECT_EQ(TPoint(Pic->ZeroPosX, Pic->ZeroPosY), TPoint(0, 0));
                Pic->DeselectAll();
            }
}

// A move the drawing area's edge stops short or swallows whole, through the window, for a mark or a label
// alone (each lets go of its host when its move starts), each with its host, and the host alone: stopped
// short, the mouse's move keeps its step, and undo and redo give the bytes and links; swallowed whole, by
// the mouse or the keys, it records no step and changes nothing: what let go of its host keeps it.
TEST_F(DrawWndUndoTest, AMoveTheAreasEdgeSwallowsChangesNothing) {
    EXPECT_FALSE(Pic->OnGetConnectedToObjectForObject);
    const Integer Edge = Pic->XLimit() - DrawState().WorldOffset - 5;
    const char* Names[] = {"mark", "label", "mark, host", "host, label", "host"};
    for (int Si = 0; Si < 5; ++Si)
        for (bool Mouse : {false, true}) {
            SCOPED_TRACE(testing::Message() << Names[Si] << (Mouse ? ", mouse" : ", keyboard"));
            TLineObject* Host = nullptr;
            TKotaObject* Mark = nullptr;
            TLabelObject* Label = nullptr;
            auto Make = [&](Integer X) {
                Fresh();
                Host = new TLineObject(X, 0, X + 40, 0);
                Pic->BaseLayer->AddObject(Host);
                Mark = new TKotaObject(X, 0);
                Pic->BaseLayer->AddObject(Mark);
                Mark->SetAttachedTo(Host);
                Label = new TLabelObject(X + 5, 5, X + 25, 60);
                Pic->BaseLayer->AddObject(Label);
                Label->SetAttachedTo(Host);
                Application->ProcessMessages();  // painted: the marks and texts measured
            };
            auto Selected = [&]() -> std::vector<TGraphObject*> {
                const std::vector<std::vector<TGraphObject*>> Sels = {{Mark}, {Label}, {Mark, Host}, {Host, Label}, {Host}};
                return Sels[size_t(Si)];
            };
            // The selection's area (what it drags along too) ends some 30 units inside the edge.
            Make(0);
            TUpdateRegion Area;
            for (TGraphObject* O : Selected()) O->AddToRegion(&Area);
            Make(Edge - 30 - Area.Right);
            ASSERT_EQ(Mark->Host, Host);
            ASSERT_EQ(Label->Host, Host);
            const std::vector<TGraphObject*> Sel = Selected();
            auto AtEdge = [&] {
                W->ZoomToRect(Edge - 420, -170, Edge + 20, 170);
                Application->ProcessMessages();
                Select(Sel);
            };
            // Stopped short: dragged 70 to the right.
            const QByteArray Before = Bytes();
            AtEdge();
            // The host's own place is under its mark and its area takes in the label's: pressed on its end.
            auto Press = [&] { return Sel.front() == Host ? TPoint{Host->X + 36, 0} : PickPoint(Sel.front()); };
            const TPoint From = Press();
            ASSERT_NE(From.X, EmptyInt);
            ASSERT_EQ(W->FindObjectAt(From.X, From.Y), Sel.front());
            Integer Was = Steps_();
            const Integer StartX = Sel.front()->X;
            Drag(From, TPoint{From.X + 70, From.Y});
            ASSERT_EQ(Steps_(), Was + 1);
            const QByteArray Moved = Bytes();
            ASSERT_NE(Moved, Before);
            EXPECT_GT(Sel.front()->X, StartX);
            EXPECT_LT(Sel.front()->X, StartX + 70);  // the edge took part of it
            Command(WM_UNDO);
            EXPECT_EQ(Mark->Host, Host);
            EXPECT_EQ(Label->Host, Host);
            ASSERT_TRUE(SameBytes(Bytes(), Before));
            Command(0xFCD);
            ASSERT_TRUE(SameBytes(Bytes(), Moved));
            // At the edge now; a dependent moved alone (no lookup by place) linked to its host again there.
            if (Mark->Host != Host) Mark->SetAttachedTo(Host);
            if (Label->Host != Host) Label->SetAttachedTo(Host);
            ASSERT_EQ(Mark->Host, Host);
            ASSERT_EQ(Label->Host, Host);
            // Swallowed whole.
            const QByteArray AtLimit = Bytes();
            AtEdge();
            Was = Steps_();
            const bool Modified = Pic->Modified;
            if (Mouse) {
                const TPoint P = Press();
                ASSERT_NE(P.X, EmptyInt);
                ASSERT_EQ(W->FindObjectAt(P.X, P.Y), Sel.front());
                Drag(P, TPoint{P.X + Pixels(15), P.Y});
            } else {
                CtrlArrow(VK_RIGHT);
            }
            EXPECT_EQ(Steps_(), Was) << "a step for a move that came to nothing";
            EXPECT_EQ(Mark->Host, Host);
            EXPECT_EQ(Label->Host, Host);
            EXPECT_EQ(Pic->Modified, Modified);
            EXPECT_TRUE(SameBytes(Bytes(), AtLimit));
        }
}

// Every edit the keyboard makes in the drawing window, on every host class carrying its marks and label,
// on a mark and on a label standing on a host: Ctrl with each arrow on the selection (by the snap step,
// with Alt by 1, with snapping off by 1), Ctrl+arrow on each handle the pointer rests on, and the editing
// commands the menus' keys send (delete, cut, copy, paste). Keys that edit nothing (an arrow without
// Ctrl scrolls, Esc) leave no step. Each edit that changes the drawing records exactly one step, whose
// undo gives back the stored bytes of everything it changed (the dependents and their links too) and
// whose redo gives the edited bytes again; an edit that changes nothing records none.
TEST_F(DrawWndUndoKeysTest, EveryKeyboardEditRecordsOneStepThatUndoAndRedoGiveBackExactly) { EveryKeyboardEdit(0, 4); }
TEST_F(DrawWndUndoKeysBTest, EveryKeyboardEditRecordsOneStepThatUndoAndRedoGiveBackExactly) { EveryKeyboardEdit(4, 8); }
TEST_F(DrawWndUndoKeysCTest, EveryKeyboardEditRecordsOneStepThatUndoAndRedoGiveBackExactly) { EveryKeyboardEdit(8, 12); }

namespace {
void DrawWndUndoTest::EveryKeyboardEdit(size_t From, size_t To) {
    const std::vector<THosted> All = Build(false);
    const WORD Arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    // A window's own configuration, as the editor gives each: its snapping is what the keys step by.
    auto* WC = new TDrawWndConfig(Form);
    WC->SetShowGrid(false);
    W->SetDrawConfig(WC);
    ASSERT_TRUE(WC->SnapOn);
    ASSERT_EQ(W->GetSnap(), 5);
    auto CtrlKey = [this](WORD Key, bool Alt) {
        InputKey(VK_CONTROL, true);
        if (Alt) InputKey(VK_MENU, true);
        InputKeyPress(Key);
        if (Alt) InputKey(VK_MENU, false);
        InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
    };
    struct TEdit {
        const char* Name;
        std::function<void()> Do;
        // Whether it must change the drawing; otherwise it may (a handle step a shape takes up) or not.
        bool Changes;
        bool NeverChanges;
    };
    const std::vector<TEdit> SelectionEdits = {
        {"Ctrl+Left", [&] { CtrlKey(VK_LEFT, false); }, true, false},
        {"Ctrl+Right", [&] { CtrlKey(VK_RIGHT, false); }, true, false},
        {"Ctrl+Up", [&] { CtrlKey(VK_UP, false); }, true, false},
        {"Ctrl+Down", [&] { CtrlKey(VK_DOWN, false); }, true, false},
        {"Ctrl+Alt+Right", [&] { CtrlKey(VK_RIGHT, true); }, true, false},
        {"Ctrl+Down, snapping off",
         [&] {
             WC->SnapOn = false;
             CtrlKey(VK_DOWN, false);
             WC->SnapOn = true;
         },
         true, false},
        {"Right (scrolls)",
         [&] {
             InputKeyPress(VK_RIGHT);
             Application->ProcessMessages();
             W->ZoomToRect(-220, -170, 220, 170);
             Application->ProcessMessages();
         },
         false, true},
        {"Esc",
         [&] {
             InputKeyPress(VK_ESCAPE);
             Application->ProcessMessages();
         },
         false, true},
        {"delete", [&] { Command(WM_CLEAR); }, true, false},
        {"cut", [&] { Command(WM_CUT); }, true, false},
        {"copy", [&] { Command(WM_COPY); }, false, true},
        {"paste",
         [&] {
             Command(WM_COPY);
             Command(WM_PASTE);
             ASSERT_EQ(Config->SelMode, smPaste);
             Click(TPoint{150, 115});
             Config->SelMode = smSelect;
         },
         true, false},
    };
    // One edit on the state as it stands: its step, undo, redo and undo again.
    auto Check = [&](const TEdit& E, const std::function<void()>& Ready) {
        SCOPED_TRACE(E.Name);
        const QByteArray Before = Bytes();
        Ready();
        const Integer Was = Steps_();
        E.Do();
        const QByteArray Done = Bytes();
        if (E.Changes) { EXPECT_NE(Done, Before) << "nothing changed"; }
        if (E.NeverChanges) { EXPECT_TRUE(SameBytes(Done, Before)) << "changed"; }
        if (Done == Before) {
            EXPECT_EQ(Steps_(), Was) << "a step that changes nothing";
            return;
        }
        ASSERT_EQ(Steps_(), Was + 1) << "changed without one step";
        ASSERT_TRUE(UndoRedoUndo(Before, Done));
    };
    ASSERT_LT(From, All.size());
    for (size_t K = From; K < To && K < All.size(); ++K) {
        const THosted& H = All[K];
        const std::vector<std::pair<const char*, TGraphObject*>> Targets = {
            {"host", H.Host}, {"mark on the host", H.Mark}, {"label on the host", H.Label}};
        for (const auto& [What, Obj] : Targets) {
            SCOPED_TRACE(testing::Message() << HostClasses()[K].Name << ", " << What);
            for (const TEdit& E : SelectionEdits) {
                Check(E, [&] {
                    // The pointer away from every handle: the keys move the selection.
                    InputMouseMove(Screen(TPoint{200, 150}));
                    Select({Obj});
                    ASSERT_EQ(Pic->HotObject, nullptr);
                });
                if (testing::Test::HasFatalFailure()) return;
            }
            // Ctrl+arrow on each handle the pointer rests on, the arrows taken in turn.
            const std::vector<std::pair<Integer, TPoint>> Hs = Handles(Obj);
            for (size_t I = 0; I < Hs.size(); ++I) {
                const auto [Index, At] = Hs[I];
                SCOPED_TRACE(testing::Message() << "handle " << Index);
                const WORD Key = Arrows[(I + K) % 4];
                const TEdit E{"Ctrl+arrow on the handle", [&] { CtrlKey(Key, false); }, false, false};
                Check(E, [&] {
                    // Where the handle is now (a label's box handle follows the measured text).
                    const std::vector<std::pair<Integer, TPoint>> Now = Handles(Obj);
                    ASSERT_EQ(Now.size(), Hs.size());
                    ASSERT_EQ(Now[I].first, Index);
                    // The view on it, as the user scrolls to a handle out of sight (at the same zoom).
                    const TPoint To = Now[I].second;
                    const TRect V = W->GetViewRect();
                    if (To.X < V.Left + 5 || To.X > V.Right - 5 || To.Y < V.Top + 5 || To.Y > V.Bottom - 5) {
                        W->ZoomToRect(To.X - 220, To.Y - 170, To.X + 220, To.Y + 170);
                        Application->ProcessMessages();
                    }
                    InputMouseMove(Screen(To));
                    Application->ProcessMessages();
                    auto* S = dynamic_cast<TSelector*>(Pic->HotObject);
                    ASSERT_TRUE(S && S->Owner == Obj) << "no handle under the pointer at " << Now[I].second.X << ", "
                                                      << Now[I].second.Y << " (was " << At.X << ", " << At.Y << ")";
                });
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
}
}  // namespace

// A label's handle dragged by the mouse or stepped by Ctrl+arrow keeps the label on its host when the
// last hit test found the label's box nearer (the box was pointed at), and takes it off its host when it
// found the leader nearer: the label's own rule for a move that begins, whichever handle is dragged (the
// handle's hover tests no object). The box handle moved within its quarter turns nothing: with the host
// kept nothing changes and no step is left, by the mouse as by the keys. Undo gives back the bytes and
// the host, redo the edited bytes and the host as the edit left it.
TEST_F(DrawWndUndoLabelHandlesTest, ALabelsHandleDragKeepsItsHostByThePartLastPointedAt) {
    const std::vector<THosted> All = Build(false);
    for (size_t K = 0; K < All.size(); ++K) {
        const THosted& H = All[K];
        TLabelObject* L = H.Label;
        auto* Part = dynamic_cast<ILabelMoveTarget*>(L);
        ASSERT_NE(Part, nullptr);
        for (Integer Way = 0; Way < 8; ++Way) {
            const bool Box = Way % 2 == 0, Mouse = Way / 2 % 2 == 1;
            const size_t Handle = size_t(Way / 4);
            SCOPED_TRACE(testing::Message() << HostClasses()[K].Name << (Box ? ", box" : ", leader")
                                            << (Mouse ? ", mouse" : ", keyboard") << ", handle " << Handle);
            const QByteArray Before = Bytes();
            const std::vector<std::pair<Integer, TPoint>> Hs = Handles(L);
            ASSERT_EQ(Hs.size(), 2u);
            const TPoint At = Hs[Handle].second;
            const TRect B = L->GetLabelBox();
            const TPoint Over = Box ? TPoint{(B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2}
                                    : TPoint{L->X + L->dX / 2, L->Y + L->dY / 2};
            // The pointer over the part, then on the handle; the view follows it at the same zoom, as the
            // user scrolls (a label's text may reach further than the window shows).
            auto Show = [this](TPoint P) {
                const TRect V = W->GetViewRect();
                if (P.X < V.Left + 5 || P.X > V.Right - 5 || P.Y < V.Top + 5 || P.Y > V.Bottom - 5) {
                    W->ZoomToRect(P.X - 220, P.Y - 170, P.X + 220, P.Y + 170);
                    Application->ProcessMessages();
                }
            };
            Show(Over);
            for (const TPoint P : {TPoint{Over.X + Pixels(2), Over.Y}, Over}) {
                InputMouseMove(Screen(P));
                Application->ProcessMessages();
            }
            ASSERT_EQ(Part->HitPart(), Box ? 2 : 1);
            Show(At);
            InputMouseMove(Screen(At));
            Application->ProcessMessages();
            ASSERT_EQ(Part->HitPart(), Box ? 2 : 1);
            auto* S = dynamic_cast<TSelector*>(Pic->HotObject);
            ASSERT_TRUE(S && S->Owner == L && S->Index == Hs[Handle].first);
            const Integer Was = Steps_();
            if (Mouse) {
                Drag(At, TPoint{At.X + Pixels(15), At.Y + Pixels(10)});
            } else {
                CtrlArrow(VK_DOWN);
            }
            EXPECT_EQ(L->Host, Box ? H.Host : nullptr);
            const QByteArray Done = Bytes();
            if (Box && Handle == 1) {
                // The box handle within its quarter turns nothing: no change, no step.
                EXPECT_TRUE(SameBytes(Done, Before));
                EXPECT_EQ(Steps_(), Was);
                continue;
            }
            ASSERT_NE(Done, Before);
            ASSERT_EQ(Steps_(), Was + 1);
            Command(WM_UNDO);
            EXPECT_EQ(L->Host, H.Host);
            ASSERT_TRUE(SameBytes(Bytes(), Before)) << "undo";
            Command(0xFCD);
            EXPECT_EQ(L->Host, Box ? H.Host : nullptr);
            ASSERT_TRUE(SameBytes(Bytes(), Done)) << "redo";
            Command(WM_UNDO);
            ASSERT_TRUE(SameBytes(Bytes(), Before)) << "undo after redo";
        }
    }
}

// A handle stepped by Ctrl+arrow stays inside the drawing area as a drag of it does: a line's end at
// exactly 5 inside each edge does not step outward (nothing changes, no step) and steps inward by the
// snap step (one step, given back by undo).
TEST_F(DrawWndUndoKeysTest, AHandleSteppedByTheKeysStaysInsideTheDrawingArea) {
    const Integer Edge = 16000 - 5;
    struct TCase {
        const char* Name;
        TPoint End;
        WORD Out, In;
        TPoint Inward;
    };
    const TCase Cases[] = {
        {"right", {Edge, 0}, VK_RIGHT, VK_LEFT, {Edge - 5, 0}},
        {"left", {-Edge, 0}, VK_LEFT, VK_RIGHT, {-Edge + 5, 0}},
        {"bottom", {0, Edge}, VK_DOWN, VK_UP, {0, Edge - 5}},
        {"top", {0, -Edge}, VK_UP, VK_DOWN, {0, -Edge + 5}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Fresh();
        auto* L = new TLineObject(C.End.X / 2, C.End.Y / 2, C.End.X, C.End.Y);
        Pic->BaseLayer->AddObject(L);
        W->ZoomToRect(C.End.X - 220, C.End.Y - 170, C.End.X + 220, C.End.Y + 170);
        Application->ProcessMessages();
        for (const bool Outward : {true, false}) {
            SCOPED_TRACE(Outward ? "outward" : "inward");
            Select({L});
            Pic->UpdateSelectors();
            Application->ProcessMessages();
            TSelector* End = nullptr;
            for (Integer I = 0; I < Pic->SelectionLayer->Objects->Count(); ++I)
                if (auto* S = dynamic_cast<TSelector*>(Pic->SelectionLayer->Objects->Obj(I)); S && S->X == C.End.X && S->Y == C.End.Y)
                    End = S;
            ASSERT_NE(End, nullptr);
            const TRect V = W->GetViewRect();
            ASSERT_TRUE(C.End.X > V.Left && C.End.X < V.Right && C.End.Y > V.Top && C.End.Y < V.Bottom);
            for (const TPoint P : {TPoint{C.End.X - C.End.X / Edge * 30, C.End.Y - C.End.Y / Edge * 30}, C.End}) {
                InputMouseMove(Screen(P));
                Application->ProcessMessages();
            }
            ASSERT_EQ(Pic->HotObject, End);
            TObjectStream S0;
            Pic->Store(S0);
            const QByteArray Before = StreamBytes(S0);
            const Integer Was = Steps_();
            CtrlArrow(Outward ? C.Out : C.In);
            EXPECT_EQ(TPoint(L->X + L->dX, L->Y + L->dY), Outward ? C.End : C.Inward);
            EXPECT_EQ(Steps_(), Outward ? Was : Was + 1);
            if (!Outward) {
                Command(WM_UNDO);
                TObjectStream S1;
                Pic->Store(S1);
                EXPECT_TRUE(SameBytes(StreamBytes(S1), Before));
            }
        }
    }
}

// A line's end stepped by Ctrl+arrow onto its other end makes it zero-length, and the line goes at the end
// of its move: one step, whose undo brings the line back and whose redo takes it again.
TEST_F(DrawWndUndoKeysTest, AHandleSteppedOntoTheOtherEndTakesTheLineInOneStep) {
    auto* L = new TLineObject(0, 0, 5, 0);
    Pic->BaseLayer->AddObject(L);
    auto* Other = new TLineObject(-50, 40, 50, 40);
    Pic->BaseLayer->AddObject(Other);
    Application->ProcessMessages();
    const QByteArray Before = Bytes();
    Select({L});
    Pic->UpdateSelectors();
    Application->ProcessMessages();
    for (const TPoint P : {TPoint{5, 20}, TPoint{5, 0}}) {
        InputMouseMove(Screen(P));
        Application->ProcessMessages();
    }
    auto* S = dynamic_cast<TSelector*>(Pic->HotObject);
    ASSERT_TRUE(S && S->Owner == L && S->X == 5);
    CtrlArrow(VK_LEFT);
    EXPECT_EQ(Pic->BaseLayer->Objects->Count(), 1);
    ASSERT_EQ(Steps_(), 1);
    ASSERT_TRUE(UndoRedoUndo(Before, Bytes()));
}

// Whether the drawing counts as changed (the question on closing it) follows what an edit through the
// window did, whether the flag was set before or not: an edit that ends with nothing changed leaves it as
// it was, and no step (a handle dragged by the mouse out and back, past the area's edge, or a label's box
// handle within its quarter; the same two stepped by the keys; the selection or a lone label dragged out
// and back; a click; Esc pressed during a drag of the selection or of a handle released where it began
// (Esc does not end a drag); a mirrored copy refused at the area's edge; the paste tool left with Esc,
// its paste refused by a frozen layer and the layer change onto the layer the selection lies on leave no
// step either, but taking the paste tool and the layer command mark the drawing, as they are specified
// to); an edit
// that changes the drawing sets it, and its step gives the bytes back (a handle dragged, with Esc pressed
// on the way or not, or stepped by the keys, a copy dragged with Ctrl, also out and back, the selection
// moved by the keys, undo and redo).
TEST_F(DrawWndUndoTest, TheModifiedFlagFollowsWhetherAnEditChangedTheDrawing) {
    const Integer Edge = Pic->XLimit() - DrawState().WorldOffset - 5;
    TLineObject* Host = nullptr;
    TLabelObject* Label = nullptr;
    TLineObject* AtEdge = nullptr;
    auto Make = [&] {
        Fresh();
        Host = new TLineObject(0, 0, 40, 0);
        Pic->BaseLayer->AddObject(Host);
        auto* Mark = new TKotaObject(0, 0);
        Pic->BaseLayer->AddObject(Mark);
        Mark->SetAttachedTo(Host);
        Label = new TLabelObject(5, 5, 25, 60);
        Pic->BaseLayer->AddObject(Label);
        Label->SetAttachedTo(Host);
        AtEdge = new TLineObject(Edge - 40, 0, Edge, 0);
        Pic->BaseLayer->AddObject(AtEdge);
        Pic->SetActiveLayer(Pic->BaseLayer);
        Application->ProcessMessages();
    };
    // The view on P at the same zoom, as the user scrolls to it.
    auto Show = [this](TPoint P) {
        const TRect V = W->GetViewRect();
        if (P.X < V.Left + 5 || P.X > V.Right - 5 || P.Y < V.Top + 5 || P.Y > V.Bottom - 5) {
            W->ZoomToRect(P.X - 220, P.Y - 170, P.X + 220, P.Y + 170);
            Application->ProcessMessages();
        }
    };
    // The pointer on the handle of Obj at At (the handles of Obj alone shown).
    auto OnHandle = [&](TGraphObject* Obj, TPoint At) {
        Show(At);
        for (const TPoint P : {TPoint{At.X - Pixels(12), At.Y + Pixels(9)}, At}) {
            InputMouseMove(Screen(P));
            Application->ProcessMessages();
        }
        auto* S = dynamic_cast<TSelector*>(Pic->HotObject);
        EXPECT_TRUE(S && S->Owner == Obj) << "no handle at " << At.X << ", " << At.Y;
    };
    auto HandleAt = [&](TGraphObject* Obj, TPoint At) {
        Select({Obj});
        Pic->UpdateSelectors();
        Application->ProcessMessages();
        OnHandle(Obj, At);
        return At;
    };
    // The label's box pointed at (its hit part), then the pointer on its box handle.
    auto BoxHandle = [&] {
        const std::vector<std::pair<Integer, TPoint>> Hs = Handles(Label);
        EXPECT_EQ(Hs.size(), 2u);
        const TRect B = Label->GetLabelBox();
        const TPoint Over{(B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2};
        Show(Over);
        for (const TPoint P : {TPoint{Over.X + Pixels(2), Over.Y}, Over}) {
            InputMouseMove(Screen(P));
            Application->ProcessMessages();
        }
        EXPECT_EQ(dynamic_cast<ILabelMoveTarget*>(Label)->HitPart(), 2);
        OnHandle(Label, Hs[1].second);
        return Hs[1].second;
    };
    // A left drag along Path; Midway runs after the first movement.
    auto DragAlong = [&](const std::vector<TPoint>& Path, std::function<void()> Midway = {}) {
        Step([] { AdvanceClock(1000); });
        Step([this, P = Path[0]] { InputMouseMove(Screen(P)); });
        Step([this, P = Path[0]] { InputMouseButton(TTestButton::Left, true, Screen(P)); });
        Step([this] { AdvanceClock(Config->DrawDelay + 10); });
        for (size_t I = 1; I < Path.size(); ++I) {
            Step([this, P = Path[I]] { InputMouseMove(Screen(P)); });
            if (I == 1 && Midway) Step(Midway);
        }
        Step([this, P = Path.back()] { InputMouseButton(TTestButton::Left, false, Screen(P)); });
        Run();
    };
    auto OutAndBack = [&](TPoint At, std::function<void()> Midway = {}) {
        DragAlong({At, TPoint{At.X + Pixels(15), At.Y + Pixels(10)}, At}, std::move(Midway));
    };
    // The same with Ctrl held from before the press to after the release (the copy-drag).
    auto WithCtrl = [&](const std::function<void()>& Drag) {
        InputKey(VK_CONTROL, true);
        Application->ProcessMessages();
        Drag();
        InputKey(VK_CONTROL, false);
        Application->ProcessMessages();
    };
    auto Esc = [] {
        InputKeyPress(VK_ESCAPE);
        Application->ProcessMessages();
    };
    auto PickOf = [&](TGraphObject* Obj) {
        Select({Obj});
        const TPoint P = PickPoint(Obj);
        EXPECT_NE(P.X, EmptyInt);
        return P;
    };
    struct TCase {
        const char* Name;
        bool Changes;
        std::function<void()> Do;
        std::function<void()> Prepare = {};
        bool Marks = false;  // changes nothing, yet marks the drawing (the paste tool, the layer command)
    };
    const std::vector<TCase> Cases = {
        {"a handle dragged by the mouse out and back", false, [&] { OutAndBack(HandleAt(Host, {40, 0})); }},
        {"a handle dragged by the mouse past the area's edge", false,
         [&] {
             const TPoint At = HandleAt(AtEdge, {Edge, 0});
             DragAlong({At, TPoint{At.X + Pixels(15), At.Y}});
         }},
        {"a label's box handle dragged by the mouse within its quarter", false,
         [&] {
             const TPoint At = BoxHandle();
             DragAlong({At, TPoint{At.X + Pixels(15), At.Y + Pixels(10)}});
         }},
        {"a handle stepped by the keys past the area's edge", false,
         [&] {
             HandleAt(AtEdge, {Edge, 0});
             CtrlArrow(VK_RIGHT);
         }},
        {"a label's box handle stepped by the keys within its quarter", false,
         [&] {
             BoxHandle();
             CtrlArrow(VK_DOWN);
         }},
        {"the selection dragged by the mouse out and back", false, [&] { OutAndBack(PickOf(Host)); }},
        {"a lone label dragged by the mouse out and back", false, [&] { OutAndBack(PickOf(Label)); }},
        {"a click on the selection", false, [&] { Click(PickOf(Host)); }},
        {"Esc during a drag of the selection released where it began", false, [&] { OutAndBack(PickOf(Host), Esc); }},
        {"Esc during a handle's drag released where it began", false, [&] { OutAndBack(HandleAt(Host, {40, 0}), Esc); }},
        {"the layer change onto the layer the selection lies on", false,
         [&] {
             Select({Host});
             W->ChangeLayer();
             Application->ProcessMessages();
         },
         {}, true},
        {"the paste tool left with Esc", false,
         [&] {
             Select({Host});
             Command(WM_COPY);
             Command(WM_PASTE);
             ASSERT_EQ(Config->SelMode, smPaste);
             Esc();
             EXPECT_EQ(Config->SelMode, smSelect);
         },
         {}, true},
        {"a paste the frozen layer refuses", false,
         [&] {
             Command(WM_PASTE);
             ASSERT_EQ(Config->SelMode, smPaste);
             const size_t Shown = Boxes.size();
             Click(TPoint{150, 115});
             EXPECT_EQ(Boxes.size(), Shown + 1);
         },
         [&] {
             Select({Host});
             Command(WM_COPY);
             Pic->BaseLayer->SetFrozen(true);
         },
         true},
        {"a mirrored copy refused at the area's edge", false,
         [&] {
             Select({AtEdge});
             const size_t Shown = Boxes.size();
             Command(0xFE2);
             EXPECT_EQ(Boxes.size(), Shown + 1);
         }},
        {"a handle dragged by the mouse", true,
         [&] {
             const TPoint At = HandleAt(Host, {40, 0});
             DragAlong({At, TPoint{At.X + Pixels(15), At.Y + Pixels(10)}});
         }},
        {"Esc during a handle's drag", true,
         [&] {
             const TPoint At = HandleAt(Host, {40, 0});
             DragAlong({At, TPoint{At.X + Pixels(8), At.Y}, TPoint{At.X + Pixels(15), At.Y + Pixels(10)}}, Esc);
         }},
        {"a copy dragged with Ctrl", true,
         [&] {
             const TPoint At = PickOf(Host);
             WithCtrl([&] { DragAlong({At, TPoint{At.X + Pixels(15), At.Y + Pixels(10)}}); });
         }},
        {"a copy dragged with Ctrl out and back (it stays on its original)", true,
         [&] {
             const TPoint At = PickOf(Host);
             WithCtrl([&] { OutAndBack(At); });
         }},
        {"a handle stepped by the keys", true,
         [&] {
             HandleAt(Host, {40, 0});
             CtrlArrow(VK_DOWN);
         }},
        {"the selection moved by the keys", true,
         [&] {
             Select({Host});
             InputMouseMove(Screen(TPoint{-200, -150}));
             CtrlArrow(VK_RIGHT);
         }},
        {"undo of a move", true, [&] { Command(WM_UNDO); },
         [&] {
             Select({Host});
             InputMouseMove(Screen(TPoint{-200, -150}));
             CtrlArrow(VK_RIGHT);
         }},
        {"redo of a move", true, [&] { Command(0xFCD); },
         [&] {
             Select({Host});
             InputMouseMove(Screen(TPoint{-200, -150}));
             CtrlArrow(VK_RIGHT);
             Command(WM_UNDO);
         }},
        {"undo of a deletion", true, [&] { Command(WM_UNDO); },
         [&] {
             Select({Host});
             Command(WM_CLEAR);
         }},
    };
    for (const TCase& C : Cases)
        for (const bool Was : {false, true}) {
            SCOPED_TRACE(testing::Message() << C.Name << (Was ? ", marked before" : ", not marked before"));
            Make();
            if (C.Prepare) C.Prepare();
            const QByteArray Before = Bytes();
            const Integer Steps = Steps_();
            Pic->Modified = Was;
            C.Do();
            Config->SelMode = smSelect;
            const bool Now = Pic->Modified;
            const QByteArray After = Bytes();
            if (C.Changes) {
                EXPECT_NE(After, Before) << "nothing changed";
                EXPECT_TRUE(Now) << "a change not marked";
                // The edit's own step gives the bytes back.
                if (Steps_() == Steps + 1) {
                    Command(WM_UNDO);
                    EXPECT_TRUE(SameBytes(Bytes(), Before)) << "undo";
                }
            } else {
                EXPECT_TRUE(SameBytes(After, Before));
                EXPECT_EQ(Steps_(), Steps) << "a step for an edit that changed nothing";
                EXPECT_EQ(Now, Was || C.Marks) << "the flag changed by an edit that changed nothing";
            }
            InputMouseMove(Screen(TPoint{-200, -150}));
            Pic->DeselectAll();
        }
}
