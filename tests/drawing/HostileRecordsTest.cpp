// Drawing records whose bytes are legal but whose values are hostile: objects naming themselves or each
// other as host, drawing limits and object numbers at the ends of the 32-bit range, and coordinates
// there in the record of every class. They load into a drawing every operation can work on.
#include "MiscObjectsSupport.h"

#include "drawing/EllipseObjects.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"

#include <QFile>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Where the object's record (framed, as its layer stores it) starts in the drawing's bytes.
qsizetype RecordAt(const QByteArray& Drawing, TGraphObject* O) {
    const qsizetype At = Drawing.indexOf(ObjectBytes(O));
    EXPECT_GE(At, 0) << O->ClassName().toStdString();
    return At;
}

// The framed base record: code, Number, Style, X, Y, Reserved, the override flag.
constexpr qsizetype NumberAt = 4, XAt = 10, YAt = 14, OverrideAt = 20, OwnFieldsAt = 21;

// Paints the drawing into a small image, hit-tests, hides and drags every object: what walks the
// dependents.
void Exercise(TVectPicture& P) {
    TObjectImage Img(64, 64);
    for (TLayer* L : P.Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I) {
            TGraphObject* O = L->Objects->Obj(I);
            Img.Paint(O);
            O->DistanceTo(5, 5);
            O->HideInRegion(nullptr);
            O->DragAllBy(0, 0, 1, 1);
            O->RedrawAll();
        }
}

TEST(HostileRecords, LabelsAndMarksHostingThemselvesOrEachOtherAreLeftWithoutHost) {
    TVectPicture Source;
    TLayer* L = Source.Layers.front();
    auto* Line = new TLineObject(0, 0, 50, 0);
    L->AddObject(Line);
    auto* A = new TLabelObject(10, 0, 30, -20);
    auto* B = new TLabelObject(20, 0, 40, -20);
    auto* K = new TKotaObject(60, 40);
    for (TGraphObject* O : {static_cast<TGraphObject*>(A), static_cast<TGraphObject*>(B), static_cast<TGraphObject*>(K)})
        L->AddObject(O);
    A->SetAttachedTo(Line);
    K->EndMove();  // its level from its place, as every move leaves it
    const QByteArray Good = Stored(Source);
    const qsizetype ARef = RecordAt(Good, A) + ObjectBytes(A).size() - 4;
    const qsizetype BRef = RecordAt(Good, B) + ObjectBytes(B).size() - 4;
    const qsizetype KRef = RecordAt(Good, K) + OwnFieldsAt;
    const Integer NA = A->Number, NB = B->Number, NK = K->Number;

    struct TCase {
        const char* Name;
        Integer ARefTo, BRefTo, KRefTo;
    } const Cases[] = {
        {"label on itself", NA, -1, -1},
        {"labels on each other", NB, NA, -1},
        {"label on a label", NB, -1, -1},
        {"mark on itself", -1, -1, NK},
        {"mark on a label", -1, -1, NA},
        {"all at once", NA, NA, NK},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray Bytes = Good;
        PutInt(Bytes, ARef, C.ARefTo);
        PutInt(Bytes, BRef, C.BRefTo);
        PutInt(Bytes, KRef, C.KRefTo);
        std::unique_ptr<TVectPicture> P = Loaded(Bytes);
        TLayer* PL = P->Layers.front();
        auto* PA = dynamic_cast<TLabelObject*>(PL->Objects->Obj(1));
        auto* PB = dynamic_cast<TLabelObject*>(PL->Objects->Obj(2));
        TGraphObject* PK = PL->Objects->Obj(3);
        ASSERT_TRUE(PA && PB && PK);
        for (TGraphObject* O : {static_cast<TGraphObject*>(PA), static_cast<TGraphObject*>(PB), PK}) {
            EXPECT_FALSE(O->IsDependent(O));
            EXPECT_NE(O->Host, O);
        }
        // A label hosts nothing: what hung on one was let go by the next paint region taken, so a mere
        // selection changed the drawing.
        EXPECT_EQ(PA->Dependents->Count(), 0);
        EXPECT_EQ(PB->Dependents->Count(), 0);
        const QByteArray AsLoaded = Stored(*P);
        for (Integer I = 0; I < PL->Objects->Count(); ++I) P->SelectObject(PL->Objects->Obj(I), true);
        P->DeselectAll(nullptr);
        EXPECT_TRUE(SameBytes(Stored(*P), AsLoaded));
        Exercise(*P);
        // Deleted with undo on, each object is held once: undo gives the drawing back, and the drawing
        // and its steps free it once.
        P->EnableUndo(true, true);
        const QByteArray Before = Stored(*P);
        for (Integer I = 0; I < PL->Objects->Count(); ++I) P->SelectObject(PL->Objects->Obj(I), true);
        P->DeleteSelection();
        EXPECT_EQ(PL->Objects->Count(), 0);
        P->UndoList->Undo();
        EXPECT_TRUE(SameBytes(Stored(*P), Before));
        P->RedoList->Redo();
    }
}

