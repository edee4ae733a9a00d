#pragma once
// What the drawing model needs of the parts built above it, as small interfaces: the editor's services,
// the DXF/DWG export canvas, the DWG image of picture objects and the plot services. Each has a null
// implementation that stands for "nothing there"; the module holds the one in force (the null one until
// the owning part sets its own). The drawing window's interface is editor/DrawWindowIntf.h.
#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"

class TGraphObject;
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
    // Shows an object's plan/diagram partner in its window.
    virtual void ShowLinkedObject(TGraphObject* Obj) = 0;
    // The application's action pictures; nil when there are none.
    virtual TCustomImageList* ActionImages() = 0;
    // The glyph of a predefined layer Id from the editor's layer list; nil when the Id is not there.
    virtual TBitmap* PredefinedLayerGlyph(Integer Id) = 0;
};

class TNullEditorServices : public IEditorServices {
public:
    String GetLayerIdName(Integer) override { return String(); }
    String KindCaption(Integer) override { return String(); }
    void ShowLinkedObject(TGraphObject*) override {}
    TCustomImageList* ActionImages() override { return nullptr; }
    TBitmap* PredefinedLayerGlyph(Integer) override { return nullptr; }
};

// The export canvas of the CAD exchange: layer attributes, per-object attributes (-1 or empty where the
// layer's apply), lines and texts in world units.
class IExportCanvas {
public:
    virtual ~IExportCanvas() = default;
    virtual void SetLayerAttributes(const String& Name, Integer PenColor, Integer PenWidth, Integer PenStyle,
                                    Integer BrushColor, Integer BrushStyle, Integer FontColor, Integer FontStyle,
                                    Integer FontSize, const String& FontName) = 0;
    virtual void SetObjectAttributes(Integer PenColor, Integer PenWidth, Integer PenStyle, Integer BrushColor,
                                     Integer BrushStyle, Integer FontColor, Integer FontStyle, Integer FontSize,
                                     const String& FontName) = 0;
    virtual void LineFromTo(Integer X1, Integer Y1, Integer X2, Integer Y2) = 0;
    // Alignment code 1 left, 3 right; Angle in radians.
    virtual void Text(Integer X, Integer Y, const String& S, Integer Alignment, double Angle, Integer Height) = 0;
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

// A DWG/DXF image held by a picture object.
class IDwgImage {
public:
    virtual ~IDwgImage() = default;
    virtual bool IsEmpty() const = 0;
    // Paints the image into the world rectangle R of Dc.
    virtual void Paint(HDC Dc, const TRect& R) = 0;
};

class TNullDwgImage : public IDwgImage {
public:
    bool IsEmpty() const override { return true; }
    void Paint(HDC, const TRect&) override {}
};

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
