/*
 * Paints a drawing into a metafile and delivers it as file bytes or as a clipboard handle; a
 * separate entry hands a picture to the DXF/DWG exporter through a function pointer. Both metafile
 * routes go through PaintDrawingToMetafile, which changes the shared draw state and configuration
 * while it paints and puts them back on leaving. File exports run inside the save routine, and
 * their failures are reported to the user, while the clipboard route just answers false.
 */
#include "drawing/MetafileExport.h"

#include <limits>

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/config/DrawConfig.h"
#include "objects/tools/FileTools.h"
#include "objects/tools/Messages.h"
#include "platform/core/StringTable.h"
#include "platform/forms/WaitCursor.h"
#include "platform/graphics/Metafiles.h"
#include "platform/graphics/ScreenInfo.h"
#include "platform/system/Clipboard.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

TDxfDwgExport ExportPictureToDxfDwg = nullptr;

namespace {

// Puts a value of the module state back when the scope ends, also when an exception passes.
template <class T> class TRestore {
public:
    explicit TRestore(T& V) : FV(V), FSaved(V) {}
    ~TRestore() { FV = FSaved; }
    // Not copyable, as a second copy would write the saved value back once more at another time.
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FV;
    T FSaved;
};

}  // namespace

void PaintDrawingToMetafile(IDrawingSource& Drawing, TMetafile& Metafile, bool Enhanced, bool SelectedOnly,
                            bool Exporting, const String& CreatedBy) {
    TDrawState& St = DrawState();
    TRestore<Integer> KeepDX(St.MoveDeltaX), KeepDY(St.MoveDeltaY);
    TRestore<HDC> KeepDC(St.PaintDC);
    TFlagScope KeepExporting(St.Exporting, Exporting);
    TGlobalDrawConfig* Cfg = GlobalDrawConfig();
    // Gives the restorer below something to refer to when there is no configuration.
    Integer Dummy = 0;
    TRestore<Integer> KeepMinText(Cfg ? Cfg->MinScreenTextHeigh : Dummy);
    // No text is too small for an export.
    if (Cfg && Exporting) Cfg->MinScreenTextHeigh = -2147483646;

    const TRect E = Drawing.GetExtents(SelectedOnly);
    // An object's area saturates at the int range (a text scaled past it): its left or top may be the
    // one int whose negation is none.
    const auto Negated = [](Integer V) { return V == std::numeric_limits<Integer>::min() ? std::numeric_limits<Integer>::max() : -V; };
    // Shifts the corner of the extents to 0, 0: a Left of -300 gives a delta of 300.
    St.MoveDeltaX = Negated(E.Left);
    St.MoveDeltaY = Negated(E.Top);
    const int Ppi = GetScreenInfo().PixelsPerInch;
    Metafile.SetEnhanced(Enhanced);
    // Both edges belong to the area, so Left 0 and Right 99 give 100. The subtraction runs in 64
    // bits because extents at the ends of the int range would overflow it.
    const int W = int(int64_t(E.Right) - E.Left + 1), H = int(int64_t(E.Bottom) - E.Top + 1);
    // Size in hundredths of a millimetre, 2540 to the inch: 192 units at 96 per inch give 5080.
    Metafile.SetMMWidth(RoundCoord(W * 2540.0 / Ppi));
    Metafile.SetMMHeight(RoundCoord(H * 2540.0 / Ppi));
    {
        // The canvas lives only in this block, so recording has ended before SetInch is called.
        TMetafileCanvas Canvas(&Metafile, nullptr, CreatedBy, String());
        HDC Dc = Canvas.Handle();
        St.PaintDC = Dc;
        try {
            if (!Enhanced) {
                // The extents set below take effect only in a mapping mode that allows them, so
                // the mode is set first.
                SetMapMode(Dc, MM_ANISOTROPIC);
                // Device pixels per inch divided by the reference pixels per inch. A width of 1920
                // pixels on 254 mm is 192 per inch; with Ppi 96 FX is 2 and the viewport becomes
                // 40000 for a window of 20000.
                const double FX = GetDeviceCaps(Dc, HORZRES) / (GetDeviceCaps(Dc, HORZSIZE) / 25.4) / Ppi;
                const double FY = GetDeviceCaps(Dc, VERTRES) / (GetDeviceCaps(Dc, VERTSIZE) / 25.4) / Ppi;
                SetWindowExtEx(Dc, 20000, 20000, nullptr);
                SetViewportExtEx(Dc, RoundCoord(FX * 20000), RoundCoord(FY * 20000), nullptr);
            }
            Canvas.Brush()->SetColor(clWhite);
            Drawing.PaintForExport(Dc, SelectedOnly);
        } catch (...) {
            // Released on both paths while the canvas, and with it Dc, still exists.
            ReleaseDrawObjects(Dc);
            throw;
        }
        ReleaseDrawObjects(Dc);
    }
    Metafile.SetInch(Ppi);
}

