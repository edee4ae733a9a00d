// The picture object's graphic from the clipboard, through the file dialog and again from its file, and
// saved through the save dialog.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/PictureObject.h"
#include "drawing/config/DrawFileDialogs.h"
#include "objects/tools/Messages.h"
#include "platform/core/SysUtils.h"
#include "platform/forms/WaitCursor.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageBox.h"

#include <cmath>
#include <memory>

namespace {
// A copy of Source without its graphic: the place, identifier, attributes and settings stay, so that
// taking a file's picture over changes nothing else of the object.
std::unique_ptr<TPictureObject> EmptyCopyOf(TPictureObject* Source) {
    // D is owned by Copy from the next line on, so an exception in Clone cannot leak it; the cast
    // holds because D was created as a TPictureObject.
    TGraphObject* D = new TPictureObject();
    std::unique_ptr<TPictureObject> Copy(static_cast<TPictureObject*>(D));
    Source->Clone(nullptr, nullptr, D);
    // The graphic must go after Clone: ChangeFile later reads HasGraphic on this copy to learn
    // whether a new picture arrived.
    Copy->SetGraphic(nullptr);
    Copy->Units = Source->Units;
    return Copy;
}

void TakeOver(TPictureObject* Target, TPictureObject* Source) {
    TGraphObject* D = Target;
    Source->Clone(nullptr, nullptr, D);
}
}  // namespace

// A cancelled dialog returns false before anything is touched. With OpenProperties the result is
// that of EditProperties, so false can also come back for a picture that did load.
bool TPictureObject::LoadFromFileDialog(String FileName, bool OpenProperties) {
    String& Last = DrawState().LastPictureFileName;
    if (FileName.trimmed().isEmpty()) FileName = Last;
    if (!OpenDrawingFileDialog(FileName)) return false;
    bool Loaded;
    {
        // The inner block ends the wait cursor before the property dialog can open.
        TWaitCursor Wait;
        Loaded = LoadFromFile(FileName, true);
        Last = FileName;
    }
    if (!OpenProperties || !Loaded) return Loaded;
    SetPaintMode(pmNormal);
    return EditProperties(nullptr);
}

// A Kind below PicFormat::BMP takes a metafile if the clipboard offers one, and PicFormat::BMP
// takes only a bitmap. Kind 0 also accepts a bitmap when no metafile is there.
bool TPictureObject::LoadFromClipboard(Integer Kind) {
    TClipboard* C = Clipboard();
    std::unique_ptr<TGraphic> G;
    bool Metafile = false;
    try {
        if ((C->HasFormat(CF_ENHMETAFILE) || C->HasFormat(CF_METAFILEPICT)) && Kind < PicFormat::BMP) {
            G = std::make_unique<TNewMetaFile>();
            Metafile = true;
        } else if (C->HasFormat(CF_BITMAP) && (Kind == 0 || Kind == PicFormat::BMP)) {
            G = std::make_unique<TNewBitmap>();
        } else {
            return false;
        }
        C->AssignTo(G.get());
        // Thrown inside the try, so an empty picture is reported and refused just as a failed
        // AssignTo is.
        if (G->Empty()) throw EInvalidGraphic(QStringLiteral("The clipboard holds an empty picture"));
    } catch (const std::exception& E) {
        // The object keeps the picture it had.
        ShowErrorText(QString::fromUtf8(E.what()));
        return false;
    }
    // Yes turns Filled off and any other answer turns it on; a bitmap leaves the setting alone.
    if (Metafile) Filled = AskYesNo(10365) != IDYES;
    FreeGraphic();
    FGraphic = std::move(G);
    dX = std::max(GraphicWidth(), 1);
    dY = std::max(GraphicHeight(), 1);
    TakeAspectFromGraphic();
    UpdateLineData();
    return true;
}

void TPictureObject::UpdateFromFile() {
    const String Name = GetFileName();
    if (!Name.trimmed().isEmpty() && FileExists(Name)) {
        std::unique_ptr<TPictureObject> Temp = EmptyCopyOf(this);
        // Loading into the copy means a failed load leaves this object as it was.
        if (Temp->LoadFromFile(Name, false)) TakeOver(this, Temp.get());
        return;
    }
    if (AskYesNoFmt(10319, {Name}) == IDYES) ChangeFile(false);
}

void TPictureObject::ChangeFile(bool OpenProperties) {
    std::unique_ptr<TPictureObject> Temp = EmptyCopyOf(this);
    Temp->LoadFromFileDialog(GetFileName(), OpenProperties);
    // The dialog's result is ignored: a graphic that loaded is taken over even if the property
    // dialog returned false.
    if (Temp->HasGraphic()) TakeOver(this, Temp.get());
}

bool TPictureObject::SaveGraphicAs() {
    if (!FDwg) return false;
    String Name = GetFileName();
    if (Name.trimmed().isEmpty()) Name = DrawState().LastPictureFileName;
    if (!SaveDrawingFileDialog(Name, PicFormatStr())) return false;
    TSaveResult Result;
    {
        TWaitCursor Wait;
        Result = SaveGraphicToFile(Name, true);
    }
    return TellSaveResult(Result);
}
