// The DWG/DXF picture: its stream record, loading files with units and references, sizes from the
// extents, painting with the clip and colour modes, layer edits carried into the stored bytes, saving,
// and the picture object holding it.
#include "TestSkips.h"
#include "StreamBytes.h"
#include "TestSupport.h"
#include "CadTestSupport.h"

#include "cad/DwgHelper.h"
#include "cad/picture/PictureDialogs.h"
#include "cad/picture/VipImage.h"
#include "platform/controls/ComCtrls.h"
#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "drawing/PictureObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/system/MessageBox.h"
#include "objects/windows/Progress.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <fcntl.h>
#include <unistd.h>
#include <cmath>
#include <climits>
#include <cstring>
#include "TestPaths.h"

namespace {
QByteArray I16(int16_t V) {
    QByteArray B(2, '\0');
    qToLittleEndian(V, B.data());
    return B;
}
QByteArray I32(int32_t V) {
    QByteArray B(4, '\0');
    qToLittleEndian(V, B.data());
    return B;
}
QByteArray F64(double V) {
    QByteArray B(8, '\0');
    std::memcpy(B.data(), &V, 8);
    return B;
}
QByteArray Str(const QByteArray& Cp1250) { return I16(int16_t(Cp1250.size())) + Cp1250; }

void WriteFile(const QString& Name, const QByteArray& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}
QByteArray ReadFile(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Layers 0, RED (colour 1), BLUE (colour 5, not plotted); a red diagonal from (0, 0) to (Size, Size) on
// RED and a blue one from (0, Size) to (Size, 0) on BLUE; units by $INSUNITS (5 cm).
QByteArray Drawing(double SizeX = 100, double SizeY = 100, const std::string& Blocks = {}, const std::string& Extra = {}) {
    auto Layer = [](const char* Handle, const char* Name, const char* Color, const std::string& More = {}) {
        return std::string("0\nLAYER\n5\n") + Handle + "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n" +
               Name + "\n70\n0\n62\n" + Color + "\n6\nCONTINUOUS\n" + More;
    };
    auto Line = [](const char* Layer, double X1, double Y1, double X2, double Y2) {
        return std::string("0\nLINE\n8\n") + Layer + "\n10\n" + std::to_string(X1) + "\n20\n" + std::to_string(Y1) +
               "\n30\n0.0\n11\n" + std::to_string(X2) + "\n21\n" + std::to_string(Y2) + "\n31\n0.0\n";
    };
    const std::string D =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n5\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLTYPE\n5\n5\n70\n1\n"
        "0\nLTYPE\n5\n16\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCONTINUOUS\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0.0\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n5\n2\n70\n3\n" +
        Layer("10", "0", "7") + Layer("20", "RED", "1") + Layer("21", "BLUE", "5", "290\n0\n") +
        "0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n" + Blocks + "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n" + Line("RED", 0, 0, SizeX, SizeY) + Line("BLUE", 0, SizeY, SizeX, 0) + Extra +
        "0\nENDSEC\n0\nEOF\n";
    return QByteArray::fromStdString(D);
}

// Answers the units dialog with Units (or cancels with 255) and counts its calls; puts the old one back.
struct TUnitsAnswer {
    explicit TUnitsAnswer(Byte Units) : Saved(PictureUnitsDialog) {
        PictureUnitsDialog = [this, Units](double DX, double DY, Byte& U) {
            ++Calls;
            AskedX = DX;
            AskedY = DY;
            if (Units == 255) return false;
            U = Units;
            return true;
        };
    }
    ~TUnitsAnswer() { PictureUnitsDialog = Saved; }
    std::function<bool(double, double, Byte&)> Saved;
    int Calls = 0;
    double AskedX = 0, AskedY = 0;
};

void Init() {
    InitializeGraphics();
    InitializeDrawingObjects();
    InitializeCadPictures();
}

// Loads Bytes written as Dir/Name with the units preset.
std::unique_ptr<TVIPImage> LoadImage(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes, Byte Units = 1) {
    Init();
    WriteFile(Dir.filePath(Name), Bytes);
    auto Image = std::make_unique<TVIPImage>();
    Image->SetUnits(Units);
    Image->LoadFromFile(Dir.filePath(Name), false);
    return Image;
}

constexpr int Pixels = 201;
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, Black = 0xFF000000;

// The image painted onto 201 x 201 pixels at (0, 0, W, H) (W and H 200, or negative to mirror from X).
QImage Paint(TVIPImage& Image, int X = 0, int W = Pixels - 1, int H = Pixels - 1) {
    QImage Out(Pixels, Pixels, QImage::Format_RGB32);
    Out.fill(0xFFFFFFFF);
    TImageTarget Target(&Out);
    HDC Dc = CreateTargetDC(&Target);
    Image.PaintTo(Dc, X, 0, W, H);
    DeleteDC(Dc);
    return Out;
}

// Whether a pixel of the colour lies within one pixel of the world point (0..100 on 0..200 pixels, y up).
bool Shows(const QImage& Image, double X, double Y, QRgb Color) {
    const int Px = int(std::lround(X * 2)), Py = int(std::lround((100 - Y) * 2));
    for (int Dy = -1; Dy <= 1; ++Dy)
        for (int Dx = -1; Dx <= 1; ++Dx)
            if (Image.valid(Px + Dx, Py + Dy) && (Image.pixel(Px + Dx, Py + Dy) | 0xFF000000) == Color) return true;
    return false;
}
int Count(const QImage& Image, QRgb Color) {
    int N = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) N += (Image.pixel(X, Y) | 0xFF000000) == Color;
    return N;
}

// A copy of a picture's layers, to edit and apply.
TVipLayers CopiedLayers(const TVipLayers& From) {
    TVipLayers Copy;
    for (const auto& L : From) {
        TStreamableObject* C = nullptr;
        L->CopyTo(C);
        Copy.emplace_back(static_cast<TCustomLayer*>(C));
    }
    return Copy;
}

std::vector<TVIPLayerRecord> LayersOf(const QByteArray& Bytes) {
    int Version = 0;
    const TVIPHandle H = VIPReadMemory(Bytes, 32000, 32000, 1, Version);
    std::vector<TVIPLayerRecord> List;
    TVIPLayerRecord R;
    for (int Rc = VIPGetFirstLayer(H, R); Rc == 0; Rc = VIPGetNextLayer(H, R)) List.push_back(R);
    VIPClose(H);
    return List;
}

// A layer record as the drawing model stores it.
QByteArray LayerRecord(const QString& Name, Integer PenColor, bool Visible) {
    TCustomLayer L;
    L.Id = -2147483645;
    L.SetName(Name);
    L.PenColor = PenColor;
    L.SetVisible(Visible);
    TObjectStream S;
    L.Store(S);
    return StreamBytes(S);
}

// The image record: units 1, extents (0, 0, 12, 8), sizes 1200 x 800 in a world of 32000 x 21333, DXF,
// version 7, a drawing of three bytes named "C:\rys\plan.dxf", the layers RED (file) and RED off
// (edited), one reference.
QByteArray Record() {
    return QByteArray(1, '\1') + F64(0) + F64(0) + F64(12) + F64(8) + I32(1200) + I32(800) + I32(32000) + I32(21333) +
           QByteArray(1, '\x09') + I32(7) + I32(3) + QByteArray("abc") + Str("C:\\rys\\plan.dxf") + F64(45000.25) +
           I32(1) + LayerRecord("RED", 1, true) + I32(1) + LayerRecord("RED", 1, false) + I32(1) + I32(2) +
           QByteArray("xy") + Str("C:\\rys\\sub.dwg") + F64(44000.5);
}
}  // namespace

