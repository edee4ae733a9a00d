/*
 * Makes blocking D-Bus calls to a server while still answering the calls that server makes back.
 * Incoming method calls are queued by THostObject and answered by ServePending, which runs inside
 * the waits of Call and of a pipe's Collect, and inside Serve. Signals take another path, through
 * THostSignalReceiver into the client's public lists. Open has to come first, as it makes the bus
 * connection, then Connect, whose conversation id Execute, Request and Advise send along. Serving
 * a block can itself send one and wait, so handlers may nest.
 */
#include "host/HostClient.h"

#include "platform/core/Codec.h"
#include "platform/hostlink/HostLink.h"
#include "platform/hostlink/HostWait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <climits>
#include <deque>
#include <unistd.h>

using namespace HostBlocks;

namespace {
// Shared by all clients of the process, so that each gets its own bus connection name; atomic, so
// clients may be constructed on different threads.
std::atomic<uint32_t> GClientCounter{0};

// The argument types here have to agree with the "uuiay" signature that ServePending checks.
const char HostIntrospection[] = R"(  <interface name="pl.veltor.HostLink.Host">
    <method name="Block">
      <arg name="to" type="u" direction="in"/>
      <arg name="from" type="u" direction="in"/>
      <arg name="code" type="i" direction="in"/>
      <arg name="data" type="ay" direction="in"/>
      <arg name="result" type="i" direction="out"/>
    </method>
  </interface>
)";

QString ErrorText(const QDBusMessage& M) { return M.errorName() + QStringLiteral(": ") + M.errorMessage(); }
}  // namespace

// The string-based SLOT connection made in Open needs a QObject with a moc-generated slot, which
// is why this is a class apart from THostClient.
class THostSignalReceiver : public QObject {
    Q_OBJECT
public:
    explicit THostSignalReceiver(THostClient* Client) : FClient(Client) {}
public slots:
    // The argument count is checked before indexing; a signal with another name or count is
    // dropped.
    void Signal(const QDBusMessage& Msg) {
        const QList<QVariant> A = Msg.arguments();
        if (Msg.member() == QLatin1String("Broadcast") && A.size() == 3)
            FClient->Broadcasts.push_back({A[0].toString(), A[1].toUInt(), A[2].toInt()});
        else if (Msg.member() == QLatin1String("ItemChanged") && A.size() == 2)
            FClient->ItemChanges.emplace_back(A[0].toString(), A[1].toByteArray());
    }

private:
    THostClient* FClient;
};

// Queues each method call instead of answering it inside QtDBus's dispatch. Returning true tells
// QtDBus the call is taken care of, so it sends no error reply of its own; ServePending sends the
// real reply later.
class THostObject : public QDBusVirtualObject {
public:
    explicit THostObject(std::deque<QDBusMessage>* Pending) : FPending(Pending) {}
    bool handleMessage(const QDBusMessage& Msg, const QDBusConnection&) override {
        if (Msg.type() != QDBusMessage::MethodCallMessage) return false;
        FPending->push_back(Msg);
        return true;
    }
    QString introspect(const QString&) const override { return QString::fromLatin1(HostIntrospection); }

private:
    std::deque<QDBusMessage>* FPending;
};

struct THostClient::TImpl {
    THostClient* Owner = nullptr;
    QString ConnName;
    // QDBusConnection has no default constructor, so this holds a placeholder until Open assigns
    // the real connection.
    QDBusConnection Conn{QString()};
    bool Connected = false;
    std::deque<QDBusMessage> Pending;
    std::unique_ptr<THostObject> Object;
    std::unique_ptr<THostSignalReceiver> Receiver;
    // Two receivers, so a stream (252/253) and a payload (254/255) are collected independently of
    // each other.
    TChunkReceiver StreamRx, PayloadRx;

