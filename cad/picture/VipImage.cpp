#include "cad/picture/VipImage.h"

#include "cad/picture/DxfExport.h"
#include "cad/picture/PictureDialogs.h"
#include "drawing/MetafileExport.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawingObjects.h"
#include "objects/ObjStream.h"
#include "objects/tools/ColorHelpers.h"
#include "objects/tools/FileTools.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/windows/Progress.h"
#include "platform/forms/Controls.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringTable.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/forms/WaitCursor.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafiles.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

std::function<bool(double, double, Byte&)> PictureUnitsDialog;
std::function<bool(TVipLayers&, const TVipLayers&, TObject*)> PictureLayersDialog;
std::function<std::shared_ptr<void>()> PictureWaitNotice;
std::function<std::shared_ptr<TF_LoadDWGWait>(TDxfProgress&)> PictureProgressNotice;

namespace {
constexpr int SizeLimit = 32000;
constexpr int ReadFlag = 1;
constexpr double Accuracy = 1.0;
constexpr double EmptyExtent = -1e17;
constexpr Integer PictureLayerId = -2147483645;

// The image whose file is being read: the reference hook adds to its references.
TVIPImage* GLoading = nullptr;
std::vector<TVipBuffer>* GLoadingRefs = nullptr;
// The references of the drawing being loaded that lead to no file, as the drawing names them.
QStringList* GLoadingMissing = nullptr;

double FileDate(const String& Name) {
    const QFileInfo Info(Name);
    return Info.exists() ? double(QDateTimeToDateTime(Info.lastModified())) : 0.0;
}

void ReadBuffer(TObjectStream& S, TVipBuffer& B) {
    RequireBytes(S, 4);
    const Integer N = S.ReadInteger();
    if (N < 0) throw EObjectStream(-15, {N, Integer(0)});
    RequireBytes(S, N);
    B.Bytes = QByteArray(N, '\0');
    if (N > 0) S.Read(B.Bytes.data(), N);
    B.Name = ReadCheckedString(S);
    RequireBytes(S, 8);
    B.TimeDate = S.ReadDouble();
}

void WriteBuffer(TObjectStream& S, const TVipBuffer& B) {
    S.WriteInteger(Integer(B.Bytes.size()));
    if (!B.Bytes.isEmpty()) S.Write(B.Bytes.constData(), Integer(B.Bytes.size()));
    S.WriteString(B.Name);
    S.WriteDouble(B.TimeDate);
}

// The layer collections are sorted by name (locale-aware, case-sensitive) and keep duplicates in the
// order they came.
void InsertSorted(TVipLayers& List, std::unique_ptr<TCustomLayer> L) {
    const String Name = L->GetName();
    auto It = std::upper_bound(List.begin(), List.end(), Name, [](const String& N, const std::unique_ptr<TCustomLayer>& E) {
        return QString::localeAwareCompare(N, E->GetName()) < 0;
    });
    List.insert(It, std::move(L));
}

void ReadLayers(TObjectStream& S, TVipLayers& List) {
    RequireBytes(S, 4);
    const Integer N = S.ReadInteger();
    if (N < 0) throw EObjectStream(-15, {N, Integer(0)});
    for (Integer I = 0; I < N; ++I) {
        auto L = std::make_unique<TCustomLayer>();
        L->Load(S);
        // The drawing model limits the pen width it would stroke a layer's objects with; a picture's layer
        // strokes nothing (its width only chooses a lineweight, every width past 16 the widest), so the
        // width stays as stored and the record is written back as it was read. It lies 8 bytes before the
        // record's end (pen width, pen and brush style, flags).
        const int64_t End = S.GetPosition();
        S.SetPosition(End - 8);
        L->PenWidth = S.ReadInteger();
        S.SetPosition(End);
        InsertSorted(List, std::move(L));
    }
}

void WriteLayers(TObjectStream& S, const TVipLayers& List) {
    S.WriteInteger(Integer(List.size()));
    for (const auto& L : List) L->Store(S);
}

void CopyLayers(const TVipLayers& From, TVipLayers& To) {
    To.clear();
    for (const auto& L : From) {
        TStreamableObject* C = nullptr;
        L->CopyTo(C);
        // The layer's copy leaves out its order, which the picture's record keeps.
        static_cast<TCustomLayer*>(C)->Order = L->Order;
        To.emplace_back(static_cast<TCustomLayer*>(C));
    }
}

// Saves an open drawing through the save routine: a temporary file beside Target (".dwg" keeps the DWG
// writer, anything else gives DXF), then into place; the target stays as it was when saving fails, and
// the library's error is what the user is told.
TSaveResult SaveDrawingFile(TVIPHandle H, const String& Target, int Version, bool KeepBackup) {
    const String Suffix = Target.toLower().endsWith(QLatin1String(".dwg")) ? QStringLiteral(".dwg") : QStringLiteral(".dxf");
    return SaveFileSafely(
        Target,
        [&](const String& Temp, String& Why) {
            if (VIPSaveFile(H, Temp, Version)) return true;
            Why = VIPLastErrorText();
            return false;
        },
        KeepBackup, Suffix);
}

// Writes each reference into Folder under its bare file name, in the version read from its bytes; the
// first that fails ends the saving with its result.
TSaveResult SaveReferences(const std::vector<TVipBuffer>& Refs, const String& Folder, bool KeepBackup) {
    for (const TVipBuffer& R : Refs) {
        if (R.Bytes.isEmpty()) continue;
        int Version = 0;
        const TVIPHandle H = VIPReadMemory(R.Bytes, SizeLimit, SizeLimit, ReadFlag, Version);
        if (!H) continue;
        const String Target = QDir(Folder).filePath(QFileInfo(QString(R.Name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName());
        // A file of that name there: kept when it holds the drawing, else as the setting says (the
        // drawing keeps the path it gives, which finds the reference where it was read from).
        if (AttachedFileDecision(Target, R.Bytes, R.TimeDate) != TAttachedStore::Write) {
            VIPClose(H);
            continue;
        }
        TSaveResult Done = SaveDrawingFile(H, Target, Version, KeepBackup);
        VIPClose(H);
        if (!Done) return Done;
    }
    return TSaveResult::Done();
}

// Whether the drawing open under H is a partial reading (a DWG the second engine read), with that engine
// and what it leaves out.
bool PartialReading(TVIPHandle H, QString& Engine, QString& LeftOut) {
    return H && VIPPartialReading(H, Engine, LeftOut) == 1;
}

// Whether a reference leads to no file where the library looks for it: its path as given (relative from
// the drawing's folder, the current one while loading), or its bare name in that folder.
bool ReferenceMissing(const QString& Path) {
    const QString Native = QString(Path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString Bare = QFileInfo(Native).fileName();
    return !QFileInfo(Native).isFile() && (Bare.isEmpty() || !QFileInfo(Bare).isFile());
}

struct TLoadScope {
    explicit TLoadScope(TVIPImage* Image, std::vector<TVipBuffer>* Refs, QStringList* Missing) {
        GLoading = Image;
        GLoadingRefs = Refs;
        GLoadingMissing = Missing;
        VIPErrorAsException(-1);
        VIPSetXrefFunctions([](const QString& Path) {
            if (GLoadingMissing && ReferenceMissing(Path) && !GLoadingMissing->contains(Path)) GLoadingMissing->append(Path);
            if (!GLoadingRefs || !QFileInfo(Path).isFile()) return;
            TVipBuffer B;
            B.Name = Path;
            B.TimeDate = FileDate(Path);
            GLoadingRefs->push_back(B);
        });
    }
    ~TLoadScope() {
        VIPSetXrefFunctions({});
        VIPErrorAsException(0);
        GLoading = nullptr;
        GLoadingRefs = nullptr;
        GLoadingMissing = nullptr;
    }
};
}  // namespace

double VipUnitsToCm(Byte Units, double V) {
    if (V == EmptyExtent) return V;
    switch (Units) {
    case 0: return V / 10;
    case 1: return V;
    case 2: return V * 100;
    case 3: return V * 2.54;
    case 4: return V * 30.4;
    default: return V;
    }
}

TVIPImage::TVIPImage(const TVIPImage& Source) : IDwgImage() { Assign(Source); }

TVIPImage::~TVIPImage() { Clear(); }

void TVIPImage::Clear() {
    if (FMetafile) DeleteEnhMetaFile(FMetafile);
    FMetafile = nullptr;
    CloseDrawing();
    FBuffer = TVipBuffer();
    FWidth = FHeight = 10;
    FFileLayers.clear();
    FEditedLayers.clear();
    FReferences.clear();
    FPartial = false;
    FPartialEngine.clear();
    FPartialLeftOut.clear();
}

void TVIPImage::Assign(const TVIPImage& Source) {
    if (&Source == this) return;
    Clear();
    try {
        FMinX = Source.FMinX;
        FMinY = Source.FMinY;
        FMaxX = Source.FMaxX;
        FMaxY = Source.FMaxY;
        FWidth = Source.FWidth;
        FHeight = Source.FHeight;
        FWorldWidth = Source.FWorldWidth;
        FWorldHeight = Source.FWorldHeight;
        FFormat = Source.FFormat;
        FUnits = Source.FUnits;
        FVersion = Source.FVersion;
        FScale = Source.FScale;
        FFilled = Source.FFilled;
        FBuffer = Source.FBuffer;
        CopyLayers(Source.FFileLayers, FFileLayers);
        CopyLayers(Source.FEditedLayers, FEditedLayers);
        FReferences = Source.FReferences;
        FPartial = Source.FPartial;
        FPartialEngine = Source.FPartialEngine;
        FPartialLeftOut = Source.FPartialLeftOut;
        if (Source.FMetafile) FMetafile = CopyEnhMetaFile(Source.FMetafile, QString());
    } catch (...) {
        Clear();
    }
}

void TVIPImage::GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const {
    MinX = FMinX;
    MinY = FMinY;
    MaxX = FMaxX;
    MaxY = FMaxY;
}

void TVIPImage::Load(TObjectStream& S) {
    TStreamSizeScope Sized(S);
    TVIPImage R;
    RequireBytes(S, 1 + 32 + 16 + 1 + 4);
    R.FUnits = S.ReadByte();
    R.FMinX = S.ReadDouble();
    R.FMinY = S.ReadDouble();
    R.FMaxX = S.ReadDouble();
    R.FMaxY = S.ReadDouble();
    R.FWidth = S.ReadInteger();
    R.FHeight = S.ReadInteger();
    R.FWorldWidth = S.ReadInteger();
    R.FWorldHeight = S.ReadInteger();
    R.FFormat = S.ReadByte();
    R.FVersion = S.ReadInteger();
    ReadBuffer(S, R.FBuffer);
    ReadLayers(S, R.FFileLayers);
    ReadLayers(S, R.FEditedLayers);
    RequireBytes(S, 4);
    const Integer Refs = S.ReadInteger();
    if (Refs < 0) throw EObjectStream(-15, {Refs, Integer(0)});
    for (Integer I = 0; I < Refs; ++I) {
        TVipBuffer B;
        ReadBuffer(S, B);
        R.FReferences.push_back(std::move(B));
    }
    Clear();
    FUnits = R.FUnits;
    FMinX = R.FMinX;
    FMinY = R.FMinY;
    FMaxX = R.FMaxX;
    FMaxY = R.FMaxY;
    FWidth = R.FWidth;
    FHeight = R.FHeight;
    FWorldWidth = R.FWorldWidth;
    FWorldHeight = R.FWorldHeight;
    FFormat = R.FFormat;
    FVersion = R.FVersion;
    FBuffer = std::move(R.FBuffer);
    FFileLayers = std::move(R.FFileLayers);
    FEditedLayers = std::move(R.FEditedLayers);
    FReferences = std::move(R.FReferences);
    FScale = 1;
}

void TVIPImage::Store(TObjectStream& S) {
    S.WriteByte(FUnits);
    S.WriteDouble(FMinX);
    S.WriteDouble(FMinY);
    S.WriteDouble(FMaxX);
    S.WriteDouble(FMaxY);
    S.WriteInteger(FWidth);
    S.WriteInteger(FHeight);
    S.WriteInteger(FWorldWidth);
    S.WriteInteger(FWorldHeight);
    S.WriteByte(FFormat);
    S.WriteInteger(FVersion);
    WriteBuffer(S, FBuffer);
    WriteLayers(S, FFileLayers);
    WriteLayers(S, FEditedLayers);
    S.WriteInteger(Integer(FReferences.size()));
    for (const TVipBuffer& B : FReferences) WriteBuffer(S, B);
}

bool TVIPImage::OpenFromMemory(int64_t W, int64_t H) {
    if (FHandle == 0) {
        // Relative references are read from the drawing's own folder.
        if (!FBuffer.Name.isEmpty()) {
            const QFileInfo Info(FBuffer.Name);
            if (Info.absoluteDir().exists()) QDir::setCurrent(Info.absolutePath());
        }
        VIPSetAccuracy(Accuracy);
        int Version = FVersion;
        // The world sizes come from a stored record, which may be damaged.
        const int SafeW = int(std::clamp<int64_t>(W, 2, SizeLimit + 1)), SafeH = int(std::clamp<int64_t>(H, 2, SizeLimit + 1));
        try {
            FHandle = VIPReadMemory(FBuffer.Bytes, SafeW, SafeH, ReadFlag, Version);
        } catch (const EDxfError&) {
            FHandle = 0;
        }
        if (FHandle) FVersion = Version;
        VIPSetAccuracy(Accuracy);
    }
    return FHandle != 0;
}

TPictureProgressMessage::TPictureProgressMessage(Integer MsgId) {
    if (ApplProgress) ApplProgress->SetMessageRes(MsgId, {});
}

TPictureProgressMessage::~TPictureProgressMessage() {
    if (ApplProgress) ApplProgress->SetMessage(String());
}

void TVIPImage::CloseDrawing() {
    if (FHandle) VIPClose(FHandle);
    FHandle = 0;
}

namespace {
void FreeOnLoadThread(std::function<void()> Free);
}  // namespace

void TVIPImage::LoadFromFile(const String& Name, bool ShowWait) {
    ShowWaitForm = ShowWait;
    // The current folder changes to the drawing's below, so the name is made absolute first.
    const QFileInfo Info(Name);
    const String FileName = Info.absoluteFilePath();
    if (Info.absoluteDir().exists()) QDir::setCurrent(Info.absolutePath());
    const String Ext = Info.suffix().toUpper().left(3);
    Clear();
    QStringList Missing;
    // The reading, the bytes kept, the references and the drawing opened again on them with its extents:
    // with the wait notice, on a thread of its own while the notice shows its progress and its Cancel.
    auto Read = [&] {
        int Version = 0;
        FHandle = VIPReadFile(FileName, SizeLimit, SizeLimit, ReadFlag, Version);
        if (!FHandle) return;
        FVersion = Version;
        VIPSetXrefFunctions({});
        QByteArray Data;
        VIPSaveMemory(FHandle, Data, QStringLiteral("DWG"), 7);
        FBuffer.Bytes = Data;
        FBuffer.Name = FileName;
        FBuffer.TimeDate = FileDate(FileName);
        // Each reference in turn, under the path the library reported.
        for (TVipBuffer& R : *GLoadingRefs) {
            CloseDrawing();
            int RefVersion = 0;
            FHandle = VIPReadFile(R.Name, SizeLimit, SizeLimit, ReadFlag, RefVersion);
            if (FHandle) VIPSaveMemory(FHandle, R.Bytes, QStringLiteral("DWG"), 7);
            CloseDrawing();
        }
        FFormat = Ext == QLatin1String("DXF") ? 9 : 10;
        // Without references the drawing read is the one the kept bytes give (the same DXF, or the DWG
        // unchanged): it stays open rather than being read twice.
        if (!GLoadingRefs->empty() || FBuffer.Bytes.isEmpty()) CloseDrawing();
        if (!ShowWaitForm || FBuffer.Bytes.isEmpty()) return;
        // The drawing on the kept bytes with its extents, which the interface thread would compute next.
        if (!OpenFromMemory(SizeLimit, SizeLimit)) return;
        if (TDxfProgress* P = TDxfProgressScope::Current()) {
            P->Step(0, 1, 960, 1000);
            P->WalkFrom = 960;
        }
        VIPRegen(FHandle);
        double X0, Y0, X1, Y1;
        VIPGetExtentsRect(FHandle, X0, Y0, X1, Y1);
    };
    {
        TPictureProgressMessage Message(10425);
        std::vector<TVipBuffer> Refs;
        TLoadScope Scope(this, &Refs, &Missing);
        try {
            if (ShowWaitForm) {
                ReadInBackground(Read);
            } else {
                Read();
            }
            FReferences = std::move(Refs);
        } catch (const EDxfError& E) {
            Clear();
            throw EInvalidGraphic(FmtLoadStr(10427, {Name, VIPErrorString(E.Number())}));
        } catch (...) {
            Clear();
            ShowWaitForm = false;
            throw;
        }
    }
    if (FBuffer.Bytes.size() < 1) {
        Clear();
        throw EInvalidGraphic(LoadStr(10428));
    }
    if (!OpenFromMemory(SizeLimit, SizeLimit)) {
        Clear();
        throw EInvalidGraphic(LoadStr(10428));
    }
    // The reading the picture shows: a partial one is told, naming its engine and what it leaves out.
    QString Engine, LeftOut;
    const bool Partial = PartialReading(FHandle, Engine, LeftOut);
    ReadFileLayers(FFileLayers);
    FPartial = Partial;
    FPartialEngine = Engine;
    FPartialLeftOut = LeftOut;
    bool Sized = false;
    try {
        Sized = ComputeExtents(true);
    } catch (...) {
        // The render's Cancel leaves no picture, as the reading's does.
        Clear();
        ShowWaitForm = false;
        throw;
    }
    if (!Sized) {
        Clear();
        ShowWaitForm = false;
        throw ECancelOperation(QString());
    }
    if (ShowWaitForm && FHandle) {
        // A big drawing takes tens of milliseconds to free: the reading's thread does it, before the next
        // reading it runs.
        FreeOnLoadThread(VIPDetach(FHandle));
        FHandle = 0;
    }
    CloseDrawing();
    ShowWaitForm = false;
    if (Partial) MessageBoxById(WarningTitleId, 20114, MB_ICONWARNING, {FileName, Engine, LeftOut});
    if (!Missing.isEmpty())
        MessageBoxById(WarningTitleId, 20116, MB_ICONWARNING, {FileName, Missing.join(QStringLiteral(", "))});
}

bool TVIPImage::Partial(QString& Engine, QString& LeftOut) {
    if (FPartial) {
        Engine = FPartialEngine;
        LeftOut = FPartialLeftOut;
        return true;
    }
    return PartialReading(FHandle, Engine, LeftOut);
}

namespace {
// The one thread pictures are read on, kept for the process: the DWG helper it starts stays with it,
// warm for the next drawing.
QThreadPool& LoadThread() {
    static QThreadPool* Pool = [] {
        auto* P = new QThreadPool;
        P->setMaxThreadCount(1);
        P->setExpiryTimeout(-1);
        return P;
    }();
    return *Pool;
}

void FreeOnLoadThread(std::function<void()> Free) {
    LoadThread().start(std::move(Free));
}
}  // namespace

void TVIPImage::ReadInBackground(const std::function<void()>& Work) {
    TDxfProgress Progress;
    std::exception_ptr Error;
    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    LoadThread().start([&] {
        {
            TDxfProgressScope Scope(&Progress);
            try {
                Work();
            } catch (...) {
                Error = std::current_exception();
            }
        }
        std::lock_guard Guard(Lock);
        Done = true;
        Ended.notify_all();
    });
    {
        // The interface keeps running (painting, the notice's Cancel) until the reading ends.
        std::shared_ptr<TF_LoadDWGWait> Notice = PictureProgressNotice ? PictureProgressNotice(Progress) : nullptr;
        std::unique_lock Guard(Lock);
        while (!Done) {
            Guard.unlock();
            if (Application) Application->ProcessMessages();
            if (Notice) Notice->ShowProgress();
            Guard.lock();
            Ended.wait_for(Guard, std::chrono::milliseconds(20), [&] { return Done; });
        }
    }
    if (Error) std::rethrow_exception(Error);
    // A Cancel that came after the last step still leaves no picture.
    if (Progress.Cancel) throw EDxfCancelled(QString());
}

bool TVIPImage::ComputeExtents(bool Render) {
    if (FBuffer.Bytes.isEmpty() || !OpenFromMemory(SizeLimit, SizeLimit)) return false;
    VIPRegen(FHandle);
    VIPGetExtentsRect(FHandle, FMinX, FMinY, FMaxX, FMaxY);
    if (Render) {
        FWidth = 100;
        FHeight = 100;
        RenderToMetafile();
        VIPGetExtentsRect(FHandle, FMinX, FMinY, FMaxX, FMaxY);
    }
    if (FUnits == 255 && !AskUnits(FMaxX - FMinX, FMaxY - FMinY)) return false;
    const double SX = VipUnitsToCm(FUnits, FMaxX - FMinX), SY = VipUnitsToCm(FUnits, FMaxY - FMinY);
    const double Larger = std::max(SX, SY);
    // A drawing that shows nothing (or one point) has no size to fit: one unit keeps the sizes finite.
    FScale = std::isfinite(Larger) && Larger > 0 ? Larger / 16000 : 1.0;
    const double WX = SX / FScale, WY = SY / FScale;
    const double T = WY != 0 ? WX / WY : 1.0;
    if (WX > WY) {
        FWorldWidth = SizeLimit;
        FWorldHeight = std::clamp(RoundCoord(SizeLimit / T), 1, SizeLimit);
    } else {
        FWorldHeight = SizeLimit;
        FWorldWidth = std::clamp(RoundCoord(SizeLimit * T), 1, SizeLimit);
    }
    FWidth = std::max(RoundCoord(WX), 1);
    FHeight = std::max(RoundCoord(WY), 1);
    if (Render) RenderToMetafile();
    return true;
}

void TVIPImage::SetUnits(Byte U) {
    if (U == FUnits) return;
    FUnits = U;
    if (FBuffer.Bytes.isEmpty()) return;
    ComputeExtents(true);
    CloseDrawing();
}

bool TVIPImage::AskUnits(double DX, double DY) {
    Byte U = FUnits != 255 ? FUnits : ReadSettingByte(QStringLiteral("Picture"), QStringLiteral("DWGUnits"), 1, 2);
    if (U > 4) U = 2;
    if (!PictureUnitsDialog || !PictureUnitsDialog(DX, DY, U)) return false;
    FUnits = U;
    WriteSettingByte(U, QStringLiteral("Picture"), QStringLiteral("DWGUnits"), 1);
    return true;
}

void TVIPImage::ReadFileLayers(TVipLayers& List) {
    TWaitCursor Wait;
    if (!OpenFromMemory(int64_t(FWorldWidth) + 1, int64_t(FWorldHeight) + 1)) return;
    TVIPLayerRecord Rec;
    for (int R = VIPGetFirstLayer(FHandle, Rec); R == 0; R = VIPGetNextLayer(FHandle, Rec)) {
        auto L = std::make_unique<TCustomLayer>();
        L->Id = PictureLayerId;
        L->SetName(Rec.Name);
        L->PenColor = std::abs(Rec.Color);
        L->PenWidth = LineWeightToPenWidth(Rec.LineWeight);
        L->FontName.clear();
        L->EditOptions = 4062;
        Word Flags = 0;
        if (Rec.Color >= 0) Flags |= lfVisible;
        if (Rec.Printable > 0) Flags |= lfPrintable;
        L->Flags = Flags;
        InsertSorted(List, std::move(L));
    }
}

void TVIPImage::ApplyPass(const TVipLayers& List, bool WithLineWeight) {
    for (const auto& L : List) {
        TVIPPosition Pos;
        if (VIPFindLayerByName(FHandle, L->GetName(), Pos) <= 0) continue;
        TVIPLayerRecord Rec;
        if (!VIPSeekLayer(FHandle, Pos, Rec)) continue;
        const int Color = std::clamp(L->PenColor, 1, 255);
        Rec.Color = int16_t(L->Visible() ? Color : -Color);
        // The first pass leaves the lineweight as it is (zeroing it would write a group 370 into layers
        // that had none).
        if (WithLineWeight) {
            // A pen width that still stands for the drawing's own lineweight keeps it: the pen widths
            // have no "default" and no 0.05 mm steps, and an untouched layer must not change.
            const auto Own = FOwnLineWeights.find(L->GetName().toUpper());
            Rec.LineWeight = Own != FOwnLineWeights.end() && LineWeightToPenWidth(Own->second) == L->PenWidth
                                 ? Own->second
                                 : PenWidthToLineWeight(L->PenWidth);
        }
        Rec.Printable = L->Printable() ? 1 : 0;
        VIPReplaceLayer(FHandle, Rec);
    }
}

void TVIPImage::ApplyLayers(const TVipLayers& List) {
    TWaitCursor Wait;
    struct TClose {
        TVIPImage* I;
        ~TClose() { I->CloseDrawing(); }
    } Close{this};
    if (!OpenFromMemory(int64_t(FWorldWidth) + 1, int64_t(FWorldHeight) + 1)) return;
    // A partial reading keeps the drawing's own bytes: its layers are not changed from it.
    QString Engine, LeftOut;
    if (Partial(Engine, LeftOut)) return;
    FOwnLineWeights.clear();
    TVIPLayerRecord Rec;
    for (int R = VIPGetFirstLayer(FHandle, Rec); R == 0; R = VIPGetNextLayer(FHandle, Rec))
        FOwnLineWeights[Rec.Name.toUpper()] = Rec.LineWeight;
    ApplyPass(List, false);
    RenderToMetafile();
    ApplyPass(List, true);
    ComputeExtents(false);
    QByteArray Data;
    if (VIPSaveMemory(FHandle, Data, QStringLiteral("DWG"), 7)) FBuffer.Bytes = Data;
    CloseDrawing();
    if (!OpenFromMemory(int64_t(FWorldWidth) + 1, int64_t(FWorldHeight) + 1)) return;
    ApplyPass(List, false);
    ApplyPass(List, true);
    ComputeExtents(false);
    ApplyPass(List, false);
    RenderToMetafile();
    ApplyPass(List, true);
    RenderToMetafile();
}

void TVIPImage::DropUnchangedLayers() {
    for (const auto& E : FEditedLayers) {
        const auto It = std::find_if(FFileLayers.begin(), FFileLayers.end(), [&](const std::unique_ptr<TCustomLayer>& F) {
            return F->GetName() == E->GetName() && F->PenColor == E->PenColor && F->PenWidth == E->PenWidth &&
                   F->Visible() == E->Visible() && F->Printable() == E->Printable();
        });
        if (It == FFileLayers.end()) return;
    }
    FEditedLayers.clear();
}

bool TVIPImage::EditLayers(TObject* Panel) {
    {
        // Edits of a partial reading could not be kept: the user is told instead of editing in vain.
        const bool WasOpen = FHandle != 0;
        QString Engine, LeftOut;
        const bool Told = FPartial ? Partial(Engine, LeftOut)
                                   : OpenFromMemory(int64_t(FWorldWidth) + 1, int64_t(FWorldHeight) + 1) &&
                                         Partial(Engine, LeftOut);
        if (!WasOpen) CloseDrawing();
        if (Told) {
            MessageBoxById(WarningTitleId, 20115, MB_ICONWARNING, {Engine, LeftOut});
            return false;
        }
    }
    auto* Notice = dynamic_cast<TControl*>(Panel);
    TComponent* Owner = Notice ? Notice->Owner() : nullptr;
    if (FEditedLayers.empty()) CopyLayers(FFileLayers, FEditedLayers);
    TVipLayers Work, Own;
    CopyLayers(FEditedLayers, Work);
    CopyLayers(FFileLayers, Own);
    // The dialog paints a layer's sample with its pen: a width past what the drawing model strokes (from
    // a stored record) is shown at that limit, which chooses the same lineweight.
    for (TVipLayers* List : {&Work, &Own})
        for (auto& L : *List) L->PenWidth = std::min(L->PenWidth, MaxRecordPenWidth);
    if (!PictureLayersDialog || !PictureLayersDialog(Work, Own, Owner)) {
        DropUnchangedLayers();
        return false;
    }
    // Applying renders the drawing twice: the panel says so meanwhile, over the form repainted without
    // the dialog.
    if (Notice) {
        if (auto* Form = dynamic_cast<TControl*>(Owner)) Form->Repaint();
        Notice->SetVisible(true);
        Notice->Repaint();
    }
    struct THide {
        TControl* C;
        ~THide() {
            if (C) C->SetVisible(false);
        }
    } Hide{Notice};
    FEditedLayers.clear();
    for (auto& L : Work) InsertSorted(FEditedLayers, std::move(L));
    ApplyLayers(FEditedLayers);
    DropUnchangedLayers();
    return true;
}

TSaveResult TVIPImage::SaveDrawingAs(const String& FileName, Integer Version, bool KeepBackup) {
    const Integer Own = FVersion;
    struct TBack {
        TVIPImage* I;
        Integer V;
        ~TBack() {
            I->CloseDrawing();
            I->FVersion = V;
        }
    } Back{this, Own};
    if (!OpenFromMemory(int64_t(FWorldWidth) + 1, int64_t(FWorldHeight) + 1))
        return TSaveResult::Failed(LoadStr(10428));
    const int V = Version == -1 ? FVersion : Version;
    if (TSaveResult R = SaveDrawingFile(FHandle, FileName, V, KeepBackup); !R) return R;
    CloseDrawing();
    return SaveReferences(FReferences, QFileInfo(FileName).absolutePath(), KeepBackup);
}

void TVIPImage::SaveToFile(const String& FileName) {
    const TSaveResult R = SaveDrawingAs(FileName, FVersion, false);
    if (!R) throw EWriteError(R.Message);
}

bool TVIPImage::RenderToWmf(QByteArray& Wmf) {
    {
        TWaitCursor Wait;
        RenderToMetafile();
        CloseDrawing();
    }
    if (!FMetafile) return false;
    TMetafile M;
    M.SetHandle(CopyEnhMetaFile(FMetafile, QString()));
    if (M.Empty()) return false;
    M.SetEnhanced(false);
    Wmf = M.SaveToBytes();
    return !Wmf.isEmpty();
}

namespace {
std::unique_ptr<IDwgImage> NewVipImage() { return std::make_unique<TVIPImage>(); }
}  // namespace

void InitializeCadPictures() {
    InitializeDrawingObjects();
    static const bool Registered = [] {
        RegisterStringTable(QStringLiteral(":/cadpicture/CadPicture.str"));
        return true;
    }();
    (void)Registered;
    SetDwgImageFactory(&NewVipImage);
    if (!PictureUnitsDialog) PictureUnitsDialog = &RunPictureUnitsDialog;
    if (!PictureWaitNotice) PictureWaitNotice = &ShowLoadDWGWait;
    if (!PictureProgressNotice) PictureProgressNotice = &ShowLoadDWGProgress;
    ExportPictureToDxfDwg = [](TVectPicture* Picture, bool, String& FileName, bool Backup) {
        bool OffNotPrinted = false, OffFills = false;
        if (DxfExportLayerSettings) DxfExportLayerSettings(OffNotPrinted, OffFills);
        return ExportDrawingToDxf(Picture, 1, FileName, Backup, OffNotPrinted, OffFills);
    };
}
