/*
 * Gives the drawing tests small graph objects, a window that paints into an image and a ready
 * picture. Load and Store of a class mirror each other: the parent's part of the record comes
 * first, then the class's own fields in the same order, so a change to one needs the same change
 * to the other. Loads call RequireBytes for the bytes they are about to read, and for lists do so
 * before sizing the vector.
 */
#include "DrawTestSupport.h"

#include "drawing/DrawAttrs.h"
#include "objects/StreamRegistry.h"
#include "platform/core/MemoryStream.h"

IMPLEMENT_CLASS(TTestShape, TGraphObject)
IMPLEMENT_CLASS(TTestPoly, TGraphObject)
IMPLEMENT_CLASS(TTestGroup, TGraphObject)
IMPLEMENT_CLASS(TTestLabel, TTestShape)

void TTestLabel::Load(TObjectStream& S) {
    TTestShape::Load(S);
    RequireBytes(S, 1);
    Dir = S.ReadByte();
}

void TTestLabel::Store(TObjectStream& S) {
    TTestShape::Store(S);
    S.WriteByte(Dir);
}

void TTestGroup::Load(TObjectStream& S) {
    TGraphObject::Load(S);
    RequireBytes(S, 4);
    const Integer N = S.ReadInteger();
    // Multiplied in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and ask for
    // no bytes at all.
    RequireBytes(S, int64_t(N) * 4);
    Members.resize(size_t(std::max(N, 0)));
    for (Integer& M : Members) M = S.ReadInteger();
}

std::vector<TGraphObject*> TTestGroup::MemberList() const {
    std::vector<TGraphObject*> L;
    // Dependents can also hold objects that are not members, so OwnerGroup decides.
    for (Integer I = 0; I < Dependents->Count(); ++I)
        if (DependentAt(I)->OwnerGroup == this) L.push_back(DependentAt(I));
    return L;
}

void TTestGroup::Store(TObjectStream& S) {
    TGraphObject::Store(S);
    // Written from the live Dependents; Members holds just the numbers read by Load and is not
    // consulted here.
    const std::vector<TGraphObject*> L = MemberList();
    S.WriteInteger(Integer(L.size()));
    for (TGraphObject* M : L) S.WriteInteger(M->Number);
}

void TTestGroup::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    auto* G = new TTestGroup();
    Dest = G;
    // The base gets null layers; the group itself is added to RefLayer at the end, after its
    // members are cloned.
    TGraphObject::Clone(nullptr, nullptr, Dest);
    for (TGraphObject* M : MemberList()) {
        TGraphObject* C = nullptr;
        M->Clone(Layers, RefLayer, C);
        if (C) C->SetOwnerGroup(G);
    }
    if (RefLayer) RefLayer->AddObject(G);
}

void TTestShape::Load(TObjectStream& S) {
    TGraphObject::Load(S);
    RequireBytes(S, 8);
    W = S.ReadInteger();
    H = S.ReadInteger();
}

void TTestShape::Store(TObjectStream& S) {
    TGraphObject::Store(S);
    S.WriteInteger(W);
    S.WriteInteger(H);
}

void TTestShape::Paint(HDC Dc, double) {
    ++Painted;
    // Counted before the throw, so a failed paint still shows in Painted.
    if (ThrowOnPaint) throw Exception(QStringLiteral("paint failed"));
    Rectangle(Dc, X, Y, X + W, Y + H);
}

void TTestShape::AddToRegion(TUpdateRegion* Region) {
    if (Region) Region->AddRect(X, Y, X + W, Y + H);
    TGraphObject::AddToRegion(Region);
}

bool TTestShape::TouchesRect(Integer L, Integer T, Integer R, Integer B) {
    // Edges that just meet count as touching: a box with X 10 and W 10 touches a rectangle whose L
    // is 20, but not one at 21.
    return !(X + W < L || X > R || Y + H < T || Y > B);
}

void TTestShape::MoveHandle(Integer, Integer, Integer, Integer DX, Integer DY, double) {
    W += DX;
    H += DY;
}

void TTestShape::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    // A Dest supplied by the caller is kept and passed on to the base; a new shape is made only
    // for null.
    if (!Dest) Dest = new TTestShape(X, Y, W, H);
    TGraphObject::Clone(Layers, RefLayer, Dest);
}

void TTestPoly::Load(TObjectStream& S) {
    TGraphObject::Load(S);
    RequireBytes(S, 4);
    Integer N = S.ReadInteger();
    RequireBytes(S, int64_t(N) * 8);
    Points.resize(size_t(N));
    for (TPoint& P : Points) {
        P.X = S.ReadInteger();
        P.Y = S.ReadInteger();
    }
}

void TTestPoly::Store(TObjectStream& S) {
    TGraphObject::Store(S);
    S.WriteInteger(Integer(Points.size()));
    for (const TPoint& P : Points) {
        S.WriteInteger(P.X);
        S.WriteInteger(P.Y);
    }
}

void TTestPoly::AddToRegion(TUpdateRegion* Region) {
    if (Region)
        for (const TPoint& P : Points) Region->AddPoint(X + P.X, Y + P.Y);
    TGraphObject::AddToRegion(Region);
}

TTestWindow::TTestWindow() : Image(200, 200, QImage::Format_RGB32) {
    Image.fill(Qt::white);
    FTarget = std::make_unique<TImageTarget>(&Image);
    Dc = CreateTargetDC(FTarget.get());
}

TTestWindow::~TTestWindow() {
    // Dc draws through FTarget into Image, so it is deleted here, before the members are
    // destroyed.
    ReleaseDrawObjects(Dc);
    DeleteDC(Dc);
}

void TTestWindow::PaintObject(TGraphObject* Obj) {
    ++Paints;
    TDrawState& St = DrawState();
    St.WindowBackColor = BackColor();
    St.LastPaintMode = -1;
    // Dc is reused between paints, so its raster operation is put back afterwards for the next
    // one.
    int Rop = GetROP2(Dc);
    ::PaintObject(Obj, Dc, 1);
    ReleaseDrawObjects(Dc);
    SetROP2(Dc, Rop);
}

TPictureFixture::TPictureFixture() : Picture(new TVectPicture()) {
    Picture->EnableUndo(true, true);
    // Taken before NewLayer adds "A", while the front layer is the picture's initial one.
    Base = Picture->Layers.front();
    A = Picture->NewLayer(QStringLiteral("A"));
}

TPictureFixture::~TPictureFixture() { delete Picture; }

QByteArray TPictureFixture::Bytes() {
    TObjectStream S;
    Picture->StoreLayers(S);
    return StreamBytes(S);
}

TTestShape* TPictureFixture::AddShape(TLayer* L, Integer X, Integer Y, Integer W, Integer H) {
    auto* S = new TTestShape(X, Y, W, H);
    L->AddObject(S);
    return S;
}

void RegisterDrawingTestClasses() {
    RegisterStreamClass<TTestShape>();
    RegisterStreamClass<TTestPoly>();
    RegisterStreamClass<TTestGroup>();
    RegisterStreamClass<TTestLabel>();
}

