#pragma once
// The CAD library's operations as the picture and the export call them: drawings behind integer handles,
// opened from files or bytes (DWG or DXF, told apart by their content), rendered, their layers listed and
// edited, new drawings created, everything saved as DXF, or as DWG where the DWG bytes read pass through
// unchanged. A failing call returns 0 (a zero handle, a zero result), or raises EDxfError carrying the
// error number while errors are exceptions (VIPErrorAsException).
#include "cad/DxfDocument.h"
#include "platform/graphics/Gdi.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

using TVIPHandle = int32_t;

// Where a find operation found a table entry: the table (1 layers, 2 linetypes, 3 text styles) and the
// entry's index in it. Eight bytes, as the callers keep it.
struct TVIPPosition {
    int32_t Table = 0;
    int32_t Index = -1;
};
enum : int32_t { vtLayers = 1, vtLinetypes = 2, vtTextStyles = 3 };

// A layer as the library hands it out and takes it back.
struct TVIPLayerRecord {
    QString Name;
    int16_t Color = 7;            // colour number 1..255, negative when the layer is off
    int16_t Printable = 1;        // greater than 0: plotted
    int16_t LineWeight = lwDefault;   // 0.01 mm, or -1 by layer, -2 by block, -3 default
    int32_t Index = -1;           // the layer's place in the drawing, filled by the library
};

// ---- Error and reference hooks ----
// -1 makes failing calls raise EDxfError; 0 makes them return 0.
void VIPErrorAsException(int On);
// The text of an error number.
String VIPErrorString(int Number);
// The text of the last call that failed on this thread (with its detail), what a caller tells the user.
String VIPLastErrorText();
// Receives the path of each external reference of a drawing being read; an empty function removes it.
void VIPSetXrefFunctions(const std::function<void(const QString& Path)>& Hook);
// Curve accuracy in logical units of the rendering (the renderer draws within one unit whatever is set).
void VIPSetAccuracy(double Accuracy);

// ---- Open and store ----
// W and H are the world size a drawing is drawn into (VIPDraw), Flag is not used. Version receives the
// drawing's version (4 R12 ... 7 R2000 ... 12 R2018).
TVIPHandle VIPReadFile(const QString& FileName, int W, int H, int Flag, int& Version);
TVIPHandle VIPReadMemory(const QByteArray& Bytes, int W, int H, int Flag, int& Version);
// A new drawing (DXF R2000); Version is not used, CodePage -1 is 1250, else a DWG code page number (28).
TVIPHandle VIPCreateDrawing(int W, int H, int Flag, int Version, int CodePage);
// A target ending in ".dxf" (any case) gets DXF, every other a DWG; Version is not used (a DXF keeps its
// release, a DWG passes through as read). 1 when written; the target stays as it was otherwise.
int VIPSaveFile(TVIPHandle Handle, const QString& FileName, int Version);
// The drawing's bytes: the DWG read when Format is "DWG" and nothing changed, DXF otherwise.
int VIPSaveMemory(TVIPHandle Handle, QByteArray& Data, const QString& Format, int Version);
void VIPClose(TVIPHandle Handle);
// The drawing closed at once (its handle is gone from the table), what it holds freed when the call
// returned runs, on whichever thread runs it: a big drawing's memory given back off the interface thread.
std::function<void()> VIPDetach(TVIPHandle Handle);
// 1 when the drawing is a partial reading (a DWG read by the second engine, which leaves kinds out):
// Engine receives that engine and LeftOut what it leaves out. Such a drawing is never saved from its
// reading (24): only its DWG bytes, unchanged, pass through.
int VIPPartialReading(TVIPHandle Handle, QString& Engine, QString& LeftOut);
// 1 when drawing B holds what drawing A holds: the same entities by kind in model and in paper space and
// the same number in each block (the spaces' own blocks aside), and B is no partial reading. Difference
// receives the first things that differ, e.g. "K1: 2 / 0". Checks a drawing written as DWG read back.
int VIPSameEntities(TVIPHandle A, TVIPHandle B, QString& Difference);
// An external reference is read only from a regular file of at most this many bytes.
constexpr qint64 CadXrefSizeLimit = 256ll * 1024 * 1024;

// ---- Render ----
int VIPRegen(TVIPHandle Handle);
// The extents of what the drawing shows, in drawing units; all four -1e17 (and 0 returned) when nothing shows.
int VIPGetExtentsRect(TVIPHandle Handle, double& MinX, double& MinY, double& MaxX, double& MaxY);
// The colour (a COLORREF) that colour number 7 draws in.
void VIPSetPenColor(int Index, uint32_t Color);
// -1 draws lineweights, 0 draws every line one pixel wide.
int VIPSetLwDisplay(TVIPHandle Handle, int On);
// The picture's 254000 / (Width - 1) / Scale, Width graphic units wide at Scale cm a unit.
int VIPSetModelSpaceLineWeightScale(TVIPHandle Handle, double Scale);
// Draws model space into the DC: the extents' minimum corner at the logical origin, one scale for both
// axes fitting the extents into the world size given at opening. Rect and Flags are not used.
int VIPDraw(TVIPHandle Handle, HDC Dc, const TRect& Rect, int Flags);

