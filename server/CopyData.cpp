/*
 * Serves the numbered blocks a host window sends and sends blocks back. HandleCopyData catches and
 * logs failures and passes the block to Act, which switches on the code without its sign; a code
 * of zero or more first drops the transfer under way, a negative one continues it. Blocks such as
 * 2 and 9 leave data that later calls read, while 14, 251, 254 and 255 carry transfers. Pictures,
 * drawing files and the underfloor calculation are reached through services set from outside.
 * TCopyDataStream turns reads and writes into blocks -13 and -14, the bytes of a read arriving in
 * a nested block 251.
 */
#include "server/CopyData.h"

#include "platform/forms/Forms.h"
#include "platform/forms/WaitCursor.h"
#include "platform/system/MessageBoxPast.h"
#include "platform/core/Codec.h"
#include "platform/hostlink/HostLink.h"
#include "server/CatalogModules.h"
#include "server/ServerPaths.h"

#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace HostBlocks;

namespace {
THostPicturesFactory& PicturesFactory() {
    static THostPicturesFactory F;
    return F;
}
THostDrawingFiles* GDrawingFiles = nullptr;
THostUnderfloor* GUnderfloor = nullptr;
THostLog& LogSink() {
    static THostLog L;
    return L;
}

// Low byte first, whatever the machine: handle 258 becomes the bytes 2, 1, 0, 0.
QByteArray HandleBytes(uint32_t Handle) {
    QByteArray B(4, '\0');
    qToLittleEndian(Handle, B.data());
    return B;
}
uint32_t HandleOf(const QByteArray& Area) { return qFromLittleEndian<uint32_t>(Area.constData()); }

// Counts the calls under way, nested ones included; the destructor keeps the count right when a
// call throws.
struct TDepth {
    int& N;
    explicit TDepth(int& Depth) : N(Depth) { ++N; }
    ~TDepth() { --N; }
};

int ModalLevel() { return Application ? Application->ModalLevel() : 0; }

// While a block is served, nobody sees a box the hidden server would show for it, and the host waits
// behind it: the box goes to the log, answered with its default button, and an error box counts so that
// the block is refused. A dialog the block itself opens (the underfloor calculation) is on the screen:
// its boxes are the user's.
class TBlockMessagesToLog {
public:
    TBlockMessagesToLog(int32_t Code, uint32_t Wnd, int& Errors) : FLevel(ModalLevel()) {
        FSink.SetAnswerer([this, Code, Wnd, &Errors](const TMessageBoxRequest& Box) {
            if (ModalLevel() > FLevel) return AnswerPastSink(&FSink, Box);
            HostLog(QStringLiteral("block %1 from window %2: %3: %4").arg(Code).arg(Wnd).arg(Box.Caption, Box.Text));
            if (Box.Icon() == MB_ICONERROR) ++Errors;
            return Box.DefaultButton();
        });
    }

private:
    const int FLevel;
    TMessageBoxTestSink FSink;
};
}  // namespace

void SetHostPicturesFactory(THostPicturesFactory Factory) { PicturesFactory() = std::move(Factory); }
void SetHostDrawingFiles(THostDrawingFiles* Files) { GDrawingFiles = Files; }
void SetHostUnderfloor(THostUnderfloor* Underfloor) { GUnderfloor = Underfloor; }
void SetHostLog(THostLog Log) { LogSink() = std::move(Log); }

void HostLog(const String& Message) {
    if (LogSink())
        LogSink()(Message);
    else
        std::fprintf(stderr, "host link: %s\n", qPrintable(Message));
}

TCopyDataObject::TCopyDataObject(uint32_t Wnd, TCopyDataSender Send, const QString& Peer)
    : FWnd(Wnd), FPeer(Peer), FSend(std::move(Send)) {
    if (!FSend)
        FSend = [Peer](uint32_t To, int32_t Code, const QByteArray& Block) {
            return int32_t(THostLinkServer::Instance().SendCopyData(Peer, To, Code, Block));
        };
}

TCopyDataObject::~TCopyDataObject() {
    Reset();
    if (FPictures) FPictures->Clear();
}