bool SaveAsMetafile(IDrawingSource& Drawing, String& FileName, bool Backup) {
    String Ext = QFileInfo(FileName).suffix().toLower();
    if (Ext.isEmpty()) {
        // Turns "plan." into "plan.emf" instead of "plan..emf".
        if (FileName.endsWith(QLatin1Char('.'))) FileName.chop(1);
        FileName += QStringLiteral(".emf");
        Ext = QStringLiteral("emf");
    }
    if (Ext != QLatin1String("emf") && Ext != QLatin1String("wmf")) {
        // Anything else would get metafile bytes under a name that promises another format.
        ShowErrorFmt(10153, {QStringLiteral("Nieznane rozszerzenie pliku (.%1): rysunek można zapisać w pliku EMF lub WMF.").arg(Ext)});
        return false;
    }
    const bool Enhanced = Ext != QLatin1String("wmf");
    return TellSaveResult(SaveFileSafely(
        FileName,
        [&](const String& Temp, String& Why) {
            try {
                TMetafile M;
                PaintDrawingToMetafile(Drawing, M, Enhanced, false, true, ProductTitle);
                // The bytes are complete before the file is opened, so a failure in painting
                // writes nothing.
                const QByteArray Bytes = M.SaveToBytes();
                // Unbuffered: a full disk shows at the write, not in a buffer that is never flushed.
                QFile F(Temp);
                if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
                    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Temp, F.errorString()));
                if (F.write(Bytes) != Bytes.size())
                    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(Temp, F.errorString()));
            } catch (const Exception& Ex) {
                Why = LoadMessageText(10153, {Ex.Message()});
                return false;
            }
            return true;
        },
        Backup));
}

bool CopyMetafileToClipboard(IDrawingSource& Drawing, bool SelectedOnly) {
    try {
        TMetafile M;
        PaintDrawingToMetafile(Drawing, M, true, SelectedOnly, false, LoadStr(int(MsgTitleId)));
        // Takes the handle away from M, so from here on this function must delete it unless the
        // clipboard accepts it.
        HENHMETAFILE H = M.ReleaseHandle();
        if (!H) return false;
        if (!OpenClipboard(nullptr)) {
            DeleteEnhMetaFile(H);
            return false;
        }
        EmptyClipboard();
        const bool Done = SetClipboardData(CF_ENHMETAFILE, HANDLE(H)) != nullptr;
        // After a successful SetClipboardData the system owns the handle, and deleting it would
        // destroy the clipboard's content.
        if (!Done) DeleteEnhMetaFile(H);
        CloseClipboard();
        return Done;
    } catch (const Exception&) {
        return false;
    }
}

bool SavePictureAsDxfDwg(TVectPicture* Picture, String& FileName, bool Backup) {
    // Without an exporter the answer is false and no message is shown.
    if (!ExportPictureToDxfDwg) return false;
    TSaveResult Result;
    {
        // The wait cursor ends with this block, before TellSaveResult may show a message.
        TWaitCursor Wait;
        Result = ExportPictureToDxfDwg(Picture, true, FileName, Backup);
    }
    return TellSaveResult(Result);
}
