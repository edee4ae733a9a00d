/*
 * Implements the Windows clipboard calls on top of QClipboard, and TClipboard on top of those
 * calls. One shared state holds two handle tables: handles set during the open session, and
 * handles converted from the system clipboard on request. Setting only fills the first table;
 * closing turns it into MIME data in Publish, hands that to Qt and frees the handles. Reading
 * looks in the first table, then in the second, and then converts MIME data in MakeFromSystem. The
 * calls that set, empty or fetch data need an open clipboard, which TClipboard arranges by
 * counting nested opens.
 */
#include "platform/system/Clipboard.h"

#include "platform/core/Codec.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Metafiles.h"
#include "platform/graphics/WmfRecords.h"
#include "platform/graphics/ScreenInfo.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <cmath>
#include <cstring>
#include <map>

// ---- Clipboard state ----

namespace {

const QString MimeText = QStringLiteral("text/plain");
const QString MimeEmf = QStringLiteral("image/emf");
const QString MimeEmfAlt = QStringLiteral("image/x-emf");
const QString MimeWmf = QStringLiteral("image/x-wmf");
const QString MimeWmfAlt = QStringLiteral("image/wmf");
const QString MimePng = QStringLiteral("image/png");
const QString MimeBmp = QStringLiteral("image/bmp");

// Both tables own their handles. FreeAll releases them by format, so a handle must be stored under
// the format it was made for.
struct TClipState {
    bool Open = false;
    HWND Owner = nullptr;
    bool Emptied = false;             // EmptyClipboard in this open session: what was set replaces everything
    std::map<UINT, HANDLE> Set;       // set in this session, not yet given to the system clipboard
    std::map<UINT, HANDLE> Cache;     // made for GetClipboardData from the system clipboard
    // The position gives the id, 0xC000 + index, so entries may only be appended; removing or
    // reordering one would change ids already handed out.
    QStringList Registered;
    bool Listening = false;
};

TClipState& State() {
    // Never destroyed: what it holds lives as long as the process, as the system clipboard's data does.
    static TClipState* S = new TClipState;
    return *S;
}

// The format decides which call releases H. Formats other than CF_BITMAP and CF_ENHMETAFILE are
// taken as global blocks, and a handle without a block is left alone.
void FreeData(UINT Format, HANDLE H) {
    if (!H) return;
    if (Format == CF_BITMAP) {
        DeleteObject(static_cast<HGDIOBJ>(H));
    } else if (Format == CF_ENHMETAFILE) {
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(H));
    } else if (TGlobalBlock* B = GlobalBlock(static_cast<HGLOBAL>(H))) {
        // A metafile picture's block only holds the handle of a separate metafile, which has to be
        // deleted while the block can still be read.
        if (Format == CF_METAFILEPICT && B->Data.size() >= qsizetype(sizeof(METAFILEPICT))) {
            METAFILEPICT P;
            std::memcpy(&P, B->Data.constData(), sizeof(P));
            DeleteMetaFile(P.hMF);
        }
        GlobalRelease(B);
    }
}

void FreeAll(std::map<UINT, HANDLE>& M) {
    for (auto& [F, H] : M) FreeData(F, H);
    M.clear();
}

QClipboard* System() { return QGuiApplication::clipboard(); }

// Listening keeps repeated opens from stacking up connections. Without a QClipboard it stays
// false, so the next OpenClipboard tries again.
void Listen() {
    TClipState& S = State();
    if (S.Listening || !System()) return;
    S.Listening = true;
    // What was made from the former contents goes when the contents change.
    QObject::connect(System(), &QClipboard::dataChanged, [] { FreeAll(State().Cache); });
}

bool IsText(UINT F) { return F == CF_TEXT || F == CF_UNICODETEXT || F == CF_OEMTEXT; }
bool IsPicture(UINT F) { return F == CF_ENHMETAFILE || F == CF_METAFILEPICT; }
bool IsBitmap(UINT F) { return F == CF_BITMAP || F == CF_DIB || F == CF_DIBV5; }