// Drops the transfer under way. The areas filled by blocks such as 2 and 9 stay, as
// LoadPictureFromFile and EditPicture read them after later blocks.
void TCopyDataObject::Reset() {
    FPayload.clear();
    FChunks.Reset();
    FInStream.reset();
    FInReadPos = 0;
}

QByteArray TCopyDataObject::TakePayload() {
    QByteArray P = std::move(FPayload);
    FPayload.clear();
    return P;
}

int32_t TCopyDataObject::Send(int32_t Code, const QByteArray& Block) {
    if (FWnd == 0) return -1;
    return FSend(FWnd, Code, Block);
}

bool TCopyDataObject::SendBlock(int16_t Code, const QByteArray& Header, const QByteArray& Payload) {
    if (FWnd == 0) return false;
    return HostBlocks::SendBlock([this](int32_t C, const QByteArray& B) { return Send(C, B); }, Code, Header, Payload);
}

bool TCopyDataObject::SendStream(int16_t Code, const QByteArray& Header, const QByteArray& Bytes) {
    if (FWnd == 0) return false;
    return HostBlocks::SendStream([this](int32_t C, const QByteArray& B) { return Send(C, B); }, Code, Header, Bytes);
}

bool TCopyDataObject::SendPicture(const THostPicture& P) {
    // The record goes out as it lies in memory, so its field order and packing are part of the
    // exchange.
    QByteArray Rec(reinterpret_cast<const char*>(&P.Rec), sizeof(P.Rec));
    return SendStream(4, Rec, P.Metafile);
}

THostPictures* TCopyDataObject::NeedPictures() {
    // Created at the first need; without a factory it stays null, and each caller checks for that.
    if (!FPictures && PicturesFactory()) FPictures = PicturesFactory()();
    return FPictures.get();
}

String TCopyDataObject::AreaFileName(const QByteArray& Area, int Offset) const {
    const QByteArray Tail = Area.mid(Offset);
    // The name ends at the first zero byte, so what an earlier, longer name left behind it is
    // ignored; with no zero byte the whole tail is the name.
    const qsizetype End = Tail.indexOf('\0');
    return HostFileToLocal(AnsiDecode(End < 0 ? Tail : Tail.left(End)));
}

bool TCopyDataObject::IntoArea(const QByteArray& Block, QByteArray& Area, int32_t Code) {
    QByteArray Data;
    if (!ReadCounted(Block, Data)) {
        HostLog(QStringLiteral("block %1 from window %2: its length field runs past the block").arg(Code).arg(FWnd));
        return false;
    }
    if (Data.size() > Area.size()) {
        HostLog(QStringLiteral("block %1 from window %2: %3 bytes do not fit the %4-byte area")
                    .arg(Code).arg(FWnd).arg(Data.size()).arg(Area.size()));
        return false;
    }
    // Only the leading bytes are replaced and the area keeps its size, so reads at fixed offsets
    // do not depend on the block's length.
    std::memcpy(Area.data(), Data.constData(), size_t(Data.size()));
    return true;
}

int32_t TCopyDataObject::HandleCopyData(int32_t Code, const QByteArray& Block) {
    TDepth D(FDepth);
    // Compared with the count afterwards: an error box logged during the block turns the answer
    // into -1 even if Act returned 1. A nested block's errors count for the outer one too.
    const int ErrorsBefore = FErrorBoxes;
    TBlockMessagesToLog ToLog(Code, FWnd, FErrorBoxes);
    try {
        // The sign decides whether the transfer goes on: 14 starts a new stream, -14 adds to the
        // present one.
        if (Code >= 0) Reset();
        const int32_t Result = Act(Code, Block);
        return FErrorBoxes > ErrorsBefore ? -1 : Result;
    } catch (const std::exception& E) {
        HostLog(QStringLiteral("block %1 from window %2 failed: %3").arg(Code).arg(FWnd).arg(QString::fromUtf8(E.what())));
        return -1;
    }
}

