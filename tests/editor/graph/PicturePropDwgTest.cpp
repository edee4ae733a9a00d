// DWG/DXF pictures through the host's picture commands and the properties dialog: a sample DWG loaded,
// edited with the host's record (VipImageEdit), a layer switched off in the layer dialog. The picture
// keeps its scale and the drawing's zero point, the layer's pixels leave the picture the host receives,
// and the edited drawing is saved as DWG with the layer off. Records a picture cannot take; the drawing's
// DXF save by the editor's layer settings.
#include "TestSkips.h"
#include "GraphDialogsFixture.h"
#include "MetafileTestSupport.h"

#include "cad/CadLibrary.h"
#include "cad/DxfDocument.h"
#include "cad/picture/VipImage.h"
#include "drawing/LineObjects.h"
#include "drawing/MetafileExport.h"
#include "drawing/PictureObject.h"
#include "editor/graph/LayerTableEditor.h"
#include "editor/graph/PictureProp.h"
#include "editor/window/DrawWnd.h"
#include "objects/Collections.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Metafiles.h"
#include "server/HostPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <vector>
#include "TestPaths.h"

namespace {

QString SampleDwg(const char* Name) {
    const QString Beside = SourcePath("/../../shared/cad-samples/") + QLatin1String(Name);
    return QFileInfo::exists(Beside) ? Beside : QStringLiteral("/work/shared/cad-samples/") + QLatin1String(Name);
}

bool DwgHelperInstalled() {
    return QFileInfo::exists(SourcePath("/cad/dwg-helper/node_modules/@mlightcad/libredwg-web/package.json"));
}

// The units dialog answers centimetres while the test runs.
struct TUnitsInCentimetres {
    std::function<bool(double, double, Byte&)> Saved = PictureUnitsDialog;
    TUnitsInCentimetres() {
        PictureUnitsDialog = [](double, double, Byte& Units) {
            Units = 1;
            return true;
        };
    }
    ~TUnitsInCentimetres() { PictureUnitsDialog = Saved; }
};

// Pixels of the host's picture (a placeable metafile) played into 300 x 300, by colour.
struct TPixels {
    int Yellow = 0, Green = 0, Black = 0;
};
TPixels CountPixels(const QByteArray& Wmf) {
    TPixels N;
    const QImage Image = PlayedMetafile(Wmf);
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb C = Image.pixel(X, Y) | 0xFF000000;
            N.Yellow += C == 0xFFFFFF00;
            N.Green += C == 0xFF00FF00;
            N.Black += C == 0xFF000000;
        }
    return N;
}

// Where the drawing's zero point lies in the world, by the picture's place, size and extents.
void ZeroPoint(TPictureObject* P, double& X0, double& Y0) {
    double MinX, MinY, MaxX, MaxY;
    P->DwgImage()->GetExtents(MinX, MinY, MaxX, MaxY);
    X0 = P->X - MinX / (MaxX - MinX) * P->dX;
    Y0 = P->Y + MaxY / (MaxY - MinY) * P->dY;
}

