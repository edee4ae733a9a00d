/*
 * Places a catalogue block in a drawing and answers for it as one object: painting, hit tests,
 * update regions and attachment go to the linked block, with the insertion point and angle as
 * arguments. A turned object takes the block's transformed or rotated routines, an upright one the
 * plain routines. Symbol, mirror flags and angle are the lasting state; TBlockObject::RelinkBlock
 * derives Block from the symbol and flags, so a change to either needs a relink. Loading leaves
 * the block from NoBlock in place until then. The last part paints the rows of block lists.
 */
#include "BlockObject.h"

#include "catalog/Cat.h"
#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/Seams.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/WinApi.h"

#include <cmath>
#include <numbers>

IMPLEMENT_CLASS(TCustomBlockObject, TPointObject)
BEGIN_CLASS(TBlockObject, TCustomBlockObject)
    PROPERTY("BlockSymbol", &TBlockObject::BlockSymbol, &TBlockObject::SetBlockSymbol)
END_CLASS

TBlock* (*NoBlockProvider)() = nullptr;

// Null until a provider is installed, so Block can be null even after a relink; the methods below
// test it before use.
TBlock* NoBlock() { return NoBlockProvider ? NoBlockProvider() : nullptr; }

namespace {
// [x]: to the nearest integer, halves to the even one.
Integer RoundEven(double X) { return Integer(std::nearbyint(X)); }

constexpr double Pi = std::numbers::pi;

// GetKeyState sets the top bit of its 16-bit result while the key is down, which makes the value
// negative.
bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

// The shared pen and brush in the grey of a block hanging free, put back as they were on leaving.
class TGrayColors {
public:
    // With Active false the object does nothing, so Paint can declare it unconditionally. The
    // colours change on the shared pen and brush themselves, hence the reselecting into Dc after
    // each change.
    TGrayColors(HDC Dc, bool Active) : FDc(Dc), FActive(Active) {
        if (!FActive) return;
        TDrawState& St = DrawState();
        if (St.DrawPen) {
            FPen = St.DrawPen->Color();
            St.DrawPen->SetColor(0x808080);
            SelectDrawPen(Dc, St.DrawPen);
        }
        if (St.DrawBrush) {
            FBrush = St.DrawBrush->Color();
            St.DrawBrush->SetColor(0xC0C0C0);
            SelectDrawBrush(Dc, St.DrawBrush);
        }
    }
    ~TGrayColors() {
        if (!FActive) return;
        TDrawState& St = DrawState();
        if (St.DrawPen) {
            St.DrawPen->SetColor(FPen);
            SelectDrawPen(FDc, St.DrawPen);
        }
        if (St.DrawBrush) {
            St.DrawBrush->SetColor(FBrush);
            SelectDrawBrush(FDc, St.DrawBrush);
        }
    }

private:
    HDC FDc;
    bool FActive;
    TColor FPen = 0, FBrush = 0;
};
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TCustomBlockObject

void TCustomBlockObject::LoadFields(TObjectStream& S) {
    // Ten bytes: two booleans of one byte and a double of eight. The read order must match
    // StoreFields, MirrorH before MirrorV.
    RequireBytes(S, 10);
    S.ReadBoolean(MirrorH);
    S.ReadBoolean(MirrorV);
    const double A = S.ReadDouble();
    // A damaged angle would poison every turned coordinate.
    Angle = std::isfinite(A) ? A : 0;
    AngleSin = std::sin(Angle);
    AngleCos = std::cos(Angle);
}

void TCustomBlockObject::StoreFields(TObjectStream& S) {
    S.WriteBoolean(MirrorH);
    S.WriteBoolean(MirrorV);
    S.WriteDouble(Angle);
}

void TCustomBlockObject::Load(TObjectStream& S) {
    TPointObject::Load(S);
    LoadFields(S);
}

void TCustomBlockObject::LoadEx(TObjectStream& S) {
    TPointObject::LoadEx(S);
    LoadFields(S);
}

void TCustomBlockObject::Store(TObjectStream& S) {
    TPointObject::Store(S);
    StoreFields(S);
}

void TCustomBlockObject::StoreEx(TObjectStream& S) {
    TPointObject::StoreEx(S);
    StoreFields(S);
}

// Keeps Angle, AngleSin and AngleCos in step; writing Angle alone would leave the hit tests, which
// take sine and cosine, at the old turn. The smooth-rotation rule is not applied here but in
// SetAngleValue and SetAngle.
void TCustomBlockObject::SetAngleFields(double A) {
    Angle = A;
    AngleSin = std::sin(A);
    AngleCos = std::cos(A);
}

void TCustomBlockObject::SetStyle(Integer Value) {
    // Styles are held in 16 bits, with 0xFFFF for a negative or empty value. The comparison below
    // is made after narrowing, so repeating the stored style causes no relink or repaint.
    if (Value < 0 || Value == EmptyInt) Value = 0xFFFF;
    if (Word(Value) == Style) return;
    TUpdateRegion Region;
    // The old area must be collected before RelinkBlock swaps the block; afterwards AddToRegion
    // would measure the new one.
    AddToRegion(&Region);
    Style = Word(Value);
    RelinkBlock();
    Region.Invalidate(GetPicture(), true);
    if (Partner) {
        Region.Clear();
        Partner->AddToRegion(&Region);
        Partner->RelinkBlock();
        Partner->AddToRegion(&Region);
        Region.Invalidate(Partner->GetPicture(), true);
    }
}

// Sets the turn without moving dependents or invalidating anything. A block without smooth
// rotation forces 0, so Block must be linked before the call for that rule to apply.
void TCustomBlockObject::SetAngleValue(double A) {
    if (Block && !Block->SmoothRotation()) A = 0;
    if (A != Angle) SetAngleFields(A);
}

void TCustomBlockObject::SetAngle(double A) {
    if (Block && !Block->SmoothRotation()) A = 0;
    // Pi / 18000 is 0.01 degree; a change no larger than that is dropped before anything moves.
    if (std::fabs(A - Angle) <= Pi / 18000) return;
    // Taken before Angle is overwritten: dependents turn by the change, not by the full angle.
    const double D = A - Angle;
    std::unique_ptr<TUpdateRegion> Region;
    if (PaintMode != pmMoving) {
        Region = std::make_unique<TUpdateRegion>();
        AddToRegion(Region.get());
        SetAngleFields(A);
    } else {
        SetAngleValue(A);
    }
    const double C = std::cos(D), Sn = std::sin(D);
    for (Integer I = 0; I < Dependents->Count(); ++I) {
        TGraphObject* G = DependentAt(I);
        const double DX = double(G->X) - X, DY = double(G->Y) - Y;
        if (Region) G->AddToRegion(Region.get());
        G->BeforeHostMove();
        // Turns the offset from the insertion point by D. Y grows downwards, so for D = Pi / 2 an
        // object 100 to the right (DX 100, DY 0) ends 100 above, at (X, Y - 100).
        G->X = X + RoundEven(DX * C + DY * Sn);
        G->Y = Y + RoundEven(DY * C - DX * Sn);
    }
    if (Region) Region->Invalidate(GetPicture(), true);
}

void TCustomBlockObject::SetMirrorX(bool V) {
    if (V == MirrorV) return;
    MirrorV = V;
    // A reflection reverses the sense of a turn, so 0.3 becomes -0.3.
    SetAngleValue(-Angle);
    SetAngleFields(Angle);
    RelinkBlock();
    Redraw();
}

void TCustomBlockObject::SetMirrorY(bool V) {
    if (V == MirrorH) return;
    MirrorH = V;
    SetAngleValue(-Angle);
    SetAngleFields(Angle);
    RelinkBlock();
    Redraw();
}

void TCustomBlockObject::KeepPrepared() {
    // A block painted by layer keeps the attributes prepared for this object (its own, the layer's, or
    // the grey of a free block): its objects see them as prepared for their paint mode.
    if (Block && Block->DrawByLayer()) DrawState().LastPaintMode = PaintMode;
}

void TCustomBlockObject::PaintNoBlock(HDC Dc, Integer X, Integer Y) { TextOutStr(Dc, X, Y, LoadStr(10355)); }

void TCustomBlockObject::Paint(HDC Dc, double Scale) {
    if (!Block) {
        PaintNoBlock(Dc, X, Y);
        return;
    }
    const bool MarkPoints = Host == nullptr;
    // Gray must stay alive until the drawing below is done; its destructor puts the shared colours
    // back.
    TGrayColors Gray(Dc, !Host && PaintMode == pmNormal && Block->DrawGrayed());
    KeepPrepared();
    if (Angle != 0)
        Block->DrawTransformed(Dc, X, Y, Scale, AngleCos, AngleSin, Angle, PaintMode, MarkPoints);
    else
        Block->Draw(Dc, X, Y, Scale, PaintMode, MarkPoints);
}

void TCustomBlockObject::PaintTransformed(HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) {
    const Integer X1 = WorldSum(DX, RoundEven(X * Cos + Y * Sin));
    const Integer Y1 = WorldSum(DY, RoundEven(Y * Cos - X * Sin));
    if (!Block) {
        PaintNoBlock(Dc, X1, Y1);
        return;
    }
    // Turns add up, so the outer one is recovered from its cosine and sine and added to the
    // object's own: 0.5 inside an outer Pi / 2 gives about 2.07.
    const double A = Angle + std::atan2(Sin, Cos);
    KeepPrepared();
    Block->DrawTransformed(Dc, X1, Y1, Scale, std::cos(A), std::sin(A), A, PaintMode, Host == nullptr);
}

void TCustomBlockObject::ExportToCanvas(IExportCanvas& Canvas) {
    if (Block) Canvas.InsertBlock(Block->GetDXFDWGName(), X, Y, MirrorV, MirrorH, Angle, 1);
}

void TCustomBlockObject::CreateSelectors() {
    if (Block) Block->AddControlHandles(this, AngleCos, AngleSin, Angle);
}

void TCustomBlockObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TCustomBlockObject(X, Y);
    TPointObject::Clone(Layers, RefLayer, Dest);
    if (auto* D = dynamic_cast<TCustomBlockObject*>(Dest)) {
        // Block is copied before the angle because D->SetAngleValue asks the linked block whether
        // it may be turned.
        D->Block = Block;
        D->MirrorV = MirrorV;
        D->MirrorH = MirrorH;
        D->SetAngleValue(Angle);
        D->SetAngleFields(D->Angle);
    }
}

