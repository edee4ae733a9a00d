// The EMF file format: checking images from outside, handles over them, and writing records.
#include "platform/graphics/Metafile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Copies through memcpy because P may sit at any alignment, then converts from the file's
// little-endian order. The caller must have made sure that four bytes are there.
uint32_t Get32(const char* P) {
    uint32_t V;
    std::memcpy(&V, P, 4);
    return qFromLittleEndian(V);
}

// Covers the fixed fields read below, the last of which starts at offset 84 and takes four bytes.
constexpr DWORD MinHeaderSize = 88;
// A file's record count is bounded by its size anyway; this only refuses absurd images early.
constexpr qint64 MaxImageSize = qint64(1) << 31;

}  // namespace

static QString CheckEnhMetaFileBytes(const QByteArray& Data, ENHMETAHEADER* Header, bool Walk);

// Returns an empty string when the image is good, otherwise the reason for refusing it. Header may
// be null and is filled only on success.
QString CheckEnhMetaFile(const QByteArray& Data, ENHMETAHEADER* Header) { return CheckEnhMetaFileBytes(Data, Header, true); }

// Walk: every record is checked; without, the header alone (bytes this process's writer made).
static QString CheckEnhMetaFileBytes(const QByteArray& Data, ENHMETAHEADER* Header, bool Walk) {
    // Signed 64-bit, so that the comparisons with 32-bit fields from the data neither wrap nor
    // change sign.
    const qint64 Size = Data.size();
    if (Size < qint64(MinHeaderSize)) return QStringLiteral("The data is too short for an enhanced metafile header.");
    const char* P = Data.constData();
    if (Get32(P) != EMR_HEADER) return QStringLiteral("The data does not start with an enhanced metafile header.");
    DWORD HeaderSize = Get32(P + 4);
    if (Get32(P + 40) != ENHMETA_SIGNATURE) return QStringLiteral("The enhanced metafile signature is missing.");
    if (HeaderSize < MinHeaderSize || HeaderSize % 4 != 0 || HeaderSize > Size)
        return QStringLiteral("The enhanced metafile header has a wrong size (%1).").arg(HeaderSize);
    DWORD Bytes = Get32(P + 48);
    if (Bytes > Size || qint64(Bytes) > MaxImageSize)
        return QStringLiteral("The enhanced metafile is cut short: %1 bytes announced, %2 present.").arg(Bytes).arg(Size);
    // The 20 bytes are the end record as EofRecord writes it, so an 88-byte header needs a total
    // of at least 108.
    if (Bytes < HeaderSize + 20 || Bytes % 4 != 0)
        return QStringLiteral("The enhanced metafile has a wrong total size (%1).").arg(Bytes);
    DWORD NDesc = Get32(P + 60), OffDesc = Get32(P + 64);
    // Summed in 64 bits so that huge values cannot wrap past the test. With an offset of 108 and 5
    // characters the text ends at 118, which fits a header of 120. Later readers of the
    // description rely on this and test no bounds themselves.
    if (NDesc != 0 && (OffDesc < MinHeaderSize || quint64(OffDesc) + quint64(NDesc) * 2 > HeaderSize))
        return QStringLiteral("The enhanced metafile description lies outside its header.");
    // Walk the records: each must fit, and the last one must be the end record.
    qint64 Pos = Walk ? HeaderSize : Bytes;
    // Without the walk Pos already stands at Bytes, so the loop is skipped and the announced total
    // is taken as it is.
    bool Eof = !Walk;
    while (Pos < Bytes) {
        // Type and size take eight bytes and must be present before either is read.
        if (Bytes - Pos < 8) return QStringLiteral("A record of the enhanced metafile is cut short at byte %1.").arg(Pos);
        DWORD Type = Get32(P + Pos), RecSize = Get32(P + Pos + 4);
        // The minimum of 8 also guarantees progress: a record size of zero would keep the loop on
        // the same record forever.
        if (RecSize < 8 || RecSize % 4 != 0 || RecSize > Bytes - Pos)
            return QStringLiteral("Record %1 of the enhanced metafile at byte %2 has a wrong size (%3).")
                .arg(Type).arg(Pos).arg(RecSize);
        if (Type == EMR_HEADER) return QStringLiteral("The enhanced metafile has a second header at byte %1.").arg(Pos);
        Pos += RecSize;
        // The walk stops at the first end record. Bytes after it are not checked, and nBytes below
        // leaves them out.
        if (Type == EMR_EOF) {
            Eof = true;
            break;
        }
    }
    if (!Eof) return QStringLiteral("The enhanced metafile has no end record.");
    if (Header) {
        auto Rect = [&](int Off) {
            return TRect(int32_t(Get32(P + Off)), int32_t(Get32(P + Off + 4)), int32_t(Get32(P + Off + 8)),
                         int32_t(Get32(P + Off + 12)));
        };
        ENHMETAHEADER H;
        H.nSize = HeaderSize;
        H.rclBounds = Rect(8);
        H.rclFrame = Rect(24);
        H.nVersion = Get32(P + 44);
        H.nBytes = DWORD(Pos);  // what is read: up to the end record
        // Taken from the header as stored; the walk does not count the records to compare.
        H.nRecords = Get32(P + 52);
        // The handle count is the low half of this 32-bit word; the upper half is dropped.
        H.nHandles = WORD(Get32(P + 56) & 0xFFFF);
        H.nDescription = NDesc;
        H.offDescription = OffDesc;
        H.nPalEntries = Get32(P + 68);
        H.szlDevice = TSize(int32_t(Get32(P + 72)), int32_t(Get32(P + 76)));
        H.szlMillimeters = TSize(int32_t(Get32(P + 80)), int32_t(Get32(P + 84)));
        *Header = H;
    }
    return QString();
}

