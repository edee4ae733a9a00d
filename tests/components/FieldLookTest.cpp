// How bound controls show their field: text labels draw the field's glyph or lookup item, the boolean
// choice popup marks its rows with the tick and the cross, and the memo and the lookup boxes take their
// alignment and their display style and colours from the field only while asked to.
#include "BoundDialogFixture.h"

#include "objects/tools/ColorHelpers.h"
#include "platform/graphics/ImgList.h"

namespace {

// Image i of the common image list is a square of Colours[i] on fuchsia.
const TColor Colours[] = {clMaroon, clGreen, clRed, clNavy, clBlue};

class FieldLook : public BoundDialog {
protected:
    void SetUp() override {
        BoundDialog::SetUp();
        Images.SetWidth(16);
        Images.SetHeight(16);
        for (TColor C : Colours) {
            TBitmap B;
            B.SetSize(16, 16);
            B.Canvas()->Brush()->SetColor(clFuchsia);
            B.Canvas()->FillRect(TRect(0, 0, 16, 16));
            B.Canvas()->Brush()->SetColor(C);
            B.Canvas()->FillRect(TRect(2, 2, 14, 14));
            Images.Add(&B, nullptr);
        }
        SetCommonImages(&Images);
    }
    void TearDown() override {
        SetCommonImages(nullptr);
        F->LU_Types->SetImages(nullptr);
        BoundDialog::TearDown();
    }
    // Pixels of Colour inside the label, read from its parent's window.
    static int PixelsIn(TControl* Label, TColor Colour) {
        Label->Invalidate();
        Pump();
        HWND W = Label->Parent()->Handle();
        HDC Dc = GetDC(W);
        int N = 0;
        const TRect R = Label->BoundsRect();
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X) N += GetPixel(Dc, X, Y) == COLORREF(ColorToRGB(Colour)) ? 1 : 0;
        ReleaseDC(W, Dc);
        return N;
    }
    static int PixelsOf(TBitmap* B, TColor Colour) {
        int N = 0;
        for (int Y = 0; Y < B->Height(); ++Y)
            for (int X = 0; X < B->Width(); ++X)
                N += GetPixel(B->Canvas()->Handle(), X, Y) == COLORREF(ColorToRGB(Colour)) ? 1 : 0;
        return N;
    }

    TImageList Images{nullptr};
};

}  // namespace

// A text label draws the glyph of its field by its display style: a lookup field's item (with its
// picture), or the glyph the field gives; the label sizes itself to what it draws.
TEST_F(FieldLook, TextLabelsDrawTheFieldsGlyph) {
    // The style's lookup row 0 (Id 3, the item shown) gets picture 1.
    F->LU_Types->SetImages(&Images);
    static_cast<TLookUpItem*>(F->LU_Types->GetItem(0))->SetImageIndex(1);
    TBitmap Own;  // transparent in its corner's colour
    Own.SetSize(14, 14);
    Own.Canvas()->Brush()->SetColor(clFuchsia);
    Own.Canvas()->FillRect(TRect(0, 0, 14, 14));
    Own.Canvas()->Brush()->SetColor(clBlue);
    Own.Canvas()->FillRect(TRect(1, 1, 13, 13));
    F->PF_L2->OnGetGlyph = [&Own](TObject*, TBitmap*& Glyph, bool& UseDefault) {
        Glyph = &Own;
        UseDefault = false;
    };
    struct TCase {
        const char* What;
        TQVDBTextLabel* Label;
        TQVField* Field;
        TColor Glyph;
    } Cases[] = {{"lookup item", F->T_Style, F->PF_Style, clGreen}, {"field glyph", F->T_L2, F->PF_L2, clBlue}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        C.Field->SetDisplayStyle(dsCaption);
        C.Field->UpdateControls(true);
        EXPECT_EQ(C.Label->DisplayStyle(), dsCaption);
        EXPECT_EQ(PixelsIn(C.Label, C.Glyph), 0);
        const Integer TextWidth = C.Label->Width();
        C.Field->SetDisplayStyle(dsCaptionGlyph);
        C.Field->UpdateControls(true);
        EXPECT_EQ(C.Label->DisplayStyle(), dsCaptionGlyph);
        EXPECT_GE(PixelsIn(C.Label, C.Glyph), 100);
        EXPECT_GE(C.Label->Width(), TextWidth + 12);
        C.Field->SetDisplayStyle(dsGlyph);
        C.Field->UpdateControls(true);
        EXPECT_GE(PixelsIn(C.Label, C.Glyph), 100);
        EXPECT_LE(C.Label->Width(), 20);
    }
}

