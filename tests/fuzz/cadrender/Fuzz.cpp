// DXF drawings rendered: read, their extents taken, drawn into a small metafile, which must hold only the
// records the picture's coloured replay knows; then the drawing as a DWG/DXF picture holds it, painted
// through that replay in a colour mode and mirrored.
#include "FuzzSupport.h"
#include "PicturePaint.h"

#include "cad/CadRender.h"
#include "cad/DxfDocument.h"
#include "cad/picture/VipImage.h"
#include "drawing/DrawingObjects.h"
#include "objects/ObjStream.h"
#include "platform/graphics/Graphics.h"

#include <QDir>

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeGraphics();
    InitializeDrawingObjects();
    InitializeCadPictures();
    return 0;
}

namespace {
// The picture's record of a DXF drawing of these extents, 64 x 48 units over a world of 3200 x 2400.
void PaintAsPicture(const QByteArray& Dxf, const TCadBox& Box) {
    struct TKeepFolder {
        QString Folder = QDir::currentPath();
        ~TKeepFolder() { QDir::setCurrent(Folder); }
    } Keep;
    TObjectStream S;
    S.WriteByte(1);
    for (double V : {Box.MinX, Box.MinY, Box.MaxX, Box.MaxY}) S.WriteDouble(V);
    for (Integer V : {64, 48, 3200, 2400}) S.WriteInteger(V);
    S.WriteByte(9);
    S.WriteInteger(7);
    S.WriteInteger(Integer(Dxf.size()));
    if (!Dxf.isEmpty()) S.Write(Dxf.constData(), Integer(Dxf.size()));
    S.WriteString(String());
    S.WriteDouble(0);
    for (int Lists = 0; Lists < 3; ++Lists) S.WriteInteger(0);
    S.SetPosition(0);
    TVIPImage Image;
    Image.Load(S);
    PaintPictureBothWays(Image, 64, 48);
    Image.CloseDrawing();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::unique_ptr<TDxfDocument> D;
    try {
        D = TDxfDocument::Read(FuzzBytes(Data, Size));
    } catch (const Exception&) {
        return 0;
    }
    // An external reference is the drawing itself, which must not loop.
    const TDxfDocument* Self = D.get();
    TCadWalkOptions Options;
    Options.Xref = [Self](const QString&) { return Self; };
    const TCadBox Box = CadExtents(*D, Options);
    if (Box.Empty) return 0;
    HENHMETAFILE M = RenderCadToMetafile(*D, Box, 64, 48, 3200, 2400, 0.5, Options.Xref);
    FUZZ_CHECK(M != nullptr);
    const QByteArray Bits = EnhMetaFileBits(M);
    DeleteEnhMetaFile(M);
    for (qsizetype At = 0; At + 8 <= Bits.size();) {
        uint32_t Type, Length;
        std::memcpy(&Type, Bits.constData() + At, 4);
        std::memcpy(&Length, Bits.constData() + At + 4, 4);
        switch (Type) {
        case EMR_HEADER: case EMR_EOF: case EMR_SETMAPMODE: case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX: case EMR_SETPOLYFILLMODE: case EMR_CREATEPEN:
        case EMR_CREATEBRUSHINDIRECT: case EMR_SELECTOBJECT: case EMR_DELETEOBJECT: case EMR_MOVETOEX:
        case EMR_LINETO: case EMR_POLYGON16: case EMR_SETPIXELV: case EMR_EXTSELECTCLIPRGN:
            break;
        default:
            FUZZ_CHECK(!"a record the coloured replay does not know");
        }
        FUZZ_CHECK(Length >= 8);
        At += Length;
    }
    PaintAsPicture(FuzzBytes(Data, Size), Box);
    return 0;
}
