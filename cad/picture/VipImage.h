#pragma once
// TVIPImage: a DWG or DXF drawing held by a picture object. It keeps the drawing's bytes (as the CAD
// library saves them: the DWG read while unchanged, DXF otherwise), the bytes of its external references,
// the drawing's own layers beside the user's edited ones, the units, the extents with the sizes derived
// from them, and a cached enhanced metafile the library renders. The library is opened on the bytes only
// while an operation needs it, so an image holds no library handle between operations.
//
// Stream record: units (byte); MinX, MinY, MaxX, MaxY (doubles); Width, Height, WorldWidth, WorldHeight
// (Int32); format (byte, 9 DXF, 10 DWG); version (Int32); the drawing buffer (Int32 size, bytes, file name,
// time stamp); file layers and edited layers (Int32 count, layer records); references (Int32 count,
// buffers as the drawing's).
#include "cad/CadLibrary.h"
#include "drawing/Layer.h"
#include "drawing/Seams.h"
#include "platform/graphics/Metafile.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// A block of bytes with the file it came from and that file's date.
struct TVipBuffer {
    QByteArray Bytes;
    String Name;
    double TimeDate = 0;
};

using TVipLayers = std::vector<std::unique_ptr<TCustomLayer>>;

class TVIPImage : public IDwgImage {
public:
    TVIPImage() = default;
    TVIPImage(const TVIPImage& Source);
    ~TVIPImage() override;
    TVIPImage& operator=(const TVIPImage&) = delete;