TEST_F(GraphDialogsTest, DwgPictureEditedByTheHostLosesALayerAndKeepsItsZeroPoint) {
    const QString Sample = SampleDwg("sample_2018.dwg");
    if (!QFileInfo::exists(Sample)) SKIP_MISSING() << "no ../shared/cad-samples folder: the DWG picture is not checked";
    if (!DwgHelperInstalled()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    InitializeCadPictures();
    const TUnitsInCentimetres Units;

    // Loaded as VipImageLoadFromFile does, its properties taken as they are.
    TDrawingHostPictures Pictures;
    OnForm<TF_PictureProp>([](TF_PictureProp* F) { F->Btn_Ok->Click(); }, mrOk);
    THostPicture Loaded;
    const uint32_t Handle = Pictures.LoadFromFile(Sample, Loaded);
    ASSERT_NE(Handle, 0u);
    TPictureObject* P = Pictures.Picture(Handle);
    ASSERT_NE(P, nullptr);
    auto* Image = dynamic_cast<TVIPImage*>(P->DwgImage());
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->Format(), 10);
    const TPixels Before = CountPixels(Loaded.Metafile);
    EXPECT_GT(Before.Yellow, 20);  // layer "Tavolo 1" (colour 2): a circle, a polyline, a text
    EXPECT_GT(Before.Green, 5);    // its line of colour 3
    EXPECT_GT(Before.Black, 5);    // layer "0"
    double OldMinX, OldMinY, OldMaxX, OldMaxY;
    Image->GetExtents(OldMinX, OldMinY, OldMaxX, OldMaxY);

    // The host moves and doubles the picture, then asks to edit it.
    TCopyDataPictureRec Rec = Loaded.Rec;
    Rec.X = 500;
    Rec.Y = -300;
    Rec.DX = Loaded.Rec.DX * 2;
    Rec.DY = Loaded.Rec.DY * 2;
    Rec.Filled = 1;
    const double Scale = Image->Scale();
    const Integer FileLayerCount = Integer(Image->FileLayers().size());
    // What the layer dialog saw, and the copy's size before and after its layers changed.
    Integer Mode = -1, Rows = 0;
    bool LayersAtOpen = false;
    Integer CopyW = 0, CopyH = 0, EditedW = 0, EditedH = 0;
    double K = 0, H0 = 0;
    SetModalHook([&](const TModalEvent& E) {
        if (auto* L = dynamic_cast<TF_Layers*>(E.Form)) {
            if (E.Phase != TModalPhase::Opened) return E.Close(mrOk);
            Mode = L->Mode;
            Rows = L->Layers->Count();
            LayersAtOpen = L->StandardLayers && L->StandardLayers->Count() == Rows;
            for (Integer I = 0; I < Rows; ++I)
                if (L->RowLayer(I)->GetName() == QStringLiteral("Tavolo 1")) L->RowLayer(I)->SetVisible(false);
            return;
        }
        auto* F = dynamic_cast<TF_PictureProp*>(E.Form);
        if (!F) return;
        if (E.Phase != TModalPhase::Opened) return E.Close(mrOk);
        EXPECT_TRUE(F->Btn_EditLayers->Enabled());
        TPictureObject* C = F->Copy();
        auto* CI = dynamic_cast<TVIPImage*>(C->DwgImage());
        CopyW = C->dX;
        CopyH = C->dY;
        K = C->dX / (CI->Width() * CI->Scale());
        H0 = CI->Height() * CI->Scale();
        F->Btn_EditLayers->Click();
        EXPECT_FALSE(F->P_Converting->Visible());
        EditedW = C->dX;
        EditedH = C->dY;
        EXPECT_EQ(EditedW, std::max<Integer>(1, Integer(std::nearbyint(K * CI->Width() * CI->Scale()))));
        EXPECT_EQ(EditedH, std::max<Integer>(1, Integer(std::nearbyint(CopyH / H0 * CI->Height() * CI->Scale()))));
        F->Btn_Ok->Click();
    });
    double X0 = 0, Y0 = 0;
    // The record applied as the dialog opens: the zero point of the picture the host placed.
    P->SetX(Rec.X);
    P->SetY(Rec.Y);
    P->dX = Rec.DX;
    P->dY = Rec.DY;
    ZeroPoint(P, X0, Y0);
    THostPicture Edited;
    ASSERT_TRUE(Pictures.Edit(Rec, Edited));
    SetModalHook({});

    EXPECT_EQ(Mode, 6);
    EXPECT_EQ(Rows, FileLayerCount);
    EXPECT_TRUE(LayersAtOpen);
    EXPECT_EQ(CopyW, int32_t(Rec.DX));
    EXPECT_EQ(CopyH, int32_t(Rec.DY));
    EXPECT_TRUE(P->Filled);
    // The object took the copy: its size follows the extents at the same scale, its zero point stays.
    Image = dynamic_cast<TVIPImage*>(P->DwgImage());
    ASSERT_NE(Image, nullptr);
    ASSERT_FALSE(Image->EditedLayers().empty());
    double MinX, MinY, MaxX, MaxY;
    Image->GetExtents(MinX, MinY, MaxX, MaxY);
    EXPECT_TRUE(MinX != OldMinX || MaxY != OldMaxY || MaxX != OldMaxX || MinY != OldMinY) << "the layer's extents";
    EXPECT_EQ(P->dX, EditedW);
    EXPECT_EQ(P->dY, EditedH);
    EXPECT_NEAR(P->dX / ((MaxX - MinX) / (OldMaxX - OldMinX) * Rec.DX), 1.0, 0.01);
    double NewX0 = 0, NewY0 = 0;
    ZeroPoint(P, NewX0, NewY0);
    EXPECT_NEAR(NewX0, X0, 1.0);
    EXPECT_NEAR(NewY0, Y0, 1.0);
    // The host's record and picture: the new extents and sizes, the layer gone by its pixels.
    // The record is packed: its fields are read by value.
    const uint32_t RecHandle = Edited.Rec.PictureHandle;
    const int32_t RecX = Edited.Rec.X, RecDX = Edited.Rec.DX;
    const double RecMinX = Edited.Rec.ExtMinX, RecMaxY = Edited.Rec.ExtMaxY;
    EXPECT_EQ(RecHandle, Handle);
    EXPECT_EQ(RecX, P->X);
    EXPECT_EQ(RecDX, P->dX);
    EXPECT_EQ(RecMinX, MinX);
    EXPECT_EQ(RecMaxY, MaxY);
    EXPECT_EQ(int(Edited.Rec.Filled), 1);
    EXPECT_NE(Image->Scale(), Scale);  // a smaller drawing
    const TPixels After = CountPixels(Edited.Metafile);
    EXPECT_EQ(After.Yellow, 0);
    EXPECT_EQ(After.Green, 0);
    EXPECT_GT(After.Black, 5);

    // Saved as the host's code 3 and the dialog's "Zachowaj" do: a DWG with the layer off.
    QTemporaryDir Dir;
    for (const QString& Name : {Dir.filePath(QStringLiteral("host.dwg")), Dir.filePath(QStringLiteral("saved.dwg"))}) {
        SCOPED_TRACE(Name.toStdString());
        const bool Saved = Name.endsWith(QStringLiteral("host.dwg")) ? Pictures.SaveDrawingAs(Handle, Name, -1, false)
                                                                    : P->SaveGraphicToFile(Name, false).Saved;
        ASSERT_TRUE(Saved);
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_TRUE(F.read(6) == "AC1015");
        F.close();
        int Version = 0;
        const TVIPHandle H = VIPReadFile(Name, 32000, 32000, 1, Version);
        ASSERT_NE(H, 0);
        TVIPPosition Pos;
        ASSERT_GT(VIPFindLayerByName(H, QStringLiteral("Tavolo 1"), Pos), 0);
        TVIPLayerRecord L;
        ASSERT_EQ(VIPSeekLayer(H, Pos, L), 1);
        EXPECT_LT(L.Color, 0);
        double A, B, C, D;
        ASSERT_EQ(VIPGetExtentsRect(H, A, B, C, D), 1);
        EXPECT_NEAR(A, MinX, 1e-6);
        EXPECT_NEAR(D, MaxY, 1e-6);
        VIPClose(H);
    }
}

