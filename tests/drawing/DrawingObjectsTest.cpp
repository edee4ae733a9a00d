// The object classes of points, lines and polylines together: the records an independent script writes
// from the record layouts (every_class/records_lines.py, its output in data/records_lines.txt) read as
// the classes they name and write back to the same bytes, and a drawing holding every class stores and
// reads back unchanged.
#include "ObjectClassSupport.h"

#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/config/DrawConfig.h"
#include "objects/StreamRegistry.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct TScriptRecord {
    TLayout Layout;
    QString Name;
    QByteArray Bytes;
};

std::vector<TScriptRecord> ScriptRecords() {
    QFile F(QStringLiteral(":/tests/data/records_lines.txt"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    std::vector<TScriptRecord> R;
    for (const QByteArray& Line : F.readAll().split('\n')) {
        const QList<QByteArray> Parts = Line.trimmed().split(' ');
        if (Parts.size() != 3) continue;
        const TLayout L = Parts[0] == "current" ? TLayout::Current : Parts[0] == "ex" ? TLayout::Results : TLayout::Legacy;
        R.push_back({L, QString::fromLatin1(Parts[1]), QByteArray::fromHex(Parts[2])});
    }
    return R;
}

TClass ClassOf(const QString& Name) {
    static const std::map<QString, TClass> Classes = {
        {QStringLiteral("connector"), TConnector::StaticClass()},
        {QStringLiteral("point"), TPointObject::StaticClass()},
        {QStringLiteral("insertion_point"), TInsertionPointObject::StaticClass()},
        {QStringLiteral("relative_insertion_point"), TRelativeInsertionPointObject::StaticClass()},
        {QStringLiteral("mirror_h_point"), TMirrorHPointObject::StaticClass()},
        {QStringLiteral("mirror_v_point"), TMirrorVPointObject::StaticClass()},
        {QStringLiteral("rotate_point"), TRotatePointObject::StaticClass()},
        {QStringLiteral("connection_point"), TConnectionPointObject::StaticClass()},
        {QStringLiteral("line"), TLineObject::StaticClass()},
        {QStringLiteral("triangle"), TTriangleObject::StaticClass()},
        {QStringLiteral("polyline"), TPolyLineObject::StaticClass()},
        {QStringLiteral("polybezier"), TPolyBezierObject::StaticClass()},
    };
    auto It = Classes.find(Name);
    return It == Classes.end() ? nullptr : It->second;
}

TEST(ScriptRecords, ReadAsTheirClassesAndWriteBackTheSameBytes) {
    const std::vector<TScriptRecord> Records = ScriptRecords();
    ASSERT_EQ(Records.size(), 48u);
    for (const TScriptRecord& R : Records) {
        SCOPED_TRACE(R.Name.toStdString() + " " + R.Bytes.toHex().toStdString());
        std::unique_ptr<TGraphObject> O = ReadFramed(R.Bytes, R.Layout);
        ASSERT_NE(O, nullptr);
        EXPECT_EQ(O->ClassType(), ClassOf(R.Name));
        if (R.Layout != TLayout::Legacy) { EXPECT_EQ(WriteFramed(O.get(), R.Layout).toHex(), R.Bytes.toHex()); }
        // The script's curve boxes are the ones the class computes.
        if (auto* C = dynamic_cast<TPolyBezierObject*>(O.get()); C && R.Layout == TLayout::Current) {
            const TRect Stored(C->MinX, C->MinY, C->MaxX, C->MaxY);
            C->RecalcBounds();
            EXPECT_EQ(TRect(C->MinX, C->MinY, C->MaxX, C->MaxY), Stored);
        }
    }
}

// A drawing with one object of every class here on a user layer (the connector on "L", joining the
// line), stored, read back and stored again.
TEST(EveryClassDrawing, StoresAndReadsBackUnchanged) {
    TPictureFixture F;
    std::vector<TGraphObject*> Objects;
    auto Add = [&](TGraphObject* O) {
        F.A->AddObject(O);
        Objects.push_back(O);
    };
    Add(new TPointObject(20, 30));
    Add(new TInsertionPointObject(40, 30));
    auto* R = new TRelativeInsertionPointObject(60, 30);
    R->RotAngleRad = 0.1;
    R->LayerId = 7;
    Add(R);
    Add(new TMirrorHPointObject(80, 30));
    Add(new TMirrorVPointObject(100, 30));
    Add(new TRotatePointObject(120, 30));
    Add(new TConnectionPointObject(140, 30));
    auto* L = new TLineObject(10, 50, 110, 50);
    Add(L);
    auto* T = new TTriangleObject(130, 50);
    T->dX = 60;
    T->dX3 = 30;
    T->dY3 = 40;
    T->SetFilled(true);
    Add(T);
    auto* P = new TPolyLineObject(10, 100);
    P->AddVertex(60, 100);
    P->AddVertex(60, 140);
    Add(P);
    auto* B = new TPolyBezierObject(100, 140);
    B->AddVertex(160, 140);
    B->AddVertex(200, 100);
    Add(B);
    auto* C = new TConnector();
    C->X = 110;
    C->Y = 50;
    F.Picture->ConnectorLayer->AddObject(C);
    C->AttachDependent(L);

    TObjectStream S1;
    F.Picture->Store(S1);
    const QByteArray First = StreamBytes(S1);
    TObjectStream In;
    FillStream(In, First);
    std::unique_ptr<TVectPicture> Back(TVectPicture::Load(In));
    Back->ResolveAfterLoad();
    TLayer* A = Back->FindLayer(QStringLiteral("A"));
    ASSERT_NE(A, nullptr);
    ASSERT_EQ(A->Objects->Count(), Integer(Objects.size()));
    for (Integer I = 0; I < A->Objects->Count(); ++I) {
        EXPECT_EQ(A->Objects->Obj(I)->ClassType(), Objects[size_t(I)]->ClassType());
        EXPECT_EQ(A->Objects->Obj(I)->ObjClass, Objects[size_t(I)]->ObjClass);
    }
    ASSERT_EQ(Back->ConnectorLayer->Objects->Count(), 1);
    EXPECT_EQ(Back->ConnectorLayer->Objects->Obj(0)->ClassType(), TConnector::StaticClass());
    // The user layers come back byte for byte.
    TObjectStream Layers1, Layers2;
    F.Picture->StoreLayers(Layers1);
    Back->StoreLayers(Layers2);
    EXPECT_EQ(StreamBytes(Layers2).toHex(), StreamBytes(Layers1).toHex());
    // The joins of a connector are the host's and not stored: read back, it joins nothing and the next
    // store drops it; from there the drawing stores the same bytes again.
    TObjectStream S2;
    Back->Store(S2);
    EXPECT_EQ(Back->ConnectorLayer->Objects->Count(), 0);
    TObjectStream In2;
    FillStream(In2, StreamBytes(S2));
    std::unique_ptr<TVectPicture> Again(TVectPicture::Load(In2));
    Again->ResolveAfterLoad();
    TObjectStream S3;
    Again->Store(S3);
    EXPECT_EQ(StreamBytes(S3).toHex(), StreamBytes(S2).toHex());

    // The results layout reads back with the same classes (polylines without their points).
    TObjectStream Ex;
    F.Picture->StoreEx(Ex);
    TObjectStream ExIn;
    FillStream(ExIn, StreamBytes(Ex));
    std::unique_ptr<TVectPicture> Res(TVectPicture::Load(ExIn));
    EXPECT_EQ(Res->FindLayer(QStringLiteral("A"))->Objects->Count(), Integer(Objects.size()));
}

// Each class painted in each paint mode and in a fixed colour mode: the pixel on its outline takes the
// mode's colour (erased: the window's background).
TEST(EveryClassPainting, PaintModesAndColourModes) {
    TPictureFixture F;
    auto* Pt = new TPointObject(50, 50);
    auto* L = new TLineObject(10, 20, 60, 20);
    auto* T = new TTriangleObject(10, 100);
    T->dX = 50;
    T->dX3 = 20;
    T->dY3 = 30;
    auto* P = new TPolyLineObject(10, 150);
    P->AddVertex(60, 150);
    P->AddVertex(60, 190);
    TPolyBezierObject* B = new TPolyBezierObject(110, 100);
    B->Points = {{0, 0}, {0, -80}, {80, -80}, {80, 0}};  // the top at (150, 40)
    B->RecalcBounds();
    struct TProbe {
        TGraphObject* O;
        TPoint At;
    };
    const TProbe Probes[] = {{Pt, {49, 50}}, {L, {30, 20}}, {T, {30, 100}}, {P, {30, 150}}, {B, {150, 40}}};
    for (const TProbe& Pr : Probes) F.A->AddObject(Pr.O);
    auto Rgb = [](TColor C) { return QRgb((C & 0xFF) << 16 | (C & 0xFF00) | (C >> 16 & 0xFF)); };
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    struct TMode {
        Byte Mode;
        QRgb Expected;
    };
    const TMode Modes[] = {{pmNormal, 0}, {pmErased, 0xFFFFFF}, {pmSelected, Rgb(C->SelectedObjectColor)},
                           {pmFound, Rgb(C->FoundObjectColor)}, {pmFoundSelected, Rgb(C->FoundSelObjectColor)}};
    for (const TProbe& Pr : Probes)
        for (const TMode& M : Modes) {
            Pr.O->PaintMode = M.Mode;
            const QImage I = PaintedImage(Pr.O);
            EXPECT_EQ(I.pixel(Pr.At.X, Pr.At.Y) & 0xFFFFFF, M.Expected)
                << Pr.O->ClassType()->ClassName().toStdString() << " mode " << int(M.Mode);
        }
    TDrawState& St = DrawState();
    St.DrawColorMode = 8;
    St.DrawFixedColor = 0xFF0000;  // blue
    for (const TProbe& Pr : Probes) {
        Pr.O->PaintMode = pmNormal;
        EXPECT_EQ(PaintedImage(Pr.O).pixel(Pr.At.X, Pr.At.Y) & 0xFFFFFF, 0x0000FFu) << Pr.O->ClassType()->ClassName().toStdString();
    }
    St.DrawColorMode = 1;
    St.DrawFixedColor = 0;
}

}  // namespace
