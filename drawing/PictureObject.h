#pragma once
// TPictureObject places a picture in a drawing: a metafile or a bitmap (PictureHolders.h) or a DWG/DXF
// drawing (IDwgImage), stretched over the object's rectangle. It keeps the picture's file and its date,
// its aspect while handles are dragged (corner handles keep it, edge handles give it up), its own colour
// mode, bitmap paint mode and mono colour, and shows an optional frame.
#include "drawing/PictureHolders.h"
#include "drawing/RectObjects.h"
#include "drawing/Seams.h"

#include <functional>
#include <memory>

constexpr Byte okPicture = 65;

class TPictureObject : public TRectangleObject {
    DECLARE_CLASS(TPictureObject, TRectangleObject)
    DECLARE_REG_CODE(DrawRegCode::PictureObject)
public:
    TPictureObject();
    TPictureObject(Integer X1, Integer Y1, Integer X2, Integer Y2);
    ~TPictureObject() override;

    bool NaturalSize = false;
    bool Stretched = false;
    bool ShowFrame = false;
    double Aspect = 1.0;
    Byte ColorModeF = 0;
    Byte RipPaintModeF = 0;
    Integer MonoColorF = EmptyInt;
    double DateTime = 0;
    Byte Units = 255;

    // The graphic: a TNewMetaFile or TNewBitmap, or a DWG/DXF image, or none.
    TGraphic* Graphic() const { return FGraphic.get(); }
    IDwgImage* DwgImage() const { return FDwg.get(); }
    bool HasGraphic() const { return FGraphic || FDwg; }
    // 0 none, 1 EMF, 2 WMF, 3 BMP, 9 DXF, 10 DWG.
    Integer GetPicFormat() const;
    String PicFormatStr() const { return PicFormatText(GetPicFormat()); }
    String PicFormatName() const;
    // The graphic's own size.
    Integer GraphicWidth() const;
    Integer GraphicHeight() const;
    String GetFileName() const;
    void SetFileName(const String& Name);
    Integer GetColorMode() const;
    void SetColorMode(Integer V);
    TColor GetMonoColor() const;
    void SetMonoColor(Integer V);
    Integer GetRipPaintMode() const;
    void SetRipPaintMode(Integer V);
    Integer GetUnits() const;
    void SetUnits(Integer V);
    void SetShowFrame(bool V);

    // Takes a copy of G (none: no graphic, a 10 x 10 box, aspect 1).
    void SetGraphic(TGraphic* G);
    void SetDwgGraphic(const IDwgImage* G);
    void UpdateSize();
    // Loads a DWG or DXF file into a new image; errors are shown (20129) and answered false.
    bool LoadFromFile(const String& FileName, bool ShowWait);
    // Asks for a DWG or DXF file (starting at FileName, else the last picture file) and loads it; with
    // OpenProperties a loaded picture opens its properties, whose answer is returned.
    bool LoadFromFileDialog(String FileName, bool OpenProperties);
    // Takes the clipboard's picture: Kind 0 any, 1 or 2 a metafile, 3 a bitmap. A metafile asks whether
    // to paint without fills (message 10365). False when the clipboard holds none of that kind; a picture
    // that cannot be read is reported and leaves the object as it was.
    bool LoadFromClipboard(Integer Kind);
    // Reloads the picture from its file; a missing file offers to choose another (message 10319).
    void UpdateFromFile();
    // Lets the user choose another file; the object takes its picture when one was loaded.
    void ChangeFile(bool OpenProperties);
    // Writes the graphic to a file (a DWG/DXF image in its own version) through the save routine.
    TSaveResult SaveGraphicToFile(const String& Name, bool KeepBackup);
    // A DWG/DXF picture asks for a file of its format and saves itself there, telling the user when it
    // could not; other pictures do nothing. True when saved.
    bool SaveGraphicAs();
    // The properties dialog; false on a frozen layer (message 20103), in a read-only drawing, without a
    // dialog or when it is cancelled.
    bool EditProperties(TObject* Owner);
    void Edit() override { EditProperties(nullptr); }

    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Paint(HDC Dc, double Scale) override;
    void ExportToCanvas(IExportCanvas& Canvas) override;
    TGraphObject* GetHighlightHandle() override { return nullptr; }
    void GetHint(String& S) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) override;
    void KeepShape(TShapeState& S) const override;
    void RestoreShape(TShapeState& S) override;

protected:
    Byte KindFor(bool) const override { return okPicture; }

private:
    void FreeGraphic();
    void TakeAspectFromGraphic();
    void LimitSize();
    std::unique_ptr<TGraphic> FGraphic;
    std::unique_ptr<IDwgImage> FDwg;
};

// The date-time of "now" for new pictures (days since 1899-12-30); tests set a fixed clock.
extern std::function<double()> PictureClock;
// The picture properties dialog (the editor sets it); nil: none.
extern std::function<bool(TPictureObject*, TObject* Owner)> PicturePropertiesDialog;

// Moves a rectangle-shaped object so that its box starts at the world origin (sides limited to 32000).
void PlaceRectObjectAtOrigin(TLineObject* Obj);
// Shifts it as little as needed to lie within -16000..16000 (sides limited to 32000).
void KeepObjectInDrawing(TLineObject* Obj);

void RegisterPictureObjects();
