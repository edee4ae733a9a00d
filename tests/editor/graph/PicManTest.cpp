// The picture scaling dialog: a marked segment and a typed length scale the picture (with the questions
// and errors of short segments and too large results), the flips turn metafiles but not bitmaps, the
// scaled picture is placed back at the origin, and the dialog run on a copy puts the result back into
// the picture object only on OK.
#include "GraphDialogsFixture.h"

#include "components/DBControls.h"
#include "components/TextFields.h"
#include "drawing/PictureHolders.h"
#include "drawing/PictureObject.h"
#include "editor/graph/PicMan.h"
#include "platform/controls/Buttons.h"
#include "platform/system/MessageBox.h"

#include <memory>

namespace {

// The bitmap is 8 by 4 pixels whatever W and H are. The size in the drawing is written to dX and
// dY after SetGraphic, so a case starts from exactly W by H.
std::unique_ptr<TPictureObject> BitmapPicture(Integer W, Integer H) {
    auto P = std::make_unique<TPictureObject>(0, 0, W, H);
    TNewBitmap B;
    B.SetWidth(8);
    B.SetHeight(4);
    P->SetGraphic(&B);
    P->dX = W;
    P->dY = H;
    P->UpdateLineData();
    return P;
}

// The counterpart of BitmapPicture with a metafile inside, which the flip cases need because the
// two kinds turn differently.
std::unique_ptr<TPictureObject> MetafilePicture(Integer W, Integer H) {
    auto P = std::make_unique<TPictureObject>(0, 0, W, H);
    TNewMetaFile M;
    M.SetWidth(80);
    M.SetHeight(40);
    P->SetGraphic(&M);
    P->dX = W;
    P->dY = H;
    P->UpdateLineData();
    return P;
}

class PicManTest : public GraphDialogsTest {
protected:
    // The form works on P itself, not on a copy, so a test reads the results straight from its
    // picture. The caller keeps P alive while the form exists and ends the form with FreeObject.
    TF_PicMan* Make(TPictureObject* P) {
        auto* F = new TF_PicMan(nullptr, P);
        F->AfterConstruction();
        return F;
    }
    // Marks a segment of the current command from (X1, Y1) to (X2, Y2) as the tool would.
    static void Mark(TF_PicMan* F, Integer X1, Integer Y1, Integer X2, Integer Y2) {
        TLayer* L = nullptr;
        TGraphObject* Obj = nullptr;
        bool Extended = false;
        F->Frame.VectPicture->OnGetNewGraphObject(F->Frame.VectPicture, 66, X1, Y1, L, Obj, Extended);
        // A fatal assertion in this helper returns from Mark alone; the calling test runs on
        // without a segment.
        ASSERT_NE(Obj, nullptr);
        EXPECT_EQ(L, F->CommandLayer());
        EXPECT_TRUE(Extended);
        auto* S = static_cast<TPicManCommandObject*>(Obj);
        // The start point went in through the handler, so the object needs just the signed
        // distance to the end point.
        S->dX = X2 - X1;
        S->dY = Y2 - Y1;
        S->UpdateLineData();
        L->AddObject(S);
    }
};

TEST_F(PicManTest, ASegmentOfKnownLengthScalesThePicture) {
    struct TCase {
        const char* Name;
        Byte Code;
        Integer W, H;         // the picture
        // World units are centimetres and the typed length is in metres: "2,5" over a segment of
        // 100 is 250 / 100 = 2.5, which takes a width of 1000 to 2500.
        Integer Segment;      // its length along the command's axis
        const char* Typed;    // metres
        bool Proportional;
        // An answer is queued for the sink when this is not 0, and the same value decides whether
        // one question or none is expected.
        int Answer;           // to the question of a short segment (0: none asked)
        const char* Error;    // expected error box text start, or nullptr
        bool Done;
        Integer WantW, WantH;
    } Cases[] = {
        {"factor 2.5", 1, 1000, 400, 100, "2,5", false, IDYES, nullptr, true, 2500, 400},
        {"factor 2.5 proportional", 1, 1000, 400, 100, "2.5", true, IDYES, nullptr, true, 2500, 1000},
        {"1 cm is too short", 1, 1000, 400, 1, "1", false, 0, "Zbyt krótki odcinek skalujący w poziomie.", false, 1000, 400},
        {"2 cm passes, then the question, No", 1, 1000, 400, 2, "1", false, IDNO, nullptr, false, 1000, 400},
        {"150 of 1000 asks, Yes", 1, 1000, 400, 150, "3", false, IDYES, nullptr, true, 2000, 400},
        {"200 of 1000 does not ask", 1, 1000, 400, 200, "4", false, 0, nullptr, true, 2000, 400},
        {"32001 is too large", 1, 1000, 400, 100, "32,001", false, IDYES, "Po przeskalowaniu rysunku", false, 1000, 400},
        {"32000 fits", 1, 1000, 400, 100, "32", false, IDYES, nullptr, true, 32000, 400},
        {"vertical, proportional", 2, 1000, 400, 100, "2", true, 0, nullptr, true, 2000, 800},
        {"vertical 1 cm", 2, 1000, 400, 1, "2", false, 0, "Zbyt krótki odcinek skalujący w pionie.", false, 1000, 400},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto P = BitmapPicture(C.W, C.H);
        TF_PicMan* F = Make(P.get());
        EXPECT_EQ(F->Caption(), QStringLiteral("Skalowanie rysunku - ") + P->PicFormatName());
        F->StartCommand(C.Code, QStringLiteral("Skaluj"), nullptr);
        EXPECT_TRUE(F->ED_CommandPar->Visible());
        EXPECT_EQ(F->SB_CommandExecute->Caption(), QStringLiteral("Wykonaj polecenie: Skaluj"));
        // Code 1 measures across and code 2 down, so the segment is laid along that axis and the
        // other coordinate stays at 10.
        if (C.Code == 1) Mark(F, 10, 10, 10 + C.Segment, 10);
        else Mark(F, 10, 10, 10, 10 + C.Segment);
        F->ED_CommandPar->SetText(QString::fromLatin1(C.Typed));
        F->CB_CommandPar->SetCheckedValue(C.Proportional);
        F->CB_CommandPar->SetFieldData();
        // The sink has to exist, with its answer queued, before ExecuteCommand runs, since the
        // boxes come up inside that call.
        TMessageBoxTestSink Boxes;
        if (C.Answer) Boxes.QueueAnswer(C.Answer);
        EXPECT_EQ(F->ExecuteCommand(), C.Done);
        EXPECT_EQ(P->dX, C.WantW);
        EXPECT_EQ(P->dY, C.WantH);
        int Questions = 0;
        QString Error;
        // Any box that is not the short segment question counts as an error, so an unexpected
        // message fails the cases whose Error is nullptr.
        for (const auto& B : Boxes.Boxes()) {
            if (B.Text.startsWith(QStringLiteral("Krótki odcinek"))) ++Questions;
            else Error = B.Text;
        }
        EXPECT_EQ(Questions, C.Answer ? 1 : 0);
        if (C.Error) EXPECT_TRUE(Error.startsWith(QString::fromUtf8(C.Error))) << Error.toStdString();
        else EXPECT_TRUE(Error.isEmpty()) << Error.toStdString();
        // Among the expected errors just the size limit starts with "Po". Its full text is
        // compared here: 320 m is the 32000 units that still fit, while 32001 is refused.
        if (C.Error && QByteArray(C.Error).startsWith("Po")) {
            EXPECT_EQ(Error, QStringLiteral("Po przeskalowaniu rysunku jego wymiary nie mogą być większe niż 320×320 m."));
        }
        // A finished command clears the segment and hides its controls.
        EXPECT_EQ(F->Segment() == nullptr, C.Done);
        // A refused or declined command keeps its segment and its edit field, so both are still
        // there for another try.
        EXPECT_EQ(F->ED_CommandPar->Visible(), !C.Done);
        FreeObject(F);
        // Freeing the form takes the picture off its layer but does not destroy it; the test's
        // unique_ptr still owns it.
        EXPECT_EQ(P->Layer, nullptr);
    }
}

TEST_F(PicManTest, AScaledPictureWiderThanHalfTheSpaceStartsLeftOfTheOrigin) {
    auto P = BitmapPicture(1000, 100);
    TF_PicMan* F = Make(P.get());
    F->StartCommand(1, QStringLiteral("Skaluj"), nullptr);
    // 200 of 1000 is long enough to raise no question, so no answer is queued. The 40 m typed
    // below give 4000 / 200 = 20 and a width of 20000.
    Mark(F, 0, 0, 200, 0);
    F->ED_CommandPar->SetText(QStringLiteral("40"));
    ASSERT_TRUE(F->ExecuteCommand());
    EXPECT_EQ(P->dX, 20000);
    // From -4000 the 20000 wide picture ends at 16000, half of the 32000 limit.
    EXPECT_EQ(P->X, -4000);
    FreeObject(F);
}

TEST_F(PicManTest, FlipsTurnMetafilesButNotBitmaps) {
    struct TCase {
        const char* Name;
        bool Metafile;
        Byte Code;
        Integer WantDX, WantDY;
    } Cases[] = {{"bitmap vertical", false, 6, 300, 200},
                 {"bitmap horizontal", false, 7, 300, 200},
                 {"metafile vertical", true, 6, 300, -200},
                 {"metafile horizontal", true, 7, -300, 200}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto P = C.Metafile ? MetafilePicture(300, 200) : BitmapPicture(300, 200);
        TF_PicMan* F = Make(P.get());
        // Taken after Make and before the flip, so the expected place is relative to where the
        // picture lies in the open dialog.
        const Integer X = P->X, Y = P->Y;
        // A flip needs no segment and no ExecuteCommand: the picture has turned by the time
        // StartCommand returns.
        F->StartCommand(C.Code, QStringLiteral("Odbij"), nullptr);
        EXPECT_EQ(P->dX, C.WantDX);
        EXPECT_EQ(P->dY, C.WantDY);
        // The box turns about itself: its far side is where its near side was.
        EXPECT_EQ(P->X, C.WantDX < 0 ? X + 300 : X);
        // For the vertical metafile flip dY goes from 200 to -200 and Y moves to Y + 200, so the
        // box still spans Y to Y + 200.
        EXPECT_EQ(P->Y, C.WantDY < 0 ? Y + 200 : Y);
        FreeObject(F);
    }
}

TEST_F(PicManTest, TheDialogOnACopyChangesThePictureOnlyOnOk) {
    for (int Result : {mrCancel, mrOk}) {
        SCOPED_TRACE(Result == mrOk ? "OK" : "Cancel");
        auto P = BitmapPicture(1000, 400);
        // A place away from the origin tells the original from the copy, which the dialog puts at
        // X 0.
        P->X = 500;
        P->Y = -300;
        P->UpdateLineData();
        // Switched on first, so that the dialog turning it off and the call restoring it can both
        // be seen.
        GlobalDrawConfig()->Orto = true;
        bool OrtoOff = false;
        // The steps are registered before ScalePictureObject opens the dialog. OrtoOff starts
        // false, so its check afterwards also fails if they never ran.
        OnForm<TF_PicMan>(
            [&](TF_PicMan* F) {
                OrtoOff = !GlobalDrawConfig()->Orto;
                EXPECT_NE(F->PictureObject(), P.get());
                EXPECT_EQ(F->PictureObject()->X, 0);
                F->StartCommand(1, QStringLiteral("Skaluj"), nullptr);
                Mark(F, 0, 0, 200, 0);
                F->ED_CommandPar->SetText(QStringLiteral("4"));
                // 4 m over 200 units doubles the copy to 2000, on Cancel as well; the result of
                // the dialog alone decides whether the original follows.
                EXPECT_TRUE(F->ExecuteCommand());
            },
            Result);
        EXPECT_EQ(ScalePictureObject(Host, P.get()), Result == mrOk);
        EXPECT_TRUE(OrtoOff);
        EXPECT_TRUE(GlobalDrawConfig()->Orto);
        EXPECT_EQ(P->dX, Result == mrOk ? 2000 : 1000);
        // The new size is taken over without the copy's place, so the picture stays at 500, -300
        // even after OK.
        EXPECT_EQ(P->X, 500);
        EXPECT_EQ(P->Y, -300);
    }
}

}  // namespace