// The drawing's save as DXF writes the layers switched off as the editor's settings say: a layer not
// printed (its line and fill layers) and the fill layers of all, each setting on its own.
TEST_F(GraphDialogsTest, DxfSaveSwitchesLayersOffByTheEditorsSettings) {
    InitializeCadPictures();
    auto Named = [&](const char* Name) {
        for (TLayer* L : Pic->Layers)
            if (L->GetName() == QLatin1String(Name)) return L;
        return static_cast<TLayer*>(nullptr);
    };
    TLayer* Shown = Named("A");
    TLayer* Hidden = Named("B");
    ASSERT_TRUE(Shown && Hidden);
    Hidden->SetPrintable(false);
    Shown->AddObject(new TLineObject(0, 0, 100, 0));
    Hidden->AddObject(new TLineObject(0, 10, 100, 10));
    QTemporaryDir Dir;
    struct TCase {
        bool OffNotPrinted, OffFills;
        bool ShownFill, HiddenLine, HiddenFill;   // on?
    } Cases[] = {{false, false, true, true, true}, {true, false, true, false, false}, {false, true, false, true, false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.OffNotPrinted << C.OffFills);
        Graph->R_RIPVIPConfig->FindField(QStringLiteral("PF_DXFDWGTurnOffNotPrintLayersOnStore"))->SetAsBoolean(C.OffNotPrinted);
        Graph->R_RIPVIPConfig->FindField(QStringLiteral("PF_DXFDWGTurnOffFillLayersOnStore"))->SetAsBoolean(C.OffFills);
        String Target = Dir.filePath(QStringLiteral("rysunek.dxf"));
        ASSERT_TRUE(SavePictureAsDxfDwg(Pic, Target, false));
        QFile F(Target);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const auto Doc = TDxfDocument::Read(F.readAll());
        auto On = [&](const char* Name) {
            const int I = Doc->FindLayer(QString::fromLatin1(Name));
            EXPECT_GE(I, 0) << Name;
            return I >= 0 && Doc->Layers()[size_t(I)].On;
        };
        EXPECT_TRUE(On("H20_A"));
        EXPECT_EQ(On("F_H20_A"), C.ShownFill);
        EXPECT_EQ(On("H20_B"), C.HiddenLine);
        EXPECT_EQ(On("F_H20_B"), C.HiddenFill);
    }
}

