#pragma once
// The class library's drawing objects over the device-context layer: TPen, TBrush, TFont (with change
// notifications), TCanvas, and the graphics TGraphic, TBitmap, TIcon and TPicture.
//
// Handles are made on demand and owned by their object. A canvas selects the pen, brush and font
// handles into its DC when an operation needs them and deselects them when they change, so that a
// changed object can free its old handle.
#include "platform/core/Event.h"
#include "platform/core/Persistent.h"
#include "platform/core/Reflection.h"
#include "platform/core/Set.h"
#include "platform/graphics/Gdi.h"

#include <memory>
#include <vector>

class TStream;

ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
     pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)
ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross)
ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
ENUM(TFillStyle, fsSurface, fsBorder)
ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom)
ENUM(TTransparentMode, tmAuto, tmFixed)
ENUM(TBitmapHandleType, bmDIB, bmDDB)
using TFontStyles = TSet<TFontStyle>;
using TFontCharset = Byte;
using TFontName = String;
using TCopyMode = Integer;

constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                    cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                    cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT, cmSrcAnd = SRCAND,
                    cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT,
                    cmWhiteness = WHITENESS;

// The ROP2 code of a pen mode.
int PenModeToRop2(TPenMode Mode);

class TBitmap;
class TCanvas;

// Base of TPen, TBrush and TFont: a change event and a handle made on demand.
class TGraphicsObject : public TPersistent {
    DECLARE_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;
    ~TGraphicsObject() override;
    // The object has changed: the handle is remade on next use, OnChange fires.
    virtual void Changed();

protected:
    void FreeHandle();
    HGDIOBJ FHandle = nullptr;
    bool FOwnsHandle = true;
};

class TPen : public TGraphicsObject {
    DECLARE_CLASS(TPen, TGraphicsObject)
public:
    TPen() = default;
    void Assign(TPersistent* Source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value);
    HPEN Handle();
    // Takes over a pen handle; its attributes become the object's.
    void SetHandle(HPEN Value);

private:
    TColor FColor = clBlack;
    TPenMode FMode = pmCopy;
    TPenStyle FStyle = psSolid;
    Integer FWidth = 1;
};

class TBrush : public TGraphicsObject {
    DECLARE_CLASS(TBrush, TGraphicsObject)
public:
    TBrush() = default;
    ~TBrush() override;
    void Assign(TPersistent* Source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap (not owned; the brush keeps a copy of its pixels); nullptr for none.
    TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* Value);
    HBRUSH Handle();
    void SetHandle(HBRUSH Value);

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr;
};

