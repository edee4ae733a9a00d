// The block shapes, the chunking rules and an exchange object driven by a scripted host, in one process.
#include "catalog/CatFiles.h"
#include "objects/tools/Settings.h"
#include "platform/hostlink/HostBlocks.h"
#include "platform/hostlink/HostLink.h"
#include "server/CopyData.h"
#include "server/Edition.h"
#include "server/TypeFilter.h"

#include "AllocationWatch.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace HostBlocks;

namespace {
// One message as the host got it. The block keeps its length prefixes, so sizes checked against it
// include those bytes.
struct TSent {
    int32_t Code;
    QByteArray Block;
};

// A host that records what it gets and answers 1 (or what Answer says).
struct TScriptedHost {
    std::vector<TSent> Sent;
    std::function<int32_t(int32_t, const QByteArray&)> Answer;
    // The sender captures this host by address, so the host must stay alive and in place while the
    // sender is used. The block is recorded before Answer runs, so an Answer that looks at Sent
    // already counts the block it is answering.
    TSender Sender() {
        return [this](int32_t Code, const QByteArray& Block) {
            Sent.push_back({Code, Block});
            return Answer ? Answer(Code, Block) : 1;
        };
    }
    // Payload sizes of the blocks sent under exactly this code, in sending order. Two bytes are
    // taken off each for the length in front: an 8192-byte block counts as 8190.
    std::vector<int> ChunkSizes(int32_t Code) const {
        std::vector<int> R;
        for (const TSent& S : Sent)
            if (S.Code == Code) R.push_back(int(S.Block.size()) - 2);
        return R;
    }
};

// Builds the expected line lists. Each text ends at its first zero byte, and other bytes, such as
// \xFE, are kept as they are.
QList<QByteArray> Lines(std::initializer_list<const char*> L) {
    QList<QByteArray> R;
    for (const char* S : L) R << QByteArray(S);
    return R;
}
}  // namespace

// Four bytes of framing are added to header and payload, so 8188 bytes just fill the 8192-byte
// buffer. One byte more switches to a total (-254), chunks (-255) and a closing message under the
// negated code. 20000 bytes split into 8190 + 8190 + 3620.
TEST(HostBlocks, SendBlockGoesInOneMessageUpToTheBufferAndInChunksBeyond) {
    struct TCase {
        int HeaderLen, PayloadLen;
        std::vector<int32_t> Codes;
        std::vector<int> Chunks;
    } Cases[] = {
        {0, 0, {9}, {}},
        {4, 8184, {9}, {}},  // 8188 + 4 = 8192
        {4, 8185, {-254, -255, -9}, {8185}},  // 8189: chunked
        {0, 20000, {-254, -255, -255, -255, -9}, {8190, 8190, 3620}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.HeaderLen + C.PayloadLen);
        TScriptedHost H;
        ASSERT_TRUE(SendBlock(H.Sender(), 9, QByteArray(C.HeaderLen, 'h'), QByteArray(C.PayloadLen, 'p')));
        std::vector<int32_t> Codes;
        for (const TSent& S : H.Sent) Codes.push_back(S.Code);
        EXPECT_EQ(Codes, C.Codes);
        // A single code means the block went whole. With no header and no payload the message is
        // still four bytes of framing.
        if (C.Codes.size() == 1) {
            // Framed, stating two bytes more than the header and payload.
            EXPECT_EQ(H.Sent[0].Block.size(), C.HeaderLen + C.PayloadLen + 4);
            continue;
        }
        uint32_t Total;
        ASSERT_TRUE(ReadTotal(H.Sent[0].Block, Total));
        // The total counts the payload only: 8185 in the second-to-last case, not the 8189 that
        // includes the header, because the header travels in the closing block.
        EXPECT_EQ(Total, uint32_t(C.PayloadLen));
        EXPECT_EQ(H.ChunkSizes(-255), C.Chunks);
        EXPECT_EQ(H.Sent.back().Block.size(), C.HeaderLen + 4);  // the header alone closes it
    }
}

