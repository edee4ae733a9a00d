#pragma once
// Writing a drawing to a DXF file: TDWGCanvas takes the drawing objects' export operations (world
// centimetres, y down) and makes the CAD library's tables and entities (output units, y up): the
// linetypes of the pen styles, a text style and a line layer "H20_" and fill layer "F_H20_" per drawing
// layer, lines, polylines, splines, circles, arcs, ellipses, texts, solid hatches, and a block definition
// per block that block objects insert, with an INSERT per block object. Only DXF is written:
// a ".dwg" target is refused by the library before anything is touched.
#include "cad/CadLibrary.h"
#include "drawing/Seams.h"

#include <functional>
#include <vector>

// What becomes of a drawing referred to beside the saved drawing (AttachedFileDecision).
enum class TAttachedStore { Write, Same, Keep };

class TVectPicture;
class TLayer;

class TDWGCanvas : public IExportCanvas {
public:
    TDWGCanvas() = default;
    ~TDWGCanvas() override;

    double UnitFactor = 1;  // output units per centimetre
    // The editor's options: layers not printed are written off; fill layers are written off.
    bool TurnOffNotPrintLayers = false;
    bool TurnOffFillLayers = false;

    // Checks the layer names and lists the layers to create; false (Refusal: message 20113) when two
    // layers clean to the same name.
    bool Prepare(TVectPicture* Picture, const String& FileName);
    // Prepare, then the whole file; false when nothing was written (the target as it was; Refusal says why).
    bool SaveToFile(TVectPicture* Picture, const String& FileName);
    // Why the last SaveToFile wrote nothing, as the user is told.
    const String& Refusal() const { return FRefusal; }
    const std::vector<TGraphObject*>& Attached() const { return FAttached; }
    // What becomes of each attached picture's file beside the target (AttachedFileDecision).
    const std::vector<TAttachedStore>& AttachedStores() const { return FAttachedStores; }
    // The blocks the drawing's block objects insert, those inside others first, named for the file.
    const std::vector<IExportBlock*>& Blocks() const { return FBlocks; }
    TVIPHandle Handle() const { return FHandle; }

    // ---- IExportCanvas ----
    void Point(Integer X, Integer Y) override;
    void Line(Integer X, Integer Y, Integer DX, Integer DY) override;
    void LineFromTo(Integer X1, Integer Y1, Integer X2, Integer Y2) override { Line(X1, Y1, X2 - X1, Y2 - Y1); }
    void Solid(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) override;
    void Polyline(const T2DPoint* P, Integer Last) override;
    void FilledPolyline(const T2DPoint* P, Integer Last) override;
    void PolyBezier(const T2DPoint* P, Integer Last) override;
    void FilledPolyBezier(const T2DPoint* P, Integer Last) override;
    void FilledRectangle(Integer X, Integer Y, Integer DX, Integer DY) override;
    void RectangleOutline(Integer X, Integer Y, Integer DX, Integer DY) override;
    void Ellipse(Integer X, Integer Y, Integer W, Integer H) override;
    void FilledEllipse(Integer X, Integer Y, Integer W, Integer H) override;
    void EllipticArc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) override;
    void FilledPie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) override;
    void Circle(Integer X, Integer Y, Integer R) override;
    void SetLayerAttributes(const String& Name, Integer PenColor, Integer PenWidth, Integer PenStyle, Integer BrushColor,
                            Integer BrushStyle, Integer FontColor, Integer FontStyle, Integer FontSize,
                            const String& FontName) override;
    void SetObjectAttributes(Integer PenColor, Integer PenWidth, Integer PenStyle, Integer BrushColor, Integer BrushStyle,
                             Integer FontColor, Integer FontStyle, Integer FontSize, const String& FontName) override;
    void Text(Integer X, Integer Y, const String& S, Integer Alignment, double Angle, Integer Height) override;
    void Attach(const String& FileName, TGraphObject* Picture) override;
    void InsertBlock(const String& Name, Integer X, Integer Y, bool MirrorV, bool MirrorH, double Angle,
                     double Scale) override;

    // The canvas's own shapes (angles in radians).
    void Arc(double X, double Y, double R, double StartAngle, double EndAngle);
    void FilledCircle(double X, double Y, double R);
    void RoundRect(double Left, double Top, double Right, double Bottom, double R);
    void FilledRoundRect(double Left, double Top, double Right, double Bottom, double R);
    void Insert(const String& BlockName, bool FlipX, double X, double Y, double Scale, double Angle, bool FlipY);

