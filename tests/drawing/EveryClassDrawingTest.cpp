// A drawing holding an object of every class, written by every_class/make_drawing.py from the record
// layouts (its output is data/every_class.drw): it loads, stores back to the same bytes, and paints to
// the pixels of data/every_class.png, an image made once and checked by eye. With ARD_WRITE_REFERENCE
// set to a folder the test writes the image it painted there instead of comparing.
#include "MiscObjectsSupport.h"

#include "drawing/DimObject.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/PictureObject.h"
#include "drawing/config/DrawConfig.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <set>

namespace {

QByteArray Resource(const QString& Name) {
    QFile F(QStringLiteral(":/tests/data/") + Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

std::unique_ptr<TVectPicture> LoadDrawing(const QByteArray& Bytes) {
    TObjectStream S;
    FillStream(S, Bytes);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(S));
    P->ResolveAfterLoad();
    EXPECT_EQ(S.GetPosition(), Bytes.size());
    return P;
}

TEST(EveryClassScript, LoadsStoresBackTheSameBytesAndPaintsTheReferenceImage) {
    const QByteArray Bytes = Resource(QStringLiteral("every_class.drw"));
    ASSERT_FALSE(Bytes.isEmpty());
    std::unique_ptr<TVectPicture> P = LoadDrawing(Bytes);

    // Every class the script wrote is there.
    std::set<Cardinal> Codes;
    for (TLayer* L : P->Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I) Codes.insert(L->Objects->Obj(I)->GetRegCode());
    for (Integer I = 0; I < P->GroupLayer->Objects->Count(); ++I) Codes.insert(P->GroupLayer->Objects->Obj(I)->GetRegCode());
    for (Cardinal C : {700u, 701u, 702u, 703u, 704u, 707u, 708u, 709u, 715u, 716u, 717u, 719u, 720u, 721u, 722u, 723u,
                       724u, 725u, 726u, 728u, 729u, 730u})
        EXPECT_TRUE(Codes.count(C)) << C;
    auto* Outer = dynamic_cast<TGroupObject*>(P->GroupLayer->Objects->Obj(1));
    ASSERT_NE(Outer, nullptr);
    EXPECT_EQ(Outer->Members().size(), 2u);
    EXPECT_EQ(P->ZeroPosY, 240);
    EXPECT_EQ(P->FindLayer(QStringLiteral("Kształty"))->Objects->Count(), 7);

    TObjectStream Out;
    P->Store(Out);
    EXPECT_EQ(StreamBytes(Out).toHex().toStdString(), Bytes.toHex().toStdString());

    // Painted at 1:1 from the world origin in the fixed font of the tests.
    TObjectImage Img(300, 300);
    TDrawState& St = DrawState();
    St.PaintDC = Img.Dc;
    St.WindowBackColor = 0xFFFFFF;
    St.LastPaintMode = -1;
    const TRect SavedClip = St.ClipBox;
    St.ClipBox = TRect(0, 0, 300, 300);  // the image, as a window clips its paint
    P->Paint(Img.Dc, 1);
    St.ClipBox = SavedClip;
    ReleaseDrawObjects(Img.Dc);
    St.PaintDC = nullptr;
    St.LastPaintMode = -1;
    const QString Dir = qEnvironmentVariable("ARD_WRITE_REFERENCE");
    if (!Dir.isEmpty()) {
        ASSERT_TRUE(Img.Image.save(QDir(Dir).filePath(QStringLiteral("every_class.png"))));
        return;
    }
    QImage Reference;
    ASSERT_TRUE(Reference.loadFromData(Resource(QStringLiteral("every_class.png"))));
    Reference = Reference.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Reference.size(), Img.Image.size());
    int Differ = 0;
    for (int Y = 0; Y < Reference.height(); ++Y)
        for (int X = 0; X < Reference.width(); ++X) Differ += Reference.pixel(X, Y) != Img.Image.pixel(X, Y);
    EXPECT_EQ(Differ, 0);
}

}  // namespace