// VipImageEdit with a record a picture cannot take (no size, a scale that is no positive number) keeps
// the picture's own size and scale and still takes the place; confirmed or cancelled, the picture goes
// back; a picture the window never sent answers false.
TEST_F(GraphDialogsTest, HostRecordsAPictureCannotTakeKeepItsOwnSizeAndScale) {
    InitializeCadPictures();
    const TUnitsInCentimetres Units;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("plan.dxf"));
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n0\nENDSEC\n0\nEOF\n");
    }
    TDrawingHostPictures Pictures;
    OnForm<TF_PictureProp>([](TF_PictureProp* F) { F->Btn_Ok->Click(); }, mrOk);
    THostPicture Loaded;
    const uint32_t Handle = Pictures.LoadFromFile(File, Loaded);
    ASSERT_NE(Handle, 0u);
    TPictureObject* P = Pictures.Picture(Handle);
    const Integer W = P->dX, H = P->dY;
    const double Scale = P->DwgImage()->Scale();
    struct TCase {
        int32_t DX;
        double Scale;
        int Result;
    } Cases[] = {{0, std::nan(""), mrOk}, {W * 2, -1, mrCancel}, {W, 0, mrOk}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.DX);
        TCopyDataPictureRec Rec = Loaded.Rec;
        Rec.DX = C.DX;
        Rec.Scale = C.Scale;
        Rec.X = 7;
        OnForm<TF_PictureProp>([](TF_PictureProp*) {}, C.Result);
        THostPicture Out;
        ASSERT_TRUE(Pictures.Edit(Rec, Out));
        EXPECT_EQ(P->X, 7);
        EXPECT_EQ(P->dX, C.DX == 0 ? W : C.DX);
        EXPECT_EQ(P->dY, H);
        EXPECT_EQ(P->DwgImage()->Scale(), Scale);
        EXPECT_FALSE(Out.Metafile.isEmpty());
    }
    TCopyDataPictureRec Unknown = Loaded.Rec;
    Unknown.PictureHandle = Handle + 1;
    THostPicture Out;
    EXPECT_FALSE(Pictures.Edit(Unknown, Out));
}

}  // namespace

namespace {

// The client area of a drawing window as it is on its window's image.
QImage ClientImage(TDrawWnd* W) {
    TPoint P{0, 0};
    ClientToScreen(W->Handle(), &P);
    TRect R;
    GetWindowRect(W->Handle(), &R);
    return GetWindowImage(W->Handle())->copy(P.X - R.Left, P.Y - R.Top, W->ClientWidth(), W->ClientHeight());
}

int DifferingPixels(const QImage& A, const QImage& B) {
    if (A.size() != B.size()) return A.width() * A.height();
    int N = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X) N += (A.pixel(X, Y) & 0xFFFFFF) != (B.pixel(X, Y) & 0xFFFFFF);
    return N;
}

// A line of the test drawing (0..100 square, y up) and its colour on the screen.
struct TDxfLine {
    double X1, Y1, X2, Y2;
    QRgb Colour;
};

// Points along the lines, mapped by the window's zoom, that lie inside the client area but have no pixel
// of their line's colour within a pixel of them: the picture is not where the zoom puts it.
int MisplacedPoints(TDrawWnd* W, const TPictureObject* P, const QImage& Shot, const std::vector<TDxfLine>& Lines, int& Inside) {
    int Missing = 0;
    Inside = 0;
    for (const TDxfLine& L : Lines)
        for (int I = 0; I < 20; ++I) {
            // Off the diagonals' crossing, where one colour covers the other.
            const double T = (I + 0.5) / 20, U = L.X1 + (L.X2 - L.X1) * T, V = L.Y1 + (L.Y2 - L.Y1) * T;
            const TPoint C = W->WorldToClient(TPoint{P->X + Integer(std::lround(U / 100 * P->dX)),
                                                     P->Y + Integer(std::lround((100 - V) / 100 * P->dY))});
            if (C.X < 2 || C.Y < 2 || C.X >= Shot.width() - 2 || C.Y >= Shot.height() - 2) continue;
            ++Inside;
            bool Found = false;
            for (int DY = -1; DY <= 1 && !Found; ++DY)
                for (int DX = -1; DX <= 1 && !Found; ++DX) Found = (Shot.pixel(C.X + DX, C.Y + DY) & 0xFFFFFF) == L.Colour;
            Missing += !Found;
        }
    return Missing;
}

}  // namespace