void TCustomBlockObject::CollectBlocks(TObjectCollection* List) {
    if (Block) Block->CollectBlock(List);
}

void TCustomBlockObject::MirrorX(Integer A) {
    MirrorV = !MirrorV;
    SetAngleValue(-Angle);
    SetAngleFields(Angle);
    if (!Block) {
        TPointObject::MirrorX(A);
        return;
    }
    // Left belongs to the old block and Right to the mirrored variant, so one is read before the
    // relink and the other after it.
    const Integer L = Block->Extents.Left;
    RelinkBlock();
    const Integer R = Block ? Block->Extents.Right : L;
    // Puts the new right edge where the old left edge is reflected to. With A = 100, X = 80, L =
    // -10 and R = 30, X becomes 100: the left edge was at 70 and the right edge is now at 130,
    // both 30 from the axis.
    X = 2 * A - L - X - R;
}

void TCustomBlockObject::MirrorY(Integer A) {
    MirrorH = !MirrorH;
    SetAngleValue(-Angle);
    SetAngleFields(Angle);
    if (!Block) {
        TPointObject::MirrorY(A);
        return;
    }
    const Integer T = Block->Extents.Top;
    RelinkBlock();
    const Integer B = Block ? Block->Extents.Bottom : T;
    Y = 2 * A - T - Y - B;
}

