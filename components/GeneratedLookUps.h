#pragma once
// Lookups that make their rows: installed fonts with styles and sizes, printers with the paper sizes and
// paper sources of one printer, evenly spaced numbers, the sixteen basic colours, the 256 drawing colours,
// pen widths, pen styles and a set of actions.
//
// Kinds with stored rows (TLookUp0 descendants) rebuild them when loaded and when a shaping property
// changes, between BeginUpdate and EndUpdate (one reload of the clients). Kinds with a shared item
// compute each item when asked; their glyphs live in the shared scratch bitmap until the next item.
// Picture numbers are indexes into the common picture list (CommonImages).
#include "components/LookUps.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/Dialogs.h"

#include <vector>

// ---- Printer layer ----

// What the printer lookups need of the printer layer; the platform's printers plug in through it.
// Every call may raise; the lookups catch it and end with an empty list.
class TPrinterList {
public:
    virtual ~TPrinterList() = default;
    // Installed printers, in the platform's order.
    virtual QStringList Printers() = 0;
    // Makes printer Index the current one (-1: keep the current printer).
    virtual void SetCurrentPrinter(Integer Index) = 0;
    // Paper sizes and paper sources of the current printer: names and the driver's numbers.
    virtual QStringList PaperNames() = 0;
    virtual std::vector<Word> PaperIds() = 0;
    virtual QStringList BinNames() = 0;
    virtual std::vector<Word> BinIds() = 0;
};
// The printer layer in use: the platform's printers (PlatformPrinterList) unless another is set; nil
// restores them.
void SetPrinterList(TPrinterList* List);
TPrinterList* PrinterList();
// The platform's printers (Printer(), DeviceCapabilities) as a printer list.
TPrinterList* PlatformPrinterList();
// Set when the printer lookup found no printer (the print and plot commands test it).
extern bool NoPrinter;
inline bool& NoPrinterInstalled = NoPrinter;

// ---- Fonts ----

class TFontLookUp0 : public TLookUp0 {
    DECLARE_CLASS(TFontLookUp0, TLookUp0)
public:
    explicit TFontLookUp0(TComponent* AOwner);
    // Rows made outside loading at once (a lookup read from a resource makes them in Loaded).
    virtual void RebuildItems();

    bool AddByLayer() const { return FAddByLayer; }
    void SetAddByLayer(bool Value);

protected:
    void Loaded() override;
    // The "Jak warstwa" row (picture 94, Id -1) when AddByLayer.
    void AddByLayerRow(Integer Id = -1);
    void RebuildNow();
    bool FAddByLayer = false;
};

class TFontLookUp : public TFontLookUp0 {
    DECLARE_CLASS(TFontLookUp, TFontLookUp0)
public:
    explicit TFontLookUp(TComponent* AOwner) : TFontLookUp0(AOwner) { RebuildNow(); }
    // "Jak warstwa", then the face names of the eastern-European character set, sorted, each once. The rows
    // are made when they are first read (enumerating the faces realises each of them, which costs a
    // program start that shows no font list); the clients are told at once.
    void RebuildItems() override;
    Integer GetCount() const override;
    TCustomLookUpItem* GetItem(Integer Index) override;
    void ClearItems() override;

    TFontDialogDevice FontDevice() const { return FFontDevice; }
    void SetFontDevice(TFontDialogDevice Value);
    TFontDialogOptions FontOptions() const { return FFontOptions; }
    void SetFontOptions(TFontDialogOptions Value);

private:
    void MakeRows();
    TFontDialogDevice FFontDevice = fdScreen;
    TFontDialogOptions FFontOptions;
    bool FRowsDue = false;
};

class TFontStyleLookUp : public TFontLookUp0 {
    DECLARE_CLASS(TFontStyleLookUp, TFontLookUp0)
public:
    explicit TFontStyleLookUp(TComponent* AOwner) : TFontLookUp0(AOwner) { RebuildNow(); }
    // Ids 0..7: bit 0 italic, bit 1 bold, bit 2 underline.
    void RebuildItems() override;
};

class TFontSizeLookUp : public TFontLookUp0 {
    DECLARE_CLASS(TFontSizeLookUp, TFontLookUp0)
public:
    explicit TFontSizeLookUp(TComponent* AOwner) : TFontLookUp0(AOwner) { RebuildNow(); }
    void RebuildItems() override;
};

// ---- Printers ----

class TPrinterLookUp : public TLookUp0 {
    DECLARE_CLASS(TPrinterLookUp, TLookUp0)
public:
    explicit TPrinterLookUp(TComponent* AOwner);
    // "Domyślna drukarka" (Id -1), then one row per printer (Id its index); "Brak drukarek" alone when
    // there is none.
    void UpdatePrinters();

protected:
    void Loaded() override;
};

