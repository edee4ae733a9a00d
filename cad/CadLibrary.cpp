#include "cad/CadLibraryState.h"

#include "cad/CadRender.h"
#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>

namespace {

struct TLibrary {
    std::mutex Lock;
    std::map<TVIPHandle, std::unique_ptr<TCadDrawing>> Drawings;
    TVIPHandle Next = 1;
    bool Raise = false;
    uint32_t Color7 = 0x000000;   // 0x00RRGGBB
    std::function<void(const QString&)> XrefHook;
    // References read, by absolute path, while the file keeps its size and time: read once however
    // many handles and paints draw them. At most CadXrefSizeLimit bytes of files are kept, the oldest
    // going first.
    struct TXrefFile {
        qint64 Size = 0;
        qint64 Time = 0;
        std::shared_ptr<const TDxfDocument> Doc;
    };
    std::map<QString, TXrefFile> XrefFiles;
    std::deque<QString> XrefOrder;
    qint64 XrefBytes = 0;
};

TLibrary& Library()
{
    static TLibrary L;
    return L;
}

// The release of a DWG from its signature ("AC1015"), as the library's version integer.
int DwgVersion(const QByteArray& Dwg)
{
    const int Code = Dwg.mid(2, 4).toInt();
    return DxfReleaseToVersion(TDxfRelease(Code));
}

TVIPHandle Register(std::unique_ptr<TCadDrawing> Drawing)
{
    TLibrary& L = Library();
    std::lock_guard Guard(L.Lock);
    // Handles are never 0 and are not given twice while the process runs.
    const TVIPHandle H = L.Next;
    L.Next = L.Next == INT32_MAX ? 1 : L.Next + 1;
    L.Drawings[H] = std::move(Drawing);
    return H;
}

// Bytes of a DWG or a DXF drawing, told apart by their content.
std::unique_ptr<TCadDrawing> Open(const QByteArray& Bytes, int W, int H)
{
    auto D = std::make_unique<TCadDrawing>();
    if (IsDwg(Bytes)) {
        TDwgReading R = DwgRead(Bytes);
        D->ConvertedDxf = std::move(R.Dxf);
        D->Doc = TDxfDocument::Read(D->ConvertedDxf);
        D->Dwg = Bytes;
        D->Partial = R.Partial;
        D->Engine = R.Engine;
        D->LeftOut = R.LeftOut;
    } else {
        try {
            D->Doc = TDxfDocument::Read(Bytes);
        } catch (const EDxfError& E) {
            if (E.Number() == ceNotDxf) CadFail(ceNotDrawing);
            throw;
        }
    }
    // The world is given one larger than what the picture maps (WorldWidth + 1).
    D->WorldWidth = std::max(W - 1, 1);
    D->WorldHeight = std::max(H - 1, 1);
    const std::function<void(const QString&)> Hook = [] {
        std::lock_guard Guard(Library().Lock);
        return Library().XrefHook;
    }();
    if (Hook)
        for (const TDxfBlock& B : D->Doc->Blocks())
            if (B.IsXref() && !B.XrefPath.isEmpty()) Hook(B.XrefPath);
    return D;
}

// A file's bytes through the DXF library's reader of files (regular files only, refused when they change
// while read); false for a file that cannot be read whole.
bool ReadRegularFile(const QString& Path, qint64 Limit, QByteArray& Bytes, struct stat* Info = nullptr)
{
    try {
        Bytes = DxfReadFileBytes(Path, Limit, Info);
        return true;
    } catch (const EDxfError&) {
        return false;
    }
}

qint64 FileTime(const struct stat& St) { return qint64(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec; }

// The drawing of a reference file, from the library's files when that file is unchanged.
std::shared_ptr<const TDxfDocument> XrefFile(const QString& Path)
{
    const QString Absolute = QFileInfo(Path).absoluteFilePath();
    TLibrary& L = Library();
    struct stat Now {};
    if (::stat(QFile::encodeName(Absolute).constData(), &Now) != 0 || !S_ISREG(Now.st_mode)) return nullptr;
    {
        std::lock_guard Guard(L.Lock);
        auto It = L.XrefFiles.find(Absolute);
        if (It != L.XrefFiles.end() && It->second.Size == Now.st_size && It->second.Time == FileTime(Now))
            return It->second.Doc;
    }
    QByteArray Bytes;
    struct stat Read {};
    if (!ReadRegularFile(Absolute, CadXrefSizeLimit, Bytes, &Read)) return nullptr;
    std::shared_ptr<const TDxfDocument> Doc;
    try {
        Doc = TDxfDocument::Read(IsDwg(Bytes) ? DwgToDxf(Bytes) : Bytes);
    } catch (const EDxfError&) {
        return nullptr;
    }
    std::lock_guard Guard(L.Lock);
    auto [It, New] = L.XrefFiles.try_emplace(Absolute);
    if (New)
        L.XrefOrder.push_back(Absolute);
    else
        L.XrefBytes -= It->second.Size;
    It->second = {qint64(Read.st_size), FileTime(Read), Doc};
    L.XrefBytes += It->second.Size;
    while (L.XrefBytes > CadXrefSizeLimit && L.XrefOrder.size() > 1) {
        auto Old = L.XrefFiles.find(L.XrefOrder.front());
        L.XrefBytes -= Old->second.Size;
        L.XrefFiles.erase(Old);
        L.XrefOrder.pop_front();
    }
    return Doc;
}

// The drawing of an external reference's path: as given (relative paths from the current folder), else
// its bare file name in the current folder, where the picture writes its references. An unreadable one
// draws nothing; the drawing itself still draws.
const TDxfDocument* Xref(TCadDrawing& D, const QString& Path)
{
    auto It = D.Xrefs.find(Path);
    if (It != D.Xrefs.end()) return It->second.get();
    std::shared_ptr<const TDxfDocument>& Slot = D.Xrefs[Path];
    QString Native = Path;
    Native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& Candidate : {Native, QFileInfo(Native).fileName()}) {
        if (Candidate.isEmpty()) continue;
        if ((Slot = XrefFile(Candidate))) break;
    }
    return Slot.get();
}

bool Edited(const TCadDrawing& D)
{
    return D.Doc->Modified() && D.Doc->Write() != D.ConvertedDxf;
}

// The drawing as DXF. The DXF a DWG became keeps what the converter left out of it out of what
// refers to it too, so that what we write reads without repairs.
QByteArray DxfBytes(const TCadDrawing& D)
{
    return D.Dwg.isEmpty() ? D.Doc->Write() : D.Doc->WriteWithoutDangling();
}

// The bytes a save writes: for a DWG target the DWG read while it is unchanged, else the drawing written
// as DWG R2000 (whatever release it was read in); the model's DXF for a DXF one.
QByteArray SaveBytes(const TCadDrawing& D, bool AsDwg)
{
    if (AsDwg && !D.Dwg.isEmpty() && !Edited(D)) return D.Dwg;
    // A partial reading written out would lose what its engine left out, over the user's drawing.
    if (D.Partial) CadFail(ceDwgPartial, D.Engine);
    if (!AsDwg) return DxfBytes(D);
    return DwgWrite(*D.Doc);
}

const TCadBox& Extents(TCadDrawing& D)
{
    if (!D.Extents) {
        TCadWalkOptions Options;
        Options.Xref = [&D](const QString& Path) { return Xref(D, Path); };
        D.Extents = CadExtents(*D.Doc, Options);
    }
    return *D.Extents;
}

// A new drawing is saved with the extents of what it draws in its header: readers that size their view
// by $EXTMIN/$EXTMAX show nothing of one whose extents stay at 0,0.
void StampExtents(TCadDrawing& D)
{
    if (!D.Doc->Created()) return;
    const TCadBox& B = Extents(D);
    if (!B.Empty && std::isfinite(B.MaxX - B.MinX) && std::isfinite(B.MaxY - B.MinY))
        D.Doc->SetHeaderExtents(B.MinX, B.MinY, B.MaxX, B.MaxY);
}

void Deliver(const TDxfDocument& Doc, size_t Index, TVIPLayerRecord& Record)
{
    const TDxfLayer& L = Doc.Layers()[Index];
    Record.Name = L.Name;
    Record.Color = int16_t(L.On ? L.Color : -L.Color);
    Record.Printable = L.Plot ? 1 : 0;
    Record.LineWeight = int16_t(L.LineWeight);
    Record.Index = int32_t(Index);
}

bool ValidLineWeight(int W) { return W >= lwDefault && W <= 211; }

} // namespace

