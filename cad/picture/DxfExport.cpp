/*
 * Exports a picture to a drawing file by letting its layers draw themselves on a canvas that turns
 * each call into entities of the VIP library. An export first settles names and refuses clashes,
 * then creates linetypes, text styles and layers, then block definitions, and last the picture's
 * own objects, since each stage refers by name to the ones before. The canvas remembers the
 * attributes it sent last and the current pair of line and fill layers, so the drawing methods
 * depend on what ran before them. Drawings attached on the way are noted with a decision for each
 * and written beside the target only after the main file is saved.
 */
#include "cad/picture/DxfExport.h"

#include "cad/picture/VipImage.h"
#include "platform/core/DateUtils.h"

#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/PictureObject.h"
#include "drawing/VectPicture.h"
#include "objects/tools/ColorHelpers.h"
#include "objects/tools/FileTools.h"
#include "platform/core/StringTable.h"
#include "platform/forms/WaitCursor.h"
#include "platform/graphics/Graphics.h"
#include "objects/tools/Messages.h"
#include "objects/Collections.h"
#include "objects/windows/Progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Italic = 0.20943951;  // 12 degrees

// A positive element is a dash and a negative one a gap, as in DXF. DASHDOT is a dash of 12.7, a
// gap of 6.35, a short dash of 0.254 and a gap of 6.35, so it repeats every 25.654.
struct TLinetypeDef {
    const char* Name;
    const char* Description;
    std::vector<double> Elements;
};

// Built at the first call and shared from then on. H2OCYR has no elements here because AddLinetype
// makes them itself from the name.
const std::vector<TLinetypeDef>& Linetypes() {
    static const std::vector<TLinetypeDef> L = {
        {"DASHDOT", "Dash dot __ . __ . __ . __ . __ . __ . __ . __ . __ . __", {12.7, -6.35, 0.254, -6.35}},
        {"DASHED", "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ _", {12.7, -6.35}},
        {"DASHED2", "Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", {6.35, -3.175}},
        {"DIVIDE", "Divide ____ . . ____ . . ____ . . ____ . . ____ . . ____", {12.7, -6.35, 0.254, -6.35, 0.254, -6.35}},
        {"H2OCW", "Zimna woda _____________________________________________", {}},
        {"H2OHW", "Ciepła woda ____ . ____ . ____ . ____ . ____ . ____ . __", {25.4, -6.35, 0.254, -6.35}},
        {"H2OCYR", "Cyrkulacja  _______  ~  _________  ~  _________  ~  ____", {}},
        {"CHSW", "Zasilanie c.o. _________________________________________", {}},
        {"CHRW", "Powrot c.o ____  ____  ____  ____  ____  ____  ____  ___", {25.4, -12.7}},
        {"CH1PW", "Jednorurowe c.o. _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", {6.35, -3.175}},
    };
    return L;
}

void AddLinetype(TVIPHandle H, const TLinetypeDef& D) {
    TVIPPosition Pos;
    // A linetype the drawing already has under this name is left as it is.
    if (VIPFindLinetypeByName(H, QString::fromLatin1(D.Name), Pos) > 0) return;
    const QString Name = QString::fromLatin1(D.Name);
    if (Name == QLatin1String("H2OCYR")) {
        // A dash, the tilde in STANDARD in the gap, a gap.
        std::vector<TDxfLinetypeElement> E(3);
        E[0].Length = 25.4;
        // The tilde belongs to this gap. With the dash of 25.4 and the second gap the pattern
        // repeats every 50.8.
        E[1].Length = -12.7;
        E[1].Text = QStringLiteral("~");
        E[1].StyleName = QStringLiteral("STANDARD");
        E[1].X = -11.43;
        E[1].Y = -14.732;
        E[1].Rotation = 0;
        E[1].Scale = 25.4;
        E[2].Length = -12.7;
        VIPAddComplexLinetype(H, Name, QString::fromUtf8(D.Description), E, 29);
        return;
    }
    // The descriptions hold Polish letters and are read as UTF-8; the names are plain ASCII.
    VIPAddSimpleLinetype(H, Name, QString::fromUtf8(D.Description), D.Elements, 29);
}

bool FindLayer(TVIPHandle H, const String& Name, TVIPPosition& Pos) { return VIPFindLayerByName(H, Name, Pos) > 0; }

// Brings an angle into one turn from 0. fmod keeps the sign of its argument, so a negative rest
// gets a turn added: -pi/2 becomes 3 pi/2.
double Norm(double A) {
    A = std::fmod(A, 2 * Pi);
    return A < 0 ? A + 2 * Pi : A;
}
}  // namespace

// Gives a name of ASCII capitals, digits, underscores and spaces, at most 128 characters long.
// From and To are matched by position and must stay equally long. Different names can come out
// alike: "A-1" and "A 1" both give "A_1", which is why Prepare compares cleaned names and numbers
// the blocks.
String CleanDxfName(const String& Name) {
    static const QString From = QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ");
    static const QString To = QStringLiteral("acelnoszzACELNOSZZ");
    String R;
    for (const QChar C : Name) {
        const ushort U = C.unicode();
        if ((U >= '0' && U <= '9') || (U >= 'A' && U <= 'Z') || (U >= 'a' && U <= 'z') || U == '_')
            R += C;
        else if (const qsizetype I = From.indexOf(C); I >= 0)
            R += To[I];
        else if (U == 0x2030)  // code 137 of Windows-1250
            R += QLatin1Char(' ');
        else
            R += QLatin1Char('_');
    }
    return R.left(128).toUpper();
}