TEST(VipImageRecord, ReadAndWrittenBackByteForByte) {
    Init();
    const QByteArray Rec = Record();
    TObjectStream S;
    FillStream(S, Rec);
    TVIPImage Image;
    Image.Load(S);
    EXPECT_EQ(S.GetPosition(), Rec.size());
    EXPECT_EQ(Image.Units(), 1);
    double A, B, C, D;
    Image.GetExtents(A, B, C, D);
    EXPECT_EQ(std::vector<double>({A, B, C, D}), std::vector<double>({0, 0, 12, 8}));
    EXPECT_EQ(Image.Width(), 1200);
    EXPECT_EQ(Image.Height(), 800);
    EXPECT_EQ(Image.RenderWidth(), 32000);
    EXPECT_EQ(Image.RenderHeight(), 21333);
    EXPECT_EQ(Image.Format(), 9);
    EXPECT_EQ(Image.Version(), 7);
    EXPECT_EQ(Image.Scale(), 1.0);
    EXPECT_EQ(Image.Buffer().Bytes, QByteArray("abc"));
    EXPECT_EQ(Image.FileName(), "C:\\rys\\plan.dxf");
    EXPECT_EQ(Image.Buffer().TimeDate, 45000.25);
    ASSERT_EQ(Image.FileLayers().size(), 1u);
    ASSERT_EQ(Image.EditedLayers().size(), 1u);
    EXPECT_TRUE(Image.FileLayers()[0]->Visible());
    EXPECT_FALSE(Image.EditedLayers()[0]->Visible());
    ASSERT_EQ(Image.References().size(), 1u);
    EXPECT_EQ(Image.References()[0].Name, "C:\\rys\\sub.dwg");
    EXPECT_EQ(Image.References()[0].Bytes, QByteArray("xy"));
    EXPECT_EQ(Image.Metafile(), nullptr);
    EXPECT_EQ(Image.Handle(), 0);

    TObjectStream Out;
    Image.Store(Out);
    EXPECT_EQ(StreamBytes(Out), Rec);
    // A copy carries everything.
    std::unique_ptr<IDwgImage> Copy = Image.Copy();
    TObjectStream Out2;
    Copy->Store(Out2);
    EXPECT_EQ(StreamBytes(Out2), Rec);
}

namespace {
// A layer record of the picture's lists from a layer of a table drawn at random, its other fields walked
// through their limits by its place I (pen widths past what the drawing model strokes among them).
QByteArray PictureLayerRecord(const TRandomLayer& R, size_t I, bool Edited) {
    static const Integer Ids[] = {-2147483645, -1, INT_MIN};
    static const Integer Widths[] = {1, 0, -1, 16, 17, 255, 256, 25165824, INT_MAX, INT_MIN};
    static const Integer Colours[] = {0, 1, 255, 0xFFFFFF, -1, INT_MIN, INT_MAX};
    static const Word Flags[] = {0, lfVisible | lfPrintable, 0xFFFF, lfVisible};
    TCustomLayer L;
    L.Id = Ids[I % std::size(Ids)];
    L.SetName(R.Name);
    L.PenColor = Edited ? std::abs(R.Color) : Colours[I % std::size(Colours)];
    L.PenWidth = Widths[(I + Edited) % std::size(Widths)];
    L.Flags = R.Color > 0 ? Flags[I % std::size(Flags)] : 0;
    L.EditOptions = I % 2 ? 4062 : 0xFFFF;
    L.PenStyle = Byte(I * 37);
    L.BrushStyle = Byte(255 - I);
    L.FontName = I % 3 ? QString() : R.Name;
    L.FontSize = I % 2 ? INT_MIN : INT_MAX;
    L.Order = Integer(I) - 1;
    TObjectStream S;
    L.Store(S);
    return StreamBytes(S);
}

// The image record of Record() with these layer lists.
QByteArray RecordWithLayers(const std::vector<QByteArray>& File, const std::vector<QByteArray>& Edited) {
    QByteArray Rec = QByteArray(1, '\1') + F64(0) + F64(0) + F64(12) + F64(8) + I32(1200) + I32(800) + I32(32000) +
                     I32(21333) + QByteArray(1, '\x09') + I32(7) + I32(3) + QByteArray("abc") + Str("C:\\rys\\plan.dxf") +
                     F64(45000.25);
    for (const auto* List : {&File, &Edited}) {
        Rec += I32(int32_t(List->size()));
        for (const QByteArray& L : *List) Rec += L;
    }
    return Rec + I32(0);
}

std::vector<QByteArray> StoredLayers(const TVipLayers& List) {
    std::vector<QByteArray> Records;
    for (const auto& L : List) {
        TObjectStream S;
        L->Store(S);
        Records.push_back(StreamBytes(S));
    }
    return Records;
}

std::vector<QByteArray> Sorted(std::vector<QByteArray> V) {
    std::sort(V.begin(), V.end());
    return V;
}
}  // namespace

// Layer tables drawn at random (the CAD round trips' tables: names from the whole Windows-1250 repertoire,
// blank, empty and very long ones, names equal but for case; no layer, one and many) as the picture's two
// lists, their other fields at their limits: each layer's record comes back as it was stored, the lists in
// name order, and a record written from a reading reads and writes again byte for byte.
TEST(VipImageRecord, RandomLayerListsComeBackAsStored) {
    Init();
    for (const std::vector<TRandomLayer>& Table : RandomLayerTables(20261215u, 6)) {
        SCOPED_TRACE(Table.size());
        std::vector<QByteArray> File, Edited;
        for (size_t I = 0; I < Table.size(); ++I) {
            File.push_back(PictureLayerRecord(Table[I], I, false));
            if (I % 3 != 1) Edited.push_back(PictureLayerRecord(Table[Table.size() - 1 - I], I, true));
        }
        const QByteArray Rec = RecordWithLayers(File, Edited);
        TObjectStream S;
        FillStream(S, Rec);
        TVIPImage Image;
        Image.Load(S);
        EXPECT_EQ(S.GetPosition(), Rec.size());
        // Each layer as stored, the lists in name order.
        EXPECT_EQ(Sorted(StoredLayers(Image.FileLayers())), Sorted(File));
        EXPECT_EQ(Sorted(StoredLayers(Image.EditedLayers())), Sorted(Edited));
        for (const TVipLayers* List : {&Image.FileLayers(), &Image.EditedLayers()})
            for (size_t I = 1; I < List->size(); ++I)
                EXPECT_LE(QString::localeAwareCompare((*List)[I - 1]->GetName(), (*List)[I]->GetName()), 0);
        TObjectStream Out;
        Image.Store(Out);
        const QByteArray First = StreamBytes(Out);
        EXPECT_EQ(First, RecordWithLayers(StoredLayers(Image.FileLayers()), StoredLayers(Image.EditedLayers())));
        if (Table.size() <= 1) { EXPECT_EQ(First, Rec); }
        // Read again and written: the same bytes, also from a copy.
        TObjectStream Again;
        FillStream(Again, First);
        TVIPImage Second;
        Second.Load(Again);
        TObjectStream Out2, Out3;
        Second.Store(Out2);
        EXPECT_EQ(StreamBytes(Out2), First);
        Second.Copy()->Store(Out3);
        EXPECT_EQ(StreamBytes(Out3), First);
    }
}