class TFont : public TGraphicsObject {
    DECLARE_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    void Assign(TPersistent* Source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Height: negative = character height, positive = cell height, in pixels.
    Integer Height() const { return FHeight; }
    void SetHeight(Integer Value);
    // Size in points: -Height * 72 / PixelsPerInch, rounded.
    Integer Size() const;
    void SetSize(Integer Value);
    TFontName Name() const { return FName; }
    void SetName(const TFontName& Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer Value) { FPixelsPerInch = Value; }
    // Escapement of the text in tenths of a degree (rotated text).
    Integer Orientation() const { return FOrientation; }
    void SetOrientation(Integer Value);
    HFONT Handle();
    // Takes over a font handle; its LOGFONT becomes the object's attributes.
    void SetHandle(HFONT Value);
    LOGFONT LogFont() const;

private:
    TColor FColor = clWindowText;
    Integer FHeight = -11;
    TFontName FName = QStringLiteral("MS Sans Serif");
    TFontStyles FStyle;
    TFontPitch FPitch = fpDefault;
    TFontCharset FCharset = DEFAULT_CHARSET;
    Integer FPixelsPerInch = 96;
    Integer FOrientation = 0;
};

class TGraphic;

ENUM(TCanvasStates, csHandleValid, csFontValid, csPenValid, csBrushValid)

class TCanvas : public TPersistent {
    DECLARE_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    // The DC with the canvas's font (and text colour), pen and brush selected, so that device-context
    // calls made on it draw as the canvas's own operations do; a canvas that has none makes one through
    // CreateHandle (raises EInvalidOperation when it cannot: "Canvas does not allow drawing").
    HDC Handle();
    // Uses Value (not owned) as the DC; nullptr detaches the canvas.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen* Pen() const { return FPen.get(); }
    TBrush* Brush() const { return FBrush.get(); }
    TFont* Font() const { return FFont.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    TPoint PenPos();
    void SetPenPos(const TPoint& P) { MoveTo(P.X, P.Y); }
    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor Value);
    TRect ClipRect();
    UINT TextFlags() const { return FTextFlags; }
    void SetTextFlags(UINT Value) { FTextFlags = Value; }

    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    void Draw(int X, int Y, TGraphic* Graphic);
    void DrawFocusRect(const TRect& Rect);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void FillRect(const TRect& Rect);
    void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);
    void FrameRect(const TRect& Rect);
    void LineTo(int X, int Y);
    void MoveTo(int X, int Y);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Polygon(const std::vector<TPoint>& Points);
    void Polyline(const std::vector<TPoint>& Points);
    void PolyBezier(const std::vector<TPoint>& Points);
    void PolyBezierTo(const std::vector<TPoint>& Points);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void Refresh();
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    TSize TextExtent(const String& Text);
    int TextHeight(const String& Text) { return TextExtent(Text).cy; }
    int TextWidth(const String& Text) { return TextExtent(Text).cx; }
    // Draws at (X, Y) and moves the pen position to the end of the text.
    void TextOut(int X, int Y, const String& Text);
    void TextRect(const TRect& Rect, int X, int Y, const String& Text);
    void Lock() { ++FLockCount; }
    void Unlock() { if (FLockCount > 0) --FLockCount; }
    bool TryLock() { Lock(); return true; }
    int LockCount() const { return FLockCount; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changing();
    virtual void Changed();
    virtual void CreateHandle() {}
    // The DC as it is (made through CreateHandle when missing), nothing selected into it.
    HDC BareHandle();
    // Makes sure the DC and the wanted objects are selected.
    void RequiredState(TSet<TCanvasStates> Wanted);
    // Deselects everything (before the DC goes away).
    void DeselectHandles();

private:
    void PenChanged(TObject* Sender);
    void BrushChanged(TObject* Sender);
    void FontChanged(TObject* Sender);
    HDC FHandle = nullptr;
    TSet<TCanvasStates> FState;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    TCopyMode FCopyMode = cmSrcCopy;
    UINT FTextFlags = 0;
    int FLockCount = 0;
    HGDIOBJ FOldPen = nullptr, FOldBrush = nullptr, FOldFont = nullptr;
};

// Abstract graphic: bitmaps, icons (and metafiles elsewhere).
class TGraphic : public TPersistent {
    DECLARE_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    // Files are read and written through the streams above; failures raise EFOpenError/EFCreateError.
    virtual void LoadFromFile(const String& FileName);
    virtual void SaveToFile(const String& FileName);
    TNotifyEvent OnChange;