QString WindowsLines(QString S) {
    // Existing pairs are reduced first, or the second step would turn "\r\n" into "\r\r\n". So
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    S.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    S.replace(QChar('\n'), QStringLiteral("\r\n"));
    return S;
}

QString BlockText(HGLOBAL H, bool Wide) {
    TGlobalBlock* B = GlobalBlock(H);
    if (!B) return {};
    if (Wide) {
        QString S;
        // Units are read low byte first up to a zero unit or the end of the block; an odd last
        // byte is ignored. The bytes 41 00 00 00 give "A".
        for (qsizetype I = 0; I + 1 < B->Data.size(); I += 2) {
            char16_t C = char16_t(uint8_t(B->Data[I]) | (uint8_t(B->Data[I + 1]) << 8));
            if (C == 0) break;
            S += QChar(C);
        }
        return S;
    }
    // The block may be larger than its text, so the first zero byte ends it; without one the whole
    // block is text.
    qsizetype N = B->Data.indexOf('\0');
    return AnsiDecode(B->Data.constData(), N < 0 ? B->Data.size() : N);
}

HGLOBAL TextBlock(const QString& S, bool Wide) {
    QByteArray B;
    if (Wide) {
        for (QChar C : S) {
            B.append(char(C.unicode() & 0xFF));
            B.append(char(C.unicode() >> 8));
        }
        B.append(2, '\0');
    } else {
        B = AnsiEncode(S);
        B.append('\0');
    }
    return GlobalFromBytes(B);
}

// Fills P only from a block large enough for the structure, and succeeds only if the metafile
// handle in it is valid, because PictToWmfFile dereferences that handle.
bool ReadPict(HGLOBAL H, METAFILEPICT& P) {
    TGlobalBlock* B = GlobalBlock(H);
    if (!B || B->Data.size() < qsizetype(sizeof(METAFILEPICT))) return false;
    std::memcpy(&P, B->Data.constData(), sizeof(P));
    return IsMetaFile(P.hMF);
}

// A placeable WMF file image of a metafile picture: the suggested size (0.01 mm) as the box at 1440/inch.
QByteArray PictToWmfFile(const METAFILEPICT& P) {
    TPlaceableHeader H;
    H.Inch = 1440;
    // 2540 hundredths of a millimetre make an inch, so an extent of 5080 gives 2880 units. An
    // extent of zero or less names no size and becomes one inch. The box is capped at 32767, the
    // largest signed 16-bit value: 60000 would give 34016.
    int W = P.xExt > 0 ? int(std::lround(P.xExt * 1440.0 / 2540)) : 1440;
    int Hh = P.yExt > 0 ? int(std::lround(P.yExt * 1440.0 / 2540)) : 1440;
    H.Box = TRect(0, 0, std::min(W, 32767), std::min(Hh, 32767));
    return WritePlaceableMetaFile(H, P.hMF->Bits);
}

QImage HandleImage(UINT F, HANDLE H) {
    if (F == CF_BITMAP) {
        QImage* I = BitmapImage(static_cast<HBITMAP>(H));
        return I ? *I : QImage();
    }
    TGlobalBlock* B = GlobalBlock(static_cast<HGLOBAL>(H));
    TDib D;
    if (!B || !ReadPackedDib(B->Data, D)) return {};
    return D.Image;
}

// Gives an empty string for ids that were not registered, which callers use as the test for a
// registered format. Percent-encoding keeps the name valid within a MIME type: "My Format" ends in
// "My%20Format".
QString RegisteredMime(UINT F) {
    const QStringList& R = State().Registered;
    if (F < 0xC000 || F - 0xC000 >= UINT(R.size())) return {};
    return QStringLiteral("application/x-ard-") + QString::fromLatin1(QUrl::toPercentEncoding(R[int(F - 0xC000)]));
}