// Maps a colour to an AutoCAD colour index by exact match; a colour not listed becomes 7. The red
// byte is the lowest one, so 0x0000FF is red (1) and 0xFF0000 is blue (5). -1 gives 256, which
// means by layer.
Integer DxfColorIndex(Integer Color) {
    switch (Color) {
    case -1: return 256;
    case 0x000000: return 7;
    case 0xFF0000: return 5;
    case 0xFFFF00: return 4;
    case 0x00FF00: return 3;
    case 0xFF00FF: return 6;
    case 0x0000FF: return 1;
    case 0x00FFFF: return 2;
    case 0xFFFFFF: return 255;
    case 0x800000: return 164;
    case 0x808000: return 134;
    case 0x008000: return 94;
    case 0x800080: return 214;
    case 0x000080: return 244;
    case 0x008080: return 54;
    case 0x808080: return 8;
    case 0xC0C0C0: return 9;
    default: return 7;
    }
}

// SaveToFile zeroes the handle after its own close, so a drawing is closed here when an exception
// cut the export short.
TDWGCanvas::~TDWGCanvas() {
    if (FHandle) VIPClose(FHandle);
}

// An own colour of -2 stands for the other one: ColorOf(-2, 0x0000FF) gives 1. -1 is not replaced
// and ends as 256, by layer.
Integer TDWGCanvas::ColorOf(Integer Own, Integer Other) { return DxfColorIndex(Own == -2 ? Other : Own); }

// The names must be those that Linetypes() adds to the drawing, as Send looks them up there.
// Styles without a case, such as 0 and 5, are drawn continuous.
String TDWGCanvas::LinetypeOf(Integer PenStyle) {
    switch (PenStyle) {
    case -1: return QStringLiteral("BYLAYER");
    case 1: return QStringLiteral("DASHED");
    case 2: return QStringLiteral("DASHED2");
    case 3: return QStringLiteral("DIVIDE");
    case 4: return QStringLiteral("DASHDOT");
    case 6: return QStringLiteral("H2OCW");
    case 7: return QStringLiteral("H2OHW");
    case 8: return QStringLiteral("H2OCYR");
    case 9: return QStringLiteral("CHSW");
    case 10: return QStringLiteral("CHRW");
    case 11: return QStringLiteral("CH1PW");
    default: return QStringLiteral("CONTINUOUS");
    }
}

Integer TDWGCanvas::LineWeightOf(Integer PenWidth) { return PenWidthToLineWeight(PenWidth); }

// Passes on only what differs from the last values sent, so a run of like entities costs no
// repeated calls. A colour outside 0 to 256 is neither sent nor remembered, and the earlier one
// stays current.
void TDWGCanvas::Send(Integer Color, const String& Linetype, Integer LineWeight) {
    if (Color != FSentColor && Color >= 0 && Color <= 256) {
        VIPSetCurrentColor(FHandle, Color);
        FSentColor = Color;
    }
    if (Linetype != FSentLinetype) {
        TVIPPosition Pos;
        if (VIPFindLinetypeByName(FHandle, Linetype, Pos) > 0) VIPSetCurrentLinetype(FHandle, Pos);
        // Remembered even when the name was not found, so a missing linetype is not searched for
        // again with each entity.
        FSentLinetype = Linetype;
    }
    if (LineWeight != FSentLineWeight) {
        VIPSetCurrentLineweight(FHandle, LineWeight);
        FSentLineWeight = LineWeight;
    }
}

// Without a fill layer, as on layer 0, this does nothing and the fill stays on the current layer.
void TDWGCanvas::ToFillLayer() {
    if (FHasFillLayer) VIPSetCurrentLayer(FHandle, FFillLayer);
}

void TDWGCanvas::ToLineLayer() {
    if (FHasLineLayer) VIPSetCurrentLayer(FHandle, FLineLayer);
}

// Must run before anything is created: it fills the lists of layers and blocks and gives the
// blocks the names that SaveToFile uses. Returns false, with the reason in FRefusal, when two
// layers of the picture clean to one name, because their objects would end up on the same drawing
// layers. Empty layers are compared too.
bool TDWGCanvas::Prepare(TVectPicture* Picture, const String& FileName) {
    FFileName = FileName;
    FRefusal.clear();
    const std::vector<TLayer*>& All = Picture->Layers;
    for (size_t I = 0; I < All.size(); ++I)
        for (size_t J = I + 1; J < All.size(); ++J)
            if (CleanDxfName(All[I]->GetName()) == CleanDxfName(All[J]->GetName())) {
                FRefusal = LoadMessageText(20113, {All[I]->GetName(), All[J]->GetName()});
                return false;
            }
    // Counts the picture's own layers for the progress of the last stage. FLayers cannot serve for
    // that, as layers of the blocks join it below.
    FNonEmptyLayers = 0;
    FLayers.clear();
    for (TLayer* L : All) {
        if (L->IsEmpty()) continue;
        ++FNonEmptyLayers;
        const String U = L->GetName().toUpper();
        if (std::none_of(FLayers.begin(), FLayers.end(), [&](TLayer* E) { return E->GetName().toUpper() == U; }))
            FLayers.push_back(L);
    }
    auto AddLayer = [&](TLayer* L) {
        if (L->IsEmpty()) return;
        const String U = L->GetName().toUpper();
        // The first layer of a name wins: its colours, pen and font define the drawing's layers,
        // and later ones of that name, from blocks too, draw on them.
        if (std::none_of(FLayers.begin(), FLayers.end(), [&](TLayer* E) { return E->GetName().toUpper() == U; }))
            FLayers.push_back(L);
    };
    // The blocks, those inside others first; a block drawn in its own layers brings them along.
    FBlocks.clear();
    TObjectCollection Collected(8);
    Picture->CollectBlocks(&Collected);
    for (TObject* O : Collected)
        if (auto* B = dynamic_cast<IExportBlock*>(O)) FBlocks.push_back(B);
    // FBlocks goes on using the objects after this, so the collection has to let go of them
    // without freeing them.
    Collected.DeleteAll();
    for (IExportBlock* B : FBlocks)
        if (!B->ExportDrawByLayer() && B->ExportPicture())
            for (TLayer* L : B->ExportPicture()->Layers) AddLayer(L);
    // Names: the cleaned symbol, then 1, 2 ... after it while an earlier block has the name.
    for (size_t I = 0; I < FBlocks.size(); ++I) {
        // Only the blocks before this one are compared, as they already have their names from this
        // run. If "Z-1" and "Z 1" both clean to "Z_1", the second becomes "Z_11".
        const String Base = CleanDxfName(FBlocks[I]->ExportSymbol());
        String Name = Base;
        for (Integer N = 1; std::any_of(FBlocks.begin(), FBlocks.begin() + std::ptrdiff_t(I),
                                        [&](IExportBlock* E) { return E->ExportName() == Name; });
             ++N)
            Name = Base + QString::number(N);
        FBlocks[I]->SetExportName(Name);
    }
    return true;
}