// ---- Units ($INSUNITS as the picture's codes: 0 mm, 1 cm, 2 m, 3 inch, 4 foot, 255 none of them) ----
int VIPGetUnits(TVIPHandle Handle);
int VIPSetUnits(TVIPHandle Handle, int Units);

// ---- Layers ----
// 0 while a layer was delivered, 1 past the last one.
int VIPGetFirstLayer(TVIPHandle Handle, TVIPLayerRecord& Record);
int VIPGetNextLayer(TVIPHandle Handle, TVIPLayerRecord& Record);
// Greater than 0 when found (names compared without regard to case).
int16_t VIPFindLayerByName(TVIPHandle Handle, const QString& Name, TVIPPosition& Position);
int VIPSeekLayer(TVIPHandle Handle, const TVIPPosition& Position, TVIPLayerRecord& Record);
// Writes the record's colour, on/off (the colour's sign), plot flag and lineweight into its layer.
int VIPReplaceLayer(TVIPHandle Handle, const TVIPLayerRecord& Record);

// ---- Tables of a new drawing ----
int VIPAddLayer(TVIPHandle Handle, const QString& Name, int Color, const QString& Linetype, int LineWeight);
int VIPSetCurrentLayer(TVIPHandle Handle, const TVIPPosition& Position);
int VIPAddSimpleLinetype(TVIPHandle Handle, const QString& Name, const QString& Description,
                         std::span<const double> Elements, int Flags);
int VIPAddComplexLinetype(TVIPHandle Handle, const QString& Name, const QString& Description,
                          std::span<const TDxfLinetypeElement> Elements, int Flags);
int16_t VIPFindLinetypeByName(TVIPHandle Handle, const QString& Name, TVIPPosition& Position);
int VIPSetCurrentLinetype(TVIPHandle Handle, const TVIPPosition& Position);
int VIPAddTextStyle(TVIPHandle Handle, const QString& Name, const QString& Font, double Height, double Oblique,
                    double WidthFactor);
int16_t VIPFindShapedefByName(TVIPHandle Handle, const QString& Name, TVIPPosition& Position);
int VIPSetCurrentStyle(TVIPHandle Handle, const TVIPPosition& Position);
int VIPSetCurrentColor(TVIPHandle Handle, int Color);
int VIPSetCurrentLineweight(TVIPHandle Handle, int LineWeight);
int VIPSetCodePage(TVIPHandle Handle, int DwgCodePage);
int VIPSetModelSpace(TVIPHandle Handle);

// ---- Entities of a new drawing (angles in radians) ----
int VIPPoint(TVIPHandle Handle, const TDxfPoint& P);
int VIPLine(TVIPHandle Handle, const TDxfPoint& P1, const TDxfPoint& P2);
int VIPPolyline(TVIPHandle Handle, std::span<const TDxfVertex> Vertices);
// The bulge of the arc about Centre from Start to End (the corner of a rounded rectangle).
void VIPBulge(const TDxfPoint& Start, const TDxfPoint& End, const TDxfPoint& Centre, double& Bulge);
int VIPPolyBezier(TVIPHandle Handle, std::span<const TDxfPoint> Points);
int VIPSolid(TVIPHandle Handle, const TDxfPoint& P1, const TDxfPoint& P2, const TDxfPoint& P3, const TDxfPoint& P4);
int VIPCircle(TVIPHandle Handle, const TDxfPoint& Centre, double Radius);
int VIPArc(TVIPHandle Handle, const TDxfPoint& Centre, double Radius, double StartAngle, double EndAngle);
int VIPEllipse(TVIPHandle Handle, const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double Ratio,
               double StartParam, double EndParam);
int VIPText(TVIPHandle Handle, const QString& Text, const TDxfPoint& Point, double Height, double Rotation,
            double Oblique);
int VIPBlockStart(TVIPHandle Handle, const QString& Name);
int VIPBlockEnd(TVIPHandle Handle);
int VIPInsert(TVIPHandle Handle, const QString& Block, const TDxfPoint& Point, double ScaleX, double ScaleY,
              double ScaleZ, double Rotation);
int VIPAttach(TVIPHandle Handle, const QString& Name, const QString& Path, const TDxfPoint& Point, double ScaleX,
              double ScaleY, double ScaleZ);
int VIPHatchStart(TVIPHandle Handle);
int VIPHatchAddPath(TVIPHandle Handle, int Flags, int EdgeCount);
int VIPHatchAddLineEdge(TVIPHandle Handle, const TDxfPoint& P1, const TDxfPoint& P2);
int VIPHatchAddArcEdge(TVIPHandle Handle, const TDxfPoint& Centre, double Radius, double StartAngle,
                       double EndAngle, int CounterClockwise);
int VIPHatchAddEllipseEdge(TVIPHandle Handle, const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double Ratio,
                           double StartParam, double EndParam, int CounterClockwise);
int VIPHatchAddBezierEdge(TVIPHandle Handle, const TDxfPoint& P0, const TDxfPoint& P1, const TDxfPoint& P2,
                          const TDxfPoint& P3);
int VIPHatchAddNumSrcBoundaryObj(TVIPHandle Handle, int Count);
int VIPHatchEnd(TVIPHandle Handle);

// How many drawings are open (the tests check that closing frees them).
int VIPOpenDrawings();
