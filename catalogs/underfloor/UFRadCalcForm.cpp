/*
 * Ties the calculation form to the data module: edits are bound to the module's fields, and a
 * change in an input edit runs the module's calculation step. The edit last entered in each zone
 * decides which of output, area and length drives the other two; the choice is held in ModeMain
 * and ModeBorder and mirrored in the edits' colours. SetItem has to supply a construction before
 * Prepare, called on activation, does anything. The module can be null, so the methods that use it
 * test for that first.
 */
#include "UFRadCalcForm.h"

#include "DMCatUFRad.h"

#include "catalogs/common/CatModuleSetup.h"
#include "components/DBControls.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"

BEGIN_CLASS(TF_UFRadCalc, TBar_Form)
    PUBLISHED_FIELD("GB_Data", &TF_UFRadCalc::GB_Data)
    PUBLISHED_FIELD("GB_Results", &TF_UFRadCalc::GB_Results)
    PUBLISHED_FIELD("GB_Print", &TF_UFRadCalc::GB_Print)
    PUBLISHED_FIELD("Btn_Print", &TF_UFRadCalc::Btn_Print)
    PUBLISHED_FIELD("Btn_Close", &TF_UFRadCalc::Btn_Close)
    PUBLISHED_FIELD("Img_MainZone", &TF_UFRadCalc::Img_MainZone)
    PUBLISHED_FIELD("Img_BorderZone", &TF_UFRadCalc::Img_BorderZone)
    PUBLISHED_METHOD("FormCreate", &TF_UFRadCalc::FormCreate)
    PUBLISHED_METHOD("FormActivate", &TF_UFRadCalc::FormActivate)
    PUBLISHED_METHOD("Btn_PrintClick", &TF_UFRadCalc::Btn_PrintClick)
END_CLASS

namespace {
// The edits of output, area and length of each zone, in the order of the mode bytes.
const char* const MainZone[] = {"ED_Qo", "ED_F", "ED_L"};
const char* const BorderZone[] = {"ED_Qob", "ED_Fb", "ED_Lb"};
}  // namespace