// Makes the layer's line layer, fill layer and text style current, then lets it draw itself.
// OnLayerZero skips both look-ups, which leads to the fallback on layer 0.
void TDWGCanvas::ExportLayer(TLayer* L, bool OnLayerZero) {
    const String Clean = CleanDxfName(L->GetName());
    FHasLineLayer = !OnLayerZero && FindLayer(FHandle, QStringLiteral("H20_") + Clean, FLineLayer);
    FHasFillLayer = !OnLayerZero && FindLayer(FHandle, QStringLiteral("F_H20_") + Clean, FFillLayer);
    TVIPPosition Standard;
    // The pair is used only when both layers exist. If one is missing, lines and fills alike go to
    // layer 0, with the style STANDARD for texts.
    if (FHasLineLayer && FHasFillLayer) {
        VIPSetCurrentLayer(FHandle, FLineLayer);
        if (VIPFindShapedefByName(FHandle, Clean, FTextStyle) > 0) VIPSetCurrentStyle(FHandle, FTextStyle);
    } else {
        FHasLineLayer = FindLayer(FHandle, QStringLiteral("0"), FLineLayer);
        FHasFillLayer = false;
        if (FHasLineLayer) VIPSetCurrentLayer(FHandle, FLineLayer);
        if (VIPFindShapedefByName(FHandle, QStringLiteral("STANDARD"), Standard) > 0) VIPSetCurrentStyle(FHandle, Standard);
    }
    L->ExportToCanvas(*this);
}

namespace {
// The progress of the export, finished however the export ends.
class TExportProgress {
public:
    TExportProgress() {
        if (ApplProgress) ApplProgress->StartRes(10154);
    }
    ~TExportProgress() {
        if (ApplProgress) ApplProgress->Finish();
    }
    void Range(Byte Lo, Byte Hi) {
        if (ApplProgress) ApplProgress->SetRange(Lo, Hi);
    }
    void Percent(Integer P) {
        if (ApplProgress) ApplProgress->SetPercent(P);
    }
};
}  // namespace

// Returns false with the reason in FRefusal when the names clash, the drawing cannot be created or
// the file cannot be written. Drawing methods need the handle opened here, so they can be called
// only while this runs.
bool TDWGCanvas::SaveToFile(TVectPicture* Picture, const String& FileName) {
    if (!Prepare(Picture, FileName)) return false;
    TExportProgress Progress;
    TWaitCursor Wait;
    Progress.Range(0, 10);
    FHandle = VIPCreateDrawing(32000, 32000, 1, 7, -1);
    if (!FHandle) {
        FRefusal = VIPLastErrorText();
        return false;
    }
    VIPSetCodePage(FHandle, 28);
    VIPSetModelSpace(FHandle);
    // Linetypes come before the layers, which name them.
    for (const TLinetypeDef& D : Linetypes()) AddLinetype(FHandle, D);
    // Three passes over the layers: their text styles, their line layers, their fill layers (the tables
    // list them in that order).
    Integer Step = 0;
    const Integer Steps = std::max<Integer>(Integer(FLayers.size()) * 3, 1);
    for (int Pass = 0; Pass < 3; ++Pass)
        for (TLayer* L : FLayers) {
            // Each layer counts once in every pass: 3 layers make 9 steps, and the first of them
            // shows 11 percent.
            Progress.Percent(Integer(++Step * 100 / Steps));
            const String Clean = CleanDxfName(L->GetName());
            const bool OffNotPrinted = !L->Printable() && TurnOffNotPrintLayers;
            TVIPPosition Pos;
            if (Pass == 0) {
                if (VIPFindShapedefByName(FHandle, Clean, Pos) <= 0)
                    VIPAddTextStyle(FHandle, Clean, QStringLiteral("ISOCP"), L->FontSize, L->FontStyle % 2 == 1 ? Italic : 0, 1.0);
            } else if (Pass == 1) {
                const String Line = QStringLiteral("H20_") + Clean;
                if (!FindLayer(FHandle, Line, Pos)) {
                    const Integer C = DxfColorIndex(L->PenColor);
                    // A negative colour marks a layer as switched off in DXF: its objects are in
                    // the file but are not shown.
                    VIPAddLayer(FHandle, Line, OffNotPrinted ? -C : C, LinetypeOf(L->PenStyle), PenWidthToLineWeight(L->PenWidth));
                }
            } else {
                const String Fill = QStringLiteral("F_H20_") + Clean;
                if (!FindLayer(FHandle, Fill, Pos)) {
                    const Integer C = DxfColorIndex(L->BrushColor);
                    // A fill layer is switched off for either reason, by the setting for all fills
                    // or because its layer is not printed.
                    VIPAddLayer(FHandle, Fill, TurnOffFillLayers || OffNotPrinted ? -C : C, QStringLiteral("CONTINUOUS"), -3);
                }
            }
        }
    // Each block's definition: its layers with objects, on their line and fill layers. A block drawn in the
    // layer of its insertion puts its objects on layer 0, which takes the insert's, also where a layer of
    // the same name (every block's drawing has a layer "0") has line and fill layers from elsewhere.
    for (IExportBlock* B : FBlocks) {
        // A block that cannot be started is left out. No TEnd exists for it yet, so no end is sent
        // for a block that was not begun.
        if (!VIPBlockStart(FHandle, B->ExportName())) continue;
        // Ends the block when the loop body is left, by an exception too, so the next block and
        // the picture's own objects do not land inside it.
        struct TEnd {
            TVIPHandle H;
            ~TEnd() { VIPBlockEnd(H); }
        } End{FHandle};
        if (TVectPicture* Block = B->ExportPicture())
            for (TLayer* L : Block->Layers)
                if (!L->IsEmpty()) ExportLayer(L, B->ExportDrawByLayer());
    }
    Progress.Range(10, 100);
    Step = 0;
    for (TLayer* L : Picture->Layers)
        if (!L->IsEmpty()) {
            ExportLayer(L);
            Progress.Percent(Integer(++Step * 100 / std::max<Integer>(FNonEmptyLayers, 1)));
        }
    TVIPPosition Pos;
    if (FindLayer(FHandle, QStringLiteral("0"), Pos)) VIPSetCurrentLayer(FHandle, Pos);
    // The direct calls here bypass the values remembered by Send, so no entity may be drawn after
    // them. They leave the saved drawing with colour and linetype by layer.
    VIPSetCurrentColor(FHandle, 256);
    if (VIPFindLinetypeByName(FHandle, QStringLiteral("BYLAYER"), Pos) > 0) VIPSetCurrentLinetype(FHandle, Pos);
    VIPSetCurrentLineweight(FHandle, -3);
    if (VIPFindShapedefByName(FHandle, QStringLiteral("STANDARD"), Pos) > 0) VIPSetCurrentStyle(FHandle, Pos);
    const bool Saved = VIPSaveFile(FHandle, FileName, 7) != 0;
    // Taken before the close, so that the text is the one of the failed save.
    if (!Saved) FRefusal = VIPLastErrorText();
    VIPClose(FHandle);
    // Keeps the destructor from closing the same handle again.
    FHandle = 0;
    return Saved;
}

