// The picture properties dialog: the controls write into the copy at once, OK copies the copy into the
// picture object at its place, Cancel leaves the object as it was; the buttons follow the copy's file;
// the picture object's edit operation opens the dialog.
#include "GraphDialogsFixture.h"

#include "catalog/DMBarPopUpMenus.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "drawing/PictureHolders.h"
#include "drawing/PictureObject.h"
#include "editor/graph/GraphDrawWnd.h"
#include "editor/graph/PicMan.h"
#include "editor/graph/PictureProp.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/DateUtils.h"
#include "platform/graphics/ImgList.h"

#include <QLocale>

#include <memory>
#include <vector>

namespace {

TPictureObject* NewBitmapPicture(Integer X, Integer Y, Integer W, Integer H) {
    auto* P = new TPictureObject(X, Y, X + W, Y + H);
    TNewBitmap B;
    B.SetWidth(8);
    B.SetHeight(4);
    P->SetGraphic(&B);
    P->X = X;
    P->Y = Y;
    P->dX = W;
    P->dY = H;
    P->ColorModeF = 1;
    P->UpdateLineData();
    return P;
}

void ChooseColourMode(TF_PictureProp* F, Integer Mode) {
    F->CB_PictureColorMode->SetItemIndex(F->CB_PictureColorMode->LookUp()->IndexOfId(Mode));
    F->PropertyControlChange(F->CB_PictureColorMode);
}

TEST_F(GraphDialogsTest, PicturePropertiesEditACopyAndOkCopiesItIntoTheObject) {
    for (int Result : {mrCancel, mrOk}) {
        SCOPED_TRACE(Result == mrOk ? "OK" : "Cancel");
        std::unique_ptr<TPictureObject> P(NewBitmapPicture(300, -200, 400, 200));
        bool Seen = false;
        OnForm<TF_PictureProp>(
            [&](TF_PictureProp* F) {
                EXPECT_EQ(F->Caption(), QStringLiteral("Właściwości rysunku"));
                ASSERT_NE(F->Copy(), nullptr);
                EXPECT_NE(F->Copy(), P.get());
                EXPECT_EQ(F->Copy()->X, 0);
                EXPECT_EQ(F->Copy()->Layer->GetName(), QStringLiteral("Rysunek"));
                EXPECT_TRUE(F->Copy()->Layer->Frozen());
                EXPECT_FALSE(F->Btn_Corect->Visible());
                EXPECT_LT(F->Btn_Save->Left(), F->Btn_CropRotate->Left());
                // No shown button of the row covers another ("Skaluj rysunek ..." once lay over "Otwórz").
                std::vector<TControl*> Row;
                for (TControl* B : std::initializer_list<TControl*>{F->Btn_Save, F->Btn_CropRotate, F->Btn_Open,
                                                                     F->Btn_Update, F->Btn_EditLayers, F->Btn_Ok})
                    if (B->Visible()) Row.push_back(B);
                for (size_t I = 0; I < Row.size(); ++I)
                    for (size_t J = I + 1; J < Row.size(); ++J)
                        EXPECT_TRUE(Row[I]->Left() + Row[I]->Width() <= Row[J]->Left() ||
                                    Row[J]->Left() + Row[J]->Width() <= Row[I]->Left())
                            << Row[I]->Name().toStdString() << " and " << Row[J]->Name().toStdString();
                // A picture without a file: nothing to reload, the scanned mark shows.
                EXPECT_FALSE(F->Btn_Update->Enabled());
                EXPECT_TRUE(F->L_FormScaner->Visible());
                EXPECT_FALSE(F->Btn_EditLayers->Enabled());
                ChooseColourMode(F, 2);
                Seen = F->Copy()->ColorModeF == 2 && P->ColorModeF == 1;
                if (Result == mrOk) F->Btn_Ok->Click();
            },
            Result);
        EXPECT_EQ(RunPictureProperties(P.get(), Host), Result == mrOk);
        EXPECT_TRUE(Seen);
        EXPECT_EQ(P->ColorModeF, Result == mrOk ? 2 : 1);
        EXPECT_EQ(TRect(P->X, P->Y, P->dX, P->dY), TRect(300, -200, 400, 200));
        EXPECT_EQ(Graph->R_PictureProp->LinkObject(), nullptr);
    }
}

TEST_F(GraphDialogsTest, PicturePropertiesButtonsFollowTheCopysFile) {
    std::unique_ptr<TPictureObject> P(NewBitmapPicture(0, 0, 100, 100));
    P->SetFileName(QStringLiteral("/tmp/nie-ma.bmp"));
    auto* F = new TF_PictureProp(nullptr, P.get());
    F->AfterConstruction();
    EXPECT_TRUE(F->Btn_Update->Enabled());
    EXPECT_FALSE(F->L_FormScaner->Visible());
    FreeObject(F);
}

// The picture object's edit operation opens the dialog; on OK the drawing is modified.
TEST_F(GraphDialogsTest, EditingAPictureObjectOpensItsProperties) {
    TPictureObject* P = NewBitmapPicture(0, 0, 100, 100);
    Pic->BaseLayer->AddObject(P);
    Pic->Modified = false;
    ASSERT_TRUE(PicturePropertiesDialog);
    OnForm<TF_PictureProp>(
        [&](TF_PictureProp* F) {
            ChooseColourMode(F, 4);
            F->Btn_Ok->Click();
        },
        mrOk);
    EXPECT_TRUE(P->EditProperties(W[0]));
    EXPECT_EQ(P->ColorModeF, 4);
    EXPECT_TRUE(Pic->Modified);
}

// The creation date is written the Polish way whatever locale the process was started in: the server's
// start script sets none, and under C (LANG unset) or en_US the process-wide formats wrote
// "14 Dec 2026 21:12:05" or "12/14/26 9:12 PM".
TEST_F(GraphDialogsTest, PictureCreationDateIsPolishWhateverTheProcessLocale) {
    struct TRestore {
        ~TRestore() {
            QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
            GetFormatSettings();
        }
    } Restore;
    const QLocale Locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Polish, QLocale::Poland)};
    for (const QLocale& L : Locales) {
        SCOPED_TRACE(L.name().toStdString());
        // What the platform's start-up reads from an environment of that locale.
        QLocale::setDefault(L);
        GetFormatSettings();
        TPictureObject* P = NewBitmapPicture(0, 0, 100, 100);
        P->DateTime = EncodeDate(2026, 12, 14) + EncodeTime(21, 12, 5, 0);
        Pic->BaseLayer->AddObject(P);
        String Shown;
        // The label shows its field's display text.
        OnForm<TF_PictureProp>([&](TF_PictureProp* F) { Shown = F->L_DateTime->QVField()->DisplayText(); }, mrCancel);
        P->EditProperties(W[0]);
        EXPECT_EQ(Shown.toStdString(), "14.12.2026 21:12");
    }
}

}  // namespace