void DrawUFRadZonePicture(TCanvas* C, Integer W, Integer H, bool Border) {
    const TColor Screed = TColor(RGB(200, 200, 200)), Insulation = TColor(RGB(255, 240, 150)),
                 Slab = TColor(RGB(150, 150, 150)), PipeRed = clRed, Wall = TColor(RGB(180, 120, 90));
    // The layer boundaries are whole-pixel percentages of the height: at H = 100 the screed spans
    // 28 to 54, the insulation ends at 66 and the slab at 84. The space above and below is left
    // for the heat arrows.
    const Integer Floor = H * 28 / 100, Insul = H * 54 / 100, SlabTop = H * 66 / 100, Ceiling = H * 84 / 100;
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect(0, 0, W, H));
    // The wall the border zone runs along.
    const Integer Left = Border ? W / 12 : 0;
    auto Band = [&](Integer Top, Integer Bottom, TColor Colour) {
        C->Brush()->SetColor(Colour);
        // The extra pixel lets a band's lower outline share the row of the next band's top, so a
        // single line separates them.
        C->Rectangle(Left, Top, W, Bottom + 1);
    };
    Band(Floor, Insul, Screed);
    Band(Insul, SlabTop, Insulation);
    Band(SlabTop, Ceiling, Slab);
    // The slab hatched.
    for (Integer X = Left - (Ceiling - SlabTop); X < W; X += 6) {
        // Clips the diagonals at both sides without changing their slope. With Left = 0 and a slab
        // 18 high, the line for X = -12 starts at x = 0 but 12 pixels below the slab top, and ends
        // at x = 6 on the ceiling.
        C->MoveTo(std::max(X, Left), SlabTop + std::max(Integer(0), Left - X));
        C->LineTo(std::min(X + (Ceiling - SlabTop), W), Ceiling - std::max(Integer(0), X + (Ceiling - SlabTop) - W));
    }
    // Drawn after the bands and the hatching so that the wall covers their left edge.
    if (Border) {
        C->Brush()->SetColor(Wall);
        C->Rectangle(0, 0, Left + 1, H);
    }
    // The pipes in the screed, near its bottom.
    const Integer Pipes = Border ? 5 : 3;
    // The pipes keep to the left three quarters, leaving room for the arrows. At W = 240 the main
    // zone gets 3 pipes 60 apart; the border zone, with Left = 20, gets 5 pipes 32 apart.
    const Integer Width = W * 3 / 4 - Left;
    const Integer Step = Width / Pipes;
    // The radius is limited by both the screed depth and the pipe step, but never falls below 2
    // pixels, so small pictures still show the pipes.
    const Integer R = std::max<Integer>(2, std::min<Integer>((Insul - Floor) / 5, Step / 4));
    const Integer Y = Insul - R - 2;
    C->Brush()->SetColor(PipeRed);
    C->Pen()->SetColor(TColor(RGB(128, 0, 0)));
    for (Integer K = 0; K < Pipes; ++K) {
        const Integer X = Left + Step / 2 + K * Step;
        C->Ellipse(X - R, Y - R, X + R + 1, Y + R + 1);
    }
    // The spacing between the first two pipes.
    C->Pen()->SetColor(clBlack);
    const Integer X1 = Left + Step / 2, X2 = X1 + Step, DimY = Floor + (Y - R - Floor) / 2;
    C->MoveTo(X1, DimY);
    C->LineTo(X2, DimY);
    for (Integer X : {X1, X2}) {
        C->MoveTo(X, DimY - 2);
        C->LineTo(X, DimY + 3);
    }
    C->Font()->SetName(QStringLiteral("Arial"));
    C->Font()->SetHeight(-std::max<Integer>(8, H / 9));
    C->Font()->SetColor(clBlack);
    // A clear brush keeps the labels from painting a box over the layers; the solid style is
    // restored at the end.
    C->Brush()->SetStyle(bsClear);
    const String Spacing = Border ? QStringLiteral("bb") : QStringLiteral("b");
    C->TextOut(X2 + 3, DimY - C->TextHeight(Spacing) / 2, Spacing);
    // The heat up through the floor and down through the ceiling below.
    const Integer AX = W - W / 8;
    auto Arrow = [&](Integer From, Integer To, const String& Text) {
        C->Pen()->SetColor(clBlue);
        C->Pen()->SetWidth(2);
        C->MoveTo(AX, From);
        C->LineTo(AX, To);
        // The barbs lie back along the shaft: below the tip for an upward arrow, above it for a
        // downward one.
        const Integer Dir = To < From ? 1 : -1;
        C->MoveTo(AX - 3, To + 3 * Dir);
        C->LineTo(AX, To);
        C->LineTo(AX + 3, To + 3 * Dir);
        C->Pen()->SetWidth(1);
        C->TextOut(AX - 4 - C->TextWidth(Text), (From + To) / 2 - C->TextHeight(Text) / 2, Text);
    };
    Arrow(Floor - 2, 3, Border ? QStringLiteral("qgb") : QStringLiteral("qg"));
    Arrow(Ceiling + 2, H - 3, Border ? QStringLiteral("qdb") : QStringLiteral("qd"));
    C->Brush()->SetStyle(bsSolid);
}

TF_UFRadCalc::~TF_UFRadCalc() {
    // The listener registered in FormCreate captures this form, so it must be removed before the
    // form is gone.
    if (TDM_CatUFRad* M = DM_CatUFRad()) M->RemoveVisibilityListener(this);
}

// Null when the name is not found or belongs to another kind of component; callers test the
// result.
TQVDBEdit* TF_UFRadCalc::Edit(const char* Name) const {
    return dynamic_cast<TQVDBEdit*>(FindComponent(QString::fromLatin1(Name)));
}

void TF_UFRadCalc::FormCreate(TObject*) {
    TDM_CatUFRad* M = DM_CatUFRad();
    BindFormControls(this, [M](const String& Name) { return M ? M->FindAnyField(Name) : nullptr; });
    for (Integer I = 0; I < ComponentCount(); ++I) {
        auto* E = dynamic_cast<TQVDBEdit*>(Components(I));
        if (!E || !M) continue;
        // Swaps the ED_ prefix for PF_, so ED_Qo maps to PF_Qo. An edit whose field is not in
        // R_CalcData gets no change handler and starts no calculation.
        const String Field = QStringLiteral("PF_") + E->Name().mid(3);
        if (!M->R_CalcData->FindField(Field)) continue;
        E->OnChange = [this](TObject* Sender) { InputChanged(Sender); };
    }
    for (const char* const* Zone : {MainZone, BorderZone})
        for (Integer K = 0; K < 3; ++K)
            if (TQVDBEdit* E = Edit(Zone[K])) E->OnEnter = [this](TObject* Sender) { ZoneEntered(Sender); };
    // The connection length belongs with the border zone's length.
    if (TQVDBEdit* E = Edit("ED_Lcon")) E->OnEnter = [this](TObject* Sender) { ZoneEntered(Sender); };
    ColourZones();
    for (auto [Image, Border] : {std::pair{Img_MainZone, false}, std::pair{Img_BorderZone, true}})
        if (Image) DrawUFRadZonePicture(Image->ImageCanvas(), Image->Width(), Image->Height(), Border);
    if (M) M->AddVisibilityListener(this, [this] { ShowPictures(); });
    ShowPictures();
    // "Zamknij" keeps what was typed (OK); Escape leaves without it (Cancel), as the close box does.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        // Acts only while the form is modal; clearing Key marks the keystroke as handled.
        if (Key != VK_ESCAPE || !Modal()) return;
        SetModalResult(mrCancel);
        Key = 0;
    };
}

