#include "platform/hostlink/HostLink.h"
#include "platform/hostlink/PeerWatch.h"

#include "platform/hostlink/HostWait.h"
#include "platform/windows/Messages.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {
// Posted to the link window: one queued call is due.
constexpr UINT WM_HOSTLINKCALL = WM_APP + 0x3A0;

struct TPendingCall {
    QString Topic;
    QDBusMessage Msg;
    QString GonePeer;  // set instead of a call: that host has left the bus
};

struct TConversation {
    QString Topic;
    QString Peer;
    QSet<QString> Advised;
};

const char* const IntrospectionText = R"(  <interface name="pl.veltor.HostLink">
    <method name="Connect">
      <arg name="conversation" type="u" direction="out"/>
    </method>
    <method name="Disconnect">
      <arg name="conversation" type="u" direction="in"/>
    </method>
    <method name="Execute">
      <arg name="conversation" type="u" direction="in"/>
      <arg name="macro" type="ay" direction="in"/>
    </method>
    <method name="Request">
      <arg name="conversation" type="u" direction="in"/>
      <arg name="item" type="s" direction="in"/>
      <arg name="value" type="ay" direction="out"/>
    </method>
    <method name="Advise">
      <arg name="conversation" type="u" direction="in"/>
      <arg name="item" type="s" direction="in"/>
      <arg name="on" type="b" direction="in"/>
    </method>
    <method name="Block">
      <arg name="to" type="u" direction="in"/>
      <arg name="from" type="u" direction="in"/>
      <arg name="code" type="i" direction="in"/>
      <arg name="data" type="ay" direction="in"/>
      <arg name="result" type="i" direction="out"/>
    </method>
    <method name="PostBroadcast">
      <arg name="message" type="s" direction="in"/>
      <arg name="wparam" type="u" direction="in"/>
      <arg name="lparam" type="i" direction="in"/>
    </method>
    <signal name="Broadcast">
      <arg name="message" type="s"/>
      <arg name="wparam" type="u"/>
      <arg name="lparam" type="i"/>
    </signal>
    <signal name="ItemChanged">
      <arg name="item" type="s"/>
      <arg name="value" type="ay"/>
    </signal>
  </interface>
)";
}  // namespace

// The whole object tree of the service: a call to "/" + topic is queued for that topic, whether the
// topic exists yet or not (the service goes on the bus before the server's form offers its topic; calls
// wait in the queue until a message loop runs, as window messages would).
class TRootObject : public QDBusVirtualObject {
public:
    explicit TRootObject(THostLinkServer::TImpl* Impl) : FImpl(Impl) {}
    bool handleMessage(const QDBusMessage& Msg, const QDBusConnection&) override;
    QString introspect(const QString& Path) const override;

private:
    THostLinkServer::TImpl* FImpl;
};

struct THostLinkServer::TImpl {
    THostLinkServer* Owner = nullptr;
    QDBusConnection Conn{QString()};
    bool Connected = false;
    HWND Wnd = nullptr;
    std::deque<TPendingCall> Pending;
    QHash<QString, THostTopic> Topics;
    std::unique_ptr<TRootObject> Root;
    QHash<uint32_t, TConversation> Conversations;
    uint32_t NextConversation = 0;
    QSet<UINT> Exported;
    QHash<UINT, QString> ExportedNames;
    int FromHost = 0;  // > 0 while a host's broadcast is being delivered: it is not echoed
    // The hosts whose macros and blocks are being handled, the innermost last.
    std::vector<QString> Callers;
    // Hosts that hold conversations or windows here: their leaving the bus ends them. One subscription
    // to the bus's name changes, made while starting, serves every host: a host's first call then costs
    // no round trip to the bus, and a host that leaves before its first call is handled is heard too.
    QSet<QString> Watched;
    std::unique_ptr<THostPeerWatch> PeerWatch;
    // Between BeginStart and FinishStart: the worker that connects and takes the name, and its result.
    std::thread Starter;
    bool Starting = false;
    QString StartError;