    // Answers the queued calls in order of arrival. Each message is copied and popped before its
    // handler runs, because a handler may call SendRaw, whose wait enters this method again; a
    // message still at the front would then be served twice.
    void ServePending() {
        while (!Pending.empty()) {
            QDBusMessage Msg = Pending.front();
            Pending.pop_front();
            if (Msg.member() != QLatin1String("Block") || Msg.signature() != QLatin1String("uuiay")) {
                Conn.send(Msg.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("A host offers Block(uuiay) only")));
                continue;
            }
            const QList<QVariant> A = Msg.arguments();
            ++Owner->ReceivedBlocks;
            const int32_t R = Owner->OnBlock ? Owner->OnBlock(A[2].toInt(), A[3].toByteArray())
                                             : Owner->HandleServerBlock(A[2].toInt(), A[3].toByteArray());
            Conn.send(Msg.createReply(QVariant::fromValue(R)));
        }
    }

    // Sends one call and waits for its reply, serving the server's blocks meanwhile. Without that,
    // a server that calls back before it answers would wait for this client while this client
    // waits for it. INT_MAX turns off the D-Bus reply timeout, so a long macro isn't cut short.
    QDBusMessage Call(const QString& Member, const QList<QVariant>& Args) {
        QDBusMessage Msg = QDBusMessage::createMethodCall(Owner->FService, Owner->TopicPath,
                                                          QString::fromLatin1(HostLinkNames::Interface), Member);
        Msg.setArguments(Args);
        QDBusPendingCall P = Conn.asyncCall(Msg, INT_MAX);
        WaitForHostReply(P, [this] { ServePending(); });
        return P.reply();
    }
};

THostClient::THostClient(uint32_t Window) : F(std::make_unique<TImpl>()) {
    F->Owner = this;
    const uint32_t N = ++GClientCounter;
    // The counter keeps clients of one process apart: process 1000 gives 256000, and its first
    // client becomes 256000 ^ 1 = 256001.
    FWindow = Window ? Window : (uint32_t(::getpid()) << 8) ^ N;
    F->ConnName = QStringLiteral("ard-host-%1").arg(N);
}

THostClient::~THostClient() {
    // The body runs before F is destroyed, so the path is unregistered while THostObject still
    // exists.
    if (F->Connected) {
        F->Conn.unregisterObject(QString::fromLatin1(HostLinkNames::HostPath));
        QDBusConnection::disconnectFromBus(F->ConnName);
    }
}

bool THostClient::IsOpen() const { return F->Connected; }

// May be called again, for instance after the server was not found: the bus connection, object and
// receiver are made once and kept, and only the service lookup and signal subscriptions are
// repeated. IsOpen therefore reports the bus connection, not the presence of a server.
bool THostClient::Open(const QString& Service, QString* Error) {
    auto Fail = [&](const QString& Text) {
        if (Error) *Error = Text;
        return false;
    };
    if (!QCoreApplication::instance()) return Fail(QStringLiteral("No application object"));
    FService = Service;
    if (!F->Connected) {
        F->Conn = QDBusConnection::connectToBus(QDBusConnection::SessionBus, F->ConnName);
        if (!F->Conn.isConnected()) return Fail(QStringLiteral("No session bus: %1").arg(F->Conn.lastError().message()));
        F->Object = std::make_unique<THostObject>(&F->Pending);
        F->Conn.registerVirtualObject(QString::fromLatin1(HostLinkNames::HostPath), F->Object.get());
        F->Receiver = std::make_unique<THostSignalReceiver>(this);
        F->Connected = true;
    }
    // An invalid reply means the bus query itself failed, and is reported like a missing server.
    auto Registered = F->Conn.interface()->isServiceRegistered(Service);
    if (!Registered.isValid() || !Registered.value()) return Fail(QStringLiteral("No server %1 on the session bus").arg(Service));
    // TopicPath is read here for the signals and again at each call, so changing it after Open
    // would leave the subscriptions on the old path.
    for (const char* Name : {"Broadcast", "ItemChanged"})
        F->Conn.connect(Service, TopicPath, QString::fromLatin1(HostLinkNames::Interface), QLatin1String(Name),
                        F->Receiver.get(), SLOT(Signal(QDBusMessage)));
    return true;
}

bool THostClient::Connect(QString* Error) {
    QDBusMessage R = F->Call(QStringLiteral("Connect"), {});
    if (R.type() != QDBusMessage::ReplyMessage || R.arguments().size() != 1) {
        if (Error) *Error = ErrorText(R);
        return false;
    }
    FConversation = R.arguments()[0].toUInt();
    return true;
}

bool THostClient::Disconnect(QString* Error) {
    QDBusMessage R = F->Call(QStringLiteral("Disconnect"), {QVariant::fromValue(FConversation)});
    if (R.type() != QDBusMessage::ReplyMessage) {
        if (Error) *Error = ErrorText(R);
        return false;
    }
    // Cleared only on success; after a failed call the id stays and Disconnect can be tried again.
    FConversation = 0;
    return true;
}