bool CadErrorsRaise()
{
    std::lock_guard Guard(Library().Lock);
    return Library().Raise;
}

void CadFail(int Number, const QString& Detail)
{
    QString Text = CadErrorText(Number);
    if (!Detail.isEmpty()) Text += QStringLiteral(" (") + Detail + QLatin1Char(')');
    throw EDxfError(Number, Text);
}

TCadDrawing& CadDrawing(TVIPHandle Handle)
{
    TLibrary& L = Library();
    std::lock_guard Guard(L.Lock);
    auto It = L.Drawings.find(Handle);
    if (It == L.Drawings.end()) CadFail(ceNoDrawing);
    return *It->second;
}

void VIPErrorAsException(int On)
{
    std::lock_guard Guard(Library().Lock);
    Library().Raise = On != 0;
}

String VIPErrorString(int Number) { return CadErrorText(Number & 0xFF); }

namespace {
thread_local String LastErrorText;
}

void CadNoteError(const EDxfError& E) { LastErrorText = E.Message(); }

String VIPLastErrorText() { return LastErrorText; }

void VIPSetXrefFunctions(const std::function<void(const QString&)>& Hook)
{
    std::lock_guard Guard(Library().Lock);
    Library().XrefHook = Hook;
}

void VIPSetAccuracy(double) {}