    void Queue(const QString& Topic, const QDBusMessage& Msg) {
        Pending.push_back({Topic, Msg, QString()});
        if (Wnd && IsWindow(Wnd)) PostMessage(Wnd, WM_HOSTLINKCALL, 0, 0);
    }

    // The next queued call (only blocks when BlocksOnly), or false when there is none.
    bool TakeNext(TPendingCall& Out, bool BlocksOnly) {
        for (auto It = Pending.begin(); It != Pending.end(); ++It) {
            if (BlocksOnly && (!It->GonePeer.isEmpty() || It->Msg.member() != QLatin1String("Block"))) continue;
            Out = std::move(*It);
            Pending.erase(It);
            return true;
        }
        return false;
    }

    void Reply(const QDBusMessage& Msg, const QList<QVariant>& Args = {}) {
        QDBusMessage R = Msg.createReply(Args);
        Conn.send(R);
    }
    void Refuse(const QDBusMessage& Msg, const char* Name, const QString& Text) {
        Conn.send(Msg.createErrorReply(QString::fromLatin1(Name), Text));
    }

    // The conversation a call names, or null after refusing the call.
    TConversation* FindConversation(const QDBusMessage& Msg, const QString& Topic) {
        const QList<QVariant> A = Msg.arguments();
        if (A.isEmpty()) return nullptr;
        auto It = Conversations.find(A[0].toUInt());
        if (It == Conversations.end() || It->Topic != Topic || It->Peer != Msg.service()) {
            Refuse(Msg, HostLinkNames::ErrorNoConversation,
                   QStringLiteral("No open conversation %1 of this host on %2").arg(A[0].toUInt()).arg(Topic));
            return nullptr;
        }
        return &*It;
    }

    void Watch(const QString& Peer) { Watched.insert(Peer); }

    // The window the loop delivers calls through; it needs the application object.
    void MakeWindow();

    // A name left the bus (loop's thread): a host of ours, or one whose calls still wait, is gone.
    void NameLeft(const QString& Name) {
        bool Ours = Watched.contains(Name);
        for (auto It = Pending.begin(); !Ours && It != Pending.end(); ++It) Ours = It->GonePeer.isEmpty() && It->Msg.service() == Name;
        if (!Ours) return;
        NameGone(Name);
    }
    void NameGone(const QString& Name) {
        // Closing conversations may run the topic's code: do it from the queue, as any other call.
        Pending.push_back({QString(), QDBusMessage(), Name});
        if (Wnd && IsWindow(Wnd)) PostMessage(Wnd, WM_HOSTLINKCALL, 0, 0);
    }

    void PeerGone(const QString& Peer) {
        // The host's conversations end as if it had closed them; its windows can no longer be reached.
        QList<uint32_t> Gone;
        for (auto It = Conversations.begin(); It != Conversations.end(); ++It)
            if (It->Peer == Peer) Gone.push_back(It.key());
        Watched.remove(Peer);
        if (Owner->FPeerGone) {
            auto Notify = Owner->FPeerGone;  // it may be replaced meanwhile
            Notify(Peer);
        }
        for (uint32_t C : Gone) CloseConversation(C);
    }

    void CloseConversation(uint32_t Id) {
        auto It = Conversations.find(Id);
        if (It == Conversations.end()) return;
        const QString Topic = It->Topic;
        Conversations.erase(It);
        auto T = Topics.find(Topic);
        if (T != Topics.end() && T->Close) {
            auto Close = T->Close;
            Close(Id);
        }
    }

    void Handle(TPendingCall& Call);
    void ReportFailure(const QDBusMessage& Msg, const QString& What) {
        std::fprintf(stderr, "host link: %s failed: %s\n", qPrintable(Msg.member()), qPrintable(What));
        Refuse(Msg, HostLinkNames::ErrorFailed, What);
    }
};

bool TRootObject::handleMessage(const QDBusMessage& Msg, const QDBusConnection&) {
    if (Msg.type() != QDBusMessage::MethodCallMessage) return false;
    if (!Msg.interface().isEmpty() && Msg.interface() != QLatin1String(HostLinkNames::Interface)) return false;
    FImpl->Queue(Msg.path().mid(1), Msg);
    return true;
}

