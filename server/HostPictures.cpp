#include "server/HostPictures.h"

#include "cad/CadLibrary.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "drawing/DrawingSource.h"
#include "drawing/DwgImageRecord.h"
#include "drawing/MetafileExport.h"
#include "drawing/PictureObject.h"
#include "drawing/UpdateRegion.h"
#include "platform/core/Codec.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Metafiles.h"
#include "server/CatalogModules.h"
#include "objects/tools/FileTools.h"
#include "platform/forms/WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Reads from the exchange's stream only what is asked, keeping what came so that a reader may step
// back within it. Its size is the protocol's transfer limit: a record claiming more is damage, and so is
// a stream that ends (the host answers a read request short or refuses it).
class TPullStream : public TStream {
public:
    explicit TPullStream(TStream* Source) : FSource(Source) {}
    int32_t Read(void* Buffer, int32_t Count) override {
        if (Count <= 0) return 0;
        const int64_t Need = FPos + Count;
        if (Need > HostBlocks::MaxTransferSize) throw EStreamError(QStringLiteral("the record runs past 64 MiB"));
        if (Need > FData.size()) {
            const int32_t More = int32_t(Need - FData.size());
            QByteArray Got(More, '\0');
            // A reader that went on with zeros would make an object of bytes the host never sent.
            if (FSource->Read(Got.data(), More) != More)
                throw EStreamError(QStringLiteral("the host's stream ended inside the record"));
            FData += Got;
        }
        std::memcpy(Buffer, FData.constData() + FPos, size_t(Count));
        FPos += Count;
        return Count;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
        const int64_t Base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : HostBlocks::MaxTransferSize;
        FPos = std::clamp<int64_t>(Base + Offset, 0, HostBlocks::MaxTransferSize);
        return FPos;
    }

private:
    TStream* FSource;
    QByteArray FData;
    int64_t FPos = 0;
};

// One picture object as a drawing the metafile export paints.
class TOnePicture : public IDrawingSource {
public:
    explicit TOnePicture(TPictureObject* P) : FP(P) {}
    TRect GetExtents(bool) override {
        TUpdateRegion R;
        FP->AddToRegion(&R);
        return R.IsEmpty() ? TRect(0, 0, 1, 1) : TRect(R.Left, R.Top, R.Right, R.Bottom);
    }
    void Paint(HDC Dc, double Scale) override { PaintObject(FP, Dc, Scale); }
    void PaintForExport(HDC Dc, bool) override {
        const TDrawState& St = DrawState();
        const Integer SX = FP->X, SY = FP->Y;
        FP->X += St.MoveDeltaX;
        FP->Y += St.MoveDeltaY;
        struct TBack {
            TPictureObject* P;
            Integer X, Y;
            ~TBack() {
                P->X = X;
                P->Y = Y;
            }
        } Back{FP, SX, SY};
        PaintObject(FP, Dc, 1);
    }

private:
    TPictureObject* FP;
};
}  // namespace

TDrawingHostPictures::TDrawingHostPictures() = default;
TDrawingHostPictures::~TDrawingHostPictures() = default;

uint32_t TDrawingHostPictures::Add(std::unique_ptr<TPictureObject> P) {
    do ++FNext;
    while (FNext == 0 || FItems.count(FNext));
    FItems[FNext] = std::move(P);
    return FNext;
}

TPictureObject* TDrawingHostPictures::Picture(uint32_t Handle) const {
    auto It = FItems.find(Handle);
    return It == FItems.end() ? nullptr : It->second.get();
}

bool TDrawingHostPictures::Contains(uint32_t Handle) const { return FItems.count(Handle) > 0; }

bool TDrawingHostPictures::SaveDrawingAs(uint32_t Handle, const String& FileName, int32_t Version, bool KeepBackup) {
    TPictureObject* P = Picture(Handle);
    if (!P || !P->DwgImage()) return false;
    const TSaveResult Saved = P->DwgImage()->SaveDrawingAs(FileName, Version, KeepBackup);
    if (!Saved) HostLog(QStringLiteral("%1 not saved: %2").arg(FileName, Saved.Message));
    return Saved.Saved;
}

void TDrawingHostPictures::Delete(uint32_t Handle) { FItems.erase(Handle); }
void TDrawingHostPictures::Clear() { FItems.clear(); }