// Splits the description at its null characters and drops empty strings at the end: "App\0Pic\0\0"
// gives "App" and "Pic". An empty string between two others stays. Bad data and a missing
// description both give an empty list.
QStringList EnhMetaFileDescription(const QByteArray& Data) {
    ENHMETAHEADER H;
    if (!CheckEnhMetaFile(Data, &H).isEmpty() || H.nDescription == 0) return {};
    QString S;
    for (DWORD I = 0; I < H.nDescription; ++I) {
        // Put together byte by byte, since the offset in the header need not be even and the text
        // is little-endian.
        const char* Q = Data.constData() + H.offDescription + I * 2;
        S += QChar(char16_t(uint8_t(Q[0]) | (uint8_t(Q[1]) << 8)));
    }
    QStringList L = S.split(QChar(0));
    while (!L.isEmpty() && L.last().isEmpty()) L.removeLast();
    return L;
}

// ---- Handles ----

bool IsEnhMetaFile(const void* Emf) { return Gdi::Cast<TGdiEnhMetaFile>(Emf, OBJ_ENHMETAFILE) != nullptr; }

static HENHMETAFILE EnhMetaFileOfBytes(const QByteArray& Data, QString* Error, bool Walk);

static TGdiEnhMetaFile* EmfObject(HENHMETAFILE Emf) { return Gdi::Cast<TGdiEnhMetaFile>(Emf, OBJ_ENHMETAFILE); }

// For bytes from outside: every record up to the end record is checked before a handle exists.
HENHMETAFILE SetEnhMetaFileBits(const QByteArray& Data, QString* Error) { return EnhMetaFileOfBytes(Data, Error, true); }

// Only for bytes made by this process's own writer, since the records are not walked. A header
// that fails the check gives null, without a reason.
HENHMETAFILE SetRecordedEnhMetaFileBits(const QByteArray& Data) { return EnhMetaFileOfBytes(Data, nullptr, false); }

// Error is written only on failure and may be null. The caller owns the returned handle and gives
// it back through DeleteEnhMetaFile.
static HENHMETAFILE EnhMetaFileOfBytes(const QByteArray& Data, QString* Error, bool Walk) {
    ENHMETAHEADER H;
    QString Why = CheckEnhMetaFileBytes(Data, &H, Walk);
    if (!Why.isEmpty()) {
        if (Error) *Error = Why;
        return nullptr;
    }
    auto* E = new TGdiEnhMetaFile;
    // Cuts off what follows the end record: if 200 bytes come in and the end record stops at 180,
    // 180 are kept and the total at offset 48 becomes 180.
    E->Bits = Data.left(H.nBytes);
    // The stored total follows what was kept, so that the bits handed out are consistent (written only
    // when it differs: the bytes stay shared with Data otherwise, a copy less of a large picture).
    DWORD N = qToLittleEndian(H.nBytes);
    // The comparison goes through constData(), which keeps the bytes shared; data() detaches
    // first, so the caller's Data is never changed.
    if (std::memcmp(E->Bits.constData() + 48, &N, 4) != 0) std::memcpy(E->Bits.data() + 48, &N, 4);
    E->Header = H;
    Gdi::Register(E);
    return E;
}

