/*
 * Reads and writes the stream record of a DWG image without interpreting the drawing inside. Load
 * walks through the record to find its end, keeps a few header fields, then goes back and copies
 * the whole record as bytes, which Store writes out unchanged. NewDwgImage gives this record
 * holder when no factory has been set.
 */
#include "drawing/DwgImageRecord.h"

#include "drawing/DrawAttrs.h"
#include "drawing/Layer.h"
#include "objects/ObjStream.h"
#include "platform/graphics/Graphics.h"

namespace {
TDwgImageFactory GFactory = nullptr;

// A buffer record: byte count, the bytes, the file name, the time stamp. The bytes are skipped.
void SkipBuffer(TObjectStream& S, String* Name, Integer* Size) {
    RequireBytes(S, 4);
    const Integer N = S.ReadInteger();
    // A negative count would move the position backwards below, so it is refused before the skip.
    if (N < 0) throw EObjectStream(-15, {Integer(0), Integer(0)});
    RequireBytes(S, N);
    S.SetPosition(S.GetPosition() + N);
    const String F = ReadCheckedString(S);
    RequireBytes(S, 8);
    S.ReadDouble();
    if (Name) *Name = F;
    if (Size) *Size = N;
}

void SkipLayers(TObjectStream& S) {
    RequireBytes(S, 4);
    const Integer N = S.ReadInteger();
    if (N < 0) throw EObjectStream(-15, {Integer(0), Integer(0)});
    // The list carries a count but no byte length, so each layer is loaded into a temporary just
    // to advance the stream.
    for (Integer I = 0; I < N; ++I) {
        TCustomLayer L;
        L.Load(S);
    }
}
}  // namespace

void SetDwgImageFactory(TDwgImageFactory Factory) { GFactory = Factory; }
bool DwgImagesAvailable() { return GFactory != nullptr; }

std::unique_ptr<IDwgImage> NewDwgImage() {
    if (GFactory) return GFactory();
    return std::make_unique<TDwgImageRecord>();
}

void IDwgImage::LoadFromFile(const String&, bool) {
    throw EInvalidGraphic(QStringLiteral("DWG/DXF drawings cannot be read by this program"));
}

void TDwgImageRecord::GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const {
    MinX = FMinX;
    MinY = FMinY;
    MaxX = FMaxX;
    MaxY = FMaxY;
}

void TDwgImageRecord::Load(TObjectStream& S) {
    const int64_t Start = S.GetPosition();
    // 54 bytes: units 1, four extents 32, four sizes 16, format 1, version 4. One check covers all
    // the reads up to the first buffer.
    RequireBytes(S, 1 + 32 + 16 + 1 + 4);
    FUnits = S.ReadByte();
    FMinX = S.ReadDouble();
    FMinY = S.ReadDouble();
    FMaxX = S.ReadDouble();
    FMaxY = S.ReadDouble();
    FWidth = S.ReadInteger();
    FHeight = S.ReadInteger();
    S.ReadInteger();  // world width and height
    S.ReadInteger();
    FFormat = S.ReadByte();
    FVersion = S.ReadInteger();
    SkipBuffer(S, &FFileName, &FBufferSize);
    SkipLayers(S);
    SkipLayers(S);
    RequireBytes(S, 4);
    const Integer Refs = S.ReadInteger();
    if (Refs < 0) throw EObjectStream(-15, {Integer(0), Integer(0)});
    for (Integer I = 0; I < Refs; ++I) SkipBuffer(S, nullptr, nullptr);
    // The length is known only now that the variable parts have been passed. Reading the record
    // again from Start leaves the stream at End, ready for whatever follows.
    const int64_t End = S.GetPosition();
    FRecord = QByteArray(int(End - Start), '\0');
    S.SetPosition(Start);
    S.Read(FRecord.data(), Integer(FRecord.size()));
    FScale = 1;
    // Formats other than 9 and 10 count as 10 in the field; the bytes kept in FRecord are not
    // altered.
    if (FFormat != 9 && FFormat != 10) FFormat = 10;
}

void TDwgImageRecord::Store(TObjectStream& S) {
    if (FRecord.isEmpty()) {
        // An empty image: units, zero extents and sizes, the format, version 0, an empty buffer and
        // no layers or references.
        S.WriteByte(FUnits);
        for (int I = 0; I < 4; ++I) S.WriteDouble(0);
        for (int I = 0; I < 4; ++I) S.WriteInteger(0);
        S.WriteByte(FFormat);
        S.WriteInteger(0);
        S.WriteInteger(0);
        S.WriteString(FFileName);
        S.WriteDouble(0);
        // Three zero counts: the two layer lists and the references, in the order Load expects
        // them.
        for (int I = 0; I < 3; ++I) S.WriteInteger(0);
        return;
    }
    S.Write(FRecord.constData(), Integer(FRecord.size()));
}