// Puts what was set in this session on the system clipboard, with the forms other programs read.
void Publish() {
    TClipState& S = State();
    if (!System()) return;
    auto* M = new QMimeData;
    if (!S.Emptied) {
        // Without EmptyClipboard the former contents stay beside the new formats.
        if (const QMimeData* Old = System()->mimeData())
            for (const QString& F : Old->formats()) M->setData(F, Old->data(F));
    }
    // Text: the Unicode form when there is one, else the 8-bit one.
    for (UINT F : {UINT(CF_UNICODETEXT), UINT(CF_TEXT), UINT(CF_OEMTEXT)}) {
        auto It = S.Set.find(F);
        if (It == S.Set.end()) continue;
        QString Text = BlockText(static_cast<HGLOBAL>(It->second), F == CF_UNICODETEXT);
        Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        M->setText(Text);
        break;
    }
    QByteArray Emf, Wmf;
    if (auto It = S.Set.find(CF_ENHMETAFILE); It != S.Set.end()) Emf = EnhMetaFileBits(static_cast<HENHMETAFILE>(It->second));
    if (auto It = S.Set.find(CF_METAFILEPICT); It != S.Set.end()) {
        METAFILEPICT P;
        if (ReadPict(static_cast<HGLOBAL>(It->second), P)) Wmf = PictToWmfFile(P);
    }
    // With only a metafile picture set, an EMF is made from it too, so that programs reading just
    // image/emf also find a picture. An EMF that was set itself takes precedence.
    if (Emf.isEmpty() && !Wmf.isEmpty()) {
        TPlaceableHeader H;
        QByteArray Records;
        if (ReadPlaceableMetaFile(Wmf, H, Records)) {
            HENHMETAFILE E = EnhMetaFileFromPlaceable(H, Records, nullptr);
            Emf = EnhMetaFileBits(E);
            DeleteEnhMetaFile(E);
        }
    }
    if (!Emf.isEmpty()) M->setData(MimeEmf, Emf);
    if (!Wmf.isEmpty()) M->setData(MimeWmf, Wmf);
    // The bitmap forms all lead to the same PNG and BMP entries, so the first one that yields an
    // image is used and an unreadable one passes the turn to the next.
    for (UINT F : {UINT(CF_BITMAP), UINT(CF_DIB), UINT(CF_DIBV5)}) {
        auto It = S.Set.find(F);
        if (It == S.Set.end()) continue;
        QImage I = HandleImage(F, It->second);
        if (I.isNull()) continue;
        QByteArray Png;
        QBuffer Buf(&Png);
        Buf.open(QIODevice::WriteOnly);
        I.save(&Buf, "PNG");
        M->setData(MimePng, Png);
        TDib D;
        // The PNG above keeps the image as it is; the BMP is written from an RGB32 copy at 24
        // bits, without alpha.
        D.Image = I.convertToFormat(QImage::Format_RGB32);
        D.BitsPixel = 24;
        M->setData(MimeBmp, WriteBmp(D));
        break;
    }
    // RegisteredMime is empty for the standard formats, so this adds only the registered ones, as
    // raw bytes.
    for (auto& [F, H] : S.Set) {
        QString Mime = RegisteredMime(F);
        if (TGlobalBlock* B = GlobalBlock(static_cast<HGLOBAL>(H)); B && !Mime.isEmpty()) M->setData(Mime, B->Data);
    }
    // The QClipboard owns M from here on. The dataChanged signal that follows empties the cache of
    // handles made from the former contents.
    System()->setMimeData(M);
    FreeAll(S.Set);
}

const QMimeData* Mime() { return System() ? System()->mimeData() : nullptr; }

// Judges by the offered MIME types without decoding anything, so a true answer does not promise
// that MakeFromSystem can build the handle, for instance from damaged PNG data.
bool MimeHas(UINT F) {
    const QMimeData* M = Mime();
    if (!M) return false;
    if (IsText(F)) return M->hasText();
    if (IsPicture(F)) return M->hasFormat(MimeEmf) || M->hasFormat(MimeEmfAlt) || M->hasFormat(MimeWmf) || M->hasFormat(MimeWmfAlt);
    if (IsBitmap(F)) return M->hasFormat(MimePng) || M->hasFormat(MimeBmp) || M->hasImage();
    QString R = RegisteredMime(F);
    return !R.isEmpty() && M->hasFormat(R);
}

