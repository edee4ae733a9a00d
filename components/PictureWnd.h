#pragma once
// The bound picture window: shows the drawing of the catalogue item named by its field. The drawings
// come from the drawing model through TPictureService (registered by that subsystem); until it is
// there, no picture shows.
#include "components/Fields.h"
#include "platform/forms/Controls.h"

#include <memory>

// How a preview paints a drawing: read-only (no frames around picture objects), texts of any size, and
// when Grayed, lines and texts in FixedColor with white fills.
struct TPreviewPaint {
    bool Grayed = false;
    TColor FixedColor = clBlack;
};

// A drawing the preview shows; the drawing model's pictures implement it. The preview sets the DC's
// mapping (isotropic, UnitsPerPixel drawing units to a pixel) before Paint; the drawing puts back any
// global drawing state it changes for the preview, also when painting fails.
class TPictureDrawing {
public:
    virtual ~TPictureDrawing() = default;
    // The extents of all objects in drawing units; (0, 0, 1, 1) for an empty drawing.
    virtual TRect GetExtents() = 0;
    virtual void Paint(HDC Dc, double UnitsPerPixel, const TPreviewPaint& Mode) = 0;
};

// What the picture window asks about a catalogue symbol.
struct TItemPicture {
    bool Found = false;          // the catalogue holds the symbol
    bool IsBlock = false;        // the item is a block: its own drawing shows
    String Description;          // the item's description (the hint of a non-block item)
    std::shared_ptr<TPictureDrawing> Picture;  // the block's drawing or the item's picture block; may be empty
};

class TPictureService {
public:
    virtual ~TPictureService() = default;
    virtual TItemPicture FindItemPicture(TCatalogBase* Catalog, const String& Symbol) = 0;
};
void SetPictureService(TPictureService* Service);
TPictureService* PictureService();

// A read-only preview of one drawing inside a frame: fitted with a margin of a tenth (Scale 0) or at a
// fixed scale in percent (100: one drawing unit to a pixel), centred, optionally grayed.
class TCustomPictureWnd : public TCustomControl {
    DECLARE_CLASS(TCustomPictureWnd, TCustomControl)
public:
    explicit TCustomPictureWnd(TComponent* AOwner);
    void SetPicture(std::shared_ptr<TPictureDrawing> Picture);
    TPictureDrawing* Picture() const { return FPicture.get(); }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    // Set as its absolute value, 0 as 1: once set, the scale stays fixed.
    Integer Scale() const { return FScale; }
    void SetScale(Integer Value);
    bool Grayed() const { return FGrayed; }
    void SetGrayed(bool Value);

    // The mapping Paint sets for a drawing with extents E in a control of Width x Height.
    struct TMapping {
        double UnitsPerPixel = 0;
        TPoint WindowOrg;
        TSize WindowExt, ViewportExt;
    };
    static TMapping Mapping(const TRect& E, int Width, int Height, Integer Scale);

protected:
    void Paint() override;
    std::shared_ptr<TPictureDrawing> FPicture;
    TColor FBorderColor = clBlack;
    Integer FScale = 0;
    bool FGrayed = false;
};

class TQVDBPictureWnd : public TCustomPictureWnd, public TFieldControlLink {
    DECLARE_CLASS(TQVDBPictureWnd, TCustomPictureWnd)
public:
    explicit TQVDBPictureWnd(TComponent* AOwner);
    ~TQVDBPictureWnd() override;
    TQVField* QVField() const { return FField; }
    void SetQVField(TQVField* Value);
    bool VisibleAsField() const { return FVisibleAsField; }
    void SetVisibleAsField(bool Value) { FVisibleAsField = Value; }
    bool HideIfEmpty() const { return FHideIfEmpty; }
    void SetHideIfEmpty(bool Value) { FHideIfEmpty = Value; }
    void ShowPicture();
    void Reload();
    void ApplyFieldSettings();

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    void FieldDropped() override { SetQVField(nullptr); }

private:
    TQVField* FField = nullptr;
    bool FVisibleAsField = true;
    bool FHideIfEmpty = false;
};