#include "cad/picture/PictureDialogs.h"
#include "cad/picture/VipImage.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

// A DXF in centimetres ($INSUNITS 5) with a line from (-50, -50) to (100, 100) on layer NEAR and one
// from (100, 100) to (300, 200) on layer FAR.
QByteArray NearAndFar() {
    auto Layer = [](const char* Handle, const char* Name) {
        return std::string("0\nLAYER\n5\n") + Handle + "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n" +
               Name + "\n70\n0\n62\n7\n6\nCONTINUOUS\n";
    };
    auto Line = [](const char* Layer, int X1, int Y1, int X2, int Y2) {
        return std::string("0\nLINE\n8\n") + Layer + "\n10\n" + std::to_string(X1) + "\n20\n" + std::to_string(Y1) +
               "\n30\n0.0\n11\n" + std::to_string(X2) + "\n21\n" + std::to_string(Y2) + "\n31\n0.0\n";
    };
    return QByteArray::fromStdString(
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n5\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n5\n5\n70\n1\n"
        "0\nLTYPE\n5\n16\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCONTINUOUS\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0.0\n"
        "0\nENDTAB\n0\nTABLE\n2\nLAYER\n5\n2\n70\n3\n" +
        Layer("10", "0") + Layer("20", "NEAR") + Layer("21", "FAR") +
        "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + Line("NEAR", -50, -50, 100, 100) +
        Line("FAR", 100, 100, 300, 200) + "0\nENDSEC\n0\nEOF\n");
}

// NearAndFar() written as "plan.dxf" in Dir: its path, empty when the file could not be made.
QString WriteNearAndFar(const QTemporaryDir& Dir) {
    QFile F(Dir.filePath(QStringLiteral("plan.dxf")));
    if (!F.open(QIODevice::WriteOnly)) return {};
    F.write(NearAndFar());
    return F.fileName();
}