TVIPHandle VIPReadFile(const QString& FileName, int W, int H, int, int& Version)
{
    return CadCall<TVIPHandle>(0, [&] {
        // The DXF reader refuses what is too large for it.
        QByteArray Bytes;
        try {
            Bytes = DxfReadFileBytes(FileName, std::numeric_limits<qint64>::max());
        } catch (const EDxfError& E) {
            CadFail(E.Number(), FileName);
        }
        auto D = Open(Bytes, W, H);
        Version = D->Dwg.isEmpty() ? D->Doc->Version() : DwgVersion(D->Dwg);
        return Register(std::move(D));
    });
}

TVIPHandle VIPReadMemory(const QByteArray& Bytes, int W, int H, int, int& Version)
{
    return CadCall<TVIPHandle>(0, [&] {
        auto D = Open(Bytes, W, H);
        Version = D->Dwg.isEmpty() ? D->Doc->Version() : DwgVersion(D->Dwg);
        return Register(std::move(D));
    });
}

TVIPHandle VIPCreateDrawing(int W, int H, int, int, int CodePage)
{
    return CadCall<TVIPHandle>(0, [&] {
        auto D = std::make_unique<TCadDrawing>();
        D->Doc = TDxfDocument::Create();
        if (CodePage != -1) {
            const uint32_t Page = DxfCodePageFromNumber(CodePage);
            if (!Page) CadFail(ceBadArgument);
            D->Doc->SetCodePage(Page);
        }
        D->WorldWidth = std::max(W - 1, 1);
        D->WorldHeight = std::max(H - 1, 1);
        return Register(std::move(D));
    });
}

int VIPSaveFile(TVIPHandle Handle, const QString& FileName, int)
{
    return CadCall(0, [&] {
        TCadDrawing& D = CadDrawing(Handle);
        const bool AsDwg = !FileName.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive);
        StampExtents(D);
        // Everything that can fail before the target is touched does so here.
        const QByteArray Bytes = SaveBytes(D, AsDwg);
        // Unbuffered: a buffered write reports every byte taken, and a full disk then left a file cut
        // short (the rest of the buffer failing at the commit unseen) that was reported as saved.
        QSaveFile F(FileName);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || F.write(Bytes) != Bytes.size() ||
            F.error() != QFileDevice::NoError || !F.commit())
            CadFail(ceWriteFile, FileName);
        return 1;
    });
}

int VIPSaveMemory(TVIPHandle Handle, QByteArray& Data, const QString& Format, int)
{
    return CadCall(0, [&] {
        TCadDrawing& D = CadDrawing(Handle);
        // Bytes in memory are told apart by their content when opened again. A drawing read from a DWG stays
        // DWG (written again once edited) unless it holds kinds the writer refuses: then it is kept as DXF
        // rather than lost. Drawings read from DXF or made new stay DXF, which opens without the DWG reader.
        const bool Dwg = Format.compare(QStringLiteral("DWG"), Qt::CaseInsensitive) == 0 && !D.Dwg.isEmpty();
        if (Dwg && !Edited(D)) {
            Data = D.Dwg;
            return 1;
        }
        Data.clear();
        if (D.Partial) CadFail(ceDwgPartial, D.Engine);
        StampExtents(D);
        if (Dwg) {
            try {
                Data = DwgWrite(*D.Doc);
            } catch (const EDxfError&) {
                // Kept as DXF below.
            }
        }
        if (Data.isEmpty()) Data = DxfBytes(D);
        return 1;
    });
}

void VIPClose(TVIPHandle Handle)
{
    std::unique_ptr<TCadDrawing> Gone;
    {
        std::lock_guard Guard(Library().Lock);
        auto It = Library().Drawings.find(Handle);
        if (It == Library().Drawings.end()) return;
        Gone = std::move(It->second);
        Library().Drawings.erase(It);
    }
}

