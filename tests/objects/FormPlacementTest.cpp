// Form placement in the settings stores: round trips, maximized forms, clamping to constraints and the
// desktop, positions of fixed-size dialogs, and forms stored off every screen.
#include "objects/tools/FormPlacement.h"

#include "objects/tools/Settings.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
class FormPlacement : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();  // one 1024 x 768 monitor, task bar of 28 pixels at the bottom
        SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
        CreateSettingsStores();
    }
    void TearDown() override {
        for (TForm* F : Forms) FreeObject(F);
        Application->ProcessMessages();
        FreeSettingsStores();
        SetRegistryFolder(QString());
        ResetTestServices();
    }
    TForm* NewForm(const QString& Name, TRect Bounds) {
        auto* F = new TForm(nullptr, TCustomForm::TCreateNew{});  // no owner: several may share a name
        F->AfterConstruction();
        F->SetName(Name);
        F->SetBoundsRect(Bounds);
        F->SetPosition(poScreenCenter);
        Forms.push_back(F);
        return F;
    }
    static const QString Section;
    std::vector<TForm*> Forms;
};
const QString FormPlacement::Section = QStringLiteral("ControlSize\\F_Cat");
}  // namespace

TEST_F(FormPlacement, RoundTripThroughTheStore) {
    TForm* A = NewForm(QStringLiteral("F_Cat"), Bounds(120, 80, 420, 310));
    SaveFormPlacement(A, 1);
    EXPECT_EQ(ReadSettingInt(Section, QStringLiteral("Left"), 1, 0), 120);
    EXPECT_EQ(ReadSettingInt(Section, QStringLiteral("Top"), 1, 0), 80);
    EXPECT_EQ(ReadSettingInt(Section, QStringLiteral("Width"), 1, 0), 420);
    EXPECT_EQ(ReadSettingInt(Section, QStringLiteral("Height"), 1, 0), 310);
    EXPECT_FALSE(ReadSettingBool(Section, QStringLiteral("Maximized"), 1, true));
    EXPECT_FALSE(ReadSettingBool(Section, QStringLiteral("Minimized"), 1, true));

    TForm* B = NewForm(QStringLiteral("F_Cat2"), Bounds(0, 0, 200, 150));
    LoadFormPlacementAs(B, QStringLiteral("F_Cat"), true, 1);
    EXPECT_EQ(B->BoundsRect(), Bounds(120, 80, 420, 310));
    EXPECT_EQ(B->Position(), poDesigned);  // placed from the store, not centred again
    EXPECT_EQ(B->WindowState(), wsNormal);
    // Without the size: the position only.
    TForm* C = NewForm(QStringLiteral("F_Cat3"), Bounds(0, 0, 200, 150));
    LoadFormPlacementAs(C, QStringLiteral("F_Cat"), false, 1);
    EXPECT_EQ(C->BoundsRect(), Bounds(120, 80, 200, 150));
    // Another store has nothing of it: the form keeps its design position and size.
    TForm* D = NewForm(QStringLiteral("F_Cat"), Bounds(10, 20, 200, 150));
    LoadFormPlacement(D, 2);
    EXPECT_EQ(D->BoundsRect(), Bounds(10, 20, 200, 150));
    EXPECT_EQ(D->Position(), poScreenCenter);
    LoadFormPlacement(D, 3);  // no store at all
    EXPECT_EQ(D->BoundsRect(), Bounds(10, 20, 200, 150));
}

TEST_F(FormPlacement, MaximizedFormsComeBackMaximizedWithoutTheirStoredSize) {
    TForm* A = NewForm(QStringLiteral("F_Cat"), Bounds(50, 60, 300, 200));
    A->SetWindowState(wsMaximized);
    SaveFormPlacement(A, 1);
    EXPECT_TRUE(ReadSettingBool(Section, QStringLiteral("Maximized"), 1, false));
    WriteSettingInt(777, Section, QStringLiteral("Width"), 1);
    TForm* B = NewForm(QStringLiteral("F_Cat"), Bounds(0, 0, 250, 180));
    LoadFormPlacement(B, 1);
    EXPECT_EQ(B->WindowState(), wsMaximized);
    EXPECT_EQ(B->Position(), poDesigned);
    EXPECT_NE(B->Width(), 777);
    B->SetWindowState(wsNormal);
    EXPECT_NE(B->Width(), 777);
}

