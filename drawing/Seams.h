#pragma once
// What the drawing model needs of the parts built above it, as small interfaces: the editor's services,
// the DXF/DWG export canvas, the DWG image of picture objects and the plot services. Each has a null
// implementation that stands for "nothing there"; the module holds the one in force (the null one until
// the owning part sets its own). The drawing window's interface is drawing/config/DrawWindowIntf.h.
#include "objects/tools/FileTools.h"
#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"

#include <QByteArray>

#include <memory>

class TGraphObject;
class TLayer;
class TVectPicture;
class TObjectStream;
class TObject;
class TBitmap;
class TCustomImageList;

class IEditorServices {
public:
    virtual ~IEditorServices() = default;
    // The name of a predefined layer Id; empty when the editor has none.
    virtual String GetLayerIdName(Integer Id) = 0;
    // The caption of a kind byte from the editor's kind list; empty when none.
    virtual String KindCaption(Integer Kind) = 0;
    // The hint of a kind (its caption when it has none); empty when none.
    virtual String KindHint(Integer Kind) { return KindCaption(Kind); }
    // Shows an object's plan/diagram partner in its window.
    virtual void ShowLinkedObject(TGraphObject* Obj) = 0;
    // The application's action pictures; nil when there are none.
    virtual TCustomImageList* ActionImages() = 0;
    // The glyph of a predefined layer Id from the editor's layer list; nil when the Id is not there.
    virtual TBitmap* PredefinedLayerGlyph(Integer Id) = 0;
    // The editor's layer dialog on a drawing; clearing UseDefault takes the command.
    virtual TLayer* EditPictureLayers(TVectPicture* Picture, const String& LayerName, Integer Mode, bool& UseDefault) {
        (void)Picture, (void)LayerName, (void)Mode, (void)UseDefault;
        return nullptr;
    }
};

class TNullEditorServices : public IEditorServices {
public:
    String GetLayerIdName(Integer) override { return String(); }
    String KindCaption(Integer) override { return String(); }
    void ShowLinkedObject(TGraphObject*) override {}
    TCustomImageList* ActionImages() override { return nullptr; }
    TBitmap* PredefinedLayerGlyph(Integer) override { return nullptr; }
};

// A point of a list handed to the export canvas, in world units.
struct T2DPoint {
    double X = 0, Y = 0;
};

