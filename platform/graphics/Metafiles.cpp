/*
 * Holds one picture as an enhanced metafile handle and loads, sizes, draws and saves it. Loading
 * goes through LoadFromBytes, which turns a placeable Windows metafile into an EMF; saving goes
 * through SaveToBytes, which turns it back when FEnhanced is false. Sizes are kept in 0.01 mm,
 * zero meaning that the picture's frame gives them. A metafile canvas records on a DC of its own,
 * and its metafile gets the picture only when the canvas is destroyed.
 */
#include "platform/graphics/Metafiles.h"

#include "platform/core/Streams.h"
#include "platform/graphics/ScreenInfo.h"
#include "platform/graphics/WmfRecords.h"

#include <QStringList>

#include <cmath>

IMPLEMENT_CLASS(TMetafile, TGraphic)
IMPLEMENT_CLASS(TMetafileCanvas, TCanvas)

namespace {

int ScreenPPI() { return GetScreenInfo().PixelsPerInch; }

// Takes everything up to the stream's end, so nothing else may follow the picture there.
// ReadBuffer is given a 32-bit count, hence the upper limit.
QByteArray ReadRest(TStream* Stream) {
    int64_t Left = Stream->Size() - Stream->Position();
    if (Left < 0 || Left > INT32_MAX) throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    QByteArray D(qsizetype(Left), '\0');
    if (Left) Stream->ReadBuffer(D.data(), int32_t(Left));
    return D;
}

void WriteBytes(TStream* Stream, const QByteArray& D) {
    if (!D.isEmpty()) Stream->WriteBuffer(D.constData(), int32_t(D.size()));
}

}  // namespace

TMetafile::~TMetafile() { DeleteEnhMetaFile(FHandle); }

void TMetafile::Clear() {
    if (!FHandle && FWidth == 0 && FHeight == 0) return;
    DeleteEnhMetaFile(FHandle);
    FHandle = nullptr;
    FWidth = FHeight = 0;
    FInch = 0;
    Changed(this);
}

void TMetafile::Assign(TPersistent* Source) {
    if (!Source) {
        Clear();
        return;
    }
    if (auto* M = dynamic_cast<TMetafile*>(Source)) {
        // The copy is made before the old handle is deleted, so that a metafile assigned to itself
        // still has a picture to copy.
        HENHMETAFILE H = M->FHandle ? CopyEnhMetaFile(M->FHandle, QString()) : nullptr;
        DeleteEnhMetaFile(FHandle);
        FHandle = H;
        FWidth = M->FWidth;
        FHeight = M->FHeight;
        FInch = M->FInch;
        FEnhanced = M->FEnhanced;
        Changed(this);
        return;
    }
    inherited::Assign(Source);
}

int TMetafile::MMWidth() const {
    // A size that was set wins over the frame; setting zero on a loaded picture brings the frame's
    // width back.
    if (FWidth || !FHandle) return FWidth;
    return FHandle->Header.rclFrame.Right - FHandle->Header.rclFrame.Left;
}
int TMetafile::MMHeight() const {
    if (FHeight || !FHandle) return FHeight;
    return FHandle->Header.rclFrame.Bottom - FHandle->Header.rclFrame.Top;
}
void TMetafile::SetMMWidth(int Value) {
    if (MMWidth() == Value) return;
    FWidth = Value;
    Changed(this);
}
void TMetafile::SetMMHeight(int Value) {
    if (MMHeight() == Value) return;
    FHeight = Value;
    Changed(this);
}
// An inch is 2540 units of 0.01 mm: at 96 pixels per inch, 5080 units give 5080 * 96 / 2540 = 192
// pixels.
int TMetafile::Width() const { return MulDiv(MMWidth(), ScreenPPI(), 2540); }
int TMetafile::Height() const { return MulDiv(MMHeight(), ScreenPPI(), 2540); }
void TMetafile::SetWidth(int Value) { SetMMWidth(MulDiv(Value, 2540, ScreenPPI())); }
void TMetafile::SetHeight(int Value) { SetMMHeight(MulDiv(Value, 2540, ScreenPPI())); }

String TMetafile::CreatedBy() const {
    QStringList L = FHandle ? EnhMetaFileDescription(FHandle->Bits) : QStringList();
    return L.value(0);
}
String TMetafile::Description() const {
    QStringList L = FHandle ? EnhMetaFileDescription(FHandle->Bits) : QStringList();
    return L.value(1);
}

// Takes ownership of Value. Without the early return, passing the handle already held would delete
// it and then keep it.
void TMetafile::SetHandle(HENHMETAFILE Value) {
    if (Value == FHandle) return;
    DeleteEnhMetaFile(FHandle);
    FHandle = Value;
    FWidth = FHeight = 0;
    Changed(this);
}

// The caller owns the returned handle and has to delete it; the destructor here no longer will.
HENHMETAFILE TMetafile::ReleaseHandle() {
    HENHMETAFILE H = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    Changed(this);
    return H;
}