// A mark naming as host an object it does not lie on keeps that host through a deletion undone and
// redone, whether or not the drawing finds hosts by place: only a move of the mark looks its host up again.
TEST(HostileRecords, MarkNamingAHostItDoesNotLieOnKeepsItThroughUndo) {
    TVectPicture Source;
    TLayer* L = Source.Layers.front();
    auto* Arc = new TArcObject(0, 0, 40, 40);
    auto* Line = new TLineObject(100, 0, 140, 0);
    auto* K = new TKotaObject(200, 100);
    for (TGraphObject* O : {static_cast<TGraphObject*>(Arc), static_cast<TGraphObject*>(Line), static_cast<TGraphObject*>(K)})
        L->AddObject(O);
    K->EndMove();
    const QByteArray Good = Stored(Source);
    const qsizetype KRef = RecordAt(Good, K) + OwnFieldsAt;
    struct TCase {
        const char* Name;
        Integer HostAt;  // in the layer
        bool ByPlace;
        bool MarkOnly;  // the mark deleted alone, else everything
    } const Cases[] = {
        {"arc, all deleted", 0, false, false}, {"arc, mark deleted", 0, false, true},
        {"line, all deleted", 1, false, false}, {"arc, hosts by place", 0, true, false},
        {"line, mark deleted, hosts by place", 1, true, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray Bytes = Good;
        PutInt(Bytes, KRef, L->Objects->Obj(C.HostAt)->Number);
        std::unique_ptr<TVectPicture> P = Loaded(Bytes);
        TLayer* PL = P->Layers.front();
        TGraphObject* PLine = PL->Objects->Obj(1);
        auto* PK = dynamic_cast<TKotaObject*>(PL->Objects->Obj(2));
        ASSERT_TRUE(PK);
        ASSERT_EQ(PK->Host, PL->Objects->Obj(C.HostAt));
        if (C.ByPlace)
            P->OnGetConnectedToObjectForObject = [PLine](TVectPicture*, TGraphObject*, Integer X, Integer Y, TGraphObject*& Found) {
                Found = X >= 100 && X <= 140 && Y == 0 ? PLine : nullptr;
            };
        P->EnableUndo(true, true);
        const QByteArray Before = Stored(*P);
        if (C.MarkOnly) {
            P->SelectObject(PK, false);
        } else {
            for (Integer I = 0; I < PL->Objects->Count(); ++I) P->SelectObject(PL->Objects->Obj(I), true);
        }
        P->DeleteSelection();
        const QByteArray After = ExpectUndoRedoUndo(*P, Before);
        EXPECT_EQ(PK->Host, PL->Objects->Obj(C.HostAt));
        if (!C.ByPlace) continue;
        // Moved on its own, the mark takes the object under it, or none.
        PK->BeginMove();
        PK->MoveBy(-80, -100);
        PK->EndMove();
        EXPECT_EQ(PK->Host, PLine);
        PK->BeginMove();
        PK->MoveBy(0, 50);
        PK->EndMove();
        EXPECT_EQ(PK->Host, nullptr);
    }
}

// A zero position stored elsewhere than the zero mark, and a mark's level stored other than the zero
// position gives: a deletion undone leaves the zero position as the record has it (only a move of the
// zero mark sets it), and the level is written as the zero position gives it, whatever touched the mark.
TEST(HostileRecords, ZeroPositionAndLevelsThroughDeletionUndone) {
    TVectPicture Source;
    TLayer* L = Source.Layers.front();
    TLayer* Other = Source.NewLayer(QStringLiteral("Two"));
    auto* Zero = new TKota0Object(3, 40);
    auto* Mark = new TKotaObject(20, 10);
    L->AddObject(Zero);
    Other->AddObject(Mark);
    Zero->EndMove();
    Mark->EndMove();  // of another layer: measured when touched
    const QByteArray Good = Stored(Source);
    ASSERT_EQ(Source.ZeroPosY, 40);
    ASSERT_EQ(Mark->Level, 30);
    const qsizetype LevelAt = RecordAt(Good, Mark) + OwnFieldsAt + 4;
    const qsizetype ZeroAt = Good.indexOf(QByteArray::fromHex("0300000028000000"));
    ASSERT_GT(ZeroAt, 0);
    struct TCase {
        const char* Name;
        Integer ZeroX, ZeroY, Level;
    } const Cases[] = {
        {"as the zero mark sets them", 3, 40, 30},
        {"zero position elsewhere", 7, 90, 80},
        {"stale level", 3, 40, 12},
        {"no zero position, a level", 0, EmptyInt, 5},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray Bytes = Good;
        PutInt(Bytes, ZeroAt, C.ZeroX);
        PutInt(Bytes, ZeroAt + 4, C.ZeroY);
        PutInt(Bytes, LevelAt, C.Level);
        std::unique_ptr<TVectPicture> P = Loaded(Bytes);
        EXPECT_EQ(P->ZeroPosY, C.ZeroY);
        const QByteArray First = Stored(*P);
        const Integer Written = C.ZeroY == EmptyInt ? EmptyInt : C.ZeroY - 10;
        Integer Level = 0;
        std::memcpy(&Level, First.constData() + LevelAt, 4);
        EXPECT_EQ(Level, Written);
        P->EnableUndo(true, true);
        SelectAll(*P);
        P->DeleteSelection();
        P->UndoList->Undo();
        EXPECT_EQ(P->ZeroPosX, C.ZeroX);
        EXPECT_EQ(P->ZeroPosY, C.ZeroY);
        EXPECT_TRUE(SameBytes(Stored(*P), First));
        P->RedoList->Redo();
        P->UndoList->Undo();
        EXPECT_TRUE(SameBytes(Stored(*P), First));
    }
}

TEST(HostileRecords, DrawingLimitsAreKeptWithinTheDrawingAreaBothWays) {
    TVectPicture Source;
    Source.NameStr.clear();
    for (Integer X : {-200, 0, 300}) Source.Layers.front()->AddObject(new TLineObject(X, 10, X + 40, 30));
    const QByteArray Good = Stored(Source);
    constexpr qsizetype XLimitAt = 2 + 1 + 4, YLimitAt = XLimitAt + 4;
    struct TCase {
        Integer Stored, Kept;
    } const Cases[] = {{INT_MIN, 32000}, {-1, 32000}, {0, 32000}, {1, 1},          {31999, 31999},
                       {32000, 32000},   {32001, 32000}, {INT_MAX, 32000}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Stored);
        QByteArray Bytes = Good;
        PutInt(Bytes, XLimitAt, C.Stored);
        PutInt(Bytes, YLimitAt, C.Stored);
        std::unique_ptr<TVectPicture> P = Loaded(Bytes);
        EXPECT_EQ(P->XLimit(), C.Kept);
        EXPECT_EQ(P->YLimit(), C.Kept);
        // Moving to the far edges and pasting work within the area.
        P->EnableUndo(true, true);
        for (Integer I = 0; I < 3; ++I) P->SelectObject(P->Layers.front()->Objects->Obj(I), true);
        P->BeginMove();
        for (Integer D : {INT_MIN / 2, INT_MAX / 2}) {
            Integer DX = D, DY = D;
            P->ClampMoveDelta(DX, DY);
        }
        P->EndMove();
        if (P->CopySelection()) P->PasteAt(INT_MAX / 2, INT_MIN / 2);
        SetGraphClipBoard(nullptr);
        // The compact store keeps what a limit below 1 would have dropped.
        std::unique_ptr<TVectPicture> Q = Loaded(Bytes);
        DrawState().ObjectCounter = 0;
        TObjectStream Compact;
        Q->StoreCompact(Compact);
        if (C.Stored < 1) { EXPECT_EQ(Q->Layers.front()->Objects->Count(), 3); }
    }
    Source.SetXLimit(-5);
    EXPECT_EQ(Source.XLimit(), 32000);
    Source.SetYLimit(INT_MIN);
    EXPECT_EQ(Source.YLimit(), 32000);
}

