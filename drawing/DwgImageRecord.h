#pragma once
// The DWG/DXF image a picture object holds while no CAD exchange is built in: it reads the image's
// stream record (checking every length against the bytes left), keeps it byte for byte to write it back,
// and answers what the record says (format, units, sizes, extents, file name). It does not paint, load
// files, save or render.
#include "drawing/Seams.h"

#include <QByteArray>

class TDwgImageRecord : public IDwgImage {
public:
    bool IsEmpty() const override { return FRecord.isEmpty() || FBufferSize == 0; }
    void Paint(HDC, const TRect&) override {}
    Byte Format() const override { return FFormat; }
    Integer Width() const override { return FWidth; }
    Integer Height() const override { return FHeight; }
    double Scale() const override { return FScale; }
    void SetScale(double V) override { FScale = V; }
    Byte Units() const override { return FUnits; }
    String FileName() const override { return FFileName; }
    Integer Version() const override { return FVersion; }
    void GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    std::unique_ptr<IDwgImage> Copy() const override { return std::make_unique<TDwgImageRecord>(*this); }
    const QByteArray& Record() const { return FRecord; }

private:
    QByteArray FRecord;
    Byte FUnits = 255, FFormat = 10;
    double FMinX = 0, FMinY = 0, FMaxX = 0, FMaxY = 0, FScale = 1;
    Integer FWidth = 0, FHeight = 0, FVersion = 0, FBufferSize = 0;
    String FFileName;
};

// Whether a CAD exchange has set its image maker (without it DWG/DXF files cannot be loaded or saved).
bool DwgImagesAvailable();