void TMetafile::LoadFromBytes(const QByteArray& Data) {
    QString Why;
    HENHMETAFILE H = nullptr;
    int Inch = 0;
    bool Enhanced = true;
    // An EMF starts with the 32-bit type 1, bytes 01 00 00 00. A plain Windows metafile starts
    // with 01 00 too, but its header size follows (09 00), so it takes the other branch.
    if (Data.size() >= 4 && uint8_t(Data[0]) == EMR_HEADER && Data[1] == 0 && Data[2] == 0 && Data[3] == 0) {
        H = SetEnhMetaFileBits(Data, &Why);
    } else {
        TPlaceableHeader P;
        QByteArray Records;
        bool Placeable = false;
        if (ReadPlaceableMetaFile(Data, P, Records, &Placeable, &Why)) {
            if (!Placeable) {
                Why = QStringLiteral("A Windows metafile without the placeable header has no size.");
            } else {
                H = EnhMetaFileFromPlaceable(P, Records, nullptr);
                Inch = P.Inch;
                Enhanced = false;
            }
        }
    }
    // Thrown before any member changes, so a failed load leaves the earlier picture and its size
    // in place.
    if (!H) throw EInvalidGraphic(QStringLiteral("Metafile is not valid: %1").arg(Why));
    DeleteEnhMetaFile(FHandle);
    FHandle = H;
    FWidth = FHeight = 0;
    FInch = Inch;
    FEnhanced = Enhanced;
    Changed(this);
}

QByteArray TMetafile::SaveToBytes() const {
    if (!FHandle) return {};
    if (FEnhanced) return FHandle->Bits;
    TPlaceableHeader P;
    P.Inch = WORD(FInch > 0 ? FInch : ScreenPPI());
    // The box is in units of P.Inch: at 1440 per inch, a width of 5080 becomes 5080 * 1440 / 2540
    // = 2880.
    P.Box = TRect(0, 0, MulDiv(MMWidth(), P.Inch, 2540), MulDiv(MMHeight(), P.Inch, 2540));
    return WritePlaceableMetaFile(P, WinMetaFileBits(FHandle, MM_ANISOTROPIC, nullptr));
}

void TMetafile::LoadFromStream(TStream* Stream) { LoadFromBytes(ReadRest(Stream)); }

void TMetafile::SaveToStream(TStream* Stream) { WriteBytes(Stream, SaveToBytes()); }

void TMetafile::SaveToFile(const String& FileName) {
    // Set before the inherited call because SaveToBytes chooses the format by it; the choice also
    // holds for later saves.
    FEnhanced = !FileName.endsWith(QStringLiteral(".wmf"), Qt::CaseInsensitive);
    inherited::SaveToFile(FileName);
}

void TMetafile::ReadData(TStream* Stream) {
    int32_t Size = 0;
    Stream->ReadBuffer(&Size, 4);
    // Checked before the buffer is allocated, so a damaged length cannot claim more than the
    // stream still holds.
    if (Size < 0 || Size > Stream->Size() - Stream->Position()) throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    QByteArray D(Size, '\0');
    if (Size) Stream->ReadBuffer(D.data(), Size);
    // A length of zero is what WriteData stores for a metafile without a picture.
    if (Size) LoadFromBytes(D);
    else Clear();
}

void TMetafile::WriteData(TStream* Stream) {
    QByteArray D = SaveToBytes();
    int32_t Size = int32_t(D.size());
    Stream->WriteBuffer(&Size, 4);
    WriteBytes(Stream, D);
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (!FHandle) return;
    // Playback changes the DC's objects behind the canvas's back: let it select its own again.
    HDC Dc = ACanvas->Handle();
    TRect R(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    PlayEnhMetaFile(Dc, FHandle, &R);
    ACanvas->Refresh();
}

// ---- TMetafileCanvas ----

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice)
    : TMetafileCanvas(AMetafile, ReferenceDevice, String(), String()) {}

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice, const String& CreatedBy,
                                 const String& Description)
    : FMetafile(AMetafile) {
    String Desc;
    if (!CreatedBy.isEmpty() || !Description.isEmpty())
        Desc = CreatedBy + QChar(0) + Description + QChar(0) + QChar(0);
    // A metafile with a size set keeps it as its frame; else the frame follows what is drawn.
    TRect Frame(0, 0, AMetafile ? AMetafile->MMWidth() : 0, AMetafile ? AMetafile->MMHeight() : 0);
    bool HasFrame = Frame.Right > 0 && Frame.Bottom > 0;
    HDC Dc = CreateEnhMetaFile(ReferenceDevice, QString(), HasFrame ? &Frame : nullptr, Desc);
    if (!Dc) throw EInvalidOperation(QStringLiteral("Cannot create a metafile canvas"));
    SetHandle(Dc);
}

TMetafileCanvas::~TMetafileCanvas() {
    HDC Dc = BareHandle();
    SetHandle(nullptr);
    HENHMETAFILE H = CloseEnhMetaFile(Dc);
    if (FMetafile && H) {
        // Read before SetHandle, which zeroes both; a size set earlier is then put back over the
        // new frame.
        int W = FMetafile->MMWidth(), Hh = FMetafile->MMHeight();
        FMetafile->SetHandle(H);
        if (W > 0 && Hh > 0) {
            FMetafile->SetMMWidth(W);
            FMetafile->SetMMHeight(Hh);
        }
    } else {
        DeleteEnhMetaFile(H);
    }
}

// Both endings lead to one class, since LoadFromBytes goes by the bytes and not by the name.
void RegisterMetafileFormats() {
    TPicture::RegisterFileFormat(QStringLiteral("emf"), QStringLiteral("Enhanced Metafiles"), TMetafile::StaticClass());
    TPicture::RegisterFileFormat(QStringLiteral("wmf"), QStringLiteral("Metafiles"), TMetafile::StaticClass());
}