// Turns each dependent's attach origin back by A0 into the block's unturned frame, then forward by
// the current angle, so the new angle must be set before the call.
void TCustomBlockObject::TurnDependents(double A0) {
    const double C0 = std::cos(-A0), S0 = std::sin(-A0);
    for (Integer I = 0; I < Dependents->Count(); ++I) {
        TGraphObject* G = DependentAt(I);
        G->RedrawAll();
        G->BeforeHostMove();
        TPoint Q;
        G->GetAttachOrigin(Q);
        // An object's position may differ from the point it attaches by; the difference is kept
        // and added back unturned.
        const Integer OX = G->X - Q.X, OY = G->Y - Q.Y;
        const double R = double(Q.X) - X, S = double(Q.Y) - Y;
        const double X1 = R * C0 + S * S0, Y1 = S * C0 - R * S0;
        Integer PX = X + RoundEven(X1 * AngleCos + Y1 * AngleSin);
        Integer PY = Y + RoundEven(Y1 * AngleCos - X1 * AngleSin);
        // GetAttachPoint may rewrite PX and PY to a connection point. Its result is not used, so
        // the position comes from these two even when it returns null.
        GetAttachPoint(G, PX, PY);
        G->X = PX + OX;
        G->Y = PY + OY;
        G->RedrawAll();
    }
}

