#include "platform/windows/Resources.h"

#include "platform/core/FormResources.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/WindowObjects.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <memory>

namespace {
const char* const Extensions[] = {"bmp", "ico", "cur"};

// Name (upper case) -> resource path, per kind; built once from what the build compiled in.
struct TIndex {
    QHash<QString, QString> Paths[3];
    TIndex() {
        for (const QString& Path : ApplicationResourceFiles()) {
            const QFileInfo Info(Path);
            const QString Ext = Info.suffix().toLower();
            for (int K = 0; K < 3; ++K)
                if (Ext == QLatin1String(Extensions[K])) Paths[K].insert(Info.completeBaseName().toUpper(), Path);
        }
    }
};
TIndex& Index() {
    static TIndex I;
    return I;
}

QString Key(const QString& Name) {
    // "#1041" is the resource numbered 1041, the file 1041.cur.
    return (Name.startsWith(u'#') ? Name.mid(1) : Name).toUpper();
}

QByteArray ReadResource(TResourceKind Kind, const QString& Name) {
    const QString Path = FindImageResource(Kind, Name);
    if (Path.isEmpty()) return QByteArray();
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

QHash<QString, HICON>& Shared(TResourceKind Kind) {
    static QHash<QString, HICON> Icons, Cursors;
    return Kind == TResourceKind::Icon ? Icons : Cursors;
}

// An icon or cursor file: the image nearest the system size, as an icon or as a cursor with the hot spot
// of its directory entry.
HICON LoadIconOrCursor(TResourceKind Kind, const QString& Name) {
    const QString K = Key(Name);
    auto& Cache = Shared(Kind);
    if (auto It = Cache.constFind(K); It != Cache.constEnd()) return It.value();
    const QByteArray Data = ReadResource(Kind, Name);
    if (Data.isEmpty()) return nullptr;
    TIcon Icon;
    try {
        Icon.LoadFromBytes(Data);
    } catch (const Exception&) {
        return nullptr;
    }
    HICON H = Icon.ReleaseHandle();
    if (Kind == TResourceKind::Cursor && H) {
        // The hot spot of the first entry (a cursor file has it where an icon file has planes and bits).
        auto U16 = [&](int O) { return int(uint8_t(Data[O]) | (uint8_t(Data[O + 1]) << 8)); };
        ICONINFO II{};
        GetIconInfo(H, &II);
        II.fIcon = FALSE;
        if (Data.size() >= 22 && U16(2) == 2) {
            II.xHotspot = DWORD(U16(10));
            II.yHotspot = DWORD(U16(12));
        }
        HCURSOR C = CreateIconIndirect(&II);
        DeleteObject(II.hbmMask);
        DeleteObject(II.hbmColor);
        DestroyIcon(H);
        H = C;
    }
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

bool ImageListResourceLoad(TCustomImageList* List, const QString& Name, TColor MaskColor) {
    std::unique_ptr<TBitmap> B = LoadResourceBitmap(Name);
    if (!List || !B) return false;
    if (MaskColor == clNone) List->Add(B.get(), nullptr);
    else List->AddMasked(B.get(), MaskColor);
    return true;
}

bool ImageListGetResource(TCustomImageList* List, const QString& Name, int Width, TColor MaskColor) {
    std::unique_ptr<TBitmap> B = LoadResourceBitmap(Name);
    if (!List || !B) return false;
    List->Clear();
    List->SetWidth(Width > 0 ? Width : B->Height());
    List->SetHeight(B->Height());
    if (MaskColor == clNone) List->Add(B.get(), nullptr);
    else List->AddMasked(B.get(), MaskColor);
    return true;
}
