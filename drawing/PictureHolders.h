#pragma once
// The graphics a picture object holds: a metafile (TNewMetaFile) and a bitmap (TNewBitmap) that remember
// the file they came from and write themselves into object streams; their painting through the colour
// modes (PlayMetafileColored, StretchBitmap) and the combination of the drawing's colour mode with a
// picture's own (CombineColorModes).
//
// Records (little-endian, inside a picture object's record):
//   metafile: FileName (string), Int32 L = 4 + the number of data bytes, then an EMF file image or a
//             placeable WMF file image; L <= 4 is an empty metafile (an empty one is written with L = 4);
//   bitmap:   FileName (string), Int32 N, then N bytes of a BMP file; N = 0 is an empty bitmap.
// The bytes a record was read from are written back unchanged until the graphic changes.
#include "objects/ObjStream.h"
#include "platform/graphics/Metafiles.h"

// Picture format codes (the picture object uses them for its kinds too).
namespace PicFormat {
constexpr Integer None = 0, EMF = 1, WMF = 2, BMP = 3, ICO = 4, TIF = 5, JPG = 6, GIF = 7, PNG = 8, DXF = 9, DWG = 10;
}
// The three-character text of a format code ("No ", "EMF", ... "DWG"); "No " for a code out of range.
String PicFormatText(Integer Format);

class TNewMetaFile : public TMetafile {
    DECLARE_CLASS(TNewMetaFile, TMetafile)
public:
    TNewMetaFile() = default;
    String FileName;
    // 1 (EMF) when enhanced, else 2 (WMF).
    Integer PicFormat() const { return Enhanced() ? PicFormat::EMF : PicFormat::WMF; }
    String PicFormatStr() const { return PicFormatText(PicFormat()); }
    String GetFileName() const { return FileName; }
    void SetFileName(const String& Value) { FileName = Value; }

    // Damaged data: EInvalidGraphic after the whole record has been read (the stream stays in step, the
    // metafile is left empty); a record longer than the stream: EObjectStream -15.
    void Load(TObjectStream& S);
    void Store(TObjectStream& S);
    void LoadFromFile(const String& Name) override;
    void LoadFromStream(TStream* Stream) override;
    void Assign(TPersistent* Source) override;
    // The data bytes the record holds (empty for an empty metafile).
    QByteArray DataBytes() const;

protected:
    void Changed(TObject* Sender) override;

private:
    QByteArray FData;  // the bytes read, while the picture is unchanged
};

class TNewBitmap : public TBitmap {
    DECLARE_CLASS(TNewBitmap, TBitmap)
public:
    TNewBitmap() = default;
    String FileName;
    Integer PicFormat() const { return PicFormat::BMP; }
    String PicFormatStr() const { return PicFormatText(PicFormat()); }
    String GetFileName() const { return FileName; }
    void SetFileName(const String& Value) { FileName = Value; }

    // As TNewMetaFile; a negative size is damage (EObjectStream -15).
    void Load(TObjectStream& S);
    void Store(TObjectStream& S);
    void LoadFromFile(const String& Name) override;
    void Assign(TPersistent* Source) override;
    QByteArray DataBytes();

protected:
    void Changed(TObject* Sender) override;

private:
    QByteArray FData;
};

// The colour mode a picture paints in: the drawing's current mode (0 counts as 1) combined with the
// picture's own mode (1..8); other own modes leave the current one.
Integer CombineColorModes(Integer Current, Integer Own);

// Plays an enhanced metafile (a TMetafile; nothing for any other or an empty graphic) into the rectangle
// (X, Y, X + W, Y + H) of Dc with the colours of DrawColorMode. Without Filled, filled shapes are drawn
// with a hollow brush (a picture whose fill flag is off).
void PlayMetafileColored(TGraphic* Graphic, HDC Dc, Integer X, Integer Y, Integer W, Integer H, bool Filled = true);
// One record of a metafile being played in a colour mode. A filled shape: with a hollow brush without
// Filled, else with the DC's brush in the mode's brush colour when Colored (that brush selected only
// while the record plays), else as it is.
void PlayFilledRecord(HDC Dc, HANDLETABLE* Table, const ENHMETARECORD* R, int Objects, bool Filled, bool Colored);
// A copy of the record whose colour at byte Offset is turned into the mode's pen colour (Brush: its brush
// colour); a record too short for it plays as it is.
void PlayRecordRecoloured(HDC Dc, HANDLETABLE* Table, const ENHMETARECORD* R, int Objects, DWORD Offset,
                          bool Brush = false);
// Stretches the whole bitmap onto (X, Y, W, H) of Dc with SRCAND: white parts leave the background.
void StretchBitmap(TBitmap* Bitmap, HDC Dc, Integer X, Integer Y, Integer W, Integer H);
