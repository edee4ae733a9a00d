#include "drawing/KotaObjects.h"

#include "drawing/DrawAttrs.h"
#include "drawing/Geometry.h"
#include "drawing/Layer.h"
#include "drawing/MiscObjectsStrings.h"
#include "drawing/Seams.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"
#include "platform/core/SysUtils.h"

#include <cmath>

IMPLEMENT_CLASS(TKotaObject, TGraphObject)
IMPLEMENT_CLASS(TKota0Object, TKotaObject)

namespace {
constexpr Byte okKota = 81, okKota0 = 80;
constexpr TColor ZeroMarkColor = 0x0000FF;

String Hundredths(Integer V) { return FloatToStrF(V / 100.0, ffFixed, 15, 2); }

// Sets a transparent text background for the life of the object.
struct TTransparentText {
    HDC Dc;
    int Old;
    explicit TTransparentText(HDC D) : Dc(D), Old(SetBkMode(D, TRANSPARENT)) {}
    ~TTransparentText() { SetBkMode(Dc, Old); }
};
}  // namespace

bool TextLegibleAt(HDC Dc, double Scale) {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    const Integer Min = C ? C->MinScreenTextHeigh : 0;
    if (Min <= 0 || Scale == 0) return true;
    HDC M = DrawState().PaintDC ? DrawState().PaintDC : Dc;
    return TextHeight(M, QStringLiteral("W")) / std::fabs(Scale) >= Min;
}

// ---- TKotaObject ----

TKotaObject::TKotaObject(Integer AX, Integer AY) : TGraphObject(AX, AY) { ObjClass = okKota; }

String TKotaObject::SignText() const { return Level != EmptyInt && Level < 0 ? QStringLiteral("-") : QStringLiteral("+"); }

String TKotaObject::ValueText() const {
    if (Level == EmptyInt) return String();
    return StrFixed(std::abs(double(Level)) / 100, 8, 2).trimmed();
}

void TKotaObject::UpdateLevel() {
    TVectPicture* P = GetPicture();
    Level = P && P->ZeroPosY != EmptyInt ? P->ZeroPosY - Y : EmptyInt;
}

void TKotaObject::LoadOwn(TObjectStream& S) {
    RequireBytes(S, 24);
    RefIndex = S.ReadInteger();
    Level = S.ReadInteger();
    ShelfLeft = ReadCoord(S);
    TextWidth = ReadCoord(S);
    MarkHeight = ReadCoord(S);
    BelowPoint = ReadCoord(S);
    // The record's host stands until the mark is moved: an undone deletion must not trade it for
    // the one found by place.
    SettledX = X;
    SettledY = Y;
}

void TKotaObject::StoreOwn(TObjectStream& S) {
    RefIndex = Host ? Host->Number : -1;
    // The level as the drawing's zero position gives it now: a mark of another layer than the zero
    // mark's is measured again only when touched, and a write must not depend on what touched it last.
    if (GetPicture()) UpdateLevel();
    S.WriteInteger(RefIndex);
    S.WriteInteger(Level);
    S.WriteInteger(ShelfLeft);
    S.WriteInteger(TextWidth);
    S.WriteInteger(MarkHeight);
    S.WriteInteger(BelowPoint);
}

void TKotaObject::Load(TObjectStream& S) {
    TGraphObject::Load(S);
    LoadOwn(S);
}
void TKotaObject::LoadEx(TObjectStream& S) {
    TGraphObject::LoadEx(S);
    LoadOwn(S);
}
void TKotaObject::Load16(TObjectStream& S) {
    TGraphObject::Load16(S);
    LoadOwn(S);
}
void TKotaObject::Store(TObjectStream& S) {
    TGraphObject::Store(S);
    StoreOwn(S);
}
void TKotaObject::StoreEx(TObjectStream& S) {
    TGraphObject::StoreEx(S);
    StoreOwn(S);
}

TRect TKotaObject::Box() const { return TRect(X - ShelfLeft, Y - MarkHeight, X + TextWidth, Y + BelowPoint); }

