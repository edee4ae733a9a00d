// The server process as shipped (the same modules, the same start-up), with one addition for the tests
// that drive its dialogs without a display: every modal dialog that opens is told in the folder
// ARD_DIALOG_DIR as a file "open-N" (N counts from 1; its class name and caption, a line each), and the
// test closes it by writing "close-N" holding "ok" or "cancel": the dialog's own button of that kind is
// clicked, as the user would ("OK", "Wybierz" or the default button; "Anuluj", "Zamknij" or the cancel
// button). A message box is told as "box-N" (its text) and answered with its default button at once.
#include "app/ServerModules.h"
#include "server/ServerMain.h"

#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include <QFile>
#include <QString>

#include <functional>

namespace {
QString Dir() { return QString::fromLocal8Bit(qgetenv("ARD_DIALOG_DIR")); }
int Count = 0;

void Write(const QString& Name, const QByteArray& Text) {
    QFile F(Dir() + QLatin1Char('/') + Name);
    if (F.open(QIODevice::WriteOnly)) F.write(Text);
}

// The visible, enabled button of the form that closes it the way asked.
TButton* CloseButton(TComponent* Form, bool Ok) {
    TButton* ByCaption = nullptr;
    TButton* ByFlag = nullptr;
    std::function<TButton*(TComponent*)> Walk = [&](TComponent* C) -> TButton* {
        for (int I = 0; I < C->ComponentCount(); ++I) {
            auto* B = dynamic_cast<TButton*>(C->Components(I));
            if (B && B->Visible() && B->Enabled()) {
                const QString Caption = B->Caption().remove(QLatin1Char('&'));
                if (B->ModalResult() == (Ok ? mrOk : mrCancel)) return B;
                if (!ByCaption && (Ok ? Caption == QLatin1String("OK") || Caption == QLatin1String("Wybierz")
                                      : Caption == QLatin1String("Anuluj") || Caption == QLatin1String("Zamknij")))
                    ByCaption = B;
                if (!ByFlag && (Ok ? B->Default() : B->Cancel())) ByFlag = B;
            }
            if (TButton* Found = Walk(C->Components(I))) return Found;
        }
        return nullptr;
    };
    if (TButton* B = Walk(Form)) return B;
    return ByCaption ? ByCaption : ByFlag;
}

void OnModal(const TModalEvent& E) {
    if (E.Phase != TModalPhase::Opened) return;
    const int N = ++Count;
    if (E.Kind != TModalKind::Form || !E.Form) {
        Write(QStringLiteral("box-%1").arg(N), E.Text.toUtf8());
        E.Close(E.Kind == TModalKind::MessageBox ? IDOK : IDCANCEL);
        return;
    }
    auto* Form = static_cast<TCustomForm*>(E.Form);
    Write(QStringLiteral("open-%1").arg(N), (Form->ClassName() + QLatin1Char('\n') + E.Caption).toUtf8());
    // The test's answer is looked for while the dialog's loop runs.
    auto* Poll = new TTimer(Form);
    Poll->SetInterval(20);
    Poll->SetOnTimer([Form, N, Poll](TObject*) {
        QFile F(Dir() + QStringLiteral("/close-%1").arg(N));
        if (!F.open(QIODevice::ReadOnly)) return;
        const bool Ok = F.readAll().trimmed() == "ok";
        F.close();
        F.remove();
        Poll->SetEnabled(false);
        if (TButton* B = CloseButton(Form, Ok)) B->Click();
        else Form->SetModalResult(Ok ? mrOk : mrCancel);
    });
}
}  // namespace

int main(int argc, char** argv) {
    return RunServer(argc, argv, [] {
        InitializeServerModules();
        SetModalHook(OnModal);
    });
}