TEST(VipImageRecord, DamagedRecordsRaiseAndKeepTheImage) {
    Init();
    const QByteArray Rec = Record();
    // The offsets of the counts: buffer size at 58, the file layer count after the buffer's name and date.
    const int BufferAt = 1 + 32 + 16 + 1 + 4;
    const int FileLayersAt = BufferAt + 4 + 3 + 2 + 15 + 8;
    const int EditedAt = FileLayersAt + 4 + int(LayerRecord("RED", 1, true).size());
    const int RefsAt = EditedAt + 4 + int(LayerRecord("RED", 1, false).size());
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    std::vector<TCase> Cases;
    for (int Cut : {0, 1, BufferAt - 1, BufferAt + 2, BufferAt + 5, FileLayersAt, FileLayersAt + 10, EditedAt + 4,
                    RefsAt + 2, int(Rec.size()) - 1})
        Cases.push_back({"cut", Rec.left(Cut)});
    for (int At : {BufferAt, FileLayersAt, EditedAt, RefsAt}) {
        QByteArray B = Rec;
        B.replace(At, 4, I32(-1));
        Cases.push_back({"negative count", B});
    }
    {
        QByteArray B = Rec;
        B.replace(BufferAt, 4, I32(0x7FFFFFF0));
        Cases.push_back({"size past the end", B});
    }
    for (const TCase& C : Cases) {
        TObjectStream Good;
        FillStream(Good, Rec);
        TVIPImage Image;
        Image.Load(Good);
        TObjectStream S;
        FillStream(S, C.Bytes);
        EXPECT_THROW(Image.Load(S), EStreamError) << C.Name << " " << C.Bytes.size();
        TObjectStream Out;
        Image.Store(Out);
        EXPECT_EQ(StreamBytes(Out), Rec) << C.Name;
    }
}

TEST(VipImage, LoadsDxfWithFormatSizesAndLayers) {
    QTemporaryDir Dir;
    struct TCase {
        const char* Name;
        Byte Format;
    } Cases[] = {{"plan.dxf", 9}, {"PLAN2.DXF", 9}, {"plan3.Dxf", 9}, {"plan4.dwg", 10}, {"plan5.txt", 10}};
    for (const TCase& C : Cases) {
        // A DXF under any name is read by its content; the format follows the extension.
        std::unique_ptr<TVIPImage> Image = LoadImage(Dir, C.Name, Drawing(2000, 500), 2);
        EXPECT_EQ(Image->Format(), C.Format) << C.Name;
        EXPECT_EQ(Image->Handle(), 0) << C.Name;
        EXPECT_EQ(Image->Buffer().Bytes, Drawing(2000, 500)) << C.Name;
        EXPECT_EQ(QFileInfo(Image->FileName()).fileName(), C.Name);
    }
    // 20 m x 5 m drawn in metres (the drawing's numbers are 20 and 5): Scale 0.125, 16000 x 4000, a world
    // of 32000 x 8000.
    std::unique_ptr<TVIPImage> Image = LoadImage(Dir, "m.dxf", Drawing(20, 5), 2);
    EXPECT_DOUBLE_EQ(Image->Scale(), 0.125);
    EXPECT_EQ(Image->Width(), 16000);
    EXPECT_EQ(Image->Height(), 4000);
    EXPECT_EQ(Image->RenderWidth(), 32000);
    EXPECT_EQ(Image->RenderHeight(), 8000);
    EXPECT_EQ(Image->Version(), 7);
    ASSERT_NE(Image->Metafile(), nullptr);
    // Taller than wide: the height takes the world's 32000.
    Image = LoadImage(Dir, "t.dxf", Drawing(50, 200), 0);
    EXPECT_DOUBLE_EQ(Image->Scale(), 20.0 / 16000);
    EXPECT_EQ(Image->Width(), 4000);
    EXPECT_EQ(Image->Height(), 16000);
    EXPECT_EQ(Image->RenderWidth(), 8000);
    EXPECT_EQ(Image->RenderHeight(), 32000);
    // Feet are 30.4 cm.
    Image = LoadImage(Dir, "f.dxf", Drawing(100, 100), 4);
    EXPECT_DOUBLE_EQ(Image->Scale(), 3040.0 / 16000);
    // The layers, sorted by name, as the picture's layers.
    ASSERT_EQ(Image->FileLayers().size(), 3u);
    const TCustomLayer& Blue = *Image->FileLayers()[1];
    EXPECT_EQ(Image->FileLayers()[0]->GetName(), "0");
    EXPECT_EQ(Blue.GetName(), "BLUE");
    EXPECT_EQ(Image->FileLayers()[2]->GetName(), "RED");
    EXPECT_EQ(Blue.PenColor, 5);
    EXPECT_TRUE(Blue.Visible());
    EXPECT_FALSE(Blue.Printable());
    EXPECT_TRUE(Image->FileLayers()[2]->Printable());
    EXPECT_FALSE(Blue.CanRemove());
    EXPECT_EQ(Blue.Id, -2147483645);
    EXPECT_EQ(Blue.EditOptions, 4062);
    EXPECT_TRUE(Blue.FontName.isEmpty());
    EXPECT_TRUE(Image->EditedLayers().empty());
}

TEST(VipImage, EmptyDrawingKeepsFiniteSizes) {
    QTemporaryDir Dir;
    std::unique_ptr<TVIPImage> Image =
        LoadImage(Dir, "e.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", 1);
    EXPECT_EQ(Image->Scale(), 1.0);
    EXPECT_EQ(Image->Width(), 1);
    EXPECT_EQ(Image->Height(), 1);
    EXPECT_GE(Image->RenderWidth(), 1);
    EXPECT_GE(Image->RenderHeight(), 1);
    QImage Out = Paint(*Image);
    EXPECT_EQ(Count(Out, 0xFFFFFFFF), Pixels * Pixels);
}

TEST(VipImage, UnitsAskedWhenNotChosenAndACancelLeavesNothing) {
    QTemporaryDir Dir;
    {
        TUnitsAnswer Answer(0);
        std::unique_ptr<TVIPImage> Image = LoadImage(Dir, "u.dxf", Drawing(4500, 3000), 255);
        EXPECT_EQ(Answer.Calls, 1);
        EXPECT_EQ(Answer.AskedX, 4500);
        EXPECT_EQ(Answer.AskedY, 3000);
        EXPECT_EQ(Image->Units(), 0);
        EXPECT_DOUBLE_EQ(Image->Scale(), 450.0 / 16000);
        // Chosen units are not asked again; changing them computes the sizes again.
        Image->SetUnits(1);
        EXPECT_EQ(Answer.Calls, 1);
        EXPECT_DOUBLE_EQ(Image->Scale(), 4500.0 / 16000);
        EXPECT_EQ(Image->Handle(), 0);
    }
    TUnitsAnswer Cancel(255);
    Init();
    WriteFile(Dir.filePath("c.dxf"), Drawing());
    TVIPImage Image;
    EXPECT_THROW(Image.LoadFromFile(Dir.filePath("c.dxf"), false), ECancelOperation);
    EXPECT_TRUE(Image.IsEmpty());
    EXPECT_TRUE(Image.FileLayers().empty());
    EXPECT_EQ(VIPOpenDrawings(), 0);
    // The picture object takes a cancel silently and keeps no picture.
    TMessageBoxTestSink Messages;
    TPictureObject P(0, 1, 1, 0);
    EXPECT_FALSE(P.LoadFromFile(Dir.filePath("c.dxf"), false));
    EXPECT_FALSE(P.HasGraphic());
    EXPECT_TRUE(Messages.Boxes().empty());
}

