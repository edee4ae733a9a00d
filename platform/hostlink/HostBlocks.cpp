#include "platform/hostlink/HostBlocks.h"

#include <QtEndian>

#include <algorithm>

namespace HostBlocks {
namespace {
void PutU16(QByteArray& B, uint16_t V) {
    char C[2];
    qToLittleEndian(V, C);
    B.append(C, 2);
}
uint16_t GetU16(const QByteArray& B) { return qFromLittleEndian<uint16_t>(B.constData()); }
}  // namespace

QByteArray Framed(const QByteArray& Header, const QByteArray& Payload) {
    QByteArray B;
    B.reserve(Header.size() + Payload.size() + 4);
    PutU16(B, uint16_t(Header.size()));
    B += Header;
    B += Payload;
    B.append(2, '\0');
    return B;
}

QByteArray Counted(const char* Data, qsizetype Count) {
    QByteArray B;
    B.reserve(Count + 2);
    PutU16(B, uint16_t(Count));
    B.append(Data, Count);
    return B;
}

QByteArray Total(uint32_t Count) {
    QByteArray B(4, '\0');
    qToLittleEndian(Count, B.data());
    return B;
}

QByteArray ReadRequest(uint16_t Count) {
    QByteArray B;
    PutU16(B, Count);
    return B;
}

bool ReadCounted(const QByteArray& Block, QByteArray& Data) {
    if (Block.size() < 2) return false;
    const uint16_t N = GetU16(Block);
    if (N > Block.size() - 2) return false;
    Data = Block.mid(2, N);
    return true;
}

bool ReadTotal(const QByteArray& Block, uint32_t& Count) {
    if (Block.size() < 4) return false;
    Count = qFromLittleEndian<uint32_t>(Block.constData());
    return true;
}

bool ReadRequestCount(const QByteArray& Block, uint16_t& Count) {
    if (Block.size() < 2) return false;
    Count = GetU16(Block);
    return true;
}

bool ReadFramed(const QByteArray& Block, QByteArray& Header, QByteArray& Payload) {
    if (Block.size() < 2) return false;
    const uint16_t H = GetU16(Block);
    if (H > Block.size() - 2) return false;
    Header = Block.mid(2, H);
    Payload = Block.mid(2 + H);
    return true;
}

namespace {
// Posts Bytes in chunks under Code with at most InFlight unanswered. False at the first refusal: no
// chunk is posted after it, and every answer is taken, a refusal's too, so that none is left for the
// caller's next block.
bool PostChunks(const TPipe& Pipe, int32_t Code, const QByteArray& Bytes, int InFlight) {
    InFlight = std::max(1, InFlight);
    int Open = 0;
    bool Refused = false;
    qsizetype Pos = 0;
    do {
        if (Open == InFlight) {
            --Open;
            if (Pipe.Collect() < 0) {
                Refused = true;
                break;
            }
        }
        const qsizetype N = std::min<qsizetype>(ChunkSize, Bytes.size() - Pos);
        Pipe.Post(Code, Counted(Bytes.constData() + Pos, N));
        ++Open;
        Pos += N;
    } while (Pos < Bytes.size());
    for (; Open > 0; --Open) Refused |= Pipe.Collect() < 0;
    return !Refused;
}

int32_t SendOne(const TPipe& Pipe, int32_t Code, const QByteArray& Block) {
    Pipe.Post(Code, Block);
    return Pipe.Collect();
}

// The waiting sender as a pipe that is answered as soon as it is posted to.
struct TWaitingPipe {
    explicit TWaitingPipe(const TSender& Send)
        : Pipe{[this, &Send](int32_t Code, const QByteArray& Block) { Answer = Send(Code, Block); },
               [this] { return Answer; }} {}
    TWaitingPipe(const TWaitingPipe&) = delete;
    TWaitingPipe& operator=(const TWaitingPipe&) = delete;
    int32_t Answer = 0;
    TPipe Pipe;
};
}  // namespace

bool SendBlock(const TSender& Send, int16_t Code, const QByteArray& Header, const QByteArray& Payload) {
    const TWaitingPipe Waiting(Send);
    return SendBlockPipelined(Waiting.Pipe, Code, Header, Payload, 1);
}

bool SendStream(const TSender& Send, int16_t Code, const QByteArray& Header, const QByteArray& Bytes) {
    const TWaitingPipe Waiting(Send);
    if (SendOne(Waiting.Pipe, -252, Total(uint32_t(Bytes.size()))) < 0) return false;
    if (!PostChunks(Waiting.Pipe, -253, Bytes, 1)) return false;
    if (Code == 0) return true;
    return SendBlockPipelined(Waiting.Pipe, int16_t(-Code), Header, QByteArray(), 1);
}

bool SendBlockPipelined(const TPipe& Pipe, int16_t Code, const QByteArray& Header, const QByteArray& Payload, int InFlight) {
    if (Header.size() + Payload.size() + 4 <= BufferSize) return SendOne(Pipe, Code, Framed(Header, Payload)) >= 0;
    // The total is answered first: a refused total (over the limit) has no chunks after it.
    if (SendOne(Pipe, -254, Total(uint32_t(Payload.size()))) < 0) return false;
    if (!PostChunks(Pipe, -255, Payload, InFlight)) return false;
    if (Code == 0) return true;
    return SendBlockPipelined(Pipe, int16_t(-Code), Header, QByteArray(), InFlight);
}

bool TChunkReceiver::Start(uint32_t Total) {
    Reset();
    if (Total > MaxTransferSize) return false;
    // Room for a first part only: the buffer grows with what comes, not with what was announced.
    FData.reserve(qsizetype(std::min<uint32_t>(Total, 1u << 20)));
    FTotal = Total;
    FActive = true;
    return true;
}

bool TChunkReceiver::Append(const QByteArray& Chunk) {
    if (!FActive || Chunk.size() > ChunkSize || FData.size() + Chunk.size() > qsizetype(FTotal)) return false;
    FData += Chunk;
    return true;
}

void TChunkReceiver::Reset() {
    FData = QByteArray();
    FTotal = 0;
    FActive = false;
}
}  // namespace HostBlocks