private:
    TDxfPoint P(double X, double Y) const { return {X * UnitFactor, -Y * UnitFactor, 0}; }
    void Send(Integer Color, const String& Linetype, Integer LineWeight);
    // Outlines take the pen's colour, fills the brush's; both the pen's linetype and lineweight.
    void SendLine() { Send(ColorOf(FPenColor, FLayerBrushColor), LinetypeOf(FPenStyle), LineWeightOf(FPenWidth)); }
    void SendFill() { Send(ColorOf(FBrushColor, FLayerPenColor), LinetypeOf(FPenStyle), LineWeightOf(FPenWidth)); }
    // -1 by layer; -2 the layer's other colour (its brush for pens and fonts, its pen for brushes).
    static Integer ColorOf(Integer Own, Integer Other);
    static String LinetypeOf(Integer PenStyle);
    static Integer LineWeightOf(Integer PenWidth);
    void ToFillLayer();
    void ToLineLayer();
    // A solid hatch of one path of Edges edges, which AddEdges adds, on the fill layer in the fill's
    // attributes; the line layer is current again afterwards.
    void FillHatch(int Edges, const std::function<void()>& AddEdges);
    // The layer's objects on its line layer, or (OnLayerZero, or no line and fill layers) on layer 0.
    void ExportLayer(TLayer* L, bool OnLayerZero = false);
    void EllipseShape(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4,
                      bool Filled);

    TVIPHandle FHandle = 0;
    String FFileName, FTargetFolder, FRefusal;
    std::vector<TAttachedStore> FAttachedStores;   // by Attached's order
    std::vector<TLayer*> FLayers;
    std::vector<TGraphObject*> FAttached;
    std::vector<IExportBlock*> FBlocks;
    Integer FNonEmptyLayers = 0;
    Integer FPenColor = -1, FPenWidth = -1, FPenStyle = -1, FBrushColor = -1, FBrushStyle = -1, FFontColor = -1,
            FFontStyle = -1, FFontSize = -1;
    String FLayerName;
    Integer FLayerPenColor = 0, FLayerPenWidth = 1, FLayerPenStyle = 0, FLayerBrushColor = 0, FLayerBrushStyle = 0,
            FLayerFontStyle = 0, FLayerFontSize = 10;
    TVIPPosition FFillLayer, FLineLayer, FTextStyle;
    bool FHasFillLayer = false, FHasLineLayer = false;
    // What was last sent to the library (-1000: nothing yet).
    Integer FSentColor = -1000, FSentLineWeight = -1000;
    String FSentLinetype;
};

// Names as the file has them: 0-9, A-Z, a-z and "_" kept, Polish letters without their marks, the
// character 137 a blank, everything else "_"; at most 128 characters, upper case.
String CleanDxfName(const String& Name);
// The exchange format's colour number of a colour (-1: by layer, 256).
Integer DxfColorIndex(Integer Color);

// The whole export through the save routine: Units 0 mm, 1 cm, 2 m, 3 inch, 4 foot. It is the
// drawing model's ExportPictureToDxfDwg (in centimetres, as the editor's save command asks) once
// InitializeCadPictures has run.
TSaveResult ExportDrawingToDxf(TVectPicture* Picture, Integer Units, const String& FileName, bool KeepBackup,
                           bool TurnOffNotPrintLayers = false, bool TurnOffFillLayers = false);
// How a drawing a saved drawing refers to is written beside it when a file of its name is there already
// (the editor's "Zapisywanie wstawionych rysunków DXF i DWG."): 0 ask before replacing it, 1 replace it
// without asking, 2 replace it only when the drawing referred to is newer. The editor sets it; none: 0.
extern std::function<Integer()> DxfAttachedFilesStoreMode;
// What becomes of Target, the place beside the saved drawing of a drawing referred to (its Bytes, its
// file's date Time): Write it (no file there, or the setting lets it replace a different one), Same (the
// file there holds these bytes: kept, it is the drawing), Keep (a different file kept: the reference
// must find its drawing elsewhere).
TAttachedStore AttachedFileDecision(const String& Target, const QByteArray& Bytes, double Time);

// The editor's settings of the export the drawing model's save passes on: whether layers not printed
// and the fill layers are written switched off. The editor sets it; none: both on.
extern std::function<void(bool& TurnOffNotPrintLayers, bool& TurnOffFillLayers)> DxfExportLayerSettings;