// The bytes are copied into a QByteArray, so the caller's buffer may be released after the call. A
// size of zero is refused by the check as too short.
HENHMETAFILE SetEnhMetaFileBits(UINT Size, const BYTE* Data, QString* Error) {
    if (!Data) {
        if (Error) *Error = QStringLiteral("No data.");
        return nullptr;
    }
    return SetEnhMetaFileBits(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)), Error);
}

QByteArray EnhMetaFileBits(HENHMETAFILE Emf) {
    TGdiEnhMetaFile* E = EmfObject(Emf);
    return E ? E->Bits : QByteArray();
}

// Meant to be called twice: a null Buffer returns the size needed, then a buffer of at least that
// size receives the bytes. A smaller one is left untouched and gives 0, as a bad handle does.
UINT GetEnhMetaFileBits(HENHMETAFILE Emf, UINT Size, BYTE* Buffer) {
    TGdiEnhMetaFile* E = EmfObject(Emf);
    if (!E) return 0;
    UINT N = UINT(E->Bits.size());
    if (!Buffer) return N;
    if (Size < N) return 0;
    std::memcpy(Buffer, E->Bits.constData(), N);
    return N;
}

HENHMETAFILE GetEnhMetaFile(const QString& FileName, QString* Error) {
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) {
        if (Error) *Error = QStringLiteral("Cannot open %1: %2").arg(FileName, F.errorString());
        return nullptr;
    }
    // Tested before readAll, so that an oversized file is never loaded into memory.
    if (F.size() > MaxImageSize) {
        if (Error) *Error = QStringLiteral("%1 is too large for a metafile.").arg(FileName);
        return nullptr;
    }
    return SetEnhMetaFileBits(F.readAll(), Error);
}

// An empty FileName makes a copy in memory only. Otherwise the file is written first, and if that
// fails no handle is made. The copy is a handle of its own, to be deleted separately, though the
// bytes stay shared.
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE Emf, const QString& FileName) {
    TGdiEnhMetaFile* E = EmfObject(Emf);
    if (!E) return nullptr;
    if (!FileName.isEmpty()) {
        // QSaveFile replaces the target only at commit(), so a failed write leaves an existing
        // file as it was.
        QSaveFile F(FileName);
        if (!F.open(QIODevice::WriteOnly) || F.write(E->Bits) != E->Bits.size() || !F.commit()) return nullptr;
    }
    auto* C = new TGdiEnhMetaFile;
    C->Bits = E->Bits;
    C->Header = E->Header;
    Gdi::Register(C);
    return C;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE Emf) {
    TGdiEnhMetaFile* E = EmfObject(Emf);
    if (!E) return FALSE;
    // Taken out of the register before the memory goes, so that the register does not hold a
    // pointer to a deleted object.
    Gdi::Unregister(E);
    delete E;
    return TRUE;
}

// Hands out the header as parsed when the handle was made, not the raw bytes of the image; Size is
// therefore measured against the structure.
UINT GetEnhMetaFileHeader(HENHMETAFILE Emf, UINT Size, ENHMETAHEADER* Header) {
    TGdiEnhMetaFile* E = EmfObject(Emf);
    if (!E) return 0;
    if (!Header) return UINT(sizeof(ENHMETAHEADER));
    if (Size < sizeof(ENHMETAHEADER)) return 0;
    *Header = E->Header;
    return UINT(sizeof(ENHMETAHEADER));
}