uint32_t TDrawingHostPictures::Clone(uint32_t Handle) {
    TPictureObject* P = Picture(Handle);
    if (!P) return 0;
    TGraphObject* Copy = nullptr;
    P->Clone(nullptr, nullptr, Copy);
    auto* C = dynamic_cast<TPictureObject*>(Copy);
    if (!C) {
        delete Copy;
        return 0;
    }
    return Add(std::unique_ptr<TPictureObject>(C));
}

QByteArray TDrawingHostPictures::RenderWmf(TPictureObject* P) {
    if (IDwgImage* D = P->DwgImage()) {
        QByteArray Wmf;
        return D->RenderToWmf(Wmf) ? Wmf : QByteArray();
    }
    TOnePicture Source(P);
    TMetafile M;
    PaintDrawingToMetafile(Source, M, false, false, true, QStringLiteral("Ardol C.O."));
    M.SetEnhanced(false);
    return M.SaveToBytes();
}

void TDrawingHostPictures::FillRecord(TPictureObject* P, uint32_t Handle, TCopyDataPictureRec& Rec) {
    Rec = TCopyDataPictureRec();
    Rec.DX = P->dX;
    Rec.DY = P->dY;
    Rec.X = P->X;
    Rec.Y = P->Y;
    Rec.Filled = P->Filled ? 1 : 0;
    Rec.Height = P->GraphicHeight();
    Rec.Width = P->GraphicWidth();
    if (IDwgImage* D = P->DwgImage()) {
        Rec.DwgVersion = D->Version();
        // The record is packed: its doubles are not aligned, so they are filled by value.
        double MinX, MinY, MaxX, MaxY;
        D->GetExtents(MinX, MinY, MaxX, MaxY);
        Rec.ExtMinX = MinX;
        Rec.ExtMinY = MinY;
        Rec.ExtMaxX = MaxX;
        Rec.ExtMaxY = MaxY;
        Rec.Scale = D->Scale();
        Rec.RenderWidth = D->RenderWidth();
        Rec.RenderHeight = D->RenderHeight();
        Rec.Units = D->Units();
    }
    Rec.PictureHandle = Handle;
    const QByteArray Name = AnsiEncode(P->GetFileName()).left(int(sizeof(Rec.FileName)) - 1);
    std::memcpy(Rec.FileName, Name.constData(), size_t(Name.size()));
}

bool TDrawingHostPictures::Render(uint32_t Handle, THostPicture& Out) {
    TPictureObject* P = Picture(Handle);
    if (!P) return false;
    Out.Metafile = RenderWmf(P);
    if (Out.Metafile.isEmpty()) {
        HostLog(QStringLiteral("picture %1 cannot be rendered: %2").arg(Handle).arg(P->PicFormatStr()));
        return false;
    }
    FillRecord(P, Handle, Out.Rec);
    return true;
}

void TDrawingHostPictures::Store(uint32_t Handle, TObjectStream& Stream) {
    if (TPictureObject* P = Picture(Handle)) P->Store(Stream);
}

uint32_t TDrawingHostPictures::Load(TObjectStream& Stream) {
    // The host's stream has no size: the readers' length checks go against a buffer that fetches what
    // they read, and a damaged record raises before anything is kept.
    TObjectStream Pulled(std::unique_ptr<TStream>(new TPullStream(Stream.Stream())));
    Pulled.SetVersionIndex(0);
    auto P = std::make_unique<TPictureObject>();
    P->Load(Pulled);
    return Add(std::move(P));
}

uint32_t TDrawingHostPictures::LoadFromFile(const String& FileName, THostPicture& Out) {
    if (!DwgImagesAvailable())
        throw ECatalogNotAvailable(QStringLiteral("DWG/DXF pictures are not available in this server"));
    auto P = std::make_unique<TPictureObject>(0, 1, 1, 0);
    // Errors and a cancelled units choice have been shown (or were silent) by the picture object.
    if (!P->LoadFromFile(FileName, true)) return 0;
    // The properties dialog, where the editor provides it; without it the picture goes back as read.
    if (PicturePropertiesDialog && !P->EditProperties(nullptr)) return 0;
    QByteArray Wmf = RenderWmf(P.get());
    if (Wmf.isEmpty()) {
        HostLog(QStringLiteral("picture %1 cannot be rendered").arg(FileName));
        return 0;
    }
    TPictureObject* Raw = P.get();
    const uint32_t Handle = Add(std::move(P));
    Out.Metafile = std::move(Wmf);
    FillRecord(Raw, Handle, Out.Rec);
    return Handle;
}

