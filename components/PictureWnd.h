#pragma once
// The bound picture window: shows the drawing of the catalogue item named by its field. The drawings
// come from the drawing model through TPictureService (registered by that subsystem); until it is
// there, no picture shows.
#include "components/Fields.h"
#include "platform/forms/Controls.h"

#include <memory>

// A drawing that can paint itself into a rectangle.
class TPictureDrawing {
public:
    virtual ~TPictureDrawing() = default;
    virtual void Draw(TCanvas* Canvas, const TRect& Rect, double Scale, bool Grayed) = 0;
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

// A read-only preview of one drawing.
class TCustomPictureWnd : public TCustomControl {
    DECLARE_CLASS(TCustomPictureWnd, TCustomControl)
public:
    explicit TCustomPictureWnd(TComponent* AOwner);
    void SetPicture(std::shared_ptr<TPictureDrawing> Picture);
    TPictureDrawing* Picture() const { return FPicture.get(); }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; Invalidate(); }
    double Scale() const { return FScale; }
    void SetScale(double Value) { FScale = Value; Invalidate(); }
    bool Grayed() const { return FGrayed; }
    void SetGrayed(bool Value) { FGrayed = Value; Invalidate(); }

protected:
    void Paint() override;
    std::shared_ptr<TPictureDrawing> FPicture;
    TColor FBorderColor = clBtnShadow;
    double FScale = 0;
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