QImage MimeImage() {
    const QMimeData* M = Mime();
    if (!M) return {};
    QImage I;
    if (M->hasFormat(MimePng)) I.loadFromData(M->data(MimePng), "PNG");
    // Each later source is tried only while there is no image yet, so a PNG that fails to load
    // still falls back to the BMP and then to Qt's own image.
    if (I.isNull() && M->hasFormat(MimeBmp)) {
        TDib D;
        if (ReadBmp(M->data(MimeBmp), D)) I = D.Image;
    }
    if (I.isNull() && M->hasImage()) I = qvariant_cast<QImage>(M->imageData());
    return I.isNull() ? I : I.convertToFormat(QImage::Format_RGB32);
}

// The system clipboard's picture as an EMF handle (made from a WMF when that is all there is).
HENHMETAFILE MimeEmfHandle() {
    const QMimeData* M = Mime();
    if (!M) return nullptr;
    for (const QString& T : {MimeEmf, MimeEmfAlt})
        if (M->hasFormat(T))
            if (HENHMETAFILE E = SetEnhMetaFileBits(M->data(T))) return E;
    // Reached when no EMF entry is offered or none could be turned into a handle.
    for (const QString& T : {MimeWmf, MimeWmfAlt}) {
        if (!M->hasFormat(T)) continue;
        TPlaceableHeader H;
        QByteArray Records;
        bool Placeable = false;
        if (!ReadPlaceableMetaFile(M->data(T), H, Records, &Placeable)) continue;
        // A WMF without the placeable header states no size, so it gets a square of one inch: 1440
        // units at 1440 per inch.
        if (!Placeable) {
            H.Box = TRect(0, 0, 1440, 1440);
            H.Inch = 1440;
        }
        if (HENHMETAFILE E = EnhMetaFileFromPlaceable(H, Records, nullptr)) return E;
    }
    return nullptr;
}

// Builds a new handle on each call and leaves it to the caller to own; GetClipboardData keeps it
// in the cache. Null means that the contents offer nothing usable for F.
HANDLE MakeFromSystem(UINT F) {
    const QMimeData* M = Mime();
    if (!M) return nullptr;
    if (IsText(F)) {
        if (!M->hasText()) return nullptr;
        return TextBlock(WindowsLines(M->text()), F == CF_UNICODETEXT);
    }
    if (F == CF_ENHMETAFILE) return MimeEmfHandle();
    if (F == CF_METAFILEPICT) {
        METAFILEPICT P;
        for (const QString& T : {MimeWmf, MimeWmfAlt}) {
            TPlaceableHeader H;
            QByteArray Records;
            bool Placeable = false;
            if (!M->hasFormat(T) || !ReadPlaceableMetaFile(M->data(T), H, Records, &Placeable)) continue;
            P.hMF = SetMetaFileBitsEx(UINT(Records.size()), reinterpret_cast<const BYTE*>(Records.constData()));
            if (Placeable) {
                // Box units divided by units per inch give inches, and 2540 hundredths of a
                // millimetre make an inch: a width of 2880 at 1440 per inch gives 5080.
                P.xExt = int(std::lround(std::abs(H.Box.Width()) * 2540.0 / H.Inch));
                P.yExt = int(std::lround(std::abs(H.Box.Height()) * 2540.0 / H.Inch));
            }
            break;
        }
        // No WMF entry could be used, so the records are converted from the EMF. Its frame is
        // already in hundredths of a millimetre and serves as the extent unchanged.
        if (!P.hMF) {
            HENHMETAFILE E = MimeEmfHandle();
            if (!E) return nullptr;
            QByteArray W = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
            P.hMF = SetMetaFileBitsEx(UINT(W.size()), reinterpret_cast<const BYTE*>(W.constData()));
            P.xExt = E->Header.rclFrame.Right - E->Header.rclFrame.Left;
            P.yExt = E->Header.rclFrame.Bottom - E->Header.rclFrame.Top;
            DeleteEnhMetaFile(E);
        }
        if (!P.hMF) return nullptr;
        // The block carries the structure's raw bytes, and ownership of P.hMF goes with it:
        // FreeData later deletes the metafile along with the block.
        QByteArray B(reinterpret_cast<const char*>(&P), sizeof(P));
        return GlobalFromBytes(B);
    }
    if (IsBitmap(F)) {
        QImage I = MimeImage();
        if (I.isNull()) return nullptr;
        if (F == CF_BITMAP) return CreateBitmapFromImage(I);
        TDib D;
        D.Image = I;
        D.BitsPixel = 24;
        return GlobalFromBytes(WritePackedDib(D));
    }
    QString R = RegisteredMime(F);
    if (R.isEmpty() || !M->hasFormat(R)) return nullptr;
    return GlobalFromBytes(M->data(R));
}