// A bad handle gives UINT(-1), which keeps it apart from 0 for a picture without description. Text
// longer than Size is cut, and no terminating null is added.
UINT GetEnhMetaFileDescription(HENHMETAFILE Emf, UINT Size, char16_t* Buffer) {
    TGdiEnhMetaFile* E = EmfObject(Emf);
    if (!E) return UINT(-1);
    const ENHMETAHEADER& H = E->Header;
    if (!Buffer) return H.nDescription;
    UINT N = std::min<UINT>(Size, H.nDescription);
    for (UINT I = 0; I < N; ++I) {
        const char* Q = E->Bits.constData() + H.offDescription + I * 2;
        Buffer[I] = char16_t(uint8_t(Q[0]) | (uint8_t(Q[1]) << 8));
    }
    return N;
}

// Each axis has its own scale. A device of 1920 pixels and 508 mm gives 1920 / 50800 pixels per
// unit, so a frame edge at 2540 lands on pixel 96. Without a size in millimetres 96 pixels per
// inch are assumed.
TRect EnhMetaFileFramePixels(const ENHMETAHEADER& H) {
    // 0.01 mm to reference pixels; rounded so that a frame written from pixel bounds comes back exactly.
    double SX = H.szlMillimeters.cx > 0 ? double(H.szlDevice.cx) / (H.szlMillimeters.cx * 100.0) : 96 / 2540.0;
    double SY = H.szlMillimeters.cy > 0 ? double(H.szlDevice.cy) / (H.szlMillimeters.cy * 100.0) : 96 / 2540.0;
    // Kept within +-2^29 as device coordinates are, so that a damaged frame's sizes fit an int.
    auto Px = [](double V) { return int(std::clamp(std::round(V), -536870912.0, 536870912.0)); };
    return TRect(Px(H.rclFrame.Left * SX), Px(H.rclFrame.Top * SY), Px(H.rclFrame.Right * SX), Px(H.rclFrame.Bottom * SY));
}

// ---- Writer ----

TEmfWriter::TEmfWriter() = default;

// Opens a record; the zero holds the place of its size until End fills it in. FStart is an offset
// and not a pointer because Grow may move the buffer. Only one record can be open at a time.
void TEmfWriter::Begin(DWORD Type) {
    FStart = int(FLen);
    Put32(Type);
    Put32(0);
}

// Returns room for Bytes more bytes and counts them as written, so the caller must fill them all.
// The pointer holds only until the next Grow, which may move the buffer.
char* TEmfWriter::Grow(qsizetype Bytes) {
    // FData is sized to its room and FLen counts what is written: no resize per value. The room grows
    // four times past a megabyte, so that a long recording is moved only a few times (room not yet
    // written costs no memory pages).
    if (FData.size() - FLen < Bytes) {
        const qsizetype Factor = FData.size() >= (qsizetype(1) << 20) ? 4 : 2;
        // The first four bytes make a room of 4100; when that is full, the next four make it 2 *
        // 4100 + 4096 = 12296.
        FData.resize(std::max(FData.size() * Factor, FLen + Bytes) + 4096);
    }
    char* P = FData.data() + FLen;
    FLen += Bytes;
    return P;
}

void TEmfWriter::Put32(uint32_t V) {
    uint32_t L = qToLittleEndian(V);
    std::memcpy(Grow(4), &L, 4);
}

void TEmfWriter::Put16(uint16_t V) {
    uint16_t L = qToLittleEndian(V);
    std::memcpy(Grow(2), &L, 2);
}

// Goes through the bit pattern, so that the byte order is handled by Put32.
void TEmfWriter::PutFloat(float V) {
    uint32_t U;
    std::memcpy(&U, &V, 4);
    Put32(U);
}

void TEmfWriter::PutRect(const TRect& R) {
    PutInt(R.Left);
    PutInt(R.Top);
    PutInt(R.Right);
    PutInt(R.Bottom);
}

// Adds no padding; a caller that needs alignment calls Pad4 or End afterwards.
void TEmfWriter::PutBytes(const QByteArray& B) {
    if (!B.isEmpty()) std::memcpy(Grow(B.size()), B.constData(), size_t(B.size()));
}

void TEmfWriter::Pad4() {
    while (FLen % 4) *Grow(1) = '\0';
}