TEST(HostileRecords, ObjectNumbersAtTheEndsOfTheRangeAreIgnoredAsMembers) {
    TVectPicture Source;
    Source.NameStr.clear();
    TLayer* L = Source.Layers.front();
    auto* S1 = new TLineObject(0, 0, 10, 10);
    auto* S2 = new TLineObject(20, 0, 30, 10);
    L->AddObject(S1);
    L->AddObject(S2);
    auto* G = new TGroupObject(std::vector<TGraphObject*>{S1, S2});
    Source.GroupLayer->AddObject(G);
    const QByteArray Good = Stored(Source);
    const qsizetype S1At = RecordAt(Good, S1), GAt = RecordAt(Good, G);
    const qsizetype FirstMemberAt = GAt + OwnFieldsAt + 12;
    constexpr qsizetype FirstObjectNoAt = 2 + 1 + 4 + 8;
    // Patched: the first line's own number, the group's first member number, FirstObjectNo.
    struct TCase {
        qsizetype At;
        Integer Value;
    };
    const std::vector<std::vector<TCase>> Cases = {
        {{S1At + NumberAt, INT_MIN}},
        {{S1At + NumberAt, INT_MAX}},
        {{FirstMemberAt, INT_MAX}, {FirstObjectNoAt, INT_MAX}},
        {{FirstMemberAt, INT_MIN}, {FirstObjectNoAt, INT_MIN}},
        {{S1At + NumberAt, INT_MIN}, {FirstMemberAt, INT_MAX}},
    };
    for (size_t I = 0; I < Cases.size(); ++I) {
        SCOPED_TRACE(I);
        QByteArray Bytes = Good;
        for (const TCase& C : Cases[I]) PutInt(Bytes, C.At, C.Value);
        std::unique_ptr<TVectPicture> P;
        ASSERT_NO_THROW(P = Loaded(Bytes));
        // The drawing is read; a number that names nothing is ignored.
        ASSERT_EQ(P->Layers.front()->Objects->Count(), 2);
        for (Integer J = 0; J < P->GroupLayer->Objects->Count(); ++J)
            for (TGraphObject* M : dynamic_cast<TGroupObject*>(P->GroupLayer->Objects->Obj(J))->Members())
                EXPECT_EQ(M->Layer, P->Layers.front());
        // Written and read again, numbered afresh.
        const QByteArray Again = Stored(*P);
        EXPECT_TRUE(SameBytes(Stored(*Loaded(Again)), Again));
    }
    // A member number in range with the numbering of the layer intact keeps its member.
    QByteArray Bytes = Good;
    PutInt(Bytes, FirstObjectNoAt, INT_MAX);
    std::unique_ptr<TVectPicture> P = Loaded(Bytes);
    ASSERT_EQ(P->GroupLayer->Objects->Count(), 1);
    EXPECT_EQ(dynamic_cast<TGroupObject*>(P->GroupLayer->Objects->Obj(0))->Members().size(), 2u);
    Stored(*P);
}