// The properties dialog of a DXF picture as the host's load opens it, zoomed from the fitted view by its
// buttons: each zoom shows what a fresh paint of the window shows, with the lines where the new zoom
// puts them. The drawing's two diagonals alone are the same X at every zoom about their crossing (the
// first zoom-in once looked like no zoom at all); the short line off the centre is what shows the zoom.
TEST_F(GraphDialogsTest, PicturePropertiesZoomFromTheFittedViewPaintsTheNewZoom) {
    InitializeCadPictures();
    // The units dialog's own choice, which Enter takes: the drawing some metres wide, fitted at a few %.
    const TUnitsInCentimetres Restore;
    PictureUnitsDialog = [](double, double, Byte&) { return true; };
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("plan.dxf"));
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("0\nSECTION\n2\nENTITIES\n"
                "0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n11\n100\n21\n100\n"
                "0\nLINE\n8\n0\n62\n3\n10\n0\n20\n100\n11\n100\n21\n0\n"
                "0\nLINE\n8\n0\n62\n5\n10\n10\n20\n70\n11\n40\n21\n70\n0\nENDSEC\n0\nEOF\n");
    }
    const std::vector<TDxfLine> Lines{{0, 0, 100, 100, 0xFF0000}, {0, 100, 100, 0, 0x00FF00}, {10, 70, 40, 70, 0x0000FF}};
    struct TCase {
        const char* Name;
        std::vector<TSpeedButton* TF_PictureProp::*> Clicks;
    } Cases[] = {{"in", {&TF_PictureProp::M_ZoomIn}},
                 {"in, in", {&TF_PictureProp::M_ZoomIn, &TF_PictureProp::M_ZoomIn}},
                 {"out, in", {&TF_PictureProp::M_ZoomOut, &TF_PictureProp::M_ZoomIn}},
                 {"in, repaint", {&TF_PictureProp::M_ZoomIn, &TF_PictureProp::M_Repaint}}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDrawingHostPictures Pictures;
        struct TStep {
            double Zoom = 0;
            int Changed = 0, Stale = 0, Misplaced = 0, Inside = 0;
        };
        std::vector<TStep> Steps;
        OnForm<TF_PictureProp>(
            [&](TF_PictureProp* F) {
                // The fit the resize's timer makes once the dialog has its size.
                F->Show();
                Application->ProcessMessages();
                if (F->Timer1->Enabled()) F->Timer1Timer(F->Timer1);
                Application->ProcessMessages();
                TDrawWnd* W = F->Frame.DrawWnd;
                QImage Before = ClientImage(W);
                TStep Fitted;
                Fitted.Zoom = 100.0 / W->Scale();
                Fitted.Misplaced = MisplacedPoints(W, F->Copy(), Before, Lines, Fitted.Inside);
                Steps.push_back(Fitted);
                for (auto Button : C.Clicks) {
                    (F->*Button)->Click();
                    Application->ProcessMessages();
                    const QImage After = ClientImage(W);
                    W->InvalidateRect(TRect(0, 0, W->ClientWidth(), W->ClientHeight()), true);
                    W->Update();
                    const QImage Fresh = ClientImage(W);
                    TStep S;
                    S.Zoom = 100.0 / W->Scale();
                    S.Changed = DifferingPixels(Before, After);
                    S.Stale = DifferingPixels(After, Fresh);
                    S.Misplaced = MisplacedPoints(W, F->Copy(), After, Lines, S.Inside);
                    Steps.push_back(S);
                    Before = Fresh;
                }
                F->Btn_Ok->Click();
            },
            mrOk);
        THostPicture Loaded;
        ASSERT_NE(Pictures.LoadFromFile(File, Loaded), 0u);
        ASSERT_EQ(Steps.size(), C.Clicks.size() + 1);
        // Fitted: the whole drawing inside the window at a few per cent.
        EXPECT_LT(Steps[0].Zoom, 10);
        EXPECT_EQ(Steps[0].Inside, 3 * 20);
        EXPECT_EQ(Steps[0].Misplaced, 0);
        for (size_t I = 1; I < Steps.size(); ++I) {
            const TStep& S = Steps[I];
            SCOPED_TRACE(testing::Message() << "click " << I << ": " << Steps[I - 1].Zoom << " % to " << S.Zoom << " %");
            const bool Repaint = C.Clicks[I - 1] == &TF_PictureProp::M_Repaint;
            if (Repaint) {
                EXPECT_EQ(S.Zoom, Steps[I - 1].Zoom);
                EXPECT_EQ(S.Changed, 0);
            } else {
                EXPECT_NE(S.Zoom, Steps[I - 1].Zoom);
                EXPECT_GT(S.Changed, 50);
            }
            EXPECT_EQ(S.Stale, 0);
            EXPECT_GT(S.Inside, 20);
            EXPECT_EQ(S.Misplaced, 0);
        }
    }
}