// ---- Attributes ----

void TDWGCanvas::SetLayerAttributes(const String& Name, Integer PenColor, Integer PenWidth, Integer PenStyle,
                                    Integer BrushColor, Integer BrushStyle, Integer, Integer FontStyle, Integer FontSize,
                                    const String&) {
    // These values stand in where an object has none of its own, as the font style does in Text.
    FLayerName = Name;
    FLayerPenColor = PenColor;
    FLayerPenWidth = PenWidth;
    FLayerPenStyle = PenStyle;
    FLayerBrushColor = BrushColor;
    FLayerBrushStyle = BrushStyle;
    FLayerFontStyle = FontStyle;
    FLayerFontSize = FontSize;
}

// Stores the values and sends nothing; they take effect with the next entity drawn, so they have
// to be set before it.
void TDWGCanvas::SetObjectAttributes(Integer PenColor, Integer PenWidth, Integer PenStyle, Integer BrushColor,
                                     Integer BrushStyle, Integer FontColor, Integer FontStyle, Integer FontSize,
                                     const String&) {
    FPenColor = PenColor;
    FPenWidth = PenWidth;
    FPenStyle = PenStyle;
    FBrushColor = BrushColor;
    FBrushStyle = BrushStyle;
    FFontColor = FontColor;
    FFontStyle = FontStyle;
    FFontSize = FontSize;
}

// ---- Entities ----

void TDWGCanvas::Point(Integer X, Integer Y) {
    SendLine();
    VIPPoint(FHandle, P(X, Y));
}

void TDWGCanvas::Line(Integer X, Integer Y, Integer DX, Integer DY) {
    SendLine();
    // Added as doubles, since the sum of two large integers could overflow.
    VIPLine(FHandle, P(X, Y), P(double(X) + DX, double(Y) + DY));
}

// Last is the index of the last point and not the count, so Last + 1 points are read. A single
// point draws nothing.
void TDWGCanvas::Polyline(const T2DPoint* Pts, Integer Last) {
    if (Last < 1) return;
    SendLine();
    std::vector<TDxfVertex> V;
    for (Integer I = 0; I <= Last; ++I) {
        const TDxfPoint Q = P(Pts[I].X, Pts[I].Y);
        V.push_back({Q.X, Q.Y, 0});
    }
    VIPPolyline(FHandle, V);
}

// Edges has to equal the number of edges AddEdges adds, as the path announces it before they
// follow. AddEdges runs before this returns, so the callers' lambdas may hold references to their
// locals. The line layer is current again afterwards, ready for the outline.
void TDWGCanvas::FillHatch(int Edges, const std::function<void()>& AddEdges) {
    SendFill();
    ToFillLayer();
    VIPHatchStart(FHandle);
    VIPHatchAddPath(FHandle, 1, Edges);
    AddEdges();
    VIPHatchAddNumSrcBoundaryObj(FHandle, 0);
    VIPHatchEnd(FHandle);
    ToLineLayer();
}

