/*
 * Builds and runs one modal dialog that serves two purposes: ticking the columns a table shows, or
 * picking the single column it is sorted by. RunSortFormatDialog creates the form from a request,
 * shows it and copies the result back only after OK. The constructor makes both the check box
 * group and the radio group and shows the one the mode calls for. CloseQuery moves the controls'
 * state into Value and FirstLineOnly, so these two hold the user's choice only once the form has
 * closed with OK. Arrange measures the titles and sizes the window around them.
 */
#include "tables/FSortFormat.h"

#include "objects/tools/Messages.h"

#include <cmath>

IMPLEMENT_CLASS(TF_SortFormat, TForm)

namespace {
// The hint behind the '|' is cut off, so that a long hint does not widen the columns measured in
// Arrange.
String CaptionPart(const String& Title) {
    String C, H;
    SplitGroupRow(Title, C, H);
    return C;
}
}  // namespace

TF_SortFormat::TF_SortFormat(TComponent* AOwner, Integer AMode, bool AFirstLineOnly, Int64 AValue,
                             const QStringList& Titles)
    : TForm(AOwner, TCreateNew{}), Value(AValue), FirstLineOnly(AFirstLineOnly), Mode(AMode) {
    AfterConstruction();
    SetName(QStringLiteral("F_SortFormat"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    P_Bottom = new TPanel(this);
    P_Bottom->SetName(QStringLiteral("P_Bottom"));
    P_Bottom->SetParent(this);
    P_Bottom->SetCaption(String());
    P_Bottom->SetBevelOuter(bvNone);
    P_Bottom->SetAlign(alBottom);
    P_Bottom->SetHeight(36);
    P_Buttons = new TPanel(this);
    P_Buttons->SetName(QStringLiteral("P_Buttons"));
    P_Buttons->SetParent(P_Bottom);
    P_Buttons->SetCaption(String());
    P_Buttons->SetBevelOuter(bvNone);
    P_Buttons->SetBounds(0, 4, 250, 28);
    const struct {
        const char* Name;
        const char* Caption;
        TModalResult Result;
    } Buttons[] = {{"B_OK", "OK", mrOk}, {"B_Cancel", "Anuluj", mrCancel}, {"B_Help", "Pomo&c", mrNone}};
    // Each button is 80 wide with a gap of 5, so they start at 0, 85 and 170 and the last one ends
    // at 250, the width of P_Buttons.
    Integer X = 0;
    for (const auto& B : Buttons) {
        auto* Btn = new TButton(this);
        Btn->SetName(QString::fromLatin1(B.Name));
        Btn->SetParent(P_Buttons);
        Btn->SetCaption(QString::fromUtf8(B.Caption));
        Btn->SetModalResult(B.Result);
        Btn->SetBounds(X, 0, 80, 25);
        if (B.Result == mrOk) Btn->SetDefault(true);
        if (B.Result == mrCancel) Btn->SetCancel(true);
        X += 85;
    }
    GB_FirstLineOnly = new TGroupBox(this);
    GB_FirstLineOnly->SetName(QStringLiteral("GB_FirstLineOnly"));
    GB_FirstLineOnly->SetParent(this);
    GB_FirstLineOnly->SetVisible(false);
    CB_FirstLineOnly = new TCheckBox(this);
    CB_FirstLineOnly->SetName(QStringLiteral("CB_FirstLineOnly"));
    CB_FirstLineOnly->SetParent(GB_FirstLineOnly);
    CB_FirstLineOnly->SetBounds(8, 18, 200, 18);
    CB_FirstLineOnly->OnClick = [this](TObject*) { FirstLineClicked(); };
    CheckBoxGroup = new TQVCheckBoxGroup(this);
    CheckBoxGroup->SetName(QStringLiteral("CheckBoxGroup"));
    CheckBoxGroup->SetParent(this);
    CheckBoxGroup->SetCaption(QStringLiteral("Umieść w tabeli następujące kolumny"));
    CheckBoxGroup->SetVisible(false);
    RadioGroup = new TQVRadioGroup(this);
    RadioGroup->SetName(QStringLiteral("RadioGroup"));
    RadioGroup->SetParent(this);
    RadioGroup->SetCaption(QStringLiteral("Klucz sortowania"));
    RadioGroup->SetVisible(false);

    if (Mode == 0) {
        SetHelpContext(62110);
        for (const String& T : Titles) {
            // The length test protects T[1]; a lone "%" is an ordinary column. Special titles take
            // no index: for "%GA", "%xB", "Name", "Price" the list FColumns is "Name", "Price" and
            // FSpecials is 2.
            if (T.length() >= 2 && T[0] == QLatin1Char('%')) {
                ++FSpecials;
                String C, H;
                SplitGroupRow(T.mid(2), C, H);
                if (T[1] == QLatin1Char('G')) {
                    GB_FirstLineOnly->SetCaption(C);
                    GB_FirstLineOnly->SetHint(H);
                } else {
                    CB_FirstLineOnly->SetCaption(C);
                    CB_FirstLineOnly->SetHint(H);
                }
                GB_FirstLineOnly->SetVisible(true);
                continue;
            }
            FColumns << T;
        }
        CheckBoxGroup->Items()->AddStrings(FColumns);
        CheckBoxGroup->SetChecked(uint64_t(Value));
        CheckBoxGroup->SetVisible(true);
        CB_FirstLineOnly->SetCheckedValue(FirstLineOnly);
        // Called directly so that the column boxes start out enabled or disabled to match the
        // check box, without relying on a click event.
        FirstLineClicked();
        // The mask has 63 usable bits: column 63 is never shown and the ones after it always are, so
        // their boxes show that and cannot be changed.
        for (int I = 63; I < CheckBoxGroup->BoxCount(); ++I) {
            CheckBoxGroup->Boxes(I)->SetCheckedValue(I > 63);
            CheckBoxGroup->Boxes(I)->SetEnabled(false);
        }
    } else {
        SetHelpContext(62100);
        FColumns = Titles;
        RadioGroup->Items()->AddStrings(FColumns);
        RadioGroup->SetItemIndex(Integer(Value));
        RadioGroup->SetVisible(true);
    }
    OnCloseQuery = [this](TObject*, bool& CanClose) { CloseQuery(CanClose); };
    OnShow = [this](TObject*) { Arrange(); };
    // The form gets a complete layout here already; OnShow repeats it just before the user sees
    // it.
    Arrange();
}

void TF_SortFormat::FirstLineClicked() {
    // With first-line-only ticked the choice of columns has no effect, so the whole group is
    // disabled. A hidden group box counts as not ticked.
    CheckBoxGroup->SetEnabled(!(GB_FirstLineOnly->Visible() && CB_FirstLineOnly->Checked()));
}

void TF_SortFormat::CloseQuery(bool& CanClose) {
    // Any result but OK closes the form and leaves Value and FirstLineOnly as they were passed in.
    if (ModalResult() != mrOk) return;
    if (Mode == 1) {
        Value = RadioGroup->ItemIndex();
        return;
    }
    const uint64_t Set = CheckBoxGroup->GetChecked() & uint64_t(AllColumnsMask);
    const bool FirstOnly = GB_FirstLineOnly->Visible() && CB_FirstLineOnly->Checked();
    // An empty selection is refused and the form stays open, unless first-line-only is ticked,
    // which needs no columns.
    if (Set == 0 && !FirstOnly) {
        ShowError(20094);
        CanClose = false;
        return;
    }
    // With first-line-only and no column ticked, the earlier mask is kept, so Value does not
    // become an empty mask.
    if (Set != 0) Value = Int64(Set);
    if (GB_FirstLineOnly->Visible()) FirstLineOnly = CB_FirstLineOnly->Checked();
}

void TF_SortFormat::Arrange() {
    // The window handle has to exist before the canvas can measure text.
    HandleNeeded();
    TCanvas* C = Canvas();
    const Integer H = std::max(1, C->TextHeight(QStringLiteral("Wj")));
    const Integer N = Integer(FColumns.size());
    const Integer Screen = GetSystemMetrics(SM_CYSCREEN);
    double F = 1.5;
    // F is the row height as a multiple of the text height. The second pass runs only when the
    // first result is too tall, and it is the last one.
    for (int Pass = 0; Pass < 2; ++Pass) {
        Integer Ws = 0, Wi = 0;
        if (GB_FirstLineOnly->Visible())
            Ws = std::max(C->TextWidth(GB_FirstLineOnly->Caption()), C->TextWidth(CB_FirstLineOnly->Caption())) + 32;
        for (const String& T : FColumns) Wi = std::max(Wi, C->TextWidth(CaptionPart(T)) + 32);
        Integer Columns = 1;
        Integer Height = Integer(std::lround(H * F + F * N * H)) + P_Bottom->Height();
        Integer W = Wi * Columns + 16;
        // A window more than F times as high as wide is split into two columns. With H 16, 10
        // titles, a 36 high bottom panel and Wi 152, Height is 24 + 240 + 36 = 300 and W is 168;
        // 300 / 168 is about 1.79, so two columns are used.
        if (W > 0 && double(Height) / W > F) {
            Columns = 2;
            // Half the titles, rounded up: 10 give 5.49999999 and so 5 rows, 11 give 5.99999999
            // and so 6.
            const Integer RowsN = Integer(std::lround(N / 2.0 + 0.49999999));
            Height = Integer(std::lround(RowsN * F * H + F * H)) + P_Bottom->Height() + H;
            W = W * 2 + 16;
        }
        // Where the bottom panel spans the client area, this minimum comes to the button panel's
        // width plus its top, 250 + 4.
        Integer Width = std::max(W, ClientWidth() + P_Buttons->Width() + P_Buttons->Top() - P_Bottom->Width());
        Width = std::max(Width, Ws + 24);
        CheckBoxGroup->SetColumns(Columns);
        RadioGroup->SetColumns(Columns);
        // The title bar and 8 pixels are counted in so that the test at the end of the pass
        // compares the window, not just its client area, with the screen. SetClientHeight takes
        // them off again.
        Height += GetSystemMetrics(SM_CYCAPTION) + 8;
        Integer Top = 4;
        if (GB_FirstLineOnly->Visible()) {
            GB_FirstLineOnly->SetBounds(4, 4, Width - 8, 44);
            CB_FirstLineOnly->SetWidth(Width - 8 - 16);
            Top = GB_FirstLineOnly->Top() + GB_FirstLineOnly->Height() + 8;
            Height += GB_FirstLineOnly->Height() + 8;
        }
        SetClientWidth(Width);
        SetClientHeight(Height - GetSystemMetrics(SM_CYCAPTION) - 8);
        P_Buttons->SetLeft(std::max(0, (P_Bottom->Width() - P_Buttons->Width()) / 2));
        // P_Bottom is aligned to the bottom, so its Top is only right after the client height has
        // been set above.
        const Integer GroupHeight = std::max(20, P_Bottom->Top() - 3 - Top);
        // Both groups get the same place, since only one of them is visible.
        CheckBoxGroup->SetBounds(4, Top, ClientWidth() - 8, GroupHeight);
        RadioGroup->SetBounds(4, Top, ClientWidth() - 8, GroupHeight);
        // Above 80% of the screen height F shrinks in proportion: Height 1200 on a screen of 1000
        // gives 1000 * 1.2 / 1200 = 1.0.
        if (Pass == 0 && Height > 0.8 * Screen) F = Screen * (F * 0.8) / Height;
        else break;
    }
    FArranged = true;
}

// Returns True only for OK; otherwise the request is left unchanged. The form is freed on every
// path, also when ShowModal throws.
bool RunSortFormatDialog(TCustomTabData* Data, TTabFormatRequest& R) {
    (void)Data;
    auto* F = new TF_SortFormat(Application, R.SortMode ? 1 : 0, R.FirstLineOnly,
                                R.SortMode ? Int64(R.CompareKey) : R.ColMask, R.Titles);
    F->SetCaption(R.Caption);
    bool Ok = false;
    try {
        Ok = F->ShowModal() == mrOk;
    } catch (...) {
        FreeObject(F);
        throw;
    }
    if (Ok) {
        if (R.SortMode) {
            // The narrowing loses nothing: in sort mode Value is either the Integer key passed in
            // or the radio group's item index.
            R.CompareKey = Integer(F->Value);
        } else {
            R.ColMask = F->Value;
            R.FirstLineOnly = F->FirstLineOnly;
        }
    }
    FreeObject(F);
    return Ok;
}
