#pragma once
// The data blocks a host window exchanges with the server (WM_COPYDATA over the host link): one
// exchange object per host window (a window id of one host connection), with the inbound block and
// stream, the pictures the server holds
// for that window, the parameter areas the host fills, and the sending side of the protocol. The codes,
// shapes and results are listed in docs/host-protocol.md; HostBlocks.h builds and reads the shapes.
//
// Pictures, the DWG rewrite and the underfloor calculation belong to the drawing, CAD and underfloor
// modules: they plug in through THostPictures, THostDrawingFiles and THostUnderfloor. Until they do, the
// blocks that need them are refused (-1) and the macros that need them answer "NotAvailable".
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/Streams.h"
#include "platform/core/Types.h"
#include "platform/hostlink/HostBlocks.h"

#include <QByteArray>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

static_assert(std::endian::native == std::endian::little, "the host records are copied as little-endian images");

#pragma pack(push, 1)
// The picture record both sides exchange, 338 bytes.
struct TCopyDataPictureRec {
    int32_t DX = 0, DY = 0;  // extent of the picture object (world units)
    int32_t X = 0, Y = 0;    // its reference point
    int32_t Height = 0, Width = 0;  // graphic size of the drawing image
    int32_t DwgVersion = 0;
    double ExtMinX = 0, ExtMinY = 0, ExtMaxX = 0, ExtMaxY = 0;
    double Scale = 0;  // larger extent in centimetres / 16000
    int32_t RenderWidth = 0, RenderHeight = 0;  // of the rendered metafile; the longer side is 32000
    uint8_t Units = 255;  // 255: not chosen
    uint8_t Filled = 0;
    uint32_t PictureHandle = 0;
    char FileName[256] = {};  // zero-terminated, Windows-1250
};
#pragma pack(pop)
static_assert(sizeof(TCopyDataPictureRec) == 338);
static_assert(offsetof(TCopyDataPictureRec, DwgVersion) == 24 && offsetof(TCopyDataPictureRec, ExtMinX) == 28 &&
              offsetof(TCopyDataPictureRec, RenderWidth) == 68 && offsetof(TCopyDataPictureRec, Units) == 76 &&
              offsetof(TCopyDataPictureRec, PictureHandle) == 78 && offsetof(TCopyDataPictureRec, FileName) == 82);

// A picture on its way to the host: its record and its metafile as a placeable Windows metafile.
struct THostPicture {
    TCopyDataPictureRec Rec;
    QByteArray Metafile;
};

// The pictures the server holds for one host window, named by 32-bit handles it hands out.
class THostPictures {
public:
    virtual ~THostPictures() = default;
    virtual bool Contains(uint32_t Handle) const = 0;
    // Code 3: saves the picture's DWG/DXF image; false when its graphic is no such image or saving failed.
    virtual bool SaveDrawingAs(uint32_t Handle, const String& FileName, int32_t Version, bool KeepBackup) = 0;
    virtual void Delete(uint32_t Handle) = 0;
    virtual void Clear() = 0;
    // Code 7: the handle of the copy, 0 when it could not be made.
    virtual uint32_t Clone(uint32_t Handle) = 0;
    // Code 8: renders the image again and fills Out.
    virtual bool Render(uint32_t Handle, THostPicture& Out) = 0;
    // Code 10: the picture writes itself (current layout).
    virtual void Store(uint32_t Handle, TObjectStream& Stream) = 0;
    // Code 12: a new picture reads itself; its handle.
    virtual uint32_t Load(TObjectStream& Stream) = 0;
    // VipImageLoadFromFile: loads the file, runs the properties dialog; 0 when loading failed or the user
    // cancelled (the module has shown its message), else the new picture's handle with Out filled.
    virtual uint32_t LoadFromFile(const String& FileName, THostPicture& Out) = 0;
    // VipImageEdit: applies the record to the picture it names, runs the properties dialog and fills Out;
    // false when the picture holds no metafile.
    virtual bool Edit(const TCopyDataPictureRec& Rec, THostPicture& Out) = 0;
    // False while the picture properties dialog VipImageEdit runs is missing: the command then answers
    // as without a picture module.
    virtual bool EditAvailable() const { return true; }
};
using THostPicturesFactory = std::function<std::unique_ptr<THostPictures>()>;
// Installed by the drawing module; empty: no pictures.
void SetHostPicturesFactory(THostPicturesFactory Factory);

// Code 15: rewrites a drawing file as DWG in the version it was read in (the CAD exchange module).
class THostDrawingFiles {
public:
    virtual ~THostDrawingFiles() = default;
    virtual bool RewriteAsDwg(const String& FileName) = 0;
};
void SetHostDrawingFiles(THostDrawingFiles* Files);