// Closes the record opened by Begin and must be paired with it, since the size is written relative
// to FStart.
void TEmfWriter::End() {
    // Padding comes first because the stored size includes it: 18 bytes become 20, and the next
    // record starts aligned.
    Pad4();
    uint32_t Size = qToLittleEndian(uint32_t(FLen - FStart));
    std::memcpy(FData.data() + FStart + 4, &Size, 4);
    ++FRecords;
    FStart = -1;
}

// Works only on an empty writer and otherwise does nothing. The zeroed gap lets TakeFinished put
// the header in front of the records without moving them.
void TEmfWriter::ReserveHeader(int Bytes) {
    if (FLen != 0 || Bytes <= 0) return;
    Bytes = (Bytes + 3) & ~3;  // records stay aligned to four bytes
    std::memset(Grow(Bytes), 0, size_t(Bytes));
    FGap = Bytes;
}

// Same result as Begin, a Put32 for each value and End; two parameters make a record of 16 bytes.
// No padding is needed, as all parts are four bytes wide. It must not be called while another
// record is open, because it resets FStart.
void TEmfWriter::Record(DWORD Type, std::initializer_list<int32_t> Params) {
    // The commonest records (a line is two): written at once, not value by value.
    const qsizetype Size = 8 + 4 * qsizetype(Params.size());
    char* P = Grow(Size);
    const uint32_t Head[2] = {qToLittleEndian(uint32_t(Type)), qToLittleEndian(uint32_t(Size))};
    std::memcpy(P, Head, 8);
    P += 8;
    for (int32_t V : Params) {
        const uint32_t L = qToLittleEndian(uint32_t(V));
        std::memcpy(P, &L, 4);
        P += 4;
    }
    ++FRecords;
    FStart = -1;
}

void TEmfWriter::ExtTextOutW(const TRect& Bounds, int X, int Y, UINT Options, const TRect& Rect, const QString& Text,
                             const std::vector<int>& Dx) {
    // The text starts right after the fixed fields: 8 bytes of type and size, 16 of bounds, 4 of
    // mode, 8 of scales, 8 of position, 12 for count, offset and options, 16 of rectangle and 4
    // for the offset of the distances make 76.
    const DWORD N = DWORD(Text.size()), OffString = 76;
    Begin(EMR_EXTTEXTOUTW);
    PutRect(Bounds);
    Put32(GM_COMPATIBLE);
    PutFloat(1);  // scales of the compatible mode
    PutFloat(1);
    PutPoint(X, Y);
    Put32(N);
    Put32(OffString);
    Put32(Options);
    PutRect(Rect);
    // The distances follow the padded text: 5 characters take 10 bytes, padded to 12, so the
    // offset is 88. The rounding must agree with Pad4 below. Zero means that there are none.
    Put32(Dx.empty() || N == 0 ? 0 : OffString + ((N * 2 + 3) & ~3u));
    for (QChar C : Text) Put16(C.unicode());
    Pad4();
    if (N)
        for (int V : Dx) PutInt(V);
    End();
}

void TEmfWriter::AddBounds(const TRect& R) {
    // Puts the edges in order first, since a line may run right to left: (10, 20, 5, 8) becomes
    // (5, 8, 10, 20).
    TRect N(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right), std::max(R.Top, R.Bottom));
    // The first rectangle is taken as it is; joining it with the initial FBounds would pull in an
    // area never drawn.
    if (!FHasBounds) {
        FBounds = N;
        FHasBounds = true;
        return;
    }
    FBounds = TRect(std::min(FBounds.Left, N.Left), std::min(FBounds.Top, N.Top), std::max(FBounds.Right, N.Right),
                    std::max(FBounds.Bottom, N.Bottom));
}

// Builds the image as a copy and leaves the writer unchanged. The total at offset 48 is known only
// once the end record is appended, so it is filled in last.
QByteArray TEmfWriter::Finish(const TRect* Frame, TSize Device, TSize Millimetres, const QString& Description) const {
    QByteArray Out = Header(Frame, Device, Millimetres, Description);
    // Skips the gap kept by ReserveHeader, which holds no records.
    Out.append(FData.constData() + FGap, FLen - FGap);
    Out.append(EofRecord());
    uint32_t Total = qToLittleEndian(uint32_t(Out.size()));
    std::memcpy(Out.data() + 48, &Total, 4);
    return Out;
}