TEST(VipImage, UnreadableFilesRaiseWithTheLibrarysText) {
    Init();
    QTemporaryDir Dir;
    WriteFile(Dir.filePath("damaged.dxf"), "0\nSECTION\n2\nENTITIES\nxx\n");
    WriteFile(Dir.filePath("text.dxf"), "just some text\n");
    struct TCase {
        const char* Name;
        int Error;
    } Cases[] = {{"damaged.dxf", 3}, {"text.dxf", 8}, {"missing.dxf", 1}};
    for (const TCase& C : Cases) {
        TVIPImage Image;
        Image.SetUnits(1);
        try {
            Image.LoadFromFile(Dir.filePath(C.Name), false);
            ADD_FAILURE() << C.Name;
        } catch (const EInvalidGraphic& E) {
            const QString Text = E.Message();
            EXPECT_TRUE(Text.contains(Dir.filePath(C.Name))) << Text.toStdString();
            EXPECT_TRUE(Text.contains(VIPErrorString(C.Error).left(20))) << Text.toStdString();
            EXPECT_TRUE(Text.endsWith("Rysunek nie został wczytany.")) << Text.toStdString();
        }
        EXPECT_TRUE(Image.IsEmpty()) << C.Name;
        EXPECT_EQ(VIPOpenDrawings(), 0) << C.Name;
    }
    // Stored bytes that are no drawing paint nothing and raise nothing.
    TObjectStream S;
    FillStream(S, Record());
    TVIPImage Image;
    Image.Load(S);
    EXPECT_EQ(Count(Paint(Image), 0xFFFFFFFF), Pixels * Pixels);
    EXPECT_FALSE(Image.SaveDrawingAs(Dir.filePath("out.dxf"), -1, false));
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("out.dxf")));
}

// Reading a drawing shows progress message 10425 and rendering 10426, each cleared when its step ends,
// also when reading fails.
TEST(VipImage, ReadingAndRenderingShowTheirProgressMessages) {
    Init();
    ASSERT_TRUE(ApplProgress);
    QTemporaryDir Dir;
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    std::unique_ptr<TForm, TFreeObject> Own(Form);
    auto* Message = new TEdit(Form);
    Message->SetParent(Form);
    QStringList Seen;
    Message->OnChange = [&](TObject*) { Seen << Message->Text(); };
    ApplProgress->MessageLabel = Message;
    const QString Reading = QStringLiteral("Wczytywanie rysunku DXF lub DWG.");
    const QString Rendering = QStringLiteral("Przygotowywanie rysunku DXF lub DWG.");
    // Loading renders once the sizes are known.
    auto Image = LoadImage(Dir, QStringLiteral("plan.dxf"), Drawing());
    EXPECT_EQ(Seen, QStringList({Reading, QString(), Rendering, QString()})) << Seen.join(u'|').toStdString();
    Seen.clear();
    WriteFile(Dir.filePath("damaged.dxf"), "0\nSECTION\n2\nENTITIES\nxx\n");
    TVIPImage Damaged;
    Damaged.SetUnits(1);
    EXPECT_THROW(Damaged.LoadFromFile(Dir.filePath("damaged.dxf"), false), EInvalidGraphic);
    EXPECT_EQ(Seen, QStringList({Reading, QString()}));
    ApplProgress->MessageLabel = nullptr;
}

TEST(VipImage, PaintsWithinTheClipInTheColourModes) {
    QTemporaryDir Dir;
    std::unique_ptr<TVIPImage> Image = LoadImage(Dir, "p.dxf", Drawing(), 1);
    QImage Out = Paint(*Image);
    for (double T : {5.0, 25.0, 50.0, 75.0, 95.0}) {
        EXPECT_TRUE(Shows(Out, T, T, Red)) << T;
        EXPECT_TRUE(Shows(Out, T, 100 - T, Blue)) << T;
    }
    // Width or height 0 draws nothing.
    EXPECT_EQ(Count(Paint(*Image, 0, 0, 200), 0xFFFFFFFF), Pixels * Pixels);
    EXPECT_EQ(Count(Paint(*Image, 0, 200, 0), 0xFFFFFFFF), Pixels * Pixels);
    // A negative width mirrors: the red line now rises from right to left.
    Out = Paint(*Image, 200, -200, 200);
    for (double T : {10.0, 50.0, 90.0}) {
        EXPECT_TRUE(Shows(Out, 100 - T, T, Red)) << T;
        EXPECT_TRUE(Shows(Out, 100 - T, 100 - T, Blue)) << T;
    }
    // Monochrome: every line in black.
    DrawState().DrawColorMode = 4;
    Out = Paint(*Image);
    DrawState().DrawColorMode = 1;
    EXPECT_EQ(Count(Out, Red), 0);
    EXPECT_EQ(Count(Out, Blue), 0);
    EXPECT_TRUE(Shows(Out, 50, 50, Black));
    EXPECT_TRUE(Shows(Out, 25, 75, Black));
    // A clip over the left quarter: lines elsewhere are left out, those inside still drawn.
    QImage Clipped(Pixels, Pixels, QImage::Format_RGB32);
    Clipped.fill(0xFFFFFFFF);
    TImageTarget Target(&Clipped);
    HDC Dc = CreateTargetDC(&Target);
    HRGN Rgn = CreateRectRgn(0, 0, 50, Pixels);
    SelectClipRgn(Dc, Rgn);
    DeleteObject(Rgn);
    Image->PaintTo(Dc, 0, 0, 200, 200);
    DeleteDC(Dc);
    EXPECT_TRUE(Shows(Clipped, 10, 10, Red));
    EXPECT_TRUE(Shows(Clipped, 10, 90, Blue));
    for (int Y = 0; Y < Pixels; ++Y)
        for (int X = 51; X < Pixels; ++X) ASSERT_EQ(Clipped.pixel(X, Y) | 0xFF000000, 0xFFFFFFFF) << X << "," << Y;
}

TEST(VipImage, LayerEditsGoIntoTheBytesAndThePicture) {
    QTemporaryDir Dir;
    std::unique_ptr<TVIPImage> Image = LoadImage(Dir, "l.dxf", Drawing(), 1);
    // BLUE off, RED green and not plotted.
    TVipLayers Edited = CopiedLayers(Image->FileLayers());
    Edited[1]->SetVisible(false);
    Edited[2]->PenColor = 3;
    Edited[2]->SetPrintable(false);
    Image->ApplyLayers(Edited);
    EXPECT_EQ(Image->Handle(), 0);
    const QImage Out = Paint(*Image);
    EXPECT_EQ(Count(Out, Blue), 0);
    EXPECT_EQ(Count(Out, Red), 0);
    EXPECT_TRUE(Shows(Out, 50, 50, 0xFF00FF00));
    const std::vector<TVIPLayerRecord> Stored = LayersOf(Image->Buffer().Bytes);
    ASSERT_EQ(Stored.size(), 3u);
    EXPECT_EQ(Stored[1].Name, "RED");
    EXPECT_EQ(Stored[1].Color, 3);
    EXPECT_EQ(Stored[1].Printable, 0);
    EXPECT_EQ(Stored[2].Name, "BLUE");
    EXPECT_EQ(Stored[2].Color, -5);
    // Only the edited layers' groups changed: the bytes differ from the file by the changed values.
    EXPECT_NE(Image->Buffer().Bytes, Drawing());

    // The edit dialog: OK with nothing changed leaves no edited layers; a change stays.
    PictureLayersDialog = [](TVipLayers&, const TVipLayers&, TObject*) { return true; };
    std::unique_ptr<TVIPImage> Fresh = LoadImage(Dir, "l2.dxf", Drawing(), 1);
    EXPECT_TRUE(Fresh->EditLayers(nullptr));
    EXPECT_TRUE(Fresh->EditedLayers().empty());
    EXPECT_EQ(Fresh->Buffer().Bytes, Drawing());
    PictureLayersDialog = [](TVipLayers& Work, const TVipLayers&, TObject*) {
        Work[1]->SetVisible(false);
        return true;
    };
    EXPECT_TRUE(Fresh->EditLayers(nullptr));
    ASSERT_EQ(Fresh->EditedLayers().size(), 3u);
    EXPECT_FALSE(Fresh->EditedLayers()[1]->Visible());
    EXPECT_EQ(Count(Paint(*Fresh), Blue), 0);
    // Cancel changes nothing.
    PictureLayersDialog = [](TVipLayers& Work, const TVipLayers&, TObject*) {
        Work[2]->SetVisible(false);
        return false;
    };
    EXPECT_FALSE(Fresh->EditLayers(nullptr));
    EXPECT_TRUE(Fresh->EditedLayers()[2]->Visible());
    PictureLayersDialog = nullptr;
}

