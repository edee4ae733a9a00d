#pragma once
// Export of a whole drawing to an enhanced or placeable Windows metafile file, of the drawing or its
// selection to the clipboard as an enhanced metafile, and the entry to the DXF/DWG export.
#include "drawing/DrawingSource.h"
#include "objects/tools/FileTools.h"
#include "platform/core/Types.h"

class TMetafile;
class TVectPicture;

// The drawing as a metafile: its extents' corner at 0, 0, one drawing unit a reference pixel; enhanced
// unless Enhanced is false (then with the mapping a placeable Windows metafile is written with).
// Exporting is set while it paints (picture objects draw no frame); the clipboard's copy leaves it clear.
void PaintDrawingToMetafile(IDrawingSource& Drawing, TMetafile& Metafile, bool Enhanced, bool SelectedOnly,
                            bool Exporting, const String& CreatedBy);

// Writes the drawing to FileName: a placeable WMF for ".wmf" (any case), an EMF for ".emf"; a name
// without extension gets ".emf" (FileName changes). Through the save routine (SaveFileSafely), so the file
// is either the old or the new one; with Backup the old one is kept under the backup name too. A target
// that cannot be replaced (read-only file or folder): message 10345; any other extension or a failure
// (a full disk among them): message 10153 with the reason, the file and its backup as they were.
// True when the file holds the drawing.
bool SaveAsMetafile(IDrawingSource& Drawing, String& FileName, bool Backup);

// Puts the drawing (or its selected objects) on the clipboard as an enhanced metafile. Failures are not
// shown; the clipboard then stays as it was and the answer is false.
bool CopyMetafileToClipboard(IDrawingSource& Drawing, bool SelectedOnly);

// The DXF/DWG export of the CAD exchange (set by that module; nil until then).
using TDxfDwgExport = TSaveResult (*)(TVectPicture* Picture, bool ShowWait, String& FileName, bool Backup);
extern TDxfDwgExport ExportPictureToDxfDwg;
// Runs the DXF/DWG export under the wait cursor and tells the user when it did not save (a read-only
// target or folder, the writer's refusal, a failed write). True when saved.
bool SavePictureAsDxfDwg(TVectPicture* Picture, String& FileName, bool Backup);