int32_t TCopyDataObject::Act(int32_t Code, const QByteArray& Block) {
    // 64 bits, since negating the lowest 32-bit value would overflow; that code ends in the
    // default case.
    const int64_t Abs = Code < 0 ? -int64_t(Code) : int64_t(Code);
    auto Malformed = [&](const char* What) {
        HostLog(QStringLiteral("block %1 from window %2 refused: %3").arg(Code).arg(FWnd).arg(QLatin1String(What)));
        return -1;
    };
    if (Code >= 0) {
        // A framed block: the payload follows the header. No inbound action reads it, so a block of
        // another shape (a counted area, a read request) is not refused here.
        QByteArray Header;
        if (!ReadFramed(Block, Header, FPayload)) FPayload.clear();
    }
    switch (Abs) {
        case 2:
            return IntoArea(Block, FParams, Code) ? 1 : -1;
        case 3: {
            if (!IntoArea(Block, FSaveRequest, Code)) return -1;
            THostPictures* P = NeedPictures();
            const uint32_t H = HandleOf(FSaveRequest);
            if (!P || !P->Contains(H)) return -1;
            // The request holds the handle in bytes 0 to 3, the version in 4 to 7, the backup flag
            // in 8 and the file name from 9 on.
            const int32_t Version = qFromLittleEndian<int32_t>(FSaveRequest.constData() + 4);
            const bool KeepBackup = FSaveRequest[8] != 0;
            return P->SaveDrawingAs(H, AreaFileName(FSaveRequest, 9), Version, KeepBackup) ? 1 : -1;
        }
        case 5: {
            if (!IntoArea(Block, FPicHandle, Code)) return -1;
            THostPictures* P = NeedPictures();
            // The picture an open dialog edits stays: the dialog reads it again when it closes.
            if (FEditedPicture != 0 && HandleOf(FPicHandle) == FEditedPicture)
                return Malformed("the picture is open in its properties dialog");
            // A picture already gone also answers 1: the state the host asked for is reached.
            if (P && P->Contains(HandleOf(FPicHandle))) P->Delete(HandleOf(FPicHandle));
            return 1;
        }
        case 6:
            if (FEditedPicture != 0) return Malformed("a picture of the window is open in its properties dialog");
            if (THostPictures* P = NeedPictures()) P->Clear();
            return -1;
        case 7: {
            if (!IntoArea(Block, FPicHandle, Code)) return -1;
            THostPictures* P = NeedPictures();
            if (!P || !P->Contains(HandleOf(FPicHandle))) return -1;
            const uint32_t Copy = P->Clone(HandleOf(FPicHandle));
            if (!Copy) return -1;
            FPicHandle = HandleBytes(Copy);
            return SendBlock(7, FPicHandle, QByteArray()) ? 1 : -1;
        }
        case 8: {
            if (!IntoArea(Block, FPicHandle, Code)) return -1;
            THostPictures* P = NeedPictures();
            if (!P || !P->Contains(HandleOf(FPicHandle))) return -1;
            THostPicture Pic;
            bool Rendered;
            {
                TWaitCursor Wait;
                Rendered = P->Render(HandleOf(FPicHandle), Pic);
            }
            const bool Sent = Rendered && SendPicture(Pic);
            Reset();
            return Sent ? 1 : -1;
        }
        case 9: {
            QByteArray Rec(sizeof(TCopyDataPictureRec), '\0');
            // The record starts from its present content, so a shorter block changes just the
            // leading part: 4 bytes replace the first 4 and keep the rest.
            std::memcpy(Rec.data(), &FPicRec, sizeof(FPicRec));
            if (!IntoArea(Block, Rec, Code)) return -1;
            std::memcpy(&FPicRec, Rec.constData(), sizeof(FPicRec));
            THostPictures* P = NeedPictures();
            return P && P->Contains(FPicRec.PictureHandle) ? 1 : -1;
        }
        case 10: {
            if (!IntoArea(Block, FPicHandle, Code)) return -1;
            THostPictures* P = NeedPictures();
            if (!P || !P->Contains(HandleOf(FPicHandle))) return -1;
            TCopyDataObjectStream S(this);
            // Store writes to the host itself: its bytes go out as blocks -14 while this block is
            // still being served.
            P->Store(HandleOf(FPicHandle), S);
            return 1;
        }
        case 12: {
            THostPictures* P = NeedPictures();
            if (!P) return Malformed("no picture module is built into this server");
            uint32_t H;
            const int ErrorsBefore = FErrorBoxes;
            {
                TCopyDataObjectStream S(this);
                // Load pulls its bytes from the host with requests -13, so nested blocks are
                // served here before it returns.
                H = P->Load(S);
            }
            if (!H) return -1;
            // A record whose graphic did not read (its error is in the log) is not kept.
            if (FErrorBoxes > ErrorsBefore) {
                P->Delete(H);
                return -1;
            }
            FPicHandle = HandleBytes(H);
            return SendBlock(11, FPicHandle, QByteArray()) ? 1 : -1;
        }
        case 13: {
            uint16_t N;
            if (!ReadRequestCount(Block, N)) return Malformed("a read request needs its 2-byte count");
            if (N > ChunkSize) return Malformed("a read request asks for more than 8190 bytes");
            QByteArray Bytes;
            // FInReadPos moves on by what was taken. A 10000-byte stream asked for 8190 bytes each
            // time gives 8190, then 1810, then empty answers.
            if (FInStream && FInReadPos < FInStream->Size()) {
                // Read in place: a copy of the whole stream per request made reading it back quadratic.
                const int64_t Take = std::min<int64_t>(N, FInStream->Size() - FInReadPos);
                Bytes = QByteArray(static_cast<const char*>(FInStream->Memory()) + FInReadPos, qsizetype(Take));
                FInReadPos += Take;
            }
            return Send(-251, Counted(Bytes)) >= 0 ? 1 : -1;
        }
        case 14: {
            QByteArray Data;
            if (!ReadCounted(Block, Data)) return Malformed("its length field runs past the block");
            if (!FInStream) FInStream = std::make_unique<TMemoryStream>();
            // Appends at the end; reading has its own FInReadPos, so requests and new data can
            // alternate.
            FInStream->Seek(0, soEnd);
            FInStream->WriteBuffer(Data.constData(), int32_t(Data.size()));
            return 1;
        }
        case 15: {
            if (!IntoArea(Block, FConvertName, Code)) return -1;
            if (!GDrawingFiles) return Malformed("no CAD module is built into this server");
            TWaitCursor Wait;
            return GDrawingFiles->RewriteAsDwg(AreaFileName(FConvertName, 0)) ? 1 : -1;
        }
        case 16:
            if (!GUnderfloor) return Malformed("no underfloor module is built into this server");
            // Needs code -16 when blocks 14 brought the input, because 16 clears the stream first
            // and the calculation would get an empty one.
            RunUnderfloorCalc();
            return 1;
        case 249:
            Reset();
            return -1;
        case 250:
            // Sets a flag and destroys nothing, as outer calls of this object may still be on the
            // stack.
            FGone = true;
            return -1;
        case 251: {
            QByteArray Data;
            if (!ReadCounted(Block, Data)) return Malformed("its length field runs past the block");
            // Done after the length check, so a malformed -251 leaves the transfer alone, and
            // before the payload is set, which Reset would clear.
            Reset();
            FPayload = Data;
            return 1;
        }
        case 254: {
            uint32_t Total;
            if (!ReadTotal(Block, Total)) return Malformed("a total block needs 4 bytes");
            if (Total > MaxTransferSize) {
                // Its chunks must not go into the transfer before it; the inbound stream stays.
                FChunks.Reset();
                return Malformed("the total is over the 64 MiB a transfer may carry");
            }
            // Reset must come before Start, or it would drop the new total with the old chunks.
            Reset();
            FChunks.Start(Total);
            return 1;
        }
        case 255: {
            QByteArray Data;
            if (!ReadCounted(Block, Data)) return Malformed("its length field runs past the block");
            // A chunk has to come as -255: with 255 the chunks are reset before this check.
            if (!FChunks.Active()) return Malformed("a chunk without a total before it");
            if (!FChunks.Append(Data)) return Malformed("the chunks run past the announced total");
            return 1;
        }
        default:
            return Malformed("unknown code");
    }
}

