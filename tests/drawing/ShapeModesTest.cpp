/*
 * Paints, hints and edits the rectangle, ellipse, arc, label and text objects and checks the
 * outcome. The pixel tests paint one object at a time into a 200 by 200 image: through Paint here
 * when a paint mode and a background matter, otherwise through PaintedImage. The colour mode and
 * the text editor service are shared state, so the tests that change them put them back from the
 * destructor of a local object, which also runs when an ASSERT leaves the test early.
 */
#include "ShapeTestSupport.h"

#include "drawing/EllipseObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/TextObjects.h"
#include "components/ComponentTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One object of every class here, filled where it can be, on the base layer.
std::vector<TGraphObject*> EveryShape(TLayer* L) {
    auto* Text = new TTextObject(20, 20);
    Text->SetTextValue(QStringLiteral("Łódź|a"));
    Text->SetFramed(true);
    auto* TextLabel = new TTextLabelObject(30, 150, 60, 120);
    TextLabel->SetTextValue(QStringLiteral("Zawór"));
    auto* Half = new TArc2Object(120, 120, 180, 160);
    Half->SetVertical(true);
    std::vector<TGraphObject*> V = {new TRectangleObject(10, 10, 90, 60), new TEllipseObject(100, 10, 180, 70),
                                    new TArcObject(140, 120, 100, 170), Half, Text, new TLabelObject(10, 100, 40, 80),
                                    TextLabel, new TCropObject0(5, 5, 60, 60, nullptr, false)};
    for (TGraphObject* O : V) {
        O->SetFilled(true);
        L->AddObject(O);
    }
    return V;
}

// Image is taken by value, so the caller's background stays as it was and the result can be the
// background of the next call. LastPaintMode is set to -1, which no Byte mode equals, before and
// after, so neither this paint nor the next can match a mode left by another device context.
// ReleaseDrawObjects needs Dc and so runs before DeleteDC.
QImage Paint(TGraphObject* O, QImage Image, Byte Mode) {
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    TDrawState& St = DrawState();
    St.WindowBackColor = 0xFFFFFF;
    St.LastPaintMode = -1;
    O->PaintMode = Mode;
    PaintObject(O, Dc, 1);
    ReleaseDrawObjects(Dc);
    St.LastPaintMode = -1;
    O->PaintMode = pmNormal;
    DeleteDC(Dc);
    return Image;
}

TEST(ShapePaintModes, MovingTwiceRestoresAndErasedLeavesTheBackground) {
    TPictureFixture F;
    F.Base->BrushColor = 0x00C000;
    for (TGraphObject* O : EveryShape(F.Base)) {
        SCOPED_TRACE(O->ClassName().toStdString());
        QImage Start(200, 200, QImage::Format_RGB32);
        Start.fill(QColor(200, 100, 50));
        const QImage Normal = Paint(O, Start, pmNormal);
        EXPECT_NE(Normal, Start);
        // Moving mode has to be its own inverse: the first pass changes the picture and the
        // second, over that result, gives back Normal pixel for pixel.
        const QImage Once = Paint(O, Normal, pmMoving);
        EXPECT_NE(Once, Normal);
        EXPECT_EQ(Paint(O, Once, pmMoving), Normal);
        // White is the WindowBackColor that Paint sets, so an object erased in that colour leaves
        // no ink here.
        QImage White(200, 200, QImage::Format_RGB32);
        White.fill(Qt::white);
        EXPECT_EQ(InkCount(Paint(O, White, pmErased)), 0);
    }
}

TEST(ShapePaintModes, ColourModesApplyToOutlinesAndFills) {
    TPictureFixture F;
    // Colours are in COLORREF order, red in the low byte: 0x0000FF is red and is read back from
    // the QImage as 0xFF0000.
    F.Base->PenColor = 0x0000FF;
    F.Base->BrushColor = 0x00C000;
    auto* R = new TRectangleObject(10, 10, 90, 60);
    R->SetFilled(true);
    F.Base->AddObject(R);
    auto* A = new TArcObject(150, 100, 100, 150);
    A->SetFilled(true);
    F.Base->AddObject(A);
    struct TRestore {
        ~TRestore() { DrawState().DrawColorMode = 1; }
    } Restore;
    for (Integer Mode : {2, 4}) {
        DrawState().DrawColorMode = Mode;
        for (TGraphObject* O : {static_cast<TGraphObject*>(R), static_cast<TGraphObject*>(A)}) {
            const QImage I = PaintedImage(O);
            for (int Y = 0; Y < 200; ++Y)
                for (int X = 0; X < 200; ++X) {
                    // Equal channels mean grey. The white background passes this too, so the ink
                    // count after the loop is what rules out an empty picture.
                    const QRgb P = I.pixel(X, Y);
                    ASSERT_TRUE(qRed(P) == qGreen(P) && qGreen(P) == qBlue(P)) << Mode << " " << X << "," << Y;
                }
            EXPECT_GT(InkCount(I), 0);
        }
    }
    // The loop leaves mode 4 set, and the colour checks below need mode 1.
    DrawState().DrawColorMode = 1;
    const QImage I = PaintedImage(A);
    // Measured from (150, 100), this pixel is about 22 away, inside the sector, while (100, 100)
    // is 50 away, on the arc itself.
    EXPECT_EQ(I.pixel(130, 110) & 0xFFFFFF, 0x00C000u);  // the sector in the brush colour
    EXPECT_EQ(I.pixel(100, 100) & 0xFFFFFF, 0xFF0000u);  // the arc in the pen colour
}