    // ---- IDwgImage ----
    bool IsEmpty() const override { return FBuffer.Bytes.isEmpty(); }
    void Paint(HDC Dc, const TRect& R) override { PaintTo(Dc, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }
    void SetFilled(bool V) override { FFilled = V; }
    Byte Format() const override { return FFormat; }
    Integer Width() const override { return FWidth; }
    Integer Height() const override { return FHeight; }
    void SetWidth(Integer V) { FWidth = V; }
    void SetHeight(Integer V) { FHeight = V; }
    double Scale() const override { return FScale; }
    void SetScale(double V) override { FScale = V; }
    Byte Units() const override { return FUnits; }
    // Stores U and computes the sizes again (nothing when U is the current units).
    void SetUnits(Byte U) override;
    String FileName() const override { return FBuffer.Name; }
    void SetFileName(const String& Name) override { FBuffer.Name = Name; }
    Integer Version() const override { return FVersion; }
    void GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    Integer RenderWidth() const override { return FWorldWidth; }
    Integer RenderHeight() const override { return FWorldHeight; }
    // EObjectStream -15 for a record that runs past its bytes or holds a negative count.
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    std::unique_ptr<IDwgImage> Copy() const override { return std::make_unique<TVIPImage>(*this); }
    // A .dxf or .dwg file with its references. EInvalidGraphic (10427 or 10428) when it cannot be read,
    // ECancelOperation when the units are not chosen; the image is cleared then.
    void LoadFromFile(const String& FileName, bool ShowWait) override;
    // Version -1: the version of the stored bytes. False when nothing was written (the target as it was).
    TSaveResult SaveDrawingAs(const String& FileName, Integer Version, bool KeepBackup) override;
    bool RenderToWmf(QByteArray& Wmf) override;

    // ---- The picture's own operations ----
    void Clear();
    // Only another TVIPImage is taken; a failure leaves this image cleared.
    void Assign(const TVIPImage& Source);
    // Opens the library on the stored bytes (W, H: the world size); true when a handle is open.
    bool OpenFromMemory(int64_t W, int64_t H);
    void CloseDrawing();
    TVIPHandle Handle() const { return FHandle; }
    // The extents and the sizes derived from them; false when the bytes cannot be opened or the units
    // dialog was cancelled. With Render the metafile is rendered again.
    bool ComputeExtents(bool Render);
    // Renders the cached metafile (the handle stays open for the caller to close).
    void RenderToMetafile();
    HENHMETAFILE Metafile() const { return FMetafile; }
    // Replays the cached metafile into (X, Y, X + W, Y + H) of Dc (negative sizes mirror), rendering it
    // first when there is none; records outside the DC's clip box are skipped.
    void PaintTo(HDC Dc, Integer X, Integer Y, Integer W, Integer H);
    void SaveToFile(const String& FileName);

    // Layers: the drawing's own (read from the library), the user's settings (empty: none).
    void ReadFileLayers(TVipLayers& List);
    // Writes the layers' colours, visibility, printability and lineweights into the stored bytes and
    // renders the picture again.
    void ApplyLayers(const TVipLayers& List);
    // Empties the edited layers when each equals the file layer of its name.
    void DropUnchangedLayers();
    // The layer table dialog over a copy of the edited layers; false when cancelled. Panel (a control,
    // or none) shows as a wait notice while the layers are applied; the dialog opens over its owner.
    bool EditLayers(TObject* Panel);
    const TVipLayers& FileLayers() const { return FFileLayers; }
    const TVipLayers& EditedLayers() const { return FEditedLayers; }
    TVipLayers& EditedLayersRef() { return FEditedLayers; }
    const std::vector<TVipBuffer>& References() const { return FReferences; }
    const TVipBuffer& Buffer() const { return FBuffer; }

    // The units dialog with the drawing's size in drawing units; false when cancelled.
    bool AskUnits(double DX, double DY);
    void SetFormat(Byte F) { FFormat = F; }
    bool ShowWaitForm = false;

private:
    // Runs Work on a thread of its own with the progress notice shown, the interface running meanwhile;
    // Work's exception comes out here, EDxfCancelled after a Cancel.
    void ReadInBackground(const std::function<void()>& Work);
    void ApplyPass(const TVipLayers& List, bool WithLineWeight);
    void ReadReferences();

    TVipBuffer FBuffer;
    Byte FFormat = 10;
    Integer FWidth = 10, FHeight = 10;
    TVIPHandle FHandle = 0;
    Integer FVersion = 0;
    HENHMETAFILE FMetafile = nullptr;
    double FMinX = 0, FMinY = 0, FMaxX = 0, FMaxY = 0;
    double FScale = 1;
    Integer FWorldWidth = 0, FWorldHeight = 0;
    Byte FUnits = 255;
    TVipLayers FFileLayers, FEditedLayers;
    std::vector<TVipBuffer> FReferences;
    bool FFilled = true;
    // Whether the drawing is held from a partial reading: the loading that said so holds for the image,
    // whatever a later reading of the same bytes gives (it is not kept between readings).
    bool Partial(QString& Engine, QString& LeftOut);
    bool FPartial = false;
    bool FRendering = false;
    QString FPartialEngine, FPartialLeftOut;
    // The lineweights the drawing had when layers were last applied, by upper-case name.
    std::map<String, int> FOwnLineWeights;
};

// Drawing units to centimetres (0 mm, 1 cm, 2 m, 3 inch, 4 foot at 30.4 cm); other codes and the empty
// value -1e17 pass unchanged.
double VipUnitsToCm(Byte Units, double V);

// The units dialog: DX, DY the drawing's size in drawing units, Units the preselected index in and the
// chosen one out; false when cancelled. The dialog module sets it; tests put their own answer.
extern std::function<bool(double DX, double DY, Byte& Units)> PictureUnitsDialog;
// The layer table dialog in its picture mode over Edited (the working copy), FileLayers its standard
// layers, Owner the form it opens over (or none); false when cancelled. None: EditLayers answers false.
extern std::function<bool(TVipLayers& Edited, const TVipLayers& FileLayers, TObject* Owner)> PictureLayersDialog;
// The wait notice shown while a drawing is read or rendered (ShowWaitForm); none: nothing shown.
extern std::function<std::shared_ptr<void>()> PictureWaitNotice;
// The notice of a reading in the background (ShowWaitForm): its progress and a Cancel that sets
// Progress.Cancel; none: the reading runs without a notice.
class TF_LoadDWGWait;
extern std::function<std::shared_ptr<TF_LoadDWGWait>(TDxfProgress& Progress)> PictureProgressNotice;

// The progress message of a step of reading or rendering a drawing, cleared when the step ends however
// it ends.
class TPictureProgressMessage {
public:
    explicit TPictureProgressMessage(Integer MsgId);
    ~TPictureProgressMessage();
    TPictureProgressMessage(const TPictureProgressMessage&) = delete;
    TPictureProgressMessage& operator=(const TPictureProgressMessage&) = delete;
};

// Makes picture objects hold TVIPImage for their DWG and DXF drawings.
void InitializeCadPictures();