bool THostClient::Execute(const QList<QByteArray>& Lines, QString* Error, QString* Refusal) {
    QDBusMessage R = F->Call(QStringLiteral("Execute"), {QVariant::fromValue(FConversation), JoinHostLines(Lines)});
    // Cleared before the outcome is known, so a non-empty Refusal afterwards means that this very
    // command was refused.
    if (Refusal) Refusal->clear();
    if (R.type() != QDBusMessage::ReplyMessage) {
        if (Error) *Error = ErrorText(R);
        if (Refusal && R.errorName() == QLatin1String(HostLinkNames::ErrorRefused)) *Refusal = R.errorMessage();
        return false;
    }
    return true;
}

std::optional<QList<QByteArray>> THostClient::Request(const QString& Item, QString* Error) {
    QDBusMessage R = F->Call(QStringLiteral("Request"), {QVariant::fromValue(FConversation), Item});
    if (R.type() != QDBusMessage::ReplyMessage || R.arguments().size() != 1) {
        if (Error) *Error = ErrorText(R);
        return std::nullopt;
    }
    return SplitHostLines(R.arguments()[0].toByteArray());
}

bool THostClient::Advise(const QString& Item, bool On, QString* Error) {
    QDBusMessage R = F->Call(QStringLiteral("Advise"), {QVariant::fromValue(FConversation), Item, On});
    if (R.type() != QDBusMessage::ReplyMessage) {
        if (Error) *Error = ErrorText(R);
        return false;
    }
    return true;
}

bool THostClient::PostBroadcast(const QString& Message, uint32_t WParam, int32_t LParam, QString* Error) {
    // The fixed-width values are wrapped as they are, so they travel as D-Bus types u and i.
    QDBusMessage R = F->Call(QStringLiteral("PostBroadcast"), {Message, QVariant::fromValue(WParam), QVariant::fromValue(LParam)});
    if (R.type() != QDBusMessage::ReplyMessage) {
        if (Error) *Error = ErrorText(R);
        return false;
    }
    return true;
}

// Addressed to window 0 from this window. A result of -1 may also be the server's own answer;
// Error is written only when the call failed.
int32_t THostClient::SendRaw(int32_t Code, const QByteArray& Block, QString* Error) {
    QDBusMessage R = F->Call(QStringLiteral("Block"), {QVariant::fromValue(uint32_t(0)), QVariant::fromValue(FWindow),
                                                       QVariant::fromValue(Code), Block});
    if (R.type() != QDBusMessage::ReplyMessage || R.arguments().size() != 1) {
        if (Error) *Error = ErrorText(R);
        return -1;
    }
    return R.arguments()[0].toInt();
}

HostBlocks::TPipe THostClient::Pipe(QString* Error) {
    // Held by both functions through the shared pointer, so the queue lives as long as either of
    // them. The client and Error are captured by plain pointer and must outlive the pipe.
    auto Posted = std::make_shared<std::deque<QDBusPendingCall>>();
    TPipe P;
    P.Post = [this, Posted](int32_t Code, const QByteArray& Block) {
        QDBusMessage Msg = QDBusMessage::createMethodCall(FService, TopicPath, QString::fromLatin1(HostLinkNames::Interface),
                                                          QStringLiteral("Block"));
        Msg.setArguments({QVariant::fromValue(uint32_t(0)), QVariant::fromValue(FWindow), QVariant::fromValue(Code), Block});
        Posted->push_back(F->Conn.asyncCall(Msg, INT_MAX));
    };
    // Waits for the oldest posted call, so results come back in posting order. With nothing posted
    // it answers -1 and leaves Error alone.
    P.Collect = [this, Posted, Error]() -> int32_t {
        if (Posted->empty()) return -1;
        QDBusPendingCall Call = Posted->front();
        Posted->pop_front();
        WaitForHostReply(Call, [this] { F->ServePending(); });
        const QDBusMessage R = Call.reply();
        if (R.type() != QDBusMessage::ReplyMessage || R.arguments().size() != 1) {
            if (Error && Error->isEmpty()) *Error = ErrorText(R);
            return -1;
        }
        return R.arguments()[0].toInt();
    };
    return P;
}

bool THostClient::SendBlock(int16_t Code, const QByteArray& Header, const QByteArray& Payload, QString* Error) {
    return SendBlockPipelined(Pipe(Error), Code, Header, Payload);
}