TEST(VipImage, ReferencesKeptAndWrittenBesideTheDrawing) {
    QTemporaryDir Dir;
    QDir().mkpath(Dir.filePath("src"));
    QDir().mkpath(Dir.filePath("out"));
    const QByteArray Sub = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n5\n10\n60\n20\n60\n11\n80\n21\n80\n0\nENDSEC\n0\nEOF\n";
    WriteFile(Dir.filePath("src/sub.dxf"), Sub);
    auto Xref = [](const char* Name, const char* Path) {
        return std::string("0\nBLOCK\n8\n0\n2\n") + Name + "\n70\n4\n10\n0.0\n20\n0.0\n30\n0.0\n3\n" + Name + "\n1\n" + Path +
               "\n0\nENDBLK\n8\n0\n";
    };
    const std::string Blocks = Xref("SUB", "sub.dxf") + Xref("GONE", "gone.dxf");
    const std::string Inserts = "0\nINSERT\n8\n0\n2\nSUB\n10\n0.0\n20\n0.0\n30\n0.0\n";
    TMessageBoxTestSink Boxes;
    std::unique_ptr<TVIPImage> Image = LoadImage(Dir, "src/main.dxf", Drawing(100, 100, Blocks, Inserts), 1);
    // The user is told which reference leads to no file, once, and only that one.
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains("gone.dxf")) << Boxes.Last().Text.toStdString();
    EXPECT_TRUE(Boxes.Last().Text.contains("main.dxf")) << Boxes.Last().Text.toStdString();
    EXPECT_FALSE(Boxes.Last().Text.contains("sub.dxf")) << Boxes.Last().Text.toStdString();
    // The reference that exists is kept under the path the drawing gives; the missing one is not.
    ASSERT_EQ(Image->References().size(), 1u);
    EXPECT_EQ(Image->References()[0].Name, "sub.dxf");
    EXPECT_EQ(Image->References()[0].Bytes, Sub);
    EXPECT_GT(Image->References()[0].TimeDate, 0);
    EXPECT_TRUE(Shows(Paint(*Image), 70, 70, Blue));
    // Saving writes the drawing and its reference into the target's folder.
    ASSERT_TRUE(Image->SaveDrawingAs(Dir.filePath("out/copy.dxf"), -1, false));
    EXPECT_EQ(ReadFile(Dir.filePath("out/copy.dxf")), Image->Buffer().Bytes);
    EXPECT_EQ(ReadFile(Dir.filePath("out/sub.dxf")), Sub);
    // The record carries the reference; a copy made from it writes it out too.
    TObjectStream S;
    Image->Store(S);
    S.SetPosition(0);
    TVIPImage Loaded;
    Loaded.Load(S);
    ASSERT_EQ(Loaded.References().size(), 1u);
    EXPECT_EQ(Loaded.References()[0].Bytes, Sub);
    // A reference found by its bare name in the drawing's folder is no missing one; with none missing
    // nothing is said; loaded in the background it is said the same.
    const std::string Windows = Xref("SUB", "C:\\plany\\sub.dxf");
    const int Before = Boxes.Count();
    LoadImage(Dir, "src/windows.dxf", Drawing(100, 100, Windows, Inserts), 1);
    EXPECT_EQ(Boxes.Count(), Before);
    WriteFile(Dir.filePath("src/wait.dxf"), Drawing(100, 100, Blocks, Inserts));
    TVIPImage Waited;
    Waited.SetUnits(1);
    Waited.LoadFromFile(Dir.filePath("src/wait.dxf"), true);
    ASSERT_EQ(Boxes.Count(), Before + 1);
    EXPECT_TRUE(Boxes.Last().Text.contains("gone.dxf")) << Boxes.Last().Text.toStdString();
}

// A reference saved beside the drawing where a different file of its name is: kept when the user says
// No (the setting's default asks), replaced when the setting says so without asking.
TEST(VipImageReferences, AFileOfTheReferencesNameThereIsReplacedOnlyAsTheSettingSays) {
    QTemporaryDir Dir;
    QDir().mkpath(Dir.filePath("src"));
    QDir().mkpath(Dir.filePath("out"));
    const QByteArray Sub = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n5\n10\n60\n20\n60\n11\n80\n21\n80\n0\nENDSEC\n0\nEOF\n";
    const QByteArray Users = "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n5\n0\nENDSEC\n0\nEOF\n";
    WriteFile(Dir.filePath("src/sub.dxf"), Sub);
    const std::string Blocks = "0\nBLOCK\n8\n0\n2\nSUB\n70\n4\n10\n0.0\n20\n0.0\n30\n0.0\n3\nSUB\n1\nsub.dxf\n0\nENDBLK\n8\n0\n";
    std::unique_ptr<TVIPImage> Image =
        LoadImage(Dir, "src/main.dxf", Drawing(100, 100, Blocks, "0\nINSERT\n8\n0\n2\nSUB\n10\n0.0\n20\n0.0\n30\n0.0\n"), 1);
    ASSERT_EQ(Image->References().size(), 1u);
    const auto SavedMode = DxfAttachedFilesStoreMode;
    struct TCase {
        Integer Mode;
        int Answer;
        QByteArray After;
    } Cases[] = {{0, IDNO, Users}, {0, IDYES, Sub}, {1, 0, Sub}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Mode * 10 + C.Answer);
        DxfAttachedFilesStoreMode = [Mode = C.Mode] { return Mode; };
        WriteFile(Dir.filePath("out/sub.dxf"), Users);
        TMessageBoxTestSink Boxes;
        if (C.Answer) Boxes.QueueAnswer(C.Answer);
        ASSERT_TRUE(Image->SaveDrawingAs(Dir.filePath("out/main.dxf"), -1, false));
        EXPECT_EQ(Boxes.Count(), C.Answer ? 1 : 0);
        EXPECT_EQ(ReadFile(Dir.filePath("out/sub.dxf")), C.After);
    }
    DxfAttachedFilesStoreMode = SavedMode;
}

TEST(VipImage, SavedAsDxfOrAsDwgWhereTheWriterCoversIt) {
    QTemporaryDir Dir;
    std::unique_ptr<TVIPImage> Image = LoadImage(Dir, "s.dxf", Drawing(), 1);
    // Unchanged: the same bytes; with a backup of what was there.
    WriteFile(Dir.filePath("t.dxf"), "old");
    ASSERT_TRUE(Image->SaveDrawingAs(Dir.filePath("t.dxf"), -1, true));
    EXPECT_EQ(ReadFile(Dir.filePath("t.dxf")), Drawing());
    EXPECT_EQ(ReadFile(Dir.filePath("t.~dxf")), QByteArray("old"));
    EXPECT_EQ(Image->Version(), 7);
    // A DXF becomes a DWG R2000 for a .dwg target, no temporary file left.
    WriteFile(Dir.filePath("t.dwg"), "old");
    ASSERT_TRUE(Image->SaveDrawingAs(Dir.filePath("t.dwg"), -1, false));
    EXPECT_TRUE(ReadFile(Dir.filePath("t.dwg")).startsWith("AC1015"));
    EXPECT_EQ(QDir(Dir.path()).entryList({"*.TMP*"}, QDir::Files), QStringList());
    // One holding a kind the DWG writer does not cover is refused, the target kept.
    std::unique_ptr<TVIPImage> Unwritable = LoadImage(Dir, "r.dxf", Drawing(100, 100, {}, "0\nARC_DIMENSION\n8\n0\n"), 1);
    WriteFile(Dir.filePath("r.dwg"), "keep");
    EXPECT_FALSE(Unwritable->SaveDrawingAs(Dir.filePath("r.dwg"), -1, false));
    EXPECT_EQ(ReadFile(Dir.filePath("r.dwg")), QByteArray("keep"));
    EXPECT_EQ(QDir(Dir.path()).entryList({"*.TMP*"}, QDir::Files), QStringList());
    EXPECT_EQ(Unwritable->Handle(), 0);
    EXPECT_EQ(VIPOpenDrawings(), 0);
}

