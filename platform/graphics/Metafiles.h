#pragma once
// The class library's metafile graphic and the canvas that records into it.
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"

// An enhanced metafile picture. Files and streams hold an EMF, or a placeable WMF (22-byte header,
// then the Windows metafile) when Enhanced is false; both are read whatever Enhanced says.
class TMetafile : public TGraphic {
    DECLARE_CLASS(TMetafile, TGraphic)
public:
    TMetafile() = default;
    ~TMetafile() override;
    void Assign(TPersistent* Source) override;
    void Clear();
    bool Empty() const override { return FHandle == nullptr; }
    // Pixels of the screen: the size in 0.01 mm at the screen's pixels per inch.
    int Width() const override;
    int Height() const override;
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    // The frame size in 0.01 mm.
    int MMWidth() const;
    int MMHeight() const;
    void SetMMWidth(int Value);
    void SetMMHeight(int Value);
    // Units per inch of a placeable WMF (read from one, or used when writing one; 0: the screen's).
    int Inch() const { return FInch; }
    void SetInch(int Value) { FInch = Value; }
    bool Enhanced() const { return FEnhanced; }
    void SetEnhanced(bool Value) { FEnhanced = Value; }
    String CreatedBy() const;
    String Description() const;
    HENHMETAFILE Handle() const { return FHandle; }
    // Takes over the handle (the former one is freed).
    void SetHandle(HENHMETAFILE Value);
    HENHMETAFILE ReleaseHandle();
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // A ".wmf" file is written as a placeable WMF, any other as an EMF (Enhanced follows the name).
    void SaveToFile(const String& FileName) override;
    // The bytes of an EMF or placeable WMF file; EInvalidGraphic (with the reason) for damaged data.
    void LoadFromBytes(const QByteArray& Data);
    QByteArray SaveToBytes() const;
    // Form data: a 32-bit length, then the file image (as the class library stores it).
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    HENHMETAFILE FHandle = nullptr;
    int FWidth = 0, FHeight = 0;  // 0.01 mm; follow the handle's frame unless set
    int FInch = 0;
    bool FEnhanced = true;
};

// Draws into a metafile: on destruction the recording is closed and given to the metafile.
class TMetafileCanvas : public TCanvas {
    DECLARE_CLASS(TMetafileCanvas, TCanvas)
public:
    TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice);
    TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice, const String& CreatedBy, const String& Description);
    ~TMetafileCanvas() override;

private:
    TMetafile* FMetafile;
};

// Registers the "emf" and "wmf" picture formats (InitializeGraphics does it).
void RegisterMetafileFormats();