// The connector and group layers stored frozen: they load unfrozen, so that a mirrored copy of a group
// (whose copy joins "G") and a deletion are taken back by undo like anywhere else.
TEST(HostileRecords, FrozenConnectorAndGroupLayersLoadUnfrozen) {
    TGroupsOn Groups;
    TVectPicture Source;
    TLayer* L = Source.Layers.front();
    for (Integer I = 0; I < 3; ++I) L->AddObject(new TLineObject(10 * I, 0, 10 * I + 5, 5));
    Source.SelectObject(L->Objects->Obj(0), false);
    Source.SelectObject(L->Objects->Obj(1), false);
    Source.GroupSelection();
    ASSERT_EQ(Source.GroupLayer->Objects->Count(), 1);
    Source.GroupLayer->SetFrozen(true);
    Source.ConnectorLayer->SetFrozen(true);
    std::unique_ptr<TVectPicture> P = Loaded(Stored(Source));
    EXPECT_FALSE(P->GroupLayer->Frozen());
    EXPECT_FALSE(P->ConnectorLayer->Frozen());
    P->EnableUndo(true, true);
    const QByteArray Before = Stored(*P);
    SelectAll(*P);
    P->MirrorRight(0);
    EXPECT_EQ(P->GroupLayer->Objects->Count(), 2);
    P->UndoList->Undo();
    EXPECT_TRUE(SameBytes(Stored(*P), Before));
    SelectAll(*P);
    P->DeleteSelection();
    EXPECT_EQ(P->GroupLayer->Objects->Count(), 0);
    P->UndoList->Undo();
    EXPECT_TRUE(SameBytes(Stored(*P), Before));
}