TEST(ShapeHints, NamesPositionSizeAndLayer) {
    TPictureFixture F;
    auto* R = new TRectangleObject(100, 200, 350, 150);
    F.Base->AddObject(R);
    String S;
    R->GetHint(S);
    // Lengths are shown in hundredths: 350 - 100 = 250 gives 2.50 and the 50 between 200 and 150
    // gives 0.50. Either decimal separator is accepted.
    EXPECT_TRUE(S.endsWith(QStringLiteral("  dX=2,50  dY=0,50  Warstwa: 0")) || S.endsWith(QStringLiteral("  dX=2.50  dY=0.50  Warstwa: 0")))
        << S.toStdString();
    auto* A = new TArcObject(100, 200, 350, 150);
    F.Base->AddObject(A);
    A->GetHint(S);
    // An arc's sizes keep their sign, first point minus second: 100 - 350 gives -2.50. Only the
    // whole part is compared, so the separator does not matter.
    EXPECT_TRUE(S.contains(QStringLiteral("dX=-2")) && S.contains(QStringLiteral("dY=0"))) << S.toStdString();
}

// The text editor of the texts and text labels: multi-line for texts, one line for labels, 2048
// characters, read-only on a frozen layer; its answer becomes the text.
TEST(ShapeTextEditing, DoubleClickOpensTheEditorAndTakesItsText) {
    struct TStub : TTextEditorService {
        bool MultiLine = false, ReadOnly = false;
        Integer Max = 0;
        String Shown, Answer;
        void ShowTextEditor(TControl*, const String& Text, bool AMultiLine, bool AReadOnly, Integer MaxLength,
                            const TSetTextEvent& OnSetText) override {
            Shown = Text;
            MultiLine = AMultiLine;
            ReadOnly = AReadOnly;
            Max = MaxLength;
            // The answer is handed over inside the call, so the new text is in place when
            // EditOnDblClick returns.
            if (OnSetText) OnSetText(nullptr, Answer);
        }
    } Stub;
    TTextEditorService* Saved = TextEditorService();
    SetTextEditorService(&Stub);
    // Declared after Stub and so destroyed before it: the service never points at a stub that is
    // gone.
    struct TRestore {
        TTextEditorService* S;
        ~TRestore() { SetTextEditorService(S); }
    } Restore{Saved};
    TPictureFixture F;
    auto* T = new TTextObject(10, 10);
    T->SetTextValue(QStringLiteral("a|b"));
    F.Base->AddObject(T);
    Stub.Answer = QStringLiteral("Łódź|c");
    T->EditOnDblClick(nullptr);
    EXPECT_EQ(Stub.Shown, QStringLiteral("a|b"));
    EXPECT_TRUE(Stub.MultiLine);
    EXPECT_FALSE(Stub.ReadOnly);
    EXPECT_EQ(Stub.Max, 2048);
    EXPECT_EQ(T->Text(), QStringLiteral("Łódź|c"));
    auto* L = new TTextLabelObject(0, 0, 10, 10);
    F.A->AddObject(L);
    F.A->SetFrozen(true);
    Stub.Answer = QStringLiteral("nowy");
    L->EditOnDblClick(nullptr);
    EXPECT_FALSE(Stub.MultiLine);
    EXPECT_TRUE(Stub.ReadOnly);
    // The stub offers its answer whenever it gets a callback, so an empty text shows that the
    // frozen layer keeps the answer out, not just that it asks for a read-only editor. After
    // thawing, the same answer gets in.
    EXPECT_TRUE(L->Text().isEmpty());
    F.A->SetFrozen(false);
    L->EditOnDblClick(nullptr);
    EXPECT_EQ(L->Text(), QStringLiteral("nowy"));
}

}  // namespace
