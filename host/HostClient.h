#pragma once
// The host side of the host link: what the heating design program does to talk to the server, in a
// small library that ard-host, the tests and the benchmarks use. One THostClient is one host window
// with its own bus connection: it holds a conversation, executes macros, reads the answer item, sends
// data blocks and answers the blocks the server sends it (the mirror of the server's exchange object:
// -13 read requests are answered from StreamSource, -14 writes and the -252/-253 and -254/-255
// transfers are collected). While a call waits for its answer, the server's nested blocks are served.
#include "platform/hostlink/HostBlocks.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct THostBroadcast {
    QString Message;
    uint32_t WParam = 0;
    int32_t LParam = 0;
};

// A transfer the server completed: a -252/-253 stream or a -254/-255 payload, closed by the header
// block under Code (for a picture: -4 with the 338-byte record).
struct THostTransfer {
    int32_t Code = 0;
    QByteArray Header;
    QByteArray Data;
};

class THostClient {
public:
    // Window: the 32-bit id of this host window (0: one made from the process id and a counter).
    explicit THostClient(uint32_t Window = 0);
    ~THostClient();
    THostClient(const THostClient&) = delete;
    THostClient& operator=(const THostClient&) = delete;

    // Connects to the session bus (a connection of its own) and finds the server's service. False with
    // Error when there is no bus or no server under that name.
    bool Open(const QString& Service, QString* Error = nullptr);
    bool IsOpen() const;
    uint32_t Window() const { return FWindow; }
    QString Service() const { return FService; }
    // The topic's object path ("/DDECatView32Topic" unless changed before Open).
    QString TopicPath = QStringLiteral("/DDECatView32Topic");

    // The conversation.
    bool Connect(QString* Error = nullptr);
    bool Disconnect(QString* Error = nullptr);
    uint32_t Conversation() const { return FConversation; }
    // Executes the macro (its lines, Windows-1250) and returns when the command has ended. False when the
    // call failed; a command the server refused (a dialog is open) also fills Refusal with the reason.
    bool Execute(const QList<QByteArray>& Lines, QString* Error = nullptr, QString* Refusal = nullptr);
    // The item's lines; nullopt on an error.
    std::optional<QList<QByteArray>> Request(const QString& Item = QStringLiteral("DDECatView32Item"), QString* Error = nullptr);
    bool Advise(const QString& Item, bool On, QString* Error = nullptr);
    // The registered message to the server's windows ("WM_COApplActivated", 1: raise the open dialog).
    bool PostBroadcast(const QString& Message, uint32_t WParam, int32_t LParam = 0, QString* Error = nullptr);

    // One block as it is; the server's result, or -1 with Error when the call itself failed.
    int32_t SendRaw(int32_t Code, const QByteArray& Block, QString* Error = nullptr);
    // Blocks sent without waiting for each answer (HostBlocks::TPipe); a failed call answers -1 and sets
    // Error, when it is still empty. Every posted block must be collected before the next other call.
    HostBlocks::TPipe Pipe(QString* Error = nullptr);
    // A framed block, chunked as the protocol says when it is bigger than one message; the chunks are
    // pipelined.
    bool SendBlock(int16_t Code, const QByteArray& Header, const QByteArray& Payload, QString* Error = nullptr);
    // Bytes into the server's inbound stream: the first piece as 14 (which starts the stream afresh)
    // when Fresh, every other as -14, in counted pieces of at most 8190 bytes.
    bool AppendStream(const QByteArray& Bytes, bool Fresh, QString* Error = nullptr);
    // Reads back Count bytes of the server's inbound stream through 13 requests (-251 answers), at most
    // InFlight of them unanswered (1: each waits for its answer, as a plain host does).
    static constexpr int ReadsInFlight = 16;
    std::optional<QByteArray> ReadStream(qsizetype Count, QString* Error = nullptr, int InFlight = ReadsInFlight);

    // Serves the server's calls and signals for Ms milliseconds (or until Until answers true).
    void Serve(int Ms, const std::function<bool()>& Until = {});
    // Waits for a broadcast of Message (any when empty) not yet taken; false after TimeoutMs.
    bool WaitForBroadcast(const QString& Message, int TimeoutMs, THostBroadcast* Out = nullptr);

    // What the server sent.
    std::vector<THostBroadcast> Broadcasts;  // not yet taken by WaitForBroadcast
    std::vector<std::pair<QString, QByteArray>> ItemChanges;
    std::vector<THostTransfer> Transfers;
    QByteArray ObjectStreamIn;   // -14 blocks since the last 249
    QByteArray StreamSource;     // what the server's -13 requests read, from the last 249 on
    qsizetype StreamSourcePos = 0;
    uint32_t LastHandle = 0;     // from blocks 7 and 11
    int ReceivedBlocks = 0;
    // Replaces the default handling of the server's blocks (tests); the result goes back to the server.
    std::function<int32_t(int32_t Code, const QByteArray& Block)> OnBlock;
    // The default handling, for an OnBlock that adds to it.
    int32_t HandleServerBlock(int32_t Code, const QByteArray& Block);

    struct TImpl;

private:
    std::unique_ptr<TImpl> F;
    uint32_t FWindow;
    QString FService;
    uint32_t FConversation = 0;
};

// Decodes an argument into bytes: the text in Windows-1250, with \xNN for any byte and \\ for a
// backslash; other backslashes stay as they are (Windows paths).
QByteArray HostArgumentBytes(const QString& Text);
