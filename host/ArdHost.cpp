// ard-host: the host design program's side of the server's conversation, from the shell.
#include "host/HostClient.h"
#include "platform/core/Codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QtEndian>

#include <cstdio>
#include <optional>

namespace {
// Printed as it stands by --help. The exit statuses, defaults and argument forms described here
// are set in the code below, so both have to change together.
const char Usage[] = R"(Usage: ard-host [OPTION]... COMMAND [ARG]...
Talks to the ArdDO16_32Server on the session D-Bus as the heating design program does: one conversation,
macros with their answer lines, data blocks, broadcasts.

Commands:
  macro LINE...         execute a macro, one argument per line, and print the answer item's lines; a
                        command the server refused (a dialog is open) prints its item ("Busy"), then
                        "ard-host: refused: REASON" on standard error, and exits with status 1
  execute LINE...       execute a macro and print nothing
  request [ITEM]        print the lines of the item (default DDECatView32Item)
  block CODE [FILE]     send FILE (or no bytes) as a framed data block with CODE, chunked
                        (-254, -255 pieces, -CODE) when it does not fit one message; prints the result
  raw CODE FILE         send FILE's bytes as one block exactly as they are; prints the result
  stream-in FILE        put FILE into the server's inbound stream (14, then -14, 8190 bytes a piece)
  stream-out COUNT FILE read COUNT bytes of the inbound stream back into FILE (13 requests)
  picture FILE [OUT]    send FILE, a picture object's record, as a drawing block (12; the server reads
                        it through 13 requests) and ask for its rendering (8); prints the picture's
                        handle and writes the placeable metafile the server sends back into OUT
  record [FILE]         send the record of the picture the server sent last (or FILE, such a record)
                        as block 9, as the host does before VipImageEdit; prints the result
  activate WPARAM       send WM_COApplActivated to the server (1: bring its open dialog to the front)
  wait [MESSAGE]        wait for a broadcast (any when no MESSAGE) and print it
  serve SECONDS         answer the server's blocks for that long and print what it sent
  connect, disconnect   open or close the conversation (macro, execute and request open one)
  script FILE           run commands from FILE ("-": standard input), one per line, '#' comments,
                        "double quotes" around arguments with blanks, all in one conversation
Options:
  --service NAME        the server's bus name (default pl.veltor.ArdDO16_32Server)
  --window ID           the host window id the blocks carry (default: made from the process id)
  --timeout MS          how long wait waits (default 10000)
  --save DIR            write each transfer the server completes into DIR (N_CODE.bin, N_CODE.hdr)
  --events              print every broadcast to standard error as it comes
  -h, --help            this text
In arguments \xNN stands for any byte and \\ for a backslash; text goes to the server in Windows-1250.
Exit status: 0 done, 1 the server refused or failed a call, 2 wrong command line, 3 no session bus or
no server, 4 the wait timed out.
)";

// These are the results of the runner's methods as well as the process status. ExitOk must stay 0,
// because callers test for failure with "if (R = ...)".
enum { ExitOk = 0, ExitRefused = 1, ExitUsage = 2, ExitNoServer = 3, ExitTimeout = 4 };

// Holds what lasts from one command to the next: the client with its conversation, the stream
// source, and the transfers received. A script runs all its lines on one runner, so a later line
// can build on an earlier one, as record does with the picture sent back before.
struct TRunner {
    THostClient Client;
    QString Service = QStringLiteral("pl.veltor.ArdDO16_32Server");
    int TimeoutMs = 10000;
    QString SaveDir;
    bool Events = false;
    bool Opened = false;
    // How many entries of Client.Transfers have been reported already; it is also the number in
    // the saved file names.
    size_t Saved = 0;
    QTextStream Out{stdout};

    explicit TRunner(uint32_t Window) : Client(Window) {}