Integer TKotaObject::Measure(HDC Dc) {
    HDC M = DrawState().PaintDC ? DrawState().PaintDC : Dc;
    const Integer H = M ? TextHeight(M, QStringLiteral("9")) : ShelfLeft;
    if (M) TextWidth = ::TextWidth(M, ValueText() + QStringLiteral("w"));
    ShelfLeft = H;
    MarkHeight = 2 * H;
    BelowPoint = 0;
    return H;
}

void TKotaObject::Paint(HDC Dc, double Scale) {
    const Integer H = Measure(Dc);
    TPoint P[3] = {{X, Y - 2 * H}, {X, Y}, {X - H, Y - H}};
    Polyline(Dc, P, 3);
    DrawSegment(Dc, X - H, Y - H, X + TextWidth, Y - H);
    if (PaintMode == pmMoving || !TextLegibleAt(Dc, Scale)) return;
    TTransparentText T(Dc);
    const Integer E = RoundCoord(H / 5.0);
    TextOutStr(Dc, X - H + 1 + E, Y - 2 * H, SignText());
    TextOutStr(Dc, X + 1 + E, Y - 2 * H, ValueText());
}

void TKotaObject::ExportToCanvas(IExportCanvas& Canvas) {
    const Integer H = Measure(nullptr);
    const Integer E = RoundCoord(H / 5.0);
    Canvas.LineFromTo(X, Y - 2 * H, X, Y);
    Canvas.LineFromTo(X, Y, X - H, Y - H);
    Canvas.LineFromTo(X - H, Y - H, X + TextWidth, Y - H);
    HDC M = DrawState().PaintDC;
    auto Size = [&](const String& S) {
        return TSize{M ? ::TextWidth(M, S) : 0, M ? TextHeight(M, S) : H};
    };
    const String Sign = SignText(), Value = ValueText();
    const TSize SS = Size(Sign), VS = Size(Value);
    Canvas.TextBox(1, 3, X - H + 1 + E, Y - 2 * H, SS.cx, SS.cy, 0, Sign);
    Canvas.TextBox(1, 3, X + 1 + E, Y - 2 * H, VS.cx, VS.cy, 0, Value);
}

void TKotaObject::GetHint(String& S) {
    S = EditorServices().KindCaption(ObjClass);
    const Integer UX = Layer ? Layer->UserX(X) : X;
    const Integer UY = Layer ? Layer->UserY(Y) : -Y;
    S += QStringLiteral("  X=") + Hundredths(UX) + QStringLiteral("  Y=") + Hundredths(UY);
}

void TKotaObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TKotaObject(X, Y);
    if (auto* K = dynamic_cast<TKotaObject*>(Dest)) K->Level = Level;
    TGraphObject::Clone(Layers, RefLayer, Dest);
}

void TKotaObject::MarkSelected() {
    TGraphObject::MarkSelected();
    UpdateLevel();
}

void TKotaObject::EndMove() { EndMoveMark(); }

void TKotaObject::EndMoveMark() {
    TUpdateRegion Before;
    AddToRegion(&Before);
    TGraphObject::EndMove();
    TVectPicture* P = GetPicture();
    // A mark still attached has moved with its host (the move of a mark alone lets go of it) or not at
    // all: it keeps it. A replayed step gives back the hosts itself.
    if (P && !Host && Unsettled() && !P->Replaying()) {
        if (TGraphObject* H = P->GetConnectedToObject(this, X, Y)) {
            SetAttachedTo(H);
            Integer PX = X, PY = Y;
            if (H->GetAttachPoint(this, PX, PY)) {
                X = PX;
                Y = PY;
            }
        }
    }
    if (P) {
        SettledX = X;
        SettledY = Y;
    }
    UpdateLevel();
    TUpdateRegion After;
    AddToRegion(&After);
    Before.Invalidate(GetPicture(), true);
    After.Invalidate(GetPicture(), true);
}