void TDWGCanvas::FilledPolyline(const T2DPoint* Pts, Integer Last) {
    if (Last < 2) return;
    std::vector<TDxfPoint> Ring;
    for (Integer I = 0; I <= Last; ++I) Ring.push_back(P(Pts[I].X, Pts[I].Y));
    // A hatch needs a closed ring. Four corners of a square have three sides between them and get
    // a fourth edge back to the start; with the first corner repeated as a fifth point, the four
    // sides are complete.
    const bool Closed = Ring.front().X == Ring.back().X && Ring.front().Y == Ring.back().Y;
    FillHatch(int(Ring.size() - 1 + (Closed ? 0 : 1)), [&] {
        for (size_t I = 0; I + 1 < Ring.size(); ++I) VIPHatchAddLineEdge(FHandle, Ring[I], Ring[I + 1]);
        if (!Closed) VIPHatchAddLineEdge(FHandle, Ring.back(), Ring.front());
    });
    // The outline comes after the fill, so that it lies over it, and follows the points as given:
    // an open run is filled as closed but its last side is not drawn.
    Polyline(Pts, Last);
}

void TDWGCanvas::PolyBezier(const T2DPoint* Pts, Integer Last) {
    if (Last < 3) return;
    SendLine();
    std::vector<TDxfPoint> Q;
    // Whole pieces only: 4 points and 3 for each further piece.
    for (Integer I = 0; I <= Last / 3 * 3; ++I) Q.push_back(P(Pts[I].X, Pts[I].Y));
    VIPPolyBezier(FHandle, Q);
}

void TDWGCanvas::FilledPolyBezier(const T2DPoint* Pts, Integer Last) {
    if (Last < 3) return;
    // Neighbouring pieces share a point: Last = 6 means 7 points and 2 pieces. Points after the
    // last whole piece are ignored, and an open curve is closed by a straight edge, making 3 edges
    // here.
    const Integer Pieces = Last / 3;
    const TDxfPoint First = P(Pts[0].X, Pts[0].Y), End = P(Pts[Pieces * 3].X, Pts[Pieces * 3].Y);
    const bool Closed = First.X == End.X && First.Y == End.Y;
    FillHatch(int(Pieces + (Closed ? 0 : 1)), [&] {
        for (Integer K = 0; K < Pieces; ++K)
            VIPHatchAddBezierEdge(FHandle, P(Pts[3 * K].X, Pts[3 * K].Y), P(Pts[3 * K + 1].X, Pts[3 * K + 1].Y),
                                  P(Pts[3 * K + 2].X, Pts[3 * K + 2].Y), P(Pts[3 * K + 3].X, Pts[3 * K + 3].Y));
        if (!Closed) VIPHatchAddLineEdge(FHandle, End, First);
    });
    PolyBezier(Pts, Last);
}

void TDWGCanvas::Solid(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) {
    SendFill();
    ToFillLayer();
    VIPSolid(FHandle, P(X1, Y1), P(X2, Y2), P(X3, Y3), P(X4, Y4));
    ToLineLayer();
}

void TDWGCanvas::RectangleOutline(Integer X, Integer Y, Integer DX, Integer DY) {
    // The first corner is repeated as the fifth point to close the outline.
    const T2DPoint Q[5] = {{double(X), double(Y)}, {double(X) + DX, double(Y)}, {double(X) + DX, double(Y) + DY},
                           {double(X), double(Y) + DY}, {double(X), double(Y)}};
    Polyline(Q, 4);
}

void TDWGCanvas::FilledRectangle(Integer X, Integer Y, Integer DX, Integer DY) {
    // A solid takes its corners in zigzag order, the second pair running the same way as the
    // first. Given around the edge, they would make a bow tie.
    Solid(X, Y, double(X) + DX, Y, X, double(Y) + DY, double(X) + DX, double(Y) + DY);
    RectangleOutline(X, Y, DX, DY);
}

void TDWGCanvas::Circle(Integer X, Integer Y, Integer R) {
    if (R <= 0) return;
    SendLine();
    VIPCircle(FHandle, P(X, Y), R * UnitFactor);
}

// A single arc edge over the full turn closes the path by itself; the outline follows as a circle
// on the line layer.
void TDWGCanvas::FilledCircle(double X, double Y, double R) {
    if (R <= 0) return;
    FillHatch(1, [&] { VIPHatchAddArcEdge(FHandle, P(X, Y), R * UnitFactor, 0, 2 * Pi, -1); });
    SendLine();
    VIPCircle(FHandle, P(X, Y), R * UnitFactor);
}

void TDWGCanvas::Arc(double X, double Y, double R, double StartAngle, double EndAngle) {
    if (R <= 0) return;
    SendLine();
    VIPArc(FHandle, P(X, Y), R * UnitFactor, StartAngle, EndAngle);
}

void TDWGCanvas::Ellipse(Integer X, Integer Y, Integer W, Integer H) {
    // W and H may be negative: X = 10 with W = -4 gives the centre 8 and the half width 2. With no
    // width or no height nothing is drawn.
    const double CX = X + W / 2.0, CY = Y + H / 2.0, AW = std::abs(W) / 2.0, AH = std::abs(H) / 2.0;
    if (AW == 0 || AH == 0) return;
    SendLine();
    if (AW == AH) {
        VIPCircle(FHandle, P(CX, CY), AW * UnitFactor);
        return;
    }
    // The major axis is given as a vector from the centre, and the ratio of minor to major may not
    // exceed 1, so the longer half is chosen. A box of 40 by 20 has the axis (20, 0), times
    // UnitFactor, and the ratio 0.5; a box of 20 by 40 has its axis along y.
    const TDxfPoint Major = AW > AH ? TDxfPoint{AW * UnitFactor, 0, 0} : TDxfPoint{0, AH * UnitFactor, 0};
    VIPEllipse(FHandle, P(CX, CY), Major, AW > AH ? AH / AW : AW / AH, 0, 2 * Pi);
}

