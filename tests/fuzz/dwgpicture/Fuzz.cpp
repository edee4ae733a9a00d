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
    // stored out of that order comes back in order, as long as it was.
    const QByteArray First = Written(Image);
    const QByteArray Read = Bytes.left(int(S.GetPosition()));
    FUZZ_CHECK(First.size() == Read.size());
    FUZZ_CHECK(First == Read || Image.FileLayers().size() + Image.EditedLayers().size() > 1);
    TObjectStream Again;
    Again.Write(First.constData(), Integer(First.size()));
    Again.SetPosition(0);
    TVIPImage Second;
    Second.Load(Again);
    FUZZ_CHECK(Written(Second) == First);

    InitializeGraphics();
    PaintPictureBothWays(Image, 60, 44);
    TVipLayers Layers;
    Image.ReadFileLayers(Layers);
    Image.CloseDrawing();
    FUZZ_CHECK(Image.Handle() == 0);
    return 0;
}
