#pragma once
// The clipboard with the Windows API names, over the system clipboard (Qt's).
//
// Data handed to SetClipboardData belongs to the clipboard from then on; data from GetClipboardData
// belongs to it too (valid until the clipboard changes). When the clipboard is closed after changes,
// what was set goes to the system clipboard for other programs: text as text/plain, an enhanced
// metafile as image/emf, a metafile picture as image/x-wmf (a placeable WMF file image), a bitmap or
// DIB as image/png and image/bmp, a registered format under a private MIME type. Reading takes what
// the system clipboard holds and converts between the forms as Windows does (CF_TEXT <->
// CF_UNICODETEXT, CF_ENHMETAFILE <-> CF_METAFILEPICT, CF_BITMAP <-> CF_DIB).
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/system/GlobalMemory.h"
#include "platform/windows/WinApi.h"

#include <QByteArray>
#include <QString>

// ---- Formats ----
enum : UINT {
    CF_TEXT = 1, CF_BITMAP = 2, CF_METAFILEPICT = 3, CF_SYLK = 4, CF_DIF = 5, CF_TIFF = 6, CF_OEMTEXT = 7,
    CF_DIB = 8, CF_PALETTE = 9, CF_UNICODETEXT = 13, CF_ENHMETAFILE = 14, CF_LOCALE = 16, CF_DIBV5 = 17,
};

BOOL OpenClipboard(HWND Owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Data: an HGLOBAL for text, DIBs, registered formats and CF_METAFILEPICT (a METAFILEPICT in the block),
// an HBITMAP for CF_BITMAP, an HENHMETAFILE for CF_ENHMETAFILE. Null when the clipboard is not open or
// the handle does not fit the format.
HANDLE SetClipboardData(UINT Format, HANDLE Data);
HANDLE GetClipboardData(UINT Format);
BOOL IsClipboardFormatAvailable(UINT Format);
// Ids from 0xC000 on, one per name (ignoring case); 0 for an empty name.
UINT RegisterClipboardFormat(const QString& Name);
int GetClipboardFormatName(UINT Format, QString* Name);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT Format);
HWND GetClipboardOwner();

// The MIME types the formats are exchanged as.
QString ClipboardMimeType(UINT Format);

// ---- The class library's clipboard object ----
class TClipboard : public TPersistent {
    DECLARE_CLASS(TClipboard, TPersistent)
public:
    TClipboard() = default;
    // Nested opens are counted; the system clipboard is written when the last one closes.
    void Open();
    void Close();
    void Clear();
    bool HasFormat(UINT Format) const;
    String AsText() const;
    void SetAsText(const String& Value);
    HANDLE GetAsHandle(UINT Format);
    void SetAsHandle(UINT Format, HANDLE Value);
    // A TBitmap goes as CF_BITMAP, a TMetafile as CF_ENHMETAFILE (and the forms made from them).
    void Assign(TPersistent* Source) override;
    // Fills Dest (TBitmap, TMetafile or TPicture) from the clipboard; EInvalidGraphic when it holds no such picture.
    void AssignTo(TPersistent* Dest) const;
    int FormatCount() const;
    UINT Formats(int Index) const;

private:
    int FOpenRefCount = 0;
};

// The process's clipboard object.
TClipboard* Clipboard();
