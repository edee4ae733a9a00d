#pragma once
// Lookups: non-visual lists of items (caption, hint, numeric code Id, text code IdStr, enabled flag and
// a picture) that fields, controls and the popup list show and translate values through.
//
//   TCustomLookUp         the base: finding, measuring, drawing, attached clients, update nesting
//   TLookUp0 / TLookUp    items stored in the form resource ("Items.Items" rows)
//   TCustomLookUp2 / 3    one shared item that GetItem fills for any index (the next GetItem overwrites
//                         it: copy what you need at once)
//   TStringsLookUp        one item per line of a string list
//   TSubLookUp            a subset (by Id or by index) of another lookup's items
// Generated lookups (fonts, printers, numbers, colours, pens, actions) are in GeneratedLookUps.h.
#include "components/ComponentTypes.h"
#include "platform/core/StringList.h"

#include <array>
#include <memory>
#include <vector>

class TCustomImageList;

using TUpdateEvent = TNotifyEvent;
using TEditItemsEvent = TEvent<void(TObject* Sender, TSetTextEvent OnSetText)>;
using TLookUpMeasureItemEvent = TEvent<void(TControl* Control, TCanvas* Canvas, TDisplayStyle DisplayStyle,
                                            Integer Index, Integer& Width, Integer& Height, Integer& GlyphsWidth)>;
using TLookUpDrawItemEvent = TEvent<void(TControl* Control, TCanvas* Canvas, TDisplayStyle DisplayStyle, Integer Index,
                                         Integer Margin, TRect Rect, Integer Alignment, UINT State, Integer PictureWidth)>;

// ---- Items ----

class TCustomLookUpItem : public TPersistent {
    DECLARE_CLASS(TCustomLookUpItem, TPersistent)
public:
    TCustomLookUpItem() = default;

    void* Data = nullptr;  // whatever the owner associates with the item
    TCustomLookUp* LookUp() const { return FLookUp; }
    void SetLookUp(TCustomLookUp* Value) { FLookUp = Value; }

    virtual void DoSetGlyph(TBitmap* Value) { (void)Value; }
    virtual void DoSetCaption(const String& Value) { (void)Value; }
    virtual void DoSetHint(const String& Value) { (void)Value; }
    virtual void DoSetId(Integer Value) { (void)Value; }
    virtual void DoSetIdStr(const String& Value) { (void)Value; }
    virtual void DoSetEnabled(bool Value) { (void)Value; }
    virtual void DoSetImageIndex(Integer Value) { (void)Value; }
    virtual Integer GetImageIndex() const { return -1; }
    virtual String GetCaption() const { return String(); }
    virtual String GetHint() const { return String(); }
    virtual Integer GetId() const { return -2147483647; }
    virtual String GetIdStr() const { return String(); }
    virtual TBitmap* GetGlyph() const { return nullptr; }
    virtual bool GetEnabled() const { return true; }

    // Setters that call the slot only for a different value, then Changed (the lookup's clients reload).
    void SetCaption(const String& Value);
    void SetHint(const String& Value);
    void SetId(Integer Value);
    void SetIdStr(const String& Value);
    void SetEnabled(bool Value);
    void SetImageIndex(Integer Value);
    void SetGlyph(TBitmap* Value);
    void Changed();

protected:
    TCustomLookUp* FLookUp = nullptr;
};

class TLookUpItem : public TCustomLookUpItem {
    DECLARE_CLASS(TLookUpItem, TCustomLookUpItem)
public:
    TLookUpItem() = default;
    ~TLookUpItem() override;