void TDWGCanvas::FilledEllipse(Integer X, Integer Y, Integer W, Integer H) {
    const double CX = X + W / 2.0, CY = Y + H / 2.0, AW = std::abs(W) / 2.0, AH = std::abs(H) / 2.0;
    if (AW == 0 || AH == 0) return;
    if (AW == AH) {
        FilledCircle(CX, CY, AW);
        return;
    }
    const TDxfPoint Major = AW > AH ? TDxfPoint{AW * UnitFactor, 0, 0} : TDxfPoint{0, AH * UnitFactor, 0};
    FillHatch(1, [&] { VIPHatchAddEllipseEdge(FHandle, P(CX, CY), Major, AW > AH ? AH / AW : AW / AH, 0, 2 * Pi, -1); });
    Ellipse(X, Y, W, H);
}

// Points 1 and 2 are opposite corners of the ellipse's box. Points 3 and 4 give only the
// directions from the centre where the arc starts and ends, and need not lie on the ellipse. Their
// y is negated for the angles because y grows downwards in the picture and upwards in the drawing.
void TDWGCanvas::EllipseShape(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
                              Integer Y4, bool Filled) {
    const double CX = (double(X1) + X2) / 2, CY = (double(Y1) + Y2) / 2;
    const double A = std::abs(double(X2) - X1) / 2, B = std::abs(double(Y2) - Y1) / 2;
    if (A == 0 || B == 0) return;
    // Directions to the start and end points with y up, counterclockwise from the x axis.
    double S = Norm(std::atan2(-(Y3 - CY), X3 - CX)), E = Norm(std::atan2(-(Y4 - CY), X4 - CX));
    const TDxfPoint C = P(CX, CY);
    if (A == B) {
        const double R = A * UnitFactor;
        if (Filled) {
            // An end on the x axis comes out of Norm as 0. Counted as a full turn it lies after
            // the start: from pi/2 the edge then runs up to 2 pi.
            if (E == 0) E += 2 * Pi;
            // The path has three edges: the arc, the radius from its end to the centre and the
            // radius from the centre to its start.
            FillHatch(3, [&] {
                VIPHatchAddArcEdge(FHandle, C, R, S, E, -1);
                VIPHatchAddLineEdge(FHandle, {C.X + R * std::cos(E), C.Y + R * std::sin(E), 0}, C);
                VIPHatchAddLineEdge(FHandle, C, {C.X + R * std::cos(S), C.Y + R * std::sin(S), 0});
            });
        }
        SendLine();
        VIPArc(FHandle, C, R, Norm(S), Norm(E));
        return;
    }
    // The ellipse's parameters of those directions, measured from its major axis.
    const bool AlongX = A > B;
    // Scaled already, as is the centre C, so the points At computes need no further conversion.
    const double Major = std::max(A, B) * UnitFactor, Minor = std::min(A, B) * UnitFactor;
    const double Turn = AlongX ? 0 : Pi / 2;
    // An ellipse's parameter is not the angle seen from its centre unless the axes are equal. With
    // Major 2 and Minor 1, a direction of 45 degrees gives atan2(2, 1), about 63.4 degrees, and
    // the point of that parameter, (0.894, 0.894), does lie at 45 degrees.
    auto Param = [&](double Angle) {
        const double Phi = Angle - Turn;
        return Norm(std::atan2(Major * std::sin(Phi), Minor * std::cos(Phi)));
    };
    double TS = Param(S), TE = Param(E);
    const TDxfPoint Axis = AlongX ? TDxfPoint{Major, 0, 0} : TDxfPoint{0, Major, 0};
    // The point of a parameter, used to join the radii exactly to the ends of the arc. When the
    // major axis points up, the minor one is a quarter turn further on and points left, hence the
    // minus before V.
    auto At = [&](double T) {
        const double U = Major * std::cos(T), V = Minor * std::sin(T);
        return AlongX ? TDxfPoint{C.X + U, C.Y + V, 0} : TDxfPoint{C.X - V, C.Y + U, 0};
    };
    if (Filled) {
        // An arc that passes the parameter 0 has its end before its start. A start of 3 pi/2 and
        // an end of pi/2 become 3 pi/2 and 5 pi/2.
        if (TE < TS) TE += 2 * Pi;
        FillHatch(3, [&] {
            VIPHatchAddEllipseEdge(FHandle, C, Axis, Minor / Major, TS, TE, -1);
            VIPHatchAddLineEdge(FHandle, At(TE), C);
            VIPHatchAddLineEdge(FHandle, C, At(TS));
        });
    }
    SendLine();
    VIPEllipse(FHandle, C, Axis, Minor / Major, Norm(TS), Norm(TE));
}

void TDWGCanvas::EllipticArc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
    EllipseShape(X1, Y1, X2, Y2, X3, Y3, X4, Y4, false);
}

void TDWGCanvas::FilledPie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
    EllipseShape(X1, Y1, X2, Y2, X3, Y3, X4, Y4, true);
}

void TDWGCanvas::RoundRect(double L, double T, double Rt, double B, double R) {
    SendLine();
    const TDxfPoint Q[9] = {P(L + R, T), P(Rt - R, T), P(Rt, T + R), P(Rt, B - R), P(Rt - R, B),
                            P(L + R, B), P(L, B - R), P(L, T + R), P(L + R, T)};
    const TDxfPoint Centres[4] = {P(Rt - R, T + R), P(Rt - R, B - R), P(L + R, B - R), P(L + R, T + R)};
    std::vector<TDxfVertex> V;
    for (int I = 0; I < 9; ++I) V.push_back({Q[I].X, Q[I].Y, 0});
    // The points go round from the left end of the top side, so each corner arc starts at an odd
    // index: 1, 3, 5 and 7. The bulge belongs to the vertex where its arc starts, and the centres
    // stand in the same order as the corners.
    for (int K = 0; K < 4; ++K) {
        double Bulge = 0;
        VIPBulge(Q[2 * K + 1], Q[2 * K + 2], Centres[K], Bulge);
        V[size_t(2 * K + 1)].Bulge = Bulge;
    }
    VIPPolyline(FHandle, V);
}

