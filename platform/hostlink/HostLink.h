#pragma once
// The host link: what stands in for DDE, WM_COPYDATA between processes and the registered broadcast
// message. The server offers a service on the user's session D-Bus, named after its executable; the
// host design program (or our own ard-host) holds conversations with it, executes macros, requests the
// item, exchanges data blocks and hears the broadcast message. docs/host-protocol.md describes the wire.
//
// Everything a host sends arrives through the thread message queue of the window layer: a D-Bus call is
// queued and posted to the link's hidden window, and runs when a message loop (the main loop, a modal
// dialog's, a local loop) dispatches it, exactly as a window message would. A block becomes WM_COPYDATA
// sent to the copy-data target window with wParam = the host window id; a host's broadcast becomes the
// registered message sent to every top-level window. A block the server sends waits for the host's
// answer in a loop that handles only incoming blocks (the nested answers), never macros or input.
//
// Several hosts may talk to the server at once, each over a bus connection of its own: a conversation
// belongs to the connection that opened it, and a host window is named by its connection (its unique bus
// name, the "peer") together with its 32-bit id.
#include "platform/windows/WinApi.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

// The block a WM_COPYDATA message points to in its LParam.
struct COPYDATASTRUCT {
    intptr_t dwData = 0;  // the block code, a signed 32-bit number
    DWORD cbData = 0;     // the byte count
    const void* lpData = nullptr;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

namespace HostLinkNames {
// Bus names of the service: the prefix and the executable's file name up to its first ".".
inline constexpr char ServicePrefix[] = "pl.veltor.";
// The server's interface, on the object path "/" + topic name.
inline constexpr char Interface[] = "pl.veltor.HostLink";
// The interface and path a host offers for the blocks the server sends it.
inline constexpr char HostInterface[] = "pl.veltor.HostLink.Host";
inline constexpr char HostPath[] = "/HostLink";
// Error names of refused calls.
inline constexpr char ErrorNoConversation[] = "pl.veltor.HostLink.Error.NoConversation";
inline constexpr char ErrorUnknownItem[] = "pl.veltor.HostLink.Error.UnknownItem";
inline constexpr char ErrorUnknownMessage[] = "pl.veltor.HostLink.Error.UnknownMessage";
inline constexpr char ErrorFailed[] = "pl.veltor.HostLink.Error.Failed";
// Execute of a macro the server refused (a command that opens a dialog while one is open): it did
// nothing; the reason is the error's text.
inline constexpr char ErrorRefused[] = "pl.veltor.HostLink.Error.Refused";
// The size of the message Windows allowed in one WM_COPYDATA send of the protocol; bigger blocks are
// refused by both sides (a chunked transfer carries more).
inline constexpr int MaxBlockSize = 8192;
// How long the server waits for a host to answer one of its blocks. A host that does not answer in it
// is taken as gone (a stopped or hung host would otherwise hold every other host's calls for ever).
inline constexpr int HostReplyLimitMs = 10000;
}  // namespace HostLinkNames

// "pl.veltor." + the file name of Exe (a path or a name) up to its first ".".
QString HostLinkServiceName(const QString& Exe);
// Lines of an item or macro as the wire carries them: every line ends in CR LF, so no lines is the empty
// text and one empty line is "\r\n". Reading takes LF, CR LF or CR as line ends and a last line without one.
QByteArray JoinHostLines(const QList<QByteArray>& Lines);
QList<QByteArray> SplitHostLines(const QByteArray& Text);

// One topic (a DDE server conversation) as the link sees it.
struct THostTopic {
    std::function<void(uint32_t Conversation)> Open;
    std::function<void(uint32_t Conversation)> Close;
    // The macro's text, executed in Conversation; returns when the command has ended (a modal dialog
    // included): empty when it was served, else why it was refused.
    std::function<QString(uint32_t Conversation, const QByteArray& Macro)> Execute;
    // The value of an item as Conversation sees it (its lines, CR LF after each); Known := false for an
    // item the topic lacks.
    std::function<QByteArray(uint32_t Conversation, const QString& Item, bool& Known)> Request;
};

class THostLinkServer {
public:
    // The process's link; nothing is on the bus until Start.
    static THostLinkServer& Instance();
    ~THostLinkServer();

    // Connects to the session bus and takes the service name (single instance per name). False with
    // Error when there is no session bus or another process holds the name.
    bool Start(const QString& ServiceName, QString* Error = nullptr);
    // Start in two steps, so that start-up work runs while the bus connects and answers: BeginStart
    // (on the thread that runs the loop, also before the application object exists) hands the connection
    // and the name to a worker; FinishStart waits for it and is Start's answer. The link window is made
    // by whichever of them first finds the application object. Calls that come in between are queued.
    void BeginStart(const QString& ServiceName);
    bool FinishStart(QString* Error = nullptr);
    void Stop();
    bool Started() const;
    QString ServiceName() const { return FServiceName; }
    // The 32-bit id the server's own blocks carry as their sender window.
    uint32_t ServerWindowId() const { return FServerWindowId; }

    // A topic appears as the object "/" + Name (calls to it that came before wait in the queue).
    // Registering again replaces the callbacks.
    void RegisterTopic(const QString& Name, THostTopic Topic);
    void UnregisterTopic(const QString& Name);
    // Tells Conversation, when it advises the item, of the item's new value (signal ItemChanged).
    void ItemChanged(const QString& Topic, const QString& Item, const QByteArray& Value, uint32_t Conversation);
    int ConversationCount() const;

    // The window that incoming blocks are sent to as WM_COPYDATA (wParam = the host window id; the
    // host's connection is CurrentPeer while the message is handled).
    void SetCopyDataTarget(HWND Wnd) { FCopyDataTarget = Wnd; }
    HWND CopyDataTarget() const { return FCopyDataTarget; }
    // The connection of the host whose block or macro is being handled now (the innermost one when they
    // nest); empty outside them.
    QString CurrentPeer() const;
    // Sends a block to the window ToWindow of the host connection Peer synchronously and returns the
    // host's result. An empty peer, a host that has gone or an error on the bus give -1 (refused). A host
    // that does not answer within HostReplyLimitMs gives -1 too, and is then handled as one that left the
    // bus (its conversations closed, its windows gone), which is logged.
    LRESULT SendCopyData(const QString& Peer, uint32_t ToWindow, int32_t Code, const QByteArray& Data);
    // Called (from the message loop) when a host that has sent blocks or held conversations leaves the
    // bus, before its conversations are closed.
    void SetPeerGone(std::function<void(const QString& Peer)> PeerGone) { FPeerGone = std::move(PeerGone); }

    // A registered message whose broadcasts (SendMessage or PostMessage to HWND_BROADCAST) go to the
    // hosts as the signal Broadcast, and which hosts may send to the server's windows (PostBroadcast).
    void ExportMessage(const QString& Name);

    struct TImpl;

private:
    THostLinkServer();
    friend struct TImpl;
    std::unique_ptr<TImpl> F;
    QString FServiceName;
    uint32_t FServerWindowId = 0;
    HWND FCopyDataTarget = nullptr;
    std::function<void(const QString& Peer)> FPeerGone;
};