// The export canvas of the CAD exchange: layer attributes, per-object attributes (-1 or empty where the
// layer's apply), lines and texts in world units. The shape operations do nothing unless a canvas
// takes them; lists of points come with the index of their last point.
class IExportCanvas {
public:
    virtual ~IExportCanvas() = default;
    virtual void Point(Integer, Integer) {}
    virtual void Line(Integer X, Integer Y, Integer DX, Integer DY) { LineFromTo(X, Y, X + DX, Y + DY); }
    virtual void Solid(double, double, double, double, double, double, double, double) {}
    virtual void Polyline(const T2DPoint*, Integer) {}
    virtual void FilledPolyline(const T2DPoint*, Integer) {}
    virtual void PolyBezier(const T2DPoint*, Integer) {}
    virtual void FilledPolyBezier(const T2DPoint*, Integer) {}
    // A solid with the third corner given twice, then the closed outline.
    void FilledTriangle(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
        Solid(X1, Y1, X2, Y2, X3, Y3, X3, Y3);
        const T2DPoint P[4] = {{double(X1), double(Y1)}, {double(X2), double(Y2)}, {double(X3), double(Y3)},
                               {double(X1), double(Y1)}};
        Polyline(P, 3);
    }
    // Box shapes over the box X, Y, DX, DY; arcs and pies as GDI gives them (box, start and end radials).
    virtual void FilledRectangle(Integer, Integer, Integer, Integer) {}
    virtual void RectangleOutline(Integer, Integer, Integer, Integer) {}
    virtual void Ellipse(Integer, Integer, Integer, Integer) {}
    virtual void FilledEllipse(Integer, Integer, Integer, Integer) {}
    virtual void EllipticArc(Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer) {}
    virtual void FilledPie(Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer) {}
    virtual void Circle(Integer, Integer, Integer) {}
    virtual void SetLayerAttributes(const String& Name, Integer PenColor, Integer PenWidth, Integer PenStyle,
                                    Integer BrushColor, Integer BrushStyle, Integer FontColor, Integer FontStyle,
                                    Integer FontSize, const String& FontName) = 0;
    virtual void SetObjectAttributes(Integer PenColor, Integer PenWidth, Integer PenStyle, Integer BrushColor,
                                     Integer BrushStyle, Integer FontColor, Integer FontStyle, Integer FontSize,
                                     const String& FontName) = 0;
    virtual void LineFromTo(Integer X1, Integer Y1, Integer X2, Integer Y2) = 0;
    // Alignment code 1 left, 3 right; Angle in radians.
    virtual void Text(Integer X, Integer Y, const String& S, Integer Alignment, double Angle, Integer Height) = 0;
    // A text with its box: HAlign 1 left, 2 centre, 3 right; VAlign 1 top, 2 middle, 3 bottom. A canvas
    // that places texts by one alignment code takes HAlign.
    virtual void TextBox(Integer HAlign, Integer VAlign, Integer X, Integer Y, Integer Width, Integer Height,
                         double Angle, const String& S) {
        (void)VAlign;
        (void)Width;
        Text(X, Y, S, HAlign, Angle, Height);
    }
    // An external reference to the DWG/DXF drawing of a picture object (which adds itself to the canvas's
    // attached pictures first).
    virtual void Attach(const String& FileName, TGraphObject* Picture) {
        (void)FileName;
        (void)Picture;
    }
    // An insertion of the block named Name at X, Y, mirrored about the vertical (MirrorV) or horizontal
    // axis, turned by Angle (radians) and scaled.
    virtual void InsertBlock(const String& Name, Integer X, Integer Y, bool MirrorV, bool MirrorH, double Angle,
                             double Scale) {
        (void)Name, (void)X, (void)Y, (void)MirrorV, (void)MirrorH, (void)Angle, (void)Scale;
    }
};

class TVectPicture;

// What the export asks of a block that block objects insert (the blocks' TBlock): its name in the
// exchange format, set by the export, its symbol, whether it draws in the layer of its insertion, and
// its drawing.
class IExportBlock {
public:
    virtual ~IExportBlock() = default;
    virtual String ExportSymbol() const = 0;
    virtual String ExportName() const = 0;
    virtual void SetExportName(const String& Name) = 0;
    virtual bool ExportDrawByLayer() const = 0;
    virtual TVectPicture* ExportPicture() const = 0;
};

class TNullExportCanvas : public IExportCanvas {
public:
    void SetLayerAttributes(const String&, Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                            const String&) override {}
    void SetObjectAttributes(Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                             const String&) override {}
    void LineFromTo(Integer, Integer, Integer, Integer) override {}
    void Text(Integer, Integer, const String&, Integer, double, Integer) override {}
};