// A DWG the second engine read in place of the first (whose process died under it) is a partial
// reading: loading tells the user which engine read it and what it leaves out, a layer edit is refused
// with the same (by the dialog, applied directly, on a copy of the picture), and the drawing's own bytes
// are what is kept and saved. That holds for the picture also when a later opening of its bytes reads
// them whole (the fallback is not kept, so the next opening asks the first engine again).
TEST(VipImage, APartialDwgReadingIsToldAndNeverSavedOverTheDrawing) {
    const QString Folder = DwgHelperFolder();
    struct TBack {
        QString F;
        ~TBack() { SetDwgHelperFolder(F); PictureLayersDialog = nullptr; }
    } Back{Folder};
    for (const int Crashes : {-1, 1}) {
        SCOPED_TRACE(Crashes < 0 ? "every reading partial" : "only the first reading partial");
        SetDwgHelperFolder(CrashingDwgHelper(Drawing(), Crashes));
        QTemporaryDir Dir;
        // Bytes of their own: a whole reading of the same bytes would be kept.
        const QByteArray Dwg = QByteArray("AC1015") + QByteArray(300, Crashes < 0 ? 'x' : 'p');
        TMessageBoxTestSink Boxes;
        std::unique_ptr<TVIPImage> Image = LoadImage(Dir, "plan.dwg", Dwg, 1);
        ASSERT_EQ(Boxes.Count(), 1);
        const String Told = Boxes.Last().Text;
        EXPECT_TRUE(Told.contains("libdxfrw")) << Told.toStdString();
        EXPECT_TRUE(Told.contains("paper space")) << Told.toStdString();
        EXPECT_TRUE(Told.contains("plan.dwg")) << Told.toStdString();
        EXPECT_EQ(Image->Buffer().Bytes, Dwg);
        EXPECT_TRUE(Shows(Paint(*Image), 50, 50, Red));

        // The layer dialog does not run: the user is told why.
        int Dialogs = 0;
        PictureLayersDialog = [&](TVipLayers& Work, const TVipLayers&, TObject*) {
            ++Dialogs;
            Work[1]->SetVisible(false);
            return true;
        };
        EXPECT_FALSE(Image->EditLayers(nullptr));
        EXPECT_EQ(Dialogs, 0);
        ASSERT_EQ(Boxes.Count(), 2);
        EXPECT_TRUE(Boxes.Last().Text.contains("libdxfrw")) << Boxes.Last().Text.toStdString();
        // Layers applied by other ways leave the bytes as they were, on a copy too.
        TVipLayers Edited = CopiedLayers(Image->FileLayers());
        Edited[1]->SetVisible(false);
        Image->ApplyLayers(Edited);
        EXPECT_EQ(Image->Buffer().Bytes, Dwg);
        TVIPImage Copy(*Image);
        EXPECT_FALSE(Copy.EditLayers(nullptr));
        EXPECT_EQ(Dialogs, 0);
        Copy.ApplyLayers(Edited);
        EXPECT_EQ(Copy.Buffer().Bytes, Dwg);
        // Saved over the drawing's file: its own bytes; as DXF (the reading written out): refused while
        // every reading is partial.
        ASSERT_TRUE(Image->SaveDrawingAs(Dir.filePath("plan.dwg"), -1, false));
        EXPECT_EQ(ReadFile(Dir.filePath("plan.dwg")), Dwg);
        if (Crashes < 0) {
            EXPECT_FALSE(Image->SaveDrawingAs(Dir.filePath("plan.dxf"), -1, false));
            EXPECT_FALSE(QFileInfo::exists(Dir.filePath("plan.dxf")));
        }
        EXPECT_EQ(VIPOpenDrawings(), 0);
    }
}

// A drawing rewritten section by section by another program while the picture loads it: the load is
// refused with the library's text, or gives the drawing whole; a layer edit saved over the file once the
// writer is done never writes a partial drawing over it.
TEST(VipImage, ADrawingRewrittenWhileLoadedIsRefusedAndNeverSavedInPart) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath("plan.dxf");
    // Two layers of lines, then a paper-space line and the OBJECTS section after the entities.
    std::string Lines;
    for (int I = 0; I < 200; ++I)
        Lines += "0\nLINE\n8\n" + std::string(I % 2 ? "RED" : "BLUE") + "\n10\n" + std::to_string(I % 100) +
                 "\n20\n0\n11\n" + std::to_string(I % 100) + "\n21\n100\n";
    const QByteArray Full = Drawing(100, 100, {}, Lines + "0\nLINE\n8\nRED\n67\n1\n10\n0\n20\n0\n11\n1\n21\n1\n")
                                .replace("0\nENDSEC\n0\nEOF\n", "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n"
                                                                "330\n0\n100\nAcDbDictionary\n0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(Full.contains("OBJECTS"));
    std::vector<QByteArray> Sections;
    for (qsizetype Pos = 0; Pos < Full.size();) {
        const qsizetype End = Full.indexOf("ENDSEC\n", Pos);
        const qsizetype Next = End < 0 ? Full.size() : End + 7;
        Sections.push_back(Full.mid(Pos, Next - Pos));
        Pos = Next;
    }
    WriteFile(File, Full);
    Init();
    std::atomic<bool> Stop{false};
    std::atomic<int> Rewrites{0};
    std::thread Writer([&] {
        const QByteArray Native = QFile::encodeName(File);
        while (!Stop) {
            const int Fd = ::open(Native.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (Fd < 0) return;
            for (const QByteArray& S : Sections) {
                if (::write(Fd, S.constData(), size_t(S.size())) != S.size()) break;
                std::this_thread::yield();
            }
            ::close(Fd);
            ++Rewrites;
        }
    });
    int Loaded = 0, Refused = 0;
    std::vector<std::unique_ptr<TVIPImage>> Images;
    for (int I = 0; I < 40 || (Rewrites < 10 && I < 10000); ++I) {
        auto Image = std::make_unique<TVIPImage>();
        Image->SetUnits(1);
        try {
            Image->LoadFromFile(File, I % 2 == 1);
            EXPECT_EQ(Image->Buffer().Bytes, Full);
            ++Loaded;
            if (Images.size() < 3) Images.push_back(std::move(Image));
        } catch (const EInvalidGraphic& E) {
            ++Refused;
            EXPECT_TRUE(E.Message().contains("plan.dxf")) << E.Message().toStdString();
        }
    }
    Stop = true;
    Writer.join();
    std::cout << "[          ] " << Loaded << " loaded whole, " << Refused << " refused over " << Rewrites << " rewrites\n";
    ASSERT_EQ(ReadFile(File), Full);
    // What was loaded is the whole drawing: a layer switched off and saved over the file keeps every
    // section, the paper-space line and the OBJECTS section.
    for (auto& Image : Images) {
        TVipLayers Edited = CopiedLayers(Image->FileLayers());
        ASSERT_EQ(Edited.size(), 3u);
        Edited[1]->SetVisible(!Edited[1]->Visible());
        Image->ApplyLayers(Edited);
        ASSERT_TRUE(Image->SaveDrawingAs(File, -1, false));
        const QByteArray Saved = ReadFile(File);
        EXPECT_TRUE(Saved.contains("OBJECTS"));
        EXPECT_TRUE(Saved.contains("67\n1\n"));
        EXPECT_EQ(Saved.count("0\nLINE\n"), Full.count("0\nLINE\n"));
    }
    EXPECT_EQ(VIPOpenDrawings(), 0);
}

TEST(VipImage, PictureObjectLoadsStoresAndPaintsTheDrawing) {
    QTemporaryDir Dir;
    Init();
    WriteFile(Dir.filePath("o.dxf"), Drawing(20, 5));
    TPictureObject P(0, 1, 1, 0);
    P.Units = 2;
    ASSERT_TRUE(P.LoadFromFile(Dir.filePath("o.dxf"), false));
    ASSERT_NE(P.DwgImage(), nullptr);
    EXPECT_EQ(P.GetPicFormat(), 9);
    // 16000 x 4000 units at 0.125 cm a unit: 2000 x 500 cm.
    EXPECT_EQ(P.dX, 2000);
    EXPECT_EQ(P.dY, 500);
    TObjectStream S;
    P.Store(S);
    const QByteArray Bytes = StreamBytes(S);
    S.SetPosition(0);
    TPictureObject Q;
    Q.Load(S);
    ASSERT_NE(Q.DwgImage(), nullptr);
    EXPECT_EQ(Q.DwgImage()->Width(), 16000);
    TObjectStream S2;
    Q.Store(S2);
    EXPECT_EQ(StreamBytes(S2), Bytes);
    // The loaded object renders on its first paint.
    auto* Image = dynamic_cast<TVIPImage*>(Q.DwgImage());
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->Metafile(), nullptr);
    QImage Out(400, 100, QImage::Format_RGB32);
    Out.fill(0xFFFFFFFF);
    TImageTarget Target(&Out);
    HDC Dc = CreateTargetDC(&Target);
    Image->PaintTo(Dc, 0, 0, 400, 100);
    DeleteDC(Dc);
    EXPECT_NE(Image->Metafile(), nullptr);
    EXPECT_GT(Count(Out, Red), 100);
    // The host's rendering as a placeable Windows metafile.
    QByteArray Wmf;
    ASSERT_TRUE(Image->RenderToWmf(Wmf));
    EXPECT_EQ(Wmf.left(4), QByteArray("\xd7\xcd\xc6\x9a", 4));
    EXPECT_EQ(VIPOpenDrawings(), 0);
}