Integer TKotaObject::DistanceTo(Integer PX, Integer PY) {
    const TRect B = Box();
    const Integer Pen = Layer ? Layer->PenWidth : 0;
    return DistanceToRect(PX, PY, B.Left, B.Top, B.Right, B.Bottom) - RoundCoord(Pen / 2.0);
}

bool TKotaObject::InsideRect(Integer L, Integer T, Integer R, Integer B) {
    const TRect Bx = Box();
    return L < Bx.Left && Bx.Right < R && T < Bx.Top && Bx.Bottom < B;
}

bool TKotaObject::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    const TRect Bx = Box();
    return BoxOverlapsRect(Bx.Left, Bx.Top, Bx.Right, Bx.Bottom, L, T, R, B);
}

void TKotaObject::AddToRegion(TUpdateRegion* Region) {
    if (Region) {
        const TRect B = Box();
        Region->AddRect(B.Left, B.Top, B.Right, B.Bottom);
    }
    TGraphObject::AddToRegion(Region);
}

// ---- TKota0Object ----

TKota0Object::TKota0Object(Integer AX, Integer AY) : TKotaObject(AX, AY) { ObjClass = okKota0; }

void TKota0Object::EndMove() {
    TVectPicture* P = GetPicture();
    // Unmoved (put back by an undone deletion, say) it leaves the drawing's zero position as it is; so
    // does a replayed step, which gives back the zero position it was recorded with (the one before the
    // step need not be the mark's place: a record may store it elsewhere).
    if (P && Unsettled() && !P->Replaying() && P->SetZeroPos(X, Y)) {
        // Only the other marks measure from the zero position: other objects of the layer have no
        // business ending a move they never started (they would re-attach or be deleted).
        std::vector<TKotaObject*> Marks;
        for (Integer I = 0; I < Layer->Objects->Count(); ++I) {
            TGraphObject* O = Layer->Objects->Obj(I);
            if (O != this && !dynamic_cast<TKota0Object*>(O))
                if (auto* K = dynamic_cast<TKotaObject*>(O)) Marks.push_back(K);
        }
        for (TKotaObject* K : Marks) K->EndMove();
        TFlagScope Lift(DrawState().PaintingSuppressed, false);
        P->RepaintAllWindows();
    }
    EndMoveMark();
}

void TKota0Object::Paint(HDC Dc, double Scale) {
    if (PaintMode != pmNormal) {
        TKotaObject::Paint(Dc, Scale);
        return;
    }
    TColor C;
    switch (DrawState().DrawColorMode) {
    case 2:
    case 4: C = 0; break;
    default: C = DrawModeColor(ZeroMarkColor, false); break;
    }
    const COLORREF Old = SetTextColor(Dc, C);
    struct TRestore {
        HDC Dc;
        COLORREF C;
        ~TRestore() { SetTextColor(Dc, C); }
    } Restore{Dc, Old};
    TKotaObject::Paint(Dc, Scale);
}

void TKota0Object::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TKota0Object(X, Y);
    TKotaObject::Clone(Layers, RefLayer, Dest);
}

bool TKota0Object::CanAddToLayer(TLayer* L) {
    if (!L) return true;
    for (Integer I = 0; I < L->Objects->Count(); ++I)
        if (L->Objects->Obj(I) != this && dynamic_cast<TKota0Object*>(L->Objects->Obj(I))) return false;
    return true;
}

bool SetZeroPosRemeasured(TVectPicture* P, Integer X, Integer Y) {
    if (!P || !P->SetZeroPos(X, Y)) return false;
    std::vector<TLayer*> All = P->Layers;
    if (P->GroupLayer) All.push_back(P->GroupLayer);
    for (TLayer* L : All)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (auto* K = dynamic_cast<TKotaObject*>(L->Objects->Obj(I))) K->UpdateLevel();
    TFlagScope Lift(DrawState().PaintingSuppressed, false);
    P->RepaintAllWindows();
    return true;
}

void RegisterKotaObjects() {
    RegisterMiscObjectStrings();
    RegisterStreamClass<TKotaObject>();
    RegisterStreamClass<TKota0Object>();
}