void TDWGCanvas::FilledRoundRect(double L, double T, double Rt, double B, double R) {
    const double RU = R * UnitFactor;
    // Four sides and four corner arcs make the 8 edges, in order round the shape, each starting
    // where the one before ended.
    FillHatch(8, [&] {
        VIPHatchAddLineEdge(FHandle, P(L + R, T), P(Rt - R, T));
        // The flag is 0 here, and the angles grow clockwise on the page: 3 pi/2 is the top of the
        // corner's circle and 2 pi its right side. The arc thus runs from the end of the top side
        // to the start of the right one.
        VIPHatchAddArcEdge(FHandle, P(Rt - R, T + R), RU, 3 * Pi / 2, 2 * Pi, 0);
        VIPHatchAddLineEdge(FHandle, P(Rt, T + R), P(Rt, B - R));
        VIPHatchAddArcEdge(FHandle, P(Rt - R, B - R), RU, 0, Pi / 2, 0);
        VIPHatchAddLineEdge(FHandle, P(Rt - R, B), P(L + R, B));
        VIPHatchAddArcEdge(FHandle, P(L + R, B - R), RU, Pi / 2, Pi, 0);
        VIPHatchAddLineEdge(FHandle, P(L, B - R), P(L, T + R));
        VIPHatchAddArcEdge(FHandle, P(L + R, T + R), RU, Pi, 3 * Pi / 2, 0);
    });
    RoundRect(L, T, Rt, B, R);
}

void TDWGCanvas::Text(Integer X, Integer Y, const String& S, Integer, double Angle, Integer Height) {
    Send(ColorOf(FFontColor, FLayerBrushColor), QStringLiteral("CONTINUOUS"), LineWeightOf(FLayerPenWidth));
    // Height and baseline from the font in the reference context (the layer export selects it there).
    double Ascent = Height, TextHeight = Height * 0.92 * UnitFactor;
    // Without a context or metrics, the values taken from Height just above remain.
    TEXTMETRIC M{};
    if (HDC Dc = DrawState().PaintDC; Dc && GetTextMetrics(Dc, &M) && M.tmHeight > 0) {
        // With a height of 20, an ascent of 16, a descent of 4 and an internal leading of 3, the
        // baseline lies 15 below the top and the text height is 13 * 0.92 - 1 = 10.96, before
        // UnitFactor.
        Ascent = M.tmAscent - 1;
        TextHeight = ((M.tmHeight - M.tmDescent - M.tmInternalLeading) * 0.92 - 1) * UnitFactor;
    }
    // The subtraction can bring a very small font to zero or below; such a text gets the height
    // asked for, or 1 if that is less.
    if (TextHeight <= 0) TextHeight = std::max(1.0, double(Height)) * UnitFactor;
    const Integer Style = FFontStyle != -1 ? FFontStyle : FLayerFontStyle;
    const double Oblique = Style % 2 == 1 ? Italic : 0;
    // X and Y are the top of the text, while the drawing places it by its baseline. The shift
    // turns with the text: at angle 0 it goes down by Ascent, at pi/2 to the right by Ascent.
    VIPText(FHandle, S, P(X + std::sin(Angle) * Ascent, Y + std::cos(Angle) * Ascent), TextHeight, Angle, Oblique);
}

// A flip is a negative scale along its axis, so both flips together amount to half a turn.
void TDWGCanvas::Insert(const String& BlockName, bool FlipX, double X, double Y, double Scale, double Angle, bool FlipY) {
    SendLine();
    // The block's own entities were written in output units already: the insert scales by Scale alone.
    VIPInsert(FHandle, BlockName, P(X, Y), FlipX ? -Scale : Scale, FlipY ? -Scale : Scale, 1.0, Angle);
}

void TDWGCanvas::InsertBlock(const String& Name, Integer X, Integer Y, bool MirrorV, bool MirrorH, double Angle,
                             double Scale) {
    // The order of the arguments changes: MirrorV turns the x axis round and MirrorH the y axis.
    Insert(Name, MirrorV, X, Y, Scale, Angle, MirrorH);
}