void TCustomBlockObject::MoveHandle(Integer Index, Integer HX, Integer HY, Integer, Integer, double HandleAngle) {
    if (Index == hiRotatePoint) {
        // Subtracting HandleAngle makes the handle follow the pointer: a pointer direction of 1.2
        // with a handle at 0.2 gives a turn of 1.0.
        double A = VectorAngle(X, Y, HX, HY) - HandleAngle;
        const TGlobalDrawConfig* C = GlobalDrawConfig();
        // Steps of Pi / 16 are 11.25 degrees: 0.5 is 2.55 steps, rounds to 3 and becomes about
        // 0.589.
        if ((C && C->Orto) || ShiftHeld()) A = RoundEven(A / (Pi / 16)) * (Pi / 16);
        if (A == Angle) return;
        const double A0 = Angle;
        SetAngleValue(A);
        TurnDependents(A0);
    } else if (Index == hiMirrorVPoint) {
        // The pointer offset is turned back into the block's own frame, so the side is judged
        // along the block's axis and not the screen's. Zero lies on the mirror line and changes
        // nothing.
        const Integer U = RoundEven((HX - X) * std::cos(-Angle) + (HY - Y) * std::sin(-Angle));
        if (U == 0) return;
        // A handle resting on the left means mirrored once it is pulled to the right, and the
        // reverse: with HandleAngle Pi, U = 25 sets MirrorV and U = -25 clears it.
        const bool Left = HandleAngle >= Pi / 2 && HandleAngle <= 3 * Pi / 2;
        const bool V = Left ? U > 0 : U < 0;
        if (V != MirrorV) {
            MirrorV = V;
            RelinkBlock();
        }
    } else if (Index == hiMirrorHPoint) {
        const Integer V = RoundEven(-(HX - X) * std::sin(-Angle) + (HY - Y) * std::cos(-Angle));
        if (V == 0) return;
        // Y grows downwards, so V > 0 is below: a handle at Pi / 2 rests above, and pulling it to
        // V = 25 sets MirrorH.
        const bool Above = HandleAngle > 0 && HandleAngle < Pi;
        const bool H = Above ? V > 0 : V < 0;
        if (H != MirrorH) {
            MirrorH = H;
            RelinkBlock();
        }
    }
}

void TCustomBlockObject::KeepShape(TShapeState& S) const {
    TPointObject::KeepShape(S);
    S.Put(Angle);
    S.Put(MirrorV);
    S.Put(MirrorH);
}

void TCustomBlockObject::RestoreShape(TShapeState& S) {
    TPointObject::RestoreShape(S);
    SetAngleFields(S.Get());
    // Read in the order KeepShape put them, MirrorV first, which is the reverse of the stream
    // layout.
    const bool V = S.Get() != 0, H = S.Get() != 0;
    if (V != MirrorV || H != MirrorH) {
        MirrorV = V;
        MirrorH = H;
        RelinkBlock();
    }
}

