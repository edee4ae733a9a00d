// Start-up of the forms layer, and the real windows behind the message-box and file-dialog services.
#include "platform/forms/Forms.h"

#include "platform/core/Modules.h"
#include "platform/forms/QtDialogs.h"
#include "platform/system/FileDialogService.h"
#include "platform/system/MessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QTimer>

namespace {
// The captions are in Polish. An ampersand marks the letter that DrawText underlines on the
// button. An id not listed gets an empty caption, but its button still works and returns that id.
QString ButtonCaption(int Id) {
    switch (Id) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Anuluj");
    case IDABORT: return QStringLiteral("&Przerwij");
    case IDRETRY: return QStringLiteral("P&onów");
    case IDIGNORE: return QStringLiteral("&Ignoruj");
    case IDYES: return QStringLiteral("&Tak");
    case IDNO: return QStringLiteral("&Nie");
    case IDTRYAGAIN: return QStringLiteral("Spróbuj &ponownie");
    case IDCONTINUE: return QStringLiteral("&Kontynuuj");
    default: return QString();
    }
}

// A push button of the message box: painted in the classic look, pressed by a click, Space or Enter.
class TBoxButton : public TCustomControl {
public:
    // AResult is the button's id (IDOK, IDYES and so on). IDOK to IDNO have the same numbers, 1 to
    // 7, as mrOk to mrNo, so the id serves as the modal result with no mapping.
    TBoxButton(TComponent* AOwner, int AResult) : TCustomControl(AOwner), Result(AResult) {
        FTabStop = true;
        FColor = clBtnFace;
    }
    int Result;
    bool Default = false;

protected:
    void Paint() override {
        // The caption in the box's font, as the box's text.
        Canvas()->Font()->Assign(Font());
        HDC Dc = Canvas()->Handle();
        TRect R = ClientRect();
        // The frame marks the focused or default button. The rectangle then shrinks by one pixel
        // on each side so that the button face does not cover the frame.
        if (Focused() || Default) {
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&R, -1, -1);
        }
        DrawFrameControl(Dc, &R, DFC_BUTTON, DFCS_BUTTONPUSH);
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, GetSysColor(COLOR_BTNTEXT));
        // The text is centred in the full client area again, not the shrunken one, so the caption
        // stays in place when the frame comes and goes.
        TRect T = ClientRect();
        DrawText(Dc, Caption(), &T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (Focused()) {
            InflateRect(&T, -4, -4);
            ::DrawFocusRect(Dc, &T);
        }
    }
    void Click() override {
        // Only stores the result on the form. The form's own modal loop ends on it, and
        // RunMessageBox gets it back from ShowModal.
        if (auto* F = GetParentForm(this)) F->SetModalResult(Result);
    }
    void KeyDown(Word& Key, TShiftState Shift) override {
        // The base class goes first. Key is a reference, so a key it sets to 0 no longer presses
        // the button.
        TCustomControl::KeyDown(Key, Shift);
        if (Key == VK_SPACE || Key == VK_RETURN) Click();
    }
};