std::function<void()> VIPDetach(TVIPHandle Handle)
{
    std::shared_ptr<TCadDrawing> Gone;
    {
        std::lock_guard Guard(Library().Lock);
        auto It = Library().Drawings.find(Handle);
        if (It == Library().Drawings.end()) return [] {};
        Gone = std::move(It->second);
        Library().Drawings.erase(It);
    }
    return [Gone = std::move(Gone)]() mutable { Gone.reset(); };
}

int VIPPartialReading(TVIPHandle Handle, QString& Engine, QString& LeftOut)
{
    return CadCall(0, [&] {
        const TCadDrawing& D = CadDrawing(Handle);
        Engine = D.Engine;
        LeftOut = D.LeftOut;
        return D.Partial ? 1 : 0;
    });
}

namespace {

// What a drawing holds, as VIPSameEntities compares it.
std::map<QString, size_t> EntityCounts(const TDxfDocument& Doc)
{
    std::map<QString, size_t> Counts;
    for (const TDxfEntity& E : Doc.Entities())
        ++Counts[(E.PaperSpace ? QStringLiteral("paper space ") : QStringLiteral("model space ")) + QLatin1String(E.Type)];
    for (const TDxfBlock& B : Doc.Blocks()) {
        const QString Name = B.Name.toUpper();
        if (B.IsLayout() || Name == QLatin1String("$MODEL_SPACE") || Name == QLatin1String("$PAPER_SPACE")) continue;
        Counts[QStringLiteral("block ") + B.Name] += B.Entities.size();
    }
    return Counts;
}

} // namespace

int VIPSameEntities(TVIPHandle A, TVIPHandle B, QString& Difference)
{
    return CadCall(0, [&] {
        const TCadDrawing& First = CadDrawing(A);
        const TCadDrawing& Second = CadDrawing(B);
        Difference.clear();
        if (Second.Partial) {
            Difference = QStringLiteral("partial reading (%1)").arg(Second.Engine);
            return 0;
        }
        const auto Want = EntityCounts(*First.Doc), Got = EntityCounts(*Second.Doc);
        QStringList Differ;
        for (const auto& [Key, Count] : Want)
            if (const auto It = Got.find(Key); It == Got.end() || It->second != Count)
                Differ << QStringLiteral("%1: %2 / %3").arg(Key).arg(Count).arg(It == Got.end() ? 0 : It->second);
        for (const auto& [Key, Count] : Got)
            if (!Want.count(Key)) Differ << QStringLiteral("%1: 0 / %2").arg(Key).arg(Count);
        Difference = Differ.mid(0, 5).join(QStringLiteral(", "));
        return Differ.isEmpty() ? 1 : 0;
    });
}

int VIPOpenDrawings()
{
    std::lock_guard Guard(Library().Lock);
    return int(Library().Drawings.size());
}

int VIPRegen(TVIPHandle Handle)
{
    return CadCall(0, [&] {
        // Every change forgets the extents and references are kept per drawing: extents still known
        // are what a new walk would give (a picture's load walks a big drawing once, off the interface
        // thread).
        Extents(CadDrawing(Handle));
        return 1;
    });
}

int VIPGetExtentsRect(TVIPHandle Handle, double& MinX, double& MinY, double& MaxX, double& MaxY)
{
    return CadCall(0, [&] {
        const TCadBox& B = Extents(CadDrawing(Handle));
        if (B.Empty) {
            MinX = MinY = MaxX = MaxY = -1e17;
            return 0;
        }
        MinX = B.MinX;
        MinY = B.MinY;
        MaxX = B.MaxX;
        MaxY = B.MaxY;
        return 1;
    });
}