void TCopyDataObject::RunUnderfloorCalc() {
    TDepth D(FDepth);
    // Runs on every way out, exceptions too. R is declared before S, so S is gone by the time
    // Reset frees the memory stream under it.
    struct TResetAfter {
        TCopyDataObject* O;
        ~TResetAfter() { O->Reset(); }
    } R{this};
    if (!GUnderfloor) throw ECatalogNotAvailable(QStringLiteral("The underfloor calculation is not available in this server"));
    if (!FInStream) FInStream = std::make_unique<TMemoryStream>();
    // Appending in block 14 left the position at the end, so it goes back to the start for the
    // calculation to read.
    FInStream->SetPosition(0);
    TObjectStream S(static_cast<TStream*>(FInStream.get()));
    GUnderfloor->Run(S);
}

bool TCopyDataObject::LoadPictureFromFile() {
    TDepth D(FDepth);
    struct TResetAfter {
        TCopyDataObject* O;
        ~TResetAfter() { O->Reset(); }
    } R{this};
    THostPictures* P = NeedPictures();
    if (!P) throw ECatalogNotAvailable(QStringLiteral("Pictures are not available in this server"));
    THostPicture Pic;
    TWaitCursor Wait;
    // The file name begins at byte 8 of the area that block 2 filled.
    const uint32_t H = P->LoadFromFile(AreaFileName(FParams, 8), Pic);
    if (!H) return false;
    if (SendPicture(Pic)) return true;
    P->Delete(H);  // the host never heard of it
    return false;
}