Integer TCustomBlockObject::DistanceTo(Integer PX, Integer PY) {
    if (!Block) return TPointObject::DistanceTo(PX, PY);
    return Angle != 0 ? Block->DistanceToRotated(PX, PY, X, Y, AngleCos, AngleSin) : Block->DistanceTo(PX, PY, X, Y);
}

bool TCustomBlockObject::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    if (!Block) return TPointObject::InsideRect(L, T, R, B);
    const TRect Rc{L, T, R, B};
    return Angle != 0 ? Block->InsideRectRotated(X, Y, AngleCos, AngleSin, Rc) : Block->InsideRect(X, Y, Rc);
}

bool TCustomBlockObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    if (!Block) return TPointObject::TouchesRect(L, T, R, B);
    const TRect Rc{L, T, R, B};
    return Angle != 0 ? Block->TouchesRectRotated(X, Y, AngleCos, AngleSin, Rc) : Block->TouchesRect(X, Y, Rc);
}

void TCustomBlockObject::AddToRegion(TUpdateRegion* Region) {
    TPointObject::AddToRegion(Region);
    if (!Region || !Block) return;
    const bool Moving = PaintMode == pmMoving;
    if (Angle != 0)
        Block->AddToRegionRotated(Region, X, AngleCos, AngleSin, Y, Moving);
    else
        Block->AddToRegion(Region, X, Y, Moving);
}