// Where the drawing's own zero lies in the world, and its centimetres per drawing unit across and down.
struct TZero {
    double X, Y, KX, KY;
};
TZero ZeroOf(TPictureObject* P) {
    auto* Image = dynamic_cast<TVIPImage*>(P->DwgImage());
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    if (Image) Image->GetExtents(MinX, MinY, MaxX, MaxY);
    return {P->X - MinX / (MaxX - MinX) * P->dX, P->Y + MaxY / (MaxY - MinY) * P->dY, P->dX / (MaxX - MinX),
            P->dY / (MaxY - MinY)};
}

// Switching a layer off shrinks the drawing's extents: the copy keeps its centimetres per unit, and OK
// puts the object so that the drawing's zero stays where it was in the world; Cancel changes nothing.
TEST_F(GraphDialogsTest, PicturePropertiesKeepTheDxfZeroWhenItsLayersChange) {
    InitializeCadPictures();
    QTemporaryDir Dir;
    const QString Plan = WriteNearAndFar(Dir);
    ASSERT_FALSE(Plan.isEmpty());
    const auto SavedDialog = PictureLayersDialog;
    const auto SavedUnits = PictureUnitsDialog;
    PictureUnitsDialog = [](double, double, Byte& U) {
        U = 1;
        return true;
    };
    PictureLayersDialog = [](TVipLayers& Work, const TVipLayers&, TObject*) {
        for (auto& L : Work)
            if (L->GetName() == QLatin1String("FAR")) L->SetVisible(false);
        return true;
    };
    for (bool Ok : {false, true}) {
        SCOPED_TRACE(Ok ? "OK" : "Cancel");
        TPictureObject P(0, 0, 1, 1);
        P.Units = 1;
        ASSERT_TRUE(P.LoadFromFile(Plan, false));
        ASSERT_NE(dynamic_cast<TVIPImage*>(P.DwgImage()), nullptr);
        P.X = 1000;
        P.Y = -2000;
        P.UpdateLineData();
        const TZero Before = ZeroOf(&P);
        const TRect Box(P.X, P.Y, P.dX, P.dY);
        auto* F = new TF_PictureProp(Host, &P);
        F->AfterConstruction();
        EXPECT_TRUE(F->Btn_EditLayers->Enabled());
        ASSERT_TRUE(F->EditCopyLayers());
        // The copy shows the near line only, at the same centimetres per unit.
        const TZero Copy = ZeroOf(F->Copy());
        EXPECT_LT(F->Copy()->dX, P.dX);
        EXPECT_NEAR(Copy.KX, Before.KX, 0.02 * Before.KX);
        EXPECT_NEAR(Copy.KY, Before.KY, 0.02 * Before.KY);
        if (Ok) F->ApplyToObject();
        FreeObject(F);
        if (!Ok) {
            EXPECT_EQ(TRect(P.X, P.Y, P.dX, P.dY), Box);
            continue;
        }
        const TZero After = ZeroOf(&P);
        EXPECT_LT(P.dX, Box.Right);
        EXPECT_NEAR(After.X, Before.X, 1.0);
        EXPECT_NEAR(After.Y, Before.Y, 1.0);
        EXPECT_NEAR(After.KX, Before.KX, 0.02 * Before.KX);
    }
    PictureLayersDialog = SavedDialog;
    PictureUnitsDialog = SavedUnits;
}