// A record may put other objects than groups on the group layer "G". A mirrored copy of them goes to
// "G" as well (or to a user layer named "G" when there is one), so the paste makes no layer and its undo
// gives the bytes before it; with a user layer and a group beside, and once more with the copies going to
// the user layer "G".
TEST(HostileRecords, MirroredCopyOfNonGroupsOnTheGroupLayerMakesNoLayer) {
    TGroupsOn Groups;
    struct TCase {
        const char* Name;
        bool UserLayerAndGroup;
        bool UserLayerNamedG;
    };
    for (const TCase& C : {TCase{"only on G", false, false}, TCase{"beside a user layer and a group", true, false},
                           TCase{"a user layer named G too", false, true}}) {
        SCOPED_TRACE(C.Name);
        TVectPicture Source;
        TLayer* User = Source.Layers.front();
        if (C.UserLayerNamedG) {
            User = new TLayer();
            User->SetName(QStringLiteral("G"));
            Source.AddLayer(User);
        }
        Source.GroupLayer->AddObject(new TLineObject(0, 0, 5, 5));
        Source.GroupLayer->AddObject(new TLineObject(10, 0, 15, 5));
        if (C.UserLayerAndGroup) {
            for (Integer I = 0; I < 2; ++I) User->AddObject(new TLineObject(20 + 10 * I, 0, 25 + 10 * I, 5));
            Source.SelectObject(User->Objects->Obj(0), false);
            Source.SelectObject(User->Objects->Obj(1), false);
            Source.GroupSelection();
            Source.DeselectAll(nullptr);
        }
        std::unique_ptr<TVectPicture> P = Loaded(Stored(Source));
        const size_t Layers = P->Layers.size();
        const Integer OnG = P->GroupLayer->Objects->Count();
        const Integer OnUser = P->Layers.back()->Objects->Count();
        ASSERT_EQ(OnG, C.UserLayerAndGroup ? 3 : 2);
        P->EnableUndo(true, true);
        const QByteArray Before = Stored(*P);
        SelectAll(*P);
        P->MirrorRight(0);
        EXPECT_EQ(P->Layers.size(), Layers);
        if (C.UserLayerNamedG) {
            EXPECT_EQ(P->GroupLayer->Objects->Count(), OnG);
            EXPECT_EQ(P->Layers.back()->Objects->Count(), OnUser + 2);
        } else {
            EXPECT_EQ(P->GroupLayer->Objects->Count(), 2 * OnG);
        }
        const QByteArray After = ExpectUndoRedoUndo(*P, Before);
        EXPECT_EQ(P->Layers.size(), Layers);
    }
}