bool TCopyDataObject::EditPicture() {
    TDepth D(FDepth);
    struct TResetAfter {
        TCopyDataObject* O;
        ~TResetAfter() { O->Reset(); }
    } R{this};
    THostPictures* P = NeedPictures();
    if (!P || !P->EditAvailable()) throw ECatalogNotAvailable(QStringLiteral("Pictures are not available in this server"));
    // A copy: a block 9 that comes while the dialog is open must not rename the picture under it.
    const TCopyDataPictureRec Rec = FPicRec;
    if (!P->Contains(Rec.PictureHandle)) return false;
    THostPicture Pic;
    {
        // Blocks are served inside the dialog: this window's own block 5 or 6 would free the picture
        // the dialog edits and reads again when it closes.
        struct THold {
            uint32_t& Held;
            ~THold() { Held = 0; }
        } Hold{FEditedPicture};
        // While this is set, block 5 for this picture and block 6 are refused. Hold clears it on
        // leaving the inner scope, so before the result is sent.
        FEditedPicture = Rec.PictureHandle;
        if (!P->Edit(Rec, Pic)) return false;
    }
    return SendPicture(Pic);
}

// ---- Streams over the exchange ----

int32_t TCopyDataStream::Read(void* Buffer, int32_t Count) {
    auto* Out = static_cast<char*>(Buffer);
    int32_t Done = 0;
    // Works in pieces of at most ChunkSize: 10000 bytes are asked for as 8190 and 1810. A failure
    // returns 0 even if earlier pieces are already in the buffer, so the result is either Count or
    // 0.
    while (Done < Count) {
        const int32_t N = std::min<int32_t>(ChunkSize, Count - Done);
        // The host's answer, block 251, is served by HandleCopyData while Send waits, so the
        // payload is there when Send returns.
        if (FOwner->Send(-13, ReadRequest(uint16_t(N))) < 0) return 0;
        const QByteArray Got = FOwner->TakePayload();
        if (Got.size() != N) return 0;  // the host answered with another count: the stream is broken
        std::memcpy(Out + Done, Got.constData(), size_t(N));
        Done += N;
    }
    return Count;
}

int32_t TCopyDataStream::Write(const void* Buffer, int32_t Count) {
    const auto* In = static_cast<const char*>(Buffer);
    int32_t Done = 0;
    while (Done < Count) {
        const int32_t N = std::min<int32_t>(ChunkSize, Count - Done);
        if (FOwner->Send(-14, Counted(In + Done, N)) < 0) return 0;
        Done += N;
    }
    return Count;
}

TCopyDataObjectStream::TCopyDataObjectStream(TCopyDataObject* Owner)
    : TObjectStream(std::unique_ptr<TStream>(new TCopyDataStream(Owner))) {
    SetVersionIndex(0);
    // Sent before the first byte moves; received here, the same code drops the transfer under way.
    // Owner is borrowed and must outlive the stream, while the base class owns the new
    // TCopyDataStream.
    Owner->SendBlock(249, QByteArray(), QByteArray());
}