    void DoSetGlyph(TBitmap* Value) override;
    void DoSetCaption(const String& Value) override { FCaption = Value; }
    // A hint equal to the caption is stored empty.
    void DoSetHint(const String& Value) override { FHint = Value == FCaption ? String() : Value; }
    void DoSetId(Integer Value) override { FId = Value; }
    void DoSetIdStr(const String& Value) override { FIdStr = Value; }
    void DoSetEnabled(bool Value) override { FEnabled = Value; }
    void DoSetImageIndex(Integer Value) override;
    Integer GetImageIndex() const override { return FImageIndex; }
    String GetCaption() const override { return FCaption; }
    // The caption while the stored hint is empty.
    String GetHint() const override { return FHint.isEmpty() ? FCaption : FHint; }
    Integer GetId() const override { return FId; }
    String GetIdStr() const override { return FIdStr; }
    // The own glyph, else the picture ImageIndex of the lookup's image list (through the shared
    // scratch bitmap, valid until its next use), else nil.
    TBitmap* GetGlyph() const override;
    bool GetEnabled() const override { return FEnabled; }

    // The stored parts as they are (form rows, the shared item of generated lookups).
    const String& StoredHint() const { return FHint; }
    TBitmap* OwnGlyph() const { return FGlyph.get(); }
    // Sets every part directly, as the form-row reader does (no setter rules, no reload).
    void SetStored(const String& Caption, const String& Hint, const String& IdStr, Integer Id, bool Enabled,
                   Integer ImageIndex);
    // Takes Glyph as the item's picture without owning it (shared items of generated lookups); nil
    // forgets it.
    void SetSharedGlyph(TBitmap* Glyph);
    // Creates the own glyph when there is none and answers it.
    TBitmap* NeedOwnGlyph();

private:
    String FCaption;
    String FHint;
    std::unique_ptr<TBitmap> FGlyph;
    TBitmap* FSharedGlyph = nullptr;
    Integer FImageIndex = -1;
    bool FEnabled = true;
    Integer FId = -2147483647;
    String FIdStr;
};

// The owning item list of a TLookUp0, with the form-resource rows "Items" (so "Items.Items" on the
// lookup). Each row is seven values: Caption, the hint as stored, IdStr, Id, Enabled, ImageIndex,
// HasGlyph, and with HasGlyph a byte block holding a 32-bit length and a Windows bitmap file.
class TLookUpItems : public TPersistent {
    DECLARE_CLASS(TLookUpItems, TPersistent)
public:
    explicit TLookUpItems(TCustomLookUp* LookUp = nullptr) : FLookUp(LookUp) {}
    ~TLookUpItems() override;

    TLookUpItem* Add();
    void Clear();
    Integer GetCount() const { return Integer(FItems.size()); }
    // EListError outside 0..Count-1.
    TLookUpItem* GetItem(Integer Index) const;
    void Assign(TPersistent* Source) override;

    // The rows as values (what the form resource holds) and back.
    void WriteItems(TWriter* Writer);
    void ReadItems(TReader* Reader);

protected:
    void DefineProperties(TFiler* Filer) override;
    TPersistent* GetOwner() override;

private:
    TCustomLookUp* FLookUp;
    std::vector<std::unique_ptr<TLookUpItem>> FItems;
};

// The 256-member set of a sub-lookup, stored as the 32-byte block "SubSet".
class TSubSetItems : public TPersistent {
    DECLARE_CLASS(TSubSetItems, TPersistent)
public:
    TSubSetItems() = default;
    using TBits = std::array<uint8_t, 32>;  // member n is bit n mod 8 of byte n div 8

    bool Contains(Integer N) const { return N >= 0 && N < 256 && (FBits[N / 8] >> (N % 8)) & 1; }
    void Include(Integer N) { if (N >= 0 && N < 256) FBits[N / 8] |= uint8_t(1u << (N % 8)); }
    void Exclude(Integer N) { if (N >= 0 && N < 256) FBits[N / 8] &= uint8_t(~(1u << (N % 8))); }
    Integer Count() const;
    const TBits& Bits() const { return FBits; }
    void SetBits(const TBits& Value) { FBits = Value; }
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    TBits FBits{};
};

// ---- Lookups ----

class TCustomLookUp : public TComponent {
    DECLARE_CLASS(TCustomLookUp, TComponent)
public:
    explicit TCustomLookUp(TComponent* AOwner);
    ~TCustomLookUp() override;