// Checks that H is the kind of handle its format calls for, since FreeData and Publish later cast
// it by format alone.
bool HandleFits(UINT F, HANDLE H) {
    if (F == CF_BITMAP) return IsGdiObject(H) && static_cast<HGDIOBJ>(H)->Kind == OBJ_BITMAP;
    if (F == CF_ENHMETAFILE) return IsEnhMetaFile(H);
    if (F == CF_METAFILEPICT) {
        METAFILEPICT P;
        return ReadPict(static_cast<HGLOBAL>(H), P);
    }
    return GlobalBlock(static_cast<HGLOBAL>(H)) != nullptr;
}

}  // namespace

QString ClipboardMimeType(UINT Format) {
    if (IsText(Format)) return MimeText;
    if (Format == CF_ENHMETAFILE) return MimeEmf;
    if (Format == CF_METAFILEPICT) return MimeWmf;
    if (IsBitmap(Format)) return MimePng;
    return RegisteredMime(Format);
}

// Opens are not counted here: a second one fails until CloseClipboard. Nesting is added by
// TClipboard.
BOOL OpenClipboard(HWND Owner) {
    TClipState& S = State();
    if (S.Open) return FALSE;
    Listen();
    S.Open = true;
    S.Owner = Owner;
    S.Emptied = false;
    return TRUE;
}

BOOL CloseClipboard() {
    TClipState& S = State();
    if (!S.Open) return FALSE;
    // An emptied session is published even with nothing set, which is how clearing reaches the
    // system clipboard. A session that only read leaves the system clipboard alone.
    if (!S.Set.empty() || S.Emptied) Publish();
    S.Open = false;
    S.Emptied = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    TClipState& S = State();
    if (!S.Open) return FALSE;
    FreeAll(S.Set);
    FreeAll(S.Cache);
    S.Emptied = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT Format, HANDLE Data) {
    TClipState& S = State();
    // The checks come before any change, so on a null result the clipboard has not taken over Data
    // and the entry set earlier is still there.
    if (!S.Open || !Data || Format == 0 || !HandleFits(Format, Data)) return nullptr;
    if (Format >= 0xC000 && RegisteredMime(Format).isEmpty()) return nullptr;
    // Setting the same handle again must not free it, as it stays in use.
    if (auto It = S.Set.find(Format); It != S.Set.end() && It->second != Data) FreeData(Format, It->second);
    S.Set[Format] = Data;
    if (TGlobalBlock* B = GlobalBlock(static_cast<HGLOBAL>(Data))) B->Clipboard = true;
    return Data;
}

HANDLE GetClipboardData(UINT Format) {
    TClipState& S = State();
    if (!S.Open) return nullptr;
    if (auto It = S.Set.find(Format); It != S.Set.end()) return It->second;
    // After EmptyClipboard the system clipboard still holds the old contents until the close, so
    // they must not be read here.
    if (S.Emptied) return nullptr;
    if (auto It = S.Cache.find(Format); It != S.Cache.end()) return It->second;
    HANDLE H = MakeFromSystem(Format);
    if (!H) return nullptr;
    if (TGlobalBlock* B = GlobalBlock(static_cast<HGLOBAL>(H))) B->Clipboard = true;
    S.Cache[Format] = H;
    return H;
}