void VIPSetPenColor(int Index, uint32_t Color)
{
    if (Index != 7) return;
    std::lock_guard Guard(Library().Lock);
    // A COLORREF (0x00BBGGRR) to the renderer's 0x00RRGGBB.
    Library().Color7 = ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

int VIPSetLwDisplay(TVIPHandle Handle, int On)
{
    return CadCall(0, [&] {
        CadDrawing(Handle).LineWeights = On != 0;
        return 1;
    });
}

int VIPSetModelSpaceLineWeightScale(TVIPHandle Handle, double Scale)
{
    return CadCall(0, [&] {
        if (!std::isfinite(Scale) || Scale < 0) CadFail(ceBadArgument);
        CadDrawing(Handle).LineWeightArgument = Scale;
        return 1;
    });
}

int VIPDraw(TVIPHandle Handle, HDC Dc, const TRect&, int)
{
    return CadCall(0, [&] {
        TCadDrawing& D = CadDrawing(Handle);
        if (!Dc) CadFail(ceBadArgument);
        const TCadBox& B = Extents(D);
        if (B.Empty) return 1;
        TCadView View;
        const double W = B.MaxX - B.MinX, H = B.MaxY - B.MinY;
        const double SX = W > 0 ? D.WorldWidth / W : 0, SY = H > 0 ? D.WorldHeight / H : 0;
        View.Scale = SX > 0 && SY > 0 ? std::min(SX, SY) : std::max({SX, SY, 1.0});
        View.OriginX = B.MinX;
        View.OriginY = B.MinY;
        // The argument is 254000 / ((Width - 1) Scale); a picture Width units wide at Scale cm a unit
        // spans WorldWidth logical units over Width x Scale x 1000 hundredths of a millimetre.
        if (D.LineWeights) View.LineWeightScale = D.WorldWidth * D.LineWeightArgument / 254000.0 / 1000.0;
        {
            std::lock_guard Guard(Library().Lock);
            View.Color7 = Library().Color7;
        }
        View.Xref = [&D](const QString& Path) { return Xref(D, Path); };
        RenderCad(*D.Doc, Dc, View);
        return 1;
    });
}

int VIPGetUnits(TVIPHandle Handle)
{
    return CadCall(255, [&] {
        switch (CadDrawing(Handle).Doc->InsUnits()) {
        case 4: return 0;
        case 5: return 1;
        case 6: return 2;
        case 1: return 3;
        case 2: return 4;
        default: return 255;
        }
    });
}

int VIPSetUnits(TVIPHandle Handle, int Units)
{
    return CadCall(0, [&] {
        static constexpr int InsUnits[] = {4, 5, 6, 1, 2};
        if (Units < 0 || Units > 4) CadFail(ceBadArgument);
        CadDrawing(Handle).Doc->SetInsUnits(InsUnits[Units]);
        return 1;
    });
}

int VIPGetFirstLayer(TVIPHandle Handle, TVIPLayerRecord& Record)
{
    return CadCall(1, [&] {
        TCadDrawing& D = CadDrawing(Handle);
        D.NextLayer = 0;
        if (D.Doc->Layers().empty()) return 1;
        Deliver(*D.Doc, D.NextLayer++, Record);
        return 0;
    });
}

int VIPGetNextLayer(TVIPHandle Handle, TVIPLayerRecord& Record)
{
    return CadCall(1, [&] {
        TCadDrawing& D = CadDrawing(Handle);
        if (D.NextLayer >= D.Doc->Layers().size()) return 1;
        Deliver(*D.Doc, D.NextLayer++, Record);
        return 0;
    });
}

int16_t VIPFindLayerByName(TVIPHandle Handle, const QString& Name, TVIPPosition& Position)
{
    return CadCall<int16_t>(0, [&]() -> int16_t {
        const int I = CadDrawing(Handle).Doc->FindLayer(Name);
        if (I < 0) return 0;
        Position = {vtLayers, I};
        return 1;
    });
}

int VIPSeekLayer(TVIPHandle Handle, const TVIPPosition& Position, TVIPLayerRecord& Record)
{
    return CadCall(0, [&] {
        TCadDrawing& D = CadDrawing(Handle);
        if (Position.Table != vtLayers || Position.Index < 0 || size_t(Position.Index) >= D.Doc->Layers().size())
            CadFail(ceBadArgument);
        Deliver(*D.Doc, size_t(Position.Index), Record);
        return 1;
    });
}

int VIPReplaceLayer(TVIPHandle Handle, const TVIPLayerRecord& Record)
{
    return CadCall(0, [&] {
        TCadDrawing& D = CadDrawing(Handle);
        const auto& Layers = D.Doc->Layers();
        // The record's place when it still names that layer, else the layer of its name.
        int I = Record.Index;
        if (I < 0 || size_t(I) >= Layers.size() || Layers[size_t(I)].Name.compare(Record.Name, Qt::CaseInsensitive) != 0)
            I = D.Doc->FindLayer(Record.Name);
        if (I < 0 || !ValidLineWeight(Record.LineWeight)) CadFail(ceBadArgument);
        // Colours outside 1..255 are clamped by the model, as a layer's colour 0 could not show its state.
        D.Doc->SetLayerState(I, {std::abs(int(Record.Color)), Record.Color >= 0, Record.Printable > 0,
                                 Record.LineWeight});
        D.Extents.reset();
        return 1;
    });
}