    // Slots.
    virtual TCustomImageList* GetImages() const { return nullptr; }
    virtual Integer GetCount() const { return 0; }
    virtual TCustomLookUpItem* GetItem(Integer Index) { (void)Index; return nullptr; }
    virtual void SetImages(TCustomImageList* Value) { (void)Value; }
    virtual void ClearItems() {}
    // Enlarges the running maxima GlyphsWidth, Height and Width by item Index.
    virtual void MeasureItem(TControl* Control, TCanvas* Canvas, Integer& GlyphsWidth, Integer& Height,
                             Integer& Width, Integer Index, TDisplayStyle DisplayStyle);
    virtual void DrawItem(TControl* Control, TCanvas* Canvas, Integer Margin, UINT State, Integer Alignment,
                          const TRect& Rect, Integer PictureWidth, Integer Index, TDisplayStyle DisplayStyle);
    // ItemsChanged, then OnUpdateItems.
    virtual void UpdateItems();
    virtual void PullDownAt(Integer X, Integer Y, Integer Width, Integer Height, TReturnStr ReturnStr,
                            const TSetTextEvent& OnSetText);
    virtual void PullDown(TControl* Control, TReturnStr ReturnStr, const TSetTextEvent& OnSetText);
    virtual bool HasEditItem() const { return false; }
    virtual Integer IndexOfId(Integer Id);
    virtual void EditItems(TObject* Sender, const String& Text, const TSetTextEvent& OnSetText);
    // The catalogue of a catalogue lookup; nil for every other kind.
    virtual TCatalogBase* GetCatalog() const { return nullptr; }
    // A lookup that remembers the last choice made in its popup list (the catalogue lookup overrides
    // these): the chosen text, and the item type it stands for (-1 without one).
    virtual void SetLastChoice(const String& Text) { (void)Text; }
    virtual String LastChoice() const { return String(); }
    virtual Integer LastChoiceType() { return -1; }

    // Items.
    void* GetItemData(Integer Index);
    virtual void SetItemData(Integer Index, void* Data);
    Integer IndexOfCaption(const String& Text);
    Integer IndexOfHint(const String& Text);
    Integer IndexOfIdStr(const String& Text);
    TCustomLookUpItem* ItemById(Integer Id);
    // A plain scan by Id that no kind overrides.
    TCustomLookUpItem* FindItemById(Integer Id);

    // Clients (controls, sub-lookups, edits) that show this lookup.
    void AttachControl(TComponent* Control);
    void DetachControl(TComponent* Control);
    const std::vector<TComponent*>& Controls() const { return FControls; }
    // Every client reloads.
    void ItemsChanged();
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    bool Updating() const { return FUpdating; }
    // The flag alone, as the popup list sets it while it reads captions and glyphs: no reload follows.
    void SetUpdatingFlag(bool Value) { FUpdating = Value; }

    // Published settings.
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    TLookUpDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TLookUpDrawStyle Value);
    Integer Columns() const { return FColumns; }
    void SetColumns(Integer Value) { FColumns = Value; }
    bool SlimRows() const { return FSlimRows; }
    void SetSlimRows(bool Value);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle Value);
    bool AddEditItem() const { return FAddEditItem; }
    void SetAddEditItem(bool Value);

    TLookUpMeasureItemEvent OnMeasureItem;
    TLookUpDrawItemEvent OnDrawItem;
    TUpdateEvent OnUpdateItems;
    TEditItemsEvent OnEditItems;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The text an item shows by DisplayStyle, and whether the style draws its glyph.
    static String ItemText(TCustomLookUpItem* Item, TDisplayStyle Style);
    static bool StyleHasGlyph(TDisplayStyle Style);

    String FCaption;
    TLookUpDrawStyle FDrawStyle = ldsStandard;
    Integer FColumns = 0;
    bool FSlimRows = false;
    TDisplayStyle FDisplayStyle = dsCaptionGlyph;
    bool FAddEditItem = false;
    std::vector<TComponent*> FControls;
    bool FUpdating = false;
};

class TLookUp0 : public TCustomLookUp {
    DECLARE_CLASS(TLookUp0, TCustomLookUp)
public:
    explicit TLookUp0(TComponent* AOwner);
    ~TLookUp0() override;