    // Returns the code it was given, so a caller can report and leave in one statement.
    int Fail(int Code, const QString& Text) {
        std::fprintf(stderr, "ard-host: %s\n", qPrintable(Text));
        return Code;
    }

    // Reaches the server but starts no conversation, which is enough for blocks, streams and
    // broadcasts. Repeated calls return at once, so each command can call it without knowing what
    // ran before.
    int Open() {
        if (Opened) return ExitOk;
        QString Error;
        if (!Client.Open(Service, &Error)) return Fail(ExitNoServer, Error);
        Opened = true;
        return ExitOk;
    }
    // Used by the commands that need a conversation. One that is already open is kept, so the
    // macros of a script share it; after a disconnect the next macro opens a new one.
    int EnsureConversation() {
        if (int R = Open()) return R;
        if (Client.Conversation()) return ExitOk;
        QString Error;
        if (!Client.Connect(&Error)) return Fail(ExitRefused, Error);
        return ExitOk;
    }

    // Reports what arrived since the last call. Broadcasts are cleared once printed, but transfers
    // stay in the list and only Saved moves on, because the record command searches them later.
    void Flush() {
        // A broadcast goes out before the command's answer but may be read just after it.
        if (Events && Opened) Client.Serve(30);
        if (Events)
            for (const THostBroadcast& B : Client.Broadcasts)
                std::fprintf(stderr, "broadcast %s %u %d\n", qPrintable(B.Message), B.WParam, B.LParam);
        if (Events) Client.Broadcasts.clear();
        while (Saved < Client.Transfers.size()) {
            // Saved is raised before the file name is built, so numbering starts at 1: a first
            // transfer with code -4 goes to 1_-4.bin and 1_-4.hdr.
            const THostTransfer& T = Client.Transfers[Saved++];
            std::fprintf(stderr, "transfer %d: %lld bytes, %lld-byte header\n", T.Code, qlonglong(T.Data.size()),
                         qlonglong(T.Header.size()));
            if (SaveDir.isEmpty()) continue;
            const QString Base = QDir(SaveDir).filePath(QStringLiteral("%1_%2").arg(Saved).arg(T.Code));
            QFile Data(Base + QStringLiteral(".bin")), Header(Base + QStringLiteral(".hdr"));
            if (Data.open(QIODevice::WriteOnly)) Data.write(T.Data);
            if (Header.open(QIODevice::WriteOnly)) Header.write(T.Header);
        }
    }

    // No value means the file could not be opened, which keeps that apart from an empty file,
    // whose bytes are valid input.
    static std::optional<QByteArray> ReadFile(const QString& Name) {
        QFile F(Name);
        if (!F.open(QIODevice::ReadOnly)) return std::nullopt;
        return F.readAll();
    }

    static bool ParseInt(const QString& Text, int64_t Min, int64_t Max, int64_t& Value) {
        bool Ok = false;
        // Base 0 lets the prefix choose the base, so 0x10 is read as 16 and 010 as 8. Value is
        // written even when the result is false, so callers must test the result first.
        Value = Text.toLongLong(&Ok, 0);
        return Ok && Value >= Min && Value <= Max;
    }

    int Run(const QStringList& Args);
    int RunScript(const QString& FileName);
};

// Splits a line at blanks outside double quotes. The line block 5 "my file.bin" gives three
// arguments, and ab"c d"e gives the single argument abc de. A quote that is never closed runs to
// the end of the line. Backslashes are passed on untouched for HostArgumentBytes to handle.
QStringList SplitScriptLine(const QString& Line) {
    QStringList R;
    QString Cur;
    // Any records that an argument has begun even if Cur is still empty, so "" gives an empty
    // argument while a run of blanks gives none.
    bool InQuotes = false, Any = false;
    for (QChar C : Line) {
        if (C == QLatin1Char('"')) {
            InQuotes = !InQuotes;
            Any = true;
        } else if (C.isSpace() && !InQuotes) {
            if (Any) R << Cur;
            Cur.clear();
            Any = false;
        } else {
            Cur += C;
            Any = true;
        }
    }
    if (Any) R << Cur;
    return R;
}