// A DWG/DXF image held by a picture object. The CAD exchange gives the full one (SetDwgImageFactory);
// until then the image keeps its stream record as it came (so that it goes back unchanged), knows what
// the record says of its size, and neither paints nor loads files nor saves.
class IDwgImage {
public:
    virtual ~IDwgImage() = default;
    virtual bool IsEmpty() const = 0;
    // Paints the image into the world rectangle R of Dc.
    virtual void Paint(HDC Dc, const TRect& R) = 0;
    // Without fill, filled areas show their outlines only (the picture object's fill flag).
    virtual void SetFilled(bool) {}
    // 9 DXF, 10 DWG.
    virtual Byte Format() const { return 10; }
    // The graphic's size, and the drawing's scale (its larger extent in centimetres / 16000).
    virtual Integer Width() const { return 0; }
    virtual Integer Height() const { return 0; }
    virtual double Scale() const { return 1; }
    virtual void SetScale(double) {}
    // Drawing units; 255: not chosen.
    virtual Byte Units() const { return 255; }
    virtual void SetUnits(Byte) {}
    virtual String FileName() const { return String(); }
    virtual void SetFileName(const String&) {}
    virtual Integer Version() const { return 0; }
    virtual void GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const { MinX = MinY = MaxX = MaxY = 0; }
    // The size of the rendered metafile (the longer side 32000); 0 when nothing is rendered.
    virtual Integer RenderWidth() const { return 0; }
    virtual Integer RenderHeight() const { return 0; }
    // The stream record (raises EObjectStream on damaged bytes, EInvalidGraphic on a damaged drawing
    // inside a whole record).
    virtual void Load(TObjectStream&) {}
    virtual void Store(TObjectStream&) {}
    virtual std::unique_ptr<IDwgImage> Copy() const = 0;
    // Loads a DWG or DXF file; raises EInvalidGraphic when it holds no drawing.
    virtual void LoadFromFile(const String& FileName, bool ShowWait);
    // Through the save routine: saved, or not with what the user is to be told.
    virtual TSaveResult SaveDrawingAs(const String&, Integer, bool) { return TSaveResult::Failed(String()); }
    // Renders the drawing again as a placeable Windows metafile; false when it cannot.
    virtual bool RenderToWmf(QByteArray&) { return false; }
};

class TNullDwgImage : public IDwgImage {
public:
    bool IsEmpty() const override { return true; }
    void Paint(HDC, const TRect&) override {}
    std::unique_ptr<IDwgImage> Copy() const override { return std::make_unique<TNullDwgImage>(); }
};

// The maker of DWG/DXF images (the CAD exchange sets its own); nil restores the record-keeping one.
using TDwgImageFactory = std::unique_ptr<IDwgImage> (*)();
void SetDwgImageFactory(TDwgImageFactory Factory);
std::unique_ptr<IDwgImage> NewDwgImage();

// What painting asks of a plot run in progress.
class IPlotServices {
public:
    virtual ~IPlotServices() = default;
    // A plot runs now.
    virtual bool Plotting() const = 0;
    // Colour mode of the plot layout.
    virtual Integer ColorMode() const = 0;
    // A drawing attached to a plot job (its PlotData) is being freed: the job lets go of it.
    virtual void PictureFreed(TObject* PlotData, TObject* Picture) { (void)PlotData, (void)Picture; }

    // The plot job's own handler of a command the drawing hands on (its OnPlot, OnPlotFormat or
    // OnEditLabels); clearing UseDefault takes the command.
    enum TJobCommand { jcPlot, jcPlotFormat, jcEditLabels };
    virtual void JobHandler(TObject* PlotData, TObject* Picture, TJobCommand Command, bool& UseDefault) {
        (void)PlotData, (void)Picture, (void)Command, (void)UseDefault;
    }
    // The plot job's page-format dialog.
    virtual void JobFormat(TObject* PlotData) { (void)PlotData; }
    // The plot job's layer editing for a drawing it holds; clearing UseDefault takes the command.
    virtual TLayer* JobEditLayers(TObject* PlotData, TObject* Picture, Integer Mode, bool& UseDefault) {
        (void)PlotData, (void)Picture, (void)Mode, (void)UseDefault;
        return nullptr;
    }
    // The printer, paper-size and paper-source lists, made before a plot (they also set whether any
    // printer is installed).
    virtual void PreparePrinters() {}
    // Plots one drawing: the editor's plot job of the current drawing holds it alone while the plot
    // preview of that drawing runs, and is emptied afterwards (also when it fails).
    virtual void PlotPicture(TObject* Picture) { (void)Picture; }
};

class TNullPlotServices : public IPlotServices {
public:
    bool Plotting() const override { return false; }
    Integer ColorMode() const override { return 1; }
};

// The implementations in force (never nil: the null ones when none is set). Not owned.
IEditorServices& EditorServices();
void SetEditorServices(IEditorServices* Services);
IPlotServices& PlotServices();
void SetPlotServices(IPlotServices* Services);
