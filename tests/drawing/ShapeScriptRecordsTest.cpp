// The rectangle, label, text, ellipse and arc classes together: the records an independent script writes
// from the record layouts (every_class/records_shapes.py, its output in data/records_shapes.txt) read as
// the classes they name and write back to the same bytes, and a drawing holding every class stores and
// reads back unchanged.
#include "ShapeTestSupport.h"

#include "drawing/EllipseObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/TextObjects.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

// One line of the data file: the layout to read it in, the class name and the framed record
// decoded from hex.
struct TScriptRecord {
    TLayout Layout;
    QString Name;
    QByteArray Bytes;
};

// Each record is a line of three fields parted by single spaces: layout word, class name, hex
// bytes. Lines with another number of fields are skipped. If the resource can't be opened the
// check fails without stopping and the list comes back empty, which the caller's size check then
// catches.
std::vector<TScriptRecord> ShapeRecords() {
    QFile F(QStringLiteral(":/tests/data/records_shapes.txt"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    std::vector<TScriptRecord> R;
    for (const QByteArray& Line : F.readAll().split('\n')) {
        const QList<QByteArray> Parts = Line.trimmed().split(' ');
        if (Parts.size() != 3) continue;
        // "current" and "ex" name their layouts, and any other word is read as Legacy.
        const TLayout L = Parts[0] == "current" ? TLayout::Current : Parts[0] == "ex" ? TLayout::Results : TLayout::Legacy;
        R.push_back({L, QString::fromLatin1(Parts[1]), QByteArray::fromHex(Parts[2])});
    }
    return R;
}

// Returns null for a name not in the table. As the caller has already made sure that an object was
// read, such a name fails the class comparison.
TClass ShapeClassOf(const QString& Name) {
    static const std::map<QString, TClass> Classes = {
        {QStringLiteral("rectangle"), TRectangleObject::StaticClass()},
        {QStringLiteral("ellipse"), TEllipseObject::StaticClass()},
        {QStringLiteral("arc"), TArcObject::StaticClass()},
        {QStringLiteral("arc2"), TArc2Object::StaticClass()},
        {QStringLiteral("label"), TLabelObject::StaticClass()},
        {QStringLiteral("text_label"), TTextLabelObject::StaticClass()},
        {QStringLiteral("text"), TTextObject::StaticClass()},
    };
    auto It = Classes.find(Name);
    return It == Classes.end() ? nullptr : It->second;
}

TEST(ShapeScriptRecords, ReadAsTheirClassesAndWriteBackTheSameBytes) {
    const std::vector<TScriptRecord> Records = ShapeRecords();
    // Guards against lines dropped by the field count, which would otherwise narrow the test
    // without a sign.
    ASSERT_EQ(Records.size(), 42u);
    for (const TScriptRecord& R : Records) {
        SCOPED_TRACE(R.Name.toStdString() + " " + R.Bytes.toHex().toStdString());
        std::unique_ptr<TGraphObject> O = ReadFramed(R.Bytes, R.Layout);
        ASSERT_NE(O, nullptr);
        EXPECT_EQ(O->ClassType(), ShapeClassOf(R.Name));
        // Legacy records are checked for their class only; the other two layouts must also write
        // back the same bytes.
        if (R.Layout != TLayout::Legacy) {
            EXPECT_EQ(WriteFramed(O.get(), R.Layout).toHex(), R.Bytes.toHex());
        }
    }
}

// A drawing with one object of every class here on a user layer (a label attached to the rectangle),
// stored, read back and stored again; its results layout reads back with the same classes.
TEST(ShapeEveryClassDrawing, StoresAndReadsBackUnchanged) {
    TPictureFixture F;
    std::vector<TGraphObject*> Objects;
    auto Add = [&](TGraphObject* O) {
        F.A->AddObject(O);
        Objects.push_back(O);
        return O;
    };
    auto* Rect = Add(new TRectangleObject(10, 10, 90, 50));
    auto* Filled = Add(new TRectangleObject(100, 10, 180, 50));
    Filled->SetFilled(true);
    Add(new TEllipseObject(10, 60, 90, 100));
    Add(new TArcObject(150, 100, 110, 140));
    auto* Half = static_cast<TArc2Object*>(Add(new TArc2Object(10, 120, 90, 150)));
    Half->SetVertical(true);
    Half->SetFilled(true);
    auto* Label = static_cast<TLabelObject*>(Add(new TLabelObject(90, 30, 130, 70)));
    Rect->AttachDependent(Label);
    auto* TextLabel = static_cast<TTextLabelObject*>(Add(new TTextLabelObject(40, 170, 80, 150)));
    TextLabel->SetTextValue(QStringLiteral("Grzejnik łazienkowy"));
    TextLabel->IdStr = QStringLiteral("G1");
    auto* Text = static_cast<TTextObject*>(Add(new TTextObject(120, 160)));
    Text->SetTextValue(QStringLiteral("Zażółć|gęślą jaźń"));
    Text->SetFramed(true);
    Text->SetAlign(2);
    // Has to come before Store, since the box is part of the text's record.
    PaintedImage(Text);  // measures its box

    TObjectStream S1;
    F.Picture->Store(S1);
    const QByteArray First = StreamBytes(S1);
    TObjectStream In;
    FillStream(In, First);
    std::unique_ptr<TVectPicture> Back(TVectPicture::Load(In));
    // Runs before the Host checks and the second Store. The results copy further down is loaded
    // without it, and only its classes are compared.
    Back->ResolveAfterLoad();
    TLayer* A = Back->FindLayer(QStringLiteral("A"));
    ASSERT_NE(A, nullptr);
    ASSERT_EQ(A->Objects->Count(), Integer(Objects.size()));
    for (Integer I = 0; I < A->Objects->Count(); ++I) {
        EXPECT_EQ(A->Objects->Obj(I)->ClassType(), Objects[size_t(I)]->ClassType());
        // ObjClass tells more than the class: a TTextObject can be okText, okTextFramed or
        // okTextFramedFilled, so this also notices a lost frame or fill.
        EXPECT_EQ(A->Objects->Obj(I)->ObjClass, Objects[size_t(I)]->ObjClass);
    }
    // Objects were added in the order rectangle 0, filled rectangle 1, ellipse 2, arc 3, half arc
    // 4, label 5, so the label's host has to be the object at 0.
    auto* LabelBack = static_cast<TLabelObject*>(A->Objects->Obj(5));
    ASSERT_NE(LabelBack->Host, nullptr);
    EXPECT_EQ(LabelBack->Host, A->Objects->Obj(0));
    TObjectStream S2;
    Back->Store(S2);
    // Equal bytes cover every stored value that the checks above don't look at, such as positions,
    // texts and alignment. Hex makes a mismatch readable.
    EXPECT_EQ(StreamBytes(S2).toHex(), First.toHex());

    // ObjClass is not compared in the results layout, because a framed text comes back from it as
    // a plain okText.
    TObjectStream Ex;
    F.Picture->StoreEx(Ex);
    TObjectStream ExIn;
    FillStream(ExIn, StreamBytes(Ex));
    std::unique_ptr<TVectPicture> Res(TVectPicture::Load(ExIn));
    TLayer* RA = Res->FindLayer(QStringLiteral("A"));
    ASSERT_EQ(RA->Objects->Count(), Integer(Objects.size()));
    for (Integer I = 0; I < RA->Objects->Count(); ++I)
        EXPECT_EQ(RA->Objects->Obj(I)->ClassType(), Objects[size_t(I)]->ClassType());
}

}  // namespace
