#pragma once
// Shared pieces of the drawing-model tests: hex fixtures, a small shape class and a polyline class
// registered under test codes, a window that records what it is asked to repaint and paints objects
// into an image, and a picture fixture.
#include "StreamBytes.h"
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/Undo.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawWindowIntf.h"
#include "objects/ObjStream.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>


constexpr Cardinal TestShapeCode = 9700;
constexpr Cardinal TestPolyCode = 9701;
constexpr Cardinal TestGroupCode = 9702;
constexpr Cardinal TestLabelCode = 9703;

// A box W x H at X, Y (kind 15). Its record adds W and H (Int32 each) to the base record. Handle 0 is
// the bottom right corner.
class TTestShape : public TGraphObject {
    DECLARE_CLASS(TTestShape, TGraphObject)
    DECLARE_REG_CODE(TestShapeCode)
public:
    TTestShape() { ObjClass = 15; }
    TTestShape(Integer AX, Integer AY, Integer AW, Integer AH) : TGraphObject(AX, AY), W(AW), H(AH) { ObjClass = 15; }
    Integer W = 0, H = 0;
    int Painted = 0;
    bool ThrowOnPaint = false;
    // Called by every EndMove (tests look at the state of a replay there).
    static inline std::function<void(TTestShape*)> OnEndMove;
    void EndMove() override {
        if (OnEndMove) OnEndMove(this);
        TGraphObject::EndMove();
    }

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override { Store(S); }
    void Paint(HDC Dc, double Scale) override;
    void AddToRegion(TUpdateRegion* Region) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void MoveHandle(Integer Index, Integer HX, Integer HY, Integer DX, Integer DY, double HandleAngle) override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MirrorX(Integer A) override { X = 2 * A - X - W; }
    void MirrorY(Integer A) override { Y = 2 * A - Y - H; }
};

// A polyline of points relative to X, Y (kind 20); its record adds the count and the points.
class TTestPoly : public TGraphObject, public IVertexEditable {
    DECLARE_CLASS(TTestPoly, TGraphObject)
    DECLARE_REG_CODE(TestPolyCode)
public:
    TTestPoly() { ObjClass = 20; }
    std::vector<TPoint> Points;
    bool Bezier = false;

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override { Store(S); }
    void AddToRegion(TUpdateRegion* Region) override;
    bool IsBezier() const override { return Bezier; }
    TPoint Vertex(Integer Index) const override { return Points.at(size_t(Index)); }
    void SetVertex(Integer Index, TPoint P) override { Points.at(size_t(Index)) = P; }
    // A curve's anchor comes and goes with its two control points, which start at the anchor.
    void InsertVertex(Integer Index, Integer AbsX, Integer AbsY) override {
        const TPoint P{AbsX - X, AbsY - Y};
        if (Bezier)
            Points.insert(Points.begin() + Index - 1, {P, P, P});
        else
            Points.insert(Points.begin() + Index, P);
    }
    void DeleteVertex(Integer Index) override {
        if (Bezier)
            Points.erase(Points.begin() + Index - 1, Points.begin() + Index + 2);
        else
            Points.erase(Points.begin() + Index);
    }
};

// A group (kind 110): its members stand in its Dependents with the group as OwnerGroup. Its record adds
// the member count and the members' numbers.
class TTestGroup : public TGraphObject, public IGroupMembers {
    DECLARE_CLASS(TTestGroup, TGraphObject)
    DECLARE_REG_CODE(TestGroupCode)
public:
    TTestGroup() { ObjClass = okGroup; }
    std::vector<Integer> Members;
    std::vector<Integer>& StoredMembers() override { return Members; }
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override { Store(S); }
    // Clones the members into their layers and the group into RefLayer.
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MoveBy(Integer DX, Integer DY) override {
        for (TGraphObject* M : MemberList()) M->MoveBy(DX, DY);
        TGraphObject::MoveBy(DX, DY);
    }
    // Members of this group, in list order.
    std::vector<TGraphObject*> MemberList() const;
};

// A label whose record adds its direction byte.
class TTestLabel : public TTestShape, public ILabelMoveTarget {
    DECLARE_CLASS(TTestLabel, TTestShape)
    DECLARE_REG_CODE(TestLabelCode)
public:
    TTestLabel() { ObjClass = 55; }
    Byte Part = 0;
    Byte Dir = 1;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override { Store(S); }
    Byte HitPart() const override { return Part; }
    void SetHitPart(Byte P) override { Part = P; }
    Byte Direction() const override { return Dir; }
    void SetDirection(Byte D) override { Dir = D; }
    void UpdateLineData() override {}
};

// A window of 200 x 200 pixels at 1 world unit a pixel, scrolled so that world (0, 0) is pixel (0, 0).
// It records invalidations and paints objects into its image with the drawing model's preparation.
class TTestWindow : public IDrawWindow {
public:
    TTestWindow();
    ~TTestWindow() override;
    QImage Image;
    HDC Dc = nullptr;
    bool Shown = true;
    struct TInvalidation {
        TRect Rect;
        bool Erase;
    };
    std::vector<TInvalidation> Invalidated;
    int Updates = 0;
    int Paints = 0;

    bool Visible() const override { return Shown; }
    TSize ClientSize() const override { return TSize{200, 200}; }
    double Scale() const override { return 1; }
    void SetScale(double) override {}
    double UnitsPerPixelX() const override { return 1; }
    double UnitsPerPixelY() const override { return 1; }
    double ScrollPixelsX() const override { return 16000; }
    double ScrollPixelsY() const override { return 16000; }
    void InvalidateRect(const TRect& R, bool Erase) override { Invalidated.push_back({R, Erase}); }
    void Update() override { ++Updates; }
    void PaintObject(TGraphObject* Obj) override;
    void DrawParamsChanged() override {}
    TColor BackColor() const override { return 0xFFFFFF; }
    HDC GetXorDC() override { return Dc; }

private:
    std::unique_ptr<TDCTarget> FTarget;
};

// A picture with undo and redo on and a user layer "A" beside the base layer "0".
struct TPictureFixture {
    TPictureFixture();
    ~TPictureFixture();
    TVectPicture* Picture;
    TLayer* Base;
    TLayer* A;
    // The layers' records and objects as a drawing stores them.
    QByteArray Bytes();
    TTestShape* AddShape(TLayer* L, Integer X, Integer Y, Integer W = 10, Integer H = 10);
};

void RegisterDrawingTestClasses();

// Equal bytes, or where the first difference lies and what stands there in each.
// Inline: the demos and benchmarks that share these helpers link no GoogleTest.
inline testing::AssertionResult SameBytes(const QByteArray& Got, const QByteArray& Expected) {
    if (Got == Expected) return testing::AssertionSuccess();
    qsizetype I = 0;
    while (I < Got.size() && I < Expected.size() && Got[I] == Expected[I]) ++I;
    return testing::AssertionFailure() << Got.size() << " bytes, expected " << Expected.size()
                                       << "; first difference at " << I << ": " << Got.mid(I, 24).toHex().toStdString()
                                       << " instead of " << Expected.mid(I, 24).toHex().toStdString();
}