// A drawing read without its units asks for them in the units dialog, which lists the rows of the
// module's units look-up; the row chosen is the picture's units, and so its size.
TEST_F(GraphDialogsTest, UnitsDialogOffersTheModulesUnitsAndTheChoiceReachesThePicture) {
    InitializeCadPictures();
    QTemporaryDir Dir;
    const QString Plan = WriteNearAndFar(Dir);
    ASSERT_FALSE(Plan.isEmpty());
    const auto SavedUnits = PictureUnitsDialog;
    PictureUnitsDialog = &RunPictureUnitsDialog;
    TCustomLookUp* Units = Graph->LUp_PictureUnits;
    ASSERT_EQ(PictureUnitsLookUp(), Units);
    Units->GetItem(3)->SetCaption(QStringLiteral("Cale [\"]"));
    std::map<int, Integer> Widths;
    for (const int Row : {1, 3}) {
        SCOPED_TRACE(Row);
        QStringList Shown;
        OnForm<TF_PictureUnits>(
            [&](TF_PictureUnits* F) {
                EXPECT_EQ(F->CB_Units->LookUp(), Units);
                for (Integer I = 0; I < F->CB_Units->Items()->Count(); ++I) Shown << F->CB_Units->Items()->Strings(I);
                F->CB_Units->SetItemIndex(Row);
                F->CB_UnitsChange(F->CB_Units);
            },
            mrOk);
        TPictureObject P(0, 0, 1, 1);
        P.Units = 255;
        ASSERT_TRUE(P.LoadFromFile(Plan, false));
        auto* Image = dynamic_cast<TVIPImage*>(P.DwgImage());
        ASSERT_NE(Image, nullptr);
        EXPECT_EQ(Shown, QStringList({"Milimetry [mm]", "Centymetry [cm]", "Metry [m]", "Cale [\"]", "Stopy [ft.]"}));
        EXPECT_EQ(Image->Units(), Row);
        Widths[Row] = P.dX;
    }
    // An inch is 2.54 cm: the drawing 2.54 times as wide as in centimetres.
    EXPECT_NEAR(double(Widths[3]) / Widths[1], 2.54, 0.01);
    PictureUnitsDialog = SavedUnits;
    // The module gone, the dialog no longer reaches its look-up.
    FreeObject(Graph);
    Graph = nullptr;
    EXPECT_EQ(PictureUnitsLookUp(), nullptr);
}

// The view buttons of both picture dialogs zoom the dialog's own window, not the editor frame behind it,
// which is the actions' drawing window again once the dialog has closed.
TEST_F(GraphDialogsTest, PictureDialogsViewButtonsZoomTheirOwnWindow) {
    auto* Frame = Create<TF_GraphDrawWnd>(Host);
    Frame->SetParent(Host);
    Frame->SetBounds(0, 320, 400, 300);
    Frame->DrawWindow->SetDrawConfig(Cfg[0]);
    Frame->DrawWindow->SetPicture(Pic);
    Frame->Show();
    Application->ProcessMessages();
    Frame->DrawWindowEnter(Frame);
    ASSERT_EQ(CurrentDrawWindow(), Frame->DrawWindow);
    const double Behind = Frame->DrawWindow->Scale();
    struct TSeen {
        bool Enabled = false;
        double Before = 0, In = 0, Out = 0;
    };
    const auto Press = [](TSpeedButton* ZoomIn, TSpeedButton* ZoomOut, TDrawWnd* Own, TSeen& Seen) {
        Application->ProcessMessages();
        Seen.Before = Own->Scale();
        if (TBasicAction* A = ZoomIn->Action()) A->Update();
        Seen.Enabled = ZoomIn->Enabled();
        ZoomIn->Click();
        Seen.In = Own->Scale();
        ZoomOut->Click();
        ZoomOut->Click();
        Seen.Out = Own->Scale();
    };
    std::unique_ptr<TPictureObject> P(NewBitmapPicture(0, 0, 400, 200));
    TSeen Props, Scaling;
    OnForm<TF_PictureProp>([&](TF_PictureProp* F) { Press(F->M_ZoomIn, F->M_ZoomOut, F->Frame.DrawWnd, Props); }, mrCancel);
    RunPictureProperties(P.get(), Host);
    OnForm<TF_PicMan>([&](TF_PicMan* F) { Press(F->M_ZoomIn, F->M_ZoomOut, F->Frame.DrawWnd, Scaling); }, mrCancel);
    ScalePictureObject(Host, P.get());
    for (const TSeen* S : {&Props, &Scaling}) {
        EXPECT_TRUE(S->Enabled);
        EXPECT_LT(S->In, S->Before);
        EXPECT_GT(S->Out, S->In);
    }
    EXPECT_EQ(Frame->DrawWindow->Scale(), Behind);
    EXPECT_EQ(CurrentDrawWindow(), Frame->DrawWindow);
}