    // Form-resource data of the graphic (the "Data" property): by default the stream form.
    virtual void ReadData(TStream* Stream) { LoadFromStream(Stream); }
    virtual void WriteData(TStream* Stream) { SaveToStream(Stream); }

protected:
    friend class TCanvas;
    virtual void Changed(TObject* Sender);
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    void DefineProperties(TFiler* Filer) override;
    bool FTransparent = false;
    bool FModified = false;
};
using TGraphicClass = TClass;

class TBitmap : public TGraphic {
    DECLARE_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;
    void Assign(TPersistent* Source) override;
    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int Value) override { SetSize(Value, FHeight); }
    void SetHeight(int Value) override { SetSize(FWidth, Value); }
    // Keeps the picture at the top left; new parts are white. A side may be 0 (no pixels then) and is
    // kept while the other is set.
    void SetSize(int W, int H);
    TCanvas* Canvas();
    HBITMAP Handle();
    // Takes over a bitmap handle (freeing the present one).
    void SetHandle(HBITMAP Value);
    // Gives the handle to the caller; the bitmap becomes empty.
    HBITMAP ReleaseHandle();
    TBitmapHandleType HandleType() const { return FHandleType; }
    void SetHandleType(TBitmapHandleType Value) { FHandleType = Value; }
    bool Monochrome() const { return FPixelFormat == pf1bit; }
    void SetMonochrome(bool Value);
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // pf1bit makes the bitmap black and white; other formats keep the pixels (32-bit storage) and decide
    // the depth the bitmap is saved with.
    void SetPixelFormat(TPixelFormat Value);
    // Row Y of the pixels, 32 bits per pixel (0x00RRGGBB in memory order B, G, R, 0), top row first.
    void* ScanLine(int Y);
    // The colour treated as transparent: the bottom-left pixel in tmAuto mode (white for a monochrome
    // bitmap), else the colour set.
    TColor TransparentColor();
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);
    // A monochrome mask of the transparent colour: white where it is, black elsewhere (owned).
    HBITMAP MaskHandle();
    // Turns the bitmap itself into that mask for Color.
    void Mask(TColor Color);
    void Dormant() {}
    void FreeImage() {}
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;
    // The program's bitmap resource Name (as LoadBitmap finds it); EResNotFound, the picture kept, when
    // there is none.
    void LoadFromResourceName(HINSTANCE Instance, const String& Name);
    // BMP bytes, as a file holds them.
    void LoadFromBytes(const QByteArray& Data);
    QByteArray SaveToBytes();
    // The pixels (Format_RGB32); an empty image for an empty bitmap.
    QImage Image() const;
    void SetImage(const QImage& Image);

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void Changed(TObject* Sender) override;

private:
    friend class TBitmapCanvas;
    void FreeContext();
    void FreeMask();
    // Puts Image in place of the pixels (no handle for an empty one) without notifying.
    void ReplaceImage(const QImage& Image);
    HBITMAP FHandle = nullptr;
    HBITMAP FMaskHandle = nullptr;
    TColor FMaskColor = clNone;
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    TTransparentMode FTransparentMode = tmAuto;
    TColor FTransparentColor = clDefault;
    TBitmapHandleType FHandleType = bmDIB;
    std::vector<QRgb> FPalette;
    std::unique_ptr<TCanvas> FCanvas;
};

class TIcon : public TGraphic {
    DECLARE_CLASS(TIcon, TGraphic)
public:
    TIcon() = default;
    ~TIcon() override;
    void Assign(TPersistent* Source) override;
    bool Empty() const override { return FHandle == nullptr; }
    int Width() const override;
    int Height() const override;
    // Icons take their size from their image.
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    HICON Handle() const { return FHandle; }
    // Takes over the handle.
    void SetHandle(HICON Value);
    HICON ReleaseHandle();
    // Reads and writes the Windows icon file format (the image nearest the system icon size is read).
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void LoadFromBytes(const QByteArray& Data);
    QByteArray SaveToBytes();

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    HICON FHandle = nullptr;
};

class TPicture : public TPersistent {
    DECLARE_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;
    void Assign(TPersistent* Source) override;
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Takes a copy of Value (nullptr empties the picture).
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap (an empty bitmap replaces another kind of graphic).
    TBitmap* Bitmap();
    TIcon* Icon();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    // Picks the graphic class by the file's extension; EInvalidGraphic for an unknown one.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    // Registers a graphic class for an extension ("bmp"), as later modules do for metafiles.
    static void RegisterFileFormat(const String& Extension, const String& Description, TGraphicClass Class);
    static void UnregisterGraphicClass(TGraphicClass Class);
    static TGraphicClass FileFormatClass(const String& Extension);
    TNotifyEvent OnChange;

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void Changed(TObject* Sender);
    void ForceType(TGraphicClass Class);
    std::unique_ptr<TGraphic> FGraphic;
};

DECLARE_EXCEPTION(EInvalidGraphic, Exception)
DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)
DECLARE_EXCEPTION(EInvalidOperation, Exception)

// Start-up of the drawing layer: classes by name, colour and charset identifiers, picture formats,
// the font files.
void InitializeGraphics();