// Runs one command and returns its exit status. Arguments and input files are checked before the
// server is contacted, so mistakes there are reported without a connection. Failures return early,
// past the Flush at the end; main calls Flush once more, so what arrived by then is still
// reported.
int TRunner::Run(const QStringList& Args) {
    if (Args.isEmpty()) return Fail(ExitUsage, QStringLiteral("no command (see --help)"));
    const QString Cmd = Args[0];
    const QStringList Rest = Args.mid(1);
    QString Error;
    auto Lines = [&] {
        QList<QByteArray> L;
        for (const QString& A : Rest) L << HostArgumentBytes(A);
        return L;
    };
    auto PrintItem = [&](const QString& Item) -> int {
        auto R = Client.Request(Item, &Error);
        if (!R) return Fail(ExitRefused, Error);
        for (const QByteArray& L : *R) Out << AnsiDecode(L) << '\n';
        // Flushed at once so that these lines keep their place before messages written to standard
        // error.
        Out.flush();
        return ExitOk;
    };
    int R = ExitOk;
    if (Cmd == QLatin1String("macro") || Cmd == QLatin1String("execute")) {
        if (Rest.isEmpty()) return Fail(ExitUsage, Cmd + QStringLiteral(" needs at least the command line"));
        if ((R = EnsureConversation())) return R;
        QString Refusal;
        if (!Client.Execute(Lines(), &Error, &Refusal)) {
            // An empty Refusal means the call itself failed, so there is no answer to show;
            // otherwise the server replied and turned the command down.
            if (Refusal.isEmpty()) return Fail(ExitRefused, Error);
            // A refused command did nothing: its item ("Busy") and the reason, and the refusal's status.
            if (Cmd == QLatin1String("macro")) PrintItem(QStringLiteral("DDECatView32Item"));
            return Fail(ExitRefused, QStringLiteral("refused: ") + Refusal);
        }
        if (Cmd == QLatin1String("macro")) R = PrintItem(QStringLiteral("DDECatView32Item"));
    } else if (Cmd == QLatin1String("request")) {
        if (Rest.size() > 1) return Fail(ExitUsage, QStringLiteral("request takes at most the item name"));
        if ((R = EnsureConversation())) return R;
        R = PrintItem(Rest.isEmpty() ? QStringLiteral("DDECatView32Item") : Rest[0]);
    } else if (Cmd == QLatin1String("block") || Cmd == QLatin1String("raw")) {
        int64_t Code;
        const bool Raw = Cmd == QLatin1String("raw");
        // A framed block's code has to fit the 16 bits SendBlock takes, while raw accepts all 32.
        // The size tests come first, so Rest[0] is read only when it exists.
        if (Rest.size() < (Raw ? 2 : 1) || Rest.size() > 2 || !ParseInt(Rest[0], Raw ? INT32_MIN : INT16_MIN, Raw ? INT32_MAX : INT16_MAX, Code))
            return Fail(ExitUsage, Cmd + QStringLiteral(" needs a code and ") + (Raw ? QStringLiteral("a file") : QStringLiteral("perhaps a file")));
        QByteArray Bytes;
        if (Rest.size() == 2) {
            auto B = ReadFile(Rest[1]);
            if (!B) return Fail(ExitUsage, QStringLiteral("cannot read %1").arg(Rest[1]));
            Bytes = *B;
        }
        if ((R = Open())) return R;
        if (Raw) {
            const int32_t Result = Client.SendRaw(int32_t(Code), Bytes, &Error);
            // Error is set when the call failed and no result can be trusted to print. A negative
            // Result without Error is the server's own answer, so it is printed and then turned
            // into the refused status.
            if (!Error.isEmpty()) return Fail(ExitRefused, Error);
            Out << Result << '\n';
            Out.flush();
            R = Result < 0 ? ExitRefused : ExitOk;
        } else {
            const bool Ok = Client.SendBlock(int16_t(Code), QByteArray(), Bytes, &Error);
            if (!Error.isEmpty()) return Fail(ExitRefused, Error);
            // SendBlock reports only success or failure, so 1 and -1 stand in for a number and
            // keep the output in the same form as raw.
            Out << (Ok ? 1 : -1) << '\n';
            Out.flush();
            R = Ok ? ExitOk : ExitRefused;
        }
    } else if (Cmd == QLatin1String("stream-in")) {
        if (Rest.size() != 1) return Fail(ExitUsage, QStringLiteral("stream-in needs a file"));
        auto B = ReadFile(Rest[0]);
        if (!B) return Fail(ExitUsage, QStringLiteral("cannot read %1").arg(Rest[0]));
        if ((R = Open())) return R;
        if (!Client.AppendStream(*B, true, &Error)) return Fail(ExitRefused, Error);
    } else if (Cmd == QLatin1String("picture")) {
        if (Rest.isEmpty() || Rest.size() > 2) return Fail(ExitUsage, QStringLiteral("picture needs a file and perhaps an output file"));
        auto B = ReadFile(Rest[0]);
        if (!B) return Fail(ExitUsage, QStringLiteral("cannot read %1").arg(Rest[0]));
        if ((R = Open())) return R;
        // The source must be in place and rewound before block 12 goes out, since the server reads
        // the picture back through its own requests while that block is being handled.
        Client.StreamSource = *B;
        Client.StreamSourcePos = 0;
        // Reset so that a handle left from an earlier picture in the same script is not mistaken
        // for the answer to this one.
        Client.LastHandle = 0;
        if (!Client.SendBlock(12, QByteArray(), QByteArray(), &Error) || !Client.LastHandle)
            return Fail(ExitRefused, Error.isEmpty() ? QStringLiteral("the server did not take the picture") : Error);
        const uint32_t Handle = Client.LastHandle;
        QByteArray HandleBytes(4, '\0');
        // The handle travels as four bytes, lowest first, whatever the machine's own order: 258
        // becomes 02 01 00 00.
        qToLittleEndian(Handle, HandleBytes.data());
        // The rendering arrives as a transfer of its own, not as the call's result. Comparing the
        // count before and after shows that a new one came, and code -4 that it is a picture.
        const size_t Before = Client.Transfers.size();
        const int32_t Rendered = Client.SendRaw(8, HostBlocks::Counted(HandleBytes), &Error);
        // Printed before the rendering is checked, so the caller learns the handle even when the
        // rendering fails.
        Out << Handle << '\n';
        Out.flush();
        if (Rendered < 0 || Client.Transfers.size() == Before || Client.Transfers.back().Code != -4)
            return Fail(ExitRefused, Error.isEmpty() ? QStringLiteral("the server did not render the picture") : Error);
        if (Rest.size() == 2) {
            QFile F(Rest[1]);
            if (!F.open(QIODevice::WriteOnly) || F.write(Client.Transfers.back().Data) != Client.Transfers.back().Data.size())
                return Fail(ExitUsage, QStringLiteral("cannot write %1").arg(Rest[1]));
        }
    } else if (Cmd == QLatin1String("record")) {
        if (Rest.size() > 1) return Fail(ExitUsage, QStringLiteral("record takes at most a file"));
        QByteArray Rec;
        if (Rest.size() == 1) {
            auto B = ReadFile(Rest[0]);
            if (!B) return Fail(ExitUsage, QStringLiteral("cannot read %1").arg(Rest[0]));
            Rec = *B;
        } else {
            // Goes from the newest transfer back and stops at the first picture with a header that
            // isn't empty, so an intermediate transfer with another code does not hide it.
            for (auto T = Client.Transfers.rbegin(); T != Client.Transfers.rend() && Rec.isEmpty(); ++T)
                if (T->Code == -4) Rec = T->Header;
            // Without a file this can succeed only after a picture came back on the same runner,
            // in practice from an earlier line of a script.
            if (Rec.isEmpty()) return Fail(ExitUsage, QStringLiteral("record: the server has sent no picture yet"));
        }
        if ((R = Open())) return R;
        const int32_t Result = Client.SendRaw(9, HostBlocks::Counted(Rec), &Error);
        if (!Error.isEmpty()) return Fail(ExitRefused, Error);
        Out << Result << '\n';
        Out.flush();
        R = Result < 0 ? ExitRefused : ExitOk;
    } else if (Cmd == QLatin1String("stream-out")) {
        int64_t Count;
        if (Rest.size() != 2 || !ParseInt(Rest[0], 0, INT32_MAX, Count))
            return Fail(ExitUsage, QStringLiteral("stream-out needs a byte count and a file"));
        if ((R = Open())) return R;
        auto Got = Client.ReadStream(qsizetype(Count), &Error);
        if (!Got) return Fail(ExitRefused, Error);
        // The output is opened only once the bytes are here, so a failed read leaves an existing
        // file as it was.
        QFile F(Rest[1]);
        if (!F.open(QIODevice::WriteOnly) || F.write(*Got) != Got->size())
            return Fail(ExitRefused, QStringLiteral("cannot write %1").arg(Rest[1]));
    } else if (Cmd == QLatin1String("activate")) {
        int64_t W;
        if (Rest.size() != 1 || !ParseInt(Rest[0], 0, UINT32_MAX, W)) return Fail(ExitUsage, QStringLiteral("activate needs a wParam"));
        if ((R = Open())) return R;
        if (!Client.PostBroadcast(QStringLiteral("WM_COApplActivated"), uint32_t(W), 0, &Error)) return Fail(ExitRefused, Error);
    } else if (Cmd == QLatin1String("wait")) {
        if (Rest.size() > 1) return Fail(ExitUsage, QStringLiteral("wait takes at most a message name"));
        if ((R = Open())) return R;
        THostBroadcast B;
        // value(0) gives an empty name when no message was asked for, where Rest[0] would be out
        // of range.
        if (!Client.WaitForBroadcast(Rest.value(0), TimeoutMs, &B)) return Fail(ExitTimeout, QStringLiteral("no broadcast came"));
        Out << B.Message << ' ' << B.WParam << ' ' << B.LParam << '\n';
        Out.flush();
    } else if (Cmd == QLatin1String("serve")) {
        int64_t Seconds;
        // The limit of 86400 seconds is one day, and keeps the milliseconds passed to Serve, at
        // most 86400000, within an int.
        if (Rest.size() != 1 || !ParseInt(Rest[0], 0, 86400, Seconds)) return Fail(ExitUsage, QStringLiteral("serve needs seconds"));
        if ((R = Open())) return R;
        Client.Serve(int(Seconds * 1000));
    } else if (Cmd == QLatin1String("connect")) {
        if ((R = EnsureConversation())) return R;
    } else if (Cmd == QLatin1String("disconnect")) {
        // With no conversation open there is nothing to end, so the command succeeds without
        // contacting the server.
        if (Client.Conversation() && !Client.Disconnect(&Error)) return Fail(ExitRefused, Error);
    } else if (Cmd == QLatin1String("script")) {
        if (Rest.size() != 1) return Fail(ExitUsage, QStringLiteral("script needs a file"));
        // Returned directly, because each line of the script goes through Run and does its own
        // Flush.
        return RunScript(Rest[0]);
    } else {
        return Fail(ExitUsage, QStringLiteral("unknown command '%1' (see --help)").arg(Cmd));
    }
    Flush();
    return R;
}