// The window of one message box. The constructor does the whole layout from the request: it
// measures the text, sizes the form around text, sign and buttons, and keeps the text rectangle
// for Paint. It is built with TCreateNew because it has no form resource.
class TMessageForm : public TForm {
public:
    TMessageForm(const TMessageBoxRequest& Box) : TForm(Application, TCreateNew{}), FBox(Box) {
        SetBorderStyle(bsDialog);
        SetKeyPreview(true);
        SetPosition(poScreenCenter);
        SetCaption(Box.Caption);
        // The font must be set before the measuring below, which uses its handle; Paint selects
        // the same font.
        Font()->SetName(QStringLiteral("Tahoma"));
        Font()->SetSize(8);
        const std::vector<int> Buttons = Box.Buttons();
        // Measure the text with the form's font.
        HDC Dc = GetDC(nullptr);
        HFONT Old = SelectFont(Dc, Font()->Handle());
        // Text wraps at 360 pixels. DT_CALCRECT draws nothing: it sets the rectangle to the size
        // the text needs. DT_NOPREFIX keeps an ampersand in the message as a plain character, and
        // Paint must use the same wrapping flags.
        FText = TRect(0, 0, 360, 0);
        DrawText(Dc, Box.Text, &FText, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectFont(Dc, Old);
        ReleaseDC(nullptr, Dc);
        // A sign takes 32 pixels plus a gap of 12, so the text starts at 12 + 44 = 56 with a sign
        // and at 12 without one.
        const int Icon = Box.Icon() ? 32 + 12 : 0;
        OffsetRect(&FText, 12 + Icon, 14);
        // Three buttons take 3 * 75 + 2 * 6 = 237 pixels. With a sign and text 200 wide, the text
        // ends at 256, so W is the larger of 268 and 261, and the first button starts at (268 -
        // 237) / 2 = 15.
        const int ButtonsWidth = int(Buttons.size()) * 75 + (int(Buttons.size()) - 1) * 6;
        const int W = std::max(FText.Right + 12, ButtonsWidth + 24);
        const int H = std::max(FText.Bottom, 14 + (Icon ? 32 : 0)) + 14 + 23 + 12;
        SetClientSize(W, H);
        int X = (W - ButtonsWidth) / 2;
        for (int Id : Buttons) {
            auto* B = new TBoxButton(this, Id);
            B->SetBounds(X, H - 12 - 23, 75, 23);
            B->SetCaption(ButtonCaption(Id));
            B->SetParent(this);
            B->Default = Id == Box.DefaultButton();
            if (B->Default) FActiveControl = B;
            // One button width and one gap: 75 + 6.
            X += 81;
        }
        // Escape answers IDCANCEL if the box has that button, or the id of a lone button, so it
        // closes a plain OK box. With Yes and No alone it picks nothing and the box stays open.
        // The key is swallowed in each case.
        OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
            if (Key != VK_ESCAPE) return;
            const std::vector<int> B = FBox.Buttons();
            if (std::find(B.begin(), B.end(), IDCANCEL) != B.end()) SetModalResult(IDCANCEL);
            else if (B.size() == 1) SetModalResult(B.front());
            Key = 0;
        };
    }

protected:
    void Paint() override {
        HDC Dc = Canvas()->Handle();
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, GetSysColor(COLOR_WINDOWTEXT));
        // A copy, because DrawText may write to the rectangle it is given and FText must serve the
        // next paint too.
        TRect T = FText;
        // The font the text was measured in: the window's own would wrap it otherwise and cut its end.
        HFONT OldFont = SelectFont(Dc, Font()->Handle());
        DrawText(Dc, FBox.Text, &T, DT_WORDBREAK | DT_NOPREFIX);
        SelectFont(Dc, OldFont);
        if (!FBox.Icon()) return;
        // A plain sign for the kind of box.
        const COLORREF Back = FBox.Icon() == MB_ICONHAND ? RGB(192, 0, 0)
                              : FBox.Icon() == MB_ICONEXCLAMATION ? RGB(255, 204, 0)
                                                                  : RGB(0, 64, 192);
        HBRUSH B = CreateSolidBrush(Back);
        HBRUSH OldB = SelectBrush(Dc, B);
        Ellipse(Dc, 12, 14, 44, 46);
        // The old brush goes back first: a brush still selected in a device context must not be
        // deleted.
        SelectBrush(Dc, OldB);
        DeleteObject(B);
        const QString Sign = FBox.Icon() == MB_ICONHAND ? QStringLiteral("X")
                             : FBox.Icon() == MB_ICONQUESTION ? QStringLiteral("?")
                             : FBox.Icon() == MB_ICONEXCLAMATION ? QStringLiteral("!")
                                                                 : QStringLiteral("i");
        // Black on the yellow sign, white on the red and blue ones. A question has no colour of
        // its own and shares the blue of the information sign.
        SetTextColor(Dc, FBox.Icon() == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
        TRect S(12, 14, 44, 46);
        DrawText(Dc, Sign, &S, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

private:
    TMessageBoxRequest FBox;
    TRect FText;
};

// Shows the box modally and returns the id of the chosen button. While it runs, an installed modal
// hook is replaced by a wrapper that rewrites this box's events.
int RunMessageBox(const TMessageBoxRequest& Box) {
    auto* F = new TMessageForm(Box);
    // The form is made with plain new instead of Create, so this step has to be called by hand.
    F->AfterConstruction();
    int Result;
    TModalHook Saved = GetModalHook();
    // The hook hears the box as a box, with its text.
    if (Saved)
        SetModalHook([&](const TModalEvent& E) {
            TModalEvent B = E;
            // Other forms may open while the box is up; their events pass through unchanged.
            if (E.Form == F) {
                B.Kind = TModalKind::MessageBox;
                B.Form = nullptr;
                B.Text = Box.Text;
            }
            Saved(B);
        });
    try {
        Result = F->ShowModal();
    } catch (...) {
        // The wrapper refers to locals of this function, so the saved hook must be back before the
        // function is left, by an exception as well as by a normal return.
        SetModalHook(Saved);
        FreeObject(F);
        throw;
    }
    SetModalHook(Saved);
    FreeObject(F);
    // A loop that ended without a result counts as the default button, so the caller gets a button
    // id and not 0.
    if (Result == mrNone) Result = Box.DefaultButton();
    return Result;
}

// Turns a common-dialog request into a Qt dialog and its outcome back into an answer. When the
// user cancels, the answer is returned as it was created.
TFileDialogAnswer RunFileDialogWindow(const TFileDialogRequest& R) {
    TFileDialogAnswer A;
    // Translated as the dialog is made: its texts are set then.
    LoadQtTranslation();
    QFileDialog D;
    // Ours, not the desktop's: its widgets are made now.
    D.setOption(QFileDialog::DontUseNativeDialog);
    PrepareFileDialog(D);
    D.setWindowTitle(R.Title);
    D.setAcceptMode(R.Kind == TFileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save may name a file that does not exist yet; an open may not. The multi-select option
    // matters only for an open.
    D.setFileMode(R.Kind == TFileDialogKind::Save ? QFileDialog::AnyFile
                  : (R.Options & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
    // As the common dialog: a save asks before replacing a file only when asked to.
    D.setOption(QFileDialog::DontConfirmOverwrite, !(R.Options & OFN_OVERWRITEPROMPT));
    if (!R.InitialDir.isEmpty()) D.setDirectory(R.InitialDir);
    QStringList Filters;
    const QStringList Parts = R.Filter.split(QLatin1Char('|'));
    // The filter is a list of description and pattern pairs: "Images|*.bmp;*.jpg" becomes "Images
    // (*.bmp *.jpg)", the form Qt expects. A last part without a partner is dropped, and an empty
    // filter yields no entries.
    for (int I = 0; I + 1 < Parts.size(); I += 2)
        Filters << QStringLiteral("%1 (%2)").arg(Parts[I], QString(Parts[I + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    if (!Filters.isEmpty()) {
        D.setNameFilters(Filters);
        // FilterIndex counts from 1. A value outside the list leaves the dialog's own choice.
        if (R.FilterIndex >= 1 && R.FilterIndex <= Filters.size()) D.selectNameFilter(Filters[R.FilterIndex - 1]);
    }
    if (!R.DefaultExt.isEmpty()) D.setDefaultSuffix(R.DefaultExt);
    // A name with an asterisk is a pattern, not a file to preselect.
    if (!R.FileName.isEmpty() && !R.FileName.contains(QLatin1Char('*'))) D.selectFile(R.FileName);
    if (GetModalHook()) {
        // exec blocks, so the hook is called from a zero timer that fires inside the dialog's own
        // event loop. With D as its context, the call is dropped if the dialog is gone first.
        QTimer::singleShot(0, &D, [&D, &R] {
            TModalEvent E;
            E.Kind = TModalKind::Form;
            E.Caption = R.Title;
            // ModalLevel counts the application's modal forms, not this Qt dialog, hence one more:
            // over a single modal form the level is 2.
            E.Level = Application ? Application->ModalLevel() + 1 : 1;
            E.Close = [&D](int Result) {
                QDialog& Dlg = D;  // accept is public on QDialog
                if (Result == IDOK) Dlg.accept();
                else Dlg.reject();
            };
            NotifyModal(E);
        });
    }
    if (D.exec() != QDialog::Accepted) return A;
    A.Accepted = true;
    A.Files = D.selectedFiles();
    A.FileName = A.Files.value(0);
    // The list shows the descriptions alone, and the dialog names the chosen filter by what it shows.
    const auto* Types = D.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // The combo box counts from 0 and the answer from 1. Without the combo box, a selection or
    // filters the result is 0, and the next line falls back to the requested index.
    A.FilterIndex = Types && !Filters.isEmpty() ? Types->currentIndex() + 1 : 0;
    if (A.FilterIndex <= 0) A.FilterIndex = R.FilterIndex;
    return A;
}
}  // namespace

void InitializePlatformForms() {
    StartModule(
        "platform.forms",
        [] {
            // The window layer and graphics start first, as Application, Screen and the handlers
            // below build on them.
            InitializePlatformWindows();
            InitializeGraphics();
            RegisterClass(TForm::StaticClass());
            RegisterClass(TTimer::StaticClass());
            RegisterIntegerConsts(
                QStringLiteral("TCursor"),
                [](const String& Ident, Int64& Value) {
                    static const std::pair<const char*, TCursor> Names[] = {
                        {"crDefault", crDefault}, {"crNone", crNone}, {"crArrow", crArrow}, {"crCross", crCross},
                        {"crIBeam", crIBeam}, {"crSizeNESW", crSizeNESW}, {"crSizeNS", crSizeNS},
                        {"crSizeNWSE", crSizeNWSE}, {"crSizeWE", crSizeWE}, {"crUpArrow", crUpArrow},
                        {"crHourGlass", crHourGlass}, {"crDrag", crDrag}, {"crNoDrop", crNoDrop},
                        {"crHSplit", crHSplit}, {"crVSplit", crVSplit}, {"crMultiDrag", crMultiDrag},
                        {"crSQLWait", crSQLWait}, {"crNo", crNo}, {"crAppStart", crAppStart}, {"crHelp", crHelp},
                        {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll}, {"crSize", crSize}};
                    // Names match in any letter case. An unknown one returns false and leaves
                    // Value alone.
                    for (auto& [N, V] : Names)
                        if (Ident.compare(QLatin1String(N), Qt::CaseInsensitive) == 0) return Value = V, true;
                    return false;
                },
                [](Int64 Value, String& Ident) {
                    // Indexed by the negated cursor value: -3 gives Names[3], "crCross". The null
                    // entry keeps the later names in position, as no name stands for -5.
                    static const char* Names[] = {"crDefault", "crNone", "crArrow", "crCross", "crIBeam", nullptr,
                                                  "crSizeNESW", "crSizeNS", "crSizeNWSE", "crSizeWE", "crUpArrow",
                                                  "crHourGlass", "crDrag", "crNoDrop", "crHSplit", "crVSplit",
                                                  "crMultiDrag", "crSQLWait", "crNo", "crAppStart", "crHelp",
                                                  "crHandPoint", "crSizeAll"};
                    // The range is tested before the table is read, so a cursor outside 0 to -22
                    // reports no name.
                    if (Value > 0 || Value < -22 || !Names[-Value]) return false;
                    Ident = QString::fromLatin1(Names[-Value]);
                    return true;
                });
            Application = new TApplication(nullptr);
            Screen = new TScreen(nullptr);
            Mouse = new TMouse;
            // Set after Application exists, because a message box takes it as its owner. The stop
            // function removes both handlers before it frees Application.
            SetMessageBoxHandler(RunMessageBox);
            SetFileDialogHandler(RunFileDialogWindow);
        },
        [] {
            SetMessageBoxHandler(nullptr);
            SetFileDialogHandler(nullptr);
            // Forms still open go with the application, before the window layer closes.
            if (Screen)
                while (Screen->FormCount() > 0) FreeObject(Screen->Forms(Screen->FormCount() - 1));
            // The loop above relies on a freed form leaving Screen's list. It asks for the count
            // again on each turn, so a form that takes others with it leaves no stale index.
            FreeAndNil(Application);
            FreeAndNil(Screen);
            delete Mouse;
            Mouse = nullptr;
        });
}