// The seven view buttons of both picture dialogs show their actions' glyphs from the shared image list
// and no caption, which their width of 23 pixels would cut ("Zoo", "zak").
TEST_F(GraphDialogsTest, PictureDialogsViewButtonsShowTheActionsGlyphsWithoutCaptions) {
    const auto Check = [this](const char* Dialog, std::initializer_list<TSpeedButton*> Buttons) {
        SCOPED_TRACE(Dialog);
        for (TSpeedButton* B : Buttons) {
            SCOPED_TRACE(B->Name().toStdString());
            auto* A = dynamic_cast<TCustomAction*>(B->Action());
            ASSERT_NE(A, nullptr);
            EXPECT_EQ(B->Caption(), String());
            ASSERT_FALSE(B->Glyph()->Empty());
            TBitmap Expected;
            ASSERT_TRUE(Actions->ImageList->GetBitmap(A->ImageIndex(), &Expected));
            ASSERT_EQ(B->Glyph()->Width(), Expected.Width());
            ASSERT_EQ(B->Glyph()->Height(), Expected.Height());
            int Same = 0;
            for (int Y = 0; Y < Expected.Height(); ++Y)
                for (int X = 0; X < Expected.Width(); ++X)
                    Same += B->Glyph()->Canvas()->Pixels(X, Y) == Expected.Canvas()->Pixels(X, Y);
            EXPECT_EQ(Same, Expected.Width() * Expected.Height());
            EXPECT_LE(Expected.Width() + 4, B->Width());
        }
    };
    std::unique_ptr<TPictureObject> P(NewBitmapPicture(0, 0, 400, 200));
    OnForm<TF_PictureProp>([&](TF_PictureProp* F) {
        Check("properties", {F->M_ZoomIn, F->M_ZoomOut, F->M_ZoomExt, F->M_ZoomWindow, F->M_ZoomDynamic, F->M_Pan, F->M_Repaint});
    }, mrCancel);
    RunPictureProperties(P.get(), Host);
    OnForm<TF_PicMan>([&](TF_PicMan* F) {
        Check("scaling", {F->M_ZoomIn, F->M_ZoomOut, F->M_ZoomExt, F->M_ZoomWindow, F->M_ZoomDynamic, F->M_Pan, F->M_Repaint});
    }, mrCancel);
    ScalePictureObject(Host, P.get());
}

// Every caption of the picture properties fits its control and no label runs into another one (the
// creation date once covered its label), and the colour-mode label stands only beside its control.
TEST_F(GraphDialogsTest, PicturePropertiesCaptionsFitAndNoLabelRunsIntoAControl) {
    std::unique_ptr<TPictureObject> P(NewBitmapPicture(0, 0, 400, 200));
    P->DateTime = 46370.5;
    QStringList Faults;
    bool Mode = false, ModeLabel = false;
    OnForm<TF_PictureProp>([&](TF_PictureProp* F) {
        Faults = LayoutFaults(F);
        Mode = F->CB_PictureColorMode->Visible();
        ModeLabel = F->L_PictureColorMode->Visible();
    }, mrCancel);
    RunPictureProperties(P.get(), Host);
    EXPECT_TRUE(Faults.isEmpty()) << Faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ModeLabel, Mode);
}

// "Właściwości rysowania ..." of the windows' menu is offered for a drawing window whose owner answers for
// the dialog (its OnEditProperties handler) and for no other: the editor frame's window, not the own
// windows of the picture dialogs, each opened the product's way, where the item did nothing.
TEST_F(GraphDialogsTest, DrawingPropertiesCommandNeedsTheWindowsHandler) {
    std::unique_ptr<TDM_BarPopUpMenus, TFreeObject> Menus(Create<TDM_BarPopUpMenus>(nullptr));
    auto* Frame = Create<TF_GraphDrawWnd>(Host);
    Frame->SetParent(Host);
    Frame->SetBounds(0, 320, 400, 300);
    Frame->DrawWindow->SetDrawConfig(Cfg[0]);
    Frame->DrawWindow->SetPicture(Pic);
    Frame->Show();
    Application->ProcessMessages();
    // The menu's item as the window's menu shows it: the action brought up to date for the focused window.
    const auto Offered = [&](TDrawWnd* D) {
        D->SetFocus();
        Application->ProcessMessages();
        Actions->act_ViewDrawProperties->Update();
        return Menus->MDraw_Properties->Enabled();
    };
    EXPECT_TRUE(Offered(Frame->DrawWindow));
    std::unique_ptr<TPictureObject> P(NewBitmapPicture(0, 0, 400, 200));
    bool Props = true, Scaling = true;
    OnForm<TF_PictureProp>([&](TF_PictureProp* F) { Props = Offered(F->Frame.DrawWnd); }, mrCancel);
    RunPictureProperties(P.get(), Host);
    OnForm<TF_PicMan>([&](TF_PicMan* F) { Scaling = Offered(F->Frame.DrawWnd); }, mrCancel);
    ScalePictureObject(Host, P.get());
    EXPECT_FALSE(Props);
    EXPECT_FALSE(Scaling);
}

}  // namespace