// Runs the lines in order on this runner and stops at the first that returns anything but ExitOk,
// passing that status on. Blank lines and comments are skipped but still counted, so the number in
// a message matches the file.
int TRunner::RunScript(const QString& FileName) {
    QFile F;
    // The comma expression sets the name before opening, and both branches give true when opening
    // failed.
    if (FileName == QLatin1String("-") ? !F.open(stdin, QIODevice::ReadOnly) : (F.setFileName(FileName), !F.open(QIODevice::ReadOnly)))
        return Fail(ExitUsage, QStringLiteral("cannot read %1").arg(FileName));
    int LineNo = 0;
    while (!F.atEnd()) {
        ++LineNo;
        const QString Line = QString::fromUtf8(F.readLine()).trimmed();
        if (Line.isEmpty() || Line.startsWith(QLatin1Char('#'))) continue;
        const QStringList Args = SplitScriptLine(Line);
        if (Args.value(0) == QLatin1String("script")) return Fail(ExitUsage, QStringLiteral("%1:%2: scripts do not nest").arg(FileName).arg(LineNo));
        if (int R = Run(Args)) {
            std::fprintf(stderr, "ard-host: %s:%d: stopped\n", qPrintable(FileName), LineNo);
            return R;
        }
    }
    return ExitOk;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    QStringList Args = App.arguments().mid(1);
    uint32_t Window = 0;
    QString Service, SaveDir;
    int Timeout = 10000;
    bool Events = false;
    // Options are read only up to the first argument that does not begin with a dash, so those
    // after the command belong to the command. A lone "-" also ends them.
    while (!Args.isEmpty() && Args[0].startsWith(QLatin1String("-")) && Args[0] != QLatin1String("-")) {
        const QString O = Args.takeFirst();
        // Takes the following argument whatever it looks like, so "--save --events" would read
        // --events as the directory.
        auto Value = [&](QString& Out) {
            if (Args.isEmpty()) return false;
            Out = Args.takeFirst();
            return true;
        };
        QString V;
        bool Ok = true;
        if (O == QLatin1String("-h") || O == QLatin1String("--help")) {
            std::fputs(Usage, stdout);
            return ExitOk;
        } else if (O == QLatin1String("--service")) {
            Ok = Value(Service);
        } else if (O == QLatin1String("--window")) {
            Ok = Value(V);
            Window = Ok ? V.toUInt(&Ok, 0) : 0;
            // 0 is refused because it is the starting value here and stands for no window given.
            Ok = Ok && Window != 0;
        } else if (O == QLatin1String("--timeout")) {
            Ok = Value(V);
            Timeout = Ok ? V.toInt(&Ok) : 0;
            Ok = Ok && Timeout >= 0;
        } else if (O == QLatin1String("--save")) {
            // The directory has to exist already; it is not created.
            Ok = Value(SaveDir) && QDir(SaveDir).exists();
        } else if (O == QLatin1String("--events")) {
            Events = true;
        } else {
            std::fprintf(stderr, "ard-host: unknown option %s (see --help)\n", qPrintable(O));
            return ExitUsage;
        }
        if (!Ok) {
            std::fprintf(stderr, "ard-host: %s needs a valid value (see --help)\n", qPrintable(O));
            return ExitUsage;
        }
    }
    // Built only after the options are read, since the client needs the window id from its start.
    TRunner Runner(Window);
    if (!Service.isEmpty()) Runner.Service = Service;
    Runner.TimeoutMs = Timeout;
    Runner.SaveDir = SaveDir;
    Runner.Events = Events;
    int R = Runner.Run(Args);
    // The conversation is closed after a failed command too. A failure to close changes the status
    // only if all went well before, so the first error is the one the shell sees.
    if (Runner.Client.Conversation()) {
        QString Error;
        if (!Runner.Client.Disconnect(&Error) && R == ExitOk) R = Runner.Fail(ExitRefused, Error);
    }
    // Comes after the disconnect to report whatever arrived during it, along with anything left by
    // a command that returned early.
    Runner.Flush();
    return R;
}