TGraphObject* TCustomBlockObject::GetAttachPoint(TGraphObject* Target, Integer& PX, Integer& PY) {
    if (!Target) return nullptr;
    if (Target->ObjClass == 118 || Target->ObjClass == 119) {
        PX = X;
        PY = Y;
        return DrawState().DefaultConnectionPoint;
    }
    if (!Block) return TPointObject::GetAttachPoint(Target, PX, PY);
    // The block searches relative to the insertion point, so the point is shifted in and out
    // again: with X = 300, a PX of 340 is passed as 40.
    TPoint P{PX - X, PY - Y};
    TGraphObject* Found = Block->FindConnectionPoint(this, Target, P, GetConnPointsGroup(), AngleCos, AngleSin);
    PX = P.X + X;
    PY = P.Y + Y;
    if (Found) return Found;
    // Class 55 may fall back to the insertion point when no connection point is found; other
    // classes get null.
    if (Target->ObjClass == 55) {
        PX = X;
        PY = Y;
        return TPointObject::GetAttachPoint(Target, PX, PY);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// TBlockObject

TBlockObject::TBlockObject() : TBlockObject(0, 0) {}

TBlockObject::TBlockObject(Integer AX, Integer AY) : TCustomBlockObject(AX, AY) {
    ObjClass = okBlockObject;
    Block = NoBlock();
}

void TBlockObject::Load(TObjectStream& S) {
    TCustomBlockObject::Load(S);
    BlockSymbol = ReadCheckedString(S);
    ObjClass = okBlockObject;
    // The catalogue is reached through the picture, so the symbol just read is not looked up here
    // but in RelinkBlock.
    Block = NoBlock();
}

void TBlockObject::LoadEx(TObjectStream& S) {
    TCustomBlockObject::LoadEx(S);
    ObjClass = okBlockObject;
    Block = NoBlock();
}

void TBlockObject::Store(TObjectStream& S) {
    TCustomBlockObject::Store(S);
    S.WriteString(BlockSymbol);
}

void TBlockObject::SetBlockSymbol(const String& Value) {
    // Compared after trimming, so added outer blanks change nothing. Unlike SetBlockSymbolText,
    // which stores the text as given, this also relinks; it does not repaint.
    const String V = Value.trimmed();
    if (V == BlockSymbol) return;
    BlockSymbol = V;
    RelinkBlock();
}

void TBlockObject::SetBlockFrom(TObject* Cat) {
    TBlock* Found = nullptr;
    // A null Cat, one of another class or an unknown symbol ends in NoBlock. The mirror flags
    // choose the variant, so they must be set first.
    if (auto* C = dynamic_cast<TCustomCat*>(Cat)) Found = dynamic_cast<TBlock*>(C->FindBySymbol(BlockSymbol));
    Block = Found ? Found->GetMirrorVariant(MirrorV, MirrorH) : NoBlock();
}

void TBlockObject::RelinkBlock() {
    TVectPicture* P = GetPicture();
    SetBlockFrom(P ? P->BlockCatalogue : nullptr);
}

void TBlockObject::GetHint(String& S) {
    // Without a layer Y is negated so that upwards reads as positive. Coordinates are shown
    // divided by 100: 12345 prints as 123.45.
    const Integer UX = Layer ? Layer->UserX(X) : X, UY = Layer ? Layer->UserY(Y) : -Y;
    S = EditorServices().KindHint(ObjClass) + QStringLiteral(" \"") + BlockSymbol + QStringLiteral("\"  X=") +
        QString::number(UX / 100.0, 'f', 2) + QStringLiteral("  Y=") + QString::number(UY / 100.0, 'f', 2) +
        QStringLiteral("  ") + LoadStr(10408) + QStringLiteral(": ") + GetLayerName();
}

void TBlockObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // Dest must exist before the inherited Clone, which would otherwise create a
    // TCustomBlockObject with no symbol.
    if (!Dest) Dest = new TBlockObject(X, Y);
    TCustomBlockObject::Clone(Layers, RefLayer, Dest);
    if (auto* D = dynamic_cast<TBlockObject*>(Dest)) {
        D->BlockSymbol = BlockSymbol;
        // The catalogue comes from the source's picture; without a picture the clone keeps the
        // block copied by the inherited Clone.
        if (TVectPicture* P = GetPicture()) D->SetBlockFrom(P->BlockCatalogue);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The owner-drawn block list rows

void DrawBlockCatItem(TControl*, TCanvas* Canvas, TCatItem* Item, const TRect& Rect, Integer State) {
    TRect R = Rect;
    Frame3D(Canvas, R, clWindow, clBtnFace, 1);
    const bool Selected = State & 1;
    const TColor Back = Selected ? clHighlight : (State & 0x40) ? cl3DLight : clWindow;
    Canvas->Pen()->SetColor(Back);
    Canvas->Brush()->SetColor(Back);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->FillRect(TRect{R.Left - 1, R.Top - 1, R.Right, R.Bottom});
    R = TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    TBitmap* Glyph = Item ? Item->GetTypeGlyph() : nullptr;
    Integer Band = Canvas->TextHeight(QStringLiteral("Wy"));
    // The caption band grows to hold the glyph with two spare pixels: text of 13 and a glyph of 16
    // give 18.
    if (Glyph && Band < Glyph->Height() + 2) Band = Glyph->Height() + 2;
    HDC Dc = Canvas->Handle();
    if (auto* B = dynamic_cast<TBlock*>(Item)) {
        const int Rop = GetROP2(Dc);
        // R2_NOT inverts the pixels under the pen whatever its colour, which keeps the lines
        // visible on the highlight.
        if (Selected) SetROP2(Dc, R2_NOT);
        struct TPut {
            HDC Dc;
            int Rop;
            ~TPut() {
                ReleaseDrawObjects(Dc);
                SetROP2(Dc, Rop);
            }
        } Put{Dc, Rop};
        // Put's destructor runs at the end of this block and restores the raster operation, so the
        // caption below is painted normally.
        B->DrawInRect(Dc, TRect{R.Left, R.Top + Band, R.Right, R.Bottom}, 10);
    }
    if (Item) {
        Canvas->Brush()->SetStyle(bsClear);
        DrawItemTextGlyph(Canvas, 2, TRect{R.Left, R.Top, R.Right, R.Top + Band}, Selected ? UINT(ODS_SELECTED) : 0u, 0,
                          Item->GetSymbol(), Glyph);
    }
}

void RegisterBlockObjects() { RegisterStreamClass<TBlockObject>(); }