void TF_UFRadCalc::ShowPictures() {
    TDM_CatUFRad* M = DM_CatUFRad();
    auto* Border = M ? dynamic_cast<TCustomBooleanField*>(M->FindAnyField(QStringLiteral("PF_BorderZone"))) : nullptr;
    // The picture is also hidden when the module or a boolean PF_BorderZone field cannot be found.
    if (Img_BorderZone) Img_BorderZone->SetVisible(Border && Border->GetAsBoolean());
}

void TF_UFRadCalc::SetItem(TCatUFRadItem* Item) {
    // Setting the same item again does not link it a second time.
    if (Item == FItem) return;
    FItem = Item;
    if (TDM_CatUFRad* M = DM_CatUFRad()) M->LinkItem(Item);
}

// The colours are more than decoration, since InputChanged reads the modes back from them. With
// ModeMain = 1, ED_F gets clWindow and ED_Qo and ED_L get the read-only colour. Call this after
// any change of a mode.
void TF_UFRadCalc::ColourZones() {
    TDM_CatUFRad* M = DM_CatUFRad();
    if (!M) return;
    for (Integer K = 0; K < 3; ++K) {
        if (TQVDBEdit* E = Edit(MainZone[K])) E->SetNormalColor(K == M->ModeMain ? clWindow : UFRadReadOnlyColor);
        if (TQVDBEdit* E = Edit(BorderZone[K])) E->SetNormalColor(K == M->ModeBorder ? clWindow : UFRadReadOnlyColor);
    }
}

void TF_UFRadCalc::ZoneEntered(TObject* Sender) {
    TDM_CatUFRad* M = DM_CatUFRad();
    if (!M) return;
    // The connection length stands in for ED_Lb, so entering it sets ModeBorder to 2. The cast
    // relies on this handler being attached to edits only.
    const String Name = Sender == Edit("ED_Lcon") ? QStringLiteral("ED_Lb") : static_cast<TComponent*>(Sender)->Name();
    for (Integer K = 0; K < 3; ++K) {
        if (Name == QLatin1String(MainZone[K])) M->ModeMain = Byte(K);
        if (Name == QLatin1String(BorderZone[K])) M->ModeBorder = Byte(K);
    }
    ColourZones();
}

void TF_UFRadCalc::InputChanged(TObject*) {
    TDM_CatUFRad* M = DM_CatUFRad();
    // Values written by a running step can change the edits again; this test keeps such changes
    // from starting a nested step.
    if (!M || M->Calculating()) return;
    // The zone's driving value is the edit in the editable colour.
    for (Integer K = 0; K < 3; ++K) {
        if (TQVDBEdit* E = Edit(MainZone[K]); E && E->Color() == clWindow) M->ModeMain = Byte(K);
        if (TQVDBEdit* E = Edit(BorderZone[K]); E && E->Color() == clWindow) M->ModeBorder = Byte(K);
    }
    M->RunCalcStep();
}

void TF_UFRadCalc::Prepare() {
    TDM_CatUFRad* M = DM_CatUFRad();
    // Without a complete construction nothing is computed and the fields keep what they held.
    if (!M || !FItem || !FItem->IsComplete()) return;
    // The room below is typed only between storeys.
    if (TQVDBEdit* Tid = Edit("ED_Tibottom"))
        Tid->Font()->SetColor(FItem->Location == ufLocBetweenStoreys ? clWindowText : clRed);
    // FixDn has to precede the step, and the controls are updated last so that they show its
    // results.
    M->FixDn();
    M->RunCalcStep();
    M->R_CalcRes->UpdateControls();
    M->R_CalcData->UpdateControls();
}

// Recalculates at each activation, so a construction given to SetItem in the meantime is taken up.
void TF_UFRadCalc::FormActivate(TObject*) { Prepare(); }

void TF_UFRadCalc::Btn_PrintClick(TObject*) {
    if (TDM_CatUFRad* M = DM_CatUFRad()) M->PrintResults();
}