BOOL IsClipboardFormatAvailable(UINT Format) {
    TClipState& S = State();
    for (auto& [F, H] : S.Set) {
        (void)H;
        // A related form counts as well: with CF_UNICODETEXT set, CF_TEXT is reported too.
        if (F == Format || (IsText(F) && IsText(Format)) || (IsPicture(F) && IsPicture(Format)) ||
            (IsBitmap(F) && IsBitmap(Format)))
            return TRUE;
    }
    if (S.Open && S.Emptied) return FALSE;
    return MimeHas(Format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(const QString& Name) {
    if (Name.isEmpty()) return 0;
    QStringList& R = State().Registered;
    for (int I = 0; I < R.size(); ++I)
        if (R[I].compare(Name, Qt::CaseInsensitive) == 0) return UINT(0xC000 + I);
    // Keeps ids within 16 bits: with at most 0x3FFF names the last id is 0xFFFE.
    if (R.size() >= 0x3FFF) return 0;
    R.append(Name);
    return UINT(0xC000 + R.size() - 1);
}

// Returns the length of the name, or 0 for an id that was not registered. Name may be null when
// only the length is wanted.
int GetClipboardFormatName(UINT Format, QString* Name) {
    const QStringList& R = State().Registered;
    if (Format < 0xC000 || Format - 0xC000 >= UINT(R.size())) return 0;
    if (Name) *Name = R[int(Format - 0xC000)];
    return int(R[int(Format - 0xC000)].size());
}

// Rebuilt on each call in a fixed order, standard formats first and then registered ones by id.
// Counting, enumeration and TClipboard::Formats share it so that they agree.
static std::vector<UINT> AvailableFormats() {
    std::vector<UINT> L;
    const UINT Standard[] = {CF_TEXT, CF_BITMAP, CF_METAFILEPICT, CF_OEMTEXT, CF_DIB, CF_UNICODETEXT, CF_ENHMETAFILE};
    for (UINT F : Standard)
        if (IsClipboardFormatAvailable(F)) L.push_back(F);
    for (int I = 0; I < State().Registered.size(); ++I)
        if (IsClipboardFormatAvailable(UINT(0xC000 + I))) L.push_back(UINT(0xC000 + I));
    return L;
}

int CountClipboardFormats() { return int(AvailableFormats().size()); }

UINT EnumClipboardFormats(UINT Format) {
    if (!State().Open) return 0;
    std::vector<UINT> L = AvailableFormats();
    if (Format == 0) return L.empty() ? 0 : L.front();
    // Returns the format after the given one. The last format and one that is not in the list both
    // give 0, which ends an enumeration.
    for (size_t I = 0; I + 1 < L.size(); ++I)
        if (L[I] == Format) return L[I + 1];
    return 0;
}

HWND GetClipboardOwner() { return State().Owner; }

// ---- TClipboard ----

IMPLEMENT_CLASS(TClipboard, TPersistent)

TClipboard* Clipboard() {
    static TClipboard C;
    return &C;
}

void TClipboard::Open() {
    // Only the outermost open reaches OpenClipboard, and the count rises only after it succeeded,
    // so a throw here needs no matching Close.
    if (FOpenRefCount == 0 && !OpenClipboard(nullptr)) throw Exception(QStringLiteral("Cannot open clipboard"));
    ++FOpenRefCount;
}

void TClipboard::Close() {
    if (FOpenRefCount == 0) return;
    if (--FOpenRefCount == 0) CloseClipboard();
}

// Within an outer Open the system clipboard is cleared only when that one closes.
void TClipboard::Clear() {
    Open();
    EmptyClipboard();
    Close();
}

bool TClipboard::HasFormat(UINT Format) const { return IsClipboardFormatAvailable(Format) != FALSE; }

String TClipboard::AsText() const {
    auto* Self = const_cast<TClipboard*>(this);
    Self->Open();
    String S;
    // The 8-bit form matters when only CF_TEXT was set in the session still open, because handles
    // set there are not converted.
    if (HANDLE H = GetClipboardData(CF_UNICODETEXT)) S = BlockText(static_cast<HGLOBAL>(H), true);
    else if (HANDLE A = GetClipboardData(CF_TEXT)) S = BlockText(static_cast<HGLOBAL>(A), false);
    Self->Close();
    return S;
}

void TClipboard::SetAsText(const String& Value) {
    Open();
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TextBlock(Value, true));
    Close();
}

// The handle still belongs to the clipboard, so callers copy what they want to keep and must not
// free it.
HANDLE TClipboard::GetAsHandle(UINT Format) {
    Open();
    HANDLE H = GetClipboardData(Format);
    Close();
    return H;
}

void TClipboard::SetAsHandle(UINT Format, HANDLE Value) {
    Open();
    EmptyClipboard();
    HANDLE R = SetClipboardData(Format, Value);
    Close();
    // The result is checked after Close so that the exception does not leave the clipboard open.
    if (!R) throw Exception(QStringLiteral("Cannot put the data on the clipboard"));
}

void TClipboard::Assign(TPersistent* Source) {
    if (auto* B = dynamic_cast<TBitmap*>(Source)) {
        QImage I = B->Image();
        // A bitmap without an image is replaced by one of 1 by 1 pixel, so there is a handle to
        // set.
        SetAsHandle(CF_BITMAP, CreateBitmapFromImage(I.isNull() ? QImage(1, 1, QImage::Format_RGB32) : I));
        return;
    }
    if (auto* M = dynamic_cast<TMetafile*>(Source)) {
        if (M->Empty()) throw EInvalidGraphic(QStringLiteral("Cannot put an empty metafile on the clipboard"));
        // The clipboard takes ownership of what it is given, so it gets a copy while the metafile
        // keeps its own handle.
        SetAsHandle(CF_ENHMETAFILE, CopyEnhMetaFile(M->Handle(), QString()));
        return;
    }
    if (auto* P = dynamic_cast<TPicture*>(Source)) {
        // A picture is put on the clipboard as the graphic it holds; without one the clipboard
        // stays as it is.
        if (P->Graphic()) Assign(P->Graphic());
        return;
    }
    inherited::Assign(Source);
}

void TClipboard::AssignTo(TPersistent* Dest) const {
    auto* Self = const_cast<TClipboard*>(this);
    auto* Pic = dynamic_cast<TPicture*>(Dest);
    auto* Meta = dynamic_cast<TMetafile*>(Dest);
    auto* Bmp = dynamic_cast<TBitmap*>(Dest);
    if (!Pic && !Meta && !Bmp) throw EConvertError(QStringLiteral("Cannot assign the clipboard to this object"));
    Self->Open();
    // Balances the Open above on each way out, including the exceptions below.
    struct TCloser {
        TClipboard* C;
        ~TCloser() { C->Close(); }
    } Closer{Self};
    // A TPicture prefers the metafile and takes the bitmap only when no metafile is available.
    if (Meta || (Pic && HasFormat(CF_ENHMETAFILE))) {
        auto* E = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
        if (!E) throw EInvalidGraphic(QStringLiteral("The clipboard holds no picture"));
        TMetafile M;
        // The handle from GetClipboardData stays the clipboard's, so the temporary metafile is
        // given a copy.
        M.SetHandle(CopyEnhMetaFile(E, QString()));
        if (Meta) Meta->Assign(&M);
        else Pic->SetGraphic(&M);
        return;
    }
    auto* H = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    QImage* I = H ? BitmapImage(H) : nullptr;
    if (!I) throw EInvalidGraphic(QStringLiteral("The clipboard holds no picture"));
    TBitmap B;
    B.SetImage(*I);
    if (Bmp) Bmp->Assign(&B);
    else Pic->SetGraphic(&B);
}

int TClipboard::FormatCount() const { return CountClipboardFormats(); }

UINT TClipboard::Formats(int Index) const {
    std::vector<UINT> L = AvailableFormats();
    if (Index < 0 || size_t(Index) >= L.size()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return L[size_t(Index)];
}
