// Cells of a table copied to the clipboard and pasted into a table of a second program as text.
// Started without arguments (the writer), it shows a table, selects two rows of two cells and copies
// them (the table's copy command), prints "WRITER TEXT <text>" with what the clipboard holds, then starts
// itself with "read" (the reader), which pastes the clipboard into its own empty table at row 1, column 1
// and prints "READER TEXT <text>" and "READER ROW<i> <cells>" for its rows (tabs, CR and LF written as
// \t, \r and \n; cells joined by '|'). The writer then prints READY and waits for a line on its input.
#include "platform/controls/PlatformControls.h"
#include "platform/forms/Forms.h"
#include "platform/system/Clipboard.h"
#include "platform/windows/Display.h"
#include "tables/TabView.h"
#include "tables/TablesInit.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void Say(const char* Who, const QString& What) {
    std::printf("%s %s\n", Who, What.toUtf8().constData());
    std::fflush(stdout);
}

void Wait(int Ms) {
    QEventLoop L;
    QTimer::singleShot(Ms, &L, &QEventLoop::quit);
    L.exec();
}

QString Escaped(QString S) {
    return S.replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

constexpr int Widths[] = {12, 12, 4};

// A form with a table of three columns whose owner stores what is typed or pasted into its rows.
struct TTable {
    TForm* Form;
    TTabData* Data;
    TTab* View;
    std::vector<String> Rows;

    explicit TTable(const char* Caption) {
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetCaption(QString::fromLatin1(Caption));
        Form->SetBounds(40, 40, 420, 240);
        Data = new TTabData(Form);
        Data->HeaderLines()->Add(QStringLiteral("Nazwa       ") + TabSeparator + QStringLiteral("Ilość       ") + TabSeparator +
                                 QStringLiteral("Jm  "));
        Data->OnGetCount = [this](TObject*, Integer& N) { N = Integer(Rows.size()); };
        Data->OnGetLine = [this](TObject*, Integer R, String& S) {
            if (R >= 0 && R < Integer(Rows.size())) S = Rows[std::size_t(R)];
        };
        Data->OnCheckCell = [this](TObject*, Integer R, Integer C, const String&, const String& Cell, bool& Ok) {
            Ok = true;
            QStringList Cells = Rows[std::size_t(R)].split(TabSeparator);
            if (C < 0 || C >= Cells.size()) return;
            Cells[C] = Cell.leftJustified(Widths[C], QLatin1Char(' '), true);
            Rows[std::size_t(R)] = Cells.join(TabSeparator);
        };
        Data->OnInsRow = [this](TObject*, Integer R, bool& Ok) {
            Ok = R >= 0 && R <= Integer(Rows.size()) && Rows.size() < 8;
            if (Ok) Rows.insert(Rows.begin() + R, Line("", "", ""));
        };
    }
    static String Line(const QString& A, const QString& B, const QString& C) {
        return A.leftJustified(Widths[0]) + TabSeparator + B.leftJustified(Widths[1]) + TabSeparator + C.leftJustified(Widths[2]);
    }
    void Show() {
        Data->HeaderChanged();
        View = new TTab(Form);
        View->SetParent(Form);
        View->SetBounds(8, 8, 400, 200);
        View->SetTabData(Data);
        Form->Show();
        Application->ProcessMessages();
        View->SetFocus();
        Application->ProcessMessages();
    }
};

int Reader() {
    for (int Try = 0; Try < 50 && !IsClipboardFormatAvailable(CF_UNICODETEXT) && !IsClipboardFormatAvailable(CF_TEXT); ++Try)
        Wait(100);
    Say("READER TEXT", Escaped(Clipboard()->AsText()));
    TTable T("Odbiorca");
    for (int I = 0; I < 3; ++I) T.Rows.push_back(TTable::Line("", "", ""));
    T.Show();
    T.View->GoToCell(1, 1);
    Application->ProcessMessages();
    SendMessage(T.View->Handle(), WM_PASTE, 0, 0);
    Application->ProcessMessages();
    for (std::size_t I = 0; I < T.Rows.size(); ++I) {
        QStringList Cells = T.Rows[I].split(TabSeparator);
        for (QString& C : Cells) C = C.trimmed();
        Say(("READER ROW" + std::to_string(I)).c_str(), Cells.join(QLatin1Char('|')));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformControls();
    InitializeTables();
    if (argc > 1 && std::strcmp(argv[1], "read") == 0) return Reader();

    TTable T("Nadawca");
    T.Rows = {TTable::Line(QStringLiteral("Zawór"), QStringLiteral("2"), QStringLiteral("szt")),
              TTable::Line(QStringLiteral("Rura miedź"), QStringLiteral("12,5"), QStringLiteral("m")),
              TTable::Line(QStringLiteral("Łuk żółty"), QStringLiteral("4"), QStringLiteral("szt"))};
    T.Show();
    // Rows 1 and 2, columns 0 and 1.
    T.View->GoToCell(1, 0);
    T.View->SetCurrentCell(TPoint(1, 2), true);
    T.View->ShowSelection();
    SendMessage(T.View->Handle(), WM_COPY, 0, 0);
    Application->ProcessMessages();
    Say("WRITER TEXT", Escaped(Clipboard()->AsText()));

    QProcess Peer;
    Peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray Got;
    QEventLoop L;
    QObject::connect(&Peer, &QProcess::readyReadStandardOutput, [&] { Got += Peer.readAllStandardOutput(); });
    QObject::connect(&Peer, &QProcess::finished, &L, &QEventLoop::quit);
    QTimer::singleShot(60000, &L, &QEventLoop::quit);
    Peer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read")});
    L.exec();  // serving the clipboard until the reader is done
    Got += Peer.readAllStandardOutput();
    std::fwrite(Got.constData(), 1, size_t(Got.size()), stdout);
    Say("READY", QString());
    char Line[16];
    if (!std::fgets(Line, sizeof Line, stdin)) return 0;
    return 0;
}