    TCustomImageList* GetImages() const override { return FImages; }
    void SetImages(TCustomImageList* Value) override;
    Integer GetCount() const override { return FItems->GetCount(); }
    TCustomLookUpItem* GetItem(Integer Index) override { return FItems->GetItem(Index); }
    void ClearItems() override;

    TLookUpItems* Items() const { return FItems.get(); }
    void SetItems(TLookUpItems* Value) { FItems->Assign(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

    std::unique_ptr<TLookUpItems> FItems;
    TCustomImageList* FImages = nullptr;
};

class TLookUp : public TLookUp0 {
    DECLARE_CLASS(TLookUp, TLookUp0)
public:
    explicit TLookUp(TComponent* AOwner) : TLookUp0(AOwner) {}
};

class TCustomLookUp2 : public TCustomLookUp {
    DECLARE_CLASS(TCustomLookUp2, TCustomLookUp)
public:
    explicit TCustomLookUp2(TComponent* AOwner);
    ~TCustomLookUp2() override;

protected:
    // The one item that GetItem fills and answers.
    std::unique_ptr<TLookUpItem> FItem;
};

class TCustomLookUp3 : public TCustomLookUp2 {
    DECLARE_CLASS(TCustomLookUp3, TCustomLookUp2)
public:
    explicit TCustomLookUp3(TComponent* AOwner) : TCustomLookUp2(AOwner) {}

    const String& CaptionMask() const { return FCaptionMask; }
    void SetCaptionMask(const String& Value);
    const String& HintMask() const { return FHintMask; }
    void SetHintMask(const String& Value);

protected:
    // Mask formatted with one string argument ("%S", "%s"); an empty mask gives Text.
    static String ApplyMask(const String& Mask, const String& Text);

    String FCaptionMask;
    String FHintMask;
};

class TStringsLookUp : public TCustomLookUp3 {
    DECLARE_CLASS(TStringsLookUp, TCustomLookUp3)
public:
    explicit TStringsLookUp(TComponent* AOwner);
    ~TStringsLookUp() override;

    Integer GetCount() const override { return FItemsStr->Count(); }
    TCustomLookUpItem* GetItem(Integer Index) override;
    void ClearItems() override;

    TStrings* ItemsStr() const { return FItemsStr.get(); }
    void SetItemsStr(TStrings* Value);

private:
    void StringsChanged(TObject* Sender);
    std::unique_ptr<TStringList> FItemsStr;
};

class TSubLookUp : public TCustomLookUp, public TLookUpClient {
    DECLARE_CLASS(TSubLookUp, TCustomLookUp)
public:
    explicit TSubLookUp(TComponent* AOwner);
    ~TSubLookUp() override;

    TCustomImageList* GetImages() const override;
    Integer GetCount() const override;
    TCustomLookUpItem* GetItem(Integer Index) override;
    void ClearItems() override;
    void UpdateItems() override;
    // The items belong to the source: their data stays as it is.
    void SetItemData(Integer Index, void* Data) override { (void)Index; (void)Data; }

    TCustomLookUp* LookUp() const { return FLookUp; }
    void SetLookUp(TCustomLookUp* Value);
    TSubSetType SubSetType() const { return FSubSetType; }
    void SetSubSetType(TSubSetType Value);
    TSubSetItems* ItemsSubSet() const { return FSubSet.get(); }
    void SetItemsSubSet(TSubSetItems* Value);
    // Stores only a different set, then filters again.
    void SetSubSet(const TSubSetItems::TBits& Value);

    void LookUpItemsChanged(TCustomLookUp* LookUp) override;
    void LookUpDropped(TCustomLookUp* LookUp) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

private:
    // The member of the i-th item in ascending order; -1 when none.
    Integer MemberAt(Integer Index) const;
    void SubSetChanged(TObject* Sender);

    TCustomLookUp* FLookUp = nullptr;
    TSubSetType FSubSetType = ss_IdSubset;
    std::unique_ptr<TSubSetItems> FSubSet;
};
