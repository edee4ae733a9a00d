#pragma once
// The shapes of the data blocks that host and server exchange (all numbers little-endian):
//   framed   [uint16 H][H bytes header][payload]   blocks of a code of 0 or more; a sender states two
//            bytes more than it holds (sent as zeros), so a receiver takes the payload as size - H - 2
//   counted  [uint16 n][n bytes]                   chunks, stream pieces, parameter areas
//   total    [uint32 total]                        opens a chunked transfer
//   request  [uint16 n]                            asks for the next n bytes of a stream
// A transfer bigger than one 8192-byte message goes in chunks of at most 8190 bytes. Both sides, the
// server's exchange objects and the host client, build and read blocks here.
#include <QByteArray>

#include <cstdint>
#include <functional>

namespace HostBlocks {
inline constexpr int BufferSize = 8192;
inline constexpr int ChunkSize = 8190;
// The largest total a chunked transfer may announce (64 MiB). The biggest transfer of the protocol is a
// picture's metafile on its way to the host, a few MB for a large drawing; a bigger total is refused
// before anything is allocated for it (docs/host-protocol.md).
inline constexpr uint32_t MaxTransferSize = 64u << 20;

QByteArray Framed(const QByteArray& Header, const QByteArray& Payload = QByteArray());
QByteArray Counted(const char* Data, qsizetype Count);
inline QByteArray Counted(const QByteArray& Data) { return Counted(Data.constData(), Data.size()); }
QByteArray Total(uint32_t Count);
QByteArray ReadRequest(uint16_t Count);

// Readers: false when the block does not hold what its length fields say.
bool ReadCounted(const QByteArray& Block, QByteArray& Data);
bool ReadTotal(const QByteArray& Block, uint32_t& Count);
bool ReadRequestCount(const QByteArray& Block, uint16_t& Count);
// Payload: what follows the header, the two trailing bytes of the sender included.
bool ReadFramed(const QByteArray& Block, QByteArray& Header, QByteArray& Payload);

// Sends one block and answers the receiver's result (negative: refused).
using TSender = std::function<int32_t(int32_t Code, const QByteArray& Block)>;

// One framed block when header + payload + 4 fits the 8192-byte buffer; else the total (-254), the
// payload in chunks (-255) and, when Code is not 0, the header alone under -Code. False at the first
// refused block.
bool SendBlock(const TSender& Send, int16_t Code, const QByteArray& Header, const QByteArray& Payload);
// Always chunked: the total (-252), the bytes in chunks (-253; one empty chunk for no bytes) and, when
// Code is not 0, the header alone under -Code.
bool SendStream(const TSender& Send, int16_t Code, const QByteArray& Header, const QByteArray& Bytes);

// A sender that does not wait for each answer: Post sends a block at once, Collect waits for the answer
// of the oldest block posted and not yet collected. The link keeps the order of one sender's blocks, so
// the receiver sees them as a waiting sender would send them.
struct TPipe {
    std::function<void(int32_t Code, const QByteArray& Block)> Post;
    std::function<int32_t()> Collect;
};
// The chunks a pipelined transfer keeps unanswered at most.
inline constexpr int MaxChunksInFlight = 64;

// SendBlock with the chunks pipelined: the same blocks in the same order, the total and the closing
// header each answered before anything follows them, at most InFlight chunks unanswered. False at the
// first refused block: no chunk is posted after it, and the answers of those already posted are
// collected before the call returns.
bool SendBlockPipelined(const TPipe& Pipe, int16_t Code, const QByteArray& Header, const QByteArray& Payload,
                        int InFlight = MaxChunksInFlight);

// Reassembles a chunked transfer: Start with the announced total, Append each chunk, in time linear in
// the total. Refuses a total over MaxTransferSize (and is then inactive), a chunk before a start or past
// the total.
class TChunkReceiver {
public:
    bool Start(uint32_t Total);
    bool Append(const QByteArray& Chunk);
    void Reset();
    bool Active() const { return FActive; }
    bool Complete() const { return FActive && FData.size() == qsizetype(FTotal); }
    uint32_t Total() const { return FTotal; }
    const QByteArray& Data() const { return FData; }

private:
    QByteArray FData;
    uint32_t FTotal = 0;
    bool FActive = false;
};
}  // namespace HostBlocks
