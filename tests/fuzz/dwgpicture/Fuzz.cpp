// The DWG/DXF picture's stream record: read, written back byte for byte as far as it was read (its layer
// lists in name order), read and written once more, then painted (a DXF drawing inside is opened, rendered
// and replayed, in a colour mode too) and its layers listed. DWG bytes go through the DWG helper to the
// DXF reader, as a picture's do (where Node and the helper's packages are installed; else they fail with
// the helper's error at once).
#include "FuzzSupport.h"
#include "PicturePaint.h"

#include "cad/picture/VipImage.h"
#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Graphics.h"

#include <QDir>
#include <QImage>

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeDrawingObjects();
    InitializeCadPictures();
    return 0;
}

namespace {
QByteArray Written(TVIPImage& Image) {
    TObjectStream S;
    Image.Store(S);
    auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
    return M ? M->Bytes() : QByteArray();
}

int32_t Int32At(const QByteArray& B, qsizetype At) {
    uint32_t V = 0;
    for (int I = 3; I >= 0; --I) V = V << 8 | uint8_t(B[At + I]);
    return int32_t(V);
}

// The two layer lists of a record the picture has read: where they lie, and each layer's record bytes and
// name in the stored order (the record's layout is in VipImage.h).
struct TStoredLists {
    qsizetype Start = 0, End = 0;
    std::vector<QByteArray> Records[2];
    QStringList Names[2];
};

TStoredLists StoredLists(const QByteArray& Record) {
    TStoredLists R;
    qsizetype At = 1 + 32 + 16 + 1 + 4;
    At += 4 + Int32At(Record, At);                                  // the drawing's bytes
    At += 2 + (uint8_t(Record[At]) | uint8_t(Record[At + 1]) << 8);  // its file name
    At += 8;                                                        // its time stamp
    R.Start = At;
    TObjectStream S;
    S.Write(Record.constData(), Integer(Record.size()));
    for (int List = 0; List < 2; ++List) {
        const int32_t N = Int32At(Record, At);
        S.SetPosition(At + 4);
        for (int32_t I = 0; I < N; ++I) {
            const int64_t From = S.GetPosition();
            TCustomLayer L;
            L.Load(S);
            R.Records[List].push_back(Record.mid(From, S.GetPosition() - From));
            R.Names[List] << L.GetName();
        }
        At = S.GetPosition();
    }
    R.End = At;
    return R;
}

QStringList Names(const TVipLayers& List) {
    QStringList N;
    for (const auto& L : List) N << L->GetName();
    return N;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Opening a drawing makes the folder of its stored file name current; each input starts where the
    // run started, so that the next one (and the fuzzer's relative paths) do not depend on it.
    struct TKeepFolder {
        QString Folder = QDir::currentPath();
        ~TKeepFolder() { QDir::setCurrent(Folder); }
    } Keep;
    const QByteArray Bytes = FuzzBytes(Data, Size);
    TObjectStream S;
    S.Write(Bytes.constData(), Integer(Bytes.size()));
    S.SetPosition(0);
    TVIPImage Image;
    try {
        Image.Load(S);
    } catch (const Exception&) {
        return 0;  // a clear error is the right answer to damaged bytes
    }
    // Written back as read, but that the layer lists are kept sorted by name: a record whose layers were
    // stored out of that order comes back in order, each layer's record as it was; one stored in order
    // comes back byte for byte.
    const QByteArray First = Written(Image);
    const QByteArray Read = Bytes.left(int(S.GetPosition()));
    FUZZ_CHECK(First.size() == Read.size());
    const TStoredLists Was = StoredLists(Read), Now = StoredLists(First);
    FUZZ_CHECK(Was.Start == Now.Start && Was.End == Now.End);
    FUZZ_CHECK(First.left(Was.Start) == Read.left(Was.Start) && First.mid(Was.End) == Read.mid(Was.End));
    const TVipLayers* Held[2] = {&Image.FileLayers(), &Image.EditedLayers()};
    for (int List = 0; List < 2; ++List) {
        auto Before = Was.Records[List], After = Now.Records[List];
        std::sort(Before.begin(), Before.end());
        std::sort(After.begin(), After.end());
        FUZZ_CHECK(Before == After);
        if (Was.Names[List] == Names(*Held[List])) FUZZ_CHECK(Was.Records[List] == Now.Records[List]);
    }
    TObjectStream Again;
    Again.Write(First.constData(), Integer(First.size()));
    Again.SetPosition(0);
    TVIPImage Second;
    Second.Load(Again);
    FUZZ_CHECK(Written(Second) == First);
    // A copy (a picture object's clone, undo, the clipboard) writes the same record.
    const std::unique_ptr<IDwgImage> Copy = Image.Copy();
    FUZZ_CHECK(Written(*static_cast<TVIPImage*>(Copy.get())) == First);

    InitializeGraphics();
    PaintPictureBothWays(Image, 60, 44);
    TVipLayers Layers;
    Image.ReadFileLayers(Layers);
    Image.CloseDrawing();
    FUZZ_CHECK(Image.Handle() == 0);
    return 0;
}
