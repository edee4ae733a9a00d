#include "platform/windows/Resources.h"

#include "platform/core/FormResources.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/WindowObjects.h"

#include <QHash>

#include <cstring>
#include <memory>

namespace {
const char* const Extensions[] = {"bmp", "ico", "cur"};

// The kind of a picture file by its extension, in any case; -1 for other files and for a name that is
// only the extension.
int PictureKind(QStringView Path) {
    const qsizetype N = Path.size();
    char Ext[3];
    if (N < 5 || Path[N - 5] == u'/' || !FileExtension(Path, Ext)) return -1;
    for (int K = 0; K < 3; ++K)
        if (std::memcmp(Ext, Extensions[K], 3) == 0) return K;
    return -1;
}

// Name (upper case) -> resource path, per kind; built once from what the build compiled in.
struct TIndex {
    QHash<QString, QString> Paths[3];
    TIndex() {
        // Names taken apart as strings: a QFileInfo of a resource path makes a file engine.
        for (const QString& Path : ApplicationResourceFiles()) {
            const int K = PictureKind(Path);
            if (K < 0) continue;
            const qsizetype Slash = Path.lastIndexOf(u'/'), Dot = Path.size() - 4;
            Paths[K].insert(ResourceNameKey(QStringView(Path).sliced(Slash + 1, Dot - Slash - 1)), Path);
        }
    }
};
TIndex& Index() {
    static TIndex I;
    return I;
}

QString Key(const QString& Name) {
    // "#1041" is the resource numbered 1041, the file 1041.cur.
    return ResourceNameKey(Name.startsWith(u'#') ? QStringView(Name).sliced(1) : QStringView(Name));
}

// The bytes as compiled in, without a file engine, not copied; they stay valid while the resource is
// registered, and the program's are from its start to its end (nothing unregisters them).
QByteArray ReadResource(TResourceKind Kind, const QString& Name) {
    const QString Path = FindImageResource(Kind, Name);
    if (Path.isEmpty()) return QByteArray();
    return ResourceFileBytes(Path);
}

QHash<QString, HICON>& Shared(TResourceKind Kind) {
    static QHash<QString, HICON> Icons, Cursors;
    return Kind == TResourceKind::Icon ? Icons : Cursors;
}

// An icon or cursor file: the image nearest the system size, as an icon or as a cursor with the hot spot
// of its directory entry. Its pixels are decoded when first used: start-up loads cursors seldom shown.
HICON LoadIconOrCursor(TResourceKind Kind, const QString& Name) {
    const QString K = Key(Name);
    auto& Cache = Shared(Kind);
    if (auto It = Cache.constFind(K); It != Cache.constEnd()) return It.value();
    const QByteArray Data = ReadResource(Kind, Name);
    if (Data.isEmpty()) return nullptr;
    HICON H = CreateIconFromFile(Data, Kind == TResourceKind::Icon);
    if (H) Cache.insert(K, H);
    return H;
}

std::unique_ptr<TBitmap> LoadResourceBitmap(const QString& Name) {
    const QByteArray Data = ReadResource(TResourceKind::Bitmap, Name);
    if (Data.isEmpty()) return nullptr;
    auto B = std::make_unique<TBitmap>();
    try {
        B->LoadFromBytes(Data);
    } catch (const Exception&) {
        return nullptr;
    }
    return B;
}
}  // namespace

QString FindImageResource(TResourceKind Kind, const QString& Name) {
    if (Name.isEmpty()) return QString();
    return Index().Paths[int(Kind)].value(Key(Name));
}

QStringList ImageResourceNames(TResourceKind Kind) {
    QStringList L = Index().Paths[int(Kind)].keys();
    L.sort();
    return L;
}

HBITMAP LoadBitmap(HINSTANCE, const QString& Name) {
    const QByteArray Data = ReadResource(TResourceKind::Bitmap, Name);
    if (Data.isEmpty()) return nullptr;
    TDib Dib;
    if (!ReadBmp(Data, Dib)) return nullptr;
    return CreateBitmapFromImage(Dib.Image, Dib.BitsPixel == 1 ? 1 : 32);
}

HICON LoadIcon(HINSTANCE, const QString& Name) { return LoadIconOrCursor(TResourceKind::Icon, Name); }
HCURSOR LoadCursor(HINSTANCE, const QString& Name) { return LoadIconOrCursor(TResourceKind::Cursor, Name); }

void Win::FreeResourceHandles() {
    for (TResourceKind K : {TResourceKind::Icon, TResourceKind::Cursor}) {
        for (HICON H : Shared(K)) DestroyIcon(H);
        Shared(K).clear();
    }
}

HIMAGELIST ImageList_LoadImage(HINSTANCE, const QString& Name, int CX, int Grow, COLORREF Mask, UINT Type, UINT) {
    if (Type != IMAGE_BITMAP) return nullptr;
    std::unique_ptr<TBitmap> B = LoadResourceBitmap(Name);
    if (!B || B->Empty()) return nullptr;
    const int H = B->Height(), W = CX > 0 ? CX : H;
    HIMAGELIST L = ImageList_Create(W, H, UINT(ILC_COLOR32) | (Mask == CLR_NONE ? 0u : UINT(ILC_MASK)), B->Width() / W, Grow);
    if (Mask == CLR_DEFAULT) {
        const QRgb P = B->Image().pixel(0, 0);
        Mask = RGB(qRed(P), qGreen(P), qBlue(P));
    }
    if (Mask == CLR_NONE) ImageList_Add(L, B->Handle(), nullptr);
    else ImageList_AddMasked(L, B->Handle(), Mask);
    return L;
}

namespace {
// A bitmap resource for an image list: its file with the headers checked, the pixels decoded when the list
// first needs them. Pixels that may fail to decode are decoded here, so that such a resource fails before
// the list is touched.
struct TStripResource {
    QByteArray File;
    TBmpInfo Info;
    std::unique_ptr<TBitmap> Bitmap;  // decoded already

    bool Read(const QString& Name) {
        File = ReadResource(TResourceKind::Bitmap, Name);
        if (File.isEmpty() || !ReadBmpInfo(File, Info)) return false;
        if (Info.MayFailToDecode()) {
            Bitmap = LoadResourceBitmap(Name);
            return Bitmap != nullptr;
        }
        return true;
    }
    void AddTo(TCustomImageList* List, TColor MaskColor) {
        if (Bitmap) List->AddMasked(Bitmap.get(), MaskColor);
        else List->AddMaskedFile(File, MaskColor);
    }
};
}  // namespace

bool ImageListResourceLoad(TCustomImageList* List, const QString& Name, TColor MaskColor) {
    TStripResource R;
    if (!List || !R.Read(Name)) return false;
    R.AddTo(List, MaskColor);
    return true;
}

bool ImageListGetResource(TCustomImageList* List, const QString& Name, int Width, TColor MaskColor) {
    TStripResource R;
    if (!List || !R.Read(Name)) return false;
    List->Clear();
    List->SetWidth(Width > 0 ? Width : R.Info.Height);
    List->SetHeight(R.Info.Height);
    R.AddTo(List, MaskColor);
    return true;
}