TEST_F(FormPlacement, SizesAreLimitedByConstraintsAndTheDesktop) {
    struct TCase {
        TRect Stored;
        Integer MinW, MaxW, MinH, MaxH;
        TRect Expected;
    };
    const TCase Cases[] = {
        // Constraints first, then the desktop (1024 x 768).
        {Bounds(10, 10, 100, 50), 300, 0, 200, 0, Bounds(10, 10, 300, 200)},
        {Bounds(10, 10, 900, 700), 0, 500, 0, 400, Bounds(10, 10, 500, 400)},
        {Bounds(0, 0, 5000, 4000), 0, 0, 0, 0, Bounds(0, 0, 1024, 768)},
        // A left or top edge beyond the desktop is pulled back by the form's size.
        {Bounds(1500, 900, 400, 300), 0, 0, 0, 0, Bounds(624, 468, 400, 300)},
        // Partly off the screen but still on it: left as stored.
        {Bounds(-100, 700, 400, 300), 0, 0, 0, 0, Bounds(-100, 700, 400, 300)},
        // A stored size that is no size (negative or zero either way): the design size, 320 x 240.
        {Bounds(10, 10, -500, 300), 0, 0, 0, 0, Bounds(10, 10, 320, 240)},
        {Bounds(10, 10, 400, 0), 0, 0, 0, 0, Bounds(10, 10, 320, 240)},
        {Bounds(10, 10, 1, 1), 0, 0, 0, 0, Bounds(10, 10, 1, 1)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Stored.Left);
        WriteSettingInt(C.Stored.Left, Section, QStringLiteral("Left"), 1);
        WriteSettingInt(C.Stored.Top, Section, QStringLiteral("Top"), 1);
        WriteSettingInt(C.Stored.Width(), Section, QStringLiteral("Width"), 1);
        WriteSettingInt(C.Stored.Height(), Section, QStringLiteral("Height"), 1);
        TForm* F = NewForm(QStringLiteral("F_Cat"), Bounds(0, 0, 320, 240));
        F->Constraints()->SetMinWidth(C.MinW);
        F->Constraints()->SetMaxWidth(C.MaxW);
        F->Constraints()->SetMinHeight(C.MinH);
        F->Constraints()->SetMaxHeight(C.MaxH);
        LoadFormPlacement(F, 1);
        EXPECT_EQ(F->BoundsRect(), C.Expected);
    }
}

TEST_F(FormPlacement, PlacementOffEveryScreenOpensInsideTheWorkArea) {
    // Saved on a second monitor left of the primary one, which is gone now.
    SetScreenGeometry({{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 994)},
                       {QRect(-1600, 0, 1600, 1200), QRect(-1600, 0, 1600, 1170)}});
    TForm* A = NewForm(QStringLiteral("F_Cat"), Bounds(-1500, 100, 600, 400));
    SaveFormPlacement(A, 1);
    SaveFormPosition(A, 2);
    ResetScreenGeometry();
    TForm* B = NewForm(QStringLiteral("F_Cat"), Bounds(0, 0, 320, 240));
    LoadFormPlacement(B, 1);
    EXPECT_EQ(B->BoundsRect(), Bounds(0, 100, 600, 400));  // the work area of the one monitor left
    TForm* C = NewForm(QStringLiteral("F_Cat"), Bounds(50, 50, 320, 240));
    LoadFormPosition(C, 2);
    EXPECT_EQ(C->BoundsRect(), Bounds(0, 100, 320, 240));
    EXPECT_EQ(C->Position(), poDesigned);
    // Far below and right: kept inside the work area (above the task bar), shrunk when larger.
    WriteSettingInt(-3000, Section, QStringLiteral("Left"), 1);
    WriteSettingInt(5000, Section, QStringLiteral("Top"), 1);
    WriteSettingInt(1200, Section, QStringLiteral("Height"), 1);
    TForm* D = NewForm(QStringLiteral("F_Cat"), Bounds(0, 0, 320, 240));
    LoadFormPlacement(D, 1);
    EXPECT_EQ(D->BoundsRect(), Bounds(0, 0, 600, 740));
}

TEST_F(FormPlacement, PositionsOfFixedSizeDialogs) {
    TForm* A = NewForm(QStringLiteral("F_Find"), Bounds(200, 150, 300, 120));
    SaveFormPosition(A, 2);
    const QString S = QStringLiteral("ControlSize\\F_Find");
    EXPECT_EQ(ReadSettingInt(S, QStringLiteral("Left"), 2, 0), 200);
    EXPECT_EQ(ReadSettingInt(S, QStringLiteral("Width"), 2, -1), -1);  // the size is not written
    TForm* B = NewForm(QStringLiteral("F_Find"), Bounds(0, 0, 310, 130));
    LoadFormPosition(B, 2);
    EXPECT_EQ(B->BoundsRect(), Bounds(200, 150, 310, 130));
    EXPECT_EQ(B->Position(), poDesigned);
    // The same position as now: nothing changes, not even the Position property.
    TForm* C = NewForm(QStringLiteral("F_Find"), Bounds(200, 150, 310, 130));
    LoadFormPosition(C, 2);
    EXPECT_EQ(C->Position(), poScreenCenter);
    // Beyond the desktop: pulled back by the form's size.
    WriteSettingInt(2000, S, QStringLiteral("Left"), 2);
    LoadFormPosition(C, 2);
    EXPECT_EQ(C->Left(), 1024 - 310);
    // Saving to a store that does not exist is silent.
    EXPECT_NO_THROW(SaveFormPlacement(C, 3));
    EXPECT_NO_THROW(SaveFormPosition(C, 9));
}