// Paper sizes or sources of one printer.
class TPrinterPartLookUp : public TLookUp0 {
    DECLARE_CLASS(TPrinterPartLookUp, TLookUp0)
public:
    explicit TPrinterPartLookUp(TComponent* AOwner);
    Integer PrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(Integer Index);
    // The driver's numbers of the rows.
    const std::vector<Word>& Ids() const { return FIds; }
    void Update();

protected:
    void Loaded() override;
    virtual QStringList Names(TPrinterList* List) = 0;
    virtual std::vector<Word> DriverIds(TPrinterList* List) = 0;
    virtual Integer NameLength() const = 0;
    virtual Integer Picture() const = 0;

private:
    Integer FPrinterIndex = -1;
    std::vector<Word> FIds;
};

class TPaperSizeLookUp : public TPrinterPartLookUp {
    DECLARE_CLASS(TPaperSizeLookUp, TPrinterPartLookUp)
public:
    explicit TPaperSizeLookUp(TComponent* AOwner) : TPrinterPartLookUp(AOwner) {
        if (!IsLoading()) Update();
    }
    void UpdatePaperSizes() { Update(); }

protected:
    QStringList Names(TPrinterList* List) override { return List->PaperNames(); }
    std::vector<Word> DriverIds(TPrinterList* List) override { return List->PaperIds(); }
    Integer NameLength() const override { return 64; }
    Integer Picture() const override { return 51; }
};

class TPaperSourceLookUp : public TPrinterPartLookUp {
    DECLARE_CLASS(TPaperSourceLookUp, TPrinterPartLookUp)
public:
    explicit TPaperSourceLookUp(TComponent* AOwner) : TPrinterPartLookUp(AOwner) {
        if (!IsLoading()) Update();
    }
    void UpdatePaperSources() { Update(); }

protected:
    QStringList Names(TPrinterList* List) override { return List->BinNames(); }
    std::vector<Word> DriverIds(TPrinterList* List) override { return List->BinIds(); }
    Integer NameLength() const override { return 24; }
    Integer Picture() const override { return 102; }
};

// ---- Numbers ----

class TNumLookUp : public TCustomLookUp3 {
    DECLARE_CLASS(TNumLookUp, TCustomLookUp3)
public:
    explicit TNumLookUp(TComponent* AOwner);
    // More than 100 rows give none.
    Integer GetCount() const override;
    TCustomLookUpItem* GetItem(Integer Index) override;

    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value);
    double Increment() const { return FIncrement; }
    // Magnitudes below 1e-9 become 1e-9 with their sign (0 becomes +1e-9).
    void SetIncrement(double Value);
    Integer DisplayLength() const { return FDisplayLength; }
    void SetDisplayLength(Integer Value);
    Byte NumFp() const { return FNumFp; }
    void SetNumFp(Byte Value);

private:
    double FMinValue = 0;
    double FMaxValue = 10;
    double FIncrement = 1;
    Integer FDisplayLength = 0;
    Byte FNumFp = 0;
};

// ---- Colours and pens ----

class TCustomGDILookUp : public TCustomLookUp2 {
    DECLARE_CLASS(TCustomGDILookUp, TCustomLookUp2)
public:
    explicit TCustomGDILookUp(TComponent* AOwner) : TCustomLookUp2(AOwner) {}
    bool AddByLayer() const { return FAddByLayer; }
    void SetAddByLayer(bool Value);

protected:
    // Fills the shared item as the by-layer row.
    TCustomLookUpItem* ByLayerItem();
    bool FAddByLayer = false;
};

ENUM(TColorLookGlyphShape, lgs_Square, lgs_Line)

class TColorLookUp : public TCustomGDILookUp {
    DECLARE_CLASS(TColorLookUp, TCustomGDILookUp)
public:
    explicit TColorLookUp(TComponent* AOwner) : TCustomGDILookUp(AOwner) {}
    Integer GetCount() const override;
    TCustomLookUpItem* GetItem(Integer Index) override;
    // The row of a colour (-1: the by-layer row). A colour outside the palette becomes the custom colour:
    // with RGBColors its row is the custom row; without, there is no row for it (-1), so that showing a
    // colour never turns it into another one.
    Integer IndexOfId(Integer Id) override;

    TColorLookGlyphShape GlyphShape() const { return FGlyphShape; }
    void SetGlyphShape(TColorLookGlyphShape Value);
    bool RGBColors() const { return FRGBColors; }
    void SetRGBColors(bool Value);
    TColor CustomColor() const { return FCustomColor; }
    void SetCustomColor(TColor Value) { FCustomColor = Value; }

    // The sixteen colours in row order.
    static TColor PaletteColor(Integer Index);

protected:
    // A swatch of Color in the scratch bitmap.
    TBitmap* Swatch(TColor Color, Integer Width, Integer Height) const;

