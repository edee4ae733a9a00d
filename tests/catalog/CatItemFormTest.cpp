// The item form base, the bill-of-materials item form bound to a record, and the picture page layout.
#include "CatTestSupport.h"

#include "catalog/CatItemForm.h"

#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

namespace {

// One page size with the parts that take part and the positions expected for them. Where Diagram
// or Plan is false the test passes null for that part and skips its checks, so the zeros given for
// it are not compared.
struct Layout {
    Integer W, H;
    bool DiagramEdit, Diagram, Plan, PictureEdit;
    Integer DiagramTop, PlanLeft, PlanTop, Half, PictureTop, PictureHeight;
};

// A test may leave its forms alive; TearDown frees them so that none carries over into the next
// test.
class CatItemFormTest : public ::testing::Test {
public:
    void SetUp() override { ResetTestServices(); }
    void TearDown() override {
        FreeAllForms();
    }
};

}  // namespace

// Parts stack with gaps of 4. In the first case the edit row (4, height 21) puts the diagram at
// 29, the plan starts across at 4 + 192 + 8 = 204, and the picture comes below the 100 high
// diagram and its own edit, at 158. A hidden edit gives up its row: the picture moves up to 133 in
// the second case, the diagram to 4 in the third. In the last case the diagram edit is visible
// without a diagram and takes no row: the picture is at 29, not 54.
TEST_F(CatItemFormTest, ArrangePicturePageSplitsThePageInHalves) {
    // Half = round-half-even(W / 2 - 8): W 400 -> 192, W 401 -> 192 (192.5), W 403 -> 194 (193.5).
    const Layout Cases[] = {
        {400, 300, true, true, true, true, 29, 204, 29, 192, 29 + 100 + 4 + 21 + 4, 300 - 4 - 158},
        {401, 300, true, true, true, false, 29, 204, 29, 192, 133, 300 - 4 - 133},
        {403, 300, false, true, false, false, 4, 0, 0, 194, 108, 300 - 4 - 108},
        {400, 300, true, false, false, true, 0, 0, 0, 0, 21 + 4 + 4, 300 - 4 - 29},
    };
    for (const Layout& C : Cases) {
        SCOPED_TRACE(C.W);
        auto* Page = new TForm(Application, TCustomForm::TCreateNew{});
        Page->AfterConstruction();
        // Without a border the client area is the whole W by H, which the expected numbers count
        // on.
        Page->SetBorderStyle(bsNone);
        Page->SetBounds(0, 0, C.W, C.H);
        auto Make = [&](int L, int T, int W, int H, bool Visible) {
            auto* P = new TPanel(Page);
            P->SetParent(Page);
            P->SetBounds(L, T, W, H);
            P->SetVisible(Visible);
            return P;
        };
        TPanel* DiagramEdit = Make(60, 4, 100, 21, C.DiagramEdit);
        TPanel* Diagram = C.Diagram ? Make(4, 0, 50, 100, true) : nullptr;
        TPanel* PlanLabel = C.Plan ? Make(0, 8, 40, 13, true) : nullptr;
        TPanel* PlanEdit = C.Plan ? Make(0, 4, 100, 21, true) : nullptr;
        TPanel* Plan = C.Plan ? Make(0, 0, 50, 80, true) : nullptr;
        TPanel* PictureEdit = Make(60, 0, 100, 21, C.PictureEdit);
        TPanel* Picture = Make(4, 0, 50, 50, true);
        ArrangePicturePage(Page, nullptr, DiagramEdit, Diagram, PlanLabel, PlanEdit, Plan, nullptr, PictureEdit, Picture);
        if (Diagram) {
            EXPECT_EQ(Diagram->Top(), C.DiagramTop);
            EXPECT_EQ(Diagram->Width(), C.Half);
            // The edit is stretched to end where the diagram ends: at W 400 both right edges are
            // at 4 + 192 = 196.
            EXPECT_EQ(DiagramEdit->Left() + DiagramEdit->Width(), Diagram->Left() + Diagram->Width());
        }
        if (Plan) {
            EXPECT_EQ(Plan->Width(), C.Half);
            EXPECT_EQ(Plan->Left(), C.PlanLeft);
            EXPECT_EQ(Plan->Top(), C.PlanTop);
            EXPECT_EQ(PlanLabel->Left(), Plan->Left());
            // 56 is the diagram edit's left of 60 less the diagram's left of 4, so at W 400 the
            // plan edit starts at 260.
            EXPECT_EQ(PlanEdit->Left(), PlanLabel->Left() + 56);  // the diagram edit's indent
            EXPECT_EQ(PlanEdit->Left() + PlanEdit->Width(), Plan->Left() + Plan->Width());
        }
        EXPECT_EQ(Picture->Top(), C.PictureTop);
        EXPECT_EQ(Picture->Width(), C.W - 8);
        EXPECT_EQ(Picture->Height(), C.PictureHeight);
        FreeObject(Page);
    }
}