// The two-row choice of a boolean field shows the true text with the tick (picture 2) and the false
// text with the cross (picture 4).
TEST_F(FieldLook, TheBooleanChoiceHasTheTickAndTheCross) {
    const String Texts[2] = {QStringLiteral("Nie"), QStringLiteral("Tak")};
    ShowChoicePopup(F->E_Symbol, Texts, TSetTextEvent());
    Pump();
    TCustomLookUpList* P = ActivePopupList();
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->GetItemText(0), "Tak");
    EXPECT_EQ(P->GetItemText(1), "Nie");
    TBitmap* Tick = P->GetItemGlyph(0);
    ASSERT_NE(Tick, nullptr);
    EXPECT_EQ(PixelsOf(Tick, clRed), 144);
    TBitmap* Cross = P->GetItemGlyph(1);
    ASSERT_NE(Cross, nullptr);
    EXPECT_EQ(PixelsOf(Cross, clBlue), 144);
    P->Close();
    Pump();
}

// FieldAlignment and FieldDisplayStyle of the memo and the two lookup boxes: set, the field's settings
// come with every full refresh; cleared, the control keeps its own.
TEST_F(FieldLook, MemoAndLookUpBoxesTakeTheFieldsLookOnlyWhenAsked) {
    for (const char* Name : {"FieldAlignment", "FieldDisplayStyle"})
        for (TComponent* C : std::initializer_list<TComponent*>{F->M_Note, F->CB_Typ, F->LB_Kind})
            EXPECT_TRUE(IsPublishedProp(C, QString::fromLatin1(Name))) << Name << ' ' << C->Name().toStdString();

    F->M_Note->SetFieldAlignment(false);
    F->M_Note->SetFieldDisplayStyle(false);
    F->M_Note->SetAlignment(taCenter);
    F->M_Note->SetColor(clAqua);
    F->CB_Typ->SetFieldAlignment(false);
    F->CB_Typ->SetFieldDisplayStyle(false);
    F->CB_Typ->SetAlignment(taCenter);
    F->CB_Typ->SetDisplayStyle(dsGlyph);
    F->LB_Kind->SetFieldAlignment(false);
    F->LB_Kind->SetFieldDisplayStyle(false);
    F->LB_Kind->SetAlignment(taCenter);
    F->LB_Kind->SetDisplayStyle(dsGlyph);
    for (TQVField* Fd : std::initializer_list<TQVField*>{F->DF_Note, F->PF_Typ, F->DF_Kind}) {
        Fd->SetAlignment(taxRightJustify);
        Fd->SetDisplayStyle(dsCaptionGlyph);
        Fd->SetBackGroundColor(clYellow);
        Fd->UpdateControls(true);
    }
    EXPECT_EQ(F->M_Note->Alignment(), taCenter);
    EXPECT_EQ(F->M_Note->Color(), clAqua);
    EXPECT_EQ(F->CB_Typ->Alignment(), taCenter);
    EXPECT_EQ(F->CB_Typ->DisplayStyle(), dsGlyph);
    EXPECT_NE(F->CB_Typ->Color(), clYellow);
    EXPECT_EQ(F->LB_Kind->Alignment(), taCenter);
    EXPECT_EQ(F->LB_Kind->DisplayStyle(), dsGlyph);

    // Set again, the field's alignment (and the boxes' display style) come at once; colours at the next
    // full refresh.
    F->M_Note->SetFieldAlignment(true);
    F->M_Note->SetFieldDisplayStyle(true);
    F->CB_Typ->SetFieldAlignment(true);
    F->CB_Typ->SetFieldDisplayStyle(true);
    F->LB_Kind->SetFieldAlignment(true);
    F->LB_Kind->SetFieldDisplayStyle(true);
    EXPECT_EQ(F->M_Note->Alignment(), taRightJustify);
    EXPECT_EQ(F->CB_Typ->Alignment(), taRightJustify);
    EXPECT_EQ(F->CB_Typ->DisplayStyle(), dsCaptionGlyph);
    EXPECT_EQ(F->LB_Kind->Alignment(), taRightJustify);
    EXPECT_EQ(F->LB_Kind->DisplayStyle(), dsCaptionGlyph);
    F->DF_Note->UpdateControls(true);
    F->PF_Typ->UpdateControls(true);
    EXPECT_EQ(F->M_Note->Color(), NearestScreenColor(clYellow));
    EXPECT_EQ(F->CB_Typ->Color(), NearestScreenColor(clYellow));
}