TEST(VipImageSamples, SampleDwgsLoadAsPictures) {
    const QString Folder = QDir(SourcePath("/../../shared/cad-samples")).absolutePath();
    const QString Alt = QStringLiteral("/work/shared/cad-samples");
    const QString Samples = QFileInfo::exists(Folder) ? Folder : Alt;
    if (!QFileInfo::exists(Samples)) SKIP_MISSING() << "no DWG samples at " << Folder.toStdString();
    if (!QFileInfo::exists(DwgHelperFolder() + "/node_modules/@mlightcad/libredwg-web/package.json"))
        SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    Init();
    QTemporaryDir Dir;
    for (const QString& Name : QDir(Samples).entryList({"*.dwg"}, QDir::Files, QDir::Name)) {
        TVIPImage Image;
        Image.SetUnits(1);
        Image.LoadFromFile(QDir(Samples).filePath(Name), false);
        EXPECT_EQ(Image.Format(), 10) << Name.toStdString();
        EXPECT_TRUE(Image.Buffer().Bytes.startsWith("AC10")) << Name.toStdString();
        EXPECT_FALSE(Image.FileLayers().empty()) << Name.toStdString();
        EXPECT_GT(Image.Width(), 1) << Name.toStdString();
        EXPECT_NE(Image.Metafile(), nullptr) << Name.toStdString();
        // Unchanged, the DWG passes through to a .dwg target byte for byte.
        ASSERT_TRUE(Image.SaveDrawingAs(Dir.filePath(Name), -1, false)) << Name.toStdString();
        EXPECT_EQ(ReadFile(Dir.filePath(Name)), ReadFile(QDir(Samples).filePath(Name))) << Name.toStdString();
    }
    EXPECT_EQ(VIPOpenDrawings(), 0);
}

// A layer edit of each sample through the picture: the bytes it keeps (DWG where the writer covers the
// drawing, else DXF) and each sample as read saved as DXF read in ezdxf's recover with no error and no fix. The
// converter's DXF leaves out objects it cannot write but not the entries and objects that refer to them
// (the R14 sample needed 271 repairs, the 2013 one an empty table entity and its dictionary removed).
TEST(VipImageSamples, SampleDwgsEditedKeepDxfThatReadsWithoutRepairs) {
    const QString Samples = CadSamplesFolder();
    if (Samples.isEmpty()) SKIP_MISSING() << "no DWG samples beside the project";
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    if (!EzdxfAvailable()) SKIP_MISSING() << "python3-ezdxf is not installed (scripts/setup installs it)";
    Init();
    QTemporaryDir Dir;
    QStringList Files;
    int KeptAsDxf = 0;
    for (const QString& Name : QDir(Samples).entryList({"*.dwg"}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(Name.toStdString());
        TVIPImage Image;
        Image.SetUnits(1);
        Image.LoadFromFile(QDir(Samples).filePath(Name), false);
        TVipLayers Edited = CopiedLayers(Image.FileLayers());
        ASSERT_FALSE(Edited.empty());
        Edited.back()->PenColor = Edited.back()->PenColor % 255 + 1;
        Image.ApplyLayers(Edited);
        const QByteArray Kept = Image.Buffer().Bytes;
        ASSERT_FALSE(Kept.isEmpty());
        if (!Kept.startsWith("AC10")) {
            ++KeptAsDxf;
            WriteFile(Dir.filePath(Name + ".kept.dxf"), Kept);
            Files << Dir.filePath(Name + ".kept.dxf");
        }
        // The drawing as read, saved as DXF: what any sample would keep if the writer refused it.
        int Version = 0;
        const TVIPHandle H = VIPReadFile(QDir(Samples).filePath(Name), 32000, 32000, 1, Version);
        ASSERT_NE(H, 0);
        EXPECT_EQ(VIPSaveFile(H, Dir.filePath(Name + ".dxf"), Version), 1);
        VIPClose(H);
        Files << Dir.filePath(Name + ".dxf");
    }
    // The writer refuses some samples: their DXF is what the picture keeps.
    EXPECT_GT(KeptAsDxf, 0);
    const std::map<QString, TEzdxfResult> Read = EzdxfCheck(Files);
    for (const QString& F : Files) {
        SCOPED_TRACE(F.toStdString());
        ASSERT_EQ(Read.count(F), 1u);
        // (The checker's own records stop at ACAD_TABLE, which ezdxf reads without its layer: not asked.)
        const TEzdxfResult& R = Read.at(F);
        EXPECT_EQ(R.Errors, 0) << JoinedLines(R.Messages);
        EXPECT_EQ(R.Fixes, 0) << JoinedLines(R.Messages);
    }
    EXPECT_EQ(VIPOpenDrawings(), 0);
}

namespace {
// A drawing of Lines red lines (a few megabytes): long enough to read that its progress shows.
QByteArray BigDrawing(int Lines) {
    std::string Extra;
    Extra.reserve(size_t(Lines) * 80);
    for (int I = 0; I < Lines; ++I) {
        const double X = I % 1000, Y = I / 1000;
        Extra += "0\nLINE\n8\nRED\n10\n" + std::to_string(X) + "\n20\n" + std::to_string(Y) + "\n30\n0.0\n11\n" +
                 std::to_string(X + 0.5) + "\n21\n" + std::to_string(Y + 0.5) + "\n31\n0.0\n";
    }
    return Drawing(1000, 1000, {}, Extra);
}

// Watches the wait notice from the interface thread while a picture loads: each turn of the interface's
// events notes the notice's progress bar and, when asked, presses its Cancel once the bar has moved.
struct TNoticeWatch {
    explicit TNoticeWatch(bool Cancel) {
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [this, Cancel] {
            ++Turns;
            for (Integer I = 0; I < Screen->FormCount(); ++I) {
                auto* F = dynamic_cast<TF_LoadDWGWait*>(Screen->Forms(I));
                if (!F || !F->Visible() || !F->Btn_Cancel->Visible()) continue;
                ++TurnsWithNotice;
                const Integer P = F->ProgressBar1->Position();
                // The reading's notice (the first one seen); the render's follows with a bar of its own.
                if (F->Tag() == 0) F->SetTag(++Notices);
                if (F->Tag() == 1) Seen.push_back(P);
                if (Cancel && !Pressed && P > 0) {
                    Pressed = true;
                    F->Btn_Cancel->Click();
                }
            }
        });
        Timer.start();
    }
    QTimer Timer;
    int Turns = 0, TurnsWithNotice = 0;
    bool Pressed = false;
    std::vector<Integer> Seen;
    Integer Notices = 0;
};
}  // namespace