// Even an empty stream takes three messages: the total, one chunk of no bytes and the closing
// block under -4 that carries the header.
TEST(HostBlocks, SendStreamAlwaysChunksAndStopsAtTheFirstRefusal) {
    TScriptedHost Empty;
    ASSERT_TRUE(SendStream(Empty.Sender(), 4, QByteArray(338, 'r'), QByteArray()));
    ASSERT_EQ(Empty.Sent.size(), 3u);
    EXPECT_EQ(Empty.ChunkSizes(-253), std::vector<int>{0});  // one empty chunk
    EXPECT_EQ(Empty.Sent[2].Code, -4);

    TScriptedHost Refusing;
    // Sent already holds the current block here, so size 3 means total, first chunk, second chunk.
    // The other blocks get 0, which the sender must accept as well as 1; only the -1 stops it. The
    // 30000 bytes would otherwise need four chunks.
    Refusing.Answer = [&](int32_t Code, const QByteArray&) { return Code == -253 && Refusing.Sent.size() == 3 ? -1 : 0; };
    EXPECT_FALSE(SendStream(Refusing.Sender(), 4, QByteArray(), QByteArray(30000, 's')));
    EXPECT_EQ(Refusing.Sent.size(), 3u);  // total, two chunks, then nothing
}

namespace {
// A host behind a pipe: blocks are answered in the order posted, the answer fixed when the block is posted.
struct TPipedHost {
    TScriptedHost Host;
    // Answers not yet collected, oldest first. Posting adds one at the back and waiting takes one
    // from the front.
    std::deque<int32_t> Unanswered;
    size_t MostInFlight = 0;
    TPipe Pipe() {
        return {[this](int32_t Code, const QByteArray& Block) {
                    Unanswered.push_back(Host.Sender()(Code, Block));
                    // Measured after the push, so the block just posted is included in the count.
                    MostInFlight = std::max(MostInFlight, Unanswered.size());
                },
                [this] {
                    // Waiting with nothing posted is an error of the sender under test. It is
                    // reported, and -1 is returned because front() on an empty deque is undefined.
                    EXPECT_FALSE(Unanswered.empty());
                    if (Unanswered.empty()) return -1;
                    const int32_t R = Unanswered.front();
                    Unanswered.pop_front();
                    return R;
                }};
    }
};
}  // namespace