void TDWGCanvas::Attach(const String& FileName, TGraphObject* Picture) {
    auto* Pic = dynamic_cast<TPictureObject*>(Picture);
    if (!Pic || !Pic->DwgImage()) return;
    // Kept in step with FAttachedStores, as ExportDrawingToDxf pairs the two by index. Both are
    // filled before the test of the extents, so a picture too flat to place still has its file
    // stored.
    FAttached.push_back(Picture);
    // The drawing goes beside the target under its bare name, unless a different file of that name is
    // kept there: then the reference names the picture's own file, which still finds the drawing.
    const String Bare = QFileInfo(QString(FileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const auto* Image = dynamic_cast<const TVIPImage*>(Pic->DwgImage());
    const String Beside = QDir(QFileInfo(FFileName).absolutePath()).filePath(Bare);
    // Only an image that holds its file's bytes can be compared with the file there; another kind
    // is always to be written.
    FAttachedStores.push_back(Image ? AttachedFileDecision(Beside, Image->Buffer().Bytes, Image->Buffer().TimeDate)
                                    : TAttachedStore::Write);
    const bool Elsewhere = FAttachedStores.back() == TAttachedStore::Keep;
    double MinX, MinY, MaxX, MaxY;
    Pic->DwgImage()->GetExtents(MinX, MinY, MaxX, MaxY);
    // Guards the divisions below.
    if (MaxX <= MinX || MaxY <= MinY) return;
    // One less than the picture's size, in output units, spread over the extents: a dX of 101 and
    // extents 50 wide give a KX of 2 at a UnitFactor of 1.
    const double KX = (Pic->dX - 1) / (MaxX - MinX) * UnitFactor, KY = (Pic->dY - 1) / (MaxY - MinY) * UnitFactor;
    const String Name = QFileInfo(QString(FileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    SendLine();
    const String Path = Elsewhere ? QFileInfo(QString(FileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).absoluteFilePath() : Name;
    // The insertion point is moved so that the left and top edges of the extents meet those of the
    // picture. With X = 10, MinX = 5 and KX = 2 it is at 0, and the edge comes to 0 + 5 * 2 = 10.
    VIPAttach(FHandle, Name, Path, {Pic->X * UnitFactor - MinX * KX, -Pic->Y * UnitFactor - MaxY * KY, 0}, KX, KY, 1.0);
}

std::function<void(bool&, bool&)> DxfExportLayerSettings;
// May be left unset, since calling an empty function would throw; AttachedFileDecision tests it
// and then takes mode 0, which asks the user.
std::function<Integer()> DxfAttachedFilesStoreMode;

// Decides what happens to a file already under the target's name. A free name is written and equal
// contents need nothing, both without a question; only then does the mode count.
TAttachedStore AttachedFileDecision(const String& Target, const QByteArray& Bytes, double Time) {
    const QFileInfo There(Target);
    if (!There.exists()) return TAttachedStore::Write;
    {
        // F lives in a block of its own, so the file is closed again before the user is asked. The
        // sizes are compared first, which spares reading a file that cannot be equal.
        QFile F(Target);
        if (There.isFile() && There.size() == Bytes.size() && F.open(QIODevice::ReadOnly) && F.readAll() == Bytes)
            return TAttachedStore::Same;
    }
    const Integer Mode = DxfAttachedFilesStoreMode ? DxfAttachedFilesStoreMode() : 0;
    if (Mode == 1) return TAttachedStore::Write;
    if (Mode == 2) {
        // Newer: the drawing's file date against the file's there (both local date-times).
        const double ThereTime = QDateTimeToDateTime(There.lastModified());
        // With equal times the file there is kept.
        return Time > ThereTime ? TAttachedStore::Write : TAttachedStore::Keep;
    }
    return AskYesNoFmt(20117, {Target}) == IDYES ? TAttachedStore::Write : TAttachedStore::Keep;
}

TSaveResult ExportDrawingToDxf(TVectPicture* Picture, Integer Units, const String& FileName, bool KeepBackup,
                           bool TurnOffNotPrintLayers, bool TurnOffFillLayers) {
    TDWGCanvas Canvas;
    Canvas.TurnOffNotPrintLayers = TurnOffNotPrintLayers;
    Canvas.TurnOffFillLayers = TurnOffFillLayers;
    // The folder keeps its case: file names differ by case here.
    const String TargetFolder = QFileInfo(FileName).absolutePath();
    // The factors fit a picture measured in centimetres: 254 units become 2540 millimetres, 2.54
    // metres or 100 inches.
    switch (Units) {
    case 0: Canvas.UnitFactor = 10; break;
    case 2: Canvas.UnitFactor = 0.01; break;
    case 3: Canvas.UnitFactor = 1 / 2.54; break;
    case 4: Canvas.UnitFactor = 1 / 30.4; break;
    default: Canvas.UnitFactor = 1; break;
    }
    // The texts are measured in a reference context of the screen for the time of the export.
    TDrawState& St = DrawState();
    // The draw state is shared by the whole program, so its context and font are put back on every
    // way out, an exception included.
    HDC SavedDc = St.PaintDC;
    TFont* SavedFont = St.DrawFont;
    HDC Ref = CreateCompatibleDC(nullptr);
    TFont Font;
    St.PaintDC = Ref;
    // A font already selected is kept. The local one stands in only when there is none, and Back,
    // declared after it, is destroyed first, so the shared state does not keep a pointer to a dead
    // font.
    if (!St.DrawFont) St.DrawFont = &Font;
    struct TBack {
        TDrawState& St;
        HDC Dc, Ref;
        TFont* F;
        ~TBack() {
            St.PaintDC = Dc;
            St.DrawFont = F;
            DeleteDC(Ref);
        }
    } Back{St, SavedDc, Ref, SavedFont};
    const TSaveResult Saved = SaveFileSafely(
        FileName,
        [&](const String& Temp, String& Why) {
            // The canvas writes to the name SaveFileSafely hands it, not to FileName, and its
            // refusal becomes the reason reported for the failed save.
            if (Canvas.SaveToFile(Picture, Temp)) return true;
            Why = Canvas.Refusal();
            return false;
        },
        KeepBackup, FileName.toLower().endsWith(QLatin1String(".dwg")) ? QStringLiteral(".dwg") : QStringLiteral(".dxf"));
    // A failed export leaves the attached files untouched.
    if (!Saved) return Saved;
    // The drawings the export refers to, each beside it under its bare name where the setting lets it.
    for (size_t I = 0; I < Canvas.Attached().size(); ++I)
        if (auto* Pic = dynamic_cast<TPictureObject*>(Canvas.Attached()[I]);
            Pic && I < Canvas.AttachedStores().size() && Canvas.AttachedStores()[I] == TAttachedStore::Write) {
            const String Name = QFileInfo(QString(Pic->GetFileName()).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
            // The first attached drawing that fails ends the loop and its result is returned,
            // although the main file is saved by then.
            if (TSaveResult R = Pic->SaveGraphicToFile(QDir(TargetFolder).filePath(Name), KeepBackup); !R) return R;
        }
    return Saved;
}