// Code 16 and CalcUFRad: reads the underfloor item and its materials from the stream and runs the
// calculation dialog (the underfloor module).
class THostUnderfloor {
public:
    virtual ~THostUnderfloor() = default;
    virtual void Run(TObjectStream& Stream) = 0;
};
void SetHostUnderfloor(THostUnderfloor* Underfloor);

// Where refused blocks are reported; the default writes to stderr. Empty restores it.
using THostLog = std::function<void(const String& Message)>;
void SetHostLog(THostLog Log);
void HostLog(const String& Message);

// Sends one block to a host window; the host's result (negative: refused).
using TCopyDataSender = std::function<int32_t(uint32_t ToWindow, int32_t Code, const QByteArray& Block)>;

class TCopyDataObject {
public:
    // The window Wnd of the host connection Peer. Send defaults to the host link, to that connection.
    explicit TCopyDataObject(uint32_t Wnd, TCopyDataSender Send = nullptr, const QString& Peer = QString());
    ~TCopyDataObject();
    TCopyDataObject(const TCopyDataObject&) = delete;
    TCopyDataObject& operator=(const TCopyDataObject&) = delete;

    uint32_t Wnd() const { return FWnd; }
    const QString& Peer() const { return FPeer; }
    // One inbound block; 1 handled, -1 not (also for every malformed block, which is logged).
    int32_t HandleCopyData(int32_t Code, const QByteArray& Block);

    bool SendBlock(int16_t Code, const QByteArray& Header, const QByteArray& Payload);
    bool SendStream(int16_t Code, const QByteArray& Header, const QByteArray& Bytes);
    // Drops the inbound payload and stream; pictures and parameter areas stay.
    void Reset();

    // The macro operations on this window's data; ECatalogNotAvailable when the module is missing.
    void RunUnderfloorCalc();
    bool LoadPictureFromFile();
    bool EditPicture();

    // Code 250 came, or the host left the bus: the host window is gone.
    bool Gone() const { return FGone; }
    void SetGone() { FGone = true; }
    // Whether a call of this object is running (the form frees it only afterwards).
    bool Busy() const { return FDepth > 0; }

    // Inspection for the form and tests.
    // While chunks come, the part reassembled so far, read in place (a copy per chunk would make
    // reassembly quadratic).
    const QByteArray& Payload() const { return FChunks.Active() ? FChunks.Data() : FPayload; }
    QByteArray InStream() const { return FInStream ? FInStream->Bytes() : QByteArray(); }
    const QByteArray& Params() const { return FParams; }
    const TCopyDataPictureRec& PicRec() const { return FPicRec; }
    THostPictures* Pictures() const { return FPictures.get(); }
    // The picture VipImageEdit's dialog edits now (0: none); blocks 5 and 6 leave it.
    uint32_t EditedPicture() const { return FEditedPicture; }
    // The payload a -13 read request left (the host's -251 answer), taken by TCopyDataStream.
    QByteArray TakePayload();

private:
    friend class TCopyDataStream;
    int32_t Send(int32_t Code, const QByteArray& Block);
    int32_t Act(int32_t Code, const QByteArray& Block);
    bool IntoArea(const QByteArray& Block, QByteArray& Area, int32_t Code);
    bool SendPicture(const THostPicture& P);
    THostPictures* NeedPictures();
    String AreaFileName(const QByteArray& Area, int Offset) const;

    uint32_t FWnd;
    QString FPeer;
    TCopyDataSender FSend;
    QByteArray FPayload;
    HostBlocks::TChunkReceiver FChunks;
    std::unique_ptr<TMemoryStream> FInStream;
    int64_t FInReadPos = 0;  // where the next code 13 reads the inbound stream
    std::unique_ptr<THostPictures> FPictures;
    QByteArray FParams = QByteArray(264, '\0');
    TCopyDataPictureRec FPicRec;
    QByteArray FPicHandle = QByteArray(4, '\0');
    QByteArray FSaveRequest = QByteArray(265, '\0');
    QByteArray FConvertName = QByteArray(256, '\0');
    int FDepth = 0;
    int FErrorBoxes = 0;  // error boxes its blocks raised (logged instead of shown)
    bool FGone = false;
    uint32_t FEditedPicture = 0;  // the picture VipImageEdit's dialog edits, 0 while none
};

// A stream over an exchange object: reading sends -13 requests (the host answers each with -251),
// writing sends -14 blocks. It has no position or size.
class TCopyDataStream : public TStream {
public:
    explicit TCopyDataStream(TCopyDataObject* Owner) : FOwner(Owner) {}
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

private:
    TCopyDataObject* FOwner;
};

// An object stream over a TCopyDataStream, without file header; it announces itself with block 249.
class TCopyDataObjectStream : public TObjectStream {
public:
    explicit TCopyDataObjectStream(TCopyDataObject* Owner);
};