// The same drawing rendered once read: the render shows its progress and its Cancel in the same notice
// while the interface's events keep running (a timer turns, the bar moves while the render's message
// shows), and it goes on while the interface thread is held inside one of those events (the render is
// not on that thread); the Cancel during the render leaves no picture and no message, as during the
// reading, and no drawing open.
TEST(VipImageBigRender, RendersWithTheInterfaceRunningAndCancelLeavesNoPicture) {
    QTemporaryDir Dir;
    Init();
    ASSERT_TRUE(ApplProgress);
    const QByteArray Bytes = BigDrawing(150000);
    WriteFile(Dir.filePath("big.dxf"), Bytes);
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    std::unique_ptr<TForm, TFreeObject> Own(Form);
    auto* Message = new TEdit(Form);
    Message->SetParent(Form);
    ApplProgress->MessageLabel = Message;
    struct TBack {
        ~TBack() { ApplProgress->MessageLabel = nullptr; }
    } Back;
    const QString Rendering = QStringLiteral("Przygotowywanie rysunku DXF lub DWG.");
    TMessageBoxTestSink Boxes;
    // The progress each notice shows, as the picture hands it to the notice.
    TDxfProgress* Shown = nullptr;
    const auto Notice = PictureProgressNotice;
    PictureProgressNotice = [&](TDxfProgress& Progress) {
        Shown = &Progress;
        std::shared_ptr<TF_LoadDWGWait> Form = Notice(Progress);
        // Forgotten when the notice goes, with the progress it shows.
        return std::shared_ptr<TF_LoadDWGWait>(Form.get(), [Form, &Shown](TF_LoadDWGWait*) mutable {
            Shown = nullptr;
            Form.reset();
        });
    };
    struct TNoticeBack {
        std::function<std::shared_ptr<TF_LoadDWGWait>(TDxfProgress&)> Was;
        ~TNoticeBack() { PictureProgressNotice = Was; }
    } NoticeBack{Notice};
    for (const bool Cancel : {false, true}) {
        SCOPED_TRACE(Cancel ? "cancelled" : "whole");
        int Turns = 0;
        std::vector<Integer> Seen;
        bool Pressed = false;
        // Held: the interface thread waited inside an event, early in the render, until the render's
        // progress moved (bounded only against a hang).
        bool Held = false, MovedWhileHeld = false;
        QTimer Timer;
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [&] {
            if (Message->Text() != Rendering) return;
            for (Integer I = 0; I < Screen->FormCount(); ++I) {
                auto* F = dynamic_cast<TF_LoadDWGWait*>(Screen->Forms(I));
                if (!F || !F->Visible() || !F->Btn_Cancel->Visible()) continue;
                ++Turns;
                if (!Held && Shown && Shown->Permille.load() < 500) {
                    Held = true;
                    const int Before = Shown->Permille.load();
                    const QDeadlineTimer Guard(std::chrono::minutes(2));
                    while (!(MovedWhileHeld = Shown->Permille.load() > Before) && !Guard.hasExpired())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                Seen.push_back(F->ProgressBar1->Position());
                // Cancelled on a later turn than the first, so that the interface is seen running
                // during the render in this case too (a fast build reaches a position on turn one).
                if (Cancel && !Pressed && Turns > 1 && Seen.back() > 0) {
                    Pressed = true;
                    F->Btn_Cancel->Click();
                }
            }
        });
        Timer.start();
        TPictureObject P(0, 1, 1, 0);
        P.Units = 1;
        EXPECT_EQ(P.LoadFromFile(Dir.filePath("big.dxf"), true), !Cancel);
        Timer.stop();
        EXPECT_TRUE(Held);
        EXPECT_TRUE(MovedWhileHeld);
        EXPECT_GT(Turns, 1);
        ASSERT_FALSE(Seen.empty());
        EXPECT_TRUE(std::is_sorted(Seen.begin(), Seen.end()));
        if (Cancel) {
            EXPECT_TRUE(Pressed);
            EXPECT_EQ(P.DwgImage(), nullptr);
            EXPECT_FALSE(P.HasGraphic());
        } else {
            EXPECT_LT(Seen.front(), Seen.back());
            ASSERT_NE(P.DwgImage(), nullptr);
            EXPECT_EQ(P.DwgImage()->Width(), 16000);
        }
        EXPECT_EQ(Boxes.Count(), 0);
        EXPECT_EQ(VIPOpenDrawings(), 0);
        for (Integer I = 0; I < Screen->FormCount(); ++I) EXPECT_EQ(dynamic_cast<TF_LoadDWGWait*>(Screen->Forms(I)), nullptr);
    }
}

// A big drawing opened the way the editor's picture tool opens it (the picture object with the wait
// notice) is read on a thread of its own: the interface keeps running meanwhile, the notice shows how
// far the reading has come, and its Cancel leaves no picture and no message, the file as it was.
TEST(VipImageBigLoad, LoadsInTheBackgroundAndCancelLeavesNoPicture) {
    QTemporaryDir Dir;
    Init();
    const QByteArray Bytes = BigDrawing(150000);
    WriteFile(Dir.filePath("big.dxf"), Bytes);
    TMessageBoxTestSink Boxes;
    {
        TNoticeWatch Watch(true);
        TPictureObject P(0, 1, 1, 0);
        P.Units = 1;
        EXPECT_FALSE(P.LoadFromFile(Dir.filePath("big.dxf"), true));
        EXPECT_TRUE(Watch.Pressed);
        EXPECT_GT(Watch.TurnsWithNotice, 0);
        EXPECT_EQ(P.DwgImage(), nullptr);
        EXPECT_FALSE(P.HasGraphic());
    }
    EXPECT_EQ(Boxes.Count(), 0);
    EXPECT_EQ(ReadFile(Dir.filePath("big.dxf")), Bytes);
    EXPECT_EQ(VIPOpenDrawings(), 0);
    for (Integer I = 0; I < Screen->FormCount(); ++I) EXPECT_EQ(dynamic_cast<TF_LoadDWGWait*>(Screen->Forms(I)), nullptr);

    // Not cancelled: the progress advanced while the interface ran, and the picture is the drawing.
    TNoticeWatch Watch(false);
    TPictureObject P(0, 1, 1, 0);
    P.Units = 1;
    ASSERT_TRUE(P.LoadFromFile(Dir.filePath("big.dxf"), true));
    ASSERT_NE(P.DwgImage(), nullptr);
    EXPECT_EQ(P.DwgImage()->Width(), 16000);
    EXPECT_GT(Watch.TurnsWithNotice, 1);
    ASSERT_FALSE(Watch.Seen.empty());
    EXPECT_TRUE(std::is_sorted(Watch.Seen.begin(), Watch.Seen.end()));
    EXPECT_LT(Watch.Seen.front(), Watch.Seen.back());
    EXPECT_EQ(Boxes.Count(), 0);
    EXPECT_EQ(VIPOpenDrawings(), 0);
}