// Gives the same image as Finish but hands over the writer's own buffer, sparing a second copy of
// the records. The writer is empty afterwards.
QByteArray TEmfWriter::TakeFinished(const TRect* Frame, TSize Device, TSize Millimetres, const QString& Description) {
    const QByteArray H = Header(Frame, Device, Millimetres, Description);
    // Also the way taken when no room was reserved, as FGap is then smaller than any header.
    if (H.size() > FGap) {
        QByteArray Out = Finish(Frame, Device, Millimetres, Description);
        *this = TEmfWriter();
        return Out;
    }
    // The header goes into the room kept before the records; the room it leaves is dropped from the
    // front without moving the records.
    std::memcpy(FData.data() + (FGap - H.size()), H.constData(), size_t(H.size()));
    PutBytes(EofRecord());
    // Drops the spare room that Grow added beyond what is written.
    FData.truncate(FLen);
    FData.remove(0, FGap - H.size());
    // Only after the removal does the header start at byte 0, so that offset 48 is the total and
    // the size is final.
    uint32_t Total = qToLittleEndian(uint32_t(FData.size()));
    std::memcpy(FData.data() + 48, &Total, 4);
    QByteArray Out = std::move(FData);
    *this = TEmfWriter();
    return Out;
}

// Made in a writer of its own, so it does not count in the picture's FRecords; Header adds it.
QByteArray TEmfWriter::EofRecord() {
    TEmfWriter E;
    E.Begin(EMR_EOF);
    E.Put32(0);   // palette entries
    E.Put32(16);  // offset of the (absent) palette
    E.Put32(20);  // the record's size repeated
    E.End();
    return E.FData.left(E.FLen);
}

// Written by a separate writer that starts at zero, so offsets in it are offsets in the file. The
// caller must fill in nBytes at offset 48.
QByteArray TEmfWriter::Header(const TRect* Frame, TSize Device, TSize Millimetres, const QString& Description) const {
    TEmfWriter H;
    // Description: UTF-16, even count padded to 4 bytes.
    const DWORD NDesc = DWORD(Description.size());
    // Size of the fixed fields written below, after which the description starts. Five characters
    // end at 118 and End pads the header to 120.
    const DWORD HeaderBase = 108;
    H.Begin(EMR_HEADER);
    TRect B = FHasBounds ? FBounds : TRect(0, 0, -1, -1);  // inclusive; empty picture: right < left
    H.PutRect(B);
    TRect F;
    if (Frame) {
        F = *Frame;
    } else {
        // Bounds in 0.01 mm; an empty picture has an empty frame.
        double SX = Millimetres.cx * 100.0 / std::max(1, Device.cx), SY = Millimetres.cy * 100.0 / std::max(1, Device.cy);
        // The reverse of EnhMetaFileFramePixels: with 1920 pixels over 508 mm, pixel 96 becomes
        // 2540.
        F = FHasBounds ? TRect(int(std::lround(B.Left * SX)), int(std::lround(B.Top * SY)), int(std::lround(B.Right * SX)),
                               int(std::lround(B.Bottom * SY)))
                       : TRect(0, 0, -1, -1);
    }
    H.PutRect(F);
    H.Put32(ENHMETA_SIGNATURE);
    H.Put32(0x10000);
    H.Put32(0);                      // nBytes, set below
    H.Put32(DWORD(FRecords + 2));    // header and end record included
    // Never below one, even if the picture uses no objects.
    H.Put16(WORD(std::max(1, FHandles)));
    H.Put16(0);
    H.Put32(NDesc);
    H.Put32(NDesc ? HeaderBase : 0);
    H.Put32(0);                      // palette entries
    H.PutInt(Device.cx);
    H.PutInt(Device.cy);
    H.PutInt(Millimetres.cx);
    H.PutInt(Millimetres.cy);
    H.Put32(0);                      // pixel format size, offset, OpenGL
    H.Put32(0);
    H.Put32(0);
    // The device size again, in micrometres.
    H.PutInt(Millimetres.cx * 1000);
    H.PutInt(Millimetres.cy * 1000);
    for (QChar C : Description) H.Put16(C.unicode());
    H.End();
    return H.FData.left(H.FLen);
}