    TColorLookGlyphShape FGlyphShape = lgs_Square;
    bool FRGBColors = false;
    TColor FCustomColor = clBlack;
};

class TDWGColorLookUp : public TColorLookUp {
    DECLARE_CLASS(TDWGColorLookUp, TColorLookUp)
public:
    explicit TDWGColorLookUp(TComponent* AOwner) : TColorLookUp(AOwner) {}
    Integer GetCount() const override { return 256 + (FAddByLayer ? 1 : 0); }
    TCustomLookUpItem* GetItem(Integer Index) override;
    // n + AddByLayer for the colour indexes 0..255 (and -1 for the by-layer row); else -1.
    Integer IndexOfId(Integer Id) override;
    // Colour of drawing-colour index N (0..255).
    static TColor DrawingColor(Integer N);
};

// Base of the pen lookups: the lookup draws its rows (ldsLookUpDraw).
class TCustomPenLookUp : public TCustomGDILookUp {
    DECLARE_CLASS(TCustomPenLookUp, TCustomGDILookUp)
public:
    explicit TCustomPenLookUp(TComponent* AOwner);
    TCustomLookUpItem* GetItem(Integer Index) override;
    void MeasureItem(TControl* Control, TCanvas* Canvas, Integer& GlyphsWidth, Integer& Height, Integer& Width,
                     Integer Index, TDisplayStyle DisplayStyle) override;
    void DrawItem(TControl* Control, TCanvas* Canvas, Integer Margin, UINT State, Integer Alignment, const TRect& Rect,
                  Integer PictureWidth, Integer Index, TDisplayStyle DisplayStyle) override;

protected:
    virtual Integer ValueCount() const = 0;
    // Draws the line of value V across Rect (Inner: the usable span), in Colour.
    virtual void DrawLine(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Right, Integer V, TColor Colour,
                          bool InPopup) = 0;
};

class TPenWidthLookUp : public TCustomPenLookUp {
    DECLARE_CLASS(TPenWidthLookUp, TCustomPenLookUp)
public:
    explicit TPenWidthLookUp(TComponent* AOwner) : TCustomPenLookUp(AOwner) {}
    Integer GetCount() const override { return 17 + (FAddByLayer ? 1 : 0); }

protected:
    Integer ValueCount() const override { return 17; }
    void DrawLine(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Right, Integer V, TColor Colour,
                  bool InPopup) override;
};

class TPenStyleLookUp : public TCustomPenLookUp {
    DECLARE_CLASS(TPenStyleLookUp, TCustomPenLookUp)
public:
    explicit TPenStyleLookUp(TComponent* AOwner) : TCustomPenLookUp(AOwner) {}
    Integer GetCount() const override { return 5 + (FAddByLayer ? 1 : 0); }

protected:
    Integer ValueCount() const override { return 5; }
    void DrawLine(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Right, Integer V, TColor Colour,
                  bool InPopup) override;
};

// ---- Actions ----

class TActionsLookUp;

// One row of an actions lookup: the action it stands for.
class TActionContainer : public TComponent {
    DECLARE_CLASS(TActionContainer, TComponent)
public:
    explicit TActionContainer(TComponent* AOwner) : TComponent(AOwner) {}
    ~TActionContainer() override;

    TCustomAction* Action() const { return FAction; }
    void SetAction(TCustomAction* Value);
    TActionsLookUp* LookUp() const { return FLookUp; }
    void SetLookUp(TActionsLookUp* Value);
    // The enabled state seen last.
    bool CachedEnabled() const { return FEnabled; }

    bool HasParent() const override { return FLookUp != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ReadState(TReader* Reader) override;

private:
    friend class TActionsLookUp;
    TCustomAction* FAction = nullptr;
    TActionsLookUp* FLookUp = nullptr;
    bool FEnabled = false;
};

class TActionsLookUp : public TCustomLookUp2 {
    DECLARE_CLASS(TActionsLookUp, TCustomLookUp2)
public:
    explicit TActionsLookUp(TComponent* AOwner) : TCustomLookUp2(AOwner) {}
    ~TActionsLookUp() override;

    Integer GetCount() const override { return Integer(FContainers.size()); }
    TCustomLookUpItem* GetItem(Integer Index) override;
    // Frees every container.
    void ClearItems() override;
    TActionContainer* Container(Integer Index) const { return FContainers.at(std::size_t(Index)); }
    // Executes the action of row Index (what choosing the row in the popup list does).
    void ExecuteItem(Integer Index);

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TActionContainer;
    void Join(TActionContainer* C);
    void Leave(TActionContainer* C);
    std::vector<TActionContainer*> FContainers;
};