// Pen widths of objects and layers at the top of the range read as the widest pen a record may give
// (a pen of 2^28 units made an ellipse's stroke take minutes); the widest itself and those below stay.
TEST(HostileRecords, PenWidthsAboveTheLimitAreLimitedOnLoad) {
    const struct {
        Integer Given, Read;
    } Cases[] = {{16, 16}, {MaxRecordPenWidth, MaxRecordPenWidth}, {MaxRecordPenWidth + 1, MaxRecordPenWidth},
                 {1 << 28, MaxRecordPenWidth}, {INT_MAX, MaxRecordPenWidth}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Given);
        TVectPicture Source;
        TLayer* L = Source.Layers.front();
        auto* E = new TLineObject(0, 0, 40, 20);
        L->AddObject(E);
        E->SetPenWidth(C.Given);
        L->PenWidth = C.Given;
        std::unique_ptr<TVectPicture> P = Loaded(Stored(Source));
        TLayer* PL = P->Layers.front();
        EXPECT_EQ(PL->PenWidth, C.Read);
        EXPECT_EQ(PL->Objects->Obj(0)->EffectivePenWidth(), C.Read);
        Exercise(*P);
    }
}

QByteArray EveryClassBytes() {
    QFile F(QStringLiteral(":/tests/data/every_class.drw"));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Every object of the drawing of every class, its position (and a line's, a shape's, a label's or an
// arc's offsets) set to the ends of the 32-bit range in its record: read back, the values lie within
// MaxRecordCoord, and painting, hit tests, regions, mirrors, hints, export and writing take them.
TEST(HostileRecords, CoordinatesAtTheEndsOfTheRangeAreLimitedOnLoadForEveryClass) {
    std::unique_ptr<TVectPicture> Every = Loaded(EveryClassBytes());
    std::vector<TGraphObject*> Objects;
    for (TLayer* L : Every->Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I) Objects.push_back(L->Objects->Obj(I));
    ASSERT_GT(Objects.size(), 20u);
    const std::pair<Integer, Integer> Ends[] = {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    int Tried = 0;
    for (TGraphObject* Source : Objects) {
        const QByteArray Good = ObjectBytes(Source);
        const bool Offsets = dynamic_cast<TLineObject*>(Source) && Good[OverrideAt] == 0 && Good.size() >= OwnFieldsAt + 8;
        for (const auto& [A, B] : Ends) {
            SCOPED_TRACE(testing::Message() << Source->ClassName().toStdString() << " " << A << " " << B);
            QByteArray Bytes = Good;
            PutInt(Bytes, XAt, A);
            PutInt(Bytes, YAt, B);
            if (Offsets) {
                PutInt(Bytes, OwnFieldsAt, B);
                PutInt(Bytes, OwnFieldsAt + 4, A);
            }
            TPictureFixture F;
            std::unique_ptr<TGraphObject> O = ReadObjectBytes(Bytes);
            ASSERT_NE(O, nullptr);
            EXPECT_EQ(O->X, A < 0 ? -MaxRecordCoord : MaxRecordCoord);
            EXPECT_EQ(O->Y, B < 0 ? -MaxRecordCoord : MaxRecordCoord);
            F.A->AddObject(O.get());
            TGraphObject* P = O.release();
            TObjectImage Img(64, 64);
            Img.Paint(P);
            P->DistanceTo(0, 0);
            P->DistanceTo(A / 2, B / 2);
            P->TouchesRect(-10, -10, 10, 10);
            P->InsideRect(-MaxRecordCoord, -MaxRecordCoord, MaxRecordCoord, MaxRecordCoord);
            TUpdateRegion R;
            P->AddToRegion(&R);
            String Hint;
            P->GetHint(Hint);
            TMiscRecordingCanvas C;
            P->ExportToCanvas(C);
            P->MirrorX(MaxRecordCoord);
            P->MirrorY(-MaxRecordCoord);
            Img.Paint(P);
            ObjectBytes(P);
            ++Tried;
        }
    }
    EXPECT_EQ(Tried, int(Objects.size()) * 4);
}

}  // namespace