bool THostClient::AppendStream(const QByteArray& Bytes, bool Fresh, QString* Error) {
    qsizetype Pos = 0;
    bool First = true;
    // Runs at least once, so empty Bytes with Fresh still send an empty 14 that restarts the
    // stream. With Fresh, 20000 bytes go as 14 with 8190, then -14 with 8190 and -14 with 3620. A
    // refusal stops the loop, but pieces already accepted stay in the server's stream.
    do {
        const qsizetype N = std::min<qsizetype>(ChunkSize, Bytes.size() - Pos);
        const int32_t Code = First && Fresh ? 14 : -14;
        if (SendRaw(Code, Counted(Bytes.constData() + Pos, N), Error) < 0) {
            if (Error && Error->isEmpty()) *Error = QStringLiteral("The server refused block %1").arg(Code);
            return false;
        }
        Pos += N;
        First = false;
    } while (Pos < Bytes.size());
    return true;
}

std::optional<QByteArray> THostClient::ReadStream(qsizetype Count, QString* Error, int InFlight) {
    // The requests go out without waiting for each answer, as pipelined chunks do: the server takes them
    // in the order sent and sends each one's -251 before it answers, so the pieces come in order. A
    // piece shorter than asked is the stream's end: nothing more is asked, and the requests already on
    // their way come back empty.
    QByteArray Out;
    // Sizes of the requests whose -251 has not come yet, oldest first; each piece is measured
    // against the front.
    std::deque<uint16_t> Asked;
    bool Ended = false, Damaged = false;
    auto Saved = OnBlock;
    // Runs inside Collect's wait. Codes other than -251 go to the default handling, not to the
    // saved OnBlock. A piece nobody asked for, one that can't be decoded or one longer than asked
    // makes the whole read fail.
    OnBlock = [&](int32_t Code, const QByteArray& Block) -> int32_t {
        if (Code != -251) return HandleServerBlock(Code, Block);
        QByteArray Got;
        if (Asked.empty() || !ReadCounted(Block, Got) || Got.size() > Asked.front()) {
            Damaged = true;
            return -1;
        }
        // Appended before Ended is updated, so the short last piece is kept. For 20000 asked of a
        // 10000-byte stream, the pieces are 8190, 1810 and an empty one.
        if (!Ended) Out += Got;
        Ended = Ended || Got.size() < Asked.front();
        Asked.pop_front();
        return 1;
    };
    const HostBlocks::TPipe P = Pipe(Error);
    qsizetype Requested = 0;
    int Unanswered = 0;
    bool Refused = false;
    for (;;) {
        // At least one request may be open even if InFlight is 0 or less; otherwise nothing would
        // be posted and the read would return empty.
        while (!Ended && !Refused && Requested < Count && Unanswered < std::max(1, InFlight)) {
            const auto N = uint16_t(std::min<qsizetype>(ChunkSize, Count - Requested));
            Asked.push_back(N);
            P.Post(-13, ReadRequest(N));
            Requested += N;
            ++Unanswered;
        }
        // Left only when every posted request has been collected, even after a refusal or the
        // stream's end, so no late -251 reaches the handler after its locals are gone. A Count of
        // 0 ends here at once with an empty result, not nullopt.
        if (Unanswered == 0) break;
        const int32_t R = P.Collect();
        --Unanswered;
        Refused = Refused || R < 0;
    }
    // Has to precede every return, since the temporary handler refers to this method's locals.
    OnBlock = Saved;
    if (Refused || Damaged) {
        if (Error && Error->isEmpty()) *Error = QStringLiteral("The server refused the read request");
        return std::nullopt;
    }
    return Out;
}