// Runs the same payload through the waiting and the pipelined sender and demands identical
// messages in identical order. 100 bytes go in a single message; 5 * 8190 + 17 = 40967 bytes make
// five full chunks and one of 17 bytes.
TEST(HostBlocks, PipelinedBlockSendsWhatTheWaitingSenderSendsWithABoundInFlight) {
    QByteArray Data(5 * ChunkSize + 17, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator Rng(5);
    for (char& C : Data) C = char(Rng.bounded(256));
    for (const qsizetype PayloadLen : {qsizetype(100), Data.size()}) {
        SCOPED_TRACE(PayloadLen);
        const QByteArray Payload = Data.left(PayloadLen);
        TScriptedHost Waiting;
        ASSERT_TRUE(SendBlock(Waiting.Sender(), 9, QByteArray(4, 'h'), Payload));
        TPipedHost Piped;
        ASSERT_TRUE(SendBlockPipelined(Piped.Pipe(), 9, QByteArray(4, 'h'), Payload, 3));
        ASSERT_EQ(Piped.Host.Sent.size(), Waiting.Sent.size());
        for (size_t I = 0; I < Waiting.Sent.size(); ++I) {
            EXPECT_EQ(Piped.Host.Sent[I].Code, Waiting.Sent[I].Code);
            EXPECT_EQ(Piped.Host.Sent[I].Block, Waiting.Sent[I].Block);
        }
        // An answer left here would be mistaken for the reply to a later block on the same pipe.
        EXPECT_TRUE(Piped.Unanswered.empty());
        // The short payload went whole, so there is no total to read and no chunk to put together.
        if (PayloadLen < BufferSize) continue;
        EXPECT_EQ(Piped.MostInFlight, 3u);  // six chunks, three unanswered at most
        // The receiver puts the chunks together into the bytes sent.
        TChunkReceiver Rx;
        uint32_t Total;
        ASSERT_TRUE(ReadTotal(Piped.Host.Sent[0].Block, Total));
        ASSERT_TRUE(Rx.Start(Total));
        // Only the -255 blocks are fed to the receiver; the total was read above and the closing
        // block carries just the header.
        for (const TSent& S : Piped.Host.Sent) {
            QByteArray Chunk;
            if (S.Code == -255) { ASSERT_TRUE(ReadCounted(S.Block, Chunk) && Rx.Append(Chunk)); }
        }
        EXPECT_TRUE(Rx.Complete());
        EXPECT_EQ(Rx.Data(), Payload);
    }
}

TEST(HostBlocks, PipelinedBlockFailsAtARefusedChunkAndPostsNoChunkAfterIt) {
    const QByteArray Payload(10 * ChunkSize, 'p');
    // The fourth chunk is refused; with four in flight, chunks 5 to 7 were posted before its answer came.
    TPipedHost Piped;
    // Both Answer functions below count in this one variable, so it is reset before the second
    // transfer. The && makes the count rise for chunks only, not for the total or the closing
    // block.
    int Chunks = 0;
    Piped.Host.Answer = [&](int32_t Code, const QByteArray&) { return Code == -255 && ++Chunks == 4 ? -1 : 1; };
    EXPECT_FALSE(SendBlockPipelined(Piped.Pipe(), 9, QByteArray(4, 'h'), Payload, 4));
    // Chunks 1 to 4 go out first. The answers to 1, 2 and 3 each let one more go, which are 5, 6
    // and 7; then the answer to 4 is the refusal and posting stops.
    EXPECT_EQ(Piped.Host.ChunkSizes(-255).size(), 7u);
    EXPECT_EQ(Piped.Host.Sent.back().Code, -255);  // no closing header
    EXPECT_TRUE(Piped.Unanswered.empty());          // every answer taken

    // The last chunk refused: the closing header does not go either.
    TPipedHost Last;
    Chunks = 0;
    // The tenth chunk is the last, so this holds only if the sender collects all chunk answers
    // before it posts the closing header.
    Last.Host.Answer = [&](int32_t Code, const QByteArray&) { return Code == -255 && ++Chunks == 10 ? -1 : 1; };
    EXPECT_FALSE(SendBlockPipelined(Last.Pipe(), 9, QByteArray(4, 'h'), Payload, 4));
    EXPECT_EQ(Last.Host.Sent.back().Code, -255);

    // A refused total: no chunk at all.
    TPipedHost NoTotal;
    NoTotal.Host.Answer = [](int32_t Code, const QByteArray&) { return Code == -254 ? -1 : 1; };
    EXPECT_FALSE(SendBlockPipelined(NoTotal.Pipe(), 9, QByteArray(4, 'h'), Payload));
    // One message in all shows that the total's answer is awaited before the first chunk is
    // posted.
    EXPECT_EQ(NoTotal.Host.Sent.size(), 1u);
}

TEST(HostBlocks, ReadersRefuseLengthsPastTheBlockAndChunksPastTheTotal) {
    QByteArray D, H;
    // The count is two bytes, low byte first: here it claims 3 with 2 bytes following. The literal
    // is split because "\x00ab" would be read as one hex escape, and the size is given because the
    // zero byte would otherwise end the text.
    EXPECT_FALSE(ReadCounted(QByteArray("\x03\x00" "ab", 4), D));
    EXPECT_TRUE(ReadCounted(QByteArray("\x02\x00" "ab", 4), D));
    EXPECT_EQ(D, QByteArray("ab"));
    EXPECT_FALSE(ReadCounted(QByteArray("\x01", 1), D));
    EXPECT_FALSE(ReadFramed(QByteArray("\x05\x00" "abc", 5), H, D));
    uint32_t T;
    // A total takes four bytes, so three are too few.
    EXPECT_FALSE(ReadTotal(QByteArray(3, '\0'), T));

    TChunkReceiver R;
    EXPECT_FALSE(R.Append("x"));  // no total yet
    // One full chunk plus one byte, so that the chunk limit and the total can be tested apart:
    // 8191 bytes fit the total but exceed the 8190 allowed in a chunk.
    R.Start(8191);
    EXPECT_FALSE(R.Append(QByteArray(8191, 'x')));  // more than a chunk
    EXPECT_TRUE(R.Append(QByteArray(8190, 'x')));
    EXPECT_FALSE(R.Complete());
    // One byte is still missing and two are offered. The refusal must leave the receiver as it
    // was, since the single byte after it completes the transfer.
    EXPECT_FALSE(R.Append("yz"));  // past the total
    EXPECT_TRUE(R.Append("y"));
    EXPECT_TRUE(R.Complete());
}

TEST(HostLines, EveryLineEndsInCrLfSoNoLinesDiffersFromOneEmptyLine) {
    EXPECT_EQ(JoinHostLines({}), QByteArray());
    EXPECT_EQ(JoinHostLines({QByteArray()}), QByteArray("\r\n"));
    EXPECT_EQ(SplitHostLines("\r\n"), QList<QByteArray>{QByteArray()});
    EXPECT_TRUE(SplitHostLines("").isEmpty());
    // CR LF, a lone LF and a lone CR each end one line, and a last line without an ending still
    // counts.
    EXPECT_EQ(SplitHostLines("a\r\nb\nc\rd"), Lines({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitHostLines("a\r\n\r\nb\xFE"), Lines({"a", "", "b\xFE"}));
    // The folder and both extensions are dropped from the path before the prefix is added.
    EXPECT_EQ(HostLinkServiceName(QStringLiteral("/opt/ard/ArdCOSer.exe.old")), QStringLiteral("pl.veltor.ArdCOSer"));
}

// With valves, byte 14 selects type 117 instead of 14, so 14 and 117 (\x75) together still give
// one type. An empty line reports that there is no filter.
TEST(TypeFilter, EachByteIsATypeAnd254StandsForTypeZero) {
    struct TCase {
        QByteArray Line;
        bool Valves;
        std::vector<int> Types;  // empty: no filter
    } Cases[] = {
        {"", false, {}},
        {"\x01\xFE", false, {0, 1}},
        {"\x0E", true, {117}},
        {"\x0E", false, {14}},
        {"\x0E\x75", true, {117}},
        {"\xFF\x7F", false, {127, 255}},
    };
    for (const TCase& C : Cases) {
        TTypeFilter F;
        const bool Any = BuildTypeFilter(C.Line, C.Valves, F);
        EXPECT_EQ(Any, !C.Types.empty());
        // Types are gathered in rising order, so the expected lists must be sorted too: \xFF\x7F
        // is listed as 127, 255.
        std::vector<int> Got;
        for (int T = 0; T < 256; ++T)
            if (F.test(size_t(T))) Got.push_back(T);
        EXPECT_EQ(Got, C.Types);
    }
}

// An exchange object whose outgoing blocks land in the scripted host. Host is declared before Obj
// because Obj's callback uses it, and members are destroyed in reverse order. The number given to
// Obj, 77, must come back as the addressee of each block.
class Exchange : public ::testing::Test {
protected:
    TScriptedHost Host;
    TCopyDataObject Obj{77, [this](uint32_t To, int32_t Code, const QByteArray& Block) {
                            EXPECT_EQ(To, 77u);
                            return Host.Sender()(Code, Block);
                        }};
    std::vector<QString> Log;
    void SetUp() override {
        SetHostLog([this](const QString& M) { Log.push_back(M); });
    }
    // The log callback points into this fixture, which is destroyed after its test, so it has to
    // be removed here.
    void TearDown() override { SetHostLog(nullptr); }
};

TEST_F(Exchange, APositive14StartsTheStreamAfreshANegativeOneAppends) {
    EXPECT_EQ(Obj.HandleCopyData(14, Counted("one")), 1);
    EXPECT_EQ(Obj.HandleCopyData(14, Counted("two")), 1);
    EXPECT_EQ(Obj.InStream(), QByteArray("two"));
    EXPECT_EQ(Obj.HandleCopyData(-14, Counted("three")), 1);
    EXPECT_EQ(Obj.InStream(), QByteArray("twothree"));
    // 13 reads back from the start, piece by piece, as -251 blocks.
    EXPECT_EQ(Obj.HandleCopyData(-13, ReadRequest(5)), 1);
    EXPECT_EQ(Obj.HandleCopyData(-13, ReadRequest(100)), 1);
    // The data reaches the host as messages of their own, while the call itself returns just 1.
    // Asking for 100 bytes when 3 are left yields those 3 and is no error.
    ASSERT_EQ(Host.Sent.size(), 2u);
    EXPECT_EQ(Host.Sent[0].Code, -251);
    EXPECT_EQ(Host.Sent[0].Block, Counted("twoth"));
    EXPECT_EQ(Host.Sent[1].Block, Counted("ree"));
}

TEST_F(Exchange, ChunksAreReassembledIntoThePayload) {
    QByteArray Data(100 * 1024, '\0');
    // The pattern repeats every 256 bytes, and 8190 is not a multiple of that, so neighbouring
    // chunks begin at different points of it and a swap would show.
    for (int I = 0; I < Data.size(); ++I) Data[I] = char(I * 7);
    ASSERT_EQ(Obj.HandleCopyData(254, Total(uint32_t(Data.size()))), 1);
    for (qsizetype Pos = 0; Pos < Data.size(); Pos += ChunkSize)
        ASSERT_EQ(Obj.HandleCopyData(-255, Counted(Data.mid(Pos, ChunkSize))), 1);
    EXPECT_EQ(Obj.Payload(), Data);
    EXPECT_EQ(Obj.HandleCopyData(-255, Counted("x")), -1);  // past the total
    EXPECT_EQ(Obj.Payload(), Data);
    // Only the refused extra chunk was logged; the accepted blocks add no line.
    EXPECT_EQ(Log.size(), 1u);
}

TEST_F(Exchange, ATotalOverTheLimitIsRefusedAndLeavesNoTransfer) {
    struct TCase {
        uint32_t Total;
        // Expected answer both to the total and to the chunk sent after it.
        int32_t Result;
    } Cases[] = {{MaxTransferSize, 1}, {MaxTransferSize + 1, -1}, {0xFFFFFFFFu, -1}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Total);
        ASSERT_EQ(Obj.HandleCopyData(-254, Total(C.Total)), C.Result);
        // A refused total opens no transfer: its chunks are refused as chunks without a total.
        EXPECT_EQ(Obj.HandleCopyData(-255, Counted("abc")), C.Result);
    }
    // Two refused totals and their two refused chunks make four lines. The first case leaves a
    // transfer open, so the refusal in the second must also close that one, or its chunk would be
    // accepted.
    EXPECT_EQ(Log.size(), 4u);
}

TEST_F(Exchange, ReassemblyAllocatesInProportionToTheSize) {
    // 32 MB in 8190-byte chunks: copying what has come for every chunk would move 64 GB.
    QByteArray Data(32 << 20, '\0');
    // Marks one byte in each 4096 with its block number, which wraps after 256 blocks, so
    // misplaced data is noticed without filling all 32 MB.
    for (qsizetype I = 0; I < Data.size(); I += 4096) Data[I] = char(I >> 12);
    ASSERT_EQ(Obj.HandleCopyData(-254, Total(uint32_t(Data.size()))), 1);
    // The chunks are made before the watch, so that it sees only what reassembly allocates.
    std::vector<QByteArray> Chunks;
    // 4097 full chunks leave 2 bytes over, hence the shorter last one.
    for (qsizetype Pos = 0; Pos < Data.size(); Pos += ChunkSize)
        Chunks.push_back(Counted(Data.constData() + Pos, std::min<qsizetype>(ChunkSize, Data.size() - Pos)));
    // A failed ASSERT inside this lambda leaves only the lambda; the checks below still run.
    const TAllocations A = AllocationsIn([&] {
        for (const QByteArray& C : Chunks) ASSERT_EQ(Obj.HandleCopyData(-255, C), 1);
    });
    // Growing by copying what has come for every chunk would allocate about 64 GB here.
    EXPECT_LT(A.Total, size_t(Data.size()) * 8);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 32 MB arrays on a mismatch.
    EXPECT_TRUE(Obj.Payload() == Data);
}

// A start over the limit leaves the receiver inactive but usable: the next start with an allowed
// total works.
TEST(HostBlocks, TheChunkReceiverTakesATotalUpToTheLimit) {
    TChunkReceiver R;
    R.Start(MaxTransferSize + 1);
    EXPECT_FALSE(R.Active());
    EXPECT_FALSE(R.Append("x"));
    R.Start(MaxTransferSize);
    EXPECT_TRUE(R.Active());
    EXPECT_TRUE(R.Append("x"));
}

// The parameter area holds 264 bytes. A block of 265 is refused whole rather than cut, and the
// earlier contents stay.
TEST_F(Exchange, AreasTakeWhatFitsAndRefuseTheRest) {
    QByteArray Params(264, 'n');
    EXPECT_EQ(Obj.HandleCopyData(2, Counted(Params)), 1);
    EXPECT_EQ(Obj.Params(), Params);
    EXPECT_EQ(Obj.HandleCopyData(2, Counted(QByteArray(265, 'm'))), -1);
    EXPECT_EQ(Obj.Params(), Params);  // untouched
    // Without a picture module: the picture codes answer as for an unknown handle, 5 and 6 as always.
    EXPECT_EQ(Obj.HandleCopyData(5, Counted(QByteArray(4, '\1'))), 1);
    EXPECT_EQ(Obj.HandleCopyData(6, QByteArray()), -1);
    EXPECT_EQ(Obj.HandleCopyData(8, Counted(QByteArray(4, '\1'))), -1);
    EXPECT_EQ(Obj.HandleCopyData(12, QByteArray()), -1);
    EXPECT_EQ(Obj.HandleCopyData(16, QByteArray()), -1);
    EXPECT_THROW(Obj.LoadPictureFromFile(), std::exception);
    EXPECT_TRUE(Host.Sent.empty());
    // The answer is -1 here as well, yet the call has an effect: the object is marked gone.
    EXPECT_EQ(Obj.HandleCopyData(250, QByteArray()), -1);
    EXPECT_TRUE(Obj.Gone());
}

TEST(Edition, KeysHeaderFieldsAndDescriptors) {
    InitializeEdition();
    EXPECT_EQ(EditionKey, QStringLiteral("DO16_32_1_0_Ardol"));
    EXPECT_EQ(ProductKey, QStringLiteral("DO16_32_1_0"));
    EXPECT_EQ(FileFormatVersion, 1);
    // Each header text must be exactly 15 characters; shorter ones are padded with spaces, as
    // "Ardol" is with ten.
    for (const String* T : {&FileHeaderText1, &FileHeaderText2, &FileHeaderText3, &FileHeaderText4, &FileHeaderText5})
        EXPECT_EQ(T->size(), 15);
    EXPECT_EQ(FileHeaderText4, QStringLiteral("Ardol          "));
    EXPECT_EQ(ProducersIndexVerInfo()->Name(0), QStringLiteral("QOTKAPRO3.00"));
    EXPECT_EQ(ValvesIndexVerInfo()->Name(0), QStringLiteral("QOTKDZTG3.00"));
    EXPECT_EQ(WaterCp, 4186.0);
    // Stores 0 to 2 exist; the next number gives null.
    for (Byte Store : {0, 1, 2}) EXPECT_NE(GetSettingsStore(Store), nullptr);
    EXPECT_EQ(GetSettingsStore(3), nullptr);
}

// One object takes all 5000 blocks, so each meets the state left by those before it. The fixed
// seed makes a failing sequence repeatable.
TEST_F(Exchange, RandomBlocksAreAnsweredOneOrMinusOneAndNeverWrittenPast) {
    // Blocks the host might send, damaged at random: lengths, totals and codes.
    QRandomGenerator Rng(4102);
    // 250 is not in this list, since it marks the object gone.
    const int32_t Codes[] = {2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 249, 251, 254, 255, 77, 0};
    for (int I = 0; I < 5000; ++I) {
        int32_t Code = Codes[Rng.bounded(int(std::size(Codes)))];
        if (Rng.bounded(2)) Code = -Code;
        QByteArray Block(Rng.bounded(40), '\0');
        for (char& C : Block) C = char(Rng.bounded(256));
        // Clears the high byte of the count. A random one is nearly always nonzero, which claims
        // at least 256 bytes in a block of at most 39, so few blocks would get past the length
        // check.
        if (Rng.bounded(3) == 0 && Block.size() >= 2) Block[1] = 0;  // plausible small lengths too
        const int32_t R = Obj.HandleCopyData(Code, Block);
        ASSERT_TRUE(R == 1 || R == -1) << Code;
        // Checked after every block, so a write past the parameter area is caught at the block
        // that caused it.
        ASSERT_LE(Obj.Params().size(), 264);
    }
    EXPECT_FALSE(Log.empty());
}