QString TRootObject::introspect(const QString& Path) const {
    if (Path == QLatin1String("/")) {
        QString Nodes;
        for (auto It = FImpl->Topics.begin(); It != FImpl->Topics.end(); ++It)
            Nodes += QStringLiteral("  <node name=\"%1\"/>\n").arg(It.key());
        return Nodes;
    }
    return FImpl->Topics.contains(Path.mid(1)) ? QString::fromLatin1(IntrospectionText) : QString();
}

namespace {
bool HasSignature(const QDBusMessage& Msg, const char* Signature) {
    return Msg.signature() == QLatin1String(Signature);
}
}  // namespace

void THostLinkServer::TImpl::Handle(TPendingCall& Call) {
    if (!Call.GonePeer.isEmpty()) return PeerGone(Call.GonePeer);
    const QDBusMessage& Msg = Call.Msg;
    const QString Member = Msg.member();
    const QList<QVariant> A = Msg.arguments();
    auto TopicIt = Topics.find(Call.Topic);
    if (TopicIt == Topics.end()) {
        Conn.send(Msg.createErrorReply(QDBusError::UnknownObject, QStringLiteral("No topic %1").arg(Call.Topic)));
        return;
    }
    // The caller, for the code its macro or block runs.
    struct TCaller {
        std::vector<QString>& Callers;
        TCaller(std::vector<QString>& C, const QString& Peer) : Callers(C) { Callers.push_back(Peer); }
        ~TCaller() { Callers.pop_back(); }
    };
    auto BadArgs = [&] {
        Conn.send(Msg.createErrorReply(QDBusError::InvalidArgs,
                                       QStringLiteral("Wrong arguments (%1) for %2").arg(Msg.signature(), Member)));
    };
    try {
        if (Member == QLatin1String("Connect")) {
            if (!HasSignature(Msg, "")) return BadArgs();
            const uint32_t Id = ++NextConversation;
            Conversations.insert(Id, {Call.Topic, Msg.service(), {}});
            Watch(Msg.service());
            Reply(Msg, {QVariant::fromValue(Id)});
            if (TopicIt->Open) {
                auto Open = TopicIt->Open;
                Open(Id);
            }
        } else if (Member == QLatin1String("Disconnect")) {
            if (!HasSignature(Msg, "u")) return BadArgs();
            if (!FindConversation(Msg, Call.Topic)) return;
            // The answer goes first: closing the last conversation may end the process.
            Reply(Msg);
            CloseConversation(A[0].toUInt());
        } else if (Member == QLatin1String("Execute")) {
            if (!HasSignature(Msg, "uay")) return BadArgs();
            if (!FindConversation(Msg, Call.Topic)) return;
            QString Refusal;
            if (TopicIt->Execute) {
                auto Execute = TopicIt->Execute;  // the topic may be replaced while the command runs
                TCaller Caller(Callers, Msg.service());
                Refusal = Execute(A[0].toUInt(), A[1].toByteArray());
            }
            // A refused command is told as such: its host need not guess from the item or the broadcast.
            if (!Refusal.isEmpty()) return Refuse(Msg, HostLinkNames::ErrorRefused, Refusal);
            Reply(Msg);
        } else if (Member == QLatin1String("Request")) {
            if (!HasSignature(Msg, "us")) return BadArgs();
            if (!FindConversation(Msg, Call.Topic)) return;
            bool Known = false;
            QByteArray Value = TopicIt->Request ? TopicIt->Request(A[0].toUInt(), A[1].toString(), Known) : QByteArray();
            if (!Known) return Refuse(Msg, HostLinkNames::ErrorUnknownItem, QStringLiteral("No item %1").arg(A[1].toString()));
            Reply(Msg, {Value});
        } else if (Member == QLatin1String("Advise")) {
            if (!HasSignature(Msg, "usb")) return BadArgs();
            TConversation* C = FindConversation(Msg, Call.Topic);
            if (!C) return;
            bool Known = false;
            if (TopicIt->Request) TopicIt->Request(A[0].toUInt(), A[1].toString(), Known);
            if (!Known) return Refuse(Msg, HostLinkNames::ErrorUnknownItem, QStringLiteral("No item %1").arg(A[1].toString()));
            if (A[2].toBool())
                C->Advised.insert(A[1].toString());
            else
                C->Advised.remove(A[1].toString());
            Reply(Msg);
        } else if (Member == QLatin1String("Block")) {
            if (!HasSignature(Msg, "uuiay")) return BadArgs();
            const uint32_t From = A[1].toUInt();
            const QByteArray Data = A[3].toByteArray();
            Watch(Msg.service());
            LRESULT R = -1;
            if (Data.size() <= HostLinkNames::MaxBlockSize && Owner->FCopyDataTarget && IsWindow(Owner->FCopyDataTarget)) {
                TCaller Caller(Callers, Msg.service());
                COPYDATASTRUCT Cds;
                Cds.dwData = A[2].toInt();
                Cds.cbData = DWORD(Data.size());
                Cds.lpData = Data.constData();
                R = SendMessage(Owner->FCopyDataTarget, WM_COPYDATA, WPARAM(From), reinterpret_cast<LPARAM>(&Cds));
            }
            Reply(Msg, {QVariant::fromValue(int32_t(R))});
        } else if (Member == QLatin1String("PostBroadcast")) {
            if (!HasSignature(Msg, "sui")) return BadArgs();
            const UINT Id = RegisterWindowMessage(A[0].toString());
            if (!Exported.contains(Id))
                return Refuse(Msg, HostLinkNames::ErrorUnknownMessage, QStringLiteral("Message %1 is not offered").arg(A[0].toString()));
            Reply(Msg);
            ++FromHost;
            struct TGuard {
                int& N;
                ~TGuard() { --N; }
            } G{FromHost};
            SendMessage(HWND_BROADCAST, Id, WPARAM(A[1].toUInt()), LPARAM(A[2].toInt()));
        } else {
            Conn.send(Msg.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No method %1").arg(Member)));
        }
    } catch (const std::exception& E) {
        ReportFailure(Msg, QString::fromUtf8(E.what()));
    }
}

// ---- THostLinkServer ----

QString HostLinkServiceName(const QString& Exe) {
    QString Name = QFileInfo(Exe).fileName();
    const int Dot = Name.indexOf(QLatin1Char('.'));
    if (Dot >= 0) Name.truncate(Dot);
    return QLatin1String(HostLinkNames::ServicePrefix) + Name;
}

THostLinkServer& THostLinkServer::Instance() {
    static THostLinkServer S;
    return S;
}

THostLinkServer::THostLinkServer() : F(std::make_unique<TImpl>()) {
    F->Owner = this;
    FServerWindowId = uint32_t(::getpid());
}

THostLinkServer::~THostLinkServer() = default;

bool THostLinkServer::Started() const { return F->Connected; }

bool THostLinkServer::Start(const QString& ServiceName, QString* Error) {
    BeginStart(ServiceName);
    return FinishStart(Error);
}

void THostLinkServer::BeginStart(const QString& ServiceName) {
    if (F->Starting) return;
    F->Starting = true;
    F->StartError.clear();
    if (F->Connected) {
        F->StartError = QStringLiteral("The host link is already started as %1").arg(FServiceName);
        return;
    }
    // Before the application object (a start that connects while it is made) the window waits for
    // FinishStart.
    if (QCoreApplication::instance()) F->MakeWindow();
    // The worker touches only the bus and its own results until FinishStart joins it. The root object is
    // made and offered there (the bus hangs helpers of its own on it), then handed to this thread, which
    // runs the loop that its calls are delivered through; all before the name is taken, so no call can
    // reach it on the way.
    F->Root.reset();
    F->Watched.clear();
    TImpl* Impl = F.get();
    // Asked here, before the worker exists: before the application object, the first thread to ask Qt
    // for its thread becomes Qt's main thread.
    QThread* LoopThread = QThread::currentThread();
    F->Starter = std::thread([Impl, LoopThread, ServiceName] {
        QDBusConnection Conn = QDBusConnection::sessionBus();
        if (!Conn.isConnected()) {
            Impl->StartError = QStringLiteral("No session bus: %1").arg(Conn.lastError().message());
            return;
        }
        auto Root = std::make_unique<TRootObject>(Impl);
        if (!Conn.registerVirtualObject(QStringLiteral("/"), Root.get(), QDBusConnection::SubPath)) {
            Impl->StartError = QStringLiteral("The objects of %1 cannot be offered").arg(ServiceName);
            return;
        }
        Root->moveToThread(LoopThread);
        // Hosts leaving are followed before the name is taken, so that no host can reach us before; the
        // receiver is the loop thread's, as the root object, and FinishStart frees it there.
        Impl->PeerWatch = std::make_unique<THostPeerWatch>([Impl](const QString& Name) { Impl->NameLeft(Name); });
        Impl->PeerWatch->moveToThread(LoopThread);
        const QString Bus = QStringLiteral("org.freedesktop.DBus");
        if (!Conn.connect(Bus, QStringLiteral("/org/freedesktop/DBus"), Bus, QStringLiteral("NameOwnerChanged"),
                          Impl->PeerWatch.get(), SLOT(NameOwnerChanged(QString, QString, QString)))) {
            Conn.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
            Impl->StartError = QStringLiteral("The bus's name changes cannot be followed: %1").arg(Conn.lastError().message());
            Impl->Conn = Conn;
            Impl->Root = std::move(Root);
            return;
        }
        auto R = Conn.interface()->registerService(ServiceName, QDBusConnectionInterface::DontQueueService,
                                                   QDBusConnectionInterface::DontAllowReplacement);
        if (!R.isValid() || R.value() != QDBusConnectionInterface::ServiceRegistered) {
            Conn.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
            Impl->StartError = R.isValid() ? QStringLiteral("The name %1 is held by another process").arg(ServiceName)
                                           : QStringLiteral("The name %1 cannot be taken: %2").arg(ServiceName, R.error().message());
            // Unregistered, it is no longer the bus's: FinishStart frees it on the loop's thread.
        }
        Impl->Conn = Conn;
        Impl->Root = std::move(Root);
    });
    FServiceName = ServiceName;
}

void THostLinkServer::TImpl::MakeWindow() {
    if (Wnd && IsWindow(Wnd)) return;
    InitializePlatformWindows();
    TImpl* Impl = this;
    Wnd = CreateWindowExProc(
        [Impl](HWND W, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
            if (Msg == WM_HOSTLINKCALL) {
                // Until the start has finished the connection is the worker's: calls wait, and
                // FinishStart posts for them again.
                if (Impl->Starting) return 0;
                TPendingCall Call;
                if (Impl->TakeNext(Call, false)) Impl->Handle(Call);
                return 0;
            }
            if (Msg == WM_NCDESTROY && Impl->Wnd == W) Impl->Wnd = nullptr;
            if (Impl->Exported.contains(Msg) && Impl->FromHost == 0 && Impl->Connected) {
                // Every topic object carries the signal (there is one topic in practice).
                for (auto It = Impl->Topics.begin(); It != Impl->Topics.end(); ++It) {
                    QDBusMessage S = QDBusMessage::createSignal(QLatin1Char('/') + It.key(),
                                                                QString::fromLatin1(HostLinkNames::Interface),
                                                                QStringLiteral("Broadcast"));
                    S << Impl->ExportedNames.value(Msg) << uint32_t(WParam) << int32_t(LParam);
                    Impl->Conn.send(S);
                }
                return 0;
            }
            return DefWindowProc(W, Msg, WParam, LParam);
        },
        WS_EX_TOOLWINDOW, QStringLiteral("ArdWindow"), QStringLiteral("ArdHostLink"), WS_POPUP, -32000, -32000, 0, 0,
        nullptr, nullptr, nullptr);
}

bool THostLinkServer::FinishStart(QString* Error) {
    if (!F->Starting) {
        if (Error) *Error = QStringLiteral("The host link was not started");
        return false;
    }
    F->MakeWindow();
    if (F->Starter.joinable()) F->Starter.join();
    F->Starting = false;
    if (!F->StartError.isEmpty()) {
        if (Error) *Error = F->StartError;
        if (!F->Connected) {
            F->Root.reset();
            F->PeerWatch.reset();
            F->Conn = QDBusConnection(QString());
            FServiceName.clear();
        }
        return false;
    }
    F->Connected = true;
    // Calls that came while start-up ran the loop were held back.
    for (std::size_t I = 0; I < F->Pending.size(); ++I) PostMessage(F->Wnd, WM_HOSTLINKCALL, 0, 0);
    return true;
}

void THostLinkServer::Stop() {
    if (!F->Connected) return;
    F->Conn.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    F->Root.reset();  // while the bus code still runs: it watches the object's end
    F->Conn.interface()->unregisterService(FServiceName);
    F->PeerWatch.reset();
    F->Watched.clear();
    F->Connected = false;
    F->Pending.clear();
    F->Conversations.clear();
    F->Callers.clear();
    FServiceName.clear();
}

void THostLinkServer::RegisterTopic(const QString& Name, THostTopic Topic) { F->Topics.insert(Name, std::move(Topic)); }

void THostLinkServer::UnregisterTopic(const QString& Name) { F->Topics.remove(Name); }

void THostLinkServer::ItemChanged(const QString& Topic, const QString& Item, const QByteArray& Value, uint32_t Conversation) {
    if (!F->Connected) return;
    auto It = F->Conversations.constFind(Conversation);
    if (It == F->Conversations.constEnd() || It->Topic != Topic || !It->Advised.contains(Item)) return;
    QDBusMessage S = QDBusMessage::createTargetedSignal(It->Peer, QLatin1Char('/') + Topic,
                                                       QString::fromLatin1(HostLinkNames::Interface),
                                                       QStringLiteral("ItemChanged"));
    S << Item << Value;
    F->Conn.send(S);
}

QString THostLinkServer::CurrentPeer() const { return F->Callers.empty() ? QString() : F->Callers.back(); }

int THostLinkServer::ConversationCount() const { return int(F->Conversations.size()); }

void THostLinkServer::ExportMessage(const QString& Name) {
    const UINT Id = RegisterWindowMessage(Name);
    F->Exported.insert(Id);
    F->ExportedNames.insert(Id, Name);
}

LRESULT THostLinkServer::SendCopyData(const QString& Peer, uint32_t ToWindow, int32_t Code, const QByteArray& Data) {
    if (!F->Connected || Data.size() > HostLinkNames::MaxBlockSize || Peer.isEmpty()) return -1;
    QDBusMessage Msg = QDBusMessage::createMethodCall(Peer, QString::fromLatin1(HostLinkNames::HostPath),
                                                      QString::fromLatin1(HostLinkNames::HostInterface),
                                                      QStringLiteral("Block"));
    Msg << ToWindow << FServerWindowId << Code << Data;
    QDBusPendingCall Call = F->Conn.asyncCall(Msg, HostLinkNames::HostReplyLimitMs);
    TImpl* Impl = F.get();
    // The host answers inside our send with blocks of its own; those, and nothing else, run meanwhile.
    WaitForHostReply(Call, [Impl] {
        TPendingCall Next;
        while (Impl->TakeNext(Next, true)) Impl->Handle(Next);
    });
    QDBusMessage R = Call.reply();
    if (R.type() == QDBusMessage::ErrorMessage && R.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
        // Everything else waits while we do: the host is let go, as one that left the bus.
        std::fprintf(stderr, "host link: host %s did not answer block %d for window %u within %d ms: taken as gone\n",
                     qPrintable(Peer), Code, ToWindow, HostLinkNames::HostReplyLimitMs);
        F->NameGone(Peer);
        return -1;
    }
    if (R.type() != QDBusMessage::ReplyMessage || R.arguments().size() != 1) return -1;
    bool Ok = false;
    const int32_t Result = R.arguments()[0].toInt(&Ok);
    return Ok ? Result : -1;
}