// Answers 1 for an accepted block and -1 for a refused one. Codes are matched without their sign,
// but a transfer is stored under the signed code.
int32_t THostClient::HandleServerBlock(int32_t Code, const QByteArray& Block) {
    // Widened to 64 bits because -2147483648 has no positive counterpart in 32.
    const int64_t Abs = Code < 0 ? -int64_t(Code) : Code;
    QByteArray Data;
    uint32_t Total = 0;
    switch (Abs) {
        // Rewinds StreamSource without clearing it, so the next read request starts at its first
        // byte.
        case 249:
            ObjectStreamIn.clear();
            StreamSourcePos = 0;
            return 1;
        case 14:
            if (!ReadCounted(Block, Data)) return -1;
            ObjectStreamIn += Data;
            return 1;
        case 13: {
            uint16_t N;
            if (!ReadRequestCount(Block, N) || N > ChunkSize) return -1;
            const QByteArray Piece = StreamSource.mid(StreamSourcePos, N);
            // Moved on before sending, because SendRaw may serve another read request while it
            // waits, and that one must continue after this piece. Past the end, mid gives an empty
            // piece, which is still sent and marks the end.
            StreamSourcePos += Piece.size();
            return SendRaw(-251, Counted(Piece)) >= 0 ? 1 : -1;
        }
        case 252:
        case 254:
            if (!ReadTotal(Block, Total)) return -1;
            return (Abs == 252 ? F->StreamRx : F->PayloadRx).Start(Total) ? 1 : -1;
        case 253:
        case 255:
            if (!ReadCounted(Block, Data)) return -1;
            return (Abs == 253 ? F->StreamRx : F->PayloadRx).Append(Data) ? 1 : -1;
        default:
            break;
    }
    QByteArray Header, Payload;
    if (!ReadFramed(Block, Header, Payload)) return -1;
    // The handle is little-endian: bytes 2A 01 00 00 give 298. With a header of another size the
    // block is treated as an ordinary one below.
    if ((Abs == 7 || Abs == 11) && Header.size() == 4) {
        LastHandle = qFromLittleEndian<uint32_t>(Header.constData());
        return 1;
    }
    // A framed block closes the transfer in progress, the stream first if both are active, and the
    // collected data takes the place of the block's own payload. An incomplete transfer is
    // recorded too, but answered with -1.
    for (TChunkReceiver* Rx : {&F->StreamRx, &F->PayloadRx}) {
        if (!Rx->Active()) continue;
        const bool Complete = Rx->Complete();
        Transfers.push_back({Code, Header, Rx->Data()});
        Rx->Reset();
        return Complete ? 1 : -1;
    }
    Transfers.push_back({Code, Header, Payload});
    return 1;
}

// Each round answers queued blocks first, so Until sees their effects, and tests Until before the
// clock, so a condition met at the last moment still counts.
void THostClient::Serve(int Ms, const std::function<bool()>& Until) {
    QElapsedTimer T;
    T.start();
    // What has come already is delivered even when Ms is over before the first wait.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The timer wakes the wait below at least every 50 ms, so the time limit holds.
    QTimer Wake;
    // An Ms of 500 gives 50, 20 gives 20, and 0 gives 1.
    Wake.start(std::max(1, std::min(Ms, 50)));
    for (;;) {
        F->ServePending();
        if (Until && Until()) return;
        if (T.elapsed() >= Ms) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool THostClient::WaitForBroadcast(const QString& Message, int TimeoutMs, THostBroadcast* Out) {
    // Removes the first match and leaves the others in order for later waits. The iterator is
    // invalid after erase, hence the immediate return.
    auto Take = [&] {
        for (auto It = Broadcasts.begin(); It != Broadcasts.end(); ++It) {
            if (!Message.isEmpty() && It->Message != Message) continue;
            if (Out) *Out = *It;
            Broadcasts.erase(It);
            return true;
        }
        return false;
    };
    bool Got = false;
    // Got keeps Until from taking a second broadcast once one has been found.
    Serve(TimeoutMs, [&] { return Got || (Got = Take()); });
    return Got || Take();
}

// For example, C:\x41\\b\c becomes C:A\b\c: the hex pair is decoded, the double backslash halved
// and the single one kept.
QByteArray HostArgumentBytes(const QString& Text) {
    auto Hex = [](QChar C) {
        const char16_t U = C.unicode();
        if (U >= '0' && U <= '9') return int(U - '0');
        if (U >= 'a' && U <= 'f') return int(U - 'a' + 10);
        if (U >= 'A' && U <= 'F') return int(U - 'A' + 10);
        return -1;
    };
    QByteArray R;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (C == QLatin1Char('\\') && I + 1 < Text.size() && Text[I + 1] == QLatin1Char('\\')) {
            R += '\\';
            // Skips the second backslash, so \\x41 yields the text \x41 and not the byte 0x41.
            ++I;
            continue;
        }
        // A sequence cut short or without two hex digits falls through and is copied literally.
        if (C == QLatin1Char('\\') && I + 3 < Text.size() && Text[I + 1] == QLatin1Char('x') && Hex(Text[I + 2]) >= 0 &&
            Hex(Text[I + 3]) >= 0) {
            // For \xB3 this is 11 * 16 + 3 = 179.
            R += char(Hex(Text[I + 2]) * 16 + Hex(Text[I + 3]));
            I += 3;
            continue;
        }
        R += char(CharToAnsi(C));
    }
    return R;
}

#include "HostClient.moc"