// BindRecord pairs controls and fields by the part of the name after the prefix, so the one field
// PF_Symbol serves both the edit ED_Symbol and the label L_Symbol. The fields must have their
// names and their record before the call. A control without a matching field keeps a null field
// and raises nothing.
TEST_F(CatItemFormTest, MatItemFormBindsItsControlsToTheRecordFieldsByName) {
    auto* F = Create<TF_CatMatItem>(Application);
    EXPECT_EQ(F->ClientWidth(), 598);
    EXPECT_EQ(F->ClientHeight(), 141);
    EXPECT_EQ(F->P_Top->Height(), 91);
    auto* R = new TQVDBRecord(F);
    auto* Symbol = new TDataStringField(F);
    Symbol->SetName(QStringLiteral("PF_Symbol"));
    Symbol->SetRecord(R);
    auto* Description = new TDataStringField(F);
    Description->SetName(QStringLiteral("pf_description"));  // found ignoring case
    Description->SetRecord(R);
    F->BindRecord(R);
    EXPECT_EQ(F->ED_Symbol->QVField(), Symbol);
    EXPECT_EQ(F->L_Symbol->QVField(), Symbol);
    EXPECT_EQ(F->MB_Description->QVField(), Description);
    EXPECT_EQ(F->ED_Producer->QVField(), nullptr);  // no such field
    EXPECT_EQ(F->CB_Typ->QVField(), nullptr);
    // The form goes from 598 to 700 wide; FormResize is called directly so that the check needs no
    // resize event. Both controls must end 4 short of the client width.
    F->SetBounds(0, 0, 700, 141);
    F->FormResize(F);
    EXPECT_EQ(F->MB_Description->Left() + F->MB_Description->Width(), F->ClientWidth() - 4);
    EXPECT_EQ(F->CB_Typ->Left() + F->CB_Typ->Width(), F->ClientWidth() - 4);
}

TEST_F(CatItemFormTest, ClosingAnItemFormClosesItsDocumentListTheSameWay) {
    auto* Item = new TCustomCatItemForm0(Application, TCustomForm::TCreateNew{});
    Item->AfterConstruction();
    auto* Docs = new TForm(Application, TCustomForm::TCreateNew{});
    Docs->AfterConstruction();
    std::vector<TCloseAction> Seen;
    Docs->OnClose = [&](TObject*, TCloseAction& A) { Seen.push_back(A); };
    Item->SetDocListForm(Docs);
    TCloseAction Action = caFree;
    Item->CloseWith(Action);
    EXPECT_EQ(Seen, std::vector<TCloseAction>({caFree}));
    // Freeing the list must clear the item form's pointer to it, or the second CloseWith would
    // reach a destroyed form. Seen staying at one entry shows that the caHide was passed to
    // nobody.
    FreeObject(Docs);
    EXPECT_EQ(Item->DocListForm(), nullptr);
    Action = caHide;
    Item->CloseWith(Action);  // no document list any more
    EXPECT_EQ(Seen.size(), 1u);
}