bool TDrawingHostPictures::EditAvailable() const { return PicturePropertiesDialog != nullptr; }

bool TDrawingHostPictures::Edit(const TCopyDataPictureRec& Rec, THostPicture& Out) {
    if (!PicturePropertiesDialog)
        throw ECatalogNotAvailable(QStringLiteral("The picture properties dialog is not available in this server"));
    TPictureObject* P = Picture(Rec.PictureHandle);
    if (!P) return false;
    // The host's record first: size, place, fill and the drawing's scale. A size or scale no picture can
    // have (the host's record is outside data) keeps the picture's own; a place or size past the records'
    // range is limited as a record's is on reading, so that the picture's sums stay within 32 bits.
    if (Rec.DX != 0 && Rec.DY != 0) {
        P->dX = LimitCoord(Rec.DX);
        P->dY = LimitCoord(Rec.DY);
    }
    P->SetX(LimitCoord(Rec.X));
    P->SetY(LimitCoord(Rec.Y));
    P->UpdateLineData();
    P->SetFilled(Rec.Filled != 0);
    if (IDwgImage* D = P->DwgImage(); D && std::isfinite(Rec.Scale) && Rec.Scale > 0) D->SetScale(Rec.Scale);
    // Confirmed or cancelled, the picture goes back as it now is.
    P->EditProperties(nullptr);
    Out.Metafile = RenderWmf(P);
    if (Out.Metafile.isEmpty()) {
        HostLog(QStringLiteral("picture %1 cannot be rendered").arg(Rec.PictureHandle));
        return false;
    }
    FillRecord(P, Rec.PictureHandle, Out.Rec);
    return true;
}

bool TCadDrawingFiles::RewriteAsDwg(const String& FileName) {
    TWaitCursor Wait;
    int Version = 0;
    const TVIPHandle H = VIPReadFile(FileName, 32000, 32000, 1, Version);
    if (!H) {
        HostLog(QStringLiteral("%1 cannot be read as a drawing").arg(FileName));
        return false;
    }
    struct TClose {
        TVIPHandle H;
        ~TClose() { VIPClose(H); }
    } Close{H};
    // Only a drawing read whole replaces the host's file: a partial reading (a DWG the second engine read)
    // would be written without what that engine leaves out.
    if (QString Engine, LeftOut; VIPPartialReading(H, Engine, LeftOut) == 1) {
        HostLog(QStringLiteral("%1 was read only in part (%2, leaving out %3): the file is kept").arg(FileName, Engine, LeftOut));
        return false;
    }
    // The DWG is written through the save routine (checked, written beside, moved into place) and only a
    // DWG that our own reader reads back with what the file holds takes its place. A drawing that cannot
    // be written as DWG (kinds the DWG writer does not cover) leaves the file as it was. The host's file
    // goes only once the DWG is in place.
    const QFileInfo Info(FileName);
    const String Target = Info.dir().filePath(Info.completeBaseName() + QStringLiteral(".dwg"));
    const TSaveResult Saved = SaveFileSafely(
        Target,
        [&](const String& Temp, String& Why) {
            if (!VIPSaveFile(H, Temp, Version)) {
                Why = VIPLastErrorText();
                return false;
            }
            int Back = 0;
            const TVIPHandle Written = VIPReadFile(Temp, 32000, 32000, 1, Back);
            QString Difference = QStringLiteral("unreadable");
            const bool Whole = Written && VIPSameEntities(H, Written, Difference);
            if (Written) VIPClose(Written);
            if (!Whole) Why = QStringLiteral("written as DWG it does not read back whole (%1)").arg(Difference);
            return Whole;
        },
        false, QStringLiteral(".dwg"));
    if (!Saved) {
        HostLog(QStringLiteral("%1 not rewritten as DWG, the file is kept: %2").arg(FileName, Saved.Message));
        return false;
    }
    if (QFileInfo(FileName).absoluteFilePath() != QFileInfo(Target).absoluteFilePath() && !QFile::remove(FileName))
        HostLog(QStringLiteral("%1 written as %2, but the file itself cannot be removed").arg(FileName, Target));
    return true;
}

void InitializeHostPictures() {
    InitializeDrawingObjects();
    static TCadDrawingFiles Files;
    SetHostDrawingFiles(&Files);
    SetHostPicturesFactory([] { return std::make_unique<TDrawingHostPictures>(); });
}
